#pragma once

#include "sqltools/SqlClient.h"

#include <QStringView>

#include <optional>

// The sqlite3 shell as the import follows it: it takes one return before a line feed out of a
// line, gathers lines up to one that ends a statement the engine finds complete (a trigger's body
// keeps its ';'), hands them to the engine at once and drops the rest of them after a failure
// among them; a line of "go" or "/" alone stands for ';', its '.' lines are its own commands
// (refused here) and '#' lines are left out; it passes over blanks the C library knows right after
// a statement; what is open at the end of its input it rolls back.
class Sqlite3Shell : public SqlClient {
public:
    Sqlite3Shell() : SqlClient(SqlDialect::Sqlite) {}
    Returns returnsBeforeLineFeed() const override { return Returns::One; }
    std::unique_ptr<SqlSplitReading> newSplit(SqlReading reading) const override;
    bool runsLinesTogether() const override { return true; }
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
    // Whether the shell takes a line's text (without its line feed; whole: all of it, else its
    // start) for blanks and comments alone: false once anything else came.
    static std::optional<bool> blankLine(QStringView line, bool whole);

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
