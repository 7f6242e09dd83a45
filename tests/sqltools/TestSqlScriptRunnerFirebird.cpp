// Literal INSERTs into Firebird through the import: row by row with bound values, which its
// server reads as it reads the literals, a statement of many rows as one statement. Needs the
// server scripts/test-servers.sh starts (TARVELO_TEST_IBASE).
#include "TestMain.h"
#include "TestSupport.h"

#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace sql_script_runner_firebird {

class TestSqlScriptRunnerFirebird : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boundRowsAreTheLiterals();
    void manyRowsInOneStatement();
    void failingRowFailsItsStatementAlone();

private:
    bool connect();
    void createTable(const QString& table, const QString& columns);
    SqlRestoreResult restore(const QString& script);
    QStringList rows(const QString& table, const QString& columns);
    int count(const QString& table);

    QTemporaryDir m_dir;
    TIMPORT_DATA_TO_DATABASE m_module;
    QStringList m_tables;
    QList<SqlStatementFailure> m_failures;
};

#define CONNECT_OR_SKIP()                                                                                              \
    do {                                                                                                               \
        if (!connect())                                                                                                \
            NO_TEST_SERVER(QStringLiteral("TARVELO_TEST_IBASE"));                                                      \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

bool TestSqlScriptRunnerFirebird::connect() {
    const QStringList c = testServerConfig(QStringLiteral("TARVELO_TEST_IBASE"));
    if (c.isEmpty())
        return false;
    QString why;
    [&] {
        QVERIFY2(m_module.connectTo({QStringLiteral("InterBase"), c[0], c[1], c[2], c[3], c[4]}, &why),
                 qPrintable(why));
    }();
    return true;
}

void TestSqlScriptRunnerFirebird::init() {
    m_failures.clear();
    m_tables.clear();
}

void TestSqlScriptRunnerFirebird::cleanup() {
    if (!m_module.isConnected())
        return;
    for (const QString& t : std::as_const(m_tables))
        QSqlQuery(m_module.connection()).exec(QStringLiteral("DROP TABLE ") + t);
    m_module.disconnect();
}

void TestSqlScriptRunnerFirebird::createTable(const QString& table, const QString& columns) {
    QSqlDatabase db = m_module.connection();
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + table);
    QSqlQuery create(db);
    QVERIFY2(create.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns)),
             qPrintable(create.lastError().text()));
    m_tables << table;
}

SqlRestoreResult TestSqlScriptRunnerFirebird::restore(const QString& script) {
    const QString path = m_dir.filePath(QStringLiteral("script.sql"));
    writeBytes(path, script.toUtf8());
    SqlRestoreCallbacks callbacks;
    callbacks.error = [this](const SqlStatementFailure& f) {
        m_failures << f;
        return SqlErrorAction::Continue;
    };
    return m_module.restore(path, callbacks);
}

QStringList TestSqlScriptRunnerFirebird::rows(const QString& table, const QString& columns) {
    QStringList out;
    QSqlQuery q(m_module.connection());
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(columns, table)))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

int TestSqlScriptRunnerFirebird::count(const QString& table) {
    QSqlQuery q(m_module.connection());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Every value as a statement of two rows through the import, and as one-row statements sent as
// they are: the same rows arrive, and a value the server refuses as a literal fails its
// statement. Numbers of every form into whole, exact, float and text columns; texts into columns
// of other types; texts just within and just beyond the length of a short text (bound in a
// smaller form), one longer than a VARCHAR of UTF8 holds, and either side of the longest literal.
void TestSqlScriptRunnerFirebird::boundRowsAreTheLiterals() {
    CONNECT_OR_SKIP();
    const QString columns = QStringLiteral("K INTEGER NOT NULL PRIMARY KEY, I INTEGER, B BIGINT, N NUMERIC(18,4), "
                                           "N2 NUMERIC(6,2), F DOUBLE PRECISION, T VARCHAR(60), V VARCHAR(8), "
                                           "C CHAR(4), L BOOLEAN, D DATE, X BLOB SUB_TYPE TEXT");
    createTable(QStringLiteral("BOUND_A"), columns);
    createTable(QStringLiteral("BOUND_B"), columns);
    // The values after K, one tuple a case.
    QStringList cases;
    for (const char* n : {"5", "05", "+5", "-0", "1e3", ".5", "5.", "-0.0", "1.50", "-2.25e-1", "1234.5678"}) {
        const QString v = QString::fromLatin1(n);
        const bool whole = !v.contains(u'.') && !v.contains(u'e');
        cases << QStringLiteral("%1, %1, %2, %2, %2, %2, 'v', 'c', NULL, NULL, NULL")
                     .arg(whole ? v : QStringLiteral("1"), v);
    }
    for (const char* n : {"9223372036854775807", "-9223372036854775808", "0.0000000000000000001", "1e-308",
                          "1.7976931348623157e308", "-0e0", "1234567890.123456789"})
        cases << QStringLiteral("NULL, NULL, NULL, NULL, %1, %1, NULL, NULL, NULL, NULL, NULL").arg(QLatin1String(n));
    // Numbers the server refuses as literals: too many digits, out of a double's range.
    for (const char* n : {"12345678901234567890", "1e999", "0e400"})
        cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, %1, NULL, NULL, NULL, NULL, NULL").arg(QLatin1String(n));
    cases << QStringLiteral("' 12 ', '-7', '1.25', '12.345', '1e2', 'O''Neil Тормоз', '', 'ab', 'true', '2024-02-29', "
                            "'Фара'");
    cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, '  ', 'ab  ', 'abcd', 'FALSE', NULL, '%1'")
                 .arg(QStringLiteral("long text ").repeated(900));
    // Texts either side of the shortest cast, of two and four bytes a character.
    for (const QString& c : {QString(QChar(0x0424)), QStringLiteral("\U0001F600")})
        for (const int n : {255, 256})
            cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '%1'")
                         .arg(c.repeated(n));
    // Texts either side of the longest literal: the longer one the server refuses.
    for (const int n : {16383, 16384})
        cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '%1'")
                     .arg(QStringLiteral("Ф").repeated(n));
    cases << QStringLiteral("'7 OR 1=1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");
    cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, 'abcdefghi', NULL, NULL, NULL, NULL");
    cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'abcde', NULL, NULL, NULL");
    cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'maybe', NULL, NULL");
    cases << QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2023-02-29', NULL");

    const QString head = QStringLiteral("INSERT INTO %1 (K, I, B, N, N2, F, T, V, C, L, D, X) VALUES ");
    QString script;
    QList<int> refused;
    QSqlQuery plain(m_module.connection());
    for (int i = 0; i < cases.size(); ++i) {
        script += head.arg(QStringLiteral("BOUND_A")) +
                  QStringLiteral("(%1, %2), (%3, %2);\r\n").arg(i + 1).arg(cases[i]).arg(i + 1001);
        bool ok = true;
        for (const int k : {i + 1, i + 1001})
            ok =
                plain.exec(head.arg(QStringLiteral("BOUND_B")) + QStringLiteral("(%1, %2)").arg(k).arg(cases[i])) && ok;
        if (!ok)
            refused << i + 1;
    }
    const SqlRestoreResult r = restore(script);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QList<int> failedLines;
    for (const SqlStatementFailure& f : std::as_const(m_failures))
        failedLines << f.line;
    QCOMPARE(failedLines, refused);
    QCOMPARE(refused.size(), 9);
    QCOMPARE(r.done, cases.size() - refused.size());
    const QString select = QStringLiteral("K, I, B, N, N2, F, T, V, C, L, D, X");
    const QStringList a = rows(QStringLiteral("BOUND_A"), select);
    QCOMPARE(a.size(), 2 * (cases.size() - refused.size()));
    QCOMPARE(a, rows(QStringLiteral("BOUND_B"), select));
}

// The dump's link table: 100,000 rows in one INSERT, one of them holding a text longer than a
// VARCHAR of Firebird holds. One statement done, every row there.
void TestSqlScriptRunnerFirebird::manyRowsInOneStatement() {
    CONNECT_OR_SKIP();
    createTable(QStringLiteral("LINKS"), QStringLiteral("A INTEGER, B VARCHAR(20), C BLOB SUB_TYPE TEXT"));
    // Longer than a VARCHAR holds, within what a literal holds.
    const QString longText = QStringLiteral("Фара ліва ").repeated(1600);
    QString script = QStringLiteral("INSERT INTO LINKS (A, B, C) VALUES (0, 'long', '%1')").arg(longText);
    const int rowCount = 100000;
    for (int i = 1; i < rowCount; ++i)
        script += QStringLiteral(",(%1, '%1', NULL)").arg(i);
    script += QStringLiteral(";\r\n");
    QElapsedTimer timer;
    timer.start();
    const SqlRestoreResult r = restore(script);
    qInfo("%d rows in %lld ms", rowCount, qint64(timer.elapsed()));
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.value(0).message));
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(r.done, 1);
    QCOMPARE(count(QStringLiteral("LINKS")), rowCount);
    QCOMPARE(rows(QStringLiteral("LINKS"), QStringLiteral("A, B, C")).value(0), QStringLiteral("0|long|") + longText);
    QCOMPARE(rows(QStringLiteral("LINKS"), QStringLiteral("SUM(A), COUNT(C)")),
             QStringList{QStringLiteral("%1|1").arg(qint64(rowCount) * (rowCount - 1) / 2)});
}

// A row the server refuses fails its statement: none of that statement's rows stay, the message
// says which row it was, and the statements around it in the same batch keep theirs.
void TestSqlScriptRunnerFirebird::failingRowFailsItsStatementAlone() {
    CONNECT_OR_SKIP();
    createTable(QStringLiteral("KEYED"), QStringLiteral("K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10)"));
    const SqlRestoreResult r =
        restore(QStringLiteral("INSERT INTO KEYED (K, V) VALUES (1, 'a');\r\n"
                               "INSERT INTO KEYED (K, V) VALUES (2, 'b'), (1, 'dup'), (3, 'c');\r\n"
                               "INSERT INTO KEYED (K, V) VALUES (4, 'd'), (5, 'e');\r\n"));
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(r.done, 2);
    QCOMPARE(r.failed, 1);
    QCOMPARE(m_failures.size(), 1);
    QCOMPARE(m_failures[0].line, 2);
    QVERIFY2(m_failures[0].message.contains(QStringLiteral("row 2 of the statement's 3")),
             qPrintable(m_failures[0].message));
    QCOMPARE(rows(QStringLiteral("KEYED"), QStringLiteral("K, V")),
             (QStringList{QStringLiteral("1|a"), QStringLiteral("4|d"), QStringLiteral("5|e")}));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptRunnerFirebird)
} // namespace sql_script_runner_firebird
#include "TestSqlScriptRunnerFirebird.moc"
