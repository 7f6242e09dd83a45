/*
 * Declares the widgets of the spare parts page, grouped in the order of its tabs. Member
 * initialisers create them through add, so they exist when the constructor body sets defaults,
 * locks the fixed options and spreads them over six tabs. The members are public and the class
 * keeps no second copy of the options, so the state of the widgets is the state of the settings.
 * CheckBox99Click is the one method that reacts to input, switching between two formats for the
 * criteria.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/ui/EbayControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

// Tab "Table spare parts *  " of the separate tables: the columns of the spare parts table, the
// title composer, the description (eBay's description frame or the operator's template), the
// Item Specifics, prices and additional columns. Many of its options shape the other part
// tables too.
class EbayTablePartsPage : public PageBase {
    Q_OBJECT
public:
    // The body relies on the initialisers below having run. A widget added to the class must also
    // be placed in one of the tab layouts there, or it won't take part in the page's arrangement.
    explicit EbayTablePartsPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton37 = add<QToolButton>("SpeedButton37", "Export");
    QToolButton* SpeedButton38 = add<QToolButton>("SpeedButton38", "Stop");
    QLabel* Label140 = add<QLabel>("Label140", "000");
    // Starts as "10000". It is plain text, so code that needs the limit has to convert it and cope
    // with an empty or non-numeric entry.
    QLineEdit* Edit49 = add<QLineEdit>("Edit49");
    // Ticked and disabled by the constructor, so the user can't choose one common file.
    QCheckBox* CheckBox111 = add<QCheckBox>("CheckBox111", "For each brand a separate file with the name brand");

    // Columns
    QCheckBox* CheckBox28 = add<QCheckBox>("CheckBox28", "ART_ID, identification part number");
    // Header for CheckBox28, "SKU" at start. The options below follow the same pattern: the check
    // box first, then the edit with the name of its column.
    QLineEdit* Edit30 = add<QLineEdit>("Edit30");
    QCheckBox* CheckBox35 = add<QCheckBox>("CheckBox35", "ebayItemID, this value from ebay, which should be indicated in the file prices");
    QLineEdit* Edit38 = add<QLineEdit>("Edit38");
    QCheckBox* CheckBox29 = add<QCheckBox>("CheckBox29", "BrandID, identification brand number");
    QLineEdit* Edit31 = add<QLineEdit>("Edit31");
    QCheckBox* CheckBox30 = add<QCheckBox>("CheckBox30", "Brand name");
    QLineEdit* Edit32 = add<QLineEdit>("Edit32");
    QCheckBox* CheckBox31 = add<QCheckBox>("CheckBox31", "Trade number");
    QLineEdit* Edit33 = add<QLineEdit>("Edit33");
    QCheckBox* CheckBox32 = add<QCheckBox>("CheckBox32", "Replacement numbers : outdated number, user number");
    QLineEdit* Edit34 = add<QLineEdit>("Edit34");
    // Not a header but the separator between replacement numbers, a comma and a blank at start. It
    // belongs to CheckBox32, whose header is Edit34.
    QLineEdit* Edit35 = add<QLineEdit>("Edit35");
    QCheckBox* CheckBox33 = add<QCheckBox>("CheckBox33", "EAN, bar code");
    QLineEdit* Edit36 = add<QLineEdit>("Edit36");
    QCheckBox* CheckBox34 = add<QCheckBox>("CheckBox34", "Status of the product on the market");
    QLineEdit* Edit37 = add<QLineEdit>("Edit37");
    QCheckBox* CheckBox36 = add<QCheckBox>("CheckBox36", "Category from EBAY, ratio categories for ebay can find on the tab \"Categories of products\"");
    QLineEdit* Edit39 = add<QLineEdit>("Edit39");
    // Stands above CheckBox115 to CheckBox117 and the ID or name choice. It has no header edit
    // beside it, unlike the options before it.
    QCheckBox* CheckBox114 = add<QCheckBox>("CheckBox114", "Categories from database of spare parts");
    // Ticked and disabled, so of the three category levels only CheckBox116 and CheckBox117 are
    // open to the user.
    QCheckBox* CheckBox115 = add<QCheckBox>("CheckBox115", "Shop System Category, for example : Brake System");
    QCheckBox* CheckBox116 = add<QCheckBox>("CheckBox116", "Shop Name Category, for examplу : Brake Hose");
    QCheckBox* CheckBox117 = add<QCheckBox>("CheckBox117", "Shop Standard Category, for example : Hose");
    // Checked, then disabled together with RadioButton23, so the category is given by ID.
    QRadioButton* RadioButton22 = add<QRadioButton>("RadioButton22", "ID of category");
    QRadioButton* RadioButton23 = add<QRadioButton>("RadioButton23", "Name of category");

    // Cross numbers and criteria
    QCheckBox* CheckBox38 = add<QCheckBox>("CheckBox38", "List of cross-reference numbers");
    QLineEdit* Edit41 = add<QLineEdit>("Edit41");
    QCheckBox* CheckBox39 = add<QCheckBox>("CheckBox39", "Brand");
    QCheckBox* CheckBox41 = add<QCheckBox>("CheckBox41", "divider between the brand and number");
    // Divider that goes with CheckBox41, a hyphen at start; Edit42 below separates whole entries
    // from each other. With both in use, brand and number are joined by the first and two such
    // pairs by the second.
    QLineEdit* Edit43 = add<QLineEdit>("Edit43");
    QLineEdit* Edit42 = add<QLineEdit>("Edit42");
    QCheckBox* CheckBox42 = add<QCheckBox>("CheckBox42", "List of criteria for spare parts");
    QLineEdit* Edit44 = add<QLineEdit>("Edit44");
    // Holds the single cell format of the criteria: CheckBox43, CheckBox45, Edit46 and Edit45. It
    // is hidden while CheckBox99 is ticked, but its widgets keep their values, so a reader has to
    // look at CheckBox99 before using them.
    QWidget* Panel57 = add<QWidget>("Panel57");
    QCheckBox* CheckBox43 = add<QCheckBox>("CheckBox43", "Criterion name");
    QCheckBox* CheckBox45 = add<QCheckBox>("CheckBox45", "divider between the name and value");
    QLineEdit* Edit46 = add<QLineEdit>("Edit46");
    QLineEdit* Edit45 = add<QLineEdit>("Edit45");
    QCheckBox* CheckBox99 = add<QCheckBox>("CheckBox99", "forming criteria in multiple columns");
    // Number of column groups, "10" at start. Like Edit96 and Edit94 it is enabled only while
    // CheckBox99 is ticked; disabling leaves its text in place.
    QLineEdit* Edit91 = add<QLineEdit>("Edit91");
    QLineEdit* Edit96 = add<QLineEdit>("Edit96");
    QLineEdit* Edit94 = add<QLineEdit>("Edit94");

    // Title
    QCheckBox* CheckBox50 = add<QCheckBox>("CheckBox50", "Title / Name of spare parts");
    QLineEdit* Edit51 = add<QLineEdit>("Edit51");
    // Order of the title parts. It starts with the single entry NAMEOFPARTS and is left unsorted,
    // because SpeedButton29 and SpeedButton30 are meant to move entries up and down.
    QListWidget* ListBox1 = add<QListWidget>("ListBox1");
    QToolButton* SpeedButton29 = add<QToolButton>("SpeedButton29");
    QToolButton* SpeedButton30 = add<QToolButton>("SpeedButton30");
    // First of eight edits that stand to the left of the title boxes, here beside CheckBox51. The
    // constructor gives none of them a text. Their numbers skip Edit51, which is the header of the
    // title column.
    QLineEdit* Edit50 = add<QLineEdit>("Edit50");
    QCheckBox* CheckBox51 = add<QCheckBox>("CheckBox51", "+ BRAND NAME");
    QLineEdit* Edit52 = add<QLineEdit>("Edit52");
    QCheckBox* CheckBox52 = add<QCheckBox>("CheckBox52", "+ TRADE NUMBER");
    QLineEdit* Edit53 = add<QLineEdit>("Edit53");
    // Ticked and disabled, so the part name stays in the title; it agrees with the NAMEOFPARTS
    // entry that ListBox1 starts with.
    QCheckBox* CheckBox55 = add<QCheckBox>("CheckBox55", "+ NAME OF PART");
    QLineEdit* Edit54 = add<QLineEdit>("Edit54");
    QCheckBox* CheckBox57 = add<QCheckBox>("CheckBox57", "+ List of replacement numbers");
    QLineEdit* Edit55 = add<QLineEdit>("Edit55");
    QCheckBox* CheckBox59 = add<QCheckBox>("CheckBox59", "+ List of cross-reference numbers");
    QLineEdit* Edit56 = add<QLineEdit>("Edit56");
    QCheckBox* CheckBox61 = add<QCheckBox>("CheckBox61", "+ List criteria for part");
    QLineEdit* Edit57 = add<QLineEdit>("Edit57");
    QCheckBox* CheckBox63 = add<QCheckBox>("CheckBox63", "+ EAN");
    QLineEdit* Edit58 = add<QLineEdit>("Edit58");
    QCheckBox* CheckBox58 = add<QCheckBox>("CheckBox58", "+ Use in vehicles");
    // Ticked and disabled: within the vehicle part of the title only the model, CheckBox65, is
    // optional.
    QCheckBox* CheckBox60 = add<QCheckBox>("CheckBox60", "BRAND CAR");
    QCheckBox* CheckBox65 = add<QCheckBox>("CheckBox65", "MODEL CAR");
    QCheckBox* CheckBox74 = add<QCheckBox>("CheckBox74", "+ Your text");
    QLineEdit* Edit75 = add<QLineEdit>("Edit75");
    QCheckBox* CheckBox149 = add<QCheckBox>("CheckBox149", "+ Only data relating to the criterion");
    // The constructor adds no entries, only a minimum width and a limit of 30 visible rows.
    DropDownComboBox* ComboBox20 = add<DropDownComboBox>("ComboBox20");
    QToolButton* SpeedButton16 = add<QToolButton>("SpeedButton16");
    // Sorted, so a new entry moves to its alphabetical place. A row number remembered from before
    // an insertion may then point to another entry.
    QListWidget* ListBox2 = add<QListWidget>("ListBox2");
    QToolButton* SpeedButton46 = add<QToolButton>("SpeedButton46");
    QToolButton* SpeedButton47 = add<QToolButton>("SpeedButton47");

    // Description
    QCheckBox* CheckBox66 = add<QCheckBox>("CheckBox66", "Description of parts");
    QLineEdit* Edit59 = add<QLineEdit>("Edit59");
    // The choice at start; RadioButton14 is the alternative. The settings of both stay on the
    // page, so a reader has to test the button first.
    QRadioButton* RadioButton13 = add<QRadioButton>("RadioButton13", "With help of eBayISAPI.dll");
    QLineEdit* Edit60 = add<QLineEdit>("Edit60");
    QCheckBox* CheckBox67 = add<QCheckBox>("CheckBox67", "+ ebayItemID");
    QLineEdit* Edit61 = add<QLineEdit>("Edit61");
    QCheckBox* CheckBox68 = add<QCheckBox>("CheckBox68", "+ ebayCategory");
    QLineEdit* Edit62 = add<QLineEdit>("Edit62");
    QCheckBox* CheckBox69 = add<QCheckBox>("CheckBox69", "+ ArtID");
    QLineEdit* Edit63 = add<QLineEdit>("Edit63");
    QCheckBox* CheckBox70 = add<QCheckBox>("CheckBox70", "+ BrandID");
    QLineEdit* Edit64 = add<QLineEdit>("Edit64");
    QCheckBox* CheckBox71 = add<QCheckBox>("CheckBox71", "+ Brand Name");
    QLineEdit* Edit65 = add<QLineEdit>("Edit65");
    QCheckBox* CheckBox72 = add<QCheckBox>("CheckBox72", "+ Additional text");
    QLineEdit* Edit66 = add<QLineEdit>("Edit66");
    // From here to Edit73 the edits hold the attributes of the description frame: id, height,
    // width, the two margins, frameborder and title. They are texts and not numbers, as the width
    // starts as "99%".
    QLineEdit* Edit67 = add<QLineEdit>("Edit67");
    QLineEdit* Edit68 = add<QLineEdit>("Edit68");
    QLineEdit* Edit69 = add<QLineEdit>("Edit69");
    QLineEdit* Edit70 = add<QLineEdit>("Edit70");
    QLineEdit* Edit71 = add<QLineEdit>("Edit71");
    QLineEdit* Edit72 = add<QLineEdit>("Edit72");
    QLineEdit* Edit73 = add<QLineEdit>("Edit73");

    // Template
    QRadioButton* RadioButton14 = add<QRadioButton>("RadioButton14", "On basis of your template (for GroupData)");
    // The constructor sets no path, so RadioButton14 can be chosen while this is still empty.
    QLineEdit* Edit102 = add<QLineEdit>("Edit102");
    QToolButton* SpeedButton4 = add<QToolButton>("SpeedButton4");
    QToolButton* SpeedButton5 = add<QToolButton>("SpeedButton5");
    QToolButton* SpeedButton11 = add<QToolButton>("SpeedButton11", "Open sample the setup of data");
    QCheckBox* CheckBox138 = add<QCheckBox>("CheckBox138", "Add a URL-link to an image");
    QLineEdit* Edit103 = add<QLineEdit>("Edit103");
    // Ticked and disabled, so the part name is a fixed piece of the template data.
    QCheckBox* CheckBox120 = add<QCheckBox>("CheckBox120", "Title / Name of part");
    QCheckBox* CheckBox121 = add<QCheckBox>("CheckBox121", "Brand name");
    QCheckBox* CheckBox122 = add<QCheckBox>("CheckBox122", "Trade number");
    QCheckBox* CheckBox123 = add<QCheckBox>("CheckBox123", "EAN");
    QCheckBox* CheckBox125 = add<QCheckBox>("CheckBox125", "Replacement numbers");
    QCheckBox* CheckBox126 = add<QCheckBox>("CheckBox126", "List of criteria for spare parts");
    // RadioButton15 and RadioButton16 are for the criteria, RadioButton20 and RadioButton21 for
    // the cross numbers. They carry the same captions but are separate sets, so one list can be
    // text and the other a table.
    QRadioButton* RadioButton15 = add<QRadioButton>("RadioButton15", "as text");
    QRadioButton* RadioButton16 = add<QRadioButton>("RadioButton16", "as table");
    QCheckBox* CheckBox127 = add<QCheckBox>("CheckBox127", "List of cross-reference numbers");
    QRadioButton* RadioButton20 = add<QRadioButton>("RadioButton20", "as text");
    QRadioButton* RadioButton21 = add<QRadioButton>("RadioButton21", "as table");
    QCheckBox* CheckBox128 = add<QCheckBox>("CheckBox128", "List of car use");
    QCheckBox* CheckBox129 = add<QCheckBox>("CheckBox129", "K-type");
    // Ticked and disabled: the make is fixed in the list of cars, and the other seven fields are
    // optional.
    QCheckBox* CheckBox130 = add<QCheckBox>("CheckBox130", "Make");
    QCheckBox* CheckBox131 = add<QCheckBox>("CheckBox131", "Model");
    QCheckBox* CheckBox132 = add<QCheckBox>("CheckBox132", "Variant");
    QCheckBox* CheckBox133 = add<QCheckBox>("CheckBox133", "BodyStyle");
    QCheckBox* CheckBox134 = add<QCheckBox>("CheckBox134", "Type");
    QCheckBox* CheckBox135 = add<QCheckBox>("CheckBox135", "Year");
    QCheckBox* CheckBox136 = add<QCheckBox>("CheckBox136", "Engine");

    // Item specifics
    QCheckBox* CheckBox73 = add<QCheckBox>("CheckBox73", "Item specifics, grouped data in one cell (names and values), XML format");
    // Header of the item specifics column, "SellerTags" at start.
    QLineEdit* Edit74 = add<QLineEdit>("Edit74");
    QCheckBox* CheckBox75 = add<QCheckBox>("CheckBox75", "ART_ID");
    QCheckBox* CheckBox76 = add<QCheckBox>("CheckBox76", "Brand name");
    QCheckBox* CheckBox77 = add<QCheckBox>("CheckBox77", "Trade number");
    QCheckBox* CheckBox78 = add<QCheckBox>("CheckBox78", "Replacement numbers");
    QCheckBox* CheckBox79 = add<QCheckBox>("CheckBox79", "List of criteries for spare part");
    QRadioButton* RadioButton26 = add<QRadioButton>("RadioButton26", "List in one cell");
    // The choice at start, paired with RadioButton26. Both stand in the row of CheckBox79 and
    // concern only the criteria.
    QRadioButton* RadioButton27 = add<QRadioButton>("RadioButton27", "The names and values of ");
    QCheckBox* CheckBox80 = add<QCheckBox>("CheckBox80", "List of cross-reference numbers");
    QCheckBox* CheckBox81 = add<QCheckBox>("CheckBox81", "Status product");
    QCheckBox* CheckBox82 = add<QCheckBox>("CheckBox82", "EAN");
    QCheckBox* CheckBox48 = add<QCheckBox>("CheckBox48", "Shop System Category");
    // Two columns, "Name" and "Value", for additional rows. ComboBox12 and the three buttons after
    // it serve this list; ValueListEditor4 has a matching set of its own.
    QTableWidget* ValueListEditor3 = add<QTableWidget>("ValueListEditor3");
    DropDownComboBox* ComboBox12 = add<DropDownComboBox>("ComboBox12");
    QToolButton* SpeedButton32 = add<QToolButton>("SpeedButton32");
    // Deletes the selected row, while SpeedButton32 shows the info and SpeedButton33 clears the
    // list. The numbers don't follow the order on screen.
    QToolButton* SpeedButton31 = add<QToolButton>("SpeedButton31");
    QToolButton* SpeedButton33 = add<QToolButton>("SpeedButton33");

    // Prices and additional columns
    QCheckBox* CheckBox84 = add<QCheckBox>("CheckBox84", "Substitute the quantities and prices from the file with the prices");
    // Headers and values alternate from here to Edit86: Edit79 names the column that Edit83 fills,
    // Edit80 goes with Edit84, and so on.
    QLineEdit* Edit79 = add<QLineEdit>("Edit79");
    QLineEdit* Edit83 = add<QLineEdit>("Edit83");
    QLineEdit* Edit80 = add<QLineEdit>("Edit80");
    QLineEdit* Edit84 = add<QLineEdit>("Edit84");
    QLineEdit* Edit81 = add<QLineEdit>("Edit81");
    QLineEdit* Edit85 = add<QLineEdit>("Edit85");
    QLineEdit* Edit82 = add<QLineEdit>("Edit82");
    QLineEdit* Edit86 = add<QLineEdit>("Edit86");
    // Entry 0 is the comma, chosen at start, and entry 1 the point. Code that reads the index
    // depends on this order.
    QComboBox* ComboBox18 = add<QComboBox>("ComboBox18");
    QCheckBox* CheckBox83 = add<QCheckBox>("CheckBox83", "Add additional columns");
    // Name and value list for the additional columns that CheckBox83 switches on, served by
    // ComboBox14 and SpeedButton34 to SpeedButton36.
    QTableWidget* ValueListEditor4 = add<QTableWidget>("ValueListEditor4");
    DropDownComboBox* ComboBox14 = add<DropDownComboBox>("ComboBox14");
    QToolButton* SpeedButton35 = add<QToolButton>("SpeedButton35");
    QToolButton* SpeedButton34 = add<QToolButton>("SpeedButton34");
    QToolButton* SpeedButton36 = add<QToolButton>("SpeedButton36");
    // clang-format on

    QTabWidget* Sections = nullptr;

    // The criteria in several columns or in one cell: which options apply.
    void CheckBox99Click();
};
