/*
 * Checks which address HelpLinks gives for a control name and when openLink() opens it. A
 * RecordingOpener notes what would be opened and a ScriptedPrompter answers the questions, so each
 * test can read back both. Links within the program's site are built on one base address, which
 * comes from a built-in default, the settings file or the constructor; two tests change it and
 * look at the addresses that result. openLink() must return true only when something was opened,
 * which the tests for a refused question and an unknown control confirm.
 */
#include "common/HelpLinks.h"

#include "RecordingOpener.h"
#include "ScriptedPrompter.h"

#include "TestMain.h"
#include "TestSupport.h"

#include <QtTest>

namespace help_links {

class TestHelpLinks : public QObject {
    Q_OBJECT
private slots:
    void urls_data();
    void urls();
    void baseAddressGetsItsSlash();
    void converterSiteAsksFirst_data();
    void converterSiteAsksFirst();
    void unknownControlOpensNothing();
    void siteAddressComesFromTheSettingsFile();
};

void TestHelpLinks::urls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("url");
    // clang-format off
    QTest::addRow("home")          << "Image1"        << "https://tarvelo.example/";
    // Three controls lead to the same page, so each has its own row: losing one of them would not
    // show through the others.
    QTest::addRow("settings help") << "Image3"        << "https://tarvelo.example/setting.html#dorventa";
    QTest::addRow("settings page") << "Label89"       << "https://tarvelo.example/setting.html#dorventa";
    QTest::addRow("export page")   << "Label91"       << "https://tarvelo.example/setting.html#dorventa";
    QTest::addRow("opencart")      << "Image2"        << "https://tarvelo.example/opencart.html";
    QTest::addRow("doc russian")   << "Label25"       << "https://tarvelo.example/download/readme_rus.doc";
    QTest::addRow("doc english")   << "Label26"       << "https://tarvelo.example/download/readme_eng.doc";
    QTest::addRow("doc images")    << "Label32"       << "https://tarvelo.example/download/readme_about_images.rtf";
    QTest::addRow("create tables") << "SpeedButton32" << "https://tarvelo.example/download/info_createdtable.txt";
    QTest::addRow("import")        << "SpeedButton33" << "https://tarvelo.example/download/info_importdata.txt";
    QTest::addRow("sql queries")   << "SpeedButton35" << "https://tarvelo.example/download/info_sqlqueries.txt";
    QTest::addRow("history")       << "Label78"       << "https://tarvelo.example/download/history.txt";
    QTest::addRow("outside site")  << "Label67"       << "https://www.connectionstrings.com/";
    // clang-format on
}

void TestHelpLinks::urls() {
    QFETCH(QString, control);
    QFETCH(QString, url);
    const HelpLinks links;
    QCOMPARE(links.urlFor(control), url);
    RecordingOpener opener;
    ScriptedPrompter prompter;
    // The address opened must be the one urlFor() gives; the recorder puts "url:" in front of it.
    // These links must open without a question, which is why Label29, which asks first, has its
    // own test.
    QVERIFY(links.openLink(control, opener, prompter));
    QCOMPARE(opener.opened, QStringList{QStringLiteral("url:") + url});
    QVERIFY(prompter.asked().isEmpty());
}

void TestHelpLinks::siteAddressComesFromTheSettingsFile() {
    TempProgramFolder folder;
    // Read before the settings file is written, so this is the built-in address. The next check
    // builds a new HelpLinks, which has to pick up the file written in between. The address in the
    // file has no slash at its end, yet the history address must have one between base and path.
    QCOMPARE(HelpLinks().siteAddress(), QStringLiteral("https://tarvelo.example/"));
    QVERIFY(writeBytes(folder.file(QStringLiteral("SetAdminDorventa.ini")),
                       "[SETHELP]\r\nSITEADDRESS=https://mirror.test/tarvelo\r\n"));
    QCOMPARE(HelpLinks().historyUrl(), QStringLiteral("https://mirror.test/tarvelo/download/history.txt"));
}

void TestHelpLinks::baseAddressGetsItsSlash() {
    // The maker's site moves as one setting: every address of the site follows it.
    const HelpLinks links(QStringLiteral(" http://mirror.test/shop "));
    // The blanks around the given address are dropped before the slash is added, so " .../shop "
    // becomes ".../shop/".
    QCOMPARE(links.siteAddress(), QStringLiteral("http://mirror.test/shop/"));
    QCOMPARE(links.urlFor(QStringLiteral("Label26")),
             QStringLiteral("http://mirror.test/shop/download/readme_eng.doc"));
    QCOMPARE(links.historyUrl(), QStringLiteral("http://mirror.test/shop/download/history.txt"));
    // Only the beginning is compared, which leaves the rest of the program file's name open.
    QVERIFY(links.programFileUrl().startsWith(QStringLiteral("http://mirror.test/shop/download/dorventa")));
    // An address outside the site is complete in itself and must not change with the base.
    QCOMPARE(links.urlFor(QStringLiteral("Label67")), QStringLiteral("https://www.connectionstrings.com/"));
}

void TestHelpLinks::converterSiteAsksFirst_data() {
    // The language is passed as an int and cast back when openLink() is called, so the enum need
    // not be known to Qt's metatype system.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    const QString en = QStringLiteral("Go to the website to install program IrfanView, for edit pictures ?");
    const QString ru =
        QStringLiteral("Перейти на сайт для установки программы IrfanView для возможности редактирования рисунков ?");
    QTest::addRow("english yes") << int(WindowLanguage::English) << en << true;
    QTest::addRow("english no") << int(WindowLanguage::English) << en << false;
    QTest::addRow("russian yes") << int(WindowLanguage::Russian) << ru << true;
}

void TestHelpLinks::converterSiteAsksFirst() {
    QFETCH(int, language);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    RecordingOpener opener;
    ScriptedPrompter prompter;
    // The question and its answer have to be scripted before openLink() runs. The answer then
    // decides both the return value and the opener's list: Yes gives true and one address, No
    // gives false and an empty list.
    prompter.expect(question, yes ? Prompter::Answer::Yes : Prompter::Answer::No);
    QCOMPARE(HelpLinks().openLink(QStringLiteral("Label29"), opener, prompter, WindowLanguage(language)), yes);
    QCOMPARE(prompter.asked(), QStringList{question});
    QCOMPARE(opener.opened, yes ? QStringList{QStringLiteral("url:https://www.irfanview.com/")} : QStringList{});
    QVERIFY(prompter.verify());
}

void TestHelpLinks::unknownControlOpensNothing() {
    RecordingOpener opener;
    ScriptedPrompter prompter;
    // A name without a link gives false, with nothing opened.
    QVERIFY(!HelpLinks().openLink(QStringLiteral("Label65"), opener, prompter));
    QVERIFY(opener.opened.isEmpty());
    QVERIFY(HelpLinks::controls().contains(QStringLiteral("Label78")));
}

TARVELO_TEST_GUILESS_MAIN(TestHelpLinks)
} // namespace help_links
#include "TestHelpLinks.moc"
