#pragma once

#include "common/ui/PageBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

// The options every table of the eBay window reads: the export folder, the list separator and
// the in-cell newline.
class EbayCommonOptionsPanel : public PageBase {
    Q_OBJECT
public:
    explicit EbayCommonOptionsPanel(QWidget* parent = nullptr);

    // clang-format off
    QLineEdit* Edit4 = add<QLineEdit>("Edit4");
    QToolButton* SpeedButton22 = add<QToolButton>("SpeedButton22", "...");
    QComboBox* ComboBox3 = add<QComboBox>("ComboBox3");
    QRadioButton* RadioButton3 = add<QRadioButton>("RadioButton3", "symbol");
    QLineEdit* Edit89 = add<QLineEdit>("Edit89");
    QRadioButton* RadioButton4 = add<QRadioButton>("RadioButton4", "transition on new line [chr(10)]");
    // clang-format on
};

#include "ebay/EbayTableRun.h"

// The folder and separator every table reads when it starts.
EbayCommonOptions readCommonOptions(const EbayCommonOptionsPanel& p);
