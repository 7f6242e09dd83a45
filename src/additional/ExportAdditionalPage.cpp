/*
 * Builds the option page for the additional exports. The widgets already exist when the
 * constructor body runs, because the header's member initializers make them. The constructor sets
 * the starting states, groups each selection list with its buttons and options into a panel, and
 * then spreads the panels over the tabs of PageControl10. Tabs with several lists get a second,
 * inner tab widget. Radio buttons are selected last, once their final parents are in place. No
 * signals are connected here, so the page only arranges and presets its widgets.
 */
#include "additional/ExportAdditionalPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/SelectionListPanel.h"

#include <tuple>

using namespace PageLayout;

namespace {

// One inner tab as plain data: kindTabs passes the name and caption on to tabSheet and puts the
// content into the new tab's layout. The struct owns nothing; name points to a string literal and
// content to a panel that Qt's parent chain takes over.
struct Sheet {
    const char* name;
    QString caption;
    QWidget* content;
};

// The sub-tabs of one export, one per kind of selection list.
QTabWidget* kindTabs(std::initializer_list<Sheet> sheets) {
    // Created without a parent, so the caller has to put the result into a layout that gets
    // installed on a widget; that gives it an owner. The sheets are used up before the return, so
    // the temporary initializer list of the call lives long enough.
    auto* tabs = new QTabWidget;
    for (const Sheet& s : sheets)
        withLayout(tabSheet(tabs, s.name, s.caption), column({s.content}));
    return tabs;
}

QHBoxLayout* rowsPerFile(QLabel* label, QLineEdit* edit) {
    // The width cap and the trailing stretch work together: the edit stays short, and the spare
    // width of the row gathers at its right instead of pulling label and edit apart.
    edit->setMaximumWidth(120);
    return row({label, edit, Item::stretch()});
}

} // namespace

// The order of the steps matters: check box presets can come at any point, but panels must exist
// before the tabs that take them, and radio buttons must wait for the tabs. Any new widget needs a
// place in one of the calls below as well as a member in the header.
ExportAdditionalPage::ExportAdditionalPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ExportAdditional"));

    // Designed states: the defaults a first start shows.
    for (QCheckBox* c : {CheckBox66, CheckBox64, CheckBox95, CheckBox97, CheckBox101})
        c->setChecked(true);
    // Marks the label as something to click. A plain QLabel has no clicked signal, so the cursor
    // alone triggers nothing.
    Label65->setCursor(Qt::PointingHandCursor);

    // The five buttons go in the order loader, toggle, dump, save, restore, which is not the order
    // of their numbers: here 99, 101, 100. All have the same type, so the compiler accepts a
    // swapped pair without a word. The braces hold the options shown with the list, and the last
    // argument, where given, is the hint label.
    QWidget* list13 = SelectionListPanel::arrange(TntCheckListBox13, SpeedButton99, SpeedButton101, SpeedButton100, SpeedButton256, SpeedButton257, {}, Label83);
    QWidget* list14 = SelectionListPanel::arrange(TntCheckListBox14, SpeedButton102, SpeedButton104, SpeedButton103, SpeedButton258, SpeedButton259, {CheckBox59, CheckBox61});
    QWidget* list22 = SelectionListPanel::arrange(TntCheckListBox22, SpeedButton128, SpeedButton130, SpeedButton129, SpeedButton260, SpeedButton261, {CheckBox73, CheckBox82});
    QWidget* list15 = SelectionListPanel::arrange(TntCheckListBox15, SpeedButton105, SpeedButton107, SpeedButton106, SpeedButton262, SpeedButton263, {}, Label84);
    QWidget* list16 = SelectionListPanel::arrange(TntCheckListBox16, SpeedButton108, SpeedButton110, SpeedButton109, SpeedButton264, SpeedButton265, {CheckBox64, CheckBox65});
    QWidget* list23 = SelectionListPanel::arrange(TntCheckListBox23, SpeedButton131, SpeedButton133, SpeedButton132, SpeedButton266, SpeedButton267, {CheckBox74, CheckBox83});
    // This list carries a radio group and a hint together. The three radio buttons have to stay in
    // one panel, since Qt makes them exclusive only among siblings.
    QWidget* list11 = SelectionListPanel::arrange(TntCheckListBox11, SpeedButton92, SpeedButton94, SpeedButton93, SpeedButton268, SpeedButton269, {RadioButton20, RadioButton21, RadioButton22}, Label85);
    QWidget* list3 = SelectionListPanel::arrange(TntCheckListBox3, SpeedButton67, SpeedButton69, SpeedButton68, SpeedButton270, SpeedButton271, {CheckBox37});
    QWidget* list26 = SelectionListPanel::arrange(TntCheckListBox26, SpeedButton141, SpeedButton143, SpeedButton142, SpeedButton272, SpeedButton273, {CheckBox88, CheckBox89});
    QWidget* list27 = SelectionListPanel::arrange(TntCheckListBox27, SpeedButton144, SpeedButton146, SpeedButton145, SpeedButton274, SpeedButton275, {CheckBox90, CheckBox91});
    QWidget* list4 = SelectionListPanel::arrange(TntCheckListBox4, SpeedButton70, SpeedButton72, SpeedButton71, SpeedButton276, SpeedButton277, {CheckBox40, RadioButton23, RadioButton24, RadioButton25});
    QWidget* list28 = SelectionListPanel::arrange(TntCheckListBox28, SpeedButton147, SpeedButton149, SpeedButton148, SpeedButton278, SpeedButton279, {CheckBox92, CheckBox93});
    // From here the save and restore buttons still follow the order of these calls: each list
    // takes the next two numbers, from 256 and 257 for the first to 306 and 307 for the last.
    QWidget* list5 = SelectionListPanel::arrange(TntCheckListBox5, SpeedButton73, SpeedButton75, SpeedButton74, SpeedButton280, SpeedButton281, {RadioButton26, RadioButton27, RadioButton28}, Label86);
    QWidget* list7 = SelectionListPanel::arrange(TntCheckListBox7, SpeedButton79, SpeedButton81, SpeedButton80, SpeedButton282, SpeedButton283, {CheckBox44});
    QWidget* list6 = SelectionListPanel::arrange(TntCheckListBox6, SpeedButton76, SpeedButton78, SpeedButton77, SpeedButton284, SpeedButton285, {CheckBox41, CheckBox45});
    QWidget* list24 = SelectionListPanel::arrange(TntCheckListBox24, SpeedButton134, SpeedButton136, SpeedButton135, SpeedButton286, SpeedButton287, {CheckBox75, CheckBox84});
    QWidget* list10 = SelectionListPanel::arrange(TntCheckListBox10, SpeedButton88, SpeedButton90, SpeedButton89, SpeedButton288, SpeedButton289, {}, Label87);
    QWidget* list9 = SelectionListPanel::arrange(TntCheckListBox9, SpeedButton85, SpeedButton87, SpeedButton86, SpeedButton290, SpeedButton291, {CheckBox47, CheckBox48});
    // The numbers jump from 137 to 140 and 139 here, so button numbers cannot be computed from a
    // neighbouring list.
    QWidget* list25 = SelectionListPanel::arrange(TntCheckListBox25, SpeedButton137, SpeedButton140, SpeedButton139, SpeedButton292, SpeedButton293, {CheckBox76, CheckBox85});
    QWidget* list8 = SelectionListPanel::arrange(TntCheckListBox8, SpeedButton82, SpeedButton84, SpeedButton83, SpeedButton294, SpeedButton295, {CheckBox51, RadioButton29, RadioButton30, RadioButton31});
    QWidget* list29 = SelectionListPanel::arrange(TntCheckListBox29, SpeedButton150, SpeedButton152, SpeedButton151, SpeedButton296, SpeedButton297, {}, Label88);
    QWidget* list30 = SelectionListPanel::arrange(TntCheckListBox30, SpeedButton153, SpeedButton155, SpeedButton154, SpeedButton298, SpeedButton299, {CheckBox97, CheckBox98});
    QWidget* list31 = SelectionListPanel::arrange(TntCheckListBox31, SpeedButton158, SpeedButton160, SpeedButton159, SpeedButton300, SpeedButton301, {CheckBox99, CheckBox100});
    QWidget* list32 = SelectionListPanel::arrange(TntCheckListBox32, SpeedButton163, SpeedButton165, SpeedButton164, SpeedButton302, SpeedButton303, {}, Label94);
    QWidget* list33 = SelectionListPanel::arrange(TntCheckListBox33, SpeedButton166, SpeedButton168, SpeedButton167, SpeedButton304, SpeedButton305, {CheckBox101, CheckBox102});
    QWidget* list34 = SelectionListPanel::arrange(TntCheckListBox34, SpeedButton169, SpeedButton171, SpeedButton170, SpeedButton306, SpeedButton307, {CheckBox103, CheckBox104});

    // The inner tabs of different exports share these captions, so a change of wording here
    // reaches each tab showing that kind of list.
    const QString brandsOfParts = QStringLiteral("Brands of parts");
    const QString brandsOfCars = QStringLiteral("Brands of cars");
    const QString productGroups = QStringLiteral("Product groups");
    const QString partsGroups = QStringLiteral("Parts groups");

    // Adds one tab to PageControl10 and installs its content at once. The order of the calls below
    // follows the page numbers in the header's comments, so a call inserted in the middle shifts
    // the later pages against those numbers.
    auto sheet = [this](const char* name, const QString& caption, QLayout* content) {
        withLayout(tabSheet(PageControl10, name, caption), content);
    };
    // The box keeps the two naming choices apart from other radio buttons, and the closing stretch
    // pushes the few controls to the top, as there is no list to fill the tab.
    sheet("TabSheet35", QStringLiteral("Images logos"),
          column({CheckBox33, row({CheckBox34, Label65, Item::stretch()}), boxed(column({RadioButton10, RadioButton11})),
                  Item::stretch()}));
    sheet("TabSheet36", QStringLiteral("Additional Information article"),
          column({CheckBox58, rowsPerFile(Label79, Edit41),
                  kindTabs({{"TabSheet51", brandsOfParts, list13},
                            {"TabSheet52", productGroups, list14},
                            {"TabSheet60", partsGroups, list22}})}));
    // CheckBox95 stands outside the inner tabs, so it stays visible whichever selection list is
    // open.
    sheet("TabSheet37", QStringLiteral("PDF file"),
          column({CheckBox63, CheckBox66, boxed(column({RadioButton12, RadioButton13})), CheckBox95,
                  kindTabs({{"TabSheet53", brandsOfParts, list15},
                            {"TabSheet54", productGroups, list16},
                            {"TabSheet61", partsGroups, list23}})}));
    // With a single selection list there is nothing to switch between, so the panel goes straight
    // into the column without kindTabs.
    sheet("TabSheet38", QStringLiteral("KBA / Mime / NUMBERPLATE module"),
          column({CheckBox53, CheckBox54, CheckBox55, rowsPerFile(Label77, Edit40), list11}));
    sheet("", QStringLiteral("  [QVR_ART_ID]=>[STR_ID]  "),
          column({CheckBox35, rowsPerFile(Label72, Edit38), CheckBox38,
                  kindTabs({{"TabSheet64", brandsOfParts, list3},
                            {"TabSheet65", productGroups, list26},
                            {"TabSheet66", partsGroups, list27}})}));
    sheet("", QStringLiteral("  [QVR_TYP_ID]=>[STR_ID]  "),
          column({CheckBox36, rowsPerFile(Label73, Edit39), CheckBox39,
                  kindTabs({{"TabSheet67", brandsOfCars, list4}, {"TabSheet68", productGroups, list28}})}));
    // The panels are all plain QWidget pointers, so a list placed under the wrong caption still
    // compiles. Here the order is 5, 7, 6, 24: follow the caption, not the number.
    sheet("", QStringLiteral("[QVR_TYP_ID]=>[QVR_ART_ID]"),
          column({CheckBox42, rowsPerFile(Label64, Edit35),
                  kindTabs({{"TabSheet43", brandsOfCars, list5},
                            {"TabSheet45", brandsOfParts, list7},
                            {"TabSheet44", productGroups, list6},
                            {"TabSheet62", partsGroups, list24}})}));
    // The same four kinds of list as on the tab before, but with the brands of parts first and the
    // brands of cars last.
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

    // Installing the layout makes PageControl10 fill the page and resize with it.
    setLayout(column({PageControl10}));
    // Has to follow setLayout, because layout() returns null until a layout is installed.
    layout()->setContentsMargins(4, 4, 4, 4);

    // Radio buttons only after the layout has given each group its own parent.
    for (QRadioButton* r : {RadioButton10, RadioButton13, RadioButton20, RadioButton23, RadioButton26, RadioButton29})
        r->setChecked(true);
}
