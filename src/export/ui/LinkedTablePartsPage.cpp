/*
 * Lays out the option page of the linked parts table and, when a run starts, stores its row limit,
 * its LA_ID choice and the run's country under that table's key.
 */
#include "export/ui/LinkedTablePartsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

LinkedTablePartsPage::LinkedTablePartsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("LinkedTableParts"));
    shortEdit(Edit7);
    wrapped(Label196);
    setScrolledContent(this, column({labelled(Label22, Edit7), CheckBox167, indented(Label196), Item::stretch()}));
}

LinkedPartsOptions readLinkedPartsOptions(const LinkedTablePartsPage& page, const ExportRunOptions& run) {
    LinkedPartsOptions o;
    o.rowsPerPart = page.Edit7->text();
    o.withLinkageIds = page.CheckBox167->isChecked();
    o.country = run.exportCountryId;
    return o;
}

void LinkedTablePartsPage::readOptions(ExportRunOptions& o) const {
    // The country comes from the object being filled, so it must be there already.
    o.setTable(LinkedTablePartsKey, readLinkedPartsOptions(*this, o));
}
