#pragma once

#include "additional/AdditionalExports.h"
#include "catalogue/CatalogueSql.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class CatalogueRow;

// "ExportAddition_ARTINFO": the information texts of the articles of the ticked brands, one row
// per article and distinct text, brand by brand.
struct ArticleInfoOptions {
    QString rowsPerPart;                            // Edit41, raw
    QList<SeriesItem> brands;                       // TntCheckListBox13: one query per ticked brand
    bool onlyGroups = false;                        // CheckBox61
    QList<CatalogueSql::SelectionItem> groups;      // TntCheckListBox14, STR_ID
    bool onlyPartsGroups = false;                   // CheckBox73
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox22, GA_ID
    int language = 0;                               // the export language and country as the run starts
    int country = 0;
};

QString articleInfoQuery(const ArticleInfoOptions& o, qint64 supId);
// The article id as the catalogue gives it, then the text on one line in a quoted cell. A NULL
// text fails the row.
QByteArray articleInfoRow(const CatalogueRow& r);

const TableExport<ArticleInfoOptions>& articleInfoTable();
inline constexpr TableKey<ArticleInfoOptions> ArticleInfoKey{"ExportAddition_ARTINFO"};
