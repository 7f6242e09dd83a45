/*
 * Declares the option page that supplies the linked cars table with its settings, and the function
 * that reads them without changing the page.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/LinkedTables.h"
#include "export/ui/ExportOptionsPage.h"

#include <QLabel>
#include <QLineEdit>

// Option page "LinkedTableCars" of the table list.
class LinkedTableCarsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit LinkedTableCarsPage(QWidget* parent = nullptr);
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QLabel* Label23 = add<QLabel>("Label23", "The maximum number of rows in the [.csv] file");
    // Handed on as the text typed, with no number check on this page.
    QLineEdit* Edit8 = add<QLineEdit>("Edit8");
    // clang-format on
};

LinkedCarsOptions readLinkedCarsOptions(const LinkedTableCarsPage& page, const ExportRunOptions& run);
