#pragma once

#include "export/VehicleTypeTechInfo.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct ExportContext;

// What the cars-for-parts tables take from the applicability building blocks: the price cache,
// the terms of use of a linkage and the technical text of a vehicle type. Texts are 8-bit.
class CarsForPartsLookups {
public:
    virtual ~CarsForPartsLookups() = default;
    // Loaded once before the first row; failures are logged there and leave the cache as it got.
    virtual void loadPrices() = 0;
    // Emptied on every way out of a table.
    virtual void clearPrices() = 0;
    // "" for an article without a price.
    virtual QByteArray priceText(qint64 artId) = 0;
    // The linkage's terms of use; throws on a failed query (the table ends with its unknown-error lines).
    virtual QByteArray termsText(qint64 laId) = 0;
    // A part brand's articles come next: the terms of use of every linkage of them, and the
    // technical texts of every type linked to them, may be read at once.
    virtual void startPartBrand(qint64 supId, bool terms, bool vehicleInfo) {
        (void)supId;
        (void)terms;
        (void)vehicleInfo;
    }
    // The vehicle type's technical text; a failure is logged there and leaves the lines built so far.
    virtual QByteArray vehicleInfoText(qint64 typId, const VehicleTechValues& numbers) = 0;
};

// The lookups on the run's catalogue, in the export language and country of the run.
std::unique_ptr<CarsForPartsLookups> catalogueCarsForPartsLookups(ExportContext& ctx, int language, int country);
