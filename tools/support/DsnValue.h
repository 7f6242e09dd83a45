#pragma once

// Shared by the benchmark tools: a value of a "tof.dsn" file, which names the catalogue file
// the sqlite3 shell is run on beside the program.

#include "catalogue/CatalogueConnectionString.h"
#include "platform/AnsiCodec.h"

#include <QFile>
#include <QString>
#include <QStringList>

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

// The program's connection string for the catalogue a "tof.dsn" file names.
inline QString dsnConnectionString(const QString& dsnPath) {
    return CatalogueConnectionString::build(dsnValue(dsnPath, QStringLiteral("DRIVER")),
                                            dsnValue(dsnPath, QStringLiteral("Database")), QStringLiteral("demo"),
                                            QString(), QStringLiteral("MSDASQL.1"));
}

// The value after an option ("--keep DIR"), taken out of the arguments; empty when not given.
inline QString takeOption(QStringList& args, const QString& option) {
    const qsizetype k = args.indexOf(option);
    if (k <= 0 || k + 1 >= args.size())
        return {};
    const QString value = args[k + 1];
    args.remove(k, 2);
    return value;
}
