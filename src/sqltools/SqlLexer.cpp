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

bool isHexDigit(char16_t c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

char16_t upper(char16_t c) {
    return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c;
}

// Each dialect's classes, from its server's scanner and its client's reading: PostgreSQL's
// scan.l (no vertical tab; a name starts with a letter and goes on with digits and '$'), SQLite's
// tokenize.c (a blank starts without a vertical tab and goes on with one; '--' to a line feed),
// the MySQL client (isspace; '--' to a line feed; a name may start with a digit or '$'), isql ('--'
// to a line feed) and its server (blanks are space, tab, CR and LF alone).
struct Classes {
    unsigned char c[128];
};

constexpr Classes classesOf(SqlDialect d) {
    Classes t{};
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        const bool pgOrLite = d == SqlDialect::PostgreSql || d == SqlDialect::Sqlite;
        int k = 0;
        const bool firebird = d == SqlDialect::Firebird;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
            (!firebird && (c == '\f' || (c == '\v' && !pgOrLite))))
            k |= SqlLexer::Blank | SqlLexer::BlankPart;
        if (c == '\v' && d == SqlDialect::Sqlite)
            k |= SqlLexer::BlankPart;
        if (letter || (!pgOrLite && (digit || c == '$')))
            k |= SqlLexer::WordStart;
        if (letter || digit || c == '$')
            k |= SqlLexer::WordPart;
        if (c == '\n' || (c == '\r' && (d == SqlDialect::PostgreSql || d == SqlDialect::Standard)))
            k |= SqlLexer::CommentEnd;
        if (c == ' ' || c == '\t' || c == ',' || c == '=' || c == '<' || c == '>' || c == '+' || c == '%' || c == '(' ||
            c == ')')
            k |= SqlLexer::Plain;
        t.c[c] = static_cast<unsigned char>(k);
    }
    return t;
}

constexpr Classes AllClasses[] = {classesOf(SqlDialect::Standard), classesOf(SqlDialect::MySql),
                                  classesOf(SqlDialect::PostgreSql), classesOf(SqlDialect::Sqlite),
                                  classesOf(SqlDialect::Firebird)};

} // namespace

SqlLexer::SqlLexer(SqlDialect dialect, SqlReading reading)
    : m_dialect(dialect), m_classes(AllClasses[int(dialect)].c), m_reading(reading) {}

QStringView SqlLexer::trimmed(QStringView s) const {
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from].unicode()))
        ++from;
    while (to > from && isBlank(s[to - 1].unicode()))
        --to;
    return s.mid(from, to - from);
}

SqlToken SqlLexer::quoted(QStringView s, qsizetype open, char16_t close, Kind kind, bool escapes,
                          bool doubled, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype i = open + 1;
    for (;;) {
        if (escapes) {
            while (i < n && p[i].unicode() != close && p[i].unicode() != '\\')
                ++i;
        } else {
            while (i < n && p[i].unicode() != close)
                ++i;
        }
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
    // A terminator of the client's own ends the word where it begins, as the client looks for it
    // everywhere outside texts and comments; so does a Firebird q-string, as isql reads it.
    const char16_t stop = m_wordStop;
    const bool firebird = m_dialect == SqlDialect::Firebird;
    const bool classesEnd = !stop && !firebird; // the characters' classes alone end it
    auto ends = [&](qsizetype i) {
        if (classesEnd)
            return false;
        const char16_t c = p[i].unicode();
        return (c == stop && i > from) ||
               (firebird && i > from && (c == 'q' || c == 'Q') && i + 1 < n && p[i + 1].unicode() == '\'');
    };
    qsizetype i = from;
    Kind kind = Kind::Word;
    if (isDigit(p[i].unicode()) || p[i].unicode() == '.') {
        // digits [. digits] [e [+-] digits] (SQLite: or 0x and hex digits)
        kind = Kind::Number;
        if (m_dialect == SqlDialect::Sqlite && p[i].unicode() == '0' && i + 2 < n && upper(p[i + 1].unicode()) == 'X' &&
            isHexDigit(p[i + 2].unicode()) && !ends(i + 1) && !ends(i + 2)) {
            i += 2;
            while (i < n && isHexDigit(p[i].unicode()) && !ends(i))
                ++i;
        } else {
            while (i < n && isDigit(p[i].unicode()) && !ends(i))
                ++i;
            const qsizetype digitsEnd = i;
            if (i < n && p[i].unicode() == '.' && !ends(i)) {
                ++i;
                while (i < n && isDigit(p[i].unicode()) && !ends(i))
                    ++i;
            }
            // PostgreSQL takes the longest of the number and the digits with a name glued to
            // them ("1e5$a$" is one token, "1e+5$a$" a number and a dollar quote).
            if (m_dialect == SqlDialect::PostgreSql) {
                for (qsizetype at : {digitsEnd, i}) {
                    if (at >= n || !is(p[at].unicode(), WordStart) || ends(at))
                        continue;
                    qsizetype j = at;
                    while (j < n && is(p[j].unicode(), WordPart) && !ends(j))
                        ++j;
                    if (j >= n && !atEnd)
                        return token(Kind::Incomplete, n);
                    qsizetype real = i; // the exponent, where one follows
                    if (real < n && (p[real].unicode() == 'e' || p[real].unicode() == 'E')) {
                        qsizetype k = real + 1;
                        if (k < n && (p[k].unicode() == '+' || p[k].unicode() == '-'))
                            ++k;
                        if (k >= n && !atEnd) // the exponent's digits may follow
                            return token(Kind::Incomplete, n);
                        if (k < n && isDigit(p[k].unicode())) {
                            while (k < n && isDigit(p[k].unicode()))
                                ++k;
                            real = k;
                        }
                    }
                    if (j > real) // a tie is a number
                        return token(Kind::Word, j);
                }
            }
            if (i < n && (p[i].unicode() == 'e' || p[i].unicode() == 'E') && !ends(i)) {
                qsizetype j = i + 1;
                if (j < n && (p[j].unicode() == '+' || p[j].unicode() == '-') && !ends(j))
                    ++j;
                if (j < n && isDigit(p[j].unicode()) && !ends(j)) {
                    while (j < n && isDigit(p[j].unicode()) && !ends(j))
                        ++j;
                    i = j;
                } else if (j >= n && !atEnd) {
                    return token(Kind::Incomplete, n);
                }
            }
        }
        // Glued to a name it is one token with it (PostgreSQL: only where a name may start, so
        // "1$a$" is a number and a dollar quote).
        const Class glue = m_dialect == SqlDialect::PostgreSql ? WordStart : WordPart;
        if (i < n && is(p[i].unicode(), glue) && !ends(i))
            kind = Kind::Word;
        else if (i >= n && !atEnd)
            return token(Kind::Incomplete, n);
        else
            return token(kind, i);
    }
    while (i < n && is(p[i].unicode(), WordPart) && !ends(i))
        ++i;
    if (i >= n && !atEnd)
        return token(Kind::Incomplete, n);
    if (i >= n || kind != Kind::Word || i > from + 1)
        return token(kind, i);
    // Prefixed texts: PostgreSQL E'' B'' X'' U&'', Firebird q''.
    const char16_t c0 = upper(p[from].unicode());
    const char16_t next = p[i].unicode();
    if (m_dialect == SqlDialect::PostgreSql) {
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
    if (firebird && c0 == 'Q' && next == '\'') {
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
    if (j < n && isDigit(p[j].unicode())) { // a parameter: $1, with a name glued to it ("$1a$b$")
        while (j < n && isDigit(p[j].unicode()))
            ++j;
        if (j < n && is(p[j].unicode(), WordStart))
            while (j < n && is(p[j].unicode(), WordPart))
                ++j;
        return j >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::Word, j);
    }
    while (j < n && is(p[j].unicode(), WordPart) && p[j].unicode() != '$')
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

// SQLite's variables as its tokenizer reads them: $, @, : or # and a name, with Tcl's "::" and
// a "(...)" that runs to the next ')' or white space, quotes and ';' included.
SqlToken SqlLexer::variable(QStringView s, qsizetype from, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype i = from + 1;
    bool named = false;
    for (;;) {
        if (i >= n)
            return atEnd ? token(Kind::Word, i) : token(Kind::Incomplete, n);
        const char16_t c = p[i].unicode();
        if (is(c, WordPart)) {
            named = true;
            ++i;
        } else if (c == '(' && named) {
            do
                ++i;
            while (i < n && p[i].unicode() != ')' && p[i].unicode() != ' ' && (p[i].unicode() < 9 || p[i].unicode() > 13));
            if (i >= n && !atEnd)
                return token(Kind::Incomplete, n);
            return token(Kind::Word, i < n && p[i].unicode() == ')' ? i + 1 : i);
        } else if (c == ':' && i + 1 >= n && !atEnd) {
            return token(Kind::Incomplete, n);
        } else if (c == ':' && p[i + 1].unicode() == ':') {
            i += 2;
        } else {
            return token(i > from + 1 ? Kind::Word : Kind::Symbol, i);
        }
    }
}

// A "--" or "#" comment from its text on, to where the dialect ends it.
SqlToken SqlLexer::lineComment(QStringView s, qsizetype i, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    while (i < n && !is(p[i].unicode(), CommentEnd))
        ++i;
    return i >= n && !atEnd ? token(Kind::Incomplete, n) : token(Kind::LineComment, i);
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
    if (m_dialect == SqlDialect::MySql)
        return mysqlComment(s, from, atEnd);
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

// A plain comment as the MySQL client reads it, which takes it out before the server sees it:
// inside it a "/*" is taken as a comment's start again (so "/*/" ends nothing), and after a
// "/*!" on the same line its "*/" ends only that.
SqlToken SqlLexer::mysqlComment(QStringView s, qsizetype from, bool atEnd) const {
    const QChar* p = s.data();
    const qsizetype n = s.size();
    bool conditional = false;
    qsizetype j = from + 2;
    while (j < n) {
        const char16_t c = p[j].unicode();
        if (c == '\n') {
            conditional = false; // the client reads it a line at a time
            ++j;
            continue;
        }
        if (j + 1 >= n)
            break;
        const char16_t next = p[j + 1].unicode();
        if (c == '/' && next == '*') {
            if (j + 3 >= n && !atEnd)
                return token(Kind::Incomplete, n); // a '!' or "M!" may follow
            const char16_t third = j + 2 < n ? p[j + 2].unicode() : 0;
            if (third == '!') {
                conditional = true;
                ++j;
            } else if (third == 'M' && j + 3 < n && p[j + 3].unicode() == '!') {
                ++j;
            } else {
                j += 2;
            }
            continue;
        }
        if (c == '*' && next == '/') {
            if (!conditional)
                return token(Kind::BlockComment, j + 2);
            conditional = false;
        }
        ++j;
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
        if (len == 1)
            return token(Kind::Terminator, from + 1);
        if (n - from >= len) {
            if (s.mid(from, len) == m_terminator)
                return token(Kind::Terminator, from + len);
        } else if (!atEnd && m_terminator.startsWith(s.mid(from))) {
            return token(Kind::Incomplete, n);
        }
    }

    if (isBlank(c)) {
        const qsizetype i = blankEnd(s, from);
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
        if (m_dialect == SqlDialect::Sqlite)
            return variable(s, from, atEnd);
        if (is(c, WordStart))
            return word(s, from, atEnd);
        break;
    case '@':
    case ':':
        if (m_dialect == SqlDialect::Sqlite)
            return variable(s, from, atEnd);
        break;
    case '-': {
        if (from + 1 >= n)
            return atEnd ? token(Kind::Symbol, n) : token(Kind::Incomplete, n);
        if (p[from + 1].unicode() != '-')
            return token(Kind::Symbol, from + 1);
        if (mysql) {
            // The MySQL client takes "--" as a comment only before white space.
            if (from + 2 >= n && !atEnd)
                return token(Kind::Incomplete, n);
            if (from + 2 < n && !isBlank(p[from + 2].unicode()))
                return token(Kind::Symbol, from + 1);
        }
        return lineComment(s, from + 2, atEnd);
    }
    case '#':
        if (mysql)
            return lineComment(s, from + 1, atEnd);
        if (m_dialect == SqlDialect::Sqlite)
            return variable(s, from, atEnd);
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
                // The client ends the comment at the '*' and reads the '/' afresh: as its
                // terminator ("*///" under "//") or as a comment's start ("*/*").
                const QStringView rest = s.mid(from + 1);
                if (!atEnd && (rest.size() < 2 || (m_terminator.startsWith(u'/') && rest.size() < m_terminator.size() &&
                                                   m_terminator.startsWith(rest))))
                    return token(Kind::Incomplete, n);
                m_conditional = false;
                const bool again = rest.startsWith(m_terminator) || rest.startsWith(u"/*");
                return token(Kind::ConditionalClose, again ? from + 1 : from + 2);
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
        if (is(c, WordStart) || isDigit(c) || (c == '.' && from + 1 < n && isDigit(p[from + 1].unicode())))
            return word(s, from, atEnd);
        if (c == '.' && from + 1 >= n && !atEnd)
            return token(Kind::Incomplete, n);
        break;
    }
    return token(Kind::Symbol, from + 1);
}
