#pragma once

#include "additional/AdditionalExports.h"
#include "additional/BrandListTables.h"

class IdFilter;

QString supersededQuery(const BrandListOptions& o, qint64 supId);
// The parts list on a pair: refused only when both ids are numbers within the list and neither
// is listed. An id above the list, or one that is no number (an old number without article),
// lets the pair through; the list is never read beyond its highest id.
bool supersededRefused(const CatalogueRow& r, const IdFilter& filter);
const TableExport<BrandListOptions>& supersededTable();
inline constexpr TableKey<BrandListOptions> SupersededArticlesKey{"ExportAddition_NEWOLDART"};
