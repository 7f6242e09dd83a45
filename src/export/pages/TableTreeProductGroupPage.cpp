#include "export/pages/TableTreeProductGroupPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

TableTreeProductGroupPage::TableTreeProductGroupPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TableTreeProductGroup"));
    Label20 = make<QLabel>(this, "Label20", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit5 = shortEdit(this, "Edit5", QStringLiteral("1000000"));
    setScrolledContent(this, column({labelled(Label20, Edit5), Item::stretch()}));
}
