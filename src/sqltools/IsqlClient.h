#pragma once

#include "sqltools/FirebirdServer.h"
#include "sqltools/SqlClient.h"

// isql as the import follows it: it takes every return before a line feed out of a line, passes
// over the blanks the C library knows before a statement (after comments too), ends statements at
// its SET TERM terminator alone, sends a statement with its comments, runs its own commands (SET
// AUTODDL, SET BAIL and the display settings passed over here, the rest refused), passes over
// what no terminator ends, and commits what is open at the end of its input. How it runs
// statements on the server, its two transactions, is IsqlSession's.
class IsqlClient : public SqlClient {
public:
    IsqlClient() : SqlClient(SqlDialect::Firebird) {}
    Returns returnsBeforeLineFeed() const override { return Returns::All; }
    std::unique_ptr<SqlSplitReading> newSplit(SqlReading reading) const override;
    Command statementCommand(const QString& text, const QStringList& words) const override;
    bool commitsWhenLeaving() const override { return true; }
};

// isql's run of statements on its server. The script's statements run in the script's
// transaction, which isql starts before a statement wherever none is open (with the server's
// default parameters); with AUTODDL, its default, it prepares every statement in a second
// transaction of its own (read committed: the latest definitions are seen) and runs a definition
// there, committed at once, beside the script's open one, whose changes the server then weighs
// against it. COMMIT and ROLLBACK are the server's statements (a vertical tab in one is no blank
// to the server); after one isql commits its second transaction too. SET TRANSACTION rolls back
// the script's transaction (even where the server then refuses the text) and starts the next as
// it says. At the end of its input isql commits what is open; after a failure under BAIL it rolls
// it back.
class IsqlSession {
public:
    using Handle = FirebirdServer::Handle;
    using Result = FirebirdServer::Result;

    explicit IsqlSession(FirebirdServer& server) : m_server(server) {}
    ~IsqlSession() { leave(false); }
    IsqlSession(const IsqlSession&) = delete;
    IsqlSession& operator=(const IsqlSession&) = delete;

    // A statement for the server, as isql runs it.
    Result run(const QString& statement);
    // The transactions isql has open before a statement it sends (begin() first): the one it
    // prepares in and the one the statement runs in.
    Result begin();
    Handle* preparesIn() { return m_autoDdl ? &m_definitions : &m_script; }
    Handle* runsIn() { return &m_script; }
    // A text isql runs itself: its SET AUTODDL and SET BAIL ([ON | OFF]; without a value they
    // turn over) are followed.
    void passedOver(QStringView text);
    // With BAIL on, isql stops at the first statement that fails.
    bool bails() const { return m_bail; }
    // Whether the script's transaction is open, and how many it began.
    bool open() const { return m_script != 0; }
    int begun() const { return m_begun; }
    // The end of the input: what is open committed, or rolled back.
    Result leave(bool commit);

private:
    // isql's commit of a transaction: rolled back where the commit failed.
    Result commitOrRollBack(Handle* transaction);
    // SET TRANSACTION: what is open rolled back, the next begun as the statement says.
    Result newTransaction(const QByteArray& sql);

    FirebirdServer& m_server;
    Handle m_script = 0;
    Handle m_definitions = 0;
    bool m_autoDdl = true;
    bool m_bail = false;
    int m_begun = 0;
};
