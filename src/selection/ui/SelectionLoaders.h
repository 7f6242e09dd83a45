#pragma once

#include "selection/SelectionQueries.h"
#include "selection/SelectionServices.h"

class QListWidget;

// The loaders of the selection lists. Each empties its list first, even without a connection,
// then fills it from the catalogue, every item unticked. Failures are shown as messages; nothing
// escapes a loader.
namespace SelectionLoaders {

void loadVehicleBrands(QListWidget& list, SelectionQueries::VehicleKind kind, const SelectionServices& s);
void loadPartBrands(QListWidget& list, const SelectionServices& s);
// grouped: the level-2 nodes as "[parent] name"; otherwise every leaf with its whole path.
void loadProductGroups(QListWidget& list, bool grouped, const SelectionServices& s);
// sortById: "[GA_ID: n] name" in GA_ID order; otherwise "name [GA_ID: n]" in name order.
void loadGenericArticles(QListWidget& list, bool sortById, const SelectionServices& s);

// The message shown without a catalogue connection.
QString notConnectedText(WindowLanguage lang);

} // namespace SelectionLoaders
