/*
 * Reads and changes session state on a MySQL or MariaDB connection that Qt's driver owns, partly
 * through the client library's handle and partly through SQL. The status flags cost no round trip
 * but are only as fresh as the server's last answer; sql_mode is queried each time. Changing the
 * reading builds on the queried list and queries it again to confirm.
 */
#include "sqltools/SqlScriptRunnerKinds.h"

#include <QSqlQuery>
#include <QStringList>

#include <mysql.h>

namespace MySqlSession {

namespace {

MYSQL* handle(const QSqlDatabase& db) {
    return handleOf<MYSQL>(db, {"st_mysql*", "MYSQL*"});
}

// The session's sql_mode as its list of modes; nothing when the server did not answer.
std::optional<QStringList> modes(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT @@SESSION.sql_mode")) || !q.next())
        return std::nullopt;
    // An empty sql_mode gives an empty list, which callers must keep apart from nullopt, the
    // failed query.
    return q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

bool refuseMultiStatements(QSqlDatabase db) {
    MYSQL* mysql = handle(db);
    return mysql && mysql_set_server_option(mysql, MYSQL_OPTION_MULTI_STATEMENTS_OFF) == 0;
}

bool readingInStatus(QSqlDatabase db) {
    MYSQL* mysql = handle(db);
    return mysql && mariadb_connection(mysql);
}

std::optional<SqlReading> reading(QSqlDatabase db, bool inStatus) {
    if (inStatus) {
        // Without a handle, the query below answers instead.
        if (MYSQL* mysql = handle(db)) {
            SqlReading r;
            r.backslashEscapes = !(mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
            r.ansiQuotes = mysql->server_status & SERVER_STATUS_ANSI_QUOTES;
            return r;
        }
    }
    const std::optional<QStringList> m = modes(db);
    if (!m)
        return std::nullopt;
    SqlReading r;
    r.backslashEscapes = !m->contains(QLatin1String("NO_BACKSLASH_ESCAPES"));
    r.ansiQuotes = m->contains(QLatin1String("ANSI_QUOTES"));
    return r;
}

SqlScriptRunner::Held held(QSqlDatabase db) {
    const MYSQL* mysql = handle(db);
    if (!mysql)
        return SqlScriptRunner::Held::None;
    if (mysql->server_status & SERVER_STATUS_IN_TRANS)
        return SqlScriptRunner::Held::Open;
    // With autocommit off, the next statement can open a transaction by itself, hence Implicit
    // although none is open yet.
    return mysql->server_status & SERVER_STATUS_AUTOCOMMIT ? SqlScriptRunner::Held::None
                                                           : SqlScriptRunner::Held::Implicit;
}

bool setReading(QSqlDatabase db, const SqlReading& wanted) {
    std::optional<QStringList> m = modes(db);
    if (!m)
        return false;
    const QString noEscapes = QStringLiteral("NO_BACKSLASH_ESCAPES");
    const QString ansiQuotes = QStringLiteral("ANSI_QUOTES");
    // Both modes go first, so each ends up listed at most once: ANSI_QUOTES,STRICT_TRANS_TABLES
    // with neither escapes nor ANSI quotes wanted becomes
    // STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES.
    m->removeAll(noEscapes);
    m->removeAll(ansiQuotes);
    // ANSI names a set of modes with ANSI_QUOTES among them; the others stay one by one.
    m->removeAll(QStringLiteral("ANSI"));
    if (!wanted.backslashEscapes)
        m->append(noEscapes);
    if (wanted.ansiQuotes)
        m->append(ansiQuotes);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SET SESSION sql_mode = ?"));
    q.addBindValue(m->join(QLatin1Char(',')));
    if (!q.exec())
        return false;
    // Asks sql_mode itself, since the status flags may not carry these modes on every server.
    const std::optional<SqlReading> now = reading(db);
    return now && now->backslashEscapes == wanted.backslashEscapes && now->ansiQuotes == wanted.ansiQuotes;
}

} // namespace MySqlSession
