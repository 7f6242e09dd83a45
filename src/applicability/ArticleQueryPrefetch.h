#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CatalogueCursor;

// The look-up queries of a brand's articles read ahead on connections of their own, in the order
// the brand's parts query gives the articles, so that the table finds an article's rows ready.
// Each query is the very text the table would send, read as the table reads it, so its rows are
// the same. What the table asks for and was not read ahead, it reads itself.
class ArticleQueryPrefetch {
public:
    using Rows = QList<QList<QByteArray>>;
    // The queries of an article, in the order the table sends them.
    using Queries = std::function<QStringList(qint64 artId)>;

    // cursors[0] reads the brand's articles, the others their queries; at least two.
    ArticleQueryPrefetch(std::vector<std::unique_ptr<CatalogueCursor>> cursors, Queries queries);
    ~ArticleQueryPrefetch();

    // A brand's parts query (its first field the ART_ID): what was read for the brand before is dropped.
    void startBrand(const QString& partsSql);
    // The table is at this article: the ones before it are not read any more.
    void article(qint64 artId);
    // The rows of a query of the article under way when it was read ahead (waiting for them).
    std::optional<Rows> take(const QString& sql);
    // The rows of a look-up query as flat raw fields; a query that fails gives none (its text
    // stays empty and the article goes on).
    static Rows readQuietly(CatalogueCursor& q, const QString& sql);

private:
    struct Slot {
        bool done = false;
        qint64 index = 0;
        Rows rows;
    };
    void stop();
    void readArticles(const QString& partsSql);
    void work(CatalogueCursor& q);

    std::vector<std::unique_ptr<CatalogueCursor>> m_cursors;
    Queries m_queries;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_allRead = false;
    std::vector<qint64> m_order;     // the brand's articles as they come
    QHash<qint64, qint64> m_indexOf; // ART_ID -> its first place in m_order
    qint64 m_next = 0;               // the next place to read
    qint64 m_current = -1;           // where the table is
    QHash<QString, Slot> m_slots;
};
