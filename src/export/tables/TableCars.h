#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <any>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CatalogueRow;
class CellLook;

// The vehicle types tables: passenger cars ("TableCarsPassenger") and trucks and commercial
// vehicles ("TableCarsTruck"), each with a criteria companion for the technical information.

// Options of the "TableCars" page, read once when the run starts (the page is locked meanwhile).
struct CarsOptions {
    QString rowsPerPart;                       // Edit3, raw
    bool passenger = true;                     // CheckBox2
    bool commercial = false;                   // CheckBox4
    bool techInfo = true;                      // CheckBox3
    bool techAsCriteria = true;                // CheckBox133, means something only with CheckBox3
    bool engines = true;                       // CheckBox177
    bool enginesInOneCell = false;             // CheckBox178
    bool onlySelectedBrands = false;           // CheckBox21
    QList<CatalogueSql::SelectionItem> brands; // CheckListBox8, item id = MFA_ID

    bool techColumn() const { return techInfo && !techAsCriteria; }
    bool techCriteria() const { return techInfo && techAsCriteria; }
    // Brand mode: some but not every brand ticked; otherwise every brand by id windows.
    bool brandMode() const;
};

enum class CarsKind { Passenger, Commercial };

// What differs between the two tables apart from the query.
struct CarsTableTexts {
    QString stem;      // "TableCarsPassenger"
    QString tag;       // "ExportDataTableCars"
    QString startText; // " START EXPORT TABLE DATA MAIN TABLE CARS ..."
    QString endText;
    QString name;        // "Cars", in the query failure line
    QString unknownName; // "CARS", in the unknown-error line
};
CarsTableTexts carsTableTexts(CarsKind kind);
// Criteria parts: <folder><stem>CRI_<n>.csv.
QString carsCriteriaStem(CarsKind kind);

// "CAR_BRANDS;...;QVR_MFA_ID" with TECHNICAL_INFORMATION and ENGINES as the options ask.
QByteArray carsHeader(const CarsOptions& o);
extern const QByteArray CarsCriteriaHeader;

// One step of the walk: an id window, or the types of one maker in brand mode.
struct CarsStep {
    bool brandMode = false;
    qint64 lo = 0, hi = 0; // inclusive
    qint64 mfaId = 0;
};

// The engine codes of every type, read once per call: TYPID (as text) and CODE.
QString engineListQuery(int country);
// The engine list of the types from `from` (inclusive) up to `below` (exclusive), each bound
// optional: a type's codes come as in the whole list, so lists of ranges add up to it.
QString engineListQuery(int country, std::optional<qint64> from, std::optional<qint64> below);
// The type window query; fields in the order VehicleLine reads them.
QString carsWindowQuery(CarsKind kind, int language, int country, const CarsStep& step);
TechScope techScopeOf(CarsKind kind, const CarsStep& step);

// The walk over TYP_ID windows of 101 ids from MinTYP_ID; after a window without rows the next
// spans 1001 ids. count() steps at most; the walk also ends after a window whose lower bound
// was above MaxTYP_ID.
class CarsWindowWalk {
public:
    CarsWindowWalk(qint64 minTyp, qint64 maxTyp);
    int count() const { return m_count; }
    bool hasNext() const { return !m_ended && m_index < m_count; }
    // The next window; call only while hasNext(). Then report its outcome with done().
    CarsStep next();
    void done(bool hadRows);
    int index() const { return m_index - 1; } // of the window last given

private:
    qint64 m_min, m_max;
    int m_count = 0;
    int m_index = 0;
    qint64 m_lo = 0, m_hi = 0;
    bool m_wide = false;
    bool m_ended = false;
};

// A line of the type window, fields trimmed, "" for NULL.
struct VehicleLine {
    QString typId, brand, model, typeName, body, from, to, kw, hp, ccm;
    QString cylinders, valves, doors, tank, maxWeight, modId, mfaId;

    VehicleTechValues techValues() const { return {cylinders, valves, doors, tank, maxWeight}; }
};
// Reads the 17 fields by position (select order of the window query).
VehicleLine readVehicleLine(const CatalogueRow& row);

// Engine codes by type, ascending, from the engine list. The ENGINES cells only serve types up to
// MaxTYP_ID (the range the run loaded); the technical information takes any type's codes.
class EngineCodesByType {
public:
    explicit EngineCodesByType(qint64 maxTyp = 0) : m_max(maxTyp) {}
    // A record that cannot be read is passed over.
    void add(const CatalogueRow& row);
    // The codes of a list read for other types (another range of the same list).
    void merge(EngineCodesByType&& other);
    QStringList codes(qint64 typId) const;
    QStringList cellCodes(qint64 typId) const { return typId > m_max ? QStringList() : codes(typId); }

    // A list read for the technical information alone that could not be read: it holds no codes,
    // and the technical information of every type that has a technical row fails with it.
    void setFailure(const std::exception& e);
    const ExportError* failure() const { return m_failure ? &*m_failure : nullptr; }

private:
    qint64 m_max;
    QHash<qint64, QStringList> m_codes;
    std::vector<QHash<qint64, QStringList>> m_merged; // the lists merged in, kept as read
    int m_typColumn = -1, m_codeColumn = -1;
    std::optional<ExportError> m_failure;
};

// What a main row carries beside its vehicle line.
struct CarsRowCells {
    QByteArray opener = QByteArrayLiteral(";\""); // TextCellOpener, read per row
    bool techColumn = false;
    QString techText; // VehicleTypeTechInfo text form
    bool engines = false;
    bool enginesInOneCell = false;
    QStringList engineCodes;
};
// One main row, 8-bit, without the line end; the technical column in the given look.
QByteArray carsRow(const VehicleLine& line, const CarsRowCells& cells, const CellLook& look);
// One criteria line of a type: id, brand, model, type name, then the entry.
QByteArray carsCriteriaLine(const VehicleLine& line, const QByteArray& opener, const TechEntry& entry);

// The look-ups of one step, read together before its first line: the technical rows of its types,
// or why they could not be read (then every line of the step with a technical row to read fails
// with it, as the query would have failed for each).
struct CarsWindowLookups {
    TechnicalRows tech;
    std::optional<ExportError> failure;
};
// Reads a step's look-ups on the given cursor (a reader's own, or the table's look-up cursor):
// the technical rows by their key values, texts through the shared cache. Gives a
// std::shared_ptr<const CarsWindowLookups>; touches nothing of the run, so it may run on a reader.
using CarsLookups = std::function<std::any(const CarsOptions&, const IdWindow&, CatalogueCursor&)>;
CarsLookups carsWindowLookups(CarsKind kind, int country, bool brandMode, std::shared_ptr<TechTexts> texts);

// The TYP_ID of every line the window queries of a table would give from `from` on, ascending.
QString carsIdsQuery(CarsKind kind, int country, qint64 from);
// The windows of the walk as they will go, from those ids: a window after one without rows spans
// 1001 ids, as CarsWindowWalk goes. hadRows: whether each window holds one of the ids.
QList<CarsStep> carsWindows(qint64 minTyp, qint64 maxTyp, const QList<qint64>& ids, QList<bool>* hadRows = nullptr);

// The work behind each line of a type window: the technical information (as the column's text or
// as criteria lines written before the row) and the main row. The technical rows of a step are
// read once, at its first line, through readRows.
class CarsRows {
public:
    using ReadRows = std::function<void(const QString& sql, const std::function<void(const CatalogueRow&)>& each)>;
    // A criteria line to write; false when the table has to end at once.
    using CriteriaSink = std::function<bool(const QByteArray& line)>;
    // A failure of the technical information, with the line to log after the exception's.
    using FailureSink = std::function<void(const std::exception& e, const QString& text)>;

    // look: the run's cell look, read at every row.
    CarsRows(CarsKind kind, const CarsOptions& options, const EngineCodesByType& engines, const CellLook& look,
             int language, int country, ReadRows readRows);

    void startStep(const CarsStep& step);
    // A step whose look-ups were read beforehand: no query of its own.
    void startStep(const CarsStep& step, std::shared_ptr<const CarsWindowLookups> lookups);
    // The main row, or nothing for a line without a brand (its criteria lines are written all the
    // same). A failed technical information is logged and the row keeps what was gathered.
    std::optional<QByteArray> row(const CatalogueRow& r, const QByteArray& opener, WindowLanguage language,
                                  const CriteriaSink& criteria, const FailureSink& failure);
    // The technical query of the step was sent (for tests).
    int techQueries() const { return m_techQueries; }

private:
    const TechRow* techRowOf(qint64 typId);
    // "\"<label>\";\"<cleaned value>\"" of an entry, kept per entry and value.
    const QByteArray& entryCell(const TechValue& v, WindowLanguage language);

    CarsKind m_kind;
    CarsOptions m_options;
    const EngineCodesByType& m_engines;
    const CellLook& m_look;
    int m_language, m_country;
    ReadRows m_readRows;
    CarsStep m_step;
    TechnicalRows m_tech;
    std::shared_ptr<const CarsWindowLookups> m_lookups;
    bool m_techLoaded = false;
    int m_techQueries = 0;
    std::array<QHash<QString, QByteArray>, TechEntryCount> m_entryCells;
    WindowLanguage m_cellsLanguage = WindowLanguage::English;
};

struct ExportContext;
struct ExportRunEntry;

// Writes the passenger table, then the commercial one while no stop was asked for, as the options
// say; the engine codes are read once for both. Failures end up in the export log; the stop flag
// is set only when the operator says so.
void ExportDataTableCars(const CarsOptions& options, ExportContext& ctx, int language, int country);
// The run's entry for item 1.
ExportRunEntry tableCarsEntry();
inline constexpr TableKey<CarsOptions> TableCarsKey{"TableCars"};
