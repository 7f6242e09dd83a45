#pragma once

#include "additional/AdditionalExports.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QString>

class CatalogueRow;

// "ExportAddition_GAINFO": every generic article with its four texts in the export language.
struct GenericArticleOptions {
    QString rowsPerPart; // Edit74, raw
    int language = 0;    // the export language as the run starts
};

QString genericArticlesQuery(int language);
// GA_ID, then the four texts as quoted cells (always ";\"").
QByteArray genericArticleRow(const CatalogueRow& r);

const TableExport<GenericArticleOptions>& genericArticlesTable();
inline constexpr TableKey<GenericArticleOptions> GenericArticlesKey{"ExportAddition_GAINFO"};
