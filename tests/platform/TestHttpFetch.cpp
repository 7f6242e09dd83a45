#include "platform/HttpFetch.h"
#include "platform/WorkingSet.h"

#include "LocalHttpProxy.h"
#include "LocalHttpServer.h"
#include "TestCertificate.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QtTest>

namespace http_fetch {

using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

// The head of an answer is cut off as it comes, as a body is: a header line without end, header
// lines without end or a head of megabytes end the transfer within about a second and in little
// memory, named as a head that cannot be read, long before the deadline; an ordinary answer and a
// head of 200 KB still come whole. So directly and through a proxy, over http and https.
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
        HttpFetch::Request request;
        request.url = QUrl(url);
        request.deadline = QDeadlineTimer(60000);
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
            // Instrumented, the server's own TLS of a 5 MB head takes seconds of this thread.
            const qint64 bound = RunsUnderAddressSanitizer || RunsUnderThreadSanitizer ? 15000 : 3000;
            QVERIFY2(took < bound, qPrintable(QString::number(took)));
            if (!RunsUnderAddressSanitizer && !RunsUnderThreadSanitizer)
                QVERIFY2(peak - before < 100 << 10, qPrintable(QString::number(peak - before)));
        } else {
            QVERIFY(r.whole());
            QCOMPARE(r.status, 200);
            QCOMPARE(body, m_body);
        }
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
