/*
 * Declares the option page that supplies the linked parts table with its settings, and the
 * function that turns them and the run's country into that table's options.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/LinkedTables.h"
#include "export/ui/ExportOptionsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// Option page "LinkedTableParts" of the table list.
class LinkedTablePartsPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    explicit LinkedTablePartsPage(QWidget* parent = nullptr);
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QLabel* Label22 = add<QLabel>("Label22", "The maximum number of rows in the [.csv] file");
    // Passed on as text, exactly as typed.
    QLineEdit* Edit7 = add<QLineEdit>("Edit7");
    // Its tick becomes withLinkageIds; Label196 below describes the output without it.
    QCheckBox* CheckBox167 = add<QCheckBox>("CheckBox167", "Include values LA_ID");
    QLabel* Label196 = add<QLabel>("Label196", "without LA_ID on output will be a table connection of SPARE PART -> COMMODITY GROUPS");
    // clang-format on
};

LinkedPartsOptions readLinkedPartsOptions(const LinkedTablePartsPage& page, const ExportRunOptions& run);
