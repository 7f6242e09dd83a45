#pragma once

#include "sqltools/SqlLexer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

class SqlSplitReading;

// The C library's isspace() in the C locale, by which sqlite3, isql and the mariadb client read
// their lines.
inline bool isCSpace(char16_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a word (upper-cased) is one of the given keywords.
bool wordIsOneOf(const QString& word, std::initializer_list<const char*> words);

// The target's own client as the import follows it: how it reads a script's bytes into lines and
// those into statements, the commands it runs itself, what it sends at once and drops after an
// error, and how it leaves what is open. One class a client, each in a file of its own: the
// sqlite3 shell (Sqlite3Shell), psql (PsqlClient), the mariadb client (MariadbClient) and isql
// (IsqlClient, with its two transactions). The statement splitter and the import's runners ask
// it. A server reached through ODBC has no client: its scripts go as written, this class's
// defaults.
class SqlClient {
public:
    static const SqlClient& of(SqlDialect dialect);

    explicit SqlClient(SqlDialect dialect) : m_dialect(dialect) {}
    virtual ~SqlClient() = default;
    SqlClient(const SqlClient&) = delete;
    SqlClient& operator=(const SqlClient&) = delete;

    SqlDialect dialect() const { return m_dialect; }

    // Lines. The carriage returns before a line feed that the client takes out of the line, so
    // that a text running over lines holds a bare line feed there.
    enum class Returns { Kept, One, All };
    virtual Returns returnsBeforeLineFeed() const { return Returns::Kept; }
    // A NUL byte: psql, sqlite3 and isql end the line's piece they read there and join what
    // follows the next line feed to it; the mariadb client stops. None reads the bytes as written.
    static QString nulRefusal() {
        return QStringLiteral("A NUL byte, which the target's client reads otherwise than the script's bytes say");
    }

    // Its reading of a script into statements under one reading of the session's texts.
    virtual std::unique_ptr<SqlSplitReading> newSplit(SqlReading reading) const;
    // The readings of texts a session may have after a setting the split cannot evaluate.
    virtual QList<SqlReading> readingsOf(SqlReading known) const;

    // A statement as split (words: its first words, upper case, where readsFirstWords()): what
    // the client makes of it.
    struct Command {
        enum class Kind { Sql, PassedOver, Refused, Terminator };
        Kind kind = Kind::Sql;
        QString text; // Refused: why; Terminator: the client's new terminator
    };
    virtual Command statementCommand(const QString& text, const QStringList& words) const;
    virtual bool readsFirstWords() const { return false; }

    // What it sends at once: the others one statement; sqlite3 gathers lines up to one that ends
    // a complete statement, hands them over in one go, and drops the rest after a failure among
    // them (SqlStatement::unit).
    virtual bool runsLinesTogether() const { return false; }

    // How it leaves what is open at the end of its input: isql commits it, the others roll it back.
    virtual bool commitsWhenLeaving() const { return false; }

private:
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
