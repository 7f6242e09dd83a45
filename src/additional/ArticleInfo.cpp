/*
 * Exports the information texts of articles, with one query for each ticked brand.
 * articleInfoQuery() writes the SQL for a brand, articleInfoLine() drops the articles an id list
 * refuses, and articleInfoRow() formats the rest. The table description joins these for the export
 * driver, and articleInfoExport() registers it under its key.
 */
#include "additional/ArticleInfo.h"

#include "additional/AdditionalRows.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "run/ExportError.h"
#include "run/IdFilter.h"

#include <QStringList>

QString articleInfoQuery(const ArticleInfoOptions& o, qint64 supId) {
    using namespace CatalogueSql;
    // Each list counts only when its "applies" is set; otherwise neither its join nor its
    // condition enters the query.
    const InList groups = SelectedIds(o.groups, o.onlyGroups);
    const InList partsGroups = SelectedIds(o.partsGroups, o.onlyPartsGroups);
    QStringList q{
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("     TOF_ARTICLE_INFO.AIN_ART_ID, "),
        QStringLiteral("     TOF_TEXT_MODULE_TEXTS.TMT_TEXT "),
        QStringLiteral("FROM TOF_ARTICLE_INFO "),
        QStringLiteral("     JOIN TOF_ARTICLES ON (TOF_ARTICLE_INFO.AIN_ART_ID=TOF_ARTICLES.ART_ID) "),
        QStringLiteral("     JOIN TOF_TEXT_MODULES ON (TOF_TEXT_MODULES.TMO_ID = TOF_ARTICLE_INFO.AIN_TMO_ID) "),
        QStringLiteral(
            "     JOIN TOF_TEXT_MODULE_TEXTS ON (TOF_TEXT_MODULE_TEXTS.TMT_ID = TOF_TEXT_MODULES.TMO_TMT_ID) "),
    };
    // The search tree is joined only for the product-group filter. An article whose generic
    // article hangs under two ticked nodes matches twice, and SELECT DISTINCT folds the two rows
    // into one.
    if (groups.applies)
        q << QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_ARTICLE_INFO.AIN_GA_ID)")
          << QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
    q << QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_ARTICLE_INFO.AIN_CTM"), o.country)
      << QStringLiteral("      AND ") + CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), o.country)
      << QStringLiteral("      AND (TOF_ARTICLES.ART_SUP_ID = %1)").arg(supId)
      << QStringLiteral("      AND (TOF_TEXT_MODULES.TMO_LNG_ID = %1)").arg(o.language);
    // TOF_SEARCH_TREE is known to the query only through the joins added above under the same
    // test, so the two tests have to stay alike.
    if (groups.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (%1))").arg(groups.ids);
    // The parts group is a column of TOF_ARTICLE_INFO itself, so this filter needs no join.
    if (partsGroups.applies)
        q << QStringLiteral(" AND (TOF_ARTICLE_INFO.AIN_GA_ID IN (%1))").arg(partsGroups.ids);
    q << QStringLiteral("ORDER BY TOF_ARTICLE_INFO.AIN_ART_ID");
    return QLatin1Char('\r') + q.join(QLatin1Char('\r'));
}

QByteArray articleInfoRow(const CatalogueRow& r) {
    // Thrown before any byte of the row is built, so no half row can come out.
    if (r.isNull(1))
        throw ExportError(QStringLiteral("EVariantTypeCastError"),
                          QStringLiteral("Could not convert variant of type (Null) into type (OleStr)"));
    // The id goes out unquoted and the text quoted: id 12 with the text 5" pipe; new gives 12;"5`
    // pipe| new".
    QByteArray row = r.utf8(0).toByteArray();
    appendOneLineCell(row, r.utf8(1));
    return row;
}

namespace {

// The list is tested on every record, and the stop question comes for skipped ones too.
std::optional<QByteArray> articleInfoLine(const ArticleInfoOptions&, const CatalogueRow& r, TableRow& t) {
    // The filter comes before the row is formatted, so a refused article with a NULL text is
    // skipped instead of failing.
    const IdFilter& filter = t.ctx.ids.art;
    if (filter.loaded()) {
        bool ok = false;
        const qint64 id = r.utf8(0).trimmed().toLongLong(&ok);
        // An id that does not read as a number is not tested against the list, and its row is
        // kept.
        if (ok && filter.refuses(id))
            return std::nullopt;
    }
    return articleInfoRow(r);
}

} // namespace

const TableExport<ArticleInfoOptions>& articleInfoTable() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const TableExport<ArticleInfoOptions> d{
        .table = {.stem = QStringLiteral("ExportAddition_ARTINFO"),
                  .header = QByteArrayLiteral("QVR_ART_ID;ARTINFO"),
                  .tag = QStringLiteral("ExportAddition_ARTINFO"),
                  .name = QStringLiteral("INFO FOR PARTS"),
                  .startText = QStringLiteral(" START EXPORT TABLE INFO FOR PARTS ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE INFO FOR PARTS ..."),
                  .cut = ExportTableFile::Cut::AfterRow},
        .rowsPerPart = &ArticleInfoOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = series<ArticleInfoOptions>(
            [](const ArticleInfoOptions& o) { return o.brands; },
            [](const ArticleInfoOptions& o, const IdWindow& w) { return articleInfoQuery(o, w.id); }),
        .row = articleInfoLine,
        .failedRows = FailedRows::NotCounted,
    };
    return d;
}

ExportRunEntry articleInfoExport() {
    return additionalTable(ArticleInfoKey, articleInfoTable());
}
