#include "sqltools/SqlScriptStream.h"

#include "platform/AnsiCodec.h"
#include "platform/WorkQueue.h"

#include <QStringDecoder>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>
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

// Reads the file from its start in chunks, each decoded into a text passed to chunk with its
// bytes; stops where chunk returns false. Nothing when the file was read to its end (or chunk
// stopped it), else why not.
std::optional<QString> readScript(QIODevice& file, const QByteArray& codePage,
                                  const std::function<bool(QString&, QByteArrayView)>& chunk,
                                  const std::function<QString()>& buffer) {
    if (!file.seek(0))
        return file.errorString();
    ScriptDecoder decode(codePage);
    QByteArray bytes(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(bytes.data(), ChunkSize);
        if (n < 0)
            return file.errorString();
        if (n == 0)
            return std::nullopt;
        QString text = buffer();
        const QByteArrayView read(bytes.constData(), n);
        decode(read, text);
        if (!chunk(text, read))
            return std::nullopt;
    }
}

// The one reading of a script file, for the whole-file check and for the run: read, decoded and
// split ahead on a thread of its own. In the run the statements come over in batches, so that
// the threads meet seldom (the caller makes the rest of each, its items and the parse, so that
// the two take about the same time); a batch, empty or not, ends at each chunk's end, so that the
// caller has its turn now and then. The check hands no statement over, only where the split
// stopped and the code page it read the file in.
class ScriptSplit {
public:
    ScriptSplit(const SqlScriptSource& source, bool handOver, bool utf8WhereValid)
        : m_batches(4, [this, source, handOver, utf8WhereValid] {
              largeBlocksFromHeap();
              m_codePage = utf8WhereValid ? QByteArray("UTF-8") : source.codePage;
              // Read as UTF-8 until a byte says otherwise; then read again in ANSI.
              if (!pass(source, handOver, utf8WhereValid)) {
                  m_codePage.clear();
                  pass(source, handOver, false);
              }
              m_batches.end();
          }) {}
    // The next batch; nothing at the end, or where the reading stopped (stop()).
    std::optional<std::vector<SqlStatement>> next() { return m_batches.take(); }
    const std::optional<SqlScriptStop>& stop() const { return m_stop; }
    // Once the reading ended: the code page it read the file in.
    const QByteArray& codePage() const { return m_codePage; }

private:
    // One reading of the file in m_codePage. checking: whether it is valid UTF-8 is checked to
    // its end, the split's failure or not; false when it is not.
    bool pass(const SqlScriptSource& source, bool handOver, bool checking) {
        Utf8Validator utf8;
        bool notUtf8 = false;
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
            return true;
        };
        QString text; // one buffer, filled chunk after chunk
        const std::optional<QString> unreadable = readScript(
            *source.file, m_codePage,
            [&](QString& chunk, QByteArrayView bytes) {
                if (checking && !utf8.feed(bytes)) {
                    notUtf8 = true;
                    return false;
                }
                if (!splitter.failed())
                    splitter.feed(chunk);
                text = std::move(chunk);
                if (!takeReady())
                    return false;
                // After a failure the check alone reads on, to the file's end.
                if (splitter.failed() && !checking)
                    return false;
                return give();
            },
            [&] { return std::move(text); });
        if (notUtf8 || (!unreadable && checking && !utf8.complete()))
            return false;
        if (unreadable) {
            m_stop = SqlScriptStop{true, *unreadable, 0};
        } else if (!closed && !splitter.failed()) {
            splitter.finish();
            takeReady();
        }
        if (!closed && splitter.failed() && !m_stop)
            m_stop = SqlScriptStop{false, splitter.failure(), splitter.failureLine()};
        // The caller hears of the chunk where the split stopped, statements or none.
        if (!closed && (!batch.empty() || splitter.failed()))
            give();
        return true;
    }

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
    QByteArray m_codePage;
    WorkQueue<std::vector<SqlStatement>> m_batches; // last: its thread starts once the rest is there
};

} // namespace

bool Utf8Validator::feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // A script is mostly ASCII: eight bytes at a time while none has its high bit.
        if (m_pending == 0) {
            quint64 word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0))
                p += 8;
            if (p == end)
                break;
        }
        const auto b = static_cast<unsigned char>(*p++);
        if (m_pending > 0) {
            if (b < m_lo || b > m_hi)
                return m_ok = false;
            m_lo = 0x80;
            m_hi = 0xBF;
            --m_pending;
            continue;
        }
        if (b < 0x80)
            continue;
        if (b >= 0xC2 && b <= 0xDF) {
            m_pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_pending = 2;
            if (b == 0xE0)
                m_lo = 0xA0;
            else if (b == 0xED)
                m_hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_pending = 3;
            if (b == 0xF0)
                m_lo = 0x90;
            else if (b == 0xF4)
                m_hi = 0x8F;
        } else {
            return m_ok = false;
        }
    }
    return m_ok;
}

std::optional<SqlScriptStop> splitWholeScript(SqlScriptSource& source, bool utf8WhereValid,
                                              const std::function<void()>& splitting) {
    std::optional<SqlScriptStop> stop;
    {
        ScriptSplit split(source, false, utf8WhereValid);
        while (split.next()) {
            if (splitting)
                splitting();
        }
        stop = split.stop();
        source.codePage = split.codePage();
    }
    return stop;
}

struct SqlScriptStatements::State {
    State(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare)
        : split(source, true, false), prepare(std::move(prepare)) {}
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
