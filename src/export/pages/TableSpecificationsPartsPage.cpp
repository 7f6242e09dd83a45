#include "export/pages/TableSpecificationsPartsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TableSpecificationsPartsPage::TableSpecificationsPartsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TableSpecificationsParts"));
    Label63 = make<QLabel>(this, "Label63", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit34 = shortEdit(this, "Edit34", QStringLiteral("1000000"));
    CheckBox176 = make<QCheckBox>(this, "CheckBox176", QStringLiteral("add value \"CODE_PARTS_USERNUMBER\""));

    tabs = compactTabs(make<QTabWidget>(this, "PageControl_TableSpecificationsParts"));
    TabSheet33 = tabSheet(tabs, "TabSheet33", QStringLiteral("Brands of parts"));
    TabSheet34 = tabSheet(tabs, "TabSheet34", QStringLiteral("Product groups"));
    TabSheet59 = tabSheet(tabs, "TabSheet59", QStringLiteral("Parts groups"));

    CheckBox30 = make<QCheckBox>(TabSheet33, "CheckBox30", QStringLiteral("Export only selected brands"));
    brands = SelectionListPanel::make(
        TabSheet33,
        {"TntCheckListBox1", "SpeedButton60", "SpeedButton62", "SpeedButton61", "SpeedButton250", "SpeedButton251"},
        {CheckBox30});
    TntCheckListBox1 = brands.list;
    TabSheet33->setLayout(column({brands.panel}));

    CheckBox31 =
        make<QCheckBox>(TabSheet34, "CheckBox31", QStringLiteral("Create a list with grouping on the main level"));
    CheckBox31->setChecked(true);
    CheckBox32 =
        make<QCheckBox>(TabSheet34, "CheckBox32", QStringLiteral("Export only the parts belonging to the group"));
    groups = SelectionListPanel::make(
        TabSheet34,
        {"TntCheckListBox2", "SpeedButton63", "SpeedButton65", "SpeedButton64", "SpeedButton252", "SpeedButton253"},
        {CheckBox31, CheckBox32});
    TntCheckListBox2 = groups.list;
    TabSheet34->setLayout(column({groups.panel}));

    CheckBox72 =
        make<QCheckBox>(TabSheet59, "CheckBox72", QStringLiteral("Export only the parts belonging to the group"));
    CheckBox81 = make<QCheckBox>(TabSheet59, "CheckBox81", QStringLiteral("Sort by GA_ID"));
    partsGroups = SelectionListPanel::make(
        TabSheet59,
        {"TntCheckListBox21", "SpeedButton125", "SpeedButton127", "SpeedButton126", "SpeedButton254", "SpeedButton255"},
        {CheckBox72, CheckBox81});
    TntCheckListBox21 = partsGroups.list;
    TabSheet59->setLayout(column({partsGroups.panel}));

    auto* options = withLayout(make<QGroupBox>(nullptr, "GroupBoxKits", QStringLiteral("Kit composition")),
                               column({labelled(Label63, Edit34), CheckBox176}));
    tabs->setMinimumHeight(360);
    setScrolledContent(this, column({options, tabs}));
}
