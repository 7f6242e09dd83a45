#include "sqltools/SqlScriptStream.h"

#include "platform/AnsiCodec.h"

#include <QFile>
#include <QStringDecoder>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr qint64 ChunkSize = 1 << 20;

// The script's bytes as text, chunk after chunk, into a buffer the caller keeps: allocating a
// chunk's text anew each time cost more than its decoding. A stateful decoder carries a sequence
// a chunk cuts in two over to the next.
class ScriptDecoder {
public:
    explicit ScriptDecoder(const QByteArray& codePage) {
        const AnsiCodec& ansi = AnsiCodec::instance();
        const bool isAnsi = codePage.isEmpty() || codePage == ansi.codePage();
        m_table = isAnsi && ansi.singleByte();
        if (!m_table)
            m_decoder = QStringDecoder(isAnsi ? ansi.codePage().constData() : codePage.constData());
    }
    // The text of the bytes in into, its room kept for the next chunk.
    void operator()(QByteArrayView bytes, QString& into) {
        if (m_table) {
            into.resize(bytes.size());
            AnsiCodec::instance().decodeTo(into.data(), bytes);
            return;
        }
        into.resize(m_decoder.requiredSpace(bytes.size()));
        const QChar* end = m_decoder.appendToBuffer(into.data(), bytes);
        into.resize(end - into.constData());
    }

private:
    bool m_table = false;
    QStringDecoder m_decoder;
};

// A bounded queue from the reading thread to the caller's: the giver waits while it is full, the
// taker while it is empty; a taker that wants no more closes it, which ends the giver's wait.
template <class T> class Handoff {
public:
    explicit Handoff(std::size_t capacity) : m_capacity(capacity) {}

    // False once the taker has closed.
    bool give(T item) {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [&] { return m_closed || m_items.size() < m_capacity; });
        if (m_closed)
            return false;
        m_items.push_back(std::move(item));
        m_ready.notify_one();
        return true;
    }
    // The giver has no more.
    void end() {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_ready.notify_one();
    }
    // Nothing once the giver ended and everything was taken.
    std::optional<T> take() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_ended || !m_items.empty(); });
        return takeLocked();
    }
    // Without waiting.
    std::optional<T> tryTake() {
        std::lock_guard lock(m_mutex);
        return takeLocked();
    }
    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_items.clear();
        m_room.notify_all();
    }

private:
    std::optional<T> takeLocked() {
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_room.notify_one();
        return item;
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<T> m_items;
    std::size_t m_capacity;
    bool m_ended = false;
    bool m_closed = false;
};

// Reads the file in chunks, each decoded into a text passed to chunk; stops where chunk returns
// false. Nothing when the file was read to its end (or chunk stopped it), else why not.
std::optional<QString> readScript(const SqlScriptSource& source, const std::function<bool(QString&)>& chunk,
                                  const std::function<QString()>& buffer) {
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    ScriptDecoder decode(source.codePage);
    QByteArray bytes(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(bytes.data(), ChunkSize);
        if (n < 0)
            return file.errorString();
        if (n == 0)
            return std::nullopt;
        QString text = buffer();
        decode(QByteArrayView(bytes.constData(), n), text);
        if (!chunk(text))
            return std::nullopt;
    }
}

// The file read and decoded ahead on a thread of its own, chunk after chunk into texts the
// caller hands back once it has split them: the thread allocates nothing the caller frees.
class ChunkReader {
public:
    explicit ChunkReader(const SqlScriptSource& source)
        : m_thread([this, source] {
              m_unreadable = readScript(
                  source, [&](QString& text) { return m_texts.give(std::move(text)); },
                  [&] { return m_spent.tryTake().value_or(QString()); });
              m_texts.end();
          }) {}
    ~ChunkReader() {
        m_texts.close();
        m_thread.join();
    }

    // The next chunk's text; nothing at the end of the file or where it could not be read.
    std::optional<QString> next() { return m_texts.take(); }
    // At most four texts go round: two waiting, one filled, one split.
    void giveBack(QString text) { m_spent.give(std::move(text)); }
    // Why the file could not be read, once next() gave nothing.
    const std::optional<QString>& unreadable() const { return m_unreadable; }

private:
    Handoff<QString> m_texts{2};
    Handoff<QString> m_spent{4};
    std::optional<QString> m_unreadable;
    std::thread m_thread; // last: it starts once the rest is there
};

// The file read, decoded and split ahead on a thread of its own, for the run: the statements
// come over in batches, so that the threads meet seldom, and the caller makes the rest of each
// (its items, the parse), so that the two take about the same time.
class StatementReader {
public:
    explicit StatementReader(const SqlScriptSource& source)
        : m_thread([this, source] {
              SqlStatementSplitter splitter(source.dialect, source.reading, source.asWritten);
              std::vector<SqlStatement> batch;
              qsizetype chars = 0;
              bool closed = false;
              auto give = [&] {
                  closed = closed || (!batch.empty() && !m_batches.give(std::move(batch)));
                  batch = {};
                  chars = 0;
                  return !closed;
              };
              auto takeReady = [&] {
                  while (splitter.hasStatement()) {
                      batch.push_back(splitter.take());
                      chars += batch.back().text.size();
                      if ((batch.size() >= 512 || chars >= (1 << 19)) && !give())
                          return false;
                  }
                  return !splitter.failed();
              };
              QString text; // one buffer, filled chunk after chunk
              const std::optional<QString> unreadable = readScript(
                  source,
                  [&](QString& chunk) {
                      splitter.feed(chunk);
                      text = std::move(chunk);
                      return takeReady();
                  },
                  [&] { return std::move(text); });
              if (unreadable) {
                  m_stop = SqlScriptStop{true, *unreadable, 0};
              } else if (!closed && !splitter.failed()) {
                  splitter.finish();
                  takeReady();
              }
              if (!closed && splitter.failed())
                  m_stop = SqlScriptStop{false, splitter.failure(), splitter.failureLine()};
              give();
              m_batches.end();
          }) {}
    ~StatementReader() {
        m_batches.close();
        m_thread.join();
    }
    // The next statement; nothing at the end, or where the reading stopped (stop()).
    std::optional<SqlStatement> next() {
        while (m_at >= m_current.size()) {
            std::optional<std::vector<SqlStatement>> batch = m_batches.take();
            if (!batch)
                return std::nullopt;
            m_current = std::move(*batch);
            m_at = 0;
        }
        return std::move(m_current[m_at++]);
    }
    const std::optional<SqlScriptStop>& stop() const { return m_stop; }

private:
    Handoff<std::vector<SqlStatement>> m_batches{4};
    std::vector<SqlStatement> m_current;
    std::size_t m_at = 0;
    std::optional<SqlScriptStop> m_stop;
    std::thread m_thread; // last: it starts once the rest is there
};

} // namespace

std::optional<SqlScriptStop> splitWholeScript(const SqlScriptSource& source, const std::function<void()>& splitting,
                                              const std::function<QString(const SqlStatement&)>& refusal) {
    ChunkReader reader(source);
    SqlStatementSplitter splitter(source.dialect, source.reading, source.asWritten);
    auto refused = [&]() -> std::optional<SqlScriptStop> {
        while (splitter.hasStatement()) {
            const SqlStatement s = splitter.take();
            if (!refusal)
                continue;
            if (QString why = refusal(s); !why.isEmpty())
                return SqlScriptStop{false, std::move(why), s.line};
        }
        return std::nullopt;
    };
    while (std::optional<QString> text = reader.next()) {
        splitter.feed(*text);
        if (std::optional<SqlScriptStop> stop = refused())
            return stop;
        reader.giveBack(std::move(*text));
        if (splitting)
            splitting();
        if (splitter.failed())
            return SqlScriptStop{false, splitter.failure(), splitter.failureLine()};
    }
    if (reader.unreadable())
        return SqlScriptStop{true, *reader.unreadable(), 0};
    splitter.finish();
    if (std::optional<SqlScriptStop> stop = refused())
        return stop;
    if (splitter.failed())
        return SqlScriptStop{false, splitter.failure(), splitter.failureLine()};
    return std::nullopt;
}

struct SqlScriptStatements::State {
    State(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare)
        : reader(source), prepare(std::move(prepare)) {}
    StatementReader reader;
    std::function<void(SqlScriptItem&)> prepare;
};

SqlScriptStatements::SqlScriptStatements(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare)
    : m_state(std::make_unique<State>(source, std::move(prepare))) {}

SqlScriptStatements::~SqlScriptStatements() = default;

std::unique_ptr<SqlScriptItem> SqlScriptStatements::next() {
    State& s = *m_state;
    std::optional<SqlStatement> statement = s.reader.next();
    if (!statement) {
        m_stop = s.reader.stop();
        return nullptr;
    }
    auto item = std::make_unique<SqlScriptItem>();
    item->statement = std::move(*statement);
    if (item->statement.kind == SqlStatement::Kind::Sql)
        s.prepare(*item);
    return item;
}
