#include "ExportTestContext.h"
#include "LineTable.h"
#include "TestMain.h"

#include "applicability/ShopCells.h"
#include "export/LabelledValueText.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"
#include "run/ExportText.h"

#include <QtTest>

namespace text_cell {

class TestTextCell : public QObject {
    Q_OBJECT
private slots:
    void cleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        // clang-format off
        QTest::addRow("apostrophe, semicolon, quote") << "O'Ne;il \"X\"" << QByteArray("\"O`Ne|il `X`\"");
        QTest::addRow("CR, LF and TAB one blank each") << "a\r\nb\tc\n" << QByteArray("\"a  b c \"");
        QTest::addRow("empty")                        << ""             << QByteArray("\"\"");
        QTest::addRow("cyrillic in the code page")    << "Ёж'"          << QByteArray("\"\xa8\xe6`\"");
        QTest::addRow("outside the code page")        << "a\u4e2d;"     << QByteArray("\"a?|\"");
        // clang-format on
    }
    void cleaning() {
        QFETCH(QString, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(TextCell("\"", text), cell);
    }

    // Codes keep their semicolons: only the quotes that would close the cell go.
    void quoteCleaningKeepsSemicolons() {
        QCOMPARE(QuoteCleanText("A;B 'x' \"y\""), QByteArray("A;B `x` `y`"));
        QCOMPARE(QuoteCleanText("\xa8;"), QByteArray("\xa8;"));
    }

    // Every form of cell is one line, but for the line feeds that join the entries of a
    // multi-line cell; the quote-only cleaning of hex names and the shop description keeps
    // what it is given.
    void cellForms_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("clean");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("quotes");
        // clang-format off
        QTest::addRow("quotes and semicolon") << QByteArray("O'N;\"x\"")
            << QByteArray("O`N|`x`") << QByteArray("O`N|`x`") << QByteArray("O`N;`x`") << QByteArray("O`N;`x`");
        QTest::addRow("CR LF inside a value") << QByteArray("front\r\nleft")
            << QByteArray("front  left") << QByteArray("front \nleft") << QByteArray("front  left")
            << QByteArray("front\r\nleft");
        QTest::addRow("entries joined by LF") << QByteArray("A[=>]1\nB[=>]2\n")
            << QByteArray("A[=>]1 B[=>]2 ") << QByteArray("A[=>]1\nB[=>]2\n") << QByteArray("A[=>]1 B[=>]2 ")
            << QByteArray("A[=>]1\nB[=>]2\n");
        QTest::addRow("tab") << QByteArray("12\tmm")
            << QByteArray("12 mm") << QByteArray("12 mm") << QByteArray("12 mm") << QByteArray("12\tmm");
        // clang-format on
    }
    void cellForms() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, clean);
        QFETCH(QByteArray, lines);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, quotes);
        QCOMPARE(CleanCellText(text), clean);
        QCOMPARE(CleanLinesText(text), lines);
        QCOMPARE(CodeCellText(text), code);
        QCOMPARE(QuoteCleanText(text), quotes);
        // The same rule on the text side of the shop cells and of the labelled texts.
        QCOMPARE(toAnsi(ShopCells::clean(fromAnsi(text))), clean);
        LabelledValueText labelled;
        labelled.add(QStringLiteral("L[=>]"), fromAnsi(text));
        QCOMPARE(labelled.text().count(u'\n'), 1);
        QCOMPARE(toAnsi(labelled.text()), "L[=>]" + OneLineText(text) + "\n");
    }

    // With the "=" opener a spreadsheet takes the quotes only at the cell's start, so a ";"
    // inside would split the cell: it becomes ", ". The plain opener keeps it inside the quotes.
    void openerCells_data() {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("cell");
        // clang-format off
        QTest::addRow("equals, semicolon")     << QByteArray(";=\"") << QByteArray("AB;X")   << QByteArray(";=\"AB, X\"");
        QTest::addRow("equals, two")           << QByteArray(";=\"") << QByteArray(";A;")    << QByteArray(";=\", A, \"");
        QTest::addRow("plain keeps it")        << QByteArray(";\"")  << QByteArray("AB;X")   << QByteArray(";\"AB;X\"");
        QTest::addRow("equals, line break")    << QByteArray(";=\"") << QByteArray("A\r\nB") << QByteArray(";=\"A  B\"");
        QTest::addRow("plain, line break")     << QByteArray(";\"")  << QByteArray("A\tB")   << QByteArray(";\"A B\"");
        // clang-format on
    }
    void openerCells() {
        QFETCH(QByteArray, opener);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, cell);
        QCOMPARE(OpenerCell(opener, text), cell);
        QCOMPARE(toAnsi(OpenerCell(fromAnsi(opener), fromAnsi(text))), cell);
    }

    // A row as the exporters build it: the first text cell opens with a bare quote, later ones
    // with TextCellOpener, read per row, so a change of CheckBox106 during the run shows at once.
    void equalsOpenerInAWrittenTable() {
        ExportTestContext t;
        ExportTableFile::Table table;
        table.stem = QStringLiteral("TableCells");
        table.header = "BRAND;CODE;QVR_ID";
        table.tag = QStringLiteral("ExportTableCells");
        QVERIFY(runLines(t.ctx, table, 2, [&t](int n) {
            t.equalsOpener = n == 1; // ticked for the first row, off for the second
            return TextCell("\"", QStringLiteral("B'r;and\"")) + TextCell(TextCellOpener(t.ctx), QStringLiteral("007")) +
                   ";" + QByteArray::number(42);
        }));
        QCOMPARE(readBytes(t.out(QStringLiteral("TableCells_1.csv"))), QByteArray("BRAND;CODE;QVR_ID\r\n"
                                                                                  "\"B`r|and`\";=\"007\";42\r\n"
                                                                                  "\"B`r|and`\";\"007\";42\r\n"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTextCell)
} // namespace text_cell
#include "TestTextCell.moc"
