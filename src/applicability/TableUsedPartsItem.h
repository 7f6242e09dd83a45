#pragma once

#include "export/engine/ExportRun.h"

// The run's one entry for item 8: the page's mode chooses the parts-for-cars table, its shop form
// or the cars-for-parts tables.
ExportRunEntry usedPartsItemEntry();
