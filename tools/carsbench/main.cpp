// carsbench <tof.dsn> [country] [language]
// carsbench <tof.dsn> --options DIR [readers]
// Times the vehicle types tables on a large catalogue: first the whole exporter through the table
// driver (both tables with their criteria files, design options), then the catalogue work alone
// (engine list, type windows and technical rows, rows built and written to one file). Beside them
// the sqlite3 shell writes the passenger window query over the whole id range as CSV. Peak memory
// of the process and of the shell is printed.
// With --options, the exporter runs once per set of options that changes what it reads or writes
// (technical column or criteria, engine cells, brands, small parts), each into DIR/<name> with its
// log at a fixed time, to compare two builds with `cmp`; the time of each is printed.
#include "../support/DsnValue.h"
#include "../support/SqliteShell.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/IdWindowReader.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "export/tables/TableCars.h"
#include "platform/AnsiCodec.h"
#include "platform/Prompter.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

double peakMiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024.0;
}

struct Counts {
    qint64 rows = 0, criteria = 0, windows = 0;
    qint64 windowNs = 0, techNs = 0; // reading the type windows and the technical rows
};

// One table as the exporter reads it, rows built by the table's own row work.
Counts readTable(CatalogueQuery& q, CatalogueQuery& tech, CarsKind kind, const CarsOptions& o,
                 const EngineCodesByType& engines, int language, int country, qint64 min, qint64 max, QFile& out) {
    Counts c;
    const CellLook look;
    CarsRows rows(kind, o, engines, look, language, country,
                  [&](const QString& sql, const std::function<void(const CatalogueRow&)>& each) {
                      QElapsedTimer t;
                      t.start();
                      for (tech.open(sql); !tech.eof(); tech.next())
                          each(tech.row());
                      c.techNs += t.nsecsElapsed();
                  });
    const auto criteria = [&](const QByteArray& line) {
        ++c.criteria;
        return out.write(line + "\r\n") > 0;
    };
    const auto failure = [](const std::exception& e, const QString& text) {
        std::fprintf(stderr, "%s %s\n", e.what(), qPrintable(text));
    };
    CarsWindowWalk walk(min, max);
    while (walk.hasNext()) {
        const CarsStep step = walk.next();
        ++c.windows;
        rows.startStep(step);
        QElapsedTimer w;
        w.start();
        q.open(carsWindowQuery(kind, language, country, step));
        c.windowNs += w.nsecsElapsed();
        bool any = false;
        for (; !q.eof(); q.next()) {
            any = true;
            if (const std::optional<QByteArray> row =
                    rows.row(q.row(), QByteArrayLiteral(";\""), WindowLanguage::English, criteria, failure)) {
                out.write(*row + "\r\n");
                ++c.rows;
            }
        }
        walk.done(any);
    }
    return c;
}

// A run without a window: no questions, no progress display, the log on stderr when asked.
class QuietPrompter : public Prompter {
public:
    Answer ask(const QString&, Buttons, Kind, const QString&) override { return Answer::No; }
};
class StderrLog : public ExportLog {
public:
    void append(const QString& line) override {
        if (line.contains(QLatin1String("[error:")))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    }
    void clear() override {}
};
class NoProgress : public Progress {
public:
    void setText(Item, const QString&) override {}
    QString text(Item) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int) override {}
    int gaugePosition() const override { return 0; }
};
class PlainRunControl : public RunControl {
public:
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    bool running() const override { return true; }
    void setRunning(bool) override {}
    void lockChoices(bool) override {}
    void processEvents() override {}
};

class FileLog : public ExportLog {
public:
    QStringList lines;
    void append(const QString& line) override { lines << line; }
    void clear() override { lines.clear(); }
};
class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }
};

int runOptionSets(const QString& cs, const QString& outDir, int readers) {
    const int country = 1, language = 4;
    qint64 min = 0, max = 0;
    QList<CatalogueSql::SelectionItem> makers;
    try {
        CatalogueQuery q(cs);
        q.open(QStringLiteral("SELECT MIN(TYP_ID), MAX(TYP_ID) FROM TOF_TYPES WHERE (TYP_LA_CTM SUBRANGE(%1 CAST "
                              "INTEGER) =1)")
                   .arg(country));
        min = q.text(0).toLongLong();
        max = q.text(1).toLongLong();
        q.open(QStringLiteral("SELECT MFA_ID FROM TOF_MANUFACTURERS ORDER BY MFA_ID"));
        for (int k = 0; !q.eof(); q.next(), ++k)
            makers.append({q.row().integer(0), k % 2 == 0});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carsbench: %s\n", e.what());
        return 1;
    }
    struct Set {
        const char* name;
        std::function<void(CarsOptions&)> set;
    };
    const QList<Set> sets = {
        {"defaults", [](CarsOptions&) {}},
        {"column",
         [](CarsOptions& o) {
             o.techAsCriteria = false;
             o.enginesInOneCell = true;
             o.commercial = true;
         }},
        {"techonly",
         [](CarsOptions& o) {
             o.engines = false;
             o.commercial = true;
         }},
        {"plain",
         [](CarsOptions& o) {
             o.techInfo = false;
             o.engines = false;
             o.commercial = true;
         }},
        {"brands",
         [&](CarsOptions& o) {
             o.onlySelectedBrands = true;
             o.brands = makers;
             o.commercial = true;
         }},
        {"smallparts",
         [](CarsOptions& o) {
             o.rowsPerPart = QStringLiteral("1000");
             o.commercial = true;
         }},
    };
    for (const Set& set : sets) {
        const QString out = outDir + QLatin1Char('/') + QLatin1String(set.name);
        QDir(out).removeRecursively();
        QDir().mkpath(out + QStringLiteral("/program"));
        QuietPrompter prompter;
        FileLog log;
        NoProgress progress;
        PlainRunControl run;
        FixedClock clock;
        SystemFileOps files;
        IdFilters ids;
        const CellLook look;
        ids.typ.min = int(min);
        ids.typ.max = int(max);
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(cs);
        CatalogueSession session(dataSet);
        ExportContext ctx{
            prompter, log, progress, run, clock, files, ids, look, session, out + QStringLiteral("/program/"), out};
        ctx.catalogueReaders = readers;
        CarsOptions o;
        o.rowsPerPart = QStringLiteral("1000000");
        set.set(o);
        QElapsedTimer e;
        e.start();
        ExportDataTableCars(o, ctx, language, country);
        const double seconds = e.elapsed() / 1000.0;
        QFile f(out + QStringLiteral("/log.txt"));
        if (f.open(QIODevice::WriteOnly))
            f.write(log.lines.join(QLatin1Char('\n')).toUtf8());
        std::printf("%-11s %d reader(s) %.2f s\n", set.name, readers, seconds);
    }
    std::printf("peak memory %.1f MiB\n", peakMiB(RUSAGE_SELF));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 3 && args[2] == QLatin1String("--options")) {
        return runOptionSets(dsnConnectionString(args[1]), args[3], args.size() > 4 ? args[4].toInt() : IdWindowReader::defaultReaders());
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: carsbench <tof.dsn> [country] [language]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = dsnConnectionString(args[1]);
    const int country = args.size() > 2 ? args[2].toInt() : 1;
    const int language = args.size() > 3 ? args[3].toInt() : 4;

    QTemporaryDir dir;
    qint64 min = 0, max = 0;
    try {
        CatalogueQuery q(cs);
        CatalogueQuery tech(q.connection());
        q.open(QStringLiteral("SELECT MIN(TYP_ID), MAX(TYP_ID) FROM TOF_TYPES WHERE (TYP_LA_CTM SUBRANGE(%1 CAST "
                              "INTEGER) =1)")
                   .arg(country));
        min = q.text(0).toLongLong();
        max = q.text(1).toLongLong();
        std::printf("TYP_ID %lld to %lld, country %d, language %d\n", static_cast<long long>(min),
                    static_cast<long long>(max), country, language);

        // One reader, then as many as the program reads with.
        for (const int readers : {1, IdWindowReader::defaultReaders()}) {
            QuietPrompter prompter;
            StderrLog log;
            NoProgress progress;
            PlainRunControl run;
            SystemClock clock;
            SystemFileOps files;
            IdFilters ids;
            const CellLook look;
            ids.typ.min = int(min);
            ids.typ.max = int(max);
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.filePath(QStringLiteral("out")));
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
                              dir.path() + QLatin1Char('/'),
                              dir.filePath(QStringLiteral("out"))};
            ctx.catalogueReaders = readers;
            CarsOptions o;
            o.rowsPerPart = QStringLiteral("1000000");
            o.commercial = true;
            QElapsedTimer e;
            e.start();
            ExportDataTableCars(o, ctx, language, country);
            std::printf("exporter, both tables with criteria files, %d reader(s) %.2f s, peak memory %.1f MiB\n",
                        readers, e.elapsed() / 1000.0, peakMiB(RUSAGE_SELF));
        }

        QElapsedTimer t;
        t.start();
        CarsOptions o;
        EngineCodesByType engines(max);
        for (q.open(engineListQuery(country)); !q.eof(); q.next())
            engines.add(q.row());
        const qint64 engineMs = t.elapsed();

        QFile out(dir.filePath(QStringLiteral("cars.csv")));
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        for (CarsKind kind : {CarsKind::Passenger, CarsKind::Commercial}) {
            QElapsedTimer k;
            k.start();
            const Counts c = readTable(q, tech, kind, o, engines, language, country, min, max, out);
            std::printf("%-10s %6lld windows %8lld rows %8lld criteria lines %8.2f s (window queries opened %.2f s, "
                        "technical rows %.2f s)\n",
                        kind == CarsKind::Passenger ? "passenger" : "commercial", static_cast<long long>(c.windows),
                        static_cast<long long>(c.rows), static_cast<long long>(c.criteria), k.elapsed() / 1000.0,
                        c.windowNs / 1e9, c.techNs / 1e9);
        }
        std::printf("engine list %.2f s, both tables with it %.2f s, peak memory %.1f MiB\n", engineMs / 1000.0,
                    t.elapsed() / 1000.0, peakMiB(RUSAGE_SELF));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "carsbench: %s\n", e.what());
        return 1;
    }

    // The same main query over the whole range in one go, as the shell writes CSV.
    const QString sql = carsWindowQuery(CarsKind::Passenger, language, country, {false, min, max, 0});
    const QString script = dir.filePath(QStringLiteral("shell.sql"));
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "carsbench: cannot write %s\n", qPrintable(script));
        return 1;
    }
    scriptFile.write((CatalogueDialect::toSqliteDialect(sql) + QStringLiteral(";\n")).toUtf8());
    scriptFile.close();
    const ShellFigures shell = runSqliteShell(database, script, dir.filePath(QStringLiteral("shell.csv")));
    if (!shell.ok) {
        std::fprintf(stderr, "carsbench: the sqlite3 shell failed: %s\n", qPrintable(shell.error));
        return 1;
    }
    const qint64 ms = qint64(shell.seconds * 1000);
    const double peak = shell.peakKiB / 1024.0;
    std::printf("sqlite3 shell, passenger query to CSV %.2f s, peak memory %.1f MiB\n", ms / 1000.0, peak);
    return 0;
}
