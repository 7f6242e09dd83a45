#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayPartTables.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbaySelection.h"
#include "ebay/EbayTablePartImages.h"
#include "ebay/EbayTableParts.h"
#include "ebay/EbayTableRun.h"
#include "ebay/EbayTitle.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The use-of-parts-for-cars table "TableDataUsedCarsForParts_<BRAND>_<n>.csv": for every article
// of the ticked part brands the vehicle types (k-types) it fits, as a list or eBay's compatibility
// XML in one cell, or one line per k-type or vehicle, with the part's own columns around them.
struct EbayUsedPartsOptions {
    enum class Form { List, Xml, Columns };

    EbayPartSelection selection;
    EbaySelection carBrands;     // TntCheckListBox1 (MFA_ID)
    bool useKTypeFilter = false; // CheckBox2
    QString kTypeFilterPath;     // Edit1
    QString lineLimit;           // Edit47
    EbayArticleOptions article;  // the record's options; CheckBox88, 89, 91 and 118 live there too
    EbayTitleOptions title;

    bool withoutCars = true; // CheckBox5: articles without vehicle data get a line
    bool itemId = false;     // CheckBox93
    bool brandId = false;    // CheckBox87
    bool titleModel = false; // CheckBox119
    bool capCars = true;     // CheckBox53
    QString carCap;          // Edit90
    bool note = true;        // CheckBox6

    bool vehicles = false;             // RadioButton35; RadioButton34: k-types
    Form kTypeForm = Form::Xml;        // RadioButton30, 31, 9
    bool kTypeSeparatorText = false;   // RadioButton32 with Edit95; RadioButton33: a line feed
    QString kTypeSeparator;            // Edit95
    QString kTypeBlock;                // Edit97
    QString kTypeBeforeNote;           // Edit93
    Form vehicleForm = Form::Xml;      // RadioButton36, 37, 10
    bool vehicleSeparatorText = false; // RadioButton38 with Edit98; RadioButton39: a line feed
    QString vehicleSeparator;          // Edit98
    QString vehicleBlock;              // Edit99
    QString vehicleBeforeNote;         // Edit100
    QString fieldSeparator;            // Edit101

    bool kTypeField = false;   // CheckBox92
    bool make = true;          // CheckBox94
    bool model = false;        // CheckBox95
    bool variant = false;      // CheckBox96
    bool body = false;         // CheckBox97
    bool type = false;         // CheckBox98
    bool year = false;         // CheckBox113
    bool engine = false;       // CheckBox100
    bool noteField = false;    // CheckBox101
    bool groupByModel = false; // CheckBox137

    bool uniqueSku = false;                      // CheckBox140
    bool additionalColumns = false;              // CheckBox141
    QList<QPair<QString, QString>> extraColumns; // ValueListEditor6
    bool prices = false;                         // CheckBox142
    int priceSeparatorIndex = 0;                 // ComboBox18
    QList<EbayPriceListFile> priceLists;         // TntCheckListBox5
    EbayPriceColumns priceColumns;
    bool partsColumns = false; // CheckBox144: the block of the spare parts table's columns
    EbayPartsOptions parts;    // that table's options and headers
    bool pictures = false;     // CheckBox145: the picture columns
    EbayImagesOptions images;  // the images page's picture options

    QString skuHeader;          // Edit30
    QString itemIdHeader;       // Edit38
    QString brandIdHeader;      // Edit31
    QString brandHeader;        // Edit32
    QString tradeNumberHeader;  // Edit33
    QString eanHeader;          // Edit36
    QString titleHeader;        // Edit51
    QString kTypeHeader;        // Edit25
    QString makeHeader;         // Edit18
    QString modelHeader;        // Edit19
    QString variantHeader;      // Edit20
    QString bodyHeader;         // Edit21
    QString typeHeader;         // Edit22
    QString yearFromHeader;     // Edit26
    QString yearToHeader;       // Edit27
    QString engineHeader;       // Edit24
    QString fitmentsHeader;     // Edit92
    QString startPriceHeader;   // Edit79
    QString reservePriceHeader; // Edit80
    QString buyItNowHeader;     // Edit81
    QString quantityHeader;     // Edit82

    // The form of the chosen main option.
    Form form() const { return vehicles ? vehicleForm : kTypeForm; }
    // The title column and the full record go with a multiple-column form in either group.
    bool titleColumn() const {
        return article.usedPartsTitle && (kTypeForm == Form::Columns || vehicleForm == Form::Columns);
    }
};

namespace EbayTableUsedParts {

QString header(const EbayUsedPartsOptions& o, const QString& separator);
QString query(const EbayUsedPartsOptions& o, const EbayBrand& brand);
// Runs the table (SpeedButton24).
EbayRunOutcome run(const EbayUsedPartsOptions& o, const EbayCommonOptions& common, EbayRunServices& s);

} // namespace EbayTableUsedParts
