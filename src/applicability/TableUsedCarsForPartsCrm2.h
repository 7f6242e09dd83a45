#pragma once

#include "applicability/CarsForPartsWalk.h"
#include "applicability/CarsForPartsOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CellLook;
struct ExportContext;
class CarsForPartsLookups;

// The CRM table "TableUsedCarsForPartsCRM2": one row per article of the ticked part brands, its
// own cells followed by the ids of the vehicle types it fits, one id a cell, under the columns
// QVR_TYP_ID_1 to QVR_TYP_ID_5000 (an article with more types gets cells beyond the header).

struct KTypeColumnsTexts {
    QByteArray price, criteria, cross;
};

QByteArray kTypeColumnsHeader(const CarsForPartsOptions& o);
// The article's cells, then ";<TYP_ID>" per type; multi-value cells in the given look.
QByteArray kTypeColumnsRow(const CarsForPartsOptions& o, const ArticleLine& a, const KTypeColumnsTexts& t,
                           const QList<QByteArray>& typeIds, const QByteArray& opener, const CellLook& look);

void ExportTableUsePartsForCars_ART_ID_CRM2(const CarsForPartsOptions& o, ExportContext& ctx,
                                            CarsForPartsLookups& lookups, int language, int country);
