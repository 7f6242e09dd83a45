#pragma once

#include "sqltools/SqlClient.h"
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
    // statement that set the reading (readingSet; forkAsked when to a value not known), so that
    // the splits under several readings meet there.
    void run(QStringView text, bool atEnd);
    // After run(text, true): what follows the last terminator.
    void finish(QStringView text);
    // The line of a point at or after pos in the splitter's text.
    int lineAt(QStringView text, qsizetype at) const;
    // Where the text this split still needs begins; shift: the text lost what came before.
    qsizetype keepFrom() const;
    void shift(qsizetype by);

    SqlLexer& lexer() { return m_lexer; }
    // Whether two splits are at the same point in the same state, so that one of them is enough.
    bool sameAs(const SqlSplitReading& other) const;

    qsizetype pos = 0; // in the splitter's text
    QList<SqlStatement> out;
    QString failure;
    int failureLine = 0;
    bool readingSet = false;
    bool forkAsked = false;
    const SqlLostBreaks* lost = nullptr; // the splitter's: breaks the client's reading took out

private:
    bool empty() const { return m_text.isEmpty() && m_runFrom < 0; }
    void take(const SqlToken& t, QStringView text, qsizetype from);
    bool lineCommand(QStringView text, bool atEnd, bool* handled);
    bool terminatorLine(QStringView text, bool atEnd, bool* handled);
    bool shellTo(qsizetype to);
    bool skipPlain(QStringView text);
    bool ends(qsizetype to);
    bool sqliteComplete(qsizetype to, const char* tail = "");
    bool feedComplete(qsizetype to, bool toNormal);
    bool ownLine() const;
    void end();
    void append(QStringView s);
    void written(qsizetype from);
    void flushRun(qsizetype to);
    void startComment();
    void word(QStringView w, qsizetype from);
    bool bodyOpen() const;
    QString wordAt(qsizetype from, qsizetype size) const;
    QStringList firstWords(int n) const;
    QString lastWord() const;
    void fail(const QString& why, int line);
    void countLines(QStringView s);
    void addLines(QStringView s, int breaks);
    void reset();

    SqlDialect m_dialect;
    const SqlClient* m_client;
    SqlLexer m_lexer;
    QHash<QString, SqlReading> m_vars;
    QStringView m_buf;          // the splitter's text, as run last saw it
    QString m_text;             // the statement so far, but for the run below
    qsizetype m_runFrom = -1;   // in m_buf: tokens taken as written, not yet in m_text
    qsizetype m_rawFrom = -1;   // SQLite: the statement as written, comments too, for the engine's test
    QList<QPair<qsizetype, qsizetype>> m_variables; // SQLite: its Tcl variables, in m_buf
    SqliteComplete m_complete{true}; // SQLite: the engine's test, fed the statement as written so far
    qsizetype m_completeAt = -1;     // in m_buf: up to where (-1: not yet)
    int m_startLine = 0;
    int m_line = 1;
    char16_t m_last = '\n'; // the character before pos
    bool m_lineStart = true; // nothing but blanks since the line began
    QList<SqlStatement> m_passed;
    static constexpr int MaxWords = 8;
    qsizetype m_wordsAt[MaxWords] = {}; // the statement's first words, in m_text (see wordAt())
    qsizetype m_wordSizes[MaxWords] = {};
    int m_wordCount = 0;
    qsizetype m_lastWordFrom = -1; // in m_text
    qsizetype m_lastWordTo = -1;
    int m_paren = 0;      // PostgreSQL: psql ends no statement inside parentheses
    int m_begin = 0;      // PostgreSQL: ... nor inside a BEGIN ATOMIC body
    char m_ids[4] = {};   // PostgreSQL: the first words that tell a function's definition
    bool m_body = false;  // MySQL, Firebird: a BEGIN or DECLARE seen
    bool m_mention = false; // a word that names a setting of the reading
    bool m_transaction = false;      // PostgreSQL: inside the script's own transaction
    bool m_setInTransaction = false; // ... and a SET of the reading ran in it
    bool m_afterEnd = true; // nothing but blanks since the statement before ended
    // The client's units (SqlStatement::unit): sqlite3's as its shell gathers lines.
    int m_unit = 0;
    SqliteShellLines m_shell;
    qsizetype m_shellAt = 0; // in the splitter's text: what the shell's reading has been fed
    qsizetype m_ownLineEnd = -1; // in the splitter's text: the end of a statement alone on its line so far
};
