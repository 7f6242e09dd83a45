#pragma once

// The run state of the parts-for-cars table: a brand's look-ups are read ahead on cursors of their
// own (UsedPartsForCarsBrandRead.cpp) and its lines are built from them (UsedPartsForCarsLines.cpp).

#include "applicability/UsedPartsForCarsCells.h"
#include "export/engine/ExportContext.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

class TableRow;

namespace UsedPartsDetail {

using LookupStep = std::function<void(CatalogueCursor&)>;

// The lines of a brand's rows, all but their vehicle's cells, built ahead on threads of their own
// in chunks of rows; only a few chunks run ahead of the rows written, so that a brand's lines are
// never held whole.
class AheadLines {
public:
    static constexpr size_t ChunkRows = 64;
    struct Chunk {
        QByteArray bytes;
        std::vector<quint32> ends; // of each row's bytes
        std::vector<bool> lines;   // whether the row writes a line
        bool ready = false, failed = false;
        QByteArrayView line(size_t row) const {
            const quint32 from = row == 0 ? 0 : ends[row - 1];
            return QByteArrayView(bytes).sliced(from, ends[row] - from);
        }
    };
    // Builds the rows [first, last) of ids into a chunk; may throw (those rows are then built as they come).
    using Build = std::function<void(const std::vector<UsedPartsIds>& ids, size_t first, size_t last, Chunk&)>;

    AheadLines(std::vector<UsedPartsIds>&& ids, int threads, Build build)
        : m_ids(std::move(ids)), m_chunks((m_ids.size() + ChunkRows - 1) / ChunkRows), m_build(std::move(build)),
          m_ahead(size_t(threads) * 4) {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~AheadLines() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    const std::vector<UsedPartsIds>& ids() const { return m_ids; }

    // The chunk of row i, built; the chunks before it are let go.
    const Chunk& chunkOf(size_t i) {
        const size_t k = i / ChunkRows;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_next = std::max(m_next, k);
        if (k > m_consumed) {
            for (size_t j = m_consumed; j < k; ++j)
                m_chunks[j] = Chunk();
            m_consumed = k;
            m_changed.notify_all();
        }
        // Not yet taken by a thread: built here rather than waited for.
        if (!m_chunks[k].ready && m_next == k) {
            ++m_next;
            lock.unlock();
            Chunk c = buildChunk(k);
            lock.lock();
            m_chunks[k] = std::move(c);
            m_changed.notify_all();
        }
        m_changed.wait(lock, [&] { return m_chunks[k].ready; });
        return m_chunks[k];
    }

private:
    Chunk buildChunk(size_t k) const {
        Chunk c;
        try {
            m_build(m_ids, k * ChunkRows, std::min(m_ids.size(), (k + 1) * ChunkRows), c);
        } catch (...) {
            c = Chunk();
            c.failed = true;
        }
        c.ready = true;
        return c;
    }
    void work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock,
                           [&] { return m_cancelled || m_next >= m_chunks.size() || m_next < m_consumed + m_ahead; });
            if (m_cancelled || m_next >= m_chunks.size())
                return;
            const size_t k = m_next++;
            lock.unlock();
            Chunk c = buildChunk(k);
            lock.lock();
            if (k >= m_consumed)
                m_chunks[k] = std::move(c);
            m_changed.notify_all();
        }
    }

    const std::vector<UsedPartsIds> m_ids;
    std::vector<Chunk> m_chunks;
    const Build m_build;
    const size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0, m_consumed = 0;
    bool m_cancelled = false;
    std::vector<std::thread> m_threads;
};

// What the rows of one run share.
struct UsedPartsState {
    UsedPartsForCarsOptions o;
    UsedPartsFilters filters;
    int language = 0, country = 0;
    std::shared_ptr<UsedPartsCounters> counters;
    std::shared_ptr<const CataloguePrices> prices;
    std::unique_ptr<CatalogueCursor> lookups;
    // Cursors of their own for the look-ups, one per step, and the brand read ahead on them.
    std::vector<std::unique_ptr<CatalogueCursor>> sideCursors;
    bool noSideCursors = false;
    // The side cursors read SQLite, whose scan and sort orders the look-ups on lists can rely on.
    bool sqliteOrders = false;
    // The cross numbers' brands, read once per run when the article texts take the cross numbers.
    mutable std::shared_ptr<const QHash<qint64, QByteArray>> crossBrands;
    std::unique_ptr<BrandLookups> ahead;
    std::thread aheadThread;
    qint64 typId = -1;
    bool typeSkipped = false;
    // Of the brand under way.
    ArticleEntries articles;
    QHash<qint64, QByteArray> terms; // by LA_ID
    QHash<qint64, VehicleFields> vehicles;
    // The cells of an id without a text.
    ArticleCells noArticle;
    QByteArray noCross, noLines, noGenericArticle;
    QByteArray vehicleCells; // of the type under way
    // Of the run.
    QHash<qint64, QByteArray> genericArticles;
    bool genericArticlesRead = false;
    bool brandFailed = false;
    // With side cursors the prices of each brand's articles are read with its look-ups; the run
    // loads only their maximum.
    bool pricesPerBrand = false;
    bool pricesFailureTold = false;
    CataloguePrices brandPrices;
    VehicleInfoSet vehicleInfo;
    QString lastKey;
    // The ids of the brands read in one pass, as their rows come (kept by the reader that read them),
    // and the lines of the brand under way built from them.
    std::mutex keptMutex;
    QHash<qint64, std::vector<UsedPartsIds>> keptIds;
    std::unique_ptr<AheadLines> aheadLines;
    size_t aheadRow = 0, aheadChunkIndex = 0;
    const AheadLines::Chunk* aheadChunk = nullptr;
    std::optional<size_t> lastAheadLine; // the row that wrote the last line

    ~UsedPartsState() {
        aheadLines.reset();
        waitForAhead();
    }

    CatalogueCursor& cursor(ExportContext& ctx) {
        if (!lookups)
            lookups = lookupCursor(ctx);
        return *lookups;
    }

    // The look-ups of a whole brand, one query each for all its types: per-type queries cost more
    // in latency than the rows they serve. Texts of an article or a linkage do not hang on the
    // type, so each row gets what the per-type queries would give it. Each step fills only its
    // own part of `into`, so the steps may run side by side.
    // `articles` is what the article queries take in their IN list: by default the brand's articles
    // as a sub-select, or some of them as a list of ids.
    enum Step : unsigned { Texts = 1, Cross = 2, Criteria = 4, Terms = 8, Vehicles = 16, Prices = 32, AllSteps = 63 };
    QString brandTypes(qint64 mfaId) const;
    // The brand's types the rows can have (those of the vehicle query), for the look-ups on lists
    // of ids: a brand without such types reads nothing.
    QString brandRowTypes(qint64 mfaId) const;
    QString brandArticles(qint64 mfaId) const;
    QString articleTextsSql(qint64 mfaId) const;
    std::vector<LookupStep> lookupSteps(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                                        unsigned kinds = AllSteps, const QString& articleList = {}) const;

    // Cursors of their own for n steps, made on this thread; false when the catalogue has none
    // or the run reads with one reader.
    bool haveSideCursors(size_t n, ExportContext& ctx);
    void waitForAhead() {
        if (aheadThread.joinable())
            aheadThread.join();
    }

    // Ids an article query takes in one list.
    static constexpr int IdsPerList = 8192;

    // The linkages and articles of some of the brand's types (an SQL list), for the look-ups on
    // lists of ids: every row of the brand query is one of them.
    // Scanned: the types in a sub-select, the linkages read in one pass (see
    // usedPartsBrandIdsScanQuery()).
    QString brandLinks(const QString& types, bool scanned) const;
    // Side cursors a brand read ahead takes: the vehicles on one, the rest spread over the others.
    static size_t aheadCursors(const ExportContext& ctx) { return 1 + size_t(std::max(2, ctx.catalogueReaders)); }

    // A failure of a query on a list of ids (sent as `listSql`), told as the brand's own query
    // would have been: in the dialect the cursor sent it in.
    static std::exception_ptr toldAs(std::exception_ptr e, const QString& listSql, const QString& sql);

    // The brand's look-ups on the side cursors: the vehicles on cursors[1], beside them the ids of
    // the brand's linkages and articles on cursors[0]; then the article and linkage queries on
    // lists of those ids, spread over all of them.
    void readBrand(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                   const std::vector<CatalogueCursor*>& cursors) const;

    // The look-ups of a brand start on the side cursors while this thread goes on (loading the
    // prices, reading the brand's rows); the brand before must have taken its own.
    void readAhead(qint64 mfaId, ExportContext& ctx);

    // The next ticked brand after mfaId, 0 when none.
    qint64 brandAfter(qint64 mfaId) const;
    qint64 firstBrand() const;

    void dropBrand();
    void startBrand(qint64 mfaId, TableRow& t);
    void dropAheadLines();
    void keepIds(qint64 mfaId, std::vector<UsedPartsIds>&& ids);

    // The brand's lines built ahead from its ids read in one pass, where several readers read.
    void buildAhead(qint64 mfaId, qint64 next, const ExportContext& ctx);

    // A new vehicle type: its row and technical text.
    void startType(qint64 typ, TableRow& t);

    // What tells a row's linkages under one generic article apart from the next ones'.
    static QString rowKey(qint64 typ, const QString& ga, const QString& art);

    // The row's line from the lines built ahead; nothing when it has none there.
    std::optional<std::optional<QByteArray>> aheadRowLine(const CatalogueRow& r, TableRow& t);

    std::optional<QByteArray> row(const CatalogueRow& r, TableRow& t);

    // The cells of a row after its vehicle's: its article's, its linkage's and its generic article's.
    // Reads only what the brand's start set, so that lines are built on several threads.
    void appendArticleCells(QByteArray& line, const QString& art, const QString& ga, std::optional<int> artId,
                            std::optional<int> gaId, std::optional<int> la) const;
};

} // namespace UsedPartsDetail
