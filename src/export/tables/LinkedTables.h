#pragma once

#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QString>

class CatalogueRow;
class IdFilter;

// The two link tables written as raw id rows, window by window: vehicle types to linkages and
// generic articles, and articles to linkages (or only to generic articles).
struct LinkedCarsOptions {
    QString rowsPerPart; // Edit8, raw
    int country = 0;     // the export country as the run starts
};
struct LinkedPartsOptions {
    QString rowsPerPart;        // Edit7, raw
    bool withLinkageIds = true; // CheckBox167
    int country = 0;            // the export country as the run starts
};

constexpr int LinkedCarsWindowWidth = 3;
constexpr int LinkedPartsWindowWidth = 5000;

ExportTableFile::Table linkedCarsTable();
// "LinkedTableParts" with the linkage ids, "LinkedTablePartToGA" without them.
ExportTableFile::Table linkedPartsTable(const LinkedPartsOptions& o);

// Links of the vehicle types with TYP_ID in [lower, upper] valid in the export country.
QString linkedCarsQuery(int country, qint64 lower, qint64 upper);
// Links of the articles with ART_ID in [lower, upper]; the form without linkage ids reads a table
// that has no country bits, so it is not filtered by country.
QString linkedPartsQuery(const LinkedPartsOptions& o, int country, qint64 lower, qint64 upper);

// The fields in select order joined by ";" (NULL as nothing), trimmed; empty means no row.
QByteArray rawIdRow(const CatalogueRow& r);
// The same appended to a row buffer.
void appendRawIdRow(QByteArray& out, const CatalogueRow& r);
// The id list filter on the first field: a field that is no integer, or an id above the list's
// highest id, lets the row through.
bool rawIdRowPasses(const CatalogueRow& r, const IdFilter& filter);

// The tables on the driver: windows over TYP_ID (cars) or ART_ID (parts), the id list on the first
// field, parts cut only between windows.
const TableExport<LinkedCarsOptions>& linkedCarsExport();
const TableExport<LinkedPartsOptions>& linkedPartsExport();
inline constexpr TableKey<LinkedCarsOptions> LinkedTableCarsKey{"LinkedTableCars"};
// The key stays when CheckBox167 changes the files' stem.
inline constexpr TableKey<LinkedPartsOptions> LinkedTablePartsKey{"LinkedTableParts"};
