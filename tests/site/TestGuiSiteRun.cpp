#include "../main/MainWindowFixture.h"
#include "TestMain.h"
#include "../site/SiteTestContext.h"

#include "export/ui/ExportRunPage.h"
#include "platform/RunGuard.h"
#include "selection/ui/SelectionList.h"
#include "site/ui/SiteController.h"
#include "site/SiteLog.h"
#include "site/ui/TForm3.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace gui_site_run {

class TestGuiSiteRun : public QObject {
    Q_OBJECT

private slots:
    void entryChecks_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("russian");
        QTest::addRow("not connected") << false << "/tmp" << "No connection to the database of spare parts !" << false;
        QTest::addRow("not connected, Russian") << false << "/tmp" << "Нет подключения к базе запчастей !" << true;
        QTest::addRow("no folder") << true << "  " << "Unknown path to create of site !" << false;
        QTest::addRow("no folder, Russian") << true << "  " << "Не указан путь к папке создания сайта !" << true;
        QTest::addRow("missing folder") << true << "/no/such/folder" << "Unable to find the specified folder !" << false;
        QTest::addRow("missing folder, Russian") << true << "/no/such/folder" << "Не найдена указанная папка !" << true;
    }
    void entryChecks() {
        QFETCH(bool, connected);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(bool, russian);
        MainWindowFixture fx;
        auto w = fx.firstStart();
        (russian ? w->SpeedButton156 : w->SpeedButton157)->click();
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

    // Another long run of the program holds both buttons back, and says so.
    void busyRefusals_data() {
        QTest::addColumn<QString>("button");
        QTest::addRow("create the site") << "SpeedButton243";
        QTest::addRow("the home page") << "SpeedButton176";
    }
    void busyRefusals() {
        QFETCH(QString, button);
        MainWindowFixture fx;
        auto w = fx.firstStart();
        TForm3 form3;
        SiteController controller(*w, form3);
        fx.catalogue.setConnected(true);
        QTemporaryDir dir;
        w->siteCreatorPage().TntEdit20->setText(dir.path());
        ScopedRun busy(QStringLiteral("export"));
        fx.prompter.expect(QStringLiteral("Another process is under way (export): wait for it to end !"));
        w->siteCreatorPage().findChild<QToolButton*>(button)->click();
        QVERIFY(fx.prompter.verify());
        QVERIFY(!form3.isVisible());
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/build")));
    }

    // The save button writes the log into the working folder and opens it; after rotations the
    // part number names the file and the two header lines go on top, once per press.
    void saveLog_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("firstSave");
        QTest::addColumn<QByteArray>("secondSave");
        QTest::addRow("first part") << 1 << "LogCreatorSite.txt" << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        const QByteArray header = "previous part of the log file has been saved to a file [LogCreatorSite_2.txt]\r\n"
                                  "=========================\r\r\n";
        QTest::addRow("third part") << 3 << "LogCreatorSite_3.txt" << header + "a\r\nb\r\n"
                                    << header + header + "a\r\nb\r\n";
    }
    void saveLog() {
        QFETCH(int, part);
        QFETCH(QString, file);
        QFETCH(QByteArray, firstSave);
        QFETCH(QByteArray, secondSave);
        MainWindowFixture fx;
        auto w = fx.firstStart();
        TForm3 form3;
        SiteController controller(*w, form3);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        form3.log().append(QStringLiteral("a"));
        form3.log().append(QStringLiteral("b"));
        form3.log().setPart(part);
        form3.SpeedButton138->click();
        const QString path = QDir(dir.path()).absoluteFilePath(file);
        QCOMPARE(readBytes(path), firstSave);
        form3.SpeedButton138->click();
        QDir::setCurrent(before);
        QCOMPARE(readBytes(path), secondSave);
        QCOMPARE(fx.opener.opened, QStringList({QStringLiteral("file:") + path, QStringLiteral("file:") + path}));
        QVERIFY(fx.prompter.verify());
    }

    // A log line costs the same at line 30,000 as at line 1, so a long build reaches the log's
    // rotation: with a counter line rewritten between the lines and the window's events processed
    // after each, as a build does, 30,000 lines take seconds, not the quarter of an hour a list that
    // lays itself out again at every line takes.
    void logLinesCostTheSame() {
        TForm3 form3;
        form3.show();
        SiteLog& log = form3.log();
        SiteLogLine counter(log, QStringLiteral("count : 0"));
        QElapsedTimer clock;
        clock.start();
        const int lines = 30000;
        for (int i = 1; i < lines; ++i) {
            log.append(QStringLiteral("     process of creating a table of choice spare parts for car : [%1]").arg(i));
            counter.set(QStringLiteral("count : %1").arg(i));
            QCoreApplication::processEvents();
            if (i % 1000 == 0 && clock.elapsed() > 30000)
                QFAIL(qPrintable(QStringLiteral("%1 lines took %2 ms").arg(i).arg(clock.elapsed())));
        }
        // Reads see every line at once; the list has them after the window's next events.
        QCOMPARE(log.count(), lines);
        QCOMPARE(log.line(0), QStringLiteral("count : 29999"));
        QCOMPARE(log.line(lines - 1),
                 QStringLiteral("     process of creating a table of choice spare parts for car : [29999]"));
        log.selectLast();
        QTRY_COMPARE(form3.ListBox1->count(), lines);
        QCOMPARE(form3.ListBox1->item(0)->text(), QStringLiteral("count : 29999"));
        QCOMPARE(form3.ListBox1->currentRow(), lines - 1);
        qInfo("%d lines in %lld ms", lines, clock.elapsed());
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
            // Every sub-page of the site page.
            for (int k = 0; !shots.isEmpty() && k < page.PageControl20->count(); ++k) {
                page.PageControl20->setCurrentIndex(k);
                QApplication::processEvents(); // the layouts follow the new captions
                w->grab().save(shots + QStringLiteral("/site-page-%1-%2.png")
                                           .arg(russian ? QStringLiteral("ru") : QStringLiteral("en"))
                                           .arg(k));
            }
            page.PageControl20->setCurrentIndex(0);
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
        // The range loaders wrote to the export tab's log, as in an export run, and not to the build's.
        const QListWidget* exportLog = w->exportPage().ListBox1;
        for (const char* line :
             {"Set Table_TYP_ID : MaxTYP_ID=0, MinTYP_ID=0", "Set Table_ART_ID : MaxART_ID=0, MinART_ID=0"})
            QVERIFY2(!exportLog->findItems(QString::fromLatin1(line), Qt::MatchExactly).isEmpty(), line);
        QVERIFY(!form3.log().lines().join(QLatin1Char('|')).contains(QLatin1String("LOAD VALUES")));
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

TARVELO_TEST_MAIN(TestGuiSiteRun)
} // namespace gui_site_run
#include "TestGuiSiteRun.moc"
