#pragma once

#include <QString>

// Whose quoting, comment and statement-end rules a script follows: each target's own client
// splits its scripts its own way. Standard is what an ODBC source takes.
enum class SqlDialect { Standard, MySql, PostgreSql, Sqlite, Firebird };

// The dialect whose rules the scripts for this Qt driver follow.
SqlDialect dialectOfDriver(const QString& driverName);

// How the session reads the script's texts at a point of it; the script's own SET statements
// change it (PostgreSQL standard_conforming_strings, MySQL sql_mode).
struct SqlReading {
    bool backslashEscapes = false; // PostgreSQL: standard_conforming_strings off; MySQL: no NO_BACKSLASH_ESCAPES
    bool ansiQuotes = false;       // MySQL ANSI_QUOTES: "..." is a name, not a text
    // False after the script set the mode to a value not evaluated here (a variable, a RESET
    // ...): the statements split alike under every reading it may be, and a text the readings
    // read differently is not taken apart.
    bool known = true;

    bool operator==(const SqlReading&) const = default;
};

// The reading a session of the dialect starts with on a server left at its defaults.
SqlReading defaultReading(SqlDialect dialect);

// One token of a script as the dialect's client and server read it.
struct SqlToken {
    enum class Kind : unsigned char {
        Incomplete,       // the text ends before the token does: more text decides it
        Unfinished,       // at the end of the script: a text, name or comment not closed
        Blank,            // white space
        LineComment,      // without its line break
        BlockComment,     //
        ConditionalOpen,  // MySQL "/*!NNNNN" or "/*M!NNNNNN": the server reads what follows
        ConditionalClose, // its "*/"
        Word,             // a keyword, a plain name, a parameter
        Number,           // digits [. digits] [e [+-] digits]
        Text,             // a quoted text with its prefix: '', E'', q'{}', $tag$ $tag$ ...
        Name,             // a quoted name: "" (where names are), ``, []
        Terminator,       // ";", or the client's own terminator (MySQL DELIMITER, Firebird SET TERM)
        Backslash,        // outside texts: a client's command
        Symbol,           // any other single character
    };
    Kind kind = Kind::Incomplete;
    bool escapes = false; // Text, Name: a backslash inside takes the next character with it
    qsizetype end = 0;    // one past the token's last character
};

// Reads a script token by token. The rules are the dialect's, under the session's reading; the
// terminator is the client's. MySQL's conditional comments are read as the server reads them:
// their content is SQL.
class SqlLexer {
public:
    SqlLexer(SqlDialect dialect, SqlReading reading);

    SqlDialect dialect() const { return m_dialect; }
    const SqlReading& reading() const { return m_reading; }
    void setReading(SqlReading reading) { m_reading = reading; }
    const QString& terminator() const { return m_terminator; }
    void setTerminator(const QString& terminator) {
        m_terminator = terminator;
        m_wordStop = terminator.size() > 0 && terminator != u";" ? terminator[0].unicode() : 0;
    }
    bool inConditional() const { return m_conditional; }

    // The token that starts at from (from < text.size()); atEnd: nothing follows the text. A
    // token other than Incomplete is taken: the lexer's own state moves past it.
    SqlToken next(QStringView text, qsizetype from, bool atEnd);

    // The characters as the dialect's server and client class them (the first 128; every other
    // one is a name's).
    enum Class : unsigned char {
        Blank = 1,      // white space
        WordStart = 2,  // starts a name or keyword
        WordPart = 4,   // goes on with one
        CommentEnd = 8, // ends a "--" comment
        Plain = 16,     // a token by itself that opens nothing: a run of them goes in as written
        BlankPart = 32, // goes on with a blank that began (SQLite: a vertical tab)
    };
    bool is(char16_t c, Class k) const { return c < 128 ? (m_classes[c] & k) != 0 : k == WordStart || k == WordPart; }
    bool isBlank(char16_t c) const { return is(c, Blank); }
    // Where the blank that starts at from ends (from itself where none starts there), as next()
    // reads it: a blank character and what goes on with one.
    qsizetype blankEnd(QStringView text, qsizetype from) const {
        if (from >= text.size() || !isBlank(text[from].unicode()))
            return from;
        qsizetype i = from + 1;
        while (i < text.size() && is(text[i].unicode(), BlankPart))
            ++i;
        return i;
    }
    // The text without the dialect's white space around it.
    QStringView trimmed(QStringView s) const;

private:
    SqlToken quoted(QStringView s, qsizetype open, char16_t close, SqlToken::Kind kind, bool escapes,
                    bool doubled, bool atEnd) const;
    SqlToken word(QStringView s, qsizetype from, bool atEnd) const;
    SqlToken dollar(QStringView s, qsizetype from, bool atEnd) const;
    SqlToken variable(QStringView s, qsizetype from, bool atEnd) const;
    SqlToken lineComment(QStringView s, qsizetype from, bool atEnd) const;
    SqlToken comment(QStringView s, qsizetype from, bool atEnd);
    SqlToken mysqlComment(QStringView s, qsizetype from, bool atEnd) const;

    SqlDialect m_dialect;
    const unsigned char* m_classes;
    SqlReading m_reading;
    QString m_terminator = QStringLiteral(";");
    char16_t m_wordStop = 0; // a terminator of the client's own (not ';') begins with it: it ends a word
    bool m_conditional = false;
};
