/*
 * Drives an export run from start to finish without a real database and checks which exporters it
 * calls, what it logs and what state it leaves behind. A fake query function answers the ID range
 * queries, and recording exporters stand in for the real ones, noting their tag and then running a
 * hook that a test may set. A test builds options, runs them, and compares the recorded calls, the
 * sent SQL, the log lines and the ID filters held by the context. The context, fake ranges, call
 * list and hook are renewed before each test, but the run guard belongs to the whole process, so a
 * test that takes it must give it back.
 */
#include "ExportTestContext.h"
#include "LockHolder.h"
#include "TestMain.h"

#include "catalogue/CatalogueCredentials.h"
#include "export/engine/ExportRun.h"
#include "platform/ProgramFolderLock.h"
#include "platform/RunGuard.h"
#include "run/Clock.h"
#include "run/IdRangeLoader.h"

#include <QLocale>
#include <QtTest>

#include <stdexcept>

// A failure as the catalogue layer raises it: the log names it by its class, so it stays
// outside the test's namespace.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace export_run {

namespace {
// Log lines are compared whole, so these two texts have to match the log's separator and the time
// of the context's clock character for character.
const QString Dashes = QStringLiteral("--------------------------------------");
const QString Stamp = QStringLiteral("14.12.2026 15:03:02");

// The catalogue data set as the range loaders see it: one value per query, or a failure.
struct FakeRanges {
    // Keeps the queries in the order they came, including one that then fails.
    QStringList sent;
    // Keyed by the aggregate expression, which is searched for inside the SQL. The values give
    // cars the ID range 10 to 500 and articles 7 to 900, and the list file tests depend on those
    // bounds.
    QMap<QString, QVariant> values{{"MIN(TYP_ID)", 10}, {"MAX(TYP_ID)", 500}, {"MIN(ART_ID)", 7}, {"MAX(ART_ID)", 900}};
    // Set to one of the keys above to make that query throw. While empty it equals no key, so
    // nothing fails.
    QString failOn;
    QVariant operator()(const QString& sql) {
        sent << sql;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (sql.contains(it.key())) {
                // The comparison is with the matched key, not the SQL, so MIN(TYP_ID) can succeed
                // and MAX(TYP_ID) fail within the same loader.
                if (it.key() == failOn)
                    throw DriverError("no such table");
                return it.value();
            }
        // An invalid QVariant, which is also what the "no record" row below feeds to the loader.
        return {};
    }
};

// Builds options for a connected run. Item numbers are used directly as indexes, and the order in
// the list is lost: {10, 6, 3} and {3, 6, 10} give equal options. The country 187 turns up again
// in the expected SQL.
ExportRunOptions ticked(const QList<int>& items) {
    ExportRunOptions o;
    o.connected = true;
    o.exportCountryId = 187;
    for (int i : items)
        o.ticked[size_t(i)] = true;
    return o;
}
} // namespace

class TestExportRun : public QObject {
    Q_OBJECT

    ExportTestContext* t = nullptr;
    // Reached through lambdas that capture this, so the queries a run sends are recorded here and
    // not in a copy held by the run.
    FakeRanges ranges;
    // Tags of the exporters in the order they were called, for example E0, E2.
    QStringList calls;
    std::function<void(int, ExportContext&)> duringExporter; // runs inside exporter E<item>

    // One recording exporter per line of the run's table; items 4 and 5 share E4.
    std::vector<ExportRunEntry> entries() {
        std::vector<ExportRunEntry> list;
        // Stops before the filter item, which has no exporter of its own. Items 0 to 11 without 5
        // make eleven entries.
        for (int item = 0; item < ItemOnlySpecified; ++item) {
            if (item == ItemTableLinkGroupsCarsAndParts)
                continue;
            // The entry for item 4 also lists item 5, so ticking either or both leads to a single
            // E4 call.
            std::vector<int> items{item};
            if (item == ItemTableTreeProductGroup)
                items.push_back(ItemTableLinkGroupsCarsAndParts);
            const QString tag = QStringLiteral("E%1").arg(item);
            // The tag is both what a call records and the name the run puts in its error line, as
            // in [error:E2]. The lambda copies tag and item because it is called after the loop
            // has ended.
            list.push_back(
                {items, exportItemText(item), tag, [this, tag, item](const ExportRunOptions&, ExportContext& ctx) {
                     // Recorded before the hook runs, so an exporter whose hook throws still
                     // counts as called.
                     calls << tag;
                     if (duringExporter)
                         duringExporter(item, ctx);
                 }});
        }
        return list;
    }

    // Takes the options by reference because a run changes them: it can untick the filter item and
    // switch off a list that failed to load.
    ExportRun::Result runWith(ExportRunOptions& o) {
        ExportRun run(
            t->ctx, [this](const QString& sql) { return ranges(sql); }, entries());
        return run.run(o);
    }

    // The state a run must leave behind however it ended, whether normally, stopped or by an
    // exception. A failed check returns from this helper only, so the calling test goes on, though
    // it is still marked as failed.
    void verifyIdle() {
        QVERIFY(!t->run.stop);
        QVERIFY(!t->run.isRunning);
        QVERIFY(!t->run.locked);
        QVERIFY(!RunGuard::anyRunning());
        for (auto l : {Progress::Table, Progress::Total, Progress::Step, Progress::Row, Progress::StepRows})
            QCOMPARE(t->progress.text(l), QStringLiteral("-----"));
        QCOMPARE(t->progress.gauge, 0);
    }

    QString listFile(const QString& name, const QByteArray& content) {
        const QString path = t->program(name);
        writeBytes(path, content);
        return path;
    }

private slots:
    // The default locale is set once and holds for all the tests, so the expected texts are
    // compared under Russian settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    // Qt Test calls this before each test function and again before each data row, so rows don't
    // see each other's log, filters or calls.
    void init() {
        t = new ExportTestContext;
        ranges = FakeRanges();
        calls.clear();
        duringExporter = nullptr;
    }
    // The prompter is checked after each test, with the questions it was asked as the failure
    // text. A test that leads to a message therefore has to call expect() before the run.
    void cleanup() {
        QVERIFY2(t->prompter.verify(), qPrintable(t->prompter.asked().join('\n')));
        delete t;
        t = nullptr;
    }

    // The columns typ and art tell whether the car and article range loaders must run. They follow
    // from the ticked items: 1 and 7 need cars, 2, 3, 6 and 10 need articles, 8, 11 and 12 need
    // both, and the rest need neither.
    void orderAndLoaders_data() {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("typ");
        QTest::addColumn<bool>("art");
        // clang-format off
        QTest::addRow("nothing ticked")        << QList<int>{}           << QStringList{}                   << false << false;
        QTest::addRow("brands only")           << QList<int>{0}          << QStringList{"E0"}               << false << false;
        QTest::addRow("cars")                  << QList<int>{1}          << QStringList{"E1"}               << true  << false;
        QTest::addRow("linked cars")           << QList<int>{7}          << QStringList{"E7"}               << true  << false;
        QTest::addRow("parts")                 << QList<int>{2}          << QStringList{"E2"}               << false << true;
        // Ticked as 10, 6, 3 but called as E3, E6, E10: the order comes from the entry table, not
        // from the operator.
        QTest::addRow("cross, linked, kits")   << QList<int>{10, 6, 3}   << QStringList{"E3", "E6", "E10"}  << false << true;
        QTest::addRow("tree and links")        << QList<int>{4}          << QStringList{"E4"}               << false << false;
        QTest::addRow("group links alone")     << QList<int>{5}          << QStringList{"E4"}               << false << false;
        QTest::addRow("both halves, one call") << QList<int>{5, 4}       << QStringList{"E4"}               << false << false;
        QTest::addRow("images")                << QList<int>{9}          << QStringList{"E9"}               << false << false;
        QTest::addRow("applicability")         << QList<int>{8}          << QStringList{"E8"}               << true  << true;
        QTest::addRow("additional")            << QList<int>{11}         << QStringList{"E11"}              << true  << true;
        // The filter item calls no exporter but still needs both ranges, since listed IDs are
        // checked against them.
        QTest::addRow("filter item alone")     << QList<int>{12}         << QStringList{}                   << true  << true;
        QTest::addRow("everything")            << QList<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12}
            << QStringList{"E0", "E1", "E2", "E3", "E4", "E6", "E7", "E8", "E9", "E10", "E11"} << true << true;
        // clang-format on
    }
    void orderAndLoaders() {
        QFETCH(QList<int>, items);
        QFETCH(QStringList, expected);
        QFETCH(bool, typ);
        QFETCH(bool, art);
        ExportRunOptions o = ticked(items);
        // A line left in the log shows that the run clears it: where no loader runs, the log must
        // be empty afterwards.
        t->log.append(QStringLiteral("from the last run"));
        QCOMPARE(runWith(o), ExportRun::Result::Done);
        QCOMPARE(calls, expected);
        // A loader sends two queries, one for MIN and one for MAX, so a count of 2 means it ran
        // exactly once.
        QCOMPARE(ranges.sent.filter(QStringLiteral("TYP_ID")).size(), typ ? 2 : 0);
        QCOMPARE(ranges.sent.filter(QStringLiteral("ART_ID")).size(), art ? 2 : 0);
        QCOMPARE(t->log.clears, 1);
        // Loaders write lines even when they succeed, so an empty log can be asked for only when
        // neither ran.
        if (!typ && !art)
            QVERIFY(t->log.lines.isEmpty());
        verifyIdle();
    }

    void rangeLoadersLogAndQueries() {
        // This item needs both ranges, so one run shows both loaders, cars first and then
        // articles.
        ExportRunOptions o = ticked({ItemTableUsedPartsForCars});
        runWith(o);
        QCOMPARE(t->log.lines,
                 QStringList({"   ", Dashes, Stamp + " LOAD VALUES TYP_ID ...",
                              "Set Table_TYP_ID : MaxTYP_ID=500, MinTYP_ID=10", "   ", Dashes,
                              Stamp + " LOAD VALUES ART_ID ...", "Set Table_ART_ID : MaxART_ID=900, MinART_ID=7"}));
        // Compared character for character, including the carriage returns used as line breaks.
        // The article queries also leave out rows without an article number.
        QCOMPARE(ranges.sent,
                 QStringList(
                     {"SELECT  \r    MIN(TYP_ID) \rFROM  TOF_TYPES\rWHERE  (TYP_LA_CTM SUBRANGE(187 CAST INTEGER) =1)",
                      "SELECT  \r    MAX(TYP_ID) \rFROM  TOF_TYPES\rWHERE  (TYP_LA_CTM SUBRANGE(187 CAST INTEGER) =1)",
                      "SELECT  \r    MIN(ART_ID) \rFROM  TOF_ARTICLES\rWHERE  (ART_CTM SUBRANGE(187 CAST INTEGER) =1) "
                      "AND (ART_ARTICLE_NR IS NOT NULL)",
                      "SELECT  \r    MAX(ART_ID) \rFROM  TOF_ARTICLES\rWHERE  (ART_CTM SUBRANGE(187 CAST INTEGER) =1) "
                      "AND (ART_ARTICLE_NR IS NOT NULL)"}));
        QCOMPARE(t->ids.typ.min, 10);
        QCOMPARE(t->ids.typ.max, 500);
        QCOMPARE(t->ids.art.min, 7);
        QCOMPARE(t->ids.art.max, 900);
    }

    void rangeValueThatIsNoInteger_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        // A typed but null value, unlike the invalid QVariant of the next row. Both must end as 0.
        QTest::addRow("null") << QVariant(QMetaType::fromType<int>()) << 0;
        QTest::addRow("no record") << QVariant() << 0;
        QTest::addRow("text") << QVariant("abc") << 0;
        // 5000000000 doesn't fit in an int. Cutting it to 32 bits would give 705032704, a
        // believable but wrong maximum, so 0 is required.
        QTest::addRow("beyond 32 bits") << QVariant(5000000000LL) << 0;
        QTest::addRow("integer") << QVariant(42) << 42;
    }
    void rangeValueThatIsNoInteger() {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        ranges.values[QStringLiteral("MAX(ART_ID)")] = value;
        // A starting value of 99 tells "set to 0" from "left alone". An unusable value overwrites
        // the old one, whereas a failing query keeps it.
        t->ids.art.max = 99;
        GetLengthTable_ART_ID({t->log, t->clock, t->run, t->ids}, 1,
                              [this](const QString& sql) { return ranges(sql); });
        QCOMPARE(t->ids.art.max, expected);
        // An unusable value is no failure, so the run would go on to its exporters.
        QVERIFY(!t->run.stop);
    }

    void failingRangeLoaderStopsTheExporters() {
        // MIN is read before MAX, so the car loader fails halfway: the minimum is already stored
        // and the maximum isn't.
        ranges.failOn = QStringLiteral("MAX(TYP_ID)");
        t->ids.typ.max = 77;
        ExportRunOptions o = ticked({ItemTableCars, ItemMainTableParts, ItemOnlySpecified});
        // A valid article list is given as well, to show that lists aren't loaded once a range
        // loader has failed.
        o.onlyListedParts = true;
        o.partListPath = listFile(QStringLiteral("parts.txt"), "12\n");
        runWith(o);
        QVERIFY(calls.isEmpty());
        QCOMPARE(t->ids.typ.min, 10);  // read before the failure
        QCOMPARE(t->ids.typ.max, 77);  // kept
        QCOMPARE(t->ids.art.max, 900); // the article loader still ran
        QVERIFY(!t->ids.art.loaded()); // no list loaded
        const QStringList expectedTyp{"   ", Dashes, Stamp + " LOAD VALUES TYP_ID ...", "DriverError : no such table",
                                      "   [error:GetLengthTable_TYP_ID] Table TOF_TYPES  not found or internal error "
                                      "driver . The exit of the export process."};
        QCOMPARE(t->log.lines.mid(0, 5), expectedTyp);
        // Five lines from the failed car loader and four from the article loader make nine. A line
        // about the parts file would make it ten.
        QCOMPARE(t->log.lines.size(), 9);
        verifyIdle();
    }

    void idListFiles_data() {
        QTest::addColumn<QByteArray>("content"); // "-" for no file
        QTest::addColumn<QString>("line");       // %1 is the path
        QTest::addColumn<QList<int>>("listed");
        // Duplicates count as correct values: 12 appears twice, giving 2 out of 4, yet the filter
        // holds it once. "abc" and 99999 are the two refused.
        QTest::addRow("good, malformed, duplicate and out of range")
            << QByteArray("12\nabc\n12\n99999\n")
            << "   [Initializing the initial data] File [%1] is successfully connected. The number of correct values "
               "[2 out of 4]"
            << QList<int>{12};
        // Five lines, since the blank one counts and 501 needs no line end. 15, 10 and 500 are
        // accepted because both bounds belong to the range 10 to 500, and 501 falls just outside.
        QTest::addRow("CR LF, leading blanks, no last line end, bounds")
            << QByteArray("  15\r\n10\r\n\r\n500\r\n501")
            << "   [Initializing the initial data] File [%1] is successfully connected. The number of correct values "
               "[3 out of 5]"
            << QList<int>{10, 15, 500};
        // +15 and +0010 are read as 15 and 10. -0 and -12 are numbers too, but lie below the
        // minimum of 10, hence 2 out of 4.
        QTest::addRow("a sign is part of the number")
            << QByteArray("+15\n-0\n-12\n+0010\n")
            << "   [Initializing the initial data] File [%1] is successfully connected. The number of correct values "
               "[2 out of 4]"
            << QList<int>{10, 15};
        // Well-formed numbers that all miss the range are reported just like malformed data,
        // because no usable ID remains.
        QTest::addRow("only ids outside the range")
            << QByteArray("9\n501\n-3\n")
            << "   [error:Error initializing the initial data] File [%1] is malformed data" << QList<int>{};
        QTest::addRow("empty file") << QByteArray("")
                                    << "   [error:Error initializing the initial data] File [%1] is malformed data"
                                    << QList<int>{};
        QTest::addRow("missing file") << QByteArray("-")
                                      << "   [error:Error initializing the initial data] File [%1] not found"
                                      << QList<int>{};
    }
    void idListFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        QFETCH(QList<int>, listed);
        ExportRunOptions o = ticked({ItemOnlySpecified, ItemLinkedTableCars});
        o.onlyListedCars = true;
        o.carListPath =
            content == "-" ? t->program(QStringLiteral("none.txt")) : listFile(QStringLiteral("cars.txt"), content);
        int changes = 0;
        bool filterSeen = false;
        // The filter is checked from inside an exporter, as that is where it has to be in force.
        duringExporter = [&](int, ExportContext& ctx) {
            filterSeen = ctx.ids.typ.loaded();
            // Runs past the maximum of 500 on purpose. With 10 listed, 10 passes and 11 is
            // refused, but 501 passes because the filter says nothing about IDs above its high
            // mark. With no list loaded the high mark is 0, so ID 0 alone is refused.
            for (int id = 0; id <= 600; ++id)
                QCOMPARE(ctx.ids.typ.refuses(id), id <= ctx.ids.typ.high() && !listed.contains(id));
        };
        // Built here instead of through runWith because the test needs to set selectionChanged
        // before the run.
        ExportRun run(
            t->ctx, [this](const QString& sql) { return ranges(sql); }, entries());
        run.selectionChanged = [&](const ExportRunOptions&) { ++changes; };
        run.run(o);
        QVERIFY(t->log.lines.contains(line.arg(o.carListPath)));
        const bool on = !listed.isEmpty();
        QCOMPARE(filterSeen, on);
        QCOMPARE(t->ids.typ.high(), on ? 500 : 0);
        // The run writes the outcome back into the options: a list that gave no usable ID is
        // switched off.
        QCOMPARE(o.onlyListedCars, on);
        QCOMPARE(o.isTicked(ItemOnlySpecified), on); // neither list stays: item 12 goes off
        QCOMPARE(changes, on ? 0 : 1);
        // A bad list doesn't stop the export. E7 is called either way, without a filter if the
        // list failed.
        QCOMPARE(calls, QStringList{"E7"});
    }

    void filterItemWithoutListsIsUnticked() {
        ExportRunOptions o = ticked({ItemOnlySpecified});
        int changes = 0;
        ExportRun run(
            t->ctx, [this](const QString& sql) { return ranges(sql); }, entries());
        // The callback must see the options after the change, with the filter item already off.
        run.selectionChanged = [&](const ExportRunOptions& now) {
            ++changes;
            QVERIFY(!now.isTicked(ItemOnlySpecified));
        };
        run.run(o);
        QVERIFY(!o.isTicked(ItemOnlySpecified));
        QCOMPARE(changes, 1);
        // No list was chosen, so no file is tried and nothing is logged about one. The item is
        // unticked without an error line.
        QVERIFY(t->log.lines.filter(QStringLiteral("initial data")).isEmpty());
    }

    void oneListFailsTheOtherStays() {
        ExportRunOptions o = ticked({ItemOnlySpecified});
        o.onlyListedCars = true;
        o.carListPath = t->program(QStringLiteral("missing.txt"));
        o.onlyListedParts = true;
        // 7 and 900 are the bounds of the article range, so both are accepted. 8 lies between them
        // unlisted and must be refused.
        o.partListPath = listFile(QStringLiteral("parts.txt"), "7\n900\n");
        runWith(o);
        QVERIFY(!o.onlyListedCars);
        QVERIFY(o.onlyListedParts);
        // One working list is enough to keep the filter item ticked.
        QVERIFY(o.isTicked(ItemOnlySpecified));
        QVERIFY(!t->ids.art.refuses(900));
        QVERIFY(t->ids.art.refuses(8));
        QVERIFY(!t->ids.typ.loaded());
    }

    void filterIsResetAtEachRun() {
        // Stands for a filter left over from an earlier run. If it survived, articles up to 50
        // other than 3 would be refused although no list was chosen.
        t->ids.art.prepare(50);
        t->ids.art.mark(3);
        ExportRunOptions o = ticked({ItemMainTableParts});
        runWith(o);
        // The empty state is a high mark of 0 with a size of 1, not a size of 0.
        QCOMPARE(t->ids.art.high(), 0);
        QCOMPARE(t->ids.art.size(), 1);
    }

    void stopSkipsLaterTables() {
        // Yes to the stop question inside the first table leaves the flag set.
        duringExporter = [](int item, ExportContext& ctx) {
            if (item == ItemTableBrands)
                ctx.run.setStopRequested(true);
        };
        ExportRunOptions o = ticked({ItemTableBrands, ItemMainTableParts, ItemExportAdditional});
        runWith(o);
        // The flag is looked at between tables: the one that set it finishes, and E2 and E11 are
        // never started.
        QCOMPARE(calls, QStringList{"E0"});
        verifyIdle();
        // The next run starts with the flag cleared.
        duringExporter = nullptr;
        calls.clear();
        runWith(o);
        QCOMPARE(calls, QStringList({"E0", "E2", "E11"}));
    }

    void escapedFailureEndsTheRunInOrder() {
        duringExporter = [](int item, ExportContext& ctx) {
            // Moves the display away from its idle state, so that verifyIdle() proves the run
            // resets it after an exception and doesn't merely find it untouched.
            ctx.progress.setText(Progress::Table, QStringLiteral("MainTableParts"));
            ctx.progress.setGaugePosition(17);
            if (item == ItemMainTableParts)
                throw DriverError("cannot open the connection");
        };
        ExportRunOptions o = ticked({ItemTableBrands, ItemMainTableParts, ItemTablePartsCrossReference});
        // A failure inside an exporter doesn't reach the caller and doesn't change the result. It
        // shows in the log, and the tables after it are skipped, so E10 is missing.
        QCOMPARE(runWith(o), ExportRun::Result::Done);
        QCOMPARE(calls, QStringList({"E0", "E2"}));
        // The class of the exception and its text come first, then the error line with the name of
        // the failed entry.
        QCOMPARE(t->log.lines.mid(t->log.lines.size() - 2),
                 QStringList({"DriverError : cannot open the connection",
                              "   [error:E2] Unknown error. The exit of the export process."}));
        verifyIdle();
    }

    void notConnected_data() {
        QTest::addColumn<WindowLanguage>("language");
        QTest::addColumn<QString>("message");
        QTest::addRow("english") << WindowLanguage::English << "No connection to the database of spare parts !";
        QTest::addRow("russian") << WindowLanguage::Russian << "Нет подключения к базе запчастей !";
    }
    void notConnected() {
        QFETCH(WindowLanguage, language);
        QFETCH(QString, message);
        t->language = language;
        t->prompter.expect(message);
        ExportRunOptions o = ticked({ItemTableBrands, ItemMainTableParts});
        o.connected = false;
        QCOMPARE(runWith(o), ExportRun::Result::NotConnected);
        QCOMPARE(t->prompter.asked(), QStringList{message});
        QVERIFY(calls.isEmpty());
        // The connection is checked before anything else happens: no query is sent, and the log of
        // the previous run stays as it was.
        QVERIFY(ranges.sent.isEmpty());
        QCOMPARE(t->log.clears, 0);
    }

    void oneRunAtATime() {
        ExportRunOptions o = ticked({ItemTableBrands});
        // A run already going in the same context is refused silently, so no message is expected
        // here, unlike the refusal by another kind of run below.
        t->run.isRunning = true;
        QCOMPARE(runWith(o), ExportRun::Result::Busy);
        QVERIFY(t->run.isRunning); // a second press changes nothing
        t->run.isRunning = false;
        // Another run of this program refuses the start with a word to the operator.
        QVERIFY(RunGuard::tryBegin(QStringLiteral("site")));
        t->language = WindowLanguage::Russian;
        t->prompter.expect(ExclusiveRun::refusedText(WindowLanguage::Russian));
        QCOMPARE(runWith(o), ExportRun::Result::Busy);
        // The guard is shared by the whole process. Left taken, it would refuse the runs that
        // follow, here and in later tests.
        RunGuard::end(QStringLiteral("site"));
        t->language = WindowLanguage::English;
        QVERIFY(calls.isEmpty());
        QCOMPARE(t->log.clears, 0);
        // While the run goes, other runs are refused.
        duringExporter = [](int, ExportContext&) { QVERIFY(!RunGuard::tryBegin(QStringLiteral("site"))); };
        QCOMPARE(runWith(o), ExportRun::Result::Done);
        QCOMPARE(calls, QStringList{"E0"});
        QVERIFY(!RunGuard::anyRunning());
    }

    // Driver texts may quote the connection string: the log masks its password like a message does.
    void driverTextsInTheLogAreMasked() {
        // A data set of the program was given the string.
        CatalogueCredentials::rememberPasswordsOf(QStringLiteral(
            "Provider=MSDASQL.1;Password=S3cr3t-Pw;Extended Properties=\"Driver={X};UID=u;PWD=S3cr3t-Pw\""));
        // The driver quotes only part of the remembered string, so masking has to find the
        // password itself and can't rely on the whole string matching.
        duringExporter = [](int, ExportContext&) { throw DriverError("login failed: Driver={X};UID=u;PWD=S3cr3t-Pw"); };
        ExportRunOptions o = ticked({ItemTableBrands});
        runWith(o);
        // Searches the whole log, while the next check makes sure that just the password is
        // replaced and the rest of the message stays readable.
        QVERIFY(!t->log.lines.join('\n').contains(QLatin1String("S3cr3t-Pw")));
        QVERIFY(t->log.lines.contains(QStringLiteral("DriverError : login failed: Driver={X};UID=u;PWD=***")));
    }

    void secondProgramOnTheFolderIsRefused() {
        // Another process of the program exports with the same program folder.
        LockHolder other;
        // The lock must be held by the other process before the run starts, otherwise the run
        // would simply go ahead.
        QVERIFY(other.start(t->program(QString::fromLatin1(ProgramFolderLock::FileName))));
        ExportRunOptions o = ticked({ItemTableBrands});
        t->prompter.expect(ExclusiveRun::refusedText(WindowLanguage::English));
        QCOMPARE(runWith(o), ExportRun::Result::Busy);
        QVERIFY(calls.isEmpty());
        QCOMPARE(t->log.clears, 0);
        QVERIFY(!t->run.isRunning);
        // A start refused because of the folder must also give up the process-wide guard, or the
        // second attempt below would be refused as well.
        QVERIFY(!RunGuard::anyRunning());
        // Once it has ended (killed, here) the next start goes.
        other.kill();
        // No new message is expected: the lock ends with the process that held it, so its file
        // needs no cleaning up by hand.
        QCOMPARE(runWith(o), ExportRun::Result::Done);
        QCOMPARE(calls, QStringList{"E0"});
    }

    // The half copy a killed export left goes, and the export log says so; files the operator
    // keeps beside the parts stay, however much their names look like a part's.
    void leftoversOfAKilledExportGoAtTheNextStart() {
        // The leading dot and the tarvelo suffix mark an unfinished write. The three files below
        // lack them, including prices_2.csv.x1y2z3, which has a random-looking ending of its own.
        writeBytes(t->out(QStringLiteral(".TableBrands_2.csv.tarvelo-Ab12Cd")), "half a part");
        writeBytes(t->out(QStringLiteral("TableBrands_1.csv")), "a part");
        writeBytes(t->out(QStringLiteral("MainTableParts_1.csv.backup")), "kept");
        writeBytes(t->out(QStringLiteral("prices_2.csv.x1y2z3")), "kept");
        ExportRunOptions o = ticked({ItemTableBrands});
        QCOMPARE(runWith(o), ExportRun::Result::Done);
        QCOMPARE(t->outputFiles(), (QStringList{"MainTableParts_1.csv.backup", "TableBrands_1.csv", "prices_2.csv.x1y2z3"}));
        QCOMPARE(readBytes(t->out(QStringLiteral("MainTableParts_1.csv.backup"))), QByteArray("kept"));
        // The removal is the first line, so it is written after the log has been cleared. Brands
        // need no range loader, so no other line comes before it.
        QCOMPARE(t->log.lines.value(0),
                 logDateTimeText(t->clock.when) +
                     QStringLiteral("   Removed the unfinished file of an interrupted write [") +
                     QDir::toNativeSeparators(t->out(QStringLiteral(".TableBrands_2.csv.tarvelo-Ab12Cd"))) + u']');
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, or its meta-object code would be missing at link time.
TARVELO_TEST_GUILESS_MAIN(TestExportRun)
} // namespace export_run
#include "TestExportRun.moc"
