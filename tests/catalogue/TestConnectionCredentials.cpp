// The catalogue password kept out of the settings file, in an owner-only file beside it.
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/CatalogueCredentials.h"

#include <QFile>
#include <QtTest>

namespace connection_credentials {

namespace {
// The password stands in both the outer Password and the inner PWD. Built and Stripped must differ
// in those two values alone, since the tests turn one into the other and compare the whole text.
const QString Built =
    QStringLiteral("Provider=MSDASQL.1;Password=pwk_fault_5;User ID=tecdoc;Extended "
                   "Properties=\"Driver={SQLite3};Database=/x/demo.sqlite;UID=tecdoc;PWD=pwk_fault_5\"");
const QString Stripped = QStringLiteral("Provider=MSDASQL.1;Password=;User ID=tecdoc;Extended "
                                        "Properties=\"Driver={SQLite3};Database=/x/demo.sqlite;UID=tecdoc;PWD=\"");
constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

// Covers reading a password from a string, removing it, storing it and merging it back, and
// masking it in messages. The tests that store something first create a TempProgramFolder, so each
// starts with no credentials file.
class TestConnectionCredentials : public QObject {
    Q_OBJECT
private slots:
    void passwordOfAString_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("password");
        QTest::newRow("built") << Built << "pwk_fault_5";
        QTest::newRow("stripped") << Stripped << "";
        // The outer level has no Password here, so the inner PWD has to be looked at as well.
        QTest::newRow("only in the ODBC part") << "Extended Properties=\"Driver={X};PWD=secret\""
                                               << "secret";
        // The braces are quoting and are not returned, and the semicolon inside them belongs to
        // the password.
        QTest::newRow("plain ODBC") << "Driver={X};UID=a;PWD={se;cret}"
                                    << "se;cret";
        QTest::newRow("none") << "Driver={X};UID=a"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void passwordOfAString() {
        QFETCH(QString, connection);
        QFETCH(QString, password);
        QCOMPARE(CatalogueCredentials::passwordOf(connection), password);
    }

    void withoutPasswordKeepsTheRest() {
        QCOMPARE(CatalogueCredentials::withoutPassword(Built), Stripped);
        // A string without a password stays byte for byte.
        const QString odd = QStringLiteral("Driver={X} ;UID=a");
        // Writing this string anew would drop the blank before the semicolon. With no password to
        // remove, the input must be returned as it came.
        QCOMPARE(CatalogueCredentials::withoutPassword(odd), odd);
    }

    void storedOwnerOnlyAndMergedBack() {
        TempProgramFolder folder;
        QVERIFY(!QFile::exists(CatalogueCredentials::filePath()));
        // Nothing stored: the string stays as it is.
        QCOMPARE(CatalogueCredentials::merged(Stripped), Stripped);

        // The first value comes back from load as pass, the second as connectionPassword. merged
        // uses the second.
        QVERIFY(CatalogueCredentials::store({QStringLiteral("field"), QStringLiteral("pwk_fault_5")}));
        QCOMPARE(CatalogueCredentials::filePath(), folder.file(QStringLiteral("SetAdminDorventa.credentials")));
        // Qt reports the rights of the user running the test as separate flags, so these are
        // masked out and the owner, group and other bits are compared.
        QCOMPARE(QFile::permissions(CatalogueCredentials::filePath()) & ~(QFile::ReadUser | QFile::WriteUser),
                 OwnerOnly);
        QCOMPARE(CatalogueCredentials::load().pass, QStringLiteral("field"));
        // Both empty places are filled again, the outer Password and the inner PWD.
        QCOMPARE(CatalogueCredentials::merged(Stripped), Built);
        // A string that brings its own password keeps it.
        const QString other = QString(Built).replace(QLatin1String("pwk_fault_5"), QLatin1String("other"));
        QCOMPARE(CatalogueCredentials::merged(other), other);
        // An empty string has no place for a password and stays empty, although one is stored.
        QCOMPARE(CatalogueCredentials::merged(QString()), QString());

        // A file made readable by others gets its owner-only mode back at the next store.
        QVERIFY(
            QFile::setPermissions(CatalogueCredentials::filePath(), OwnerOnly | QFile::ReadOther | QFile::ReadGroup));
        // The file already exists here with wider rights, so setting the mode just when the file
        // is created would not be enough.
        QVERIFY(CatalogueCredentials::store({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(QFile::permissions(CatalogueCredentials::filePath()) & ~(QFile::ReadUser | QFile::WriteUser),
                 OwnerOnly);
        QCOMPARE(CatalogueCredentials::load().connectionPassword, QStringLiteral("b"));
    }

    void maskedTexts() {
        TempProgramFolder folder;
        QVERIFY(CatalogueCredentials::store({QStringLiteral("fieldpass"), QString()}));
        // The two secrets come from different sources: pwk_fault_5 is read from the connection
        // string passed in, as none is stored for it, and fieldpass from the credentials file.
        QCOMPARE(CatalogueCredentials::masked(QStringLiteral("login failed for pwk_fault_5 / fieldpass"), Built),
                 QStringLiteral("login failed for *** / ***"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestConnectionCredentials)
} // namespace connection_credentials
#include "TestConnectionCredentials.moc"
