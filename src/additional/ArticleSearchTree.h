#pragma once

#include "additional/AdditionalExports.h"
#include "catalogue/CatalogueSql.h"
#include "export/engine/TableExport.h"

#include <QList>
#include <QString>

// "ExportAddition_ARTID_SRTID": each article of the export country with the search-tree nodes of
// its generic articles, walked over the ART_ID range in windows of 201 ids.
struct ArticleSearchTreeOptions {
    QString rowsPerPart;                            // Edit38, raw
    bool finalNodesOnly = false;                    // CheckBox38: nodes without children only
    bool onlyBrands = false;                        // CheckBox37
    QList<CatalogueSql::SelectionItem> brands;      // TntCheckListBox3, SUP_ID
    bool onlyGroups = false;                        // CheckBox89
    QList<CatalogueSql::SelectionItem> groups;      // TntCheckListBox26, STR_ID
    bool onlyPartsGroups = false;                   // CheckBox90
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox27, GA_ID
    int country = 0;                                // the export country as the run starts
};

constexpr int ArticleSearchTreeWindowWidth = 200;

QString articleSearchTreeQuery(const ArticleSearchTreeOptions& o, qint64 lower, qint64 upper);
const TableExport<ArticleSearchTreeOptions>& articleSearchTreeTable();
inline constexpr TableKey<ArticleSearchTreeOptions> ArticleSearchTreeKey{"ExportAddition_ARTID_SRTID"};
