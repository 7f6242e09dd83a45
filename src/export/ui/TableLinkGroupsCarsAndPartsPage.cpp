/*
 * Lays out a page with one row-limit field; it has no readOptions, so it adds nothing to the run
 * options itself.
 */
#include "export/ui/TableLinkGroupsCarsAndPartsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TableLinkGroupsCarsAndPartsPage::TableLinkGroupsCarsAndPartsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("TableLinkGroupsCarsAndParts"));
    shortEdit(Edit6);
    setScrolledContent(this, column({labelled(Label21, Edit6), Item::stretch()}));
}
