#include "sqltools/SqlNumberLiteral.h"

#include <limits>

namespace {

constexpr qint64 PowerLimit = 1000000;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool parseSqlNumberLiteral(QStringView text, SqlNumberLiteral* out) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    SqlNumberLiteral n;
    qsizetype i = from;
    if (i < to && (text[i] == u'+' || text[i] == u'-'))
        n.negative = text[i++] == u'-';
    constexpr quint64 Largest = quint64(std::numeric_limits<qint64>::max());
    n.mantissaFits = true;
    int digits = 0;
    auto digit = [&n](QChar c) {
        const unsigned d = c.unicode() - u'0';
        if (n.significantDigits > 0 || d != 0)
            ++n.significantDigits;
        if (n.mantissaFits && n.mantissa <= (Largest - d) / 10)
            n.mantissa = n.mantissa * 10 + d;
        else
            n.mantissaFits = false;
    };
    for (; i < to && isDigit(text[i]); ++i, ++digits)
        digit(text[i]);
    if (i < to && text[i] == u'.') {
        n.point = true;
        for (++i; i < to && isDigit(text[i]); ++i, ++digits, ++n.scale)
            digit(text[i]);
    }
    if (digits == 0)
        return false;
    if (!n.mantissaFits)
        n.mantissa = 0;
    qint64 exponent = 0;
    if (i < to && (text[i] == u'e' || text[i] == u'E')) {
        n.exponent = true;
        ++i;
        bool negative = false;
        if (i < to && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        int expDigits = 0;
        for (; i < to && isDigit(text[i]); ++i, ++expDigits)
            exponent = qMin(PowerLimit * 10, exponent * 10 + (text[i].unicode() - u'0'));
        if (expDigits == 0)
            return false;
        if (negative)
            exponent = -exponent;
    }
    if (i != to)
        return false;
    n.power = qBound(-PowerLimit, exponent - n.scale, PowerLimit);
    *out = n;
    return true;
}

bool isPortableSqlNumber(QStringView text) {
    SqlNumberLiteral n;
    if (!parseSqlNumberLiteral(text, &n) || !n.mantissaFits)
        return false;
    return !n.exponent || (n.power >= -300 && n.power + n.significantDigits <= 300);
}
