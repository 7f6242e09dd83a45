/*
 * Declares the page as a set of public widget fields, each created by its own initialiser through
 * add<> with an object name and, where needed, a caption. They all exist before the constructor
 * body runs, which then only has to arrange them. The class keeps no state beside the widgets:
 * paths, column names, brand lists and log lines live in the controls, and code holding the page
 * reads and writes them there.
 */
#pragma once

#include "common/ui/PageBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

// Option page "EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]" of Notebook1: the id-list
// filter of the export run (sub-tab 0) and the builder of ART_ID lists from price lists (sub-tab 1).
class AdditionalFilterPage : public PageBase {
    Q_OBJECT
public:
    // PageBase is constructed first, then the fields in the order of their declaration, then the
    // body; this is what lets the initialisers call add<>.
    explicit AdditionalFilterPage(QWidget* parent = nullptr);

    // clang-format off
    QTabWidget* PageControl26 = add<QTabWidget>("PageControl26");

    // Id-list filter of the export run
    QCheckBox* CheckBox135 = add<QCheckBox>("CheckBox135", "EXPORT ONLY THESE CARS");
    // Shares its row with the "..." button, while Label156 below describes what the file has to
    // contain.
    QLineEdit* Edit79 = add<QLineEdit>("Edit79");
    QToolButton* SpeedButton319 = add<QToolButton>("SpeedButton319", "...");
    // Declaration order is not layout order: this button stands at the right end of the check box
    // row, above the field.
    QToolButton* SpeedButton320 = add<QToolButton>("SpeedButton320", "?");
    QLabel* Label156 = add<QLabel>("Label156", "in the file should be a list of numbers TYP_ID of necessary for you cars");
    QLabel* Label157 = add<QLabel>("Label157", "Download the table of cars for create a list TYP_ID of cars");
    QCheckBox* CheckBox138 = add<QCheckBox>("CheckBox138", "EXPORT ONLY THESE PARTS");
    // The parts half repeats the cars half, with ART_ID in place of TYP_ID.
    QLineEdit* Edit80 = add<QLineEdit>("Edit80");
    QToolButton* SpeedButton322 = add<QToolButton>("SpeedButton322", "...");
    QToolButton* SpeedButton321 = add<QToolButton>("SpeedButton321", "?");
    QLabel* Label158 = add<QLabel>("Label158", "in the file should be a list of numbers ART_ID of necessary for you parts");
    QLabel* Label159 = add<QLabel>("Label159", "Download the table of parts for create a list ART_ID of parts");

    // Builder of ART_ID lists from price lists
    QLabel* Label180 = add<QLabel>("Label180", "Path to price lists");
    // Holds a single path, whereas ListBox15 below it can hold many.
    QLineEdit* Edit96 = add<QLineEdit>("Edit96");
    QToolButton* SpeedButton327 = add<QToolButton>("SpeedButton327", "...");
    QToolButton* SpeedButton328 = add<QToolButton>("SpeedButton328", "+");
    QToolButton* SpeedButton329 = add<QToolButton>("SpeedButton329", "-");
    // Its height is capped at 110 pixels so that the tabs beneath keep the room; longer lists
    // scroll.
    QListWidget* ListBox15 = add<QListWidget>("ListBox15");
    QTabWidget* PageControl27 = add<QTabWidget>("PageControl27");

    // Column names
    QLabel* Label181 = add<QLabel>("Label181", "Column name BRAND *");
    // The star in the caption marks this column and the part number as required; the other three
    // captions have none.
    QLineEdit* Edit97 = add<QLineEdit>("Edit97");
    QLabel* Label164 = add<QLabel>("Label164", "Column name NUMBER PART *");
    QLineEdit* Edit98 = add<QLineEdit>("Edit98");
    QLabel* Label182 = add<QLabel>("Label182", "Column name QUANTITY");
    QLineEdit* Edit100 = add<QLineEdit>("Edit100");
    QLabel* Label183 = add<QLabel>("Label183", "Column name PRICE");
    QLineEdit* Edit99 = add<QLineEdit>("Edit99");
    QLabel* Label185 = add<QLabel>("Label185", "Column name LOCATION");
    QLineEdit* Edit102 = add<QLineEdit>("Edit102");
    QLabel* Label186 = add<QLabel>("Label186", "* - required columns");
    QToolButton* SpeedButton333 = add<QToolButton>("SpeedButton333", "?");

    // Unknown brands and their identification (the brand map)
    QToolButton* SpeedButton331 = add<QToolButton>("SpeedButton331", "Find the brands of the price lists unknown to the catalogue");
    // A label, so a number shown here has to be written as text.
    QLabel* Label184 = add<QLabel>("Label184", "0");
    QToolButton* SpeedButton334 = add<QToolButton>("SpeedButton334", "?");
    // Sorted by text, so items do not stay in the order in which they were added.
    QListWidget* ListBox11 = add<QListWidget>("ListBox11");
    // Editable: its current text can be something typed that matches none of its entries, so code
    // reading it should not assume a listed brand.
    QComboBox* ComboBox3 = add<QComboBox>("ComboBox3");
    QToolButton* SpeedButton330 = add<QToolButton>("SpeedButton330", "Tie to the catalogue brand");
    // Also sorted; a row index is valid only until the next insertion.
    QListWidget* ListBox13 = add<QListWidget>("ListBox13");
    QToolButton* SpeedButton332 = add<QToolButton>("SpeedButton332", "Refresh");
    QToolButton* SpeedButton337 = add<QToolButton>("SpeedButton337", "Delete");
    // Its caption "Map text" is a label made in the constructor and has no field of its own.
    QLineEdit* Edit101 = add<QLineEdit>("Edit101");

    // Creating the files, and the log
    QLabel* Label188 = add<QLabel>("Label188", "Folder to save");
    QLineEdit* Edit104 = add<QLineEdit>("Edit104");
    QToolButton* SpeedButton339 = add<QToolButton>("SpeedButton339", "...");
    QToolButton* SpeedButton336 = add<QToolButton>("SpeedButton336", "Create");
    QToolButton* SpeedButton338 = add<QToolButton>("SpeedButton338", "Pause");
    // Starts at 0 within Qt's default range of 0 to 100 until another range is set.
    QProgressBar* ProgressBar4 = add<QProgressBar>("ProgressBar4");
    QLabel* Label189 = add<QLabel>("Label189", "0");
    // Left unsorted, unlike the two brand lists, so appended log lines stay in the order of their
    // arrival.
    QListWidget* ListBox14 = add<QListWidget>("ListBox14");
    QToolButton* SpeedButton335 = add<QToolButton>("SpeedButton335", "Save the log");
    // clang-format on
};
