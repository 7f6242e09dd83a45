/*
 * Takes a number literal apart in one pass from left to right, then judges from the parts whether
 * it is portable. The parse gathers the digits on both sides of the point into one integer and
 * joins scale and exponent in a single power of ten. The portability check therefore needs no
 * floating point: it compares that integer and that power with fixed bounds.
 */
#include "sqltools/SqlNumberLiteral.h"

#include <limits>

namespace {

constexpr qint64 PowerLimit = 1000000;
// The first 19 digits of the largest double, 1.797693134862315708145...e308.
constexpr quint64 LargestDoubleDigits = 1797693134862315708ULL;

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
    const quint64 limit = n.negative ? Largest + 1 : Largest;
    n.fitsWithSign = true;
    int digits = 0;
    auto digit = [&n, limit](QChar c) {
        const unsigned d = c.unicode() - u'0';
        if (n.significantDigits > 0 || d != 0)
            ++n.significantDigits;
        // Tested before multiplying, so the mantissa cannot overflow: without a minus,
        // 922337203685477580 takes a further 7 but not an 8; behind a minus it takes the 8 too.
        // After the first refusal the flag stays false and later digits are only counted.
        if (n.fitsWithSign && n.mantissa <= (limit - d) / 10)
            n.mantissa = n.mantissa * 10 + d;
        else
            n.fitsWithSign = false;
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
    if (!n.fitsWithSign)
        n.mantissa = 0;
    n.mantissaFits = n.fitsWithSign && n.mantissa <= Largest;
    qint64 exponent = 0;
    if (i < to && (text[i] == u'e' || text[i] == u'E')) {
        n.exponent = true;
        ++i;
        bool negative = false;
        if (i < to && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        int expDigits = 0;
        // Capped at every digit, so that an exponent of any length cannot overflow.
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
    if (!parseSqlNumberLiteral(text, &n) || !n.fitsWithSign)
        return false;
    if (!n.exponent)
        return n.scale <= 72;
    QStringView literal = text.trimmed();
    if (literal.startsWith(u'+') || literal.startsWith(u'-'))
        literal = literal.sliced(1);
    if (literal.size() > 255 || n.power < -308 || n.power > 308)
        return false;
    // The value is below ten to this power.
    const qint64 magnitude = n.power + n.significantDigits;
    if (n.significantDigits == 0 || magnitude < 309)
        return true;
    if (magnitude > 309)
        return false;
    // Between 1e308 and 1e309 the digits decide, padded to 19 to line up with the limit: 1.8e308
    // has the mantissa 18, which becomes 1800000000000000000 and is refused.
    quint64 digits = n.mantissa;
    for (int i = n.significantDigits; i < 19; ++i)
        digits *= 10;
    return digits <= LargestDoubleDigits;
}
