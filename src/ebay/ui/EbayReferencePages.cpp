/*
 * Lays out three pages of controls: the price-list files with their column names, the category
 * table and the additional columns. The controls already exist when a constructor body runs,
 * because the class declarations create them; the bodies only give them icons, tooltips, starting
 * texts and a place in the layout. Each page ends in one box layout whose list or table takes the
 * spare height. No signal is connected and no file is read here, so clicks and contents must be
 * supplied by code that holds the page.
 */
#include "ebay/ui/EbayReferencePages.h"

#include "common/ui/PageLayoutExtras.h"

#include <QGroupBox>
#include <QTabWidget>

using namespace PageLayout;
using namespace EbayControls;

namespace {
// Changes only the look of the label. A QLabel has no clicked signal, so whoever owns the page
// still has to catch the mouse click itself. The same pointer is returned so that the call can be
// nested in a layout expression.
QLabel* link(QLabel* l) {
    l->setCursor(Qt::PointingHandCursor);
    // The label hands out its font as a constant reference, so the underline is set on a copy and
    // takes effect only through setFont below.
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    return l;
}
} // namespace

EbayPriceListPage::EbayPriceListPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayPriceListPage"));
    pictureButton(SpeedButton19, QStyle::SP_FileDialogNewFolder, QStringLiteral("Add path to file"));
    pictureButton(SpeedButton20, QStyle::SP_TrashIcon, QStringLiteral("Delete the selected line"));
    pictureButton(SpeedButton23, QStyle::SP_DialogOpenButton, QStringLiteral("Open the file"));
    for (QComboBox* c : {static_cast<QComboBox*>(ComboBox4), static_cast<QComboBox*>(ComboBox5),
                         static_cast<QComboBox*>(ComboBox6), static_cast<QComboBox*>(ComboBox7),
                         static_cast<QComboBox*>(ComboBox8), static_cast<QComboBox*>(ComboBox13),
                         static_cast<QComboBox*>(ComboBox9), static_cast<QComboBox*>(ComboBox10),
                         static_cast<QComboBox*>(ComboBox11), static_cast<QComboBox*>(ComboBox15)}) {
        // Editable, so that a column name can be typed even when the drop-down list does not hold
        // it.
        c->setEditable(true);
        c->setMinimumWidth(200);
    }

    auto* names = compactTabs(add<QTabWidget>("PageControlPriceColumns"));
    // Created without a parent: addTab below passes the widget to the tab control, and setting the
    // layout moves the combo boxes from the page into it.
    auto* identification = new QWidget;
    identification->setLayout(column({pairGrid({{new QLabel(QStringLiteral("ArtID")), ComboBox4},
                                                {new QLabel(QStringLiteral("BrandID")), ComboBox5},
                                                {new QLabel(QStringLiteral("or NameBrand")), ComboBox6},
                                                {new QLabel(QStringLiteral("TradeNumber")), ComboBox7},
                                                {new QLabel(QStringLiteral("EAN")), ComboBox8}}),
                                      Item::stretch()}));
    // Same construction as the first tab; the stretch under the grid keeps the five rows together
    // at the top when the tab is taller than they are.
    auto* fromEbay = new QWidget;
    fromEbay->setLayout(column({pairGrid({{new QLabel(QStringLiteral("ebayItemID")), ComboBox13},
                                          {new QLabel(QStringLiteral("Starting Price")), ComboBox9},
                                          {new QLabel(QStringLiteral("Reserve Price")), ComboBox10},
                                          {new QLabel(QStringLiteral("Buy It Now Price")), ComboBox11},
                                          {new QLabel(QStringLiteral("Quantity")), ComboBox15}}),
                                Item::stretch()}));
    names->addTab(identification, QStringLiteral("Identification"));
    names->addTab(fromEbay, QStringLiteral("Identification from EBAY"));
    auto* ratio = withLayout(add<QGroupBox>("GroupBoxColumnNames", QStringLiteral("Ratio of column names")),
                             column({names}));

    auto* box = column({row({SpeedButton19, SpeedButton20, SpeedButton23, Item::stretch()}), TntCheckListBox5, ratio});
    // The index counts the items of the column above: 0 is the button row, 1 is the file list, 2
    // is the group of column names. A widget inserted before the list would move the stretch to
    // the wrong item.
    box->setStretch(1, 1);
    setLayout(box);
}

EbayCategoriesPage::EbayCategoriesPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayCategoriesPage"));
    pictureButton(SpeedButton13, QStyle::SP_BrowserReload, QStringLiteral("Updating data"));
    pictureButton(SpeedButton14, QStyle::SP_FileDialogDetailedView, QStringLiteral("Edit the table"));
    pictureButton(SpeedButton15, QStyle::SP_ArrowDown, QStringLiteral("Download sample"));
    valueList(ValueListEditor2, QStringLiteral("Cat ID (from Ebay)"), QStringLiteral("Ga ID (from Shop category)"), false);
    shortEdit(Edit88);
    // A starting text only; the field holds text, so a reader that needs a number has to convert
    // it.
    Edit88->setText(QStringLiteral("6755"));
    link(Label148);

    auto* box = column({row({SpeedButton13, SpeedButton14, SpeedButton15, Item::stretch(), Label148}), ValueListEditor2,
                        row({new QLabel(QStringLiteral("Cat ID by default")), Edit88, Item::stretch()})});
    // Index 1 is the table, between the button row and the default category row, so it alone grows
    // with the window.
    box->setStretch(1, 1);
    setLayout(box);
}

EbayAdditionalColumnsPage::EbayAdditionalColumnsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("EbayAdditionalColumnsPage"));
    pictureButton(SpeedButton7, QStyle::SP_BrowserReload, QStringLiteral("Updating data"));
    pictureButton(SpeedButton8, QStyle::SP_FileDialogDetailedView, QStringLiteral("Edit the table"));
    pictureButton(SpeedButton9, QStyle::SP_ArrowDown, QStringLiteral("Download sample"));
    valueList(ValueListEditor1, QStringLiteral("Name"), QStringLiteral("Value"), false);
    // This is real text and not a placeholder, so text() returns it until something replaces it,
    // and a field that is not empty does not yet mean that a file was chosen.
    Edit3->setText(QStringLiteral("path to file"));
    link(Label147);

    auto* box = column({row({Edit3, SpeedButton10}),
                        row({SpeedButton7, SpeedButton8, SpeedButton9, Item::stretch(), Label147}), ValueListEditor1});
    // Here the table is item 2, because two rows stand above it, unlike the two pages before.
    box->setStretch(2, 1);
    setLayout(box);
}
