// The streaming reader through the real SQLite ODBC driver: every column type the catalogue has,
// long values across buffer sizes, row arrays, parameters, failures, memory on a big result, and
// the same rows on a thread whose reads call back.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/ReadTick.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace catalogue_reader {

using namespace DemoCatalogue::Ids;
using Cell = std::optional<QByteArray>;
using Rows = QList<QList<Cell>>;
using Mode = OdbcConnection::LongValues;

namespace {

Rows readAll(CatalogueReader& r) {
    Rows rows;
    while (r.next()) {
        const CatalogueRow& row = r.row();
        QList<Cell> cells;
        for (int i = 0; i < row.fieldCount(); ++i)
            cells << (row.isNull(i) ? Cell() : Cell(row.utf8(i).toByteArray()));
        rows << cells;
    }
    return rows;
}

qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// What a thread with a callback does while its helper is watched.
enum class Meanwhile { Sleeping, Reading, Waiting };

// "Жx" k times: 3k bytes of UTF-8.
QByteArray pattern(int k) {
    return QByteArray("\xd0\x96x").repeated(k);
}

} // namespace

class TestCatalogueReader : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();
    const QString m_db = m_catalogue.databasePath();
    const QList<int> m_longRepeats = {0, 1, 170, 171, 1365, 1366, 21845, 21846, 100000};

    void exec(CatalogueConnection& c, const QString& sql) {
        CatalogueReader r(c.odbc());
        r.exec(sql);
    }

private slots:
    void initTestCase() {
        CatalogueConnection c(m_cs);
        exec(c, QStringLiteral("CREATE TABLE READER_TYPES (I INTEGER, R REAL, N NUMERIC, T TEXT, B BLOB)"));
        exec(c, QStringLiteral("INSERT INTO READER_TYPES VALUES (42, 1.5, 12.5, 'Привет', x'00FF10')"));
        exec(c, QStringLiteral("INSERT INTO READER_TYPES VALUES (-9007199254740993, 2e20, 3, 'Σ', x'')"));
        exec(c, QStringLiteral("INSERT INTO READER_TYPES VALUES (NULL, NULL, NULL, NULL, NULL)"));
        exec(c, QStringLiteral("CREATE TABLE READER_LONG (ID INTEGER, T TEXT, B BLOB)"));
        int id = 0;
        for (int k : m_longRepeats) {
            exec(c, QStringLiteral("INSERT INTO READER_LONG SELECT %1, X, CAST(X AS BLOB) FROM (SELECT "
                                   "replace(hex(zeroblob(%2)), '00', 'Жx') AS X)")
                        .arg(++id)
                        .arg(k));
            exec(c, QStringLiteral("INSERT INTO READER_LONG VALUES (%1, NULL, NULL)").arg(++id));
        }
        // Mostly short values with a long one now and then, across many fetches.
        exec(c, QStringLiteral("CREATE TABLE READER_MIXED AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                               "FROM n WHERE x < 3000) SELECT x AS ID, CASE WHEN x % 97 = 0 THEN "
                               "replace(hex(zeroblob(2000 + x)), '00', 'Жx') ELSE 'short ' || x END AS T FROM n"));
        exec(c, QStringLiteral("CREATE TABLE READER_INTS (A INTEGER, B INTEGER, C INTEGER)"));
        exec(c,
             QStringLiteral("INSERT INTO READER_INTS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                            "WHERE x < 5000) SELECT x, x * 7, CASE WHEN x % 13 = 0 THEN NULL ELSE x % 13 END FROM n"));
        exec(c, QStringLiteral("CREATE TABLE READER_BIG AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                               "FROM n WHERE x < 200000) SELECT x AS ID, printf('%0200d', x) AS PAD FROM n"));
    }

    void columnTypesAsTheCatalogueHasThem() {
        CatalogueConnection c(m_cs);
        CatalogueReader r(c.odbc());
        r.exec(QStringLiteral("SELECT I, R, N, T, B FROM READER_TYPES ORDER BY rowid"));
        QCOMPARE(r.fieldCount(), 5);
        QCOMPARE(r.fieldName(3), QByteArray("T"));
        using K = CatalogueReader::Kind;
        QCOMPARE(r.kind(0), K::Integer);
        QCOMPARE(r.kind(1), K::Double);
        QCOMPARE(r.kind(2), K::Double);
        QCOMPARE(r.kind(3), K::Text);
        QCOMPARE(r.kind(4), K::Binary);
        const Rows rows = readAll(r);
        QCOMPARE(rows.size(), 3);
        // The texts Qt's plugin gave for the same values.
        QCOMPARE(rows[0], (QList<Cell>{"42", "1.5", "12.5", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
                                       QByteArray::fromHex("00ff10")}));
        QCOMPARE(rows[1], (QList<Cell>{"-9007199254740993", "2e+20", "3", "\xce\xa3", QByteArray()}));
        QCOMPARE(rows[2], (QList<Cell>{Cell(), Cell(), Cell(), Cell(), Cell()}));

        r.exec(QStringLiteral("SELECT I FROM READER_TYPES ORDER BY rowid"));
        bool ok = false;
        QVERIFY(r.next());
        QCOMPARE(r.row().integer(0, &ok), qint64(42));
        QVERIFY(ok);
        QVERIFY(r.next());
        QCOMPARE(r.row().integer(0, &ok), qint64(-9007199254740993LL));
        QVERIFY(r.next());
        QCOMPARE(r.row().integer(0, &ok), qint64(0));
        QVERIFY(!ok);
        QVERIFY(!r.next());
        QVERIFY_THROWS_EXCEPTION(CatalogueError, r.row().utf8(0));
    }

    void picturesComeBackByteForByte() {
        CatalogueConnection c(m_cs);
        CatalogueReader r(c.odbc());
        r.exec(QStringLiteral("SELECT GRD_ID, GRD_GRAPHIC, hex(GRD_GRAPHIC) FROM TOF_GRA_DATA_2 ORDER BY GRD_ID"));
        int n = 0;
        while (r.next()) {
            ++n;
            const QByteArray bytes = r.row().utf8(1).toByteArray();
            QVERIFY(!bytes.isEmpty());
            QCOMPARE(bytes.toHex().toUpper(), r.row().utf8(2).toByteArray());
        }
        QCOMPARE(n, 24);
    }

    void longValuesComeBackWhole_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addRow("bound, one row per fetch") << Mode::SingleRows;
        QTest::addRow("unbound") << Mode::Unbound;
    }
    void longValuesComeBackWhole() {
        QFETCH(Mode, mode);
        CatalogueConnection c(m_cs);
        c.odbc().setLongValues(mode);
        CatalogueReader r(c.odbc());
        r.exec(QStringLiteral("SELECT ID, T, B, length(CAST(T AS BLOB)) FROM READER_LONG ORDER BY ID"));
        const Rows rows = readAll(r);
        QCOMPARE(rows.size(), m_longRepeats.size() * 2);
        for (int i = 0; i < m_longRepeats.size(); ++i) {
            const QByteArray expected = pattern(m_longRepeats[i]);
            const QList<Cell>& row = rows[2 * i];
            QCOMPARE(row[3], Cell(QByteArray::number(expected.size())));
            QVERIFY2(row[1] == Cell(expected), qPrintable(QStringLiteral("text of %1 bytes").arg(expected.size())));
            QVERIFY2(row[2] == Cell(expected), qPrintable(QStringLiteral("blob of %1 bytes").arg(expected.size())));
            QCOMPARE(rows[2 * i + 1][1], Cell());
            QCOMPARE(rows[2 * i + 1][2], Cell());
        }
        // A long value now and then among short ones: every row stays itself.
        r.exec(QStringLiteral("SELECT ID, T FROM READER_MIXED ORDER BY ID"));
        int n = 0;
        while (r.next()) {
            ++n;
            const qint64 id = r.row().integer(0);
            QCOMPARE(id, qint64(n));
            const QByteArray expected = id % 97 == 0 ? pattern(int(2000 + id)) : "short " + QByteArray::number(id);
            QVERIFY2(r.row().utf8(1) == expected, qPrintable(QStringLiteral("row %1").arg(id)));
        }
        QCOMPARE(n, 3000);
    }

    // Integer columns are fetched in row arrays; the rows are the same as one by one.
    void rowArraysGiveTheSameRows() {
        const QString sql = QStringLiteral("SELECT A, B, C FROM READER_INTS ORDER BY A");
        CatalogueConnection c(m_cs);
        CatalogueReader arrays(c.odbc());
        arrays.exec(sql);
        QVERIFY(arrays.rowArraySize() > 1);
        const Rows a = readAll(arrays);
        c.odbc().setLongValues(Mode::Unbound);
        CatalogueReader single(c.odbc());
        single.exec(sql);
        QCOMPARE(single.rowArraySize(), 1);
        const Rows b = readAll(single);
        QVERIFY(a.size() > 3 * arrays.rowArraySize());
        QCOMPARE(a.size(), b.size());
        QVERIFY(a == b);
    }

    // On a thread whose reads call back (a run's window thread), an execution and its first rows
    // are read here, watched, or on a helper thread while the callback runs: a query computing
    // longer than the watch is made again there, and every read gives the rows it gives without a
    // callback, the connection free again after it.
    void readsWithACallbackGiveTheSameRows() {
        const QStringList texts = {
            QStringLiteral("SELECT A, B, C FROM READER_INTS ORDER BY A"),
            QStringLiteral("SELECT ID, T FROM READER_MIXED ORDER BY ID"),
            QStringLiteral("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 2000000) "
                           "SELECT COUNT(*), SUM(X) FROM C"),
            QStringLiteral("SELECT A, B, C FROM READER_INTS WHERE A > 4990 ORDER BY A"),
            QStringLiteral("SELECT ART_ID FROM TOF_ARTICLES WHERE ART_ID < 0"),
        };
        CatalogueConnection c(m_cs);
        QList<Rows> plain;
        for (const QString& sql : texts) {
            CatalogueReader r(c.odbc());
            r.exec(sql);
            plain << readAll(r);
        }
        int calls = 0;
        const ReadTick::Scope tick([&calls] { ++calls; }, std::chrono::milliseconds(0));
        CatalogueReader r(c.odbc());
        for (int i = 0; i < texts.size(); ++i) {
            const int before = calls;
            r.exec(texts[i]);
            // The count computes for a good while: the callback runs meanwhile.
            if (i == 2)
                QVERIFY2(calls > before, qPrintable(QString::number(calls - before)));
            QCOMPARE(readAll(r), plain[i]);
            QCOMPARE(c.odbc().resultOwner(), nullptr);
        }
        // A prepared statement, its values bound anew.
        r.prepare(QStringLiteral("SELECT A, B, C FROM READER_INTS WHERE A BETWEEN ? AND ? ORDER BY A"));
        r.bindValue(0, 10);
        r.bindValue(1, 20);
        r.execute();
        QCOMPARE(readAll(r).size(), 11);
        r.bindValue(0, 4991);
        r.bindValue(1, 6000);
        r.execute();
        QCOMPARE(readAll(r), plain[3]);
    }

    // The helper that watches the reads of a thread with a callback wakes only to time the read
    // under way: with nothing read it sleeps, quick reads one after another wake it once a watch
    // time at most, not for each read nor every few ms (each wake takes a core from the run's
    // readers), and while the thread waits for another (the step reader, its look-ups' threads) the
    // thread keeps its pace alone. Its wakes are the voluntary context switches of the threads
    // other than this one (in the wait, one more: the thread that ends it), less one for each read
    // handed to it: on a busy machine a quick read held off its core outlasts its watch, and the
    // reads after it go aside for a while, as they should.
    void watchingWakesTheHelperLittle_data() {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<int>("mostWakes");
        QTest::newRow("nothing read") << Meanwhile::Sleeping << 5;
        QTest::newRow("quick reads one after another") << Meanwhile::Reading << 50;
        // The helper woken once a pace had 30 to 40 here; under TSan the wait itself costs 8 to 10.
        QTest::newRow("waiting for another thread") << Meanwhile::Waiting << 12;
    }
    void watchingWakesTheHelperLittle() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(int, mostWakes);
        const auto othersSwitches = [] {
            rusage all{}, self{};
            getrusage(RUSAGE_SELF, &all);
            getrusage(RUSAGE_THREAD, &self);
            return all.ru_nvcsw - self.ru_nvcsw;
        };
        CatalogueConnection c(m_cs);
        int calls = 0;
        const ReadTick::Scope tick([&calls] { ++calls; });
        CatalogueReader r(c.odbc());
        const QString quick = QStringLiteral("SELECT A, B, C FROM READER_INTS WHERE A BETWEEN 10 AND 20 ORDER BY A");
        // The first watched read starts the helper.
        r.exec(quick);
        QCOMPARE(readAll(r).size(), 11);
        QTest::qWait(50);
        const long before = othersSwitches();
        const int callsBefore = calls;
        const int asidesBefore = tick.asides();
        QElapsedTimer t;
        t.start();
        int reads = 0;
        if (meanwhile == Meanwhile::Waiting) {
            std::mutex mutex;
            std::condition_variable changed;
            bool done = false;
            std::thread other([&] {
                usleep(500000);
                const std::lock_guard<std::mutex> lock(mutex);
                done = true;
                changed.notify_all();
            });
            {
                std::unique_lock<std::mutex> lock(mutex);
                QVERIFY(ReadTick::wait(lock, changed, [&] { return done; }));
            }
            other.join();
            // The waiting thread kept the pace itself: 20 paces, fewer where a busy machine wakes it
            // late, none if it left the pace to the sleeping helper.
            QVERIFY2(calls - callsBefore >= 5, qPrintable(QString::number(calls - callsBefore)));
        }
        while (meanwhile != Meanwhile::Waiting && t.elapsed() < 500) {
            if (meanwhile == Meanwhile::Sleeping) {
                usleep(10000);
                continue;
            }
            r.exec(quick);
            QCOMPARE(readAll(r).size(), 11);
            ++reads;
        }
        const int asides = tick.asides() - asidesBefore;
        const long wakes = othersSwitches() - before - asides;
        QVERIFY2(wakes <= mostWakes,
                 qPrintable(QStringLiteral("%1 wakes, %2 reads, %3 aside").arg(wakes).arg(reads).arg(asides)));
    }

    // Once the helper runs, a long stream of fetches calls back at the pace it tells them: not at
    // every fetch, and never a pace long without.
    void fetchesCallBackAtThePace() {
        CatalogueConnection c(m_cs);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> at;
        const ReadTick::Scope tick([&] { at << clock.elapsed(); }, std::chrono::milliseconds(10));
        CatalogueReader r(c.odbc());
        // Its execution, watched, starts the helper; then only fetches, for 400 ms.
        r.exec(QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x, 'row ' || x FROM n"));
        const qint64 began = clock.elapsed();
        qint64 rows = 0;
        while (clock.elapsed() - began < 400 && r.next())
            ++rows;
        const qint64 ended = clock.elapsed();
        r.close();
        qint64 longest = 0, last = began;
        for (qint64 t : at) {
            longest = qMax(longest, t - last);
            last = t;
        }
        longest = qMax(longest, ended - last);
        const QString seen =
            QStringLiteral("%1 calls over %2 rows, longest %3 ms").arg(at.size()).arg(rows).arg(longest);
        QVERIFY2(at.size() >= 10 && at.size() <= 100, qPrintable(seen));
        QVERIFY2(longest < 150, qPrintable(seen));
    }

    void zeroRowsAndTheConnectionIsFreeAgain() {
        CatalogueConnection c(m_cs);
        CatalogueReader r(c.odbc());
        r.exec(QStringLiteral("SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE ART_ID < 0"));
        QCOMPARE(r.fieldCount(), 2);
        QVERIFY(r.isOpen());
        QVERIFY(!r.next());
        QVERIFY(!r.isOpen());
        QCOMPARE(c.odbc().resultOwner(), nullptr);
        QVERIFY(!r.next());
    }

    void failedQueryCarriesTheDiagnostics() {
        const QString cs = CatalogueConnectionString::build(QStringLiteral("SQLite3"), m_db, QStringLiteral("demo"),
                                                            QStringLiteral("sekret99"), QStringLiteral("MSDASQL.1"));
        CatalogueConnection c(cs);
        CatalogueReader r(c.odbc());
        try {
            r.exec(QStringLiteral("SELECT X FROM sekret99"));
            QFAIL("no error");
        } catch (const CatalogueError& e) {
            QVERIFY2(e.message().contains(QLatin1String("no such table: ***")), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1String("sekret99")), qPrintable(e.message()));
            // The record's SQLSTATE (ODBC 2 or 3 form, as the environment asked) and native code.
            QVERIFY2(e.message().contains(QRegularExpression(QStringLiteral("\\[[0-9A-Z]{5}, native 1\\]$"))),
                     qPrintable(e.message()));
        }
        // The reader and its connection go on.
        r.exec(QStringLiteral("SELECT 7"));
        QVERIFY(r.next());
        QCOMPARE(r.row().utf8(0), QByteArrayView("7"));
    }

    void parametersAreValuesNeverSql_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addRow("quotes and semicolon")
            << QVariant(QStringLiteral("D'OR \"MAX\"; LTD")) << QList<qint64>{SupplierQuotes};
        QTest::addRow("Cyrillic") << QVariant(QString::fromUtf8("АвтоДеталь")) << QList<qint64>{SupplierCyrillic};
        QTest::addRow("always true") << QVariant(QStringLiteral("x' OR '1'='1")) << QList<qint64>{};
        QTest::addRow("second statement")
            << QVariant(QStringLiteral("'); DROP TABLE TOF_SUPPLIERS; --")) << QList<qint64>{};
        QTest::addRow("NULL") << QVariant() << QList<qint64>{};
    }
    void parametersAreValuesNeverSql() {
        QFETCH(QVariant, value);
        QFETCH(QList<qint64>, ids);
        CatalogueQuery q(m_cs);
        q.prepare(QStringLiteral("SELECT SUP_ID FROM TOF_SUPPLIERS WHERE SUP_BRAND = ? OR SUP_ID = ? ORDER BY 1"));
        // Executed twice: the statement is prepared once and runs again with new values.
        for (int round = 0; round < 2; ++round) {
            q.bind(0, value);
            q.bind(1, qint64(round == 0 ? -1 : SupplierAmpersand));
            q.execute();
            QList<qint64> got;
            while (!q.eof()) {
                got << q.row().integer(0);
                q.next();
            }
            QList<qint64> expected = ids;
            if (round == 1)
                expected << SupplierAmpersand;
            std::sort(expected.begin(), expected.end());
            QCOMPARE(got, expected);
        }
        q.open(QStringLiteral("SELECT COUNT(*) FROM TOF_SUPPLIERS"));
        QVERIFY(q.row().integer(0) >= 9);
    }

    // Route 1 knows its count before the walk without holding the rows; a text the engine cannot
    // count is held whole as before.
    void dataSetWalkStreamsWithItsCount_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("streams");
        QTest::addRow("a query") << QStringLiteral("SELECT SUP_ID, SUP_BRAND FROM TOF_SUPPLIERS ORDER BY SUP_ID")
                                 << true;
        QTest::addRow("no rows") << QStringLiteral("SELECT SUP_ID FROM TOF_SUPPLIERS WHERE SUP_ID < 0") << true;
        QTest::addRow("not countable") << QStringLiteral("PRAGMA table_info(TOF_SUPPLIERS)") << false;
    }
    void dataSetWalkStreamsWithItsCount() {
        QFETCH(QString, sql);
        QFETCH(bool, streams);
        CatalogueDataSet RIZNE;
        RIZNE.setConnectionString(m_cs);
        auto cursor = dataSetCursor(RIZNE);
        cursor->open(sql);
        QCOMPARE(RIZNE.active(), !streams);
        int n = 0;
        for (; !cursor->atEnd(); cursor->next()) {
            QVERIFY(!cursor->row().utf8(0).isEmpty());
            ++n;
        }
        QCOMPARE(cursor->count(), n);
        QCOMPARE(RIZNE.commandText(), sql);
    }

    // A result bigger than the engine's cache streams: memory stays flat while it is read, also
    // when another query of the same connection runs in the middle of it. The same read with
    // StepAPI off shows what loading it whole costs.
    void bigResultStreams_data() {
        QTest::addColumn<bool>("stepApi");
        QTest::addRow("streaming") << true;
        QTest::addRow("loaded whole") << false;
    }
    void bigResultStreams() {
        QFETCH(bool, stepApi);
        const QString cs = QStringLiteral("Driver={SQLite3};Database=%1;StepAPI=%2").arg(m_db).arg(stepApi ? 1 : 0);
        CatalogueConnection c(cs);
        CatalogueQuery big(c), other(c);
        const qint64 before = residentBytes();
        qint64 peak = before;
        big.open(QStringLiteral("SELECT ID, PAD FROM READER_BIG ORDER BY ID"));
        qint64 n = 0;
        while (!big.eof()) {
            ++n;
            QCOMPARE(big.row().integer(0), n);
            if (n % 10000 == 0)
                peak = qMax(peak, residentBytes());
            if (n == 1000) {
                other.open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES"));
                QCOMPARE(other.row().integer(0), qint64(DemoCatalogue::SmallArticles));
                if (stepApi)
                    QVERIFY(&other.reader()->connection() != &big.reader()->connection());
            }
            big.next();
        }
        QCOMPARE(n, qint64(200000));
        const qint64 growth = peak - before;
        qInfo("resident growth while reading: %lld KiB", growth / 1024);
        if (RunsUnderAddressSanitizer)
            QSKIP("the address sanitizer keeps freed memory: the resident size cannot show streaming");
        // 200000 rows of about 210 bytes: over 40 MB when held (over 250 MB under the thread
        // sanitizer, whose shadow of what a read touches also takes more than 12 MB).
        const qint64 limit = (RunsUnderThreadSanitizer ? 32 : 12) * 1024 * 1024;
        if (stepApi)
            QVERIFY2(growth < limit, qPrintable(QString::number(growth)));
        else
            QVERIFY2(growth > 30 * 1024 * 1024, qPrintable(QString::number(growth)));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestCatalogueReader)
} // namespace catalogue_reader
#include "TestCatalogueReader.moc"
