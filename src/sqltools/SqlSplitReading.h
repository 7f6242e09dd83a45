#pragma once

#include "sqltools/SqlLexer.h"
#include "sqltools/SqlStatementSplitter.h"

#include <QHash>
#include <QList>
#include <QString>

// The split of a script under one reading of the session: the statement splitter runs one per
// reading the session may have at that point of the script, and takes their statements where
// they agree.
class SqlSplitReading {
public:
    SqlSplitReading(SqlDialect dialect, SqlReading reading);

    // Reads the text from pos on; stops where more text is needed, at a failure, or after a
    // statement that left the reading unknown (forkAsked).
    void run(QStringView text, bool atEnd);
    // After run(text, true): what follows the last terminator.
    void finish();

    SqlLexer& lexer() { return m_lexer; }
    // Whether two splits are at the same point in the same state, so that one of them is enough.
    bool sameAs(const SqlSplitReading& other) const;

    qsizetype pos = 0; // in the splitter's text
    QList<SqlStatement> out;
    QString failure;
    int failureLine = 0;
    bool forkAsked = false;

private:
    void take(const SqlToken& t, QStringView text);
    bool lineCommand(QStringView text, bool atEnd, bool* handled);
    void terminator();
    void end();
    void append(QStringView s);
    void startComment();
    void word(QStringView w);
    bool bodyOpen() const;
    QString lastWord() const;
    void fail(const QString& why, int line);
    void countLines(QStringView s);
    void reset();

    SqlDialect m_dialect;
    SqlLexer m_lexer;
    QHash<QString, SqlReading> m_vars;
    QString m_text;
    QString m_raw; // SQLite: the statement as written, comments too, for the engine's own test
    int m_startLine = 0;
    int m_line = 1;
    char16_t m_last = '\n'; // the character before pos
    QList<SqlStatement> m_passed;
    QStringList m_words; // the statement's first words, upper case
    int m_wordCount = 0;
    qsizetype m_lastWordFrom = -1; // in m_text
    qsizetype m_lastWordTo = -1;
    int m_paren = 0;      // PostgreSQL: psql ends no statement inside parentheses
    int m_begin = 0;      // PostgreSQL: ... nor inside a BEGIN ATOMIC body
    char m_ids[4] = {};   // PostgreSQL: the first words that tell a function's definition
    bool m_body = false;  // MySQL, Firebird: a BEGIN or DECLARE seen
};
