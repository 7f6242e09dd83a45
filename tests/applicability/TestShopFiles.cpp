/*
 * Checks how price lists become the two shop files, the import file with full product lines and
 * the update file with model, quantity and price. The first tests call the row, cell, line and
 * description functions directly with hand-made input. The later ones put lists into a temporary
 * folder, run the whole job through ShopRunFixture against a fixture catalogue, and compare the
 * written files byte for byte. StockList and pageDefaults() are shared by several of these runs,
 * so changing either changes the expected text in more than one test.
 */
#include "ExportTestContext.h"
#include "ShopCatalogueFixture.h"
#include "TestMain.h"

#include "applicability/ArticleIdListBuilder.h"
#include "applicability/ShopFiles.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "platform/AnsiCodec.h"
#include "platform/PriceListWorkbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace shop_files {

using ShopCells::PictureName;

namespace {
constexpr int Country = ShopCatalogue::Country;
constexpr int Language = ShopCatalogue::Language;

// The braces fill the struct by position, so the order here has to follow the order of its fields.
// The test lists below use these same headings.
PriceListColumnNames defaultNames() {
    return {QStringLiteral("BRAND"),         QStringLiteral("NUMBER_PART"), QStringLiteral("QUANTITY"),
            QStringLiteral("PRICE"),         QStringLiteral("LOCATION"),    QStringLiteral("QVR_ART_ID"),
            QStringLiteral("RELATED_ART_ID")};
}

// The options as a first start shows them, criteria and cross numbers off.
ShopFilesOptions pageDefaults() {
    // Fields not set here keep the defaults of ShopFilesOptions, and the tests lean on that:
    // descriptions() expects markup without setting html, and importLines() expects a SKU column
    // but no IMAGE column.
    ShopFilesOptions o;
    o.columns = defaultNames();
    // The order is root, brand folder, kind of file name and extension, as pictureAddresses() also
    // fills it.
    o.picture = {QStringLiteral("http://"), true, PictureName::ArtId, QStringLiteral("jpg")};
    o.statusValue = QStringLiteral("1");
    o.criteriaHeading = QStringLiteral("[<Criteria-of-parts>]");
    o.crossHeading = QStringLiteral("[<Cross-reference>]");
    o.stockStatusValue = QStringLiteral("2 - 3 Days");
    o.subtractValue = QStringLiteral("1");
    return o;
}

// Builds a row as if read from a list. An id of 0 stands for no id, and quantity and price default
// to 1 so that the row kind tests need not name them.
PriceListRow priceRow(int artId, int related, const QString& brand = {}, const QString& number = {},
                      const QString& location = {}, int quantity = 1, double price = 1) {
    PriceListRow r;
    r.ArtId = artId;
    r.RelatedArtId = related;
    r.Brand = brand;
    r.NumberPart = number;
    r.Location = location;
    r.Quantity = quantity;
    r.Price = price;
    return r;
}
} // namespace

// One row with the kind expected for each of the two files. Both kinds start as Skipped, so a case
// that gives just the row expects neither file to take it.
struct KindCase {
    PriceListRow row;
    ShopRowKind import = ShopRowKind::Skipped;
    ShopRowKind update = ShopRowKind::Skipped;
};

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. The class sits in a .cpp file, so the moc output has
// to be included at the end of the file for Q_OBJECT to link.
class TestShopFiles : public QObject {
    Q_OBJECT
private slots:
    void rowKind_data();
    void rowKind();
    void priceCells_data();
    void priceCells();
    void columnLookup();
    void importLines();
    void pictureAddresses_data();
    void pictureAddresses();
    void descriptions();
    void wholeRun();
    void stopInFirstList();
    void unreadableListEndsTheRun();
    void matchedListFeedsTheShopFiles();
    void realWorkbooks_data();
    void realWorkbooks();
};

void TestShopFiles::rowKind_data() {
    using K = ShopRowKind;
    // The column name has to equal the variable name in QFETCH, here c, or the fetch fails at run
    // time.
    QTest::addColumn<KindCase>("c");
    QTest::addRow("catalogue id") << KindCase{priceRow(10, 0), K::Catalogue, K::Catalogue};
    // A related row takes its maker and number from the list itself, which is why the next two
    // cases, lacking one of them, are skipped.
    QTest::addRow("related id with brand and number") << KindCase{priceRow(0, 10, "X", "N"), K::Related, K::Related};
    QTest::addRow("related id without brand") << KindCase{priceRow(0, 10, "", "N")};
    QTest::addRow("related id without number") << KindCase{priceRow(0, 10, "X", "")};
    QTest::addRow("both ids: the catalogue one counts")
        << KindCase{priceRow(20, 10, "X", "N"), K::Catalogue, K::Catalogue};
    // The two files differ here. With a related id present and no brand, the import file still
    // takes the row by its catalogue id while the update file drops it; the last row of StockList
    // shows the same in wholeRun().
    QTest::addRow("both ids, no brand: only the import file") << KindCase{priceRow(20, 10), K::Catalogue, K::Skipped};
    QTest::addRow("no id") << KindCase{priceRow(0, 0, "X", "N")};
    QTest::addRow("id above the range") << KindCase{priceRow(101, 0)};
    QTest::addRow("negative id") << KindCase{priceRow(-5, 0)};
    QTest::addRow("related id above the range") << KindCase{priceRow(0, 101, "X", "N")};
    // The limit belongs to the range: with 100 as the highest id, 100 is taken and 101 is skipped.
    QTest::addRow("last id of the range") << KindCase{priceRow(100, 0), K::Catalogue, K::Catalogue};
}

void TestShopFiles::rowKind() {
    QFETCH(KindCase, c);
    // The third argument is the highest id accepted, and the cases with 100 and 101 are chosen
    // around it.
    QCOMPARE(shopRowKind(ShopFile::Import, c.row, 100), c.import);
    QCOMPARE(shopRowKind(ShopFile::Update, c.row, 100), c.update);
}

void TestShopFiles::priceCells_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("text");
    QTest::addRow("zero") << 0.0 << "0";
    QTest::addRow("whole") << 7.0 << "7";
    QTest::addRow("half") << 12.5 << "12,5";
    // In doubles this sum is 0.30000000000000004, so the text has to be rounded to come out as
    // 0,3.
    QTest::addRow("binary fraction noise") << 0.1 + 0.2 << "0,3";
    // Ten significant digits have to survive. Qt's default of six would turn the number into
    // exponent form, and a thousands separator would also break the cell.
    QTest::addRow("many digits") << 1234567.125 << "1234567,125";
    QTest::addRow("negative") << -3.25 << "-3,25";
}

// Written with a comma on any locale.
void TestShopFiles::priceCells() {
    QFETCH(double, price);
    QFETCH(QString, text);
    QCOMPARE(ShopCells::priceText(price), text);
}

// A matched list names its brand and number YOURBRAND and YOURNUMBER_PART; the configured names
// still come first where a list has them.
void TestShopFiles::columnLookup() {
    QTemporaryDir dir;
    const QString matched = dir.filePath(QStringLiteral("matched.csv"));
    // The lower case yourbrand checks that headings are matched without regard to case. The data
    // row has an empty article id and a related id of 17, as a row matched by brand and number
    // would.
    writeBytes(matched, "QVR_ART_ID;RELATED_ART_ID;yourbrand;YOURNUMBER_PART;QUANTITY;PRICE\r\n;17;B;N-1;2;3\r\n");
    ReadWorkbookRange book;
    book.open(matched);
    WorkbookRange range = book.read(book.rowCount());
    PriceListColumns c = FindPriceListColumns(range, defaultNames());
    // Column numbers count from 1, so yourbrand, the third heading, gives 3.
    QCOMPARE(c.BrandColumn, 3);
    QCOMPARE(c.NumberPartColumn, 4);
    // Rows count from 1 as well and the headings take row 1, which makes row 2 the first with
    // data.
    const PriceListRow r = ReadPriceListRow(range, 2, c);
    QCOMPARE(r.Brand, QStringLiteral("B"));
    QCOMPARE(r.NumberPart, QStringLiteral("N-1"));

    const QString both = dir.filePath(QStringLiteral("both.csv"));
    writeBytes(both, "YOURBRAND;BRAND;QVR_ART_ID\r\n");
    // The same reader object is opened again, so a second open has to replace the workbook read
    // before.
    book.open(both);
    range = book.read(book.rowCount());
    c = FindPriceListColumns(range, defaultNames());
    // BRAND stands second and still wins over YOURBRAND in the first column, so the order of names
    // decides and not the order of columns.
    QCOMPARE(c.BrandColumn, 2);
    // 0 means that no heading matched, which cannot be confused with a real column since those
    // start at 1.
    QCOMPARE(c.NumberPartColumn, 0);
}

// One input is changed step by step: a known catalogue article, an unknown one, a related row, and
// a related row without article or location. Each step keeps what the former ones set, so the
// order of the blocks matters.
void TestShopFiles::importLines() {
    ShopFilesOptions o = pageDefaults();
    ShopLineInput in;
    // Month and day have one digit on purpose: the line has to show them without leading zeros.
    in.today = QDate(2024, 3, 5);
    in.opener = QStringLiteral(";\"");
    in.kind = ShopRowKind::Catalogue;
    in.row = priceRow(123, 0, "own", "own-1", "w1", 5, 12.5);
    // The text holds the characters that would break a cell. Both kinds of quote become a
    // backquote and a semicolon becomes a bar, so A'B;C is written as A`B|C. The brand and number
    // of the list row, own and own-1, must not show up for a catalogue row.
    in.article = {true, QStringLiteral("A'B;C"), QStringLiteral("0 986"), QStringLiteral("Pad \"set\""),
                  QStringLiteral("4047")};
    in.description = {QStringLiteral("it's"), QStringLiteral("X1,Y2")};

    QCOMPARE(shopFileHeader(ShopFile::Import, o),
             QByteArray("SKU;MANUFACTURER;MODEL;NAME;DESCRIPTION;UPC;STATUS;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE;"
                        "QUANTITY;PRICE;STOCK_STATUS;SUBTRACT;TAX_CLASS;LOCATION"));
    // The location follows the SKU and the model in square brackets but is left out of the name.
    // The cross list X1,Y2 from the description goes to the end of the tags, after id, maker and
    // number.
    QCOMPARE(
        shopImportLine(o, in),
        QByteArray("\"123[w1]\";\"A`B|C\";\"A`B|C 0 986[w1]\";\"A`B|C 0 986 - Pad `set`\";\"it`s\";\"4047\";1;"
                   "\"A`B|C,0 986\";\"ID123,A`B|C,0 986,X1,Y2\";\"2024-3-5\";5;12,5;\"2 - 3 Days\";1;\"\";\"w1\""));
    QCOMPARE(*shopUpdateLine(in), QByteArray("\"A`B|C 0 986[w1]\";5;12,5"));

    // The catalogue does not give the article: empty maker, model and name, the list's figures.
    in.article = {};
    in.description = {};
    // This opener makes its place in the line visible. For a catalogue row it starts the UPC cell,
    // giving =\"\", while the model keeps a plain quote.
    in.opener = QStringLiteral(";=\"");
    QCOMPARE(shopImportLine(o, in), QByteArray("\"123[w1]\";\"\";\"\";\"\";\"\";=\"\";1;\",\";\"ID123,,\";\"2024-3-5\";"
                                               "5;12,5;\"2 - 3 Days\";1;\"\";\"w1\""));
    // Without the article there is no model for the update file to name, so the result is empty
    // and must not be dereferenced.
    QVERIFY(!shopUpdateLine(in));

    // A related row: the list's brand and number, round brackets, no picture and no EAN.
    o.image = true;
    o.nameWithCode = false;
    o.stockStatus = o.subtract = o.taxClass = o.status = false;
    // From here the related id 77 becomes the SKU, and maker and model come from the list instead
    // of CAT and C1. The catalogue article still gives the name, which is the bare Filter because
    // nameWithCode is off.
    in.kind = ShopRowKind::Related;
    in.row = priceRow(0, 77, "MY;BRAND", "M-1", "w2", 3, 7);
    in.article = {true, QStringLiteral("CAT"), QStringLiteral("C1"), QStringLiteral("Filter"), QString()};
    // Each switched-off option has to take its heading away together with its cell, or the later
    // columns would shift against the header.
    QCOMPARE(shopFileHeader(ShopFile::Import, o),
             QByteArray("SKU;MANUFACTURER;MODEL;NAME;IMAGE;DESCRIPTION;UPC;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE;"
                        "QUANTITY;PRICE;LOCATION"));
    // For a related row the opener starts the model cell and the UPC cell stays plain, the reverse
    // of the catalogue row above. The IMAGE cell is present but empty.
    QCOMPARE(shopImportLine(o, in),
             QByteArray("\"77(w2)\";\"MY|BRAND\";=\"MY|BRAND M-1(w2)\";\"Filter\";\"\";\"\";\"\";"
                        "\"MY|BRAND,M-1\";\"ID77,MY|BRAND,M-1\";\"2024-3-5\";3;7;\"w2\""));
    QCOMPARE(*shopUpdateLine(in), QByteArray("\"MY|BRAND M-1(w2)\";3;7"));
    // A related row can do without the catalogue article: just the name goes empty, and the update
    // line is still made. With no location the brackets vanish too, instead of being left empty.
    in.article = {};
    o.sku = false;
    in.row.Location.clear();
    QCOMPARE(shopImportLine(o, in), QByteArray("\"MY|BRAND\";=\"MY|BRAND M-1\";\"\";\"\";\"\";\"\";\"MY|BRAND,M-1\";"
                                               "\"ID77,MY|BRAND,M-1\";\"2024-3-5\";3;7;\"\""));
    QCOMPARE(*shopUpdateLine(in), QByteArray("\"MY|BRAND M-1\";3;7"));
    QCOMPARE(shopFileHeader(ShopFile::Update, o), QByteArray("MODEL;QUANTITY;PRICE"));
    // The prefix goes before the file name, not before the path, and the extension is kept
    // although the content is semicolon-separated text.
    QCOMPARE(shopFileName(ShopFile::Update, QStringLiteral("/p/stock.xls")),
             QStringLiteral("/p/updatepriceandquantyti_stock.xls"));
}

void TestShopFiles::pictureAddresses_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("folder");
    // The enum travels as an int and is cast back in pictureAddresses(), so it needs no
    // registration as a metatype.
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("address");
    QTest::addRow("id") << "http://s/img" << false << int(PictureName::ArtId) << "jpg"
                        << "BOSCH"
                        << "http://s/img/123.jpg";
    // A root of blanks counts as empty, leaving the slash alone, and an extension that already has
    // its dot does not get a second one.
    QTest::addRow("blank root, dotted ext") << " " << false << int(PictureName::ArtId) << ".png"
                                            << "BOSCH"
                                            << "/123.png";
    // The name is the text \"BOSCH 0 986\" with each character as two hex digits: B is 42, O is
    // 4F, a blank is 20. It uses the number as printed, with its blank, not the search number
    // 0986.
    QTest::addRow("hex of brand and number") << "http://s/" << false << int(PictureName::Hex) << "jpg"
                                             << "BOSCH"
                                             << "http://s/424F534348203020393836.jpg";
    QTest::addRow("search number in the brand folder") << "http://s/" << true << int(PictureName::Number) << "jpg"
                                                       << "A & B"
                                                       << "http://s/A and B/0986.jpg";
    // Blanks are put around the word when the brand has none, so A&B and A & B lead to the same
    // folder.
    QTest::addRow("ampersand without blanks") << "http://s/" << true << int(PictureName::Number) << "jpg"
                                              << "A&B"
                                              << "http://s/A and B/0986.jpg";
    QTest::addRow("empty extension") << "http://s/" << false << int(PictureName::ArtId) << ""
                                     << "A"
                                     << "http://s/123.";
}

void TestShopFiles::pictureAddresses() {
    QFETCH(QString, root);
    QFETCH(bool, folder);
    QFETCH(int, name);
    QFETCH(QString, ext);
    QFETCH(QString, brand);
    QFETCH(QString, address);
    const ShopCells::PictureOptions o{root, folder, PictureName(name), ext};
    // The three texts are the printed number, the search number and the article id. They differ
    // from each other, so a mixed-up argument shows in the address.
    QCOMPARE(
        ShopCells::pictureAddress(o, brand, QStringLiteral("0 986"), QStringLiteral("0986"), QStringLiteral("123")),
        address);
}

void TestShopFiles::descriptions() {
    ShopFilesOptions o = pageDefaults();
    const ShopResultRows criteria{{QStringLiteral("Width"), QStringLiteral("17")},
                                  {QStringLiteral("Side"), QString()},
                                  {QStringLiteral("Mark"), QStringLiteral("yes")}};
    const ShopResultRows cross{{QStringLiteral("VAG"), QStringLiteral("1K0")}, {QString(), QStringLiteral("77")}};

    // Cross numbers feed the tags also when the description leaves them out.
    ShopDescription d = shopDescription(o, criteria, cross);
    QCOMPARE(d.text, QString());
    QCOMPARE(d.crossList, QStringLiteral("1K0,77"));

    o.criteria = o.cross = true;
    d = shopDescription(o, criteria, cross);
    // An empty value becomes &nbsp; so that its table cell is not empty. Lines in the markup end
    // with a lone \\r, unlike the plain form below, which uses \\r\\n.
    QCOMPARE(d.text, QStringLiteral("<p></p><p><strong>[<Criteria-of-parts>]</strong></p>\r"
                                    "<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>\r"
                                    "<tr><td>Width</td><td>17</td></tr>\r"
                                    "<tr><td>Side</td><td>&nbsp;</td></tr>\r"
                                    "<tr><td>Mark</td><td>yes</td></tr>\r"
                                    "</tbody></table><p></p><p><strong>[<Cross-reference>]</strong></p>\r"
                                    "<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>\r"
                                    "<tr><td>VAG</td><td>1K0</td></tr>\r"
                                    "<tr><td>&nbsp;</td><td>77</td></tr>\r"
                                    "</tbody></table>"));
    QCOMPARE(d.crossList, QStringLiteral("1K0,77"));
    // A NULL number leaves nothing in the list.
    QCOMPARE(shopDescription(o, {}, {{QStringLiteral("ATE"), QStringLiteral("9")}, {QStringLiteral("VAG"), QString()}})
                 .crossList,
             QStringLiteral("9"));

    o.html = false;
    d = shopDescription(o, criteria, cross);
    // Empty parts keep their blank in plain text: Side is followed by one before the comma, and
    // the empty maker leaves two blanks before 77, one from the separator and one from the pair.
    QCOMPARE(d.text, QStringLiteral("[<Criteria-of-parts>]\r\nWidth 17, Side , Mark yes\r\n\r\n"
                                    "[<Cross-reference>]\r\nVAG 1K0,  77"));
    QCOMPARE(d.crossList, QStringLiteral("1K0,77"));
    d = shopDescription(o, {}, cross);
    // With no criteria rows their heading and the blank line after it are left out, even though
    // the option is on.
    QCOMPARE(d.text, QStringLiteral("[<Cross-reference>]\r\nVAG 1K0,  77"));

    // The cell: quotes to backquotes, at most 30000 characters.
    QCOMPARE(ShopCells::descriptionCellText(QString(40000, u'x')).size(), 30000);
}

namespace {
// One run of the shop files on the fixture, the page's stop request in the hands of the test.
struct ShopRunFixture {
    ShopCatalogue catalogue;
    ExportTestContext t;
    QTemporaryDir dir;
    bool stopRequest = false;

    ShopRunFixture() {
        const QString cs = catalogue.connectionString();
        // Whatever route is asked for, the cursor opens on the fixture catalogue. The connection
        // string is captured by value and so does not depend on the local variable.
        t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void run(ShopFile file, const ShopFilesOptions& o) {
        ShopFilesRun::Services s;
        // The run reads the flag through one function and resets it through the other, which lets
        // a test raise a stop in the middle of a run.
        s.stopRequested = [this] { return stopRequest; };
        s.clearStop = [this] { stopRequest = false; };
        const QString cs = catalogue.connectionString();
        s.rangeQuery = [cs](const QString& sql) {
            CatalogueQuery q(cs);
            q.open(sql);
            // Gives the first value of the first record, or an invalid QVariant when the query
            // finds nothing.
            return q.eof() ? QVariant() : q.value(0);
        };
        s.exportCountryId = Country;
        s.exportLanguageId = Language;
        ShopFilesRun(t.ctx, s).run(file, o);
    }
};

// Seven rows for the different paths. The update file takes the first three. The import file takes
// those, the unknown article 9000 and the last row with both ids. Neither takes the related row
// without a brand nor the id 99999999. Prices come with a point and with a comma, and both have to
// be read.
const QByteArray StockList = "QVR_ART_ID;RELATED_ART_ID;BRAND;NUMBER_PART;QUANTITY;PRICE;LOCATION\r\n"
                             "9001;;;;5;12.5;\r\n"
                             "9001;;;;2;10,5;w1\r\n"
                             ";9001;MY'BRAND;MB-1;3;7;w2\r\n"
                             ";9001;;MB-2;1;1;\r\n"
                             "9000;;;;1;2;\r\n"
                             "99999999;;;;1;1;\r\n"
                             "9001;9001;;;4;4;\r\n";
} // namespace

void TestShopFiles::wholeRun() {
    ShopRunFixture f;
    writeBytes(f.path(QStringLiteral("stock.csv")), StockList);
    ShopFilesOptions o = pageDefaults();
    // The missing list comes first to show that it is passed over without an output file and does
    // not keep the next list from being handled.
    o.priceListPaths = {f.path(QStringLiteral("missing.csv")), f.path(QStringLiteral("stock.csv"))};
    o.criteria = o.cross = true;
    o.originalNumbers = o.otherNumbers = true;
    o.html = false;
    // The operator's own file of the name a plain temporary file would take stays as it is.
    writeBytes(f.path(QStringLiteral("updatepriceandquantyti_stock.csv.tmp")), "mine");
    // Another copy's start while each file is written takes none of them.
    f.t.files.sweepAtClose = true;

    f.run(ShopFile::Update, o);
    // Without at least one sweep the zero on the next line would prove nothing.
    QVERIFY(f.t.files.sweeps > 0);
    QCOMPARE(f.t.files.sweptElsewhere, 0);
    QCOMPARE(readBytes(f.path(QStringLiteral("updatepriceandquantyti_stock.csv.tmp"))), QByteArray("mine"));
    // The folder may hold no dot files after the run, so temporary files of that kind have to be
    // gone by then.
    QCOMPARE(QDir(f.path(QString())).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(readBytes(f.path(QStringLiteral("updatepriceandquantyti_stock.csv"))),
             QByteArray("MODEL;QUANTITY;PRICE\r\n"
                        "\"BO`SCH|X 0 986\";5;12,5\r\n"
                        "\"BO`SCH|X 0 986[w1]\";2;10,5\r\n"
                        "\"MY`BRAND MB-1(w2)\";3;7\r\n"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("updatepriceandquantyti_missing.csv"))));
    QVERIFY(f.t.log.lines.contains(QStringLiteral("   Load file of price-list [stock.csv]. Wait ...")));

    // The second run uses the same folder and fixture. The expected lines hold a fixed day, so the
    // run's date cannot come from the system clock.
    f.run(ShopFile::Import, o);
    // All rows with 9001 share this text, the related one included. The line breaks stay inside
    // the quoted cell, so one record spans several lines of the file.
    const QByteArray description = "\"[<Criteria-of-parts>]\r\nWidth 17.5, Fitting position front axle\r\n\r\n"
                                   "[<Cross-reference>]\r\nVAG 1K0698151, VAG 13046\"";
    // Stock status, subtract and tax class are equal for each row; the location cell that closes
    // the line is added separately.
    const QByteArray tail = ";\"2 - 3 Days\";1;\"\";";
    QCOMPARE(readBytes(f.path(QStringLiteral("updateproduct_stock.csv"))),
             "SKU;MANUFACTURER;MODEL;NAME;DESCRIPTION;UPC;STATUS;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE;QUANTITY;"
             "PRICE;STOCK_STATUS;SUBTRACT;TAX_CLASS;LOCATION\r\n"
             "\"9001\";\"BO`SCH|X\";\"BO`SCH|X 0 986\";\"BO`SCH|X 0 986 - Brake pad\";" +
                 description +
                 ";\"4047024\";1;\"BO`SCH|X,0 986\";\"ID9001,BO`SCH|X,0 986,1K0698151,13046\";\"2026-12-14\";5;12,5" +
                 tail + "\"\"\r\n" +
                 "\"9001[w1]\";\"BO`SCH|X\";\"BO`SCH|X 0 986[w1]\";\"BO`SCH|X 0 986 - Brake pad\";" + description +
                 ";\"4047024\";1;\"BO`SCH|X,0 986\";\"ID9001,BO`SCH|X,0 986,1K0698151,13046\";\"2026-12-14\";2;10,5" +
                 tail + "\"w1\"\r\n" +
                 "\"9001(w2)\";\"MY`BRAND\";\"MY`BRAND MB-1(w2)\";\"MY`BRAND MB-1 - Brake pad\";" + description +
                 ";\"\";1;\"MY`BRAND,MB-1\";\"ID9001,MY`BRAND,MB-1,1K0698151,13046\";\"2026-12-14\";3;7" + tail +
                 "\"w2\"\r\n" + "\"9000\";\"\";\"\";\"\";\"\";\"\";1;\",\";\"ID9000,,\";\"2026-12-14\";1;2" + tail +
                 "\"\"\r\n" + "\"9001\";\"BO`SCH|X\";\"BO`SCH|X 0 986\";\"BO`SCH|X 0 986 - Brake pad\";" + description +
                 ";\"4047024\";1;\"BO`SCH|X,0 986\";\"ID9001,BO`SCH|X,0 986,1K0698151,13046\";\"2026-12-14\";4;4" +
                 tail + "\"\"\r\n");
    QVERIFY(f.t.prompter.verify());
}

// A stop confirmed in the first of two lists keeps that file's lines and starts no further list.
void TestShopFiles::stopInFirstList() {
    ShopRunFixture f;
    writeBytes(f.path(QStringLiteral("a.csv")), StockList);
    writeBytes(f.path(QStringLiteral("b.csv")), StockList);
    writeBytes(f.path(QStringLiteral("no-ids.csv")), "BRAND;NUMBER_PART;PRICE\r\nX;N;1\r\n");
    ShopFilesOptions o = pageDefaults();
    // The list without id columns goes first. It is logged and gets a header-only file, and the
    // run then goes on to a.csv.
    o.priceListPaths = {f.path(QStringLiteral("no-ids.csv")), f.path(QStringLiteral("a.csv")),
                        f.path(QStringLiteral("b.csv"))};
    int rows = 0;
    f.t.run.onEvents = [&](FakeRunControl&) {
        // no-ids.csv has two lines, so step 3 is first reached in a.csv, whose file then ends
        // after its first data row. The counter raises the request once; a later event at the same
        // step does not raise it again after the run has cleared it.
        if (f.t.progress.text(Progress::Step) == QStringLiteral("3") && ++rows == 1)
            f.stopRequest = true;
    };
    // The answer has to be queued before the run starts, as the question comes up while run() is
    // still working.
    f.t.prompter.expect(QStringLiteral("Stop the create files"), Prompter::Answer::Yes);
    f.run(ShopFile::Update, o);
    QCOMPARE(readBytes(f.path(QStringLiteral("updatepriceandquantyti_no-ids.csv"))),
             QByteArray("MODEL;QUANTITY;PRICE\r\n"));
    QVERIFY(f.t.log.lines.contains(
        QStringLiteral("   Not found necessary name column of ART_ID or POZ_RELATED_ART_ID to table [no-ids.csv]")));
    QCOMPARE(readBytes(f.path(QStringLiteral("updatepriceandquantyti_a.csv"))),
             QByteArray("MODEL;QUANTITY;PRICE\r\n\"BO`SCH|X 0 986\";5;12,5\r\n"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("updatepriceandquantyti_b.csv"))));
    QVERIFY(f.t.prompter.verify());
    // The table display has to be back at its idle dashes after a stopped run too.
    QCOMPARE(f.t.progress.text(Progress::Table), QStringLiteral("-----"));
}

// A listed file that is no workbook ends the run with its failure; the file under way keeps its
// header and the later lists are not read.
void TestShopFiles::unreadableListEndsTheRun() {
    ShopRunFixture f;
    // The bytes begin like a zip archive, which an xlsx file is, but what follows cannot be
    // unpacked.
    writeBytes(f.path(QStringLiteral("broken.xlsx")), QByteArray("PK\x03\x04", 4) + " not a zip");
    writeBytes(f.path(QStringLiteral("b.csv")), StockList);
    ShopFilesOptions o = pageDefaults();
    o.priceListPaths = {f.path(QStringLiteral("broken.xlsx")), f.path(QStringLiteral("b.csv"))};
    bool thrown = false;
    // The failure is caught here so that the files left behind can still be checked after it.
    try {
        f.run(ShopFile::Update, o);
    } catch (const std::exception&) {
        thrown = true;
    }
    QVERIFY(thrown);
    // The header is there although the list could not be read, so it has to be written before the
    // workbook is opened.
    QCOMPARE(readBytes(f.path(QStringLiteral("updatepriceandquantyti_broken.xlsx"))),
             QByteArray("MODEL;QUANTITY;PRICE\r\n"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("updatepriceandquantyti_b.csv"))));
}

// The operator's own list goes through the article-id list builder; its matched list, whose brand
// and number columns carry the builder's own names, then feeds the update file with the
// configured default names.
void TestShopFiles::matchedListFeedsTheShopFiles() {
    ShopRunFixture f;
    // The second row names an article that finds no match, and it has to be absent from the update
    // file at the end.
    writeBytes(f.path(QStringLiteral("mine.csv")), "BRAND;NUMBER_PART;QUANTITY;PRICE;LOCATION\r\n"
                                                   "VAG;1K0698151;2;15.5;w1\r\n"
                                                   "ZZZ;1;1;1;\r\n");
    QDir(f.dir.path()).mkpath(QStringLiteral("out"));
    ArticleIdListOptions b;
    b.priceLists = {f.path(QStringLiteral("mine.csv"))};
    b.brandColumn = QStringLiteral("BRAND");
    b.numberColumn = QStringLiteral("NUMBER_PART");
    b.quantityColumn = QStringLiteral("QUANTITY");
    b.priceColumn = QStringLiteral("PRICE");
    b.locationColumn = QStringLiteral("LOCATION");
    // The closing slash is needed, since file names are appended to this folder directly further
    // down.
    b.outputFolder = f.path(QStringLiteral("out/"));
    b.countryId = Country;
    QStringList builderLog;
    ArticleIdListServices services{f.t.prompter, f.t.run, [&](const QString& line) { builderLog << line; }};
    {
        // The connection lives in this block alone, so the builder's work is finished and its
        // connection gone before the shop run queries the catalogue.
        CatalogueConnection connection(f.catalogue.connectionString());
        ArticleIdListBuilder(b, services).create(connection);
    }
    // Just the file name of matchedFileName() is used, because the list itself lies in the parent
    // folder and the result in out.
    const QString matched =
        b.outputFolder + QFileInfo(ArticleIdListBuilder::matchedFileName(b.priceLists[0])).fileName();
    // The builder's log becomes the failure message, which tells why no matched list was made.
    QVERIFY2(QFile::exists(matched), qPrintable(builderLog.join('\n')));

    ShopFilesOptions o = pageDefaults();
    o.priceListPaths = {matched};
    f.run(ShopFile::Update, o);
    // The round brackets show that the row came through as a related one: the model is built from
    // the list's own brand and number, found under the YOURBRAND headings.
    QCOMPARE(readBytes(b.outputFolder + QStringLiteral("updatepriceandquantyti_") + QFileInfo(matched).fileName()),
             QByteArray("MODEL;QUANTITY;PRICE\r\n\"VAG 1K0698151(w1)\";2;15,5\r\n"));
}

void TestShopFiles::realWorkbooks_data() {
    QTest::addColumn<QString>("name");
    QTest::addRow("xlsx") << "stock.xlsx";
    QTest::addRow("xls") << "stock.xls";
}

// Workbooks saved by LibreOffice: numbers, a date column, a row without id, a blank-padded brand.
void TestShopFiles::realWorkbooks() {
    QFETCH(QString, name);
    ShopRunFixture f;
    // The workbook is copied because the shop file is written beside its list, and the test data
    // folder should stay unchanged.
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/pricelists/") + name, f.path(name)));
    // The workbook rows refer to ids 1001 and 1003, so both articles have to be added before the
    // run for their models to be found.
    f.catalogue.exec("INSERT INTO TOF_ARTICLES VALUES (1001, '0 986 452 041', 9101, NULL, 770001, ?)",
                     {DemoCatalogueFixture::Everywhere});
    f.catalogue.exec("INSERT INTO TOF_ARTICLES VALUES (1003, '00123', 9102, NULL, 770001, ?)",
                     {DemoCatalogueFixture::Everywhere});
    ShopFilesOptions o = pageDefaults();
    o.priceListPaths = {f.path(name)};
    f.run(ShopFile::Update, o);
    // Both formats must give the same bytes. The number 00123 keeps its leading zeros, and the
    // large price is written out in full, without an exponent.
    QCOMPARE(
        readBytes(f.path(QStringLiteral("updatepriceandquantyti_") + name)),
        QByteArray("MODEL;QUANTITY;PRICE\r\n\"BO`SCH|X 0 986 452 041[w1]\";3;12,5\r\n\"VAG 00123\";7;1250000,75\r\n"));
}

TARVELO_TEST_GUILESS_MAIN(TestShopFiles)
} // namespace shop_files
#include "TestShopFiles.moc"
