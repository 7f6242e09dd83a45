/*
 * Holds the controls of the brands export as public widgets and declares readBrandsOptions, which
 * takes the page and gives back an EbayBrandsOptions. The widgets are created by member
 * initialisers, after the PageBase part and before the constructor body, so the body can use them
 * at once.
 */
#pragma once

#include "common/ui/PageBase.h"
#include "ebay/EbayTableBrands.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

// Tab "Table brands (manufacturers)" of the separate tables.
class EbayTableBrandsPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayTableBrandsPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton17 = add<QToolButton>("SpeedButton17", "Export");
    QLabel* Label136 = add<QLabel>("Label136", "000");
    QCheckBox* CheckBox7 = add<QCheckBox>("CheckBox7", "show the column number of brand BrandID");
    QLineEdit* Edit5 = add<QLineEdit>("Edit5");
    QCheckBox* CheckBox8 = add<QCheckBox>("CheckBox8", "show the column name brand PartBrand");
    QLineEdit* Edit6 = add<QLineEdit>("Edit6");
    QCheckBox* CheckBox9 = add<QCheckBox>("CheckBox9", "show the column(s) of information brand");
    // RadioButton1 and RadioButton2 form one choice, RadioButton5 and RadioButton6 another. Qt by
    // default treats the radio buttons of one parent as a single choice, so the two pairs need
    // groups of their own.
    QRadioButton* RadioButton1 = add<QRadioButton>("RadioButton1", "The name and value in the individual columns");
    QLineEdit* Edit7 = add<QLineEdit>("Edit7");
    QLineEdit* Edit8 = add<QLineEdit>("Edit8");
    QRadioButton* RadioButton2 = add<QRadioButton>("RadioButton2", "The name and value in a single cell");
    QLineEdit* Edit9 = add<QLineEdit>("Edit9");
    QRadioButton* RadioButton5 = add<QRadioButton>("RadioButton5", "symbol");
    QLineEdit* Edit10 = add<QLineEdit>("Edit10");
    QRadioButton* RadioButton6 = add<QRadioButton>("RadioButton6", "transition on new line [chr(10)]");
    // clang-format on
};

// The page's options as the brands table reads them when it starts.
EbayBrandsOptions readBrandsOptions(const EbayTableBrandsPage& p);
