/*
 * Checks the catalogue queries that fill the eBay window's lists, and the id filters read from
 * text files, against a small fixture catalogue. One run fixture is opened before the first test
 * and shared by them, so its log, fixed clock and output folder carry over from test to test. The
 * list tests are table driven: a row's number selects the call, and ids, texts and order are
 * compared together. The filter tests write list files into the run's folder, load one filter
 * object repeatedly and probe which ids pass.
 */
#include "EbayFixture.h"
#include "EbayRunFixture.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "ebay/EbayCatalogueLists.h"

#include <QTest>

namespace ebay_catalogue_lists {

namespace {
// Orders by text alone, for a result whose own order is not under test. Rows compared through it
// must themselves be written in text order.
QList<EbayListItem> sorted(QList<EbayListItem> items) {
    std::sort(items.begin(), items.end(), [](const EbayListItem& a, const EbayListItem& b) { return a.text < b.text; });
    return items;
}
QString u(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

// The eBay window's language, region and selection lists read from a small catalogue, in the
// window's language and region.
class TestEbayCatalogueLists : public QObject {
    Q_OBJECT

private:
    EbayFixture m_catalogue;
    // Declared after m_catalogue, so it is destroyed first and the catalogue fixture outlives the
    // run that reads it.
    std::unique_ptr<EbayRunFixture> m_run;
    CatalogueCursor& rs() { return m_run->catalogue.recordset(1); }

private slots:
    // Qt Test calls this once before the first test function and cleanupTestCase once after the
    // last, so the catalogue is opened a single time.
    void initTestCase() {
        m_run = std::make_unique<EbayRunFixture>(EbayCatalogue::ownSession(), m_catalogue.connectionString());
    }
    void cleanupTestCase() { m_run.reset(); }

    // The number in "which" must match a case of the switch in lists(). A number without a case
    // leaves the result empty, which fails against the expected items.
    void lists_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<EbayListItem>>("items");
        QTest::addRow("languages named in Russian")
            << 0 << QList<EbayListItem>{{u("Английский"), 4}, {u("Русский"), 16}};
        QTest::addRow("country groups first, then countries")
            << 1 << QList<EbayListItem>{{u("[GroupCounties] : CIS"), 7}, {u("[Countries] : Germany"), 1},
                                        {u("[Countries] : Russia"), 2}};
        // The next rows narrow one pair by kind: in Russia AUDI comes back only for passenger cars
        // and ЗИЛ only for trucks, while All gives both. The Germany row keeps the kind and
        // changes the country, which swaps ЗИЛ for VW.
        QTest::addRow("car brands of every kind in Russia") << 2 << QList<EbayListItem>{{u("AUDI"), 1}, {u("ЗИЛ"), 2}};
        QTest::addRow("passenger car brands in Russia") << 3 << QList<EbayListItem>{{u("AUDI"), 1}};
        QTest::addRow("truck brands in Russia") << 4 << QList<EbayListItem>{{u("ЗИЛ"), 2}};
        QTest::addRow("car brands of every kind in Germany") << 5 << QList<EbayListItem>{{u("AUDI"), 1}, {u("VW"), 3}};
        // The expected order follows the ids 10 to 13, not the names. The quotes and the semicolon
        // in brand 12 must come through unchanged.
        QTest::addRow("part brands of every country")
            << 6 << QList<EbayListItem>{{u("BOSCH"), 10}, {u("ЛАДА"), 11}, {u("Say \"Hi\"; Ltd"), 12}, {u("MANN"), 13}};
        QTest::addRow("parts groups with their ids")
            << 7 << QList<EbayListItem>{{u("Brake Hose [GA_ID: 1]"), 1}, {u("Pump \"X\" [GA_ID: 2]"), 2}};
        // On the main level the path stops at the second name: Discs stays one entry with id 3,
        // although it has children, and Engine, which has none, is not listed.
        QTest::addRow("trading groups on the main level")
            << 8 << QList<EbayListItem>{{u("[Brakes] Discs"), 3}, {u("[Brakes] Pads"), 4}};
        // A level-1 node without children keeps its name; a level-2 node with children gives way
        // to them, one without keeps two names.
        QTest::addRow("trading groups as full paths")
            << 9 << QList<EbayListItem>{{u("[Brakes][Discs][Front]"), 5}, {u("[Brakes][Discs][Rear]"), 6},
                                        {u("[Brakes][Pads]"), 4}, {u("[Engine]"), 2}};
    }
    void lists() {
        QFETCH(int, which);
        QFETCH(QList<EbayListItem>, items);
        using namespace EbayCatalogueLists;
        const int en = EbayFixture::English;
        QList<EbayListItem> got;
        switch (which) {
        case 0: got = languages(rs(), EbayFixture::Russian); break;
        case 1: got = regions(rs(), en); break;
        case 2: got = carBrands(rs(), EbayFixture::Russia, EbayCarKind::All); break;
        case 3: got = carBrands(rs(), EbayFixture::Russia, EbayCarKind::Passenger); break;
        case 4: got = carBrands(rs(), EbayFixture::Russia, EbayCarKind::Trucks); break;
        case 5: got = carBrands(rs(), EbayFixture::Germany, EbayCarKind::All); break;
        case 6: got = partBrands(rs()); break;
        case 7: got = partsGroups(rs(), en); break;
        case 8: got = tradeGroups(rs(), en, true); break;
        // Only this result is sorted before the comparison; the other cases also check the order
        // in which the function returns its items.
        case 9: got = sorted(tradeGroups(rs(), en, false)); break;
        }
        QCOMPARE(got, items);
    }

    void namesAndCodePage() {
        using namespace EbayCatalogueLists;
        QCOMPARE(languageName(rs(), EbayFixture::Russian), std::optional<QString>(u("Русский")));
        QCOMPARE(regionName(rs(), EbayFixture::English, EbayFixture::Cis), std::optional<QString>(u("CIS")));
        // No region has id 99, and the answer is an empty optional rather than an empty name.
        QCOMPARE(regionName(rs(), EbayFixture::English, 99), std::nullopt);
        QCOMPARE(codePage(rs(), EbayFixture::Russian), std::optional<QString>(u("1251")));
        // The code page is passed as text and blanks around it are ignored, as " 1252 " shows. 0
        // is a real result there; the empty text and "65001" give 255 instead.
        QCOMPARE(fontCharset(u("1251")), 204);
        QCOMPARE(fontCharset(u(" 1252 ")), 0);
        QCOMPARE(fontCharset(u("1250")), 238);
        QCOMPARE(fontCharset(QString()), 255);
        QCOMPARE(fontCharset(u("65001")), 255);
        // Pins the size of the list, so adding or removing a font control means changing this
        // number too.
        QCOMPARE(fontControls().size(), 116);
    }

    void idFilterFiles() {
        EbayIdFilter f;
        const QString missing = m_run->folder() + QStringLiteral("none.txt");
        // With the filter switched on but its file absent, the load leaves the highest id at 0 and
        // reports through the log. The fixed clock makes the stamped line predictable.
        f.load(EbayIdFilter::KType, true, missing, rs(), m_run->log, m_run->clock);
        QCOMPARE(f.high(), 0);
        QCOMPARE(m_run->log.lines().last(),
                 EbayLog::stamped(m_run->clock, QStringLiteral("File-filter for types of cars [") + missing +
                                                    QStringLiteral("] not found !")));
        // Off: nothing is read, even a file that exists.
        const QString list = m_run->folder() + QStringLiteral("types.txt");
        QVERIFY(writeBytes(list, "1003\n"));
        // The same filter object is loaded again and again, so each step also shows that a load
        // replaces the earlier state. Switched off, it lets 1001 pass although the file lists only
        // 1003.
        f.load(EbayIdFilter::KType, false, list, rs(), m_run->log, m_run->clock);
        QCOMPARE(f.high(), 0);
        QVERIFY(f.passes(1001));
        f.load(EbayIdFilter::KType, true, list, rs(), m_run->log, m_run->clock);
        QCOMPARE(f.high(), 1004);
        // 1001 is within the range but not listed; 5000 lies above the highest id 1004 and must be
        // refused as well.
        QVERIFY(f.passes(1003) && !f.passes(1001) && !f.passes(5000));
        // The article filter reaches the highest article of the catalogue.
        f.load(EbayIdFilter::ArtId, true, list, rs(), m_run->log, m_run->clock);
        // The file is unchanged and still lists 1003; only the kind differs, so the upper end
        // moves from 1004 to 2599.
        QCOMPARE(f.high(), 2599);
        QVERIFY(f.passes(1003) && !f.passes(100));
        // A sign is part of the number, as in the export run's lists: "-0" is 0, "-7" no id.
        QVERIFY(writeBytes(list, "+1003\r\n-0\r\n-7\r\n"));
        f.load(EbayIdFilter::KType, true, list, rs(), m_run->log, m_run->clock);
        QCOMPARE(f.high(), 1004);
        QVERIFY(f.passes(1003) && f.passes(0) && !f.passes(7) && !f.passes(1002));
    }

    // Ids past 32 bits: the catalogue's highest id and the listed ones are read whole, and the
    // filter holds only what the file lists.
    void idFilterBeyond32Bits() {
        // A cursor that answers whatever query it is opened with by one row, giving the highest
        // type id as 5000000000. Opening rewinds it and next() ends it, so a loop over it runs
        // once per opening.
        struct MaxRow : CatalogueCursor {
            ValuesRow r{{"MaxTypID", "5000000000"}};
            bool done = false;
            void open(const QString&) override { done = false; }
            bool atEnd() const override { return done; }
            void next() override { done = true; }
            const CatalogueRow& row() const override { return r; }
            void close() override {}
        } max;
        const QString list = m_run->folder() + QStringLiteral("big-types.txt");
        // Two ids within the range, one just above the highest id, and one too large even for 64
        // bits, which must not disturb the others.
        QVERIFY(writeBytes(list, "1009\r\n4999999999\r\n5000000001\r\n99999999999999999999\r\n"));
        EbayIdFilter f;
        f.load(EbayIdFilter::KType, true, list, max, m_run->log, m_run->clock);
        QCOMPARE(f.high(), Q_INT64_C(5000000000));
        QVERIFY(f.passes(1009));
        QVERIFY(f.passes(Q_INT64_C(4999999999)));
        QVERIFY(!f.passes(1010));
        // Listed in the file, yet refused because it is one above the catalogue's highest id.
        QVERIFY(!f.passes(Q_INT64_C(5000000001)));
        // An id cut to 32 bits anywhere on the way would turn this one into the listed 1009 and
        // let it pass.
        QVERIFY(!f.passes(Q_INT64_C(4294968305))); // 1009 + 2^32
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated .moc has to be included
// after it, inside no namespace but the global one.
TARVELO_TEST_GUILESS_MAIN(TestEbayCatalogueLists)
} // namespace ebay_catalogue_lists
#include "TestEbayCatalogueLists.moc"
