// The price-list reader on raw bytes: whatever the first bytes make of them (a zip package, a
// compound file, a ";" table).
#include "FuzzSupport.h"
#include "PriceListProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    probePriceList(fuzz::file(QStringLiteral("pricelist"), fuzz::bytes(data, size)));
    return 0;
}
