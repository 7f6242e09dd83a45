#include "sqltools/SqlLiteralInsert.h"

namespace {

class Cursor {
public:
    explicit Cursor(QStringView s) : m_p(s.data()), m_begin(s.data()), m_end(s.data() + s.size()) {}

    bool atEnd() const { return m_p >= m_end; }
    char16_t peek() const { return m_p < m_end ? m_p->unicode() : 0; }
    qsizetype offset() const { return m_p - m_begin; }

    void skipSpace() {
        while (m_p < m_end &&
               (m_p->unicode() == ' ' || m_p->unicode() == '\t' || m_p->unicode() == '\r' || m_p->unicode() == '\n'))
            ++m_p;
    }
    // A keyword, ignoring case, not followed by a word character.
    bool keyword(const char* word) {
        const QChar* p = m_p;
        for (; *word; ++word, ++p) {
            if (p >= m_end)
                return false;
            char16_t c = p->unicode();
            if (c >= 'a' && c <= 'z')
                c -= 'a' - 'A';
            if (c != char16_t(*word))
                return false;
        }
        if (p < m_end && isWordChar(p->unicode()))
            return false;
        m_p = p;
        return true;
    }
    bool take(char16_t c) {
        if (m_p < m_end && m_p->unicode() == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    // A plain name or one in double quotes ("" inside), or backquotes.
    bool name(bool backquotes) {
        for (const char16_t quote : {u'"', u'`'}) {
            if (quote == u'`' && !backquotes)
                continue;
            if (!take(quote))
                continue;
            for (;;) {
                if (m_p >= m_end)
                    return false;
                if (m_p->unicode() == quote) {
                    ++m_p;
                    if (!take(quote))
                        return true;
                } else {
                    ++m_p;
                }
            }
        }
        if (m_p >= m_end || !isNameStart(m_p->unicode()))
            return false;
        while (m_p < m_end && isWordChar(m_p->unicode()))
            ++m_p;
        return true;
    }
    // A quoted text into out as UTF-8.
    bool text(bool backslashIsPlain, QByteArray& out) {
        if (!take(u'\''))
            return false;
        const QChar* from = m_p;
        for (;;) {
            while (m_p < m_end && m_p->unicode() != '\'' && m_p->unicode() != '\\' && m_p->unicode() != 0)
                ++m_p;
            if (m_p >= m_end || m_p->unicode() == 0) // a bound value ends at a NUL
                return false;
            if (m_p->unicode() == '\\') {
                if (!backslashIsPlain)
                    return false;
                ++m_p;
                continue;
            }
            out += QStringView(from, m_p).toUtf8();
            ++m_p;
            if (!take(u'\''))
                return true;
            out += '\'';
            from = m_p;
        }
    }
    // A bare number: [+-] digits [. digits] [e [+-] digits], with a digit somewhere before e.
    bool number(QByteArray& out) {
        const QChar* p = m_p;
        if (p < m_end && (p->unicode() == '+' || p->unicode() == '-'))
            ++p;
        int digits = 0;
        while (p < m_end && isDigit(p->unicode()))
            ++p, ++digits;
        if (p < m_end && p->unicode() == '.') {
            ++p;
            while (p < m_end && isDigit(p->unicode()))
                ++p, ++digits;
        }
        if (digits == 0)
            return false;
        if (p < m_end && (p->unicode() == 'e' || p->unicode() == 'E')) {
            ++p;
            if (p < m_end && (p->unicode() == '+' || p->unicode() == '-'))
                ++p;
            int exp = 0;
            while (p < m_end && isDigit(p->unicode()))
                ++p, ++exp;
            if (exp == 0)
                return false;
        }
        if (p < m_end && isWordChar(p->unicode()))
            return false;
        for (const QChar* q = m_p; q < p; ++q)
            out += char(q->unicode());
        m_p = p;
        return true;
    }
    QStringView slice(qsizetype from, qsizetype to) const { return QStringView(m_begin + from, m_begin + to); }

private:
    static bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
    static bool isNameStart(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool isWordChar(char16_t c) { return isNameStart(c) || isDigit(c) || c == '$' || c >= 0x80; }

    const QChar* m_p;
    const QChar* m_begin;
    const QChar* m_end;
};

} // namespace

bool parseLiteralInsert(QStringView statement, SqlDialect dialect, SqlReading reading, SqlLiteralInsert* out) {
    const bool backslashIsPlain = !reading.backslashEscapes;
    const bool backquoteNames = dialect == SqlDialect::MySql || dialect == SqlDialect::Sqlite;
    Cursor c(statement);
    out->kinds.clear();
    out->ends.clear();
    out->values.clear();
    out->columns = 0;
    out->rows = 0;
    c.skipSpace();
    const qsizetype headFrom = c.offset();
    if (!c.keyword("INSERT"))
        return false;
    c.skipSpace();
    if (!c.keyword("INTO"))
        return false;
    c.skipSpace();
    const qsizetype tableFrom = c.offset();
    if (!c.name(backquoteNames))
        return false;
    out->table = c.slice(tableFrom, c.offset());
    c.skipSpace();
    const qsizetype namesFrom = c.offset();
    if (!c.take(u'('))
        return false;
    for (;;) {
        c.skipSpace();
        if (!c.name(backquoteNames))
            return false;
        ++out->columns;
        c.skipSpace();
        if (c.take(u')'))
            break;
        if (!c.take(u','))
            return false;
    }
    out->head = c.slice(headFrom, c.offset());
    out->names = c.slice(namesFrom, c.offset());
    c.skipSpace();
    if (!c.keyword("VALUES"))
        return false;
    for (;;) {
        c.skipSpace();
        if (!c.take(u'('))
            return false;
        for (int k = 0; k < out->columns; ++k) {
            c.skipSpace();
            if (k > 0) {
                if (!c.take(u','))
                    return false;
                c.skipSpace();
            }
            SqlLiteralInsert::Kind kind;
            if (c.peek() == u'\'') {
                if (!c.text(backslashIsPlain, out->values))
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
        }
        c.skipSpace();
        if (!c.take(u')'))
            return false;
        ++out->rows;
        c.skipSpace();
        if (c.atEnd())
            return true;
        if (!c.take(u','))
            return false;
    }
}
