// The vehicle types tables on a small catalogue read through the real ODBC driver: the queries as
// sent, whole runs of both tables, a stop, and failures of the reads.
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

namespace table_cars_run {

namespace {

// Twelve columns, matched one to one by the cells of PassengerRow and TruckRow.
// TECHNICAL_INFORMATION and ENGINES are not part of it: each test appends them, in that order,
// when its options ask for them.
const QByteArray MainHeader =
    "CAR_BRANDS;MODEL_CAR;TYP_CAR;BODY_TYPE;OF_THE_YEAR;UP_TO_A_YEAR;KV;PM;CC;QVR_TYP_ID;QVR_MOD_ID;QVR_MFA_ID";

} // namespace

// Two levels are checked. fixtureCatalogue sends the queries itself and builds each row from their
// results; the other tests call the export whole and compare files, log lines and the number of
// cursors opened. Each test builds its own CarsCatalogue, so a table dropped or an option changed
// in one has no effect on the next.
class TestTableCarsRun : public QObject {
    Q_OBJECT
private slots:
    void fixtureCatalogue();
    void runBothTables();
    void noTableTicked();
    void stopSkipsTheTruckTable();
    void brandModeRun();
    void callEndsEarly();
    void runByTheExportRun();
    void engineListFailureStaysInTheTechnicalInformation();
};

namespace {

// The small demo catalogue with a maker of its own: one passenger and one commercial type with
// every technical value, engine codes, and texts that need cleaning.
class CarsCatalogue : public DemoCatalogueFixture {
public:
    // Fills the catalogue in one transaction. The ids from 990000 up tie the rows together: a
    // model or type names a designation id, and text() stores the words under that same id. The
    // expected bytes further down repeat these values, so a change here has to be carried over
    // there.
    CarsCatalogue() {
        const QString all = QStringLiteral("1111111111");
        exec("BEGIN");
        exec("INSERT INTO TOF_MANUFACTURERS VALUES (900, 'FIXCAR', 1, 1, ?, ?)", {all, all});
        // The two models carry opposite flags, 1, 0 and 0, 1, and each has its country bits in
        // only one of the last two columns. That puts type 50001 in the passenger table alone and
        // 50002 in the truck table alone.
        exec("INSERT INTO TOF_MODELS VALUES (9000, 900, 990000, 199001, NULL, 1, 0, ?, NULL)", {all});
        exec("INSERT INTO TOF_MODELS VALUES (9001, 900, 990001, 199001, NULL, 0, 1, NULL, ?)", {all});
        text(990000, QString::fromUtf8("GOLF'S \"IV\""), all, true);
        text(990001, QStringLiteral("CRAFTER"), all, true);
        text(990002, QStringLiteral("1.9; TDI"), all, true);
        text(990003, QStringLiteral("2.5 TDI"), all, true);
        // Key values 990010 + k, body 990030, model kind 990031.
        const char* const kv[12] = {"12",     "with ABS", "without ASR", "Diesel engine", "disc",   "hydr.",
                                    "Diesel", "O'Kat",    "4x2",         "front",         "manual", "common rail"};
        // Both types share these twelve keys, 990010 to 990021, in the order of the TYP_KV columns
        // of the insert below: k = 0 is the voltage, k = 7 the catalyst with an apostrophe to
        // clean, k = 11 the fuel supply.
        for (int k = 0; k < 12; ++k)
            text(990010 + k, QString::fromUtf8(kv[k]), all, false);
        text(990030, QStringLiteral("Hatchback; 5-door"), all, false);
        text(990031, QString::fromUtf8("Фургон"), all, false);
        // The first 13 columns of the insert, from TYP_ID to TYP_MAX_WEIGHT. With the twelve keys
        // and the four values added in the loop they make 29, bound by position, so a value added
        // here needs its column and its placeholder at the same place.
        QVariantList t1{50001, 9000, 990002, 199710, 200509, 66, 90, 1896, 4, 2, 5, 55, 1500};
        // The null end date becomes an empty cell: the truck row reads 200604;;100.
        QVariantList t2{50002, 9001, 990003, 200604, QVariant(), 100, 136, 2459, 5, 2, 4, 75, 3500};
        for (const QVariantList* t : {&t1, &t2}) {
            QVariantList v = *t;
            for (int k = 0; k < 12; ++k)
                v << 990010 + k;
            // The commercial type has no body key, only the model kind, and its body cell shows
            // the model kind's text. The passenger type has both and shows the body.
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
        // AHU goes in first and with the lower engine id, yet 1Z, AHU is expected everywhere.
        // Neither the order of insertion nor that of the ids would give this, so the tests notice
        // if the codes are no longer sorted.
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
        // The id serves twice, as the key of the text and as the designation that points to it, so
        // callers have a single number to keep track of. Only a country designation takes the
        // bits.
        exec("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)", {id, t});
        if (country)
            exec("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, 4, ?, ?)", {id, id, bits});
        else
            exec("INSERT INTO TOF_DESIGNATIONS VALUES (?, 4, ?)", {id, id});
    }
    void engine(int eng, int typ, const char* code) {
        exec("INSERT INTO TOF_ENGINES VALUES (?, ?, '1111111111')", {eng, QString::fromLatin1(code)});
        // The link names the type first and the engine second, the reverse of this method's
        // arguments.
        exec("INSERT INTO TOF_LINK_TYP_ENG VALUES (?, ?, '1111111111')", {typ, eng});
    }
};

} // namespace

// The queries as sent, through the dialect rewrite and the ODBC driver, down to the row bytes.
void TestTableCarsRun::fixtureCatalogue() {
    CarsCatalogue catalogue;
    CatalogueQuery q(catalogue.connectionString());

    // The bound acts on cellCodes() but not on codes(): type 50002 still gets BJL in its technical
    // text, while its engine cell stays empty. Both halves are checked by the commercial entry
    // below.
    EngineCodesByType engines(50001); // the commercial type lies above the run's maximum
    for (q.open(engineListQuery(1)); !q.eof(); q.next())
        engines.add(q.row());
    QCOMPARE(engines.codes(50001), (QStringList{QStringLiteral("1Z"), QStringLiteral("AHU")}));

    // The kind and step choose the queries; row and tech are the bytes expected from them. The
    // engine cells are left out because they are worked out in the loop.
    struct Table {
        CarsKind kind;
        CarsStep step;
        QByteArray row;
        QByteArray tech;
    };
    // Seven lines that are equal for both types. The text ends with a line break so that Capacity
    // can follow directly, whereas the last line of the whole technical text has none.
    const QByteArray techCommon = "Voltage[=>]12\nABS[=>]with ABS\nASR[=>]without ASR\nBrake type[=>]disc\n"
                                  "Braking system[=>]hydr.\nFuel[=>]Diesel\nType of catalyst[=>]O`Kat\n";
    // The passenger step is a window of ids, 50000 to 50100, with type 50001 inside it. The
    // commercial step leaves the bounds at 0 and selects by maker 900, so both ways of choosing
    // rows go through the driver.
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
        // The technical rows are read to the end and kept in techRows before the window query is
        // opened, because both use the one query object q and opening it again ends the earlier
        // result.
        for (q.open(
                 technicalQuery(DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany, techScopeOf(t.kind, t.step)));
             !q.eof(); q.next())
            techRows.add(q.row());

        q.open(carsWindowQuery(t.kind, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany, t.step));
        QVERIFY(!q.isEmpty());
        // The line is taken while the query stands on its row; the next() that follows leaves that
        // row to prove there is no second one.
        const VehicleLine line = readVehicleLine(q.row());
        q.next();
        QVERIFY2(q.eof(), "one type of the fixture maker per table");

        const TechRow* tech = techRows.find(line.typId.toLongLong());
        QVERIFY(tech);
        CarsRowCells cells;
        cells.techColumn = true;
        // The technical text draws on three sources: the technical query's row, the values the
        // window row brought along, and the full list of engine codes. Labels are in English, as
        // in the expected text.
        cells.techText = techInfoText(VehicleTypeTechInfo(
            *tech, line.techValues(), engines.codes(line.typId.toLongLong()), WindowLanguage::English));
        cells.engines = true;
        cells.engineCodes = engines.cellCodes(line.typId.toLongLong());
        // Each code is a cell of its own, opened with an equals sign, so the passenger type gets
        // two cells. Without codes one empty cell is still written, which keeps the column in
        // place.
        const QByteArray engineCells = t.kind == CarsKind::Passenger ? ";=\"1Z\";=\"AHU\"" : ";=\"\"";
        QCOMPARE(carsRow(line, cells, CellLook()), t.row + ";\"" + t.tech + "\"" + engineCells);
    }
}

namespace {

// Both tables of the fixture maker through the driver: the run's range covers its two types.
struct CarsRun {
    // Declared first, so it is built before the constructor takes its connection string and is
    // destroyed after t, whose cursors read from it.
    CarsCatalogue catalogue;
    ExportTestContext t;
    CarsOptions o;
    CarsRun() {
        t.ids.typ.min = 50001;
        t.ids.typ.max = 50002;
        const QString cs = catalogue.connectionString();
        // Every route gets a new cursor on the same catalogue. The string is captured by value
        // because the lambda is called long after this constructor has returned.
        t.catalogue.cursors = [cs](CatalogueRoute) { return queryCursor(cs); };
        // Far above the row count, so each file stays a single part and ends in _1.
        o.rowsPerPart = QStringLiteral("1000000");
        o.commercial = true;
    }
    // The options, the range and the cursors are read only from here on, which is why tests alter
    // them between construction and this call.
    void run() { ExportDataTableCars(o, t.ctx, DemoCatalogue::Ids::English, DemoCatalogue::Ids::Germany); }
    QByteArray file(const char* name) const { return readBytes(t.out(QString::fromLatin1(name))); }
};

// One line per entry after the header, in the order given. With the prefix 50001;"FIXCAR" and the
// entry ABS, with ABS the line is 50001;"FIXCAR";"ABS";"with ABS". The values have no equals sign
// in front, unlike the engine cells.
QByteArray criteriaLines(const QByteArray& prefix, const QList<QPair<QByteArray, QByteArray>>& entries) {
    QByteArray out = CarsCriteriaHeader + "\r\n";
    for (const auto& [label, value] : entries)
        out += prefix + ";\"" + label + "\";\"" + value + "\"\r\n";
    return out;
}

// Shows the cleaning of texts: the apostrophe and the double quotes of GOLF'S "IV" become
// backticks and the semicolon of 1.9; TDI becomes a bar, but the body text keeps its semicolon
// inside the quotes.
const QByteArray PassengerRow =
    "\"FIXCAR\";\"GOLF`S `IV`\";\"1.9| TDI\";\"Hatchback; 5-door\";199710;200509;66;90;1896;50001;9000;900";
// The body cell is six bytes, one for each letter of the Cyrillic word, so the file is compared in
// its code page and not as UTF-8.
const QByteArray TruckRow =
    "\"FIXCAR\";\"CRAFTER\";\"2.5 TDI\";\"\xD4\xF3\xF0\xE3\xEE\xED\";200604;;100;136;2459;50002;9001;900";

// The parameters are the values in which the two types differ; the rest are the shared key texts
// and the 2 valves both have. The order is that of the lines in the file and matters to the
// comparison.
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
void TestTableCarsRun::runBothTables() {
    CarsRun r;
    r.run();
    // The list is expected in name order, where the C of CRI comes before the underscore.
    QCOMPARE(r.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassengerCRI_1.csv"), QStringLiteral("TableCarsPassenger_1.csv"),
                          QStringLiteral("TableCarsTruckCRI_1.csv"), QStringLiteral("TableCarsTruck_1.csv")}));
    // ENGINES is one heading, but a row has as many cells as codes: with 1Z and AHU the row is one
    // cell longer than the header.
    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";ENGINES\r\n" + PassengerRow + ";=\"1Z\";=\"AHU\"\r\n");
    // A criteria line starts with the type id, maker, model and type. The engine codes share one
    // line here, 1Z, AHU, although they are separate cells in the main table.
    QCOMPARE(r.file("TableCarsPassengerCRI_1.csv"), criteriaLines("50001;\"FIXCAR\";\"GOLF`S `IV`\";\"1.9| TDI\"",
                                                                  techEntries("1Z, AHU", "4", "5", "55", "1500")));
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";ENGINES\r\n" + TruckRow + ";=\"BJL\"\r\n");
    QCOMPARE(r.file("TableCarsTruckCRI_1.csv"),
             criteriaLines("50002;\"FIXCAR\";\"CRAFTER\";\"2.5 TDI\"", techEntries("BJL", "5", "4", "75", "3500")));
    // Written to the program folder, not among the output files, and still there after the run.
    QVERIFY(QFile::exists(r.t.program(QStringLiteral("TempFile1.txt"))));

    const QString when = logDateTimeText(r.t.clock.when);
    const QStringList& log = r.t.log.lines;
    // The exact count backs the fixed indexes below: a line added or lost in the log shifts them.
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
    // Type 50002 is now above the maximum, but its row is still exported: the window from 50001
    // spans 101 ids, up to 50101. Only its engine cell is affected and becomes empty.
    column.t.ids.typ.max = 50001;
    column.run();
    QCOMPARE(column.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassenger_1.csv"), QStringLiteral("TableCarsTruck_1.csv")}));
    const QByteArray passenger = column.file("TableCarsPassenger_1.csv");
    QVERIFY(
        passenger.startsWith(MainHeader + ";TECHNICAL_INFORMATION;ENGINES\r\n" + PassengerRow +
                             ";\"Engine type[=>]Diesel engine\nEngine code[=>]1Z, AHU\nNumber of cylinders[=>]4\n"));
    // With one cell for all codes the equals sign stands once, before the joined list.
    QVERIFY(passenger.endsWith("\nRefueling[=>]common rail\";=\"1Z, AHU\"\r\n"));
    QVERIFY(column.file("TableCarsTruck_1.csv").endsWith("Refueling[=>]common rail\";=\"\"\r\n"));
}

// Neither table ticked: no table, yet the engine list is read and logged.
void TestTableCarsRun::noTableTicked() {
    CarsRun r;
    r.o.passenger = false;
    r.o.commercial = false;
    r.run();
    // The whole log is compared, so neither table may leave even a start line.
    QCOMPARE(r.t.log.lines, QStringList{logDateTimeText(r.t.clock.when) + QStringLiteral(" LOADING LIST ENGINES ...")});
    QVERIFY(r.t.outputFiles().isEmpty());
}

// Yes to the stop question in the passenger table: its rows are kept and the truck table never starts.
void TestTableCarsRun::stopSkipsTheTruckTable() {
    CarsRun r;
    // Raises the stop whenever the export lets events through; the export then asks its question,
    // which the prompter below answers. The expectation has to be in place before run().
    r.t.run.onEvents = [](FakeRunControl& c) { c.stop = true; };
    r.t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
    r.run();
    QVERIFY(r.t.prompter.verify());
    QVERIFY(r.t.run.stop);
    // The stop comes while the passenger table is being written, and its criteria file is kept
    // along with the main one.
    QCOMPARE(r.t.outputFiles(),
             (QStringList{QStringLiteral("TableCarsPassengerCRI_1.csv"), QStringLiteral("TableCarsPassenger_1.csv")}));
    // The log closes on the rule of dashes, not on an error line.
    QCOMPARE(r.t.log.lines.last(), QString(38, QLatin1Char('-')));
    QVERIFY(!r.t.log.lines.join(QLatin1Char('\n')).contains(QStringLiteral("TRUCK")));
}

// One brand ticked of three: a step per item, a query for the ticked one only.
void TestTableCarsRun::brandModeRun() {
    CarsRun r;
    r.o.commercial = false;
    r.o.onlySelectedBrands = true;
    // The ticked maker stands between two unticked ones, so it is reached only if the unticked are
    // passed over and not taken as the end.
    r.o.brands = {{1, false}, {900, true}, {3, false}};
    r.t.ids.typ.min = r.t.ids.typ.max = 0; // the range plays no part
    int opened = 0;
    const QString cs = r.catalogue.connectionString();
    // Replaces the cursors set by CarsRun with ones that count. The counter is captured by
    // reference and lives until the end of the test.
    r.t.catalogue.cursors = [cs, &opened](CatalogueRoute) {
        ++opened;
        return queryCursor(cs);
    };
    r.run();
    // The engine cell is empty although type 50001 has two engines: the maximum of 0 set above
    // lies below its id, and engine codes for cells are bounded by it even in brand mode.
    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";ENGINES\r\n" + PassengerRow + ";=\"\"\r\n");
    QCOMPARE(r.t.progress.text(Progress::Total), QStringLiteral("3"));
    QCOMPARE(opened, 3); // engine list, the table's cursor, the technical rows
}

// A rows-per-part edit that is no integer, or a window query that fails, ends the whole call.
void TestTableCarsRun::callEndsEarly() {
    CarsRun bad;
    // Text that is no number counts as 0, which is the value the message reports.
    bad.o.rowsPerPart = QStringLiteral("abc");
    bad.run();
    QVERIFY(bad.t.outputFiles().isEmpty());
    // The error is the fifth and last line. The truck table is ticked too, so its absence shows
    // that the whole call ended.
    QCOMPARE(bad.t.log.lines.size(), 5);
    QCOMPARE(bad.t.log.lines[4], QStringLiteral("   [error:ExportDataTableCars] maxRowCountFileCsv=0, The maximum "
                                                "number of lines in the file is zero or is not correct type of value "
                                                "to be able to export the data, change the value"));

    // A catalogue that cannot be reached: an unknown error of each table, the truck table follows.
    QTemporaryDir dir;
    CarsRun unreachable;
    // With both off no engine list is read. Otherwise its failure would come first, and the one
    // tested here, in the tables themselves, would not be reached.
    unreachable.o.engines = false;
    unreachable.o.techInfo = false;
    // The folder is missing, not just the file: by default SQLite creates a missing file in an
    // existing folder and opens it as an empty database, which is the next case.
    const QString none = QStringLiteral("Driver={SQLite3};Database=") + dir.filePath(QStringLiteral("no/such.sqlite"));
    unreachable.t.catalogue.cursors = [none](CatalogueRoute) { return queryCursor(none); };
    unreachable.run();
    // Five lines for each table, the error last, hence the indexes 4 and 9.
    QCOMPARE(unreachable.t.log.lines.size(), 10);
    QCOMPARE(unreachable.t.log.lines[4],
             QStringLiteral("   [error:ExportDataTableCars] Unknown error. Skipping process "
                            "of exporting tables CARS."));
    QCOMPARE(unreachable.t.log.lines[9], QStringLiteral("   [error:ExportDataTableCarsTruck] Unknown error. Skipping "
                                                        "process of exporting tables CARS TRUCK."));

    // A catalogue without the tables: the window query fails and the truck table never starts.
    const QString path = dir.filePath(QStringLiteral("empty.sqlite"));
    {
        // The inner block lets db go before removeDatabase(), which Qt requires: a connection
        // still held would draw a warning and its queries would stop working.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Creating a table makes SQLite write the file, so the driver connects to a real database
        // and only the window query can fail.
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
    // Compared as written, with the double space and the space before the full stop.
    QCOMPARE(failing.t.log.lines[4], QStringLiteral("   [error:ExportDataTableCars] Table Cars  not found or internal "
                                                    "error driver . Skipping process of exporting tables Cars."));
    QVERIFY(failing.t.outputFiles().isEmpty());
}

// The engine list read for the technical information alone (no ENGINES column) cannot be read: the
// technical information of each row fails and says so, the vehicle rows are written, and the run
// goes on with its next item.
void TestTableCarsRun::engineListFailureStaysInTheTechnicalInformation() {
    CarsRun r;
    r.catalogue.dropEngineLinks();
    // The engine list is still needed, since the technical text contains the engine codes. Its
    // failure therefore counts against that text and not against a column of its own.
    r.o.engines = false;
    // As a column the failure can be seen in the file, as an empty cell; as criteria lines there
    // would be nothing to compare.
    r.o.techAsCriteria = false;
    // The function stands in for the queries of the id range: one that contains MIN( gets 50001
    // and any other 50002, so the range covers both types.
    ExportRun run(
        r.t.ctx, [](const QString& sql) { return QVariant(sql.contains(QLatin1String("MIN(")) ? 50001 : 50002); },
        exportTables());
    ExportRunOptions o;
    o.connected = true;
    o.exportCountryId = DemoCatalogue::Ids::Germany;
    o.exportLanguageId = DemoCatalogue::Ids::English;
    o.ticked[ItemTableCars] = true;
    o.setTable(TableCarsKey, r.o);
    // A second item after the cars, whose file shows below that the run did go on.
    o.ticked[ItemTableTreeProductGroup] = true;
    o.setTable(TableTreeProductGroupKey, TreeProductGroupOptions{QStringLiteral("1000000"), QStringLiteral("1000000"),
                                                                 DemoCatalogue::Ids::English});
    QCOMPARE(run.run(o), ExportRun::Result::Done);

    // The row keeps its place for the technical text as an empty quoted cell, so the columns still
    // match the header.
    QCOMPARE(r.file("TableCarsPassenger_1.csv"), MainHeader + ";TECHNICAL_INFORMATION\r\n" + PassengerRow + ";\"\"\r\n");
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";TECHNICAL_INFORMATION\r\n" + TruckRow + ";\"\"\r\n");
    QVERIFY(r.t.outputFiles().contains(QStringLiteral("TableTreeProductGroup_1.csv")));
    const QStringList& log = r.t.log.lines;
    for (const QString& line : {QStringLiteral("   [error:ExportDataTableCars] QVR_TYP_ID:[50001] Incorrect data "
                                               "technical information."),
                                QStringLiteral("   [error:ExportDataTableCarsTruck] QVR_TYP_ID:[50002] Incorrect data "
                                               "technical information.")}) {
        // Above 0 and not just found: indexOf() gives -1 for a missing line, and at 0 there would
        // be no line before it to read.
        const qsizetype at = log.indexOf(line);
        QVERIFY2(at > 0, qPrintable(line));
        QVERIFY(log.at(at - 1).contains(QLatin1String("TOF_LINK_TYP_ENG"))); // the failure itself, first
    }
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("Unknown error")));
    // The loading line belongs to the ENGINES column; a list read for the technical information
    // alone is not announced.
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("LOADING LIST ENGINES")));
}

// Item 1 of the table list runs both tables over the range the run loads, in the export language.
void TestTableCarsRun::runByTheExportRun() {
    CarsRun r;
    // Filled by the lambda below through its reference, so it has to exist for as long as run
    // does.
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
    // One query for each end of the range. A third would mean the run loads a range that this item
    // does not need.
    QCOMPARE(rangeQueries.size(), 2); // the TYP_ID range only
    // The main and the criteria file of both tables, as in a direct call with the same options.
    QCOMPARE(r.t.outputFiles().size(), 4);
    QCOMPARE(r.file("TableCarsTruck_1.csv"), MainHeader + ";ENGINES\r\n" + TruckRow + ";=\"BJL\"\r\n");
}

TARVELO_TEST_GUILESS_MAIN(TestTableCarsRun)
} // namespace table_cars_run
#include "TestTableCarsRun.moc"
