/*
 * Sets up the shared option widgets with their starting values and layout, and lets a run take a
 * plain copy of folder and separator through readCommonOptions(), so later edits on the panel
 * leave that copy alone. The newline choice is not in the copy; the group data controller reads
 * RadioButton3 and Edit89 itself.
 */
#include "ebay/ui/EbayCommonOptionsPanel.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"

#include <QGroupBox>

using namespace PageLayout;

EbayCommonOptionsPanel::EbayCommonOptionsPanel(QWidget* parent) : PageBase(parent) {
    radioSet(this, {RadioButton3, RadioButton4});
    setObjectName(QStringLiteral("EbayCommonOptionsPanel"));
    ComboBox3->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("TAB")});
    ComboBox3->setCurrentIndex(0);
    RadioButton3->setChecked(true);
    Edit89->setText(QStringLiteral("%0d%0a"));
    shortEdit(Edit89, 90);
    Edit4->setMinimumWidth(260);

    auto* newLine = withLayout(add<QGroupBox>("GroupBoxNewLine", QStringLiteral("NewLine separator, as")),
                               row({RadioButton3, Edit89, RadioButton4, Item::stretch()}));
    auto* box = column({row({new QLabel(QStringLiteral("The path to export :")), Edit4, SpeedButton22}),
                        row({new QLabel(QStringLiteral("symbol \"separator list\"")), ComboBox3, newLine,
                             Item::stretch()})});
    box->setContentsMargins(4, 4, 4, 0);
    setLayout(box);
}

EbayCommonOptions readCommonOptions(const EbayCommonOptionsPanel& p) {
    EbayCommonOptions o;
    o.exportFolder = p.Edit4->text();
    // The position, not the text: 0 is the semicolon, 1 the comma, 2 TAB, as addItems() orders
    // them.
    o.separatorIndex = p.ComboBox3->currentIndex();
    return o;
}
