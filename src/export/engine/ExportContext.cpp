/*
 * Assembles the references, folder names and live option functions that a run hands to its
 * exporters, and derives a copy bound to another catalogue session. The copy refers to the same
 * log, progress, run control and id filters as its source.
 */
#include "export/engine/ExportContext.h"

#include "platform/PartFiles.h"
#include "run/Clock.h"
#include "run/FileOps.h"
#include "run/RunControl.h"

ExportContext::ExportContext(Prompter& prompter, ExportLog& log, Progress& progress, RunControl& run,
                             const Clock& clock, FileOps& files, IdFilters& ids, const CellLook& look,
                             CatalogueSession& catalogue, QString programFolder, QString exportFolder,
                             std::function<WindowLanguage()> language, std::function<bool()> equalsOpener)
    : RunContext{prompter, log, run, clock, files}, progress(progress), run(run), ids(ids), look(look),
      catalogue(catalogue), programFolder(std::move(programFolder)), exportFolder(std::move(exportFolder)),
      language(std::move(language)), equalsOpener(std::move(equalsOpener)) {}

ExportContext ExportContext::withCatalogue(CatalogueSession& other) const {
    ExportContext c{prompter, log,   progress,      run,          clock,    files,       ids,
                    look,     other, programFolder, exportFolder, language, equalsOpener};
    // The constructor doesn't take this field or the two below, so they are carried over by hand;
    // without that the copy would keep their defaults.
    c.catalogueReaders = catalogueReaders;
    // The run's stop question in its reads and their pace go with it: a table run on the copy
    // asks as the run does.
    c.reads = reads;
    c.readPaceMs = readPaceMs;
    return c;
}

void ExportContext::removeCopyLeftovers(const QString& folder) const {
    logRemovedLeftovers(log, clock.now(), windowLanguage(), PartFiles::removeLeftovers(folder, true));
}

// An empty function counts as unticked, since calling it would throw std::bad_function_call.
QByteArray TextCellOpener(const ExportContext& ctx) {
    return ctx.equalsOpener && ctx.equalsOpener() ? QByteArrayLiteral(";=\"") : QByteArrayLiteral(";\"");
}
