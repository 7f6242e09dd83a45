// The session's reader count against the driver manager's threading level, and the page cache
// reaching the readers' own connections. The driver entries come from an odbcinst.ini of the test.
#include "DemoCatalogue.h"
#include "TestMain.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/OdbcConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

namespace catalogue_session {

// Builds sessions over a data set and checks what they grant: a reader count worked out from the
// connection string and the setting, a cache size on the connections, and a set of cursors that
// comes complete or empty. The setup writes two ini files into a temporary directory and points
// the driver manager at them, so it has to run before any test that names a driver. The reader
// count tests need only those entries, while the cache and cursor tests write a small catalogue
// into the same directory and query it.
class TestCatalogueSession : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // A failed QVERIFY leaves only this helper, not its caller; the failure is still recorded. The
    // file is flushed and closed when f goes out of scope, so its text is complete on return.
    void write(const QString& name, const QByteArray& text) {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The three entries share one driver library and differ only in the Threading line (1, 3
        // or none), so a different reader count can come only from that line.
        write(QStringLiteral("odbcinst.ini"), "[SQLite3]\nDriver=libsqlite3odbc.so\nThreading=1\n"
                                              "[Serial]\nDriver=libsqlite3odbc.so\nThreading=3\n"
                                              "[Bare]\nDriver=libsqlite3odbc.so\n");
        write(QStringLiteral("odbc.ini"), "[SerialSource]\nDriver=Serial\n[GuardedSource]\nDriver=SQLite3\n");
        // ODBCSYSINI takes the directory that holds odbcinst.ini, whereas ODBCINI takes the path
        // of the file itself.
        qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
        qputenv("ODBCINI", m_dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    }

    void readers_data() {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("expected");
        const QString settingsForm = QStringLiteral(
            "Provider=MSDASQL.1;Password=;User ID=;Extended Properties=\"Driver={%1};Database=/x.sqlite;UID=;PWD=\"");
        QTest::newRow("guarded driver") << settingsForm.arg(QStringLiteral("SQLite3")) << 4 << 4;
        QTest::newRow("serialising driver") << settingsForm.arg(QStringLiteral("Serial")) << 4 << 1;
        QTest::newRow("serialising, plain ODBC form") << QStringLiteral("Driver=Serial;Database=/x.sqlite") << 3 << 1;
        // Resolved in two steps: SerialSource leads to Driver=Serial in odbc.ini, and that entry
        // has Threading=3 in odbcinst.ini, so a setting of 4 comes down to 1.
        QTest::newRow("serialising through a data source") << QStringLiteral("DSN=SerialSource") << 4 << 1;
        QTest::newRow("guarded through a data source") << QStringLiteral("DSN=GuardedSource") << 2 << 2;
        QTest::newRow("no threading line") << QStringLiteral("Driver={Bare};Database=/x.sqlite") << 4 << 4;
        // A library path matches no section of odbcinst.ini, so no level is found and the setting
        // of 4 stands.
        QTest::newRow("driver given as a library") << QStringLiteral("Driver=/usr/lib/libx.so;Database=/x") << 4 << 4;
        QTest::newRow("one reader asked") << settingsForm.arg(QStringLiteral("Serial")) << 1 << 1;
    }
    void readers() {
        QFETCH(QString, connectionString);
        QFETCH(int, setting);
        QFETCH(int, expected);
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(connectionString);
        CatalogueSession session(dataSet);
        session.setReadersSetting(setting);
        QCOMPARE(session.readers(), expected);
    }

    void readersFollowTheConnectionString() {
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(QStringLiteral("Driver=Serial;Database=/x.sqlite"));
        CatalogueSession session(dataSet);
        session.setReadersSetting(4);
        // The count may not be kept from this call: the same session with the same setting must
        // answer 4 once the data set names the other driver.
        QCOMPARE(session.readers(), 1);
        dataSet.setConnectionString(QStringLiteral("Driver=SQLite3;Database=/x.sqlite"));
        QCOMPARE(session.readers(), 4);
    }

    void pageCacheReachesEveryConnection() {
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(DemoCatalogue::connectionString(dsn));
        CatalogueSession session(dataSet);
        // SQLite reports a cache size given in KiB as a negative number, hence the minus signs
        // below. Without a row the result is 0, which matches none of the expected values.
        const auto cacheOf = [](OdbcConnection& c) {
            CatalogueReader r(c);
            r.exec(QStringLiteral("PRAGMA cache_size"));
            return r.next() ? r.row().integer(0) : 0;
        };
        CatalogueConnection& c = session.connection();
        QCOMPARE(cacheOf(c.odbc()), -qint64(CatalogueSession::DefaultReaderCacheKiB));
        QCOMPARE(cacheOf(*c.openReaderConnection()), -qint64(CatalogueSession::DefaultReaderCacheKiB));
        session.setReaderCacheSetting(4096);
        // The result is dropped because c, taken before the setting changed, is expected to show
        // the new size as well.
        session.connection();
        QCOMPARE(cacheOf(c.odbc()), -4096);
        QCOMPARE(cacheOf(*c.openReaderConnection()), -4096);
    }

    void readerCursorsAllOrNone_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("failing"); // the call of readerCursor() that gives none; 0 for none
        QTest::addColumn<int>("expected");
        QTest::newRow("three open") << 3 << 0 << 3;
        QTest::newRow("one") << 1 << 0 << 1;
        QTest::newRow("none asked") << 0 << 0 << 0;
        QTest::newRow("the last of four fails") << 4 << 4 << 0;
        QTest::newRow("the first of two fails") << 2 << 1 << 0;
    }
    void readerCursorsAllOrNone() {
        QFETCH(int, count);
        QFETCH(int, failing);
        QFETCH(int, expected);
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(DemoCatalogue::connectionString(dsn));
        struct Session : CatalogueSession {
            using CatalogueSession::CatalogueSession;
            std::atomic<int> calls{0};
            int failing = 0;
            std::unique_ptr<CatalogueCursor> readerCursor() override {
                // Counts from 1, so with failing at 4 the first three calls open real cursors and
                // the fourth gives null; 0 never matches.
                return ++calls == failing ? nullptr : CatalogueSession::readerCursor();
            }
        } session(dataSet);
        session.failing = failing;
        std::vector<std::unique_ptr<CatalogueCursor>> cursors = session.readerCursors(count);
        QCOMPARE(int(cursors.size()), expected);
        // Every cursor is asked for even after a failure: with the first of two failing, the count
        // still reaches 2.
        QCOMPARE(session.calls.load(), count);
        // Each on a connection of its own, all open at once.
        for (const std::unique_ptr<CatalogueCursor>& c : cursors)
            c->open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES"));
        // A second loop, so that no row is read until all the cursors are open together.
        for (const std::unique_ptr<CatalogueCursor>& c : cursors) {
            QVERIFY(!c->atEnd());
            QVERIFY(c->row().integer(0) > 0);
        }
    }
};

TARVELO_TEST_GUILESS_MAIN(TestCatalogueSession)
} // namespace catalogue_session
#include "TestCatalogueSession.moc"
