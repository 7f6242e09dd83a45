/*
 * Calls the helpers of EbayTableFile directly, without a run or a catalogue: quoting a cell,
 * choosing separators, encoding a line, making a brand's file word and reading the line limit.
 * Apart from cells(), each test takes its inputs and results from its _data function. Only
 * encoding() changes the shared code page, which cleanup() then resets.
 */
#include "ebay/EbayTableFile.h"
#include "TestMain.h"
#include "platform/AnsiCodec.h"

#include <QTest>

namespace ebay_table_file {

// The cell rules every table of the eBay window follows.
class TestEbayTableFile : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    void cells() {
        // Quotes are doubled; the semicolon and the line break stay as they are, since the outer
        // quotes hold the cell together.
        QCOMPARE(EbayTableFile::textCell(QStringLiteral("a \"b\"; c\r\nd")), QStringLiteral("\"a \"\"b\"\"; c\r\nd\""));
        QCOMPARE(EbayTableFile::textCell(QString()), QStringLiteral("\"\""));
        QCOMPARE(EbayTableFile::listSeparator(0), std::optional<QString>(QStringLiteral(";")));
        QCOMPARE(EbayTableFile::listSeparator(1), std::optional<QString>(QStringLiteral(",")));
        QCOMPARE(EbayTableFile::listSeparator(2), std::optional<QString>(QStringLiteral("\t")));
        // No choice made: there is no fallback separator, so the caller has to deal with the
        // missing value.
        QCOMPARE(EbayTableFile::listSeparator(-1), std::nullopt);
        // The operator's text is taken literally, percent signs included; with the flag off it is
        // ignored.
        QCOMPARE(EbayTableFile::inCellNewLine(true, QStringLiteral("%0d%0a")), QStringLiteral("%0d%0a"));
        QCOMPARE(EbayTableFile::inCellNewLine(false, QStringLiteral("%0d%0a")), QStringLiteral("\n"));
    }

    void encoding_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // The accented letter is missing from this code page and becomes its nearest plain letter,
        // e, rather than a question mark.
        QTest::addRow("windows-1251") << QByteArray("windows-1251") << QByteArray("\"\xc0\xe2\xf2\xee\" ? e\r\n");
        QTest::addRow("windows-1252") << QByteArray("windows-1252") << QByteArray("\"????\" ? \xe9\r\n");
    }
    // The input has no line end, so the CR LF in the expected bytes comes from encodeLine.
    void encoding() {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, bytes);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        // Cyrillic, a character neither code page has, and a Latin letter with an accent (its own
        // byte, or its best fit).
        QCOMPARE(EbayTableFile::encodeLine(QString::fromUtf8("\"Авто\" \xe2\x82\xbf \xc3\xa9")), bytes);
    }

    void brandFileWord_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("word");
        QTest::addRow("blanks and symbols go") << " Bosch-Rexroth & Co. " << "BOSCHREXROTHCO";
        QTest::addRow("digits stay") << "3M 2000" << "3M2000";
        QTest::addRow("letters outside ASCII go") << QString::fromUtf8("ЛАДА Lada") << "LADA";
        // An accented Latin letter is reduced to its base letter, so Ö gives O, whereas the
        // Cyrillic letters above are dropped.
        QTest::addRow("accents as the tables write them") << QString::fromUtf8("LEMFÖRDER") << "LEMFORDER";
        QTest::addRow("symbols only") << "***" << "";
    }
    void brandFileWord() {
        QFETCH(QString, caption);
        QFETCH(QString, word);
        QCOMPARE(EbayTableFile::BrandFileWord(caption), word);
    }

    void lineLimit_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("limit");
        // Text that is no number gives 10000, while a number below 300 is raised to 300.
        QTest::addRow("abc") << "abc" << 10000;
        QTest::addRow("0") << "0" << 300;
        QTest::addRow("-5") << "-5" << 300;
        QTest::addRow("300") << "300" << 300;
        QTest::addRow("301") << "301" << 301;
    }
    void lineLimit() {
        QFETCH(QString, edit);
        QFETCH(int, limit);
        QCOMPARE(EbayTableFile::lineLimit(edit), limit);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayTableFile)
} // namespace ebay_table_file
#include "TestEbayTableFile.moc"
