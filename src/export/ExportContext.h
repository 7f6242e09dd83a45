#pragma once

#include "catalogue/CatalogueCursor.h"
#include "common/WindowLanguage.h"

#include <QString>

#include <functional>
#include <memory>

class CatalogueDataSet;
class CellLook;
class CatalogueQuery;
class Clock;
class ExportLog;
class FileOps;
class Progress;
class Prompter;
class RunControl;
struct IdFilters;

// What every exporter of a run works with, passed in. Options that the run locks are read once
// into each exporter's options; what stays live during a run (the window language, CheckBox106)
// is read through the functions here, row by row.
struct ExportContext {
    Prompter& prompter;
    ExportLog& log;
    Progress& progress;
    RunControl& run;
    Clock& clock;
    FileOps& files;
    IdFilters& ids;
    // The look of criteria and cross-code cells, read for every cell (the look dialog stays open).
    const CellLook& look;
    QString programFolder; // with trailing separator; "TempFile.txt" and its siblings live here
    QString exportFolder;  // Edit1 as typed (the writer applies the folder rule)
    std::function<WindowLanguage()> language = [] { return WindowLanguage::English; };
    std::function<bool()> equalsOpener = [] { return false; }; // CheckBox106
    CatalogueQuery* catalogue = nullptr;                       // the exporters' catalogue access
    CatalogueDataSet* dataSet = nullptr;                       // the data module's shared data set (RIZNE)
    // Cursors of the table driver's row sources; by default on the data set and the catalogue above.
    std::function<std::unique_ptr<CatalogueCursor>(CatalogueRoute)> cursors = {};
    // Readers of the id windows of the big tables, each on a connection of its own; 1 reads the
    // windows one after the other on the catalogue's connection.
    int catalogueReaders = 1;

    WindowLanguage windowLanguage() const { return language ? language() : WindowLanguage::English; }
};
