/*
 * Runs script statements on an open Qt connection, with one runner that goes through Qt's query
 * interface and one that drives SQLite's C interface directly. forConnection picks the runner from
 * the driver's dialect and falls back to the Qt one when no native handle or special runner is to
 * be had. Errors come back as Result values holding message and code, and the loss checks are
 * asked after such a failure. The SQLite runner also turns literal INSERTs into prepared one-row
 * statements, cached by head and value kinds. It borrows the connection's handle, so it has to be
 * destroyed before newSession closes that connection.
 */
#include "sqltools/SqlScriptRunner.h"

#include "sqltools/SqlScriptRunnerFirebird.h"
#include "sqltools/SqlScriptRunnerKinds.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <vector>

QString sqlErrorMessage(const QSqlError& error) {
    const QString server = error.databaseText().trimmed();
    return server.isEmpty() ? error.text().trimmed() : server;
}

namespace {

// Any other driver through Qt: MySQL and MariaDB, ODBC.
class QtRunner : public SqlScriptRunner {
public:
    explicit QtRunner(QSqlDatabase db)
        : m_db(db), m_query(db), m_driver(db.driverName()), m_dialect(dialectOfDriver(m_driver)) {
        // Both calls depend on m_dialect, which the initializer list has set by now. Whether the
        // reading is at hand is asked once here and then handed to each reading() call.
        if (isMySql()) {
            MySqlSession::refuseMultiStatements(db);
            m_readingAtHand = MySqlSession::readingInStatus(db);
        }
    }

    // PostgreSQL ends a transaction at its first error; without savepoints (its own runner)
    // every statement runs on its own.
    bool begin() override { return m_dialect != SqlDialect::PostgreSql && m_db.transaction(); }
    Result commit() override {
        if (m_db.commit())
            return {};
        return failure(m_db.lastError());
    }
    void rollback() override { m_db.rollback(); }
    Result exec(const QString& statement, bool) override {
        Result r;
        if (!m_query.exec(statement))
            r = failure(m_query.lastError());
        // The query object serves every statement, so its result is released before the next one.
        // The error has to be taken first, as above.
        m_query.finish();
        return r;
    }
    // Meant to be asked right after the failure, before another statement runs: m_odbcState holds
    // the code of the latest failure alone. isOpen() tells just whether Qt opened the connection,
    // not whether the server still answers, so drivers other than QODBC get a probe, at the price
    // of a round trip.
    bool connectionLost(const Result& failure) override {
        if (!m_db.isOpen())
            return true;
        if (m_driver == QLatin1String("QODBC")) // SQLSTATE class 08: connection exceptions
            return m_odbcState.startsWith(QLatin1String("08"));
        Q_UNUSED(failure);
        QSqlQuery probe(m_db);
        return !probe.exec(QStringLiteral("SELECT 1"));
    }
    bool transactionLost(const Result& failure) override {
        // MySQL rolls the whole transaction back when it ends a deadlock.
        return isMySql() && failure.nativeCode == 1213;
    }
    // A MySQL table of an engine without transactions keeps its rows whatever happens to the
    // transaction, so the rollback cannot be promised.
    bool rollsBackOnLoss() const override { return false; }
    Held held() override { return isMySql() ? MySqlSession::held(m_db) : Held::None; }
    std::optional<SqlReading> reading() override {
        return isMySql() ? MySqlSession::reading(m_db, m_readingAtHand) : std::nullopt;
    }
    bool readingIsAtHand() const override { return m_readingAtHand; }
    bool setReading(const SqlReading& reading) override {
        return isMySql() && MySqlSession::setReading(m_db, reading);
    }
    bool takesBackquotes() const override { return m_dialect != SqlDialect::PostgreSql; }

private:
    bool isMySql() const { return m_dialect == SqlDialect::MySql; }
    Result failure(const QSqlError& e) {
        // The code is kept as text too, because toInt() gives 0 for a code with letters such as
        // 08S01, and connectionLost() compares its first two characters.
        m_odbcState = e.nativeErrorCode();
        return {false, sqlErrorMessage(e), e.nativeErrorCode().toInt()};
    }

    QSqlDatabase m_db;
    QSqlQuery m_query;
    // Members are initialized in the order of declaration: m_driver has to stay before m_dialect,
    // which is computed from it.
    QString m_driver;
    SqlDialect m_dialect;
    QString m_odbcState;
    bool m_readingAtHand = false;
};

// SQLite through its own interface on the connection Qt opened: a statement costs the engine's
// time and little more. Literal INSERTs go row by row into a prepared INSERT of one row, as the
// engine's own bulk load does, inside a savepoint per group: a text is bound as text, a whole
// number as the integer the engine makes of the literal, any other number through the engine's
// own conversion (CAST of its text to REAL), so the same values arrive.
class SqliteRunner : public SqlScriptRunner {
public:
    explicit SqliteRunner(sqlite3* db) : m_db(db) {}
    // The cached statements belong to this runner, the connection does not. SQLite does not fully
    // close a connection that still has unfinalized statements.
    ~SqliteRunner() override {
        for (sqlite3_stmt* st : std::as_const(m_prepared))
            sqlite3_finalize(st);
    }

    bool begin() override { return sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK; }
    Result commit() override {
        if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            return {};
        return error();
    }
    void rollback() override {
        // A failing statement may already have ended the transaction; autocommit is then on again
        // and a ROLLBACK would itself be an error.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // The batch flag is not needed: under SQLite's default conflict handling a failing statement
    // undoes its own changes and leaves the transaction open.
    Result exec(const QString& statement, bool) override {
        const QByteArray sql = statement.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, &tail) != SQLITE_OK)
            return error();
        if (!st)
            return {}; // nothing but comments
        // SQLite compiles the first statement and points tail behind it. Anything but white space
        // there refuses the whole text before a step is made, so "DELETE FROM a; DELETE FROM b"
        // deletes nothing.
        for (const char* p = tail; p && p < sql.constData() + sql.size(); ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
                sqlite3_finalize(st);
                return {false, QStringLiteral("Unable to execute multiple statements at a time"), 0};
            }
        }
        int rc;
        // Rows are thrown away, but a statement that returns some still has to be stepped to its
        // end to do all its work.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        Result r;
        if (rc != SQLITE_DONE)
            r = error();
        sqlite3_finalize(st);
        return r;
    }
    bool connectionLost(const Result&) override { return false; }
    Held held() override { return sqlite3_get_autocommit(m_db) ? Held::None : Held::Open; }
    // A conflict clause of ROLLBACK, or an I/O error, ends the transaction with the statement.
    bool transactionLost(const Result&) override { return sqlite3_get_autocommit(m_db) != 0; }
    bool rollsBackOnLoss() const override { return true; }

    // 0 turns grouping off for an INSERT without columns, which has no value to bind.
    int maxGroupRows(int columns) const override { return columns >= 1 ? 1000 : 0; }
    bool bindsInserts() const override { return true; }
    // A single INSERT is a group of one, so a statement of several rows also arrives whole or not
    // at all.
    Result execInsert(const SqlLiteralInsert& insert, bool) override { return execGroup({&insert}); }

    Result execGroup(const QList<const SqlLiteralInsert*>& group) override {
        if (sqlite3_exec(m_db, "SAVEPOINT tarvelo_g", nullptr, nullptr, nullptr) != SQLITE_OK)
            return error();
        Result r;
        for (qsizetype i = 0; i < group.size(); ++i) {
            if (!insertRows(*group[i], r)) {
                r.failedAt = int(i);
                break;
            }
        }
        // ROLLBACK TO undoes the rows but keeps the savepoint on the stack, so the RELEASE is
        // needed after a failure as well. The message in r was read before, since these calls
        // replace the connection's last error.
        if (!r.ok)
            sqlite3_exec(m_db, "ROLLBACK TO tarvelo_g", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "RELEASE tarvelo_g", nullptr, nullptr, nullptr);
        return r;
    }

private:
    // How a value is bound: t text, n null, i integer, r real through CAST.
    static char code(const SqlLiteralInsert& insert, qsizetype i, QByteArrayView value, qint64* integer) {
        switch (insert.kinds[i]) {
        case SqlLiteralInsert::Kind::Text:
            return 't';
        case SqlLiteralInsert::Kind::Null:
            return 'n';
        case SqlLiteralInsert::Kind::Number:
            break;
        }
        qsizetype k = 0;
        const bool negative = !value.isEmpty() && value[0] == '-';
        if (!value.isEmpty() && (value[0] == '-' || value[0] == '+'))
            ++k;
        // Whole numbers are the engine's integers up to 2^63 - 1 (-2^63 with its minus); beyond,
        // it makes them real, as the CAST does.
        quint64 v = 0;
        bool beyond = false;
        for (; k < value.size(); ++k) {
            if (value[k] < '0' || value[k] > '9')
                return 'r';
            const unsigned digit = value[k] - '0';
            // Tests before multiplying whether v * 10 + digit would pass 64 bits. The flag stays
            // set, so a value that has wrapped around is not taken for a small one.
            beyond = beyond || v > (~quint64(0) - digit) / 10;
            v = v * 10 + digit;
        }
        // The minus allows one more: -9223372036854775808 gives v = 2^63, within the limit, and is
        // bound as an integer, while the same digits without the minus exceed 2^63 - 1 and go
        // through the CAST. Negating in unsigned arithmetic avoids signed overflow at that value.
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (beyond || v > limit)
            return 'r';
        *integer = negative ? qint64(0 - v) : qint64(v);
        return 'i';
    }

    // Returns the prepared INSERT for this head and these kinds, or null with r filled. A row (7,
    // 1.5, 'a', NULL) has the codes "irtn" and gets VALUES (?, CAST(? AS REAL), ?, ?). The
    // statement stays owned by m_prepared.
    sqlite3_stmt* statement(const SqlLiteralInsert& insert, const QByteArray& codes, Result& r) {
        // Rows of one script mostly take the statement of the row before (of the same head:
        // insertRows() asks that once for all the rows of a statement).
        if (m_last && codes == m_lastCodes)
            return m_last;
        const QByteArray key = insert.head.toUtf8() + '\0' + codes;
        if (sqlite3_stmt* st = m_prepared.value(key)) {
            remember(insert, codes, st);
            return st;
        }
        QByteArray sql = insert.head.toUtf8() + " VALUES (";
        for (qsizetype k = 0; k < codes.size(); ++k) {
            if (k > 0)
                sql += ", ";
            sql += codes[k] == 'r' ? QByteArray("CAST(? AS REAL)") : QByteArray("?");
        }
        sql += ')';
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            r = error();
            return nullptr;
        }
        // A full cache is emptied as a whole. m_last may point to one of the finalized statements
        // and has to go with them; the new st is not in the cache yet and survives.
        if (m_prepared.size() >= 64) {
            for (sqlite3_stmt* old : std::as_const(m_prepared))
                sqlite3_finalize(old);
            m_prepared.clear();
            m_last = nullptr;
        }
        m_prepared.insert(key, st);
        remember(insert, codes, st);
        return st;
    }
    void remember(const SqlLiteralInsert& insert, const QByteArray& codes, sqlite3_stmt* st) {
        m_last = st;
        m_lastCodes = codes;
        // The head is copied so that it outlives the insert it came from. m_lastHead is a view of
        // that copy and must be set again whenever the copy changes.
        m_lastHeadText = insert.head.toString();
        m_lastHead = m_lastHeadText;
    }

    // The values lie end to end in one buffer, and ends[i] is where value i stops: "7ab" with ends
    // 1 and 3 holds "7" and "ab". Each row is walked twice from the same start, first to find the
    // codes that choose the statement, then to bind. Rows before a failing one stay inserted until
    // execGroup() rolls back.
    bool insertRows(const SqlLiteralInsert& insert, Result& r) {
        if (m_last && insert.head != m_lastHead)
            m_last = nullptr;
        const int columns = insert.columns;
        QByteArray& codes = m_codes;
        codes.resize(columns);
        std::vector<qint64>& integers = m_integers;
        integers.resize(columns);
        qsizetype from = 0;
        for (int row = 0; row < insert.rows; ++row) {
            const qsizetype first = qsizetype(row) * columns;
            qsizetype at = from;
            for (int k = 0; k < columns; ++k) {
                const qsizetype i = first + k;
                const QByteArrayView value(insert.values.constData() + at, insert.ends[i] - at);
                codes[k] = code(insert, i, value, &integers[k]);
                at = insert.ends[i];
            }
            sqlite3_stmt* st = statement(insert, codes, r);
            if (!st)
                return false;
            at = from;
            for (int k = 0; k < columns; ++k) {
                const qsizetype i = first + k;
                const char* value = insert.values.constData() + at;
                const int size = int(insert.ends[i] - at);
                at = insert.ends[i];
                switch (codes[k]) {
                case 'n':
                    sqlite3_bind_null(st, k + 1);
                    break;
                case 'i':
                    sqlite3_bind_int64(st, k + 1, integers[k]);
                    break;
                default:
                    // Texts and the numbers meant for the CAST are bound without a copy, so
                    // insert.values must stay alive and unchanged through the step. Each parameter
                    // is bound anew for the next row, so no old pointer is read.
                    sqlite3_bind_text(st, k + 1, value, size, SQLITE_STATIC);
                }
            }
            from = at;
            const int rc = sqlite3_step(st);
            // The reset makes the statement ready for its next row and keeps the step's error on
            // the connection, where error() reads it.
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                r = error();
                return false;
            }
        }
        return true;
    }

    Result error() const { return {false, QString::fromUtf8(sqlite3_errmsg(m_db)).trimmed(), sqlite3_errcode(m_db)}; }
    sqlite3* m_db;
    QHash<QByteArray, sqlite3_stmt*> m_prepared;
    sqlite3_stmt* m_last = nullptr;
    QByteArray m_lastCodes;
    QString m_lastHeadText;
    QStringView m_lastHead;
    QByteArray m_codes;
    std::vector<qint64> m_integers;
};

} // namespace

// A SQLite connection without a usable handle still runs through QtRunner, but without groups or
// bound INSERTs.
std::unique_ptr<SqlScriptRunner> SqlScriptRunner::forConnection(QSqlDatabase db) {
    switch (dialectOfDriver(db.driverName())) {
    case SqlDialect::Sqlite:
        if (sqlite3* handle = handleOf<sqlite3>(db, {"sqlite3*"}))
            return std::make_unique<SqliteRunner>(handle);
        break;
    case SqlDialect::PostgreSql:
        if (auto runner = postgreSqlRunner(db))
            return runner;
        break;
    case SqlDialect::Firebird:
        if (auto runner = firebirdScriptRunner(db))
            return runner;
        break;
    default:
        break;
    }
    return std::make_unique<QtRunner>(db);
}


// Copies of a QSqlDatabase share one connection, so closing and opening this one acts on the
// caller's as well.
void SqlScriptRunner::newSession(QSqlDatabase db) {
    if (!db.isOpen())
        return;
    if (db.driverName() == QLatin1String("QSQLITE")) {
        sqlite3* handle = handleOf<sqlite3>(db, {"sqlite3*"});
        const char* file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        // SQLite gives an empty or null file name for a database in memory or a temporary one,
        // whose content would vanish on close. Without a handle this cannot be told, so the
        // session is kept then too.
        if (!file || !*file)
            return;
    }
    db.close();
    db.open();
}
