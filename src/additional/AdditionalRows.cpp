/*
 * Turns catalogue text into the bytes of export rows. Text goes through the ANSI codec first, and
 * characters that would break a line or a cell are replaced afterwards, in the converted bytes.
 */
#include "additional/AdditionalRows.h"

#include "catalogue/CatalogueRow.h"
#include "platform/AnsiCodec.h"

QByteArray trimmedRow(const QByteArray& row) {
    qsizetype b = 0, e = row.size();
    // Without the cast, ANSI letters from 0x80 up would be negative where char is signed, compare
    // below the blank and be trimmed away.
    while (b < e && uchar(row.at(b)) <= ' ')
        ++b;
    while (e > b && uchar(row.at(e - 1)) <= ' ')
        --e;
    return (b == 0 && e == row.size()) ? row : row.mid(b, e - b);
}

QByteArray oneLineText(QByteArrayView utf8) {
    QByteArray text;
    AnsiCodec::instance().appendFromUtf8(text, utf8);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return trimmedRow(text);
}

void appendOneLineCell(QByteArray& row, QByteArrayView utf8) {
    row.append(";\"");
    // Cleaning starts here, so the separator and quote just added, and the cells before them, keep
    // their ";" and quotes.
    const qsizetype from = row.size();
    row.append(oneLineText(utf8));
    for (qsizetype i = from; i < row.size(); ++i) {
        const char c = row.at(i);
        if (c == '\'' || c == '"')
            row[i] = '`';
        else if (c == ';')
            row[i] = '|';
    }
    row.append('"');
}

QByteArray rawFieldsRow(const CatalogueRow& r) {
    QByteArray out;
    const int n = r.fieldCount();
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ';';
        const qsizetype from = out.size();
        AnsiCodec::instance().appendFromUtf8(out, r.utf8(i));
        for (qsizetype k = from; k < out.size(); ++k) {
            const char c = out.at(k);
            if (c == ';')
                out[k] = '|';
            else if (c == '\r' || c == '\n' || c == '\t')
                out[k] = ' ';
        }
    }
    return out;
}
