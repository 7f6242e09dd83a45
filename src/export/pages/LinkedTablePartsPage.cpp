#include "export/pages/LinkedTablePartsPage.h"

#include "common/ui/PageLayoutExtras.h"

using namespace PageLayout;

LinkedTablePartsPage::LinkedTablePartsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LinkedTableParts"));
    Label22 = make<QLabel>(this, "Label22", QStringLiteral("The maximum number of rows in the [.csv] file"));
    Edit7 = shortEdit(this, "Edit7", QStringLiteral("1000000"));
    CheckBox167 = make<QCheckBox>(this, "CheckBox167", QStringLiteral("Include values LA_ID"));
    CheckBox167->setChecked(true);
    Label196 = wrapped(make<QLabel>(
        this, "Label196",
        QStringLiteral("without LA_ID on output will be a table connection of SPARE PART -> COMMODITY GROUPS")));
    setScrolledContent(this, column({labelled(Label22, Edit7), CheckBox167, indented(Label196), Item::stretch()}));
}
