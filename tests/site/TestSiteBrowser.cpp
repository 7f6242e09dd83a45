#include "SiteDemoBuild.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
// Headless Chromium kept off the network; without a sandbox, which root cannot have.
QStringList chromiumFlags(const QString& profile) {
    return {QStringLiteral("--headless"),        QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),     QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),    QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
            QStringLiteral("--user-data-dir=") + profile};
}
} // namespace

class TestSiteBrowser : public QObject {
    Q_OBJECT

private slots:
    void pagesInChromium() {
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
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site"))));
        // One vehicle brand: a browser start per page is slow.
        SiteOptions o = demoSiteOptions(t.path(QStringLiteral("site")), t.path(QStringLiteral("assets")));
        o.carBrands[2].ticked = false;
        SiteRun run(t.ctx, o);
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        const QString build = t.path(QStringLiteral("site/build/"));
        const QStringList pages = QDir(build).entryList({QStringLiteral("*.html")});
        QVERIFY(pages.size() > 5);

        static const QRegularExpression link(QStringLiteral("<(?:a|img|link|script)\\b[^>]*?(?:href|src)=\"([^\"]+)\""));
        static const QRegularExpression partRow(QStringLiteral("<td class=\"tdcodeparts\">"));
        int links = 0;
        for (const QString& page : pages) {
            QProcess p;
            p.start(chromium, chromiumFlags(t.path(QStringLiteral("profile"))) +
                                  QStringList{QStringLiteral("--dump-dom"),
                                              QStringLiteral("file://") + build + page});
            QVERIFY2(p.waitForFinished(60000), qPrintable(page));
            const QString dom = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(dom.contains(QStringLiteral("</body></html>")), qPrintable(page + QStringLiteral(": ") + dom.left(200)));
            // Every address inside the site, as the browser read it, names a file of the site.
            for (auto m = link.globalMatch(dom); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.startsWith(QLatin1Char('#')) || target.startsWith(QStringLiteral("http")))
                    continue;
                QVERIFY2(QFile::exists(build + target), qPrintable(page + QStringLiteral(": ") + target));
                ++links;
            }
            if (page.startsWith(QStringLiteral("parts_"))) {
                // The rows the browser shows are the rows the page was written with.
                const QString source = QString::fromUtf8(readBytes(build + page));
                const int written = int(source.count(QStringLiteral("<td class=\"tdcodeparts\">")));
                QVERIFY(written > 0);
                QCOMPARE(int(dom.count(QStringLiteral("<td class=\"tdcodeparts\">"))), written);
                QCOMPARE(int(dom.count(QStringLiteral("<table class=\"tablelistparts\">"))),
                         int(source.count(QStringLiteral("<table class=\"tablelistparts\">"))));
            }
        }
        QVERIFY(links > 30);
    }
};

QTEST_GUILESS_MAIN(TestSiteBrowser)
#include "TestSiteBrowser.moc"
