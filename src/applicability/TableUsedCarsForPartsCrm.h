#pragma once

#include "applicability/CarsForPartsWalk.h"
#include "applicability/CarsForPartsOptions.h"

#include <QByteArray>
#include <QString>

struct ExportContext;
class CarsForPartsLookups;

// The CRM table "TableUsedCarsForParts_CRM": one row per article of the ticked part brands with
// its group names, numbers, description, cross numbers and criteria, and in its last cell the
// list of the vehicle types (k-types) it fits.

// What a row holds besides its article line (N1, N2, N3, BRAND, USERNUMBER), 8-bit.
struct KTypeListTexts {
    QByteArray assembly, standard, price, cross, criteria, kTypes;
};

QByteArray kTypeListHeader(const CarsForPartsOptions& o);
QString kTypeListCrossQuery(qint64 artId, const QString& kinds, int country);
QString kTypeListGroupsQuery(qint64 artId, int language);
// The group-name lists of a group result (standard name, assembly name per row).
void kTypeListGroups(const QList<QList<QByteArray>>& rows, QByteArray& standard, QByteArray& assembly);
QByteArray kTypeListRow(const CarsForPartsOptions& o, const ArticleLine& a, const KTypeListTexts& t,
                        const QByteArray& opener);

void ExportTableUsePartsForCars_ARTID_CRM(const CarsForPartsOptions& o, ExportContext& ctx,
                                          CarsForPartsLookups& lookups, int language, int country);
