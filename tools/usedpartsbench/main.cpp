// usedpartsbench <tof.dsn> [brands, default all] [country, default 1] [plain]
// Writes the parts-for-cars table (every option of the page on, none with "plain") through the
// real exporter and the
// table driver for the ticked vehicle brands, then has the sqlite3 shell write the table's main
// query to CSV over the same vehicle types, once per type as the table is defined and once per
// brand as the exporter sends it. Prints times, rows, catalogue queries per vehicle type and the
// peak resident memory of this process and of the shell.
#include "../support/DsnValue.h"
#include "applicability/TableUsedPartsForCars.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "export/CellLook.h"
#include "export/engine/Clock.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportLog.h"
#include "export/engine/FileOps.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Linux gives ru_maxrss in KiB, so 204800 comes back as 200, any part of a MiB dropped. For
// RUSAGE_CHILDREN the kernel reports the largest child already waited for, not a sum, so a later
// reading never falls below an earlier one.
long peakMiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024;
}

class QuietPrompter : public Prompter {
public:
    Answer ask(const QString&, Buttons, Kind, const QString&) override { return Answer::No; }
};
class PrintLog : public ExportLog {
public:
    qint64 rows = 0;
    // Lines holding "error" in lower case go to stderr, the others are not printed. In "[1234]=
    // amount of data to exported" the bracket closes at index 5, so mid(1, 4) takes "1234"; a
    // later closing line replaces the count instead of adding to it.
    void append(const QString& line) override {
        if (line.contains(QStringLiteral("error")))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        // The rows written, as the table's closing lines count them (a cell may hold line feeds).
        if (line.endsWith(QStringLiteral("]= amount of data to exported")))
            rows = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toLongLong();
    }
    void clear() override {}
};
class NoProgress : public Progress {
public:
    void setLabel(Label, const QString&) override {}
    QString label(Label) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int p) override { m_pos = p; }
    int gaugePosition() const override { return m_pos; }

private:
    int m_pos = 0;
};
// Says the run is on and no stop is asked for, whatever the exporter sets. processEvents does
// nothing, so no event handling through it lands in the measured time.
class PlainRun : public RunControl {
public:
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    bool running() const override { return true; }
    void setRunning(bool) override {}
    void lockChoices(bool) override {}
    void processEvents() override {}
};

// Reads a line at a time, so a large CSV is not held whole. A last line without a line feed counts
// too, a file that cannot be opened gives 0, and a quoted cell with a line feed in it counts as
// more than one line.
qint64 lineCount(const QString& path) {
    QFile f(path);
    qint64 lines = 0;
    if (f.open(QIODevice::ReadOnly))
        while (!f.atEnd()) {
            f.readLine();
            ++lines;
        }
    return lines;
}

// The shell running a script of queries to CSV: its time, lines and peak memory.
bool shell(const char* what, const QString& database, const QString& script, const QString& dir) {
    const QString in = dir + QStringLiteral("/") + QString::fromLatin1(what) + QStringLiteral(".sql");
    const QString out = dir + QStringLiteral("/") + QString::fromLatin1(what) + QStringLiteral(".csv");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(script.toUtf8());
    // Closing writes out what QFile still buffers; the shell must find the script complete when it
    // reads it.
    f.close();
    QProcess p;
    p.setStandardInputFile(in);
    p.setStandardOutputFile(out);
    QElapsedTimer t;
    t.start();
    // /usr/bin/time gives the shell's own peak; getrusage of the children covers it as well.
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database});
    // Waits without a time limit. The wait also reaps the shell, and only then does
    // RUSAGE_CHILDREN include it, so the peak printed below has to be read after this.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "usedpartsbench: the sqlite3 shell failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    const qint64 ms = t.elapsed();
    const qint64 lines = lineCount(out);
    std::printf("sqlite3 shell, %-22s %10lld lines %8.2f s %9.0f rows/s  peak %ld MiB (largest shell so far)\n", what,
                static_cast<long long>(lines), ms / 1000.0, ms > 0 ? lines * 1000.0 / ms : 0.0,
                peakMiB(RUSAGE_CHILDREN));
    std::fflush(stdout);
    return true;
}

// The semicolon ends the statement, so the texts can simply be joined into one script. Carriage
// returns turn into line feeds one for one: a CR LF pair becomes two line feeds, which are just
// blank space between SQL words.
QString sqliteText(const QString& sql) {
    return CatalogueDialect::toSqliteDialect(sql).replace(QLatin1Char('\r'), QLatin1Char('\n')) + QStringLiteral(";\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: usedpartsbench <tof.dsn> [brands] [country]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = CatalogueConnectionString::build(dsnValue(args[1], QStringLiteral("DRIVER")), database,
                                                        QStringLiteral("demo"), QString(), QStringLiteral("MSDASQL.1"));
    // 0 stands for all brands, and toInt also gives 0 for text that is not a number.
    const int brandCount = args.size() > 2 ? args[2].toInt() : 0;
    const int country = args.size() > 3 ? args[3].toInt() : 1;
    const int language = 4;
    QTemporaryDir dir;

    UsedPartsForCarsOptions o;
    o.perBrand = true;
    // Read only as the fourth argument, so brands and country have to come before it: "tof.dsn 0 1
    // plain" takes all brands with the options off.
    const bool plain = args.size() > 4 && args[4] == QLatin1String("plain");
    o.prices = o.carInfo = o.criteria = o.termsOfUse = o.imageName = !plain;
    o.cross = o.userNumbers = o.originalNumbers = o.nonOriginalNumbers = !plain;
    o.groups = {{1, true}};
    o.partBrands = {{1, true}};
    QList<qint64> types;
    try {
        CatalogueQuery q(cs);
        q.open(QStringLiteral("SELECT MFA_ID, MFA_BRAND FROM TOF_MANUFACTURERS ORDER BY MFA_ID"));
        // The limit stops the appending, not the reading: with 3 asked for, the three lowest
        // MFA_ID are kept and the rest are passed over.
        for (; !q.eof(); q.next())
            if (brandCount == 0 || o.brands.size() < brandCount)
                o.brands.append({q.row().integer(0), q.text(1), true});
        q.close();
        // Collects the vehicle types brand by brand for the per-type script, before the timer
        // starts, so these queries are not in the exporter's time.
        for (const BrandItem& b : o.brands) {
            q.open(usedPartsVehicleQuery(o, b.id, language, country));
            for (; !q.eof(); q.next())
                types << q.row().integer(0);
        }
        q.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "usedpartsbench: %s\n", e.what());
        return 1;
    }
    std::printf("%lld vehicle brands, %lld vehicle types, country %d, language %d\n",
                static_cast<long long>(o.brands.size()), static_cast<long long>(types.size()), country, language);

    QuietPrompter prompter;
    PrintLog log;
    NoProgress progress;
    PlainRun run;
    SystemClock clock;
    SystemFileOps files;
    IdFilters ids;
    const CellLook look;
    // A folder of its own keeps the exported files apart from the shell's .sql and .csv files, so
    // the byte total below counts the export alone.
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    CatalogueDataSet dataSet;
    dataSet.setConnectionString(cs);
    CatalogueSession session(dataSet);
    ExportContext ctx{prompter,
                      log,
                      progress,
                      run,
                      clock,
                      files,
                      ids,
                      look,
                      session,
                      dir.path() + QStringLiteral("/"),
                      dir.path() + QStringLiteral("/out")};
    auto counters = std::make_shared<UsedPartsCounters>();
    QElapsedTimer t;
    t.start();
    ExportTableUsePartsForCars_TYP_ID(o, ctx, language, country, counters);
    const qint64 ms = t.elapsed();
    const qint64 rows = log.rows;
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(dir.path() + QStringLiteral("/out")).entryInfoList(QDir::Files))
        bytes += f.size();
    const int brandQueries = int(o.brands.size());
    std::printf("exporter, %-22s %10lld rows %8.2f s %9.0f rows/s  %lld bytes  peak %ld MiB\n",
                plain ? "no option" : "every option on", static_cast<long long>(rows), ms / 1000.0,
                ms > 0 ? rows * 1000.0 / ms : 0.0, static_cast<long long>(bytes), peakMiB(RUSAGE_SELF));
    // The average spreads the main queries over the types as well: 2 brands, 90 look-ups and 46
    // types give (90 + 2) / 46 = 2.00. Without types it prints 0 instead of dividing by zero.
    std::printf("queries: %d main (one per brand), %d look-ups for %d types: %.2f per type (prices: 2 in all)\n",
                brandQueries, counters->lookupQueries, counters->types,
                counters->types > 0 ? double(counters->lookupQueries + brandQueries) / counters->types : 0.0);
    std::fflush(stdout);

    // The exporter's peak is already printed, so the script texts built from here on are not in
    // it. Both scripts use these filters and differ in how they ask: 3 brands with 1200 types make
    // 1200 statements in one and 3 in the other.
    const UsedPartsFilters f = usedPartsFilters(o);
    QString perType, perBrand;
    for (qint64 typ : types)
        perType += sqliteText(usedPartsTypeQuery(f, typ, language, country));
    for (const BrandItem& b : o.brands)
        perBrand += sqliteText(usedPartsBrandQuery(o, f, b.id, language, country));
    // A failure per type skips the run per brand. The second peak printed is the larger of the two
    // shells', so it tells something new only when it rises.
    if (!shell("per type", database, perType, dir.path()) || !shell("per brand", database, perBrand, dir.path()))
        return 1;
    return 0;
}
