// Scripts run through the import and through each target's own client (sqlite3, psql, the mariadb
// client, isql-fb) into two fresh databases: both must end alike (every table's rows, the views,
// triggers and routines), or the import refuses the script, naming its line, with nothing run.
// The scripts: hand-written ones that hide statements in texts, comments and bodies, and what
// each target's own dump tool writes of a small database with a table, a view, a trigger and a
// routine. Needs the clients and, for the servers, scripts/test-servers.sh.
#include "TestMain.h"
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

namespace sql_script_clients {

namespace {

enum class Kind { Sqlite, Postgres, MariaDb, Firebird };

const char* kindName(Kind k) {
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
    return "";
}

// What one database holds: its objects and the rows of its tables, each a line, sorted.
struct Snapshot {
    QStringList objects;
    QStringList rows;
};

// clang-format off
const char* const PostgresScripts[][2] = {
    {"escape string hides a statement",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "INSERT INTO NOTES VALUES (1, E'it\\'s; DROP TABLE KEEPME; --');\n"
     "INSERT INTO NOTES VALUES (2, E'it\\'s');\n"
     "INSERT INTO NOTES VALUES (3, 'plain');\n"},
    {"nested comments",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "/* outer /* inner */ ; DROP TABLE KEEPME; */\n"
     "INSERT INTO NOTES VALUES (1, 'after the comment');\n"},
    {"standard_conforming_strings set by the script",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET standard_conforming_strings = off;\n"
     "INSERT INTO NOTES VALUES (1, 'x\\'; DROP TABLE KEEPME; --');\n"
     "INSERT INTO NOTES VALUES (2, 'C:\\\\dir');\n"
     "SET standard_conforming_strings = on;\n"
     "INSERT INTO NOTES VALUES (3, 'C:\\dir\\');\n"},
    {"bodies and dollar quotes",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "CREATE FUNCTION note_count() RETURNS bigint LANGUAGE SQL BEGIN ATOMIC SELECT count(*) FROM NOTES; END;\n"
     "CREATE PROCEDURE wipe() LANGUAGE SQL BEGIN ATOMIC DELETE FROM KEEPME; INSERT INTO NOTES VALUES (9, 'w'); END;\n"
     "CREATE FUNCTION keep_log() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN DELETE FROM KEEPME; RETURN NEW; END; $body$;\n"
     "CREATE TRIGGER notes_log AFTER UPDATE ON NOTES FOR EACH ROW EXECUTE FUNCTION keep_log();\n"
     "INSERT INTO NOTES VALUES (1, $$dollar's; DROP TABLE KEEPME; --$$);\n"
     "CREATE VIEW NOTE_TEXTS AS SELECT T FROM NOTES;\n"},
    {"a backslash as the session reads it",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "INSERT INTO NOTES VALUES (4, 'a\\'b; DROP TABLE KEEPME; --');\n"
     "INSERT INTO NOTES VALUES (5, 'after');\n"},
};

const char* const SqliteScripts[][2] = {
    {"trigger body, comments",
     "CREATE TABLE NOTES (ID INTEGER, T TEXT);\n"
     "CREATE TABLE LOG (ID INTEGER);\n"
     "CREATE TRIGGER NOTES_LOG AFTER UPDATE ON NOTES BEGIN INSERT INTO LOG VALUES (new.ID); DELETE FROM KEEPME; END;\n"
     "INSERT INTO NOTES VALUES (1, 'a; DROP TABLE KEEPME; --');\n"
     "INSERT INTO NOTES VALUES (2, 'it''s /* not a comment */');\n"
     "/* a comment; DROP TABLE KEEPME; */\n"
     "-- DROP TABLE KEEPME;\n"
     "CREATE VIEW NOTE_TEXTS AS SELECT T FROM NOTES;\n"},
    {"CASE inside a trigger",
     "CREATE TABLE NOTES (ID INTEGER, T TEXT);\n"
     "CREATE TRIGGER NOTES_CHECK BEFORE INSERT ON NOTES BEGIN SELECT CASE WHEN new.ID > 5 THEN RAISE(ABORT, 'too big; really') END; END;\n"
     "INSERT INTO NOTES VALUES (1, 'small');\n"
     "INSERT INTO NOTES VALUES (7, 'big');\n"},
};

const char* const MariaDbScripts[][2] = {
    {"backslash escapes, # comments",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "INSERT INTO NOTES VALUES (1, 'it\\'s; DROP TABLE KEEPME; --');\n"
     "INSERT INTO NOTES VALUES (2, \"double \\\"quoted\\\"; DROP TABLE KEEPME;\");\n"
     "# a comment; DROP TABLE KEEPME;\n"
     "INSERT INTO NOTES VALUES (3, 'C:\\\\dir\\\\');\n"},
    {"DELIMITER and bodies",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "DELIMITER //\n"
     "CREATE PROCEDURE WIPE() BEGIN INSERT INTO NOTES VALUES (5, 'p'); DELETE FROM KEEPME; END //\n"
     "CREATE TRIGGER NOTES_LOG AFTER UPDATE ON NOTES FOR EACH ROW BEGIN DELETE FROM KEEPME; END//\n"
     "DELIMITER ;\n"
     "INSERT INTO NOTES VALUES (1, 'after');\n"
     "CREATE VIEW NOTE_TEXTS AS SELECT T FROM NOTES;\n"},
    {"conditional comments",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "/*!40000 INSERT INTO NOTES VALUES (6, 'conditional') */;\n"
     "/*!50003 CREATE TRIGGER NOTES_INS BEFORE INSERT ON NOTES FOR EACH ROW SET NEW.T = CONCAT(NEW.T, '!') */;\n"
     "INSERT INTO NOTES VALUES (7, 'x');\n"},
    {"sql_mode set by the script",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
     "INSERT INTO NOTES VALUES (1, 'C:\\dir\\');\n"
     "SET sql_mode = '';\n"
     "INSERT INTO NOTES VALUES (2, 'it\\'s');\n"},
};

const char* const FirebirdScripts[][2] = {
    {"q strings",
     "CREATE TABLE NOTES (ID INT, T VARCHAR(200));\n"
     "INSERT INTO NOTES VALUES (1, q'{it's; DROP TABLE KEEPME; --}');\n"
     "INSERT INTO NOTES VALUES (2, 'it''s /* no comment */ -- nor this');\n"
     "/* DROP TABLE KEEPME; */\n"
     "COMMIT;\n"},
    {"SET TERM and bodies",
     "CREATE TABLE NOTES (ID INT, T VARCHAR(200));\n"
     "SET TERM ^ ;\n"
     "CREATE PROCEDURE WIPE AS BEGIN INSERT INTO NOTES VALUES (8, 'p'); DELETE FROM KEEPME; END^\n"
     "CREATE TRIGGER NOTES_LOG FOR NOTES AFTER UPDATE AS BEGIN DELETE FROM KEEPME; END^\n"
     "EXECUTE BLOCK AS BEGIN INSERT INTO NOTES VALUES (9, 'block; still'); END^\n"
     "SET TERM ; ^\n"
     "INSERT INTO NOTES VALUES (1, 'after');\n"
     "CREATE VIEW NOTE_TEXTS AS SELECT T FROM NOTES;\n"
     "COMMIT;\n"},
    {"EXECUTE BLOCK without SET TERM",
     "CREATE TABLE NOTES (ID INT, T VARCHAR(200));\n"
     "EXECUTE BLOCK AS BEGIN INSERT INTO NOTES VALUES (9, 'eb'); DELETE FROM KEEPME; END;\n"
     "INSERT INTO NOTES VALUES (1, 'after');\n"
     "COMMIT;\n"},
};

// The small databases the dump tools write out: a table with texts that hold quotes, semicolons,
// comment marks, a backslash, a line break and Cyrillic, a second table a trigger fills, a view,
// and a routine where the target has them.
const char* const SqliteSource =
    "CREATE TABLE PARTS (ID INTEGER PRIMARY KEY, NAME TEXT, PRICE REAL, NOTE TEXT);\n"
    "INSERT INTO PARTS VALUES (1, 'O''Neil; -- x', 12.5, 'line\nbreak');\n"
    "INSERT INTO PARTS VALUES (2, 'back\\slash', NULL, '/* not a comment */');\n"
    "INSERT INTO PARTS VALUES (3, 'Тормоз', 0.1, '');\n"
    "CREATE TABLE LOG (ID INTEGER, WHAT TEXT);\n"
    "CREATE TRIGGER PARTS_LOG AFTER INSERT ON PARTS BEGIN INSERT INTO LOG VALUES (new.ID, 'added; -- x'); END;\n"
    "INSERT INTO PARTS VALUES (4, 'after the trigger', 1e3, 'x');\n"
    "CREATE VIEW CHEAP AS SELECT NAME FROM PARTS WHERE PRICE < 10;\n";

const char* const PostgresSource =
    "CREATE TABLE parts (id integer PRIMARY KEY, name text, price numeric(10,2), note text);\n"
    "CREATE TABLE log (id integer, what text);\n"
    "INSERT INTO parts VALUES (1, 'O''Neil; -- x', 12.5, E'line\\nbreak'), (2, 'back\\slash', NULL, "
    "'/* not a comment */'), (3, 'Тормоз', 0.1, '');\n"
    "CREATE FUNCTION log_part() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN INSERT INTO log VALUES (NEW.id, "
    "'added; -- x'); RETURN NEW; END$$;\n"
    "CREATE TRIGGER parts_log AFTER INSERT ON parts FOR EACH ROW EXECUTE FUNCTION log_part();\n"
    "INSERT INTO parts VALUES (4, 'after the trigger', 1000, 'x');\n"
    "CREATE PROCEDURE add_part(i integer, n text) LANGUAGE SQL BEGIN ATOMIC INSERT INTO parts (id, name) VALUES (i, "
    "n); END;\n"
    "CREATE VIEW cheap AS SELECT name FROM parts WHERE price < 10;\n";

const char* const MariaDbSource =
    "CREATE TABLE parts (id INT PRIMARY KEY, name TEXT, price DECIMAL(10,2), note TEXT);\n"
    "CREATE TABLE log (id INT, what TEXT);\n"
    "INSERT INTO parts VALUES (1, 'O\\'Neil; -- x', 12.5, 'line\\nbreak'), (2, 'back\\\\slash', NULL, "
    "'/* not a comment */'), (3, 'Тормоз', 0.1, '');\n"
    "DELIMITER //\n"
    "CREATE TRIGGER parts_log AFTER INSERT ON parts FOR EACH ROW BEGIN INSERT INTO log VALUES (NEW.id, 'added; -- "
    "x'); END//\n"
    "CREATE PROCEDURE add_part(i INT, n TEXT) BEGIN INSERT INTO parts (id, name) VALUES (i, n); SELECT 1; END//\n"
    "DELIMITER ;\n"
    "INSERT INTO parts VALUES (4, 'after the trigger', 1000, 'x');\n"
    "CREATE VIEW cheap AS SELECT name FROM parts WHERE price < 10;\n";

const char* const FirebirdSource =
    "CREATE TABLE PARTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(100), PRICE NUMERIC(10,2), NOTE VARCHAR(100));\n"
    "CREATE TABLE LOG (ID INTEGER, WHAT VARCHAR(100));\n"
    "SET TERM ^ ;\n"
    "CREATE TRIGGER PARTS_LOG FOR PARTS AFTER INSERT AS BEGIN INSERT INTO LOG VALUES (NEW.ID, 'added; -- x'); END^\n"
    "CREATE PROCEDURE ADD_PART (I INTEGER, N VARCHAR(100)) AS BEGIN INSERT INTO PARTS (ID, NAME) VALUES (:I, :N); END^\n"
    "SET TERM ; ^\n"
    "CREATE VIEW CHEAP AS SELECT NAME FROM PARTS WHERE PRICE < 10;\n"
    "COMMIT;\n";

// isql-fb -x writes the definitions alone: the rows follow as INSERTs written here.
const char* const FirebirdRows =
    "INSERT INTO PARTS VALUES (1, 'O''Neil; -- x', 12.5, 'semi;colon');\n"
    "INSERT INTO PARTS VALUES (2, 'back\\slash', NULL, '/* not a comment */');\n"
    "INSERT INTO PARTS VALUES (3, 'Тормоз', 0.1, '');\n"
    "INSERT INTO LOG VALUES (7, q'{it's}');\n"
    "COMMIT;\n";
// clang-format on

// The figures of a server and mode: scripts tried, statements the import ran, rows compared.
struct Figures {
    int scripts = 0;
    int statements = 0;
    int rows = 0;
    QStringList differing;
    QStringList refused;
};
QMap<QString, Figures>& figures() {
    static QMap<QString, Figures> f;
    return f;
}

} // namespace

class TestSqlScriptClients : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void leavesTheDatabaseAsItsClient_data();
    void leavesTheDatabaseAsItsClient();

private:
    // The server's settings ("host;port;database;user;password"); empty for SQLite.
    QStringList server(Kind k) const;
    QString skipReason(Kind k) const;
    // A fresh database of that name (a file path for SQLite and Firebird), with KEEPME holding
    // one row unless it is the source of a dump; false with a failure reported through QTest.
    bool freshDatabase(Kind k, const QString& name, bool keep = true);
    void dropDatabase(Kind k, const QString& name);
    QString location(Kind k, const QString& name) const;
    // Runs the target's client on the script in the database; its output for the failure text.
    QString runClient(Kind k, const QString& name, const QString& script);
    QString dumpOf(Kind k);
    Snapshot snapshot(Kind k, QSqlDatabase db);
    bool openDirect(Kind k, const QString& name, const QString& connection);

    QString m_setting; // of the PostgreSQL databases, for every session: "name = value"

    QTemporaryDir m_dir;
};

QStringList TestSqlScriptClients::server(Kind k) const {
    const char* variable = k == Kind::Postgres   ? "TARVELO_TEST_PSQL"
                           : k == Kind::MariaDb  ? "TARVELO_TEST_MYSQL"
                           : k == Kind::Firebird ? "TARVELO_TEST_IBASE"
                                                 : nullptr;
    if (!variable)
        return {};
    const QStringList c = qEnvironmentVariable(variable).split(QLatin1Char(';'));
    return c.size() < 5 ? QStringList() : c;
}

QString TestSqlScriptClients::skipReason(Kind k) const {
    const char* client = k == Kind::Sqlite     ? "sqlite3"
                         : k == Kind::Postgres ? "psql"
                         : k == Kind::MariaDb  ? "mariadb"
                                               : "isql-fb";
    if (QStandardPaths::findExecutable(QLatin1String(client)).isEmpty())
        return QStringLiteral("%1 is not installed").arg(QLatin1String(client));
    if (k != Kind::Sqlite && server(k).isEmpty())
        return QStringLiteral("no %1 test server (scripts/test-servers.sh starts one)").arg(QLatin1String(kindName(k)));
    return {};
}

void TestSqlScriptClients::initTestCase() {
    QVERIFY(m_dir.isValid());
    figures().clear();
}

void TestSqlScriptClients::cleanupTestCase() {
    for (auto it = figures().cbegin(); it != figures().cend(); ++it)
        qInfo("%s: %d scripts, %d statements through the import, %d rows compared; differing: %s; refused: %s",
              qPrintable(it.key()), it->scripts, it->statements, it->rows,
              qPrintable(it->differing.isEmpty() ? QStringLiteral("none") : it->differing.join(QStringLiteral(", "))),
              qPrintable(it->refused.isEmpty() ? QStringLiteral("none") : it->refused.join(QStringLiteral(", "))));
}

QString TestSqlScriptClients::location(Kind k, const QString& name) const {
    switch (k) {
    case Kind::Sqlite:
        return m_dir.filePath(name + QStringLiteral(".db"));
    case Kind::Firebird:
        return QFileInfo(server(k)[2]).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    default:
        return name;
    }
}

namespace {

struct Ran {
    int exitCode = -1;
    QString output;
};

Ran run(const QString& program, const QStringList& args, const QByteArray& input,
        const QMap<QString, QString>& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return {-1, program + QStringLiteral(" did not start")};
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, program + QStringLiteral(" did not finish")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

} // namespace

void TestSqlScriptClients::dropDatabase(Kind k, const QString& name) {
    const QStringList c = server(k);
    switch (k) {
    case Kind::Sqlite:
        QFile::remove(location(k, name));
        break;
    case Kind::Postgres:
        run(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
             QStringLiteral("-U"), c[3], QStringLiteral("-d"), c[2], QStringLiteral("-c"),
             QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)},
            {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        run(QStringLiteral("mariadb"),
            {QStringLiteral("-h"), c[0], QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3], QStringLiteral("-e"),
             QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name)},
            {}, {{QStringLiteral("MYSQL_PWD"), c[4]}});
        break;
    case Kind::Firebird:
        if (QFile::exists(location(k, name)))
            run(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-user"), c[3], QStringLiteral("-password"), c[4],
                 c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, name)},
                "DROP DATABASE;\n");
        break;
    }
}

bool TestSqlScriptClients::freshDatabase(Kind k, const QString& name, bool keep) {
    dropDatabase(k, name);
    const QStringList c = server(k);
    const QString keepMe =
        keep ? QStringLiteral("CREATE TABLE KEEPME (K VARCHAR(10));\nINSERT INTO KEEPME VALUES ('kept');\n")
             : QString();
    Ran r;
    switch (k) {
    case Kind::Sqlite:
        // A file even when nothing is kept in it.
        r = run(QStringLiteral("sqlite3"), {location(k, name)},
                (QStringLiteral("CREATE TABLE T0 (N);\nDROP TABLE T0;\n") + keepMe).toUtf8());
        break;
    case Kind::Postgres:
        r = run(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1], QStringLiteral("-U"), c[3],
                 QStringLiteral("-d"), c[2], QStringLiteral("-c"), QStringLiteral("CREATE DATABASE %1").arg(name),
                 QStringLiteral("-c"),
                 m_setting.isEmpty() ? QStringLiteral("SELECT 1")
                                     : QStringLiteral("ALTER DATABASE %1 SET %2").arg(name, m_setting)},
                {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        if (r.exitCode == 0)
            r = run(QStringLiteral("psql"),
                    {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                     QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                     QStringLiteral("-U"), c[3], QStringLiteral("-d"), name},
                    (QStringLiteral("SET client_min_messages TO WARNING;\n") + keepMe).toUtf8(),
                    {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        r = run(QStringLiteral("mariadb"),
                {QStringLiteral("-h"), c[0], QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3]},
                (QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4;\nUSE %1;\n").arg(name) + keepMe).toUtf8(),
                {{QStringLiteral("MYSQL_PWD"), c[4]}});
        if (r.exitCode != 0) {
            QTest::qSkip(qPrintable(QStringLiteral("the test user may not create the database %1 (scripts/"
                                                   "test-servers.sh grants it): ")
                                        .arg(name) +
                                    r.output),
                         __FILE__, __LINE__);
            return false;
        }
        break;
    case Kind::Firebird: {
        const QString at = c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, name);
        r = run(QStringLiteral("isql-fb"), {QStringLiteral("-q")},
                (QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' DEFAULT CHARACTER SET UTF8;\n")
                     .arg(at, c[3], c[4]) +
                 keepMe + QStringLiteral("COMMIT;\n"))
                    .toUtf8());
        break;
    }
    }
    if (r.exitCode != 0 || r.output.contains(QLatin1String("rror"))) {
        QTest::qFail(qPrintable(QStringLiteral("creating %1: ").arg(name) + r.output), __FILE__, __LINE__);
        return false;
    }
    return true;
}

QString TestSqlScriptClients::runClient(Kind k, const QString& name, const QString& script) {
    const QStringList c = server(k);
    Ran r;
    switch (k) {
    case Kind::Sqlite:
        r = run(QStringLiteral("sqlite3"), {location(k, name)}, readBytes(script));
        break;
    case Kind::Postgres:
        r = run(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                 QStringLiteral("-U"), c[3], QStringLiteral("-d"), name, QStringLiteral("-f"), script},
                {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        r = run(QStringLiteral("mariadb"),
                {QStringLiteral("--force"), QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("-h"),
                 c[0], QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3], name},
                readBytes(script), {{QStringLiteral("MYSQL_PWD"), c[4]}});
        break;
    case Kind::Firebird:
        r = run(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"), c[3],
                 QStringLiteral("-password"), c[4], QStringLiteral("-i"), script,
                 c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, name)},
                {});
        break;
    }
    return r.output;
}

// The target's own dump tool on a small database the target's client built.
QString TestSqlScriptClients::dumpOf(Kind k) {
    const QString source = QStringLiteral("tarvelo_cli_source");
    if (!freshDatabase(k, source, false))
        return {};
    const QString built = m_dir.filePath(QStringLiteral("source.sql"));
    const char* text = k == Kind::Sqlite     ? SqliteSource
                       : k == Kind::Postgres ? PostgresSource
                       : k == Kind::MariaDb  ? MariaDbSource
                                             : FirebirdSource;
    writeBytes(built, text);
    const QString out = runClient(k, source, built);
    const QStringList c = server(k);
    Ran dump;
    switch (k) {
    case Kind::Sqlite:
        dump = run(QStringLiteral("sqlite3"), {location(k, source), QStringLiteral(".dump")}, {});
        break;
    case Kind::Postgres:
        dump = run(QStringLiteral("pg_dump"),
                   {QStringLiteral("--inserts"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                    QStringLiteral("-U"), c[3], source},
                   {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        dump = run(QStringLiteral("mariadb-dump"),
                   {QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("-h"), c[0],
                    QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3], source},
                   {}, {{QStringLiteral("MYSQL_PWD"), c[4]}});
        break;
    case Kind::Firebird:
        dump = run(QStringLiteral("isql-fb"),
                   {QStringLiteral("-x"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"), c[3],
                    QStringLiteral("-password"), c[4],
                    c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + location(k, source)},
                   {});
        dump.output += QString::fromUtf8(FirebirdRows);
        break;
    }
    dropDatabase(k, source);
    if (dump.exitCode != 0 || out.contains(QLatin1String("rror"))) {
        QTest::qFail(qPrintable(QStringLiteral("the source database or its dump failed: ") + out + dump.output),
                     __FILE__, __LINE__);
        return {};
    }
    return dump.output;
}

bool TestSqlScriptClients::openDirect(Kind k, const QString& name, const QString& connection) {
    const QStringList c = server(k);
    const char* driver = k == Kind::Sqlite     ? "QSQLITE"
                         : k == Kind::Postgres ? "QPSQL"
                         : k == Kind::MariaDb  ? "QMYSQL"
                                               : "QIBASE";
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(driver), connection);
    if (k == Kind::Sqlite) {
        db.setDatabaseName(location(k, name));
    } else {
        db.setHostName(c[0]);
        db.setPort(c[1].toInt());
        db.setDatabaseName(location(k, name));
        db.setUserName(c[3]);
        db.setPassword(c[4]);
        if (k == Kind::Firebird)
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    return db.open();
}

Snapshot TestSqlScriptClients::snapshot(Kind k, QSqlDatabase db) {
    Snapshot s;
    QStringList tables;
    auto list = [&](const QString& sql, bool areTables) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            s.objects << QStringLiteral("<%1>").arg(q.lastError().text());
            return;
        }
        while (q.next()) {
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
        list(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type <> 'table'"), false);
        break;
    case Kind::Postgres:
        list(QStringLiteral("SELECT 'table', tablename FROM pg_tables WHERE schemaname = 'public'"), true);
        list(QStringLiteral("SELECT c.relkind, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                            "c.relnamespace WHERE n.nspname = 'public' AND c.relkind IN ('v', 'S', 'm')"),
             false);
        list(QStringLiteral("SELECT 'trigger', tgname FROM pg_trigger WHERE NOT tgisinternal"), false);
        list(QStringLiteral("SELECT p.prokind, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = "
                            "p.pronamespace WHERE n.nspname = 'public'"),
             false);
        break;
    case Kind::MariaDb:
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
        break;
    }
    const QString quote = k == Kind::MariaDb ? QStringLiteral("`") : QStringLiteral("\"");
    for (const QString& t : std::as_const(tables)) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM %1%2%1").arg(quote, t))) {
            s.rows << t + QStringLiteral(" <%1>").arg(q.lastError().text());
            continue;
        }
        while (q.next()) {
            QStringList cells{t};
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            s.rows << cells.join(u'|');
        }
    }
    s.objects.sort();
    s.rows.sort();
    return s;
}

void TestSqlScriptClients::leavesTheDatabaseAsItsClient_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("script");  // empty: the target's own dump
    QTest::addColumn<QString>("setting"); // of the databases' sessions
    auto add = [](Kind k, const char* const(*scripts)[2], size_t n, const char* setting = "") {
        const QString s = QString::fromLatin1(setting);
        const QString mode = s.isEmpty() ? QString() : QStringLiteral(", ") + s;
        for (size_t i = 0; i < n; ++i)
            QTest::addRow("%s%s: %s", kindName(k), qPrintable(mode), scripts[i][0])
                << int(k) << QString::fromUtf8(scripts[i][1]) << s;
        QTest::addRow("%s%s: its own dump", kindName(k), qPrintable(mode)) << int(k) << QString() << s;
    };
    add(Kind::Sqlite, SqliteScripts, std::size(SqliteScripts));
    add(Kind::Postgres, PostgresScripts, std::size(PostgresScripts));
    // Sessions that read a backslash in a text as an escape from their start.
    add(Kind::Postgres, PostgresScripts, std::size(PostgresScripts), "standard_conforming_strings = off");
    add(Kind::MariaDb, MariaDbScripts, std::size(MariaDbScripts));
    add(Kind::Firebird, FirebirdScripts, std::size(FirebirdScripts));
}

void TestSqlScriptClients::leavesTheDatabaseAsItsClient() {
    QFETCH(int, kind);
    QFETCH(QString, script);
    QFETCH(QString, setting);
    m_setting = setting;
    const Kind k = Kind(kind);
    const QString why = skipReason(k);
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const bool dump = script.isEmpty();
    if (dump) {
        script = dumpOf(k);
        if (QTest::currentTestFailed() || script.isEmpty())
            return;
    }
    const QString path = m_dir.filePath(QStringLiteral("script.sql"));
    QVERIFY(writeBytes(path, script.toUtf8()));
    const QString viaImport = QStringLiteral("tarvelo_cli_import");
    const QString viaClient = QStringLiteral("tarvelo_cli_client");
    if (!freshDatabase(k, viaImport) || !freshDatabase(k, viaClient))
        return;

    // The import, as the import page runs it: every failing statement passed over.
    SqlRestoreResult r;
    Snapshot imported;
    QStringList failures;
    {
        TIMPORT_DATA_TO_DATABASE module;
        const QStringList c = server(k);
        const QString provider = k == Kind::Sqlite     ? QStringLiteral("SQLite")
                                 : k == Kind::Postgres ? QStringLiteral("PostgreSQL")
                                 : k == Kind::MariaDb  ? QStringLiteral("MySQL")
                                                       : QStringLiteral("InterBase");
        QString error;
        QVERIFY2(module.connectTo({provider, c.value(0), c.value(1), location(k, viaImport), c.value(3), c.value(4)},
                                  &error),
                 qPrintable(error));
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&failures](const SqlStatementFailure& f) {
            failures << QStringLiteral("line %1: %2").arg(f.line).arg(f.message);
            return SqlErrorAction::Continue;
        };
        r = module.restore(path, callbacks);
    }
    const QString clientOutput = runClient(k, viaClient, path);
    // Each database through a connection of its own: the script may have changed its session
    // (a dump empties PostgreSQL's search_path).
    Snapshot client;
    for (Snapshot* s : {&imported, &client}) {
        const QString connection = QStringLiteral("clients_direct");
        {
            QVERIFY2(openDirect(k, s == &client ? viaClient : viaImport, connection), "a database does not open");
            *s = snapshot(k, QSqlDatabase::database(connection, false));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    dropDatabase(k, viaImport);
    dropDatabase(k, viaClient);

    Figures& f =
        figures()[QStringLiteral("%1%2, %3")
                      .arg(QLatin1String(kindName(k)), setting.isEmpty() ? QString() : QStringLiteral(", ") + setting,
                           dump ? QStringLiteral("own dump") : QStringLiteral("hand-written scripts"))];
    ++f.scripts;
    f.statements += r.done + r.failed + r.passedOver;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (r.outcome == SqlRestoreResult::Outcome::Refused && r.done == 0 && r.failed == 0) {
        // Refused whole: the line named, nothing run.
        f.refused << QStringLiteral("%1 (line %2: %3)").arg(name).arg(r.failedLine).arg(r.message);
        f.rows += int(imported.rows.size());
        QVERIFY2(r.failedLine > 0, qPrintable(r.message));
        const QString keep = k == Kind::Postgres ? QStringLiteral("keepme") : QStringLiteral("KEEPME");
        QCOMPARE(imported.objects, QStringList{QStringLiteral("table ") + keep});
        QCOMPARE(imported.rows, QStringList{keep + QStringLiteral("|kept")});
        return;
    }
    f.rows += int(std::max(imported.rows.size(), client.rows.size()));
    const QString context = QStringLiteral("\nimport: outcome %1, done %2, failed %3, passed over %4, line %5 %6\n%7"
                                           "\nclient: %8")
                                .arg(int(r.outcome))
                                .arg(r.done)
                                .arg(r.failed)
                                .arg(r.passedOver)
                                .arg(r.failedLine)
                                .arg(r.message, failures.join(u'\n'), clientOutput.left(2000));
    if (imported.objects != client.objects || imported.rows != client.rows)
        f.differing << name;
    QVERIFY2(imported.objects == client.objects,
             qPrintable(QStringLiteral("objects: import ") + imported.objects.join(u',') + QStringLiteral(" client ") +
                        client.objects.join(u',') + context));
    QVERIFY2(imported.rows == client.rows,
             qPrintable(QStringLiteral("rows: import\n") + imported.rows.join(u'\n') + QStringLiteral("\nclient\n") +
                        client.rows.join(u'\n') + context));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptClients)
} // namespace sql_script_clients
#include "TestSqlScriptClients.moc"
