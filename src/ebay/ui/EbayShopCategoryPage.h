#pragma once

#include "common/ui/PageBase.h"
#include "ebay/EbayTableShopCategory.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Tab "Shop category *  " of the separate tables.
class EbayShopCategoryPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayShopCategoryPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton18 = add<QToolButton>("SpeedButton18", "Export");
    QLabel* Label137 = add<QLabel>("Label137", "000");
    QCheckBox* CheckBox10 = add<QCheckBox>("CheckBox10", "ShopCategoryID");
    QLineEdit* Edit12 = add<QLineEdit>("Edit12");
    QCheckBox* CheckBox11 = add<QCheckBox>("CheckBox11", "Shop Name Category, for examplу : Brake Hose");
    QLineEdit* Edit13 = add<QLineEdit>("Edit13");
    QCheckBox* CheckBox26 = add<QCheckBox>("CheckBox26", "Shop System Category, for example : Brake System");
    QLineEdit* Edit17 = add<QLineEdit>("Edit17");
    QCheckBox* CheckBox27 = add<QCheckBox>("CheckBox27", "Shop Standard Category, for example : Hose");
    QLineEdit* Edit28 = add<QLineEdit>("Edit28");
    // clang-format on
};

// The page's options as the shop categories table reads them when it starts; the language is
// the window's.
EbayShopCategoryOptions readShopCategoryOptions(const EbayShopCategoryPage& p, int language);
