/*
 * Supplies the steps of the spare parts CSV that the brand table loop calls in turn. At the start
 * the price lists are loaded and the shared article record in the run's services is set up. Then
 * each brand's query yields article ids, which are prefetched a window at a time, and each row
 * refills that one record and writes a line from it. The header and the line are built separately
 * from the same options, so a column added, moved or made conditional in one needs the same change
 * in the other.
 */
#include "ebay/EbayTableParts.h"

#include "catalogue/CatalogueRow.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayTableFile.h"
#include "run/ExportText.h"

using EbayTableFile::textCell;

namespace {

// A returned text refuses the start before the export folder is looked at; nullopt lets the checks
// go on.
std::optional<QString> templateOnlyForGroupData(const EbayPartsOptions& o) {
    if (o.article.description && !o.article.descriptionService)
        return QStringLiteral("The ability to use of the creation description based on your template is only for "
                              "creating a group table (Page[Group data]), because only there you can specify all the "
                              "settings for a full description !");
    return std::nullopt;
}

void prepareParts(const EbayPartsOptions& o, EbayRunServices& s) {
    EbayPartTables::logSelections(o.selection, s);
}

// Takes the run's own copy of the options: the trading groups' subtree goes into it.
void onPartsStart(EbayPartsOptions& o, EbayRunServices& s) {
    // Must come before the first query, which builds its SQL from this same selection.
    EbayPartTables::startSelection(o.selection, s);
    if (o.prices) {
        const std::unique_ptr<EbayArticleFinder> finder = EbayPriceLists::catalogueFinder(s.catalogue);
        // The finder lives only to the end of this block, so it serves the loading alone.
        s.prices.LoadPriceList(o.priceLists, o.priceColumns, s.catalogue, *finder, s.log, s.clock, s.waiting);
    }
    // The run kind is set on a copy, which leaves the article options that header and line read
    // unchanged.
    EbayArticleOptions a = o.article;
    a.run = EbayRunKind::Parts;
    s.records.start(a);
}

// The ids are those of one window's rows that pass the filter, so articles the filter drops are
// not read ahead. The 1 matches the one row passes to FillDataArticle.
void prefetchParts(const EbayPartsOptions&, const QList<qint64>& ids, std::any&, EbayRunServices& s) {
    s.records.prefetch(ids, 1);
}

} // namespace

namespace EbayTableParts {

// Shared by header and line so that both give the same number of columns: "3" gives 3, "0" and
// "-2" give 10. There is no upper bound.
int criteriaPairs(const QString& edit91) {
    const std::optional<int> n = parseInteger(edit91);
    return n && *n > 0 ? *n : 10;
}

QString header(const EbayPartsOptions& o, const QString& sep) {
    const EbayArticleOptions& a = o.article;
    QString h = o.skuHeader;
    // The separator goes before each name, so the first column stands bare and the header never
    // ends in a stray separator.
    auto add = [&](bool on, const QString& name) {
        if (on)
            h += sep + name;
    };
    add(o.itemId, o.itemIdHeader);
    add(o.brandId, o.brandIdHeader);
    add(a.brandName, o.brandHeader);
    add(a.tradeNumber, o.tradeNumberHeader);
    add(a.replacementNumbers, o.replacementHeader);
    add(a.ean, o.eanHeader);
    add(a.status, o.statusHeader);
    add(a.ebayCategory, o.categoryHeader);
    add(a.shopCategories, o.systemCategoryHeader);
    add(a.shopCategories && a.shopNameCategory, o.nameCategoryHeader);
    add(a.shopCategories && a.shopStandardCategory, o.standardCategoryHeader);
    add(a.crossNumbers, o.crossHeader);
    if (a.criteria && !o.criteriaColumns) {
        add(true, o.criteriaHeader);
    } else if (a.criteria) {
        // With 2 pairs and the headers N and V this adds N_1, V_1, N_2, V_2.
        const int pairs = criteriaPairs(o.criteriaPairs);
        for (int i = 1; i <= pairs; ++i) {
            add(true, o.criteriaNameHeader + u'_' + QString::number(i));
            add(true, o.criteriaValueHeader + u'_' + QString::number(i));
        }
    }
    add(true, o.titleHeader);
    add(a.description, o.descriptionHeader);
    add(a.itemSpecifics, o.specificsHeader);
    if (o.prices)
        h += EbayPartTables::priceHeaders(o.startPriceHeader, o.reservePriceHeader, o.buyItNowHeader, o.quantityHeader,
                                          sep);
    return h + EbayPartTables::extraHeaders(o.additionalColumns, o.extraColumns, sep);
}

// The grouping keeps one row per article. The alias ARTID is also the field that row, the filter
// and the prefetch look up, so they change together.
QString query(const EbayPartsOptions& o, const EbayBrand& brand) {
    return EbayPartTables::brandQuery({QStringLiteral("SELECT  "), QStringLiteral("  TOF_ARTICLES.ART_ID AS ARTID ")},
                                      o.selection, brand, QStringLiteral("GROUP BY TOF_ARTICLES.ART_ID"));
}

QString line(const EbayPartsOptions& o, const DataArticle& d, qint64 itemId, const QString& sep) {
    const EbayArticleOptions& a = o.article;
    QString l = QString::number(d.ArtId);
    // Numbers go in as they are; text goes through textCell.
    auto bare = [&](bool on, const QString& value) {
        if (on)
            l += sep + value;
    };
    auto text = [&](bool on, const QString& value) {
        if (on)
            l += sep + textCell(value);
    };
    bare(o.itemId, QString::number(itemId));
    bare(o.brandId, QString::number(d.SupId));
    text(a.brandName, d.BrandName);
    text(a.tradeNumber, d.TradeNumber);
    text(a.replacementNumbers, d.ReplacementNumbers);
    text(a.ean, d.Ean);
    text(a.status, d.StatusProduct);
    bare(a.ebayCategory, QString::number(d.EbayCategoryId));
    text(a.shopCategories, d.NameSystemCategory);
    text(a.shopCategories && a.shopNameCategory, d.NameCategory);
    text(a.shopCategories && a.shopStandardCategory, d.NameStandardCategory);
    text(a.crossNumbers, d.CrossNumbers);
    if (a.criteria && !o.criteriaColumns) {
        text(true, EbayCriteriaText::oneCell(d.Criteria));
    } else if (a.criteria) {
        // Every pair adds its two cells whatever the article's criteria hold, which keeps the line
        // as wide as the header.
        const int pairs = criteriaPairs(o.criteriaPairs);
        for (int i = 1; i <= pairs; ++i) {
            text(true, EbayCriteriaText::name(d.Criteria, i));
            text(true, EbayCriteriaText::value(d.Criteria, i));
        }
    }
    text(true, EbayTitle::compose(o.title, d));
    text(a.description, d.Description);
    text(a.itemSpecifics, d.ItemSpecifics);
    if (o.prices)
        l += EbayPartTables::priceCells(d, o.priceSeparatorIndex, sep);
    return l + EbayPartTables::extraCells(o.additionalColumns, o.extraColumns, sep);
}

EbayAfterRow row(const EbayPartsOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    EbayRunServices& s = lines.services();
    const qint64 artId = r.integer(r.column("ARTID"));
    s.records.FillDataArticle(artId, 1);
    // Follows the fill, and comes before line reads the price cells from the record.
    if (o.prices)
        s.records.CopyEbayPriceRow(artId);
    lines.write(line(o, s.records.dataArticle(), s.prices.EbayItemIdOf(artId), lines.separator()));
    // Makes the run check for a stop request after each article written.
    return EbayAfterRow::AskStop;
}

const EbayBrandTable<EbayPartsOptions>& table() {
    static const EbayBrandTable<EbayPartsOptions> t{
        .stem = QStringLiteral("TableDataParts"),
        .summaryStem = QStringLiteral("TableDataParts_BRAND"),
        .checkBeforeFolder = templateOnlyForGroupData,
        .header = header,
        .lineLimit = [](const EbayPartsOptions& o) { return o.lineLimit; },
        .prepare = prepareParts,
        .brands = [](const EbayPartsOptions& o) { return o.selection.brands; },
        .onStart = onPartsStart,
        .query = query,
        .filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")},
        .prefetch = {QByteArrayLiteral("ARTID"), 500, prefetchParts},
        .row = row};
    return t;
}

} // namespace EbayTableParts
