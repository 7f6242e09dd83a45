/*
 * Declares the option page of the cross-reference table. The controls are made by member
 * initialisers in the order they stand here, before the constructor body arranges them and fills
 * in the list pointers. They are public so that readCrossReferenceOptions, a free function, can
 * read them.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/TablePartsCrossReference.h"
#include "export/ui/ExportOptionsPage.h"
#include "selection/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

// Option page "TablePartsCrossReference" of the table list.
class TablePartsCrossReferencePage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit TablePartsCrossReferencePage(QWidget* parent = nullptr);
    // Reads the country and language from o as well as writing to it, so o must hold them already.
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QLabel* Label19 = add<QLabel>("Label19", "The maximum number of rows in the [.csv] file");
    QLineEdit* Edit4 = add<QLineEdit>("Edit4");
    QRadioButton* RadioButton3 = add<QRadioButton>("RadioButton3", "Export table of cross-reference into a single table");
    // Choosing this button enables the three number kinds below; choosing RadioButton3 disables
    // them.
    QRadioButton* RadioButton4 = add<QRadioButton>("RadioButton4", "Splitting the data on the tables, and export only :");
    // Sets userNumbers. Like the two boxes after it, it starts disabled and keeps its tick while
    // disabled.
    QCheckBox* CheckBox9 = add<QCheckBox>("CheckBox9", "trade number");
    QCheckBox* CheckBox10 = add<QCheckBox>("CheckBox10", "OE number");
    QCheckBox* CheckBox11 = add<QCheckBox>("CheckBox11", "non-OE number");
    // Becomes lookUpArticle and, unlike the kinds, applies to either form of export.
    QCheckBox* CheckBox43 = add<QCheckBox>("CheckBox43", "for cross-codes build crossQVR_ART_ID");
    QCheckBox* CheckBox165 = add<QCheckBox>("CheckBox165", "add the name of the part");

    QTabWidget* tabs = add<QTabWidget>("PageControl_TablePartsCrossReference");
    QWidget* TabSheet27 = add<QWidget>("TabSheet27");
    QWidget* TabSheet28 = add<QWidget>("TabSheet28");
    QWidget* TabSheet56 = add<QWidget>("TabSheet56");
    QCheckBox* CheckBox24 = add<QCheckBox>("CheckBox24", "Export only selected brands");
    // Belongs to the list panel of the product groups; the filter is CheckBox26.
    QCheckBox* CheckBox25 = add<QCheckBox>("CheckBox25", "Create a list with grouping on the main level");
    QCheckBox* CheckBox26 = add<QCheckBox>("CheckBox26", "Export only the parts belonging to the group");
    QCheckBox* CheckBox68 = add<QCheckBox>("CheckBox68", "Export only the parts belonging to the group");
    QCheckBox* CheckBox78 = add<QCheckBox>("CheckBox78", "Sort by GA_ID");
    // clang-format on

    SelectionListPanel brands; // CheckListBox10
    // Set from the panel in the constructor body, as are the two list pointers below; null before
    // that.
    QListWidget* CheckListBox10 = nullptr;
    SelectionListPanel groups; // CheckListBox11
    QListWidget* CheckListBox11 = nullptr;
    SelectionListPanel partsGroups; // TntCheckListBox18
    QListWidget* TntCheckListBox18 = nullptr;
};

// Both arguments are only read. The result carries its own country and language, so it can be used
// without the run options.
CrossReferenceOptions readCrossReferenceOptions(const TablePartsCrossReferencePage& page, const ExportRunOptions& run);
