#pragma once

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include <initializer_list>
#include <type_traits>

// Small helpers for pages built in code. Every control gets its component name as objectName,
// so settings keys, window texts and tests find it by name. Texts set here are the designed
// ones; the window-language switch replaces those it knows.
namespace PageLayout {

template <class T>
T* make(QWidget* parent, const char* name, const QString& text = {}) {
    T* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (!text.isEmpty()) {
        if constexpr (std::is_base_of_v<QGroupBox, T>)
            w->setTitle(text);
        else if constexpr (requires { w->setText(text); })
            w->setText(text);
        else if constexpr (requires { w->setWindowTitle(text); })
            w->setWindowTitle(text);
    }
    return w;
}

// A layout item: a widget, a nested layout, or a stretch.
struct Item {
    Item(QWidget* w) : widget(w) {}
    Item(QLayout* l) : layout(l) {}
    static Item stretch() {
        Item i(static_cast<QWidget*>(nullptr));
        i.isStretch = true;
        return i;
    }
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    bool isStretch = false;
};

inline void fill(QBoxLayout* box, std::initializer_list<Item> items) {
    for (const Item& i : items) {
        if (i.isStretch)
            box->addStretch(1);
        else if (i.widget)
            box->addWidget(i.widget);
        else if (i.layout)
            box->addLayout(i.layout);
    }
}

inline QHBoxLayout* row(std::initializer_list<Item> items) {
    auto* l = new QHBoxLayout;
    fill(l, items);
    return l;
}

inline QVBoxLayout* column(std::initializer_list<Item> items) {
    auto* l = new QVBoxLayout;
    fill(l, items);
    return l;
}

// Puts a layout on a widget (group box, page) and returns the widget.
template <class W>
W* withLayout(W* w, QLayout* layout) {
    w->setLayout(layout);
    return w;
}

// A tab page named like its tab sheet, added to tabs under the given designed caption.
inline QWidget* tabSheet(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

// Wraps long content in a scroll area so nothing is cut off on small screens.
inline QScrollArea* scrollable(QWidget* content) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace PageLayout
