#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CatalogueRow;
class IdFilter;
struct ExportContext;

// Options of the "TableSpecificationsParts" page (kit composition), read once at the run's start.
struct SpecificationsOptions {
    QString rowsPerPart;                            // Edit34, raw
    bool onlyBrands = false;                        // CheckBox30
    QList<CatalogueSql::SelectionItem> brands;      // TntCheckListBox1 (SUP_ID)
    bool onlyGroups = false;                        // CheckBox32
    QList<CatalogueSql::SelectionItem> groups;      // TntCheckListBox2 (STR_ID)
    bool onlyPartsGroups = false;                   // CheckBox72
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox21 (GA_ID)
    bool userNumbers = false;                       // CheckBox176
    int country = 0;                                // the export country as the run starts
};

constexpr int SpecificationsWindowWidth = 200;

// Cut right after the N-th written row, not only between windows.
ExportTableFile::Table specificationsTable(const SpecificationsOptions& o);

// Kits with ALI_ART_ID in [lower, upper] and their components, both valid in the export country;
// the brand and group filters apply to the kit. Nine fields by position: kit id, kit brand, kit
// search number, component id, component brand, component search number, quantity, kit trade
// number, component trade number.
QString specificationsQuery(const SpecificationsOptions& o, int country, qint64 lower, qint64 upper);

QByteArray specificationsRow(const SpecificationsOptions& o, const CatalogueRow& r, const ExportContext& ctx);

// The article list filter: a line passes when the kit or the component is listed. An id above the
// list's highest id cannot be looked up and counts as listed, so a line with such an id passes;
// so does a line whose ids are no integers.
bool specificationsRowPasses(const CatalogueRow& r, const IdFilter& filter);

// The table on the driver: windows over ART_ID, the article list tested on both ids of a line,
// only written rows counted.
const TableExport<SpecificationsOptions>& specificationsExport();
inline constexpr TableKey<SpecificationsOptions> TableSpecificationsPartsKey{"TableSpecificationsParts"};
