/*
 * Builds the panel with the export language and region above a tab control of four selection
 * lists. SelectionListPanel::named makes each list with its buttons, and two small local builders
 * then wrap it into a tab page, with a file filter row below the two brand lists. The steps depend
 * on each other: the lists must be made before their pointers are copied and before the tabs are
 * filled.
 */
#include "ebay/ui/EbaySelectionPanel.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

EbaySelectionPanel::EbaySelectionPanel(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbaySelectionPanel"));
    RadioButton17->setChecked(true);
    CheckBox1->setChecked(true);
    // Ordinary text and not a placeholder: text() returns it until a path replaces it.
    Edit1->setText(QStringLiteral("path to file-filter"));
    Edit2->setText(QStringLiteral("path to file-filter"));

    auto* localisation = withLayout(
        add<QGroupBox>("GroupBoxLocalisation", QStringLiteral("  Localization data")),
        pairGrid({{new QLabel(QStringLiteral("Language exports")), ComboBox1},
                  {new QLabel(QStringLiteral("Region exports")), ComboBox2}}));

    // The radio buttons made by the class declaration are handed over here to become part of this
    // list's panel; the trade groups below receive CheckBox1 in the same way.
    carBrands = SelectionListPanel::named(this, "TntCheckListBox1", "SpeedButton99", "SpeedButton100", "SpeedButton219",
                                          "SpeedButton220", {RadioButton17, RadioButton18, RadioButton19});
    partBrands = SelectionListPanel::named(this, "TntCheckListBox2", "SpeedButton103", "SpeedButton104",
                                           "SpeedButton101", "SpeedButton102");
    tradeGroups = SelectionListPanel::named(this, "TntCheckListBox3", "SpeedButton107", "SpeedButton108",
                                            "SpeedButton105", "SpeedButton106", {CheckBox1});
    partsGroups = SelectionListPanel::named(this, "TntCheckListBox4", "SpeedButton111", "SpeedButton112",
                                            "SpeedButton109", "SpeedButton110");
    // Short names for the lists inside the panels. They are null until this point, so nothing
    // earlier in the constructor may use them.
    TntCheckListBox1 = carBrands.list;
    TntCheckListBox2 = partBrands.list;
    TntCheckListBox3 = tradeGroups.list;
    TntCheckListBox4 = partsGroups.list;

    auto filterRow = [](QCheckBox* box, QLineEdit* edit, QToolButton* pick) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(box);
        l->addLayout(row({edit, pick}));
        return w;
    };
    // The list gets stretch 1 and takes the spare height; the widget below keeps its own height
    // and may be null, as it is for the last two tabs.
    auto page = [](QWidget* list, QWidget* below) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(list, 1);
        if (below)
            l->addWidget(below);
        return w;
    };
    Lists = compactTabs(add<QTabWidget>("PageControlLists"));
    Lists->addTab(page(carBrands.panel, filterRow(CheckBox2, Edit1, SpeedButton1)), QStringLiteral("Brand of cars"));
    Lists->addTab(page(partBrands.panel, filterRow(CheckBox4, Edit2, SpeedButton3)), QStringLiteral("Brand of parts"));
    Lists->addTab(page(tradeGroups.panel, nullptr), QStringLiteral("Trading group"));
    Lists->addTab(page(partsGroups.panel, nullptr), QStringLiteral("Parts group"));

    auto* box = column({localisation, Lists});
    box->setContentsMargins(0, 0, 0, 0);
    // Item 1 is the tab control, so the localisation group stays at its natural height.
    box->setStretch(1, 1);
    setLayout(box);
}
