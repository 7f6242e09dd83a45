#include "applicability/FieldText.h"

#include "catalogue/CatalogueRow.h"
#include "export/VehicleTypeTechInfo.h"

QString lineField(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return trimmedField(text);
}

QString lineField(const CatalogueRow& row, int index) {
    if (index < 0 || index >= row.fieldCount())
        return {};
    return lineField(row.text(index));
}
