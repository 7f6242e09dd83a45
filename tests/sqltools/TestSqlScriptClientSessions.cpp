// Scripts that hold transactions and settings of their own, each followed by a second file in
// the same import: the import leaves each database as its own client leaves it running each file
// on its own (sqlite3, psql, the mariadb client, isql-fb), or refuses the script whole. Needs the
// clients and, for the servers, scripts/test-servers.sh.
#include "TestMain.h"

#include "SessionScriptMaker.h"

#include <QScopeGuard>

#include <algorithm>
#include <tuple>

namespace sql_script_client_sessions {

using namespace script_clients;

namespace {

// clang-format off
// Transactions and settings of a script, and a second file imported after it on the same
// connection: {what, the script, the second file, the line where the transaction the script
// leaves open began (0: none; -1: the import refuses the script whole)}.
struct TwoFiles {
    const char* what;
    const char* first;
    const char* second;
    int leftOpen;
    bool stops = false; // the client stops at a failing statement, whatever the error policy
};

// SQLite, PostgreSQL and MariaDB alike, %1 the statement that begins a transaction.
const TwoFiles LeftOpen = {
    "ROLLBACK, then a transaction left open",
    "CREATE TABLE NOTES (ID INT, T TEXT);\n"
    "%1;\n"
    "INSERT INTO NOTES VALUES (1, 'rolled back');\n"
    "INSERT INTO NOTES VALUES (2, 'rolled back');\n"
    "ROLLBACK;\n"
    "INSERT INTO NOTES VALUES (3, 'kept');\n"
    "%1;\n"
    "INSERT INTO NOTES VALUES (4, 'left open');\n",
    "INSERT INTO NOTES VALUES (5, 'second file');\n", 7};

const TwoFiles PostgresSessions[] = {
    // INSERTs that name their columns go as groups of bound rows, here inside the script's own
    // transaction.
    {"savepoints, a failed statement inside a transaction",
     "CREATE TABLE NOTES (ID INT PRIMARY KEY, T TEXT);\n"
     "BEGIN;\n"
     "INSERT INTO NOTES (ID, T) VALUES (1, 'a');\n"
     "SAVEPOINT s;\n"
     "INSERT INTO NOTES (ID, T) VALUES (2, 'rolled back to s');\n"
     "ROLLBACK TO SAVEPOINT s;\n"
     "INSERT INTO NOTES (ID, T) VALUES (3, 'c');\n"
     "COMMIT;\n"
     "BEGIN;\n"
     "INSERT INTO NOTES (ID, T) VALUES (4, 'lost with the failure');\n"
     "INSERT INTO NOTES (ID, T) VALUES (1, 'duplicate');\n"
     "INSERT INTO NOTES (ID, T) VALUES (5, 'refused after the failure');\n"
     "COMMIT;\n"
     "INSERT INTO NOTES (ID, T) VALUES (6, 'after');\n",
     "INSERT INTO NOTES (ID, T) VALUES (7, 'second file');\n", 0},
    {"a setting and a temporary table, then the next file",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET standard_conforming_strings = off;\n"
     "INSERT INTO NOTES VALUES (1, 'A:\\\\x');\n"
     "CREATE TEMP TABLE KEEPME (K TEXT);\n",
     "INSERT INTO NOTES VALUES (2, 'B:\\\\x');\n"
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
};

const TwoFiles MariaDbSessions[] = {
    {"autocommit off, savepoints, a failed statement",
     "CREATE TABLE NOTES (ID INT PRIMARY KEY, T TEXT);\n"
     "SET autocommit = 0;\n"
     "INSERT INTO NOTES VALUES (1, 'rolled back');\n"
     "ROLLBACK;\n"
     "INSERT INTO NOTES VALUES (2, 'a');\n"
     "SAVEPOINT s;\n"
     "INSERT INTO NOTES VALUES (3, 'rolled back to s');\n"
     "ROLLBACK TO SAVEPOINT s;\n"
     "INSERT INTO NOTES VALUES (2, 'duplicate');\n"
     "INSERT INTO NOTES VALUES (4, 'c');\n"
     "COMMIT;\n"
     "INSERT INTO NOTES VALUES (5, 'left open');\n",
     "INSERT INTO NOTES VALUES (6, 'second file');\n", 12},
    {"sql_mode, then the next file",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES';\n"
     "INSERT INTO NOTES VALUES (1, 'A:\\x');\n",
     "INSERT INTO NOTES VALUES (2, \"B2\"), (3, 'B:\\\\x');\n", 0},
    // The client takes the return before each line feed out, of DELIMITER's line too.
    {"DELIMITER on lines that end in CR LF",
     "CREATE TABLE NOTES (ID INT, T TEXT);\r\n"
     "DELIMITER $$\r\n"
     "CREATE PROCEDURE P() BEGIN INSERT INTO NOTES VALUES (1, 'p'); END $$\r\n"
     "DELIMITER ;\r\n"
     "CALL P();\r\n"
     "INSERT INTO NOTES VALUES (2, 'after');\r\n",
     "DROP PROCEDURE P;\n", 0},
    // It takes a comment out itself: a "/*" inside it opens one again, so "/*/" ends nothing.
    {"'/*/' inside a comment",
     "/* a /*/ DELETE FROM KEEPME; */ INSERT INTO KEEPME VALUES ('x');\n"
     "/* b /*!y */ DELETE FROM KEEPME; */ INSERT INTO KEEPME VALUES ('y');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
    {"sql_mode set through EXECUTE IMMEDIATE",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
     "EXECUTE IMMEDIATE CONCAT('SET sql', '_mode = ''''');\n"
     "INSERT INTO NOTES VALUES (1, 'a\\'); DROP TABLE KEEPME; -- ');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", -1},
    {"sql_mode set through PREPARE and EXECUTE",
     "CREATE TABLE NOTES (ID INT, T TEXT);\n"
     "SET @s = CONCAT('SET sql', '_mode = ''NO_BACKSLASH_ESCAPES''');\n"
     "PREPARE s FROM @s;\n"
     "EXECUTE s;\n"
     "INSERT INTO NOTES VALUES (1, 'a\\'); DROP TABLE KEEPME; -- ');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", -1},
};

const TwoFiles SqliteSessions[] = {
    {"savepoints, a failed statement inside a transaction",
     "CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, T TEXT);\n"
     "SAVEPOINT a;\n"
     "INSERT INTO NOTES VALUES (1, 'a');\n"
     "SAVEPOINT b;\n"
     "INSERT INTO NOTES VALUES (2, 'rolled back to b');\n"
     "ROLLBACK TO b;\n"
     "INSERT INTO NOTES VALUES (1, 'duplicate');\n"
     "INSERT INTO NOTES VALUES (3, 'c');\n"
     "RELEASE a;\n",
     "INSERT INTO NOTES VALUES (4, 'second file');\n", 0},
    // The conflict rolls back the script's whole transaction; what follows runs on its own. (The
    // import sends such INSERTs as one group of bound rows.)
    {"a conflict that ends the transaction",
     "CREATE TABLE NOTES (ID INTEGER PRIMARY KEY ON CONFLICT ROLLBACK, T TEXT);\n"
     "BEGIN;\n"
     "INSERT INTO NOTES (ID, T) VALUES (1, 'rolled back');\n"
     "INSERT INTO NOTES (ID, T) VALUES (2, 'rolled back');\n"
     "INSERT INTO NOTES (ID, T) VALUES (1, 'conflict');\n"
     "INSERT INTO NOTES (ID, T) VALUES (3, 'on its own');\n"
     "COMMIT;\n",
     "INSERT INTO NOTES VALUES (4, 'second file');\n", 0},
    // The script: the conflict rolls back the script's transaction, and the INSERT that
    // conflicted does not run again.
    {"a conflict that ends the transaction, statements between",
     "CREATE TABLE T (A UNIQUE ON CONFLICT ROLLBACK, B);\n"
     "BEGIN;\n"
     "INSERT INTO T VALUES (0, 'in tx');\n"
     "SELECT 1;\n"
     "INSERT INTO T VALUES (0, 'conflict');\n"
     "CREATE TABLE U (X);\n"
     "INSERT INTO T VALUES (1, 'after');\n"
     "INSERT INTO U VALUES ('u after');\n",
     "INSERT INTO T VALUES (2, 'second file');\n", 0},
    // The shell runs the lines it gathered at once and drops what follows a failure among them.
    {"the rest of a line after a failure",
     "CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, T TEXT);\n"
     "INSERT INTO NO_SUCH_TABLE VALUES (1); DELETE FROM KEEPME;\n"
     "INSERT INTO NOTES (ID, T) VALUES (1, 'a'); INSERT INTO NOTES (ID, T) VALUES (1, 'dup'); "
     "INSERT INTO NOTES (ID, T) VALUES (2,\n'dropped');\n"
     "INSERT INTO NOTES (ID, T) VALUES (3, 'next line')\n"
     "GO\n"
     "INSERT INTO NOTES (ID, T) VALUES (3, 'dup'); INSERT INTO NOTES (ID, T) VALUES (4, 'dropped') -- c\n"
     ";\n"
     "INSERT INTO NOTES (ID, T) VALUES (5, 'after');\n",
     "INSERT INTO NOTES VALUES (6, 'second file');\n", 0},
    {"a setting and a temporary table, then the next file",
     "CREATE TABLE P (ID INTEGER PRIMARY KEY);\n"
     "CREATE TABLE C (PID INTEGER REFERENCES P (ID));\n"
     "PRAGMA foreign_keys = ON;\n"
     "INSERT INTO C VALUES (1);\n"
     "CREATE TEMP TABLE KEEPME (K TEXT);\n",
     "INSERT INTO C VALUES (2);\n"
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
};

// isql runs every statement in its transaction up to COMMIT or ROLLBACK, rolls it back at SET
// TRANSACTION, runs a definition in a second transaction committed at once beside the first
// (AUTODDL), and commits at the end of its input.
const TwoFiles FirebirdSessions[] = {
    // COMMIT and ROLLBACK are the server's, which takes no vertical tab or form feed for a blank.
    {"ROLLBACK and a vertical tab",
     "INSERT INTO KEEPME VALUES ('v1');\n"
     "ROLLBACK\v;\n"
     "INSERT INTO KEEPME VALUES ('v2');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 1},
    {"COMMIT and a form feed",
     "INSERT INTO KEEPME VALUES ('w1');\n"
     "COMMIT\f;\n"
     "ROLLBACK;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
    // The definition's own transaction meets the open one's changes: the server refuses the DROP.
    {"DROP of a table the open transaction used",
     "CREATE TABLE U1 (A INTEGER);\n"
     "INSERT INTO U1 VALUES (1);\n"
     "DROP TABLE U1;\n"
     "INSERT INTO KEEPME VALUES ('d1');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 1},
    {"a definition between a savepoint and its rollback",
     "INSERT INTO KEEPME VALUES ('p1');\n"
     "SAVEPOINT S1;\n"
     "INSERT INTO KEEPME VALUES ('p2');\n"
     "CREATE TABLE U1 (A INTEGER);\n"
     "INSERT INTO KEEPME VALUES ('p3');\n"
     "ROLLBACK TO SAVEPOINT S1;\n"
     "COMMIT;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
    // The open transaction began before the first definition was committed.
    {"a definition, AUTODDL off, another",
     "CREATE TABLE U1 (A INTEGER);\n"
     "SET AUTODDL OFF;\n"
     "CREATE TABLE U2 (A INTEGER);\n"
     "INSERT INTO KEEPME VALUES ('x');\n"
     "COMMIT;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 1},
    {"ROLLBACK, SET TRANSACTION, the end of the input",
     "CREATE TABLE NOTES (ID INT, T VARCHAR(40));\n"
     "INSERT INTO NOTES VALUES (1, 'rolled back');\n"
     "INSERT INTO NOTES VALUES (2, 'rolled back');\n"
     "ROLLBACK;\n"
     "INSERT INTO NOTES VALUES (3, 'kept');\n"
     "COMMIT;\n"
     "INSERT INTO NOTES VALUES (4, 'rolled back by SET TRANSACTION');\n"
     "SET TRANSACTION;\n"
     "INSERT INTO NOTES VALUES (5, 'committed at the end');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 8},
    {"savepoints, a failed statement inside a transaction",
     "CREATE TABLE NOTES (ID INT NOT NULL PRIMARY KEY, T VARCHAR(40));\n"
     "INSERT INTO NOTES VALUES (1, 'a');\n"
     "SAVEPOINT S1;\n"
     "INSERT INTO NOTES VALUES (2, 'rolled back to S1');\n"
     "ROLLBACK TO SAVEPOINT S1;\n"
     "INSERT INTO NOTES VALUES (1, 'duplicate');\n"
     "INSERT INTO NOTES VALUES (3, 'c');\n"
     "COMMIT;\n"
     "INSERT INTO NOTES VALUES (4, 'rolled back');\n"
     "ROLLBACK;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
    {"AUTODDL off",
     "SET AUTODDL OFF;\n"
     "CREATE TABLE NOTES (ID INT, T VARCHAR(40));\n"
     "ROLLBACK;\n"
     "CREATE TABLE NOTES2 (ID INT);\n"
     "COMMIT;\n"
     "INSERT INTO NOTES2 VALUES (1);\n",
     "CREATE TABLE NOTES3 (ID INT);\n"
     "ROLLBACK;\n", 6},
    {"a definition inside a transaction the script rolls back",
     "CREATE TABLE NOTES (ID INT, T VARCHAR(40));\n"
     "INSERT INTO NOTES VALUES (1, 'a');\n"
     "CREATE TABLE NOTES2 (ID INT);\n"
     "ROLLBACK;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0},
    {"a read-only transaction",
     "SET TRANSACTION READ ONLY;\n"
     "INSERT INTO KEEPME VALUES ('A');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 1},
    // isql sends a statement with its comments, and a vertical tab or form feed before its
    // terminator; the server ends a "--" comment at a lone CR and takes neither as a blank.
    {"what isql sends",
     "INSERT INTO KEEPME VALUES ('a') -- c\rDELETE FROM KEEPME;\n;\n"
     "INSERT INTO KEEPME VALUES ('b')\v;\n"
     "INSERT INTO KEEPME VALUES ('c')\f;\n"
     "\v/* d */\fINSERT INTO KEEPME VALUES ('d') /* e */;\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 1},
    // With BAIL on isql stops at the first failure and rolls back what is open.
    {"SET BAIL ON",
     "INSERT INTO KEEPME VALUES ('a');\n"
     "COMMIT;\n"
     "SET BAIL ON;\n"
     "INSERT INTO KEEPME VALUES ('b');\n"
     "INSERT INTO NO_SUCH_TABLE VALUES (1);\n"
     "INSERT INTO KEEPME VALUES ('c');\n",
     "INSERT INTO KEEPME VALUES ('B');\n", 0, true},
    {"a context variable, then the next file",
     "UPDATE KEEPME SET K = K WHERE RDB$SET_CONTEXT('USER_SESSION', 'WHO', 'A') = 0;\n",
     "INSERT INTO KEEPME VALUES (COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'WHO'), 'fresh'));\n", 1},
};
// clang-format on

} // namespace

class TestSqlScriptClientSessions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_clients.dir.isValid()); }
    void cleanupTestCase() { printFigures(m_clients.figures); }
    void transactionsAndSessionsAsTheClient_data();
    void transactionsAndSessionsAsTheClient();
    void generatedScriptsAsTheClient_data();
    void generatedScriptsAsTheClient();

private:
    enum class Alone { Alike, Differing, Refused, Broken };
    Alone runAlone(Kind k, const QByteArray& script, ScriptClients::Compared* c);
    void eachAlone(Kind k, int from, int count);

    ScriptClients m_clients;
};

void TestSqlScriptClientSessions::transactionsAndSessionsAsTheClient_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("leftOpen");
    QTest::addColumn<bool>("stops");
    auto row = [](Kind k, const TwoFiles& c, const QString& first) {
        QTest::addRow("%s: %s", kindName(k), c.what)
            << int(k) << first << QString::fromUtf8(c.second) << c.leftOpen << c.stops;
    };
    auto add = [&](Kind k, const char* begin, const TwoFiles* cases, size_t n) {
        if (begin)
            row(k, LeftOpen, QString::fromUtf8(LeftOpen.first).arg(QLatin1String(begin)));
        for (size_t i = 0; i < n; ++i)
            row(k, cases[i], QString::fromUtf8(cases[i].first));
        // Bytes every client reads otherwise than written: a NUL ends the piece of a line it is
        // in (the mariadb client stops), so the DELETE would run on into the next line; a return
        // before a line feed inside a text (kept by psql alone).
        row(k, {"a NUL", nullptr, "INSERT INTO KEEPME VALUES ('B');\n", -1},
            QStringLiteral("DELETE FROM KEEPME ") + QChar(0) +
                QStringLiteral(" WHERE K = 'none';\nINSERT INTO KEEPME VALUES ('after');\n"));
        row(k, {"CR LF inside a text", nullptr, "INSERT INTO KEEPME VALUES ('B\r\nb');\n", k == Kind::Firebird ? 1 : 0},
            QStringLiteral("INSERT INTO KEEPME VALUES ('a\r\nb');\r\nINSERT INTO KEEPME VALUES ('c\r\r\nd');\r\n"));
    };
    add(Kind::Sqlite, "BEGIN", SqliteSessions, std::size(SqliteSessions));
    add(Kind::Postgres, "BEGIN", PostgresSessions, std::size(PostgresSessions));
    add(Kind::MariaDb, "START TRANSACTION", MariaDbSessions, std::size(MariaDbSessions));
    add(Kind::Firebird, nullptr, FirebirdSessions, std::size(FirebirdSessions));
}

// A script and a second file in one import: both databases end alike, the client running each
// file on its own. A file the import refuses runs nothing, and the client does not run it either.
void TestSqlScriptClientSessions::transactionsAndSessionsAsTheClient() {
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, leftOpen);
    QFETCH(bool, stops);
    const Kind k = Kind(kind);
    NEEDS_CLIENT_AND_SERVER(m_clients, k);
    const QStringList paths{m_clients.dir.filePath(QStringLiteral("first.sql")),
                            m_clients.dir.filePath(QStringLiteral("second.sql"))};
    QVERIFY(writeBytes(paths[0], first.toUtf8()));
    QVERIFY(writeBytes(paths[1], second.toUtf8()));
    ScriptClients::Compared c;
    if (!m_clients.compare(k, paths, &c))
        return;
    Figures& f = m_clients.figures[QString::fromLatin1(kindName(k))];
    ++f.scripts;
    for (const SqlRestoreResult& r : std::as_const(c.results))
        f.statements += r.done + r.failed + r.passedOver;
    const SqlRestoreResult& r = c.results[0];
    if (leftOpen < 0) {
        f.refused << QStringLiteral("%1 (line %2: %3)")
                         .arg(QLatin1String(QTest::currentDataTag()))
                         .arg(r.failedLine)
                         .arg(r.message);
        QVERIFY2(r.outcome == SqlRestoreResult::Outcome::Refused && r.failedLine > 0 && r.done == 0 && r.failed == 0,
                 qPrintable(QStringLiteral("not refused whole") + c.context));
    }
    if (!m_clients.alike(c, f))
        return;
    const auto outcome = stops ? SqlRestoreResult::Outcome::Aborted : SqlRestoreResult::Outcome::Restored;
    QVERIFY2(leftOpen < 0 || r.outcome == outcome, qPrintable(c.context));
    QCOMPARE(r.leftOpenLine, std::max(leftOpen, 0));
}

void TestSqlScriptClientSessions::generatedScriptsAsTheClient_data() {
    QTest::addColumn<int>("kind");
    for (const Kind k : {Kind::Sqlite, Kind::Postgres, Kind::MariaDb, Kind::Firebird})
        QTest::addRow("%s", kindName(k)) << int(k);
}

// Scripts from a seed (TARVELO_SESSION_SCRIPTS a client, 100 when unset), each on its own keys,
// 20 to a file, through one import and through the client file by file: the databases end alike.
// With TARVELO_SESSION_EACH=1 each script runs alone instead (see eachAlone()).
void TestSqlScriptClientSessions::generatedScriptsAsTheClient() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    NEEDS_CLIENT_AND_SERVER(m_clients, k);
    const int count = qEnvironmentVariableIsSet("TARVELO_SESSION_SCRIPTS")
                          ? qEnvironmentVariableIntValue("TARVELO_SESSION_SCRIPTS")
                          : 100;
    if (qEnvironmentVariableIntValue("TARVELO_SESSION_EACH") == 1) {
        eachAlone(k, qEnvironmentVariableIntValue("TARVELO_SESSION_FROM"), count);
        return;
    }
    QStringList paths;
    QByteArray file;
    for (int i = 0; i < count; ++i) {
        const QString table = QStringLiteral("G%1").arg(paths.size());
        if (file.isEmpty())
            file = SessionScriptMaker(k, quint32(i)).table(table);
        // isql's transaction runs on from one script into the next: each commits what it leaves.
        file += SessionScriptMaker(k, quint32(i)).script(table, i) + (k == Kind::Firebird ? "COMMIT;\n" : "");
        if ((i + 1) % 20 == 0 || i + 1 == count) {
            paths << m_clients.dir.filePath(QStringLiteral("generated%1.sql").arg(paths.size()));
            QVERIFY(writeBytes(paths.last(), file));
            file.clear();
        }
    }
    ScriptClients::Compared c;
    if (!m_clients.compare(k, paths, &c))
        return;
    Figures& f = m_clients.figures[QString::fromLatin1(kindName(k)) + QStringLiteral(", generated")];
    f.scripts += count;
    for (const SqlRestoreResult& r : std::as_const(c.results)) {
        f.statements += r.done + r.failed + r.passedOver;
        QVERIFY2(r.outcome == SqlRestoreResult::Outcome::Restored, qPrintable(r.message + c.context));
    }
    m_clients.alike(c, f);
}

namespace {

// A script or row as it can be read in a log: control characters named, long runs of one
// character counted.
QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype run = 1;
        while (i + run < text.size() && text[i + run] == text[i])
            ++run;
        const QChar c = text[i];
        if (run >= 40) {
            out += QStringLiteral("<%1 x %2>").arg(run).arg(c == u'\n' ? QStringLiteral("LF") : QString(c));
            i += run;
            continue;
        }
        out += c == u'\v'   ? QStringLiteral("<VT>")
               : c == u'\f' ? QStringLiteral("<FF>")
               : c == u'\r' ? QStringLiteral("<CR>")
                            : QString(c);
        ++i;
    }
    return out;
}

// The lines of a sorted list that the other lacks, as many times as they stand more often.
QStringList onlyIn(const QStringList& a, const QStringList& b) {
    QStringList out;
    std::set_difference(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(out));
    for (QString& line : out)
        line = shown(line);
    return out;
}

} // namespace

TestSqlScriptClientSessions::Alone TestSqlScriptClientSessions::runAlone(Kind k, const QByteArray& script,
                                                                         ScriptClients::Compared* c) {
    const QString path = m_clients.dir.filePath(QStringLiteral("alone.sql"));
    if (!writeBytes(path, script)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + path), __FILE__, __LINE__);
        return Alone::Broken;
    }
    *c = {};
    if (!m_clients.compare(k, {path}, c))
        return Alone::Broken;
    const SqlRestoreResult& r = c->results[0];
    if (r.outcome == SqlRestoreResult::Outcome::Refused && r.done == 0 && r.failed == 0)
        return Alone::Refused;
    return c->imported.objects == c->client.objects && c->imported.rows == c->client.rows ? Alone::Alike
                                                                                          : Alone::Differing;
}

// Each script alone (TARVELO_SESSION_EACH=1; scripts TARVELO_SESSION_FROM on, TARVELO_SESSION_SCRIPTS
// of them): its file makes its table, in a fresh pair of databases, through the import and
// through the client. isql's scripts draw widely (SessionScriptMaker). The scripts that leave the
// databases otherwise are counted, each put in a class by what, taken out alone, makes it alike;
// the first few of each class are shown whole, and TARVELO_SESSION_KEEP names a folder for all of
// them. Databases of their own: runs of other seeds can go side by side.
void TestSqlScriptClientSessions::eachAlone(Kind k, int from, int count) {
    m_clients.suffix = QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    const auto restore = qScopeGuard([this] { m_clients.suffix.clear(); });
    const QString keep = qEnvironmentVariable("TARVELO_SESSION_KEEP");
    using Maker = SessionScriptMaker;
    // A class each: what the script draws on that, taken out alone, makes its run alike. Where
    // more than one does, each may only hide the other's effect, and the class names them all.
    const struct {
        int changes;
        const char* what;
    } classes[] = {{Maker::PageBreaksAsSpaces, "a vertical tab or form feed"},
                   {Maker::ShortTexts, "a text over the server's limit"},
                   {Maker::DefinitionsAlone, "isql's transaction for definitions beside the open one (AUTODDL)"}};
    Figures f;                            // differing and refused counted here, not listed
    QMap<QString, QStringList> differing; // by class, the scripts' numbers
    int refused = 0;
    for (int i = from; i < from + count; ++i) {
        const QString table = QStringLiteral("G0");
        Maker maker(k, quint32(i), true);
        const QByteArray script = Maker(k, quint32(i), true).table(table) + maker.script(table, i);
        ScriptClients::Compared c;
        const Alone alone = runAlone(k, script, &c);
        if (alone == Alone::Broken)
            return;
        ++f.scripts;
        for (const SqlRestoreResult& r : std::as_const(c.results))
            f.statements += r.done + r.failed + r.passedOver;
        f.rows += int(std::max(c.imported.rows.size(), c.client.rows.size()));
        refused += alone == Alone::Refused;
        if (alone != Alone::Differing)
            continue;
        // What the script's run is like with some of what it draws on taken out: -1 broken.
        auto alikeWithout = [&](int changes) {
            const QByteArray changed = maker.changed(changes);
            if (changed == maker.changed(Maker::None))
                return 0;
            ScriptClients::Compared other;
            const Alone a = runAlone(k, Maker(k, quint32(i), true).table(table) + changed, &other);
            return a == Alone::Broken ? -1 : a == Alone::Alike ? 1 : 0;
        };
        QStringList by;
        int all = 0;
        for (const auto& cl : classes) {
            const int alike = alikeWithout(cl.changes);
            if (alike < 0)
                return;
            if (alike)
                by << QLatin1String(cl.what);
            all |= cl.changes;
        }
        const int together = by.isEmpty() ? alikeWithout(all) : 0;
        if (together < 0)
            return;
        const QString what = by.size() == 1 ? by[0]
                             : by.size() > 1 ? QStringLiteral("either of (%1)").arg(by.join(QStringLiteral("; ")))
                             : together      ? QStringLiteral("several of these together")
                                             : QStringLiteral("none of these");
        QStringList& of = differing[what];
        of << QString::number(i);
        if (!keep.isEmpty())
            writeBytes(QDir(keep).filePath(QStringLiteral("script%1.sql").arg(i)), script);
        if (of.size() > 3)
            continue;
        QString why;
        for (const auto& [name, a, b] : {std::tuple{"objects", &c.imported.objects, &c.client.objects},
                                         std::tuple{"rows", &c.imported.rows, &c.client.rows}}) {
            const QStringList imported = onlyIn(*a, *b);
            const QStringList client = onlyIn(*b, *a);
            if (!imported.isEmpty() || !client.isEmpty())
                why += QStringLiteral("\n%1 through the import alone:\n  %2\n%1 through the client alone:\n  %3")
                           .arg(QLatin1String(name),
                                imported.isEmpty() ? QStringLiteral("none") : imported.join(QStringLiteral("\n  ")),
                                client.isEmpty() ? QStringLiteral("none") : client.join(QStringLiteral("\n  ")));
        }
        qInfo("script %d differs (its class: %s), TARVELO_SESSION_FROM=%d TARVELO_SESSION_SCRIPTS=1 runs it "
              "alone:\n%s%s%s\n",
              i, qPrintable(what), i, qPrintable(shown(QString::fromUtf8(script))), qPrintable(why),
              qPrintable(shown(c.context)));
    }
    // A line each, for scripts/session-differences.sh to add up over runs side by side.
    const QString head = QString::fromLatin1(kindName(k)) + QStringLiteral(", each alone");
    int total = 0;
    for (auto it = differing.cbegin(); it != differing.cend(); ++it) {
        total += int(it->size());
        qInfo("%s, class: %s: %lld: %s", qPrintable(head), qPrintable(it.key()), qlonglong(it->size()),
              qPrintable(it->join(u' ')));
    }
    const QString summary = QStringLiteral("%1: %2 scripts from %3, %4 differing, %5 refused by the import (%6 "
                                           "statements through the import, %7 rows compared)")
                                .arg(head)
                                .arg(count)
                                .arg(from)
                                .arg(total)
                                .arg(refused)
                                .arg(f.statements)
                                .arg(f.rows);
    qInfo("%s", qPrintable(summary));
    QVERIFY2(total == 0, qPrintable(summary));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptClientSessions)
} // namespace sql_script_client_sessions
#include "TestSqlScriptClientSessions.moc"
