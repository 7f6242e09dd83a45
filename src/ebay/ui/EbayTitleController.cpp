/*
 * Edits the lists from which titles and additional columns are composed. Token boxes add to or
 * remove from ListBox1, whose order the two move buttons change, while ComboBox20 supplies
 * criteria names for ListBox2. Four grids on three pages share one set of row handlers: wireRows
 * binds each grid and its drop-down as a RowList, and the handlers look names up in the window's
 * reference data. The lists and grids themselves hold the state, so nothing is cached here.
 */
#include "ebay/ui/EbayTitleController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbayCatalogueLists.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayGroupDataPage.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "run/ExportError.h"

#include <QListWidget>

#include <algorithm>

namespace {

// Stored names are trimmed before an exact, case-sensitive comparison, so a stored "Colour " is
// found by "Colour". The first of several equal names wins. The result points into the reference
// data and must not be kept beyond a change to it; null means no match.
const EbayAdditionalColumn* firstColumn(const EbayReferenceData& r, const QString& name) {
    for (const EbayAdditionalColumn& c : r.EbayAdditionalColumns)
        if (c.ColumnName.trimmed() == name)
            return &c;
    return nullptr;
}

// The lines are joined with carriage returns and end without one, so rowsChange can append its
// question after its own breaks.
QString infoLines(const EbayAdditionalColumn& c) {
    return QStringList{QStringLiteral("Name columns : ") + c.ColumnName, QStringLiteral("------"),
                       QStringLiteral("Value column : ") + c.Value, QStringLiteral("------"),
                       QStringLiteral("Description : ") + c.Description,
                       QStringLiteral("-------------------------------------")}
        .join(u'\r');
}

// Returns the first matching row, ignoring case, or -1. Both list boxes rely on it to keep
// duplicates out, so "Brand" and "brand" count as one entry.
int findToken(const QListWidget* list, const QString& token) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(token, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

EbayTitleController::EbayTitleController(TForm5& window) : QObject(&window), m_w(window) {
    EbayTablePartsPage& p = *m_w.parts;
    for (const EbayTitleToken& t : EbayTitleTokens::all()) {
        // Boxes are found by object name, so renaming one on the page silently leaves its token
        // unwired, as a missing box is skipped.
        auto* box = p.findChild<QAbstractButton*>(QString::fromLatin1(t.box));
        if (!box)
            continue;
        // Made into a string of its own and captured by value, since the lambda outlives this loop
        // pass.
        const QString token = QString::fromLatin1(t.token);
        connect(box, &QAbstractButton::toggled, this, [this, token](bool on) { tokenBoxChanged(token, on); });
    }
    connect(p.SpeedButton29, &QToolButton::clicked, this, [this] { SpeedButton29Click(); });
    connect(p.SpeedButton30, &QToolButton::clicked, this, [this] { SpeedButton30Click(); });
    p.ComboBox20->onDropDown = [this] { ComboBox20DropDown(); };
    connect(p.SpeedButton16, &QToolButton::clicked, this, [this] { SpeedButton16Click(); });
    connect(p.SpeedButton46, &QToolButton::clicked, this, [this] { SpeedButton46Click(); });
    connect(p.SpeedButton47, &QToolButton::clicked, this, [this] { SpeedButton47Click(); });

    // The buttons go in the order info, remove, clear; all three have the same type, so the
    // compiler would not notice a swap.
    wireRows({p.ValueListEditor3, p.ComboBox12}, p.SpeedButton32, p.SpeedButton31, p.SpeedButton33);
    wireRows({p.ValueListEditor4, p.ComboBox14}, p.SpeedButton35, p.SpeedButton34, p.SpeedButton36);
    EbayUsedPartsPage& u = *m_w.usedParts;
    wireRows({u.ValueListEditor6, u.ComboBox17}, u.SpeedButton51, u.SpeedButton50, u.SpeedButton52);
    EbayGroupDataPage& g = *m_w.groupData;
    wireRows({g.ValueListEditor5, g.ComboBox16}, g.SpeedButton80, g.SpeedButton79, g.SpeedButton81);
}

// The lambdas copy the RowList, because the constructor passes temporaries that are gone after the
// call. The copies hold bare pointers, so the grids and drop-downs stay owned by their pages.
void EbayTitleController::wireRows(const RowList& l, QAbstractButton* info, QAbstractButton* remove,
                                   QAbstractButton* clear) {
    l.names->onDropDown = [this, l] { rowsDropDown(l); };
    // The activated signal comes only from a user's choice, so refilling the drop-down in
    // rowsDropDown does not raise the question in rowsChange.
    connect(l.names, &QComboBox::activated, this, [this, l](int i) { rowsChange(l, l.names->itemText(i)); });
    connect(info, &QAbstractButton::clicked, this, [this, l] { rowsShowInfo(l); });
    connect(remove, &QAbstractButton::clicked, this, [this, l] { rowsDelete(l); });
    connect(clear, &QAbstractButton::clicked, this, [this, l] { rowsClear(l); });
}

void EbayTitleController::tokenBoxChanged(const QString& token, bool ticked) {
    QListWidget* list = m_w.parts->ListBox1;
    const int at = findToken(list, token);
    // Adding only when absent and removing only when present makes repeated calls harmless.
    // takeItem hands ownership to the caller, hence the delete.
    if (ticked && at < 0)
        list->addItem(token);
    else if (!ticked && at >= 0)
        delete list->takeItem(at);
}

void EbayTitleController::SpeedButton29Click() {
    QListWidget* list = m_w.parts->ListBox1;
    const int row = list->currentRow();
    // A row of 0 is already at the top and -1 means no current row; ruling out both first also
    // guarantees that currentItem is not null.
    if (list->count() == 0 || row <= 0 || !list->currentItem()->isSelected())
        return;
    // With A, B, C and row 1, taking B leaves A, C, and inserting at 0 gives B, A, C. The row is
    // then made current again, so repeated clicks keep moving the same token.
    list->insertItem(row - 1, list->takeItem(row));
    list->setCurrentRow(row - 1);
}

void EbayTitleController::SpeedButton30Click() {
    QListWidget* list = m_w.parts->ListBox1;
    const int row = list->currentRow();
    if (list->count() == 0 || row < 0 || row >= list->count() - 1 || !list->currentItem()->isSelected())
        return;
    // Taking the item shifts later ones up, so row + 1 lands just behind the old neighbour: A, B,
    // C with row 0 becomes B, C and then B, A, C.
    list->insertItem(row + 1, list->takeItem(row));
    list->setCurrentRow(row + 1);
}

void EbayTitleController::ComboBox20DropDown() {
    DropDownComboBox* combo = m_w.parts->ComboBox20;
    // Names already loaded are kept. If loading throws, the combo stays empty and the next opening
    // tries again.
    if (combo->count() > 0)
        return;
    combo->clear();
    try {
        combo->addItems(EbayCatalogueLists::criteriaNames(m_w.catalogue().recordset(1), m_w.lists().language()));
    } catch (const std::exception& e) {
        m_w.services().prompter.message(failureMessage(e), Prompter::Kind::Error);
    }
}

void EbayTitleController::SpeedButton16Click() {
    const QString name = m_w.parts->ComboBox20->currentText();
    QListWidget* list = m_w.parts->ListBox2;
    if (findToken(list, name) >= 0)
        return;
    list->addItem(name);
}

void EbayTitleController::SpeedButton46Click() {
    QListWidget* list = m_w.parts->ListBox2;
    QListWidgetItem* item = list->currentItem();
    // A current item can be unselected in Qt, so both conditions are needed before anything is
    // deleted.
    if (!item || !item->isSelected())
        return;
    if (m_w.services().prompter.askYesNo(QStringLiteral("Deleting the selected position ?")))
        delete list->takeItem(list->row(item));
}

void EbayTitleController::SpeedButton47Click() {
    QListWidget* list = m_w.parts->ListBox2;
    if (list->count() == 0)
        return;
    if (m_w.services().prompter.askYesNo(QStringLiteral("Deleting the all position ?")))
        list->clear();
}

// Rebuilt at each opening, because the grid may have changed since. With columns A, B, C and a
// grid holding "b", only A and C are offered.
void EbayTitleController::rowsDropDown(const RowList& l) {
    l.names->clear();
    const EbayReferenceData& r = m_w.reference();
    if (r.EbayAdditionalColumns.isEmpty())
        return;
    QStringList names;
    for (const EbayAdditionalColumn& c : r.EbayAdditionalColumns) {
        if (c.ColumnName.trimmed().isEmpty())
            continue;
        bool inGrid = false;
        // The scan stops at the first match, and rows without an item in column 0 are passed over.
        for (int row = 0; row < l.grid->rowCount() && !inGrid; ++row)
            if (const QTableWidgetItem* item = l.grid->item(row, 0))
                inGrid = item->text().compare(c.ColumnName, Qt::CaseInsensitive) == 0;
        if (!inGrid)
            names << c.ColumnName;
    }
    // A sorted list, as the drop-down sorts what it receives.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    l.names->addItems(names);
    // Adding items to an empty combo selects the first; -1 leaves nothing chosen until the user
    // picks.
    l.names->setCurrentIndex(-1);
}

// A name unknown to the reference data ends quietly. Otherwise the user sees the column's details,
// and only a yes appends its name and value as a new row.
void EbayTitleController::rowsChange(const RowList& l, const QString& chosen) {
    const EbayAdditionalColumn* c = firstColumn(m_w.reference(), chosen);
    if (!c)
        return;
    if (m_w.services().prompter.askYesNo(infoLines(*c) + QStringLiteral("\r\rAdd data to the list ?")))
        EbayControls::appendValueRow(l.grid, c->ColumnName, c->Value);
}

void EbayTitleController::rowsShowInfo(const RowList& l) {
    // With no current row or an empty cell the name is empty and nothing is shown; the same holds
    // for a name that has no reference column.
    const int row = l.grid->currentRow();
    const QTableWidgetItem* item = row >= 0 ? l.grid->item(row, 0) : nullptr;
    const QString name = item ? item->text() : QString();
    if (name.trimmed().isEmpty())
        return;
    if (const EbayAdditionalColumn* c = firstColumn(m_w.reference(), name))
        m_w.services().prompter.message(infoLines(*c), Prompter::Kind::Information);
}

void EbayTitleController::rowsDelete(const RowList& l) {
    if (!m_w.services().prompter.askYesNo(QStringLiteral("Deleting the selected position ?")))
        return;
    // Read after the answer; the range check leaves the grid alone when no row is current.
    const int row = l.grid->currentRow();
    if (row >= 0 && row < l.grid->rowCount())
        l.grid->removeRow(row);
}

void EbayTitleController::rowsClear(const RowList& l) {
    if (l.grid->rowCount() == 0)
        return;
    // Setting the row count to 0 drops the rows but keeps the column headers.
    if (m_w.services().prompter.askYesNo(QStringLiteral("Deleting the all position ?")))
        l.grid->setRowCount(0);
}
