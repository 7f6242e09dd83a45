/*
 * Declares the option page for the additional exports and creates its fixed controls in the member
 * initialisers. These run in order of declaration, after the base classes are ready and before the
 * constructor body, so the constructor can lay out finished controls. The selection lists are the
 * exception: they start as null and are filled when the constructor builds their panels. Many
 * captions repeat from tab to tab, and which switch belongs to which list is settled by the panel
 * calls in the constructor. readOptions then carries the settings over to a run.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "export/ui/ExportOptionsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

// Option page "ExportAdditional" of Notebook1: one tab of PageControl10 per additional export, each
// with its switch, its rows-per-file edit, its options and its selection lists.
class ExportAdditionalPage : public PageBase, public ExportOptionsPage {
    Q_OBJECT
public:
    // Once it returns, each list pointer has been assigned and the default radio buttons are
    // ticked. As with other widgets, a QApplication must exist first.
    explicit ExportAdditionalPage(QWidget* parent = nullptr);
    // Fills the caller's object through the reference. It relies on a finished constructor, as the
    // list pointers are null until then.
    void readOptions(ExportRunOptions& o) const override;

    // clang-format off
    QTabWidget* PageControl10 = add<QTabWidget>("PageControl10");

    // Brand logos
    QCheckBox* CheckBox33 = add<QCheckBox>("CheckBox33", "Export images brands");
    QCheckBox* CheckBox34 = add<QCheckBox>("CheckBox34", "Convert images to another graphics format");
    // A label used like a button: it shares a row with CheckBox34 and gets a hand cursor.
    QLabel* Label65 = add<QLabel>("Label65", "conversion settings");
    // Ticked by the constructor, so pictures are named after the brand unless RadioButton11 is
    // chosen.
    QRadioButton* RadioButton10 = add<QRadioButton>("RadioButton10", "Name of the picture as a brand name");
    QRadioButton* RadioButton11 = add<QRadioButton>("RadioButton11", "Name of the picture as brand ID (SUP_ID)");

    // Article information (page 2)
    QCheckBox* CheckBox58 = add<QCheckBox>("CheckBox58", "Export more information for spare parts");
    QLabel* Label79 = add<QLabel>("Label79", "The maximum number of rows in [.csv] file");
    // Starts without text and, like the other row limits, gets no validator here, so the text may
    // be empty or no number at all.
    QLineEdit* Edit41 = add<QLineEdit>("Edit41");
    // Shown in the panel of TntCheckListBox13, which has no switch to leave the brand selection
    // out.
    QLabel* Label83 = add<QLabel>("Label83", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox59 = add<QCheckBox>("CheckBox59", "Create a list with grouping on the main level");
    QCheckBox* CheckBox61 = add<QCheckBox>("CheckBox61", "Export only the parts belonging to the group");
    // Same caption as CheckBox61 but for another list: this one goes with the parts groups of
    // TntCheckListBox22, CheckBox61 with the product groups of TntCheckListBox14. Other tabs
    // repeat this pairing.
    QCheckBox* CheckBox73 = add<QCheckBox>("CheckBox73", "Export only the parts belonging to the group");
    QCheckBox* CheckBox82 = add<QCheckBox>("CheckBox82", "Sort by GA_ID");

    // Article documents (page 3)
    QCheckBox* CheckBox63 = add<QCheckBox>("CheckBox63", "Export PDF-files for articles spare parts");
    QCheckBox* CheckBox66 = add<QCheckBox>("CheckBox66", "Export documents for each brand in a separate folder with the name brand");
    // One choice with RadioButton13, grouped by radioSet and not by a list panel.
    QRadioButton* RadioButton12 = add<QRadioButton>("RadioButton12", "Name of the file as HEX(brand + space + full part code)");
    QRadioButton* RadioButton13 = add<QRadioButton>("RadioButton13", "Name of the file as ART_ID");
    QCheckBox* CheckBox95 = add<QCheckBox>("CheckBox95", "Embark on pause if you have problems with the Internet");
    QLabel* Label84 = add<QLabel>("Label84", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox64 = add<QCheckBox>("CheckBox64", "Create a list with grouping on the main level");
    QCheckBox* CheckBox65 = add<QCheckBox>("CheckBox65", "Export only the parts belonging to the group");
    // Goes with TntCheckListBox23, while its namesake CheckBox65 goes with TntCheckListBox16.
    QCheckBox* CheckBox74 = add<QCheckBox>("CheckBox74", "Export only the parts belonging to the group");
    QCheckBox* CheckBox83 = add<QCheckBox>("CheckBox83", "Sort by GA_ID");

    // Registration keys (page 4)
    QCheckBox* CheckBox53 = add<QCheckBox>("CheckBox53", "Export table numbers KBA (Key number), for German");
    QCheckBox* CheckBox54 = add<QCheckBox>("CheckBox54", "Export table numbers Mime types (Cartes Grises), for France");
    QCheckBox* CheckBox55 = add<QCheckBox>("CheckBox55", "Export table numbers NumberPlate [NL], for Netherlands");
    QLabel* Label77 = add<QLabel>("Label77", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit40 = add<QLineEdit>("Edit40");
    QLabel* Label85 = add<QLabel>("Label85", "Be sure to specify the needed position or all positions");
    // Ticked at the start. The trio is exclusive through its panel, so the equal captions on other
    // tabs do not interfere.
    QRadioButton* RadioButton20 = add<QRadioButton>("RadioButton20", "All types of cars");
    QRadioButton* RadioButton21 = add<QRadioButton>("RadioButton21", "Passenger cars");
    QRadioButton* RadioButton22 = add<QRadioButton>("RadioButton22", "Commercial cars");

    // Article to search tree (page 5)
    QCheckBox* CheckBox35 = add<QCheckBox>("CheckBox35", "Export table connection [QVR_ART_ID]=>[STR_ID]");
    QLabel* Label72 = add<QLabel>("Label72", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit38 = add<QLineEdit>("Edit38");
    // Placed above the sub-tabs, as it concerns the whole table and not one of the lists.
    QCheckBox* CheckBox38 = add<QCheckBox>("CheckBox38", "binding only to the final directory");
    // Stands with TntCheckListBox3 in place of a note, because the brand selection is optional for
    // this export.
    QCheckBox* CheckBox37 = add<QCheckBox>("CheckBox37", "Export only selected brands");
    QCheckBox* CheckBox88 = add<QCheckBox>("CheckBox88", "Create a list with grouping on the main level");
    QCheckBox* CheckBox89 = add<QCheckBox>("CheckBox89", "Export only the parts belonging to the group");
    // Goes with the parts groups of TntCheckListBox27; CheckBox89 does the same job for
    // TntCheckListBox26.
    QCheckBox* CheckBox90 = add<QCheckBox>("CheckBox90", "Export only the parts belonging to the group");
    QCheckBox* CheckBox91 = add<QCheckBox>("CheckBox91", "Sort by GA_ID");

    // Vehicle type to search tree (page 6)
    QCheckBox* CheckBox36 = add<QCheckBox>("CheckBox36", "Export table connection [QVR_TYP_ID]=>[STR_ID]");
    QLabel* Label73 = add<QLabel>("Label73", "The maximum number of rows in [.csv] file");
    // Travels as raw text in TypSrtOptions::rowsPerPart.
    QLineEdit* Edit39 = add<QLineEdit>("Edit39");
    // Becomes withTexts: five name columns join the five node ids, so a row grows from six fields
    // to eleven.
    QCheckBox* CheckBox39 = add<QCheckBox>("CheckBox39", "including text data");
    // Becomes onlySelectedMakers. It also matters for the kind buttons below, since typSrtQuery
    // tests the vehicle kind only when the maker list applies.
    QCheckBox* CheckBox40 = add<QCheckBox>("CheckBox40", "Export only selected brands");
    // Has no field of its own in TypSrtOptions: all types means that passenger and commercial are
    // both false.
    QRadioButton* RadioButton23 = add<QRadioButton>("RadioButton23", "All types of cars");
    QRadioButton* RadioButton24 = add<QRadioButton>("RadioButton24", "Passenger cars");
    QRadioButton* RadioButton25 = add<QRadioButton>("RadioButton25", "Commercial cars");
    // Has no counterpart in TypSrtOptions, so it does not reach the query.
    QCheckBox* CheckBox92 = add<QCheckBox>("CheckBox92", "Create a list with grouping on the main level");
    // Becomes onlySelectedNodes. The query compares the linked node itself, so the levels below a
    // ticked group count only if they are ticked too.
    QCheckBox* CheckBox93 = add<QCheckBox>("CheckBox93", "Export only the parts belonging to the group");

    // Vehicle type to article (page 7)
    QCheckBox* CheckBox42 = add<QCheckBox>("CheckBox42", "Export table connection [QVR_TYP_ID]=>[QVR_ART_ID]");
    QLabel* Label64 = add<QLabel>("Label64", "The maximum number of rows in [.csv] file");
    // Travels as raw text in TypArtOptions::rowsPerPart.
    QLineEdit* Edit35 = add<QLineEdit>("Edit35");
    // The export makes one walk per ticked maker, so this list has no switch that would leave it
    // aside.
    QLabel* Label86 = add<QLabel>("Label86", "Be sure to specify the needed position or all positions");
    // As with RadioButton23, this choice is the state where both kind flags of TypArtOptions are
    // false.
    QRadioButton* RadioButton26 = add<QRadioButton>("RadioButton26", "All types of cars");
    QRadioButton* RadioButton27 = add<QRadioButton>("RadioButton27", "Passenger cars");
    QRadioButton* RadioButton28 = add<QRadioButton>("RadioButton28", "Commercial cars");
    // Becomes onlySelectedBrands and puts the SUP_ID values of TntCheckListBox7 in force.
    QCheckBox* CheckBox44 = add<QCheckBox>("CheckBox44", "Export only selected brands");
    QCheckBox* CheckBox41 = add<QCheckBox>("CheckBox41", "Create a list with grouping on the main level");
    // Becomes onlySelectedNodes, for the STR_ID values of TntCheckListBox6.
    QCheckBox* CheckBox45 = add<QCheckBox>("CheckBox45", "Export only the parts belonging to the group");
    // Becomes onlySelectedGenerics, for the GA_ID values of TntCheckListBox24. It is independent
    // of CheckBox45, so both limits can be on at once.
    QCheckBox* CheckBox75 = add<QCheckBox>("CheckBox75", "Export only the parts belonging to the group");
    // Like CheckBox41 it has no field in TypArtOptions, so it does not reach the article query.
    QCheckBox* CheckBox84 = add<QCheckBox>("CheckBox84", "Sort by GA_ID");

    // Terms of use (page 8)
    QCheckBox* CheckBox52 = add<QCheckBox>("CheckBox52", "Export table connection [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]");
    QLabel* Label74 = add<QLabel>("Label74", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit36 = add<QLineEdit>("Edit36");
    // Stands with CheckBox174 above the sub-tabs: both concern the content of the rows and not the
    // selection.
    QCheckBox* CheckBox124 = add<QCheckBox>("CheckBox124", "Data save in separate columns (criterion name and its value)");
    QCheckBox* CheckBox174 = add<QCheckBox>("CheckBox174", "Include the brand name and code parts");
    QLabel* Label87 = add<QLabel>("Label87", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox47 = add<QCheckBox>("CheckBox47", "Create a list with grouping on the main level");
    QCheckBox* CheckBox48 = add<QCheckBox>("CheckBox48", "Export only the parts belonging to the group");
    QCheckBox* CheckBox76 = add<QCheckBox>("CheckBox76", "Export only the parts belonging to the group");
    QCheckBox* CheckBox85 = add<QCheckBox>("CheckBox85", "Sort by GA_ID");
    // The car makers are optional here, unlike the brands of parts, whose panel carries the note
    // Label87.
    QCheckBox* CheckBox51 = add<QCheckBox>("CheckBox51", "Export only selected brands");
    // Ticked at the start, in the panel of TntCheckListBox8.
    QRadioButton* RadioButton29 = add<QRadioButton>("RadioButton29", "All types of cars");
    QRadioButton* RadioButton30 = add<QRadioButton>("RadioButton30", "Passenger cars");
    QRadioButton* RadioButton31 = add<QRadioButton>("RadioButton31", "Commercial cars");

    // New and old article numbers (page 9)
    QCheckBox* CheckBox94 = add<QCheckBox>("CheckBox94", "Export table replacing the old part numbers on the new [NEW_ARTID]=[OLD_ARTID] ");
    QLabel* Label68 = add<QLabel>("Label68", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit42 = add<QLineEdit>("Edit42");
    QLabel* Label88 = add<QLabel>("Label88", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox97 = add<QCheckBox>("CheckBox97", "Create a list with grouping on the main level");
    QCheckBox* CheckBox98 = add<QCheckBox>("CheckBox98", "Export only the parts belonging to the group");
    // Goes with the parts groups of TntCheckListBox31, CheckBox98 with the product groups of
    // TntCheckListBox30.
    QCheckBox* CheckBox99 = add<QCheckBox>("CheckBox99", "Export only the parts belonging to the group");
    QCheckBox* CheckBox100 = add<QCheckBox>("CheckBox100", "Sort by GA_ID");

    // Catalogue price list (page 10)
    QCheckBox* CheckBox96 = add<QCheckBox>("CheckBox96", "Export table recommended prices from suppliers database spare parts");
    QLabel* Label93 = add<QLabel>("Label93", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit43 = add<QLineEdit>("Edit43");
    QLabel* Label94 = add<QLabel>("Label94", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox101 = add<QCheckBox>("CheckBox101", "Create a list with grouping on the main level");
    QCheckBox* CheckBox102 = add<QCheckBox>("CheckBox102", "Export only the parts belonging to the group");
    // Goes with the parts groups of TntCheckListBox34, CheckBox102 with the product groups of
    // TntCheckListBox33.
    QCheckBox* CheckBox103 = add<QCheckBox>("CheckBox103", "Export only the parts belonging to the group");
    QCheckBox* CheckBox104 = add<QCheckBox>("CheckBox104", "Sort by GA_ID");

    // Generic articles (page 11)
    QCheckBox* CheckBox151 = add<QCheckBox>("CheckBox151", "Export table groups of spare parts");
    QLabel* Label133 = add<QLabel>("Label133", "The maximum number of rows in [.csv] file");
    // The one row limit on a tab without selection lists.
    QLineEdit* Edit74 = add<QLineEdit>("Edit74");
    // clang-format on

    // The selection lists; their panels and buttons come from the list table.
    QListWidget* TntCheckListBox13 = nullptr;
    QListWidget* TntCheckListBox14 = nullptr;
    QListWidget* TntCheckListBox22 = nullptr;
    QListWidget* TntCheckListBox15 = nullptr;
    QListWidget* TntCheckListBox16 = nullptr;
    QListWidget* TntCheckListBox23 = nullptr;
    // The only list placed straight on its tab, without sub-tabs around it.
    QListWidget* TntCheckListBox11 = nullptr;
    QListWidget* TntCheckListBox3 = nullptr;
    QListWidget* TntCheckListBox26 = nullptr;
    QListWidget* TntCheckListBox27 = nullptr;
    // Vehicle makers by MFA_ID, read together with CheckBox40.
    QListWidget* TntCheckListBox4 = nullptr;
    // Search tree nodes by STR_ID, read together with CheckBox93.
    QListWidget* TntCheckListBox28 = nullptr;
    // Vehicle makers by MFA_ID. With none ticked there is no maker to walk.
    QListWidget* TntCheckListBox5 = nullptr;
    QListWidget* TntCheckListBox7 = nullptr;
    QListWidget* TntCheckListBox6 = nullptr;
    QListWidget* TntCheckListBox24 = nullptr;
    QListWidget* TntCheckListBox10 = nullptr;
    QListWidget* TntCheckListBox9 = nullptr;
    QListWidget* TntCheckListBox25 = nullptr;
    QListWidget* TntCheckListBox8 = nullptr;
    QListWidget* TntCheckListBox29 = nullptr;
    QListWidget* TntCheckListBox30 = nullptr;
    QListWidget* TntCheckListBox31 = nullptr;
    QListWidget* TntCheckListBox32 = nullptr;
    QListWidget* TntCheckListBox33 = nullptr;
    // A further list needs both a pointer here and a panel call in the constructor; without the
    // call the pointer stays null.
    QListWidget* TntCheckListBox34 = nullptr;
};
