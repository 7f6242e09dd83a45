#include "applicability/ArticleQueryPrefetch.h"

#include "applicability/CarsForPartsOptions.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/IdWindowReader.h"
#include "catalogue/WindowRows.h"

#include <algorithm>
#include <any>
#include <deque>
#include <exception>

namespace {

// A reader's list holds the texts of this many queries at most (a vehicles query is some 3 KB):
// the texts of a whole brand would hold a hundred MiB. The next list starts when the table is
// this many queries from the end of the one it takes, those the readers may read ahead.
constexpr size_t ChunkQueries = 1024;
constexpr int Backlog = 64;

// A row as the table reads it: its fields flat and raw.
QList<QByteArray> flatFields(const CatalogueRow& r) {
    QList<QByteArray> fields;
    fields.reserve(r.fieldCount());
    for (int k = 0; k < r.fieldCount(); ++k)
        fields << flatRawField(r, k);
    return fields;
}

// The rows as the table reads them, flattened on the reader that read them.
std::any flatRows(const IdWindowWalk::Window&, const WindowRows& rows, CatalogueCursor&) {
    ArticleQueryPrefetch::Rows out;
    out.reserve(rows.size());
    WindowRows::Row r(rows);
    for (int i = 0; i < rows.size(); ++i) {
        r.moveTo(i);
        out << flatFields(r);
    }
    return out;
}

} // namespace

// The queries of consecutive articles and the reader reading them.
struct ArticleQueryPrefetch::Chunk {
    qsizetype first = 0, end = 0;      // the articles, by place
    std::vector<QString> texts;         // the queries in order
    std::vector<size_t> firstText;      // per article of the chunk, and one past the last
    std::unique_ptr<IdWindowReader> reader;
    // The rows of the queries from `taken` on, taken from the reader before it closed.
    std::deque<Rows> drained;
    size_t taken = 0;                   // the queries handed over
    bool failed = false;                // the table reads the rest itself

    // The rows of the next query; none when it failed or was not read.
    std::optional<Rows> next() {
        if (!reader) {
            if (drained.empty())
                return std::nullopt;
            Rows rows = std::move(drained.front());
            drained.pop_front();
            return rows;
        }
        try {
            if (!reader->nextWindow())
                return std::nullopt;
            std::any rows = reader->takeLookups();
            return rows.has_value() ? std::any_cast<Rows>(std::move(rows)) : Rows();
        } catch (...) {
            return std::nullopt;
        }
    }
    // Takes what is left to read and closes the reader, its connections with it; a failure ends
    // what is kept there.
    void drain() {
        while (reader && taken + drained.size() < texts.size()) {
            std::optional<Rows> rows = next();
            if (!rows)
                break;
            drained.push_back(std::move(*rows));
        }
        reader.reset();
    }
};

ArticleQueryPrefetch::ArticleQueryPrefetch(CatalogueConnection& connection, int readers, Queries queries)
    : m_connection(connection), m_readers(readers), m_queries(std::move(queries)) {}

ArticleQueryPrefetch::~ArticleQueryPrefetch() = default;

void ArticleQueryPrefetch::startBrand() {
    m_next.reset();
    m_chunk.reset();
    m_order.clear();
    m_indexOf.clear();
    m_current = -1;
}

void ArticleQueryPrefetch::articleRead(qint64 artId) {
    if (m_indexOf.contains(artId))
        return;
    m_indexOf.insert(artId, qsizetype(m_order.size()));
    m_order.push_back(artId);
}

std::unique_ptr<ArticleQueryPrefetch::Chunk> ArticleQueryPrefetch::startChunk(qsizetype firstArticle) {
    auto c = std::make_unique<Chunk>();
    c->first = firstArticle;
    qsizetype a = firstArticle;
    for (; a < qsizetype(m_order.size()) && c->texts.size() < ChunkQueries; ++a) {
        c->firstText.push_back(c->texts.size());
        QStringList texts;
        try {
            texts = m_queries(m_order[size_t(a)]);
        } catch (...) {
            // The table sends them itself.
        }
        for (const QString& sql : texts)
            c->texts.push_back(sql);
    }
    c->firstText.push_back(c->texts.size());
    c->end = a;
    c->failed = true;
    if (c->texts.size() < 2)
        return c; // one query is read where it is asked for
    try {
        c->reader = std::make_unique<IdWindowReader>(m_connection, c->texts, m_readers, Backlog);
        if (c->reader->setLookups(flatRows)) {
            c->reader->startReading();
            c->failed = false;
        } else {
            c->reader.reset();
        }
    } catch (...) {
        c->reader.reset();
    }
    return c;
}

bool ArticleQueryPrefetch::moveTo(qsizetype article) {
    if (article < 0 || article >= qsizetype(m_order.size()))
        return false;
    if (m_chunk && article >= m_chunk->first && article < m_chunk->end)
        return true;
    if (m_next && article >= m_next->first && article < m_next->end) {
        m_chunk = std::move(m_next);
        return true;
    }
    // The table passed over what was read: the reading starts again at its article.
    m_next.reset();
    m_chunk = startChunk(article);
    return true;
}

void ArticleQueryPrefetch::article(qint64 artId) {
    const auto it = m_indexOf.constFind(artId);
    if (it == m_indexOf.constEnd() || *it <= m_current)
        return;
    m_current = *it;
    moveTo(m_current);
}

std::optional<ArticleQueryPrefetch::Rows> ArticleQueryPrefetch::take(const QString& sql) {
    if (!m_chunk || m_chunk->failed || m_current < m_chunk->first || m_current >= m_chunk->end)
        return std::nullopt;
    Chunk& c = *m_chunk;
    const size_t k = size_t(m_current - c.first);
    size_t j = std::max(c.taken, c.firstText[k]);
    while (j < c.firstText[k + 1] && c.texts[j] != sql)
        ++j;
    if (j >= c.firstText[k + 1])
        return std::nullopt; // not among the article's queries still to come
    // Queries the table did not send are passed over.
    std::optional<Rows> rows;
    for (; c.taken <= j; ++c.taken) {
        rows = c.next();
        if (!rows) {
            // A query that failed on a reader is read by the table, which meets its failure the
            // way it always did; the readers' other queries are not waited for.
            c.failed = true;
            c.reader.reset();
            c.drained.clear();
            return std::nullopt;
        }
    }
    // Near the end of the list the rest is taken and the reader closed before the next list's
    // readers open their connections: never two sets of them at once.
    if (!m_next && c.end < qsizetype(m_order.size()) && c.texts.size() - c.taken <= size_t(Backlog)) {
        c.drain();
        m_next = startChunk(c.end);
    }
    return rows;
}

ArticleQueryPrefetch::Rows ArticleQueryPrefetch::readQuietly(CatalogueCursor& q, const QString& sql) {
    Rows rows;
    try {
        for (q.open(sql); !q.atEnd(); q.next())
            rows << flatFields(q.row());
        q.close();
    } catch (...) {
        try {
            q.close();
        } catch (...) {
        }
        return {};
    }
    return rows;
}
