#include "applicability/ArticleQueryPrefetch.h"

#include "applicability/CarsForPartsOptions.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"

namespace {
// Articles read ahead of the table at most: bounds the rows held.
constexpr qint64 Ahead = 256;
} // namespace

ArticleQueryPrefetch::ArticleQueryPrefetch(std::vector<std::unique_ptr<CatalogueCursor>> cursors, Queries queries)
    : m_cursors(std::move(cursors)), m_queries(std::move(queries)) {}

ArticleQueryPrefetch::~ArticleQueryPrefetch() {
    stop();
}

void ArticleQueryPrefetch::stop() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_stopping = false;
    m_allRead = false;
    m_order.clear();
    m_indexOf.clear();
    m_next = 0;
    m_current = -1;
    m_slots.clear();
}

void ArticleQueryPrefetch::startBrand(const QString& partsSql) {
    stop();
    if (m_cursors.size() < 2)
        return;
    m_threads.emplace_back([this, partsSql] { readArticles(partsSql); });
    for (size_t i = 1; i < m_cursors.size(); ++i)
        m_threads.emplace_back([this, c = m_cursors[i].get()] { work(*c); });
}

void ArticleQueryPrefetch::readArticles(const QString& partsSql) {
    CatalogueCursor& q = *m_cursors[0];
    try {
        for (q.open(partsSql); !q.atEnd(); q.next()) {
            bool ok = false;
            const qint64 id = flatField(q.row(), 0).toLongLong(&ok);
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                break;
            if (ok && !m_indexOf.contains(id)) {
                m_indexOf.insert(id, qint64(m_order.size()));
                m_order.push_back(id);
                m_changed.notify_all();
            }
        }
        q.close();
    } catch (...) {
        // The table reads what is missing itself.
        try {
            q.close();
        } catch (...) {
        }
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_allRead = true;
    }
    m_changed.notify_all();
}

void ArticleQueryPrefetch::work(CatalogueCursor& q) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] {
            return m_stopping || (m_next < qint64(m_order.size()) && m_next <= m_current + Ahead) ||
                   (m_allRead && m_next >= qint64(m_order.size()));
        });
        if (m_stopping || m_next >= qint64(m_order.size()))
            return;
        const qint64 index = m_next++;
        const qint64 artId = m_order[size_t(index)];
        lock.unlock();
        QStringList texts;
        try {
            texts = m_queries(artId);
        } catch (...) {
            // The table sends them itself.
        }
        lock.lock();
        for (const QString& sql : texts)
            if (!m_slots.contains(sql))
                m_slots.insert(sql, Slot{false, index, {}});
        for (const QString& sql : texts) {
            if (m_stopping)
                return;
            const auto it = m_slots.constFind(sql);
            if (it == m_slots.constEnd() || it->index != index || it->done)
                continue; // dropped meanwhile, or another article's
            lock.unlock();
            Rows rows = readQuietly(q, sql);
            lock.lock();
            const auto slot = m_slots.find(sql);
            if (slot != m_slots.end() && slot->index == index) {
                slot->rows = std::move(rows);
                slot->done = true;
            }
            m_changed.notify_all();
        }
    }
}

ArticleQueryPrefetch::Rows ArticleQueryPrefetch::readQuietly(CatalogueCursor& q, const QString& sql) {
    Rows rows;
    try {
        for (q.open(sql); !q.atEnd(); q.next()) {
            const CatalogueRow& r = q.row();
            QList<QByteArray> fields;
            for (int k = 0; k < r.fieldCount(); ++k)
                fields << flatRawField(r, k);
            rows << fields;
        }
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

void ArticleQueryPrefetch::article(qint64 artId) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_indexOf.constFind(artId);
        if (it == m_indexOf.constEnd() || *it <= m_current)
            return;
        m_current = *it;
        // What was read for articles the table passed over is dropped; those not yet started are
        // read by the table itself.
        for (auto s = m_slots.begin(); s != m_slots.end();)
            s = s->index < m_current ? m_slots.erase(s) : std::next(s);
        if (m_next <= m_current)
            m_next = m_current + 1;
    }
    m_changed.notify_all();
}

std::optional<ArticleQueryPrefetch::Rows> ArticleQueryPrefetch::take(const QString& sql) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = m_slots.find(sql);
    if (it == m_slots.end() || it->index != m_current)
        return std::nullopt;
    m_changed.wait(lock, [&] {
        it = m_slots.find(sql);
        return m_stopping || it == m_slots.end() || it->done;
    });
    if (m_stopping || it == m_slots.end())
        return std::nullopt;
    Rows rows = std::move(it->rows);
    m_slots.erase(it);
    return rows;
}
