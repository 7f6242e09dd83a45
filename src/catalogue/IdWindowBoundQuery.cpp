// How the readers run a step's text: as one prepared statement with its numbers bound where
// every step's text is that statement, else as the text itself.

#include "catalogue/IdWindowReader.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueReader.h"

namespace {

// Bounds no window has: where the exporter writes them into its text they mark the parameters.
constexpr qint64 MarkLower = 7318530717958647691LL, MarkUpper = 7318530717958647693LL;

// Whether the position lies outside every quoted literal of the text.
bool outsideLiterals(const QString& text, qsizetype pos) {
    return text.left(pos).count(QLatin1Char('\'')) % 2 == 0;
}

// The next bound mark in the text from a position: where (-1 for none) and whether the upper.
struct Mark {
    qsizetype at = -1;
    bool upper = false;
    qsizetype end() const { return at + QString::number(upper ? MarkUpper : MarkLower).size(); }
};
Mark nextMark(const QString& text, qsizetype from) {
    const qsizetype l = text.indexOf(QString::number(MarkLower), from);
    const qsizetype u = text.indexOf(QString::number(MarkUpper), from);
    const qsizetype at = l < 0 ? u : u < 0 ? l : qMin(l, u);
    return {at, at >= 0 && at == u};
}

} // namespace

// Preparing a long window query once per window cost as much as reading the window's rows: when
// the text of every window is one text with the window's bounds written in, each reader prepares
// it once and binds the bounds. A window whose text is otherwise runs as its text.
void IdWindowReader::findBoundQuery(const QueryText& query) {
    QString probe;
    try {
        probe = query({0, MarkLower, MarkUpper});
    } catch (...) {
        return; // an exporter that cannot write such bounds has its windows run as texts
    }
    // The pieces of the text between the bounds, and which bound follows each piece.
    std::vector<QString> pieces;
    auto bound = std::make_unique<BoundQuery>();
    for (qsizetype from = 0;;) {
        const Mark m = nextMark(probe, from);
        if (m.at < 0) {
            pieces.push_back(probe.mid(from));
            break;
        }
        if (!outsideLiterals(probe, m.at))
            return;
        pieces.push_back(probe.mid(from, m.at - from));
        bound->upper.push_back(m.upper);
        from = m.end();
    }
    if (bound->upper.empty())
        return;
    // The catalogue's rewrite must keep the marks as they were, outside literals, in their order.
    const QString rewritten = m_connection->sqlFor(probe);
    QString sql;
    size_t marks = 0;
    for (qsizetype from = 0;;) {
        const Mark m = nextMark(rewritten, from);
        if (m.at < 0) {
            sql += rewritten.mid(from);
            break;
        }
        if (marks >= bound->upper.size() || bound->upper[marks] != m.upper || !outsideLiterals(rewritten, m.at))
            return;
        sql += rewritten.mid(from, m.at - from);
        sql += QLatin1Char('?');
        ++marks;
        from = m.end();
    }
    if (marks != bound->upper.size())
        return;
    bound->sql = sql;
    bound->fits.assign(m_windows.size(), 0);
    bound->pieces = std::move(pieces);
    m_bound = std::move(bound);
}

// Whether window k's text, once made, is the statement with its bounds (else it runs as its text).
void IdWindowReader::fitBound(size_t k) {
    const BoundQuery& b = *m_bound;
    QString text;
    for (size_t i = 0; i < b.pieces.size(); ++i) {
        text += b.pieces[i];
        if (i < b.upper.size())
            text += QString::number(b.upper[i] ? m_windows[k].upper : m_windows[k].lower);
    }
    m_bound->fits[k] = text == m_sql[k];
}

namespace {

// A text cut at its numbers: the pieces between them (one more than the numbers) and the numbers,
// those written alone outside literals (not part of a name, a decimal or a quoted text).
struct NumberedText {
    std::vector<QStringView> pieces;
    std::vector<QStringView> numbers;
};

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

NumberedText numberedText(const QString& text) {
    NumberedText out;
    const QStringView t(text);
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || !isDigit(t[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < t.size() && isDigit(t[end]))
            ++end;
        if ((i == 0 || !isNamePart(t[i - 1])) && (end == t.size() || !isNamePart(t[end]))) {
            out.pieces.push_back(t.mid(from, i - from));
            out.numbers.push_back(t.mid(i, end - i));
            from = end;
        }
        i = end;
    }
    out.pieces.push_back(t.mid(from));
    return out;
}

// Marks of the list's parameters: MarkBase + the parameter's index.
constexpr qint64 MarkBase = 7318530717958647000LL;
const QString MarkPrefix = QStringLiteral("7318530717958647");

} // namespace

// The window queries of a walk an exporter worked out itself come as a list of texts: where they
// are one text with other numbers written in, each reader prepares it once and binds them.
void IdWindowReader::findListBoundQuery() {
    if (m_sql.size() < 2 || m_sql[0].contains(MarkPrefix))
        return;
    const NumberedText first = numberedText(m_sql[0]);
    std::vector<NumberedText> texts;
    std::vector<char> varies(first.numbers.size(), 0);
    texts.reserve(m_sql.size());
    for (const QString& sql : m_sql) {
        texts.push_back(numberedText(sql));
        const NumberedText& t = texts.back();
        if (t.pieces != first.pieces)
            return;
        for (size_t i = 0; i < t.numbers.size(); ++i)
            varies[i] = varies[i] || t.numbers[i] != first.numbers[i];
    }
    // The probe: the first text with a mark for each number that varies.
    std::vector<size_t> varying;
    QString probe;
    for (size_t i = 0; i < first.numbers.size(); ++i) {
        probe += first.pieces[i];
        if (!varies[i]) {
            probe += first.numbers[i];
            continue;
        }
        probe += QString::number(MarkBase + qint64(varying.size()));
        varying.push_back(i);
    }
    probe += first.pieces.back();
    if (varying.empty() || varying.size() >= 1000)
        return;
    // Numbers that a parameter gives back as they were written: no leading zero, within range.
    for (const NumberedText& t : texts)
        for (size_t i : varying)
            if (t.numbers[i].size() > 18 || (t.numbers[i].size() > 1 && t.numbers[i][0] == QLatin1Char('0')))
                return;
    // The catalogue's rewrite must keep each mark once, outside literals.
    const QString rewritten = m_connection->sqlFor(probe);
    auto bound = std::make_unique<BoundQuery>();
    std::vector<size_t> order; // the varying number of each parameter
    std::vector<char> seen(varying.size(), 0);
    qsizetype from = 0;
    for (qsizetype at = rewritten.indexOf(MarkPrefix); at >= 0; at = rewritten.indexOf(MarkPrefix, from)) {
        const qsizetype end = at + 19;
        if (end > rewritten.size() || (at > 0 && isDigit(rewritten[at - 1])) ||
            (end < rewritten.size() && isDigit(rewritten[end])) || !outsideLiterals(rewritten, at))
            return;
        bool ok = false;
        const qint64 j = QStringView(rewritten).mid(at, 19).toLongLong(&ok) - MarkBase;
        if (!ok || j < 0 || j >= qint64(varying.size()) || seen[size_t(j)])
            return;
        seen[size_t(j)] = 1;
        order.push_back(varying[size_t(j)]);
        bound->sql += QStringView(rewritten).mid(from, at - from);
        bound->sql += QLatin1Char('?');
        from = end;
    }
    bound->sql += QStringView(rewritten).mid(from);
    if (order.size() != varying.size())
        return;
    bound->fits.assign(m_windows.size(), 1);
    for (const NumberedText& t : texts) {
        std::vector<qint64> values;
        for (size_t i : order)
            values.push_back(t.numbers[i].toLongLong());
        bound->numbers.push_back(std::move(values));
    }
    m_bound = std::move(bound);
}

// Runs window k as the bound statement on the reader; false when it must run as its text.
bool IdWindowReader::runBound(size_t k, CatalogueReader& reader, Bound& bound) {
    if (!m_bound || !m_bound->fits[k] || bound == Bound::Off)
        return false;
    try {
        std::vector<CatalogueReader::Kind> before;
        const bool first = bound == Bound::NotPrepared;
        if (first) {
            reader.prepare(m_bound->sql);
            before = reader.preparedKinds();
            bound = Bound::Prepared;
        }
        if (!m_bound->numbers.empty()) {
            for (size_t i = 0; i < m_bound->numbers[k].size(); ++i)
                reader.bindValue(int(i), QVariant(m_bound->numbers[k][i]));
        }
        for (size_t i = 0; i < m_bound->upper.size(); ++i)
            reader.bindValue(int(i), QVariant(qint64(m_bound->upper[i] ? m_windows[k].upper : m_windows[k].lower)));
        reader.execute();
        if (first) {
            // Columns typed after the values of the first window would keep that type for the
            // windows after it, where their own texts type them anew: such a query runs as texts.
            std::vector<CatalogueReader::Kind> after;
            for (int i = 0; i < reader.fieldCount(); ++i)
                after.push_back(reader.kind(i));
            if (after != before) {
                reader.close();
                bound = Bound::Off;
                return false;
            }
        }
        return true;
    } catch (const CatalogueError&) {
        // The driver would not take the statement: the window's text says what fails.
        reader.close();
        bound = Bound::Off;
        return false;
    }
}

// Reads window k's rows on a reader thread: its bound statement when it may and fits, else its text.
void IdWindowReader::readWindow(size_t k, CatalogueReader& reader, Bound& bound, bool mayBind, WindowRows& rows) {
    if (!mayBind || !runBound(k, reader, bound)) {
        if (bound == Bound::Prepared)
            bound = Bound::NotPrepared; // the text takes the reader's statement
        reader.exec(m_connection->sqlFor(m_sql[k]));
    }
    while (reader.next())
        rows.append(reader.row());
}

