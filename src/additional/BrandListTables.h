#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CatalogueRow;

// The tables queried brand by brand (catalogue prices, superseded numbers): a brand list without
// use-filter box, and the product groups and parts groups with theirs.
struct BrandListOptions {
    QString rowsPerPart;                            // the page's rows-per-file edit, raw
    QList<SeriesItem> brands;                       // one query per ticked brand, in list order
    bool onlyGroups = false;                        // use-filter box of the product groups
    QList<CatalogueSql::SelectionItem> groups;      // STR_ID
    bool onlyPartsGroups = false;                   // use-filter box of the parts groups
    QList<CatalogueSql::SelectionItem> partsGroups; // GA_ID
    int language = 0;                               // the export language and country as the run starts
    int country = 0;
};

// Joins that reach the search tree and the parts groups from TOF_ARTICLES, for the lists in use.
QStringList articleListJoins(const BrandListOptions& o);
// Their IN conditions.
QStringList articleListConditions(const BrandListOptions& o);

// The result's line as it stands (fields joined by ";"); nothing for a blank line.
std::optional<QByteArray> rawLine(const BrandListOptions&, const CatalogueRow& r, TableRow&);
