// Scripts run through the import and through each target's own client (sqlite3, psql, the mariadb
// client, isql-fb) into two fresh databases: both must end alike (every table's rows, the views,
// triggers and routines), or the import refuses the script, naming its line, with nothing run.
// The scripts: hand-written ones that hide statements in texts, comments and bodies, and what
// each target's own dump tool writes of a small database with a table, a view, a trigger and a
// routine; each with a second file after it in the same import, which the client runs on its
// own. Needs the clients and, for the servers, scripts/test-servers.sh.
#include "TestMain.h"

#include "SqlScriptClients.h"

#include <algorithm>

namespace sql_script_clients {

using namespace script_clients;

namespace {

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

// Each entry is a name and a script. No script here creates KEEPME, so it has to stand in the
// database already: it is the bait, and a script cut in the wrong place shows by what happens to
// it. Nothing here updates NOTES, so the DELETE in NOTES_LOG can run only if the body is taken
// apart at its inner semicolon. In the CASE script the first END closes the CASE and the second
// the trigger; 7 > 5 aborts the second row, 1 stays.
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
    // Values without a column list go bound where the engine reads them as the bound value
    // (a trigger notes each value's type); a hex number, and a row the table does not fit, go
    // as written.
    {"values without a column list",
     "CREATE TABLE V (ID INTEGER PRIMARY KEY, A, B INTEGER, C REAL, D TEXT, E NUMERIC);\n"
     "CREATE TABLE TYPES (ID INTEGER, A TEXT, B TEXT, C TEXT, D TEXT, E TEXT);\n"
     "CREATE TRIGGER V_TYPES AFTER INSERT ON V BEGIN INSERT INTO TYPES VALUES (new.ID, typeof(new.A), "
     "typeof(new.B), typeof(new.C), typeof(new.D), typeof(new.E)); END;\n"
     "INSERT INTO V VALUES (1, 0x1F, '0x1F', 0x10, 0x7FFFFFFFFFFFFFFF, -0x1);\n"
     "INSERT INTO V VALUES\n"
     "(2, 9223372036854775807, -9223372036854775808, 9223372036854775808, 1e3, '1e3'),\n"
     "(3, -0, 1.50, '.5', 5., '  7 ');\n"
     "INSERT INTO V VALUES (4, NULL, '12', 'x', 12, 3.0), (5, 'it''s', +7, -1.5e-3, 00012, 1e999);\n"
     "INSERT INTO V VALUES (6, 1, 2, 3, 4);\n"
     "INSERT INTO V VALUES (7, 1, 2, 3, 4, 5), (8, 1);\n"
     "INSERT INTO V VALUES (1, 'duplicate', 0, 0, 0, 0);\n"
     "INSERT INTO V VALUES (9, 'after', 0, 0, 0, 0); INSERT INTO V VALUES (9, 'dup', 0, 0, 0, 0); "
     "INSERT INTO V VALUES (10, 'dropped', 0, 0, 0, 0);\n"
     "INSERT INTO V VALUES (11, 'last', .5, 1e-2, 'Тормоз', -7);\n"},
};

// In these C++ literals two backslashes are one in the script. WIPE is never called and NOTES
// never updated, so the DELETEs in the bodies run only if a body is split. Among the conditional
// comments the row with 6 goes in before the trigger exists and stays 'conditional', while 7 comes
// after it and is stored as 'x!'. Under NO_BACKSLASH_ESCAPES the text 'C:\dir\' ends at the quote
// after its last backslash; read as an escape, that quote would carry the text on into the next
// statement.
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

// SET TERM is a command of isql and not SQL: the bodies between the two SET TERM lines end at ^,
// so their semicolons end nothing. A q'{ text runs to }', which keeps the quote in "it's" and the
// DROP behind it inside the text. WIPE is never called, but the block in the last script does run,
// so there the DELETE takes effect once the block goes through as one statement.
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

// The first three rows go in before the trigger exists and the fourth after it, so log holds one
// row, for id 4. A dump that made the trigger before its rows would fill log twice over, which the
// comparison of rows would show. The view has one row, id 3 at 0.1: a NULL price is not below 10.
// The escape in the E'' text becomes a real line break in the stored note.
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

// The backslash escapes are resolved when the source is built, so the dump has to write the quote,
// the line break and the backslash anew in its own way. DELIMITER is a command of the client,
// which is why this text goes through runClient(). The SELECT in add_part puts a second semicolon
// inside the body.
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

// Holds no rows: dumpOf() adds FirebirdRows behind the extracted definitions. The trigger
// therefore exists before the rows do, unlike in the other sources, and each of the three parts
// adds a row to LOG; with the one inserted there directly LOG ends with four.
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
// The second file: a name the first may have hidden (a dump empties PostgreSQL's search_path) and
// a backslash it may have made an escape.
const char* const SecondFile = "INSERT INTO KEEPME VALUES ('2nd\\\\x');\n";
// clang-format on

} // namespace

// One data-driven test: the _data slot lists the rows and leavesTheDatabaseAsItsClient() runs once
// for each. A row's script is either hand-written or comes from dumpOf(); from there both take the
// same path through compare() and alike(). The class is declared in a .cpp with Q_OBJECT, so the
// .moc has to be included after it.
class TestSqlScriptClients : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void leavesTheDatabaseAsItsClient_data();
    void leavesTheDatabaseAsItsClient();

private:
    // Returns an empty string on failure; the caller has to stop there.
    QString dumpOf(Kind k);

    // Shared by all rows: the folder the files are written to, the figures that add up over the
    // run, and the session setting, which stays as the last row left it until the next one assigns
    // its own.
    ScriptClients m_clients;
};

// Qt Test runs this first and skips the test's rows if it fails, so they can rely on the folder.
void TestSqlScriptClients::initTestCase() {
    QVERIFY(m_clients.dir.isValid());
}

// Runs after the last row, when the figures of all targets are complete.
void TestSqlScriptClients::cleanupTestCase() {
    printFigures(m_clients.figures);
}

// The target's own dump tool on a small database the target's client built.
QString TestSqlScriptClients::dumpOf(Kind k) {
    const QString source = QStringLiteral("tarvelo_cli_source");
    if (!m_clients.freshDatabase(k, source, false))
        return {};
    // The same file is written again for each dump, so it holds the source of the latest target.
    const QString built = m_clients.dir.filePath(QStringLiteral("source.sql"));
    const char* text = k == Kind::Sqlite     ? SqliteSource
                       : k == Kind::Postgres ? PostgresSource
                       : k == Kind::MariaDb  ? MariaDbSource
                                             : FirebirdSource;
    writeBytes(built, text);
    // Kept for the check further down: what the client printed tells whether a statement of the
    // source failed.
    const QString out = m_clients.runClient(k, source, built);
    // As used below: 0 the host, 1 the port, 3 the user, 4 the password. The SQLite case reads
    // none of them.
    const QStringList c = m_clients.server(k);
    Ran dump;
    switch (k) {
    case Kind::Sqlite:
        dump = run(QStringLiteral("sqlite3"), {m_clients.location(k, source), QStringLiteral(".dump")}, {});
        break;
    case Kind::Postgres:
        // With --inserts the rows come as INSERT statements; pg_dump otherwise writes COPY blocks,
        // whose data lines are not SQL. The password goes through the environment, since pg_dump
        // takes none on its command line.
        dump = run(QStringLiteral("pg_dump"),
                   {QStringLiteral("--inserts"), QStringLiteral("-h"), c[0], QStringLiteral("-p"), c[1],
                    QStringLiteral("-U"), c[3], source},
                   {}, {{QStringLiteral("PGPASSWORD"), c[4]}});
        break;
    case Kind::MariaDb:
        // mariadb-dump leaves procedures out unless --routines asks for them, and add_part would
        // be missing from the script.
        dump = run(QStringLiteral("mariadb-dump"),
                   {QStringLiteral("--routines"), QStringLiteral("--triggers"), QStringLiteral("-h"), c[0],
                    QStringLiteral("-P"), c[1], QStringLiteral("-u"), c[3], source},
                   {}, {{QStringLiteral("MYSQL_PWD"), c[4]}});
        break;
    case Kind::Firebird:
        // The last argument is Firebird's form for a database on a server: host/port:path.
        dump = run(QStringLiteral("isql-fb"),
                   {QStringLiteral("-x"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-user"), c[3],
                    QStringLiteral("-password"), c[4],
                    c[0] + QLatin1Char('/') + c[1] + QLatin1Char(':') + m_clients.location(k, source)},
                   {});
        // Has to come after the definitions, as the INSERTs need the tables.
        dump.output += QString::fromUtf8(FirebirdRows);
        break;
    }
    // Dropped before the check, so that a failed dump leaves no source database behind either.
    m_clients.dropDatabase(k, source);
    // "rror" matches both "Error" and "error". The exit code is the dump tool's alone; a source
    // built in part could still be dumped with code 0, so the client's output is searched too.
    if (dump.exitCode != 0 || out.contains(QLatin1String("rror"))) {
        // qFail() records the failure but does not leave the function, hence the return below and
        // the caller's look at currentTestFailed().
        QTest::qFail(qPrintable(QStringLiteral("the source database or its dump failed: ") + out + dump.output),
                     __FILE__, __LINE__);
        return {};
    }
    return dump.output;
}

// Gives 25 rows: SQLite 3 scripts, PostgreSQL 5 in each of two session settings, MariaDB 4,
// Firebird 3, and a dump row for each of the five calls of add().
void TestSqlScriptClients::leavesTheDatabaseAsItsClient_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("script");  // empty: the target's own dump
    QTest::addColumn<QString>("setting"); // of the databases' sessions
    auto add = [](Kind k, const char* const(*scripts)[2], size_t n, const char* setting = "") {
        const QString s = QString::fromLatin1(setting);
        // Goes into the row's name after the target, so that the two PostgreSQL rounds do not
        // carry the same names.
        const QString mode = s.isEmpty() ? QString() : QStringLiteral(", ") + s;
        for (size_t i = 0; i < n; ++i)
            QTest::addRow("%s%s: %s", kindName(k), qPrintable(mode), scripts[i][0])
                << int(k) << QString::fromUtf8(scripts[i][1]) << s;
        // The empty script is the mark for a dump, so a hand-written script must not be empty.
        QTest::addRow("%s%s: its own dump", kindName(k), qPrintable(mode)) << int(k) << QString() << s;
    };
    add(Kind::Sqlite, SqliteScripts, std::size(SqliteScripts));
    // The last of these scripts reads differently in the two rounds. With
    // standard_conforming_strings on, the text 'a\' ends after its backslash and the DROP stands
    // outside it; with it off, \' is a quote within the text, which then runs on to the quote
    // after the two dashes.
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
    // Assigned in every row, also when empty, or the setting of the PostgreSQL rows would stay on
    // for the MariaDB and Firebird rows after them. It has to come before dumpOf() and compare(),
    // which work through m_clients.
    m_clients.setting = setting;
    const Kind k = Kind(kind);
    NEEDS_CLIENT_AND_SERVER(m_clients, k);
    // Noted before script is overwritten with the dump: the name of the figures below still needs
    // it.
    const bool dump = script.isEmpty();
    if (dump) {
        script = dumpOf(k);
        // A failure inside dumpOf() does not end this function by itself.
        if (QTest::currentTestFailed() || script.isEmpty())
            return;
    }
    // The order is that of the import, and results[0] below belongs to the first path.
    const QStringList paths{m_clients.dir.filePath(QStringLiteral("script.sql")),
                            m_clients.dir.filePath(QStringLiteral("second.sql"))};
    QVERIFY(writeBytes(paths[0], script.toUtf8()));
    // The file holds two backslashes in the text: a session that reads them as escapes stores one,
    // a session that does not stores both. A setting left over from the first file thus shows in
    // the row.
    QVERIFY(writeBytes(paths[1], SecondFile));
    ScriptClients::Compared c;
    if (!m_clients.compare(k, paths, &c))
        return;
    const SqlRestoreResult& r = c.results[0];
    // The entry is made at first use, and rows of the same target, setting and kind of script add
    // to the same one.
    Figures& f = m_clients.figures[QStringLiteral("%1%2, %3")
                                       .arg(QLatin1String(kindName(k)),
                                            setting.isEmpty() ? QString() : QStringLiteral(", ") + setting,
                                            dump ? QStringLiteral("own dump") : QStringLiteral("hand-written scripts"))];
    ++f.scripts;
    // Counts the statements of the first file; those of the second are left out.
    f.statements += r.done + r.failed + r.passedOver;
    // Refused alone is not enough for this branch: both counts have to be 0, so no statement of
    // the script was run, not even one that failed.
    if (r.outcome == SqlRestoreResult::Outcome::Refused && r.done == 0 && r.failed == 0) {
        // Refused whole: the line named, nothing run (the client runs the second file alone).
        f.refused << QStringLiteral("%1 (line %2: %3)")
                         .arg(QLatin1String(QTest::currentDataTag()))
                         .arg(r.failedLine)
                         .arg(r.message);
        QVERIFY2(r.failedLine > 0, qPrintable(r.message));
    }
    // Also reached after a refusal: the databases still have to match, so refusing a script does
    // not pass the row by itself.
    m_clients.alike(c, f);
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptClients)
} // namespace sql_script_clients
#include "TestSqlScriptClients.moc"
