#include "platform/HttpFetch.h"
#include "platform/WorkingSet.h"

#include "LocalHttpProxy.h"
#include "LocalHttpServer.h"
#include "TestCertificate.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace http_fetch {

using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

HttpFetch::Result fetchInto(const QString& url, QByteArray& body, qint64 sizeLimit = qint64(64) << 20,
                            int deadlineMs = 60000, bool unpack = false) {
    HttpFetch::Request request;
    request.url = QUrl(url);
    request.deadline = QDeadlineTimer(deadlineMs);
    request.sizeLimit = sizeLimit;
    request.unpack = unpack;
    HttpFetch::Hooks hooks;
    hooks.sink = [&](const QByteArray& block) {
        body += block;
        return true;
    };
    HttpFetch::Session session;
    return HttpFetch::fetch(session, request, hooks);
}

// The head of an answer is cut off as it comes, as a body is: a header line without end, header
// lines without end, a head of megabytes or trailer lines without end after a chunked body end
// the transfer within about a second and in little memory, named as a head that cannot be read,
// long before the deadline, and so is a trailer line past libcurl's limit; an ordinary answer, a
// head of 200 KB and a trailer line within the limit still come whole. So directly
// and through a proxy, over http and https. A body past the size limit is cut off, packed or not;
// a redirect leads only to http and https; a transfer is whole only when libcurl saw its end.
class TestHttpFetch : public QObject {
    Q_OBJECT

    LocalHttpServer m_site;
    LocalHttpServer m_tlsSite;
    LocalHttpProxy m_proxy;
    QByteArray m_body;

private slots:
    void initTestCase() {
        QVERIFY(m_site.start());
        QVERIFY(m_tlsSite.startTls(TestCertificate::kCertificate, TestCertificate::kKey));
        HttpFetch::setTrustedAlso(TestCertificate::kCertificate);
        QVERIFY(m_proxy.start());
        m_body = QByteArray(300 << 10, 'b');
        QList<QByteArray> lines;
        for (int i = 0; i < 20; ++i)
            lines.append("X-Line-" + QByteArray::number(i) + ": " + QByteArray(10 << 10, 'c'));
        const QList<QByteArray> longLines(4, "X-Filler: " + QByteArray(600 << 10, 'a'));
        for (LocalHttpServer* s : {&m_site, &m_tlsSite}) {
            s->route(QStringLiteral("/endless-head"), Route{.mode = Mode::LongHead});
            s->route(QStringLiteral("/many-headers"), Route{.mode = Mode::ManyHeaders});
            s->route(QStringLiteral("/huge-head"),
                     Route{200, m_body, Mode::Whole, true, {}, {"X-Filler: " + QByteArray(5 << 20, 'a')}});
            s->route(QStringLiteral("/long-lines"), Route{200, m_body, Mode::Whole, true, {}, longLines});
            s->route(QStringLiteral("/plain"), Route{200, m_body});
            s->route(QStringLiteral("/large-head"), Route{200, m_body, Mode::Whole, true, {}, lines});
            s->route(QStringLiteral("/trailers"), Route{.body = m_body, .mode = Mode::Trailers});
            // Past libcurl's own limit of a trailer line (4 KB), which it reports as short of memory.
            s->route(
                QStringLiteral("/long-trailer"),
                Route{.body = m_body, .mode = Mode::Trailers, .trailers = {"X-Long: " + QByteArray(5 << 10, 't')}});
            s->route(
                QStringLiteral("/short-trailer"),
                Route{.body = m_body, .mode = Mode::Trailers, .trailers = {"X-Short: " + QByteArray(3 << 10, 't')}});
            m_proxy.route(QStringLiteral("files.example"), s->port(), QHostAddress::LocalHost, s->port());
        }
    }

    void cleanupTestCase() { HttpFetch::setTrustedAlso({}); }

    void head_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<bool>("badHead");
        const struct {
            const char* name;
            const char* path;
            bool bad;
        } answers[] = {
            {"a header line without end", "endless-head", true},
            {"header lines without end", "many-headers", true},
            {"a head of 5 MB", "huge-head", true},
            {"header lines of 600 KB", "long-lines", true},
            {"an ordinary answer", "plain", false},
            {"a head of 200 KB in 20 lines", "large-head", false},
            {"trailer lines without end", "trailers", true},
            {"a trailer line of 5 KB", "long-trailer", true},
            {"a trailer line of 3 KB", "short-trailer", false},
        };
        for (const auto& a : answers) {
            for (const bool tls : {false, true}) {
                const LocalHttpServer& s = tls ? m_tlsSite : m_site;
                const QString path = QLatin1String(a.path);
                const QString direct = s.url(path);
                const QString proxied =
                    QStringLiteral("%1://files.example:%2/%3").arg(tls ? "https" : "http").arg(s.port()).arg(path);
                const char* scheme = tls ? "https" : "http";
                QTest::addRow("%s, %s", a.name, scheme) << direct << false << a.bad;
                QTest::addRow("%s, %s through a proxy", a.name, scheme) << proxied << true << a.bad;
            }
        }
    }
    void head() {
        QFETCH(QString, url);
        QFETCH(bool, proxy);
        QFETCH(bool, badHead);
        const ProxyEnvironment environment(proxy ? m_proxy.url() : QByteArray());
        const qsizetype asked = m_proxy.requests().size();
        QByteArray body;
        const qint64 before = workingSetKb().value_or(0);
        qint64 peak = before;
        // Instrumented, the server's own TLS of a 5 MB head takes seconds of this thread.
        const qint64 bound = RunsUnderAddressSanitizer || RunsUnderThreadSanitizer ? 15000 : 3000;
        HttpFetch::Request request;
        request.url = QUrl(url);
        // A head without end that nothing cut off meets the deadline soon after the bound.
        request.deadline = QDeadlineTimer(badHead ? bound + 5000 : 60000);
        request.sizeLimit = qint64(64) << 20;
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
        HttpFetch::Session session;
        QElapsedTimer t;
        t.start();
        const HttpFetch::Result r = HttpFetch::fetch(session, request, hooks);
        const qint64 took = t.elapsed();
        peak = std::max(peak, workingSetKb().value_or(0));
        QCOMPARE(r.badHead, badHead);
        QVERIFY(!r.timedOut);
        QCOMPARE(m_proxy.requests().size() > asked, proxy);
        if (badHead) {
            QVERIFY(!r.whole());
            QVERIFY2(took < bound, qPrintable(QString::number(took)));
            if (!RunsUnderAddressSanitizer && !RunsUnderThreadSanitizer)
                QVERIFY2(peak - before < 100 << 10, qPrintable(QString::number(peak - before)));
        } else {
            QVERIFY(r.whole());
            QCOMPARE(r.status, 200);
            QCOMPARE(body, m_body);
        }
    }

    // The size limit holds for the body as it comes, and for a packed one as it unpacks.
    void sizeLimit_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("tooLarge");
        QTest::addRow("past the limit") << "plain" << qint64(100 << 10) << true;
        QTest::addRow("one byte past it") << "plain" << qint64((300 << 10) - 1) << true;
        QTest::addRow("at the limit") << "plain" << qint64(300 << 10) << false;
        QTest::addRow("a packed bomb") << "bomb" << qint64(1 << 20) << true;
        QTest::addRow("packed, within the limit") << "packed" << qint64(1 << 20) << false;
    }
    void sizeLimit() {
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        QFETCH(bool, tooLarge);
        m_site.route(QStringLiteral("/bomb"), LocalHttpServer::packedZeros(qint64(64) << 20, "z"));
        m_site.route(QStringLiteral("/packed"), LocalHttpServer::packedZeros(qint64(512) << 10, "p"));
        QByteArray body;
        const HttpFetch::Result r = fetchInto(m_site.url(path), body, limit, 60000, true);
        QCOMPARE(r.tooLarge, tooLarge);
        QCOMPARE(r.whole(), !tooLarge);
        QVERIFY2(body.size() <= limit, qPrintable(QString::number(body.size())));
        QCOMPARE(r.received, qint64(body.size()));
        if (!tooLarge)
            QCOMPARE(body.size(), path == QLatin1String("plain") ? m_body.size() : 512 << 10);
    }

    // A redirect to a scheme other than http and https is not followed: the answer is the
    // redirect's own, with its target, whether or not libcurl would refuse the scheme itself; an
    // address of such a scheme is not fetched either.
    void otherSchemes_data() {
        QTest::addColumn<QByteArray>("location");
        QTest::addRow("file") << QByteArray("file://<file>");
        QTest::addRow("FILE in capitals") << QByteArray("FILE://<file>");
        QTest::addRow("ftp") << QByteArray("ftp://127.0.0.1:<port>/secret");
        QTest::addRow("gopher") << QByteArray("gopher://127.0.0.1:<port>/secret");
    }
    void otherSchemes() {
        QFETCH(QByteArray, location);
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret"));
        writeBytes(secret, "a file of this machine");
        const QByteArray target = QByteArray(location)
                                      .replace("<file>", secret.toUtf8())
                                      .replace("<port>", QByteArray::number(m_site.port()));
        m_site.route(QStringLiteral("/away"), Route{302, "moved", Mode::Whole, true, target});
        const qsizetype asked = m_site.requests().size();
        QByteArray body;
        const HttpFetch::Result r = fetchInto(m_site.url("away"), body, qint64(64) << 20, 5000);
        QCOMPARE(r.status, 302);
        QVERIFY(r.whole());
        QCOMPARE(r.url, QUrl(m_site.url("away")));
        QCOMPARE(r.location, QUrl::fromEncoded(target));
        QCOMPARE(body, QByteArray("moved"));
        QCOMPARE(m_site.requests().size(), asked + 1);

        body.clear();
        const HttpFetch::Result direct = fetchInto(QString::fromUtf8(target), body, qint64(64) << 20, 5000);
        QVERIFY(!direct.whole());
        QVERIFY(direct.failed);
        QVERIFY(body.isEmpty());
        QCOMPARE(m_site.requests().size(), asked + 1);
    }

    // The thread's loop ended from outside while the body comes (the program quitting): the
    // transfer ends under way, stopped, and is not whole, though nothing failed that libcurl saw.
    void loopEndedFromOutside() {
        m_site.route(QStringLiteral("/stall"), Route{200, m_body, Mode::Stall});
        HttpFetch::Request request;
        request.url = QUrl(m_site.url("stall"));
        request.deadline = QDeadlineTimer(60000);
        HttpFetch::Hooks hooks;
        hooks.sink = [](const QByteArray&) { return true; };
        // Once the first bytes are in, the program is asked to quit.
        bool asked = false;
        hooks.progress = [&asked](qint64) {
            if (!std::exchange(asked, true))
                QTimer::singleShot(100, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        };
        HttpFetch::Result r;
        QElapsedTimer t;
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            HttpFetch::Session session;
            t.start();
            r = HttpFetch::fetch(session, request, hooks);
            QCoreApplication::exit(0); // however it ended
        });
        // The transfer runs inside the program's own loop, as a button's download does.
        QCoreApplication::exec();
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.received, qint64(16));
        QVERIFY(!r.failed && !r.timedOut);
        QVERIFY(r.stopped);
        QVERIFY(!r.done);
        QVERIFY(!r.whole());
    }

    // The environment's proxy, as the program took it before: http_proxy for both schemes unless
    // https_proxy names another for https, either in capitals too; none for this machine itself.
    void proxyFor_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArrayList>("environment");
        QTest::addColumn<QByteArray>("proxy");
        const QByteArrayList http = {"http_proxy=http://p:3128"};
        QTest::addRow("http") << "http://a.example/" << http << QByteArray("http://p:3128");
        QTest::addRow("https through http_proxy") << "https://a.example/" << http << QByteArray("http://p:3128");
        QTest::addRow("https_proxy") << "https://a.example/"
                                     << QByteArrayList{"http_proxy=http://p:3128", "https_proxy=http://s:3129"}
                                     << QByteArray("http://s:3129");
        QTest::addRow("https_proxy is not for http")
            << "http://a.example/" << QByteArrayList{"https_proxy=http://s:3129"} << QByteArray();
        QTest::addRow("capitals") << "https://a.example/" << QByteArrayList{"HTTP_PROXY=http://P:3128"}
                                  << QByteArray("http://P:3128");
        QTest::addRow("none") << "http://a.example/" << QByteArrayList{} << QByteArray();
        QTest::addRow("localhost") << "http://localhost:8080/" << http << QByteArray();
        QTest::addRow("127.0.0.2") << "http://127.0.0.2/" << http << QByteArray();
        QTest::addRow("::1") << "http://[::1]/" << http << QByteArray();
        QTest::addRow("::ffff:127.0.0.1") << "http://[::ffff:127.0.0.1]/" << http << QByteArray();
        QTest::addRow("another machine's address") << "http://[2001:db8::1]/" << http << QByteArray("http://p:3128");
    }
    void proxyFor() {
        QFETCH(QString, url);
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArray, proxy);
        const ProxyEnvironment clean({});
        for (const QByteArray& e : environment)
            qputenv(e.left(e.indexOf('=')).constData(), e.mid(e.indexOf('=') + 1));
        QCOMPARE(HttpFetch::proxyFor(QUrl(url)), proxy);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestHttpFetch)
} // namespace http_fetch
#include "TestHttpFetch.moc"
