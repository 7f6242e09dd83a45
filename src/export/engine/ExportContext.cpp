#include "export/engine/ExportContext.h"

ExportContext ExportContext::withCatalogue(CatalogueSession& other) const {
    ExportContext c{prompter, log,   progress,      run,          clock,    files,       ids,
                    look,     other, programFolder, exportFolder, language, equalsOpener};
    c.catalogueReaders = catalogueReaders;
    return c;
}

QByteArray TextCellOpener(const ExportContext& ctx) {
    return ctx.equalsOpener && ctx.equalsOpener() ? QByteArrayLiteral(";=\"") : QByteArrayLiteral(";\"");
}
