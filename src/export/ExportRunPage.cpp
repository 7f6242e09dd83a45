/*
 * Builds the Export tab in one constructor: language and country, the folder and run buttons, the
 * progress labels with their gauge, the log list and the option boxes, joined at the end into one
 * scrolled layout. No signal is connected here; ExportRunController connects the run, folder, log
 * and help buttons, and ExportPageProgress writes to the labels and the gauge. The value labels
 * share one idle text, which they show from the start and get back through resetProgress().
 */
#include "export/ExportRunPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "platform/Tag.h"

#include <QFormLayout>
#include <QStyle>

using namespace PageLayout;

namespace {
const QString Idle = QStringLiteral("-----");

// Makes a bold label for a value that changes at run time. Its text can be selected with the
// mouse, so a user can copy a figure from it.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = make<QLabel>(parent, name, Idle);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

ExportRunPage::ExportRunPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet2"));

    // Localisation of the export.
    Label1 = make<QLabel>(this, "Label1", QStringLiteral("Localization data"));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    SpeedButton347 = make<QToolButton>(this, "SpeedButton347");
    SpeedButton347->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Label2 = make<QLabel>(this, "Label2", QStringLiteral("Language"));
    Label4 = valueLabel(this, "Label4");
    SpeedButton17 = make<QToolButton>(this, "SpeedButton17");
    SpeedButton17->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton17->setToolTip(QStringLiteral("Manual selection of the country exporting"));
    Label3 = make<QLabel>(this, "Label3", QStringLiteral("Country"));
    Label5 = valueLabel(this, "Label5");
    auto* localisation = column({Label1, row({SpeedButton347, Label2, Label4, Item::stretch()}),
                                 row({SpeedButton17, Label3, Label5, Item::stretch()})});

    // Folder and run buttons.
    Label14 = make<QLabel>(this, "Label14", QStringLiteral("Folder to export data"));
    // Starts empty. The run takes this text once, at its start, as the export folder.
    Edit1 = make<QLineEdit>(this, "Edit1");
    SpeedButton4 = make<QToolButton>(this, "SpeedButton4", QStringLiteral("..."));
    SpeedButton3 = make<QToolButton>(this, "SpeedButton3", QStringLiteral("Start export"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton3->setToolTip(QStringLiteral("Start the export process"));
    SpeedButton2 = make<QToolButton>(this, "SpeedButton2", QStringLiteral("Stop"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton2->setToolTip(QStringLiteral("Stop the export process"));
    // Both tags get a defined 0 before a TagRunControl is first built on these two buttons.
    setTag(SpeedButton3, 0);
    setTag(SpeedButton2, 0);

    // Progress display.
    Label6 = make<QLabel>(this, "Label6", QStringLiteral("Export Table"));
    Label7 = valueLabel(this, "Label7");
    Label8 = make<QLabel>(this, "Label8", QStringLiteral("The right amount of database queries"));
    Label9 = valueLabel(this, "Label9");
    Label10 = make<QLabel>(this, "Label10", QStringLiteral("Active request"));
    Label11 = valueLabel(this, "Label11");
    Label15 = make<QLabel>(this, "Label15", QStringLiteral("Rows in a query to export"));
    Label16 = valueLabel(this, "Label16");
    Label12 = make<QLabel>(this, "Label12", QStringLiteral("Exported table row"));
    Label13 = valueLabel(this, "Label13");
    Gauge1 = make<QProgressBar>(this, "Gauge1");
    // Only a starting range: ExportPageProgress::setGaugeMaximum() replaces the 100 with the
    // amount of work at hand.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Label28 = make<QLabel>(this, "Label28");
    Label28->setStyleSheet(QStringLiteral("color: darkred;"));
    // Hidden while it has no text. ExportPageProgress shows it as soon as a text is set and hides
    // it again when the text is cleared.
    Label28->setVisible(false);
    Label69 = make<QLabel>(this, "Label69", QStringLiteral("Size[]:"));
    Label69->setVisible(false);
    auto* progress = new QFormLayout;
    progress->addRow(Label6, Label7);
    progress->addRow(Label8, Label9);
    progress->addRow(Label10, Label11);
    progress->addRow(Label15, Label16);
    progress->addRow(Label12, Label13);

    // ListBoxLog is built on this list for a run, and the Log button saves its rows to a file, so
    // whatever stands here ends up in that file.
    ListBox1 = make<QListWidget>(this, "ListBox1");
    // Keeps the layout from squeezing the log below 180 pixels when the tab is short of height.
    ListBox1->setMinimumHeight(180);

    CheckBox106 = make<QCheckBox>(this, "CheckBox106", QStringLiteral("Add an equal sign '=' in front of text data"));
    // On by default. The run asks for this box through a function, so its state is not fixed at
    // the start as the folder is.
    CheckBox106->setChecked(true);
    StaticText5 = wrapped(make<QLabel>(
        this, "StaticText5",
        QStringLiteral(
            "makes it possible to correctly display the data when viewing the data in the table editor Excel "
            "(prevent distortion of data, such as the number on the date)")));
    CheckBox170 = make<QCheckBox>(this, "CheckBox170", QStringLiteral("Save the settings for the next program start"));
    CheckBox170->setChecked(true);
    SpeedButton138 = make<QToolButton>(this, "SpeedButton138", QStringLiteral("Log"));
    SpeedButton138->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    SpeedButton138->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton34 = make<QToolButton>(this, "SpeedButton34", QStringLiteral("[;]"));
    SpeedButton34->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SpeedButton34->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* top = withLayout(new QGroupBox,
                           column({localisation, Label14, row({Edit1, SpeedButton4}),
                                   row({SpeedButton3, SpeedButton2, Item::stretch(), SpeedButton34, SpeedButton138})}));
    auto* options = withLayout(new QGroupBox, column({CheckBox106, indented(StaticText5), CheckBox170}));
    // The order in this column is the order on screen. A widget left out of it would belong to the
    // page but have no place in the layout.
    setScrolledContent(this,
                       column({top, progress, row({Label28, Item::stretch(), Label69}), Gauge1, ListBox1, options}));
}

// Puts back the five value labels and the bar only. Label28 keeps its text, and the gauge keeps
// its maximum: after a maximum of 500 the range is still 0 to 500, with the value at 0. The
// position remembered by an ExportPageProgress is not reset either.
void ExportRunPage::resetProgress() {
    for (QLabel* l : {Label7, Label9, Label11, Label16, Label13})
        l->setText(Idle);
    Gauge1->setValue(0);
}
