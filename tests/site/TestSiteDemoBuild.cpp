/*
 * Builds the demo site twice through SiteRun, with a readers setting of three and then of one, and
 * checks the files left on disk. The first build must complete without surprise prompts or error
 * rows in its log, and its local links must resolve. The second must then give the same page names
 * and bytes. Both contexts draw on one demo catalogue fixture, and each writes to its own folder.
 */
#include "SiteDemoBuild.h"

#include "TestMain.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace site_demo_build {

class TestSiteDemoBuild : public QObject {
    Q_OBJECT

private slots:
    // The whole build over the demo catalogue: pages of every kind, every link inside the site
    // resolves to a file.
    void wholeSite() {
        DemoCatalogueFixture f;
        SiteTestContext t;
        useDemoCatalogue(t, f);
        t.catalogue.setReadersSetting(3);
        writeDemoAssets(t.path(QStringLiteral("assets")));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("site"))));
        SiteRun run(t.ctx, demoSiteOptions(t.path(QStringLiteral("site")), t.path(QStringLiteral("assets"))));
        QCOMPARE(run.GenerateSite(), SiteRun::End::Completed);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.surprises().join(QLatin1Char('\n'))));
        // A completed run is not enough: one row containing "[error:" fails the test and is
        // printed.
        for (const QString& line : t.log.rows)
            QVERIFY2(!line.contains(QStringLiteral("[error:")), qPrintable(line));
        const QString build = t.path(QStringLiteral("site/build/"));
        QVERIFY(QFile::exists(build + QStringLiteral("index.html")));
        QVERIFY(QFile::exists(build + QStringLiteral("model_1.html")));
        const QStringList parts = QDir(build).entryList({QStringLiteral("parts_*.html")});
        QVERIFY(parts.size() > 3);
        // The opening quote is optional, so href="model_1.html" and href=model_1.html both capture
        // model_1.html.
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"?([^\" >]+)"));
        int checked = 0;
        for (const QString& page : QDir(build).entryList({QStringLiteral("*.html")})) {
            const QString text = QString::fromUtf8(readBytes(build + page));
            for (auto m = link.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.startsWith(QLatin1Char('#')) || target.startsWith(QStringLiteral("http")) ||
                    target == QLatin1String("&nbsp;"))
                    continue;
                // The whole target is taken as a file name under build, so a page link with a
                // #fragment or ?query added would fail here.
                QVERIFY2(QFile::exists(build + target), qPrintable(page + QStringLiteral(": ") + target));
                ++checked;
            }
        }
        // Keeps the loop from passing emptily if the pattern stops matching; repeated links count
        // each time.
        QVERIFY(checked > 50);
        // The same bytes read by one reader as by three.
        SiteTestContext one;
        useDemoCatalogue(one, f);
        one.catalogue.setReadersSetting(1);
        QVERIFY(QDir().mkpath(one.path(QStringLiteral("site"))));
        // The assets come from the first context's folder, so both builds read the same ones.
        SiteRun again(one.ctx, demoSiteOptions(one.path(QStringLiteral("site")), t.path(QStringLiteral("assets"))));
        QCOMPARE(again.GenerateSite(), SiteRun::End::Completed);
        const QString build1 = one.path(QStringLiteral("site/build/"));
        // Catches a page that only the second build has, since the loop below walks the first
        // build's names.
        QCOMPARE(QDir(build1).entryList({QStringLiteral("*.html")}), QDir(build).entryList({QStringLiteral("*.html")}));
        for (const QString& page : QDir(build).entryList({QStringLiteral("*.html")}))
            QVERIFY2(readBytes(build1 + page) == readBytes(build + page), qPrintable(page));
        // A copy to look at by hand.
        const QString keep = qEnvironmentVariable("TARVELO_KEEP_SITE");
        // Reached only when the checks above pass, because a failed QVERIFY returns from the
        // method.
        if (!keep.isEmpty()) {
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), t.path(QStringLiteral("site")), keep});
        }
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSiteDemoBuild)
} // namespace site_demo_build
#include "TestSiteDemoBuild.moc"
