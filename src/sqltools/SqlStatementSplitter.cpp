#include "sqltools/SqlStatementSplitter.h"

namespace {
bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

QList<SqlStatement> SqlStatementSplitter::split(const QString& script, SqlDialect dialect) {
    SqlStatementSplitter s(dialect);
    s.feed(script);
    s.finish();
    QList<SqlStatement> out;
    while (s.hasStatement())
        out << s.take();
    return out;
}

namespace {
// Characters that need no decision outside quotes and comments.
bool isPlainNormal(char16_t u) {
    switch (u) {
    case u'-':
    case u'/':
    case u'#':
    case u'\'':
    case u'"':
    case u'`':
    case u'$':
    case u';':
    case u'\r':
    case u'\n':
        return false;
    default:
        return true;
    }
}
} // namespace

void SqlStatementSplitter::feed(QStringView chunk) {
    const QChar* p = chunk.data();
    const QChar* const end = p + chunk.size();
    while (p < end) {
        // Runs of characters that change no state go in at once: the bulk of a script is quoted
        // values and the words between them.
        const QChar* q = p;
        if (m_state == State::Quoted && !m_quoteMayEnd && !m_escape) {
            const char16_t quote = m_quote.unicode();
            const bool escapes = m_dialect == SqlDialect::MySql && quote != u'`';
            while (q < end) {
                const char16_t u = q->unicode();
                if (u == quote || u == u'\r' || u == u'\n' || (escapes && u == u'\\'))
                    break;
                ++q;
            }
        } else if (m_state == State::Normal && m_pending == Pending::None) {
            while (q < end && isPlainNormal(q->unicode()))
                ++q;
        }
        if (q > p) {
            appendRun(p, q);
            m_lastCr = false;
            p = q;
            continue;
        }
        const QChar c = *p++;
        step(c);
        if (c == u'\r')
            ++m_line;
        else if (c == u'\n' && !m_lastCr)
            ++m_line;
        m_lastCr = c == u'\r';
    }
}

void SqlStatementSplitter::appendRun(const QChar* from, const QChar* to) {
    if (m_text.isEmpty()) {
        while (from < to && from->isSpace())
            ++from;
        if (from == to)
            return;
        m_startLine = m_line;
    }
    m_text.append(from, to - from);
}

void SqlStatementSplitter::finish() {
    if (m_state == State::Normal) {
        if (m_pending == Pending::Dash)
            append(u'-');
        else if (m_pending == Pending::DashDash)
            appendText(QStringLiteral("--"));
        else if (m_pending == Pending::Slash)
            append(u'/');
    } else if (m_state == State::DollarTag) {
        appendText(m_tag);
    }
    m_pending = Pending::None;
    emitStatement();
    m_state = State::Normal;
}

void SqlStatementSplitter::append(QChar c) {
    if (m_text.isEmpty()) {
        if (c.isSpace())
            return; // a statement starts at its first visible character
        m_startLine = m_line;
    }
    m_text += c;
}

void SqlStatementSplitter::appendText(const QString& s) {
    for (QChar c : s)
        append(c);
}

void SqlStatementSplitter::startComment() {
    // MySQL takes "--" as a comment only before white space, so "--/**/2" is two minus signs. A
    // comment that is left out after a dash leaves an empty one in its place: a blank or a line
    // break there would turn the dashes into a comment.
    if (m_dialect == SqlDialect::MySql && !m_text.isEmpty() && m_text.back() == u'-')
        m_text += QStringLiteral("/**/");
}

void SqlStatementSplitter::emitStatement() {
    const QString text = m_text.trimmed();
    if (!text.isEmpty())
        m_ready.append({SqlStatement::Kind::Sql, text, m_startLine, m_reading});
    m_text.clear();
}

void SqlStatementSplitter::step(QChar c) {
    switch (m_state) {
    case State::Normal:
        normal(c);
        return;
    case State::LineComment:
        if (isBreak(c)) {
            m_state = State::Normal;
            append(c);
        }
        return;
    case State::BlockComment:
        if (m_star && c == u'/') {
            m_state = State::Normal;
            if (!m_text.isEmpty() && !m_text.back().isSpace())
                m_text += u' ';
        }
        m_star = c == u'*';
        return;
    case State::Quoted:
        if (m_quoteMayEnd) {
            m_quoteMayEnd = false;
            if (c == m_quote) {
                append(c);
                return;
            }
            m_state = State::Normal;
            normal(c);
            return;
        }
        append(c);
        if (m_escape)
            m_escape = false;
        else if (c == u'\\' && m_dialect == SqlDialect::MySql && m_quote != u'`')
            m_escape = true;
        else if (c == m_quote)
            m_quoteMayEnd = true;
        return;
    case State::DollarTag:
        if (c == u'$') {
            m_tag += c;
            appendText(m_tag);
            m_bodyStart = m_text.size();
            m_state = State::DollarBody;
        } else if (isWordChar(c) && !(m_tag.size() == 1 && c.isDigit())) {
            m_tag += c;
        } else {
            // "$1" or a lone '$': no quoted body
            appendText(m_tag);
            m_state = State::Normal;
            normal(c);
        }
        return;
    case State::DollarBody:
        append(c);
        if (c == u'$' && m_text.size() - m_tag.size() >= m_bodyStart && m_text.endsWith(m_tag))
            m_state = State::Normal;
        return;
    }
}

void SqlStatementSplitter::normal(QChar c) {
    switch (m_pending) {
    case Pending::Dash:
        m_pending = Pending::None;
        if (c == u'-') {
            if (m_dialect == SqlDialect::MySql) {
                m_pending = Pending::DashDash;
            } else {
                startComment();
                m_state = State::LineComment;
            }
            return;
        }
        append(u'-');
        break;
    case Pending::DashDash:
        m_pending = Pending::None;
        if (c == u'-') {
            // "---": the first dash is a minus, the next two may still open a comment.
            append(u'-');
            m_pending = Pending::DashDash;
            return;
        }
        if (c.isSpace() || c.unicode() < 32) {
            startComment();
            m_state = State::LineComment;
            if (isBreak(c)) {
                m_state = State::Normal;
                append(c);
            }
            return;
        }
        appendText(QStringLiteral("--"));
        break;
    case Pending::Slash:
        m_pending = Pending::None;
        if (c == u'*') {
            startComment();
            m_state = State::BlockComment;
            m_star = false;
            return;
        }
        append(u'/');
        break;
    case Pending::None:
        break;
    }

    if (c == u'-') {
        m_pending = Pending::Dash;
    } else if (c == u'/') {
        m_pending = Pending::Slash;
    } else if (c == u'#' && m_dialect == SqlDialect::MySql) {
        startComment();
        m_state = State::LineComment;
    } else if (c == u'\'' || c == u'"' || c == u'`') {
        append(c);
        m_quote = c;
        m_state = State::Quoted;
        m_escape = false;
        m_quoteMayEnd = false;
    } else if (c == u'$' && m_dialect == SqlDialect::PostgreSql && (m_text.isEmpty() || !isWordChar(m_text.back()))) {
        m_tag = QStringLiteral("$");
        m_state = State::DollarTag;
    } else if (c == u';') {
        emitStatement();
    } else {
        append(c);
    }
}

QString doubleQuoteBackquotedNames(const QString& statement, SqlDialect dialect, SqlReading reading) {
    const bool backslashIsPlain = !reading.backslashEscapes;
    if (!statement.contains(u'`'))
        return statement;
    const bool pg = dialect == SqlDialect::PostgreSql;
    const qsizetype n = statement.size();
    QString out;
    out.reserve(n + 8);
    qsizetype i = 0;
    // Copies a quoted run from i (at its opening quote) through its closing quote.
    auto copyQuoted = [&](QChar quote, bool backslashes) {
        qsizetype j = i + 1;
        while (j < n) {
            if (backslashes && statement[j] == u'\\') {
                j += 2;
            } else if (statement[j] == quote) {
                if (j + 1 < n && statement[j + 1] == quote)
                    j += 2;
                else
                    break;
            } else {
                ++j;
            }
        }
        j = qMin(j + 1, n);
        out += QStringView(statement).mid(i, j - i);
        i = j;
    };
    while (i < n) {
        const QChar c = statement[i];
        const bool afterWord = i > 0 && isWordChar(statement[i - 1]);
        if (c == u'\'') {
            const bool escapeString = pg && afterWord && (statement[i - 1] == u'E' || statement[i - 1] == u'e') &&
                                      !(i > 1 && isWordChar(statement[i - 2]));
            copyQuoted(c, pg && (escapeString || !backslashIsPlain));
        } else if (c == u'"') {
            copyQuoted(c, false);
        } else if (c == u'$' && pg && !afterWord) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(statement[j]) && !(j == i + 1 && statement[j].isDigit()))
                ++j;
            if (j >= n || statement[j] != u'$') {
                out += c;
                ++i;
                continue;
            }
            // A body not closed runs to the end, as the splitter took it.
            const QStringView tag = QStringView(statement).mid(i, j + 1 - i);
            const qsizetype close = statement.indexOf(tag, j + 1);
            const qsizetype end = close < 0 ? n : close + tag.size();
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == u'`') {
            QString name;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (statement[j] == u'`') {
                    if (j + 1 < n && statement[j + 1] == u'`')
                        ++j;
                    else
                        break;
                }
                name += statement[j];
            }
            if (j >= n) { // not closed: left to the server to refuse
                out += QStringView(statement).mid(i);
                break;
            }
            name.replace(u'"', QStringLiteral("\"\""));
            out += u'"' + name + u'"';
            i = j + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
