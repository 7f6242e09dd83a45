#include "run/FileOps.h"
#include "platform/PartFiles.h"

#include "SyncWatch.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every umask() of this process (the core library's too) comes through here, so
// the test sees whether a copy touches the process-wide mask.
namespace {
int g_umaskCalls = 0;
}
extern "C" mode_t umask(mode_t mask) {
    ++g_umaskCalls;
    return mode_t(::syscall(SYS_umask, mask));
}

// A copy that "is killed" right before it renames its file into place.
namespace {
bool g_dieOnRename = false;
}
extern "C" int rename(const char* from, const char* to) {
    if (g_dieOnRename)
        ::_exit(0);
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int fsync(int fd) {
    return SyncWatch::fsync(fd);
}

namespace {
// A table's part put in place the way a run does: handed over, then waited for.
WriteResult placeCopied(SystemFileOps& files, const QString& from, const QString& to) {
    WriteResult r = WriteResult::failure(EINPROGRESS);
    files.placeCopy(from, to, [&](const WriteResult& placed) { r = placed; });
    files.settle({});
    return r;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}
ino_t inodeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}
} // namespace

class TestFileOps : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const {
        QStringList list = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        list.sort();
        return list;
    }

private slots:
    void init() {
        for (const QString& e : entries())
            QFile::remove(path(e));
    }

    void copyTakesTheModeFromTheUmaskWithoutChangingIt_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::addRow("022") << 022 << 0644;
        QTest::addRow("027") << 027 << 0640;
        QTest::addRow("077") << 077 << 0600;
    }

    void copyTakesTheModeFromTheUmaskWithoutChangingIt() {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const mode_t before = mode_t(::syscall(SYS_umask, mask));
        QVERIFY(writeBytes(path(QStringLiteral("TempFile.txt")), "a;b\r\n1;2\r\n"));
        SystemFileOps files;
        g_umaskCalls = 0;
        const WriteResult r =
            files.copyFile(path(QStringLiteral("TempFile.txt")), path(QStringLiteral("TableBrands_1.csv")));
        const int calls = g_umaskCalls;
        ::syscall(SYS_umask, before);
        QVERIFY2(r.ok, qPrintable(r.text));
        QCOMPARE(calls, 0); // another thread creating a file meanwhile gets the mask it expects
        QCOMPARE(int(modeOf(path(QStringLiteral("TableBrands_1.csv")))), mode);
        QCOMPARE(readBytes(path(QStringLiteral("TableBrands_1.csv"))), QByteArray("a;b\r\n1;2\r\n"));
        QCOMPARE(entries(), (QStringList{"TableBrands_1.csv", "TempFile.txt"}));
    }

    void failedCopyLeavesNoTemporaryFile_data() {
        QTest::addColumn<bool>("place");
        QTest::addRow("copy") << false;
        QTest::addRow("placed as a second name") << true;
    }
    void failedCopyLeavesNoTemporaryFile() {
        QFETCH(bool, place);
        QVERIFY(writeBytes(path(QStringLiteral("TempFile.txt")), "a\r\n"));
        // A folder in the way of the part: the rename fails after the bytes were written.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("TableBrands_1.csv")));
        SystemFileOps files;
        const QString from = path(QStringLiteral("TempFile.txt")), to = path(QStringLiteral("TableBrands_1.csv"));
        const WriteResult r = place ? placeCopied(files, from, to) : files.copyFile(from, to);
        QVERIFY(!r.ok);
        QCOMPARE(r.sysErrno, int(EISDIR));
        QCOMPARE(entries(), QStringList{"TempFile.txt"});
        QDir(path(QStringLiteral("TableBrands_1.csv"))).removeRecursively();
    }

    // A part is placed as a second name of its temporary file only where that ends as a copy
    // would: a regular file of one name with the mode a new file gets; otherwise it is copied.
    // Either way its bytes reach the disk before its name does: a power cut after the rename
    // cannot leave an empty table in place of the earlier one.
    void placeCopy_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("linked");
        QTest::addRow("the program's own file") << "own" << true;
        QTest::addRow("a file with a second name") << "second name" << false;
        QTest::addRow("a mode of its own") << "mode" << false;
        QTest::addRow("a symbolic link") << "symlink" << false;
    }
    void placeCopy() {
        QFETCH(QString, source);
        QFETCH(bool, linked);
        const mode_t before = mode_t(::syscall(SYS_umask, 022));
        const QString temp = path(QStringLiteral("TempFile.txt")), part = path(QStringLiteral("TableBrands_1.csv"));
        const QString real = source == QLatin1String("symlink") ? path(QStringLiteral("real.txt")) : temp;
        QVERIFY(writeBytes(real, "a;b\r\n1;2\r\n"));
        QStringList expected{"TableBrands_1.csv", "TempFile.txt"};
        if (source == QLatin1String("second name")) {
            QCOMPARE(::link(QFile::encodeName(temp).constData(),
                            QFile::encodeName(path(QStringLiteral("other.txt"))).constData()),
                     0);
            expected << QStringLiteral("other.txt");
        } else if (source == QLatin1String("mode")) {
            QVERIFY(QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner));
        } else if (source == QLatin1String("symlink")) {
            QVERIFY(QFile::link(real, temp));
            expected << QStringLiteral("real.txt");
        }
        QVERIFY(writeBytes(part, "an earlier part"));
        SyncWatch watch{QFile::encodeName(part), {}};
        SyncWatch::current = &watch;
        SystemFileOps files;
        const WriteResult r = placeCopied(files, temp, part);
        SyncWatch::current = nullptr;
        ::syscall(SYS_umask, before);
        QVERIFY2(r.ok, qPrintable(r.text));
        expected.sort();
        QCOMPARE(entries(), expected); // nothing left beside the target
        QCOMPARE(readBytes(part), QByteArray("a;b\r\n1;2\r\n"));
        QVERIFY(!QFileInfo(part).isSymLink());
        QCOMPARE(int(modeOf(part)), 0644);
        QCOMPARE(inodeOf(part) == inodeOf(real), linked);
        QCOMPARE(watch.synced, (QList<std::pair<ino_t, bool>>{{inodeOf(part), false}}));
    }

    // The disk's time is not the caller's: parts handed over come back at once while their syncs
    // wait, and reach their names one after another in the order given, each synced first; the
    // wait for them runs the caller's events, and a part that fails says so in its turn, leaving
    // the earlier file and the parts after it as they come.
    void placesGoBesideTheRun() {
        const QString temp = path(QStringLiteral("TempFile.txt"));
        QStringList parts;
        for (int i = 1; i <= 3; ++i)
            parts << path(QStringLiteral("TableBrands_%1.csv").arg(i));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("TableBrands_2.csv"))); // in the way of part 2
        std::atomic<bool> open{false};
        QList<QByteArray> namedAtSync; // under the gate: which parts had their names as each sync came
        SyncWatch watch{QFile::encodeName(parts.at(2)), {}};
        watch.before = [&] {
            // A sync on the caller's thread would wait for the caller: given up after a while.
            for (int ms = 0; !open.load() && ms < 3000; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QByteArray named;
            for (const QString& p : parts)
                named += QFileInfo(p).isFile() ? '1' : '0';
            namedAtSync << named;
        };
        SyncWatch::current = &watch;
        SystemFileOps files;
        QStringList results;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(writeBytes(temp, QByteArray::number(i + 1)));
            files.placeCopy(temp, parts.at(i), [&results, i](const WriteResult& r) {
                results << QString::number(i + 1) + (r.ok ? QStringLiteral(" ok") : QStringLiteral(" ") + r.text);
            });
            QFile::remove(temp); // replaced, as the run's next part replaces it
        }
        files.collect();
        QVERIFY(results.isEmpty()); // nothing is in place while the disk holds the syncs
        QVERIFY(!QFileInfo(parts.at(0)).isFile());
        int calls = 0;
        files.settle([&] {
            if (++calls == 3)
                open = true;
        });
        SyncWatch::current = nullptr;
        QVERIFY(calls >= 3);
        QCOMPARE(results, (QStringList{"1 ok", "2 " + qt_error_string(EISDIR), "3 ok"}));
        QCOMPARE(namedAtSync, (QList<QByteArray>{"000", "100", "100"}));
        QCOMPARE(readBytes(parts.at(0)), QByteArray("1"));
        QCOMPARE(readBytes(parts.at(2)), QByteArray("3"));
        QCOMPARE(watch.synced.size(), 3);
        QCOMPARE(entries(), (QStringList{"TableBrands_1.csv", "TableBrands_3.csv"})); // nothing hidden left
        QDir(parts.at(1)).removeRecursively();
    }

    // A copy killed before its rename leaves its file under the name the clean-up takes.
    void killedCopyIsCleanedUp() {
        QVERIFY(writeBytes(path(QStringLiteral("TempFile.txt")), "a;b\r\n"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            g_dieOnRename = true;
            SystemFileOps files;
            files.copyFile(path(QStringLiteral("TempFile.txt")), path(QStringLiteral("TableBrands_1.csv")));
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // it died at the rename
        const QStringList left = entries();
        QCOMPARE(left.size(), 2);
        QVERIFY2(left.at(0).startsWith(QStringLiteral(".TableBrands_1.csv.tarvelo-")), qPrintable(left.join(' ')));
        QCOMPARE(PartFiles::removeLeftovers(m_dir.path(), false), QStringList{path(left.at(0))});
        QCOMPARE(entries(), QStringList{QStringLiteral("TempFile.txt")});
    }
};

TARVELO_TEST_GUILESS_MAIN(TestFileOps)
#include "TestFileOps.moc"
