/*
 * Declares the widgets of the additional exports page and creates them through default member
 * initializers, so each pointer is set before the constructor body runs. The initializers go
 * through one helper that passes the page, the object name and the text to PageLayout::make. The
 * constructor then arranges the widgets into tabs and sets the starting states. The members are
 * public, so other code can reach a widget directly by its number. Captions repeat from tab to
 * tab, which makes the number, not the caption, the way to tell two widgets apart.
 */
#pragma once

#include "common/ui/PageLayout.h"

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
class ExportAdditionalPage : public QWidget {
    Q_OBJECT
public:
    // When the body starts, QWidget is built and the members below are filled in, so the
    // constructor can use any of them at once. A further constructor would get the same widgets
    // without repeating their creation.
    explicit ExportAdditionalPage(QWidget* parent = nullptr);

private:
    // Called from the member initializers while the page is still under construction. That works
    // because the QWidget base is complete by then and the helper reads none of the members, so
    // their order of declaration does not matter to it.
    template <class T>
    T* add(const char* name, const QString& text = {}) {
        // T cannot be deduced from the arguments, so it is named explicitly. The name is a
        // separate string that the compiler does not compare with the member, so renaming a member
        // means changing both.
        return PageLayout::make<T>(this, name, text);
    }

public:
    // clang-format off
    QTabWidget* PageControl10 = add<QTabWidget>("PageControl10");

    // Brand logos
    QCheckBox* CheckBox33 = add<QCheckBox>("CheckBox33", "Export images brands");
    // Shares one row with Label65, which names the settings of this conversion.
    QCheckBox* CheckBox34 = add<QCheckBox>("CheckBox34", "Convert images to another graphics format");
    QLabel* Label65 = add<QLabel>("Label65", "conversion settings");
    // Starts selected and forms a pair with RadioButton11. The constructor boxes the two together,
    // so choosing one clears the other.
    QRadioButton* RadioButton10 = add<QRadioButton>("RadioButton10", "Name of the picture as a brand name");
    QRadioButton* RadioButton11 = add<QRadioButton>("RadioButton11", "Name of the picture as brand ID (SUP_ID)");

    // Article information (page 2)
    QCheckBox* CheckBox58 = add<QCheckBox>("CheckBox58", "Export more information for spare parts");
    // Label and edit are separate members that rowsPerFile joins into one row. The same caption
    // stands on each tab with a row limit, so the pairing is visible only in the constructor.
    QLabel* Label79 = add<QLabel>("Label79", "The maximum number of rows in [.csv] file");
    // The starting limit is one million rows. The page sets no validator, so whoever reads the
    // text gets exactly what was typed, an empty text included.
    QLineEdit* Edit41 = add<QLineEdit>("Edit41", "1000000");
    // Goes into the panel of TntCheckListBox13. Such a hint stands with the first list of a tab
    // where no check box offers to leave the brand choice out.
    QLabel* Label83 = add<QLabel>("Label83", "Be sure to specify the needed position or all positions");
    // Belongs to the product groups in TntCheckListBox14 and starts unchecked, unlike the boxes of
    // the same caption on pages 3, 9 and 10.
    QCheckBox* CheckBox59 = add<QCheckBox>("CheckBox59", "Create a list with grouping on the main level");
    // Belongs to the product groups; CheckBox73 below has the same caption but sits with the parts
    // groups of TntCheckListBox22. Mixing them up would apply the choice of one list to the other.
    QCheckBox* CheckBox61 = add<QCheckBox>("CheckBox61", "Export only the parts belonging to the group");
    QCheckBox* CheckBox73 = add<QCheckBox>("CheckBox73", "Export only the parts belonging to the group");
    // Sits with the parts groups. The caption returns on each tab that has a parts groups list and
    // nowhere else.
    QCheckBox* CheckBox82 = add<QCheckBox>("CheckBox82", "Sort by GA_ID");

    // Article documents (page 3)
    QCheckBox* CheckBox63 = add<QCheckBox>("CheckBox63", "Export PDF-files for articles spare parts");
    // Starts checked, so a first start sorts the documents into brand folders.
    QCheckBox* CheckBox66 = add<QCheckBox>("CheckBox66", "Export documents for each brand in a separate folder with the name brand");
    QRadioButton* RadioButton12 = add<QRadioButton>("RadioButton12", "Name of the file as HEX(brand + space + full part code)");
    // The preselected one of the pair, although it comes second; the other radio groups of the
    // page start on their first button.
    QRadioButton* RadioButton13 = add<QRadioButton>("RadioButton13", "Name of the file as ART_ID");
    // Starts checked, while the pause flag inside DocumentFetcher starts as false. The two agree
    // only after the state of this box has been passed to setPauseOnProblems.
    QCheckBox* CheckBox95 = add<QCheckBox>("CheckBox95", "Embark on pause if you have problems with the Internet");
    QLabel* Label84 = add<QLabel>("Label84", "Be sure to specify the needed position or all positions");
    // Starts checked and belongs to the product groups in TntCheckListBox16.
    QCheckBox* CheckBox64 = add<QCheckBox>("CheckBox64", "Create a list with grouping on the main level");
    QCheckBox* CheckBox65 = add<QCheckBox>("CheckBox65", "Export only the parts belonging to the group");
    // Belongs to the parts groups in TntCheckListBox23, whereas CheckBox65 with the same words
    // belongs to the product groups.
    QCheckBox* CheckBox74 = add<QCheckBox>("CheckBox74", "Export only the parts belonging to the group");
    QCheckBox* CheckBox83 = add<QCheckBox>("CheckBox83", "Sort by GA_ID");

    // Registration keys (page 4)
    QCheckBox* CheckBox53 = add<QCheckBox>("CheckBox53", "Export table numbers KBA (Key number), for German");
    QCheckBox* CheckBox54 = add<QCheckBox>("CheckBox54", "Export table numbers Mime types (Cartes Grises), for France");
    QCheckBox* CheckBox55 = add<QCheckBox>("CheckBox55", "Export table numbers NumberPlate [NL], for Netherlands");
    QLabel* Label77 = add<QLabel>("Label77", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit40 = add<QLineEdit>("Edit40", "1000000");
    QLabel* Label85 = add<QLabel>("Label85", "Be sure to specify the needed position or all positions");
    // Starts selected. The same three captions appear in four groups, on pages 4, 6, 7 and 8; each
    // group keeps its own choice because the layout gives it its own parent.
    QRadioButton* RadioButton20 = add<QRadioButton>("RadioButton20", "All types of cars");
    QRadioButton* RadioButton21 = add<QRadioButton>("RadioButton21", "Passenger cars");
    QRadioButton* RadioButton22 = add<QRadioButton>("RadioButton22", "Commercial cars");

    // Article to search tree (page 5)
    QCheckBox* CheckBox35 = add<QCheckBox>("CheckBox35", "Export table connection [QVR_ART_ID]=>[STR_ID]");
    QLabel* Label72 = add<QLabel>("Label72", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit38 = add<QLineEdit>("Edit38", "1000000");
    // Placed on the tab itself above the selection lists, so it is not tied to one of them.
    QCheckBox* CheckBox38 = add<QCheckBox>("CheckBox38", "binding only to the final directory");
    // Stands with the brands of parts in TntCheckListBox3. It takes the place of the hint label
    // that other tabs show with their first list.
    QCheckBox* CheckBox37 = add<QCheckBox>("CheckBox37", "Export only selected brands");
    QCheckBox* CheckBox88 = add<QCheckBox>("CheckBox88", "Create a list with grouping on the main level");
    QCheckBox* CheckBox89 = add<QCheckBox>("CheckBox89", "Export only the parts belonging to the group");
    // Belongs to the parts groups in TntCheckListBox27; CheckBox89 is its counterpart for the
    // product groups.
    QCheckBox* CheckBox90 = add<QCheckBox>("CheckBox90", "Export only the parts belonging to the group");
    QCheckBox* CheckBox91 = add<QCheckBox>("CheckBox91", "Sort by GA_ID");

    // Vehicle type to search tree (page 6)
    QCheckBox* CheckBox36 = add<QCheckBox>("CheckBox36", "Export table connection [QVR_TYP_ID]=>[STR_ID]");
    QLabel* Label73 = add<QLabel>("Label73", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit39 = add<QLineEdit>("Edit39", "1000000");
    QCheckBox* CheckBox39 = add<QCheckBox>("CheckBox39", "including text data");
    // The same words as CheckBox37, but the brands meant here are those of cars, as the box sits
    // with TntCheckListBox4.
    QCheckBox* CheckBox40 = add<QCheckBox>("CheckBox40", "Export only selected brands");
    // Starts selected and shares its panel with CheckBox40, so the brand filter and the vehicle
    // choice are shown together.
    QRadioButton* RadioButton23 = add<QRadioButton>("RadioButton23", "All types of cars");
    QRadioButton* RadioButton24 = add<QRadioButton>("RadioButton24", "Passenger cars");
    QRadioButton* RadioButton25 = add<QRadioButton>("RadioButton25", "Commercial cars");
    QCheckBox* CheckBox92 = add<QCheckBox>("CheckBox92", "Create a list with grouping on the main level");
    // Belongs to the product groups in TntCheckListBox28. This tab has no parts groups list, hence
    // no box here for sorting by GA_ID.
    QCheckBox* CheckBox93 = add<QCheckBox>("CheckBox93", "Export only the parts belonging to the group");

    // Vehicle type to article (page 7)
    QCheckBox* CheckBox42 = add<QCheckBox>("CheckBox42", "Export table connection [QVR_TYP_ID]=>[QVR_ART_ID]");
    QLabel* Label64 = add<QLabel>("Label64", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit35 = add<QLineEdit>("Edit35", "1000000");
    // Hint for the brands of cars in TntCheckListBox5. On this tab the brands of parts are the
    // optional filter, through CheckBox44.
    QLabel* Label86 = add<QLabel>("Label86", "Be sure to specify the needed position or all positions");
    QRadioButton* RadioButton26 = add<QRadioButton>("RadioButton26", "All types of cars");
    QRadioButton* RadioButton27 = add<QRadioButton>("RadioButton27", "Passenger cars");
    QRadioButton* RadioButton28 = add<QRadioButton>("RadioButton28", "Commercial cars");
    // Refers to the brands of parts in TntCheckListBox7, not to the brands of cars on the inner
    // tab before it.
    QCheckBox* CheckBox44 = add<QCheckBox>("CheckBox44", "Export only selected brands");
    // Shares the panel of TntCheckListBox6 with CheckBox45; the gap in the numbers has no meaning
    // for the layout.
    QCheckBox* CheckBox41 = add<QCheckBox>("CheckBox41", "Create a list with grouping on the main level");
    QCheckBox* CheckBox45 = add<QCheckBox>("CheckBox45", "Export only the parts belonging to the group");
    QCheckBox* CheckBox75 = add<QCheckBox>("CheckBox75", "Export only the parts belonging to the group");
    QCheckBox* CheckBox84 = add<QCheckBox>("CheckBox84", "Sort by GA_ID");

    // Terms of use (page 8)
    QCheckBox* CheckBox52 = add<QCheckBox>("CheckBox52", "Export table connection [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]");
    QLabel* Label74 = add<QLabel>("Label74", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit36 = add<QLineEdit>("Edit36", "1000000");
    // Like CheckBox174, placed above the inner tabs, since it concerns the columns written and not
    // the choice of one list.
    QCheckBox* CheckBox124 = add<QCheckBox>("CheckBox124", "Data save in separate columns (criterion name and its value)");
    QCheckBox* CheckBox174 = add<QCheckBox>("CheckBox174", "Include the brand name and code parts");
    // Hint for the brands of parts in TntCheckListBox10. The roles are the reverse of page 7: here
    // the brands of cars are the optional filter, through CheckBox51.
    QLabel* Label87 = add<QLabel>("Label87", "Be sure to specify the needed position or all positions");
    QCheckBox* CheckBox47 = add<QCheckBox>("CheckBox47", "Create a list with grouping on the main level");
    QCheckBox* CheckBox48 = add<QCheckBox>("CheckBox48", "Export only the parts belonging to the group");
    QCheckBox* CheckBox76 = add<QCheckBox>("CheckBox76", "Export only the parts belonging to the group");
    QCheckBox* CheckBox85 = add<QCheckBox>("CheckBox85", "Sort by GA_ID");
    // Sits with the brands of cars in TntCheckListBox8, together with the three vehicle choices
    // below.
    QCheckBox* CheckBox51 = add<QCheckBox>("CheckBox51", "Export only selected brands");
    QRadioButton* RadioButton29 = add<QRadioButton>("RadioButton29", "All types of cars");
    QRadioButton* RadioButton30 = add<QRadioButton>("RadioButton30", "Passenger cars");
    QRadioButton* RadioButton31 = add<QRadioButton>("RadioButton31", "Commercial cars");

    // New and old article numbers (page 9)
    QCheckBox* CheckBox94 = add<QCheckBox>("CheckBox94", "Export table replacing the old part numbers on the new [NEW_ARTID]=[OLD_ARTID] ");
    QLabel* Label68 = add<QLabel>("Label68", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit42 = add<QLineEdit>("Edit42", "1000000");
    QLabel* Label88 = add<QLabel>("Label88", "Be sure to specify the needed position or all positions");
    // Starts checked; it belongs to the product groups in TntCheckListBox30, as does CheckBox98.
    QCheckBox* CheckBox97 = add<QCheckBox>("CheckBox97", "Create a list with grouping on the main level");
    QCheckBox* CheckBox98 = add<QCheckBox>("CheckBox98", "Export only the parts belonging to the group");
    // Belongs to the parts groups in TntCheckListBox31, together with the sorting box below.
    QCheckBox* CheckBox99 = add<QCheckBox>("CheckBox99", "Export only the parts belonging to the group");
    QCheckBox* CheckBox100 = add<QCheckBox>("CheckBox100", "Sort by GA_ID");

    // Catalogue price list (page 10)
    QCheckBox* CheckBox96 = add<QCheckBox>("CheckBox96", "Export table recommended prices from suppliers database spare parts");
    QLabel* Label93 = add<QLabel>("Label93", "The maximum number of rows in [.csv] file");
    QLineEdit* Edit43 = add<QLineEdit>("Edit43", "1000000");
    // Hint for the brands of parts in TntCheckListBox32, the only companion of that list besides
    // its buttons.
    QLabel* Label94 = add<QLabel>("Label94", "Be sure to specify the needed position or all positions");
    // Starts checked, as CheckBox64 and CheckBox97 do, and sits with the product groups in
    // TntCheckListBox33.
    QCheckBox* CheckBox101 = add<QCheckBox>("CheckBox101", "Create a list with grouping on the main level");
    QCheckBox* CheckBox102 = add<QCheckBox>("CheckBox102", "Export only the parts belonging to the group");
    QCheckBox* CheckBox103 = add<QCheckBox>("CheckBox103", "Export only the parts belonging to the group");
    QCheckBox* CheckBox104 = add<QCheckBox>("CheckBox104", "Sort by GA_ID");

    // Generic articles (page 11)
    QCheckBox* CheckBox151 = add<QCheckBox>("CheckBox151", "Export table groups of spare parts");
    QLabel* Label133 = add<QLabel>("Label133", "The maximum number of rows in [.csv] file");
    // The only limit on this tab, which has no selection list to narrow the table.
    QLineEdit* Edit74 = add<QLineEdit>("Edit74", "1000000");

    // Selection lists with their loader, toggle, dump, save and restore buttons
    QListWidget* TntCheckListBox13 = add<QListWidget>("TntCheckListBox13");
    // The five buttons after each list are declared in the order in which the constructor hands
    // them to SelectionListPanel::arrange. Keeping both orders alike makes a swapped pair easy to
    // spot.
    QToolButton* SpeedButton99 = add<QToolButton>("SpeedButton99");
    // Second in the row although its number is higher than that of the third; the same twist runs
    // through the other lists.
    QToolButton* SpeedButton101 = add<QToolButton>("SpeedButton101");
    QToolButton* SpeedButton100 = add<QToolButton>("SpeedButton100");
    QToolButton* SpeedButton256 = add<QToolButton>("SpeedButton256");
    QToolButton* SpeedButton257 = add<QToolButton>("SpeedButton257");
    QListWidget* TntCheckListBox14 = add<QListWidget>("TntCheckListBox14");
    QToolButton* SpeedButton102 = add<QToolButton>("SpeedButton102");
    QToolButton* SpeedButton104 = add<QToolButton>("SpeedButton104");
    QToolButton* SpeedButton103 = add<QToolButton>("SpeedButton103");
    QToolButton* SpeedButton258 = add<QToolButton>("SpeedButton258");
    QToolButton* SpeedButton259 = add<QToolButton>("SpeedButton259");
    QListWidget* TntCheckListBox22 = add<QListWidget>("TntCheckListBox22");
    QToolButton* SpeedButton128 = add<QToolButton>("SpeedButton128");
    QToolButton* SpeedButton130 = add<QToolButton>("SpeedButton130");
    QToolButton* SpeedButton129 = add<QToolButton>("SpeedButton129");
    QToolButton* SpeedButton260 = add<QToolButton>("SpeedButton260");
    QToolButton* SpeedButton261 = add<QToolButton>("SpeedButton261");
    // Page 3: brands of parts here, product groups in 16, parts groups in 23.
    QListWidget* TntCheckListBox15 = add<QListWidget>("TntCheckListBox15");
    QToolButton* SpeedButton105 = add<QToolButton>("SpeedButton105");
    QToolButton* SpeedButton107 = add<QToolButton>("SpeedButton107");
    QToolButton* SpeedButton106 = add<QToolButton>("SpeedButton106");
    QToolButton* SpeedButton262 = add<QToolButton>("SpeedButton262");
    QToolButton* SpeedButton263 = add<QToolButton>("SpeedButton263");
    QListWidget* TntCheckListBox16 = add<QListWidget>("TntCheckListBox16");
    QToolButton* SpeedButton108 = add<QToolButton>("SpeedButton108");
    QToolButton* SpeedButton110 = add<QToolButton>("SpeedButton110");
    QToolButton* SpeedButton109 = add<QToolButton>("SpeedButton109");
    QToolButton* SpeedButton264 = add<QToolButton>("SpeedButton264");
    QToolButton* SpeedButton265 = add<QToolButton>("SpeedButton265");
    QListWidget* TntCheckListBox23 = add<QListWidget>("TntCheckListBox23");
    QToolButton* SpeedButton131 = add<QToolButton>("SpeedButton131");
    QToolButton* SpeedButton133 = add<QToolButton>("SpeedButton133");
    QToolButton* SpeedButton132 = add<QToolButton>("SpeedButton132");
    QToolButton* SpeedButton266 = add<QToolButton>("SpeedButton266");
    QToolButton* SpeedButton267 = add<QToolButton>("SpeedButton267");
    // The single list of page 4, shared by the three registration tables and shown without inner
    // tabs.
    QListWidget* TntCheckListBox11 = add<QListWidget>("TntCheckListBox11");
    QToolButton* SpeedButton92 = add<QToolButton>("SpeedButton92");
    QToolButton* SpeedButton94 = add<QToolButton>("SpeedButton94");
    QToolButton* SpeedButton93 = add<QToolButton>("SpeedButton93");
    QToolButton* SpeedButton268 = add<QToolButton>("SpeedButton268");
    QToolButton* SpeedButton269 = add<QToolButton>("SpeedButton269");
    // Page 5: brands of parts here, product groups in 26, parts groups in 27.
    QListWidget* TntCheckListBox3 = add<QListWidget>("TntCheckListBox3");
    QToolButton* SpeedButton67 = add<QToolButton>("SpeedButton67");
    QToolButton* SpeedButton69 = add<QToolButton>("SpeedButton69");
    QToolButton* SpeedButton68 = add<QToolButton>("SpeedButton68");
    QToolButton* SpeedButton270 = add<QToolButton>("SpeedButton270");
    QToolButton* SpeedButton271 = add<QToolButton>("SpeedButton271");
    QListWidget* TntCheckListBox26 = add<QListWidget>("TntCheckListBox26");
    QToolButton* SpeedButton141 = add<QToolButton>("SpeedButton141");
    QToolButton* SpeedButton143 = add<QToolButton>("SpeedButton143");
    QToolButton* SpeedButton142 = add<QToolButton>("SpeedButton142");
    QToolButton* SpeedButton272 = add<QToolButton>("SpeedButton272");
    QToolButton* SpeedButton273 = add<QToolButton>("SpeedButton273");
    QListWidget* TntCheckListBox27 = add<QListWidget>("TntCheckListBox27");
    QToolButton* SpeedButton144 = add<QToolButton>("SpeedButton144");
    QToolButton* SpeedButton146 = add<QToolButton>("SpeedButton146");
    QToolButton* SpeedButton145 = add<QToolButton>("SpeedButton145");
    QToolButton* SpeedButton274 = add<QToolButton>("SpeedButton274");
    QToolButton* SpeedButton275 = add<QToolButton>("SpeedButton275");
    // Page 6: brands of cars here and product groups in 28.
    QListWidget* TntCheckListBox4 = add<QListWidget>("TntCheckListBox4");
    QToolButton* SpeedButton70 = add<QToolButton>("SpeedButton70");
    QToolButton* SpeedButton72 = add<QToolButton>("SpeedButton72");
    QToolButton* SpeedButton71 = add<QToolButton>("SpeedButton71");
    QToolButton* SpeedButton276 = add<QToolButton>("SpeedButton276");
    QToolButton* SpeedButton277 = add<QToolButton>("SpeedButton277");
    QListWidget* TntCheckListBox28 = add<QListWidget>("TntCheckListBox28");
    QToolButton* SpeedButton147 = add<QToolButton>("SpeedButton147");
    QToolButton* SpeedButton149 = add<QToolButton>("SpeedButton149");
    QToolButton* SpeedButton148 = add<QToolButton>("SpeedButton148");
    QToolButton* SpeedButton278 = add<QToolButton>("SpeedButton278");
    QToolButton* SpeedButton279 = add<QToolButton>("SpeedButton279");
    // Page 7 has four lists: brands of cars here, brands of parts in 7, product groups in 6 and
    // parts groups in 24.
    QListWidget* TntCheckListBox5 = add<QListWidget>("TntCheckListBox5");
    QToolButton* SpeedButton73 = add<QToolButton>("SpeedButton73");
    QToolButton* SpeedButton75 = add<QToolButton>("SpeedButton75");
    QToolButton* SpeedButton74 = add<QToolButton>("SpeedButton74");
    QToolButton* SpeedButton280 = add<QToolButton>("SpeedButton280");
    QToolButton* SpeedButton281 = add<QToolButton>("SpeedButton281");
    QListWidget* TntCheckListBox7 = add<QListWidget>("TntCheckListBox7");
    QToolButton* SpeedButton79 = add<QToolButton>("SpeedButton79");
    QToolButton* SpeedButton81 = add<QToolButton>("SpeedButton81");
    QToolButton* SpeedButton80 = add<QToolButton>("SpeedButton80");
    QToolButton* SpeedButton282 = add<QToolButton>("SpeedButton282");
    QToolButton* SpeedButton283 = add<QToolButton>("SpeedButton283");
    QListWidget* TntCheckListBox6 = add<QListWidget>("TntCheckListBox6");
    QToolButton* SpeedButton76 = add<QToolButton>("SpeedButton76");
    QToolButton* SpeedButton78 = add<QToolButton>("SpeedButton78");
    QToolButton* SpeedButton77 = add<QToolButton>("SpeedButton77");
    QToolButton* SpeedButton284 = add<QToolButton>("SpeedButton284");
    QToolButton* SpeedButton285 = add<QToolButton>("SpeedButton285");
    QListWidget* TntCheckListBox24 = add<QListWidget>("TntCheckListBox24");
    QToolButton* SpeedButton134 = add<QToolButton>("SpeedButton134");
    QToolButton* SpeedButton136 = add<QToolButton>("SpeedButton136");
    QToolButton* SpeedButton135 = add<QToolButton>("SpeedButton135");
    QToolButton* SpeedButton286 = add<QToolButton>("SpeedButton286");
    QToolButton* SpeedButton287 = add<QToolButton>("SpeedButton287");
    // Page 8 has four lists as well: brands of parts here, product groups in 9, parts groups in 25
    // and brands of cars in 8.
    QListWidget* TntCheckListBox10 = add<QListWidget>("TntCheckListBox10");
    QToolButton* SpeedButton88 = add<QToolButton>("SpeedButton88");
    QToolButton* SpeedButton90 = add<QToolButton>("SpeedButton90");
    QToolButton* SpeedButton89 = add<QToolButton>("SpeedButton89");
    QToolButton* SpeedButton288 = add<QToolButton>("SpeedButton288");
    QToolButton* SpeedButton289 = add<QToolButton>("SpeedButton289");
    QListWidget* TntCheckListBox9 = add<QListWidget>("TntCheckListBox9");
    QToolButton* SpeedButton85 = add<QToolButton>("SpeedButton85");
    QToolButton* SpeedButton87 = add<QToolButton>("SpeedButton87");
    QToolButton* SpeedButton86 = add<QToolButton>("SpeedButton86");
    QToolButton* SpeedButton290 = add<QToolButton>("SpeedButton290");
    QToolButton* SpeedButton291 = add<QToolButton>("SpeedButton291");
    QListWidget* TntCheckListBox25 = add<QListWidget>("TntCheckListBox25");
    QToolButton* SpeedButton137 = add<QToolButton>("SpeedButton137");
    // The number after 137 is 140, not 139 as the step of two in the other lists would suggest.
    QToolButton* SpeedButton140 = add<QToolButton>("SpeedButton140");
    QToolButton* SpeedButton139 = add<QToolButton>("SpeedButton139");
    QToolButton* SpeedButton292 = add<QToolButton>("SpeedButton292");
    QToolButton* SpeedButton293 = add<QToolButton>("SpeedButton293");
    QListWidget* TntCheckListBox8 = add<QListWidget>("TntCheckListBox8");
    QToolButton* SpeedButton82 = add<QToolButton>("SpeedButton82");
    QToolButton* SpeedButton84 = add<QToolButton>("SpeedButton84");
    QToolButton* SpeedButton83 = add<QToolButton>("SpeedButton83");
    QToolButton* SpeedButton294 = add<QToolButton>("SpeedButton294");
    QToolButton* SpeedButton295 = add<QToolButton>("SpeedButton295");
    // Page 9: brands of parts here, product groups in 30, parts groups in 31.
    QListWidget* TntCheckListBox29 = add<QListWidget>("TntCheckListBox29");
    QToolButton* SpeedButton150 = add<QToolButton>("SpeedButton150");
    QToolButton* SpeedButton152 = add<QToolButton>("SpeedButton152");
    QToolButton* SpeedButton151 = add<QToolButton>("SpeedButton151");
    QToolButton* SpeedButton296 = add<QToolButton>("SpeedButton296");
    QToolButton* SpeedButton297 = add<QToolButton>("SpeedButton297");
    QListWidget* TntCheckListBox30 = add<QListWidget>("TntCheckListBox30");
    QToolButton* SpeedButton153 = add<QToolButton>("SpeedButton153");
    QToolButton* SpeedButton155 = add<QToolButton>("SpeedButton155");
    QToolButton* SpeedButton154 = add<QToolButton>("SpeedButton154");
    QToolButton* SpeedButton298 = add<QToolButton>("SpeedButton298");
    QToolButton* SpeedButton299 = add<QToolButton>("SpeedButton299");
    QListWidget* TntCheckListBox31 = add<QListWidget>("TntCheckListBox31");
    QToolButton* SpeedButton158 = add<QToolButton>("SpeedButton158");
    QToolButton* SpeedButton160 = add<QToolButton>("SpeedButton160");
    QToolButton* SpeedButton159 = add<QToolButton>("SpeedButton159");
    QToolButton* SpeedButton300 = add<QToolButton>("SpeedButton300");
    QToolButton* SpeedButton301 = add<QToolButton>("SpeedButton301");
    // Page 10: brands of parts here, product groups in 33, parts groups in 34.
    QListWidget* TntCheckListBox32 = add<QListWidget>("TntCheckListBox32");
    QToolButton* SpeedButton163 = add<QToolButton>("SpeedButton163");
    QToolButton* SpeedButton165 = add<QToolButton>("SpeedButton165");
    QToolButton* SpeedButton164 = add<QToolButton>("SpeedButton164");
    QToolButton* SpeedButton302 = add<QToolButton>("SpeedButton302");
    QToolButton* SpeedButton303 = add<QToolButton>("SpeedButton303");
    QListWidget* TntCheckListBox33 = add<QListWidget>("TntCheckListBox33");
    QToolButton* SpeedButton166 = add<QToolButton>("SpeedButton166");
    QToolButton* SpeedButton168 = add<QToolButton>("SpeedButton168");
    QToolButton* SpeedButton167 = add<QToolButton>("SpeedButton167");
    QToolButton* SpeedButton304 = add<QToolButton>("SpeedButton304");
    QToolButton* SpeedButton305 = add<QToolButton>("SpeedButton305");
    QListWidget* TntCheckListBox34 = add<QListWidget>("TntCheckListBox34");
    QToolButton* SpeedButton169 = add<QToolButton>("SpeedButton169");
    QToolButton* SpeedButton171 = add<QToolButton>("SpeedButton171");
    QToolButton* SpeedButton170 = add<QToolButton>("SpeedButton170");
    // The last pair of save and restore buttons. The pairs run without a gap from 256, two to a
    // list, so 26 lists end at 307.
    QToolButton* SpeedButton306 = add<QToolButton>("SpeedButton306");
    QToolButton* SpeedButton307 = add<QToolButton>("SpeedButton307");
    // clang-format on
};
