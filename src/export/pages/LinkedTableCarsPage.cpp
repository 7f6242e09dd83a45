#include "export/pages/LinkedTableCarsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

LinkedTableCarsPage::LinkedTableCarsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LinkedTableCars"));
    Label23 = make<QLabel>(this, "Label23", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit8 = shortEdit(this, "Edit8", QStringLiteral("1000000"));
    setScrolledContent(this, column({labelled(Label23, Edit8), Item::stretch()}));
}
