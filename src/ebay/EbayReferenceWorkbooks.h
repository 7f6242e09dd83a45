#pragma once

#include "ebay/EbayReferenceData.h"

#include <QString>

#include <optional>

class Clock;
class EbayLog;

// The two reference workbooks of the eBay window, read with the program's one workbook reader:
// the category workbook "CategoriesEbay.xls" in the program folder and the additional-columns
// workbook the operator names. Row 1 holds titles; every row from 2 to the last used row is one
// element, blank rows included; columns count by position. Every problem is written to the
// window's log; a load starts by emptying its list, so a failed load leaves it empty (or with the
// rows read before the failure).
namespace EbayReferenceWorkbooks {

inline constexpr const char* CategoriesFileName = "CategoriesEbay.xls";
inline constexpr const char* AdditionalColumnsSample = "SampleFileWithAdditionalColumns.xls";
// The fewest columns a workbook's first sheet holds for its load to read rows.
inline constexpr int CategoriesColumnsNeeded = 7;
inline constexpr int AdditionalColumnsNeeded = 2;
// Edit3 before the operator chose a workbook.
inline constexpr const char* NoWorkbookChosen = "path to file";

// LoadListCategoriesEbay: from programFolder + "CategoriesEbay.xls".
void LoadListCategoriesEbay(EbayReferenceData& data, const QString& programFolder, EbayLog& log, const Clock& clock);
// LoadListAdditionalColumns: from the workbook named in Edit3.
void LoadListAdditionalColumns(EbayReferenceData& data, const QString& path, EbayLog& log, const Clock& clock);

// FindEbayCategoryId: the eBay category of the first row whose key is gaId; else the integer in
// Edit88, 0 when it holds none. No generic article (nothing to look up) takes the same default.
int FindEbayCategoryId(const EbayReferenceData& data, std::optional<int> gaId, const QString& edit88);

} // namespace EbayReferenceWorkbooks
