/*
 * Runs the export driver over a made-up two-column table and compares the CSV parts, log lines,
 * progress texts and queries with exact expected values. miniTable builds the declaration: its
 * source supplies the SQL, the fake catalogue answers it with rows, and the row function turns
 * each row into a line or refuses it. Tests that need another walk, cut or filter change the
 * declaration before running it. Each run has its own context and fake catalogue, and the
 * catalogue must be installed in the context before the run starts. The last tests go through
 * ExportRun instead, where the options are found by the table's key.
 */
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "TestMain.h"

#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"
#include "run/ExportText.h"

#include <QtTest>

namespace table_export {

namespace {

// The smallest table there is, declared only here: its options, a row, its registry row.
struct MiniOptions {
    // Kept as text, so a test can also pass something that is no number, such as "abc". The
    // default makes row 301 the first row of part 2.
    QString rowsPerPart = QStringLiteral("300");
};

// NAME "bad" fails the row, "skip" writes nothing.
std::optional<QByteArray> miniRow(const MiniOptions&, const CatalogueRow& r, TableRow&) {
    const QByteArray name = r.utf8(r.column("NAME")).toByteArray();
    // The exception stands for a cell that cannot be converted: the driver is expected to log it,
    // go on with the next row and leave this one out of the file.
    if (name == "bad")
        throw ExportError(QStringLiteral("EConvertError"), QStringLiteral("'bad' is not a valid integer value"));
    if (name == "skip")
        return std::nullopt;
    // No line ending here: the driver adds the CR LF that miniLines expects. The ID is read by
    // position, so a query must select it first.
    return r.utf8(0).toByteArray() + ";\"" + name + '"';
}

// The source is the only part of the declaration a caller can pass in; the default asks one query
// for the whole table. Windows and series replace it while the header, key and row function stay
// the same.
TableExport<MiniOptions> miniTable(RowSource<MiniOptions> source = oneQuery<MiniOptions>([](const MiniOptions&) {
                                       return QStringLiteral("SELECT ID, NAME FROM MINI");
                                   })) {
    return {.table = {.stem = QStringLiteral("TableMini"),
                      .header = "ID;NAME",
                      .tag = QStringLiteral("ExportTableMini"),
                      .name = QStringLiteral("Mini"),
                      .startText = QStringLiteral(" START EXPORT TABLE DATA MINI ..."),
                      .endText = QStringLiteral(" END EXPORT TABLE DATA MINI ...")},
            .rowsPerPart = &MiniOptions::rowsPerPart,
            .key = {QStringLiteral("ID"), "ID"},
            .source = std::move(source),
            .row = miniRow};
}

// A null name, which is the default, becomes "n" plus the id: mini(7) holds ID 7 and NAME n7.
// Passing "bad" or "skip" picks the special paths of miniRow.
ValuesRow mini(int id, const QByteArray& name = {}) {
    return ValuesRow{{"ID", QByteArray::number(id)}, {"NAME", name.isNull() ? "n" + QByteArray::number(id) : name}};
}
// Both ends are included, so minis(1, 301) holds 301 rows; a first above last gives no rows.
FakeCatalogue::Rows minis(int first, int last) {
    FakeCatalogue::Rows rows;
    for (int i = first; i <= last; ++i)
        rows.push_back(mini(i));
    return rows;
}
// The bytes the driver should write for minis(first, last), both ends included: miniLines(301,
// 301) is 301;"n301" followed by CR LF. It repeats the format of miniRow, so a change to one needs
// the same change in the other.
QByteArray miniLines(int first, int last) {
    QByteArray b;
    for (int i = first; i <= last; ++i)
        b += QByteArray::number(i) + ";\"n" + QByteArray::number(i) + "\"\r\n";
    return b;
}
// The header as it stands in a file. The declaration gives it without CR LF, and each part is
// expected to start with it.
const QByteArray Header = "ID;NAME\r\n";

// Its options' key, as a table's header declares it.
constexpr TableKey<MiniOptions> MiniKey{"TableMini"};

// What a page may put into the run's options: only the key's own options type.
template <class K, class O>
concept Fills = requires(ExportRunOptions& run, const K& key, O o) {
    // A call that does not fit makes the concept false instead of stopping the build, but only if
    // the mismatch shows in the signature of setTable. An error inside its body would not be
    // caught here.
    run.setTable(key, std::move(o));
};
// A registry row joins a key and a declaration of one options type.
template <class K, class D>
concept Joins = requires(const K& key, D d) {
    // The expression is only checked, never run, so an empty item list is enough.
    tableExporter(std::vector<int>{}, key, std::move(d));
};

// An options type unrelated to MiniOptions, used for the mismatches that must not compile and for
// the one that only shows at run time.
struct OtherOptions {
    int country = 0;
};
// The positive checks give the negated ones their meaning: a concept that failed for some other
// reason, such as a renamed function, would satisfy each negated check on its own.
static_assert(Fills<TableKey<MiniOptions>, MiniOptions>);
static_assert(!Fills<TableKey<MiniOptions>, OtherOptions>);
static_assert(!Fills<TableKey<OtherOptions>, MiniOptions>);
static_assert(Joins<TableKey<MiniOptions>, TableExport<MiniOptions>>);
static_assert(!Joins<TableKey<OtherOptions>, TableExport<MiniOptions>>);

// The log is compared as whole lines, so the leading spaces and the blank before the final full
// stop belong to the expected text.
QString failedRowLine(int id) {
    return QStringLiteral(
               "   [error:ExportTableMini] ID:[%1] Error in the assignment of variable data for writing in a file .")
        .arg(id);
}

} // namespace

// The table driver's common steps, tested once for every exporter on a fake catalogue.
class TestTableExport : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test. Numbers and dates formatted with the default
    // locale would then come out in Russian style, so the expected texts have to hold under that
    // locale too.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void oneQueryPartsAndLines() {
        ExportTestContext t;
        FakeCatalogue c;
        // One row more than the default part size, the smallest count that opens a second part.
        c.serve(minis(1, 301));
        c.install(t.ctx);
        runTable(miniTable(), MiniOptions{}, t.ctx);
        QCOMPARE(c.queries, QStringList{QStringLiteral("SELECT ID, NAME FROM MINI")});
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 300));
        QCOMPARE(readBytes(t.out("TableMini_2.csv")), Header + miniLines(301, 301));
        // The start and end lines are both expected with this one time from the test's clock.
        const QString when = logDateTimeText(t.clock.when);
        const QString dashes(38, QLatin1Char('-'));
        QCOMPARE(t.log.lines, (QStringList{"   ", dashes, when + " START EXPORT TABLE DATA MINI ...", "   ",
                                           "[301]= amount of data to exported", "   ",
                                           when + " END EXPORT TABLE DATA MINI ...", dashes}));
        QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("TableMini"));
        QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("301"));
        QCOMPARE(t.progress.gauge, 301);
        // The driver must have released its query result by the time it returns; the count would
        // stay above zero otherwise.
        QCOMPARE(c.openResults, 0);
    }

    // A row whose cells fail is logged with its key and counted toward its part after the part
    // test, so the parts keep their boundaries and a last part of failed rows is still copied.
    void failedRowsCountTowardTheirPart_data() {
        QTest::addColumn<QList<int>>("bad");
        QTest::addColumn<QByteArray>("part1");
        QTest::addColumn<QByteArray>("part2");
        QTest::addColumn<QByteArray>("part3");
        // Row 2 fails but uses up a place in part 1, which therefore holds 299 lines and still
        // ends at row 300. Row 301 opens part 2 as if nothing had failed.
        QTest::addRow("row 2 fails") << QList<int>{2} << Header + miniLines(1, 1) + miniLines(3, 300)
                                     << Header + miniLines(301, 302) << QByteArray();
        QTest::addRow("the first row of part 2 fails")
            << QList<int>{301} << Header + miniLines(1, 300) << Header + miniLines(302, 302) << QByteArray();
        // Rows 601 and 602 both fail after part 3 has been opened, so that part consists of its
        // header alone and is expected in the output all the same.
        QTest::addRow("the last part only failed rows")
            << QList<int>{601, 602} << Header + miniLines(1, 300) << Header + miniLines(301, 600) << Header;
    }
    void failedRowsCountTowardTheirPart() {
        QFETCH(QList<int>, bad);
        QFETCH(QByteArray, part1);
        QFETCH(QByteArray, part2);
        QFETCH(QByteArray, part3);
        ExportTestContext t;
        FakeCatalogue c;
        FakeCatalogue::Rows rows;
        // 302 rows give two parts, and 602 give three. Only the case that lists 601 needs the
        // third.
        const int last = bad.contains(601) ? 602 : 302;
        for (int i = 1; i <= last; ++i)
            rows.push_back(bad.contains(i) ? mini(i, "bad") : mini(i));
        c.serve(rows);
        c.install(t.ctx);
        runTable(miniTable(), MiniOptions{}, t.ctx);
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), part1);
        QCOMPARE(readBytes(t.out("TableMini_2.csv")), part2);
        QCOMPARE(QFile::exists(t.out("TableMini_3.csv")), !part3.isEmpty());
        if (!part3.isEmpty())
            QCOMPARE(readBytes(t.out("TableMini_3.csv")), part3);
        for (int id : bad) {
            // The exception text goes directly before the line with the row's key. The test asks
            // for an index above 0, not merely a found one, because the line at index - 1 is read
            // next.
            const qsizetype at = t.log.lines.indexOf(failedRowLine(id));
            QVERIFY2(at > 0, qPrintable(t.log.lines.join('\n')));
            QCOMPARE(t.log.lines.at(at - 1), QStringLiteral("EConvertError : 'bad' is not a valid integer value"));
        }
        // Failed rows count as handled.
        QVERIFY(t.log.lines.contains(QStringLiteral("[%1]= amount of data to exported").arg(last)));
    }

    void skippedAndUncountedRows() {
        ExportTestContext t;
        FakeCatalogue c;
        c.serve({mini(1), mini(2, "skip"), mini(3, "bad"), mini(4)});
        c.install(t.ctx);
        TableExport<MiniOptions> d = miniTable();
        // With this setting the failed row is left out of the amount as well. Of the four rows one
        // is skipped and one fails, which leaves the 2 expected in the log.
        d.failedRows = FailedRows::NotCounted;
        t.run.onEvents = [](FakeRunControl& r) {
            if (r.events == 2) // pressed after the first row: asked after the skipped one
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::No);
        runTable(d, MiniOptions{}, t.ctx);
        QVERIFY(t.prompter.verify()); // the skipped row still meets the stop question
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 1) + miniLines(4, 4));
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
        QVERIFY(!t.run.stop); // No clears the flag
    }

    void stopQuestion_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<int>("amount");
        // The question comes after the third row has been written, so Yes keeps three lines, and
        // the part is still closed and copied with the amount 3.
        QTest::addRow("Yes keeps the rows so far") << Prompter::Answer::Yes << Header + miniLines(1, 3) << 3;
        QTest::addRow("No goes on") << Prompter::Answer::No << Header + miniLines(1, 5) << 5;
    }
    void stopQuestion() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(QByteArray, part);
        QFETCH(int, amount);
        ExportTestContext t;
        FakeCatalogue c;
        c.serve(minis(1, 5));
        c.install(t.ctx);
        t.run.onEvents = [](FakeRunControl& r) {
            if (r.events == 3) // pressed after the second row: asked after the third
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), answer);
        runTable(miniTable(), MiniOptions{}, t.ctx);
        QVERIFY(t.prompter.verify());
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), part);
        QVERIFY(t.log.lines.contains(QStringLiteral("[%1]= amount of data to exported").arg(amount)));
        // Yes leaves the stop flag set after the table has ended; No clears it, and the remaining
        // rows follow.
        QCOMPARE(t.run.stop, answer == Prompter::Answer::Yes);
    }

    void fullDisk_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addRow("No ends the table at once") << Prompter::Answer::No;
        QTest::addRow("Yes logs the row and goes on") << Prompter::Answer::Yes;
    }
    void fullDisk() {
        QFETCH(Prompter::Answer, answer);
        ExportTestContext t;
        FakeCatalogue c;
        c.serve(minis(1, 3));
        c.install(t.ctx);
        // The header does not use up a write of its own in this count: with Yes, row 1 reaches the
        // file and row 2 is the one lost.
        t.files.failWriteAt = 2; // the second row
        t.files.sysErrno = ENOSPC;
        t.prompter.expect(QStringLiteral("Error while exporting data ["), answer);
        runTable(miniTable(), MiniOptions{}, t.ctx);
        QVERIFY(t.prompter.verify());
        if (answer == Prompter::Answer::No) {
            QVERIFY(t.run.stop);
            // Unlike a Yes to the stop question, which keeps the rows so far, a No here gives up
            // the part. The three log lines are the spacer, the dashes and the start text.
            QVERIFY(t.outputFiles().isEmpty()); // the part under way is not copied
            QCOMPARE(t.log.lines.size(), 3);    // no closing lines
        } else {
            QVERIFY(!t.run.stop);
            // The row whose write failed is missing from the file but counts as handled, so the
            // amount is 3 for two data lines.
            QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 1) + miniLines(3, 3));
            QVERIFY(t.log.lines.contains(failedRowLine(2)));
            QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
        }
        QCOMPARE(c.openResults, 0);
    }

    void badOptionsAndQueryFailure() {
        ExportTestContext t;
        FakeCatalogue c;
        c.install(t.ctx);
        // Text that is no number is reported as 0, and the table ends before the catalogue is
        // asked anything.
        runTable(miniTable(), MiniOptions{QStringLiteral("abc")}, t.ctx);
        // The first three lines are the table's opening, so the error has index 3. value() gives
        // an empty string if the log is shorter, which fails the comparison instead of reading
        // past the end.
        QCOMPARE(t.log.lines.value(3), QStringLiteral("   [error:ExportTableMini] maxRowCountFileCsv=0, The maximum "
                                                      "number of lines in the file is zero or is not correct type of "
                                                      "value to be able to export the data, change the value"));
        QVERIFY(c.queries.isEmpty());

        // Without this the second run's lines would follow those of the first, and the indexes
        // below would point at the wrong ones.
        t.log.lines.clear();
        c.answer = [](const QString&) -> FakeCatalogue::Rows { throw CatalogueError(QStringLiteral("no such table")); };
        runTable(miniTable(), MiniOptions{}, t.ctx);
        // Three opening lines, the exception and the skip message; the closing lines are not
        // written. Checking the size first also keeps the two index accesses below in range.
        QCOMPARE(t.log.lines.size(), 5);
        QVERIFY2(t.log.lines[3].startsWith(QStringLiteral("CatalogueError : no such table")),
                 qPrintable(t.log.lines[3]));
        QCOMPARE(t.log.lines[4], QStringLiteral("   [error:ExportTableMini] Table Mini  not found or internal error "
                                                "driver . Skipping process of exporting tables Mini."));
        QVERIFY(t.outputFiles().isEmpty());
    }

    // Windows over the export country's range: W + 1 ids each, wider after an empty one, parts
    // cut only between windows, the id list filtering rows without a trace.
    void idWindows() {
        ExportTestContext t;
        t.ids.typ.min = 1;
        t.ids.typ.max = 250;
        t.ids.typ.prepare(250);
        // Of the ids up to 250 only 150 is on the list, so it is the only one of them the filter
        // lets through.
        t.ids.typ.mark(150);
        FakeCatalogue c;
        // Only the second window has rows: 102 to 401 and then 150 once more, 301 in all. The
        // repeated id shows that the filter does not remove duplicates.
        c.answer = [](const QString& sql) {
            if (sql != QLatin1String("102-1102"))
                return FakeCatalogue::Rows{};
            FakeCatalogue::Rows rows = minis(102, 401);
            rows.push_back(mini(150));
            return rows;
        };
        c.install(t.ctx);
        // The first window covers 1 to 101, as W is 100. The last argument is the W used after an
        // empty window, hence 102 to 1102. That window has rows, so W falls back to 100 and the
        // next one is 1103 to 1203.
        TableExport<MiniOptions> d = miniTable(typWindows<MiniOptions>(
            100,
            [](const MiniOptions&, const IdWindow& w) { return QStringLiteral("%1-%2").arg(w.lower).arg(w.upper); },
            1000));
        d.table.cut = ExportTableFile::Cut::BetweenWindows;
        d.filter = IdKind::Typ;
        runTable(d, MiniOptions{}, t.ctx);
        // After the empty first window the next spans 1001 ids; 1103 is above the range: the walk ends.
        QCOMPARE(c.queries, (QStringList{"1-101", "102-1102", "1103-1203"}));
        // Ids up to 250 but 150 are refused; above the list's high index they pass.
        QCOMPARE(readBytes(t.out("TableMini_1.csv")),
                 Header + miniLines(150, 150) + miniLines(251, 401) + "150;\"n150\"\r\n");
        QCOMPARE(t.outputFiles().size(), 1); // a part holds the rows of whole windows
        // With windows the total is not the number of rows: it is 3 here, while the log reports
        // 153 rows, made up of 150 twice and 251 to 401.
        QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("3"));
        QCOMPARE(t.progress.text(Progress::Step), QStringLiteral("2"));
        QVERIFY(t.log.lines.contains(QStringLiteral("[153]= amount of data to exported")));
    }

    // The row label moves within a window of a hundred or so rows: it used to show the window's
    // first row until the window ended.
    void rowLabelMovesWithinAWindow() {
        ExportTestContext t;
        t.ids.typ.min = 1;
        t.ids.typ.max = 150;
        FakeCatalogue c;
        // The answer is the same for each query, so a second window would write the 150 rows
        // again. The file comparison below therefore also shows that one window was enough.
        c.answer = [](const QString&) { return minis(1, 150); };
        c.install(t.ctx);
        QStringList seen;
        // The label is sampled whenever the driver lets events through. Empty texts and repeats
        // are dropped, which leaves only the changes.
        t.run.onEvents = [&](FakeRunControl&) {
            const QString row = t.progress.text(Progress::Row);
            if (!row.isEmpty() && (seen.isEmpty() || seen.last() != row))
                seen << row;
        };
        TableExport<MiniOptions> d = miniTable(typWindows<MiniOptions>(
            1000, [](const MiniOptions&, const IdWindow& w) { return QStringLiteral("%1-%2").arg(w.lower).arg(w.upper); },
            1000));
        runTable(d, MiniOptions{}, t.ctx);
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 150));
        // The label is a zero-based row index that moves every 64 rows and once more at the last
        // row, 149 of 150.
        QCOMPARE(seen.join(u','), QStringLiteral("0,64,128,149"));
    }

    void windowQueryFailureKeepsThePartUnderWay() {
        ExportTestContext t;
        // Ids up to 450 reach beyond the second window, which ends at 401. That the list of
        // queries stops at 201-401 shows the failure ended the walk, not the range.
        t.ids.art.max = 450;
        FakeCatalogue c;
        c.answer = [](const QString& sql) {
            if (sql.startsWith(QLatin1String("0-")))
                return minis(1, 5);
            throw CatalogueError(QStringLiteral("gone"));
        };
        c.install(t.ctx);
        TableExport<MiniOptions> d = miniTable(artWindows<MiniOptions>(200, [](const MiniOptions&, const IdWindow& w) {
            return QStringLiteral("%1-%2").arg(w.lower).arg(w.upper);
        }));
        d.table.cut = ExportTableFile::Cut::BetweenWindows;
        runTable(d, MiniOptions{}, t.ctx);
        QVERIFY(t.outputFiles().isEmpty());
        QCOMPARE(t.log.lines.last(), QStringLiteral("   [error:ExportTableMini] Table Mini  not found or internal "
                                                    "error driver . Skipping process of exporting tables Mini."));
        QCOMPARE(c.queries, (QStringList{"0-200", "201-401"}));
        // The five rows of the first window were already written, but only to the temporary file.
        // They stay there and are not copied to the output.
        QCOMPARE(readBytes(t.program("TempFile.txt")), Header + miniLines(1, 5));
    }

    // One query per ticked item, the item's id in it; the window hook loads once per step with rows.
    void seriesAndWindowHook() {
        ExportTestContext t;
        FakeCatalogue c;
        // Item 7 has two rows and item 9 has none; item 8 is not ticked, so its query must not
        // appear at all.
        c.answer = [](const QString& sql) { return sql == QLatin1String("7") ? minis(1, 2) : FakeCatalogue::Rows{}; };
        c.install(t.ctx);
        QStringList hooks;
        TableExport<MiniOptions> d = miniTable(series<MiniOptions>(
            [](const MiniOptions&) {
                return QList<SeriesItem>{{7, "A", true}, {8, "B", false}, {9, "C", true}};
            },
            [](const MiniOptions&, const IdWindow& w) { return QString::number(w.id); }));
        // Runs before the rows of a step are turned into lines, so what it stores is ready for all
        // of them. Item 9 is queried but has no rows, and the hook is not called for it.
        d.onWindow = [&](const MiniOptions&, TableRow& row) {
            hooks << row.window.text;
            row.lookups = QByteArray("looked up ") + row.window.text.toLatin1();
        };
        d.row = [](const MiniOptions&, const CatalogueRow& r, TableRow& row) -> std::optional<QByteArray> {
            // The stored lookup is read back as the same type the hook put in, QByteArray. Both
            // rows show "looked up A" from a single load.
            return r.utf8(0).toByteArray() + ";\"" + row.lookup<QByteArray>() + '"';
        };
        runTable(d, MiniOptions{}, t.ctx);
        QCOMPARE(c.queries, (QStringList{"7", "9"}));
        QCOMPARE(hooks, QStringList{"A"});
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + "1;\"looked up A\"\r\n2;\"looked up A\"\r\n");
        // The total counts the items of the series, including the one that is not ticked.
        QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("3"));
    }

    // Criteria lines beside the main rows: the main table's rows per part, each part closed right
    // after its N-th line, numbered on its own.
    void companionSeries() {
        ExportTestContext t;
        FakeCatalogue c;
        // 200 main rows fit into one part of 300, but at two companion lines each they make 400
        // lines, which need two.
        c.serve(minis(1, 200));
        c.install(t.ctx);
        TableExport<MiniOptions> d = miniTable();
        d.table.cut = ExportTableFile::Cut::AfterRow;
        // Both tables are being written at the same time, so the companion names a temporary file
        // of its own to keep the lines apart.
        d.companion = ExportTableFile::Table{.stem = QStringLiteral("TableMiniCRI"),
                                             .header = "ID;LINE",
                                             .tag = QStringLiteral("ExportTableMini"),
                                             .name = QStringLiteral("Mini"),
                                             .startText = {},
                                             .endText = {},
                                             .tempFileName = QStringLiteral("TempFile1.txt"),
                                             .cut = ExportTableFile::Cut::AfterRow};
        d.row = [](const MiniOptions&, const CatalogueRow& r, TableRow& row) -> std::optional<QByteArray> {
            // The companion lines go out before the main line is returned. If one is refused, the
            // row gives no main line either.
            for (int i = 1; i <= 2; ++i)
                if (!row.companion(r.utf8(0).toByteArray() + ";" + QByteArray::number(i), {"ID", r.text(0)}))
                    return std::nullopt;
            return r.utf8(0).toByteArray() + ";\"" + r.utf8(1).toByteArray() + '"';
        };
        runTable(d, MiniOptions{}, t.ctx);
        QStringList files = t.outputFiles();
        files.sort();
        QCOMPARE(files, (QStringList{"TableMiniCRI_1.csv", "TableMiniCRI_2.csv", "TableMini_1.csv"}));
        // Splitting at the line feed gives the header, 300 lines and an empty piece after the last
        // line end, 302 in all. Index 300 is thus the last data line, the second one of row 150,
        // with its CR still attached.
        const QList<QByteArray> first = readBytes(t.out("TableMiniCRI_1.csv")).split('\n');
        QCOMPARE(first.size(), 1 + 300 + 1);
        QCOMPARE(first.at(300), QByteArray("150;2\r"));
        QVERIFY(readBytes(t.out("TableMiniCRI_2.csv")).startsWith("ID;LINE\r\n151;1\r\n"));
        // The progress display names the main table, not the companion.
        QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("TableMini"));
    }

    // A table that no shared file knows: its registry row runs it with the options its page
    // filled under its key.
    void registryRow() {
        const ExportRunEntry entry = tableExporter({ItemTableBrands}, MiniKey, miniTable());
        QCOMPARE(entry.stem, QStringLiteral("TableMini"));
        QCOMPARE(entry.tag, QStringLiteral("ExportTableMini"));

        ExportTestContext t;
        FakeCatalogue c;
        // 302 rows tell the two part sizes apart: the default of 300 would leave two rows for part
        // 2, the 301 filled in below leaves one.
        c.serve(minis(1, 302));
        c.install(t.ctx);
        ExportRun run(t.ctx, [](const QString&) { return QVariant(); }, {entry});
        ExportRunOptions o;
        // Besides the options under its key, the table needs a connected run and a ticked item
        // that its registry row lists.
        o.connected = true;
        o.ticked[ItemTableBrands] = true;
        o.setTable(MiniKey, MiniOptions{QStringLiteral("301")});
        QCOMPARE(run.run(o), ExportRun::Result::Done);
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 301)); // 301 from the options
        QCOMPARE(readBytes(t.out("TableMini_2.csv")), Header + miniLines(302, 302));
    }

    // Options the page did not fill under the table's key are no reason to write the table on its
    // defaults (a misspelt stem did that once): the run says so in its log and ends.
    void optionsNotFilledUnderTheKey_data() {
        QTest::addColumn<std::function<void(ExportRunOptions&)>>("fill");
        QTest::addColumn<QString>("failure");
        const QString none = QStringLiteral("std::logic_error : no options were filled for the table TableMini");
        QTest::addRow("none filled") << std::function<void(ExportRunOptions&)>([](ExportRunOptions&) {}) << none;
        QTest::addRow("under a misspelt stem") << std::function<void(ExportRunOptions&)>([](ExportRunOptions& o) {
            // The stem lacks its last letter. Key and options agree in type, so this compiles, and
            // the lookup under the real stem finds nothing.
            o.setTable(TableKey<MiniOptions>{"TableMin"}, MiniOptions{QStringLiteral("301")});
        }) << none;
        QTest::addRow("another type under its stem") << std::function<void(ExportRunOptions&)>([](ExportRunOptions& o) {
            // The stem is right, and the key fits its own options type, so the compile-time checks
            // have nothing to refuse. Only the comparison of types during the run can tell, which
            // is why it has a message of its own.
            o.setTable(TableKey<OtherOptions>{"TableMini"}, OtherOptions{7});
        }) << QStringLiteral("std::logic_error : the options filled for the table TableMini are of another type");
    }
    void optionsNotFilledUnderTheKey() {
        QFETCH(std::function<void(ExportRunOptions&)>, fill);
        QFETCH(QString, failure);
        ExportTestContext t;
        FakeCatalogue c;
        c.serve(minis(1, 3));
        c.install(t.ctx);
        ExportRun run(t.ctx, [](const QString&) { return QVariant(); },
                      {tableExporter({ItemTableBrands}, MiniKey, miniTable())});
        ExportRunOptions o;
        o.connected = true;
        o.ticked[ItemTableBrands] = true;
        fill(o);
        // The run ends as Done although the table failed: the logic_error is caught and logged,
        // and does not reach the caller.
        QCOMPARE(run.run(o), ExportRun::Result::Done);
        QCOMPARE(t.outputFiles(), QStringList());
        // The whole log is compared. It has no start lines, so the options are looked up before
        // the table opens its log block or sends a query.
        QCOMPARE(t.log.lines,
                 (QStringList{failure, QStringLiteral("   [error:ExportTableMini] Unknown error. The exit of "
                                                      "the export process.")}));
        QVERIFY(c.queries.isEmpty());
    }

    // Applies the shared table checks to this declaration, with default options and one ordinary
    // row as the sample.
    void contractOnTheMiniTable() { checkTableContract(miniTable(), MiniOptions{}, mini(1)); }

    void streamingCursorsToo() {
        ExportTestContext t;
        FakeCatalogue c;
        // The result does not tell its number of rows in advance, so the driver has to read until
        // the rows run out. All three are written, while the total stays at 0.
        c.countsKnown = false;
        c.serve(minis(1, 3));
        c.install(t.ctx);
        runTable(miniTable(), MiniOptions{}, t.ctx);
        QCOMPARE(readBytes(t.out("TableMini_1.csv")), Header + miniLines(1, 3));
        QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("0"));
    }
};

// The macro names the class without its namespace, so it has to stand inside it. As the Q_OBJECT
// class is defined in a .cpp file, its moc output is included below, after the definition.
TARVELO_TEST_MAIN(TestTableExport)
} // namespace table_export
#include "TestTableExport.moc"
