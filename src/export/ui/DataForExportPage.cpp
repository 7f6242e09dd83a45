/*
 * Builds the list of export tables and the stack of option pages and keeps the two in step. The
 * link between them is text: the handler looks for the page whose object name equals the text of
 * the current item, so positions in list and stack need not agree. The constructor fills the list,
 * creates and stacks the pages, connects the handler and only then selects the first row, so that
 * the first lookup finds everything in place. Two of the pages can come from the caller; a blank
 * page named after the item takes the place of one not given.
 */
#include "export/ui/DataForExportPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "export/engine/ExportRun.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/LinkedTableCarsPage.h"
#include "export/ui/LinkedTablePartsPage.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TableBrandsPage.h"
#include "export/ui/TableCarsPage.h"
#include "export/ui/TableLinkGroupsCarsAndPartsPage.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "export/ui/TableSpecificationsPartsPage.h"
#include "export/ui/TableTreeProductGroupPage.h"

#include <QSplitter>

using namespace PageLayout;

const QStringList& DataForExportPage::tableItems() {
    // The run's table names the items: one place for their texts and order.
    static const QStringList items = [] {
        // Filled on the first call only; if exportItemText gave other texts later, this list would
        // keep the old ones.
        QStringList l;
        for (int i = 0; i < ExportItemCount; ++i)
            l << exportItemText(i);
        return l;
    }();
    return items;
}

namespace {
void showAsLink(QLabel* l, const char* color) {
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold; text-decoration: underline;").arg(QLatin1String(color)));
    l->setWordWrap(true);
}
// A page of that item without options (a page built on its own, in tests).
QWidget* placeholder(int item) {
    // Created without a parent; the stack takes ownership when the page is added.
    auto* page = new QWidget;
    page->setObjectName(exportItemText(item));
    return page;
}
} // namespace

DataForExportPage::DataForExportPage(QWidget* usedPartsPage, QWidget* additionalPage, QWidget* parent)
    : PageBase(parent) {
    setObjectName(QStringLiteral("TabSheet1"));

    for (const QString& text : tableItems()) {
        // Giving the list as parent appends the item and hands over its ownership.
        auto* item = new QListWidgetItem(text, CheckListBox1);
        // setFlags replaces the whole set, so the present flags are kept and one is added.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once an item has a check state, so this line is needed even
        // for an unticked one.
        item->setCheckState(Qt::Unchecked);
    }
    for (QLabel* l : {Label25, Label26, Label32})
        showAsLink(l, "blue");
    showAsLink(Label91, "red");
    GroupBox1->setLayout(column({CheckListBox1, Label25, Label26, Label32, Label91, SpeedButton343}));
    // The column is as wide as the longest table name and the list as high as its items: no item
    // hides behind a scroll bar.
    const int frame = 2 * CheckListBox1->frameWidth();
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hint is measured from the items, so this has to come after the loop that adds them.
    CheckListBox1->setMinimumWidth(CheckListBox1->sizeHintForColumn(0) + frame + 4);
    // The height of row 0 stands for all rows. With 10 items of 20 pixels and a frame of 1 pixel
    // per side it gives 10 * 20 + 2 + 2 = 204.
    CheckListBox1->setFixedHeight(CheckListBox1->count() * CheckListBox1->sizeHintForRow(0) + frame + 2);

    brands = new TableBrandsPage;
    cars = new TableCarsPage;
    mainParts = new MainTablePartsPage;
    crossReference = new TablePartsCrossReferencePage;
    tree = new TableTreeProductGroupPage;
    groupLinks = new TableLinkGroupsCarsAndPartsPage;
    linkedParts = new LinkedTablePartsPage;
    linkedCars = new LinkedTableCarsPage;
    // A page from the caller is used as it is, so its object name must already equal the item's
    // text.
    usedParts = usedPartsPage ? usedPartsPage : placeholder(ItemTableUsedPartsForCars);
    images = new ExportImagesPage;
    specifications = new TableSpecificationsPartsPage;
    additional = additionalPage ? additionalPage : placeholder(ItemExportAdditional);
    additionalFilter = new AdditionalFilterPage;
    for (QWidget* page :
         std::initializer_list<QWidget*>{brands, cars, mainParts, crossReference, tree, groupLinks, linkedParts,
                                         linkedCars, usedParts, images, specifications, additional, additionalFilter})
        Notebook1->addWidget(page);

    // The operator can give the table list or the options more room.
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(GroupBox1);
    splitter->addWidget(Notebook1);
    // Only the option pages have a stretch factor, so they receive the width gained when the
    // window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({400, 900});
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0); // the page's room goes to the two columns
    box->addWidget(splitter);

    // Connected before the row is set below, otherwise the first selection would not bring up its
    // page. It follows the current row, by mouse or keyboard, and not the ticks.
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this] { CheckListBox1Click(); });
    CheckListBox1->setCurrentRow(0);
}

void DataForExportPage::CheckListBox1Click() {
    const QListWidgetItem* item = CheckListBox1->currentItem();
    if (!item)
        return;
    for (int i = 0; i < Notebook1->count(); ++i) {
        // The comparison is exact and case-sensitive, and the first match wins. Without a match
        // the page shown before stays.
        if (Notebook1->widget(i)->objectName() == item->text()) {
            Notebook1->setCurrentIndex(i);
            return;
        }
    }
}
