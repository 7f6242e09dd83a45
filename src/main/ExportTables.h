#pragma once

#include "export/engine/ExportRun.h"

#include <vector>

// Every table of the export run, in the order it runs them: one line per table.
std::vector<ExportRunEntry> exportTables();
