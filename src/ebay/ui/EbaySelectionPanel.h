#pragma once

#include "common/ui/PageBase.h"
#include "selection/ui/SelectionListPanel.h"
#include "ebay/ui/EbayControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// The left side of the eBay window: the window's export language and region and the four
// selection lists with their id filters, shared by every table.
class EbaySelectionPanel : public PageBase {
    Q_OBJECT
public:
    explicit EbaySelectionPanel(QWidget* parent = nullptr);

    // clang-format off
    DropDownComboBox* ComboBox1 = add<DropDownComboBox>("ComboBox1");
    DropDownComboBox* ComboBox2 = add<DropDownComboBox>("ComboBox2");

    QRadioButton* RadioButton17 = add<QRadioButton>("RadioButton17", "All types of cars");
    QRadioButton* RadioButton18 = add<QRadioButton>("RadioButton18", "Passenger cars");
    QRadioButton* RadioButton19 = add<QRadioButton>("RadioButton19", "Trucks cars");
    QCheckBox* CheckBox2 = add<QCheckBox>("CheckBox2", "Use the filter on the types of cars");
    QLineEdit* Edit1 = add<QLineEdit>("Edit1");
    QToolButton* SpeedButton1 = add<QToolButton>("SpeedButton1", "...");

    QCheckBox* CheckBox4 = add<QCheckBox>("CheckBox4", "Use the filter on the spare parts");
    QLineEdit* Edit2 = add<QLineEdit>("Edit2");
    QToolButton* SpeedButton3 = add<QToolButton>("SpeedButton3", "...");

    QCheckBox* CheckBox1 = add<QCheckBox>("CheckBox1", "Create a list with grouping on the main level");
    // clang-format on

    QTabWidget* Lists = nullptr; // the pages of the four lists
    SelectionListPanel carBrands;   // TntCheckListBox1
    SelectionListPanel partBrands;  // TntCheckListBox2
    SelectionListPanel tradeGroups; // TntCheckListBox3
    SelectionListPanel partsGroups; // TntCheckListBox4
    QListWidget* TntCheckListBox1 = nullptr;
    QListWidget* TntCheckListBox2 = nullptr;
    QListWidget* TntCheckListBox3 = nullptr;
    QListWidget* TntCheckListBox4 = nullptr;
};
