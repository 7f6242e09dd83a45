/*
 * Builds the option page: it sorts the ready-made controls into tabs and boxes, makes the starting
 * choices and ties together the options that depend on one another. Most controls exist before the
 * constructor body runs, because in-class initialisers create them; the four selection lists come
 * from panels made in the body. Layouts come first, then the handlers of the mode buttons, then
 * the starting radio choices, so those choices already drive the handlers. Hiding or disabling a
 * box leaves its tick in place, and the option readers still see it.
 */
#include "applicability/ui/TableUsedPartsForCarsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "selection/ui/SelectionListPanel.h"

using namespace PageLayout;

TableUsedPartsForCarsPage::TableUsedPartsForCarsPage(QWidget* parent) : PageBase(parent) {
    radioSet(this, {RadioButton7, RadioButton8});
    radioSet(this, {RadioButton39, RadioButton40, RadioButton44});
    setObjectName(QStringLiteral("TableUsedPartsForCars"));

    CheckBox129->setChecked(true); // no key keeps it
    for (QLineEdit* e : {Edit11, Edit84, Edit86, Edit75, Edit70})
        e->setMaximumWidth(120);
    // Right-to-left direction moves the path to the right edge of the field.
    Edit87->setLayoutDirection(Qt::RightToLeft);
    SpeedButton323->setToolTip(QStringLiteral("Open path to price-list"));
    SpeedButton324->setToolTip(QStringLiteral("Add to the list of path to price-list"));
    SpeedButton325->setToolTip(QStringLiteral("Deleting the selected position"));
    SpeedButton342->setToolTip(QStringLiteral("Stop the creation of the files"));
    for (QLabel* link : {Label169, Label193})
        link->setCursor(Qt::PointingHandCursor);

    // The controls in braces and the reminder labels are handed to the panels and placed nowhere
    // else in this constructor, so one dropped from these calls would be left without a layout.
    const auto compact = SelectionListPanel::Form::Compact;
    const SelectionListPanel makers = SelectionListPanel::forList(
        this, "CheckListBox2", {Label33, RadioButton17, RadioButton18, RadioButton19}, compact, Label70);
    const SelectionListPanel groups =
        SelectionListPanel::forList(this, "CheckListBox3", {CheckBox19}, compact, Label80);
    const SelectionListPanel brands = SelectionListPanel::forList(this, "CheckListBox6", {}, compact, Label81);
    const SelectionListPanel partsGroups =
        SelectionListPanel::forList(this, "TntCheckListBox19", {CheckBox70, CheckBox79}, compact);
    // These members are null up to this point; the option readers use them, so they can run only
    // on a fully built page.
    CheckListBox2 = makers.list;
    CheckListBox3 = groups.list;
    CheckListBox6 = brands.list;
    TntCheckListBox19 = partsGroups.list;

    // Created without a parent; the page becomes its owner when setLayout below takes in the
    // column that holds it.
    auto* tabs = new QTabWidget;
    withLayout(tabSheet(tabs, "TabSheet3", QStringLiteral("Car brands")), column({makers.panel}));
    withLayout(tabSheet(tabs, "TabSheet4", QStringLiteral("Product groups")), column({groups.panel}));
    withLayout(tabSheet(tabs, "TabSheet20", QStringLiteral("Parts brands")), column({brands.panel}));
    withLayout(tabSheet(tabs, "TabSheet57", QStringLiteral("Parts groups")), column({partsGroups.panel}));

    auto* headings = pairGrid({{new QLabel(QStringLiteral("Criteria of parts")), Edit81},
                               {new QLabel(QStringLiteral("Terms of use")), Edit82},
                               {new QLabel(QStringLiteral("Cross-reference")), Edit83}});
    // The left margin of 20 indents the three heading fields under their title Label160.
    headings->setContentsMargins(20, 0, 0, 0);
    auto* imageNames = boxed(column({RadioButton39, RadioButton40, RadioButton44}));
    withLayout(
        GroupBox13,
        column({row({Label148, Edit70, Item::stretch()}), CheckBox168, CheckBox128, CheckBox144, CheckBox145,
                row({CheckBox130, Label150, Edit71}), CheckBox129, imageNames, row({Label149, Edit75, Item::stretch()}),
                CheckBox141, Label160, headings, row({CheckBox139, Edit84, Item::stretch()}), CheckBox127, Label193,
                Label194, row({CheckBox146, Label165, Edit85}), row({CheckBox150, Label167, Edit86, Item::stretch()}),
                row({CheckBox152, Label172, Edit88})}));

    auto* columnNames = pairGrid({{Label173, Edit89},
                                  {Label174, Edit90},
                                  {Label175, Edit91},
                                  {Label177, Edit94},
                                  {Label178, Edit93},
                                  {Label179, Edit95},
                                  {Label187, Edit103}});
    ListBox16->setMinimumHeight(90);
    withLayout(GroupBox14,
               column({row({Label168, Edit87, SpeedButton323, SpeedButton324, SpeedButton325, SpeedButton326}),
                       ListBox16, columnNames, Label169, Label170,
                       row({SpeedButton340, SpeedButton341, SpeedButton342, Item::stretch()})}));

    auto* extra = new QWidget;
    withLayout(extra, column({GroupBox13, GroupBox14, Item::stretch()}));
    QWidget* sheet19 = tabSheet(tabs, "TabSheet19", QStringLiteral("Additionally"));
    auto* sheet19Layout = column({scrollable(extra)});
    // Without margins the scroll area reaches the edges of the tab.
    sheet19Layout->setContentsMargins(0, 0, 0, 0);
    sheet19->setLayout(sheet19Layout);

    auto* kind = boxed(row({RadioButton7, RadioButton8, Item::stretch()}));
    setLayout(column({row({Label27, Edit11, Item::stretch()}), CheckBox7, kind,
                      row({column({CheckBox12, CheckBox13, CheckBox50, CheckBox14,
                                   row({CheckBox15, CheckBox16, CheckBox17, Item::stretch()}), CheckBox46}),
                           column({CheckBox49, CheckBox175, CheckBox62, CheckBox126, CheckBox105, CheckBox166})}),
                      tabs}));
    // layout() returns the layout installed just above, so this has to follow setLayout.
    layout()->setContentsMargins(4, 4, 4, 4);

    // Radio buttons only after the layout has given each group its own parent.
    connect(RadioButton7, &QRadioButton::toggled, this, &TableUsedPartsForCarsPage::RadioButton7Click);
    connect(RadioButton8, &QRadioButton::toggled, this, &TableUsedPartsForCarsPage::RadioButton8Click);
    connect(CheckBox14, &QCheckBox::toggled, this, &TableUsedPartsForCarsPage::CheckBox14Click);
    // Checking a button that was off emits toggled, so RadioButton7 already runs its handler here.
    for (QRadioButton* r : {RadioButton7, RadioButton17, RadioButton44})
        r->setChecked(true);
    // The direct calls set the dependent boxes even when no signal came: CheckBox14 has not been
    // toggled here, and without its call the three number kinds would stay enabled beside an empty
    // tick.
    RadioButton7Click();
    CheckBox14Click();

    // One CRM shape at a time. The k-type columns box gives way only to a click: a settings file
    // that ticks both keeps the k-type list, as the loader decides.
    connect(CheckBox105, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking does not tick the other box, so both may be off. setChecked emits toggled but
        // not clicked, so clearing CheckBox166 does not start the handler below.
        if (on)
            CheckBox166->setChecked(false);
    });
    // clicked comes from the user, not from setChecked. Code that ticks CheckBox105 and then
    // CheckBox166 leaves both on; in the reverse order the handler above clears CheckBox166.
    connect(CheckBox166, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CheckBox105->setChecked(false);
    });
}

void TableUsedPartsForCarsPage::RadioButton7Click() {
    // toggled also fires when the button goes off. On a change from RadioButton7 to RadioButton8
    // both handlers run, and this test lets only the one of the checked button act, whichever
    // signal comes first.
    if (!RadioButton7->isChecked())
        return;
    for (QCheckBox* b : {CheckBox49, CheckBox105, CheckBox166})
        b->hide();
    CheckBox126->show();
}

void TableUsedPartsForCarsPage::RadioButton8Click() {
    if (!RadioButton8->isChecked())
        return;
    for (QCheckBox* b : {CheckBox49, CheckBox105, CheckBox166})
        b->show();
    CheckBox126->hide();
}

void TableUsedPartsForCarsPage::CheckBox14Click() {
    // Their ticks stay.
    for (QCheckBox* b : {CheckBox15, CheckBox16, CheckBox17})
        b->setEnabled(CheckBox14->isChecked());
}
