/*
 * Runs the brand-by-brand table export with the spare parts and the part images definitions on a
 * fixture catalogue, and compares the files byte for byte with expected text. The table tests are
 * data-driven: a row carries a function that edits a set of default options, then the file names
 * and bytes to expect. The test function builds a new run fixture, applies the edit, tells the
 * prompter which message to expect and then starts the run. Other tests cover the log, the line
 * limit, the ArtID filter, group subtrees and refused settings. The catalogue is shared by the
 * tests, so a test that needs a different tree builds its own.
 */
#include "EbayFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "EbayRunFixture.h"

#include "ebay/EbayLog.h"
#include "ebay/EbayTablePartImages.h"
#include "ebay/EbayTableParts.h"
#include "platform/AnsiCodec.h"
#include "run/Clock.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace ebay_part_tables {

namespace {

// The id shows up in two places in the expected output: as the BrandID column and as the name of
// the picture folder, as in "Data/10/100.jpg". Articles 100 and 101 are the ones expected for this
// brand.
const EbayBrand Bosch{10, QStringLiteral("BOSCH")};
// Without a Latin letter or digit the caption leaves nothing for the file name, which is why
// cutAtTheLineLimit expects two underscores in "TableDataParts__1.csv".
const EbayBrand Lada{11, QString::fromUtf8("ЛАДА")};
// The quotes, semicolon and blanks are handled differently in each place: the file name keeps
// "SAYHILTD", a cell doubles the quotes, and the address of the description has
// "Say%20%22Hi%22%3B%20Ltd".
const EbayBrand SayHi{12, QStringLiteral("Say \"Hi\"; Ltd")};
// Stands for a brand that gives no file: the row with two brands in its name ticks this one as a
// third and still expects two files.
const EbayBrand Mann{13, QStringLiteral("MANN")};

// The page's defaults, English texts for Russia, BOSCH alone ticked of the four part brands.
EbayArticleOptions articleDefaults() {
    // The rows rely on these exact texts, since they come back in the expected bytes. A changed
    // default therefore means changing the bytes of the rows that show it.
    EbayArticleOptions a;
    a.language = EbayFixture::English;
    a.country = EbayFixture::Russia;
    // Written to the cell as these six characters and not decoded to a line break: the image rows
    // expect "/>%0d%0a*". One row replaces it with a real line feed to show the difference.
    a.inCellNewLine = QStringLiteral("%0d%0a");
    // Used for an article without a category of its own: with one reference category given,
    // article 100 gets 12345 and article 101 gets 6755.
    a.defaultCategory = QStringLiteral("6755");
    // Joins the numbers without removing duplicates, so the expected cell is "A-40, B 41, B 41,
    // OLD 7".
    a.replacementSeparator = QStringLiteral(", ");
    // Stands between the brand and the number of a cross reference, as in "MANN-W 914/2". With the
    // brand off, the expected text is "W 914/2" alone.
    a.crossDividerText = QStringLiteral("-");
    a.crossSeparator = QStringLiteral(", ");
    // Stands between the name and the value of one criterion, while the separator below stands
    // between criteria: "Diameter : 76, Thread : M20x1.5".
    a.criteriaDividerText = QStringLiteral(" : ");
    a.criteriaSeparator = QStringLiteral(", ");
    // The start of the iframe's src. The ticked pieces follow it in the order item, category,
    // article, brand id, brand name, more text, each introduced by its text below. A blank address
    // removes the whole iframe.
    a.serviceUrl = QStringLiteral("https://vi.vipr.ebaydesc.com/ws/eBayISAPI.dll?ViewItemDescV4");
    a.urlItemIdText = QStringLiteral("&item=");
    a.urlCategoryText = QStringLiteral("&category=");
    a.urlArtIdText = QStringLiteral("&artid=");
    a.urlBrandIdText = QStringLiteral("&brandid=");
    a.urlBrandNameText = QStringLiteral("&brandname=");
    // Appended as it stands at the end of the address, with its own leading "&" and its own
    // parameters.
    a.urlMoreText = QStringLiteral("&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3");
    // The frame settings are text because they are copied into the attributes of the iframe tag; a
    // width such as "99%" could not be held as a number.
    a.frameId = QStringLiteral("desc_ifr");
    a.frameHeight = QStringLiteral("10000");
    a.frameWidth = QStringLiteral("99%");
    a.frameMarginHeight = a.frameMarginWidth = a.frameBorder = QStringLiteral("0");
    a.frameTitle = QStringLiteral("Description of item");
    // The banner follows the iframe in the description and does not depend on it: it is still
    // expected when the service address is blank.
    a.bannerLink = QStringLiteral("https://tarvelo.example/");
    a.bannerPicture = QStringLiteral("https://tarvelo.example/download/designed_by_tarvelo.gif");
    // These texts are the names of the item specifics, as in "<Name><![CDATA[UPC]]></Name>". The
    // name "Shop System category" in the expected bytes is not set here. The criteria name is for
    // the single entry; separate entries take the name of the criterion itself.
    a.nameArtId = QStringLiteral("SKU");
    a.nameBrand = QStringLiteral("Part Manufacturer");
    a.nameTradeNumber = QStringLiteral("Part Manufacturer Number");
    a.nameReplacement = QStringLiteral("Replacement numbers");
    a.nameEan = QStringLiteral("UPC");
    a.nameStatus = QStringLiteral("StatusProduct");
    a.nameCross = QStringLiteral("Reference OE/OEM Number");
    a.nameCriteria = QStringLiteral("CriteriaPart");
    a.templateCarRows = QStringLiteral("100");
    a.noteNameValue = QStringLiteral(" | ");
    a.noteSeparator = QStringLiteral(",");
    return a;
}

// Takes the list by value so that it can be moved into the selection. No group is ticked here,
// which the run takes as the whole list and not as an empty choice; both articles of BOSCH are
// therefore written by default.
EbayPartSelection selectionOf(QList<EbayBrand> brands) {
    EbayPartSelection s;
    s.country = EbayFixture::Russia;
    s.brands = std::move(brands);
    s.tradeGroups.items = 6;
    s.partsGroups.items = 2;
    return s;
}

// With these options alone a file has two columns, SKU and Title. The other headers are filled in
// beforehand, so a row needs just the switch of a column to make it appear.
EbayPartsOptions partsDefaults() {
    EbayPartsOptions o;
    o.selection = selectionOf({Bosch});
    // High enough for the small catalogue to give one file for each brand that has articles. The
    // value is text, as it would be typed in an edit field, and the run converts it.
    o.lineLimit = QStringLiteral("10000");
    o.article = articleDefaults();
    // The name of the article is the single token, so the default title is "Oil filter" for
    // article 100 and has no brand or number.
    o.title.order = {QStringLiteral("NAMEOFPARTS")};
    // Plays a part when the criteria are split into columns; the text is turned into a number by
    // the rules that the criteriaPairs test checks.
    o.criteriaPairs = QStringLiteral("10");
    o.skuHeader = QStringLiteral("SKU");
    o.itemIdHeader = QStringLiteral("ItemID");
    o.brandIdHeader = QStringLiteral("BrandID");
    o.brandHeader = QStringLiteral("Part Manufacturer");
    o.tradeNumberHeader = QStringLiteral("Part Manufacturer Number");
    o.replacementHeader = QStringLiteral("Replacement numbers");
    o.eanHeader = QStringLiteral("UPC");
    o.statusHeader = QStringLiteral("StatusProduct");
    o.categoryHeader = QStringLiteral("Category 1");
    o.systemCategoryHeader = QStringLiteral("StoreSytemCategory");
    o.nameCategoryHeader = QStringLiteral("StoreNameCategory");
    o.standardCategoryHeader = QStringLiteral("StoreStandardCategory");
    o.crossHeader = QStringLiteral("Reference OE/OEM Number");
    o.criteriaHeader = QStringLiteral("CriteriaPart");
    // The base of numbered headers: with three pairs the file has CriteriaName_1, CriteriaValue_1
    // and so on up to _3.
    o.criteriaNameHeader = QStringLiteral("CriteriaName");
    o.criteriaValueHeader = QStringLiteral("CriteriaValue");
    o.titleHeader = QStringLiteral("Title");
    o.descriptionHeader = QStringLiteral("Description");
    o.specificsHeader = QStringLiteral("SellerTags");
    o.startPriceHeader = QStringLiteral("Starting Price");
    o.reservePriceHeader = QStringLiteral("Reserve Price");
    o.buyItNowHeader = QStringLiteral("Buy It Now Price");
    o.quantityHeader = QStringLiteral("Quantity");
    return o;
}

// No picture root is set here, so a test has to give localRoot, or turn local off and give
// remoteRoot. A local run with a blank root is refused, as imagesRootChecked shows. The headers of
// the picture columns, such as PicURL, do not come from these options.
EbayImagesOptions imagesDefaults() {
    EbayImagesOptions o;
    o.selection = selectionOf({Bosch});
    o.lineLimit = QStringLiteral("10000");
    o.article = articleDefaults();
    // Given without the dot: the file names are built as "100.jpg" and "100.2.jpg".
    o.extension = QStringLiteral("jpg");
    o.skuHeader = QStringLiteral("SKU");
    o.itemIdHeader = QStringLiteral("ItemID");
    o.brandIdHeader = QStringLiteral("BrandID");
    o.brandHeader = QStringLiteral("Part Manufacturer");
    o.tradeNumberHeader = QStringLiteral("Part Manufacturer Number");
    o.eanHeader = QStringLiteral("UPC");
    return o;
}

// The macro has to expand to a string literal, because it is joined with "/ebay/" at compile time.
// Whether the file exists is not checked here, so a row can also name one that is missing on
// purpose.
QString data(const char* name) {
    return QStringLiteral(TARVELO_TEST_DATA "/ebay/") + QString::fromLatin1(name);
}

// One row of partsTable: a change to the defaults and the result expected from it.
struct PartsCase {
    // May be empty, which means the defaults unchanged. It also receives the run fixture, so that
    // a row can put in categories or prices before the run starts.
    std::function<void(EbayPartsOptions&, EbayRunFixture&)> set;
    // In the order of the names and not of the export, because it is compared with the listing of
    // the folder: a file with number 4 can stand before one with number 1.
    QStringList files;
    // Matched to the files by index. An entry left out reads as an empty array, so the comparison
    // with a file that has content fails instead of going out of range.
    QList<QByteArray> bytes;
    // The rows show the meaning of the index: 0 is a semicolon, 1 a comma, 2 a TAB.
    int separator = 0;
};

// One row of imagesTable. It differs from the parts case in what the edit function receives and in
// the list of web addresses.
struct ImagesCase {
    // Receives the path of the picture folder, which is a new temporary one for each row and so
    // cannot be written into the row itself. It is called without a test for empty, so a row must
    // supply it.
    std::function<void(EbayImagesOptions&, const QString& pictures)> set;
    QStringList files;
    QList<QByteArray> bytes;
    int separator = 0;
    // Compared for every row, also when left out: an empty list then demands that the run asked
    // for no address at all.
    QStringList asked = {}; // the addresses asked for, with the check on
};

} // namespace

// The spare parts and part images tables on a small catalogue: byte for byte, per option.
class TestEbayPartTables : public QObject {
    Q_OBJECT

    EbayFixture m_catalogue;
    // Each call gives a new output folder, log, prompter and clock over the same catalogue. Tests
    // may change the run fixture freely, but a change to the catalogue would reach the tests that
    // follow.
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }

private slots:
    // Qt Test calls this after each test function and each data row. The codec is one shared
    // instance, and the expected Cyrillic bytes, such as CB C0 C4 C0 for the brand of the cross
    // number, depend on its code page, so a setting must not leak into the next row.
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    // In the expected bytes a text cell is quoted with its inner quotes doubled, while numbers and
    // headers are bare and lines end with CR LF. A name ending in a quote therefore ends in three:
    // two for the quote itself and one that closes the cell.
    void partsTable_data() {
        QTest::addColumn<PartsCase>("c");
        // The empty function keeps the defaults, so this row fixes the base that the others add
        // to.
        QTest::addRow("SKU and title") << PartsCase{
            {}, {"TableDataParts_BOSCH_1.csv"}, {"SKU;Title\r\n100;\"Oil filter\"\r\n101;\"Brake hose \"\"front\"\"\"\r\n"}};
        QTest::addRow("every column of the article, title tokens with their blanks") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture& f) {
                // Gives a category for group key 1. The expected bytes have it for article 100
                // alone; article 101 shows the fallback to the default category.
                f.reference.EbayCategories = {EbayCategory{.EbayCategoryId = 12345, .GroupKey = 1}};
                EbayArticleOptions& a = o.article;
                o.itemId = o.brandId = true;
                a.brandName = a.tradeNumber = a.replacementNumbers = a.ean = a.status = a.ebayCategory = true;
                a.shopCategories = a.shopNameCategory = a.shopStandardCategory = true;
                // With the three switches on, a cross reference is written as brand, divider and
                // number, and the references are joined by the separator.
                a.crossNumbers = a.crossBrand = a.crossDivider = true;
                a.criteria = a.criteriaName = a.criteriaDivider = true;
                // The title needs a switch here for loading the data and, further down, the "on"
                // switch of the token; the row sets both for the parts it expects to see.
                a.titleBrand = a.titleTradeNumber = a.titleEan = a.titleCriteria = a.titleCarUse = a.modelCar = true;
                EbayTitleOptions& t = o.title;
                // The cross numbers are listed but not switched on, and UNKNOWN names no part of
                // the title; neither leaves any text. The blanks are kept on purpose: a token with
                // no prefix has two before its value, as in "Oil filter  0 986 452 041", and one
                // with no value leaves three, as before "Original" for article 101.
                t.order = {"BRANDNAME", "NAMEOFPARTS", "LISTCROSSREFERENCENUMBERS", "TRADENUMBER", "EAN",
                           "LISTCRITERIA", "USEINVEHICLES", "YOURTEXT", "UNKNOWN"};
                t.brandName.on = t.tradeNumber.on = t.ean.on = t.criteria.on = t.carUse.on = true;
                // The prefix is followed by one blank, giving "Part: Oil filter" and "EAN
                // 4047024123456".
                t.nameOfParts.prefix = QStringLiteral("Part:");
                t.ean.prefix = QStringLiteral("EAN");
                t.yourText = true;
                t.yourTextValue = QStringLiteral("Original");
            },
            {"TableDataParts_BOSCH_1.csv"},
            {"SKU;ItemID;BrandID;Part Manufacturer;Part Manufacturer Number;Replacement numbers;UPC;StatusProduct;Category 1;StoreSytemCategory;StoreNameCategory;StoreStandardCategory;Reference OE/OEM Number;CriteriaPart;Title\r\n100;0;10;\"BOSCH\";\"0 986 452 041\";\"A-40, B 41, B 41, OLD 7\";\"4047024123456\";\"Normal\";12345;\"Brake System\";\"Brake Hose\";\"Hose\";\"\xcb""\xc0""\xc4""\xc0""-2101-1012005, MANN-W 914/2\";\"Diameter : 76, Thread : M20x1.5, Material : Steel\";\"BOSCH Part: Oil filter  0 986 452 041 EAN 4047024123456  Diameter : 76, Thread : M20x1.5, Material : Steel  AUDI A4 \"\"B8\"\", \xc7""\xc8""\xcb"" 130 Original\"\r\n101;0;10;\"BOSCH\";\"F 026 \"\"X\"\"\";\"\";\"5901234123457\";\"\";6755;\"Brake System\";\"Pump \"\"X\"\"\";\"\";\"\";\"Thread : M10 \"\"fine\"\"\";\"BOSCH Part: Brake hose \"\"front\"\"  F 026 \"\"X\"\" EAN 5901234123457  Thread : M10 \"\"fine\"\"   Original\"\r\n"}};
        QTest::addRow("criteria in three column pairs, TAB") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture&) {
                // With the column switch on, the pairs replace the single CriteriaPart column
                // instead of standing beside it.
                o.article.criteria = o.criteriaColumns = true;
                // The number of pairs is fixed for the whole file. Article 101 has one criterion,
                // so its other two pairs are written as four empty quoted cells, which keeps the
                // title in its column.
                o.criteriaPairs = QStringLiteral("3");
            },
            {"TableDataParts_BOSCH_1.csv"},
            {"SKU\tCriteriaName_1\tCriteriaValue_1\tCriteriaName_2\tCriteriaValue_2\tCriteriaName_3\tCriteriaValue_3\tTitle\r\n100\t\"Diameter\"\t\"76\"\t\"Thread\"\t\"M20x1.5\"\t\"Material\"\t\"Steel\"\t\"Oil filter\"\r\n101\t\"Thread\"\t\"M10 \"\"fine\"\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"Brake hose \"\"front\"\"\"\r\n"},
            2};
        // The same case is run on both book formats and differs in the decimal sign. The function
        // captures a pointer that outlives the loop, because it points to a string literal.
        for (const char* book : {"prices.xlsx", "prices.xls"})
            QTest::addRow("prices from %s, extra columns", book) << PartsCase{
                [book](EbayPartsOptions& o, EbayRunFixture&) {
                    o.itemId = o.prices = o.additionalColumns = true;
                    // Index 1 gives a decimal point and 0 a decimal comma: the same price is
                    // expected as 7.5 from the xlsx row and as 7,5 from the xls row.
                    o.priceSeparatorIndex = QByteArray(book).endsWith("x") ? 1 : 0;
                    // The first list names a file called missing.xlsx; the run must still finish
                    // and take its prices from the book after it. The flag is false for the third
                    // list.
                    o.priceLists = {{data("missing.xlsx"), true}, {data(book), true}, {data("prices-ean.xlsx"), false}};
                    // These are the column names to look for in the price book. A value that
                    // article 101 does not have is written as 0, so its line reads 0;0;12.99;0 for
                    // the two prices, the buy now price and the quantity.
                    o.priceColumns.artId = QStringLiteral("ArtID");
                    o.priceColumns.itemId = QStringLiteral("ItemID");
                    o.priceColumns.quantity = QStringLiteral("Qty");
                    o.priceColumns.startPrice = QStringLiteral("Start");
                    o.priceColumns.reservePrice = QStringLiteral("Reserve");
                    o.priceColumns.buyItNowPrice = QStringLiteral("BuyNow");
                    // An extra column with a blank name is dropped. A repeated name keeps both
                    // columns, but both show the value of the first: "New" appears twice and
                    // "Used" not at all.
                    o.extraColumns = {{"Condition", "New"}, {" ", "blank"}, {"Condition", "Used"}, {"Format", "Fixed \"P\""}};
                },
                {"TableDataParts_BOSCH_1.csv"},
                {QByteArray(book).endsWith("x") ? QByteArray("SKU;ItemID;Title;Starting Price;Reserve Price;Buy It Now Price;Quantity;Condition;Condition;Format\r\n100;123456789012;\"Oil filter\";7.5;8.25;10;7;\"New\";\"New\";\"Fixed \"\"P\"\"\"\r\n101;0;\"Brake hose \"\"front\"\"\";0;0;12.99;0;\"New\";\"New\";\"Fixed \"\"P\"\"\"\r\n") : QByteArray("SKU;ItemID;Title;Starting Price;Reserve Price;Buy It Now Price;Quantity;Condition;Condition;Format\r\n100;123456789012;\"Oil filter\";7,5;8,25;10;7;\"New\";\"New\";\"Fixed \"\"P\"\"\"\r\n101;0;\"Brake hose \"\"front\"\"\";0;0;12,99;0;\"New\";\"New\";\"Fixed \"\"P\"\"\"\r\n")}};
        QTest::addRow("description and item specifics, two brands") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture& f) {
                // The prices are put straight into the fixture, without a book. The item id
                // 9876543210123 does not fit in 32 bits, so it also checks that the id passes
                // through whole; article 101 has no row and gets item=0.
                f.prices.setHigh(200);
                f.prices.setRow(100, EbayPriceRow{.ItemId = 9876543210123});
                // The file number runs on from brand to brand, hence BOSCH_1 and SAYHILTD_2. The
                // third brand gives no file and so no third name.
                o.selection.brands = {Bosch, SayHi, Mann};
                EbayArticleOptions& a = o.article;
                a.description = true;
                a.urlItemId = a.urlCategory = a.urlArtId = a.urlBrandId = a.urlBrandName = a.urlMore = true;
                a.itemSpecifics = true;
                // A ticked specific is written even when its value is empty: article 101 has an
                // entry for the replacement numbers with nothing in its CDATA section.
                a.specArtId = a.specBrand = a.specTradeNumber = a.specReplacement = a.specEan = a.specStatus = true;
                // Criteria get one entry each, named after the criterion. An article without
                // criteria, such as 103, has no such entry, unlike the fixed specifics, which stay
                // with an empty value.
                a.specSystemCategory = a.specCross = a.specCriteria = true;
                // The sequence "]]>" would end a CDATA section, so it is split over two sections:
                // "a]]]]><![CDATA[>b". A blank name is dropped, and a repeated name gives two
                // entries that both carry the first value, so "second" is not expected anywhere.
                a.extraSpecifics = {{"Note", "a]]>b"}, {"", "blank"}, {"Note", "second"}};
            },
            {"TableDataParts_BOSCH_1.csv", "TableDataParts_SAYHILTD_2.csv"},
            {"SKU;Title;Description;SellerTags\r\n100;\"Oil filter\";\"<iframe id=\"\"desc_ifr\"\" height=\"\"10000\"\" width=\"\"99%\"\" marginheight=\"\"0\"\" marginwidth=\"\"0\"\" frameborder=\"\"0\"\" src=\"\"https://vi.vipr.ebaydesc.com/ws/eBayISAPI.dll?ViewItemDescV4&item=9876543210123&category=6755&artid=100&brandid=10&brandname=BOSCH&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3\"\" title=\"\"Description of item\"\"></iframe><P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList><Name><![CDATA[SKU]]></Name><Value><![CDATA[100]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer]]></Name><Value><![CDATA[BOSCH]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer Number]]></Name><Value><![CDATA[0 986 452 041]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Replacement numbers]]></Name><Value><![CDATA[A-40, B 41, B 41, OLD 7]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[UPC]]></Name><Value><![CDATA[4047024123456]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[StatusProduct]]></Name><Value><![CDATA[Normal]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Shop System category]]></Name><Value><![CDATA[Brake System]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Reference OE/OEM Number]]></Name><Value><![CDATA[2101-1012005, W 914/2]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Diameter]]></Name><Value><![CDATA[76]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Thread]]></Name><Value><![CDATA[M20x1.5]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Material]]></Name><Value><![CDATA[Steel]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList></ItemSpecifics>\"\r\n101;\"Brake hose \"\"front\"\"\";\"<iframe id=\"\"desc_ifr\"\" height=\"\"10000\"\" width=\"\"99%\"\" marginheight=\"\"0\"\" marginwidth=\"\"0\"\" frameborder=\"\"0\"\" src=\"\"https://vi.vipr.ebaydesc.com/ws/eBayISAPI.dll?ViewItemDescV4&item=0&category=6755&artid=101&brandid=10&brandname=BOSCH&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3\"\" title=\"\"Description of item\"\"></iframe><P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList><Name><![CDATA[SKU]]></Name><Value><![CDATA[101]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer]]></Name><Value><![CDATA[BOSCH]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer Number]]></Name><Value><![CDATA[F 026 \"\"X\"\"]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Replacement numbers]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[UPC]]></Name><Value><![CDATA[5901234123457]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[StatusProduct]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Shop System category]]></Name><Value><![CDATA[Brake System]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Reference OE/OEM Number]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Thread]]></Name><Value><![CDATA[M10 \"\"fine\"\"]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList></ItemSpecifics>\"\r\n", "SKU;Title;Description;SellerTags\r\n103;\"Oil filter\";\"<iframe id=\"\"desc_ifr\"\" height=\"\"10000\"\" width=\"\"99%\"\" marginheight=\"\"0\"\" marginwidth=\"\"0\"\" frameborder=\"\"0\"\" src=\"\"https://vi.vipr.ebaydesc.com/ws/eBayISAPI.dll?ViewItemDescV4&item=0&category=6755&artid=103&brandid=12&brandname=Say%20%22Hi%22%3B%20Ltd&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3\"\" title=\"\"Description of item\"\"></iframe><P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList><Name><![CDATA[SKU]]></Name><Value><![CDATA[103]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer]]></Name><Value><![CDATA[Say \"\"Hi\"\"; Ltd]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Part Manufacturer Number]]></Name><Value><![CDATA[2101-1012005]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Replacement numbers]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[UPC]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[StatusProduct]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Shop System category]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Reference OE/OEM Number]]></Name><Value><![CDATA[]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList><NameValueList><Name><![CDATA[Note]]></Name><Value><![CDATA[a]]]]><![CDATA[>b]]></Value><Source>ItemSpecific</Source></NameValueList></ItemSpecifics>\"\r\n"}};
        QTest::addRow("a blank service address gives the banner alone, criteria in one entry") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture&) {
                EbayArticleOptions& a = o.article;
                // In one entry the criteria lose their names: the expected value is "76, M20x1.5,
                // Steel" under the general name CriteriaPart.
                a.description = a.itemSpecifics = a.specCriteria = a.specCriteriaInOneEntry = true;
                // Two blanks and not an empty text, to show that blanks alone also count as no
                // address.
                a.serviceUrl = QStringLiteral("  ");
            },
            {"TableDataParts_BOSCH_1.csv"},
            {"SKU;Title;Description;SellerTags\r\n100;\"Oil filter\";\"<P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList><Name><![CDATA[CriteriaPart]]></Name><Value><![CDATA[76, M20x1.5, Steel]]></Value><Source>ItemSpecific</Source></NameValueList></ItemSpecifics>\"\r\n101;\"Brake hose \"\"front\"\"\";\"<P align=\"\"center\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\";\"<ItemSpecifics><NameValueList><Name><![CDATA[CriteriaPart]]></Name><Value><![CDATA[M10 \"\"fine\"\"]]></Value><Source>ItemSpecific</Source></NameValueList></ItemSpecifics>\"\r\n"}};
        QTest::addRow("groups: one trading group, one parts group") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture&) {
                // Both lists have a tick, so an article has to pass both: 100 is written and 101
                // is not.
                o.selection.tradeGroups.ticked = {4};
                o.selection.partsGroups.ticked = {2};
            },
            {"TableDataParts_BOSCH_1.csv"},
            {"SKU;Title\r\n100;\"Oil filter\"\r\n"}};
        // The main-level list shows node 3 (Brakes > Discs); article 101 is linked to node 5 below it.
        QTest::addRow("groups: a trading group takes the nodes below it") << PartsCase{
            [](EbayPartsOptions& o, EbayRunFixture&) {
                o.selection.tradeGroups.ticked = {3};
                // One tick in a list of two is still a real choice: article 100, which the
                // defaults would include, must stay out.
                o.selection.tradeGroups.items = 2;
            },
            {"TableDataParts_BOSCH_1.csv"},
            {"SKU;Title\r\n101;\"Brake hose \"\"front\"\"\"\r\n"}};
    }
    // Runs one row. The order matters: the row's function changes options and fixture first, the
    // expected message is registered next, and the run comes last.
    void partsTable() {
        QFETCH(PartsCase, c);
        EbayRunFixture f = fixture();
        EbayPartsOptions o = partsDefaults();
        // Calling an empty std::function throws, and the first row has one, hence the test.
        if (c.set)
            c.set(o, f);
        // Just the beginning of the message is given, up to the number of files, so that the same
        // text fits rows with one file and rows with two.
        f.prompter.expect(QStringLiteral("Files [") + f.folder() + QStringLiteral("TableDataParts_BRAND[1]..["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runBrandTable(EbayTableParts::table(), o, f.common(c.separator), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        // The names are compared before the contents. A mismatch ends the test here, so the loop
        // below does not try to read a file that was not written.
        QCOMPARE(f.files(), c.files);
        for (int i = 0; i < c.files.size(); ++i)
            QVERIFY(sameBytes(f.file(c.files[i]), c.bytes.value(i)));
        // Checks that the announced message was really shown; the run finishing does not prove
        // that by itself.
        QVERIFY(f.prompter.verify());
    }

    // A ticked trading group takes its whole subtree, however deep; a loop in the tree ends.
    void tradeGroupSubtree_data() {
        // A row gives the ticked nodes and the expected bytes of the single BOSCH file, where
        // empty bytes mean that no file is written.
        QTest::addColumn<QList<qint64>>("ticked");
        QTest::addColumn<QByteArray>("bytes");
        // Article 100 hangs outside the chain of nodes and 101 is reached through it, so these two
        // texts tell whether the subtree was followed and whether anything beside it slipped in.
        const QByteArray both = "SKU;Title\r\n100;\"Oil filter\"\r\n101;\"Brake hose \"\"front\"\"\"\r\n";
        const QByteArray hose = "SKU;Title\r\n101;\"Brake hose \"\"front\"\"\"\r\n";
        QTest::addRow("twelve levels below the ticked node") << QList<qint64>{2} << hose;
        QTest::addRow("a node halfway down") << QList<qint64>{25} << hose;
        QTest::addRow("the deepest node itself") << QList<qint64>{31} << hose;
        // Node 4 brings article 100 and node 30, inside the chain, brings 101: several ticks add
        // up, and a tick need not be at the top of a chain.
        QTest::addRow("beside the chain, with a node of it") << QList<qint64>{4, 30} << both;
        // The two nodes lead to each other, so a walk that did not remember its visited nodes
        // would not end. Article 101 must also appear just once.
        QTest::addRow("a loop of two nodes") << QList<qint64>{40} << hose;
        // No article at all means no file, not a file with the header alone. That differs from the
        // ArtID filter, where the articles are found first and left out later.
        QTest::addRow("a node with nothing below") << QList<qint64>{6} << QByteArray();
    }
    void tradeGroupSubtree() {
        QFETCH(QList<qint64>, ticked);
        QFETCH(QByteArray, bytes);
        // The tree is changed for this test, so it gets a catalogue of its own and the shared one
        // stays as the other tests expect it. It is declared before the run fixture and therefore
        // outlives it.
        EbayFixture own;
        // Has to come before the run, which reads the tree through the connection string of this
        // catalogue.
        own.addDeepTree();
        EbayRunFixture f(EbayCatalogue::ownSession(), own.connectionString());
        EbayPartsOptions o = partsDefaults();
        o.selection.tradeGroups.ticked = ticked;
        o.selection.tradeGroups.items = 20;
        f.prompter.expect(QStringLiteral("Files [") + f.folder() + QStringLiteral("TableDataParts_BRAND[1]..["));
        EbayRunServices s = f.services();
        QCOMPARE(runBrandTable(EbayTableParts::table(), o, f.common(), s).end, EbayRunOutcome::End::Finished);
        // Turns the empty bytes of the last row into an empty list of files; the other rows expect
        // the one BOSCH file.
        QCOMPARE(f.files(), bytes.isEmpty() ? QStringList() : QStringList{"TableDataParts_BOSCH_1.csv"});
        if (!bytes.isEmpty())
            QVERIFY(sameBytes(f.file(QStringLiteral("TableDataParts_BOSCH_1.csv")), bytes));
    }

    // 600 articles with the limit 300: files of 300 lines, header included, numbered on. A brand
    // whose caption has no Latin letter or digit names its files with an empty word.
    void cutAtTheLineLimit() {
        EbayRunFixture f = fixture();
        EbayPartsOptions o = partsDefaults();
        // The brand with 600 articles goes first, so that BOSCH shows the numbering carried over:
        // files 1 to 3 belong to the first brand and BOSCH gets 4.
        o.selection.brands = {Lada, Bosch};
        // The text "0" does not mean files without a limit or without lines; the counts below show
        // that the run then works with 300.
        o.lineLimit = QStringLiteral("0");
        // Here the message is given in full, since the last file number, 4, is part of what is
        // tested.
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataParts_BRAND[1]..[4].csv] successfully exported !"));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runBrandTable(EbayTableParts::table(), o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        // The folder listing is ordered by name, and "B" sorts before "_", so the file written
        // last comes first.
        QCOMPARE(f.files(), (QStringList{"TableDataParts_BOSCH_4.csv", "TableDataParts__1.csv", "TableDataParts__2.csv",
                                         "TableDataParts__3.csv"}));
        // Each line ends with a line feed, so the split leaves one empty piece after the last one;
        // taking 1 off gives the number of lines.
        auto lines = [&](const char* name) { return f.file(QString::fromLatin1(name)).split('\n').size() - 1; };
        QCOMPARE(lines("TableDataParts__1.csv"), 300);
        QCOMPARE(lines("TableDataParts__2.csv"), 300);
        // The header uses one of the 300 lines, leaving 299 articles: this file covers 2000 to
        // 2298, the second 2299 to 2597, and the third has the last two, 299 + 299 + 2 = 600.
        QVERIFY(f.file("TableDataParts__1.csv").startsWith("SKU;Title\r\n2000;\"Oil filter\"\r\n"));
        QVERIFY(f.file("TableDataParts__2.csv").startsWith("SKU;Title\r\n2299;\"Oil filter\"\r\n"));
        QVERIFY(sameBytes(f.file("TableDataParts__3.csv"),
                          "SKU;Title\r\n2598;\"Oil filter\"\r\n2599;\"Oil filter\"\r\n"));
        // Counts articles and not lines of text: 600 of the first brand and 2 of BOSCH, without
        // the four headers.
        QCOMPARE(out.lines, 602);
        QCOMPARE(f.display.progress, 602);
    }

    // The rows cover a usable number and three kinds of text that are not one.
    void criteriaPairs_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("pairs");
        QTest::addRow("a number") << "3" << 3;
        QTest::addRow("no number") << "abc" << 10;
        QTest::addRow("zero") << "0" << 10;
        QTest::addRow("below zero") << "-5" << 10;
    }
    void criteriaPairs() {
        QFETCH(QString, edit);
        QFETCH(int, pairs);
        // The function is called directly, without a run. Text that is no number, zero and a
        // negative number all come back as 10, the same count as in the default options.
        QCOMPARE(EbayTableParts::criteriaPairs(edit), pairs);
    }

    // Lists with nothing ticked are logged and taken whole, the part brands ticked all; an article
    // left out by the ArtID filter is counted but not written; a brand whose articles are all left
    // out still gets its file.
    void selectionsAndFilter() {
        EbayRunFixture f = fixture();
        const QString list = f.folder() + QStringLiteral("arts.txt");
        // The filter is a text file with one ArtID to a line. It names 101 alone, so 100 of BOSCH
        // and 103 of the second brand are left out.
        QVERIFY(writeBytes(list, "101\r\n"));
        EbayPartsOptions o = partsDefaults();
        o.selection.brands = {Bosch, SayHi};
        // The flag goes together with a full brand list: the options carry the brands to export,
        // and the flag tells the run that the user ticked none of them.
        o.selection.noBrandTicked = true;
        o.selection.useArtIdFilter = true;
        o.selection.artIdFilterPath = list;
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        runBrandTable(EbayTableParts::table(), o, f.common(), s);
        QCOMPARE(f.file("TableDataParts_BOSCH_1.csv"), QByteArray("SKU;Title\r\n101;\"Brake hose \"\"front\"\"\"\r\n"));
        // The header alone: article 103 was found and then filtered out, so the file had already
        // been called for.
        QCOMPARE(f.file("TableDataParts_SAYHILTD_2.csv"), QByteArray("SKU;Title\r\n"));
        // Three articles were read, 100, 101 and 103, although a single one was written; the
        // progress follows the reading.
        QCOMPARE(f.display.progress, 3);
        QCOMPARE(f.display.partBrandsTicked, 1);
        // The clock of the fixture stands still, so the time in front of each log line can be
        // worked out here.
        const QString at = logDateTimeText(f.clock.at) + QStringLiteral(" : ");
        // The texts are compared exactly, including the two blanks after "brands". The three notes
        // come in the order brands, trade groups, parts groups.
        QCOMPARE(f.log.lines().mid(0, 3),
                 (QStringList{at + "No selected brands  in the list of spare parts, by default take all brands !",
                              at + "No selected trade groups in the list, by default take all trade groups !",
                              at + "No selected parts groups in the list, by default take all parts groups !"}));
        // The start line comes after the notes and names the table without a brand or a number.
        QCOMPARE(f.log.lines().value(3), EbayLog::startLine(f.clock, QStringLiteral("TableDataParts.csv")));
    }

    // Pictures in <temporary folder>/Data/<SUP_ID>/: BOSCH (10) has 100.jpg, 100.2.jpg and 100.5.jpg,
    // the other brands no folder. The file texts name the temporary folder "@TMP@".
    void imagesTable_data() {
        // A local cell has two halves divided by "|": first the paths, each ended by "*", then one
        // Image record for each picture, ended by the in-cell line break and "*". PST_Url begins
        // with the last folder of the root, here "Data".
        QTest::addColumn<ImagesCase>("c");
        QTest::addRow("local, twelve unchecked candidates, one of them") << ImagesCase{
            [](EbayImagesOptions& o, const QString& pictures) {
                // The root comes without a slash at the end here and with one in the next row;
                // both give the same paths.
                o.localRoot = pictures;
                // Without the check the name is formed and not looked up, so article 101 gets
                // "101.jpg" although the folder has no such file.
                o.onlyOne = true;
            },
            {"TableDataImagesForParts_BOSCH_1.csv"},
            {"SKU;Item.ExportedImages\r\n100;\"@TMP@/Data/10/100.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/100.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n101;\"@TMP@/Data/10/101.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/101.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n"}};
        QTest::addRow("local, the existing pictures, a default, columns of the record, TAB") << ImagesCase{
            [](EbayImagesOptions& o, const QString& pictures) {
                o.localRoot = pictures + u'/';
                // The local check looks past gaps: 100.2 and 100.5 are found although 100.1, 100.3
                // and 100.4 are missing. Position numbers the pictures found, 1, 2, 3, and not the
                // suffix in the name.
                o.checkExists = o.useDefault = true;
                // This file is not created by the test, so the default is taken without the
                // existence check. It lies under the root and therefore gets a full Image record,
                // "Data/nophoto.jpg".
                o.defaultPicture = pictures + QStringLiteral("/nophoto.jpg");
                o.itemId = o.brandId = true;
                o.article.imagesBrand = o.article.imagesTradeNumber = o.article.imagesEan = true;
                o.article.inCellNewLine = QStringLiteral("\n");
            },
            {"TableDataImagesForParts_BOSCH_1.csv"},
            {"SKU\tItemID\tBrandID\tPart Manufacturer\tPart Manufacturer Number\tUPC\tItem.ExportedImages\r\n100\t0\t10\t\"BOSCH\"\t\"0 986 452 041\"\t\"4047024123456\"\t\"@TMP@/Data/10/100.jpg*@TMP@/Data/10/100.2.jpg*@TMP@/Data/10/100.5.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/100.jpg\"\" PictureStorageType=\"\"1\"\"/>\n*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"2\"\" PST_Url=\"\"Data/10/100.2.jpg\"\" PictureStorageType=\"\"1\"\"/>\n*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"3\"\" PST_Url=\"\"Data/10/100.5.jpg\"\" PictureStorageType=\"\"1\"\"/>\n*\"\r\n101\t0\t10\t\"BOSCH\"\t\"F 026 \"\"X\"\"\"\t\"5901234123457\"\t\"@TMP@/Data/nophoto.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/nophoto.jpg\"\" PictureStorageType=\"\"1\"\"/>\n*\"\r\n"},
            2};
        QTest::addRow("local, articles without pictures left out, a brand without its folder left") << ImagesCase{
            [](EbayImagesOptions& o, const QString& pictures) {
                o.localRoot = pictures;
                o.checkExists = true;
                // Drops article 101, which has no picture. The first brand has no folder and keeps
                // its file with the header alone, which also uses up number 1.
                o.withoutPictures = false;
                o.selection.brands = {SayHi, Bosch};
            },
            {"TableDataImagesForParts_BOSCH_2.csv", "TableDataImagesForParts_SAYHILTD_1.csv"},
            {"SKU;Item.ExportedImages\r\n100;\"@TMP@/Data/10/100.jpg*@TMP@/Data/10/100.2.jpg*@TMP@/Data/10/100.5.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/100.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"2\"\" PST_Url=\"\"Data/10/100.2.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"3\"\" PST_Url=\"\"Data/10/100.5.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n", "SKU;Item.ExportedImages\r\n"}};
        // The folder tool copies "101.JPG" for the extension "jpg"; the table finds it under its name.
        QTest::addRow("local, checked: the extension in any letter case, the cell naming the file") << ImagesCase{
            [](EbayImagesOptions& o, const QString& pictures) {
                // The extension in the options is "jpg", while the cell must show "101.JPG" as the
                // file is really named, because an address with the other letter case could fail
                // on a server that tells them apart.
                QVERIFY(writeBytes(pictures + QStringLiteral("/10/101.JPG"), "jpg"));
                QVERIFY(writeBytes(pictures + QStringLiteral("/10/101.2.Jpg"), "jpg"));
                QVERIFY(QDir().mkpath(pictures + QStringLiteral("/10/101.3.jpg"))); // a folder is no picture
                o.localRoot = pictures;
                o.checkExists = true;
                o.withoutPictures = false;
            },
            {"TableDataImagesForParts_BOSCH_1.csv"},
            {"SKU;Item.ExportedImages\r\n100;\"@TMP@/Data/10/100.jpg*@TMP@/Data/10/100.2.jpg*@TMP@/Data/10/100.5.jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/100.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"2\"\" PST_Url=\"\"Data/10/100.2.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"3\"\" PST_Url=\"\"Data/10/100.5.jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n101;\"@TMP@/Data/10/101.JPG*@TMP@/Data/10/101.2.Jpg*|<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"1\"\" PST_Url=\"\"Data/10/101.JPG\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*<Image Extension=\"\"jpg\"\" Url=\"\"\"\" Position=\"\"2\"\" PST_Url=\"\"Data/10/101.2.Jpg\"\" PictureStorageType=\"\"1\"\"/>%0d%0a*\"\r\n"}};
        QTest::addRow("local, a brand without its folder, the default as typed") << ImagesCase{
            [](EbayImagesOptions& o, const QString& pictures) {
                o.localRoot = pictures;
                o.useDefault = true;
                // A default outside the root is written as typed, backslashes included, with no
                // "*" and no Image record. It also gives the article a line although its brand has
                // no folder.
                o.defaultPicture = QStringLiteral("C:\\TL\\none.jpg");
                o.selection.brands = {SayHi};
            },
            {"TableDataImagesForParts_SAYHILTD_1.csv"},
            {"SKU;Item.ExportedImages\r\n103;\"C:\\TL\\none.jpg\"\r\n"}};
        QTest::addRow("remote, checked: the probing stops early") << ImagesCase{
            [](EbayImagesOptions& o, const QString&) {
                o.local = false;
                // The blank in the root becomes "%20" both in the addresses asked for and in the
                // cells.
                o.remoteRoot = QStringLiteral("http://pics.example/my pics");
                // Article 100 has two hits, then 100.2 to 100.5 miss, and nothing after that is
                // asked for. Article 101 misses on its first address and gets no further question.
                // This keeps the number of slow requests small.
                o.checkExists = true;
                o.withoutPictures = false;
            },
            {"TableDataImagesForParts_BOSCH_1.csv"},
            {"SKU;PicURL;PhotoOneURL\r\n100;\"http://pics.example/my%20pics/10/100.jpg;http://pics.example/my%20pics/10/100.1.jpg\";\"http://pics.example/my%20pics/10/100.jpg\"\r\n"},
            0,
            {"http://pics.example/my%20pics/10/100.jpg", "http://pics.example/my%20pics/10/100.1.jpg",
             "http://pics.example/my%20pics/10/100.2.jpg", "http://pics.example/my%20pics/10/100.3.jpg",
             "http://pics.example/my%20pics/10/100.4.jpg", "http://pics.example/my%20pics/10/100.5.jpg",
             "http://pics.example/my%20pics/10/101.jpg"}};
        QTest::addRow("remote, unchecked, one picture, comma") << ImagesCase{
            [](EbayImagesOptions& o, const QString&) {
                o.local = false;
                // The slash at the end is not doubled. With the check off the list of addresses is
                // left out of the row, so a single request would fail it; the one picture fills
                // both PicURL and PhotoOneURL.
                o.remoteRoot = QStringLiteral("https://pics.example/");
                o.onlyOne = true;
            },
            {"TableDataImagesForParts_BOSCH_1.csv"},
            {"SKU,PicURL,PhotoOneURL\r\n100,\"https://pics.example/10/100.jpg\",\"https://pics.example/10/100.jpg\"\r\n101,\"https://pics.example/10/101.jpg\",\"https://pics.example/10/101.jpg\"\r\n"},
            1};
    }
    // Builds the picture folder anew for each row, since a row may add files to it, and replaces
    // the web check by a function that answers from memory.
    void imagesTable() {
        QFETCH(ImagesCase, c);
        EbayRunFixture f = fixture();
        QTemporaryDir tmp;
        // The folder name is part of the result: it is the first part of PST_Url in the expected
        // bytes.
        const QString pictures = tmp.path() + QStringLiteral("/Data");
        QVERIFY(QDir().mkpath(pictures + QStringLiteral("/10")));
        // The numbers have gaps on purpose, so that a search ending at the first missing file
        // would fail the checked rows.
        for (const char* name : {"100.jpg", "100.2.jpg", "100.5.jpg"})
            QVERIFY(writeBytes(pictures + QStringLiteral("/10/") + QString::fromLatin1(name), "jpg"));
        QStringList asked;
        // Notes each address in the order asked and answers by its ending, so it works whatever
        // root a row sets. Two addresses exist, 100.jpg and 100.1.jpg, which is not the set of
        // files on disk.
        f.urlExists = [&](const QString& url) {
            asked << url;
            return url.endsWith(QLatin1String("/10/100.jpg")) || url.endsWith(QLatin1String("/10/100.1.jpg"));
        };
        EbayImagesOptions o = imagesDefaults();
        c.set(o, pictures);
        f.prompter.expect(QStringLiteral("Files [") + f.folder() + QStringLiteral("TableDataImagesForParts_BRAND[1]..["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runBrandTable(EbayTablePartImages::table(), o, f.common(c.separator), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        QCOMPARE(f.files(), c.files);
        for (int i = 0; i < c.files.size(); ++i) {
            QByteArray bytes = f.file(c.files[i]);
            // The temporary path differs from run to run, so it is replaced by the mark that the
            // expected texts use before the two are compared.
            bytes.replace(tmp.path().toUtf8(), "@TMP@");
            QVERIFY(sameBytes(bytes, c.bytes.value(i)));
        }
        // Tests the order and number of requests as well as the addresses, which the file contents
        // alone would not show.
        QCOMPARE(asked, c.asked);
        QVERIFY(f.prompter.verify());
    }

    // The brands are logged as the run comes to them; one without its picture folder is left.
    void imagesLog() {
        EbayRunFixture f = fixture();
        // Exists but stays empty: the root passes the check, while no brand has a folder in it.
        QTemporaryDir pictures;
        EbayImagesOptions o = imagesDefaults();
        o.localRoot = pictures.path();
        o.withoutPictures = false;
        o.selection.brands = {SayHi, Mann};
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        runBrandTable(EbayTablePartImages::table(), o, f.common(), s);
        const QString at = logDateTimeText(f.clock.at) + QStringLiteral(" : ");
        // Skips the three lines at the front and compares all the rest, so an extra line would
        // fail. The second brand is expected to have its BRAND line alone, without the note about
        // a missing folder.
        QCOMPARE(f.log.lines().mid(3),
                 (QStringList{at + "BRAND [Say \"Hi\"; Ltd]",
                              at + "Go to the next brand, as for the brand [Say \"Hi\"; Ltd] not found a folder with images !",
                              at + "BRAND [MANN]"}));
    }

    void imagesRootChecked_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("message");
        // The blank root is shown as typed, while the missing one is shown with a slash added at
        // its end.
        QTest::addRow("blank") << " " << "Not found root folder with the location of the folders with images [ ]";
        QTest::addRow("missing") << "/nonexistent/pics"
                                 << "Not found root folder with the location of the folders with images [/nonexistent/pics/]";
    }
    void imagesRootChecked() {
        QFETCH(QString, root);
        QFETCH(QString, message);
        EbayRunFixture f = fixture();
        EbayImagesOptions o = imagesDefaults();
        o.localRoot = root;
        f.prompter.expect(message);
        EbayRunServices s = f.services();
        // A bad root ends the run as refused and not as finished, with the message as the single
        // explanation to the user.
        QCOMPARE(runBrandTable(EbayTablePartImages::table(), o, f.common(), s).end, EbayRunOutcome::End::Refused);
        QVERIFY(f.prompter.verify());
        // The remote root is taken as typed.
        o.local = false;
        // A second run with the same options, where localRoot is still bad: with local off it is
        // not looked at, and the run finishes.
        f.prompter.expect(QStringLiteral("Files ["));
        f.urlExists = [](const QString&) { return false; };
        QCOMPARE(runBrandTable(EbayTablePartImages::table(), o, f.common(), s).end, EbayRunOutcome::End::Finished);
    }

    // The record's description with a template is for the group table alone.
    void templateDescriptionIsRefused() {
        EbayRunFixture f = fixture();
        EbayPartsOptions o = partsDefaults();
        o.article.description = true;
        // Description on with the service off is the combination that asks for the template, and
        // the one that the run refuses.
        o.article.descriptionService = false;
        f.prompter.expect(QStringLiteral("The ability to use of the creation description based on your template is only "
                                         "for creating a group table (Page[Group data]), because only there you can "
                                         "specify all the settings for a full description !"));
        EbayRunServices s = f.services();
        QCOMPARE(runBrandTable(EbayTableParts::table(), o, f.common(), s).end, EbayRunOutcome::End::Refused);
        // The refusal comes before any output, so not even a file with a header may be left in the
        // folder.
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.prompter.verify());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayPartTables)
} // namespace ebay_part_tables
#include "TestEbayPartTables.moc"
