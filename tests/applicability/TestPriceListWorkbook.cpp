/*
 * Tests how price lists are read from .xlsx, .xls and delimited text files. A test picks or builds
 * a file, opens it with ReadWorkbookRange, takes a block of rows or a single column as a
 * WorkbookRange and compares cell texts and kinds. FindPriceListColumns and ReadPriceListRow turn
 * such blocks into price-list rows, and ReadShopPriceLists runs that whole path over several
 * files. The reader counts rows and columns from 1, while XlsWorkbookWriter, which makes .xls
 * input here, counts from 0. Failures are expected as WorkbookError, and three tests bound the
 * memory held or the unpacked size.
 */
#include "HeapInUse.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "ZipBuilder.h"
#include "applicability/PriceListColumns.h"
#include "platform/AnsiCodec.h"
#include "platform/PriceListWorkbook.h"
#include "platform/XlsWorkbookWriter.h"

#include <malloc.h>

#include <cmath>
#include <limits>

#include <QTemporaryDir>
#include <QtTest>

namespace price_list_workbook {

// stock.xlsx and stock.xls are the same sheet saved by LibreOffice from stock.fods
// (tests/data/pricelists/make-fixtures.sh): text, numbers, dates, an empty row and empty cells,
// Cyrillic, and a second sheet that must not be read.
class TestPriceListWorkbook : public QObject {
    Q_OBJECT

private:
    // TARVELO_TEST_DATA is joined to the next literal by the preprocessor and compiler, so it must
    // be defined as a string literal, not as a variable.
    static QString fixture(const QString& name) { return QStringLiteral(TARVELO_TEST_DATA "/pricelists/") + name; }
    // Returns the full path so that a call can stand directly inside open(). Names are reused
    // between data rows, so a test must write its file before opening it and not count on an
    // earlier one.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    // One folder serves all the tests of the run and is removed with the test object. The names
    // missing.xls and none.xls must stay unwritten, because two tests rely on their absence.
    QTemporaryDir m_dir;

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added. The pair must keep matching names, and the column names must match those
    // in QFETCH.
    void workbooksReadAlike_data();
    void workbooksReadAlike();
    void tableFormReadsQuotedCellsAsText();
    void usedRangeEndsAtLastValue();
    void columnsPastZCannotBeRead();
    void unreadableFilesThrow_data();
    void unreadableFilesThrow();
    void findColumns_data();
    void findColumns();
    void rowValues_data();
    void rowValues();
    void shopReadingSkeleton();
    void formulaResultsReadAlike_data();
    void formulaResultsReadAlike();
    void relationshipTargets_data();
    void relationshipTargets();
    void columnsPastZTakeNoRoom();
    void oversizedPartIsRefused();
    void dateCellsOutOfRange_data();
    void dateCellsOutOfRange();
    void writtenBooksReadBackWhole();
    void damagedXlsThrows_data();
    void damagedXlsThrows();
    void damagedSharedStringCells_data();
    void damagedSharedStringCells();
    void cellTextsAsTheTreeGaveThem_data();
    void cellTextsAsTheTreeGaveThem();
    void partedTextsReadWhole_data();
    void partedTextsReadWhole();
    void illFormedCellsAreRefused_data();
    void illFormedCellsAreRefused();
    void rowsReadInAnyOrder();
    void largeSheetTakesNoRoomPerRow();
};

void TestPriceListWorkbook::workbooksReadAlike_data() {
    QTest::addColumn<QString>("file");
    QTest::addRow("xlsx") << fixture(QStringLiteral("stock.xlsx"));
    QTest::addRow("xls") << fixture(QStringLiteral("stock.xls"));
}

// Runs the same checks on both formats, so a difference between the two readers shows up as a
// failure of one data row only. The fixtures have one row of names and four rows below it, the
// third of them empty.
void TestPriceListWorkbook::workbooksReadAlike() {
    QFETCH(QString, file);
    ReadWorkbookRange book;
    book.open(file);
    QCOMPARE(book.rowCount(), 5);
    QCOMPARE(book.columnCount(), 7);

    // A block of one row answers for row 1 only; asking it for row 2 gives a null text instead of
    // reading on in the sheet.
    const WorkbookRange names = book.read(1);
    QCOMPARE(names.rows(), 1);
    QCOMPARE(names.text(1, 1), QStringLiteral("BRAND"));
    QCOMPARE(names.text(1, 7), QStringLiteral("DELIVERED"));
    QCOMPARE(names.text(2, 1), QString()); // outside the block read

    const WorkbookRange v = book.read(book.rowCount());
    const QStringList row2 = {
        QStringLiteral("BOSCH"), QStringLiteral("0 986 452 041"), QStringLiteral("3"),         QStringLiteral("12.5"),
        QStringLiteral("w1"),    QStringLiteral("1001"),          QStringLiteral("2024-03-15")};
    for (int c = 1; c <= 7; ++c)
        QCOMPARE(v.text(2, c), row2[c - 1]);
    QCOMPARE(v.value(2, 3).kind, WorkbookValue::Kind::Number);
    QCOMPARE(v.value(2, 7).kind, WorkbookValue::Kind::Date);
    QCOMPARE(v.text(3, 1), QStringLiteral("ЛАДА"));
    // This cell is text in the sheet and keeps its comma, while the number cell in row 2 is
    // written with a point. The kind tells the two apart, and turning either into a price is left
    // to ReadPriceListRow.
    QCOMPARE(v.text(3, 4), QStringLiteral("12,50"));
    QCOMPARE(v.value(3, 4).kind, WorkbookValue::Kind::Text);
    QCOMPARE(v.text(3, 5), QStringLiteral("склад 2"));
    QCOMPARE(v.value(3, 3).kind, WorkbookValue::Kind::Empty);
    for (int c = 1; c <= 7; ++c)
        QCOMPARE(v.text(4, c), QString());
    QCOMPARE(v.text(5, 1), QStringLiteral(" MANN ")); // readers trim, the reader does not
    QCOMPARE(v.text(5, 2), QStringLiteral("00123"));
    QCOMPARE(v.text(5, 4), QStringLiteral("1250000.75"));
    QCOMPARE(v.text(5, 7), QStringLiteral("2024-03-15 10:30:00"));

    // A single-column block renumbers its column: whatever sheet column was asked for is column 1
    // of the block, so column 2 lies outside it and reads empty.
    const WorkbookRange brands = book.readColumn(1, book.rowCount());
    QCOMPARE(brands.columns(), 1);
    QCOMPARE(brands.text(3, 1), QStringLiteral("ЛАДА"));
    QCOMPARE(brands.text(3, 2), QString());

    book.close();
    QVERIFY(!book.isOpen());
}

// The builder's own output is read back as a price list: ="..." cells and "" inside quotes are
// text, bare cells stay as written (no number conversion that would eat leading zeros).
void TestPriceListWorkbook::tableFormReadsQuotedCellsAsText() {
    // The four bytes CB C0 C4 C0 are ЛАДА in Windows-1251, since a file without a byte order mark
    // is read in the ANSI code page. The last row has a semicolon inside quotes, which must not
    // split the cell: the sheet has 4 columns, not 5.
    const QByteArray bytes = "QVR_ART_ID;YOURBRAND;YOURNUMBER_PART;PRICE\r\n"
                             "12;=\"\xCB\xC0\xC4\xC0\";=\"00123\";12,50\r\n"
                             "0;\"A \"\"B\"\"; C\";\"x\";0\r\n";
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("stock.xls.csv"), bytes));
    QCOMPARE(book.rowCount(), 3);
    QCOMPARE(book.columnCount(), 4);
    const WorkbookRange v = book.read(3);
    QCOMPARE(v.text(2, 2), QStringLiteral("ЛАДА"));
    QCOMPARE(v.text(2, 3), QStringLiteral("00123"));
    QCOMPARE(v.text(2, 4), QStringLiteral("12,50"));
    QCOMPARE(v.text(3, 2), QStringLiteral("A \"B\"; C"));

    // A UTF-8 file with its mark is read as UTF-8.
    book.open(writeFile(QStringLiteral("utf8.csv"), "\xEF\xBB\xBF"
                                                    "BRAND\r\n\xD0\x9B\xD0\x90\xD0\x94\xD0\x90\r\n"));
    QCOMPARE(book.read(2).text(2, 1), QStringLiteral("ЛАДА"));
}

// Pins down the smallest sizes. Callers pass rowCount() straight to read(), so the count must not
// be 0 even for a file without a byte; a trailing line end must not add a row either.
void TestPriceListWorkbook::usedRangeEndsAtLastValue() {
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("names-only.csv"), "BRAND;NUMBER_PART\r\n"));
    QCOMPARE(book.rowCount(), 1);
    QCOMPARE(book.read(book.rowCount()).rows(), 1);

    // An empty sheet still has its one cell A1.
    book.open(writeFile(QStringLiteral("empty.csv"), ""));
    QCOMPARE(book.rowCount(), 1);
    QCOMPARE(book.columnCount(), 1);
    QCOMPARE(book.read(1).text(1, 1), QString());

    // One column is a block like any other, not a single value.
    book.open(writeFile(QStringLiteral("one.csv"), "BRAND\r\nABC\r\n"));
    const WorkbookRange v = book.read(book.rowCount());
    QCOMPARE(v.columns(), 1);
    QCOMPARE(v.text(2, 1), QStringLiteral("ABC"));
}

void TestPriceListWorkbook::columnsPastZCannotBeRead() {
    QByteArray row;
    // Builds C1;C2;...;C28 with a line end after the last cell. Columns 27 and 28 are AA and AB,
    // so the sheet is two columns too wide for a block that ends at Z.
    for (int c = 1; c <= 28; ++c)
        row += "C" + QByteArray::number(c) + (c < 28 ? ";" : "\r\n");
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("wide.csv"), row + row));
    QCOMPARE(book.columnCount(), 28);
    QCOMPARE(ReadWorkbookRange::columnName(book.columnCount()), QStringLiteral("AB"));
    // Opening a sheet this wide works and its size can be asked for; it is the reading of whole
    // rows that is refused.
    QVERIFY_THROWS_EXCEPTION(WorkbookError, book.read(1));

    // Takes off the line end, then C28 and C27 with the semicolons before them. The 26 columns
    // left end exactly at Z, the widest row that read() accepts.
    row.chop(2);
    row.truncate(row.lastIndexOf(';'));
    row.truncate(row.lastIndexOf(';'));
    book.open(writeFile(QStringLiteral("z.csv"), row + "\r\n"));
    QCOMPARE(book.columnCount(), 26);
    QCOMPARE(book.read(1).text(1, 26), QStringLiteral("C26"));
}

void TestPriceListWorkbook::unreadableFilesThrow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("missing file") << QStringLiteral("missing.xls") << QByteArray();
    // The lengths are given explicitly: 4 signature bytes and 7 letters make 11 here, 8 and 7 make
    // 15 below. Both files start as a genuine ZIP or compound file does, so the format is
    // recognised and the failure comes from the contents.
    QTest::addRow("broken zip") << QStringLiteral("broken.xlsx") << QByteArray("PK\x03\x04garbage", 11);
    QTest::addRow("broken xls") << QStringLiteral("broken.xls")
                                << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                              "garbage",
                                              15);
}

void TestPriceListWorkbook::unreadableFilesThrow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Empty bytes mean that no file is written, so open() meets a path that does not exist.
    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : writeFile(name, bytes);
    ReadWorkbookRange book;
    try {
        book.open(path);
        QFAIL("opened");
    } catch (const WorkbookError& e) {
        // The message must name the file, because a shop reads several lists in one run. After the
        // failure the book must count as closed.
        QVERIFY2(e.message().contains(name), qPrintable(e.message()));
    }
    QVERIFY(!book.isOpen());
}

namespace {
// One header search: the rows of the sheet, the names looked for and the columns expected. Members
// left out take their defaults, which are the standard column names and no column found.
struct ColumnsCase {
    QList<QStringList> rows;
    PriceListColumnNames names = {};
    PriceListColumns want = {};
};
} // namespace

// The cell is trimmed and compared without regard to case, but the name looked for is taken as it
// stands. So the cell " Quantity " is found, while the name " PRICE" with its leading blank does
// not match the cell PRICE.
void TestPriceListWorkbook::findColumns_data() {
    QTest::addColumn<ColumnsCase>("c");
    PriceListColumns all;
    all.BrandColumn = 1, all.NumberPartColumn = 2, all.QuantityColumn = 3, all.PriceColumn = 4;
    all.LocationColumn = 5, all.ArtIdColumn = 6, all.RelatedArtIdColumn = 7;
    QTest::addRow("defaults") << ColumnsCase{
        {{"BRAND", "NUMBER_PART", "QUANTITY", "PRICE", "LOCATION", "QVR_ART_ID", "RELATED_ART_ID"}}, {}, all};

    PriceListColumns mixed;
    mixed.PriceColumn = 1, mixed.QuantityColumn = 2, mixed.ArtIdColumn = 4;
    QTest::addRow("case ignored, cells trimmed, unknown skipped")
        << ColumnsCase{{{"price", " Quantity ", "comment", "qvr_art_id"}}, {}, mixed};

    PriceListColumnNames blank;
    blank.price = QStringLiteral(" PRICE");
    QTest::addRow("edit text not trimmed") << ColumnsCase{{{"PRICE"}}, blank, {}};

    // PRICE stands in columns 3 and 6, and the search goes on after the first match, so 6 is the
    // result.
    PriceListColumns last;
    last.PriceColumn = 6;
    QTest::addRow("later column takes over") << ColumnsCase{{{"", "", "PRICE", "", "", "PRICE"}}, {}, last};

    // Both quantity and price are looked for under the name QUANTITY. A cell is given to one field
    // only, and quantity is tried first, so column 1 goes to quantity and price stays without a
    // column.
    PriceListColumnNames same;
    same.price = QStringLiteral("QUANTITY");
    PriceListColumns quantityFirst;
    quantityFirst.QuantityColumn = 1;
    QTest::addRow("quantity compared before price") << ColumnsCase{{{"QUANTITY"}}, same, quantityFirst};

    // A name cleared by the user must not catch blank header cells. Both "" and " " are empty
    // after trimming, yet the location stays without a column.
    PriceListColumnNames empty;
    empty.location = QString();
    QTest::addRow("empty cell matches no empty name") << ColumnsCase{{{"", " "}}, empty, {}};
}

void TestPriceListWorkbook::findColumns() {
    QFETCH(ColumnsCase, c);
    const PriceListColumns got = FindPriceListColumns(WorkbookRange::fromTexts(c.rows), c.names);
    QCOMPARE(got.BrandColumn, c.want.BrandColumn);
    QCOMPARE(got.NumberPartColumn, c.want.NumberPartColumn);
    QCOMPARE(got.QuantityColumn, c.want.QuantityColumn);
    QCOMPARE(got.PriceColumn, c.want.PriceColumn);
    QCOMPARE(got.LocationColumn, c.want.LocationColumn);
    QCOMPARE(got.ArtIdColumn, c.want.ArtIdColumn);
    QCOMPARE(got.RelatedArtIdColumn, c.want.RelatedArtIdColumn);
}

namespace {
// One row of cells and the values it must give. The order of cells is fixed by the column numbers
// set in rowValues(); a list shorter than five leaves the remaining cells empty.
struct RowCase {
    QStringList cells; // ART_ID, RELATED, QUANTITY, PRICE, BRAND
    PriceListRow want = {};
};
} // namespace

// Ids, quantities and prices are trimmed and converted as a whole, and a text that is not entirely
// a number gives 0, not its leading digits. A single comma may serve as the decimal sign, so 12,5
// is 12.5, but 12 500,00 and 1.250,5 both give 0. Quantity is a whole number, so even 3.0 gives 0.
void TestPriceListWorkbook::rowValues_data() {
    QTest::addColumn<RowCase>("c");
    QTest::addRow("plain") << RowCase{{" 12 ", "7", "3", "12.5", " BOSCH "}, {12, 7, {}, "BOSCH", {}, 3, 12.5}};
    QTest::addRow("price with comma") << RowCase{{"1", "", "", "12,5"}, {1, 0, {}, {}, {}, 0, 12.5}};
    QTest::addRow("price with blank inside") << RowCase{{"1", "", "", "12 500,00"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("price with letters") << RowCase{{"1", "", "", "12.5 EUR"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("price with two separators") << RowCase{{"1", "", "", "1.250,5"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("quantity 3.0") << RowCase{{"1", "", "3.0", "1"}, {1, 0, {}, {}, {}, 0, 1}};
    QTest::addRow("empty id") << RowCase{{"", "x", "", ""}, {}};
    // The value 4294967296 is 2 to the power 32, one more than 32 bits hold, and reads as 0. The
    // negative related id is kept as it is.
    QTest::addRow("id beyond 32 bits") << RowCase{{"4294967296", "-5"}, {0, -5, {}, {}, {}, 0, 0}};
}

void TestPriceListWorkbook::rowValues() {
    QFETCH(RowCase, c);
    PriceListColumns columns;
    columns.ArtIdColumn = 1, columns.RelatedArtIdColumn = 2, columns.QuantityColumn = 3, columns.PriceColumn = 4;
    columns.BrandColumn = 5;
    // An empty first row takes the place of the column names, so the cells under test are read
    // from row 2, as in a real list.
    const PriceListRow r = ReadPriceListRow(WorkbookRange::fromTexts({{}, c.cells}), 2, columns);
    QCOMPARE(r.ArtId, c.want.ArtId);
    QCOMPARE(r.RelatedArtId, c.want.RelatedArtId);
    QCOMPARE(r.Quantity, c.want.Quantity);
    QCOMPARE(r.Price, c.want.Price);
    QCOMPARE(r.Brand, c.want.Brand);
    QCOMPARE(r.Location, QString()); // absent column
}

// Both fixture formats and a list without id columns through the shared loop: a number cell and
// a text "12,50" give the same price, and the not-found line comes for the list without ids.
void TestPriceListWorkbook::shopReadingSkeleton() {
    // This list has brand, number and price but neither of the two id columns. It is skipped with
    // a line in the log, gives no rows and is not reported as done, yet the reading goes on with
    // the next file and still returns true.
    const QString noIds = writeFile(QStringLiteral("noids.csv"), "BRAND;NUMBER_PART;PRICE\r\nA;1;2\r\n");
    QStringList log;
    QList<PriceListRow> rows;
    QStringList done;
    // The four callbacks supply the column names, take a log line, take a row and learn of a
    // finished file. The row callback returns true to go on; here it only collects.
    PriceListReading reading{[] { return PriceListColumnNames{}; }, [&](const QString& line) { log << line; },
                             [&](int, const PriceListRow& r, const QString&) {
                                 rows << r;
                                 return true;
                             },
                             [&](const QString& path) { done << QFileInfo(path).fileName(); }};
    QVERIFY(ReadShopPriceLists({fixture(QStringLiteral("stock.xlsx")), noIds, fixture(QStringLiteral("stock.xls"))},
                               reading));
    QCOMPARE(
        log,
        QStringList(
            {QStringLiteral("   Load file of price-list [stock.xlsx]. Wait ..."),
             QStringLiteral("   Not found necessary name column of ART_ID or POZ_RELATED_ART_ID to table [noids.csv]"),
             QStringLiteral("   Load file of price-list [stock.xls]. Wait ...")}));
    QCOMPARE(done, QStringList({QStringLiteral("stock.xlsx"), QStringLiteral("stock.xls")}));
    // Each fixture has four rows below its names, and the empty one is handed over as well: 4 from
    // the .xlsx and 4 from the .xls make 8.
    QCOMPARE(rows.size(), 8);
    // Index 0 starts the rows of the .xlsx and 4 those of the .xls. Within each group i is BOSCH,
    // i + 1 is ЛАДА, i + 2 is the empty row, which is not checked, and i + 3 is MANN, now trimmed
    // although the sheet holds it with blanks.
    for (int i : {0, 4}) {
        QCOMPARE(rows[i].ArtId, 1001);
        QCOMPARE(rows[i].Quantity, 3);
        QCOMPARE(rows[i].Price, 12.5);
        QCOMPARE(rows[i + 1].Brand, QStringLiteral("ЛАДА"));
        QCOMPARE(rows[i + 1].Price, 12.5);
        QCOMPARE(rows[i + 1].Location, QStringLiteral("склад 2"));
        QCOMPARE(rows[i + 3].Brand, QStringLiteral("MANN"));
        QCOMPARE(rows[i + 3].Price, 1250000.75);
    }

    // A stop from the row handling ends the reading at once.
    int seen = 0;
    // The first row makes seen 1 and goes on, the second makes it 2 and stops. The count staying
    // at 2 proves that neither the rest of the first file nor the second file was handed over.
    reading.onRow = [&](int, const PriceListRow&, const QString&) { return ++seen < 2; };
    QVERIFY(
        !ReadShopPriceLists({fixture(QStringLiteral("stock.xlsx")), fixture(QStringLiteral("stock.xls"))}, reading));
    QCOMPARE(seen, 2);

    // An unreadable list goes to the caller.
    QVERIFY_THROWS_EXCEPTION(WorkbookError, ReadShopPriceLists({m_dir.filePath(QStringLiteral("none.xls"))}, reading));
}

void TestPriceListWorkbook::formulaResultsReadAlike_data() {
    QTest::addColumn<QString>("file");
    QTest::addRow("xlsx") << fixture(QStringLiteral("formulas.xlsx"));
    QTest::addRow("xls") << fixture(QStringLiteral("formulas.xls"));
}

// formulas.* hold formula cells only where a value is read: the saved results count.
void TestPriceListWorkbook::formulaResultsReadAlike() {
    QFETCH(QString, file);
    ReadWorkbookRange book;
    book.open(file);
    QCOMPARE(book.rowCount(), 3);
    QCOMPARE(book.columnCount(), 8);
    const WorkbookRange v = book.read(3);
    struct Want {
        int row, column;
        WorkbookValue::Kind kind;
        QString text;
    };
    using K = WorkbookValue::Kind;
    // Each entry gives a cell, its kind and its text. A formula with an empty text as its result
    // reads as Empty, not as an empty Text; a logical result reads as True; an error keeps its
    // usual name. The long text of 9000 letters shows that a formula result is not cut off.
    const Want want[] = {{2, 1, K::Text, QStringLiteral("BOSCH")},      // ="BO"&"SCH"
                         {2, 3, K::Number, QStringLiteral("3")},        // =1+2
                         {2, 4, K::Number, QStringLiteral("12.5")},     // =B2*2
                         {2, 6, K::Boolean, QStringLiteral("True")},    // =1=1
                         {2, 7, K::Error, QStringLiteral("#DIV/0!")},   // =1/0
                         {2, 8, K::Date, QStringLiteral("2024-03-15")}, // =DATE(2024;3;15)
                         {3, 1, K::Text, QString(9000, QChar(0x0416))}, // =REPT("Ж";9000)
                         {3, 3, K::Empty, QString()},                   // =""
                         {3, 4, K::Text, QStringLiteral("12,50")},      // =IF(1;"12,50";0)
                         {3, 5, K::Number, QStringLiteral("1002")}};
    for (const Want& w : want) {
        QCOMPARE(v.value(w.row, w.column).kind, w.kind);
        QCOMPARE(v.text(w.row, w.column), w.text);
    }

    // Through the shop's reading: the brand, quantity and price of the formulas.
    const PriceListColumns columns = FindPriceListColumns(book.read(1), PriceListColumnNames{});
    const PriceListRow row = ReadPriceListRow(v, 2, columns);
    QCOMPARE(row.Brand, QStringLiteral("BOSCH"));
    QCOMPARE(row.Quantity, 3);
    QCOMPARE(row.Price, 12.5);
    QCOMPARE(row.ArtId, 1001);
}

namespace {
// One relationship target, the name under which the package really holds the sheet, and the error
// expected. Giving {} for entry sets an empty name; only leaving the member out gives the default
// path.
struct TargetCase {
    QString target;
    QString entry = QStringLiteral("xl/worksheets/sheet1.xml");
    QString error = {}; // empty: the sheet is read
};
} // namespace

// Relationship targets resolve from the folder of the part that holds them, absolute ones from
// the package root; none may climb out of the package.
void TestPriceListWorkbook::relationshipTargets_data() {
    QTest::addColumn<TargetCase>("c");
    QTest::addRow("relative") << TargetCase{QStringLiteral("worksheets/sheet1.xml")};
    QTest::addRow("absolute") << TargetCase{QStringLiteral("/xl/worksheets/sheet1.xml")};
    QTest::addRow("dot segments") << TargetCase{QStringLiteral("./worksheets/../worksheets/./sheet1.xml")};
    // The workbook part lies in xl, so one step up reaches the package root and is still allowed.
    QTest::addRow("to the root") << TargetCase{QStringLiteral("../sheet1.xml"), QStringLiteral("sheet1.xml")};
    QTest::addRow("percent-encoded") << TargetCase{QStringLiteral("worksheets/sheet%201.xml"),
                                                   QStringLiteral("xl/worksheets/sheet 1.xml")};
    const QString none = QStringLiteral("the workbook has no worksheet");
    // The sheet really is stored at the root under sheet1.xml. A resolver that ignored the surplus
    // steps up would find it and open the book, so the error proves that the target itself is
    // refused.
    QTest::addRow("above the root") << TargetCase{QStringLiteral("../../../sheet1.xml"), QStringLiteral("sheet1.xml"),
                                                  none};
    QTest::addRow("above the root, absolute")
        << TargetCase{QStringLiteral("/../sheet1.xml"), QStringLiteral("sheet1.xml"), none};
    // Each %2e%2e is decoded to two dots before the steps are counted: the first leads from xl to
    // the root, the second above it.
    QTest::addRow("encoded dots above the root")
        << TargetCase{QStringLiteral("%2e%2e/%2e%2e/sheet1.xml"), QStringLiteral("sheet1.xml"), none};
    QTest::addRow("encoded slash") << TargetCase{QStringLiteral("worksheets%2Fsheet1.xml"), {}, none};
    QTest::addRow("web address") << TargetCase{QStringLiteral("http://example.invalid/sheet1.xml"), {}, none};
    // This target resolves properly, but nothing is stored under the name. The error therefore
    // names the missing part instead of saying that there is no worksheet.
    QTest::addRow("missing part") << TargetCase{
        QStringLiteral("worksheets/sheet9.xml"), {}, QStringLiteral("lacks its part xl/worksheets/sheet9.xml")};
}

void TestPriceListWorkbook::relationshipTargets() {
    QFETCH(TargetCase, c);
    const QByteArray sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>BRAND</t></is></c></row>";
    const QString path = writeFile(QStringLiteral("target.xlsx"), xlsxPackage(sheet, {}, {}, c.target, c.entry));
    ReadWorkbookRange book;
    // Both ways out are checked. If the book opens, the row must expect no error and A1 must be
    // readable; if it throws, the row must expect an error and the message must contain it.
    try {
        book.open(path);
        QVERIFY2(c.error.isEmpty(), "opened");
        QCOMPARE(book.read(1).text(1, 1), QStringLiteral("BRAND"));
    } catch (const WorkbookError& e) {
        QVERIFY2(!c.error.isEmpty() && e.message().contains(c.error), qPrintable(e.message()));
    }
}

// A cell far to the right widens the used range but takes no memory for the columns before it.
void TestPriceListWorkbook::columnsPastZTakeNoRoom() {
    QByteArray rows;
    // XFD is column 16384, the last one a sheet can have. With 300 rows the used range spans
    // 4,915,200 cells, and storing even four bytes for each would take over 19 million bytes, more
    // than the 16 MB allowed below.
    for (int r = 1; r <= 300; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    const QString path = writeFile(QStringLiteral("xfd.xlsx"), xlsxPackage(rows));
    // Measured after the package is built, so only what the reader holds is counted.
    const qint64 before = heapInUse();
    ReadWorkbookRange book;
    book.open(path);
    const qint64 held = heapInUse() - before;
    QCOMPARE(book.rowCount(), 300);
    QCOMPARE(book.columnCount(), 16384);
    QVERIFY_THROWS_EXCEPTION(WorkbookError, book.read(1));
    // Column Z can still be read on its own, though whole rows are refused. It is empty here,
    // because each row has just the cell in XFD.
    QCOMPARE(book.readColumn(26, 300).text(300, 1), QString());
    QVERIFY2(held < 16 * 1024 * 1024, qPrintable(QString::number(held)));
}

void TestPriceListWorkbook::oversizedPartIsRefused() {
    QByteArray strings = "<si><t>a</t></si>";
    // 129 MB of blanks follow the only string, just over the limit of 128 MB. They compress so
    // well that the file stays under 2 MB, which shows that the limit is applied to the unpacked
    // size and not to the size on disk.
    strings += QByteArray(129 << 20, ' ');
    const QString path = writeFile(QStringLiteral("bomb.xlsx"), xlsxPackage("", strings));
    QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
    ReadWorkbookRange book;
    try {
        book.open(path);
        QFAIL("opened");
    } catch (const WorkbookError& e) {
        QVERIFY2(
            e.message().contains(QStringLiteral("xl/sharedStrings.xml of the workbook unpacks to more than 128 MB")),
            qPrintable(e.message()));
    }
}

void TestPriceListWorkbook::dateCellsOutOfRange_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    const int date = int(WorkbookValue::Kind::Date), number = int(WorkbookValue::Kind::Number);
    // Whole days are counted in the integer part and the time in the fraction: 45366 is 15 March
    // 2024 and .5 is noon. Day 2958465 is 31 December 9999, so the next number is past the
    // calendar and keeps its digits as text.
    QTest::addRow("a date") << 45366.5 << QStringLiteral("2024-03-15 12:00:00") << date;
    QTest::addRow("the last day") << 2958465.0 << QStringLiteral("9999-12-31") << date;
    QTest::addRow("past the last day") << 2958466.0 << QStringLiteral("2958466") << number;
    QTest::addRow("1e300") << 1e300 << QStringLiteral("1e+300") << number;
    QTest::addRow("-1e300") << -1e300 << QStringLiteral("-1e+300") << number;
    QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan") << number;
    QTest::addRow("infinite") << std::numeric_limits<double>::infinity() << QStringLiteral("inf") << number;
}

// A number in a date format that is no day of the calendar stays a number, in both formats.
void TestPriceListWorkbook::dateCellsOutOfRange() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(int, kind);

    // .xls: the written book's cell format switched to the built-in date format 14.
    XlsWorkbookWriter w;
    QVERIFY(w.setNumber(0, 0, value));
    QByteArray stream = w.workbookStream();
    qsizetype xf = -1;
    // Walks the records, each a 2-byte type, a 2-byte length and a body of that length. The
    // counter n moves only on records of type 0x00E0, because the test after && is not evaluated
    // for others; so xf ends at the sixteenth of them, the format used by the written cell.
    for (qsizetype p = 0, n = 0; p + 4 <= stream.size();
         p += 4 + qFromLittleEndian<quint16>(stream.constData() + p + 2))
        if (qFromLittleEndian<quint16>(stream.constData() + p) == 0x00E0 && n++ == 15)
            xf = p;
    QVERIFY(xf > 0);
    // Skips the 4-byte record header and the first 2 bytes of the body, then sets the low byte of
    // the little-endian number of the format. Length and offsets stay the same, so the rest of the
    // stream remains valid.
    stream[xf + 4 + 2] = 14;
    QStringList files = {
        writeFile(QStringLiteral("dates.xls"), compoundFileWithStream(QStringLiteral("Workbook"), stream))};
    // .xlsx, where the number can be written as text.
    if (std::isfinite(value)) {
        // The cell's s="1" selects the second xf, counted from 0, and that one carries format 14.
        // Seventeen significant digits are enough to bring a double back unchanged.
        const QByteArray styles = "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
        files << writeFile(
            QStringLiteral("dates.xlsx"),
            xlsxPackage("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>" + QByteArray::number(value, 'g', 17) + "</v></c></row>",
                        {}, styles));
    }
    for (const QString& file : files) {
        ReadWorkbookRange book;
        book.open(file);
        const WorkbookRange v = book.read(1);
        QCOMPARE(v.text(1, 1), text);
        QCOMPARE(int(v.value(1, 1).kind), kind);
    }
}

// The program's own .xls books come back whole: long texts run on across records.
void TestPriceListWorkbook::writtenBooksReadBackWhole() {
    XlsWorkbookWriter w;
    // A BIFF8 record body holds at most 8224 bytes. The Cyrillic text needs two bytes a letter,
    // 33282 in all, and the Latin one takes 8300 at one byte each, so both must continue in
    // further records.
    const QString longCyrillic = QString(16641, QChar(0x0416));
    const QString longLatin = QString(8300, QLatin1Char('x'));
    QVERIFY(w.setText(0, 0, QStringLiteral("BRAND")));
    QVERIFY(w.setText(0, 1, QStringLiteral("NEXT")));
    QVERIFY(w.setText(1, 0, longCyrillic));
    // The short texts and the number stored after the long ones must come back too; they would be
    // wrong if the reader lost its place at a record boundary.
    QVERIFY(w.setText(1, 1, QStringLiteral("after")));
    QVERIFY(w.setText(2, 0, longLatin));
    QVERIFY(w.setNumber(2, 1, 7.5));
    const QString path = m_dir.filePath(QStringLiteral("written.xls"));
    QVERIFY(w.save(path));
    ReadWorkbookRange book;
    book.open(path);
    const WorkbookRange v = book.read(book.rowCount());
    QCOMPARE(v.rows(), 3);
    QCOMPARE(v.text(2, 1), longCyrillic);
    QCOMPARE(v.text(2, 2), QStringLiteral("after"));
    QCOMPARE(v.text(3, 1), longLatin);
    QCOMPARE(v.text(3, 2), QStringLiteral("7.5"));
}

namespace {
// Gives the intact book that the damage cases patch. Its text of 9000 Cyrillic letters takes 18000
// bytes, so the stream is longer than the 4096 bytes below which a compound file keeps a stream in
// its mini stream.
QByteArray writtenBook() {
    XlsWorkbookWriter w;
    w.setText(0, 0, QStringLiteral("BRAND"));
    w.setText(1, 0, QString(9000, QChar(0x0416)));
    w.setNumber(1, 1, 2);
    return compoundFileWithStream(QStringLiteral("Workbook"), w.workbookStream());
}

quint32 at32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The file offset of the first record of a type in the workbook stream (which starts at 512).
qsizetype recordAt(const QByteArray& book, quint16 type) {
    for (qsizetype p = 512; p + 4 <= book.size();) {
        if (qFromLittleEndian<quint16>(book.constData() + p) == type)
            return p;
        p += 4 + qFromLittleEndian<quint16>(book.constData() + p + 2);
    }
    return -1;
}

// Overwrites as many bytes as are given, so the size of the file and all other offsets stay the
// same. The book is taken by value, which leaves the shared original intact for the next case.
QByteArray patched(QByteArray book, qsizetype at, const QByteArray& bytes) {
    return book.replace(at, bytes.size(), bytes);
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
} // namespace

// Damaged books: an error naming the file, or, where the damage can be read around, the cells
// that are still whole; never a read outside the file.
void TestPriceListWorkbook::damagedXlsThrows_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // empty: opens
    const QByteArray book = writtenBook();
    const QString damaged = QStringLiteral("the workbook is damaged");
    // Sector numbers count from the end of the 512-byte header, so sector n starts at 512 + n *
    // 512. Offset 48 of the header names the first sector of the directory and offset 76 the first
    // sector of the allocation table.
    const qsizetype dir = 512 + qsizetype(at32(book, 48)) * 512;
    const qsizetype fat = 512 + qsizetype(at32(book, 76)) * 512;
    const qsizetype sst = recordAt(book, 0x00FC);
    const qsizetype cell = recordAt(book, 0x00FD);
    // At 300 bytes not even the header is whole, so the file is not taken for a workbook at all.
    // With the full 512 bytes it is recognised, and the lack of sectors counts as damage.
    QTest::addRow("cut inside the header") << book.left(300) << QStringLiteral("not an Excel 97-2003 workbook");
    QTest::addRow("cut after the header") << book.left(512) << damaged;
    QTest::addRow("cut in the stream") << book.left(2048) << damaged;
    QTest::addRow("bad sector size") << patched(book, 30, QByteArray("\x20\x00", 2)) << damaged;
    QTest::addRow("sector table count past the file") << patched(book, 44, le32(0x7FFFFFFF)) << damaged;
    QTest::addRow("sector table outside the file") << patched(book, 76, le32(0x00FFFFFF)) << damaged;
    QTest::addRow("sector table count past its list")
        << patched(patched(book, 44, le32(20)), 68, le32(0x00FFFFFF)) << damaged;
    QTest::addRow("directory outside the file") << patched(book, 48, le32(0x00FFFFFF)) << damaged;
    // The allocation table has 4 bytes for each sector, naming the one that follows. The entry of
    // the directory's first sector is made to name that same sector, so a reader without a check
    // would follow the chain forever.
    QTest::addRow("directory chain loops")
        << patched(book, fat + qsizetype(at32(book, 48)) * 4, le32(at32(book, 48))) << damaged;
    // Directory entries are 128 bytes long, and the second one describes the workbook stream, with
    // its size at offset 120. 100 MB is more than the file has; the size 100 in the next case
    // falls below 4096 and sends the reader to a mini stream.
    QTest::addRow("stream larger than the file") << patched(book, dir + 128 + 120, le32(100u << 20)) << damaged;
    QTest::addRow("stream in a mini stream that is not there") << patched(book, dir + 128 + 120, le32(100)) << damaged;
    // The root entry names entry 2 as its child, and entry 2 names itself as its left neighbour,
    // so a search through the tree would come back to the same entry again and again.
    QTest::addRow("directory tree loops")
        << patched(patched(book, dir + 76, le32(2)), dir + 256 + 68, le32(2)) << damaged;
    // Changes the first letter of the stream's name, stored as UTF-16, from W to X, so no stream
    // with the expected name is found.
    QTest::addRow("no workbook stream") << patched(book, dir + 128, QByteArray("X\0", 2))
                                        << QStringLiteral("not an Excel 97-2003 workbook");
    QTest::addRow("sheet offset outside the stream")
        << patched(book, recordAt(book, 0x0085) + 4, le32(0x7FFFFFF0)) << damaged;
    // Writes over the type of an existing record, turning it into 0x002F, the record that marks an
    // encrypted book. Its length is kept, so the records after it are still found.
    QTest::addRow("password") << patched(book, recordAt(book, 0x0042), QByteArray("\x2F\x00", 2))
                              << QStringLiteral("protected by a password");
    // The first record's body starts with the version. The bytes 00 05 read as 0x0500, where BIFF8
    // has 0x0600.
    QTest::addRow("not BIFF8") << patched(book, 512 + 4, QByteArray("\x00\x05", 2)) << QStringLiteral("older than 97");
    // From here on the damage lies in the string table or the cells and can be read around, so the
    // empty error demands that both open() and read() succeed. The offsets count from the record
    // header: 8 is the number of strings, 12 the length of the first one.
    QTest::addRow("string count beyond the table") << patched(book, sst + 8, le32(0xFFFFFFFF)) << QString();
    QTest::addRow("string longer than its records") << patched(book, sst + 12, QByteArray("\xFF\xFF", 2)) << QString();
    // The cell record has its header, row, column and format in the first 10 bytes, and the string
    // index follows. The index is far beyond the two strings in the table.
    QTest::addRow("cell index past the table") << patched(book, cell + 10, le32(0x7FFFFFFF)) << QString();
    QTest::addRow("record longer than the stream") << patched(book, cell + 2, QByteArray("\xFF\xFF", 2)) << QString();
}

void TestPriceListWorkbook::damagedXlsThrows() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    ReadWorkbookRange book;
    try {
        book.open(writeFile(QStringLiteral("damaged.xls"), bytes));
        QVERIFY2(error.isEmpty(), "opened");
        // Reading stays inside the try block, because a book that opens despite its damage must
        // also give up its rows without an error.
        book.read(book.rowCount());
    } catch (const WorkbookError& e) {
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
        QVERIFY(e.message().contains(QStringLiteral("damaged.xls")));
    }
}

namespace {
// Two shared strings, "NAME" and "BOSCH"; sheet S with row 1 the names and the cell under test
// in row 7.
QByteArray sharedBook(const QByteArray& cell) {
    QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                      "<row r=\"7\"><c r=\"A7\"><v>1</v></c>" +
                      cell + "</row>";
    return xlsxPackage(rows, "<si><t>NAME</t></si><si><t>BOSCH</t></si>");
}
} // namespace

// A cell naming a shared string the workbook does not hold is damage, named with the workbook,
// the sheet and the cell; nothing is read in its place. A cell of that type without a value holds
// none.
void TestPriceListWorkbook::damagedSharedStringCells_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("error"); // empty: the cell reads empty
    // The table has the strings 0 and 1, so 2 is the first index past its end.
    QTest::addRow("past the table") << QByteArray("<c r=\"C7\" t=\"s\"><v>2</v></c>")
                                    << QStringLiteral("the cell C7 of the worksheet [S] refers to the shared string 2, "
                                                      "which the workbook does not hold (it has 2)");
    QTest::addRow("negative") << QByteArray("<c r=\"C7\" t=\"s\"><v>-1</v></c>")
                              << QStringLiteral("the cell C7 of the worksheet [S] refers to the shared string -1");
    // 4294967296 cut to 32 bits would be 0 and would quietly read as NAME. The message must show
    // the number as it was written.
    QTest::addRow("overflowing") << QByteArray("<c r=\"C7\" t=\"s\"><v>4294967296</v></c>")
                                 << QStringLiteral("refers to the shared string 4294967296");
    QTest::addRow("no number") << QByteArray("<c r=\"C7\" t=\"s\"><v>1x</v></c>")
                               << QStringLiteral("refers to the shared string 1x");
    // The cell has no reference of its own, so it takes the place after A7, which is B7, and the
    // error must name that place.
    QTest::addRow("placed by its order") << QByteArray("<c t=\"s\"><v>9</v></c>")
                                         << QStringLiteral("the cell B7 of the worksheet [S]");
    QTest::addRow("no value") << QByteArray("<c r=\"C7\" t=\"s\"/>") << QString();
}

void TestPriceListWorkbook::damagedSharedStringCells() {
    QFETCH(QByteArray, cell);
    QFETCH(QString, error);
    ReadWorkbookRange book;
    try {
        book.open(writeFile(QStringLiteral("damaged.xlsx"), sharedBook(cell)));
        QVERIFY2(error.isEmpty(), "opened");
        const WorkbookRange v = book.read(book.rowCount());
        // A7 holds the same digit as a shared index would, but without the type it is the plain
        // number 1, not BOSCH.
        QCOMPARE(v.text(7, 1), QStringLiteral("1"));
        QCOMPARE(v.text(7, 3), QString());
        // The cell C7 without a value does not widen the used range, which ends at B because of
        // the names in row 1.
        QCOMPARE(book.columnCount(), 2);
    } catch (const WorkbookError& e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot read the price list [damaged.xlsx]: ")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(error), qPrintable(e.message()));
    }
}

// The cell texts the tree-read parts gave, now read a piece at a time: blanks alone are no text,
// line ends and references are converted, only the first value counts, runs are joined, phonetic
// hints and other elements are left out, prefixes do not count.
void TestPriceListWorkbook::cellTextsAsTheTreeGaveThem_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("text");
    // The text is dropped even though xml:space asks for its blanks to be kept.
    QTest::addRow("blanks alone") << QByteArray(
                                         "<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> \r\n</t></is></c>")
                                  << QString();
    // Both a carriage return with a line feed and a lone carriage return become one line feed.
    // &#x416; and &#1046; are the same letter, written in hexadecimal and decimal, and a reference
    // with an unknown name stays as written.
    QTest::addRow("line ends and references")
        << QByteArray("<c r=\"A2\" t=\"str\"><v>a\r\nb\rc&amp;&#x416;&#1046;&lt;&bogus;</v></c>")
        << QStringLiteral("a\nb\nc&ЖЖ<&bogus;");
    QTest::addRow("first value") << QByteArray("<c r=\"A2\"><v>1</v><v>3</v></c>") << QStringLiteral("1");
    QTest::addRow("CDATA") << QByteArray("<c r=\"A2\" t=\"str\"><v><![CDATA[<b>\r\n]]></v></c>")
                           << QStringLiteral("<b>\n");
    // Only the first t of a run counts, so the x is dropped, and the y belongs to a phonetic hint.
    // What remains is BO, SCH and the blank with 1 from the t outside the runs.
    QTest::addRow("runs joined, hints left out")
        << QByteArray("<c r=\"A2\" t=\"inlineStr\"><is><r><t>BO</t><t>x</t></r><rPh><t>y</t></rPh>"
                      "<r><rPr/><t>SCH</t></r><t> 1</t></is></c>")
        << QStringLiteral("BOSCH 1");
    QTest::addRow("prefixed") << QByteArray("<x:c x:r=\"A2\" x:t=\"inlineStr\"><x:is><x:t>P</x:t></x:is></x:c>")
                              << QStringLiteral("P");
}

void TestPriceListWorkbook::cellTextsAsTheTreeGaveThem() {
    QFETCH(QByteArray, cell);
    QFETCH(QString, text);
    // B2 follows the cell under test, so its 5 shows that the reader found the end of that cell,
    // whatever it contained.
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NAME</t></is></c></row><row r=\"2\">" +
                            cell + "<c r=\"B2\"><v>5</v></c></row>";
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("texts.xlsx"), xlsxPackage(rows)));
    const WorkbookRange v = book.read(book.rowCount());
    QCOMPARE(v.text(2, 1), text);
    QCOMPARE(v.text(2, 2), QStringLiteral("5"));
}

// A text parted by comments, sections and processing instructions reads whole, as LibreOffice
// reads it (soffice --convert-to csv gave each text below).
void TestPriceListWorkbook::partedTextsReadWhole_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("text");
    const auto inlineCell = [](const char* item) {
        return "<c r=\"A2\" t=\"inlineStr\"><is>" + QByteArray(item) + "</is></c>";
    };
    QTest::addRow("comment") << inlineCell("<t>a<!--c-->b</t>") << QStringLiteral("ab");
    QTest::addRow("CDATA") << inlineCell("<t>a<![CDATA[x<y]]>b</t>") << QStringLiteral("ax<yb");
    QTest::addRow("processing instruction") << inlineCell("<t>a<?pi z?>b</t>") << QStringLiteral("ab");
    QTest::addRow("in a run") << inlineCell("<r><t>a<!--c-->b</t></r><r><t>c</t></r>") << QStringLiteral("abc");
    QTest::addRow("shared") << QByteArray("<c r=\"A2\" t=\"s\"><v>0</v></c>") << QStringLiteral("st");
    QTest::addRow("shared runs") << QByteArray("<c r=\"A2\" t=\"s\"><v>1</v></c>") << QStringLiteral("uvwx");
    QTest::addRow("number") << QByteArray("<c r=\"A2\"><v>1<!--c-->2</v></c>") << QStringLiteral("12");
    QTest::addRow("formula text") << QByteArray("<c r=\"A2\" t=\"str\"><v>a<?pi?>b</v></c>") << QStringLiteral("ab");
}

void TestPriceListWorkbook::partedTextsReadWhole() {
    QFETCH(QByteArray, cell);
    QFETCH(QString, text);
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\">" + cell + "</row>";
    // String 0 is s and t around a comment; string 1 joins u, v from the section and w in its
    // first run with x from the second. Parted strings must keep their places in the table as well
    // as their text.
    const QByteArray strings = "<si><t>s<!--c-->t</t></si><si><r><t>u<![CDATA[v]]>w</t></r><r><t>x</t></r></si>";
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("parted.xlsx"), xlsxPackage(rows, strings)));
    QCOMPARE(book.read(2).text(2, 1), text);
    // The same cell is read once more through a single-column block, since both ways must give the
    // whole text.
    QCOMPARE(book.readColumn(1, 2).text(2, 1), text);
}

// What XML does not allow is refused, named with the workbook, the sheet and the cell: texts
// that LibreOffice drops with the whole sheet, and references to no place on a sheet.
void TestPriceListWorkbook::illFormedCellsAreRefused_data() {
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("error");
    const auto inRow2 = [](const char* cell) {
        return "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\">" + QByteArray(cell) + "</row>";
    };
    const QString a2 = QStringLiteral("the cell A2 of the worksheet [S] is not well-formed: ");
    QTest::addRow("zero") << inRow2("<c r=\"A2\" t=\"str\"><v>ab&#0;cd</v></c>")
                          << a2 + QStringLiteral("it holds &#0;, which names no character XML allows");
    // U+10FFFF is the last code point there is, and this reference names the one after it.
    QTest::addRow("past U+10FFFF") << inRow2("<c r=\"A2\" t=\"inlineStr\"><is><t>a&#x110000;</t></is></c>")
                                   << a2 + QStringLiteral("it holds &#x110000;");
    QTest::addRow("surrogate") << inRow2("<c r=\"A2\" t=\"inlineStr\"><is><r><t>&#xD800;</t></r></is></c>")
                               << a2 + QStringLiteral("it holds &#xD800;");
    // 4294967306 is 2 to the power 32 plus 10. Kept in 32 bits it would wrap to 10, a line feed,
    // which XML allows, so the check must see the full number.
    QTest::addRow("wrapping number") << inRow2("<c r=\"A2\"><v>1&#4294967306;</v></c>")
                                     << a2 + QStringLiteral("it holds &#4294967306;");
    QTest::addRow("control character") << inRow2("<c r=\"A2\" t=\"str\"><v>a&#1;</v></c>")
                                       << a2 + QStringLiteral("it holds &#1;");
    QTest::addRow("not a character") << inRow2("<c r=\"A2\" t=\"str\"><v>a&#xFFFE;</v></c>")
                                     << a2 + QStringLiteral("it holds &#xFFFE;");
    QTest::addRow("control byte") << inRow2("<c r=\"A2\" t=\"str\"><v>a\x01</v></c>")
                                  << a2 + QStringLiteral("it holds the character U+0001, which XML does not allow");
    QTest::addRow("U+FFFF as bytes") << inRow2("<c r=\"A2\" t=\"str\"><v>\xEF\xBF\xBF</v></c>")
                                     << a2 + QStringLiteral("it holds the character U+FFFF");
    // The bytes D0 and 96 are one letter in UTF-8, but each of the two elements holds only half of
    // it. Text is checked for each element, so joining them does not make it valid.
    QTest::addRow("a character cut between runs")
        << inRow2("<c r=\"A2\" t=\"inlineStr\"><is><t>\xD0</t><t>\x96</t></is></c>")
        << a2 + QStringLiteral("it holds bytes that are no UTF-8");
    QTest::addRow("surrogate as bytes") << inRow2("<c r=\"A2\" t=\"str\"><v>\xED\xA0\x80</v></c>")
                                        << a2 + QStringLiteral("it holds bytes that are no UTF-8");
    QTest::addRow("in CDATA") << inRow2("<c r=\"A2\" t=\"str\"><v><![CDATA[\x02]]></v></c>")
                              << a2 + QStringLiteral("it holds the character U+0002");
    QTest::addRow("shared string") << inRow2("<c r=\"A2\" t=\"s\"><v>1</v></c>")
                                   << QStringLiteral("the cell A2 of the worksheet [S] refers to the shared string 1, "
                                                     "which is not well-formed: it holds &#0;");
    // The cell refers to the intact string 0, and no cell uses string 1. The book is refused all
    // the same, and the error names the string itself, as there is no cell to name.
    QTest::addRow("shared string no cell names")
        << inRow2("<c r=\"A2\" t=\"s\"><v>0</v></c>")
        << QStringLiteral("the shared string 1 of the workbook is not well-formed: it holds &#0;");
    QTest::addRow("row 0") << QByteArray("<row r=\"0\"><c><v>1</v></c></row>")
                           << QStringLiteral("the worksheet [S] has a row out of range");
    QTest::addRow("A0") << inRow2("<c r=\"A0\"><v>1</v></c>")
                        << QStringLiteral("the worksheet [S] has a bad cell reference A0");
    // XFE is column 16385, one past the last column XFD.
    QTest::addRow("XFE2") << inRow2("<c r=\"XFE2\"><v>1</v></c>")
                          << QStringLiteral("the worksheet [S] has a bad cell reference XFE2");
}

void TestPriceListWorkbook::illFormedCellsAreRefused() {
    QFETCH(QByteArray, rows);
    QFETCH(QString, error);
    ReadWorkbookRange book;
    try {
        // The second shared string is ill-formed in every run. It does not hide the errors of the
        // other rows, which must stand right at the start of the message, so errors in a cell are
        // reported ahead of a bad string that no cell names.
        book.open(writeFile(QStringLiteral("ill.xlsx"), xlsxPackage(rows, "<si><t>a</t></si><si><t>b&#0;</t></si>")));
        QFAIL("opened");
    } catch (const WorkbookError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot read the price list [ill.xlsx]: ") + error),
                 qPrintable(e.message()));
    }
}

// Blocks of one book keep their own places, a block may go back, and a sheet whose rows come out
// of order reads as it did.
void TestPriceListWorkbook::rowsReadInAnyOrder() {
    QByteArray rows;
    for (int r = 1; r <= 9; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) + "\"><v>" +
                QByteArray::number(r * 10) + "</v></c><c r=\"B" + QByteArray::number(r) + "\"><v>" +
                QByteArray::number(r) + "</v></c></row>";
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("order.xlsx"), xlsxPackage(rows)));
    // Two blocks of the same book are alive together and are read in turn in the loop below, so
    // neither may move the other's place in the sheet.
    const WorkbookRange all = book.read(9);
    const WorkbookRange column = book.readColumn(2, 9);
    // The rows go back, repeat and jump, while the second block is read at 10 - r: 7, 9, 1, 8, 8,
    // 2. Column A holds ten times the row number and column B the number itself, so a wrong row or
    // column shows at once.
    for (int r : {3, 1, 9, 2, 2, 8}) {
        QCOMPARE(all.text(r, 1), QString::number(r * 10));
        QCOMPARE(column.text(10 - r, 1), QString::number(10 - r));
    }

    // Row 3 comes in two parts with row 1 between them, and row 2 is absent. The parts must be
    // merged into one row, and the count is the highest row number, 3.
    const QByteArray shuffled = "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                "<c r=\"B1\"><v>2</v></c></row><row r=\"3\"><c r=\"B3\"><v>4</v></c></row>";
    book.open(writeFile(QStringLiteral("shuffled.xlsx"), xlsxPackage(shuffled)));
    QCOMPARE(book.rowCount(), 3);
    const WorkbookRange v = book.read(3);
    QCOMPARE(v.text(1, 2), QStringLiteral("2"));
    QCOMPARE(v.text(3, 1), QStringLiteral("3"));
    QCOMPARE(v.text(3, 2), QStringLiteral("4"));
    QCOMPARE(v.text(1, 1), QStringLiteral("1"));
}

// A long price list is read with the room of a row, not of the sheet: neither open() nor the
// reading of every cell holds the rows read.
void TestPriceListWorkbook::largeSheetTakesNoRoomPerRow() {
    const int rowCount = 8000;
    // Only the path outlives the block below. The strings and rows used to build the file are
    // freed at its end and do not count in the memory measured later.
    QString path;
    {
        QByteArray strings;
        for (int i = 0; i < 50; ++i)
            strings += "<si><t>BRAND " + QByteArray::number(i) + "</t></si>";
        QByteArray rows;
        rows.reserve(rowCount * 700);
        for (int r = 1; r <= rowCount; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\">";
            for (int c = 0; c < 26; ++c) {
                const QByteArray ref = QByteArray(1, char('A' + c)) + n;
                // Odd columns refer to one of the 50 shared strings, even ones hold a number
                // ending in .25. That makes 13 numbers and 13 texts in each row, 208,000 cells in
                // all.
                rows += c % 2 ? "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number((r + c) % 50) + "</v></c>"
                              : "<c r=\"" + ref + "\"><v>" + QByteArray::number(r * 100 + c) + ".25</v></c>";
            }
            rows += "</row>";
        }
        path = writeFile(QStringLiteral("long.xlsx"), xlsxPackage(rows, strings));
    }
    malloc_trim(0);
    const qint64 before = heapInUse();
    ReadWorkbookRange book;
    book.open(path);
    QCOMPARE(book.rowCount(), rowCount);
    QCOMPARE(book.columnCount(), 26);
    const qint64 opened = heapInUse() - before;
    // 4 MB for 8000 rows is about 524 bytes a row, or 20 bytes a cell, so keeping the sheet as
    // cell values would go over the bound.
    QVERIFY2(opened < 4 * 1024 * 1024, qPrintable(QString::number(opened)));

    const WorkbookRange v = book.read(rowCount);
    qint64 reading = 0;
    double sum = 0;
    for (int r = 1; r <= rowCount; ++r) {
        for (int c = 1; c <= 26; ++c)
            sum += v.value(r, c).number;
        // The heap is sampled every 1000 rows and the largest of the eight values is kept, so
        // growth in the middle of the reading is caught even if it is released before the end.
        if (r % 1000 == 0)
            reading = std::max(reading, heapInUse() - before);
    }
    QVERIFY2(reading < 8 * 1024 * 1024, qPrintable(QString::number(reading)));
    // After the whole pass the last row still reads correctly: A8000 is 800000.25, and for Z8000
    // the index is (8000 + 25) % 50 = 25, which is BRAND 25.
    QCOMPARE(v.text(rowCount, 1), QStringLiteral("%1.25").arg(rowCount * 100));
    QCOMPARE(v.text(rowCount, 26), QStringLiteral("BRAND %1").arg((rowCount + 25) % 50));
    // Repeats the sum over the even columns alone, using the formula by which the cells were made.
    // Multiples of 0.25 of this size are exact in a double, so the order of adding makes no
    // difference.
    double want = 0;
    for (int r = 1; r <= rowCount; ++r)
        for (int c = 0; c < 26; c += 2)
            want += r * 100 + c + 0.25;
    QCOMPARE(sum, want);
}

TARVELO_TEST_GUILESS_MAIN(TestPriceListWorkbook)
} // namespace price_list_workbook
#include "TestPriceListWorkbook.moc"
