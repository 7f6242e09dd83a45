#include "catalogue/CatalogueQuery.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueRow.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace {

// The current row of a query through Qt's plugin; texts converted on demand and kept until the
// next call for that field, so the views stay valid while a builder reads the row.
class QueryRow : public CatalogueRow {
public:
    explicit QueryRow(const CatalogueQuery& q) : m_q(q) {}
    int fieldCount() const override { return m_q.fieldCount(); }
    QByteArray fieldName(int index) const override { return m_q.fieldName(index).toUtf8(); }
    bool isNull(int index) const override { return m_q.isNull(index); }
    QByteArrayView utf8(int index) const override {
        if (int(m_cache.size()) < fieldCount())
            m_cache.resize(size_t(fieldCount()));
        const QVariant v = m_q.value(index);
        QByteArray& slot = m_cache[size_t(index)];
        slot = v.isNull() ? QByteArray() : v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        return slot;
    }

private:
    const CatalogueQuery& m_q;
    mutable std::vector<QByteArray> m_cache;
};

} // namespace

const CatalogueRow& CatalogueQuery::row() const {
    if (!m_row)
        m_row = std::make_unique<QueryRow>(*this);
    return *m_row;
}

CatalogueQuery::CatalogueQuery(CatalogueConnection& connection) : m_connection(&connection) {}

CatalogueQuery::CatalogueQuery(const QString& connectionString)
    : m_own(std::make_unique<CatalogueConnection>(connectionString)), m_connection(m_own.get()) {}

CatalogueQuery::~CatalogueQuery() {
    // The statement must go before its connection is removed.
    m_query.reset();
    m_own.reset();
}

void CatalogueQuery::close() {
    if (m_query)
        m_query->finish();
    m_open = false;
    m_eof = true;
    m_emptyResult = true;
    m_names.clear();
}

void CatalogueQuery::open(const QString& sql) {
    close();
    m_sql = m_connection->sqlFor(sql);
    m_query = std::make_unique<QSqlQuery>(m_connection->database());
    m_query->setForwardOnly(true);
    // Sent as it stands: preparing would read ':name' and '?' in the text as placeholders.
    afterExec(m_query->exec(m_sql));
}

void CatalogueQuery::prepare(const QString& sql) {
    close();
    m_sql = m_connection->sqlFor(sql);
    m_query = std::make_unique<QSqlQuery>(m_connection->database());
    m_query->setForwardOnly(true);
    if (!m_query->prepare(m_sql))
        throw CatalogueError(CatalogueError::driverMessage(m_query->lastError()), m_sql);
}

void CatalogueQuery::bind(int position, const QVariant& value) {
    if (!m_query)
        throw CatalogueError(QStringLiteral("No statement to bind a value to"));
    m_query->bindValue(position, value);
}

void CatalogueQuery::execute() {
    if (!m_query)
        throw CatalogueError(QStringLiteral("No statement to run"));
    if (m_open) {
        m_query->finish();
        m_open = false;
    }
    afterExec(m_query->exec());
}

void CatalogueQuery::afterExec(bool ok) {
    if (!ok)
        throw CatalogueError(CatalogueError::driverMessage(m_query->lastError()), m_sql);
    m_open = true;
    const QSqlRecord rec = m_query->record();
    m_names.clear();
    for (int i = 0; i < rec.count(); ++i)
        m_names << rec.fieldName(i);
    m_eof = !m_query->next();
    if (m_eof && m_query->lastError().isValid())
        throw CatalogueError(CatalogueError::driverMessage(m_query->lastError()), m_sql);
    m_emptyResult = m_eof;
}

void CatalogueQuery::next() {
    if (eof())
        return;
    m_eof = !m_query->next();
    if (m_eof && m_query->lastError().isValid())
        throw CatalogueError(CatalogueError::driverMessage(m_query->lastError()), m_sql);
}

int CatalogueQuery::fieldCount() const {
    return m_names.size();
}

QString CatalogueQuery::fieldName(int index) const {
    return m_names.value(index);
}

int CatalogueQuery::indexOf(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int CatalogueQuery::checkedIndex(int index) const {
    if (eof())
        throw CatalogueError(QStringLiteral("No current row to read (end of the result)"), m_sql);
    if (index < 0 || index >= m_names.size())
        throw CatalogueError(QStringLiteral("No field %1 in the result").arg(index), m_sql);
    return index;
}

int CatalogueQuery::checkedIndex(const QString& name) const {
    const int i = indexOf(name);
    if (i < 0)
        throw CatalogueError(QStringLiteral("Field '%1' not found").arg(name), m_sql);
    return checkedIndex(i);
}

QVariant CatalogueQuery::value(int index) const {
    return m_query->value(checkedIndex(index));
}

QVariant CatalogueQuery::value(const QString& name) const {
    return m_query->value(checkedIndex(name));
}

QString CatalogueQuery::text(int index) const {
    const QVariant v = value(index);
    return v.isNull() ? QString() : v.toString();
}

QString CatalogueQuery::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

bool CatalogueQuery::isNull(int index) const {
    return value(index).isNull();
}

QByteArray CatalogueQuery::bytes(int index) const {
    return value(index).toByteArray();
}

QList<QStringList> CatalogueQuery::readAll() {
    QList<QStringList> rows;
    const int n = m_names.size();
    while (!eof()) {
        QStringList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = m_query->value(i);
            row << (v.isNull() ? QString() : v.toString());
        }
        rows << row;
        next();
    }
    return rows;
}
