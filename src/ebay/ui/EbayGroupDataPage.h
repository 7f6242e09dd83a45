/*
 * Holds the widgets of the group data export as public members, so the controller can read and
 * connect them directly. Each is created by its member initialiser, after the PageBase part and
 * before the constructor body, in the order of declaration. The page itself exports nothing: a run
 * sees the ticks and texts only as EbayGroupDataController::readOptions() copies them.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/ui/EbayControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

// Tab "  Group data  ": the complete listing table in the layout of eBay's listing tool; most of
// its column settings stand on the pages of the separate tables.
class EbayGroupDataPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayGroupDataPage(QWidget* parent = nullptr);

    // clang-format off
    QComboBox* ComboBox19 = add<QComboBox>("ComboBox19");
    // Its tag is checked by the stop button's handler.
    QToolButton* SpeedButton43 = add<QToolButton>("SpeedButton43", "Export");
    QToolButton* SpeedButton116 = add<QToolButton>("SpeedButton116", "Stop");
    // Hidden at the start and handed to the run's EbayTableDisplay together with the two buttons
    // above.
    QLabel* Label128 = add<QLabel>("Label128", "000");
    // Starts at 10000 and reaches the run as text.
    QLineEdit* Edit40 = add<QLineEdit>("Edit40");
    QLabel* Label73 = add<QLabel>("Label73", "Most settings of the columns are made on the pages of the tab \"  Separate tables  \"");
    QCheckBox* CheckBox37 = add<QCheckBox>("CheckBox37", "For each brand a separate file with the name brand");
    QCheckBox* CheckBox102 = add<QCheckBox>("CheckBox102", "ART_ID, identification part number");
    QCheckBox* CheckBox109 = add<QCheckBox>("CheckBox109", "ebayItemID, this value from ebay, which should be indicated in the file prices");
    QCheckBox* CheckBox107 = add<QCheckBox>("CheckBox107", "EAN, bar code");
    QCheckBox* CheckBox110 = add<QCheckBox>("CheckBox110", "Category from EBAY, ratio categories for ebay can find on the tab \"Categories of products\"");
    QCheckBox* CheckBox146 = add<QCheckBox>("CheckBox146", "BrandID, identification brand number");
    QCheckBox* CheckBox147 = add<QCheckBox>("CheckBox147", "Brand name");
    QCheckBox* CheckBox148 = add<QCheckBox>("CheckBox148", "Trade number");
    QCheckBox* CheckBox124 = add<QCheckBox>("CheckBox124", "Title / Name of spare parts");
    // Starting an export with this ticked also ticks CheckBox66 on the parts page, unless an
    // export is already running.
    QCheckBox* CheckBox143 = add<QCheckBox>("CheckBox143", "Description of parts");
    QCheckBox* CheckBox150 = add<QCheckBox>("CheckBox150", "Item specifics, grouped data in one cell (names and values)");
    QCheckBox* CheckBox46 = add<QCheckBox>("CheckBox46", "Linking images with spare parts");
    // After a run that was not refused, this tick also switches two radio buttons on the used
    // parts page.
    QCheckBox* CheckBox47 = add<QCheckBox>("CheckBox47", "Linking spare parts to vehicles (use of spare parts for cars)");
    QCheckBox* CheckBox56 = add<QCheckBox>("CheckBox56", "Ungroup rows by model (will be created duplicate for spare parts with a list of k-type separately for each model)");
    QCheckBox* CheckBox62 = add<QCheckBox>("CheckBox62", "Add for the name of spare parts name of car model");
    QCheckBox* CheckBox160 = add<QCheckBox>("CheckBox160", "Substitute the quantities and prices from the file with the prices");
    QCheckBox* CheckBox159 = add<QCheckBox>("CheckBox159", "Add additional columns");
    // Name and value rows, passed to the run as extraColumns beside the tick of CheckBox159.
    QTableWidget* ValueListEditor5 = add<QTableWidget>("ValueListEditor5");
    // Its type offers onDropDown, which is called just before the list opens, so the entries can
    // be filled that late.
    DropDownComboBox* ComboBox16 = add<DropDownComboBox>("ComboBox16");
    QToolButton* SpeedButton80 = add<QToolButton>("SpeedButton80");
    QToolButton* SpeedButton79 = add<QToolButton>("SpeedButton79");
    QToolButton* SpeedButton81 = add<QToolButton>("SpeedButton81");
    // Like Label168, a label that acts as a link: after a question it overwrites header edits on
    // the parts page.
    QLabel* Label146 = add<QLabel>("Label146", "Set column names by default for TurboLister");
    QLabel* Label168 = add<QLabel>("Label168", "Set column names by default for Ad-Lister");
    // clang-format on

    // CheckBox62 is enabled only while CheckBox56 is ticked.
    void CheckBox56Click();
};
