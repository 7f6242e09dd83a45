#pragma once

#include "ebay/EbaySelection.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

// A drop-down that tells before its list opens (the DropDown handlers fill it then).
class DropDownComboBox : public QComboBox {
public:
    explicit DropDownComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
    std::function<void()> onDropDown;
    void showPopup() override {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

namespace EbayControls {

// A label of the page's own text (UTF-8).
inline QLabel* label(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

// A picture button with its hint.
inline QToolButton* pictureButton(QToolButton* b, QStyle::StandardPixmap icon, const QString& hint) {
    b->setIcon(b->style()->standardIcon(icon));
    b->setToolButtonStyle(b->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// A name/value grid: the names read-only, the values editable unless the whole grid is.
inline QTableWidget* valueList(QTableWidget* t, const QString& nameTitle, const QString& valueTitle,
                               bool valuesEditable = true) {
    t->setColumnCount(2);
    t->setHorizontalHeaderLabels({nameTitle, valueTitle});
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    t->setColumnWidth(0, 180);
    t->verticalHeader()->setVisible(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!valuesEditable)
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setMinimumHeight(120);
    return t;
}

// Appends a row; the name cannot be edited.
inline void appendValueRow(QTableWidget* t, const QString& name, const QString& value) {
    const int row = t->rowCount();
    t->insertRow(row);
    auto* n = new QTableWidgetItem(name);
    n->setFlags(n->flags() & ~Qt::ItemIsEditable);
    t->setItem(row, 0, n);
    t->setItem(row, 1, new QTableWidgetItem(value));
}

// The items of a check list: the text and the catalogue id, ticked or not.
inline QListWidgetItem* appendCheckItem(QListWidget* list, const QString& text, qint64 id, bool ticked = false) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, id);
    list->addItem(item);
    return item;
}

inline bool isTicked(const QListWidgetItem* item) {
    return item->checkState() == Qt::Checked;
}

inline qint64 itemId(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toLongLong();
}

// What a run takes of a check list: how many items it has and the ids of the ticked ones.
inline EbaySelection selectionOf(const QListWidget* list) {
    EbaySelection s;
    s.items = list->count();
    for (int i = 0; i < list->count(); ++i)
        if (isTicked(list->item(i)))
            s.ticked << itemId(list->item(i));
    return s;
}

} // namespace EbayControls
