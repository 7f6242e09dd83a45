/*
 * Turns values into the bytes of a separated text table. Callers quote the text cells, join them
 * with the separator and encode the finished line last, so quoting and joining work on Unicode
 * text and the code page is applied once to the whole line.
 */
#include "ebay/EbayTableFile.h"

#include "platform/AnsiCodec.h"
#include "run/ExportText.h"

namespace EbayTableFile {

std::optional<QString> listSeparator(int comboIndex) {
    switch (comboIndex) {
    case 0:
        return QStringLiteral(";");
    case 1:
        return QStringLiteral(",");
    case 2:
        return QStringLiteral("\t");
    default:
        return std::nullopt;
    }
}

QString QuoteTableText(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return out;
}

QString textCell(const QString& value) {
    return QLatin1Char('"') + QuoteTableText(value) + QLatin1Char('"');
}

QByteArray encodeLine(const QString& line) {
    QByteArray bytes = toAnsi(line);
    bytes += "\r\n";
    return bytes;
}

QString inCellNewLine(bool symbol, const QString& edit89) {
    return symbol ? edit89 : QStringLiteral("\n");
}

// A caption such as "Abc-Filter 2" gives ABCFILTER2. A caption made of symbols only gives an empty
// word, which the caller has to expect.
QString BrandFileWord(const QString& caption) {
    QString word;
    // Characters the code page lacks are dropped with the other symbols.
    for (const QChar c : fromAnsi(toAnsi(caption))) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            word += c.toUpper();
    }
    return word;
}

int lineLimit(const QString& edit) {
    return rowsPerPartFrom(edit).value_or(10000);
}

} // namespace EbayTableFile
