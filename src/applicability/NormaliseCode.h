#pragma once

#include "common/TextHelpers.h"

// Brand names and part numbers as file-name and key material: only 0-9 and A-Z, upper-cased
// ("Mercedes-Benz" gives "MERCEDESBENZ"). The one implementation is NormalizePartNumber.
inline QString NormaliseCode(const QString& text) {
    return NormalizePartNumber(text);
}
inline QByteArray NormaliseCode(const QByteArray& ansiText) {
    return NormalizePartNumber(ansiText);
}
