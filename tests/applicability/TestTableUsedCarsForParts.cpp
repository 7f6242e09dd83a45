// The cars-for-parts table and the walk it shares with its CRM variants: header and row bytes,
// query texts, a run on a small catalogue through the real ODBC driver, and the walk's part files,
// stops and failures on a counted fake catalogue.
#include "CarsForPartsFixture.h"
#include "StopSweep.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "applicability/CarsForPartsLookups.h"
#include "applicability/TableUsedCarsForParts.h"
#include "applicability/TableUsedCarsForPartsCrm.h"
#include "applicability/TableUsedCarsForPartsCrm2.h"
#include "common/TextHelpers.h"
#include "export/engine/ExportRun.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportText.h"

#include "applicability/TableUsedPartsForCars.h"
#include "applicability/TableUsedPartsForCarsOpenCart.h"
#include "applicability/TableUsedPartsItem.h"

#include <QtTest>

namespace table_used_cars_for_parts {

namespace {

// Sets nothing but the field list, so the other members of ArticleLine keep their defaults and the
// row test depends on the fields alone.
ArticleLine line(const QList<QByteArray>& fields) {
    ArticleLine a;
    a.fields = fields;
    return a;
}

// The fields are in query order, not in column order. The expected row takes the id from index 0,
// the brand from 5, the two codes from 4 and 1, the user number from 6, the name from 2 and the
// EAN from 3. Apostrophes, double quotes and semicolons are placed so that the cleaning of cells
// shows in the result.
const QList<QByteArray> SampleArticle = {"77", "A-1", "Pad's; set", "4006", "A1", "O'K; \"B\"", "T\"1"};
// The first ten values become the vehicle cells of a row, from the type id 501 to 1896. The six
// after them must not appear as cells, which the exact comparison in row() would show.
const VehicleFields SampleVehicle = {"501", "V'W",  "GOLF; IV", "1.9 \"T\"", "Hatch'back", "199710", "200509", "66",
                                     "90",  "1896", "4",        "2",         "5",          "55",     "1500",   "601"};

// One expected row with the inputs that lead to it. The defaults describe a row with a vehicle and
// no extra texts, so a case sets just what differs.
struct RowCase {
    CarsForPartsOptions o;
    // When false, row() passes a null vehicle pointer, which asks for the article-only form of the
    // row.
    bool vehicle = true;
    CarsForPartsTexts texts;
    // The separator together with the opening quote, put before some of the quoted cells. With ;="
    // the codes, the EAN, the name image, the model and the type name start with an equals sign,
    // while the article name, price, car brand and body keep the plain quote.
    QByteArray opener = ";\"";
    QByteArray expected;
};

// Selects the table variant by its two flags and names the file stem it must write under. Both
// flags may be set, and then the stem tells which one took effect.
struct ContractCase {
    bool crm = false, crm2 = false;
    QString stem;
};

// Fixes language 4 and country 1 for the tests on the counted catalogue. The caller keeps the
// context and the look-ups, so it can check the log, the files and the call counters after the
// walk has ended.
void run(const CarsForPartsOptions& o, ExportTestContext& t, FakeCarsForPartsLookups& l) {
    ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, 4, 1);
}

} // namespace

class TestTableUsedCarsForParts : public QObject {
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void row_data();
    void row();
    void queryTexts();

    void fixtureCatalogue();
    void readAhead();
    void stopInReadsLeavesWholeRows_data();
    void stopInReadsLeavesWholeRows();
    void catalogueLookups();
    void brandLookups_data();
    void brandLookups();

    void contract_data();
    void contract();
    void brandSeries();
    void stopInBrand();
    void partsQueryFails();
    void listChecks_data();
    void listChecks();
    void idFilters();
    void failedRowAndTerms();
    void entryServesRadioButton8();
};

void TestTableUsedCarsForParts::header_data() {
    QTest::addColumn<CarsForPartsOptions>("o");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray start = "QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;ART_NAME;ART_EAN;";
    const QByteArray cars =
        "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;";
    CarsForPartsOptions plain;
    // The name image is on by default, so the bare header needs it switched off. The cases below
    // leave it alone and therefore get ART_NAME_IMAGE.
    plain.imageName = false;
    QTest::addRow("plain") << plain << start + cars;
    CarsForPartsOptions all;
    // One kind of cross number, here the user's, is enough to bring in the ART_CROSS column.
    all.prices = all.criteria = all.terms = all.cross = all.crossUser = all.vehicleInfo = true;
    all.crossInOneCell = false;
    QTest::addRow("everything, cross at the end")
        << all << start + "PRICE;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;" + cars + "CAR_INFO;ART_CROSS;";
    // The same columns in another order: ART_CROSS moves from the end of the line to the place
    // just before QVR_TYP_ID. The header has to follow carsForPartsRow here, or names and cells
    // would drift apart.
    all.crossInOneCell = true;
    QTest::addRow("cross in one cell") << all
                                       << start + "PRICE;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;ART_CROSS;" + cars +
                                              "CAR_INFO;";
    // Cross numbers stay switched on, but with no kind chosen there is nothing to list, so the
    // column disappears and the rest of the header stays as it was.
    all.crossUser = false;
    QTest::addRow("cross without a kind")
        << all << start + "PRICE;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;" + cars + "CAR_INFO;";
}

void TestTableUsedCarsForParts::header() {
    QFETCH(CarsForPartsOptions, o);
    QFETCH(QByteArray, expected);
    QCOMPARE(carsForPartsHeader(o), expected);
}

void TestTableUsedCarsForParts::row_data() {
    QTest::addColumn<RowCase>("c");
    // The cleaned form of SampleArticle: both sorts of quote become a backtick and a semicolon
    // becomes a bar, so O'K; "B" turns into O`K| `B`. The id and the brand stand without quotes.
    const QByteArray articleCells = "77;O`K| `B`;\"A1\";\"A-1\";\"T`1\";\"Pad`s| set\";\"4006\"";
    // The type id, the years, kW, PM and CC are written bare, and the text cells are quoted and
    // cleaned like those of the article.
    const QByteArray vehicleCells = ";501;\"V`W\";\"GOLF| IV\";\"1.9 `T`\";\"Hatch`back\";199710;200509;66;90;1896";

    RowCase plain;
    plain.o.imageName = false;
    plain.expected = articleCells + vehicleCells;
    QTest::addRow("plain") << plain;

    RowCase all;
    all.o.prices = all.o.criteria = all.o.terms = all.o.cross = all.o.crossOriginal = all.o.vehicleInfo = true;
    all.o.crossInOneCell = false;
    // The texts are given in the order price, criteria, cross numbers, terms, technical text. At
    // the end of the row the line break between cross numbers becomes a separator, so OE[=>]1 and
    // X;Y[=>]2 follow each other, and the semicolon inside the second one stays as it is. In the
    // quoted criteria cell the line break is kept.
    all.texts = {"12,5", "Width[=>]17\nColor[=>]'b'", "OE[=>]1\nX;Y[=>]2", "Side[=>]front; left", "Doors[=>]5"};
    all.opener = ";=\"";
    // The end-of-row cross cells are neither quoted nor cleaned; the name image keeps the semicolon.
    all.expected = "77;O`K| `B`;=\"A1\";=\"A-1\";=\"T`1\";\"Pad`s| set\";=\"4006\";\"12,5\";=\"" +
                   TextToHex(QByteArray("O`K; `B` A-1")) +
                   "\";\"Width[=>]17\nColor[=>]`b`\";\"Side[=>]front| left\";501;\"V`W\";=\"GOLF| IV\";=\"1.9 "
                   "`T`\";\"Hatch`back\";199710;200509;66;90;1896;\"Doors[=>]5\";OE[=>]1;X;Y[=>]2";
    QTest::addRow("everything, opener with =") << all;

    // Starts from the full case, so the terms and the technical text are still filled in. Without
    // a vehicle neither may reach the row: the terms cell comes out as an empty pair of quotes and
    // the technical cell as a bare separator.
    RowCase only = all;
    only.vehicle = false;
    only.opener = ";\"";
    only.texts.cross.clear();
    // Terms empty and quoted, ten empty vehicle cells, the empty CAR_INFO cell, one empty cross cell.
    only.expected = articleCells + ";\"12,5\";\"" + TextToHex(QByteArray("O`K; `B` A-1")) +
                    "\";\"Width[=>]17\nColor[=>]`b`\";\"\"" + QByteArray(12, ';');
    QTest::addRow("article only, technical column") << only;
    // Dropping the technical column takes away one separator: 12 become 11, ten for the vehicle
    // cells and one for the empty cross cell.
    only.o.vehicleInfo = false;
    only.expected.chop(1);
    QTest::addRow("article only, no technical column: the cross cell keeps its column") << only;

    RowCase cell;
    cell.o.imageName = false;
    cell.o.cross = cell.o.crossUser = true;
    // The limit counts the cleaned text without its quotes. The prefix B`[=>] takes 6 bytes, so
    // 29994 of the 40000 x remain. The closing quote is still written after the cut and the
    // vehicle cells follow, so a long cross list cannot break the line.
    cell.texts.cross = "B'[=>]" + QByteArray(40000, 'x');
    cell.expected = articleCells + ";\"B`[=>]" + QByteArray(30000 - 6, 'x') + '"' + vehicleCells;
    QTest::addRow("one cross cell cut to 30000") << cell;
}

void TestTableUsedCarsForParts::row() {
    QFETCH(RowCase, c);
    const ArticleLine a = line(SampleArticle);
    QCOMPARE(carsForPartsRow(c.o, a, c.vehicle ? &SampleVehicle : nullptr, c.texts, c.opener, CellLook()), c.expected);
}

void TestTableUsedCarsForParts::queryTexts() {
    // No part brands are needed, because the brand id is passed to the query directly. The query
    // texts are compared literally, with their double spaces and carriage returns, so a change of
    // layout fails here as well as a change of meaning.
    CarsForPartsOptions o = carsForPartsOptions({});
    const QString all =
        CarsForPartsSql::partsQuery(CarsForPartsSql::PartsShape::CarsForParts, carsForPartsFilters(o), 9903, 4, 1);
    QVERIFY(all.startsWith(QStringLiteral("SELECT  DISTINCT \r  TOF_ARTICLES.ART_ID AS N1, \r")));
    // With no group or generic article narrowing the choice, the query stays on TOF_ARTICLES and
    // needs no linkage tables.
    QVERIFY(!all.contains(QStringLiteral("JOIN TOF_LINK")));
    QVERIFY(all.contains(QStringLiteral("\rWHERE (TOF_ARTICLES.ART_SUP_ID = 9903) AND (TOF_ARTICLES.ART_CTM "
                                        "SUBRANGE(1 CAST INTEGER) =1)\rORDER BY TOF_ARTICLES.ART_ID, ")));

    // Each list has one ticked and one unticked entry, so the filters below must contain 10 and 5
    // but not 11 and 6. Ticking a generic article has no effect by itself: the join to
    // TOF_LINK_ART_GA must stay out until onlyGenericArticles is set.
    o.groups = {{10, true}, {11, false}};
    o.genericArticles = {{5, true}, {6, false}};
    QVERIFY(!CarsForPartsSql::partsQuery(CarsForPartsSql::PartsShape::CarsForParts, carsForPartsFilters(o), 1, 4, 1)
                 .contains(QStringLiteral("TOF_LINK_ART_GA")));
    o.onlyGenericArticles = true;
    const QString filtered =
        CarsForPartsSql::partsQuery(CarsForPartsSql::PartsShape::CarsForParts, carsForPartsFilters(o), 1, 4, 1);
    QVERIFY(filtered.contains(
        QStringLiteral("\r      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)\rWHERE")));
    QVERIFY(filtered.contains(QStringLiteral(
        "\r AND (TOF_LINK_ART.LA_CTM SUBRANGE(1 CAST INTEGER) =1)\r AND (TOF_SEARCH_TREE.STR_ID  IN (10))\r AND "
        "(TOF_LINK_ART_GA.LAG_GA_ID IN (5))\r")));

    // Options add up through this test, so the ticked group and generic article from above are
    // still in force. Maker 3 is ticked and 4 is not, hence IN (3).
    o.makers = {{3, true}, {4, false}};
    o.kind = CarsForPartsOptions::VehicleKind::Commercial;
    const QString v = carsForPartsVehiclesQuery(55, o, carsForPartsFilters(o), 4, 1);
    // Comparing the end of the text fixes the order of the conditions and of the sort. Sorting by
    // brand, model and then linkage id decides the order of an article's rows in the file.
    QVERIFY(v.endsWith(QStringLiteral(
        "\r AND (TOF_LINK_ART.LA_ART_ID = 55)\r AND (TOF_MANUFACTURERS.MFA_ID IN (3))\r AND "
        "(TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(1 CAST INTEGER) =1)\r AND (TOF_MODELS.MOD_CV_CTM SUBRANGE(1 CAST "
        "INTEGER) =1)\r AND (TOF_MODELS.MOD_CV =1)\rORDER BY CAR_BRAND, CAR_MODEL, TOF_LINK_LA_TYP.LAT_LA_ID")));
    // For all kinds of vehicle, the commercial and passenger conditions are joined with OR. Each
    // pair has its own parentheses, because AND binds tighter and a bare OR would let rows past
    // the other filters. Grouping by LAT_TYP_ID gives one row per type.
    o.kind = CarsForPartsOptions::VehicleKind::All;
    QVERIFY(CarsForPartsSql::typesQuery(55, o, carsForPartsFilters(o), 1)
                .endsWith(QStringLiteral(
                    " AND ((TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(1 CAST INTEGER) =1) OR "
                    "(TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(1 CAST INTEGER) =1))\r AND ((TOF_MODELS.MOD_CV_CTM "
                    "SUBRANGE(1 CAST INTEGER) =1) OR (TOF_MODELS.MOD_PC_CTM SUBRANGE(1 CAST INTEGER) =1))\r AND "
                    "((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))\rGROUP BY TOF_LINK_LA_TYP.LAT_TYP_ID")));
}

// Every option on, read through the SQLite ODBC driver: two linkages of one type give two rows
// with their own terms, the article without linkage its article-only row.
void TestTableUsedCarsForParts::fixtureCatalogue() {
    ApplicabilityCatalogue catalogue;
    ExportTestContext t;
    catalogue.install(t.ctx);
    FakeCarsForPartsLookups l;
    // Article 990101 is the one with a price. 990102 has none and must show an empty quoted cell.
    l.prices = {{990101, "12,5"}};
    l.terms = {{990201, "Side[=>]front axle"}, {990202, "Side[=>]rear axle"}};
    CarsForPartsOptions o = carsForPartsOptions({{9903, QStringLiteral("FIX-PARTS"), true}});
    // Both catalogue kinds of cross number are on, so a row ends with one cell for the OEMAKER
    // number and one for the FIX-PARTS number.
    o.prices = o.criteria = o.terms = o.cross = o.crossOriginal = o.crossNonOriginal = o.vehicleInfo = true;
    o.crossInOneCell = false;
    ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, ApplicabilityCatalogue::Language, ApplicabilityCatalogue::Country);

    // The file name takes the brand without its hyphen, FIX-PARTS becoming FIXPARTS, while the
    // cells keep the name as it is.
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableUsedCarsForParts_FIXPARTS_1.csv")});
    const QByteArray article = "990101;FIX-PARTS;\"A1\";\"A-1\";\"TR-1\";\"Brake pad`s set\";\"4006633\";\"12,5\";\"" +
                               TextToHex(QByteArray("FIX-PARTS A-1")) + "\";\"Width[=>]17\nColor[=>]black\"";
    const QByteArray golf = ";\"FIXMAKER\";\"GOLF`S\";\"1.9| TDI\";\"Hatchback\";199710;200509;66;90;1896";
    const QByteArray cross = ";OEMAKER[=>]OE77;FIX-PARTS[=>]NO99";
    // The rows of 990101 come by model and then by linkage: GOLF'S with 990201 and 990202, then
    // PASSAT with 990201 again. The PASSAT has no end year, so its cell is empty but keeps its
    // separators. 990102 has no linkage and ends in the same 12 separators as in row_data().
    const QByteArray expected =
        carsForPartsHeader(o) + "\r\n" + article + ";\"Side[=>]front axle\";990001" + golf +
        ";\"Number of cylinders[=>]4\"" + cross + "\r\n" + article + ";\"Side[=>]rear axle\";990001" + golf +
        ";\"Number of cylinders[=>]4\"" + cross + "\r\n" + article +
        ";\"Side[=>]front axle\";990002;\"FIXMAKER\";\"PASSAT\";\"1.9| TDI\";\"Saloon\";200001;;81;110;1984;"
        "\"Number of cylinders[=>]6\"" +
        cross + "\r\n990102;FIX-PARTS;\"B2\";\"B 2\";\"\";\"\";\"\";\"\";\"" + TextToHex(QByteArray("FIX-PARTS B 2")) +
        "\";\"\";\"\"" + QByteArray(12, ';') + "\r\n";
    QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedCarsForParts_FIXPARTS_1.csv"))), expected);
    QCOMPARE(l.termsCalls, 3); // one per change of linkage: 990201, 990202, 990201
    // The look-ups are loaded once and cleared once for the whole table, not per article.
    QCOMPARE(l.loads, 1);
    QCOMPARE(l.clears, 1);

    const QString when = logDateTimeText(t.clock.when);
    // The count of 4 is three vehicle rows and one article-only row. The whole log is compared, so
    // an additional line fails the test too.
    QCOMPARE(t.log.lines,
             (QStringList{QStringLiteral("   "), QString(38, '-'),
                          when + QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON ART_ID) ..."),
                          QStringLiteral("   "), QString(38, '-'),
                          when + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."),
                          when + QStringLiteral(" WAS LOADED PRICES ..."), QStringLiteral("   "),
                          QStringLiteral("[4]= amount of data to exported"), QStringLiteral("   "),
                          when + QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS ..."), QString(38, '-')}));
}

// With readers the articles' queries are read ahead on connections of their own: the same file,
// log and look-ups as one query after the other.
void TestTableUsedCarsForParts::readAhead() {
    ApplicabilityCatalogue catalogue;
    CarsForPartsOptions o = carsForPartsOptions({{9903, QStringLiteral("FIX-PARTS"), true}});
    o.prices = o.criteria = o.terms = o.cross = o.crossOriginal = o.crossNonOriginal = o.vehicleInfo = true;
    // Runs the same export in a fresh context and hands back the file, the log and the number of
    // terms look-ups. The catalogue and the options are shared, so the number of readers is the
    // one difference between two calls.
    const auto run = [&](int readers, QStringList& log, int& termsCalls) {
        ExportTestContext t;
        // Gives the context the connection string, from which further readers can open connections
        // of their own.
        t.catalogue.use(catalogue.connectionString());
        t.ctx.catalogueReaders = readers;
        FakeCarsForPartsLookups l;
        l.terms = {{990201, "Side[=>]front axle"}, {990202, "Side[=>]rear axle"}};
        ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, ApplicabilityCatalogue::Language,
                                          ApplicabilityCatalogue::Country);
        log = t.log.lines;
        termsCalls = l.termsCalls;
        return readBytes(t.out(QStringLiteral("TableUsedCarsForParts_FIXPARTS_1.csv")));
    };
    QStringList sequential, ahead;
    int sequentialTerms = 0, aheadTerms = 0;
    const QByteArray one = run(1, sequential, sequentialTerms);
    // Checked before the comparison, since two empty results would be equal as well.
    QCOMPARE(one.count("\r\n"), 5); // the header and four rows
    QCOMPARE(run(2, ahead, aheadTerms), one);
    // The log lines carry times, so this equality also relies on both contexts having clocks that
    // read the same.
    QCOMPARE(ahead, sequential);
    QCOMPARE(aheadTerms, sequentialTerms);
}

void TestTableUsedCarsForParts::stopInReadsLeavesWholeRows_data() {
    QTest::addColumn<int>("readers");
    QTest::addRow("one reader") << 1;
    QTest::addRow("two readers") << 2;
}

// Every option: a stop answered Yes wherever it is asked, in the articles' reads included, leaves
// whole lines, the table ended in order and no failure logged.
void TestTableUsedCarsForParts::stopInReadsLeavesWholeRows() {
    QFETCH(int, readers);
    ApplicabilityCatalogue catalogue;
    CarsForPartsOptions o = carsForPartsOptions({{9903, QStringLiteral("FIX-PARTS"), true}});
    o.rowsPerPart = QStringLiteral("2");
    o.prices = o.criteria = o.terms = o.cross = o.crossOriginal = o.crossNonOriginal = o.vehicleInfo = true;
    // The function is called for a given context and builds its look-ups anew, so an earlier
    // stopped walk leaves no loaded or counted state behind.
    const QString failed = stopSweep([&](ExportTestContext& t) {
        t.catalogue.use(catalogue.connectionString());
        t.ctx.catalogueReaders = readers;
        FakeCarsForPartsLookups l;
        l.terms = {{990201, "Side[=>]front axle"}, {990202, "Side[=>]rear axle"}};
        ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, ApplicabilityCatalogue::Language,
                                          ApplicabilityCatalogue::Country);
    });
    // The sweep returns a description of what went wrong and an empty string when nothing did, so
    // the text doubles as the failure message.
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// The building blocks behind the run's entry: the larger of two euro prices, the linkage's terms
// of use, the type's technical text in the window language.
void TestTableUsedCarsForParts::catalogueLookups() {
    ApplicabilityCatalogue catalogue;
    const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
    // Prices are stored in hundredths: of 1250 and 1500 the larger is taken, and 1500 / 100 is
    // written as 15 without decimals.
    catalogue.exec(QStringLiteral("INSERT INTO TOF_PRICES (PRI_ART_ID, PRI_PRICE, PRI_CURRENCY_CODE, PRI_CTM) "
                                  "VALUES (990101, 1250, 'EUR', ?), (990101, 1500, 'EUR', ?)"),
                   {all, all});
    catalogue.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA (LAC_LA_ID, LAC_CRI_ID, LAC_VALUE, LAC_SORT, LAC_CTM) "
                                  "VALUES (990201, 9905, 'front', 1, ?)"),
                   {all});
    ExportTestContext t;
    catalogue.install(t.ctx);
    CarsForPartsOptions o = carsForPartsOptions({{9903, QStringLiteral("FIX-PARTS"), true}});
    o.prices = o.terms = o.vehicleInfo = true;
    // Without the name image the terms follow the price directly, and with withoutVehicles off
    // article 990102 gets no row.
    o.imageName = o.withoutVehicles = false;
    ExportRunOptions options;
    options.exportCountryId = ApplicabilityCatalogue::Country;
    options.setTable(TableUsedCarsForPartsKey, o);
    options.exportLanguageId = ApplicabilityCatalogue::Language;
    QVERIFY(carsForPartsMode().chosen(options));
    // Goes through the mode's own entry, which takes no look-ups from the caller. The values
    // checked below therefore come from the catalogue's tables and not from a fake.
    carsForPartsMode().run(options, t.ctx);

    const QList<QByteArray> rows = readBytes(t.out(QStringLiteral("TableUsedCarsForParts_FIXPARTS_1.csv"))).split('\n');
    // Five pieces are the header, three rows and the empty rest after the last line break.
    // Splitting at the line feed works because no cell here holds one: criteria are off and
    // linkage 990201 has a single term.
    QCOMPARE(rows.size(), 5);
    QVERIFY2(rows[1].startsWith("990101;FIX-PARTS;\"A1\";\"A-1\";\"TR-1\";\"Brake pad`s set\";\"4006633\";\"15\";"
                                "\"Width[=>]front\";990001;"),
             rows[1].constData());
    // The split removes the line feed only, so the carriage return is still at the end of the row.
    QVERIFY2(rows[1].endsWith(";1896;\"Number of cylinders[=>]4\"\r"), rows[1].constData());
    QVERIFY2(rows[2].contains(";\"15\";\"\";990001;"), rows[2].constData()); // linkage 990202 has no terms
}

void TestTableUsedCarsForParts::brandLookups_data() {
    QTest::addColumn<bool>("failing");
    QTest::addRow("every query answers") << false;
    QTest::addRow("the terms of use fail") << true;
}

// Read for a whole part brand, the terms of use and technical texts are those of one query per
// linkage or type, and failing terms fail where the linkage's own query would.
void TestTableUsedCarsForParts::brandLookups() {
    QFETCH(bool, failing);
    ApplicabilityCatalogue catalogue;
    const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
    // Two terms on one linkage, sorted 1 and 2, must be joined with a line break in that order.
    // Linkage 990202 has none and covers the empty answer.
    catalogue.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA (LAC_LA_ID, LAC_CRI_ID, LAC_VALUE, LAC_SORT, LAC_CTM) "
                                  "VALUES (990201, 9905, 'front', 1, ?), (990201, 9905, 'left', 2, ?)"),
                   {all, all});
    // Dropping the table makes the terms query fail, while the technical texts can still be read.
    if (failing)
        catalogue.exec(QStringLiteral("DROP TABLE TOF_LA_CRITERIA"));
    ExportTestContext t;
    catalogue.install(t.ctx);
    const VehicleTechValues numbers{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("55"),
                                    QStringLiteral("1500")};
    // Asks for two linkages and then two types. A failure is caught per linkage and noted as a
    // text, so the list has four entries in either case and shows where a failure came up, not
    // merely that there was one.
    const auto read = [&](CarsForPartsLookups& l) {
        QList<QByteArray> texts;
        for (const qint64 la : {990201, 990202}) {
            try {
                texts << l.termsText(la);
            } catch (const std::exception&) {
                texts << "failed";
            }
        }
        for (const qint64 typ : {990001, 990002})
            texts << l.vehicleInfoText(typ, numbers);
        return texts;
    };
    // startPartBrand is not called on this object, so it answers with one query per linkage or
    // type and gives the expected values.
    const std::unique_ptr<CarsForPartsLookups> perItem =
        catalogueCarsForPartsLookups(t.ctx, ApplicabilityCatalogue::Language, ApplicabilityCatalogue::Country);
    const QList<QByteArray> expected = read(*perItem);
    // Makes sure that the case really fails or really answers. Otherwise two equally wrong lists
    // could agree below.
    QCOMPARE(expected.first(), failing ? QByteArray("failed") : QByteArray("Width[=>]front\nWidth[=>]left"));
    QVERIFY(expected.last().contains("Number of cylinders[=>]"));
    const std::unique_ptr<CarsForPartsLookups> perBrand =
        catalogueCarsForPartsLookups(t.ctx, ApplicabilityCatalogue::Language, ApplicabilityCatalogue::Country);
    // This call is outside the try block of read(). Failing terms must not throw here, but be held
    // back until termsText is asked for a linkage.
    perBrand->startPartBrand(9903, true, true);
    QCOMPARE(read(*perBrand), expected);
}

void TestTableUsedCarsForParts::contract_data() {
    QTest::addColumn<ContractCase>("c");
    QTest::addRow("cars for parts") << ContractCase{false, false, QStringLiteral("TableUsedCarsForParts")};
    QTest::addRow("k-type list") << ContractCase{true, false, QStringLiteral("TableUsedCarsForParts_CRM")};
    QTest::addRow("k-type columns") << ContractCase{false, true, QStringLiteral("TableUsedCarsForPartsCRM2")};
    QTest::addRow("k-type list wins over columns")
        << ContractCase{true, true, QStringLiteral("TableUsedCarsForParts_CRM")};
}

// The writer's common rules on each table behind the one entry: no rows leave no file, 301 rows at
// 300 a part make two parts with the header, a stop confirmed after the first row keeps that row.
void TestTableUsedCarsForParts::contract() {
    QFETCH(ContractCase, c);
    CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("A"), true}});
    o.crm = c.crm;
    o.crm2 = c.crm2;
    // With one series for the whole table the file names have no brand code, just the stem and the
    // part number.
    o.filePerBrand = false;
    o.rowsPerPart = QStringLiteral("300");
    {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.install(t.ctx);
        FakeCarsForPartsLookups l;
        run(o, t, l);
        QVERIFY(t.outputFiles().isEmpty());
        QVERIFY(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
        // No query result may stay open after the walk, even when it found no rows.
        QCOMPARE(cat.fake.openResults, 0);
    }
    {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.articlesPerBrand = {{1, 301}};
        cat.install(t.ctx);
        FakeCarsForPartsLookups l;
        run(o, t, l);
        QCOMPARE(t.outputFiles(), (QStringList{c.stem + "_1.csv", c.stem + "_2.csv"}));
        const QByteArray first = readBytes(t.out(c.stem + "_1.csv"));
        const QByteArray second = readBytes(t.out(c.stem + "_2.csv"));
        // The header and 300 rows fill the first part, and the header with the one remaining row
        // makes two lines in the second.
        QCOMPARE(first.count("\r\n"), 301);
        QCOMPARE(second.count("\r\n"), 2);
        QCOMPARE(first.left(first.indexOf("\r\n")), second.left(second.indexOf("\r\n")));
        QVERIFY(t.log.lines.contains(QStringLiteral("[301]= amount of data to exported")));
    }
    {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.articlesPerBrand = {{1, 3}};
        cat.install(t.ctx);
        t.run.onEvents = [](FakeRunControl& r) {
            // The stop is raised at the first event round, which comes after one row. The question
            // is then asked once and answered Yes, so one row is counted and its file is still
            // delivered.
            if (r.events == 1)
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        FakeCarsForPartsLookups l;
        run(o, t, l);
        QVERIFY(t.prompter.verify());
        QVERIFY(t.run.stop);
        QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
        QCOMPARE(t.outputFiles(), QStringList{c.stem + "_1.csv"});
    }
}

// One file series per part brand: the part number runs on across brands, a brand without rows
// makes no file, and a name without a Latin letter or digit gives the plain part name.
void TestTableUsedCarsForParts::brandSeries() {
    ExportTestContext t;
    CountedCatalogue cat;
    // Brand 3 has 200 articles but is unticked, so the total is 700 + 1 = 701. Brand 2 is ticked
    // and has no articles, so it uses up no part number.
    cat.articlesPerBrand = {{1, 700}, {3, 200}, {4, 1}};
    cat.install(t.ctx);
    CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("Mann-Filter"), true},
                                                 {2, QStringLiteral("Empty"), true},
                                                 {3, QStringLiteral("Unticked"), false},
                                                 {4, QStringLiteral("Лада"), true}});
    // A setting of 250 gives parts of 300 rows here: 700 rows are split into 300, 300 and 100,
    // which is why the third file has 101 lines with its header. The single row of brand 4 then
    // goes into part 4.
    o.rowsPerPart = QStringLiteral("250");
    FakeCarsForPartsLookups l;
    run(o, t, l);
    QCOMPARE(t.outputFiles(), (QStringList{QStringLiteral("TableUsedCarsForParts_4.csv"),
                                           QStringLiteral("TableUsedCarsForParts_MANNFILTER_1.csv"),
                                           QStringLiteral("TableUsedCarsForParts_MANNFILTER_2.csv"),
                                           QStringLiteral("TableUsedCarsForParts_MANNFILTER_3.csv")}));
    QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedCarsForParts_MANNFILTER_3.csv"))).count("\r\n"), 101);
    QVERIFY(t.log.lines.contains(QStringLiteral("[701]= amount of data to exported")));
}

// A stop pressed in the middle of a brand and seen when the article is done ends the walk without a
// question: the brand's rows so far go out under its code, the end lines follow, and the flag stays
// set for the run.
void TestTableUsedCarsForParts::stopInBrand() {
    ExportTestContext t;
    CountedCatalogue cat;
    cat.articlesPerBrand = {{1, 5}, {2, 5}};
    cat.install(t.ctx);
    int rows = 0;
    t.run.onEvents = [&](FakeRunControl& r) {
        // The row texts number 8 once the 7th row is reported. The counter rows goes up only while
        // that holds, so the flag is raised once even if several event rounds pass before the next
        // row.
        if (t.progress.text(Progress::Row).size() == 8 && rows++ == 0) // right after the 7th row
            r.stop = true;
    };
    FakeCarsForPartsLookups l;
    run(carsForPartsOptions({{1, QStringLiteral("AA"), true}, {2, QStringLiteral("BB"), true}}), t, l);
    // No question was announced to the prompter, so this confirms that none was asked.
    QVERIFY(t.prompter.verify());
    QVERIFY(t.run.stop);
    QCOMPARE(t.outputFiles(), (QStringList{QStringLiteral("TableUsedCarsForParts_AA_1.csv"),
                                           QStringLiteral("TableUsedCarsForParts_BB_2.csv")}));
    // Brand AA takes the first five rows, so the 7th row is the second of BB: two rows and the
    // header make three lines. The part number runs on from AA, giving BB_2.
    QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedCarsForParts_BB_2.csv"))).count("\r\n"), 3);
    QCOMPARE(t.log.lines.last(), QString(38, '-'));
    QVERIFY(t.log.lines.contains(QStringLiteral("[7]= amount of data to exported")));
    QCOMPARE(l.clears, 1);
}

// A parts query that fails ends the table with the SQL text in the log; the part under way is not
// copied and the run may go on.
void TestTableUsedCarsForParts::partsQueryFails() {
    ExportTestContext t;
    CountedCatalogue cat;
    cat.partsFail = true;
    cat.install(t.ctx);
    FakeCarsForPartsLookups l;
    CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("AA"), true}});
    o.prices = true;
    run(o, t, l);
    QVERIFY(t.outputFiles().isEmpty());
    QVERIFY(!t.run.stop);
    const QStringList& log = t.log.lines;
    const int at = int(log.indexOf(QStringLiteral(
        "   [error:ExportTableUsePartsForCars_ART_ID] Table parts  not found or internal error driver . Skipping "
        "process of exporting tables parts.")));
    // Greater than zero, because the opening lines of the log have to come before the error.
    QVERIFY2(at > 0, qPrintable(log.join('\n')));
    QCOMPARE(log.mid(at + 1, 2),
             (QStringList{QStringLiteral("  "), QStringLiteral("START SQL-ERROR =========================")}));
    QVERIFY(log.at(at + 3).startsWith(QStringLiteral("SELECT  DISTINCT \r")));
    // Taking everything up to the end of the log shows that the error block is the last thing
    // written: no count and no end lines follow it.
    QCOMPARE(log.mid(at + 4),
             (QStringList{QStringLiteral("END SQL-ERROR ==========================="), QStringLiteral("  ")}));
    // The look-ups are cleared when the table ends with an error too.
    QCOMPARE(l.clears, 1);
}

void TestTableUsedCarsForParts::listChecks_data() {
    QTest::addColumn<CarsForPartsOptions>("o");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    // The base case passes the checks, so its makers and groups are filled and ticked. Each row
    // below spoils one or two lists; where two are spoilt, the message shows which check comes
    // first.
    const CarsForPartsOptions good = carsForPartsOptions({{1, QStringLiteral("A"), true}});
    CarsForPartsOptions o = good;
    o.makers.clear();
    o.groups.clear();
    QTest::addRow("no makers, before no groups") << o << "Empty list of brands cars."
                                                 << "Список брендов автомобилей пустой";
    o = good;
    o.groups.clear();
    QTest::addRow("no groups") << o << "List of commodity groups is empty."
                               << "Список товарных групп пустой.";
    o = good;
    // The empty brand list is reported although no group is ticked either, so the checks for empty
    // lists come before those for ticks.
    o.brands.clear();
    o.groups = {{1, false}};
    QTest::addRow("no part brands, before no ticked group") << o << "Empty list of brands parts."
                                                            << "Список брендов запчастей пустой";
    o = good;
    // With nothing ticked in both lists, the group message wins over the maker message.
    o.groups = {{1, false}};
    o.makers = {{2, false}};
    QTest::addRow("no group ticked, before no maker ticked") << o << "No selected product groups."
                                                             << "Нет выбранных товарных групп.";
    o = good;
    o.makers = {{2, false}};
    QTest::addRow("no maker ticked") << o << "No selected brands of cars."
                                     << "Нет выбранных брендов автомобилей.";
}

void TestTableUsedCarsForParts::listChecks() {
    QFETCH(CarsForPartsOptions, o);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    // The loop flag switches two things at once: the table variant with k-type columns and the
    // window language. The checks and their order must be the same in both rounds, with the text
    // in the language of the window.
    for (bool crm : {false, true}) {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.install(t.ctx);
        t.language = crm ? WindowLanguage::Russian : WindowLanguage::English;
        t.prompter.expect(crm ? russian : english, Prompter::Answer::Ok);
        FakeCarsForPartsLookups l;
        CarsForPartsOptions variant = o;
        variant.crm2 = crm;
        run(variant, t, l);
        QVERIFY(t.prompter.verify());
        QCOMPARE(t.prompter.asked(), QStringList{crm ? russian : english});
        // The message comes before any work: nothing has been logged and no query has been sent.
        QVERIFY(t.log.lines.isEmpty());
        QVERIFY(cat.fake.queries.isEmpty());
    }
}

// The run's id lists: a listed article or type passes, one above the list's highest id too, an
// unlisted one is left out; an article whose types are all left out gets no row here.
void TestTableUsedCarsForParts::idFilters() {
    ExportTestContext t;
    CountedCatalogue cat;
    cat.articlesPerBrand = {{1, 3}};
    cat.typeIds = {"501", "502", "900"};
    cat.install(t.ctx);
    // The articles are 10000, 10001 and 10002. The list reaches to 10001 with 10000 marked, so
    // 10001 is left out and 10002 passes because it lies above the range.
    t.ids.art.prepare(10001);
    t.ids.art.mark(10000);
    // The same for types: 501 is within the range and unmarked, 502 is marked and 900 lies above
    // 600. Two articles with two types each give four rows.
    t.ids.typ.prepare(600);
    t.ids.typ.mark(502);
    FakeCarsForPartsLookups l;
    run(carsForPartsOptions({{1, QStringLiteral("AA"), true}}), t, l);
    const QByteArray file = readBytes(t.out(QStringLiteral("TableUsedCarsForParts_AA_1.csv")));
    QList<QByteArray> keys;
    for (const QByteArray& r : file.split('\n').mid(1))
        if (!r.isEmpty())
            keys << r.left(r.indexOf(';')) + '/' + r.split(';').value(8);
    // The type id is read from column 8 because the name image, on by default, takes column 7
    // after the seven article cells.
    QCOMPARE(keys, (QList<QByteArray>{"10000/502", "10000/900", "10002/502", "10002/900"}));

    // Every type unlisted: the article leaves no row.
    CountedCatalogue none;
    none.articlesPerBrand = {{1, 1}};
    ExportTestContext u;
    // The range goes to 1000 and nothing is marked, so a type such as 501 is unlisted. No
    // article-only row may take the place of the missing vehicle rows, hence no file.
    u.ids.typ.prepare(1000);
    none.install(u.ctx);
    run(carsForPartsOptions({{1, QStringLiteral("AA"), true}}), u, l);
    QVERIFY(u.outputFiles().isEmpty());
}

// A row that cannot be written is logged with the date and both ids and still counts; a failing
// terms-of-use look-up ends the table with the unknown-error lines.
void TestTableUsedCarsForParts::failedRowAndTerms() {
    {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.articlesPerBrand = {{1, 2}};
        cat.install(t.ctx);
        // The failing write falls on the row of article 10001, the second of the two, and its ids
        // are the ones to look for in the log.
        t.files.failWriteAt = 2;
        FakeCarsForPartsLookups l;
        run(carsForPartsOptions({{1, QStringLiteral("AA"), true}}), t, l);
        QVERIFY(t.log.lines.contains(logDateTimeText(t.clock.when) +
                                     QStringLiteral("   [error:ExportTableUsePartsForCars_ART_ID] QVR_ART_ID:[10001], "
                                                    "QVR_TYP_ID:[501] Error in the assignment of variable data for "
                                                    "writing in a file .")));
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
    }
    {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.articlesPerBrand = {{1, 2}};
        cat.install(t.ctx);
        FakeCarsForPartsLookups l;
        l.termsFail = true;
        CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("AA"), true}});
        // The terms column has to be on for the walk to ask for the terms at all and so run into
        // the failure.
        o.terms = true;
        run(o, t, l);
        // The error is the last line, so the usual count and end lines are not written after it.
        QCOMPARE(t.log.lines.last(),
                 logDateTimeText(t.clock.when) +
                     QStringLiteral("   [error:ExportTableUsePartsForCars_ART_ID] Unknown error. Skipping process of "
                                    "exporting tables TABLE DATA USE PARTS FOR CARS (ON TYP_ID)."));
        QVERIFY(t.outputFiles().isEmpty());
        QCOMPARE(l.clears, 1);
    }
}

void TestTableUsedCarsForParts::entryServesRadioButton8() {
    const ExportRunEntry e = usedPartsItemEntry();
    QCOMPARE(e.items, std::vector<int>{ItemTableUsedPartsForCars});
    ExportRunOptions options;
    // The vehicle mode of the other tables is off too: nothing of item 8 runs.
    UsedPartsForCarsOptions parts;
    // Item 8 covers several tables, and each has its own switch. The other two are turned off so
    // that what is logged below can come from the cars-for-parts table alone.
    parts.byCar = false;
    options.setTable(TableUsedPartsForCarsKey, parts);
    OpenCartOptions shop;
    shop.byCar = false;
    options.setTable(TableUsedPartsForCarsOpenCartKey, shop);
    ExportTestContext t;
    CountedCatalogue cat;
    cat.install(t.ctx);
    CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("AA"), true}});
    o.perPart = false;
    options.setTable(TableUsedCarsForPartsKey, o);
    e.exporter(options, t.ctx);
    // With perPart off as well the exporter returns without even the start lines.
    QVERIFY(t.log.lines.isEmpty());
    o.perPart = true;
    options.setTable(TableUsedCarsForPartsKey, o);
    QCOMPARE(e.tagOf(options), CarsForPartsTag);
    e.exporter(options, t.ctx);
    // The catalogue has no articles, so no file is expected. The count line with 0 is the proof
    // that the walk ran through to its end.
    QVERIFY(t.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
}

TARVELO_TEST_GUILESS_MAIN(TestTableUsedCarsForParts)
} // namespace table_used_cars_for_parts
#include "TestTableUsedCarsForParts.moc"
