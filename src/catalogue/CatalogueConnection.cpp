#include "catalogue/CatalogueConnection.h"

#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueError.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString nextConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarvelo_catalogue_%1").arg(++counter);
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
        // A mistyped path must not leave an empty database file behind.
        bool has = false;
        value(attrs, QStringLiteral("NoCreat"), &has);
        if (!has)
            attrs << Attribute{QStringLiteral("NoCreat"), QStringLiteral("1")};
    }
    QStringList parts;
    for (const Attribute& a : attrs) {
        parts << a.key + QLatin1Char('=') +
                     (a.key.compare(QLatin1String("Driver"), Qt::CaseInsensitive) == 0 &&
                              !a.value.contains(QLatin1Char('}'))
                          ? QLatin1Char('{') + a.value + QLatin1Char('}')
                          : odbcValue(a.value));
    }
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(parts.join(QLatin1Char(';')));
        if (!db.open()) {
            error = CatalogueError::driverMessage(db.lastError());
            if (error.isEmpty())
                error = QStringLiteral("Cannot connect to the catalogue");
        } else {
            if (!m_sqlite && value(attrs, QStringLiteral("Driver")).isEmpty()) {
                // A data source name hides the driver; ask the engine itself.
                QSqlQuery probe(db);
                m_sqlite = probe.exec(QStringLiteral("SELECT sqlite_version()"));
            }
            if (m_sqlite) {
                QSqlQuery pragma(db);
                if (!pragma.exec(QStringLiteral("PRAGMA case_sensitive_like = ON")))
                    error = CatalogueError::driverMessage(pragma.lastError());
            }
        }
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        throw CatalogueError(error);
    }
}

CatalogueConnection::~CatalogueConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase CatalogueConnection::database() const {
    return QSqlDatabase::database(m_name, false);
}

QString CatalogueConnection::sqlFor(const QString& sql) const {
    return m_sqlite ? CatalogueDialect::toSqliteDialect(sql) : sql;
}
