#include "TestMain.h"

#include "sqltools/SqlScriptHeader.h"

#include <QTest>

namespace sql_script_header {

class TestSqlScriptHeader : public QObject {
    Q_OBJECT
private slots:
    // Only a first line of the program's own form is taken: a script written by hand that
    // merely looks alike is read as any other.
    void reads_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<bool>("backslashEscapes");
        QTest::addColumn<int>("quotes"); // -1 not said, 0 texts, 1 names
        QTest::addRow("ANSI, standard") << QByteArray("-- TARVELO script: code page windows-1251, strings: standard\r\n"
                                                      "INSERT INTO T VALUES (1);")
                                        << true << QByteArray("windows-1251") << false << -1;
        QTest::addRow("UTF-8, escapes, names, LF")
            << QByteArray("-- TARVELO script: code page UTF-8, strings: backslash escapes, double quotes: names\n")
            << true << QByteArray("UTF-8") << true << 1;
        QTest::addRow("after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF-- TARVELO script: code page UTF-8, strings: standard, double quotes: texts\r")
            << true << QByteArray("UTF-8") << false << 0;
        QTest::addRow("not the first line")
            << QByteArray("\r\n-- TARVELO script: code page UTF-8, strings: standard\r\n") << false << QByteArray()
            << false << -1;
        QTest::addRow("code page not known")
            << QByteArray("-- TARVELO script: code page no-such-page, strings: standard\r\n") << false << QByteArray()
            << false << -1;
        QTest::addRow("strings not said") << QByteArray("-- TARVELO script: code page UTF-8\r\n") << false
                                          << QByteArray() << false << -1;
        QTest::addRow("a word more") << QByteArray("-- TARVELO script: code page UTF-8, strings: standard, more\r\n")
                                     << false << QByteArray() << false << -1;
        QTest::addRow("no line end") << QByteArray("-- TARVELO script: code page UTF-8, strings: standard") << false
                                     << QByteArray() << false << -1;
        QTest::addRow("another comment") << QByteArray("-- written by hand: code page UTF-8, strings: standard\r\n")
                                         << false << QByteArray() << false << -1;
    }
    void reads() {
        QFETCH(QByteArray, start);
        QFETCH(bool, taken);
        QFETCH(QByteArray, codePage);
        QFETCH(bool, backslashEscapes);
        QFETCH(int, quotes);
        const std::optional<SqlScriptHeader> h = readSqlScriptHeader(start);
        QCOMPARE(h.has_value(), taken);
        if (!taken)
            return;
        QCOMPARE(h->codePage, codePage);
        QCOMPARE(h->backslashEscapes, backslashEscapes);
        QCOMPARE(h->ansiQuotes.has_value() ? int(*h->ansiQuotes) : -1, quotes);
        // What is read is written back the same.
        QVERIFY(start.contains(sqlScriptHeaderLine(*h)));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptHeader)
} // namespace sql_script_header
#include "TestSqlScriptHeader.moc"
