// The look-up queries of a brand's articles read ahead by the catalogue's readers: whatever the
// table takes from them is what it would have read itself, over several lists of queries,
// articles passed over, queries not sent and a query that fails.
#include "DemoCatalogueFixture.h"
#include "TestMain.h"

#include "applicability/ArticleQueryPrefetch.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"

#include <QTest>

#include <functional>
#include <set>

namespace article_query_prefetch {

namespace {

struct WalkCase {
    int readers = 2;
    int articles = 0;
    int queries = 2;           // per article
    std::set<int> passedOver;  // articles the table leaves out
    std::set<int> unsent;      // articles whose last query the table does not send
    int failing = -1;          // the article whose first query the catalogue refuses
    int misses = 0;            // queries the table has to read itself
};

// An article's queries: its own row, then rows of a count that varies, then more of the same.
QStringList articleQueries(qint64 id, int count, qint64 failing) {
    QStringList l;
    l << (id == failing ? QStringLiteral("SELECT NO_SUCH_COLUMN FROM TOF_ARTICLES WHERE ART_ID = %1").arg(id)
                        : QStringLiteral("SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE ART_ID = %1").arg(id));
    for (int k = 1; k < count; ++k)
        l << QStringLiteral("SELECT %1 AS A, %2 AS K, ART_ID FROM TOF_ARTICLES WHERE ART_ID <= %3 ORDER BY ART_ID")
                 .arg(id)
                 .arg(k)
                 .arg(id % 5);
    return l;
}

} // namespace

class TestArticleQueryPrefetch : public QObject {
    Q_OBJECT

private slots:
    // The readers take lists of 1024 queries: 512 articles of two.
    void sameRowsAsTheTable_data() {
        QTest::addColumn<WalkCase>("c");
        QTest::addRow("two readers, several lists") << WalkCase{2, 1300, 2, {}, {}, -1, 0};
        QTest::addRow("three readers, a list ending inside an article") << WalkCase{3, 500, 3, {}, {}, -1, 0};
        // From article 10 on to 600, past the first list.
        std::set<int> passed;
        for (int k = 10; k < 600; ++k)
            passed.insert(k);
        passed.insert(650);
        passed.insert(651);
        QTest::addRow("articles passed over") << WalkCase{3, 700, 2, passed, {}, -1, 0};
        QTest::addRow("queries not sent") << WalkCase{2, 700, 2, {}, {1, 2, 3, 511, 512, 600}, -1, 0};
        // The rest of the failed query's list is read by the table; the next list is read ahead.
        QTest::addRow("a failing query") << WalkCase{2, 700, 2, {}, {}, 50, (512 - 50) * 2};
        // Among the queries taken before the next list starts: those after it are read by the table.
        QTest::addRow("a failing query near the end of a list") << WalkCase{3, 700, 2, {}, {}, 500, (512 - 500) * 2};
    }
    void sameRowsAsTheTable() {
        QFETCH(WalkCase, c);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        const std::unique_ptr<CatalogueCursor> table = queryCursor(connection);
        ArticleQueryPrefetch prefetch(connection, c.readers,
                                      [&c](qint64 id) { return articleQueries(id, c.queries, c.failing); });
        // Two brands: the second starts anew, the first one's reading dropped halfway.
        for (int brand = 0; brand < 2; ++brand) {
            prefetch.startBrand();
            for (int a = 0; a < c.articles; ++a)
                prefetch.articleRead(a);
            prefetch.articleRead(3); // an article met again keeps its first place
            int misses = 0;
            const int last = brand == 0 ? c.articles / 3 : c.articles;
            for (int a = 0; a < last; ++a) {
                if (c.passedOver.count(a))
                    continue;
                prefetch.article(a);
                QStringList sent = articleQueries(a, c.queries, c.failing);
                if (c.unsent.count(a))
                    sent.removeLast();
                for (const QString& sql : sent) {
                    const ArticleQueryPrefetch::Rows read = ArticleQueryPrefetch::readQuietly(*table, sql);
                    const std::optional<ArticleQueryPrefetch::Rows> ahead = prefetch.take(sql);
                    if (!ahead) {
                        ++misses;
                        continue;
                    }
                    QCOMPARE(*ahead, read);
                    QVERIFY(!prefetch.take(sql)); // taken once
                }
            }
            if (brand == 1)
                QCOMPARE(misses, c.misses);
        }
        QVERIFY(!prefetch.take(articleQueries(0, c.queries, c.failing).first())); // an article left behind
    }
};

TARVELO_TEST_GUILESS_MAIN(TestArticleQueryPrefetch)
} // namespace article_query_prefetch
#include "TestArticleQueryPrefetch.moc"
