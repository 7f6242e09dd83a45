#include "platform/XlsWorkbookWriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <freexl.h>

#include <memory>

namespace {

// Reads the written book back through an independent reader of the format.
struct Book {
    const void* handle = nullptr;
    explicit Book(const QString& path) {
        if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK)
            handle = nullptr;
    }
    ~Book() {
        if (handle)
            freexl_close(handle);
    }
    QString sheetName() const {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, 0, &name);
        return QString::fromUtf8(name);
    }
    bool select() const { return freexl_select_active_worksheet(handle, 0) == FREEXL_OK; }
    QPair<unsigned, unsigned> size() const {
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        return {rows, cols};
    }
    QVariant cell(unsigned row, unsigned short col) const {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, row, col, &v) != FREEXL_OK)
            return QStringLiteral("<error>");
        switch (v.type) {
        case FREEXL_CELL_INT:
            return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(v.value.text_value);
        default:
            return QVariant();
        }
    }
};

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
        // A string longer than one record runs on into the next one.
        const QString longText = QString(6000, QChar(0x0416));
        QVERIFY(w.setText(3, 3, longText));
        const QString path = dir.filePath(QStringLiteral("cells.xls"));
        QVERIFY(w.save(path));

        Book book(path);
        QVERIFY(book.handle);
        QCOMPARE(book.sheetName(), QStringLiteral("TableBrands_1"));
        QVERIFY(book.select());
        QCOMPARE(book.size(), qMakePair(4u, 4u));
        QCOMPARE(book.cell(0, 1).toString(), QStringLiteral("QVR_BRA_ID"));
        QCOMPARE(book.cell(1, 0).toString(), QStringLiteral("Фильтр \"O'Neil\"\r\nвторая строка"));
        QCOMPARE(book.cell(1, 1).toDouble(), 5.0);
        QCOMPARE(book.cell(2, 1).toDouble(), -0.25);
        QCOMPARE(book.cell(2, 0).toString(), QStringLiteral("BRAND"));
        QVERIFY(!book.cell(3, 0).isValid());
        QVERIFY(!book.cell(2, 2).isValid());
        QCOMPARE(book.cell(3, 3).toString(), longText);
    }

    void largeBookNeedsMoreFatSectors() {
        // Over 6.8 MB the sector table no longer fits the header's list.
        XlsWorkbookWriter w;
        const int rows = 40000, cols = 8;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QVERIFY(w.setText(r, c, QStringLiteral("r%1c%2 текст").arg(r).arg(c)));
        const QString path = dir.filePath(QStringLiteral("large.xls"));
        QVERIFY(w.save(path));
        QVERIFY(QFileInfo(path).size() > 7 * 1024 * 1024);
        Book book(path);
        QVERIFY(book.handle);
        QVERIFY(book.select());
        QCOMPARE(book.size(), qMakePair(unsigned(rows), unsigned(cols)));
        QCOMPARE(book.cell(0, 0).toString(), QStringLiteral("r0c0 текст"));
        QCOMPARE(book.cell(rows - 1, cols - 1).toString(), QStringLiteral("r39999c7 текст"));
        QCOMPARE(book.cell(21377, 3).toString(), QStringLiteral("r21377c3 текст"));
    }

    void limits() {
        XlsWorkbookWriter w(QStringLiteral("a[b]:c*d?e/f\\g-and-a-name-longer-than-a-sheet-holds"));
        QVERIFY(!w.setText(XlsWorkbookWriter::MaxRows, 0, QStringLiteral("x")));
        QVERIFY(!w.setNumber(0, XlsWorkbookWriter::MaxColumns, 1));
        QVERIFY(!w.setText(0, 0, QString(XlsWorkbookWriter::MaxTextLength + 1, QLatin1Char('x'))));
        QVERIFY(w.setText(XlsWorkbookWriter::MaxRows - 1, XlsWorkbookWriter::MaxColumns - 1, QStringLiteral("x")));
        const QString path = dir.filePath(QStringLiteral("limits.xls"));
        QVERIFY(w.save(path));
        Book book(path);
        QVERIFY(book.handle);
        QCOMPARE(book.sheetName(), QStringLiteral("a_b__c_d_e_f_g-and-a-name-longe"));
        QVERIFY(book.select());
        QCOMPARE(book.cell(XlsWorkbookWriter::MaxRows - 1, XlsWorkbookWriter::MaxColumns - 1).toString(),
                 QStringLiteral("x"));
    }

    void unwritableTargetLeavesNothing() {
        XlsWorkbookWriter w;
        w.setNumber(0, 0, 1);
        QString why;
        QVERIFY(!w.save(dir.filePath(QStringLiteral("missing/book.xls")), &why));
        QVERIFY(!why.isEmpty());
    }
};

QTEST_MAIN(TestXlsWorkbookWriter)
#include "TestXlsWorkbookWriter.moc"
