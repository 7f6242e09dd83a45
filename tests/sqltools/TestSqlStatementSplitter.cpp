/*
 * Feeds SQL scripts to SqlStatementSplitter and compares the statements that come out with tables
 * of expected ones, for five dialects. splitInChunks drives the splitter through feed, finish and
 * take and flattens the result into a Split that QCOMPARE can read field by field. Each test
 * function takes its rows from the matching _data function, so a new case is normally a new row.
 * The same scripts are fed again in small pieces, since the splitter must give one result wherever
 * the input is cut. The last tests follow the backslash reading from statement to statement and
 * check doubleQuoteBackquotedNames, which rewrites a statement under such a reading.
 */
#include "sqltools/SqlStatementSplitter.h"

#include "TestMain.h"

#include <QTest>

namespace sql_statement_splitter {

namespace {
// One row of split_data. An empty lines or units list means that part isn't compared with the row,
// while statements and failsAt are compared for every row. In a row that fails, statements holds
// what must still come out before the failure.
struct SplitCase {
    QString script;
    QStringList statements; // "~" before a statement passed over
    QList<int> lines = {};
    // Rows that give no dialect run as Standard, where a backslash in a text is a plain character.
    SqlDialect dialect = SqlDialect::Standard;
    int failsAt = 0; // the line where the split fails, 0: it does not
    QList<int> units = {}; // what the client reads at once, counted from 0 (compared when given)
};

// Gives the "%s" of row names built in a loop, so that the same script under several dialects gets
// distinct names. Standard has no case of its own and comes out through default.
const char* dialectName(SqlDialect d) {
    switch (d) {
    case SqlDialect::MySql: return "mysql";
    case SqlDialect::PostgreSql: return "postgresql";
    case SqlDialect::Sqlite: return "sqlite";
    case SqlDialect::Firebird: return "firebird";
    default: return "standard";
    }
}

// What one run of the splitter gave, as parallel lists: texts, lines and units at the same index
// belong to the same statement. readings has one letter per statement with an optional star after
// it, so its length can be greater than the number of statements.
struct Split {
    QStringList texts;
    QList<int> lines;
    QList<int> units;
    QString readings; // per statement: e (backslash escapes), s (standard), ? (not known); * sets it
    int failsAt = 0;
};

// Runs a whole script through a new splitter in slices of size characters. A size above the
// script's length makes it a single feed, and the last slice is simply shorter, as mid stops at
// the end. The size must be positive, or the loop would not advance.
Split splitInChunks(const QString& script, SqlDialect dialect, qsizetype size, bool asWritten = false) {
    SqlStatementSplitter s(dialect, defaultReading(dialect), asWritten);
    for (qsizetype i = 0; i < script.size(); i += size)
        s.feed(QStringView(script).mid(i, size));
    // Has to come before the statements are counted: a last statement with no terminator, or a
    // text left open, is settled only when the input is known to be over.
    s.finish();
    Split out;
    // The queue is emptied even when the splitter has failed, because the statements before the
    // failure are part of the expected result.
    while (s.hasStatement()) {
        const SqlStatement st = s.take();
        out.texts << (st.kind == SqlStatement::Kind::PassedOver ? u'~' + st.text : st.text);
        out.lines << st.line;
        out.units << st.unit;
        // Whether the reading is known is asked first; when it isn't, backslashEscapes plays no
        // part and the letter is "?". The letter is the reading the statement itself was split
        // under, and the star marks a change that applies from the next one.
        out.readings += !st.reading.known ? u'?' : st.reading.backslashEscapes ? u'e' : u's';
        if (st.setsReading)
            out.readings += u'*';
    }
    // 0 stands for no failure and line numbers start at 1, so the two can't be confused. A failure
    // without a message becomes -1, which no row expects, so every refusal tested here must also
    // explain itself.
    out.failsAt = s.failed() ? s.failureLine() : 0;
    if (s.failed() && s.failure().isEmpty())
        out.failsAt = -1;
    return out;
}
} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and calls it once per
// row. The column names given to addColumn must match the names in QFETCH.
class TestSqlStatementSplitter : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void chunkBoundariesDoNotMatter_data();
    void chunkBoundariesDoNotMatter();
    void programScriptsKeepTheirLineEnds();
    void readingFollowsTheScript_data();
    void readingFollowsTheScript();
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
    // The comment leaves one space behind. Without it the tokens on either side would join into
    // "SELECT1".
    QTest::addRow("block comment between tokens") << SplitCase{"SELECT/*;*/1;", {"SELECT 1"}};
    QTest::addRow("minus and division stay") << SplitCase{"SELECT 4-2, 6/3;", {"SELECT 4-2, 6/3"}};
    QTest::addRow("empty statements dropped") << SplitCase{";;  \r\n ; /* c */ ;", {}};
    // The quote after the backslash closes the text, so the next ';' ends the statement. The MySQL
    // row after this one has the opposite rule: there \' stays inside the text and the ';' after
    // it is data.
    QTest::addRow("standard: backslash is a plain character")
        << SplitCase{"INSERT INTO t VALUES ('a\\');SELECT 1", {"INSERT INTO t VALUES ('a\\')", "SELECT 1"}};
    QTest::addRow("mysql: backslash escapes a quote")
        << SplitCase{"INSERT INTO t VALUES ('a\\';b', \"c\\\"\");SELECT 1",
                     {"INSERT INTO t VALUES ('a\\';b', \"c\\\"\")", "SELECT 1"},
                     {},
                     SqlDialect::MySql};
    QTest::addRow("mysql: backslash before backquote inside text")
        << SplitCase{"INSERT INTO `t` VALUES ('x\\`y');", {"INSERT INTO `t` VALUES ('x\\`y')"}, {}, SqlDialect::MySql};
    // "5--1" is five minus minus one for MySQL, so both dashes must stay. The "-- c;" on the same
    // line has its blank and goes, together with the ';' in it.
    QTest::addRow("mysql: '#' comment and '--' needs a blank")
        << SplitCase{"# c;\nSELECT 5--1;-- c;\nSELECT 2;", {"SELECT 5--1", "SELECT 2"}, {2, 3}, SqlDialect::MySql};
    // "--" opens a comment in MySQL only before white space; what follows the dashes must reach
    // the server as the dashes saw it ("SELECT 5 --/**/2" is 7 there).
    QTest::addRow("mysql: '--' before a block comment")
        << SplitCase{"SELECT 5 --/**/2;", {"SELECT 5 --/**/ 2"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: '--' before a '#' comment")
        << SplitCase{"SELECT 5 --#x;\n2;", {"SELECT 5 --/**/\n2"}, {}, SqlDialect::MySql};
    // The first dash has no blank after the second, so it is a minus; the second and third with
    // their blank open the comment. What is left must still mean 5 - 2.
    QTest::addRow("mysql: '---' then a blank: a comment from the second dash")
        << SplitCase{"SELECT 5 --- 1;\n2;", {"SELECT 5 -/**/\n2"}, {}, SqlDialect::MySql};
    QTest::addRow("mysql: dashes without a blank stay")
        << SplitCase{"SELECT 5 ----2;", {"SELECT 5 ----2"}, {}, SqlDialect::MySql};
    // The ';' signs between the two $body$ tags are text. The $1 at the end shows that a dollar
    // with a digit after it is a parameter and opens no body.
    QTest::addRow("postgresql: dollar-quoted body") << SplitCase{
        "CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql;SELECT $1",
        {"CREATE FUNCTION f() RETURNS int AS $body$ BEGIN RETURN 1; END; $body$ LANGUAGE plpgsql", "SELECT $1"},
        {},
        SqlDialect::PostgreSql};

    // Each target's scripts as its own client reads them: nothing hidden in a text, a comment or
    // a body runs on its own.
    const SqlDialect pg = SqlDialect::PostgreSql;
    const SqlDialect my = SqlDialect::MySql;
    const SqlDialect lite = SqlDialect::Sqlite;
    const SqlDialect fb = SqlDialect::Firebird;
    // The E prefix makes \' an escaped quote although plain texts are read without escapes here.
    // Read as a plain text it would end after "it\", and the DROP would come out as a statement of
    // its own.
    QTest::addRow("postgresql: escape string holds a quote and ';'")
        << SplitCase{"INSERT INTO NOTES VALUES (1, E'it\\'s; DROP TABLE KEEPME; --');",
                     {"INSERT INTO NOTES VALUES (1, E'it\\'s; DROP TABLE KEEPME; --')"}, {}, pg};
    QTest::addRow("postgresql: escape string ends before the next statement")
        << SplitCase{"INSERT INTO NOTES VALUES (1, E'it\\'s');\nINSERT INTO NOTES VALUES (2, 'b');",
                     {"INSERT INTO NOTES VALUES (1, E'it\\'s')", "INSERT INTO NOTES VALUES (2, 'b')"}, {1, 2}, pg};
    QTest::addRow("postgresql: block comments nest")
        << SplitCase{"/* outer /* inner */ ; DROP TABLE KEEPME; */ SELECT 1;", {"SELECT 1"}, {}, pg};
    // With the setting off, \' in a plain text is an escape, so the DROP stays data. Once it is on
    // again, the backslash in 'C:\' is plain and the quote closes the text. The setting is
    // recognised with '=' and with TO, with and without SESSION, and with a quoted value.
    QTest::addRow("postgresql: the script's own standard_conforming_strings")
        << SplitCase{"SET standard_conforming_strings = off;\nINSERT INTO NOTES VALUES (1, 'x\\'; DROP TABLE KEEPME; --');\n"
                     "SET SESSION standard_conforming_strings TO 'on';\nINSERT INTO NOTES VALUES (2, 'C:\\');",
                     {"SET standard_conforming_strings = off",
                      "INSERT INTO NOTES VALUES (1, 'x\\'; DROP TABLE KEEPME; --')",
                      "SET SESSION standard_conforming_strings TO 'on'", "INSERT INTO NOTES VALUES (2, 'C:\\')"},
                     {1, 2, 3, 4}, pg};
    QTest::addRow("postgresql: a setting not known that changes the split")
        << SplitCase{"SELECT 1;\nRESET ALL;\nINSERT INTO NOTES VALUES (1, 'x\\'); DROP TABLE KEEPME; --');",
                     {"SELECT 1", "RESET ALL"}, {}, pg, 3};
    QTest::addRow("postgresql: a setting not known that splits alike")
        << SplitCase{"SET LOCAL standard_conforming_strings = off;\nSELECT 'x';", {"SET LOCAL standard_conforming_strings = off", "SELECT 'x'"}, {}, pg};
    // A U& text takes its backslash as plain even with the setting off, so U&'a\' is complete.
    // Inside $q$ another tag such as $x$ neither closes the body nor opens one.
    QTest::addRow("postgresql: U& string and dollar bodies")
        << SplitCase{"SET standard_conforming_strings = off;\nSELECT U&'a\\'; SELECT $q$ ; $x$ ; $q$, $1;",
                     {"SET standard_conforming_strings = off", "SELECT U&'a\\'", "SELECT $q$ ; $x$ ; $q$, $1"}, {}, pg};
    QTest::addRow("postgresql: BEGIN ATOMIC body")
        << SplitCase{"CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql\nBEGIN ATOMIC\n  INSERT INTO LOG VALUES (1);\n"
                     "  DELETE FROM KEEPME;\n  SELECT CASE WHEN true THEN 1 END;\nEND;\nSELECT f();",
                     {"CREATE OR REPLACE FUNCTION f() RETURNS int LANGUAGE sql\nBEGIN ATOMIC\n  INSERT INTO LOG VALUES (1);\n"
                      "  DELETE FROM KEEPME;\n  SELECT CASE WHEN true THEN 1 END;\nEND",
                      "SELECT f()"}, {1, 7}, pg};
    QTest::addRow("postgresql: no end inside parentheses")
        << SplitCase{"SELECT (1; DROP TABLE KEEPME; 2);", {"SELECT (1; DROP TABLE KEEPME; 2)"}, {}, pg};
    // These lines end at their line end and need no ';'. They are reported as passed over, with
    // the backslash in their text, so that they still show up in order with their line.
    QTest::addRow("postgresql: restrict lines passed over")
        << SplitCase{"\\restrict abc\nSELECT 1;\n\\unrestrict abc\n",
                     {"~\\restrict abc", "SELECT 1", "~\\unrestrict abc"}, {1, 2, 3}, pg};
    QTest::addRow("postgresql: other psql commands refused")
        << SplitCase{"SELECT 1;\n\\connect other\nDROP TABLE KEEPME;", {"SELECT 1"}, {}, pg, 2};
    QTest::addRow("postgresql: a psql command inside a statement")
        << SplitCase{"SELECT 1;\nSELECT 2 \\g\n;", {"SELECT 1"}, {}, pg, 2};
    // The rows of such a COPY would follow in the script as data, not as SQL, so the split stops
    // at the COPY itself instead of reading "1" and "\." as a statement.
    QTest::addRow("postgresql: COPY from the script refused")
        << SplitCase{"SELECT 1;\nCOPY NOTES (A) FROM stdin;\n1\n\\.\n", {"SELECT 1"}, {}, pg, 2};
    QTest::addRow("postgresql: MySQL conditional comment passed over")
        << SplitCase{"/*!40000 DROP TABLE KEEPME */;\nSELECT 1\n/*!1 x */;", {"~/*!40000 DROP TABLE KEEPME */", "SELECT 1", "~/*!1 x */"},
                     {1, 2, 3}, pg};
    // A q text closes only at its closing character followed by a quote: "}'" for an opening
    // brace, the same character again for others such as '!'. The quotes in "it's" and "a'b" are
    // therefore data.
    QTest::addRow("firebird: q'' strings")
        << SplitCase{"INSERT INTO NOTES VALUES (1, q'{it's; DROP TABLE KEEPME; --}');\nSELECT q'!a'b!' FROM RDB$DATABASE;",
                     {"INSERT INTO NOTES VALUES (1, q'{it's; DROP TABLE KEEPME; --}')", "SELECT q'!a'b!' FROM RDB$DATABASE"},
                     {1, 2}, fb};
    // Each SET TERM is ended by the terminator in force before it: ';' for the first, '^' for the
    // second. Both only steer the split and don't appear in the result, not even as passed over.
    QTest::addRow("firebird: SET TERM around a block")
        << SplitCase{"SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN\n  INSERT INTO LOG VALUES (1);\n  DELETE FROM KEEPME;\nEND^\n"
                     "SET TERM ;^\nSELECT 1 FROM RDB$DATABASE;",
                     {"EXECUTE BLOCK AS BEGIN\n  INSERT INTO LOG VALUES (1);\n  DELETE FROM KEEPME;\nEND",
                      "SELECT 1 FROM RDB$DATABASE"}, {2, 7}, fb};
    QTest::addRow("firebird: a body without SET TERM refused")
        << SplitCase{"SELECT 1 FROM RDB$DATABASE;\nCREATE TRIGGER T FOR NOTES AFTER INSERT AS\nBEGIN\n  DELETE FROM KEEPME;\nEND;",
                     {"SELECT 1 FROM RDB$DATABASE"}, {}, fb, 2};
    QTest::addRow("firebird: an execute block without SET TERM refused")
        << SplitCase{"EXECUTE BLOCK AS BEGIN INSERT INTO LOG VALUES (1); DELETE FROM KEEPME; END;", {}, {}, fb, 1};
    QTest::addRow("firebird: isql's own settings passed over, its commands refused")
        << SplitCase{"SET SQL DIALECT 3;\nSET AUTODDL OFF;\nCOMMIT WORK;\nINPUT other.sql;\nDROP TABLE KEEPME;",
                     {"~SET SQL DIALECT 3", "~SET AUTODDL OFF", "COMMIT WORK"}, {}, fb, 4};
    QTest::addRow("sqlite: trigger body is one statement")
        << SplitCase{"CREATE TRIGGER T AFTER INSERT ON NOTES BEGIN\n  INSERT INTO LOG VALUES (';');\n  DELETE FROM KEEPME;\nEND;\n"
                     "INSERT INTO NOTES VALUES (1);",
                     {"CREATE TRIGGER T AFTER INSERT ON NOTES BEGIN\n  INSERT INTO LOG VALUES (';');\n  DELETE FROM KEEPME;\nEND",
                      "INSERT INTO NOTES VALUES (1)"}, {1, 5}, lite};
    QTest::addRow("sqlite: bracketed names")
        << SplitCase{"SELECT [a;b] FROM t;", {"SELECT [a;b] FROM t"}, {}, lite};
    QTest::addRow("sqlite: the shell's # lines left out, its dot commands refused")
        << SplitCase{"# DROP TABLE KEEPME;\nSELECT 1; -- c;\n# DROP TABLE KEEPME;\n.read other.sql\nDROP TABLE KEEPME;",
                     {"SELECT 1"}, {2}, lite, 4};
    QTest::addRow("sqlite: a trigger not ended")
        << SplitCase{"CREATE TRIGGER T AFTER INSERT ON NOTES BEGIN\n  DELETE FROM KEEPME;", {}, {}, lite, 1};
    // The word is taken in either case, and its line is not a statement. With "//" in force the
    // ';' in the body are plain text; the blank before "//" is trimmed from the result.
    QTest::addRow("mysql: DELIMITER around a procedure")
        << SplitCase{"DELIMITER //\nCREATE PROCEDURE p() BEGIN\n  INSERT INTO LOG VALUES (1);\n  DELETE FROM KEEPME;\nEND //\n"
                     "delimiter ;\nCALL p();",
                     {"CREATE PROCEDURE p() BEGIN\n  INSERT INTO LOG VALUES (1);\n  DELETE FROM KEEPME;\nEND", "CALL p()"},
                     {2, 7}, my};
    QTest::addRow("mysql: DELIMITER after a statement on its line refused")
        << SplitCase{"SELECT 1; DELIMITER ;;\nSELECT 2;;", {"SELECT 1"}, {}, my, 1};
    QTest::addRow("mysql: DELIMITER inside a statement refused")
        << SplitCase{"SELECT 1,\n  delimiter //\nSELECT 2//", {}, {}, my, 2};
    QTest::addRow("mysql: a body without DELIMITER refused")
        << SplitCase{"CREATE PROCEDURE p() BEGIN\n  DELETE FROM KEEPME;\nEND;", {}, {}, my, 1};
    // The server decides by version whether to run these, so their text goes to it unchanged. The
    // trigger is spread over two such comments, and the ';' in the second would cut it if
    // DELIMITER had not changed the terminator.
    QTest::addRow("mysql: conditional comments are sent")
        << SplitCase{"/*!40000 INSERT INTO NOTES VALUES (1) */;\nDELIMITER ;;\n/*!50003 CREATE*/ /*!50003 TRIGGER T AFTER INSERT ON "
                     "NOTES FOR EACH ROW BEGIN INSERT INTO LOG VALUES (2); END */;;\nDELIMITER ;",
                     {"/*!40000 INSERT INTO NOTES VALUES (1) */",
                      "/*!50003 CREATE*/ /*!50003 TRIGGER T AFTER INSERT ON NOTES FOR EACH ROW BEGIN INSERT INTO LOG VALUES "
                      "(2); END */"}, {1, 3}, my};
    // Settings inside conditional comments count too. While NO_BACKSLASH_ESCAPES holds, 'a\' is a
    // complete text. The mode saved in @OLD_SQL_MODE is remembered, so putting it back brings
    // escapes back and the ';' in 'b\';c' is data again.
    QTest::addRow("mysql: the script's own NO_BACKSLASH_ESCAPES")
        << SplitCase{"/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */;\n"
                     "INSERT INTO NOTES VALUES ('a\\');\nSELECT 1;\n/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                     "INSERT INTO NOTES VALUES ('b\\';c');",
                     {"/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_BACKSLASH_ESCAPES' */",
                      "INSERT INTO NOTES VALUES ('a\\')", "SELECT 1", "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */",
                      "INSERT INTO NOTES VALUES ('b\\';c')"}, {}, my};
    QTest::addRow("mysql: a sql_mode not known that changes the split")
        << SplitCase{"SET sql_mode = @FROM_ELSEWHERE;\nINSERT INTO NOTES VALUES ('a\\'); DROP TABLE KEEPME; -- ');",
                     {"SET sql_mode = @FROM_ELSEWHERE"}, {}, my, 2};
    QTest::addRow("mysql: ANSI_QUOTES name with a backslash refused")
        << SplitCase{"SET sql_mode = 'ANSI';\nSELECT \"a\\\"; DROP TABLE KEEPME; --\";",
                     {"SET sql_mode = 'ANSI'"}, {}, my, 2};
    QTest::addRow("mysql: client commands refused")
        << SplitCase{"SELECT 1;\nsource other.sql;\nDROP TABLE KEEPME;", {"SELECT 1"}, {}, my, 2};
    QTest::addRow("mysql: a backslash command refused")
        << SplitCase{"SELECT 1;\n\\! rm -rf x\nSELECT \\N;", {"SELECT 1"}, {}, my, 2};
    // Numbers, names and parameters as each server's scanner reads them.
    QTest::addRow("postgresql: a number before a dollar quote")
        << SplitCase{"SELECT 1$a$; DROP TABLE keepme; $a$, $a$x$a$;",
                     {"SELECT 1$a$; DROP TABLE keepme; $a$, $a$x$a$"}, {}, pg};
    QTest::addRow("postgresql: an odd number of tags after a number")
        << SplitCase{"SELECT 1$a$ ; $a$;\nSELECT 2;", {"SELECT 1$a$ ; $a$", "SELECT 2"}, {1, 2}, pg};
    // After "1" the letter e starts a name, and dollars are part of a name, so $a$ opens no body.
    // In the same way the e glued to $1 is no escape prefix: '\' is a whole text, and the DROP
    // after it really is a separate statement.
    QTest::addRow("postgresql: a name glued to a number or a parameter opens no text")
        << SplitCase{"SELECT 1e$a$; SELECT $1e'\\'; DROP TABLE keepme; --';",
                     {"SELECT 1e$a$", "SELECT $1e'\\'", "DROP TABLE keepme"}, {}, pg};
    // In "1e5$a$" the name begun by e takes in the digits and dollars, so the ';' ends the
    // statement. In "1e+5$a$" the sign breaks that name, so $a$ opens a body and the ';' between
    // the tags is text.
    QTest::addRow("postgresql: a name glued to a number's digits outlasts its exponent")
        << SplitCase{"SELECT 1e5$a$; SELECT 1e+5$a$;$a$;", {"SELECT 1e5$a$", "SELECT 1e+5$a$;$a$"}, {}, pg};
    QTest::addRow("postgresql: a parameter is no name of a function's head")
        << SplitCase{"CREATE $1 FUNCTION f() BEGIN ATOMIC SELECT 1; END;\nSELECT 2;",
                     {"CREATE $1 FUNCTION f() BEGIN ATOMIC SELECT 1; END", "SELECT 2"}, {}, pg};
    // The shell finds the end of what it reads at once by the characters alone: a quote there
    // would run on to the end of the script, and it would run nothing.
    QTest::addRow("sqlite: a Tcl variable that holds quotes or ';' refused")
        << SplitCase{"SELECT $c(x);\nSELECT :b(');\nSELECT $a(x;y) AS q;\nSELECT 3;", {"SELECT $c(x)"}, {}, lite, 2};
    // The q opens its text even when a letter stands before it. Everything up to "}'" is one
    // value, so the DELETE inside it must not be split off.
    QTest::addRow("firebird: a q-string glued to a name")
        << SplitCase{"SELECT xq'{'; DELETE FROM KEEPME; '}' FROM RDB$DATABASE;",
                     {"SELECT xq'{'; DELETE FROM KEEPME; '}' FROM RDB$DATABASE"}, {}, fb};
    // Line ends and blanks as each client and server read them.
    const QString lonelyCr = "INSERT INTO NOTES VALUES (1, 'before');\r\n-- a note\rDELETE FROM KEEPME;\r\n"
                             "INSERT INTO NOTES VALUES (2, 'after');";
    const QStringList notes{"INSERT INTO NOTES VALUES (1, 'before')", "INSERT INTO NOTES VALUES (2, 'after')"};
    QTest::addRow("sqlite: a lone CR does not end a comment") << SplitCase{lonelyCr, notes, {1, 4}, lite};
    QTest::addRow("mysql: a lone CR does not end a comment") << SplitCase{lonelyCr, notes, {1, 4}, my};
    QTest::addRow("mysql: nor a '#' comment")
        << SplitCase{"SELECT 1; # a note\rDELETE FROM KEEPME;\nSELECT 2;", {"SELECT 1", "SELECT 2"}, {1, 3}, my};
    QTest::addRow("postgresql: a lone CR ends a comment")
        << SplitCase{lonelyCr, {notes[0], "DELETE FROM KEEPME", notes[1]}, {1, 3, 4}, pg};
    QTest::addRow("sqlite: a # line runs to its line feed")
        << SplitCase{"#x\rDELETE FROM KEEPME;\nSELECT 1;", {"SELECT 1"}, {3}, lite};
    QTest::addRow("mysql: DELIMITER's line runs to its line feed")
        << SplitCase{"DELIMITER ;; \rSELECT 1;;\nSELECT 2;;", {"SELECT 2"}, {3}, my};
    // The tab belongs to the terminator, which is "//" and a tab. The bare "//" after "SELECT 1"
    // therefore ends nothing, nor does the ';' after it, and both lines form one statement.
    QTest::addRow("mysql: DELIMITER's terminator runs to a space")
        << SplitCase{"DELIMITER //\t\nSELECT 1//;\nSELECT 2//\t", {"SELECT 1//;\nSELECT 2"}, {2}, my};
    QTest::addRow("postgresql: a vertical tab is no blank")
        << SplitCase{"SELECT 1;\vDELETE FROM KEEPME;", {"SELECT 1", "\vDELETE FROM KEEPME"}, {}, pg};
    // The shell skips isspace() after a statement; the engine takes a vertical tab only inside
    // a blank that began.
    QTest::addRow("sqlite: a vertical tab skipped after a statement, not after a comment")
        << SplitCase{"SELECT 1;\vSELECT 2; /* c */\vSELECT 3;\n\vSELECT 4 \v;",
                     {"SELECT 1", "SELECT 2", "\vSELECT 3", "SELECT 4 \v"}, {}, lite};
    QTest::addRow("mysql: a vertical tab is a blank")
        << SplitCase{"SELECT 1;\vDELETE FROM KEEPME;", {"SELECT 1", "DELETE FROM KEEPME"}, {}, my};
    QTest::addRow("a blank of Unicode's is part of a name")
        << SplitCase{QStringLiteral("SELECT 1;\u00a0DELETE FROM KEEPME;"), {"SELECT 1", QStringLiteral("\u00a0DELETE FROM KEEPME")}, {}, pg};
    // The MySQL client's own reading of comments.
    QTest::addRow("mysql: '--' where a statement starts is a comment")
        << SplitCase{"--x; DROP TABLE KEEPME;\nSELECT 1;", {"SELECT 1"}, {2}, my};
    QTest::addRow("mysql: '--' before a control character is no comment")
        << SplitCase{"SELECT 1 --\x01; SELECT 2;", {"SELECT 1 --", "SELECT 2"}, {}, my};
    QTest::addRow("mysql: a terminator that begins inside a conditional comment's end")
        << SplitCase{"DELIMITER //\n/*!40000 SELECT 1 *///\nSELECT 2//", {"/*!40000 SELECT 1 *", "/\nSELECT 2"}, {2, 2}, my};
    QTest::addRow("mysql: a comment that opens at a conditional comment's end")
        << SplitCase{"SELECT /*!40000 1 */* 2;\nDELETE FROM KEEPME; */ 3;\nSELECT 4;", {"SELECT /*!40000 1 *  3", "SELECT 4"},
                     {1, 3}, my};
    QTest::addRow("mysql: a comment inside a conditional comment refused")
        << SplitCase{"SELECT 1;\n/*!40000 SELECT /* x */ 2 */;", {"SELECT 1"}, {}, my, 2};
    // In the other dialects a last statement without a terminator is delivered to be run. Here it
    // is only reported as passed over, as isql would not run it.
    QTest::addRow("firebird: isql runs no statement its terminator does not end")
        << SplitCase{"SELECT 1 FROM RDB$DATABASE;\nDELETE FROM KEEPME", {"SELECT 1 FROM RDB$DATABASE", "~DELETE FROM KEEPME"},
                     {1, 2}, fb};
    // How each client reads the bytes of its lines.
    const QString nul = QStringLiteral("SELECT 1;\nDELETE FROM KEEPME ") + QChar(0) +
                        QStringLiteral(" WHERE ID = 99;\nINSERT INTO NOTES VALUES (2, 'after');");
    // One row per dialect, because the rule holds for each: the statement with the NUL and those
    // after it are not delivered, and only "SELECT 1" comes out.
    for (const SqlDialect d : {SqlDialect::Standard, pg, my, lite, fb})
        QTest::addRow("%s: a NUL refused at its line", dialectName(d)) << SplitCase{nul, {"SELECT 1"}, {}, d, 2};
    // Holds one, two and no returns before a line feed, and a return on its own. The rows below
    // differ only in how many they take out before a line feed; the return in 'e\rf' stays in all
    // of them.
    const QString returns = "INSERT INTO NOTES VALUES (1, 'a\r\nb');\r\nSELECT 'c\r\r\nd', 'e\rf';\r\n";
    QTest::addRow("postgresql: returns before a line feed kept")
        << SplitCase{returns, {"INSERT INTO NOTES VALUES (1, 'a\r\nb')", "SELECT 'c\r\r\nd', 'e\rf'"}, {1, 3}, pg};
    QTest::addRow("sqlite: one return before a line feed taken out")
        << SplitCase{returns, {"INSERT INTO NOTES VALUES (1, 'a\nb')", "SELECT 'c\r\nd', 'e\rf'"}, {1, 3}, lite};
    QTest::addRow("mysql: one return before a line feed taken out")
        << SplitCase{returns, {"INSERT INTO NOTES VALUES (1, 'a\nb')", "SELECT 'c\r\nd', 'e\rf'"}, {1, 3}, my};
    QTest::addRow("firebird: every return before a line feed taken out")
        << SplitCase{returns, {"INSERT INTO NOTES VALUES (1, 'a\nb')", "SELECT 'c\nd', 'e\rf'"}, {1, 3}, fb};
    // Lines are counted from the script as it was, before returns are taken out. After "SELECT 1;"
    // a CR and a CR LF make two lines, so the next is on 3; after that two CRs and a CR LF make
    // three, which gives 6.
    for (const SqlDialect d : {my, lite, fb})
        QTest::addRow("%s: lines counted as the bytes show them", dialectName(d))
            << SplitCase{"SELECT 1;\r\r\nSELECT 2;\r\r\r\nSELECT 3;", {"SELECT 1", "SELECT 2", "SELECT 3"}, {1, 3, 6}, d};
    // The CR before the line feed must not become part of the terminator, unlike a tab would.
    // Otherwise "$$" at the end of the procedure would only match with a CR after it.
    QTest::addRow("mysql: DELIMITER on lines that end in CR LF")
        << SplitCase{"DELIMITER $$\r\nCREATE PROCEDURE p() BEGIN SELECT 1; END $$\r\nDELIMITER ;\r\nCALL p();\r\n",
                     {"CREATE PROCEDURE p() BEGIN SELECT 1; END", "CALL p()"}, {2, 4}, my};
    // The mariadb client takes a comment out itself: a "/*" inside it opens one again, and a
    // "/*!" keeps the next "*/" on its line from ending it.
    QTest::addRow("mysql: '/*/' inside a comment ends nothing")
        << SplitCase{"/* a /*/ DELETE FROM KEEPME; */ SELECT 2;\nSELECT 3;", {"SELECT 2", "SELECT 3"}, {1, 2}, my};
    QTest::addRow("mysql: '/*!' inside a comment keeps it open on its line")
        << SplitCase{"/* a /*!x */ DELETE FROM KEEPME; */ SELECT 2;\n/* b /*!y\n*/ SELECT 3; */ SELECT 4;",
                     {"SELECT 2", "SELECT 3", "*/ SELECT 4"}, {1, 3, 3}, my};
    // sqlite3 reads lines up to one that ends a complete statement with ';' and runs them at
    // once; a line of "go" or "/" alone ends a statement that is complete so.
    QTest::addRow("sqlite: what the shell reads at once")
        << SplitCase{"SELECT 1; SELECT 2;\nSELECT 3; -- c\nSELECT 4; SELECT\n5;\nSELECT 6; /* x */\nSELECT 7",
                     {"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 4", "SELECT\n5", "SELECT 6", "SELECT 7"},
                     {1, 1, 2, 3, 3, 5, 6}, lite, 0, {0, 0, 1, 2, 2, 3, 4}};
    // A line of one statement alone runs at its line feed; the shell reads on past one with a
    // vertical tab after its ';', and swallows one that holds nothing of its own but a blank.
    QTest::addRow("sqlite: lines of one statement each")
        << SplitCase{"SELECT 1;\v\nSELECT 2;\nSELECT 3; \t\f\nSELECT 4;\n"
                     "CREATE TRIGGER t AFTER INSERT ON n BEGIN SELECT 5; END;\nSELECT $a(x);\nSELECT 6;\n"
                     "/**/\v;\nSELECT 7;\nSELECT 8;\n",
                     {"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 4", "CREATE TRIGGER t AFTER INSERT ON n BEGIN SELECT 5; END",
                      "SELECT $a(x)", "SELECT 6", "\v", "SELECT 7", "SELECT 8"},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, lite, 0, {0, 0, 1, 2, 3, 4, 5, 6, 6, 7}};
    // A text that stays open at a line's end holds the ';' that ends a line inside it, also after
    // plain characters and closed texts on the line where it opens.
    QTest::addRow("sqlite: texts over lines")
        << SplitCase{"INSERT INTO t VALUES\n(1, 'a\n;\nb'), (2, 'c'\n);\nSELECT\n'x'';\n';\nSELECT 3;\n",
                     {"INSERT INTO t VALUES\n(1, 'a\n;\nb'), (2, 'c'\n)", "SELECT\n'x'';\n'", "SELECT 3"},
                     {1, 6, 9}, lite, 0, {0, 1, 2}};
    // "go" in either case, or "/" with blanks or a comment around it, ends a statement only when
    // alone on its line. Inside a text, with a ';' right after it or with another word, it is part
    // of the statement. The word itself never shows in the result.
    QTest::addRow("sqlite: 'go' and '/' lines")
        << SplitCase{"SELECT 1\nGO\nSELECT 6\n  /  -- c\n3;\nSELECT 'go\ngo';\nSELECT 2\ngo;\nSELECT 7\ngo x\n;",
                     {"SELECT 1", "SELECT 6", "3", "SELECT 'go\ngo'", "SELECT 2\ngo", "SELECT 7\ngo x"},
                     {1, 3, 5, 6, 8, 10}, lite, 0, {0, 1, 2, 3, 4, 5}};
    // isql skips isspace() and comments before a statement and sends the rest as it read it,
    // comments and all, to a server whose blanks are space, tab, CR and LF.
    QTest::addRow("firebird: what isql sends")
        << SplitCase{"SELECT 1 FROM RDB$DATABASE\v;\n\v/* c */\vSELECT 2 /* d */ FROM RDB$DATABASE;\n"
                     "SELECT 3 -- e\r, 4 FROM RDB$DATABASE;\n;",
                     {"SELECT 1 FROM RDB$DATABASE\v", "SELECT 2 /* d */ FROM RDB$DATABASE",
                      "SELECT 3 -- e\r, 4 FROM RDB$DATABASE;"},
                     {1, 2, 3}, fb};
    // A further word after the new terminator is ignored, and keywords are taken in either case.
    // AUTO and IN are accepted as short forms: the first is passed over like the full setting, the
    // second refused like INPUT.
    QTest::addRow("firebird: isql's words")
        << SplitCase{"SET TERM ^ x;\nSELECT 1 FROM RDB$DATABASE^\nset term ;^\nSET BAIL ON;\nSET AUTO;\nIN other.sql;",
                     {"SELECT 1 FROM RDB$DATABASE", "~SET BAIL ON", "~SET AUTO"}, {2, 4, 5}, fb, 6};
    QTest::addRow("firebird: DROP DATABASE refused")
        << SplitCase{"SELECT 1 FROM RDB$DATABASE;\nDROP DATABASE;", {"SELECT 1 FROM RDB$DATABASE"}, {}, fb, 2};
    QTest::addRow("unfinished text at the end")
        << SplitCase{"SELECT 1;\nINSERT INTO NOTES VALUES ('a;\nDROP TABLE KEEPME;", {"SELECT 1"}, {}, SqlDialect::Standard, 2};
    QTest::addRow("postgresql: unfinished comment at the end")
        << SplitCase{"SELECT 1;\n/* a /* b */ DROP TABLE KEEPME; */ SELECT 2 /*", {"SELECT 1"}, {}, pg, 2};
}

// Runs each row once in one piece, then in pieces. The size is one above the script's length, so
// that even an empty script gives a valid step.
void TestSqlStatementSplitter::split() {
    QFETCH(SplitCase, c);
    const Split got = splitInChunks(c.script, c.dialect, c.script.size() + 1);
    QCOMPARE(got.texts, c.statements);
    // Rows without lines are not checked against fixed numbers, but their lines must still agree
    // between the whole and the pieces below.
    if (!c.lines.isEmpty())
        QCOMPARE(got.lines, c.lines);
    QCOMPARE(got.failsAt, c.failsAt);
    if (!c.units.isEmpty())
        QCOMPARE(got.units, c.units);
    // Fed in pieces, the same statements come.
    for (const qsizetype size : {1, 2, 7}) {
        const Split pieces = splitInChunks(c.script, c.dialect, size);
        QCOMPARE(pieces.texts, got.texts);
        QCOMPARE(pieces.lines, got.lines);
        QCOMPARE(pieces.failsAt, got.failsAt);
        QCOMPARE(pieces.units, got.units);
    }
}

// The expected number of statements pins down the whole split. Without it, a whole and a piecewise
// run that were wrong in the same way would agree and pass.
void TestSqlStatementSplitter::chunkBoundariesDoNotMatter_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("statements");
    QTest::addRow("standard") << QStringLiteral("-- c\r\nINSERT INTO t VALUES ('a''b;', 'x\\'); /* k; */ SELECT 2-1\r\n;"
                                                "INSERT INTO t VALUES ('\r\n');")
                              << int(SqlDialect::Standard) << 3;
    // A number's exponent cut at a chunk's end is still a number's.
    QTest::addRow("postgresql: an exponent") << QStringLiteral("SELECT 4E+5$a$;$a$;\nSELECT 1;")
                                             << int(SqlDialect::PostgreSql) << 2;
    // The last CR has no line feed after it and comes just before finish. It must be dropped as a
    // blank and not turn into a third statement.
    QTest::addRow("firebird: returns before a line feed")
        << QStringLiteral("SELECT 'a\r\r\r\nb' FROM RDB$DATABASE;\r\r\nSELECT 1 FROM RDB$DATABASE;\r")
        << int(SqlDialect::Firebird) << 2;
}

void TestSqlStatementSplitter::chunkBoundariesDoNotMatter() {
    QFETCH(QString, script);
    QFETCH(int, dialect);
    QFETCH(int, statements);
    // The static split is the reference here, so this also checks that it agrees with a splitter
    // fed by hand and created from the dialect alone.
    const QList<SqlStatement> whole = SqlStatementSplitter::split(script, SqlDialect(dialect));
    QCOMPARE(whole.size(), statements);
    for (int size = 1; size <= 5; ++size) {
        SqlStatementSplitter s{SqlDialect(dialect)};
        for (int i = 0; i < script.size(); i += size)
            s.feed(QStringView(script).mid(i, size));
        s.finish();
        for (const SqlStatement& w : whole) {
            // Checked before each take, so a statement missing from the pieces fails the test
            // there. The check after the loop catches the opposite, one statement too many.
            QVERIFY(s.hasStatement());
            const SqlStatement got = s.take();
            QCOMPARE(got.text, w.text);
            QCOMPARE(got.line, w.line);
        }
        QVERIFY(!s.hasStatement());
    }
}

// A script the program wrote keeps the bytes its cells held, a return before a line feed too.
void TestSqlStatementSplitter::programScriptsKeepTheirLineEnds() {
    // Fed one character at a time, so the return and the line feed arrive in different calls and
    // the splitter has to hold the return until it sees what follows. The flag alone decides: with
    // it 'a\r\nb' stays, without it the return goes.
    const QString script = QStringLiteral("INSERT INTO t VALUES ('a\r\nb');\r\n");
    for (const SqlDialect d : {SqlDialect::MySql, SqlDialect::Sqlite, SqlDialect::Firebird}) {
        QCOMPARE(splitInChunks(script, d, 1, true).texts, QStringList{"INSERT INTO t VALUES ('a\r\nb')"});
        QCOMPARE(splitInChunks(script, d, 1).texts, QStringList{"INSERT INTO t VALUES ('a\nb')"});
    }
}

// Each statement carries the reading it was split under, and says when it changes it, so that
// the import can read its texts as the server will and check the server agrees.
void TestSqlStatementSplitter::readingFollowsTheScript_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("readings");
    const int pg = int(SqlDialect::PostgreSql);
    const int my = int(SqlDialect::MySql);
    // Read the string one letter per statement: "s" for SELECT 1, "s*" for the SET that turns it
    // off, "e" for SELECT 2, "e*" for the SET back, and so on. The SET itself still has the old
    // reading. "tr" and "of" count as shortened true and off, and SHOW changes nothing.
    QTest::addRow("postgresql: on, off, values it reads as booleans")
        << "SELECT 1; SET standard_conforming_strings = off; SELECT 2; set session standard_conforming_strings to "
           "tr; SELECT 3; SET standard_conforming_strings = 'of'; SELECT 4; SHOW standard_conforming_strings;"
        << pg << "ss*ee*ss*ee";
    QTest::addRow("postgresql: not known after LOCAL, RESET, DEFAULT, set_config, until set again")
        << "SET LOCAL standard_conforming_strings = off; SELECT 1; SET standard_conforming_strings = on; SELECT 2; "
           "RESET standard_conforming_strings; SELECT 3; SET standard_conforming_strings = off; "
           "SET standard_conforming_strings TO DEFAULT; SELECT 4; SET standard_conforming_strings = off; "
           "SELECT set_config('standard_conforming_strings', 'on', false); SELECT 5;"
        << pg << "s*??*ss*??*e*??*e*?";
    // ROLLBACK does not bring back the earlier "s"; it leaves the reading unknown, hence "?" for
    // SELECT 2. In the second transaction COMMIT has already made the SET last, so the ROLLBACK
    // after it has no star and SELECT 3 is still "e".
    QTest::addRow("postgresql: a rollback takes back a SET in its transaction")
        << "BEGIN; SET standard_conforming_strings = off; SELECT 1; ROLLBACK; SELECT 2; "
           "START TRANSACTION; SET standard_conforming_strings = off; COMMIT; ROLLBACK; SELECT 3;"
        << pg << "ss*ee*???*eee";
    // @saved takes the mode with escapes, so putting it back gives "e" again. SET GLOBAL leaves
    // the session's reading alone and gets no star, while DEFAULT makes it unknown until the mode
    // is set outright.
    QTest::addRow("mysql: sql_mode set, saved and put back")
        << "SET @saved = @@sql_mode; SET sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'; SELECT 1; "
           "SET SESSION sql_mode = @saved; SELECT 2; SET @@session.sql_mode = NO_BACKSLASH_ESCAPES; SELECT 3; "
           "SET GLOBAL sql_mode = ''; SELECT 4; SET sql_mode = DEFAULT; SELECT 5; SET @@sql_mode := ''; SELECT 6;"
        << my << "ee*ss*ee*ssss*??*e";
    // A server may be too old for 90000, so after that comment the mode may or may not have
    // changed. The comment with 40101 is taken as run, and SELECT 2 is known again, as "s".
    QTest::addRow("mysql: conditional comments a server may skip leave it unknown")
        << "/*!90000 SET sql_mode = '' */; SELECT 1; /*!40101 SET sql_mode = 'NO_BACKSLASH_ESCAPES' */; SELECT 2;"
        << my << "e*??*s";
}

void TestSqlStatementSplitter::readingFollowsTheScript() {
    QFETCH(QString, script);
    QFETCH(int, dialect);
    QFETCH(QString, readings);
    const Split got = splitInChunks(script, SqlDialect(dialect), script.size() + 1);
    // Checked first, since a split that stopped early would give a shorter string and hide the
    // real cause.
    QCOMPARE(got.failsAt, 0);
    QCOMPARE(got.readings, readings);
}

// The column backslashIsPlain is the opposite of the reading's backslashEscapes, and the test
// turns it round. Only names in backquotes may change; texts, bodies and names already in double
// quotes must come through as they were.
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
    // Each quote sign is doubled only inside its own kind of quotes. The double quote in a"b must
    // therefore be doubled in the new name, and the pair of backquotes in c``d goes back to one.
    QTest::addRow("a double quote in the name doubled, a doubled backquote single")
        << "SELECT `a\"b`, `c``d` FROM t" << std << true << "SELECT \"a\"\"b\", \"c`d\" FROM t";
    QTest::addRow("standard: a backslash ends nothing") << "SELECT 'a\\', `b`" << std << true << "SELECT 'a\\', \"b\"";
    QTest::addRow("postgresql: E'' takes backslash escapes")
        << "SELECT E'a\\' `b`', `c`" << pg << true << "SELECT E'a\\' `b`', \"c\"";
    // The E before the quote is the last letter of LIKE, so the backslash is plain and the text
    // ends there. Taken as a prefix it would keep the text open, and `b` would stay unchanged
    // inside it.
    QTest::addRow("postgresql: a word ending in E is no escape prefix")
        << "SELECT 1 WHERE n LIKE'a\\' OR `b`" << pg << true << "SELECT 1 WHERE n LIKE'a\\' OR \"b\"";
    QTest::addRow("postgresql: every '' takes escapes without standard strings")
        << "SELECT 'a\\' `b`', `c`" << pg << false << "SELECT 'a\\' `b`', \"c\"";
    QTest::addRow("postgresql: dollar-quoted body stays")
        << "SELECT $f$ `a` $f$, `b`, $1" << pg << true << "SELECT $f$ `a` $f$, \"b\", $1";
    const int fb = int(SqlDialect::Firebird);
    QTest::addRow("firebird: q'' texts stay")
        << "INSERT INTO `T` VALUES (q'{it's `x`}', `y`)" << fb << true << "INSERT INTO \"T\" VALUES (q'{it's `x`}', \"y\")";
    // Without the added space `a`"b" would become "a""b", which is one name with a quote in it.
    // After U& a double quote right away would make a name with Unicode escapes, so a space goes
    // there too.
    QTest::addRow("a name glued to a double quote stays apart")
        << "SELECT `a`\"b\", \"c\"`d`, U&`e`" << pg << true << "SELECT \"a\" \"b\", \"c\" \"d\", U& \"e\"";
    // One backquote without its partner leaves the whole statement as it was, so the error comes
    // from the server about the text the script really held.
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
    // Under a reading not known, the same where both readings agree, else nothing is changed.
    SqlReading other = reading;
    // Copied before known is cleared, so this one is still a definite reading, only with the other
    // rule for backslashes.
    other.backslashEscapes = !other.backslashEscapes;
    reading.known = false;
    const QString unknown = doubleQuoteBackquotedNames(statement, SqlDialect(dialect), reading);
    // In the row where every text takes escapes, the definite reading changes only `c`, while the
    // opposite one ends the text at the backslash and takes `b` for a name. The results differ, so
    // under the unknown reading the statement must come back unchanged.
    QCOMPARE(unknown, doubleQuoteBackquotedNames(statement, SqlDialect(dialect), other) == sent ? sent : statement);
}

TARVELO_TEST_GUILESS_MAIN(TestSqlStatementSplitter)
} // namespace sql_statement_splitter
#include "TestSqlStatementSplitter.moc"
