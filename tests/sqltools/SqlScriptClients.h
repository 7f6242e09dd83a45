/*
 * Runs the same script files through the import into one fresh database and through the target's
 * command-line client into another, then compares what both hold. compare() drives it: two calls
 * of freshDatabase(), importFiles(), runClient() for the files, snapshots() of both databases, and
 * the databases dropped; alike() then judges the two snapshots and adds to a Figures. PostgreSQL
 * and MariaDB databases are made through exec() on Qt connections, SQLite and Firebird ones
 * through run() and their client programs. Failures are recorded through QTest, which does not
 * leave the calling function, so callers go by a false return or by QTest::currentTestFailed().
 */
#pragma once

// The target's own clients (sqlite3, psql, the mariadb client, isql-fb) and the import beside
// them, on fresh databases of the test servers, for the tests that compare what each leaves: the
// databases, the clients' runs, the import's, and what a database holds.
#include "TestSupport.h"

#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace script_clients {

// Several choices below are chains of conditions whose last branch stands for the remaining kind,
// so a kind added here would pass for Firebird in missingClient(), openDirect() and importFiles(),
// and for one without a server in serverVariable(). The number of a kind also goes into the name
// of its admin connection.
enum class Kind { Sqlite, Postgres, MariaDb, Firebird };

inline const char* kindName(Kind k) {
    switch (k) {
    case Kind::Sqlite:
        return "SQLite";
    case Kind::Postgres:
        return "PostgreSQL";
    case Kind::MariaDb:
        return "MariaDB";
    case Kind::Firebird:
        return "Firebird";
    }
    // Reached only by a value outside the enum. As the switch has no default, a compiler can warn
    // of a kind left out.
    return "";
}

// What one database holds: its objects and the rows of its tables, each a line, sorted.
struct Snapshot {
    // Lines of type and name, such as "table KEEPME"; a catalogue query that fails leaves its
    // error in angle brackets instead.
    QStringList objects;
    // The table's name and the cells joined by bars, such as "KEEPME|kept"; for Firebird also each
    // sequence with its value.
    QStringList rows;
};

// The figures of a server and mode: scripts tried, statements the import ran, rows compared.
struct Figures {
    // Of these fields alike() adds to rows and differing alone; scripts, statements and refused
    // are left to the test that holds the figures.
    int scripts = 0;
    int statements = 0;
    int rows = 0;
    QStringList differing;
    QStringList refused;
};

inline void printFigures(const QMap<QString, Figures>& figures) {
    // QMap goes through its keys in ascending order, so the lines come out sorted by server and
    // mode.
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        qInfo("%s: %d scripts, %d statements through the import, %d rows compared; differing: %s; refused: %s",
              qPrintable(it.key()), it->scripts, it->statements, it->rows,
              qPrintable(it->differing.isEmpty() ? QStringLiteral("none") : it->differing.join(QStringLiteral(", "))),
              qPrintable(it->refused.isEmpty() ? QStringLiteral("none") : it->refused.join(QStringLiteral(", "))));
}

struct Ran {
    // Stays -1 when the program did not start or was killed for taking too long; output then holds
    // the reason instead of the program's own text.
    int exitCode = -1;
    QString output;
};

// Blocks until the program ends: up to 10 seconds for its start and 60 for its run. The whole
// input is handed over at once and the output read only at the end, since QProcess buffers both
// while it waits.
inline Ran run(const QString& program, const QStringList& args, const QByteArray& input,
        const QMap<QString, QString>& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The given variables are laid over the inherited environment, replacing those of the same
    // name, so PATH and the like stay. The passwords for psql and mariadb travel this way rather
    // than as arguments.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    // Error output goes into the same text as standard output, so freshDatabase() finds a client's
    // error messages in the one string.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, program + QStringLiteral(" did not start")};
    p.write(input);
    // Tells the client that its input has ended, once what was written has gone out. Without it a
    // client that reads its script from standard input would wait for more until the time ran out.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        // kill() does not wait, so this lets the process end before p is destroyed.
        p.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}


class ScriptClients {
public:
    // The server's settings ("host;port;database;user;password"); empty for SQLite.
    QStringList server(Kind k) const;
    // Null for SQLite, which needs no server; NEEDS_CLIENT_AND_SERVER tests for that before it
    // asks for the settings.
    static const char* serverVariable(Kind k);
    QString missingClient(Kind k) const;
    // A fresh database of that name (a file path for SQLite and Firebird), with KEEPME holding
    // one row unless it is the source of a dump; false with a failure reported through QTest.
    bool freshDatabase(Kind k, const QString& name, bool keep = true);
    // A database that is not there is no error, so freshDatabase() can call this first in every
    // case.
    void dropDatabase(Kind k, const QString& name);
    QString location(Kind k, const QString& name) const;
    // Runs the target's client on the script in the database; its output for the failure text.
    QString runClient(Kind k, const QString& name, const QString& script);
    Snapshot snapshot(Kind k, QSqlDatabase db);
    // The connection stays registered under its name even when opening fails, so that its
    // lastError() can be read. The caller removes it, after the last QSqlDatabase or QSqlQuery on
    // it is gone.
    bool openDirect(Kind k, const QString& name, const QString& connection);

    // What the import and the client left of the same files in two fresh databases.
    struct Compared {
        // In the order of the paths given; compare() relies on the same index for a file and its
        // result.
        QList<SqlRestoreResult> results; // the import's, file by file
        Snapshot imported;
        Snapshot client;
        QString context; // the import's outcomes and failures, the client's output: for a failure
    };
    // The files through the import, one after the other on one connection, as the import page
    // runs them (every failing statement passed over), and each file the import did not refuse
    // whole through the client on its own. False with a failure reported through QTest.
    bool compare(Kind k, const QStringList& paths, Compared* out);
    // Both databases hold the same objects and rows; else a failure reported through QTest and
    // the script counted as differing.
    bool alike(const Compared& c, Figures& f);

    // Set on the database itself right after it is made, so it holds for the sessions opened on it
    // afterwards, the import's and the client's alike. Empty leaves the server's defaults.
    QString setting; // of the PostgreSQL databases, for every session: "name = value"
    QString suffix;  // of compare()'s databases' names: runs side by side each take their own
    // Holds the SQLite files and is removed with this object, so nothing may use those databases
    // after it.
    QTemporaryDir dir;
    QMap<QString, Figures> figures; // for the closing note, by server and kind of script

    ScriptClients() = default;
    // A copy would remove the same Firebird files and admin connections a second time.
    ScriptClients(const ScriptClients&) = delete;
    ScriptClients& operator=(const ScriptClients&) = delete;
    ~ScriptClients();

private:
    // Full paths, removed in the destructor. They serve as templates for the whole life of the
    // object.
    QStringList m_made; // the Firebird databases fresh ones are copied from

    // The statements in turn on the database, over a connection of the fixture's own (a client
    // process each made most of a comparison's time); the first failure's text, or nothing.
    // admin: the server's test database, where databases are made and dropped, kept open.
    QString exec(Kind k, const QString& name, const QStringList& statements, bool admin = false);
    QList<SqlRestoreResult> importFiles(Kind k, const QString& name, const QStringList& paths, QStringList* failures);
    // Each database through a connection of its own: a script may have changed its session (a
    // dump empties PostgreSQL's search_path).
    void snapshots(Kind k, const QString& viaImport, const QString& viaClient, Snapshot* imported, Snapshot* client);
};

// The client skips the test when it is not installed; a server that is not there fails it,
// unless the run asked to go without.
#define NEEDS_CLIENT_AND_SERVER(clients, k)                                                                            \
    do {                                                                                                               \
        const QString missing_ = (clients).missingClient(k);                                                           \
        if (!missing_.isEmpty())                                                                                       \
            QSKIP(qPrintable(missing_));                                                                               \
        if (ScriptClients::serverVariable(k) && (clients).server(k).isEmpty())                                         \
            NO_TEST_SERVER(QLatin1String(ScriptClients::serverVariable(k)));                                           \
    } while (false)

inline const char* ScriptClients::serverVariable(Kind k) {
    return k == Kind::Postgres   ? "TARVELO_TEST_PSQL"
           : k == Kind::MariaDb  ? "TARVELO_TEST_MYSQL"
           : k == Kind::Firebird ? "TARVELO_TEST_IBASE"
                                 : nullptr;
}

inline QStringList ScriptClients::server(Kind k) const {
    const char* variable = serverVariable(k);
    // The fields are host 0, port 1, database 2, user 3 and password 4. Other methods index the
    // list without a check, so the settings must be known to be there before any of them runs for
    // a server's kind.
    return variable ? testServerConfig(QLatin1String(variable)) : QStringList();
}

inline QString ScriptClients::missingClient(Kind k) const {
    const char* client = k == Kind::Sqlite     ? "sqlite3"
                         : k == Kind::Postgres ? "psql"
                         : k == Kind::MariaDb  ? "mariadb"
                                               : "isql-fb";
    // findExecutable() searches PATH and gives an empty string when it finds nothing.
    if (QStandardPaths::findExecutable(QLatin1String(client)).isEmpty())
        return QStringLiteral("%1 is not installed").arg(QLatin1String(client));
    return {};
}

inline QString ScriptClients::location(Kind k, const QString& name) const {
    switch (k) {
    case Kind::Sqlite:
        return dir.filePath(name + QStringLiteral(".db"));
    case Kind::Firebird:
        // Firebird databases go beside the server's test database: with that at /data/test.fdb,
        // the name x gives /data/x.fdb. The path must mean the same file to the server and to this
        // process, as freshDatabase() copies files there and dropDatabase() looks for them itself.
        return QFileInfo(server(k)[2]).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    default:
        return name;
    }
}

inline ScriptClients::~ScriptClients() {
    for (const QString& made : std::as_const(m_made))
        QFile::remove(made);
    // Only these two kinds are used with exec()'s admin connection, which stays open between calls
    // and so has to be removed here.
    for (const Kind k : {Kind::Postgres, Kind::MariaDb}) {
        const QString connection = QStringLiteral("clients_admin_%1").arg(int(k));
        if (QSqlDatabase::contains(connection))
            QSqlDatabase::removeDatabase(connection);
    }
}

// For an admin call the name counts only when the connection is first opened; later calls reuse
// the open one whatever name they give. The other connection is opened for the call and removed at
// its end, so it does not hold the database open against a later drop.
inline QString ScriptClients::exec(Kind k, const QString& name, const QStringList& statements, bool admin) {
    const QString connection =
        admin ? QStringLiteral("clients_admin_%1").arg(int(k)) : QStringLiteral("clients_fixture");
    // Outside the block because it is returned after the connection is removed. The block ends the
    // life of db and of the queries first: QSqlDatabase::removeDatabase() warns about a connection
    // still in use and leaves its queries unusable.
    QString error;
    {
        // The false keeps database() from opening the connection by itself, so a closed one is
        // noticed and set up again by openDirect().
        if (!QSqlDatabase::contains(connection) || !QSqlDatabase::database(connection, false).isOpen()) {
            if (!openDirect(k, name, connection))
                error = QSqlDatabase::database(connection, false).lastError().text() + QStringLiteral(" (opening)");
        }
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        for (const QString& sql : statements) {
            // Ends the run after the first failure, and before the first statement when the
            // opening failed, so the error returned is the one that came first.
            if (!error.isEmpty())
                break;
            QSqlQuery q(db);
            if (!q.exec(sql))
                error = q.lastError().text() + QStringLiteral(" (") + sql + u')';
        }
    }
    if (!admin)
        QSqlDatabase::removeDatabase(connection);
    return error;
}

inline void ScriptClients::dropDatabase(Kind k, const QString& name) {
    const QStringList c = server(k);
    switch (k) {
    case Kind::Sqlite:
        QFile::remove(location(k, name));
        break;
    case Kind::Postgres:
        // Sent over the test database, as PostgreSQL does not drop the database a session is
        // connected to. FORCE ends other sessions still on it, which would otherwise make the drop
        // fail.
        exec(k, c[2], {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)}, true);
        break;
    case Kind::MariaDb:
        exec(k, c[2], {QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name)}, true);
        break;
    case Kind::Firebird:
        // Firebird drops the database the session is connected to, so isql has to connect to it
        // first, and that would fail for a file that is not there.
        if (QFile::exists(location(k, name)))
            run(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-user"), c[3], QStringLiteral("-password"), c[4],
                 c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, name)},
                "DROP DATABASE;\n");
        break;
    }
}

inline bool ScriptClients::freshDatabase(Kind k, const QString& name, bool keep) {
    dropDatabase(k, name);
    const QStringList c = server(k);
    const QString keepMe =
        keep ? QStringLiteral("CREATE TABLE KEEPME (K VARCHAR(10));\nINSERT INTO KEEPME VALUES ('kept');\n")
             : QString();
    // The same two statements as in keepMe, one to an entry, because exec() runs each as a query
    // of its own.
    const QStringList keepStatements =
        keep ? QStringList{QStringLiteral("CREATE TABLE KEEPME (K VARCHAR(10))"),
                           QStringLiteral("INSERT INTO KEEPME VALUES ('kept')")}
             : QStringList();
    // Starts as a success, so the branches through exec() need to set only the output, and a
    // Firebird template made earlier goes straight on to the copy.
    Ran r{0, {}};
    switch (k) {
    case Kind::Sqlite:
        // A file even when nothing is kept in it.
        r = run(QStringLiteral("sqlite3"), {location(k, name)},
                (QStringLiteral("CREATE TABLE T0 (N);\nDROP TABLE T0;\n") + keepMe).toUtf8());
        break;
    case Kind::Postgres: {
        // The statements run one by one outside a transaction, as PostgreSQL refuses CREATE
        // DATABASE within one.
        QStringList made{QStringLiteral("CREATE DATABASE %1").arg(name)};
        if (!setting.isEmpty())
            made << QStringLiteral("ALTER DATABASE %1 SET %2").arg(name, setting);
        r.output = exec(k, c[2], made, true);
        // Only after a successful creation, so that its error is not overwritten. With nothing to
        // keep, exec() still opens the new database and so shows that it can be reached.
        if (r.output.isEmpty())
            r.output = exec(k, name, keepStatements);
        break;
    }
    case Kind::MariaDb: {
        const QString made = exec(k, c[2], {QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name)}, true);
        // An error in making the database skips the test instead of failing it. qSkip() only
        // records the skip, hence the return of false, on which compare() stops.
        if (!made.isEmpty()) {
            QTest::qSkip(qPrintable(QStringLiteral("the test user may not create the database %1 (scripts/"
                                                   "test-servers.sh grants it): ")
                                        .arg(name) +
                                    made),
                         __FILE__, __LINE__);
            return false;
        }
        r.output = exec(k, name, keepStatements);
        break;
    }
    case Kind::Firebird: {
        // A copy of one the server made once: making each takes it most of a comparison's time.
        const QString made =
            location(k, QStringLiteral("tarvelo_cli_made_%1_%2").arg(QCoreApplication::applicationPid()).arg(keep));
        // The template's name ends in the process number and in 1 or 0 for keep, such as _4711_1,
        // so runs side by side do not share one, and databases with and without KEEPME each have
        // their own.
        if (!QFile::exists(made)) {
            // Firebird's form for a database on a server: host, slash, port, colon, path, as in
            // localhost/3050:/data/x.fdb.
            const QString at = c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + made;
            r = run(QStringLiteral("isql-fb"), {QStringLiteral("-q")},
                    (QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' DEFAULT CHARACTER SET UTF8;\n")
                         .arg(at, c[3], c[4]) +
                     keepMe + QStringLiteral("COMMIT;\n"))
                        .toUtf8());
            // Noted even when isql reported an error, so that a file left by a half-done creation
            // is removed too.
            m_made << made;
        }
        // "rror" matches both "Error" and "error". QFile::copy() does not replace an existing
        // file, so the drop at the start of this method has to come first; isql has ended by now
        // and no longer holds the template.
        if (r.exitCode == 0 && !r.output.contains(QLatin1String("rror")) && !QFile::copy(made, location(k, name)))
            r = {1, QStringLiteral("cannot copy ") + made};
        break;
    }
    }
    const bool direct = k == Kind::Postgres || k == Kind::MariaDb; // output: the error alone
    // Any text from exec() is an error, while the client programs may print harmless output, so
    // theirs is searched for the word.
    if (r.exitCode != 0 || (direct ? !r.output.isEmpty() : r.output.contains(QLatin1String("rror")))) {
        QTest::qFail(qPrintable(QStringLiteral("creating %1: ").arg(name) + r.output), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// The exit code is left out, since the scripts hold statements meant to fail. Each call is a
// process and session of its own, so a transaction or setting left by one file does not reach the
// next.
inline QString ScriptClients::runClient(Kind k, const QString& name, const QString& script) {
    const QStringList c = server(k);
    Ran r;
    switch (k) {
    case Kind::Sqlite:
        // Read from standard input, where sqlite3 goes on to the next statement after a failed
        // one.
        r = run(QStringLiteral("sqlite3"), {location(k, name)}, readBytes(script));
        break;
    case Kind::Postgres:
        // -X keeps psql from reading a start-up file, so the settings of whoever runs the tests do
        // not change the result.
        r = run(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                 QStringLiteral("-U"), c[3], QStringLiteral("-d"), name, QStringLiteral("-f"), script},
                {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        // --force makes the client go on after a failed statement, as the import does through its
        // error callback; without it the two would part at the first error.
        r = run(QStringLiteral("mariadb"),
                {QStringLiteral("--force"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h"),
                 c[0], QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3], name},
                readBytes(script), {{QStringLiteral("MYSQL_PWD"), c[4]}});
        break;
    case Kind::Firebird:
        // -ch sets the connection's character set to the one the database was made with, so texts
        // outside ASCII are read from the script as UTF-8.
        r = run(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"), c[3],
                 QStringLiteral("-password"), c[4], QStringLiteral("-i"), script,
                 c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, name)},
                {});
        break;
    }
    return r.output;
}

inline bool ScriptClients::openDirect(Kind k, const QString& name, const QString& connection) {
    const QStringList c = server(k);
    const char* driver = k == Kind::Sqlite     ? "QSQLITE"
                         : k == Kind::Postgres ? "QPSQL"
                         : k == Kind::MariaDb  ? "QMYSQL"
                                               : "QIBASE";
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), connection);
    // The server list is empty for SQLite, so its fields may be read only in the other branch.
    if (k == Kind::Sqlite) {
        db.setDatabaseName(location(k, name));
    } else {
        db.setHostName(c[0]);
        db.setPort(c[1].toInt());
        db.setDatabaseName(location(k, name));
        db.setUserName(c[3]);
        db.setPassword(c[4]);
        // Makes the connection exchange texts as UTF-8; such options take effect only when set
        // before open().
        if (k == Kind::Firebird)
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    return db.open();
}

// db must be open already. Everything read is turned into text and sorted, so two snapshots can be
// compared as plain lists.
inline Snapshot ScriptClients::snapshot(Kind k, QSqlDatabase db) {
    Snapshot s;
    QStringList tables;
    // Each query gives a type in the first column and a name in the second. Tables are also
    // gathered by bare name, for their rows to be read below.
    auto list = [&](const QString& sql, bool areTables) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            // The error takes the place of the missing lines, so a failed query shows in the text
            // of a difference.
            s.objects << QStringLiteral("<%1>").arg(q.lastError().text());
            return;
        }
        while (q.next()) {
            // Trimmed because Firebird pads the names in its system tables with blanks, which
            // would also spoil the quoted name in the later SELECT.
            const QString name = q.value(1).toString().trimmed();
            s.objects << q.value(0).toString().trimmed() + QLatin1Char(' ') + name;
            if (areTables)
                tables << name;
        }
    };
    switch (k) {
    case Kind::Sqlite:
        list(
            QStringLiteral("SELECT 'table', name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"),
            true);
        // Indices, views and triggers, including the sqlite_autoindex entries SQLite makes for a
        // UNIQUE column, as names are not filtered here.
        list(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type <> 'table'"), false);
        break;
    case Kind::Postgres:
        list(QStringLiteral("SELECT 'table', tablename FROM pg_tables WHERE schemaname = 'public'"), true);
        // The type is PostgreSQL's own letter: v for a view, S for a sequence, m for a
        // materialized view.
        list(QStringLiteral("SELECT c.relkind, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                            "c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('v', 'S', 'm')"),
             false);
        // Internal triggers, such as those that enforce foreign keys, are left out; their names
        // carry object numbers that differ between databases.
        list(QStringLiteral("SELECT 'trigger', tgname FROM pg_trigger WHERE NOT tgisinternal"), false);
        list(QStringLiteral("SELECT p.prokind, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                            "p.pronamespace WHERE n.nspname = 'public'"),
             false);
        break;
    case Kind::MariaDb:
        // The table type keeps views out of this list, so their rows are not read; they are listed
        // by name below.
        list(QStringLiteral("SELECT 'table', table_name FROM information_schema.tables WHERE table_schema = "
                            "DATABASE() AND table_type = 'BASE TABLE'"),
             true);
        list(QStringLiteral("SELECT 'view', table_name FROM information_schema.views WHERE table_schema = DATABASE()"),
             false);
        list(QStringLiteral("SELECT 'trigger', trigger_name FROM information_schema.triggers WHERE trigger_schema = "
                            "DATABASE()"),
             false);
        list(QStringLiteral("SELECT routine_type, routine_name FROM information_schema.routines WHERE "
                            "routine_schema = DATABASE()"),
             false);
        break;
    case Kind::Firebird:
        // Firebird keeps tables and views in one system table; only a view has a compiled
        // definition in RDB$VIEW_BLR.
        list(QStringLiteral("SELECT 'table', RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND "
                            "RDB$VIEW_BLR IS NULL"),
             true);
        list(QStringLiteral("SELECT 'view', RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND "
                            "RDB$VIEW_BLR IS NOT NULL"),
             false);
        list(QStringLiteral("SELECT 'trigger', RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$SYSTEM_FLAG = 0"), false);
        list(QStringLiteral("SELECT 'procedure', RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0"),
             false);
        list(QStringLiteral("SELECT 'sequence', RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0"),
             false);
        // What a definition changes beside the objects: columns, indices (not those the server
        // names itself), comments.
        list(QStringLiteral("SELECT 'column', TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM "
                            "RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0"),
             false);
        // Names the server gives, such as RDB$PRIMARY1, carry a running number that can differ
        // between two databases with the same tables.
        list(QStringLiteral("SELECT 'index', TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                            "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'"),
             false);
        list(QStringLiteral("SELECT 'comment', TRIM(RDB$RELATION_NAME) || ': ' || CAST(RDB$DESCRIPTION AS "
                            "VARCHAR(200)) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND "
                            "RDB$DESCRIPTION IS NOT NULL"),
             false);
        break;
    }
    if (k == Kind::Firebird) { // a sequence's value, which no transaction takes back
        for (const QString& o : std::as_const(s.objects)) {
            if (!o.startsWith(QLatin1String("sequence ")))
                continue;
            // "sequence " is nine characters long, so "sequence Q3" gives Q3.
            const QString name = o.mid(9);
            QSqlQuery q(db);
            // GEN_ID with a step of 0 reads the value without moving the sequence. The query runs
            // while the arguments are worked out, and its error text stands in for the value if it
            // fails.
            s.rows << QStringLiteral("sequence %1|%2")
                          .arg(name, q.exec(QStringLiteral("SELECT GEN_ID(\"%1\", 0) FROM RDB$DATABASE").arg(name)) &&
                                             q.next()
                                         ? q.value(0).toString()
                                         : q.lastError().text());
        }
    }
    // MariaDB by default reads double quotes as a string, not as a name. Quoting also keeps the
    // case of names and lets reserved words through.
    const QString quote = k == Kind::MariaDb ? QStringLiteral("`") : QStringLiteral("\"");
    for (const QString& t : std::as_const(tables)) {
        QSqlQuery q(db);
        // %1 stands on both sides of the name, giving "T1" or `T1`. Both values go in with one
        // call of arg(), so a percent sign in a table's name is not taken for a placeholder.
        if (!q.exec(QStringLiteral("SELECT * FROM %1%2%1").arg(quote, t))) {
            s.rows << t + QStringLiteral(" <%1>").arg(q.lastError().text());
            continue;
        }
        while (q.next()) {
            // The table's name comes first, so equal rows of different tables stay apart: ID 1
            // with no text in T1 becomes "T1|1|<null>".
            QStringList cells{t};
            // NULL gets a mark of its own, as toString() would turn it into the same empty text as
            // an empty string.
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            s.rows << cells.join(u'|');
        }
    }
    s.objects.sort();
    // The SELECT has no ORDER BY, so the order of rows is up to the server. Sorting removes that
    // difference but keeps duplicates, so a row inserted twice on one side still shows.
    s.rows.sort();
    return s;
}

inline QList<SqlRestoreResult> ScriptClients::importFiles(Kind k, const QString& name, const QStringList& paths,
                                                         QStringList* failures) {
    QList<SqlRestoreResult> results;
    // One module serves all the files, so what one of them leaves in the session is there for the
    // next.
    TIMPORT_DATA_TO_DATABASE module;
    const QStringList c = server(k);
    const QString provider = k == Kind::Sqlite     ? QStringLiteral("SQLite")
                             : k == Kind::Postgres ? QStringLiteral("PostgreSQL")
                             : k == Kind::MariaDb  ? QStringLiteral("MySQL")
                                                   : QStringLiteral("InterBase");
    QString error;
    // value() gives an empty string for a missing field, which SQLite's empty list needs;
    // location() supplies its file.
    if (!module.connectTo({provider, c.value(0), c.value(1), location(k, name), c.value(3), c.value(4)}, &error)) {
        // The results returned are empty then, fewer than the paths, so the caller has to check
        // for a failed test before it indexes them.
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return results;
    }
    SqlRestoreCallbacks callbacks;
    // Holds the caller's list by pointer and fills it while restore() runs, so the list must
    // outlive this call.
    callbacks.error = [failures](const SqlStatementFailure& f) {
        *failures << QStringLiteral("%1 line %2: %3").arg(f.fileName).arg(f.line).arg(f.message);
        return SqlErrorAction::Continue;
    };
    for (const QString& path : paths)
        results << module.restore(path, callbacks);
    return results;
}

inline void ScriptClients::snapshots(Kind k, const QString& viaImport, const QString& viaClient, Snapshot* imported,
                                     Snapshot* client) {
    for (Snapshot* s : {imported, client}) {
        // Both rounds use the same name, so the first connection has to be removed before the
        // second opens. The inner block ends the temporary QSqlDatabase objects before that
        // removal.
        const QString connection = QStringLiteral("clients_direct");
        {
            if (!openDirect(k, s == client ? viaClient : viaImport, connection))
                QTest::qFail("a database does not open", __FILE__, __LINE__);
            else
                *s = snapshot(k, QSqlDatabase::database(connection, false));
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

inline bool ScriptClients::compare(Kind k, const QStringList& paths, Compared* out) {
    const QString viaImport = QStringLiteral("tarvelo_cli_import") + suffix;
    const QString viaClient = QStringLiteral("tarvelo_cli_client") + suffix;
    // Each call has already recorded its failure or skip; when the first one fails, the second
    // database is not tried.
    if (!freshDatabase(k, viaImport) || !freshDatabase(k, viaClient))
        return false;
    QStringList failures;
    out->results = importFiles(k, viaImport, paths, &failures);
    // Stops when the import could not connect: its results are empty then, and the loop below
    // would index past their end.
    if (QTest::currentTestFailed())
        return false;
    QString clientOutput;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const SqlRestoreResult& r = out->results[i];
        out->context += QStringLiteral("\nimport: outcome %1, done %2, failed %3, passed over %4, line %5 %6, left open "
                                       "at %7")
                            .arg(int(r.outcome))
                            .arg(r.done)
                            .arg(r.failed)
                            .arg(r.passedOver)
                            .arg(r.failedLine)
                            .arg(r.message)
                            .arg(r.leftOpenLine);
        // A file refused with nothing done and nothing failed is kept from the client as well, so
        // both databases miss it alike. One refused after, say, 3 statements done has changed the
        // import's database, and the client runs it too.
        if (r.outcome != SqlRestoreResult::Outcome::Refused || r.done != 0 || r.failed != 0)
            clientOutput += runClient(k, viaClient, paths[i]);
    }
    // The client's output is cut at 2000 characters to keep a failure readable; the import's
    // failures stand before it in full.
    out->context += u'\n' + failures.join(u'\n') + QStringLiteral("\nclient: ") + clientOutput.left(2000);
    snapshots(k, viaImport, viaClient, &out->imported, &out->client);
    // A return here leaves both databases in place; the next freshDatabase() with the same names
    // drops them.
    if (QTest::currentTestFailed())
        return false;
    // The snapshots hold all that alike() needs, so the databases can go before the comparison.
    dropDatabase(k, viaImport);
    dropDatabase(k, viaClient);
    return true;
}

inline bool ScriptClients::alike(const Compared& c, Figures& f) {
    // Counts the larger side, so a row found in both counts once: 5 rows against 3 add 5. This
    // happens whether or not the two agree.
    f.rows += int(std::max(c.imported.rows.size(), c.client.rows.size()));
    if (c.imported.objects == c.client.objects && c.imported.rows == c.client.rows)
        return true;
    // The tag of the current data row names the script in the closing figures.
    f.differing << QString::fromLatin1(QTest::currentDataTag());
    // Differing objects are reported alone, since a missing table would make its rows differ as
    // well; rows are listed only when the objects agree.
    const QString why = c.imported.objects != c.client.objects
                            ? QStringLiteral("objects: import ") + c.imported.objects.join(u',') +
                                  QStringLiteral(" client ") + c.client.objects.join(u',')
                            : QStringLiteral("rows: import\n") + c.imported.rows.join(u'\n') +
                                  QStringLiteral("\nclient\n") + c.client.rows.join(u'\n');
    QTest::qFail(qPrintable(why + c.context), __FILE__, __LINE__);
    return false;
}

} // namespace script_clients
