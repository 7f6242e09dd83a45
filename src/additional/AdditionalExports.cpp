/*
 * Runs the tables of the additional-data page one after another as a single entry of the export
 * run. additionalSteps() pairs each check box with the function that builds its exporter, and the
 * position in that list is what ties a box, its exporter and its options together. Reading copies
 * the ticks and options off the page into a plain value; the run later works from that value and
 * does not touch the page.
 */
#include "additional/AdditionalExports.h"

#include "additional/ExportAdditionalPage.h"
#include "export/ExportContext.h"
#include "export/ExportError.h"
#include "export/ExportLog.h"
#include "export/RunControl.h"
#include "export/pages/ExportPages.h"

#include <QCheckBox>

namespace {

using P = ExportAdditionalPage;

} // namespace

const std::vector<AdditionalStep>& additionalSteps() {
    // clang-format off
    static const std::vector<AdditionalStep> steps = {
        {&P::CheckBox33,  brandLogosExport},
        {&P::CheckBox58,  articleInfoExport},
        {&P::CheckBox63,  articleDocumentsExport},
        {&P::CheckBox53,  kbaExport},
        {&P::CheckBox54,  mimeExport},
        {&P::CheckBox55,  numberPlateExport},
        {&P::CheckBox35,  articleSearchTreeExport},
        {&P::CheckBox36,  typeSearchTreeExport},
        {&P::CheckBox42,  typeArticlesExport},
        {&P::CheckBox52,  termsOfUseExport},
        {&P::CheckBox94,  newOldArticlesExport},
        {&P::CheckBox96,  priceListExport},
        {&P::CheckBox151, genericArticlesExport},
    };
    // clang-format on
    return steps;
}

std::vector<AdditionalExport> additionalExporters() {
    std::vector<AdditionalExport> out;
    for (const AdditionalStep& s : additionalSteps())
        out.push_back(s.exporter());
    return out;
}

AdditionalOptions readAdditionalOptions(const ExportAdditionalPage& page,
                                        const std::vector<AdditionalExport>& exporters) {
    const std::vector<AdditionalStep>& steps = additionalSteps();
    AdditionalOptions o;
    // Both vectors get one slot per step, so an unticked table keeps an empty std::any at its
    // index and the positions stay aligned.
    o.ticked.resize(steps.size());
    o.options.resize(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        o.ticked[i] = (page.*(steps[i].box))->isChecked();
        // A ticked table without a reader still runs; its options just stay empty.
        if (o.ticked[i] && i < exporters.size() && exporters[i].read)
            o.options[i] = exporters[i].read(page);
    }
    return o;
}

void RunAdditionalExports(const std::vector<AdditionalExport>& exporters, const AdditionalOptions& o,
                          ExportContext& ctx) {
    for (size_t i = 0; i < exporters.size(); ++i) {
        // Asked before each table, so a stop raised during one table keeps the next from starting.
        if (ctx.run.stopRequested())
            return;
        const AdditionalExport& e = exporters[i];
        if (i >= o.ticked.size() || !o.ticked[i] || !e.run)
            continue;
        try {
            e.run(i < o.options.size() ? o.options[i] : std::any(), ctx);
        } catch (const std::exception& failure) {
            // Nothing the exporter could handle (a connection that cannot open, memory): the run
            // ends here, in order.
            ctx.log.append(failureLine(failure));
            ctx.log.append(QStringLiteral("   [error:") + e.tag +
                           QStringLiteral("] Unknown error. The exit of the export process."));
            // The return ends only this loop; the raised flag tells the other users of ctx.run
            // that the run is over.
            ctx.run.setStopRequested(true);
            return;
        }
    }
}

ExportRunEntry exportAdditionalEntry() {
    static const QString Key = exportItemText(ItemExportAdditional);
    ExportRunEntry e;
    e.items = {ItemExportAdditional};
    e.stem = Key;
    e.tag = QStringLiteral("RunAdditionalExports");
    e.read = [](const QWidget& window) -> std::any {
        return readAdditionalOptions(exportPage<ExportAdditionalPage>(window), additionalExporters());
    };
    // The exporter list is built anew here and in read; both follow the same static step list, so
    // the indexes of the options still match.
    e.exporter = [](const ExportRunOptions& options, ExportContext& ctx) {
        RunAdditionalExports(additionalExporters(), options.tableOptions<AdditionalOptions>(Key), ctx);
    };
    return e;
}
