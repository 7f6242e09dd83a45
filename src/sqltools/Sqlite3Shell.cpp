#include "sqltools/Sqlite3Shell.h"

#include "sqltools/SqlSplitReading.h"

#include <algorithm>
#include <utility>

namespace {

// sqlite3_complete()'s tokens and its automaton's moves (src/complete.c), which follow CREATE
// TRIGGER bodies up to their END.
enum CompleteToken { tkSemi, tkWs, tkOther, tkExplain, tkCreate, tkTemp, tkTrigger, tkEnd };
constexpr unsigned char CompleteMoves[8][8] = {
    {1, 0, 2, 3, 4, 2, 2, 2}, {1, 1, 2, 3, 4, 2, 2, 2}, {1, 2, 2, 2, 2, 2, 2, 2}, {1, 3, 3, 2, 4, 2, 2, 2},
    {1, 4, 2, 2, 2, 4, 5, 2}, {6, 5, 5, 5, 5, 5, 5, 5}, {6, 6, 5, 5, 5, 5, 5, 7}, {1, 7, 5, 5, 5, 5, 5, 5},
};
// NORMAL and TRIGGER: every token but ';' leaves the automaton where it is.
bool quietState(unsigned char state) {
    return state == 2 || state == 5;
}

bool isIdChar(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

// What a character is to the automaton and the shell's scan outside texts and comments: one that
// can move them (';' and the openers of quotes and comments), and a blank to the scan.
enum : unsigned char { Stop = 1, ScanBlank = 2 };
struct StopClasses {
    unsigned char c[128];
};
constexpr StopClasses stopClasses() {
    StopClasses t{};
    for (const char c : {';', '-', '/', '[', '`', '"', '\''})
        t.c[int(c)] |= Stop;
    for (int c = '\t'; c <= '\r'; ++c)
        t.c[c] |= ScanBlank;
    t.c[int(' ')] |= ScanBlank;
    return t;
}
constexpr StopClasses StopClass = stopClasses();
unsigned char stopClass(char16_t c) {
    return c < 128 ? StopClass.c[c] : 0;
}

// The first character from i on that is c, or n.
qsizetype skipTo(const char16_t* p, qsizetype i, qsizetype n, char16_t c) {
    while (i < n && p[i] != c)
        ++i;
    return i;
}

} // namespace

void SqliteComplete::token(int t) {
    m_state = CompleteMoves[m_state][t];
}

void SqliteComplete::endWord() {
    auto is = [&](const char* w, int size) {
        return m_wordSize == size && std::equal(m_word, m_word + size, w);
    };
    int t = tkOther;
    if (is("CREATE", 6))
        t = tkCreate;
    else if (is("TRIGGER", 7))
        t = tkTrigger;
    else if (is("TEMP", 4) || is("TEMPORARY", 9))
        t = tkTemp;
    else if (is("END", 3))
        t = tkEnd;
    else if (is("EXPLAIN", 7))
        t = tkExplain;
    token(t);
    m_wordSize = 0;
}

void SqliteComplete::feed(char16_t c) {
    if (m_asTokenized && c == '\v' && isCSpace(m_last)) {
        c = ' ';
        m_tookVerticalTab = true;
    }
    m_last = c;
    if (m_wait) {
        if (m_wait == '*') {
            if (m_star && c == '/') {
                m_wait = 0;
                token(tkWs);
            }
            m_star = c == '*';
        } else if (c == m_wait) {
            token(m_wait == '\n' ? tkWs : tkOther);
            m_wait = 0;
        }
        return;
    }
    if (m_pending) {
        const char16_t p = std::exchange(m_pending, 0);
        if (p == '/' && c == '*') {
            m_wait = '*';
            m_star = false;
            return;
        }
        if (p == '-' && c == '-') {
            m_wait = '\n';
            return;
        }
        token(tkOther);
    }
    // A keyword is told in ASCII, as the engine compares bytes: any other character keeps the
    // word from being one (0 matches no letter). Past 10 characters the size alone is kept.
    const char upper = c >= 'a' && c <= 'z' ? char(c - 32) : c < 0x80 ? char(c) : 0;
    if (m_wordSize > 0) {
        if (isIdChar(c)) {
            if (m_wordSize < 10)
                m_word[m_wordSize] = upper;
            if (m_wordSize <= 10)
                ++m_wordSize;
            return;
        }
        endWord();
    }
    switch (c) {
    case ';':
        token(tkSemi);
        break;
    case ' ':
    case '\r':
    case '\t':
    case '\n':
    case '\f':
        token(tkWs);
        break;
    case '/':
    case '-':
        m_pending = c;
        break;
    case '[':
        m_wait = ']';
        break;
    case '`':
    case '"':
    case '\'':
        m_wait = c;
        break;
    default:
        if (isIdChar(c)) {
            m_wordSize = 1;
            m_word[0] = upper;
        } else {
            token(tkOther);
        }
        break;
    }
}

void SqliteComplete::feed(QStringView text) {
    read(text, false);
}

qsizetype SqliteComplete::feedToNormal(QStringView text) {
    return read(text, true);
}

qsizetype SqliteComplete::read(QStringView text, bool toNormal) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (toNormal && normal())
            return i;
        if (m_wait && !(m_wait == '*' && m_star)) {
            // Up to what may close it.
            const qsizetype to = skipTo(p, i, n, m_wait);
            m_star = m_star && to == i;
            i = to;
        } else if (!m_wait && !m_pending && quietState(m_state)) {
            // A word under way changes nothing here either.
            m_wordSize = 0;
            while (i < n && !(stopClass(p[i]) & Stop))
                ++i;
        }
        if (i < n)
            feed(p[i++]);
    }
    return n;
}

bool SqliteComplete::complete() const {
    if (m_wait == '\n') // a "--" comment runs to the end
        return m_state == 1;
    if (m_wait)
        return false;
    SqliteComplete c = *this;
    if (c.m_pending)
        c.token(tkOther);
    if (c.m_wordSize > 0)
        c.endWord();
    return c.m_state == 1;
}

void SqliteShellLines::Scan::feed(char16_t c) {
    if (lineComment)
        return;
    if (wait) {
        if (wait == '*') {
            if (pending == '*' && c == '/') {
                wait = pending = 0;
                return;
            }
            pending = c == '*' ? c : 0;
            return;
        }
        if (pending == wait) { // a quote that a second one may double
            pending = 0;
            if (c == wait)
                return;
            wait = 0; // it ended: c is the line's again
        } else {
            if (c == wait)
                wait == ']' ? void(wait = 0) : void(pending = c);
            return;
        }
    }
    if (pending) {
        const char16_t p = std::exchange(pending, 0);
        if (p == '-' && c == '-') {
            lineComment = true;
            return;
        }
        if (p == '/' && c == '*') {
            wait = '*';
            return;
        }
        dark = true;
        semi = false;
    }
    if (isCSpace(c))
        return;
    switch (c) {
    case '-':
    case '/':
        pending = c;
        return;
    case ';':
        semi = true;
        return;
    case '[':
        wait = ']';
        break;
    case '`':
    case '\'':
    case '"':
        wait = c;
        break;
    default:
        break;
    }
    dark = true;
    semi = false;
}

void SqliteShellLines::Scan::feed(QStringView line) {
    const char16_t* p = line.utf16();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && !lineComment) {
        if (wait && pending != wait && pending != '*') {
            i = skipTo(p, i, n, wait); // up to what may close it
        } else if (!wait && !pending) {
            // Blanks change nothing; any other plain character makes the line dark.
            bool dark = false;
            unsigned char k = 0;
            while (i < n && !((k = stopClass(p[i])) & Stop)) {
                dark = dark || !(k & ScanBlank);
                ++i;
            }
            if (dark) {
                this->dark = true;
                semi = false;
            }
        }
        if (i < n)
            feed(p[i++]);
    }
}

void SqliteShellLines::Scan::lineEnd() {
    lineComment = false;
    if (!wait && pending) { // a '-' or '/' at the line's end
        dark = true;
        semi = false;
    } else if (wait && wait != '*' && pending == wait) {
        wait = 0; // a quote at the line's end closes
    }
    pending = 0;
}

// Where neither the scan nor the test has anything open and the test stands where texts and
// words move nothing, both read texts in single quotes that close on the line and characters that
// open nothing alike: they are passed over at once, the lines of a long INSERT read once and not
// twice a character. How much of the line's piece that is.
qsizetype SqliteShellLines::passQuiet(QStringView text) {
    if (m_scan.wait || m_scan.pending || m_scan.lineComment || !m_complete.quiet())
        return 0;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool dark = false;
    while (i < n) {
        const unsigned char k = stopClass(p[i]);
        if (!(k & Stop)) {
            dark = dark || !(k & ScanBlank);
            ++i;
            continue;
        }
        if (p[i] != '\'')
            break;
        // A doubled quote goes on with the text for the scan, and closes and opens one for the
        // test: either way the same where it ends.
        qsizetype close = skipTo(p, i + 1, n, '\'');
        while (close + 1 < n && p[close + 1] == '\'')
            close = skipTo(p, close + 2, n, '\'');
        if (close >= n)
            break; // read as it comes
        dark = true;
        i = close + 1;
    }
    if (dark) {
        m_scan.dark = true;
        m_scan.semi = false;
    }
    if (i > 0)
        m_complete.passedOver();
    return i;
}

void SqliteShellLines::feed(QStringView text) {
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', i);
        const qsizetype end = feed < 0 ? text.size() : feed;
        if (!m_skipping && end > i) {
            const qsizetype from = i + passQuiet(text.mid(i, end - i));
            m_scan.feed(text.mid(from, end - from));
            m_complete.feed(text.mid(from, end - from));
        }
        if (feed < 0)
            return;
        lineEnd();
        i = feed + 1;
    }
}

void SqliteShellLines::lineEnd() {
    m_ran = false;
    if (std::exchange(m_skipping, false)) {
        m_scan = {};
        return;
    }
    m_scan.lineEnd();
    const bool plainWhite = !m_scan.wait && !m_scan.dark;
    if (plainWhite && !m_gathered) { // swallowed
        m_scan = {};
        m_complete = m_beforeLineFeed = {};
        return;
    }
    m_gathered = true;
    m_beforeLineFeed = m_complete;
    m_complete.feed(u'\n');
    const bool semiTerminated = !m_scan.wait && m_scan.semi;
    if ((semiTerminated && m_complete.complete()) || plainWhite) {
        m_ran = !plainWhite;
        ++m_units;
        m_scan = {};
        m_complete = m_beforeLineFeed = {};
        m_gathered = false;
    }
}

bool SqliteShellLines::runsLine() {
    const bool holdsNothing = !m_gathered && !m_skipping && !m_scan.wait && !m_scan.pending && !m_scan.dark &&
                              !m_scan.semi && !m_scan.lineComment && m_complete.atStart();
    if (!holdsNothing)
        return false;
    // Read, the line would leave the scan and the test as they are now, and run.
    m_ran = true;
    ++m_units;
    return true;
}

bool SqliteShellLines::takesAsTerminator() const {
    if (m_scan.wait)
        return false;
    SqliteComplete c = m_gathered ? m_beforeLineFeed : SqliteComplete{};
    c.feed(u';');
    return c.complete();
}


std::optional<bool> SqliteShellLines::blankLine(QStringView line, bool whole) {
    Scan scan;
    scan.feed(line);
    if (scan.dark || scan.semi)
        return false;
    if (!whole)
        return std::nullopt;
    scan.lineEnd();
    return !scan.wait && !scan.dark && !scan.semi;
}

namespace {

using Kind = SqlToken::Kind;

// The split as the shell reads the script: its lines fed to the shell's reading as the split goes,
// so that what the shell runs at a line's end is what the split ended there, and the engine's
// test fed each statement as written.
class SqliteSplit final : public SqlSplitOf<SqliteSplit> {
public:
    using SqlSplitOf::SqlSplitOf;

protected:
    Hook lineCommand(QStringView text, bool atEnd) override;
    Hook lineStart(QStringView text, bool atEnd) override;
    // Blanks right after the statement before, the C library's (a vertical tab too).
    bool skipsBeforeStatement(char16_t c, bool afterComments) const override { return !afterComments && isCSpace(c); }
    void token(const SqlToken& t, qsizetype from) override {
        if (m_rawFrom < 0 && t.kind != Kind::Blank) {
            if (empty())
                m_startLine = m_line;
            m_rawFrom = from;
        }
    }
    bool taken(const SqlToken&, bool feed) override {
        return !(feed || pos - m_shellAt > (1 << 20)) || shellTo(pos);
    }
    bool word(QStringView w, qsizetype from) override;
    // The engine's own test: a trigger's body holds statements with their ';'.
    bool ends(qsizetype to) override { return m_rawFrom < 0 || complete(to); }
    void ended(qsizetype to) override { m_ownLineEnd = ownLine() ? to : -1; }
    int unit() override { return m_unit; }
    bool endsScript(bool blank) override {
        if (!blank && m_rawFrom >= 0 && !complete(pos, ";")) {
            fail(QStringLiteral("The script ends inside a trigger's body"), m_startLine);
            return false;
        }
        return true;
    }
    void resetStatement() override {
        m_variables.clear();
        m_rawFrom = m_completeAt = -1;
    }
    bool sameClientState(const SqlSplitReading& o) const override {
        return m_rawFrom < 0 && static_cast<const SqliteSplit&>(o).m_rawFrom < 0;
    }
    qsizetype clientKeepFrom() const override {
        return m_rawFrom >= 0 ? std::min(m_rawFrom, m_shellAt) : m_shellAt;
    }
    void clientShift(qsizetype by) override {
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

private:
    bool shellTo(qsizetype to);
    bool complete(qsizetype to, const char* tail = "");
    bool feedComplete(qsizetype to, bool toNormal);
    bool ownLine() const;

    qsizetype m_rawFrom = -1; // the statement as written, comments too, for the engine's test
    QList<QPair<qsizetype, qsizetype>> m_variables; // its Tcl variables, in m_buf
    SqliteComplete m_complete{true};                  // the engine's test, fed the statement so far
    qsizetype m_completeAt = -1;                      // in m_buf: up to where (-1: not yet)
    SqliteShellLines m_shell;
    qsizetype m_shellAt = 0;     // in the splitter's text: what the shell's reading has been fed
    qsizetype m_ownLineEnd = -1; // in the splitter's text: the end of a statement alone on its line so far
};

// The shell's '.' commands and '#' lines, read a line at a time up to a line feed.
SqlSplitReading::Hook SqliteSplit::lineCommand(QStringView text, bool atEnd) {
    const char16_t c = text[pos].unicode();
    if (m_last != '\n' || (c != '.' && c != '#'))
        return Hook::No;
    const qsizetype end = lineEnd(text, atEnd);
    if (end < 0)
        return Hook::More;
    if (!shellTo(pos))
        return Hook::Took;
    if (m_shell.gathering()) {
        fail(QStringLiteral("The sqlite3 shell reads this line with what it gathered, which the split has ended"),
             m_line);
        return Hook::Took;
    }
    if (c == '.') {
        fail(QStringLiteral("A command of the sqlite3 shell that is not run here: %1")
                 .arg(text.mid(pos, end - pos).trimmed()),
             m_line);
        return Hook::Took;
    }
    m_shell.skipLine();
    m_shellAt = end;
    takeLine(text, end);
    resetStatement(); // the comments before it went with it
    return Hook::Took;
}

// A line of "go" or "/" alone (blanks and comments aside) stands for ';' where the statement
// before it is complete so: the way other servers' scripts end their statements.
SqlSplitReading::Hook SqliteSplit::lineStart(QStringView text, bool atEnd) {
    const qsizetype n = text.size();
    const char16_t c = text[pos].unicode();
    if (c != 'g' && c != 'G' && c != '/')
        return Hook::No;
    qsizetype i = pos + 1;
    if (c != '/') {
        if (i >= n)
            return atEnd ? Hook::No : Hook::More;
        if (text[i] != u'o' && text[i] != u'O')
            return Hook::No;
        ++i;
    }
    const qsizetype feed = text.indexOf(u'\n', i);
    const qsizetype lineEnd = feed < 0 ? n : feed;
    const std::optional<bool> blank = SqliteShellLines::blankLine(text.mid(i, lineEnd - i), feed >= 0 || atEnd);
    if (!blank)
        return Hook::More;
    if (!*blank)
        return Hook::No;
    if (!shellTo(pos))
        return Hook::Took;
    if (!m_shell.takesAsTerminator())
        return Hook::No;
    // The shell runs what it gathered there, its line feed aside (a "--" comment there would take
    // the ';' in): the engine must find the statement complete too.
    if (!empty() && !complete(text.lastIndexOf(u'\n', pos - 1), ";")) {
        fail(QStringLiteral("The sqlite3 shell ends a statement at this line that the engine finds incomplete"),
             m_line);
        return Hook::Took;
    }
    if (!empty()) {
        flushRun(pos);
        end();
    }
    takeLine(text, lineEnd);
    resetStatement(); // the comments before it went with it
    m_lineStart = false;
    m_shell.feed(u";");
    m_shellAt = pos;
    return Hook::Took;
}

bool SqliteSplit::word(QStringView s, qsizetype from) {
    if ((s[0] == u'$' || s[0] == u'@' || s[0] == u':' || s[0] == u'#') && s.contains(u'(')) {
        // The shell finds where its lines end by the characters alone: what the engine takes
        // into the variable would end a text, a comment or a statement there.
        const QStringView inside = s.mid(s.indexOf(u'('));
        for (const char* c : {";", "'", "\"", "`", "[", "--", "/*"}) {
            if (inside.contains(QLatin1StringView(c))) {
                fail(QStringLiteral("A Tcl variable whose parentheses hold what the sqlite3 shell reads as SQL: %1")
                         .arg(s),
                     m_line);
                return false;
            }
        }
        m_variables.append({from, from + s.size()});
    }
    addWord(s, from);
    return true;
}

// The shell's reading of the lines up to to: what it runs at a line's end must be what the
// split has ended there.
bool SqliteSplit::shellTo(qsizetype to) {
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

// Whether the statement as written up to to (and tail) is complete to the engine's test, which
// reads no variables: the Tcl ones, whose parentheses may hold quotes and ';', go in as a plain
// name. The test is fed the statement as the split goes, so that each character is read once
// however often it asks. Without a tail, to ends a terminator: once the test stands in NORMAL,
// that ';' makes it complete (it finds texts, names and comments where the lexer does), and the
// rest is not read.
bool SqliteSplit::complete(qsizetype to, const char* tail) {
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
bool SqliteSplit::feedComplete(qsizetype to, bool toNormal) {
    const QStringView s = m_buf.mid(m_completeAt, to - m_completeAt);
    if (!toNormal) {
        m_complete.feed(s);
        m_completeAt = to;
        return false;
    }
    m_completeAt += m_complete.feedToNormal(s);
    return m_complete.normal();
}

// Whether the shell, where it has read up to the statement's first character, reads the
// statement just ended as SqliteShellLines::runsLine() takes a line: the test read it as the shell
// calls it (no Tcl variable put in for, no vertical tab taken as a blank), and its text holds a
// character the shell's scan takes as the line's.
bool SqliteSplit::ownLine() const {
    if (m_rawFrom < 0 || m_rawFrom != m_shellAt || !m_variables.isEmpty() || m_complete.tookVerticalTab())
        return false;
    return std::any_of(m_text.begin(), m_text.end(), [](QChar c) { return !isCSpace(c.unicode()) && c != u';'; });
}

} // namespace

std::unique_ptr<SqlSplitReading> Sqlite3Shell::newSplit(SqlReading reading) const {
    return std::make_unique<SqliteSplit>(*this, reading);
}
