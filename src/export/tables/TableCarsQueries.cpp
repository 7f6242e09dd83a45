/*
 * Builds the SQL, header lines and fixed texts of the vehicle exports for passenger cars and
 * trucks. Types are read either by manufacturer or in windows of type ids handed out by
 * CarsWindowWalk. After each next() the walk must be told through done() whether the window had
 * rows, because that sets the width of the following one. carsWindows replays this walk over a
 * sorted id list such as carsIdsQuery gives, so the windows are known without running
 * carsWindowQuery.
 */
#include "common/TextHelpers.h"
#include "export/tables/TableCars.h"

#include <cmath>
#include <optional>

// The options, texts and queries of the vehicle tables, and the walk over their type windows.

bool CarsOptions::brandMode() const {
    return CatalogueSql::SelectedIds(brands, onlySelectedBrands).applies;
}

// Any kind but Passenger gets the truck texts here, while carsFromWhere takes any kind but
// Commercial as passenger, so a new kind needs a branch in both.
CarsTableTexts carsTableTexts(CarsKind kind) {
    if (kind == CarsKind::Passenger)
        return {QStringLiteral("TableCarsPassenger"),
                QStringLiteral("ExportDataTableCars"),
                QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE CARS ..."),
                QStringLiteral(" END EXPORT TABLE DATA MAIN TABLE CARS ..."),
                QStringLiteral("Cars"),
                QStringLiteral("CARS")};
    return {QStringLiteral("TableCarsTruck"),
            QStringLiteral("ExportDataTableCarsTruck"),
            QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE CARS TRUCK ..."),
            QStringLiteral(" END EXPORT TABLE DATA MAIN TABLE CARS TRUCK ..."),
            QStringLiteral("Cars"),
            QStringLiteral("CARS TRUCK")};
}

QString carsCriteriaStem(CarsKind kind) {
    return carsTableTexts(kind).stem + QStringLiteral("CRI");
}

// The column order is the one appendCarsRow writes in. ENGINES stays last because a row may spread
// its codes over several cells, which then run on without shifting another column.
QByteArray carsHeader(const CarsOptions& o) {
    QByteArray h = "CAR_BRANDS;MODEL_CAR;TYP_CAR;BODY_TYPE;OF_THE_YEAR;UP_TO_A_YEAR;KV;PM;CC;QVR_TYP_ID;QVR_MOD_ID;"
                   "QVR_MFA_ID";
    if (o.techColumn())
        h += ";TECHNICAL_INFORMATION";
    if (o.engines)
        h += ";ENGINES";
    return h;
}

const QByteArray CarsCriteriaHeader = "QVR_TYP_ID;CAR_BRANDS;MODEL_CAR;TYP_CAR;NAMECRITERIA;VALUECRITERIA";

namespace {
using TextChars::CR;
} // namespace

// EngineCodesByType::add finds the columns by the aliases TYPID and CODE. TYPID is cast to text,
// so 10 sorts before 9; within one type the codes still come in order.
QString engineListQuery(int country) {
    const QString c = QString::number(country);
    return CR + QStringLiteral("SELECT DISTINCT ") + CR +
           QStringLiteral("     CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS VARCHAR(*)) AS TYPID,  ") + CR +
           QStringLiteral("     TOF_ENGINES.ENG_CODE AS CODE  ") + CR + QStringLiteral("FROM TOF_ENGINES") + CR +
           QStringLiteral("     JOIN TOF_LINK_TYP_ENG ON (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)") + CR +
           QStringLiteral("WHERE") + CR + QStringLiteral("     (TOF_ENGINES.ENG_CTM SUBRANGE(") + c +
           QStringLiteral(" CAST INTEGER) =1)") + CR + QStringLiteral("     AND (TOF_LINK_TYP_ENG.LTE_CTM SUBRANGE(") +
           c + QStringLiteral(" CAST INTEGER) =1)") + CR + QStringLiteral("ORDER BY TYPID, CODE");
}

// The lower bound is included and the upper one is not, so a range below 5000 and one from 5000
// share no type.
QString engineListQuery(int country, std::optional<qint64> from, std::optional<qint64> below) {
    QString sql = engineListQuery(country);
    QString range;
    if (from)
        range += CR + QStringLiteral("     AND (TOF_LINK_TYP_ENG.LTE_TYP_ID >= ") + QString::number(*from) +
                 QLatin1Char(')');
    if (below)
        range += CR + QStringLiteral("     AND (TOF_LINK_TYP_ENG.LTE_TYP_ID < ") + QString::number(*below) +
                 QLatin1Char(')');
    // The conditions must land before the sort clause, which is searched for with the exact line
    // break and spelling of the base query.
    sql.insert(sql.lastIndexOf(CR + QStringLiteral("ORDER BY")), range);
    return sql;
}

namespace {

// The tables and conditions of the window query, from FROM on.
QStringList carsFromWhere(CarsKind kind, int country) {
    // The list ends inside an open WHERE clause, so callers can go on with their own AND
    // conditions.
    const QString c = QString::number(country);
    QStringList lines;
    if (kind == CarsKind::Commercial) {
        lines << QStringLiteral("FROM TOF_MANUFACTURERS JOIN (TOF_MODELS JOIN TOF_TYPES ON ((TOF_MODELS.MOD_CV=1) and "
                                "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) AND (TOF_TYPES.TYP_CTM SUBRANGE(") +
                     c + QStringLiteral(" CAST INTEGER) =1))) ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID) ")
              << QStringLiteral("WHERE (TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(") + c +
                     QStringLiteral(" CAST INTEGER) =1)");
    } else {
        lines << QStringLiteral("FROM TOF_MANUFACTURERS JOIN (TOF_MODELS JOIN TOF_TYPES ON "
                                "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)) ON "
                                "(TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID) ")
              << QStringLiteral("WHERE (TOF_MANUFACTURERS.MFA_BRAND IS NOT NULL) and (TOF_TYPES.TYP_CTM SUBRANGE(") +
                     c + QStringLiteral(" CAST INTEGER) =1) and (TOF_MODELS.MOD_PC_CTM SUBRANGE(") + c +
                     QStringLiteral(" CAST INTEGER) =1)")
              << QStringLiteral(" AND (TOF_MODELS.MOD_PC=1) AND (TOF_MANUFACTURERS.MFA_PC_MFC=1) AND "
                                "(TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(") +
                     c + QStringLiteral(" CAST INTEGER) =1)");
    }
    return lines;
}

} // namespace

// The seventeen columns are read by position, in readVehicleLine and through the Field enum, so a
// column added or moved here must be changed there too.
QString carsWindowQuery(CarsKind kind, int language, int country, const CarsStep& step) {
    const QString l = QString::number(language);
    const bool cv = kind == CarsKind::Commercial;
    QStringList lines;
    lines << QStringLiteral("SELECT DISTINCT ") << QStringLiteral(" TOF_TYPES.TYP_ID AS QVR_TYP_ID, ")
          << QStringLiteral(" TOF_MANUFACTURERS.MFA_BRAND AS MARKAAUTO, ")
          << QStringLiteral(" ") +
                 CatalogueSql::CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), language, country, 1) +
                 QStringLiteral(" AS MODELAUTO, ")
          << QStringLiteral(" ") +
                 CatalogueSql::CountryDesignationText(QStringLiteral("TOF_TYPES.TYP_CDS_ID"), language, country, 2) +
                 QStringLiteral(" AS OBEMAUTO, ")
          << QStringLiteral(
                 " (SELECT min(TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN "
                 "TOF_DESIGNATIONS TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) "
                 "AND (TOF_DESIGNATIONS3.DES_LNG_ID = ") +
                 l +
                 (cv ? QStringLiteral(") AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_MODEL_DES_ID))) AS TIPKUZOV, ")
                     : QStringLiteral(") AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_BODY_DES_ID))) AS TIPKUZOV, "))
          << QStringLiteral(" TOF_TYPES.TYP_PCON_START AS VIDROKU, ")
          << QStringLiteral(" TOF_TYPES.TYP_PCON_END AS DOROKU, ") << QStringLiteral(" TOF_TYPES.TYP_KW_FROM AS KW, ")
          << QStringLiteral(" TOF_TYPES.TYP_HP_FROM AS LS, ") << QStringLiteral(" TOF_TYPES.TYP_CCM AS KUBSM, ")
          << QStringLiteral("  TYP_CYLINDERS, ") << QStringLiteral("  TYP_VALVES, ") << QStringLiteral("  TYP_DOORS, ")
          << QStringLiteral("  TYP_TANK, ") << QStringLiteral("  TYP_MAX_WEIGHT, ")
          << QStringLiteral(" TOF_MODELS.MOD_ID AS MODID, ") << QStringLiteral(" TOF_MANUFACTURERS.MFA_ID AS MFAID ");
    lines << carsFromWhere(kind, country);
    // Brand mode ignores lo and hi. Otherwise both bounds are included, which fits windows that
    // start one past the previous upper bound.
    if (step.brandMode)
        lines << QStringLiteral("  AND (TOF_MANUFACTURERS.MFA_ID  = ") + QString::number(step.mfaId) +
                     QStringLiteral(")");
    else
        lines << QStringLiteral("  AND (TOF_TYPES.TYP_ID >= ") + QString::number(step.lo) +
                     QStringLiteral(") AND (TOF_TYPES.TYP_ID <= ") + QString::number(step.hi) + QStringLiteral(")");
    lines << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID");
    return lines.join(CR);
}

// Shares its tables and conditions with carsWindowQuery, so an id listed here means that the
// window around it has a row.
QString carsIdsQuery(CarsKind kind, int country, qint64 from) {
    QStringList lines;
    lines << QStringLiteral("SELECT DISTINCT TOF_TYPES.TYP_ID ") << carsFromWhere(kind, country)
          << QStringLiteral("  AND (TOF_TYPES.TYP_ID >= ") + QString::number(from) + QStringLiteral(")")
          << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID");
    return lines.join(CR);
}

// Needs ids in ascending order, since the position in them only moves forward. With a minimum of 1
// and the ids 5 and 400, the window 1 to 101 has rows, 102 to 202 has none, and the next one is
// widened to 203 to 1203. hadRows, when given, gets one flag appended per window.
QList<CarsStep> carsWindows(qint64 minTyp, qint64 maxTyp, const QList<qint64>& ids, QList<bool>* hadRows) {
    QList<CarsStep> steps;
    CarsWindowWalk walk(minTyp, maxTyp);
    qsizetype at = 0;
    while (walk.hasNext()) {
        const CarsStep step = walk.next();
        while (at < ids.size() && ids.at(at) < step.lo)
            ++at;
        const bool had = at < ids.size() && ids.at(at) <= step.hi;
        steps << step;
        if (hadRows)
            *hadRows << had;
        walk.done(had);
    }
    return steps;
}

TechScope techScopeOf(CarsKind kind, const CarsStep& step) {
    return step.brandMode ? TechScope::brand(kind == CarsKind::Commercial, step.mfaId)
                          : TechScope::window(step.lo, step.hi);
}

// Ids 1 to 250 count as trunc(2.49) + 1 = 3 windows.
CarsWindowWalk::CarsWindowWalk(qint64 minTyp, qint64 maxTyp) : m_min(minTyp), m_max(maxTyp) {
    // Counted in floating point and cut toward zero, so a range below its minimum still gives one.
    m_count = int(std::trunc(double(maxTyp - minTyp) / 100.0)) + 1;
}

// With both bounds included, a normal window spans 101 ids and a wide one 1001. The upper bound is
// not cut to the maximum, so a window may reach past it.
CarsStep CarsWindowWalk::next() {
    m_lo = m_index == 0 ? m_min : m_hi + 1;
    m_hi = m_lo + (m_wide ? 1000 : 100);
    ++m_index;
    return {false, m_lo, m_hi, 0};
}

// An empty window widens the next one and a window with rows narrows it again, so gaps in the ids
// are crossed in fewer queries.
void CarsWindowWalk::done(bool hadRows) {
    m_wide = !hadRows;
    if (m_lo > m_max)
        m_ended = true;
}
