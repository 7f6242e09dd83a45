#pragma once

#include "common/ui/PageBase.h"

#include <QLabel>
#include <QLineEdit>

// Option page "LinkedTableCars" of the table list.
class LinkedTableCarsPage : public PageBase {
    Q_OBJECT
public:
    explicit LinkedTableCarsPage(QWidget* parent = nullptr);

    // clang-format off
    QLabel* Label23 = add<QLabel>("Label23", "The maximum number of rows in the [.csv] file");
    QLineEdit* Edit8 = add<QLineEdit>("Edit8");
    // clang-format on
};
