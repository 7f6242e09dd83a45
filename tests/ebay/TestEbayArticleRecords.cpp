#include "EbayFixture.h"
#include "EbayRunFixture.h"
#include "TestMain.h"

#include "ebay/EbayArticleRecords.h"

#include <QTest>

namespace ebay_article_records {

namespace {
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

EbayArticleOptions options() {
    EbayArticleOptions o;
    o.language = EbayFixture::English;
    o.country = EbayFixture::Russia;
    o.noteNameValue = QStringLiteral(" | ");
    o.noteSeparator = QStringLiteral(",");
    o.templateCarRows = QStringLiteral("100");
    o.crossSeparator = QStringLiteral(", ");
    o.criteriaSeparator = QStringLiteral(", ");
    return o;
}
} // namespace

// What the tables of vehicles and groups take from the records: the vehicle text and the linkage
// note of a type, the short forms of an article and the values of the description template.
class TestEbayArticleRecords : public QObject {
    Q_OBJECT

    EbayFixture m_catalogue;
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }

private slots:
    void vehicle_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("note");
        QTest::addRow("text and note") << 1 << true << true;
        QTest::addRow("text") << 0 << true << false;
        QTest::addRow("note") << 2 << false << true;
    }
    void vehicle() {
        QFETCH(int, mode);
        QFETCH(bool, text);
        QFETCH(bool, note);
        EbayRunFixture f = fixture();
        EbayArticleOptions o = options();
        o.modelYears = o.bodyAfterVariant = o.fuel = true;
        f.records.start(o);
        f.records.FillDataCars(1001, 100, mode);
        const DataCars& c = f.records.dataCars();
        QCOMPARE(c.TypId, 1001);
        QCOMPARE(c.ArtId, 100);
        QCOMPARE(c.BrandCar, text ? QStringLiteral("AUDI") : QString());
        QCOMPARE(c.ModelAuto, text ? QStringLiteral("A4 \"B8\"") : QString());
        QCOMPARE(c.VariantCar, text ? QStringLiteral("B8 \"Avant\" [2007 - 2015] Coupe") : QString());
        QCOMPARE(c.BodyType, text ? QStringLiteral("Coupe") : QString());
        QCOMPARE(c.CarType, text ? QStringLiteral("2.0 TFSI") : QString());
        QCOMPARE(c.Engine, text ? QStringLiteral("1984ccm 211HP 155KW (Petrol)") : QString());
        QCOMPARE(c.TypeStart + u'-' + c.TypeStop, text ? QStringLiteral("200903-201301") : QStringLiteral("-"));
        // Each further criterion on a new line that starts with a blank.
        QCOMPARE(c.Note, note ? QStringLiteral("Fitting position |  Front axle\n Thread |  M8") : QString());
        // The separator as a symbol.
        o.noteSeparatorText = true;
        f.records.start(o);
        f.records.FillDataCars(1001, 100, 2);
        QCOMPARE(f.records.dataCars().Note, QStringLiteral("Fitting position |  Front axle, Thread |  M8"));
    }

    // The short forms read only what their boxes ask for; other modes only clear the record, the
    // price fields staying.
    void shortForms() {
        EbayRunFixture f = fixture();
        EbayArticleOptions o = options();
        o.usedPartsBrand = o.usedPartsEan = true;
        o.imagesTradeNumber = true;
        f.records.start(o);
        f.records.dataArticle().StartPrice = 5;
        f.records.FillDataArticle(100, 3);
        const DataArticle& a = f.records.dataArticle();
        QCOMPARE(a.SupId, 10);
        QCOMPARE(a.BrandName, QStringLiteral("BOSCH"));
        QCOMPARE(a.TradeNumber, QString());
        QCOMPARE(a.Ean, QStringLiteral("4047024123456"));
        QCOMPARE(a.PartName, QString());
        f.records.FillDataArticle(100, 2);
        QCOMPARE(a.BrandName, QString());
        QCOMPARE(a.TradeNumber, QStringLiteral("0 986 452 041"));
        f.records.FillDataArticle(100, 0);
        QCOMPARE(a.ArtId, 100);
        QCOMPARE(a.SupId, 0);
        QCOMPARE(a.StartPrice, 5.0);
        // Not sold in the country: the id alone.
        f.records.FillDataArticle(102, 4);
        QCOMPARE(a.ArtId, 102);
        QCOMPARE(a.SupId, 0);
        QCOMPARE(a.PartName, QString());
    }

    // A group run on the operator's template fills the template's values; the vehicle rows stop
    // after the cap plus one.
    void templateValues() {
        EbayRunFixture f = fixture();
        EbayArticleOptions o = options();
        o.run = EbayRunKind::GroupData;
        o.groupDescription = true;
        o.descriptionService = false;
        o.templateBrand = o.templateCriteria = o.templateCross = o.templateCars = true;
        o.templateCriteriaAsText = false;
        o.criteriaName = true;
        o.crossBrand = true;
        o.carKType = o.carModel = o.carYear = true;
        o.templateCarRows = QStringLiteral("1");
        o.inCellNewLine = QStringLiteral("\n");
        f.records.start(o);
        f.records.templateValues().clear();
        f.records.FillDataArticle(100, 4);
        const EbayTemplateValues& t = f.records.templateValues();
        const DataArticle& a = f.records.dataArticle();
        QCOMPARE(t.BrandName, QStringLiteral("BOSCH"));
        QCOMPARE(a.BrandName, QString()); // the template's alone
        QCOMPARE(t.Criteria, QStringLiteral("<tr><td>Diameter</td><td>76</td></tr>\n<tr><td>Thread</td><td>M20x1.5</td></tr>\n"
                                            "<tr><td>Material</td><td>Steel</td></tr>\n"));
        QCOMPARE(t.CrossNumbers, u("ЛАДА2101-1012005, MANNW 914/2"));
        // Catalogue texts go in as HTML text.
        QCOMPARE(t.CarUse, QStringLiteral("<tr>\n<td>1002</td>\n<td>AUDI</td>\n<td>A4 &quot;B8&quot;</td>\n<td>201105</td>\n"
                                          "<td>&nbsp;</td>\n</tr>\n<tr>\n<td>1001</td>\n<td>AUDI</td>\n<td>A4 &quot;B8&quot;</td>\n"
                                          "<td>200903</td>\n<td>201301</td>\n</tr>\n"));
        QCOMPARE(HtmlCellText(QStringLiteral("  ")), QStringLiteral("&nbsp;"));
    }

    // Texts in the XML cells: what XML 1.0 forbids is dropped, in and out of CDATA; element text
    // is escaped; a CDATA end is split across two sections.
    void xmlTexts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cdata");
        QTest::addColumn<QString>("element");
        QTest::addRow("plain") << u("Make") << u("Make") << u("Make");
        QTest::addRow("markup characters") << u("Make & <Model>") << u("Make & <Model>") << u("Make &amp; &lt;Model&gt;");
        QTest::addRow("control characters") << u("a\u0001b\u001Bc\td\ne\rf") << u("abc\td\ne\rf") << u("abc\td\ne\rf");
        QTest::addRow("non-characters and a lone surrogate")
            << (u("x") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + u("y")) << u("xy") << u("xy");
        QTest::addRow("a pair above the basic plane stays") << u("\U0001F600") << u("\U0001F600") << u("\U0001F600");
        QTest::addRow("a CDATA end") << u("M8]]>") << u("M8]]]]><![CDATA[>") << u("M8]]&gt;");
    }
    void xmlTexts() {
        QFETCH(QString, value);
        QFETCH(QString, cdata);
        QFETCH(QString, element);
        QCOMPARE(cdataText(value), cdata);
        QCOMPARE(xmlText(value), element);
    }

    // One read per window of articles instead of several per article.
    void prefetchReadsOnce() {
        EbayRunFixture f = fixture();
        EbayArticleOptions o = options();
        o.run = EbayRunKind::Parts;
        o.replacementNumbers = o.crossNumbers = o.criteria = o.titleCarUse = true;
        f.records.start(o);
        f.records.prefetch({100, 101, 102}, 1);
        const qint64 afterPrefetch = f.records.queries();
        // Article, its designation texts, trade numbers, superseded numbers, cross numbers, criteria, vehicles.
        QCOMPARE(afterPrefetch, 7);
        for (qint64 id : {100, 101, 102})
            f.records.FillDataArticle(id, 1);
        QCOMPARE(f.records.queries(), afterPrefetch);
        f.records.FillDataArticle(103, 1); // not prefetched: read alone, its texts already known
        QCOMPARE(f.records.queries(), afterPrefetch + 6);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayArticleRecords)
} // namespace ebay_article_records
#include "TestEbayArticleRecords.moc"
