/*
 * Declares the option page of the vehicles table. Its controls are made by member initialisers
 * before the constructor body, which adds the brand list and the layout. They are public because
 * the free function readCarsOptions reads them directly.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/TableCars.h"
#include "export/ui/ExportOptionsPage.h"
#include "selection/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

// Option page "TableCars" of the table list; its vehicle-brand list stands on the page itself.
class TableCarsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit TableCarsPage(QWidget* parent = nullptr);
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QCheckBox* CheckBox2 = add<QCheckBox>("CheckBox2", "Passenger cars");
    QCheckBox* CheckBox4 = add<QCheckBox>("CheckBox4", "Trucks and commercial vehicles");
    QCheckBox* CheckBox3 = add<QCheckBox>("CheckBox3", "Load including additional data");
    QCheckBox* CheckBox133 = add<QCheckBox>("CheckBox133", "Additional data (criteria) save as a separate file");
    QCheckBox* CheckBox177 = add<QCheckBox>("CheckBox177", "Add separately Engine Code");
    // Indented under CheckBox177 but read on its own, so it may be true while engines is false.
    QCheckBox* CheckBox178 = add<QCheckBox>("CheckBox178", "[True] - All values in a single cell | [False] - each code in a single cell");
    QLabel* Label18 = add<QLabel>("Label18", "The maximum number of rows in the [.csv] file");
    QLineEdit* Edit3 = add<QLineEdit>("Edit3");

    QCheckBox* CheckBox21 = add<QCheckBox>("CheckBox21", "Export only selected brands");
    // The starting choice of the three, set in the constructor.
    QRadioButton* RadioButton14 = add<QRadioButton>("RadioButton14", "All types of cars");
    QRadioButton* RadioButton15 = add<QRadioButton>("RadioButton15", "Passenger cars");
    QRadioButton* RadioButton16 = add<QRadioButton>("RadioButton16", "Commercial cars");
    // clang-format on
    SelectionListPanel brands; // CheckListBox8
    // Points at the list inside brands; null until the constructor has built that panel, and
    // needed by readCarsOptions.
    QListWidget* CheckListBox8 = nullptr;

private:
    void CheckBox3Click();
};

CarsOptions readCarsOptions(const TableCarsPage& page);
