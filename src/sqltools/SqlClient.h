#pragma once

#include "sqltools/SqlLexer.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <initializer_list>
#include <utility>

// The C library's isspace() in the C locale, by which sqlite3, isql and the mariadb client read
// their lines.
inline bool isCSpace(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a word (upper-cased) is one of the given keywords.
bool wordIsOneOf(const QString& word, std::initializer_list<const char*> words);

// The target's own client as the import follows it: how it reads a script's bytes into lines,
// what it reads at once and drops after an error, the commands it runs itself and how it holds
// transactions. One per client (sqlite3, psql, the mariadb client, isql); the statement splitter
// and the import's runners ask it. Standard, a server reached through ODBC, has no client: its
// scripts go as written.
class SqlClient {
public:
    static const SqlClient& of(SqlDialect dialect);

    SqlDialect dialect() const { return m_dialect; }

    // Lines. The carriage returns before a line feed that the client takes out of the line, so
    // that a text running over lines holds a bare line feed there: the mariadb client and sqlite3
    // take one, isql every one (and those that end its input); psql keeps them.
    enum class Returns { Kept, One, All };
    Returns returnsBeforeLineFeed() const;
    // A NUL byte: psql, sqlite3 and isql end the line's piece they read there and join what
    // follows the next line feed to it; the mariadb client stops. None reads the bytes as written.
    static QString nulRefusal() {
        return QStringLiteral("A NUL byte, which the target's client reads otherwise than the script's bytes say");
    }

    // What it reads at once: sqlite3 gathers lines up to one that ends a complete statement and
    // hands them to the engine in one go; after a statement among them fails it drops the rest.
    // The others send one statement at a time.
    bool runsLinesTogether() const { return m_dialect == SqlDialect::Sqlite; }

    // isql sends a statement with its comments, which its server reads its own way (a "--"
    // comment ends at a lone CR there); the other servers read comments as the split does, and
    // the mariadb client takes them out.
    bool sendsComments() const { return m_dialect == SqlDialect::Firebird; }
    // What the client passes over before a statement begins, beside the server's blanks: sqlite3
    // and isql skip every character isspace() takes (a vertical tab too); sqlite3 only right
    // after the statement before it, isql comments as well.
    bool skipsBeforeStatement(char16_t c) const;
    bool skipsAfterComments() const { return m_dialect == SqlDialect::Firebird; }

    // A statement as split (words: its first words, upper case): what the client makes of it.
    struct Command {
        enum class Kind { Sql, PassedOver, Refused, Terminator };
        Kind kind = Kind::Sql;
        QString text; // Refused: why; Terminator: the client's new terminator
    };
    Command statementCommand(const QString& text, const QStringList& words) const;
    // Whether the words count: the MySQL client tells its commands by them, psql its COPY and
    // transactions. The others' statements need none.
    bool readsFirstWords() const { return m_dialect == SqlDialect::MySql || m_dialect == SqlDialect::PostgreSql; }

    // Where psql's transactions stand after a statement with these first words: the split
    // follows them, as a rollback takes back the settings made in its transaction.
    enum class Step { None, Begin, Commit, Rollback, RollbackTo };
    static Step transactionStep(const QStringList& words);

    // How the client leaves what is open at the end of its input: isql commits it, the others
    // roll it back.
    bool commitsWhenLeaving() const { return m_dialect == SqlDialect::Firebird; }

private:
    explicit SqlClient(SqlDialect dialect) : m_dialect(dialect) {}
    SqlDialect m_dialect;
};

// Line breaks that the client's reading took out of the text (returns before a line feed that
// stood for a break of their own, as editors show them), by where they stood in the text: lines
// are counted as the script's bytes show them.
struct SqlLostBreaks {
    qsizetype shifted = 0;                       // characters let go at the front of the text
    std::deque<std::pair<qsizetype, int>> at;    // position in the whole text, breaks lost there
    // Breaks lost from from to to (positions in the whole text).
    int within(qsizetype from, qsizetype to) const;
    void shift(qsizetype by);
};

// The client's reading of a script's text into lines, chunk after chunk: carriage returns
// before a line feed taken out as the client takes them (a chunk's last ones are held back until
// the next tells). A script the program wrote is read as written: its texts hold what its cells
// held.
class SqlClientLines {
public:
    SqlClientLines(const SqlClient& client, bool asWritten)
        : m_returns(asWritten ? SqlClient::Returns::Kept : client.returnsBeforeLineFeed()) {}

    // The chunk as the client reads it, appended to out; the breaks it took out go to lost.
    void read(QStringView chunk, QString& out, SqlLostBreaks& lost);
    // The end of the script: what was held back.
    void finish(QString& out);

private:
    void takeOut(qsizetype returns, QString& out, SqlLostBreaks& lost);

    SqlClient::Returns m_returns;
    qsizetype m_held = 0; // carriage returns held back at the end of the last chunk
};

// isql's own transactions: every statement runs in its transaction up to its COMMIT [WORK] or
// ROLLBACK [WORK] (ROLLBACK TO goes to the server); SET TRANSACTION rolls back what is open
// first; with AUTODDL a definition runs in a transaction of its own, committed at once; the end
// of the input commits.
class IsqlTransactions {
public:
    enum class Kind { Commit, Rollback, Start, Definition, Statement };
    Kind kindOf(QStringView statement) const;
    // A text isql runs itself: its SET AUTODDL and SET BAIL ([ON | OFF]; without a value they
    // turn over).
    void passedOver(QStringView text);
    // With BAIL on, isql stops at the first statement that fails and rolls back what is open.
    bool bails() const { return m_bail; }

    // The whole script before it runs, statement after statement: why isql's run of it cannot be
    // followed over one connection, or nothing. A definition isql commits on its own while its
    // transaction holds statements that the script then rolls back cannot be parted from them,
    // and a transaction it runs read only is not one the driver begins.
    QString refusal(QStringView statement, int line);

    // The statement's first words, upper case, at most n, as isql reads them.
    static QStringList firstWords(QStringView s, int n);

private:
    bool m_autoDdl = true;
    bool m_bail = false;
    bool m_holds = false;     // statements since the last COMMIT or ROLLBACK (refusal())
    int m_definitionLine = 0; // a definition met while it held them
};

// sqlite3_complete()'s automaton, the engine's test of whether a text ends a statement (it
// follows CREATE TRIGGER bodies up to their END), fed a piece at a time. It reads UTF-16 as the
// engine reads the UTF-8 bytes: every character beyond ASCII goes on with a word, and keywords
// are told apart in ASCII alone. Stretches that cannot change its state are passed over at once.
class SqliteComplete {
public:
    // asTokenized: a vertical tab after a blank is read as a blank, as the engine's tokenizer
    // takes it into the blank (the test itself knows no such blank, and the shell calls it so).
    SqliteComplete() = default;
    explicit SqliteComplete(bool asTokenized) : m_asTokenized(asTokenized) {}

    void feed(QStringView text);
    void feed(char16_t c);
    // Feeds text up to where nothing but a ';' outside texts and comments can move it any more
    // (NORMAL, nothing open): how much of it it took.
    qsizetype feedToNormal(QStringView text);
    bool normal() const { return m_state == 2 && !m_wait && !m_pending; }
    // Whether it stands where it began, as blanks leave it.
    bool atStart() const { return m_state == 0 && !m_wait && !m_pending && m_wordSize == 0; }
    // Whether it read a vertical tab as a blank (asTokenized).
    bool tookVerticalTab() const { return m_tookVerticalTab; }
    // Whether it stands where texts and words move nothing: NORMAL or TRIGGER, nothing open; then
    // they may be passed over (passedOver()) rather than fed.
    bool quiet() const { return !m_wait && !m_pending && (m_state == 2 || m_state == 5); }
    void passedOver() { m_wordSize = 0; }
    // Whether the text so far, at its end, is complete.
    bool complete() const;

private:
    qsizetype read(QStringView text, bool toNormal);
    void endWord();
    void token(int t);

    unsigned char m_state = 0;
    char16_t m_wait = 0;    // inside a comment ('*' for /* */, '\n' for --), quote or ']'
    char16_t m_pending = 0; // a '/' or '-' whose next character decides
    bool m_star = false;    // inside /* */: the last character was '*'
    unsigned char m_wordSize = 0; // a word under way (up to 10 of its characters kept, upper case)
    char m_word[10] = {};
    bool m_asTokenized = false;
    bool m_tookVerticalTab = false;
    char16_t m_last = 0; // the last character read one by one (what is passed over moves nothing)
};

// How the sqlite3 shell gathers lines into what it hands the engine at once: it scans each line
// for quotes, comments and a last ';' of its own, swallows lines of nothing but blanks and
// comments while it holds nothing, and once a line ends with ';' runs what it gathered where
// sqlite3_complete() calls it complete. Fed the script's text (line feeds included) as it is read.
class SqliteShellLines {
public:
    void feed(QStringView text);
    // What the shell ran or let go, counted at line feeds; whether it ran what it gathered at the
    // last one.
    int units() const { return m_units; }
    bool ranAtLastLine() const { return m_ran; }
    // Whether it holds lines gathered and not yet run.
    bool gathering() const { return m_gathered; }
    // At the start of a line: whether the shell reads a line of "go" or "/" alone as ';' here
    // (outside texts and comments, what it gathered complete with a ';' after it).
    bool takesAsTerminator() const;
    // A line the shell runs itself and never gathers (its '.' and '#' lines), up to its line feed.
    void skipLine() { m_skipping = true; }
    // A line that holds one statement alone from here on: a character the scan takes as one of
    // the line's (not a blank, not ';'), texts, names and comments where the scan finds them, a
    // ';' after which the engine's test finds it complete, blanks (no vertical tab) up to its line
    // feed. Where the shell holds nothing, it runs the line as reading it would, and true; else
    // the line is to be fed.
    bool runsLine();

private:
    qsizetype passQuiet(QStringView text);

    // The shell's quick scan of a line, carried over lines.
    struct Scan {
        char16_t wait = 0;    // '*' inside /* */, a quote or ']'
        char16_t pending = 0; // a '-' or '/' whose next character decides; '*' inside /* */
        bool dark = false;
        bool semi = false;
        bool lineComment = false;
        void feed(QStringView line); // a piece of a line, without its line feed
        void feed(char16_t c);
        void lineEnd(); // what a line's end decides of a pending character
    };
    void lineEnd();

    SqliteComplete m_complete;
    SqliteComplete m_beforeLineFeed; // what the shell gathered, without the last line's feed
    Scan m_scan;
    bool m_gathered = false; // nSql > 0
    bool m_skipping = false; // a line the shell handles itself, to its line feed
    int m_units = 0;
    bool m_ran = false;
};
