#include "sqltools/SqlLiteralInsert.h"

#include <algorithm>

namespace {

using Kind = SqlToken::Kind;

// Text appended in UTF-8 as QString::toUtf8() writes it (a lone surrogate as '?'), without a
// QByteArray of its own for every value; false at a NUL, which no bound value holds.
bool appendUtf8(QByteArray& out, QStringView s) {
    const qsizetype at = out.size();
    out.resize(at + s.size() * 3);
    char* d = out.data() + at;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            if (c == 0)
                return false;
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, s[++i].unicode());
            *d++ = char(0xF0 | (u >> 18));
            *d++ = char(0x80 | ((u >> 12) & 0x3F));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
            *d++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *d++ = '?';
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(d - out.constData());
    return true;
}

// The statement's tokens as the lexer reads them, blanks passed over.
class Cursor {
public:
    Cursor(QStringView s, SqlDialect dialect, SqlReading reading, bool readsTexts)
        : m_s(s), m_lexer(dialect, reading), m_readsTexts(readsTexts) {
        advance();
    }

    bool atEnd() const { return m_pos >= m_s.size() && m_kind == Kind::Incomplete; }
    Kind kind() const { return m_kind; }
    QStringView text() const { return m_s.mid(m_from, m_to - m_from); }
    qsizetype from() const { return m_from; }
    qsizetype to() const { return m_to; }
    bool escapes() const { return m_escapes; }

    void advance() {
        for (;;) {
            m_pos = m_lexer.blankEnd(m_s, m_pos); // blanks at once, without a token each
            if (m_pos >= m_s.size()) {
                m_kind = Kind::Incomplete;
                m_from = m_to = m_pos;
                return;
            }
            const SqlToken t = m_lexer.next(m_s, m_pos, true);
            m_from = m_pos;
            m_to = m_pos = t.end;
            m_kind = t.kind;
            m_escapes = t.escapes;
            if (t.kind != Kind::Blank)
                return;
        }
    }
    // word: upper case.
    bool keyword(const char* word) {
        if (m_kind != Kind::Word)
            return false;
        const QChar* p = m_s.data() + m_from;
        const qsizetype n = m_to - m_from;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (!word[i] || (c >= 'a' && c <= 'z' ? c - 32 : c) != char16_t(word[i]))
                return false;
        }
        if (word[n])
            return false;
        advance();
        return true;
    }
    bool symbol(char16_t c) {
        if (m_kind != Kind::Symbol || m_s[m_from] != c)
            return false;
        advance();
        return true;
    }
    // A plain name, one in double quotes, or in backquotes where the dialect takes those.
    bool name(bool backquotes) {
        if (atEnd())
            return false;
        const char16_t c = m_s[m_from].unicode();
        const bool ok = (m_kind == Kind::Word && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')) ||
                        (m_kind == Kind::Name && (c == '"' || (c == '`' && backquotes)));
        if (ok)
            advance();
        return ok;
    }
    // A quoted text into out as UTF-8. Its backslash escapes are read here as MySQL reads them
    // where the import reads the texts, else the text is left to the server.
    bool text(QByteArray& out) {
        if (m_kind != Kind::Text)
            return false;
        const char16_t quote = m_s[m_from].unicode();
        if (quote != '\'' && !(quote == '"' && m_readsTexts))
            return false;
        const QChar* p = m_s.data() + m_from + 1;
        const QChar* const end = m_s.data() + m_to - 1;
        const QChar* from = p;
        for (;;) {
            if (m_escapes) {
                while (p < end && p->unicode() != quote && p->unicode() != '\\' && p->unicode() != 0)
                    ++p;
            } else {
                // Up to a doubled quote; a NUL is met as the text goes in.
                while (p < end && p->unicode() != quote)
                    ++p;
            }
            if (p < end && p->unicode() == 0) // a bound value ends at a NUL
                return false;
            if (p < end && p->unicode() == '\\') {
                if (!m_readsTexts)
                    return false;
                if (!appendUtf8(out, QStringView(from, p)))
                    return false;
                from = p + 2;
                switch (p[1].unicode()) {
                case '0': // a NUL, escaped or not: no bound value holds one
                case 0:
                    return false;
                case 'b':
                    out += '\b';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'Z':
                    out += '\x1A';
                    break;
                case '%': // the pattern's escapes keep their backslash
                case '_':
                    from = p;
                    break;
                default:
                    from = p + 1; // the character itself
                }
                p += 2;
                continue;
            }
            if (!appendUtf8(out, QStringView(from, p)))
                return false;
            if (p >= end)
                break;
            out += char(quote);
            p += 2;
            from = p;
        }
        advance();
        return true;
    }
    // A bare number: [+-] digits [. digits] [e [+-] digits], the sign glued to it.
    bool number(QByteArray& out) {
        if (m_kind == Kind::Symbol && (m_s[m_from] == u'+' || m_s[m_from] == u'-') && m_to < m_s.size()) {
            const QChar sign = m_s[m_from];
            SqlLexer probe = m_lexer;
            const SqlToken t = probe.next(m_s, m_to, true);
            if (t.kind != Kind::Number)
                return false;
            out += char(sign.unicode());
            m_from = m_to;
            m_to = m_pos = t.end;
            m_kind = t.kind;
            m_lexer = probe;
        }
        if (m_kind != Kind::Number)
            return false;
        const qsizetype at = out.size();
        out.resize(at + (m_to - m_from));
        char* d = out.data() + at;
        for (const QChar c : text()) {
            // SQLite's 0x literal is an integer of its hex digits, which no conversion of the
            // text gives: it goes with its statement's text.
            if (c.unicode() == 'x' || c.unicode() == 'X')
                return false;
            *d++ = char(c.unicode());
        }
        advance();
        return true;
    }

private:
    QStringView m_s;
    SqlLexer m_lexer;
    qsizetype m_pos = 0;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
    Kind m_kind = Kind::Incomplete;
    bool m_escapes = false;
    bool m_readsTexts;
};

} // namespace

bool parseLiteralInsert(QStringView statement, SqlDialect dialect, SqlReading reading, SqlLiteralInsert* out,
                        bool readsTexts) {
    // Room for the values at once: they are never longer than the statement, but for
    // characters beyond ASCII.
    out->kinds.resize(0);
    out->ends.resize(0);
    out->values.resize(0);
    out->values.reserve(statement.size());
    out->kinds.reserve(16);
    out->ends.reserve(16);
    out->columns = 0;
    out->rows = 0;
    // Under a reading not known, a text is taken only when it holds no backslash: then every
    // reading reads it alike.
    readsTexts = readsTexts && reading.known;
    if (!reading.known)
        reading.backslashEscapes = true;
    const bool backquotes = dialect == SqlDialect::MySql || dialect == SqlDialect::Sqlite;
    Cursor c(statement, dialect, reading, readsTexts);
    const qsizetype headFrom = c.from();
    if (!c.keyword("INSERT") || !c.keyword("INTO"))
        return false;
    const qsizetype tableFrom = c.from();
    const qsizetype tableTo = c.to();
    if (!c.name(backquotes))
        return false;
    out->table = statement.mid(tableFrom, tableTo - tableFrom);
    const qsizetype namesFrom = c.from();
    const bool named = c.symbol(u'(');
    if (named) {
        for (;;) {
            if (!c.name(backquotes))
                return false;
            ++out->columns;
            const qsizetype closeTo = c.to();
            if (c.symbol(u')')) {
                out->head = statement.mid(headFrom, closeTo - headFrom);
                out->names = statement.mid(namesFrom, closeTo - namesFrom);
                break;
            }
            if (!c.symbol(u','))
                return false;
        }
        out->kinds.reserve(out->columns);
        out->ends.reserve(out->columns);
    } else if (dialect == SqlDialect::Sqlite) {
        // Without names the values go to the table's columns in order, bound as written; its
        // first row says how many (the engine refuses a table of another count either way).
        out->head = statement.mid(headFrom, tableTo - headFrom);
        out->names = {};
    } else {
        return false;
    }
    if (!c.keyword("VALUES"))
        return false;
    for (;;) {
        if (!c.symbol(u'('))
            return false;
        const bool counting = !named && out->rows == 0;
        for (int k = 0;; ++k) {
            if (k > 0 && ((!counting && k == out->columns) || !c.symbol(u',')))
                break;
            SqlLiteralInsert::Kind kind;
            if (c.kind() == Kind::Text) {
                if (!c.text(out->values))
                    return false;
                kind = SqlLiteralInsert::Kind::Text;
            } else if (c.keyword("NULL")) {
                kind = SqlLiteralInsert::Kind::Null;
            } else if (c.number(out->values)) {
                kind = SqlLiteralInsert::Kind::Number;
            } else {
                return false;
            }
            out->kinds.append(kind);
            out->ends.append(out->values.size());
            if (counting)
                out->columns = k + 1;
        }
        if (!c.symbol(u')') || out->kinds.size() != qsizetype(out->rows + 1) * out->columns)
            return false;
        if (c.atEnd()) {
            ++out->rows;
            return true;
        }
        if (++out->rows == 1) {
            // The rows that follow are about as long as the first.
            const qsizetype rows = statement.size() / std::max<qsizetype>(c.from() - namesFrom, 1) + 1;
            out->kinds.reserve(rows * out->columns);
            out->ends.reserve(rows * out->columns);
        }
        if (!c.symbol(u','))
            return false;
    }
}
