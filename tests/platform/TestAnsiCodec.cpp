#include "platform/AnsiCodec.h"

#include "TestMain.h"

#include <QtTest>

namespace ansi_codec {

class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    // A failed case leaves the code page it set; the next case starts from the default.
    void cleanup() { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); }

    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("ascii") << QStringLiteral("Bosch;'x'") << QByteArray("Bosch;'x'");
        QTest::addRow("cyrillic") << QStringLiteral("Привет Ёё") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xa8\xb8");
        QTest::addRow("serbian and signs") << QStringLiteral("Ђђ№€") << QByteArray("\x80\x90\xb9\x88");
        QTest::addRow("line ends") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
    }
    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toAnsi(text), bytes);
        QCOMPARE(fromAnsi(bytes), text);
    }

    void unmappableBecomesQuestionMark_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addRow("windows-1251") << QByteArray("windows-1251");
        QTest::addRow("windows-1252") << QByteArray("windows-1252");
    }
    void unmappableBecomesQuestionMark() {
        QFETCH(QByteArray, codePage);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        // U+4E2D (CJK) and U+05D0 (Hebrew) are in neither code page and have no fit; an emoji is a
        // surrogate pair.
        QCOMPARE(toAnsi(QString::fromUtf8("a\xe4\xb8\xad" "b\xd7\x90" "c\xf0\x9f\x98\x80")), QByteArray("a?b?c?"));
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    // Characters the code page lacks take the byte Windows writes for them; both ways of encoding
    // (a QString, UTF-8 straight from the catalogue) give the same bytes.
    void bestFit_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("bytes");
        // clang-format off
        QTest::addRow("umlaut")              << QByteArray("windows-1251") << QByteArray("LEMF\xc3\x96RDER") << QByteArray("LEMFORDER");
        QTest::addRow("stroke, Cyrillic")    << QByteArray("windows-1251") << QByteArray("\xc3\x98 280 \xd0\xbc\xd0\xbc") << QByteArray("O 280 \xec\xec");
        QTest::addRow("Latin Extended")      << QByteArray("windows-1251") << QByteArray("\xc5\x81\xc4\x91\xc7\x95\xc4\x80") << QByteArray("LdUA");
        QTest::addRow("fullwidth")           << QByteArray("windows-1251") << QByteArray("\xef\xbc\xa1\xef\xbd\x9a") << QByteArray("Az");
        QTest::addRow("box to a letter")     << QByteArray("windows-1251") << QByteArray("\xe2\x95\x94\xe2\x94\x80\xe2\x96\xbc") << QByteArray("\xe3-\xa1");
        QTest::addRow("no fit")              << QByteArray("windows-1251") << QByteArray("\xc3\x86\xc3\x9f\xce\xa3") << QByteArray("???");
        QTest::addRow("own byte first")      << QByteArray("windows-1252") << QByteArray("\xc3\x96\xc4\x80") << QByteArray("\xd6" "A");
        QTest::addRow("page with holes")     << QByteArray("windows-1253") << QByteArray("LEMF\xc3\x96RDER \xce\xa3") << QByteArray("LEMFORDER \xd3");
        // clang-format on
    }
    void bestFit() {
        QFETCH(QByteArray, codePage);
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, bytes);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        QCOMPARE(toAnsi(QString::fromUtf8(utf8)), bytes);
        QByteArray straight("x");
        AnsiCodec::instance().appendFromUtf8(straight, utf8);
        QCOMPARE(straight, "x" + bytes);
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    // An 8-bit file read and written again keeps every byte, the ones the code page leaves
    // unassigned too: "\xd0\x98" (UTF-8 of a Cyrillic letter read as 8-bit text) stays as it was.
    void everyByteComesBack_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addRow("windows-1251") << QByteArray("windows-1251");
        QTest::addRow("windows-1252") << QByteArray("windows-1252");
        // Greek and Hebrew leave bytes unassigned in the middle of their upper half.
        QTest::addRow("windows-1253") << QByteArray("windows-1253");
        QTest::addRow("windows-1255") << QByteArray("windows-1255");
        QTest::addRow("iso-8859-7") << QByteArray("iso-8859-7");
        QTest::addRow("ibm866") << QByteArray("ibm866");
        QTest::addRow("EBCDIC") << QByteArray("ibm037");
    }
    void everyByteComesBack() {
        QFETCH(QByteArray, codePage);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        QCOMPARE(toAnsi(fromAnsi(all)), all);
        QCOMPARE(toAnsi(fromAnsi("\xd0\x98")), QByteArray("\xd0\x98"));
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    // A surrogate without its partner is one character the code page lacks: one '?', and the
    // character after it is written as ever.
    void loneSurrogate_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addRow("windows-1251") << QByteArray("windows-1251");
        QTest::addRow("multi-byte") << QByteArray("Shift_JIS");
    }
    void loneSurrogate() {
        QFETCH(QByteArray, codePage);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        QCOMPARE(toAnsi(QString(QChar(0xD800)) + QStringLiteral("AB")), QByteArray("?AB"));
        QCOMPARE(toAnsi(QStringLiteral("A") + QChar(0xDC00) + QChar(0xD83D)), QByteArray("A??"));
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    // Every writer gives a text the same bytes, whether it holds the text as UTF-8 or as a QString;
    // the controls stay at their own bytes, as Windows writes them, in the IBM PC code pages too.
    void utf8WayWritesTheSameBytes_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("windows-1251") << QByteArray("windows-1251") << QStringLiteral("A\x1a\x1c\x7f\u0416")
                                      << QByteArray("A\x1a\x1c\x7f\xc6");
        QTest::addRow("ibm866 controls") << QByteArray("ibm866") << QStringLiteral("A\x1a\x1c\x7f\u0416")
                                         << QByteArray("A\x1a\x1c\x7f\x86");
        QTest::addRow("ibm850 controls") << QByteArray("ibm850") << QStringLiteral("\x1a\u00e9") << QByteArray("\x1a\x82");
        QTest::addRow("EBCDIC letters") << QByteArray("ibm037") << QStringLiteral("AB1") << QByteArray("\xc1\xc2\xf1");
    }
    void utf8WayWritesTheSameBytes() {
        QFETCH(QByteArray, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QVERIFY(AnsiCodec::instance().setCodePage(codePage));
        QCOMPARE(toAnsi(text), bytes);
        QByteArray straight("x");
        AnsiCodec::instance().appendFromUtf8(straight, text.toUtf8());
        QCOMPARE(straight, "x" + bytes);
        QCOMPARE(fromAnsi(bytes), text);
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    }

    void unknownCodePageKeepsCurrent() {
        QVERIFY(!AnsiCodec::instance().setCodePage("no-such-page"));
        QCOMPARE(AnsiCodec::instance().codePage(), QByteArray("windows-1251"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestAnsiCodec)
} // namespace ansi_codec
#include "TestAnsiCodec.moc"
