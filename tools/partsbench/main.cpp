// partsbench <database path> [language country]
// Writes the parts table's rows (criteria column and cross codes of every kind) for the whole
// article range of the country to a file, window by window, through the catalogue layer, and
// times it beside the sqlite3 shell writing the same article query, over the same range, as CSV.
// Peak memory of each side comes from getrusage.
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/IdWindowWalk.h"
#include "export/tables/MainTableParts.h"
#include "run/CellLook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// On Linux ru_maxrss is a high-water mark in KiB, so the callers divide by 1024 for MiB.
// RUSAGE_CHILDREN gives the largest child already waited for, not a sum, so it must be asked after
// the shell has ended.
long peakKiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: partsbench <database path> [language country]\n");
        return 2;
    }
    const QString database = args[1];
    // Language and country come as a pair: with the path alone they are 4 and 1.
    const int language = args.size() == 4 ? args[2].toInt() : 4;
    const int country = args.size() == 4 ? args[3].toInt() : 1;
    const QString cs = QStringLiteral("Driver={SQLite3};Database=") + database + QLatin1Char(';');
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("parts.csv"));

    PartsRun run;
    run.options.withCriteria = true;
    run.options.criteriaAsFile = false;
    run.options.withCross = true;
    run.options.crossKinds = {true, true, true};
    // The filters are derived from the options, so the options are set first. The same filters
    // give the window width, each window's query and the shell's query, which keeps both sides on
    // the same articles.
    run.filters = partsFilters(run.options);
    run.language = language;
    run.country = country;

    qint64 minId = 0, maxId = 0, rows = 0, bytes = 0;
    QElapsedTimer total;
    qint64 queryMs = 0, lookupMs = 0;
    try {
        CatalogueConnection c(cs);
        CatalogueQuery articles(c);
        const auto lookups = queryCursor(c);
        articles.open(QStringLiteral("SELECT MIN(ART_ID), MAX(ART_ID) FROM TOF_ARTICLES WHERE (ART_CTM SUBRANGE(") +
                      QString::number(country) + QStringLiteral(" CAST INTEGER) =1) AND (ART_ARTICLE_NR IS NOT NULL)"));
        minId = articles.row().integer(0);
        maxId = articles.row().integer(1);
        articles.close();

        QFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(partsHeader(run.options, run.currencies) + "\r\n");
        // The clock starts after the range query and the header, so neither counts in the total.
        total.start();
        IdWindowWalk walk(minId, maxId, partsWindowWidth(run.filters));
        PartsWindow w;
        QElapsedTimer t;
        while (walk.hasNext()) {
            const IdWindowWalk::Window win = walk.next();
            w.lo = win.lower;
            w.hi = win.upper;
            // A window's look-ups are loaded before its articles are read, because each row takes
            // its criteria and cross codes from w by article id.
            t.start();
            loadPartsWindow(run, *lookups, w);
            lookupMs += t.elapsed();
            // A failure the look-ups left in the window is thrown here, before a row of that
            // window is written; the criteria failure goes first when both are set.
            if (w.criteriaFailure || w.crossFailure)
                throw *(w.criteriaFailure ? w.criteriaFailure : w.crossFailure);
            // The timer restarts, so the two sums do not overlap: this one covers the article
            // query, the building of the rows and their writing.
            t.start();
            articles.open(partsWindowQuery(run.filters, language, country, win.lower, win.upper));
            for (const CatalogueRow& r = articles.row(); !articles.eof(); articles.next()) {
                const PartsArticle a = partsArticle(r);
                const QByteArray line = mainPartsRow(run.options, a, ArticleCriteriaText(w.criteria.entries(a.id)),
                                                     w.cross.text(a.id), {}, ";\"", CellLook()) +
                                        "\r\n";
                // Counts data rows only; the header written above is not in the figure.
                bytes += file.write(line);
                ++rows;
            }
            queryMs += t.elapsed();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "partsbench: %s\n", e.what());
        return 1;
    }
    // The file went out of scope with the try block, so its last flush and close are in this
    // total, though in neither of the two partial sums.
    const qint64 ms = total.elapsed();
    std::printf("articles %lld..%lld, language %d, country %d\n", static_cast<long long>(minId),
                static_cast<long long>(maxId), language, country);
    std::printf("parts table (criteria, cross codes)  %9lld rows %8.2f s  (look-ups %.2f s, articles and rows %.2f s)  "
                "%lld bytes  peak %ld MiB\n",
                static_cast<long long>(rows), ms / 1000.0, lookupMs / 1000.0, queryMs / 1000.0,
                static_cast<long long>(bytes), peakKiB(RUSAGE_SELF) / 1024);

    // The shell runs the article query over the whole range at once, as fast as the engine goes.
    const QString sql =
        CatalogueDialect::toSqliteDialect(partsWindowQuery(run.filters, language, country, minId, maxId))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The shell writes straight into a file, so its rows do not pass through this process.
    QProcess shell;
    shell.setStandardOutputFile(dir.filePath(QStringLiteral("shell.csv")));
    QElapsedTimer t;
    t.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database, sql});
    // -1 waits without a time limit. The shell's time runs from before its start to its end, so
    // starting the process counts.
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "partsbench: the sqlite3 shell failed: %s\n", shell.readAllStandardError().constData());
        return 1;
    }
    const qint64 shellMs = t.elapsed();
    // Lines are counted after the timing. A field with a line break in it spans several lines, so
    // this can exceed the number of rows.
    qint64 lines = 0;
    QFile f(dir.filePath(QStringLiteral("shell.csv")));
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            f.readLine();
            ++lines;
        }
    }
    std::printf("sqlite3 shell, article query to CSV  %9lld lines %8.2f s  peak %ld MiB\n",
                static_cast<long long>(lines), shellMs / 1000.0, peakKiB(RUSAGE_CHILDREN) / 1024);
    // Above 1 means this program took longer: 3000 ms against 2000 ms prints 1.50. A shell time of
    // 0 ms prints 0.00 instead of dividing by zero.
    std::printf("ratio %.2f\n", shellMs > 0 ? double(ms) / double(shellMs) : 0.0);
    return 0;
}
