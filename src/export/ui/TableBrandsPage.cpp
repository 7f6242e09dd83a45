/*
 * Lays out the brands table's two settings and, in readOptions, stores them under TableBrandsKey.
 */
#include "export/ui/TableBrandsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TableBrandsPage::TableBrandsPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("TableBrands"));
    shortEdit(Edit2);
    setScrolledContent(this, column({CheckBox1, labelled(Label17, Edit2), Item::stretch()}));
}

BrandsOptions readBrandsOptions(const TableBrandsPage& page) {
    BrandsOptions o;
    // Passed on as typed, so an empty field gives an empty string.
    o.rowsPerPart = page.Edit2->text();
    o.withSupplierData = page.CheckBox1->isChecked();
    return o;
}

void TableBrandsPage::readOptions(ExportRunOptions& o) const {
    o.setTable(TableBrandsKey, readBrandsOptions(*this));
}
