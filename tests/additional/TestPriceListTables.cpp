/*
 * Covers the price list and the table of new and old article numbers, from their SQL text and the
 * rule that filters rows to the finished files. Both take the same BrandListOptions and query one
 * brand at a time, so a shared helper supplies a base that the tests then alter. Whole runs go
 * through runTable on an ExportTestContext whose catalogue is either a FakeCatalogue or a demo
 * database over ODBC. The catalogue, and any list of wanted ids, must be in place before runTable
 * is called.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "TestMain.h"

#include "additional/CataloguePriceList.h"
#include "additional/SupersededArticles.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "run/IdFilter.h"

#include <QtTest>

namespace price_list_tables {

using namespace DemoCatalogue::Ids;

namespace {

// One ticked brand by default. Language 4 and country 2 turn up in the expected SQL as DES_LNG_ID
// = 4 and SUBRANGE(2 ...), so changing them here breaks the query tests. The limit of a million
// rows keeps the results of these small runs in one file.
BrandListOptions options(QList<SeriesItem> brands = {{31, "A", true}}) {
    BrandListOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.brands = std::move(brands);
    o.language = 4;
    o.country = 2;
    return o;
}

// Expects a header and a line feed at the very end. "H\r\n5\r\n" splits into "H\r", "5\r" and "",
// of which "5\r" remains; the \r stays on, so expected lines have to end in it.
QList<QByteArray> dataLines(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    lines.removeFirst(); // header
    lines.removeLast();  // after the last CR LF
    return lines;
}

} // namespace

class TestPriceListTables : public QObject {
    Q_OBJECT
private slots:
    // The trailing underscore matters: a slot named exactly like the free function would hide it
    // inside the class, and the calls below would find the slot instead.
    void priceListQuery_() {
        BrandListOptions o = options();
        // The country is tested on the price and on the article, the language on both unit texts.
        // The units are inner joins, so a price whose unit has no text in that language drops out
        // of the list.
        QCOMPARE(
            priceListQuery(o, 31),
            QStringLiteral(
                "\rSELECT DISTINCT \r  TOF_ARTICLES.ART_ID, \r  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS "
                "TOF_SUPPLIERS4 WHERE (TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS SUPID, \r  "
                "TOF_ARTICLES.ART_ARTICLE_NR, \r  TOF_DES_TEXTS.TEX_TEXT, \r  TOF_DES_TEXTS2.TEX_TEXT, \r  "
                "TOF_PRICES.PRI_PRICE, \r  TOF_PRICES.PRI_CURRENCY_CODE \rFROM \r      TOF_PRICES \r      JOIN "
                "TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_PRICES.PRI_ART_ID)\r      JOIN TOF_DESIGNATIONS ON "
                "TOF_DESIGNATIONS.DES_ID = TOF_PRICES.PRI_KV_PRICE_UNIT_DES_ID \r      JOIN TOF_DES_TEXTS ON "
                "TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID \r      JOIN TOF_DESIGNATIONS "
                "TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = TOF_PRICES.PRI_KV_QUANTITY_UNIT_DES_ID \r      "
                "JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID \rWHERE "
                "(TOF_PRICES.PRI_CTM SUBRANGE(2 CAST INTEGER) =1)\r      AND (TOF_ARTICLES.ART_CTM SUBRANGE(2 "
                "CAST INTEGER) =1)\r      AND (TOF_ARTICLES.ART_SUP_ID=31)\r      AND "
                "(TOF_DESIGNATIONS.DES_LNG_ID = 4)\r      AND (TOF_DESIGNATIONS2.DES_LNG_ID = 4)\rORDER BY "
                "TOF_ARTICLES.ART_ID, SUPID, TOF_ARTICLES.ART_ARTICLE_NR "));
        // Only ticked entries reach the IN lists: 10 without 11, and 5 and 7 without 6. The extra
        // joins have to stand after the article join, whose ART_ID they use.
        o.onlyGroups = true;
        o.groups = {{10, true}, {11, false}};
        o.onlyPartsGroups = true;
        o.partsGroups = {{5, true}, {6, false}, {7, true}};
        const QString q = priceListQuery(o, 31);
        QVERIFY(q.contains("(TOF_ARTICLES.ART_ID=TOF_PRICES.PRI_ART_ID)\r      JOIN TOF_LINK_ART ON "
                           "(TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)\r      JOIN TOF_LINK_GA_STR ON "
                           "(TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)\r      JOIN TOF_SEARCH_TREE ON "
                           "(TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)\r      JOIN TOF_LINK_ART_GA ON "
                           "(TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)\r      JOIN TOF_DESIGNATIONS "));
        QVERIFY(q.contains("(TOF_ARTICLES.ART_SUP_ID=31)\r AND (TOF_SEARCH_TREE.STR_ID  IN (10))\r AND "
                           "(TOF_LINK_ART_GA.LAG_GA_ID IN (5, 7))\r      AND (TOF_DESIGNATIONS.DES_LNG_ID = 4)"));
        // With every entry ticked there is nothing to narrow down, so both filters vanish, joins
        // included, although the two switches are still on.
        o.groups = {{10, true}, {11, true}};
        o.partsGroups = {{5, true}};
        QCOMPARE(priceListQuery(o, 31), priceListQuery(options(), 31));
    }

    // The old number is looked up within the same brand and country. MIN reduces several articles
    // with that number to one id, and gives NULL when none matches, so the row itself is kept.
    void supersededQuery_() {
        QCOMPARE(
            supersededQuery(options(), 31),
            QStringLiteral(
                "SELECT  DISTINCT \r  TOF_SUPERSEDED_ARTICLES.SUA_ART_ID, \r  (SELECT MIN(TOF_ARTICLES2.ART_ID) "
                "FROM TOF_ARTICLES TOF_ARTICLES2 WHERE (TOF_ARTICLES2.ART_CTM SUBRANGE(2 CAST INTEGER) =1) AND "
                "(TOF_ARTICLES2.ART_SUP_ID=31) AND "
                "(TOF_ARTICLES2.ART_ARTICLE_NR=TOF_SUPERSEDED_ARTICLES.SUA_NUMBER)) \rFROM  "
                "TOF_SUPERSEDED_ARTICLES\r      JOIN TOF_ARTICLES ON "
                "(TOF_ARTICLES.ART_ID=TOF_SUPERSEDED_ARTICLES.SUA_ART_ID)\rWHERE "
                "(TOF_SUPERSEDED_ARTICLES.SUA_CTM SUBRANGE(2 CAST INTEGER) =1)\r      AND "
                "(TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST INTEGER) =1)\r      AND (TOF_ARTICLES.ART_SUP_ID=31)\rORDER "
                "by TOF_SUPERSEDED_ARTICLES.SUA_ART_ID, TOF_SUPERSEDED_ARTICLES.SUA_NUMBER "));
    }

    // List of ids up to 100 with 6 listed.
    void supersededFilter_data() {
        QTest::addColumn<QByteArray>("newId");
        QTest::addColumn<QByteArray>("oldId");
        QTest::addColumn<bool>("written");
        QTest::addRow("neither listed") << QByteArray("5") << QByteArray("7") << false;
        QTest::addRow("old one listed") << QByteArray("5") << QByteArray("6") << true;
        QTest::addRow("new one listed") << QByteArray("6") << QByteArray("7") << true;
        QTest::addRow("both above the list") << QByteArray("500") << QByteArray("501") << true;
        QTest::addRow("one above, the other not listed") << QByteArray("500") << QByteArray("7") << true;
        // An empty value stands for NULL here; the test turns it into one before asking the
        // filter.
        QTest::addRow("old number without article") << QByteArray("5") << QByteArray("") << true;
    }
    // A row is refused only when both ids lie within the prepared range and neither is marked.
    // With range 100 and mark 6, the pair 5 and 7 is refused, while 500 and 7 passes because 500
    // lies above the range. A row without an old article passes as well.
    void supersededFilter() {
        QFETCH(QByteArray, newId);
        QFETCH(QByteArray, oldId);
        QFETCH(bool, written);
        IdFilter filter;
        filter.prepare(100);
        filter.mark(6);
        ValuesRow r{{"SUA_ART_ID", newId}, {"OLD", oldId}};
        // Replaces the empty text by a real NULL, which is how the sub-select reports a number
        // without an article.
        if (oldId.isEmpty())
            r.set("OLD", std::nullopt);
        // The function answers whether a row is refused, the data column whether it is written,
        // hence the negation.
        QCOMPARE(supersededRefused(r, filter), !written);
    }

    void contracts() {
        // The sample has one value for each of the seven selected columns, in the order of the
        // SELECT.
        checkTableContract(priceListTable(), options(),
                           ValuesRow{{"ART_ID", "1"},
                                     {"SUPID", "B"},
                                     {"NR", "N"},
                                     {"U1", "u"},
                                     {"U2", "q"},
                                     {"PRI_PRICE", "1250"},
                                     {"CUR", "EUR"}});
        checkTableContract(supersededTable(), options(), ValuesRow{{"SUA_ART_ID", "1"}, {"OLD", "2"}});
    }

    // Raw lines: no quoting, a NULL as an empty field, a ";" or a line break inside a text
    // cannot shift or split the row; the parts list reads the first value.
    void priceListLines() {
        ExportTestContext t;
        FakeCatalogue c;
        // In the first row "A;B" becomes A|B, the two characters of the line break become two
        // spaces, and the NULL currency leaves the line ending in a bare semicolon.
        c.serve({ValuesRow{{"ART_ID", "5"},
                           {"SUPID", "A;B"},
                           {"NR", "N 1"},
                           {"U1", "St\r\nk"},
                           {"U2", "x"},
                           {"PRI_PRICE", "1250"},
                           {"CUR", std::nullopt}},
                 ValuesRow{{"ART_ID", "7"},
                           {"SUPID", "B"},
                           {"NR", "N"},
                           {"U1", "u"},
                           {"U2", "q"},
                           {"PRI_PRICE", "99"},
                           {"CUR", "EUR"}}});
        c.install(t.ctx);
        // Ids up to 100 are now judged by their marks: 5 is wanted, and 7 is in range but
        // unmarked, so the second row must not be written.
        t.ids.art.prepare(100);
        t.ids.art.mark(5);
        runTable(priceListTable(), options(), t.ctx);
        QCOMPARE(readBytes(t.out("ExportAddition_PRICELIST_1.csv")),
                 QByteArray("QVR_ART_ID;BRAND;CODE_PARTS_ADVANCED;PRICE_UNIT;QUANTITY_UNIT;PRICE;CURRENCY_CODE\r\n"
                            "5;A|B;N 1;St  k;x;1250;\r\n"));
        // The count in the log is that of written rows, 1, and not the 2 rows the catalogue
        // delivered.
        QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));
    }

    void failedQueries_data() {
        QTest::addColumn<bool>("priceList");
        QTest::addColumn<QString>("line");
        // The flag selects the table to run; the two tables word the end of their failure line
        // differently, so each case carries its full line.
        QTest::addRow("price list") << true
                                    << "   [error:ExportAddition_PRICELIST] Table TOF_PRICES  not found or internal "
                                       "error driver . Skipping process of exporting tables.";
        QTest::addRow("new and old numbers")
            << false
            << "   [error:ExportAddition_NEWOLDART] Table TOF_SUPERSEDED_ARTICLES  not found or internal error driver "
               ". Skipping process of exporting tables TOF_SUPERSEDED_ARTICLES.";
    }
    // The table ends at once: later brands are not queried, the part under way is not copied.
    void failedQueries() {
        QFETCH(bool, priceList);
        QFETCH(QString, line);
        ExportTestContext t;
        FakeCatalogue c;
        // The fake has already recorded the current query when it calls this, so a size of 2 means
        // the second brand is being asked. Brand 31 gets a row, brand 32 fails.
        c.answer = [&](const QString& sql) -> FakeCatalogue::Rows {
            if (c.queries.size() == 2)
                throw CatalogueError("no such table", sql);
            return {ValuesRow{{"ID", "1"}, {"X", "2"}}};
        };
        c.install(t.ctx);
        runTable(priceList ? priceListTable() : supersededTable(),
                 options({{31, "A", true}, {32, "B", true}, {33, "C", true}}), t.ctx);
        // Still 2 after the run: the third brand was never queried.
        QCOMPARE(c.queries.size(), 2);
        QCOMPARE(t.log.lines.mid(t.log.lines.size() - 2), QStringList({"CatalogueError : no such table", line}));
        // The first brand did deliver a row, yet no file appears, since an unfinished part is not
        // handed over.
        QVERIFY(t.outputFiles().isEmpty());
        // The failure is confined to this table and does not raise the stop flag for the run.
        QVERIFY(!t.run.stop);
    }

    // The demo catalogue through ODBC.
    void demoCatalogue() {
        DemoCatalogueFixture db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        const QString none = QString::fromLatin1(DemoCatalogueFixture::Nowhere);
        db.partBrand(991, QStringLiteral("PRICEBRAND"));
        db.partBrand(992, QStringLiteral("NOPRICES"));
        const QString art = QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, ?, NULL, NULL, ?)");
        db.exec(art, {991001, "P-1", 991, all});
        db.exec(art, {991002, "P-2", 991, all});
        // Three articles of brand 991 carry the number OLD-A, one of them valid in no country, and
        // brand 992 has one too. The lookup for 991 must settle on 991003, the smallest valid id
        // of its own brand.
        db.exec(art, {991003, "OLD-A", 991, all});
        db.exec(art, {991004, "OLD-A", 991, all});
        db.exec(art, {991005, "OLD-A", 991, none});
        db.exec(art, {992001, "OLD-A", 992, all});
        db.designation(991501, English, QStringLiteral("EUR per piece"));
        db.designation(991502, English, QStringLiteral("Piece"));
        db.designation(991503, German, QStringLiteral("Stück"));
        const QString price = QStringLiteral("INSERT INTO TOF_PRICES VALUES (?, ?, ?, ?, ?, ?)");
        // Two prices of one article in different currencies are different rows, so DISTINCT keeps
        // both.
        db.exec(price, {991001, 1250, "EUR", 991501, 991502, all});
        db.exec(price, {991001, 118750, "RUB", 991501, 991502, all});
        db.exec(price, {991002, 500, "EUR", 991501, 991503, all}); // quantity unit without English text
        // The article is valid everywhere but this price nowhere, which shows that the country
        // test on the price row works by itself.
        db.exec(price, {991003, 700, "EUR", 991501, 991502, none});
        const QString sua = QStringLiteral("INSERT INTO TOF_SUPERSEDED_ARTICLES VALUES (?, ?, ?)");
        db.exec(sua, {991001, "OLD-A", all});
        // No article has the number GONE, so the row is exported with its second field empty.
        db.exec(sua, {991002, "GONE", all});
        db.exec(sua, {992001, "P-1", all}); // another brand's number is not matched

        // Brand 992 is put first on purpose of order: its article then heads the superseded file
        // although its id is the highest, because the brands are handled in list order and sorting
        // applies within each query.
        BrandListOptions o = options({{992, "NOPRICES", true}, {991, "PRICEBRAND", true}});
        // The base options use other numbers; the texts and country marks inserted above are to be
        // read as English and for Germany.
        o.language = English;
        o.country = Germany;
        {
            // Each table runs in its own block with a fresh context, so log and output of the
            // first run can't mix with those of the second.
            ExportTestContext t;
            t.catalogue.use(db.connectionString());
            runTable(priceListTable(), o, t.ctx);
            // Brand 992 has no prices and simply adds no lines. Of the four price rows two are
            // left: 991002 lacks an English quantity unit and the price of 991003 is valid
            // nowhere.
            QCOMPARE(dataLines(readBytes(t.out("ExportAddition_PRICELIST_1.csv"))),
                     (QList<QByteArray>{"991001;PRICEBRAND;P-1;EUR per piece;Piece;1250;EUR\r",
                                        "991001;PRICEBRAND;P-1;EUR per piece;Piece;118750;RUB\r"}));
        }
        {
            ExportTestContext t;
            t.catalogue.use(db.connectionString());
            runTable(supersededTable(), o, t.ctx);
            // The header names the new article first, then the old one it replaces.
            QCOMPARE(readBytes(t.out("ExportAddition_NEWOLDART_1.csv")),
                     QByteArray("NEW_ART_ID;OLD_ART_ID\r\n992001;\r\n991001;991003\r\n991002;\r\n"));
        }
    }

    // Product groups ticked: only prices of articles linked to those nodes, one line per price row
    // even when the article hangs under two ticked nodes.
    void priceListByGroups() {
        DemoCatalogueFixture db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        db.partBrand(993, QStringLiteral("GROUPED"));
        const QString art = QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, 993, NULL, NULL, ?)");
        db.exec(art, {993001, "G-1", all});
        db.exec(art, {993002, "G-2", all});
        db.designation(993501, English, QStringLiteral("unit"));
        const QString price = QStringLiteral("INSERT INTO TOF_PRICES VALUES (?, ?, 'EUR', 993501, 993501, ?)");
        db.exec(price, {993001, 100, all});
        db.exec(price, {993002, 200, all});
        db.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (993801, NULL, 1, 1, NULL, 1), "
                               "(993802, NULL, 1, 1, NULL, 2), (993803, NULL, 1, 1, NULL, 3)"));
        // Generic article 993901 hangs under both ticked nodes, so the joins produce the price of
        // 993001 twice, and the query's DISTINCT folds the two equal rows into one.
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (993801, 993901), (993802, 993901), "
                               "(993803, 993902)"));
        // Links each article to its generic article: 993001 to 993901 and 993002 to 993902. This
        // is the path by which a price reaches a tree node.
        db.exec(
            QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (993701, 993001, 993901, ?), (993702, 993002, 993902, ?)"),
            {all, all});
        BrandListOptions o = options({{993, "GROUPED", true}});
        o.language = English;
        o.country = Germany;
        o.onlyGroups = true;
        // One node has to stay unticked: with all three ticked the query would drop the filter and
        // list both articles.
        o.groups = {{993801, true}, {993802, true}, {993803, false}};
        ExportTestContext t;
        t.catalogue.use(db.connectionString());
        runTable(priceListTable(), o, t.ctx);
        // 993002 is linked only to the unticked node 993803, so its price of 200 is missing here.
        QCOMPARE(dataLines(readBytes(t.out("ExportAddition_PRICELIST_1.csv"))),
                 QList<QByteArray>{"993001;GROUPED;G-1;unit;unit;100;EUR\r"});
    }
};

TARVELO_TEST_GUILESS_MAIN(TestPriceListTables)
} // namespace price_list_tables
#include "TestPriceListTables.moc"
