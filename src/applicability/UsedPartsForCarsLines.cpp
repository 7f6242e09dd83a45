#include "applicability/UsedPartsForCarsState.h"

#include "applicability/CataloguePrices.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

// The lines of the parts-for-cars table: a brand's start, and each row's line from its look-ups.

namespace UsedPartsDetail {

void UsedPartsState::dropBrand() {
    // Its threads read what is dropped below.
    dropAheadLines();
    const bool held = !articles.parts.empty();
    articles = {};
    terms = {};
    vehicles = {};
    vehicleInfo = {};
    brandPrices = {};
    vehicleCells = {};
    lastKey = {};
    // Its cells were made on the look-up threads: their memory goes back now, not only when
    // the same threads allocate again.
    if (held)
        trimWorkingSet();
}

void UsedPartsState::startBrand(qint64 mfaId, TableRow& t) {
    typId = -1;
    // The brand before is done: its look-ups go before the next brand's are waited for, so
    // that two brands are never held whole at once.
    dropBrand();
    BrandLookups b;
    waitForAhead();
    // The brand read ahead was one without rows (its step never started): this one is read
    // on the side cursors all the same, not one query after the other here.
    if (ahead && ahead->mfaId != mfaId) {
        readAhead(mfaId, t.ctx);
        waitForAhead();
    }
    if (ahead && ahead->mfaId == mfaId) {
        b = std::move(*ahead);
    } else {
        b.mfaId = mfaId;
        std::vector<LookupStep> steps = lookupSteps(b, t.ctx.look, TextCellOpener(t.ctx));
        for (const LookupStep& step : steps)
            step(cursor(t.ctx));
        joinArticles(b, b.entries.whole());
    }
    ahead.reset();
    if (o.cross && o.anyCrossKind())
        ++counters->lookupQueries;
    if (o.criteria)
        ++counters->lookupQueries;
    t.ctx.run.processEvents();
    if (o.termsOfUse)
        ++counters->lookupQueries;
    if (o.carInfo)
        counters->lookupQueries += 2;
    counters->lookupQueries += 2;
    vehicles = std::move(b.vehicles);
    articles = std::move(b.entries);
    terms = std::move(b.terms);
    vehicleInfo = std::move(b.vehicleInfo);
    brandPrices = std::move(b.prices);
    if (b.pricesError && !pricesFailureTold) {
        // Told once, as the load of all prices tells its failure.
        pricesFailureTold = true;
        try {
            std::rethrow_exception(b.pricesError);
        } catch (const std::exception& e) {
            t.ctx.log.append(failureLine(e));
        } catch (...) {
        }
    }
    brandFailed = false;
    const QByteArray opener = TextCellOpener(t.ctx);
    noArticle = articleCells(opener, o.imageName, {}, {}, {}, {}, {}, {});
    noCross = crossCells(o, t.ctx.look, QString());
    noLines = criteriaCell(t.ctx.look, QString());
    noGenericArticle = quoted({}) + quoted({}) + quoted({}) + quoted({});
    if (!genericArticlesRead) {
        const QString sql = usedPartsGenericArticleTextsQuery(language);
        CatalogueCursor& q = cursor(t.ctx);
        try {
            for (q.open(sql); !q.atEnd(); q.next()) {
                const CatalogueRow& r = q.row();
                bool ok = false;
                const qint64 ga = r.integer(0, &ok);
                if (ok && !genericArticles.contains(ga))
                    genericArticles.insert(ga, quoted(trimmedField(r.text(1))) + quoted(trimmedField(r.text(2))) +
                                                   quoted(trimmedField(r.text(3))) + quoted(trimmedField(r.text(4))));
            }
            q.close();
            genericArticlesRead = true;
        } catch (...) {
            q.close();
            genericArticles.clear();
            if (!b.textsError) {
                b.textsError = std::current_exception();
                b.textsSql = sql;
            }
        }
        ++counters->lookupQueries;
    }
    if (b.textsError) {
        try {
            std::rethrow_exception(b.textsError);
        } catch (const std::exception& e) {
            const auto* ce = dynamic_cast<const CatalogueError*>(&e);
            logSqlFailure(t.ctx, e, ce ? ce->sql() : b.textsSql);
        } catch (...) {
        }
        brandFailed = true;
    } else if (b.termsError) {
        // The brand's lines are dropped, as a type's are when its query fails.
        try {
            std::rethrow_exception(b.termsError);
        } catch (const std::exception& e) {
            const auto* ce = dynamic_cast<const CatalogueError*>(&e);
            logSqlFailure(t.ctx, e, ce ? ce->sql() : b.linkages);
        } catch (...) {
        }
        brandFailed = true;
    }
    const qint64 next = brandAfter(mfaId);
    buildAhead(mfaId, next, t.ctx);
    if (next)
        readAhead(next, t.ctx);
}

void UsedPartsState::dropAheadLines() {
    aheadLines.reset();
    aheadRow = 0;
    aheadChunk = nullptr;
    lastAheadLine.reset();
}

void UsedPartsState::keepIds(qint64 mfaId, std::vector<UsedPartsIds>&& ids) {
    const std::lock_guard<std::mutex> lock(keptMutex);
    keptIds.insert(mfaId, std::move(ids));
}

void UsedPartsState::buildAhead(qint64 mfaId, qint64 next, const ExportContext& ctx) {
    std::vector<UsedPartsIds> ids;
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        ids = keptIds.take(mfaId);
        // A brand whose rows were all passed over never started: its ids go too.
        for (auto it = keptIds.begin(); it != keptIds.end();)
            it = it.key() == next ? std::next(it) : keptIds.erase(it);
    }
    if (brandFailed || ids.empty() || ctx.catalogueReaders <= 1)
        return;
    aheadLines = std::make_unique<AheadLines>(
        std::move(ids), std::max(2, ctx.catalogueReaders),
        [this](const std::vector<UsedPartsIds>& all, size_t first, size_t last, AheadLines::Chunk& c) {
            c.ends.reserve(last - first);
            c.lines.reserve(last - first);
            for (size_t i = first; i < last; ++i) {
                const UsedPartsIds& r = all[i];
                // Further linkages of the article to the type under one generic article: the first
                // one only (rows of one type, generic article and article come together).
                const bool line = i == 0 || !std::equal(r.begin(), r.begin() + 3, all[i - 1].begin());
                if (line) {
                    const QString ga = QString::number(r[1]), art = QString::number(r[2]);
                    appendArticleCells(c.bytes, art, ga, parseInteger(art), parseInteger(ga),
                                       parseInteger(QString::number(r[3])));
                }
                c.ends.push_back(quint32(c.bytes.size()));
                c.lines.push_back(line);
            }
        });
}

void UsedPartsState::startType(qint64 typ, TableRow& t) {
    typId = typ;
    vehicleCells.clear();
    const auto found = vehicles.constFind(typ);
    const IdFilter& listed = t.ctx.ids.typ;
    typeSkipped = brandFailed || found == vehicles.constEnd() || (listed.loaded() && listed.refuses(typ));
    if (typeSkipped)
        return;
    ++counters->types;
    const VehicleFields& v = *found;
    const QByteArray opener = TextCellOpener(t.ctx);
    vehicleCells = ansi(v[0]);
    vehicleCells += quoted(v[1]);
    vehicleCells += TextCell(opener, v[2]);
    vehicleCells += TextCell(opener, v[3]);
    vehicleCells += quoted(v[4]);
    for (int i = 5; i <= 9; ++i)
        vehicleCells += bare(v[size_t(i)]);
    if (o.carInfo)
        vehicleCells += criteriaCell(t.ctx.look, vehicleInfo.text(typ, {v[10], v[11], v[12], v[13], v[14]},
                                                                  t.ctx.windowLanguage(), t.ctx.log, Tag));
}

QString UsedPartsState::rowKey(qint64 typ, const QString& ga, const QString& art) {
    return QString::number(typ) + QLatin1Char('-') + ga + QLatin1Char('-') + art;
}

std::optional<std::optional<QByteArray>> UsedPartsState::aheadRowLine(const CatalogueRow& r, TableRow& t) {
    UsedPartsIds held;
    for (int i = 0; i < int(held.size()); ++i)
        if (!plainInteger(r, i, held[size_t(i)]))
            return std::nullopt;
    // Rows the id list refuses never come here.
    const std::vector<UsedPartsIds>& ids = aheadLines->ids();
    while (aheadRow < ids.size() && ids[aheadRow] != held)
        ++aheadRow;
    if (aheadRow == ids.size())
        return std::nullopt;
    const size_t i = aheadRow++;
    if (!aheadChunk || i / AheadLines::ChunkRows != aheadChunkIndex) {
        aheadChunkIndex = i / AheadLines::ChunkRows;
        aheadChunk = &aheadLines->chunkOf(i);
    }
    const AheadLines::Chunk& c = *aheadChunk;
    if (c.failed)
        return std::nullopt;
    ++counters->rowsBuiltAhead;
    const std::optional<int> typ = parseInteger(QString::number(held[0]));
    if (!typ)
        return std::optional<QByteArray>();
    if (*typ != typId)
        startType(*typ, t);
    const size_t j = i % AheadLines::ChunkRows;
    if (typeSkipped || !c.lines[j])
        return std::optional<QByteArray>();
    lastAheadLine = i;
    const QByteArrayView cells = c.line(j);
    QByteArray line;
    line.reserve(vehicleCells.size() + cells.size());
    line += vehicleCells;
    line += cells;
    // The brand's last row: its look-ups go now, not only when the next brand's rows are read.
    if (aheadRow == ids.size())
        dropBrand();
    return std::optional<QByteArray>(std::move(line));
}

std::optional<QByteArray> UsedPartsState::row(const CatalogueRow& r, TableRow& t) {
    if (aheadLines) {
        if (std::optional<std::optional<QByteArray>> line = aheadRowLine(r, t))
            return std::move(*line);
        // A row the lines built ahead do not know: this brand's rows are built here from now on.
        if (lastAheadLine) {
            const UsedPartsIds& last = aheadLines->ids()[*lastAheadLine];
            lastKey = rowKey(last[0], QString::number(last[1]), QString::number(last[2]));
        }
        dropAheadLines();
    }
    const std::optional<int> typ = parseInteger(trimmedField(r.text(0)));
    if (!typ)
        return std::nullopt;
    if (*typ != typId)
        startType(*typ, t);
    if (typeSkipped)
        return std::nullopt;
    const QString ga = trimmedField(r.text(1));
    const QString art = trimmedField(r.text(2));
    const QString key = rowKey(*typ, ga, art);
    // Further linkages of the article to the type under one generic article: the first one only.
    if (key == lastKey)
        return std::nullopt;
    QByteArray line;
    line.reserve(1024);
    line += vehicleCells;
    appendArticleCells(line, art, ga, parseInteger(art), parseInteger(ga),
                       o.termsOfUse ? parseInteger(trimmedField(r.text(3))) : std::nullopt);
    lastKey = key;
    return line;
}

void UsedPartsState::appendArticleCells(QByteArray& line, const QString& art, const QString& ga,
                                        std::optional<int> artId, std::optional<int> gaId,
                                        std::optional<int> la) const {
    const ArticleEntry* e = artId ? articles.find(*artId) : nullptr;
    const bool texts = e && e->texts;
    line += bare(art);
    line += texts ? e->codesCell() : QByteArrayView(noArticle.codes);
    if (o.prices)
        line += quoted(!artId                           ? QString()
                       : !pricesPerBrand                ? PriceText(*prices, *artId)
                       : *artId > prices->MaxPRI_ART_ID ? QString()
                       : e                              ? priceText(e->price)
                                                        : priceText(brandPrices.price(*artId)));
    line += texts ? e->namesCell() : QByteArrayView(noArticle.names);
    if (o.criteria)
        line += e && e->hasCriteria ? e->criteriaCell() : QByteArrayView(noLines);
    if (o.termsOfUse) {
        const auto it = la ? terms.constFind(*la) : terms.constEnd();
        line += it == terms.constEnd() ? noLines : *it;
    }
    const QByteArrayView cross = o.cross && e && e->hasCross ? e->crossCell() : QByteArrayView(noCross);
    if (o.crossCell())
        line += cross;
    line += bare(ga);
    const auto foundGa = gaId ? genericArticles.constFind(*gaId) : genericArticles.constEnd();
    line += foundGa == genericArticles.constEnd() ? noGenericArticle : *foundGa;
    if (o.crossAtEnd())
        line += cross;
}

} // namespace UsedPartsDetail
