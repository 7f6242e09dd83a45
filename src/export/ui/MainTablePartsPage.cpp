/*
 * Builds the option page of the parts table and turns its controls into a PartsOptions value. The
 * constructor arranges controls that the member initialisers in the header have already made,
 * takes in the three selection lists, and last connects the boxes that depend on one another.
 * readOptions then takes a snapshot through readPartsOptions and stores it in the run options
 * under MainTablePartsKey. The snapshot does not follow the page: an edit made afterwards counts
 * only after another call.
 */
#include "export/ui/MainTablePartsPage.h"

#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QGroupBox>

using namespace PageLayout;

MainTablePartsPage::MainTablePartsPage(QWidget* parent) : PageBase(parent) {
    radioSet(this, {RadioButton45, RadioButton46, RadioButton47});
    setObjectName(QStringLiteral("MainTableParts"));
    shortEdit(Edit9);

    compactTabs(tabs);
    tabs->addTab(TabSheet25, QStringLiteral("Brands of parts"));
    tabs->addTab(TabSheet26, QStringLiteral("Product groups"));
    tabs->addTab(TabSheet55, QStringLiteral("Parts groups"));
    tabs->addTab(TabSheet111, QStringLiteral("Additional data for CRM OpenCart"));

    // The list comes out of the panel, so CheckListBox5 stays null until the next line;
    // readPartsOptions relies on it. The same goes for the other two lists.
    brands = SelectionListPanel::forList(TabSheet25, "CheckListBox5", {CheckBox18});
    CheckListBox5 = brands.list;
    TabSheet25->setLayout(column({brands.panel}));
    groups = SelectionListPanel::forList(TabSheet26, "CheckListBox9", {CheckBox22, CheckBox23});
    CheckListBox9 = groups.list;
    TabSheet26->setLayout(column({groups.panel}));
    partsGroups = SelectionListPanel::forList(TabSheet55, "TntCheckListBox17", {CheckBox69, CheckBox77});
    TntCheckListBox17 = partsGroups.list;
    TabSheet55->setLayout(column({partsGroups.panel}));

    shortEdit(Edit105, 60);
    Edit106->setMinimumWidth(320);
    // A starting choice, so that a name form is set before the user touches the page. It agrees
    // with the last branch in readPartsOptions.
    RadioButton47->setChecked(true);
    shortEdit(Edit107, 60);
    shortEdit(Edit110, 60);
    TabSheet111->setLayout(
        column({labelled(Label147, Edit105), CheckBox158, CheckBox159, indented(Label166), indented(Edit106),
                indented(CheckBox160), indented(RadioButton45), indented(RadioButton46), indented(RadioButton47),
                labelled(Label171, Edit107), Label190, row({Edit109, Edit108}), CheckBox161,
                row({CheckBox162, Edit110, Item::stretch()}), CheckBox163, CheckBox164, Item::stretch()}));

    auto* options = withLayout(
        add<QGroupBox>("GroupBoxParts", QStringLiteral("Parts")),
        column({labelled(Label24, Edit9), CheckBox27, indented(CheckBox119), CheckBox153, CheckBox5, CheckBox172,
                CheckBox154, indented(CheckBox155), indented(CheckBox156), indented(CheckBox157), CheckBox171}));
    tabs->setMinimumHeight(420);
    setScrolledContent(this, column({options, tabs}));

    // toggled also fires when code changes a tick, not just on a click, so the handlers must cope
    // with being set off by each other.
    connect(CheckBox27, &QCheckBox::toggled, this, [this] { CheckBox27Click(); });
    connect(CheckBox119, &QCheckBox::toggled, this, [this] { CheckBox119Click(); });
    connect(CheckBox153, &QCheckBox::toggled, this, [this] { CheckBox153Click(); });
}

// The separate criteria table is an option of the criteria; it keeps its tick while hidden.
void MainTablePartsPage::CheckBox27Click() {
    CheckBox119->setVisible(CheckBox27->isChecked());
}

// The shop variant and the separate criteria table are never chosen together.
void MainTablePartsPage::CheckBox119Click() {
    // Clearing CheckBox153 sets off CheckBox153Click, which finds its box unticked and does
    // nothing, so the two handlers cannot call each other endlessly.
    if (CheckBox119->isChecked())
        CheckBox153->setChecked(false);
}
// The mirror case: with CheckBox119 ticked, ticking CheckBox153 ends with shop true and
// criteriaAsFile false.
void MainTablePartsPage::CheckBox153Click() {
    if (CheckBox153->isChecked())
        CheckBox119->setChecked(false);
}

PartsOptions readPartsOptions(const MainTablePartsPage& p) {
    PartsOptions o;
    o.rowsPerPart = p.Edit9->text();
    o.withCriteria = p.CheckBox27->isChecked();
    // Taken from the tick even while the box is hidden, so criteriaAsFile can be true with
    // withCriteria false; the two have to be read together.
    o.criteriaAsFile = p.CheckBox119->isChecked();
    o.shop = p.CheckBox153->isChecked();
    o.withImageName = p.CheckBox5->isChecked();
    o.withAdditionalName = p.CheckBox172->isChecked();
    o.withCross = p.CheckBox154->isChecked();
    // The three kinds are copied whatever withCross says.
    o.crossKinds.user = p.CheckBox155->isChecked();
    o.crossKinds.original = p.CheckBox156->isChecked();
    o.crossKinds.nonOriginal = p.CheckBox157->isChecked();
    o.withPrices = p.CheckBox171->isChecked();
    // The flag and the list travel separately: the items are collected even when the flag is off.
    o.onlyBrands = p.CheckBox18->isChecked();
    o.brands = SelectionList::selectionItems(p.CheckListBox5);
    // The filter is CheckBox23; its neighbour CheckBox22 belongs to the list panel and does not
    // reach the options.
    o.onlyGroups = p.CheckBox23->isChecked();
    o.groups = SelectionList::selectionItems(p.CheckListBox9);
    o.onlyGenericArticles = p.CheckBox69->isChecked();
    o.genericArticles = SelectionList::selectionItems(p.TntCheckListBox17);

    // A reference, so the assignments below land in o itself. They are made even when o.shop is
    // false.
    ShopPartsOptions& s = o.shopOptions;
    s.withSku = p.CheckBox158->isChecked();
    s.nameWithNumber = p.CheckBox163->isChecked();
    s.withImage = p.CheckBox159->isChecked();
    s.imageUrl = p.Edit106->text();
    s.imageInBrandFolder = p.CheckBox160->isChecked();
    // Tested in order, with ART_ID as the remaining case, so a name form results even if no button
    // were checked.
    s.imageName = p.RadioButton45->isChecked()   ? ShopPartsOptions::ImageName::Hex
                  : p.RadioButton46->isChecked() ? ShopPartsOptions::ImageName::Number
                                                 : ShopPartsOptions::ImageName::ArticleId; // RadioButton47
    s.imageFormat = p.Edit107->text();
    s.htmlDescription = p.CheckBox161->isChecked();
    s.criteriaHeading = p.Edit109->text();
    s.crossHeading = p.Edit108->text();
    s.withUpc = p.CheckBox164->isChecked();
    s.withStatus = p.CheckBox162->isChecked();
    s.status = p.Edit110->text();
    return o;
}

void MainTablePartsPage::readOptions(ExportRunOptions& o) const {
    o.setTable(MainTablePartsKey, readPartsOptions(*this));
}
