#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayPartTables.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayTableRun.h"
#include "ebay/EbayTitle.h"

#include <QList>
#include <QPair>
#include <QString>

class CatalogueRow;

// The spare parts table "TableDataParts_<BRAND>_<n>.csv": one row per article of the ticked part
// brands with the columns switched on, files cut at the line limit (the header counts).
struct EbayPartsOptions {
    EbayPartSelection selection;
    QString lineLimit;          // Edit49
    EbayArticleOptions article; // the record's options, several of which switch columns too
    EbayTitleOptions title;

    bool itemId = false;                         // CheckBox35
    bool brandId = false;                        // CheckBox29
    bool criteriaColumns = false;                // CheckBox99
    QString criteriaPairs;                       // Edit91
    bool prices = false;                         // CheckBox84
    int priceSeparatorIndex = 0;                 // ComboBox18
    bool additionalColumns = false;              // CheckBox83
    QList<QPair<QString, QString>> extraColumns; // ValueListEditor4
    QList<EbayPriceListFile> priceLists;         // TntCheckListBox5
    EbayPriceColumns priceColumns;

    QString skuHeader;              // Edit30
    QString itemIdHeader;           // Edit38
    QString brandIdHeader;          // Edit31
    QString brandHeader;            // Edit32
    QString tradeNumberHeader;      // Edit33
    QString replacementHeader;      // Edit34
    QString eanHeader;              // Edit36
    QString statusHeader;           // Edit37
    QString categoryHeader;         // Edit39
    QString systemCategoryHeader;   // Edit17
    QString nameCategoryHeader;     // Edit13
    QString standardCategoryHeader; // Edit28
    QString crossHeader;            // Edit41
    QString criteriaHeader;         // Edit44
    QString criteriaNameHeader;     // Edit96
    QString criteriaValueHeader;    // Edit94
    QString titleHeader;            // Edit51
    QString descriptionHeader;      // Edit59
    QString specificsHeader;        // Edit74
    QString startPriceHeader;       // Edit79
    QString reservePriceHeader;     // Edit80
    QString buyItNowHeader;         // Edit81
    QString quantityHeader;         // Edit82
};

namespace EbayTableParts {
// The number of criteria column pairs: Edit91, 10 when it is no integer above 0.
int criteriaPairs(const QString& edit91);
QString header(const EbayPartsOptions& o, const QString& separator);
QString query(const EbayPartsOptions& o, const EbayBrand& brand);
// The line of the article in the record.
QString line(const EbayPartsOptions& o, const DataArticle& a, qint64 itemId, const QString& separator);
EbayAfterRow row(const EbayPartsOptions& o, const CatalogueRow& r, EbayTableLines& lines);
const EbayBrandTable<EbayPartsOptions>& table();
} // namespace EbayTableParts
