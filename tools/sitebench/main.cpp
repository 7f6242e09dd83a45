// sitebench <tof.dsn> [MFA_ID or "all", default the maker with the most types]
//           [part brands, default 10] [catalogue readers, default as the program takes them]
//           [--log window|memory]
// Builds the site of one vehicle brand (or of all) with the given number of part brands ticked and
// every option of the site page on, through the real build, and prints pages per second, the time
// and the peak memory. The run log is the run window's own (offscreen, its events processed as
// the window does) unless "--log memory" keeps it in memory as a headless build would. Then the
// sqlite3 shell runs the same catalogue queries the build sent, written to files, and its time and
// peak are printed beside.
#include "../support/DsnValue.h"
#include "../support/SqliteShell.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "site/SiteContext.h"
#include "site/SiteLog.h"
#include "site/SiteRun.h"
#include "site/ui/TForm3.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

long peakMiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024;
}

// Processor time, user and system, of this process or of its finished children.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class QuietPrompter : public Prompter {
public:
    Answer ask(const QString& text, Buttons, Kind, const QString&) override {
        std::fprintf(stderr, "sitebench: asked: %s\n", qPrintable(text));
        return Answer::No;
    }
};
class NoOpener : public Opener {
public:
    bool openFile(const QString&) override { return true; }
    bool openFolder(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
};
class PlainHost : public SiteRunHost {
public:
    explicit PlainHost(bool events) : m_events(events) {}
    // As the run window's host: the window gets its messages every few ms.
    void processEvents() override {
        if (!m_events || (m_clock.isValid() && m_clock.elapsed() < 5))
            return;
        QCoreApplication::processEvents();
        m_clock.start();
    }
    int stopFlag() const override { return m_flag; }
    void setStopFlag(int f) override { m_flag = f; }
    void showWorkingSet() override {}
    void showStep(const QString&) override {}
    void setProgressMaximum(int) override {}
    void setProgress(int) override {}
    void untickIdList(bool) override {}

private:
    bool m_events;
    QElapsedTimer m_clock;
    int m_flag = 0;
};
// The main window's export log, where the range loaders write: not kept.
class NoExportLog : public ExportLog {
public:
    void append(const QString&) override {}
    void clear() override {}
};
// The run log: the error lines and the step titles are printed, with the time they came at; every
// line goes on to the log the build writes (the run window's, or one kept short in memory).
class PrintingLog : public SiteLog {
public:
    explicit PrintingLog(SiteLog& inner) : m_inner(inner) { m_clock.start(); }
    int count() const override { return m_inner.count(); }
    QString line(int row) const override { return m_inner.line(row); }
    void append(const QString& line) override {
        if (line.contains(QStringLiteral("[error:")))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        else if (line.contains(QStringLiteral("CREATING")) || line.contains(QStringLiteral("PROCESS")) ||
                 line.contains(QStringLiteral("RESET")))
            std::printf("  %6.2f s %s\n", m_clock.elapsed() / 1000.0, qPrintable(line.trimmed()));
        ++m_lines;
        m_inner.append(line);
    }
    void insert(int row, const QString& line) override { m_inner.insert(row, line); }
    void setLine(int row, const QString& line) override { m_inner.setLine(row, line); }
    void clear() override { m_inner.clear(); }
    int currentRow() const override { return m_inner.currentRow(); }
    void setCurrentRow(int row) override { m_inner.setCurrentRow(row); }
    int part() const override { return m_inner.part(); }
    void setPart(int part) override { m_inner.setPart(part); }
    qint64 linesAdded() const { return m_lines; }

private:
    SiteLog& m_inner;
    QElapsedTimer m_clock;
    qint64 m_lines = 0;
};
class ShortLog : public MemorySiteLog {
public:
    void append(const QString& line) override {
        MemorySiteLog::append(line);
        if (rows.size() > 1000)
            rows.removeFirst();
    }
};

// The shell's script: every query text the build sends, written as it goes.
struct ShellScript {
    QFile file;
    qint64 queries = 0;
    void add(const QString& sql) {
        file.write(CatalogueDialect::toSqliteDialect(sql).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8() + ";\n");
        ++queries;
    }
};

class RecordingCursor : public WrappedCursor {
public:
    RecordingCursor(std::unique_ptr<CatalogueCursor> inner, ShellScript& script)
        : WrappedCursor(std::move(inner)), m_script(script) {}
    void open(const QString& sql) override {
        m_script.add(sql);
        WrappedCursor::open(sql);
    }

private:
    ShellScript& m_script;
};
class RecordingSession : public CatalogueSession {
public:
    RecordingSession(CatalogueDataSet& d, ShellScript& script) : CatalogueSession(d), m_script(script) {}
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        return std::make_unique<RecordingCursor>(CatalogueSession::cursor(route), m_script);
    }
    // The texts read ahead are all run by the build, so the shell gets them all.
    std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers) override {
        for (const QString& sql : texts)
            m_script.add(sql);
        return CatalogueSession::listCursor(std::move(texts), readers);
    }

private:
    ShellScript& m_script;
};

} // namespace

int main(int argc, char** argv) {
    // The run window is built and shown offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    bool windowLog = true;
    const qsizetype logOption = args.indexOf(QStringLiteral("--log"));
    if (logOption > 0 && logOption + 1 < args.size()) {
        windowLog = args[logOption + 1] != QLatin1String("memory");
        args.remove(logOption, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sitebench <tof.dsn> [MFA_ID|all] [part brands] [readers] [--log window|memory]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = dsnConnectionString(args[1]);
    const bool allMakes = args.size() > 2 && args[2] == QLatin1String("all");
    qint64 mfa = args.size() > 2 && !allMakes ? args[2].toLongLong() : 0;
    const int partBrands = args.size() > 3 ? args[3].toInt() : 10;
    const int readers = args.size() > 4 ? args[4].toInt() : 0;
    const int country = 1, language = 4;

    SiteOptions o;
    try {
        CatalogueQuery q(cs);
        if (allMakes) {
            q.open(QStringLiteral("SELECT MFA_ID, MFA_BRAND FROM TOF_MANUFACTURERS ORDER BY MFA_BRAND"));
            for (; !q.eof(); q.next())
                o.carBrands.append({q.text(1), q.row().integer(0), true});
        } else {
            if (mfa == 0) {
                q.open(QStringLiteral(
                    "SELECT TOF_MODELS.MOD_MFA_ID, count(*) AS N FROM TOF_TYPES JOIN TOF_MODELS ON "
                    "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) GROUP BY TOF_MODELS.MOD_MFA_ID ORDER BY N DESC"));
                mfa = q.row().integer(0);
            }
            q.open(QStringLiteral("SELECT MFA_BRAND FROM TOF_MANUFACTURERS WHERE MFA_ID = ") + QString::number(mfa));
            o.carBrands = {{q.eof() ? QString() : q.text(0), mfa, true}};
        }
        q.open(QStringLiteral("SELECT SUP_ID, SUP_BRAND FROM TOF_SUPPLIERS ORDER BY SUP_ID"));
        for (; !q.eof(); q.next())
            o.partBrands.append({q.text(1), q.row().integer(0), o.partBrands.size() < partBrands});
        q.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sitebench: %s\n", e.what());
        return 1;
    }
    QTemporaryDir dir;
    // SITEBENCH_KEEP=1 leaves the site and the shell's script for a look.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("SITEBENCH_KEEP"));
    const QString assets = dir.path() + QStringLiteral("/assets");
    QDir().mkpath(assets + QStringLiteral("/img"));
    o.siteFolder = dir.path();
    o.homePageName = QStringLiteral("index");
    o.language = QStringLiteral("en");
    o.charset = QStringLiteral("utf-8");
    o.groups = {{QStringLiteral("all"), 1, true}};
    o.buyAddress = QStringLiteral("http://shop.example/cart?id=");
    o.buyTarget = QStringLiteral("_blank");
    o.buyHex = true;
    o.pictureExtension = QStringLiteral("jpg");
    o.pictureFolders = {assets + QStringLiteral("/img")};
    for (SitePageKindOptions& k : o.kinds) {
        k.keywords = true;
        k.keywordsFromList = true;
    }

    ShellScript script;
    script.file.setFileName(dir.path() + QStringLiteral("/queries.sql"));
    script.file.open(QIODevice::WriteOnly);
    CatalogueDataSet dataSet;
    dataSet.setConnectionString(cs);
    RecordingSession session(dataSet, script);
    session.setConnected(true);
    session.setExportCountryId(country);
    session.setExportLanguageId(language);
    session.setReadersSetting(readers);
    QuietPrompter prompter;
    TForm3 window;
    ShortLog memoryLog;
    if (windowLog)
        window.show();
    PrintingLog log(windowLog ? window.log() : static_cast<SiteLog&>(memoryLog));
    PlainHost host(windowLog);
    NoOpener opener;
    SystemFileOps files;
    SystemClock clock;
    IdFilters ids;
    NoExportLog exportLog;
    // The ranges stay 0, as no id list is loaded: their queries are left out of the script.
    const SiteIdRanges ranges{exportLog, country, [](const QString&) { return QVariant(); }};
    SiteContext ctx{prompter, log, host, session, opener, files, clock, ids, ranges, WindowLanguage::English,
                    dir.path()};
    std::printf("vehicle brand %s, %d part brands of %lld ticked, country %d, language %d, %d readers, "
                "log %s\n",
                allMakes ? "all" : qPrintable(QString::number(mfa) + QStringLiteral(" (") + o.carBrands[0].text + QLatin1Char(')')),
                partBrands, static_cast<long long>(o.partBrands.size()), country, language, session.readers(),
                windowLog ? "in the run window" : "in memory");
    std::fflush(stdout);

    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    SiteRun run(ctx, o);
    const SiteRun::End end = run.GenerateSite();
    const qint64 ms = t.elapsed();
    script.file.close();
    int pages = 0;
    qint64 bytes = 0;
    for (const QFileInfo& f :
         QDir(dir.path() + QStringLiteral("/build")).entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
        ++pages;
        bytes += f.size();
    }
    if (!dir.autoRemove())
        std::printf("kept in %s\n", qPrintable(dir.path()));
    std::printf("site build: %s, %d pages, %lld bytes, %lld log lines, %.2f s (processor %.2f s), %.0f pages/s, "
                "peak %ld MiB\n",
                end == SiteRun::End::Completed ? "completed" : "ENDED", pages, static_cast<long long>(bytes),
                static_cast<long long>(log.linesAdded()), ms / 1000.0, cpuSeconds(RUSAGE_SELF) - cpuBefore,
                ms > 0 ? pages * 1000.0 / ms : 0.0, peakMiB(RUSAGE_SELF));
    std::fflush(stdout);

    const ShellFigures shell =
        runSqliteShell(database, script.file.fileName(), dir.path() + QStringLiteral("/shell.csv"));
    if (!shell.ok) {
        std::fprintf(stderr, "sitebench: the sqlite3 shell failed: %s\n", qPrintable(shell.error));
        return 1;
    }
    std::printf("sqlite3 shell, the same %lld queries to a file: %.2f s (processor %.2f s), %lld bytes, peak %ld MiB\n",
                static_cast<long long>(script.queries),
                shell.seconds, cpuSeconds(RUSAGE_CHILDREN),
                static_cast<long long>(QFileInfo(dir.path() + QStringLiteral("/shell.csv")).size()),
                shell.peakKiB / 1024);
    return end == SiteRun::End::Completed ? 0 : 1;
}
