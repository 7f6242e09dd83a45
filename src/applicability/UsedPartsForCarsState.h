#pragma once

// The run state of the parts-for-cars table: a brand's look-ups (UsedPartsForCarsBrandRead.cpp) and
// the lines of its rows built from them (UsedPartsForCarsLines.cpp), on the reader that read the
// brand's rows or, where no reader did, on the window thread as the rows come.

#include "applicability/UsedPartsForCarsCells.h"
#include "run/CellLook.h"

#include <mutex>
#include <optional>

class ReaderStep;
class TableRow;
class WindowRows;

namespace UsedPartsDetail {

using LookupStep = std::function<void(CatalogueCursor&)>;

// The cells of a brand's lines after their vehicles', one after the other in blocks that are never
// moved as they grow: a big brand's lines are tens of megabytes.
class BrandLines {
public:
    // The index of the cells added.
    qint64 add(QByteArrayView cells);
    QByteArrayView at(qint64 index) const;
    qint64 size() const { return qint64(m_refs.size()); }
    // The lines of `other` after these, their indexes moved by size().
    void append(BrandLines&& other);
    // The blocks wholly before the line of that index go: the lines are written in their order.
    void releaseBefore(qint64 index);

private:
    static constexpr qsizetype BlockBytes = 4 << 20;
    struct Ref {
        quint32 block = 0, offset = 0, size = 0;
    };
    std::vector<QByteArray> m_blocks;
    std::vector<Ref> m_refs;
};

// What a brand's step hands to the window thread: the look-ups its rows still need (vehicles and
// their technical texts, failures) and its lines; the article look-ups are left behind once the
// lines are built. Each row of the step carries, after its own fields, the index of its line there
// (NULL: the row writes no line).
struct BrandStep {
    BrandLookups lookups;
    BrandLines lines;
};

// What tells a row's linkages under one generic article apart from the next ones': its type, and
// its generic article and article as the row writes them (plain integers compared as such).
struct RowKey {
    std::optional<int> typ;
    bool plain = false;
    qint64 ga = 0, art = 0;
    QByteArray gaText, artText; // where not plain
    bool set = false;
    bool operator==(const RowKey& k) const {
        if (!set || !k.set || typ != k.typ)
            return false;
        if (plain && k.plain)
            return ga == k.ga && art == k.art;
        return gaOf() == k.gaOf() && artOf() == k.artOf();
    }
    QByteArray gaOf() const { return plain ? QByteArray::number(ga) : gaText; }
    QByteArray artOf() const { return plain ? QByteArray::number(art) : artText; }
};

// What the rows of one run share.
struct UsedPartsState {
    UsedPartsForCarsOptions o;
    UsedPartsFilters filters;
    int language = 0, country = 0;
    std::shared_ptr<UsedPartsCounters> counters;
    std::shared_ptr<const CataloguePrices> prices;
    std::unique_ptr<CatalogueCursor> lookups;
    // Taken from the run before the first step (prepare): the readers must not touch it.
    QByteArray opener;
    CellLook look;
    // Connections of their own beside the reader's, for a brand's look-ups on lists: one fewer than
    // the readers, made on the window thread; only the step under way uses them.
    std::vector<std::unique_ptr<CatalogueCursor>> lookupCursors;
    // The reader's cursor and those beside it.
    std::vector<CatalogueCursor*> readerCursors(CatalogueCursor& q) const {
        std::vector<CatalogueCursor*> cursors{&q};
        for (const std::unique_ptr<CatalogueCursor>& c : lookupCursors)
            cursors.push_back(c.get());
        return cursors;
    }
    // The catalogue is SQLite, whose scan and sort orders the look-ups on lists can rely on.
    bool sqliteOrders = false;
    // The cells of an id without a text.
    ArticleCells noArticle;
    QByteArray noCross, noLines, noGenericArticle;
    // The prices of each brand's articles are read with its look-ups; the run loads only their
    // maximum.
    bool pricesPerBrand = false;

    // Read once per run, by the reader or the window thread that needs them first.
    std::mutex runMutex;
    // The cross numbers' brands, when the article texts take the cross numbers.
    std::shared_ptr<const QHash<qint64, QByteArray>> crossBrands;
    bool crossBrandsTried = false;
    std::shared_ptr<const QHash<qint64, QByteArray>> genericArticles;

    // Of the brand under way, on the window thread.
    BrandLookups brand;
    bool linesBuilt = false; // its rows carry the index of their lines
    BrandLines lines;
    bool brandFailed = false;
    bool pricesFailureTold = false;
    qint64 typId = -1;
    bool typeSkipped = false;
    QByteArray vehicleCells; // of the type under way
    RowKey lastKey;

    CatalogueCursor& cursor(ExportContext& ctx) {
        if (!lookups)
            lookups = lookupCursor(ctx);
        return *lookups;
    }

    // What the run gives the readers, taken on the window thread before the first step.
    void prepare(const ExportContext& ctx);

    // The look-ups of a whole brand, one query each for all its types: per-type queries cost more
    // in latency than the rows they serve. Texts of an article or a linkage do not hang on the
    // type, so each row gets what the per-type queries would give it. Each step fills only its
    // own part of `into`.
    // `articles` is what the article queries take in their IN list: by default the brand's articles
    // as a sub-select, or some of them as a list of ids.
    enum Step : unsigned { Texts = 1, Cross = 2, Criteria = 4, Terms = 8, Vehicles = 16, Prices = 32, AllSteps = 63 };
    QString brandTypes(qint64 mfaId) const;
    QString brandArticles(qint64 mfaId) const;
    QString articleTextsSql(qint64 mfaId) const;
    std::vector<LookupStep> lookupSteps(BrandLookups& into, unsigned kinds = AllSteps,
                                        const QString& articleList = {});

    // Ids an article query takes in one list.
    static constexpr int IdsPerList = 8192;

    // A failure of a query on a list of ids (sent as `listSql`), told as the brand's own query
    // would have been: in the dialect the cursor sent it in.
    static std::exception_ptr toldAs(std::exception_ptr e, const QString& listSql, const QString& sql);

    // The brand's look-ups on one cursor: with the ids of its rows, the article and linkage
    // queries on lists of them; without, on sub-selects of the brand's types. Then what the run
    // reads once (generic articles), should no brand have read it yet.
    void readBrand(BrandLookups& into, CatalogueCursor& q, const std::vector<UsedPartsIds>* ids);
    void readGenericArticles(BrandLookups& into, CatalogueCursor& q);

    // The brand's ids read in one pass over the linkages, sorted, each once, where that costs less
    // than the step's text (`read`); with the names of their fields.
    std::vector<UsedPartsIds> scanBrand(qint64 mfaId, CatalogueCursor& q, QByteArrayList& names, bool& read);

    // The step of a brand on the reader that took it: its rows read once (in one pass over the
    // linkages where that costs less), its look-ups, and each row's line built into the rows.
    std::any readStep(qint64 mfaId, ReaderStep& step);

    // A new brand's first row: its look-ups from its step, or read here where no reader read them.
    void startBrand(qint64 mfaId, TableRow& t);
    void dropBrand();

    // A new vehicle type: its row and technical text.
    void startType(qint64 typ, TableRow& t);

    // The row's line: the vehicle's cells, then what the reader built or what is built here.
    std::optional<QByteArray> row(const CatalogueRow& r, TableRow& t);

    // The cells of a row after its vehicle's: its article's, its linkage's and its generic
    // article's; false for a row that writes no line (a further linkage of the row before's
    // article to its type under one generic article, or a type that is no integer). The one
    // builder of the lines, wherever they are built; reads only the brand's look-ups and what the
    // run set before its first step.
    bool articleLine(const BrandLookups& b, const CatalogueRow& r, RowKey& last, QByteArray& line) const;
};

} // namespace UsedPartsDetail
