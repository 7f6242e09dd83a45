/*
 * Builds the article part of a header line; each name carries its own semicolon, so further
 * columns can be appended directly.
 */
#include "applicability/ArticleColumns.h"

QByteArray articleHeaderColumns(PriceColumn price, bool imageName, bool criteria) {
    QByteArray h = "QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;";
    if (price == PriceColumn::BeforeName)
        h += "PRICE;";
    h += "ART_NAME;ART_EAN;";
    if (price == PriceColumn::AfterEan)
        h += "PRICE;";
    if (imageName)
        h += "ART_NAME_IMAGE;";
    if (criteria)
        h += "PARTS_INFO;";
    return h;
}
