/*
 * Clicks the help links and the update button of a whole main window and checks what comes out of
 * it. Web links end in the fixture's recording opener, one link switches pages inside the window,
 * and the update runs against local servers. The window's helpLinks object is the seam for the
 * update: setLinks() redirects the addresses, prepareUpdate adjusts the update before it runs, and
 * startProgram stands in for launching a process. Expected prompts are scripted before the click
 * that raises them, because the click returns only when the whole action is over.
 */
#include "MainWindowFixture.h"

#include "LocalHttpServer.h"
#include "TestCertificate.h"
#include "TestMain.h"

#include "common/ProgramVersion.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "main/ui/HelpLinksWiring.h"
#include "platform/HttpFetch.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSslSocket>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_help_links {

namespace {
// The file names of the links are appended directly, so the slash at the end is needed.
const QString kSite = QStringLiteral("https://tarvelo.example/");

// A click as the operator makes it: buttons through their click, labels by the mouse.
void clickControl(TForm7& w, const QString& name) {
    // A failed check returns from this helper only; the calling test goes on with its own checks,
    // and the failure is still recorded.
    QWidget* c = w.control<QWidget>(name);
    QVERIFY2(c, qPrintable(name));
    // click() does nothing on a disabled button, as for the operator. A label has no such method,
    // so it gets a real press and release.
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->click();
    else
        QTest::mouseClick(c, Qt::LeftButton);
}
} // namespace

// Every test builds its own fixture and window. The fixture is declared before the window, so the
// window, which was handed the fixture's fakes and state, is destroyed first.
class TestGuiHelpLinks : public QObject {
    Q_OBJECT
private slots:
    void linksOpenTheirAddresses_data();
    void linksOpenTheirAddresses();
    void linkLabelsLookLikeLinks();
    void conversionSettingsLinkShowsThePictureConversionTab();
    void historyLinkShowsTheDownloadButtonAndARunRefusesIt();
    void downloadButtonSwapsThroughTheWindow();
    void closingTheWindowStopsTheDownload();
    void staleSwapScriptIsDeletedFromTheProgramFolder();
};

// An empty question means that no prompt is scripted for the click, and the answer column is then
// not used.
void TestGuiHelpLinks::linksOpenTheirAddresses_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("question"); // the Yes/No asked first, answered by `answer`
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("url"); // empty: nothing opens

    const QString en = QStringLiteral("Go to the website to install program IrfanView, for edit pictures ?");
    const QString ru = QStringLiteral("Перейти на сайт для установки программы IrfanView");
    // clang-format off
    QTest::addRow("home page picture") << "Image1" << false << QString() << false << kSite;
    // The + joins the address before << stores it. Qt Test turns a plain literal given to a
    // QString column into a QString, which is why both forms can stand in one table.
    QTest::addRow("settings help picture") << "Image3" << false << QString() << false << kSite + "setting.html#dorventa";
    QTest::addRow("shop picture") << "Image2" << false << QString() << false << kSite + "opencart.html";
    QTest::addRow("settings help, table list") << "Label91" << false << QString() << false << kSite + "setting.html#dorventa";
    QTest::addRow("settings help, Russian texts") << "Label89" << true << QString() << false << kSite + "setting.html#dorventa";
    QTest::addRow("Russian documentation") << "Label25" << false << QString() << false << kSite + "download/readme_rus.doc";
    QTest::addRow("pictures documentation") << "Label32" << false << QString() << false << kSite + "download/readme_about_images.rtf";
    QTest::addRow("import help button") << "SpeedButton33" << false << QString() << false << kSite + "download/info_importdata.txt";
    QTest::addRow("SQL queries button") << "SpeedButton35" << false << QString() << false << kSite + "download/info_sqlqueries.txt";
    QTest::addRow("connection strings") << "Label67" << false << QString() << false << "https://www.connectionstrings.com/";
    QTest::addRow("converter site, yes") << "Label29" << false << en << true << "https://www.irfanview.com/";
    // Refusing the question must leave the opener untouched, so the empty address stands for an
    // empty list and not for an opened empty address.
    QTest::addRow("converter site, no") << "Label29" << false << en << false << QString();
    QTest::addRow("converter site, Russian") << "Label29" << true << ru << true << "https://www.irfanview.com/";
    // clang-format on
}

void TestGuiHelpLinks::linksOpenTheirAddresses() {
    QFETCH(QString, control);
    QFETCH(bool, russian);
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(QString, url);

    MainWindowFixture f;
    auto w = f.firstStart();
    if (russian)
        w->SpeedButton156->click();
    // The control may also be a button, in which case label is null and the caption checks are
    // skipped. The caption is taken after the language switch, so it is the text the click has to
    // preserve.
    auto* label = qobject_cast<QLabel*>(w->control<QWidget>(control));
    const QString caption = label ? label->text() : QString();
    if (!question.isEmpty())
        f.prompter.expect(question, answer ? Prompter::Answer::Yes : Prompter::Answer::No);
    clickControl(*w, control);

    QVERIFY(f.prompter.verify());
    QCOMPARE(f.opener.opened, url.isEmpty() ? QStringList() : QStringList{QStringLiteral("url:") + url});
    if (label)
        QCOMPARE(label->text(), caption); // the link keeps the caption of the window language
    // A fixed text for one row shows that the language button really changed the captions;
    // comparing a caption with itself could not tell.
    if (control == QLatin1String("Label89"))
        QCOMPARE(caption, QStringLiteral("Установка и настройка программы"));
}

void TestGuiHelpLinks::linkLabelsLookLikeLinks() {
    MainWindowFixture f;
    auto w = f.firstStart();
    // The pictures are in the list too, because they are labels as well and must show the same
    // hand cursor.
    for (const char* name : {"Image1", "Image3", "Image2", "Label78", "Label89", "Label91", "Label25", "Label26",
                             "Label32", "Label67", "Label29", "Label65"}) {
        auto* label = w->control<QLabel>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }
    QVERIFY(w->control<QLabel>(QStringLiteral("Label65"))->font().underline());

    // A right click or a release outside the label opens nothing.
    QLabel* l = w->control<QLabel>(QStringLiteral("Label25"));
    QTest::mouseClick(l, Qt::RightButton);
    // The point (-5, -5) lies left of and above the label. The release still reaches the label, as
    // it does in Qt after a press on it, so the position has to be checked when the button comes
    // up.
    QTest::mousePress(l, Qt::LeftButton);
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(f.opener.opened, QStringList());
    // A double click (press, release, double click, release) opens the page once.
    QTest::mouseClick(l, Qt::LeftButton);
    // The click before this has already opened the page. The release that follows the double click
    // would open it a second time if it counted as another click.
    QTest::mouseDClick(l, Qt::LeftButton);
    QTest::mouseRelease(l, Qt::LeftButton);
    QCOMPARE(f.opener.opened.size(), 1);
}

void TestGuiHelpLinks::conversionSettingsLinkShowsThePictureConversionTab() {
    MainWindowFixture f;
    auto w = f.firstStart();
    QStackedWidget* notebook = w->dataPage().Notebook1;
    // Checking the page shown at the start proves that the click below made the change.
    QCOMPARE(notebook->currentWidget()->objectName(), QStringLiteral("TableBrands"));
    clickControl(*w, QStringLiteral("Label65"));
    QCOMPARE(notebook->currentWidget(), static_cast<QWidget*>(&w->imagesPage()));
    QCOMPARE(w->imagesPage().PageControl3->currentWidget(), w->imagesPage().TabSheet6);
    QCOMPARE(w->imagesPage().PageControl3->currentIndex(), 3);
    QCOMPARE(f.opener.opened, QStringList());
}

void TestGuiHelpLinks::historyLinkShowsTheDownloadButtonAndARunRefusesIt() {
    MainWindowFixture f;
    auto w = f.firstStart();
    // The window is not shown in this test, so isVisible() would be false for every control;
    // isHidden() tells whether the control itself was hidden.
    QVERIFY(w->SpeedButton98->isHidden());
    QVERIFY(w->Label71->isHidden());

    // The history opens and the button shows while an export runs; only the download refuses.
    setTag(w->exportPage().SpeedButton3, -1);
    // A leftover text is planted so that the reset to 0 KB can be seen.
    w->Label71->setText(QStringLiteral(" 12 KB "));
    clickControl(*w, QStringLiteral("Label78"));
    QCOMPARE(f.opener.opened, QStringList{QStringLiteral("url:") + kSite + QStringLiteral("download/history.txt")});
    QVERIFY(!w->SpeedButton98->isHidden());
    QVERIFY(!w->Label71->isHidden());
    QCOMPARE(w->Label71->text(), QStringLiteral(" 0 KB "));

    bool started = false;
    // The lambda returns the value it assigns, true, so a start would look successful; the flag
    // must stay false all the same.
    w->helpLinks->startProgram = [&](const QString&, const QStringList&, const QString&) { return started = true; };
    f.prompter.expect(QStringLiteral("You can not to update the program, because the now running export/import "
                                     "process or converting data."));
    w->SpeedButton98->click();
    QVERIFY(f.prompter.verify());
    QVERIFY(w->SpeedButton98->isHidden());
    QVERIFY(w->Label71->isHidden());
    QVERIFY(w->isEnabled());
    QVERIFY(!started);
    // The program folder stays empty: a refused update leaves neither a downloaded file nor a swap
    // script behind.
    QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
    QVERIFY(!RunGuard::anyRunning());
    setTag(w->exportPage().SpeedButton3, 0);
}

void TestGuiHelpLinks::downloadButtonSwapsThroughTheWindow() {
    MainWindowFixture f;
    auto w = f.firstStart();
    QVERIFY(!QFile::exists(f.settingsPath()));

#ifdef Q_OS_WIN
    QByteArray body = "MZ"; // a program to the loader
#else
    // The octal escape stops after three digits. Written as a hex escape, the E behind it would be
    // taken in as one more digit.
    QByteArray body = "\177ELF";
#endif
    // The filler brings the program to exactly 3000 bytes, the size the label's text is checked
    // against below.
    while (body.size() < 3000)
        body += char('a' + body.size() % 26);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // The program over plain HTTP, its checksum over HTTPS.
    LocalHttpServer server;
    QVERIFY(server.start());
    server.route(QStringLiteral("/download/dorventa"), {200, body});
    LocalHttpServer tls;
    QVERIFY(tls.startTls(TestCertificate::kCertificate, TestCertificate::kKey));
    tls.route(QStringLiteral("/download/dorventa.sha256"),
              {200, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()});
    HttpFetch::setTrustedAlso(TestCertificate::kCertificate);
    // The extra certificate holds for the process, not for this window, and a failing QVERIFY
    // returns at once; the guard takes the certificate back on every way out.
    const auto restore = qScopeGuard([] { HttpFetch::setTrustedAlso({}); });
    w->helpLinks->setLinks(HelpLinks(server.url(QString())));

    struct Start {
        QString program;
        QStringList arguments;
    };
    // The fake start only records. The script is never run, so the old program must still be in
    // place when the files are compared.
    QList<Start> starts;
    QList<bool> enabledWhileStarting;
    w->helpLinks->startProgram = [&](const QString& program, const QStringList& arguments, const QString&) {
        starts.append({program, arguments});
        enabledWhileStarting << w->isEnabled();
        return true;
    };
    const QString program = f.folder.file(QStringLiteral("tarvelo"));
    QVERIFY(writeBytes(program, "old program"));
    // The update is pointed at a file in the temporary folder, and at the second server for the
    // checksum. The deadline bounds the wait if a server does not answer.
    w->helpLinks->prepareUpdate = [&](SelfUpdate& update) {
        update.setChecksumUrl(tls.url(QStringLiteral("download/dorventa.sha256")));
        update.setProgramPath(program);
        update.setDeadline(std::chrono::seconds(20));
    };

    clickControl(*w, QStringLiteral("Label78"));
    f.prompter.expect(QStringLiteral("If you have installed an old version program [your version ") +
                          ProgramVersionText() + QLatin1Char(']'),
                      Prompter::Answer::Yes);
    w->SpeedButton98->click();
    QVERIFY(f.prompter.verify());

    // The download is kept beside the program under its own name; replacing the program is left to
    // the script.
    QCOMPARE(readBytes(f.folder.file(QStringLiteral("new_tarvelo"))), body);
    QCOMPARE(readBytes(program), QByteArray("old program"));
    const QString script = f.folder.file(QStringLiteral("UpdProgrPirundel.sh"));
    QVERIFY(readBytes(script).startsWith("#!/bin/sh\n"));
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].program, QStringLiteral("/bin/sh"));
    QCOMPARE(starts[0].arguments, QStringList{script});
    // One entry, false: the window was still disabled at the moment the script was started.
    QCOMPARE(enabledWhileStarting, QList<bool>{false});
    // 3000 bytes divided by 1024 are 2.9296875, shown without rounding.
    QCOMPARE(w->Label71->text(), QStringLiteral(" 2.9296875 KB "));
    // The window was asked to close: its close step wrote the settings file.
    QVERIFY(QFile::exists(f.settingsPath()));
    QVERIFY(w->isEnabled());
    QVERIFY(w->SpeedButton98->isHidden());
    QVERIFY(w->Label71->isHidden());
    // One request on each server: the click on the history link went to the opener and fetched
    // nothing itself.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(tls.requests().size(), 1);
    QVERIFY(!RunGuard::anyRunning());
}

// The window is disabled while the new version downloads, but its close ends the download, as
// the eBay window's ends a sample's: the window stays for the next close, nothing is replaced.
void TestGuiHelpLinks::closingTheWindowStopsTheDownload() {
    MainWindowFixture f;
    auto w = f.firstStart();
    // Shown here, unlike in the other tests, because the test later asks whether the window is
    // still visible after the refused close.
    w->show();
    LocalHttpServer server;
    QVERIFY(server.start());
    server.route(QStringLiteral("/download/dorventa"), {200, QByteArray(4000, 'a'), LocalHttpServer::Mode::Stall});
    w->helpLinks->setLinks(HelpLinks(server.url(QString())));
    const QString program = f.folder.file(QStringLiteral("tarvelo"));
    QVERIFY(writeBytes(program, "old program"));
    w->helpLinks->prepareUpdate = [&](SelfUpdate& update) {
        update.setProgramPath(program);
        update.setDeadline(std::chrono::seconds(20)); // long past the close
    };
    // It starts as true, so the check below fails if the timer never ran.
    bool enabledWhileClosing = true;
    QElapsedTimer sinceClose;
    // The timer fires while the update waits for its data, inside the call below. With the window
    // as its context it cannot fire after the window is gone.
    QTimer::singleShot(500, w.get(), [&] {
        enabledWhileClosing = w->isEnabled();
        sinceClose.start();
        QVERIFY(!w->close());
    });
    clickControl(*w, QStringLiteral("Label78"));
    f.prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::Yes);
    f.prompter.expect(QStringLiteral("The download was stopped.\rThe program was not replaced."));
    // Called directly and not through the button, because only the call hands back the outcome.
    QCOMPARE(w->helpLinks->SpeedButton98Click(), SelfUpdate::Outcome::Stopped);
    // Less than 350 ms after the close, against a deadline of 20 seconds, shows that the close
    // ended the wait. isValid() is false if the close was never tried.
    QVERIFY2(sinceClose.isValid() && sinceClose.elapsed() < 350, qPrintable(QString::number(sinceClose.elapsed())));
    QVERIFY(f.prompter.verify());
    QVERIFY(!enabledWhileClosing);
    QVERIFY(w->isVisible() && w->isEnabled());
    QVERIFY(!QFile::exists(f.settingsPath())); // the close went no further
    QCOMPARE(readBytes(program), QByteArray("old program"));
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("new_tarvelo"))));
    QVERIFY(!RunGuard::anyRunning());
    // The next close is the window's own again.
    QVERIFY(w->close());
}

void TestGuiHelpLinks::staleSwapScriptIsDeletedFromTheProgramFolder() {
    MainWindowFixture f;
    // The same script is put into the program folder and into the current directory. Only the
    // first may go, which shows that the path is not taken relative to the current directory.
    QTemporaryDir current;
    const QString old = QDir::currentPath();
    QDir::setCurrent(current.path());
    QVERIFY(writeBytes(f.folder.file(QStringLiteral("UpdProgrPirundel.sh")), "#!/bin/sh\n"));
    QVERIFY(writeBytes(current.filePath(QStringLiteral("UpdProgrPirundel.sh")), "#!/bin/sh\n"));
    auto w = f.firstStart();
    // The current directory belongs to the whole process, so it is put back before the checks,
    // which may return early.
    QDir::setCurrent(old);
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("UpdProgrPirundel.sh"))));
    QVERIFY(QFile::exists(current.filePath(QStringLiteral("UpdProgrPirundel.sh"))));
}

TARVELO_TEST_MAIN(TestGuiHelpLinks)
} // namespace gui_help_links
#include "TestGuiHelpLinks.moc"
