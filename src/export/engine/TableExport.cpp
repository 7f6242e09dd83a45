/*
 * Drives one table's export: runSteps logs the start, checks the limits, prepares, walks the
 * catalogue rows, finishes the part files and logs the end. The other methods serve that walk with
 * cursors, rows kept by level, id filters, progress and the writing of lines. An exporter works
 * through TableRow, which passes its calls to the run. They share three flags: m_ended ends the
 * table without finishing its parts, m_leave ends the walk but keeps what was written, and
 * m_skipRest refuses further lines without counting as a stop. A Yes to the stop question during a
 * read is asked for separately, through readsStopped, and takes precedence over failures it may
 * have caused.
 */
#include "export/engine/TableExport.h"
#include "export/engine/TableRun.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportPrompts.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"
#include "run/StopInReads.h"

#include <QScopeGuard>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <utility>

// The run object lives for this one call, so its flags, cursors and files do not carry over to the
// next table.
bool runTableJob(const TableJob& job, ExportContext& ctx) {
    return TableRun(job, ctx).run();
}

TableRunBase::TableRunBase(ExportContext& ctx, Rules rules) : m_ctx(ctx), m_rules(rules), m_row(ctx, *this) {}

TableRunBase::~TableRunBase() = default;

// False means the table was skipped or ended early. True covers a finished table, a stopped one,
// whose rows so far are still placed and followed by the end lines, and one that failed with a
// logged unknown error.
bool TableRunBase::runSteps(const ExportTableFile::Table& table, const QString& rowsPerPart) {
    // Whatever the table waited for is over when it ends, whichever way.
    struct WaitText {
        // Declared first, so it is destroyed last: the text is cleared after the guard below has
        // settled the parts, including a text shown during that wait.
        Progress& progress;
        ~WaitText() { progress.setText(Progress::Waiting, QString()); }
    } waitText{m_ctx.progress};
    m_file = std::make_unique<ExportTableFile>(m_ctx, table);
    // However the table ends, the parts it handed over reach their names before it is over, or a
    // failure among them is answered.
    const auto placed = qScopeGuard([this] { m_file->settleParts(); });
    // A press is asked while the table reads or waits for its readers too, and Yes there ends it
    // as Yes at a row does.
    const StopInReads reads(m_ctx, [this] { return askStop(); });
    Walk walked = Walk::Done;
    try {
        // Refusing here leaves no start lines in the log, unlike the refusals further down.
        if (!starts())
            return false;
        m_file->logStart();
        if (!m_file->takeRowsPerPart(rowsPerPart) || !m_file->takeExportFolder())
            return false;
        prepare();
        // prepare gives no result; it ends the table through m_ended, and no part has to be
        // finished then.
        if (m_ended)
            return false;
        walked = walk();
    } catch (const std::exception& e) {
        // What fails once Yes was answered in a read fails by the stop: the table ends stopped.
        if (!readsStopped()) {
            // The part under way is not placed after such a failure; only parts handed over
            // earlier are settled, by the guard.
            closeCursors();
            m_file->logUnknownError(e);
            return true;
        }
        walked = Walk::Stopped;
    }
    // A table its look-ups ended once Yes was answered in a read ended by the stop.
    if (readsStopped())
        walked = Walk::Stopped;
    // Tested after the stop above, which replaces even Ended: a table whose look-ups ended it
    // because of a Yes still has its parts finished.
    if (walked == Walk::Ended)
        return endedEarly();
    try {
        if (!m_file->finishParts())
            return endedEarly();
        if (m_companion && !m_companion->finishParts())
            return endedEarly();
        for (const std::unique_ptr<ExportTableFile>& f : m_routes)
            if (!f->finishParts())
                return endedEarly();
        // Cursors are closed before finished() runs. If that throws, the table gets the
        // unknown-error line in place of its end lines.
        closeCursors();
        finished();
        m_file->logEnd();
        if (m_rules.trimAfter) {
            // The table is over, stopped or not: a press meanwhile waits for what comes next.
            const StopInReads::Hold held(m_ctx);
            trimWorkingSet();
        }
    } catch (const std::exception& e) {
        closeCursors();
        m_file->logUnknownError(e);
    }
    return true;
}

// The closing lines go through the main file even when the refused copy belongs to the companion
// or a route, so they appear once.
bool TableRunBase::endedEarly() {
    // A part that failed to reach its name, answered No: its line is there, the table's end follows.
    bool byMove = m_file->stoppedByMove() || (m_companion && m_companion->stoppedByMove());
    for (const std::unique_ptr<ExportTableFile>& f : m_routes)
        byMove = byMove || f->stoppedByMove();
    if (byMove)
        m_file->logEnd();
    return false;
}

void TableRunBase::openCursor(CatalogueRoute route) {
    m_cursor = m_ctx.catalogue.cursor(route);
}

void TableRunBase::openWindowCursor(qint64 min, qint64 max, qint64 width,
                                    const std::function<QString(int, qint64, qint64)>& text) {
    // The cursor keeps the text's function, to make each window's text as it comes.
    m_cursor = m_ctx.catalogue.windowCursor(
        IdWindowWalk(min, max, width),
        [text](const IdWindowWalk::Window& w) { return text(w.index, w.lower, w.upper); }, m_ctx.catalogueReaders);
}

void TableRunBase::openSeriesCursor(std::vector<QString> texts) {
    // One item ahead: the item under way and the next one are read, no further.
    m_cursor = m_ctx.catalogue.seriesCursor(std::move(texts), m_ctx.catalogueReaders, 1);
}

int TableRunBase::readers() const {
    return m_ctx.catalogueReaders;
}

// Without a filter for the kind both bounds become 0, so the caller's variables are set in either
// case.
void TableRunBase::idRange(IdKind kind, qint64& min, qint64& max) const {
    const IdFilter* range = idFilter(kind);
    min = range ? range->min : 0;
    max = range ? range->max : 0;
}

// The main file must have its limit and folder by now, because the other series take theirs from
// it. Every series needs its own temporary file name. On false, the files opened so far stay with
// the run and are closed with it.
bool TableRunBase::openFiles(const std::optional<ExportTableFile::Table>& companion,
                             const QList<ExportTableFile::Table>& routes) {
    if (!m_file->open())
        return false;
    if (companion) {
        ExportTableFile::Table t = *companion;
        t.showsStem = false;
        m_companion = std::make_unique<ExportTableFile>(m_ctx, t);
        if (!m_companion->open(m_file->rowsPerPart(), m_file->folder()))
            return false;
    }
    // The order of the list gives the series numbers that line() uses: the first route is series
    // 1, the second series 2.
    for (ExportTableFile::Table t : routes) {
        t.showsStem = false;
        m_routes.push_back(std::make_unique<ExportTableFile>(m_ctx, t));
        if (!m_routes.back()->open(m_file->rowsPerPart(), m_file->folder()))
            return false;
    }
    return true;
}

// Meant for cuts between windows: with a limit of 1000, a window that brings 1500 rows ends up as
// one part of 1500, since nothing is cut inside it.
bool TableRunBase::partTests() {
    if (m_file->partTest() == ExportTableFile::Step::End)
        return false;
    if (m_companion && m_companion->partTest() == ExportTableFile::Step::End)
        return false;
    for (const std::unique_ptr<ExportTableFile>& f : m_routes)
        if (f->partTest() == ExportTableFile::Step::End)
            return false;
    return true;
}

// The infix is read when a part is handed over, so the previous item's part has to be finished
// through itemDone before it changes.
void TableRunBase::setPartInfix(const QString& infix) {
    m_file->setPartInfix(infix);
}

// Closes the part whatever its size, so that an item's rows do not share a file with the next
// item's. An item without rows leaves the part and its number as they are.
bool TableRunBase::itemDone() {
    return m_file->rowsInPart() == 0 || m_file->newPart() != ExportTableFile::Step::End;
}

// The stop is tested before anything else, so a read it ended is neither logged nor rethrown. For
// UnknownError the exception travels on to the caller; otherwise it is logged, by the given
// function or the standard line, and the result says whether the table ends or goes on as if no
// rows had come.
TableRunBase::Read
TableRunBase::openQuery(const QString& sql,
                        const std::function<void(ExportContext&, const std::exception&, const QString&)>& log,
                        QueryFailure after) {
    try {
        m_cursor->open(sql);
        return Read::Rows;
    } catch (const std::exception& e) {
        m_cursor->close();
        if (StoppedRead::is(e))
            return Read::Stopped;
        if (after == QueryFailure::UnknownError)
            throw;
        if (log)
            log(m_ctx, e, sql);
        else
            m_file->logQueryFailure(e);
        return after == QueryFailure::EndTable ? Read::End : Read::NoRows;
    }
}

// Once Yes was answered in a read, what the table's look-ups tell as failed, the stop cut short.
void TableRunBase::logQueryFailure(const std::exception& e) {
    if (!readsStopped())
        m_file->logQueryFailure(e);
}

// The rows are collected aside and stored only after the whole read succeeded, so a failure leaves
// the level's earlier rows in place. setLevels must have made room for the level, and a cursor
// must be open to queries.
void TableRunBase::readLevel(int level, const QString& sql, const std::function<bool(const CatalogueRow&)>& keeps) {
    auto rows = std::make_unique<WindowRows>();
    try {
        for (m_cursor->open(sql); !m_cursor->atEnd(); m_cursor->next()) {
            const CatalogueRow& r = m_cursor->row();
            if (!keeps || keeps(r))
                rows->append(r);
        }
    } catch (...) {
        // Closed before the exception goes on, so the same cursor can take another query.
        m_cursor->close();
        throw;
    }
    m_cursor->close();
    // The view refers to the rows object itself; handing over its pointer on the next line does
    // not move that object, so the view stays valid.
    m_levelViews[size_t(level)] = std::make_unique<WindowRows::Row>(*rows);
    m_levels[size_t(level)] = std::move(rows);
}

// New levels hold neither rows nor a view. levelRows gives 0 for them, but moveTo and levelRowAt
// need readLevel or clearLevel first.
void TableRunBase::setLevels(int count) {
    m_levels.resize(size_t(count));
    m_levelViews.resize(size_t(count));
}

// Puts an empty set with a view in place, not null, so levelRowAt still has an object to refer to.
void TableRunBase::clearLevel(int level) {
    m_levels[size_t(level)] = std::make_unique<WindowRows>();
    m_levelViews[size_t(level)] = std::make_unique<WindowRows::Row>(*m_levels[size_t(level)]);
}

int TableRunBase::levelRows(int level) const {
    const std::unique_ptr<WindowRows>& rows = m_levels.at(size_t(level));
    return rows ? rows->size() : 0;
}

void TableRunBase::moveTo(int level, int row) {
    m_levelViews.at(size_t(level))->moveTo(row);
}

// There is one view per level: a reference taken here shows another row after the next moveTo on
// that level.
const CatalogueRow& TableRunBase::levelRowAt(int level) const {
    return *m_levelViews.at(size_t(level));
}

// Null means the kind has no filter, and the callers then let the row through.
const IdFilter* TableRunBase::idFilter(IdKind kind) const {
    switch (kind) {
    case IdKind::Typ:
        return &m_ctx.ids.typ;
    case IdKind::Art:
        return &m_ctx.ids.art;
    case IdKind::None:
        break;
    }
    return nullptr;
}

namespace {
// "|" per step, starting again after 25 characters.
void tick(Progress& progress, Progress::Item item) {
    // A text of 25 bars still grows to 26; the step after that starts again with one.
    const QString text = progress.text(item);
    progress.setText(item, text.size() > 25 ? QStringLiteral("|") : text + QLatin1Char('|'));
}

// The row's id in the field (empty name: the first); an id that is no integer lets the row through.
bool refused(const IdFilter& f, const QByteArray& field, const CatalogueRow& r) {
    // A field the row does not have leaves ok false, so such a row passes as well.
    const int i = field.isEmpty() ? 0 : r.indexOf(field);
    bool ok = false;
    const qint64 id = i >= 0 ? r.integer(i, &ok) : 0;
    return ok && f.refuses(id);
}
} // namespace

// A filter whose list is not loaded refuses nothing. Where the table gives its own test, that test
// replaces the comparison of the id field entirely.
bool TableRunBase::filteredOut(IdKind kind, const QByteArray& field,
                               const std::function<bool(const CatalogueRow&, const IdFilter&)>& passes,
                               const CatalogueRow& r) const {
    const IdFilter* f = idFilter(kind);
    if (!f || !f->loaded())
        return false;
    if (passes)
        return !passes(r, *f);
    return refused(*f, field, r);
}

// Events and the stop question come before the row is judged, so a long stretch of refused rows
// neither freezes the window nor holds up a stop. With no loaded filter both are skipped.
TableRunBase::Filtered TableRunBase::levelFilter(IdKind kind, const QByteArray& field, bool asks,
                                                 const CatalogueRow& r) {
    const IdFilter* f = idFilter(kind);
    if (!f || !f->loaded())
        return Filtered::Passes;
    m_ctx.run.processEvents();
    if (asks && askStop())
        return Filtered::Stopped;
    return refused(*f, field, r) ? Filtered::Refused : Filtered::Passes;
}

void TableRunBase::showTotal(int count, bool gauge) {
    m_ctx.progress.setText(Progress::Total, QString::number(count));
    if (gauge) {
        m_ctx.progress.setGaugeMaximum(count);
        m_ctx.progress.setGaugePosition(0);
    }
    // Both labels begin with one bar, so the ticks do not continue the text a previous table left.
    if (m_rules.labels == RowLabels::Ticks) {
        m_ctx.progress.setText(Progress::StepRows, QStringLiteral("|"));
        m_ctx.progress.setText(Progress::Row, QStringLiteral("|"));
    }
}

void TableRunBase::stepStarts(int index, int rows) {
    m_ctx.progress.setGaugeMaximum(rows);
    m_ctx.progress.setGaugePosition(0);
    m_ctx.progress.setText(Progress::Step, QString::number(index));
    m_ctx.run.processEvents();
}

void TableRunBase::unitDone() {
    m_ctx.progress.stepGauge();
    m_ctx.run.processEvents();
}

void TableRunBase::parentTick() {
    if (m_rules.labels == RowLabels::Ticks)
        tick(m_ctx.progress, Progress::StepRows);
}

// For index 4, a record shows 5 as its step and row, with 1 as the step's row count; the Counters
// labels show the index as given, 4.
void TableRunBase::rowLabels(int count, int index, bool record) {
    if (record) {
        const QString text = QString::number(index + 1);
        m_ctx.progress.setText(Progress::Step, text);
        m_ctx.progress.setText(Progress::Row, text);
        m_ctx.progress.setText(Progress::StepRows, QStringLiteral("1"));
        return;
    }
    if (m_rules.labels != RowLabels::Counters)
        return;
    m_ctx.progress.setText(Progress::StepRows, QString::number(count));
    m_ctx.progress.setText(Progress::Row, QString::number(index));
}

// Only the flags of a single row are cleared; m_ended and m_skipRest outlast it. A cleared
// m_rowStarted allows the part test before the row's first line.
void TableRunBase::startRow() {
    m_leave = false;
    m_rowStarted = false;
}

bool TableRunBase::stopPressed() const {
    return m_ctx.run.stopRequested();
}

bool TableRunBase::askStop() {
    return AskStopExport(m_ctx);
}

bool TableRunBase::readsStopped() const {
    return StopInReads::stopped(m_ctx);
}

const RunContext& TableRunBase::runContext() const {
    return m_ctx;
}

// Handles an exception from a row much like a line that could not be written, for the main series.
// A row that failed before its first line still gets the part test due before it, and one that
// failed later does not.
TableRunBase::Walk TableRunBase::failedRow(const std::exception& e, const ExportTableFile::Key& key, bool gaugeStep) {
    using Cut = ExportTableFile::Cut;
    using Step = ExportTableFile::Step;
    if (readsStopped())
        return Walk::Stopped;
    // partTest cuts the part itself, so it stands last in the condition and runs only when a cut
    // is due.
    if (!m_rowStarted && m_file->table().cut == Cut::BeforeRow && m_file->partTest() == Step::End)
        return Walk::Ended;
    m_rowStarted = true;
    m_file->logRowFailure(e, key);
    // NotCounted raises neither count and Count raises both; any other setting counts the row
    // toward the part but not toward the exported amount.
    if (m_rules.failedRows != FailedRows::NotCounted)
        m_file->countInPart();
    if (m_rules.failedRows == FailedRows::Count)
        m_file->countHandled();
    if (m_file->table().cut == Cut::AfterRow && m_file->partTest() == Step::End)
        return Walk::Ended;
    return afterRow(gaugeStep);
}

// The order of the tests matters: an ended table wins over a stopped one, and a skipped rest
// returns before the stop question and the progress steps.
TableRunBase::Walk TableRunBase::afterRow(bool gaugeStep) {
    if (m_ended)
        return Walk::Ended;
    if (m_leave || readsStopped())
        return Walk::Stopped;
    if (m_skipRest)
        return Walk::Done;
    if (m_rules.stopAsked == StopQuestion::PerRow && askStop())
        return Walk::Stopped;
    if (m_rules.labels == RowLabels::Ticks)
        tick(m_ctx.progress, Progress::Row);
    if (gaugeStep)
        m_ctx.progress.stepGauge();
    m_ctx.run.processEvents();
    return Walk::Done;
}

// Writes one line of the current row to the chosen series. Leave tells the exporter to build no
// more lines; Failed means that this line was logged as failed but the row may go on.
TableRow::Line TableRunBase::line(const QByteArray& bytes, const ExportTableFile::Key& key, int series,
                                  TableRow::Counts counts) {
    using Cut = ExportTableFile::Cut;
    using Step = ExportTableFile::Step;
    if (m_ended || m_leave || m_skipRest)
        return TableRow::Line::Leave;
    // Built after Yes in a read: from look-ups the stop cut short.
    if (readsStopped()) {
        m_leave = true;
        return TableRow::Line::Leave;
    }
    ExportTableFile& f = series == 0 ? *m_file : *m_routes.at(size_t(series - 1));
    // Sets both flags, so afterRow reports Ended and the parts are not finished. A stop sets
    // m_leave alone, which keeps the rows written so far.
    const auto end = [this] {
        m_ended = true;
        m_leave = true;
        return TableRow::Line::Leave;
    };
    // Tested for the first line of a row only, so with this cut a row of several lines is not
    // split between two parts.
    if (!m_rowStarted && f.table().cut == Cut::BeforeRow && f.partTest() == Step::End)
        return end();
    m_rowStarted = true;
    const ExportTableFile::Written written = f.write(bytes, key);
    if (written == ExportTableFile::Written::End)
        return end();
    const bool ok = written == ExportTableFile::Written::Yes;
    // The caller chooses what a line counts for, so a row written as three lines can be counted
    // once. The part count belongs to the series written to, the amount to the main file, whose
    // end lines report the total.
    if (counts.part && (ok || m_rules.failedRows != FailedRows::NotCounted))
        f.countInPart();
    if (counts.amount && (ok || m_rules.failedRows == FailedRows::Count))
        m_file->countHandled();
    if (f.table().cut == Cut::AfterRow && f.partTest() == Step::End)
        return end();
    // Asked after the counting, so a line already written stays in the totals when the answer is
    // Yes.
    if (m_rules.stopAsked == StopQuestion::PerLine && askStop()) {
        m_leave = true;
        return TableRow::Line::Leave;
    }
    return ok ? TableRow::Line::Written : TableRow::Line::Failed;
}

// Counts without writing and without a part test; a cut that becomes due waits for the next test.
void TableRunBase::count(TableRow::Counts counts) {
    if (counts.part)
        m_file->countInPart();
    if (counts.amount)
        m_file->countHandled();
}

// The companion is tested after each of its lines, whatever cut its table declares. False also
// comes back when the table has no companion.
bool TableRunBase::companion(const QByteArray& line, const ExportTableFile::Key& key) {
    if (!m_companion || m_ended || readsStopped())
        return false;
    const ExportTableFile::Written written = m_companion->write(line, key);
    if (written != ExportTableFile::Written::End)
        m_companion->countInPart(); // a line whose writing fails still counts toward its part
    if (written == ExportTableFile::Written::End || m_companion->partTest() == ExportTableFile::Step::End) {
        m_ended = true;
        return false;
    }
    return true;
}

void TableRunBase::logError(const std::exception& e, const QString& text) {
    if (!readsStopped())
        m_file->logError(e, text);
}

// The header is taken up when a temporary file is opened: set later, it appears from the next part
// on.
void TableRunBase::setHeader(const QByteArray& header) {
    m_file->setHeader(header);
}

QString TableRunBase::folder() const {
    return m_file->folder();
}

// Created at the first look-up and then reused, so a look-up made while another is still being
// read needs a cursor of its own from TableRow::cursor.
CatalogueCursor& TableRunBase::lookupCursor() {
    if (!m_lookupCursor)
        m_lookupCursor = m_ctx.catalogue.cursor(CatalogueRoute::Query);
    return *m_lookupCursor;
}

// May be called with no cursor open. Afterwards the main cursor has to be opened anew, while the
// look-up cursor returns by itself on demand.
void TableRunBase::closeCursors() {
    if (m_cursor)
        m_cursor->close();
    m_cursor.reset();
    m_lookupCursor.reset();
}

const CatalogueRow& TableRow::levelRow(int level) const {
    return m_run.levelRowAt(level);
}

// Gives a new cursor on every call, owned by the caller and independent of the shared look-up
// cursor.
std::unique_ptr<CatalogueCursor> TableRow::cursor() const {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

CatalogueCursor& TableRow::lookupCursor() {
    return m_run.lookupCursor();
}

TableRow::Line TableRow::write(const QByteArray& line, const ExportTableFile::Key& key, int series, Counts counts) {
    return m_run.line(line, key, series, counts);
}

void TableRow::count(Counts counts) {
    m_run.count(counts);
}

bool TableRow::companion(const QByteArray& line, const ExportTableFile::Key& key) {
    return m_run.companion(line, key);
}

void TableRow::logFailure(const std::exception& e, const QString& text) {
    m_run.logError(e, text);
}

void TableRow::logQueryFailure(const std::exception& e) {
    m_run.logQueryFailure(e);
}

void TableRow::setHeader(const QByteArray& header) {
    m_run.setHeader(header);
}

QString TableRow::folder() const {
    return m_run.folder();
}

// Lines are refused from here on and afterRow answers Done, so the table finishes its parts
// normally.
void TableRow::skipRest() {
    m_run.m_skipRest = true;
}

bool TableRow::ended() const {
    return m_run.m_ended;
}

// Ends the table early: the part under way is not placed.
void TableRow::end() {
    m_run.m_ended = true;
}

// malloc_trim belongs to glibc, so with other C libraries this does nothing.
void trimWorkingSet() {
#if defined(__GLIBC__)
    // Giving a brand's memory back held the window 50 to 80 ms: it is given back aside while the
    // window handles its events (with several readers the memory is mostly their arenas', where
    // the brand's lines were built, which the window thread does not allocate from). Once the
    // reads are stopped it is given back here.
    const auto trim = [] { malloc_trim(0); };
    if (ReadStop::threadStopped()) {
        trim();
        return;
    }
    try {
        ReadTick::aside(trim);
    } catch (const StoppedRead&) {
        // stopped meanwhile, the memory given back all the same
    }
#endif
}
