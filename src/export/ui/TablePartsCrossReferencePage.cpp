/*
 * Builds the option page of the cross-reference table and turns it into a CrossReferenceOptions
 * value. The constructor ties the number kinds to the split form, fills three tabs with selection
 * lists and puts the options above them. readOptions joins the page's state with the country and
 * language already held by the run options, and stores the result under
 * TablePartsCrossReferenceKey.
 */
#include "export/ui/TablePartsCrossReferencePage.h"

#include "export/ui/ExportPages.h"
#include "selection/ui/SelectionList.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QGroupBox>

using namespace PageLayout;

TablePartsCrossReferencePage::TablePartsCrossReferencePage(QWidget* parent) : PageBase(parent) {
    radioSet(this, {RadioButton3, RadioButton4});
    setObjectName(QStringLiteral("TablePartsCrossReference"));
    shortEdit(Edit4);
    // The kinds choose series of the split form only.
    for (QCheckBox* kind : {CheckBox9, CheckBox10, CheckBox11}) {
        // Matches RadioButton4, which is unchecked at this point; the connection below reports
        // only later changes.
        kind->setEnabled(false);
        // The signal's new value is passed straight to setEnabled, so leaving the split form greys
        // the kinds out again but keeps their ticks.
        connect(RadioButton4, &QRadioButton::toggled, kind, &QCheckBox::setEnabled);
    }

    compactTabs(tabs);
    tabs->addTab(TabSheet27, QStringLiteral("Brands of parts"));
    tabs->addTab(TabSheet28, QStringLiteral("Product groups"));
    tabs->addTab(TabSheet56, QStringLiteral("Parts groups"));

    brands = SelectionListPanel::forList(TabSheet27, "CheckListBox10", {CheckBox24});
    CheckListBox10 = brands.list;
    TabSheet27->setLayout(column({brands.panel}));
    groups = SelectionListPanel::forList(TabSheet28, "CheckListBox11", {CheckBox25, CheckBox26});
    CheckListBox11 = groups.list;
    TabSheet28->setLayout(column({groups.panel}));
    partsGroups = SelectionListPanel::forList(TabSheet56, "TntCheckListBox18", {CheckBox68, CheckBox78});
    TntCheckListBox18 = partsGroups.list;
    TabSheet56->setLayout(column({partsGroups.panel}));

    auto* options = withLayout(add<QGroupBox>("GroupBoxCrossReferences", QStringLiteral("Cross references")),
                               column({labelled(Label19, Edit4), RadioButton3, RadioButton4, indented(CheckBox9),
                                       indented(CheckBox10), indented(CheckBox11), CheckBox43, CheckBox165}));
    tabs->setMinimumHeight(360);
    setScrolledContent(this, column({options, tabs}));
}

// Needs the run options as well as the page, because country and language are not chosen here.
CrossReferenceOptions readCrossReferenceOptions(const TablePartsCrossReferencePage& page, const ExportRunOptions& run) {
    CrossReferenceOptions o;
    o.rowsPerPart = page.Edit4->text();
    // With neither button chosen, split is false, the same as for RadioButton3.
    o.split = page.RadioButton4->isChecked();
    // Read whether enabled or not, so the kinds have meaning only together with split.
    o.userNumbers = page.CheckBox9->isChecked();
    o.originalNumbers = page.CheckBox10->isChecked();
    o.nonOriginalNumbers = page.CheckBox11->isChecked();
    o.lookUpArticle = page.CheckBox43->isChecked();
    o.partName = page.CheckBox165->isChecked();
    o.onlyBrands = page.CheckBox24->isChecked();
    o.brands = SelectionList::selectionItems(page.CheckListBox10);
    // CheckBox25 and CheckBox78 went to the list panels and are not read here.
    o.onlyGroups = page.CheckBox26->isChecked();
    o.groups = SelectionList::selectionItems(page.CheckListBox11);
    o.onlyPartsGroups = page.CheckBox68->isChecked();
    o.partsGroups = SelectionList::selectionItems(page.TntCheckListBox18);
    // exportCountryId and exportLanguageId must be set in the run options before readOptions is
    // called; values set later do not reach this table.
    o.country = run.exportCountryId;
    o.language = run.exportLanguageId;
    return o;
}

void TablePartsCrossReferencePage::readOptions(ExportRunOptions& o) const {
    o.setTable(TablePartsCrossReferenceKey, readCrossReferenceOptions(*this, o));
}
