#include "../../tools/support/SqliteShell.h"

#include "TestMain.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace sqlite_shell {

class TestSqliteShell : public QObject {
    Q_OBJECT

private slots:
    void init() {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 shell is not installed");
    }

    // The benchmarks print the shell's peak beside the program's: a benchmark of a few hundred
    // MiB that starts the shell must not show in the shell's figure.
    void peakIsTheShellsOwn() {
        std::vector<char> ballast(256u << 20);
        for (size_t i = 0; i < ballast.size(); i += 4096)
            ballast[i] = 1;
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("count.sql"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                "SELECT count(*), sum(i) FROM n;\n");
        f.close();
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const ShellFigures shell = runSqliteShell(dir.filePath(QStringLiteral("empty.sqlite")), script, out);
        QVERIFY2(shell.ok, qPrintable(shell.error));
        QFile o(out);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll().trimmed(), QByteArray("300000,45000150000"));
        QVERIFY2(shell.peakKiB > 0 && shell.peakKiB < 64 * 1024, qPrintable(QString::number(shell.peakKiB)));
        QCOMPARE(ballast[4096], char(1));
    }

    void failedScriptSaysWhy() {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("bad.sql"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SELECT * FROM no_such_table;\n");
        f.close();
        const ShellFigures shell =
            runSqliteShell(dir.filePath(QStringLiteral("empty.sqlite")), script, dir.filePath(QStringLiteral("o")));
        QVERIFY(!shell.ok);
        QVERIFY2(shell.error.contains(QStringLiteral("no_such_table")), qPrintable(shell.error));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqliteShell)
} // namespace sqlite_shell
#include "TestSqliteShell.moc"
