// crossbench <tof.dsn> [country, default 1]
// Walks the cross-reference table and the linked-vehicle table over the export country's id range
// the way the exporters do (id windows, row builders, rows written to a file), then has the
// sqlite3 shell write the same main query over the same range to CSV. Prints times, rows and the
// peak resident memory of this process.
#include "../support/DsnValue.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/IdWindowWalk.h"
#include "export/tables/LinkedTables.h"
#include "export/tables/TablePartsCrossReference.h"
#include "platform/AnsiCodec.h"
#include "run/IdFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// On Linux ru_maxrss is in kilobytes, so the division gives MiB. It is a high-water mark that
// never falls, so a later line of the report also carries the peak of the steps before it.
long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// A step that took 0 ms prints a rate of 0 instead of dividing by zero. For example 5000 rows in
// 250 ms print as 0.25 s and 20000 rows/s.
void report(const char* what, qint64 rows, qint64 ms) {
    std::printf("%-40s %10lld rows %8.2f s %10.0f rows/s  peak %ld MiB\n", what, static_cast<long long>(rows),
                ms / 1000.0, ms > 0 ? rows * 1000.0 / ms : 0.0, peakMiB());
    std::fflush(stdout);
}

// Gives 0 when the query has no row or its first field does not parse as a number. The query stays
// open on return; the caller reopens or closes it.
qint64 firstField(CatalogueQuery& q, const QString& sql) {
    q.open(sql);
    return q.eof() ? 0 : q.text(0).toLongLong();
}

// The sqlite3 shell writing one query to a CSV file; its own time and rows.
void shell(const char* what, const QString& database, const QString& sql, const QString& out) {
    QProcess p;
    // The child writes straight to the file, so its rows never pass through this process or raise
    // the peak that report() prints.
    p.setStandardOutputFile(out);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database, CatalogueDialect::toSqliteDialect(sql)});
    // The wait has no time limit, since a full-range query can run long. It also returns false
    // when the program could not be started, so that case ends here too.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "crossbench: the sqlite3 shell failed\n");
        return;
    }
    // Read before the lines are counted, so the count is not charged to the shell. The start of
    // the process is included.
    const qint64 ms = t.elapsed();
    QFile f(out);
    qint64 lines = 0;
    if (f.open(QIODevice::ReadOnly))
        while (!f.atEnd()) {
            f.readLine();
            ++lines;
        }
    report(what, lines, ms);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: crossbench <tof.dsn> [country]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = dsnConnectionString(args[1]);
    const int country = args.size() > 2 ? args[2].toInt() : 1;
    const int language = 4;
    // Removes the folder and the CSV files in it when main returns.
    QTemporaryDir dir;

    try {
        CatalogueQuery q(cs);
        // One condition serves both MIN and MAX, so the two ends of the range come from the same
        // set of articles.
        const QString artWhere = QStringLiteral("FROM  TOF_ARTICLES\rWHERE  ") +
                                 CatalogueSql::CountryTest(QStringLiteral("ART_CTM"), country) +
                                 QStringLiteral(" AND (ART_ARTICLE_NR IS NOT NULL)");
        const qint64 minArt = firstField(q, QStringLiteral("SELECT  \r    MIN(ART_ID) \r") + artWhere);
        const qint64 maxArt = firstField(q, QStringLiteral("SELECT  \r    MAX(ART_ID) \r") + artWhere);
        const QString typWhere = QStringLiteral("FROM  TOF_TYPES\rWHERE  ") +
                                 CatalogueSql::CountryTest(QStringLiteral("TYP_LA_CTM"), country);
        const qint64 minTyp = firstField(q, QStringLiteral("SELECT  \r    MIN(TYP_ID) \r") + typWhere);
        const qint64 maxTyp = firstField(q, QStringLiteral("SELECT  \r    MAX(TYP_ID) \r") + typWhere);
        q.close();
        std::printf("ART_ID %lld..%lld, TYP_ID %lld..%lld, country %d\n", static_cast<long long>(minArt),
                    static_cast<long long>(maxArt), static_cast<long long>(minTyp), static_cast<long long>(maxTyp),
                    country);

        CrossReferenceOptions o;
        QFile out(dir.filePath(QStringLiteral("cross.csv")));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        QElapsedTimer t;
        t.start();
        qint64 rows = 0;
        {
            CrossReferenceLines numbers(o, [] { return false; }, {});
            IdWindowWalk walk(minArt, maxArt, CrossReferenceWindowWidth);
            while (walk.hasNext()) {
                const IdWindowWalk::Window w = walk.next();
                q.open(crossReferenceQuery(o, country, language, w.lower, w.upper));
                numbers.startWindow();
                for (; !q.eof(); q.next()) {
                    // A fresh optional for each query row: only a row that take() fills is written
                    // and counted, so the total can be lower than the number of rows read.
                    std::optional<CrossReferenceLines::Row> row;
                    numbers.take(q.row(), row, nullptr);
                    if (row) {
                        out.write(row->bytes + "\r\n");
                        ++rows;
                    }
                }
            }
        }
        // Closing flushes the buffered rows, so the time read next includes writing them out.
        out.close();
        report("cross references, windows of 201", rows, t.elapsed());
        // The whole range in one query with the same options. Adding a window's width puts the
        // upper bound past maxArt, so the last id is inside the range.
        shell("cross references, sqlite3 shell", database,
              crossReferenceQuery(o, country, language, minArt, maxArt + CrossReferenceWindowWidth),
              dir.filePath(QStringLiteral("cross-shell.csv")));

        QFile cars(dir.filePath(QStringLiteral("cars.csv")));
        if (!cars.open(QIODevice::WriteOnly))
            return 1;
        // The clock and the row count start again; the peak memory can't be reset and carries
        // over.
        t.restart();
        rows = 0;
        IdWindowWalk walk(minTyp, maxTyp, LinkedCarsWindowWidth);
        while (walk.hasNext()) {
            const IdWindowWalk::Window w = walk.next();
            q.open(linkedCarsQuery(country, w.lower, w.upper));
            for (; !q.eof(); q.next()) {
                cars.write(rawIdRow(q.row()) + "\r\n");
                ++rows;
            }
        }
        cars.close();
        report("linked vehicles, windows of 4", rows, t.elapsed());
        shell("linked vehicles, sqlite3 shell", database,
              linkedCarsQuery(country, minTyp, maxTyp + LinkedCarsWindowWidth),
              dir.filePath(QStringLiteral("cars-shell.csv")));
    } catch (const std::exception& e) {
        // Exceptions from the queries of either walk end here with exit code 1; code 2 is kept for
        // a missing argument.
        std::fprintf(stderr, "crossbench: %s\n", e.what());
        return 1;
    }
    return 0;
}
