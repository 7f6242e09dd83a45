#pragma once

#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QString>

class CatalogueRow;
struct ExportContext;

// Options of the tree and of the group links, always written together, the tree first.
struct TreeProductGroupOptions {
    QString treeRowsPerPart; // Edit5, raw
    QString linkRowsPerPart; // Edit6, raw
    int language = 0;        // the export language as the run starts
};

ExportTableFile::Table treeProductGroupTable();
ExportTableFile::Table linkGroupsTable();

// The whole product-group tree with the node texts in the export language; no country test.
QString treeProductGroupQuery(int language);
// Node, parent, type, level as the catalogue gives them (NULL: empty cell), then the text.
QByteArray treeProductGroupRow(const CatalogueRow& r, const ExportContext& ctx);

// Every link between a tree node and a generic article.
QString linkGroupsQuery();
QByteArray linkGroupsRow(const CatalogueRow& r);

// Both halves on the driver, through the data module's data set.
const TableExport<TreeProductGroupOptions>& treeProductGroupExport();
const TableExport<TreeProductGroupOptions>& linkGroupsExport();
// The tree, then the group links unless the tree was skipped or ended early, or a stop was confirmed.
void ExportTableTreeProductGroup(const TreeProductGroupOptions& o, ExportContext& ctx);
// One registry row for items 4 and 5.
ExportRunEntry treeProductGroupEntry();
inline constexpr TableKey<TreeProductGroupOptions> TableTreeProductGroupKey{"TableTreeProductGroup"};
