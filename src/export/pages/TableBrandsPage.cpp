#include "export/pages/TableBrandsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TableBrandsPage::TableBrandsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TableBrands"));
    CheckBox1 = make<QCheckBox>(this, "CheckBox1", QStringLiteral("Load including additional data"));
    CheckBox1->setChecked(true);
    Label17 = make<QLabel>(this, "Label17", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit2 = shortEdit(this, "Edit2", QStringLiteral("1000000"));
    setScrolledContent(this, column({CheckBox1, labelled(Label17, Edit2), Item::stretch()}));
}
