#include "applicability/UsedPartsForCarsState.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/CataloguePrices.h"
#include "applicability/FieldText.h"
#include "applicability/LinkageTerms.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CursorJobs.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "run/CellLook.h"
#include "run/ExportText.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A brand's look-ups: one query each for all its types, or on lists of its ids side by side.

namespace UsedPartsDetail {

QString UsedPartsState::brandTypes(qint64 mfaId) const {
    return QStringLiteral("SELECT TOF_TYPES.TYP_ID FROM TOF_TYPES JOIN TOF_MODELS ON "
                          "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) WHERE (TOF_MODELS.MOD_MFA_ID=") +
           QString::number(mfaId) + QLatin1Char(')');
}

QString UsedPartsState::brandRowTypes(qint64 mfaId) const {
    QStringList l{QStringLiteral("SELECT TOF_TYPES.TYP_ID")};
    l << vehicleSource(o, mfaId, country);
    return l.join(CR);
}

QString UsedPartsState::brandArticles(qint64 mfaId) const {
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID FROM TOF_LINK_LA_TYP JOIN TOF_LINK_ART ON "
                          "(TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID IN (") +
           brandTypes(mfaId) + QStringLiteral(")) AND ") +
           CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country) + QStringLiteral(" AND ") +
           CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country);
}

QString UsedPartsState::articleTextsSql(qint64 mfaId) const {
    return usedPartsArticleTextsQuery(brandArticles(mfaId), language, country);
}

std::vector<LookupStep> UsedPartsState::lookupSteps(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                                                    unsigned kinds, const QString& articleList) const {
    const QString types = brandTypes(into.mfaId);
    // The lines of each article joined into its cell. The queries give an article's lines one
    // after the other, so its cell is built when the next article starts and the texts of a
    // whole brand are never held; should an article come back, the texts are gathered whole.
    // A failing step is passed over silently; what it gathered stays.
    const auto gather = [](CatalogueCursor& q, const QString& sql, auto line, auto cell,
                           QHash<qint64, QByteArray>& cells) {
        const auto adjacent = [&] {
            qint64 current = 0;
            bool have = false;
            QString text;
            const auto flush = [&] {
                if (have)
                    cells.insert(current, cell(text));
            };
            try {
                for (q.open(sql); !q.atEnd(); q.next()) {
                    bool ok = false;
                    const qint64 art = q.row().integer(0, &ok);
                    if (!ok)
                        continue;
                    if (!have || art != current) {
                        flush();
                        if (cells.contains(art)) {
                            q.close();
                            return false;
                        }
                        current = art;
                        have = true;
                        text.clear();
                    }
                    text += line(q.row());
                }
                q.close();
            } catch (const std::exception&) {
                q.close();
            }
            flush();
            return true;
        };
        if (adjacent())
            return;
        cells.clear();
        QHash<qint64, QString> texts;
        try {
            for (q.open(sql); !q.atEnd(); q.next()) {
                bool ok = false;
                const qint64 art = q.row().integer(0, &ok);
                if (ok)
                    texts[art] += line(q.row());
            }
            q.close();
        } catch (const std::exception&) {
            q.close();
        }
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            cells.insert(it.key(), cell(it.value()));
    };
    const QString articles = articleList.isEmpty() ? brandArticles(into.mfaId) : articleList;
    std::vector<LookupStep> steps;
    BrandLookups* b = &into;
    // Several steps may fail; the first failure is the one told.
    auto textsMutex = std::make_shared<std::mutex>();
    const auto failed = [b, textsMutex](const QString& sql) {
        const std::lock_guard<std::mutex> lock(*textsMutex);
        if (!b->textsError) {
            b->textsError = std::current_exception();
            b->textsSql = sql;
        }
    };
    const bool crossKinds = o.cross && o.anyCrossKind();
    ArticleInfoRequest crossRequest;
    crossRequest.userNumbers = o.userNumbers;
    crossRequest.originalNumbers = o.originalNumbers;
    crossRequest.nonOriginalNumbers = o.nonOriginalNumbers;
    // On a list the article texts read the look-up rows once for their numbers and the cross
    // numbers both, in place of a query each (readBrand() asks both kinds of every list).
    const bool crossWithTexts = crossKinds && !articleList.isEmpty() && into.suppliers && into.crossBrands;
    if ((kinds & Texts) && !articleList.isEmpty() && into.suppliers) {
        const bool image = o.imageName;
        const int lang = language, ctm = country;
        std::shared_ptr<CrossRead> cross;
        if (crossWithTexts) {
            cross = std::make_shared<CrossRead>(crossRead(crossKindsList(crossRequest), into.crossBrands.get(),
                                                          [b, look, o = o](qint64 art, const QString& lines) {
                                                              b->cross.insert(art, crossCells(o, look, lines));
                                                          }));
        }
        steps.push_back([b, articleList, failed, opener, image, lang, ctm, cross](CatalogueCursor& q) {
            QString sql;
            try {
                readArticleTexts(*b, q, articleList, lang, ctm, opener, image, sql, cross.get());
            } catch (...) {
                closeQuietly(q);
                failed(sql);
            }
        });
    } else if (kinds & Texts) {
        const QString sql = usedPartsArticleTextsQuery(articles, language, country);
        const bool image = o.imageName;
        steps.push_back([b, sql, failed, opener, image](CatalogueCursor& q) {
            try {
                for (q.open(sql); !q.atEnd(); q.next()) {
                    const CatalogueRow& r = q.row();
                    bool ok = false;
                    const qint64 art = r.integer(0, &ok);
                    if (ok && !b->articles.contains(art))
                        b->articles.insert(art,
                                           articleCells(opener, image, trimmedField(r.text(1)), trimmedField(r.text(2)),
                                                        trimmedField(r.text(3)), trimmedField(r.text(4)),
                                                        trimmedField(r.text(5)), trimmedField(r.text(6))));
                }
                q.close();
            } catch (...) {
                q.close();
                failed(sql);
            }
        });
    }
    if ((kinds & Cross) && crossKinds && !crossWithTexts) {
        const QString sql = articleCrossQuery(articles, country, crossKindsList(crossRequest));
        steps.push_back([b, gather, sql, look, o = o](CatalogueCursor& q) {
            gather(
                q, sql, [](const CatalogueRow& r) { return crossLine(lineField(r, 2), lineField(r, 1)); },
                [&](const QString& text) { return crossCells(o, look, text); }, b->cross);
        });
    }
    if ((kinds & Criteria) && o.criteria && !articleList.isEmpty() && sqliteOrders) {
        const int lang = language, ctm = country;
        steps.push_back([b, articleList, look, lang, ctm](CatalogueCursor& q) {
            QString sql;
            try {
                criteriaTexts(q, articleList, lang, ctm, sql, [&](qint64 art, const QString& lines) {
                    b->criteria.insert(art, criteriaCell(look, lines));
                });
            } catch (const std::exception&) {
                closeQuietly(q);
            }
        });
    } else if ((kinds & Criteria) && o.criteria) {
        const QString sql = articleCriteriaQuery(articles, language, country);
        steps.push_back([b, gather, sql, look](CatalogueCursor& q) {
            gather(
                q, sql,
                [](const CatalogueRow& r) {
                    return criteriaLine(lineField(r, 3), lineField(r, 4), lineField(r, 1), lineField(r, 2),
                                        lineField(r, 5));
                },
                [&](const QString& text) { return criteriaCell(look, text); }, b->criteria);
        });
    }
    // Unless the caller gave a list of them, the type's linkages.
    if (into.linkages.isEmpty())
        into.linkages = QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_LA_ID FROM TOF_LINK_LA_TYP WHERE "
                                       "(TOF_LINK_LA_TYP.LAT_TYP_ID IN (") +
                        types + QStringLiteral("))");
    if ((kinds & Prices) && o.prices && pricesPerBrand) {
        const int ctm = country;
        steps.push_back([b, articles, ctm](CatalogueCursor& q) {
            try {
                AddArticlePrices(b->prices, q, articles, ctm);
            } catch (...) {
                b->pricesError = std::current_exception();
            }
        });
    }
    if ((kinds & Terms) && o.termsOfUse) {
        const int lang = language, ctm = country;
        steps.push_back([b, lang, ctm, look](CatalogueCursor& q) {
            try {
                b->terms = linesCells(LinkageTermsOf(q, b->linkages, lang, ctm), look);
            } catch (...) {
                b->termsError = std::current_exception();
            }
        });
    }
    if (kinds & Vehicles) {
        const QString sql = usedPartsVehicleQuery(o, into.mfaId, language, country);
        const bool info = o.carInfo;
        const int lang = language, ctm = country;
        steps.push_back([b, sql, failed, info, types, lang, ctm](CatalogueCursor& q) {
            try {
                for (q.open(sql); !q.atEnd(); q.next()) {
                    const CatalogueRow& r = q.row();
                    const std::optional<int> typ = parseInteger(trimmedField(r.text(0)));
                    if (!typ || b->vehicles.contains(*typ))
                        continue;
                    VehicleFields& v = b->vehicles[*typ];
                    for (int i = 0; i < VehicleFieldCount; ++i)
                        v[size_t(i)] = trimmedField(r.text(i));
                }
                q.close();
            } catch (...) {
                q.close();
                failed(sql);
            }
            if (info)
                b->vehicleInfo.load(q, types, lang, ctm);
        });
    }
    return steps;
}

bool UsedPartsState::haveSideCursors(size_t n, ExportContext& ctx) {
    if (ctx.catalogueReaders <= 1)
        return false;
    while (!noSideCursors && sideCursors.size() < n) {
        std::unique_ptr<CatalogueCursor> c = ctx.catalogue.readerCursor();
        if (!c)
            noSideCursors = true;
        else
            sideCursors.push_back(std::move(c));
    }
    if (!noSideCursors)
        sqliteOrders = ctx.catalogue.connection().isSqlite();
    return !noSideCursors;
}

QString UsedPartsState::brandLinks(const QString& types, bool scanned) const {
    return QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_LA_ID, TOF_LINK_ART.LA_ART_ID FROM TOF_LINK_LA_TYP JOIN "
                          "TOF_LINK_ART ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) WHERE (") +
           (scanned ? QStringLiteral("+") : QString()) + QStringLiteral("TOF_LINK_LA_TYP.LAT_TYP_ID IN (") + types +
           QStringLiteral(")) AND ") + CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country) +
           QStringLiteral(" AND ") + CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country);
}

std::exception_ptr UsedPartsState::toldAs(std::exception_ptr e, const QString& listSql, const QString& sql) {
    try {
        std::rethrow_exception(e);
    } catch (const CatalogueError& ce) {
        const bool sqlite = ce.sql() != listSql && ce.sql() == CatalogueDialect::toSqliteDialect(listSql);
        return std::make_exception_ptr(
            CatalogueError(ce.message(), sqlite ? CatalogueDialect::toSqliteDialect(sql) : sql));
    } catch (...) {
        return std::current_exception();
    }
}

void UsedPartsState::readBrand(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                               const std::vector<CatalogueCursor*>& cursors) const {
    std::vector<std::thread> side;
    {
        std::vector<LookupStep> steps = lookupSteps(into, look, opener, Vehicles);
        for (LookupStep& step : steps)
            side.emplace_back([step = std::move(step), c = cursors[1]] { step(*c); });
    }
    std::vector<CatalogueCursor*> pool{cursors[0]};
    pool.insert(pool.end(), cursors.begin() + 2, cursors.end());
    // The brand's types, then their linkages in groups of types side by side.
    std::vector<qint64> types, las, arts;
    std::exception_ptr idsError;
    QString idsSql;
    {
        CatalogueCursor& q = *cursors[0];
        try {
            for (q.open(brandRowTypes(into.mfaId)); !q.atEnd(); q.next()) {
                bool ok = false;
                const qint64 typ = q.row().integer(0, &ok);
                if (ok)
                    types.push_back(typ);
            }
            q.close();
        } catch (...) {
            idsError = std::current_exception();
            idsSql = brandRowTypes(into.mfaId);
            closeQuietly(q);
        }
    }
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    into.noTypes = !idsError && types.empty();
    // A big brand's linkages in one pass over the table; a small one's in groups of types side
    // by side.
    const bool scanned = !idsError && !types.empty() && scansLinkages(*cursors[0], into.mfaId, country);
    if (!idsError && !types.empty()) {
        const int groups = int(pool.size()) * 4;
        QStringList sqls;
        if (scanned) {
            // On SQLite the pass is parted by the table's rows, read side by side.
            const QString whole = brandLinks(brandRowTypes(into.mfaId), true);
            if (sqliteOrders)
                for (const QString& range : linkageRowRanges(*cursors[0], int(pool.size()) * 2))
                    sqls << whole + range;
            if (sqls.isEmpty())
                sqls << whole;
        } else {
            for (const QString& list : idLists(types, int((types.size() + size_t(groups) - 1) / size_t(groups))))
                sqls << brandLinks(list, false);
        }
        std::vector<std::vector<qint64>> groupLas(size_t(sqls.size())), groupArts(size_t(sqls.size()));
        std::vector<CursorJob> jobs;
        for (qsizetype i = 0; i < sqls.size(); ++i) {
            jobs.push_back([sql = sqls[i], l = &groupLas[size_t(i)], a = &groupArts[size_t(i)]](CatalogueCursor& q) {
                try {
                    for (q.open(sql); !q.atEnd(); q.next()) {
                        bool laOk = false, artOk = false;
                        const qint64 la = q.row().integer(0, &laOk);
                        const qint64 art = q.row().integer(1, &artOk);
                        if (laOk)
                            l->push_back(la);
                        if (artOk)
                            a->push_back(art);
                    }
                    q.close();
                } catch (...) {
                    closeQuietly(q);
                    throw;
                }
            });
        }
        const std::vector<std::exception_ptr> failures = runCursorJobs(jobs, pool);
        for (size_t i = 0; i < failures.size() && !idsError; ++i) {
            idsError = failures[i];
            idsSql = sqls[qsizetype(i)];
        }
        for (size_t i = 0; i < groupLas.size(); ++i) {
            las.insert(las.end(), groupLas[i].begin(), groupLas[i].end());
            arts.insert(arts.end(), groupArts[i].begin(), groupArts[i].end());
        }
    }
    for (std::vector<qint64>* ids : {&las, &arts}) {
        std::sort(ids->begin(), ids->end());
        ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
    }
    std::shared_ptr<const QHash<qint64, QString>> suppliers;
    if (!idsError) {
        try {
            suppliers = std::make_shared<const QHash<qint64, QString>>(suppliersOf(*cursors[0]));
        } catch (...) {
            idsError = std::current_exception();
            idsSql = SuppliersQuery;
        }
    }
    if (!idsError && !crossBrands && sqliteOrders && o.cross && o.anyCrossKind()) {
        try {
            crossBrands = std::make_shared<const QHash<qint64, QByteArray>>(usedPartsCrossBrands(*cursors[0]));
        } catch (...) {
            // The cross numbers are read by their own query.
        }
    }
    const QStringList artLists = idsError ? QStringList() : idLists(arts, IdsPerList);
    const QStringList laLists = idsError ? QStringList() : idLists(las, IdsPerList);
    std::vector<BrandLookups> parts(size_t(std::max(artLists.size(), laLists.size())));
    for (qsizetype i = 0; i < laLists.size(); ++i)
        parts[size_t(i)].linkages = laLists[i];
    // The articles' entries in parts as the lists part them; each part's entries are joined
    // as soon as its last look-up is read, so that its raw cells go early.
    into.entries.parts.resize(size_t(artLists.size()));
    for (size_t i = 0, at = 0; i < size_t(artLists.size()); ++i, at += IdsPerList)
        into.entries.first.push_back(arts[at]);
    std::vector<std::vector<LookupStep>> partSteps(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        BrandLookups& part = parts[i];
        part.mfaId = into.mfaId;
        part.suppliers = suppliers;
        part.crossBrands = crossBrands;
        for (const unsigned kind : {Texts, Criteria, Cross, Terms, Prices}) {
            const QStringList& lists = kind == Terms ? laLists : artLists;
            if (qsizetype(i) < lists.size())
                for (LookupStep& step : lookupSteps(part, look, opener, kind, lists[qsizetype(i)]))
                    partSteps[i].push_back(std::move(step));
        }
    }
    auto left = std::make_unique<std::atomic<int>[]>(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        left[i] = int(partSteps[i].size());
    std::vector<CursorJob> jobs;
    for (size_t i = 0; i < parts.size(); ++i) {
        for (LookupStep& step : partSteps[i]) {
            jobs.push_back([&, i, step = std::move(step)](CatalogueCursor& c) {
                struct LastJoins {
                    BrandLookups& part;
                    std::atomic<int>& left;
                    QHash<qint64, ArticleEntry>* entries;
                    ~LastJoins() {
                        if (left.fetch_sub(1, std::memory_order_acq_rel) == 1 && entries)
                            joinArticles(part, *entries);
                    }
                } after{parts[i], left[i], i < into.entries.parts.size() ? &into.entries.parts[i] : nullptr};
                step(c);
            });
        }
    }
    // The vehicles are read by then: their cursor takes look-ups too.
    for (std::thread& t : side)
        t.join();
    pool.push_back(cursors[1]);
    runCursorJobs(jobs, pool);
    // The first failure of a kind is the one told, with the query it failed in.
    std::exception_ptr textsError = idsError, termsError, pricesError;
    QString textsListSql = idsError ? idsSql : QString(), termsListSql;
    qsizetype terms = 0;
    for (const BrandLookups& p : parts) {
        terms += p.terms.size();
        if (!textsError && p.textsError) {
            textsError = p.textsError;
            textsListSql = p.textsSql;
        }
        if (!termsError && p.termsError) {
            termsError = p.termsError;
            termsListSql = linkagesTermsQuery(p.linkages, language, country);
        }
        pricesError = pricesError ? pricesError : p.pricesError;
    }
    into.terms.reserve(terms);
    const auto take = [](auto& to, const auto& from) {
        for (auto it = from.cbegin(); it != from.cend(); ++it)
            to.insert(it.key(), it.value());
    };
    for (BrandLookups& p : parts) {
        take(into.terms, p.terms);
        into.prices.merge(p.prices);
        p = BrandLookups();
    }
    if (textsError && !into.textsError) {
        into.textsSql = articleTextsSql(into.mfaId);
        into.textsError = toldAs(textsError, textsListSql, into.textsSql);
    }
    if (termsError)
        into.termsError = toldAs(termsError, termsListSql, linkagesTermsQuery(into.linkages, language, country));
    into.pricesError = pricesError;
}

void UsedPartsState::readAhead(qint64 mfaId, ExportContext& ctx) {
    waitForAhead();
    ahead.reset();
    if (!haveSideCursors(aheadCursors(ctx), ctx))
        return;
    std::vector<CatalogueCursor*> cursors;
    for (size_t i = 0; i < aheadCursors(ctx); ++i)
        cursors.push_back(sideCursors[i].get());
    ahead = std::make_unique<BrandLookups>();
    ahead->mfaId = mfaId;
    aheadThread = std::thread([this, into = ahead.get(), look = ctx.look, opener = TextCellOpener(ctx), cursors] {
        readBrand(*into, look, opener, cursors);
        // A brand without vehicle types has no rows: the next one is read in its place.
        for (qint64 next = 0; into->noTypes && (next = brandAfter(into->mfaId)) != 0;) {
            *into = BrandLookups();
            into->mfaId = next;
            readBrand(*into, look, opener, cursors);
        }
    });
}

qint64 UsedPartsState::brandAfter(qint64 mfaId) const {
    bool found = false;
    for (const BrandItem& b : o.brands) {
        if (found && b.ticked)
            return b.id;
        found = found || b.id == mfaId;
    }
    return 0;
}

qint64 UsedPartsState::firstBrand() const {
    for (const BrandItem& b : o.brands)
        if (b.ticked)
            return b.id;
    return 0;
}

} // namespace UsedPartsDetail
