#include "platform/HeadGuard.h"
#include "platform/HttpFetch.h"
#include "platform/WorkingSet.h"

#include "LocalHttpServer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QtTest>

namespace http_fetch {

using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

// The head of an answer is cut off as it comes, as a body is: a header line without end, or a
// head of megabytes, ends the transfer within about a second and in little memory, named as a
// head that cannot be read, long before the deadline; an ordinary answer and a head just inside
// Qt's own limit still come whole.
class TestHttpFetch : public QObject {
    Q_OBJECT

    LocalHttpServer m_site;
    QByteArray m_body;

private slots:
    void initTestCase() {
        QVERIFY(m_site.start());
        m_body = QByteArray(300 << 10, 'b');
        m_site.route(QStringLiteral("/endless-head"), Route{.mode = Mode::LongHead});
        m_site.route(QStringLiteral("/huge-head"),
                     Route{200, m_body, Mode::Whole, true, {}, {"X-Filler: " + QByteArray(5 << 20, 'a')}});
        m_site.route(QStringLiteral("/plain"), Route{200, m_body});
        QList<QByteArray> lines;
        for (int i = 0; i < 20; ++i)
            lines.append("X-Line-" + QByteArray::number(i) + ": " + QByteArray(10 << 10, 'c'));
        m_site.route(QStringLiteral("/large-head"), Route{200, m_body, Mode::Whole, true, {}, lines});
    }

    void head_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("badHead");
        QTest::addRow("a header line without end") << "endless-head" << true;
        QTest::addRow("a head of 5 MB") << "huge-head" << true;
        QTest::addRow("an ordinary answer") << "plain" << false;
        QTest::addRow("a head of 200 KB in 20 lines") << "large-head" << false;
    }
    void head() {
        QFETCH(QString, path);
        QFETCH(bool, badHead);
        QNetworkAccessManager manager;
        HttpFetch::useSystemProxy(manager);
        QByteArray body;
        const qint64 before = workingSetKb().value_or(0);
        qint64 peak = before;
        HttpFetch::Hooks hooks;
        hooks.sink = [&](const QByteArray& block) {
            body += block;
            return true;
        };
        // Polled while the head comes: the memory it takes meanwhile.
        hooks.stop = [&] {
            peak = std::max(peak, workingSetKb().value_or(0));
            return false;
        };
        QElapsedTimer t;
        t.start();
        const HttpFetch::Result r = HttpFetch::fetch(manager, QNetworkRequest(QUrl(m_site.url(path))),
                                                     QDeadlineTimer(60000), qint64(64) << 20, hooks);
        const qint64 took = t.elapsed();
        QCOMPARE(r.badHead, badHead);
        QVERIFY(!r.timedOut);
        if (badHead) {
            QVERIFY(!r.whole());
            QVERIFY2(took < 3000, qPrintable(QString::number(took)));
            if (!RunsUnderAddressSanitizer && !RunsUnderThreadSanitizer)
                QVERIFY2(peak - before < 100 << 10, qPrintable(QString::number(peak - before)));
        } else {
            QVERIFY(r.whole());
            QCOMPARE(r.status, 200);
            QCOMPARE(body, m_body);
        }
    }

    // The relay listens where any program of the machine reaches it: it relays a connection only
    // once it gave the transfer's own name and password.
    void relayAsksItsOwnLogin_data() {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray user = "u1", password = "secret";
        const auto login = [](const QByteArray& u, const QByteArray& p) {
            return QByteArray(1, '\x01') + char(u.size()) + u + char(p.size()) + p;
        };
        QTest::addRow("no login offered") << QByteArray("\x05\x01\x00", 3) << QByteArray()
                                          << QByteArray("\x05\xff", 2);
        QTest::addRow("wrong password") << QByteArray("\x05\x02\x00\x02", 4) << login(user, "guess")
                                        << QByteArray("\x05\x02\x01\x01", 4);
        QTest::addRow("wrong name") << QByteArray("\x05\x01\x02", 3) << login("u2", password)
                                    << QByteArray("\x05\x02\x01\x01", 4);
        QTest::addRow("its own login") << QByteArray("\x05\x01\x02", 3) << login(user, password)
                                       << QByteArray("\x05\x02\x01\x00", 4);
    }
    void relayAsksItsOwnLogin() {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, answer);
        HeadGuard guard(1024, std::chrono::milliseconds(500), [] {}, "u1", "secret");
        QVERIFY(guard.listen());
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, guard.port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(greeting + login);
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < answer.size() && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            socket.waitForReadyRead(20);
            got += socket.readAll();
        }
        QCOMPARE(got.toHex(), answer.toHex());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestHttpFetch)
} // namespace http_fetch
#include "TestHttpFetch.moc"
