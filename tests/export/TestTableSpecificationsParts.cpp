/*
 * Checks the export of kits with their components: the header, the SQL text, the cells of a row,
 * the article list's filter and a whole run that writes a file. initTestCase fills a demo
 * catalogue once with a kit of two parts, and the tests only read it afterwards, so they do not
 * depend on each other. The private rows helper joins query and row writer for one id window,
 * while runThroughTheDriver reaches the same table through the registered exporter, with an id
 * range, an article list and a stop question. The expected bytes trace back to the odd characters
 * and country masks inserted in the setup.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "RegistryRow.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "export/tables/TableSpecificationsParts.h"
#include "run/IdFilter.h"

#include <QtTest>

namespace table_specifications_parts {

using namespace DemoCatalogue::Ids;

namespace {
constexpr int Acme = 9101, Quoted = 9102;
constexpr int Kit = 900010, Part1 = 900011, Part2 = 900012, ForeignKit = 900020;
constexpr int Group = 99201, Ga = 99002;
} // namespace

class TestTableSpecificationsParts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DemoCatalogueFixture> m_db;

    // Gives the lines as the row writer builds them, before the driver adds line ends or asks the
    // article list. The same options go to the query and to the row writer, because the cells
    // written must match the columns selected. A context per call keeps the opener setting from
    // leaking into the next data row.
    QList<QByteArray> rows(const SpecificationsOptions& o, bool equals = false) {
        ExportTestContext t;
        t.equalsOpener = equals;
        return m_db->rows(specificationsQuery(o, Germany, Kit - 10, Kit - 10 + SpecificationsWindowWidth),
                          [&](const CatalogueRow& r) { return specificationsRow(o, r, t.ctx); });
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        const QString none = QString::fromLatin1(DemoCatalogueFixture::Nowhere);
        db.partBrand(Acme, QStringLiteral("ACME"));
        db.partBrand(Quoted, QStringLiteral("O'Ne;il"));
        const QString article = QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, ?, NULL, NULL, ?)");
        db.exec(article, {Kit, "KIT", Acme, all});
        db.exec(article, {Part1, "P1", Quoted, all});
        db.exec(article, {Part2, "P2", Acme, all});
        db.exec(article, {ForeignKit, "FK", Acme, all});
        const QString number = QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (?, ?, ?, ?, ?, ?, ?)");
        db.exec(number, {Kit, "KIT\"1", "1", Acme, "KIT\"1", 1, all}); // a double quote in a search number
        db.exec(number, {Kit, "T", "2", Acme, "T'K;1", 1, all});       // trade number
        // MIN over the display numbers would give A-other, which sorts before T'K;1, if the query
        // did not ask for ARL_SORT = 1.
        db.exec(number, {Kit, "T", "2", Acme, "A-other", 2, all});     // not the main trade number
        db.exec(number, {Part1, "P1", "1", Quoted, "P 1", 1, all});
        db.exec(number, {Part2, "P2", "1", Acme, "P 2", 1, all});
        // Kind 2 and sort 1 would make this the trade number of Part2; the mask alone keeps that
        // cell empty in the expected rows.
        db.exec(number, {Part2, "T2", "2", Acme, "T2", 1, none}); // not in the country
        db.exec(number, {ForeignKit, "FK", "1", Acme, "FK", 1, all});
        const QString item = QStringLiteral("INSERT INTO TOF_ARTICLE_LISTS VALUES (?, ?, ?, ?)");
        db.exec(item, {Kit, Part1, 2, all});
        db.exec(item, {Kit, Part2, 1, all});
        db.exec(item, {ForeignKit, Part1, 3, none}); // kit not sold in the country
        // Chain for the group filters: tree node Group leads to Ga, and Ga to the kit. The parts
        // get no link here, so a group filter that lets the rows through has found the kit.
        db.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, NULL, 1, 1, NULL, 1)"), {Group});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (?, ?)"), {Group, Ga});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (9990101, ?, ?, ?)"), {Kit, Ga, all});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART_GA VALUES (?, ?)"), {Kit, Ga});
    }
    void cleanupTestCase() { m_db.reset(); }

    void headers() {
        SpecificationsOptions o;
        QCOMPARE(specificationsTable(o).header,
                 QByteArray("mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;QUANTITY"));
        o.userNumbers = true;
        QCOMPARE(specificationsTable(o).header,
                 QByteArray("mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;mainCODE_PARTS_USERNUMBER;QVR_ART_ID;"
                            "BRANDS;CODE_PARTS;CODE_PARTS_USERNUMBER;QUANTITY"));
        QCOMPARE(specificationsTable(o).cut, ExportTableFile::Cut::AfterRow);
    }

    void queryText() {
        SpecificationsOptions o;
        const QString q = specificationsQuery(o, 2, 1, 201);
        const QStringList lines = q.split(QLatin1Char('\r'));
        // The query breaks its lines with a bare CR. The count comes first because a failed
        // QCOMPARE leaves the method, so the at() calls below stay within indexes 0 to 17.
        QCOMPARE(lines.size(), 18);
        // MAX turns the inner select into a single value: NULL, and with it no brand, when the kit
        // is not sold in the country.
        QCOMPARE(lines.at(2), QStringLiteral("  (SELECT TOF_SUPPLIERS1.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS1 "
                                             "WHERE (TOF_SUPPLIERS1.SUP_ID = (SELECT "
                                             "MAX(TOF_ARTICLES1.ART_SUP_ID) FROM TOF_ARTICLES TOF_ARTICLES1 WHERE "
                                             "(TOF_ARTICLES1.ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID) AND  "
                                             "(TOF_ARTICLES1.ART_CTM SUBRANGE(2 CAST INTEGER) "
                                             "=1)))), "));
        // Selected although userNumbers is off here: the option decides whether the trade number
        // is written, not whether it is read.
        QCOMPARE(
            lines.at(8),
            QStringLiteral(
                "  (SELECT MIN(TOF_ART_LOOKUP22.ARL_DISPLAY_NR) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP22 WHERE "
                "((TOF_ART_LOOKUP22.ARL_ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID) AND (TOF_ART_LOOKUP22.ARL_KIND='2') AND "
                "(TOF_ART_LOOKUP22.ARL_SORT = 1) AND (TOF_ART_LOOKUP22.ARL_CTM SUBRANGE(2 CAST INTEGER) =1)))  AS "
                "mainUSERNUMBER, "));
        QCOMPARE(lines.at(13), QStringLiteral("WHERE (TOF_ARTICLE_LISTS.ALI_CTM SUBRANGE(2 CAST INTEGER)=1) "));
        QCOMPARE(lines.at(15), QStringLiteral("  AND (TOF_ART_LOOKUP1.ARL_CTM SUBRANGE(2 CAST INTEGER)=1) AND "
                                              "(TOF_ART_LOOKUP2.ARL_CTM SUBRANGE(2 CAST INTEGER)=1)"));
        // Kit first, then component: this order lets the row tests compare their lists without
        // sorting them.
        QCOMPARE(lines.last(),
                 QStringLiteral("ORDER BY  TOF_ARTICLE_LISTS.ALI_ART_ID, TOF_ARTICLE_LISTS.ALI_ART_ID_COMPONENT "));
    }

    void rows_data() {
        QTest::addColumn<SpecificationsOptions>("o");
        QTest::addColumn<bool>("equals");
        QTest::addColumn<QList<QByteArray>>("expected");
        // KIT"1 becomes KIT`1 and O'Ne;il becomes O`Ne|il, so that no quote or semicolon of a
        // value can end its cell; ids and quantity stand without quotes.
        const QList<QByteArray> seven = {"900010;\"ACME\";\"KIT`1\";900011;\"O`Ne|il\";\"P1\";2",
                                         "900010;\"ACME\";\"KIT`1\";900012;\"ACME\";\"P2\";1"};
        SpecificationsOptions plain;
        QTest::addRow("seven columns") << plain << false << seven;
        SpecificationsOptions users;
        users.userNumbers = true;
        // The equals sign goes before article and trade numbers only; brand cells keep the plain
        // quote. A part without a trade number still gets its empty cell, so the columns stay
        // aligned.
        QTest::addRow("nine columns, equals opener")
            << users << true
            << QList<QByteArray>{"900010;\"ACME\";=\"KIT`1\";=\"T`K|1\";900011;\"O`Ne|il\";=\"P1\";=\"\";2",
                                 "900010;\"ACME\";=\"KIT`1\";=\"T`K|1\";900012;\"ACME\";=\"P2\";=\"\";1"};
        SpecificationsOptions brands;
        brands.onlyBrands = true;
        // Part1 has the ticked brand and the kit the unticked one, and no row comes out: the
        // component's brand does not count.
        brands.brands = {{Acme, false}, {Quoted, true}};
        QTest::addRow("brand filter on the kit") << brands << false << QList<QByteArray>{};
        SpecificationsOptions allBrands = brands;
        allBrands.brands = {{Acme, true}, {Quoted, true}};
        QTest::addRow("every brand ticked: no filter") << allBrands << false << seven;
        SpecificationsOptions groups;
        groups.onlyGroups = true;
        groups.groups = {{Group, true}, {Group + 1, false}};
        groups.onlyPartsGroups = true;
        groups.partsGroups = {{Ga, true}, {Ga + 1, false}};
        QTest::addRow("product and parts groups") << groups << false << seven;
        SpecificationsOptions partsGroups;
        partsGroups.onlyPartsGroups = true;
        partsGroups.partsGroups = {{Ga, false}, {Ga + 1, true}};
        QTest::addRow("other parts group") << partsGroups << false << QList<QByteArray>{};
    }
    void rows() {
        QFETCH(SpecificationsOptions, o);
        QFETCH(bool, equals);
        QFETCH(QList<QByteArray>, expected);
        // The helper overloads this slot's name and is chosen by its arguments; QtTest calls only
        // the slot, paired with rows_data.
        QCOMPARE(this->rows(o, equals), expected);
    }

    // Through the driver: a part is cut right after its N-th written row, and rows that the article
    // list holds back are not counted.
    // The list refuses the line of the unlisted component before the listed one: a refused line
    // meets no stop question, so a stop pressed before the first line is asked after the written one.
    void runThroughTheDriver_data() {
        QTest::addColumn<bool>("stopPressed");
        QTest::addRow("no stop") << false;
        QTest::addRow("stop pressed before the first line") << true;
    }
    void runThroughTheDriver() {
        QFETCH(bool, stopPressed);
        ExportTestContext t;
        if (stopPressed) {
            // Even with Yes the file is complete, because the question comes after the line of
            // Part2, the last one that the range gives.
            t.run.stop = true;
            t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        }
        t.catalogue.use(m_db->connectionString());
        t.ids.art.min = Kit;
        t.ids.art.max = ForeignKit;
        // prepare sets how far the list reaches, here up to 900012, and goes before mark. The kit
        // and Part1 stay unmarked, so the pair 900010/900011 is refused, while 900010/900012
        // passes through its component.
        t.ids.art.prepare(Part2);
        t.ids.art.mark(Part2);
        SpecificationsOptions o;
        o.rowsPerPart = QStringLiteral("1000000");
        o.country = Germany;
        o.userNumbers = true;
        ExportRunOptions options;
        options.setTable(TableSpecificationsPartsKey, o);
        registryRow(QStringLiteral("TableSpecificationsParts")).exporter(options, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TableSpecificationsParts_1.csv")});
        QCOMPARE(readBytes(t.out(QStringLiteral("TableSpecificationsParts_1.csv"))),
                 QByteArray("mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;mainCODE_PARTS_USERNUMBER;QVR_ART_ID;"
                            "BRANDS;CODE_PARTS;CODE_PARTS_USERNUMBER;QUANTITY\r\n"
                            "900010;\"ACME\";\"KIT`1\";\"T`K|1\";900012;\"ACME\";\"P2\";\"\";1\r\n"));
        QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
        QString why;
        QVERIFY2(t.prompter.verify(&why), qPrintable(why));
    }

    // The article list lets a line through when the kit or its component is listed; an id above
    // the list cannot be looked up and does not hold the line back.
    void articleFilter_data() {
        QTest::addColumn<QByteArray>("kit");
        QTest::addColumn<QByteArray>("component");
        QTest::addColumn<bool>("passes");
        QTest::addRow("kit listed") << QByteArray("10") << QByteArray("11") << true;
        QTest::addRow("only the component listed") << QByteArray("12") << QByteArray("10") << true;
        QTest::addRow("neither listed") << QByteArray("12") << QByteArray("13") << false;
        QTest::addRow("both above the list") << QByteArray("50") << QByteArray("51") << true;
        QTest::addRow("unlisted kit, component above") << QByteArray("12") << QByteArray("51") << true;
        QTest::addRow("not a number") << QByteArray("x") << QByteArray("13") << true;
    }
    void articleFilter() {
        QFETCH(QByteArray, kit);
        QFETCH(QByteArray, component);
        QFETCH(bool, passes);
        IdFilter filter;
        // The list reaches to 20 and holds only 10. So 12 with 13 is refused, both being known and
        // unlisted, but 12 with 51 passes, because 51 lies above 20.
        filter.prepare(20);
        filter.mark(10);
        const ValuesRow r{{"A", kit}, {"B", "b"}, {"C", "c"}, {"D", component}};
        QCOMPARE(specificationsRowPasses(r, filter), passes);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTableSpecificationsParts)
} // namespace table_specifications_parts
#include "TestTableSpecificationsParts.moc"
