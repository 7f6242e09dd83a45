/*
 * Pins the exact results of the text helpers: replacement that ignores case, cutting out what
 * stands between two tags, hex and Base64 output, and the clean-up of part numbers. Qt Test fills
 * a table in each slot whose name ends in _data, then runs the slot of the same name once per row.
 * The tables pass QByteArray, while replaceAllTextOnUnicode and unicodeForms pass QString to the
 * same helpers.
 */
#include "common/TextHelpers.h"

#include "TestMain.h"

#include <QtTest>

namespace text_helpers {

// Cyrillic in windows-1251 bytes, written as hex so that no codec stands between test and code.
class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    // The column names and types here must agree with the QFETCH lines of replaceAllText, since Qt
    // Test looks them up by name only at run time.
    void replaceAllText_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("oldPattern");
        QTest::addColumn<QByteArray>("newPattern");
        QTest::addColumn<QByteArray>("expected");
        // clang-format off
        QTest::addRow("latin any case")       << QByteArray("Bosch BOSCH bosch") << QByteArray("bosch") << QByteArray("X") << QByteArray("X X X");
        // 0xC0 and 0xE0 are one letter in two cases. The first two bytes match and become 0xE1;
        // the third has no partner left and stays 0xC0.
        QTest::addRow("cyrillic, no overlap") << QByteArray("\xc0\xc0\xc0") << QByteArray("\xe0\xe0") << QByteArray("\xe1") << QByteArray("\xe1\xc0");
        QTest::addRow("semicolons")           << QByteArray("a;b;") << QByteArray(";") << QByteArray("|") << QByteArray("a|b|");
        // Three letters become six. A search that went on inside the inserted text would find the
        // pattern again and never end.
        QTest::addRow("inserted text not searched again") << QByteArray("aaa") << QByteArray("a") << QByteArray("aa") << QByteArray("aaaaaa");
        // Matches are taken at 0 and 2, so the one starting at 1, which overlaps both, does not
        // count.
        QTest::addRow("matches left to right") << QByteArray("aaaa") << QByteArray("aa") << QByteArray("b") << QByteArray("bb");
        QTest::addRow("new pattern keeps its case") << QByteArray("Bosch") << QByteArray("BOSCH") << QByteArray("bosch") << QByteArray("bosch");
        // An empty pattern would fit at each position, so the rule is that the source comes back
        // unchanged.
        QTest::addRow("empty old pattern")    << QByteArray("abc") << QByteArray() << QByteArray("x") << QByteArray("abc");
        QTest::addRow("empty source")         << QByteArray() << QByteArray("a") << QByteArray("x") << QByteArray();
        QTest::addRow("no match")             << QByteArray("abc") << QByteArray("d") << QByteArray("x") << QByteArray("abc");
        QTest::addRow("pattern longer than source") << QByteArray("ab") << QByteArray("abc") << QByteArray("x") << QByteArray("ab");
        QTest::addRow("empty new pattern deletes") << QByteArray("x;y;") << QByteArray(";") << QByteArray() << QByteArray("xy");
        QTest::addRow("nothing left")         << QByteArray(";;") << QByteArray(";") << QByteArray() << QByteArray();
        // The two cases are 16 apart here (0xA8 and 0xB8), not 32 as in the main alphabet, so
        // flipping bit 0x20 cannot find this pair.
        QTest::addRow("yo pair 184/168")      << QByteArray("\xa8\xb8") << QByteArray("\xb8") << QByteArray("-") << QByteArray("--");
        QTest::addRow("serbian dje 144/128")  << QByteArray("\x80\x90") << QByteArray("\x90") << QByteArray("-") << QByteArray("--");
        // These two are 15 apart (0xA5 and 0xB4), and the pair 0xA3 and 0xBC below is 25 apart: no
        // single offset covers the letters outside the main alphabet.
        QTest::addRow("ukrainian ghe 180/165") << QByteArray("\xa5\xb4") << QByteArray("\xa5") << QByteArray("-") << QByteArray("--");
        QTest::addRow("ukrainian yi 191/175") << QByteArray("\xaf\xbf") << QByteArray("\xbf") << QByteArray("-") << QByteArray("--");
        // The last pair of the main alphabet, 32 apart, guards the upper end of that range against
        // an off-by-one limit.
        QTest::addRow("ya 255/223")           << QByteArray("\xdf\xff") << QByteArray("\xff") << QByteArray("-") << QByteArray("--");
        QTest::addRow("ja 188/163")           << QByteArray("\xa3\xbc") << QByteArray("\xbc") << QByteArray("-") << QByteArray("--");
        // Bytes one bit 0x20 apart that are no case pair match only themselves.
        QTest::addRow("brackets are no pair") << QByteArray("[{") << QByteArray("{") << QByteArray("-") << QByteArray("[-");
        // 0x40 and 0x60 lie just before A and a, so a letter range that starts one too low would
        // wrongly pair them.
        QTest::addRow("at and backquote")     << QByteArray("@`") << QByteArray("@") << QByteArray("-") << QByteArray("-`");
        QTest::addRow("digits exact")         << QByteArray("1\x11") << QByteArray("1") << QByteArray("-") << QByteArray("-\x11");
        QTest::addRow("number sign 185 exact") << QByteArray("\xb9\x99") << QByteArray("\xb9") << QByteArray("-") << QByteArray("-\x99");
        // 0x80 does have a case partner, 0x90 in the row above, but not 0xA0, which differs from
        // it by bit 0x20.
        QTest::addRow("nbsp 160 exact")       << QByteArray("\xa0\x80") << QByteArray("\xa0") << QByteArray("-") << QByteArray("-\x80");
        // The lengths are passed because QByteArray would otherwise stop at the first zero byte.
        // The pattern would then be empty and nothing would be replaced.
        QTest::addRow("zero bytes")           << QByteArray("a\0b", 3) << QByteArray("\0", 1) << QByteArray(";") << QByteArray("a;b");
        // clang-format on
    }
    void replaceAllText() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, oldPattern);
        QFETCH(QByteArray, newPattern);
        QFETCH(QByteArray, expected);
        QCOMPARE(ReplaceAllText(source, oldPattern, newPattern), expected);
    }

    void replaceAllTextOnUnicode() {
        QCOMPARE(ReplaceAllText(QString::fromUtf8("Привет, мир"), QString::fromUtf8("ПРИВЕТ"), QStringLiteral("Hello")),
                 QStringLiteral("Hello, ") + QString::fromUtf8("мир"));
    }

    void extractBetween_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("openTag");
        QTest::addColumn<QByteArray>("closeTag");
        QTest::addColumn<QByteArray>("expected");
        // clang-format off
        QTest::addRow("first pair")            << QByteArray("{A}x{/A}{A}y{/A}") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray("x");
        QTest::addRow("closing tag first")     << QByteArray("{/A}{A}x") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        // The first closing tag in the source counts, not the first one after the opening tag. It
        // stands before {A}, so the result is empty although a full pair follows.
        QTest::addRow("closing before, another after") << QByteArray("{/A}{A}x{/A}") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        QTest::addRow("text around")           << QByteArray("a{A}x y{/A}b") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray("x y");
        QTest::addRow("nothing between")       << QByteArray("{A}{/A}") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        QTest::addRow("opening tag missing")   << QByteArray("x{/A}") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        QTest::addRow("closing tag missing")   << QByteArray("{A}x") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        QTest::addRow("case-sensitive")        << QByteArray("{a}x{/A}") << QByteArray("{A}") << QByteArray("{/A}") << QByteArray();
        // The first "a>" is at index 1, inside the opening tag itself. That ends the search with
        // an empty result, even though another one stands at index 5.
        QTest::addRow("closing tag inside opening") << QByteArray("<a>x a>") << QByteArray("<a>") << QByteArray("a>") << QByteArray();
        QTest::addRow("empty opening tag")     << QByteArray("x{/A}") << QByteArray() << QByteArray("{/A}") << QByteArray();
        QTest::addRow("empty closing tag")     << QByteArray("{A}x") << QByteArray("{A}") << QByteArray() << QByteArray();
        QTest::addRow("cyrillic inside")       << QByteArray("[n]\xcc\xe0\xf1\xeb\xee[/n]") << QByteArray("[n]") << QByteArray("[/n]") << QByteArray("\xcc\xe0\xf1\xeb\xee");
        // clang-format on
    }
    // An empty result can mean a missing tag, tags in the wrong order or nothing between them;
    // QCOMPARE treats null and empty byte arrays as equal, so these rows do not tell such cases
    // apart.
    void extractBetween() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, openTag);
        QFETCH(QByteArray, closeTag);
        QFETCH(QByteArray, expected);
        QCOMPARE(ExtractBetween(source, openTag, closeTag), expected);
    }

    void textToHex_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("latin") << QByteArray("AB") << QByteArray("4142");
        // Where char is signed this byte is negative, so the digits come out right only if it is
        // taken as unsigned.
        QTest::addRow("byte 224") << QByteArray("\xe0") << QByteArray("E0");
        QTest::addRow("low and high bytes") << QByteArray("\x00\xff\x0f", 3) << QByteArray("00FF0F");
        QTest::addRow("empty") << QByteArray() << QByteArray();
    }
    void textToHex() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(TextToHex(text), expected);
        QCOMPARE(TextToHex(text).size(), 2 * text.size());
    }

    void encodeBase64_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // M is 01001101: the first six bits, 010011, give T, the other two filled up with zeros,
        // 010000, give Q, and two = signs complete the group.
        QTest::addRow("one byte") << QByteArray("M") << QByteArray("TQ==");
        QTest::addRow("two bytes") << QByteArray("Ma") << QByteArray("TWE=");
        QTest::addRow("three bytes") << QByteArray("Man") << QByteArray("TWFu");
        QTest::addRow("credentials") << QByteArray("user:pass") << QByteArray("dXNlcjpwYXNz");
        // The 24 bits split into 62, 63, 63 and 62, which are the last two signs of the standard
        // alphabet, not of the URL variant.
        QTest::addRow("high bytes use + and /") << QByteArray("\xfb\xff\xfe") << QByteArray("+//+");
        // The result has 80 characters, more than the 76 after which MIME encoders break the line.
        QTest::addRow("long, no line breaks") << QByteArray(60, 'a') << QByteArray("YWFh").repeated(20);
        QTest::addRow("empty") << QByteArray() << QByteArray();
    }
    void encodeBase64() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(EncodeBase64(text), expected);
        // The division rounds up to whole groups of three bytes: 9 bytes give 12 characters, 1
        // byte gives 4 and an empty text gives 0.
        QCOMPARE(EncodeBase64(text).size(), 4 * ((text.size() + 2) / 3));
        // One group holds one to three bytes, so only those rows are also put through the group
        // encoder, padding included.
        if (!text.isEmpty() && text.size() <= 3)
            QCOMPARE(EncodeBase64Group(text), expected);
    }

    void normalizePartNumber_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("blanks around and inside") << QByteArray("  12-3a b  ") << QByteArray("123AB");
        QTest::addRow("slash and dash") << QByteArray("ab/c-1") << QByteArray("ABC1");
        // The literal is split before the 3 because a hex escape takes in as many hex digits as
        // follow; unsplit, it would read as the single escape \xe23.
        QTest::addRow("cyrillic letters go") << QByteArray("\xc0\xc1 12\xe2" "3") << QByteArray("123");
        QTest::addRow("punctuation only") << QByteArray("-./ ;") << QByteArray();
        QTest::addRow("control characters") << QByteArray("\t0 986\x01\r\n") << QByteArray("0986");
        QTest::addRow("empty") << QByteArray() << QByteArray();
    }
    void normalizePartNumber() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(NormalizePartNumber(text), expected);
    }

    // The text forms go through the code page: bytes as the Windows program saw them.
    void unicodeForms() {
        QCOMPARE(TextToHex(QString::fromUtf8("Ёж")), QStringLiteral("A8E6"));
        // Twelve characters become twelve bytes in the code page and so 16 in Base64. As UTF-8
        // they would be 23 bytes and give 32.
        QCOMPARE(EncodeBase64(QString::fromUtf8("логин:пароль")), QStringLiteral("6+7j6O067+Dw7uv8"));
        // Letters are judged on the code page's bytes: "é" is written as its best fit "e".
        QCOMPARE(NormalizePartNumber(QString::fromUtf8(" Ёж-12a é")), QStringLiteral("12AE"));
        QCOMPARE(ExtractBetween(QString::fromUtf8("<b>Шина</b>"), QStringLiteral("<b>"), QStringLiteral("</b>")),
                 QString::fromUtf8("Шина"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTextHelpers)
} // namespace text_helpers
#include "TestTextHelpers.moc"
