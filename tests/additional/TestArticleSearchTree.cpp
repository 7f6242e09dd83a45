/*
 * Checks the SQL text and the CSV files of the export that pairs articles with search tree nodes.
 * The query tests build the statement from options and an id window and compare the text alone.
 * The run tests pass the same table through runTable, first with a fake catalogue that records
 * each query and gives prepared rows, then with a demo database that really evaluates the joins. A
 * test context holds the id range, the article marks, the log, the progress and the output folder;
 * the range and the marks have to be set before runTable.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "TestMain.h"

#include "additional/ArticleSearchTree.h"
#include "catalogue/CatalogueQuery.h"

#include <QRegularExpression>
#include <QtTest>

namespace article_search_tree {

using namespace DemoCatalogue::Ids;

namespace {

// A million rows per part is far above what these tests produce, so the output stays in one file
// unless a test lowers it. Country 2 is the number that appears in SUBRANGE(2 CAST INTEGER).
ArticleSearchTreeOptions options() {
    ArticleSearchTreeOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.country = 2;
    return o;
}

} // namespace

class TestArticleSearchTree : public QObject {
    Q_OBJECT
private slots:
    void query() {
        // The whole statement is compared, carriage returns and double blanks included, so a
        // change of spacing alone fails here. Both bounds of the window are inclusive.
        QCOMPARE(
            articleSearchTreeQuery(options(), 1000, 1200),
            QStringLiteral("SELECT DISTINCT  \r  TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, \r  TOF_SEARCH_TREE.STR_ID AS "
                           "QVR_STR_ID \rFROM  TOF_LINK_ART\r      JOIN TOF_LINK_GA_STR ON "
                           "(TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)\r      JOIN TOF_SEARCH_TREE ON "
                           "(TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)\rWHERE "
                           "((TOF_LINK_ART.LA_ART_ID>=1000) and (TOF_LINK_ART.LA_ART_ID<=1200))\r AND "
                           "(TOF_LINK_ART.LA_CTM SUBRANGE(2 CAST INTEGER) =1)\rORDER by TOF_LINK_ART.LA_ART_ID, "
                           "TOF_SEARCH_TREE.STR_ID "));
    }

    void queryOptions_data() {
        QTest::addColumn<QString>("set"); // b: brands box, B: some brands ticked, g/G groups, p/P parts groups, f
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The fragments are joined with + in the rows below, which checks the order of the joins
        // as well as their presence: articles, then its brand condition, then parts groups, then
        // WHERE.
        const QString articles = "\r      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)";
        const QString brandOn = "\r  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (4, 6))";
        const QString partsGroups = "\r      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)";
        // Brands 4 and 6 stay ticked and 5 is off, hence IN (4, 6). The condition appears twice,
        // in the join and again in WHERE, where the country test on ART_CTM follows it.
        QTest::addRow("some brands ticked")
            << "bB"
            << QStringList{articles + brandOn + "\rWHERE",
                           "\r  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (4, 6)) AND (TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST "
                           "INTEGER) =1)\rORDER"}
            << QStringList{partsGroups};
        // Without B brand 5 is ticked too, so the list is complete and the filter drops out
        // although its box is on.
        QTest::addRow("every brand ticked: no join, no condition")
            << "b" << QStringList{} << QStringList{"TOF_ARTICLES", "ART_SUP_ID"};
        QTest::addRow("brands ticked but box off") << "B" << QStringList{} << QStringList{"TOF_ARTICLES"};
        // TOF_LINK_ART_GA is joined through TOF_ARTICLES.ART_ID, so the articles join is needed
        // even when no brand is filtered. Group 61 is off, which leaves IN (60).
        QTest::addRow("parts groups without brands")
            << "pP"
            << QStringList{articles + partsGroups + "\rWHERE", " AND (TOF_LINK_ART_GA.LAG_GA_ID IN (60))\rORDER"}
            << QStringList{"ART_SUP_ID"};
        QTest::addRow("brands and parts groups")
            << "bBpP" << QStringList{articles + brandOn + partsGroups + "\rWHERE"} << QStringList{};
        // Group 11 is off, which leaves 12. The condition is on the tree node itself and so brings
        // no articles join.
        QTest::addRow("groups") << "gG" << QStringList{"=1)\r AND (TOF_SEARCH_TREE.STR_ID  IN (12))\rORDER"}
                                << QStringList{"TOF_ARTICLES"};
        // The left join looks for children of each node; a node with none gets NULL there and is
        // kept by the IS NULL condition.
        QTest::addRow("final nodes only")
            << "f"
            << QStringList{"\r      LEFT JOIN TOF_SEARCH_TREE TOF_SEARCH_TREE1 ON "
                           "(TOF_SEARCH_TREE1.STR_ID_PARENT=TOF_SEARCH_TREE.STR_ID)\rWHERE",
                           "=1)\r    AND (TOF_SEARCH_TREE1.STR_ID IS NULL)\rORDER"}
            << QStringList{};
    }
    void queryOptions() {
        QFETCH(QString, set);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        ArticleSearchTreeOptions o = options();
        o.onlyBrands = set.contains('b');
        // QString::contains respects case by default, so b and B are separate switches: b turns
        // the box on, B unticks brand 5.
        o.brands = {{4, true}, {5, set.contains('B') ? false : true}, {6, true}};
        o.onlyGroups = set.contains('g');
        o.groups = {{11, !set.contains('G')}, {12, true}};
        o.onlyPartsGroups = set.contains('p');
        o.partsGroups = {{60, true}, {61, !set.contains('P')}};
        o.finalNodesOnly = set.contains('f');
        const QString q = articleSearchTreeQuery(o, 1, 201);
        for (const QString& p : present)
            QVERIFY2(q.contains(p), qPrintable(p));
        for (const QString& a : absent)
            QVERIFY2(!q.contains(a), qPrintable(a));
    }

    // Windows of 201 ids from the range's minimum; the window whose lower bound passed the maximum
    // is the last.
    void windows_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("bounds");
        // From 1000 the lower bounds step by 201: 1000, 1201, 1402. The third window begins above
        // 1400 and is still queried, while a range of one id gives a single window.
        QTest::addRow("1000 to 1400") << 1000 << 1400 << QStringList{"1000-1200", "1201-1401", "1402-1602"};
        QTest::addRow("one id") << 1000 << 1000 << QStringList{"1000-1200"};
    }
    void windows() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QStringList, bounds);
        ExportTestContext t;
        FakeCatalogue c;
        c.install(t.ctx);
        t.ids.art.min = min;
        t.ids.art.max = max;
        runTable(articleSearchTreeTable(), options(), t.ctx);
        QStringList seen;
        // The two groups capture the lower and the upper bound of the window from the WHERE clause
        // of each recorded query.
        static const QRegularExpression re(
            QStringLiteral("LA_ART_ID>=(\\d+)\\) and \\(TOF_LINK_ART.LA_ART_ID<=(\\d+)"));
        for (const QString& q : c.queries) {
            const auto m = re.match(q);
            seen << m.captured(1) + '-' + m.captured(2);
        }
        QCOMPARE(seen, bounds);
        // The progress total counts windows, not articles or rows.
        QCOMPARE(t.progress.text(Progress::Total), QString::number(bounds.size()));
    }

    void contract() {
        checkTableContract(articleSearchTreeTable(), options(), ValuesRow{{"QVR_ART_ID", "1"}, {"QVR_STR_ID", "2"}});
    }

    // Trimmed raw lines; an article not in the parts list is skipped, one above it written; a
    // part is copied right after its N-th row, inside a window.
    void linesFilterAndParts() {
        ExportTestContext t;
        FakeCatalogue c;
        FakeCatalogue::Rows rows;
        // One row for article 7 and 300 for article 500 make the 301 rows that get written;
        // article 8 is added after them as the one to be skipped.
        for (int i = 0; i < 301; ++i)
            rows.push_back(ValuesRow{{"QVR_ART_ID", i == 0 ? QByteArray(" 7") : QByteArray("500")}, {"S", "9 "}});
        rows.push_back(ValuesRow{{"QVR_ART_ID", "8"}, {"S", "9"}});
        bool first = true;
        // Only the first query gets rows. The range 1 to 300 needs more than one window of 201
        // ids, and repeating the rows would double the output. The lambda holds rows and first by
        // reference, so both have to outlive runTable.
        c.answer = [&](const QString&) {
            const FakeCatalogue::Rows r = first ? rows : FakeCatalogue::Rows{};
            first = false;
            return r;
        };
        c.install(t.ctx);
        t.ids.art.min = 1;
        t.ids.art.max = 300;
        // The list reaches up to id 300 and only 7 is marked. Article 8 lies inside it unmarked
        // and is dropped; 500 lies above it and passes without a mark.
        t.ids.art.prepare(300);
        t.ids.art.mark(7);
        ArticleSearchTreeOptions o = options();
        o.rowsPerPart = QStringLiteral("300");
        runTable(articleSearchTreeTable(), o, t.ctx);
        QCOMPARE(t.outputFiles(),
                 QStringList({"ExportAddition_ARTID_SRTID_1.csv", "ExportAddition_ARTID_SRTID_2.csv"}));
        QVERIFY(
            readBytes(t.out("ExportAddition_ARTID_SRTID_1.csv")).startsWith("QVR_ART_ID;STR_ID\r\n7;9\r\n500;9\r\n"));
        // With 300 rows to a part, row 301 opens the second file, which repeats the header.
        QCOMPARE(readBytes(t.out("ExportAddition_ARTID_SRTID_2.csv")), QByteArray("QVR_ART_ID;STR_ID\r\n500;9\r\n"));
        QVERIFY(t.log.lines.contains(QStringLiteral("[301]= amount of data to exported")));
    }

    // An article linked to a node and to its parent gives both; with final nodes only, the node
    // without children remains.
    void finalNodesInTheDemoCatalogue_data() {
        QTest::addColumn<bool>("finalOnly");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::addRow("all nodes") << false << QList<QByteArray>{"994001;994801\r", "994001;994802\r"};
        QTest::addRow("final nodes only") << true << QList<QByteArray>{"994001;994802\r"};
    }
    void finalNodesInTheDemoCatalogue() {
        QFETCH(bool, finalOnly);
        QFETCH(QList<QByteArray>, expected);
        DemoCatalogueFixture db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        // Node 994801 is a root and 994802 its only child, so 994802 alone counts as final.
        db.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (994801, NULL, 1, 1, NULL, 1), "
                               "(994802, 994801, 1, 2, NULL, 1)"));
        // Both nodes hang on 994901, to which the one article is linked below; that is how a
        // single article yields two rows.
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (994801, 994901), (994802, 994901)"));
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (994701, 994001, 994901, ?)"), {all});
        ExportTestContext t;
        t.catalogue.use(db.connectionString());
        t.ids.art.min = 994001;
        t.ids.art.max = 994001;
        ArticleSearchTreeOptions o = options();
        o.country = Germany;
        o.finalNodesOnly = finalOnly;
        runTable(articleSearchTreeTable(), o, t.ctx);
        // Splitting at the line feed leaves the carriage return on each line, as in the expected
        // values, and an empty last item that shows the file ends with a line break.
        QList<QByteArray> lines = readBytes(t.out("ExportAddition_ARTID_SRTID_1.csv")).split('\n');
        QCOMPARE(lines.takeFirst(), QByteArray("QVR_ART_ID;STR_ID\r"));
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines, expected);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestArticleSearchTree)
} // namespace article_search_tree
#include "TestArticleSearchTree.moc"
