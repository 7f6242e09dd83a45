#include "export/CellBytes.h"

#include "platform/AnsiCodec.h"

#include <charconv>

void appendCleanText(QByteArray& row, QByteArrayView utf8) {
    const qsizetype from = row.size();
    AnsiCodec::instance().appendFromUtf8(row, utf8);
    // One byte for one: the cleaning of CleanCellText on the encoded bytes.
    char* p = row.data() + from;
    char* const end = row.data() + row.size();
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '\'' || c == '"')
            *p = '`';
        else if (c == ';')
            *p = '|';
        else if (c == '\r' || c == '\n' || c == '\t')
            *p = ' ';
    }
}

void appendTextCell(QByteArray& row, QByteArrayView opener, QByteArrayView utf8) {
    row.append(opener);
    appendCleanText(row, utf8);
    row.append('"');
}

void appendNumber(QByteArray& row, qint64 value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    row.append(buf, r.ptr - buf);
}
