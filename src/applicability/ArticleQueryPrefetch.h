#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CatalogueConnection;
class CatalogueCursor;

// The look-up queries of a brand's articles read ahead by the catalogue's readers, in the order
// the brand's parts query gave the articles, so that the table finds an article's rows ready.
// Each query is the very text the table would send, and its rows are read as the table reads
// them. What the table asks for and was not read ahead, it reads itself.
class ArticleQueryPrefetch {
public:
    using Rows = QList<QList<QByteArray>>;
    // The queries of an article, in the order the table sends them.
    using Queries = std::function<QStringList(qint64 artId)>;

    ArticleQueryPrefetch(CatalogueConnection& connection, int readers, Queries queries);
    ~ArticleQueryPrefetch();
    ArticleQueryPrefetch(const ArticleQueryPrefetch&) = delete;
    ArticleQueryPrefetch& operator=(const ArticleQueryPrefetch&) = delete;

    // A new brand: what was read for the one before is dropped.
    void startBrand();
    // An article of the brand's parts query, as the table reads them; the first place counts.
    void articleRead(qint64 artId);
    // The table is at this article: the ones before it are not read any more. The first call of
    // a brand starts the reading.
    void article(qint64 artId);
    // The rows of a query of the article under way when it was read ahead (waiting for them).
    std::optional<Rows> take(const QString& sql);
    // The rows of a look-up query as flat raw fields; a query that fails gives none (its text
    // stays empty and the article goes on).
    static Rows readQuietly(CatalogueCursor& q, const QString& sql);

private:
    struct Chunk;
    std::unique_ptr<Chunk> startChunk(qsizetype firstArticle);
    // The chunk that holds the article, made current; false when none can.
    bool moveTo(qsizetype article);

    CatalogueConnection& m_connection;
    int m_readers;
    Queries m_queries;
    std::vector<qint64> m_order;       // the brand's articles as they came
    QHash<qint64, qsizetype> m_indexOf; // ART_ID -> its first place in m_order
    qsizetype m_current = -1;          // where the table is
    std::unique_ptr<Chunk> m_chunk;    // the articles being read and taken
    std::unique_ptr<Chunk> m_next;     // the articles after them, read once the first are near done
};
