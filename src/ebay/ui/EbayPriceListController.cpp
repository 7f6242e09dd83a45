/*
 * Runs the price-list page: files are added to, removed from and opened from one list, and the
 * column drop-downs take their entries from the workbooks in it. The list widget itself is the
 * only store, with the full path as the text of each line. A drop-down reads the header anew each
 * time it opens, so it follows changes to the list without any signal between them.
 */
#include "ebay/ui/EbayPriceListController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbayPrices.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayPartOptionsReaders.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/TForm5.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/PriceListWorkbook.h"
#include "platform/Prompter.h"
#include "platform/Services.h"

#include <QFileInfo>
#include <QToolTip>

// The window owns this object as its parent, and its priceLists page must already exist because
// the handlers are attached here.
EbayPriceListController::EbayPriceListController(TForm5& window) : QObject(&window), m_w(window) {
    EbayPriceListPage& p = *m_w.priceLists;
    connect(p.SpeedButton19, &QToolButton::clicked, this, [this] { SpeedButton19Click(); });
    connect(p.SpeedButton20, &QToolButton::clicked, this, [this] { SpeedButton20Click(); });
    connect(p.SpeedButton23, &QToolButton::clicked, this, [this] { SpeedButton23Click(); });
    connect(p.TntCheckListBox5, &QListWidget::itemClicked, this, [this] { TntCheckListBox5Click(); });
    // These are the same ten boxes that readPriceColumns reads; a new column needs an entry in
    // both places. The pointer is captured by value, so each handler keeps its own box after the
    // loop ends.
    for (DropDownComboBox* c : {p.ComboBox4, p.ComboBox5, p.ComboBox6, p.ComboBox7, p.ComboBox8, p.ComboBox13,
                                p.ComboBox9, p.ComboBox10, p.ComboBox11, p.ComboBox15})
        c->onDropDown = [this, c] { columnDropDown(*c); };
}

void EbayPriceListController::SpeedButton19Click() {
    const QString path =
        m_w.services().fileChooser.openFile(&m_w, QString(), QStringLiteral("Price-list file (*.*)|*.*"));
    if (path.isEmpty())
        return;
    QListWidget* list = m_w.priceLists->TntCheckListBox5;
    // A path already in the list is not added again. The comparison is exact, so a different
    // spelling of the same file counts as new.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == path)
            return;
    EbayControls::appendCheckItem(list, path, 0, false);
}

void EbayPriceListController::SpeedButton20Click() {
    QListWidget* list = m_w.priceLists->TntCheckListBox5;
    QListWidgetItem* item = list->currentItem();
    // A list can have a current line that is not selected, so both are checked before anything is
    // offered for deletion.
    if (!item || !item->isSelected())
        return;
    if (m_w.services().prompter.askYesNo(QStringLiteral("Deleting the selected position ?")))
        delete list->takeItem(list->row(item));
}

void EbayPriceListController::SpeedButton23Click() {
    QListWidget* list = m_w.priceLists->TntCheckListBox5;
    if (list->count() == 0)
        return;
    // With a single file there is no doubt which one is meant, so it opens without being selected
    // first.
    if (list->count() == 1)
        list->setCurrentRow(0);
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString path = item->text();
    // isFile is false for a folder as well as for a missing path, and both end in the warning.
    if (QFileInfo(path).isFile())
        m_w.services().opener.openFile(path);
    else
        m_w.services().prompter.message(QStringLiteral("File [") + path + QStringLiteral("] not found !"),
                                        Prompter::Kind::Warning);
}

void EbayPriceListController::TntCheckListBox5Click() {
    QListWidget* list = m_w.priceLists->TntCheckListBox5;
    if (QListWidgetItem* item = list->currentItem())
        list->setToolTip(item->text());
}

void EbayPriceListController::columnDropDown(DropDownComboBox& combo) {
    // Emptied before the file is read, so a workbook that fails to open leaves an empty box and
    // not the titles of an earlier one.
    combo.clear();
    combo.setEditText(QString());
    QString header;
    try {
        // The whole list goes in with its tick states, since they decide which workbook supplies
        // the header.
        header = EbayPriceLists::ReadPriceListHeader(readPriceLists(*m_w.priceLists));
    } catch (const WorkbookError& e) {
        m_w.services().prompter.message(e.message(), Prompter::Kind::Error);
        return;
    }
    combo.addItems(EbayPriceLists::headerTitles(header));
    // The list opens without a choice, so the text stays empty until one is made.
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());
}
