#include "sqltools/SqlSplitReading.h"

#include "sqltools/SqlSessionReading.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

using Kind = SqlToken::Kind;

// The line breaks in a text as editors count them (last: the character before it), and whether
// a line feed is among them.
struct Breaks {
    int count = 0;
    bool feed = false;
};
Breaks breaksIn(QStringView s, char16_t last) {
    Breaks b;
    const char16_t* p = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = p[i];
        if (c <= '\r') {
            if (c == '\r') {
                ++b.count;
            } else if (c == '\n') {
                b.feed = true;
                b.count += (i > 0 ? p[i - 1] : last) != '\r';
            }
        }
    }
    return b;
}

} // namespace

SqlSplitReading::SqlSplitReading(SqlDialect dialect, SqlReading reading)
    : m_dialect(dialect), m_client(&SqlClient::of(dialect)), m_lexer(dialect, reading) {}

bool SqlSplitReading::sameAs(const SqlSplitReading& o) const {
    return pos == o.pos && m_lexer.reading() == o.m_lexer.reading() &&
           m_lexer.terminator() == o.m_lexer.terminator() && empty() && o.empty() && m_rawFrom < 0 &&
           o.m_rawFrom < 0 && m_vars == o.m_vars &&
           failure.isEmpty() && o.failure.isEmpty() && m_lexer.inConditional() == o.m_lexer.inConditional();
}

qsizetype SqlSplitReading::keepFrom() const {
    qsizetype from = pos;
    if (m_runFrom >= 0)
        from = std::min(from, m_runFrom);
    if (m_rawFrom >= 0)
        from = std::min(from, m_rawFrom);
    if (m_dialect == SqlDialect::Sqlite)
        from = std::min(from, m_shellAt);
    return from;
}

void SqlSplitReading::shift(qsizetype by) {
    pos -= by;
    if (m_runFrom >= 0)
        m_runFrom -= by;
    if (m_rawFrom >= 0)
        m_rawFrom -= by;
    if (m_completeAt >= 0)
        m_completeAt -= by;
    m_shellAt -= by;
    if (m_ownLineEnd >= 0)
        m_ownLineEnd -= by;
    for (auto& [from, end] : m_variables) {
        from -= by;
        end -= by;
    }
}

// The run of tokens taken as written goes into the statement's text.
void SqlSplitReading::flushRun(qsizetype to) {
    if (m_runFrom >= 0)
        m_text.append(m_buf.mid(m_runFrom, to - m_runFrom));
    m_runFrom = -1;
}

void SqlSplitReading::fail(const QString& why, int line) {
    if (failure.isEmpty()) {
        failure = why;
        failureLine = line;
    }
}

int SqlSplitReading::lineAt(QStringView text, qsizetype at) const {
    int line = m_line + breaksIn(text.mid(pos, at - pos), m_last).count;
    if (lost && !lost->at.empty())
        line += lost->within(lost->shifted + pos, lost->shifted + at);
    return line;
}

void SqlSplitReading::countLines(QStringView s) {
    addLines(s, breaksIn(s, m_last).count);
}

// Past s, which holds breaks line breaks of its own.
void SqlSplitReading::addLines(QStringView s, int breaks) {
    if (s.isEmpty())
        return;
    if (lost && !lost->at.empty()) {
        const qsizetype from = lost->shifted + (s.data() - m_buf.data());
        m_line += lost->within(from, from + s.size());
    }
    m_line += breaks;
    m_last = s.back().unicode();
}

void SqlSplitReading::run(QStringView text, bool atEnd) {
    m_buf = text;
    while (pos < text.size() && failure.isEmpty() && !readingSet) {
        if (empty()) { // comments alone do not start a statement
            bool handled = false;
            if (!lineCommand(text, atEnd, &handled))
                return;
            if (handled)
                continue;
            // What the client passes over before a statement that its server would not.
            const char16_t c = text[pos].unicode();
            if ((m_afterEnd || m_client->skipsAfterComments()) && m_client->skipsBeforeStatement(c) &&
                !m_lexer.isBlank(c)) {
                m_last = c;
                ++pos;
                continue;
            }
        }
        if (m_dialect == SqlDialect::Sqlite && m_lineStart) {
            bool handled = false;
            if (!terminatorLine(text, atEnd, &handled))
                return;
            if (handled)
                continue;
        }
        if (m_runFrom >= 0 && skipPlain(text))
            continue;
        const SqlToken t = m_lexer.next(text, pos, atEnd);
        if (t.kind == Kind::Incomplete)
            return;
        if (t.kind == Kind::Unfinished) {
            fail(QStringLiteral("The script ends inside a text, a name or a comment"), m_line);
            return;
        }
        const qsizetype from = pos;
        const QStringView piece = text.mid(pos, t.end - pos);
        pos = t.end;
        take(t, piece, from);
        // Counted once the shell has read the lines before it: a failure there is at its first line.
        const bool breaks = t.kind == Kind::Blank || t.kind == Kind::Text || t.kind == Kind::Name ||
                            t.kind == Kind::LineComment || t.kind == Kind::BlockComment;
        const Breaks lines = breaks ? breaksIn(piece, m_last) : Breaks{};
        m_lineStart = t.kind == Kind::Blank && (m_lineStart || lines.feed);
        if (m_dialect == SqlDialect::Sqlite && (lines.feed || pos - m_shellAt > (1 << 20)) && !shellTo(pos))
            return;
        if (breaks)
            addLines(piece, lines.count);
        else
            m_last = piece.back().unicode();
    }
}

// Inside a run of tokens taken as written, characters that neither start a text, a comment, a
// word nor the terminator go in at once: the bulk of a script's values and the signs between them.
bool SqlSplitReading::skipPlain(QStringView text) {
    const QChar* p = text.data();
    const qsizetype n = text.size();
    const char16_t term = m_lexer.terminator()[0].unicode();
    const bool pg = m_dialect == SqlDialect::PostgreSql;
    qsizetype i = pos;
    while (i < n) {
        const char16_t c = p[i].unicode();
        if (c == term)
            break;
        if (c >= '0' && c <= '9') {
            // A number glued to what may go on with it is left to the lexer.
            qsizetype j = i;
            while (j < n && ((p[j].unicode() >= '0' && p[j].unicode() <= '9') || p[j].unicode() == '.') &&
                   p[j].unicode() != term)
                ++j;
            if (j >= n || m_lexer.is(p[j].unicode(), SqlLexer::WordPart))
                break;
            i = j;
            continue;
        }
        if (!m_lexer.is(c, SqlLexer::Plain))
            break;
        if (pg && c == '(')
            ++m_paren;
        else if (pg && c == ')')
            m_paren = std::max(0, m_paren - 1);
        ++i;
    }
    if (i == pos)
        return false;
    for (qsizetype j = pos; j < i && m_lineStart; ++j)
        m_lineStart = p[j].unicode() == ' ' || p[j].unicode() == '\t';
    m_last = p[i - 1].unicode();
    pos = i;
    return true;
}

// Client commands that take a whole line, at the start of a statement: psql's backslash
// commands, the MySQL client's DELIMITER, the sqlite3 shell's dot commands and # lines.
bool SqlSplitReading::lineCommand(QStringView text, bool atEnd, bool* handled) {
    const char16_t c = text[pos].unicode();
    const bool psql = m_dialect == SqlDialect::PostgreSql && c == '\\';
    // The clients read their input a line at a time, up to a line feed.
    const bool shell = m_dialect == SqlDialect::Sqlite && m_last == '\n' && (c == '.' || c == '#');
    bool delimiter = false;
    bool dashes = false;
    if (m_dialect == SqlDialect::MySql && (c == 'd' || c == 'D')) {
        // The client's command word ends at a space or a tab.
        const QLatin1StringView word("delimiter");
        if (text.size() - pos <= word.size())
            return atEnd || !word.startsWith(text.mid(pos), Qt::CaseInsensitive);
        const char16_t after = text[pos + word.size()].unicode();
        delimiter = text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                    (after == ' ' || after == '\t' || after == '\n');
    } else if (m_dialect == SqlDialect::MySql && c == '-' && m_lexer.terminator()[0] != u'-') {
        // Where nothing of a statement came yet, the client takes "--" as a comment before
        // anything.
        if (pos + 1 >= text.size())
            return atEnd;
        dashes = text[pos + 1] == u'-';
    }
    if (!psql && !shell && !delimiter && !dashes)
        return true;
    if (delimiter && !m_lineStart) {
        // The client reads it so only at the start of a line.
        fail(QStringLiteral("DELIMITER after a statement on the same line"), m_line);
        return true;
    }
    qsizetype end = pos;
    while (end < text.size() && text[end] != u'\n')
        ++end;
    if (end >= text.size() && !atEnd)
        return false;
    const QStringView line = text.mid(pos, end - pos);
    *handled = true;
    if (psql) {
        const QString command = line.mid(1).trimmed().toString().section(u' ', 0, 0);
        if (command != u"restrict" && command != u"unrestrict") {
            fail(QStringLiteral("A command of psql that is not run here: \\%1").arg(command), m_line);
            return true;
        }
        out.append({SqlStatement::Kind::PassedOver, line.trimmed().toString(), m_line, m_lexer.reading()});
    } else if (shell) {
        if (!shellTo(pos))
            return true;
        if (m_shell.gathering()) {
            fail(QStringLiteral("The sqlite3 shell reads this line with what it gathered, which the split has ended"),
                 m_line);
            return true;
        }
        if (c == '.') {
            fail(QStringLiteral("A command of the sqlite3 shell that is not run here: %1").arg(line.trimmed()), m_line);
            return true;
        }
        m_shell.skipLine();
        m_shellAt = end;
    } else if (delimiter) {
        // DELIMITER takes what follows it up to a space; the rest of the line is left out.
        qsizetype from = 9;
        while (from < line.size() && m_lexer.isBlank(line[from].unicode()))
            ++from;
        qsizetype to = from; // up to a space: a tab or a CR goes with it
        while (to < line.size() && line[to] != u' ')
            ++to;
        const QStringView arg = line.mid(from, to - from);
        if (arg.isEmpty() || arg.contains(u'\\') || arg.contains(u'\'') || arg.contains(u'"') || arg.contains(u'`')) {
            fail(QStringLiteral("DELIMITER without a terminator that can be read: %1").arg(line.trimmed()), m_line);
            return true;
        }
        m_lexer.setTerminator(arg.toString());
    }
    countLines(text.mid(pos, end - pos));
    pos = end;
    m_rawFrom = m_completeAt = -1; // the comments before it went with it
    m_variables.clear();
    return true;
}

// sqlite3 takes a line of "go" or "/" alone (blanks and comments aside) for ';' where the
// statement before it is complete so: the way other servers' scripts end their statements.
bool SqlSplitReading::terminatorLine(QStringView text, bool atEnd, bool* handled) {
    const qsizetype n = text.size();
    const char16_t c = text[pos].unicode();
    if (c != 'g' && c != 'G' && c != '/')
        return true;
    qsizetype i = pos + 1;
    if (c != '/') {
        if (i >= n)
            return atEnd;
        if (text[i] != u'o' && text[i] != u'O')
            return true;
        ++i;
    }
    // The rest of the line: blanks and comments only, as the shell's scan of it tells.
    for (;;) {
        if (i >= n) {
            if (!atEnd)
                return false;
            break;
        }
        const char16_t d = text[i].unicode();
        if (d == '\n')
            break;
        if (d == ' ' || (d >= '\t' && d <= '\r')) {
            ++i;
            continue;
        }
        if (d == '-' || d == '/') {
            if (i + 1 >= n && !atEnd)
                return false;
            const char16_t e = i + 1 < n ? text[i + 1].unicode() : 0;
            if (d == '-' && e == '-') {
                while (i < n && text[i] != u'\n')
                    ++i;
                if (i >= n && !atEnd)
                    return false;
                break;
            }
            if (d == '/' && e == '*') {
                const qsizetype close = text.indexOf(u"*/", i + 2);
                const qsizetype lineEnd = text.indexOf(u'\n', i + 2);
                if (close < 0 || (lineEnd >= 0 && lineEnd < close)) {
                    if (close < 0 && lineEnd < 0 && !atEnd)
                        return false;
                    return true; // not closed on its line
                }
                i = close + 2;
                continue;
            }
        }
        return true; // anything else: a word of the statement
    }
    if (!shellTo(pos))
        return true;
    if (!m_shell.takesAsTerminator())
        return true;
    // The shell runs what it gathered there, its line feed aside (a "--" comment there would take
    // the ';' in): the engine must find the statement complete too.
    if (!empty() && !sqliteComplete(text.lastIndexOf(u'\n', pos - 1), ";")) {
        fail(QStringLiteral("The sqlite3 shell ends a statement at this line that the engine finds incomplete"),
             m_line);
        return true;
    }
    *handled = true;
    if (!empty()) {
        flushRun(pos);
        end();
    }
    countLines(text.mid(pos, i - pos));
    pos = i;
    m_rawFrom = m_completeAt = -1; // the comments before it went with it
    m_variables.clear();
    m_lineStart = false;
    m_shell.feed(u";");
    m_shellAt = pos;
    return true;
}

// The shell's reading of the lines up to to: what it runs at a line's end must be what the
// split has ended there.
bool SqlSplitReading::shellTo(qsizetype to) {
    if (to <= m_shellAt)
        return true;
    if (m_ownLineEnd >= 0) {
        // A statement alone on its line that only blanks follow: the shell runs the line without
        // reading it again.
        qsizetype i = m_ownLineEnd;
        while (i < to && (m_buf[i] == u' ' || m_buf[i] == u'\t' || m_buf[i] == u'\r' || m_buf[i] == u'\f'))
            ++i;
        if (i < to && m_buf[i] == u'\n' && m_shell.runsLine())
            m_shellAt = i + 1;
        m_ownLineEnd = -1;
    }
    m_shell.feed(m_buf.mid(m_shellAt, to - m_shellAt));
    m_shellAt = to;
    if (m_shell.ranAtLastLine() && !empty()) {
        fail(QStringLiteral("The sqlite3 shell runs what it read up to this line, where the statement is not complete"),
             m_line);
        return false;
    }
    m_unit = m_shell.units();
    return true;
}

void SqlSplitReading::append(QStringView s) {
    if (m_text.isEmpty()) {
        qsizetype i = 0;
        while (i < s.size() && m_lexer.isBlank(s[i].unicode()))
            ++i;
        if (i == s.size())
            return;
        s = s.mid(i);
        m_startLine = m_line;
    }
    m_text.append(s);
}

void SqlSplitReading::startComment() {
    // MySQL takes "--" as a comment only before white space, so "--/**/2" is two minus signs. A
    // comment that is left out after a dash leaves an empty one in its place: a blank or a line
    // break there would turn the dashes into a comment.
    if (m_dialect == SqlDialect::MySql && !m_text.isEmpty() && m_text.back() == u'-')
        m_text += QStringLiteral("/**/");
}

// A token taken as written: the run goes on, or one starts at the statement's first character.
void SqlSplitReading::written(qsizetype from) {
    if (m_runFrom >= 0)
        return;
    if (m_text.isEmpty())
        m_startLine = m_line;
    m_runFrom = from;
}

void SqlSplitReading::take(const SqlToken& t, QStringView s, qsizetype from) {
    if (m_dialect == SqlDialect::Sqlite && m_rawFrom < 0 && t.kind != Kind::Blank) {
        if (empty())
            m_startLine = m_line;
        m_rawFrom = from;
    }
    const bool comment = t.kind == Kind::LineComment || t.kind == Kind::BlockComment;
    if (comment && empty())
        m_afterEnd = false;
    switch (t.kind) {
    case Kind::Blank:
        if (!empty())
            written(from);
        break;
    case Kind::LineComment:
    case Kind::BlockComment:
        if (m_client->sendsComments()) {
            // isql sends what it read, comments and all, from the statement's first word on.
            if (!empty())
                written(from);
            break;
        }
        if (t.kind == Kind::BlockComment && m_dialect == SqlDialect::MySql && m_lexer.inConditional()) {
            // The client ends the conditional comment at the inner comment's end and leaves out
            // the rest of it: the server would not get what it reads.
            fail(QStringLiteral("A comment inside a conditional comment"), m_line);
            return;
        }
        flushRun(from);
        if (t.kind == Kind::BlockComment && m_dialect != SqlDialect::MySql &&
            (s.startsWith(u"/*!") || s.startsWith(u"/*M!")))
            (empty() ? out : m_passed).append({SqlStatement::Kind::PassedOver, s.toString(), m_line, m_lexer.reading()});
        startComment();
        if (t.kind == Kind::BlockComment && !m_text.isEmpty() && !m_lexer.isBlank(m_text.back().unicode()))
            m_text += u' ';
        break;
    case Kind::Terminator:
        if (ends(from + s.size())) {
            flushRun(from);
            m_ownLineEnd = ownLine() ? from + s.size() : -1;
            end();
        } else {
            written(from);
        }
        break;
    case Kind::Word:
        if (m_dialect == SqlDialect::Sqlite && (s[0] == u'$' || s[0] == u'@' || s[0] == u':' || s[0] == u'#') &&
            s.contains(u'(')) {
            // The shell finds where its lines end by the characters alone: what the engine takes
            // into the variable would end a text, a comment or a statement there.
            const QStringView inside = s.mid(s.indexOf(u'('));
            for (const char* c : {";", "'", "\"", "`", "[", "--", "/*"}) {
                if (inside.contains(QLatin1StringView(c))) {
                    fail(QStringLiteral("A Tcl variable whose parentheses hold what the sqlite3 shell reads as SQL: %1")
                             .arg(s),
                         m_line);
                    return;
                }
            }
            m_variables.append({from, from + s.size()});
        }
        if (m_dialect == SqlDialect::MySql && !empty() && m_lineStart &&
            s.compare(QLatin1StringView("delimiter"), Qt::CaseInsensitive) == 0) {
            fail(QStringLiteral("DELIMITER inside a statement"), m_line);
            return;
        }
        written(from);
        word(s, from);
        break;
    case Kind::Symbol:
        if (m_dialect == SqlDialect::PostgreSql) {
            if (s[0] == u'(')
                ++m_paren;
            else if (s[0] == u')' && m_paren > 0)
                --m_paren;
        }
        written(from);
        break;
    case Kind::Backslash:
        // The MySQL client's \- (sandbox mode, which its dumps begin with) bars the client's own
        // commands, of which none runs here: it is left out, as the client leaves it.
        if (m_dialect == SqlDialect::MySql && s == u"\\-") {
            flushRun(from);
            break;
        }
        fail(QStringLiteral("A client command inside a statement: %1").arg(s), m_line);
        break;
    case Kind::Name:
        // The MySQL client reads a backslash inside double quotes as an escape where the server
        // reads a name under ANSI_QUOTES: the two would split the script otherwise.
        if (m_dialect == SqlDialect::MySql && s.startsWith(u'"') && m_lexer.reading().backslashEscapes &&
            s.contains(u'\\')) {
            fail(QStringLiteral("A backslash inside a name in double quotes"), m_line);
            return;
        }
        written(from);
        break;
    default:
        written(from);
        break;
    }
}

void SqlSplitReading::word(QStringView w, qsizetype from) {
    if (w.isEmpty() || (w[0] >= u'0' && w[0] <= u'9'))
        return;
    // psql counts names alone: not a parameter, nor the U of a U& that opens nothing.
    if (m_dialect == SqlDialect::PostgreSql &&
        (w[0] == u'$' || (w.size() == 1 && from + 1 < m_buf.size() && m_buf[from + 1] == u'&')))
        return;
    if (m_wordCount < MaxWords) {
        // where it will stand in the text once the run is in
        m_wordsAt[m_wordCount] = m_runFrom >= 0 ? m_text.size() + (from - m_runFrom) : m_text.size() - w.size();
        m_wordSizes[m_wordCount] = w.size();
    }
    if ((w.size() == 8 || w.size() == 10 || w.size() == 27) &&
        (w.compare(QLatin1StringView("sql_mode"), Qt::CaseInsensitive) == 0 ||
         w.compare(QLatin1StringView("set_config"), Qt::CaseInsensitive) == 0 ||
         w.compare(QLatin1StringView("standard_conforming_strings"), Qt::CaseInsensitive) == 0))
        m_mention = true;
    // where it will stand in the text once the run is in
    m_lastWordFrom = m_runFrom >= 0 ? m_text.size() + (from - m_runFrom) : m_text.size() - w.size();
    m_lastWordTo = m_lastWordFrom + w.size();
    if (m_dialect == SqlDialect::PostgreSql) {
        // psql's own reading: after CREATE [OR REPLACE] FUNCTION or PROCEDURE, a BEGIN outside
        // parentheses opens a body that its END closes (a CASE inside it too).
        const char first = char(w[0].toLower().unicode());
        if (m_wordCount < 4) {
            for (const char* id : {"create", "function", "procedure", "or", "replace"})
                if (w.compare(QLatin1StringView(id), Qt::CaseInsensitive) == 0)
                    m_ids[m_wordCount] = first;
        }
        const bool definition = m_ids[0] == 'c' && (m_ids[1] == 'f' || m_ids[1] == 'p' ||
                                                    (m_ids[1] == 'o' && m_ids[2] == 'r' &&
                                                     (m_ids[3] == 'f' || m_ids[3] == 'p')));
        if (definition && m_paren == 0) {
            if (w.compare(QLatin1StringView("begin"), Qt::CaseInsensitive) == 0)
                ++m_begin;
            else if (w.compare(QLatin1StringView("case"), Qt::CaseInsensitive) == 0 && m_begin > 0)
                ++m_begin;
            else if (w.compare(QLatin1StringView("end"), Qt::CaseInsensitive) == 0 && m_begin > 0)
                --m_begin;
        }
    } else if (m_dialect == SqlDialect::MySql || m_dialect == SqlDialect::Firebird) {
        if (m_wordCount > 0 && (w.compare(QLatin1StringView("begin"), Qt::CaseInsensitive) == 0 ||
                                w.compare(QLatin1StringView("declare"), Qt::CaseInsensitive) == 0))
            m_body = true;
    }
    ++m_wordCount;
}

// A word of the statement (where it stands in the text once the run is in), upper case.
QString SqlSplitReading::wordAt(qsizetype from, qsizetype size) const {
    const QStringView w = m_runFrom < 0 || from + size <= m_text.size()
                              ? QStringView(m_text).mid(from, size)
                              : m_buf.mid(m_runFrom + (from - m_text.size()), size);
    QString upper = w.toString();
    for (QChar& c : upper) {
        if (c.unicode() >= 0x80)
            return w.toString().toUpper();
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

QStringList SqlSplitReading::firstWords(int n) const {
    QStringList words;
    for (int k = 0; k < std::min({n, m_wordCount, MaxWords}); ++k)
        words << wordAt(m_wordsAt[k], m_wordSizes[k]);
    return words;
}

QString SqlSplitReading::lastWord() const {
    return m_lastWordFrom < 0 ? QString() : wordAt(m_lastWordFrom, m_lastWordTo - m_lastWordFrom);
}

// A routine's, trigger's or block's body that the terminator cuts: the client would run the
// statements of the body on their own.
bool SqlSplitReading::bodyOpen() const {
    if (!m_body || m_wordCount == 0 || lastWord() == u"END")
        return false;
    const QStringList words = firstWords(MaxWords);
    if (m_dialect == SqlDialect::Firebird) {
        if (words[0] == u"EXECUTE")
            return words.size() > 1 && words[1] == u"BLOCK";
        if (!wordIsOneOf(words[0], {"CREATE", "ALTER", "RECREATE"}))
            return false;
    } else if (words[0] != u"CREATE") {
        return false;
    }
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (wordIsOneOf(words[i], {"PROCEDURE", "FUNCTION", "TRIGGER", "EVENT", "PACKAGE"}))
            return true;
        if (wordIsOneOf(words[i], {"TABLE", "VIEW", "INDEX", "DATABASE", "SCHEMA", "USER", "ROLE"}))
            return false;
    }
    return false;
}

// SQLite: whether the statement as written up to to (and tail) is complete to the engine's test,
// which reads no variables: the Tcl ones, whose parentheses may hold quotes and ';', go in as a
// plain name. The test is fed the statement as the split goes, so that each character is read
// once however often it asks. Without a tail, to ends a terminator: once the test stands in
// NORMAL, that ';' makes it complete (it finds texts, names and comments where the lexer does),
// and the rest is not read.
bool SqlSplitReading::sqliteComplete(qsizetype to, const char* tail) {
    SqliteComplete c(true);
    if (m_rawFrom >= 0) {
        if (m_completeAt < 0 || to < m_completeAt) {
            m_complete = SqliteComplete(true);
            m_completeAt = m_rawFrom;
        }
        const bool toNormal = !*tail;
        for (const auto& [from, end] : std::as_const(m_variables)) {
            if (m_completeAt >= to || from >= to)
                break;
            if (end <= m_completeAt)
                continue;
            if (feedComplete(from, toNormal))
                return true;
            m_complete.feed(u"x");
            m_completeAt = end;
        }
        if (m_completeAt < to && feedComplete(to, toNormal))
            return true;
        c = m_complete;
    }
    for (const char* t = tail; *t; ++t)
        c.feed(char16_t(*t));
    return c.complete();
}

// The test fed the statement up to to (toNormal: up to where it stands in NORMAL, and whether it
// does).
bool SqlSplitReading::feedComplete(qsizetype to, bool toNormal) {
    const QStringView s = m_buf.mid(m_completeAt, to - m_completeAt);
    if (!toNormal) {
        m_complete.feed(s);
        m_completeAt = to;
        return false;
    }
    m_completeAt += m_complete.feedToNormal(s);
    return m_complete.normal();
}

// SQLite: whether the shell, where it has read up to the statement's first character, reads the
// statement just ended as SqliteShellLines::runsLine() takes a line: the test read it as the shell
// calls it (no Tcl variable put in for, no vertical tab taken as a blank), and its text holds a
// character the shell's scan takes as the line's.
bool SqlSplitReading::ownLine() const {
    if (m_dialect != SqlDialect::Sqlite || m_rawFrom < 0 || m_rawFrom != m_shellAt || !m_variables.isEmpty() ||
        m_complete.tookVerticalTab())
        return false;
    return std::any_of(m_text.begin(), m_text.end(), [](QChar c) { return !isCSpace(c.unicode()) && c != u';'; });
}

// Whether the terminator that ends at to ends the statement.
bool SqlSplitReading::ends(qsizetype to) {
    switch (m_dialect) {
    case SqlDialect::PostgreSql:
        return m_paren == 0 && m_begin == 0;
    case SqlDialect::Sqlite:
        // The engine's own test: a trigger's body holds statements with their ';'.
        return m_rawFrom < 0 || sqliteComplete(to);
    case SqlDialect::MySql:
    case SqlDialect::Firebird:
        if (m_lexer.terminator() == u";" && bodyOpen()) {
            fail(m_dialect == SqlDialect::MySql
                     ? QStringLiteral("A body that ';' cuts: the script needs DELIMITER around it")
                     : QStringLiteral("A body that ';' cuts: the script needs SET TERM around it"),
                 m_startLine);
            return false;
        }
        return true;
    default:
        return true;
    }
}

void SqlSplitReading::reset() {
    m_text.clear();
    m_variables.clear();
    m_runFrom = m_rawFrom = m_completeAt = -1;
    m_wordCount = 0;
    m_lastWordFrom = m_lastWordTo = -1;
    m_paren = m_begin = 0;
    std::fill(std::begin(m_ids), std::end(m_ids), 0);
    m_body = false;
    m_mention = false;
}

void SqlSplitReading::end() {
    // What was passed over inside the statement comes after it, in the order of lines (before it,
    // it came at once).
    const QList<SqlStatement> passed = std::exchange(m_passed, {});
    const auto passOver = qScopeGuard([&] {
        if (failure.isEmpty())
            out.append(passed);
    });
    QStringView sent = m_lexer.trimmed(m_text);
    if (m_dialect == SqlDialect::MySql) // the client drops every control character at the end
        while (!sent.isEmpty() && (sent.back().unicode() <= ' ' || sent.back().unicode() == 0x7f))
            sent.chop(1);
    // What the client's commands and transactions look at.
    const QStringList words = m_client->readsFirstWords() ? firstWords(2) : QStringList();
    const QString text = sent.size() == m_text.size() ? std::exchange(m_text, {}) : sent.toString();
    const bool mention = m_mention;
    const int line = m_startLine;
    reset();
    m_afterEnd = true;
    if (text.isEmpty())
        return;
    SqlStatement st{SqlStatement::Kind::Sql, text, line, m_lexer.reading()};
    st.unit = m_dialect == SqlDialect::Sqlite ? m_unit : ++m_unit;
    const QString first = words.value(0);
    const SqlClient::Command command = m_client->statementCommand(text, words);
    switch (command.kind) {
    case SqlClient::Command::Kind::Refused:
        fail(command.text, line);
        return;
    case SqlClient::Command::Kind::Terminator:
        m_lexer.setTerminator(command.text);
        return;
    case SqlClient::Command::Kind::PassedOver:
        st.kind = SqlStatement::Kind::PassedOver;
        break;
    case SqlClient::Command::Kind::Sql:
        break;
    }
    // An INSERT's texts are data: it sets the reading only through a word (set_config ...).
    SqlReadingChange change = first == u"INSERT" && !mention
                                  ? SqlReadingChange{false, true, m_lexer.reading()}
                                  : readingChangeOf(text, m_dialect, m_lexer.reading(), &m_vars);
    if (m_dialect == SqlDialect::PostgreSql) {
        // PostgreSQL's settings are transactional: a rollback takes back what a SET in it did.
        const SqlClient::Step step = SqlClient::transactionStep(words);
        switch (step) {
        case SqlClient::Step::Begin:
            m_transaction = true;
            break;
        case SqlClient::Step::Commit:
            m_transaction = m_setInTransaction = false;
            break;
        case SqlClient::Step::Rollback:
        case SqlClient::Step::RollbackTo:
            if (m_setInTransaction)
                change = {true, false, m_lexer.reading()};
            if (step == SqlClient::Step::Rollback)
                m_transaction = m_setInTransaction = false;
            break;
        case SqlClient::Step::None:
            break;
        }
        m_setInTransaction = m_setInTransaction || (m_transaction && change.touches);
    }
    st.setsReading = change.touches;
    out.append(st);
    if (change.touches) {
        readingSet = true;
        forkAsked = !change.known;
        if (change.known)
            m_lexer.setReading(change.reading);
    }
}

void SqlSplitReading::finish(QStringView text) {
    m_buf = text;
    if (!failure.isEmpty())
        return;
    flushRun(pos);
    const bool blank = m_lexer.trimmed(m_text).isEmpty();
    if (m_dialect == SqlDialect::Firebird && !blank) {
        // isql runs nothing its terminator does not end.
        out.append({SqlStatement::Kind::PassedOver, m_lexer.trimmed(m_text).toString(), m_startLine, m_lexer.reading()});
        out.append(std::exchange(m_passed, {}));
        reset();
        return;
    }
    if (m_dialect == SqlDialect::PostgreSql && (m_paren > 0 || m_begin > 0) && !blank) {
        fail(m_paren > 0 ? QStringLiteral("The script ends inside parentheses")
                         : QStringLiteral("The script ends inside a BEGIN ATOMIC body"),
             m_startLine);
        return;
    }
    if (m_dialect == SqlDialect::Sqlite && !blank && m_rawFrom >= 0) {
        if (!sqliteComplete(pos, ";")) {
            fail(QStringLiteral("The script ends inside a trigger's body"), m_startLine);
            return;
        }
    }
    end();
}
