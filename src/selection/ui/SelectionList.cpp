/*
 * Stores catalogue entries as checkable items of a QListWidget and keeps them in text order by its
 * own comparison, textLess(). The mode lives in a dynamic property of the widget, so these free
 * functions hold no state and work with whichever list they are given. Adding looks at that mode;
 * switching it on reorders what is already there. The id travels with its item under IdRole, so
 * sorting never separates text, tick and id.
 */
#include "selection/ui/SelectionList.h"

#include "platform/AnsiCodec.h"

#include <QListWidget>

#include <algorithm>

namespace SelectionList {

void prepare(QListWidget* list) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    setSorted(list, true);
}

void clear(QListWidget* list) {
    list->clear();
}

static QListWidgetItem* makeItem(const QString& text, int id) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The check state has to be set even for an unticked item: Qt draws no box for an item without
    // one.
    item->setCheckState(Qt::Unchecked);
    item->setData(IdRole, id);
    return item;
}

static const char* const SortedProperty = "selectionListSorted";

// Behind the last item whose text is not greater, so equal texts keep their load order.
static int sortedRow(const QListWidget* list, const QString& text) {
    // Binary search for the first item with a greater text. Placing b into a, b, b, d: mid 2 holds
    // b, which is not greater, so lo becomes 3; mid 3 holds d, so hi becomes 3 and the new b goes
    // behind the other two.
    int lo = 0, hi = list->count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (textLess(text, list->item(mid)->text()))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void addItem(QListWidget* list, const QString& text, int id) {
    if (isSorted(list))
        list->insertItem(sortedRow(list, text), makeItem(text, id));
    else
        list->addItem(makeItem(text, id));
}

void addItems(QListWidget* list, const QList<Item>& items) {
    if (isSorted(list) && list->count() == 0) {
        // One sort instead of a search per item; the result is the same.
        QList<Item> sorted = items;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Item& a, const Item& b) { return textLess(a.text, b.text); });
        for (const Item& i : sorted)
            list->addItem(makeItem(i.text, i.id));
        return;
    }
    for (const Item& i : items)
        addItem(list, i.text, i.id);
}

void setSorted(QListWidget* list, bool sorted) {
    // Left on, Qt would place items by its own order and the binary search in sortedRow() would no
    // longer hold.
    list->setSortingEnabled(false);
    list->setProperty(SortedProperty, sorted);
    if (!sorted || list->count() < 2)
        return;
    // takeItem() hands each item over to the caller and addItem() gives it back to the list, so
    // the same objects return with tick and id intact.
    QList<QListWidgetItem*> taken;
    while (list->count() > 0)
        taken << list->takeItem(0);
    std::stable_sort(taken.begin(), taken.end(),
                     [](const QListWidgetItem* a, const QListWidgetItem* b) { return textLess(a->text(), b->text()); });
    for (QListWidgetItem* item : taken)
        list->addItem(item);
}

bool isSorted(const QListWidget* list) {
    const QVariant v = list->property(SortedProperty);
    return !v.isValid() || v.toBool(); // placed lists start sorted
}

int count(const QListWidget* list) {
    return list->count();
}

// The index must lie between 0 and count() - 1, here and in text(), isTicked() and setTicked():
// outside that range item() returns null.
int id(const QListWidget* list, int index) {
    return list->item(index)->data(IdRole).toInt();
}

QString text(const QListWidget* list, int index) {
    return list->item(index)->text();
}

bool isTicked(const QListWidget* list, int index) {
    return list->item(index)->checkState() == Qt::Checked;
}

void setTicked(QListWidget* list, int index, bool ticked) {
    list->item(index)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QList<int> tickedIds(const QListWidget* list) {
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        if (isTicked(list, i))
            ids << id(list, i);
    return ids;
}

QList<CatalogueSql::SelectionItem> selectionItems(const QListWidget* list) {
    QList<CatalogueSql::SelectionItem> out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append({id(list, i), isTicked(list, i)});
    return out;
}

QList<Item> items(const QListWidget* list) {
    QList<Item> out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append({text(list, i), id(list, i)});
    return out;
}

} // namespace SelectionList
