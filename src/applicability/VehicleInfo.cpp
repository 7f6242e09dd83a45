/*
 * Composes the technical information of a vehicle type as text, one labelled line for each value
 * that is present. Engine codes and designations come from two queries, the remaining values from
 * the caller. VehicleInfoText asks for a single type, with VehicleInfoCache in front to keep its
 * results; VehicleInfoSet loads many types at once and composes from memory later. Both ways end
 * in composeVehicleInfo and so give the same text for the same data. A failed read yields an empty
 * text and two log lines, a stopped one an empty text alone.
 */
#include "applicability/VehicleInfo.h"

#include "applicability/FieldText.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/ReadStop.h"
#include "common/TextHelpers.h"
#include "export/VehicleTypeTechInfo.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"

#include <QStringList>

#include <array>

namespace {
using TextChars::CR;

// clang-format off
enum Field { Voltage = 1, Abs, Asr, Engine, BrakeType, BrakeSystem, Fuel, Catalyst, Axle, Drive, Privod, FuelSupply };

// The lines in their order: the field of the designations row (or a caller's value), labels.
enum class Source { Row, EngineCodes, Cylinders, Valves, Doors, Tank, MaxWeight };
// The field matters only for Source::Row, where it is the position in the designations row.
// Position 0 holds the type's id, so the first designation is 1, and the order of Field has to
// follow that of TechKeyValues.
struct Line { Source source; int field; const char* english; const char* russian; };
// The order here is the order of the text and is free of the order in the row: Engine is field 4
// but is written first.
const std::array<Line, 18> Lines = {{
    {Source::Row, Engine, "Engine type[=>]", "Тип двигателя[=>]"},
    {Source::EngineCodes, 0, "Engine code[=>]", "Код двигателя[=>]"},
    {Source::Cylinders, 0, "Number of cylinders[=>]", "Количество цилиндров[=>]"},
    {Source::Valves, 0, "Valves per cylinder[=>]", "Количество клапанов на камеру[=>]"},
    {Source::Doors, 0, "Number of doors[=>]", "Количество дверей[=>]"},
    {Source::Tank, 0, "The design of the tank[=>]", "Конструкция бака[=>]"},
    {Source::Row, Voltage, "Voltage[=>]", "Напряжение[=>]"},
    {Source::Row, Abs, "ABS[=>]", "ABS[=>]"},
    {Source::Row, Asr, "ASR[=>]", "ASR[=>]"},
    {Source::Row, BrakeType, "Brake type[=>]", "Тип тормозов[=>]"},
    {Source::Row, BrakeSystem, "Braking system[=>]", "Тормозная система[=>]"},
    {Source::Row, Fuel, "Fuel[=>]", "Вид горючег[=>]"},
    {Source::Row, Catalyst, "Type of catalyst[=>]", "Вид катализатора[=>]"},
    {Source::MaxWeight, 0, "Capacity[=>]", "Грузоподйомность[=>]"},
    {Source::Row, Axle, "Axis configuration[=>]", "Конфигурация оси[=>]"},
    {Source::Row, Drive, "Drive type[=>]", "Тип привода[=>]"},
    {Source::Row, Privod, "Drive[=>]", "Привод[=>]"},
    {Source::Row, FuelSupply, "Refueling[=>]", "Заправка горючего[=>]"},
}};
// clang-format on
} // namespace

// The codes come sorted and each once, so the joined list reads the same on every run. Both the
// link and the engine must pass the country test.
QString vehicleEngineCodesQuery(qint64 typId, int country) {
    using CatalogueSql::CountryTest;
    return QStringList{QStringLiteral("select DISTINCT TOF_ENGINES.ENG_CODE"),
                       QStringLiteral("from TOF_ENGINES"),
                       QStringLiteral("join TOF_LINK_TYP_ENG on (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)"),
                       QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_LINK_TYP_ENG.LTE_CTM"), country),
                       QStringLiteral("AND ") + CountryTest(QStringLiteral("TOF_ENGINES.ENG_CTM"), country),
                       QStringLiteral("AND (TOF_LINK_TYP_ENG.LTE_TYP_ID=") + QString::number(typId) + QLatin1Char(')'),
                       QStringLiteral("ORDER BY TOF_ENGINES.ENG_CODE")}
        .join(CR);
}

// Each designation ends in a comma, so the type's id is selected a second time to close the list.
// The row is thus the id, the designations and the id again, which the readers take as 14 fields.
QString vehicleDesignationsQuery(qint64 typId, int language, int country) {
    QStringList lines{QStringLiteral("SELECT DISTINCT"), QStringLiteral("TOF_TYPES.TYP_ID,")};
    int alias = 1;
    for (const TechKeyValue& d : TechKeyValues) {
        lines << CatalogueSql::DesignationText(QStringLiteral("TOF_TYPES.") + QLatin1String(d.column), language,
                                               alias++, false) +
                     QStringLiteral(" AS ") + QLatin1String(d.alias) + QLatin1Char(',');
    }
    // vehiclesDesignationsQuery searches this text for the bracketed comparison with the id,
    // spaces included, so its wording cannot change here alone.
    lines << QStringLiteral("TOF_TYPES.TYP_ID")
          << QStringLiteral("from TOF_TYPES WHERE (TOF_TYPES.TYP_ID = ") + QString::number(typId) +
                 QStringLiteral(") and ") + CatalogueSql::CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country)
          << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID");
    return lines.join(CR);
}

namespace {

QString composeVehicleInfo(const std::array<QString, 14>& row, const QStringList& codes,
                           const VehicleTechValues& values, WindowLanguage labels) {
    QString result;
    const QString engineCodes = codes.join(QStringLiteral(", "));
    for (const Line& line : Lines) {
        QString value;
        switch (line.source) {
        case Source::Row:
            value = row[size_t(line.field)];
            break;
        case Source::EngineCodes:
            // The codes share one line: AAA and BBB become "AAA, BBB" behind a single label.
            value = lineField(engineCodes);
            break;
        case Source::Cylinders:
            value = values.cylinders;
            break;
        case Source::Valves:
            value = values.valves;
            break;
        case Source::Doors:
            value = values.doors;
            break;
        case Source::Tank:
            value = values.tank;
            break;
        case Source::MaxWeight:
            value = values.maxWeight;
            break;
        }
        // Without a value the label is left out as well, so the number of lines varies from type
        // to type.
        if (value.isEmpty())
            continue;
        result += QString::fromUtf8(labels == WindowLanguage::English ? line.english : line.russian) + value +
                  QLatin1Char('\n');
    }
    return result;
}

void logInfoFailure(ExportLog& log, const QString& exceptionLine, const QString& tag, qint64 typId) {
    log.append(exceptionLine);
    log.append(QStringLiteral("   [error:") + tag + QStringLiteral("] QVR_TYP_ID:[") + QString::number(typId) +
               QStringLiteral("] Incorrect data technical information."));
}

} // namespace

// An empty result can mean that nothing is known or that the read broke off; only failed tells the
// two apart, and it may be null. Standard exceptions do not leave this function.
QString VehicleInfoText(CatalogueCursor& q, qint64 typId, const VehicleTechValues& values, int language, int country,
                        WindowLanguage labels, ExportLog& log, const QString& tag, bool* failed) {
    if (failed)
        *failed = false;
    try {
        QStringList codes;
        for (q.open(vehicleEngineCodesQuery(typId, country)); !q.atEnd(); q.next()) {
            const QString code = lineField(q.row(), 0);
            if (!code.isEmpty())
                codes << code;
        }
        // Both queries run on the one cursor, so the first is closed before the second is opened.
        q.close();
        q.open(vehicleDesignationsQuery(typId, language, country));
        if (q.atEnd()) {
            q.close();
            return {}; // no row: nothing at all, the caller's values included
        }
        std::array<QString, 14> row;
        // Only the first row is used, should the query give several.
        for (int i = 0; i < 14; ++i)
            row[size_t(i)] = lineField(q.row(), i);
        q.close();
        return composeVehicleInfo(row, codes, values, labels);
    } catch (const std::exception& e) {
        // A second failure while closing is swallowed, so that the first one is what gets
        // reported.
        try {
            q.close();
        } catch (...) {
        }
        // Set for a stopped read too, although that is not logged, so that the cache does not keep
        // its empty text.
        if (failed)
            *failed = true;
        if (!StoppedRead::is(e))
            logInfoFailure(log, failureLine(e), tag, typId);
    }
    return {};
}

// The single type's query for many: types is the inside of an IN list, and the type's id comes
// first in each row to tell whose code it is.
QString vehiclesEngineCodesQuery(const QString& types, int country) {
    using CatalogueSql::CountryTest;
    return QStringList{QStringLiteral("select DISTINCT TOF_LINK_TYP_ENG.LTE_TYP_ID, TOF_ENGINES.ENG_CODE"),
                       QStringLiteral("from TOF_ENGINES"),
                       QStringLiteral("join TOF_LINK_TYP_ENG on (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)"),
                       QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_LINK_TYP_ENG.LTE_CTM"), country),
                       QStringLiteral("AND ") + CountryTest(QStringLiteral("TOF_ENGINES.ENG_CTM"), country),
                       QStringLiteral("AND (TOF_LINK_TYP_ENG.LTE_TYP_ID IN (") + types + QStringLiteral("))"),
                       QStringLiteral("ORDER BY TOF_LINK_TYP_ENG.LTE_TYP_ID, TOF_ENGINES.ENG_CODE")}
        .join(CR);
}

QString vehiclesDesignationsQuery(const QString& types, int language, int country) {
    // Built from the single type's query with 0 as a marker, which keeps the columns of both
    // alike. The marker is then exchanged for the IN list; if it were not found, the query would
    // silently ask for type 0.
    QString sql = vehicleDesignationsQuery(0, language, country);
    sql.replace(QStringLiteral("(TOF_TYPES.TYP_ID = 0)"),
                QStringLiteral("(TOF_TYPES.TYP_ID IN (") + types + QStringLiteral("))"));
    return sql;
}

// Replaces whatever was loaded before. A failure is kept as text and not thrown, because it is
// logged later for each type that is asked for.
void VehicleInfoSet::load(CatalogueCursor& q, const QString& types, int language, int country) {
    m_codes.clear();
    m_rows.clear();
    m_failure.clear();
    try {
        for (q.open(vehiclesEngineCodesQuery(types, country)); !q.atEnd(); q.next()) {
            bool ok = false;
            const qint64 typ = q.row().integer(0, &ok);
            const QString code = lineField(q.row(), 1);
            // The rows arrive ordered by code within a type, so each list grows in the same order
            // as the single query gives.
            if (ok && !code.isEmpty())
                m_codes[typ] << code;
        }
        q.close();
        for (q.open(vehiclesDesignationsQuery(types, language, country)); !q.atEnd(); q.next()) {
            bool ok = false;
            const qint64 typ = q.row().integer(0, &ok);
            if (!ok || m_rows.contains(typ)) // the first row of a type, as its own query gives it
                continue;
            std::array<QString, 14> row;
            for (int i = 0; i < 14; ++i)
                row[size_t(i)] = lineField(q.row(), i);
            m_rows.insert(typ, row);
        }
        q.close();
    } catch (const std::exception& e) {
        try {
            q.close();
        } catch (...) {
        }
        // Half-loaded data is dropped, otherwise some types would show a text and others none.
        // After a stop the maps and the failure are all empty, so text() returns nothing and logs
        // nothing.
        m_codes.clear();
        m_rows.clear();
        // What a stop cut short is never written: nothing to tell.
        if (!StoppedRead::is(e))
            m_failure = failureLine(e);
    }
}

QString VehicleInfoSet::text(qint64 typId, const VehicleTechValues& values, WindowLanguage labels, ExportLog& log,
                             const QString& tag) const {
    // Logged on each call with the type's own id, just as a failing query for that type alone
    // would be.
    if (!m_failure.isEmpty()) {
        logInfoFailure(log, m_failure, tag, typId);
        return {};
    }
    // A type without a designations row gets no text, even if engine codes were found for it.
    const auto it = m_rows.constFind(typId);
    if (it == m_rows.constEnd())
        return {};
    // A type without codes yields an empty list here, and so no engine code line.
    return composeVehicleInfo(*it, m_codes.value(typId), values, labels);
}

QString VehicleInfoCache::text(CatalogueCursor& q, qint64 typId, const VehicleTechValues& values, WindowLanguage labels,
                               ExportLog& log) {
    // Type and label language share one number: type 7 is 15 with English labels and 14 otherwise.
    // The values are not part of the key, so a caller must pass the same ones for a type each
    // time; the first text made is the one returned.
    const qint64 key = typId * 2 + (labels == WindowLanguage::English ? 1 : 0);
    const auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return *it;
    // A full cache is emptied as a whole before the next text is made; there is no record of which
    // entry was used last.
    if (m_texts.size() >= m_capacity)
        m_texts.clear();
    // Counts the two queries of VehicleInfoText up front, so a type whose read fails or finds no
    // row adds two as well.
    m_queries += 2;
    bool failed = false;
    const QString text = VehicleInfoText(q, typId, values, m_language, m_country, labels, log, m_tag, &failed);
    if (!failed) // a failure is met (and logged) again next time
        m_texts.insert(key, text);
    return text;
}
