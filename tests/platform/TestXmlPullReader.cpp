#include "platform/XmlPullReader.h"

#include "HeapInUse.h"
#include "PieceSource.h"
#include "TestMain.h"

#include <QtTest>

namespace xml_pull_reader {

namespace {

// The tokens a reader gives, written as <name a=[value]>, </name>, T[text] and C[cdata].
QByteArray tokens(XmlPullReader& reader) {
    QByteArray out;
    std::string scratch;
    std::string_view name, value;
    const auto add = [&](std::string_view s) { out.append(s.data(), qsizetype(s.size())); };
    for (;;) {
        switch (reader.next()) {
        case XmlPullReader::Token::StartElement:
            out += '<';
            add(reader.name());
            for (size_t at = 0; reader.nextAttribute(at, name, value, scratch);) {
                out += ' ';
                add(name);
                out += "=[";
                add(value);
                out += ']';
            }
            out += '>';
            break;
        case XmlPullReader::Token::EndElement:
            out += "</";
            add(reader.name());
            out += '>';
            break;
        case XmlPullReader::Token::Text:
            out += reader.isCData() ? "C[" : "T[";
            add(reader.text(scratch));
            out += ']';
            break;
        case XmlPullReader::Token::End:
            return out;
        }
    }
}

// The tokens of a document, fed to the reader a piece of the given size at a time.
QByteArray tokens(const QByteArray& xml, qint64 piece, qint64 maxPiece = 1 << 20) {
    XmlPullReader reader(pieceSource(xml, piece), maxPiece, piece);
    return tokens(reader);
}

} // namespace

// What the reader gives is what pugixml's tree of the same bytes holds (the expected texts are
// pugixml's), whether the bytes come whole or one at a time.
class TestXmlPullReader : public QObject {
    Q_OBJECT

private slots:
    void readsAsPugixml_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("want");
        QTest::addRow("references, line ends, sections")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"y\"><!-- > -->]><a x=\"1&#10;2\t3\r\n4\" "
                          "p:y='&lt;'><!--c--><![CDATA[q\r\nr]]>t&amp;&#x41;&bogus;&#0;z <b/></a>")
            << QByteArray("<a x=[1\n2 3 4] p:y=[<]>C[q\nr]T[t&A&bogus;]<b></b></a>");
        QTest::addRow("blanks alone, text outside the root")
            << QByteArray("x<a> \r\n<b/>\t</a>y<![CDATA[s]]>") << QByteArray("<a><b></b></a>C[s]");
        QTest::addRow("texts split by a processing instruction")
            << QByteArray("\xEF\xBB\xBF<a><b>1<?pi x?>2</b></a>") << QByteArray("<a><b>T[1]T[2]</b></a>");
        QTest::addRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC0</a>")
                                    << QByteArray("<a>T[\xC3\x80]</a>");
        QTest::addRow("UTF-16") << QByteArray("\xFF\xFE<\0a\0>\0\x16\x04<\0/\0a\0>\0", 18)
                                << QByteArray("<a>T[\xD0\x96]</a>");
    }
    void readsAsPugixml() {
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, want);
        QCOMPARE(tokens(xml, 1 << 16), want);
        QCOMPARE(tokens(xml, 1), want);
    }

    void refusesAsPugixml_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("status"); // pugixml's
        QTest::addColumn<QString>("description");
        QTest::addRow("unclosed") << QByteArray("<a>") << 14 << QStringLiteral("Start-end tags mismatch");
        QTest::addRow("mismatch") << QByteArray("<a></b>") << 14 << QStringLiteral("Start-end tags mismatch");
        QTest::addRow("empty") << QByteArray() << 16 << QStringLiteral("No document element found");
        QTest::addRow("bare value") << QByteArray("<a x=1/>") << 12
                                    << QStringLiteral("Error parsing element attribute");
        QTest::addRow("attributes run together")
            << QByteArray("<a b='1'c='2'/>") << 12 << QStringLiteral("Error parsing element attribute");
        QTest::addRow("open comment") << QByteArray("<a><!-- x</a>") << 7 << QStringLiteral("Error parsing comment");
        QTest::addRow("open CDATA") << QByteArray("<a><![CDATA[x</a>") << 8
                                    << QStringLiteral("Error parsing CDATA section");
        QTest::addRow("document type inside")
            << QByteArray("<a><!DOCTYPE x></a>") << 9 << QStringLiteral("Error parsing document type declaration");
        QTest::addRow("zero byte") << QByteArray("<a>\0</a>", 8) << 0 << QStringLiteral("it holds a zero byte");
        QByteArray deep;
        for (int i = 0; i < 300; ++i)
            deep += "<a>";
        QTest::addRow("nested too deep") << deep << 0 << QStringLiteral("its elements nest deeper than");
        QTest::addRow("piece too long") << "<a>" + QByteArray(5000, 'x') + "</a>" << 0
                                        << QStringLiteral("it holds a piece longer than");
    }
    void refusesAsPugixml() {
        QFETCH(QByteArray, xml);
        QFETCH(int, status);
        QFETCH(QString, description);
        for (const qint64 piece : {qint64(1) << 16, qint64(1)}) {
            try {
                tokens(xml, piece, 4096);
                QFAIL("read");
            } catch (const XmlPullError& e) {
                QCOMPARE(e.status(), status);
                QVERIFY2(e.description().startsWith(description), qPrintable(e.description()));
            }
        }
    }

    // A piece far longer than a read is scanned again only as often as what is held doubles: its
    // scans come to a few times its length, where starting over after every read of 64 KiB
    // scanned a 2 MB piece 32 times, and after every read of 512 bytes 4,096 times (a text looked
    // through from its start at each read, 8 GB). The bytes are counted where they are looked at,
    // so the bound holds whatever the scan takes for new.
    void longPiecesAreNotScannedOverAndOver_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<char>("filler");
        QTest::addColumn<QByteArray>("want"); // the tokens, the long run written as "~"
        QTest::addColumn<qint64>("read");
        for (const qint64 read : {qint64(64 * 1024), qint64(512)}) {
            const auto row = [read](const char* what, const QByteArray& head, const QByteArray& tail, char filler,
                                    const QByteArray& want) {
                QTest::addRow("%s, reads of %lld bytes", what, static_cast<long long>(read))
                    << head << tail << filler << want << read;
            };
            row("attribute value", "<a x=\"", "\"/>", 'v', "<a x=[~]></a>");
            row("element name", "<a", "/>", 'n', "<a~></a~>");
            row("blanks in a tag", "<a", "x='1'/>", ' ', "<a x=[1]></a>");
            row("comment", "<a><!--", "--></a>", 'c', "<a></a>");
            row("CDATA", "<a><![CDATA[", "]]></a>", 'd', "<a>C[~]</a>");
            row("processing instruction", "<a><?p ", "?></a>", 'p', "<a></a>");
            row("document type", "<!DOCTYPE a [<!ENTITY e \"", "\">]><a/>", 'e', "<a></a>");
            row("text", "<a>", "</a>", 't', "<a>T[~]</a>");
        }
    }
    void longPiecesAreNotScannedOverAndOver() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        QFETCH(char, filler);
        QFETCH(QByteArray, want);
        QFETCH(qint64, read);
        const qint64 length = qint64(2) << 20;
        const QByteArray run(length, filler);
        XmlPullReader reader(pieceSource(head + run + tail, read), 4 * length, read);
        QCOMPARE(tokens(reader).replace(run, "~"), want);
        QVERIFY2(reader.rescanned() <= 3 * length, qPrintable(QString::number(reader.rescanned())));
    }

    // A start tag of millions of tiny attributes takes the room of its bytes and no more: nothing
    // is kept per attribute, as a record of each would come to several times the tag.
    void manyAttributesTakeTheRoomOfTheTag() {
        const int count = 2'000'000;
        QByteArray xml = "<r";
        xml.reserve(count * 6 + 64);
        for (int k = 0; k < count; ++k)
            xml += " a=\"x\"";
        xml += " p:b='y&amp;z'/>";
        const qint64 length = xml.size();
        malloc_trim(0);
        const qint64 before = heapInUse();
        XmlPullReader reader(pieceSource(xml, 64 * 1024), 4 * length);
        QCOMPARE(reader.next(), XmlPullReader::Token::StartElement);
        const qint64 held = heapInUse() - before;
        QVERIFY2(held < 2 * length, qPrintable(QString::number(held)));

        const auto bytes = [](std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); };
        std::string scratch;
        std::string_view value;
        QVERIFY(reader.attribute("b", value, scratch));
        QCOMPARE(bytes(value), "y&z");
        QVERIFY(reader.attribute("a", value, scratch));
        QCOMPARE(bytes(value), "x");
        QVERIFY(!reader.attribute("c", value, scratch));
        std::string_view name;
        int seen = 0;
        for (size_t at = 0; reader.nextAttribute(at, name, value, scratch);)
            ++seen;
        QCOMPARE(seen, count + 1);
        QCOMPARE(bytes(name), "p:b");
    }
};

TARVELO_TEST_GUILESS_MAIN(TestXmlPullReader)
} // namespace xml_pull_reader
#include "TestXmlPullReader.moc"
