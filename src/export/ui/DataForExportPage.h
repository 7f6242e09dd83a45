#pragma once

#include "common/ui/PageBase.h"
#include "common/ui/WrappingButtons.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>

class TableBrandsPage;
class TableCarsPage;
class MainTablePartsPage;
class TablePartsCrossReferencePage;
class TableTreeProductGroupPage;
class TableLinkGroupsCarsAndPartsPage;
class LinkedTablePartsPage;
class LinkedTableCarsPage;
class ExportImagesPage;
class TableSpecificationsPartsPage;
class AdditionalFilterPage;

// Page "data for export" (TabSheet1): the table list and, beside it, the option page of the
// selected table.
class DataForExportPage : public PageBase {
    Q_OBJECT
public:
    // The option pages of items 8 and 11 come from their own subsystems.
    explicit DataForExportPage(QWidget* usedPartsPage = nullptr, QWidget* additionalPage = nullptr,
                               QWidget* parent = nullptr);

    // Items of the table list in their fixed order; each names its option page.
    static const QStringList& tableItems();

    // clang-format off
    QGroupBox* GroupBox1 = add<QGroupBox>("GroupBox1", "  list of Tables ...  ");
    QListWidget* CheckListBox1 = add<QListWidget>("CheckListBox1");
    QLabel* Label25 = add<QLabel>("Label25", "Download documentation in Russian");
    QLabel* Label26 = add<QLabel>("Label26", "Download documentation in English");
    QLabel* Label32 = add<QLabel>("Label32", "Download documentation for images");
    QLabel* Label91 = add<QLabel>("Label91", "Installing and configuring the program");
    // Its caption runs long in Russian: it wraps within the column.
    QToolButton* SpeedButton343 = add<WrappingToolButton>("SpeedButton343", "Edit the look of data for the criteria and cross-reference codes");
    QStackedWidget* Notebook1 = add<QStackedWidget>("Notebook1");
    // clang-format on

    TableBrandsPage* brands;
    TableCarsPage* cars;
    MainTablePartsPage* mainParts;
    TablePartsCrossReferencePage* crossReference;
    TableTreeProductGroupPage* tree;
    TableLinkGroupsCarsAndPartsPage* groupLinks;
    LinkedTablePartsPage* linkedParts;
    LinkedTableCarsPage* linkedCars;
    QWidget* usedParts;
    ExportImagesPage* images;
    TableSpecificationsPartsPage* specifications;
    QWidget* additional;
    AdditionalFilterPage* additionalFilter;

    // Shows the option page named like the item (the item's text).
    void CheckListBox1Click();
};
