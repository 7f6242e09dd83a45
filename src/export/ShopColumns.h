#pragma once

#include <QByteArray>

// The header columns of the shop tables: the parts table's shop variant, the parts-for-cars
// OpenCart table and the shop import file beside a price list.

// "SKU;", "MANUFACTURER;MODEL;NAME;", "IMAGE;", "DESCRIPTION;", "UPC;", "STATUS;" and
// "META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE", the optional ones when their boxes are ticked.
QByteArray shopProductColumns(bool sku, bool image, bool upc, bool status);
// The price list's columns after them: ";QUANTITY;PRICE", then ";STOCK_STATUS", ";SUBTRACT" and
// ";TAX_CLASS" when ticked, and ";LOCATION".
QByteArray shopStockColumns(bool stockStatus, bool subtract, bool taxClass);
