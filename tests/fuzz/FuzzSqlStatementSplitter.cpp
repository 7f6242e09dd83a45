// The statement splitter on any script in each dialect and start reading, checked by what holds
// whatever the rules: no crash; feeding the script in any chunks gives the same statements, lines,
// readings, units and failure; the split's automaton of SQLite's end test says what the engine
// says of the script's bytes; each statement read again alone ends outside every text, name and
// comment, and splits into itself; SQLite's statements are complete to the engine and none of
// their inner ';' ends a complete prefix; the backquote rewrite changes the backquoted names
// alone; the literal parser's values are the lexer's texts. The seeds are scripts the targets' own
// clients wrote or read.
#include "FuzzSupport.h"

#include "sqltools/SqlLiteralInsert.h"
#include "sqltools/Sqlite3Shell.h"
#include "sqltools/SqlStatementSplitter.h"

#include <sqlite3.h>

namespace {

using Kind = SqlToken::Kind;

struct Tok {
    Kind kind;
    QString text;
};

QList<Tok> tokensOf(const QString& s, SqlDialect dialect, const SqlReading& reading, const QString& terminator) {
    SqlLexer lexer(dialect, reading);
    lexer.setTerminator(terminator);
    QList<Tok> out;
    for (qsizetype i = 0; i < s.size();) {
        const SqlToken t = lexer.next(s, i, true);
        if (t.kind == Kind::Incomplete || t.end <= i || t.end > s.size())
            fuzz::finding("the lexer gave no token at the end of the text");
        out.append({t.kind, s.mid(i, t.end - i)});
        i = t.end;
    }
    return out;
}

struct Split {
    QList<SqlStatement> statements;
    int failureLine = 0;
    bool failed = false;
};

Split splitInChunks(const QString& script, SqlDialect dialect, SqlReading start, qsizetype chunk) {
    SqlStatementSplitter splitter(dialect, start);
    Split out;
    for (qsizetype at = 0; at < script.size(); at += chunk) {
        splitter.feed(QStringView(script).mid(at, chunk));
        while (splitter.hasStatement())
            out.statements << splitter.take();
    }
    splitter.finish();
    while (splitter.hasStatement())
        out.statements << splitter.take();
    out.failed = splitter.failed();
    out.failureLine = splitter.failureLine();
    if (out.failed && (splitter.failure().isEmpty() || out.failureLine < 1))
        fuzz::finding("a failure without its reason or line");
    return out;
}

bool complete(const QByteArray& sql) {
    QByteArray s = sql;
    std::replace(s.begin(), s.end(), '\0', ' ');
    return sqlite3_complete(s.constData()) != 0;
}

// The engine's test of a statement's end reads no variables: a Tcl one, whose parentheses may
// hold quotes and ';', goes to it as a plain name.
void checkSqlite(const QString& text) {
    QString masked;
    for (const Tok& t : tokensOf(text, SqlDialect::Sqlite, defaultReading(SqlDialect::Sqlite), QStringLiteral("\x01")))
        masked += t.kind == Kind::Word && t.text.contains(u'(') ? QStringLiteral("x") : t.text;
    QByteArray sql = masked.toUtf8();
    // Nor does it know that a vertical tab goes on with a blank that began.
    for (qsizetype i = 1; i < sql.size(); ++i)
        if (sql[i] == '\v' && (sql[i - 1] == ' ' || (sql[i - 1] >= '\t' && sql[i - 1] <= '\r')))
            sql[i] = ' ';
    if (!complete(sql + ';'))
        fuzz::finding("an SQLite statement the engine does not find complete");
    for (qsizetype i = sql.indexOf(';'); i >= 0; i = sql.indexOf(';', i + 1))
        if (complete(sql.left(i + 1)))
            fuzz::finding("an SQLite statement holds a complete one before an inner ';'");
}

// The split's own automaton of the engine's end test, fed the script in pieces, says what the
// engine says of its bytes.
void checkComplete(const QString& script, qsizetype chunk) {
    if (script.contains(QChar(0)))
        return;
    SqliteComplete automaton;
    for (qsizetype at = 0; at < script.size(); at += chunk)
        automaton.feed(QStringView(script).mid(at, chunk));
    if (automaton.complete() != (sqlite3_complete(script.toUtf8().constData()) != 0))
        fuzz::finding("the split's end test and the engine's differ");
}

// The rewrite changes backquoted names alone, each into double quotes.
void checkRewrite(const QString& statement, SqlDialect dialect, const SqlReading& reading) {
    const QString sent = doubleQuoteBackquotedNames(statement, dialect, reading);
    if (!reading.known || dialect == SqlDialect::MySql)
        return;
    const QList<Tok> before = tokensOf(statement, dialect, reading, QStringLiteral(";"));
    const QList<Tok> after = tokensOf(sent, dialect, reading, QStringLiteral(";"));
    QString expected;
    for (qsizetype k = 0; k < before.size(); ++k) {
        const Tok& t = before[k];
        if (t.kind == Kind::Name && t.text.startsWith(u'`')) {
            QString name = t.text.mid(1, t.text.size() - 2);
            name.replace(QStringLiteral("``"), QStringLiteral("`"));
            name.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            if (!expected.isEmpty() && (expected.back() == u'"' || expected.back() == u'&'))
                expected += u' ';
            expected += u'"' + name + u'"';
            if (k + 1 < before.size() && before[k + 1].text.startsWith(u'"'))
                expected += u' ';
        } else {
            expected += t.text;
        }
    }
    if (sent != expected)
        fuzz::finding("the rewrite changed more than the backquoted names");
    qsizetype names = 0;
    for (const Tok& t : before)
        names += t.kind == Kind::Name ? 1 : 0;
    qsizetype namesAfter = 0;
    for (const Tok& t : after)
        namesAfter += t.kind == Kind::Name ? 1 : 0;
    qsizetype blanks = 0;
    for (const Tok& t : before)
        blanks += t.kind == Kind::Blank ? 1 : 0;
    for (const Tok& t : after)
        blanks -= t.kind == Kind::Blank ? 1 : 0;
    if (names != namesAfter || before.size() - blanks != after.size())
        fuzz::finding("the rewritten statement reads as other tokens");
}

// Whether a line of the text begins with the sqlite3 shell's "/" or "go" (blanks before it aside).
bool holdsTerminatorWord(const QString& text) {
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView t = line.trimmed();
        if ((t.startsWith(u'/') && !t.startsWith(u"/*")) ||
            (t.startsWith(QLatin1StringView("go"), Qt::CaseInsensitive) &&
             (t.size() == 2 || !(t[2].isLetterOrNumber() || t[2] == u'_' || t[2] == u'$'))))
            return true;
    }
    return false;
}

// Every value the parser takes is a text, NULL or number token of the lexer's, in order.
void checkLiteral(const QString& statement, SqlDialect dialect, const SqlReading& reading) {
    SqlLiteralInsert parsed;
    if (!parseLiteralInsert(statement, dialect, reading, &parsed))
        return;
    if (parsed.kinds.size() != qsizetype(parsed.columns) * parsed.rows || parsed.ends.size() != parsed.kinds.size())
        fuzz::finding("the parsed rows hold another number of values");
    SqlReading r = reading;
    if (!r.known)
        r.backslashEscapes = true;
    const QList<Tok> tokens = tokensOf(statement, dialect, r, QStringLiteral(";"));
    QList<QByteArray> texts;
    for (const Tok& t : tokens) {
        if (t.kind == Kind::Text) {
            if (!t.text.startsWith(u'\''))
                fuzz::finding("the parser took a prefixed text");
            texts << t.text.mid(1, t.text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")).toUtf8();
        }
    }
    qsizetype from = 0;
    qsizetype k = 0;
    for (qsizetype i = 0; i < parsed.kinds.size(); ++i) {
        const QByteArray v = parsed.values.mid(from, parsed.ends[i] - from);
        from = parsed.ends[i];
        if (parsed.kinds[i] != SqlLiteralInsert::Kind::Text)
            continue;
        if (k >= texts.size() || texts[k++] != v)
            fuzz::finding("a parsed text differs from the lexer's");
    }
    if (k != texts.size())
        fuzz::finding("the lexer reads texts the parser did not take");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const SqlDialect dialect = SqlDialect(in.byte() % 5);
    const int chunk = 1 + in.byte() % 13;
    const uint8_t r = in.byte();
    SqlReading start = defaultReading(dialect);
    if (r & 0x80) {
        start.backslashEscapes = r & 1;
        start.ansiQuotes = dialect == SqlDialect::MySql && (r & 2);
    }
    const QString script = QString::fromUtf8(in.rest());

    const Split whole = splitInChunks(script, dialect, start, script.size() + 1);
    const Split pieces = splitInChunks(script, dialect, start, chunk);
    if (whole.failed != pieces.failed || whole.failureLine != pieces.failureLine)
        fuzz::finding("the failure differs with the chunk size");
    if (whole.statements.size() != pieces.statements.size())
        fuzz::finding("statement count differs with the chunk size");
    for (qsizetype i = 0; i < whole.statements.size(); ++i) {
        const SqlStatement& a = whole.statements[i];
        const SqlStatement& b = pieces.statements[i];
        if (a.text != b.text || a.line != b.line || a.kind != b.kind || !(a.reading == b.reading) ||
            a.setsReading != b.setsReading || a.unit != b.unit)
            fuzz::finding("a statement differs with the chunk size");
    }

    if (dialect == SqlDialect::Sqlite)
        checkComplete(script, chunk);

    int line = 0;
    for (const SqlStatement& s : whole.statements) {
        if (s.line < line || (whole.failed && s.line > whole.failureLine))
            fuzz::finding("statements out of order, or after the failure");
        line = s.line;
        if (s.text.isEmpty() || s.text != SqlLexer(dialect, start).trimmed(s.text))
            fuzz::finding("an empty or untrimmed statement");
        if (s.kind != SqlStatement::Kind::Sql)
            continue;
        // Read again alone, under each reading it may have been split under.
        QList<SqlReading> readings{s.reading};
        if (!s.reading.known) {
            readings.clear();
            for (int v = 0; v < 4; ++v)
                readings.append({bool(v & 1), dialect == SqlDialect::MySql && (v & 2), true});
        }
        for (const SqlReading& reading : readings) {
            const QList<Tok> tokens = tokensOf(s.text, dialect, reading, QStringLiteral("\x01"));
            if (!tokens.isEmpty() && tokens.last().kind == Kind::Unfinished)
                fuzz::finding("a statement ends inside a text, a name or a comment");
            // (The sqlite3 shell's '#' and '.' lines count only at a line's start. Its "go" and "/"
            // lines stand for ';' where what it gathered is complete so, which the statement alone
            // does not tell: one that begins after a ';' on its line, as in "COMMIT;/", or that
            // went on past such a line within a trigger's body, reads otherwise alone.)
            const bool shellLine =
                dialect == SqlDialect::Sqlite && (s.text[0] == u'#' || s.text[0] == u'.' || holdsTerminatorWord(s.text));
            if ((dialect == SqlDialect::Standard || dialect == SqlDialect::PostgreSql || dialect == SqlDialect::Sqlite) &&
                !shellLine) {
                // Its line ends as the client left them: read again, they would lose a return more.
                SqlStatementSplitter alone(dialect, reading, true);
                alone.feed(s.text);
                alone.finish();
                const int failureLine = alone.failed() ? qMax(1, alone.failureLine()) : 0;
                QList<SqlStatement> again;
                while (alone.hasStatement())
                    again << alone.take();
                // At its start the shell passes over a vertical tab it took into the statement
                // after a comment in the script; the engine fails both alike.
                QStringView text(s.text);
                if (dialect == SqlDialect::Sqlite)
                    while (!text.isEmpty() && text[0] == u'\v')
                        text = text.mid(1);
                if (failureLine == 0 && (again.size() != 1 || again[0].text != text))
                    fuzz::finding("a statement read again alone splits otherwise");
            }
        }
        if (dialect == SqlDialect::Sqlite)
            checkSqlite(s.text);
        checkRewrite(s.text, dialect, s.reading);
        checkLiteral(s.text, dialect, s.reading);
    }
    return 0;
}
