/*
 * Turns the articles linked to a vehicle type into a vector of text blocks sorted by article id.
 * The type's ids are read first and joined into one id list; the cross query and the criteria
 * query then run over that list, and their rows are folded into one text per article. The queries
 * share one cursor, so each is closed, also after a failure, before the next is opened. Two things
 * hold this together: the queries order their rows by article first, and the list stays ascending
 * so that it can be searched by halves. The cache follows the same path but sends only unknown ids
 * to the text queries.
 */
#include "applicability/ArticleInfoList.h"

#include "applicability/FieldText.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "common/TextHelpers.h"
#include "run/ExportError.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

#include <QStringList>

#include <algorithm>

namespace {
using TextChars::CR;
// Separates label from value in both kinds of line, and is written even when a criterion has no
// label.
const QString Marker = QStringLiteral("[=>]");

QString andCountry(const QString& column, int country) {
    return QStringLiteral("AND ") + CatalogueSql::CountryTest(column, country);
}

// The entry of the article, made in its place when it is missing.
ByfListInfo& entryOf(ArticleInfoList& list, qint64 artId) {
    // lower_bound gives the first entry not below artId, which is also the place where a new one
    // keeps the order. A later insert may move the entries, so the returned reference is good only
    // until the next call.
    auto it =
        std::lower_bound(list.begin(), list.end(), artId, [](const ByfListInfo& e, qint64 id) { return e.ArtId < id; });
    if (it == list.end() || it->ArtId != artId)
        it = list.insert(it, ByfListInfo{artId, {}, {}});
    return *it;
}

// Throws on an id that is no integer, which stops gather; typeArticleIds skips such a row instead.
qint64 idField(const CatalogueRow& r) {
    const QString text = lineField(r, 0);
    const std::optional<int> id = parseInteger(text);
    if (!id)
        throw ExportError(QStringLiteral("EConvertError"),
                          QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    return *id;
}

// Lines of one article are gathered, then stored when the article changes and after the last row.
template <class Line, class Store> void gather(CatalogueCursor& q, const QString& sql, Line line, Store store) {
    // Needs the rows of an article next to each other: store assigns rather than appends, so an
    // article coming back later would lose its first text. For rows with ids 5, 5, 9 the text of 5
    // is stored on reaching 9, and that of 9 after the loop.
    q.open(sql);
    bool have = false;
    qint64 current = 0;
    QString text;
    for (; !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        const qint64 id = idField(r);
        // Without `have`, the first row would store an empty text under id 0.
        if (have && id != current) {
            store(current, text);
            text.clear();
        }
        have = true;
        current = id;
        text += line(r);
    }
    // Not reached when a row throws: the query is then still open for the caller to close, and the
    // text being gathered is dropped while earlier articles stay stored.
    q.close();
    if (have)
        store(current, text);
}
} // namespace

int FindArticleInfo(qint64 artId, const ArticleInfoList& list) {
    // Right only on an ascending list; the index holds until the list changes.
    const auto it =
        std::lower_bound(list.begin(), list.end(), artId, [](const ByfListInfo& e, qint64 id) { return e.ArtId < id; });
    return it != list.end() && it->ArtId == artId ? int(it - list.begin()) : -1;
}

// The values come quoted and ready for an SQL IN list: user and original numbers ticked give '2',
// '3'.
QString crossKindsList(const ArticleInfoRequest& r) {
    QStringList kinds;
    if (r.userNumbers)
        kinds << QStringLiteral("'2'");
    if (r.originalNumbers)
        kinds << QStringLiteral("'3'");
    if (r.nonOriginalNumbers)
        kinds << QStringLiteral("'4'");
    return kinds.join(QStringLiteral(", "));
}

QString typeArticleIdsQuery(qint64 typId, int country) {
    // Grouping by the id gives an article once even when several links join it to the type. No
    // order is asked for, so callers must not count on one.
    return QStringList{QStringLiteral("SELECT"),
                       QStringLiteral("TOF_LINK_ART.LA_ART_ID"),
                       QStringLiteral("FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON "
                                      "(TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID)"),
                       QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + QString::number(typId) +
                           QLatin1Char(')'),
                       andCountry(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country),
                       andCountry(QStringLiteral("TOF_LINK_ART.LA_CTM"), country),
                       QStringLiteral("GROUP BY TOF_LINK_ART.LA_ART_ID")}
        .join(CR);
}

// Both idList and kinds must be non-empty, as IN () is not valid SQL; loadArticleTexts sees to
// that. The order starts with the article id because gather depends on it.
QString articleCrossQuery(const QString& idList, int country, const QString& kinds) {
    return QStringList{QStringLiteral("SELECT  DISTINCT"),
                       QStringLiteral("TOF_ART_LOOKUP.ARL_ART_ID,"),
                       QStringLiteral("TOF_ART_LOOKUP.ARL_SEARCH_NUMBER,"),
                       QStringLiteral("(SELECT TOF_BRANDS1.BRA_BRAND FROM  TOF_BRANDS TOF_BRANDS1 WHERE "
                                      "(TOF_BRANDS1.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID))"),
                       QStringLiteral("FROM  TOF_ART_LOOKUP"),
                       QStringLiteral("WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") + idList + QStringLiteral("))"),
                       andCountry(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country),
                       QStringLiteral("AND (TOF_ART_LOOKUP.ARL_KIND IN (") + kinds + QStringLiteral("))"),
                       QStringLiteral("ORDER BY  TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, "
                                      "TOF_ART_LOOKUP.ARL_BRA_ID")}
        .join(CR);
}

namespace {
// The FROM, WHERE and ORDER BY lines of the criteria of an id list.
QStringList criteriaSource(const QString& idList, int country) {
    // Shared by both criteria queries so that they select the same rows in the same order. The
    // article id must stay first in the order for gather.
    return {QStringLiteral("FROM TOF_ARTICLE_CRITERIA JOIN TOF_CRITERIA ON "
                           "(TOF_CRITERIA.CRI_ID=TOF_ARTICLE_CRITERIA.ACR_CRI_ID)"),
            QStringLiteral("WHERE (TOF_ARTICLE_CRITERIA.ACR_ART_ID  IN  (") + idList + QStringLiteral("))"),
            andCountry(QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_CTM"), country),
            QStringLiteral("ORDER BY TOF_ARTICLE_CRITERIA.ACR_ART_ID, TOF_ARTICLE_CRITERIA.ACR_SORT")};
}
} // namespace

QString articleCriteriaQuery(const QString& idList, int language, int country) {
    using CatalogueSql::DesignationText;
    // loadArticleTexts reads these columns by position: 0 article, 1 value, 2 KV, 3 name, 4 unit,
    // 5 key text. Moving one means changing the indexes there. The key text is filled only for
    // criteria of type 'K'.
    return (QStringList{
                QStringLiteral("SELECT  DISTINCT"), QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_ART_ID AS ART_ID,"),
                QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_VALUE AS VALUE,"),
                QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_KV_DES_ID AS KV,"),
                DesignationText(QStringLiteral("TOF_CRITERIA.CRI_SHORT_DES_ID"), language, 1) +
                    QStringLiteral(" AS NAME,"),
                DesignationText(QStringLiteral("TOF_CRITERIA.CRI_UNIT_DES_ID"), language, 2) +
                    QStringLiteral(" AS ODVIMIR,"),
                QStringLiteral("CASE"), QStringLiteral("WHEN TOF_CRITERIA.CRI_TYPE = 'K' THEN"),
                DesignationText(QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_KV_DES_ID"), language, 3),
                QStringLiteral("ELSE NULL"), QStringLiteral("END,"), QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_SORT")}
            << criteriaSource(idList, country))
        .join(CR);
}

QString articleCriteriaIdsQuery(const QString& idList, int country) {
    return (QStringList{QStringLiteral("SELECT  DISTINCT"),
                        QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_ART_ID, TOF_ARTICLE_CRITERIA.ACR_VALUE, "
                                       "TOF_ARTICLE_CRITERIA.ACR_KV_DES_ID, TOF_CRITERIA.CRI_SHORT_DES_ID, "
                                       "TOF_CRITERIA.CRI_UNIT_DES_ID, TOF_CRITERIA.CRI_TYPE, "
                                       "TOF_ARTICLE_CRITERIA.ACR_SORT")}
            << criteriaSource(idList, country))
        .join(CR);
}

QString crossLine(const QString& brand, const QString& number) {
    return brand + Marker + number + QLatin1Char('\n');
}

QString criteriaLine(const QString& name, const QString& unit, const QString& value, const QString& kv,
                     const QString& keyText) {
    // A name "Length", unit "mm" and value "120" give "Length, mm[=>]120". With no unit the comma
    // stays, "Length, [=>]120"; with neither name nor unit the line is "[=>]120". A key text
    // replaces both value and kv.
    QString line;
    if (!name.isEmpty() || !unit.isEmpty())
        line = name + QStringLiteral(", ") + unit + Marker;
    else
        line = Marker;
    line += keyText.isEmpty() ? value + kv : keyText;
    return line + QLatin1Char('\n');
}

namespace {

// The type's article ids, the run's article list applied; only integers.
QList<qint64> typeArticleIds(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request) {
    QList<qint64> ids;
    // A filter that is not loaded counts as no filter, so it refuses nothing.
    const IdFilter* filter = request.articleFilter && request.articleFilter->loaded() ? request.articleFilter : nullptr;
    q.open(typeArticleIdsQuery(typId, request.country));
    for (; !q.atEnd(); q.next()) {
        const std::optional<int> id = parseInteger(lineField(q.row(), 0));
        if (!id || (filter && filter->refuses(*id)))
            continue;
        ids << *id;
    }
    q.close();
    if (filter && request.processEvents)
        request.processEvents();
    return ids;
}

// The cross numbers and criteria of the ids into list. False when a step failed (its entries so
// far stay). Counts the queries sent.
bool loadArticleTexts(CatalogueCursor& q, const QList<qint64>& ids, const ArticleInfoRequest& request,
                      ArticleInfoList& list, int* queries) {
    const auto events = [&] {
        if (request.processEvents)
            request.processEvents();
    };
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    // With no ids the list becomes "0", which keeps the IN clause valid; LoadArticleInfoList still
    // sends its text queries then.
    const QString idList = texts.isEmpty() ? QStringLiteral("0") : texts.join(QStringLiteral(", "));
    bool ok = true;
    const QString kinds = crossKindsList(request);
    // Cross numbers asked for with no kind ticked send no query and do not count as a failure.
    if (request.cross && !kinds.isEmpty()) {
        events();
        // Counted before sending, so a query that fails is in the total too.
        ++*queries;
        try {
            gather(
                q, articleCrossQuery(idList, request.country, kinds),
                [](const CatalogueRow& r) { return crossLine(lineField(r, 2), lineField(r, 1)); },
                [&](qint64 id, const QString& text) { entryOf(list, id).CrossText = text; });
        } catch (const std::exception&) {
            // gather did not get to its own close. The criteria step below still runs on the same
            // cursor.
            q.close();
            ok = false;
        }
    }
    if (request.criteria) {
        events();
        ++*queries;
        try {
            gather(
                q, articleCriteriaQuery(idList, request.language, request.country),
                [](const CatalogueRow& r) {
                    return criteriaLine(lineField(r, 3), lineField(r, 4), lineField(r, 1), lineField(r, 2),
                                        lineField(r, 5));
                },
                [&](qint64 id, const QString& text) { entryOf(list, id).CriteriaText = text; });
        } catch (const std::exception&) {
            q.close();
            ok = false;
        }
    }
    return ok;
}

} // namespace

int LoadArticleInfoList(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request, ArticleInfoList& list) {
    list.clear();
    if (!request.cross && !request.criteria)
        return 0;
    if (request.processEvents)
        request.processEvents();
    // Starts at 1 for the article-id query.
    int queries = 1;
    const QList<qint64> ids = typeArticleIds(q, typId, request);
    // The result is ignored on purpose of the contract: whatever was stored before a failure stays
    // in list.
    loadArticleTexts(q, ids, request, list, &queries);
    return queries;
}

// Known articles are kept by id alone, so one cache suits one choice of texts, kinds, language and
// country. When no id is new, only the article-id query is sent and the result is 1.
int ArticleInfoCache::load(CatalogueCursor& q, qint64 typId, const ArticleInfoRequest& request, ArticleInfoList& list) {
    list.clear();
    if (!request.cross && !request.criteria)
        return 0;
    if (request.processEvents)
        request.processEvents();
    int queries = 1;
    QList<qint64> ids = typeArticleIds(q, typId, request);
    QList<qint64> missing;
    for (qint64 id : ids)
        if (!m_known.contains(id))
            missing << id;
    ArticleInfoList fresh;
    if (!missing.isEmpty()) {
        const bool ok = loadArticleTexts(q, missing, request, fresh, &queries);
        // Texts of a failed step are used for this type only: the next type reads them again.
        if (ok) {
            if (m_known.size() + missing.size() > m_capacity)
                m_known.clear();
            for (qint64 id : missing) {
                const int i = FindArticleInfo(id, fresh);
                // An article without texts is stored with empty ones, so that it is not queried
                // again for the next type.
                m_known.insert(id, i >= 0 ? fresh[size_t(i)] : ByfListInfo{id, {}, {}});
            }
        }
    }
    // The ids arrive in no set order, while FindArticleInfo needs list ascending without
    // duplicates.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (qint64 id : ids) {
        const auto it = m_known.constFind(id);
        if (it != m_known.constEnd()) {
            // Entries with no text are left out, so FindArticleInfo gives -1 for them, as it does
            // after LoadArticleInfoList.
            if (!it->CrossText.isEmpty() || !it->CriteriaText.isEmpty())
                list.push_back(*it);
            continue;
        }
        // After a failed step the new articles are not in m_known; what was read of them is taken
        // from fresh.
        const int i = FindArticleInfo(id, fresh);
        if (i >= 0)
            list.push_back(fresh[size_t(i)]);
    }
    return queries;
}
