#pragma once

#include "common/ui/PageLayout.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabBar>

#include <utility>

// A few shapes the option pages repeat.
namespace PageLayout {

// Gives a page its content inside a scroll area that belongs to the page, so the page widget
// itself stays what the notebook or tab control holds.
inline void setScrolledContent(QWidget* page, QLayout* contentLayout) {
    auto* content = new QWidget;
    content->setLayout(contentLayout);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollable(content));
}

// A short field (numbers, extensions, separators) that should not stretch over the page.
inline QLineEdit* shortEdit(QLineEdit* e, int width = 110) {
    e->setFixedWidth(width);
    return e;
}

// Label, field, and whatever follows, left-aligned on one line.
inline QHBoxLayout* labelled(QWidget* label, QWidget* field, QWidget* extra = nullptr) {
    auto* l = new QHBoxLayout;
    l->addWidget(label);
    l->addWidget(field);
    if (extra)
        l->addWidget(extra);
    l->addStretch(1);
    return l;
}

// A check box, radio button or label indented under the option it belongs to.
inline QHBoxLayout* indented(QWidget* w, int by = 24) {
    auto* l = new QHBoxLayout;
    l->addSpacing(by);
    l->addWidget(w, 1);
    return l;
}

// Captions in the first column, their fields beside them, a pair a line.
inline QGridLayout* pairGrid(std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
    auto* grid = new QGridLayout;
    int line = 0;
    for (auto [caption, field] : rows) {
        grid->addWidget(caption, line, 0);
        grid->addWidget(field, line++, 1);
    }
    return grid;
}

// A layout in a widget of its own with no margins: gives a radio group the parent that keeps it
// apart from the page's other radio buttons.
inline QWidget* boxed(QLayout* layout) {
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

// Makes a label wrap so long captions stay inside the page.
inline QLabel* wrapped(QLabel* l) {
    l->setWordWrap(true);
    return l;
}

} // namespace PageLayout

namespace PageLayout {

// Inner tab controls scroll their tabs rather than widen the page for long captions.
inline QTabWidget* compactTabs(QTabWidget* tabs) {
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    tabs->tabBar()->setExpanding(false);
    return tabs;
}

} // namespace PageLayout
