#pragma once

#include "export/engine/ExportContext.h"
#include "run/Clock.h"
#include "run/FileOps.h"

#include <QString>

#include <functional>

class MainWindowFrame;
struct RunState;

// The context of a run that the main window starts (the export run, the list of images, the shop
// files): the window's prompter, catalogue and language, the application's run state, the
// system's clock and file operations, and what the run shows and is stopped by.
class WindowExportContext {
public:
    struct Run {
        ExportLog& log;
        Progress& progress;
        RunControl& control;
        QString programFolder;
        QString exportFolder;
        std::function<bool()> equalsOpener = {}; // CheckBox106; none ticks it
    };
    WindowExportContext(MainWindowFrame& w, RunState& state, Run run);

    ExportContext& operator*() { return m_ctx; }
    ExportContext* operator->() { return &m_ctx; }

private:
    SystemClock m_clock;
    SystemFileOps m_files;
    ExportContext m_ctx;
};
