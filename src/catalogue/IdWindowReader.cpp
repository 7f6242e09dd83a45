#include "catalogue/IdWindowReader.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"
#include "catalogue/ReaderStep.h"
#include "platform/WorkQueue.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

struct IdWindowReader::Shared {
    struct Result {
        std::unique_ptr<WindowRows> rows;
        std::exception_ptr error;
        std::any lookups;
        std::exception_ptr lookupsError;
        qint64 bytes = 0;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Result> results; // by window (a cut's grow as its windows are taken)
    std::vector<char> done;
    // A cut: held by the reader taking a window until its rows are cut, so that the windows are
    // cut from the one result in the order they are taken.
    std::mutex cutting;
    bool cutEnded = false;
    size_t cutSteps = 0; // the cut's windows, once it ended
    size_t nextToTake = 0;
    size_t handedOver = 0;
    size_t textsMade = 0; // no reader takes a window whose text is not made yet
    size_t backlog = 1;
    qint64 backlogBytes = 0;
    qint64 heldBytes = 0; // rows read and not handed over yet
    bool stopping = false;
    // The readers' reads and those of the threads their work spreads to: stop() ends them where
    // they stand, so that no step under way is waited for.
    ReadStop reads;
    size_t working = 0; // readers not ended yet
    // The work of the windows read from now on (set late, while the readers read).
    std::shared_ptr<const CatalogueCursor::StepWork> work;
    std::vector<std::thread> threads;
};

int IdWindowReader::defaultReaders() {
    const unsigned cores = std::thread::hardware_concurrency();
    return qBound(2, int(cores / 2), 4);
}

IdWindowReader::IdWindowReader(CatalogueConnection& connection, IdWindowWalk walk, const QueryText& query, int readers,
                               int backlog)
    : m_connection(&connection), m_textOf(query), m_readers(qBound(1, readers, 8)) {
    while (walk.hasNext())
        m_windows.push_back(walk.next());
    // The texts are made on the caller's thread (the exporter's function need not be thread-safe),
    // each as its window comes within the readers' reach: thousands of them made here held the
    // window a tenth of a second and more at the table's start.
    m_sql.resize(m_windows.size());
    start(backlog);
    if (m_shared)
        findBoundQuery(query);
    makeTexts(m_shared ? m_shared->backlog : 1);
}

IdWindowReader::IdWindowReader(CatalogueConnection& connection, std::vector<QString> texts, int readers, int backlog)
    : IdWindowReader(connection, Series{std::move(texts)}, readers, backlog) {
    if (m_shared)
        findListBoundQuery();
}

IdWindowReader::IdWindowReader(CatalogueConnection& connection, Series series, int readers, int backlog)
    : m_connection(&connection), m_sql(std::move(series.texts)), m_texts(m_sql.size()),
      m_readers(qBound(1, readers, 8)) {
    m_windows.reserve(m_sql.size());
    for (size_t k = 0; k < m_sql.size(); ++k)
        m_windows.push_back({int(k), qint64(k), qint64(k)});
    start(backlog);
}

IdWindowReader::IdWindowReader(Cut cut, int backlog)
    : m_cut(std::make_unique<Cut>(std::move(cut))), m_readers(qBound(1, int(m_cut->cursors.size()), 8)) {
    m_cut->rowsPerStep = qMax(1, m_cut->rowsPerStep);
    start(backlog);
}

void IdWindowReader::start(int backlog) {
    // A single step is read on a reader too: its work (a brand read in one pass, lines built
    // there) is what makes it cheaper, not the reading ahead.
    if (m_readers == 1 || (!m_cut && m_windows.empty())) {
        m_readers = 1;
        return;
    }
    m_shared = std::make_shared<Shared>();
    m_shared->results.resize(m_windows.size());
    m_shared->done.assign(m_windows.size(), 0);
    m_shared->backlog = size_t(backlog > 0 ? backlog : 16 * m_readers);
    m_shared->backlogBytes = m_backlogBytes;
    m_shared->textsMade = m_cut ? std::numeric_limits<size_t>::max() : m_texts;
}

void IdWindowReader::makeTexts(size_t upTo) {
    upTo = qMin(upTo, m_windows.size());
    if (!m_textOf || m_textError || m_texts >= upTo)
        return;
    try {
        for (; m_texts < upTo; ++m_texts) {
            m_sql[m_texts] = m_textOf(m_windows[m_texts]);
            if (m_bound)
                fitBound(m_texts);
        }
    } catch (...) {
        m_textError = std::current_exception();
    }
    if (!m_shared)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->textsMade = m_texts;
    }
    m_shared->changed.notify_all();
}

void IdWindowReader::setBacklogBytes(qint64 bytes) {
    m_backlogBytes = qMax<qint64>(0, bytes);
    if (!m_shared)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->backlogBytes = m_backlogBytes;
    }
    m_shared->changed.notify_all();
}

qint64 IdWindowReader::backlogBytes() const {
    return m_backlogBytes;
}

// The readers start with the first window asked for, so that the look-ups can be set before.
void IdWindowReader::startThreads() {
    if (!m_shared || !m_shared->threads.empty())
        return;
    // No more readers than steps may be read at once: one more would only hold a connection
    // and its page cache.
    const size_t readers = qMin(size_t(m_readers), m_shared->backlog);
    for (size_t i = 0; i < readers; ++i) {
        const auto working = [this](int by) {
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->working += size_t(by);
        };
        working(1);
        try {
            m_shared->threads.emplace_back([this, i] { work(i); });
        } catch (...) {
            working(-1);
            throw;
        }
    }
}

bool IdWindowReader::setLookups(CatalogueCursor::WindowWork f, bool mayBeLeft) {
    return setStepWork(CatalogueCursor::onWindowRows(std::move(f), mayBeLeft), mayBeLeft);
}

bool IdWindowReader::setStepWork(CatalogueCursor::StepWork f, bool mayBeLeft) {
    // Readers that started early have read windows without it: only work that may be left
    // undone can come late.
    if (!m_shared || (!m_shared->threads.empty() && !mayBeLeft))
        return false;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->work = std::make_shared<const CatalogueCursor::StepWork>(std::move(f));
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
    if (!m_shared)
        return;
    Shared& s = *m_shared;
    {
        // A query that was about to begin when the stop came is interrupted once it runs.
        std::unique_lock<std::mutex> lock(s.mutex);
        WorkWait::until(
            lock, s.changed, [&] { return s.working == 0; },
            [&s] {
                s.reads.stop();
                return true;
            },
            std::chrono::milliseconds(20));
    }
    for (std::thread& t : s.threads)
        t.join();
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
    m_shared->reads.stop();
}

// A window cut from a streaming result is {k, k, k}, as a series item is.
IdWindowWalk::Window IdWindowReader::windowAt(size_t k) const {
    return m_cut ? IdWindowWalk::Window{int(k), qint64(k), qint64(k)} : m_windows[k];
}

// Whether every step is taken (under the lock).
bool IdWindowReader::allTaken() const {
    const Shared& s = *m_shared;
    return m_cut ? s.cutEnded : s.nextToTake >= m_windows.size();
}

namespace {

// The next window of a cut: at most n rows, the cursor left on the first row after them.
void cutWindow(CatalogueCursor& rows, int n, WindowRows& into) {
    for (int i = 0; i < n && !rows.atEnd(); ++i, rows.next())
        into.append(rows.row());
}

} // namespace

// One reader thread: its own connection (a cut's reader: its cursor), then step after step until
// none is left.
void IdWindowReader::work(size_t index) {
    Shared& s = *m_shared;
    const ReadStop::Scope readsStop(&s.reads);
    struct Ended {
        Shared& s;
        ~Ended() {
            {
                const std::lock_guard<std::mutex> lock(s.mutex);
                --s.working;
            }
            s.changed.notify_all();
        }
    } ended{s};
    std::unique_ptr<OdbcConnection> connection;
    std::exception_ptr connectionError;
    if (!m_cut) {
        try {
            connection = m_connection->openReaderConnection();
        } catch (...) {
            connectionError = std::current_exception();
        }
    }
    std::unique_ptr<CatalogueReader> reader;
    std::unique_ptr<CatalogueCursor> lookupCursor; // the look-up queries, beside the steps' reader
    Bound bound = Bound::NotPrepared;
    if (connection)
        reader = std::make_unique<CatalogueReader>(*connection);
    const auto cursor = [&]() -> CatalogueCursor& {
        if (m_cut)
            return *m_cut->cursors[index];
        if (!lookupCursor)
            lookupCursor = readerCursor(*connection, [this](const QString& sql) { return m_connection->sqlFor(sql); });
        return *lookupCursor;
    };
    for (;;) {
        size_t k = 0;
        std::shared_ptr<const CatalogueCursor::StepWork> work;
        std::unique_lock<std::mutex> cutting;
        if (m_cut)
            cutting = std::unique_lock<std::mutex>(s.cutting);
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            // The step the caller waits for is taken whatever the rows held; the others wait
            // while the rows read ahead hold more than their share of memory.
            s.changed.wait(lock, [&] {
                return s.stopping || allTaken() ||
                       (s.nextToTake < s.handedOver + s.backlog && s.nextToTake < s.textsMade &&
                        (s.nextToTake <= s.handedOver || s.heldBytes < s.backlogBytes));
            });
            if (s.stopping || allTaken())
                return;
            k = s.nextToTake++;
            if (m_cut && s.results.size() <= k) {
                s.results.resize(k + 1);
                s.done.resize(k + 1, 0);
            }
            work = s.work;
        }
        WindowRows cut;
        std::exception_ptr cutError;
        if (m_cut) {
            bool none = false, end = true;
            try {
                none = m_cut->rows.atEnd();
                if (!none) {
                    cutWindow(m_cut->rows, m_cut->rowsPerStep, cut);
                    end = m_cut->rows.atEnd();
                }
            } catch (...) {
                cutError = std::current_exception();
            }
            if (end) {
                {
                    const std::lock_guard<std::mutex> lock(s.mutex);
                    s.cutEnded = true;
                    s.cutSteps = none ? k : k + 1;
                }
                s.changed.notify_all();
            }
            cutting.unlock();
            if (none)
                return;
        }
        // Measured: a reader whose connection held no statement but the windows' prepared one
        // began every window with its page cache filled anew (four times the page faults on the
        // cross references, slower than preparing each text); one that also runs look-ups kept
        // its cache.
        if (work && connection)
            cursor();
        Shared::Result r;
        if (connectionError) {
            r.error = connectionError;
        } else {
            const bool mayBind = work != nullptr;
            ReaderStep step(
                windowAt(k), m_cut ? m_cutText : m_sql[k],
                [&](WindowRows& rows) {
                    if (m_cut) {
                        if (cutError)
                            std::rethrow_exception(cutError);
                        rows = std::move(cut);
                        return;
                    }
                    try {
                        readWindow(k, *reader, bound, mayBind, rows);
                    } catch (...) {
                        reader->close();
                        if (bound == Bound::Prepared)
                            bound = Bound::NotPrepared;
                        throw;
                    }
                },
                [&] {
                    const std::lock_guard<std::mutex> lock(s.mutex);
                    return k <= s.handedOver;
                },
                cursor, int(index));
            // A window whose rows could not be cut has no work done.
            if (work && !cutError) {
                try {
                    r.lookups = (*work)(step);
                } catch (...) {
                    r.lookupsError = std::current_exception();
                }
                // A cut's cursors stay as the work left them: closing them after each window gave
                // the readers' page cache up (measured on the use-for-cars table, a fifth more CPU).
                if (lookupCursor)
                    lookupCursor->close();
            }
            if (!step.hasRows() && !step.readError()) {
                try {
                    step.rows();
                } catch (...) {
                    // the step's own failure, below
                }
            }
            if (step.readError()) {
                r.error = step.readError();
                r.lookups.reset();
                r.lookupsError = nullptr;
            }
            r.rows = step.takeRows();
        }
        if (!r.rows)
            r.rows = std::make_unique<WindowRows>();
        r.bytes = r.rows->byteSize();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.heldBytes += r.bytes;
            s.results[k] = std::move(r);
            s.done[k] = 1;
        }
        s.changed.notify_all();
        // Without a connection this reader has said so once, in the step it took; the others go
        // on with the rest (the caller stops at the first failed step anyway).
        if (connectionError)
            return;
    }
}

bool IdWindowReader::nextWindow() {
    m_row.reset();
    m_rows.reset();
    m_currentLookups.reset();
    m_lookupsError = nullptr;
    if (m_stopped || (!m_cut && m_next >= m_windows.size()))
        return false;
    m_current = m_next++;
    m_window = windowAt(m_current);
    if (!m_cut) {
        // The readers may take the windows up to the backlog past this one.
        makeTexts(m_current + 1 + (m_shared ? m_shared->backlog : 0));
        if (m_current >= m_texts) {
            m_stopped = true;
            std::rethrow_exception(m_textError);
        }
    }
    if (!m_shared) {
        auto rows = std::make_unique<WindowRows>();
        if (m_cut) {
            if (m_cut->rows.atEnd())
                return false;
            try {
                cutWindow(m_cut->rows, m_cut->rowsPerStep, *rows);
            } catch (...) {
                m_stopped = true; // no window after rows that failed
                throw;
            }
        } else {
            if (!m_query)
                m_query = std::make_unique<CatalogueQuery>(*m_connection);
            m_query->open(m_sql[m_current]);
            while (!m_query->eof()) {
                rows->append(m_query->row());
                m_query->next();
            }
        }
        m_rows = std::move(rows);
    } else {
        startThreads();
        Shared& s = *m_shared;
        Shared::Result r;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            const auto ready = [&] { return m_current < s.done.size() && s.done[m_current] != 0; };
            // The caller's run goes on ticking while it waits, and may stop its reads there: the
            // readers end with them.
            if (!ReadTick::wait(lock, s.changed, [&] { return ready() || (s.cutEnded && m_current >= s.cutSteps); })) {
                lock.unlock();
                stop();
                ReadStop::current()->check();
            }
            if (!ready())
                return false;
            r = std::move(s.results[m_current]);
            s.handedOver = m_current + 1;
            s.heldBytes -= r.bytes;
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

const WindowRows& IdWindowReader::windowRows() const {
    static const WindowRows none;
    return m_rows ? *m_rows : none;
}
