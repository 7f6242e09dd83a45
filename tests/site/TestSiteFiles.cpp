/*
 * Checks the file side of a site build: composing a page's head, copying sheets, scripts and the
 * icon into the site tree, making its folders, and writing or staging pages in their charset.
 * Tests work in a temporary folder of a SiteTestContext, whose prompter, log and file operations
 * the test can script and read back. A copy or write failure is set up before the call, and so is
 * an expected question; afterwards the bytes on disk, the log rows and the prompter are compared.
 * Folders have to exist before assets are copied, and assets have to be copied before a head is
 * composed, because the copying puts the tags into the SiteHeadBase that the head is made from.
 */
#include "SiteTestContext.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "run/OutputFile.h"
#include "site/SiteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace site_files {

namespace {
// Spelled out here instead of being taken from the code under test, so that a change of the header
// shows up. It ends without a CR; the rows add it.
const QByteArray DocType = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
// Also without its CR, since the rows differ in what follows the generator line.
const QByteArray Generator = "<meta name=\"generator\" content=\"TARVELO https://tarvelo.example/site-generator.html\">";

// The defaults describe a page with nothing declared, so a row names just what differs. Designated
// initializers must follow the order of the fields here.
struct HeadCase {
    QString language = QStringLiteral("en");
    QString charset = QStringLiteral("utf-8");
    QString namePage{};
    // Turns the keywords line on; own then selects ownText as its source. With keywords alone
    // these rows get an empty line.
    bool keywords = false;
    bool own = false;
    QString ownText{};
    bool icon = false;
    QStringList css{}; // file names made in the source folder
    QStringList js{};
    // The whole head, from the document type up to the CR after the body tag.
    QByteArray expected;
};
// Every copy from the k-th on fails, as on a disk that stays full.
class FullDiskFileOps : public FaultyFileOps {
public:
    // Counted from 1: with 2 the first copy succeeds and the second and later ones fail. Left at
    // 0, the very first copy fails.
    int failCopiesFrom = 0;
    // The counter goes up before the comparison, so the number set is that of the first failing
    // copy. A failing call returns before the target is touched.
    WriteResult copyFile(const QString& from, const QString& to) override {
        if (++copies >= failCopiesFrom)
            return WriteResult::failure(sysErrno);
        return m_real.copyFile(from, to);
    }

private:
    // Does the copies before the failing one for real, so a test can find them on disk.
    SystemFileOps m_real;
};
} // namespace

// Qt Test runs the private slots. One named with _data fills the table for the slot of the same
// name, which then runs once per row. A failed QVERIFY leaves the slot, so later steps may rely on
// earlier ones.
class TestSiteFiles : public QObject {
    Q_OBJECT

private slots:
    // The frame of a head is fixed: three CRs stand before the generator, after title, description
    // and keywords, and four behind it, after the generator itself, the icon, the scripts and the
    // sheets. A part that is missing leaves its CR behind.
    void pageHead_data() {
        QTest::addColumn<HeadCase>("c");
        QTest::addRow("nothing declared: four CRs between the generator and </head>")
            << HeadCase{.expected = DocType + "\r<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r"
                                               "<head>\r<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\r"
                                               "\r\r\r" + Generator + "\r\r\r\r</head>\r<body>\r"};
        // Each script tag brings a CR in front of it, on top of the fixed ones. The blank in the
        // file name stays a blank in the src attribute.
        QTest::addRow("two scripts, one name with a blank, no sheet; charset and language as typed")
            << HeadCase{.language = QStringLiteral("ru"),
                        .charset = QStringLiteral("windows-1251"),
                        .js = {QStringLiteral("a.js"), QStringLiteral("my script.js")},
                        .expected = DocType + "\r<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"ru\" lang=\"ru\">\r"
                                              "<head>\r<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\" />\r"
                                              "\r\r\r" + Generator + "\r\r"
                                              "\r<script type=\"text/javascript\" src=\"js/a.js\"></script>"
                                              "\r<script type=\"text/javascript\" src=\"js/my script.js\"></script>\r"
                                              "\r</head>\r<body>\r"};
        // The page name loses its outer blanks, the own keywords keep theirs. In attributes only
        // the double quotes are replaced; the ampersand and the markup go out as typed.
        QTest::addRow("name, own keywords, icon and a sheet; operator text kept, quotes in attributes")
            << HeadCase{.namePage = QStringLiteral("  Parts & <b>more</b> \"x\" "),
                        .keywords = true,
                        .own = true,
                        .ownText = QStringLiteral(" brake, \"pads\" "),
                        .icon = true,
                        .css = {QStringLiteral("site.css")},
                        .expected = DocType + "\r<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r"
                                              "<head>\r<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\r"
                                              "<title>Parts & <b>more</b> \"x\"</title>\r"
                                              "<meta name=\"description\" content=\"Parts & <b>more</b> &quot;x&quot;\">\r"
                                              "<meta name=\"keywords\" content=\" brake, &quot;pads&quot; \">\r" + Generator + "\r"
                                              "<link rel=\"shortcut icon\" href=\"info/logo/fav.ico\">\r\r"
                                              "\r<link rel=\"stylesheet\" href=\"css/site.css\" type=\"text/css\" />\r"
                                              "</head>\r<body>\r"};
        // The name is empty once trimmed, so both lines vanish while their CRs stay. Keywords are
        // on but have no text, which drops that line too.
        QTest::addRow("a name of blanks gives neither title nor description")
            << HeadCase{.namePage = QStringLiteral("   "),
                        .keywords = true,
                        .expected = DocType + "\r<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r"
                                              "<head>\r<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />\r"
                                              "\r\r\r" + Generator + "\r\r\r\r</head>\r<body>\r"};
    }
    // Makes real source files for the row's names, lets CopySiteAssets turn them into tags in
    // head, and only then composes the page head from it.
    void pageHead() {
        QFETCH(HeadCase, c);
        SiteTestContext t;
        // The trailing slash belongs to the value: folder and file names are appended to it
        // directly.
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.site));
        QVERIFY(MakeSiteFolders(t.ctx, tree));
        // The sources lie outside the site tree, so each has to be copied to get there.
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("src"))));
        SiteOptions o;
        // A reference into o: what is set on it below is what CopySiteAssets receives.
        SitePageKindOptions& kind = o.kind(SitePageKind::Parts);
        for (const QString& name : c.css) {
            QVERIFY(writeBytes(t.path(QStringLiteral("src/") + name), "body{}"));
            kind.css << t.path(QStringLiteral("src/") + name);
        }
        for (const QString& name : c.js) {
            QVERIFY(writeBytes(t.path(QStringLiteral("src/") + name), "var a;"));
            kind.js << t.path(QStringLiteral("src/") + name);
        }
        if (c.icon) {
            QVERIFY(writeBytes(t.path(QStringLiteral("src/fav.ico")), "ico"));
            // Blanks around the path must not matter; the expected link still names fav.ico.
            o.iconPath = QStringLiteral(" ") + t.path(QStringLiteral("src/fav.ico")) + QStringLiteral(" ");
        }
        kind.keywords = c.keywords;
        kind.keywordsOwnText = c.own;
        kind.keywordsText = c.ownText;
        // Language and charset go in first, then the same object collects the tags of the copied
        // files.
        SiteHeadBase head = siteHeadBase(c.language, c.charset);
        QVERIFY(CopySiteAssets(t.ctx, tree, o, {SitePageKind::Parts}, head));
        // The second argument is empty, so a keywords line can only come from the operator's own
        // text.
        const QString text = sitePageHead(head, SitePageKind::Parts, c.namePage, keywordsLine(kind, QString()));
        QCOMPARE(text.toUtf8(), c.expected);
        // Index 3 belongs to the parts pages. Without the CRs that the tags bring along, each head
        // must have the same 13. The row with two scripts has 15 in all, less 2 for its tags.
        QCOMPARE(text.count(QLatin1Char('\r')) - head.scripts[3].count(QLatin1Char('\r')) -
                     head.styles[3].count(QLatin1Char('\r')),
                 13);
        // No question was announced, so this also holds that the copying asked none.
        QVERIFY(t.prompter.verify());
    }

    // Sends four sheets through one call, each with another outcome: already in place, missing at
    // the source, failing to copy, and copied.
    void assetCopies() {
        SiteTestContext t;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.site));
        QVERIFY(MakeSiteFolders(t.ctx, tree));
        QVERIFY(QDir().mkpath(t.path(QStringLiteral("src"))));
        // One sheet already lies at its target: copying it onto itself would empty it.
        QVERIFY(writeBytes(tree.css() + QStringLiteral("in-site.css"), "kept"));
        QVERIFY(writeBytes(t.path(QStringLiteral("src/fails.css")), "x"));
        QVERIFY(writeBytes(t.path(QStringLiteral("src/ok.css")), "ok"));
        SiteOptions o;
        o.kind(SitePageKind::Home).css = {tree.css() + QStringLiteral("in-site.css"),
                                          t.path(QStringLiteral("src/missing.css")), t.path(QStringLiteral("src/fails.css")),
                                          t.path(QStringLiteral("src/ok.css"))};
        // The sheet in place and the missing one never reach copyFile, so the first copy counted
        // is that of fails.css.
        t.files.failCopyAt = 1;
        // A denied access is no full disk: it is logged without a question, and the sheets behind
        // it are still copied.
        t.files.sysErrno = EACCES;
        // Drops the lines about the folders, so that the rows below are those of the copying
        // alone.
        t.log.clear();
        SiteHeadBase head = siteHeadBase(QStringLiteral("en"), QStringLiteral("utf-8"));
        QVERIFY(CopySiteAssets(t.ctx, tree, o, {SitePageKind::Home}, head));
        QCOMPARE(readBytes(tree.css() + QStringLiteral("in-site.css")), QByteArray("kept"));
        QCOMPARE(readBytes(tree.css() + QStringLiteral("ok.css")), QByteArray("ok"));
        QVERIFY(!QFile::exists(tree.css() + QStringLiteral("fails.css")));
        // The tags keep the order of the options. The sheet already in place is linked like a
        // copied one; the missing and the failed one get no tag, so the page names no absent file.
        QCOMPARE(head.styles[0], QStringLiteral("\r<link rel=\"stylesheet\" href=\"css/in-site.css\" type=\"text/css\" />"
                                                "\r<link rel=\"stylesheet\" href=\"css/ok.css\" type=\"text/css\" />"));
        // Four sheets give three rows, because the missing one is passed over without a line.
        QCOMPARE(t.log.rows.size(), 3);
        QCOMPARE(t.log.rows[0], QStringLiteral("CSS-file [") + tree.css() +
                                    QStringLiteral("in-site.css] for page brands of cars moved. Ok"));
        QVERIFY2(t.log.rows[1].startsWith(QStringLiteral("   [error:CopySiteAssets] File [") +
                                          t.path(QStringLiteral("src/fails.css]"))),
                 qPrintable(t.log.rows[1]));
        QVERIFY(t.log.rows[2].endsWith(QStringLiteral("ok.css] for page brands of cars moved. Ok")));
        QVERIFY(t.prompter.verify());
    }

    // A full disk and an exhausted quota lead to the same question. Each answer is tried with one
    // of them.
    void diskFullAsks_data() {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("answerYes");
        QTest::addRow("ENOSPC, go on") << ENOSPC << true;
        QTest::addRow("EDQUOT, stop") << EDQUOT << false;
    }
    // The first script fails and the second could be copied, so whether b.js arrives tells if the
    // copying went on after the answer.
    void diskFullAsks() {
        QFETCH(int, err);
        QFETCH(bool, answerYes);
        SiteTestContext t;
        // Picks the Russian wording of the question; diskFullAskedOnce covers the English one.
        t.ctx.language = WindowLanguage::Russian;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.site));
        QVERIFY(MakeSiteFolders(t.ctx, tree));
        QVERIFY(writeBytes(t.path(QStringLiteral("a.js")), "a"));
        QVERIFY(writeBytes(t.path(QStringLiteral("b.js")), "b"));
        SiteOptions o;
        o.kind(SitePageKind::Types).js = {t.path(QStringLiteral("a.js")), t.path(QStringLiteral("b.js"))};
        t.files.failCopyAt = 1;
        t.files.sysErrno = err;
        // The question quotes the system's reason. It is taken from the same failure() call, so
        // the comparison holds whatever text the system has for the number.
        t.prompter.expect(QStringLiteral("Ошибка во время экспорта данных [") + WriteResult::failure(err).text +
                              QStringLiteral("]. Продолжить экспорт ?"),
                          answerYes ? Prompter::Answer::Yes : Prompter::Answer::No);
        SiteHeadBase head;
        // The result repeats the answer: false tells the caller to end the build.
        QCOMPARE(CopySiteAssets(t.ctx, tree, o, {SitePageKind::Types}, head), answerYes);
        QCOMPARE(QFile::exists(tree.js() + QStringLiteral("b.js")), answerYes);
        // Index 2 belongs to the type pages. The script that failed gets no tag, even when the
        // user goes on.
        QCOMPARE(head.scripts[2].contains(QStringLiteral("b.js")), answerYes);
        QVERIFY(!head.scripts[2].contains(QStringLiteral("a.js")));
        QVERIFY(t.prompter.verify());
    }

    // The %1 in a message is filled with the site folder by the test, as that folder is known only
    // at run time.
    void foldersMessage_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("blocker"); // a file in the way
        QTest::addColumn<QString>("message");
        QTest::addRow("pages, English") << false << "build" << "Cannot create folder for pages of site [%1build/].";
        QTest::addRow("images, Russian") << true << "build/info/img" << "Не удаеться создать папку для рисунков [%1build/info/img/].";
    }
    // A plain file with the folder's name stops its creation even for root, which a change of
    // permissions would not.
    void foldersMessage() {
        QFETCH(bool, russian);
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        SiteTestContext t;
        t.ctx.language = russian ? WindowLanguage::Russian : WindowLanguage::English;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        // Creates just the parents of the blocker: the site folder for the first row, build/info
        // below it for the second. The folders above the blocked one can thus be made, and the
        // message is that of the blocked folder.
        QVERIFY(QDir().mkpath(QFileInfo(tree.site + blocker).absolutePath()));
        QVERIFY(writeBytes(tree.site + blocker, "file"));
        // Expected without an answer, as this is a notice and not a question.
        t.prompter.expect(message.arg(tree.site));
        QVERIFY(!MakeSiteFolders(t.ctx, tree));
        QVERIFY(t.prompter.verify());
    }

    void folderLines() {
        SiteTestContext t;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.site));
        // With false the image folder is still made, but its line is left out of the log.
        QVERIFY(MakeSiteFolders(t.ctx, tree, false));
        QVERIFY(QFileInfo(tree.img()).isDir());
        QCOMPARE(t.log.rows, QStringList({QStringLiteral("     create folder for css-files. Ok"),
                                          QStringLiteral("     create folder for js-files. Ok"),
                                          QStringLiteral("     create folder for info-files. Ok"),
                                          QStringLiteral("     create folder for logos-files. Ok")}));
        // Existing folders: the same lines.
        QVERIFY(MakeSiteFolders(t.ctx, tree));
        // The log was not cleared: four lines of the first call and five of the second, the fifth
        // being the one for images.
        QCOMPARE(t.log.rows.size(), 9);
        QCOMPARE(t.log.rows.last(), QStringLiteral("     create folder for images. Ok"));
    }

    // Covers the bytes of a written page and, after a failing write, that the page from before is
    // still whole.
    void writePage() {
        SiteTestContext t;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.build()));
        // A letter windows-1251 has and one it lacks: both kept.
        const QString text = QStringLiteral("<p>") + QChar(0x0416) + QChar(0x03A9) + QStringLiteral("</p>\r<p>2</p>");
        // The default codec writes UTF-8, two bytes for each of the letters. The CRs inside the
        // text stay as they are, and one CR LF is put at the end of the file.
        WriteSitePage(t.ctx, tree, QStringLiteral("parts_1"), SitePageCodec(), text);
        QCOMPARE(readBytes(tree.page(QStringLiteral("parts_1"))), QByteArray("<p>\xD0\x96\xCE\xA9</p>\r<p>2</p>\r\n"));

        // A failed write leaves the earlier page and reports the system's reason.
        t.files.failWriteAt = t.files.writes + 1;
        // The count set above picks the very next write, however many the first page needed.
        t.files.sysErrno = ENOSPC;
        try {
            WriteSitePage(t.ctx, tree, QStringLiteral("parts_1"), SitePageCodec(), QStringLiteral("new"));
            // Leaves the slot when no exception comes, so a silent failure cannot pass.
            QFAIL("no error");
        } catch (const SiteError& e) {
            QVERIFY2(e.message().contains(WriteResult::failure(ENOSPC).text), qPrintable(e.message()));
        }
        QCOMPARE(readBytes(tree.page(QStringLiteral("parts_1"))), QByteArray("<p>\xD0\x96\xCE\xA9</p>\r<p>2</p>\r\n"));
        // Hidden files are listed as well, because a temporary page starts with a dot; none may be
        // left behind.
        QCOMPARE(QDir(tree.build()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("parts_1.html")});
    }

    void pageCharset_data() {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QString golf = QString::fromUtf8("\xD0\x93\xD0\x9E\xD0\x9B\xD0\xAC\xD0\xA4 IV (1J1)"); // ГОЛЬФ IV (1J1)
        // U+03A9 is 937 in decimal, the number in the expected reference.
        const QString omega = QString(QChar(0x03A9));
        // Held as two 16-bit units in a QString. Encoding unit by unit would give two references
        // instead of the one for 128512.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::addRow("utf-8") << "utf-8" << golf + omega
                               << QByteArray("\xD0\x93\xD0\x9E\xD0\x9B\xD0\xAC\xD0\xA4 IV (1J1)\xCE\xA9");
        QTest::addRow("windows-1251, a letter it lacks as a reference")
            << "windows-1251" << golf + omega << QByteArray("\xC3\xCE\xCB\xDC\xD4 IV (1J1)&#937;");
        QTest::addRow("a label in another case, with blanks") << " Windows-1251 " << golf << QByteArray("\xC3\xCE\xCB\xDC\xD4 IV (1J1)");
        QTest::addRow("koi8-r") << "koi8-r" << golf.left(2) << QByteArray("\xE7\xEF");
        QTest::addRow("a character beyond 16 bits is one reference")
            << "windows-1251" << QStringLiteral("a") + smile + QStringLiteral("b") << QByteArray("a&#128512;b");
        // Byte 80 is the euro sign in windows-1252 but a control character in true Latin-1, so
        // this row tells the two apart.
        QTest::addRow("latin1 is read as windows-1252") << "iso-8859-1" << QString::fromUtf8("\xC3\xA9\xE2\x82\xAC")
                                                         << QByteArray("\xE9\x80");
        // A charset with two bytes to a character has to work as well.
        QTest::addRow("shift_jis") << "shift_jis" << QString::fromUtf8("\xE6\x97\xA5") << QByteArray("\x93\xFA");
        // Labels no browser knows: it guesses, so only ASCII goes out.
        QTest::addRow("a list item with a comment") << "iso-8859-1 / latin1" << golf.left(1) + QStringLiteral("&")
                                                    << QByteArray("&#1043;&");
        // The letter is U+0413, 1043 in decimal. As the label is not accepted, the letter goes out
        // as a reference instead of in UTF-7.
        QTest::addRow("utf-7") << "utf-7" << golf.left(1) << QByteArray("&#1043;");
        // Browsers read a page that declares UTF-16 in its head as UTF-8.
        QTest::addRow("iso-10646-ucs-2") << "iso-10646-ucs-2" << golf.left(1) << QByteArray("\xD0\x93");
    }
    // Takes the label along two ways, straight into a codec and through siteHeadBase into a
    // written page; both must give the same bytes.
    void pageCharset() {
        QFETCH(QString, charset);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SitePageCodec(charset).encode(text), bytes);
        // The page is written in it, whole.
        SiteTestContext t;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.build()));
        // The head declares the charset and holds the codec made from the same label, so what a
        // page declares and how it is written go together.
        const SiteHeadBase head = siteHeadBase(QStringLiteral("en"), charset);
        WriteSitePage(t.ctx, tree, QStringLiteral("model_1"), head.codec, text);
        QCOMPARE(readBytes(tree.page(QStringLiteral("model_1"))), bytes + "\r\n");
    }

    // A staged page is held up to its turn by the build's lock, taken at the first page: a sweep
    // meanwhile (another build's start) takes only what a killed build left, and a page dropped
    // unplaced goes, the lock at the build's end. The operator's files stay.
    void stagedPages() {
        SiteTestContext t;
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.build()));
        // The operator's own files, hidden or not, even one named like an old temporary page.
        QVERIFY(writeBytes(tree.build() + QStringLiteral(".htaccess"), "deny"));
        QVERIFY(writeBytes(tree.build() + QStringLiteral("notes.html.part"), "mine"));
        // Starts out empty and is shared by both pages: the first staging takes the lock, the
        // second finds it held.
        PartFiles::RunLock lock;
        WholeFile seven =
            StageSitePage(t.ctx, tree, QStringLiteral("parts_7"), SitePageCodec(), QStringLiteral("seven"), lock);
        WholeFile eight =
            StageSitePage(t.ctx, tree, QStringLiteral("parts_8"), SitePageCodec(), QStringLiteral("eight"), lock);
        // Has the name of a staged page, but with a mark of six characters that no lock file
        // carries. That is how the sweep can tell it from the pages of a running build.
        const QString killed = tree.build() + QStringLiteral(".parts_9.html.tarvelo-Ab12Cd");
        QVERIFY(writeBytes(killed, "<html"));
        const QStringList removed = RemoveStagedSitePages(tree);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(QFileInfo(removed.first()).fileName(), QFileInfo(killed).fileName());
        // Sorted by name: .htaccess, the lock, the two staged pages, then notes.html.part. This
        // order is what makes the lock the entry at 1 and page 7 the entry at 2.
        const QStringList staged = QDir(tree.build()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(staged.size(), 5);
        const QRegularExpressionMatch held =
            QRegularExpression(QStringLiteral("^\\.lock\\.tarvelo-([A-Za-z0-9]{6})$")).match(staged.at(1));
        QVERIFY2(held.hasMatch(), qPrintable(staged.join(u' ')));
        // The staged page carries the same six characters as the lock, which ties it to its build.
        QCOMPARE(staged.at(2), QStringLiteral(".parts_7.html.tarvelo-") + held.captured(1));
        // The staged file is already complete, final line end included; placing it only has to
        // give it its name.
        QCOMPARE(readBytes(seven.path()), QByteArray("seven\r\n"));
        PlaceSitePage(t.ctx, tree, QStringLiteral("parts_7"), seven);
        QCOMPARE(readBytes(tree.page(QStringLiteral("parts_7"))), QByteArray("seven\r\n"));
        // Assigning an empty WholeFile drops the old one, and the temporary file goes with it.
        eight = WholeFile(); // a build stopped before its turn
        // Released after the pages. The list below shows that the lock file has gone too.
        lock = PartFiles::RunLock();
        QCOMPARE(QDir(tree.build()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({QStringLiteral(".htaccess"), QStringLiteral("notes.html.part"),
                              QStringLiteral("parts_7.html")}));
    }

    void diskFullAskedOnce_data() {
        QTest::addColumn<bool>("answerYes");
        QTest::addRow("Yes: the later failures are logged") << true;
        QTest::addRow("No: the log says why the build ends") << false;
    }
    // Lets the first of four sheets through and fails the rest. Only one question is announced, so
    // asking again for the third or fourth sheet would count as a surprise.
    void diskFullAskedOnce() {
        QFETCH(bool, answerYes);
        SiteTestContext t;
        FullDiskFileOps files;
        files.failCopiesFrom = 2;
        files.sysErrno = ENOSPC;
        // The same fakes as in t.ctx except for the file operations, so questions and log rows
        // still arrive in t.
        SiteContext full{t.prompter, t.log, t.host, t.catalogue, t.opener, files, t.clock, t.ids, t.ctx.ranges,
                         WindowLanguage::English, QString()};
        const SiteTree tree{t.path(QStringLiteral("site/"))};
        QVERIFY(QDir().mkpath(tree.site));
        QVERIFY(MakeSiteFolders(full, tree));
        SiteOptions o;
        for (const char* name : {"a.css", "b.css", "c.css", "d.css"}) {
            QVERIFY(writeBytes(t.path(QString::fromLatin1(name)), "x"));
            o.kind(SitePageKind::Types).css << t.path(QString::fromLatin1(name));
        }
        t.prompter.expect(QStringLiteral("Error while exporting data [") + WriteResult::failure(ENOSPC).text +
                              QStringLiteral("]. Continue to export ?"),
                          answerYes ? Prompter::Answer::Yes : Prompter::Answer::No);
        t.log.clear();
        SiteHeadBase head;
        QCOMPARE(CopySiteAssets(full, tree, o, {SitePageKind::Types}, head), answerYes);
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.surprises().join(QLatin1Char('\n'))));
        // The sheet that was copied logs an ordinary row, so the error rows are picked out.
        QStringList errors;
        for (const QString& line : std::as_const(t.log.rows))
            if (line.contains(QStringLiteral("[error:")))
                errors << line;
        if (answerYes) {
            // Sheets b, c and d each leave a row, although the question came for b only.
            QCOMPARE(errors.size(), 3);
            for (int i = 0; i < 3; ++i)
                QVERIFY2(errors[i].startsWith(QStringLiteral("   [error:CopySiteAssets] File [") +
                                              t.path(QString::fromLatin1("bcd").mid(i, 1) + QStringLiteral(".css]"))),
                         qPrintable(errors[i]));
        } else {
            // One row for b.css and one giving the reason for the stop. Sheets c and d are not
            // tried, so they have none.
            QCOMPARE(errors.size(), 2);
            QVERIFY2(errors[1].contains(WriteResult::failure(ENOSPC).text) &&
                         errors[1].contains(QStringLiteral("stopped")),
                     qPrintable(errors[1]));
        }
    }

    // Catalogue text is data, so htmlText escapes ampersands, angle brackets and double quotes but
    // leaves single quotes. Operator text may hold entities and markup, so attrText replaces just
    // the double quotes that would end the attribute.
    void escaping() {
        QCOMPARE(htmlText(QStringLiteral("H&R <\"x\"> 'y'")), QStringLiteral("H&amp;R &lt;&quot;x&quot;&gt; 'y'"));
        QCOMPARE(attrText(QStringLiteral("a&nbsp;<b> \"c\"")), QStringLiteral("a&nbsp;<b> &quot;c&quot;"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSiteFiles)
} // namespace site_files
#include "TestSiteFiles.moc"
