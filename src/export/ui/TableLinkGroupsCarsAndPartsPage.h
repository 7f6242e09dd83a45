#pragma once

#include "common/ui/PageBase.h"

#include <QLabel>
#include <QLineEdit>

// Option page "TableLinkGroupsCarsAndParts" of the table list.
class TableLinkGroupsCarsAndPartsPage : public PageBase {
    Q_OBJECT
public:
    explicit TableLinkGroupsCarsAndPartsPage(QWidget* parent = nullptr);

    // clang-format off
    QLabel* Label21 = add<QLabel>("Label21", "The maximum number of rows in the [.csv] file");
    QLineEdit* Edit6 = add<QLineEdit>("Edit6");
    // clang-format on
};
