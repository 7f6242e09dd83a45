/*
 * Reads numbers and the export folder from typed text, giving an empty result for input it cannot
 * use. The 64-bit parser does the scanning; the 32-bit one only narrows its range, and the row
 * count builds on that.
 */
#include "run/ExportText.h"

#include "platform/ProgramFolder.h"

#include <limits>

std::optional<qint64> parseInteger64(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Tested before multiplying, so value never overflows: with 922337203685477580 held, a 7
        // passes and an 8 is refused. The lowest 64-bit number is therefore refused too, as the
        // sign is applied last.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::optional<int> parseInteger(const QString& text) {
    const std::optional<qint64> value = parseInteger64(text);
    if (!value || *value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(*value);
}

bool isBlankText(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

QString exportFolderFrom(const QString& edit1) {
    if (isBlankText(edit1))
        return {};
    return withTrailingSeparator(edit1);
}

std::optional<int> rowsPerPartFrom(const QString& edit) {
    const std::optional<int> n = parseInteger(edit);
    if (!n)
        return std::nullopt;
    // Zero and negative numbers are lifted as well: "-5" gives 300, "301" stays 301.
    return *n <= 300 ? 300 : *n;
}
