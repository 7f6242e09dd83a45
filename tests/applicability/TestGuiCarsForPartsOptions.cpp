// The applicability page as the cars-for-parts tables read it: each control lands in its own
// field, and the two CRM shapes exclude each other.
#include "applicability/CarsForPartsOptions.h"
#include "TestMain.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "applicability/ui/TableUsedPartsForCarsPageOptions.h"
#include "selection/ui/SelectionList.h"

#include <QtTest>

#include <functional>

namespace gui_cars_for_parts_options {

// Each test builds its own page without a main window or a catalogue, sets controls and calls
// readCarsForPartsOptions(), which returns the state at that moment. After a further change to a
// control the options have to be read again.
class TestGuiCarsForPartsOptions : public QObject {
    Q_OBJECT
private slots:
    void eachCheckBoxHasItsField() {
        using Get = std::function<bool(const CarsForPartsOptions&)>;
        // Pairs a check box's object name with a getter for the field it must set. A new check box
        // option needs a row here to be covered.
        const std::vector<std::pair<const char*, Get>> boxes = {
            {"CheckBox105", [](const CarsForPartsOptions& o) { return o.crm; }},
            {"CheckBox166", [](const CarsForPartsOptions& o) { return o.crm2; }},
            {"CheckBox7", [](const CarsForPartsOptions& o) { return o.filePerBrand; }},
            {"CheckBox49", [](const CarsForPartsOptions& o) { return o.withoutVehicles; }},
            {"CheckBox175", [](const CarsForPartsOptions& o) { return o.prices; }},
            {"CheckBox62", [](const CarsForPartsOptions& o) { return o.imageName; }},
            {"CheckBox13", [](const CarsForPartsOptions& o) { return o.criteria; }},
            {"CheckBox50", [](const CarsForPartsOptions& o) { return o.terms; }},
            {"CheckBox14", [](const CarsForPartsOptions& o) { return o.cross; }},
            {"CheckBox15", [](const CarsForPartsOptions& o) { return o.crossUser; }},
            {"CheckBox16", [](const CarsForPartsOptions& o) { return o.crossOriginal; }},
            {"CheckBox17", [](const CarsForPartsOptions& o) { return o.crossNonOriginal; }},
            {"CheckBox46", [](const CarsForPartsOptions& o) { return o.crossInOneCell; }},
            {"CheckBox12", [](const CarsForPartsOptions& o) { return o.vehicleInfo; }},
            {"CheckBox70", [](const CarsForPartsOptions& o) { return o.onlyGenericArticles; }},
        };
        for (const auto& [name, get] : boxes) {
            // A new page for each box keeps one box's effects, such as the two CRM boxes unticking
            // each other, out of the next check.
            TableUsedPartsForCarsPage page;
            auto* box = page.findChild<QCheckBox*>(QLatin1String(name));
            QVERIFY2(box, name);
            // Ticked first, then unticked: a getter tied to the wrong box fails on the first pass,
            // and a field stuck at true fails on the second.
            for (bool on : {true, false}) {
                box->setChecked(on);
                QVERIFY2(get(readCarsForPartsOptions(page)) == on, name);
            }
        }
    }

    void radioButtonsEditAndLists() {
        TableUsedPartsForCarsPage page;
        QVERIFY(!readCarsForPartsOptions(page).perPart);
        page.RadioButton8->setChecked(true);
        page.RadioButton19->setChecked(true);
        page.Edit11->setText(QStringLiteral("abc"));
        for (QListWidget* l : {page.CheckListBox2, page.CheckListBox3, page.CheckListBox6, page.TntCheckListBox19})
            SelectionList::prepare(l);
        // With sorting off the rows keep the order they were added in: Zeta is row 0 and Alpha row
        // 1. Sorted, Alpha would come first and the tick on row 1 would land on Zeta.
        SelectionList::setSorted(page.CheckListBox6, false);
        SelectionList::addItem(page.CheckListBox6, QStringLiteral("Zeta"), 7);
        SelectionList::addItem(page.CheckListBox6, QStringLiteral("Alpha"), 8);
        SelectionList::setTicked(page.CheckListBox6, 1, true);
        // Every entry has a different id, so two lists swapped in the reading would show up in the
        // comparisons below.
        SelectionList::addItem(page.CheckListBox2, QStringLiteral("VW"), 3);
        SelectionList::addItem(page.CheckListBox3, QStringLiteral("Brakes"), 4);
        SelectionList::addItem(page.TntCheckListBox19, QStringLiteral("Pads"), 5);
        const CarsForPartsOptions o = readCarsForPartsOptions(page);
        QVERIFY(o.perPart);
        QVERIFY(o.kind == CarsForPartsOptions::VehicleKind::Commercial);
        QCOMPARE(o.rowsPerPart, QStringLiteral("abc"));
        // Unticked entries are passed on as well, each with its own flag. The size is checked
        // before brands[1] is used.
        QCOMPARE(o.brands.size(), 2);
        QCOMPARE(o.brands[1].text, QStringLiteral("Alpha"));
        QCOMPARE(o.brands[1].id, 8);
        QVERIFY(o.brands[1].ticked && !o.brands[0].ticked);
        // value(0) gives a default entry for an empty list, so a list that was not read fails the
        // comparison and does not index out of range.
        QCOMPARE(o.makers.value(0).id, 3);
        QCOMPARE(o.groups.value(0).id, 4);
        QCOMPARE(o.genericArticles.value(0).id, 5);
        // Read anew, since o still holds the earlier choice.
        page.RadioButton18->setChecked(true);
        QVERIFY(readCarsForPartsOptions(page).kind == CarsForPartsOptions::VehicleKind::Passenger);
    }

    void crmShapesExcludeEachOther() {
        TableUsedPartsForCarsPage page;
        page.CheckBox105->setChecked(true);
        // click() acts as a user would, and the box ticked before it must give way.
        page.CheckBox166->click();
        QVERIFY(page.CheckBox166->isChecked());
        QVERIFY(!page.CheckBox105->isChecked());
        // The opposite direction, set from code: setChecked() emits toggled but not clicked, so
        // the exclusion has to work without a user's click.
        page.CheckBox105->setChecked(true);
        QVERIFY(!page.CheckBox166->isChecked());
        page.CheckBox105->setChecked(false); // unticking changes nothing else
        QVERIFY(!page.CheckBox166->isChecked());
    }
};

TARVELO_TEST_MAIN(TestGuiCarsForPartsOptions)
} // namespace gui_cars_for_parts_options
#include "TestGuiCarsForPartsOptions.moc"
