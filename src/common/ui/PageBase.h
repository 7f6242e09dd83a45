#pragma once

#include "common/ui/PageLayout.h"

#include <QWidget>

// The base of every option page. Controls are declared as members initialised with add<T>(), in
// the order the page shows them, so a control's name, member and designed text sit on one line.
// Values that the settings file keeps are not set here: the settings-key table gives them.
class PageBase : public QWidget {
public:
    explicit PageBase(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    template <class T> T* add(const char* name, const QString& text = {}) {
        return PageLayout::make<T>(this, name, text);
    }
};
