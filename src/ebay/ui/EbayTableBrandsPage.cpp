/*
 * Builds the page that sets up the brands table, and reads its controls into an options value. Two
 * independent radio choices shape the brand information: RadioButton1 or RadioButton2 picks its
 * layout, and RadioButton5 or RadioButton6 picks the line separator. The groups are nested in the
 * same way, so the separator choice sits under RadioButton2.
 */
#include "ebay/ui/EbayTableBrandsPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "ebay/ui/EbayControls.h"

#include <QGroupBox>

using namespace PageLayout;

EbayTableBrandsPage::EbayTableBrandsPage(QWidget* parent) : PageBase(parent) {
    // The pairs are set apart before anything is checked, because RadioButton1 and RadioButton6
    // must both end up checked; as one exclusive group, checking the second would clear the first.
    radioSet(this, {RadioButton1, RadioButton2});
    radioSet(this, {RadioButton5, RadioButton6});
    setObjectName(QStringLiteral("EbayTableBrandsPage"));
    EbayControls::pictureButton(SpeedButton17, QStyle::SP_MediaPlay, QStringLiteral("Export data tables brands"));
    Label136->setVisible(false);
    // Ticked and locked: both columns are always part of the table, so the options hold no flag
    // for them.
    for (QCheckBox* b : {CheckBox7, CheckBox8}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    Edit5->setText(QStringLiteral("BrandID"));
    Edit6->setText(QStringLiteral("NameBrand"));
    Edit7->setText(QStringLiteral("NameInfo"));
    Edit8->setText(QStringLiteral("ValueInfo"));
    // The spaces around the bar belong to the separator; it is read back untrimmed.
    Edit9->setText(QStringLiteral(" | "));
    Edit10->setText(QStringLiteral(","));
    RadioButton1->setChecked(true);
    RadioButton6->setChecked(true);
    for (QLineEdit* e : {Edit9, Edit10})
        shortEdit(e, 80);

    auto name = [] { return new QLabel(QStringLiteral("Name column")); };
    auto* lineSeparator = boxed(row({RadioButton5, Edit10, RadioButton6, Item::stretch()}));
    auto* layouts = boxed(column({RadioButton1,
                                  indented(boxed(pairGrid(
                                      {{new QLabel(QStringLiteral("Name column, for criterion name")), Edit7},
                                       {new QLabel(QStringLiteral("Name column, for criterion value")), Edit8}}))),
                                  RadioButton2,
                                  indented(boxed(column(
                                      {labelled(new QLabel(QStringLiteral("separator between the name and value")), Edit9),
                                       lineSeparator})))}));
    auto* info = withLayout(add<QGroupBox>("GroupBoxBrandInfo", QString()), column({CheckBox9, indented(layouts)}));
    auto* columns = boxed(column({CheckBox7, indented(boxed(labelled(name(), Edit5))), CheckBox8,
                                  indented(boxed(labelled(name(), Edit6))), info, Item::stretch()}));
    setScrolledContent(this, column({row({SpeedButton17, Label136, Item::stretch()}), columns}));
}

EbayBrandsOptions readBrandsOptions(const EbayTableBrandsPage& p) {
    EbayBrandsOptions o;
    o.brandIdHeader = p.Edit5->text();
    o.brandNameHeader = p.Edit6->text();
    // The fields after this one are filled even when the box is unticked, so a reader of the
    // options has to look at withAddress first.
    o.withAddress = p.CheckBox9->isChecked();
    o.addressAsRows = p.RadioButton1->isChecked();
    o.nameHeader = p.Edit7->text();
    o.valueHeader = p.Edit8->text();
    o.nameValueSeparator = p.Edit9->text();
    // False means that RadioButton5 is not chosen, as after construction. lineSeparator is copied
    // all the same, so its "," alone does not show that the text is in use.
    o.lineSeparatorText = p.RadioButton5->isChecked();
    o.lineSeparator = p.Edit10->text();
    return o;
}
