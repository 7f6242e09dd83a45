#pragma once

#include "run/CellLook.h"
#include "run/IdFilter.h"

// What outlives a single run: the look of multi-value cells, which the look dialog edits while
// the exporters read it for every cell, and the id filters, whose ranges stay between runs. The
// application owns one and hands it down by reference, so two windows (or two tests) side by
// side never meet through a global.
struct RunState {
    CellLook look;
    IdFilters ids;
};
