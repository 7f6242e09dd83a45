#pragma once

// The shape of an exporter: options read once, a query, a row, one registry row.
//
//   struct CarsOptions { QString rowsPerPart; bool techAsColumn = false; };   // raw control values
//   CarsOptions readCarsOptions(const TableCarsPage& p);   // on the page's side: one line per control
//   QString carsQuery(const CarsOptions& o, const IdWindow& w);               // the table's SQL text
//   QByteArray carsRow(const CarsOptions& o, const CatalogueRow& r, TableRow& t); // one 8-bit line
//   const TableExport<CarsOptions>& carsTable() {                            // its declaration
//       static const TableExport<CarsOptions> d{
//           .table = {stem, header, tag, name, startText, endText}, .rowsPerPart = &CarsOptions::rowsPerPart,
//           .key = {"QVR_TYP_ID", "QVR_TYP_ID"}, .source = typWindows<CarsOptions>(100, carsQuery),
//           .row = carsRow};
//       return d;
//   }
//
// plus its options' key beside the declaration
//
//   inline constexpr TableKey<CarsOptions> TableCarsKey{"TableCars"};
//
// the line `tableExporter({ItemTableCars}, TableCarsKey, carsTable()),` in the run order of the
// registry (main/ExportTables.cpp), and on the window's side the page fills the options under the
// key (`o.setTable(TableCarsKey, readCarsOptions(*this))`). The driver owns every common step
// (start and end lines, rows per part, folder, temporary file, progress, stop question, failed
// rows, full disk, part copies); tables/TableBrands.cpp is a whole example.
//
// Shapes of the rows: one query; windows over an id range; a series, one query per list item; a
// nested walk (the items of a list, then per item the rows of a query, then per row those of a
// further query, ...). A row writes one line (`row`) or any number (`lines`, through
// TableRow::write), to the table's own series or to one of its routed series (`routes`: the split
// cross references). A companion series takes lines beside the rows (criteria files).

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
#include <type_traits>
#include <vector>

class CatalogueRow;
class IdFilter;
class ReaderStep;
class TableRunBase;
struct ExportContext;

// One step of a row source: an id window, or an item of a list.
struct IdWindow {
    int index = 0;    // from 0 (the step shown in the progress)
    qint64 lower = 0; // inclusive bounds of an id window
    qint64 upper = 0;
    qint64 id = 0; // the item's id in a series or a nested walk
    QString text;  // the item's text
};

// An item of the list a series or a nested walk goes through: an unticked one is a step without
// rows.
struct SeriesItem {
    qint64 id = 0;
    QString text;
    bool ticked = true;
};

// Which id range a window source walks, and which id list filters its rows.
enum class IdKind { None, Typ, Art };

// When the stop question comes once the stop button was pressed.
enum class StopQuestion {
    PerRow,  // after every row (a row that wrote nothing too)
    PerLine, // after every line written; a stop pressed since ends the walk after its row
    PerStep  // after every step of a series (an id window, a list item)
};

// What a failed row (its building threw, or its line could not be written) counts.
enum class FailedRows {
    Count,        // toward its part and in the amount line
    FillPartOnly, // toward its part only
    NotCounted
};

// What the row texts of the progress show: the rows of the query and the row under way, or "|"
// ticks (the row one per row, the query's rows one per row of the level above, both restarting
// after 25), or nothing (the table's hooks keep them).
enum class RowLabels { Counters, Ticks, Quiet };

// A query of the walk that cannot be read: after its lines are logged the table ends, or the walk
// goes on with the next step or the next row above (which then gives no rows), or the failure
// ends the table as an unknown error.
enum class QueryFailure { EndTable, NextStep, UnknownError };

// How a line written with TableRow::write counts: toward its part, in the amount line.
struct LineCounts {
    bool part = true;
    bool amount = true;
};

// What a row builder and the hooks may use besides their row: the run's context, the step under
// way, the rows above it in a nested walk, look-ups, and the driver's own ways of writing.
class TableRow {
public:
    TableRow(ExportContext& ctx, TableRunBase& run) : ctx(ctx), m_run(run) {}

    ExportContext& ctx;
    IdWindow window;
    // Look-ups of the step or of the row above, set by the hooks (onStep, stepWork, onWindow,
    // Level::onRow) and read by the rows below; emptied before each step and each Level::onRow.
    std::any lookups;
    template <class T> T& lookup() { return std::any_cast<T&>(lookups); }
    template <class T> const T& lookup() const { return std::any_cast<const T&>(lookups); }
    // What the table keeps from its start to its end (look-ups loaded once, caches), set by its
    // prepare hook.
    std::any state;
    template <class T> T& kept() { return *std::any_cast<std::shared_ptr<T>&>(state); }
    template <class T> const T& kept() const { return *std::any_cast<const std::shared_ptr<T>&>(state); }

    // The row under way at that level of a nested walk (0: the rows of an item's query).
    const CatalogueRow& levelRow(int level) const;
    // A further cursor on the catalogue for look-ups while the rows' own result stays open.
    std::unique_ptr<CatalogueCursor> cursor() const;
    // The table's look-up cursor, made on first use and kept to its end.
    CatalogueCursor& lookupCursor();

    using Counts = LineCounts;
    enum class Line {
        Written,
        Failed, // logged with its key; the table goes on
        Leave   // leave the row now: the table ends, or the operator stopped it
    };
    // One line of the row under way, into series 0 (the table's own) or k (its k-th routed
    // series), with the table's cut, counts and stop question.
    Line write(const QByteArray& line, const ExportTableFile::Key& key, int series = 0, Counts counts = {});
    // The row counts once more, besides its lines.
    void count(Counts counts = {});
    // One line of the companion series (criteria lines), written before the main row. It counts
    // toward the companion's part before it is written, and the part changes right after its N-th
    // line. False when the table has to end at once (full disk answered No).
    bool companion(const QByteArray& line, const ExportTableFile::Key& key);
    // The exception's line and "   [error:<tag>] " + text.
    void logFailure(const std::exception& e, const QString& text);
    // The table's two lines of a query that could not be read.
    void logQueryFailure(const std::exception& e);
    // The header follows what the prepare hook loaded (price columns).
    void setHeader(const QByteArray& header);
    // The export folder of the table, with its separator.
    QString folder() const;

    // The row is abandoned (uncounted, no stop question) with the rest of the rows of its query;
    // the walk goes on with the next row above.
    void skipRest();
    bool ended() const;
    // Ends the table at once, after the exporter logged why: no part is copied, no closing lines.
    void end();

private:
    TableRunBase& m_run;
};

// A level of a nested walk: one query per row of the level above (per item at level 0), its
// rows read whole before the first is handled.
template <class O> struct Level {
    // The query; empty text: no rows.
    std::function<QString(const O&, const TableRow&)> query;
    // Rows kept as read (all when unset); the others are dropped without a trace.
    std::function<bool(const CatalogueRow&)> keeps = {};
    // Rows whose id the run's list refuses are passed over without a trace; with the list loaded
    // the window processes its messages first and, with filterAsks, the stop question comes.
    IdKind filter = IdKind::None;
    QByteArray filterField = {}; // empty: the first field
    bool filterAsks = false;
    // Look-ups of a row (into TableRow::lookups) before the rows below it are read.
    std::function<void(const O&, TableRow&)> onRow = {};
    QueryFailure onFailure = QueryFailure::EndTable;
    // The lines of a failed query in place of the table's two lines.
    std::function<void(const std::exception&, const QString& sql, TableRow&)> logFailure = {};
};

enum class RowShape { OneQuery, IdWindows, Series, Nested };

// How an exporter reads its rows.
template <class O> struct RowSource {
    using Shape = RowShape;
    Shape shape = Shape::OneQuery;
    CatalogueRoute route = CatalogueRoute::Query;
    std::function<QString(const O&)> query;                                  // one query
    IdKind ids = IdKind::None;                                               // id windows: the range walked
    std::function<int(const O&)> width;                                      // window width W: a window spans W + 1 ids
    int widthAfterEmpty = 0;                                                 // W after a window that gave no row (0: the same)
    std::function<QList<SeriesItem>(const O&, const ExportContext&)> items; // a series or nested walk: its list
    std::function<QString(const O&, const TableRow&)> stepQuery;            // windows and series
    // Before the query of a step of a series or a nested walk (a ticked item): look-ups of the
    // step into TableRow::lookups; may end the table.
    std::function<void(const O&, TableRow&)> onStep = {};
    std::vector<Level<O>> levels; // a nested walk, outermost first
};

namespace TableSource {
// A step query written on the step alone, or on the step's row with its look-ups.
template <class O, class F> std::function<QString(const O&, const TableRow&)> stepQuery(F f) {
    if constexpr (std::is_invocable_v<F, const O&, const IdWindow&>)
        return [f = std::move(f)](const O& o, const TableRow& t) { return f(o, t.window); };
    else
        return f;
}
// A list read from the options alone, or from the options and the run (its id ranges).
template <class O, class F> std::function<QList<SeriesItem>(const O&, const ExportContext&)> items(F f) {
    if constexpr (std::is_invocable_v<F, const O&>)
        return [f = std::move(f)](const O& o, const ExportContext&) { return f(o); };
    else
        return f;
}
} // namespace TableSource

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
template <class O, class F>
RowSource<O> idWindows(IdKind ids, std::function<int(const O&)> width, F query, int widthAfterEmpty = 0) {
    RowSource<O> s;
    s.shape = RowSource<O>::Shape::IdWindows;
    s.ids = ids;
    s.width = std::move(width);
    s.stepQuery = TableSource::stepQuery<O>(std::move(query));
    s.widthAfterEmpty = widthAfterEmpty;
    return s;
}
template <class O, class F> RowSource<O> typWindows(int width, F query, int widthAfterEmpty = 0) {
    return idWindows<O>(
        IdKind::Typ, [width](const O&) { return width; }, std::move(query), widthAfterEmpty);
}
template <class O, class F> RowSource<O> artWindows(int width, F query) {
    return idWindows<O>(
        IdKind::Art, [width](const O&) { return width; }, std::move(query));
}

// One query per item of a list (a brand, a selection-list item); onStep looks up what the step's
// query needs.
template <class O, class I, class F>
RowSource<O> series(I items, F query, std::function<void(const O&, TableRow&)> onStep = {}) {
    RowSource<O> s;
    s.shape = RowSource<O>::Shape::Series;
    s.items = TableSource::items<O>(std::move(items));
    s.stepQuery = TableSource::stepQuery<O>(std::move(query));
    s.onStep = std::move(onStep);
    return s;
}

// The items of a list, then the rows of a query per item, then per row those of the next level's
// query, and so on; the rows of the last level are the table's rows. The gauge counts the rows of
// the first level; a stop pressed since the last question ends the walk after such a row (unless
// every row asks) and after an item.
template <class O, class I> RowSource<O> nested(I items, std::vector<Level<O>> levels) {
    RowSource<O> s;
    s.shape = RowSource<O>::Shape::Nested;
    s.items = TableSource::items<O>(std::move(items));
    s.levels = std::move(levels);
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
    } key = {};
    RowSource<O> source = {};
    // One data row as 8-bit text; nothing: the row writes nothing and does not count (the stop
    // question still comes). A throw is a failed row.
    std::function<std::optional<QByteArray>(const O&, const CatalogueRow&, TableRow&)> row = {};
    // Loads the look-ups of a window (into TableRow::lookups) once, before its first row is built.
    std::function<void(const O&, TableRow&)> onWindow = {};
    // Work on a step's rows off the window thread: run on the reader that read the step (with
    // several readers, over id windows or a series whose step query hangs on its item alone, no
    // onStep), given the step's rows (step.rows(), or read another way and handed to
    // step.setRows()) and a cursor of that reader's own connection; what it gives is handed to
    // TableRow::lookups before the step's first row. Where no reader ran it (one reader, a cursor
    // that cannot, or work that gave a step the window thread already waited for back to it:
    // step.callerWaits()) TableRow::lookups comes empty and onWindow does the step's work itself. Runs on another thread: it must not touch the run's
    // context, progress or files.
    std::function<std::any(const O&, const IdWindow&, ReaderStep& step)> stepWork = {};
    // Rows whose line of the id list is false are passed over without a trace.
    IdKind filter = IdKind::None;
    QByteArray filterField = {}; // the field holding the id (empty: the first field)
    // A test of its own in place of the one field's line (a row of two ids); false passes the row over.
    std::function<bool(const CatalogueRow&, const IdFilter&)> filterPasses = {};
    // A second series beside the main one (criteria lines), same rows per part and folder.
    std::optional<ExportTableFile::Table> companion = std::nullopt;
    FailedRows failedRows = FailedRows::Count;
    bool trimAfter = false; // give memory back after the table
    // A series whose items each get their own part files: the part under way is copied after
    // every item that wrote a row, named <stem>_<code of the item's text>_<n>.csv; n runs on
    // across items.
    std::function<QString(const QString& itemText)> itemPartCode = {};
    // The failed row's key text in place of the key field's value.
    std::function<QString(const CatalogueRow&, const TableRow&)> keyText = {};
    // Logs a row query that could not be opened, in place of the driver's two lines.
    std::function<void(ExportContext&, const std::exception&, const QString& sql)> onQueryFailure = {};
    QueryFailure afterFailedQuery = QueryFailure::EndTable;

    // Any number of lines per row, written through TableRow::write (in place of `row`).
    std::function<void(const O&, const CatalogueRow&, TableRow&)> lines = {};
    // The table as its options make it (a header or stem that follows a box); unset: `table`.
    std::function<ExportTableFile::Table(const O&)> tableOf = {};
    // Further series of the table that rows are routed to (TableRow::write's series 1, 2, ...):
    // opened with the table's rows per part and folder, cut with it between steps, their rows
    // counted in its amount line.
    std::function<QList<ExportTableFile::Table>(const O&)> routes = {};
    // The table's own work before its start lines: checks of lists the operator must fill (each
    // told by a message), look-ups loaded first. False: the table does not run; a throw is its
    // unknown error.
    std::function<bool(const O&, ExportContext&)> starts = {};
    // Once the rows per part and the folder are good, before the temporary file: look-ups of the
    // whole table (TableRow::state). May end the table; a throw is an unknown error.
    std::function<void(const O&, TableRow&)> prepare = {};
    // After the parts are copied, before the end lines (a list written beside the table).
    std::function<void(const O&, TableRow&)> finished = {};
    StopQuestion stopAsked = StopQuestion::PerRow;
    // A row whose building throws ends the table as an unknown error (its look-ups failed), in
    // place of a failed row.
    bool failedBuildEndsTable = false;
    RowLabels labels = RowLabels::Counters;
};

// A declared table with its options bound in: what the driver walks. The walk is compiled once,
// in the engine, so a table's own files and its tests see only the declaration.
struct TableJob {
    struct Level {
        std::function<QString(const TableRow&)> query;
        std::function<bool(const CatalogueRow&)> keeps;
        IdKind filter = IdKind::None;
        QByteArray filterField;
        bool filterAsks = false;
        std::function<void(TableRow&)> onRow;
        QueryFailure onFailure = QueryFailure::EndTable;
        std::function<void(const std::exception&, const QString&, TableRow&)> logFailure;
    };
    ExportTableFile::Table table;
    QString rowsPerPart;
    QString keyColumn;
    QByteArray keyField;
    QByteArray keySecond;
    RowShape shape = RowShape::OneQuery;
    CatalogueRoute route = CatalogueRoute::Query;
    std::function<QString()> query;
    IdKind ids = IdKind::None;
    std::function<int()> width;
    int widthAfterEmpty = 0;
    std::function<QList<SeriesItem>(const ExportContext&)> items;
    std::function<QString(const TableRow&)> stepQuery;
    std::function<void(TableRow&)> onStep;
    std::vector<Level> levels;
    std::function<std::optional<QByteArray>(const CatalogueRow&, TableRow&)> row;
    std::function<void(TableRow&)> onWindow;
    std::function<std::any(const IdWindow&, ReaderStep&)> stepWork;
    IdKind filter = IdKind::None;
    QByteArray filterField;
    std::function<bool(const CatalogueRow&, const IdFilter&)> filterPasses;
    std::optional<ExportTableFile::Table> companion;
    FailedRows failedRows = FailedRows::Count;
    bool trimAfter = false;
    std::function<QString(const QString&)> itemPartCode;
    std::function<QString(const CatalogueRow&, const TableRow&)> keyText;
    std::function<void(ExportContext&, const std::exception&, const QString&)> onQueryFailure;
    QueryFailure afterFailedQuery = QueryFailure::EndTable;
    std::function<void(const CatalogueRow&, TableRow&)> lines;
    std::function<QList<ExportTableFile::Table>()> routes;
    std::function<bool(ExportContext&)> starts;
    std::function<void(TableRow&)> prepare;
    std::function<void(TableRow&)> finished;
    StopQuestion stopAsked = StopQuestion::PerRow;
    bool failedBuildEndsTable = false;
    RowLabels labels = RowLabels::Counters;
};

// Walks a bound table (see runTable).
bool runTableJob(const TableJob& job, ExportContext& ctx);

namespace TableBinding {
// A function of the declaration with the options bound in; unset stays unset.
template <class O, class R, class... A>
std::function<R(A...)> bound(const std::function<R(const O&, A...)>& f, const O& o) {
    if (!f)
        return {};
    return [&f, &o](A... a) -> R { return f(o, std::forward<A>(a)...); };
}
} // namespace TableBinding

// The declaration with its options bound in; it refers to both, which outlive the job.
template <class O> TableJob bindTable(const TableExport<O>& d, const O& o) {
    using TableBinding::bound;
    TableJob j;
    j.table = d.tableOf ? d.tableOf(o) : d.table;
    j.rowsPerPart = d.rowsPerPart ? o.*(d.rowsPerPart) : QString();
    j.keyColumn = d.key.column;
    j.keyField = d.key.field;
    j.keySecond = d.key.second;
    j.shape = d.source.shape;
    j.route = d.source.route;
    j.query = bound(d.source.query, o);
    j.ids = d.source.ids;
    j.width = bound(d.source.width, o);
    j.widthAfterEmpty = d.source.widthAfterEmpty;
    j.items = bound(d.source.items, o);
    j.stepQuery = bound(d.source.stepQuery, o);
    j.onStep = bound(d.source.onStep, o);
    for (const Level<O>& l : d.source.levels)
        j.levels.push_back({bound(l.query, o), l.keeps, l.filter, l.filterField, l.filterAsks, bound(l.onRow, o),
                            l.onFailure, l.logFailure});
    j.row = bound(d.row, o);
    j.onWindow = bound(d.onWindow, o);
    j.stepWork = bound(d.stepWork, o);
    j.filter = d.filter;
    j.filterField = d.filterField;
    j.filterPasses = d.filterPasses;
    j.companion = d.companion;
    j.failedRows = d.failedRows;
    j.trimAfter = d.trimAfter;
    j.itemPartCode = d.itemPartCode;
    j.keyText = d.keyText;
    j.onQueryFailure = d.onQueryFailure;
    j.afterFailedQuery = d.afterFailedQuery;
    j.lines = bound(d.lines, o);
    j.routes = bound(d.routes, o);
    j.starts = bound(d.starts, o);
    j.prepare = bound(d.prepare, o);
    j.finished = bound(d.finished, o);
    j.stopAsked = d.stopAsked;
    j.failedBuildEndsTable = d.failedBuildEndsTable;
    j.labels = d.labels;
    return j;
}

// Writes one table. Failures end up in the export log; the stop flag is set only when the operator
// says so (or the export folder is missing). False when the table was skipped or ended early (rows
// per part, folder, failed query, No to a prompt); a table that ran to its end or into an unknown
// error gives true.
template <class O> bool runTable(const TableExport<O>& d, const O& o, ExportContext& ctx) {
    return runTableJob(bindTable(d, o), ctx);
}

// The registry row of a declared table: its items, its options' key (the row's stem), its tag and
// the run; its options are the ones its page filled under the key.
template <class O> ExportRunEntry tableExporter(std::vector<int> items, const TableKey<O>& key, TableExport<O> d) {
    ExportRunEntry e;
    e.items = std::move(items);
    e.stem = key.text();
    e.tag = d.table.tag;
    e.exporter = [key, d = std::move(d)](const ExportRunOptions& options, ExportContext& ctx) {
        runTable(d, options.tableOptions(key), ctx);
    };
    return e;
}

// Gives freed memory back to the system after a big table, aside while the calling thread ticks
// (ReadTick); a no-op where that is not possible.
void trimWorkingSet();
