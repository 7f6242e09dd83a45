/*
 * Declares three pages whose controls are public members, so that the window's code and the click
 * handlers can reach them directly. Each control is created by add in its member initialiser,
 * which runs after the PageBase part is built and before the constructor body, so the bodies can
 * use every pointer without a check. The string given to add repeats the member's name. Keep the
 * two equal when renaming, since EbaySettingsBinder finds the window's controls by object name and
 * skips a key whose control it cannot find.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/ui/EbayControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>

// Page "File with the prices (price-list)": the operator's price-list workbooks and the names of
// their columns.
class EbayPriceListPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayPriceListPage(QWidget* parent = nullptr);

    // clang-format off
    QListWidget* TntCheckListBox5 = add<QListWidget>("TntCheckListBox5");
    QToolButton* SpeedButton19 = add<QToolButton>("SpeedButton19");
    QToolButton* SpeedButton20 = add<QToolButton>("SpeedButton20");
    QToolButton* SpeedButton23 = add<QToolButton>("SpeedButton23");
    // The ten combo boxes stand in the order in which the page shows them and not in the order of
    // their numbers: 4 to 8 fill the first tab, then 13, 9, 10, 11 and 15 fill the second.
    DropDownComboBox* ComboBox4 = add<DropDownComboBox>("ComboBox4");
    DropDownComboBox* ComboBox5 = add<DropDownComboBox>("ComboBox5");
    DropDownComboBox* ComboBox6 = add<DropDownComboBox>("ComboBox6");
    DropDownComboBox* ComboBox7 = add<DropDownComboBox>("ComboBox7");
    DropDownComboBox* ComboBox8 = add<DropDownComboBox>("ComboBox8");
    DropDownComboBox* ComboBox13 = add<DropDownComboBox>("ComboBox13");
    DropDownComboBox* ComboBox9 = add<DropDownComboBox>("ComboBox9");
    DropDownComboBox* ComboBox10 = add<DropDownComboBox>("ComboBox10");
    DropDownComboBox* ComboBox11 = add<DropDownComboBox>("ComboBox11");
    DropDownComboBox* ComboBox15 = add<DropDownComboBox>("ComboBox15");
    // clang-format on
};

// Page "Categories of products ": the eBay categories of the catalogue's generic articles.
class EbayCategoriesPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayCategoriesPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton13 = add<QToolButton>("SpeedButton13");
    QToolButton* SpeedButton14 = add<QToolButton>("SpeedButton14");
    QToolButton* SpeedButton15 = add<QToolButton>("SpeedButton15");
    QTableWidget* ValueListEditor2 = add<QTableWidget>("ValueListEditor2");
    QLineEdit* Edit88 = add<QLineEdit>("Edit88");
    // The second argument is the caption shown; the constructor adds the underline and the hand
    // cursor that mark it as a link.
    QLabel* Label148 = add<QLabel>("Label148", "List actual category for your country");
    // clang-format on
};

// Page "Additional columns": the workbook of extra columns with their values.
class EbayAdditionalColumnsPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayAdditionalColumnsPage(QWidget* parent = nullptr);

    // clang-format off
    QLineEdit* Edit3 = add<QLineEdit>("Edit3");
    // Placed directly after Edit3 in the first row of the page, apart from the three icon buttons
    // in the row below.
    QToolButton* SpeedButton10 = add<QToolButton>("SpeedButton10", "...");
    QToolButton* SpeedButton7 = add<QToolButton>("SpeedButton7");
    QToolButton* SpeedButton8 = add<QToolButton>("SpeedButton8");
    QToolButton* SpeedButton9 = add<QToolButton>("SpeedButton9");
    QLabel* Label147 = add<QLabel>("Label147", "Description of columns");
    QTableWidget* ValueListEditor1 = add<QTableWidget>("ValueListEditor1");
    // clang-format on
};
