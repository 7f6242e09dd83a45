#pragma once

#include "sqltools/SqlScriptStream.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>

#include <functional>


// A statement of a script that the database refused.
struct SqlStatementFailure {
    QString fileName;  // the script's file name
    int line = 0;      // the statement's first line in the script
    QString statement; // as sent
    QString message;   // the server's message, trimmed
};

enum class SqlErrorAction { Continue, Abort };

struct SqlRestoreResult {
    enum class Outcome {
        Restored,       // every statement was run (failures passed over by the error policy)
        Aborted,        // the error policy ended the file at a failing statement
        Unreadable,     // the file could not be read; nothing after the failed read was run
        ConnectionLost, // the connection went away; the rest of the file was not run
        // The file cannot be run as its target's client runs it: its split is not certain
        // (nothing of it was run), or the server reads its texts otherwise than it was split
        // from failedLine on (what came before ran and stays). message says why.
        Refused,
    };
    Outcome outcome = Outcome::Restored;
    // Statements the database accepted and kept (committed), or that ran in the script's own
    // transaction, whichever way the script then ended it.
    int done = 0;
    int failed = 0;  // statements it refused
    int passedOver = 0; // texts the target's client does not send, not run
    int dropped = 0;    // of those, statements it drops after a failure among what it read at once
    QString message; // why, for Unreadable and ConnectionLost
    int failedLine = 0; // Aborted, ConnectionLost and Refused: the line where it ended
    // ConnectionLost: statements that may or may not have been kept (the connection went away
    // while they were committed, or while a statement ran on its own), from line to line.
    int unknown = 0;
    int unknownFromLine = 0;
    int unknownToLine = 0;
    // The script's own transaction was still open at its end and ended as its client ends it
    // when it leaves (rolled back; committed by isql): the line where it began, 0: none.
    int leftOpenLine = 0;
    bool leftOpenCommitted = false;
};

struct SqlRestoreCallbacks {
    std::function<void()> progress;                                           // after every statement
    std::function<SqlErrorAction(const SqlStatementFailure&)> error;          // every refused statement
    std::function<void(const SqlStatementFailure&)> connectionLost = nullptr; // the statement that found it
    // A text not run: one the client does not send (no message), or one it drops after a failure
    // (message: why).
    std::function<void(const SqlStatementFailure&)> passedOver = nullptr;
    std::function<void()> splitting = nullptr; // now and then while the file is split before it runs
};

// Runs a script file statement by statement on an open connection, split as the target's own
// client splits it and read as the session reads texts at connect. A script the program wrote
// (its first line says so) is read in the code page it names, and the session is set to read
// its texts as they were written; any other is read as UTF-8 when it is valid UTF-8 (a byte-order
// mark is skipped), otherwise in the ANSI code page. The file is split whole before anything of
// it runs, then streamed: only the batch under way is held. INSERT, UPDATE, DELETE and REPLACE statements run
// in batches, one transaction each; any other statement commits the batch and runs on its own,
// as it would without them. A failing statement is passed to the error policy at once and
// leaves the batch as it was before it, so the rows that arrive are those of running every
// statement on its own. While the script holds a transaction of its own (the server says so),
// the import opens none and commits none: its statements run as the client sends them, and what
// the script leaves open at its end ends as its client ends it. A failing statement after which
// the connection no longer answers ends the file as ConnectionLost and never reaches the error
// policy, so ignoring errors cannot turn a dead connection into a restored file. The file ends
// with a new session on the connection (SqlScriptRunner::newSession), so that the next file
// starts in a session of its own, as through its client.
// A target that reads no backslash escapes takes only the INSERTs of literal values of a script
// the program wrote with them, their texts read here and bound.
SqlRestoreResult restoreSqlScript(QSqlDatabase db, const QString& path, const SqlRestoreCallbacks& callbacks);

// A whole text file's bytes as UTF-8 when valid (without its byte-order mark), else ANSI.
QString decodeUtf8OrAnsi(const QByteArray& bytes);

// The kind of an error, as the error policy skips it: "{" + the first 6 characters of the
// message + "}", after the prefixes that a server puts before whole classes of messages
// ("ERROR:", "[unixODBC][Driver]...", and Firebird's lines "Dynamic SQL Error", "SQL error code =
// -204", "arithmetic exception, numeric overflow, or string truncation", "unsuccessful metadata
// update", which its driver joins with " - "), which would make all errors of a class one kind.
QString sqlErrorKey(const QString& message);

