#include "sqltools/SqlClient.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// Commands of the MySQL client that it runs itself when a statement starts with them.
bool isMysqlClientCommand(const QString& w) {
    return wordIsOneOf(w, {"?", "CLEAR", "CONNECT", "EDIT", "EGO", "EXIT", "GO", "HELP", "NOPAGER", "NOTEE", "PAGER", "PRINT",
                     "PROMPT", "QUIT", "REHASH", "SOURCE", "STATUS", "SYSTEM", "TEE", "CHARSET", "WARNINGS",
                     "NOWARNING", "RESETCONNECTION", "QUERY_ATTRIBUTES", "SSL_SESSION_DATA_PRINT", "DELIMITER"});
}

// isql's words of a statement: runs of characters between isspace() blanks, a word that begins
// with a quote running to its closing quote (blanks and all); upper case unless asWritten.
QStringList isqlWords(QStringView s, int n, bool asWritten = false) {
    QStringList words;
    qsizetype i = 0;
    while (i < s.size() && isCSpace(s[i].unicode()))
        ++i;
    while (i < s.size() && words.size() < n) {
        const qsizetype from = i;
        const char16_t quote = s[i].unicode();
        if (quote == '"' || quote == '\'') {
            ++i;
            while (i < s.size()) {
                if (s[i].unicode() == quote) {
                    ++i;
                    if (i < s.size() && s[i].unicode() == quote) {
                        ++i;
                        continue;
                    }
                    break;
                }
                ++i;
            }
        } else {
            while (i < s.size() && !isCSpace(s[i].unicode()))
                ++i;
        }
        const QString word = s.mid(from, i - from).toString();
        words << (asWritten ? word : word.toUpper());
        while (i < s.size() && isCSpace(s[i].unicode()))
            ++i;
    }
    return words;
}

// isql's match of a command word: the whole word, or at least its first `shortest` letters
// where it takes them shortened.
bool isqlMatch(const QString& word, const char* command, int shortest = 0) {
    const QLatin1StringView c(command);
    if (shortest == 0)
        return word == c;
    return word.size() >= shortest && word.size() <= c.size() && c.startsWith(word);
}

// What isql makes of a statement it has read (its frontend): a command it runs itself, one it
// cannot run here, or a statement for the server.
SqlClient::Command isqlCommand(const QString& text) {
    using Kind = SqlClient::Command::Kind;
    const QStringList w = isqlWords(text, 4);
    const QString first = w.value(0);
    const QString second = w.value(1);
    auto refused = [&](const QString& why) { return SqlClient::Command{Kind::Refused, why}; };
    if (first == u"SET") {
        if (second.isEmpty())
            return {Kind::PassedOver, {}};
        // Those the server runs: isql hands them on (SET TRANSACTION too, in a transaction of
        // its own making).
        if (wordIsOneOf(second, {"GENERATOR", "STATISTICS", "ROLE", "TRUSTED"}) || isqlMatch(second, "TRANSACTION", 5))
            return {};
        if (isqlMatch(second, "TERMINATOR", 4)) {
            // The third word as written (none: ';'); a quote, a line break, '-', '*' or '/' in it
            // makes isql refuse it and keep its terminator.
            QString t = isqlWords(text, 3, true).value(2);
            if (t.isEmpty())
                t = QStringLiteral(";");
            if (std::any_of(t.begin(), t.end(), [](QChar c) {
                    return c == u'\n' || c == u'-' || c == u'*' || c == u'/' || c == u'\'' || c == u'"';
                }))
                return refused(QStringLiteral("SET TERM without a terminator that isql takes"));
            return {Kind::Terminator, t};
        }
        if (isqlMatch(second, "SQL") && w.value(2) == u"DIALECT") {
            if (w.value(3) == u"3")
                return {Kind::PassedOver, {}};
            return refused(QStringLiteral("isql's SET SQL DIALECT to a dialect other than 3"));
        }
        if (isqlMatch(second, "BULK_INSERT"))
            return refused(QStringLiteral("isql's SET BULK_INSERT, whose data lines isql alone reads"));
        if (isqlMatch(second, "STATS", 4) || isqlMatch(second, "BLOBDISPLAY", 4) || isqlMatch(second, "AUTODDL", 4) ||
            isqlMatch(second, "WARNINGS", 7) || isqlMatch(second, "KEEP_TRAN_PARAMS", 9) ||
            wordIsOneOf(second, {"COUNT", "LIST", "PLAN", "PLANONLY", "EXPLAIN", "ECHO", "WIDTH", "NAMES", "TIME",
                           "SQLDA_DISPLAY", "WNG", "HEADING", "BAIL", "ROWCOUNT", "MAXROWS"}))
            return {Kind::PassedOver, {}};
        // Any other SET isql refuses itself, as the server would.
        return {};
    }
    if ((first == u"CREATE" || first == u"DROP") && second == u"DATABASE")
        return refused(QStringLiteral("%1 DATABASE: isql runs it itself").arg(first));
    if (wordIsOneOf(first, {"SHOW", "ADD", "COPY", "BLOBVIEW", "BLOBDUMP", "SHELL", "CONNECT", "EDIT", "QUIT", "EXIT", "?",
                      "HELP"}) ||
        isqlMatch(first, "OUTPUT", 3) || isqlMatch(first, "INPUT", 2))
        return refused(QStringLiteral("A command of isql that is not run here: %1").arg(first));
    return {};
}

} // namespace

const SqlClient& SqlClient::of(SqlDialect dialect) {
    static const SqlClient clients[] = {SqlClient(SqlDialect::Standard), SqlClient(SqlDialect::MySql),
                                        SqlClient(SqlDialect::PostgreSql), SqlClient(SqlDialect::Sqlite),
                                        SqlClient(SqlDialect::Firebird)};
    return clients[int(dialect)];
}

SqlClient::Returns SqlClient::returnsBeforeLineFeed() const {
    switch (m_dialect) {
    case SqlDialect::MySql:
    case SqlDialect::Sqlite:
        return Returns::One;
    case SqlDialect::Firebird:
        return Returns::All;
    default:
        return Returns::Kept;
    }
}

bool SqlClient::skipsBeforeStatement(char16_t c) const {
    return (m_dialect == SqlDialect::Sqlite || m_dialect == SqlDialect::Firebird) && isCSpace(c);
}

SqlClient::Command SqlClient::statementCommand(const QString& text, const QStringList& words) const {
    const QString first = words.value(0);
    switch (m_dialect) {
    case SqlDialect::MySql:
        if (isMysqlClientCommand(first))
            return {Command::Kind::Refused,
                    QStringLiteral("A command of the MySQL client that is not run here: %1").arg(first)};
        break;
    case SqlDialect::PostgreSql:
        if (first == u"COPY" && text.contains(QRegularExpression(QStringLiteral("\\bFROM\\s+STDIN\\b"),
                                                                 QRegularExpression::CaseInsensitiveOption)))
            return {Command::Kind::Refused,
                    QStringLiteral("COPY FROM STDIN: its data is in the script, which psql alone reads")};
        break;
    case SqlDialect::Firebird:
        return isqlCommand(text);
    default:
        break;
    }
    return {};
}

SqlClient::Step SqlClient::transactionStep(const QStringList& words) {
    const QString first = words.value(0);
    if (first == u"BEGIN" || (first == u"START" && words.value(1) == u"TRANSACTION"))
        return Step::Begin;
    if (first == u"COMMIT" || first == u"END")
        return Step::Commit;
    if (first == u"ROLLBACK" || first == u"ABORT")
        return words.value(1) == u"TO" ? Step::RollbackTo : Step::Rollback;
    return Step::None;
}

int SqlLostBreaks::within(qsizetype from, qsizetype to) const {
    int n = 0;
    for (const auto& [pos, breaks] : at) {
        if (pos >= to)
            break;
        if (pos >= from)
            n += breaks;
    }
    return n;
}

void SqlLostBreaks::shift(qsizetype by) {
    shifted += by;
    while (!at.empty() && at.front().first < shifted)
        at.pop_front();
}

// A run of returns before a line feed, the feed about to be appended to out: those the client
// keeps go in, and the breaks of those it takes out are noted.
void SqlClientLines::takeOut(qsizetype returns, QString& out, SqlLostBreaks& lost) {
    const qsizetype kept = m_returns == SqlClient::Returns::One ? returns - 1 : 0;
    out.append(QString(kept, u'\r'));
    // k returns and the feed were k breaks; kept ones and the feed are one fewer than kept + 1.
    const qsizetype lostBreaks = returns - std::max<qsizetype>(kept, 1);
    if (lostBreaks > 0)
        lost.at.emplace_back(lost.shifted + out.size(), int(lostBreaks));
}

void SqlClientLines::read(QStringView chunk, QString& out, SqlLostBreaks& lost) {
    if (m_returns == SqlClient::Returns::Kept) {
        out.append(chunk);
        return;
    }
    // Returns held back from the chunk before, with those this one begins with: a line feed
    // after them takes them (or one) out.
    qsizetype i = 0;
    if (m_held > 0) {
        while (i < chunk.size() && chunk[i] == u'\r')
            ++i;
        if (i == chunk.size()) {
            m_held += i;
            return;
        }
        if (chunk[i] == u'\n')
            takeOut(m_held + i, out, lost);
        else
            out.append(QString(m_held + i, u'\r'));
        m_held = 0;
    }
    qsizetype end = chunk.size();
    while (end > i && chunk[end - 1] == u'\r')
        --end;
    m_held = chunk.size() - end;
    const QStringView body = chunk.mid(i, end - i);
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = body.indexOf(u'\r', from);
        if (cr < 0) {
            out.append(body.mid(from));
            return;
        }
        qsizetype last = cr;
        while (last + 1 < body.size() && body[last + 1] == u'\r')
            ++last;
        out.append(body.mid(from, cr - from));
        if (last + 1 < body.size() && body[last + 1] == u'\n')
            takeOut(last + 1 - cr, out, lost);
        else
            out.append(body.mid(cr, last + 1 - cr));
        from = last + 1;
    }
}

void SqlClientLines::finish(QString& out) {
    // isql takes the returns that end its input out too.
    if (m_held > 0 && m_returns != SqlClient::Returns::All)
        out.append(QString(m_held, u'\r'));
    m_held = 0;
}

QStringList IsqlTransactions::firstWords(QStringView s, int n) {
    return isqlWords(s, n);
}

IsqlTransactions::Kind IsqlTransactions::kindOf(QStringView statement) const {
    const QStringList w = isqlWords(statement, 3);
    const QString first = w.value(0);
    if (first == u"COMMIT" || first == u"ROLLBACK") {
        if (w.size() == 1 || (w.size() == 2 && w[1] == u"WORK"))
            return first == u"COMMIT" ? Kind::Commit : Kind::Rollback;
        return Kind::Statement;
    }
    if (first == u"SET" && isqlMatch(w.value(1), "TRANSACTION", 5))
        return Kind::Start;
    if (m_autoDdl && (wordIsOneOf(first, {"CREATE", "ALTER", "DROP", "RECREATE", "COMMENT", "GRANT", "REVOKE", "DECLARE"}) ||
                      (first == u"SET" && wordIsOneOf(w.value(1), {"GENERATOR", "STATISTICS"}))))
        return Kind::Definition;
    return Kind::Statement;
}

void IsqlTransactions::passedOver(QStringView text) {
    const QStringList w = isqlWords(text, 3);
    if (w.size() < 2 || w[0] != u"SET")
        return;
    bool* flag = isqlMatch(w[1], "AUTODDL", 4) ? &m_autoDdl : w[1] == u"BAIL" ? &m_bail : nullptr;
    if (!flag)
        return;
    // isql takes ON and OFF, turns it over without a value and keeps it at anything else.
    if (w.size() == 2)
        *flag = !*flag;
    else if (w[2] == u"ON" || w[2] == u"OFF")
        *flag = w[2] == u"ON";
}

QString IsqlTransactions::refusal(QStringView statement, int line) {
    const Kind kind = kindOf(statement);
    if (kind == Kind::Rollback || kind == Kind::Start) {
        if (m_definitionLine > 0)
            return QStringLiteral("isql commits the definition on line %1 on its own and rolls back the statements "
                                  "of its transaction before it here; the import cannot part them")
                .arg(m_definitionLine);
        if (kind == Kind::Start && statement.toString().simplified().contains(QLatin1String(" READ ONLY"),
                                                                            Qt::CaseInsensitive))
            return QStringLiteral("SET TRANSACTION READ ONLY: the import cannot begin such a transaction");
    }
    if (kind == Kind::Statement) {
        m_holds = true;
    } else if (kind == Kind::Definition) {
        if (m_holds && m_definitionLine == 0)
            m_definitionLine = line;
    } else {
        m_holds = false;
        m_definitionLine = 0;
    }
    return {};
}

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

bool wordIsOneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == QLatin1StringView(w))
            return true;
    return false;
}
