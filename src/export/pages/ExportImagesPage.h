#pragma once

#include "common/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Option page "ExportImages" of the table list, with the conversion settings and the export of
// separate pictures.
class ExportImagesPage : public QWidget {
    Q_OBJECT
public:
    explicit ExportImagesPage(QWidget* parent = nullptr);

    QCheckBox* CheckBox6;
    QComboBox* ComboBox5;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton9;
    QCheckBox* CheckBox29;
    QCheckBox* CheckBox60;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox173;

    QTabWidget* PageControl3;
    QWidget* TabSheet5;  // part brands
    QWidget* TabSheet50; // product groups
    QWidget* TabSheet58; // parts groups
    QWidget* TabSheet6;  // conversion settings (index 3)
    QWidget* TabSheet99; // separate pictures
    QLabel* Label82;
    SelectionListPanel brands; // CheckListBox4
    QListWidget* CheckListBox4;
    QCheckBox* CheckBox56;
    QCheckBox* CheckBox57;
    SelectionListPanel groups; // TntCheckListBox12
    QListWidget* TntCheckListBox12;
    QCheckBox* CheckBox71;
    QCheckBox* CheckBox80;
    SelectionListPanel partsGroups; // TntCheckListBox20
    QListWidget* TntCheckListBox20;

    QLabel* Label30;
    QLineEdit* Edit12;
    QToolButton* SpeedButton13;
    QLabel* Label31;
    QLineEdit* Edit13;
    QLabel* Label29;
    QCheckBox* CheckBox169;

    QLabel* Label119;
    QListWidget* ListBox10;
    QProgressBar* ProgressBar3;
    QToolButton* SpeedButton173;
    QToolButton* SpeedButton214;
    QToolButton* SpeedButton215;
    QToolButton* SpeedButton216;
    QLabel* Label146;

private:
    // The chosen naming rule in blue, the others in maroon.
    void paintNaming();
};
