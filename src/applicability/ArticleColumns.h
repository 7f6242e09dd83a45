#pragma once

#include <QByteArray>

// The article's columns of the applicability tables' headers, "QVR_ART_ID;" to "PARTS_INFO;": the
// price goes before the name (parts-for-cars, the k-type columns table) or after the EAN
// (cars-for-parts).
enum class PriceColumn { None, BeforeName, AfterEan };
QByteArray articleHeaderColumns(PriceColumn price, bool imageName, bool criteria);
