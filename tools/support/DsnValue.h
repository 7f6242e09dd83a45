#pragma once

// Shared by the benchmark tools: a value of a "tof.dsn" file, which names the catalogue file
// the sqlite3 shell is run on beside the program.

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QString>

inline QString dsnValue(const QString& dsnPath, const QString& key) {
    QFile f(dsnPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = fromAnsi(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}
