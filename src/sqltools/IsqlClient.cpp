#include "sqltools/IsqlClient.h"

#include "sqltools/SqlSplitReading.h"

#include <algorithm>

namespace {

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

// The split as isql reads the script.
class IsqlSplit final : public SqlSplitOf<IsqlSplit> {
public:
    using SqlSplitOf::SqlSplitOf;

protected:
    bool skipsBeforeStatement(char16_t c, bool) const override { return isCSpace(c); }
    // Its server reads them its own way (a "--" comment ends at a lone CR there).
    bool sendsComments() const override { return true; }
    bool word(QStringView w, qsizetype from) override {
        if (m_wordCount > 0 && (w.compare(QLatin1StringView("begin"), Qt::CaseInsensitive) == 0 ||
                                w.compare(QLatin1StringView("declare"), Qt::CaseInsensitive) == 0))
            m_body = true;
        addWord(w, from);
        return true;
    }
    bool ends(qsizetype) override {
        // A body that ';' cuts: isql would run its statements on their own.
        if (m_lexer.terminator() != u";" || !m_body)
            return true;
        const QStringList words = firstWords(2);
        const bool cut = words.value(0) == u"EXECUTE" ? words.value(1) == u"BLOCK" && lastWord() != u"END"
                                                      : routineBodyCut({"CREATE", "ALTER", "RECREATE"});
        if (!cut)
            return true;
        fail(QStringLiteral("A body that ';' cuts: the script needs SET TERM around it"), m_startLine);
        return false;
    }
    // isql runs nothing its terminator does not end.
    bool endsScript(bool blank) override {
        if (blank)
            return true;
        passOverStatement();
        return false;
    }
    void resetStatement() override { m_body = false; }

private:
    bool m_body = false; // a BEGIN or DECLARE after the first word
};

} // namespace

std::unique_ptr<SqlSplitReading> IsqlClient::newSplit(SqlReading reading) const {
    return std::make_unique<IsqlSplit>(*this, reading);
}

SqlClient::Command IsqlClient::statementCommand(const QString& text, const QStringList&) const {
    return isqlCommand(text);
}

IsqlSession::Result IsqlSession::begin() {
    if (!m_script) {
        const Result r = m_server.start(&m_script);
        if (!r.ok)
            return r;
        ++m_begun;
    }
    if (m_autoDdl && !m_definitions)
        return m_server.start(&m_definitions, true);
    return {};
}

IsqlSession::Result IsqlSession::commitOrRollBack(Handle* transaction) {
    const Result r = m_server.commit(transaction);
    if (!r.ok)
        m_server.rollback(transaction);
    return r;
}

IsqlSession::Result IsqlSession::newTransaction(const QByteArray& sql) {
    if (m_script)
        m_server.rollback(&m_script);
    const Result r = m_server.executeImmediate(&m_script, sql);
    m_begun += m_script ? 1 : 0;
    return r;
}

IsqlSession::Result IsqlSession::run(const QString& statement) {
    const QByteArray sql = statement.toUtf8();
    // Its own SET TRANSACTION (by its words, shortened to SET TRANS too) it takes before the
    // server reads it: what is open is rolled back whether or not the server takes the text.
    const QStringList words = isqlWords(statement, 2);
    if (words.value(0) == u"SET" && isqlMatch(words.value(1), "TRANSACTION", 5))
        return newTransaction(sql);
    Result r = begin();
    if (!r.ok)
        return r;
    std::unique_ptr<FirebirdServer::Statement> st = m_server.prepare(preparesIn(), sql, &r);
    if (!st)
        return r;
    const FirebirdServer::Type type = FirebirdServer::typeOf(*st);
    if (m_autoDdl && (type == FirebirdServer::Type::Definition || type == FirebirdServer::Type::SetGenerator)) {
        r = m_server.run(*st, &m_definitions);
        // The server checks most of a definition as it commits.
        const Result committed = commitOrRollBack(&m_definitions);
        return r.ok ? committed : r;
    }
    if (type == FirebirdServer::Type::StartTransaction) {
        st.reset();
        return newTransaction(sql);
    }
    r = m_server.run(*st, &m_script);
    if ((type == FirebirdServer::Type::Commit || type == FirebirdServer::Type::Rollback) && m_definitions) {
        const Result committed = commitOrRollBack(&m_definitions);
        if (r.ok)
            r = committed;
    }
    return r;
}

void IsqlSession::passedOver(QStringView text) {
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

IsqlSession::Result IsqlSession::leave(bool commit) {
    Result r;
    for (Handle* t : {&m_definitions, &m_script}) {
        if (!*t)
            continue;
        if (commit) {
            const Result c = commitOrRollBack(t);
            if (r.ok)
                r = c;
        } else {
            m_server.rollback(t);
        }
        *t = 0;
    }
    return r;
}
