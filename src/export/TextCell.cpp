#include "export/TextCell.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"

QByteArray CleanCellText(const QByteArray& ansiText) {
    QByteArray t = ReplaceAllText(ansiText, "'", "`");
    t = ReplaceAllText(t, "\"", "`");
    return ReplaceAllText(t, ";", "|");
}

QByteArray QuoteCleanText(const QByteArray& ansiText) {
    QByteArray t = ansiText;
    t.replace('\'', '`');
    t.replace('"', '`');
    return t;
}

QByteArray TextCell(const QByteArray& opener, const QString& text) {
    return opener + CleanCellText(toAnsi(text)) + '"';
}
