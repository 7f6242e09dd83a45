#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayDescriptionTemplate.h"
#include "ebay/EbayPartTables.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbaySelection.h"
#include "ebay/EbayTablePartImages.h"
#include "ebay/EbayTableRun.h"
#include "ebay/EbayTitle.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class CatalogueRow;

// The group data table "TableDataGroupForEBAY[TurboLister]_..._<n>.csv": the whole listing of a
// part in one row for eBay's listing tool (identity, title, description, item specifics,
// pictures, the vehicles it fits as compatibility XML, prices, extra columns); optionally one row
// per vehicle model.
struct EbayGroupOptions {
    EbayPartSelection selection;
    bool adLister = false;      // ComboBox19 on item 1
    QString lineLimit;          // Edit40
    bool filePerBrand = true;   // CheckBox37
    EbayArticleOptions article; // the record's options (run kind set by the table)
    EbayTitleOptions title;
    EbayImagesOptions images; // the picture settings of the images page

    bool itemId = false;         // CheckBox109
    bool ean = false;            // CheckBox107
    bool category = false;       // CheckBox110
    bool brandId = false;        // CheckBox146
    bool brandName = false;      // CheckBox147
    bool tradeNumber = false;    // CheckBox148
    bool description = false;    // CheckBox143
    bool specifics = false;      // CheckBox150
    bool pictures = false;       // CheckBox46
    bool cars = false;           // CheckBox47
    bool ungroup = false;        // CheckBox56
    bool modelInTitle = false;   // CheckBox62
    bool prices = false;         // CheckBox160
    int priceSeparatorIndex = 0; // ComboBox18
    QList<EbayPriceListFile> priceLists;
    EbayPriceColumns priceColumns;
    bool additionalColumns = false;              // CheckBox159
    QList<QPair<QString, QString>> extraColumns; // ValueListEditor5

    // The description on the operator's template (RadioButton14) instead of the service frame.
    bool templateDescription = false;
    EbayTemplateOptions templ;
    YourTemplate* yourTemplate = nullptr; // the window's; the run loads and fills it

    // Vehicles (use-for-cars and cars pages).
    int language = 0;            // Tag of ComboBox1
    EbaySelection carBrands;     // TntCheckListBox1 (MFA_ID)
    bool useKTypeFilter = false; // CheckBox2
    QString kTypeFilterPath;     // Edit1
    bool kTypeEntries = true;    // RadioButton34; RadioButton35: car data
    bool note = true;            // CheckBox6
    bool capOn = true;           // CheckBox53
    QString cap;                 // Edit90
    QString kTypeListName;       // Edit97
    QString carListName;         // Edit99
    bool carModel = false, carVariant = false, carBody = false, carType = false, carEngine = false,
         carNote = false; // CheckBox95 to CheckBox101 (Make, CheckBox94, always)
    QString makeName, modelName, variantName, bodyName, typeName, engineName; // Edit18 to Edit24

    QString skuHeader;          // Edit30
    QString itemIdHeader;       // Edit38
    QString eanHeader;          // Edit36
    QString categoryHeader;     // Edit39
    QString brandIdHeader;      // Edit31
    QString brandHeader;        // Edit32
    QString tradeNumberHeader;  // Edit33
    QString titleHeader;        // Edit51
    QString descriptionHeader;  // Edit59
    QString specificsHeader;    // Edit74
    QString fitmentsHeader;     // Edit92
    QString startPriceHeader;   // Edit79
    QString reservePriceHeader; // Edit80
    QString buyItNowHeader;     // Edit81
    QString quantityHeader;     // Edit82
};

namespace EbayTableGroupData {

inline constexpr char Stem[] = "TableDataGroupForEBAY[TurboLister]";

// The vehicle maximum: Edit90, 100 when it is no integer.
QString header(const EbayGroupOptions& o, const QString& separator);
QString query(const EbayGroupOptions& o, const EbayBrand& brand);
// The model query of an article's listed vehicles (a row per vehicle model).
QString modelQuery(const EbayGroupOptions& o, const QStringList& kTypes);
// A compatibility list of entries, wrapped when it is not blank.
QString wrapped(const QString& name, const QString& entries);
// Runs the table: the vehicles of the articles are read per window of articles, as the use-for-cars
// table reads them.
EbayRunOutcome run(const EbayGroupOptions& o, const EbayCommonOptions& common, EbayRunServices& s);

} // namespace EbayTableGroupData
