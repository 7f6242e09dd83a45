#include "sqltools/MariadbClient.h"

#include "sqltools/SqlSplitReading.h"

namespace {

using Kind = SqlToken::Kind;

// The split as the mariadb client reads the script.
class MariadbSplit final : public SqlSplitOf<MariadbSplit> {
public:
    using SqlSplitOf::SqlSplitOf;

protected:
    Hook lineCommand(QStringView text, bool atEnd) override;
    bool commentTakenOut(const SqlToken& t, QStringView) override {
        if (t.kind == Kind::BlockComment && m_lexer.inConditional()) {
            // It ends the conditional comment at the inner comment's end and leaves out the rest
            // of it: the server would not get what it reads.
            fail(QStringLiteral("A comment inside a conditional comment"), m_line);
            return false;
        }
        // "--" is a comment only before a blank, so "--/**/2" is two minus signs: a comment
        // taken out after a dash leaves an empty one in its place.
        if (!m_text.isEmpty() && m_text.back() == u'-')
            m_text += QStringLiteral("/**/");
        return true;
    }
    bool word(QStringView w, qsizetype from) override {
        if (!empty() && m_lineStart && w.compare(QLatin1StringView("delimiter"), Qt::CaseInsensitive) == 0) {
            fail(QStringLiteral("DELIMITER inside a statement"), m_line);
            return false;
        }
        if (m_wordCount > 0 && (w.compare(QLatin1StringView("begin"), Qt::CaseInsensitive) == 0 ||
                                w.compare(QLatin1StringView("declare"), Qt::CaseInsensitive) == 0))
            m_body = true;
        addWord(w, from);
        return true;
    }
    // Its \- (sandbox mode, which its dumps begin with) bars the client's own commands, of which
    // none runs here: it is left out, as the client leaves it.
    bool backslash(QStringView s, qsizetype from) override {
        return s == u"\\-" || SqlSplitReading::backslash(s, from);
    }
    bool name(QStringView s) override {
        // It reads a backslash inside double quotes as an escape where the server reads a name
        // under ANSI_QUOTES: the two would split the script otherwise.
        if (s.startsWith(u'"') && m_lexer.reading().backslashEscapes && s.contains(u'\\')) {
            fail(QStringLiteral("A backslash inside a name in double quotes"), m_line);
            return false;
        }
        return true;
    }
    bool ends(qsizetype) override {
        // A routine's body that ';' cuts: the client would run its statements on their own.
        if (m_lexer.terminator() == u";" && m_body && routineBodyCut({"CREATE"})) {
            fail(QStringLiteral("A body that ';' cuts: the script needs DELIMITER around it"), m_startLine);
            return false;
        }
        return true;
    }
    // It drops every control character at the end.
    QStringView sent(QStringView s) const override {
        while (!s.isEmpty() && (s.back().unicode() <= ' ' || s.back().unicode() == 0x7f))
            s.chop(1);
        return s;
    }
    SqlReadingChange readingChange(const QString& text, const QStringList& words, bool mention) override {
        return dataOnly(words, mention) ? SqlReadingChange{false, true, m_lexer.reading()}
                                        : mysqlReadingChange(text, m_lexer.reading(), &m_vars);
    }
    void resetStatement() override { m_body = false; }
    bool sameClientState(const SqlSplitReading& o) const override {
        return m_vars == static_cast<const MariadbSplit&>(o).m_vars;
    }

private:
    bool m_body = false; // a BEGIN or DECLARE after the first word
    QHash<QString, SqlReading> m_vars;
};

// At the start of a statement: DELIMITER's line, and "--" as a comment before anything.
SqlSplitReading::Hook MariadbSplit::lineCommand(QStringView text, bool atEnd) {
    const char16_t c = text[pos].unicode();
    bool delimiter = false;
    if (c == 'd' || c == 'D') {
        // The command word ends at a space or a tab.
        const QLatin1StringView word("delimiter");
        if (text.size() - pos <= word.size())
            return atEnd || !word.startsWith(text.mid(pos), Qt::CaseInsensitive) ? Hook::No : Hook::More;
        const char16_t after = text[pos + word.size()].unicode();
        delimiter = text.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                    (after == ' ' || after == '\t' || after == '\n');
    } else if (c == '-' && m_lexer.terminator()[0] != u'-') {
        if (pos + 1 >= text.size())
            return atEnd ? Hook::No : Hook::More;
        if (text[pos + 1] != u'-')
            return Hook::No;
    } else {
        return Hook::No;
    }
    if (c != '-' && !delimiter)
        return Hook::No;
    if (delimiter && !m_lineStart) {
        // It reads it so only at the start of a line.
        fail(QStringLiteral("DELIMITER after a statement on the same line"), m_line);
        return Hook::Took;
    }
    const qsizetype end = lineEnd(text, atEnd);
    if (end < 0)
        return Hook::More;
    if (delimiter) {
        // DELIMITER takes what follows it up to a space; the rest of the line is left out.
        const QStringView line = text.mid(pos, end - pos);
        qsizetype from = 9;
        while (from < line.size() && m_lexer.isBlank(line[from].unicode()))
            ++from;
        qsizetype to = from; // up to a space: a tab or a CR goes with it
        while (to < line.size() && line[to] != u' ')
            ++to;
        const QStringView arg = line.mid(from, to - from);
        if (arg.isEmpty() || arg.contains(u'\\') || arg.contains(u'\'') || arg.contains(u'"') || arg.contains(u'`')) {
            fail(QStringLiteral("DELIMITER without a terminator that can be read: %1").arg(line.trimmed()), m_line);
            return Hook::Took;
        }
        m_lexer.setTerminator(arg.toString());
    }
    takeLine(text, end);
    return Hook::Took;
}

bool isClientCommand(const QString& w) {
    return wordIsOneOf(w, {"?", "CLEAR", "CONNECT", "EDIT", "EGO", "EXIT", "GO", "HELP", "NOPAGER", "NOTEE", "PAGER",
                           "PRINT", "PROMPT", "QUIT", "REHASH", "SOURCE", "STATUS", "SYSTEM", "TEE", "CHARSET",
                           "WARNINGS", "NOWARNING", "RESETCONNECTION", "QUERY_ATTRIBUTES", "SSL_SESSION_DATA_PRINT",
                           "DELIMITER"});
}

} // namespace

std::unique_ptr<SqlSplitReading> MariadbClient::newSplit(SqlReading reading) const {
    return std::make_unique<MariadbSplit>(*this, reading);
}

QList<SqlReading> MariadbClient::readingsOf(SqlReading known) const {
    QList<SqlReading> readings;
    for (int v = 0; v < 4; ++v) {
        SqlReading r = known;
        r.backslashEscapes = v & 1;
        r.ansiQuotes = v & 2;
        readings << r;
    }
    return readings;
}

SqlClient::Command MariadbClient::statementCommand(const QString&, const QStringList& words) const {
    const QString first = words.value(0);
    if (isClientCommand(first))
        return {Command::Kind::Refused, QStringLiteral("A command of the MySQL client that is not run here: %1").arg(first)};
    return {};
}
