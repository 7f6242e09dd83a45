/*
 * Whole site builds run here through GenerateSite against the fakes of a SiteTestContext, and each
 * outcome is judged by the returned End, the log rows, the questions asked and the files in the
 * build folder. A test sets up the context (clock, ranges, catalogue, language) and queues the
 * question it expects before it starts the run, then asks the prompter to verify. The host's flag
 * and its onEvents callback play the stop button: a callback sets the flag from 1 to 0 in the
 * middle of a build. Log rotation is tested by calling CheckSiteRunStep directly, and the full
 * disk by calling SiteLogFile::save without a run.
 */
#include "SiteTestContext.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "catalogue/CatalogueError.h"
#include "run/ExportError.h"
#include "run/IdRangeLoader.h"
#include "site/SiteLog.h"
#include "site/SiteRun.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace site_run {

namespace {

// A site build whose staging reads nothing: brands, part brands and groups ticked, the folder made.
SiteOptions plainOptions(const QString& folder) {
    SiteOptions o;
    o.siteFolder = folder;
    o.homePageName = QStringLiteral("index");
    o.language = QStringLiteral("en");
    o.charset = QStringLiteral("utf-8");
    // LADA stands unticked between two ticked brands, so runLog can tell that a brand is skipped
    // without ending the list: VW and MAN must both appear and [LADA] must not.
    o.carBrands = {{QStringLiteral("VW"), 1, true}, {QStringLiteral("LADA"), 2, false}, {QStringLiteral("MAN"), 6, true}};
    o.partBrands = {{QStringLiteral("BOSCH"), 1, true}};
    o.groups = {{QStringLiteral("Brakes"), 10, true}};
    return o;
}

// Finds the first row, at or after from, that holds the text anywhere, not just at its start; many
// rows begin with a date stamp, so a test for the start would miss them. The result is -1 when no
// row matches, which the callers test with < 0 or >= 0.
int indexOfPrefix(const QStringList& lines, const QString& text, int from = 0) {
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

// The run puts its date stamp in front of this text, so the tests look for it with endsWith or
// contains and not as a whole row. runLog alone compares the full row, stamp included.
const QString EndLine = QStringLiteral("   -------------------------- END ------------------------");

// A catalogue whose connections cannot open, as under too few open descriptors.
class UnreachableCursor : public CatalogueCursor {
public:
    // The cursor itself is handed out without trouble and the failure comes with the first query.
    // That is how the "a query fails" row differs from the "no connection" row, where no cursor is
    // ever returned.
    void open(const QString&) override { throw CatalogueError(QStringLiteral("[SQLite]connect failed")); }
    bool atEnd() const override { return true; }
    void next() override {}
    // There is no row to return a reference to. Aborting makes code that reads on after a failed
    // open stop the test program at once.
    const CatalogueRow& row() const override { std::abort(); }
    void close() override {}
};
const QString StopQuestion = QStringLiteral("Stop the create files for webshop (all first imported data will be saved) ?");

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test makes its own SiteTestContext, so log rows and queued questions
// do not carry over from one to the next.
class TestSiteRun : public QObject {
    Q_OBJECT

private slots:
    void selectionChecks_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<int>("missing"); // 0 car brands, 1 part brands, 2 groups, 3 home page name
        // The rows pass plain literals, which Qt Test stores as QString from UTF-8. The column has
        // to be QString for QFETCH to find the same type.
        QTest::addColumn<QString>("message");
        QTest::addRow("car brands, English") << false << 0 << "Not selected brands car !";
        QTest::addRow("car brands, Russian") << true << 0 << "Нет выбранных брендов автомобилей !";
        QTest::addRow("part brands, English") << false << 1 << "Not selected brands spare part !";
        QTest::addRow("part brands, Russian") << true << 1 << "Нет выбранных брендов запчастей !";
        QTest::addRow("groups, English") << false << 2 << "Not selected product categories !";
        QTest::addRow("groups, Russian") << true << 2 << "Нет выбранных товарных категорий !";
        QTest::addRow("home page name, English") << false << 3 << "The name of the home page is not specified !";
        QTest::addRow("home page name, Russian") << true << 3 << "Не указано название начальной страницы !";
    }
    void selectionChecks() {
        QFETCH(bool, russian);
        QFETCH(int, missing);
        QFETCH(QString, message);
        SiteTestContext t;
        t.ctx.language = russian ? WindowLanguage::Russian : WindowLanguage::English;
        SiteOptions o = plainOptions(t.path());
        // The order must follow the numbers of the missing column: 0, 1 and 2 pick a list here.
        QList<SiteListItem>* lists[] = {&o.carBrands, &o.partBrands, &o.groups};
        // Unticking every entry leaves the list filled but with nothing selected, which must count
        // as missing. The value 3 lies past the array and goes to the else branch, where a name
        // made of two blanks must be refused like an empty one.
        if (missing < 3)
            for (SiteListItem& i : *lists[missing])
                i.ticked = false;
        else
            o.homePageName = QStringLiteral("  ");
        t.prompter.expect(message);
        SiteRun run(t.ctx, o);
        QCOMPARE(run.GenerateSite(), SiteRun::End::Ended);
        QVERIFY(t.prompter.verify());
        // Nothing made before the checks pass.
        QVERIFY(!QFile::exists(t.path(QStringLiteral("build"))));
        // Four stands for MIN and MAX of TYP_ID and of ART_ID, as idRanges spells them out.
        QCOMPARE(t.rangeQueries.size(), 4); // the ranges load first
    }

    // The export country's ranges load at the start, stamped by the run's clock, into the export
    // log given with the context; a failing load is logged there and the build goes on.
    void idRanges_data() {
        QTest::addColumn<bool>("fails");
        QTest::addRow("read") << false;
        QTest::addRow("a query fails") << true;
    }
    void idRanges() {
        QFETCH(bool, fails);
        SiteTestContext t;
        // Set before the run, because the stamps in the export log are compared with this exact
        // time.
        t.clock.when = QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7));
        t.setRanges(100, 200, 1000, 3000);
        if (fails) {
            // The earlier answers are copied into the new function. Calling t.rangeAnswers from
            // inside it would call the function itself without end.
            const auto answers = t.rangeAnswers;
            t.rangeAnswers = [answers](const QString& sql) {
                // Just the MAX query of TYP_ID fails. MIN has been answered by then, so the
                // minimum still becomes 100, and both ART_ID queries still follow.
                if (sql.contains(QLatin1String("MAX(TYP_ID)")))
                    throw ExportError(QStringLiteral("DriverError"), QStringLiteral("no such table"));
                return answers(sql);
            };
            // 77 lies outside 100 to 200, so finding it again after the run shows that the failed
            // load neither changed nor cleared the old maximum.
            t.ids.typ.max = 77;
        }
        SiteRun run(t.ctx, plainOptions(t.path()));
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        QVERIFY(t.prompter.verify());
        // The same four queries in the same order are expected in both rows: a failure on TYP_ID
        // must not keep ART_ID from loading.
        QCOMPARE(t.rangeQueries,
                 QStringList({rangeQueryTYP_ID(QStringLiteral("MIN"), 7), rangeQueryTYP_ID(QStringLiteral("MAX"), 7),
                              rangeQueryART_ID(QStringLiteral("MIN"), 7), rangeQueryART_ID(QStringLiteral("MAX"), 7)}));
        const QString when = logDateTimeText(t.clock.when);
        const QString dashes(38, QLatin1Char('-'));
        // A failure leaves two rows, first the exception's two texts joined by " : ", then the row
        // naming the table. Success leaves one row, with the maximum before the minimum.
        const QStringList typ =
            fails ? QStringList{QStringLiteral("DriverError : no such table"),
                                QStringLiteral("   [error:GetLengthTable_TYP_ID] Table TOF_TYPES  not found or "
                                               "internal error driver . The exit of the export process.")}
                  : QStringList{QStringLiteral("Set Table_TYP_ID : MaxTYP_ID=200, MinTYP_ID=100")};
        // Each of the two loads opens with a blank row, 38 dashes and a stamped title; what
        // differs between the data rows is the part in typ.
        QCOMPARE(t.exportLog.lines,
                 QStringList({QStringLiteral("   "), dashes, when + QStringLiteral(" LOAD VALUES TYP_ID ...")}) + typ +
                     QStringList({QStringLiteral("   "), dashes, when + QStringLiteral(" LOAD VALUES ART_ID ..."),
                                  QStringLiteral("Set Table_ART_ID : MaxART_ID=3000, MinART_ID=1000")}));
        QCOMPARE(t.ids.typ.min, 100);
        QCOMPARE(t.ids.typ.max, fails ? 77 : 200);
        QCOMPARE(t.ids.art.max, 3000);
        // Joining the rows lets one search cover the whole site log, which must hold nothing of
        // the range loading.
        QVERIFY(!t.log.rows.join(QLatin1Char('|')).contains(QLatin1String("LOAD VALUES")));
    }

    void idLists_data() {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        // %1 stands for the path of the list, which is known only once the test has its folder.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("kept");
        QTest::addRow("missing") << QByteArray() << "[error:Error initializing the initial data] File [%1] not found" << false;
        // With the range 1000 to 2000, 5 is too low and 9000 too high. A file without one usable
        // id is reported as malformed, not as connected with 0 values.
        QTest::addRow("all outside the range")
            << QByteArray("5\r\n9000\r\n") << "[error:Error initializing the initial data] File [%1] is malformed data" << false;
        // 1001 and 1002 count, the second in spite of its leading blanks; abc is no number and
        // 99999 is above 2000. The total of 4 includes the refused lines.
        QTest::addRow("two of four")
            << QByteArray("1001\r\n  1002\r\nabc\r\n99999\r\n")
            << "[Initializing the initial data] File [%1] is successfully connected. The number of correct values [2 out of 4]"
            << true;
        // Read with their signs, the lines are 0, 1002 and -1001, and just 1002 lies within 1000
        // to 2000. Dropping the minus would let 1001 in and give 2 out of 3.
        QTest::addRow("a sign is part of the number")
            << QByteArray("-0\r\n+1002\r\n-1001\r\n")
            << "[Initializing the initial data] File [%1] is successfully connected. The number of correct values [1 out of 3]"
            << true;
        // Lines read in the code page as the other lists are: a byte-order mark or 8-bit text is no id.
        QTest::addRow("byte-order mark and 8-bit text")
            << QByteArray("\xEF\xBB\xBF" "1001\r\n\xC0\xE1\r\n1002\r\n")
            << "[Initializing the initial data] File [%1] is successfully connected. The number of correct values [1 out of 3]"
            << true;
    }
    void idLists() {
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        QFETCH(bool, kept);
        SiteTestContext t;
        const QString list = t.path(QStringLiteral("types.txt"));
        if (!content.isEmpty())
            QVERIFY(writeBytes(list, content));
        // These limits decide which lines of the list count, so the ranges must be loaded before
        // the list is read.
        t.setRanges(1000, 2000);
        SiteOptions o = plainOptions(t.path());
        o.onlyListedCars = true;
        o.carListPath = list;
        o.carBrands.clear(); // the run ends at the first check, after the lists
        t.prompter.expect(QStringLiteral("Not selected brands car !"));
        SiteRun run(t.ctx, o);
        run.GenerateSite();
        // value(0) gives an empty string when the log has no rows, so the comparison fails with a
        // message where an index would stop the program.
        QCOMPARE(t.log.rows.value(0), line.arg(list));
        QCOMPARE(t.log.rows.mid(1), QStringList({QStringLiteral("  "), QStringLiteral("  ")}));
        // A list that cannot be used is reported back to the host exactly once; a usable one
        // leaves the record empty.
        QCOMPARE(t.host.unticked, kept ? QList<bool>{} : QList<bool>{true});
        QCOMPARE(t.ids.typ.loaded(), kept);
        if (kept) {
            // The upper limit remains that of the range, 2000, and not the highest listed id,
            // 1002. An id within the range but not in the list, such as 1003, must be refused.
            QCOMPARE(t.ids.typ.high(), 2000);
            QVERIFY(!t.ids.typ.refuses(1002));
            QVERIFY(t.ids.typ.refuses(1003));
        }
    }

    void runLog() {
        SiteTestContext t;
        SiteOptions o = plainOptions(t.path());
        SiteRun run(t.ctx, o);
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        QVERIFY(t.prompter.verify());
        const QStringList& log = t.log.rows;
        const QString when = logDateTimeText(t.clock.when);
        // The skeleton: date, folders, head, the brands in list order (unticked skipped), the end.
        QCOMPARE(log.value(0), when);
        QCOMPARE(log.value(1), QStringLiteral("     create folder for css-files. Ok"));
        // Rows 2 to 5 are not compared here, but the blank row has to be row 6, so one folder row
        // more or less above it fails the test.
        QCOMPARE(log.value(6), QStringLiteral(" "));
        QCOMPARE(log.value(7), when + QString(49, QLatin1Char('=')));
        const int vw = log.indexOf(QStringLiteral("----------------------------------------- brand car [VW] -----------------------------------------"));
        // Needed before the next lines, which read the rows on both sides of this one; the title
        // cannot be the first row.
        QVERIFY(vw > 0);
        QCOMPARE(log.value(vw - 1), QStringLiteral(" "));
        QCOMPARE(log.value(vw + 1), when + QStringLiteral("   RESET THE STAGING TABLES (Attention ! This process is lengthy)"));
        QVERIFY(indexOfPrefix(log, QStringLiteral("[LADA]")) < 0);
        const int man = indexOfPrefix(log, QStringLiteral("brand car [MAN]"));
        // Proves the order and the presence together, since a missing title gives -1, which is
        // below vw. The check of home works the same way.
        QVERIFY(man > vw);
        const int home = log.indexOf(when + QStringLiteral("   CREATE AND OPEN HOME PAGE TO VIEW"));
        QVERIFY(home > man);
        QCOMPARE(log.value(home - 1), QStringLiteral("  "));
        QCOMPARE(log.last(), when + EndLine);
        // The current row must be the last one, so the log list is left showing the END row.
        QCOMPARE(t.log.current, log.size() - 1);
        // The host's caption carries the brand in brackets and no date stamp, while the log row
        // has the stamp and relies on the brand title above it.
        QCOMPARE(t.host.steps.value(0), QStringLiteral("[VW]: RESET THE STAGING TABLES (Attention ! This process is lengthy)"));
        QCOMPARE(t.host.progressMaximum, 3);
        QCOMPARE(t.host.progress, 0);
        // The callbacks of the stop tests find 1 here while a build is running; a finished run
        // leaves 0.
        QCOMPARE(t.host.flag, 0);
        QCOMPARE(t.opener.opened, QStringList{QStringLiteral("file:") + t.path(QStringLiteral("build/index.html"))});
    }

    // The stop request and its question: No goes on, Yes ends without home page and END.
    void stopQuestion_data() {
        // Two rows cover both answers and both languages, but not all four pairs.
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("russian");
        QTest::addRow("No goes on") << false << false;
        QTest::addRow("Yes ends, Russian") << true << true;
    }
    void stopQuestion() {
        QFETCH(bool, yes);
        QFETCH(bool, russian);
        SiteTestContext t;
        t.ctx.language = russian ? WindowLanguage::Russian : WindowLanguage::English;
        int calls = 0;
        // The stop button is pressed once, during the third step of the first brand (the two range
        // loads see the first events).
        t.host.onEvents = [&calls](FakeSiteHost& h) {
            // The count goes up first, whatever the flag is, so 7 can match just once and a single
            // question is enough. Adding a step or an event call before the third step of VW moves
            // the press, and this number must then follow.
            if (++calls == 7 && h.flag == 1)
                h.flag = 0;
        };
        t.prompter.expect(russian ? QStringLiteral("Остановить процесс создания файлов для интернет-магазина (все прежде "
                                                   "импортированные данные будут сохранены)  ?")
                                  : StopQuestion,
                          yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        SiteRun run(t.ctx, plainOptions(t.path()));
        QCOMPARE(run.GenerateSite(), yes ? SiteRun::End::Ended : SiteRun::End::Completed);
        QVERIFY(t.prompter.verify());
        const QStringList& log = t.log.rows;
        // This and the next three checks turn on the same answer: the END row, the home page
        // title, the page file and the second brand are there after No and missing after Yes.
        QCOMPARE(log.last().endsWith(EndLine), !yes);
        QCOMPARE(indexOfPrefix(log, QStringLiteral("CREATE AND OPEN HOME PAGE TO VIEW")) >= 0, !yes);
        QCOMPARE(QFile::exists(t.path(QStringLiteral("build/index.html"))), !yes);
        QCOMPARE(indexOfPrefix(log, QStringLiteral("brand car [MAN]")) >= 0, !yes);
        if (yes) // the build ended right after the title that saw the request
            QVERIFY(log.last().endsWith(QStringLiteral("CREATING A TABLE OF CHOICE MODEL OF CARS")));
    }

    // A stop asked while the home page is written is answered after the END line.
    void stopAtTheEnd() {
        SiteTestContext t;
        // The press has to fall between the home page title and the END row. Any earlier and the
        // brand steps would ask the question; once END is logged, the callback leaves the flag
        // alone.
        t.host.onEvents = [&t](FakeSiteHost& h) {
            if (h.flag == 1 && indexOfPrefix(t.log.rows, QStringLiteral("CREATE AND OPEN HOME PAGE TO VIEW")) >= 0 &&
                !t.log.rows.last().endsWith(EndLine))
                h.flag = 0;
        };
        SiteOptions o = plainOptions(t.path());
        t.prompter.expect(StopQuestion, Prompter::Answer::Yes);
        // The home page writer lets the windows process their messages once.
        SiteRun run(t.ctx, o);
        // The result is Ended although the page and the END row both exist, so Ended by itself
        // does not mean that the site is incomplete.
        QCOMPARE(run.GenerateSite(), SiteRun::End::Ended);
        QVERIFY(t.log.rows.last().endsWith(EndLine));
        QVERIFY(QFile::exists(t.path(QStringLiteral("build/index.html"))));
        QVERIFY(t.prompter.verify());
    }

    void logRotation() {
        SiteTestContext t;
        SiteRun run(t.ctx, plainOptions(t.path()));
        // CheckSiteRunStep is called without GenerateSite, so the test sets the running state
        // itself; 0 would look like a stop request.
        t.host.flag = 1;
        for (int i = 1; i <= 30000; ++i)
            t.log.append(QStringLiteral("line %1").arg(i));
        QVERIFY(!run.CheckSiteRunStep());
        QCOMPARE(t.log.count(), 30000); // not above 30000 yet
        t.log.append(QStringLiteral("line 30001"));
        QVERIFY(!run.CheckSiteRunStep());
        // Row 30001 tips the log over the limit: all rows go to the file of part 1, the list is
        // emptied and the part number becomes 2.
        QCOMPARE(t.log.count(), 0);
        QCOMPARE(t.log.part(), 2);
        const QByteArray first = readBytes(t.path(QStringLiteral("LogCreatorSite_1.txt")));
        QVERIFY(first.startsWith("line 1\r\nline 2\r\n"));
        QVERIFY(first.endsWith("line 30001\r\n"));
        // Every row ends with CR LF, the last one too, so the count equals the 30001 rows.
        QCOMPARE(first.count("\r\n"), 30001);

        for (int i = 1; i <= 30001; ++i)
            t.log.append(QStringLiteral("again %1").arg(i));
        QVERIFY(!run.CheckSiteRunStep());
        QCOMPARE(t.log.part(), 3);
        const QByteArray second = readBytes(t.path(QStringLiteral("LogCreatorSite_2.txt")));
        // From the second part on, a file opens with two extra lines that name the file before it.
        // The line of equals signs carries a CR of its own, hence the doubled \r ahead of the \n.
        QVERIFY(second.startsWith("previous part of the log file has been saved to a file [LogCreatorSite_1.txt]\r\n"
                                  "=========================\r\r\nagain 1\r\n"));
        // 30001 rows and the two opening lines; \r\r\n holds the pair \r\n once.
        QCOMPARE(second.count("\r\n"), 30003);
    }

    void rotationFailureKeepsTheLog() {
        SiteTestContext t;
        // Opening a file does not create its folders, so the save must fail.
        t.ctx.logFolder = t.path(QStringLiteral("no/such/folder"));
        SiteRun run(t.ctx, plainOptions(t.path()));
        t.host.flag = 1;
        for (int i = 1; i <= 30001; ++i)
            t.log.append(QStringLiteral("line %1").arg(i));
        QVERIFY(!run.CheckSiteRunStep());
        // The 30001 rows are all kept and one error row is added, which makes 30002.
        QCOMPARE(t.log.count(), 30002);
        QCOMPARE(t.log.rows.first(), QStringLiteral("line 1"));
        QVERIFY2(t.log.rows.last().startsWith(QStringLiteral("   [error:CheckSiteRunStep] Cannot save the log file [")),
                 qPrintable(t.log.rows.last()));
        QCOMPARE(t.log.part(), 1);
        // No error line per step: the next try waits for another full part.
        QVERIFY(!run.CheckSiteRunStep());
        QCOMPARE(t.log.count(), 30002);
    }

    // A log smaller than a file buffer meets the full disk only when it is closed: the save
    // fails with the system's reason and leaves no empty log in place of the earlier one.
    void logOnAFullDisk() {
        SmallDisk disk;
        // The test is skipped where no such small disk can be had.
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + SiteLogFile::name();
        // Written while there is still room; once the disk is filled, this file is what the failed
        // save must leave untouched.
        writeBytes(path, "earlier\r\n");
        disk.fill();
        QString why;
        QVERIFY(!SiteLogFile::save(path, {QStringLiteral("line 1")}, &why));
        // Compared with the system's own text for the error number, so the test does not depend on
        // the wording or language of the machine.
        QCOMPARE(why, qt_error_string(ENOSPC));
        QCOMPARE(readBytes(path), QByteArray("earlier\r\n"));
    }

    // A catalogue that cannot be read (a query it cannot answer, a connection that does not
    // open) ends the build as a failed build ends: the log's error line and a box say why, and no
    // END line follows.
    void failedReadEndsTheBuild_data() {
        // Where a cursor was given, the message can name the table being read; without a
        // connection it has no table to name.
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("message");
        QTest::addRow("a query fails") << true
                                       << QStringLiteral("The catalogue could not be read (Table brand of cars) : "
                                                         "[SQLite]connect failed");
        QTest::addRow("no connection") << false
                                       << QStringLiteral("The catalogue could not be read : [SQLite]connect failed");
    }
    void failedReadEndsTheBuild() {
        QFETCH(bool, connects);
        QFETCH(QString, message);
        SiteTestContext t;
        // Replaces the catalogue's cursors for every route, so whichever read comes first is the
        // one that fails.
        t.catalogue.cursors = [connects](CatalogueRoute) -> std::unique_ptr<CatalogueCursor> {
            if (!connects)
                throw CatalogueError(QStringLiteral("[SQLite]connect failed"));
            return std::make_unique<UnreachableCursor>();
        };
        SiteRun run(t.ctx, plainOptions(t.path()));
        t.prompter.expect(message);
        QCOMPARE(run.GenerateSite(), SiteRun::End::Ended);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join(u'|')));
        // The complete list is compared, so a second box for the same failure would show up here.
        QCOMPARE(t.prompter.asked(), QStringList{message});
        // The reason is logged first and the row of GenerateSite last, with the same text as the
        // box.
        QCOMPARE(t.log.rows.last(), QStringLiteral("   [error:GenerateSite] ") + message);
        QCOMPARE(t.log.rows.value(t.log.rows.size() - 2),
                 QStringLiteral("     CatalogueError : [SQLite]connect failed"));
        QCOMPARE(indexOfPrefix(t.log.rows, EndLine), -1);
    }

    void failedPageEndsTheBuild() {
        SiteTestContext t;
        // The build folder has to exist already for the obstacle to be put inside it; a folder
        // cannot be opened for writing as a file.
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("build"))));
        // A folder in the way of the home page.
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("build/index.html"))));
        SiteRun run(t.ctx, plainOptions(t.path()));
        // The expected text stops at the bracket, before the path, which differs with the test's
        // folder.
        t.prompter.expect(QStringLiteral("Cannot write the page of the site ["));
        QCOMPARE(run.GenerateSite(), SiteRun::End::Ended);
        QVERIFY(t.prompter.verify());
        QVERIFY(!t.log.rows.last().endsWith(EndLine));
    }
};

// The class is defined in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT members would not link.
TARVELO_TEST_GUILESS_MAIN(TestSiteRun)
} // namespace site_run
#include "TestSiteRun.moc"
