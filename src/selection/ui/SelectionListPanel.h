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
    QWidget* panel = nullptr;
    QListWidget* list = nullptr;
    QToolButton* loader = nullptr;
    QToolButton* toggle = nullptr;
    QToolButton* dump = nullptr; // nullptr: the list has no dump button
    QToolButton* save = nullptr;
    QToolButton* restore = nullptr;

    // The panel of one of the 46 lists, its buttons named by the list's row of the list table.
    // switches: widgets placed in the upper strip (check boxes, radio buttons), in order; the
    // strip becomes their parent, so radio switches of one list form one group.
    // Compact: the tight form of the pages that show many lists, with an optional note above the list.
    enum class Form { Full, Compact };
    static SelectionListPanel forList(QWidget* parent, const char* listName,
                                      std::initializer_list<QWidget*> switches = {}, Form form = Form::Full,
                                      QLabel* note = nullptr);
    // The panel of a list outside the main window's list table (no dump button), its list and
    // buttons named by the caller.
    static SelectionListPanel named(QWidget* parent, const char* listName, const char* loader, const char* toggle,
                                    const char* save, const char* restore,
                                    std::initializer_list<QWidget*> switches = {});

private:
    struct Names {
        const char* list;
        const char* loader;
        const char* toggle;
        const char* dump;
        const char* save;
        const char* restore;
    };
    static SelectionListPanel make(QWidget* parent, const Names& names, std::initializer_list<QWidget*> switches);
    static QWidget* arrange(QListWidget* list, QToolButton* loader, QToolButton* toggle, QToolButton* dump,
                            QToolButton* save, QToolButton* restore, std::initializer_list<QWidget*> switches,
                            QLabel* note);
};
