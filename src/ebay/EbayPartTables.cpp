#include "ebay/EbayPartTables.h"

#include "catalogue/CatalogueSql.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"

namespace EbayPartTables {

void logSelections(const EbayPartSelection& sel, EbayRunServices& s) {
    if (sel.noBrandTicked) {
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected brands  in the list of spare parts, by default take all brands !")));
        s.display.tickAllPartBrands();
    }
    if (sel.tradeGroups.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected trade groups in the list, by default take all trade groups !")));
    if (sel.partsGroups.noneTicked())
        s.log.append(EbayLog::stamped(
            s.clock, QStringLiteral("No selected parts groups in the list, by default take all parts groups !")));
}

void loadArtIdFilter(const EbayPartSelection& sel, EbayRunServices& s) {
    s.filters.artId.load(EbayIdFilter::ArtId, sel.useArtIdFilter, sel.artIdFilterPath, s.catalogue.recordset(1), s.log,
                         s.clock);
}

namespace {

// Levels below a ticked trading group that its condition reaches; the catalogue's tree is a few
// levels deep.
constexpr int SubtreeDepth = 8;

// The ticked trading groups and every node below them: articles are linked to the deepest nodes,
// while the list may show nodes higher up (the main level).
QString subtreeCondition(const QString& ids) {
    QStringList any{QStringLiteral("(TOF_SEARCH_TREE.STR_ID IN (") + ids + QStringLiteral("))")};
    QString parents = ids;
    for (int depth = 1; depth <= SubtreeDepth; ++depth) {
        any << QStringLiteral("(TOF_SEARCH_TREE.STR_ID_PARENT IN (") + parents + QStringLiteral("))");
        const QString alias = QStringLiteral("TOF_SEARCH_TREE_%1").arg(depth);
        parents = QStringLiteral("SELECT %1.STR_ID FROM TOF_SEARCH_TREE %1 WHERE %1.STR_ID_PARENT IN (").arg(alias) +
                  parents + u')';
    }
    return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

} // namespace

QString brandQuery(const QStringList& head, const EbayPartSelection& sel, const EbayBrand& brand, const QString& tail) {
    const QString c = QString::number(sel.country);
    const QString trade = sel.tradeGroups.idList();
    const QString parts = sel.partsGroups.idList();
    QStringList q = head;
    q << QStringLiteral("FROM TOF_ARTICLES");
    if (!trade.isEmpty())
        q << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
          << QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_ART.LA_GA_ID)")
          << QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
    if (!parts.isEmpty())
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    q << QStringLiteral("WHERE (TOF_ARTICLES.ART_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)")
      << QStringLiteral("       AND  (TOF_ARTICLES.ART_SUP_ID = ") + QString::number(brand.id) + u')';
    if (!trade.isEmpty())
        q << QStringLiteral(" AND (TOF_LINK_ART.LA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)")
          << QStringLiteral(" AND ") + subtreeCondition(trade);
    if (!parts.isEmpty())
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + parts + QStringLiteral("))");
    q << tail;
    return q.join(u'\r');
}

QString priceText(double value, int separatorIndex) {
    QString text = QString::number(value, 'g', 15);
    if (separatorIndex == 1)
        text.replace(u',', u'.');
    else
        text.replace(u'.', u',');
    return text;
}

QList<QPair<QString, QString>> extraColumns(bool on, const QList<QPair<QString, QString>>& grid) {
    QList<QPair<QString, QString>> out;
    if (!on)
        return out;
    for (const auto& [name, value] : grid) {
        if (name.trimmed().isEmpty())
            continue;
        QString first = value;
        for (const auto& [other, v] : grid)
            if (other == name) {
                first = v;
                break;
            }
        out.append({name, first});
    }
    return out;
}

} // namespace EbayPartTables
