/*
 * Declares the options page of the site generator as a set of public control pointers with their
 * captions. The controls come into being through default member initializers, in the order they
 * are declared and before the constructor body, which then lays them out and sets their starting
 * state. The three selection lists are the exception: they start as null and are assigned in the
 * constructor. Other code reads the options straight from these members, so a member's type and
 * meaning are part of the page's interface.
 */
#pragma once

#include "common/ui/WrappingButtons.h"

#include "common/ui/PageBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Page 5 of PageControl1 (TabSheet78): every option of the site generator. The generator reads
// these controls when it runs; the page itself only holds them.
class SiteCreatorPage : public PageBase {
    Q_OBJECT
public:
    // After construction the three selection list pointers are set and "All types of cars" is
    // checked. The parent is optional; a page made without one belongs to the caller until it is
    // placed in another widget.
    explicit SiteCreatorPage(QWidget* parent = nullptr);

    // clang-format off
    QTabWidget* PageControl20 = add<QTabWidget>("PageControl20");

    // SELECTION OF CAR
    QLabel* Label95 = add<QLabel>("Label95", "Be sure to specify the needed position or all positions");
    // These three exclude each other and are handed to the car list's panel, which shows them
    // together with TntCheckListBox35.
    QRadioButton* RadioButton32 = add<QRadioButton>("RadioButton32", "All types of cars");
    QRadioButton* RadioButton33 = add<QRadioButton>("RadioButton33", "Passenger cars");
    QRadioButton* RadioButton34 = add<QRadioButton>("RadioButton34", "Commercial cars");
    // Inner tabs beside the car list, one each for the brand, model and type pages. Each of them
    // holds a further tab widget with its options, stylesheets and scripts, so these settings sit
    // three tab levels deep.
    QTabWidget* PageControl19 = add<QTabWidget>("PageControl19");

    // Brands page (the home page)
    QLabel* Label99 = add<QLabel>("Label99", "Name of page");
    QLineEdit* TntEdit2 = add<QLineEdit>("TntEdit2");
    QRadioButton* RadioButton35 = add<QRadioButton>("RadioButton35", "List in one column");
    QRadioButton* RadioButton36 = add<QRadioButton>("RadioButton36", "List in multiple columns");
    QLabel* Label100 = add<QLabel>("Label100", "Number of columns");
    // Belongs to RadioButton36 and stands in the same row. The page sets no validator on it, so a
    // reader gets the text as typed, possibly empty or not a number.
    QLineEdit* Edit44 = add<QLineEdit>("Edit44");
    // The caption is too long for one line and a plain QCheckBox does not wrap its text, hence the
    // wrapping class. The pointer keeps the base type, so it is read like the other boxes.
    QCheckBox* CheckBox108 = add<WrappingCheckBox>("CheckBox108", "Add logo of brands (in name of logo should be no additional characters, example as : ASTONMARTIN.JPG)");
    QLabel* Label101 = add<QLabel>("Label101", "path to directory of logos");
    // Directory of the logo pictures; Edit48 below holds their image format, and both matter to
    // the option in CheckBox108.
    QLineEdit* Edit45 = add<QLineEdit>("Edit45");
    QToolButton* SpeedButton181 = add<QToolButton>("SpeedButton181", "...");
    QLabel* Label102 = add<QLabel>("Label102", "Image format");
    QLineEdit* Edit48 = add<QLineEdit>("Edit48");

    // Model pages
    QLabel* Label98 = add<QLabel>("Label98", "Name of page");
    QLineEdit* TntEdit1 = add<QLineEdit>("TntEdit1");
    QLabel* Label107 = add<QLabel>("Label107", "Names of the table header");
    QLabel* Label112 = add<QLabel>("Label112", "Model of car");
    // TntEdit5 to TntEdit7 hold the header texts of the model table, so that the generated page
    // can be in another language than this window.
    QLineEdit* TntEdit5 = add<QLineEdit>("TntEdit5");
    QLabel* Label113 = add<QLabel>("Label113", "From year ...");
    QLineEdit* TntEdit6 = add<QLineEdit>("TntEdit6");
    QLabel* Label114 = add<QLabel>("Label114", "... to year");
    QLineEdit* TntEdit7 = add<QLineEdit>("TntEdit7");

    // Type pages
    QLabel* Label103 = add<QLabel>("Label103", "Name of page");
    QLineEdit* TntEdit3 = add<QLineEdit>("TntEdit3");
    QLabel* Label104 = add<QLabel>("Label104", "Show fields table of selection of type of vehicle");
    // CheckBox109 and CheckBox110 are ticked and disabled by the constructor, so type and years
    // are fixed columns. CheckBox111 to CheckBox115 remain the user's choice.
    QCheckBox* CheckBox109 = add<QCheckBox>("CheckBox109", "TYPE OF CAR");
    QCheckBox* CheckBox110 = add<QCheckBox>("CheckBox110", "YEAR BEGIN AND END OF RELEASE");
    QCheckBox* CheckBox111 = add<QCheckBox>("CheckBox111", "CC");
    QCheckBox* CheckBox112 = add<QCheckBox>("CheckBox112", "HP");
    QCheckBox* CheckBox113 = add<QCheckBox>("CheckBox113", "kW");
    QCheckBox* CheckBox114 = add<QCheckBox>("CheckBox114", "BODY TYPE");
    QCheckBox* CheckBox115 = add<QCheckBox>("CheckBox115", "TECHNICAL INFORMATION");
    QLabel* Label121 = add<QLabel>("Label121", "Names of the table header");
    QLabel* Label125 = add<QLabel>("Label125", "Type of car");
    // The numbers of the header fields do not follow the rows: from top to bottom they are
    // TntEdit11, 9, 8, 12 and 17. Go by the label next to a field and not by its number.
    QLineEdit* TntEdit11 = add<QLineEdit>("TntEdit11");
    QLabel* Label126 = add<QLabel>("Label126", "From year release");
    QLineEdit* TntEdit9 = add<QLineEdit>("TntEdit9");
    QLabel* Label127 = add<QLabel>("Label127", "To year release");
    QLineEdit* TntEdit8 = add<QLineEdit>("TntEdit8");
    QLabel* Label138 = add<QLabel>("Label138", "Body type");
    QLineEdit* TntEdit12 = add<QLineEdit>("TntEdit12");
    QLabel* Label139 = add<QLabel>("Label139", "Technical information");
    QLineEdit* TntEdit17 = add<QLineEdit>("TntEdit17");

    // SELECTION OF COMMODITY GROUP
    QCheckBox* CheckBox107 = add<QCheckBox>("CheckBox107", "Create a list with grouping on the main level");
    QLabel* Label97 = add<QLabel>("Label97", "Be sure to specify the needed position or all positions");
    QLabel* Label105 = add<QLabel>("Label105", "Name of page");
    QLineEdit* TntEdit4 = add<QLineEdit>("TntEdit4");

    // SELECTION OF SPARE PARTS
    QLabel* Label96 = add<QLabel>("Label96", "Be sure to specify the needed position or all positions");
    // Inner tabs beside the parts list: the columns and header texts of the parts table, the
    // pictures, and the link for buying a part.
    QTabWidget* PageControl25 = add<QTabWidget>("PageControl25");
    QLabel* Label106 = add<QLabel>("Label106", "Show fields table of selection of spare parts");
    QLabel* Label108 = add<QLabel>("Label108", "Sort by :");
    // CheckBox116 to CheckBox118 are ticked and disabled by the constructor. Each shares a grid
    // row with one of RadioButton41 to RadioButton43, so adding another sortable column means
    // extending the pair table in the constructor as well.
    QCheckBox* CheckBox116 = add<QCheckBox>("CheckBox116", "NAME OF PARTS");
    QCheckBox* CheckBox117 = add<QCheckBox>("CheckBox117", "BRAND OF PARTS");
    QCheckBox* CheckBox118 = add<QCheckBox>("CheckBox118", "CODE OF PARTS");
    // From here to CheckBox125 the columns are optional and have no sort button; the grid lists
    // them below the three fixed ones.
    QCheckBox* CheckBox120 = add<QCheckBox>("CheckBox120", "EAN");
    QCheckBox* CheckBox121 = add<QCheckBox>("CheckBox121", "TERMS OF USE SPARE PARTS FOR CAR");
    QCheckBox* CheckBox122 = add<QCheckBox>("CheckBox122", "ADDITIONAL DATA FOR SPARE PARTS");
    QCheckBox* CheckBox137 = add<QCheckBox>("CheckBox137", "GO TO PAGE BUY SPARE PARTS");
    QCheckBox* CheckBox125 = add<QCheckBox>("CheckBox125", "SHOW IMAGES FOR SPARE PARTS");
    // The three sort buttons have no caption because the check box to their left names the column:
    // RadioButton41 sorts by name, 42 by brand and 43 by code.
    QRadioButton* RadioButton41 = add<QRadioButton>("RadioButton41");
    QRadioButton* RadioButton42 = add<QRadioButton>("RadioButton42");
    QRadioButton* RadioButton43 = add<QRadioButton>("RadioButton43");
    QLabel* Label140 = add<QLabel>("Label140", "Name of parts");
    // The first three header fields count down, with Edit62 for the name, Edit61 for the brand and
    // Edit60 for the code, while EAN is Edit66. A swapped pair would compile and just put the
    // wrong header over a column.
    QLineEdit* Edit62 = add<QLineEdit>("Edit62");
    QLabel* Label141 = add<QLabel>("Label141", "Brand of parts");
    QLineEdit* Edit61 = add<QLineEdit>("Edit61");
    QLabel* Label142 = add<QLabel>("Label142", "Code of parts");
    QLineEdit* Edit60 = add<QLineEdit>("Edit60");
    QLabel* Label143 = add<QLabel>("Label143", "EAN");
    QLineEdit* Edit66 = add<QLineEdit>("Edit66");
    QLabel* Label144 = add<QLabel>("Label144", "Terms of use");
    QLineEdit* Edit64 = add<QLineEdit>("Edit64");
    QLabel* Label145 = add<QLabel>("Label145", "Information");
    QLineEdit* Edit63 = add<QLineEdit>("Edit63");

    // Pictures of the parts
    QLabel* Label130 = add<QLabel>("Label130", "Image of default");
    // Path of the default picture, with SpeedButton179 beside it as its browse button.
    QLineEdit* Edit57 = add<QLineEdit>("Edit57");
    QToolButton* SpeedButton179 = add<QToolButton>("SpeedButton179", "...");
    QLabel* Label131 = add<QLabel>("Label131", "Format of image");
    QLineEdit* Edit73 = add<QLineEdit>("Edit73");
    QGroupBox* GroupBox7 = add<QGroupBox>("GroupBox7", "  path to the folder of images  ");
    QLabel* Label110 = add<QLabel>("Label110", "(name of the images should be the same ART_ID, for example 1210021.jpg)");
    // The chosen picture folders. The list is sorted, so the order of its rows says nothing about
    // which folder was added first.
    QListWidget* ListBox12 = add<QListWidget>("ListBox12");
    // The drive box and the folder list under it form the picker on the left of the group. The
    // four buttons after them stand between the picker and ListBox12 and work on that list: add
    // one folder, add all folders below it, remove a row, clear.
    QComboBox* DriveComboBox1 = add<QComboBox>("DriveComboBox1");
    QListWidget* DirectoryListBox1 = add<QListWidget>("DirectoryListBox1");
    QToolButton* SpeedButton224 = add<QToolButton>("SpeedButton224", "+");
    QToolButton* SpeedButton315 = add<QToolButton>("SpeedButton315", "+ all below");
    QToolButton* SpeedButton222 = add<QToolButton>("SpeedButton222", "-");
    QToolButton* SpeedButton314 = add<QToolButton>("SpeedButton314", "Clear");

    // Buy link
    QLabel* Label116 = add<QLabel>("Label116", "OPEN PAGE OF BASKET AS :");
    // Holds the standard HTML link targets: _blank opens a new window or tab, _self stays in the
    // same frame, _parent uses the enclosing frame and _top the whole window. It is not editable,
    // so the text is one of these four.
    QComboBox* ComboBox7 = add<QComboBox>("ComboBox7");
    QLabel* Label115 = add<QLabel>("Label115", "LINK FOR SEND DATA");
    QLineEdit* TntEdit10 = add<QLineEdit>("TntEdit10");
    // From here on the controls come in threes that fill one grid row: a check box that switches
    // the piece on, a label that says what it is, and a field for its separator. The rows are
    // ART_ID, brand, part number and HEX code, with the separators in Edit72, Edit92, Edit69 and
    // Edit65.
    QCheckBox* CheckBox140 = add<QCheckBox>("CheckBox140", "+");
    QLabel* Label117 = add<QLabel>("Label117", "+ ART_ID (identification number of parts)");
    QLineEdit* Edit72 = add<QLineEdit>("Edit72");
    QCheckBox* CheckBox142 = add<QCheckBox>("CheckBox142", "+");
    QLabel* Label176 = add<QLabel>("Label176", "+ Brand of part");
    QLineEdit* Edit92 = add<QLineEdit>("Edit92");
    QCheckBox* CheckBox143 = add<QCheckBox>("CheckBox143", "+");
    QLabel* Label120 = add<QLabel>("Label120", "+ Number part");
    QLineEdit* Edit69 = add<QLineEdit>("Edit69");
    QCheckBox* CheckBox147 = add<QCheckBox>("CheckBox147", "+");
    QLabel* Label122 = add<QLabel>("Label122", "+ HEX-code (Brand of parts + Full spare part code)");
    QLineEdit* Edit65 = add<QLineEdit>("Edit65");

    // CONNECTING THE NEEDED LIST OF CARS AND PARTS (the site's own id-list filter)
    QCheckBox* CheckBox131 = add<QCheckBox>("CheckBox131", "EXPORT ONLY THESE CARS");
    // Path of the text list that goes with CheckBox131, one of two such pairs: this one limits
    // cars by TYP_ID, while Edit78 with CheckBox132 limits parts by ART_ID. Mixing up the two
    // files would compare numbers of different kinds.
    QLineEdit* Edit77 = add<QLineEdit>("Edit77");
    QToolButton* SpeedButton317 = add<QToolButton>("SpeedButton317", "...");
    QLabel* Label151 = add<QLabel>("Label151", "in the file should be a list of numbers TYP_ID of necessary for you cars");
    // Label152, Label154 and Label155 get a hand cursor in the constructor because they act as
    // links. QLabel has no clicked() signal, so a click on them has to be caught as a mouse event.
    QLabel* Label152 = add<QLabel>("Label152", "Download the table of cars for create a list TYP_ID of cars");
    QCheckBox* CheckBox132 = add<QCheckBox>("CheckBox132", "EXPORT ONLY THESE PARTS");
    QLineEdit* Edit78 = add<QLineEdit>("Edit78");
    QToolButton* SpeedButton318 = add<QToolButton>("SpeedButton318", "...");
    QLabel* Label153 = add<QLabel>("Label153", "in the file should be a list of numbers ART_ID of necessary for you parts");
    QLabel* Label154 = add<QLabel>("Label154", "Download the table of parts for create a list ART_ID of parts");
    QLabel* Label155 = add<QLabel>("Label155", "Create a list of ART_ID according of price list");

    // BUILD SITE
    QLabel* Label109 = add<QLabel>("Label109", "Charset web-page");
    // Editable, so it may hold a charset that is not in its list; ComboBox11 for the data language
    // works the same way.
    QComboBox* ComboBox12 = add<QComboBox>("ComboBox12");
    QLabel* Label111 = add<QLabel>("Label111", "Language data table");
    QComboBox* ComboBox11 = add<QComboBox>("ComboBox11");
    QLabel* Label123 = add<QLabel>("Label123", "The path to the file page logo");
    QLineEdit* Edit59 = add<QLineEdit>("Edit59");
    QToolButton* SpeedButton242 = add<QToolButton>("SpeedButton242", "...");
    QLabel* Label128 = add<QLabel>("Label128", "Name of link to go on the page");
    QLabel* Label129 = add<QLabel>("Label129", "Go to page select the brand of car");
    // Edit51, Edit56, Edit58 and Edit67 hold the texts of the links that lead back to the brand,
    // model, type and commodity group pages.
    QLineEdit* Edit51 = add<QLineEdit>("Edit51");
    QLabel* Label134 = add<QLabel>("Label134", "Go to page select the model of car");
    QLineEdit* Edit56 = add<QLineEdit>("Edit56");
    QLabel* Label137 = add<QLabel>("Label137", "Go to page select the type of car");
    QLineEdit* Edit58 = add<QLineEdit>("Edit58");
    QLabel* Label118 = add<QLabel>("Label118", "Go to page select list of the trade group");
    QLineEdit* Edit67 = add<QLineEdit>("Edit67");
    QLabel* Label124 = add<QLabel>("Label124", "KEYWORDS for pages");
    QGroupBox* GroupBox6 = add<QGroupBox>("GroupBox6", "  page select the brand of car  ");
    // Each keyword group has the same four parts: a check box to create keywords, a radio button
    // to take them from the list, one for the user's own text, and the field with that text. The
    // constructor lays out all four groups in one loop, so a group with a different make-up would
    // not fit its table.
    QCheckBox* CheckBox134 = add<QCheckBox>("CheckBox134", "create keywords");
    QRadioButton* RadioButton37 = add<QRadioButton>("RadioButton37", "according to the list of brands");
    QRadioButton* RadioButton38 = add<QRadioButton>("RadioButton38", "my text");
    QLineEdit* TntEdit13 = add<QLineEdit>("TntEdit13");
    QGroupBox* GroupBox8 = add<QGroupBox>("GroupBox8", "  page select the model of car  ");
    QCheckBox* CheckBox136 = add<QCheckBox>("CheckBox136", "create keywords");
    QRadioButton* RadioButton53 = add<QRadioButton>("RadioButton53", "according to a list of car models");
    QRadioButton* RadioButton54 = add<QRadioButton>("RadioButton54", "my text");
    QLineEdit* TntEdit14 = add<QLineEdit>("TntEdit14");
    QGroupBox* GroupBox9 = add<QGroupBox>("GroupBox9", "  page select the type of car  ");
    QCheckBox* CheckBox148 = add<QCheckBox>("CheckBox148", "create keywords");
    QRadioButton* RadioButton55 = add<QRadioButton>("RadioButton55", "according to the type of cars");
    QRadioButton* RadioButton56 = add<QRadioButton>("RadioButton56", "my text");
    QLineEdit* TntEdit15 = add<QLineEdit>("TntEdit15");
    QGroupBox* GroupBox10 = add<QGroupBox>("GroupBox10", "  page select the commodity group  ");
    QCheckBox* CheckBox149 = add<QCheckBox>("CheckBox149", "create keywords");
    QRadioButton* RadioButton57 = add<QRadioButton>("RadioButton57", "according to the list of commodity groups for the selected type of vehicle");
    QRadioButton* RadioButton58 = add<QRadioButton>("RadioButton58", "my text");
    QLineEdit* TntEdit16 = add<QLineEdit>("TntEdit16");
    QLabel* Label132 = add<QLabel>("Label132", "FOLDER FOR CREATE OF SITE");
    // Target folder of the generated site, with SpeedButton244 as its browse button.
    QLineEdit* TntEdit20 = add<QLineEdit>("TntEdit20");
    QToolButton* SpeedButton244 = add<QToolButton>("SpeedButton244", "...");
    QLabel* Label135 = add<QLabel>("Label135", "Name of the home page");
    // Name of the home page without its extension: ".html" is a separate label beside the field,
    // so for index.html the field holds just "index".
    QLineEdit* Edit76 = add<QLineEdit>("Edit76");
    QToolButton* SpeedButton243 = add<QToolButton>("SpeedButton243", "CREATE A WEBSITE");
    QToolButton* SpeedButton176 = add<QToolButton>("SpeedButton176", "Home page");
    QLabel* Image5 = add<QLabel>("Image5"); // help: the maker's page on the site generator

    // Style-sheet and script lists of the four kinds of pages
    QListWidget* ListBox4 = add<QListWidget>("ListBox4");
    // Six controls make up one list: the list itself, the path being edited, then pick, add,
    // delete and open. The members run in pairs of stylesheet and script lists for brands
    // (ListBox4, ListBox2), models (3, 5), types (6, 7) and commodity groups (8, 9).
    QLineEdit* Edit46 = add<QLineEdit>("Edit46");
    QToolButton* SpeedButton194 = add<QToolButton>("SpeedButton194", "...");
    QToolButton* SpeedButton195 = add<QToolButton>("SpeedButton195", "+");
    QToolButton* SpeedButton192 = add<QToolButton>("SpeedButton192", "-");
    QToolButton* SpeedButton182 = add<QToolButton>("SpeedButton182", "Open");
    // Script list of the brand page; the stylesheet list above has the higher number, so the
    // digits do not tell the two kinds apart.
    QListWidget* ListBox2 = add<QListWidget>("ListBox2");
    QLineEdit* Edit47 = add<QLineEdit>("Edit47");
    QToolButton* SpeedButton184 = add<QToolButton>("SpeedButton184", "...");
    QToolButton* SpeedButton185 = add<QToolButton>("SpeedButton185", "+");
    QToolButton* SpeedButton183 = add<QToolButton>("SpeedButton183", "-");
    QToolButton* SpeedButton186 = add<QToolButton>("SpeedButton186", "Open");
    QListWidget* ListBox3 = add<QListWidget>("ListBox3");
    QLineEdit* Edit52 = add<QLineEdit>("Edit52");
    QToolButton* SpeedButton189 = add<QToolButton>("SpeedButton189", "...");
    QToolButton* SpeedButton190 = add<QToolButton>("SpeedButton190", "+");
    QToolButton* SpeedButton188 = add<QToolButton>("SpeedButton188", "-");
    QToolButton* SpeedButton191 = add<QToolButton>("SpeedButton191", "Open");
    QListWidget* ListBox5 = add<QListWidget>("ListBox5");
    QLineEdit* Edit53 = add<QLineEdit>("Edit53");
    QToolButton* SpeedButton196 = add<QToolButton>("SpeedButton196", "...");
    QToolButton* SpeedButton197 = add<QToolButton>("SpeedButton197", "+");
    QToolButton* SpeedButton193 = add<QToolButton>("SpeedButton193", "-");
    QToolButton* SpeedButton198 = add<QToolButton>("SpeedButton198", "Open");
    QListWidget* ListBox6 = add<QListWidget>("ListBox6");
    QLineEdit* Edit54 = add<QLineEdit>("Edit54");
    QToolButton* SpeedButton200 = add<QToolButton>("SpeedButton200", "...");
    QToolButton* SpeedButton201 = add<QToolButton>("SpeedButton201", "+");
    QToolButton* SpeedButton199 = add<QToolButton>("SpeedButton199", "-");
    QToolButton* SpeedButton202 = add<QToolButton>("SpeedButton202", "Open");
    QListWidget* ListBox7 = add<QListWidget>("ListBox7");
    QLineEdit* Edit55 = add<QLineEdit>("Edit55");
    QToolButton* SpeedButton204 = add<QToolButton>("SpeedButton204", "...");
    QToolButton* SpeedButton205 = add<QToolButton>("SpeedButton205", "+");
    QToolButton* SpeedButton203 = add<QToolButton>("SpeedButton203", "-");
    QToolButton* SpeedButton206 = add<QToolButton>("SpeedButton206", "Open");
    // Stylesheets of the commodity group page, whose tabs have no "Additionally" sheet; its page
    // name field stands above them instead.
    QListWidget* ListBox8 = add<QListWidget>("ListBox8");
    QLineEdit* Edit49 = add<QLineEdit>("Edit49");
    QToolButton* SpeedButton207 = add<QToolButton>("SpeedButton207", "...");
    QToolButton* SpeedButton208 = add<QToolButton>("SpeedButton208", "+");
    QToolButton* SpeedButton187 = add<QToolButton>("SpeedButton187", "-");
    QToolButton* SpeedButton209 = add<QToolButton>("SpeedButton209", "Open");
    QListWidget* ListBox9 = add<QListWidget>("ListBox9");
    QLineEdit* Edit50 = add<QLineEdit>("Edit50");
    QToolButton* SpeedButton211 = add<QToolButton>("SpeedButton211", "...");
    QToolButton* SpeedButton212 = add<QToolButton>("SpeedButton212", "+");
    QToolButton* SpeedButton210 = add<QToolButton>("SpeedButton210", "-");
    QToolButton* SpeedButton213 = add<QToolButton>("SpeedButton213", "Open");
    // clang-format on

    // The selection lists; their panels and buttons come from the list table.
    QListWidget* TntCheckListBox35 = nullptr; // cars
    // These pointers are assigned in the constructor from the list member of each
    // SelectionListPanel. Code that runs earlier, such as another member's initializer, would
    // still find null here.
    QListWidget* TntCheckListBox37 = nullptr; // commodity groups
    QListWidget* TntCheckListBox36 = nullptr; // spare parts
};
