#include "TestSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QStandardPaths>

#include <unistd.h>

namespace {

// A script the way the CSV-to-SQL conversion writes them: the commented table definition with
// lone CRs, multi-row INSERTs, quotes, a line break inside a value, Cyrillic, the count line.
QString generatedScript(int rows, const QString& q = QStringLiteral("\""), int perStatement = 7) {
    const QString cr(QChar(13));
    QString s = "/* START Create table [BRANDS] : test */" + cr + "/*" + cr + "CREATE TABLE " + q + "BRANDS" + q +
                " (...);" + cr + "*/" + cr + "/* END Create table [BRANDS] */" + cr + cr + "\r\n";
    int written = 0;
    for (int i = 1; i <= rows;) {
        QStringList values;
        for (int k = 0; k < perStatement && i <= rows; ++k, ++i)
            values << QStringLiteral("(%1, 'Brand %1 O''Neil; -- /* x */', 'line\nbreak', 'Тормоз')").arg(i);
        s += "INSERT INTO " + q + "BRANDS" + q + " (" + q + "ID" + q + ", " + q + "NAME" + q + ", " + q + "NOTE" + q +
             ", " + q + "RU" + q + ") VALUES " + values.join(QStringLiteral(", ")) + ";\r\n";
        ++written;
    }
    return s + cr + QStringLiteral("/* COUNT INSERT : %1 */\r\n").arg(written);
}

QStringList serverConfig(const char* variable) {
    return QString::fromLocal8Bit(qgetenv(variable)).split(QLatin1Char(';'));
}

int count(QSqlDatabase db, const QString& table) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QString scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<%1>").arg(q.lastError().text());
    return q.value(0).toString();
}

} // namespace

class TestSqlScriptRestore : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void importsIntoSqlite();
    void decodesAnsiAndUtf8_data();
    void decodesAnsiAndUtf8();
    void failureInMultiRowInsertNamesFileAndLine();
    void errorPolicyAbortEndsTheFile();
    void unreadableFile();
    void errorKeys_data();
    void errorKeys();
    void importsIntoServers_data();
    void importsIntoServers();
    void lostConnectionIsNeverSuccess();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    QSqlDatabase sqlite(const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file(name + QStringLiteral(".db")));
        db.open();
        return db;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSqlScriptRestore::importsIntoSqlite() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("a"));
        QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE BRANDS (ID INTEGER PRIMARY KEY, NAME TEXT, NOTE TEXT, RU TEXT)"));
        QVERIFY(writeBytes(file(QStringLiteral("TableBrands_1.csv.SQL")), generatedScript(50).toUtf8()));
        int progress = 0;
        SqlRestoreCallbacks callbacks;
        callbacks.progress = [&] { ++progress; };
        callbacks.error = [](const SqlStatementFailure& f) {
            qWarning() << f.message;
            return SqlErrorAction::Abort;
        };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("TableBrands_1.csv.SQL")), SqlDialect::Standard, callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(r.done, 8); // 7 statements of 7 rows and one of 1
        QCOMPARE(progress, 8);
        QCOMPARE(count(db, QStringLiteral("BRANDS")), 50);
        QCOMPARE(scalar(db, QStringLiteral("SELECT NAME FROM BRANDS WHERE ID=17")),
                 QStringLiteral("Brand 17 O'Neil; -- /* x */"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT NOTE FROM BRANDS WHERE ID=50")), QStringLiteral("line\nbreak"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT RU FROM BRANDS WHERE ID=1")), QStringLiteral("Тормоз"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a"));
}

void TestSqlScriptRestore::decodesAnsiAndUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString script = QStringLiteral("INSERT INTO T VALUES ('Тормоз ё');");
    QTest::addRow("ANSI (windows-1251)") << toAnsi(script);
    QTest::addRow("UTF-8") << script.toUtf8();
    QTest::addRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + script.toUtf8();
}

void TestSqlScriptRestore::decodesAnsiAndUtf8() {
    QFETCH(QByteArray, bytes);
    {
        QSqlDatabase db = sqlite(QStringLiteral("enc"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (V TEXT)"));
        QVERIFY(writeBytes(file(QStringLiteral("x.sql")), bytes));
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("x.sql")), SqlDialect::Standard, {});
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(scalar(db, QStringLiteral("SELECT V FROM T")), QStringLiteral("Тормоз ё"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("enc"));
}

void TestSqlScriptRestore::failureInMultiRowInsertNamesFileAndLine() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("f"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT)"));
        // The third statement repeats id 5 in the middle of its rows and spans lines 4 to 6.
        const QByteArray script = "INSERT INTO T VALUES (1, 'a');\r\n"
                                  "INSERT INTO T VALUES (5, 'b');\r\n"
                                  "\r\n"
                                  "INSERT INTO T VALUES (6, 'c'),\r\n(5, 'dup'),\r\n(7, 'x');\r\n"
                                  "INSERT INTO T VALUES (8, 'after');\r\n";
        QVERIFY(writeBytes(file(QStringLiteral("parts.sql")), script));
        QList<SqlStatementFailure> failures;
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&](const SqlStatementFailure& f) {
            failures << f;
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("parts.sql")), SqlDialect::Standard, callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(r.done, 3);
        QCOMPARE(r.failed, 1);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].fileName, QStringLiteral("parts.sql"));
        QCOMPARE(failures[0].line, 4);
        QVERIFY(failures[0].statement.startsWith(QStringLiteral("INSERT INTO T VALUES (6, 'c'),")));
        QVERIFY2(failures[0].message.contains(QStringLiteral("UNIQUE")), qPrintable(failures[0].message));
        QCOMPARE(count(db, QStringLiteral("T")), 3);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("f"));
}

void TestSqlScriptRestore::errorPolicyAbortEndsTheFile() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("ab"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
        QVERIFY(writeBytes(file(QStringLiteral("ab.sql")),
                           "INSERT INTO T VALUES (1);INSERT INTO NOPE VALUES (1);INSERT INTO T VALUES (2);"));
        SqlRestoreCallbacks callbacks;
        callbacks.error = [](const SqlStatementFailure&) { return SqlErrorAction::Abort; };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("ab.sql")), SqlDialect::Standard, callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Aborted);
        QCOMPARE(r.done, 1);
        QCOMPARE(count(db, QStringLiteral("T")), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ab"));
}

void TestSqlScriptRestore::unreadableFile() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("u"));
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("missing.sql")), SqlDialect::Standard, {});
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Unreadable);
        QVERIFY(!r.message.isEmpty());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("u"));
}

void TestSqlScriptRestore::errorKeys_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");
    QTest::addRow("mysql") << "Duplicate entry '1' for key 'PRIMARY'"
                           << "{Duplic}";
    QTest::addRow("postgresql") << "ERROR:  duplicate key value violates unique constraint"
                                << "{duplic}";
    QTest::addRow("postgresql, other kind") << "ERROR:  relation \"x\" does not exist"
                                            << "{relati}";
    QTest::addRow("firebird") << "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nX"
                              << "{Table }";
    QTest::addRow("odbc") << "[unixODBC][FreeTDS][SQL Server]Invalid object name 'x'."
                          << "{Invali}";
    QTest::addRow("nothing but a prefix keeps the text") << "ERROR:"
                                                         << "{ERROR:}";
}

void TestSqlScriptRestore::errorKeys() {
    QFETCH(QString, message);
    QFETCH(QString, key);
    QCOMPARE(sqlErrorKey(message), key);
}

void TestSqlScriptRestore::importsIntoServers_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<int>("perStatement");
    QTest::addRow("PostgreSQL") << "TARVELO_TEST_PSQL"
                                << "PostgreSQL"
                                << "\"" << 7;
    QTest::addRow("MariaDB") << "TARVELO_TEST_MYSQL"
                             << "MySQL"
                             << "`" << 7;
    // Firebird knows no multi-row VALUES: one row per statement.
    QTest::addRow("Firebird") << "TARVELO_TEST_IBASE"
                              << "InterBase"
                              << "\"" << 1;
}

void TestSqlScriptRestore::importsIntoServers() {
    QFETCH(QString, variable);
    QFETCH(QString, provider);
    QFETCH(QString, quote);
    QFETCH(int, perStatement);
    const QString textType = QStringLiteral("VARCHAR(200)");
    const QStringList c = serverConfig(qPrintable(variable));
    if (c.size() < 5)
        QSKIP(qPrintable(variable + QStringLiteral(" is not set: no test server")));
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    QVERIFY2(module.connectTo({provider, c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    QSqlDatabase db = module.connection();
    const QString table = quote + QStringLiteral("BRANDS") + quote;
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + table);
    QSqlQuery create(db);
    QVERIFY2(create.exec(QStringLiteral("CREATE TABLE %1 (%2ID%2 INTEGER NOT NULL PRIMARY KEY, %2NAME%2 %3, %2NOTE%2 "
                                        "%3, %2RU%2 %3)")
                             .arg(table, quote, textType)),
             qPrintable(create.lastError().text()));
    create.finish();

    QVERIFY(writeBytes(file(QStringLiteral("s.sql")), generatedScript(1000, quote, perStatement).toUtf8()));
    QList<SqlStatementFailure> failures;
    SqlRestoreCallbacks callbacks;
    callbacks.error = [&](const SqlStatementFailure& f) {
        failures << f;
        return SqlErrorAction::Continue;
    };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("s.sql")), callbacks);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).message));
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(count(db, table), 1000);
    QCOMPARE(scalar(db, QStringLiteral("SELECT %1NAME%1 FROM %2 WHERE %1ID%1=999").arg(quote, table)),
             QStringLiteral("Brand 999 O'Neil; -- /* x */"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT %1NOTE%1 FROM %2 WHERE %1ID%1=3").arg(quote, table)),
             QStringLiteral("line\nbreak"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT %1RU%1 FROM %2 WHERE %1ID%1=1000").arg(quote, table)),
             QStringLiteral("Тормоз"));

    // A second import of the same script: every statement fails on the key, each one reported.
    const SqlRestoreResult again = module.restore(file(QStringLiteral("s.sql")), callbacks);
    QCOMPARE(again.outcome, SqlRestoreResult::Outcome::Restored);
    const int statements = (1000 + perStatement - 1) / perStatement;
    QCOMPARE(again.failed, statements);
    QCOMPARE(failures.size(), statements);
    QCOMPARE(failures[0].line, 8); // after the seven lines of the commented table definition
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + table);
}

// A throw-away MariaDB server of its own is stopped half-way through a script: the restore
// reports the lost connection and how many statements were done, never a restored file.
void TestSqlScriptRestore::lostConnectionIsNeverSuccess() {
    const QString installer = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
    QString server = QStandardPaths::findExecutable(QStringLiteral("mariadbd"));
    if (server.isEmpty())
        server = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")});
    if (installer.isEmpty() || server.isEmpty())
        QSKIP("MariaDB server programs are not installed: no throw-away server");
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcess install;
    install.start(installer,
                  {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                   QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"),
                   QStringLiteral("--user=") + qEnvironmentVariable("USER", QStringLiteral("root"))});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    QProcess mariadb;
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + data,
                     QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--bind-address=127.0.0.1"),
                     QStringLiteral("--socket=") + dir.filePath(QStringLiteral("s.sock")),
                     QStringLiteral("--skip-grant-tables"),
                     QStringLiteral("--skip-log-bin")};
    if (::geteuid() == 0)
        args << QStringLiteral("--user=root");
    mariadb.start(server, args);
    QVERIFY(mariadb.waitForStarted());

    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
        connected = module.connectTo({QStringLiteral("MySQL"), QStringLiteral("127.0.0.1"), QString::number(port),
                                      QStringLiteral("mysql"), QStringLiteral("root"), QString()},
                                     &why);
        if (!connected)
            QThread::msleep(200);
    }
    QVERIFY2(connected, qPrintable(why));
    QSqlQuery(module.connection()).exec(QStringLiteral("CREATE DATABASE t"));
    QVERIFY(QSqlQuery(module.connection()).exec(QStringLiteral("CREATE TABLE t.T (ID INT PRIMARY KEY)")));

    QByteArray script;
    for (int i = 1; i <= 50; ++i)
        script += QByteArray("INSERT INTO t.T VALUES (") + QByteArray::number(i) + ");\r\n";
    QVERIFY(writeBytes(file(QStringLiteral("lost.sql")), script));
    int statements = 0;
    int policyCalls = 0;
    SqlRestoreCallbacks callbacks;
    callbacks.progress = [&] {
        if (++statements == 20) {
            mariadb.kill();
            mariadb.waitForFinished();
        }
    };
    // "Ignore database errors": the policy passes every failure over.
    callbacks.error = [&](const SqlStatementFailure&) {
        ++policyCalls;
        return SqlErrorAction::Continue;
    };
    SqlStatementFailure lostAt;
    callbacks.connectionLost = [&](const SqlStatementFailure& f) { lostAt = f; };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("lost.sql")), callbacks);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::ConnectionLost);
    QCOMPARE(r.done, 20);
    QCOMPARE(policyCalls, 0);
    QCOMPARE(lostAt.line, 21);
    QVERIFY(!r.message.isEmpty());
}

QTEST_GUILESS_MAIN(TestSqlScriptRestore)
#include "TestSqlScriptRestore.moc"
