/*
 * Builds the SQL that finds a maker's vehicle types and provides the small steps for walking a
 * query and testing its ids. A kind is chosen from the two flags, turned into three conditions and
 * placed in the maker's query, whose text can then go to firstFields() with a cursor from
 * additionalCursor().
 */
#include "additional/AdditionalSteps.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

namespace {
// Stands between the pieces of a query and also serves as the blank between them: a condition
// ending in ")" would otherwise run straight into GROUP BY.
const QString CR = QStringLiteral("\r");
} // namespace

VehicleKind vehicleKindOf(bool passenger, bool commercial) {
    // Passenger wins when both flags are set; with neither set the kind is All.
    if (passenger)
        return VehicleKind::Passenger;
    if (commercial)
        return VehicleKind::Commercial;
    return VehicleKind::All;
}

QStringList vehicleKindConditions(VehicleKind kind, int country) {
    using CatalogueSql::CountryTest;
    // Each piece opens with " AND", so the list can only follow a condition already standing after
    // WHERE.
    switch (kind) {
    case VehicleKind::Passenger:
        return {QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), country),
                QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), country),
                QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)")};
    case VehicleKind::Commercial:
        return {QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), country),
                QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), country),
                QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)")};
    case VehicleKind::All:
        break;
    }
    // For All, maker and model each need to pass for one of the two kinds, and not necessarily the
    // same one: a maker valid only as commercial may come with a model valid only as passenger.
    return {QStringLiteral(" AND (") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), country) +
                QStringLiteral(" OR ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), country) +
                QStringLiteral(")"),
            QStringLiteral(" AND (") + CountryTest(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), country) +
                QStringLiteral(" OR ") + CountryTest(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), country) +
                QStringLiteral(")"),
            QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))")};
}

QString makerTypesQuery(qint64 mfaId, VehicleKind kind, int country) {
    QStringList q;
    q << QStringLiteral("SELECT  ") << QStringLiteral(" TOF_TYPES.TYP_ID ")
      << QStringLiteral("FROM  TOF_TYPES join (TOF_MODELS join TOF_MANUFACTURERS on "
                        "(TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)) on (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)")
      << QStringLiteral("WHERE ") + CatalogueSql::CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country)
      << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID= %1)").arg(mfaId);
    q << vehicleKindConditions(kind, country);
    // Grouping by the selected id gives each vehicle type once.
    q << QStringLiteral("GROUP BY TOF_TYPES.TYP_ID");
    return q.join(CR);
}

std::unique_ptr<CatalogueCursor> additionalCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

QStringList firstFields(CatalogueCursor& cursor, const QString& sql) {
    QStringList out;
    // open() already stands on the first row, so the end is tested before next() is called; an
    // empty result gives an empty list.
    for (cursor.open(sql); !cursor.atEnd(); cursor.next()) {
        const CatalogueRow& r = cursor.row();
        if (r.fieldCount() == 0)
            continue;
        const QString f = trimmedField(r.text(0));
        if (!f.isEmpty())
            out << f;
    }
    cursor.close();
    return out;
}

bool refusedByList(ExportContext& ctx, const IdFilter& filter, const QString& idText) {
    if (!filter.loaded())
        return false;
    // Events are handled once per tested id, and only while a list is loaded, because the early
    // return above comes first.
    ctx.run.processEvents();
    const std::optional<int> id = parseInteger(idText.trimmed());
    return id && filter.refuses(*id);
}
