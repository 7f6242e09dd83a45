#include "sqltools/SqlLexer.h"

#include <algorithm>

SqlDialect dialectOfDriver(const QString& driverName) {
    if (driverName == QLatin1String("QMYSQL") || driverName == QLatin1String("QMARIADB"))
        return SqlDialect::MySql;
    if (driverName == QLatin1String("QPSQL"))
        return SqlDialect::PostgreSql;
    if (driverName == QLatin1String("QSQLITE"))
        return SqlDialect::Sqlite;
    if (driverName == QLatin1String("QIBASE"))
        return SqlDialect::Firebird;
    return SqlDialect::Standard;
}

SqlReading defaultReading(SqlDialect dialect) {
    SqlReading r;
    r.backslashEscapes = dialect == SqlDialect::MySql;
    return r;
}

namespace {

using Kind = SqlToken::Kind;

SqlToken token(Kind kind, qsizetype end, bool escapes = false) {
    SqlToken t;
    t.kind = kind;
    t.end = end;
    t.escapes = escapes;
    return t;
}

// The text ends inside a token: more decides it, or at the end it is not closed.
SqlToken cut(bool atEnd, qsizetype end) {
    return token(atEnd ? Kind::Unfinished : Kind::Incomplete, end);
}

bool isDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

char16_t upper(char16_t c) {
    return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
}

} // namespace

SqlLexer::SqlLexer(SqlDialect dialect, SqlReading reading) : m_dialect(dialect), m_reading(reading) {}

SqlToken SqlLexer::quoted(QStringView s, qsizetype open, char16_t close, Kind kind, bool escapes,
                          bool doubled, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype i = open + 1;
    for (;;) {
        while (i < n && p[i].unicode() != close && !(escapes && p[i].unicode() == '\\'))
            ++i;
        if (i >= n)
            return cut(atEnd, n);
        if (p[i].unicode() == '\\') {
            if (i + 1 >= n)
                return cut(atEnd, n);
            i += 2;
            continue;
        }
        if (doubled) {
            if (i + 1 >= n && !atEnd)
                return token(Kind::Incomplete, n); // a doubled quote may follow
            if (i + 1 < n && p[i + 1].unicode() == close) {
                i += 2;
                continue;
            }
        }
        return token(kind, i + 1, escapes);
    }
}

SqlToken SqlLexer::word(QStringView s, qsizetype from, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    // A terminator that begins with a word character ends the word where it begins.
    const char16_t stop = m_terminator.size() > 0 && m_terminator != u";" && isWordChar(m_terminator[0].unicode())
                              ? m_terminator[0].unicode()
                              : 0;
    qsizetype i = from;
    Kind kind = Kind::Word;
    if (isDigit(p[i].unicode()) || p[i].unicode() == '.') {
        // digits [. digits] [e [+-] digits]; glued to a word character it is a word
        kind = Kind::Number;
        while (i < n && isDigit(p[i].unicode()))
            ++i;
        if (i < n && p[i].unicode() == '.') {
            ++i;
            while (i < n && isDigit(p[i].unicode()))
                ++i;
        }
        if (i < n && (p[i].unicode() == 'e' || p[i].unicode() == 'E')) {
            qsizetype j = i + 1;
            if (j < n && (p[j].unicode() == '+' || p[j].unicode() == '-'))
                ++j;
            if (j < n && isDigit(p[j].unicode())) {
                while (j < n && isDigit(p[j].unicode()))
                    ++j;
                i = j;
            } else if (j >= n && !atEnd) {
                return token(Kind::Incomplete, n);
            }
        }
        if (i < n && isWordChar(p[i].unicode()) && p[i].unicode() != stop)
            kind = Kind::Word;
        else if (i >= n && !atEnd)
            return token(Kind::Incomplete, n);
        else
            return token(kind, i);
    }
    while (i < n && isWordChar(p[i].unicode()) && !(p[i].unicode() == stop && i > from))
        ++i;
    if (i >= n && !atEnd)
        return token(Kind::Incomplete, n);
    if (i >= n || kind != Kind::Word)
        return token(kind, i);
    // Prefixed texts: PostgreSQL E'' B'' X'' U&'', Firebird q''.
    const qsizetype len = i - from;
    const char16_t c0 = upper(p[from].unicode());
    const char16_t next = p[i].unicode();
    if (m_dialect == SqlDialect::PostgreSql && len == 1) {
        if (next == '\'' && c0 == 'E')
            return quoted(s, i, u'\'', Kind::Text, true, true, atEnd);
        if (next == '\'' && (c0 == 'B' || c0 == 'X'))
            return quoted(s, i, u'\'', Kind::Text, false, true, atEnd);
        if (next == '&' && c0 == 'U') {
            if (i + 1 >= n)
                return atEnd ? token(Kind::Word, i) : token(Kind::Incomplete, n);
            if (p[i + 1].unicode() == '\'')
                return quoted(s, i + 1, u'\'', Kind::Text, false, true, atEnd);
            if (p[i + 1].unicode() == '"')
                return quoted(s, i + 1, u'"', Kind::Name, false, true, atEnd);
        }
    }
    if (m_dialect == SqlDialect::Firebird && len == 1 && c0 == 'Q' && next == '\'') {
        if (i + 1 >= n)
            return cut(atEnd, n);
        char16_t close = p[i + 1].unicode();
        switch (close) {
        case '(': close = ')'; break;
        case '{': close = '}'; break;
        case '[': close = ']'; break;
        case '<': close = '>'; break;
        default: break;
        }
        for (qsizetype j = i + 2; j + 1 < n; ++j)
            if (p[j].unicode() == close && p[j + 1].unicode() == '\'')
                return token(Kind::Text, j + 2);
        return cut(atEnd, n);
    }
    return token(kind, i);
}

SqlToken SqlLexer::dollar(QStringView s, qsizetype from, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype j = from + 1;
    if (j < n && isDigit(p[j].unicode())) { // a parameter: $1
        while (j < n && isDigit(p[j].unicode()))
            ++j;
        return j >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::Word, j);
    }
    while (j < n && isWordChar(p[j].unicode()) && p[j].unicode() != '$')
        ++j;
    if (j >= n)
        return atEnd ? token(Kind::Symbol, from + 1) : token(Kind::Incomplete, n);
    if (p[j].unicode() != '$')
        return token(Kind::Symbol, from + 1);
    const QStringView tag = s.mid(from, j + 1 - from);
    const qsizetype close = s.indexOf(tag, j + 1);
    if (close < 0)
        return cut(atEnd, n);
    return token(Kind::Text, close + tag.size());
}

SqlToken SqlLexer::comment(QStringView s, qsizetype from, bool atEnd) {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    if (m_dialect == SqlDialect::MySql) {
        if (from + 3 >= n && !atEnd)
            return token(Kind::Incomplete, n);
        qsizetype j = from + 2;
        if (j < n && p[j].unicode() == 'M' && j + 1 < n && p[j + 1].unicode() == '!')
            ++j;
        if (j < n && p[j].unicode() == '!') {
            ++j;
            while (j < n && isDigit(p[j].unicode()))
                ++j;
            if (j >= n && !atEnd)
                return token(Kind::Incomplete, n);
            m_conditional = true;
            return token(Kind::ConditionalOpen, j);
        }
    }
    const bool nests = m_dialect == SqlDialect::PostgreSql;
    int depth = 1;
    qsizetype j = from + 2;
    while (j + 1 < n) {
        const char16_t c = p[j].unicode();
        if (c == '*' && p[j + 1].unicode() == '/') {
            j += 2;
            if (--depth == 0)
                return token(Kind::BlockComment, j);
        } else if (nests && c == '/' && p[j + 1].unicode() == '*') {
            j += 2;
            ++depth;
        } else {
            ++j;
        }
    }
    return cut(atEnd, n);
}

SqlToken SqlLexer::next(QStringView s, qsizetype from, bool atEnd) {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    const char16_t c = p[from].unicode();

    // The client looks for its terminator before anything else.
    if (!m_terminator.isEmpty() && c == m_terminator[0].unicode()) {
        const qsizetype len = m_terminator.size();
        if (n - from >= len) {
            if (s.mid(from, len) == m_terminator)
                return token(Kind::Terminator, from + len);
        } else if (!atEnd && m_terminator.startsWith(s.mid(from))) {
            return token(Kind::Incomplete, n);
        }
    }

    if (isBlank(c)) {
        qsizetype i = from + 1;
        while (i < n && isBlank(p[i].unicode()))
            ++i;
        return i >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::Blank, i);
    }
    const bool mysql = m_dialect == SqlDialect::MySql;
    switch (c) {
    case '\'':
        return quoted(s, from, u'\'', Kind::Text,
                      (mysql || m_dialect == SqlDialect::PostgreSql) && m_reading.backslashEscapes, true, atEnd);
    case '"':
        if (mysql && !m_reading.ansiQuotes)
            return quoted(s, from, u'"', Kind::Text, m_reading.backslashEscapes, true, atEnd);
        return quoted(s, from, u'"', Kind::Name, false, true, atEnd);
    case '`':
        return quoted(s, from, u'`', Kind::Name, false, true, atEnd);
    case '[':
        if (m_dialect == SqlDialect::Sqlite)
            return quoted(s, from, u']', Kind::Name, false, false, atEnd);
        break;
    case '$':
        if (m_dialect == SqlDialect::PostgreSql)
            return dollar(s, from, atEnd);
        break;
    case '-': {
        if (from + 1 >= n)
            return atEnd ? token(Kind::Symbol, n) : token(Kind::Incomplete, n);
        if (p[from + 1].unicode() != '-')
            return token(Kind::Symbol, from + 1);
        if (mysql) {
            // MySQL takes "--" as a comment only before white space or a control character.
            if (from + 2 >= n && !atEnd)
                return token(Kind::Incomplete, n);
            if (from + 2 < n && p[from + 2].unicode() > ' ')
                return token(Kind::Symbol, from + 1);
        }
        qsizetype i = from + 2;
        while (i < n && p[i].unicode() != '\n' && p[i].unicode() != '\r')
            ++i;
        return i >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::LineComment, i);
    }
    case '#':
        if (mysql) {
            qsizetype i = from + 1;
            while (i < n && p[i].unicode() != '\n' && p[i].unicode() != '\r')
                ++i;
            return i >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::LineComment, i);
        }
        break;
    case '/':
        if (from + 1 >= n)
            return atEnd ? token(Kind::Symbol, n) : token(Kind::Incomplete, n);
        if (p[from + 1].unicode() == '*')
            return comment(s, from, atEnd);
        break;
    case '*':
        if (m_conditional) {
            if (from + 1 >= n && !atEnd)
                return token(Kind::Incomplete, n);
            if (from + 1 < n && p[from + 1].unicode() == '/') {
                m_conditional = false;
                return token(Kind::ConditionalClose, from + 2);
            }
        }
        break;
    case '\\':
        if (mysql && from + 1 < n && p[from + 1].unicode() == 'N') // MySQL's NULL
            return token(Kind::Word, from + 2);
        if (mysql && from + 1 >= n && !atEnd)
            return token(Kind::Incomplete, n);
        if (mysql) // the client's one-character command
            return token(Kind::Backslash, std::min(from + 2, n));
        if (m_dialect == SqlDialect::PostgreSql)
            return token(Kind::Backslash, from + 1);
        break;
    case ';':
        break;
    default:
        if (isWordChar(c) || (c == '.' && from + 1 < n && isDigit(p[from + 1].unicode())))
            return word(s, from, atEnd);
        if (c == '.' && from + 1 >= n && !atEnd)
            return token(Kind::Incomplete, n);
        break;
    }
    return token(Kind::Symbol, from + 1);
}
