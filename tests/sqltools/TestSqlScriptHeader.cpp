/*
 * Checks both directions of the one-line comment that heads a script: reading it into an optional
 * header and writing a header back as a line. A table of script starts drives one test function.
 * For each row it compares whether a header came back and whether an error text was set, which
 * together tell a line read, a line absent and a line refused apart. Only for a line that was read
 * does it go on to the fields, then writes the header out and reads that line again, so a change
 * to one direction that the other does not follow fails here.
 */
#include "TestMain.h"

#include "sqltools/SqlScriptHeader.h"

#include <QTest>

namespace sql_script_header {

class TestSqlScriptHeader : public QObject {
    Q_OBJECT
private slots:
    // Only a first line of the program's own form is taken, with or without the version earlier
    // versions left out; a script written by hand that merely looks alike is read as any other,
    // and a marked line this version cannot read is refused, not passed over.
    void reads_data() {
        // Rows with taken 0 or -1 still fill the last three columns, since QTest wants a value for
        // each, but reads() returns before it looks at them.
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("taken"); // 1 read, 0 no such line, -1 refused
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<bool>("backslashEscapes");
        QTest::addColumn<int>("quotes"); // -1 not said, 0 texts, 1 names
        QTest::addRow("ANSI, standard") << QByteArray("-- TARVELO script: code page windows-1251, strings: standard\r\n"
                                                      "INSERT INTO T VALUES (1);")
                                        << 1 << QByteArray("windows-1251") << false << -1;
        // The line may end in CR LF as above, in a lone LF as here, or in a lone CR as in the next
        // row.
        QTest::addRow("UTF-8, escapes, names, LF")
            << QByteArray("-- TARVELO script: code page UTF-8, strings: backslash escapes, double quotes: names\n") << 1
            << QByteArray("UTF-8") << true << 1;
        QTest::addRow("after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF-- TARVELO script: code page UTF-8, strings: standard, double quotes: texts\r")
            << 1 << QByteArray("UTF-8") << false << 0;
        QTest::addRow("version 1")
            << QByteArray("-- TARVELO script: version 1, code page UTF-8, strings: backslash escapes\r\n") << 1
            << QByteArray("UTF-8") << true << -1;
        // An empty line in front is enough for 0: the header text on the second line is not
        // searched for, and no error is given.
        QTest::addRow("not the first line")
            << QByteArray("\r\n-- TARVELO script: code page UTF-8, strings: standard\r\n") << 0 << QByteArray() << false
            << -1;
        QTest::addRow("another comment") << QByteArray("-- written by hand: code page UTF-8, strings: standard\r\n")
                                         << 0 << QByteArray() << false << -1;
        // From here on the rows begin with the program's own prefix, so whatever cannot be read
        // behind it gives -1 with a message instead of 0.
        QTest::addRow("a later version") << QByteArray(
                                                "-- TARVELO script: version 2, code page UTF-8, strings: standard\r\n")
                                         << -1 << QByteArray() << false << -1;
        QTest::addRow("a later version with a field not known")
            << QByteArray("-- TARVELO script: version 12, code page UTF-8, strings: octal, dates: ISO\r\n") << -1
            << QByteArray() << false << -1;
        QTest::addRow("version not a number")
            << QByteArray("-- TARVELO script: version one, code page UTF-8, strings: standard\r\n") << -1
            << QByteArray() << false << -1;
        QTest::addRow("code page not known")
            << QByteArray("-- TARVELO script: code page no-such-page, strings: standard\r\n") << -1 << QByteArray()
            << false << -1;
        QTest::addRow("strings not said")
            << QByteArray("-- TARVELO script: code page UTF-8\r\n") << -1 << QByteArray() << false << -1;
        QTest::addRow("a field more") << QByteArray("-- TARVELO script: code page UTF-8, strings: standard, more\r\n")
                                      << -1 << QByteArray() << false << -1;
        QTest::addRow("a field said twice")
            << QByteArray("-- TARVELO script: code page UTF-8, strings: standard, strings: backslash escapes\r\n") << -1
            << QByteArray() << false << -1;
        QTest::addRow("an empty field") << QByteArray("-- TARVELO script: code page UTF-8, strings: standard,\r\n")
                                        << -1 << QByteArray() << false << -1;
        // All fields are complete here, yet the row is refused: the line end belongs to the form.
        QTest::addRow("no line end") << QByteArray("-- TARVELO script: code page UTF-8, strings: standard") << -1
                                     << QByteArray() << false << -1;
        // The 256 spaces alone push the CR LF beyond the first 256 bytes, whatever stands before
        // them.
        QTest::addRow("no line end within 256 bytes")
            << QByteArray("-- TARVELO script: code page UTF-8, strings: standard" + QByteArray(256, ' ') + "\r\n") << -1
            << QByteArray() << false << -1;
    }
    void reads() {
        QFETCH(QByteArray, start);
        QFETCH(int, taken);
        QFETCH(QByteArray, codePage);
        QFETCH(bool, backslashEscapes);
        QFETCH(int, quotes);
        // Starts with text in it so that the check below also proves the reader clears it; left
        // untouched, it would look like a refusal where a line was read or absent.
        QString unreadable = QStringLiteral("left from before");
        const std::optional<SqlScriptHeader> h = readSqlScriptHeader(start, &unreadable);
        QCOMPARE(h.has_value(), taken == 1);
        QCOMPARE(!unreadable.isEmpty(), taken == -1);
        if (taken != 1)
            return;
        QCOMPARE(h->codePage, codePage);
        QCOMPARE(h->backslashEscapes, backslashEscapes);
        // Folds the optional bool into the column's three values: no value gives -1, false gives 0
        // for texts, true gives 1 for names.
        QCOMPARE(h->ansiQuotes.has_value() ? int(*h->ansiQuotes) : -1, quotes);
        // What is read is written with the version, and read back the same.
        const QByteArray line = sqlScriptHeaderLine(*h);
        QVERIFY(line.startsWith("-- TARVELO script: version 1, code page "));
        // CR LF is appended because the reader takes no line without an end. Whole optionals are
        // compared, so an empty second result fails as well.
        QCOMPARE(readSqlScriptHeader(line + "\r\n", &unreadable), h);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptHeader)
} // namespace sql_script_header
#include "TestSqlScriptHeader.moc"
