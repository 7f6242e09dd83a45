#pragma once

#include "catalogue/CatalogueSession.h"
#include "platform/WindowLanguage.h"
#include "run/ExportLog.h"
#include "run/RunContext.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CatalogueSession;
class CellLook;
class Clock;
class FileOps;
class Progress;
class Prompter;
class RunControl;
struct IdFilters;

// What every exporter of a run works with, passed in. Options that the run locks are read once
// into each exporter's options; what stays live during a run (the window language, CheckBox106)
// is read through the functions here, row by row.
struct ExportContext : RunContext {
    ExportContext(
        Prompter& prompter, ExportLog& log, Progress& progress, RunControl& run, const Clock& clock, FileOps& files,
        IdFilters& ids, const CellLook& look, CatalogueSession& catalogue, QString programFolder = {},
        QString exportFolder = {}, std::function<WindowLanguage()> language = [] { return WindowLanguage::English; },
        std::function<bool()> equalsOpener = [] { return false; });

    Progress& progress;
    RunControl& run; // the stop of RunContext, with the run's own flags
    IdFilters& ids;
    // The look of criteria and cross-code cells, read for every cell (the look dialog stays open).
    const CellLook& look;
    CatalogueSession& catalogue; // the program's catalogue: data set, connection and cursors
    QString programFolder;       // with trailing separator; "TempFile.txt" and its siblings live here
    QString exportFolder;        // Edit1 as typed (the writer applies the folder rule)
    std::function<WindowLanguage()> language;
    std::function<bool()> equalsOpener; // CheckBox106
    // Readers of the id windows of the big tables, each on a connection of its own; 1 reads the
    // windows one after the other on the catalogue's connection.
    int catalogueReaders = 1;

    // The same context reading the catalogue through another session.
    ExportContext withCatalogue(CatalogueSession& other) const;

    WindowLanguage windowLanguage() const { return language ? language() : WindowLanguage::English; }

    // Removes, and logs, what killed writes left in a folder the run fills with copies by the
    // thousand (pictures, pdf files), once before the run's own copies begin.
    void removeCopyLeftovers(const QString& folder) const;
};

// The opener of a text cell after another cell: ";=\"" when CheckBox106 is ticked, else ";\"".
// Read anew for every row.
QByteArray TextCellOpener(const ExportContext& ctx);
