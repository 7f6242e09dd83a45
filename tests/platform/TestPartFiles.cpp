#include "platform/PartFiles.h"

#include "LockHolder.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace part_files {

namespace {

// Every file under the folder, by its path below it, sorted; linked folders are not entered.
QStringList allFiles(const QString& folder) {
    QStringList list;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        list << QDir(folder).relativeFilePath(it.next());
    list.sort();
    return list;
}

QStringList under(const QString& folder, QStringList names) {
    for (QString& n : names)
        n = folder + u'/' + n;
    names.sort();
    return names;
}

} // namespace

// The one clean-up of the hidden files that killed writes leave: what it takes, and what it never
// takes (the operator's files, another target's, and a file that a writer still holds).
class TestPartFiles : public QObject {
    Q_OBJECT

private slots:
    // Only the marked names of the targets asked for go; a name an operator may have given a file
    // stays, whatever it looks like.
    void takesOnlyMarkedNamesOfItsTargets_data() {
        QTest::addColumn<QString>("targets");
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<QStringList>("kept");
        // clang-format off
        QTest::addRow("table parts") << QStringLiteral(".+_[0-9]+\\.csv")
            << QStringList{".TableBrands_1.csv.tarvelo-aB3xY9", ".MainTableParts_CRM_12.csv.tarvelo-000000",
                           ".TableUsedPartsForCarsOPENCART_VW_3.csv.tarvelo-Q1w2E3", ".TableCars_2.csv.tarvelo-part"}
            << QStringList{"MainTableParts_1.csv.backup", "prices_2.csv.x1y2z3", "TableBrands_1.csv.aB3xY9",
                           "MainTableParts_CRM_12.csv.000000", ".TableBrands_1.csv.aB3xY9",
                           "TableBrands_1.csv.tarvelo-aB3xY9", ".TableBrands_1.csv.tarvelo-aB3xY",
                           ".TableBrands_1.csv.tarvelo-aB3xY99", ".TableBrands.csv.tarvelo-aB3xY9",
                           ".notes_1.txt.tarvelo-aB3xY9", ".TableBrands_2.csv.tarvelo-ab-xy9", "TableBrands_1.csv",
                           ".TableBrands_1.csv.tarvelo-PART"};
        QTest::addRow("every target") << QString()
            << QStringList{".SetAdminDorventa.ini.tarvelo-Ab12Cd", ".CategoriesEbay.xls.tarvelo-000000",
                           ".LogVelkoran.txt.tarvelo-part", "..hidden.tarvelo-zzzzzz"}
            << QStringList{".tarvelo-part", "notes.tarvelo-part", ".tarvelo-Ab12Cd", "SetAdminDorventa.ini",
                           ".SetAdminDorventa.ini.tarvelo-Ab12C", ".SetAdminDorventa.ini.tarvelo-Ab12Cd.bak"};
        // A name with the characters of patterns and wildcards is one name like any other.
        QTest::addRow("one target named like a pattern") << QRegularExpression::escape(QStringLiteral("price [1]*.csv"))
            << QStringList{".price [1]*.csv.tarvelo-Ab12Cd", ".price [1]*.csv.tarvelo-part"}
            << QStringList{".price 1.csv.tarvelo-Ab12Cd", ".price [1]x.csv.tarvelo-Ab12Cd",
                           ".price [1]*.csv.tarvelo-Ab12Cd.csv"};
        // clang-format on
    }
    void takesOnlyMarkedNamesOfItsTargets() {
        QFETCH(QString, targets);
        QFETCH(QStringList, leftovers);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        for (const QString& name : leftovers + kept)
            QVERIFY(writeBytes(dir.filePath(name), "x"));
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false, QRegularExpression(targets)),
                 under(dir.path(), leftovers));
        kept.sort();
        QCOMPARE(allFiles(dir.path()), kept);
        QCOMPARE(PartFiles::removeLeftovers(QStringLiteral("  "), false), QStringList());
    }

    // A new write of a target takes that target's leftovers and no other's, the fixed name too.
    void leftoversOfOneTarget() {
        QTemporaryDir dir;
        const QStringList names = {".T_1.SQL.tarvelo-Ab12Cd", ".T_1.SQL.tarvelo-part", ".T_10.SQL.tarvelo-Ab12Cd",
                                   ".T_1.1.SQL.tarvelo-Ab12Cd", "T_1.SQL"};
        for (const QString& name : names)
            QVERIFY(writeBytes(dir.filePath(name), "x"));
        QCOMPARE(PartFiles::removeLeftoversOf(dir.filePath(QStringLiteral("T_1.SQL"))),
                 under(dir.path(), {".T_1.SQL.tarvelo-Ab12Cd", ".T_1.SQL.tarvelo-part"}));
        QCOMPARE(allFiles(dir.path()),
                 (QStringList{".T_1.1.SQL.tarvelo-Ab12Cd", ".T_10.SQL.tarvelo-Ab12Cd", "T_1.SQL"}));
    }

    // A file a writer holds stays: another process's, and one this process is writing; once the
    // writer is gone (killed, or its descriptor closed) the next clean-up takes it.
    void heldFilesStay() {
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral(".TableBrands_1.SQL.tarvelo-Ab12Cd"));
        LockHolder writer;
        QVERIFY(writer.start(other));
        QByteArray own;
        const int fd = PartFiles::createHidden(dir.filePath(QStringLiteral("SetAdminDorventa.ini")), &own);
        QVERIFY(fd >= 0);
        QVERIFY(QFile::decodeName(own).startsWith(dir.filePath(QStringLiteral(".SetAdminDorventa.ini.tarvelo-"))));
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList());
        QCOMPARE(PartFiles::removeLeftoversOf(dir.filePath(QStringLiteral("SetAdminDorventa.ini"))), QStringList());
        QCOMPARE(allFiles(dir.path()).size(), 2);

        // Its lock is the writer's own: a second opening of the file cannot take it.
        const int probe = ::open(own.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(probe >= 0);
        QCOMPARE(::flock(probe, LOCK_EX | LOCK_NB), -1);
        ::close(probe);

        writer.kill();
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList{other});
        ::close(fd);
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList{QFile::decodeName(own)});
        QCOMPARE(allFiles(dir.path()), QStringList());
    }

    // A build holds a staged page per vehicle type of a make, more than a soft limit of open
    // descriptors may allow: the limit is lifted rather than the page refused.
    void manyFilesHeldAtOnce() {
        struct rlimit before {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(probe >= 0);
        ::close(probe);
        const rlim_t low = rlim_t(probe) + 16;
        if (before.rlim_max < low + 100)
            QSKIP("the hard limit of open descriptors is too low to show it");
        struct rlimit lowered = before;
        lowered.rlim_cur = low;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });
        QTemporaryDir dir;
        std::vector<PartFiles::HeldFile> held(low + 50);
        for (size_t i = 0; i < held.size(); ++i)
            QVERIFY2(held[i].create(dir.filePath(QStringLiteral("parts_%1.html").arg(i))),
                     qPrintable(qt_error_string(errno)));
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList());
        for (PartFiles::HeldFile& file : held)
            QVERIFY(file.place());
        QCOMPARE(allFiles(dir.path()).size(), int(held.size()));
    }

    // A run's files are held by its one lock, however many: under a limit of open descriptors far
    // below their number, soft and hard (which a process cannot raise again: a child of its own),
    // no sweep takes them while the run lives, and the next one takes them all once it is killed,
    // the lock with them but unsaid. A file beside another folder cannot be held by the lock.
    void runLockHoldsManyFiles() {
        QTemporaryDir dir;
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(probe >= 0);
        ::close(probe);
        const int files = probe + 200;
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t run = ::fork();
        QVERIFY(run >= 0);
        if (run == 0) {
            const struct rlimit low = {rlim_t(probe) + 8, rlim_t(probe) + 8};
            char made = ::setrlimit(RLIMIT_NOFILE, &low) == 0 ? 'y' : 'n';
            PartFiles::RunLock lock;
            std::vector<PartFiles::HeldFile> held(files);
            if (!lock.create(dir.path()))
                made = 'n';
            for (int i = 0; i < files && made == 'y'; ++i)
                if (!held[i].create(dir.filePath(QStringLiteral("parts_%1.html").arg(i)), lock))
                    made = 'n';
            PartFiles::HeldFile elsewhere;
            if (elsewhere.create(dir.filePath(QStringLiteral("img/1.jpg")), lock) || errno != EINVAL)
                made = 'n';
            if (::write(ready[1], &made, 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char made = 0;
        QCOMPARE(::read(ready[0], &made, 1), ssize_t(1));
        ::close(ready[0]);
        auto killRun = qScopeGuard([run] {
            ::kill(run, SIGKILL);
            ::waitpid(run, nullptr, 0);
        });
        QCOMPARE(made, 'y');
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList());
        QCOMPARE(allFiles(dir.path()).size(), files + 1);

        killRun.dismiss();
        ::kill(run, SIGKILL);
        QCOMPARE(::waitpid(run, nullptr, 0), run);
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false).size(), files);
        QCOMPARE(allFiles(dir.path()), QStringList());
    }

    // Sub-folders only when asked; a symbolic link is neither followed nor taken; the fixed name
    // earlier versions wrote, which nobody holds, goes like any leftover.
    void foldersLinksAndMarks() {
        QTemporaryDir dir;
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out/img/A and B"))));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("out/.9001.JPG.tarvelo-part")), "half"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("out/.9002.JPG.tarvelo-Ab12Cd")), "half"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("out/img/A and B/.9003.JPG.tarvelo-Ab12Cd")), "half"));
        QVERIFY(writeBytes(outside + QStringLiteral("/.mine.txt.tarvelo-Ab12Cd"), "the operator's"));
        QVERIFY(QFile::link(outside + QStringLiteral("/.mine.txt.tarvelo-Ab12Cd"),
                            dir.filePath(QStringLiteral("out/.link.txt.tarvelo-Ab12Cd"))));
        QVERIFY(QFile::link(outside, dir.filePath(QStringLiteral("out/img/linked"))));
        const QString out = dir.filePath(QStringLiteral("out"));

        QCOMPARE(PartFiles::removeLeftovers(out, false),
                 under(out, {".9001.JPG.tarvelo-part", ".9002.JPG.tarvelo-Ab12Cd"}));
        QCOMPARE(PartFiles::removeLeftovers(out, true), under(out, {"img/A and B/.9003.JPG.tarvelo-Ab12Cd"}));
        QCOMPARE(allFiles(out), QStringList{".link.txt.tarvelo-Ab12Cd"});
        QCOMPARE(readBytes(outside + QStringLiteral("/.mine.txt.tarvelo-Ab12Cd")), QByteArray("the operator's"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestPartFiles)
} // namespace part_files
#include "TestPartFiles.moc"
