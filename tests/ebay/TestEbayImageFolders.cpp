#include "EbayRunFixture.h"
#include "PictureFoldersFixture.h"
#include "TestMain.h"

#include "ebay/EbayCatalogue.h"
#include "ebay/EbayImageFolders.h"
#include "ebay/EbayLog.h"
#include "run/FileOps.h"

#include <QTest>

namespace ebay_image_folders {

using namespace EbayImageFolders;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const QString Separator = QStringLiteral("\r------------------------------------------------\r");

// Counts what the run shows; asks to stop once it showed stopAfter copies.
class CountingProgress : public Progress {
public:
    int shown = -1;
    int events = 0;
    int stopAfter = -1;
    void show(int count) override { shown = count; }
    void processEvents() override { ++events; }
    bool stopRequested() const override { return stopAfter >= 0 && shown >= stopAfter; }
};

struct Catalogue {
    EbayFixture fixture;
    EbayRunFixture run{EbayCatalogue::ownSession(), (addPictureArticles(fixture), fixture.connectionString())};
    EbayCatalogue& catalogue() { return run.catalogue; }
};

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

// The picture-folder tools on temporary trees and the small eBay catalogue: the folder list, the
// brand of a folder name, the renaming, the count and the copy into brand folders.
class TestEbayImageFolders : public QObject {
    Q_OBJECT

private slots:

    void listsOnlyTheSubFolders() {
        PictureTree t;
        t.folder(QStringLiteral("main/BOSCH"));
        t.folder(QStringLiteral("main/.hidden"));
        t.folder(QStringLiteral("main/..."));
        t.folder(QStringLiteral("main/read only"));
        QFile::setPermissions(t.path(QStringLiteral("main/read only")), QFile::ReadOwner | QFile::ExeOwner);
        t.file(QStringLiteral("main/1001.jpg"));
        const QString main = t.path(QStringLiteral("main"));
        // A link to itself and a link to nowhere are no folders to rename.
        QVERIFY(QFile::link(main + QStringLiteral("/loop"), main + QStringLiteral("/loop")));
        QVERIFY(QFile::link(main + QStringLiteral("/gone"), main + QStringLiteral("/dangling")));
        QCOMPARE(sorted(ListImageSubfolders(main)),
                 (QStringList{main + QStringLiteral("/.hidden"), main + QStringLiteral("/BOSCH"),
                              main + QStringLiteral("/read only")}));
        QCOMPARE(ListImageSubfolders(main + u'/').size(), 3);
        QFile::setPermissions(t.path(QStringLiteral("main/read only")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void brandOfAFolderName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        QTest::addRow("brand") << u("BOSCH") << qint64(10);
        QTest::addRow("Cyrillic brand") << u("ЛАДА") << qint64(11);
        QTest::addRow("' and ' found as ' & '") << u("MANN and HUMMEL") << qint64(20);
        QTest::addRow("' and ' found as '&'") << u("A and B") << qint64(21);
        QTest::addRow("backquote for an apostrophe") << u("O`Neil") << qint64(22);
        QTest::addRow("apostrophe") << u("O'Neil") << qint64(22);
        QTest::addRow("a name that tries to be SQL") << u("x' OR '1'='1") << qint64(0);
        QTest::addRow("no brand") << u("Unknown") << qint64(0);
    }
    void brandOfAFolderName() {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        Catalogue c;
        QCOMPARE(brandIdOfFolderName(c.catalogue(), name), id);
    }

    // Ticked brand folders take their ids in the same parent; a folder already under the id is
    // never replaced, not even an empty one; unknown names and unticked folders stay.
    void renamesTickedFoldersWithoutReplacing() {
        Catalogue c;
        PictureTree t;
        for (const char* name : {"BOSCH", "MANN and HUMMEL", "ЛАДА", "Unknown", "MANN", "11"})
            t.folder(u("main/") + u(name));
        t.file(QStringLiteral("main/BOSCH/1001.jpg"), "a1001");
        t.file(u("main/ЛАДА/1003.jpg"), "c1003");
        const QString main = t.path(QStringLiteral("main")) + u'/';
        QList<FolderItem> items = {{main + u("BOSCH"), true}, {main + u("MANN and HUMMEL"), true},
                                   {main + u("ЛАДА"), true},  {main + u("Unknown"), true},
                                   {main + u("MANN"), false}, {QStringLiteral("no separator"), true}};
        EbayLog log;
        QCOMPARE(renameFoldersToBrandIds(items, c.catalogue(), c.run.clock, log), 2);

        QCOMPARE(items[0].path, main + u("10"));
        QVERIFY(!items[0].ticked);
        QCOMPARE(items[1].path, main + u("20"));
        QCOMPARE(items[2].path, main + u("ЛАДА"));
        QVERIFY(items[2].ticked);
        QCOMPARE(items[3].path, main + u("Unknown"));
        QVERIFY(items[3].ticked);
        QCOMPARE(items[4].path, main + u("MANN"));
        QCOMPARE(readBytes(main + u("10/1001.jpg")), QByteArray("a1001"));
        QCOMPARE(readBytes(main + u("ЛАДА/1003.jpg")), QByteArray("c1003"));
        QVERIFY(QFileInfo(main + u("11")).isDir());
        QCOMPARE(log.lines(), (QStringList{EbayLog::stamped(c.run.clock, u("Error renaming folders = ") + main +
                                                                             u("ЛАДА\rFile exists")),
                                           Separator}));

        // A second run touches only what is still ticked: the clash again, nothing else.
        const auto before = t.snapshot(QStringLiteral("main"));
        EbayLog again;
        QCOMPARE(renameFoldersToBrandIds(items, c.catalogue(), c.run.clock, again), 0);
        QCOMPARE(again.lines().size(), 2);
        QCOMPARE(t.snapshot(QStringLiteral("main")), before);
    }

    // The count takes regular files whose extension matches in any letter case.
    void countsPictures() {
        PictureTree t;
        t.pictures();
        CountingProgress p;
        QCOMPARE(countPictures(t.path(QStringLiteral("source")), QStringLiteral("jpg"), p), 10);
        QCOMPARE(p.shown, 10);
        QCOMPARE(countPictures(t.path(QStringLiteral("source")), QStringLiteral("PNG"), p), 1);
        QCOMPARE(countPictures(t.path(QStringLiteral("source")), QStringLiteral("gif"), p), 0);
    }

    // Pictures named by an article id (with or without a running number, any letter case of the
    // extension) go into their brand's folder; other names, other files, a folder and a pipe
    // named like pictures, and articles of no brand are passed over; a taken brand folder and a
    // copy that cannot be written are logged; the source stays exactly as it was.
    void copiesPicturesIntoBrandFolders() {
        Catalogue c;
        PictureTree t;
        t.pictures();
        const auto source = t.snapshot(QStringLiteral("source"));
        SystemFileOps files;
        CountingProgress p;
        EbayLog log;
        const CopyOptions o{t.path(QStringLiteral("source")), t.path(QStringLiteral("target")), QStringLiteral("jpg")};
        const CopyOutcome out = copyPicturesToBrandFolders(o, c.catalogue(), files, c.run.clock, p, log);

        QCOMPARE(out.end, CopyOutcome::End::Finished);
        QCOMPARE(out.copied, 3);
        QCOMPARE(p.shown, 3);
        QCOMPARE(t.snapshot(QStringLiteral("source")), source);
        QCOMPARE(readBytes(t.path(QStringLiteral("target/10/1001.jpg"))), QByteArray("a1001"));
        QCOMPARE(readBytes(t.path(QStringLiteral("target/10/1001.1.JPG"))), QByteArray("b1001"));
        QCOMPARE(readBytes(t.path(QStringLiteral("target/11/1003.Jpg"))), QByteArray("c1003"));
        QCOMPARE(sorted(QDir(t.path(QStringLiteral("target"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)),
                 (QStringList{u("10"), u("11"), u("12"), u("13")}));
        QCOMPARE(QDir(t.path(QStringLiteral("target/10"))).entryList(QDir::Files).size(), 2);
        QCOMPARE(readBytes(t.path(QStringLiteral("target/12"))), QByteArray("a file"));
        QVERIFY(QFileInfo(t.path(QStringLiteral("target/13/1006.jpg"))).isDir());

        const QString src = t.path(QStringLiteral("source")) + u'/';
        const QString dst = t.path(QStringLiteral("target")) + u'/';
        QCOMPARE(log.lines().size(), 4);
        QCOMPARE(log.lines().count(Separator), 2);
        QVERIFY(log.lines().contains(
            EbayLog::stamped(c.run.clock, u("Error creating folder [") + dst + u("12]\rFile exists"))));
        QVERIFY(log.lines().contains(EbayLog::stamped(c.run.clock, u("Error moving file = [") + src +
                                                                       u("1006.jpg] in folder [") + dst +
                                                                       u("13]\rIs a directory"))));

        // Again over the same source: the copies are replaced, the folders found in place, and
        // what a killed copy left in a brand folder goes, logged.
        writeBytes(t.path(QStringLiteral("target/11/1003.Jpg")), "changed");
        const QString killed = t.path(QStringLiteral("target/11/.1003.Jpg.tarvelo-Ab12Cd"));
        writeBytes(killed, "c10");
        EbayLog again;
        QCOMPARE(copyPicturesToBrandFolders(o, c.catalogue(), files, c.run.clock, p, again).copied, 3);
        QVERIFY(!QFile::exists(killed));
        QVERIFY(again.lines().contains(EbayLog::stamped(
            c.run.clock, u("Removed the unfinished file of an interrupted write [") + killed + u("]"))));
        QCOMPARE(readBytes(t.path(QStringLiteral("target/11/1003.Jpg"))), QByteArray("c1003"));
        QCOMPARE(t.snapshot(QStringLiteral("source")), source);
    }

    void stopsBeforeTheNextPicture() {
        Catalogue c;
        PictureTree t;
        t.file(QStringLiteral("source/1001.jpg"));
        t.file(QStringLiteral("source/1002.jpg"));
        t.folder(QStringLiteral("target"));
        SystemFileOps files;
        CountingProgress p;
        p.stopAfter = 1;
        EbayLog log;
        const CopyOutcome out = copyPicturesToBrandFolders(
            {t.path(QStringLiteral("source")), t.path(QStringLiteral("target")), QStringLiteral("jpg")}, c.catalogue(),
            files, c.run.clock, p, log);
        QCOMPARE(out.end, CopyOutcome::End::Stopped);
        QCOMPARE(out.copied, 1);
        QCOMPARE(QDir(t.path(QStringLiteral("target/10"))).entryList(QDir::Files).size(), 1);
        QVERIFY(log.isEmpty());
    }

    // A source folder that is itself the brand's folder: its pictures are in place and stay
    // untouched, not copied over themselves.
    void pictureAlreadyInItsBrandFolder() {
        Catalogue c;
        PictureTree t;
        t.file(QStringLiteral("main/10/1001.jpg"), "a1001");
        const auto before = t.snapshot(QStringLiteral("main"));
        SystemFileOps files;
        CountingProgress p;
        EbayLog log;
        const CopyOutcome out = copyPicturesToBrandFolders(
            {t.path(QStringLiteral("main/10")), t.path(QStringLiteral("main")), QStringLiteral("jpg")}, c.catalogue(),
            files, c.run.clock, p, log);
        QCOMPARE(out.copied, 1);
        QCOMPARE(t.snapshot(QStringLiteral("main")), before);
        QVERIFY(log.isEmpty());
    }

    void missingFolders_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addRow("no source") << u("missing") << u("target") << u("Not found folder of source data [<>missing/]");
        QTest::addRow("blank source") << u(" ") << u("target") << u("Not found folder of source data [ ]");
        QTest::addRow("no target") << u("source") << u("missing")
                                   << u("Not found folder where to copy folder with files [<>missing/]");
        QTest::addRow("blank target") << u("source") << u("")
                                      << u("Not found folder where to copy folder with files []");
    }
    void missingFolders() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, text);
        Catalogue c;
        PictureTree t;
        t.pictures();
        auto in = [&](const QString& s) { return s.trimmed().isEmpty() ? s : t.path(s); };
        SystemFileOps files;
        CountingProgress p;
        EbayLog log;
        const CopyOutcome out =
            copyPicturesToBrandFolders({in(source), in(target), u("jpg")}, c.catalogue(), files, c.run.clock, p, log);
        QCOMPARE(out.end, CopyOutcome::End::Refused);
        QCOMPARE(out.refusal, QString(text).replace(u("<>"), t.dir.path() + u'/'));
        QCOMPARE(out.copied, 0);
        QVERIFY(log.isEmpty());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayImageFolders)
} // namespace ebay_image_folders
#include "TestEbayImageFolders.moc"
