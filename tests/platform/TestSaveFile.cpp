#include "platform/PartFiles.h"
#include "platform/SaveFile.h"

#include "LockHolder.h"
#include "SmallDisk.h"
#include "SyncWatch.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The program's own calls of fsync come here first (the library is linked into this program).
extern "C" int fsync(int fd) {
    return SyncWatch::fsync(fd);
}

namespace save_file {

namespace {

int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// The one way files are put in place: the mode they end with, and what a failure leaves.
class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    // The mode a new file gets under the umask, whatever the file replaced had; owner-only
    // only when asked.
    void modeOfThePlacedFile_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("earlier"); // mode of the file replaced; -1: none
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<int>("expected");
        QTest::addRow("new, umask 022") << 022 << -1 << false << 0644;
        QTest::addRow("new, umask 002") << 002 << -1 << false << 0664;
        QTest::addRow("over a private file") << 022 << 0600 << false << 0644;
        QTest::addRow("over an executable file") << 022 << 0755 << false << 0644;
        QTest::addRow("owner-only over an open file") << 022 << 0644 << true << 0600;
        QTest::addRow("owner-only under a narrower umask") << 077 << -1 << true << 0600;
    }
    void modeOfThePlacedFile() {
        QFETCH(int, mask);
        QFETCH(int, earlier);
        QFETCH(bool, ownerOnly);
        QFETCH(int, expected);
        const mode_t old = ::umask(mode_t(mask));
        const auto restore = qScopeGuard([old] { ::umask(old); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        if (earlier >= 0) {
            QVERIFY(writeBytes(path, "old"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(earlier)), 0);
        }
        SaveFile file(path, ownerOnly ? SaveFile::Access::OwnerOnly : SaveFile::Access::Shared);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new"), qint64(3));
        QVERIFY2(file.commit(), qPrintable(file.errorString()));
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(modeOf(path), expected);
        QCOMPARE(namesIn(dir.path()), QStringList{"out.txt"});
    }

    // Until the commit the target is untouched and the bytes sit under a hidden marked name; a
    // file dropped or never committed leaves no trace.
    void failureLeavesTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.ini"));
        QVERIFY(writeBytes(path, "old"));
        {
            SaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half");
            QVERIFY(file.flush());
            QCOMPARE(file.targetName(), path);
            const QStringList names = namesIn(dir.path());
            QCOMPARE(names.size(), 2);
            QVERIFY(names.contains(QStringLiteral("keep.ini")));
            QVERIFY(names.filter(QRegularExpression(QStringLiteral("^\\.keep\\.ini\\.tarvelo-[A-Za-z0-9]{6}$"))).size() ==
                    1);
            QCOMPARE(readBytes(path), QByteArray("old"));
        } // never committed
        QCOMPARE(namesIn(dir.path()), QStringList{"keep.ini"});
        SaveFile cancelled(path);
        QVERIFY(cancelled.open(QIODevice::WriteOnly));
        cancelled.write("x");
        cancelled.cancelWriting();
        QCOMPARE(cancelled.fileName(), path);
        QVERIFY(!cancelled.commit());
        QCOMPARE(namesIn(dir.path()), QStringList{"keep.ini"});
        QCOMPARE(readBytes(path), QByteArray("old"));
    }

    void fullDiskNamesTheReason_data() {
        QTest::addColumn<int>("room");  // bytes the disk still takes
        QTest::addColumn<int>("bytes"); // one write of this size
        QTest::addRow("no room, the bytes in the buffer") << 0 << 12 * 1024;
        // The disk takes the first bytes and then is full: the write comes back short without a
        // text of its own, at the commit's flush or at the write itself.
        QTest::addRow("room for a part, the bytes in the buffer") << 6 * 1024 << 12 * 1024;
        QTest::addRow("room for a part, the bytes past the buffer") << 6 * 1024 << 64 * 1024;
    }
    // A full disk says so in the system's words and leaves the earlier file whole.
    void fullDiskNamesTheReason() {
        QFETCH(int, room);
        QFETCH(int, bytes);
        SmallDisk disk(256);
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + QStringLiteral("keep.ini");
        QVERIFY(writeBytes(path, "old"));
        if (room > 0)
            QVERIFY(writeBytes(disk.path() + QStringLiteral("room"), QByteArray(room, 'r')));
        disk.fill();
        if (room > 0)
            QVERIFY(QFile::remove(disk.path() + QStringLiteral("room")));
        SaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const bool written = file.write(QByteArray(bytes, 'n')) == bytes;
        QVERIFY(!(written && file.commit()));
        QCOMPARE(file.errorString(), qt_error_string(ENOSPC));
        file.cancelWriting();
        QCOMPARE(readBytes(path), QByteArray("old"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{"keep.ini"});
    }

    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("target is a folder") << "folder";
        QTest::addRow("folder missing") << "missing";
        QTest::addRow("opened for reading") << "read";
    }
    void refusals() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("t"));
        QIODevice::OpenMode mode = QIODevice::WriteOnly;
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("missing"))
            path = dir.filePath(QStringLiteral("no/such/t"));
        else
            mode = QIODevice::ReadWrite;
        SaveFile file(path);
        QVERIFY(!file.open(mode));
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(!file.commit());
    }

    // A link keeps being a link; the file it names is the one replaced.
    void symbolicLinkStays() {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(writeBytes(real, "old"));
        QVERIFY(QFile::link(real, link));
        SaveFile file(link);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(file.commit());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(real), QByteArray("new"));
    }

    // A folder where files may be written but not created: only with the fallback, in place.
    void directWriteFallback() {
        if (::geteuid() == 0)
            QSKIP("root creates files in read-only folders");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in-place.bat"));
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        SaveFile strict(path);
        QVERIFY(!strict.open(QIODevice::WriteOnly));
        SaveFile file(path);
        file.setDirectWriteFallback(true);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(file.commit());
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // The file's bytes reach the disk before its name does: a power cut after the rename cannot
    // leave an empty file in place of the earlier one.
    void syncedBeforeItsRename() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SetAdminDorventa.ini"));
        QVERIFY(writeBytes(path, "old"));
        SyncWatch watch{QFile::encodeName(path), {}};
        SyncWatch::current = &watch;
        const auto unwatch = qScopeGuard([] { SyncWatch::current = nullptr; });
        SaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(file.commit());
        struct stat placed {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &placed), 0);
        QCOMPARE(watch.synced, (QList<std::pair<ino_t, bool>>{{placed.st_ino, false}}));
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // A write killed before its commit (the settings of a close) leaves its hidden file; the next
    // write of that file removes it, and says so, but not a file another copy is writing nor
    // another file's.
    void killedWriteIsRemovedByTheNext() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SetAdminDorventa.ini"));
        QVERIFY(writeBytes(path, "old"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write("half") == 4 && file.flush())
                ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        const QStringList left = namesIn(dir.path()).filter(QStringLiteral(".tarvelo-"));
        QCOMPARE(left.size(), 1);
        const QString killed = dir.filePath(left.first());

        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".SetAdminDorventa.ini.tarvelo-part")), "half"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".SetForEbay.ini.tarvelo-Ab12Cd")), "another file's"));
        const QString held = dir.filePath(QStringLiteral(".SetAdminDorventa.ini.tarvelo-Zz9Zz9"));
        LockHolder otherCopy;
        QVERIFY(otherCopy.start(held));

        SaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QStringList expected{killed, dir.filePath(QStringLiteral(".SetAdminDorventa.ini.tarvelo-part"))};
        expected.sort();
        QCOMPARE(file.removedLeftovers(), expected);
        file.write("new");
        QVERIFY(file.commit());
        QCOMPARE(readBytes(path), QByteArray("new"));
        QStringList names = namesIn(dir.path());
        names.sort();
        QCOMPARE(names, (QStringList{".SetAdminDorventa.ini.tarvelo-Zz9Zz9", ".SetForEbay.ini.tarvelo-Ab12Cd",
                                     "SetAdminDorventa.ini"}));
    }

    // The hidden file stays held from its creation up to its rename, past the close before it: a
    // clean-up meanwhile (another copy's start) leaves it alone.
    void cleanUpLeavesAWriteUnderWay() {
        class SweptAtClose : public SaveFile {
        public:
            using SaveFile::SaveFile;
            std::optional<QStringList> swept;
            void close() override {
                SaveFile::close();
                if (!swept)
                    swept = PartFiles::removeLeftovers(QFileInfo(targetName()).path(), false);
            }
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SetAdminDorventa.ini"));
        SweptAtClose file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("new");
        QVERIFY(file.flush());
        QCOMPARE(PartFiles::removeLeftovers(dir.path(), false), QStringList());
        QVERIFY2(file.commit(), qPrintable(file.errorString()));
        QVERIFY(file.swept);
        QCOMPARE(*file.swept, QStringList());
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(namesIn(dir.path()), QStringList{"SetAdminDorventa.ini"});
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSaveFile)
} // namespace save_file
#include "TestSaveFile.moc"
