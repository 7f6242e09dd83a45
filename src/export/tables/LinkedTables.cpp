/*
 * Exports two link tables as lines of raw ids joined by ";". Each table is described once by a
 * static TableExport: the driver asks it for a query per id window, hands every row read to rawRow
 * and writes the line that comes back. The buffers reused between rows live in the run's TableRow,
 * put there by prepareRaw, so the shared descriptions hold no state of a run. A line carries the
 * fields in select order, which ties each query's column list to the header set for the same
 * options.
 */
#include "export/tables/LinkedTables.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"
#include "run/IdFilter.h"

ExportTableFile::Table linkedCarsTable() {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("LinkedTableCars");
    t.header = QByteArrayLiteral("LAT_TYP_ID;LAT_LA_ID;LAT_GA_ID");
    t.tag = QStringLiteral("ExportTableLinkedCars");
    t.name = QStringLiteral("LinkedCars");
    t.startText = QStringLiteral(" START EXPORT TABLE LINKED CARS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE LINKED CARS ...");
    t.unknownName = QStringLiteral("LINKED CARS");
    // A new part may begin only where a window ends, so the links of one vehicle type, which lie
    // in a single window, are not split over two files.
    t.cut = ExportTableFile::Cut::BetweenWindows;
    return t;
}

// The stem and the header depend on the same flag that picks the select list in linkedPartsQuery.
// All three must change together: three columns with the linkage ids, two without.
ExportTableFile::Table linkedPartsTable(const LinkedPartsOptions& o) {
    ExportTableFile::Table t;
    t.stem = o.withLinkageIds ? QStringLiteral("LinkedTableParts") : QStringLiteral("LinkedTablePartToGA");
    t.header =
        o.withLinkageIds ? QByteArrayLiteral("LA_ART_ID;LA_ID;LA_GA_ID") : QByteArrayLiteral("LA_ART_ID;LA_GA_ID");
    t.tag = QStringLiteral("ExportTableLinkedParts");
    t.name = QStringLiteral("LinkedParts");
    t.startText = QStringLiteral(" START EXPORT TABLE LINKED PARTS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE LINKED PARTS ...");
    t.unknownName = QStringLiteral("LINKED PARTS");
    t.cut = ExportTableFile::Cut::BetweenWindows;
    return t;
}

// Both bounds are inclusive, so neighbouring windows must not share an id, or its links would be
// written twice. GROUP BY over all three columns has no aggregate and serves to drop repeated
// links, as DISTINCT does in the parts queries. The arg calls bind to the literal just before
// them, so the text from CountryTest is not searched for placeholders.
QString linkedCarsQuery(int country, qint64 lower, qint64 upper) {
    const QString CR = QStringLiteral("\r");
    return QStringLiteral("SELECT  ") + CR + QStringLiteral("    LAT_TYP_ID, ") + CR +
           QStringLiteral("    LAT_LA_ID, ") + CR + QStringLiteral("    LAT_GA_ID   ") + CR +
           QStringLiteral("FROM  TOF_LINK_LA_TYP") + CR +
           QStringLiteral("WHERE ((LAT_TYP_ID>=%1) AND (LAT_TYP_ID<=%2)) AND ").arg(lower).arg(upper) +
           CatalogueSql::CountryTest(QStringLiteral("LAT_CTM"), country) + CR +
           QStringLiteral("GROUP BY  LAT_TYP_ID, LAT_LA_ID, LAT_GA_ID");
}

QString linkedPartsQuery(const LinkedPartsOptions& o, int country, qint64 lower, qint64 upper) {
    const QString CR = QStringLiteral("\r");
    if (o.withLinkageIds)
        return QStringLiteral("SELECT  DISTINCT ") + CR + QStringLiteral("    LA_ART_ID, ") + CR +
               QStringLiteral("    LA_ID, ") + CR + QStringLiteral("    LA_GA_ID   ") + CR +
               QStringLiteral("FROM  TOF_LINK_ART") + CR +
               QStringLiteral("WHERE ((LA_ART_ID>=%1) and (LA_ART_ID<=%2)) AND ").arg(lower).arg(upper) +
               CatalogueSql::CountryTest(QStringLiteral("LA_CTM"), country) + CR +
               QStringLiteral("order BY  LA_ART_ID");
    // The columns here are named LAG_..., while the file's header says LA_ART_ID;LA_GA_ID: cells
    // and titles are matched by position alone.
    return QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("    LAG_ART_ID, ") + CR +
           QStringLiteral("    LAG_GA_ID   ") + CR + QStringLiteral("FROM  TOF_LINK_ART_GA") + CR +
           QStringLiteral("WHERE ((LAG_ART_ID>=%1) and (LAG_ART_ID<=%2))").arg(lower).arg(upper) + CR +
           QStringLiteral("order BY  LAG_ART_ID");
}

QByteArray rawIdRow(const CatalogueRow& r) {
    QByteArray out;
    appendRawIdRow(out, r);
    return out;
}

// Only the bytes added by this call are trimmed; what the buffer held before stays as it was.
// Blanks inside the line stay too: the fields " 12", NULL and "7 " give "12;;7". A row of several
// NULL fields gives just its separators, such as ";;", and so does not count as empty.
void appendRawIdRow(QByteArray& out, const CatalogueRow& r) {
    const qsizetype from = out.size();
    const int n = r.fieldCount();
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ';';
        out += r.utf8(i);
    }
    // The cast matters where char is signed: without it bytes from 0x80 up would compare as
    // negative and be trimmed as blanks.
    qsizetype b = from, e = out.size();
    while (b < e && uchar(out.at(b)) <= ' ')
        ++b;
    while (e > b && uchar(out.at(e - 1)) <= ' ')
        --e;
    // The tail is cut first because e is an index into the untouched buffer; removing the front
    // first would shift it.
    out.truncate(e);
    if (b > from)
        out.remove(from, b - from);
}

bool rawIdRowPasses(const CatalogueRow& r, const IdFilter& filter) {
    if (r.fieldCount() == 0)
        return true;
    // An empty or NULL first field does not convert either, so ok stays false and the row passes.
    bool ok = false;
    const qint64 id = r.utf8(0).trimmed().toLongLong(&ok);
    return !ok || !filter.refuses(id);
}

namespace {

// What a table keeps from row to row: the line's buffer and its key text.
struct RawRows {
    QByteArray line;
    // Mutable because rawKey works on a const TableRow yet has to refill this text.
    mutable FieldText key;
};

// Must run before the first row, as rawRow and rawKey both take their buffers from this state.
template <class O> void prepareRaw(const O&, TableRow& t) {
    t.state = std::make_shared<RawRows>();
}

// The returned QByteArray shares the buffer's data instead of copying it. If the caller still
// holds it at the next row, Qt detaches on the write, so the earlier line keeps its text. An empty
// line becomes nullopt, which means no row.
template <class O> std::optional<QByteArray> rawRow(const O&, const CatalogueRow& r, TableRow& t) {
    QByteArray& line = t.kept<RawRows>().line;
    line.resize(0); // keeps its capacity once the line before is let go
    appendRawIdRow(line, r);
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

// A failed row's key: the text of its first field.
QString rawKey(const CatalogueRow& r, const TableRow& t) {
    return r.fieldCount() > 0 ? t.kept<RawRows>().key.of(r.utf8(0)) : QString();
}

} // namespace

// Built on the first call and kept for the whole program, so nothing of a single run may be stored
// in it; the country reaches the query through the options. The designated initialisers have to
// follow the order in which TableExport declares its members.
const TableExport<LinkedCarsOptions>& linkedCarsExport() {
    static const TableExport<LinkedCarsOptions> d{
        .table = linkedCarsTable(),
        .rowsPerPart = &LinkedCarsOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_TYP_ID"), {}},
        .source = typWindows<LinkedCarsOptions>(
            LinkedCarsWindowWidth,
            [](const LinkedCarsOptions& o, const IdWindow& w) { return linkedCarsQuery(o.country, w.lower, w.upper); }),
        .row = rawRow<LinkedCarsOptions>,
        .filter = IdKind::Typ,
        .keyText = rawKey,
        .prepare = prepareRaw<LinkedCarsOptions>,
    };
    return d;
}

const TableExport<LinkedPartsOptions>& linkedPartsExport() {
    // The default options make table the form with linkage ids; tableOf builds the one that fits
    // the options of the run.
    static const TableExport<LinkedPartsOptions> d{
        // The stem follows CheckBox167; the options are kept under the item's name.
        .table = linkedPartsTable(LinkedPartsOptions{}),
        .rowsPerPart = &LinkedPartsOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = artWindows<LinkedPartsOptions>(LinkedPartsWindowWidth,
                                                 [](const LinkedPartsOptions& o, const IdWindow& w) {
                                                     return linkedPartsQuery(o, o.country, w.lower, w.upper);
                                                 }),
        .row = rawRow<LinkedPartsOptions>,
        .filter = IdKind::Art,
        .keyText = rawKey,
        .tableOf = linkedPartsTable,
        .prepare = prepareRaw<LinkedPartsOptions>,
    };
    return d;
}
