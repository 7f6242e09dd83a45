// A window's look-ups reach the rows of that window whether the window thread runs them or the
// readers do, fail the way a failing window hook does, and a stop in the middle of the walk
// leaves the same files.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"

#include "catalogue/CatalogueRow.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QThread>
#include <QtTest>

#include <mutex>
#include <set>

namespace window_lookups {

namespace {

// Where and for which windows the look-ups ran.
struct LookupLog {
    std::mutex mutex;
    std::set<qint64> lowers;
    int onWindowThread = 0;
    int elsewhere = 0;
    void note(qint64 lower) {
        std::lock_guard<std::mutex> lock(mutex);
        lowers.insert(lower);
        ++(QThread::currentThread() == QCoreApplication::instance()->thread() ? onWindowThread : elsewhere);
    }
};

struct Options {
    QString rowsPerPart = QStringLiteral("300");
    LookupLog* log = nullptr;
    int failingWindow = -1;      // its look-up query fails
    bool slow = false;           // look-ups take a while, so readers are busy when the walk stops
};

struct Looked {
    qint64 lower = 0, upper = 0;
    qint64 links = 0;
};

// Articles of the window, without 100..140: windows inside that gap have no rows.
QString articlesQuery(const Options&, const IdWindow& w) {
    return QStringLiteral("SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE (ART_ID>=%1) AND (ART_ID<=%2) "
                          "AND NOT (ART_ID BETWEEN 100 AND 140) ORDER BY ART_ID")
        .arg(w.lower)
        .arg(w.upper);
}

std::any lookUp(const Options& o, const IdWindow& w, CatalogueCursor& q) {
    if (o.log)
        o.log->note(w.lower);
    if (o.slow)
        QThread::msleep(3);
    const QString column = w.index == o.failingWindow ? QStringLiteral("NO_SUCH_COLUMN") : QStringLiteral("COUNT(*)");
    q.open(QStringLiteral("SELECT %1 FROM TOF_LINK_ART WHERE (LA_ART_ID>=%2) AND (LA_ART_ID<=%3)")
               .arg(column)
               .arg(w.lower)
               .arg(w.upper));
    Looked l{w.lower, w.upper, q.row().integer(0)};
    q.close();
    return l;
}

std::optional<QByteArray> lookedRow(const Options&, const CatalogueRow& r, TableRow& t) {
    const Looked& l = t.lookup<Looked>();
    const qint64 id = r.integer(0);
    if (id < l.lower || id > l.upper)
        throw std::runtime_error("look-ups of another window");
    QByteArray line;
    appendNumber(line, id);
    appendTextCell(line, ";\"", r.utf8(1));
    line += ';';
    appendNumber(line, l.lower);
    line += ';';
    appendNumber(line, l.links);
    return line;
}

enum class Hook { Readers, OnWindow };

TableExport<Options> lookedTable(Hook hook) {
    TableExport<Options> d;
    d.table.stem = QStringLiteral("LookedTest");
    d.table.header = "QVR_ART_ID;CODE;WINDOW;LINKS";
    d.table.tag = QStringLiteral("ExportLookedTest");
    d.table.name = QStringLiteral("LookedTest");
    d.table.unknownName = QStringLiteral("LookedTest");
    d.rowsPerPart = &Options::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "ART_ID"};
    d.source = artWindows<Options>(7, articlesQuery);
    d.row = lookedRow;
    if (hook == Hook::Readers)
        d.windowLookups = lookUp;
    else
        d.onWindow = [](const Options& o, TableRow& t) { t.lookups = lookUp(o, t.window, t.lookupCursor()); };
    return d;
}

struct Outcome {
    QMap<QString, QByteArray> files;
    QStringList log;
};

} // namespace

class TestWindowLookups : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    Outcome run(int readers, const Options& o, Hook hook = Hook::Readers, int stopAtEvent = 0) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = 1;
        t.ids.art.max = DemoCatalogue::SmallArticles;
        if (stopAtEvent > 0) {
            t.run.onEvents = [stopAtEvent](FakeRunControl& r) {
                if (r.events == stopAtEvent)
                    r.stop = true;
            };
            t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        }
        runTable(lookedTable(hook), o, t.ctx);
        if (stopAtEvent > 0 && !t.prompter.verify())
            qWarning("the stop question did not come");
        Outcome out;
        out.files = t.outputBytes();
        out.log = t.log.lines;
        return out;
    }

private slots:
    void lookupsReachTheirWindow_data() {
        QTest::addColumn<int>("readers");
        QTest::addRow("one reader") << 1;
        QTest::addRow("two readers") << 2;
        QTest::addRow("four readers") << 4;
    }
    void lookupsReachTheirWindow() {
        QFETCH(int, readers);
        LookupLog once;
        Options o1;
        o1.log = &once;
        const Outcome one = run(1, o1, Hook::OnWindow);
        // The articles but 100..140, none failed.
        QVERIFY2(one.log.contains(QStringLiteral("[259]= amount of data to exported")), qPrintable(one.log.join('\n')));
        QVERIFY(!one.log.join('\n').contains(QLatin1String("another window")));

        LookupLog seen;
        Options o;
        o.log = &seen;
        const Outcome many = run(readers, o);
        QCOMPARE(many.files.keys(), one.files.keys());
        for (const QString& name : one.files.keys())
            QVERIFY2(many.files[name] == one.files[name], qPrintable(name));
        QCOMPARE(many.log, one.log);
        // Once per window with rows (none for the windows inside the gap), on the readers when
        // there are several.
        QCOMPARE(seen.lowers, once.lowers);
        QVERIFY(!seen.lowers.count(105));
        QCOMPARE(readers == 1 ? seen.onWindowThread : seen.elsewhere, int(seen.lowers.size()));
        QCOMPARE(readers == 1 ? seen.elsewhere : seen.onWindowThread, 0);
    }

    // A failing look-up ends the table as a failing window hook does, with any number of readers.
    void failingLookupEndsTheTableAsTheHookDid_data() {
        QTest::addColumn<int>("readers");
        QTest::addRow("one reader") << 1;
        QTest::addRow("four readers") << 4;
    }
    void failingLookupEndsTheTableAsTheHookDid() {
        QFETCH(int, readers);
        Options o;
        o.failingWindow = 3;
        const Outcome hook = run(1, o, Hook::OnWindow);
        const QString log = hook.log.join('\n');
        QVERIFY2(log.contains(QLatin1String("no such column")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("Skipping process of exporting tables LookedTest")), qPrintable(log));
        const Outcome looked = run(readers, o);
        QCOMPARE(looked.log, hook.log);
        QCOMPARE(looked.files, hook.files);
    }

    // Stopped in the middle while the readers are still looking up windows ahead: the rows so far,
    // as with one reader.
    void stopMidRun() {
        Options o;
        o.slow = true;
        const Outcome one = run(1, o, Hook::Readers, 60);
        QVERIFY2(one.log.join('\n').contains(QLatin1String("amount of data to exported")),
                 qPrintable(one.log.join('\n')));
        const Outcome four = run(4, o, Hook::Readers, 60);
        QCOMPARE(four.log, one.log);
        QCOMPARE(four.files, one.files);
        const Outcome whole = run(4, Options{});
        QVERIFY(whole.files != four.files);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWindowLookups)
} // namespace window_lookups
#include "TestWindowLookups.moc"
