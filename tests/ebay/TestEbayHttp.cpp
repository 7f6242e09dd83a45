#include "LocalHttpProxy.h"
#include "LocalHttpServer.h"
#include "SmallDisk.h"
#include "TestCertificate.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "ZipBuilder.h"

#include "ebay/EbayHttp.h"
#include "platform/HttpFetch.h"
#include "run/HttpDownload.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace ebay_http {

using namespace std::chrono_literals;
using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

namespace {

// The local addresses of the TCP sockets this process listens on ("0100007F:9C41").
QSet<QByteArray> listeningSockets() {
    QSet<QByteArray> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString link = fd.symLinkTarget().section(u'/', -1);
        if (link.startsWith(QLatin1String("socket:[")))
            inodes.insert(link.mid(8).chopped(1).toLatin1());
    }
    QSet<QByteArray> listening;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        const QList<QByteArray> lines = readBytes(QString::fromLatin1(table)).split('\n');
        for (const QByteArray& line : lines.mid(1)) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() > 9 && f[3] == "0A" && inodes.contains(f[9]))
                listening.insert(f[1]);
        }
    }
    return listening;
}

} // namespace

// The sample download and the picture check against servers on this machine: the answer 200,
// a missing file, a redirect to another host (127.0.0.1 to "localhost"), a body cut short, a
// server that goes silent, error pages sent with 200, a body without end, workbooks the reader
// cannot read, a packed bomb, an overlong head and a full disk.
class TestEbayHttp : public QObject {
    Q_OBJECT

    LocalHttpServer m_site;
    LocalHttpServer m_other;
    LocalHttpServer m_site6; // on ::1
    LocalHttpServer m_tlsSite;
    LocalHttpProxy m_proxy;
    bool m_ipv6 = false;
    QByteArray m_body;
    QByteArray m_xlsx;

    // The other server under another host name.
    QByteArray otherUrl(const QString& path) const {
        return m_other.url(path).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")).toUtf8();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_site.start());
        QVERIFY(m_other.start());
        m_body = readBytes(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories.xls"));
        m_xlsx = readBytes(QStringLiteral(TARVELO_TEST_DATA "/ebay/columns.xlsx"));
        QVERIFY(m_body.startsWith("\xD0\xCF\x11\xE0") && m_xlsx.startsWith("PK\x03\x04"));
        const QByteArray page = "<html><body><h1>Service unavailable</h1></body></html>";
        m_site.route(QStringLiteral("/download/CategoriesEbay.xls"), Route{200, m_body});
        m_site.route(QStringLiteral("/download/book.xlsx"), Route{200, m_xlsx});
        m_site.route(QStringLiteral("/download/moved.xls"), Route{302, {}, Mode::Whole, true, otherUrl("/sample.xls")});
        m_site.route(QStringLiteral("/download/moved-missing.xls"),
                     Route{302, {}, Mode::Whole, true, otherUrl("/missing.xls")});
        m_site.route(QStringLiteral("/download/cut.xls"), Route{200, m_body, Mode::CutShort});
        m_site.route(QStringLiteral("/download/stall.xls"), Route{200, m_body, Mode::Stall});
        m_site.route(QStringLiteral("/download/silent.xls"), Route{200, m_body, Mode::Silent});
        m_site.route(QStringLiteral("/download/page.xls"), Route{.body = page, .contentType = "text/html"});
        m_site.route(QStringLiteral("/download/untyped.xls"), Route{.body = page, .contentType = {}});
        m_site.route(QStringLiteral("/download/empty.xls"), Route{.body = {}});
        m_site.route(QStringLiteral("/download/endless.xls"), Route{200, m_body, Mode::Endless, false});
        m_site.route(QStringLiteral("/download/template.html"), Route{.body = page, .contentType = "text/html"});
        m_site.route(QStringLiteral("/download/endless.html"), Route{.body = page, .mode = Mode::Endless, .sendLength = false, .contentType = {}});
        m_site.route(QStringLiteral("/download/zip-signature.xls"), Route{200, "PK\x03\x04"});
        m_site.route(QStringLiteral("/download/compound-signature.xls"),
                     Route{200, QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")});
        m_site.route(QStringLiteral("/download/no-sheet.xlsx"),
                     Route{200, zipArchive({{QStringLiteral("[Content_Types].xml"), "<Types/>"}})});
        m_site.route(QStringLiteral("/download/bomb.xls"),
                     LocalHttpServer::packedZeros(qint64(32) << 20, m_body.left(8)));
        m_site.route(QStringLiteral("/download/long-head.xls"),
                     Route{200, m_body, Mode::KeepOpen, true, {}, {"X-Filler: " + QByteArray(160 << 10, 'a')}});
        m_site.route(QStringLiteral("/download/endless-head.xls"), Route{.mode = Mode::LongHead});
        const auto sheet = [](const QByteArray& row) {
            return Route{200, xlsxPackage(row.isEmpty() ? row : "<row r=\"1\">" + row + "</row>")};
        };
        m_site.route(QStringLiteral("/download/empty-sheet.xlsx"), sheet({}));
        m_site.route(QStringLiteral("/download/a1.xlsx"), sheet("<c r=\"A1\" t=\"inlineStr\"><is><t>Id</t></is></c>"));
        m_site.route(QStringLiteral("/download/c1.xlsx"), sheet("<c r=\"C1\" t=\"inlineStr\"><is><t>Id</t></is></c>"));
        m_site.route(QStringLiteral("/download/many-headers.xls"), Route{.mode = Mode::ManyHeaders});
        m_site.route(QStringLiteral("/pics/10/100.jpg"), Route{200, m_body});
        m_other.route(QStringLiteral("/sample.xls"), Route{200, m_xlsx});

        m_ipv6 = m_site6.start(QHostAddress::LocalHostIPv6);
        QVERIFY(m_tlsSite.startTls(TestCertificate::kCertificate, TestCertificate::kKey));
        HttpFetch::setTrustedAlso(TestCertificate::kCertificate);
        for (LocalHttpServer* s : {&m_site6, &m_tlsSite})
            for (const char* path : {"CategoriesEbay.xls", "silent.xls", "endless-head.xls", "many-headers.xls"})
                s->route(QStringLiteral("/download/") + QLatin1String(path),
                         m_site.routeOf(QStringLiteral("/download/") + QLatin1String(path)));
        // The proxy finds the servers under names of other machines; two names it cannot reach.
        QVERIFY(m_proxy.start());
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 closedPort = closed.serverPort();
        closed.close();
        for (const LocalHttpServer* s : {&m_site, &m_tlsSite}) {
            for (const char* host : {"files.example", "192.0.2.10", "[2001:db8::10]"})
                m_proxy.route(QLatin1String(host), s->port(), QHostAddress::LocalHost, s->port());
            m_proxy.route(QStringLiteral("closed.example"), s->port(), QHostAddress::LocalHost, closedPort);
        }
    }

    void cleanupTestCase() { HttpFetch::setTrustedAlso({}); }

    // A file is replaced only by a whole answer 200 whose bytes are a file of the kind asked for;
    // every other answer, an endless one too, ends within the deadline and the size limit and
    // leaves the earlier file as it was, nothing beside it.
    void download_data() {
        using End = HttpDownload::End;
        using Kind = EbayHttp::FileKind;
        QTest::addColumn<QString>("path");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<End>("end");
        QTest::addColumn<QByteArray>("file");
        const QByteArray earlier = "earlier file";
        QTest::addRow("200") << "download/CategoriesEbay.xls" << Kind::Workbook << End::Whole << m_body;
        QTest::addRow("an .xlsx package") << "download/book.xlsx" << Kind::Workbook << End::Whole << m_xlsx;
        QTest::addRow("404 keeps the earlier file") << "download/none.xls" << Kind::Workbook << End::Status << earlier;
        QTest::addRow("a redirect to another host is followed")
            << "download/moved.xls" << Kind::Workbook << End::Whole << m_xlsx;
        QTest::addRow("a redirect to a missing file")
            << "download/moved-missing.xls" << Kind::Workbook << End::Status << earlier;
        QTest::addRow("a body cut short") << "download/cut.xls" << Kind::Workbook << End::CutShort << earlier;
        QTest::addRow("a stall in the body") << "download/stall.xls" << Kind::Workbook << End::TimedOut << earlier;
        QTest::addRow("a silent server") << "download/silent.xls" << Kind::Workbook << End::TimedOut << earlier;
        QTest::addRow("an HTML page with 200") << "download/page.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an HTML page with 200 and no type")
            << "download/untyped.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an empty answer") << "download/empty.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an endless workbook") << "download/endless.xls" << Kind::Workbook << End::TooLarge << earlier;
        QTest::addRow("the template is a text") << "download/template.html" << Kind::Text << End::Whole
                                                << QByteArray("<html><body><h1>Service unavailable</h1></body></html>");
        QTest::addRow("a workbook is no template") << "download/CategoriesEbay.xls" << Kind::Text << End::WrongContent
                                                   << earlier;
        QTest::addRow("an endless template") << "download/endless.html" << Kind::Text << End::TooLarge << earlier;
        // The first bytes of a workbook are not one: the reader must read its first worksheet.
        QTest::addRow("a zip signature alone")
            << "download/zip-signature.xls" << Kind::Workbook << End::Unusable << earlier;
        QTest::addRow("a compound file signature alone")
            << "download/compound-signature.xls" << Kind::Workbook << End::Unusable << earlier;
        QTest::addRow("a package without a worksheet")
            << "download/no-sheet.xlsx" << Kind::Workbook << End::Unusable << earlier;
        // Both are ended at once and by what they are, not by the deadline.
        QTest::addRow("a packed bomb") << "download/bomb.xls" << Kind::Workbook << End::TooLarge << earlier;
        QTest::addRow("a header line of 160 KB, the connection kept")
            << "download/long-head.xls" << Kind::Workbook << End::BadHead << earlier;
        QTest::addRow("a header line without end")
            << "download/endless-head.xls" << Kind::Workbook << End::BadHead << earlier;
    }
    void download() {
        using End = HttpDownload::End;
        QFETCH(QString, path);
        QFETCH(EbayHttp::FileKind, kind);
        QFETCH(End, end);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        int events = 0;
        const qsizetype before = m_site.requests().size();
        QElapsedTimer t;
        t.start();
        // A limit well below the default: an endless answer reaches it long before the deadline
        // also on a slow (instrumented, loaded) machine.
        constexpr qint64 limit = qint64(1) << 20;
        const EbayHttp::DownloadResult r = EbayHttp::download(
            m_site.url(path), target, kind, 1500ms,
            [&] {
                ++events;
                return false;
            },
            limit);
        QCOMPARE(r.end, end);
        if (end == End::Unusable) // the reader's words, about the file the operator knows
            QVERIFY2(r.why.startsWith(QStringLiteral("Cannot read the downloaded workbook [CategoriesEbay.xls]: ")),
                     qPrintable(r.why));
        QCOMPARE(readBytes(target), file);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CategoriesEbay.xls"});
        QVERIFY(t.elapsed() < 5000);
        if (r.end == HttpDownload::End::TimedOut)
            QVERIFY(events > 0); // the window stays live while the server says nothing
        QCOMPARE(m_site.requests().value(before).headers.value("user-agent"), QByteArray("QuenmarUpload"));
    }

    // A workbook whose first sheet lacks columns the window reads is refused, its columns counted
    // as they are: a sheet without a value has none.
    void missingColumns_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("columns");
        QTest::addRow("an empty sheet") << "download/empty-sheet.xlsx" << 0;
        QTest::addRow("a value in A1") << "download/a1.xlsx" << 1;
        QTest::addRow("a value in C1") << "download/c1.xlsx" << 3;
    }
    void missingColumns() {
        QFETCH(QString, path);
        QFETCH(int, columns);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        const EbayHttp::DownloadResult r =
            EbayHttp::download(m_site.url(path), target, EbayHttp::FileKind::Workbook, 5s, {}, EbayHttp::SizeLimit, 7);
        QCOMPARE(r.end, HttpDownload::End::Unusable);
        QCOMPARE(r.why, QStringLiteral("The first sheet of the downloaded workbook [CategoriesEbay.xls] has %1 of the 7 "
                                       "columns that are read")
                            .arg(columns));
        QCOMPARE(readBytes(target), QByteArray("earlier file"));
    }

    // The caller's stop ends a download at once, while the server is silent as while it sends
    // without end, long before the deadline; the earlier file stays.
    void stopEndsTheDownload_data() {
        QTest::addColumn<QString>("path");
        QTest::addRow("a silent server") << "download/silent.xls";
        QTest::addRow("an endless body") << "download/endless.xls";
    }
    void stopEndsTheDownload() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        QElapsedTimer t;
        t.start();
        int calls = 0;
        const EbayHttp::DownloadResult r =
            EbayHttp::download(m_site.url(path), target, EbayHttp::FileKind::Workbook, 60s, [&] { return ++calls >= 3; });
        QCOMPARE(r.end, HttpDownload::End::Stopped);
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(readBytes(target), QByteArray("earlier file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CategoriesEbay.xls"});
    }

    // The program quitting while a sample comes (its loop ended from outside) is no whole answer:
    // the earlier template stays, though the first bytes came and are a text.
    void quitKeepsTheEarlierFile() {
        m_site.route(QStringLiteral("/download/stall.html"),
                     Route{.body = QByteArray(101150, 't'), .mode = Mode::Stall, .contentType = "text/html"});
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("SampleTemplate.txt"));
        QVERIFY(writeBytes(target, "earlier file"));
        bool asked = false;
        EbayHttp::DownloadResult r;
        QTimer::singleShot(0, QCoreApplication::instance(), [&] {
            r = EbayHttp::download(m_site.url("download/stall.html"), target, EbayHttp::FileKind::Text, 60s, [&] {
                if (!std::exchange(asked, true))
                    QTimer::singleShot(300, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
                return false;
            });
            QCoreApplication::exit(0); // however it ended
        });
        // The download runs inside the program's own loop, as the window's button runs it.
        QCoreApplication::exec();
        QCOMPARE(r.end, HttpDownload::End::Stopped);
        QCOMPARE(r.got.received, qint64(16));
        QCOMPARE(readBytes(target), QByteArray("earlier file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"SampleTemplate.txt"});
    }

    // A full disk keeps the earlier file and says why, at once.
    void fullDisk() {
        SmallDisk disk;
        if (!disk.available())
            QSKIP("no right to mount a small file system");
        const QString target = disk.path() + QStringLiteral("CategoriesEbay.xls");
        QVERIFY(writeBytes(target, "earlier file"));
        disk.fill();
        QElapsedTimer t;
        t.start();
        const EbayHttp::DownloadResult r =
            EbayHttp::download(m_site.url("download/CategoriesEbay.xls"), target, EbayHttp::FileKind::Workbook, 60s);
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(r.end, HttpDownload::End::NotWritten);
        QCOMPARE(r.why, qt_error_string(ENOSPC));
        QCOMPARE(EbayHttp::notWrittenText(QStringLiteral("CategoriesEbay.xls"), r.why),
                 QStringLiteral("The downloaded file could not be written (No space left on device), the file "
                                "[CategoriesEbay.xls] is not replaced !"));
        QCOMPARE(readBytes(target), QByteArray("earlier file"));
        QCOMPARE(QDir(disk.path()).entryList({QStringLiteral("*CategoriesEbay*")}, QDir::Files | QDir::Hidden),
                 QStringList{"CategoriesEbay.xls"});
    }

    void urlExists_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("exists");
        QTest::addRow("200") << m_site.url("pics/10/100.jpg") << true;
        QTest::addRow("404") << m_site.url("pics/10/101.jpg") << false;
        QTest::addRow("a redirect to another host that answers 200") << m_site.url("download/moved.xls") << true;
        QTest::addRow("a redirect to a missing file") << m_site.url("download/moved-missing.xls") << false;
        QTest::addRow("a silent server") << m_site.url("download/silent.xls") << false;
        QTest::addRow("not an address") << "pics/10/100.jpg" << false;
    }
    void urlExists() {
        QFETCH(QString, url);
        QFETCH(bool, exists);
        QElapsedTimer t;
        t.start();
        QCOMPARE(EbayHttp::UrlExists(url, 1000ms), exists);
        QVERIFY(t.elapsed() < 4000);
    }

    // A picture address whose answer's head never ends is no picture, told long before the
    // deadline each picture of a table run may wait.
    void urlExistsEndsAHeadWithoutEnd() {
        QElapsedTimer t;
        t.start();
        QVERIFY(!EbayHttp::UrlExists(m_site.url("download/endless-head.xls"), 30s));
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    // A sample file comes from this machine under any of its names and addresses.
    void addresses_data() {
        QTest::addColumn<QString>("host");
        QTest::addRow("127.0.0.1") << "127.0.0.1";
        QTest::addRow("localhost") << "localhost";
        QTest::addRow("::1") << "[::1]";
        QTest::addRow("::ffff:127.0.0.1") << "[::ffff:127.0.0.1]";
    }
    void addresses() {
        QFETCH(QString, host);
        const bool v6 = host == QLatin1String("[::1]");
        if (v6 && !m_ipv6)
            QSKIP("no IPv6 loopback on this machine");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        const QString url =
            QStringLiteral("http://%1:%2/download/CategoriesEbay.xls").arg(host).arg((v6 ? m_site6 : m_site).port());
        const EbayHttp::DownloadResult r = EbayHttp::download(url, target, EbayHttp::FileKind::Workbook, 5s);
        QCOMPARE(r.end, HttpDownload::End::Whole);
        QCOMPARE(readBytes(target), m_body);
    }

    // Through the environment's proxy, a GET of the whole address for http and a tunnel for https,
    // a download ends as it does directly: the head of an answer is bounded in the tunnel too.
    void throughAProxy_data() {
        using End = HttpDownload::End;
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<End>("end");
        for (const bool tls : {false, true}) {
            const char* scheme = tls ? "https" : "http";
            // The proxy's "502 Bad Gateway" is the answer to a GET, but no tunnel's: no answer at all.
            const End proxyRefused = tls ? End::Failed : End::Status;
            for (const char* host : {"files.example", "192.0.2.10", "[2001:db8::10]"})
                QTest::addRow("%s, %s", scheme, host) << tls << host << "CategoriesEbay.xls" << End::Whole;
            QTest::addRow("%s, 404", scheme) << tls << "files.example"
                                             << "none.xls" << End::Status;
            QTest::addRow("%s, a silent server", scheme) << tls << "files.example"
                                                         << "silent.xls" << End::TimedOut;
            QTest::addRow("%s, a header line without end", scheme) << tls << "files.example"
                                                                   << "endless-head.xls" << End::BadHead;
            QTest::addRow("%s, header lines without end", scheme) << tls << "files.example"
                                                                  << "many-headers.xls" << End::BadHead;
            QTest::addRow("%s, a host the proxy cannot find", scheme) << tls << "nohost.example"
                                                                      << "CategoriesEbay.xls" << proxyRefused;
            QTest::addRow("%s, a port nobody listens on", scheme) << tls << "closed.example"
                                                                  << "CategoriesEbay.xls" << proxyRefused;
        }
    }
    void throughAProxy() {
        using End = HttpDownload::End;
        QFETCH(bool, tls);
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(End, end);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        const quint16 port = (tls ? m_tlsSite : m_site).port();
        const QString authority = host + u':' + QString::number(port);
        const QString url = QStringLiteral("%1://%2/download/%3").arg(tls ? "https" : "http", authority, path);
        const ProxyEnvironment proxy(m_proxy.url());
        const qsizetype asked = m_proxy.requests().size();
        // Only the silent server waits for the deadline: every other answer ends by what it is, long
        // before it, also where the proxy's relaying is slow (instrumented, loaded).
        const auto deadline = end == End::TimedOut ? 1500ms : 60000ms;
        QElapsedTimer t;
        t.start();
        const EbayHttp::DownloadResult r =
            EbayHttp::download(url, target, EbayHttp::FileKind::Workbook, deadline, {}, qint64(1) << 20);
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(r.end, end);
        QCOMPARE(readBytes(target), end == End::Whole ? m_body : QByteArray("earlier file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CategoriesEbay.xls"});
        QCOMPARE(m_proxy.requests().value(asked), (tls ? "CONNECT " + authority : "GET " + url).toUtf8() + " HTTP/1.1");
    }

    // A download opens no port of its own, which any program of the machine could reach.
    void listensNowhere() {
        const QSet<QByteArray> before = listeningSockets();
        QVERIFY(!before.isEmpty()); // the test's own servers
        QSet<QByteArray> during;
        QTemporaryDir dir;
        int calls = 0;
        const EbayHttp::DownloadResult r =
            EbayHttp::download(m_site.url("download/silent.xls"), dir.filePath(QStringLiteral("CategoriesEbay.xls")),
                               EbayHttp::FileKind::Workbook, 60s, [&] {
                                   during += listeningSockets();
                                   return ++calls >= 3;
                               });
        QCOMPARE(r.end, HttpDownload::End::Stopped);
        QCOMPARE(during - before, QSet<QByteArray>());
    }

    void agentName() {
        const qsizetype before = m_site.requests().size();
        QVERIFY(EbayHttp::UrlExists(m_site.url("pics/10/100.jpg"), 2000ms));
        QCOMPARE(m_site.requests().value(before).headers.value("user-agent"), QByteArray("QuenmarUpload"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayHttp)
} // namespace ebay_http
#include "TestEbayHttp.moc"
