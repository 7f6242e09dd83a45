#include "sqltools/PsqlClient.h"

#include "sqltools/SqlSplitReading.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The split as psql reads the script.
class PsqlSplit final : public SqlSplitOf<PsqlSplit> {
public:
    using SqlSplitOf::SqlSplitOf;

protected:
    Hook lineCommand(QStringView text, bool atEnd) override;
    bool word(QStringView w, qsizetype from) override;
    bool ends(qsizetype) override { return m_paren == 0 && m_begin == 0; }
    SqlReadingChange readingChange(const QString& text, const QStringList& words, bool mention) override;
    bool endsScript(bool blank) override {
        if (blank || (m_paren == 0 && m_begin == 0))
            return true;
        fail(m_paren > 0 ? QStringLiteral("The script ends inside parentheses")
                         : QStringLiteral("The script ends inside a BEGIN ATOMIC body"),
             m_startLine);
        return false;
    }
    void resetStatement() override {
        m_begin = 0;
        std::fill(std::begin(m_ids), std::end(m_ids), 0);
    }

private:
    int m_begin = 0;     // inside a BEGIN ATOMIC body, and CASE in it
    char m_ids[4] = {};  // the first words that tell a function's definition
    // The server's settings are transactional: a rollback takes back what a SET in it did. The
    // split follows the script's own transactions for that alone; the run asks the server.
    bool m_transaction = false;
    bool m_setInTransaction = false;
};

// A backslash command takes its whole line.
SqlSplitReading::Hook PsqlSplit::lineCommand(QStringView text, bool atEnd) {
    if (text[pos] != u'\\')
        return Hook::No;
    const qsizetype end = lineEnd(text, atEnd);
    if (end < 0)
        return Hook::More;
    const QStringView line = text.mid(pos, end - pos);
    const QString command = line.mid(1).trimmed().toString().section(u' ', 0, 0);
    if (command != u"restrict" && command != u"unrestrict") {
        fail(QStringLiteral("A command of psql that is not run here: \\%1").arg(command), m_line);
        return Hook::Took;
    }
    out.append({SqlStatement::Kind::PassedOver, line.trimmed().toString(), m_line, m_lexer.reading()});
    takeLine(text, end);
    return Hook::Took;
}

bool PsqlSplit::word(QStringView w, qsizetype from) {
    // psql counts names alone: not a parameter, nor the U of a U& that opens nothing.
    if (w[0] == u'$' || (w.size() == 1 && from + 1 < m_buf.size() && m_buf[from + 1] == u'&'))
        return true;
    // After CREATE [OR REPLACE] FUNCTION or PROCEDURE, a BEGIN outside parentheses opens a body
    // that its END closes (a CASE inside it too).
    const char first = char(w[0].toLower().unicode());
    if (m_wordCount < 4) {
        for (const char* id : {"create", "function", "procedure", "or", "replace"})
            if (w.compare(QLatin1StringView(id), Qt::CaseInsensitive) == 0)
                m_ids[m_wordCount] = first;
    }
    const bool definition =
        m_ids[0] == 'c' &&
        (m_ids[1] == 'f' || m_ids[1] == 'p' || (m_ids[1] == 'o' && m_ids[2] == 'r' && (m_ids[3] == 'f' || m_ids[3] == 'p')));
    if (definition && m_paren == 0) {
        if (w.compare(QLatin1StringView("begin"), Qt::CaseInsensitive) == 0)
            ++m_begin;
        else if (w.compare(QLatin1StringView("case"), Qt::CaseInsensitive) == 0 && m_begin > 0)
            ++m_begin;
        else if (w.compare(QLatin1StringView("end"), Qt::CaseInsensitive) == 0 && m_begin > 0)
            --m_begin;
    }
    addWord(w, from);
    return true;
}

SqlReadingChange PsqlSplit::readingChange(const QString& text, const QStringList& words, bool mention) {
    SqlReadingChange change =
        dataOnly(words, mention) ? SqlReadingChange{false, true, m_lexer.reading()}
                                 : postgresReadingChange(text, m_lexer.reading());
    const QString first = words.value(0);
    if (first == u"BEGIN" || (first == u"START" && words.value(1) == u"TRANSACTION")) {
        m_transaction = true;
    } else if (first == u"COMMIT" || first == u"END") {
        m_transaction = m_setInTransaction = false;
    } else if (first == u"ROLLBACK" || first == u"ABORT") {
        if (m_setInTransaction)
            change = {true, false, m_lexer.reading()};
        if (words.value(1) != u"TO")
            m_transaction = m_setInTransaction = false;
    }
    m_setInTransaction = m_setInTransaction || (m_transaction && change.touches);
    return change;
}

} // namespace

std::unique_ptr<SqlSplitReading> PsqlClient::newSplit(SqlReading reading) const {
    return std::make_unique<PsqlSplit>(*this, reading);
}

SqlClient::Command PsqlClient::statementCommand(const QString& text, const QStringList& words) const {
    static const QRegularExpression fromStdin(QStringLiteral("\\bFROM\\s+STDIN\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (words.value(0) == u"COPY" && text.contains(fromStdin))
        return {Command::Kind::Refused, QStringLiteral("COPY FROM STDIN: its data is in the script, which psql alone reads")};
    return {};
}
