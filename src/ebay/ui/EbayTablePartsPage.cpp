/*
 * Builds the spare parts page: the constructor gives the widgets their defaults, arranges them in
 * six scrolling tabs and puts those into Sections. Helper layouts do the repeated work: ColumnGrid
 * pairs an option with its header edit, and section wraps a finished layout into a tab. Widgets
 * exist before the body runs, so defaults and layout can be set in separate passes. Only
 * CheckBox99 changes the page while it is in use; its handler is also called once at the end to
 * set the first state.
 */
#include "ebay/ui/EbayTablePartsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace PageLayout;
using namespace EbayControls;

namespace {

// A tab of the page whose content scrolls.
QWidget* section(QLayout* content) {
    // Created without a parent; addTab at the end of the constructor hands the page to the tab
    // widget, which then owns it. A section that is never added to a tab would stay without an
    // owner.
    auto* page = new QWidget;
    content->setContentsMargins(6, 6, 6, 6);
    setScrolledContent(page, content);
    return page;
}

QGroupBox* group(QWidget* owner, const char* name, const char* title, QLayout* layout) {
    return withLayout(make<QGroupBox>(owner, name, QString::fromUtf8(title)), layout);
}

// Options in the first column, the header edits under one "Name column" caption beside them.
struct ColumnGrid {
    // The struct doesn't own the grid: it has no destructor, and the grid must be placed in
    // another layout, which takes it over. The struct itself may then go out of scope.
    QGridLayout* grid = new QGridLayout;
    // Row 0 holds the caption, so options start in row 1.
    int line = 1;
    ColumnGrid() { grid->addWidget(new QLabel(QStringLiteral("Name column")), 0, 1); }
    // A null header leaves the second cell empty, but the option still uses up its row.
    void add(QWidget* option, QLineEdit* header) {
        grid->addWidget(option, line, 0);
        if (header) {
            header->setMinimumWidth(230);
            grid->addWidget(header, line, 1);
        }
        ++line;
    }
    // Covers both columns, for settings that belong to the option in the row above. It uses the
    // current row and moves on, so calls to add and span can be mixed freely.
    void span(QLayout* layout) { grid->addLayout(layout, line++, 0, 1, 2); }
};

} // namespace

EbayTablePartsPage::EbayTablePartsPage(QWidget* parent) : PageBase(parent) {
    // Each pair is one choice. Qt by default treats the radio buttons of one parent as a single
    // choice, so without separate sets checking RadioButton15 could clear RadioButton13.
    radioSet(this, {RadioButton22, RadioButton23});
    radioSet(this, {RadioButton13, RadioButton14});
    radioSet(this, {RadioButton15, RadioButton16});
    radioSet(this, {RadioButton20, RadioButton21});
    radioSet(this, {RadioButton26, RadioButton27});
    setObjectName(QStringLiteral("EbayTablePartsPage"));
    pictureButton(SpeedButton37, QStyle::SP_MediaPlay, QStringLiteral("Export data tables spare parts"));
    pictureButton(SpeedButton38, QStyle::SP_MediaStop, QStringLiteral("Stop the export"));
    Label140->setVisible(false);
    Edit49->setText(QStringLiteral("10000"));
    shortEdit(Edit49);
    // These options are fixed: ticked and then disabled, so the user sees them but can't turn them
    // off. Disabling doesn't stop code from changing them, so anything that restores saved states
    // has to leave them ticked.
    for (QCheckBox* b : {CheckBox111, CheckBox28, CheckBox115, CheckBox50, CheckBox55, CheckBox60, CheckBox120, CheckBox130}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    // The category is given by ID. The choice is made before both buttons are disabled and the
    // user can't change it afterwards.
    RadioButton22->setChecked(true);
    for (QRadioButton* r : {RadioButton22, RadioButton23})
        r->setEnabled(false);
    // Start values for column headers, separators, frame attributes and prices alike. Blanks are
    // part of a separator: Edit46 holds a colon with a blank on each side, Edit35 a comma and one
    // blank. Edits missing from this table get no text in this constructor, among them Edit60,
    // Edit75, Edit102 and Edit103.
    const std::pair<QLineEdit*, const char*> texts[] = {
        {Edit30, "SKU"}, {Edit38, "ItemID"}, {Edit31, "BrandID"}, {Edit32, "Part Manufacturer"},
        {Edit33, "Part Manufacturer Number"}, {Edit34, "Replacement numbers"}, {Edit35, ", "}, {Edit36, "UPC"},
        {Edit37, "StatusProduct"}, {Edit39, "Category 1"}, {Edit41, "Reference OE/OEM Number"}, {Edit43, "-"},
        {Edit42, ", "}, {Edit44, "CriteriaPart"}, {Edit46, " : "}, {Edit45, ", "}, {Edit91, "10"},
        {Edit96, "CriteriaName"}, {Edit94, "CriteriaValue"}, {Edit51, "Title"}, {Edit59, "Description"},
        {Edit61, "&item="}, {Edit62, "&category="}, {Edit63, "&artid="}, {Edit64, "&brandid="},
        {Edit65, "&brandname="}, {Edit66, "&seller=yourid&excSoj=1&rptdesc=1&excTrk=1&lsite=3"}, {Edit67, "desc_ifr"},
        {Edit68, "10000"}, {Edit69, "99%"}, {Edit70, "0"}, {Edit71, "0"}, {Edit72, "0"},
        {Edit73, "Description of item"}, {Edit74, "SellerTags"}, {Edit79, "Starting Price"}, {Edit80, "Reserve Price"},
        {Edit81, "Buy It Now Price"}, {Edit82, "Quantity"}, {Edit83, "0"}, {Edit84, "0"}, {Edit85, "0"}, {Edit86, "0"}};
    // fromLatin1 takes one byte as one character, so the table must keep to plain ASCII; a
    // multi-byte UTF-8 character would come out as several wrong ones.
    for (const auto& [edit, text] : texts)
        edit->setText(QString::fromLatin1(text));
    for (QLineEdit* e : {Edit35, Edit43, Edit42, Edit46, Edit45, Edit91, Edit83, Edit84, Edit85, Edit86, Edit68, Edit69,
                         Edit70, Edit71, Edit72})
        shortEdit(e, 80);
    for (QLineEdit* e : {Edit50, Edit52, Edit53, Edit54, Edit55, Edit56, Edit57, Edit58})
        shortEdit(e, 120);
    // The one entry at start matches CheckBox55, which is ticked and locked above. The two have to
    // agree, or the list would lack a part of the title that is switched on.
    ListBox1->addItem(QStringLiteral("NAMEOFPARTS"));
    ListBox1->setMaximumHeight(170);
    // ListBox2 keeps itself sorted, while ListBox1 must not be: its order is what the up and down
    // buttons are there to change.
    ListBox2->setSortingEnabled(true);
    ListBox2->setMaximumHeight(150);
    ComboBox20->setMinimumWidth(220);
    ComboBox20->setMaxVisibleItems(30);
    RadioButton13->setChecked(true);
    RadioButton15->setChecked(true);
    RadioButton20->setChecked(true);
    RadioButton27->setChecked(true);
    // The comma is entry 0 and so the decimal separator at start.
    ComboBox18->addItems({QStringLiteral(","), QStringLiteral(".")});
    ComboBox18->setCurrentIndex(0);
    pictureButton(SpeedButton29, QStyle::SP_ArrowUp, QStringLiteral("move the selected value up"));
    pictureButton(SpeedButton30, QStyle::SP_ArrowDown, QStringLiteral("move the selected value down"));
    pictureButton(SpeedButton16, QStyle::SP_ArrowRight, QStringLiteral("Add to the list"));
    pictureButton(SpeedButton46, QStyle::SP_DialogDiscardButton, QStringLiteral("Delete selected row"));
    pictureButton(SpeedButton47, QStyle::SP_TrashIcon, QStringLiteral("Clear the list"));
    pictureButton(SpeedButton4, QStyle::SP_DialogOpenButton, QStringLiteral("Open the path to the template"));
    pictureButton(SpeedButton5, QStyle::SP_ArrowDown, QStringLiteral("Download sample of template"));
    pictureButton(SpeedButton11, QStyle::SP_FileDialogInfoView, QStringLiteral("Open sample the setup of data"));
    // Both name and value lists have the same set of controls, so one loop prepares them. The
    // tuple order is info, delete, clear, grid, combo; the button numbers don't follow it, as
    // SpeedButton32 is info and SpeedButton31 delete.
    for (auto [info, del, clear, grid, combo] :
         {std::tuple{SpeedButton32, SpeedButton31, SpeedButton33, ValueListEditor3, ComboBox12},
          std::tuple{SpeedButton35, SpeedButton34, SpeedButton36, ValueListEditor4, ComboBox14}}) {
        pictureButton(info, QStyle::SP_MessageBoxInformation, QStringLiteral("SHOW INFO"));
        pictureButton(del, QStyle::SP_DialogDiscardButton, QStringLiteral("DELETE THE SELECTED ROW"));
        pictureButton(clear, QStyle::SP_TrashIcon, QStringLiteral("CLEAR THE LIST"));
        valueList(grid, QStringLiteral("Name"), QStringLiteral("Value"));
        combo->setMinimumWidth(220);
        combo->setMaxVisibleItems(30);
    }

    // Columns.
    ColumnGrid columns;
    // The order of the calls fixes the rows: CheckBox28 goes to row 1, CheckBox32 to row 6, its
    // separator setting to row 7 and CheckBox33 to row 8. A separator line has to follow its own
    // option directly.
    columns.add(CheckBox28, Edit30);
    columns.add(CheckBox35, Edit38);
    columns.add(CheckBox29, Edit31);
    columns.add(CheckBox30, Edit32);
    columns.add(CheckBox31, Edit33);
    columns.add(CheckBox32, Edit34);
    columns.span(indented(boxed(labelled(label("separator between the numbers"), Edit35))));
    columns.add(CheckBox33, Edit36);
    columns.add(CheckBox34, Edit37);
    columns.add(CheckBox36, Edit39);
    columns.span(column({CheckBox114, indented(CheckBox115), indented(CheckBox116), indented(CheckBox117),
                         indented(boxed(row({RadioButton22, RadioButton23, Item::stretch()})))}));
    // Column 2 is empty and takes the spare width, so the headers stay next to their options.
    columns.grid->setColumnStretch(2, 1);
    auto* runRow = row({SpeedButton37, SpeedButton38, Label140, Item::stretch(),
                        label("maximum number of lines to write to the file"), Edit49});
    QWidget* columnsTab = section(column({runRow, CheckBox111, columns.grid, Item::stretch()}));

    // Cross numbers and criteria.
    ColumnGrid cross;
    cross.add(CheckBox38, Edit41);
    cross.span(indented(boxed(column({CheckBox39, row({CheckBox41, Edit43, Item::stretch()}),
                                      labelled(label("separator between the numbers"), Edit42)}))));
    cross.add(CheckBox42, Edit44);
    // Panel57 is a real widget and not just a layout, so that CheckBox99Click can hide the whole
    // single cell format with one call. Its layout must be set before the margins below are
    // changed, as layout() is null until then.
    Panel57->setLayout(column({CheckBox43, row({CheckBox45, Edit46, Item::stretch()}),
                               labelled(label("separator between the values"), Edit45)}));
    Panel57->layout()->setContentsMargins(0, 0, 0, 0);
    cross.span(indented(Panel57));
    cross.span(indented(boxed(column({CheckBox99, indented(boxed(column(
                                                      {labelled(label("needed number of columns groups"), Edit91),
                                                       row({Edit96, label("_#"), Edit94, label("_#"), Item::stretch()})})))}))));
    cross.grid->setColumnStretch(2, 1);
    QWidget* numbersTab = section(column({cross.grid, Item::stretch()}));

    // Title.
    auto* tokens = new QGridLayout;
    int line = 0;
    // Each pair fills one row, the edit left of its box, in rows 0 to 7. CheckBox58 comes last
    // because its car fields, CheckBox60 and CheckBox65, follow directly below it in row 8; the
    // free text then takes row 9.
    for (auto [prefix, box] : {std::pair{Edit50, CheckBox51}, std::pair{Edit52, CheckBox52}, std::pair{Edit53, CheckBox55},
                               std::pair{Edit54, CheckBox57}, std::pair{Edit55, CheckBox59}, std::pair{Edit56, CheckBox61},
                               std::pair{Edit57, CheckBox63}, std::pair{Edit58, CheckBox58}}) {
        tokens->addWidget(prefix, line, 0);
        tokens->addWidget(box, line++, 1);
    }
    tokens->addLayout(indented(boxed(row({CheckBox60, CheckBox65, Item::stretch()}))), line++, 1);
    Edit75->setMinimumWidth(200);
    tokens->addLayout(row({CheckBox74, Edit75, Item::stretch()}), line, 1);
    tokens->setColumnStretch(2, 1);
    for (QCheckBox* b : {CheckBox57, CheckBox59, CheckBox61})
        b->setToolTip(QStringLiteral("forming value according to the above settings"));
    auto* order = column({label("Sorting values for formation of title"),
                          row({ListBox1, column({SpeedButton29, SpeedButton30, Item::stretch()})}), Item::stretch()});
    auto* criteriaNames = group(this, "GroupBoxTitleCriteria", "", column({CheckBox149, row({ComboBox20, SpeedButton16,
                                                                                             Item::stretch()}),
                                                                              row({ListBox2, column({SpeedButton46, SpeedButton47,
                                                                                                     Item::stretch()})})}));
    QWidget* titleTab = section(column({labelled(CheckBox50, Edit51), row({order, tokens}), criteriaNames,
                                        Item::stretch()}));

    // Description: eBay's description frame or the operator's template.
    auto* urlParts = new QGridLayout;
    // line is shared by the title, description and price grids, so it has to go back to 0 before
    // each new grid.
    line = 0;
    for (auto [box, edit] : {std::pair{CheckBox67, Edit61}, std::pair{CheckBox68, Edit62}, std::pair{CheckBox69, Edit63},
                             std::pair{CheckBox70, Edit64}, std::pair{CheckBox71, Edit65}, std::pair{CheckBox72, Edit66}}) {
        urlParts->addWidget(box, line, 0);
        urlParts->addWidget(edit, line++, 1);
    }
    auto* frame = pairGrid({{label("id"), Edit67},
                            {label("height"), Edit68},
                            {label("width"), Edit69},
                            {label("marginheight"), Edit70},
                            {label("marginwidth"), Edit71},
                            {label("frameborder"), Edit72},
                            {label("title"), Edit73}});
    Edit66->setMinimumWidth(380);
    Edit103->setMinimumWidth(320);
    // The two parts of the description frame stand side by side: the pieces of its address on the
    // left, its attributes on the right.
    auto* service = boxed(column({Edit60, row({boxed(urlParts), boxed(frame), Item::stretch()})}));
    auto* criteriaAs = boxed(row({RadioButton15, RadioButton16, Item::stretch()}));
    auto* crossAs = boxed(row({RadioButton20, RadioButton21, Item::stretch()}));
    auto* carFields = boxed(row({CheckBox129, CheckBox130, CheckBox131, CheckBox132, CheckBox133, CheckBox134, CheckBox135,
                                 CheckBox136, Item::stretch()}));
    auto* templ = boxed(column({row({label("Path to template :"), Edit102, SpeedButton4, SpeedButton5}),
                                row({SpeedButton11, Item::stretch()}), CheckBox138,
                                indented(boxed(labelled(label("if the image is not found, replace on the image the by default"),
                                                        Edit103))),
                                CheckBox120, CheckBox121, CheckBox122, CheckBox123, CheckBox125,
                                row({CheckBox126, criteriaAs}), row({CheckBox127, crossAs}), CheckBox128,
                                indented(carFields)}));
    // Each radio button is followed by the settings that belong to it. Nothing on this page
    // disables or clears the other block, so its values survive a switch between the two.
    auto* kinds = boxed(column({RadioButton13, indented(service), RadioButton14, indented(templ)}));
    QWidget* descriptionTab = section(column({labelled(CheckBox66, Edit59), kinds, Item::stretch()}));

    // Item specifics.
    auto* criteriaEntries = boxed(row({RadioButton26, RadioButton27, Item::stretch()}));
    auto* entries = boxed(column({CheckBox75, CheckBox76, CheckBox77, CheckBox78, row({CheckBox79, criteriaEntries}),
                                  CheckBox80, CheckBox81, CheckBox82, CheckBox48}));
    auto* extraSpecifics = group(this, "GroupBoxAdditionalRows", "Additional rows",
                                 column({row({ComboBox12, SpeedButton32, SpeedButton31, SpeedButton33, Item::stretch()}),
                                         ValueListEditor3}));
    QWidget* specificsTab = section(column({labelled(CheckBox73, Edit74), indented(entries), extraSpecifics,
                                            Item::stretch()}));

    // Prices and additional columns.
    auto* prices = new QGridLayout;
    line = 0;
    // Each row joins a header with its value: Edit79, "Starting Price", stands beside Edit83, "0".
    // The header numbers run from 79 to 82 and the value numbers from 83 to 86, always four apart.
    for (auto [header, value] : {std::pair{Edit79, Edit83}, std::pair{Edit80, Edit84}, std::pair{Edit81, Edit85},
                                 std::pair{Edit82, Edit86}}) {
        prices->addWidget(new QLabel(QStringLiteral("Name column")), line, 0);
        prices->addWidget(header, line, 1);
        prices->addWidget(value, line++, 2);
    }
    prices->setColumnStretch(3, 1);
    auto* extraColumns = group(this, "GroupBoxAdditionalColumns", "",
                               column({CheckBox83, row({ComboBox14, SpeedButton35, SpeedButton34, SpeedButton36,
                                                        Item::stretch()}),
                                       ValueListEditor4}));
    QWidget* pricesTab = section(column({CheckBox84, indented(boxed(prices)),
                                         labelled(label("decimal separator of the prices"), ComboBox18), extraColumns,
                                         Item::stretch()}));

    // Sections is null until this point, so nothing earlier in the constructor may use it. The
    // order of the addTab calls gives the tab indexes, from 0 for "Columns" to 5 for the prices.
    Sections = compactTabs(add<QTabWidget>("PageControlParts"));
    Sections->addTab(columnsTab, QStringLiteral("Columns"));
    Sections->addTab(numbersTab, QStringLiteral("Numbers and criteria"));
    Sections->addTab(titleTab, QStringLiteral("Title"));
    Sections->addTab(descriptionTab, QStringLiteral("Description"));
    Sections->addTab(specificsTab, QStringLiteral("Item specifics"));
    Sections->addTab(pricesTab, QStringLiteral("Prices and additional columns"));
    auto* box = column({Sections});
    box->setContentsMargins(0, 0, 0, 0);
    setLayout(box);

    // CheckBox99 gets no tick in this constructor, so no toggled signal sets the first state; the
    // direct call below does. It leaves the three edits disabled and Panel57 shown.
    connect(CheckBox99, &QCheckBox::toggled, this, [this] { CheckBox99Click(); });
    CheckBox99Click();
}

void EbayTablePartsPage::CheckBox99Click() {
    // The two formats exclude each other. Ticked, the three column edits are enabled and Panel57
    // disappears; unticked, the edits stay visible but disabled and Panel57 returns. Hidden and
    // disabled widgets keep their values, so switching back and forth loses no input.
    const bool columns = CheckBox99->isChecked();
    for (QLineEdit* e : {Edit91, Edit96, Edit94})
        e->setEnabled(columns);
    Panel57->setVisible(!columns);
}
