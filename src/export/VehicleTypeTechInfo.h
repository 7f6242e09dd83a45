#pragma once

#include "platform/WindowLanguage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <mutex>

class CatalogueCursor;
class CatalogueRow;

// The type's twelve key values (designation ids of TOF_TYPES) and the aliases their texts are
// selected under, in the fixed order both technical texts read them.
struct TechKeyValue {
    const char* column;
    const char* alias;
};
extern const std::array<TechKeyValue, 12> TechKeyValues;

// The technical description of a vehicle type: up to 18 labelled entries, taken from the type's
// technical row (texts of its key values in the export language), from the vehicle row itself and
// from its engine codes. The vehicle types table writes it as one multi-line cell or as one
// criteria line per entry.

// Which types the technical query covers: an id window, or every type of one maker in the
// passenger or commercial table.
struct TechScope {
    enum class Kind { Window, PassengerBrand, CommercialBrand };
    Kind kind = Kind::Window;
    qint64 lo = 0, hi = 0; // window bounds, inclusive
    qint64 mfaId = 0;      // brand modes

    static TechScope window(qint64 lo, qint64 hi) { return {Kind::Window, lo, hi, 0}; }
    static TechScope brand(bool commercial, qint64 mfaId) {
        return {commercial ? Kind::CommercialBrand : Kind::PassengerBrand, 0, 0, mfaId};
    }
};

// Lines joined by a carriage return; fields TYP_ID, the twelve key-value texts, TYP_ID again.
QString technicalQuery(int language, int country, const TechScope& scope);
// The same types with the twelve key values as designation ids (TYP_ID, the ids, TYP_ID again):
// their texts come from a TechTexts cache, one text per id and language.
QString technicalKeysQuery(int country, const TechScope& scope);
// The texts of the given designation ids in the language (DES_ID, TEX_TEXT).
QString techTextsQuery(int language, const QList<qint64>& desIds);

// The key-value texts of one type, in the select order of the technical query.
struct TechRow {
    enum Field { Voltage, Abs, Asr, Engine, BrakeType, BrakeSystem, Fuel, Catalyst, Axle, Drive, Trans, FuelSupply };
    std::array<QString, 12> values; // trimmed, "" for NULL
};

// The technical rows of one window, loaded once and looked up by type. The query is ordered by
// TYP_ID; where a type comes more than once (several texts for one key value) its first row wins.
class TechnicalRows {
public:
    void add(const CatalogueRow& row);
    void add(qint64 typId, TechRow row);
    const TechRow* find(qint64 typId) const;
    bool isEmpty() const { return m_rows.isEmpty(); }
    void clear() { m_rows.clear(); }

private:
    QHash<qint64, TechRow> m_rows;
};

// Texts of the key values' designation ids in one language, read as windows meet them and kept
// for the table: the key values repeat over the types, so a window rarely needs a query of its
// own. Safe to share between threads.
class TechTexts {
public:
    explicit TechTexts(int language) : m_language(language) {}
    // Reads the texts of the ids not met before through the cursor; throws what the cursor throws,
    // and then knows nothing new.
    void load(const QList<qint64>& desIds, CatalogueCursor& cursor);
    // Trimmed; "" for an id without a text in the language.
    QString text(qint64 desId) const;

private:
    int m_language;
    mutable std::mutex m_lock;
    QHash<qint64, QString> m_texts; // every id met, "" when it has no text
};

// The technical rows of one step from the keys query, texts through the cache (loaded here).
TechnicalRows readTechnicalRows(const QString& keysQuery, TechTexts& texts, CatalogueCursor& cursor);

// The fields the entries take from the vehicle row of the type window.
struct VehicleTechValues {
    QString cylinders, valves, doors, tank, maxWeight;
};

struct TechEntry {
    QString label; // without its "[=>]" marker
    QString value;
};

// The present entries in their fixed order: an entry with an empty value is left out, the
// engine codes when they join to a blank text. Labels in the window language.
QList<TechEntry> VehicleTypeTechInfo(const TechRow& tech, const VehicleTechValues& vehicle,
                                     const QStringList& engineCodes, WindowLanguage language);

// The same entries as their place in the fixed order (0 to 17) and value, without the labels.
constexpr int TechEntryCount = 18;
struct TechValue {
    int entry = 0;
    QString value;
};
QList<TechValue> techValues(const TechRow& tech, const VehicleTechValues& vehicle, const QStringList& engineCodes);
QString techEntryLabel(int entry, WindowLanguage language);
// The entry's value belongs to its type alone (the engine codes), where the others repeat over
// the types.
bool techEntryOfType(int entry);

// The cell text: "<label>[=>]<value>" and a line feed per entry, the last one included.
QString techInfoText(const QList<TechEntry>& entries);

// One entry as the tail of a criteria line: "\"<label>\";\"<cleaned value>\"", 8-bit.
QByteArray techCriteriaEntry(const TechEntry& entry);

// Leading and trailing blanks and control characters removed, as the catalogue's fields are read.
QString trimmedField(const QString& text);
