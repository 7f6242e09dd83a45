#pragma once

// Shared by the benchmark tools of the SQL scripts: a generated parts table as a CSV file, what
// two loads of it must agree on, and the import page's callbacks.

#include "sqltools/SqlScriptRestore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace parts_scripts {

inline const char* const Header = "NAME_PARTS;QVR_SUP_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;EAN;QVR_ART_ID;PRICE";
inline const char* const Columns = "NAME_PARTS TEXT, QVR_SUP_ID INTEGER, BRAND TEXT, CODE_PART TEXT, "
                                   "CODE_PARTS_ADVANCED TEXT, EAN TEXT, QVR_ART_ID INTEGER, PRICE NUMERIC";
inline const char* const Checksum = "SELECT COUNT(*), SUM(QVR_ART_ID), SUM(QVR_SUP_ID), SUM(LENGTH(NAME_PARTS)), "
                                    "SUM(LENGTH(EAN)), SUM(PRICE) FROM MAINTABLEPARTS";
// Firebird's: typed columns, and CHAR_LENGTH.
inline const char* const FirebirdColumns = "NAME_PARTS VARCHAR(100), QVR_SUP_ID INTEGER, BRAND VARCHAR(20), "
                                           "CODE_PART VARCHAR(40), CODE_PARTS_ADVANCED VARCHAR(40), EAN VARCHAR(40), "
                                           "QVR_ART_ID INTEGER, PRICE NUMERIC(18, 2)";
inline const char* const FirebirdChecksum = "SELECT COUNT(*), SUM(QVR_ART_ID), SUM(QVR_SUP_ID), "
                                            "SUM(CHAR_LENGTH(NAME_PARTS)), SUM(CHAR_LENGTH(EAN)), SUM(PRICE) "
                                            "FROM MAINTABLEPARTS";

// Row i (from 1) of the generated table, each value as its CSV cell holds it.
struct PartsRow {
    QByteArray name, supplier, brand, code, advanced, ean, article, price;
};
inline PartsRow partsRow(qint64 i) {
    const QByteArray n = QByteArray::number(i);
    return {"Brake pad O'Neil " + n, QByteArray::number(i % 500), "ACME", "BP-" + n, "BP" + n,
            "4006633" + n.rightJustified(6, '0'), n, QByteArray::number(i % 1000) + ".5"};
}

// MainTableParts_1.csv of that many rows; false when it cannot be written.
inline bool writeCsv(const QString& path, qint64 rows) {
    QFile csv(path);
    if (!csv.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = QByteArray(Header) + "\r\n";
    for (qint64 i = 1; i <= rows; ++i) {
        const PartsRow r = partsRow(i);
        chunk += '"' + r.name + "\";" + r.supplier + ";\"" + r.brand + "\";\"" + r.code + "\";\"" + r.advanced +
                 "\";\"" + r.ean + "\";" + r.article + ";" + r.price + "\r\n";
        if (chunk.size() > (1 << 20)) {
            if (csv.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return csv.write(chunk) == chunk.size();
}

// The same rows as a person or another tool writes them: no header line, no column list, single
// quotes, numbers bare, a few NULLs (every tenth row's advanced code, every fiftieth row's price),
// lines ending LF. rowsPerInsert 1: "INSERT INTO MAINTABLEPARTS VALUES (...);" a line each; more:
// "INSERT INTO MAINTABLEPARTS VALUES" and then a row a line, ",", up to the last one's ";".
inline bool writeHandWrittenScript(const QString& path, qint64 rows, int rowsPerInsert) {
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    auto quoted = [](const QByteArray& text) { return '\'' + QByteArray(text).replace('\'', "''") + '\''; };
    QByteArray chunk;
    for (qint64 i = 1; i <= rows; ++i) {
        const PartsRow r = partsRow(i);
        const bool first = rowsPerInsert == 1 || (i - 1) % rowsPerInsert == 0;
        const bool last = rowsPerInsert == 1 || i % rowsPerInsert == 0 || i == rows;
        if (first)
            chunk += rowsPerInsert == 1 ? "INSERT INTO MAINTABLEPARTS VALUES " : "INSERT INTO MAINTABLEPARTS VALUES\n";
        chunk += '(' + quoted(r.name) + ", " + r.supplier + ", " + quoted(r.brand) + ", " + quoted(r.code) + ", " +
                 (i % 10 == 0 ? QByteArray("NULL") : quoted(r.advanced)) + ", " + quoted(r.ean) + ", " + r.article +
                 ", " + (i % 50 == 0 ? QByteArray("NULL") : r.price) + (last ? ");\n" : "),\n");
        if (chunk.size() > (1 << 20)) {
            if (script.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return script.write(chunk) == chunk.size();
}

inline QString checksum(QSqlDatabase db, const char* query = Checksum) {
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(query)) || !q.next())
        return QStringLiteral("<%1>").arg(q.lastError().text());
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        parts << QString::number(q.value(i).toDouble(), 'f', 2);
    return parts.join(QLatin1Char(' '));
}

// As the import page has them: events let through every 20 ms, a failed statement counted (the
// first three printed) and the file carried on.
inline SqlRestoreCallbacks pageCallbacks(int* failures) {
    SqlRestoreCallbacks callbacks;
    QElapsedTimer events;
    events.start();
    callbacks.progress = [events]() mutable {
        if (events.elapsed() >= 20) {
            QCoreApplication::processEvents();
            events.restart();
        }
    };
    callbacks.error = [failures](const SqlStatementFailure& f) {
        if (++*failures <= 3)
            std::fprintf(stderr, "line %d: %s\n", f.line, qPrintable(f.message));
        return SqlErrorAction::Continue;
    };
    return callbacks;
}

} // namespace parts_scripts
