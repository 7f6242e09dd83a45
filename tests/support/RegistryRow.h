#pragma once

#include "main/ExportTables.h"

#include <QString>

// The row of the program's registry that runs the table kept under that stem; an empty row when
// there is none.
inline ExportRunEntry registryRow(const QString& stem) {
    for (const ExportRunEntry& e : exportTables())
        if (e.stem == stem)
            return e;
    return {};
}
