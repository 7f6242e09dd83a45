/*
 * Builds small workbooks as zip archives in a temporary folder, splices a document type
 * declaration into one part of each, and expects opening to fail with a message naming that part.
 * Each data row picks the part, the bytes to put around its content and the raw text of cell B1.
 * One row alters nothing and shows that the same archive opens and reads when no declaration is
 * there.
 */
#include "TestMain.h"
#include "TestSupport.h"

#include "ZipBuilder.h"
#include "platform/PriceListWorkbook.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace xlsx_package {

// The parts of a workbook carry no document type declaration: one is refused, named with the
// workbook and the part, whichever reader reads the part and whatever it declares, so that no
// entity of it is read as text (pugixml leaves "&e;" as written, other readers expand it or drop
// the row).
class TestXlsxPackage : public QObject {
    Q_OBJECT

private slots:
    void documentTypesAreRefused_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("before"); // the part's root, and after it
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("cell"); // B1's text as written
        QTest::addColumn<bool>("utf16");
        const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
        // The control row: an empty part name matches no entry, so the archive stays as built and
        // both cells must be read back.
        QTest::addRow("none") << QString() << QByteArray() << QByteArray() << QByteArray("[x]") << false;
        QTest::addRow("sheet, an entity in a cell")
            << sheet << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY e \"ent\">]>") << QByteArray()
            << QByteArray("[&e;]") << false;
        // In UTF-16 each character of the declaration takes two bytes, so a plain byte search for
        // its opening would not find it.
        QTest::addRow("sheet in UTF-16") << sheet << QByteArray("<!DOCTYPE worksheet [<!ENTITY e \"ent\">]>")
                                         << QByteArray() << QByteArray("[&e;]") << true;
        // Here the declaration follows the closing root tag, so a check that stops at the root
        // element would miss it.
        QTest::addRow("sheet, after its root")
            << sheet << QByteArray() << QByteArray("<!DOCTYPE worksheet>") << QByteArray("[x]") << false;
        QTest::addRow("shared strings, an entity declared elsewhere")
            << QStringLiteral("xl/sharedStrings.xml")
            << QByteArray("<!DOCTYPE sst PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">")
            << QByteArray() << QByteArray("[x]") << false;
        // Each entity holds ten references to the one before: l1 stands for 10 copies of "lol", l2
        // for 100, and l9 for a thousand million, about 3 GB of text if a reader expanded it.
        QByteArray laughs = "<!DOCTYPE workbook [<!ENTITY l0 \"lol\">";
        for (int i = 1; i < 10; ++i)
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                      QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
        QTest::addRow("workbook, entities that grow")
            << QStringLiteral("xl/workbook.xml") << laughs + "]>" << QByteArray() << QByteArray("[&l9;]") << false;
        QTest::addRow("relationships, an outside file")
            << QStringLiteral("xl/_rels/workbook.xml.rels")
            << QByteArray("<!DOCTYPE Relationships [<!ENTITY p SYSTEM \"file:///etc/passwd\">]>") << QByteArray()
            << QByteArray("[&p;]") << false;
        QTest::addRow("styles") << QStringLiteral("xl/styles.xml") << QByteArray("<!DOCTYPE styleSheet>")
                                << QByteArray() << QByteArray("[x]") << false;
        QTest::addRow("package relationships")
            << QStringLiteral("_rels/.rels") << QByteArray("<!DOCTYPE Relationships>") << QByteArray()
            << QByteArray("[x]") << false;
    }
    void documentTypesAreRefused() {
        QFETCH(QString, part);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, cell);
        QFETCH(bool, utf16);
        // A1 takes entry 0 of the shared strings and B1 carries its text inline, so the control
        // row goes through both ways of storing text. The cell bytes go in unescaped, which keeps
        // an entity reference a reference.
        const QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>" +
                                cell + "</t></is></c></row>";
        auto entries = xlsxEntries(rows, "<si><t>a b</t></si>", "<cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs>");
        // Added before the loop, which finds parts by name in this list, so that the package
        // relationships can be altered like the others.
        entries << qMakePair(QStringLiteral("_rels/.rels"),
                             QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                        "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                                        "openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                                        "Target=\"xl/workbook.xml\"/></Relationships>"));
        for (auto& [name, bytes] : entries)
            if (name == part) {
                // The declaration is joined on before the encoding step, so that the whole part is
                // in one encoding and the byte order mark comes first.
                bytes = before + bytes + after;
                if (utf16)
                    bytes = QStringEncoder(QStringEncoder::Utf16LE,
                                           QStringEncoder::Flag::WriteBom)(QString::fromUtf8(bytes));
            }
        const QString path = m_dir.filePath(QStringLiteral("doctype.xlsx"));
        writeBytes(path, zipArchive(entries));

        ReadWorkbookRange book;
        try {
            book.open(path);
            // Refusal has to come from open() itself: getting this far with a part named fails the
            // row before any cell is read.
            QVERIFY2(part.isEmpty(), "opened");
            const WorkbookRange v = book.read(1);
            QCOMPARE(v.text(1, 1), QStringLiteral("a b"));
            QCOMPARE(v.text(1, 2), QString::fromUtf8(cell));
        } catch (const WorkbookError& e) {
            // The whole message is compared, so a refusal that names a different part, or an error
            // for another reason, fails too.
            QCOMPARE(e.message(),
                     QStringLiteral("Cannot read the price list [doctype.xlsx]: the part %1 of the workbook "
                                    "holds a document type declaration, which no workbook part carries")
                         .arg(part));
        }
    }

private:
    QTemporaryDir m_dir;
};

TARVELO_TEST_GUILESS_MAIN(TestXlsxPackage)
} // namespace xlsx_package
#include "TestXlsxPackage.moc"
