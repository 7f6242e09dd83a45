#pragma once

#include "selection/SelectionServices.h"

#include <QStringList>

class TForm7;

// Wires the 46 selection lists of the main window. The catalogue side (data set, connection
// state, export language and country) comes from the caller; prompts, the opener and the window
// language default to the window's own. Returns the names of controls the window lacks.
QStringList connectSelectionLists(TForm7& window, SelectionServices services);
