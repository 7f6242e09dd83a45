/*
 * Supplies the optional SQL pieces and the row writer for tables queried brand by brand. Joins and
 * conditions put the same question to SelectedIds(), so a condition appears only together with the
 * join that brings in its table; a query has to use both lists.
 */
#include "additional/BrandListTables.h"

#include "additional/AdditionalRows.h"
#include "catalogue/SearchGroupJoins.h"

QStringList articleListJoins(const BrandListOptions& o) {
    QStringList q;
    if (CatalogueSql::SelectedIds(o.groups, o.onlyGroups).applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
          << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID"));
    // Independent of the product groups: with both filters on, an article has to satisfy each.
    if (CatalogueSql::SelectedIds(o.partsGroups, o.onlyPartsGroups).applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    return q;
}

QStringList articleListConditions(const BrandListOptions& o) {
    QStringList q;
    const CatalogueSql::InList groups = CatalogueSql::SelectedIds(o.groups, o.onlyGroups);
    if (groups.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (%1))").arg(groups.ids);
    const CatalogueSql::InList partsGroups = CatalogueSql::SelectedIds(o.partsGroups, o.onlyPartsGroups);
    if (partsGroups.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (%1))").arg(partsGroups.ids);
    return q;
}

std::optional<QByteArray> rawLine(const BrandListOptions&, const CatalogueRow& r, TableRow&) {
    QByteArray line = rawFieldsRow(r);
    // Trimming serves only the blank test; the line goes out with its outer blanks kept.
    if (trimmedRow(line).isEmpty())
        return std::nullopt;
    return line;
}
