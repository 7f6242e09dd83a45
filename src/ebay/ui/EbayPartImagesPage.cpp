/*
 * Builds the page for the part images table and its two folder tools. The controls already exist
 * as members when the constructor body runs, so the code here gives them icons, hints and starting
 * values and then arranges them from the inside out: small rows and boxes first, then the table
 * block and the two tool tabs, and last the scrolled page. No button is connected here. The
 * starting values matter beyond the screen, because readImagesOptions later takes the options
 * straight from these controls.
 */
#include "ebay/ui/EbayPartImagesPage.h"

#include "common/ui/PageLayoutExtras.h"
#include "common/ui/RadioSet.h"
#include "ebay/ui/EbayControls.h"

#include <QGroupBox>

using namespace PageLayout;
using namespace EbayControls;

EbayPartImagesPage::EbayPartImagesPage(QWidget* parent) : PageBase(parent) {
    // The two buttons sit in one column with an indented box after each, and are handed over
    // together as one set: local or remote pictures.
    radioSet(this, {RadioButton28, RadioButton29});
    setObjectName(QStringLiteral("EbayPartImagesPage"));
    pictureButton(SpeedButton26, QStyle::SP_MediaPlay, QStringLiteral("Export data tables images of parts"));
    pictureButton(SpeedButton28, QStyle::SP_MediaStop, QStringLiteral("Stop the export"));
    pictureButton(SpeedButton27, QStyle::SP_BrowserReload, QStringLiteral("Refresh the list of folders"));
    pictureButton(SpeedButton40, QStyle::SP_DialogApplyButton, QStringLiteral("Select all folders in the list"));
    pictureButton(SpeedButton41, QStyle::SP_MediaPlay, QStringLiteral("Start the process of renaming the selected folders"));
    pictureButton(SpeedButton118, QStyle::SP_FileDialogContentsView, QStringLiteral("Count the images"));
    pictureButton(SpeedButton44, QStyle::SP_MediaPlay,
                  QStringLiteral("Start the process of move of images by folders with name BrandID"));
    pictureButton(SpeedButton117, QStyle::SP_MediaStop, QStringLiteral("Stop Copy"));
    // The stop button of the move tool and the export counter start hidden, so code that starts
    // either job has to show them itself.
    SpeedButton117->setVisible(false);
    Label141->setVisible(false);
    // These two boxes show fixed parts of the table: ticked and disabled, so the user cannot clear
    // them. readImagesOptions does not read them, so enabling one here would not by itself make it
    // an option.
    for (QCheckBox* b : {CheckBox64, CheckBox104}) {
        b->setChecked(true);
        b->setEnabled(false);
    }
    CheckBox3->setChecked(true);
    RadioButton28->setChecked(true);
    // The limit is kept as text and readImagesOptions passes it on as typed, without a number
    // check on this page.
    Edit48->setText(QStringLiteral("10000"));
    Edit11->setText(QStringLiteral("jpg"));
    Edit16->setText(QStringLiteral("jpg"));
    for (QLineEdit* e : {Edit48, Edit11, Edit16})
        shortEdit(e, 90);

    // Each radio button is followed by the field it belongs to: Edit104 for a local folder, Edit87
    // for a remote address. Both fields are read whichever button is on.
    auto* place = boxed(column({RadioButton28,
                                indented(boxed(column({label("Selecting the folder for connection images"),
                                                       row({Edit104, SpeedButton113})}))),
                                RadioButton29,
                                indented(boxed(column({label("the URL-path to the main folder with brand-folders of images "),
                                                       Edit87})))}));
    auto* table = column({row({SpeedButton26, SpeedButton28, Label141, Item::stretch(),
                               label("maximum number of lines to write to the file"), Edit48}),
                          CheckBox64, CheckBox104, CheckBox103, CheckBox105, CheckBox106, CheckBox108, CheckBox112,
                          withLayout(add<QGroupBox>("GroupBoxImagesPlace", QString()),
                                     column({place, labelled(label("Image format"), Edit11), CheckBox3, CheckBox54,
                                             CheckBox85, row({CheckBox139, Edit105})}))});

    // The two tool pages are created without a parent; addTab below hands them to the tab widget,
    // which then owns them.
    auto* renaming = new QWidget;
    renaming->setLayout(column({label("Path to the main folder that contains folders with images"),
                                row({Edit76, SpeedButton39, SpeedButton27}), TntCheckListBox6,
                                row({SpeedButton40, SpeedButton41, Item::stretch()})}));
    auto* ungrouping = new QWidget;
    ungrouping->setLayout(column({label("The path to a shared folder with images of spare parts"),
                                  row({Edit77, SpeedButton42}),
                                  label("The path to the location of the new main folder"), row({Edit78, SpeedButton45}),
                                  labelled(label("Image format"), Edit16),
                                  row({SpeedButton118, label("Number of found images in a specified folder :"), Label98,
                                       Item::stretch()}),
                                  row({SpeedButton44, SpeedButton117, Item::stretch()}),
                                  row({label("Number of moved files :"), Label102, Item::stretch()}), Item::stretch()}));
    // Tools is null until this line, so nothing earlier in the constructor may use it.
    Tools = compactTabs(add<QTabWidget>("PageControlImageTools"));
    Tools->addTab(renaming, QStringLiteral("  Renaming folders  "));
    Tools->addTab(ungrouping, QStringLiteral("  Ungrouping files by folders with name BrandID  "));
    Tools->setMinimumHeight(300);

    // Comes last because both blocks must be complete before they are placed in the scrolling
    // area.
    setScrolledContent(this, column({table, Tools}));
}
