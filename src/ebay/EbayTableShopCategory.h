#pragma once

#include "ebay/EbayTableRun.h"

#include <QString>

class CatalogueRow;

// The shop categories table "TableShopCategory.csv": one row per generic article, its name and,
// by option, its assembly group and standard name, in the window's language.
struct EbayShopCategoryOptions {
    int language = 0;                  // Tag of ComboBox1
    QString idHeader;                  // Edit12
    QString nameHeader;                // Edit13
    bool withSystemCategory = false;   // CheckBox26
    QString systemCategoryHeader;      // Edit17
    bool withStandardCategory = false; // CheckBox27
    QString standardCategoryHeader;    // Edit28
};

namespace EbayTableShopCategory {
QString header(const EbayShopCategoryOptions& o, const QString& separator);
QString query(const EbayShopCategoryOptions& o);
void row(const EbayShopCategoryOptions& o, const CatalogueRow& r, EbayTableLines& lines);
const EbaySingleTable<EbayShopCategoryOptions>& table();
} // namespace EbayTableShopCategory
