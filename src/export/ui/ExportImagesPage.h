/*
 * Declares the image option page, which is both a widget and a source of run options through its
 * second base class. The widgets are public fields created by their initialisers, while the three
 * selection lists stay null until the constructor has built their panels. The two free functions
 * below read these fields from a finished page into plain structures, and readOptions passes the
 * first of these on to the run.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/tables/ExportImages.h"
#include "export/tables/ListImagesExport.h"
#include "export/ui/ExportOptionsPage.h"
#include "selection/ui/SelectionListPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// Option page "ExportImages" of the table list, with the conversion settings and the export of
// separate pictures.
class ExportImagesPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    // When it returns, the list pointers are set and naming by ART_ID is chosen.
    explicit ExportImagesPage(QWidget* parent = nullptr);
    // Covers the table export only; options for separate pictures come from readListImagesOptions.
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QCheckBox* CheckBox6 = add<QCheckBox>("CheckBox6", "Export images for each brand in a separate folder with the name as :");
    QComboBox* ComboBox5 = add<QComboBox>("ComboBox5");
    QRadioButton* RadioButton1 = add<QRadioButton>("RadioButton1", "The name of the picture as HEX(brand +space+code parts advanced), see the documentation");
    // Can stay chosen only while CheckBox6 is ticked; otherwise the choice jumps to RadioButton1.
    QRadioButton* RadioButton2 = add<QRadioButton>("RadioButton2", "The name of the picture as the code parts (provided, export images into separate folders)");
    QRadioButton* RadioButton9 = add<QRadioButton>("RadioButton9", "the name of the image as ART_ID");
    QCheckBox* CheckBox29 = add<QCheckBox>("CheckBox29", "Export all images for product (including extras)");
    QCheckBox* CheckBox60 = add<QCheckBox>("CheckBox60", "Export images only for the specified region (country)");
    // The program path and the target format are read whether or not this is ticked, so users of
    // the options have to test the flag.
    QCheckBox* CheckBox8 = add<QCheckBox>("CheckBox8", "Convert images to another graphics format");
    QCheckBox* CheckBox173 = add<QCheckBox>("CheckBox173", "Embark on pause if you have problems with the Internet (for version withput images)");

    QTabWidget* PageControl3 = add<QTabWidget>("PageControl3");
    // The five sheets are plain widgets; they get their titles and their order when the
    // constructor adds them as tabs.
    QWidget* TabSheet5 = add<QWidget>("TabSheet5");   // part brands
    QWidget* TabSheet50 = add<QWidget>("TabSheet50"); // product groups
    QWidget* TabSheet58 = add<QWidget>("TabSheet58"); // parts groups
    QWidget* TabSheet6 = add<QWidget>("TabSheet6");   // conversion settings (index 3)
    QWidget* TabSheet99 = add<QWidget>("TabSheet99"); // separate pictures
    QLabel* Label82 = add<QLabel>("Label82", "Be sure to specify the needed position or all positions");
    // Shown inside the panel of the product-group list and not read into ImagesOptions.
    QCheckBox* CheckBox56 = add<QCheckBox>("CheckBox56", "Create a list with grouping on the main level");
    // Same caption as CheckBox71, but for another list: this one limits by TntCheckListBox12, the
    // other by TntCheckListBox20.
    QCheckBox* CheckBox57 = add<QCheckBox>("CheckBox57", "Export only the parts belonging to the group");
    QCheckBox* CheckBox71 = add<QCheckBox>("CheckBox71", "Export only the parts belonging to the group");
    QCheckBox* CheckBox80 = add<QCheckBox>("CheckBox80", "Sort by GA_ID");

    QLabel* Label30 = add<QLabel>("Label30", "Program path IrfanView");
    // Read by both readers, as is the format in Edit13.
    QLineEdit* Edit12 = add<QLineEdit>("Edit12");
    QToolButton* SpeedButton13 = add<QToolButton>("SpeedButton13", "...");
    QLabel* Label31 = add<QLabel>("Label31", "The desired image format (output format)");
    QLineEdit* Edit13 = add<QLineEdit>("Edit13");
    QLabel* Label29 = add<QLabel>("Label29", "Install the program  IrfanView");
    // Applies to the table export alone; the options for separate pictures have no such flag.
    QCheckBox* CheckBox169 = add<QCheckBox>("CheckBox169", "Start process conversion of images only after loading all images");

    QLabel* Label119 = add<QLabel>("Label119", "List of images needed you with the specified ART_ID");
    // Sorted as text, and each row counts as one article for the export, selected or not.
    QListWidget* ListBox10 = add<QListWidget>("ListBox10");
    QProgressBar* ProgressBar3 = add<QProgressBar>("ProgressBar3");
    QToolButton* SpeedButton173 = add<QToolButton>("SpeedButton173", "Add data and remove duplicate data");
    QToolButton* SpeedButton214 = add<QToolButton>("SpeedButton214", "Clear List");
    QToolButton* SpeedButton215 = add<QToolButton>("SpeedButton215", "Export");
    QToolButton* SpeedButton216 = add<QToolButton>("SpeedButton216", "Stop");
    QLabel* Label146 = add<QLabel>("Label146", "The path to the export folder the same as for a normal export");
    // clang-format on

    SelectionListPanel brands; // CheckListBox4
    // A shortcut to brands.list, set in the constructor. Replacing the panel's list without
    // renewing this pointer would leave readers on the old one.
    QListWidget* CheckListBox4 = nullptr;
    SelectionListPanel groups; // TntCheckListBox12
    QListWidget* TntCheckListBox12 = nullptr;
    SelectionListPanel partsGroups; // TntCheckListBox20
    QListWidget* TntCheckListBox20 = nullptr;

private:
    // The chosen naming rule in blue, the others in maroon.
    void paintNaming();
};

// Both return copies of the values at the moment of the call, so later clicks on the page do not
// alter options already read.
ImagesOptions readImagesOptions(const ExportImagesPage& p);
ListImagesOptions readListImagesOptions(const ExportImagesPage& p);
