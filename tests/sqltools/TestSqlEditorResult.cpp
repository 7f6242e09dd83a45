#include "sqltools/SqlEditorResult.h"

#include <QTest>

using namespace SqlEditorResult;

class TestSqlEditorResult : public QObject {
    Q_OBJECT
private slots:
    void csvForm();
    void htmlFormShowsNullAsNbsp();
    void noRowsNoLines();
};

void TestSqlEditorResult::csvForm() {
    const Rows rows{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    QCOMPARE(csvLines(rows), (QStringList{QStringLiteral("\"a\";=\"b\""), QStringLiteral("\"c\";=\"d\""),
                                          QStringLiteral("\""), QStringLiteral("\"")}));
}

void TestSqlEditorResult::htmlFormShowsNullAsNbsp() {
    const Rows rows{{QStringLiteral("a"), QVariant()}};
    QCOMPARE(htmlLines(rows),
             (QStringList{QStringLiteral("<table border=1 width=100%>"), QStringLiteral("<tr>"),
                          QStringLiteral("   <td>a</td><td>&nbsp;</td></tr><tr><td>"), QStringLiteral("</td>"),
                          QStringLiteral("</tr>"), QStringLiteral("</table>")}));
}

void TestSqlEditorResult::noRowsNoLines() {
    QVERIFY(csvLines({}).isEmpty());
    QVERIFY(htmlLines({}).isEmpty());
}

QTEST_GUILESS_MAIN(TestSqlEditorResult)
#include "TestSqlEditorResult.moc"
