#include "sqltools/SqlClient.h"

#include "sqltools/IsqlClient.h"
#include "sqltools/MariadbClient.h"
#include "sqltools/PsqlClient.h"
#include "sqltools/SqlSplitReading.h"
#include "sqltools/Sqlite3Shell.h"

#include <algorithm>

namespace {

// A server's own reading, without a client's.
class StandardSplit final : public SqlSplitOf<StandardSplit> {
public:
    using SqlSplitOf::SqlSplitOf;
};

} // namespace

const SqlClient& SqlClient::of(SqlDialect dialect) {
    static const SqlClient standard(SqlDialect::Standard);
    static const MariadbClient mariadb;
    static const PsqlClient psql;
    static const Sqlite3Shell sqlite3;
    static const IsqlClient isql;
    static const SqlClient* const clients[] = {&standard, &mariadb, &psql, &sqlite3, &isql};
    return *clients[int(dialect)];
}

std::unique_ptr<SqlSplitReading> SqlClient::newSplit(SqlReading reading) const {
    return std::make_unique<StandardSplit>(*this, reading);
}

QList<SqlReading> SqlClient::readingsOf(SqlReading known) const {
    SqlReading plain = known;
    plain.backslashEscapes = plain.ansiQuotes = false;
    SqlReading escapes = plain;
    escapes.backslashEscapes = true;
    return {plain, escapes};
}

SqlClient::Command SqlClient::statementCommand(const QString&, const QStringList&) const {
    return {};
}

bool wordIsOneOf(const QString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == QLatin1StringView(w))
            return true;
    return false;
}

int SqlLostBreaks::within(qsizetype from, qsizetype to) const {
    int n = 0;
    for (const auto& [pos, breaks] : at) {
        if (pos >= to)
            break;
        if (pos >= from)
            n += breaks;
    }
    return n;
}

void SqlLostBreaks::shift(qsizetype by) {
    shifted += by;
    while (!at.empty() && at.front().first < shifted)
        at.pop_front();
}

// A run of returns before a line feed, the feed about to be appended to out: those the client
// keeps go in, and the breaks of those it takes out are noted.
void SqlClientLines::takeOut(qsizetype returns, QString& out, SqlLostBreaks& lost) {
    const qsizetype kept = m_returns == SqlClient::Returns::One ? returns - 1 : 0;
    out.append(QString(kept, u'\r'));
    // k returns and the feed were k breaks; kept ones and the feed are one fewer than kept + 1.
    const qsizetype lostBreaks = returns - std::max<qsizetype>(kept, 1);
    if (lostBreaks > 0)
        lost.at.emplace_back(lost.shifted + out.size(), int(lostBreaks));
}

void SqlClientLines::read(QStringView chunk, QString& out, SqlLostBreaks& lost) {
    if (m_returns == SqlClient::Returns::Kept) {
        out.append(chunk);
        return;
    }
    // Returns held back from the chunk before, with those this one begins with: a line feed
    // after them takes them (or one) out.
    qsizetype i = 0;
    if (m_held > 0) {
        while (i < chunk.size() && chunk[i] == u'\r')
            ++i;
        if (i == chunk.size()) {
            m_held += i;
            return;
        }
        if (chunk[i] == u'\n')
            takeOut(m_held + i, out, lost);
        else
            out.append(QString(m_held + i, u'\r'));
        m_held = 0;
    }
    qsizetype end = chunk.size();
    while (end > i && chunk[end - 1] == u'\r')
        --end;
    m_held = chunk.size() - end;
    const QStringView body = chunk.mid(i, end - i);
    qsizetype from = 0;
    for (;;) {
        const qsizetype cr = body.indexOf(u'\r', from);
        if (cr < 0) {
            out.append(body.mid(from));
            return;
        }
        qsizetype last = cr;
        while (last + 1 < body.size() && body[last + 1] == u'\r')
            ++last;
        out.append(body.mid(from, cr - from));
        if (last + 1 < body.size() && body[last + 1] == u'\n')
            takeOut(last + 1 - cr, out, lost);
        else
            out.append(body.mid(cr, last + 1 - cr));
        from = last + 1;
    }
}

void SqlClientLines::finish(QString& out) {
    // isql takes the returns that end its input out too.
    if (m_held > 0 && m_returns != SqlClient::Returns::All)
        out.append(QString(m_held, u'\r'));
    m_held = 0;
}

