#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/TableExport.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

struct ExportContext;

// The options of the "PDF file" tab of the additional-data page, read once when the run starts.
struct DocumentsOptions {
    QList<SeriesItem> brands;                       // TntCheckListBox15, id = SUP_ID
    bool onlyGroups = false;                        // CheckBox65
    QList<CatalogueSql::SelectionItem> groups;      // TntCheckListBox16 (STR_ID)
    bool onlyPartsGroups = false;                   // CheckBox74
    QList<CatalogueSql::SelectionItem> partsGroups; // TntCheckListBox23 (GA_ID)
    bool hexNames = false;                          // RadioButton12; RadioButton13 names by ART_ID
    bool brandFolders = false;                      // CheckBox66
    bool pauseOnProblems = false;                   // CheckBox95
    std::function<void(const QString&)> showSize;   // Label69 of the Export tab; "" hides it
    std::chrono::milliseconds deadline{std::chrono::seconds(180)};
    int country = 0;  // ExportCountryId
    int language = 0; // ExportLanguageId
};

// The PDF documents of one brand's articles, in article order. ART_ID and GRA_ID after the number
// keep the documents of one article together and in the same order in every run, so their ".1",
// ".2" names do not swap and an article's first document is not overwritten by a namesake's.
QString documentsQuery(const DocumentsOptions& o, qint64 supId);

// The language part of a document's address: at least three digits ("004", "255").
QString languagePart(qint64 language);

// Downloads the documents of the ticked brands into "pdf" under the export folder.
void ExportPDF(const DocumentsOptions& o, ExportContext& ctx);
// Its options' key; it writes files rather than a table.
inline constexpr TableKey<DocumentsOptions> ArticleDocumentsKey{"ArticleDocuments"};
