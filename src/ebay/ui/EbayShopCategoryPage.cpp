/*
 * Builds the page that chooses the columns of the shop category table, and turns its controls into
 * an options value. The constructor sets the starting column names and ticks;
 * readShopCategoryOptions later takes a copy of what the controls hold, so edits made after that
 * call do not reach the copy.
 */
#include "ebay/ui/EbayShopCategoryPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "ebay/ui/EbayControls.h"

#include <QGridLayout>

using namespace PageLayout;

EbayShopCategoryPage::EbayShopCategoryPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayShopCategoryPage"));
    EbayControls::pictureButton(SpeedButton18, QStyle::SP_MediaPlay, QStringLiteral("Export data tables categories"));
    Label137->setVisible(false);
    // These two columns cannot be switched off, and the options carry only their headings, with no
    // flag for either.
    for (QCheckBox* b : {CheckBox10, CheckBox11}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    CheckBox26->setChecked(true);
    CheckBox27->setChecked(true);
    Edit12->setText(QStringLiteral("Shop Category"));
    Edit13->setText(QStringLiteral("StoreNameCategory"));
    Edit17->setText(QStringLiteral("StoreSytemCategory"));
    Edit28->setText(QStringLiteral("StoreStandardCategory"));

    auto* grid = new QGridLayout;
    int line = 0;
    for (auto [box, edit] : {std::pair{CheckBox10, Edit12}, std::pair{CheckBox11, Edit13}, std::pair{CheckBox26, Edit17},
                             std::pair{CheckBox27, Edit28}}) {
        grid->addWidget(box, line, 0);
        grid->addWidget(new QLabel(QStringLiteral("Name column")), line, 1);
        edit->setMinimumWidth(220);
        // The row number advances here, after its last use, so the four pairs fill rows 0 to 3.
        grid->addWidget(edit, line++, 2);
    }
    // Column 3 is empty and takes the spare width, which keeps the fields next to their captions.
    grid->setColumnStretch(3, 1);
    setScrolledContent(this, column({row({SpeedButton18, Label137, Item::stretch()}),
                                     new QLabel(QStringLiteral("Indicate the desired fields to display")), grid,
                                     Item::stretch()}));
}

EbayShopCategoryOptions readShopCategoryOptions(const EbayShopCategoryPage& p, int language) {
    EbayShopCategoryOptions o;
    o.language = language;
    // Headings are passed on exactly as typed, without trimming or a check for empty text.
    o.idHeader = p.Edit12->text();
    o.nameHeader = p.Edit13->text();
    o.withSystemCategory = p.CheckBox26->isChecked();
    o.systemCategoryHeader = p.Edit17->text();
    o.withStandardCategory = p.CheckBox27->isChecked();
    o.standardCategoryHeader = p.Edit28->text();
    return o;
}
