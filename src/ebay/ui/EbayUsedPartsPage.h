/*
 * Declares a tab page whose controls are created by default member initialisers, one add() call
 * per pointer, with the object name equal to the member's name and, for most of them, a caption.
 * The initialisers run in declaration order after PageBase is constructed, so moving a line
 * changes the order of the add() calls. The class itself holds no export logic: the pointers are
 * public so that other code can read and connect the controls. TForm5 creates one instance, puts
 * it in its separate tables tabs and reaches it through usedParts.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/ui/EbayControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

// Tab "Table use of spare parts for cars (group data of own structure)  *  " of the separate
// tables.
class EbayUsedPartsPage : public PageBase {
    Q_OBJECT
public:
    // All the control pointers below are set before the constructor body runs, so the body may use
    // them in any order. The parent may stay null: TForm5 passes none, and adding the page to a
    // QTabWidget gives it a parent.
    explicit EbayUsedPartsPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton24 = add<QToolButton>("SpeedButton24", "Export");
    QToolButton* SpeedButton25 = add<QToolButton>("SpeedButton25", "Stop");
    QLabel* Label142 = add<QLabel>("Label142", "000");
    // Controls added with a name alone get no caption from this declaration; the line edits here
    // are all of this kind.
    QLineEdit* Edit47 = add<QLineEdit>("Edit47");
    QCheckBox* CheckBox49 = add<QCheckBox>("CheckBox49", "For each brand a separate file with the name brand");
    QCheckBox* CheckBox5 = add<QCheckBox>("CheckBox5", "Add data of spare parts in the table, for which is no data of use for cars");
    QCheckBox* CheckBox86 = add<QCheckBox>("CheckBox86", "ART_ID, identification part number");
    QCheckBox* CheckBox93 = add<QCheckBox>("CheckBox93", "ebayItemID, this value from ebay, which should be indicated in the file prices");
    QCheckBox* CheckBox87 = add<QCheckBox>("CheckBox87", "BrandID, identification brand number");
    QCheckBox* CheckBox88 = add<QCheckBox>("CheckBox88", "Brand name");
    QCheckBox* CheckBox89 = add<QCheckBox>("CheckBox89", "Trade number");
    QCheckBox* CheckBox91 = add<QCheckBox>("CheckBox91", "EAN, bar code");
    // The caption limits this option to the multiple column layout, but nothing in this
    // declaration ties the box to a radio button.
    QCheckBox* CheckBox118 = add<QCheckBox>("CheckBox118", "Title / Name of spare parts (active only when recording data of cars in multiple  columns)");
    QCheckBox* CheckBox119 = add<QCheckBox>("CheckBox119", "Add to the title of a car model");
    QCheckBox* CheckBox90 = add<QCheckBox>("CheckBox90", "K-type / List of Cars");
    QCheckBox* CheckBox53 = add<QCheckBox>("CheckBox53", "maximum number of cars on the list");
    QLineEdit* Edit90 = add<QLineEdit>("Edit90");
    QCheckBox* CheckBox6 = add<QCheckBox>("CheckBox6", "Add condition of use, NOTE");

    // The radio buttons come in two runs, this one up to RadioButton33 and a second from
    // RadioButton35 to RadioButton39. Qt makes sibling radio buttons exclusive by default, so the
    // runs keep separate choices only if they have different parents or button groups.
    QRadioButton* RadioButton34 = add<QRadioButton>("RadioButton34", "List of values of k-type");
    QRadioButton* RadioButton30 = add<QRadioButton>("RadioButton30", "Data as data list");
    QRadioButton* RadioButton31 = add<QRadioButton>("RadioButton31", "Data as XML with block data [CDATA]");
    QRadioButton* RadioButton9 = add<QRadioButton>("RadioButton9", "Data as a multiple column");
    QRadioButton* RadioButton32 = add<QRadioButton>("RadioButton32", "symbol");
    QLineEdit* Edit95 = add<QLineEdit>("Edit95");
    // Character 10 is the line feed, so this choice puts each value on a line of its own instead
    // of using a symbol.
    QRadioButton* RadioButton33 = add<QRadioButton>("RadioButton33", "transition on new line [chr(10)]");
    QLineEdit* Edit97 = add<QLineEdit>("Edit97");
    QLineEdit* Edit93 = add<QLineEdit>("Edit93");
    // The five captions after this one repeat captions of the first run, so a lookup by caption
    // would be ambiguous; use the member or the object name.
    QRadioButton* RadioButton35 = add<QRadioButton>("RadioButton35", "List data of cars");
    QRadioButton* RadioButton36 = add<QRadioButton>("RadioButton36", "Data as data list");
    QRadioButton* RadioButton37 = add<QRadioButton>("RadioButton37", "Data as XML with block data [CDATA]");
    QRadioButton* RadioButton10 = add<QRadioButton>("RadioButton10", "Data as a multiple column");
    QRadioButton* RadioButton38 = add<QRadioButton>("RadioButton38", "symbol");
    QLineEdit* Edit98 = add<QLineEdit>("Edit98");
    QRadioButton* RadioButton39 = add<QRadioButton>("RadioButton39", "transition on new line [chr(10)]");
    QLineEdit* Edit99 = add<QLineEdit>("Edit99");
    QLineEdit* Edit100 = add<QLineEdit>("Edit100");
    QLineEdit* Edit101 = add<QLineEdit>("Edit101");
    QCheckBox* CheckBox92 = add<QCheckBox>("CheckBox92", "K-type");
    QCheckBox* CheckBox94 = add<QCheckBox>("CheckBox94", "Make");
    QCheckBox* CheckBox95 = add<QCheckBox>("CheckBox95", "Model");
    QCheckBox* CheckBox96 = add<QCheckBox>("CheckBox96", "Variant");
    QCheckBox* CheckBox97 = add<QCheckBox>("CheckBox97", "BodyStyle");
    QCheckBox* CheckBox98 = add<QCheckBox>("CheckBox98", "Type");
    QCheckBox* CheckBox113 = add<QCheckBox>("CheckBox113", "Year");
    QCheckBox* CheckBox100 = add<QCheckBox>("CheckBox100", "Engine");
    QCheckBox* CheckBox101 = add<QCheckBox>("CheckBox101", "Note");
    // The caption names two layouts: "List of values of k-type" is RadioButton34, while "Data as a
    // multiple column" is the caption of both RadioButton9 and RadioButton10.
    QCheckBox* CheckBox137 = add<QCheckBox>("CheckBox137", "Grouping by models (only for \"List of values of k-type\" and \"Data as a multiple column\")");
    // Going by the caption, a part with ART_ID 500 and No. 2 would be written as 500.2.
    QCheckBox* CheckBox140 = add<QCheckBox>("CheckBox140", "Create a unique value ART_ID (SKU). Will be changed ART_ID=ATR_ID+\".\"+No.");
    QCheckBox* CheckBox141 = add<QCheckBox>("CheckBox141", "Add additional columns");
    QTableWidget* ValueListEditor6 = add<QTableWidget>("ValueListEditor6");
    DropDownComboBox* ComboBox17 = add<DropDownComboBox>("ComboBox17");
    // These three buttons have no caption here and are declared in the order 51, 50, 52, so only
    // their names tell them apart.
    QToolButton* SpeedButton51 = add<QToolButton>("SpeedButton51");
    QToolButton* SpeedButton50 = add<QToolButton>("SpeedButton50");
    QToolButton* SpeedButton52 = add<QToolButton>("SpeedButton52");
    QCheckBox* CheckBox142 = add<QCheckBox>("CheckBox142", "Substitute the quantities and prices from the file with the prices");
    QCheckBox* CheckBox144 = add<QCheckBox>("CheckBox144", "Inclusive data according to the settings for table \"Table spare parts\"");
    QCheckBox* CheckBox145 = add<QCheckBox>("CheckBox145", "Inclusive data according to the settings for table \"Images of parts\"");
    // clang-format on
};
