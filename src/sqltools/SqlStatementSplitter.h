#pragma once

#include "sqltools/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringView>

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
};

// Splits a script into statements at ';' outside quotes and comments, fed in chunks so that a
// script of any size streams through. Quotes may span lines; a doubled quote stays inside its
// text. Lines count CR LF, a lone CR and a lone LF as one break each, as editors show them.
// Statements that hold nothing but blanks and comments are dropped.
class SqlStatementSplitter {
public:
    explicit SqlStatementSplitter(SqlDialect dialect = SqlDialect::Standard)
        : SqlStatementSplitter(dialect, defaultReading(dialect)) {}
    SqlStatementSplitter(SqlDialect dialect, SqlReading start) : m_dialect(dialect), m_reading(start) {}

    void feed(QStringView chunk);
    // Ends the script: what follows the last ';' is a statement too.
    void finish();

    bool hasStatement() const { return !m_ready.isEmpty(); }
    SqlStatement take() { return m_ready.takeFirst(); }
    // The script cannot be split with certainty (an unfinished text, a client command not run
    // here, a reading not known that changes the split ...): no further statement comes.
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; } // why, for the log
    int failureLine() const { return m_failureLine; }

    static QList<SqlStatement> split(const QString& script, SqlDialect dialect = SqlDialect::Standard);

private:
    enum class State { Normal, LineComment, BlockComment, Quoted, DollarTag, DollarBody };
    enum class Pending { None, Dash, DashDash, Slash };

    void step(QChar c);
    void normal(QChar c);
    void append(QChar c);
    void appendText(const QString& s);
    void appendRun(const QChar* from, const QChar* to);
    void startComment();
    void emitStatement();

    SqlDialect m_dialect;
    SqlReading m_reading;
    QString m_failure;
    int m_failureLine = 0;
    State m_state = State::Normal;
    Pending m_pending = Pending::None;
    QChar m_quote;
    bool m_quoteMayEnd = false; // the closing quote seen; a second one keeps the text open
    bool m_escape = false;
    bool m_star = false;
    QString m_tag;
    qsizetype m_bodyStart = 0;
    QString m_text;
    int m_startLine = 0;
    int m_line = 1;
    bool m_lastCr = false;
    QList<SqlStatement> m_ready;
};

// The statement (as split, without comments) with every backquoted name outside literals in
// double quotes, a double quote in it doubled, for servers that take no backquotes. Literals are
// skipped as the server reads them under the reading. A statement without backquotes comes back
// as it is.
QString doubleQuoteBackquotedNames(const QString& statement, SqlDialect dialect, SqlReading reading);
