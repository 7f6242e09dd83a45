/*
 * Exports the links from articles to search-tree nodes, walking the article ids in windows.
 * articleSearchTreeQuery() builds the SQL for one window and adds joins only for the filters in
 * use. The table description passes each window's bounds to it and turns each result row into a
 * line, while the id list for articles is left to the driver through the filter field.
 */
#include "additional/ArticleSearchTree.h"

#include "additional/AdditionalRows.h"

#include <QStringList>

QString articleSearchTreeQuery(const ArticleSearchTreeOptions& o, qint64 lower, qint64 upper) {
    using namespace CatalogueSql;
    const InList brands = SelectedIds(o.brands, o.onlyBrands);
    const InList groups = SelectedIds(o.groups, o.onlyGroups);
    const InList partsGroups = SelectedIds(o.partsGroups, o.onlyPartsGroups);
    const QString country = QString::number(o.country);
    // Used twice when brands are chosen: in the join to TOF_ARTICLES and again in the WHERE
    // clause.
    const QString brandCondition = QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (%1))").arg(brands.ids);
    QStringList q{
        QStringLiteral("  TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, "),
        QStringLiteral("  TOF_SEARCH_TREE.STR_ID AS QVR_STR_ID "),
        QStringLiteral("FROM  TOF_LINK_ART"),
        QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)"),
        QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)"),
    };
    // Both the brand filter and the parts-group filter go through TOF_ARTICLES, so it is joined
    // once for either of them.
    if (brands.applies || partsGroups.applies) {
        q << QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)");
        // This piece starts with AND and continues the ON clause of the line before, so it has to
        // come directly after that join and ahead of the next one.
        if (brands.applies)
            q << brandCondition; // part of the join's condition
        if (partsGroups.applies)
            q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    }
    // Looks for children of each node. The LEFT JOIN keeps a node that has none and leaves its
    // TOF_SEARCH_TREE1 columns NULL, which the IS NULL test below picks out; an inner join would
    // lose exactly those nodes.
    if (o.finalNodesOnly)
        q << QStringLiteral("      LEFT JOIN TOF_SEARCH_TREE TOF_SEARCH_TREE1 ON "
                            "(TOF_SEARCH_TREE1.STR_ID_PARENT=TOF_SEARCH_TREE.STR_ID)");
    // Both ends belong to the window: lower 1 and upper 201 cover 201 ids. The next window has to
    // start above upper, or the shared article would be written twice.
    q << QStringLiteral("WHERE ((TOF_LINK_ART.LA_ART_ID>=%1) and (TOF_LINK_ART.LA_ART_ID<=%2))").arg(lower).arg(upper)
      << QStringLiteral(" AND (TOF_LINK_ART.LA_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country);
    if (o.finalNodesOnly)
        q << QStringLiteral("    AND (TOF_SEARCH_TREE1.STR_ID IS NULL)");
    if (groups.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (%1))").arg(groups.ids);
    if (partsGroups.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (%1))").arg(partsGroups.ids);
    // The article's own country test comes only with the brand filter; without it, the country is
    // tested on the link alone, through LA_CTM.
    if (brands.applies)
        q << brandCondition + QStringLiteral(" AND (TOF_ARTICLES.ART_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country);
    q << QStringLiteral("ORDER by TOF_LINK_ART.LA_ART_ID, TOF_SEARCH_TREE.STR_ID ");
    // The list above starts with the columns, so SELECT goes in front here. DISTINCT matters
    // because two generic articles of one article can lead to the same node, and would otherwise
    // give the same pair twice.
    return QStringLiteral("SELECT DISTINCT  \r") + q.join(QLatin1Char('\r'));
}

const TableExport<ArticleSearchTreeOptions>& articleSearchTreeTable() {
    static const TableExport<ArticleSearchTreeOptions> d{
        .table = {.stem = QStringLiteral("ExportAddition_ARTID_SRTID"),
                  .header = QByteArrayLiteral("QVR_ART_ID;STR_ID"),
                  .tag = QStringLiteral("ExportAddition_ARTID_SRTID"),
                  .name = QStringLiteral("TOF_LINK_ART"),
                  .startText = QStringLiteral(" START EXPORT TABLE DATA LINK [ART_ID]=>[STR_ID] ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE DATA LINK [ART_ID]=>[STR_ID] ..."),
                  // a part changes right after its N-th row, not only between windows
                  .cut = ExportTableFile::Cut::AfterRow},
        .rowsPerPart = &ArticleSearchTreeOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = artWindows<ArticleSearchTreeOptions>(ArticleSearchTreeWindowWidth,
                                                       [](const ArticleSearchTreeOptions& o, const IdWindow& w) {
                                                           return articleSearchTreeQuery(o, w.lower, w.upper);
                                                       }),
        .row = [](const ArticleSearchTreeOptions&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
            // The trimmed line itself is written, so blanks at either end of the row are lost. Two
            // NULL fields still give ";" and are not taken for an empty line.
            QByteArray line = trimmedRow(rawFieldsRow(r));
            if (line.isEmpty())
                return std::nullopt;
            return line;
        },
        .filter = IdKind::Art,
    };
    return d;
}

ExportRunEntry articleSearchTreeExport() {
    return additionalTable(ArticleSearchTreeKey, articleSearchTreeTable());
}
