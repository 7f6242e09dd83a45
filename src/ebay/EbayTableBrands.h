#pragma once

#include "ebay/EbayTableRun.h"

#include <QString>

class CatalogueRow;

// The brands table "TableBrands.csv": one row per catalogue brand, optionally with the address
// of the supplier of the same id, as rows of name and value or as one cell.
struct EbayBrandsOptions {
    QString brandIdHeader;          // Edit5
    QString brandNameHeader;        // Edit6
    bool withAddress = false;       // CheckBox9
    bool addressAsRows = true;      // RadioButton1; RadioButton2: one cell
    QString nameHeader;             // Edit7
    QString valueHeader;            // Edit8
    QString nameValueSeparator;     // Edit9
    bool lineSeparatorText = false; // RadioButton5 with Edit10; RadioButton6: a line feed
    QString lineSeparator;          // Edit10
};

namespace EbayTableBrands {
QString header(const EbayBrandsOptions& o, const QString& separator);
QString query(const EbayBrandsOptions& o);
// The supplier address of a brand, one row at most is used.
QString addressQuery(qint64 brandId);
void row(const EbayBrandsOptions& o, const CatalogueRow& r, EbayTableLines& lines);
const EbaySingleTable<EbayBrandsOptions>& table();
} // namespace EbayTableBrands
