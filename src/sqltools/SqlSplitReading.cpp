#include "sqltools/SqlSplitReading.h"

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

SqlSplitReading::SqlSplitReading(const SqlClient& client, SqlReading reading)
    : m_client(&client), m_lexer(client.dialect(), reading) {}

bool SqlSplitReading::sameAs(const SqlSplitReading& o) const {
    return pos == o.pos && m_lexer.reading() == o.m_lexer.reading() &&
           m_lexer.terminator() == o.m_lexer.terminator() && empty() && o.empty() && failure.isEmpty() &&
           o.failure.isEmpty() && m_lexer.inConditional() == o.m_lexer.inConditional() && sameClientState(o);
}

qsizetype SqlSplitReading::keepFrom() const {
    qsizetype from = pos;
    if (m_runFrom >= 0)
        from = std::min(from, m_runFrom);
    if (const qsizetype client = clientKeepFrom(); client >= 0)
        from = std::min(from, client);
    return from;
}

void SqlSplitReading::shift(qsizetype by) {
    pos -= by;
    if (m_runFrom >= 0)
        m_runFrom -= by;
    clientShift(by);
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

void SqlSplitReading::takeLine(QStringView text, qsizetype end) {
    countLines(text.mid(pos, end - pos));
    pos = end;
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
            const Hook h = lineCommand(text, atEnd);
            if (h == Hook::More)
                return;
            if (h == Hook::Took)
                continue;
            const char16_t c = text[pos].unicode();
            if (!m_lexer.isBlank(c) && skipsBeforeStatement(c, !m_afterEnd)) {
                m_last = c;
                ++pos;
                continue;
            }
        }
        if (m_lineStart) {
            const Hook h = lineStart(text, atEnd);
            if (h == Hook::More)
                return;
            if (h == Hook::Took)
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
        const bool breaks = t.kind == Kind::Blank || t.kind == Kind::Text || t.kind == Kind::Name ||
                            t.kind == Kind::LineComment || t.kind == Kind::BlockComment;
        const Breaks lines = breaks ? breaksIn(piece, m_last) : Breaks{};
        m_lineStart = t.kind == Kind::Blank && (m_lineStart || lines.feed);
        // The client reads the lines before the token's breaks are counted: a failure there is at
        // its first line.
        if (!taken(t, lines.feed))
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
        if (c == '(')
            ++m_paren;
        else if (c == ')')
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

// A token taken as written: the run goes on, or one starts at the statement's first character.
void SqlSplitReading::written(qsizetype from) {
    if (m_runFrom >= 0)
        return;
    if (m_text.isEmpty())
        m_startLine = m_line;
    m_runFrom = from;
}

bool SqlSplitReading::backslash(QStringView s, qsizetype) {
    fail(QStringLiteral("A client command inside a statement: %1").arg(s), m_line);
    return false;
}

void SqlSplitReading::take(const SqlToken& t, QStringView s, qsizetype from) {
    token(t, from);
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
        if (sendsComments()) {
            // Sent as read, comments and all, from the statement's first word on.
            if (!empty())
                written(from);
            break;
        }
        flushRun(from);
        // A conditional comment where no server reads one: passed over, and told.
        if (t.kind == Kind::BlockComment && (s.startsWith(u"/*!") || s.startsWith(u"/*M!")))
            passOver(s.toString());
        if (!commentTakenOut(t, s))
            return;
        if (t.kind == Kind::BlockComment && !m_text.isEmpty() && !m_lexer.isBlank(m_text.back().unicode()))
            m_text += u' ';
        break;
    case Kind::Terminator:
        if (ends(from + s.size())) {
            flushRun(from);
            ended(from + s.size());
            end();
        } else {
            written(from);
        }
        break;
    case Kind::Word:
        if ((s[0] < u'0' || s[0] > u'9') && !word(s, from)) // (a number glued to a name is no word)
            return;
        written(from);
        break;
    case Kind::Symbol:
        if (s[0] == u'(')
            ++m_paren;
        else if (s[0] == u')' && m_paren > 0)
            --m_paren;
        written(from);
        break;
    case Kind::Backslash:
        if (backslash(s, from))
            flushRun(from); // left out, as the client leaves it
        break;
    case Kind::Name:
        if (!name(s))
            return;
        written(from);
        break;
    default:
        written(from);
        break;
    }
}

// One of the statement's words, as a client hook counted it (see word()).
void SqlSplitReading::addWord(QStringView w, qsizetype from) {
    // Where it will stand in the text once the run is in (it starts one where none is under way).
    const qsizetype at = m_runFrom >= 0 ? m_text.size() + (from - m_runFrom) : m_text.size();
    if (m_wordCount < MaxWords) {
        m_wordsAt[m_wordCount] = at;
        m_wordSizes[m_wordCount] = w.size();
    }
    if ((w.size() == 8 || w.size() == 10 || w.size() == 27) &&
        (w.compare(QLatin1StringView("sql_mode"), Qt::CaseInsensitive) == 0 ||
         w.compare(QLatin1StringView("set_config"), Qt::CaseInsensitive) == 0 ||
         w.compare(QLatin1StringView("standard_conforming_strings"), Qt::CaseInsensitive) == 0))
        m_mention = true;
    m_lastWordFrom = at;
    m_lastWordTo = m_lastWordFrom + w.size();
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

bool SqlSplitReading::routineBodyCut(std::initializer_list<const char*> openers) const {
    if (m_wordCount == 0 || lastWord() == u"END")
        return false;
    const QStringList words = firstWords(MaxWords);
    if (!wordIsOneOf(words[0], openers))
        return false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (wordIsOneOf(words[i], {"PROCEDURE", "FUNCTION", "TRIGGER", "EVENT", "PACKAGE"}))
            return true;
        if (wordIsOneOf(words[i], {"TABLE", "VIEW", "INDEX", "DATABASE", "SCHEMA", "USER", "ROLE"}))
            return false;
    }
    return false;
}

SqlReadingChange SqlSplitReading::readingChange(const QString&, const QStringList&, bool) {
    return {false, true, m_lexer.reading()};
}

void SqlSplitReading::reset() {
    m_text.clear();
    m_runFrom = -1;
    m_wordCount = 0;
    m_lastWordFrom = m_lastWordTo = -1;
    m_paren = 0;
    m_mention = false;
    resetStatement();
}

void SqlSplitReading::passOver(const QString& text) {
    (empty() ? out : m_passed).append({SqlStatement::Kind::PassedOver, text, m_line, m_lexer.reading()});
}

void SqlSplitReading::passOverStatement() {
    out.append({SqlStatement::Kind::PassedOver, m_lexer.trimmed(m_text).toString(), m_startLine, m_lexer.reading()});
    out.append(std::exchange(m_passed, {}));
    reset();
}

void SqlSplitReading::end() {
    // What was passed over inside the statement comes after it, in the order of lines (before it,
    // it came at once).
    const QList<SqlStatement> passed = std::exchange(m_passed, {});
    const auto passOver = qScopeGuard([&] {
        if (failure.isEmpty())
            out.append(passed);
    });
    const QStringView sentText = sent(m_lexer.trimmed(m_text));
    // What the client's commands and transactions look at.
    const QStringList words = m_client->readsFirstWords() ? firstWords(2) : QStringList();
    const QString text = sentText.size() == m_text.size() ? std::exchange(m_text, {}) : sentText.toString();
    const bool mention = m_mention;
    const int line = m_startLine;
    reset();
    m_afterEnd = true;
    if (text.isEmpty())
        return;
    SqlStatement st{SqlStatement::Kind::Sql, text, line, m_lexer.reading()};
    st.unit = unit();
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
    const SqlReadingChange change = readingChange(text, words, mention);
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
    if (!endsScript(m_lexer.trimmed(m_text).isEmpty()))
        return;
    end();
}
