#include "SiteDemoBuild.h"

#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace site_browser {

namespace {
// Headless Chromium kept off the network; without a sandbox, which root cannot have. The harness
// page reads the pages it frames, which file addresses may only do with the file-access switch.
QStringList chromiumFlags(const QString& profile) {
    return {QStringLiteral("--headless"),        QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),     QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),    QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--allow-file-access-from-files"),
            QStringLiteral("--user-data-dir=") + profile};
}

// One page that frames every page of the site: its load event waits for all frames, then it puts
// the DOM of each, as the browser built it, into a JSON block that --dump-dom prints. One browser
// start for the whole site.
QByteArray harnessPage(const QString& build, const QStringList& pages) {
    QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n";
    for (const QString& page : pages)
        html += "<iframe src=\"" + QUrl::fromLocalFile(build + page).toEncoded() + "\"></iframe>\n";
    html += R"(<script>
window.addEventListener('load', function () {
  var out = [];
  for (const f of document.querySelectorAll('iframe')) {
    var dom = '';
    try { dom = f.contentDocument.documentElement.outerHTML; } catch (e) { dom = 'unreadable: ' + e; }
    out.push(dom);
  }
  var s = document.createElement('script');
  s.type = 'application/json';
  s.id = 'pages';
  s.textContent = JSON.stringify(out).replace(/</g, '\\u003c');
  document.body.appendChild(s);
});
</script></body></html>
)";
    return html;
}
} // namespace

class TestSiteBrowser : public QObject {
    Q_OBJECT

private slots:
    void pagesInChromium_data() {
        QTest::addColumn<QString>("charset");
        QTest::addRow("utf-8") << "utf-8";
        QTest::addRow("windows-1251") << "windows-1251";
    }
    // The site as Chromium reads it: whole pages, every link inside the site to a file of it, and
    // the texts the same as in the site built in UTF-8 (Cyrillic, and a letter the charset lacks).
    void pagesInChromium() {
        QFETCH(QString, charset);
        QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("chromium is not installed (scripts/deps.sh installs it)");
            QSKIP("chromium is not installed: install the Debian package chromium to run this check");
        }
        DemoCatalogueFixture f;
        SiteTestContext t;
        useDemoCatalogue(t, f);
        writeDemoAssets(t.path(QStringLiteral("assets")));
        // The site in the charset, and beside it the same site in UTF-8.
        QStringList builds;
        for (const QString& set : {charset, QStringLiteral("utf-8")}) {
            const QString folder = t.path(QStringLiteral("site-") + set);
            QVERIFY(QDir().mkpath(folder));
            SiteOptions o = demoSiteOptions(folder, t.path(QStringLiteral("assets")));
            o.charset = set;
            o.carBrands[0].text = QString::fromUtf8("\xD0\x93\xD0\x9E\xD0\x9B\xD0\xAC\xD0\xA4 IV (1J1)");
            o.backToBrand = QString::fromUtf8("\xD0\x9C\xD0\xB0\xD1\x80\xD0\xBA\xD0\xB8 \xCE\xA9 ");
            SiteRun run(t.ctx, o);
            QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
            builds << folder + QStringLiteral("/build/");
        }
        const QString build = builds[0];
        const QStringList pages = QDir(build).entryList({QStringLiteral("*.html")});
        QVERIFY(pages.size() > 5);
        QCOMPARE(QDir(builds[1]).entryList({QStringLiteral("*.html")}), pages);
        QStringList frames;
        for (const QString& b : builds)
            for (const QString& page : pages)
                frames << b + page;
        const QString harness = t.path(QStringLiteral("harness.html"));
        writeBytes(harness, harnessPage(QString(), frames));

        QProcess p;
        p.start(chromium, chromiumFlags(t.path(QStringLiteral("profile"))) +
                              QStringList{QStringLiteral("--dump-dom"), QUrl::fromLocalFile(harness).toString()});
        QVERIFY2(p.waitForFinished(120000), "chromium did not finish in two minutes");
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression block(
            QStringLiteral("<script type=\"application/json\" id=\"pages\">(.*)</script>"),
            QRegularExpression::DotMatchesEverythingOption | QRegularExpression::InvertedGreedinessOption);
        const QRegularExpressionMatch m = block.match(out);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("no page report in: ") + out.left(300) +
                                          QString::fromUtf8(p.readAllStandardError()).left(300)));
        QJsonParseError error{};
        const QJsonArray doms = QJsonDocument::fromJson(m.captured(1).toUtf8(), &error).array();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(doms.size(), 2 * pages.size());

        const QString declared = QStringLiteral("charset=") + charset;
        const QString golf = QString::fromUtf8("\xD0\x93\xD0\x9E\xD0\x9B\xD0\xAC\xD0\xA4 IV (1J1)");
        for (int i = 0; i < pages.size(); ++i) {
            QString dom = doms[i].toString();
            QVERIFY2(dom.contains(declared), qPrintable(pages[i]));
            dom.replace(declared, QStringLiteral("charset=utf-8"));
            QVERIFY2(dom == doms[pages.size() + i].toString(), qPrintable(pages[i] + QStringLiteral(": ") + dom.left(600)));
        }
        QVERIFY(doms[int(pages.indexOf(QStringLiteral("index.html")))].toString().contains(golf));

        static const QRegularExpression link(QStringLiteral("<(?:a|img|link|script)\\b[^>]*?(?:href|src)=\"([^\"]+)\""));
        int links = 0, partsPages = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QString& page = pages[i];
            const QString dom = doms[i].toString();
            QVERIFY2(dom.startsWith(QStringLiteral("<html")) && dom.endsWith(QStringLiteral("</body></html>")),
                     qPrintable(page + QStringLiteral(": ") + dom.left(200)));
            // Every address inside the site, as the browser read it, names a file of the site.
            for (auto it = link.globalMatch(dom); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (target.startsWith(QLatin1Char('#')) || target.startsWith(QStringLiteral("http")))
                    continue;
                QVERIFY2(QFile::exists(build + target), qPrintable(page + QStringLiteral(": ") + target));
                ++links;
            }
            if (page.startsWith(QStringLiteral("parts_"))) {
                // The rows the browser shows are the rows the page was written with.
                ++partsPages;
                const QString source = QString::fromUtf8(readBytes(build + page));
                const int written = int(source.count(QStringLiteral("<td class=\"tdcodeparts\">")));
                QVERIFY(written > 0);
                QCOMPARE(int(dom.count(QStringLiteral("<td class=\"tdcodeparts\">"))), written);
                QCOMPARE(int(dom.count(QStringLiteral("<table class=\"tablelistparts\">"))),
                         int(source.count(QStringLiteral("<table class=\"tablelistparts\">"))));
            }
        }
        QVERIFY(partsPages > 2);
        QVERIFY(links > 30);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSiteBrowser)
} // namespace site_browser
#include "TestSiteBrowser.moc"
