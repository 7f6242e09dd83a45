/*
 * Checks how the operator's HTML template becomes the description cell of an export row. The
 * template's bytes are turned into a single text with a configurable line end, placeholders and
 * banner are filled in, and the result is put into the row with its quotes doubled. Further tests
 * cover reading the template from disk, with its error message, and the help text that explains
 * the placeholders. The tests start from one common set of options and tick only the boxes they
 * need.
 */
#include "TestMain.h"
#include "TestSupport.h"

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayDescriptionTemplate.h"
#include "platform/AnsiCodec.h"

#include <QTest>

namespace ebay_description_template {

using namespace EbayDescriptionTemplate;

namespace {

// Gives the placeholders their names but ticks none of their boxes. A name is what stands between
// the braces in the template, so eanName "UPC" belongs to {UPC}.
EbayTemplateOptions options() {
    EbayTemplateOptions o;
    // Six literal characters, not a carriage return and line feed, so they appear as they stand in
    // the expected texts.
    o.inCellNewLine = QStringLiteral("%0d%0a");
    o.titleName = QStringLiteral("Title");
    o.brandNameName = QStringLiteral("Part Manufacturer");
    o.tradeNumberName = QStringLiteral("Part Manufacturer Number");
    o.eanName = QStringLiteral("UPC");
    o.replacementName = QStringLiteral("Replacement numbers");
    o.criteriaName = QStringLiteral("CriteriaPart");
    o.crossName = QStringLiteral("Reference OE/OEM Number");
    o.carsName = QStringLiteral("Fitments");
    o.bannerLink = QStringLiteral("https://maker.example/");
    o.bannerPicture = QStringLiteral("https://maker.example/b.gif");
    return o;
}

// The banner built from bannerLink and bannerPicture above; a change to either must be made here
// too. Its own double quotes matter in fillsTheRow, where they have to be doubled.
const QString Banner = QStringLiteral("<P align=\"right\"><a href=\"https://maker.example/\"><IMG border=0 "
                                      "src=\"https://maker.example/b.gif\"></a></P>");

} // namespace

// The operator's description template: its lines, its placeholders and the banner.
class TestEbayDescriptionTemplate : public QObject {
    Q_OBJECT

private slots:
    void templateText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addRow("empty file") << QByteArray() << QString();
        // The bytes "\n\r" count as two line ends, not one, which is why a blank line appears
        // between b and c. The final "\r" closes the line of c and adds no further one.
        QTest::addRow("lines trimmed, every end kind, blank lines kept")
            << QByteArray(" \t<p>a</p>  \r\n\r\n b\n\rc\r")
            << QStringLiteral("<p>a</p>%0d%0a%0d%0ab%0d%0a%0d%0ac%0d%0a");
        // The six high bytes are one Cyrillic letter each in the 8-bit code page. The unfinished
        // last line still loses its trailing blank and gets a line end.
        QTest::addRow("last line without an end, ANSI text")
            << QByteArray("x\r\n\xd4\xe8\xeb\xfc\xf2\xf0 ") << QString::fromUtf8("x%0d%0aФильтр%0d%0a");
    }
    void templateText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The qualification is needed: inside this class the plain name finds the test slot
        // templateText, not the function under test. The same holds for filled, readTemplate and
        // helpText.
        QCOMPARE(EbayDescriptionTemplate::templateText(bytes, QStringLiteral("%0d%0a")), text);
    }

    // A template saved as UTF-8 is read as 8-bit text and written back byte for byte: "И" (D0 98)
    // holds the byte the code page leaves unassigned.
    void utf8TemplateKeepsItsBytes() {
        const QByteArray utf8 = "\xd0\x98\xd0\xbb\xd1\x8c\xd1\x8f";
        // The text has no line end of its own, so exactly one "|" is added after the eight bytes.
        QCOMPARE(toAnsi(EbayDescriptionTemplate::templateText(utf8, QStringLiteral("|"))), utf8 + "|");
    }

    void filled_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<QString>("result");
        QTest::addRow("empty template: the banner alone") << QString() << false << false << Banner;
        // The title is filled in without a box being ticked. Its quotes stay single at this stage,
        // as doubling belongs to the step that writes the row.
        QTest::addRow("no body tag: the banner first; a placeholder twice, in other case")
            << "{TITLE}-{title}" << false << false << Banner + "T \"1\"-T \"1\"";
        // With both spellings present, both tags come back in lower case, each followed by the
        // banner. The next row has only the upper-case tag, and there it keeps its case.
        QTest::addRow("<body> in lower case: every body tag in any case")
            << "<body>a<BODY>" << false << false << "<body>" + Banner + "a<body>" + Banner;
        QTest::addRow("unticked option and unknown name stay, ticked one is replaced")
            << "<BODY>{Part Manufacturer}{UPC}{Nothing}" << false << true << "<BODY>" + Banner + "BOSCH{UPC}{Nothing}";
        // Unlike an unticked text option, whose placeholder stays in the description, the picture
        // placeholder is removed when its box is off.
        QTest::addRow("picture box off: the placeholder goes") << "[{PhotoOneURL}]" << false << false << Banner + "[]";
        QTest::addRow("picture box on: the part's picture")
            << "[{photooneurl}]" << true << false << Banner + "[http://p/1.jpg]";
    }
    void filled() {
        QFETCH(QString, text);
        QFETCH(bool, photo);
        QFETCH(bool, brand);
        QFETCH(QString, result);
        EbayTemplateOptions o = options();
        o.photo = photo;
        o.brandName = brand;
        // The values go in by position: template text, picture address, default picture address,
        // title.
        YourTemplate t{text, photo ? QStringLiteral("http://p/1.jpg") : QString(), QString(),
                       QStringLiteral("T \"1\"")};
        EbayTemplateValues v;
        v.BrandName = QStringLiteral("BOSCH");
        // A value is present although the box for it is not ticked, so {UPC} staying in the result
        // shows that the box decides and not a lack of data.
        v.Ean = QStringLiteral("123");
        QCOMPARE(EbayDescriptionTemplate::filled(o, t, v), result);
    }

    // The filled description goes into every mark of the row with its quotes doubled once.
    void fillsTheRow() {
        EbayTemplateOptions o = options();
        YourTemplate t{QStringLiteral("<body>\"{Title}\""), {}, {}, QStringLiteral("a \"b\"")};
        const QString row = FillDescriptionTemplate(QStringLiteral("1;\"<[desczamina]>\";\"x\""), o, t, {});
        // After the b come five quotes: two for the one closing the title's "b", two for the one
        // closing the template's text, and one that ends the cell. The neighbouring cell "x" keeps
        // its single quotes. Banner is copied first because replace() changes the string it is
        // called on.
        QCOMPARE(row,
                 "1;\"<body>" + QString(Banner).replace(u'"', QStringLiteral("\"\"")) + "\"\"a \"\"b\"\"\"\"\";\"x\"");
    }

    void readTemplate() {
        QTemporaryDir dir;
        EbayTemplateOptions o = options();
        // Filled with old values on purpose, so that the failed read below can show that it clears
        // them.
        YourTemplate t{QStringLiteral("old"), QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("t")};
        EbayTemplateValues v;
        v.BrandName = QStringLiteral("b");
        o.path = dir.filePath(QStringLiteral("missing.html"));
        // The returned optional carries the error message; an empty one, as in the second call,
        // means success. After a failure the template text, both picture addresses and the brand
        // are empty, so nothing from an earlier template can reach a description.
        QCOMPARE(EbayDescriptionTemplate::readTemplate(o, t, v),
                 "Template file [" + o.path + "] not found to create the description of parts");
        QVERIFY(t.TemplateText.isEmpty() && t.PhotoUrl.isEmpty() && t.DefaultPhotoUrl.isEmpty() &&
                v.BrandName.isEmpty());
        o.path = dir.filePath(QStringLiteral("t.html"));
        QVERIFY(writeBytes(o.path, " a \r\n"));
        QCOMPARE(EbayDescriptionTemplate::readTemplate(o, t, v), std::nullopt);
        QCOMPARE(t.TemplateText, QStringLiteral("a%0d%0a"));
    }

    // The help text lists the ticked placeholders under their names.
    void helpText() {
        EbayTemplateOptions o = options();
        o.path = QStringLiteral("C:/t.html");
        // Brand, vehicles and criteria are ticked. With criteriaAsText off, the criteria are
        // described as a table, with <table> around the placeholder, instead of as text.
        o.brandName = o.cars = true;
        o.criteria = true;
        o.criteriaAsText = false;
        const QStringList l = EbayDescriptionTemplate::helpText(o);
        QCOMPARE(l.mid(0, 8),
                 (QStringList{"Description of how to properly configure your template for the possibility of "
                              "substitution of the data from the program.",
                              "-----------------------------", "Path to your template : C:/t.html",
                              "-----------------------------", "Options that are active for substitution :", "     ",
                              "     -----", "     Add data as text :"}));
        // The title is explained although no box was ticked for it, ahead of the ticked options.
        QCOMPARE(l.at(8),
                 "     - In the text pattern to necessarily be value for title {Title}, which will be substituted "
                 "on the title of spare parts. For example : {Title} will be replaced on : BREMBO  M 61 100  "
                 "Master Cylinder, brakes");
        QCOMPARE(l.at(9),
                 "     - In the text pattern to necessarily be value for brand name {Part Manufacturer}, which "
                 "will be substituted on the brand name. For example : {Part Manufacturer} will be replaced on : "
                 "BREMBO");
        // Entries 10 to 12 are not compared, but the index fixes their number: the criteria must
        // come at 13 and the vehicles at 14.
        QVERIFY(
            l.at(13).startsWith("     - In the text pattern to necessarily be value of table for List of criteria for "
                                "spare parts <table>{CriteriaPart}</table>, which will"));
        QVERIFY(l.at(14).contains("List of car use <table>{Fitments}</table>"));
        // Taking everything from entry 15 on also pins the length: two closing lines and nothing
        // after them, 17 entries in total.
        QCOMPARE(l.mid(15), (QStringList{"     ", "-----------------------------"}));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayDescriptionTemplate)
} // namespace ebay_description_template
#include "TestEbayDescriptionTemplate.moc"
