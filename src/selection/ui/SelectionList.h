#pragma once

#include "catalogue/CatalogueSql.h"
#include "selection/SelectionItem.h"

#include <QList>
#include <QString>

class QListWidget;
class QListWidgetItem;

// A selection check-list is a QListWidget of checkable items: the item's Unicode text, its tick
// (two states) and the catalogue id of the list's kind (MFA_ID, SUP_ID, STR_ID or GA_ID) under
// IdRole. Loaders rebuild a list from nothing; exporters read the ids of the ticked items.
namespace SelectionList {

constexpr int IdRole = 0x0100 + 1; // Qt::UserRole + 1

// Makes a list a selection list: checkable items, one selected item at a time, sorted mode.
void prepare(QListWidget* list);

void clear(QListWidget* list);
// Adds one unticked item; in sorted mode it lands at its text's place.
void addItem(QListWidget* list, const QString& text, int id);
void addItems(QListWidget* list, const QList<Item>& items);

// Sorted mode keeps the items in text order (case-insensitive; equal texts keep the order in
// which they came); switching it on sorts what is there. Unsorted mode keeps the order in which
// items were added. The list's own sorting stays off, so the order is ours on every platform.
void setSorted(QListWidget* list, bool sorted);
bool isSorted(const QListWidget* list);

int count(const QListWidget* list);
int id(const QListWidget* list, int index);
QString text(const QListWidget* list, int index);
bool isTicked(const QListWidget* list, int index);
void setTicked(QListWidget* list, int index, bool ticked);

// The ids of the ticked items, from index 0 on.
QList<int> tickedIds(const QListWidget* list);
// Every item's id and tick in list order: what an exporter turns into its IN filter
// (CatalogueSql::SelectedIds).
QList<CatalogueSql::SelectionItem> selectionItems(const QListWidget* list);
// Items in list order, for tests and dumps.
QList<Item> items(const QListWidget* list);

} // namespace SelectionList
