/*
 * Builds the options page of the site generator: it takes the controls that the header's member
 * initializers have already created, fills and restricts them, and arranges them in nested tabs.
 * The helpers in the anonymous namespace turn groups of controls into parentless widgets, which
 * the constructor nests until setLayout() ties the finished tree to the page. Order matters in two
 * places: margins can be changed only once a layout is installed, and the starting radio button is
 * checked last. The constructor itself makes no signal connections.
 */
#include "site/ui/SiteCreatorPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "selection/ui/SelectionListPanel.h"

#include <QGridLayout>
#include <QStyle>

#include <tuple>
#include <utility>

using namespace PageLayout;

namespace {

// A style-sheet or script list with its working edit and its pick, add, delete and open buttons.
QWidget* assetList(QListWidget* list, QLineEdit* edit, QToolButton* pick, QToolButton* addButton, QToolButton* remove,
                   QToolButton* open, bool css) {
    // The flag changes only the tool tips: with css true the pick button says "Open path to
    // css-file", otherwise "Open path to js-file". The four button parameters have the same type,
    // so the compiler cannot notice a swapped pair. Callers must keep the order pick, add, delete,
    // open, which is "...", "+", "-", "Open" in the header.
    const QString kind = css ? QStringLiteral("css-file") : QStringLiteral("js-file");
    pick->setToolTip(QStringLiteral("Open path to ") + kind);
    addButton->setToolTip(QStringLiteral("Add to the list of path to ") + kind);
    remove->setToolTip(QStringLiteral("Deleting the selected position"));
    open->setToolTip(QStringLiteral("Opening for editing the selected file"));
    // Created without a parent; it gets one when the layout that holds it is installed on a
    // widget, and that parent then deletes it.
    auto* w = new QWidget;
    withLayout(w, column({row({edit, pick, addButton}), list, row({remove, open, Item::stretch()})}));
    return w;
}

// The "Additionally", "Stylesheet" and "Script" tabs of one kind of page; the last two are named
// by the page kind's number so that their captions follow the window language.
QTabWidget* pageTabs(int kind, const char* extraName, QWidget* extra, QWidget* css, QWidget* js) {
    auto* tabs = new QTabWidget;
    // A null extra leaves this tab out, and extraName is then not used. The commodity group page
    // relies on this and has just the other two tabs.
    if (extra)
        withLayout(tabSheet(tabs, extraName, QStringLiteral("Additionally")), column({extra}));
    // Kind 1 gives "TabSheetCss1" and "TabSheetJs1". The constructor passes 1 for brands, 2 for
    // models, 3 for types and 4 for commodity groups; a repeated number would give two sheets the
    // same name. constData() points into these local arrays, so the names are valid only until the
    // function returns.
    const QByteArray cssName = "TabSheetCss" + QByteArray::number(kind);
    const QByteArray jsName = "TabSheetJs" + QByteArray::number(kind);
    withLayout(tabSheet(tabs, cssName.constData(), QStringLiteral("Stylesheet")), column({css}));
    withLayout(tabSheet(tabs, jsName.constData(), QStringLiteral("Script")), column({js}));
    return tabs;
}

// Grid of label and field pairs. Only column 1 is given a stretch factor here, so the fields take
// the extra width when the window grows. A pair has room for one widget on each side, so a field
// with a button beside it is first joined through contentOf().
QGridLayout* labelled(std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
    QGridLayout* grid = pairGrid(rows);
    grid->setColumnStretch(1, 1);
    return grid;
}

// Wraps a layout in a plain widget so that it can go where a widget is required, as in a
// labelled() pair or in scrollable(). setLayout() hands the layout to the new widget and makes the
// controls inside it children of that widget.
QWidget* contentOf(QLayout* layout) {
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

} // namespace

// The default member initializers have run before this body starts, so the pointers made with
// add() can be used at once. The three TntCheckListBox pointers are still null here and are filled
// in further down.
SiteCreatorPage::SiteCreatorPage(QWidget* parent) : PageBase(parent) {
    // Qt makes radio buttons with a common parent exclude each other unless they are in a button
    // group, so each independent choice is named as its own set. RadioButton32 to RadioButton34
    // are not in these sets because they go to SelectionListPanel below.
    radioSet(this, {RadioButton35, RadioButton36});
    radioSet(this, {RadioButton41, RadioButton42, RadioButton43});
    radioSet(this, {RadioButton37, RadioButton38});
    radioSet(this, {RadioButton53, RadioButton54});
    radioSet(this, {RadioButton55, RadioButton56});
    radioSet(this, {RadioButton57, RadioButton58});
    setObjectName(QStringLiteral("TabSheet78"));

    // clang-format off
    ComboBox11->addItems({
        "ab", "az", "ay", "sq", "en", "en-us", "ar", "hy", "as", "af", "ba", "be", "bn", "bg", "br", "cy", "hu",
        "vi", "gl", "nl", "el", "ka", "gn", "da", "zu", "iw", "ji", "in", "ia", "ga", "is", "es", "it", "kk", "km",
        "ca", "ks", "qu", "ky", "zh", "ko", "co", "ku", "lo", "lv", "la", "lt", "mg", "ms", "mt", "mi", "mk", "mo",
        "mn", "na", "de", "ne", "no", "pa", "fa", "pl", "pt", "ps", "rm", "ro", "ru", "sm", "sa", "sr", "sk", "sl",
        "so", "sw", "su", "tl", "tg", "th", "ta", "tt", "bo", "to", "tr", "tk", "uz", "uk", "ur", "fj", "fi", "fr",
        "fy", "ha", "hi", "hr", "cs", "sv", "eo", "et", "jw", "ja"});
    // Some entries carry an alias after a slash, as in "iso-8859-1 / latin1", so the current text
    // of this box is not always a bare charset name.
    ComboBox12->addItems({
        "big5", "cp-932", "cp-936", "cp-950", "euc-cn", "euc-jp", "euc-kr", "euc-tw", "gb2312", "hz-gb-2312",
        "isiri-3342", "iso-10646-ucs-2", "iso-2022-jp", "iso-2022-kr", "iso-8859-1 / latin1", "iso-8859-15 / latin9",
        "iso-8859-2 / latin2", "iso-8859-3 / latin3", "iso-8859-4", "iso-8859-5", "iso-8859-6 / asmo-708",
        "iso-8859-7", "iso-8859-8*", "iso-8859-8-i", "iso-8859-9 / latin5", "koi8", "koi8-r",
        "ks_c_5601-1987 / ksc5601", "macintosh", "shift_jis", "us-ascii", "utf-7", "utf-8", "windows-1250",
        "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
        "windows-1257", "windows-1258", "windows-874 / tis-620", "x-mac-arabic", "x-mac-ce", "x-mac-chinesesimp",
        "x-mac-chinesetrad", "x-mac-cyrillic", "x-mac-greek", "x-mac-hebrew", "x-mac-icelandic", "x-mac-japanese",
        "x-mac-korean", "x-mac-roman", "x-mac-turkish"});
    // clang-format on
    ComboBox11->setEditable(true);
    // Being editable, both boxes accept text that is not in their lists, so a reader has to go by
    // the current text and not by the index alone. ComboBox7 stays limited to its four link
    // targets.
    ComboBox12->setEditable(true);
    ComboBox7->addItems(
        {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top")});

    // Always written by the generator, so ticked and not to be switched off.
    for (QCheckBox* c : {CheckBox109, CheckBox110, CheckBox116, CheckBox117, CheckBox118}) {
        // A disabled box still reports isChecked() as true, so code that reads these options needs
        // no special case for them.
        c->setChecked(true);
        c->setEnabled(false);
    }
    for (QLabel* link : {Label152, Label154, Label155})
        link->setCursor(Qt::PointingHandCursor);
    // Fields for short values: a column count, image formats, URL separators and the home page
    // name. This is only an upper limit, so a layout may still make them narrower.
    for (QLineEdit* e : {Edit44, Edit48, Edit73, Edit72, Edit92, Edit69, Edit65, Edit76})
        e->setMaximumWidth(120);
    SpeedButton176->setToolTip(QStringLiteral("CREATE AND OPEN HOME PAGE TO VIEW"));
    Image5->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    SpeedButton224->setToolTip(QStringLiteral("add the path to the selected folder"));
    SpeedButton315->setToolTip(QStringLiteral("add all paths to folders located below the selected folder"));
    SpeedButton222->setToolTip(QStringLiteral("remove the selected row"));
    SpeedButton314->setToolTip(QStringLiteral("Clear list"));
    DirectoryListBox1->setToolTip(
        QStringLiteral("to be able to quickly add to the list of the name directory, press the button [+]"));
    // Rows are kept in sorted order and not in the order they were added, so a row number can
    // change after an insertion.
    ListBox12->setSortingEnabled(true);

    // SELECTION OF CAR: the brands, model and type pages
    auto* brandPage = contentOf(column(
        {labelled({{Label99, TntEdit2}}),
         contentOf(row({RadioButton35, RadioButton36, Label100, Edit44, Item::stretch()})), CheckBox108,
         labelled({{Label101, contentOf(row({Edit45, SpeedButton181}))}, {Label102, Edit48}}), Item::stretch()}));
    withLayout(
        tabSheet(PageControl19, "TabSheet79", QStringLiteral("Choosing a brand of car")),
        column({pageTabs(
            1, "TabSheet88", scrollable(brandPage),
            assetList(ListBox4, Edit46, SpeedButton194, SpeedButton195, SpeedButton192, SpeedButton182, true),
            assetList(ListBox2, Edit47, SpeedButton184, SpeedButton185, SpeedButton183, SpeedButton186, false))}));
    auto* modelPage = contentOf(
        column({labelled({{Label98, TntEdit1}}), Label107,
                labelled({{Label112, TntEdit5}, {Label113, TntEdit6}, {Label114, TntEdit7}}), Item::stretch()}));
    withLayout(
        tabSheet(PageControl19, "TabSheet80", QStringLiteral("Choosing a model of car")),
        column({pageTabs(
            2, "TabSheet97", scrollable(modelPage),
            assetList(ListBox3, Edit52, SpeedButton189, SpeedButton190, SpeedButton188, SpeedButton191, true),
            assetList(ListBox5, Edit53, SpeedButton196, SpeedButton197, SpeedButton193, SpeedButton198, false))}));
    // The stretch under the second column of boxes keeps its three entries at the top, level with
    // the first three of the four on the left.
    auto* typePage =
        contentOf(column({labelled({{Label103, TntEdit3}}), Label104,
                          row({column({CheckBox109, CheckBox110, CheckBox111, CheckBox112}),
                               column({CheckBox113, CheckBox114, CheckBox115, Item::stretch()}), Item::stretch()}),
                          Label121,
                          labelled({{Label125, TntEdit11},
                                    {Label126, TntEdit9},
                                    {Label127, TntEdit8},
                                    {Label138, TntEdit12},
                                    {Label139, TntEdit17}}),
                          Item::stretch()}));
    withLayout(
        tabSheet(PageControl19, "TabSheet81", QStringLiteral("Choosing a type of car")),
        column({pageTabs(
            3, "TabSheet82", scrollable(typePage),
            assetList(ListBox6, Edit54, SpeedButton200, SpeedButton201, SpeedButton199, SpeedButton202, true),
            assetList(ListBox7, Edit55, SpeedButton204, SpeedButton205, SpeedButton203, SpeedButton206, false))}));
    const auto compact = SelectionListPanel::Form::Compact;
    const SelectionListPanel carList = SelectionListPanel::forList(
        this, "TntCheckListBox35", {RadioButton32, RadioButton33, RadioButton34}, compact, Label95);
    // The panel is only needed for the layout; the page keeps the list pointer so that other code
    // can read the chosen cars.
    TntCheckListBox35 = carList.list;
    auto* cars = row({carList.panel, PageControl19});
    // Stretch factors 2 and 3 share the width 40 to 60: of 1000 free pixels the list gets about
    // 400 and the tabs 600, as far as minimum sizes allow. The group and parts sheets use the same
    // split.
    cars->setStretch(0, 2);
    cars->setStretch(1, 3);
    withLayout(tabSheet(PageControl20, "TabSheet83", QStringLiteral("SELECTION OF CAR")), cars);

    // SELECTION OF COMMODITY GROUP
    const SelectionListPanel groupList =
        SelectionListPanel::forList(this, "TntCheckListBox37", {CheckBox107}, compact, Label97);
    TntCheckListBox37 = groupList.list;
    auto* groups = row({groupList.panel, column({labelled({{Label105, TntEdit4}}),
                                                 pageTabs(4, "", nullptr,
                                                          assetList(ListBox8, Edit49, SpeedButton207, SpeedButton208,
                                                                    SpeedButton187, SpeedButton209, true),
                                                          assetList(ListBox9, Edit50, SpeedButton211, SpeedButton212,
                                                                    SpeedButton210, SpeedButton213, false))})});
    groups->setStretch(0, 2);
    groups->setStretch(1, 3);
    withLayout(tabSheet(PageControl20, "TabSheet84", QStringLiteral("SELECTION OF COMMODITY GROUP")), groups);

    // SELECTION OF SPARE PARTS: the parts table, the pictures and the buy link
    auto* fields = new QGridLayout;
    // Row 0 holds the two captions; the numbered rows start below it.
    fields->addWidget(Label106, 0, 0);
    fields->addWidget(Label108, 0, 1);
    // Each sortable column pairs its check box with the radio button that sorts by it. All three
    // boxes are locked on above, so the sort choice never refers to a column that is switched off.
    const std::pair<QCheckBox*, QRadioButton*> sortable[] = {
        {CheckBox116, RadioButton41}, {CheckBox117, RadioButton42}, {CheckBox118, RadioButton43}};
    // The three pairs take rows 1 to 3 and leave line at 4, so the five boxes without a sort
    // button continue in rows 4 to 8.
    int line = 1;
    for (auto [box, radio] : sortable) {
        fields->addWidget(box, line, 0);
        fields->addWidget(radio, line++, 1);
    }
    for (QCheckBox* box : {CheckBox120, CheckBox121, CheckBox122, CheckBox137, CheckBox125})
        fields->addWidget(box, line++, 0);
    // Column 2 is empty and takes the spare width, which keeps the radio buttons close to their
    // boxes.
    fields->setColumnStretch(2, 1);
    auto* partsTable = contentOf(column({contentOf(fields), add<QLabel>("LabelPartsHeaders", QStringLiteral("Names of the table header")),
                                         labelled({{Label140, Edit62},
                                                   {Label141, Edit61},
                                                   {Label142, Edit60},
                                                   {Label143, Edit66},
                                                   {Label144, Edit64},
                                                   {Label145, Edit63}}),
                                         Item::stretch()}));
    withLayout(tabSheet(PageControl25, "TabSheet96", QStringLiteral("Additionally")), column({scrollable(partsTable)}));

    withLayout(GroupBox7,
               column({Label110,
                       row({column({DriveComboBox1, DirectoryListBox1}),
                            column({SpeedButton224, SpeedButton315, SpeedButton222, SpeedButton314, Item::stretch()}),
                            ListBox12})}));
    withLayout(
        tabSheet(PageControl25, "TabSheet98", QStringLiteral("Image")),
        column({labelled({{Label130, contentOf(row({Edit57, SpeedButton179}))}, {Label131, Edit73}}), GroupBox7}));

    auto* pieces = new QGridLayout;
    pieces->addWidget(add<QLabel>("LabelUrlSeparators", QStringLiteral("separator")), 0, 2);
    const std::tuple<QCheckBox*, QLabel*, QLineEdit*> urlPieces[] = {{CheckBox140, Label117, Edit72},
                                                                     {CheckBox142, Label176, Edit92},
                                                                     {CheckBox143, Label120, Edit69},
                                                                     {CheckBox147, Label122, Edit65}};
    // Restarts the shared counter, since this is a new grid: row 0 has the separator caption in
    // column 2, and the four URL pieces fill rows 1 to 4.
    line = 1;
    for (auto [box, label, separator] : urlPieces) {
        pieces->addWidget(box, line, 0);
        pieces->addWidget(label, line, 1);
        pieces->addWidget(separator, line++, 2);
    }
    pieces->setColumnStretch(3, 1);
    withLayout(tabSheet(PageControl25, "TabSheet103", QStringLiteral("Page of BUY SPARE PARTS")),
               column({labelled({{Label116, ComboBox7}, {Label115, TntEdit10}}), pieces, Item::stretch()}));

    // The empty list means that this panel gets no radio buttons or check box of its own, unlike
    // the car and group panels.
    const SelectionListPanel partList = SelectionListPanel::forList(this, "TntCheckListBox36", {}, compact, Label96);
    TntCheckListBox36 = partList.list;
    auto* parts = row({partList.panel, PageControl25});
    parts->setStretch(0, 2);
    parts->setStretch(1, 3);
    withLayout(tabSheet(PageControl20, "TabSheet85", QStringLiteral("SELECTION OF SPARE PARTS")), parts);

    // The site's own id-list filter
    auto* filter = new QGroupBox;
    withLayout(filter, column({CheckBox131, row({Edit77, SpeedButton317}), Label151, Label152, CheckBox132,
                               row({Edit78, SpeedButton318}), Label153, Label154, Label155}));
    withLayout(tabSheet(PageControl20, "TabSheet100",
                        QStringLiteral("CONNECTING THE NEEDED LIST OF CARS AND PARTS (additional filter)")),
               column({filter, Item::stretch()}));

    // BUILD SITE
    const std::pair<QGroupBox*, std::tuple<QCheckBox*, QRadioButton*, QRadioButton*, QLineEdit*>> keywords[] = {
        {GroupBox6, {CheckBox134, RadioButton37, RadioButton38, TntEdit13}},
        {GroupBox8, {CheckBox136, RadioButton53, RadioButton54, TntEdit14}},
        {GroupBox9, {CheckBox148, RadioButton55, RadioButton56, TntEdit15}},
        {GroupBox10, {CheckBox149, RadioButton57, RadioButton58, TntEdit16}}};
    for (auto& [group, controls] : keywords) {
        // Structured bindings cannot be nested, so the tuple is unpacked in a second step. It
        // copies four pointers, not the controls.
        auto [create, fromList, ownText, text] = controls;
        withLayout(group, column({create, fromList, row({ownText, text})}));
    }
    auto* build = contentOf(column(
        {labelled(
             {{Label109, ComboBox12}, {Label111, ComboBox11}, {Label123, contentOf(row({Edit59, SpeedButton242}))}}),
         Label128, labelled({{Label129, Edit51}, {Label134, Edit56}, {Label137, Edit58}, {Label118, Edit67}}), Label124,
         row({GroupBox6, GroupBox8}), row({GroupBox9, GroupBox10}),
         labelled({{Label132, contentOf(row({TntEdit20, SpeedButton244}))},
                   {Label135, contentOf(row({Edit76, new QLabel(QStringLiteral(".html")), Item::stretch()}))}}),
         row({SpeedButton243, SpeedButton176, Item::stretch(), Image5}), Item::stretch()}));
    // The sheet is kept in a variable because its layout() is null until withLayout() has run, so
    // the margins can be cleared only afterwards. Without margins the scroll area reaches the
    // edges of the tab.
    auto* sheet86 = tabSheet(PageControl20, "TabSheet86", QStringLiteral("BUILD SITE"));
    withLayout(sheet86, column({scrollable(build)}));
    sheet86->layout()->setContentsMargins(0, 0, 0, 0);

    setLayout(column({PageControl20}));
    layout()->setContentsMargins(4, 4, 4, 4);

    // Only after the layout has given each radio group its own parent.
    RadioButton32->setChecked(true);
}
