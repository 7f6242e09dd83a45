#pragma once

#include "ebay/EbayTableRun.h"

#include <QObject>

class TForm5;

// The table buttons of the eBay window: each reads its page's options once and runs its
// declaration on the table driver.
class EbayTablesController : public QObject {
    Q_OBJECT
public:
    explicit EbayTablesController(TForm5& window);

    EbayRunOutcome SpeedButton17Click(); // brands
    EbayRunOutcome SpeedButton18Click(); // shop categories
    EbayRunOutcome SpeedButton21Click(); // cars
    EbayRunOutcome SpeedButton37Click(); // spare parts
    void SpeedButton38Click();           // its stop request
    EbayRunOutcome SpeedButton26Click(); // part images
    void SpeedButton28Click();           // its stop request

private:
    TForm5& m_w;
};
