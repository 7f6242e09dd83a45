/*
 * Exports the catalogue's prices, with one query for each ticked brand. priceListQuery() combines
 * its fixed joins with the optional ones from articleListJoins() and articleListConditions(), and
 * rawLine() writes the fields in the order they are selected. The table description hands these to
 * the export driver, and priceListExport() registers it under its key.
 */
#include "additional/CataloguePriceList.h"

QString priceListQuery(const BrandListOptions& o, qint64 supId) {
    const QString country = QString::number(o.country);
    const QString language = QString::number(o.language);
    // The column order is part of the file format: rawLine() goes by position, so a change here
    // needs the same change in the table's header. DISTINCT folds the repeats that appear when an
    // article matches several ticked groups.
    QStringList q{
        QStringLiteral("SELECT DISTINCT "),
        QStringLiteral("  TOF_ARTICLES.ART_ID, "),
        QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                       "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS SUPID, "),
        QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR, "),
        QStringLiteral("  TOF_DES_TEXTS.TEX_TEXT, "),
        QStringLiteral("  TOF_DES_TEXTS2.TEX_TEXT, "),
        QStringLiteral("  TOF_PRICES.PRI_PRICE, "),
        QStringLiteral("  TOF_PRICES.PRI_CURRENCY_CODE "),
        QStringLiteral("FROM "),
        QStringLiteral("      TOF_PRICES "),
        QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_PRICES.PRI_ART_ID)"),
    };
    // Placed after the join to TOF_ARTICLES because these joins refer to its ART_ID.
    q << articleListJoins(o);
    // Price unit and quantity unit are both designations, so the two tables are joined a second
    // time under the aliases ending in 2. These are inner joins: a price lacking either unit's
    // text in the export language gives no row.
    q << QStringLiteral("      JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = TOF_PRICES.PRI_KV_PRICE_UNIT_DES_ID ")
      << QStringLiteral("      JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID ")
      << QStringLiteral("      JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = "
                        "TOF_PRICES.PRI_KV_QUANTITY_UNIT_DES_ID ")
      << QStringLiteral(
             "      JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID ")
      << QStringLiteral("WHERE (TOF_PRICES.PRI_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country)
      << QStringLiteral("      AND (TOF_ARTICLES.ART_CTM SUBRANGE(%1 CAST INTEGER) =1)").arg(country)
      << QStringLiteral("      AND (TOF_ARTICLES.ART_SUP_ID=%1)").arg(supId);
    // Each piece starts with AND, so they can stand only after the first WHERE condition.
    q << articleListConditions(o);
    // Both designations are held to the export language; with only one held, a price could come
    // out once for each language of the other.
    q << QStringLiteral("      AND (TOF_DESIGNATIONS.DES_LNG_ID = %1)").arg(language)
      << QStringLiteral("      AND (TOF_DESIGNATIONS2.DES_LNG_ID = %1)").arg(language)
      << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, SUPID, TOF_ARTICLES.ART_ARTICLE_NR ");
    return QLatin1Char('\r') + q.join(QLatin1Char('\r'));
}

const TableExport<BrandListOptions>& priceListTable() {
    // Seven header names stand for the seven selected columns. A NULL field is written as nothing
    // but keeps its separator, and a ";" inside a text becomes "|", so the later columns stay
    // under their names.
    static const TableExport<BrandListOptions> d{
        .table = {.stem = QStringLiteral("ExportAddition_PRICELIST"),
                  .header = QByteArrayLiteral(
                      "QVR_ART_ID;BRAND;CODE_PARTS_ADVANCED;PRICE_UNIT;QUANTITY_UNIT;PRICE;CURRENCY_CODE"),
                  .tag = QStringLiteral("ExportAddition_PRICELIST"),
                  .name = QStringLiteral("TOF_PRICES"),
                  .startText = QStringLiteral(" START EXPORT TABLE RECOMMENDED PRICES SIPPLIERS  ..."),
                  .endText = QStringLiteral(" END EXPORT TABLE RECOMMENDED PRICES SIPPLIERS  ..."),
                  .cut = ExportTableFile::Cut::AfterRow,
                  .queryFailureText = QStringLiteral(
                      "Table TOF_PRICES  not found or internal error driver . Skipping process of exporting tables.")},
        .rowsPerPart = &BrandListOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = series<BrandListOptions>(
            [](const BrandListOptions& o) { return o.brands; },
            [](const BrandListOptions& o, const IdWindow& w) { return priceListQuery(o, w.id); }),
        .row = rawLine,
        .filter = IdKind::Art,
    };
    return d;
}

ExportRunEntry priceListExport() {
    return additionalTable(PriceListKey, priceListTable());
}
