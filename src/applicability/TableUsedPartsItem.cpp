#include "applicability/TableUsedPartsItem.h"

#include "applicability/TableUsedCarsForParts.h"
#include "applicability/TableUsedPartsForCars.h"
#include "applicability/TableUsedPartsForCarsOpenCart.h"

ExportRunEntry usedPartsItemEntry() {
    return modeExporter({ItemTableUsedPartsForCars}, QStringLiteral("TableUsedPartsForCars"),
                        {usedPartsForCarsMode(), openCartMode(), carsForPartsMode()});
}
