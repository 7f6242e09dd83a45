/*
 * Creates the widgets of the CSV page and offers them as public pointers, so the folders, options
 * and tick marks of a run are held in the controls themselves. CsvToolsController and
 * SqlImportController connect the buttons, read the edits and boxes when a run needs them, and
 * write progress back into the labels and bars. Edit26, Label52, Label53 and Gauge2 are used by
 * both controllers, so a change to one of them touches the conversions as well as the import.
 * readCsvToSqlOptions gathers the settings of the script conversion into one value for the
 * converter.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "sqltools/CsvToSqlConverter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Page 4 of PageControl1: CSV preparation, CSV to SQL scripts and the import of scripts into a
// target database. The run flags live in the Tag of SpeedButton29, 162, 27 and 56.
class CsvImportPage : public PageBase {
    Q_OBJECT
public:
    // The member initializers below run after PageBase is built and before the body of this
    // constructor, in the order of declaration. Moving a line therefore changes the order of the
    // add() calls.
    explicit CsvImportPage(QWidget* parent = nullptr);

    // clang-format off
    // Input side, disabled while a run other than the import is under way
    QWidget* Panel21 = add<QWidget>("Panel21");
    QLabel* Label45 = add<QLabel>("Label45", "The file paths ...");
    QLineEdit* Edit25 = add<QLineEdit>("Edit25");
    QToolButton* SpeedButton24 = add<QToolButton>("SpeedButton24", "...");
    QToolButton* SpeedButton25 = add<QToolButton>("SpeedButton25", "List");
    QToolButton* SpeedButton26 = add<QToolButton>("SpeedButton26", "All");
    QToolButton* SpeedButton111 = add<QToolButton>("SpeedButton111", "ZIP");
    // The tick marks are the selection: the archive batch takes the ticked names that still exist
    // as files in the Edit25 folder.
    QListWidget* CheckListBox7 = add<QListWidget>("CheckListBox7");

    // Output side and progress
    QLabel* Label48 = add<QLabel>("Label48", "The path to the output folder");
    // Besides being picked as the output folder, this is where the import lists *.sql files and
    // reads the scripts from.
    QLineEdit* Edit26 = add<QLineEdit>("Edit26");
    QToolButton* SpeedButton28 = add<QToolButton>("SpeedButton28", "...");
    QToolButton* SpeedButton112 = add<QToolButton>("SpeedButton112", "ZIP");
    QLabel* Label49 = add<QLabel>("Label49", "File :");
    QLabel* Label52 = add<QLabel>("Label52", "-----");
    QLabel* Label50 = add<QLabel>("Label50", "Row :");
    // The unit depends on the run: the correction writes the number of lines done, the import
    // writes the position of the file in its list.
    QLabel* Label53 = add<QLabel>("Label53", "-----");
    QLabel* Label51 = add<QLabel>("Label51", "Process ...");
    // Has no fixed scale. The correction sets the maximum from the file size, the import from the
    // number of list rows, so each sets its own before it counts.
    QProgressBar* Gauge2 = add<QProgressBar>("Gauge2");

    // The order of the tabs matters: SqlImportController hides and shows them by index, 0 to 2 for
    // the preparation and 3 for the connection and import.
    QTabWidget* PageControl5 = add<QTabWidget>("PageControl5");

    // Editing
    QToolButton* SpeedButton29 = add<QToolButton>("SpeedButton29", "Start the adjustment process csv file, [;=\"]=>[;\"]");
    QToolButton* SpeedButton30 = add<QToolButton>("SpeedButton30", "Stop");
    QToolButton* SpeedButton162 = add<QToolButton>("SpeedButton162", "Start the process of converting CSV to XLS");
    QToolButton* SpeedButton161 = add<QToolButton>("SpeedButton161", "Stop");
    QPlainTextEdit* Memo11 = add<QPlainTextEdit>("Memo11");

    // SQL script
    QLabel* Label54 = add<QLabel>("Label54", "Limiting the field names");
    QLineEdit* Edit27 = add<QLineEdit>("Edit27");
    QLabel* Label56 = add<QLabel>("Label56", "Limiting the text data");
    QLineEdit* Edit28 = add<QLineEdit>("Edit28");
    QCheckBox* CheckBox20 = add<QCheckBox>("CheckBox20", "The possibility of a nested query, example :");
    QLabel* Label58 = add<QLabel>("Label58", "INSERT INTO `TABLE` (`FIELD`)  VALUES (val1), (val2), (val3), (val4), (val5) ...");
    QLabel* Label59 = add<QLabel>("Label59", "the maximum number of attachments");
    QLineEdit* Edit30 = add<QLineEdit>("Edit30");
    QCheckBox* CheckBox67 = add<QCheckBox>("CheckBox67", "Divide the SQL-script on a specified number of INSERT");
    QLineEdit* Edit10 = add<QLineEdit>("Edit10");
    QCheckBox* CheckBox123 = add<QCheckBox>("CheckBox123", "Replace character \"carriage return\" to the symbol");
    QLineEdit* Edit68 = add<QLineEdit>("Edit68");
    QRadioButton* RadioButton48 = add<QRadioButton>("RadioButton48", "MySql");
    QRadioButton* RadioButton49 = add<QRadioButton>("RadioButton49", "MSSQL");
    QLabel* Label55 = add<QLabel>("Label55", "Save data in a format");
    QComboBox* ComboBox1 = add<QComboBox>("ComboBox1");
    QProgressBar* ProgressBar1 = add<QProgressBar>("ProgressBar1");
    QToolButton* SpeedButton27 = add<QToolButton>("SpeedButton27", "Start process of creating sql script");
    QToolButton* SpeedButton31 = add<QToolButton>("SpeedButton31", "Stop");
    QPlainTextEdit* Memo13 = add<QPlainTextEdit>("Memo13");

    // Help for importing the database
    QToolButton* SpeedButton32 = add<QToolButton>("SpeedButton32", "1.");
    QLabel* StaticText1 = add<QLabel>("StaticText1", "Creating a database. Creating Tables.");
    QToolButton* SpeedButton33 = add<QToolButton>("SpeedButton33", "2.");
    QLabel* StaticText2 = add<QLabel>("StaticText2", "Import tables in the database.");
    QToolButton* SpeedButton35 = add<QToolButton>("SpeedButton35", "3.");
    QLabel* StaticText3 = add<QLabel>("StaticText3", "A common list of SQL queries.");
    QToolButton* SpeedButton53 = add<QToolButton>("SpeedButton53", "Create a connection to the database >");

    // Connecting to a database
    QToolButton* SpeedButton52 = add<QToolButton>("SpeedButton52", "< Back");
    QTabWidget* PageControl8 = add<QTabWidget>("PageControl8");
    // A blank text here refuses the connection. SqlImportController fills the list and puts the
    // earlier text back afterwards.
    QComboBox* ComboBox2 = add<QComboBox>("ComboBox2");
    QLineEdit* Edit29 = add<QLineEdit>("Edit29");
    QLineEdit* Edit33 = add<QLineEdit>("Edit33");
    QLineEdit* Edit31 = add<QLineEdit>("Edit31");
    QLineEdit* Edit32 = add<QLineEdit>("Edit32");
    QToolButton* SpeedButton57 = add<QToolButton>("SpeedButton57", "Connect");
    QLabel* StaticText4 = add<QLabel>("StaticText4", "Path to the data the same as in the folder output");
    QToolButton* SpeedButton55 = add<QToolButton>("SpeedButton55", "List");
    QToolButton* SpeedButton54 = add<QToolButton>("SpeedButton54", "All");
    QListWidget* CheckListBox12 = add<QListWidget>("CheckListBox12");
    // Read at each failed statement, so ticking it during an import silences the questions from
    // the next failure on. The failures are still counted and logged.
    QCheckBox* CheckBox28 = add<QCheckBox>("CheckBox28", "Ignore database errors");
    // Read once when the import starts; a change during the run has no effect on it.
    QCheckBox* CheckBox86 = add<QCheckBox>("CheckBox86", "Record data about errors in ImportSqlInDatabase.log");
    // Read once for each file, so the entries of one file share the same form.
    QCheckBox* CheckBox87 = add<QCheckBox>("CheckBox87", "Include in the log of text false SQL-query");
    QLabel* Label67 = add<QLabel>("Label67", "What is it ConnectionString ?");
    QLineEdit* Edit37 = add<QLineEdit>("Edit37");
    QToolButton* SpeedButton66 = add<QToolButton>("SpeedButton66", "Test");
    QToolButton* SpeedButton56 = add<QToolButton>("SpeedButton56", "START");
    QToolButton* SpeedButton58 = add<QToolButton>("SpeedButton58", "STOP");
    // Shows activity, not a share of the work: the import steps it from 1 to 20 and then starts at
    // 1 again.
    QProgressBar* ProgressBar2 = add<QProgressBar>("ProgressBar2");
    // clang-format on
};

// Called anew for each file by the script conversion, just before the file is converted.
CsvToSqlOptions readCsvToSqlOptions(const CsvImportPage& p);
