#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

// Page "settings" (TabSheet7): the catalogue connection, the names of the export language and
// country, and help.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    QGroupBox* GroupBox11;
    QLabel* Label34;
    QLineEdit* Edit14;
    QToolButton* SpeedButton36;
    QLabel* Label39;
    QLineEdit* Edit19;
    QLabel* Label40;
    QLineEdit* Edit18;
    QLabel* Label35;
    QComboBox* ComboBox4;
    QLabel* loginLabel;
    QLineEdit* Edit15;
    QLabel* passwordLabel;
    QLineEdit* Edit16;
    QLabel* Label38;
    QLineEdit* Edit17;
    QToolButton* SpeedButton37;
    QToolButton* SpeedButton38;
    QToolButton* SpeedButton39;
    QLabel* StaticText10;

    QGroupBox* GroupBox12;
    QLabel* Label41;
    QLineEdit* Edit20;
    QLabel* Label42;
    QLineEdit* Edit21;

    QGroupBox* GroupBox5;
    QLabel* Label89;
    QToolButton* SpeedButton316;

    // "connected" on red or "not connected" on green, in yellow letters.
    void showConnectionState(bool connected);
};
