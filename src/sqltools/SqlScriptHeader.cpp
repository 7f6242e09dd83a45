#include "sqltools/SqlScriptHeader.h"

#include <QList>
#include <QStringDecoder>

namespace {

const QByteArray Lead = "-- TARVELO script: code page ";
const QByteArray Strings = "strings: ";
const QByteArray Standard = "standard";
const QByteArray Backslashes = "backslash escapes";
const QByteArray Quotes = "double quotes: ";
const QByteArray Names = "names";
const QByteArray Texts = "texts";
constexpr qsizetype MaxLine = 256;

} // namespace

QByteArray sqlScriptHeaderLine(const SqlScriptHeader& header) {
    QByteArray line = Lead + header.codePage + ", " + Strings + (header.backslashEscapes ? Backslashes : Standard);
    if (header.ansiQuotes)
        line += ", " + Quotes + (*header.ansiQuotes ? Names : Texts);
    return line;
}

std::optional<SqlScriptHeader> readSqlScriptHeader(QByteArrayView start) {
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.sliced(3);
    if (!start.startsWith(Lead))
        return std::nullopt;
    // The line ends within its first bytes, so that a reader of the file's start sees it whole.
    qsizetype end = 0;
    while (end < start.size() && end < MaxLine && start[end] != '\r' && start[end] != '\n')
        ++end;
    if (end == start.size() || end == MaxLine)
        return std::nullopt;
    const QList<QByteArray> fields = start.sliced(Lead.size(), end - Lead.size()).toByteArray().split(',');
    SqlScriptHeader header;
    header.codePage = fields[0].trimmed();
    if (header.codePage.isEmpty() || !QStringDecoder(header.codePage.constData()).isValid())
        return std::nullopt;
    bool stringsSaid = false;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray f = fields[i].trimmed();
        if (f == Strings + Standard || f == Strings + Backslashes) {
            header.backslashEscapes = f.endsWith(Backslashes);
            stringsSaid = true;
        } else if (f == Quotes + Names || f == Quotes + Texts) {
            header.ansiQuotes = f.endsWith(Names);
        } else {
            return std::nullopt;
        }
    }
    if (!stringsSaid)
        return std::nullopt;
    return header;
}
