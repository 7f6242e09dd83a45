#pragma once

// The driver's walk of a declared table, private to the engine (TableExport.cpp): tables and
// their tests see only TableExport.h. TableRunBase holds the common steps; TableRun walks the
// bound declaration's shape.

#include "catalogue/ReadStop.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "export/engine/TableExport.h"
#include "run/StopInReads.h"

#include <memory>
#include <vector>

class TableRunBase {
public:
    virtual ~TableRunBase();
    TableRunBase(const TableRunBase&) = delete;
    TableRunBase& operator=(const TableRunBase&) = delete;

protected:
    // What the common steps need of the declaration.
    struct Rules {
        FailedRows failedRows = FailedRows::Count;
        StopQuestion stopAsked = StopQuestion::PerRow;
        RowLabels labels = RowLabels::Counters;
        bool trimAfter = false;
    };
    enum class Walk { Done, Stopped, Ended };
    enum class Read { Rows, NoRows, End, Stopped }; // Stopped: Yes in the read (StopInReads)
    enum class Filtered { Passes, Refused, Stopped };

    TableRunBase(ExportContext& ctx, Rules rules);

    // starts(), the start lines, the checks, prepare(), walk(), then the parts copied and the end
    // lines; an escaped failure is the table's unknown error.
    bool runSteps(const ExportTableFile::Table& table, const QString& rowsPerPart);
    // The table ended before its end lines (false); a failed copy answered No still gets them.
    bool endedEarly();
    virtual bool starts() { return true; }
    virtual void prepare() {}
    virtual Walk walk() = 0;
    virtual void finished() {}

    void openCursor(CatalogueRoute route);
    // A series' cursor whose items (their texts in order) are read ahead by the readers.
    void openSeriesCursor(std::vector<QString> texts);
    void openWindowCursor(qint64 min, qint64 max, qint64 width,
                          const std::function<QString(int index, qint64 lower, qint64 upper)>& text);
    int readers() const;
    void idRange(IdKind kind, qint64& min, qint64& max) const;
    bool openFiles(const std::optional<ExportTableFile::Table>& companion, const QList<ExportTableFile::Table>& routes);
    // The part tests at the start of a step, every series; false: the table ends.
    bool partTests();
    void setPartInfix(const QString& infix);
    // After an item with a file series of its own: its part goes out when it holds a row.
    bool itemDone();

    // Opens a step's query on the walk's cursor; on failure logs it (the table's two lines or the
    // exporter's) and says what the walk does.
    Read openQuery(const QString& sql,
                   const std::function<void(ExportContext&, const std::exception&, const QString&)>& log,
                   QueryFailure after);
    // Reads a level of a nested walk whole; throws what the cursor throws.
    void readLevel(int level, const QString& sql, const std::function<bool(const CatalogueRow&)>& keeps);
    void setLevels(int count);
    void clearLevel(int level);
    void logQueryFailure(const std::exception& e);
    int levelRows(int level) const;
    void moveTo(int level, int row);
    const CatalogueRow& levelRowAt(int level) const;

    Filtered levelFilter(IdKind kind, const QByteArray& field, bool asks, const CatalogueRow& r);
    bool filteredOut(IdKind kind, const QByteArray& field,
                     const std::function<bool(const CatalogueRow&, const IdFilter&)>& passes,
                     const CatalogueRow& r) const;
    const IdFilter* idFilter(IdKind kind) const;

    // The total (with the gauge for one query, whose rows it counts); for ticks both row texts start.
    void showTotal(int count, bool gauge);
    // A step begins: the gauge over its rows, the step's number, the window's messages.
    void stepStarts(int index, int rows);
    // A row of a nested walk's first level is done: the gauge and the window's messages.
    void unitDone();
    // The query rows' tick for the rows below a row of a nested walk.
    void parentTick();
    void rowLabels(int count, int index, bool record);
    void startRow();
    // A row whose building threw: logged with its key and counted as the table says.
    Walk failedRow(const std::exception& e, const ExportTableFile::Key& key, bool gaugeStep);
    // After a row: the stop question, the labels, the gauge and the window's messages.
    Walk afterRow(bool gaugeStep);
    // The stop question when the stop flag is set; true when the operator confirmed it.
    bool askStop();
    bool stopPressed() const;
    // Yes was answered while the table read (StopInReads): it ends where it stands.
    bool readsStopped() const;
    // After a hook of the declaration (a step's, a window's, a row's): it ended the table, or Yes
    // was answered in its reads, or the walk goes on.
    Walk afterHook() const { return m_ended ? Walk::Ended : readsStopped() ? Walk::Stopped : Walk::Done; }
    const RunContext& runContext() const;

    TableRow::Line line(const QByteArray& bytes, const ExportTableFile::Key& key, int series, TableRow::Counts counts);
    void count(TableRow::Counts counts);
    bool companion(const QByteArray& line, const ExportTableFile::Key& key);
    void logError(const std::exception& e, const QString& text);
    void setHeader(const QByteArray& header);
    QString folder() const;
    CatalogueCursor& lookupCursor();
    void closeCursors();

    friend class TableRow;

    ExportContext& m_ctx;
    const Rules m_rules;
    std::unique_ptr<ExportTableFile> m_file;
    std::unique_ptr<ExportTableFile> m_companion;
    std::vector<std::unique_ptr<ExportTableFile>> m_routes;
    std::unique_ptr<CatalogueCursor> m_cursor;
    std::unique_ptr<CatalogueCursor> m_lookupCursor;
    TableRow m_row;
    std::vector<std::unique_ptr<WindowRows>> m_levels;
    std::vector<std::unique_ptr<WindowRows::Row>> m_levelViews;
    int m_seen = 0;            // rows read by the step under way, filtered ones too
    bool m_ended = false;      // the table ends at once
    bool m_leave = false;      // the row under way is left (ended, or a stop confirmed after a line)
    bool m_skipRest = false;   // the rest of the rows of the query under way are left
    bool m_rowStarted = false; // the row under way wrote or failed a line
};

class TableRun final : public TableRunBase {
public:
    TableRun(const TableJob& d, ExportContext& ctx)
        : TableRunBase(ctx, {d.failedRows, d.stopAsked, d.labels, d.trimAfter}), m_d(d) {}

    bool run() {
        return runSteps(m_d.table, m_d.rowsPerPart);
    }

private:
    using Shape = RowShape;

    bool starts() override { return !m_d.starts || m_d.starts(m_ctx); }

    void prepare() override {
        if (m_d.prepare)
            m_d.prepare(m_row);
    }

    void finished() override {
        if (m_d.finished)
            m_d.finished(m_row);
    }

    Walk walk() override {
        switch (m_d.shape) {
        case Shape::OneQuery:
            return oneQuery();
        case Shape::IdWindows:
        case Shape::Series:
            return steps();
        case Shape::Nested:
            return nestedWalk();
        }
        return Walk::Done;
    }

    bool open() { return openFiles(m_d.companion, m_d.routes ? m_d.routes() : QList<ExportTableFile::Table>()); }

    Read openStepQuery(const QString& sql) { return openQuery(sql, m_d.onQueryFailure, m_d.afterFailedQuery); }

    Walk oneQuery() {
        openCursor(m_d.route);
        // The data set's tables open their query before the temporary file.
        const bool queryFirst = m_d.route == CatalogueRoute::DataSet;
        Read read = Read::Rows;
        if (queryFirst && (read = openStepQuery(m_d.query())) == Read::End)
            return Walk::Ended;
        if (!open())
            return Walk::Ended;
        if (!queryFirst && (read = openStepQuery(m_d.query())) == Read::End)
            return Walk::Ended;
        if (read == Read::Stopped)
            return Walk::Stopped;
        if (read == Read::NoRows)
            return Walk::Done;
        const int count = m_cursor->count();
        showTotal(qMax(0, count), true);
        return streamRows(true);
    }

    // Windows whose bounds do not hang on the rows of the one before are read ahead by several
    // readers, handed over in window order.
    void openWindowReaders(qint64 min, qint64 max, qint64 width) {
        openWindowCursor(min, max, width, [this](int index, qint64 lower, qint64 upper) {
            TableRow step(m_ctx, *this);
            step.window.index = index;
            step.window.lower = lower;
            step.window.upper = upper;
            return m_d.stepQuery(step);
        });
    }

    static IdWindow readerWindow(const IdWindowWalk::Window& w) {
        IdWindow step;
        step.index = w.index;
        step.lower = w.lower;
        step.upper = w.upper;
        return step;
    }

    // Id windows or the items of a list, one query each; parts are cut between them.
    Walk steps() {
        const bool windows = m_d.shape == Shape::IdWindows;
        const qint64 width = qMax(1, m_d.width ? m_d.width() : 0);
        const QList<SeriesItem> items = windows ? QList<SeriesItem>() : m_d.items(m_ctx);
        qint64 min = 0, max = 0;
        int count = int(items.size());
        if (windows) {
            idRange(m_d.ids, min, max);
            count = int((max - min) / width + 1);
        }
        // The steps handed out by the cursor's readers, by their index there: the windows, or the
        // ticked items of a series.
        std::vector<IdWindow> readerSteps;
        if (windows && readers() > 1 && m_d.widthAfterEmpty == 0 && m_d.route == CatalogueRoute::Query) {
            openWindowReaders(min, max, width);
        } else if (!windows && m_d.stepWork && !m_d.onStep && readers() > 1 && m_d.route == CatalogueRoute::Query) {
            std::vector<QString> texts;
            for (int k = 0; k < count; ++k) {
                if (!items.at(k).ticked)
                    continue;
                TableRow step(m_ctx, *this);
                step.window = IdWindow{k, 0, 0, items.at(k).id, items.at(k).text};
                texts.push_back(m_d.stepQuery(step));
                readerSteps.push_back(step.window);
            }
            openSeriesCursor(std::move(texts));
        } else {
            openCursor(m_d.route);
        }
        m_readersWork = m_d.stepWork &&
                        m_cursor->readStepWork(
                            [&d = m_d, windows, readerSteps](ReaderStep& step) {
                                const IdWindowWalk::Window& w = step.window();
                                return d.stepWork(windows ? readerWindow(w) : readerSteps.at(size_t(w.index)), step);
                            },
                            true);
        if (!open())
            return Walk::Ended;
        showTotal(count, false);
        const bool partPerItem = !windows && m_d.itemPartCode;
        qint64 lower = min;
        bool wide = false;
        for (int k = 0; k < count; ++k) {
            IdWindow w;
            w.index = k;
            if (windows) {
                w.lower = lower;
                w.upper = lower + (wide && m_d.widthAfterEmpty > 0 ? m_d.widthAfterEmpty : width);
            } else {
                w.id = items.at(k).id;
                w.text = items.at(k).text;
            }
            if (partPerItem)
                setPartInfix(m_d.itemPartCode(w.text));
            if (!partTests())
                return Walk::Ended;
            m_row.window = w;
            m_row.lookups.reset();
            const bool ticked = windows || items.at(k).ticked;
            if (ticked && m_d.onStep) {
                m_d.onStep(m_row);
                if (const Walk w = afterHook(); w != Walk::Done)
                    return w;
            }
            Read read = Read::NoRows;
            if (ticked) {
                const QString sql = m_d.stepQuery(m_row);
                if ((read = openStepQuery(sql)) == Read::End)
                    return Walk::Ended;
                if (read == Read::Stopped)
                    return Walk::Stopped;
            }
            if (read == Read::NoRows)
                m_cursor->close();
            stepStarts(k, qMax(0, m_cursor->count()));
            const Walk walk = streamRows(false);
            if (walk != Walk::Done)
                return walk;
            if (ticked && m_rules.stopAsked == StopQuestion::PerStep && askStop())
                return Walk::Stopped;
            if (stopPressed() || (windows && w.lower > max))
                break;
            if (partPerItem && !itemDone())
                return Walk::Ended;
            wide = m_seen == 0;
            lower = w.upper + 1;
        }
        return Walk::Done;
    }

    // The rows of the step's query as they stream in.
    Walk streamRows(bool record) {
        bool hooked = false;
        m_seen = 0;
        m_skipRest = false;
        const int count = m_cursor->count();
        // The labels follow every 64th row and the last one: drawing them per row cost more
        // than the rows of the small tables, and a coarser pace left a window of a hundred rows
        // showing its first row throughout.
        int last = -1, shown = -1;
        const auto showLast = [&] {
            if (last > shown)
                rowLabels(count >= 0 ? count : last + 1, last, record);
            shown = last;
        };
        struct ShowLast {
            const decltype(showLast)& f;
            ~ShowLast() { f(); }
        } showAtEnd{showLast};
        for (int i = 0; !m_cursor->atEnd(); m_cursor->next(), ++i) {
            m_seen = i + 1;
            const CatalogueRow& r = m_cursor->row();
            if (filteredOut(m_d.filter, m_d.filterField, m_d.filterPasses, r))
                continue;
            last = i;
            if ((i & 63) == 0)
                showLast();
            if ((m_d.stepWork || m_d.onWindow) && !hooked) {
                hooked = true;
                if (m_readersWork)
                    m_row.lookups = m_cursor->windowLookups();
                if (m_d.onWindow)
                    m_d.onWindow(m_row);
                if (const Walk w = afterHook(); w != Walk::Done)
                    return w;
            }
            const Walk walk = tableRow(r, true);
            if (walk != Walk::Done)
                return walk;
            if (m_skipRest)
                break;
        }
        return Walk::Done;
    }

    Walk nestedWalk() {
        const QList<SeriesItem> items = m_d.items(m_ctx);
        openCursor(m_d.route);
        if (!open())
            return Walk::Ended;
        setLevels(int(m_d.levels.size()));
        showTotal(int(items.size()), false);
        const bool partPerItem = bool(m_d.itemPartCode);
        // Every row asks the question itself: no stop is left to find after it.
        const bool rowsAsk = m_d.levels.size() == 1 && m_rules.stopAsked == StopQuestion::PerRow;
        for (int k = 0; k < int(items.size()); ++k) {
            const SeriesItem& item = items.at(k);
            if (!item.ticked)
                continue;
            m_row.window = IdWindow{k, 0, 0, item.id, item.text};
            if (partPerItem)
                setPartInfix(m_d.itemPartCode(item.text));
            if (!partTests())
                return Walk::Ended;
            m_row.lookups.reset();
            if (m_d.onStep) {
                m_d.onStep(m_row);
                if (const Walk w = afterHook(); w != Walk::Done)
                    return w;
            }
            const Read read = readLevelOf(0);
            if (read == Read::End)
                return Walk::Ended;
            if (read == Read::Stopped)
                return Walk::Stopped;
            const int n = levelRows(0);
            stepStarts(k, n);
            m_skipRest = false;
            for (int i = 0; i < n; ++i) {
                moveTo(0, i);
                const Walk walk = levelRow(0, i, n);
                if (walk != Walk::Done)
                    return walk;
                if (!rowsAsk && stopPressed())
                    return Walk::Stopped;
                unitDone();
                if (m_skipRest)
                    break;
            }
            if (stopPressed())
                return Walk::Stopped;
            if (partPerItem && !itemDone())
                return Walk::Ended;
        }
        return Walk::Done;
    }

    Read readLevelOf(int level) {
        const TableJob::Level& l = m_d.levels.at(size_t(level));
        const QString sql = l.query ? l.query(m_row) : QString();
        if (sql.isEmpty()) {
            clearLevel(level);
            return Read::Rows;
        }
        try {
            readLevel(level, sql, l.keeps);
            return Read::Rows;
        } catch (const std::exception& e) {
            clearLevel(level);
            if (StoppedRead::is(e))
                return Read::Stopped;
            if (l.onFailure == QueryFailure::UnknownError)
                throw;
            if (l.logFailure)
                l.logFailure(e, sql, m_row);
            else
                logQueryFailure(e);
            return l.onFailure == QueryFailure::EndTable ? Read::End : Read::NoRows;
        }
    }

    // The row under way at a level: filtered, then the table's row, or the rows of the next level.
    Walk levelRow(int level, int index, int count) {
        const TableJob::Level& l = m_d.levels.at(size_t(level));
        const CatalogueRow& r = levelRowAt(level);
        const Filtered filtered = levelFilter(l.filter, l.filterField, l.filterAsks, r);
        if (filtered == Filtered::Stopped)
            return Walk::Stopped;
        if (filtered == Filtered::Refused)
            return Walk::Done;
        if (level + 1 == int(m_d.levels.size())) {
            rowLabels(count, index, false);
            return tableRow(r, false);
        }
        if (l.onRow) {
            m_row.lookups.reset();
            l.onRow(m_row);
            if (const Walk w = afterHook(); w != Walk::Done)
                return w;
        }
        const Read read = readLevelOf(level + 1);
        if (read == Read::End)
            return Walk::Ended;
        if (read == Read::Stopped)
            return Walk::Stopped;
        if (read == Read::NoRows)
            return Walk::Done;
        parentTick();
        const int n = levelRows(level + 1);
        for (int j = 0; j < n; ++j) {
            moveTo(level + 1, j);
            const Walk walk = levelRow(level + 1, j, n);
            if (walk != Walk::Done)
                return walk;
            if (m_skipRest) {
                m_skipRest = false;
                break;
            }
        }
        return Walk::Done;
    }

    QString keyValue(const CatalogueRow& r) const {
        try {
            if (m_d.keyText)
                return m_d.keyText(r, m_row);
            auto text = [&r](int i) { return i >= 0 && i < r.fieldCount() ? r.text(i) : QString(); };
            const QString first = text(m_d.keyField.isEmpty() ? 0 : r.indexOf(m_d.keyField));
            if (m_d.keySecond.isEmpty())
                return first;
            return first + QStringLiteral("]/[") + text(r.indexOf(m_d.keySecond));
        } catch (...) {
            return QString(); // a key that cannot be read leaves the line without it
        }
    }

    // One row of the table: its line or lines, or its failure.
    Walk tableRow(const CatalogueRow& r, bool gaugeStep) {
        startRow();
        const ExportTableFile::Key key{m_d.keyColumn, {}, [this, &r] { return keyValue(r); }};
        try {
            // A press while the row reads waits for its question, at its end (or its lines').
            const StopInReads::Hold hold(runContext());
            if (m_d.lines) {
                m_d.lines(r, m_row);
            } else {
                const std::optional<QByteArray> text = m_d.row(r, m_row);
                if (text && !m_ended)
                    line(*text, key, 0, {});
            }
        } catch (const std::exception& e) {
            if (m_ended)
                return Walk::Ended;
            if (readsStopped())
                return Walk::Stopped;
            if (m_d.failedBuildEndsTable)
                throw;
            return failedRow(e, key, gaugeStep);
        }
        return afterRow(gaugeStep);
    }

    const TableJob& m_d;
    bool m_readersWork = false; // the cursor's readers run stepWork
};
