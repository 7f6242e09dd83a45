/*
 * Loads workbooks kept on disk into EbayPrices and compares the resulting rows, item ids and log
 * lines with fixed values. A test takes a fresh run fixture over the shared catalogue, names the
 * column titles it wants in EbayPriceColumns and passes both to load(), which runs LoadPriceList
 * and checks that its wait signal was switched off again. Expected log lines start with the
 * fixture clock's time, so they can be compared whole. Header reading and number parsing are
 * tested apart, without a catalogue.
 */
#include "EbayFixture.h"
#include "EbayRunFixture.h"
#include "TestMain.h"

#include "ebay/EbayPrices.h"
#include "platform/PriceListWorkbook.h"

#include <QTest>

namespace ebay_prices {

namespace {
QString data(const char* name) {
    return QStringLiteral(TARVELO_TEST_DATA "/ebay/") + QString::fromLatin1(name);
}

struct Price {
    qint64 artId;
    EbayPriceRow row;
};
// Puts a row on one line, so that a single comparison covers all five fields. Fifteen significant
// digits print 12.99 as "12.99", where the default six would round a longer price. A field that
// was not set shows as 0.
QString text(const EbayPriceRow& r) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(r.ItemId)
        .arg(r.Quantity)
        .arg(r.StartPrice, 0, 'g', 15)
        .arg(r.ReservePrice, 0, 'g', 15)
        .arg(r.BuyItNowPrice, 0, 'g', 15);
}
} // namespace

// The price lists as LibreOffice writes them, read into EbayPrices: by ART_ID, by EAN, by number
// and brand id or name (found in the catalogue with the workbook's texts as bound parameters).
class TestEbayPrices : public QObject {
    Q_OBJECT

    EbayFixture m_catalogue;
    // Each call gives a test its own prices, log and clock, while m_catalogue lives as long as the
    // test object and serves them all. Without a fresh fixture, the log comparisons would also see
    // lines of an earlier data row.
    EbayRunFixture fixture() { return EbayRunFixture(EbayCatalogue::ownSession(), m_catalogue.connectionString()); }
    QString at(EbayRunFixture& f) const { return logDateTimeText(f.clock.at) + QStringLiteral(" : "); }

    // Runs one load with the finder made from the fixture's own catalogue. The callback counts +1
    // for on and -1 for off, so open must end at 0; waits, where given, counts the on calls alone.
    void load(EbayRunFixture& f, const QList<EbayPriceListFile>& files, const EbayPriceColumns& columns,
              int* waits = nullptr) {
        const auto finder = EbayPriceLists::catalogueFinder(f.catalogue);
        int open = 0;
        f.prices.LoadPriceList(files, columns, f.catalogue, *finder, f.log, f.clock, [&](bool on) {
            open += on ? 1 : -1;
            if (waits && on)
                ++*waits;
        });
        // A failed QCOMPARE here returns from this helper, not from the test that called it, so
        // the caller's own checks still run.
        QCOMPARE(open, 0);
    }

private slots:
    void byArtId_data() {
        QTest::addColumn<QString>("book");
        QTest::addRow("xls") << data("prices.xls");
        QTest::addRow("xlsx") << data("prices.xlsx");
    }
    void byArtId() {
        QFETCH(QString, book);
        EbayRunFixture f = fixture();
        EbayPriceColumns c;
        c.artId = QStringLiteral("ArtID");
        c.ean = QStringLiteral("EAN"); // not used while the ArtID column is there
        c.itemId = QStringLiteral("ItemID");
        c.quantity = QStringLiteral("Qty");
        c.startPrice = QStringLiteral("Start");
        c.reservePrice = QStringLiteral("Reserve");
        c.buyItNowPrice = QStringLiteral("BuyNow");
        int waits = 0;
        // The second value of a file is its tick. The missing workbook comes first to show that
        // the load goes on after it, and the unticked one must leave no trace: ticked, it would
        // turn the start price of 100 from 7.5 into 4, as laterWorkbookWins shows.
        load(f, {{data("none.xlsx"), true}, {book, true}, {data("prices-ean.xlsx"), false}}, c, &waits);
        QCOMPARE(waits, 1);
        QCOMPARE(f.prices.high(), 2599);
        QCOMPARE(text(f.prices.row(100)), QStringLiteral("123456789012|7|7.5|8.25|10"));
        QCOMPARE(text(f.prices.row(101)), QStringLiteral("0|0|0|0|12.99")); // "0", "abc", "1.234,5" leave their fields
        QCOMPARE(text(f.prices.row(103)), QStringLiteral("0|0|0|0|0"));     // "0,00" is a value
        // The id does not fit in 32 bits, so this also fails if it is cut down on the way.
        QCOMPARE(f.prices.EbayItemIdOf(100), 123456789012);
        // An id far above high() answers 0 instead of failing.
        QCOMPARE(f.prices.EbayItemIdOf(999999), 0);
        // The whole list is compared, so the refused cells of row 101 must pass without a line.
        // The replaced quantity comes from within the one loaded workbook: 5 is read first and 7
        // stays, as the row of 100 shows.
        QCOMPARE(f.log.lines(),
                 (QStringList{at(f) + "[LoadPriceList] File price-list [" + data("none.xlsx") + "] not found !",
                              at(f) + "[LoadPriceList] Re-appointment value [Quantity] for products with ArtID=100. "
                                      "Previous value [5] will be replaced on [7] !"}));
    }

    // A later workbook wins, and says so.
    void laterWorkbookWins() {
        EbayRunFixture f = fixture();
        // Both key titles are set because the choice is made for each workbook: the first has an
        // ArtID column, while the second has none and is matched by EAN.
        EbayPriceColumns c;
        c.artId = QStringLiteral("ArtID");
        c.ean = QStringLiteral("EAN");
        c.startPrice = QStringLiteral("Start");
        c.quantity = QStringLiteral("Qty");
        load(f, {{data("prices.xls"), true}, {data("prices-ean.xlsx"), true}}, c);
        // Item id, reserve and buy-now price stay 0 although prices.xls holds them, because their
        // titles were not given. Article 101 had no start price before, so its 3 arrives without a
        // log line.
        QCOMPARE(text(f.prices.row(100)), QStringLiteral("0|7|4|0|0"));
        QCOMPARE(text(f.prices.row(101)), QStringLiteral("0|2|3|0|0"));
        QCOMPARE(f.log.lines(),
                 (QStringList{at(f) + "[LoadPriceList] Re-appointment value [Quantity] for products with "
                                      "ArtID=100. Previous value [5] will be replaced on [7] !",
                              at(f) + "[LoadPriceList] Re-appointment value [Start Price] for products with "
                                      "ArtID=100. Previous value [7.5] will be replaced on [4] !"}));
    }

    void byNumber_data() {
        QTest::addColumn<EbayPriceColumns>("columns");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("logged");
        EbayPriceColumns ean;
        ean.ean = QStringLiteral("EAN");
        ean.tradeNumber = QStringLiteral("Number"); // not used while the EAN column is there
        ean.brandId = QStringLiteral("BrandID");
        ean.startPrice = QStringLiteral("Start");
        QTest::addRow("EAN") << ean << QStringList{"100|4", "101|3"} << QString();
        EbayPriceColumns byId;
        byId.tradeNumber = QStringLiteral("Number");
        byId.brandId = QStringLiteral("BrandID");
        byId.brandName = QStringLiteral("Brand"); // not used while the brand-id column is there
        byId.startPrice = QStringLiteral("Start");
        QTest::addRow("number and brand id") << byId << QStringList{"100|4", "101|3"} << QString();
        EbayPriceColumns byName = byId;
        // A title the workbook does not have, rather than an empty one, shows that the brand name
        // steps in when the id column is not found. Matching by name also reaches article 103,
        // which the brand id does not.
        byName.brandId = QStringLiteral("NoSuchTitle");
        QTest::addRow("number and brand name, quotes and semicolons bound")
            << byName << QStringList{"100|4", "101|3", "103|5"} << QString();
        EbayPriceColumns none;
        none.tradeNumber = QStringLiteral("Number");
        none.startPrice = QStringLiteral("Start");
        QTest::addRow("a number without a brand identifies nothing")
            << none << QStringList()
            << "[LoadPriceList] In file price-list [" + data("prices-ean.xls") +
                   "] not found the desired columns to identify the parts !";
    }
    void byNumber() {
        QFETCH(EbayPriceColumns, columns);
        QFETCH(QStringList, prices);
        QFETCH(QString, logged);
        EbayRunFixture f = fixture();
        load(f, {{data("prices-ean.xls"), true}}, columns);
        QStringList got;
        // Rows without a start price are left out, so an article priced by mistake, such as 102,
        // makes the list longer and fails the comparison.
        for (qint64 id : {100, 101, 102, 103})
            if (f.prices.row(id).StartPrice != 0)
                got << QStringLiteral("%1|%2").arg(id).arg(f.prices.row(id).StartPrice);
        QCOMPARE(got, prices);
        QCOMPARE(f.log.lines(), logged.isEmpty() ? QStringList() : QStringList{at(f) + logged});
    }

    // Nothing ticked: the highest id is known, every row is zero.
    void nothingTicked() {
        EbayRunFixture f = fixture();
        load(f, {{data("prices.xlsx"), false}}, EbayPriceColumns{.artId = QStringLiteral("ArtID")});
        QCOMPARE(f.prices.high(), 2599);
        // A load without any price still fills the rows up to high(), so isEmpty() tells whether a
        // load took place, not whether prices were found.
        QVERIFY(!f.prices.isEmpty());
        QCOMPARE(f.prices.EbayItemIdOf(100), 0);
    }

    void header() {
        QCOMPARE(EbayPriceLists::ReadPriceListHeader({}), QString());
        // The ticked workbook is taken although an unticked one stands before it. Its titles are
        // numbered from 1 behind their count, and headerTitles() turns that text back into the
        // plain list.
        const QString h =
            EbayPriceLists::ReadPriceListHeader({{data("prices.xlsx"), false}, {data("prices-ean.xls"), true}});
        QCOMPARE(h, QStringLiteral("<CountColumns>6</CountColumns><1>EAN</1><2>Number</2><3>BrandID</3><4>Brand</4>"
                                   "<5>Start</5><6>Qty</6>"));
        QCOMPARE(EbayPriceLists::headerTitles(h), (QStringList{"EAN", "Number", "BrandID", "Brand", "Start", "Qty"}));
        // Nothing ticked: the first workbook.
        QCOMPARE(EbayPriceLists::headerTitles(EbayPriceLists::ReadPriceListHeader({{data("columns2.xls"), false}})),
                 (QStringList{"Name", "Value"}));
        // A missing workbook throws here, whereas LoadPriceList logs it and carries on.
        QVERIFY_THROWS_EXCEPTION(WorkbookError, EbayPriceLists::ReadPriceListHeader({{data("none.xls"), true}}));
    }

    void priceValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // -1: no number
        QTest::addRow("comma") << "7,5" << 7.5;
        QTest::addRow("point") << "7.5" << 7.5;
        QTest::addRow("blanks around") << " 12 " << 12.0;
        // A comma is accepted as the decimal sign, but not together with a thousands point; this
        // is why the same text in byArtId leaves its field at 0.
        QTest::addRow("thousands") << "1.234,5" << -1.0;
        QTest::addRow("text") << "abc" << -1.0;
        QTest::addRow("empty") << "" << -1.0;
    }
    void priceValue() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> v = EbayPriceLists::priceValue(text);
        QCOMPARE(v.value_or(-1), value);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayPrices)
} // namespace ebay_prices
#include "TestEbayPrices.moc"
