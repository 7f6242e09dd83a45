// A window table written with 1, 2 and 4 catalogue readers gives the same files, part by part,
// and a failing window ends it the same way. A step's work done on the readers (look-ups, lines
// built ahead, a series' rows read another way) writes what the window thread writes without it:
// files, log, labels, failures and a stop in the middle. A stop pressed while the window thread
// waits for a step is asked there.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "LateFirstStep.h"
#include "TestMain.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>

namespace window_readers {

namespace {

struct LinksOptions {
    QString rowsPerPart = QStringLiteral("300");
    bool failOnWindow3 = false;
};

// Linked parts with their article number: integers, texts (NULL and awkward ones among them).
QString linksQuery(const LinksOptions& o, const IdWindow& w) {
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID, TOF_LINK_ART.LA_GA_ID, TOF_ARTICLES.ART_ARTICLE_NR\r"
                          "FROM TOF_LINK_ART JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)\r"
                          "WHERE ((TOF_LINK_ART.LA_ART_ID>=%1) AND (TOF_LINK_ART.LA_ART_ID<=%2))\r"
                          "AND (TOF_LINK_ART.LA_CTM SUBRANGE(2 CAST INTEGER) =1)%3\rORDER BY 1, 2")
        .arg(w.lower)
        .arg(w.upper)
        .arg(o.failOnWindow3 && w.index == 3 ? QStringLiteral(" AND (NO_SUCH_COLUMN = 1)") : QString());
}

std::optional<QByteArray> linksRow(const LinksOptions&, const CatalogueRow& r, TableRow&) {
    QByteArray line;
    appendNumber(line, r.integer(0));
    line += ';';
    appendNumber(line, r.integer(1));
    appendTextCell(line, ";\"", r.utf8(2));
    return line;
}

TableExport<LinksOptions> linksTable() {
    TableExport<LinksOptions> d;
    d.table.stem = QStringLiteral("LinkedTest");
    d.table.header = "QVR_ART_ID;QVR_GA_ID;CODE";
    d.table.tag = QStringLiteral("ExportLinkedTest");
    d.table.name = QStringLiteral("LinkedTest");
    d.rowsPerPart = &LinksOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "LA_ART_ID"};
    d.source = artWindows<LinksOptions>(7, linksQuery);
    d.row = linksRow;
    return d;
}


// A table of articles by windows of 7 ids (none in 100..140, so windows inside that gap have no
// rows) whose step's work is either look-ups or its lines built ahead; without the work the window
// thread does the same as the rows come.
enum class Work { None, LookUps, Lines };

// How many times each window (by its lower bound) was looked up, and where.
struct LookupLog {
    std::mutex mutex;
    std::map<qint64, int> lowers;
    int elsewhere = 0;
    void note(qint64 lower) {
        const std::lock_guard<std::mutex> lock(mutex);
        ++lowers[lower];
        elsewhere += QThread::currentThread() != QCoreApplication::instance()->thread();
    }
};

struct StepOptions {
    QString rowsPerPart = QStringLiteral("300");
    LookupLog* looked = nullptr;
    std::atomic<int>* onReaders = nullptr; // windows whose lines were built ahead
    int failingWindow = -1;                // its look-up query fails
    bool slow = false;                     // the window thread dawdles at the first window
};

struct Looked {
    qint64 lower = 0, upper = 0;
    qint64 links = 0;
};

std::any lookUp(const StepOptions& o, const IdWindow& w, CatalogueCursor& q) {
    if (o.looked)
        o.looked->note(w.lower);
    const QString column = w.index == o.failingWindow ? QStringLiteral("NO_SUCH_COLUMN") : QStringLiteral("COUNT(*)");
    q.open(QStringLiteral("SELECT %1 FROM TOF_LINK_ART WHERE (LA_ART_ID>=%2) AND (LA_ART_ID<=%3)")
               .arg(column)
               .arg(w.lower)
               .arg(w.upper));
    Looked l{w.lower, w.upper, q.row().integer(0)};
    q.close();
    return l;
}

// What a row gives: companion lines, a failure, then its main line or none. Article k has k % 4
// companion lines, fails an extra value when k % 9 == 0 and writes no main line when k % 11 == 0.
struct Built {
    QByteArrayList companion;
    std::exception_ptr failure;
    QString failureText;
    std::optional<QByteArray> line;
};

Built build(const CatalogueRow& r, const IdWindow& w) {
    Built b;
    const qint64 id = r.integer(0);
    for (int k = 0; k < id % 4; ++k) {
        QByteArray l;
        appendNumber(l, id);
        l += ';';
        appendNumber(l, k);
        appendTextCell(l, ";\"", r.utf8(1));
        b.companion << l;
    }
    if (id % 9 == 0) {
        b.failure = std::make_exception_ptr(std::runtime_error("no extra value of " + std::to_string(id)));
        b.failureText = QStringLiteral("QVR_ART_ID:[%1] Incorrect extra value.").arg(id);
    }
    if (id % 11 == 0)
        return b;
    QByteArray line;
    appendNumber(line, id);
    appendTextCell(line, ";\"", r.utf8(1));
    line += ';';
    appendNumber(line, w.lower);
    b.line = line;
    return b;
}

std::optional<QByteArray> write(const Built& b, const CatalogueRow& r, TableRow& t) {
    const ExportTableFile::Key key{QStringLiteral("QVR_ART_ID"), r.text(0)};
    for (const QByteArray& l : b.companion)
        if (!t.companion(l, key))
            return std::nullopt;
    if (b.failure) {
        try {
            std::rethrow_exception(b.failure);
        } catch (const std::exception& e) {
            t.logFailure(e, b.failureText);
        }
    }
    return b.line;
}

struct BuiltWindow {
    std::vector<Built> rows;
    size_t next = 0;
};

TableExport<StepOptions> stepTable(Work work, Work windowThread) {
    TableExport<StepOptions> d;
    d.table.stem = QStringLiteral("StepTest");
    d.table.header = "QVR_ART_ID;CODE;WINDOW";
    d.table.tag = QStringLiteral("ExportStepTest");
    d.table.name = QStringLiteral("StepTest");
    d.table.unknownName = QStringLiteral("StepTest");
    d.table.cut = ExportTableFile::Cut::BetweenWindows;
    d.rowsPerPart = &StepOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "ART_ID"};
    d.source = artWindows<StepOptions>(7, [](const StepOptions&, const IdWindow& w) {
        return QStringLiteral("SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE (ART_ID>=%1) AND (ART_ID<=%2) "
                              "AND NOT (ART_ID BETWEEN 100 AND 140) ORDER BY ART_ID")
            .arg(w.lower)
            .arg(w.upper);
    });
    ExportTableFile::Table companion;
    companion.stem = QStringLiteral("StepTestCRI");
    companion.header = "QVR_ART_ID;K;CODE";
    companion.tag = d.table.tag;
    companion.name = d.table.name;
    companion.tempFileName = QStringLiteral("TempFile1.txt");
    companion.cut = ExportTableFile::Cut::AfterRow;
    companion.showsStem = false;
    d.companion = companion;
    if (work == Work::LookUps)
        d.stepWork = [](const StepOptions& o, const IdWindow& w, ReaderStep& step) -> std::any {
            return step.rows().size() > 0 ? lookUp(o, w, step.cursor()) : std::any();
        };
    if (work == Work::Lines)
        d.stepWork = [](const StepOptions& o, const IdWindow& w, ReaderStep& step) -> std::any {
            // A window the window thread already waits for is left to it.
            const WindowRows& rows = step.rows();
            if (step.callerWaits())
                return {};
            BuiltWindow b;
            WindowRows::Row r(rows);
            for (int i = 0; i < rows.size(); ++i) {
                r.moveTo(i);
                b.rows.push_back(build(r, w));
            }
            if (o.onReaders && rows.size() > 0)
                ++*o.onReaders;
            return b;
        };
    if (windowThread == Work::LookUps || work == Work::LookUps)
        d.onWindow = [](const StepOptions& o, TableRow& t) {
            if (!t.lookups.has_value())
                t.lookups = lookUp(o, t.window, t.lookupCursor());
        };
    d.row = [](const StepOptions& o, const CatalogueRow& r, TableRow& t) {
        if (o.slow && t.window.index == 0 && r.integer(0) == t.window.lower)
            QThread::msleep(30); // the readers get ahead
        if (auto* b = std::any_cast<BuiltWindow>(&t.lookups))
            return write(b->rows.at(b->next++), r, t);
        if (auto* l = std::any_cast<Looked>(&t.lookups)) {
            const qint64 id = r.integer(0);
            if (id < l->lower || id > l->upper)
                throw std::runtime_error("look-ups of another window");
            Built b = build(r, t.window);
            if (b.line) {
                *b.line += ';';
                appendNumber(*b.line, l->links);
            }
            return write(b, r, t);
        }
        return write(build(r, t.window), r, t);
    };
    return d;
}

// A series over the articles 10k..10k+29 of item k (the steps overlap and some are empty; items
// 3, 10 and 17 are unticked), whose step's work may read the rows another way: in the opposite
// order, turned back.
enum class OwnRead { None, Reversed, RefusedAtFailing, ThrowsAtFailing };

struct SeriesOptions {
    QString rowsPerPart = QStringLiteral("40");
    qint64 failingItem = -1; // its step query fails
    OwnRead ownRead = OwnRead::None;
    std::atomic<int>* ownReads = nullptr;
    QStringList* texts = nullptr; // the items whose step query was asked for
};

QString seriesText(const SeriesOptions& o, const IdWindow& w, const char* order = "1, 2") {
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID, TOF_LINK_ART.LA_GA_ID, TOF_ARTICLES.ART_ARTICLE_NR\r"
                          "FROM TOF_LINK_ART JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)\r"
                          "WHERE (TOF_LINK_ART.LA_ART_ID BETWEEN %1 AND %2)%3\rORDER BY %4")
        .arg(w.id * 10)
        .arg(w.id * 10 + 29)
        .arg(w.id == o.failingItem ? QStringLiteral(" AND (NO_SUCH_COLUMN = 1)") : QString())
        .arg(QLatin1String(order));
}

TableExport<SeriesOptions> seriesTable(bool work, QueryFailure afterFailure) {
    TableExport<SeriesOptions> d;
    d.table.stem = QStringLiteral("SeriesTest");
    d.table.header = "ITEM;QVR_ART_ID;QVR_GA_ID;CODE";
    d.table.tag = QStringLiteral("ExportSeriesTest");
    d.table.name = QStringLiteral("SeriesTest");
    d.rowsPerPart = &SeriesOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "LA_ART_ID"};
    d.source = series<SeriesOptions>(
        [](const SeriesOptions&) {
            QList<SeriesItem> items;
            for (int k = 1; k <= 20; ++k)
                items.append({k, QStringLiteral("I%1").arg(k), k % 7 != 3});
            items.append({40, QStringLiteral("NONE"), true}); // no rows
            items.append({5, QStringLiteral("AGAIN"), true});
            return items;
        },
        [](const SeriesOptions& o, const IdWindow& w) {
            if (o.texts)
                *o.texts << QString::number(w.id);
            return seriesText(o, w);
        });
    if (work)
        d.stepWork = [](const SeriesOptions& o, const IdWindow& w, ReaderStep& step) -> std::any {
            if (o.ownRead == OwnRead::None || (w.id == o.failingItem && o.ownRead == OwnRead::RefusedAtFailing))
                return {};
            if (w.id == o.failingItem && o.ownRead == OwnRead::ThrowsAtFailing) {
                try {
                    throw std::runtime_error("cannot read");
                } catch (...) {
                    return {}; // the step's own query then says what fails
                }
            }
            CatalogueCursor& q = step.cursor();
            WindowRows read;
            for (q.open(seriesText(SeriesOptions{}, w, "1 DESC, 2 DESC")); !q.atEnd(); q.next())
                read.append(q.row());
            q.close();
            WindowRows rows;
            WindowRows::Row r(read);
            for (int k = read.size() - 1; k >= 0; --k) {
                r.moveTo(k);
                rows.append(r);
            }
            step.setRows(std::move(rows));
            ++*o.ownReads;
            return {};
        };
    d.itemPartCode = [](const QString& text) { return text; };
    d.afterFailedQuery = afterFailure;
    d.row = [](const SeriesOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        QByteArray line = t.window.text.toLatin1() + ';';
        appendNumber(line, r.integer(0));
        line += ';';
        appendNumber(line, r.integer(1));
        appendTextCell(line, ";\"", r.utf8(2));
        return line;
    };
    return d;
}

// What a run leaves: its files, log and the labels at every event.
struct Outcome {
    QMap<QString, QByteArray> files;
    QStringList log;
    QStringList labels;
};

} // namespace

class TestWindowReaders : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    // The part files of one run, by name.
    QMap<QString, QByteArray> run(int readers, const LinksOptions& o, QStringList* log = nullptr) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = 1;
        t.ids.art.max = DemoCatalogue::SmallArticles;
        runTable(linksTable(), o, t.ctx);
        QMap<QString, QByteArray> files;
        for (const QString& name : t.outputFiles())
            files[name] = readBytes(t.out(name));
        if (log)
            *log = t.log.lines;
        return files;
    }

    template <class O, class D> Outcome runWith(int readers, const D& d, const O& o, int stopAtEvent) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = 1;
        t.ids.art.max = DemoCatalogue::SmallArticles;
        Outcome out;
        // No events while the disk takes the parts: as many would come as it takes time.
        t.files.placeAtOnce = true;
        t.run.onEvents = [&](FakeRunControl& r) {
            out.labels << QStringLiteral("%1|%2|%3|%4")
                              .arg(t.progress.text(Progress::Step), t.progress.text(Progress::Row),
                                   t.progress.text(Progress::StepRows))
                              .arg(t.progress.gauge);
            if (stopAtEvent > 0 && r.events == stopAtEvent)
                r.stop = true;
        };
        if (stopAtEvent > 0)
            t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        runTable(d, o, t.ctx);
        if (stopAtEvent > 0 && !t.prompter.verify())
            qWarning("the stop question did not come");
        out.files = t.outputBytes();
        out.log = t.log.lines;
        return out;
    }

private slots:
    void sameBytesWithAnyNumberOfReaders() {
        QStringList log1;
        const QMap<QString, QByteArray> one = run(1, {}, &log1);
        QVERIFY2(one.size() >= 2, qPrintable(log1.join('\n'))); // parts are cut between windows
        QVERIFY(one.first().startsWith("QVR_ART_ID;QVR_GA_ID;CODE\r\n"));
        for (int readers : {2, 4}) {
            QStringList log;
            const QMap<QString, QByteArray> many = run(readers, {}, &log);
            QCOMPARE(many.keys(), one.keys());
            for (const QString& name : one.keys())
                QVERIFY2(many[name] == one[name],
                         qPrintable(QStringLiteral("%1 with %2 readers").arg(name).arg(readers)));
            QCOMPARE(log, log1);
        }
    }

    void failingWindowEndsTheTableAlike() {
        LinksOptions o;
        o.failOnWindow3 = true;
        QStringList log1, log4;
        const QMap<QString, QByteArray> one = run(1, o, &log1);
        const QMap<QString, QByteArray> four = run(4, o, &log4);
        QVERIFY(one == four);
        QCOMPARE(log4, log1);
        QVERIFY2(log1.join('\n').contains(QLatin1String("no such column")), qPrintable(log1.join('\n')));
    }

    // A window's work on the readers writes what the window thread writes doing it as the rows
    // come: look-ups (each window with rows looked up once, none for a window without), lines
    // built ahead with a companion cut after its N-th line, a failing look-up ending the table,
    // and a stop in the middle of the walk.
    void windowWorkAsOnTheWindowThread_data() {
        QTest::addColumn<Work>("work");
        QTest::addColumn<int>("readers");
        QTest::addColumn<QString>("rowsPerPart");
        QTest::addColumn<int>("stopAtEvent");
        QTest::addColumn<int>("failingWindow");
        for (int readers : {1, 2, 4})
            QTest::addRow("look-ups, %d readers", readers) << Work::LookUps << readers << "300" << 0 << -1;
        QTest::addRow("look-ups, one reader, a failing one") << Work::LookUps << 1 << "300" << 0 << 3;
        QTest::addRow("look-ups, four readers, a failing one") << Work::LookUps << 4 << "300" << 0 << 3;
        QTest::addRow("look-ups, four readers, stopped") << Work::LookUps << 4 << "300" << 60 << -1;
        QTest::addRow("lines, one reader") << Work::Lines << 1 << "300" << 0 << -1;
        QTest::addRow("lines, two readers, one part") << Work::Lines << 2 << "100000" << 0 << -1;
        QTest::addRow("lines, four readers, parts of 300") << Work::Lines << 4 << "300" << 0 << -1;
        QTest::addRow("lines, two readers, stopped") << Work::Lines << 2 << "300" << 20 << -1;
        QTest::addRow("lines, four readers, stopped") << Work::Lines << 4 << "300" << 20 << -1;
    }
    void windowWorkAsOnTheWindowThread() {
        QFETCH(Work, work);
        QFETCH(int, readers);
        QFETCH(QString, rowsPerPart);
        QFETCH(int, stopAtEvent);
        QFETCH(int, failingWindow);
        StepOptions o;
        o.rowsPerPart = rowsPerPart;
        o.failingWindow = failingWindow;
        o.slow = true;
        LookupLog hereLooked;
        o.looked = &hereLooked;
        const Outcome here = runWith(readers, stepTable(Work::None, work), o, stopAtEvent);
        const QString log = here.log.join('\n');
        if (failingWindow >= 0) {
            QVERIFY2(log.contains(QLatin1String("no such column")), qPrintable(log));
            QVERIFY2(log.contains(QLatin1String("Skipping process of exporting tables StepTest")), qPrintable(log));
        } else {
            QVERIFY2(log.contains(QLatin1String("QVR_ART_ID:[9] Incorrect extra value.")), qPrintable(log));
        }
        if (stopAtEvent == 0 && failingWindow < 0)
            QVERIFY2(log.contains(QLatin1String("[235]= amount of data to exported")), qPrintable(log));
        if (stopAtEvent == 0 && failingWindow < 0 && rowsPerPart == QLatin1String("300"))
            QVERIFY(here.files.contains(QStringLiteral("StepTestCRI_2.csv")));

        LookupLog looked;
        std::atomic<int> onReaders{0};
        o.looked = &looked;
        o.onReaders = &onReaders;
        const Outcome done = runWith(readers, stepTable(work, Work::None), o, stopAtEvent);
        QCOMPARE(done.files.keys(), here.files.keys());
        for (const QString& name : here.files.keys())
            QVERIFY2(done.files[name] == here.files[name], qPrintable(name));
        QCOMPARE(done.log, here.log);
        if (failingWindow < 0)
            QCOMPARE(done.labels, here.labels);
        if (stopAtEvent > 0)
            QVERIFY(done.files != runWith(readers, stepTable(work, Work::None), StepOptions{}, 0).files);
        if (work == Work::LookUps && stopAtEvent == 0 && failingWindow < 0) {
            QVERIFY(!looked.lowers.empty());
            QVERIFY(!looked.lowers.count(106)); // a window inside the gap
            for (const auto& [lower, times] : looked.lowers)
                QVERIFY2(times == 1, qPrintable(QStringLiteral("window %1 looked up %2 times").arg(lower).arg(times)));
            QCOMPARE(looked.lowers.size(), hereLooked.lowers.size());
            // On the readers when there are several.
            QCOMPARE(looked.elsewhere, readers > 1 ? int(looked.lowers.size()) : 0);
        }
        if (work == Work::Lines)
            QCOMPARE(onReaders > 0, readers > 1);
    }

    // A series whose steps' work reads their rows on the readers (their own way or as their query
    // gives them) writes what the series read step by step writes: parts per item, unticked and
    // empty items, a failing step query (the walk going on or ending), a stop in the middle.
    void seriesWorkAsStepByStep_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<OwnRead>("own");
        QTest::addColumn<qint64>("failingItem");
        QTest::addColumn<QueryFailure>("after");
        QTest::addColumn<int>("stopAtEvent");
        const auto goOn = QueryFailure::NextStep;
        QTest::addRow("every query answers") << 2 << OwnRead::None << qint64(-1) << goOn << 0;
        QTest::addRow("a failing step, the walk goes on") << 2 << OwnRead::None << qint64(6) << goOn << 0;
        QTest::addRow("a failing step ends the table") << 4 << OwnRead::None << qint64(6) << QueryFailure::EndTable
                                                         << 0;
        QTest::addRow("the step after an unticked one fails") << 2 << OwnRead::None << qint64(11) << goOn << 0;
        QTest::addRow("every step read its own way") << 2 << OwnRead::Reversed << qint64(-1) << goOn << 0;
        QTest::addRow("every step read its own way, four readers") << 4 << OwnRead::Reversed << qint64(-1) << goOn
                                                                     << 0;
        QTest::addRow("a failing step given up: its query fails as before")
            << 2 << OwnRead::RefusedAtFailing << qint64(6) << goOn << 0;
        QTest::addRow("a reader that throws, then the failing query")
            << 2 << OwnRead::ThrowsAtFailing << qint64(6) << goOn << 0;
        QTest::addRow("the first step given up") << 2 << OwnRead::RefusedAtFailing << qint64(1) << goOn << 0;
        QTest::addRow("one reader: the work never runs") << 1 << OwnRead::Reversed << qint64(-1) << goOn << 0;
        QTest::addRow("stopped while the next step is read") << 2 << OwnRead::Reversed << qint64(-1) << goOn << 40;
    }
    void seriesWorkAsStepByStep() {
        QFETCH(int, readers);
        QFETCH(OwnRead, own);
        QFETCH(qint64, failingItem);
        QFETCH(QueryFailure, after);
        QFETCH(int, stopAtEvent);
        SeriesOptions o;
        o.failingItem = failingItem;
        QStringList plainTexts;
        o.texts = &plainTexts;
        const Outcome plain = runWith(readers, seriesTable(false, after), o, stopAtEvent);
        const QString log = plain.log.join('\n');
        QVERIFY2(plain.files.size() >= (after == QueryFailure::EndTable || stopAtEvent > 0 ? 0 : 10), qPrintable(log));
        QVERIFY(!plain.files.contains(QStringLiteral("SeriesTest_NONE_1.csv")));
        QCOMPARE(log.contains(QLatin1String("no such column")), failingItem > 0);
        if (stopAtEvent > 0)
            QVERIFY2(log.contains(QLatin1String("amount of data to exported")), qPrintable(log));

        std::atomic<int> reads = 0;
        QStringList texts;
        o.ownRead = own;
        o.ownReads = &reads;
        o.texts = &texts;
        const Outcome worked = runWith(readers, seriesTable(true, after), o, stopAtEvent);
        QCOMPARE(worked.files.keys(), plain.files.keys());
        QCOMPARE(worked.files, plain.files);
        QCOMPARE(worked.log, plain.log);
        QCOMPARE(worked.labels, plain.labels);
        // An unticked item's query is never asked for.
        QVERIFY(!texts.contains(QStringLiteral("3")));
        if (readers == 1)
            QCOMPARE(reads.load(), 0);
        else if (own != OwnRead::None && stopAtEvent == 0 && after == QueryFailure::NextStep)
            // Every ticked step but the failing one: 22 items, 3 unticked.
            QCOMPARE(reads.load(), failingItem > 0 ? 18 : 19);
        if (stopAtEvent > 0)
            QVERIFY(worked.files != runWith(readers, seriesTable(true, after), SeriesOptions{}, 0).files);
    }

    // A press while the window thread waits for a step that comes late is asked there, while the
    // step's work (several readers) or its query (one reader, computing on the window thread) is
    // still under way. Yes ends the table without waiting for it: its reads end by the stop,
    // nothing of the step is written, nothing is logged as failed and the table's closing lines
    // are there. No goes on, and the run writes what an unstopped one writes.
    void stopAskedWhileStepComesLate_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("yes");
        QTest::addRow("one reader, the step's query computing, Yes") << 1 << true;
        QTest::addRow("two readers, the step's work reading, Yes") << 2 << true;
        QTest::addRow("four readers, Yes") << 4 << true;
        QTest::addRow("two readers, No") << 2 << false;
    }
    void stopAskedWhileStepComesLate() {
        QFETCH(int, readers);
        QFETCH(bool, yes);
        const TableExport<LateFirstStep::Options> d =
            readers > 1 ? LateFirstStep::table() : LateFirstStep::oneReaderTable();
        const auto run = [&](LateFirstStep& late, ExportTestContext& t) {
            t.catalogue.use(m_cs);
            t.ctx.catalogueReaders = readers;
            runTable(d, LateFirstStep::Options{QStringLiteral("1000"), &late}, t.ctx);
        };
        LateFirstStep unstopped;
        unstopped.released = true;
        ExportTestContext u;
        if (!yes)
            run(unstopped, u);

        LateFirstStep late;
        ExportTestContext t;
        t.ctx.readPaceMs = 0;
        bool pressed = false, askedUnderWay = false;
        int rowsAtAsk = -1;
        t.run.onEvents = [&](FakeRunControl& r) {
            if (late.underWay && !pressed)
                pressed = r.stop = true;
        };
        t.prompter.onAsk = [&](const QString&, QObject*) {
            askedUnderWay = late.underWay;
            rowsAtAsk = late.firstRows;
            if (!yes)
                late.released = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"),
                          yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        run(late, t);
        QString why;
        QVERIFY2(t.prompter.verify(&why), qPrintable(why));
        QVERIFY(askedUnderWay);
        QCOMPARE(rowsAtAsk, 0);
        const QString log = t.log.lines.join('\n');
        if (!yes) {
            QCOMPARE(t.outputBytes(), u.outputBytes());
            QCOMPARE(t.log.lines, u.log.lines);
            return;
        }
        QCOMPARE(late.firstRows.load(), 0);
        if (readers > 1)
            QCOMPARE(late.endedByStop.load(), 1);
        QVERIFY2(!log.contains(QLatin1String("rror")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("[0]= amount of data to exported")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String(" END EXPORT TABLE DATA LATETEST ...")), qPrintable(log));
        QCOMPARE(t.outputFiles(), QStringList());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWindowReaders)
} // namespace window_readers
#include "TestWindowReaders.moc"
