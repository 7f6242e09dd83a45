// The vehicle types tables: query texts, the window walk, the technical information and the row
// bytes, on hand-made rows (the runs on a small catalogue are in TestTableCarsRun.cpp).
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "ValuesRow.h"
#include "main/ExportTables.h"

#include "DemoCatalogue.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"
#include "export/tables/TableCars.h"
#include "export/tables/TableTreeProductGroup.h"
#include "run/CellLook.h"
#include "run/Clock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace table_cars {

namespace {

// The tests compare query texts, headers and row bytes with literal expectations, so a changed
// space, separator or column order fails them. Catalogue rows are built by hand and handed to the
// same classes an export uses: technical rows go into a lookup by type id, engine codes into a
// second one, and CarsRows joins both with a vehicle line. A step must be started before its rows
// are asked for, because it decides which technical query is sent. Slots share no mutable state;
// each one builds its own options, look and lookups.
const QByteArray MainHeader =
    "CAR_BRANDS;MODEL_CAR;TYP_CAR;BODY_TYPE;OF_THE_YEAR;UP_TO_A_YEAR;KV;PM;CC;QVR_TYP_ID;QVR_MOD_ID;QVR_MFA_ID";

// A technical row as the technical query gives it: id, twelve texts, id again.
ValuesRow techRow(const QByteArray& id, const QList<QPair<QByteArray, QByteArray>>& values) {
    // The order follows the select list of the technical query: VOLTAZH is its first text and
    // FUEL_SYPLE its twelfth.
    static const char* const Aliases[12] = {"VOLTAZH", "ABSS",        "ASR",  "ENGINE", "BRAKE_TYPE", "BRAKE_SYSTEM",
                                            "FUEL",    "CATALIZATOR", "AXLE", "DRIVE",  "PRIVOD",     "FUEL_SYPLE"};
    ValuesRow r;
    r.set("TYP_ID", id);
    for (const char* alias : Aliases) {
        // An alias missing from the given pairs is still set, with an empty optional, so the row
        // has the full set of columns. If an alias is listed twice, the last pair counts, since
        // the loop does not stop at a match.
        std::optional<QByteArray> v;
        for (const auto& p : values)
            if (p.first == alias)
                v = p.second;
        r.set(alias, v);
    }
    // The query selects TYP_ID at both ends of its list, so the second one needs a name of its own
    // here.
    r.set("TYP_ID1", id);
    return r;
}

// Every entry present; values carry the characters the cells must clean.
const QList<QPair<QByteArray, QByteArray>> FullTech = {
    {"VOLTAZH", "12"},      {"ABSS", "with ABS"},      {"ASR", "without ASR"}, {"ENGINE", "Diesel engine"},
    {"BRAKE_TYPE", "disc"}, {"BRAKE_SYSTEM", "hydr."}, {"FUEL", "Diesel"},     {"CATALIZATOR", "O'Kat; \"3\""},
    {"AXLE", "4x2"},        {"DRIVE", "front"},        {"PRIVOD", "manual"},   {"FUEL_SYPLE", "common rail"}};

// One case of the technical text. The tech pairs go through techRow and TechnicalRows, while the
// five vehicle values and the engine codes are passed in directly. The vehicle values are, in
// order, cylinders, valves, doors, tank and capacity: 4, 2, 5, 55 and 1500 in the full cases.
struct TechCase {
    QList<QPair<QByteArray, QByteArray>> tech;
    VehicleTechValues vehicle;
    QStringList codes;
    WindowLanguage language = WindowLanguage::English;
    QString text;
};

// One case of carsRow. The look is not stored whole: ownLook is the one setting that differs
// between cases, and row() copies it into a default CellLook.
struct RowCase {
    VehicleLine line;
    CarsRowCells cells;
    bool ownLook = false;
    QByteArray expected;
};

// One walk through the id range. hadRows and steps need the same length, because the outcome at an
// index belongs to the window at that index.
struct WalkCase {
    qint64 min = 0, max = 0;
    QList<bool> hadRows;                // outcome of each window, in order
    QList<QPair<qint64, qint64>> steps; // the windows sent
};

// The special characters are spread over different cells so that each cleaning rule can be seen:
// both kinds of quote in the model, a semicolon in the type name, a semicolon and single quotes in
// the body, and a double quote in the end date, which is written without quotes.
VehicleLine sampleLine() {
    VehicleLine l;
    l.typId = QStringLiteral("50001");
    l.brand = QStringLiteral("VW");
    l.model = QStringLiteral("GOLF'S \"IV\"");
    l.typeName = QStringLiteral("1.9; TDI");
    l.body = QStringLiteral("Hatchback; 'A'");
    l.from = QStringLiteral("199710");
    l.to = QStringLiteral("20\"05");
    l.kw = QStringLiteral("66");
    l.hp = QStringLiteral("90");
    l.ccm = QStringLiteral("1896");
    l.modId = QStringLiteral("9000");
    l.mfaId = QStringLiteral("900");
    return l;
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data first to
// fill the table for the slot of the same name. Because Q_OBJECT stands in a source file, the
// generated moc file has to be included at the end.
class TestTableCars : public QObject {
    Q_OBJECT
private slots:
    void technicalQueryText();
    void windowQueryText();
    void engineListQueryText();
    void headers();

    void windowWalk_data();
    void windowWalk();
    void brandMode_data();
    void brandMode();

    void techInfo_data();
    void techInfo();
    void techRowsLookUp();
    void criteriaEntries();

    void row_data();
    void row();
    void criteriaLine();
    void engineCodes();
    void rowsOfAStep();
    void techFailures();
};

// The first argument, 4, becomes the language id in each text subselect, and the second, 2, the
// position tested in the country bit columns. The scope changes just the FROM and WHERE line,
// which is why the brand checks below look at that line alone.
void TestTableCars::technicalQueryText() {
    const QString q = technicalQuery(4, 2, TechScope::window(101, 201));
    // The number behind the table aliases is the position of the text, 1 to 12. It keeps the
    // correlated subselects apart within the one statement.
    const QString sub1 = QStringLiteral(
        "  (SELECT TOF_DES_TEXTS1.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS1 "
        "ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND ((TOF_DESIGNATIONS1.DES_LNG_ID=4)) AND "
        "(TOF_DESIGNATIONS1.DES_ID = TOF_TYPES.TYP_KV_VOLTAGE_DES_ID))) AS VOLTAZH, ");
    const QString sub12 = QStringLiteral(
        "  (SELECT TOF_DES_TEXTS12.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS12 JOIN TOF_DESIGNATIONS "
        "TOF_DESIGNATIONS12 ON ((TOF_DES_TEXTS12.TEX_ID=TOF_DESIGNATIONS12.DES_TEX_ID) AND "
        "((TOF_DESIGNATIONS12.DES_LNG_ID=4)) AND (TOF_DESIGNATIONS12.DES_ID = TOF_TYPES.TYP_KV_FUEL_SUPPLY_DES_ID))) "
        "AS FUEL_SYPLE, ");
    // Lines end in a bare carriage return; the check for a line feed further down holds the query
    // to that.
    const QStringList lines = q.split(QLatin1Char('\r'));
    // The 17 lines are SELECT, the id, twelve texts, the id again, FROM with WHERE, and ORDER BY.
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[0], QStringLiteral("SELECT DISTINCT "));
    QCOMPARE(lines[1], QStringLiteral("  TOF_TYPES.TYP_ID, "));
    QCOMPARE(lines[2], sub1);
    // ENGINE is the fourth text. The texts start at index 2, so it is found at index 5 and carries
    // the alias number 4.
    QVERIFY(lines[5].endsWith(QStringLiteral("= TOF_TYPES.TYP_KV_ENGINE_DES_ID))) AS ENGINE, ")));
    QVERIFY(lines[5].contains(QStringLiteral("TOF_DESIGNATIONS4.DES_LNG_ID=4")));
    QCOMPARE(lines[13], sub12);
    QCOMPARE(lines[14], QStringLiteral("  TOF_TYPES.TYP_ID"));
    // Both bounds are inclusive, so neighbouring windows must not share an id: 101 to 201 is
    // followed by 202.
    QCOMPARE(lines[15], QStringLiteral("from TOF_TYPES WHERE (TOF_TYPES.TYP_ID >= 101) AND (TOF_TYPES.TYP_ID <= 201) "
                                       "and (TOF_TYPES.TYP_CTM SUBRANGE(2 CAST INTEGER) =1)"));
    QCOMPARE(lines[16], QStringLiteral("ORDER BY TOF_TYPES.TYP_ID"));
    QVERIFY(!q.contains(QLatin1Char('\n')));

    // A brand scope replaces the id range with a join up to the manufacturer. The flag selects the
    // column family: false tests the PC columns of model and manufacturer, true the CV ones, with
    // the rest of the text unchanged.
    const QString pc = technicalQuery(4, 2, TechScope::brand(false, 7)).split(QLatin1Char('\r')).at(15);
    QCOMPARE(pc,
             QStringLiteral(
                 "from TOF_TYPES JOIN (TOF_MODELS JOIN TOF_MANUFACTURERS ON "
                 "(TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)) ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)  "
                 "WHERE (TOF_MANUFACTURERS.MFA_ID = 7) and (TOF_TYPES.TYP_CTM SUBRANGE(2 CAST INTEGER) =1) and "
                 "(TOF_MODELS.MOD_PC_CTM SUBRANGE(2 CAST INTEGER) =1)  AND (TOF_MODELS.MOD_PC=1) AND "
                 "(TOF_MANUFACTURERS.MFA_PC_MFC=1) AND (TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(2 CAST INTEGER) =1)"));
    const QString cv = technicalQuery(4, 2, TechScope::brand(true, 7)).split(QLatin1Char('\r')).at(15);
    QCOMPARE(cv,
             QStringLiteral(
                 "from TOF_TYPES JOIN (TOF_MODELS JOIN TOF_MANUFACTURERS ON "
                 "(TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)) ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)  "
                 "WHERE (TOF_MANUFACTURERS.MFA_ID = 7) and (TOF_TYPES.TYP_CTM SUBRANGE(2 CAST INTEGER) =1) and "
                 "(TOF_MODELS.MOD_CV_CTM SUBRANGE(2 CAST INTEGER) =1)  AND (TOF_MODELS.MOD_CV=1) AND "
                 "(TOF_MANUFACTURERS.MFA_CV_MFC=1) AND (TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(2 CAST INTEGER) =1)"));
}

// A step is written as brand mode, low id, high id, brand id. Here the range 102 to 202 is used
// and the brand id of 0 does not appear in the query.
void TestTableCars::windowQueryText() {
    const QString pc = carsWindowQuery(CarsKind::Passenger, 16, 3, {false, 102, 202, 0});
    // The texts for model and type name depend on the country and go through
    // TOF_COUNTRY_DESIGNATIONS, while the body text goes through TOF_DESIGNATIONS and needs the
    // language alone. The min() keeps each subselect to a single value even if several texts
    // match, as a scalar subselect must not return more than one row.
    const QString expected = QStringLiteral(
        "SELECT DISTINCT \r TOF_TYPES.TYP_ID AS QVR_TYP_ID, \r TOF_MANUFACTURERS.MFA_BRAND AS MARKAAUTO, \r"
        " (SELECT min(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN "
        "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS1 ON "
        "((TOF_DES_TEXTS1.TEX_ID=TOF_COUNTRY_DESIGNATIONS1.CDS_TEX_ID) AND "
        "(TOF_COUNTRY_DESIGNATIONS1.CDS_LNG_ID = 16) AND "
        "(TOF_COUNTRY_DESIGNATIONS1.CDS_ID=TOF_MODELS.MOD_CDS_ID) AND "
        "(TOF_COUNTRY_DESIGNATIONS1.CDS_CTM SUBRANGE(3 CAST INTEGER) =1))) AS MODELAUTO, \r"
        " (SELECT min(TOF_DES_TEXTS2.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS2 JOIN "
        "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS2 ON "
        "((TOF_DES_TEXTS2.TEX_ID=TOF_COUNTRY_DESIGNATIONS2.CDS_TEX_ID) AND "
        "(TOF_COUNTRY_DESIGNATIONS2.CDS_LNG_ID = 16) AND "
        "(TOF_COUNTRY_DESIGNATIONS2.CDS_ID=TOF_TYPES.TYP_CDS_ID) AND "
        "(TOF_COUNTRY_DESIGNATIONS2.CDS_CTM SUBRANGE(3 CAST INTEGER) =1))) AS OBEMAUTO, \r"
        " (SELECT min(TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS "
        "TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND "
        "(TOF_DESIGNATIONS3.DES_LNG_ID = 16) AND "
        "(TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_BODY_DES_ID))) AS TIPKUZOV, \r"
        " TOF_TYPES.TYP_PCON_START AS VIDROKU, \r TOF_TYPES.TYP_PCON_END AS DOROKU, \r"
        " TOF_TYPES.TYP_KW_FROM AS KW, \r TOF_TYPES.TYP_HP_FROM AS LS, \r TOF_TYPES.TYP_CCM AS KUBSM, \r"
        "  TYP_CYLINDERS, \r  TYP_VALVES, \r  TYP_DOORS, \r  TYP_TANK, \r  TYP_MAX_WEIGHT, \r"
        " TOF_MODELS.MOD_ID AS MODID, \r TOF_MANUFACTURERS.MFA_ID AS MFAID \r"
        "FROM TOF_MANUFACTURERS JOIN (TOF_MODELS JOIN TOF_TYPES ON "
        "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)) ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID) \r"
        "WHERE (TOF_MANUFACTURERS.MFA_BRAND IS NOT NULL) and (TOF_TYPES.TYP_CTM SUBRANGE(3 CAST INTEGER) "
        "=1) and (TOF_MODELS.MOD_PC_CTM SUBRANGE(3 CAST INTEGER) =1)\r"
        " AND (TOF_MODELS.MOD_PC=1) AND (TOF_MANUFACTURERS.MFA_PC_MFC=1) AND "
        "(TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(3 CAST INTEGER) =1)\r"
        "  AND (TOF_TYPES.TYP_ID >= 102) AND (TOF_TYPES.TYP_ID <= 202)\r"
        "ORDER BY TOF_TYPES.TYP_ID");
    QCOMPARE(pc, expected);

    // In brand mode the id range is left out, so the two zeros are without effect and 42 is the
    // filter. The commercial text has 22 lines, one fewer than the passenger text, whose
    // conditions take two lines before the step filter.
    const QStringList cv = carsWindowQuery(CarsKind::Commercial, 16, 3, {true, 0, 0, 42}).split(QLatin1Char('\r'));
    QCOMPARE(cv.size(), 22);
    // Commercial types take the TIPKUZOV text from TYP_KV_MODEL_DES_ID, where passenger types use
    // TYP_KV_BODY_DES_ID. The alias is the same, so the row reader needs no distinction.
    QVERIFY(cv[5].endsWith(QStringLiteral(
        "(TOF_DESIGNATIONS3.DES_LNG_ID = 16) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_MODEL_DES_ID))) AS "
        "TIPKUZOV, ")));
    // The commercial query tests MOD_CV and the type's country bit inside the join, leaving just
    // the manufacturer's country bit for WHERE.
    QCOMPARE(cv[18], QStringLiteral("FROM TOF_MANUFACTURERS JOIN (TOF_MODELS JOIN TOF_TYPES ON ((TOF_MODELS.MOD_CV=1) "
                                    "and (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) AND (TOF_TYPES.TYP_CTM SUBRANGE(3 "
                                    "CAST INTEGER) =1))) ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID) "));
    QCOMPARE(cv[19], QStringLiteral("WHERE (TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(3 CAST INTEGER) =1)"));
    QCOMPARE(cv[20], QStringLiteral("  AND (TOF_MANUFACTURERS.MFA_ID  = 42)"));
    QCOMPARE(cv[21], QStringLiteral("ORDER BY TOF_TYPES.TYP_ID"));
}

// The type id is cast to text and the result is sorted by it, so types come in text order, 10
// before 9. What matters for the export is the second sort key: the codes of one type arrive in
// code order.
void TestTableCars::engineListQueryText() {
    QCOMPARE(engineListQuery(5),
             QStringLiteral("\rSELECT DISTINCT \r     CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS VARCHAR(*)) AS TYPID,  \r"
                            "     TOF_ENGINES.ENG_CODE AS CODE  \rFROM TOF_ENGINES\r"
                            "     JOIN TOF_LINK_TYP_ENG ON (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)\rWHERE\r"
                            "     (TOF_ENGINES.ENG_CTM SUBRANGE(5 CAST INTEGER) =1)\r"
                            "     AND (TOF_LINK_TYP_ENG.LTE_CTM SUBRANGE(5 CAST INTEGER) =1)\rORDER BY TYPID, CODE"));
}

// The header has to match the cells that carsRow appends. The technical column appears when the
// information is wanted but not as criteria lines, and ENGINES follows it if engines are on.
void TestTableCars::headers() {
    CarsOptions o; // design defaults: technical information as criteria, engines on
    QCOMPARE(carsHeader(o), MainHeader + ";ENGINES");
    o.techAsCriteria = false;
    QCOMPARE(carsHeader(o), MainHeader + ";TECHNICAL_INFORMATION;ENGINES");
    // techCriteria() needs both boxes. With techInfo off, a ticked techAsCriteria yields neither a
    // column nor criteria lines.
    o.techInfo = false; // the criteria box means nothing without the technical information
    o.techAsCriteria = true;
    o.engines = false;
    QCOMPARE(carsHeader(o), MainHeader);
    QVERIFY(!o.techCriteria());
    QCOMPARE(CarsCriteriaHeader, QByteArray("QVR_TYP_ID;CAR_BRANDS;MODEL_CAR;TYP_CAR;NAMECRITERIA;VALUECRITERIA"));
    QCOMPARE(carsCriteriaStem(CarsKind::Commercial), QStringLiteral("TableCarsTruckCRI"));
    QCOMPARE(carsTableTexts(CarsKind::Commercial).tag, QStringLiteral("ExportDataTableCarsTruck"));
}

// A window reaches 100 ids past its start after one that had rows, and 1000 past it after an empty
// one, so gaps in the ids are crossed quickly. In the second case 1 to 101 is empty, the next
// window is 102 to 1102, and as that has rows the third is narrow again, 1103 to 1203. The first
// case stops at 303 without a window starting above 250: there the count of windows ends the walk.
void TestTableCars::windowWalk_data() {
    QTest::addColumn<WalkCase>("c");
    QTest::addRow("every window with rows") << WalkCase{1, 250, {true, true, true}, {{1, 101}, {102, 202}, {203, 303}}};
    QTest::addRow("first window empty") << WalkCase{1, 250, {false, true, true}, {{1, 101}, {102, 1102}, {1103, 1203}}};
    QTest::addRow("two empty windows") << WalkCase{1, 250, {false, false, true}, {{1, 101}, {102, 1102}, {1103, 2103}}};
    // Wide windows run past the maximum: the walk ends after the first window that starts above
    // it, long before the count of 15.
    QTest::addRow("ends above the maximum")
        << WalkCase{1, 1500, {false, false, true, true}, {{1, 101}, {102, 1102}, {1103, 2103}, {2104, 2204}}};
    // A range of one id still gets a full-width window, 7 to 107.
    QTest::addRow("one id") << WalkCase{7, 7, {true}, {{7, 107}}};
    // A minimum and maximum of 0 do not skip the walk; one window is sent and finds nothing.
    QTest::addRow("empty country range") << WalkCase{0, 0, {false}, {{0, 100}}};
}

// done() has to follow each next(), since the reported outcome sets the width of the window after
// it.
void TestTableCars::windowWalk() {
    QFETCH(WalkCase, c);
    CarsWindowWalk walk(c.min, c.max);
    QList<QPair<qint64, qint64>> steps;
    while (walk.hasNext()) {
        const CarsStep s = walk.next();
        QVERIFY(!s.brandMode);
        steps.append({s.lo, s.hi});
        // This check comes before the lookup in hadRows: a walk that runs on too long fails here
        // instead of indexing past the list or looping without end.
        QVERIFY(steps.size() <= c.hadRows.size());
        walk.done(c.hadRows.at(steps.size() - 1));
    }
    QCOMPARE(steps, c.steps);
}

// Brand mode needs the box ticked and a real selection, at least one brand but not all of them.
// With every brand or none ticked, the export keeps to the id windows.
void TestTableCars::brandMode_data() {
    QTest::addColumn<bool>("only");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("on");
    QTest::addRow("one of 50") << true << 1 << 50 << true;
    QTest::addRow("every brand") << true << 50 << 50 << false;
    QTest::addRow("none") << true << 0 << 50 << false;
    QTest::addRow("box unticked") << false << 1 << 50 << false;
}

void TestTableCars::brandMode() {
    QFETCH(bool, only);
    QFETCH(int, ticked);
    QFETCH(int, total);
    QFETCH(bool, on);
    CarsOptions o;
    o.onlySelectedBrands = only;
    // The first ticked brands get a true flag, the others false; the ids from 100 up just have to
    // differ.
    for (int i = 0; i < total; ++i)
        o.brands.append({100 + i, i < ticked});
    QCOMPARE(o.brandMode(), on);
}

// The text has one line per entry: label, the marker [=>], value, line feed. Entries without a
// value are left out, and the order is fixed by the entry list, not by the query's columns:
// cylinders from the vehicle line come before the fuel from the technical row.
void TestTableCars::techInfo_data() {
    QTest::addColumn<TechCase>("c");
    QTest::addRow("fuel only, English: cylinders before fuel")
        << TechCase{{{"FUEL", "Diesel"}},
                    {QStringLiteral("4"), {}, {}, {}, {}},
                    {},
                    WindowLanguage::English,
                    QStringLiteral("Number of cylinders[=>]4\nFuel[=>]Diesel\n")};
    QTest::addRow("fuel only, Russian") << TechCase{
        {{"FUEL", "Diesel"}},
        {QStringLiteral("4"), {}, {}, {}, {}},
        {},
        WindowLanguage::Russian,
        QString::fromUtf8("Количество цилиндров[=>]4\nВид горючего[=>]Diesel\n")};
    // A code of blanks is dropped before joining, so no empty place is left between the commas.
    QTest::addRow("engine codes joined, blank ones left out")
        << TechCase{{},
                    {},
                    {QStringLiteral("1Z"), QStringLiteral(" "), QStringLiteral("AHU")},
                    WindowLanguage::English,
                    QStringLiteral("Engine code[=>]1Z, AHU\n")};
    // A text holding a line break would start an entry of its own.
    QTest::addRow("line breaks inside values")
        << TechCase{{{"FUEL", "Diesel\r\nor bio"}},
                    {QStringLiteral("4\t"), {}, {}, {}, {}},
                    {QStringLiteral("1Z\n")},
                    WindowLanguage::English,
                    QStringLiteral("Engine code[=>]1Z \nNumber of cylinders[=>]4 \nFuel[=>]Diesel  or bio\n")};
    QTest::addRow("only blank engine codes: no entry")
        << TechCase{{}, {}, {QString(), QStringLiteral("  ")}, WindowLanguage::English, QString()};
    // Quotes and semicolons pass through unchanged here, as in the catalyst value; they are
    // cleaned later, when the text is put into a cell. Capacity comes from the vehicle values yet
    // stands between catalyst and axle, which both come from the technical row.
    QTest::addRow("every entry, English") << TechCase{
        FullTech,
        {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("55"), QStringLiteral("1500")},
        {QStringLiteral("1Z"), QStringLiteral("AHU")},
        WindowLanguage::English,
        QStringLiteral("Engine type[=>]Diesel engine\nEngine code[=>]1Z, AHU\nNumber of cylinders[=>]4\n"
                       "Valves per cylinder[=>]2\nNumber of doors[=>]5\nThe design of the tank[=>]55\n"
                       "Voltage[=>]12\nABS[=>]with ABS\nASR[=>]without ASR\nBrake type[=>]disc\n"
                       "Braking system[=>]hydr.\nFuel[=>]Diesel\nType of catalyst[=>]O'Kat; \"3\"\n"
                       "Capacity[=>]1500\nAxis configuration[=>]4x2\nDrive type[=>]front\n"
                       "Drive[=>]manual\nRefueling[=>]common rail\n")};
    QTest::addRow("every entry, Russian") << TechCase{
        FullTech,
        {QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("55"), QStringLiteral("1500")},
        {QStringLiteral("1Z")},
        WindowLanguage::Russian,
        QString::fromUtf8("Тип двигателя[=>]Diesel engine\nКод двигателя[=>]1Z\n"
                          "Количество цилиндров[=>]4\nКоличество клапанов на камеру[=>]2\n"
                          "Количество дверей[=>]5\nКонструкция бака[=>]55\nНапряжение[=>]12\n"
                          "ABS[=>]with ABS\nASR[=>]without ASR\nТип тормозов[=>]disc\n"
                          "Тормозная система[=>]hydr.\nВид горючего[=>]Diesel\n"
                          "Вид катализатора[=>]O'Kat; \"3\"\nГрузоподйомность[=>]1500\n"
                          "Конфигурация оси[=>]4x2\nТип привода[=>]front\nПривод[=>]manual\n"
                          "Заправка горючего[=>]common rail\n")};
}

// The row goes through TechnicalRows, not straight into a TechRow, so reading by alias is covered
// too. find() returns a pointer that is null for an unknown type, hence the check before it is
// dereferenced.
void TestTableCars::techInfo() {
    QFETCH(TechCase, c);
    TechnicalRows rows;
    rows.add(techRow("50001", c.tech));
    const TechRow* tech = rows.find(50001);
    QVERIFY(tech);
    QCOMPARE(techInfoText(VehicleTypeTechInfo(*tech, c.vehicle, c.codes, c.language)), c.text);
}

// Ids are trimmed and compared as numbers, so " 7 " and "7" are the same type, and values are
// trimmed as well. A row whose id is no number is passed over without an exception. A type without
// texts is still found, with empty values, which is different from a type that has no row.
void TestTableCars::techRowsLookUp() {
    TechnicalRows rows;
    QVERIFY(rows.isEmpty());
    rows.add(techRow(" 7 ", {{"FUEL", "  Petrol  "}}));
    rows.add(techRow("7", {{"FUEL", "second text"}})); // the first row of a type wins
    rows.add(techRow("x", {{"FUEL", "no id"}}));
    rows.add(techRow("9", {}));
    QVERIFY(rows.find(8) == nullptr);
    QCOMPARE(rows.find(7)->values[TechRow::Fuel], QStringLiteral("Petrol"));
    QVERIFY(rows.find(9)->values[TechRow::Fuel].isEmpty());
    rows.clear();
    QVERIFY(rows.find(7) == nullptr);
}

// Criteria entries are cleaned and encoded at once: single and double quotes become backquotes, a
// semicolon becomes a bar, and the result is windows-1251 bytes. The three entries come out in
// list order, and the missing texts give no line.
void TestTableCars::criteriaEntries() {
    TechnicalRows rows;
    rows.add(techRow("1", {{"ABSS", "yes"}, {"ASR", "no"}, {"CATALIZATOR", "O'Kat; \"3\""}}));
    QByteArrayList ru;
    for (const TechEntry& e : VehicleTypeTechInfo(*rows.find(1), {}, {}, WindowLanguage::Russian))
        ru << techCriteriaEntry(e);
    // ABS and ASR keep their labels in Russian; "Вид катализатора" in windows-1251.
    QCOMPARE(ru, (QByteArrayList{"\"ABS\";\"yes\"", "\"ASR\";\"no\"",
                                 "\"\xC2\xE8\xE4 \xEA\xE0\xF2\xE0\xEB\xE8\xE7\xE0\xF2\xEE\xF0\xE0\";\"O`Kat| `3`\""}));
}

// The expected bytes follow the header: four quoted text cells, then dates, numbers and the three
// ids without quotes.
void TestTableCars::row_data() {
    QTest::addColumn<RowCase>("c");
    const VehicleLine l = sampleLine();
    // Body keeps its semicolon; the number cell's double quote is replaced.
    const QByteArray base = "\"VW\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Hatchback; `A`\";199710;20`05;66;90;1896;50001;"
                            "9000;900";
    QTest::addRow("plain") << RowCase{l, {}, false, base};
    CarsRowCells equals;
    // An opener contains the separator that ends the previous cell as well as the start of its
    // own. With the equals sign a spreadsheet takes the cell as text and does not convert
    // something like 1.9 to a number.
    equals.opener = ";=\"";
    QTest::addRow("equals opener: not on the body cell")
        << RowCase{l, equals, false,
                   "\"VW\";=\"GOLF`S `IV`\";=\"1.9| TDI\";\"Hatchback; `A`\";199710;20`05;66;90;1896;50001;9000;900"};
    CarsRowCells tech;
    // techText is the finished text of techInfoText. The line feed after the last entry is
    // dropped, while the ones between entries stay inside the quoted cell. The own look turns the
    // same text into a table, a row per entry and a column each for label and value.
    tech.techColumn = true;
    tech.techText = QStringLiteral("Fuel[=>]Die\"sel\nDoors[=>]5\n");
    QTest::addRow("technical column, default look")
        << RowCase{l, tech, false, base + ";\"Fuel[=>]Die`sel\nDoors[=>]5\""};
    QTest::addRow("technical column, own look") << RowCase{
        l, tech, true,
        base + ";\"<table><tr><td>Fuel</td><td>Die`sel</td></tr><tr><td>Doors</td><td>5</td></tr></table>\""};
    // A row without codes still gets one engine cell, so it has as many cells as the header has
    // names. Engine cells use the equals form whatever opener is set for the others.
    CarsRowCells engines;
    engines.engines = true;
    QTest::addRow("no engine codes: one empty cell") << RowCase{l, engines, false, base + ";=\"\""};
    // With a cell per code, three codes make the row two cells longer than the header. In one cell
    // they are joined by a comma and a space, and the cleaning applies either way: the third code
    // becomes A`L|F.
    engines.engineCodes = QStringList{QStringLiteral("1Z"), QStringLiteral("AHU"), QStringLiteral("A\"L;F")};
    QTest::addRow("engines, a cell each") << RowCase{l, engines, false, base + ";=\"1Z\";=\"AHU\";=\"A`L|F\""};
    engines.enginesInOneCell = true;
    QTest::addRow("engines in one cell") << RowCase{l, engines, false, base + ";=\"1Z, AHU, A`L|F\""};
    // The expected bytes C2 C0 C7 are the three letters in windows-1251, one byte each; UTF-8
    // would give six. An empty model is written as a quoted empty cell, which keeps the later
    // columns in place.
    VehicleLine cyr = l;
    cyr.brand = QString::fromUtf8("ВАЗ");
    cyr.model = QString();
    QTest::addRow("Cyrillic in the code page, empty model")
        << RowCase{cyr,
                   {},
                   false,
                   "\"\xC2\xC0\xC7\";\"\";\"1.9| TDI\";\"Hatchback; `A`\";199710;20`05;66;90;1896;50001;"
                   "9000;900"};
}

void TestTableCars::row() {
    QFETCH(RowCase, c);
    CellLook look;
    look.criteria.ownLook = c.ownLook;
    QCOMPARE(carsRow(c.line, c.cells, look), c.expected);
}

// A criteria line repeats the type's id and names, so it can be read without the main table. Its
// cells follow CarsCriteriaHeader, with the id first and unquoted.
void TestTableCars::criteriaLine() {
    const VehicleLine l = sampleLine();
    const TechEntry entry{QStringLiteral("Fuel"), QStringLiteral("Die;sel")};
    QCOMPARE(carsCriteriaLine(l, ";\"", entry),
             QByteArray("50001;\"VW\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Fuel\";\"Die|sel\""));
    // The brand cell keeps its plain opener; model and type name follow CheckBox106.
    QCOMPARE(carsCriteriaLine(l, ";=\"", entry),
             QByteArray("50001;\"VW\";=\"GOLF`S `IV`\";=\"1.9| TDI\";\"Fuel\";\"Die|sel\""));
}

// The constructor takes the highest type id of the run, 100 here. codes() serves the technical
// text and ignores that limit, cellCodes() serves the engine cells and respects it. The id abc is
// no number and must not disturb the rows after it.
void TestTableCars::engineCodes() {
    EngineCodesByType codes(100);
    for (const auto& [typ, code] :
         QList<QPair<QByteArray, QByteArray>>{{"10", "1Z"}, {"10", "AHU"}, {"abc", "X"}, {"20", ""}, {"150", "BEYOND"}})
        codes.add(ValuesRow{{"TYPID", typ}, {"CODE", code}});
    QCOMPARE(codes.codes(10), (QStringList{QStringLiteral("1Z"), QStringLiteral("AHU")}));
    QCOMPARE(codes.cellCodes(10), codes.codes(10));
    QVERIFY(codes.codes(11).isEmpty());
    // Above the run's maximum only the technical information gets the codes.
    QCOMPARE(codes.codes(150), QStringList{QStringLiteral("BEYOND")});
    QVERIFY(codes.cellCodes(150).isEmpty());
}

namespace {

// A line of the type window: id, brand, model, type name, body, ..., cylinders 4, model and maker.
ValuesRow vehicleRow(const QByteArray& id, const QByteArray& brand) {
    return ValuesRow{{"QVR_TYP_ID", id}, {"MARKAAUTO", brand}, {"MODELAUTO", "M"},       {"OBEMAUTO", "T"},
                     {"TIPKUZOV", "B"},  {"VIDROKU", "1999"},  {"DOROKU", {}},           {"KW", "1"},
                     {"LS", "2"},        {"KUBSM", "3"},       {"TYP_CYLINDERS", " 4 "}, {"TYP_VALVES", {}},
                     {"TYP_DOORS", {}},  {"TYP_TANK", {}},     {"TYP_MAX_WEIGHT", {}},   {"MODID", "5"},
                     {"MFAID", "6"}};
}

// Technical rows served from a list, with the queries counted.
struct FakeTechReader {
    QList<ValuesRow> rows;
    bool fails = false;
    QStringList queries;
    CarsRows::ReadRows reader() {
        return [this](const QString& sql, const std::function<void(const CatalogueRow&)>& each) {
            // The text is recorded before the failure is thrown, so failed attempts are counted
            // too.
            queries << sql;
            if (fails)
                throw std::runtime_error("driver failure");
            for (const ValuesRow& r : rows)
                each(r);
        };
    }
};

} // namespace

// Criteria lines come before their row, from one technical query per step; a line without a
// brand writes its criteria lines but no row.
void TestTableCars::rowsOfAStep() {
    EngineCodesByType engines(100);
    engines.add(ValuesRow{{"TYPID", "7"}, {"CODE", "1Z"}});
    FakeTechReader tech;
    tech.rows = {techRow("7", {{"FUEL", "Diesel"}})};
    CarsOptions o; // technical information as criteria lines, engines in a cell each
    CellLook look;
    // The 4 and 1 are the language id and country position that reach the technical query, as the
    // comparison with technicalQuery(4, 1, ...) below confirms.
    CarsRows rows(CarsKind::Passenger, o, engines, look, 4, 1, tech.reader());
    rows.startStep({false, 1, 101, 0});
    QByteArrayList criteria;
    const auto sink = [&](const QByteArray& l) {
        criteria << l;
        return true;
    };
    QStringList failures;
    const auto failure = [&](const std::exception&, const QString& text) { failures << text; };

    QCOMPARE(rows.row(vehicleRow("7", "VW"), ";\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;7;5;6;=\"1Z\""));
    // The three entries come from three sources: the code from the engine list, the cylinders from
    // the vehicle line and the fuel from the technical row.
    QCOMPARE(criteria, (QByteArrayList{"7;\"VW\";\"M\";\"T\";\"Engine code\";\"1Z\"",
                                       "7;\"VW\";\"M\";\"T\";\"Number of cylinders\";\"4\"",
                                       "7;\"VW\";\"M\";\"T\";\"Fuel\";\"Diesel\""}));
    criteria.clear();
    // No technical row: no criteria lines, and the engine cell stays empty.
    QCOMPARE(rows.row(vehicleRow("8", "VW"), ";\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;8;5;6;=\"\""));
    QVERIFY(criteria.isEmpty());
    // Types 7 and 8 were served by one query. It is sent when a row first needs it and then kept
    // for the step, even for a type it did not return.
    QCOMPARE(tech.queries.size(), 1);
    QCOMPARE(tech.queries.first(), technicalQuery(4, 1, TechScope::window(1, 101)));

    // A brand of blanks counts as missing. The empty result means that there is no row to write,
    // not an error, so nothing is logged.
    QCOMPARE(rows.row(vehicleRow("7", " "), ";\"", WindowLanguage::English, sink, failure), std::nullopt);
    QCOMPARE(criteria.size(), 3);
    QVERIFY(failures.isEmpty());

    // A new step reads its own technical rows; a refused criteria line ends the row.
    rows.startStep({true, 0, 0, 6});
    QCOMPARE(
        rows.row(
            vehicleRow("7", "VW"), ";\"", WindowLanguage::English, [](const QByteArray&) { return false; }, failure),
        std::nullopt);
    QCOMPARE(tech.queries.size(), 2);
    QCOMPARE(tech.queries.last(), technicalQuery(4, 1, TechScope::brand(false, 6)));

    // The column form: the text in the row, no criteria lines.
    o.techAsCriteria = false;
    o.engines = false;
    CarsRows column(CarsKind::Commercial, o, engines, look, 4, 1, tech.reader());
    column.startStep({false, 1, 101, 0});
    criteria.clear();
    // The code 1Z is in the technical text although engine cells are switched off: that option
    // governs the cells, not the text. The opener with the equals sign reaches model and type name
    // but not the technical cell.
    QCOMPARE(column.row(vehicleRow("7", "VW"), ";=\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";=\"M\";=\"T\";\"B\";1999;;1;2;3;7;5;6;\"Engine code[=>]1Z\nNumber of "
                        "cylinders[=>]4\nFuel[=>]Diesel\""));
    QVERIFY(criteria.isEmpty());
    // The look is read at every row: an edit in the look dialog counts from the next one.
    look.criteria.ownLook = true;
    // The line feed text is put between entries in place of the line break, and the empty start
    // and end texts remove the table frame. The bar seen in the result is therefore this setting,
    // not a cleaned semicolon.
    look.criteria.lineFeedText = QStringLiteral("|");
    look.criteria.startText = look.criteria.endText = QString();
    QCOMPARE(column.row(vehicleRow("7", "VW"), ";=\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";=\"M\";=\"T\";\"B\";1999;;1;2;3;7;5;6;\"Engine code</td><td>1Z|Number of "
                        "cylinders</td><td>4|Fuel</td><td>Diesel\""));
}

// A technical query that fails, or an id that is no integer, is logged for the row, which is
// written all the same; the query is tried again at the next line.
void TestTableCars::techFailures() {
    // The engine list stays empty, so the expected rows end in an empty engine cell, and any text
    // in the technical cell would have to come from the technical side.
    EngineCodesByType engines(100);
    FakeTechReader tech;
    tech.fails = true;
    CarsOptions o;
    o.techAsCriteria = false;
    const CellLook look;
    CarsRows rows(CarsKind::Passenger, o, engines, look, 4, 1, tech.reader());
    rows.startStep({false, 1, 101, 0});
    QStringList failures;
    const auto failure = [&](const std::exception& e, const QString& text) {
        failures << QString::fromUtf8(e.what()) + QLatin1Char('|') + text;
    };
    const auto none = [](const QByteArray&) { return true; };
    // The technical cell is empty as a whole. The 4 cylinders of the vehicle line are known, but
    // they are not written when the technical part fails.
    const QByteArray row = "\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;7;5;6;\"\";=\"\"";
    QCOMPARE(rows.row(vehicleRow("7", "VW"), ";\"", WindowLanguage::English, none, failure), row);
    QCOMPARE(rows.row(vehicleRow("7", "VW"), ";\"", WindowLanguage::English, none, failure), row);
    // Two lines, two queries: a failed read is not remembered as an empty result, so a passing
    // fault does not cost the whole step its technical information.
    QCOMPARE(tech.queries.size(), 2);
    // The reader is still set to fail, yet the message logged for x7 is about the number. The id
    // is therefore converted before the query is tried. The id cell keeps the text as it was read.
    QCOMPARE(rows.row(vehicleRow("x7", "VW"), ";\"", WindowLanguage::English, none, failure),
             QByteArray("\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;x7;5;6;\"\";=\"\""));
    QCOMPARE(failures, (QStringList{
                           QStringLiteral("driver failure|QVR_TYP_ID:[7] Incorrect data technical information."),
                           QStringLiteral("driver failure|QVR_TYP_ID:[7] Incorrect data technical information."),
                           QStringLiteral("'x7' is not a valid integer value|QVR_TYP_ID:[x7] Incorrect data technical "
                                          "information."),
                       }));
}

TARVELO_TEST_GUILESS_MAIN(TestTableCars)
} // namespace table_cars
#include "TestTableCars.moc"
