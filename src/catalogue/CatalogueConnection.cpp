#include "catalogue/CatalogueConnection.h"

#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/OdbcDriverThreading.h"
#include "catalogue/ReadStop.h"
#include "catalogue/SqliteTuning.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <cerrno>

namespace {

QString nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarvelo_catalogue_%1").arg(++counter);
}

void* odbcHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Qt's ODBC plugin hands its SQLHDBC over as a void pointer.
    if (!v.isValid() || (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && v.metaType() != QMetaType::fromType<void*>()))
        return nullptr;
    return *static_cast<void* const*>(v.constData());
}

} // namespace

CatalogueConnection::CatalogueConnection(const QString& connectionString) : m_name(nextConnectionName()) {
    using namespace CatalogueConnectionString;
    QList<Attribute> attrs = parse(toOdbc(connectionString), Syntax::Odbc);
    if (attrs.isEmpty())
        throw CatalogueError(QStringLiteral("The connection string is empty"));
    m_sqlite = isSqliteDriver(connectionString);
    if (m_sqlite) {
        // The SQLite driver reads its attributes up to the next ';' and knows no braces, so a value
        // holding ';' would hand it an attribute of the value's making.
        for (const Attribute& a : attrs) {
            if (a.value.contains(QLatin1Char(';')))
                throw CatalogueError(
                    QStringLiteral("The value of %1 holds ';', which the SQLite ODBC driver cannot take").arg(a.key));
        }
        // A mistyped path must not leave an empty database file behind, and a result must
        // stream rather than be loaded whole.
        for (const char* key : {"NoCreat", "StepAPI"}) {
            bool has = false;
            value(attrs, QLatin1String(key), &has);
            if (!has)
                attrs << Attribute{QLatin1String(key), QStringLiteral("1")};
        }
        tuneSqliteForParallelReaders();
    }
    m_password = value(attrs, QStringLiteral("PWD"));
    QStringList parts;
    for (const Attribute& a : attrs) {
        parts << a.key + QLatin1Char('=') +
                     (a.key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0 &&
                              !a.value.contains(QLatin1Char('}'))
                          ? QLatin1Char('{') + a.value + QLatin1Char('}')
                          : odbcValue(a.value));
    }
    m_odbcString = parts.join(QLatin1Char(';'));
    // A driver manager that runs one call at a time takes a cancel from another thread only after
    // the call it would cancel.
    m_interruptible = odbcDriverThreading(m_odbcString) < SerialisingOdbcThreading;
    QString error;
    bool stopped = false; // the run stopped its reads while the connection was set up
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(m_odbcString);
        // The reader's own connections speak ODBC 3; so does this one, for the same SQLSTATEs.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3"));
        errno = 0;
        if (!db.open()) {
            const int sysErrno = errno;
            error = CatalogueError::connectMessage(CatalogueError::driverMessage(db.lastError()), sysErrno);
        } else {
            try {
                m_odbc = OdbcConnection::borrow(odbcHandle(db), m_password);
                // A data source name hides the driver; the driver manager knows it.
                m_sqlite = m_sqlite || m_odbc->driverName().contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
                setUp(*m_odbc);
            } catch (const CatalogueError& e) {
                m_odbc.reset();
                error = e.message();
                stopped = StoppedRead::is(e);
            }
        }
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        // Driver messages may quote the connection string.
        if (m_password.size() >= 3)
            error.replace(m_password, QStringLiteral("***"));
        // A stop stays a stop, so that the run ends as stopped rather than failed.
        if (stopped)
            throw StoppedRead(error);
        throw CatalogueError(error);
    }
}

CatalogueConnection::~CatalogueConnection() {
    m_side.clear();
    m_odbc.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void CatalogueConnection::setUp(OdbcConnection& c) const {
    c.setInterruptible(m_interruptible);
    if (!m_sqlite)
        return;
    CatalogueReader pragma(c);
    pragma.exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    applyPageCache(c);
}

void CatalogueConnection::applyPageCache(OdbcConnection& c) const {
    if (!m_sqlite || m_pageCacheKiB <= 0)
        return;
    CatalogueReader pragma(c);
    pragma.exec(QStringLiteral("PRAGMA cache_size = -") + QString::number(m_pageCacheKiB));
}

void CatalogueConnection::setPageCacheKiB(int kib) {
    if (kib == m_pageCacheKiB)
        return;
    m_pageCacheKiB = kib;
    applyPageCache(*m_odbc);
    for (const auto& side : m_side)
        applyPageCache(*side);
}

QSqlDatabase CatalogueConnection::database() const {
    return QSqlDatabase::database(m_name, false);
}

QString CatalogueConnection::sqlFor(const QString& sql) const {
    return m_sqlite ? CatalogueDialect::toSqliteDialect(sql) : sql;
}

OdbcConnection& CatalogueConnection::freeOdbc(const void* owner) {
    const auto isFree = [owner](const OdbcConnection& c) {
        return !c.oneResultAtATime() || !c.resultOwner() || c.resultOwner() == owner;
    };
    if (isFree(*m_odbc))
        return *m_odbc;
    for (const auto& side : m_side) {
        if (isFree(*side))
            return *side;
    }
    m_side.push_back(openReaderConnection());
    return *m_side.back();
}

std::unique_ptr<OdbcConnection> CatalogueConnection::openReaderConnection() const {
    std::unique_ptr<OdbcConnection> c = OdbcConnection::open(m_odbcString, m_password);
    setUp(*c);
    return c;
}
