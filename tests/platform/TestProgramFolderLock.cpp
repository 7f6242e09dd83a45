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
            QVERIFY(ProgramFolderLock(otherFolder.path()).held());
            ExclusiveRun second(QStringLiteral("site"), otherFolder.path());
            QVERIFY(!second.active());
        }
        QVERIFY(!RunGuard::anyRunning());
        QVERIFY(ProgramFolderLock(folder.path()).held());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestProgramFolderLock)
} // namespace program_folder_lock
#include "TestProgramFolderLock.moc"
