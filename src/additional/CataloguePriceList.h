/*
 * Declares the query, table description and options key of the price export, using the shared
 * brand-list options.
 */
#pragma once

#include "additional/AdditionalExports.h"
#include "additional/BrandListTables.h"

QString priceListQuery(const BrandListOptions& o, qint64 supId);
const TableExport<BrandListOptions>& priceListTable();
inline constexpr TableKey<BrandListOptions> PriceListKey{"ExportAddition_PRICELIST"};
