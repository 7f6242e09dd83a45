#pragma once

#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"
#include "selection/ui/SelectionList.h"

#include <QWidget>

// Finds an exporter's option page in the window (or the page itself), so that readers of options
// need no window header.
template <class Page> const Page& exportPage(const QWidget& window) {
    if (const auto* page = dynamic_cast<const Page*>(&window))
        return *page;
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (const auto* page = dynamic_cast<const Page*>(child))
            return *page;
    throw ExportError(QStringLiteral("EComponentError"), QStringLiteral("The window has no option page of that table"));
}

// The items of a brand or maker list as a series: one query per ticked item, in list order.
inline QList<SeriesItem> brandSeries(const QListWidget* list) {
    QList<SeriesItem> items;
    for (int i = 0; i < SelectionList::count(list); ++i)
        items.append({SelectionList::id(list, i), SelectionList::text(list, i), SelectionList::isTicked(list, i)});
    return items;
}
