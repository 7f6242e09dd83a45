/*
 * Drives the picture-folder tools of the eBay window by clicking their buttons, then checks the
 * folders on disk, the log bytes and the state of the controls. Opened builds the catalogue,
 * settings, folder tree and window anew for each slot, so no slot depends on another. A slot first
 * queues the answers the prompter is to give, then clicks, then calls verify(). A copy runs inside
 * click() and returns only when it is over, so whatever has to happen in the middle of it is put
 * on a zero timer before the click.
 */
#include "EbayFrameFixture.h"
#include "EbayRunFixture.h"
#include "PictureFoldersFixture.h"
#include "TestMain.h"

#include "ebay/EbayImageFolders.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayTableBrandsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/AnsiCodec.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace gui_ebay_image_folders {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Sorted, so that comparisons do not depend on the order in which the page lists folders. QString
// sorts by code unit: "11" comes before "BOSCH", and the Cyrillic name comes last. The expected
// lists have to be written in that order.
QStringList texts(const QListWidget* l, bool tickedOnly = false) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        if (!tickedOnly || l->item(i)->checkState() == Qt::Checked)
            out << l->item(i)->text();
    out.sort();
    return out;
}

// The bytes of one log entry: the text in the ANSI code page, ended by CR LF. Line breaks inside
// an entry are a lone CR, so only the end of an entry has the LF.
QByteArray logEntry(const QString& text) {
    return toAnsi(text) + "\r\n";
}

// It brings its own CR at both ends, so logEntry(Separator) ends in CR CR LF.
const QString Separator = QStringLiteral("\r------------------------------------------------\r");

// The eBay window open on the small catalogue with the articles of the picture tools, on the
// images page's tools, its clock fixed.
struct Opened {
    // Members are destroyed in reverse order, so the window goes before the frame and the clock it
    // was handed. Keep w below them.
    EbayFrameFixture frame;
    EbayFixture catalogue;
    FixedClock clock;
    PictureTree tree;
    std::unique_ptr<TForm5> w;
    // Not owned: it points into w and is valid only as long as w lives.
    EbayPartImagesPage* p = nullptr;

    Opened() {
        addPictureArticles(catalogue);
        frame.session.use(catalogue.connectionString());
        // The language and region are saved before the window is built, so that they are in the
        // settings file when it opens.
        IniFile ini(frame.programFolder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), EbayFixture::English);
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        ini.save();
        // An optional switch for running in Russian; the frame must have the language before it is
        // passed to the window.
        if (qEnvironmentVariable("TARVELO_EBAY_LANGUAGE") == QStringLiteral("ru"))
            frame.language = WindowLanguage::Russian;
        frame.window.show();
        w = std::make_unique<TForm5>(frame);
        // With a fixed time the stamps in the log are known in advance, so whole entries can be
        // compared byte by byte.
        w->setClock(&clock);
        w->show();
        // What the opening says of the reference workbooks is not these tools' business.
        frame.prompter.clear();
        p = w->images;
        // Both levels of tabs must show the page: isVisible() is true only if every ancestor is
        // visible too, and the copy test relies on it for the stop button.
        w->PageControl1->setCurrentWidget(w->SeparateTables);
        w->SeparateTables->setCurrentWidget(p);
    }
    QString log(const char* name) const { return frame.programFolder.file(QString::fromLatin1(name)); }

    // Does nothing unless the variable names a folder. The two short waits let the layout settle,
    // first after the resize and then after the scrolling, before the window is grabbed.
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("TARVELO_EBAY_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        w->resize(1340, 820);
        QTest::qWait(50);
        if (auto* scroll = p->findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(p->Tools, 0, 0);
        QTest::qWait(50);
        w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
};

} // namespace

// The picture-folder tools driven from the images page of the eBay window.
class TestGuiEbayImageFolders : public QObject {
    Q_OBJECT

private slots:

    void renamingFromThePage() {
        Opened o;
        EbayPartImagesPage& p = *o.p;
        p.Tools->setCurrentIndex(0);
        // Each name stands for a case: BOSCH and "MANN and HUMMEL" can be renamed, ЛАДА has the ID
        // 11 whose folder is already there, Unknown gets no ID, and MANN and 11 will be unticked.
        for (const char* name : {"BOSCH", "MANN and HUMMEL", "ЛАДА", "Unknown", "MANN", "11"})
            o.tree.folder(u("main/") + u(name));
        const QString main = o.tree.path(QStringLiteral("main"));

        // The picker starts in the program folder while the edit is blank, then lists.
        o.frame.chooser.folder = main;
        p.SpeedButton39->click();
        QCOMPARE(o.frame.chooser.asked.last(), o.frame.programFolder.path());
        QCOMPARE(p.Edit76->text(), main);
        const QString m = main + u'/';
        QCOMPARE(texts(p.TntCheckListBox6), (QStringList{m + u("11"), m + u("BOSCH"), m + u("MANN"),
                                                         m + u("MANN and HUMMEL"), m + u("Unknown"), m + u("ЛАДА")}));

        // Select all ticks every folder; MANN is left out by hand.
        p.SpeedButton40->click();
        QCOMPARE(texts(p.TntCheckListBox6, true).size(), 6);
        for (int i = 0; i < p.TntCheckListBox6->count(); ++i)
            if (p.TntCheckListBox6->item(i)->text() == m + u("MANN") ||
                p.TntCheckListBox6->item(i)->text() == m + u("11"))
                p.TntCheckListBox6->item(i)->setCheckState(Qt::Unchecked);

        const QString question = QStringLiteral(
            "Start the process of renaming the folder names of name brand in folder names of brand ID ?");
        // A refusal must leave everything as it was: the same four ticks (six less the two removed
        // by hand) and the BOSCH folder under its old name.
        o.frame.prompter.expect(question, Prompter::Answer::No);
        p.SpeedButton41->click();
        QCOMPARE(texts(p.TntCheckListBox6, true).size(), 4);
        QVERIFY(QFileInfo(m + u("BOSCH")).isDir());

        o.frame.prompter.expect(question, Prompter::Answer::Yes);
        p.SpeedButton41->click();
        QVERIFY(o.frame.prompter.verify());
        // BOSCH and "MANN and HUMMEL" have given way to 10 and 20; the other four folders keep
        // their names, so the count is still six.
        QCOMPARE(texts(p.TntCheckListBox6),
                 (QStringList{m + u("10"), m + u("11"), m + u("20"), m + u("MANN"), m + u("Unknown"), m + u("ЛАДА")}));
        // A renamed folder loses its tick and one that could not be renamed keeps it, so the ticks
        // left after a run show what remains to be done.
        QCOMPARE(texts(p.TntCheckListBox6, true), (QStringList{m + u("Unknown"), m + u("ЛАДА")}));
        // The comparison covers the whole file: the clash over ЛАДА is the one error logged, and
        // Unknown, though not renamed, leaves no entry.
        QCOMPARE(readBytes(o.log(EbayImageFolders::RenameLogName)),
                 logEntry(EbayLog::stamped(o.clock, u("Error renaming folders = ") + m + u("ЛАДА\rFile exists"))) +
                     logEntry(Separator));
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + o.log(EbayImageFolders::RenameLogName));
        o.shot(QStringLiteral("images-renaming-after-run"));

        // The refresh lists the folders as they are now, every one unticked.
        p.SpeedButton27->click();
        QCOMPARE(texts(p.TntCheckListBox6).size(), 6);
        QVERIFY(texts(p.TntCheckListBox6, true).isEmpty());
    }

    // The copy from the page: the count after the picker, the run holding the window's run lock
    // (no table starts, the window stays open, what the run walks cannot change), the counter,
    // the log, the source untouched.
    void copyFromThePage() {
        Opened o;
        EbayPartImagesPage& p = *o.p;
        p.Tools->setCurrentIndex(1);
        o.tree.pictures();
        // Taken before the run and compared after it, to prove that the files are copied and not
        // moved, whatever the question to the user says.
        const auto source = o.tree.snapshot(QStringLiteral("source"));
        o.frame.chooser.folder = o.tree.path(QStringLiteral("source"));
        p.SpeedButton42->click();
        QCOMPARE(p.Label98->text(), QStringLiteral("10"));
        o.frame.chooser.folder = o.tree.path(QStringLiteral("target"));
        p.SpeedButton45->click();
        QCOMPARE(p.Edit78->text(), o.tree.path(QStringLiteral("target")));

        bool duringRun = false;
        // The timer fires when the copy first lets events through, so the lambda sees the window
        // in mid-run. The locals it captures by reference are still alive then, as click() has not
        // returned. If the copy handled no events, duringRun would stay false and the test would
        // fail.
        QTimer::singleShot(0, o.w.get(), [&] {
            duringRun = p.SpeedButton117->isVisible() && tagOf(p.SpeedButton44) == 1 && !p.Edit77->isEnabled() &&
                        !p.Edit78->isEnabled() && !p.Edit16->isEnabled() && !p.SpeedButton118->isEnabled() &&
                        !p.SpeedButton44->isEnabled() && o.w->exportRunning().isSet();
            o.w->brands->SpeedButton17->click();
            o.w->close();
        });
        // The expectations follow the order of events: the question comes before the copy, then
        // the refused table start and the refused close, both set off by the timer.
        o.frame.prompter.expect(QStringLiteral("Start the process of move of images by folders with name BrandID ?"),
                                Prompter::Answer::Yes);
        o.frame.prompter.expect(
            QStringLiteral("Now there is an active process of export, need wait for it to end or stop"));
        o.frame.prompter.expect(QStringLiteral("You cannot close the window"));
        p.SpeedButton44->click();
        QVERIFY(o.frame.prompter.verify());
        QVERIFY(duringRun);
        QVERIFY(o.w->isVisible());
        QCOMPARE(p.Label102->text(), QStringLiteral("3"));
        QVERIFY(!p.SpeedButton117->isVisible());
        QCOMPARE(tagOf(p.SpeedButton44), 0);
        QCOMPARE(tagOf(p.SpeedButton117), 0);
        QVERIFY(p.Edit77->isEnabled() && p.SpeedButton44->isEnabled() && p.SpeedButton118->isEnabled());
        QVERIFY(!o.w->exportRunning().isSet());
        QCOMPARE(readBytes(o.tree.path(QStringLiteral("target/11/1003.Jpg"))), QByteArray("c1003"));
        QCOMPARE(o.tree.snapshot(QStringLiteral("source")), source);
        const QByteArray log = readBytes(o.log(EbayImageFolders::CopyLogName));
        QCOMPARE(log.count(logEntry(Separator)), 2);
        // The closing bracket and the reason are passed through path() as part of the name, which
        // puts them straight after the full path of target/12.
        QVERIFY(log.contains(logEntry(EbayLog::stamped(
            o.clock, u("Error creating folder [") + o.tree.path(QStringLiteral("target/12]\rFile exists"))))));
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + o.log(EbayImageFolders::CopyLogName));
        o.shot(QStringLiteral("images-copy-after-run"));
    }

    void stopFromThePage() {
        Opened o;
        EbayPartImagesPage& p = *o.p;
        o.tree.file(QStringLiteral("source/1001.jpg"));
        o.tree.file(QStringLiteral("source/1002.jpg"));
        o.tree.folder(QStringLiteral("target"));
        p.Edit77->setText(o.tree.path(QStringLiteral("source")));
        p.Edit78->setText(o.tree.path(QStringLiteral("target")));
        // Pressed at the first chance the copy gives. One of the two files has been copied by
        // then, and the test does not ask which.
        QTimer::singleShot(0, o.w.get(), [&] { p.SpeedButton117->click(); });
        o.frame.prompter.expect(QStringLiteral("Start the process of move of images by folders with name BrandID ?"),
                                Prompter::Answer::Yes);
        p.SpeedButton44->click();
        QVERIFY(o.frame.prompter.verify());
        QCOMPARE(p.Label102->text(), QStringLiteral("1"));
        QCOMPARE(QDir(o.tree.path(QStringLiteral("target/10"))).entryList(QDir::Files).size(), 1);
        // A run without errors writes no log and so opens none, even when it was stopped early.
        QVERIFY(!QFileInfo::exists(o.log(EbayImageFolders::CopyLogName)));
        QVERIFY(o.frame.opener.opened.isEmpty());
        QCOMPARE(tagOf(p.SpeedButton117), 0);
        // The stop button does nothing outside a copy.
        p.SpeedButton117->click();
        QCOMPARE(tagOf(p.SpeedButton117), 0);
    }

    void missingFolderFromThePage() {
        Opened o;
        EbayPartImagesPage& p = *o.p;
        o.tree.folder(QStringLiteral("source"));
        p.Edit77->setText(o.tree.path(QStringLiteral("source")));
        p.Edit78->setText(o.tree.path(QStringLiteral("missing")));
        o.frame.prompter.expect(QStringLiteral("Start the process of move of images by folders with name BrandID ?"),
                                Prompter::Answer::Yes);
        // The message shows the folder with a slash at its end, though the edit holds it without
        // one.
        o.frame.prompter.expect(QStringLiteral("Not found folder where to copy folder with files [") +
                                o.tree.path(QStringLiteral("missing/]")));
        p.SpeedButton44->click();
        QVERIFY(o.frame.prompter.verify());
        QVERIFY(!p.SpeedButton117->isVisible());
        QCOMPARE(tagOf(p.SpeedButton44), 0);
        QVERIFY(!o.w->exportRunning().isSet());

        p.Edit77->setText(o.tree.path(QStringLiteral("missing")));
        // A count that no folder can give, so that "000" afterwards proves the failed count has
        // replaced the old figure.
        p.Label98->setText(QStringLiteral("5"));
        o.frame.prompter.expect(QStringLiteral("Not found folder of source data [") +
                                o.tree.path(QStringLiteral("missing/]")));
        p.SpeedButton118->click();
        QVERIFY(o.frame.prompter.verify());
        QCOMPARE(p.Label98->text(), QStringLiteral("000"));
    }
};

// The moc file is included below because a class with Q_OBJECT defined in a .cpp needs its
// generated code in the same translation unit.
TARVELO_TEST_MAIN(TestGuiEbayImageFolders)
} // namespace gui_ebay_image_folders
#include "TestGuiEbayImageFolders.moc"
