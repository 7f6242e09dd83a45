/*
 * Declares the images page as a set of public controls which other code reaches directly by name.
 * Each control is created by its own member initializer through add, so all of them exist before
 * the constructor body starts to arrange them. The export options are read by readImagesOptions,
 * and three of the column boxes by readArticleOptions. Changing the type or meaning of such a
 * member therefore also affects those readers.
 */
#pragma once

#include "common/ui/PageBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// Tab "Images of parts  *  " of the separate tables: the part images table and the two tools that
// bring picture folders into the shape it expects.
class EbayPartImagesPage : public PageBase {
    Q_OBJECT
public:
    // Only passes the parent to PageBase; the member initializers below run next, in the order of
    // declaration, and the layout follows in the body.
    explicit EbayPartImagesPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton26 = add<QToolButton>("SpeedButton26", "Export");
    QToolButton* SpeedButton28 = add<QToolButton>("SpeedButton28", "Stop");
    // Starts hidden, with 000 as its text.
    QLabel* Label141 = add<QLabel>("Label141", "000");
    // Line limit of the output, read as text; the page fills in 10000 at the start.
    QLineEdit* Edit48 = add<QLineEdit>("Edit48");
    // Ticked and locked by the constructor, like CheckBox104 below.
    QCheckBox* CheckBox64 = add<QCheckBox>("CheckBox64", "For each brand a separate file with the name brand");
    QCheckBox* CheckBox104 = add<QCheckBox>("CheckBox104", "ART_ID, identification part number");
    QCheckBox* CheckBox103 = add<QCheckBox>("CheckBox103", "ebayItemID, this value from ebay, which should be indicated in the file prices");
    QCheckBox* CheckBox105 = add<QCheckBox>("CheckBox105", "BrandID, identification brand number");
    // This box, CheckBox108 and CheckBox112 reach the export through EbayArticleOptions, while
    // CheckBox103 and CheckBox105 are read into EbayImagesOptions itself.
    QCheckBox* CheckBox106 = add<QCheckBox>("CheckBox106", "Brand name");
    QCheckBox* CheckBox108 = add<QCheckBox>("CheckBox108", "Trade number");
    QCheckBox* CheckBox112 = add<QCheckBox>("CheckBox112", "EAN, bar code");
    // Only this button of the pair is read: on means local pictures, off means remote ones.
    QRadioButton* RadioButton28 = add<QRadioButton>("RadioButton28", "Images are locally");
    QLineEdit* Edit104 = add<QLineEdit>("Edit104");
    QToolButton* SpeedButton113 = add<QToolButton>("SpeedButton113", "...");
    QRadioButton* RadioButton29 = add<QRadioButton>("RadioButton29", "Images are remotely");
    QLineEdit* Edit87 = add<QLineEdit>("Edit87");
    QLineEdit* Edit11 = add<QLineEdit>("Edit11");
    // Ticked at the start, so parts without a picture are included unless the user clears it.
    QCheckBox* CheckBox3 = add<QCheckBox>("CheckBox3", "Add data of spare parts in the table, for which is no picture");
    QCheckBox* CheckBox54 = add<QCheckBox>("CheckBox54", "Check the existence of file-image");
    QCheckBox* CheckBox85 = add<QCheckBox>("CheckBox85", "Bind only one image for the spare part");
    QCheckBox* CheckBox139 = add<QCheckBox>("CheckBox139", "For images which not found, add image default");
    // Read together with CheckBox139 as the default picture, even when that box is clear.
    QLineEdit* Edit105 = add<QLineEdit>("Edit105");

    // Renaming folders
    QLineEdit* Edit76 = add<QLineEdit>("Edit76");
    QToolButton* SpeedButton39 = add<QToolButton>("SpeedButton39", "...");
    QToolButton* SpeedButton27 = add<QToolButton>("SpeedButton27");
    // Its lines are the folders that the select-all and rename buttons beside it refer to.
    QListWidget* TntCheckListBox6 = add<QListWidget>("TntCheckListBox6");
    QToolButton* SpeedButton40 = add<QToolButton>("SpeedButton40");
    QToolButton* SpeedButton41 = add<QToolButton>("SpeedButton41", "Start the process of renaming the selected folders");

    // Ungrouping files by folders with name BrandID
    QLineEdit* Edit77 = add<QLineEdit>("Edit77");
    QToolButton* SpeedButton42 = add<QToolButton>("SpeedButton42", "...");
    QLineEdit* Edit78 = add<QLineEdit>("Edit78");
    QToolButton* SpeedButton45 = add<QToolButton>("SpeedButton45", "...");
    QLineEdit* Edit16 = add<QLineEdit>("Edit16");
    QToolButton* SpeedButton118 = add<QToolButton>("SpeedButton118");
    QLabel* Label98 = add<QLabel>("Label98", "000");
    QToolButton* SpeedButton44 = add<QToolButton>("SpeedButton44", "Start the process of move of images by folders with name BrandID");
    // Hidden by the constructor until other code shows it.
    QToolButton* SpeedButton117 = add<QToolButton>("SpeedButton117", "Stop Copy");
    QLabel* Label102 = add<QLabel>("Label102", "000");
    // clang-format on

    QTabWidget* Tools = nullptr;
};
