#include "export/pages/TablePartsCrossReferencePage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TablePartsCrossReferencePage::TablePartsCrossReferencePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TablePartsCrossReference"));
    Label19 = make<QLabel>(this, "Label19", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit4 = shortEdit(this, "Edit4", QStringLiteral("1000000"));
    RadioButton3 =
        make<QRadioButton>(this, "RadioButton3", QStringLiteral("Export table of cross-reference into a single table"));
    RadioButton3->setChecked(true);
    RadioButton4 =
        make<QRadioButton>(this, "RadioButton4", QStringLiteral("Splitting the data on the tables, and export only :"));
    CheckBox9 = make<QCheckBox>(this, "CheckBox9", QStringLiteral("trade number"));
    CheckBox10 = make<QCheckBox>(this, "CheckBox10", QStringLiteral("OE number"));
    CheckBox11 = make<QCheckBox>(this, "CheckBox11", QStringLiteral("non-OE number"));
    // The kinds choose series of the split form only.
    for (QCheckBox* kind : {CheckBox9, CheckBox10, CheckBox11}) {
        kind->setEnabled(false);
        connect(RadioButton4, &QRadioButton::toggled, kind, &QCheckBox::setEnabled);
    }
    CheckBox43 = make<QCheckBox>(this, "CheckBox43", QStringLiteral("for cross-codes build crossQVR_ART_ID"));
    CheckBox165 = make<QCheckBox>(this, "CheckBox165", QStringLiteral("add the name of the part"));

    tabs = compactTabs(make<QTabWidget>(this, "PageControl_TablePartsCrossReference"));
    TabSheet27 = tabSheet(tabs, "TabSheet27", QStringLiteral("Brands of parts"));
    TabSheet28 = tabSheet(tabs, "TabSheet28", QStringLiteral("Product groups"));
    TabSheet56 = tabSheet(tabs, "TabSheet56", QStringLiteral("Parts groups"));

    CheckBox24 = make<QCheckBox>(TabSheet27, "CheckBox24", QStringLiteral("Export only selected brands"));
    brands = SelectionListPanel::make(
        TabSheet27,
        {"CheckListBox10", "SpeedButton46", "SpeedButton48", "SpeedButton47", "SpeedButton227", "SpeedButton228"},
        {CheckBox24});
    CheckListBox10 = brands.list;
    TabSheet27->setLayout(column({brands.panel}));

    CheckBox25 =
        make<QCheckBox>(TabSheet28, "CheckBox25", QStringLiteral("Create a list with grouping on the main level"));
    CheckBox26 =
        make<QCheckBox>(TabSheet28, "CheckBox26", QStringLiteral("Export only the parts belonging to the group"));
    groups = SelectionListPanel::make(
        TabSheet28,
        {"CheckListBox11", "SpeedButton49", "SpeedButton51", "SpeedButton50", "SpeedButton229", "SpeedButton230"},
        {CheckBox25, CheckBox26});
    CheckListBox11 = groups.list;
    TabSheet28->setLayout(column({groups.panel}));

    CheckBox68 =
        make<QCheckBox>(TabSheet56, "CheckBox68", QStringLiteral("Export only the parts belonging to the group"));
    CheckBox78 = make<QCheckBox>(TabSheet56, "CheckBox78", QStringLiteral("Sort by GA_ID"));
    partsGroups = SelectionListPanel::make(
        TabSheet56,
        {"TntCheckListBox18", "SpeedButton116", "SpeedButton118", "SpeedButton117", "SpeedButton231", "SpeedButton232"},
        {CheckBox68, CheckBox78});
    TntCheckListBox18 = partsGroups.list;
    TabSheet56->setLayout(column({partsGroups.panel}));

    auto* options = withLayout(make<QGroupBox>(nullptr, "GroupBoxCrossReferences", QStringLiteral("Cross references")),
                               column({labelled(Label19, Edit4), RadioButton3, RadioButton4, indented(CheckBox9),
                                       indented(CheckBox10), indented(CheckBox11), CheckBox43, CheckBox165}));
    tabs->setMinimumHeight(360);
    setScrolledContent(this, column({options, tabs}));
}
