/*
 * Exports pairs of new and old article ids, one query per brand of the list. The old id does not
 * come from the superseded entry itself but is looked up by its article number within the same
 * supplier. The declaration joins the query with a filter that judges both ids of a pair together.
 */
#include "additional/SupersededArticles.h"

#include "catalogue/CatalogueRow.h"
#include "run/IdFilter.h"

QString supersededQuery(const BrandListOptions& o, qint64 supId) {
    const QString country = QString::number(o.country);
    // MIN keeps one row per entry when several articles carry the old number: ids 40 and 52 give
    // 40. Without such an article the subquery yields null and the pair is still returned. The
    // country is tested on the entry, on the new article and inside the subquery on the old one.
    QStringList q{
        QStringLiteral("SELECT  DISTINCT "),
        QStringLiteral("  TOF_SUPERSEDED_ARTICLES.SUA_ART_ID, "),
        QStringLiteral("  (SELECT MIN(TOF_ARTICLES2.ART_ID) FROM TOF_ARTICLES TOF_ARTICLES2 WHERE "
                       "(TOF_ARTICLES2.ART_CTM SUBRANGE(%1 CAST INTEGER) =1) AND (TOF_ARTICLES2.ART_SUP_ID=%2) AND "
                       "(TOF_ARTICLES2.ART_ARTICLE_NR=TOF_SUPERSEDED_ARTICLES.SUA_NUMBER)) ")
            .arg(country)
            .arg(supId),
        QStringLiteral("FROM  TOF_SUPERSEDED_ARTICLES"),
        QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_SUPERSEDED_ARTICLES.SUA_ART_ID)"),
    };
    // These joins and the conditions added further down come from the same options and belong
    // together, the joins ahead of WHERE.
    q << articleListJoins(o);
    q << QStringLiteral("WHERE (TOF_SUPERSEDED_ARTICLES.SUA_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country)
      << QStringLiteral("      AND (TOF_ARTICLES.ART_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country)
      << QStringLiteral("      AND (TOF_ARTICLES.ART_SUP_ID=%1)").arg(supId);
    q << articleListConditions(o);
    q << QStringLiteral("ORDER by TOF_SUPERSEDED_ARTICLES.SUA_ART_ID, TOF_SUPERSEDED_ARTICLES.SUA_NUMBER ");
    return q.join(QLatin1Char('\r'));
}

bool supersededRefused(const CatalogueRow& r, const IdFilter& filter) {
    // A row too short to hold a pair is not refused.
    if (r.fieldCount() < 2)
        return false;
    bool newOk = false, oldOk = false;
    const qint64 newId = r.utf8(0).trimmed().toLongLong(&newOk);
    const qint64 oldId = r.utf8(1).trimmed().toLongLong(&oldOk);
    return newOk && oldOk && filter.refuses(newId) && filter.refuses(oldId);
}

// The filter function answers whether a row passes, so it negates supersededRefused.
const TableExport<BrandListOptions>& supersededTable() {
    static const TableExport<BrandListOptions> d{
        .table = {.stem = QStringLiteral("ExportAddition_NEWOLDART"),
                  .header = QByteArrayLiteral("NEW_ART_ID;OLD_ART_ID"),
                  .tag = QStringLiteral("ExportAddition_NEWOLDART"),
                  .name = QStringLiteral("TOF_SUPERSEDED_ARTICLES"),
                  .startText = QStringLiteral(" START EXPORT TABLE DATA LINK [NEW_ART_ID]=>[OLD_ART_ID] ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE DATA LINK [NEW_ART_ID]=>[OLD_ART_ID] ..."),
                  .cut = ExportTableFile::Cut::AfterRow},
        .rowsPerPart = &BrandListOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = series<BrandListOptions>(
            [](const BrandListOptions& o) { return o.brands; },
            [](const BrandListOptions& o, const IdWindow& w) { return supersededQuery(o, w.id); }),
        .row = rawLine,
        .filter = IdKind::Art,
        .filterPasses = [](const CatalogueRow& r, const IdFilter& f) { return !supersededRefused(r, f); },
    };
    return d;
}

ExportRunEntry newOldArticlesExport() {
    return additionalTable(SupersededArticlesKey, supersededTable());
}
