/*
 * Builds the batch text name by name, quoting the archive path and the file path separately for
 * each line.
 */
#include "sqltools/ArchiveBatch.h"

#include "platform/AnsiCodec.h"

#include <QDir>

namespace {
QByteArray quotedForCmd(const QString& path) {
    QByteArray bytes = toAnsi(QDir::toNativeSeparators(path));
    // Doubling follows the conversion, so percent signs that the conversion itself produces are
    // covered too.
    bytes.replace("%", "%%");
    return '"' + bytes + '"';
}
} // namespace

QByteArray archiveBatchText(const QString& folder, const QStringList& names) {
    QByteArray text;
    for (const QString& name : names) {
        if (name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            continue;
        const QString path = folder + name;
        text += "winrar a " + quotedForCmd(path + QStringLiteral(".ZIP")) + ' ' + quotedForCmd(path) + "\r\n";
    }
    return text;
}
