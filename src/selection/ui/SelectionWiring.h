#pragma once

#include "selection/SelectionServices.h"

#include <QStringList>

class QWidget;

namespace SelectionWiring {

// Walks the table of the 46 lists and wires, by objectName under window, each list's loader,
// dump, toggle, save and restore buttons and its vehicle-kind radio buttons; makes each list a
// selection list in sorted mode with its font, gives the save and restore buttons their hints
// and selects "All types of cars". Returns the names it could not find (nothing is wired for a
// missing list; a missing button is skipped).
QStringList connectAll(QWidget& window, const SelectionServices& services);

// Empties all 46 lists (a new export language makes their texts stale).
void clearAll(QWidget& window);

} // namespace SelectionWiring
