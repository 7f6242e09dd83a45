/*
 * Styles and arranges the widgets of the Export tab, which the class's member initialisers have
 * already created when the constructor body runs. The constructor also sets the resting state of
 * the run buttons and the gauge, and resetProgress() later brings the progress values back to
 * theirs.
 */
#include "export/ui/ExportRunPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "platform/Tag.h"

#include <QFormLayout>
#include <QStyle>

using namespace PageLayout;

ExportRunPage::ExportRunPage(QWidget* parent) : PageBase(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    // These labels show values rather than captions, so they stand out and their text can be
    // selected with the mouse for copying.
    for (QLabel* value : {Label4, Label5, Label7, Label9, Label11, Label16, Label13}) {
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    // Localisation of the export.
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    SpeedButton347->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton17->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton17->setToolTip(QStringLiteral("Manual selection of the country exporting"));
    auto* localisation = column({Label1, row({SpeedButton347, Label2, Label4, Item::stretch()}),
                                 row({SpeedButton17, Label3, Label5, Item::stretch()})});

    // Folder and run buttons.
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    SpeedButton3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton3->setToolTip(QStringLiteral("Start the export process"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton2->setToolTip(QStringLiteral("Stop the export process"));
    // Both buttons get a defined tag before the first click, since the controllers' TagRunControl
    // is built over this pair.
    setTag(SpeedButton3, 0);
    setTag(SpeedButton2, 0);

    // Progress display.
    Gauge1->setRange(0, 100);
    // The range of 0 to 100 only serves until a run sets its own maximum.
    Gauge1->setValue(0);
    Label28->setStyleSheet(QStringLiteral("color: darkred;"));
    // Hidden while it has no text; ExportPageProgress shows it together with its text and hides it
    // again when the text is empty.
    Label28->setVisible(false);
    Label69->setVisible(false);
    auto* progress = new QFormLayout;
    progress->addRow(Label6, Label7);
    progress->addRow(Label8, Label9);
    progress->addRow(Label10, Label11);
    progress->addRow(Label15, Label16);
    progress->addRow(Label12, Label13);

    ListBox1->setMinimumHeight(180);

    wrapped(StaticText5);
    SpeedButton138->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    SpeedButton138->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton34->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SpeedButton34->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* top = withLayout(new QGroupBox,
                           column({localisation, Label14, row({Edit1, SpeedButton4}),
                                   row({SpeedButton3, SpeedButton2, Item::stretch(), SpeedButton34, SpeedButton138})}));
    auto* options = withLayout(new QGroupBox, column({CheckBox106, indented(StaticText5), CheckBox170}));
    // Everything goes into one scrolled column, so a small window still reaches the options at the
    // bottom.
    setScrolledContent(this,
                       column({top, progress, row({Label28, Item::stretch(), Label69}), Gauge1, ListBox1, options}));
}

// Label4 and Label5 start with the same dashes but show the language and country, so they are left
// out here. The gauge goes back to 0 and keeps the maximum of the last run; Label28 is not
// touched.
void ExportRunPage::resetProgress() {
    for (QLabel* l : {Label7, Label9, Label11, Label16, Label13})
        l->setText(QString::fromLatin1(Idle));
    Gauge1->setValue(0);
}
