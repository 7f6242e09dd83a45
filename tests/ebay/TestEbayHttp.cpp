#include "LocalHttpServer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "ebay/EbayHttp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace ebay_http {

using namespace std::chrono_literals;
using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

// The sample download and the picture check against servers on this machine: the answer 200,
// a missing file, a redirect to another host (127.0.0.1 to "localhost"), a body cut short, a
// server that goes silent, error pages sent with 200 and a body without end.
class TestEbayHttp : public QObject {
    Q_OBJECT

    LocalHttpServer m_site;
    LocalHttpServer m_other;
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
        // A compound file's signature, then the zeros of its class id.
        m_body = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(16, '\0');
        for (int i = 0; i < 5000; ++i)
            m_body += char('A' + i % 26);
        m_xlsx = QByteArrayLiteral("PK\x03\x04") + m_body.mid(8, 100);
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
        m_site.route(QStringLiteral("/pics/10/100.jpg"), Route{200, m_body});
        m_other.route(QStringLiteral("/sample.xls"), Route{200, m_xlsx});
    }

    // A file is replaced only by a whole answer 200 whose bytes are a file of the kind asked for;
    // every other answer, an endless one too, ends within the deadline and the size limit and
    // leaves the earlier file as it was, nothing beside it.
    void download_data() {
        using End = EbayHttp::DownloadResult::End;
        using Kind = EbayHttp::FileKind;
        QTest::addColumn<QString>("path");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<End>("end");
        QTest::addColumn<QByteArray>("file");
        const QByteArray earlier = "earlier file";
        QTest::addRow("200") << "download/CategoriesEbay.xls" << Kind::Workbook << End::Saved << m_body;
        QTest::addRow("an .xlsx package") << "download/book.xlsx" << Kind::Workbook << End::Saved << m_xlsx;
        QTest::addRow("404 keeps the earlier file") << "download/none.xls" << Kind::Workbook << End::Failed << earlier;
        QTest::addRow("a redirect to another host is followed")
            << "download/moved.xls" << Kind::Workbook << End::Saved << m_xlsx;
        QTest::addRow("a redirect to a missing file") << "download/moved-missing.xls" << Kind::Workbook << End::Failed
                                                      << earlier;
        QTest::addRow("a body cut short") << "download/cut.xls" << Kind::Workbook << End::Failed << earlier;
        QTest::addRow("a stall in the body") << "download/stall.xls" << Kind::Workbook << End::TooLong << earlier;
        QTest::addRow("a silent server") << "download/silent.xls" << Kind::Workbook << End::TooLong << earlier;
        QTest::addRow("an HTML page with 200") << "download/page.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an HTML page with 200 and no type")
            << "download/untyped.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an empty answer") << "download/empty.xls" << Kind::Workbook << End::WrongContent << earlier;
        QTest::addRow("an endless workbook") << "download/endless.xls" << Kind::Workbook << End::TooLarge << earlier;
        QTest::addRow("the template is a text") << "download/template.html" << Kind::Text << End::Saved
                                                << QByteArray("<html><body><h1>Service unavailable</h1></body></html>");
        QTest::addRow("a workbook is no template") << "download/CategoriesEbay.xls" << Kind::Text << End::WrongContent
                                                   << earlier;
        QTest::addRow("an endless template") << "download/endless.html" << Kind::Text << End::TooLarge << earlier;
    }
    void download() {
        using End = EbayHttp::DownloadResult::End;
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
        QCOMPARE(readBytes(target), file);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CategoriesEbay.xls"});
        QVERIFY(t.elapsed() < 5000);
        if (r.end == EbayHttp::DownloadResult::End::TooLong)
            QVERIFY(events > 0); // the window stays live while the server says nothing
        QCOMPARE(m_site.requests().value(before).headers.value("user-agent"), QByteArray("QuenmarUpload"));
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
        QCOMPARE(r.end, EbayHttp::DownloadResult::End::Stopped);
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(readBytes(target), QByteArray("earlier file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CategoriesEbay.xls"});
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

    void agentName() {
        const qsizetype before = m_site.requests().size();
        QVERIFY(EbayHttp::UrlExists(m_site.url("pics/10/100.jpg"), 2000ms));
        QCOMPARE(m_site.requests().value(before).headers.value("user-agent"), QByteArray("QuenmarUpload"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayHttp)
} // namespace ebay_http
#include "TestEbayHttp.moc"
