/*
 * Checks which INSERT statements are taken apart into literal values and which are refused. Each
 * data row is a ParseCase with a statement, the reading of the session and the expected outcome;
 * parse() turns it into a dialect and an SqlReading, calls parseLiteralInsert and compares the
 * answer. For an accepted statement it also cuts the packed values back into single ones and
 * compares them by kind and content. Most cases are refusals, each a near miss of a form that is
 * accepted.
 */
#include "sqltools/SqlLiteralInsert.h"

#include "TestMain.h"

#include <QTest>

namespace sql_literal_insert {

namespace {
// Most rows fill this by position, so a new field belongs at the end, and a late field can be set
// only by spelling out the ones before it. The SQLite rows that name their fields rely on the
// defaults, above all on literal being true.
struct ParseCase {
    QString statement;
    bool literal = true;
    QByteArrayList values = {}; // "t:", "n:" (number) or "null" per value, row by row
    int rows = 0;
    bool backslashIsPlain = true;
    // Sets no option of the parser by itself: it only picks SQLite in parse() when dialect is left
    // at -1.
    bool backquotes = false;
    bool known = true;  // the session's reading is known
    int dialect = -1;   // -1: SQLite where backquotes are taken, else PostgreSQL
    bool readsTexts = false;
    int columns = 0; // where not 0: the columns counted
};
} // namespace

// Only statements whose every value is a literal the server reads as the bound value may skip
// the server's parser; anything else must go as its text.
class TestSqlLiteralInsert : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<ParseCase>("c");
        // The doubled quote comes back as one, and numbers keep their spelling, sign and exponent
        // included. The empty text stays apart from null: "t:" against "null".
        QTest::addRow("texts, numbers, null, two rows") << ParseCase{
            "INSERT INTO \"T\" (\"A\", b, \"C\") VALUES ('O''Neil', -1.5e3, NULL), ('', +7, null)",
            true,
            {"t:O'Neil", "n:-1.5e3", "null", "t:", "n:+7", "null"},
            2};
        // Line breaks between the words are skipped, but the one inside the quotes belongs to the
        // value and must come back unchanged.
        QTest::addRow("white space and line breaks between")
            << ParseCase{"insert  into t\r\n(a)values\t( 'x\r\ny' )", true, {"t:x\r\ny"}, 1};
        // Values are held as UTF-8, so the ends count bytes and not characters: these six letters
        // take twelve bytes.
        QTest::addRow("Cyrillic text") << ParseCase{"INSERT INTO t (a) VALUES ('Тормоз')", true,
                                                    {QByteArray("t:") + QStringLiteral("Тормоз").toUtf8()}, 1};
        // The SQL text here is 'C:\'. With a plain backslash the quote after it closes the text,
        // and the value ends in the backslash.
        QTest::addRow("backslash plain") << ParseCase{"INSERT INTO t (a) VALUES ('C:\\')", true, {"t:C:\\"}, 1};
        // The same statement where the backslash escapes: the quote after it no longer closes the
        // text, so the statement has no end that could be accepted.
        QTest::addRow("backslash an escape to the server")
            << ParseCase{"INSERT INTO t (a) VALUES ('C:\\')", false, {}, 0, false};
        QTest::addRow("backquoted names where taken")
            << ParseCase{"INSERT INTO `T` (`A`) VALUES (1)", true, {"n:1"}, 1, true, true};
        QTest::addRow("backquoted names elsewhere") << ParseCase{"INSERT INTO `T` (`A`) VALUES (1)", false};
        QTest::addRow("escape string") << ParseCase{"INSERT INTO t (a) VALUES (E'x')", false};
        QTest::addRow("function call") << ParseCase{"INSERT INTO t (a) VALUES (now())", false};
        QTest::addRow("expression") << ParseCase{"INSERT INTO t (a) VALUES (1 + 0)", false};
        QTest::addRow("cast") << ParseCase{"INSERT INTO t (a) VALUES ('1'::int)", false};
        QTest::addRow("boolean word") << ParseCase{"INSERT INTO t (a) VALUES (true)", false};
        // The servers read keywords in ASCII: a long s is no s to them.
        QTest::addRow("keyword with a letter that folds to ASCII")
            << ParseCase{QStringLiteral("IN\u017FERT INTO t (a) VALUES (1)"), false};
        // PostgreSQL joins texts parted by a line break into one, here ab, so the two pieces are
        // not two values.
        QTest::addRow("adjacent texts") << ParseCase{"INSERT INTO t (a) VALUES ('a'\n'b')", false};
        QTest::addRow("number glued to a word") << ParseCase{"INSERT INTO t (a) VALUES (1e)", false};
        // A sign counts as part of the number only when it touches it: -1.5e3 is accepted above.
        QTest::addRow("sign apart from its number") << ParseCase{"INSERT INTO t (a) VALUES (- 5)", false};
        QTest::addRow("too few values") << ParseCase{"INSERT INTO t (a, b) VALUES (1)", false};
        QTest::addRow("no column list") << ParseCase{"INSERT INTO t VALUES (1)", false};
        QTest::addRow("something after the rows") << ParseCase{"INSERT INTO t (a) VALUES (1) RETURNING a", false};
        QTest::addRow("qualified name") << ParseCase{"INSERT INTO s.t (a) VALUES (1)", false};
        QTest::addRow("unclosed text") << ParseCase{"INSERT INTO t (a) VALUES ('x)", false};
        // Read through the same lexer as the split: where the reading is not known, a text is
        // taken only if every reading takes it alike; MySQL's double quotes are texts.
        QTest::addRow("reading not known: backslash left to the server")
            << ParseCase{"INSERT INTO t (a) VALUES ('C:\\')", false, {}, 0, true, false, false};
        // A doubled quote means the same in both readings, so the text can be taken although the
        // reading is not known.
        QTest::addRow("reading not known: text without backslash")
            << ParseCase{"INSERT INTO t (a) VALUES ('x''y')", true, {"t:x'y"}, 1, true, false, false};
        QTest::addRow("mysql: a double-quoted word is a text, not a name")
            << ParseCase{"INSERT INTO t (\"a\") VALUES (1)", false, {}, 0, true, true, true, int(SqlDialect::MySql)};
        QTest::addRow("mysql: backquoted names, escapes refused")
            << ParseCase{"INSERT INTO `t` (`a`) VALUES ('x\\'), ('y')", false, {}, 0, false, true, true,
                         int(SqlDialect::MySql)};
        // The import reads the texts for a target without backslash escapes, as MySQL does.
        const int mysql = int(SqlDialect::MySql);
        // Here the escapes are resolved by the parser. \r, \n, \t and \b become control characters
        // and \Z becomes the byte 1A, while \% and \_ keep their backslash and an unknown escape
        // such as \x loses it. The second row shows that a text in double quotes may hold both an
        // escaped and a doubled quote. Four values in two rows are expected.
        QTest::addRow("texts read here: MySQL's escapes")
            << ParseCase{"INSERT INTO `t` (`a`, b) VALUES ('O\\'Neil \\\\ \\\"q\\\" \\`b\\`; it''s', "
                         "'\\r\\n\\t\\b\\Z \\% \\_ \\x \\Ж \\\\'), (\"a\\\"b\"\"c\", '')",
                         true,
                         {"t:O'Neil \\ \"q\" `b`; it's",
                          "t:\r\n\t\b\x1A \\% \\_ x " + QStringLiteral("Ж").toUtf8() + " \\", "t:a\"b\"c", "t:"},
                         2,
                         false,
                         true,
                         true,
                         mysql,
                         true};
        QTest::addRow("texts read here: a NUL refused")
            << ParseCase{"INSERT INTO t (a) VALUES ('a\\0b')", false, {}, 0, false, true, true, mysql, true};
        // The NUL is joined on as a QChar, because a plain C string would end at it and the
        // statement would be cut short.
        QTest::addRow("texts read here: a backslash before a NUL refused")
            << ParseCase{QStringLiteral("INSERT INTO t (a) VALUES ('a\\") + QChar(0) + QStringLiteral("b')"),
                         false,
                         {},
                         0,
                         false,
                         true,
                         true,
                         mysql,
                         true};
        // Asking for the texts to be read is not enough: with known false, even a common escape
        // such as \n is refused.
        QTest::addRow("texts read here: reading not known, backslash left to the server")
            << ParseCase{"INSERT INTO t (a) VALUES ('a\\nb')", false, {}, 0, false, true, false, mysql, true};
        // A vertical tab is no blank to PostgreSQL or SQLite: the server refuses the statement.
        QTest::addRow("postgresql: vertical tab between values")
            << ParseCase{"INSERT INTO t (a, b) VALUES (1,\v2)", false};
        QTest::addRow("sqlite: vertical tab between values")
            << ParseCase{"INSERT INTO t (a, b) VALUES (1,\v2)", false, {}, 0, true, true};
        // Same statement as in the two rows above; only the dialect turns the refusal into an
        // acceptance.
        QTest::addRow("mysql: vertical tab between values")
            << ParseCase{"INSERT INTO t (a, b) VALUES (1,\v2)", true, {"n:1", "n:2"}, 1, true, true, true,
                         int(SqlDialect::MySql)};
        // SQLite takes the values without names too: the table's columns in order, as many as
        // the first row has.
        QTest::addRow("sqlite: no column list") << ParseCase{
            .statement = "INSERT INTO t VALUES ('a', 1, NULL),\n('b', -2.5, 'c')",
            .values = {"t:a", "n:1", "null", "t:b", "n:-2.5", "t:c"},
            .rows = 2,
            .backquotes = true,
            .columns = 3};
        // The first row sets the count to two, and the second has one value, so the whole
        // statement is refused and not just that row.
        QTest::addRow("sqlite: no column list, a row of fewer values")
            << ParseCase{.statement = "INSERT INTO t VALUES (1, 2), (3)", .literal = false, .backquotes = true};
        QTest::addRow("sqlite: no column list, a row of more values")
            << ParseCase{.statement = "INSERT INTO t VALUES (1), (2, 3)", .literal = false, .backquotes = true};
        QTest::addRow("sqlite: no column list, no values")
            << ParseCase{.statement = "INSERT INTO t VALUES ()", .literal = false, .backquotes = true};
        QTest::addRow("sqlite: DEFAULT VALUES")
            << ParseCase{.statement = "INSERT INTO t DEFAULT VALUES", .literal = false, .backquotes = true};
        // A hex literal is the integer of its digits, which no conversion of its text gives.
        QTest::addRow("sqlite: hex number")
            << ParseCase{.statement = "INSERT INTO t (a) VALUES (0x1F)", .literal = false, .backquotes = true};
        QTest::addRow("sqlite: hex number with a sign")
            << ParseCase{.statement = "INSERT INTO t (a, b) VALUES (1, -0X1f)", .literal = false, .backquotes = true};
        QTest::addRow("NUL in a text") << ParseCase{QStringLiteral("INSERT INTO t (a) VALUES ('a") + QChar(0) +
                                                        QStringLiteral("b')"),
                                                    false};
    }
    void parse() {
        QFETCH(ParseCase, c);
        SqlLiteralInsert p;
        SqlReading reading;
        // The case states the opposite of what the reading holds, hence the negation.
        reading.backslashEscapes = !c.backslashIsPlain;
        reading.known = c.known;
        // An explicit dialect wins over backquotes. Zero counts as given, since only a negative
        // number means that none was chosen.
        const SqlDialect dialect = c.dialect >= 0 ? SqlDialect(c.dialect)
                                   : c.backquotes ? SqlDialect::Sqlite
                                                  : SqlDialect::PostgreSql;
        QCOMPARE(parseLiteralInsert(c.statement, dialect, reading, &p, c.readsTexts), c.literal);
        // After a refusal nothing in p is looked at, so such cases leave values and rows at their
        // defaults.
        if (!c.literal)
            return;
        QCOMPARE(p.rows, c.rows);
        if (c.columns > 0)
            QCOMPARE(p.columns, c.columns);
        QByteArrayList values;
        qsizetype from = 0;
        for (qsizetype i = 0; i < p.kinds.size(); ++i) {
            // All values lie end to end in one buffer, and ends[i] is where value i stops and the
            // next begins. In the first case O'Neil fills bytes 0 to 5 and ends at 6, and -1.5e3
            // runs from there to 12.
            const QByteArray v = p.values.mid(from, p.ends[i] - from);
            from = p.ends[i];
            switch (p.kinds[i]) {
            case SqlLiteralInsert::Kind::Text:
                values << "t:" + v;
                break;
            case SqlLiteralInsert::Kind::Number:
                values << "n:" + v;
                break;
            // The slice of a null is dropped, but its end has already moved the start, so it must
            // still be right for the value that follows.
            case SqlLiteralInsert::Kind::Null:
                values << "null";
                break;
            }
        }
        QCOMPARE(values, c.values);
        // The head has to be the unchanged beginning of the statement; only white space at its
        // edges is left out of the comparison.
        QVERIFY(c.statement.startsWith(p.head.toString().trimmed()));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlLiteralInsert)
} // namespace sql_literal_insert
#include "TestSqlLiteralInsert.moc"
