/*
 * Lays out the option page of the linked cars table and, when a run starts, stores its row limit
 * and the run's country under that table's key.
 */
#include "export/ui/LinkedTableCarsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

LinkedTableCarsPage::LinkedTableCarsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("LinkedTableCars"));
    shortEdit(Edit8);
    setScrolledContent(this, column({labelled(Label23, Edit8), Item::stretch()}));
}

LinkedCarsOptions readLinkedCarsOptions(const LinkedTableCarsPage& page, const ExportRunOptions& run) {
    LinkedCarsOptions o;
    o.rowsPerPart = page.Edit8->text();
    o.country = run.exportCountryId;
    return o;
}

void LinkedTableCarsPage::readOptions(ExportRunOptions& o) const {
    // The same object is read and written: its country must be set before this call.
    o.setTable(LinkedTableCarsKey, readLinkedCarsOptions(*this, o));
}
