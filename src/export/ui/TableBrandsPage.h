/*
 * Declares the option page of the brands table, with public controls that readBrandsOptions copies
 * into a BrandsOptions value.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/TableBrands.h"
#include "export/ui/ExportOptionsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// Option page "TableBrands" of the table list.
class TableBrandsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit TableBrandsPage(QWidget* parent = nullptr);
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QCheckBox* CheckBox1 = add<QCheckBox>("CheckBox1", "Load including additional data");
    QLabel* Label17 = add<QLabel>("Label17", "The maximum number of rows in the [.csv] file");
    // Free text; the page sets no limits on what may be typed.
    QLineEdit* Edit2 = add<QLineEdit>("Edit2");
    // clang-format on
};

BrandsOptions readBrandsOptions(const TableBrandsPage& page);
