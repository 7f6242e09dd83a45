#pragma once

#include "platform/PriceListWorkbook.h"

#include <QString>
#include <QStringList>

#include <functional>

// The column names the shop readers look for in row 1 of a price list, as typed in their edits
// (not trimmed: a blank typed around a name makes it match nothing).
struct PriceListColumnNames {
    QString brand = QStringLiteral("BRAND");                 // Edit93
    QString numberPart = QStringLiteral("NUMBER_PART");      // Edit95
    QString quantity = QStringLiteral("QUANTITY");           // Edit90
    QString price = QStringLiteral("PRICE");                 // Edit91
    QString location = QStringLiteral("LOCATION");           // Edit103
    QString artId = QStringLiteral("QVR_ART_ID");            // Edit89
    QString relatedArtId = QStringLiteral("RELATED_ART_ID"); // Edit94
};

// 1-based column numbers found in row 1; 0 for a name that row 1 does not hold.
struct PriceListColumns {
    int BrandColumn = 0;
    int NumberPartColumn = 0;
    int QuantityColumn = 0;
    int PriceColumn = 0;
    int LocationColumn = 0;
    int ArtIdColumn = 0;
    int RelatedArtIdColumn = 0;

    bool hasIdColumn() const { return ArtIdColumn != 0 || RelatedArtIdColumn != 0; }
};

// The values of one data row; a missing column or a cell that does not convert gives 0 or "".
struct PriceListRow {
    qint32 ArtId = 0;
    qint32 RelatedArtId = 0;
    QString Location;
    QString Brand;
    QString NumberPart;
    qint32 Quantity = 0;
    double Price = 0;
};

// Row-1 names, trimmed, compared without regard to case with the names in the order brand,
// number, quantity, price, location, article id, related id; the first equal name takes the
// column, and a later column of the same name takes it over.
// Without a brand or number column of the configured name, the columns named as a matched list
// names them are taken.
inline constexpr const char* MatchedBrandColumn = "YOURBRAND";
inline constexpr const char* MatchedNumberPartColumn = "YOURNUMBER_PART";
PriceListColumns FindPriceListColumns(const WorkbookRange& values, const PriceListColumnNames& names);
PriceListRow ReadPriceListRow(const WorkbookRange& values, int row, const PriceListColumns& columns);

// A trimmed decimal integer; false for anything else (also "3.0" and blanks).
bool parsePriceListInteger(const QString& text, qint32& value);
// A trimmed decimal number with "." or "," as the decimal separator, read the same on every
// locale; false for anything else ("12 500,00", letters, several separators).
bool parsePriceListNumber(const QString& text, double& value);

// The two log lines of the shop readers, with the file name of the price list.
QString priceListLoadLine(const QString& fileName);
QString priceListNotFoundLine(const QString& fileName);

// The reading loop the shop readers share: each path in order is opened, its columns are found
// with the names of that moment, and, when it names the article id or the related id column,
// its load line is logged and rows 2 to the last are handed to onRow, which returns false to
// stop (the remaining rows and price lists are skipped). A price list without either id column
// logs its not-found line after it is closed. A price list that cannot be read throws
// WorkbookError, the workbook closed. Returns false when onRow stopped the reading.
struct PriceListReading {
    std::function<PriceListColumnNames()> names;
    std::function<void(const QString&)> log;
    // The row number in the sheet, its values and the path of the price list.
    std::function<bool(int row, const PriceListRow&, const QString& path)> onRow;
    // Called when a price list has been read to its end (not when the reading stopped).
    std::function<void(const QString& path)> afterFile = {};
};
bool ReadShopPriceLists(const QStringList& paths, const PriceListReading& reading);
