#pragma once

#include "run/RunLog.h"

// The export log of the Export tab (ListBox1): one text line per event. Exporters only append;
// the run clears it when it starts.
using ExportLog = RunLog;
