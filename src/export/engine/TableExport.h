#pragma once

// The shape of an exporter: options read once, a query, a row, one registry row.
//
//   struct CarsOptions { QString rowsPerPart; bool techAsColumn = false; };   // raw control values
//   CarsOptions readCarsOptions(const TableCarsPage& p);   // on the page's side: one line per control
//   QString carsQuery(const CarsOptions& o, const IdWindow& w);               // the table's SQL text
//   QByteArray carsRow(const CarsOptions& o, const CatalogueRow& r, TableRow& t); // one 8-bit line
//   ExportRunEntry tableCarsEntry() {                                         // its registry row
//       return tableExporter<CarsOptions>({ItemTableCars}, {
//           .table = {stem, header, tag, name, startText, endText}, .rowsPerPart = &CarsOptions::rowsPerPart,
//           .key = {"QVR_TYP_ID", "QVR_TYP_ID"}, .source = typWindows<CarsOptions>(100, carsQuery),
//           .row = carsRow});
//   }
//
// plus the line `tableCarsEntry(),` in the run order of the registry (main/ExportTables.cpp), and on
// the window's side the page fills the options (`o.setTable(stem, readCarsOptions(*this))`). The driver
// owns every common step (start and end lines, rows per part, folder, temporary file, progress,
// stop question, failed rows, full disk, part copies); tables/TableBrands.cpp is a whole example.

#include "catalogue/CatalogueCursor.h"
#include "export/engine/ExportRun.h"
#include "export/engine/ExportTableFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>

class CatalogueRow;
class IdFilter;
struct ExportContext;

// One step of a row source: an id window, or an item of a selection list.
struct IdWindow {
    int index = 0;    // from 0 (Label11)
    qint64 lower = 0; // inclusive bounds of an id window
    qint64 upper = 0;
    qint64 id = 0; // the item's id in a series
    QString text;  // the item's text in a series
};

// An item of the list a series walks: one query per ticked item; an unticked one is a step without
// rows.
struct SeriesItem {
    qint64 id = 0;
    QString text;
    bool ticked = true;
};

// Which id range a window source walks, and which id list filters its rows.
enum class IdKind { None, Typ, Art };

// What a row builder may use besides its row: the run's context, the step under way, the look-ups
// its window hook loaded, the companion series and the table's failure lines.
class TableRow {
public:
    TableRow(ExportContext& ctx, ExportTableFile& file, ExportTableFile* companion)
        : ctx(ctx), m_file(file), m_companion(companion) {}

    ExportContext& ctx;
    IdWindow window;
    // Set by the window hook, read by the rows of that window.
    std::any lookups;
    template <class T> T& lookup() { return std::any_cast<T&>(lookups); }

    // A further cursor on the catalogue for look-ups while the rows' own result stays open.
    std::unique_ptr<CatalogueCursor> cursor() const;

    // One line of the companion series (criteria lines), written before the main row. It counts
    // toward the companion's part before it is written, and the part changes right after its N-th
    // line. False when the table has to end at once (full disk answered No).
    bool companion(const QByteArray& line, const ExportTableFile::Key& key);
    // The exception's line and "   [error:<tag>] " + text.
    void logFailure(const std::exception& e, const QString& text);

    bool ended() const { return m_ended; }
    // Ends the table at once, after the exporter logged why: no part is copied, no closing lines.
    void end() { m_ended = true; }

private:
    ExportTableFile& m_file;
    ExportTableFile* m_companion;
    bool m_ended = false;
};

// How an exporter reads its rows.
template <class O> struct RowSource {
    enum class Shape { OneQuery, IdWindows, Series };
    Shape shape = Shape::OneQuery;
    CatalogueRoute route = CatalogueRoute::Query;
    std::function<QString(const O&)> query;                      // one query
    IdKind ids = IdKind::None;                                   // id windows: the range walked
    std::function<int(const O&)> width;                          // window width W: a window spans W + 1 ids
    int widthAfterEmpty = 0;                                     // W after a window that gave no row (0: the same)
    std::function<QList<SeriesItem>(const O&)> items;            // a series: its list
    std::function<QString(const O&, const IdWindow&)> stepQuery; // windows and series
};

// One query for the whole table; route 1 opens it before the temporary file, as the data set's
// tables always did.
template <class O>
RowSource<O> oneQuery(std::function<QString(const O&)> query, CatalogueRoute route = CatalogueRoute::Query) {
    RowSource<O> s;
    s.query = std::move(query);
    s.route = route;
    return s;
}

// Windows over the export country's TYP_ID or ART_ID range: parts are cut only between windows
// (besides the cut kind of the table).
template <class O>
RowSource<O> idWindows(IdKind ids, std::function<int(const O&)> width,
                       std::function<QString(const O&, const IdWindow&)> query, int widthAfterEmpty = 0) {
    RowSource<O> s;
    s.shape = RowSource<O>::Shape::IdWindows;
    s.ids = ids;
    s.width = std::move(width);
    s.stepQuery = std::move(query);
    s.widthAfterEmpty = widthAfterEmpty;
    return s;
}
template <class O>
RowSource<O> typWindows(int width, std::function<QString(const O&, const IdWindow&)> query, int widthAfterEmpty = 0) {
    return idWindows<O>(
        IdKind::Typ, [width](const O&) { return width; }, std::move(query), widthAfterEmpty);
}
template <class O> RowSource<O> artWindows(int width, std::function<QString(const O&, const IdWindow&)> query) {
    return idWindows<O>(
        IdKind::Art, [width](const O&) { return width; }, std::move(query));
}

// One query per item of a list (a brand, a selection-list item).
template <class O>
RowSource<O> series(std::function<QList<SeriesItem>(const O&)> items,
                    std::function<QString(const O&, const IdWindow&)> query) {
    RowSource<O> s;
    s.shape = RowSource<O>::Shape::Series;
    s.items = std::move(items);
    s.stepQuery = std::move(query);
    return s;
}

// A table as an exporter declares it.
template <class O> struct TableExport {
    ExportTableFile::Table table;
    QString O::*rowsPerPart = nullptr; // the raw text of the table's rows-per-part edit
    // The key of a failed row's line: its column name there and the field it is read from (empty:
    // the first field); a key of two ids names the second field too ("A/B:[a]/[b]").
    struct Key {
        QString column;
        QByteArray field;
        QByteArray second = {};
    } key;
    RowSource<O> source;
    // One data row as 8-bit text; nothing: the row writes nothing and does not count (the stop
    // question still comes). A throw is a failed row.
    std::function<std::optional<QByteArray>(const O&, const CatalogueRow&, TableRow&)> row;
    // Loads the look-ups of a window (into TableRow::lookups) once, before its first row is built.
    std::function<void(const O&, TableRow&)> onWindow = {};
    // Rows whose line of the id list is false are passed over without a trace.
    IdKind filter = IdKind::None;
    QByteArray filterField = {}; // the field holding the id (empty: the first field)
    // A test of its own in place of the one field's line (a row of two ids); false passes the row over.
    std::function<bool(const CatalogueRow&, const IdFilter&)> filterPasses = {};
    // A second series beside the main one (criteria lines), same rows per part and folder.
    std::optional<ExportTableFile::Table> companion = std::nullopt;
    bool countsFailedRows = true; // false: the amount line counts only rows written
    bool trimAfter = false;       // give memory back after the table
    // A series whose items each get their own part files: the part under way is copied after
    // every item that wrote a row, named <stem>_<code of the item's text>_<n>.csv; n runs on
    // across items.
    std::function<QString(const QString& itemText)> itemPartCode = {};
    // The failed row's key text in place of the key field's value.
    std::function<QString(const CatalogueRow&)> keyText = {};
    // Logs a row query that could not be opened, in place of the driver's two lines.
    std::function<void(ExportContext&, const std::exception&, const QString& sql)> onQueryFailure = {};
};

// The driver's own form of a declaration, options bound in.
struct TableJob {
    ExportTableFile::Table table;
    QString rowsPerPart;
    QString keyColumn;
    QByteArray keyField;
    QByteArray keySecond;
    int shape = 0; // RowSource::Shape
    CatalogueRoute route = CatalogueRoute::Query;
    std::function<QString()> query;
    IdKind ids = IdKind::None;
    int width = 0;
    int widthAfterEmpty = 0;
    QList<SeriesItem> items;
    std::function<QString(const IdWindow&)> stepQuery;
    std::function<std::optional<QByteArray>(const CatalogueRow&, TableRow&)> row;
    std::function<void(TableRow&)> onWindow;
    IdKind filter = IdKind::None;
    QByteArray filterField;
    std::function<bool(const CatalogueRow&, const IdFilter&)> filterPasses;
    std::optional<ExportTableFile::Table> companion;
    bool countsFailedRows = true;
    bool trimAfter = false;
    std::function<QString(const QString&)> itemPartCode;
    std::function<QString(const CatalogueRow&)> keyText;
    std::function<void(ExportContext&, const std::exception&, const QString&)> onQueryFailure;
};

// Writes one table. Failures end up in the export log; the stop flag is set only when the operator
// says so. False when the table was skipped or ended early (rows per part, folder, failed query, No
// to a prompt); a table that ran to its end or into an unknown error gives true.
bool runTable(const TableJob& job, ExportContext& ctx);

template <class O> bool runTable(const TableExport<O>& d, const O& o, ExportContext& ctx) {
    TableJob j;
    j.table = d.table;
    j.rowsPerPart = d.rowsPerPart ? o.*(d.rowsPerPart) : QString();
    j.keyColumn = d.key.column;
    j.keyField = d.key.field;
    j.keySecond = d.key.second;
    j.shape = int(d.source.shape);
    j.route = d.source.route;
    if (d.source.query)
        j.query = [&] { return d.source.query(o); };
    j.ids = d.source.ids;
    j.width = d.source.width ? d.source.width(o) : 0;
    j.widthAfterEmpty = d.source.widthAfterEmpty;
    if (d.source.items)
        j.items = d.source.items(o);
    if (d.source.stepQuery)
        j.stepQuery = [&](const IdWindow& w) { return d.source.stepQuery(o, w); };
    j.row = [&](const CatalogueRow& r, TableRow& t) { return d.row(o, r, t); };
    if (d.onWindow)
        j.onWindow = [&](TableRow& t) { d.onWindow(o, t); };
    j.filter = d.filter;
    j.filterField = d.filterField;
    j.filterPasses = d.filterPasses;
    j.companion = d.companion;
    j.countsFailedRows = d.countsFailedRows;
    j.trimAfter = d.trimAfter;
    j.itemPartCode = d.itemPartCode;
    j.keyText = d.keyText;
    j.onQueryFailure = d.onQueryFailure;
    return runTable(j, ctx);
}

// The registry row of a declared table: its items, stem and tag and the run; its options are the
// ones its page filled.
template <class O> ExportRunEntry tableExporter(std::vector<int> items, TableExport<O> d) {
    ExportRunEntry e;
    e.items = std::move(items);
    e.stem = d.table.stem;
    e.tag = d.table.tag;
    e.exporter = [d = std::move(d)](const ExportRunOptions& options, ExportContext& ctx) {
        runTable(d, options.tableOptions<O>(d.table.stem), ctx);
    };
    return e;
}

// Gives freed memory back to the system after a big table; a no-op where that is not possible.
void trimWorkingSet();
