#pragma once

#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/WindowLanguage.h"

#include <QList>

#include <QString>
#include <QWidget>
#include <functional>

class CatalogueSession;
struct RunState;

// What the windows and controllers of every subsystem use of the main window, so that none of
// them needs the main window's class (which includes all of their pages).
class MainWindowFrame {
public:
    virtual ~MainWindowFrame() = default;

    virtual QWidget& frameWidget() const = 0;
    virtual Services& services() = 0;
    virtual RunState& runState() = 0;
    virtual CatalogueSession& catalogue() const = 0;
    // Russian while SpeedButton156 is down, English otherwise.
    virtual WindowLanguage windowLanguage() const = 0;
    virtual QString settingsFilePath() const = 0;
    // Switches PageControl1 to the page of that index.
    virtual void showPage(int index) = 0;
    virtual void setPageVisible(int index, bool visible) = 0;
    // Called on every show of the main window (the catalogue side shows the export language and
    // country again); empty to call nothing.
    virtual void setShowHook(std::function<void()> hook) = 0;
    // True while a long run of the program goes; the main window adds the runs of its buttons.
    virtual bool runUnderWay() const { return RunGuard::anyRunning(); }

    // The one control of that name and class in the main window; nullptr and a warning otherwise.
    // Controls of another subsystem's page are reached by their names.
    template <class T> T* control(const QString& name) const {
        const QList<T*> found = frameWidget().findChildren<T*>(name);
        if (found.size() == 1)
            return found.first();
        qWarning("%s: %lld controls named %s", frameWidget().metaObject()->className(),
                 static_cast<long long>(found.size()), qPrintable(name));
        return nullptr;
    }

    // The one child of the main window of class Page (its pages are built once).
    template <class Page> Page& page() const {
        QWidget& w = frameWidget();
        if (auto* p = dynamic_cast<Page*>(&w))
            return *p;
        const QList<Page*> found = w.findChildren<Page*>();
        Q_ASSERT(found.size() == 1);
        return *found.first();
    }
};
