#pragma once

#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"

#include <QString>

// The tables of the additional-data page (item 11), each a row of the run's registry: it runs when
// item 11 is ticked and its own box on the page is on, with the options its page filled under its
// stem. The registry lists them in the order they run (not the order of the tabs).
ExportRunEntry brandLogosExport();        // CheckBox33
ExportRunEntry articleInfoExport();       // CheckBox58
ExportRunEntry articleDocumentsExport();  // CheckBox63
ExportRunEntry kbaExport();               // CheckBox53
ExportRunEntry mimeExport();              // CheckBox54
ExportRunEntry numberPlateExport();       // CheckBox55
ExportRunEntry articleSearchTreeExport(); // CheckBox35
ExportRunEntry typeSearchTreeExport();    // CheckBox36
ExportRunEntry typeArticlesExport();      // CheckBox42
ExportRunEntry termsOfUseExport();        // CheckBox52
ExportRunEntry newOldArticlesExport();    // CheckBox94
ExportRunEntry priceListExport();         // CheckBox96
ExportRunEntry genericArticlesExport();   // CheckBox151

// The stems the options of the exporters that write files rather than a table are kept under.
inline const QString BrandLogosStem = QStringLiteral("BrandLogos");
inline const QString ArticleDocumentsStem = QStringLiteral("ArticleDocuments");

// A table of the page declared on the export driver.
template <class O> ExportRunEntry additionalTable(TableExport<O> d) {
    ExportRunEntry e = tableExporter<O>({ItemExportAdditional}, std::move(d));
    e.switched = true;
    return e;
}

// An exporter of the page with a run of its own, under its stem and tag.
template <class O>
ExportRunEntry additionalExporter(const QString& stem, const QString& tag,
                                  std::function<void(const O&, ExportContext&)> run) {
    ExportRunEntry e;
    e.items = {ItemExportAdditional};
    e.stem = stem;
    e.tag = tag;
    e.switched = true;
    e.exporter = [stem, run = std::move(run)](const ExportRunOptions& options, ExportContext& ctx) {
        run(options.tableOptions<O>(stem), ctx);
    };
    return e;
}
