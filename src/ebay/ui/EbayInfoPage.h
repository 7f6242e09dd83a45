#pragma once

#include "common/ui/PageBase.h"

#include <QLabel>
#include <QToolButton>

// Tab "  Info  ": the window's log and the links to eBay's listing tools.
class EbayInfoPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayInfoPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton138 = add<QToolButton>("SpeedButton138", "Log");
    QLabel* Label139 = add<QLabel>("Label139", "CLEAR LOG");
    QLabel* Label169 = add<QLabel>("Label169", "Download TurboLister");
    QLabel* Label167 = add<QLabel>("Label167", "About Ad-Lister");
    // clang-format on
};
