/*
 * Holds the controls of the settings page as public pointers, each created with the page by its
 * own initialiser, so other code can fill and read them directly. The constructor then arranges
 * them, and after that showConnectionState is the one call that changes the look of the page.
 */
#pragma once

#include "common/ui/PageBase.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// Page "settings" (TabSheet7): the catalogue connection, the names of the export language and
// country, and help.
class SettingsPage : public PageBase {
    Q_OBJECT
public:
    // The initialisers below run in order of declaration, after PageBase is built and before the
    // constructor body, which relies on the pointers being set.
    explicit SettingsPage(QWidget* parent = nullptr);

    // clang-format off
    QGroupBox* GroupBox11 = add<QGroupBox>("GroupBox11", "  Connection setup ...  ");
    // In these calls the first text is the control's name and the second its caption; the line
    // edits get a name only.
    QLabel* Label34 = add<QLabel>("Label34", "Path to the data source file (by default tof.dsn)");
    QLineEdit* Edit14 = add<QLineEdit>("Edit14");
    QToolButton* SpeedButton36 = add<QToolButton>("SpeedButton36", "...");
    QLabel* Label39 = add<QLabel>("Label39", " driver");
    QLineEdit* Edit19 = add<QLineEdit>("Edit19");
    QLabel* Label40 = add<QLabel>("Label40", " database");
    QLineEdit* Edit18 = add<QLineEdit>("Edit18");
    QLabel* Label35 = add<QLabel>("Label35", "Database provider");
    QComboBox* ComboBox4 = add<QComboBox>("ComboBox4");
    QLabel* loginLabel = add<QLabel>("", "Login");
    QLineEdit* Edit15 = add<QLineEdit>("Edit15");
    QLabel* passwordLabel = add<QLabel>("", "Password");
    // The constructor switches this field to password echo, so typed text is not readable on
    // screen.
    QLineEdit* Edit16 = add<QLineEdit>("Edit16");
    QLabel* Label38 = add<QLabel>("Label38", "The connection string");
    QLineEdit* Edit17 = add<QLineEdit>("Edit17");
    QToolButton* SpeedButton37 = add<QToolButton>("SpeedButton37", "Create");
    QToolButton* SpeedButton38 = add<QToolButton>("SpeedButton38", "Test");
    QToolButton* SpeedButton39 = add<QToolButton>("SpeedButton39", "Save");
    // This text is replaced before the page is seen, as the constructor ends with
    // showConnectionState(false).
    QLabel* StaticText10 = add<QLabel>("StaticText10", "не задано");

    QGroupBox* GroupBox12 = add<QGroupBox>("GroupBox12", "  Configuring user data  ...  ");
    QLabel* Label41 = add<QLabel>("Label41", "Name of the language USS_LNG_ID");
    // Read-only for the user, while setText() from code still works.
    QLineEdit* Edit20 = add<QLineEdit>("Edit20");
    QLabel* Label42 = add<QLabel>("Label42", "Country name USS_COU_ID");
    QLineEdit* Edit21 = add<QLineEdit>("Edit21");

    QGroupBox* GroupBox5 = add<QGroupBox>("GroupBox5", "  HELP  ");
    QLabel* Label89 = add<QLabel>("Label89", "Installing and configuring the program");
    QToolButton* SpeedButton316 = add<QToolButton>("SpeedButton316", "?");
    // clang-format on

    // "connected" on red or "not connected" on green, in yellow letters.
    void showConnectionState(bool connected);
};
