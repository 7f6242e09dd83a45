#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One statement of a script, without its terminating ';' and without comments.
struct SqlStatement {
    QString text;
    int line = 0; // line of the statement's first character, from 1
};

// What the script's quoting rules depend on. MySQL takes backslash escapes inside quotes, '#'
// comments and "-- " only with a blank after it; PostgreSQL takes $tag$ quoted bodies.
enum class SqlDialect { Standard, MySql, PostgreSql };

// Splits a script into statements at ';' outside quotes and comments, fed in chunks so that a
// script of any size streams through. Quotes may span lines; a doubled quote stays inside its
// text. Lines count CR LF, a lone CR and a lone LF as one break each, as editors show them.
// Statements that hold nothing but blanks and comments are dropped.
class SqlStatementSplitter {
public:
    explicit SqlStatementSplitter(SqlDialect dialect = SqlDialect::Standard) : m_dialect(dialect) {}

    void feed(QStringView chunk);
    // Ends the script: what follows the last ';' is a statement too.
    void finish();

    bool hasStatement() const { return !m_ready.isEmpty(); }
    SqlStatement take() { return m_ready.takeFirst(); }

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
// skipped as the server reads them: in PostgreSQL a backslash escapes inside E'...', and inside
// every '...' when backslashIsPlain is false; $tag$ bodies too. A statement without backquotes
// comes back as it is.
QString doubleQuoteBackquotedNames(const QString& statement, SqlDialect dialect, bool backslashIsPlain);
