// The two CRM tables of cars per part: the k-type list and the k-type columns, their cells, their
// type lists under the id filter, and both on a small catalogue through the real ODBC driver.
#include "CarsForPartsFixture.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "applicability/TableUsedCarsForParts.h"
#include "applicability/TableUsedCarsForPartsCrm.h"
#include "applicability/TableUsedCarsForPartsCrm2.h"
#include "common/TextHelpers.h"
#include "run/CellLook.h"
#include "run/Clock.h"

#include <QtTest>

namespace table_used_cars_for_parts_crm {

namespace {

// Fields are read by position and the two tables order them differently: the list row takes id,
// number, name, brand, user number, while the columns row has the EAN and the search code before
// the brand. A line made for one table can't be passed to the other.
ArticleLine line(const QList<QByteArray>& fields) {
    ArticleLine a;
    a.fields = fields;
    return a;
}

// Each input row is a pair, the standard name first and the assembly name second.
struct GroupsCase {
    QList<QList<QByteArray>> rows;
    QByteArray standard, assembly;
};

// The types are what the catalogue returns before the id filter. The two expected texts differ
// because the list fills one cell, while the columns table adds one cell per type.
struct TypesCase {
    QList<QByteArray> types;
    bool withoutVehicles = true;
    bool filterAll = false;
    QByteArray list;  // the k-type list table's last cell; empty: no row
    QByteArray cells; // the k-type columns table's type cells, or "-" for no row
};

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the plain name once for each row it
// added.
class TestTableUsedCarsForPartsCrm : public QObject {
    Q_OBJECT
private slots:
    void kTypeListRows();
    void groups_data();
    void groups();
    void kTypeColumnsRows();
    void types_data();
    void types();
    void pricesBeforeStart();
    void fixtureCatalogue();
};

void TestTableUsedCarsForPartsCrm::kTypeListRows() {
    CarsForPartsOptions o;
    o.prices = true;
    o.crossOriginal = true; // counts without CheckBox14
    KTypeListTexts t;
    t.assembly = "Brake system";
    t.standard = "pad's; \xE1\xEB\xEE\xEA"; // Cyrillic in windows-1251, upper-cased in the code page
    t.price = "12,5";
    t.cross = "O'E;1, \"2\"";
    t.criteria = "Width 'w'; 17";
    t.kTypes = "501, 502";
    const ArticleLine a = line({"77", "A'1", "brake pad", "O'K; B", "T;1"});
    QCOMPARE(kTypeListHeader(o), QByteArray("GA_ASSEMBLY;GA_STANDARD;ART_ID;MANUFACTURER;PART_NUMBER;"
                                            "CODE_PARTS_USERNUMBER;PRICE;DESCRIPTION;OEM_REFERENCE;"
                                            "ADDITIONAL_INFORMATION;FITS_K-TYPE"));
    // The last argument is the separator and opener for code cells, here ;=" so that they start
    // with an equals sign. Cleaning differs by cell: the article number keeps its apostrophe, the
    // cross numbers keep their semicolon but lose their quotes, and the criteria change both.
    QCOMPARE(kTypeListRow(o, a, t, ";=\""),
             QByteArray("\"BRAKE SYSTEM\";\"PAD`S| \xC1\xCB\xCE\xCA\";77;O`K| B;=\"A'1\";=\"T|1\";\"12,5\";"
                        "\"BRAKE PAD\";\"O`E;1, `2`\";\"Width `w`| 17\";501, 502"));
    // Without prices the PRICE cell goes entirely, but with no kind of cross number chosen that
    // cell stays as an empty pair of quotes, so the columns after it keep their places.
    o.prices = false;
    o.crossOriginal = false;
    t.cross = QByteArray(40000, 'x');
    QCOMPARE(kTypeListRow(o, a, t, ";\""),
             QByteArray("\"BRAKE SYSTEM\";\"PAD`S| \xC1\xCB\xCE\xCA\";77;O`K| "
                        "B;\"A'1\";\"T|1\";\"BRAKE PAD\";\"\";\"Width `w`| 17\";501, 502"));
    o.crossUser = true;
    // One chosen kind brings the cross cell back, cut from 40000 to 30000 characters. Counting x
    // works because no other cell of this row has a lower-case x.
    QCOMPARE(kTypeListRow(o, a, t, ";\"").count('x'), 30000);
}

void TestTableUsedCarsForPartsCrm::groups_data() {
    QTest::addColumn<GroupsCase>("c");
    // Repeated names are kept: two rows under Brakes give it twice.
    QTest::addRow("both names") << GroupsCase{
        {{"Pads", "Brakes"}, {"Discs", "Brakes"}}, "Pads, Discs", "Brakes, Brakes"};
    QTest::addRow("first assembly missing: dropped while the list is blank")
        << GroupsCase{{{"Pads", ""}, {"Discs", "Brakes"}}, "Pads, Discs", "Brakes"};
    QTest::addRow("later assembly missing: an empty entry")
        << GroupsCase{{{"Pads", "Brakes"}, {"Discs", " "}}, "Pads, Discs", "Brakes, "};
    // A row with both names blank adds no separator either, and the spaces around Pads are
    // trimmed.
    QTest::addRow("blank rows left out") << GroupsCase{{{" ", ""}, {" Pads ", "Brakes"}}, "Pads", "Brakes"};
}

void TestTableUsedCarsForPartsCrm::groups() {
    QFETCH(GroupsCase, c);
    // The old values must vanish, which shows that the call replaces its two outputs instead of
    // appending to them.
    QByteArray standard = "old", assembly = "old";
    kTypeListGroups(c.rows, standard, assembly);
    QCOMPARE(standard, c.standard);
    QCOMPARE(assembly, c.assembly);
}

void TestTableUsedCarsForPartsCrm::kTypeColumnsRows() {
    CarsForPartsOptions o;
    o.imageName = false;
    const QByteArray h = kTypeColumnsHeader(o);
    QVERIFY(h.startsWith("QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;ART_NAME;ART_EAN;"
                         "QVR_TYP_ID_1;QVR_TYP_ID_2;"));
    QVERIFY(h.endsWith(";QVR_TYP_ID_4999;QVR_TYP_ID_5000;"));
    // The number of type columns is fixed and doesn't depend on the articles; the header also ends
    // with a separator.
    QCOMPARE(h.count("QVR_TYP_ID_"), 5000);

    o.prices = o.imageName = o.criteria = o.cross = o.crossNonOriginal = true;
    QVERIFY(kTypeColumnsHeader(o).startsWith("QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;PRICE;"
                                             "ART_NAME;ART_EAN;ART_NAME_IMAGE;PARTS_INFO;ART_CROSS;QVR_TYP_ID_1;"));
    const ArticleLine a = line({"77", "A'1", "Pad;s", "40'06", "A1", "O\"K", "T;1"});
    // The texts are given in the order price, criteria, cross numbers.
    const KTypeColumnsTexts t{"12,5", "Width[=>]'17'", "OE;X[=>]\"1\""};
    // The ids 0 to 5000 make 5001 types, one more than the header has columns.
    QList<QByteArray> many;
    for (int k = 0; k < 5001; ++k)
        many << QByteArray::number(k);
    // The picture name is the hex of the cleaned brand, a space and the cleaned number, so A'1
    // goes in as A`1 although its own cell keeps the apostrophe.
    const QByteArray row = kTypeColumnsRow(o, a, t, many, ";=\"", CellLook());
    QVERIFY(row.startsWith("77;O`K;=\"A1\";=\"A'1\";=\"T|1\";\"12,5\";\"Pad|s\";=\"40'06\";=\"" +
                           TextToHex(QByteArray("O`K A`1")) + "\";\"Width[=>]`17`\";\"OE;X[=>]`1`\";0;1;2;"));
    QVERIFY(row.endsWith(";4999;5000")); // beyond the header's last column, nothing cut
    // Each type brings its separator in front, so a row without types ends right at the cross
    // cell.
    QVERIFY(kTypeColumnsRow(o, a, t, {}, ";\"", CellLook()).endsWith("\";\"OE;X[=>]`1`\""));
}

void TestTableUsedCarsForPartsCrm::types_data() {
    QTest::addColumn<TypesCase>("c");
    // 501 lies within the prepared range but isn't marked, so it is refused; 900 lies beyond the
    // range and passes. The rest keep the order 502, 900.
    QTest::addRow("types in the catalogue's order")
        << TypesCase{{"502", "501", "900"}, false, false, "502, 900", ";502;900"};
    // Whether an article counts as having no vehicles is decided before the id filter. With both
    // its types refused it is written even without CheckBox49, as 0 in the list and with no type
    // cells in the columns table.
    QTest::addRow("all left out by the list: still written") << TypesCase{{"501", "503"}, false, true, "0", ""};
    QTest::addRow("no type, with CheckBox49") << TypesCase{{}, true, false, "0", ""};
    QTest::addRow("no type, without CheckBox49") << TypesCase{{}, false, false, "", "-"};
}

// The vehicle-type list of an article as each CRM table writes it, under the run's id list (502
// listed, 900 above the list's highest id).
void TestTableUsedCarsForPartsCrm::types() {
    QFETCH(TypesCase, c);
    for (bool columns : {false, true}) {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.articlesPerBrand = {{1, 1}};
        cat.typeIds = c.types;
        cat.install(t.ctx);
        t.ids.typ.prepare(600);
        if (!c.filterAll)
            t.ids.typ.mark(502);
        CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("AA"), true}});
        o.withoutVehicles = c.withoutVehicles;
        o.imageName = false;
        FakeCarsForPartsLookups l;
        // The two writers are called directly, so the crm and crm2 options that choose between
        // them in the common entry play no part here.
        if (columns)
            ExportTableUsePartsForCars_ART_ID_CRM2(o, t.ctx, l, 4, 1);
        else
            ExportTableUsePartsForCars_ARTID_CRM(o, t.ctx, l, 4, 1);
        const QString file = columns ? QStringLiteral("TableUsedCarsForPartsCRM2_AA_1.csv")
                                     : QStringLiteral("TableUsedCarsForParts_CRM_AA_1.csv");
        const bool written = columns ? c.cells != "-" : !c.list.isEmpty();
        // An export that writes no row leaves no file at all, not one with just a header.
        QCOMPARE(t.outputFiles(), written ? QStringList{file} : QStringList{});
        if (!written)
            continue;
        // Part 1 is the first row after the header, and chopping one character removes the
        // carriage return of the line end.
        const QByteArray row = readBytes(t.out(file)).split('\n').value(1).chopped(1);
        if (columns)
            QVERIFY2(row.endsWith("\"U10000\";\"Name 10000\";\"EAN10000\"" + c.cells), row.constData());
        else
            QVERIFY2(row.endsWith("\"\";\"\";" + c.list), row.constData());
    }
}

// The k-type columns table loads its prices before its start lines; both clear them at the end.
void TestTableUsedCarsForPartsCrm::pricesBeforeStart() {
    for (bool columns : {false, true}) {
        ExportTestContext t;
        CountedCatalogue cat;
        cat.install(t.ctx);
        CarsForPartsOptions o = carsForPartsOptions({{1, QStringLiteral("AA"), true}});
        o.prices = true;
        // Exactly one of the two flags is set, and the common entry picks the table by it.
        o.crm = !columns;
        o.crm2 = columns;
        FakeCarsForPartsLookups l;
        ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, 4, 1);
        const QString when = logDateTimeText(t.clock.when);
        const int start = int(t.log.lines.indexOf(
            when + (columns ? QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS CRM-2 (ON ART_ID) ...")
                            : QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON ART_ID) FOR CRM ..."))));
        const int prices = int(t.log.lines.indexOf(when + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ...")));
        // A missing log line gives -1, which would pass as prices coming before the start, so both
        // positions are checked first.
        QVERIFY(start >= 0 && prices >= 0);
        QCOMPARE(prices < start, columns);
        // The end line is the last but one in the log.
        QCOMPARE(t.log.lines.at(t.log.lines.size() - 2),
                 when + (columns ? QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS CRM-2 ...")
                                 : QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS FOR CRM ...")));
        QCOMPARE(l.loads, 1);
        QCOMPARE(l.clears, 1);
    }
}

void TestTableUsedCarsForPartsCrm::fixtureCatalogue() {
    ApplicabilityCatalogue catalogue;
    CarsForPartsOptions o = carsForPartsOptions({{9903, QStringLiteral("FIX-PARTS"), true}});
    o.prices = o.criteria = o.cross = o.crossOriginal = o.crossNonOriginal = true;
    FakeCarsForPartsLookups l;
    // Only the first article has a price; 990102 must come out with an empty price cell in both
    // tables.
    l.prices = {{990101, "12,5"}};
    {
        ExportTestContext t;
        catalogue.install(t.ctx);
        o.crm = true;
        ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, ApplicabilityCatalogue::Language,
                                          ApplicabilityCatalogue::Country);
        // The hyphen of the brand is dropped in the file name but kept in the cells.
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableUsedCarsForParts_CRM_FIXPARTS_1.csv")});
        // The list upper-cases the group and article names and joins criteria, cross numbers and
        // types with a comma. Article 990102 has no types and shows 0.
        QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedCarsForParts_CRM_FIXPARTS_1.csv"))),
                 kTypeListHeader(o) +
                     "\r\n\"BRAKE SYSTEM\";\"BRAKE PADS\";990101;FIX-PARTS;\"A-1\";\"TR-1\";\"12,5\";\"BRAKE PAD`S "
                     "SET\";\"OE77, NO99\";\"Width 17, Color black\";990001, 990002\r\n"
                     "\"\";\"\";990102;FIX-PARTS;\"B 2\";\"\";\"\";\"\";\"\";\"\";0\r\n");
    }
    {
        ExportTestContext t;
        catalogue.install(t.ctx);
        // The options carry over from the first block, so the list table has to be switched off
        // before the columns table is chosen.
        o.crm = false;
        o.crm2 = true;
        ExportTableUsePartsForCars_ART_ID(o, t.ctx, l, ApplicabilityCatalogue::Language,
                                          ApplicabilityCatalogue::Country);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableUsedCarsForPartsCRM2_FIXPARTS_1.csv")});
        // Here names keep their case, and criteria and cross numbers stand one per line inside
        // their quoted cell, so a row can span several lines of the file. Article 990102 still
        // gets a picture name, but no type cells.
        QCOMPARE(readBytes(t.out(QStringLiteral("TableUsedCarsForPartsCRM2_FIXPARTS_1.csv"))),
                 kTypeColumnsHeader(o) +
                     "\r\n990101;FIX-PARTS;\"A1\";\"A-1\";\"TR-1\";\"12,5\";\"Brake pad`s "
                     "set\";\"4006633\";\"" +
                     TextToHex(QByteArray("FIX-PARTS A-1")) +
                     "\";\"Width[=>]17\nColor[=>]black\";\"OEMAKER[=>]OE77\nFIX-PARTS[=>]NO99\";990001;990002\r\n"
                     "990102;FIX-PARTS;\"B2\";\"B 2\";\"\";\"\";\"\";\"\";\"" +
                     TextToHex(QByteArray("FIX-PARTS B 2")) + "\";\"\";\"\"\r\n");
    }
}

TARVELO_TEST_GUILESS_MAIN(TestTableUsedCarsForPartsCrm)
} // namespace table_used_cars_for_parts_crm
#include "TestTableUsedCarsForPartsCrm.moc"
