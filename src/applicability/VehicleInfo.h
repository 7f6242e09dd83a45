#pragma once

#include "export/VehicleTypeTechInfo.h"
#include "platform/WindowLanguage.h"
#include "run/ExportLog.h"

#include <QHash>
#include <QStringList>

#include <QString>
#include <array>

class CatalogueCursor;

// The technical text of a vehicle type for the CAR_INFO cell: "<label>[=>]<value>\n" per present
// value, labels in the window language. This form is the applicability tables' own; the vehicle
// types table has another.

QString vehicleEngineCodesQuery(qint64 typId, int country);
QString vehicleDesignationsQuery(qint64 typId, int language, int country);

// values: the trimmed cylinders, valves, doors, tank and maximum weight of the caller's vehicle
// row. A failing query logs the exception's line and "   [error:<tag>] QVR_TYP_ID:[<id>] Incorrect
// data technical information." and gives the lines built so far.
QString VehicleInfoText(CatalogueCursor& q, qint64 typId, const VehicleTechValues& values, int language, int country,
                        WindowLanguage labels, ExportLog& log, const QString& tag, bool* failed = nullptr);

// The same texts for a set of types (an SQL list or sub-select of TYP_IDs), read with two queries
// for all of them and composed per type.
QString vehiclesEngineCodesQuery(const QString& types, int country);
QString vehiclesDesignationsQuery(const QString& types, int language, int country);
class VehicleInfoSet {
public:
    // A failure is kept and logged at every type asked for, as the type's own queries would.
    void load(CatalogueCursor& q, const QString& types, int language, int country);
    QString text(qint64 typId, const VehicleTechValues& values, WindowLanguage labels, ExportLog& log,
                 const QString& tag) const;

private:
    QHash<qint64, QStringList> m_codes;
    QHash<qint64, std::array<QString, 14>> m_rows;
    QString m_failure;
};

// The texts by TYP_ID and label language, for tables that meet a type many times. Bounded: when
// it holds `capacity` texts it starts afresh.
class VehicleInfoCache {
public:
    VehicleInfoCache(int language, int country, QString tag, int capacity = 50000)
        : m_language(language), m_country(country), m_tag(std::move(tag)), m_capacity(capacity) {}
    QString text(CatalogueCursor& q, qint64 typId, const VehicleTechValues& values, WindowLanguage labels,
                 ExportLog& log);
    int queries() const { return m_queries; }

private:
    int m_language, m_country;
    QString m_tag;
    int m_capacity;
    QHash<qint64, QString> m_texts; // key: TYP_ID * 2 + label language
    int m_queries = 0;
};
