#include "applicability/CarsForPartsLookups.h"

namespace {

// Stand-in until the building blocks are in.
class PendingLookups : public CarsForPartsLookups {
public:
    void loadPrices() override {}
    void clearPrices() override {}
    QByteArray priceText(qint64) override { return {}; }
    QByteArray termsText(qint64) override { return {}; }
    QByteArray vehicleInfoText(qint64, const VehicleTechValues&) override { return {}; }
};

} // namespace

std::unique_ptr<CarsForPartsLookups> catalogueCarsForPartsLookups(ExportContext&, int, int) {
    return std::make_unique<PendingLookups>();
}
