#pragma once

#include "export/ExportRun.h"
#include "export/TableExport.h"
#include "export/pages/ExportPages.h"

#include <QString>

#include <any>
#include <functional>
#include <vector>

class ExportAdditionalPage;
class QCheckBox;
class QListWidget;
struct ExportContext;

// One exporter of the additional-data page as the dispatcher runs it: the key its options are
// kept under, the tag its escaped failures are logged with, the reader of its options (called
// once when the run starts, only when its box is ticked) and the exporter. An exporter without
// a run is not built yet: its box is read, and nothing runs.
struct AdditionalExport {
    QString name;
    QString tag;
    std::function<std::any(const ExportAdditionalPage&)> read = {};
    std::function<void(const std::any& options, ExportContext&)> run = {};
};

// A row of the page's fixed order: the box that enables the exporter and the function giving it.
struct AdditionalStep {
    QCheckBox* ExportAdditionalPage::*box;
    AdditionalExport (*exporter)();
};

// The rows in the order the dispatcher runs them (not the order of the tabs).
const std::vector<AdditionalStep>& additionalSteps();

// The exporters of the page, one function each; each file of an exporter defines its own.
AdditionalExport brandLogosExport();        // CheckBox33
AdditionalExport articleInfoExport();       // CheckBox58
AdditionalExport articleDocumentsExport();  // CheckBox63
AdditionalExport kbaExport();               // CheckBox53
AdditionalExport mimeExport();              // CheckBox54
AdditionalExport numberPlateExport();       // CheckBox55
AdditionalExport articleSearchTreeExport(); // CheckBox35
AdditionalExport typeSearchTreeExport();    // CheckBox36
AdditionalExport typeArticlesExport();      // CheckBox42
AdditionalExport termsOfUseExport();        // CheckBox52
AdditionalExport newOldArticlesExport();    // CheckBox94
AdditionalExport priceListExport();         // CheckBox96
AdditionalExport genericArticlesExport();   // CheckBox151

// What the dispatcher reads from the page when the run starts: per step of the order, its box
// and, when ticked, its exporter's options.
struct AdditionalOptions {
    std::vector<bool> ticked;
    std::vector<std::any> options;
};
AdditionalOptions readAdditionalOptions(const ExportAdditionalPage& page,
                                        const std::vector<AdditionalExport>& exporters);

// The exporters of the order, built once per run.
std::vector<AdditionalExport> additionalExporters();

// Runs the ticked exporters in order, each only while the stop flag is clear: a stop confirmed
// in one (or a prompt answered No) keeps every later one from starting; a table that ends early
// without setting the flag does not. A failure no exporter handled is logged under that
// exporter's tag and ends the run.
void RunAdditionalExports(const std::vector<AdditionalExport>& exporters, const AdditionalOptions& o,
                          ExportContext& ctx);

// The export run's row for item 11.
ExportRunEntry exportAdditionalEntry();


// Options of a declared table, kept in AdditionalOptions.
template <class O> const O& additionalOptions(const std::any& options) {
    static const O defaults{};
    const O* o = std::any_cast<O>(&options);
    return o ? *o : defaults;
}

// The row of a table declared on the export driver.
template <class O> AdditionalExport additionalTable(O (*read)(const ExportAdditionalPage&), TableExport<O> d) {
    AdditionalExport e;
    e.name = d.table.stem;
    e.tag = d.table.tag;
    e.read = [read](const ExportAdditionalPage& page) -> std::any { return read(page); };
    e.run = [d = std::move(d)](const std::any& options, ExportContext& ctx) {
        runTable(d, additionalOptions<O>(options), ctx);
    };
    return e;
}
