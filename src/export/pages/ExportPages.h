#pragma once

#include "export/ExportError.h"
#include "export/ExportRun.h"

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
