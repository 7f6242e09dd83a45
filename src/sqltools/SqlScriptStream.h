#pragma once

#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A script file as the restore reads it: the one opened file, read from its start by each pass,
// its bytes in chunks decoded in the code page it is read in (codePage: "UTF-8", its byte-order
// mark passed over; empty: the ANSI code page; any other by name), split as the target's client
// splits it, from the start reading on. The reading and decoding (in the run, the split too) go
// ahead on a thread of their own, so that the work takes two cores where it took one; a few
// chunks, or batches of statements, are held at most.
struct SqlScriptSource {
    QIODevice* file = nullptr;
    QByteArray codePage;
    SqlDialect dialect = SqlDialect::Standard;
    SqlReading reading;
    bool asWritten = false; // the program's own script: its line ends as written
};

// Where a pass over the script stopped short of its end.
struct SqlScriptStop {
    bool unreadable = false; // the file could not be read (message: why); else the split failed
    QString message;
    int line = 0; // the split's failure line
};

// The whole script split before anything of it runs: nothing when it splits with certainty to
// its end. utf8WhereValid: the script is UTF-8 where the whole file is valid UTF-8, else in the
// ANSI code page; the pass checks as it goes, and source.codePage says which afterwards.
// splitting is called now and then on the caller's thread (the window's turn).
std::optional<SqlScriptStop> splitWholeScript(SqlScriptSource& source, bool utf8WhereValid,
                                              const std::function<void()>& splitting);

// Strict UTF-8 check fed in pieces (a sequence may be split between two pieces); overlong forms
// and surrogates are invalid.
class Utf8Validator {
public:
    bool feed(QByteArrayView bytes);
    bool complete() const { return m_ok && m_pending == 0; }

private:
    bool m_ok = true;
    int m_pending = 0;
    unsigned char m_lo = 0x80;
    unsigned char m_hi = 0xBF;
};

// A statement of the run and what was made of it: parsed as an INSERT of literal values.
struct SqlScriptItem {
    SqlStatement statement;
    bool literal = false; // parsed holds it (its views point into statement.text, or head)
    SqlLiteralInsert parsed;
    QString head; // the parsed head as the server takes its names, where it differs from the text's
};

// The statements of the script in order, each SQL statement prepared (its text rewritten,
// parsed) as it is taken.
class SqlScriptStatements {
public:
    SqlScriptStatements(const SqlScriptSource& source, std::function<void(SqlScriptItem&)> prepare);
    ~SqlScriptStatements(); // stops the reading where it is
    SqlScriptStatements(const SqlScriptStatements&) = delete;
    SqlScriptStatements& operator=(const SqlScriptStatements&) = delete;

    // The next statement; null at the end of the script, or where the reading stopped (stop()
    // says why then).
    std::unique_ptr<SqlScriptItem> next();
    const std::optional<SqlScriptStop>& stop() const { return m_stop; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::optional<SqlScriptStop> m_stop;
};
