/*
 * Runs whole tables through the part writer and checks what reaches the disk: numbered CSV parts,
 * the temporary file, the log lines, the operator's questions and the run's stop flag. The helpers
 * at the top build the expected bytes and lines, and the tests compare them with the result of
 * exportRows or runTable. Failures come from the context's file hooks or from a folder or link put
 * where a file should go. These, and the expected question, must be set before the export starts,
 * because the export asks and fails while it runs.
 */
#include "ExportTestContext.h"
#include "LineTable.h"
#include "TestMain.h"

#include "export/engine/ExportTableFile.h"
#include "run/ExportText.h"

#include <QFile>
#include <QLocale>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace export_table_file {

using Cut = ExportTableFile::Cut;

namespace {
// Kept without a line end, because the same constant goes into the table description; partBytes
// adds the CR LF.
const QByteArray Header = "ID;TEXT";
// Compared as a whole log line, so its exact length is part of the expectation.
const QString Dashes = QStringLiteral("--------------------------------------");

// The stem gives the part names (TableTest_1.csv and so on) and the tag is what the error lines
// show after "error:". The start and end texts begin with a blank because they follow the time
// directly in the log line. No temporary file name is set, and the tests then look for
// TempFile.txt.
ExportTableFile::Table testTable(Cut cut = Cut::BeforeRow) {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableTest");
    t.header = Header;
    t.tag = QStringLiteral("ExportTableTest");
    t.name = QStringLiteral("Test");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA TEST ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA TEST ...");
    t.cut = cut;
    return t;
}

// Row 7 gives 7;"row 7" with no line end. The number appears twice, so a lost, repeated or
// misplaced row shows in a byte comparison.
QByteArray rowText(int n) {
    return QByteArray::number(n) + ";\"row " + QByteArray::number(n) + '"';
}

// A part as it must be on disk: the header, then rows first..last, each line ending in CR LF.
QByteArray partBytes(int first, int last) {
    // A range whose last row is below its first gives the header alone: partBytes(1, 0) is how the
    // tests write an empty part.
    QByteArray b = Header + "\r\n";
    for (int i = first; i <= last; ++i)
        b += rowText(i) + "\r\n";
    return b;
}

// A plain table: rows 1..count through the driver; false when it was skipped or ended early.
bool exportRows(ExportTestContext& t, int count, const QString& edit = QStringLiteral("300"),
                Cut cut = Cut::BeforeRow) {
    // With the default edit a count of 301 makes two parts, rows 1 to 300 and row 301. The edit is
    // passed as text, as the operator would type it, so the rule for bad numbers is applied on the
    // way.
    return runLines(t.ctx, testTable(cut), count, rowText, edit);
}

// The time is fixed text here and in endLines, so a match needs a context clock that stands still
// for the whole export.
QStringList startLines() {
    return {QStringLiteral("   "), Dashes, QStringLiteral("14.12.2026 15:03:02 START EXPORT TABLE DATA TEST ...")};
}
// The amount counts rows handled, not rows that reached a part: rows with a failed write or in a
// lost part are still included. The number has plain digits without grouping.
QStringList endLines(int amount) {
    return {QStringLiteral("   "), QStringLiteral("[%1]= amount of data to exported").arg(amount),
            QStringLiteral("   "), QStringLiteral("14.12.2026 15:03:02 END EXPORT TABLE DATA TEST ..."), Dashes};
}
// The first line carries the system's error text, the second the table's tag and the ID of the row
// that failed. Both are logged for each failed row.
QStringList rowFailureLines(const QString& text, int row) {
    return {QStringLiteral("EInOutError : ") + text,
            QStringLiteral(
                "   [error:ExportTableTest] ID:[%1] Error in the assignment of variable data for writing in a file .")
                .arg(row)};
}

// The test table with a criteria series of two lines per row, cut after its N-th line.
TableExport<LineOptions> companionTable() {
    TableExport<LineOptions> d = lineTable(testTable(), rowText);
    // The companion starts as a copy of the test table and then gets its own stem and temporary
    // file; with the shared temporary name both series would write into one file.
    ExportTableFile::Table cri = testTable(Cut::AfterRow);
    cri.stem = QStringLiteral("TableTestCRI");
    cri.tempFileName = QStringLiteral("TempFile1.txt");
    d.companion = cri;
    d.row = [](const LineOptions&, const CatalogueRow& r, TableRow& row) -> std::optional<QByteArray> {
        const int i = int(r.integer(0));
        for (int k = 1; k <= 2; ++k)
            if (!row.companion(rowText(2 * (i - 1) + k), {QStringLiteral("ID"), QString::number(i)}))
                return std::nullopt;
        return rowText(i);
    };
    return d;
}

// The failure's two lines when a part that did not reach its name stopped the export.
QStringList moveFailureLines(const QString& target, int sysErrno) {
    // The system's message is taken through qt_error_string and not written out, since its wording
    // depends on the platform. The target is the full path of the part, not the temporary file.
    return {QStringLiteral("EInOutError : Cannot move file \"") + target + QStringLiteral("\". ") +
                qt_error_string(sysErrno),
            QStringLiteral("   [error:ExportTableTest] Error when moving file, maybe disk full or the disk is "
                           "write-protected. The export is stopped.")};
}

// The log's end lines after the failure's, whatever amount they give; -1 when they do not follow.
int amountInEndLines(const QStringList& lines, int from) {
    // The argument is the index of the first end line, so the amount stands one line further.
    // QStringList::value gives an empty string past the end, which makes a log that is too short
    // return -1 instead of failing on the index.
    static const QRegularExpression amount(QStringLiteral("^\\[(\\d+)\\]= amount of data to exported$"));
    const QRegularExpressionMatch m = amount.match(lines.value(from + 1));
    // The end lines are rebuilt with the amount just read and compared with everything left in the
    // log, so a line missing, changed or added after them also gives -1.
    if (!m.hasMatch() || lines.mid(from) != endLines(m.captured(1).toInt()))
        return -1;
    return m.captured(1).toInt();
}

// Equal inode numbers on one file system mean two names for the same file, which equal bytes could
// not prove. The structure is zeroed first, so a failed stat gives 0 and not a random number.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

using Part = QPair<int, int>; // first and last row of a part
using Parts = QList<Part>;    // by part number from 1; {0, 0} marks a missing part
} // namespace

// Each test that exports makes its own context, so only the default locale set in initTestCase
// carries over from one test to the next. A slot ending in _data fills the table from which QFETCH
// reads in the slot of the same name.
class TestExportTableFile : public QObject {
    Q_OBJECT

    // The part files present are exactly the given ones (by number; {0,0} marks a missing part),
    // each with the header and its rows.
    void verifyParts(ExportTestContext& t, const Parts& parts) {
        // The contents are compared part by part first, then the list of names, which catches
        // files that should not exist. A failing QCOMPARE returns from this helper only: the test
        // is marked as failed, but the calling slot goes on.
        QStringList expectedNames;
        for (int i = 0; i < parts.size(); ++i) {
            const QString name = QStringLiteral("TableTest_%1.csv").arg(i + 1);
            if (parts[i].first == 0)
                continue;
            expectedNames << name;
            QCOMPARE(readBytes(t.out(name)), partBytes(parts[i].first, parts[i].second));
        }
        QStringList actual = t.outputFiles();
        // Text order differs from part order (TableTest_10.csv comes before TableTest_2.csv), so
        // the expected names are sorted. The actual list is compared as it comes and must already
        // be in that order.
        std::sort(expectedNames.begin(), expectedNames.end());
        QCOMPARE(actual, expectedNames);
    }

private slots:
    // The expected files and log use plain digits. With a Russian default locale, any number
    // formatted by locale, such as 1000 with a group separator, would no longer match.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Numbers under 300 are raised to 300, so 301 is the first value that changes the part size.
    // Leading blanks and a sign are accepted, while a trailing blank or letter spoils the whole
    // number.
    void rowsPerPartRule_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("n"); // 0: skipped
        QTest::addRow("10 gives 300") << "10" << 300;
        QTest::addRow("0 gives 300") << "0" << 300;
        QTest::addRow("-5 gives 300") << "-5" << 300;
        QTest::addRow("300") << "300" << 300;
        QTest::addRow("301 stays") << "301" << 301;
        QTest::addRow("leading blanks and sign") << "  +1000" << 1000;
        QTest::addRow("abc") << "abc" << 0;
        QTest::addRow("empty") << "" << 0;
        QTest::addRow("trailing blank") << "1000 " << 0;
        QTest::addRow("digits then letters") << "12abc" << 0;
        // One more than the 32-bit maximum must be refused. If it wrapped to a negative number,
        // the lower limit would turn it into 300 and the mistake would go unnoticed.
        QTest::addRow("beyond 32 bits") << "2147483648" << 0;
        QTest::addRow("32-bit maximum") << "2147483647" << 2147483647;
    }
    void rowsPerPartRule() {
        QFETCH(QString, edit);
        QFETCH(int, n);
        // A refused edit gives no value, shown here as 0. That cannot be mistaken for a result,
        // because accepted numbers come out as 300 or more.
        QCOMPARE(rowsPerPartFrom(edit).value_or(0), n);
    }

    // Whole tables through the writer: which parts appear and what each holds.
    void partsOfATable_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<Part>("temp"); // what the temporary file keeps: the last part, or the header ({1, 0})
        // clang-format off
        QTest::addRow("300 rows, one part")          << 300 << "300" << Cut::BeforeRow << Parts{{1, 300}} << Part{1, 300};
        // With BeforeRow the cut waits for the next row: row 300 fills the part, and only the
        // arrival of row 301 closes it and starts part 2. This is why exactly 300 rows leave one
        // part.
        QTest::addRow("301 rows, a part of one row") << 301 << "300" << Cut::BeforeRow << Parts{{1, 300}, {301, 301}} << Part{301, 301};
        QTest::addRow("edit 10 cuts at 300")         << 301 << "10"  << Cut::BeforeRow << Parts{{1, 300}, {301, 301}} << Part{301, 301};
        QTest::addRow("edit -5 cuts at 300")         << 301 << "-5"  << Cut::BeforeRow << Parts{{1, 300}, {301, 301}} << Part{301, 301};
        // 603 is two full parts of 301 and one row more, which shows that the edit's own number is
        // used once it is above 300.
        QTest::addRow("edit 301 keeps 301")          << 603 << "301" << Cut::BeforeRow << Parts{{1, 301}, {302, 602}, {603, 603}} << Part{603, 603};
        // The temporary file is made with its header even for an empty table, but a header alone
        // is not placed as a part.
        QTest::addRow("no rows, no file")            << 0   << "300" << Cut::BeforeRow << Parts{} << Part{1, 0};
        // With AfterRow the cut comes as soon as row 600 is written, so the temporary file has
        // already been started again and holds only the header. That header must not become a
        // third part.
        QTest::addRow("cut after the row, exact")    << 600 << "300" << Cut::AfterRow  << Parts{{1, 300}, {301, 600}} << Part{1, 0};
        QTest::addRow("cut after the row, one more") << 601 << "300" << Cut::AfterRow  << Parts{{1, 300}, {301, 600}, {601, 601}} << Part{601, 601};
        // clang-format on
    }
    void partsOfATable() {
        QFETCH(int, rows);
        QFETCH(QString, edit);
        QFETCH(Cut, cut);
        QFETCH(Parts, parts);
        QFETCH(Part, temp);
        ExportTestContext t;
        QVERIFY(exportRows(t, rows, edit, cut));
        verifyParts(t, parts);
        QCOMPARE(t.log.lines, startLines() + endLines(rows));
        // The temporary file stays in the program folder after the export, so its contents show
        // when the last cut was made.
        QCOMPARE(readBytes(t.program(QStringLiteral("TempFile.txt"))), partBytes(temp.first, temp.second));
        QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("TableTest"));
        QCOMPARE(t.progress.gauge, rows);
        QVERIFY2(t.prompter.verify(), "no prompt expected");
    }

    // In each case the table logs its start lines and one reason, without end lines. A bad edit
    // and an unusable folder have different reasons.
    void tableSkippedBeforeAnyFile_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("line");
        const QString rowsLine = QStringLiteral(
            "   [error:ExportTableTest] maxRowCountFileCsv=0, The maximum number of lines in the file is zero or is "
            "not correct type of value to be able to export the data, change the value");
        const QString folderLine = QStringLiteral("   [error:ExportTableTest] Unknown path to export data !");
        QTest::addRow("letters") << "abc"
                                 << "out" << rowsLine;
        QTest::addRow("empty edit") << ""
                                    << "out" << rowsLine;
        QTest::addRow("no folder") << "300"
                                   << "" << folderLine;
        // Blanks and control characters alone count as no folder at all, so the message is the one
        // for an empty path and not the one for a folder that was not found.
        QTest::addRow("blanks and control characters") << "300"
                                                       << " \t\x01 " << folderLine;
    }
    void tableSkippedBeforeAnyFile() {
        QFETCH(QString, edit);
        QFETCH(QString, folder);
        QFETCH(QString, line);
        ExportTestContext t;
        // "out" is only a marker for leaving the context's own folder in place; the other values,
        // the empty one included, replace it.
        if (folder.isEmpty() || folder != QLatin1String("out"))
            t.ctx.exportFolder = folder;
        QVERIFY(!exportRows(t, 5, edit));
        QCOMPARE(t.log.lines, startLines() << line);
        QVERIFY(!QFile::exists(t.program(QStringLiteral("TempFile.txt"))));
        QVERIFY(t.outputFiles().isEmpty());
        // A bad setting skips this table only. Compare missingFolderBeforeAnyQuery, where the run
        // is stopped.
        QVERIFY(!t.run.stop);
    }

    // A folder that does not exist is found before the table reads anything: the log line and the
    // message name it, nothing is queried or written, and the run stops (every table would fail).
    void missingFolderBeforeAnyQuery_data() {
        QTest::addColumn<WindowLanguage>("language");
        QTest::addColumn<QString>("message");
        QTest::addRow("english") << WindowLanguage::English
                                 << QStringLiteral("The folder to export data was not found [%1]. The export is stopped.");
        QTest::addRow("russian") << WindowLanguage::Russian
                                 << QStringLiteral("Папка для экспорта данных не найдена [%1]. Экспорт остановлен.");
    }
    void missingFolderBeforeAnyQuery() {
        QFETCH(WindowLanguage, language);
        QFETCH(QString, message);
        ExportTestContext t;
        t.language = language;
        // The message and the log show the folder with its closing slash, though the setting below
        // is given without one.
        const QString folder = t.out(QStringLiteral("gone/"));
        t.ctx.exportFolder = t.out(QStringLiteral("gone"));
        FakeCatalogue c;
        // Three rows are ready to be served, so an empty query list proves that the table never
        // asked and not that there was nothing to get.
        c.serve(numberedRows(1, 3));
        c.install(t.ctx);
        t.prompter.expect(message.arg(folder), Prompter::Answer::Ok);
        QVERIFY(!runTable(lineTable(testTable(), rowText), LineOptions{}, t.ctx));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        QVERIFY(c.queries.isEmpty());
        QCOMPARE(t.log.lines, startLines() << QStringLiteral("   [error:ExportTableTest] The folder to export data was "
                                                              "not found [") +
                                                   folder + QStringLiteral("] !"));
        QVERIFY(t.run.stop);
        QVERIFY(!QFile::exists(t.program(QStringLiteral("TempFile.txt"))));
        // The missing folder must not be created as a side effect of the check.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The context's folder has no closing slash. Without one added, the part's name would be
    // joined to the folder's name and the file would land beside the folder.
    void folderGetsItsSeparator() {
        ExportTestContext t;
        QVERIFY(!t.ctx.exportFolder.endsWith(QLatin1Char('/')));
        QVERIFY(exportRows(t, 1));
        verifyParts(t, {{1, 1}});
        QCOMPARE(exportFolderFrom(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
        // Only the end of the path is completed. The leading blank is kept, as it may belong to
        // the folder's name.
        QCOMPARE(exportFolderFrom(QStringLiteral(" /a/b")), QStringLiteral(" /a/b/"));
    }

    void existingPartsAreOverwrittenLaterOnesStay() {
        ExportTestContext t;
        // The old file is far longer than the new part, so writing over it without cutting it
        // short would leave a tail of x bytes in the comparison.
        writeBytes(t.out(QStringLiteral("TableTest_1.csv")), QByteArray(5000, 'x'));
        // A part numbered beyond the new export's last one is left from an earlier run and must
        // stay, as the export touches only the numbers it writes itself.
        writeBytes(t.out(QStringLiteral("TableTest_5.csv")), "old");
        QVERIFY(exportRows(t, 2));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), partBytes(1, 2));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_5.csv"))), QByteArray("old"));
    }

    // Parts are placed without a copy where the folders allow it; the temporary file written
    // again afterwards (the next part, the next table into another folder) leaves them as they were.
    void placedPartsKeepTheirBytes() {
        // The last part and the temporary file are two names for one file after the first export.
        // The next export must therefore start a new file under the temporary name; writing into
        // the old one would change a part already delivered.
        ExportTestContext t;
        QVERIFY(exportRows(t, 301));
        verifyParts(t, {{1, 300}, {301, 301}});
        const QString last = t.out(QStringLiteral("TableTest_2.csv"));
        QCOMPARE(inodeOf(last), inodeOf(t.program(QStringLiteral("TempFile.txt")))); // not copied
        const QString first = t.ctx.exportFolder;
        QTemporaryDir other;
        t.ctx.exportFolder = other.path();
        // The second table goes to another folder but uses the same temporary file, which is the
        // case that would damage TableTest_2.csv in the first folder.
        QVERIFY(exportRows(t, 2));
        QCOMPARE(readBytes(last), partBytes(301, 301));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), partBytes(1, 300));
        QCOMPARE(readBytes(other.filePath(QStringLiteral("TableTest_1.csv"))), partBytes(1, 2));
        QCOMPARE(readBytes(t.program(QStringLiteral("TempFile.txt"))), partBytes(1, 2));
        // The other folder is destroyed before the context, since it was declared later, so the
        // context is pointed back to its own folder first.
        t.ctx.exportFolder = first;
    }

    void partsOnlyBetweenWindows() {
        ExportTestContext t;
        t.ids.art.max = 450; // windows 0-200, 201-401, 402-602
        FakeCatalogue c;
        // The query text is just the window's limits, so the fake can choose its rows by comparing
        // strings. Any text other than the first two windows gets rows 401 to 450.
        c.answer = [](const QString& sql) {
            if (sql == QLatin1String("0-200"))
                return numberedRows(1, 200);
            return sql == QLatin1String("201-401") ? numberedRows(201, 400) : numberedRows(401, 450);
        };
        c.install(t.ctx);
        // After the first window the part has 200 rows, under the limit of 300, so the second
        // window goes on in it and passes row 300 without a cut.
        QVERIFY(runTable(lineTable(testTable(Cut::BetweenWindows), rowText,
                                   artWindows<LineOptions>(200,
                                                           [](const LineOptions&, const IdWindow& w) {
                                                               return QStringLiteral("%1-%2").arg(w.lower).arg(w.upper);
                                                           })),
                         LineOptions{}, t.ctx));
        // The part holds two windows (400 rows > N): it is cut only when the third begins.
        verifyParts(t, {{1, 400}, {401, 450}});
    }

    // A criteria series beside the main one: its own temporary file and parts, the main stem
    // stays the table shown in the progress, and each series cuts by its own count.
    void companionSeries() {
        ExportTestContext t;
        FakeCatalogue c;
        c.serve(numberedRows(1, 200));
        c.install(t.ctx);
        const TableExport<LineOptions> d = companionTable();
        QVERIFY(runTable(d, LineOptions{}, t.ctx));
        QCOMPARE(t.outputFiles(), QStringList({"TableTestCRI_1.csv", "TableTestCRI_2.csv", "TableTest_1.csv"}));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), partBytes(1, 200));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTestCRI_1.csv"))), partBytes(1, 300));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTestCRI_2.csv"))), partBytes(301, 400));
        QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("TableTest"));
        // The amount is 200, so companion lines are not counted in the table's total.
        QCOMPARE(t.log.lines, startLines() + endLines(200));
    }

    void failedCopyAnsweredYesLeavesAGap_data() {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<WindowLanguage>("language");
        QTest::addColumn<QString>("question");
        const QString en = QStringLiteral(
            "Error when moving file, maybe disk full or the disk is write-protected. Continue to export ?");
        const QString ru = QStringLiteral("Ошибка во время перемещения файла, возможно нет места на диске или диск "
                                          "защищен от записи. Продолжить экспорт ?");
        QTest::addRow("copy fails") << false << WindowLanguage::English << en;
        QTest::addRow("folder in the way") << true << WindowLanguage::English << en;
        QTest::addRow("folder in the way, russian") << true << WindowLanguage::Russian << ru;
    }
    void failedCopyAnsweredYesLeavesAGap() {
        QFETCH(bool, folderInTheWay);
        QFETCH(WindowLanguage, language);
        QFETCH(QString, question);
        ExportTestContext t;
        t.language = language;
        // The two ways to fail part 2 differ in what remains: a folder already bearing the part's
        // name stays there, while a failed copy leaves nothing under that name.
        if (folderInTheWay)
            QVERIFY(QDir().mkpath(t.out(QStringLiteral("TableTest_2.csv"))));
        else
            t.files.failCopyAt = 2;
        t.prompter.expect(question, Prompter::Answer::Yes);
        QVERIFY(exportRows(t, 1000));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        // The expected question may be given by its beginning alone, as other tests do, so the
        // full text is compared here, and also that it was asked once.
        QCOMPARE(t.prompter.asked(), QStringList{question});
        // 1000 rows make parts of 300, 300, 300 and 100. Part 2 is lost, but parts 3 and 4 keep
        // their numbers and rows, so the gap stays visible in the file names.
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), partBytes(1, 300));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_3.csv"))), partBytes(601, 900));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_4.csv"))), partBytes(901, 1000));
        QCOMPARE(QFileInfo(t.out(QStringLiteral("TableTest_2.csv"))).isDir(), folderInTheWay);
        // The total is still 1000 although rows 301 to 600 are in no part.
        QCOMPARE(t.log.lines, startLines() + endLines(1000));
        QVERIFY(!t.run.stop);
    }

    void failedCopyAnsweredNoStopsAtOnce_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("failingCopy");
        // With 1000 rows part 2 fails in the middle of the table; with 450 it holds rows 301 to
        // 450 and fails only when the table is closed.
        QTest::addRow("while cutting a part") << 1000 << 2;
        QTest::addRow("the last part") << 450 << 2;
    }
    void failedCopyAnsweredNoStopsAtOnce() {
        QFETCH(int, rows);
        QFETCH(int, failingCopy);
        ExportTestContext t;
        t.files.failCopyAt = failingCopy;
        t.files.placeAtOnce = true; // the failure is found at the part that failed
        t.prompter.expect(QStringLiteral("Error when moving file"), Prompter::Answer::No);
        QVERIFY(!exportRows(t, rows));
        QVERIFY(t.prompter.verify());
        QVERIFY(t.run.stop);
        verifyParts(t, {{1, 300}});
        // The amount is what was handled when the failure was found: 600 for the table of 1000
        // rows, since part 2 is cut before row 601, and 450 for the shorter one. The end lines are
        // written even though the export was stopped.
        QCOMPARE(t.log.lines, startLines() + moveFailureLines(t.out(QStringLiteral("TableTest_2.csv")), EIO) +
                                  endLines(qMin(rows, 600)));
    }

    // A part that fails to reach its name (a folder in its way, a sync that fails) holds back every
    // part after it until the operator answers: none of them is in place when the question comes,
    // even those handed over before the failure was found. No drops them (their earlier files
    // stay) and the log ends with the failure and the table's end; Yes puts them in place in order.
    void failedPartHoldsBackTheLaterOnes_data() {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addRow("folder in the way, no") << true << Prompter::Answer::No;
        QTest::addRow("folder in the way, yes") << true << Prompter::Answer::Yes;
        QTest::addRow("sync fails, no") << false << Prompter::Answer::No;
        QTest::addRow("sync fails, yes") << false << Prompter::Answer::Yes;
    }
    void failedPartHoldsBackTheLaterOnes() {
        QFETCH(bool, folderInTheWay);
        QFETCH(Prompter::Answer, answer);
        ExportTestContext t;
        const int parts = 10;
        const auto name = [](int n) { return QStringLiteral("TableTest_%1.csv").arg(n); };
        const auto earlier = [](int n) { return "earlier " + QByteArray::number(n); };
        // Every target gets known contents first, so a part that was held back can be told from
        // one that was placed: its file still says "earlier" and its number.
        for (int n = 1; n <= parts; ++n)
            QVERIFY(writeBytes(t.out(name(n)), earlier(n)));
        const QString second = t.out(name(2));
        if (folderInTheWay) {
            QVERIFY(QFile::remove(second));
            QVERIFY(QDir().mkpath(second));
        }
        // Moving a file onto a folder gives EISDIR from the system itself; the failed sync gives
        // the EIO returned by the hook below.
        const int sysErrno = folderInTheWay ? EISDIR : EIO;
        // Part 2 reaches the disk once part 3 is on its way: its failure is found at a later part.
        t.files.onPlace = [&](const QString& target) {
            if (target != second)
                return 0;
            const QDir out(t.outputDir());
            // A part waits beside its target under a hidden name before it gets its own, so this
            // pattern shows that part 3 has been handed over.
            const QStringList third{QLatin1Char('.') + name(3) + QStringLiteral(".tarvelo-*")};
            // The wait ends after 10000 sleeps of a millisecond, so a part 3 that never appears
            // makes the test fail instead of hang.
            for (int ms = 0; out.entryList(third, QDir::Files | QDir::Hidden).isEmpty() && ms < 10000; ++ms)
                QThread::msleep(1);
            // With a folder in the way the hook reports no error, because the real move then fails
            // by itself.
            return folderInTheWay ? 0 : EIO;
        };
        QMap<QString, QByteArray> atQuestion;
        // The folder is recorded at the moment of the question, after pending work has settled.
        // Looking only after the export could not show that parts 3 to 10 were held back until the
        // answer.
        t.prompter.onAsk = [&](const QString&, QObject*) {
            t.files.settle({}); // what the disk does unasked
            atQuestion = t.outputBytes();
        };
        t.prompter.expect(QStringLiteral("Error when moving file"), answer);
        const bool ran = exportRows(t, parts * 300);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        QCOMPARE(atQuestion.value(name(1)), partBytes(1, 300));
        for (int n = 3; n <= parts; ++n)
            QCOMPARE(atQuestion.value(name(n)), earlier(n));
        // Part 2 itself is not tried again after either answer: the folder, or the earlier file,
        // is still in its place.
        QCOMPARE(QFileInfo(second).isDir(), folderInTheWay);
        if (!folderInTheWay)
            QCOMPARE(readBytes(second), earlier(2));
        QStringList names;
        for (int n = 1; n <= parts; ++n)
            names << name(n);
        names.sort();
        QCOMPARE(t.outputFiles(), names); // nothing hidden left
        QCOMPARE(readBytes(t.out(name(1))), partBytes(1, 300));
        if (answer == Prompter::Answer::No) {
            QVERIFY(!ran);
            QVERIFY(t.run.stop);
            for (int n = 3; n <= parts; ++n)
                QCOMPARE(readBytes(t.out(name(n))), earlier(n));
            QCOMPARE(t.log.lines.mid(0, 5), startLines() + moveFailureLines(second, sysErrno));
            // Part 3 was on its way when part 2 failed, so at least 900 rows had been handled. How
            // many more depends on timing, so only the lower limit is checked.
            QVERIFY2(amountInEndLines(t.log.lines, 5) >= 900, qPrintable(t.log.lines.join('\n')));
        } else {
            QVERIFY(ran);
            QVERIFY(!t.run.stop);
            // Part n holds rows 300(n-1)+1 to 300n, for example 601 to 900 for part 3.
            for (int n = 3; n <= parts; ++n)
                QCOMPARE(readBytes(t.out(name(n))), partBytes(300 * (n - 1) + 1, 300 * n));
            QCOMPARE(t.log.lines, startLines() + endLines(parts * 300));
        }
    }

    // A failure in one series holds back the parts of the others too: the criteria's second part
    // fails its sync, and No leaves every part handed over after it as it was, the main series'
    // first part too; the table's end line follows the failure.
    void companionFailureHoldsBackTheMainParts() {
        ExportTestContext t;
        QStringList names;
        for (int n = 1; n <= 3; ++n)
            names << QStringLiteral("TableTest_%1.csv").arg(n);
        for (int n = 1; n <= 6; ++n)
            names << QStringLiteral("TableTestCRI_%1.csv").arg(n);
        for (const QString& n : names)
            QVERIFY(writeBytes(t.out(n), "earlier " + n.toLatin1()));
        const QString failing = t.out(QStringLiteral("TableTestCRI_2.csv"));
        t.files.onPlace = [&](const QString& target) { return target == failing ? EIO : 0; };
        t.prompter.onAsk = [&](const QString&, QObject*) { t.files.settle({}); };
        t.prompter.expect(QStringLiteral("Error when moving file"), Prompter::Answer::No);
        FakeCatalogue c;
        c.serve(numberedRows(1, 900));
        c.install(t.ctx);
        const TableExport<LineOptions> d = companionTable();
        QVERIFY(!runTable(d, LineOptions{}, t.ctx));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        QVERIFY(t.run.stop);
        for (const QString& n : names)
            QCOMPARE(readBytes(t.out(n)),
                     n == QLatin1String("TableTestCRI_1.csv") ? partBytes(1, 300) : "earlier " + n.toLatin1());
        names.sort();
        QCOMPARE(t.outputFiles(), names); // nothing hidden left
        QCOMPARE(t.log.lines.mid(0, 5), startLines() + moveFailureLines(failing, EIO));
        // The amount depends on when the failure was noticed, so the check asks only that the end
        // lines follow it in the right form.
        QVERIFY2(amountInEndLines(t.log.lines, 5) >= 0, qPrintable(t.log.lines.join('\n')));
    }

    void stopQuestion_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<WindowLanguage>("language");
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<int>("amount");
        // The button is pressed when the gauge shows 5, yet 6 rows are expected: the row after the
        // press is still written before the question takes effect.
        QTest::addRow("yes keeps what was written")
            << 10 << 5 << Prompter::Answer::Yes << WindowLanguage::English << Parts{{1, 6}} << 6;
        // The stop comes after row 299, so row 300 fills the part exactly. Closing the table must
        // not add a second part with only a header.
        QTest::addRow("yes on a full part adds no empty part")
            << 400 << 299 << Prompter::Answer::Yes << WindowLanguage::English << Parts{{1, 300}} << 300;
        QTest::addRow("no goes on") << 10 << 5 << Prompter::Answer::No << WindowLanguage::English << Parts{{1, 10}}
                                    << 10;
        QTest::addRow("russian") << 10 << 5 << Prompter::Answer::Yes << WindowLanguage::Russian << Parts{{1, 6}} << 6;
    }
    void stopQuestion() {
        QFETCH(int, rows);
        QFETCH(int, stopAfter);
        QFETCH(Prompter::Answer, answer);
        QFETCH(WindowLanguage, language);
        QFETCH(Parts, parts);
        QFETCH(int, amount);
        ExportTestContext t;
        t.language = language;
        // The stop button is pressed while the window handles messages after row stopAfter.
        t.run.onEvents = [&](FakeRunControl& run) {
            // The test is for equality, so after the answer No the later rows do not raise the
            // flag again and the question comes once.
            if (t.progress.gauge == stopAfter)
                run.stop = true;
        };
        t.prompter.expect(language == WindowLanguage::English
                              ? QStringLiteral("Stop the import of data (all first imported data will be saved) ?")
                              : QStringLiteral("Остановить процесс импорта данных (все прежде импортированные данные "
                                               "будут сохранены)  ?"),
                          answer);
        // A table stopped by the operator still counts as exported: its part is placed and its end
        // lines are written, unlike a table stopped by a failure.
        QVERIFY(exportRows(t, rows));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        QCOMPARE(t.prompter.asked().size(), 1);
        QCOMPARE(t.run.stop, answer == Prompter::Answer::Yes); // Yes leaves the flag for the run
        verifyParts(t, parts);
        QCOMPARE(t.log.lines, startLines() + endLines(amount));
    }

    // A temporary file that is a link to /dev/full: every write meets a full disk.
    void fullDiskOnARow_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<WindowLanguage>("language");
        QTest::addRow("no") << Prompter::Answer::No << WindowLanguage::English;
        QTest::addRow("yes") << Prompter::Answer::Yes << WindowLanguage::English;
        QTest::addRow("no, russian") << Prompter::Answer::No << WindowLanguage::Russian;
    }
    void fullDiskOnARow() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(WindowLanguage, language);
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        ExportTestContext t;
        t.language = language;
        // The link must be there before the export opens its temporary file. Writes through it
        // meet ENOSPC, the error whose text the question quotes.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), t.program(QStringLiteral("TempFile.txt"))));
        const QString text = qt_error_string(ENOSPC);
        const QString question =
            language == WindowLanguage::English
                ? QStringLiteral("Error while exporting data [") + text + QStringLiteral("]. Continue to export ?")
                : QStringLiteral("Ошибка во время экспорта данных [") + text +
                      QStringLiteral("]. Продолжить экспорт ?");
        const int rows = 3;
        // Yes brings the question back for each of the 3 rows, as every write fails; No ends the
        // export at the first one.
        for (int i = 0; i < (answer == Prompter::Answer::Yes ? rows : 1); ++i)
            t.prompter.expect(question, answer);
        const bool ran = exportRows(t, rows);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        for (const QString& asked : t.prompter.asked())
            QCOMPARE(asked, question);
        if (answer == Prompter::Answer::No) {
            QVERIFY(!ran);
            QVERIFY(t.run.stop);
            QCOMPARE(t.log.lines, startLines()); // the part is not copied, no closing lines
            QVERIFY(t.outputFiles().isEmpty());
        } else {
            QVERIFY(ran);
            QVERIFY(!t.run.stop);
            QStringList expected = startLines();
            for (int i = 1; i <= rows; ++i)
                expected += rowFailureLines(text, i);
            QCOMPARE(t.log.lines, expected + endLines(rows)); // failed rows count as handled
        }
    }

    // Errors that /dev/full cannot show: the failing row is the reported one, and the part keeps
    // its header and every other row.
    void failedWriteOfOneRow_data() {
        QTest::addColumn<int>("failingWrite"); // write 1 carries the header and row 1
        QTest::addColumn<int>("sysErrno");
        QTest::addColumn<bool>("asks");
        // Write 2 carries row 2, because the header goes out together with row 1 and takes no
        // write of its own.
        QTest::addRow("quota exceeded on row 2") << 2 << int(EDQUOT) << true;
        QTest::addRow("quota exceeded on row 1") << 1 << int(EDQUOT) << true;
        // This error raises no question: the row is logged as failed and the export goes on by
        // itself, while an exceeded quota asks the operator first.
        QTest::addRow("other error on row 3, no question") << 3 << int(EIO) << false;
    }
    void failedWriteOfOneRow() {
        QFETCH(int, failingWrite);
        QFETCH(int, sysErrno);
        QFETCH(bool, asks);
        ExportTestContext t;
        t.files.failWriteAt = failingWrite;
        t.files.sysErrno = sysErrno;
        const QString text = qt_error_string(sysErrno);
        if (asks)
            t.prompter.expect(QStringLiteral("Error while exporting data [") + text +
                                  QStringLiteral("]. Continue to export ?"),
                              Prompter::Answer::Yes);
        QVERIFY(exportRows(t, 4));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        // The expected part starts with the header in every case. When write 1 fails it carried
        // the header too, so the header must still get into the file without row 1.
        QByteArray part = partBytes(1, 0);
        for (int i = 1; i <= 4; ++i)
            if (i != failingWrite)
                part += rowText(i) + "\r\n";
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), part);
        QCOMPARE(t.log.lines, startLines() + rowFailureLines(text, failingWrite) + endLines(4));
    }

    void temporaryFileThatCannotBeMade() {
        ExportTestContext t;
        // A folder bearing the temporary file's name keeps the file from being created, so the
        // table fails before its first row.
        QVERIFY(QDir().mkpath(t.program(QStringLiteral("TempFile.txt"))));
        QVERIFY(!exportRows(t, 3));
        // Three start lines and two for the failure: the table's end lines are not written in this
        // case.
        QCOMPARE(t.log.lines.size(), 5);
        QVERIFY(t.log.lines[3].startsWith(QStringLiteral("EInOutError : Cannot create file \"")));
        QCOMPARE(
            t.log.lines[4],
            QStringLiteral("   [error:ExportTableTest] Unknown error. Skipping process of exporting tables TEST."));
        QVERIFY(t.outputFiles().isEmpty());
    }

    // The opener holds the separator as well as the quote, and the option puts an equals sign
    // between them. The same context gives both forms, so the option is read each time an opener
    // is made.
    void textCellOpenerFollowsTheOption() {
        ExportTestContext t;
        QCOMPARE(TextCellOpener(t.ctx), QByteArray(";\""));
        t.equalsOpener = true;
        QCOMPARE(TextCellOpener(t.ctx), QByteArray(";=\""));
    }
};

// The class uses Q_OBJECT inside a source file, so the generated .moc file has to be included
// below, after the class is complete.
TARVELO_TEST_GUILESS_MAIN(TestExportTableFile)
} // namespace export_table_file
#include "TestExportTableFile.moc"
