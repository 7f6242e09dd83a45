#pragma once

#include "common/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

// Option page "TableCars" of the table list; its vehicle-brand list stands on the page itself.
class TableCarsPage : public QWidget {
    Q_OBJECT
public:
    explicit TableCarsPage(QWidget* parent = nullptr);

    QCheckBox* CheckBox2;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox133;
    QCheckBox* CheckBox177;
    QCheckBox* CheckBox178;
    QLabel* Label18;
    QLineEdit* Edit3;
    QCheckBox* CheckBox21;
    QRadioButton* RadioButton14;
    QRadioButton* RadioButton15;
    QRadioButton* RadioButton16;
    SelectionListPanel brands; // CheckListBox8
    QListWidget* CheckListBox8;

private:
    void CheckBox3Click();
};
