// The vehicle types tables read by several readers: the walk foreseen from the ids of the rows,
// the window queries read ahead and the technical rows beside them give the bytes and the log of
// one reader, windows without rows and failing look-ups included.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "StopSweep.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "export/tables/TableCars.h"

#include <QtTest>

#include <atomic>
#include <functional>

namespace table_cars_readers {

namespace {

struct ForeseenCase {
    qint64 min = 0, max = 0;
    QList<qint64> ids;
    QList<QPair<qint64, qint64>> steps;
    QList<bool> hadRows;
};

// Passes everything on; the range of the engine list from the given type on fails to open, as
// on a reader that could not have its connection.
class FailingRangeCursor : public WrappedCursor {
public:
    FailingRangeCursor(std::unique_ptr<CatalogueCursor> inner, QString range)
        : WrappedCursor(std::move(inner)), m_range(std::move(range)) {}
    void open(const QString& sql) override {
        if (!m_range.isEmpty() && sql.contains(m_range))
            throw CatalogueError(QStringLiteral("unable to open database file"), sql);
        WrappedCursor::open(sql);
    }

private:
    QString m_range;
};

// The test's catalogue on a real connection, the window lists and side cursors counted.
class CountingCatalogue : public TestCatalogue {
public:
    using TestCatalogue::TestCatalogue;
    QString failingRange;
    std::atomic<int> lists{0}, sideCursors{0};

    std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers) override {
        ++lists;
        return std::make_unique<FailingRangeCursor>(TestCatalogue::listCursor(std::move(texts), readers),
                                                    failingRange);
    }
    std::unique_ptr<CatalogueCursor> readerCursor() override {
        std::unique_ptr<CatalogueCursor> c = TestCatalogue::readerCursor();
        if (c)
            ++sideCursors;
        return c;
    }
};

// The small demo catalogue with copies of its first type far above the others, so the walk meets
// windows without rows and then wide ones; one copy has no technical values and no engines.
class GappedCatalogue : public DemoCatalogueFixture {
public:
    qint64 first = 0, last = 0;
    GappedCatalogue() {
        qint64 top = 0;
        {
            CatalogueQuery q(connectionString());
            q.open(QStringLiteral("SELECT MIN(TYP_ID), MAX(TYP_ID) FROM TOF_TYPES"));
            first = q.row().integer(0);
            top = q.row().integer(1);
        }
        exec("CREATE TEMP TABLE T AS SELECT * FROM TOF_TYPES WHERE TYP_ID = ?", {first});
        for (qint64 id : {top + 350, top + 1620, top + 1700}) {
            exec("UPDATE T SET TYP_ID = ?", {id});
            exec("INSERT INTO TOF_TYPES SELECT * FROM T");
            last = id;
        }
        exec("UPDATE TOF_TYPES SET TYP_KV_VOLTAGE_DES_ID = NULL, TYP_KV_ABS_DES_ID = NULL, TYP_KV_ASR_DES_ID = NULL, "
             "TYP_KV_ENGINE_DES_ID = NULL, TYP_KV_BRAKE_TYPE_DES_ID = NULL, TYP_KV_BRAKE_SYST_DES_ID = NULL, "
             "TYP_KV_FUEL_DES_ID = NULL, TYP_KV_CATALYST_DES_ID = NULL, TYP_KV_AXLE_DES_ID = NULL, "
             "TYP_KV_DRIVE_DES_ID = NULL, TYP_KV_TRANS_DES_ID = NULL, TYP_KV_FUEL_SUPPLY_DES_ID = NULL, "
             "TYP_CYLINDERS = NULL, TYP_VALVES = NULL, TYP_DOORS = NULL, TYP_TANK = NULL, TYP_MAX_WEIGHT = NULL "
             "WHERE TYP_ID = ?",
             {last});
    }
};

struct Outcome {
    QMap<QString, QByteArray> files;
    QStringList log;
    int lists = 0, sideCursors = 0;
    QString failure; // what ended the call (it ends up in the run's log)
};

Outcome runCars(const GappedCatalogue& catalogue, const CarsOptions& o, int readers, int equalsAtEvent = 0,
                const QString& failingRange = {}) {
    ExportTestContext t;
    if (equalsAtEvent > 0)
        t.run.onEvents = [&t, equalsAtEvent](FakeRunControl& r) {
            if (r.events == equalsAtEvent)
                t.equalsOpener = true;
        };
    CountingCatalogue session(catalogue.connectionString());
    session.failingRange = failingRange;
    ExportContext ctx = t.ctx.withCatalogue(session);
    ctx.catalogueReaders = readers;
    t.ids.typ.min = int(catalogue.first);
    t.ids.typ.max = int(catalogue.last);
    Outcome out;
    try {
        ExportDataTableCars(o, ctx, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany);
    } catch (const std::exception& e) {
        out.failure = QString::fromUtf8(e.what());
    }
    for (const QString& name : t.outputFiles())
        out.files.insert(name, readBytes(t.out(name)));
    out.log = t.log.lines;
    out.lists = session.lists;
    out.sideCursors = session.sideCursors;
    return out;
}

CarsOptions carsOptions(const std::function<void(CarsOptions&)>& set) {
    CarsOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.commercial = true;
    set(o);
    return o;
}

} // namespace

class TestTableCarsReaders : public QObject {
    Q_OBJECT
private slots:
    void foreseenWalk_data();
    void foreseenWalk();
    void readersGiveTheSameBytes_data();
    void readersGiveTheSameBytes();
    void failingLookupsKeepTheirLines();
    void engineListThatCannotBeRead();
    void engineRangeReadAgainWhole();
    void firstWindowThatCannotBeRead();
    void openerTickedInTheWalk();
    void stopInReadsLeavesWholeRows_data();
    void stopInReadsLeavesWholeRows();
};

void TestTableCarsReaders::foreseenWalk_data() {
    QTest::addColumn<ForeseenCase>("c");
    QTest::newRow("every window holds rows") << ForeseenCase{1, 150, {1, 2, 150}, {{1, 101}, {102, 202}}, {true, true}};
    // After a window without rows the next spans 1001 ids; the walk ends after a window above the
    // maximum, and ids beyond the walk play no part.
    QTest::newRow("gaps") << ForeseenCase{1,
                                          1500,
                                          {1, 1500, 9000},
                                          {{1, 101}, {102, 202}, {203, 1203}, {1204, 2204}, {2205, 2305}},
                                          {true, false, false, true, false}};
    QTest::newRow("no rows") << ForeseenCase{1, 250, {}, {{1, 101}, {102, 1102}, {1103, 2103}}, {false, false, false}};
    QTest::newRow("ids below the minimum") << ForeseenCase{100, 100, {5, 100}, {{100, 200}}, {true}};
}

// The windows worked out beforehand are the ones the walk goes through given the same outcomes.
void TestTableCarsReaders::foreseenWalk() {
    QFETCH(ForeseenCase, c);
    QList<bool> hadRows;
    const QList<CarsStep> steps = carsWindows(c.min, c.max, c.ids, &hadRows);
    QList<QPair<qint64, qint64>> bounds;
    for (const CarsStep& s : steps)
        bounds.append({s.lo, s.hi});
    QCOMPARE(bounds, c.steps);
    QCOMPARE(hadRows, c.hadRows);

    CarsWindowWalk walk(c.min, c.max);
    QList<QPair<qint64, qint64>> walked;
    while (walk.hasNext()) {
        const CarsStep s = walk.next();
        walked.append({s.lo, s.hi});
        walk.done(hadRows.value(walked.size() - 1));
    }
    QCOMPARE(walked, c.steps);
}

void TestTableCarsReaders::readersGiveTheSameBytes_data() {
    QTest::addColumn<std::function<void(CarsOptions&)>>("set");
    QTest::newRow("criteria lines") << std::function<void(CarsOptions&)>([](CarsOptions&) {});
    QTest::newRow("technical column, engines in one cell") << std::function<void(CarsOptions&)>([](CarsOptions& o) {
        o.techAsCriteria = false;
        o.enginesInOneCell = true;
    });
    QTest::newRow("no technical information") << std::function<void(CarsOptions&)>([](CarsOptions& o) {
        o.techInfo = false;
        o.engines = false;
    });
}

// Both tables with the windows read ahead by three readers, their look-ups and lines on the reader
// that read them: the files and the log of one reader.
void TestTableCarsReaders::readersGiveTheSameBytes() {
    QFETCH(std::function<void(CarsOptions&)>, set);
    GappedCatalogue catalogue;
    const CarsOptions o = carsOptions(set);
    const Outcome one = runCars(catalogue, o, 1);
    const Outcome three = runCars(catalogue, o, 3);
    QCOMPARE(one.lists, 0);
    // A list of windows per table, and the engine list read in a range of types per reader.
    QCOMPARE(three.lists, 2 + (o.techInfo || o.engines ? 1 : 0));
    QCOMPARE(three.sideCursors, 0); // every look-up on the readers' own connections
    QVERIFY(one.files.size() >= 2);
    QCOMPARE(three.files.keys(), one.files.keys());
    for (const QString& name : one.files.keys())
        QVERIFY2(three.files.value(name) == one.files.value(name), qPrintable(name));
    QCOMPARE(three.log, one.log);
    // The copy without technical values writes its row and no criteria line.
    const QByteArray id = QByteArray::number(catalogue.last);
    QVERIFY(one.files.value(QStringLiteral("TableCarsPassenger_1.csv")).contains(";" + id + ";"));
    if (o.techCriteria())
        QVERIFY(!one.files.value(QStringLiteral("TableCarsPassengerCRI_1.csv")).contains("\r\n" + id + ";"));
}

// A technical query that cannot be read fails the technical information of each row of its window
// with the failure's line and the row's own, and the rows are written; with readers as with one.
void TestTableCarsReaders::failingLookupsKeepTheirLines() {
    GappedCatalogue catalogue;
    // The technical keys query reads the column; the window query does not.
    catalogue.exec("ALTER TABLE TOF_TYPES RENAME COLUMN TYP_KV_VOLTAGE_DES_ID TO TYP_KV_VOLTAGE_GONE");
    const CarsOptions o = carsOptions([](CarsOptions& o) { o.commercial = false; });
    for (int readers : {1, 3}) {
        const Outcome out = runCars(catalogue, o, readers);
        const QByteArray rows = out.files.value(QStringLiteral("TableCarsPassenger_1.csv"));
        const int written = int(rows.count("\r\n")) - 1;
        QVERIFY(written > 3);
        QVERIFY(!out.files.contains(QStringLiteral("TableCarsPassengerCRI_1.csv"))); // no criteria line
        int failed = 0;
        for (int i = 0; i < out.log.size(); ++i) {
            if (!out.log.at(i).endsWith(QLatin1String("] Incorrect data technical information.")))
                continue;
            QVERIFY(out.log.at(i).startsWith(QLatin1String("   [error:ExportDataTableCars] QVR_TYP_ID:[")));
            QVERIFY2(out.log.at(i - 1).contains(QLatin1String("no such column")) &&
                         out.log.at(i - 1).contains(QLatin1String("TYP_KV_VOLTAGE_DES_ID")),
                     qPrintable(out.log.at(i - 1)));
            ++failed;
        }
        QCOMPARE(failed, written);
        QVERIFY(!out.log.join(QLatin1Char('\n')).contains(QLatin1String("Unknown error")));
    }
}

// The engine list read in ranges on the readers fails as the whole list does: the ENGINES column
// ends the call before any table, the technical information alone fails row by row.
void TestTableCarsReaders::engineListThatCannotBeRead() {
    GappedCatalogue catalogue;
    catalogue.exec("DROP TABLE TOF_LINK_TYP_ENG");
    for (bool engines : {true, false}) {
        const CarsOptions o = carsOptions([engines](CarsOptions& o) {
            o.engines = engines;
            o.techAsCriteria = false;
        });
        const Outcome one = runCars(catalogue, o, 1);
        const Outcome three = runCars(catalogue, o, 3);
        QCOMPARE(three.log, one.log);
        QCOMPARE(three.files, one.files);
        QCOMPARE(one.files.isEmpty(), engines);
        QCOMPARE(three.failure.isEmpty(), !engines);
        QCOMPARE(one.failure.isEmpty(), !engines);
        if (engines)
            QVERIFY2(three.failure.contains(QLatin1String("TOF_LINK_TYP_ENG")), qPrintable(three.failure));
        if (!engines)
            QVERIFY(one.log.join(QLatin1Char('\n')).contains(QLatin1String("] Incorrect data technical information.")));
    }
}

// A range of the engine list that a reader cannot read has the whole list read on the run's own
// cursor: the bytes and the log of one reader, and no failure.
void TestTableCarsReaders::engineRangeReadAgainWhole() {
    GappedCatalogue catalogue;
    const CarsOptions o = carsOptions([](CarsOptions& o) { o.techAsCriteria = false; });
    const Outcome one = runCars(catalogue, o, 1);
    const Outcome three = runCars(catalogue, o, 3, 0, QStringLiteral("LTE_TYP_ID >= "));
    QVERIFY2(three.failure.isEmpty(), qPrintable(three.failure));
    QCOMPARE(three.log, one.log);
    QCOMPARE(three.files.keys(), one.files.keys());
    for (const QString& name : one.files.keys())
        QVERIFY2(three.files.value(name) == one.files.value(name), qPrintable(name));
}

// The walk foreseen while the engine list is read, and then a window query that cannot be read:
// the call ends at the walk, after the table's start lines, as with one reader.
void TestTableCarsReaders::firstWindowThatCannotBeRead() {
    GappedCatalogue catalogue;
    catalogue.exec("DROP TABLE TOF_DES_TEXTS"); // the window query's texts; the ids need none
    const CarsOptions o = carsOptions([](CarsOptions&) {});
    const Outcome one = runCars(catalogue, o, 1);
    const Outcome three = runCars(catalogue, o, 3);
    QCOMPARE(three.log, one.log);
    QVERIFY(three.files.isEmpty());
    QVERIFY(one.files.isEmpty());
    QCOMPARE(three.lists, 2); // the engine list and the walk; the truck table never starts
    QVERIFY(one.log.last().endsWith(QLatin1String("] Table Cars  not found or internal error driver . Skipping "
                                                  "process of exporting tables Cars.")));
}

// The equals opener ticked while the walk goes on: lines built ahead with the opener of before
// are built again from the row where the window thread meets the change, as one reader writes
// them.
void TestTableCarsReaders::openerTickedInTheWalk() {
    GappedCatalogue catalogue;
    const CarsOptions o = carsOptions([](CarsOptions& o) {
        o.commercial = false;
        o.rowsPerPart = QStringLiteral("300");
    });
    const Outcome one = runCars(catalogue, o, 1, 4);
    const QByteArray criteria = one.files.value(QStringLiteral("TableCarsPassengerCRI_1.csv"));
    QVERIFY(criteria.contains("\";\"") && criteria.contains("\";=\""));
    const Outcome three = runCars(catalogue, o, 3, 4);
    QCOMPARE(three.files.keys(), one.files.keys());
    for (const QString& name : one.files.keys())
        QVERIFY2(three.files.value(name) == one.files.value(name), qPrintable(name));
    QCOMPARE(three.log, one.log);
}

void TestTableCarsReaders::stopInReadsLeavesWholeRows_data() {
    QTest::addColumn<int>("readers");
    QTest::addRow("one reader") << 1;
    QTest::addRow("three readers") << 3;
}

// Both tables, a stop answered Yes wherever it is asked, in the windows' reads and waits included:
// whole rows, the tables ended in order, no failure logged.
void TestTableCarsReaders::stopInReadsLeavesWholeRows() {
    QFETCH(int, readers);
    GappedCatalogue catalogue;
    const CarsOptions o = carsOptions([](CarsOptions& o) { o.rowsPerPart = QStringLiteral("50"); });
    const QString failed = stopSweep([&](ExportTestContext& t) {
        CountingCatalogue session(catalogue.connectionString());
        ExportContext ctx = t.ctx.withCatalogue(session);
        ctx.catalogueReaders = readers;
        t.ids.typ.min = int(catalogue.first);
        t.ids.typ.max = int(catalogue.last);
        ExportDataTableCars(o, ctx, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

TARVELO_TEST_GUILESS_MAIN(TestTableCarsReaders)
} // namespace table_cars_readers
#include "TestTableCarsReaders.moc"
