/*
 * Runs the eBay group table export against a small SQLite catalogue and holds its CSV files,
 * closing message and log to exact expected texts. A test takes the options of groupDefaults(),
 * changes what its case is about, tells the prompter which message to expect and then calls
 * EbayTableGroupData::run with the services of an EbayRunFixture. The expectation has to be set
 * before the run, and the files are read back from the fixture's folder afterwards. Most tests
 * share one catalogue, which initTestCase alters before the first of them; tests that need other
 * data build their own. A session that counts its queries shows how often the vehicles are read.
 */
#include "EbayFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "EbayRunFixture.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "ebay/EbayTableGroupData.h"
#include "platform/AnsiCodec.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QXmlStreamReader>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace ebay_group_data {

namespace {

// The brands are given by catalogue id and name. The quotes and the semicolon of the second one
// test two things at once: a cell must double the quotes ("Say ""Hi""; Ltd"), and a file name must
// drop what it cannot hold (SAYHILTD).
const EbayBrand Bosch{10, QStringLiteral("BOSCH")};
const EbayBrand SayHi{12, QStringLiteral("Say \"Hi\"; Ltd")};
const EbayBrand Mann{13, QStringLiteral("MANN")};

// The pages' defaults, English texts for Russia, BOSCH alone of the part brands.
EbayGroupOptions groupDefaults() {
    EbayGroupOptions o;
    o.selection.country = EbayFixture::Russia;
    // With this one brand a run gives a single file ending in _BOSCH_1.csv, the name most tests
    // read back. Cases about several brands replace the list.
    o.selection.brands = {Bosch};
    o.selection.tradeGroups.items = 6;
    o.selection.partsGroups.items = 2;
    o.lineLimit = QStringLiteral("10000");
    EbayArticleOptions& a = o.article;
    a.language = o.language = EbayFixture::English;
    a.country = EbayFixture::Russia;
    // This is the literal text %0d%0a and not a real line break, so a description stays on one
    // line of the CSV. Tests that split a file at '\n' rely on that.
    a.inCellNewLine = QStringLiteral("%0d%0a");
    a.defaultCategory = QStringLiteral("6755");
    a.replacementSeparator = a.crossSeparator = a.criteriaSeparator = QStringLiteral(", ");
    a.crossDividerText = QStringLiteral("-");
    a.criteriaDividerText = QStringLiteral(" : ");
    a.bannerLink = QStringLiteral("https://tarvelo.example/");
    a.bannerPicture = QStringLiteral("https://tarvelo.example/download/designed_by_tarvelo.gif");
    a.templateCarRows = QStringLiteral("100");
    // The expected notes have one more space after this text and after the separator below: name
    // "Thread" and value "M8" become "Thread |  M8", and two criteria are joined as "Front axle,
    // Thread".
    a.noteNameValue = QStringLiteral(" | ");
    a.noteSeparator = QStringLiteral(",");
    a.noteSeparatorText = true;
    o.title.order = {QStringLiteral("NAMEOFPARTS")};
    o.images.extension = QStringLiteral("jpg");
    o.images.local = false;
    o.images.remoteRoot = QStringLiteral("http://pictures.example/parts");
    o.images.onlyOne = false;
    o.carBrands.items = 3;
    // The maximum is text, as typed into an edit. 100 is far above the three vehicles of article
    // 100, so it cuts nothing unless a case lowers it.
    o.cap = QStringLiteral("100");
    // Both kinds of entries get the same root element, so compatibilityCellIsWellFormed can find
    // either cell by one search text.
    o.kTypeListName = o.carListName = QStringLiteral("ItemCompatibilityList");
    o.makeName = QStringLiteral("Car Make");
    o.modelName = QStringLiteral("Model");
    o.variantName = QStringLiteral("Variant");
    o.bodyName = QStringLiteral("BodyStyle");
    o.typeName = QStringLiteral("Cars Type");
    o.engineName = QStringLiteral("Engine");
    o.skuHeader = QStringLiteral("SKU");
    o.itemIdHeader = QStringLiteral("ItemID");
    o.eanHeader = QStringLiteral("UPC");
    o.categoryHeader = QStringLiteral("Category 1");
    o.brandIdHeader = QStringLiteral("BrandID");
    o.brandHeader = QStringLiteral("Part Manufacturer");
    o.tradeNumberHeader = QStringLiteral("Part Manufacturer Number");
    o.titleHeader = QStringLiteral("Title");
    o.descriptionHeader = QStringLiteral("Description");
    o.specificsHeader = QStringLiteral("SellerTags");
    o.fitmentsHeader = QStringLiteral("Fitments");
    o.startPriceHeader = QStringLiteral("Starting Price");
    o.reservePriceHeader = QStringLiteral("Reserve Price");
    o.buyItNowHeader = QStringLiteral("Buy It Now Price");
    o.quantityHeader = QStringLiteral("Quantity");
    // The template's placeholder names are taken from the column headers, so this block has to
    // stay after the headers are set. {Title} in a template then stands for the Title column,
    // {Part Manufacturer} for the brand column.
    EbayTemplateOptions& t = o.templ;
    t.inCellNewLine = a.inCellNewLine;
    t.titleName = o.titleHeader;
    t.brandNameName = o.brandHeader;
    t.tradeNumberName = o.tradeNumberHeader;
    t.eanName = o.eanHeader;
    t.replacementName = QStringLiteral("Replacement numbers");
    t.criteriaName = QStringLiteral("CriteriaPart");
    t.crossName = QStringLiteral("Reference OE/OEM Number");
    t.carsName = o.fitmentsHeader;
    t.bannerLink = a.bannerLink;
    t.bannerPicture = a.bannerPicture;
    return o;
}

// One row of groupTable: a change to the default options or the fixture, then the expected files.
// The two lists run in parallel, bytes[i] being the whole content of files[i]. The change is run
// by the test and not while the rows are built, so it may write files that the next row
// overwrites.
struct GroupCase {
    std::function<void(EbayGroupOptions&, EbayRunFixture&)> set;
    QStringList files;
    QList<QByteArray> bytes;
    int readers = 0; // the catalogue's readers; 0: the program's default
};

// Holds the data set in a base class because bases are built before members. CatalogueSession is
// given a reference to it in its constructor, so it must exist by then and outlive the session.
struct SessionData {
    CatalogueDataSet dataSet;
};

// The window's own session, counting the queries of the vehicles' linkages its cursors open.
class CountingSession : private SessionData, public CatalogueSession {
public:
    // SessionData has to stay first in the list of bases: bases are built in that order and
    // destroyed in reverse. The connection string is set in the body, once both are there.
    CountingSession(const QString& connectionString, std::shared_ptr<std::atomic<int>> count)
        : CatalogueSession(SessionData::dataSet), m_count(std::move(count)) {
        SessionData::dataSet.setConnectionString(connectionString);
    }
    // Cursors are handed out here and by readerCursor(). Both have to be wrapped, or linkage
    // queries opened through the other one would go uncounted.
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        return wrap(CatalogueSession::cursor(route));
    }
    std::unique_ptr<CatalogueCursor> readerCursor() override { return wrap(CatalogueSession::readerCursor()); }

private:
    class Counting : public WrappedCursor {
    public:
        // Takes ownership of the real cursor and a share of the counter, so the counter lives as
        // long as any cursor that may still add to it.
        Counting(std::unique_ptr<CatalogueCursor> inner, std::shared_ptr<std::atomic<int>> count)
            : WrappedCursor(std::move(inner)), m_count(std::move(count)) {}
        void open(const QString& sql) override {
            // A query is known by the table name in its SQL text, matched with case. It is counted
            // before it is passed on, so one that fails to open counts too.
            if (sql.contains(QLatin1String("TOF_LINK_LA_TYP")))
                ++*m_count;
            WrappedCursor::open(sql);
        }

    private:
        std::shared_ptr<std::atomic<int>> m_count;
    };
    // A null cursor is passed on as null, so the caller sees the same answer as from the plain
    // session and not a wrapper around nothing.
    std::unique_ptr<CatalogueCursor> wrap(std::unique_ptr<CatalogueCursor> c) const {
        return c ? std::make_unique<Counting>(std::move(c), m_count) : nullptr;
    }
    // Shared with the test, which reads the total after the run whether or not the session is
    // still alive. It is atomic so that counts from several threads would not be lost.
    std::shared_ptr<std::atomic<int>> m_count;
};

} // namespace

// The group data table on a small catalogue, byte for byte: article 100 of BOSCH fits two AUDI A4
// types (1001, 1002) and a ЗИЛ 130 truck (1003), all on one linkage with two criteria as its note.
class TestEbayGroupData : public QObject {
    Q_OBJECT

    EbayFixture m_catalogue;
    // Gives a new fixture per call over the one shared catalogue, so files, log and prompter start
    // afresh while the catalogue keeps the change made in initTestCase.
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }
    YourTemplate m_template;
    QTemporaryDir m_templates;

    // A template file of these bytes.
    QString templateFile(const QByteArray& bytes) {
        // The path is the same on each call, so a new template replaces the last one. A case must
        // therefore write its template right before its run. That is why the rows call this inside
        // their change function: Qt Test builds all rows of a table before it runs the first, and
        // writing there would leave just the last template.
        const QString path = m_templates.filePath(QStringLiteral("template.html"));
        writeBytes(path, bytes);
        return path;
    }

private slots:
    // Qt Test calls this slot once before the other tests, so they all see the altered note.
    void initTestCase() {
        // A linkage note that holds the end of a CDATA section.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("group-note"));
        db.setDatabaseName(m_catalogue.databasePath());
        QVERIFY(db.open());
        // The value M8 becomes M8]]>, which would close a CDATA section too early. The expected
        // cells show it split over two sections: "M8]]" ends the first, ">" begins the second,
        // which gives M8]]]]><![CDATA[>]]>. An XML reader joins them to M8]]> again.
        QVERIFY(QSqlQuery(db).exec(
            QStringLiteral("UPDATE TOF_LA_CRITERIA SET LAC_VALUE = 'M8]]>' WHERE LAC_VALUE = 'M8'")));
        db.close();
        // The handle has to be let go before removeDatabase, as Qt warns about a connection that
        // is still in use and its queries stop working.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("group-note"));
    }

    void groupTable_data() {
        QTest::addColumn<GroupCase>("c");
        // Without a file per brand the name carries no brand and the articles of all brands follow
        // each other under one header. MANN is selected but adds no line. Article 101 shows the
        // quoting: its title ends in three quotes, two for the doubled one and one to close the
        // cell.
        QTest::addRow("SKU and title, one file sequence over three brands") << GroupCase{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                o.filePerBrand = false;
                o.selection.brands = {Bosch, SayHi, Mann};
            },
            {"TableDataGroupForEBAY[TurboLister]_1.csv"},
            {"SKU;Title\r\n100;\"Oil filter\"\r\n101;\"Brake hose \"\"front\"\"\"\r\n103;\"Oil filter\"\r\n"}};
        QTest::addRow("a file per brand, every article column") << GroupCase{
            [](EbayGroupOptions& o, EbayRunFixture& f) {
                // Article 100 alone gets a price row. Its item id needs more than 32 bits and must
                // come out whole, while 101 and 103 get 0.
                f.prices.setHigh(200);
                f.prices.setRow(100, EbayPriceRow{.ItemId = 9876543210123});
                // The file number runs on across the brands: BOSCH gets 1 and the next brand 2,
                // each file with its own header. MANN yields no file at all, not one with a bare
                // header.
                o.selection.brands = {Bosch, SayHi, Mann};
                o.article.brandName = o.article.tradeNumber = o.article.ean = true;
                o.itemId = o.ean = o.category = o.brandId = o.brandName = o.tradeNumber = true;
                o.additionalColumns = true;
                // The pair with a blank name gives no column, neither in the header nor in the
                // rows. The last value shows that quotes are doubled in extra columns as well.
                o.extraColumns = {{"Condition", "New"}, {" ", "blank"}, {"Format", "Fixed \"P\""}};
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv", "TableDataGroupForEBAY[TurboLister]_SAYHILTD_2.csv"},
            {"SKU;ItemID;UPC;Category 1;BrandID;Part Manufacturer;Part Manufacturer "
             "Number;Title;Condition;Format\r\n100;9876543210123;\"4047024123456\";6755;10;\"BOSCH\";\"0 986 452 "
             "041\";\"Oil filter\";\"New\";\"Fixed \"\"P\"\"\"\r\n101;0;\"5901234123457\";6755;10;\"BOSCH\";\"F 026 "
             "\"\"X\"\"\";\"Brake hose \"\"front\"\"\";\"New\";\"Fixed \"\"P\"\"\"\r\n",
             "SKU;ItemID;UPC;Category 1;BrandID;Part Manufacturer;Part Manufacturer "
             "Number;Title;Condition;Format\r\n103;0;\"\";6755;12;\"Say \"\"Hi\"\"; Ltd\";\"2101-1012005\";\"Oil "
             "filter\";\"New\";\"Fixed \"\"P\"\"\"\r\n"}};
        // Kept in a variable because the rows with a set number of readers further down use the
        // same case again.
        const GroupCase kTypes{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                o.cars = true;
                // A maximum of 1 lets two vehicles through: article 100 gets 1001 and 1002 and
                // loses 1003. Article 101 has the single vehicle 1004, whose linkage has no
                // criteria, so its notes element is there but empty.
                o.cap = QStringLiteral("1");
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Fitments\r\n100;\"Oil "
             "filter\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1001]]></Value></NameValueList><CompatibilityNotes><![CDATA[Fitting position |  "
             "Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1002]]></Value></NameValueList><CompatibilityNotes><![CDATA[Fitting position |  "
             "Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1004]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility></"
             "ItemCompatibilityList>\"\r\n"}};
        QTest::addRow("k-type entries with their notes, at most the maximum plus one") << kTypes;
        QTest::addRow("k-type entries without notes or maximum") << GroupCase{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                o.cars = true;
                // The maximum is still 1 but switched off, so 1001, 1002 and 1003 all appear.
                // Switching off the notes empties the notes element and does not remove it.
                o.note = o.capOn = false;
                o.cap = QStringLiteral("1");
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Fitments\r\n100;\"Oil "
             "filter\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1001]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1002]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1003]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1004]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility></"
             "ItemCompatibilityList>\"\r\n"}};
        // Here a vehicle is described by names instead of its k-type number. Quotes inside the
        // CDATA text are doubled like elsewhere in the cell, because the CSV quoting is laid over
        // the finished XML.
        const GroupCase carData{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                o.cars = true;
                o.kTypeEntries = false;
                o.carModel = o.carVariant = o.carBody = o.carType = o.carEngine = o.carNote = true;
                // One ticked vehicle brand keeps the two AUDI types and drops the truck. Article
                // 101 is left without a vehicle; its line stays, with an empty cell instead of an
                // empty list.
                o.carBrands.ticked = {1};
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Fitments\r\n100;\"Oil "
             "filter\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility><NameValueList><Name>Car "
             "Make</Name><Value><![CDATA[AUDI]]></Value></NameValueList><NameValueList><Name>Model</"
             "Name><Value><![CDATA[A4 "
             "\"\"B8\"\"]]></Value></NameValueList><NameValueList><Name>Variant</Name><Value><![CDATA[B8 "
             "\"\"Avant\"\"]]></Value></NameValueList><NameValueList><Name>BodyStyle</Name><Value><![CDATA[Coupe]]></"
             "Value></NameValueList><NameValueList><Name>Cars Type</Name><Value><![CDATA[2.0 "
             "TFSI]]></Value></NameValueList><NameValueList><Name>Engine</Name><Value><![CDATA[1984ccm 211HP "
             "155KW]]></Value></NameValueList><CompatibilityNotes><![CDATA[Fitting position |  Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>Car "
             "Make</Name><Value><![CDATA[AUDI]]></Value></NameValueList><NameValueList><Name>Model</"
             "Name><Value><![CDATA[A4 "
             "\"\"B8\"\"]]></Value></NameValueList><NameValueList><Name>Variant</Name><Value><![CDATA[B8 "
             "\"\"Avant\"\"]]></Value></NameValueList><NameValueList><Name>BodyStyle</Name><Value><![CDATA[Saloon]]></"
             "Value></NameValueList><NameValueList><Name>Cars "
             "Type</Name><Value><![CDATA[1.8]]></Value></NameValueList><NameValueList><Name>Engine</"
             "Name><Value><![CDATA[1798ccm 160HP 118KW]]></Value></NameValueList><CompatibilityNotes><![CDATA[Fitting "
             "position |  Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"\"\r\n"}};
        QTest::addRow("car-data entries, one vehicle brand") << carData;
        // The vehicles read by the step reader's readers: the same bytes with one reader and with four.
        for (int readers : {1, 4}) {
            // Gives four rows, each of the two cases with one and with four readers. Vehicles read
            // in parallel must still come out in the same order, since the expected bytes are
            // those of the rows above.
            for (const auto& [name, c] : {std::pair<const char*, GroupCase>{"k-type entries with their notes", kTypes},
                                          std::pair<const char*, GroupCase>{"car-data entries", carData}}) {
                // The pair is const, so the case is copied before the number of readers is set.
                GroupCase withReaders = c;
                withReaders.readers = readers;
                QTest::addRow("%s, %d readers", name, readers) << withReaders;
            }
        }
        QTest::addRow("a row per model with the model before the title") << GroupCase{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                // Article 100 is split by model: one row for AUDI A4 with 1001 and 1002, one for
                // the truck with 1003, both under SKU 100. Article 101 keeps a single row and its
                // title gets no model, although it has a vehicle.
                o.cars = o.ungroup = o.modelInTitle = true;
                o.note = false;
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Fitments\r\n100;\"AUDI A4 \"\"B8\"\" Oil "
             "filter\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1001]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1002]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n100;\"\xc7"
             "\xc8"
             "\xcb"
             " 130 Oil "
             "filter\";\"<ItemCompatibilityList><Type>NameValue</Type><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1003]]></Value></NameValueList><CompatibilityNotes><![CDATA[]]></"
             "CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1004]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility></"
             "ItemCompatibilityList>\"\r\n"}};
        QTest::addRow("remote pictures") << GroupCase{
            [](EbayGroupOptions& o, EbayRunFixture&) {
                o.pictures = true;
                // With the check on, a picture is listed if urlExists answers for it. Article 100
                // has two such pictures, joined by a semicolon in PicURL, and the first of them
                // alone in PhotoOneURL. Article 101 has none and gets two empty cells.
                o.images.checkExists = true;
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;PicURL;PhotoOneURL\r\n100;\"Oil "
             "filter\";\"http://pictures.example/parts/10/100.jpg;http://pictures.example/parts/10/100.2.jpg\";\"http:/"
             "/pictures.example/parts/10/100.jpg\"\r\n101;\"Brake hose \"\"front\"\"\";\"\";\"\"\r\n"}};
        QTest::addRow("described on the template, pictures on the web") << GroupCase{
            [this](EbayGroupOptions& o, EbayRunFixture&) {
                // With onlyOne the second picture of article 100 drops out of PicURL. The default
                // photo does not answer in groupTable's urlExists, so article 101 ends up with an
                // empty src.
                o.description = o.templateDescription = o.pictures = true;
                o.images.checkExists = o.images.onlyOne = true;
                o.templ.photo = o.templ.brandName = true;
                o.templ.defaultPhoto = QStringLiteral("http://pictures.example/none.jpg");
                o.article.brandName = true;
                // Traced through the expected cell: blanks at the start and around the line breaks
                // go, the banner is put right after the body tag, and "\r\n" and a lone "\n" both
                // become %0d%0a, with one more at the end. {title} is filled like {Title}, so case
                // does not matter. {UPC}, not switched on for the template, and the unknown
                // {Missing} stay as they are.
                o.templ.path =
                    templateFile("  <html><BODY>\t \r\n <h1>{title}</h1> \"{Title}\"\n{Part Manufacturer} {UPC} "
                                 "{Missing}\r\n\r\n<img src=\"{PhotoOneURL}\"></BODY>");
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Description;PicURL;PhotoOneURL\r\n100;\"Oil filter\";\"<html><BODY><P align=\"\"right\"\"><a "
             "href=\"\"https://tarvelo.example/\"\"><IMG border=0 "
             "src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>%0d%0a<h1>Oil filter</h1> "
             "\"\"Oil filter\"\"%0d%0aBOSCH {UPC} {Missing}%0d%0a%0d%0a<img "
             "src=\"\"http://pictures.example/parts/10/100.jpg\"\"></BODY>%0d%0a\";\"http://pictures.example/parts/10/"
             "100.jpg\";\"http://pictures.example/parts/10/100.jpg\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"<html><BODY><P align=\"\"right\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG "
             "border=0 src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>%0d%0a<h1>Brake "
             "hose &quot;front&quot;</h1> \"\"Brake hose &quot;front&quot;\"\"%0d%0aBOSCH {UPC} {Missing}%0d%0a%0d%0a<img "
             "src=\"\"\"\"></BODY>%0d%0a\";\"\";\"\"\r\n"}};
        QTest::addRow("a row per model described on the template") << GroupCase{
            [this](EbayGroupOptions& o, EbayRunFixture&) {
                // The description is made per row and not per article: the two rows of article 100
                // show different models in their text. Quotes in the title become &quot; there but
                // are doubled in the title cell.
                o.cars = o.ungroup = o.modelInTitle = true;
                o.description = o.templateDescription = true;
                // The template has no line break, yet the cell still ends with %0d%0a.
                o.templ.path = templateFile("<body>{Title}</body>");
            },
            {"TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"},
            {"SKU;Title;Description;Fitments\r\n100;\"AUDI A4 \"\"B8\"\" Oil filter\";\"<body><P "
             "align=\"\"right\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 "
             "src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>AUDI A4 &quot;B8&quot; Oil "
             "filter</body>%0d%0a\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1001]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[Fitting position |  Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility><Compatibility><NameValueList><Name>KType</"
             "Name><Value><![CDATA[1002]]></Value></NameValueList><CompatibilityNotes><![CDATA[Fitting position |  "
             "Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n100;\"\xc7"
             "\xc8"
             "\xcb"
             " 130 Oil filter\";\"<body><P align=\"\"right\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 "
             "src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>\xc7"
             "\xc8"
             "\xcb"
             " 130 Oil "
             "filter</body>%0d%0a\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1003]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[Fitting position |  Front axle, Thread |  "
             "M8]]]]><![CDATA[>]]></CompatibilityNotes></Compatibility></ItemCompatibilityList>\"\r\n101;\"Brake hose "
             "\"\"front\"\"\";\"<body><P align=\"\"right\"\"><a href=\"\"https://tarvelo.example/\"\"><IMG border=0 "
             "src=\"\"https://tarvelo.example/download/designed_by_tarvelo.gif\"\"></a></P>Brake hose "
             "&quot;front&quot;</body>%0d%0a\";\"<ItemCompatibilityList><Type>NameValue</"
             "Type><Compatibility><NameValueList><Name>KType</Name><Value><![CDATA[1004]]></Value></"
             "NameValueList><CompatibilityNotes><![CDATA[]]></CompatibilityNotes></Compatibility></"
             "ItemCompatibilityList>\"\r\n"}};
    }
    void groupTable() {
        QFETCH(GroupCase, c);
        // The number of readers is captured by value, so the settings function does not depend on
        // the row when the session calls it. Rows without a number use the plain fixture.
        EbayRunFixture f = c.readers > 0 ? EbayRunFixture(EbayCatalogue::ownSession([readers = c.readers] {
                                                              return EbayCatalogue::ReaderSettings{readers, 0};
                                                          }),
                                                          m_catalogue.connectionString())
                                         : fixture();
        // Stands in for the web, so no request is made: just the two pictures of article 100
        // exist. It is set before the case's own change, which may replace it.
        f.urlExists = [](const QString& url) {
            return url.endsWith(QStringLiteral("/100.jpg")) || url.endsWith(QStringLiteral("/100.2.jpg"));
        };
        // The order matters: defaults first, then the case's change, so that a case wins over the
        // defaults.
        EbayGroupOptions o = groupDefaults();
        o.yourTemplate = &m_template;
        if (c.set)
            c.set(o, f);
        // The expected text stops before the last file number, because the rows write one or two
        // files.
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataGroupForEBAY[TurboLister][1]..["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = EbayTableGroupData::run(o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        // Compares the whole list, so a file too many fails just as a missing one does.
        QCOMPARE(f.files(), c.files);
        // value(i) gives empty bytes if a row lists fewer contents than files, so such a row fails
        // the comparison instead of reading past the end.
        for (int i = 0; i < c.files.size(); ++i)
            QVERIFY(sameBytes(f.file(c.files[i]), c.bytes.value(i)));
        QVERIFY(f.prompter.verify());
    }
    // Refusals end the click before anything is written: the other listing tool, a template that
    // is not there.
    void refusals_data() {
        QTest::addColumn<bool>("adLister");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // This row also lacks a template, as refusals() asks for a template description each time.
        // The message therefore shows that the listing tool is checked before the template.
        QTest::addRow("Ad-Lister") << true << QString() << "In development !!!";
        QTest::addRow("no template path")
            << false << QString() << "Template file [] not found to create the description of parts";
        QTest::addRow("no template file")
            << false << "/nonexistent/t.html"
            << "Template file [/nonexistent/t.html] not found to create the description of parts";
    }
    void refusals() {
        QFETCH(bool, adLister);
        QFETCH(QString, path);
        QFETCH(QString, message);
        EbayRunFixture f = fixture();
        EbayGroupOptions o = groupDefaults();
        o.yourTemplate = &m_template;
        o.adLister = adLister;
        // Both switches are needed for the template path to matter.
        o.description = o.templateDescription = true;
        o.templ.path = path;
        f.prompter.expect(message);
        EbayRunServices s = f.services();
        const EbayRunOutcome out = EbayTableGroupData::run(o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Refused);
        // A refusal leaves no trace but its message: neither a file nor a line in the log.
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.log.isEmpty());
        QVERIFY(f.prompter.verify());
    }

    // The compatibility cell is XML a reader takes: a header edit holding "&" and "<" goes into the
    // element names' text escaped.
    void compatibilityCellIsWellFormed_data() {
        QTest::addColumn<bool>("kTypeEntries");
        QTest::addColumn<int>("cells"); // 101 fits only a German car: no car data in Russia
        QTest::addRow("car-data entries") << false << 1;
        QTest::addRow("k-type entries") << true << 2;
    }
    void compatibilityCellIsWellFormed() {
        QFETCH(bool, kTypeEntries);
        QFETCH(int, cells);
        EbayRunFixture f = fixture();
        EbayGroupOptions o = groupDefaults();
        o.cars = true;
        o.kTypeEntries = kTypeEntries;
        o.carModel = o.carNote = true;
        // Car-data entries use this name as an element's text; k-type entries use KType instead,
        // so for them the test just checks that the XML can be read.
        o.makeName = QStringLiteral("Make & <Model>");
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableGroupData::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        // Splitting at '\n' leaves the CR at the end of each line and an empty last item, which
        // the search below passes over.
        const QList<QByteArray> lines = f.file(QStringLiteral("TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"))
                                            .split('\n');
        int found = 0;
        for (const QByteArray& line : lines.mid(1)) {
            // Finds the cell by its opening quote and root element. A line whose cell is empty,
            // like that of article 101 with car data, is passed over and not counted.
            const qsizetype start = line.indexOf(";\"<ItemCompatibilityList>");
            if (start < 0)
                continue;
            // Skips the semicolon and the opening quote. The compatibility cell is the last
            // column, so the rest of the line belongs to it.
            QByteArray cell = line.mid(start + 2);
            cell.chop(2); // the closing quote and CR
            // Undoes the doubling of quotes after the closing quote is gone; the other way round,
            // that quote could be taken for part of a pair.
            cell.replace("\"\"", "\"");
            QXmlStreamReader xml(QString::fromLatin1(cell)); // the file's 8-bit text, read as it stands
            QStringList names;
            // A syntax error ends this loop as well, since atEnd() is then true, so hasError() has
            // to be asked afterwards. readElementText() gives the text with its escapes resolved.
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Name"))
                    names << xml.readElementText();
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString() + u' ' + QString::fromLatin1(cell)));
            // The make is the first name of a car-data entry, so it must read back exactly as it
            // was typed, with & and < intact.
            if (!kTypeEntries)
                QCOMPARE(names.value(0), QStringLiteral("Make & <Model>"));
            ++found;
        }
        // Without this count the test would pass if no cell were found, as the loop would check
        // nothing.
        QCOMPARE(found, cells);
    }

    // A ticked trading group takes its whole subtree here as in the spare parts table: article 101
    // hangs twelve levels below Engine.
    void tradeGroupTakesTheDeepSubtree() {
        // Uses a catalogue of its own, so the added tree cannot change what the other tests see.
        EbayFixture own;
        own.addDeepTree();
        EbayRunFixture f(EbayCatalogue::ownSession(), own.connectionString());
        EbayGroupOptions o = groupDefaults();
        o.selection.tradeGroups.ticked = {2};
        o.selection.tradeGroups.items = 20;
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableGroupData::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        const QList<QByteArray> lines = f.file(QStringLiteral("TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv")).split('\n');
        // Checked before lines[1] is read: QCOMPARE leaves the test on a mismatch, so the index
        // below is within range.
        QCOMPARE(lines.size(), 3); // the header, article 101 and the end
        QVERIFY2(lines[1].startsWith("101;"), lines[1].constData());
    }

    // Catalogue texts enter the operator's template as HTML text, never as markup; the title cell
    // and the operator's template keep theirs.
    void templateTakesCatalogueTextsAsText() {
        EbayFixture own;
        {
            // The block ends the handle's life before removeDatabase is called, which initTestCase
            // does by assigning an empty handle.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("group-markup"));
            db.setDatabaseName(own.databasePath());
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE TOF_DES_TEXTS SET TEX_TEXT = 'Oil <i x=\"1\">filter</i> "
                                                      "& co' WHERE TEX_TEXT = 'Oil filter'")));
            // The name in the options stays BOSCH. The template shows the altered name, so that
            // text comes from the catalogue, while the file name below still carries _BOSCH_.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE TOF_SUPPLIERS SET SUP_BRAND = 'BO<b>SCH' WHERE SUP_ID = 10")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("group-markup"));
        EbayRunFixture f(EbayCatalogue::ownSession(), own.connectionString());
        EbayGroupOptions o = groupDefaults();
        o.yourTemplate = &m_template;
        o.description = o.templateDescription = true;
        o.templ.brandName = o.article.brandName = true;
        // The template has a <b> of its own next to a brand name that contains one. The first must
        // stay markup and the second must turn into &lt;b&gt;.
        o.templ.path = templateFile("<body><b>{Title}</b>|{Part Manufacturer}</body>");
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        QCOMPARE(EbayTableGroupData::run(o, f.common(), s).end, EbayRunOutcome::End::Finished);
        const QByteArray bytes = f.file(QStringLiteral("TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv"));
        // The title cell gets CSV quoting and nothing else: x="1" becomes x=""1"", and the tags
        // and the & stay as they are.
        QVERIFY(bytes.contains("100;\"Oil <i x=\"\"1\"\">filter</i> & co\";"));
        QVERIFY2(bytes.contains("</P><b>Oil &lt;i x=&quot;1&quot;&gt;filter&lt;/i&gt; &amp; co</b>|BO&lt;b&gt;SCH</body>"),
                 bytes.constData());
    }

    // The vehicles are read per window of articles, not per article: ЛАДА's 600 articles take one
    // query of their linkages, as BOSCH's two do.
    void vehiclesReadPerWindow() {
        auto count = std::make_shared<std::atomic<int>>(0);
        // The fixture builds its session through this function, so the run itself opens its
        // cursors on the counting session. The counter is captured by value and shared.
        EbayRunFixture f([count](const QString& cs) { return std::make_unique<CountingSession>(cs, count); },
                         m_catalogue.connectionString());
        EbayGroupOptions o = groupDefaults();
        o.selection.brands = {Bosch, EbayBrand{11, QStringLiteral("LADA")}};
        o.cars = true;
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = EbayTableGroupData::run(o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        // 2 articles of BOSCH and 600 of LADA. This makes sure that the articles were really
        // exported before the number of queries is judged.
        QCOMPARE(out.lines, 602);
        // One query for each brand. Reading per article would give 602, and a window of fewer than
        // 600 articles more than 2.
        QCOMPARE(count->load(), 2);
    }

    // A default picture that does not answer is logged once at the start and left out.
    void defaultPictureNotFound() {
        EbayRunFixture f = fixture();
        // No picture answers, so the default one fails as well and nothing is left to put into the
        // template.
        f.urlExists = [](const QString&) { return false; };
        EbayGroupOptions o = groupDefaults();
        o.yourTemplate = &m_template;
        o.description = o.templateDescription = o.templ.photo = true;
        o.templ.defaultPhoto = QStringLiteral("http://pictures.example/none.jpg");
        // The square brackets make an empty result visible: a missing picture must leave []
        // behind.
        o.templ.path = templateFile("[{PhotoOneURL}]");
        // One brand gives one file, so the whole message can be expected here, with 1 as first and
        // last number.
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataGroupForEBAY[TurboLister][1]..[1].csv] successfully exported !"));
        EbayRunServices s = f.services();
        EbayTableGroupData::run(o, f.common(), s);
        // The log line is built with the fixture's clock, so its time stamp can be compared
        // exactly. Two articles are described, so a count of 1 shows that the check is not
        // repeated for each of them.
        QCOMPARE(
            f.log.lines().count(EbayLog::stamped(
                f.clock,
                QStringLiteral("Image [http://pictures.example/none.jpg] by default is not found for the template !"))),
            1);
        // The template has no body tag, and the banner then stands before its text. The quote at
        // the end closes the cell, so nothing follows the line break text.
        QVERIFY(f.file(QStringLiteral("TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv")).contains("</P>[]%0d%0a\""));
        QVERIFY(f.prompter.verify());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayGroupData)
} // namespace ebay_group_data
#include "TestEbayGroupData.moc"
