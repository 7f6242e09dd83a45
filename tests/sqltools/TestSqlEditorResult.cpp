/*
 * Checks how rows of variants become CSV and HTML lines, and how a query fills such rows. The
 * first tests build the rows by hand and compare the lines whole, so quotes, separators and tags
 * are fixed to the character. The last one reads from an in-memory SQLite table and hands the rows
 * on to csvLines.
 */
#include "sqltools/SqlEditorResult.h"

#include "TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace sql_editor_result {

using namespace SqlEditorResult;

class TestSqlEditorResult : public QObject {
    Q_OBJECT
private slots:
    void csvForm();
    void htmlFormShowsNullAsNbsp();
    void noRowsNoLines();
    void resultKeepsTenRecords();
};

void TestSqlEditorResult::csvForm() {
    const Rows rows{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    // One line per row and nothing after the last.
    QCOMPARE(csvLines(rows), (QStringList{QStringLiteral("\"a\";=\"b\""), QStringLiteral("\"c\";=\"d\"")}));
    // A null string and an invalid variant both give an empty pair of quotes, so a blank field
    // keeps its place.
    const Rows blank{{QString(), QVariant()}};
    QCOMPARE(csvLines(blank), QStringList{QStringLiteral("\"\";=\"\"")});
}

void TestSqlEditorResult::htmlFormShowsNullAsNbsp() {
    const Rows rows{{QStringLiteral("a"), QVariant()}};
    // The row's line also opens a further row and cell, which the next two lines close.
    QCOMPARE(htmlLines(rows),
             (QStringList{QStringLiteral("<table border=1 width=100%>"), QStringLiteral("<tr>"),
                          QStringLiteral("   <td>a</td><td>&nbsp;</td></tr><tr><td>"), QStringLiteral("</td>"),
                          QStringLiteral("</tr>"), QStringLiteral("</table>")}));
}

void TestSqlEditorResult::noRowsNoLines() {
    QVERIFY(csvLines({}).isEmpty());
    QVERIFY(htmlLines({}).isEmpty());
}

// A large result is not read whole: the editor shows the first ten records.
void TestSqlEditorResult::resultKeepsTenRecords() {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ten"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (N INTEGER)")));
        // 25 rows, so that a read without a limit would fail the count of ten.
        QVERIFY(q.exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 25) "
                                      "INSERT INTO T SELECT n FROM c")));
        Rows rows;
        QString why;
        QVERIFY2(runQuery(db, QStringLiteral("SELECT N FROM T ORDER BY N"), &rows, &why), qPrintable(why));
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.first().first().toInt(), 1);
        QCOMPARE(rows.last().first().toInt(), 10);
        QCOMPARE(csvLines(rows).size(), 10);
    }
    // Comes after the block has destroyed the query and the handle: Qt warns when a connection
    // still in use is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("ten"));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlEditorResult)
} // namespace sql_editor_result
#include "TestSqlEditorResult.moc"
