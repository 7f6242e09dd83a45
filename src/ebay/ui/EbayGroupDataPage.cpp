/*
 * Gives the group data tab its starting texts, ticks and layout, and keeps CheckBox62 tied to
 * CheckBox56. The widgets already exist when the constructor body runs, so it configures them
 * first and then places them in two group boxes inside a scrolled area. The export, stop and
 * preset clicks are connected by EbayGroupDataController.
 */
#include "ebay/ui/EbayGroupDataPage.h"

#include "common/ui/PageLayoutExtras.h"

#include <QGroupBox>

using namespace PageLayout;
using namespace EbayControls;

namespace {
// Changes only the look, pointer and underline; a click needs its own handler. Returns the same
// label.
QLabel* asLink(QLabel* l) {
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    return l;
}
} // namespace

EbayGroupDataPage::EbayGroupDataPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayGroupDataPage"));
    ComboBox19->addItems({QStringLiteral("Save the data in a format for Ebay -> TurboLister"),
                          QStringLiteral("Save the data in a format for Ebay -> Ad-Lister")});
    ComboBox19->setCurrentIndex(0);
    pictureButton(SpeedButton43, QStyle::SP_MediaPlay, QStringLiteral("Export the group data"));
    pictureButton(SpeedButton116, QStyle::SP_MediaStop, QStringLiteral("Stop the export"));
    pictureButton(SpeedButton80, QStyle::SP_MessageBoxInformation, QStringLiteral("SHOW INFO"));
    pictureButton(SpeedButton79, QStyle::SP_DialogDiscardButton, QStringLiteral("DELETE THE SELECTED ROW"));
    pictureButton(SpeedButton81, QStyle::SP_TrashIcon, QStringLiteral("CLEAR THE LIST"));
    valueList(ValueListEditor5, QStringLiteral("Name"), QStringLiteral("Value"));
    ComboBox16->setMinimumWidth(220);
    ComboBox16->setMaxVisibleItems(30);
    Label128->setVisible(false);
    Edit40->setText(QStringLiteral("10000"));
    shortEdit(Edit40, 90);
    CheckBox37->setChecked(true);
    // Ticked and locked: the user cannot drop these two columns, and readOptions() does not query
    // their boxes.
    for (QCheckBox* b : {CheckBox102, CheckBox124}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    // Set by hand because toggled fires only on a change, and CheckBox56 starts unticked.
    CheckBox62->setEnabled(false);
    wrapped(Label73);
    for (QLabel* l : {Label73, Label146, Label168})
        asLink(l);

    auto* columns = withLayout(
        add<QGroupBox>("GroupBoxGroupColumns", QString()),
        column({CheckBox102, CheckBox109, CheckBox107, CheckBox110, CheckBox146, CheckBox147, CheckBox148, CheckBox124,
                CheckBox143, CheckBox150, CheckBox46, CheckBox47, indented(CheckBox56), indented(CheckBox62, 48),
                CheckBox160}));
    auto* extra = withLayout(add<QGroupBox>("GroupBoxGroupAdditional", QString()),
                             column({CheckBox159, row({ComboBox16, SpeedButton80, SpeedButton79, SpeedButton81,
                                                       Item::stretch()}),
                                     ValueListEditor5}));
    setScrolledContent(
        this, column({row({ComboBox19, Item::stretch()}),
                      row({SpeedButton43, SpeedButton116, Label128, Item::stretch(),
                           new QLabel(QStringLiteral("maximum number of lines to write to the file")), Edit40}),
                      Label73, CheckBox37, columns, extra, row({Label146, Item::stretch()}),
                      row({Label168, Item::stretch()})}));

    connect(CheckBox56, &QCheckBox::toggled, this, [this] { CheckBox56Click(); });
}

// Changes the enabling, not the tick: a ticked CheckBox62 stays ticked when CheckBox56 is cleared,
// and readOptions() reads the two boxes independently.
void EbayGroupDataPage::CheckBox56Click() {
    CheckBox62->setEnabled(CheckBox56->isChecked());
}
