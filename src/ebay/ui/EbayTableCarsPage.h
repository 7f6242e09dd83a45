/*
 * Declares the cars table page and readCarsOptions, which turns its widgets into options. The
 * widgets are public and created by member initialisers in the order written, so they exist before
 * the constructor body sets their defaults and layout. A column option is a check box followed by
 * the edit with its header; the boxes without an edit add detail to the column before them.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/EbayTableCars.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

// A forward declaration is enough because the panel is only passed by reference here; code that
// reads its members needs its full header.
class EbaySelectionPanel;

// Tab "Table cars (k-type) * " of the separate tables. Its four year options exclude one
// another: the year list against the single years, which may be combined.
class EbayTableCarsPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayTableCarsPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton21 = add<QToolButton>("SpeedButton21", "Export");
    QLabel* Label138 = add<QLabel>("Label138", "000");
    QCheckBox* CheckBox19 = add<QCheckBox>("CheckBox19", "Ktype, example : 3");
    QLineEdit* Edit25 = add<QLineEdit>("Edit25");
    QCheckBox* CheckBox12 = add<QCheckBox>("CheckBox12", "Make, example : Renault");
    QLineEdit* Edit18 = add<QLineEdit>("Edit18");
    QCheckBox* CheckBox13 = add<QCheckBox>("CheckBox13", "Model, example : Megane");
    QLineEdit* Edit19 = add<QLineEdit>("Edit19");
    QCheckBox* CheckBox14 = add<QCheckBox>("CheckBox14", "Variant / Platform, example : MK III");
    QLineEdit* Edit20 = add<QLineEdit>("Edit20");
    QCheckBox* CheckBox23 = add<QCheckBox>("CheckBox23", "model year, example MK III [2008-2013]");
    QCheckBox* CheckBox24 = add<QCheckBox>("CheckBox24", "in end to add body type, example MK III [2008-2013] Coupe");
    QCheckBox* CheckBox15 = add<QCheckBox>("CheckBox15", "BodyStyle, example : Coupe");
    QLineEdit* Edit21 = add<QLineEdit>("Edit21");
    QCheckBox* CheckBox16 = add<QCheckBox>("CheckBox16", "Type, example : 2.0 TCE");
    QLineEdit* Edit22 = add<QLineEdit>("Edit22");
    // Ticked at start. Ticking it clears CheckBox20, CheckBox21 and CheckBox22, and ticking one of
    // those clears it.
    QCheckBox* CheckBox17 = add<QCheckBox>("CheckBox17", "Year for type of car, example : 2009");
    QLineEdit* Edit23 = add<QLineEdit>("Edit23");
    QCheckBox* CheckBox18 = add<QCheckBox>("CheckBox18", "Engine, example : 1998ccm 250HP 184KW");
    QLineEdit* Edit24 = add<QLineEdit>("Edit24");
    QCheckBox* CheckBox25 = add<QCheckBox>("CheckBox25", "in end add the type of engine, example : 1998ccm 250HP 184KW (Petrol)");
    QCheckBox* CheckBox20 = add<QCheckBox>("CheckBox20", "YearFrom for type of car , example : 2009");
    QLineEdit* Edit26 = add<QLineEdit>("Edit26");
    QCheckBox* CheckBox21 = add<QCheckBox>("CheckBox21", "YearTo for type of car, examle : 2013");
    QLineEdit* Edit27 = add<QLineEdit>("Edit27");
    QCheckBox* CheckBox22 = add<QCheckBox>("CheckBox22", "YearBuilt for type of car, example : 2009/03-2013/01");
    QLineEdit* Edit29 = add<QLineEdit>("Edit29");

    QRadioButton* RadioButton7 = add<QRadioButton>("RadioButton7", "All value in the individual columns");
    // Off at start, as RadioButton7 is the default. The page tells the user that this single cell
    // format also shapes the vehicle notes in the part tables, so its edits stay usable while
    // RadioButton7 is on.
    QRadioButton* RadioButton8 = add<QRadioButton>("RadioButton8", "The name and value in a single cell (except ktypeID)");
    QLineEdit* Edit92 = add<QLineEdit>("Edit92");
    QLineEdit* Edit14 = add<QLineEdit>("Edit14");
    QRadioButton* RadioButton11 = add<QRadioButton>("RadioButton11", "symbol");
    // Belongs to RadioButton11. It starts as a comma, but RadioButton12, the line break, is the
    // choice at start.
    QLineEdit* Edit15 = add<QLineEdit>("Edit15");
    QRadioButton* RadioButton12 = add<QRadioButton>("RadioButton12", "transition on new line [chr(10)]");
    // clang-format on

    void CheckBox17Click();
    // The three single year handlers act only when their box becomes ticked; unticking one doesn't
    // bring the year list back.
    void CheckBox20Click();
    void CheckBox21Click();
    void CheckBox22Click();
};

// The options of the page and of the window's left side as the cars table reads them when it
// starts; language and region are the window's.
EbayCarsOptions readCarsOptions(const EbayTableCarsPage& p, const EbaySelectionPanel& s, int language, int region);
