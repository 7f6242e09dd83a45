// Cells built from the reader's UTF-8 bytes must be exactly the cells of TextCell.
#include "export/CellBytes.h"
#include "TestMain.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"

#include <QRandomGenerator>
#include <QtTest>

namespace cell_bytes {

namespace {

// Both random tests pick an opener with i % 3, so an opener added here stays out of their reach
// until that 3 changes as well.
const QByteArray Openers[] = {"\"", ";\"", ";=\""};

// Returns only what appendTextCell added: the row starts with the two bytes of "7;" and mid(2)
// cuts them off. Code that replaced the row instead of appending to it would lose the first two
// bytes of its cell and fail the comparison.
QByteArray viaBytes(const QByteArray& opener, const QByteArray& utf8) {
    QByteArray row("7;"); // a row already under way
    appendTextCell(row, opener, utf8);
    return row.mid(2);
}

// The reference result: decoding comes first and turns broken UTF-8 into U+FFFD, then the cell is
// built from the QString. The byte version must reach the same bytes without that detour.
QByteArray viaText(const QByteArray& opener, const QByteArray& utf8) {
    return TextCell(opener, QString::fromUtf8(utf8));
}

// Valid characters of every length, and what windows-1251 lacks, with the bytes that cleaning
// touches; then bytes that are no UTF-8 at all.
QByteArray randomText(QRandomGenerator& g) {
    // The NUL piece is built by count, because a QByteArray made from the literal "\0" would end
    // before the NUL and be empty.
    static const QList<QByteArray> pieces = {"a",
                                             "Z",
                                             "0",
                                             "'",
                                             "\"",
                                             ";",
                                             "`",
                                             "|",
                                             "\r",
                                             "\n",
                                             QByteArray(1, '\0'),
                                             "\xd0\x96",
                                             "\xd1\x8f",
                                             "\xd0\x81",
                                             "\xc3\x96",
                                             "\xce\xa3",
                                             "\xe2\x82\xac",
                                             "\xe2\x84\x96",
                                             "\xe4\xb8\xad",
                                             "\xf0\x9f\x98\x80",
                                             "\xef\xbb\xbf",
                                             "\xef\xbf\xbd",
                                             "\xef\xbf\xbe"};
    QByteArray out;
    // Gives 0 to 11 pieces, so empty texts turn up as well.
    const int n = g.bounded(12);
    for (int i = 0; i < n; ++i) {
        if (g.bounded(10) == 0)
            out += char(g.bounded(256)); // stray byte: cut or broken sequences
        else
            out += pieces[g.bounded(int(pieces.size()))];
    }
    return out;
}

} // namespace

// Each test runs the same input along two paths, straight from bytes and through a decoded
// QString, and asks for equal output. The named rows pin known edge cases; the random tests mix
// them under both code pages.
class TestCellBytes : public QObject {
    Q_OBJECT
private slots:
    void sameBytesAsTextCell_data() {
        QTest::addColumn<QByteArray>("utf8");
        // clang-format off
        QTest::addRow("empty")                     << QByteArray();
        QTest::addRow("cleaning")                  << QByteArray("D'OR \"MAX\"; LTD");
        QTest::addRow("Cyrillic")                  << QByteArray("\xd0\x90\xd0\xb2\xd1\x82\xd0\xbe \xd0\x81\xd1\x91");
        QTest::addRow("euro and numero in 1251")   << QByteArray("\xe2\x82\xac \xe2\x84\x96");
        QTest::addRow("outside 1251")              << QByteArray("LEMF\xc3\x96RDER \xce\xa3 \xe4\xb8\xad");
        QTest::addRow("outside the BMP")           << QByteArray("a\xf0\x9f\x98\x80;");
        // The explicit length carries the bytes past the embedded NUL, where a plain char pointer
        // would stop. Seven counts the six written characters and the literal's own terminating
        // NUL, so the text also ends in a NUL.
        QTest::addRow("line breaks and NUL")       << QByteArray("a\r\nb\0c", 7);
        // QString::fromUtf8 drops a leading byte-order mark, so the byte path must drop it too.
        // The literal is split because "a", "b" and "c" are hex digits and would be read into the
        // escape.
        QTest::addRow("byte-order mark first")     << QByteArray("\xef\xbb\xbf" "abc");
        QTest::addRow("noncharacter")              << QByteArray("a\xef\xbf\xbe" "b");
        QTest::addRow("invalid byte")              << QByteArray("a\xff" "b");
        QTest::addRow("cut sequence at the end")   << QByteArray("ab\xd0");
        // Two bytes that would decode to 0x2F, the slash, which must be written as one byte; a
        // decoder has to reject the longer form.
        QTest::addRow("overlong slash")            << QByteArray("\xc0\xaf");
        // The three bytes work out to U+D800, a lone surrogate, which UTF-8 does not allow.
        QTest::addRow("surrogate")                 << QByteArray("\xed\xa0\x80" "x");
        // Works out to 0x110000, one past the last valid code point.
        QTest::addRow("above U+10FFFF")            << QByteArray("\xf4\x90\x80\x80");
        // clang-format on
    }
    void sameBytesAsTextCell() {
        QFETCH(QByteArray, utf8);
        for (const QByteArray& opener : Openers)
            QCOMPARE(viaBytes(opener, utf8), viaText(opener, utf8));
        // Compares the cleaning alone, with no opener, so a difference here points at the text and
        // not at the cell around it.
        QByteArray clean;
        appendCleanText(clean, utf8);
        QCOMPARE(clean, CleanCellText(toAnsi(QString::fromUtf8(utf8))));
    }

    void randomTextsInBothCodePages() {
        // The fixed seed repeats the same texts on every run. The generator is not restarted for
        // the second code page, which therefore gets texts of its own.
        QRandomGenerator g(20261214);
        for (const QByteArray codePage : {"windows-1251", "windows-1252"}) {
            QVERIFY(AnsiCodec::instance().setCodePage(codePage));
            for (int i = 0; i < 20000; ++i) {
                const QByteArray text = randomText(g);
                const QByteArray& opener = Openers[i % 3];
                // A plain comparison instead of QCOMPARE, so that the failure message can give the
                // code page and the input in hex.
                if (viaBytes(opener, text) != viaText(opener, text))
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(codePage),
                                                                  QString::fromLatin1(text.toHex(' ')))));
            }
        }
        // The page set through instance() outlasts the loop, so the default goes back for whatever
        // runs next.
        QVERIFY(AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage));
    }

    // Code cells and trimmed fields from bytes against the same from the decoded text, with blanks,
    // tabs and control bytes at the ends (where a broken sequence may meet the cut).
    void codeCellsAndTrimmedFields() {
        // The draws below use bounded(8), which must match the number of entries here.
        static const QByteArray ends[] = {"", " ", "\t", "\r\n", QByteArray(1, '\0'), " \x1f", "\xd0", "\xef\xbb\xbf "};
        // Cuts every code unit up to U+0020, NUL and 0x1F included, which QString::trimmed would
        // leave. From "\t a\x1f" it gets b = 2 and e = 3, thus "a"; for blanks only, b meets e and
        // the result is empty.
        auto trimmedText = [](const QString& s) {
            qsizetype b = 0, e = s.size();
            while (b < e && s.at(b).unicode() <= ' ')
                ++b;
            while (e > b && s.at(e - 1).unicode() <= ' ')
                --e;
            return s.mid(b, e - b);
        };
        QRandomGenerator g(20261215);
        for (const QByteArray codePage : {"windows-1251", "windows-1252"}) {
            QVERIFY(AnsiCodec::instance().setCodePage(codePage));
            for (int i = 0; i < 20000; ++i) {
                const QByteArray text = ends[g.bounded(8)] + randomText(g) + ends[g.bounded(8)];
                const QString decoded = QString::fromUtf8(text);
                const QByteArray opener = Openers[i % 3];
                QByteArray row("7;");
                appendOpenerCell(row, opener, text);
                QByteArray plain("7;");
                appendAnsi(plain, text);
                QByteArray scratch, trimmedPlain;
                // The view owns no bytes, so text and scratch must stay alive and unchanged until
                // the comparison is done.
                const QByteArrayView trimmed = trimmedField(text, scratch);
                appendAnsi(trimmedPlain, trimmed);
                // Trimming bytes must equal trimming the decoded text. A byte-order mark, a blank
                // and "a" decode to " a" and trim to "a", so the byte version has to look behind
                // the mark for blanks.
                if (row.mid(2) != OpenerCell(opener, QuoteCleanText(toAnsi(decoded))) ||
                    plain.mid(2) != toAnsi(decoded) || QString::fromUtf8(trimmed) != trimmedText(decoded) ||
                    trimmedPlain != toAnsi(trimmedText(decoded)))
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(codePage),
                                                                  QString::fromLatin1(text.toHex(' ')))));
            }
        }
        QVERIFY(AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage));
    }

    void numbers() {
        // The smallest qint64 has no positive counterpart, so a conversion that merely negates the
        // value would overflow on it.
        for (qint64 v : {qint64(0), qint64(-1), qint64(1250), std::numeric_limits<qint64>::min(),
                         std::numeric_limits<qint64>::max()}) {
            QByteArray row(";");
            appendNumber(row, v);
            QCOMPARE(row, ";" + QByteArray::number(v));
        }
    }
};

TARVELO_TEST_GUILESS_MAIN(TestCellBytes)
} // namespace cell_bytes
#include "TestCellBytes.moc"
