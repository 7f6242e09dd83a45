#pragma once

#include "ebay/EbayTableUsedParts.h"

#include <QObject>

class TForm5;

// The use-of-parts-for-cars page: its start and stop buttons and the vehicle-field boxes that
// switch on the matching fields of the cars table.
class EbayUsedPartsController : public QObject {
    Q_OBJECT
public:
    explicit EbayUsedPartsController(TForm5& window);

    EbayRunOutcome SpeedButton24Click(); // runs the table
    void SpeedButton25Click();           // its stop request

private:
    TForm5& m_w;
};

// The table's options, read once from the window when the table starts.
EbayUsedPartsOptions readUsedPartsOptions(TForm5& w);
