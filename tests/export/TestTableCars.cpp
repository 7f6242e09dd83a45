// The vehicle types tables: query texts, the window walk, the technical information and the row
// bytes, on hand-made rows and on a small catalogue read through the real ODBC driver.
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

const QByteArray MainHeader =
    "CAR_BRANDS;MODEL_CAR;TYP_CAR;BODY_TYPE;OF_THE_YEAR;UP_TO_A_YEAR;KV;PM;CC;QVR_TYP_ID;QVR_MOD_ID;QVR_MFA_ID";

// A technical row as the technical query gives it: id, twelve texts, id again.
ValuesRow techRow(const QByteArray& id, const QList<QPair<QByteArray, QByteArray>>& values) {
    static const char* const Aliases[12] = {"VOLTAZH", "ABSS",        "ASR",  "ENGINE", "BRAKE_TYPE", "BRAKE_SYSTEM",
                                            "FUEL",    "CATALIZATOR", "AXLE", "DRIVE",  "PRIVOD",     "FUEL_SYPLE"};
    ValuesRow r;
    r.set("TYP_ID", id);
    for (const char* alias : Aliases) {
        std::optional<QByteArray> v;
        for (const auto& p : values)
            if (p.first == alias)
                v = p.second;
        r.set(alias, v);
    }
    r.set("TYP_ID1", id);
    return r;
}

// Every entry present; values carry the characters the cells must clean.
const QList<QPair<QByteArray, QByteArray>> FullTech = {
    {"VOLTAZH", "12"},      {"ABSS", "with ABS"},      {"ASR", "without ASR"}, {"ENGINE", "Diesel engine"},
    {"BRAKE_TYPE", "disc"}, {"BRAKE_SYSTEM", "hydr."}, {"FUEL", "Diesel"},     {"CATALIZATOR", "O'Kat; \"3\""},
    {"AXLE", "4x2"},        {"DRIVE", "front"},        {"PRIVOD", "manual"},   {"FUEL_SYPLE", "common rail"}};

struct TechCase {
    QList<QPair<QByteArray, QByteArray>> tech;
    VehicleTechValues vehicle;
    QStringList codes;
    WindowLanguage language = WindowLanguage::English;
    QString text;
};

struct RowCase {
    VehicleLine line;
    CarsRowCells cells;
    bool ownLook = false;
    QByteArray expected;
};

struct WalkCase {
    qint64 min = 0, max = 0;
    QList<bool> hadRows;                // outcome of each window, in order
    QList<QPair<qint64, qint64>> steps; // the windows sent
};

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

    void fixtureCatalogue();

    void runBothTables();
    void noTableTicked();
    void stopSkipsTheTruckTable();
    void brandModeRun();
    void callEndsEarly();
    void runByTheExportRun();
    void engineListFailureStaysInTheTechnicalInformation();
};

void TestTableCars::technicalQueryText() {
    const QString q = technicalQuery(4, 2, TechScope::window(101, 201));
    const QString sub1 = QStringLiteral(
        "  (SELECT TOF_DES_TEXTS1.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS1 "
        "ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND ((TOF_DESIGNATIONS1.DES_LNG_ID=4)) AND "
        "(TOF_DESIGNATIONS1.DES_ID = TOF_TYPES.TYP_KV_VOLTAGE_DES_ID))) AS VOLTAZH, ");
    const QString sub12 = QStringLiteral(
        "  (SELECT TOF_DES_TEXTS12.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS12 JOIN TOF_DESIGNATIONS "
        "TOF_DESIGNATIONS12 ON ((TOF_DES_TEXTS12.TEX_ID=TOF_DESIGNATIONS12.DES_TEX_ID) AND "
        "((TOF_DESIGNATIONS12.DES_LNG_ID=4)) AND (TOF_DESIGNATIONS12.DES_ID = TOF_TYPES.TYP_KV_FUEL_SUPPLY_DES_ID))) "
        "AS FUEL_SYPLE, ");
    const QStringList lines = q.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines[0], QStringLiteral("SELECT DISTINCT "));
    QCOMPARE(lines[1], QStringLiteral("  TOF_TYPES.TYP_ID, "));
    QCOMPARE(lines[2], sub1);
    QVERIFY(lines[5].endsWith(QStringLiteral("= TOF_TYPES.TYP_KV_ENGINE_DES_ID))) AS ENGINE, ")));
    QVERIFY(lines[5].contains(QStringLiteral("TOF_DESIGNATIONS4.DES_LNG_ID=4")));
    QCOMPARE(lines[13], sub12);
    QCOMPARE(lines[14], QStringLiteral("  TOF_TYPES.TYP_ID"));
    QCOMPARE(lines[15], QStringLiteral("from TOF_TYPES WHERE (TOF_TYPES.TYP_ID >= 101) AND (TOF_TYPES.TYP_ID <= 201) "
                                       "and (TOF_TYPES.TYP_CTM SUBRANGE(2 CAST INTEGER) =1)"));
    QCOMPARE(lines[16], QStringLiteral("ORDER BY TOF_TYPES.TYP_ID"));
    QVERIFY(!q.contains(QLatin1Char('\n')));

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

void TestTableCars::windowQueryText() {
    const QString pc = carsWindowQuery(CarsKind::Passenger, 16, 3, {false, 102, 202, 0});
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

    const QStringList cv = carsWindowQuery(CarsKind::Commercial, 16, 3, {true, 0, 0, 42}).split(QLatin1Char('\r'));
    QCOMPARE(cv.size(), 22);
    QVERIFY(cv[5].endsWith(QStringLiteral(
        "(TOF_DESIGNATIONS3.DES_LNG_ID = 16) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_MODEL_DES_ID))) AS "
        "TIPKUZOV, ")));
    QCOMPARE(cv[18], QStringLiteral("FROM TOF_MANUFACTURERS JOIN (TOF_MODELS JOIN TOF_TYPES ON ((TOF_MODELS.MOD_CV=1) "
                                    "and (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) AND (TOF_TYPES.TYP_CTM SUBRANGE(3 "
                                    "CAST INTEGER) =1))) ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID) "));
    QCOMPARE(cv[19], QStringLiteral("WHERE (TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(3 CAST INTEGER) =1)"));
    QCOMPARE(cv[20], QStringLiteral("  AND (TOF_MANUFACTURERS.MFA_ID  = 42)"));
    QCOMPARE(cv[21], QStringLiteral("ORDER BY TOF_TYPES.TYP_ID"));
}

void TestTableCars::engineListQueryText() {
    QCOMPARE(engineListQuery(5),
             QStringLiteral("\rSELECT DISTINCT \r     CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS VARCHAR(*)) AS TYPID,  \r"
                            "     TOF_ENGINES.ENG_CODE AS CODE  \rFROM TOF_ENGINES\r"
                            "     JOIN TOF_LINK_TYP_ENG ON (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)\rWHERE\r"
                            "     (TOF_ENGINES.ENG_CTM SUBRANGE(5 CAST INTEGER) =1)\r"
                            "     AND (TOF_LINK_TYP_ENG.LTE_CTM SUBRANGE(5 CAST INTEGER) =1)\rORDER BY TYPID, CODE"));
}

void TestTableCars::headers() {
    CarsOptions o; // design defaults: technical information as criteria, engines on
    QCOMPARE(carsHeader(o), MainHeader + ";ENGINES");
    o.techAsCriteria = false;
    QCOMPARE(carsHeader(o), MainHeader + ";TECHNICAL_INFORMATION;ENGINES");
    o.techInfo = false; // the criteria box means nothing without the technical information
    o.techAsCriteria = true;
    o.engines = false;
    QCOMPARE(carsHeader(o), MainHeader);
    QVERIFY(!o.techCriteria());
    QCOMPARE(CarsCriteriaHeader, QByteArray("QVR_TYP_ID;CAR_BRANDS;MODEL_CAR;TYP_CAR;NAMECRITERIA;VALUECRITERIA"));
    QCOMPARE(carsCriteriaStem(CarsKind::Commercial), QStringLiteral("TableCarsTruckCRI"));
    QCOMPARE(carsTableTexts(CarsKind::Commercial).tag, QStringLiteral("ExportDataTableCarsTruck"));
}

void TestTableCars::windowWalk_data() {
    QTest::addColumn<WalkCase>("c");
    QTest::addRow("every window with rows") << WalkCase{1, 250, {true, true, true}, {{1, 101}, {102, 202}, {203, 303}}};
    QTest::addRow("first window empty") << WalkCase{1, 250, {false, true, true}, {{1, 101}, {102, 1102}, {1103, 1203}}};
    QTest::addRow("two empty windows") << WalkCase{1, 250, {false, false, true}, {{1, 101}, {102, 1102}, {1103, 2103}}};
    // Wide windows run past the maximum: the walk ends after the first window that starts above
    // it, long before the count of 15.
    QTest::addRow("ends above the maximum")
        << WalkCase{1, 1500, {false, false, true, true}, {{1, 101}, {102, 1102}, {1103, 2103}, {2104, 2204}}};
    QTest::addRow("one id") << WalkCase{7, 7, {true}, {{7, 107}}};
    QTest::addRow("empty country range") << WalkCase{0, 0, {false}, {{0, 100}}};
}

void TestTableCars::windowWalk() {
    QFETCH(WalkCase, c);
    CarsWindowWalk walk(c.min, c.max);
    QList<QPair<qint64, qint64>> steps;
    while (walk.hasNext()) {
        const CarsStep s = walk.next();
        QVERIFY(!s.brandMode);
        steps.append({s.lo, s.hi});
        QVERIFY(steps.size() <= c.hadRows.size());
        walk.done(c.hadRows.at(steps.size() - 1));
    }
    QCOMPARE(steps, c.steps);
}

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
    for (int i = 0; i < total; ++i)
        o.brands.append({100 + i, i < ticked});
    QCOMPARE(o.brandMode(), on);
}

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

void TestTableCars::techInfo() {
    QFETCH(TechCase, c);
    TechnicalRows rows;
    rows.add(techRow("50001", c.tech));
    const TechRow* tech = rows.find(50001);
    QVERIFY(tech);
    QCOMPARE(techInfoText(VehicleTypeTechInfo(*tech, c.vehicle, c.codes, c.language)), c.text);
}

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

void TestTableCars::row_data() {
    QTest::addColumn<RowCase>("c");
    const VehicleLine l = sampleLine();
    // Body keeps its semicolon; the number cell's double quote is replaced.
    const QByteArray base = "\"VW\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Hatchback; `A`\";199710;20`05;66;90;1896;50001;"
                            "9000;900";
    QTest::addRow("plain") << RowCase{l, {}, false, base};
    CarsRowCells equals;
    equals.opener = ";=\"";
    QTest::addRow("equals opener: not on the body cell")
        << RowCase{l, equals, false,
                   "\"VW\";=\"GOLF`S `IV`\";=\"1.9| TDI\";\"Hatchback; `A`\";199710;20`05;66;90;1896;50001;9000;900"};
    CarsRowCells tech;
    tech.techColumn = true;
    tech.techText = QStringLiteral("Fuel[=>]Die\"sel\nDoors[=>]5\n");
    QTest::addRow("technical column, default look")
        << RowCase{l, tech, false, base + ";\"Fuel[=>]Die`sel\nDoors[=>]5\""};
    QTest::addRow("technical column, own look") << RowCase{
        l, tech, true,
        base + ";\"<table><tr><td>Fuel</td><td>Die`sel</td></tr><tr><td>Doors</td><td>5</td></tr></table>\""};
    CarsRowCells engines;
    engines.engines = true;
    QTest::addRow("no engine codes: one empty cell") << RowCase{l, engines, false, base + ";=\"\""};
    engines.engineCodes = QStringList{QStringLiteral("1Z"), QStringLiteral("AHU"), QStringLiteral("A\"L;F")};
    QTest::addRow("engines, a cell each") << RowCase{l, engines, false, base + ";=\"1Z\";=\"AHU\";=\"A`L|F\""};
    engines.enginesInOneCell = true;
    QTest::addRow("engines in one cell") << RowCase{l, engines, false, base + ";=\"1Z, AHU, A`L|F\""};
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

void TestTableCars::criteriaLine() {
    const VehicleLine l = sampleLine();
    const TechEntry entry{QStringLiteral("Fuel"), QStringLiteral("Die;sel")};
    QCOMPARE(carsCriteriaLine(l, ";\"", entry),
             QByteArray("50001;\"VW\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Fuel\";\"Die|sel\""));
    // The brand cell keeps its plain opener; model and type name follow CheckBox106.
    QCOMPARE(carsCriteriaLine(l, ";=\"", entry),
             QByteArray("50001;\"VW\";=\"GOLF`S `IV`\";=\"1.9| TDI\";\"Fuel\";\"Die|sel\""));
}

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
    QCOMPARE(criteria, (QByteArrayList{"7;\"VW\";\"M\";\"T\";\"Engine code\";\"1Z\"",
                                       "7;\"VW\";\"M\";\"T\";\"Number of cylinders\";\"4\"",
                                       "7;\"VW\";\"M\";\"T\";\"Fuel\";\"Diesel\""}));
    criteria.clear();
    // No technical row: no criteria lines, and the engine cell stays empty.
    QCOMPARE(rows.row(vehicleRow("8", "VW"), ";\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;8;5;6;=\"\""));
    QVERIFY(criteria.isEmpty());
    QCOMPARE(tech.queries.size(), 1);
    QCOMPARE(tech.queries.first(), technicalQuery(4, 1, TechScope::window(1, 101)));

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
    QCOMPARE(column.row(vehicleRow("7", "VW"), ";=\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";=\"M\";=\"T\";\"B\";1999;;1;2;3;7;5;6;\"Engine code[=>]1Z\nNumber of "
                        "cylinders[=>]4\nFuel[=>]Diesel\""));
    QVERIFY(criteria.isEmpty());
    // The look is read at every row: an edit in the look dialog counts from the next one.
    look.criteria.ownLook = true;
    look.criteria.lineFeedText = QStringLiteral("|");
    look.criteria.startText = look.criteria.endText = QString();
    QCOMPARE(column.row(vehicleRow("7", "VW"), ";=\"", WindowLanguage::English, sink, failure),
             QByteArray("\"VW\";=\"M\";=\"T\";\"B\";1999;;1;2;3;7;5;6;\"Engine code</td><td>1Z|Number of "
                        "cylinders</td><td>4|Fuel</td><td>Diesel\""));
}

// A technical query that fails, or an id that is no integer, is logged for the row, which is
// written all the same; the query is tried again at the next line.
void TestTableCars::techFailures() {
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
    const QByteArray row = "\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;7;5;6;\"\";=\"\"";
    QCOMPARE(rows.row(vehicleRow("7", "VW"), ";\"", WindowLanguage::English, none, failure), row);
    QCOMPARE(rows.row(vehicleRow("7", "VW"), ";\"", WindowLanguage::English, none, failure), row);
    QCOMPARE(tech.queries.size(), 2);
    QCOMPARE(rows.row(vehicleRow("x7", "VW"), ";\"", WindowLanguage::English, none, failure),
             QByteArray("\"VW\";\"M\";\"T\";\"B\";1999;;1;2;3;x7;5;6;\"\";=\"\""));
    QCOMPARE(failures, (QStringList{
                           QStringLiteral("driver failure|QVR_TYP_ID:[7] Incorrect data technical information."),
                           QStringLiteral("driver failure|QVR_TYP_ID:[7] Incorrect data technical information."),
                           QStringLiteral("'x7' is not a valid integer value|QVR_TYP_ID:[x7] Incorrect data technical "
                                          "information."),
                       }));
}

namespace {

// The small demo catalogue with a maker of its own: one passenger and one commercial type with
// every technical value, engine codes, and texts that need cleaning.
class CarsCatalogue : public DemoCatalogueFixture {
public:
    CarsCatalogue() {
        const QString all = QStringLiteral("1111111111");
        exec("BEGIN");
        exec("INSERT INTO TOF_MANUFACTURERS VALUES (900, 'FIXCAR', 1, 1, ?, ?)", {all, all});
        exec("INSERT INTO TOF_MODELS VALUES (9000, 900, 990000, 199001, NULL, 1, 0, ?, NULL)", {all});
        exec("INSERT INTO TOF_MODELS VALUES (9001, 900, 990001, 199001, NULL, 0, 1, NULL, ?)", {all});
        text(990000, QString::fromUtf8("GOLF'S \"IV\""), all, true);
        text(990001, QStringLiteral("CRAFTER"), all, true);
        text(990002, QStringLiteral("1.9; TDI"), all, true);
        text(990003, QStringLiteral("2.5 TDI"), all, true);
        // Key values 990010 + k, body 990030, model kind 990031.
        const char* const kv[12] = {"12",     "with ABS", "without ASR", "Diesel engine", "disc",   "hydr.",
                                    "Diesel", "O'Kat",    "4x2",         "front",         "manual", "common rail"};
        for (int k = 0; k < 12; ++k)
            text(990010 + k, QString::fromUtf8(kv[k]), all, false);
        text(990030, QStringLiteral("Hatchback; 5-door"), all, false);
        text(990031, QString::fromUtf8("Фургон"), all, false);
        QVariantList t1{50001, 9000, 990002, 199710, 200509, 66, 90, 1896, 4, 2, 5, 55, 1500};
        QVariantList t2{50002, 9001, 990003, 200604, QVariant(), 100, 136, 2459, 5, 2, 4, 75, 3500};
        for (const QVariantList* t : {&t1, &t2}) {
            QVariantList v = *t;
            for (int k = 0; k < 12; ++k)
                v << 990010 + k;
            v << (t == &t1 ? QVariant(990030) : QVariant()) << 990031 << all << all;
            exec("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_PCON_START, TYP_PCON_END, "
                 "TYP_KW_FROM, TYP_HP_FROM, TYP_CCM, TYP_CYLINDERS, TYP_VALVES, TYP_DOORS, TYP_TANK, "
                 "TYP_MAX_WEIGHT, TYP_KV_VOLTAGE_DES_ID, TYP_KV_ABS_DES_ID, TYP_KV_ASR_DES_ID, "
                 "TYP_KV_ENGINE_DES_ID, TYP_KV_BRAKE_TYPE_DES_ID, TYP_KV_BRAKE_SYST_DES_ID, TYP_KV_FUEL_DES_ID, "
                 "TYP_KV_CATALYST_DES_ID, TYP_KV_AXLE_DES_ID, TYP_KV_DRIVE_DES_ID, TYP_KV_TRANS_DES_ID, "
                 "TYP_KV_FUEL_SUPPLY_DES_ID, TYP_KV_BODY_DES_ID, TYP_KV_MODEL_DES_ID, TYP_CTM, TYP_LA_CTM) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 v);
        }
        engine(990001, 50001, "AHU");
        engine(990002, 50001, "1Z");
        engine(990003, 50002, "BJL");
        exec("COMMIT");
    }

    // Without the links of types to engines the engine list cannot be read; the rest still can.
    void dropEngineLinks() { exec("DROP TABLE TOF_LINK_TYP_ENG"); }

private:
    // One English text (language 4), as a country designation or a designation of that id.
    void text(int id, const QString& t, const QString& bits, bool country) {
        exec("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)", {id, t});
        if (country)
            exec("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, 4, ?, ?)", {id, id, bits});
        else
            exec("INSERT INTO TOF_DESIGNATIONS VALUES (?, 4, ?)", {id, id});
    }
    void engine(int eng, int typ, const char* code) {
        exec("INSERT INTO TOF_ENGINES VALUES (?, ?, '1111111111')", {eng, QString::fromLatin1(code)});
        exec("INSERT INTO TOF_LINK_TYP_ENG VALUES (?, ?, '1111111111')", {typ, eng});
    }
};

} // namespace

// The queries as sent, through the dialect rewrite and the ODBC driver, down to the row bytes.
void TestTableCars::fixtureCatalogue() {
    CarsCatalogue catalogue;
    CatalogueQuery q(catalogue.connectionString());

    EngineCodesByType engines(50001); // the commercial type lies above the run's maximum
    for (q.open(engineListQuery(1)); !q.eof(); q.next())
        engines.add(q.row());
    QCOMPARE(engines.codes(50001), (QStringList{QStringLiteral("1Z"), QStringLiteral("AHU")}));

    struct Table {
        CarsKind kind;
        CarsStep step;
        QByteArray row;
        QByteArray tech;
    };
    const QByteArray techCommon = "Voltage[=>]12\nABS[=>]with ABS\nASR[=>]without ASR\nBrake type[=>]disc\n"
                                  "Braking system[=>]hydr.\nFuel[=>]Diesel\nType of catalyst[=>]O`Kat\n";
    const QList<Table> tables = {
        {CarsKind::Passenger,
         {false, 50000, 50100, 0},
         "\"FIXCAR\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Hatchback; 5-door\";199710;200509;66;90;1896;50001;9000;900",
         "Engine type[=>]Diesel engine\nEngine code[=>]1Z, AHU\nNumber of cylinders[=>]4\nValves per cylinder[=>]2\n"
         "Number of doors[=>]5\nThe design of the tank[=>]55\n" +
             techCommon +
             "Capacity[=>]1500\nAxis configuration[=>]4x2\nDrive type[=>]front\nDrive[=>]manual\n"
             "Refueling[=>]common rail"},
        // Brand mode; the model kind stands in the body column, Cyrillic in the code page.
        {CarsKind::Commercial,
         {true, 0, 0, 900},
         "\"FIXCAR\";\"CRAFTER\";\"2.5 TDI\";\"\xD4\xF3\xF0\xE3\xEE\xED\";200604;;100;136;2459;50002;9001;900",
         "Engine type[=>]Diesel engine\nEngine code[=>]BJL\nNumber of cylinders[=>]5\nValves per cylinder[=>]2\n"
         "Number of doors[=>]4\nThe design of the tank[=>]75\n" +
             techCommon +
             "Capacity[=>]3500\nAxis configuration[=>]4x2\nDrive type[=>]front\nDrive[=>]manual\n"
             "Refueling[=>]common rail"},
    };
    for (const Table& t : tables) {
        TechnicalRows techRows;
        for (q.open(
                 technicalQuery(DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany, techScopeOf(t.kind, t.step)));
             !q.eof(); q.next())
            techRows.add(q.row());

        q.open(carsWindowQuery(t.kind, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany, t.step));
        QVERIFY(!q.isEmpty());
        const VehicleLine line = readVehicleLine(q.row());
        q.next();
        QVERIFY2(q.eof(), "one type of the fixture maker per table");

        const TechRow* tech = techRows.find(line.typId.toLongLong());
        QVERIFY(tech);
        CarsRowCells cells;
        cells.techColumn = true;
        cells.techText = techInfoText(VehicleTypeTechInfo(
            *tech, line.techValues(), engines.codes(line.typId.toLongLong()), WindowLanguage::English));
        cells.engines = true;
        cells.engineCodes = engines.cellCodes(line.typId.toLongLong());
        const QByteArray engineCells = t.kind == CarsKind::Passenger ? ";=\"1Z\";=\"AHU\"" : ";=\"\"";
        QCOMPARE(carsRow(line, cells, CellLook()), t.row + ";\"" + t.tech + "\"" + engineCells);
    }
}

namespace {

// Both tables of the fixture maker through the driver: the run's range covers its two types.
struct CarsRun {
    CarsCatalogue catalogue;
    ExportTestContext t;
    CarsOptions o;
    CarsRun() {
        t.ids.typ.min = 50001;
        t.ids.typ.max = 50002;
        const QString cs = catalogue.connectionString();
        t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
        o.rowsPerPart = QStringLiteral("1000000");
        o.commercial = true;
    }
    void run() { ExportDataTableCars(o, t.ctx, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany); }
    QByteArray file(const char* name) const { return readBytes(t.out(QString::fromLatin1(name))); }
};

QByteArray criteriaLines(const QByteArray& prefix, const QList<QPair<QByteArray, QByteArray>>& entries) {
    QByteArray out = CarsCriteriaHeader + "\r\n";
    for (const auto& [label, value] : entries)
        out += prefix + ";\"" + label + "\";\"" + value + "\"\r\n";
    return out;
}

const QByteArray PassengerRow =
    "\"FIXCAR\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Hatchback; 5-door\";199710;200509;66;90;1896;50001;9000;900";
const QByteArray TruckRow =
    "\"FIXCAR\";\"CRAFTER\";\"2.5 TDI\";\"\xD4\xF3\xF0\xE3\xEE\xED\";200604;;100;136;2459;50002;9001;900";

QList<QPair<QByteArray, QByteArray>> techEntries(const QByteArray& codes, const QByteArray& cylinders,
                                                 const QByteArray& doors, const QByteArray& tank,
                                                 const QByteArray& capacity) {
    return {{"Engine type", "Diesel engine"},
            {"Engine code", codes},
            {"Number of cylinders", cylinders},
            {"Valves per cylinder", "2"},
            {"Number of doors", doors},
            {"The design of the tank", tank},
            {"Voltage", "12"},
            {"ABS", "with ABS"},
            {"ASR", "without ASR"},
            {"Brake type", "disc"},
            {"Braking system", "hydr."},
            {"Fuel", "Diesel"},
            {"Type of catalyst", "O`Kat"},
            {"Capacity", capacity},
            {"Axis configuration", "4x2"},
            {"Drive type", "front"},
            {"Drive", "manual"},
            {"Refueling", "common rail"}};
}

} // namespace

// The design defaults: technical information as criteria lines, each engine code in its own cell.
void TestTableCars::runBothTables() {
    CarsRun r;
    r.run();
    QCOMPARE(r.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassengerCRI_1.csv"), QStringLiteral("TableCarsPassenger_1.csv"),
                          QStringLiteral("TableCarsTruckCRI_1.csv"), QStringLiteral("TableCarsTruck_1.csv")}));
    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";ENGINES\r\n" + PassengerRow + ";=\"1Z\";=\"AHU\"\r\n");
    QCOMPARE(r.file("TableCarsPassengerCRI_1.csv"), criteriaLines("50001;\"FIXCAR\";\"GOLF`S `IV`\";\"1.9| TDI\"",
                                                                  techEntries("1Z, AHU", "4", "5", "55", "1500")));
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";ENGINES\r\n" + TruckRow + ";=\"BJL\"\r\n");
    QCOMPARE(r.file("TableCarsTruckCRI_1.csv"),
             criteriaLines("50002;\"FIXCAR\";\"CRAFTER\";\"2.5 TDI\"", techEntries("BJL", "5", "4", "75", "3500")));
    QVERIFY(QFile::exists(r.t.program(QStringLiteral("TempFile1.txt"))));

    const QString when = logDateTimeText(r.t.clock.when);
    const QStringList& log = r.t.log.lines;
    QCOMPARE(log.size(), 17);
    QCOMPARE(log[0], when + QStringLiteral(" LOADING LIST ENGINES ..."));
    QCOMPARE(log[3], when + QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE CARS ..."));
    QCOMPARE(log[5], QStringLiteral("[1]= amount of data to exported"));
    QCOMPARE(log[11], when + QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE CARS TRUCK ..."));
    QCOMPARE(log[15], when + QStringLiteral(" END EXPORT TABLE DATA MAIN TABLE CARS TRUCK ..."));

    // The column form with all engine codes in one cell; the truck's codes lie above the range.
    CarsRun column;
    column.o.techAsCriteria = false;
    column.o.enginesInOneCell = true;
    column.t.ids.typ.max = 50001;
    column.run();
    QCOMPARE(column.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassenger_1.csv"), QStringLiteral("TableCarsTruck_1.csv")}));
    const QByteArray passenger = column.file("TableCarsPassenger_1.csv");
    QVERIFY(
        passenger.startsWith(MainHeader + ";TECHNICAL_INFORMATION;ENGINES\r\n" + PassengerRow +
                             ";\"Engine type[=>]Diesel engine\nEngine code[=>]1Z, AHU\nNumber of cylinders[=>]4\n"));
    QVERIFY(passenger.endsWith("\nRefueling[=>]common rail\";=\"1Z, AHU\"\r\n"));
    QVERIFY(column.file("TableCarsTruck_1.csv").endsWith("Refueling[=>]common rail\";=\"\"\r\n"));
}

// Neither table ticked: no table, yet the engine list is read and logged.
void TestTableCars::noTableTicked() {
    CarsRun r;
    r.o.passenger = false;
    r.o.commercial = false;
    r.run();
    QCOMPARE(r.t.log.lines, QStringList{logDateTimeText(r.t.clock.when) + QStringLiteral(" LOADING LIST ENGINES ...")});
    QVERIFY(r.t.outputFiles().isEmpty());
}

// Yes to the stop question in the passenger table: its rows are kept and the truck table never starts.
void TestTableCars::stopSkipsTheTruckTable() {
    CarsRun r;
    r.t.run.onEvents = [](FakeRunControl& c) { c.stop = true; };
    r.t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
    r.run();
    QVERIFY(r.t.prompter.verify());
    QVERIFY(r.t.run.stop);
    QCOMPARE(r.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassengerCRI_1.csv"), QStringLiteral("TableCarsPassenger_1.csv")}));
    QCOMPARE(r.t.log.lines.last(), QString(38, QLatin1Char('-')));
    QVERIFY(!r.t.log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("TRUCK")));
}

// One brand ticked of three: a step per item, a query for the ticked one only.
void TestTableCars::brandModeRun() {
    CarsRun r;
    r.o.commercial = false;
    r.o.onlySelectedBrands = true;
    r.o.brands = {{1, false}, {900, true}, {3, false}};
    r.t.ids.typ.min = r.t.ids.typ.max = 0; // the range plays no part
    int opened = 0;
    const QString cs = r.catalogue.connectionString();
    r.t.catalogue.cursors = [cs, &opened](CatalogueRoute) {
        ++opened;
        return queryCursor(cs);
    };
    r.run();
    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";ENGINES\r\n" + PassengerRow + ";=\"\"\r\n");
    QCOMPARE(r.t.progress.text(Progress::Total), QStringLiteral("3"));
    QCOMPARE(opened, 3); // engine list, the table's cursor, the technical rows
}

// A rows-per-part edit that is no integer, or a window query that fails, ends the whole call.
void TestTableCars::callEndsEarly() {
    CarsRun bad;
    bad.o.rowsPerPart = QStringLiteral("abc");
    bad.run();
    QVERIFY(bad.t.outputFiles().isEmpty());
    QCOMPARE(bad.t.log.lines.size(), 5);
    QCOMPARE(bad.t.log.lines[4], QStringLiteral("   [error:ExportDataTableCars] maxRowCountFileCsv=0, The maximum "
                                                "number of lines in the file is zero or is not correct type of value "
                                                "to be able to export the data, change the value"));

    // A catalogue that cannot be reached: an unknown error of each table, the truck table follows.
    QTemporaryDir dir;
    CarsRun unreachable;
    unreachable.o.engines = false;
    unreachable.o.techInfo = false;
    const QString none = QStringLiteral("Driver={SQLite3};Database=") + dir.filePath(QStringLiteral("no/such.sqlite"));
    unreachable.t.catalogue.cursors = [none](CatalogueRoute) { return queryCursor(none); };
    unreachable.run();
    QCOMPARE(unreachable.t.log.lines.size(), 10);
    QCOMPARE(unreachable.t.log.lines[4],
             QStringLiteral("   [error:ExportDataTableCars] Unknown error. Skipping process "
                            "of exporting tables CARS."));
    QCOMPARE(unreachable.t.log.lines[9], QStringLiteral("   [error:ExportDataTableCarsTruck] Unknown error. Skipping "
                                                        "process of exporting tables CARS TRUCK."));

    // A catalogue without the tables: the window query fails and the truck table never starts.
    const QString path = dir.filePath(QStringLiteral("empty.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE OTHER (A INTEGER)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empty"));
    CarsRun failing;
    failing.o.engines = false;
    failing.o.techInfo = false;
    const QString cs = QStringLiteral("Driver={SQLite3};Database=") + path + ';';
    failing.t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
    failing.run();
    QCOMPARE(failing.t.log.lines.size(), 5);
    QCOMPARE(failing.t.log.lines[4], QStringLiteral("   [error:ExportDataTableCars] Table Cars  not found or internal "
                                                    "error driver . Skipping process of exporting tables Cars."));
    QVERIFY(failing.t.outputFiles().isEmpty());
}

// The engine list read for the technical information alone (no ENGINES column) cannot be read: the
// technical information of each row fails and says so, the vehicle rows are written, and the run
// goes on with its next item.
void TestTableCars::engineListFailureStaysInTheTechnicalInformation() {
    CarsRun r;
    r.catalogue.dropEngineLinks();
    r.o.engines = false;
    r.o.techAsCriteria = false;
    ExportRun run(
        r.t.ctx, [](const QString& sql) { return QVariant(sql.contains(QLatin1String("MIN(")) ? 50001 : 50002); },
        exportTables());
    ExportRunOptions o;
    o.connected = true;
    o.exportCountryId = DemoCatalogue::Ids::Germany;
    o.exportLanguageId = DemoCatalogue::Ids::English;
    o.ticked[ItemTableCars] = true;
    o.setTable(TableCarsKey, r.o);
    o.ticked[ItemTableTreeProductGroup] = true;
    o.setTable(TableTreeProductGroupKey, TreeProductGroupOptions{QStringLiteral("1000000"), QStringLiteral("1000000"),
                                                                 DemoCatalogue::Ids::English});
    QCOMPARE(run.run(o), ExportRun::Result::Done);

    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";TECHNICAL_INFORMATION\r\n" + PassengerRow + ";\"\"\r\n");
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";TECHNICAL_INFORMATION\r\n" + TruckRow + ";\"\"\r\n");
    QVERIFY(r.t.outputFiles().contains(QStringLiteral("TableTreeProductGroup_1.csv")));
    const QStringList& log = r.t.log.lines;
    for (const QString& line : {QStringLiteral("   [error:ExportDataTableCars] QVR_TYP_ID:[50001] Incorrect data "
                                               "technical information."),
                                QStringLiteral("   [error:ExportDataTableCarsTruck] QVR_TYP_ID:[50002] Incorrect data "
                                               "technical information.")}) {
        const qsizetype at = log.indexOf(line);
        QVERIFY2(at > 0, qPrintable(line));
        QVERIFY(log.at(at - 1).contains(QLatin1String("TOF_LINK_TYP_ENG"))); // the failure itself, first
    }
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("Unknown error")));
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("LOADING LIST ENGINES")));
}

// Item 1 of the table list runs both tables over the range the run loads, in the export language.
void TestTableCars::runByTheExportRun() {
    CarsRun r;
    QStringList rangeQueries;
    ExportRun run(
        r.t.ctx,
        [&](const QString& sql) {
            rangeQueries << sql;
            return QVariant(sql.contains(QLatin1String("MIN(")) ? 50001 : 50002);
        },
        exportTables());
    ExportRunOptions o;
    o.connected = true;
    o.exportCountryId = DemoCatalogue::Ids::Germany;
    o.exportLanguageId = DemoCatalogue::Ids::English;
    o.ticked[ItemTableCars] = true;
    o.setTable(TableCarsKey, r.o);
    QCOMPARE(run.run(o), ExportRun::Result::Done);
    QCOMPARE(rangeQueries.size(), 2); // the TYP_ID range only
    QCOMPARE(r.t.outputFiles().size(), 4);
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";ENGINES\r\n" + TruckRow + ";=\"BJL\"\r\n");
}

TARVELO_TEST_GUILESS_MAIN(TestTableCars)
} // namespace table_cars
#include "TestTableCars.moc"
