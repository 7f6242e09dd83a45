#include "ExportTestContext.h"
#include "LineTable.h"

#include "export/TextCell.h"
#include "export/engine/ExportText.h"

#include <QtTest>

class TestTextCell : public QObject {
    Q_OBJECT
private slots:
    void cleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cell");
        // clang-format off
        QTest::addRow("apostrophe, semicolon, quote") << "O'Ne;il \"X\"" << QByteArray("\"O`Ne|il `X`\"");
        QTest::addRow("line feed stays")              << "a\nb"         << QByteArray("\"a\nb\"");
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

QTEST_GUILESS_MAIN(TestTextCell)
#include "TestTextCell.moc"
