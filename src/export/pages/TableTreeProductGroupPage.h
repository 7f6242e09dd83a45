#pragma once

#include "common/ui/PageBase.h"

#include <QLabel>
#include <QLineEdit>

// Option page "TableTreeProductGroup" of the table list.
class TableTreeProductGroupPage : public PageBase {
    Q_OBJECT
public:
    explicit TableTreeProductGroupPage(QWidget* parent = nullptr);

    // clang-format off
    QLabel* Label20 = add<QLabel>("Label20", "The maximum number of rows in the [.csv] file");
    QLineEdit* Edit5 = add<QLineEdit>("Edit5");
    // clang-format on
};
