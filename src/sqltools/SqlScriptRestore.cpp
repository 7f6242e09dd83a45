#include "sqltools/SqlScriptRestore.h"

#include "platform/AnsiCodec.h"
#include "sqltools/SqlClient.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlScriptHeader.h"
#include "sqltools/SqlScriptRunner.h"
#include "sqltools/SqlScriptStream.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 CheckedChunk = 1 << 20;

bool isValidUtf8(QFile& file) {
    Utf8Validator v;
    file.seek(0);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(CheckedChunk);
        if (chunk.isEmpty() && file.error() != QFile::NoError)
            return false;
        if (!v.feed(chunk))
            return false;
    }
    return v.complete();
}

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

QString decodeUtf8OrAnsi(const QByteArray& bytes) {
    Utf8Validator v;
    if (v.feed(bytes) && v.complete())
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    return fromAnsi(bytes);
}

QString sqlErrorKey(const QString& message) {
    static const QRegularExpression prefix(
        QStringLiteral("^(\\s+|-\\s|ERROR:|FATAL:|Dynamic SQL Error|SQL error code\\s*=\\s*-?\\d+|"
                       "arithmetic exception, numeric overflow, or string truncation|"
                       "unsuccessful metadata update|\\[[^\\]]*\\])"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = message;
    for (;;) {
        const QRegularExpressionMatch m = prefix.match(text);
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        text.remove(0, m.capturedLength());
    }
    if (text.isEmpty())
        text = message;
    return QLatin1Char('{') + text.left(6) + QLatin1Char('}');
}

namespace {

// The reading of a session that reads the script as it was written, from the session's own
// (what the script does not say stays as the session has it).
SqlReading readingFor(const SqlScriptHeader& header, SqlReading session) {
    session.backslashEscapes = header.backslashEscapes;
    if (header.ansiQuotes)
        session.ansiQuotes = *header.ansiQuotes;
    return session;
}

// Whether two readings read a script of the dialect alike.
bool sameReading(const SqlReading& a, const SqlReading& b, SqlDialect dialect) {
    return a.backslashEscapes == b.backslashEscapes && (dialect != SqlDialect::MySql || a.ansiQuotes == b.ansiQuotes);
}

// A batch is committed after so many statements or characters of them: large enough that the
// commits cost little beside the rows, small enough to be held for running again.
constexpr int BatchStatements = 100000;
constexpr qsizetype BatchBytes = 8 << 20;

// Statements that change rows only: they can share a transaction with their neighbours. Any
// other (a definition, a SET, the script's own BEGIN or COMMIT) runs on its own, as it would
// without batches.
bool isBatchable(const QString& statement) {
    qsizetype i = 0;
    while (i < statement.size() && (statement[i].isSpace() || statement[i] == u'('))
        ++i;
    for (const char* word : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
        const QLatin1StringView w(word);
        if (QStringView(statement).mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0 &&
            (i + w.size() >= statement.size() || !statement[i + w.size()].isLetterOrNumber()))
            return true;
    }
    return false;
}

// What the run makes of a statement before it runs: MySQL's backquoted names
// (the catalogue dump's) in double quotes for a server that takes none, literals and
// dollar-quoted bodies left as they are; an INSERT of literal values parsed where it goes with
// its values bound. Texts are read as they were split: the server reads them so.
void prepareStatement(SqlScriptItem& item, SqlDialect dialect, bool takesBackquotes, bool groups, bool readsTexts) {
    SqlStatement& s = item.statement;
    if (readsTexts) {
        // Read as MySQL reads it, where a double-quoted word is a text: only the names of the
        // parsed head go in double quotes for the server.
        item.literal = parseLiteralInsert(s.text, dialect, s.reading, &item.parsed, true);
        if (item.literal && !takesBackquotes && item.parsed.head.contains(u'`')) {
            const QString table = doubleQuoteBackquotedNames(item.parsed.table.toString(), dialect, s.reading);
            const QString names = doubleQuoteBackquotedNames(item.parsed.names.toString(), dialect, s.reading);
            item.head = QStringLiteral("INSERT INTO ") + table + u' ' + names;
            item.parsed.head = item.head;
            item.parsed.table = QStringView(item.head).mid(12, table.size());
            item.parsed.names = QStringView(item.head).mid(13 + table.size());
        }
        return;
    }
    if (!takesBackquotes)
        s.text = doubleQuoteBackquotedNames(s.text, dialect, s.reading);
    if (groups && isBatchable(s.text))
        item.literal = parseLiteralInsert(s.text, dialect, s.reading, &item.parsed);
}

class Restorer {
public:
    // dialect: the split's. readsTexts: the statements go as literal INSERTs with their values
    // bound, the texts read here (see parseLiteralInsert).
    Restorer(std::unique_ptr<SqlScriptRunner> runner, const QString& fileName, SqlDialect dialect, bool readsTexts,
             const SqlRestoreCallbacks& callbacks, SqlRestoreResult& result)
        : m_runner(std::move(runner)), m_fileName(fileName), m_dialect(dialect), m_readsTexts(readsTexts),
          m_callbacks(callbacks), m_result(result), m_held(m_runner->held()), m_client(SqlClient::of(dialect)) {}
    ~Restorer() {
        if (m_inTransaction || m_held == Held::Open)
            m_runner->rollback();
    }

    // What run() needs made of a statement ahead of it (prepareStatement()).
    bool takesBackquotes() const { return m_runner->takesBackquotes(); }
    bool groups() const { return m_runner->maxGroupRows(1) > 0; }

    // False when the file must end here (its outcome is in the result).
    bool statement(std::unique_ptr<SqlScriptItem> item) {
        const SqlStatement& s = item->statement;
        if (s.kind == SqlStatement::Kind::PassedOver) {
            passOver(s, {});
            m_runner->passedOver(s.text);
            return true;
        }
        if (droppedAfterFailure(s))
            return true;
        if (!readsAsSplit(s))
            return false;
        const bool setsReading = s.setsReading;
        const int line = s.line;
        if (!run(std::move(item)))
            return false;
        if (setsReading)
            m_readingSetAt = line;
        return true;
    }

    // The end of the script: what is held is run and committed; what the script left open ends
    // as its client ends it.
    bool finish() {
        if (!flushGroup() || !commitBatch())
            return false;
        leave();
        return true;
    }
    // The end after the policy stopped the file or the file could not be read: what ran stays,
    // and the client leaves as it does at the end.
    void keepWhatRan() {
        if (m_inTransaction)
            commitBatch();
        leave();
    }

private:
    using Held = SqlScriptRunner::Held;

    struct Ran {
        SqlStatement statement;
        bool ok;
    };

    // After a statement that changed how the session reads texts (or at every statement where
    // asking costs nothing): the server reads the rest as it was split, or nothing more runs.
    bool readsAsSplit(const SqlStatement& s) {
        if (m_readingSetAt == 0 && !m_runner->readingIsAtHand())
            return true;
        const int setAt = m_readingSetAt;
        m_readingSetAt = 0;
        if (!s.reading.known)
            return true; // split alike under every reading
        const std::optional<SqlReading> now = m_runner->reading();
        if (!now || sameReading(*now, s.reading, m_dialect))
            return true;
        // What ran stays; the script's own transaction, cut off here, is rolled back with what
        // ran in it.
        if (flushGroup() && commitBatch() && m_held == Held::Open) {
            m_runner->rollback();
            m_held = Held::None;
            m_heldDone = 0;
        }
        if (m_result.outcome != SqlRestoreResult::Outcome::Restored)
            return false;
        m_result.outcome = SqlRestoreResult::Outcome::Refused;
        m_result.failedLine = s.line;
        m_result.message = setAt > 0 ? QStringLiteral("after the statement on line %1 the server reads texts otherwise "
                                                      "than the script is split")
                                           .arg(setAt)
                                     : QStringLiteral("the server reads texts otherwise than the script is split");
        return false;
    }

    // A statement as prepareStatement() made it: an INSERT of literal values joins the group
    // under way (or, where the texts are read here, runs with its values bound).
    bool run(std::unique_ptr<SqlScriptItem> item) {
        if (item->literal && groups()) {
            const SqlLiteralInsert& parsed = item->parsed;
            if (!m_group.empty() &&
                (m_group.front()->parsed.head != parsed.head || m_group.front()->parsed.columns != parsed.columns ||
                 m_groupRows + parsed.rows > m_runner->maxGroupRows(parsed.columns) ||
                 !m_runner->groupAccepts(parsed)) &&
                !flushGroup())
                return false;
            if (droppedAfterFailure(item->statement)) // the group before it failed
                return true;
            if (m_group.empty() && m_held == Held::None && !ensureTransaction())
                return runOne(item->statement, &item->parsed);
            m_groupRows += parsed.rows;
            m_group.push_back(std::move(item));
            m_runner->groupAdd(m_group.back()->parsed);
            return true;
        }
        if (!flushGroup())
            return false;
        return droppedAfterFailure(item->statement) || runOne(item->statement, item->literal ? &item->parsed : nullptr);
    }

    // A text not run, counted and told: one the client does not send, or one it drops after a
    // failure (why).
    void passOver(const SqlStatement& s, const QString& why) {
        ++m_result.passedOver;
        if (m_callbacks.passedOver)
            m_callbacks.passedOver({m_fileName, s.line, s.text, why});
    }

    // sqlite3 runs nothing more of the lines it read at once with a statement that failed.
    bool droppedAfterFailure(const SqlStatement& s) {
        if (m_failedUnit < 0 || s.unit != m_failedUnit)
            return false;
        passOver(s, QStringLiteral("not run: the client runs nothing more of what it read at once with a statement "
                                   "that failed"));
        return true;
    }

    // The statement on the server: as written, or with its values bound where the texts are
    // read here (parsed: when the caller has parsed it already); any other statement of such a
    // script is not sent and fails.
    SqlScriptRunner::Result execute(const SqlStatement& s, bool batched, const SqlLiteralInsert* parsed = nullptr) {
        if (!m_readsTexts)
            return m_runner->exec(s.text, batched);
        SqlLiteralInsert own;
        if (!parsed) {
            if (!parseLiteralInsert(s.text, m_dialect, s.reading, &own, true))
                return {false,
                        QStringLiteral("Written with backslash escapes, which the server does not read: the import "
                                       "takes only INSERTs of literal values from such a script"),
                        0};
            parsed = &own;
        }
        return m_runner->execInsert(*parsed, batched);
    }

    bool flushGroup() {
        if (m_group.empty())
            return true;
        const SqlScriptRunner::Result r = m_runner->groupEnd();
        std::vector<std::unique_ptr<SqlScriptItem>> group;
        group.swap(m_group);
        m_groupRows = 0;
        if (r.ok) {
            for (auto& g : group) {
                if (m_inTransaction) {
                    m_batchBytes += g->statement.text.size();
                    m_batch.append({std::move(g->statement), true});
                } else {
                    countDone();
                }
                progress();
            }
            return m_batch.size() < BatchStatements && m_batchBytes < BatchBytes ? true : commitBatch();
        }
        if (m_runner->connectionLost(r))
            return lost(group.front()->statement, r, !m_inTransaction);
        if (m_inTransaction && m_runner->transactionLost(r)) {
            // The server dropped the batch with the group: the batch runs again first.
            m_inTransaction = false;
            if (!replayBatch(true))
                return false;
        }
        if (m_held == Held::Open) {
            follow(group.front()->statement.line);
            if (m_held != Held::Open && r.failedAt >= 0 && r.failedAt < qsizetype(group.size())) {
                // The server ended the script's transaction at one of the group's statements (a
                // conflict clause of ROLLBACK): those before it ran in the transaction, as through
                // the client, and those after it run on their own.
                for (int i = 0; i < r.failedAt; ++i) {
                    ++m_result.done;
                    progress();
                }
                const SqlStatement& failing = group[size_t(r.failedAt)]->statement;
                if (!failed(failing, r)) {
                    m_result.outcome = SqlRestoreResult::Outcome::Aborted;
                    m_result.failedLine = failing.line;
                    return false;
                }
                return runEach(group, r.failedAt + 1);
            }
        }
        // The group left nothing behind: each statement again on its own, for its own outcome.
        return runEach(group);
    }

    bool runEach(std::vector<std::unique_ptr<SqlScriptItem>>& group, qsizetype from = 0) {
        for (qsizetype i = from; i < qsizetype(group.size()); ++i) {
            const SqlScriptItem& g = *group[size_t(i)];
            if (!droppedAfterFailure(g.statement) && !runOne(g.statement, &g.parsed))
                return false;
        }
        return true;
    }

    bool ensureTransaction() {
        if (m_inTransaction)
            return true;
        if (m_noTransactions)
            return false;
        m_inTransaction = m_runner->begin();
        m_noTransactions = !m_inTransaction;
        return m_inTransaction;
    }

    bool runOne(const SqlStatement& s, const SqlLiteralInsert* parsed = nullptr) {
        const bool batched = m_held == Held::None && isBatchable(s.text) && (m_inTransaction || ensureTransaction());
        if (!batched && !commitBatch())
            return false;
        const SqlScriptRunner::Result r = execute(s, batched, parsed);
        if (!r.ok && m_runner->connectionLost(r))
            return lost(s, r, !batched);
        if (!batched)
            follow(s.line);
        if (r.ok) {
            if (batched) {
                m_batchBytes += s.text.size();
                m_batch.append({s, true});
            } else {
                countDone();
            }
            progress();
            if (batched && (m_batch.size() >= BatchStatements || m_batchBytes >= BatchBytes))
                return commitBatch();
            return true;
        }
        if (batched && m_runner->transactionLost(r)) {
            // The server dropped the batch with this statement: the statements before it run
            // again, so that they stay as they would without a batch.
            m_inTransaction = false;
            if (failed(s, r))
                return replayBatch(true);
            replayBatch(false);
            if (m_result.outcome == SqlRestoreResult::Outcome::Restored) {
                m_result.outcome = SqlRestoreResult::Outcome::Aborted;
                m_result.failedLine = s.line;
            }
            return false;
        }
        if (!failed(s, r)) {
            m_result.outcome = SqlRestoreResult::Outcome::Aborted;
            m_result.failedLine = s.line;
            return false;
        }
        if (batched) {
            m_batchBytes += s.text.size();
            m_batch.append({s, false});
        }
        return true;
    }

    // The error policy on a refused statement; false when it ends the file.
    bool failed(const SqlStatement& s, const SqlScriptRunner::Result& r) {
        ++m_result.failed;
        if (m_client.runsLinesTogether())
            m_failedUnit = s.unit;
        progress();
        const SqlStatementFailure failure{m_fileName, s.line, s.text, r.message};
        const bool abort = m_callbacks.error && m_callbacks.error(failure) == SqlErrorAction::Abort;
        // isql's BAIL: its run stops here, what is open rolled back.
        m_bailed = m_runner->stopsAtError();
        return !abort && !m_bailed;
    }

    bool commitBatch() {
        if (!m_inTransaction)
            return true;
        m_inTransaction = false;
        const SqlScriptRunner::Result r = m_runner->commit();
        if (r.ok) {
            for (const Ran& ran : std::as_const(m_batch))
                m_result.done += ran.ok ? 1 : 0;
            m_batch.clear();
            m_batchBytes = 0;
            return true;
        }
        if (m_runner->connectionLost(r)) {
            // Whether the server kept the batch cannot be told.
            int kept = 0;
            for (const Ran& ran : std::as_const(m_batch))
                kept += ran.ok ? 1 : 0;
            markUnknown(kept);
            m_result.outcome = SqlRestoreResult::Outcome::ConnectionLost;
            m_result.message = r.message;
            m_result.failedLine = m_batch.isEmpty() ? 0 : m_batch.last().statement.line;
            if (m_callbacks.connectionLost && !m_batch.isEmpty())
                m_callbacks.connectionLost(
                    {m_fileName, m_batch.last().statement.line, QStringLiteral("COMMIT"), r.message});
            return false;
        }
        // The server refused the commit (a constraint checked at the end): each statement of
        // the batch again on its own, for its own outcome.
        m_runner->rollback();
        return replayBatch(false);
    }

    // Runs the statements of the batch that had succeeded again, each on its own (withBatch:
    // in a new batch, as the file goes on).
    bool replayBatch(bool withBatch) {
        QList<Ran> batch;
        batch.swap(m_batch);
        m_batchBytes = 0;
        for (const Ran& ran : std::as_const(batch)) {
            if (!ran.ok)
                continue;
            if (withBatch) {
                if (!runOne(ran.statement))
                    return false;
                continue;
            }
            const SqlScriptRunner::Result r = execute(ran.statement, false);
            if (r.ok) {
                ++m_result.done;
            } else if (m_runner->connectionLost(r)) {
                return lost(ran.statement, r, true);
            } else if (!failed(ran.statement, r)) {
                m_result.outcome = SqlRestoreResult::Outcome::Aborted;
                m_result.failedLine = ran.statement.line;
                return false;
            }
        }
        return true;
    }

    // The connection went away at the statement s. Inside a batch the server drops the open
    // transaction where it keeps nothing outside transactions; elsewhere the batch and the
    // statement may have been kept or not.
    bool lost(const SqlStatement& s, const SqlScriptRunner::Result& r, bool onItsOwn) {
        ++m_result.failed;
        m_result.outcome = SqlRestoreResult::Outcome::ConnectionLost;
        m_result.message = r.message;
        m_result.failedLine = s.line;
        // The script's open transaction goes as a batch of the import does.
        const bool held = m_held == Held::Open;
        if ((onItsOwn && !held) || !m_runner->rollsBackOnLoss()) {
            int ran = 1 + m_heldDone;
            for (const Ran& b : std::as_const(m_batch))
                ran += b.ok ? 1 : 0;
            m_result.unknown = ran;
            m_result.unknownFromLine = held                ? m_heldSince
                                       : m_batch.isEmpty() ? s.line
                                                           : m_batch.first().statement.line;
            m_result.unknownToLine = s.line;
        }
        m_batch.clear();
        m_inTransaction = false;
        m_held = Held::None;
        m_heldDone = 0;
        if (m_callbacks.connectionLost)
            m_callbacks.connectionLost({m_fileName, s.line, s.text, r.message});
        return false;
    }

    void markUnknown(int count) {
        m_result.unknown = count;
        if (!m_batch.isEmpty()) {
            m_result.unknownFromLine = m_batch.first().statement.line;
            m_result.unknownToLine = m_batch.last().statement.line;
        }
    }

    void progress() {
        if (m_callbacks.progress)
            m_callbacks.progress();
    }

    // After a statement run outside the import's batch: the transaction the script holds now. The
    // statements done inside one count once it ends.
    void follow(int line) {
        const Held now = m_runner->held();
        if (now == Held::Open && m_held != Held::Open)
            m_heldSince = line;
        if (now != Held::Open && m_held == Held::Open) {
            m_result.done += m_heldDone;
            m_heldDone = 0;
        }
        m_held = now;
    }
    void countDone() { ++(m_held == Held::Open ? m_heldDone : m_result.done); }

    // What the script left open at its end ends as its client ends it when it leaves: psql, the
    // mariadb client and sqlite3 roll it back, isql commits it.
    void leave() {
        if (m_held == Held::None)
            return;
        const bool commits = m_runner->commitsWhenLeaving() && !m_bailed;
        SqlScriptRunner::Result r;
        if (commits)
            r = m_runner->commit();
        else
            m_runner->rollback();
        if (m_held == Held::Open && !m_bailed) {
            m_result.leftOpenLine = m_heldSince;
            m_result.leftOpenCommitted = commits && r.ok;
            m_result.done += m_heldDone;
        }
        if (!r.ok) {
            ++m_result.failed;
            if (m_callbacks.error)
                m_callbacks.error({m_fileName, m_heldSince, QStringLiteral("COMMIT"), r.message});
        }
        m_held = Held::None;
        m_heldDone = 0;
    }

    std::unique_ptr<SqlScriptRunner> m_runner;
    QString m_fileName;
    SqlDialect m_dialect;
    bool m_readsTexts;
    const SqlRestoreCallbacks& m_callbacks;
    SqlRestoreResult& m_result;
    bool m_inTransaction = false; // the import's batch
    bool m_noTransactions = false;
    Held m_held;           // the script's own
    int m_heldSince = 0;   // the line of the statement after which it was open
    int m_heldDone = 0;    // statements done in it
    QList<Ran> m_batch;
    qsizetype m_batchBytes = 0;
    std::vector<std::unique_ptr<SqlScriptItem>> m_group;
    int m_groupRows = 0;
    int m_readingSetAt = 0; // the line of the statement that changed the reading, until checked
    const SqlClient& m_client;
    int m_failedUnit = -1; // the client's unit (SqlStatement::unit) of the last failed statement
    bool m_bailed = false;  // the client stopped at a failure
};

} // namespace

SqlRestoreResult restoreSqlScript(QSqlDatabase db, const QString& path, const SqlRestoreCallbacks& callbacks) {
    const SqlDialect dialect = dialectOfDriver(db.driverName());
    SqlRestoreResult result;
    QFile file(path);
    auto unreadable = [&] {
        result.outcome = SqlRestoreResult::Outcome::Unreadable;
        result.message = file.errorString();
        return result;
    };
    // Where a pass over the file stopped: unreadable, or what the split could not read with
    // certainty.
    auto stoppedAt = [&](const SqlScriptStop& stop) {
        result.outcome = stop.unreadable ? SqlRestoreResult::Outcome::Unreadable : SqlRestoreResult::Outcome::Refused;
        result.failedLine = stop.line;
        result.message = stop.message;
        return result;
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    const QString fileName = QFileInfo(path).fileName();
    // A script the program wrote says its code page and how its texts read; any other is UTF-8
    // when valid, else ANSI, and read as the session reads it.
    QString unreadableHeader;
    const std::optional<SqlScriptHeader> header = readSqlScriptHeader(file.peek(512), &unreadableHeader);
    if (!unreadableHeader.isEmpty()) {
        result.outcome = SqlRestoreResult::Outcome::Refused;
        result.failedLine = 1;
        result.message = QStringLiteral("the program's first line cannot be read: ") + unreadableHeader;
        return result;
    }
    const QByteArray codePage = header ? header->codePage : isValidUtf8(file) ? QByteArray("UTF-8") : QByteArray();

    std::unique_ptr<SqlScriptRunner> runner = SqlScriptRunner::forConnection(db);
    const std::optional<SqlReading> session = runner->reading();
    const SqlReading atConnect = session ? *session : defaultReading(dialect);
    SqlReading reading = header ? readingFor(*header, atConnect) : atConnect;
    // The program's script with backslash escapes into a target that has no such reading: its
    // texts are read here, as MySQL reads them, and its values bound.
    const bool readsTexts = header && header->backslashEscapes && !session && runner->bindsInserts();
    const SqlDialect splitDialect = readsTexts ? SqlDialect::MySql : dialect;
    if (splitDialect != SqlDialect::MySql)
        reading.ansiQuotes = atConnect.ansiQuotes;

    // The whole script is split before anything of it runs: one that cannot be split with
    // certainty is refused whole.
    const SqlScriptSource source{path, codePage, splitDialect, reading, header.has_value()};
    std::function<QString(const SqlStatement&)> refusal;
    if (runner->refuses())
        refusal = [&](const SqlStatement& s) { return runner->refusal(s); };
    if (const std::optional<SqlScriptStop> stop = splitWholeScript(source, callbacks.splitting, refusal))
        return stoppedAt(*stop);
    const bool setsReading = !readsTexts && !sameReading(reading, atConnect, dialect);
    if (setsReading && !runner->setReading(reading)) {
        result.outcome = SqlRestoreResult::Outcome::Refused;
        result.failedLine = 1;
        result.message = QStringLiteral("the server cannot read the texts as the script is written (%1)")
                             .arg(QString::fromLatin1(sqlScriptHeaderLine(*header)));
        return result;
    }

    // The connection serves the next scripts too: what this one set on its session does not reach
    // them. Once the restorer has ended what it left open.
    const auto newSession = qScopeGuard([&] {
        if (result.outcome != SqlRestoreResult::Outcome::ConnectionLost)
            SqlScriptRunner::newSession(db);
    });
    Restorer restorer(std::move(runner), fileName, splitDialect, readsTexts, callbacks, result);
    SqlScriptStatements statements(source, [splitDialect, readsTexts, backquotes = restorer.takesBackquotes(),
                                            groups = restorer.groups()](SqlScriptItem& item) {
        prepareStatement(item, splitDialect, backquotes, groups, readsTexts);
    });
    while (std::unique_ptr<SqlScriptItem> item = statements.next()) {
        if (!restorer.statement(std::move(item))) {
            if (result.outcome == SqlRestoreResult::Outcome::Aborted)
                restorer.keepWhatRan();
            return result;
        }
    }
    if (!statements.stop()) {
        if (!restorer.finish() && result.outcome == SqlRestoreResult::Outcome::Aborted)
            restorer.keepWhatRan();
    } else if (statements.stop()->unreadable) {
        // Statements before the failed read have run and stay; the file counts as not restored.
        if (restorer.finish())
            stoppedAt(*statements.stop());
        else if (result.outcome == SqlRestoreResult::Outcome::Aborted)
            restorer.keepWhatRan();
    } else {
        // The file changed since it was split first.
        restorer.keepWhatRan();
        stoppedAt(*statements.stop());
    }
    return result;
}
