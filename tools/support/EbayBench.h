#pragma once

// Shared by the eBay table benchmarks: their arguments, the part brands they time, the objects of
// a table run without a window, the files kept for a byte comparison, and the sqlite3 shell run
// on the same catalogue beside the program.

#include "DsnValue.h"
#include "SqliteShell.h"

#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableRun.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace EbayBench {

// User and system time of this process (RUSAGE_SELF) or of its ended children (RUSAGE_CHILDREN),
// in seconds: steadier than the wall clock on a loaded machine.
inline double cpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// What every eBay benchmark takes; the options may stand anywhere after the program's name.
struct Args {
    QString dsn;              // the catalogue's tof.dsn
    QString database;         // the SQLite file it names, for the shell
    QString connectionString; // the program's connection string for it
    QStringList positional;   // the arguments after the dsn, options taken out
    QString keep;             // --keep DIR: the table files copied there
    qint64 brand = 0;         // --brand SUP_ID: that part brand, not the biggest one
    bool allBrands = false;   // --all: every part brand of the country, the biggest first
    int readers = 0;          // --readers N: further catalogue connections
    int cacheKiB = 0;         // --cache KiB: the SQLite page cache of each
    int runs = 1;             // --runs N: the median of N runs

    QString at(int i, const QString& otherwise) const { return positional.value(i, otherwise); }
};

// The arguments, or nothing after the usage line went to the error stream.
inline std::optional<Args> parseArgs(QStringList args, const char* usage) {
    Args a;
    a.keep = takeOption(args, QStringLiteral("--keep"));
    a.brand = takeOption(args, QStringLiteral("--brand")).toLongLong();
    a.readers = takeOption(args, QStringLiteral("--readers")).toInt();
    a.cacheKiB = takeOption(args, QStringLiteral("--cache")).toInt();
    a.runs = std::max(1, takeOption(args, QStringLiteral("--runs")).toInt());
    a.allBrands = args.removeAll(QStringLiteral("--all")) > 0;
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return std::nullopt;
    }
    a.dsn = args[1];
    a.database = dsnValue(a.dsn, QStringLiteral("Database"));
    a.connectionString = dsnConnectionString(a.dsn);
    a.positional = args.mid(2);
    return a;
}

// The part brands a benchmark times: the one of --brand, or the one with the most articles in the
// country (ties to the lower id), or with --all every one, the biggest first; articles is their
// number of articles in the country. Throws when the country has no article.
inline QList<EbayBrand> partBrands(const Args& a, int country, qint64* articles = nullptr) {
    QList<EbayBrand> brands;
    qint64 count = 0;
    CatalogueQuery q(a.connectionString);
    q.open(QStringLiteral("SELECT ART_SUP_ID, COUNT(*) AS N FROM TOF_ARTICLES WHERE ") +
           CatalogueSql::CountryTest(QStringLiteral("ART_CTM"), country) +
           (a.brand ? QStringLiteral(" AND ART_SUP_ID = ") + QString::number(a.brand) : QString()) +
           QStringLiteral(" GROUP BY ART_SUP_ID ORDER BY N DESC, ART_SUP_ID"));
    if (q.eof())
        throw std::runtime_error("no article in country " + std::to_string(country));
    for (; !q.eof() && (a.allBrands || brands.isEmpty()); q.next()) {
        brands.append(EbayBrand{q.row().integer(0), {}});
        count += q.row().integer(1);
    }
    q.close();
    for (EbayBrand& b : brands) {
        q.open(QStringLiteral("SELECT SUP_BRAND FROM TOF_SUPPLIERS WHERE SUP_ID = ") + QString::number(b.id));
        b.caption = q.eof() ? QString::number(b.id) : q.text(0);
        q.close();
    }
    if (articles)
        *articles = count;
    return brands;
}

// Prints warnings and errors, answers every question No.
class QuietPrompter : public Prompter {
public:
    explicit QuietPrompter(const char* tool) : m_tool(tool) {}
    Answer ask(const QString& text, Buttons, Kind kind, const QString&) override {
        if (kind == Kind::Error || kind == Kind::Warning)
            std::fprintf(stderr, "%s: %s\n", m_tool, qPrintable(text));
        return Answer::No;
    }

private:
    const char* m_tool;
};

class NoDisplay : public EbayRunDisplay {
public:
    void showProgress(int) override {}
    void hideProgress() override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    void setRunning(bool) override {}
};

// The objects of one table run as the window holds them, on a catalogue of its own.
struct Run {
    Run(const char* tool, const Args& a)
        : catalogue(EbayCatalogue::ownSession([r = a.readers, c = a.cacheKiB] {
              return EbayCatalogue::ReaderSettings{r, c};
          })),
          prompter(tool) {}

    EbayCatalogue catalogue;
    EbayLog log;
    EbayExportRunning running;
    EbayFilters filters;
    QuietPrompter prompter;
    SystemClock clock;
    SystemFileOps files{0}; // as the window's: the run gathers its lines itself
    NoDisplay display;
    EbayReferenceData reference;
    EbayPrices prices;
    EbayArticleRecords records{catalogue, reference, prices};

    EbayRunServices services() {
        return EbayRunServices{catalogue, log,   running,   filters, prompter, clock,
                               display,   files, reference, prices,  records};
    }
};

// The bytes of a folder's files; with keep set, the files are copied there (for a byte comparison
// with another build).
inline qint64 folderBytes(const QString& folder, const QString& keep = {}) {
    qint64 bytes = 0;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        bytes += fi.size();
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + u'/' + fi.fileName());
            QFile::copy(fi.filePath(), keep + u'/' + fi.fileName());
        }
    }
    return bytes;
}

// The sqlite3 shell writing one query as CSV into dir: its time, lines and peak memory. False
// after saying why the shell failed.
inline bool shell(const char* tool, const char* what, const QString& database, const QString& sql, const QString& dir) {
    const QString in = dir + QStringLiteral("/shell.sql");
    const QString out = dir + QStringLiteral("/shell.csv");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((CatalogueDialect::toSqliteDialect(sql).replace(u'\r', u'\n') + QStringLiteral(";\n")).toUtf8());
    f.close();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    const ShellFigures run = runSqliteShell(database, in, out);
    if (!run.ok) {
        std::fprintf(stderr, "%s: the sqlite3 shell failed: %s\n", tool, qPrintable(run.error));
        return false;
    }
    const double shellCpu = cpuSeconds(RUSAGE_CHILDREN) - cpu;
    qint64 lines = 0;
    QFile csv(out);
    if (csv.open(QIODevice::ReadOnly))
        while (!csv.atEnd())
            lines += csv.readLine().isEmpty() ? 0 : 1;
    std::printf("sqlite3 shell, %-34s %9lld lines %8.2f s (cpu %.2f s) %9.0f lines/s  peak %s MiB\n", what,
                static_cast<long long>(lines), run.seconds, shellCpu, run.seconds > 0 ? lines / run.seconds : 0.0,
                run.peakKiB >= 0 ? qPrintable(QString::number(run.peakKiB / 1024.0, 'f', 1)) : "?");
    std::fflush(stdout);
    return true;
}

} // namespace EbayBench
