/*
 * Runs the article id builder on small price lists in a temporary folder and compares the written
 * files and the log text for text. Whole runs go through run(), which joins options, scripted
 * answers, run flags and callbacks into one call on a catalogue connection. The fakes live as long
 * as the test class, so init() resets them and empties the output folder before a test, and
 * cleanup() checks the questions asked and the flags afterwards. The identity table, the unknown
 * brand scan and the brand map are also tested by themselves.
 */
#include "ExportFakes.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "BuilderCatalogue.h"

#include "applicability/ArticleIdListBuilder.h"
#include "applicability/BrandMap.h"
#include "applicability/PriceListColumns.h"
#include "catalogue/CatalogueConnection.h"
#include "platform/PriceListWorkbook.h"

#include <QTemporaryDir>
#include <QtTest>

namespace article_id_list_builder {

namespace {

// The price list of the main case, as the ";" table form in the ANSI code page: a header in
// lower case, a mapped brand, a blank brand, two articles of one number, quotes in a brand,
// a cross number, an article of another country.
const QByteArray StockList = "brand;NUMBER_PART;QUANTITY;PRICE;LOCATION\r\n"
                             "BOSCH;0 986 452 041;3;12.50;w1\r\n"
                             "Lada;2101-3501070;;;\r\n"
                             ";123;1;1;w2\r\n"
                             "MANN;W 712/75;2;5;\r\n"
                             "\"O'NEIL \"\"X\"\"\";ab-12;1;1,5;\r\n"
                             "BOSCH;oe-555;;;\r\n"
                             "BOSCH;X1;1;2;\r\n";

// Holds its own quotes, because it is compared as the raw bytes of the last cell.
const QByteArray NotFoundNote = "\"ART_ID and RELATED_ART_ID for this row not found\"";

} // namespace

class TestArticleIdListBuilder : public QObject {
    Q_OBJECT

private:
    BuilderCatalogue m_catalogue;
    // Price lists are written to the root of this folder and results to out/ below it, so the
    // results can be cleared alone.
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    FakeRunControl m_run;
    QStringList m_log;
    // Optional hook that lets a test act in the middle of a run; empty means the progress is
    // ignored.
    std::function<void(int, int, const QString&)> m_onProgress;

    // Ends in a slash because file names are appended to it directly, here and in the expected log
    // lines.
    QString out() const { return m_dir.filePath(QStringLiteral("out/")); }
    QString priceList(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    ArticleIdListOptions options(const QStringList& paths) const {
        ArticleIdListOptions o;
        o.priceLists = paths;
        // The names are in upper case while the main price list has "brand" in lower case: the
        // builder finds its columns in any letter case.
        o.brandColumn = QStringLiteral("BRAND");
        o.numberColumn = QStringLiteral("NUMBER_PART");
        o.quantityColumn = QStringLiteral("QUANTITY");
        o.priceColumn = QStringLiteral("PRICE");
        o.locationColumn = QStringLiteral("LOCATION");
        // The tag is the spelling in the price list and the content is the name that replaces it
        // before the search.
        o.brandMap = QString::fromUtf8("<Lada>ЛАДА</Lada>");
        o.outputFolder = out();
        o.countryId = Country;
        return o;
    }
    void run(const ArticleIdListOptions& o) {
        ArticleIdListServices services{m_prompter, m_run, [this](const QString& line) { m_log << line; },
                                       [this](int max, int value, const QString& text) {
                                           // Calling an empty std::function throws, so the hook is
                                           // tested first.
                                           if (m_onProgress)
                                               m_onProgress(max, value, text);
                                       }};
        // Declared before the builder and kept in the same scope, so the connection is still open
        // for the whole of create(). An exception from create() passes through to the test.
        CatalogueConnection connection(m_catalogue.connectionString());
        ArticleIdListBuilder builder(o, services);
        builder.create(connection);
    }
    QByteArray output(const QString& name) const { return readBytes(out() + name); }

private slots:
    void init();
    void cleanup();
    void createWritesMatchedAndNotFoundFiles();
    void equalsSignOpensTextCells();
    void priceListsWithoutColumnsOrRows();
    void stopInSecondOfThree_data();
    void stopInSecondOfThree();
    void unreadablePriceListEndsTheRun();
    void emptyListWritesNothing();
    void identityTableSkipsOtherCountries();
    void scanFindsUnknownBrands();
    void brandMap_data();
    void brandMap();
};

// Qt Test calls this before each test function and again for each data row, so the two stop cases
// do not see one another's files.
void TestArticleIdListBuilder::init() {
    QDir(out()).removeRecursively();
    // removeRecursively() deletes the folder itself too, so it has to be made again.
    QDir().mkpath(out());
    m_prompter.clear();
    // A fresh object clears both flags and also drops an event hook left by the last test.
    m_run = FakeRunControl();
    m_log.clear();
    // The hook of the stop test captures local variables by reference, so it must not be kept for
    // a later run.
    m_onProgress = nullptr;
}

void TestArticleIdListBuilder::cleanup() {
    QString why;
    // Fails when an expected question was never asked, which the test body alone would not notice.
    QVERIFY2(m_prompter.verify(&why), qPrintable(why));
    // The builder has to lower both flags however the run ended, including by an exception.
    QVERIFY(!m_run.isRunning);
    QVERIFY(!m_run.stop);
}

void TestArticleIdListBuilder::createWritesMatchedAndNotFoundFiles() {
    const QString path = priceList(QStringLiteral("stock.csv"), StockList);
    run(options({path}));

    // Ids and amounts stand bare, texts in quotes. An empty amount becomes 0, and 12.50 is written
    // with a comma but keeps its digits. The Lada row shows the mapped name in the ANSI code page.
    // W 712/75 fits articles 103 and 104, and 104 is written. The cross number oe-555 leads to
    // article 107, so that id goes into RELATED_ART_ID and the first id stays 0.
    QCOMPARE(
        output(QStringLiteral("stock.csv.csv")),
        QByteArray("QVR_ART_ID;RELATED_ART_ID;FOUND_IDBRAND;FOUN_DBRAND;FOUND_NUMBER_PART;YOURBRAND;"
                   "YOURNUMBER_PART;QUANTITY;PRICE;LOCATION;NOTE\r\n"
                   "101;0;10;\"BOSCH\";\"0 986 452 041\";\"BOSCH\";\"0 986 452 041\";3;12,50;\"w1\"\r\n"
                   "102;0;11;\"\xCB\xC0\xC4\xC0\";\"2101-3501070\";\"\xCB\xC0\xC4\xC0\";\"2101-3501070\";0;0;\"\"\r\n"
                   "0;0;0;\"\";\"\";\"\";\"123\";1;1;\"w2\";" +
                   NotFoundNote +
                   "\r\n"
                   "104;0;13;\"MANN\";\"W 712/75\";\"MANN\";\"W 712/75\";2;5;\"\"\r\n"
                   "105;0;12;\"O'NEIL \"\"X\"\"\";\"AB-12\";\"O'NEIL \"\"X\"\"\";\"ab-12\";1;1,5;\"\"\r\n"
                   "0;107;13;\"MANN\";\"Z-107\";\"BOSCH\";\"oe-555\";0;0;\"\"\r\n"
                   "0;0;0;\"\";\"\";\"BOSCH\";\"X1\";1;2;\"\";" +
                   NotFoundNote + "\r\n"));
    // Only the two rows without an id come here, with the price list's own values. They also stay
    // in the main file, marked by the note.
    QCOMPARE(output(QStringLiteral("NotFoundData_stock.csv.csv")),
             QByteArray("YOOURBRAND;YOURNUMBER_PART;QUANTITY;PRICE;LOCATION\r\n"
                        "\"\";\"123\";1;1;\"w2\"\r\n"
                        "\"BOSCH\";\"X1\";1;2;\"\"\r\n"));
    const QString tab = QStringLiteral("\t");
    // Row numbers count the header as row 1, so the blank brand on the fourth line of the list is
    // Row[4]. That row is logged twice, once for the empty brand and once for the id not found.
    QCOMPARE(m_log,
             QStringList({QStringLiteral("FILE : [") + path + QStringLiteral("] ======================"),
                          QStringLiteral("Load file [stock.csv]. Wait ..."), tab + QStringLiteral("Number row =8"),
                          tab + QStringLiteral("Number column =5"), tab + QStringLiteral("===="),
                          tab + QStringLiteral("Row[4]. Value of brand [BRAND] and/or number parts [NUMBER_PART] "
                                               "is empty or not found"),
                          tab + QStringLiteral("Row[4]. ART_ID and RELATED_ART_ID for this row not found"),
                          tab + QStringLiteral("Row[5]. For brand [MANN] and parts number [W 712/75] was found "
                                               "several products ART_ID : 103, 104"),
                          tab + QStringLiteral("Row[8]. ART_ID and RELATED_ART_ID for this row not found"),
                          tab + QStringLiteral("Created file of the description not found data [") + out() +
                              QStringLiteral("NotFoundData_stock.csv.csv]")}));

    // The matched list is a price list of the shop readers: its ids, amounts and quoted texts
    // read back whole.
    ReadWorkbookRange book;
    book.open(out() + QStringLiteral("stock.csv.csv"));
    const WorkbookRange v = book.read(book.rowCount());
    // Default column names are enough, so the header written by the builder must match what the
    // shop readers look for.
    const PriceListColumns c = FindPriceListColumns(v, PriceListColumnNames{});
    QCOMPARE(c.ArtIdColumn, 1);
    QCOMPARE(c.RelatedArtIdColumn, 2);
    QCOMPARE(c.LocationColumn, 10);
    // Sheet row 6 is the fifth data row. The written 1,5 is read back as 1.5, and the doubled
    // quotes of the brand become single ones again.
    const PriceListRow oneil = ReadPriceListRow(v, 6, c);
    QCOMPARE(oneil.ArtId, 105);
    QCOMPARE(oneil.Price, 1.5);
    QCOMPARE(v.text(6, 6), QStringLiteral("O'NEIL \"X\""));
    QCOMPARE(ReadPriceListRow(v, 2, c).Price, 12.5);
    QCOMPARE(ReadPriceListRow(v, 7, c).RelatedArtId, 107);
    QCOMPARE(v.text(8, 11), QStringLiteral("ART_ID and RELATED_ART_ID for this row not found"));
}

void TestArticleIdListBuilder::equalsSignOpensTextCells() {
    const QString path = priceList(QStringLiteral("stock.csv"), StockList);
    ArticleIdListOptions o = options({path});
    o.equalsOpener = true;
    run(o);
    // The split is at the line feed only, so each expected line still ends in a carriage return;
    // index 0 is the header.
    const QList<QByteArray> lines = output(QStringLiteral("stock.csv.csv")).split('\n');
    QCOMPARE(lines.value(1),
             QByteArray("101;0;10;=\"BOSCH\";=\"0 986 452 041\";=\"BOSCH\";=\"0 986 452 041\";3;12,50;=\"w1\"\r"));
    // The two empty identity cells and the note stay in plain quotes.
    QCOMPARE(lines.value(3), "0;0;0;\"\";\"\";=\"\";=\"123\";1;1;=\"w2\";" + NotFoundNote + "\r");
    QCOMPARE(output(QStringLiteral("NotFoundData_stock.csv.csv")).split('\n').value(1),
             QByteArray("=\"\";=\"123\";1;1;=\"w2\"\r"));

    ReadWorkbookRange book;
    book.open(out() + QStringLiteral("stock.csv.csv"));
    const WorkbookRange v = book.read(book.rowCount());
    // The equals sign belongs to the cell's notation, so the reader must give the same text as
    // without it.
    QCOMPARE(v.text(6, 6), QStringLiteral("O'NEIL \"X\""));
    QCOMPARE(v.text(3, 4), QString::fromUtf8("ЛАДА"));
}

// Missing brand or number column, and a list of names only, keep a header-only matched file and
// an empty not-found file; the next price list follows. A later column of the same name (in any
// letter case) takes the role over.
void TestArticleIdListBuilder::priceListsWithoutColumnsOrRows() {
    const QString noNumber = priceList(QStringLiteral("nonumber.csv"), "BRAND;PRICE\r\nBOSCH;1\r\n");
    const QString namesOnly = priceList(QStringLiteral("names.csv"), "BRAND;NUMBER_PART\r\n");
    // The first number column holds X and the later one a real number. The match with article 101
    // proves that the later column was used.
    const QString twice =
        priceList(QStringLiteral("twice.csv"), "NUMBER_PART;BRAND;number_part\r\nX;BOSCH;0 986 452 041\r\n");
    run(options({noNumber, namesOnly, twice}));
    const QByteArray header = "QVR_ART_ID;RELATED_ART_ID;FOUND_IDBRAND;FOUN_DBRAND;FOUND_NUMBER_PART;YOURBRAND;"
                              "YOURNUMBER_PART;QUANTITY;PRICE;LOCATION;NOTE\r\n";
    for (const char* name : {"nonumber.csv", "names.csv"}) {
        QCOMPARE(output(QString::fromLatin1(name) + QStringLiteral(".csv")), header);
        // An empty result file could look like none at all, so its existence is checked apart from
        // its content.
        QVERIFY(QFile::exists(out() + QStringLiteral("NotFoundData_") + QString::fromLatin1(name) +
                              QStringLiteral(".csv")));
        QCOMPARE(output(QStringLiteral("NotFoundData_") + QString::fromLatin1(name) + QStringLiteral(".csv")),
                 QByteArray());
    }
    // The list with both column names but no rows gets the same message as the one without a
    // number column, which makes two.
    QCOMPARE(m_log.count(QStringLiteral("\tNot found necessary name column of brand [BRAND] and/or number parts "
                                        "[NUMBER_PART]")),
             2);
    QCOMPARE(output(QStringLiteral("twice.csv.csv")),
             header + "101;0;10;\"BOSCH\";\"0 986 452 041\";\"BOSCH\";\"0 986 452 041\";0;0;\"\"\r\n");
}

void TestArticleIdListBuilder::stopInSecondOfThree_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addRow("confirmed") << true;
    QTest::addRow("declined") << false;
}

// A stop pressed while the second of three lists is under way is asked before the next row.
void TestArticleIdListBuilder::stopInSecondOfThree() {
    QFETCH(bool, confirm);
    // The catalogue has no such brand, so each row read leaves one countable not-found line and
    // the counts tell how far a run came.
    const QByteArray rows = "BRAND;NUMBER_PART\r\nNONE;1\r\nNONE;2\r\nNONE;3\r\n";
    const QStringList paths{priceList(QStringLiteral("a.csv"), rows), priceList(QStringLiteral("b.csv"), rows),
                            priceList(QStringLiteral("c.csv"), rows)};
    int files = 0;
    m_onProgress = [&](int, int value, const QString&) {
        if (value == 0)
            return;
        // Raises the flag at progress value 2 of the second list, the way a user would press stop
        // during the run.
        if (value == 2 && files == 2)
            m_run.stop = true;
    };
    // The number of FILE lines in the log tells which list is under way; it is refreshed whenever
    // the builder lets events through.
    m_run.onEvents = [&](FakeRunControl&) { files = int(m_log.filter(QStringLiteral("FILE : [")).size()); };
    // The question is expected once. After a "no" the builder must lower the flag itself, or the
    // next row would ask again.
    m_prompter.expect(QStringLiteral("Stop the create files (all first exported data will be saved) ?"),
                      confirm ? Prompter::Answer::Yes : Prompter::Answer::No);
    run(options(paths));

    const QByteArray notFoundLine = ";\"\";\"\";\"NONE\";";
    QCOMPARE(output(QStringLiteral("a.csv.csv")).count(notFoundLine), 3);
    // After a "yes" the one row already handled stays in both files; after a "no" all three rows
    // are there.
    QCOMPARE(output(QStringLiteral("b.csv.csv")).count(notFoundLine), confirm ? 1 : 3);
    QCOMPARE(output(QStringLiteral("NotFoundData_b.csv.csv")).count("\"NONE\""), confirm ? 1 : 3);
    // A confirmed stop ends the whole run, not only the current list, so the third file is never
    // created.
    QCOMPARE(QFile::exists(out() + QStringLiteral("c.csv.csv")), !confirm);
    QCOMPARE(m_log.filter(QStringLiteral("FILE : [")).size(), confirm ? 2 : 3);
    // The closing line for the not-found file is logged even when the run was stopped in the
    // middle of its list.
    QVERIFY(m_log.last().startsWith(QStringLiteral("\tCreated file of the description not found data [")));
}

// The list that cannot be read still gets both files (header only, empty), the run ends there
// and the failure goes to the caller; the flags are cleared.
void TestArticleIdListBuilder::unreadablePriceListEndsTheRun() {
    const QString good = priceList(QStringLiteral("good.csv"), "BRAND;NUMBER_PART\r\nBOSCH;X1\r\n");
    // The length is given because these bytes are binary; the content starts like the ZIP
    // container of an xlsx file but holds no workbook.
    const QString broken = priceList(QStringLiteral("broken.xlsx"), QByteArray("PK\x03\x04garbage", 11));
    const QString later = priceList(QStringLiteral("later.csv"), "BRAND;NUMBER_PART\r\nBOSCH;X1\r\n");
    QVERIFY_THROWS_EXCEPTION(WorkbookError, run(options({good, broken, later})));
    // The list before the broken one is complete: the header and one row.
    QCOMPARE(output(QStringLiteral("good.csv.csv")).count('\n'), 2);
    QCOMPARE(output(QStringLiteral("broken.xlsx.csv")).count('\n'), 1);
    QVERIFY(QFile::exists(out() + QStringLiteral("NotFoundData_broken.xlsx.csv")));
    QVERIFY(!QFile::exists(out() + QStringLiteral("later.csv.csv")));
    QCOMPARE(m_log.last(), QStringLiteral("\tCreated file of the description not found data [") + out() +
                               QStringLiteral("NotFoundData_broken.xlsx.csv]"));
}

void TestArticleIdListBuilder::emptyListWritesNothing() {
    run(options({}));
    QVERIFY(m_log.isEmpty());
    QVERIFY(QDir(out()).isEmpty());
}

void TestArticleIdListBuilder::identityTableSkipsOtherCountries() {
    CatalogueConnection connection(m_catalogue.connectionString());
    ArtIdBrandCodes codes;
    // Loading keeps only articles sold in the given country.
    codes.load(connection, Country);
    // The highest id is not a count: 108 here, with seven entries, because ids may have gaps.
    QCOMPARE(codes.maxId(), 108);
    QCOMPARE(codes.size(), size_t(7));
    QCOMPARE(codes.find(105).Brand, QStringLiteral("O'NEIL \"X\""));
    QCOMPARE(codes.find(105).Code, QStringLiteral("AB-12"));
    // find() gives an empty entry for an id that was not loaded, and the same for one above the
    // maximum, so a caller tests the fields and not a pointer.
    QCOMPARE(codes.find(106).SupId, 0); // not sold in the country
    QCOMPARE(codes.find(5000).Code, QString());
    // A second load replaces the first, so the seven earlier entries must not remain.
    codes.load(connection, 3); // no article has the bit
    QCOMPARE(codes.size(), size_t(0));
}

// The scan takes the first column named exactly as typed; known brands are those of the
// catalogue list (any case), of the map (exact key) and those found before (any case).
void TestArticleIdListBuilder::scanFindsUnknownBrands() {
    // Three columns differ only in letter case or place: the second is the first exact match, so
    // neither x nor IGNORED may be reported.
    const QString first = priceList(QStringLiteral("scan.csv"),
                                    "brand;BRAND;BRAND\r\n"
                                    "x;\xEB\xE0\xE4\xE0;IGNORED\r\n" // лада
                                    "x;Lada;IGNORED\r\n"
                                    "x;NEWCO;IGNORED\r\n"
                                    "x; ;IGNORED\r\n"
                                    "x;newco;IGNORED\r\n"
                                    "x;lada;IGNORED\r\n");
    const QString lower = priceList(QStringLiteral("lower.csv"), "brand\r\nZETA\r\n");
    // The list is extended, not replaced: OLD stays in front, and brands already in it count as
    // found before.
    QStringList unknown{QStringLiteral("OLD")};
    UnknownBrandScan scan{{first, lower},
                          QStringLiteral("BRAND"),
                          QString::fromUtf8("<Lada>ЛАДА</Lada>"),
                          {QString::fromUtf8("ЛАДА"), QStringLiteral("BOSCH")},
                          [this](const QString& line) { m_log << line; }};
    ScanUnknownBrands(scan, unknown);
    // "lada" is not the map's key "Lada": letter case counts there.
    QCOMPARE(unknown, QStringList({QStringLiteral("OLD"), QStringLiteral("NEWCO"), QStringLiteral("lada")}));
    const QString tab = QStringLiteral("\t");
    // In the first file, sheet row 5 holds only a blank and is logged as an empty cell, and newco
    // adds no line after NEWCO. The second file is skipped because its header is in lower case,
    // which the builder above would accept.
    QCOMPARE(m_log, QStringList({QStringLiteral("FILE : [") + first + QStringLiteral("] ======================"),
                                 tab + QStringLiteral("Number row =7"), tab + QStringLiteral("Number column =3"),
                                 tab + QStringLiteral("===="), tab + QStringLiteral("[Not found brand];\"NEWCO\""),
                                 tab + QStringLiteral("Error Cell[5,2]. Value [BRAND] is empty"),
                                 tab + QStringLiteral("[Not found brand];\"lada\""),
                                 QStringLiteral("FILE : [") + lower + QStringLiteral("] ======================"),
                                 tab + QStringLiteral("Number row =2"), tab + QStringLiteral("Number column =1"),
                                 tab + QStringLiteral("===="),
                                 tab + QStringLiteral("Not found necessary name column of brand [BRAND]")}));

    unknown.clear();
    // A file that cannot be opened ends the scan with an exception, as it does for the builder.
    scan.priceLists = {m_dir.filePath(QStringLiteral("none.xls"))};
    QVERIFY_THROWS_EXCEPTION(WorkbookError, ScanUnknownBrands(scan, unknown));
}

namespace {
// One map text with the lookups tried on it; an empty deleteLine means that the case does not test
// deletion.
struct MapCase {
    QString map;
    QString key;
    QString entry;
    QStringList view;
    QString deleteLine = {};
    QString afterDelete = {};
};
} // namespace

void TestArticleIdListBuilder::brandMap_data() {
    QTest::addColumn<MapCase>("c");
    // A key may contain a blank: the tag name is everything between the angle brackets, repeated
    // in the closing tag.
    QTest::addRow("two pairs") << MapCase{
        "<Lada>LADA</Lada><BOSCH ag>BOSCH</BOSCH ag>", "BOSCH ag",    "BOSCH",
        {"Lada = LADA", "BOSCH ag = BOSCH"},           "Lada = LADA", "<BOSCH ag>BOSCH</BOSCH ag>"};
    QTest::addRow("key case counts") << MapCase{"<Lada>LADA</Lada>", "LADA", "", {"Lada = LADA"}};
    // A pair with a blank value counts as no entry: it is left out of the view, and the lookup
    // falls back to the key itself.
    QTest::addRow("blank entry is none") << MapCase{"<A> </A>", "A", "", {}};
    // Deleting one spelling leaves the pair that differs only in case.
    QTest::addRow("delete exact pair only")
        << MapCase{"<ab>X</ab><AB>X</AB>", "AB", "X", {"ab = X", "AB = X"}, "AB = X", "<ab>X</ab>"};
    // Text before the first complete pair is passed over, and the opening tag C without its
    // closing tag ends the reading.
    QTest::addRow("unpaired tags end the view") << MapCase{"junk>x<A>B</A>><C>open", "A", "B", {"A = B"}};
    // The closing tag in front must not be taken as the end of the pair that opens later, so the
    // value is C and not B.
    QTest::addRow("closing tag first") << MapCase{"</A>B<A>C</A>", "A", "C", {"A = C"}};
}

void TestArticleIdListBuilder::brandMap() {
    QFETCH(MapCase, c);
    QCOMPARE(BrandMap::entry(c.map, c.key), c.entry);
    // mapped() never returns an empty text for a filled key: without an entry the brand keeps its
    // own spelling.
    QCOMPARE(BrandMap::mapped(c.map, c.key), c.entry.isEmpty() ? c.key : c.entry);
    QCOMPARE(BrandMap::viewLines(c.map), c.view);
    // Deletion takes a line exactly as viewLines() shows it and returns a new map text; the one
    // passed in is compared above and stays as it is.
    if (!c.deleteLine.isEmpty())
        QCOMPARE(BrandMap::withoutLine(c.map, c.deleteLine), c.afterDelete);
}

TARVELO_TEST_GUILESS_MAIN(TestArticleIdListBuilder)
} // namespace article_id_list_builder
#include "TestArticleIdListBuilder.moc"
