/*
 * Runs the folder lock, the guard for one run per program and the start's clean-up against
 * temporary folders. A LockHolder plays the other copy of the program: once started on a file it
 * keeps that file locked until kill(). Locks and runs last as long as their objects, so the inner
 * blocks and the temporaries decide who holds a folder at each check.
 */
#include "platform/ProgramFolderLock.h"

#include "LockHolder.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QtTest>

namespace program_folder_lock {

class TestProgramFolderLock : public QObject {
    Q_OBJECT

private slots:
    void anotherProcessHoldsTheFolderUntilItDies() {
        TempProgramFolder folder;
        LockHolder other;
        QVERIFY(other.start(folder.file(QString::fromLatin1(ProgramFolderLock::FileName))));
        {
            // The refused lock and run end with this block, before the kill, so the later attempt
            // starts afresh.
            ProgramFolderLock lock(folder.path());
            QVERIFY(!lock.held());
            ExclusiveRun run(QStringLiteral("export"), folder.path());
            QVERIFY(!run.active());
            QVERIFY(!RunGuard::anyRunning()); // a refused run marks nothing
        }
        other.kill(); // killed mid-export: its lock file stays, its lock does not
        QVERIFY(QFile::exists(folder.file(QString::fromLatin1(ProgramFolderLock::FileName))));
        ProgramFolderLock lock(folder.path());
        QVERIFY(lock.held());
    }

    void oneRunAtATimeInOneProgram() {
        TempProgramFolder folder;
        TempProgramFolder otherFolder;
        {
            ExclusiveRun first(QStringLiteral("export"), folder.path());
            QVERIFY(first.active());
            // The folder is taken for other processes while the run lasts.
            QVERIFY(!ProgramFolderLock(folder.path()).held());
            // This temporary lock is gone at the end of the statement, so the refusal of the
            // second run below comes from the run already active in the program, not from a lock
            // on its folder.
            QVERIFY(ProgramFolderLock(otherFolder.path()).held());
            ExclusiveRun second(QStringLiteral("site"), otherFolder.path());
            QVERIFY(!second.active());
        }
        QVERIFY(!RunGuard::anyRunning());
        QVERIFY(ProgramFolderLock(folder.path()).held());
    }

    // The start's clean-up: what killed writes left goes, a file another copy still writes stays,
    // whether or not another copy runs on the folder meanwhile; no lock file is made.
    void startRemovesTheFolderLeftovers() {
        TempProgramFolder folder;
        const QStringList names = {".SetAdminDorventa.ini.tarvelo-Ab12Cd", ".LogPageEbay.txt.tarvelo-part",
                                   "SetAdminDorventa.ini"};
        for (const QString& name : names)
            QVERIFY(writeBytes(folder.file(name), "x"));
        // Named like a leftover, so only the lock held on it tells it from one.
        const QString writing = folder.file(QStringLiteral(".SetForEbay.ini.tarvelo-Zz9Zz9"));
        LockHolder otherWriter;
        QVERIFY(otherWriter.start(writing));
        const QString lockFile = folder.file(QString::fromLatin1(ProgramFolderLock::FileName));

        // The order matters to the comparison: ".LogPageEbay..." sorts before
        // ".SetAdminDorventa...", so names.at(1) comes first.
        QCOMPARE(removeProgramFolderLeftovers(), (QStringList{folder.file(names.at(1)), folder.file(names.at(0))}));
        QVERIFY(!QFile::exists(lockFile));
        QVERIFY(QFile::exists(writing));

        QVERIFY(writeBytes(folder.file(names.at(0)), "x"));
        QVERIFY(writeBytes(folder.file(names.at(1)), "x"));
        LockHolder otherRun;
        QVERIFY(otherRun.start(lockFile));
        QCOMPARE(removeProgramFolderLeftovers(), (QStringList{folder.file(names.at(1)), folder.file(names.at(0))}));
        QVERIFY(QFile::exists(writing));

        otherRun.kill();
        otherWriter.kill();
        // With its writer dead this file is a leftover too; the other two went in the second pass,
        // and the lock file is not listed.
        QCOMPARE(removeProgramFolderLeftovers(folder.path()), QStringList{writing});
        QCOMPARE(readBytes(folder.file(names.at(2))), QByteArray("x"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestProgramFolderLock)
} // namespace program_folder_lock
#include "TestProgramFolderLock.moc"
