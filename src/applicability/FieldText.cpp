/*
 * Flattens catalogue texts to single lines, treating a field index outside the row as an empty
 * text.
 */
#include "applicability/FieldText.h"

#include "catalogue/CatalogueRow.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"

QString lineField(QString text) {
    return trimmedField(OneLineText(std::move(text)));
}

QString lineField(const CatalogueRow& row, int index) {
    if (index < 0 || index >= row.fieldCount())
        return {};
    return lineField(row.text(index));
}

QString labelledLine(const CatalogueRow& row, int label, int value) {
    // The marker is written even when both sides are empty, so the joined line is never an empty
    // text.
    const auto raw = [&row](int index) {
        return index >= 0 && index < row.fieldCount() ? OneLineText(row.text(index)) : QString();
    };
    return trimmedField(raw(label) + QStringLiteral("[=>]") + raw(value));
}
