#include "SqlValues.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

// An import whose server goes away half-way through a script.
namespace sql_script_restore_lost {

class TestSqlScriptRestoreLost : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void lostConnectionIsNeverSuccess();
    void lostConnectionInABatchKeepsNothingOfIt_data();
    void lostConnectionInABatchKeepsNothingOfIt();

private:
    QString file(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A throw-away MariaDB server of its own is stopped half-way through a script: the restore
// reports the lost connection, never a restored file, and what it counts is what the server
// kept: the statements counted done are there, and whatever else is there lies among those whose
// outcome it calls unknown (checked on the restarted server).
void TestSqlScriptRestoreLost::lostConnectionIsNeverSuccess() {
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
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + data,
                     QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--bind-address=127.0.0.1"),
                     QStringLiteral("--socket=") + dir.filePath(QStringLiteral("s.sock")),
                     QStringLiteral("--skip-grant-tables"),
                     QStringLiteral("--skip-log-bin")};
    if (::geteuid() == 0)
        args << QStringLiteral("--user=root");
    auto connect = [&](TIMPORT_DATA_TO_DATABASE& module) {
        QString why;
        for (int i = 0; i < 100; ++i) {
            if (module.connectTo({QStringLiteral("MySQL"), QStringLiteral("127.0.0.1"), QString::number(port),
                                  QStringLiteral("mysql"), QStringLiteral("root"), QString()},
                                 &why))
                return true;
            QThread::msleep(200);
        }
        qWarning() << why;
        return false;
    };
    QProcess mariadb;
    mariadb.start(server, args);
    QVERIFY(mariadb.waitForStarted());

    TIMPORT_DATA_TO_DATABASE module;
    QVERIFY(connect(module));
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
    QCOMPARE(policyCalls, 0);
    QCOMPARE(lostAt.line, 21);
    QCOMPARE(r.failedLine, 21);
    QVERIFY(!r.message.isEmpty());
    // The open batch may or may not have been kept, as far as the import can tell.
    QCOMPARE(r.done, 0);
    QCOMPARE(r.unknown, 21);
    QCOMPARE(r.unknownFromLine, 1);
    QCOMPARE(r.unknownToLine, 21);

    mariadb.start(server, args);
    QVERIFY(mariadb.waitForStarted());
    TIMPORT_DATA_TO_DATABASE again;
    QVERIFY(connect(again));
    const int kept = tableRows(again.connection(), QStringLiteral("t.T"));
    QVERIFY2(kept >= r.done && kept <= r.done + r.unknown, qPrintable(QString::number(kept)));
    again.disconnect();
    mariadb.kill();
    mariadb.waitForFinished();
}

void TestSqlScriptRestoreLost::lostConnectionInABatchKeepsNothingOfIt_data() {
    QTest::addColumn<QByteArray>("begin");
    QTest::addRow("the import's batch") << QByteArray();
    QTest::addRow("the script's own transaction") << QByteArray("BEGIN;\r\n");
}

// PostgreSQL ends the import's connection half-way through a batch, or through the script's own
// transaction: the server drops the open transaction, so the statements counted done are
// exactly the rows that stay, and none is unknown.
void TestSqlScriptRestoreLost::lostConnectionInABatchKeepsNothingOfIt() {
    QFETCH(QByteArray, begin);
    const QStringList c = testServerConfig(QStringLiteral("TARVELO_TEST_PSQL"));
    if (c.isEmpty())
        NO_TEST_SERVER(QStringLiteral("TARVELO_TEST_PSQL"));
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    QVERIFY2(module.connectTo({QStringLiteral("PostgreSQL"), c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE IF EXISTS lost_t"));
    QVERIFY(QSqlQuery(module.connection()).exec(QStringLiteral("CREATE TABLE lost_t (ID INT PRIMARY KEY)")));
    const QString pid = firstValue(module.connection(), QStringLiteral("SELECT pg_backend_pid()"));
    // Statements that are no literal INSERTs run one by one, each in a savepoint of the batch.
    QByteArray script = "CREATE TABLE IF NOT EXISTS lost_t (ID INT PRIMARY KEY);\r\n" + begin;
    for (int i = 1; i <= 50; ++i)
        script += "INSERT INTO lost_t VALUES (" + QByteArray::number(i) + " + 0);\r\n";
    QVERIFY(writeBytes(file(QStringLiteral("pglost.sql")), script));
    {
        QSqlDatabase killer = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("killer"));
        killer.setHostName(c[0]);
        killer.setPort(c[1].toInt());
        killer.setDatabaseName(c[2]);
        killer.setUserName(c[3]);
        killer.setPassword(c[4]);
        QVERIFY(killer.open());
        int statements = 0;
        SqlRestoreCallbacks callbacks;
        callbacks.progress = [&] {
            if (++statements == 21)
                QSqlQuery(killer).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        };
        callbacks.error = [](const SqlStatementFailure&) { return SqlErrorAction::Continue; };
        const SqlRestoreResult r = module.restore(file(QStringLiteral("pglost.sql")), callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::ConnectionLost);
        QCOMPARE(r.failedLine, 22);
        QCOMPARE(r.done, 1); // the CREATE, on its own
        QCOMPARE(r.unknown, 0);
        QCOMPARE(tableRows(killer, QStringLiteral("lost_t")), 0);
        QSqlQuery(killer).exec(QStringLiteral("DROP TABLE lost_t"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("killer"));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptRestoreLost)
} // namespace sql_script_restore_lost

#include "TestSqlScriptRestoreLost.moc"
