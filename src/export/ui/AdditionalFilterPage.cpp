/*
 * Arranges the widgets created by the class's field initialisers into two levels of tabs and sets
 * their tooltips, sorting and starting values. The constructor works from the inside out: inner
 * tab sheets are filled first, then placed in the outer ones, and the outer tab widget becomes the
 * page's only content. It connects no signals and reads no settings, so it decides only how the
 * page looks.
 */
#include "export/ui/AdditionalFilterPage.h"

#include <QGridLayout>

using namespace PageLayout;

AdditionalFilterPage::AdditionalFilterPage(QWidget* parent) : PageBase(parent) {
    // DataForExportPage finds a page by comparing this name with the text of the selected list
    // item; a change made only here would break the match.
    setObjectName(QStringLiteral("EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]"));

    for (QLabel* link : {Label157, Label159})
        link->setCursor(Qt::PointingHandCursor);
    Edit96->setLayoutDirection(Qt::RightToLeft);
    SpeedButton327->setToolTip(QStringLiteral("Open path to price-list"));
    SpeedButton328->setToolTip(QStringLiteral("Add to the list of path to price-list"));
    SpeedButton329->setToolTip(QStringLiteral("Deleting the selected position"));
    SpeedButton336->setToolTip(QStringLiteral("START CREATE FILE"));
    SpeedButton338->setToolTip(QStringLiteral("PAUSE"));
    ComboBox3->setEditable(true);
    // Sorted lists place a new item by its text, so a row number noted earlier can point to
    // another item after an insertion.
    ListBox11->setSortingEnabled(true);
    ListBox13->setSortingEnabled(true);
    ComboBox3->setMaxVisibleItems(30);
    ComboBox3->setMinimumWidth(220);
    ProgressBar4->setValue(0);

    auto* filter = new QGroupBox;
    withLayout(filter, column({row({CheckBox135, Item::stretch(), SpeedButton320}), row({Edit79, SpeedButton319}),
                               Label156, Label157, row({CheckBox138, Item::stretch(), SpeedButton321}),
                               row({Edit80, SpeedButton322}), Label158, Label159}));
    withLayout(tabSheet(PageControl26, "TabSheet101", QStringLiteral("  CONNECTING THE NEEDED LIST FOR EXPORT  ")),
               column({filter, Item::stretch()}));

    auto* names = new QGridLayout;
    // The grid rows follow this array, not the widget numbers: quantity (Edit100) stands above
    // price (Edit99).
    const std::pair<QLabel*, QLineEdit*> columns[] = {
        {Label181, Edit97}, {Label164, Edit98}, {Label182, Edit100}, {Label183, Edit99}, {Label185, Edit102}};
    int line = 0;
    for (auto [label, edit] : columns) {
        names->addWidget(label, line, 0);
        // The row number rises only after the second widget, so label and field share a row: the
        // first pair is in row 0, the last in row 4.
        names->addWidget(edit, line++, 1);
    }
    // Column 2 holds no widget. As the only column with a stretch it takes the spare width and
    // keeps the fields next to their labels.
    names->setColumnStretch(2, 1);
    withLayout(tabSheet(PageControl27, "TabSheet105", QStringLiteral("Column names")),
               column({names, row({Label186, Item::stretch(), SpeedButton333}), Item::stretch()}));
    withLayout(
        tabSheet(PageControl27, "TabSheet106", QStringLiteral("Unknown brands")),
        column({row({SpeedButton331, Label184, Item::stretch(), SpeedButton334}), ListBox11,
                row({new QLabel(QStringLiteral("Catalogue brand")), ComboBox3, SpeedButton330, Item::stretch()})}));
    withLayout(tabSheet(PageControl27, "TabSheet110", QStringLiteral("Identification of brands")),
               column({ListBox13, row({SpeedButton332, SpeedButton337, Item::stretch()}),
                       row({new QLabel(QStringLiteral("Map text")), Edit101})}));

    auto* run = new QTabWidget;
    withLayout(tabSheet(run, "TabSheet107", QStringLiteral("Creating files")),
               column({row({Label188, Edit104, SpeedButton339}), row({SpeedButton336, SpeedButton338, Item::stretch()}),
                       row({ProgressBar4, Label189}), Item::stretch()}));
    withLayout(tabSheet(run, "TabSheet109", QStringLiteral("Log")),
               column({ListBox14, row({SpeedButton335, Item::stretch()})}));

    ListBox15->setMaximumHeight(110);
    auto* tools = row({PageControl27, run});
    // The settings tabs and the run tabs share spare width 3 to 2: of 1000 pixels, about 600 go to
    // the settings.
    tools->setStretch(0, 3);
    tools->setStretch(1, 2);
    withLayout(
        tabSheet(PageControl26, "TabSheet102", QStringLiteral("  CREATE A LIST OF ART_ID BASED ON YOUR OWN TABLE  ")),
        column({row({Label180, Edit96, SpeedButton327, SpeedButton328, SpeedButton329}), ListBox15, tools}));

    setLayout(column({PageControl26}));
    layout()->setContentsMargins(4, 4, 4, 4);
}
