#pragma once

#include "additional/AdditionalExports.h"
#include "additional/BrandListTables.h"

class ExportAdditionalPage;

// "ExportAddition_PRICELIST": the catalogue's recommended prices of the ticked brands' articles
// with their price and quantity units, the values as the catalogue gives them.
BrandListOptions readPriceListOptions(const ExportAdditionalPage& page);
QString priceListQuery(const BrandListOptions& o, qint64 supId);
const TableExport<BrandListOptions>& priceListTable();
