#pragma once

// The runners of the servers the import talks to through their own libraries, on the
// connection Qt's driver opened.
#include "sqltools/SqlScriptRunner.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <optional>

// The driver's own handle; its type is named after the library's struct ("pg_conn*") or its
// typedef, as the compiler spelt it.
template <class T> T* handleOf(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid())
        return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(v.typeName(), name) == 0)
            return *static_cast<T* const*>(v.constData());
    return nullptr;
}

// PostgreSQL through libpq; null when the driver gives no handle.
std::unique_ptr<SqlScriptRunner> postgreSqlRunner(QSqlDatabase db);

// MySQL and MariaDB go through Qt's driver; these reach its handle where Qt has no call for it.
namespace MySqlSession {
// The connection takes one statement per call: Qt's driver opens it with several allowed, and a
// statement split wrongly would then run what follows it in the same text.
bool refuseMultiStatements(QSqlDatabase db);
// Whether each answer of the server says how the session reads texts (MariaDB's status holds
// NO_BACKSLASH_ESCAPES and ANSI_QUOTES, as the mariadb client follows them).
bool readingInStatus(QSqlDatabase db);
// How the session reads texts: from the server's last answer (inStatus), else its sql_mode asked;
// nothing when the server did not answer.
std::optional<SqlReading> reading(QSqlDatabase db, bool inStatus = false);
// The transaction the server's last answer says is open, or that autocommit off holds ready.
SqlScriptRunner::Held held(QSqlDatabase db);
// Takes NO_BACKSLASH_ESCAPES and ANSI_QUOTES into or out of the session's sql_mode, the rest
// of it as it is; false when the session does not read so afterwards.
bool setReading(QSqlDatabase db, const SqlReading& reading);
} // namespace MySqlSession
