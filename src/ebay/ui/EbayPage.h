#pragma once

#include "common/ui/PageBase.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// Page 6 of PageControl1: the door to the eBay window and its help links.
class EbayPage : public PageBase {
    Q_OBJECT
public:
    explicit EbayPage(QWidget* parent = nullptr);

    // clang-format off
    QToolButton* SpeedButton346 = add<QToolButton>("SpeedButton346", "Form for service");
    QLabel* StaticText7 = add<QLabel>("StaticText7", "...");
    QLabel* Label217 = add<QLabel>("Label217", "[more]");
    QLabel* Label218 = add<QLabel>("Label218", "Example tables for Ebay");
    QLabel* Label222 = add<QLabel>("Label222", "Settings of the service");
    // clang-format on
};
