#pragma once

#include "catalogue/CatalogueCursor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CatalogueRow;
class IdFilter;
struct ExportContext;

// Pieces the vehicle-keyed tables of the additional-data page share: the vehicle-kind conditions
// of a maker's query, the query of a maker's vehicle types and the id-list tests.

// The kind buttons beside a maker list: "All types of cars", "Passenger cars", "Commercial cars".
enum class VehicleKind { All, Passenger, Commercial };
VehicleKind vehicleKindOf(bool passenger, bool commercial);

// Three " AND (...)" pieces on TOF_MANUFACTURERS and TOF_MODELS for the kind in the country.
QStringList vehicleKindConditions(VehicleKind kind, int country);

// The vehicle types of one maker valid in the country, of the kind; TYP_ID in the first field.
QString makerTypesQuery(qint64 mfaId, VehicleKind kind, int country);

// A cursor on the run's catalogue for a table that walks its own steps.
std::unique_ptr<CatalogueCursor> additionalCursor(ExportContext& ctx);

// The first field of every row of the query, trimmed; blank ones left out. Throws on failure.
QStringList firstFields(CatalogueCursor& cursor, const QString& sql);

// The id-list filters of the run: an id is refused when a list is loaded, the text reads as an
// integer and the list refuses it. Text that is no integer passes.
bool refusedByList(ExportContext& ctx, const IdFilter& filter, const QString& idText);
