#pragma once

#include "sqltools/SqlLexer.h"
#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class QSqlError;

// The message of a failed statement as the server gave it (the driver's own text when the
// server gave none).
QString sqlErrorMessage(const QSqlError& error);

// How the restore of a script talks to one kind of server: statements one by one, transactions
// around batches of them, and (where the server gains from it) groups of literal INSERTs sent
// with bound values.
class SqlScriptRunner {
public:
    struct Result {
        bool ok = true;
        QString message; // the server's, as the error policy and the log show it
        int nativeCode = 0;
        int failedAt = -1; // a group's: the statement of the group that failed, where known
    };

    // The transaction the script itself holds on the session, as the session tells it without a
    // round trip. While there is one, the import opens none and commits none.
    enum class Held {
        None,     // the import may run the script's statements in batches of its own
        Open,     // one is open: the script's BEGIN, START TRANSACTION or SET TRANSACTION, or a
                  // statement of a session that holds them in one (below)
        Implicit, // none is open, but the session holds the next statement in one: MySQL's
                  // autocommit off, isql's own transaction of the statements up to a COMMIT
    };

    virtual ~SqlScriptRunner() = default;

    // The import's own batch. False when the connection cannot run a batch of statements in one
    // transaction.
    virtual bool begin() = 0;
    virtual Result commit() = 0;
    virtual void rollback() = 0;
    // One statement; inTransaction says whether the import's batch is open. A failing statement
    // inside a batch leaves the batch as it was before the statement (the server does so itself,
    // or a savepoint around the statement does it); outside one it does what it does as the
    // client sends it, also to the script's own transaction.
    virtual Result exec(const QString& statement, bool inTransaction) = 0;
    virtual Held held() { return Held::None; }
    // Where the runner follows the script's transactions itself: how many it began, so that one
    // begun as another ends shows.
    virtual int begun() const { return 0; }
    // How the target's own client ends what is open when it leaves: isql commits it, the others
    // roll it back (commit() and rollback() then end it).
    virtual bool commitsWhenLeaving() const { return false; }
    // A text the target's client runs itself and the import passes over; a runner that follows
    // the client's own transactions takes note of it (isql's SET AUTODDL and SET BAIL).
    virtual void passedOver(const QString& /*text*/) {}
    // Whether the client now stops at a failing statement and rolls back what is open (isql's
    // BAIL), whatever the error policy says.
    virtual bool stopsAtError() const { return false; }
    // After a failure: the connection no longer answers.
    virtual bool connectionLost(const Result& failure) = 0;
    // After a failure inside a batch: the server ended the whole transaction.
    virtual bool transactionLost(const Result& failure) = 0;
    // Whether a transaction cut off by a lost connection is surely rolled back by the server (it
    // holds nothing outside transactions).
    virtual bool rollsBackOnLoss() const = 0;

    // How the session reads texts now (PostgreSQL's standard_conforming_strings, MySQL's
    // sql_mode); nothing where the server has one reading only.
    virtual std::optional<SqlReading> reading() { return std::nullopt; }
    // Whether asking reading() costs no round trip to the server.
    virtual bool readingIsAtHand() const { return false; }
    // Sets the session to read texts so; false when the server cannot or refused.
    virtual bool setReading(const SqlReading& /*reading*/) { return false; }

    // Whether execInsert() runs a literal INSERT with its values bound, as exec() runs its text:
    // how a target that reads no backslash escapes takes a script written with them, its texts
    // read by the import.
    virtual bool bindsInserts() const { return false; }
    virtual Result execInsert(const SqlLiteralInsert& /*insert*/, bool /*inTransaction*/) { return {false, {}, 0}; }

    // Literal INSERTs go as one group with bound values when the runner can (inside a batch, as
    // one unit: all or nothing; maxGroupRows 0: never). Statements of one head are offered one
    // after the other: groupAccepts tells whether one may join the group under way, groupAdd
    // adds it (the runner may send its rows at once), groupEnd ends the group with its outcome.
    // The statements stay alive until groupEnd.
    virtual int maxGroupRows(int /*columns*/) const { return 0; }
    // False where the server takes no backquoted names: they go in double quotes.
    virtual bool takesBackquotes() const { return true; }
    virtual bool groupAccepts(const SqlLiteralInsert& /*insert*/) { return true; }
    virtual void groupAdd(const SqlLiteralInsert& insert) { m_group << &insert; }
    virtual Result groupEnd() {
        const Result r = execGroup(m_group);
        m_group.clear();
        return r;
    }

protected:
    virtual Result execGroup(const QList<const SqlLiteralInsert*>& /*group*/) { return {false, {}, 0}; }
    QList<const SqlLiteralInsert*> m_group;

public:
    // The runner for the connection's driver.
    static std::unique_ptr<SqlScriptRunner> forConnection(QSqlDatabase db);
    // Ends the connection's session and opens a new one with the same settings: what a script
    // set on its session (settings, temporary tables, an open transaction) does not reach the
    // next, as each runs in a session of its own through its client. A database in memory lives
    // as long as its one session: it stays as it is.
    static void newSession(QSqlDatabase db);
};
