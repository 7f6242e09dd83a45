// How the import's runners talk to the servers: SQLite always, PostgreSQL and MariaDB when
// scripts/test-servers.sh has started them (TARVELO_TEST_PSQL, TARVELO_TEST_MYSQL).
#include "TestMain.h"
#include "TestSupport.h"

#include "sqltools/SqlScriptRestore.h"
#include "sqltools/SqlScriptRunner.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace sql_script_runner {

class TestSqlScriptRunner : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Connects the module as the import page does; false when the server's variable is not set
    // (a failure to connect fails the test).
    bool connect(TIMPORT_DATA_TO_DATABASE& module, const QString& provider, const QString& variable) {
        QString why;
        QStringList c{QString(), QString(), QString(), QString(), QString()};
        if (variable.isEmpty()) {
            c[2] = m_dir.filePath(QStringLiteral("runner.db"));
            if (!QFile::exists(c[2]))
                writeBytes(c[2], QByteArray());
        } else {
            c = testServerConfig(variable);
            if (c.isEmpty())
                return false;
        }
        [&] { QVERIFY2(module.connectTo({provider, c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why)); }();
        return true;
    }

private slots:
    // A statement split wrongly holds a second one: the runner sends each statement so that the
    // server refuses a text of two, on its own and inside a batch alike.
    void oneStatementPerCall_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("inTransaction");
        for (const bool batch : {false, true}) {
            const char* how = batch ? "in a batch" : "on its own";
            QTest::addRow("SQLite, %s", how) << "SQLite" << QString() << batch;
            QTest::addRow("PostgreSQL, %s", how) << "PostgreSQL" << "TARVELO_TEST_PSQL" << batch;
            QTest::addRow("MariaDB, %s", how) << "MySQL" << "TARVELO_TEST_MYSQL" << batch;
        }
    }
    void oneStatementPerCall() {
        QFETCH(QString, provider);
        QFETCH(QString, variable);
        QFETCH(bool, inTransaction);
        TIMPORT_DATA_TO_DATABASE module;
        if (!connect(module, provider, variable))
            NO_TEST_SERVER(variable);
        if (QTest::currentTestFailed())
            return;
        QSqlDatabase db = module.connection();
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE KEEPME_RUNNER"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE KEEPME_RUNNER (K INTEGER)")));
        {
            const auto runner = SqlScriptRunner::forConnection(db);
            const bool batch = inTransaction && runner->begin();
            QCOMPARE(batch, inTransaction);
            for (const char* sql : {"SELECT 1; DROP TABLE KEEPME_RUNNER", "INSERT INTO KEEPME_RUNNER VALUES (1); "
                                                                           "DROP TABLE KEEPME_RUNNER"}) {
                const SqlScriptRunner::Result r = runner->exec(QString::fromLatin1(sql), batch);
                QVERIFY2(!r.ok, sql);
            }
            // The connection goes on: a statement on its own still runs.
            QVERIFY(runner->exec(QStringLiteral("INSERT INTO KEEPME_RUNNER VALUES (2)"), batch).ok);
            if (batch)
                QVERIFY(runner->commit().ok);
        }
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT K FROM KEEPME_RUNNER")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QVERIFY(!q.next());
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE KEEPME_RUNNER"));
    }

    // A script written by hand runs as the server's own client runs it: read as the session
    // reads it at connect and after the script's own settings, MySQL's conditional comments sent
    // as they stand. Where the server does not follow a setting as the split did, nothing more
    // of the script runs.
    void scriptsAsTheClientRunsThem_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("atConnect"); // run on the session before the import
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("rows");  // "ID:V"
        QTest::addColumn<int>("refusedAt");     // the line the file ended on, 0: it ran whole
        const QString pg = QStringLiteral("TARVELO_TEST_PSQL");
        const QString my = QStringLiteral("TARVELO_TEST_MYSQL");
        const QByteArray attack = "INSERT INTO NOTES_R VALUES (1, 'x\\'; DROP TABLE KEEPME_R; --');\r\n";
        const QStringList attacked{QStringLiteral("1:x'; DROP TABLE KEEPME_R; --")};
        QTest::addRow("PostgreSQL, escapes at connect")
            << "PostgreSQL" << pg << "SET standard_conforming_strings = off" << attack << attacked << 0;
        QTest::addRow("PostgreSQL, escapes set by the script")
            << "PostgreSQL" << pg << QString()
            << "SET standard_conforming_strings = off;\r\n" + attack +
                   "INSERT INTO NOTES_R VALUES (2, 'C:\\\\dir');\r\n"
            << QStringList{attacked[0], QStringLiteral("2:C:\\dir")} << 0;
        QTest::addRow("PostgreSQL, standard strings set by the script")
            << "PostgreSQL" << pg << "SET standard_conforming_strings = off"
            << QByteArray("SET standard_conforming_strings = on;\r\nINSERT INTO NOTES_R VALUES (1, 'C:\\dir');\r\n")
            << QStringList{QStringLiteral("1:C:\\dir")} << 0;
        QTest::addRow("PostgreSQL, a setting the server undid")
            << "PostgreSQL" << pg << QString()
            << "BEGIN;\r\nSET LOCAL standard_conforming_strings = off;\r\nCOMMIT;\r\n" + attack << QStringList() << 4;
        // A function that sets it unseen by the split: the server reports it, and the import stops.
        QTest::addRow("PostgreSQL, escapes set by a function")
            << "PostgreSQL" << pg << QString()
            << QByteArray("SELECT set_config('standard_' || 'conforming_strings', 'off', false);\r\n"
                          "INSERT INTO NOTES_R VALUES (1, 'x\\'); DROP TABLE KEEPME_R; SELECT ('');\r\n")
            << QStringList() << 2;
        QTest::addRow("MariaDB, standard strings at connect")
            << "MySQL" << my << "SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'"
            << QByteArray("INSERT INTO NOTES_R VALUES (1, 'C:\\dir');\r\n") << QStringList{QStringLiteral("1:C:\\dir")}
            << 0;
        QTest::addRow("MariaDB, standard strings set by the script")
            << "MySQL" << my << QString()
            << QByteArray("SET sql_mode = 'NO_BACKSLASH_ESCAPES';\r\nINSERT INTO NOTES_R VALUES (1, 'C:\\dir');\r\n")
            << QStringList{QStringLiteral("1:C:\\dir")} << 0;
        QTest::addRow("MariaDB, a setting the server refused")
            << "MySQL" << my << QString()
            << QByteArray("SET sql_mode = 'NO_BACKSLASH_ESCAPES,NO_SUCH_MODE';\r\n"
                          "INSERT INTO NOTES_R VALUES (1, 'x\\'); DROP TABLE KEEPME_R; -- ');\r\n")
            << QStringList() << 2;
        // A function that sets the mode, which the split cannot see: MariaDB's answer says how the
        // session reads texts now, and the import stops before the next statement.
        QTest::addRow("MariaDB, escapes set by a function")
            << "MySQL" << my
            << "CREATE FUNCTION R_MODE() RETURNS INT BEGIN SET sql_mode = 'NO_BACKSLASH_ESCAPES'; RETURN 1; END"
            << QByteArray("SELECT R_MODE();\r\nINSERT INTO NOTES_R VALUES (1, 'x\\'); DROP TABLE KEEPME_R; -- ');\r\n")
            << QStringList() << 2;
        QTest::addRow("MariaDB, conditional comments")
            << "MySQL" << my << QString()
            << QByteArray("/*!40000 INSERT INTO NOTES_R VALUES (1, 'a') */;\r\n"
                          "/*!50003 CREATE TRIGGER NOTES_R_T BEFORE INSERT ON NOTES_R FOR EACH ROW "
                          "SET NEW.V = CONCAT(NEW.V, '!') */;\r\n"
                          "INSERT INTO NOTES_R VALUES (2, 'b');\r\n")
            << QStringList{QStringLiteral("1:a"), QStringLiteral("2:b!")} << 0;
    }
    void scriptsAsTheClientRunsThem() {
        QFETCH(QString, provider);
        QFETCH(QString, variable);
        QFETCH(QString, atConnect);
        QFETCH(QByteArray, script);
        QFETCH(QStringList, rows);
        QFETCH(int, refusedAt);
        TIMPORT_DATA_TO_DATABASE module;
        if (!connect(module, provider, variable))
            NO_TEST_SERVER(variable);
        if (QTest::currentTestFailed())
            return;
        QSqlDatabase db = module.connection();
        for (const char* sql : {"DROP TABLE NOTES_R", "DROP TABLE KEEPME_R", "DROP FUNCTION IF EXISTS R_MODE"})
            QSqlQuery(db).exec(QString::fromLatin1(sql));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE NOTES_R (ID INTEGER, V VARCHAR(100))")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE KEEPME_R (K INTEGER)")));
        if (!atConnect.isEmpty())
            QVERIFY(QSqlQuery(db).exec(atConnect));
        const QString path = m_dir.filePath(QStringLiteral("reading.sql"));
        QVERIFY(writeBytes(path, script));
        QStringList refused;
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&](const SqlStatementFailure& f) {
            refused << f.message;
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r = module.restore(path, callbacks);
        QCOMPARE(r.outcome, refusedAt ? SqlRestoreResult::Outcome::Refused : SqlRestoreResult::Outcome::Restored);
        QCOMPARE(r.failedLine, refusedAt);
        if (!refusedAt)
            QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT ID, V FROM NOTES_R ORDER BY ID")));
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + u':' + q.value(1).toString();
        QCOMPARE(got, rows);
        QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM KEEPME_R")), "KEEPME_R was dropped");
        q.finish();
        for (const char* sql : {"DROP TABLE NOTES_R", "DROP TABLE KEEPME_R", "DROP FUNCTION IF EXISTS R_MODE"})
            QSqlQuery(db).exec(QString::fromLatin1(sql));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptRunner)
} // namespace sql_script_runner
#include "TestSqlScriptRunner.moc"
