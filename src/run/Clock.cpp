/*
 * Builds a log line's date and time from the default locale's patterns, cutting the zone fields
 * before the time is formatted.
 */
#include "run/Clock.h"

#include <QLocale>

namespace {
// Drops the time-zone fields ('t' runs) outside quoted literal text.
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // Quotes stay in the pattern, so its literal text still works; "HH:mm:ss t" becomes
        // "HH:mm:ss" once trimmed.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}
} // namespace

QString logDateTimeText(const QDateTime& when) {
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}
