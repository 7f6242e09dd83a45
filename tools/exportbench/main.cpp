// exportbench <tof.dsn> <table stem | item number> [options]
//   --readers N       catalogue readers (default: as the program chooses them)
//   --cache KiB       page cache of each catalogue connection (default: the program's)
//   --runs N          alternated runs of the program and the shell; medians are printed (default 1)
//   --every-option    item 8: every option of its page on (else the page's defaults)
//   --cars-for-parts  item 8: the cars-for-parts tables instead of parts-for-cars
//   --brands N        item 8: the first N vehicle brands, or part brands for cars-for-parts (default 1)
//   --keep DIR        the output files of the last run stay in DIR (to compare them with cmp)
//   --sql FILE        every text the run sent on the program's cursors, in the catalogue's dialect
//   --country N --language N   export country and language (default 1 and 4)
//   --stop-in-step K  the stop pressed as step K of the table begins (from 0: a brand of item 8, an
//                     id window), its question answered Yes; prints the time from the press to the
//                     question and from the answer to the run's end (no shell)
//   --stop-at MS      the same with the stop pressed MS milliseconds into the run
//   --rows-per-part N every table's rows per part (else the page's 1,000,000)
//   --disk-mbps N     a disk of N MB/s: each sync of a file waits its size / N MB/s first (the
//                     program's own syncs: a table's parts before their rename)
// Every run prints the longest the window went without handling its events (between two calls
// of the run's processEvents). Runs the table through the program's export run and registry
// (src/main/ExportTables.cpp) with the options its page starts with (the option pages are built
// offscreen and read as the start button reads them), then has the sqlite3 shell write the
// table's main query as CSV: the texts the table's main cursor opened (every id window, series
// item or the one query), in the catalogue's dialect. Where a table reads ids and its texts
// beside them, the shell runs the query with the texts as the table is defined: parts over the
// same windows, parts-for-cars per brand, and once per vehicle type as well. Prints time, rows,
// bytes, peak memory of each side and the machine's load.
#include "../support/DsnValue.h"
#include "../support/SqliteShell.h"
#include "additional/ui/ExportAdditionalPage.h"
#include "additional/ui/ExportAdditionalPageOptions.h"
#include "applicability/CarsForPartsOptions.h"
#include "applicability/TableUsedCarsForParts.h"
#include "applicability/TableUsedPartsForCars.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "common/SettingsKeys.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportRun.h"
#include "export/tables/MainTableParts.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/LinkedTableCarsPage.h"
#include "export/ui/LinkedTablePartsPage.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TableBrandsPage.h"
#include "export/ui/TableCarsPage.h"
#include "export/ui/TableLinkGroupsCarsAndPartsPage.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "export/ui/TableSpecificationsPartsPage.h"
#include "export/ui/TableTreeProductGroupPage.h"
#include "main/ExportTables.h"
#include "platform/Prompter.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/IdRangeLoader.h"
#include "run/Progress.h"
#include "run/RunControl.h"
#include "run/StopQuestion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <thread>

// The disk's speed that --disk-mbps models, in bytes a second; 0: the machine's own.
static std::atomic<double> g_diskBytesPerSecond{0};

// The program's syncs come here (its libraries are linked to this program): a slow disk is modelled
// as a wait of the file's size at its speed before the system's sync.
extern "C" int fsync(int fd) {
    struct stat st {};
    const double speed = g_diskBytesPerSecond.load();
    if (speed > 0 && ::fstat(fd, &st) == 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(double(st.st_size) / speed));
    return int(::syscall(SYS_fsync, fd));
}

namespace {

// User and system time of this process's threads so far (the shell is a child: not counted).
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Sets the high-water mark of this process back to its present size, so that a run's peak is its
// own and not the one of the run or the shell's script before.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QString load() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

// The stop pressed as a step of the table begins, or at a time: the run sees it when it next
// handles the window's events, and its question is answered Yes. Times in ns into the run.
struct StopPress {
    int step = -1; // never
    qint64 at = -1; // never
    bool due = false;
    QElapsedTimer run;
    qint64 pressedAt = -1;
    qint64 answeredAt = -1;
    // The window's events: when last handled, and the longest time without, on the coarse clock
    // from its reading at the run's start. A run asks for the events at every row: the precise
    // clock there cost a table of small rows half a percent of its time, which is the program's
    // time this tool measures; the coarse one's few ms are well below the gaps it looks for.
    qint64 coarseStart = 0;
    qint64 lastEvents = 0, longestWithout = 0;
    qint64 longestEnded = 0; // when the longest time without them ended
    // The longest time without the window's events so far, and when it ended.
    void eventsAt(qint64 now) {
        if (now - lastEvents > longestWithout) {
            longestWithout = now - lastEvents;
            longestEnded = now;
        }
        lastEvents = now;
    }
};

qint64 coarseNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class QuietPrompter : public Prompter {
public:
    explicit QuietPrompter(StopPress& stop) : m_stop(stop) {}
    Answer ask(const QString& text, Buttons, Kind, const QString&) override {
        if (m_stop.due && (text == stopQuestionText(StopAsker::ExportRun, WindowLanguage::English) ||
                           text == stopQuestionText(StopAsker::ExportRun, WindowLanguage::Russian))) {
            m_stop.answeredAt = m_stop.run.nsecsElapsed();
            return Answer::Yes;
        }
        std::fprintf(stderr, "exportbench: the table asked: %s\n", qPrintable(text));
        return Answer::No;
    }

private:
    StopPress& m_stop;
};

class PrintLog : public ExportLog {
public:
    qint64 rows = 0;
    void append(const QString& line) override {
        if (line.contains(QStringLiteral("error"), Qt::CaseInsensitive))
            std::fprintf(stderr, "%s\n", qPrintable(line));
        // The rows written, as each table's closing lines count them.
        if (line.endsWith(QStringLiteral("]= amount of data to exported")))
            rows += line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toLongLong();
    }
    void clear() override {}
};

class NoProgress : public Progress {
public:
    explicit NoProgress(StopPress& press) : m_press(press) {}
    void setText(Item item, const QString& text) override {
        if (item == Step && m_press.step >= 0 && text == QString::number(m_press.step) && !m_press.due) {
            m_press.due = true;
            m_press.pressedAt = m_press.run.nsecsElapsed();
        }
    }
    QString text(Item) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int p) override { m_pos = p; }
    int gaugePosition() const override { return m_pos; }

private:
    StopPress& m_press;
    int m_pos = 0;
};

class PlainRun : public RunControl {
public:
    explicit PlainRun(StopPress& press) : m_press(press) {}
    bool stopRequested() const override { return m_stop; }
    void setStopRequested(bool on) override { m_stop = on; }
    bool running() const override { return m_running; }
    void setRunning(bool on) override { m_running = on; }
    void lockChoices(bool) override {}
    void processEvents() override {
        const qint64 now = coarseNs() - m_press.coarseStart;
        m_press.eventsAt(now);
        if (!m_pressed && m_press.at >= 0 && now >= m_press.at) {
            m_press.due = true;
            m_press.pressedAt = m_press.run.nsecsElapsed(); // on the clock the answer is timed on
        }
        if (!m_pressed && m_press.due)
            m_pressed = m_stop = true;
    }

private:
    StopPress& m_press;
    bool m_stop = false, m_running = false, m_pressed = false;
};

// The texts a cursor opened.
// The texts a cursor opened, kept in a file: look-up cursors open tens of thousands of texts,
// which held in memory would count in the program's peak.
class Opened {
public:
    void add(const QString& sql) {
        if (!m_file.isOpen() && !m_file.open())
            throw std::runtime_error("exportbench: no temporary file for the texts sent");
        QDataStream out(&m_file);
        out << sql;
    }
    QStringList texts() {
        QStringList l;
        if (!m_file.isOpen())
            return l;
        m_file.flush();
        m_file.seek(0);
        QDataStream in(&m_file);
        while (!in.atEnd()) {
            QString s;
            in >> s;
            l << s;
        }
        m_file.seek(m_file.size());
        return l;
    }

private:
    QTemporaryFile m_file;
};

class RecordingCursor : public WrappedCursor {
public:
    RecordingCursor(std::unique_ptr<CatalogueCursor> inner, std::shared_ptr<Opened> opened)
        : WrappedCursor(std::move(inner)), m_opened(std::move(opened)) {}
    void open(const QString& sql) override {
        m_opened->add(sql);
        WrappedCursor::open(sql);
    }

private:
    std::shared_ptr<Opened> m_opened;
};

// The table's main cursor is the last one handed out before it creates its first file: the
// driver opens it before the files, look-ups open theirs while rows are built.
class RecordingSession : public CatalogueSession {
public:
    using CatalogueSession::CatalogueSession;
    std::vector<std::shared_ptr<Opened>> cursors;
    std::set<Opened*> main;

    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        return record(CatalogueSession::cursor(route));
    }
    std::unique_ptr<CatalogueCursor> windowCursor(const IdWindowWalk& walk, const IdWindowReader::QueryText& text,
                                                  int readers) override {
        return record(CatalogueSession::windowCursor(walk, text, readers));
    }
    std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers) override {
        return record(CatalogueSession::listCursor(std::move(texts), readers));
    }
    std::unique_ptr<CatalogueCursor> seriesCursor(std::vector<QString> texts, int readers, int backlog) override {
        return record(CatalogueSession::seriesCursor(std::move(texts), readers, backlog));
    }
    void fileCreated() {
        if (!cursors.empty())
            main.insert(cursors.back().get());
    }
    QStringList mainTexts() const {
        QStringList l;
        for (const auto& c : cursors)
            if (main.count(c.get()))
                l << c->texts();
        return l;
    }

private:
    std::unique_ptr<CatalogueCursor> record(std::unique_ptr<CatalogueCursor> c) {
        cursors.push_back(std::make_shared<Opened>());
        return std::make_unique<RecordingCursor>(std::move(c), cursors.back());
    }
};

class RecordingFiles : public SystemFileOps {
public:
    explicit RecordingFiles(RecordingSession& s) : m_session(s) {}
    std::unique_ptr<OutputFile> newOutputFile() override {
        m_session.fileCreated();
        return SystemFileOps::newOutputFile();
    }

private:
    RecordingSession& m_session;
};

struct Figures {
    double seconds = 0;
    double cpu = 0; // the program's threads together
    qint64 rows = 0, bytes = 0;
    long peakMiB = 0;
};

QString sqliteScript(const QStringList& texts) {
    QString s;
    for (const QString& t : texts)
        s += CatalogueDialect::toSqliteDialect(t).replace(QLatin1Char('\r'), QLatin1Char('\n')) + QStringLiteral(";\n");
    return s;
}

// The shell on a script; its peak memory is its own, not this process's size at the fork.
bool shell(const QString& database, const QString& scriptPath, const QString& outPath, Figures* f) {
    const ShellFigures run = runSqliteShell(database, scriptPath, outPath);
    if (!run.ok) {
        std::fprintf(stderr, "exportbench: the sqlite3 shell failed: %s\n", qPrintable(run.error));
        return false;
    }
    f->seconds = run.seconds;
    f->peakMiB = run.peakKiB / 1024;
    QFile o(outPath);
    f->bytes = o.size();
    f->rows = 0;
    if (o.open(QIODevice::ReadOnly)) {
        const int chunk = 1 << 20;
        for (QByteArray b = o.read(chunk); !b.isEmpty(); b = o.read(chunk))
            f->rows += b.count('\n');
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

qint64 folderBytes(const QString& path) {
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files))
        bytes += f.size();
    return bytes;
}

void usage() {
    std::fprintf(stderr, "usage: exportbench <tof.dsn> <table stem | item> [--readers N] [--cache KiB] [--runs N] "
                         "[--every-option] [--cars-for-parts] [--brands N] [--keep DIR] [--sql FILE] [--country N] "
                         "[--language N] [--stop-in-step K] [--stop-at MS] [--rows-per-part N] [--disk-mbps N]\n");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.size() < 2) {
        usage();
        return 2;
    }
    const QString dsn = args.takeFirst();
    const QString table = args.takeFirst();
    int readers = 0, cache = 0, runs = 1, brands = 1, country = 1, language = 4;
    int stopStep = -1, stopAt = -1, rowsPerPart = 0, diskMbps = 0;
    bool everyOption = false, carsForParts = false;
    QString keep, sqlPath;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        const auto number = [&](int* into) {
            bool ok = false;
            *into = args.isEmpty() ? 0 : args.takeFirst().toInt(&ok);
            return ok;
        };
        bool ok = true;
        if (a == QLatin1String("--readers"))
            ok = number(&readers);
        else if (a == QLatin1String("--cache"))
            ok = number(&cache);
        else if (a == QLatin1String("--runs"))
            ok = number(&runs) && runs > 0;
        else if (a == QLatin1String("--brands"))
            ok = number(&brands) && brands > 0;
        else if (a == QLatin1String("--country"))
            ok = number(&country);
        else if (a == QLatin1String("--language"))
            ok = number(&language);
        else if (a == QLatin1String("--every-option"))
            everyOption = true;
        else if (a == QLatin1String("--cars-for-parts"))
            carsForParts = true;
        else if (a == QLatin1String("--keep") && !args.isEmpty())
            keep = args.takeFirst();
        else if (a == QLatin1String("--sql") && !args.isEmpty())
            sqlPath = args.takeFirst();
        else if (a == QLatin1String("--stop-in-step"))
            ok = number(&stopStep) && stopStep >= 0;
        else if (a == QLatin1String("--stop-at"))
            ok = number(&stopAt) && stopAt >= 0;
        else if (a == QLatin1String("--rows-per-part"))
            ok = number(&rowsPerPart) && rowsPerPart > 0;
        else if (a == QLatin1String("--disk-mbps"))
            ok = number(&diskMbps) && diskMbps > 0;
        else
            ok = false;
        if (!ok) {
            usage();
            return 2;
        }
    }

    const std::vector<ExportRunEntry> entries = exportTables();
    const ExportRunEntry* entry = nullptr;
    bool isItem = false;
    const int item = table.toInt(&isItem);
    for (const ExportRunEntry& e : entries) {
        if (e.stem.compare(table, Qt::CaseInsensitive) == 0 ||
            (isItem && std::find(e.items.begin(), e.items.end(), item) != e.items.end() && !e.switched)) {
            entry = &e;
            break;
        }
    }
    if (!entry) {
        std::fprintf(stderr, "exportbench: no table %s; the registry holds:\n", qPrintable(table));
        for (const ExportRunEntry& e : entries)
            std::fprintf(stderr, "  %-36s item %d%s\n", qPrintable(e.stem), e.items.empty() ? -1 : e.items.front(),
                         e.switched ? " (additional data)" : "");
        return 2;
    }

    const QString database = dsnValue(dsn, QStringLiteral("Database"));
    const QString cs = CatalogueConnectionString::build(dsnValue(dsn, QStringLiteral("DRIVER")), database,
                                                        QStringLiteral("demo"), QString(), QStringLiteral("MSDASQL.1"));

    ExportRunOptions options;
    {
        // The options of every page as the window starts with them.
        TableBrandsPage p0;
        TableCarsPage p1;
        MainTablePartsPage p2;
        TablePartsCrossReferencePage p3;
        // The tree page takes the group links' rows per part from the links page of its window.
        QWidget treeWindow;
        TableTreeProductGroupPage& p4 = *new TableTreeProductGroupPage(&treeWindow);
        TableLinkGroupsCarsAndPartsPage& p5 = *new TableLinkGroupsCarsAndPartsPage(&treeWindow);
        LinkedTablePartsPage p6;
        LinkedTableCarsPage p7;
        TableUsedPartsForCarsPage p8;
        ExportImagesPage p9;
        TableSpecificationsPartsPage p10;
        ExportAdditionalPage p11;
        const std::initializer_list<QWidget*> pages{&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8, &p9, &p10, &p11};
        // The values a first start without a settings file gives the controls.
        for (QWidget* page : pages) {
            for (const SettingsKeys::Key& k : SettingsKeys::previousSettings()) {
                QWidget* w = page->findChild<QWidget*>(QString::fromLatin1(k.control));
                // Every table's rows per part ("<table>_Edit1", 1,000,000 at a first start).
                const bool parts = QByteArray(k.key).endsWith("_Edit1") && k.firstStart() == QLatin1String("1000000");
                const QString v = rowsPerPart > 0 && parts ? QString::number(rowsPerPart) : k.firstStart();
                if (!w)
                    continue;
                if (k.kind == SettingsKeys::Kind::Checked) {
                    if (auto* b = qobject_cast<QAbstractButton*>(w))
                        b->setChecked(v == QLatin1String("1"));
                } else if (k.kind == SettingsKeys::Kind::Text) {
                    if (auto* e = qobject_cast<QLineEdit*>(w))
                        e->setText(v);
                    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
                        c->setEditText(v);
                } else if (k.kind == SettingsKeys::Kind::Index) {
                    if (auto* c = qobject_cast<QComboBox*>(w))
                        c->setCurrentIndex(v.toInt());
                }
            }
        }
        // A table of the additional data runs with its box on, as the window runs it: the page fills
        // the options of the boxes that are on.
        if (entry->switched)
            for (const AdditionalPageRow& row : additionalPageRows())
                if (row.entry().stem == entry->stem)
                    (p11.*(row.box))->setChecked(true);
        // The pages copy the run's country and language into their options.
        options.exportCountryId = country;
        options.exportLanguageId = language;
        for (QWidget* page : pages)
            if (const auto* optionsPage = dynamic_cast<const ExportOptionsPage*>(page))
                optionsPage->readOptions(options);
    }
    options.connected = true;
    options.exportCountryId = country;
    options.exportLanguageId = language;
    for (int i : entry->items)
        options.ticked[size_t(i)] = true;
    if (entry->switched)
        options.setSwitch(entry->stem, true);

    // Item 8's page lists are filled from the catalogue when it connects; the benchmark ticks the
    // first brands and one group and part brand, as the table's byte tests do.
    const bool item8 =
        std::find(entry->items.begin(), entry->items.end(), int(ItemTableUsedPartsForCars)) != entry->items.end();
    QList<qint64> types;
    UsedPartsForCarsOptions used = options.tableOptions(TableUsedPartsForCarsKey);
    if (item8) {
        try {
            CatalogueQuery q(cs);
            used.byCar = !carsForParts;
            used.shop = false;
            options.setTable(TableUsedPartsForCarsKey, used);
            if (!carsForParts) {
                used.groups = {{1, true}};
                used.partBrands = {{1, true}};
                if (everyOption) {
                    used.prices = used.carInfo = used.criteria = used.termsOfUse = used.imageName = true;
                    used.cross = used.userNumbers = used.originalNumbers = used.nonOriginalNumbers = true;
                }
                q.open(QStringLiteral("SELECT MFA_ID, MFA_BRAND FROM TOF_MANUFACTURERS ORDER BY MFA_ID"));
                for (; !q.eof() && used.brands.size() < brands; q.next())
                    used.brands.append({q.row().integer(0), q.text(1), true});
                q.close();
                for (const BrandItem& b : used.brands) {
                    q.open(usedPartsVehicleQuery(used, b.id, language, country));
                    for (; !q.eof(); q.next())
                        types << q.row().integer(0);
                }
                q.close();
                options.setTable(TableUsedPartsForCarsKey, used);
            } else {
                CarsForPartsOptions c = options.tableOptions(TableUsedCarsForPartsKey);
                c.perPart = true;
                c.groups = {{1, true}};
                if (everyOption) {
                    c.prices = c.imageName = c.criteria = c.terms = c.vehicleInfo = true;
                    c.cross = c.crossUser = c.crossOriginal = c.crossNonOriginal = true;
                }
                q.open(QStringLiteral("SELECT MFA_ID FROM TOF_MANUFACTURERS ORDER BY MFA_ID"));
                for (; !q.eof(); q.next())
                    c.makers.append({q.row().integer(0), true});
                q.open(QStringLiteral("SELECT SUP_ID, SUP_BRAND FROM TOF_SUPPLIERS ORDER BY SUP_ID"));
                for (; !q.eof() && c.brands.size() < brands; q.next())
                    c.brands.append({q.row().integer(0), q.text(1), true});
                q.close();
                options.setTable(TableUsedCarsForPartsKey, c);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exportbench: %s\n", e.what());
            return 1;
        }
    }

    g_diskBytesPerSecond = diskMbps * 1e6;
    QTemporaryDir dir;
    CatalogueDataSet dataSet;
    dataSet.setConnectionString(cs);
    std::vector<double> programSeconds, programCpu, shellSeconds, typeSeconds;
    Figures program, mainShell, typeShell;
    int usedReaders = 1;
    const bool stops = stopStep >= 0 || stopAt >= 0;
    for (int run = 0; run < runs; ++run) {
        const QString out = dir.filePath(QStringLiteral("out%1").arg(run));
        QDir().mkpath(out);
        RecordingSession session(dataSet);
        session.setExportCountryId(country);
        session.setExportLanguageId(language);
        session.setConnected(true);
        session.setReadersSetting(readers);
        session.setReaderCacheSetting(cache);
        StopPress press;
        press.step = stopStep;
        press.at = stopAt >= 0 ? qint64(stopAt) * 1000000 : -1;
        QuietPrompter prompter(press);
        PrintLog log;
        NoProgress progress(press);
        PlainRun control(press);
        SystemClock clock;
        RecordingFiles files(session);
        IdFilters ids;
        const CellLook look;
        ExportContext ctx{
            prompter, log, progress, control, clock, files, ids, look, session, dir.path() + QStringLiteral("/"), out};
        ctx.catalogueReaders = usedReaders = session.readers();
        ExportRun exportRun(ctx, firstFieldQuery(session), {*entry});
        resetPeak();
        QElapsedTimer& t = press.run;
        const double cpuBefore = cpuSeconds();
        press.coarseStart = coarseNs();
        t.start();
        exportRun.run(options);
        program.seconds = t.elapsed() / 1000.0;
        const qint64 ended = t.nsecsElapsed();
        press.eventsAt(coarseNs() - press.coarseStart);
        const double withoutEvents = press.longestWithout / 1e6;
        const double withoutEnded = press.longestEnded / 1e9;
        if (stops) {
            if (press.answeredAt < 0)
                std::printf("run %d: %.2f s, not stopped; at most %.0f ms without the window's events (to %.2f s)\n",
                            run + 1, program.seconds, withoutEvents, withoutEnded);
            else
                std::printf("run %d: stop pressed at %.3f s, asked %.1f ms later, answered Yes; the run ended %.1f ms "
                            "later; %lld rows; at most %.0f ms without the window's events (to %.2f s)\n",
                            run + 1, press.pressedAt / 1e9, (press.answeredAt - press.pressedAt) / 1e6,
                            (ended - press.answeredAt) / 1e6, static_cast<long long>(log.rows), withoutEvents,
                            withoutEnded);
            std::fflush(stdout);
            QDir(out).removeRecursively();
            continue;
        }
        program.cpu = cpuSeconds() - cpuBefore;
        // Taken here: the shell's script is built next, in this process, and grows with the table.
        program.peakMiB = peakMiB();
        programCpu.push_back(program.cpu);
        program.rows = log.rows;
        program.bytes = folderBytes(out);
        programSeconds.push_back(program.seconds);

        if (!sqlPath.isEmpty()) {
            QFile all(sqlPath);
            if (all.open(QIODevice::WriteOnly))
                for (const auto& c : session.cursors)
                    all.write(
                        QStringLiteral("-- cursor%1\n").arg(session.main.count(c.get()) ? " (main)" : "").toUtf8() +
                        sqliteScript(c->texts()).toUtf8());
        }
        const QString script = dir.filePath(QStringLiteral("main.sql"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // Parts-for-cars reads ids only and its texts beside them: the shell runs the brand query
        // with its texts, as the table is defined per brand.
        QStringList mainTexts = session.mainTexts();
        // Parts reads its windows' ids only and the texts beside them: the shell runs the table's
        // texts query over the same windows.
        if (entry->stem == QLatin1String("MainTableParts")) {
            const PartsFilters filters = partsFilters(options.tableOptions(MainTablePartsKey));
            static const QRegularExpression bounds(QStringLiteral(R"(ART_ID>=(\d+)\) and \(TOF_ARTICLES\.ART_ID<=(\d+))"));
            for (QString& text : mainTexts) {
                const QRegularExpressionMatch m = bounds.match(text);
                if (m.hasMatch())
                    text = partsWindowQuery(filters, language, country, m.captured(1).toLongLong(),
                                            m.captured(2).toLongLong());
            }
        }
        if (item8 && !carsForParts) {
            mainTexts.clear();
            const UsedPartsFilters filters = usedPartsFilters(used);
            for (const BrandItem& b : used.brands)
                mainTexts << usedPartsBrandQuery(used, filters, b.id, language, country);
        }
        f.write(sqliteScript(mainTexts).toUtf8());
        f.close();
        if (!shell(database, script, dir.filePath(QStringLiteral("main.csv")), &mainShell))
            return 1;
        shellSeconds.push_back(mainShell.seconds);
        if (item8 && !carsForParts) {
            const UsedPartsFilters filters = usedPartsFilters(used);
            QStringList perType;
            for (qint64 typ : types)
                perType << usedPartsTypeQuery(filters, typ, language, country);
            const QString typeScript = dir.filePath(QStringLiteral("types.sql"));
            QFile g(typeScript);
            if (!g.open(QIODevice::WriteOnly))
                return 1;
            g.write(sqliteScript(perType).toUtf8());
            g.close();
            if (!shell(database, typeScript, dir.filePath(QStringLiteral("types.csv")), &typeShell))
                return 1;
            typeSeconds.push_back(typeShell.seconds);
        }
        if (run + 1 == runs && !keep.isEmpty()) {
            QDir().mkpath(keep);
            for (const QFileInfo& fi : QDir(out).entryInfoList(QDir::Files)) {
                QFile::remove(keep + QLatin1Char('/') + fi.fileName());
                QFile::rename(fi.filePath(), keep + QLatin1Char('/') + fi.fileName());
            }
        }
        QDir(out).removeRecursively();
        std::printf("run %d: program %.2f s (cpu %.2f s), shell %.2f s%s; at most %.0f ms without the window's "
                    "events (to %.2f s)\n",
                    run + 1, program.seconds, program.cpu, mainShell.seconds,
                    typeSeconds.empty()
                        ? ""
                        : qPrintable(QStringLiteral(", shell per type %1 s").arg(typeShell.seconds, 0, 'f', 2)),
                    withoutEvents, withoutEnded);
        std::fflush(stdout);
    }

    if (stops)
        return 0;
    const double p = median(programSeconds), s = median(shellSeconds);
    CatalogueSession cacheOf(dataSet);
    cacheOf.setReaderCacheSetting(cache);
    std::printf("table %s (%s), %d reader(s), page cache %d KiB, load %s\n", qPrintable(entry->stem),
                everyOption ? "every option" : "the page's default options", usedReaders, cacheOf.readerCacheKiB(),
                qPrintable(load()));
    std::printf("program              %8.2f s %11lld rows %13lld bytes  peak %4ld MiB  cpu %.2f s\n", p,
                static_cast<long long>(program.rows), static_cast<long long>(program.bytes), program.peakMiB,
                median(programCpu));
    std::printf("sqlite3 shell        %8.2f s %11lld lines %12lld bytes  peak %4ld MiB  program/shell %.2f\n", s,
                static_cast<long long>(mainShell.rows), static_cast<long long>(mainShell.bytes), mainShell.peakMiB,
                s > 0 ? p / s : 0.0);
    if (!typeSeconds.empty()) {
        const double ts = median(typeSeconds);
        std::printf("shell, per type      %8.2f s %11lld lines %12lld bytes  peak %4ld MiB  program/shell %.2f "
                    "(%.2fx faster)\n",
                    ts, static_cast<long long>(typeShell.rows), static_cast<long long>(typeShell.bytes),
                    typeShell.peakMiB, ts > 0 ? p / ts : 0.0, p > 0 ? ts / p : 0.0);
    }
    return 0;
}
