// The statement splitter on any script in each dialect: no crash; feeding the script in chunks
// gives the same statements as feeding it whole; and a reference split of its own (literals,
// quoted names and comments, as each dialect reads them) finds the same statements, each on the
// same line, and finds each of the splitter's statements whole again: no literal ends elsewhere
// and no comment opens elsewhere when the server reads what the splitter sends. The backquoted
// names a statement holds go into double quotes with nothing else changed.
#include "FuzzSupport.h"

#include "sqltools/SqlStatementSplitter.h"

#include <vector>

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

struct Ref {
    QString text; // literals as written; comments and blank runs as one blank
    int line = 0;
};

// A token of the reference: a quoted run ('', "", ``, $tag$) or any other character.
struct Token {
    QString text;
    bool quoted = false;
    bool closed = false; // a quoted run that found its closing quote
};

// The reference reading of a script: statements of tokens, split at ';' outside quotes and
// comments.
class Reference {
public:
    Reference(const QString& s, SqlDialect d) : m_s(s), m_d(d) {
        // The line of each character: CR LF, a lone CR and a lone LF are one break each.
        m_lines.resize(size_t(s.size()) + 1);
        int line = 1;
        for (qsizetype i = 0; i < s.size(); ++i) {
            m_lines[size_t(i)] = line;
            if (s[i] == u'\r' || (s[i] == u'\n' && !(i > 0 && s[i - 1] == u'\r')))
                ++line;
        }
        run();
    }
    QList<Ref> statements;
    QList<QList<Token>> tokens;

private:
    void code(QStringView t, qsizetype at, bool quoted, bool closed = false) {
        if (m_current.isEmpty()) {
            m_line = m_lines[size_t(at)];
        } else if (m_blank) {
            m_current += u' ';
            m_tokens.append({QStringLiteral(" ")});
        }
        m_blank = false;
        m_current += t;
        m_tokens.append({t.toString(), quoted, closed});
    }
    void end() {
        if (!m_current.isEmpty()) {
            // A quote left open at the end loses its trailing blanks with the statement's.
            statements.append({m_current.trimmed(), m_line});
            tokens.append(m_tokens);
        }
        m_current.clear();
        m_tokens.clear();
        m_blank = false;
    }
    qsizetype lineEnd(qsizetype from) const {
        for (qsizetype j = from; j < m_s.size(); ++j)
            if (m_s[j] == u'\r' || m_s[j] == u'\n')
                return j;
        return m_s.size();
    }
    void run() {
        const QString& s = m_s;
        const qsizetype n = s.size();
        const bool mysql = m_d == SqlDialect::MySql;
        qsizetype i = 0;
        while (i < n) {
            const QChar c = s[i];
            const QChar next = i + 1 < n ? s[i + 1] : QChar();
            if (c.isSpace()) {
                m_blank = true;
                ++i;
            } else if (c == u';') {
                end();
                ++i;
            } else if (c == u'\'' || c == u'"' || c == u'`') {
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n && !closed) {
                    if (mysql && c != u'`' && s[j] == u'\\') {
                        j += 2;
                    } else if (s[j] == c) {
                        closed = !(j + 1 < n && s[j + 1] == c);
                        j += closed ? 1 : 2;
                    } else {
                        ++j;
                    }
                }
                j = qMin(j, n);
                code(QStringView(s).mid(i, j - i), i, true, closed);
                i = j;
            } else if (c == u'-' && next == u'-' &&
                       (!mysql || (i + 2 < n && (s[i + 2].isSpace() || s[i + 2].unicode() < 32)))) {
                m_blank = true;
                i = lineEnd(i);
            } else if (c == u'#' && mysql) {
                m_blank = true;
                i = lineEnd(i);
            } else if (c == u'/' && next == u'*') {
                const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
                m_blank = true;
                i = close < 0 ? n : close + 2;
            } else if (c == u'$' && m_d == SqlDialect::PostgreSql &&
                       (m_current.isEmpty() || m_blank || !isWordChar(m_current.back()))) {
                qsizetype j = i + 1;
                while (j < n && isWordChar(s[j]) && !(j == i + 1 && s[j].isDigit()))
                    ++j;
                if (j < n && s[j] == u'$') {
                    const QStringView tag = QStringView(s).mid(i, j + 1 - i);
                    const qsizetype close = s.indexOf(tag, j + 1);
                    const qsizetype to = close < 0 ? n : close + tag.size();
                    code(QStringView(s).mid(i, to - i), i, true);
                    i = to;
                } else {
                    code(QStringView(s).mid(i, 1), i, false);
                    ++i;
                }
            } else {
                code(QStringView(s).mid(i, 1), i, false);
                ++i;
            }
        }
        end();
    }

    const QString& m_s;
    SqlDialect m_d;
    std::vector<int> m_lines;
    QString m_current;
    QList<Token> m_tokens;
    int m_line = 0;
    bool m_blank = false;
};

// A backquoted name as the rewrite writes it: in double quotes, a doubled backquote single, a
// double quote doubled.
QString doubleQuoted(const QString& backquoted) {
    QString name = backquoted.mid(1, backquoted.size() - 2);
    name.replace(QStringLiteral("``"), QStringLiteral("`"));
    name.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

void checkRewrite(const QString& statement, const QList<Token>& tokens, SqlDialect dialect) {
    const QString sent = doubleQuoteBackquotedNames(statement, dialect, SqlReading{});
    if (!statement.contains(u'`')) {
        if (sent != statement)
            fuzz::finding("a statement without backquotes was changed");
        return;
    }
    // Only closed names are rewritten; the server reads the rest as it is.
    QString expected;
    for (const Token& t : tokens) {
        const bool name = t.closed && t.text.startsWith(u'`');
        expected += name ? doubleQuoted(t.text) : t.text;
    }
    const Reference again(sent, dialect);
    if (again.statements.size() != 1 || again.statements[0].text != expected)
        fuzz::finding("the backquoted names were not all double-quoted, or more changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const SqlDialect dialect = SqlDialect(in.byte() % 3);
    const int chunk = 1 + in.byte() % 7;
    const QString script = QString::fromUtf8(in.rest());

    const QList<SqlStatement> whole = SqlStatementSplitter::split(script, dialect);
    SqlStatementSplitter splitter(dialect);
    QList<SqlStatement> pieces;
    for (qsizetype at = 0; at < script.size(); at += chunk) {
        splitter.feed(QStringView(script).mid(at, chunk));
        while (splitter.hasStatement())
            pieces << splitter.take();
    }
    splitter.finish();
    while (splitter.hasStatement())
        pieces << splitter.take();

    if (whole.size() != pieces.size())
        fuzz::finding("statement count differs with the chunk size");
    for (qsizetype i = 0; i < whole.size(); ++i)
        if (whole[i].text != pieces[i].text || whole[i].line != pieces[i].line)
            fuzz::finding("a statement differs with the chunk size");

    const Reference ref(script, dialect);
    if (ref.statements.size() != whole.size())
        fuzz::finding("the reference finds another number of statements");
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (ref.statements[i].line != whole[i].line)
            fuzz::finding("a statement starts on another line than the reference's");
        // The statement as the server reads it: one statement, the reference's own.
        const Reference sent(whole[i].text, dialect);
        if (sent.statements.size() != 1 || sent.statements[0].text != ref.statements[i].text)
            fuzz::finding("a statement reads otherwise than the reference's");
        // The rewrite follows PostgreSQL's escape strings, which the splitter leaves to the
        // server: a statement with a backslash is left out there.
        if (dialect != SqlDialect::MySql && !(dialect == SqlDialect::PostgreSql && whole[i].text.contains(u'\\')))
            checkRewrite(whole[i].text, sent.tokens[0], dialect);
    }
    return 0;
}
