#include "../main/MainWindowFixture.h"
#include "../site/SiteTestContext.h"

#include "selection/ui/SelectionList.h"
#include "site/ui/SiteController.h"
#include "site/ui/TForm3.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

class TestGuiSiteRun : public QObject {
    Q_OBJECT

private slots:
    void entryChecks_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::addRow("not connected") << false << "/tmp" << "No connection to the database of spare parts !";
        QTest::addRow("no folder") << true << "  " << "Unknown path to create of site !";
        QTest::addRow("missing folder") << true << "/no/such/folder" << "Unable to find the specified folder !";
    }
    void entryChecks() {
        QFETCH(bool, connected);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        MainWindowFixture fx;
        auto w = fx.firstStart();
        TForm3 form3;
        SiteController controller(*w, form3);
        fx.catalogue.setConnected(connected);
        w->siteCreatorPage().TntEdit20->setText(folder);
        w->PageControl1->setCurrentIndex(5);
        fx.prompter.expect(message);
        w->siteCreatorPage().SpeedButton243->click();
        QVERIFY(fx.prompter.verify());
        QVERIFY(!form3.isVisible());
        QCOMPARE(w->PageControl1->currentIndex() == 2, !connected);
    }

    // A whole build in the run window; closing it is refused at every moment the build lets the
    // windows see a click, and allowed after. Screenshots of the page and the window in both
    // languages go to TARVELO_SCREENSHOTS when it is set.
    void runWindow() {
        MainWindowFixture fx;
        auto w = fx.firstStart();
        TForm3 form3;
        SiteController controller(*w, form3);
        QStringList sent;
        fx.catalogue.cursors = [&sent](CatalogueRoute) { return std::make_unique<EmptyCursor>(&sent); };
        fx.catalogue.setConnected(true);
        QTemporaryDir dir;
        SiteCreatorPage& page = w->siteCreatorPage();
        page.TntEdit20->setText(dir.path());
        SelectionList::addItem(page.TntCheckListBox35, QStringLiteral("VW"), 1);
        SelectionList::addItem(page.TntCheckListBox36, QStringLiteral("BOSCH"), 1);
        SelectionList::addItem(page.TntCheckListBox37, QStringLiteral("Brakes"), 10);
        for (QListWidget* l : {page.TntCheckListBox35, page.TntCheckListBox36, page.TntCheckListBox37})
            l->item(0)->setCheckState(Qt::Checked);
        w->show();
        const QString shots = qEnvironmentVariable("TARVELO_SCREENSHOTS");
        for (bool russian : {true, false}) {
            (russian ? w->SpeedButton156 : w->SpeedButton157)->click();
            w->PageControl1->setCurrentIndex(5);
            if (!shots.isEmpty())
                w->grab().save(shots + (russian ? QStringLiteral("/site-page-ru.png") : QStringLiteral("/site-page-en.png")));
        }

        int closes = 0;
        QTimer closer;
        closer.setInterval(0);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (form3.runInProgress()) {
                form3.close();
                ++closes;
                QVERIFY(form3.isVisible());
            }
        });
        closer.start();
        page.SpeedButton243->click();
        closer.stop();
        QVERIFY(closes > 0);
        for (const QString& asked : fx.prompter.asked())
            QVERIFY2(asked.startsWith(QStringLiteral("You cannot close the window, because go the process of creating site.")),
                     qPrintable(asked));
        fx.prompter.clear();
        QVERIFY(!w->isEnabled());
        QVERIFY(form3.isVisible());
        QVERIFY(!form3.SpeedButton243->isVisible());
        QVERIFY(form3.log().lines().last().endsWith(QStringLiteral("-------------------------- END ------------------------")));
        if (!shots.isEmpty()) {
            form3.grab().save(shots + QStringLiteral("/run-window-en.png"));
            w->SpeedButton156->setChecked(true); // the main window is disabled: its button takes no click
            w->SpeedButton156Click();
            form3.FormShow();
            form3.Label2->setText(QStringLiteral("[VW]: CREATING A TABLE OF CHOICE MODEL OF CARS"));
            form3.Label4->setText(QStringLiteral("81234K"));
            form3.grab().save(shots + QStringLiteral("/run-window-ru.png"));
            form3.FormActivate();
        }
        form3.SpeedButton1->click();
        QVERIFY(!form3.isVisible());
        QVERIFY(w->isEnabled());
        QVERIFY(fx.prompter.verify());
    }
};

QTEST_MAIN(TestGuiSiteRun)
#include "TestGuiSiteRun.moc"
