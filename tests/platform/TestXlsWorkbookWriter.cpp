/*
 * Saves .xls books and compares what comes back with what was put in. Most tests fill a writer,
 * save to the temporary folder of the class and load the file into a Book, a map of cells made by
 * the program's own reader; one test has LibreOffice convert the book instead, so that a mistake
 * shared by writer and reader still shows. The rows of a data-driven test save under one file
 * name, so save() has to replace the book of the row before.
 */
#include "TestMain.h"
#include "platform/CsvTableReader.h"
#include "platform/XlsWorkbookReader.h"
#include "platform/XlsWorkbookWriter.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace xls_workbook_writer {

namespace {

using CellMap = std::map<std::pair<int, int>, QVariant>; // (row, column) -> text or number

// The book read back through the program's own reader.
struct Book {
    QString sheetName;
    CellMap cells;
    // A file that cannot be opened leaves the book empty, which then fails the caller's
    // comparisons of name or cell count.
    explicit Book(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const XlsWorkbookReader reader(f.readAll());
        sheetName = reader.sheetName();
        reader.forEachCell([&](const XlsWorkbookReader::Cell& c) {
            cells[{c.row, c.column}] =
                c.kind == XlsWorkbookReader::Cell::Kind::Text ? QVariant(c.text) : QVariant(c.number);
        });
    }
    QVariant cell(int row, int column) const {
        auto found = cells.find({row, column});
        // An invalid QVariant means that the reader reported no cell here; a cell with an empty
        // text would be valid.
        return found == cells.end() ? QVariant() : found->second;
    }
};

// LibreOffice, when installed, as an independent reader: the book converted to a ";" table in
// UTF-8, as rows of cell texts.
QList<QStringList> readWithLibreOffice(const QString& path, const QString& work) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    QProcess p;
    // The profile inside the work folder keeps this run apart from a LibreOffice the user has
    // open, which could otherwise take over the request. In the filter options 59 is the code of
    // ";", 34 that of the double quote, and 76 selects UTF-8.
    p.start(soffice, {QStringLiteral("--headless"),
                      QStringLiteral("-env:UserInstallation=file://") + work + QStringLiteral("/profile"),
                      QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"),
                      QStringLiteral("--outdir"), work, path});
    // Failures come back as one row with one cell, so the caller's row count fails; an empty list
    // is kept for LibreOffice not being installed.
    if (!p.waitForFinished(90000) || p.exitCode() != 0)
        return {{QStringLiteral("<conversion failed>")}};
    // The converter names its output after the book: office.xls gives office.csv.
    QFile csv(work + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return {{QStringLiteral("<no output>")}};
    QByteArray bytes = csv.readAll();
    // The buffer reads straight from bytes without a copy, so bytes must stay alive and unchanged
    // while the reader works.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvTableReader reader(buffer);
    QList<QStringList> rows;
    CsvRecord record;
    while (reader.next(record)) {
        QStringList cells;
        for (const CsvCell& c : record)
            cells << QString::fromUtf8(c.text);
        rows << cells;
    }
    return rows;
}

QString longText(int length, char16_t first) {
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += QChar(char16_t(first + i % 23));
    return s;
}

} // namespace

class TestXlsWorkbookWriter : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void cellsReadBack() {
        XlsWorkbookWriter w(QStringLiteral("TableBrands_1"));
        QVERIFY(w.setText(0, 0, QStringLiteral("BRAND")));
        QVERIFY(w.setText(0, 1, QStringLiteral("QVR_BRA_ID")));
        QVERIFY(w.setText(1, 0, QStringLiteral("Фильтр \"O'Neil\"\r\nвторая строка")));
        QVERIFY(w.setNumber(1, 1, 5));
        QVERIFY(w.setNumber(2, 1, -0.25));
        QVERIFY(w.setText(2, 0, QStringLiteral("BRAND"))); // shared with the header
        QVERIFY(w.setText(2, 2, QString()));               // a blank cell, not an empty shared string
        // U+00FF is the last character that fits the one-byte form.
        QVERIFY(w.setText(2, 3, QStringLiteral("caf\u00e9 \u00ff")));
        const QString path = dir.filePath(QStringLiteral("cells.xls"));
        QVERIFY(w.save(path));

        Book book(path);
        QCOMPARE(book.sheetName, QStringLiteral("TableBrands_1"));
        // Eight cells were set, but the blank one at (2, 2) is not reported by the reader.
        QCOMPARE(book.cells.size(), size_t(7));
        QCOMPARE(book.cell(0, 1).toString(), QStringLiteral("QVR_BRA_ID"));
        QCOMPARE(book.cell(1, 0).toString(), QStringLiteral("Фильтр \"O'Neil\"\r\nвторая строка"));
        QCOMPARE(book.cell(1, 1).toDouble(), 5.0);
        QCOMPARE(book.cell(2, 1).toDouble(), -0.25);
        QCOMPARE(book.cell(2, 0).toString(), QStringLiteral("BRAND"));
        QCOMPARE(book.cell(2, 3).toString(), QStringLiteral("caf\u00e9 \u00ff"));
        QVERIFY(!book.cell(2, 2).isValid());
    }

    // Texts longer than one record run on into CONTINUE records, in one-byte and in 16-bit
    // characters; each cell must come back whole and the cells after it in their places.
    void longTextsReadBackWhole_data() {
        QTest::addColumn<QStringList>("texts");
        // A record holds at most 8224 bytes of data. 8300 characters of 16 bits take 16600 bytes,
        // more than two records (16448); 16641 of them take 33282, just over four (32896).
        QTest::addRow("16-bit, 8300") << QStringList{longText(8300, u'\u0410'), QStringLiteral("next")};
        QTest::addRow("16-bit, 16641") << QStringList{longText(16641, u'\u0410'), QStringLiteral("next")};
        QTest::addRow("one-byte, 16641") << QStringList{longText(16641, u'a'), QStringLiteral("next")};
        // Neighbours differ in width, so the reader must switch between the two forms from text to
        // text; the surrogate pair at the end shows that the place is still right after them.
        QTest::addRow("both, the longest a cell holds") << QStringList{
            longText(XlsWorkbookWriter::MaxTextLength, u'a'), longText(XlsWorkbookWriter::MaxTextLength, u'\u0410'),
            longText(9000, u'\u00e0'), QStringLiteral("\U0001F600 pair")};
        QStringList many;
        // Lengths grow by 7 from 100 to 2193, before the number is added, and widths alternate, so
        // record ends fall at many different points within the texts. The number at the end also
        // marks each text as its own.
        for (int i = 0; i < 300; ++i)
            many << longText(100 + i * 7, i % 2 ? u'\u0410' : u'a') + QString::number(i);
        QTest::addRow("many across records") << many;
    }
    void longTextsReadBackWhole() {
        QFETCH(QStringList, texts);
        XlsWorkbookWriter w;
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY(w.setText(i, 0, texts[i]));
            QVERIFY(w.setNumber(i, 1, i));
        }
        const QString path = dir.filePath(QStringLiteral("long.xls"));
        QVERIFY(w.save(path));
        Book book(path);
        QCOMPARE(book.cells.size(), size_t(texts.size() * 2));
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(book.cell(i, 0).toString(), texts[i]);
            QCOMPARE(book.cell(i, 1).toDouble(), double(i));
        }
    }

    // The spreadsheet program reads the books the same way.
    void libreOfficeReadsTheBook() {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        // The quotes and the ";" in the first text also test the quoting of the converted table.
        const QStringList texts = {
            QStringLiteral("Фильтр \"O'Neil\"; x"),           longText(8300, u'\u0410'),   longText(16641, u'\u0410'),
            longText(XlsWorkbookWriter::MaxTextLength, u'a'), QStringLiteral("caf\u00e9"), QStringLiteral("last")};
        XlsWorkbookWriter w(QStringLiteral("Склад 2024 \U0001F600"));
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY(w.setText(i, 0, texts[i]));
            // Halves are exact in binary, so the expected texts are plainly "0.5", "1.5" and so
            // on.
            QVERIFY(w.setNumber(i, 1, i + 0.5));
        }
        const QString path = dir.filePath(QStringLiteral("office.xls"));
        QVERIFY(w.save(path));
        QTemporaryDir work;
        const QList<QStringList> rows = readWithLibreOffice(path, work.path());
        // This check comes before the indexing: a failed conversion has one row, and rows[i] would
        // run past it.
        QCOMPARE(rows.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].size(), 2);
            QCOMPARE(rows[i][0], texts[i]);
            QCOMPARE(rows[i][1], QString::number(i + 0.5));
        }
    }

    void largeBookNeedsMoreFatSectors() {
        // Over 6.8 MB the sector table no longer fits the header's list.
        XlsWorkbookWriter w;
        const int rows = 40000, cols = 8;
        // Every text is different, so none can be shared and the book really grows to the size
        // wanted.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QVERIFY(w.setText(r, c, QStringLiteral("r%1c%2 текст").arg(r).arg(c)));
        const QString path = dir.filePath(QStringLiteral("large.xls"));
        QVERIFY(w.save(path));
        // The header lists 109 table sectors, each with 128 entries for sectors of 512 bytes: 109
        // * 128 * 512 = 7143424 bytes. The 7340032 asked for here lies above that, so the book
        // must have used the further list.
        QVERIFY(QFileInfo(path).size() > 7 * 1024 * 1024);
        Book book(path);
        QCOMPARE(book.cells.size(), size_t(rows * cols));
        QCOMPARE(book.cell(0, 0).toString(), QStringLiteral("r0c0 текст"));
        QCOMPARE(book.cell(rows - 1, cols - 1).toString(), QStringLiteral("r39999c7 текст"));
        // A cell far from both ends, to catch a sector chain that goes wrong in the middle.
        QCOMPARE(book.cell(21377, 3).toString(), QStringLiteral("r21377c3 текст"));
    }

    void limits() {
        XlsWorkbookWriter w(QStringLiteral("a[b]:c*d?e/f\\g-and-a-name-longer-than-a-sheet-holds"));
        // The limits are counts, so the index equal to the limit is the first one refused; the
        // last valid row and column are accepted below.
        QVERIFY(!w.setText(XlsWorkbookWriter::MaxRows, 0, QStringLiteral("x")));
        QVERIFY(!w.setNumber(0, XlsWorkbookWriter::MaxColumns, 1));
        QVERIFY(!w.setText(0, 0, QString(XlsWorkbookWriter::MaxTextLength + 1, QLatin1Char('x'))));
        QVERIFY(w.setText(XlsWorkbookWriter::MaxRows - 1, XlsWorkbookWriter::MaxColumns - 1, QStringLiteral("x")));
        const QString path = dir.filePath(QStringLiteral("limits.xls"));
        QVERIFY(w.save(path));
        Book book(path);
        QCOMPARE(book.sheetName, QStringLiteral("a_b__c_d_e_f_g-and-a-name-longe"));
        QCOMPARE(book.cell(XlsWorkbookWriter::MaxRows - 1, XlsWorkbookWriter::MaxColumns - 1).toString(),
                 QStringLiteral("x"));
    }

    // A cut at 31 units never leaves half of a surrogate pair in the sheet name.
    void sheetNameKeepsPairsWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("want");
        const QString face = QStringLiteral("\U0001F600");
        // The pair takes units 31 and 32. A cut at 31 would keep its first half, so the whole pair
        // goes and 30 units remain.
        QTest::addRow("pair across the cut")
            << QString(30, QLatin1Char('a')) + face + QStringLiteral("b") << QString(30, QLatin1Char('a'));
        // 29 units and the pair make exactly 31, so the pair stays and only the "b" is dropped.
        QTest::addRow("pair just inside")
            << QString(29, QLatin1Char('a')) + face + QStringLiteral("b") << QString(29, QLatin1Char('a')) + face;
    }
    void sheetNameKeepsPairsWhole() {
        QFETCH(QString, name);
        QFETCH(QString, want);
        XlsWorkbookWriter w(name);
        QVERIFY(w.setText(0, 0, QStringLiteral("x")));
        const QString path = dir.filePath(QStringLiteral("pair.xls"));
        QVERIFY(w.save(path));
        const QString got = Book(path).sheetName;
        QCOMPARE(got, want);
        // back() needs a name that is not empty; the comparison above has ended the test
        // otherwise.
        QVERIFY(!got.back().isHighSurrogate());
    }

    void unwritableTargetLeavesNothing() {
        XlsWorkbookWriter w;
        w.setNumber(0, 0, 1);
        QString why;
        // The folder "missing" was never made, and save() must report that with a reason instead
        // of creating it.
        QVERIFY(!w.save(dir.filePath(QStringLiteral("missing/book.xls")), &why));
        QVERIFY(!why.isEmpty());
    }
};

TARVELO_TEST_MAIN(TestXlsWorkbookWriter)
} // namespace xls_workbook_writer
#include "TestXlsWorkbookWriter.moc"
