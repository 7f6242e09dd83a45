// Bare numbers the scripts write as they stand, and the ones they write as texts: a number goes
// bare only when SQLite, PostgreSQL, MariaDB and Firebird all read it as the number it writes.
// The targets are asked too: needs the servers scripts/test-servers.sh starts.
#include "TestMain.h"
#include "TestSupport.h"

#include "sqltools/SqlNumberLiteral.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace sql_number_literal {

namespace {

QString zeros(int n) {
    return QString(n, u'0');
}

// The literal's value as the server gives it back, or why it gave none.
QString readBack(QSqlDatabase db, const QString& select, double* value) {
    QSqlQuery q(db);
    if (!q.exec(select) || !q.next())
        return q.lastError().text();
    bool ok = false;
    *value = q.value(0).toDouble(&ok);
    return ok ? QString() : QStringLiteral("not a number: ") + q.value(0).toString();
}

} // namespace

class TestSqlNumberLiteral : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void portable_data();
    void portable();
    void everyTargetReadsThePortableOnes_data() { portable_data(); }
    void everyTargetReadsThePortableOnes();

private:
    struct Target {
        QString name;
        QString select; // %1 the literal
        std::unique_ptr<TIMPORT_DATA_TO_DATABASE> module;
    };
    QTemporaryDir m_dir;
    std::vector<Target> m_targets;
};

void TestSqlNumberLiteral::initTestCase() {
    QVERIFY(m_dir.isValid());
    const QString sqlite = m_dir.filePath(QStringLiteral("n.db"));
    QVERIFY(writeBytes(sqlite, QByteArray()));
    struct Kind {
        const char* provider;
        const char* variable;
        const char* select;
    };
    for (const Kind& k :
         {Kind{"SQLite", "", "SELECT CAST(%1 AS REAL)"},
          Kind{"PostgreSQL", "TARVELO_TEST_PSQL", "SELECT CAST(%1 AS DOUBLE PRECISION)"},
          Kind{"MySQL", "TARVELO_TEST_MYSQL", "SELECT CAST(%1 AS DOUBLE)"},
          Kind{"InterBase", "TARVELO_TEST_IBASE", "SELECT CAST(%1 AS DOUBLE PRECISION) FROM RDB$DATABASE"}}) {
        Target t{QString::fromLatin1(k.provider), QString::fromLatin1(k.select),
                 std::make_unique<TIMPORT_DATA_TO_DATABASE>()};
        TIMPORT_DATA_TO_DATABASE::ConnectParams params{t.name, {}, {}, sqlite, {}, {}};
        if (*k.variable) {
            const QStringList c = testServerConfig(QString::fromLatin1(k.variable));
            if (c.isEmpty())
                continue; // said by the test that needs it
            params = {t.name, c[0], c[1], c[2], c[3], c[4]};
        }
        QString why;
        QVERIFY2(t.module->connectTo(params, &why), qPrintable(t.name + QStringLiteral(": ") + why));
        m_targets.push_back(std::move(t));
    }
}

void TestSqlNumberLiteral::portable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portable");
    // Within a double's range, as every target reads it.
    QTest::addRow("1e300") << "1e300" << true;
    QTest::addRow("1e308") << "1e308" << true;
    QTest::addRow("largest double, 19 digits") << "-1.797693134862315708e308" << true;
    QTest::addRow("power of 308 by the point") << "0.1e309" << true;
    QTest::addRow("power of -308 by the point") << "0.01e-306" << true;
    QTest::addRow("zero at a power of 308") << "0.0e309" << true;
    QTest::addRow("largest 64-bit integer") << " 9223372036854775807\t" << true;
    QTest::addRow("smallest 64-bit integer") << "-9223372036854775808" << true;
    QTest::addRow("its digits after the point") << "-0.9223372036854775808" << true;
    QTest::addRow("72 digits after the point") << QStringLiteral("0.%1").arg(zeros(70)) + QStringLiteral("15") << true;
    QTest::addRow("exponent, 255 characters") << zeros(252) + QStringLiteral("1e3") << true;
    // Firebird refuses a power beyond 308, even of zero, and a double below 1e-308.
    QTest::addRow("1e-320") << "1e-320" << false;
    QTest::addRow("1.0e-308") << "1.0e-308" << false;
    QTest::addRow("zero at a power of 309") << "0e309" << false;
    // MariaDB and Firebird refuse a value beyond the largest double.
    QTest::addRow("beyond the largest double") << "1.7976931348623159e308" << false;
    QTest::addRow("1e999") << "1e999" << false;
    // Firebird reads no literal whose digits go beyond a signed 64-bit integer with its sign.
    QTest::addRow("9223372036854775808") << "9223372036854775808" << false;
    QTest::addRow("-9223372036854775809") << "-9223372036854775809" << false;
    QTest::addRow("0.12345678901234567890") << "0.12345678901234567890" << false;
    QTest::addRow("20 digits with an exponent") << "12345678901234567890e-10" << false;
    // MariaDB cuts what follows the 72nd digit after the point.
    QTest::addRow("73 digits after the point") << QStringLiteral("0.%1").arg(zeros(71)) + QStringLiteral("15") << false;
    // Firebird misreads a literal with an exponent of 256 characters or more.
    QTest::addRow("exponent, 256 characters") << zeros(253) + QStringLiteral("1e3") << false;
}

void TestSqlNumberLiteral::portable() {
    QFETCH(QString, text);
    QFETCH(bool, portable);
    QCOMPARE(isPortableSqlNumber(text), portable);
}

// The rule against the targets themselves: bare exactly when every one of them gives back the
// number's value (a few units of the last place apart: Firebird computes its doubles so).
void TestSqlNumberLiteral::everyTargetReadsThePortableOnes() {
    QFETCH(QString, text);
    for (const char* variable : {"TARVELO_TEST_PSQL", "TARVELO_TEST_MYSQL", "TARVELO_TEST_IBASE"})
        if (testServerConfig(QString::fromLatin1(variable)).isEmpty())
            NO_TEST_SERVER(QString::fromLatin1(variable));
    const double expected = std::strtod(text.toLatin1().constData(), nullptr);
    QStringList misread;
    for (const Target& t : m_targets) {
        double value = 0;
        const QString why = readBack(t.module->connection(), t.select.arg(text), &value);
        if (!why.isEmpty())
            misread << t.name + QStringLiteral(": ") + why;
        else if (value != expected && !(std::abs(value - expected) <= 1e-14 * std::abs(expected)))
            misread << t.name + QStringLiteral(": ") + QString::number(value, 'g', 17);
    }
    QVERIFY2(isPortableSqlNumber(text) == misread.isEmpty(),
             qPrintable(QStringLiteral("written %1; %2")
                            .arg(isPortableSqlNumber(text) ? QStringLiteral("bare") : QStringLiteral("as a text"),
                                 misread.isEmpty() ? QStringLiteral("every target reads it") : misread.join(u'\n'))));
}

TARVELO_TEST_GUILESS_MAIN(TestSqlNumberLiteral)
} // namespace sql_number_literal
#include "TestSqlNumberLiteral.moc"
