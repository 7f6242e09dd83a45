// The pictures of a list of articles: queries, names, the list batch, refusals and the stop, on a
// small catalogue read through the real ODBC driver.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "catalogue/CatalogueQuery.h"
#include "export/tables/ListImagesExport.h"
#include "platform/RunGuard.h"
#include "run/Clock.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>
#include <optional>

namespace list_images_export {

using ImageFiles::Naming;

namespace {

constexpr int Country = DemoCatalogue::Ids::Germany;

// Brand "A & B": article 9101 with three pictures (JPG, png, .BMP), 9102 with a PDF and a picture
// whose data row is missing, 9104 not sold in the country. Brand "C&D": 9103, whose number
// normalises like 9101's, with one png.
class ListCatalogue : public DemoCatalogueFixture {
public:
    // Picture ids are the article's id with the table number appended: 91013 is the picture of
    // 9101 in table 3. The tables of 9101 run 1, 2, 3 because the picture query sorts by
    // GRA_TAB_NR, which makes P1 the first picture and P2 and P3 the further ones. Changing a
    // table number changes the expected file names and batch entries.
    ListCatalogue() {
        partBrand(900, QStringLiteral("A & B"));
        partBrand(901, QStringLiteral("C&D"));
        article(9101, "12-34/a", 900, Everywhere);
        article(9102, "X", 900, Everywhere);
        article(9103, "12-34/A", 901, Everywhere);
        article(9104, "Y", 900, Nowhere);
        picture(91011, 9101, 900, 1, 1, "P1");
        picture(91012, 9101, 900, 2, 2, "P2");
        picture(91013, 9101, 900, 3, 3, "P3");
        picture(91021, 9102, 900, 5, 1, "PDF");
        // The graphics and link rows exist, so the query still returns this picture; only the
        // look-up of its bytes in TOF_GRA_DATA_2 comes back without a row.
        picture(91022, 9102, 900, 1, 2, nullptr);
        // pictures() looks for the bytes "C1" in the last file of each case, so they must stay
        // unique to this picture.
        picture(91031, 9103, 901, 2, 1, "C1");
        picture(91041, 9104, 900, 1, 1, "N1");
    }

private:
    void article(int id, const char* number, int sup, const char* ctm) {
        exec(QStringLiteral(
                 "INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, ?, ?)"),
             {id, QString::fromLatin1(number), sup, QString::fromLatin1(ctm)});
    }
    // One id serves as GRA_ID and as GRA_GRD_ID, so it keys the link row and the data row alike.
    // The link is made valid everywhere, also for 9104: what keeps that article out is its own
    // ART_CTM, not the link's flags.
    void picture(int gra, int art, int sup, int type, int tab, const char* data) {
        exec(QStringLiteral("INSERT INTO TOF_GRAPHICS (GRA_ID, GRA_SUP_ID, GRA_DOC_TYPE, GRA_TAB_NR, GRA_GRD_ID) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {gra, sup, type, tab, gra});
        exec(QStringLiteral("INSERT INTO TOF_LINK_GRA_ART VALUES (?, ?, ?)"),
             {gra, art, QString::fromLatin1(Everywhere)});
        // The table number is part of the table's name, which a bound parameter cannot supply,
        // hence the arg(). A null pointer leaves the data row out.
        if (data)
            exec(QStringLiteral("INSERT INTO TOF_GRA_DATA_%1 VALUES (?, ?)").arg(tab), {gra, QByteArray(data)});
    }
};

// The date and time of the log lines, as the fixed clock gives them.
QString stamp() {
    return logDateTimeText(FakeClock().when);
}

// Already in text order, where "77777" comes before "9101" although it is the larger number. The
// progress check in pictures() counts on these five places, with an article that gives no picture
// at either end.
const QStringList AllArticles{"77777", "9101", "9102", "9103", "9104"};

// The files stand in the order in which filesUnder() lists them, and the last one must be the
// picture of 9103, since pictures() reads its bytes. The amount is the figure in the closing log
// lines.
struct RunCase {
    Naming naming = Naming::ArtId;
    bool further = true;
    bool brandFolders = true;
    QStringList files;
    int amount = 0;
};

// The defaults are a request with nothing to refuse, so each row changes just the condition it is
// about. The folder "out" is a marker that refusals() replaces by the test's real output folder;
// other texts are passed on as they are.
struct RefusalCase {
    bool connected = true;
    QString folder = QStringLiteral("out");
    QStringList articles = QStringList{QStringLiteral("9101")};
    QString converter;    // empty: no conversion
    bool busy = false;    // another long run is under way
    bool running = false; // this export runs already
    WindowLanguage language = WindowLanguage::English;
    QString message; // empty: nothing asked
    ListImagesResult result = ListImagesResult::Refused;
};

} // namespace

// Qt Test runs each private slot as a test of its own and fills its rows from the slot of the same
// name ending in _data. Rename such a pair together, or the test loses its rows.
class TestListImagesExport : public QObject {
    Q_OBJECT
private slots:
    void queries();
    void listCleanUp_data();
    void listCleanUp();
    void pictures_data();
    void pictures();
    void listBatch();
    void stopKeepsBatchAndClosingLines();
    void refusals_data();
    void refusals();
    void failingQueryEndsAtOnce();
};

// The texts are compared whole, including the carriage returns and double blanks. The number 2
// lands in SUBRANGE and 4711 in the article condition, so swapped arguments would show.
void TestListImagesExport::queries() {
    // The brand query takes no options: its country condition does not depend on countryOnly. An
    // article not sold in the country therefore gives no brand row.
    QCOMPARE(listImagesBrandQuery(2, 4711),
             QStringLiteral("SELECT DISTINCT \r  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 "
                            "WHERE (TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND\rFROM TOF_ARTICLES\r"
                            "WHERE (TOF_ARTICLES.ART_ID=4711) AND (TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST INTEGER) =1)"));
    ListImagesOptions o;
    o.countryOnly = true;
    QCOMPARE(listImagesQuery(o, 2, 4711),
             QStringLiteral("SELECT  DISTINCT \r"
                            "    TOF_GRAPHICS.GRA_TAB_NR  AS  NUMBERTABLE, \r"
                            "    TOF_GRAPHICS.GRA_GRD_ID  AS  GRD_ID, \r"
                            "    TOF_DOC_TYPES.DOC_EXTENSION  AS  EXT, \r"
                            "    TOF_ARTICLES.ART_ARTICLE_NR  AS  KODZAP, \r"
                            "    TOF_ARTICLES.ART_ID  AS  ART_ID  \r"
                            "FROM  TOF_GRAPHICS  JOIN  TOF_LINK_GRA_ART  ON "
                            "(TOF_GRAPHICS.GRA_ID=TOF_LINK_GRA_ART.LGA_GRA_ID)\r"
                            "      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_GRA_ART.LGA_ART_ID)\r"
                            "      JOIN TOF_DOC_TYPES ON (TOF_DOC_TYPES.DOC_TYPE=TOF_GRAPHICS.GRA_DOC_TYPE)\r"
                            "WHERE (TOF_LINK_GRA_ART.LGA_CTM SUBRANGE(2 CAST INTEGER) =1)\r"
                            "   AND (UPPER(TOF_DOC_TYPES.DOC_EXTENSION)<>'PDF')\r"
                            "      AND (TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST INTEGER) =1)\r"
                            "      AND (TOF_LINK_GRA_ART.LGA_ART_ID=4711)\r"
                            "      AND (TOF_GRAPHICS.GRA_GRD_ID IS NOT NULL) AND (TOF_GRAPHICS.GRA_TAB_NR IS NOT NULL) "
                            "and (TOF_DOC_TYPES.DOC_EXTENSION IS NOT NULL)\r"
                            "ORDER BY TOF_ARTICLES.ART_ARTICLE_NR, TOF_GRAPHICS.GRA_TAB_NR, TOF_GRAPHICS.GRA_GRD_ID"));
    // Without countryOnly the condition on the article's own flags goes. The search for ART_CTM
    // does not match LGA_CTM, so this says nothing about the link's condition.
    o.countryOnly = false;
    QVERIFY(!listImagesQuery(o, 2, 4711).contains(QStringLiteral("ART_CTM")));
}

void TestListImagesExport::listCleanUp_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("cleaned");
    // As text "12" sorts before "7"; a numeric sort would turn them round.
    QTest::addRow("text order, no repeats, integers only")
        << QStringList{"12", "7", "abc", "12", ""} << QStringList{"12", "7"};
    QTest::addRow("a second load changes nothing")
        << QStringList{"12", "7", "12", "7", "abc", "12", ""} << QStringList{"12", "7"};
    // "5x" is dropped as no integer, while "-3" and " 8" count as integers and keep their
    // spelling. A blank sorts before "-" and "-" before the digits, hence " 8", "-3", "5".
    QTest::addRow("repeats around a bad line")
        << QStringList{"5", "5x", "5", "-3", " 8"} << QStringList{" 8", "-3", "5"};
}

void TestListImagesExport::listCleanUp() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, cleaned);
    QList<int> walked;
    // The callback reports the index of every item looked at, dropped ones included, so the count
    // must equal that of the uncleaned list. The walk starts at the last item: for the five items
    // of the first row the first index reported is 4.
    QCOMPARE(cleanedArticleList(items, [&](int i) { walked << i; }), cleaned);
    QCOMPARE(walked.size(), items.size());
    QCOMPARE(walked.first(), items.size() - 1);
}

void TestListImagesExport::pictures_data() {
    QTest::addColumn<RunCase>("c");
    // 77777 does not exist and 9104 is not sold in the country: passed over without a log line.
    // 9102's PDF is left out and its other picture has no data.
    QTest::addRow("ART_ID, all pictures")
        << RunCase{Naming::ArtId,
                   true,
                   true,
                   {"A and B/9101.1.png", "A and B/9101.2.BMP", "A and B/9101.JPG", "C and D/9103.png"},
                   4};
    // 9103 is an article of its own although its name part follows 9101's.
    QTest::addRow("normalised number, first pictures")
        << RunCase{Naming::PartNumber, false, true, {"A and B/1234A.JPG", "C and D/1234A.png"}, 2};
    // The hex is taken from the raw brand, a blank and the raw number: "A & B 12-34/a" starts 41
    // 20 26 20 42, with 26 for the "&" that folder names spell "and". Case survives too: the names
    // end in 61 for "a" and 41 for "A", so both files fit in one folder.
    QTest::addRow("hex of brand and number, one folder")
        << RunCase{Naming::Hex,
                   false,
                   false,
                   {"41202620422031322D33342F61.JPG", "43264420"
                                                      "31322D33342F41.png"},
                   2};
}

void TestListImagesExport::pictures() {
    QFETCH(RunCase, c);
    ListCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    ListImagesOptions o;
    o.articles = AllArticles;
    o.naming = c.naming;
    o.furtherPictures = c.further;
    o.brandFolders = c.brandFolders;
    QList<int> shown;
    // Progress is reported by place in the list, also for articles that yield nothing, so all of 0
    // to 4 must appear.
    QCOMPARE(ExportListImages(o, t.ctx, true, Country, [&](int i) { shown << i; }), ListImagesResult::Finished);
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), c.files);
    QCOMPARE(readBytes(t.out(QStringLiteral("img/") + c.files.last())), QByteArray("C1"));
    QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4}));
    // The missing data row of 9102 must not count as an error: the run skips that picture and goes
    // on.
    QCOMPARE(t.log.lines.filter(QStringLiteral("[error:")), QStringList{});
    QCOMPARE(t.log.lines.mid(0, 3),
             (QStringList{"   ", "--------------------------------------", stamp() + " START EXPORT IMAGES ..."}));
    QCOMPARE(t.log.lines.mid(t.log.lines.size() - 5),
             (QStringList{"   ", QStringLiteral("[%1]= amount of data to exported").arg(c.amount), "   ",
                          stamp() + " END EXPORT IMAGES ...", "--------------------------------------"}));
    // The run must give back both its own flags and the program-wide guard, or the next export
    // would be refused.
    QVERIFY(!t.run.isRunning && !t.run.stop);
    QVERIFY(!RunGuard::anyRunning());
}

void TestListImagesExport::listBatch() {
    ListCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    // cmd reads "&" and "%" in the echoed paths as its own syntax.
    const QString folder = t.out(QStringLiteral("a&b 100%"));
    QVERIFY(QDir().mkpath(folder));
    t.ctx.exportFolder = folder;
    const QString converter = t.program(QStringLiteral("i_view.exe"));
    // The converter only has to exist as a file here; a missing one is refused before the run
    // starts, as refusals() checks.
    QVERIFY(writeBytes(converter, "x"));
    ListImagesOptions o;
    o.articles = {QStringLiteral("9101"), QStringLiteral("9102")};
    o.furtherPictures = true;
    o.convert = true;
    o.converterPath = converter;
    o.targetFormat = QStringLiteral("png");
    QCOMPARE(ExportListImages(o, t.ctx, true, Country), ListImagesResult::Finished);

    const QByteArray img = (folder + QStringLiteral("/img/A and B/")).toUtf8();
    QByteArray echoed = img;
    // In an ECHO line the path is unquoted, so "&" needs a caret; inside double quotes it is plain
    // text and a caret would become part of the path. "%" is doubled in both. The folder thus
    // reads "a^&b 100%%" when echoed and "a&b 100%%" when quoted.
    echoed.replace("&", "^&").replace("%", "%%");
    QByteArray quoted = img;
    quoted.replace("%", "%%");
    // The number counts pictures, not batch entries: the JPG is 1, the png uses up 2 without an
    // entry, and the BMP is 3. The target format "png" appears in upper case as the new extension.
    auto entry = [&](int n, const QByteArray& name, const QByteArray& stem) {
        return "ECHO " + QByteArray::number(n) + ". Save and convert image [" + echoed + name + "]\r\n" +
               "%IRFANVIEW% \"" + quoted + name + "\" /convert=\"" + quoted + stem + ".PNG\"\r\n" +
               "ECHO ... ok. Delete the previous image.\r\n" + "DEL \"" + quoted + name + "\"\r\n" +
               "ECHO ----------------------------------------------\r\n";
    };
    // 9101.1.png is in the target format already; 9102's picture has no data: neither gets an entry.
    QCOMPARE(readBytes(folder + QStringLiteral("/img/ConvertImages_ALL.bat")),
             "ECHO OFF\r\nCLS\r\nSET IRFANVIEW=\"" + converter.toUtf8() +
                 "\"\r\nECHO ....................................\r\n" + entry(1, "9101.JPG", "9101") +
                 entry(3, "9101.2.BMP", "9101.2"));
    // The whole filtered list is compared, so the batch is tried exactly once. That it cannot be
    // started here is only logged, and the run above still ends as Finished.
    QCOMPARE(t.log.lines.filter(QStringLiteral("is not available on this platform")),
             QStringList{stamp() + QStringLiteral("   Starting [") + folder +
                         QStringLiteral("/img/ConvertImages_ALL.bat] is not available on this platform.")});
}

void TestListImagesExport::stopKeepsBatchAndClosingLines() {
    ListCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    const QString converter = t.program(QStringLiteral("i_view.exe"));
    QVERIFY(writeBytes(converter, "x"));
    ListImagesOptions o;
    o.articles = {QStringLiteral("9101"), QStringLiteral("9103")};
    o.furtherPictures = true;
    o.convert = true;
    o.converterPath = converter;
    // With gif as the target none of the pictures is in the right format already, so the one saved
    // before the stop must get a batch entry.
    o.targetFormat = QStringLiteral("gif");
    // Pressed while the first article is shown: asked after its first picture.
    t.run.onEvents = [](FakeRunControl& r) {
        if (r.events == 2)
            r.stop = true;
    };
    t.prompter.expect(QStringLiteral("Stop the import of data (all first imported data will be saved) ?"),
                      Prompter::Answer::Yes);
    // A confirmed stop counts as Finished, not Ended: the picture saved so far, the batch and the
    // closing log lines are all kept. Neither the further pictures of 9101 nor anything of 9103
    // may be there.
    QCOMPARE(ExportListImages(o, t.ctx, true, Country), ListImagesResult::Finished);
    QString why;
    QVERIFY2(t.prompter.verify(&why), qPrintable(why));
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), (QStringList{"ConvertImages_ALL.bat", "A and B/9101.JPG"}));
    QVERIFY(readBytes(t.out(QStringLiteral("img/ConvertImages_ALL.bat"))).contains("ECHO 1. Save and convert image ["));
    QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
    QCOMPARE(t.log.lines.last(), QStringLiteral("--------------------------------------"));
    QVERIFY(!t.run.isRunning && !t.run.stop);
}

void TestListImagesExport::refusals_data() {
    QTest::addColumn<RefusalCase>("c");
    RefusalCase c;
    c.connected = false;
    c.message = QStringLiteral("No connection to the database of spare parts !");
    c.result = ListImagesResult::NotConnected;
    QTest::addRow("not connected") << c;
    c = RefusalCase{};
    c.folder = QStringLiteral("  ");
    c.message = QStringLiteral("Not specified destination folder !");
    QTest::addRow("no export folder") << c;
    c = RefusalCase{};
    c.articles.clear();
    c.message = QStringLiteral("List is empty !");
    QTest::addRow("empty list") << c;
    // No reset before this row on purpose: it keeps the empty list of the row above and changes
    // only the language and the text.
    c.language = WindowLanguage::Russian;
    c.message = QStringLiteral("Список пустой !");
    QTest::addRow("empty list, Russian") << c;
    c = RefusalCase{};
    c.converter = QStringLiteral("/nonexistent/i_view.exe");
    // The message takes the converter's path apart into file name and folder.
    c.message = QStringLiteral("Said program IrfanView [i_view.exe] not found in the folder [/nonexistent].");
    QTest::addRow("converter missing") << c;
    c = RefusalCase{};
    c.busy = true;
    // The word in brackets is the name under which refusals() starts the other run.
    c.message = QStringLiteral("Another process is under way (export): wait for it to end !");
    QTest::addRow("the export run is under way") << c;
    c = RefusalCase{};
    // The message stays empty: a second click is ignored without asking anything, unlike the
    // refusals above.
    c.running = true;
    c.result = ListImagesResult::Ignored;
    QTest::addRow("a second click while it runs") << c;
}

void TestListImagesExport::refusals() {
    QFETCH(RefusalCase, c);
    ExportTestContext t;
    t.ctx.exportFolder = c.folder == QLatin1String("out") ? t.outputDir() : c.folder;
    t.language = c.language;
    t.run.isRunning = c.running;
    ListImagesOptions o;
    o.articles = c.articles;
    o.convert = !c.converter.isEmpty();
    o.converterPath = c.converter;
    // Held in an optional so that the other run lasts through the export call and can be ended
    // before the final guard check.
    std::optional<ScopedRun> other;
    if (c.busy)
        other.emplace(QStringLiteral("export"));
    if (!c.message.isEmpty())
        t.prompter.expect(c.message);
    QCOMPARE(ExportListImages(o, t.ctx, c.connected, Country), c.result);
    QString why;
    QVERIFY2(t.prompter.verify(&why), qPrintable(why));
    // A refusal comes before any trace of a run: no opening log lines and no img folder.
    QVERIFY(t.log.lines.isEmpty());
    QVERIFY(!QFile::exists(t.out(QStringLiteral("img"))));
    // An ignored click must leave the flag set, as it belongs to the run already under way.
    QCOMPARE(t.run.isRunning, c.running);
    // Ends the test's own run first; otherwise the check below would find that one instead of a
    // guard left behind by the export.
    other.reset();
    QVERIFY(!RunGuard::anyRunning());
}

void TestListImagesExport::failingQueryEndsAtOnce() {
    ListCatalogue catalogue;
    // The picture query joins this table and the brand query does not, so the article and its
    // brand are still found and the failure comes at the picture query.
    catalogue.exec(QStringLiteral("DROP TABLE TOF_DOC_TYPES"));
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    const QString converter = t.program(QStringLiteral("i_view.exe"));
    QVERIFY(writeBytes(converter, "x"));
    ListImagesOptions o;
    o.articles = {QStringLiteral("9101")};
    o.convert = true;
    o.converterPath = converter;
    QCOMPARE(ExportListImages(o, t.ctx, true, Country), ListImagesResult::Ended);
    // Three opening lines and two more, the error being the last: unlike a stopped run, this one
    // writes no amount and no closing lines.
    QCOMPARE(t.log.lines.size(), 5);
    QCOMPARE(t.log.lines.last(),
             stamp() + QStringLiteral("   [error:ExportImages] Tables  Images not found or internal error driver . "
                                      "Skipping process of exporting images."));
    // Not even the batch file may be left, although conversion was asked for.
    QCOMPARE(filesUnder(t.out(QStringLiteral("img"))), QStringList{});
    QVERIFY(!t.run.isRunning);
}

TARVELO_TEST_GUILESS_MAIN(TestListImagesExport)
} // namespace list_images_export
#include "TestListImagesExport.moc"
