#include "LocalHttpServer.h"
#include "TestSupport.h"

#include "ebay/EbayHttp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

// The sample download and the picture check against servers on this machine: the answer 200,
// a missing file, a redirect to another host (127.0.0.1 to "localhost"), a body cut short and a
// server that goes silent.
class TestEbayHttp : public QObject {
    Q_OBJECT

    LocalHttpServer m_site;
    LocalHttpServer m_other;
    QByteArray m_body;

    // The other server under another host name.
    QByteArray otherUrl(const QString& path) const {
        return m_other.url(path).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")).toUtf8();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_site.start());
        QVERIFY(m_other.start());
        for (int i = 0; i < 5000; ++i)
            m_body += char('A' + i % 26);
        m_site.route(QStringLiteral("/download/CategoriesEbay.xls"), Route{200, m_body});
        m_site.route(QStringLiteral("/download/moved.xls"), Route{302, {}, Mode::Whole, true, otherUrl("/sample.xls")});
        m_site.route(QStringLiteral("/download/moved-missing.xls"),
                     Route{302, {}, Mode::Whole, true, otherUrl("/missing.xls")});
        m_site.route(QStringLiteral("/download/cut.xls"), Route{200, m_body, Mode::CutShort});
        m_site.route(QStringLiteral("/download/stall.xls"), Route{200, m_body, Mode::Stall});
        m_site.route(QStringLiteral("/download/silent.xls"), Route{200, m_body, Mode::Silent});
        m_site.route(QStringLiteral("/pics/10/100.jpg"), Route{200, m_body});
        m_other.route(QStringLiteral("/sample.xls"), Route{200, "other host"});
    }

    void download_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("end");
        QTest::addColumn<QByteArray>("file");
        const QByteArray earlier = "earlier file";
        QTest::addRow("200") << "download/CategoriesEbay.xls" << int(EbayHttp::DownloadResult::End::Saved) << m_body;
        QTest::addRow("404 keeps the earlier file") << "download/none.xls" << int(EbayHttp::DownloadResult::End::Failed)
                                                    << earlier;
        QTest::addRow("a redirect to another host is followed")
            << "download/moved.xls" << int(EbayHttp::DownloadResult::End::Saved) << QByteArray("other host");
        QTest::addRow("a redirect to a missing file") << "download/moved-missing.xls"
                                                      << int(EbayHttp::DownloadResult::End::Failed) << earlier;
        QTest::addRow("a body cut short") << "download/cut.xls" << int(EbayHttp::DownloadResult::End::Failed) << earlier;
        QTest::addRow("a stall in the body") << "download/stall.xls" << int(EbayHttp::DownloadResult::End::TooLong)
                                             << earlier;
        QTest::addRow("a silent server") << "download/silent.xls" << int(EbayHttp::DownloadResult::End::TooLong)
                                         << earlier;
    }
    void download() {
        QFETCH(QString, path);
        QFETCH(int, end);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("CategoriesEbay.xls"));
        QVERIFY(writeBytes(target, "earlier file"));
        int events = 0;
        const qsizetype before = m_site.requests().size();
        QElapsedTimer t;
        t.start();
        const EbayHttp::DownloadResult r = EbayHttp::download(m_site.url(path), target, 1500ms, [&] { ++events; });
        QCOMPARE(int(r.end), end);
        QCOMPARE(readBytes(target), file);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"CategoriesEbay.xls"});
        QVERIFY(t.elapsed() < 5000);
        if (r.end == EbayHttp::DownloadResult::End::TooLong)
            QVERIFY(events > 0); // the window stays live while the server says nothing
        QCOMPARE(m_site.requests().value(before).headers.value("user-agent"), QByteArray("QuenmarUpload"));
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

QTEST_GUILESS_MAIN(TestEbayHttp)
#include "TestEbayHttp.moc"
