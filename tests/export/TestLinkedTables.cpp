/*
 * Checks the link tables for cars and for parts at three levels: the query texts, the rows those
 * queries give window by window on a demo catalogue, and the CSV file written through the table
 * registry. walk() cuts an id range into windows, opens the query for each and passes the rows
 * through the id filter to the raw row text. initTestCase() adds the link rows once and the later
 * tests just read them, so they don't depend on each other's order. rawRows() needs no database
 * and feeds the filter and the row text with hand-made rows.
 */
#include "DemoCatalogueFixture.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "ExportTestContext.h"
#include "RegistryRow.h"
#include "catalogue/IdWindowWalk.h"

#include "export/tables/LinkedTables.h"
#include "run/IdFilter.h"

#include <QtTest>

#include <algorithm>

namespace linked_tables {

using namespace DemoCatalogue::Ids;

class TestLinkedTables : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DemoCatalogueFixture> m_db;

    // Row order inside a window is not fixed: each window's rows sorted, windows in walk order.
    QList<QList<QByteArray>> walk(qint64 min, qint64 max, int width, const IdFilter& filter,
                                  const std::function<QString(qint64, qint64)>& query) {
        QList<QList<QByteArray>> windows;
        IdWindowWalk w(min, max, width);
        while (w.hasNext()) {
            const IdWindowWalk::Window window = w.next();
            QList<QByteArray> rows;
            CatalogueQuery q(m_db->connectionString());
            // The filter sees the row before it is turned into text, so a refused row leaves no
            // trace. A window without passing rows still adds an empty list.
            for (q.open(query(window.lower, window.upper)); !q.eof(); q.next())
                if (rawIdRowPasses(q.row(), filter))
                    rows << rawIdRow(q.row());
            std::sort(rows.begin(), rows.end());
            windows << rows;
        }
        return windows;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        const QString none = QString::fromLatin1(DemoCatalogueFixture::Nowhere);
        // The values are car id, linkage id, generic article id, a fixed 1 and the country mask
        // that the query tests through LAT_CTM.
        const QString lat = QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, ?, 1, ?)");
        db.exec(lat, {900001, 1, 50, all});
        db.exec(lat, {900002, 2, 50, all});
        db.exec(lat, {900003, 3, 51, all});
        db.exec(lat, {900003, 3, 51, all}); // the same link twice comes out once
        // The mask matches no country, so this link must be missing although its car id lies
        // inside the first window.
        db.exec(lat, {900004, 4, 50, none});
        db.exec(lat, {900007, 7, 52, all});
        // One past the end of the second window, 900005 to 900008, so it shows that the walk stops
        // there.
        db.exec(lat, {900009, 9, 52, all});
        // Here the linkage id comes first and the article id second, the reverse of the order in
        // the exported row.
        const QString la = QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, ?, ?)");
        db.exec(la, {9990201, 900101, 60, all});
        // Fails the country test in the query with linkage ids, but its pair 900101 and 61 is also
        // in TOF_LINK_ART_GA below, where no country is tested.
        db.exec(la, {9990202, 900101, 61, none});
        db.exec(la, {9990203, 900102, 60, all});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART_GA VALUES (900101, 60), (900101, 61), (900102, 60)"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void tables() {
        QCOMPARE(linkedCarsTable().stem, QStringLiteral("LinkedTableCars"));
        QCOMPARE(linkedCarsTable().header, QByteArray("LAT_TYP_ID;LAT_LA_ID;LAT_GA_ID"));
        LinkedPartsOptions o;
        QCOMPARE(linkedPartsTable(o).stem, QStringLiteral("LinkedTableParts"));
        QCOMPARE(linkedPartsTable(o).header, QByteArray("LA_ART_ID;LA_ID;LA_GA_ID"));
        // This one flag changes the file stem, the header and the query together; they have to
        // stay in step, or the header wouldn't fit the columns.
        o.withLinkageIds = false;
        QCOMPARE(linkedPartsTable(o).stem, QStringLiteral("LinkedTablePartToGA"));
        QCOMPARE(linkedPartsTable(o).header, QByteArray("LA_ART_ID;LA_GA_ID"));
        QCOMPARE(linkedPartsTable(o).cut, ExportTableFile::Cut::BetweenWindows);
        // The text is compared character by character, including the bare \r line ends and the
        // double blanks. Country 2 becomes the start position in SUBRANGE, and both window bounds
        // are inclusive.
        QCOMPARE(linkedCarsQuery(2, 5, 8),
                 QStringLiteral("SELECT  \r    LAT_TYP_ID, \r    LAT_LA_ID, \r    LAT_GA_ID   \rFROM  TOF_LINK_LA_TYP\r"
                                "WHERE ((LAT_TYP_ID>=5) AND (LAT_TYP_ID<=8)) AND (LAT_CTM SUBRANGE(2 CAST INTEGER) "
                                "=1)\rGROUP BY  LAT_TYP_ID, LAT_LA_ID, LAT_GA_ID"));
        // The country is passed here as well but doesn't show up in the text, since this variant
        // has no country test.
        QCOMPARE(linkedPartsQuery(o, 2, 1, 5001),
                 QStringLiteral("SELECT DISTINCT \r    LAG_ART_ID, \r    LAG_GA_ID   \rFROM  TOF_LINK_ART_GA\r"
                                "WHERE ((LAG_ART_ID>=1) and (LAG_ART_ID<=5001))\rorder BY  LAG_ART_ID"));
    }

    // Min 900001, max 900006, width 3: (900006 - 900001) / 3 + 1 = 2 windows of four ids each, so
    // the links of 900007 and 900008 above the max are written and those of 900009 are not. The
    // list holds 900001 up to 900002: 900002 is refused, ids above it pass.
    void linkedCarsWindows() {
        // prepare() sets the highest id the list covers and mark() then admits single ids, so the
        // preparation has to come first.
        IdFilter filter;
        filter.prepare(900002);
        filter.mark(900001);
        const auto windows = walk(900001, 900006, LinkedCarsWindowWidth, filter,
                                  [](qint64 lo, qint64 hi) { return linkedCarsQuery(Germany, lo, hi); });
        // Three rows are gone for different reasons: 900002 by the filter, 900004 by its country
        // mask, and the second 900003 by the GROUP BY.
        QCOMPARE(windows, (QList<QList<QByteArray>>{{"900001;1;50", "900003;3;51"}, {"900007;7;52"}}));
    }

    // The same walk through the driver: one part holding both windows, the rows of ids above the
    // max included, the refused id left out of the count.
    void linkedCarsThroughTheDriver() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        // The range and the list of allowed ids sit together in typ: min and max drive the
        // windows, while prepare() and mark() decide which rows pass.
        t.ids.typ.min = 900001;
        t.ids.typ.max = 900006;
        t.ids.typ.prepare(900002);
        t.ids.typ.mark(900001);
        ExportRunOptions options;
        options.setTable(LinkedTableCarsKey, LinkedCarsOptions{QStringLiteral("1000000"), Germany});
        registryRow(QStringLiteral("LinkedTableCars")).exporter(options, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("LinkedTableCars_1.csv")});
        // Splitting at \n leaves the \r on each line and an empty last piece after the final line
        // end. The header is taken off before sorting, because its place at the top is part of the
        // check; the empty piece then sorts to the front.
        QList<QByteArray> lines = readBytes(t.out(QStringLiteral("LinkedTableCars_1.csv"))).split('\n');
        QCOMPARE(lines.takeFirst(), QByteArray("LAT_TYP_ID;LAT_LA_ID;LAT_GA_ID\r"));
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines, (QList<QByteArray>{"", "900001;1;50\r", "900003;3;51\r", "900007;7;52\r"}));
        // The count is 3: neither the header line nor the refused 900002 is included.
        QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
    }

    void linkedParts_data() {
        QTest::addColumn<bool>("withLinkageIds");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::addRow("with linkage ids, country tested")
            << true << QList<QByteArray>{"900101;9990201;60", "900102;9990203;60"};
        QTest::addRow("part to generic article, no country test")
            << false << QList<QByteArray>{"900101;60", "900101;61", "900102;60"};
    }
    void linkedParts() {
        QFETCH(bool, withLinkageIds);
        QFETCH(QList<QByteArray>, expected);
        LinkedPartsOptions o;
        o.withLinkageIds = withLinkageIds;
        // Never prepared, so it covers no ids and refuses nothing; the differences between the two
        // cases come from the queries alone.
        const IdFilter none;
        const auto windows = walk(900100, 900102, LinkedPartsWindowWidth, none,
                                  [&](qint64 lo, qint64 hi) { return linkedPartsQuery(o, Germany, lo, hi); });
        // One window is expected, since the three ids from 900100 to 900102 fit into a single
        // width.
        QCOMPARE(windows, QList<QList<QByteArray>>{expected});
    }

    // The list covers ids up to 10 and holds 3. So 3 passes and 4 is refused, while 11 lies above
    // the list and passes, as does "x", which can't be looked up at all. " 3" is read as 3, and
    // its blank is missing from the row text.
    void rawRows_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QByteArray>("row");
        QTest::addRow("listed") << QByteArray("3") << true << QByteArray("3;;9");
        QTest::addRow("not listed") << QByteArray("4") << false << QByteArray("4;;9");
        QTest::addRow("above the list") << QByteArray("11") << true << QByteArray("11;;9");
        QTest::addRow("not a number") << QByteArray("x") << true << QByteArray("x;;9");
        QTest::addRow("blanks trimmed off the row") << QByteArray(" 3") << true << QByteArray("3;;9");
    }
    void rawRows() {
        QFETCH(QByteArray, first);
        QFETCH(bool, passes);
        QFETCH(QByteArray, row);
        IdFilter filter;
        filter.prepare(10);
        filter.mark(3);
        // B is a database null and must come out as an empty field, so the row keeps its three
        // columns: "3;;9".
        const ValuesRow r{{"A", first}, {"B", std::nullopt}, {"C", "9"}};
        QCOMPARE(rawIdRowPasses(r, filter), passes);
        QCOMPARE(rawIdRow(r), row);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestLinkedTables)
} // namespace linked_tables
#include "TestLinkedTables.moc"
