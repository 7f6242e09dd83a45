#pragma once

#include "run/CellLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

class MainWindowFrame;

// Look of criteria and cross-code cells: one tab for criteria, one for cross codes. Read from the
// settings file when created, written back at every close. Every edit goes at once into the look
// it was given (the application's), so it counts for the cells the exporters write next. Not
// modal, but the main window is disabled while it shows.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(CellLook& look, QWidget* parent = nullptr);

    // The main window it belongs to: its SpeedButton343 opens this window, and it is disabled
    // while this window shows.
    void attachTo(MainWindowFrame& mainWindow);
    void SpeedButton343Click();

    // The look the controls hold.
    CellLook look() const;
    void setLook(const CellLook& look);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    // criteria
    QRadioButton* RadioButton1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QRadioButton* RadioButton2;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLabel* Label5;
    QLabel* Label16;
    QLineEdit* Edit2;
    QLabel* Label15;
    QLineEdit* Edit9;
    QLabel* Label6;
    QLineEdit* Edit3;
    QLabel* Label7;
    QLineEdit* Edit4;
    // cross codes
    QRadioButton* RadioButton4;
    QLabel* Label14;
    QLabel* Label13;
    QLabel* Label12;
    QRadioButton* RadioButton3;
    QLabel* Label11;
    QLineEdit* Edit8;
    QLabel* Label8;
    QLabel* Label9;
    QLineEdit* Edit5;
    QLabel* Label10;
    QLineEdit* Edit6;
    QLabel* Label18;
    QLineEdit* Edit7;
    QLabel* Label17;
    QLineEdit* Edit10;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    bool FormCloseQuery();
    void publishLook();

    CellLook& m_look;
    QPointer<QWidget> m_mainWindow;
};
