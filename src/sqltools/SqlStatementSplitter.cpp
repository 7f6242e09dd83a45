#include "sqltools/SqlStatementSplitter.h"

#include "sqltools/SqlSplitReading.h"

SqlStatementSplitter::SqlStatementSplitter(SqlDialect dialect)
    : SqlStatementSplitter(dialect, defaultReading(dialect)) {}

SqlStatementSplitter::SqlStatementSplitter(SqlDialect dialect, SqlReading start) : m_dialect(dialect) {
    start.known = true;
    m_readings.push_back(std::make_unique<SqlSplitReading>(dialect, start));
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
    m_buf.append(chunk);
    run(false);
}

void SqlStatementSplitter::finish() {
    if (failed())
        return;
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
            const SqlReading base = r->lexer().reading();
            const bool ansi = m_dialect == SqlDialect::MySql;
            for (int v = 0; v < (ansi ? 4 : 2); ++v) {
                SqlReading reading = base;
                reading.backslashEscapes = v & 1;
                reading.ansiQuotes = ansi && (v & 2);
                auto copy = std::make_unique<SqlSplitReading>(*r);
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
        for (auto& r : m_readings)
            r->shift(done);
    }
}

// Takes the statements on which every reading agrees.
void SqlStatementSplitter::collect(bool atEnd) {
    if (m_readings.empty())
        return;
    const bool known = m_readings.size() == 1;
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
        SqlStatement s = m_readings[0]->out.takeFirst();
        for (std::size_t k = 1; k < m_readings.size(); ++k) {
            s.setsReading = s.setsReading || m_readings[k]->out.first().setsReading;
            m_readings[k]->out.removeFirst();
        }
        s.reading.known = known;
        m_ready.append(std::move(s));
    }
    // A reading that failed, or that ended with statements the others lack.
    for (const auto& r : m_readings) {
        if (!r->failure.isEmpty() && r->out.isEmpty()) {
            fail(r->failure, r->failureLine);
            return;
        }
    }
    if (atEnd) {
        for (const auto& r : m_readings) {
            if (!r->out.isEmpty()) {
                fail(QStringLiteral("The script's texts read otherwise under another setting of the session, which "
                                    "the script leaves unknown"),
                     r->out.first().line);
                return;
            }
        }
    }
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
        out += u'"' + name + u'"';
    }
    return out;
}
