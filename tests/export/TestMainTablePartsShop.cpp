// The shop variant of the parts table: header, row, picture URL, description and date.
#include "ExportTestContext.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "export/tables/MainTableParts.h"
#include "export/tables/MainTablePartsShop.h"

#include <QtTest>

namespace main_table_parts_shop {

namespace {

// The id and n1 both hold 17, so an expected 17 does not tell which of the two was read. n5 stays
// "A1" whatever number is passed in.
PartsArticle pad(const QByteArray& number = "A-1", const QByteArray& brand = "X") {
    PartsArticle a;
    a.id = 17;
    a.n1 = "17";
    a.n2 = number;
    a.n3 = "Pad";
    a.n4 = "4006";
    a.n5 = "A1";
    a.brand = brand;
    return a;
}

// The fullRow() test relies on the defaults left alone here: SKU, UPC and STATUS on, picture off,
// number in the name, HTML description, criteria and cross numbers both on.
PartsOptions shop() {
    PartsOptions o;
    o.shop = true;
    o.shopOptions.criteriaHeading = QStringLiteral("Criteria of parts");
    o.shopOptions.crossHeading = QStringLiteral("Cross reference");
    return o;
}

// A line feed ends a record and [=>] parts label from value. The second record is blank on both
// sides and still becomes a table row of two &nbsp; cells, while the last line feed starts no
// third row.
const QByteArray Criteria = "W[=>]1\n[=>]  \n";
const QByteArray Cross = "VAG[=>]N1\nBMW[=>]N2";
// The attributes hold no double quotes, which would end the quoted cell around the description,
// and the lines end with CR alone. This constant must stay above HtmlDescription, since constants
// in one source file are initialised from top to bottom.
const QByteArray Table = "<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>\r";
const QByteArray HtmlDescription = "<p></p><p><strong>Criteria of parts</strong></p>\r" + Table +
                                   "<tr>\r<td>W</td><td>1</td></tr>\r<tr>\r<td>&nbsp;</td><td>&nbsp;</td></tr>\r"
                                   "</tbody></table>\r"
                                   "<p></p><p><strong>Cross reference</strong></p>\r" +
                                   Table +
                                   "<tr>\r<td>VAG</td><td>N1</td></tr>\r<tr>\r<td>BMW</td><td>N2</td></tr>\r"
                                   "</tbody></table>\r";

// The rows fill this by position: SKU, image, UPC, status. A new flag put between them would
// silently shift the values that follow.
struct HeaderCase {
    bool sku = true, image = false, upc = true, status = true;
    QByteArray header;
};
struct UrlCase {
    QString folder;
    bool brandFolder = true;
    ShopPartsOptions::ImageName name = ShopPartsOptions::ImageName::ArticleId;
    QString format;
    QByteArray brand;
    QByteArray url;
};

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same base name once for
// each row added. The class has no fields, so nothing carries over from one slot to the next.
class TestMainTablePartsShop : public QObject {
    Q_OBJECT
private slots:
    void header_data() {
        QTest::addColumn<HeaderCase>("c");
        QTest::addRow("defaults") << HeaderCase{true, false, true, true,
                                                "SKU;MANUFACTURER;MODEL;NAME;DESCRIPTION;UPC;STATUS;META_KEYWORD;"
                                                "PRODUCT_TAGS;DATA_AVAILABLE"};
        // With all four flags off seven columns remain, and none of these flags can remove them.
        QTest::addRow("no SKU: starts with the maker") << HeaderCase{
            false, false, false, false, "MANUFACTURER;MODEL;NAME;DESCRIPTION;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE"};
        QTest::addRow("every column") << HeaderCase{true, true, true, true,
                                                    "SKU;MANUFACTURER;MODEL;NAME;IMAGE;DESCRIPTION;UPC;STATUS;"
                                                    "META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE"};
    }
    void header() {
        QFETCH(HeaderCase, c);
        PartsOptions o = shop();
        o.shopOptions.withSku = c.sku;
        o.shopOptions.withImage = c.image;
        o.shopOptions.withUpc = c.upc;
        o.shopOptions.withStatus = c.status;
        o.withPrices = true; // never in the shop table
        // A currency is passed along with the prices option, so a price column would have
        // something to name if it got into the shop header.
        QCOMPARE(partsHeader(o, CurrencyColumns({QStringLiteral("EUR")})), c.header);
        QCOMPARE(partsStem(o), QStringLiteral("MainTableParts_CRM"));
    }

    void fullRow() {
        const PartsOptions o = shop();
        // The last argument opens the MODEL and UPC cells only, giving ;="X A-1" and ;="4006". The
        // other text cells open with a plain quote, STATUS is a bare 1, and the date has no
        // leading zeros: 5 March gives 2026-3-5.
        const QByteArray row = shopPartsRow(o, pad(), Criteria, Cross, QDate(2026, 3, 5), ";=\"");
        QCOMPARE(row, "\"17\";\"X\";=\"X A-1\";\"X A-1 - Pad\";\"" + HtmlDescription +
                          "\";=\"4006\";1;\"X,A-1\";\"ID17,X,A-1,A1,N1,N2\";\"2026-3-5\"");
    }

    void withoutOptionalColumns() {
        PartsOptions o = shop();
        o.shopOptions.withSku = false;
        o.shopOptions.nameWithNumber = false;
        o.shopOptions.withUpc = false;
        o.shopOptions.withStatus = false;
        o.withCriteria = false;
        o.withCross = false;
        // Without the SKU the row starts at the maker with no separator before it. The description
        // stays as an empty cell, which keeps the row in step with the header. Switching the cross
        // list off also takes N1 and N2 out of the tags, though Cross is still passed.
        QCOMPARE(shopPartsRow(o, pad(), Criteria, Cross, QDate(2026, 12, 14), ";\""),
                 QByteArray("\"X\";\"X A-1\";\"Pad\";\"\";\"X,A-1\";\"ID17,X,A-1,A1\";\"2026-12-14\""));
    }

    // Through the parts table's row: the shop row is written with the run's date.
    void rowThroughPartsTable() {
        ExportTestContext t;
        t.clock.when = QDateTime(QDate(2031, 3, 5), QTime(0, 0));
        PartsRun run;
        run.options = shop();
        // With both lists off the window below can stay empty. The test with line breaks needs the
        // criteria, so it adds one and marks them as loaded.
        run.options.withCriteria = false;
        run.options.withCross = false;
        ValuesRow r{{"N1", "17"},   {"N2", "A-1"},  {"N3", "Pad"},    {"N4", "4006"},         {"N5", "A1"},
                    {"BRAND", "X"}, {"STATUS", ""}, {"BRANDID", "1"}, {"ADDITIONAL", "more"}, {"USER", ""}};
        PartsWindow w;
        QVERIFY(partsRow(run, w, r, t.ctx).endsWith(";\"2031-3-5\""));
    }

    // The number as shown and its normalised form, once when they are the same; the cross numbers
    // are the same with either description form.
    void productTags_data() {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("html");
        QTest::addColumn<QByteArray>("tags");
        QTest::addRow("A-1, html") << QByteArray("A-1") << true << QByteArray("ID17,X,A-1,A1,N1,N2");
        QTest::addRow("A-1, plain") << QByteArray("A-1") << false << QByteArray("ID17,X,A-1,A1,N1,N2");
        QTest::addRow("already normalised") << QByteArray("A1") << true << QByteArray("ID17,X,A1,N1,N2");
        QTest::addRow("lower case is not normalised") << QByteArray("a1") << true << QByteArray("ID17,X,a1,A1,N1,N2");
        // A double quote in a number would end the cell early.
        QTest::addRow("double quote") << QByteArray("A\"1") << true << QByteArray("ID17,X,A`1,A1,N1,N2");
    }
    void productTags() {
        QFETCH(QByteArray, number);
        QFETCH(bool, html);
        QFETCH(QByteArray, tags);
        PartsOptions o = shop();
        o.shopOptions.htmlDescription = html;
        // The description form is the only option that varies here, so only the end of the row is
        // compared.
        const QByteArray row = shopPartsRow(o, pad(number), Criteria, Cross, QDate(2026, 3, 5), ";\"");
        // The separator and quote before the tags pin the start of the cell: an extra tag in front
        // of ID17 would fail the check.
        QVERIFY2(row.endsWith(";\"" + tags + "\";\"2026-3-5\""), row.constData());
    }

    // MODEL, NAME, UPC and META_KEYWORD take the number as it came, but never a double quote.
    void quotesInNumbers() {
        // n5 is still "A1" here, yet the expected tags end with N1. The normalised form is thus
        // worked out from the number itself: N"1' loses both quotes and becomes N1, while the
        // shown form only turns the double quote into a backquote.
        PartsArticle a = pad("N\"1'");
        a.n4 = "4\"0";
        PartsOptions o = shop();
        o.withCriteria = false;
        o.withCross = false;
        QCOMPARE(shopPartsRow(o, a, {}, {}, QDate(2026, 3, 5), ";\""),
                 QByteArray("\"17\";\"X\";\"X N`1'\";\"X N`1' - Pad\";\"\";\"4`0\";1;\"X,N`1'\";\"ID17,X,N`1',N1\";"
                            "\"2026-3-5\""));
    }

    // A criterion whose value holds CR LF stays one row of the description's table (no stray
    // "second line" row), and no cell of the row holds a line feed; in the "=" form a ";" in the
    // number does not split the MODEL and UPC cells.
    void catalogueTextsWithLineBreaks() {
        ExportTestContext t;
        t.clock.when = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
        t.equalsOpener = true;
        PartsRun run;
        run.options = shop();
        run.options.withCross = false;
        ValuesRow r{{"N1", "17"},       {"N2", "A;1"},  {"N3", "Brake\r\npad"}, {"N4", "40;06"},
                    {"N5", "A1"},       {"BRAND", "X"}, {"STATUS", ""},        {"BRANDID", "1"},
                    {"ADDITIONAL", ""}, {"USER", ""}};
        PartsWindow w;
        // The criterion is stored under 17, the same id as N1 in the row, which is how the row
        // finds it.
        w.criteria.add(17, "Width", "12 mm\r\nsecond line");
        w.criteria.markLoaded();
        const QByteArray row = partsRow(run, w, r, t.ctx);
        // CR and LF each become a space, hence the two spaces in "Brake  pad". In the "=" cells
        // the semicolon turns into a comma and a space, so A;1 reads "A, 1", while the plain cells
        // keep A;1.
        QCOMPARE(row, "\"17\";\"X\";=\"X A, 1\";\"X A;1 - Brake  pad\";\"<p></p><p><strong>Criteria of "
                      "parts</strong></p>\r" +
                          Table +
                          "<tr>\r<td>Width</td><td>12 mm  second line</td></tr>\r</tbody></table>\r\";=\"40, 06\";1;"
                          "\"X,A;1\";\"ID17,X,A;1,A1\";\"2026-3-5\"");
    }

    void plainDescription() {
        const PartsOptions o = [] {
            PartsOptions p = shop();
            p.shopOptions.htmlDescription = false;
            return p;
        }();
        // The criteria list ends with a comma: its text ends with a line feed.
        QCOMPARE(shopDescription(o, "W[=>]1\nH[=>]2\n", Cross),
                 QByteArray("Criteria of parts\r\nW 1, H 2,\r\n\r\nCross reference\r\nVAG N1, BMW N2"));
        // With no criteria their heading goes too, and so does the blank line between the two
        // parts.
        QCOMPARE(shopDescription(o, {}, Cross), QByteArray("Cross reference\r\nVAG N1, BMW N2"));
        QCOMPARE(shopDescription(o, " \n", {}), QByteArray());
    }

    void htmlDescription() {
        const PartsOptions o = shop();
        QCOMPARE(shopDescription(o, Criteria, Cross), HtmlDescription);
        PartsOptions noCross = o;
        noCross.withCross = false;
        QVERIFY(!shopDescription(noCross, Criteria, Cross).contains("Cross reference"));
        // A list that is blank as a whole gives no section, unlike the blank record within
        // Criteria, which keeps its row.
        QCOMPARE(shopDescription(o, "\n", ""), QByteArray());
    }

    void descriptionCut() {
        PartsOptions o = shop();
        o.shopOptions.htmlDescription = false;
        o.withCross = false;
        // The leading single quote shows that the description turns it into a backquote too, which
        // the number cells do not do.
        const QByteArray value = "'" + QByteArray(40000, 'v');
        const QByteArray row = shopPartsRow(o, pad(), "W[=>]" + value + "\n", {}, QDate(2026, 3, 5), ";\"");
        // The cell text is cut at 30000 characters. The heading takes 17, CR LF 2, "W " 2 and the
        // backquote 1, together 22, which leaves 29978 of the 40000 letters.
        const QByteArray cell = "\"Criteria of parts\r\nW `" + QByteArray(30000 - 22, 'v') + "\";";
        // The UPC cell right after the cut text shows that the closing quote and the rest of the
        // row survive the cut.
        QVERIFY(row.contains(";" + cell + "\"4006\""));
    }

    void pictureUrl_data() {
        QTest::addColumn<UrlCase>("c");
        using N = ShopPartsOptions::ImageName;
        // A missing slash after the folder and a missing dot before the format are added; the next
        // row brings both and gets neither twice. An ampersand becomes "and" with one space on
        // each side, whether or not it had spaces.
        QTest::addRow("folder without slash, brand A & B")
            << UrlCase{"http://shop/img", true, N::ArticleId, "jpg", "A & B", "http://shop/img/A and B/17.jpg"};
        QTest::addRow("brand A&B") << UrlCase{
            "http://shop/img/", true, N::ArticleId, ".png", "A&B", "http://shop/img/A and B/17.png"};
        QTest::addRow("brand A & B&C") << UrlCase{"u/", true, N::ArticleId, "jpg", "A & B&C", "u/A and B and C/17.jpg"};
        QTest::addRow("blank folder starts at /") << UrlCase{"   ", false, N::Number, "JPG", "X", "/A1.JPG"};
        // The name is "X A-1", brand, space and number, with each byte as two hex digits: 58 20 41
        // 2D 31.
        QTest::addRow("hex name") << UrlCase{"u", false, N::Hex, "jpg", "X", "u/5820412D31.jpg"};
        QTest::addRow("no format: no extension") << UrlCase{"u", false, N::ArticleId, "", "X", "u/17"};
    }
    void pictureUrl() {
        QFETCH(UrlCase, c);
        ShopPartsOptions o;
        o.withImage = true;
        o.imageUrl = c.folder;
        o.imageInBrandFolder = c.brandFolder;
        o.imageName = c.name;
        o.imageFormat = c.format;
        QCOMPARE(shopPictureUrl(o, pad("A-1", c.brand)), c.url);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestMainTablePartsShop)
} // namespace main_table_parts_shop
#include "TestMainTablePartsShop.moc"
