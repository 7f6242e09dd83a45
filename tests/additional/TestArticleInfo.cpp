/*
 * Checks the article-information export at three levels: the SQL text built from the options, the
 * CSV line made from one record, and whole table runs. The run tests mostly use a fake catalogue
 * that serves prepared records and keeps the queries it received, then compare the output file,
 * the log and the prompts. The last test sends the real query to a demo database, where the joins
 * and conditions themselves decide which rows appear. The tests share one options builder and the
 * header line; each run test creates its own context, so no state passes between them.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "TestMain.h"

#include "additional/ArticleInfo.h"
#include "catalogue/CatalogueQuery.h"

#include <QtTest>

namespace article_info {

using namespace DemoCatalogue::Ids;
using Item = CatalogueSql::SelectionItem;

namespace {

// The defaults give one ticked brand, 31, and a part size far above the few records used here, so
// all rows land in the file ending in _1. Tests override only what they examine.
ArticleInfoOptions options(QList<SeriesItem> brands = {{31, "A", true}}) {
    ArticleInfoOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.brands = std::move(brands);
    o.language = 4;
    o.country = 2;
    return o;
}

// readBytes() results are compared byte for byte, so the CR LF belongs to the expected text.
const QByteArray Header = "QVR_ART_ID;ARTINFO\r\n";

} // namespace

class TestArticleInfo : public QObject {
    Q_OBJECT
private slots:
    // The whole statement is compared, blanks and lone CRs included, so a change of layout fails
    // as well. Country 2 appears as the start of both SUBRANGE conditions, language 4 as
    // TMO_LNG_ID and the brand argument as ART_SUP_ID.
    void query() {
        ArticleInfoOptions o = options();
        QCOMPARE(
            articleInfoQuery(o, 31),
            QStringLiteral("\rSELECT DISTINCT\r     TOF_ARTICLE_INFO.AIN_ART_ID, \r     TOF_TEXT_MODULE_TEXTS.TMT_TEXT "
                           "\rFROM TOF_ARTICLE_INFO \r     JOIN TOF_ARTICLES ON "
                           "(TOF_ARTICLE_INFO.AIN_ART_ID=TOF_ARTICLES.ART_ID) \r     JOIN TOF_TEXT_MODULES ON "
                           "(TOF_TEXT_MODULES.TMO_ID = TOF_ARTICLE_INFO.AIN_TMO_ID) \r     JOIN "
                           "TOF_TEXT_MODULE_TEXTS ON (TOF_TEXT_MODULE_TEXTS.TMT_ID = TOF_TEXT_MODULES.TMO_TMT_ID) "
                           "\rWHERE (TOF_ARTICLE_INFO.AIN_CTM SUBRANGE(2 CAST INTEGER) =1)\r      AND "
                           "(TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST INTEGER) =1)\r      AND "
                           "(TOF_ARTICLES.ART_SUP_ID = 31)\r      AND (TOF_TEXT_MODULES.TMO_LNG_ID = 4)\rORDER BY "
                           "TOF_ARTICLE_INFO.AIN_ART_ID"));
        // Some groups ticked: the tree joins and the IN conditions; the parts groups need no join.
        o.onlyGroups = true;
        // Only ticked ids reach the condition: 10 and 12 stay, 11 is left out, giving IN (10, 12).
        o.groups = {{10, true}, {11, false}, {12, true}};
        o.onlyPartsGroups = true;
        o.partsGroups = {{5, false}, {6, true}};
        const QString filtered = articleInfoQuery(o, 31);
        // The joins must stand between the last fixed join and WHERE, because the STR_ID condition
        // refers to the table they bring in. AIN_GA_ID belongs to a table already in the query.
        QVERIFY(
            filtered.contains("TOF_TEXT_MODULES.TMO_TMT_ID) \r      JOIN TOF_LINK_GA_STR ON "
                              "(TOF_LINK_GA_STR.LGS_GA_ID=TOF_ARTICLE_INFO.AIN_GA_ID)\r      JOIN TOF_SEARCH_TREE ON "
                              "(TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)\rWHERE"));
        QVERIFY(filtered.endsWith("(TOF_TEXT_MODULES.TMO_LNG_ID = 4)\r AND (TOF_SEARCH_TREE.STR_ID  IN (10, 12))\r AND "
                                  "(TOF_ARTICLE_INFO.AIN_GA_ID IN (6))\rORDER BY TOF_ARTICLE_INFO.AIN_ART_ID"));
        // Every item ticked adds nothing, as an unticked box does.
        o.groups = {{10, true}, {11, true}};
        // Both restriction switches are still on here, so it is the fully ticked lists that remove
        // the conditions and the joins. The result must equal the query of untouched options.
        o.partsGroups = {{5, true}};
        QCOMPARE(articleInfoQuery(o, 31), articleInfoQuery(options(), 31));
    }

    void rows_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("plain") << QByteArray("Only for ABS") << QByteArray("77;\"Only for ABS\"");
        // Each CR and each LF becomes its own blank, so the CR LF between the lines leaves two
        // blanks, while those at the ends are trimmed away.
        QTest::addRow("each CR and LF a blank, then trimmed")
            << QByteArray("\r\nLine 1\r\nLine 2\n") << QByteArray("77;\"Line 1  Line 2\"");
        // Both kinds of quote become a backtick and the semicolon becomes a bar, so the text can
        // break neither the quoted field nor the column separator.
        QTest::addRow("quotes and semicolon") << QByteArray("it's \"new\"; ok") << QByteArray("77;\"it`s `new`| ok\"");
        QTest::addRow("empty") << QByteArray("") << QByteArray("77;\"\"");
    }
    void rows() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(articleInfoRow(ValuesRow{{"AIN_ART_ID", "77"}, {"TMT_TEXT", text}}), expected);
    }

    void contract() {
        checkTableContract(articleInfoTable(), options(), ValuesRow{{"AIN_ART_ID", "1"}, {"TMT_TEXT", "x"}});
    }

    // One query per ticked brand in list order; no brand ticked gives the start and end lines
    // with the amount 0 and no file.
    void brandsInListOrder() {
        ExportTestContext t;
        FakeCatalogue c;
        c.install(t.ctx);
        // The ids are deliberately out of numeric order: 32 comes before 30 in the list, so sorted
        // queries would fail the checks below. Brand 31 is unticked and must cause no query.
        runTable(articleInfoTable(), options({{31, "A", false}, {32, "B", true}, {30, "C", true}}), t.ctx);
        QCOMPARE(c.queries.size(), 2);
        QVERIFY(c.queries[0].contains("ART_SUP_ID = 32)"));
        QVERIFY(c.queries[1].contains("ART_SUP_ID = 30)"));
        QCOMPARE(t.progress.text(Progress::Total), QStringLiteral("3"));

        // A fresh context and catalogue keep the files, log lines and queries of the first run out
        // of the checks for the empty case.
        ExportTestContext none;
        FakeCatalogue c2;
        c2.install(none.ctx);
        runTable(articleInfoTable(), options({{31, "A", false}}), none.ctx);
        QVERIFY(c2.queries.isEmpty());
        QVERIFY(none.outputFiles().isEmpty());
        QVERIFY(none.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
        QVERIFY(none.log.lines.last().startsWith(QStringLiteral("---")));
    }

    // A NULL text and a failed write: logged with the article id, not in the amount line.
    void failedRowsAreNotCounted() {
        ExportTestContext t;
        FakeCatalogue c;
        // Article 1 fails on its NULL text and article 3 on the write. Articles 2 and 4 remain,
        // hence the amount of 2 and the two lines in the file: one bad row must not end the table.
        c.serve({ValuesRow{{"AIN_ART_ID", "1"}, {"TMT_TEXT", std::nullopt}},
                 ValuesRow{{"AIN_ART_ID", "2"}, {"TMT_TEXT", "b"}}, ValuesRow{{"AIN_ART_ID", "3"}, {"TMT_TEXT", "c"}},
                 ValuesRow{{"AIN_ART_ID", "4"}, {"TMT_TEXT", "d"}}});
        c.install(t.ctx);
        t.files.failWriteAt = 2; // the row of article 3
        runTable(articleInfoTable(), options(), t.ctx);
        // Begins with the bracket that closes the article id, so the checks below only put the id
        // in front of it.
        const QString tail = QStringLiteral("] Error in the assignment of variable data for writing in a file .");
        QVERIFY(t.log.lines.contains(
            "EVariantTypeCastError : Could not convert variant of type (Null) into type (OleStr)"));
        QVERIFY(t.log.lines.contains("   [error:ExportAddition_ARTINFO] QVR_ART_ID:[1" + tail));
        QVERIFY(t.log.lines.contains("   [error:ExportAddition_ARTINFO] QVR_ART_ID:[3" + tail));
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
        QCOMPARE(readBytes(t.out("ExportAddition_ARTINFO_1.csv")), Header + "2;\"b\"\r\n4;\"d\"\r\n");
    }

    // The parts list is tested on every record; a stop answered No while records are skipped
    // goes on with the next record.
    void partFilterAndStopWhileSkipping() {
        ExportTestContext t;
        FakeCatalogue c;
        c.serve({ValuesRow{{"AIN_ART_ID", "5"}, {"TMT_TEXT", "skipped"}},
                 ValuesRow{{"AIN_ART_ID", "6"}, {"TMT_TEXT", "listed"}},
                 ValuesRow{{"AIN_ART_ID", "900"}, {"TMT_TEXT", "above the list"}},
                 ValuesRow{{"AIN_ART_ID", "x"}, {"TMT_TEXT", "no number"}}});
        c.install(t.ctx);
        // The list covers ids up to 100 with only 6 marked. Article 5 lies within it unmarked and
        // is skipped; 900 lies beyond it and "x" is not a number, and both are exported.
        t.ids.art.prepare(100);
        t.ids.art.mark(6);
        bool pressed = false;
        t.run.onEvents = [&](FakeRunControl& r) {
            // The pressed flag makes this a single request. Without it, the next event pass would
            // set the stop again after the No had cleared it, and a second question would follow.
            // Waiting for the first query places the request among the records, where article 5 is
            // skipped.
            if (!pressed && c.queries.size() == 1) { // pressed as the brand's records start
                pressed = true;
                r.stop = true;
            }
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::No);
        runTable(articleInfoTable(), options(), t.ctx);
        QVERIFY(t.prompter.verify());
        QCOMPARE(t.prompter.asked().size(), 1);
        QCOMPARE(readBytes(t.out("ExportAddition_ARTINFO_1.csv")),
                 Header + "6;\"listed\"\r\n900;\"above the list\"\r\nx;\"no number\"\r\n");
        // No must clear the flag, or a later table would find the stop still pending.
        QVERIFY(!t.run.stop);
    }

    // The demo catalogue through ODBC: two texts of one article give two rows, the same text twice
    // one, texts of another language or of an article not valid in the country none.
    void demoCatalogue() {
        DemoCatalogueFixture db;
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        const QString none = QString::fromLatin1(DemoCatalogueFixture::Nowhere);
        db.partBrand(990, QStringLiteral("INFOBRAND"));
        const QString art = QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, 990, NULL, NULL, ?)");
        db.exec(art, {990001, "N1", all});
        // This article is valid nowhere, while its information row below is valid everywhere, so
        // only the condition on the article's own countries can keep it out.
        db.exec(art, {990002, "N2", none});
        const QString text = QStringLiteral("INSERT INTO TOF_TEXT_MODULE_TEXTS VALUES (?, ?)");
        db.exec(text, {990501, "Mind the gap"});
        db.exec(text, {990502, "Two\r\nlines; \"quoted\""});
        // Linked below to the valid article 990001 through a German module, so the language
        // condition alone has to exclude it.
        db.exec(text, {990503, "Anderer Text"});
        const QString module = QStringLiteral("INSERT INTO TOF_TEXT_MODULES VALUES (?, ?, ?)");
        db.exec(module, {990601, English, 990501});
        db.exec(module, {990602, English, 990502});
        db.exec(module, {990603, German, 990503});
        const QString info = QStringLiteral("INSERT INTO TOF_ARTICLE_INFO VALUES (?, 1, ?, ?)");
        // The same link is stored twice on purpose: DISTINCT must reduce the pair to one output
        // row.
        db.exec(info, {990001, 990601, all});
        db.exec(info, {990001, 990601, all});
        db.exec(info, {990001, 990602, all});
        db.exec(info, {990001, 990603, all});
        db.exec(info, {990002, 990601, all});
        ExportTestContext t;
        t.catalogue.use(db.connectionString());
        ArticleInfoOptions o = options({{990, "INFOBRAND", true}});
        o.language = English;
        o.country = Germany;
        runTable(articleInfoTable(), o, t.ctx);
        QList<QByteArray> lines = readBytes(t.out("ExportAddition_ARTINFO_1.csv")).split('\n');
        // The query orders by article id only, so the two texts of 990001 may arrive in either
        // order. Sorting from the second element keeps the header first; the empty piece after the
        // final line end then sorts ahead of the rows.
        std::sort(lines.begin() + 1, lines.end());
        // Splitting at LF leaves the CR on each line. Of the five links, the duplicate, the German
        // text and the invalid article drop out, which leaves two rows.
        QCOMPARE(lines, (QList<QByteArray>{"QVR_ART_ID;ARTINFO\r", "", "990001;\"Mind the gap\"\r",
                                           "990001;\"Two  lines| `quoted`\"\r"}));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestArticleInfo)
} // namespace article_info
#include "TestArticleInfo.moc"
