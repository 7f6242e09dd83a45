/*
 * Checks the OpenCart export of parts per vehicle from the bottom up: the header and single cells
 * first, then the merging of price lists, then complete CSV rows, then exports run on a small
 * catalogue, and finally the entry in the export registry. The cell and row tests call the
 * builders directly with hand-made vehicles and parts, so a wrong character shows there before it
 * shows in a file. The export tests go through the entry function and judge it by the files, log
 * lines and prompts collected in a test context. Tests share only the builder functions at the top
 * and no mutable state.
 */
#include "ExportTestContext.h"
#include "ShopCatalogueFixture.h"
#include "TestMain.h"

#include "applicability/PriceListTable.h"
#include "applicability/TableUsedPartsForCars.h"
#include "applicability/TableUsedPartsForCarsOpenCart.h"
#include "catalogue/CatalogueCursor.h"
#include "export/engine/ExportRun.h"
#include "main/ExportTables.h"

#include <QtTest>

#include <algorithm>

namespace table_used_parts_for_cars_open_cart {

namespace {
// Sets only the texts and the picture rule. The other switches keep the defaults of
// OpenCartOptions, so the expected strings below depend on those too: SKU, UPC, STATUS and HTML
// output are on unless a test turns them off.
OpenCartOptions pageDefaults() {
    OpenCartOptions o;
    o.picture = {QStringLiteral("http://"), true, ShopCells::PictureName::ArtId, QStringLiteral("jpg")};
    o.criteriaHeading = QStringLiteral("[<Criteria-of-parts>]");
    o.termsHeading = QStringLiteral("[<Terms-of-use>]");
    o.crossHeading = QStringLiteral("[<Cross-reference>]");
    o.statusValue = QStringLiteral("1");
    o.stockStatusValue = QStringLiteral("2 - 3 Days");
    o.subtractValue = QStringLiteral("1");
    return o;
}

// Filled by position, so the order must match the struct. The sixth and seventh values are the
// vehicle's own period, then come kw, hp and ccm, then the model's start and its empty end.
OpenCartType golf() {
    return {"5001", "VW", "GOLF IV", "1.4 16V", "Hatchback", "199709", "200506", "55", "75", "1390", "199708", ""};
}

// The apostrophe in the brand exercises the replacement by a backtick. The two spellings of the
// code differ only by a space, so tags can show both, and the assembly group "Brakes" differs from
// the standard group "Pads".
OpenCartPart pads() {
    return {"123", "BO'SCH", "0986", "0 986", "Pad", "4047", "402", "Brake pad set", "Pads", "Brakes", "", "77"};
}

// A zero in art or related decides what the row means: stock of the article itself, or an own
// article offered in place of the related one. Brand and number matter for the second kind.
PriceListRow stockRow(int art, int related, const QString& location, int quantity, double price,
                      const QString& brand = {}, const QString& number = {}) {
    PriceListRow r;
    r.ArtId = art;
    r.RelatedArtId = related;
    r.Location = location;
    r.Quantity = quantity;
    r.Price = price;
    r.Brand = brand;
    r.NumberPart = number;
    return r;
}
} // namespace

// Qt Test runs the private slots as separate tests, in the order declared here. As the Q_OBJECT
// class sits in a .cpp file, the moc include at the end is needed to link it.
class TestTableUsedPartsForCarsOpenCart : public QObject {
    Q_OBJECT
private slots:
    void header();
    void category();
    void description();
    void tags();
    void mergedPriceLists();
    void rows();
    void exportOnCatalogue();
    void brandFilesAndStop();
    void listChecks();
    void registryRow();
};

void TestTableUsedPartsForCarsOpenCart::header() {
    OpenCartOptions o = pageDefaults();
    QCOMPARE(openCartHeader(o), QByteArray("QVR_TYP_ID;CATEGORY;SKU;MANUFACTURER;MODEL;NAME;DESCRIPTION;UPC;STATUS;"
                                           "META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE"));
    // Both prices: the catalogue's before the quantity, the price list's after it.
    o.cataloguePrice = o.priceLists = o.image = true;
    // SKU, UPC and STATUS leave the header. Subtract has its column inside the price list block,
    // between STOCK_STATUS and TAX_CLASS, which is why the first header has none although the
    // switch was on.
    o.sku = o.ean = o.status = o.subtract = false;
    QCOMPARE(openCartHeader(o), QByteArray("QVR_TYP_ID;CATEGORY;MANUFACTURER;MODEL;NAME;IMAGE;DESCRIPTION;META_KEYWORD;"
                                           "PRODUCT_TAGS;DATA_AVAILABLE;PRICE;QUANTITY;PRICE;STOCK_STATUS;TAX_CLASS;"
                                           "LOCATION"));
}

void TestTableUsedPartsForCarsOpenCart::category() {
    OpenCartOptions o = pageDefaults();
    OpenCartType t = golf();
    // Both characters would disturb the CSV or the shop's import, so the cell shows a backtick for
    // the apostrophe and a bar for the semicolon.
    t.brand = QStringLiteral("V'W;");
    // Periods turn from 199709 into 09/1997, and an open end leaves the space after the dash. The
    // engine code AXP is passed but stays out while carInfo is off.
    QCOMPARE(openCartCategory(o, t, QStringLiteral("AXP"), pads()),
             QStringLiteral("V`W|\\GOLF IV [08/1997 - ]\\1.4 16V (1390ccm/55kw/75hp) [09/1997 - 06/2005]\\Brakes\\"
                            "Brake pad set"));
    // Engine codes and body with CheckBox12; empty figures keep their parentheses; standard group.
    o.carInfo = true;
    o.assemblyGroup = false;
    o.separator = QStringLiteral(" > ");
    t = golf();
    // The model now has neither start nor end and gives "[]", while the vehicle still has its
    // start and gives "[09/1997 - ]".
    t.ccm = t.kw = t.hp = t.modelFrom = t.toYear = QString();
    QCOMPARE(openCartCategory(o, t, QStringLiteral("AXP, B;C"), pads()),
             QStringLiteral("VW > GOLF IV []"
                            " > 1.4 16V () [09/1997 - ] (AXP, B|C) Hatchback > Pads > Brake pad set"));
    // Without engine codes their parentheses vanish completely, unlike those of the empty figures.
    QCOMPARE(openCartCategory(o, t, QString(), pads()),
             QStringLiteral("VW > GOLF IV [] > 1.4 16V () [09/1997 - ] Hatchback > Pads > Brake pad set"));
}

void TestTableUsedPartsForCarsOpenCart::description() {
    OpenCartOptions o = pageDefaults();
    // In these raw texts "[=>]" parts a name from its value and a line feed parts the pairs. The
    // second value is blank on purpose.
    const QString criteria = QStringLiteral("Width[=>]17\nSide[=>] ");
    const QString terms = QStringLiteral("Axle[=>]front");
    const QString cross = QStringLiteral("VAG[=>]1K0\nATE[=>]13\n");
    // Texts alone add nothing: each part also needs its switch.
    QCOMPARE(openCartDescription(o, criteria, terms, cross), QString());

    o.criteria = o.cross = true;
    const QString table = QStringLiteral("<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>\r");
    // The blank value becomes &nbsp; so that its table cell is not empty. The terms are passed as
    // well but stay out, because their switch is still off.
    QCOMPARE(openCartDescription(o, criteria, terms, cross),
             QStringLiteral("<p></p><p><strong>[<Criteria-of-parts>]</strong></p>\r") + table +
                 QStringLiteral("<tr>\r<td>Width</td><td>17</td></tr>\r<tr>\r<td>Side</td><td>&nbsp;</td></tr>\r"
                                "</tbody></table>\r<p></p><p><strong>[<Cross-reference>]</strong></p>\r") +
                 table +
                 QStringLiteral("<tr>\r<td>VAG</td><td>1K0</td></tr>\r<tr>\r<td>ATE</td><td>13</td></tr>\r"
                                "</tbody></table>\r"));

    o.html = false;
    o.terms = true;
    // Plain text joins the pairs with ", ". The cross list ends with a line feed and so keeps a
    // final comma, while the criteria list has none at its end and gets no comma.
    QCOMPARE(openCartDescription(o, criteria, terms, cross),
             QStringLiteral("[<Criteria-of-parts>]\r\nWidth 17, Side\r\n\r\n[<Terms-of-use>]\r\nAxle front\r\n\r\n"
                            "[<Cross-reference>]\r\nVAG 1K0, ATE 13,"));
    // A blank text leaves its part out, also its separating line breaks.
    QCOMPARE(openCartDescription(o, QStringLiteral(" "), QString(), cross),
             QStringLiteral("[<Cross-reference>]\r\nVAG 1K0, ATE 13,"));
}

void TestTableUsedPartsForCarsOpenCart::tags() {
    OpenCartOptions o = pageDefaults();
    const QString cross = QStringLiteral("VAG[=>]1K0\nATE[=>]13\n");
    QCOMPARE(openCartTags(o, pads(), cross), QStringLiteral("ID123,BO`SCH,0 986,0986"));
    o.cross = true;
    // Only the numbers of the cross list become tags; the makers VAG and ATE are dropped.
    QCOMPARE(openCartTags(o, pads(), cross), QStringLiteral("ID123,BO`SCH,0 986,0986,1K0,13"));
    OpenCartPart p = pads();
    // With both codes equal the tag is written once.
    p.code2 = QStringLiteral("0986");
    QCOMPARE(openCartTags(o, p, QString()), QStringLiteral("ID123,BO`SCH,0986"));
}

void TestTableUsedPartsForCarsOpenCart::mergedPriceLists() {
    PriceListTable t(500);
    t.merge(stockRow(123, 0, {}, 2, 10));
    t.merge(stockRow(123, 0, {}, 3, 12.5));
    t.merge(stockRow(123, 0, {}, 1, 8));
    // Rows of one article without a location collapse into one: quantities add up to 2 + 3 + 1 =
    // 6, and the highest price wins, so the later 8 does not replace 12.5.
    QCOMPARE(t.at(123).Quantity, 6);
    QCOMPARE(t.at(123).Price, 12.5);
    QVERIFY(!t.at(123).hasExtraRows());

    t.merge(stockRow(124, 0, QStringLiteral("A"), 1, 5));
    t.merge(stockRow(124, 0, QStringLiteral("B"), 4, 6));
    t.merge(stockRow(124, 0, QStringLiteral("A"), -2, 7));
    t.merge(stockRow(124, 0, QStringLiteral("a"), 1, 1)); // locations are told apart by case
    QCOMPARE(t.at(124).Suppliers.size(), 3);
    // Each location keeps its own sum and highest price, in order of first appearance. For "A"
    // that is 1 - 2 = -1, so a negative quantity is kept and not cut to zero, and max(5, 7) = 7.
    QCOMPARE(t.at(124).Suppliers[0].Quantity, -1);
    QCOMPARE(t.at(124).Suppliers[0].Price, 7.0);
    QCOMPARE(t.at(124).Suppliers[1].Location, QStringLiteral("B"));

    t.merge(stockRow(0, 125, {}, 3, 2, QStringLiteral("X"), QStringLiteral("N")));
    t.merge(stockRow(0, 125, {}, 1, 1, QStringLiteral("X"), QStringLiteral("N")));
    t.merge(stockRow(0, 125, QStringLiteral("w"), 1, 1, QStringLiteral("X"), QStringLiteral("N")));
    t.merge(stockRow(0, 125, {}, 9, 9, QString(), QStringLiteral("N"))); // no brand: passed over
    // Own articles merge when brand, number and location agree. The first two rows become one with
    // 3 + 1 = 4 pieces at price 2, and location "w" opens the second entry.
    QCOMPARE(t.at(125).Related.size(), 2);
    QCOMPARE(t.at(125).Related[0].Quantity, 4);
    QCOMPARE(t.at(125).Related[0].Price, 2.0);

    t.merge(stockRow(456, 125, {}, 7, 7, QStringLiteral("Y"), QStringLiteral("M"))); // counts for 456 only
    QCOMPARE(t.at(456).Quantity, 7);
    QCOMPARE(t.at(125).Related.size(), 2);
    t.merge(stockRow(501, 0, {}, 1, 1)); // above the range
    t.merge(stockRow(0, 501, {}, 1, 1, QStringLiteral("X"), QStringLiteral("N")));
    // Ids above the limit given to the constructor are dropped on merging, as article and as
    // related article, and reading such an id still gives an empty record.
    QCOMPARE(t.at(501).Quantity, 0);
    QVERIFY(!t.at(501).hasExtraRows());
}

void TestTableUsedPartsForCarsOpenCart::rows() {
    OpenCartOptions o = pageDefaults();
    OpenCartArticle a;
    a.type = golf();
    a.part = pads();
    a.today = QDate(2024, 3, 5);
    // The opener is written before the MODEL cell only, as the expected rows show; with ;=" that
    // cell alone gets an equals sign.
    a.opener = QStringLiteral(";\"");
    const QByteArray category = "\"5001\";\"VW\\GOLF IV [08/1997 - ]\\1.4 16V (1390ccm/55kw/75hp) [09/1997 - "
                                "06/2005]\\Brakes\\Brake pad set\"";
    // Month and day are written without leading zeros, and the status stands without quotes.
    QCOMPARE(openCartRows(o, a),
             QList<QByteArray>{category + ";\"123\";\"BO`SCH\";\"BO`SCH 0 986\";\"BO`SCH 0 986 - Brake pad set\";"
                                          "\"\";\"4047\";1;\"BO`SCH,0 986\";\"ID123,BO`SCH,0 986,0986\";\"2024-3-5\""});

    // With the price lists: a location row and a row of an own article instead of the main row.
    o.priceLists = o.cataloguePrice = o.image = true;
    o.nameWithCode = o.ean = false;
    o.picture.name = ShopCells::PictureName::Hex;
    a.cataloguePrice = QStringLiteral("15");
    a.opener = QStringLiteral(";=\"");
    PriceListTable stock(200);
    // These 9 pieces at price 9 appear in neither expected row: stock without a location is shown
    // only by the main row, which the two extra rows replace.
    stock.merge(stockRow(123, 0, {}, 9, 9));
    stock.merge(stockRow(123, 0, QStringLiteral("A"), 1, 2.5));
    stock.merge(stockRow(0, 123, {}, 3, 4, QStringLiteral("MY;B"), QStringLiteral("N-1")));
    // The article only points into the table, so the table must outlive every openCartRows call
    // that uses it.
    a.stock = &stock.at(123);
    // The picture folder keeps the brand's apostrophe, whereas the text cells carry the backtick.
    const QByteArray picture = ";\"http://BO'SCH/424F60534348203020393836.jpg\"";
    QList<QByteArray> rows = openCartRows(o, a);
    QCOMPARE(rows.size(), 2);
    // The location goes in brackets behind SKU and model and again into the last column. The list
    // price 2.5 gets a decimal comma, while the catalogue price is a quoted text.
    QCOMPARE(rows[0], category + ";\"123[A]\";\"BO`SCH\";=\"BO`SCH 0 986[A]\";\"Brake pad set\"" + picture +
                          ";\"\";1;\"BO`SCH,0 986\";\"ID123,BO`SCH,0 986,0986\";\"2024-3-5\";\"15\";1;2,5;"
                          "\"2 - 3 Days\";1;\"\";\"A\"");
    // Maker, model and keywords come from the price list row, but SKU and tags still name the
    // catalogue article 123.
    QCOMPARE(rows[1], category + ";\"123()\";\"MY|B\";=\"MY|B N-1\";\"Brake pad set\"" + picture +
                          ";\"\";1;\"MY|B,N-1\";\"ID123,BO`SCH,0 986,0986\";\"2024-3-5\";\"15\";3;4;"
                          "\"2 - 3 Days\";1;\"\";\"\"");

    // Only stock without a location: the main row with its sums.
    PriceListTable plain(200);
    plain.merge(stockRow(123, 0, {}, 2, 10));
    plain.merge(stockRow(123, 0, {}, 3, 12.5));
    a.stock = &plain.at(123);
    o.image = o.cataloguePrice = false;
    // Quantity is 2 + 3 = 5 and price the higher 12.5; SKU and model carry no brackets and the
    // location cell stays empty.
    QCOMPARE(openCartRows(o, a),
             QList<QByteArray>{category + ";\"123\";\"BO`SCH\";=\"BO`SCH 0 986\";\"Brake pad set\";\"\";1;"
                                          "\"BO`SCH,0 986\";\"ID123,BO`SCH,0 986,0986\";\"2024-3-5\";5;12,5;"
                                          "\"2 - 3 Days\";1;\"\";\"\""});
}

// The whole table on a small catalogue: a file per vehicle brand, the second linkage of the
// article under the same generic article gives no row, and the price lists feed the stock.
void TestTableUsedPartsForCarsOpenCart::exportOnCatalogue() {
    ShopCatalogue catalogue;
    catalogue.addVehicle();
    ExportTestContext t;
    const QString cs = catalogue.connectionString();
    // The connection string is captured by value, so the function can be copied into the second
    // context further down.
    t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    t.ids.art.max = 9001;

    OpenCartOptions o = pageDefaults();
    o.shop = true;
    // SEAT is listed but not selected, so no file may appear for it.
    o.brands = {{950, QStringLiteral("VW"), true}, {951, QStringLiteral("SEAT"), false}};
    o.groups = {{1, true}};
    o.partBrands = {{9101, true}, {9102, true}};
    o.carInfo = o.criteria = o.terms = o.cross = o.originalNumbers = o.otherNumbers = true;
    o.html = false;
    ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t.ctx, ShopCatalogue::Language, ShopCatalogue::Country);

    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableUsedPartsForCarsOPENCART_VW_1.csv")});
    const QByteArray row =
        "\"95001\";\"VW\\GOLF IV [08/1997 - ]\\1.4 16V (1390ccm/55kw/75hp) [09/1997 - 06/2005] (AXP) Hatchback"
        "\\Brakes\\Brake pad set\";\"9001\";\"BO`SCH|X\";\"BO`SCH|X 0 986\";\"BO`SCH|X 0 986 - Brake pad set\";"
        "\"[<Criteria-of-parts>]\r\nWidth 17.5, Fitting position front axle\r\n\r\n[<Terms-of-use>]\r\nWidth 12"
        "\r\n\r\n[<Cross-reference>]\r\nVAG 1K0698151, VAG 13046,\";\"4047024\";1;\"BO`SCH|X,0 986\";"
        "\"ID9001,BO`SCH|X,0 986,0986,1K0698151,13046\";\"2026-12-14\"";
    // Comparing the whole file also proves that nothing follows the single row, so a repeated
    // linkage would fail here.
    QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedPartsForCarsOPENCART_VW_1.csv"))),
             openCartHeader(o) + "\r\n" + row + "\r\n");
    QVERIFY2(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")),
             qPrintable(t.log.lines.join('\n')));

    // The price list's stock: one row per location instead of the main row.
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("stock.csv"));
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("QVR_ART_ID;QUANTITY;PRICE;LOCATION\r\n9001;2;10.5;w1\r\n9001;1;3;w2\r\n9002;1;1;\r\n");
    // Closing flushes the buffered bytes; the export opens the file by its path and must find all
    // of it.
    f.close();
    o.priceLists = true;
    o.priceListPaths = {list};
    // Description texts contain CRLF themselves, so they are switched off to let the line count
    // below equal the number of rows.
    o.criteria = o.terms = o.cross = o.carInfo = false;
    o.perBrand = false;
    // A new context keeps the files and log lines of the first export out of these checks.
    ExportTestContext t2;
    t2.catalogue.cursors = t.catalogue.cursors;
    t2.ids.art.max = 9001;
    ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t2.ctx, ShopCatalogue::Language, ShopCatalogue::Country);
    const QByteArray lines = readBytes(t2.out(QStringLiteral("TableUsedPartsForCarsOPENCART_1.csv")));
    QVERIFY2(lines.contains(";\"9001[w1]\";") && lines.contains(";\"9001[w2]\";"), lines.constData());
    QVERIFY(lines.contains(";2;10,5;\"2 - 3 Days\";1;\"\";\"w1\"\r\n"));
    // The header and two location rows. The list's row for article 9002, above the id limit set
    // here, adds no line.
    QCOMPARE(lines.count("\r\n"), 3);
    // The article counts once and each of its two location rows once more.
    QVERIFY2(t2.log.lines.contains(QStringLiteral("[3]= amount of data to exported")),
             qPrintable(t2.log.lines.join('\n')));
    QVERIFY(t2.log.lines.contains(QStringLiteral("   Load file of price-list [stock.csv]. Wait ...")));
}

// A file series per vehicle brand numbers its parts on across brands; a stop confirmed in the
// first brand keeps its part and writes the end lines.
void TestTableUsedPartsForCarsOpenCart::brandFilesAndStop() {
    ShopCatalogue catalogue;
    catalogue.addVehicle();
    const QString cs = catalogue.connectionString();
    OpenCartOptions o = pageDefaults();
    o.shop = true;
    o.brands = {{950, QStringLiteral("VW"), true}, {952, QStringLiteral("MERCEDES-BENZ"), true}};
    o.groups = {{1, true}};
    o.partBrands = {{9101, true}};
    {
        ExportTestContext t;
        t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
        ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t.ctx, ShopCatalogue::Language, ShopCatalogue::Country);
        // The names are listed alphabetically; the numbers show that VW was written first. The
        // hyphen of the brand is dropped from the file name.
        QCOMPARE(t.outputFiles(), (QStringList{QStringLiteral("TableUsedPartsForCarsOPENCART_MERCEDESBENZ_2.csv"),
                                               QStringLiteral("TableUsedPartsForCarsOPENCART_VW_1.csv")}));
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
    }
    ExportTestContext t;
    t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    // Raises the stop flag at the first event poll, while the first brand is still being exported.
    // The flag leads to a question, and the expected Yes confirms it.
    t.run.onEvents = [](FakeRunControl& r) {
        if (r.events == 1)
            r.stop = true;
    };
    t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
    ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t.ctx, ShopCatalogue::Language, ShopCatalogue::Country);
    QVERIFY(t.prompter.verify());
    // The second brand's file is never started, although the brand is selected.
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableUsedPartsForCarsOPENCART_VW_1.csv")});
    QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
    QVERIFY(t.run.stop);
}

// The lists the table needs: each missing one stops it with its message, and nothing is written.
void TestTableUsedPartsForCarsOpenCart::listChecks() {
    ExportTestContext t;
    OpenCartOptions o = pageDefaults();
    o.brands = {{950, QStringLiteral("VW"), true}};
    o.groups = {{1, false}};
    o.partBrands = {{9101, true}};
    t.prompter.expect(QStringLiteral("No selected product groups."));
    ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t.ctx, 4, 1);
    // The group is still unselected here, yet the message is about part brands, so that list is
    // checked before the groups.
    o.partBrands.clear();
    t.prompter.expect(QStringLiteral("Empty list of brands parts."));
    ExportTableUsePartsForCars_TYP_ID_OPENCART(o, t.ctx, 4, 1);
    QVERIFY(t.prompter.verify());
    QVERIFY(t.outputFiles().isEmpty());
    QVERIFY(t.log.lines.isEmpty());
}

// Item 8 runs the shop table only in the vehicle mode with CheckBox126; the plain table has the
// other modes.
void TestTableUsedPartsForCarsOpenCart::registryRow() {
    const std::vector<ExportRunEntry> entries = exportTables();
    const auto it = std::find_if(entries.begin(), entries.end(), [](const ExportRunEntry& e) {
        return e.items == std::vector<int>{ItemTableUsedPartsForCars};
    });
    QVERIFY(it != entries.end());
    // The search above returns the first match; the count makes sure that no second entry would
    // run the same item again.
    QCOMPARE(
        std::count_if(entries.begin(), entries.end(),
                      [](const ExportRunEntry& e) { return e.items == std::vector<int>{ItemTableUsedPartsForCars}; }),
        1);

    ExportRunOptions run;
    UsedPartsForCarsOptions parts;
    OpenCartOptions o;
    for (const bool shop : {false, true}) {
        ExportTestContext t;
        // Both option sets carry the shop switch and are changed together, as the settings of the
        // two tables must agree on the mode.
        o.shop = parts.shop = shop;
        run.setTable(TableUsedPartsForCarsOpenCartKey, o);
        run.setTable(TableUsedPartsForCarsKey, parts);
        QCOMPARE(openCartMode().chosen(run), shop);
        if (shop) {
            QCOMPARE(it->tagOf(run), QStringLiteral("ExportTableUsePartsForCars_TYP_ID_OPENCART"));
            // The options hold no vehicle brands, so the exporter stops at once with this message.
            // That is enough to prove that the entry reaches the shop table without needing a
            // catalogue.
            t.prompter.expect(QStringLiteral("Empty list of brands cars."));
            it->exporter(run, t.ctx);
        }
        QVERIFY(t.prompter.verify());
    }
    // The shop switch is still on from the last pass of the loop, so only the missing vehicle mode
    // can turn the choice down.
    o.byCar = false;
    run.setTable(TableUsedPartsForCarsOpenCartKey, o);
    QVERIFY(!openCartMode().chosen(run));
}

TARVELO_TEST_GUILESS_MAIN(TestTableUsedPartsForCarsOpenCart)
} // namespace table_used_parts_for_cars_open_cart
#include "TestTableUsedPartsForCarsOpenCart.moc"
