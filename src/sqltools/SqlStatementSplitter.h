#pragma once

#include "sqltools/SqlClient.h"
#include "sqltools/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// One statement of a script, without its terminator.
struct SqlStatement {
    // PassedOver: text the target's client does not send (a client command it may pass over, a
    // MySQL conditional comment elsewhere); the import logs it.
    enum class Kind { Sql, PassedOver };
    Kind kind = Kind::Sql;
    QString text; // as the server must receive it (comments stripped, except MySQL's /*! */)
    int line = 0; // line of the statement's first character, from 1
    SqlReading reading;       // the reading under which it was split
    bool setsReading = false; // it changes the reading: the server's own is to be asked after it
    // What the client reads at once and drops the rest of after an error: sqlite3 the lines up to
    // one that ends a complete statement, which may hold several; the other clients one statement.
    int unit = 0;
};

class SqlSplitReading;

// Splits a script into statements as the target's own client does, fed in chunks so that a
// script of any size streams through; its lines as the client reads them (SqlClientLines), a
// NUL byte refused at its line: SQLite ends a statement where the engine finds it
// complete, psql keeps parentheses and BEGIN ATOMIC bodies whole, the MySQL client splits at its
// DELIMITER only, isql at its SET TERM. Texts are read as the session reads them at that point
// of the script, following the script's own settings; where a setting cannot be evaluated, every
// reading it may be must split alike. A script that cannot be split with certainty fails at its
// line, and nothing after that line comes. Lines count CR LF, a lone CR and a lone LF as one
// break each, as editors show them. Statements that hold nothing but blanks and comments are
// dropped.
class SqlStatementSplitter {
public:
    explicit SqlStatementSplitter(SqlDialect dialect = SqlDialect::Standard);
    // asWritten: a script the program wrote, whose line ends are read as written (see
    // SqlClientLines).
    SqlStatementSplitter(SqlDialect dialect, SqlReading start, bool asWritten = false);
    ~SqlStatementSplitter();
    SqlStatementSplitter(const SqlStatementSplitter&) = delete;
    SqlStatementSplitter& operator=(const SqlStatementSplitter&) = delete;

    void feed(QStringView chunk);
    // Ends the script: what follows the last terminator is a statement too.
    void finish();

    bool hasStatement() const { return !m_ready.isEmpty(); }
    SqlStatement take() { return m_ready.takeFirst(); }
    // The script cannot be split with certainty (an unfinished text, a client command not run
    // here, a reading not known that changes the split ...): no further statement comes.
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; } // why, for the log
    int failureLine() const { return m_failureLine; }

    static QList<SqlStatement> split(const QString& script, SqlDialect dialect = SqlDialect::Standard);
    // With the start reading; a failure's line in failureLine (0: none).
    static QList<SqlStatement> split(const QString& script, SqlDialect dialect, SqlReading start, int* failureLine,
                                     QString* failure = nullptr);

private:
    void run(bool atEnd);
    void collect(bool atEnd);
    void fail(const QString& why, int line);

    const SqlClient& m_client;
    SqlClientLines m_lines;
    SqlLostBreaks m_lost;
    QString m_buf;
    std::vector<std::unique_ptr<SqlSplitReading>> m_readings; // one per reading the session may have
    QList<SqlStatement> m_ready;
    QString m_failure;
    int m_failureLine = 0;
};

// The statement (as split, without comments) with every backquoted name outside literals in
// double quotes, a double quote in it doubled, for servers that take no backquotes. Literals are
// skipped as the server reads them under the reading. A statement without backquotes comes back
// as it is.
QString doubleQuoteBackquotedNames(const QString& statement, SqlDialect dialect, SqlReading reading);
