#include "TestSupport.h"

#include "applicability/PriceListColumns.h"
#include "applicability/PriceListWorkbook.h"
#include "platform/AnsiCodec.h"

#include <QTemporaryDir>
#include <QtTest>

// stock.xlsx and stock.xls are the same sheet saved by LibreOffice from stock.fods
// (tests/data/pricelists/make-fixtures.sh): text, numbers, dates, an empty row and empty cells,
// Cyrillic, and a second sheet that must not be read.
class TestPriceListWorkbook : public QObject {
    Q_OBJECT

private:
    static QString fixture(const QString& name) { return QStringLiteral(TARVELO_TEST_DATA "/pricelists/") + name; }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;

private slots:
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
};

void TestPriceListWorkbook::workbooksReadAlike_data() {
    QTest::addColumn<QString>("file");
    QTest::addRow("xlsx") << fixture(QStringLiteral("stock.xlsx"));
    QTest::addRow("xls") << fixture(QStringLiteral("stock.xls"));
}

void TestPriceListWorkbook::workbooksReadAlike() {
    QFETCH(QString, file);
    ReadWorkbookRange book;
    book.open(file);
    QCOMPARE(book.rowCount(), 5);
    QCOMPARE(book.columnCount(), 7);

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
    for (int c = 1; c <= 28; ++c)
        row += "C" + QByteArray::number(c) + (c < 28 ? ";" : "\r\n");
    ReadWorkbookRange book;
    book.open(writeFile(QStringLiteral("wide.csv"), row + row));
    QCOMPARE(book.columnCount(), 28);
    QCOMPARE(ReadWorkbookRange::columnName(book.columnCount()), QStringLiteral("AB"));
    QVERIFY_THROWS_EXCEPTION(WorkbookError, book.read(1));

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
    QTest::addRow("broken zip") << QStringLiteral("broken.xlsx") << QByteArray("PK\x03\x04garbage", 11);
    QTest::addRow("broken xls") << QStringLiteral("broken.xls")
                                << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
                                              "garbage",
                                              15);
}

void TestPriceListWorkbook::unreadableFilesThrow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : writeFile(name, bytes);
    ReadWorkbookRange book;
    try {
        book.open(path);
        QFAIL("opened");
    } catch (const WorkbookError& e) {
        QVERIFY2(e.message().contains(name), qPrintable(e.message()));
    }
    QVERIFY(!book.isOpen());
}

namespace {
struct ColumnsCase {
    QList<QStringList> rows;
    PriceListColumnNames names = {};
    PriceListColumns want = {};
};
} // namespace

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

    PriceListColumns last;
    last.PriceColumn = 6;
    QTest::addRow("later column takes over") << ColumnsCase{{{"", "", "PRICE", "", "", "PRICE"}}, {}, last};

    PriceListColumnNames same;
    same.price = QStringLiteral("QUANTITY");
    PriceListColumns quantityFirst;
    quantityFirst.QuantityColumn = 1;
    QTest::addRow("quantity compared before price") << ColumnsCase{{{"QUANTITY"}}, same, quantityFirst};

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
struct RowCase {
    QStringList cells; // ART_ID, RELATED, QUANTITY, PRICE, BRAND
    PriceListRow want = {};
};
} // namespace

void TestPriceListWorkbook::rowValues_data() {
    QTest::addColumn<RowCase>("c");
    QTest::addRow("plain") << RowCase{{" 12 ", "7", "3", "12.5", " BOSCH "}, {12, 7, {}, "BOSCH", {}, 3, 12.5}};
    QTest::addRow("price with comma") << RowCase{{"1", "", "", "12,5"}, {1, 0, {}, {}, {}, 0, 12.5}};
    QTest::addRow("price with blank inside") << RowCase{{"1", "", "", "12 500,00"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("price with letters") << RowCase{{"1", "", "", "12.5 EUR"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("price with two separators") << RowCase{{"1", "", "", "1.250,5"}, {1, 0, {}, {}, {}, 0, 0}};
    QTest::addRow("quantity 3.0") << RowCase{{"1", "", "3.0", "1"}, {1, 0, {}, {}, {}, 0, 1}};
    QTest::addRow("empty id") << RowCase{{"", "x", "", ""}, {}};
    QTest::addRow("id beyond 32 bits") << RowCase{{"4294967296", "-5"}, {0, -5, {}, {}, {}, 0, 0}};
}

void TestPriceListWorkbook::rowValues() {
    QFETCH(RowCase, c);
    PriceListColumns columns;
    columns.ArtIdColumn = 1, columns.RelatedArtIdColumn = 2, columns.QuantityColumn = 3, columns.PriceColumn = 4;
    columns.BrandColumn = 5;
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
    const QString noIds = writeFile(QStringLiteral("noids.csv"), "BRAND;NUMBER_PART;PRICE\r\nA;1;2\r\n");
    QStringList log;
    QList<PriceListRow> rows;
    QStringList done;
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
    QCOMPARE(rows.size(), 8);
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
    reading.onRow = [&](int, const PriceListRow&, const QString&) { return ++seen < 2; };
    QVERIFY(
        !ReadShopPriceLists({fixture(QStringLiteral("stock.xlsx")), fixture(QStringLiteral("stock.xls"))}, reading));
    QCOMPARE(seen, 2);

    // An unreadable list goes to the caller.
    QVERIFY_THROWS_EXCEPTION(WorkbookError, ReadShopPriceLists({m_dir.filePath(QStringLiteral("none.xls"))}, reading));
}

QTEST_GUILESS_MAIN(TestPriceListWorkbook)
#include "TestPriceListWorkbook.moc"
