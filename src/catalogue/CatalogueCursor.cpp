/*
 * Gives streaming queries and data sets one forward-only cursor interface: open a text, read row
 * until atEnd, call next, then close. QueryCursor passes each call on to a query. DataSetCursor
 * counts the rows first and then streams them, or falls back to the data set's own held result;
 * whether m_query is set tells which route is active. The factory functions at the end choose
 * between a borrowed source and one the cursor owns.
 */
#include "catalogue/CatalogueCursor.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"

#include <limits>
#include <vector>

namespace {

// m_q refers either to the caller's query, which must outlive the cursor, or to the one held in
// m_own.
class QueryCursor : public CatalogueCursor {
public:
    explicit QueryCursor(CatalogueQuery& q) : m_q(q) {}
    explicit QueryCursor(std::unique_ptr<CatalogueQuery> own) : m_own(std::move(own)), m_q(*m_own) {}
    void open(const QString& sql) override { m_q.open(sql); }
    bool atEnd() const override { return m_q.eof(); }
    void next() override { m_q.next(); }
    const CatalogueRow& row() const override { return m_q.row(); }
    void close() override { m_q.close(); }

private:
    // Must stay declared before m_q: members are initialised in this order, and the owning
    // constructor binds m_q to *m_own.
    std::unique_ptr<CatalogueQuery> m_own;
    CatalogueQuery& m_q;
};

// The current record of the data set as a row; texts converted once per record.
class DataSetRow : public CatalogueRow {
public:
    explicit DataSetRow(const CatalogueDataSet& set) : m_set(set) {}
    // Needed after every move of the data set; otherwise utf8 goes on returning the texts of the
    // previous record.
    void moved() { m_cached = false; }
    int fieldCount() const override { return m_set.fieldCount(); }
    QByteArray fieldName(int index) const override { return m_set.fieldName(index).toUtf8(); }
    bool isNull(int index) const override { return m_set.field(index).isNull(); }
    // The first call on a record converts all its fields, and later calls read the cache. The view
    // points into m_texts, so it is good only until the next record's texts are built. A null
    // field gives an empty text, which isNull tells apart from a real empty one.
    QByteArrayView utf8(int index) const override {
        if (!m_cached) {
            m_texts.assign(size_t(fieldCount()), QByteArray());
            for (int i = 0; i < fieldCount(); ++i) {
                const QVariant v = m_set.field(i).value();
                m_texts[size_t(i)] = v.isNull()                            ? QByteArray()
                                     : v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                           : v.toString().toUtf8();
            }
            m_cached = true;
        }
        return m_texts.at(size_t(index));
    }

private:
    const CatalogueDataSet& m_set;
    mutable std::vector<QByteArray> m_texts;
    mutable bool m_cached = false;
};

// Route 1 without holding the result: the count that the walk shows comes from a counting query
// run first, then the rows stream in on the data set's connection. Only where the engine refuses
// to count the text is the result held whole, as the data set always did.
class DataSetCursor : public CatalogueCursor {
public:
    explicit DataSetCursor(CatalogueDataSet& set) : m_set(set), m_row(set) {}
    explicit DataSetCursor(std::unique_ptr<CatalogueDataSet> own)
        : m_own(std::move(own)), m_set(*m_own), m_row(*m_own) {}
    // The query runs on the data set's connection, so it goes before the data set is closed.
    ~DataSetCursor() override {
        m_query.reset();
        m_set.close();
    }
    // Closes any earlier result, then picks the route for this text. The command text is set on
    // the data set in both cases, though only the fallback opens it.
    void open(const QString& sql) override {
        close();
        m_set.setCommandText(sql);
        m_count = -1;
        try {
            // Local to the try block, so the counting query is gone before the row query opens on
            // the same connection.
            CatalogueQuery counting(m_set.connection());
            counting.open(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") COUNTED_ROWS"));
            bool ok = false;
            // No row, a value that is not an integer, or a count above 2147483647 leaves m_count
            // at -1 and leads to the held result.
            const qint64 n = counting.eof() ? -1 : counting.row().integer(0, &ok);
            if (ok && n >= 0 && n <= std::numeric_limits<int>::max())
                m_count = int(n);
        } catch (const std::exception&) {
            // The text's own failure, if any, comes from opening it below.
        }
        // Zero is a valid count and still streams; the query is then at its end at once.
        if (m_count >= 0) {
            m_query = std::make_unique<CatalogueQuery>(m_set.connection());
            m_query->open(sql);
            return;
        }
        m_set.open();
        m_set.first();
        m_row.moved();
    }
    bool atEnd() const override { return m_query ? m_query->eof() : m_set.eof(); }
    void next() override {
        if (m_query) {
            m_query->next();
            return;
        }
        m_set.next();
        m_row.moved();
    }
    const CatalogueRow& row() const override { return m_query ? m_query->row() : m_row; }
    void close() override {
        if (m_query)
            m_query->close();
        // From here on atEnd, row and count turn to the data set again, until the next open.
        m_query.reset();
        m_set.close();
    }
    // While streaming, this is the total found by the counting query before the first row was
    // read; it does not change as rows are consumed.
    int count() const override { return m_query ? m_count : m_set.recordCount(); }

private:
    std::unique_ptr<CatalogueDataSet> m_own;
    CatalogueDataSet& m_set;
    DataSetRow m_row;
    std::unique_ptr<CatalogueQuery> m_query;
    int m_count = -1;
};

} // namespace

// Wraps work on a window's rows as a general step. The result is an empty std::any, without f
// being called, when the window has no rows, or when the work may be left out and the caller is
// already waiting for the reader.
CatalogueCursor::StepWork CatalogueCursor::onWindowRows(WindowWork f, bool mayBeLeft) {
    return [f = std::move(f), mayBeLeft](ReaderStep& step) -> std::any {
        const WindowRows& rows = step.rows();
        if (rows.size() == 0 || (mayBeLeft && step.callerWaits()))
            return {};
        return f(step.window(), rows, step.cursor());
    };
}

// The cursor only refers to the query, so the caller keeps it alive for as long as the cursor is
// used.
std::unique_ptr<CatalogueCursor> queryCursor(CatalogueQuery& query) {
    return std::make_unique<QueryCursor>(query);
}

std::unique_ptr<CatalogueCursor> queryCursor(CatalogueConnection& connection) {
    return std::make_unique<QueryCursor>(std::make_unique<CatalogueQuery>(connection));
}

std::unique_ptr<CatalogueCursor> queryCursor(const QString& connectionString) {
    return std::make_unique<QueryCursor>(std::make_unique<CatalogueQuery>(connectionString));
}

std::unique_ptr<CatalogueCursor> dataSetCursor(CatalogueDataSet& dataSet) {
    return std::make_unique<DataSetCursor>(dataSet);
}

// The data set is made here and handed to the cursor, which closes and destroys it with itself.
std::unique_ptr<CatalogueCursor> dataSetCursor(const QString& connectionString) {
    auto set = std::make_unique<CatalogueDataSet>();
    set->setConnectionString(connectionString);
    return std::make_unique<DataSetCursor>(std::move(set));
}
