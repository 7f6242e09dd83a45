/*
 * Keeps the import's log file and builds the texts of its entries. rotate() and WriteImportLog()
 * work on the file in the current directory, while the other functions only return strings. With
 * sqlForm those put their messages between comment marks, through commentSafe(), so that a failing
 * statement alone stands outside them.
 */
#include "sqltools/ImportLog.h"

#include "common/TextHelpers.h"
#include "platform/AnsiCodec.h"
#include "run/Clock.h"

#include <QFile>

namespace {
using TextChars::CR;
const QChar TAB(9);

// A comment of the log must not end early on a "*/" of the server's message.
QString commentSafe(QString text) {
    return text.replace(QLatin1String("*/"), QLatin1String("* /"));
}
} // namespace

namespace ImportLog {

bool rotate() {
    const QString log = QString::fromLatin1(FileName);
    if (!QFile::exists(log))
        return false;
    const QString old = QString::fromLatin1(OldFileName);
    // QFile::rename() does not overwrite, so the older log goes first. Neither result is checked:
    // true says only that a log was there.
    QFile::remove(old);
    QFile::rename(log, old);
    return true;
}

void WriteImportLog(const QString& text) {
    QFile f(QString::fromLatin1(FileName));
    // Append creates the file when there is none, as after rotate().
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(toAnsi(text) + "\r\n");
}

QString fileStartRule(bool sqlForm) {
    const QString hyphens(96, QLatin1Char('-'));
    return sqlForm ? CR + QStringLiteral("/* ") + hyphens + QStringLiteral(" */") + CR : CR + hyphens + CR;
}

QString fileStartEntry(bool sqlForm, const QDateTime& when, const QString& path) {
    const QString text = logDateTimeText(when) + TAB + QStringLiteral("START IMPORT FILE [") + path + u']';
    return sqlForm ? QStringLiteral("/* ") + commentSafe(text) + QStringLiteral(" */") + CR : text + CR;
}

QString failureEntry(bool sqlForm, const QDateTime& when, const QString& message, const QString& statement) {
    const QString text = logDateTimeText(when) + TAB + message.trimmed();
    if (!sqlForm)
        return text;
    // The statement stands after the comment, unaltered but for the trimming and the added ';';
    // the plain form above leaves it out.
    return QStringLiteral("/* ") + commentSafe(text) + QStringLiteral(" */") + CR + CR + statement.trimmed() + u';' +
           CR + CR;
}

QString passedOverEntry(bool sqlForm, const QDateTime& when, const QString& where, const QString& text) {
    const QString entry = logDateTimeText(when) + TAB + QStringLiteral("passed over ") + where + QStringLiteral(": ") +
                          text.trimmed();
    return sqlForm ? QStringLiteral("/* ") + commentSafe(entry) + QStringLiteral(" */") + CR : entry;
}

QString noteEntry(bool sqlForm, const QDateTime& when, const QString& text) {
    const QString entry = logDateTimeText(when) + TAB + text.trimmed();
    return sqlForm ? QStringLiteral("/* ") + commentSafe(entry) + QStringLiteral(" */") + CR : entry;
}

} // namespace ImportLog
