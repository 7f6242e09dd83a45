/*
 * Exports part articles brand by brand: one parts query for a brand, then the table's own callback
 * for each article. runArticleTable describes that walk as callbacks in a TableExport and hands it
 * to runTable, which calls them. The callbacks hold the filters, look-ups, prefetch and options by
 * reference, so these have to stay alive until runTable returns. With a prefetch, an article id is
 * reported to it while the brand's rows are read and again when the article's lines are built.
 * ArticleRows then takes the rows read ahead or, when there are none, runs the query itself.
 */
#include "applicability/CarsForPartsWalk.h"

#include "applicability/ArticleQueryPrefetch.h"
#include "applicability/CarsForPartsLookups.h"
#include "applicability/NormaliseCode.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <algorithm>

namespace {
const QString Dashes = QStringLiteral("--------------------------------------");

// Pending events get their turn between the wait line and the load, because nothing here handles
// any until the load returns.
void loadPrices(CarsForPartsLookups& lookups, ExportContext& ctx) {
    ctx.log.append(QStringLiteral("   "));
    ctx.log.append(Dashes);
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."));
    ctx.run.processEvents();
    lookups.loadPrices();
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAS LOADED PRICES ..."));
}

// The parts query that cannot be read: the table's two lines and the SQL text.
void logPartsFailure(const std::exception& e, const QString& sql, TableRow& t) {
    ExportContext& ctx = t.ctx;
    t.logQueryFailure(e);
    ctx.log.append(QStringLiteral("  "));
    ctx.log.append(QStringLiteral("START SQL-ERROR ========================="));
    ctx.log.append(sql);
    ctx.log.append(QStringLiteral("END SQL-ERROR ==========================="));
    ctx.log.append(QStringLiteral("  "));
}
} // namespace

// An index outside the line gives a shared empty value, so a table may ask for a column its query
// shape leaves out. For a valid index the reference points into this line and lives no longer than
// it.
const QByteArray& ArticleLine::field(int i) const {
    static const QByteArray none;
    return i >= 0 && i < fields.size() ? fields.at(i) : none;
}

// An empty or non-numeric first field gives 0 with ok set to false, so a caller that must tell
// this from a real 0 has to pass ok.
qint64 ArticleLine::id(bool* ok) const {
    return field(0).toLongLong(ok);
}

// Empty fields are kept as empty entries, so index i here is column i of the parts query.
ArticleLine articleLine(const CatalogueRow& r) {
    ArticleLine a;
    for (int k = 0; k < r.fieldCount(); ++k)
        a.fields << flatField(r, k);
    return a;
}

ArticleRows::ArticleRows(const CarsForPartsOptions& o, const CarsForPartsFilters& filters, CarsForPartsLookups& lookups,
                         int language, int country, TableRow& t)
    : o(o), filters(filters), lookups(lookups), language(language), country(country), t(t) {}

// The prefetch gets nothing but the SQL text to find a result by, so a table has to build the same
// text here as in its articleQueries. A result read ahead that has no rows still counts as a
// result and is not queried again.
QList<QList<QByteArray>> ArticleRows::quietRows(const QString& sql) {
    if (prefetch)
        if (std::optional<ArticleQueryPrefetch::Rows> rows = prefetch->take(sql))
            return *rows;
    return ArticleQueryPrefetch::readQuietly(t.lookupCursor(), sql);
}

// Without a loaded id list nothing is refused and no events are processed. With one, "123" is
// looked up, while "12a" fails the conversion and passes.
bool ArticleRows::typeRefused(const QByteArray& typId) {
    if (!t.ctx.ids.typ.loaded())
        return false;
    t.ctx.run.processEvents();
    bool ok = false;
    const qint64 id = typId.trimmed().toLongLong(&ok);
    return ok && t.ctx.ids.typ.refuses(id);
}

bool ArticleRows::write(const QByteArray& line, const ExportTableFile::Key& key) {
    return t.write(line, key) != TableRow::Line::Leave;
}

void runArticleTable(const ArticleTable& a, const CarsForPartsOptions& o, ExportContext& ctx,
                     CarsForPartsLookups& lookups, int language, int country) {
    using O = CarsForPartsOptions;
    // The destructor empties the price cache on every way out, an exception from runTable
    // included. Being declared first, it is destroyed last, after the prefetch and the callbacks
    // are gone.
    struct PriceGuard {
        CarsForPartsLookups& l;
        ~PriceGuard() { l.clearPrices(); }
    } prices{lookups};
    const CarsForPartsFilters filters = carsForPartsFilters(o);
    const bool pricesFirst = a.pricesBeforeStart && o.prices;

    // With readers the article queries are read ahead by the catalogue's readers, as many as the
    // run has (at least two), each on a connection of its own.
    std::unique_ptr<ArticleQueryPrefetch> prefetch;
    // With a single reader, or without the table's query callback, the prefetch stays null, which
    // is why every later use tests the pointer first.
    if (a.articleQueries && ctx.catalogueReaders > 1) {
        try {
            prefetch = std::make_unique<ArticleQueryPrefetch>(
                ctx.catalogue.connection(), std::max(2, ctx.catalogueReaders),
                [&a, &o](qint64 artId) { return a.articleQueries(o, artId); });
        } catch (const std::exception&) {
            // no catalogue to read ahead from: the table reads each query itself
        }
    }
    Level<O> articles{
        .query =
            [&](const O&, const TableRow& t) {
                const QString sql = CarsForPartsSql::partsQuery(a.shape, filters, t.window.id, language, country);
                // The prefetch and the look-ups learn of the new brand before its SQL is returned,
                // and so before the first of its rows reaches the keeps callback below.
                if (prefetch)
                    prefetch->startBrand();
                if (o.terms || o.vehicleInfo)
                    lookups.startPartBrand(t.window.id, o.terms, o.vehicleInfo);
                return sql;
            },
        // A line of empty fields is no article.
        .keeps =
            [&](const CatalogueRow& r) {
                // The first non-empty field decides that the row is kept, but the id is read from
                // field 0 whichever field that was. A row of "" and "AB1" is kept at k = 1; its id
                // does not convert, so nothing is read ahead for it.
                for (int k = 0; k < r.fieldCount(); ++k) {
                    if (flatField(r, k).isEmpty())
                        continue;
                    // The articles come here in the table's order as the brand is read: those the
                    // run's id list refuses are not read ahead.
                    bool ok = false;
                    const qint64 id = flatField(r, 0).toLongLong(&ok);
                    if (prefetch && ok && !(ctx.ids.art.loaded() && ctx.ids.art.refuses(id)))
                        prefetch->articleRead(id);
                    return true;
                }
                return false;
            },
        .filter = IdKind::Art,
        .filterAsks = true,
        .logFailure = logPartsFailure,
    };
    const TableExport<O> d{
        .table = a.table,
        .rowsPerPart = &O::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = nested<O>(
            [](const O& o) {
                // Unticked brands are handed over too, with their flag, so the series has the same
                // order and positions as the brand list.
                QList<SeriesItem> items;
                for (const PartBrandItem& b : o.brands)
                    items.append({b.id, b.text, b.ticked});
                return items;
            },
            {articles}),
        .itemPartCode = o.filePerBrand ? std::function<QString(const QString&)>(
                                             [](const QString& text) { return NormaliseCode(text); })
                                       : nullptr,
        .lines =
            [&](const O& o, const CatalogueRow& r, TableRow& t) {
                // Built anew for each article around the driver's current row, so the table's
                // callback must not keep a reference to it.
                ArticleRows rows(o, filters, lookups, language, country, t);
                const ArticleLine line = articleLine(r);
                if (prefetch) {
                    // The prefetch is told which article is current before the table asks for its
                    // queries. A line whose first field is no integer is not announced, yet its
                    // rows are still written; quietRows reads the queries itself where the
                    // prefetch has no result.
                    bool ok = false;
                    const qint64 id = line.id(&ok);
                    if (ok)
                        prefetch->article(id);
                    rows.prefetch = prefetch.get();
                }
                a.article(line, rows);
            },
        .starts =
            [&](const O& o, ExportContext& ctx) {
                // The lists are checked first, so a run that is refused here spends no time on
                // loading prices.
                if (!checkCarsForPartsLists(o, ctx))
                    return false;
                if (pricesFirst)
                    loadPrices(lookups, ctx);
                return true;
            },
        .prepare =
            [&](const O& o, TableRow& t) {
                // This load and the one in the starts callback exclude each other: pricesFirst is
                // true only when prices are wanted and the table asks for them before its start
                // lines.
                if (o.prices && !pricesFirst)
                    loadPrices(lookups, t.ctx);
            },
        .stopAsked = StopQuestion::PerLine,
        // A look-up that throws (the terms of use) ends the table.
        .failedBuildEndsTable = true,
        .labels = RowLabels::Ticks,
    };
    runTable(d, o, ctx);
}
