#include "export/tables/TableCars.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/WindowRows.h"
#include "export/CellBytes.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

bool CarsOptions::brandMode() const {
    return CatalogueSql::SelectedIds(brands, onlySelectedBrands).applies;
}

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
const QString CR = QStringLiteral("\r");
} // namespace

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

QString engineListQuery(int country, std::optional<qint64> from, std::optional<qint64> below) {
    QString sql = engineListQuery(country);
    QString range;
    if (from)
        range += CR + QStringLiteral("     AND (TOF_LINK_TYP_ENG.LTE_TYP_ID >= ") + QString::number(*from) +
                 QLatin1Char(')');
    if (below)
        range += CR + QStringLiteral("     AND (TOF_LINK_TYP_ENG.LTE_TYP_ID < ") + QString::number(*below) +
                 QLatin1Char(')');
    sql.insert(sql.lastIndexOf(CR + QStringLiteral("ORDER BY")), range);
    return sql;
}

namespace {

// The tables and conditions of the window query, from FROM on.
QStringList carsFromWhere(CarsKind kind, int country) {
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
    if (step.brandMode)
        lines << QStringLiteral("  AND (TOF_MANUFACTURERS.MFA_ID  = ") + QString::number(step.mfaId) +
                     QStringLiteral(")");
    else
        lines << QStringLiteral("  AND (TOF_TYPES.TYP_ID >= ") + QString::number(step.lo) +
                     QStringLiteral(") AND (TOF_TYPES.TYP_ID <= ") + QString::number(step.hi) + QStringLiteral(")");
    lines << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID");
    return lines.join(CR);
}

QString carsIdsQuery(CarsKind kind, int country, qint64 from) {
    QStringList lines;
    lines << QStringLiteral("SELECT DISTINCT TOF_TYPES.TYP_ID ") << carsFromWhere(kind, country)
          << QStringLiteral("  AND (TOF_TYPES.TYP_ID >= ") + QString::number(from) + QStringLiteral(")")
          << QStringLiteral("ORDER BY TOF_TYPES.TYP_ID");
    return lines.join(CR);
}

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

CarsWindowWalk::CarsWindowWalk(qint64 minTyp, qint64 maxTyp) : m_min(minTyp), m_max(maxTyp) {
    // Counted in floating point and cut toward zero, so a range below its minimum still gives one.
    m_count = int(std::trunc(double(maxTyp - minTyp) / 100.0)) + 1;
}

CarsStep CarsWindowWalk::next() {
    m_lo = m_index == 0 ? m_min : m_hi + 1;
    m_hi = m_lo + (m_wide ? 1000 : 100);
    ++m_index;
    return {false, m_lo, m_hi, 0};
}

void CarsWindowWalk::done(bool hadRows) {
    m_wide = !hadRows;
    if (m_lo > m_max)
        m_ended = true;
}

VehicleLine readVehicleLine(const CatalogueRow& row) {
    const auto f = [&](int i) { return i < row.fieldCount() ? trimmedField(row.text(i)) : QString(); };
    return {f(0), f(1),  f(2),  f(3),  f(4),  f(5),  f(6),  f(7), f(8),
            f(9), f(10), f(11), f(12), f(13), f(14), f(15), f(16)};
}

void EngineCodesByType::add(const CatalogueRow& row) {
    if (m_typColumn < 0) {
        m_typColumn = row.indexOf("TYPID");
        m_codeColumn = row.indexOf("CODE");
    }
    if (m_typColumn < 0 || m_codeColumn < 0)
        return;
    // Ids are digits alone: read from the bytes, anything else as text.
    const QByteArrayView b = row.utf8(m_typColumn);
    std::optional<int> typ;
    if (b.size() > 0 && b.size() <= 9 && std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; }))
        typ = int(b.toLongLong());
    else
        typ = parseInteger(trimmedField(row.text(m_typColumn)));
    if (!typ || *typ < 0)
        return;
    m_codes[*typ] << row.text(m_codeColumn);
}

// Merging the readers' lists into one cost as much as reading one of them: they are kept as
// read, and a type's codes joined from them in order.
void EngineCodesByType::merge(EngineCodesByType&& other) {
    if (!other.m_codes.isEmpty())
        m_merged.push_back(std::move(other.m_codes));
    for (QHash<qint64, QStringList>& list : other.m_merged)
        m_merged.push_back(std::move(list));
    other.m_codes.clear();
    other.m_merged.clear();
}

QStringList EngineCodesByType::codes(qint64 typId) const {
    QStringList codes = m_codes.value(typId);
    for (const QHash<qint64, QStringList>& list : m_merged) {
        const auto it = list.constFind(typId);
        if (it == list.constEnd())
            continue;
        if (codes.isEmpty())
            codes = it.value();
        else
            codes += it.value();
    }
    return codes;
}

void EngineCodesByType::setFailure(const std::exception& e) {
    m_codes.clear();
    m_merged.clear();
    m_failure.emplace(failureClassName(e), failureMessage(e));
}

namespace {

// The fields of a line of the type window as the reader's UTF-8 bytes, trimmed as the catalogue's
// fields are read (blanks and control characters are single bytes in UTF-8), empty for NULL.
using VehicleFields = std::array<QByteArrayView, 17>;
enum Field {
    TypId,
    Brand,
    Model,
    TypeName,
    Body,
    From,
    To,
    Kw,
    Hp,
    Ccm,
    Cylinders,
    Valves,
    Doors,
    Tank,
    MaxWeight,
    ModId,
    MfaId
};

QByteArrayView trimmedBytes(QByteArrayView b) {
    qsizetype from = 0, to = b.size();
    while (from < to && uchar(b[from]) <= ' ')
        ++from;
    while (to > from && uchar(b[to - 1]) <= ' ')
        --to;
    return b.sliced(from, to - from);
}

VehicleFields vehicleFields(const CatalogueRow& row) {
    VehicleFields f;
    const int n = row.fieldCount();
    for (int i = 0; i < int(f.size()); ++i)
        f[size_t(i)] = i < n ? trimmedBytes(row.utf8(i)) : QByteArrayView();
    return f;
}

// A field written "as it came", unquoted: a double quote in it would open a quoted cell.
void appendNumberCell(QByteArray& out, QByteArrayView utf8) {
    const qsizetype from = out.size();
    AnsiCodec::instance().appendFromUtf8(out, utf8);
    for (qsizetype i = from; i < out.size(); ++i)
        if (out.at(i) == '"')
            out[i] = '`';
}

// Apostrophes and double quotes become backquotes; a semicolon stays inside the quotes.
void appendBodyCell(QByteArray& out, QByteArrayView utf8) {
    out += ";\"";
    const qsizetype from = out.size();
    AnsiCodec::instance().appendFromUtf8(out, utf8);
    char* p = out.data() + from;
    char* const end = out.data() + out.size();
    for (; p != end; ++p) {
        if (*p == '\'' || *p == '"')
            *p = '`';
        else if (*p == '\r' || *p == '\n' || *p == '\t')
            *p = ' ';
    }
    out += '"';
}

// id, brand, model, type name: the head of each criteria line of a type.
void appendCriteriaHead(QByteArray& out, const VehicleFields& f, QByteArrayView opener) {
    appendNumberCell(out, f[TypId]);
    appendTextCell(out, ";\"", f[Brand]);
    appendTextCell(out, opener, f[Model]);
    appendTextCell(out, opener, f[TypeName]);
    out += ';';
}

void appendCarsRow(QByteArray& row, const VehicleFields& f, const CarsRowCells& cells, const CellLook& look) {
    appendTextCell(row, "\"", f[Brand]);
    appendTextCell(row, cells.opener, f[Model]);
    appendTextCell(row, cells.opener, f[TypeName]);
    appendBodyCell(row, f[Body]);
    for (Field k : {From, To, Kw, Hp, Ccm, TypId, ModId, MfaId}) {
        row += ';';
        appendNumberCell(row, f[k]);
    }
    if (cells.techColumn)
        row += QByteArrayLiteral(";\"") + look.FormatCriteriaCell(CleanLinesText(toAnsi(cells.techText))) + '"';
    if (cells.engines) {
        // Codes are cleaned like any text cell, so a quote or semicolon in one cannot split the row.
        row += ";=\"";
        for (qsizetype i = 0; i < cells.engineCodes.size(); ++i) {
            if (i > 0)
                row += cells.enginesInOneCell ? QByteArrayView(", ") : QByteArrayView("\";=\"");
            row += CleanCellText(toAnsi(cells.engineCodes.at(i)));
        }
        row += '"';
    }
}

// A vehicle line given as texts, as bytes.
struct LineBytes {
    std::array<QByteArray, 17> utf8;
    VehicleFields fields;
    explicit LineBytes(const VehicleLine& l) {
        const QString* texts[17] = {&l.typId, &l.brand, &l.model,     &l.typeName, &l.body,      &l.from,
                                    &l.to,    &l.kw,    &l.hp,        &l.ccm,      &l.cylinders, &l.valves,
                                    &l.doors, &l.tank,  &l.maxWeight, &l.modId,    &l.mfaId};
        for (size_t i = 0; i < 17; ++i) {
            utf8[i] = texts[i]->toUtf8();
            fields[i] = utf8[i];
        }
    }
};

} // namespace

QByteArray carsRow(const VehicleLine& line, const CarsRowCells& cells, const CellLook& look) {
    const LineBytes b(line);
    QByteArray row;
    appendCarsRow(row, b.fields, cells, look);
    return row;
}

QByteArray carsCriteriaLine(const VehicleLine& line, const QByteArray& opener, const TechEntry& entry) {
    const LineBytes b(line);
    QByteArray out;
    appendCriteriaHead(out, b.fields, opener);
    return out + techCriteriaEntry(entry);
}

CarsLookups carsWindowLookups(CarsKind kind, int country, bool brandMode, std::shared_ptr<TechTexts> texts) {
    return [kind, country, brandMode, texts = std::move(texts)](const CarsOptions& o, const IdWindow& w,
                                                                CatalogueCursor& cursor) -> std::any {
        auto lookups = std::make_shared<CarsWindowLookups>();
        if (o.techInfo) {
            try {
                lookups->tech = readTechnicalRows(
                    technicalKeysQuery(country, techScopeOf(kind, {brandMode, w.lower, w.upper, w.id})), *texts,
                    cursor);
            } catch (const std::exception& e) {
                lookups->tech.clear();
                lookups->failure.emplace(failureClassName(e), failureMessage(e));
            }
        }
        return std::shared_ptr<const CarsWindowLookups>(std::move(lookups));
    };
}

CarsRows::CarsRows(CarsKind kind, const CarsOptions& options, const EngineCodesByType& engines, const CellLook& look,
                   int language, int country, ReadRows readRows)
    : m_kind(kind), m_options(options), m_engines(engines), m_look(look), m_language(language), m_country(country),
      m_readRows(std::move(readRows)) {}

void CarsRows::startStep(const CarsStep& step) {
    m_step = step;
    m_tech.clear();
    m_techLoaded = false;
    m_lookups.reset();
}

void CarsRows::startStep(const CarsStep& step, std::shared_ptr<const CarsWindowLookups> lookups) {
    startStep(step);
    m_lookups = std::move(lookups);
}

const TechRow* CarsRows::techRowOf(qint64 typId) {
    if (m_lookups) {
        if (m_lookups->failure)
            throw *m_lookups->failure;
        return m_lookups->tech.find(typId);
    }
    if (!m_techLoaded) {
        // Marked loaded only when the query went through, so a failure is met again (and logged)
        // at the next line.
        ++m_techQueries;
        TechnicalRows rows;
        m_readRows(technicalQuery(m_language, m_country, techScopeOf(m_kind, m_step)),
                   [&](const CatalogueRow& r) { rows.add(r); });
        m_tech = std::move(rows);
        m_techLoaded = true;
    }
    return m_tech.find(typId);
}

const QByteArray& CarsRows::entryCell(const TechValue& v, WindowLanguage language) {
    if (language != m_cellsLanguage) {
        for (QHash<QString, QByteArray>& cells : m_entryCells)
            cells.clear();
        m_cellsLanguage = language;
    }
    QHash<QString, QByteArray>& cells = m_entryCells[size_t(v.entry)];
    if (cells.size() > 20000)
        cells.clear(); // a bound for catalogues with ever new values
    auto it = cells.find(v.value);
    if (it == cells.end())
        it = cells.insert(v.value, techCriteriaEntry({techEntryLabel(v.entry, language), v.value}));
    return it.value();
}

std::optional<QByteArray> CarsRows::row(const CatalogueRow& r, const QByteArray& opener, WindowLanguage language,
                                        const CriteriaSink& criteria, const FailureSink& failure) {
    const VehicleFields f = vehicleFields(r);
    const QString typId = QString::fromUtf8(f[TypId]);
    const std::optional<int> typ = parseInteger(typId);
    QString techText;
    if (m_options.techInfo) {
        try {
            if (!typ)
                throw std::runtime_error("'" + typId.toStdString() + "' is not a valid integer value");
            if (const TechRow* tech = techRowOf(*typ)) {
                // The type's engine codes come first, as its own engine query would.
                if (const ExportError* listFailure = m_engines.failure())
                    throw *listFailure;
                const VehicleTechValues vehicle{QString::fromUtf8(f[Cylinders]), QString::fromUtf8(f[Valves]),
                                                QString::fromUtf8(f[Doors]), QString::fromUtf8(f[Tank]),
                                                QString::fromUtf8(f[MaxWeight])};
                const QList<TechValue> values = techValues(*tech, vehicle, m_engines.codes(*typ));
                if (m_options.techCriteria()) {
                    // The type's cells once for all its lines; the entries' cells repeat over the
                    // types and are kept.
                    QByteArray out;
                    appendCriteriaHead(out, f, opener);
                    const qsizetype head = out.size();
                    for (const TechValue& v : values) {
                        out.resize(head);
                        if (techEntryOfType(v.entry))
                            out.append(techCriteriaEntry({techEntryLabel(v.entry, language), v.value}));
                        else
                            out.append(entryCell(v, language));
                        if (!criteria(out))
                            return std::nullopt;
                    }
                } else {
                    QList<TechEntry> entries;
                    for (const TechValue& v : values)
                        entries.append({techEntryLabel(v.entry, language), v.value});
                    techText = techInfoText(entries);
                }
            }
        } catch (const std::exception& e) {
            failure(e,
                    QStringLiteral("QVR_TYP_ID:[") + typId + QStringLiteral("] Incorrect data technical information."));
        }
    }
    if (f[Brand].isEmpty()) // blank once trimmed
        return std::nullopt;
    CarsRowCells cells;
    cells.opener = opener;
    cells.techColumn = m_options.techColumn();
    cells.techText = techText;
    cells.engines = m_options.engines;
    cells.enginesInOneCell = m_options.enginesInOneCell;
    if (m_options.engines && typ)
        cells.engineCodes = m_engines.cellCodes(*typ);
    QByteArray row;
    row.reserve(160);
    appendCarsRow(row, f, cells, m_look);
    return row;
}

namespace {

std::unique_ptr<CatalogueCursor> catalogueCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

// Passes everything to the table's own cursor and remembers a query that could not be opened:
// then the whole call ends, the commercial table included.
class WatchedCursor : public WrappedCursor {
public:
    WatchedCursor(std::unique_ptr<CatalogueCursor> inner, bool* failed)
        : WrappedCursor(std::move(inner)), m_failed(failed) {}
    void open(const QString& sql) override {
        try {
            WrappedCursor::open(sql);
        } catch (...) {
            *m_failed = true;
            throw;
        }
    }

private:
    bool* m_failed;
};

// The run's session with the table's cursors watched. Armed with the texts of a walk's windows,
// it gives the next cursor as one that reads them ahead on the readers.
class WatchedSession : public CatalogueSession {
public:
    WatchedSession(CatalogueSession& inner, bool* failed)
        : CatalogueSession(inner.dataSet()), m_inner(inner), m_failed(failed) {}
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute route) override {
        if (m_armedCursor && route == CatalogueRoute::Query)
            return std::make_unique<WatchedCursor>(std::move(m_armedCursor), m_failed);
        if (!m_armed.empty() && route == CatalogueRoute::Query) {
            std::vector<QString> texts;
            texts.swap(m_armed);
            return std::make_unique<WatchedCursor>(m_inner.listCursor(std::move(texts), m_armedReaders), m_failed);
        }
        return std::make_unique<WatchedCursor>(m_inner.cursor(route), m_failed);
    }
    std::unique_ptr<CatalogueCursor> windowCursor(const IdWindowWalk& walk, const IdWindowReader::QueryText& text,
                                                  int readers) override {
        return std::make_unique<WatchedCursor>(m_inner.windowCursor(walk, text, readers), m_failed);
    }
    std::unique_ptr<CatalogueCursor> listCursor(std::vector<QString> texts, int readers) override {
        return std::make_unique<WatchedCursor>(m_inner.listCursor(std::move(texts), readers), m_failed);
    }
    void arm(std::vector<QString> texts, int readers) {
        m_armed = std::move(texts);
        m_armedReaders = readers;
    }
    // A cursor over the texts made beforehand, its readers already reading.
    void arm(std::unique_ptr<CatalogueCursor> cursor) { m_armedCursor = std::move(cursor); }
    void disarm() {
        m_armed.clear();
        m_armedCursor.reset();
    }

private:
    CatalogueSession& m_inner;
    bool* m_failed;
    std::vector<QString> m_armed;
    int m_armedReaders = 1;
    std::unique_ptr<CatalogueCursor> m_armedCursor;
};

// The look-ups of the walk's windows, read ahead in window order on a connection of their own
// while the rows are written (the windows are known before the walk once their ids were read).
class LookupsAhead {
public:
    LookupsAhead(std::unique_ptr<CatalogueCursor> cursor, CarsLookups lookups, const CarsOptions& o,
                 QList<CarsStep> steps)
        : m_cursor(std::move(cursor)), m_lookups(std::move(lookups)), m_options(o), m_steps(std::move(steps)),
          m_done(size_t(m_steps.size())) {
        m_thread = std::thread([this] { work(); });
    }
    ~LookupsAhead() {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    LookupsAhead(const LookupsAhead&) = delete;
    LookupsAhead& operator=(const LookupsAhead&) = delete;

    // The look-ups of the window, once read; nothing for a window other than the one foreseen.
    std::optional<std::any> take(const IdWindow& w) {
        if (w.index < 0 || w.index >= m_steps.size() || m_steps.at(w.index).lo != w.lower ||
            m_steps.at(w.index).hi != w.upper)
            return std::nullopt;
        std::unique_lock<std::mutex> lock(m_lock);
        m_taken = qMax(m_taken, w.index);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_stop || m_done[size_t(w.index)].has_value(); });
        std::optional<std::any> out;
        out.swap(m_done[size_t(w.index)]);
        if (!out || !out->has_value())
            return std::nullopt;
        return out;
    }

private:
    // At most this many windows ahead of the one the rows are at: a bound on the memory.
    static constexpr int Backlog = 32;

    void work() {
        for (int k = 0; k < m_steps.size(); ++k) {
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_changed.wait(lock, [&] { return m_stop || k <= m_taken + Backlog; });
                if (m_stop)
                    return;
            }
            const CarsStep& step = m_steps.at(k);
            if (step.hi < step.lo)
                continue; // no rows: not asked for
            IdWindow w;
            w.index = k;
            w.lower = step.lo;
            w.upper = step.hi;
            std::any lookups;
            try {
                lookups = m_lookups(m_options, w, *m_cursor); // catches the catalogue's failures
            } catch (...) {
                // left empty: the window reads its look-ups itself
            }
            {
                const std::lock_guard<std::mutex> lock(m_lock);
                m_done[size_t(k)] = std::move(lookups);
            }
            m_changed.notify_all();
        }
    }

    std::unique_ptr<CatalogueCursor> m_cursor;
    const CarsLookups m_lookups;
    const CarsOptions m_options;
    const QList<CarsStep> m_steps;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::optional<std::any>> m_done;
    int m_taken = 0;
    bool m_stop = false;
    std::thread m_thread;
};

// What the lines of a row depend on besides the row and its look-ups: read live on the window
// thread at every row, and taken by the readers as the window thread last saw them.
struct CarsCells {
    QByteArray opener;
    WindowLanguage language = WindowLanguage::English;
    CellLookSettings look; // the technical column's (criteria cells)

    static CarsCells live(const ExportContext& ctx) {
        return {TextCellOpener(ctx), ctx.windowLanguage(), ctx.look.criteria};
    }
    bool sameFor(const CarsOptions& o, const ExportContext& ctx) const {
        return opener == TextCellOpener(ctx) && language == ctx.windowLanguage() &&
               (!o.techColumn() || look == ctx.look.criteria);
    }
};

// The lines of a window's rows built on the reader that read them: per row its criteria lines
// (into one arena), its failed technical information and its main row.
struct CarsBuiltWindow {
    struct Row {
        QByteArray typId; // the row it was built from
        size_t firstLine = 0;
        int lines = 0;
        std::exception_ptr failure;
        QString failureText;
        std::optional<QByteArray> line;
    };
    std::shared_ptr<const CarsWindowLookups> lookups;
    std::shared_ptr<const CarsCells> cells;
    QByteArray bytes;
    std::vector<qsizetype> lineEnds;
    std::vector<Row> rows;
};

// The row work of one reader at a time, its cell look a copy of the window thread's.
struct CarsBuilder {
    CellLook look;
    CarsRows rows;
    CarsBuilder(CarsKind kind, const CarsOptions& o, const EngineCodesByType& engines, int language, int country)
        : rows(kind, o, engines, look, language, country,
               [](const QString&, const std::function<void(const CatalogueRow&)>&) {
                   throw std::logic_error("the look-ups of a window built ahead are read beforehand");
               }) {}
};

// What the rows of one table share: their row work, the cursor of the look-ups and the texts of
// the technical key values; with readers, the windows foreseen, the row work of each reader and
// the window built ahead whose rows are under way.
struct CarsTableState {
    std::unique_ptr<CatalogueCursor> tech;
    std::optional<CarsRows> rows;
    std::shared_ptr<TechTexts> texts;
    std::unique_ptr<LookupsAhead> ahead;
    QList<CarsStep> steps;

    std::mutex lock; // of cells and builders
    std::shared_ptr<const CarsCells> cells;
    std::vector<std::unique_ptr<CarsBuilder>> builders;

    std::shared_ptr<const CarsBuiltWindow> built;
    size_t nextBuilt = 0;

    std::shared_ptr<const CarsCells> cellsNow() {
        const std::lock_guard<std::mutex> guard(lock);
        return cells;
    }
    void setCells(CarsCells c) {
        const std::lock_guard<std::mutex> guard(lock);
        cells = std::make_shared<const CarsCells>(std::move(c));
    }
};

// Builds the lines of a window's rows on a reader, with the cells as the window thread last saw
// them; nothing for a window other than those foreseen, which then is built on the window thread.
std::any buildWindowAhead(CarsTableState& state, const CarsLookups& lookups, CarsKind kind, const CarsOptions& o,
                          const EngineCodesByType& engines, int language, int country, const IdWindow& reader,
                          const WindowRows& rows, CatalogueCursor& cursor) {
    if (reader.index < 0 || reader.index >= state.steps.size())
        return {};
    const CarsStep step = state.steps.at(reader.index);
    if (step.hi < step.lo)
        return {};
    IdWindow w;
    w.index = reader.index;
    w.lower = step.lo;
    w.upper = step.hi;
    std::optional<std::any> ahead = state.ahead ? state.ahead->take(w) : std::nullopt;
    const std::any looked = ahead ? std::move(*ahead) : lookups(o, w, cursor);
    auto built = std::make_shared<CarsBuiltWindow>();
    built->lookups = std::any_cast<std::shared_ptr<const CarsWindowLookups>>(looked);
    built->cells = state.cellsNow();

    std::unique_ptr<CarsBuilder> b;
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        if (!state.builders.empty()) {
            b = std::move(state.builders.back());
            state.builders.pop_back();
        }
    }
    if (!b)
        b = std::make_unique<CarsBuilder>(kind, o, engines, language, country);
    b->look.criteria = built->cells->look;
    b->rows.startStep(step, built->lookups);
    built->rows.reserve(size_t(rows.size()));
    WindowRows::Row r(rows);
    for (int i = 0; i < rows.size(); ++i) {
        r.moveTo(i);
        CarsBuiltWindow::Row& out = built->rows.emplace_back();
        out.typId = r.utf8(0).toByteArray();
        out.firstLine = built->lineEnds.size();
        out.line = b->rows.row(
            r, built->cells->opener, built->cells->language,
            [&](const QByteArray& line) {
                built->bytes += line;
                built->lineEnds.push_back(built->bytes.size());
                ++out.lines;
                return true;
            },
            [&](const std::exception&, const QString& text) {
                out.failure = std::current_exception(); // called while its exception is handled
                out.failureText = text;
            });
    }
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        state.builders.push_back(std::move(b));
    }
    return std::shared_ptr<const CarsBuiltWindow>(std::move(built));
}

// The windows of a walk worked out before it, with their query texts; windows without rows are
// empty ones (upper bound below the lower), whose look-ups are never asked for.
struct WalkForecast {
    CarsKind kind = CarsKind::Passenger;
    QList<CarsStep> steps;
    std::vector<QString> texts;
    std::unique_ptr<CatalogueCursor> cursor; // over the texts, reading already
};

// The walk's windows depend on which windows hold rows, so the ids of the rows are read first and
// the walk worked out from them. A failure leaves the walk to read window by window, where it is
// met as it always was.
std::optional<WalkForecast> forecastWalk(CarsKind kind, int language, int country, ExportContext& ctx) {
    const qint64 min = ctx.ids.typ.min, max = ctx.ids.typ.max;
    QList<qint64> ids;
    try {
        const std::unique_ptr<CatalogueCursor> cursor = catalogueCursor(ctx);
        for (cursor->open(carsIdsQuery(kind, country, min)); !cursor->atEnd(); cursor->next()) {
            bool ok = false;
            const qint64 id = cursor->row().integer(0, &ok);
            if (!ok)
                return std::nullopt; // no walk to foresee: the windows go one by one
            ids << id;
        }
        cursor->close();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QList<bool> hadRows;
    const QList<CarsStep> steps = carsWindows(min, max, ids, &hadRows);
    WalkForecast f;
    f.kind = kind;
    for (qsizetype k = 0; k < steps.size(); ++k) {
        f.texts.push_back(carsWindowQuery(kind, language, country, steps.at(k)));
        f.steps << (hadRows.at(k) ? steps.at(k) : CarsStep{false, 0, -1, 0});
    }
    return f;
}

// The window queries of the walk ahead, read by the readers, from the forecast made while the
// engine list was read, or made now. Gives the windows to read the look-ups of.
QList<CarsStep> readWindowsAhead(CarsKind kind, int language, int country, ExportContext& ctx,
                                 WatchedSession& session, std::optional<WalkForecast>& early) {
    const int readers = ctx.catalogueReaders;
    if (readers <= 1)
        return {};
    std::optional<WalkForecast> f;
    if (early && early->kind == kind)
        f.swap(early);
    else
        f = forecastWalk(kind, language, country, ctx);
    if (!f)
        return {};
    if (f->cursor)
        session.arm(std::move(f->cursor));
    else
        session.arm(std::move(f->texts), readers);
    return f->steps;
}

// Writes row k of a window built ahead as the row work would have: its criteria lines, its failed
// technical information, then its main row.
std::optional<QByteArray> writeBuiltRow(const CarsBuiltWindow& built, size_t k, const ExportTableFile::Key& key,
                                        TableRow& t) {
    const CarsBuiltWindow::Row& row = built.rows[k];
    for (size_t i = row.firstLine; i < row.firstLine + size_t(row.lines); ++i) {
        const qsizetype from = i == 0 ? 0 : built.lineEnds[i - 1];
        if (!t.companion(QByteArray::fromRawData(built.bytes.constData() + from, built.lineEnds[i] - from), key))
            return std::nullopt;
    }
    if (row.failure) {
        try {
            std::rethrow_exception(row.failure);
        } catch (const std::exception& e) {
            t.logFailure(e, row.failureText);
        }
    }
    return row.line;
}

// ctx: the run's own context, for the look-ups' cursor (the table's cursor is watched).
TableExport<CarsOptions> carsTable(CarsKind kind, const CarsOptions& o, const EngineCodesByType& engines, int language,
                                   int country, ExportContext& ctx, WatchedSession& session,
                                   std::optional<WalkForecast>& early) {
    const CarsTableTexts texts = carsTableTexts(kind);
    auto state = std::make_shared<CarsTableState>();
    const bool brandMode = o.brandMode();

    TableExport<CarsOptions> d;
    d.table = {.stem = texts.stem,
               .header = carsHeader(o),
               .tag = texts.tag,
               .name = texts.name,
               .startText = texts.startText,
               .endText = texts.endText,
               .cut = ExportTableFile::Cut::BetweenWindows,
               .unknownName = texts.unknownName};
    d.rowsPerPart = &CarsOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_TYP_ID"), QByteArrayLiteral("QVR_TYP_ID")};
    const auto query = [kind, language, country, brandMode](const CarsOptions&, const IdWindow& w) {
        return carsWindowQuery(kind, language, country, {brandMode, w.lower, w.upper, w.id});
    };
    if (brandMode) {
        d.source = series<CarsOptions>(
            [](const CarsOptions& o) {
                QList<SeriesItem> items;
                for (const CatalogueSql::SelectionItem& b : o.brands)
                    items.append({b.id, QString(), b.ticked});
                return items;
            },
            query);
    } else {
        d.source = typWindows<CarsOptions>(100, query, 1000);
    }
    ExportTableFile::Table criteria;
    criteria.stem = carsCriteriaStem(kind);
    criteria.header = CarsCriteriaHeader;
    criteria.tag = texts.tag;
    criteria.name = texts.name;
    criteria.tempFileName = QStringLiteral("TempFile1.txt");
    criteria.cut = ExportTableFile::Cut::AfterRow; // a criteria part changes right after its N-th line
    criteria.showsStem = false;
    criteria.unknownName = texts.unknownName;
    d.companion = criteria;
    CarsTableState* s = state.get(); // the reader belongs to the state
    state->texts = std::make_shared<TechTexts>(language);
    state->rows.emplace(kind, o, engines, ctx.look, language, country,
                        [s](const QString& sql, const std::function<void(const CatalogueRow&)>& each) {
                            for (s->tech->open(sql); !s->tech->atEnd(); s->tech->next())
                                each(s->tech->row());
                            s->tech->close();
                        });
    const CarsLookups lookups = carsWindowLookups(kind, country, brandMode, state->texts);
    if (!brandMode) {
        // Right before the walk opens its cursor: the windows read ahead by the readers, their
        // look-ups beside them on a connection of their own.
        d.prepare = [kind, language, country, lookups, state, &ctx, &session, &early](const CarsOptions& o, TableRow&) {
            state->steps = readWindowsAhead(kind, language, country, ctx, session, early);
            if (state->steps.isEmpty())
                return;
            state->setCells(CarsCells::live(ctx));
            if (!o.techInfo)
                return;
            if (std::unique_ptr<CatalogueCursor> cursor = ctx.catalogue.readerCursor())
                state->ahead = std::make_unique<LookupsAhead>(std::move(cursor), lookups, o, state->steps);
        };
        // The lines of each window are built on the reader that read it; the window thread writes
        // them.
        d.windowRows = [state, lookups, kind, &engines, language, country](const CarsOptions& o, const IdWindow& w,
                                                                           const WindowRows& rows, CatalogueCursor& c) {
            return buildWindowAhead(*state, lookups, kind, o, engines, language, country, w, rows, c);
        };
    }
    d.onWindow = [state, lookups, brandMode, &ctx](const CarsOptions& o, TableRow& t) {
        state->nextBuilt = 0;
        state->built.reset();
        if (const auto* built = std::any_cast<std::shared_ptr<const CarsBuiltWindow>>(&t.lookups)) {
            state->built = *built;
            t.lookups = state->built->lookups;
        } else if (std::optional<std::any> ahead = state->ahead ? state->ahead->take(t.window) : std::nullopt) {
            t.lookups = std::move(*ahead);
        } else {
            // The look-ups' cursor is the run's own: a failed technical query fails the rows that
            // need it, never the call.
            if (!state->tech)
                state->tech = catalogueCursor(ctx);
            t.lookups = lookups(o, t.window, *state->tech);
        }
        state->rows->startStep({brandMode, t.window.lower, t.window.upper, t.window.id},
                               t.lookup<std::shared_ptr<const CarsWindowLookups>>());
    };
    d.row = [state](const CarsOptions& o, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        const ExportTableFile::Key key{QStringLiteral("QVR_TYP_ID"), {}, [&r] { return r.text(0); }};
        const CarsBuiltWindow* built = state->built.get();
        const size_t k = state->nextBuilt++;
        if (built && k < built->rows.size() && built->rows[k].typId == r.utf8(0)) {
            if (built->cells->sameFor(o, t.ctx))
                return writeBuiltRow(*built, k, key, t);
            state->setCells(CarsCells::live(t.ctx)); // the windows built from now on take the change
        }
        return state->rows->row(
            r, TextCellOpener(t.ctx), t.ctx.windowLanguage(),
            [&](const QByteArray& line) { return t.companion(line, key); },
            [&](const std::exception& e, const QString& text) { t.logFailure(e, text); });
    };
    return d;
}

void readEngineList(CatalogueCursor& cursor, const QString& sql, EngineCodesByType& engines) {
    for (cursor.open(sql); !cursor.atEnd(); cursor.next()) {
        try {
            engines.add(cursor.row());
        } catch (const std::exception&) {
            // a record that cannot be read is passed over
        }
    }
    cursor.close();
}

// Reads the engine list; with `meanwhile`, in ranges of types on the readers' connections while
// meanwhile runs here (when the run has no readers, meanwhile does not run). Gives the list's
// failure (the first range's that failed).
std::exception_ptr readEngineList(ExportContext& ctx, int country, EngineCodesByType& engines,
                                  const std::function<void()>& meanwhile) {
    std::vector<std::unique_ptr<CatalogueCursor>> readers;
    for (int k = 0; meanwhile && k < qMax(1, ctx.catalogueReaders); ++k) {
        std::unique_ptr<CatalogueCursor> c = ctx.catalogue.readerCursor();
        if (!c) {
            readers.clear();
            break;
        }
        readers.push_back(std::move(c));
    }
    if (readers.empty()) {
        try {
            readEngineList(*catalogueCursor(ctx), engineListQuery(country), engines);
        } catch (const std::exception&) {
            return std::current_exception();
        }
        return nullptr;
    }
    // Ranges of equal width over the run's types; the first and last are open, for the codes the
    // technical information takes of any type.
    const size_t parts = readers.size();
    const qint64 min = ctx.ids.typ.min, width = (ctx.ids.typ.max - min + 1) / qint64(parts);
    std::vector<EngineCodesByType> found(parts);
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < parts; ++k) {
        std::optional<qint64> from, below;
        if (k > 0)
            from = min + qint64(k) * width;
        if (k + 1 < parts)
            below = min + qint64(k + 1) * width;
        const QString sql =
            parts > 1 && width > 0 ? engineListQuery(country, from, below) : engineListQuery(country);
        if (k > 0 && width <= 0)
            break; // a range too narrow to share: one reader reads it all
        threads.emplace_back([&, k, sql] {
            try {
                readEngineList(*readers[k], sql, found[k]);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        });
    }
    const auto joinAll = [&] {
        for (std::thread& t : threads)
            t.join();
    };
    try {
        meanwhile();
    } catch (...) {
        joinAll();
        throw;
    }
    joinAll();
    for (size_t k = 0; k < parts; ++k) {
        if (failures[k])
            return failures[k];
        engines.merge(std::move(found[k]));
    }
    return nullptr;
}

EngineCodesByType loadEngineCodes(const CarsOptions& o, ExportContext& ctx, int country,
                                  const std::function<void()>& meanwhile) {
    EngineCodesByType engines(ctx.ids.typ.max);
    if (!o.engines && !o.techInfo)
        return engines;
    if (o.engines)
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" LOADING LIST ENGINES ..."));
    const std::exception_ptr failure = readEngineList(ctx, country, engines, meanwhile);
    if (!failure)
        return engines;
    if (o.engines)
        std::rethrow_exception(failure);
    // Read for the technical information alone, which takes its engine codes from the same list
    // instead of a query per type: a list that cannot be read fails only the technical
    // information, row by row, as the per-type query would; the vehicle rows are still written.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        engines.setFailure(e);
    }
    return engines;
}

} // namespace

void ExportDataTableCars(const CarsOptions& options, ExportContext& ctx, int language, int country) {
    // With readers, the walk of the first table is foreseen while the engine list is read, and its
    // windows read from then on.
    std::optional<WalkForecast> early;
    std::function<void()> forecast;
    const bool readAhead = ctx.catalogueReaders > 1 && !options.brandMode() && !ctx.run.stopRequested();
    if (readAhead && (options.passenger || options.commercial)) {
        const CarsKind first = options.passenger ? CarsKind::Passenger : CarsKind::Commercial;
        // The readers then start on the walk's windows while the list is still read.
        forecast = [&early, first, language, country, &ctx] {
            early = forecastWalk(first, language, country, ctx);
            if (!early || ctx.run.stopRequested())
                return;
            early->cursor = ctx.catalogue.listCursor(early->texts, ctx.catalogueReaders);
            early->cursor->startReading();
        };
    }
    const EngineCodesByType engines = loadEngineCodes(options, ctx, country, forecast);

    bool queryFailed = false;
    WatchedSession session(ctx.catalogue, &queryFailed);
    ExportContext watched = ctx.withCatalogue(session);

    bool ran = false;
    for (CarsKind kind : {CarsKind::Passenger, CarsKind::Commercial}) {
        const bool wanted = kind == CarsKind::Passenger ? options.passenger : options.commercial;
        if (!wanted || ctx.run.stopRequested())
            continue;
        // A rows-per-part edit or a folder that ended the first table ends the call.
        if (ran && (!rowsPerPartFrom(options.rowsPerPart) || exportFolderFrom(ctx.exportFolder).isEmpty()))
            return;
        ran = true;
        runTable(carsTable(kind, options, engines, language, country, ctx, session, early), options, watched);
        session.disarm(); // a table that ended before its walk leaves nothing for the next
        if (queryFailed)
            return;
    }
}

ExportRunEntry tableCarsEntry() {
    ExportRunEntry e;
    e.items = {ItemTableCars};
    e.stem = TableCarsKey.text();
    e.tag = QStringLiteral("ExportDataTableCars");
    e.exporter = [](const ExportRunOptions& options, ExportContext& ctx) {
        ExportDataTableCars(options.tableOptions(TableCarsKey), ctx, options.exportLanguageId, options.exportCountryId);
    };
    return e;
}
