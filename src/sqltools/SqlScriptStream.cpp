#include "sqltools/SqlScriptStream.h"

#include "platform/AnsiCodec.h"
#include "platform/WorkQueue.h"

#include <QFile>
#include <QStringDecoder>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// The one reading of a script file, for the whole-file check and for the run: read, decoded and
// split ahead on a thread of its own. The statements come over in batches, so that the threads
// meet seldom (in the run the caller makes the rest of each, its items and the parse, so that the
// two take about the same time); a batch, empty or not, ends at each chunk's end, so that the
// caller has its turn now and then. handOver false: no statement comes over, only where the split
// stopped.
class ScriptSplit {
public:
    ScriptSplit(const SqlScriptSource& source, bool handOver)
        : m_batches(4, [this, source, handOver] {
              largeBlocksFromHeap();
              SqlStatementSplitter splitter(source.dialect, source.reading, source.asWritten);
              std::vector<SqlStatement> batch;
              qsizetype chars = 0;
              bool closed = false;
              auto give = [&] {
                  closed = closed || !m_batches.put(std::move(batch));
                  batch = {};
                  chars = 0;
                  return !closed;
              };
              auto takeReady = [&] {
                  while (splitter.hasStatement()) {
                      SqlStatement s = splitter.take();
                      if (!handOver)
                          continue;
                      chars += s.text.size();
                      batch.push_back(std::move(s));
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
                      return takeReady() && give();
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
              // The caller hears of the chunk where the split stopped, statements or none.
              if (!closed && (!batch.empty() || splitter.failed()))
                  give();
              m_batches.end();
          }) {}
    // The next batch; nothing at the end, or where the reading stopped (stop()).
    std::optional<std::vector<SqlStatement>> next() { return m_batches.take(); }
    const std::optional<SqlScriptStop>& stop() const { return m_stop; }

private:
    // A statement's text past 128 KB (an INSERT of many rows) was mapped and unmapped each time,
    // every page of it faulted in anew: that took longer than the split. Blocks up to 32 MB come
    // from the heap, once for the process, and the heap keeps as much free at its top rather than
    // handing it back after each such text, to fault it in again for the next.
    static void largeBlocksFromHeap() {
#if defined(__GLIBC__)
        [[maybe_unused]] static const bool set =
            mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 32 << 20) == 1;
#endif
    }

    std::optional<SqlScriptStop> m_stop;
    WorkQueue<std::vector<SqlStatement>> m_batches; // last: its thread starts once the rest is there
};

} // namespace

std::optional<SqlScriptStop> splitWholeScript(const SqlScriptSource& source, const std::function<void()>& splitting,
                                              const std::function<QString(const SqlStatement&)>& refusal) {
    ScriptSplit split(source, bool(refusal));
    while (const std::optional<std::vector<SqlStatement>> batch = split.next()) {
        for (const SqlStatement& s : *batch)
            if (QString why = refusal(s); !why.isEmpty())
                return SqlScriptStop{false, std::move(why), s.line};
        if (splitting)
            splitting();
    }
    return split.stop();
}

struct SqlScriptStatements::State {
    State(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare)
        : split(source, true), prepare(std::move(prepare)) {}
    ScriptSplit split;
    std::vector<SqlStatement> batch;
    std::size_t at = 0;
    std::function<void(SqlScriptItem&)> prepare;
};

SqlScriptStatements::SqlScriptStatements(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare)
    : m_state(std::make_unique<State>(source, std::move(prepare))) {}

SqlScriptStatements::~SqlScriptStatements() = default;

std::unique_ptr<SqlScriptItem> SqlScriptStatements::next() {
    State& s = *m_state;
    while (s.at >= s.batch.size()) {
        std::optional<std::vector<SqlStatement>> batch = s.split.next();
        if (!batch) {
            m_stop = s.split.stop();
            return nullptr;
        }
        s.batch = std::move(*batch);
        s.at = 0;
    }
    auto item = std::make_unique<SqlScriptItem>();
    item->statement = std::move(s.batch[s.at++]);
    if (item->statement.kind == SqlStatement::Kind::Sql)
        s.prepare(*item);
    return item;
}
