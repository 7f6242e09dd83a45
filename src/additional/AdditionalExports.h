#pragma once

#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"

#include <QString>

// The tables of the additional-data page (item 11), each a row of the run's registry: it runs when
// item 11 is ticked and its own box on the page is on, with the options its page filled under its
// key. The registry lists them in the order they run (not the order of the tabs).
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

// A table of the page declared on the export driver, its options under the key.
template <class O> ExportRunEntry additionalTable(const TableKey<O>& key, TableExport<O> d) {
    ExportRunEntry e = tableExporter({ItemExportAdditional}, key, std::move(d));
    e.switched = true;
    return e;
}

// An exporter of the page with a run of its own, its options under the key, its failures under the tag.
template <class O>
ExportRunEntry additionalExporter(const TableKey<O>& key, const QString& tag,
                                  std::type_identity_t<std::function<void(const O&, ExportContext&)>> run) {
    ExportRunEntry e;
    e.items = {ItemExportAdditional};
    e.stem = key.text();
    e.tag = tag;
    e.switched = true;
    e.exporter = [key, run = std::move(run)](const ExportRunOptions& options, ExportContext& ctx) {
        run(options.tableOptions(key), ctx);
    };
    return e;
}
