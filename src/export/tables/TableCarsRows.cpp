/*
 * Turns the lines of the vehicle query into export rows and, where asked for, into criteria lines
 * or a text of technical data. CarsRows does the work: startStep must come before the rows of a
 * step, since it drops the technical data of the step before, and row() then looks up each type's
 * data and engine codes. Technical data is either read ahead through carsWindowLookups or fetched
 * by the first row that needs it. Failures while reading it are kept or reported, so the vehicle
 * row itself can still be written.
 */
#include "export/tables/TableCars.h"

#include "catalogue/CatalogueRow.h"
#include "export/CellBytes.h"
#include "export/TextCell.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/ExportText.h"

#include <algorithm>
#include <any>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// The lines of the vehicle tables: a type's row, its criteria lines and its engine codes.

VehicleLine readVehicleLine(const CatalogueRow& row) {
    const auto f = [&](int i) { return i < row.fieldCount() ? trimmedField(row.text(i)) : QString(); };
    return {f(0), f(1),  f(2),  f(3),  f(4),  f(5),  f(6),  f(7), f(8),
            f(9), f(10), f(11), f(12), f(13), f(14), f(15), f(16)};
}

void EngineCodesByType::add(const CatalogueRow& row) {
    // The column positions are looked up once and kept, so one object must be fed rows of one
    // column layout only.
    if (m_typColumn < 0) {
        m_typColumn = row.indexOf("TYPID");
        m_codeColumn = row.indexOf("CODE");
    }
    if (m_typColumn < 0 || m_codeColumn < 0)
        return;
    // Ids are digits alone: read from the bytes, anything else as text.
    const QByteArrayView b = row.utf8(m_typColumn);
    std::optional<int> typ;
    // Nine digits at most keep the value within int: 999999999 fits, while a ten-digit number
    // might not and goes through parseInteger instead.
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
    // The other object's own list goes in before the lists it had merged itself, which is the
    // order its codes() would have joined them in.
    if (!other.m_codes.isEmpty())
        m_merged.push_back(std::move(other.m_codes));
    for (QHash<qint64, QStringList>& list : other.m_merged)
        m_merged.push_back(std::move(list));
    other.m_codes.clear();
    other.m_merged.clear();
}

// Joins the type's own codes and then those of each merged list in the order of merging, so
// readers must be merged in the order wanted in the cell. Duplicates stay, and an unknown type
// gives an empty list.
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

// The codes read so far are dropped, so a partly read list is not taken for a full one;
// CarsRows::row throws the kept failure when it needs the codes for technical data.
void EngineCodesByType::setFailure(const std::exception& e) {
    m_codes.clear();
    m_merged.clear();
    m_failure.emplace(failureClassName(e), failureMessage(e));
}

namespace {

// The fields of a line of the type window as the reader's UTF-8 bytes, trimmed as the catalogue's
// fields are read (blanks and control characters are single bytes in UTF-8), empty for NULL.
using VehicleFields = std::array<QByteArrayView, 17>;
// The values are column positions in carsWindowQuery and also indexes into VehicleFields, so order
// and count must agree with both.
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
    // Without the cast to uchar, bytes from 0x80 up would be negative where char is signed and
    // would be cut off as blanks, damaging letters outside ASCII.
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
    // Marks where this cell starts, so quotes that belong to earlier cells of the row are left
    // alone.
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
    // The pointers are taken only after the append, which may have moved the buffer. Each byte is
    // replaced by exactly one other, so they stay valid through the loop.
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
    // The cell is written even when the text is empty, so that the row keeps in step with the
    // header.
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
        // Listed in the order of the Field enum, by which the writers pick their cells.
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

// Returns a function that reads the technical rows of one window ahead of its vehicle rows. A
// failure is stored instead of thrown, and techRowOf raises it for each row that asks, where row()
// reports it. The texts are shared with the returned function and must not be null when technical
// information is wanted.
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
        // std::any_cast matches the exact type, so whoever unpacks this must name the shared
        // pointer to const as well.
        return std::shared_ptr<const CarsWindowLookups>(std::move(lookups));
    };
}

CarsRows::CarsRows(CarsKind kind, const CarsOptions& options, const EngineCodesByType& engines, const CellLook& look,
                   int language, int country, ReadRows readRows)
    : m_kind(kind), m_options(options), m_engines(engines), m_look(look), m_language(language), m_country(country),
      m_readRows(std::move(readRows)) {}

// The cached criteria cells survive a change of step, because they depend on entry, value and
// language alone.
void CarsRows::startStep(const CarsStep& step) {
    m_step = step;
    m_tech.clear();
    m_techLoaded = false;
    m_lookups.reset();
}

void CarsRows::startStep(const CarsStep& step, std::shared_ptr<const CarsWindowLookups> lookups) {
    // Has to run first, since it resets m_lookups and would otherwise discard the rows handed in.
    startStep(step);
    m_lookups = std::move(lookups);
}

// Rows handed to startStep win; without them one query per step is run at the first request. The
// pointer leads into that step's data and must not be kept past the next startStep. It is null for
// a type without technical data.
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
        // Collected in a local object, so a read that breaks off halfway leaves no partial rows in
        // m_tech.
        TechnicalRows rows;
        m_readRows(technicalQuery(m_language, m_country, techScopeOf(m_kind, m_step)),
                   [&](const CatalogueRow& r) { rows.add(r); });
        m_tech = std::move(rows);
        m_techLoaded = true;
    }
    return m_tech.find(typId);
}

// The label is part of the cached cell, so a change of language empties all the caches. The
// reference returned is good only until the next call, which may clear or regrow the table; row()
// copies it at once.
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

// Gives no row when the criteria sink returns false or the brand is blank. An error in the
// technical part goes to the failure sink and the row is still written, with its technical text
// left empty. An id that is no number is reported only if technical information is on, and such a
// row gets no engine codes.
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
                        // Cuts the buffer back to the shared head, so each pass replaces only the
                        // entry of the line before.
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
