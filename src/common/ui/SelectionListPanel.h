#pragma once

#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QWidget>

#include <initializer_list>

// The panel of one selection check-list: a strip above it with the loader and toggle buttons,
// the list's switches and the dump button; the list; a strip below with the save and restore
// buttons of the default selection. Buttons and list carry their component names.
struct SelectionListPanel {
    struct Names {
        const char* list;
        const char* loader;
        const char* toggle;
        const char* dump; // nullptr: the list has no dump button
        const char* save;
        const char* restore;
    };

    QWidget* panel = nullptr;
    QListWidget* list = nullptr;
    QToolButton* loader = nullptr;
    QToolButton* toggle = nullptr;
    QToolButton* dump = nullptr;
    QToolButton* save = nullptr;
    QToolButton* restore = nullptr;

    // switches: widgets placed in the upper strip (check boxes, radio buttons), in order.
    static SelectionListPanel make(QWidget* parent, const Names& names, std::initializer_list<QWidget*> switches = {});

    // The panel of one of the 46 lists, its buttons named by the list's row of the list table.
    // Compact: the tight form of the pages that show many lists, with an optional note above the list.
    enum class Form { Full, Compact };
    static SelectionListPanel forList(QWidget* parent, const char* listName,
                                      std::initializer_list<QWidget*> switches = {}, Form form = Form::Full,
                                      QLabel* note = nullptr);

    // The compact panel for pages that declare the list and its buttons themselves: short captions,
    // the switches on the button line, an optional note above the list. The strip becomes the
    // switches' parent, so radio switches of one list form one group. dump may be nullptr.
    static QWidget* arrange(QListWidget* list, QToolButton* loader, QToolButton* toggle, QToolButton* dump,
                            QToolButton* save, QToolButton* restore, std::initializer_list<QWidget*> switches = {},
                            QLabel* note = nullptr);
};
