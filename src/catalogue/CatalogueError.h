#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

// A catalogue connection or query that failed. message() is the driver's own text, which the
// exporters write into their logs after className().
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(const QString& message, const QString& sql = {});

    QString message() const { return m_message; }
    // The SQL text that failed, as sent (empty for a connection failure).
    QString sql() const { return m_sql; }
    static QString className() { return QStringLiteral("CatalogueError"); }
    // The driver's text of a Qt SQL error (the database's message, then the driver's when it adds to it).
    static QString driverMessage(const QSqlError& error);
    // A driver's connect failure with the system's cause added where the process had no
    // descriptor left (errno as the failed connect left it): the driver says only that it failed.
    static QString connectMessage(const QString& driverText, int sysErrno);

private:
    QString m_message;
    QString m_sql;
};
