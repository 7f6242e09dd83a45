#pragma once

#include "export/engine/ExportRun.h"

// An option page of the table list: when a run starts it fills the options of its tables (the
// run itself never reads a window).
class ExportOptionsPage {
public:
    virtual ~ExportOptionsPage() = default;
    virtual void readOptions(ExportRunOptions& options) const = 0;
};
