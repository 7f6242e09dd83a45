/*
 * Builds the option page of the vehicles table and collects its settings. The constructor places
 * the type options above the brand list and links CheckBox3 to the box that depends on it.
 * readOptions copies the present state into a CarsOptions value under TableCarsKey.
 */
#include "export/ui/TableCarsPage.h"

#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include "common/ui/PageLayoutExtras.h"

#include <QGroupBox>

using namespace PageLayout;

TableCarsPage::TableCarsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("TableCars"));
    shortEdit(Edit3);
    RadioButton14->setChecked(true);
    // The three radio buttons go to the brand panel and are not read into CarsOptions; the
    // exported types come from CheckBox2 and CheckBox4.
    brands =
        SelectionListPanel::forList(this, "CheckListBox8", {CheckBox21, RadioButton14, RadioButton15, RadioButton16});
    CheckListBox8 = brands.list;

    auto* options = withLayout(add<QGroupBox>("GroupBoxVehicleTypes", QStringLiteral("Vehicle types")),
                               column({CheckBox2, CheckBox4, CheckBox3, indented(CheckBox133), CheckBox177,
                                       indented(CheckBox178), labelled(Label18, Edit3)}));
    setScrolledContent(this, column({options, brands.panel}));

    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
}

// The separate criteria file only means something while the additional data are loaded.
void TableCarsPage::CheckBox3Click() {
    // Hiding leaves the tick alone, so techAsCriteria can be true while techInfo is false.
    CheckBox133->setVisible(CheckBox3->isChecked());
}

CarsOptions readCarsOptions(const TableCarsPage& page) {
    CarsOptions o;
    o.rowsPerPart = page.Edit3->text();
    o.passenger = page.CheckBox2->isChecked();
    o.commercial = page.CheckBox4->isChecked();
    o.techInfo = page.CheckBox3->isChecked();
    o.techAsCriteria = page.CheckBox133->isChecked();
    o.engines = page.CheckBox177->isChecked();
    o.enginesInOneCell = page.CheckBox178->isChecked();
    o.onlySelectedBrands = page.CheckBox21->isChecked();
    // Collected even when onlySelectedBrands is off.
    o.brands = SelectionList::selectionItems(page.CheckListBox8);
    return o;
}

void TableCarsPage::readOptions(ExportRunOptions& o) const {
    o.setTable(TableCarsKey, readCarsOptions(*this));
}
