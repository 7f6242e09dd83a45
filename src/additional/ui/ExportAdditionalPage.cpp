/*
 * Lays out the option page for the additional exports from controls that the class declaration has
 * already created. The constructor works in a fixed order: it groups the loose radio buttons,
 * builds a panel for each selection list, places panels, switches and edits on the tabs of
 * PageControl10, and ticks the default buttons last. The panels come before the tabs because the
 * tabs take them as ready widgets, and because building a panel also fills the page's pointer to
 * its list.
 */
#include "additional/ui/ExportAdditionalPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "selection/ui/SelectionListPanel.h"

#include <tuple>

using namespace PageLayout;

namespace {

// Describes one sub-tab still to be built. The name is not copied, so it must outlive the call, as
// the literals passed below do.
struct Sheet {
    const char* name;
    QString caption;
    QWidget* content;
};

// The sub-tabs of one export, one per kind of selection list.
QTabWidget* kindTabs(std::initializer_list<Sheet> sheets) {
    // Has no parent yet; the layout that takes the returned widget gives it one, so a result that
    // is not placed stays without an owner.
    auto* tabs = new QTabWidget;
    for (const Sheet& s : sheets)
        withLayout(tabSheet(tabs, s.name, s.caption), column({s.content}));
    return tabs;
}

// The capped width and the stretch keep the edit from growing with the window.
QHBoxLayout* rowsPerFile(QLabel* label, QLineEdit* edit) {
    edit->setMaximumWidth(120);
    return row({label, edit, Item::stretch()});
}

} // namespace

ExportAdditionalPage::ExportAdditionalPage(QWidget* parent) : PageBase(parent) {
    // These two pairs sit in no selection panel, so they are grouped by hand. The vehicle kind
    // buttons rely on the parent their panel gives them.
    radioSet(this, {RadioButton10, RadioButton11});
    radioSet(this, {RadioButton12, RadioButton13});
    setObjectName(QStringLiteral("ExportAdditional"));

    // The hand cursor shows that the label is meant to be clicked, like a link.
    Label65->setCursor(Qt::PointingHandCursor);

    // A list's compact panel from its row of the list table; the page keeps the list.
    auto panel = [this](QListWidget*& list, const char* name, std::initializer_list<QWidget*> switches,
                        QLabel* note = nullptr) {
        // The name picks the row of the list table and has to match the member passed before it;
        // nothing here checks that the two belong together.
        const SelectionListPanel p =
            SelectionListPanel::forList(this, name, switches, SelectionListPanel::Form::Compact, note);
        // Writes through the reference into the page's member, which is null until this point. The
        // caller gets the surrounding panel to place, not the list.
        list = p.list;
        return p.panel;
    };
    // Lists that take a note label are the ones whose text asks for a selection. Each is the first
    // or only list of its tab.
    QWidget* list13 = panel(TntCheckListBox13, "TntCheckListBox13", {}, Label83);
    // A product group list takes two switches in this order: the one for grouping on the main
    // level, then the one that limits the export to the group.
    QWidget* list14 = panel(TntCheckListBox14, "TntCheckListBox14", {CheckBox59, CheckBox61});
    // A parts group list has the limiting switch first and the sort by GA_ID second, so the roles
    // are not in the same order as for product groups.
    QWidget* list22 = panel(TntCheckListBox22, "TntCheckListBox22", {CheckBox73, CheckBox82});
    QWidget* list15 = panel(TntCheckListBox15, "TntCheckListBox15", {}, Label84);
    QWidget* list16 = panel(TntCheckListBox16, "TntCheckListBox16", {CheckBox64, CheckBox65});
    QWidget* list23 = panel(TntCheckListBox23, "TntCheckListBox23", {CheckBox74, CheckBox83});
    // The three kind buttons move into this panel, which keeps them exclusive among themselves and
    // apart from the same trio in other panels.
    QWidget* list11 =
        panel(TntCheckListBox11, "TntCheckListBox11", {RadioButton20, RadioButton21, RadioButton22}, Label85);
    QWidget* list3 = panel(TntCheckListBox3, "TntCheckListBox3", {CheckBox37});
    QWidget* list26 = panel(TntCheckListBox26, "TntCheckListBox26", {CheckBox88, CheckBox89});
    QWidget* list27 = panel(TntCheckListBox27, "TntCheckListBox27", {CheckBox90, CheckBox91});
    // The maker list is optional here, so a switch stands where TntCheckListBox5 has a note: that
    // export walks the ticked makers and needs at least one.
    QWidget* list4 =
        panel(TntCheckListBox4, "TntCheckListBox4", {CheckBox40, RadioButton23, RadioButton24, RadioButton25});
    QWidget* list28 = panel(TntCheckListBox28, "TntCheckListBox28", {CheckBox92, CheckBox93});
    QWidget* list5 =
        panel(TntCheckListBox5, "TntCheckListBox5", {RadioButton26, RadioButton27, RadioButton28}, Label86);
    QWidget* list7 = panel(TntCheckListBox7, "TntCheckListBox7", {CheckBox44});
    QWidget* list6 = panel(TntCheckListBox6, "TntCheckListBox6", {CheckBox41, CheckBox45});
    QWidget* list24 = panel(TntCheckListBox24, "TntCheckListBox24", {CheckBox75, CheckBox84});
    QWidget* list10 = panel(TntCheckListBox10, "TntCheckListBox10", {}, Label87);
    QWidget* list9 = panel(TntCheckListBox9, "TntCheckListBox9", {CheckBox47, CheckBox48});
    QWidget* list25 = panel(TntCheckListBox25, "TntCheckListBox25", {CheckBox76, CheckBox85});
    QWidget* list8 =
        panel(TntCheckListBox8, "TntCheckListBox8", {CheckBox51, RadioButton29, RadioButton30, RadioButton31});
    QWidget* list29 = panel(TntCheckListBox29, "TntCheckListBox29", {}, Label88);
    QWidget* list30 = panel(TntCheckListBox30, "TntCheckListBox30", {CheckBox97, CheckBox98});
    QWidget* list31 = panel(TntCheckListBox31, "TntCheckListBox31", {CheckBox99, CheckBox100});
    QWidget* list32 = panel(TntCheckListBox32, "TntCheckListBox32", {}, Label94);
    QWidget* list33 = panel(TntCheckListBox33, "TntCheckListBox33", {CheckBox101, CheckBox102});
    QWidget* list34 = panel(TntCheckListBox34, "TntCheckListBox34", {CheckBox103, CheckBox104});

    // There are two kinds of brand: in TypArtOptions brands of parts are SUP_ID values, while
    // brands of cars are MFA_ID values.
    const QString brandsOfParts = QStringLiteral("Brands of parts");
    const QString brandsOfCars = QStringLiteral("Brands of cars");
    const QString productGroups = QStringLiteral("Product groups");
    const QString partsGroups = QStringLiteral("Parts groups");

    auto sheet = [this](const char* name, const QString& caption, QLayout* content) {
        withLayout(tabSheet(PageControl10, name, caption), content);
    };
    // The closing stretch holds the controls at the top. Tabs with lists need none, as the lists
    // take the spare height.
    sheet("TabSheet35", QStringLiteral("Images logos"),
          column({CheckBox33, row({CheckBox34, Label65, Item::stretch()}),
                  boxed(column({RadioButton10, RadioButton11})), Item::stretch()}));
    sheet("TabSheet36", QStringLiteral("Additional Information article"),
          column({CheckBox58, rowsPerFile(Label79, Edit41),
                  kindTabs({{"TabSheet51", brandsOfParts, list13},
                            {"TabSheet52", productGroups, list14},
                            {"TabSheet60", partsGroups, list22}})}));
    // This tab has no rows-per-file edit, since the export is about document files and not about
    // table rows.
    sheet("TabSheet37", QStringLiteral("PDF file"),
          column({CheckBox63, CheckBox66, boxed(column({RadioButton12, RadioButton13})), CheckBox95,
                  kindTabs({{"TabSheet53", brandsOfParts, list15},
                            {"TabSheet54", productGroups, list16},
                            {"TabSheet61", partsGroups, list23}})}));
    // Three tables share one row limit and a single vehicle list, which is placed directly instead
    // of in sub-tabs.
    sheet("TabSheet38", QStringLiteral("KBA / Mime / NUMBERPLATE module"),
          column({CheckBox53, CheckBox54, CheckBox55, rowsPerFile(Label77, Edit40), list11}));
    sheet("", QStringLiteral("  [QVR_ART_ID]=>[STR_ID]  "),
          column({CheckBox35, rowsPerFile(Label72, Edit38), CheckBox38,
                  kindTabs({{"TabSheet64", brandsOfParts, list3},
                            {"TabSheet65", productGroups, list26},
                            {"TabSheet66", partsGroups, list27}})}));
    // CheckBox39 stands above the sub-tabs because it changes the columns of the table and belongs
    // to neither list.
    sheet("", QStringLiteral("  [QVR_TYP_ID]=>[STR_ID]  "),
          column({CheckBox36, rowsPerFile(Label73, Edit39), CheckBox39,
                  kindTabs({{"TabSheet67", brandsOfCars, list4}, {"TabSheet68", productGroups, list28}})}));
    // The sub-tabs follow the order of TypArtOptions: makers, brands, nodes, generics.
    sheet("", QStringLiteral("[QVR_TYP_ID]=>[QVR_ART_ID]"),
          column({CheckBox42, rowsPerFile(Label64, Edit35),
                  kindTabs({{"TabSheet43", brandsOfCars, list5},
                            {"TabSheet45", brandsOfParts, list7},
                            {"TabSheet44", productGroups, list6},
                            {"TabSheet62", partsGroups, list24}})}));
    // The article leads this table, so the brands of parts come first and the car makers with
    // their kind buttons last.
    sheet("", QStringLiteral("[QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]"),
          column({CheckBox52, rowsPerFile(Label74, Edit36), CheckBox124, CheckBox174,
                  kindTabs({{"TabSheet49", brandsOfParts, list10},
                            {"TabSheet48", productGroups, list9},
                            {"TabSheet63", partsGroups, list25},
                            {"TabSheet47", brandsOfCars, list8}})}));
    sheet("", QStringLiteral("[NEW_QVR_ART_ID]=>[OLD_QVR_ART_ID]"),
          column({CheckBox94, rowsPerFile(Label68, Edit42),
                  kindTabs({{"TabSheet70", brandsOfParts, list29},
                            {"TabSheet71", productGroups, list30},
                            {"TabSheet72", partsGroups, list31}})}));
    sheet("", QStringLiteral("Export PRICE LIST"),
          column({CheckBox96, rowsPerFile(Label93, Edit43),
                  kindTabs({{"TabSheet75", brandsOfParts, list32},
                            {"TabSheet76", productGroups, list33},
                            {"TabSheet77", partsGroups, list34}})}));
    sheet("TabSheet108", QStringLiteral("Table groups of spare parts"),
          column({CheckBox151, rowsPerFile(Label133, Edit74), Item::stretch()}));

    setLayout(column({PageControl10}));
    // layout() returns null until setLayout has run, so the margins can only be set after it.
    layout()->setContentsMargins(4, 4, 4, 4);

    // Radio buttons only after the layout has given each group its own parent.
    for (QRadioButton* r : {RadioButton10, RadioButton20, RadioButton23, RadioButton26, RadioButton29})
        r->setChecked(true);
}
