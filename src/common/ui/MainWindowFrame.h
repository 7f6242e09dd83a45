#pragma once

#include "common/WindowLanguage.h"

#include <QList>
#include <QString>
#include <QWidget>

class CatalogueSession;
struct RunState;
struct Services;

// What the windows and controllers of every subsystem use of the main window, so that none of
// them needs the main window's class (which includes all of their pages).
class MainWindowFrame {
public:
    virtual ~MainWindowFrame() = default;

    virtual QWidget& frameWidget() = 0;
    virtual Services& services() = 0;
    virtual RunState& runState() = 0;
    virtual CatalogueSession& catalogue() const = 0;
    // Russian while SpeedButton156 is down, English otherwise.
    virtual WindowLanguage windowLanguage() const = 0;
    virtual QString settingsFilePath() const = 0;
    // Switches PageControl1 to the page of that index.
    virtual void showPage(int index) = 0;

    // The one child of the main window of class Page (its pages are built once).
    template <class Page> Page& page() {
        QWidget& w = frameWidget();
        if (auto* p = dynamic_cast<Page*>(&w))
            return *p;
        const QList<Page*> found = w.findChildren<Page*>();
        Q_ASSERT(found.size() == 1);
        return *found.first();
    }
};
