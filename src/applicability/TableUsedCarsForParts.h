#pragma once

#include "applicability/CarsForPartsWalk.h"
#include "applicability/CarsForPartsOptions.h"
#include "export/engine/ExportRun.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CellLook;
struct ExportContext;
struct ExportRunEntry;
class CarsForPartsLookups;

// The cars-for-parts table "TableUsedCarsForParts": per article of the ticked part brands one row
// per vehicle-type linkage, the article's cells first, the vehicle's after them.

// One quoted cell of the cars-for-parts tables' rows, with the ";" before it.
inline QByteArray quotedCell(const QByteArray& value) {
    return ";\"" + value + '"';
}

// The texts of an article and of one of its vehicle lines, 8-bit, as the catalogue gave them.
struct CarsForPartsTexts {
    QByteArray price, criteria, cross, terms, tech;
};

// One line of the vehicles query, fields trimmed: TYP_ID, brand, model, type, body, year from,
// year to, kW, hp, cm3, cylinders, valves, doors, tank, maximum weight, LA_ID.
using VehicleFields = QList<QByteArray>;

QByteArray carsForPartsHeader(const CarsForPartsOptions& o);
QString carsForPartsVehiclesQuery(qint64 artId, const CarsForPartsOptions& o, const CarsForPartsFilters& f,
                                  int language, int country);
// The lines of a criteria or cross result ("<name>[=>]<value>"), trimmed, blank ones left out,
// joined by line feeds.
QByteArray labelledLines(const QList<QList<QByteArray>>& rows);
// The cross text at the end of the row: one cell per number.
QByteArray endOfRowCross(const QByteArray& crossText);
// A vehicle row, or with vehicle null the article-only row; multi-value cells in the given look.
QByteArray carsForPartsRow(const CarsForPartsOptions& o, const ArticleLine& a, const VehicleFields* vehicle,
                           const CarsForPartsTexts& t, const QByteArray& opener, const CellLook& look);

const QString CarsForPartsTag = QStringLiteral("ExportTableUsePartsForCars_ART_ID");

// The entry of item 8 for the applicability per part: hands the job to a CRM table when one is
// ticked, else writes its own.
void ExportTableUsePartsForCars_ART_ID(const CarsForPartsOptions& o, ExportContext& ctx, CarsForPartsLookups& lookups,
                                       int language, int country);
// Item 8 with RadioButton8.
ExportMode carsForPartsMode();
inline constexpr TableKey<CarsForPartsOptions> TableUsedCarsForPartsKey{"TableUsedCarsForParts"};
