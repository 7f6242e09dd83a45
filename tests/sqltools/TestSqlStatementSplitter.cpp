#include "sqltools/SqlStatementSplitter.h"

#include "TestMain.h"

#include <QTest>

namespace sql_statement_splitter {

namespace {
struct SplitCase {
    QString script;
    QStringList statements;
    QList<int> lines = {};
    SqlDialect dialect = SqlDialect::Standard;
};
} // namespace

class TestSqlStatementSplitter : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void chunkBoundariesDoNotMatter();
    void backquotedNamesDoubleQuoted_data();
    void backquotedNamesDoubleQuoted();
};

void TestSqlStatementSplitter::split_data() {
    QTest::addColumn<SplitCase>("c");
    const QString cr(QChar(13));
    QTest::addRow("two statements, last without ';'")
        << SplitCase{"INSERT INTO t VALUES (1);\r\nINSERT INTO t VALUES (2)",
                     {"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (2)"},
                     {1, 2}};
    QTest::addRow("';' inside quotes") << SplitCase{"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);",
                                                    {"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"}};
    QTest::addRow("doubled quote stays in the text")
        << SplitCase{"INSERT INTO t VALUES ('O''Neil;');SELECT 1", {"INSERT INTO t VALUES ('O''Neil;')", "SELECT 1"}};
    QTest::addRow("line break inside a value, lines counted")
        << SplitCase{"INSERT INTO t VALUES ('a\nb;\rc');\r\nINSERT INTO t VALUES (2);",
                     {"INSERT INTO t VALUES ('a\nb;\rc')", "INSERT INTO t VALUES (2)"},
                     {1, 4}};
    // The converter's first line: a table definition inside a comment with lone CRs, and its
    // count line at the end; neither is a statement.
    QTest::addRow("converter script") << SplitCase{
        "/* START Create table [T] : x */" + cr + "/*" + cr + "SET @E=InnoDB; --- for example " + cr +
            "CREATE TABLE `T` (" + cr + ") ENGINE=@E;" + cr + "*/" + cr + "/* END Create table [T] */" + cr + cr +
            "\r\nINSERT INTO `T` (`A`) VALUES (1);\r\n" + cr + "/* COUNT INSERT : 1 */\r\n",
        {"INSERT INTO `T` (`A`) VALUES (1)"},
        {10}};
    QTest::addRow("line comments") << SplitCase{
        "-- one; two\nSELECT 1; -- three;\nSELECT 2 -- x\n;", {"SELECT 1", "SELECT 2"}, {2, 3}};
    QTest::addRow("comment marks inside quotes")
        << SplitCase{"INSERT INTO t VALUES ('--', '/*', '#');", {"INSERT INTO t VALUES ('--', '/*', '#')"}};
    QTest::addRow("block comment between tokens") << SplitCase{"SELECT/*;*/1;", {"SELECT 1"}};
    QTest::addRow("minus and division stay") << SplitCase{"SELECT 4-2, 6/3;", {"SELECT 4-2, 6/3"}};
    QTest::addRow("empty statements dropped") << SplitCase{";;  \r\n ; /* c */ ;", {}};
    QTest::addRow("standard: backslash is a plain character")
        << SplitCase{"INSERT INTO t VALUES ('a\\');SELECT 1", {"INSERT INTO t VALUES ('a\\')", "SELECT 1"}};
    QTest::addRow("mysql: backslash escapes a quote")
        << SplitCase{"INSERT INTO t VALUES ('a\\';b', \"c\\\"\");SELECT 1",
                     {"INSERT INTO t VALUES ('a\\';b', \"c\\\"\")", "SELECT 1"},
                     {},
                     SqlDialect::MySql};
    QTest::addRow("mysql: backslash before backquote inside text")
        << SplitCase{"INSERT INTO `t` VALUES ('x\\`y');", {"INSERT INTO `t` VALUES ('x\\`y')"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: '#' comment and '--' needs a blank")
        << SplitCase{"# c;\nSELECT 5--1;-- c;\nSELECT 2;", {"SELECT 5--1", "SELECT 2"}, {2, 3}, SqlDialect::MySql};
    // "--" opens a comment in MySQL only before white space; what follows the dashes must reach
    // the server as the dashes saw it ("SELECT 5 --/**/2" is 7 there).
    QTest::addRow("mysql: '--' before a block comment")
        << SplitCase{"SELECT 5 --/**/2;", {"SELECT 5 --/**/ 2"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: '--' before a '#' comment")
        << SplitCase{"SELECT 5 --#x;\n2;", {"SELECT 5 --/**/\n2"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: '---' then a blank: a comment from the second dash")
        << SplitCase{"SELECT 5 --- 1;\n2;", {"SELECT 5 -/**/\n2"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: dashes without a blank stay")
        << SplitCase{"SELECT 5 ----2;", {"SELECT 5 ----2"}, {}, SqlDialect::MySql};
    QTest::addRow("postgresql: dollar-quoted body") << SplitCase{
        "CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql;SELECT $1",
        {"CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql", "SELECT $1"},
        {},
        SqlDialect::PostgreSql};
}

void TestSqlStatementSplitter::split() {
    QFETCH(SplitCase, c);
    const QList<SqlStatement> got = SqlStatementSplitter::split(c.script, c.dialect);
    QStringList texts;
    QList<int> lines;
    for (const SqlStatement& s : got) {
        texts << s.text;
        lines << s.line;
    }
    QCOMPARE(texts, c.statements);
    if (!c.lines.isEmpty())
        QCOMPARE(lines, c.lines);
}

void TestSqlStatementSplitter::chunkBoundariesDoNotMatter() {
    const QString script = QStringLiteral("-- c\r\nINSERT INTO t VALUES ('a''b;', 'x\\'); /* k; */ SELECT 2-1\r\n;"
                                          "INSERT INTO t VALUES ('\r\n');");
    const QList<SqlStatement> whole = SqlStatementSplitter::split(script, SqlDialect::Standard);
    QCOMPARE(whole.size(), 3);
    for (int size = 1; size <= 5; ++size) {
        SqlStatementSplitter s(SqlDialect::Standard);
        for (int i = 0; i < script.size(); i += size)
            s.feed(QStringView(script).mid(i, size));
        s.finish();
        for (const SqlStatement& w : whole) {
            QVERIFY(s.hasStatement());
            const SqlStatement got = s.take();
            QCOMPARE(got.text, w.text);
            QCOMPARE(got.line, w.line);
        }
        QVERIFY(!s.hasStatement());
    }
}

void TestSqlStatementSplitter::backquotedNamesDoubleQuoted_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("backslashIsPlain");
    QTest::addColumn<QString>("sent");
    const int std = int(SqlDialect::Standard);
    const int pg = int(SqlDialect::PostgreSql);
    QTest::addRow("the dump's INSERT")
        << "INSERT INTO `CARS_MANUFACTURER` (`MFA_ID`, `MFA_BRAND`) VALUES (1, 'AUDI')" << pg << true
        << "INSERT INTO \"CARS_MANUFACTURER\" (\"MFA_ID\", \"MFA_BRAND\") VALUES (1, 'AUDI')";
    QTest::addRow("no backquote: as it is")
        << "UPDATE \"T\" SET \"A\" = 'x'" << pg << true << "UPDATE \"T\" SET \"A\" = 'x'";
    QTest::addRow("backquotes inside literals stay") << "INSERT INTO `T` VALUES ('`a`', 'it''s `b`')" << std << true
                                                     << "INSERT INTO \"T\" VALUES ('`a`', 'it''s `b`')";
    QTest::addRow("inside a double-quoted name")
        << "SELECT \"a`b\" FROM `T`" << std << true << "SELECT \"a`b\" FROM \"T\"";
    QTest::addRow("a double quote in the name doubled, a doubled backquote single")
        << "SELECT `a\"b`, `c``d` FROM t" << std << true << "SELECT \"a\"\"b\", \"c`d\" FROM t";
    QTest::addRow("standard: a backslash ends nothing") << "SELECT 'a\\', `b`" << std << true << "SELECT 'a\\', \"b\"";
    QTest::addRow("postgresql: E'' takes backslash escapes")
        << "SELECT E'a\\' `b`', `c`" << pg << true << "SELECT E'a\\' `b`', \"c\"";
    QTest::addRow("postgresql: a word ending in E is no escape prefix")
        << "SELECT 1 WHERE n LIKE'a\\' OR `b`" << pg << true << "SELECT 1 WHERE n LIKE'a\\' OR \"b\"";
    QTest::addRow("postgresql: every '' takes escapes without standard strings")
        << "SELECT 'a\\' `b`', `c`" << pg << false << "SELECT 'a\\' `b`', \"c\"";
    QTest::addRow("postgresql: dollar-quoted body stays")
        << "SELECT $f$ `a` $f$, `b`, $1" << pg << true << "SELECT $f$ `a` $f$, \"b\", $1";
    QTest::addRow("unclosed backquote left to the server") << "SELECT `a, 'b'" << std << true << "SELECT `a, 'b'";
}

void TestSqlStatementSplitter::backquotedNamesDoubleQuoted() {
    QFETCH(QString, statement);
    QFETCH(int, dialect);
    QFETCH(bool, backslashIsPlain);
    QFETCH(QString, sent);
    SqlReading reading;
    reading.backslashEscapes = !backslashIsPlain;
    QCOMPARE(doubleQuoteBackquotedNames(statement, SqlDialect(dialect), reading), sent);
}

TARVELO_TEST_GUILESS_MAIN(TestSqlStatementSplitter)
} // namespace sql_statement_splitter
#include "TestSqlStatementSplitter.moc"
