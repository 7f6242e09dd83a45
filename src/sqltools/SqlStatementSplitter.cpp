#include "sqltools/SqlStatementSplitter.h"

#include "sqltools/SqlSplitReading.h"

#include <climits>

SqlStatementSplitter::SqlStatementSplitter(SqlDialect dialect)
    : SqlStatementSplitter(dialect, defaultReading(dialect)) {}

SqlStatementSplitter::SqlStatementSplitter(SqlDialect dialect, SqlReading start, bool asWritten)
    : m_client(SqlClient::of(dialect)), m_lines(m_client, asWritten) {
    start.known = true;
    m_readings.push_back(m_client.newSplit(start));
    m_readings.back()->lost = &m_lost;
}

SqlStatementSplitter::~SqlStatementSplitter() = default;

QList<SqlStatement> SqlStatementSplitter::split(const QString& script, SqlDialect dialect) {
    return split(script, dialect, defaultReading(dialect), nullptr);
}

QList<SqlStatement> SqlStatementSplitter::split(const QString& script, SqlDialect dialect, SqlReading start,
                                                int* failureLine, QString* failure) {
    SqlStatementSplitter s(dialect, start);
    s.feed(script);
    s.finish();
    QList<SqlStatement> out;
    while (s.hasStatement())
        out << s.take();
    if (failureLine)
        *failureLine = s.failureLine();
    if (failure)
        *failure = s.failure();
    return out;
}

void SqlStatementSplitter::feed(QStringView chunk) {
    if (failed())
        return;
    const qsizetype nul = chunk.indexOf(QChar(0));
    m_lines.read(nul < 0 ? chunk : chunk.first(nul), m_buf, m_lost);
    run(false);
    if (nul >= 0 && !failed()) {
        // Nothing from the NUL on is read: what came before it decides its line.
        m_lines.finish(m_buf);
        const int line = m_readings.front()->lineAt(m_buf, m_buf.size());
        fail(SqlClient::nulRefusal(), line);
    }
}

void SqlStatementSplitter::finish() {
    if (failed())
        return;
    m_lines.finish(m_buf);
    run(true);
    for (auto& r : m_readings)
        r->finish(m_buf);
    collect(true);
}

void SqlStatementSplitter::fail(const QString& why, int line) {
    if (m_failure.isEmpty()) {
        m_failure = why;
        m_failureLine = line;
    }
    m_readings.clear();
}

void SqlStatementSplitter::run(bool atEnd) {
    for (;;) {
        bool forked = false;
        for (std::size_t k = 0; k < m_readings.size(); ++k)
            m_readings[k]->run(m_buf, atEnd);
        collect(false);
        if (failed())
            return;
        // A statement left the reading unknown: the script goes on under every reading it may be.
        std::vector<std::unique_ptr<SqlSplitReading>> next;
        for (auto& r : m_readings) {
            forked = forked || r->readingSet;
            r->readingSet = false;
            if (!r->forkAsked) {
                next.push_back(std::move(r));
                continue;
            }
            r->forkAsked = false;
            for (const SqlReading& reading : m_client.readingsOf(r->lexer().reading())) {
                std::unique_ptr<SqlSplitReading> copy = r->clone();
                copy->lexer().setReading(reading);
                next.push_back(std::move(copy));
            }
        }
        // Readings that came to the same point in the same state go on as one.
        m_readings.clear();
        for (auto& r : next) {
            bool same = false;
            for (const auto& kept : m_readings)
                same = same || kept->sameAs(*r);
            if (!same)
                m_readings.push_back(std::move(r));
        }
        if (!forked)
            break;
    }
    // What every reading has read is let go.
    qsizetype done = m_buf.size();
    for (const auto& r : m_readings)
        done = std::min(done, r->keepFrom());
    if (done > (1 << 16) || done == m_buf.size()) {
        m_buf.remove(0, done);
        m_lost.shift(done);
        for (auto& r : m_readings)
            r->shift(done);
    }
}

// Takes the statements on which every reading agrees.
void SqlStatementSplitter::collect(bool atEnd) {
    if (m_readings.empty())
        return;
    for (;;) {
        bool all = true;
        for (const auto& r : m_readings)
            all = all && !r->out.isEmpty();
        if (!all)
            break;
        const SqlStatement& first = m_readings[0]->out.first();
        for (const auto& r : m_readings) {
            const SqlStatement& s = r->out.first();
            if (s.kind != first.kind || s.text != first.text || s.line != first.line) {
                fail(QStringLiteral("The script's texts read otherwise under another setting of the session, which "
                                    "the script leaves unknown"),
                     std::min(s.line, first.line));
                return;
            }
        }
        // Known where every reading the session may have split it under the same one, whether or
        // not they met again before it.
        SqlStatement s = m_readings[0]->out.takeFirst();
        bool known = true;
        for (std::size_t k = 1; k < m_readings.size(); ++k) {
            s.setsReading = s.setsReading || m_readings[k]->out.first().setsReading;
            known = known && m_readings[k]->out.first().reading == s.reading;
            m_readings[k]->out.removeFirst();
        }
        s.reading.known = known;
        m_ready.append(std::move(s));
    }
    // A reading that failed, or that ended with statements the others lack: the script is not
    // read alike. The line is the first where they part: a reading still on its way to its next
    // statement is waited for, so that the line does not depend on how the script came in.
    bool failedOne = false;
    for (const auto& r : m_readings)
        failedOne = failedOne || (!r->failure.isEmpty() && r->out.isEmpty());
    if (!failedOne && !atEnd)
        return;
    bool open = false;
    int line = INT_MAX;
    QString why;
    for (const auto& r : m_readings) {
        if (!r->failure.isEmpty() && r->out.isEmpty()) {
            if (r->failureLine < line) {
                line = r->failureLine;
                why = r->failure;
            }
        } else if (!r->out.isEmpty()) {
            if (r->out.first().line < line) {
                line = r->out.first().line;
                why = QStringLiteral("The script's texts read otherwise under another setting of the session, which the "
                                     "script leaves unknown");
            }
        } else {
            open = open || !atEnd;
        }
    }
    if (line != INT_MAX && !open)
        fail(why, line);
}

QString doubleQuoteBackquotedNames(const QString& statement, SqlDialect dialect, SqlReading reading) {
    if (!statement.contains(u'`'))
        return statement;
    if (!reading.known) {
        // Under a reading not known, only what every reading makes of it.
        SqlReading r = reading;
        r.known = true;
        r.backslashEscapes = true;
        const QString escapes = doubleQuoteBackquotedNames(statement, dialect, r);
        r.backslashEscapes = false;
        return escapes == doubleQuoteBackquotedNames(statement, dialect, r) ? escapes : statement;
    }
    SqlLexer lexer(dialect, reading);
    const qsizetype n = statement.size();
    QString out;
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n;) {
        const SqlToken t = lexer.next(statement, i, true);
        const QStringView piece = QStringView(statement).mid(i, t.end - i);
        i = t.end;
        if (t.kind == SqlToken::Kind::Unfinished) { // not closed: left to the server to refuse
            out += piece;
            break;
        }
        if (t.kind != SqlToken::Kind::Name || piece[0] != u'`') {
            out += piece;
            continue;
        }
        QString name = piece.mid(1, piece.size() - 2).toString();
        name.replace(QStringLiteral("``"), QStringLiteral("`"));
        name.replace(u'"', QStringLiteral("\"\""));
        // Glued to a double quote (or U&) the name would join it: a blank keeps them apart.
        if (!out.isEmpty() && (out.back() == u'"' || out.back() == u'&'))
            out += u' ';
        out += u'"' + name + u'"';
        if (i < n && statement[i] == u'"')
            out += u' ';
    }
    return out;
}
