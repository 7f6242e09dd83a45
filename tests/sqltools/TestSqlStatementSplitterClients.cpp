// The splitter's statements beside those the targets' own clients send for the same scripts:
// the sqlite3 shell (its trace of what it runs, without a server) and the mariadb client (its
// echo of each statement, when scripts/test-servers.sh has started the server). The scripts are
// the hand-written ones that hid statements from the old split, and the clients' own dumps.
#include "sqltools/SqlStatementSplitter.h"

#include "TestMain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace sql_statement_splitter_clients {

namespace {

// Blanks as one space, no ';' at the end: the clients keep the text as written.
QString normal(QString s) {
    s = s.simplified();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

QStringList splitterStatements(const QByteArray& script, SqlDialect dialect) {
    int failureLine = 0;
    QString failure;
    const QList<SqlStatement> statements = SqlStatementSplitter::split(
        QString::fromUtf8(script), dialect, defaultReading(dialect), &failureLine, &failure);
    if (failureLine)
        qWarning("split fails at line %d: %s", failureLine, qPrintable(failure));
    QStringList out;
    for (const SqlStatement& s : statements)
        if (s.kind == SqlStatement::Kind::Sql)
            out << normal(s.text);
    return out;
}

QByteArray seed(const char* name) {
    QFile f(QStringLiteral(TARVELO_TEST_DATA "/../fuzz/corpus/FuzzSqlStatementSplitter/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().mid(3) : QByteArray(); // after the fuzz input's head
}

} // namespace

class TestSqlStatementSplitterClients : public QObject {
    Q_OBJECT
private slots:
    void sqliteShell_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("trigger with ';' in its body, # line, bracketed name")
            << QByteArray("CREATE TABLE NOTES(A); CREATE TABLE LOG(A);\nCREATE TABLE KEEPME(A);\n"
                          "CREATE TRIGGER T AFTER INSERT ON NOTES BEGIN\n  INSERT INTO LOG VALUES (';');\n"
                          "  DELETE FROM KEEPME;\nEND;\n# x; DROP TABLE KEEPME;\nINSERT INTO NOTES VALUES (1);\n"
                          "SELECT [a;b] FROM (SELECT 1 AS [a;b]);\nSELECT 'it''s; --', \"x;\" FROM NOTES;\n");
        QTest::addRow("the shell's own dump") << seed("sqlite3-dump");
    }
    // The shell's trace of the statements it runs; a trigger's own statements come as comments.
    void sqliteShell() {
        QFETCH(QByteArray, script);
        QVERIFY(!script.isEmpty());
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        QTemporaryDir dir;
        const QString trace = dir.filePath(QStringLiteral("trace"));
        QProcess p;
        p.start(shell, {QStringLiteral("-cmd"), QStringLiteral(".trace ") + trace, QStringLiteral("-cmd"),
                        QStringLiteral(".output /dev/null"), QStringLiteral(":memory:")});
        QVERIFY(p.waitForStarted());
        p.write(script);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QFile f(trace);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList shellStatements;
        QByteArray pending;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (pending.isEmpty() && (line.startsWith("-- ") || line.trimmed().isEmpty()))
                continue;
            pending += line + '\n';
            if (sqlite3_complete(pending.constData())) {
                shellStatements << normal(QString::fromUtf8(pending));
                pending.clear();
            }
        }
        QCOMPARE(splitterStatements(script, SqlDialect::Sqlite), shellStatements);
    }

    void mariadbClient_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addRow("DELIMITER around a procedure, conditional comments, NO_BACKSLASH_ESCAPES")
            << QByteArray("DROP PROCEDURE IF EXISTS TSC_P;\nDELIMITER //\nCREATE PROCEDURE TSC_P() BEGIN\n"
                          "  SELECT 1; SELECT 'a;b';\nEND //\ndelimiter ;\nCALL TSC_P();\n/*!40000 SELECT 4 */;\n"
                          "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
                          "SELECT 'a\\'; SELECT 'b\\', \"c\\\";\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                          "SELECT 'd\\';e'; # f; \nSELECT 5 -- g;\n, 6;\nDROP PROCEDURE TSC_P;\n");
        QTest::addRow("the client's own dump") << seed("mariadb-dump");
    }
    // The client's echo of each statement it sends (-vvv), between lines of dashes.
    void mariadbClient() {
        QFETCH(QByteArray, script);
        QVERIFY(!script.isEmpty());
        const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
        if (client.isEmpty())
            QSKIP("the mariadb client is not installed");
        const QStringList c = testServerConfig(QStringLiteral("TARVELO_TEST_MYSQL"));
        if (c.isEmpty())
            NO_TEST_SERVER(QStringLiteral("TARVELO_TEST_MYSQL"));
        QProcess p;
        p.start(client, {QStringLiteral("--no-defaults"), QStringLiteral("-h"), c[0], QStringLiteral("-P"), c[1],
                         QStringLiteral("-u"), c[3], QStringLiteral("-p") + c[4], QStringLiteral("-vvv"),
                         QStringLiteral("--force"), c[2]});
        QVERIFY(p.waitForStarted());
        p.write(script);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString dashes = QStringLiteral("--------------\n");
        QStringList sent;
        for (qsizetype at = out.indexOf(dashes); at >= 0;) {
            const qsizetype end = out.indexOf(u'\n' + dashes, at + dashes.size());
            if (end < 0)
                break;
            sent << normal(out.mid(at + dashes.size(), end - at - dashes.size()));
            at = out.indexOf(dashes, end + 1 + dashes.size());
        }
        // The dump's tables are left as the dump made them: they go again.
        const QStringList ours = splitterStatements(script, SqlDialect::MySql);
        QProcess drop;
        drop.start(client, {QStringLiteral("--no-defaults"), QStringLiteral("-h"), c[0], QStringLiteral("-P"), c[1],
                            QStringLiteral("-u"), c[3], QStringLiteral("-p") + c[4], c[2], QStringLiteral("-e"),
                            QStringLiteral("DROP TABLE IF EXISTS FS_NOTES, `FS_LOG;x`, FS_V; DROP VIEW IF EXISTS FS_V; "
                                           "DROP PROCEDURE IF EXISTS FS_P")});
        drop.waitForFinished(30000);
        QCOMPARE(ours, sent);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlStatementSplitterClients)
} // namespace sql_statement_splitter_clients
#include "TestSqlStatementSplitterClients.moc"
