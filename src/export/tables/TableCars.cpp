#include "export/tables/TableCars.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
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

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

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

// The look-ups of a window its reader read before the lines could be built (the engine list was
// still being read): the window thread builds the lines with them.
struct CarsReadLookups {
    qint64 lo = 0, hi = 0;
    std::any lookups;
};

// The window of the walk a reader read, with its foreseen bounds; none for a window without rows.
std::optional<IdWindow> foreseenWindow(const QList<CarsStep>& steps, int index) {
    if (index < 0 || index >= steps.size())
        return std::nullopt;
    const CarsStep& step = steps.at(index);
    if (step.hi < step.lo)
        return std::nullopt;
    IdWindow w;
    w.index = index;
    w.lower = step.lo;
    w.upper = step.hi;
    return w;
}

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
    const std::optional<IdWindow> foreseen = foreseenWindow(state.steps, reader.index);
    if (!foreseen)
        return {};
    const IdWindow& w = *foreseen;
    const CarsStep step = state.steps.at(w.index);
    const std::any looked = lookups(o, w, cursor);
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
    std::shared_ptr<TechTexts> techTexts;    // those the readers' look-ups have read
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
    // The texts the readers' look-ups read while the engine list was read serve the table.
    state->texts = early && early->kind == kind && early->techTexts ? early->techTexts
                                                                     : std::make_shared<TechTexts>(language);
    state->rows.emplace(kind, o, engines, ctx.look, language, country,
                        [s](const QString& sql, const std::function<void(const CatalogueRow&)>& each) {
                            for (s->tech->open(sql); !s->tech->atEnd(); s->tech->next())
                                each(s->tech->row());
                            s->tech->close();
                        });
    const CarsLookups lookups = carsWindowLookups(kind, country, brandMode, state->texts);
    if (!brandMode) {
        // Right before the walk opens its cursor: the windows read ahead by the readers.
        d.prepare = [kind, language, country, state, &ctx, &session, &early](const CarsOptions&, TableRow&) {
            state->steps = readWindowsAhead(kind, language, country, ctx, session, early);
            if (!state->steps.isEmpty())
                state->setCells(CarsCells::live(ctx));
        };
        // The lines of each window, and its look-ups, are built on the reader that read it; the
        // window thread writes them.
        d.stepWork = [state, lookups, kind, &engines, language, country](const CarsOptions& o, const IdWindow& w,
                                                                         ReaderStep& step) -> std::any {
            // A window this thread already waits for is built here as its rows come.
            const WindowRows& rows = step.rows();
            if (rows.size() == 0 || step.callerWaits())
                return {};
            return buildWindowAhead(*state, lookups, kind, o, engines, language, country, w, rows, step.cursor());
        };
    }
    d.onWindow = [state, lookups, brandMode, &ctx](const CarsOptions& o, TableRow& t) {
        state->nextBuilt = 0;
        state->built.reset();
        std::any read;
        if (const auto* built = std::any_cast<std::shared_ptr<const CarsBuiltWindow>>(&t.lookups)) {
            state->built = *built;
            read = state->built->lookups;
        } else if (const auto* before = std::any_cast<CarsReadLookups>(&t.lookups)) {
            if (before->lo == t.window.lower && before->hi == t.window.upper)
                read = before->lookups;
        }
        if (read.has_value()) {
            t.lookups = std::move(read);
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

// The codes of an engine list's rows, read on the reader that read them.
std::any engineCodesOf(const IdWindowWalk::Window&, const WindowRows& rows, CatalogueCursor&) {
    auto found = std::make_shared<EngineCodesByType>();
    WindowRows::Row r(rows);
    for (int i = 0; i < rows.size(); ++i) {
        r.moveTo(i);
        try {
            found->add(r);
        } catch (const std::exception&) {
            // a record that cannot be read is passed over
        }
    }
    return found;
}

// Reads the engine list; with `meanwhile` and readers, in ranges of types read by the readers
// while meanwhile runs here (without readers meanwhile does not run). Gives the list's failure.
std::exception_ptr readEngineList(ExportContext& ctx, int country, EngineCodesByType& engines,
                                  const std::function<void()>& meanwhile) {
    const auto readWhole = [&]() -> std::exception_ptr {
        try {
            readEngineList(*catalogueCursor(ctx), engineListQuery(country), engines);
        } catch (const std::exception&) {
            return std::current_exception();
        }
        return nullptr;
    };
    const int parts = ctx.catalogueReaders;
    if (!meanwhile || parts <= 1)
        return readWhole();
    // Ranges of equal width over the run's types; the first and last are open, for the codes the
    // technical information takes of any type. A range too narrow to share: one text, all of it.
    const qint64 min = ctx.ids.typ.min, width = (ctx.ids.typ.max - min + 1) / qint64(parts);
    std::vector<QString> texts;
    for (int k = 0; k < parts && width > 0; ++k) {
        std::optional<qint64> from, below;
        if (k > 0)
            from = min + qint64(k) * width;
        if (k + 1 < parts)
            below = min + qint64(k + 1) * width;
        texts.push_back(engineListQuery(country, from, below));
    }
    if (texts.empty())
        texts.push_back(engineListQuery(country));
    std::unique_ptr<CatalogueCursor> list;
    try {
        list = ctx.catalogue.listCursor(texts, parts);
    } catch (const std::exception&) {
        return readWhole(); // no readers to be had
    }
    list->readWindowWork(engineCodesOf);
    list->startReading();
    meanwhile();
    std::vector<std::shared_ptr<EngineCodesByType>> found;
    try {
        for (const QString& sql : texts) {
            list->open(sql);
            std::any codes = list->windowLookups();
            if (!codes.has_value()) {
                // read here: one reader, or a range without rows
                auto here = std::make_shared<EngineCodesByType>();
                for (; !list->atEnd(); list->next()) {
                    try {
                        here->add(list->row());
                    } catch (const std::exception&) {
                        // a record that cannot be read is passed over
                    }
                }
                codes = here;
            }
            found.push_back(std::any_cast<std::shared_ptr<EngineCodesByType>>(codes));
            list->close();
        }
    } catch (const std::exception&) {
        // A range the readers could not read (a reader without a connection, too) has the list
        // read whole on the run's cursor: its failure is the one a single reader meets.
        list.reset();
        return readWhole();
    }
    for (const std::shared_ptr<EngineCodesByType>& codes : found)
        engines.merge(std::move(*codes));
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
        forecast = [&early, &options, first, language, country, &ctx] {
            early = forecastWalk(first, language, country, ctx);
            if (!early || ctx.run.stopRequested())
                return;
            early->cursor = ctx.catalogue.listCursor(early->texts, ctx.catalogueReaders);
            if (options.techInfo) {
                // The look-ups of the windows read before their lines can be built (the engine
                // codes are not read yet) are read on their readers all the same.
                early->techTexts = std::make_shared<TechTexts>(language);
                const CarsLookups lookups = carsWindowLookups(first, country, false, early->techTexts);
                early->cursor->readWindowWork([lookups, options, steps = early->steps](
                                                  const IdWindowWalk::Window& w, const WindowRows&,
                                                  CatalogueCursor& c) -> std::any {
                    const std::optional<IdWindow> foreseen = foreseenWindow(steps, w.index);
                    if (!foreseen)
                        return {};
                    try {
                        return CarsReadLookups{foreseen->lower, foreseen->upper, lookups(options, *foreseen, c)};
                    } catch (...) {
                        return {}; // the window thread reads them itself
                    }
                });
            }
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
