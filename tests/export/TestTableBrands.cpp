/*
 * Runs the export of the brands table on small catalogues and compares the CSV files, log lines
 * and progress texts it leaves. In most tests BrandsCatalogue writes an SQLite file and gives out
 * its connection string, which goes to the catalogue of an ExportTestContext before
 * ExportTableBrands() is called. The fixture must outlive the run, because its folder is deleted
 * with it. Where a real database cannot produce the case, a fake catalogue or a lambda supplies
 * the values. Expected texts are windows-1251 bytes, although the fixture stores Unicode.
 */
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "main/ExportTables.h"

#include "DemoCatalogue.h"
#include "TestMain.h"
#include "catalogue/CatalogueDataSet.h"
#include "export/engine/ExportRun.h"
#include "export/tables/TableBrands.h"
#include "run/CellLook.h"
#include "run/Clock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace table_brands {

namespace {

// A tiny catalogue with just the three tables the brands table reads, written with Qt's own
// SQLite driver and read back the way the program reads every catalogue: through ODBC.
class BrandsCatalogue {
public:
    explicit BrandsCatalogue(int extraBrands = 0) {
        m_path = m_dir.filePath(QStringLiteral("brands.sqlite"));
        // Qt keeps connections by name for the whole process. The object's address in the name
        // keeps two fixtures that live at the same time apart.
        const QString name = QStringLiteral("fixture-%1").arg(quintptr(this));
        {
            // The block around this ends the life of db before removeDatabase() is called. Qt
            // wants no copy of the connection left by then, otherwise it warns that the connection
            // is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_path);
            if (!db.open())
                qFatal("fixture: %s", qPrintable(db.lastError().text()));
            exec(db, "CREATE TABLE TOF_BRANDS (BRA_ID INTEGER PRIMARY KEY, BRA_BRAND TEXT)");
            exec(db, "CREATE TABLE TOF_SUPPLIERS (SUP_ID INTEGER PRIMARY KEY, SUP_BRAND TEXT)");
            // The two ids are followed by 13 text columns. address() fills them by position, so
            // their order here must match the lists passed below.
            exec(db, "CREATE TABLE TOF_SUPPLIER_ADDRESSES (SAD_SUP_ID INTEGER, SAD_COU_ID INTEGER, SAD_NAME1 TEXT, "
                     "SAD_NAME2 TEXT, SAD_STREET1 TEXT, SAD_STREET2 TEXT, SAD_POB TEXT, SAD_POSTAL_CODE_PLACE TEXT, "
                     "SAD_POSTAL_CODE_POB TEXT, SAD_CITY1 TEXT, SAD_CITY2 TEXT, SAD_TEL TEXT, SAD_FAX TEXT, "
                     "SAD_EMAIL TEXT, SAD_WEB TEXT)");
            // One transaction around all the inserts spares SQLite a commit for each of them,
            // which counts once 300 extra brands are added.
            exec(db, "BEGIN");
            brand(db, 1, "ABC", true);
            // Cyrillic address; a blank-only street and an empty city add no entry.
            address(db, 1, QVariant(),
                    {"ООО Рога",
                     {},
                     "ул. Ленина, 5",
                     "   ",
                     {},
                     "101000",
                     {},
                     "Москва",
                     "",
                     "+7 495 1234567",
                     {},
                     {},
                     "www.abc.ru"});
            address(db, 1, 2, {"Only for country 2"}); // has a country: not joined
            // The name holds a single quote, a semicolon and double quotes, the characters that
            // the export has to replace.
            brand(db, 2, "O'Neil; \"Best\"", true);
            // The ten empty entries after the name lead to the twelfth text column, SAD_EMAIL.
            address(db, 2, QVariant(), {"O'Neil \"Best\"; Ltd", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "a@b.c"});
            brand(db, 3, "NOSUP", false);  // no supplier at all
            brand(db, 4, "TWOADDR", true); // two addresses without country
            address(db, 4, QVariant(), {"Two A"});
            address(db, 4, QVariant(), {"Two B", "Second"});
            brand(db, 5, QVariant(), true); // no brand name: left out
            brand(db, 6, "SAMENAME", false);
            exec(db, "INSERT INTO TOF_SUPPLIERS VALUES (60, 'SAMENAME')"); // same name, other id: no match
            address(db, 60, QVariant(), {"Not this one"});
            // Extra brands get ids from 1001 and names from Z0001. The padding to four digits
            // makes text order equal to number order, and the Z sorts them after the brands above.
            for (int i = 1; i <= extraBrands; ++i)
                brand(db, 1000 + i, QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')), false);
            exec(db, "COMMIT");
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The path lies in the fixture's temporary folder, so the string is of use only while this
    // object lives.
    QString connectionString() const { return QStringLiteral("Driver={SQLite3};Database=") + m_path + ';'; }

private:
    // Values are bound in the order of the question marks. A failing statement ends the whole test
    // program, since no test could mean anything on a half-built catalogue.
    static void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("fixture: %s", qPrintable(q.lastError().text()));
    }
    // The supplier gets the same id and the same name as the brand, because the join of the brands
    // query asks for both.
    static void brand(QSqlDatabase& db, int id, const QVariant& name, bool supplier) {
        exec(db, "INSERT INTO TOF_BRANDS VALUES (?, ?)", {id, name});
        if (supplier)
            exec(db, "INSERT INTO TOF_SUPPLIERS VALUES (?, ?)", {id, name});
    }
    // A null pointer or an entry past the end of the list is stored as NULL, while "" stays an
    // empty text. The catalogue can thus hold both kinds of missing value.
    static void address(QSqlDatabase& db, int sup, const QVariant& country, const QList<const char*>& fields) {
        QVariantList values{sup, country};
        // 13 fields plus supplier and country make the 15 values of the insert.
        for (int i = 0; i < 13; ++i)
            values << (i < fields.size() && fields[i] ? QVariant(QString::fromUtf8(fields[i])) : QVariant());
        exec(db, "INSERT INTO TOF_SUPPLIER_ADDRESSES VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", values);
    }

    // The folder and the database in it are removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
};

// Rows end with CR LF, while the lines inside a supplier data cell are parted by LF alone.
const QByteArray Header = "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID\r\n";

// Supplier data of brand 1 in windows-1251: "ООО Рога", "ул. Ленина, 5", "101000", "Москва", the
// phone and the web page.
const QByteArray AbcEnglish = "Surname[=>]\xCE\xCE\xCE \xD0\xEE\xE3\xE0\n"
                              "Street1[=>]\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0, 5\n"
                              "Post code(City)[=>]101000\n"
                              "City1[=>]\xCC\xEE\xF1\xEA\xE2\xE0\n"
                              "Contact phone[=>]+7 495 1234567\n"
                              "WEB page[=>]www.abc.ru";
// The same with Russian labels ("Расширеное название", "Адресс1", "Индекс(город)", "Город1",
// "Контактный телефонн", "WEB страница").
const QByteArray AbcRussian =
    "\xD0\xE0\xF1\xF8\xE8\xF0\xE5\xED\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5[=>]"
    "\xCE\xCE\xCE \xD0\xEE\xE3\xE0\n"
    "\xC0\xE4\xF0\xE5\xF1\xF1"
    "1[=>]\xF3\xEB. \xCB\xE5\xED\xE8\xED\xE0, 5\n"
    "\xC8\xED\xE4\xE5\xEA\xF1(\xE3\xEE\xF0\xEE\xE4)[=>]101000\n"
    "\xC3\xEE\xF0\xEE\xE4"
    "1[=>]\xCC\xEE\xF1\xEA\xE2\xE0\n"
    "\xCA\xEE\xED\xF2\xE0\xEA\xF2\xED\xFB\xE9 \xF2\xE5\xEB\xE5\xF4\xEE\xED\xED[=>]+7 495 1234567\n"
    "WEB \xF1\xF2\xF0\xE0\xED\xE8\xF6\xE0[=>]www.abc.ru";

// The own look of the dialog's design defaults, on the English data of brand 1.
QByteArray html(const QByteArray& plain) {
    QByteArray t = plain;
    // For example "A[=>]1\nB[=>]2" becomes two table rows of two cells each. An empty text gives
    // one row with one empty cell, which is what brands without an address show in the own look.
    t.replace("[=>]", "</td><td>").replace("\n", "</td></tr><tr><td>");
    return "<table><tr><td>" + t + "</td></tr></table>";
}

// Only the switch is set. The tags themselves come from the defaults of CellLook, and html() above
// has to match them.
CellLook ownCriteriaLook() {
    CellLook look;
    look.criteria.ownLook = true;
    return look;
}

// The defaults describe the plain English run with supplier data; table() copies each field into
// the context or the options.
struct BrandsCase {
    bool withSupplierData = true;
    bool ownLook = false;
    WindowLanguage language = WindowLanguage::English;
    QByteArray expected;
};

} // namespace

class TestTableBrands : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void twoRunsTwoLooks();
    void partsOf300();
    void logLines();
    void queryFailure();
    void badRowsPerPart();
    void supplierDataReadFailure();
    void queryText();
    void runByTheExportRun();
    void demoCatalogue();
    void stopConfirmed();
    void rowThatFailsToBuild();
    void driverContract();
};

void TestTableBrands::table_data() {
    QTest::addColumn<BrandsCase>("c");
    // Single and double quotes both become a backquote and the semicolon becomes a bar, so the
    // name cannot break its cell or its row.
    const QByteArray oneil = "\"O`Neil| `Best`\";";
    // Rows come in order of brand name, so the brand ids read 1, 3, 2, 6, 4, 4. A brand without a
    // matching supplier gets supplier id 0 and an empty cell. TWOADDR takes one row for each of
    // its two addresses, and brand 5 is absent because it has no name.
    QTest::addRow("supplier data, default look")
        << BrandsCase{true, false, WindowLanguage::English,
                      Header + "\"ABC\";\"" + AbcEnglish + "\";1;1\r\n" + "\"NOSUP\";\"\";0;3\r\n" + oneil +
                          "\"Surname[=>]O`Neil `Best`| Ltd\nEmail[=>]a@b.c\";2;2\r\n" + "\"SAMENAME\";\"\";0;6\r\n" +
                          "\"TWOADDR\";\"Surname[=>]Two A\";4;4\r\n" +
                          "\"TWOADDR\";\"Surname[=>]Two B\nAdditional name[=>]Second\";4;4\r\n"};
    // The language changes the labels only; values, order and ids are the same as in the row
    // above.
    QTest::addRow("supplier data, Russian labels") << BrandsCase{
        true, false, WindowLanguage::Russian,
        Header + "\"ABC\";\"" + AbcRussian + "\";1;1\r\n" + "\"NOSUP\";\"\";0;3\r\n" + oneil +
            "\"\xD0\xE0\xF1\xF8\xE8\xF0\xE5\xED\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5[=>]"
            "O`Neil `Best`| Ltd\nEmail[=>]a@b.c\";2;2\r\n" +
            "\"SAMENAME\";\"\";0;6\r\n" +
            "\"TWOADDR\";\"\xD0\xE0\xF1\xF8\xE8\xF0\xE5\xED\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5[=>]Two "
            "A\";4;4\r\n" +
            "\"TWOADDR\";\"\xD0\xE0\xF1\xF8\xE8\xF0\xE5\xED\xEE\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xE5[=>]Two B\n"
            "\xC4\xEE\xEF\xEE\xEB\xED\xE8\xF2\xE5\xEB\xFC\xED\xEE\xE5 "
            "\xED\xE0\xE7\xE2\xE0\xED\xE8\xE5[=>]Second\";4;4\r\n"};
    // The tags also surround an empty text, so NOSUP and SAMENAME get a table with one empty cell
    // instead of an empty cell.
    QTest::addRow("supplier data, own look") << BrandsCase{
        true, true, WindowLanguage::English,
        Header + "\"ABC\";\"" + html(AbcEnglish) + "\";1;1\r\n" + "\"NOSUP\";\"" + html("") + "\";0;3\r\n" + oneil +
            "\"" + html("Surname[=>]O`Neil `Best`| Ltd\nEmail[=>]a@b.c") + "\";2;2\r\n" + "\"SAMENAME\";\"" + html("") +
            "\";0;6\r\n" + "\"TWOADDR\";\"" + html("Surname[=>]Two A") + "\";4;4\r\n" + "\"TWOADDR\";\"" +
            html("Surname[=>]Two B\nAdditional name[=>]Second") + "\";4;4\r\n"};
    // Without the addresses the two address rows fold into one brand row.
    QTest::addRow("no supplier data, default look")
        << BrandsCase{false, false, WindowLanguage::English,
                      Header + "\"ABC\";\"\";1;1\r\n\"NOSUP\";\"\";0;3\r\n" + oneil + "\"\";2;2\r\n" +
                          "\"SAMENAME\";\"\";0;6\r\n\"TWOADDR\";\"\";4;4\r\n"};
    const QByteArray empty = "\"" + html("") + "\"";
    QTest::addRow("no supplier data, own look")
        << BrandsCase{false, true, WindowLanguage::English,
                      Header + "\"ABC\";" + empty + ";1;1\r\n\"NOSUP\";" + empty + ";0;3\r\n" + oneil + empty +
                          ";2;2\r\n\"SAMENAME\";" + empty + ";0;6\r\n\"TWOADDR\";" + empty + ";4;4\r\n"};
}

void TestTableBrands::table() {
    QFETCH(BrandsCase, c);
    BrandsCatalogue catalogue;
    ExportTestContext t;
    t.language = c.language;
    t.equalsOpener = true; // the brands table never takes the "=" opener
    if (c.ownLook)
        t.look = ownCriteriaLook();
    t.catalogue.use(catalogue.connectionString());
    // The number of rows per part arrives as text. A million is far above the six rows at most, so
    // one file numbered 1 is expected.
    ExportTableBrands({QStringLiteral("1000000"), c.withSupplierData}, t.ctx);
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableBrands_1.csv")});
    QCOMPARE(readBytes(t.out(QStringLiteral("TableBrands_1.csv"))), c.expected);
    // The query must be closed once the export returns, as the data set belongs to the session and
    // is used again by later exports.
    QVERIFY(!t.catalogue.dataSet().active());
    QVERIFY(t.prompter.verify());
}

// Each run writes the look of its own context, even while another run with another look is set
// up beside it: no look is shared through the process.
void TestTableBrands::twoRunsTwoLooks() {
    BrandsCatalogue catalogue;
    // Both contexts are set up before either run starts, so a look kept in one place for the whole
    // process would show in one of the two files.
    ExportTestContext own;
    ExportTestContext plain;
    own.look = ownCriteriaLook();
    own.catalogue.use(catalogue.connectionString());
    plain.catalogue.use(catalogue.connectionString());
    // The run with the own look goes first. Tags left over from it would turn up in the second
    // file, where the last check looks for them.
    ExportTableBrands({QStringLiteral("1000000"), true}, own.ctx);
    ExportTableBrands({QStringLiteral("1000000"), true}, plain.ctx);
    const QByteArray ownBytes = readBytes(own.out(QStringLiteral("TableBrands_1.csv")));
    const QByteArray plainBytes = readBytes(plain.out(QStringLiteral("TableBrands_1.csv")));
    QVERIFY(ownBytes.contains("\"ABC\";\"" + html(AbcEnglish) + "\";1;1\r\n"));
    QVERIFY(plainBytes.contains("\"ABC\";\"" + AbcEnglish + "\";1;1\r\n"));
    QVERIFY(!plainBytes.contains("<table>"));
}

void TestTableBrands::partsOf300() {
    BrandsCatalogue catalogue(300); // 5 brands of the story and 300 more
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    // Ten rows per part are asked for, yet the first file is expected to hold 300. Supplier data
    // is off, so TWOADDR takes one row and the total is 5 + 300 = 305.
    ExportTableBrands({QStringLiteral("10"), false}, t.ctx);
    QCOMPARE(t.outputFiles(), (QStringList{QStringLiteral("TableBrands_1.csv"), QStringLiteral("TableBrands_2.csv")}));
    // Splitting at the line feed works because supplier data is off; with it on, the cells would
    // hold line feeds of their own.
    const QList<QByteArray> first = readBytes(t.out(QStringLiteral("TableBrands_1.csv"))).split('\n');
    const QByteArray second = readBytes(t.out(QStringLiteral("TableBrands_2.csv")));
    QCOMPARE(first.size(), 1 + 300 + 1); // header, 300 rows, nothing after the last line end
    QCOMPARE(first.first() + '\n', Header);
    // Index 0 is the header, so index 300 is the 300th data row: five named brands and then Z0001
    // to Z0295. The id is 1000 + 295.
    QCOMPARE(first[300] + '\n', QByteArray("\"Z0295\";\"\";0;1295\r\n"));
    QCOMPARE(second, Header + "\"Z0296\";\"\";0;1296\r\n\"Z0297\";\"\";0;1297\r\n\"Z0298\";\"\";0;1298\r\n"
                              "\"Z0299\";\"\";0;1299\r\n\"Z0300\";\"\";0;1300\r\n");
    QVERIFY(t.log.lines.contains(QStringLiteral("[305]= amount of data to exported")));
    // Gauge and totals cover the whole export, not the last part, which holds only five rows.
    QCOMPARE(t.progress.gaugeMaximum, 305);
    QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("TableBrands"));
    QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("305"));
    QCOMPARE(t.progress.text(Progress::Step), QStringLiteral("305"));
    QCOMPARE(t.progress.text(Progress::StepRows), QStringLiteral("1"));
}

void TestTableBrands::logLines() {
    BrandsCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    ExportTableBrands({QStringLiteral("1000000"), true}, t.ctx);
    const QString dashes(38, QLatin1Char('-'));
    // The test clock stands still, so the start and the end line carry the same time.
    const QString when = logDateTimeText(t.clock.when);
    // Two addresses for TWOADDR make six rows out of five named brands. The count is at index 4 of
    // a run without errors, where other tests look it up.
    QCOMPARE(t.log.lines,
             (QStringList{QStringLiteral("   "), dashes, when + QStringLiteral(" START EXPORT TABLE DATA BRANDS ..."),
                          QStringLiteral("   "), QStringLiteral("[6]= amount of data to exported"),
                          QStringLiteral("   "), when + QStringLiteral(" END EXPORT TABLE DATA BRANDS ..."), dashes}));
}

void TestTableBrands::queryFailure() {
    QTemporaryDir empty; // a catalogue without its tables
    ExportTestContext t;
    // No fixture wrote this file, so there is no brands table for the query to find.
    t.catalogue.use(QStringLiteral("Driver={SQLite3};Database=") + empty.filePath(QStringLiteral("none.sqlite")) + ';');
    ExportTableBrands({QStringLiteral("1000000"), true}, t.ctx);
    // Three opening lines, the driver's error and the table's own message. After a failed query
    // there is neither a count nor an end line.
    QCOMPARE(t.log.lines.size(), 5);
    // The text after the prefix comes from the driver and may differ between installations, so
    // only the start is compared.
    QVERIFY2(t.log.lines[3].startsWith(QStringLiteral("CatalogueError : ")), qPrintable(t.log.lines[3]));
    QCOMPARE(t.log.lines[4], QStringLiteral("   [error:ExportTableBrands] Table brands  not found or internal error "
                                            "driver . Skipping process of exporting tables brands."));
    QVERIFY(t.outputFiles().isEmpty());
    QVERIFY(!QFile::exists(t.program(QStringLiteral("TempFile.txt")))); // nothing is written
}

void TestTableBrands::badRowsPerPart() {
    BrandsCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    // A text that is no number is treated as 0, as the message shows, and the export ends before
    // it writes a file.
    ExportTableBrands({QStringLiteral("abc"), true}, t.ctx);
    QCOMPARE(t.log.lines.size(), 4);
    QCOMPARE(t.log.lines[3], QStringLiteral("   [error:ExportTableBrands] maxRowCountFileCsv=0, The maximum number of "
                                            "lines in the file is zero or is not correct type of value to be able to "
                                            "export the data, change the value"));
    // Clearing the log puts the next error at index 3 again, right after the three opening lines.
    t.log.lines.clear();
    t.ctx.exportFolder = QStringLiteral("  ");
    // The row count is valid this time, so the message must come from the folder, which holds only
    // spaces and counts as unknown.
    ExportTableBrands({QStringLiteral("300"), true}, t.ctx);
    QCOMPARE(t.log.lines.value(3), QStringLiteral("   [error:ExportTableBrands] Unknown path to export data !"));
    QVERIFY(t.outputFiles().isEmpty());
}

void TestTableBrands::supplierDataReadFailure() {
    QStringList failures;
    // The function asks for each field by its alias, so a lambda can stand in for the data set and
    // throw at a chosen field.
    const QString text = supplierDataText(
        WindowLanguage::English,
        [](const QString& alias) -> QString {
            if (alias == QLatin1String("_SAD_STREET1"))
                throw std::runtime_error("bad field");
            // Every field but the name is a single space, which adds no entry. SAD_NAME2 is passed
            // over that way before the street throws.
            return alias == QLatin1String("_SAD_NAME1") ? QStringLiteral("N") : QStringLiteral(" ");
        },
        [&](const std::exception& e) { failures << QString::fromUtf8(e.what()); });
    // The line feed at the end stays because the failure cuts the work short; a complete text such
    // as AbcEnglish ends without one.
    QCOMPARE(text, QStringLiteral("Surname[=>]N\n")); // what was gathered before the failure
    QCOMPARE(failures, QStringList{QStringLiteral("bad field")});
}

void TestTableBrands::queryText() {
    const QString off = brandsQuery(false);
    // Suppliers and addresses are joined first and then hung onto the brands. A brand whose
    // supplier has no address without a country is thus kept, only with no supplier id. DISTINCT
    // folds the rows of TWOADDR into one, as no address column is selected.
    QCOMPARE(off, QStringLiteral(
                      "SELECT DISTINCT \r  TOF_BRANDS.BRA_BRAND AS VIROBNIK, \r  TOF_SUPPLIERS.SUP_ID AS QVR_SUP_ID, \r"
                      "  TOF_BRANDS.BRA_ID AS QVR_BRA_ID \rFROM TOF_BRANDS LEFT JOIN (TOF_SUPPLIERS JOIN "
                      "TOF_SUPPLIER_ADDRESSES ON "
                      "((TOF_SUPPLIER_ADDRESSES.SAD_COU_ID IS NULL) \r AND "
                      "(TOF_SUPPLIER_ADDRESSES.SAD_SUP_ID=TOF_SUPPLIERS.SUP_ID)))"
                      "  ON (TOF_BRANDS.BRA_BRAND=TOF_SUPPLIERS.SUP_BRAND) AND ((TOF_SUPPLIERS.SUP_ID IS NULL) OR "
                      "(TOF_SUPPLIERS.SUP_ID=TOF_BRANDS.BRA_ID))\rWHERE (TOF_BRANDS.BRA_BRAND is not null)\r"
                      "ORDER BY TOF_BRANDS.BRA_BRAND, TOF_SUPPLIERS.SUP_ID DESC, TOF_BRANDS.BRA_ID"));
    const QString on = brandsQuery(true);
    // The space before the comma after _SAD_NAME1 is part of the expected text.
    QVERIFY(on.contains(QStringLiteral(
        "VIROBNIK, \r  TOF_SUPPLIER_ADDRESSES.SAD_NAME1 AS _SAD_NAME1 , \r  TOF_SUPPLIER_ADDRESSES.SAD_NAME2 AS "
        "_SAD_NAME2, \r")));
    QVERIFY(on.contains(QStringLiteral("SAD_WEB AS _SAD_WEB, \r  TOF_SUPPLIERS.SUP_ID AS QVR_SUP_ID, ")));
    // With supplier data the sort stops at the supplier id; the brand id is a sort key only in the
    // short form.
    QVERIFY(on.endsWith(QStringLiteral("\rORDER BY TOF_BRANDS.BRA_BRAND, TOF_SUPPLIERS.SUP_ID DESC")));
    // There is one alias for each of the 13 text columns of the address table, and
    // supplierDataText() reads by these aliases.
    QCOMPARE(on.count(QStringLiteral(" AS _SAD_")), 13);
}

void TestTableBrands::runByTheExportRun() {
    BrandsCatalogue catalogue;
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    int rangeQueries = 0;
    // The second argument answers queries for an id range. This one only counts its calls and
    // returns an empty value, so a needless query shows in the counter.
    ExportRun run(
        t.ctx,
        [&](const QString&) {
            ++rangeQueries;
            return QVariant();
        },
        exportTables());
    ExportRunOptions o;
    o.connected = true;
    o.ticked[ItemTableBrands] = true;
    // The options are stored under the table's key; the tick above selects the table, and the run
    // needs both.
    o.setTable(TableBrandsKey, BrandsOptions{QStringLiteral("1000000"), false});
    QCOMPARE(run.run(o), ExportRun::Result::Done);
    QCOMPARE(rangeQueries, 0); // the brands table needs no id range
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableBrands_1.csv")});
    // Supplier data is off, so the count is five and not six.
    QCOMPARE(t.log.lines.value(4), QStringLiteral("[5]= amount of data to exported"));
    // After the run the table name on the progress display is replaced by dashes.
    QCOMPARE(t.progress.text(Progress::Table), QStringLiteral("-----"));

    // A second run on the same session writes the same.
    QVERIFY(QFile::remove(t.out(QStringLiteral("TableBrands_1.csv"))));
    // Without this the check on index 4 would read the count of the first run again.
    t.log.lines.clear();
    QCOMPARE(run.run(o), ExportRun::Result::Done);
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableBrands_1.csv")});
    QCOMPARE(t.log.lines.value(4), QStringLiteral("[5]= amount of data to exported"));
}

// The project's demo catalogue: its awkward brand names come out as the code page allows, a
// letter it lacks as its best fit.
void TestTableBrands::demoCatalogue() {
    QTemporaryDir dir;
    QString error;
    // An empty name means that the catalogue could not be written; the next line then stops the
    // test and shows the reason.
    const QString dsn = DemoCatalogue::writeSmall(dir.path(), &error);
    QVERIFY2(!dsn.isEmpty(), qPrintable(error));
    ExportTestContext t;
    t.catalogue.use(DemoCatalogue::connectionString(dsn));
    ExportTableBrands({QStringLiteral("1000000"), true}, t.ctx);
    const QByteArray bytes = readBytes(t.out(QStringLiteral("TableBrands_1.csv")));
    QVERIFY2(bytes.startsWith(Header), bytes.left(200).constData());
    // The line end before and the separator after the name make the match cover the whole brand
    // cell, not a part of a longer name.
    QVERIFY(bytes.contains("\r\n\"LEMFORDER\";\""));
    QVERIFY(bytes.contains("\r\n\"D`OR `MAX`| LTD\";\""));
    QVERIFY(bytes.contains("\r\n\"H&R\";\""));
    QVERIFY(bytes.contains("\r\n\"\xC0\xE2\xF2\xEE\xC4\xE5\xF2\xE0\xEB\xFC\";\"")); // АвтоДеталь
    QVERIFY(!bytes.contains("\r\n\"\";")); // the brand without a name is left out
    // Eight lines are what logLines() expects of a run without trouble, so any logged error would
    // raise the number.
    QVERIFY(t.log.lines.size() == 8);
}

// A stop pressed while the second row is written: Yes keeps the rows so far as the last part.
void TestTableBrands::stopConfirmed() {
    BrandsCatalogue catalogue;
    ExportTestContext t;
    // The hook must be in place before the export starts, as it counts the events from the first
    // one on.
    t.run.onEvents = [](FakeRunControl& r) {
        if (r.events == 2) // after the start lines and the first row
            r.stop = true;
    };
    t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
    t.catalogue.use(catalogue.connectionString());
    ExportTableBrands({QStringLiteral("1000000"), false}, t.ctx);
    QVERIFY(t.prompter.verify());
    // The stop comes while NOSUP is being handled. That row is still finished, and the file is
    // closed with two rows under its final name.
    QCOMPARE(readBytes(t.out(QStringLiteral("TableBrands_1.csv"))),
             Header + "\"ABC\";\"\";1;1\r\n\"NOSUP\";\"\";0;3\r\n");
    // The count gives the rows handled up to the stop, not the five that the query found.
    QCOMPARE(t.log.lines.value(4), QStringLiteral("[2]= amount of data to exported"));
    QVERIFY(t.run.stop); // the run starts no further table
    QVERIFY(!t.catalogue.dataSet().active());
}

// A supplier id that is no integer fails its row: logged with the brand, counted as handled and
// toward the part, the next row written.
void TestTableBrands::rowThatFailsToBuild() {
    ExportTestContext t;
    // SUP_ID is an INTEGER PRIMARY KEY in the SQLite fixture, which cannot hold a text like x1, so
    // the rows are served by a fake.
    FakeCatalogue c;
    // The second row has no supplier id at all. That is no failure: it is written as 0, while x1
    // fails its row.
    c.serve({ValuesRow{{"VIROBNIK", "ABC"}, {"QVR_SUP_ID", "x1"}, {"QVR_BRA_ID", "1"}},
             ValuesRow{{"VIROBNIK", "DEF"}, {"QVR_SUP_ID", std::nullopt}, {"QVR_BRA_ID", "2"}}});
    c.install(t.ctx);
    ExportTableBrands({QStringLiteral("1000000"), false}, t.ctx);
    QCOMPARE(readBytes(t.out(QStringLiteral("TableBrands_1.csv"))), Header + "\"DEF\";\"\";0;2\r\n");
    // Skipping the three opening lines leaves the two lines of the failure: first the conversion
    // error, then the message naming the brand.
    QCOMPARE(t.log.lines.mid(3, 2),
             (QStringList{QStringLiteral("EConvertError : 'x1' is not a valid integer value"),
                          QStringLiteral("   [error:ExportTableBrands] BRAND:[ABC] Error in the assignment of variable "
                                         "data for writing in a file .")}));
    // Two rows are counted though the file holds one. The line is searched for in the whole log
    // because the error lines move it away from its usual index.
    QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
}

void TestTableBrands::driverContract() {
    // The row given here is one that builds without error, with all three columns of the query
    // without supplier data filled in.
    checkTableContract(brandsTable(), BrandsOptions{},
                       ValuesRow{{"VIROBNIK", "ABC"}, {"QVR_SUP_ID", "1"}, {"QVR_BRA_ID", "1"}});
}

TARVELO_TEST_GUILESS_MAIN(TestTableBrands)
} // namespace table_brands
#include "TestTableBrands.moc"
