#include "catalogue/IdWindowReader.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/OdbcConnection.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

struct IdWindowReader::Shared {
    struct Result {
        std::unique_ptr<WindowRows> rows;
        std::exception_ptr error;
        std::any lookups;
        std::exception_ptr lookupsError;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Result> results; // by window
    std::vector<char> done;
    size_t nextToTake = 0;
    size_t handedOver = 0;
    size_t backlog = 1;
    bool stopping = false;
    // The work of the windows read from now on (set late, while the readers read).
    std::shared_ptr<const CatalogueCursor::WindowWork> work;
    bool workMayBeLeft = false;
    std::vector<std::thread> threads;
};

int IdWindowReader::defaultReaders() {
    const unsigned cores = std::thread::hardware_concurrency();
    return qBound(2, int(cores / 2), 4);
}

IdWindowReader::IdWindowReader(CatalogueConnection& connection, IdWindowWalk walk, const QueryText& query, int readers,
                               int backlog)
    : m_connection(connection), m_readers(qBound(1, readers, 8)) {
    while (walk.hasNext())
        m_windows.push_back(walk.next());
    // The texts are made here, on the caller's thread: the exporter's function need not be
    // thread-safe.
    m_sql.reserve(m_windows.size());
    for (const IdWindowWalk::Window& w : m_windows)
        m_sql.push_back(query(w));
    start(backlog);
    if (m_shared)
        findBoundQuery(query);
}

namespace {

// Bounds no window has: where the exporter writes them into its text they mark the parameters.
constexpr qint64 MarkLower = 7318530717958647691LL, MarkUpper = 7318530717958647693LL;

// Whether the position lies outside every quoted literal of the text.
bool outsideLiterals(const QString& text, qsizetype pos) {
    return text.left(pos).count(QLatin1Char('\'')) % 2 == 0;
}

// The next bound mark in the text from a position: where (-1 for none) and whether the upper.
struct Mark {
    qsizetype at = -1;
    bool upper = false;
    qsizetype end() const { return at + QString::number(upper ? MarkUpper : MarkLower).size(); }
};
Mark nextMark(const QString& text, qsizetype from) {
    const qsizetype l = text.indexOf(QString::number(MarkLower), from);
    const qsizetype u = text.indexOf(QString::number(MarkUpper), from);
    const qsizetype at = l < 0 ? u : u < 0 ? l : qMin(l, u);
    return {at, at >= 0 && at == u};
}

} // namespace

// Preparing a long window query once per window cost as much as reading the window's rows: when
// the text of every window is one text with the window's bounds written in, each reader prepares
// it once and binds the bounds. A window whose text is otherwise runs as its text.
void IdWindowReader::findBoundQuery(const QueryText& query) {
    QString probe;
    try {
        probe = query({0, MarkLower, MarkUpper});
    } catch (...) {
        return; // an exporter that cannot write such bounds has its windows run as texts
    }
    // The pieces of the text between the bounds, and which bound follows each piece.
    std::vector<QString> pieces;
    auto bound = std::make_unique<BoundQuery>();
    for (qsizetype from = 0;;) {
        const Mark m = nextMark(probe, from);
        if (m.at < 0) {
            pieces.push_back(probe.mid(from));
            break;
        }
        if (!outsideLiterals(probe, m.at))
            return;
        pieces.push_back(probe.mid(from, m.at - from));
        bound->upper.push_back(m.upper);
        from = m.end();
    }
    if (bound->upper.empty())
        return;
    // The catalogue's rewrite must keep the marks as they were, outside literals, in their order.
    const QString rewritten = m_connection.sqlFor(probe);
    QString sql;
    size_t marks = 0;
    for (qsizetype from = 0;;) {
        const Mark m = nextMark(rewritten, from);
        if (m.at < 0) {
            sql += rewritten.mid(from);
            break;
        }
        if (marks >= bound->upper.size() || bound->upper[marks] != m.upper || !outsideLiterals(rewritten, m.at))
            return;
        sql += rewritten.mid(from, m.at - from);
        sql += QLatin1Char('?');
        ++marks;
        from = m.end();
    }
    if (marks != bound->upper.size())
        return;
    bound->sql = sql;
    bound->fits.assign(m_windows.size(), 0);
    bool any = false;
    QString text;
    for (size_t k = 0; k < m_windows.size(); ++k) {
        text.resize(0);
        for (size_t i = 0; i < pieces.size(); ++i) {
            text += pieces[i];
            if (i < bound->upper.size())
                text += QString::number(bound->upper[i] ? m_windows[k].upper : m_windows[k].lower);
        }
        bound->fits[k] = text == m_sql[k];
        any = any || bound->fits[k];
    }
    if (any)
        m_bound = std::move(bound);
}

namespace {

// A text cut at its numbers: the pieces between them (one more than the numbers) and the numbers,
// those written alone outside literals (not part of a name, a decimal or a quoted text).
struct NumberedText {
    std::vector<QStringView> pieces;
    std::vector<QStringView> numbers;
};

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

NumberedText numberedText(const QString& text) {
    NumberedText out;
    const QStringView t(text);
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || !isDigit(t[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < t.size() && isDigit(t[end]))
            ++end;
        if ((i == 0 || !isNamePart(t[i - 1])) && (end == t.size() || !isNamePart(t[end]))) {
            out.pieces.push_back(t.mid(from, i - from));
            out.numbers.push_back(t.mid(i, end - i));
            from = end;
        }
        i = end;
    }
    out.pieces.push_back(t.mid(from));
    return out;
}

// Marks of the list's parameters: MarkBase + the parameter's index.
constexpr qint64 MarkBase = 7318530717958647000LL;
const QString MarkPrefix = QStringLiteral("7318530717958647");

} // namespace

// The window queries of a walk an exporter worked out itself come as a list of texts: where they
// are one text with other numbers written in, each reader prepares it once and binds them.
void IdWindowReader::findListBoundQuery() {
    if (m_sql.size() < 2 || m_sql[0].contains(MarkPrefix))
        return;
    const NumberedText first = numberedText(m_sql[0]);
    std::vector<NumberedText> texts;
    std::vector<char> varies(first.numbers.size(), 0);
    texts.reserve(m_sql.size());
    for (const QString& sql : m_sql) {
        texts.push_back(numberedText(sql));
        const NumberedText& t = texts.back();
        if (t.pieces != first.pieces)
            return;
        for (size_t i = 0; i < t.numbers.size(); ++i)
            varies[i] = varies[i] || t.numbers[i] != first.numbers[i];
    }
    // The probe: the first text with a mark for each number that varies.
    std::vector<size_t> varying;
    QString probe;
    for (size_t i = 0; i < first.numbers.size(); ++i) {
        probe += first.pieces[i];
        if (!varies[i]) {
            probe += first.numbers[i];
            continue;
        }
        probe += QString::number(MarkBase + qint64(varying.size()));
        varying.push_back(i);
    }
    probe += first.pieces.back();
    if (varying.empty() || varying.size() >= 1000)
        return;
    // Numbers that a parameter gives back as they were written: no leading zero, within range.
    for (const NumberedText& t : texts)
        for (size_t i : varying)
            if (t.numbers[i].size() > 18 || (t.numbers[i].size() > 1 && t.numbers[i][0] == QLatin1Char('0')))
                return;
    // The catalogue's rewrite must keep each mark once, outside literals.
    const QString rewritten = m_connection.sqlFor(probe);
    auto bound = std::make_unique<BoundQuery>();
    std::vector<size_t> order; // the varying number of each parameter
    std::vector<char> seen(varying.size(), 0);
    qsizetype from = 0;
    for (qsizetype at = rewritten.indexOf(MarkPrefix); at >= 0; at = rewritten.indexOf(MarkPrefix, from)) {
        const qsizetype end = at + 19;
        if (end > rewritten.size() || (at > 0 && isDigit(rewritten[at - 1])) ||
            (end < rewritten.size() && isDigit(rewritten[end])) || !outsideLiterals(rewritten, at))
            return;
        bool ok = false;
        const qint64 j = QStringView(rewritten).mid(at, 19).toLongLong(&ok) - MarkBase;
        if (!ok || j < 0 || j >= qint64(varying.size()) || seen[size_t(j)])
            return;
        seen[size_t(j)] = 1;
        order.push_back(varying[size_t(j)]);
        bound->sql += QStringView(rewritten).mid(from, at - from);
        bound->sql += QLatin1Char('?');
        from = end;
    }
    bound->sql += QStringView(rewritten).mid(from);
    if (order.size() != varying.size())
        return;
    bound->fits.assign(m_windows.size(), 1);
    for (const NumberedText& t : texts) {
        std::vector<qint64> values;
        for (size_t i : order)
            values.push_back(t.numbers[i].toLongLong());
        bound->numbers.push_back(std::move(values));
    }
    m_bound = std::move(bound);
}

// Runs window k as the bound statement on the reader; false when it must run as its text.
bool IdWindowReader::runBound(size_t k, CatalogueReader& reader, Bound& bound) {
    if (!m_bound || !m_bound->fits[k] || bound == Bound::Off)
        return false;
    try {
        std::vector<CatalogueReader::Kind> before;
        const bool first = bound == Bound::NotPrepared;
        if (first) {
            reader.prepare(m_bound->sql);
            before = reader.preparedKinds();
            bound = Bound::Prepared;
        }
        if (!m_bound->numbers.empty()) {
            for (size_t i = 0; i < m_bound->numbers[k].size(); ++i)
                reader.bindValue(int(i), QVariant(m_bound->numbers[k][i]));
        }
        for (size_t i = 0; i < m_bound->upper.size(); ++i)
            reader.bindValue(int(i), QVariant(qint64(m_bound->upper[i] ? m_windows[k].upper : m_windows[k].lower)));
        reader.execute();
        if (first) {
            // Columns typed after the values of the first window would keep that type for the
            // windows after it, where their own texts type them anew: such a query runs as texts.
            std::vector<CatalogueReader::Kind> after;
            for (int i = 0; i < reader.fieldCount(); ++i)
                after.push_back(reader.kind(i));
            if (after != before) {
                reader.close();
                bound = Bound::Off;
                return false;
            }
        }
        return true;
    } catch (const CatalogueError&) {
        // The driver would not take the statement: the window's text says what fails.
        reader.close();
        bound = Bound::Off;
        return false;
    }
}

// Reads window k's rows on a reader thread: its bound statement when it may and fits, else its text.
void IdWindowReader::readWindow(size_t k, CatalogueReader& reader, Bound& bound, bool mayBind, WindowRows& rows) {
    if (!mayBind || !runBound(k, reader, bound)) {
        if (bound == Bound::Prepared)
            bound = Bound::NotPrepared; // the text takes the reader's statement
        reader.exec(m_connection.sqlFor(m_sql[k]));
    }
    while (reader.next())
        rows.append(reader.row());
}

IdWindowReader::IdWindowReader(CatalogueConnection& connection, std::vector<QString> texts, int readers, int backlog)
    : m_connection(connection), m_sql(std::move(texts)), m_readers(qBound(1, readers, 8)) {
    m_windows.reserve(m_sql.size());
    for (size_t k = 0; k < m_sql.size(); ++k)
        m_windows.push_back({int(k), qint64(k), qint64(k)});
    start(backlog);
    if (m_shared)
        findListBoundQuery();
}

void IdWindowReader::start(int backlog) {
    if (m_readers == 1 || m_windows.size() < 2) {
        m_readers = 1;
        return;
    }
    m_shared = std::make_shared<Shared>();
    m_shared->results.resize(m_windows.size());
    m_shared->done.assign(m_windows.size(), 0);
    m_shared->backlog = size_t(backlog > 0 ? backlog : 16 * m_readers);
}

// The readers start with the first window asked for, so that the look-ups can be set before.
void IdWindowReader::startThreads() {
    if (!m_shared || !m_shared->threads.empty())
        return;
    for (int i = 0; i < m_readers; ++i)
        m_shared->threads.emplace_back([this] { work(); });
}

bool IdWindowReader::setLookups(CatalogueCursor::WindowWork f, bool mayBeLeft) {
    // Readers that started early have read windows without it: only work that may be left
    // undone can come late.
    if (!m_shared || (!m_shared->threads.empty() && !mayBeLeft))
        return false;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->work = std::make_shared<const CatalogueCursor::WindowWork>(std::move(f));
    m_shared->workMayBeLeft = mayBeLeft;
    return true;
}

void IdWindowReader::startReading() {
    startThreads();
}

std::any IdWindowReader::takeLookups() {
    if (m_lookupsError)
        std::rethrow_exception(std::exchange(m_lookupsError, nullptr));
    return std::exchange(m_currentLookups, std::any());
}

IdWindowReader::~IdWindowReader() {
    stop();
    if (m_shared) {
        for (std::thread& t : m_shared->threads)
            t.join();
    }
}

void IdWindowReader::stop() {
    m_stopped = true;
    if (!m_shared)
        return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->changed.notify_all();
}

// One reader thread: its own connection, then window after window until none is left.
void IdWindowReader::work() {
    Shared& s = *m_shared;
    std::unique_ptr<OdbcConnection> connection;
    std::exception_ptr connectionError;
    try {
        connection = m_connection.openReaderConnection();
    } catch (...) {
        connectionError = std::current_exception();
    }
    std::unique_ptr<CatalogueReader> reader;
    std::unique_ptr<CatalogueCursor> lookupCursor; // the look-up queries, beside the windows' reader
    Bound bound = Bound::NotPrepared;
    if (connection)
        reader = std::make_unique<CatalogueReader>(*connection);
    for (;;) {
        size_t k = 0;
        std::shared_ptr<const CatalogueCursor::WindowWork> work;
        bool mayBeLeft = false;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&] {
                return s.stopping || s.nextToTake >= m_windows.size() || s.nextToTake < s.handedOver + s.backlog;
            });
            if (s.stopping || s.nextToTake >= m_windows.size())
                return;
            k = s.nextToTake++;
            work = s.work;
            mayBeLeft = s.workMayBeLeft;
        }
        if (work && connection && !lookupCursor)
            lookupCursor = readerCursor(*connection, [this](const QString& sql) { return m_connection.sqlFor(sql); });
        Shared::Result r;
        r.rows = std::make_unique<WindowRows>();
        if (connectionError) {
            r.error = connectionError;
        } else {
            try {
                // Measured: a reader whose connection held no statement but the windows' prepared
                // one began every window with its page cache filled anew (four times the page
                // faults on the cross references, slower than preparing each text); one that
                // also runs look-ups kept its cache.
                readWindow(k, *reader, bound, work != nullptr, *r.rows);
            } catch (...) {
                r.error = std::current_exception();
                reader->close();
                if (bound == Bound::Prepared)
                    bound = Bound::NotPrepared;
            }
            // The window the caller takes next is left to it: it does that window's work while the
            // readers go on, so that neither waits for the other where the work is a big share.
            bool left = false;
            if (mayBeLeft) {
                std::lock_guard<std::mutex> lock(s.mutex);
                left = k <= s.handedOver;
            }
            if (!r.error && work && lookupCursor && r.rows->size() > 0 && !left) {
                try {
                    r.lookups = (*work)(m_windows[k], *r.rows, *lookupCursor);
                } catch (...) {
                    r.lookupsError = std::current_exception();
                }
                lookupCursor->close();
            }
        }
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.results[k] = std::move(r);
            s.done[k] = 1;
        }
        s.changed.notify_all();
        // Without a connection this reader has said so once, in the window it took; the others
        // go on with the rest (the caller stops at the first failed window anyway).
        if (connectionError)
            return;
    }
}

bool IdWindowReader::nextWindow() {
    m_row.reset();
    m_rows.reset();
    m_currentLookups.reset();
    m_lookupsError = nullptr;
    if (m_stopped || m_next >= m_windows.size())
        return false;
    m_current = m_next++;
    if (!m_shared) {
        if (!m_query)
            m_query = std::make_unique<CatalogueQuery>(m_connection);
        auto rows = std::make_unique<WindowRows>();
        m_query->open(m_sql[m_current]);
        while (!m_query->eof()) {
            rows->append(m_query->row());
            m_query->next();
        }
        m_rows = std::move(rows);
    } else {
        startThreads();
        Shared& s = *m_shared;
        Shared::Result r;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.changed.wait(lock, [&] { return s.done[m_current] != 0; });
            r = std::move(s.results[m_current]);
            s.handedOver = m_current + 1;
        }
        s.changed.notify_all();
        if (r.error)
            std::rethrow_exception(r.error);
        m_rows = std::move(r.rows);
        m_currentLookups = std::move(r.lookups);
        m_lookupsError = r.lookupsError;
    }
    m_row = std::make_unique<WindowRows::Row>(*m_rows);
    m_rowIndex = -1;
    return true;
}

bool IdWindowReader::nextRow() {
    if (!m_rows || m_rowIndex + 1 >= m_rows->size())
        return false;
    m_row->moveTo(++m_rowIndex);
    return true;
}

namespace {

class WindowCursor : public CatalogueCursor {
public:
    WindowCursor(std::unique_ptr<CatalogueConnection> own, CatalogueConnection& connection, IdWindowWalk walk,
                 const IdWindowReader::QueryText& query, int readers)
        : m_own(std::move(own)), m_reader(std::make_unique<IdWindowReader>(connection, walk, query, readers)) {}
    WindowCursor(CatalogueConnection& connection, std::vector<QString> texts, int readers)
        // A text of a list is one small query, not a window of a big table: read further ahead,
        // so that one slow text does not leave the other readers waiting.
        : m_reader(std::make_unique<IdWindowReader>(connection, std::move(texts), readers, 16 * readers)) {}
    ~WindowCursor() override { m_reader.reset(); }

    void open(const QString& sql) override {
        m_atEnd = true;
        if (!m_reader->nextWindow())
            throw CatalogueError(QStringLiteral("No window left to read"), sql);
        if (m_reader->queryText() != sql)
            throw CatalogueError(QStringLiteral("The windows are asked for out of their order"), sql);
        m_atEnd = !m_reader->nextRow();
    }
    bool atEnd() const override { return m_atEnd; }
    void next() override { m_atEnd = !m_reader->nextRow(); }
    const CatalogueRow& row() const override {
        if (m_atEnd)
            throw CatalogueError(QStringLiteral("No current row to read (end of the result)"));
        return m_reader->row();
    }
    void close() override { m_atEnd = true; }
    int count() const override { return m_reader->rowsInWindow(); }
    bool readWindowWork(WindowWork f, bool mayBeLeft) override { return m_reader->setLookups(std::move(f), mayBeLeft); }
    std::any windowLookups() override { return m_reader->takeLookups(); }
    void startReading() override { m_reader->startReading(); }

private:
    std::unique_ptr<CatalogueConnection> m_own;
    std::unique_ptr<IdWindowReader> m_reader;
    bool m_atEnd = true;
};

} // namespace

std::unique_ptr<CatalogueCursor> idWindowCursor(CatalogueConnection& connection, IdWindowWalk walk,
                                                const IdWindowReader::QueryText& query, int readers) {
    return std::make_unique<WindowCursor>(nullptr, connection, walk, query, readers);
}

std::unique_ptr<CatalogueCursor> idWindowCursor(std::unique_ptr<CatalogueConnection> connection, IdWindowWalk walk,
                                                const IdWindowReader::QueryText& query, int readers) {
    CatalogueConnection& c = *connection;
    return std::make_unique<WindowCursor>(std::move(connection), c, walk, query, readers);
}

std::unique_ptr<CatalogueCursor> queryListCursor(CatalogueConnection& connection, std::vector<QString> texts,
                                                 int readers) {
    return std::make_unique<WindowCursor>(connection, std::move(texts), readers);
}
