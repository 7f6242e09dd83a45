/*
 * Runs SQL scripts through the import and compares the rows that arrive, the failures reported and
 * the counts returned with what each script should give. Scripts are written into a temporary
 * folder and run either by restoreSqlScript on a SQLite connection or by a
 * TIMPORT_DATA_TO_DATABASE session; callbacks collect the failures, and what the error callback
 * returns decides whether the file goes on. UTF-8 validation and error keys are checked directly,
 * without a database. SQLite connections live in an inner block, so that they are gone before
 * their name is removed. Server tests need settings from testServerConfig and drop the tables they
 * made.
 */
#include "SqlValues.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace sql_script_restore {

namespace {

// A script the way the CSV-to-SQL conversion writes them: the commented table definition with
// lone CRs, multi-row INSERTs, quotes, a line break inside a value, Cyrillic, the count line.
QString generatedScript(int rows, const QString& q = QStringLiteral("\""), int perStatement = 7) {
    const QString cr(QChar(13));
    QString s = "/* START Create table [BRANDS] : test */" + cr + "/*" + cr + "CREATE TABLE " + q + "BRANDS" + q +
                " (...);" + cr + "*/" + cr + "/* END Create table [BRANDS] */" + cr + cr + "\r\n";
    int written = 0;
    // The inner loop advances i together with k, so the outer one has no step of its own. A
    // remainder gives a shorter last statement: 50 rows at 7 per statement make seven full ones
    // and one that holds row 50 alone.
    for (int i = 1; i <= rows;) {
        QStringList values;
        // The semicolon, the dashes and the comment marks all stand inside a quoted text, after a
        // doubled quote. A splitter that lost track of the quotes would cut the statement there.
        // The line feed in the third value adds a line to the file without ending the statement.
        for (int k = 0; k < perStatement && i <= rows; ++k, ++i)
            values << QStringLiteral("(%1, 'Brand %1 O''Neil; -- /* x */', 'line\nbreak', 'Тормоз')").arg(i);
        s += "INSERT INTO " + q + "BRANDS" + q + " (" + q + "ID" + q + ", " + q + "NAME" + q + ", " + q + "NOTE" + q +
             ", " + q + "RU" + q + ") VALUES " + values.join(QStringLiteral(", ")) + ";\r\n";
        ++written;
    }
    // The count is of statements, not of rows: 50 rows at 7 each end with COUNT INSERT : 8.
    return s + cr + QStringLiteral("/* COUNT INSERT : %1 */\r\n").arg(written);
}

} // namespace

// A slot whose name ends in _data fills the table for the slot without that ending. QTest calls
// init() before each row as well as before each plain test, so rows can use the same file and
// database names again.
class TestSqlScriptRestore : public QObject {
    Q_OBJECT
private slots:
    // Assigning the new folder destroys the one before it together with its files, so a script or
    // database left by an earlier row cannot be taken for one of this row.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void importsIntoSqlite();
    void decodesAnsiAndUtf8_data();
    void decodesAnsiAndUtf8();
    void characterAcrossTheReads_data();
    void characterAcrossTheReads();
    void utf8Validation_data();
    void utf8Validation();
    void failureInMultiRowInsertNamesFileAndLine();
    void whatRunsOfAScript_data();
    void whatRunsOfAScript();
    void errorPolicyAbortEndsTheFile();
    void unreadableFile();
    void fileReplacedAfterTheCheckIsNotRun();
    void newSessionThatFailsSaysWhy();
    void errorKeys_data();
    void errorKeys();
    void errorKindsOfTheServers_data();
    void errorKindsOfTheServers();
    void importsIntoServers_data();
    void importsIntoServers();
    void boundValuesGiveTheSameRows();
    void batchDroppedByTheServerRunsAgain();
    void commitRefusedRunsEachStatementAgain();
    void refusedMidFileRollsBackTheScriptsTransaction();

private:
    // Gives a path only; nothing is created, which unreadableFile relies on for its missing
    // script.
    QString file(const QString& name) const { return m_dir->filePath(name); }
    // Registers the connection under the given name with a database file of the same name in the
    // test's folder. The caller keeps the returned object and its queries in an inner block and
    // calls removeDatabase after it: Qt warns that the connection is still in use while a copy
    // lives, and its queries stop working.
    QSqlDatabase sqlite(const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file(name + QStringLiteral(".db")));
        db.open();
        return db;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Takes one generated script from file to table. Besides the counts it reads three cells back, one
// for each trap in the generated rows: quotes and comment marks in row 17, the line break in row
// 50, which is the short last statement, and Cyrillic in row 1.
void TestSqlScriptRestore::importsIntoSqlite() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("a"));
        QSqlQuery(db).exec(
            QStringLiteral("CREATE TABLE BRANDS (ID INTEGER PRIMARY KEY, NAME TEXT, NOTE TEXT, RU TEXT)"));
        QVERIFY(writeBytes(file(QStringLiteral("TableBrands_1.csv.SQL")), generatedScript(50).toUtf8()));
        int progress = 0;
        SqlRestoreCallbacks callbacks;
        callbacks.progress = [&] { ++progress; };
        // No failure is expected here. Should one come, its text goes to the log and the run ends,
        // so the outcome check below fails with the reason printed above it.
        callbacks.error = [](const SqlStatementFailure& f) {
            qWarning() << f.message;
            return SqlErrorAction::Abort;
        };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("TableBrands_1.csv.SQL")), callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(r.done, 8); // 7 statements of 7 rows and one of 1
        // With no statement failing, progress is called once for each statement done.
        QCOMPARE(progress, 8);
        QCOMPARE(tableRows(db, QStringLiteral("BRANDS")), 50);
        QCOMPARE(firstValue(db, QStringLiteral("SELECT NAME FROM BRANDS WHERE ID=17")),
                 QStringLiteral("Brand 17 O'Neil; -- /* x */"));
        QCOMPARE(firstValue(db, QStringLiteral("SELECT NOTE FROM BRANDS WHERE ID=50")), QStringLiteral("line\nbreak"));
        QCOMPARE(firstValue(db, QStringLiteral("SELECT RU FROM BRANDS WHERE ID=1")), QStringLiteral("Тормоз"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a"));
}

void TestSqlScriptRestore::decodesAnsiAndUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    // In windows-1251 the letter ё is B8, apart from the run E0 to FF that holds а to я, so a
    // decoder that knew only that run would show here.
    const QString script = QStringLiteral("INSERT INTO T VALUES ('Тормоз ё');");
    QTest::addRow("ANSI (windows-1251)") << toAnsi(script);
    QTest::addRow("UTF-8") << script.toUtf8();
    QTest::addRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + script.toUtf8();
    // The first pass reads it as UTF-8 until a byte says otherwise, beyond its first piece.
    const QByteArray before = QByteArray("SELECT 1;\n").repeated(150000);
    // The 150000 copies of 10 bytes make 1500000 bytes, more than one read of 1048576, so the
    // first byte above 7F comes in the second piece. The ANSI row then has to be decoded otherwise
    // than its first piece suggested; the UTF-8 row shows that length alone does not change the
    // answer.
    QTest::addRow("ANSI after 1.5 MiB of ASCII") << before + toAnsi(script);
    QTest::addRow("UTF-8 after 1.5 MiB of ASCII") << before + script.toUtf8();
}

// The five encodings of one script must all leave the same cell. The SELECTs that pad the long
// rows do not touch the table, so the value read back comes from the last statement.
void TestSqlScriptRestore::decodesAnsiAndUtf8() {
    QFETCH(QByteArray, bytes);
    {
        QSqlDatabase db = sqlite(QStringLiteral("enc"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (V TEXT)"));
        QVERIFY(writeBytes(file(QStringLiteral("x.sql")), bytes));
        // No callback is set, so a failed INSERT could show only in the outcome or in the cell
        // read back.
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("x.sql")), {});
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(firstValue(db, QStringLiteral("SELECT V FROM T")), QStringLiteral("Тормоз ё"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("enc"));
}

// A file put in the script's place while it is checked: what runs is what was checked.
void TestSqlScriptRestore::fileReplacedAfterTheCheckIsNotRun() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("swap"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (V TEXT)"));
        const QString path = file(QStringLiteral("swap.sql"));
        QVERIFY(writeBytes(path, "INSERT INTO T VALUES ('checked');\n"));
        QVERIFY(writeBytes(file(QStringLiteral("other.sql")), "INSERT INTO T VALUES ('other');\n"));
        SqlRestoreCallbacks callbacks;
        bool swapped = false;
        // The splitting callback runs while the script is being checked, which makes it the moment
        // to put another file under the same path. The test holds only if the import runs what it
        // has already read or opened and does not go back to the path for the second pass.
        callbacks.splitting = [&] {
            // The callback can come many times, but the rename must happen once: a second one
            // would find other.sql gone, fail, and turn swapped back to false.
            if (!swapped)
                swapped = ::rename(QFile::encodeName(file(QStringLiteral("other.sql"))).constData(),
                                   QFile::encodeName(path).constData()) == 0;
        };
        const SqlRestoreResult r = restoreSqlScript(db, path, callbacks);
        // Had the callback not come, or the rename failed, the checks below would pass with
        // nothing replaced, so this is checked first.
        QVERIFY(swapped);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        // All rows are joined into one text, so a run of both files would show as two values and
        // not pass for the first.
        QCOMPARE(firstValue(db, QStringLiteral("SELECT GROUP_CONCAT(V) FROM T")), QStringLiteral("checked"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("swap"));
}

// Whether a file is UTF-8 decides how it is decoded: every cut of the bytes into two pieces, after
// ASCII runs of every length up to a word and more, gives the same answer.
void TestSqlScriptRestore::utf8Validation_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addRow("ASCII") << QByteArray("INSERT INTO T VALUES ('x');\n") << true;
    // U+0416, U+20AC and U+1F600, one character of each length, with blanks between them so that
    // each starts after an ASCII byte.
    QTest::addRow("two, three and four bytes") << QByteArray("\xD0\x96 \xE2\x82\xAC \xF0\x9F\x98\x80") << true;
    // F4 8F BF BF is U+10FFFF. Its counterpart below, F4 90 80 80, is one higher and must be
    // refused, so the limit is tested from both sides.
    QTest::addRow("the highest character") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    // The literal is in two parts because \x takes every hex digit that follows: written together,
    // c and d would become part of the escape.
    QTest::addRow("a lone continuation byte") << QByteArray("ab\x80" "cd") << false;
    // C0 AF would be the slash, 2F, spread over two bytes. UTF-8 allows only the shortest form.
    QTest::addRow("overlong") << QByteArray("\xC0\xAF") << false;
    // Decodes to U+07FF, the last character that fits two bytes. The lead byte E0 is valid in
    // itself, so the second byte has to be checked against it: it must be A0 or more.
    QTest::addRow("overlong in three bytes") << QByteArray("\xE0\x9F\xBF") << false;
    // Decodes to U+D800. Here too the lead byte decides the range of the second: after ED it must
    // not go beyond 9F.
    QTest::addRow("a surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::addRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::addRow("cut at the end") << QByteArray("\xE2\x82") << false;
    // D2 opens a character of two bytes, but EE is no continuation byte, so the second byte
    // already settles it.
    QTest::addRow("ANSI Cyrillic") << QByteArray("\xD2\xEE\xF0\xEC\xEE\xE7 in windows-1251") << false;
}

// Tries each row's bytes at every offset from 0 to 17 and with every cut. The cuts at 0 and at the
// full size give an empty piece, which must leave the validator's state as it is.
void TestSqlScriptRestore::utf8Validation() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    for (int ascii = 0; ascii <= 17; ++ascii) {
        // The z bytes, 0 to 8 of them, put ASCII behind the bytes under test as well. With 0 and 9
        // bytes in front none follow, so the row cut at the end really ends there.
        const QByteArray all = QByteArray(ascii, 'a') + bytes + QByteArray(ascii % 9, 'z');
        for (qsizetype cut = 0; cut <= all.size(); ++cut) {
            Utf8Validator v;
            // A character left open is no error for feed(), since its bytes may come in the next
            // piece; complete() has to say at the end whether one is still open. Once the first
            // piece is refused, the second is not fed.
            const bool fed = v.feed(QByteArrayView(all).first(cut)) && v.feed(QByteArrayView(all).sliced(cut));
            QVERIFY2((fed && v.complete()) == valid, qPrintable(QStringLiteral("%1 ASCII bytes, cut at %2").arg(ascii).arg(cut)));
        }
    }
}

// The file is read in pieces of 1 MiB: a character whose bytes a piece cuts in two arrives
// whole, in UTF-8 and in an ANSI code page of several bytes a character.
void TestSqlScriptRestore::characterAcrossTheReads_data() {
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<QByteArray>("character"); // its bytes
    QTest::addColumn<QString>("text");
    // The bytes are valid UTF-8, so the code page given in this row must not matter.
    QTest::addRow("UTF-8") << QByteArray(AnsiCodec::DefaultCodePage) << QByteArray("\xD0\x96") << QStringLiteral("Ж");
    // The second byte, 41, is the letter A in ASCII. Decoded piece by piece, the character would
    // become a broken one followed by an A, not a missing one.
    QTest::addRow("ANSI Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("\x83\x41") << QStringLiteral("ア");
}

void TestSqlScriptRestore::characterAcrossTheReads() {
    QFETCH(QByteArray, ansi);
    QFETCH(QByteArray, character);
    QFETCH(QString, text);
    QVERIFY(AnsiCodec::instance().setCodePage(ansi));
    // The code page belongs to the one AnsiCodec instance that the other tests share. The guard
    // puts it back even when a check returns early; otherwise later tests would write and read
    // their ANSI scripts as Shift_JIS.
    const auto back = qScopeGuard([] { AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage); });
    const QByteArray head = "INSERT INTO T VALUES ('";
    // The head has 23 bytes, so the filler has 1048576 - 1 - 23 = 1048552. The first byte of the
    // character is then the last of the first MiB and its second byte opens the next piece. A
    // change to the size of the reads needs a change here, or the cut misses the character.
    const QByteArray filler((1 << 20) - 1 - head.size(), 'a');
    {
        QSqlDatabase db = sqlite(QStringLiteral("cut"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (V TEXT)"));
        QVERIFY(writeBytes(file(QStringLiteral("cut.sql")), head + filler + character + "');\r\n"));
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("cut.sql")), {});
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        const QString v = firstValue(db, QStringLiteral("SELECT V FROM T"));
        // Expects 1048552 + 1 characters. Two halves decoded apart would give one more, and a
        // dropped half would show in the last two characters, compared next.
        QCOMPARE(v.size(), filler.size() + text.size());
        QCOMPARE(v.right(text.size() + 1), QLatin1Char('a') + text);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cut"));
}

namespace {
// One script and all that its run must give. failedLine is the line for which the whole file is
// refused, 0 if it is not; failedLines holds the lines of single statements that failed while the
// file went on. The script is kept as bytes because several rows are not UTF-8.
struct ScriptCase {
    QByteArray script;
    SqlRestoreResult::Outcome outcome = SqlRestoreResult::Outcome::Restored;
    int done = 0;
    int failedLine = 0;
    QStringList passedOver; // "line: text"
    QStringList rows;       // "ID:V" in the order of ID
    // Has a default so that rows without failing statements can leave it out. Its length is also
    // the number expected in the result's failed count.
    QList<int> failedLines = {};
};
} // namespace

// A script split with doubt runs not at all; one the program wrote is read in the code page it
// names, and its texts as written: SQLite reads no backslash escapes, the import reads them for
// it in the INSERTs of literal values and refuses any other statement that has them; a first line
// this version cannot read refuses the script; a text the target's client does not send is passed
// over and named.
void TestSqlScriptRestore::whatRunsOfAScript_data() {
    QTest::addColumn<ScriptCase>("c");
    using O = SqlRestoreResult::Outcome;
    QTest::addRow("unfinished text: nothing runs")
        << ScriptCase{"INSERT INTO T VALUES (1, 'a');\r\nINSERT INTO T VALUES (2, 'open);\r\n", O::Refused, 0, 2, {}, {}};
    // "РІ-Рѕ" in windows-1251 is valid UTF-8 too ("в-о").
    QTest::addRow("windows-1251 that is valid UTF-8")
        << ScriptCase{"-- TARVELO script: code page windows-1251, strings: standard\r\n"
                      "INSERT INTO T VALUES (1, '\xD0\xB2-\xD0\xBE');\r\n",
                      O::Restored, 1, 0, {}, {QStringLiteral("1:РІ-Рѕ")}};
    // Byte E9 is é in windows-1252 but й in windows-1251, so the value tells which of the two
    // pages was used.
    QTest::addRow("a code page other than ANSI")
        << ScriptCase{"-- TARVELO script: code page windows-1252, strings: standard\r\n"
                      "INSERT INTO T VALUES (1, 'caf\xE9');\r\n",
                      O::Restored, 1, 0, {}, {QStringLiteral("1:café")}};
    QTest::addRow("backslash escapes read by the import") << ScriptCase{
        "-- TARVELO script: code page UTF-8, strings: backslash escapes\r\n"
        "INSERT INTO `T` (`ID`, `V`) VALUES (1, 'y\\\\'), (2, 'it\\'s; DROP TABLE T; --');\r\n"
        "UPDATE T SET V = 'x\\'y' WHERE ID = 1;\r\n"
        "INSERT INTO T (ID, V) VALUES (3, 'a\\r\\nb\\\"');\r\n"
        "DELETE FROM T WHERE ID = 3;\r\n"
        "INSERT INTO T VALUES (4, 'no names');\r\n"
        "INSERT INTO T (ID, V) VALUES (5, 12345678901234567890), (6, -9223372036854775808), "
        "(7, 9223372036854775808), (8, -0012), (9, 1.5e3);\r\n",
        O::Restored,
        3,
        0,
        {},
        {QStringLiteral("1:y\\"), QStringLiteral("2:it's; DROP TABLE T; --"), QStringLiteral("3:a\r\nb\""),
         QStringLiteral("5:1.23456789012346e+19"), QStringLiteral("6:-9223372036854775808"),
         QStringLiteral("7:9.22337203685478e+18"), QStringLiteral("8:-12"), QStringLiteral("9:1500.0")},
        {3, 5, 6}};
    // The first line says that double quotes enclose texts, so the escaped quote belongs to the
    // value, and neither the semicolon nor the dashes behind it end the statement: one statement
    // done, one row.
    QTest::addRow("backslash escapes, double-quoted texts")
        << ScriptCase{"-- TARVELO script: code page UTF-8, strings: backslash escapes, double quotes: texts\r\n"
                      "INSERT INTO `T` (`ID`, `V`) VALUES (1, \"q\\\"; DROP TABLE T; --\");\r\n",
                      O::Restored,
                      1,
                      0,
                      {},
                      {QStringLiteral("1:q\"; DROP TABLE T; --")}};
    // Read at the server's defaults, its texts could arrive otherwise than written.
    QTest::addRow("first line of a later version")
        << ScriptCase{"-- TARVELO script: version 2, code page UTF-8, strings: standard\r\n"
                      "INSERT INTO T VALUES (1, 'a');\r\n",
                      O::Refused, 0, 1, {}, {}};
    // sqlite3 runs the lines it read at once and drops what follows a failure among them.
    QTest::addRow("the rest of a line after a failure")
        << ScriptCase{"INSERT INTO T VALUES (1, 'a'); INSERT INTO NOPE VALUES (1); INSERT INTO T VALUES (2, 'b');\r\n"
                      "INSERT INTO T VALUES (3, 'c');\r\n",
                      O::Restored,
                      2,
                      0,
                      {QStringLiteral("1: INSERT INTO T VALUES (2, 'b')")},
                      {QStringLiteral("1:a"), QStringLiteral("3:c")},
                      {1}};
    QTest::addRow("a NUL: nothing runs")
        << ScriptCase{QByteArray("INSERT INTO T VALUES (1, 'a');\r\nDELETE FROM T ") + '\0' + " WHERE ID = 9;\r\n",
                      O::Refused, 0, 2, {}, {}};
    QTest::addRow("conditional comment passed over")
        << ScriptCase{"/*!40000 INSERT INTO T VALUES (9, 'c')*/;\r\nINSERT INTO T VALUES (1, 'a');\r\n",
                      O::Restored,
                      1,
                      0,
                      {QStringLiteral("1: /*!40000 INSERT INTO T VALUES (9, 'c')*/")},
                      {QStringLiteral("1:a")}};
}

// Runs one script with all its callbacks recording, then compares the returned counts with what
// the callbacks saw and with the rows in the table, so a statement that is counted but not
// reported, or reported but run all the same, does not go unnoticed.
void TestSqlScriptRestore::whatRunsOfAScript() {
    QFETCH(ScriptCase, c);
    {
        QSqlDatabase db = sqlite(QStringLiteral("what"));
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE T"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT)")));
        QVERIFY(writeBytes(file(QStringLiteral("what.sql")), c.script));
        QStringList passedOver;
        int splitting = 0;
        SqlRestoreCallbacks callbacks;
        callbacks.splitting = [&] { ++splitting; };
        callbacks.passedOver = [&](const SqlStatementFailure& f) {
            // The name comes without its folder. Inside a lambda a failed QCOMPARE returns from
            // the lambda alone; QTest still marks the test as failed.
            QCOMPARE(f.fileName, QStringLiteral("what.sql"));
            passedOver << QString::number(f.line) + QStringLiteral(": ") + f.statement;
        };
        QList<int> failedLines;
        callbacks.error = [&](const SqlStatementFailure& f) {
            failedLines << f.line;
            // Going on after each failure lets one run collect all failing lines, not just the
            // first.
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("what.sql")), callbacks);
        QCOMPARE(r.outcome, c.outcome);
        // The window is given its turn while the file is split first (a first line that cannot
        // be read refuses the file before).
        QVERIFY(splitting > 0 || r.failedLine == 1);
        QCOMPARE(r.done, c.done);
        QCOMPARE(failedLines, c.failedLines);
        QCOMPARE(r.failed, int(c.failedLines.size()));
        QCOMPARE(r.failedLine, c.failedLine);
        if (r.outcome == SqlRestoreResult::Outcome::Refused)
            QVERIFY(!r.message.isEmpty());
        QCOMPARE(passedOver, c.passedOver);
        QCOMPARE(r.passedOver, int(c.passedOver.size()));
        QStringList rows;
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT ID, V FROM T ORDER BY ID")));
        while (q.next())
            rows << q.value(0).toString() + u':' + q.value(1).toString();
        QCOMPARE(rows, c.rows);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("what"));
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
            restoreSqlScript(db, file(QStringLiteral("parts.sql")), callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(r.done, 3);
        QCOMPARE(r.failed, 1);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].fileName, QStringLiteral("parts.sql"));
        QCOMPARE(failures[0].line, 4);
        QVERIFY(failures[0].statement.startsWith(QStringLiteral("INSERT INTO T VALUES (6, 'c'),")));
        QVERIFY2(failures[0].message.contains(QStringLiteral("UNIQUE")), qPrintable(failures[0].message));
        // Rows 1, 5 and 8 remain. The failed statement leaves nothing behind, not even 6, which
        // came before the duplicate, and the statement after it still runs.
        QCOMPARE(tableRows(db, QStringLiteral("T")), 3);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("f"));
}

void TestSqlScriptRestore::errorPolicyAbortEndsTheFile() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("ab"));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
        // Many statements after it: the reading, ahead, stops where the file ends early.
        QByteArray script = "INSERT INTO T VALUES (1);INSERT INTO NOPE VALUES (1);INSERT INTO T VALUES (2);";
        // Adds 19997 statements, enough for the reading to be well ahead of the running when the
        // second statement fails. The test also shows that the import returns then and does not
        // wait for a reader that nobody takes from.
        for (int i = 3; i < 20000; ++i)
            script += "INSERT INTO T VALUES (" + QByteArray::number(i) + ");\n";
        QVERIFY(writeBytes(file(QStringLiteral("ab.sql")), script));
        SqlRestoreCallbacks callbacks;
        callbacks.error = [](const SqlStatementFailure&) { return SqlErrorAction::Abort; };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("ab.sql")), callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Aborted);
        QCOMPARE(r.done, 1);
        // Aborting ends the file but undoes nothing: the row of the first statement stays, and the
        // INSERT of 2, on the same line as the failure, does not run.
        QCOMPARE(tableRows(db, QStringLiteral("T")), 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ab"));
}

void TestSqlScriptRestore::unreadableFile() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("u"));
        // Nothing was written under this name. A script that cannot be opened has an outcome of
        // its own and a message, even where no callback is given.
        const SqlRestoreResult r = restoreSqlScript(db, file(QStringLiteral("missing.sql")), {});
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Unreadable);
        QVERIFY(!r.message.isEmpty());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("u"));
}

// Each file runs in a session of its own: where the next one does not open, the import says
// the driver's reason.
void TestSqlScriptRestore::newSessionThatFailsSaysWhy() {
    // Holds the database apart from the script, which lies in the test's own folder, so that the
    // database can vanish while the script stays readable.
    QTemporaryDir gone;
    QVERIFY(gone.isValid());
    TIMPORT_DATA_TO_DATABASE module;
    const QString database = gone.filePath(QStringLiteral("t.db"));
    // SQLite takes an empty file as an empty database.
    QVERIFY(writeBytes(database, QByteArray()));
    QString why;
    QVERIFY2(module.connectTo({QStringLiteral("SQLite"), {}, {}, database, {}, {}}, &why), qPrintable(why));
    QVERIFY(writeBytes(file(QStringLiteral("one.sql")), "CREATE TABLE T (A);\n"));
    SqlRestoreCallbacks callbacks;
    // The first script still ends as Restored, since its session already has the database open.
    // The second needs a new session, and that one finds no folder to open the file in.
    callbacks.progress = [&] { gone.remove(); }; // the folder goes while the file runs
    QCOMPARE(module.restore(file(QStringLiteral("one.sql")), callbacks).outcome, SqlRestoreResult::Outcome::Restored);
    const SqlRestoreResult r = module.restore(file(QStringLiteral("one.sql")), {});
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::ConnectionLost);
    // A fixed text such as Not connected would say nothing about the cause, so it does not count
    // as a reason.
    QVERIFY2(!r.message.isEmpty() && r.message != QLatin1String("Not connected"), qPrintable(r.message));
}

// A key is the first six characters of the part that tells the kind of error, blanks included, in
// braces: Table unknown gives {Table }. Severity words, bracketed driver names and Firebird's
// general first parts are skipped before the six are taken.
void TestSqlScriptRestore::errorKeys_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");
    QTest::addRow("mysql") << "Duplicate entry '1' for key 'PRIMARY'"
                           << "{Duplic}";
    QTest::addRow("postgresql") << "ERROR:  duplicate key value violates unique constraint"
                                << "{duplic}";
    QTest::addRow("postgresql, other kind") << "ERROR:  relation \"x\" does not exist"
                                            << "{relati}";
    // Firebird's messages as its Qt driver gives them (taken from a Firebird 3 server): the lines
    // of the status vector joined with " - ", the first ones naming only a class of errors.
    QTest::addRow("firebird, unknown table")
        << "Dynamic SQL Error - SQL error code = -204 - Table unknown - NOPE - At line 1, column 13"
        << "{Table }";
    QTest::addRow("firebird, unknown column")
        << "Dynamic SQL Error - SQL error code = -206 - Column unknown - X - At line 1, column 20"
        << "{Column}";
    QTest::addRow("firebird, syntax")
        << "Dynamic SQL Error - SQL error code = -104 - Token unknown - line 1, column 1 - "
           "INSERTX"
        << "{Token }";
    QTest::addRow("firebird, value count")
        << "Dynamic SQL Error - SQL error code = -804 - Count of read-write columns does not equal count of values"
        << "{Count }";
    // This message and the next begin with the same general part. Were the key taken from there, a
    // text too long and a number out of range would count as one kind.
    QTest::addRow("firebird, truncation") << "arithmetic exception, numeric overflow, or string truncation - string "
                                             "right truncation - expected length 5, actual 12"
                                          << "{string}";
    QTest::addRow("firebird, out of range") << "arithmetic exception, numeric overflow, or string truncation - numeric "
                                               "value is out of range"
                                            << "{numeri}";
    // Here the first part already names the kind, so it is not skipped, although more parts follow
    // behind a dash.
    QTest::addRow("firebird, duplicate key") << "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table "
                                                "\"T\" - Problematic key value is (\"ID\" = 1)"
                                             << "{violat}";
    QTest::addRow("firebird, metadata")
        << "unsuccessful metadata update - CREATE TABLE T failed - Table T already exists"
        << "{CREATE}";
    QTest::addRow("odbc") << "[unixODBC][FreeTDS][SQL Server]Invalid object name 'x'."
                          << "{Invali}";
    // Skipping the prefix would leave nothing and give an empty key; the text kept is itself six
    // characters long.
    QTest::addRow("nothing but a prefix keeps the text") << "ERROR:"
                                                         << "{ERROR:}";
}

void TestSqlScriptRestore::errorKeys() {
    QFETCH(QString, message);
    QFETCH(QString, key);
    QCOMPARE(sqlErrorKey(message), key);
}

// The keys of the messages each server gives through the import itself: errors of one kind
// share a key, errors of different kinds do not, so that passing over one kind passes over no
// other.
void TestSqlScriptRestore::errorKindsOfTheServers_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("quote");
    QTest::addRow("PostgreSQL") << "TARVELO_TEST_PSQL"
                                << "PostgreSQL"
                                << "\"";
    QTest::addRow("MariaDB") << "TARVELO_TEST_MYSQL"
                             << "MySQL"
                             << "`";
    QTest::addRow("Firebird") << "TARVELO_TEST_IBASE"
                              << "InterBase"
                              << "\"";
    // An empty variable marks the one row that needs no server: the test makes a database file for
    // it instead.
    QTest::addRow("SQLite") << QString() << "SQLite"
                            << "\"";
}

void TestSqlScriptRestore::errorKindsOfTheServers() {
    QFETCH(QString, variable);
    QFETCH(QString, provider);
    QFETCH(QString, quote);
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    if (variable.isEmpty()) {
        QVERIFY(writeBytes(file(QStringLiteral("kinds.db")), QByteArray())); // an empty file is an empty database
        QVERIFY2(module.connectTo({provider, {}, {}, file(QStringLiteral("kinds.db")), {}, {}}, &why), qPrintable(why));
    } else {
        const QStringList c = testServerConfig(variable);
        // The settings are taken by index from 0 to 4 below, so the test must not go on with an
        // empty list.
        if (c.isEmpty())
            NO_TEST_SERVER(variable);
        QVERIFY2(module.connectTo({provider, c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    }
    const QString t = quote + QStringLiteral("KINDS") + quote;
    // The result is not looked at: the table need not be there, and the CREATE after it is
    // checked.
    QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE ") + t);
    QVERIFY(QSqlQuery(module.connection())
                .exec(QStringLiteral("CREATE TABLE %1 (%2ID%2 INTEGER NOT NULL PRIMARY KEY, %2V%2 VARCHAR(5))")
                          .arg(t, quote)));
    // Two of each kind, on different rows and names: duplicate key, unknown table, syntax.
    const QString script = QStringLiteral("INSERT INTO %1 VALUES (1, 'a');\r\nINSERT INTO %1 VALUES (2, 'b');\r\n"
                                          "INSERT INTO %1 VALUES (1, 'c');\r\nINSERT INTO %1 VALUES (2, 'd');\r\n"
                                          "INSERT INTO NOPE1 VALUES (1);\r\nINSERT INTO NOPE2 VALUES (2);\r\n"
                                          "INSERTX INTO %1 VALUES (3);\r\nUPDATEX %1 SET V = 'x';\r\n")
                               .arg(t);
    QVERIFY(writeBytes(file(QStringLiteral("kinds.sql")), script.toUtf8()));
    QStringList keys;
    SqlRestoreCallbacks callbacks;
    // The keys arrive in the order of the script: 0 and 1 for the duplicates, 2 and 3 for the
    // unknown tables, 4 and 5 for the syntax errors.
    callbacks.error = [&](const SqlStatementFailure& f) {
        keys << sqlErrorKey(f.message);
        return SqlErrorAction::Continue;
    };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("kinds.sql")), callbacks);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(r.done, 2);
    QCOMPARE(keys.size(), 6);
    const QString all = keys.join(u' ');
    QVERIFY2(keys[0] == keys[1] && keys[2] == keys[3] && keys[4] == keys[5], qPrintable(all));
    // With the pairs equal, three comparisons of their first members cover all three kinds.
    QVERIFY2(keys[0] != keys[2] && keys[2] != keys[4] && keys[0] != keys[4], qPrintable(all));
    QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE ") + t);
}

// The server reads the rest of a script otherwise than it was split (its SET failed inside the
// transaction an error aborted): the file ends there, and the script's transaction, cut off, is
// rolled back with what ran in it, which does not count as done.
void TestSqlScriptRestore::refusedMidFileRollsBackTheScriptsTransaction() {
    const QString variable = QStringLiteral("TARVELO_TEST_PSQL");
    const QStringList c = testServerConfig(variable);
    if (c.isEmpty())
        NO_TEST_SERVER(variable);
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    QVERIFY2(module.connectTo({QStringLiteral("PostgreSQL"), c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    // The process number keeps test runs that share one server from using the same table.
    const QString t = QStringLiteral("REFUSED_%1").arg(QCoreApplication::applicationPid());
    QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    QVERIFY(writeBytes(file(QStringLiteral("refused.sql")),
                       QStringLiteral("CREATE TABLE %1 (A TEXT);\nBEGIN;\nINSERT INTO %1 VALUES ('in tx');\n"
                                      "INSERT INTO NO_SUCH_TABLE VALUES (1);\nSET standard_conforming_strings = off;\n"
                                      "INSERT INTO %1 VALUES ('a\\\\');\n")
                           .arg(t)
                           .toUtf8()));
    SqlRestoreCallbacks callbacks;
    callbacks.error = [](const SqlStatementFailure&) { return SqlErrorAction::Continue; };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("refused.sql")), callbacks);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Refused);
    QCOMPARE(r.failedLine, 6);
    QCOMPARE(r.done, 1);
    QCOMPARE(r.failed, 2);
    QCOMPARE(tableRows(module.connection(), t), 0);
    QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE ") + t);
}

void TestSqlScriptRestore::importsIntoServers_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<int>("perStatement");
    // The quote column is for the statements the test sends to the server itself, this one for the
    // names in the script. Where the two differ, the import has to turn the script's names into
    // the server's form.
    QTest::addColumn<QString>("scriptQuote");
    QTest::addRow("PostgreSQL") << "TARVELO_TEST_PSQL"
                                << "PostgreSQL"
                                << "\"" << 7 << "\"";
    QTest::addRow("MariaDB") << "TARVELO_TEST_MYSQL"
                             << "MySQL"
                             << "`" << 7 << "`";
    // Firebird knows no multi-row VALUES: one row per statement.
    QTest::addRow("Firebird") << "TARVELO_TEST_IBASE"
                              << "InterBase"
                              << "\"" << 1 << "\"";
    // MySQL's backquoted names (the catalogue dump's) reach the servers that take none in
    // double quotes, on the bound groups and on statements run on their own alike.
    QTest::addRow("PostgreSQL, backquoted names") << "TARVELO_TEST_PSQL"
                                                  << "PostgreSQL"
                                                  << "\"" << 7 << "`";
    QTest::addRow("Firebird, backquoted names") << "TARVELO_TEST_IBASE"
                                                << "InterBase"
                                                << "\"" << 1 << "`";
}

// Imports 1000 rows on one server, compares single cells, then imports the same script again so
// that each statement fails on its key. The first half shows that the values arrive whole, the
// second that a failure inside a group is still reported for its own statement.
void TestSqlScriptRestore::importsIntoServers() {
    QFETCH(QString, variable);
    QFETCH(QString, provider);
    QFETCH(QString, quote);
    QFETCH(int, perStatement);
    QFETCH(QString, scriptQuote);
    const QString textType = QStringLiteral("VARCHAR(200)");
    const QStringList c = testServerConfig(variable);
    if (c.isEmpty())
        NO_TEST_SERVER(variable);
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
    // The query object lives to the end of the test, so its statement is ended here, before the
    // script runs.
    create.finish();

    QVERIFY(writeBytes(file(QStringLiteral("s.sql")), generatedScript(1000, scriptQuote, perStatement).toUtf8()));
    QList<SqlStatementFailure> failures;
    SqlRestoreCallbacks callbacks;
    callbacks.error = [&](const SqlStatementFailure& f) {
        failures << f;
        return SqlErrorAction::Continue;
    };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("s.sql")), callbacks);
    // Checked before the outcome so that the server's own words are printed. value(0) gives an
    // empty failure where the list is empty, which is the usual case, while an index would go out
    // of range if the text is built all the same.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0).message));
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(tableRows(db, table), 1000);
    QCOMPARE(firstValue(db, QStringLiteral("SELECT %1NAME%1 FROM %2 WHERE %1ID%1=999").arg(quote, table)),
             QStringLiteral("Brand 999 O'Neil; -- /* x */"));
    QCOMPARE(firstValue(db, QStringLiteral("SELECT %1NOTE%1 FROM %2 WHERE %1ID%1=3").arg(quote, table)),
             QStringLiteral("line\nbreak"));
    QCOMPARE(firstValue(db, QStringLiteral("SELECT %1RU%1 FROM %2 WHERE %1ID%1=1000").arg(quote, table)),
             QStringLiteral("Тормоз"));

    // A second import of the same script: every statement fails on the key, each one reported.
    const SqlRestoreResult again = module.restore(file(QStringLiteral("s.sql")), callbacks);
    QCOMPARE(again.outcome, SqlRestoreResult::Outcome::Restored);
    // Division rounded up: 1000 rows at 7 per statement give (1000 + 6) / 7 = 143, the last with 6
    // rows; at one per statement they give 1000.
    const int statements = (1000 + perStatement - 1) / perStatement;
    QCOMPARE(again.failed, statements);
    // The list was empty after the first import, so what it holds now comes from the second alone.
    QCOMPARE(failures.size(), statements);
    QCOMPARE(failures[0].line, 8); // after the seven lines of the commented table definition
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + table);
}

// PostgreSQL gets the literal INSERTs of a script as prepared statements with bound values: the
// rows that arrive, and the statements that fail, are those of sending every statement's text
// on its own. Numbers of every form into columns of several types, texts into typed columns,
// nulls, and statements the server refuses inside groups.
void TestSqlScriptRestore::boundValuesGiveTheSameRows() {
    const QStringList c = testServerConfig(QStringLiteral("TARVELO_TEST_PSQL"));
    if (c.isEmpty())
        NO_TEST_SERVER(QStringLiteral("TARVELO_TEST_PSQL"));
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    QVERIFY2(module.connectTo({QStringLiteral("PostgreSQL"), c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    QSqlDatabase db = module.connection();
    const QString columns = QStringLiteral("(K INT PRIMARY KEY, I INT, B BIGINT, N NUMERIC, N2 NUMERIC(6,2), F FLOAT8, "
                                           "T TEXT, V VARCHAR(8), L BOOLEAN, D DATE)");
    // Two tables of the same form: the import fills bound_a, and bound_b gets the same statements
    // one by one as plain text. The second is the measure for the first.
    for (const char* t : {"bound_a", "bound_b"}) {
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(t)));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE %1 %2").arg(QLatin1String(t), columns)));
    }
    const QStringList numbers{"5", "05", "+5", "-0", "1e3", ".5", "5.", "-0.0", "1.50", "-2.25e-1", "7"};
    // TABLE is a placeholder that is replaced by either table's name before a statement is used,
    // so both get the same text otherwise.
    const QString head = QStringLiteral("INSERT INTO TABLE (K, I, B, N, N2, F, T, V, L, D) VALUES ");
    QStringList statements;
    int k = 0;
    // Whole numbers where the columns take them; every form into the numeric, float and text
    // columns; texts read by the column's type.
    for (const QString& n : numbers) {
        // Of the forms above 5, 05, +5, -0 and 7 count as whole and go into the integer columns
        // too; the others put 1 there. For 1.50, the ninth, the statement reads (9, 1, 1, 1.50,
        // 1.50, 1.50, 1.50, 1.50, NULL, null).
        const bool whole = !n.contains(u'.') && !n.contains(u'e');
        statements << head + QStringLiteral("(%1, %2, %2, %3, %3, %3, %3, %3, NULL, null)")
                                 .arg(++k)
                                 .arg(whole ? n : QStringLiteral("1"), n);
    }
    // Almost every value is given as a text here, so its column's type has to read it: 1.005 is
    // rounded to two places, t becomes true, and the blanks around the 7 must not matter. The
    // empty text in V must not turn into a null.
    statements << head + QStringLiteral("(%1,  7 , '8', '9.5', '1.005', '1e2', 'O''Neil \\ Тормоз', '', 't', "
                                        "'2024-02-29')")
                             .arg(++k);
    // A multi-row statement with a duplicate key in its middle, a number a boolean does not
    // take, a text too long, and a decimal that an integer column rounds.
    statements << head + QStringLiteral("(%1, 1, 1, 1, 1, 1, 'a', 'b', true, NULL), (1, 1, 1, 1, 1, 1, 'dup', '', "
                                        "false, NULL)")
                             .arg(++k);
    // PostgreSQL does not turn an integer into a boolean by itself, so the 1 for L is refused.
    // Bound as a text it would be accepted, and the two tables would differ.
    statements << head + QStringLiteral("(%1, 1, 1, 1, 1, 1, 'x', 'y', 1, NULL)").arg(++k);
    // Nine characters for a column of eight.
    statements << head + QStringLiteral("(%1, 1, 1, 1, 1, 1, 'x', '123456789', NULL, NULL)").arg(++k);
    statements << head + QStringLiteral("(%1, 2.5, 2.5, 1, 1, 1, 'x', 'y', NULL, NULL)").arg(++k);
    // One statement larger than a group (bound values are sent in chunks).
    QStringList many;
    // K runs from 1000 to 3499 here, clear of the small keys above and of those from 5000 on
    // below, so no duplicate arises but the intended one.
    for (int i = 0; i < 2500; ++i)
        many << QStringLiteral("(%1, %2, NULL, NULL, NULL, NULL, 'r%2', NULL, NULL, NULL)").arg(1000 + i).arg(i);
    statements << head + many.join(QStringLiteral(", "));
    for (int i = 0; i < 30; ++i)
        statements << head + QStringLiteral("(%1, %1, %1, %1, 1, 1, '%1', 'v', NULL, NULL)").arg(5000 + i);
    // Groups apart (a statement of no literals between them): texts with a tab, a backslash and
    // line breaks; numbers an integer column reads only as a literal; negative zeros into a float.
    const QString apart = head + QStringLiteral("(%1 + 0, 1, 1, 1, 1, 1, 'x', 'y', NULL, NULL)");
    // The day runs from 1 to 9 and starts again at 1, which keeps it a single digit behind the 0
    // in the pattern.
    for (int i = 0; i < 10; ++i)
        statements << head + QStringLiteral("(%1, %1, -%1, -1.5, 1.005, 0.1, 'a\tb\\c\nd\re %1', 'v', 'yes', "
                                            "'2020-01-0%2')")
                                 .arg(6000 + i)
                                 .arg(i % 9 + 1);
    statements << apart.arg(6100);
    // As a literal 1e3 is a number that PostgreSQL casts to 1000 for an integer column, but the
    // text 1e3 is no valid integer. Bound as it stands, it would fail where the plain statement
    // succeeds.
    for (int i = 0; i < 3; ++i)
        statements << head + QStringLiteral("(%1, 1e3, 1, 1, 1, 1, 'x', 'y', NULL, NULL)").arg(6200 + i);
    statements << apart.arg(6300);
    // Read as a number literal, -0 loses its sign before it reaches the float column; read as a
    // text by that column, it keeps it. F would then show -0 in one table and 0 in the other. The
    // next statement tries the same with an exponent.
    statements << head + QStringLiteral("(6400, 1, 1, -0, -0.0, -0, 'x', 'y', NULL, NULL)");
    statements << head + QStringLiteral("(6401, 1, 1, -0, -0.0, -0.0e5, 'x', 'y', NULL, NULL)");

    QString script;
    for (const QString& st : statements)
        script += QString(st).replace(QLatin1String("TABLE ("), QLatin1String("bound_a (")) + QStringLiteral(";\r\n");
    QVERIFY(writeBytes(file(QStringLiteral("bound.sql")), script.toUtf8()));
    QList<int> failedLines;
    SqlRestoreCallbacks callbacks;
    callbacks.error = [&](const SqlStatementFailure& f) {
        failedLines << f.line;
        return SqlErrorAction::Continue;
    };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("bound.sql")), callbacks);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);

    // The expected lines come from the server, not from a list written here. Statement i stands on
    // line i + 1 only as far as no text before it holds a line break; the failing ones, 13 to 15,
    // come ahead of those texts.
    QList<int> expectedFailures;
    QSqlQuery plain(db);
    for (int i = 0; i < statements.size(); ++i)
        if (!plain.exec(QString(statements[i]).replace(QLatin1String("TABLE ("), QLatin1String("bound_b ("))))
            expectedFailures << i + 1;
    QCOMPARE(failedLines, expectedFailures);
    // Guards the comparison above: had both ways failed on everything, the two lists would still
    // be equal. Of the 64 statements the duplicate key, the number for a boolean and the text too
    // long fail, which leaves 61 done.
    QCOMPARE(expectedFailures.size(), 3);
    QCOMPARE(r.done, statements.size() - 3);

    // The server turns the typed columns into text, so differences that a number would hide on the
    // client, such as 1.5 and 1.50, stay visible. Nulls get a mark of their own, since toString()
    // would make them equal to an empty text.
    auto rows = [&](const char* table) {
        QStringList out;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT K::text, I::text, B::text, N::text, N2::text, F::text, T, V, L::text, D::text "
                              "FROM %1 ORDER BY K")
                   .arg(QLatin1String(table)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 10; ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    };
    const QStringList a = rows("bound_a");
    // 2560 rows: the terms follow the statements in their order, without the three that failed.
    // The failed statement of two rows leaves neither of them.
    QCOMPARE(a.size(), numbers.size() + 1 + 1 + 2500 + 30 + 10 + 1 + 3 + 1 + 2);
    QCOMPARE(a, rows("bound_b"));
    for (const char* t : {"bound_a", "bound_b"})
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));

    // An identity column that takes no value from an INSERT takes none from the import either;
    // a statement trigger runs once per statement, as without groups.
    QSqlQuery q(db);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS bound_ident, bound_log"));
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE bound_ident (ID INT GENERATED ALWAYS AS IDENTITY, K INT)")));
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE bound_log (N INT)")));
    // The function outlives a run that ended before its DROP, so an error saying that it exists
    // already is accepted.
    QVERIFY(q.exec(QStringLiteral("CREATE FUNCTION bound_count() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$BEGIN INSERT INTO bound_log VALUES (1); RETURN NULL; END$$")) ||
            q.lastError().text().contains(QStringLiteral("already exists")));
    QVERIFY(writeBytes(
        file(QStringLiteral("ident.sql")),
        "INSERT INTO bound_ident (ID, K) VALUES (1, 1);\r\nINSERT INTO bound_ident (ID, K) VALUES (2, 2);\r\n"
        "INSERT INTO bound_ident (K) VALUES (10);\r\nINSERT INTO bound_ident (K) VALUES (11);\r\n"
        "CREATE TRIGGER bound_each AFTER INSERT ON bound_ident FOR EACH STATEMENT EXECUTE FUNCTION "
        "bound_count();\r\n"
        "INSERT INTO bound_ident (K) VALUES (3);\r\nINSERT INTO bound_ident (K) VALUES (4);\r\n"
        "INSERT INTO bound_ident (K) VALUES (5);\r\n"));
    // The callbacks hold this list by reference and would add to the lines of the first script.
    failedLines.clear();
    const SqlRestoreResult ident = module.restore(file(QStringLiteral("ident.sql")), callbacks);
    QCOMPARE(ident.outcome, SqlRestoreResult::Outcome::Restored);
    // Both statements that give a value for ID are refused, as plain ones would be; the rest go
    // through with numbers from the server.
    QCOMPARE(failedLines, (QList<int>{1, 2}));
    QCOMPARE(tableRows(db, QStringLiteral("bound_ident")), 5);
    QCOMPARE(tableRows(db, QStringLiteral("bound_log")), 3);
    q.exec(QStringLiteral("DROP TABLE bound_ident, bound_log"));
    // Comes after the tables, because the trigger, which goes with its table, depends on the
    // function.
    q.exec(QStringLiteral("DROP FUNCTION bound_count()"));
}

// A statement that makes SQLite roll the whole transaction back (a conflict clause of ROLLBACK)
// takes no statement before it along: they run again, as each would have stayed on its own.
void TestSqlScriptRestore::batchDroppedByTheServerRunsAgain() {
    {
        QSqlDatabase db = sqlite(QStringLiteral("rb"));
        // ON CONFLICT ROLLBACK on the key turns a duplicate into the end of the open transaction,
        // where SQLite by default would undo just the failing statement.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY ON CONFLICT ROLLBACK)")));
        // Statements run on their own and in groups of bound rows alike.
        QVERIFY(writeBytes(file(QStringLiteral("rb.sql")),
                           "INSERT INTO T VALUES (1);\r\nINSERT INTO T VALUES (2);\r\nINSERT INTO T VALUES (1);\r\n"
                           "INSERT INTO T VALUES (3);\r\nINSERT INTO T (ID) VALUES (4);\r\n"
                           "INSERT INTO T (ID) VALUES (5);\r\nINSERT INTO T (ID) VALUES (4);\r\n"
                           "INSERT INTO T (ID) VALUES (6);\r\n"));
        QList<int> failed;
        SqlRestoreCallbacks callbacks;
        callbacks.error = [&](const SqlStatementFailure& f) {
            failed << f.line;
            return SqlErrorAction::Continue;
        };
        const SqlRestoreResult r =
            restoreSqlScript(db, file(QStringLiteral("rb.sql")), callbacks);
        QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
        QCOMPARE(failed, (QList<int>{3, 7}));
        QCOMPARE(r.done, 6);
        // The inner SELECT puts the keys in order before they are joined. One list shows both a
        // missing row and a row out of place.
        QCOMPARE(firstValue(db, QStringLiteral("SELECT group_concat(ID) FROM (SELECT ID FROM T ORDER BY ID)")),
                 QStringLiteral("1,2,3,4,5,6"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rb"));
}

// A constraint checked at the commit refuses the whole batch: each statement runs again on its
// own, and only the one that breaks it fails.
void TestSqlScriptRestore::commitRefusedRunsEachStatementAgain() {
    const QStringList c = testServerConfig(QStringLiteral("TARVELO_TEST_PSQL"));
    if (c.isEmpty())
        NO_TEST_SERVER(QStringLiteral("TARVELO_TEST_PSQL"));
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    QVERIFY2(module.connectTo({QStringLiteral("PostgreSQL"), c[0], c[1], c[2], c[3], c[4]}, &why), qPrintable(why));
    QSqlDatabase db = module.connection();
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS deferred_c, deferred_p"));
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE deferred_p (ID INT PRIMARY KEY)")));
    // A deferred constraint is not looked at when the row goes in, so the INSERT of 99 succeeds
    // and the error comes at the commit, where it names no statement of the script.
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE deferred_c (PID INT REFERENCES deferred_p "
                                              "DEFERRABLE INITIALLY DEFERRED)")));
    QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO deferred_p VALUES (1)")));
    QVERIFY(writeBytes(file(QStringLiteral("deferred.sql")),
                       "INSERT INTO deferred_c VALUES (1);\r\nINSERT INTO deferred_c VALUES (99);\r\n"
                       "INSERT INTO deferred_c VALUES (1 + 0);\r\n"));
    QList<int> failed;
    SqlRestoreCallbacks callbacks;
    callbacks.error = [&](const SqlStatementFailure& f) {
        failed << f.line;
        return SqlErrorAction::Continue;
    };
    const SqlRestoreResult r = module.restore(file(QStringLiteral("deferred.sql")), callbacks);
    QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
    QCOMPARE(failed, QList<int>{2});
    QCOMPARE(r.done, 2);
    // The refused commit took all three rows away, so the two that are left can only come from the
    // second run of their statements.
    QCOMPARE(tableRows(db, QStringLiteral("deferred_c")), 2);
    // Both tables go in one statement, so the reference between them does not stand in the way of
    // either.
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE deferred_c, deferred_p"));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptRestore)
} // namespace sql_script_restore
#include "TestSqlScriptRestore.moc"
