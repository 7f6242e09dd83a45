/*
 * Declares the option page as a set of public controls, with the few handlers that show, hide or
 * enable them. Each control is made by add with its object name and, where it has one, its
 * caption, in the order of declaration and before the constructor body, which then only arranges
 * them. The option readers take the controls' state straight from these members, and readOptions
 * passes the results on to the export run. Texts go over as typed, with no check in the page. The
 * four list pointers at the end are set by the constructor.
 */
#pragma once

#include "common/ui/WrappingButtons.h"

#include "common/ui/PageBase.h"
#include "export/ui/ExportOptionsPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Option page "TableUsedPartsForCars" of Notebook1: the applicability tables, the shop (OpenCart)
// table and the price lists of the shop files. Controls only; the exporters read them.
class TableUsedPartsForCarsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit TableUsedPartsForCarsPage(QWidget* parent = nullptr);
    // Stores the options of three tables in one call, whichever mode is chosen; the mode itself
    // travels as a flag inside them.
    void readOptions(ExportRunOptions& o) const override;

    // The page's two modes, each hiding the options of the other: parts per vehicle (the shop
    // table box) and vehicles per part (the unused-articles box and the two CRM shapes).
    void RadioButton7Click();
    void RadioButton8Click();
    // The kinds of cross numbers can be chosen only while cross numbers are asked for.
    void CheckBox14Click();

    // clang-format off
    QLabel* Label27 = add<QLabel>("Label27", "The maximum number of rows in the [.csv] file");
    // Handed over as text in three option sets. The page does not convert it, so an empty or
    // non-numeric entry reaches the receiver unchanged.
    QLineEdit* Edit11 = add<QLineEdit>("Edit11");
    QCheckBox* CheckBox7 = add<QCheckBox>("CheckBox7", "Export data for each brand in a separate file with the name brand");
    // The starting mode, checked by the constructor.
    QRadioButton* RadioButton7 = add<QRadioButton>("RadioButton7", "use, relative to the vehicle");
    QRadioButton* RadioButton8 = add<QRadioButton>("RadioButton8", "use, relative to the spare parts");
    QCheckBox* CheckBox12 = add<WrappingCheckBox>("CheckBox12", "including technical data of the vehicle");
    QCheckBox* CheckBox13 = add<WrappingCheckBox>("CheckBox13", "including the criteria for spare part");
    QCheckBox* CheckBox50 = add<WrappingCheckBox>("CheckBox50", "including details of the conditions of use to the car");
    QCheckBox* CheckBox14 = add<WrappingCheckBox>("CheckBox14", "including cross codes analogues");
    // The three number kinds are read even while CheckBox14 is off and they are disabled, so their
    // ticks mean something only together with that box.
    QCheckBox* CheckBox15 = add<QCheckBox>("CheckBox15", "with trade number");
    QCheckBox* CheckBox16 = add<QCheckBox>("CheckBox16", "with OE number");
    QCheckBox* CheckBox17 = add<QCheckBox>("CheckBox17", "with non-OE number");
    // A tick stands for the first half of the caption, the single cell.
    QCheckBox* CheckBox46 = add<WrappingCheckBox>("CheckBox46", "cross codes placed in a single cell / place in end of row");
    // Shown only in the RadioButton8 mode and read only for the vehicles-per-part table.
    QCheckBox* CheckBox49 = add<WrappingCheckBox>("CheckBox49", "including article for which there is no use for selected vehicles");
    // Independent of CheckBox127, which asks for prices from the price lists; both can be ticked.
    QCheckBox* CheckBox175 = add<WrappingCheckBox>("CheckBox175", "including prices from suppliers (in EUR)");
    QCheckBox* CheckBox62 = add<WrappingCheckBox>("CheckBox62", "Creating value HEX-name image for spare parts");
    // Shown only in the RadioButton7 mode. A tick survives the change of mode, so readers pass the
    // mode beside it.
    QCheckBox* CheckBox126 = add<WrappingCheckBox>("CheckBox126", "Table for CRM OpenCart and other (to be able to import as csv-file)");
    QCheckBox* CheckBox105 = add<WrappingCheckBox>("CheckBox105", "Table for CRM MAGENTO and other (to be able to import as csv-file)");
    // Cleared when CheckBox105 is switched on, by the user or by code; the other direction needs a
    // click.
    QCheckBox* CheckBox166 = add<WrappingCheckBox>("CheckBox166", "Table for CRM [TYP_ID in one row] (to be able to import as csv-file)");

    // Car brands
    QLabel* Label33 = add<QLabel>("Label33", "Type of cars");
    // The starting choice. The readers do not ask for this button: they take neither of the other
    // two being checked as all types.
    QRadioButton* RadioButton17 = add<QRadioButton>("RadioButton17", "All types of cars");
    QRadioButton* RadioButton18 = add<QRadioButton>("RadioButton18", "Passenger cars");
    QRadioButton* RadioButton19 = add<QRadioButton>("RadioButton19", "Commercial cars");
    // A reminder only: the page does not stop a run with nothing ticked in the list.
    QLabel* Label70 = add<QLabel>("Label70", "Be sure to specify the needed position or all positions");

    // Product groups
    QCheckBox* CheckBox19 = add<QCheckBox>("CheckBox19", "Create a list with grouping on the main level");
    QLabel* Label80 = add<QLabel>("Label80", "Be sure to specify the needed position or all positions");

    // Part brands
    QLabel* Label81 = add<QLabel>("Label81", "Be sure to specify the needed position or all positions");

    // Parts groups (generic articles)
    QCheckBox* CheckBox70 = add<QCheckBox>("CheckBox70", "Export only the parts belonging to the group");
    // Like CheckBox19, this goes to the panel of its list and is not copied into the option sets.
    QCheckBox* CheckBox79 = add<QCheckBox>("CheckBox79", "Sort by GA_ID");

    // Additionally: the shop table
    QGroupBox* GroupBox13 = add<QGroupBox>("GroupBox13", "Additional data for CRM OpenCart");
    QLabel* Label148 = add<QLabel>("Label148", "separator categories");
    // Taken over exactly as typed, spaces included, and used for the shop table, not for the shop
    // files.
    QLineEdit* Edit70 = add<QLineEdit>("Edit70");
    QCheckBox* CheckBox168 = add<QCheckBox>("CheckBox168", "First category : \"System Group\" / \"General group\"");
    // Becomes the sku flag of the shop options.
    QCheckBox* CheckBox128 = add<QCheckBox>("CheckBox128", "Add Column ID PARTS (QVR_ART_ID)");
    QCheckBox* CheckBox144 = add<QCheckBox>("CheckBox144", "Add to the name of spare parts the brand and number part");
    QCheckBox* CheckBox145 = add<QCheckBox>("CheckBox145", "Add EAN");
    QCheckBox* CheckBox130 = add<QCheckBox>("CheckBox130", "Add path to the image");
    QLabel* Label150 = add<QLabel>("Label150", "URL path to the images");
    // The root is passed on even while CheckBox130 is off, and the page adds no closing slash.
    QLineEdit* Edit71 = add<QLineEdit>("Edit71");
    QCheckBox* CheckBox129 = add<QCheckBox>("CheckBox129", "Image are in a folder with the name of the brand");
    QRadioButton* RadioButton39 = add<QRadioButton>("RadioButton39", "Name of image as HEX(brand + space + number part)");
    QRadioButton* RadioButton40 = add<QRadioButton>("RadioButton40", "Name of image as number part");
    QRadioButton* RadioButton44 = add<QRadioButton>("RadioButton44", "Name of image as ART_ID");
    QLabel* Label149 = add<QLabel>("Label149", "Picture format");
    // Passed on as typed; the page neither adds nor removes a leading dot.
    QLineEdit* Edit75 = add<QLineEdit>("Edit75");
    QCheckBox* CheckBox141 = add<QCheckBox>("CheckBox141", "Description of parts to create a table in html-format");
    QLabel* Label160 = add<QLabel>("Label160", "Title the groups in the part description");
    QLineEdit* Edit81 = add<QLineEdit>("Edit81");
    // Reaches the shop table alone: the shop file options carry headings for criteria and cross
    // numbers but none for terms of use.
    QLineEdit* Edit82 = add<QLineEdit>("Edit82");
    QLineEdit* Edit83 = add<QLineEdit>("Edit83");
    // This box and CheckBox146, CheckBox150 and CheckBox152 each switch a column whose value
    // stands in the edit field after them. Flag and value are read separately, so a value is
    // passed on even when its box is off.
    QCheckBox* CheckBox139 = add<QCheckBox>("CheckBox139", "Add STATUS column of the product (the default)");
    QLineEdit* Edit84 = add<QLineEdit>("Edit84");
    QCheckBox* CheckBox127 = add<QCheckBox>("CheckBox127", "Take prices from the price list");
    QLabel* Label194 = add<QLabel>("Label194", "in the file should be a list of numbers ART_ID of necessary for you parts");
    // The page gives this label and Label169 a link cursor but connects no click to them.
    QLabel* Label193 = add<QLabel>("Label193", "Create a list of ART_ID according of price list");
    QCheckBox* CheckBox146 = add<QCheckBox>("CheckBox146", "STOCK STATUS");
    QLabel* Label165 = add<QLabel>("Label165", "Message for products that are out of stock");
    QLineEdit* Edit85 = add<QLineEdit>("Edit85");
    QCheckBox* CheckBox150 = add<QCheckBox>("CheckBox150", "SUBTRACT");
    QLabel* Label167 = add<QLabel>("Label167", "Subtract the quantity of purchased products from stock");
    QLineEdit* Edit86 = add<QLineEdit>("Edit86");
    QCheckBox* CheckBox152 = add<QCheckBox>("CheckBox152", "TAX CLASS");
    QLabel* Label172 = add<QLabel>("Label172", "category of tax class");
    QLineEdit* Edit88 = add<QLineEdit>("Edit88");

    // Additionally: the price lists of the shop files
    QGroupBox* GroupBox14 = add<QGroupBox>("GroupBox14", "  Connecting the price list  ");
    QLabel* Label168 = add<QLabel>("Label168", "Path to price lists");
    // An entry field only. The readers do not look at it, so a path counts once it is a row of
    // ListBox16.
    QLineEdit* Edit87 = add<QLineEdit>("Edit87");
    QToolButton* SpeedButton323 = add<QToolButton>("SpeedButton323", "...");
    QToolButton* SpeedButton324 = add<QToolButton>("SpeedButton324", "+");
    QToolButton* SpeedButton325 = add<QToolButton>("SpeedButton325", "-");
    QToolButton* SpeedButton326 = add<QToolButton>("SpeedButton326", "?");
    // The readers take the rows from top to bottom, duplicates included.
    QListWidget* ListBox16 = add<QListWidget>("ListBox16");
    QLabel* Label173 = add<QLabel>("Label173", "Column name ART_ID *");
    QLineEdit* Edit89 = add<QLineEdit>("Edit89");
    QLabel* Label174 = add<QLabel>("Label174", "Column name QUANTYTI");
    QLineEdit* Edit90 = add<QLineEdit>("Edit90");
    QLabel* Label175 = add<QLabel>("Label175", "Column name PRICE");
    QLineEdit* Edit91 = add<QLineEdit>("Edit91");
    QLabel* Label177 = add<QLabel>("Label177", "Column name ART_ID RELATED");
    // Numbers and captions do not run in step here: Edit94 holds the related ids and Edit93 the
    // brand, so match the fields by caption.
    QLineEdit* Edit94 = add<QLineEdit>("Edit94");
    QLabel* Label178 = add<QLabel>("Label178", "Column name BRAND");
    QLineEdit* Edit93 = add<QLineEdit>("Edit93");
    QLabel* Label179 = add<QLabel>("Label179", "Column name NUMBER PART");
    QLineEdit* Edit95 = add<QLineEdit>("Edit95");
    QLabel* Label187 = add<QLabel>("Label187", "Column name LOCATION");
    QLineEdit* Edit103 = add<QLineEdit>("Edit103");
    QLabel* Label169 = add<QLabel>("Label169", "Create a list of ART_ID according of price list");
    QLabel* Label170 = add<QLabel>("Label170", "in the file should be a list of numbers ART_ID of necessary for you parts");
    // The page connects none of the three file buttons; ShopFilesController has a handler for
    // each.
    QToolButton* SpeedButton340 = add<QToolButton>("SpeedButton340", "Create a file to import spare parts");
    QToolButton* SpeedButton341 = add<QToolButton>("SpeedButton341", "Create a file update of prices and quantity");
    QToolButton* SpeedButton342 = add<QToolButton>("SpeedButton342", "Stop");
    // clang-format on

    // The selection lists; their panels and buttons come from the list table.
    QListWidget* CheckListBox2 = nullptr;     // car brands
    // This list and its neighbours are null until the constructor body has made their panels.
    QListWidget* CheckListBox3 = nullptr;     // product groups
    QListWidget* CheckListBox6 = nullptr;     // part brands
    QListWidget* TntCheckListBox19 = nullptr; // parts groups
};
