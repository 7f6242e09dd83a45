#include "run/FileOps.h"
#include "platform/PartFiles.h"

#include "SyncWatch.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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
    files.placeCopy(from, to, [&](const WriteResult& placed) { r = placed; }, {});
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
        // A folder a failed case left in the way.
        for (const QString& d : QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(path(d)).removeRecursively();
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
    // wait for them runs the caller's events. A part that fails holds back the parts after it
    // until the caller answers: Yes puts them in place in order, No drops them and their earlier
    // files stay.
    void placesGoBesideTheRun_data() {
        QTest::addColumn<bool>("goOn");
        QTest::addRow("yes places the held part") << true;
        QTest::addRow("no drops it") << false;
    }
    void placesGoBesideTheRun() {
        QFETCH(bool, goOn);
        const QString temp = path(QStringLiteral("TempFile.txt"));
        QStringList parts;
        for (int i = 1; i <= 3; ++i)
            parts << path(QStringLiteral("TableBrands_%1.csv").arg(i));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("TableBrands_2.csv"))); // in the way of part 2
        QVERIFY(writeBytes(parts.at(2), "earlier"));
        std::atomic<bool> open{false};
        QList<QByteArray> placedAtSync; // under the gate: which parts held their new bytes as each sync came
        SyncWatch watch{QFile::encodeName(parts.at(2)), {}};
        watch.before = [&] {
            // A sync on the caller's thread would wait for the caller: given up after a while.
            for (int ms = 0; !open.load() && ms < 3000; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QByteArray placed;
            for (int i = 0; i < parts.size(); ++i)
                placed += readBytes(parts.at(i)) == QByteArray::number(i + 1) ? '1' : '0';
            placedAtSync << placed;
        };
        SyncWatch::current = &watch;
        SystemFileOps files;
        QStringList results;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(writeBytes(temp, QByteArray::number(i + 1)));
            const auto placed = [&results, i](const WriteResult& r) {
                results << QString::number(i + 1) + (r.ok ? QStringLiteral(" ok") : QStringLiteral(" ") + r.text);
            };
            files.placeCopy(temp, parts.at(i), placed, {});
            QFile::remove(temp); // replaced, as the run's next part replaces it
        }
        files.collect();
        QVERIFY(results.isEmpty()); // nothing is in place while the disk holds the syncs
        QVERIFY(!QFileInfo(parts.at(0)).isFile());
        QVERIFY(!files.failure());
        int calls = 0;
        files.settle([&] {
            if (++calls == 3)
                open = true;
        });
        QVERIFY(calls >= 3);
        const QStringList failed{"1 ok", "2 " + qt_error_string(EISDIR)};
        QCOMPARE(results, failed);
        QCOMPARE(readBytes(parts.at(2)), QByteArray("earlier")); // held back
        QVERIFY(files.failure());
        QCOMPARE(files.failure()->target, parts.at(1));
        QCOMPARE(files.failure()->result.sysErrno, int(EISDIR));

        files.answer(goOn);
        files.settle({});
        SyncWatch::current = nullptr;
        QVERIFY(!files.failure());
        QCOMPARE(results, goOn ? failed + QStringList{"3 ok"} : failed);
        const QList<QByteArray> syncs = goOn ? QList<QByteArray>{"000", "100", "100"} : QList<QByteArray>{"000", "100"};
        QCOMPARE(placedAtSync, syncs);
        QCOMPARE(readBytes(parts.at(0)), QByteArray("1"));
        QCOMPARE(readBytes(parts.at(2)), goOn ? QByteArray("3") : QByteArray("earlier"));
        QCOMPARE(entries(), (QStringList{"TableBrands_1.csv", "TableBrands_3.csv"})); // nothing hidden left
        QDir(parts.at(1)).removeRecursively();
    }

    // Files wait for the disk a few at a time, each holding a descriptor: a caller that hands over
    // many while the disk is slow waits for room, its events handled, rather than holding a
    // descriptor per file. One thread puts them all in place, whether or not the queue ran dry.
    void fewFilesWaitAtOnce() {
        const auto descriptors = [] {
            return QDir(QStringLiteral("/proc/self/fd"))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .size();
        };
        std::atomic<bool> open{false};
        QSet<long> syncThreads; // on the syncing thread, read once it settled
        SyncWatch watch{QByteArray(), {}};
        // The first sync lasts until the caller waits for room.
        watch.before = [&] {
            for (int ms = 0; syncThreads.isEmpty() && !open.load() && ms < 3000; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            syncThreads << long(::syscall(SYS_gettid));
        };
        SyncWatch::current = &watch;
        SystemFileOps files;
        const qsizetype before = descriptors();
        qsizetype most = 0;
        int waits = 0;
        const int count = 100;
        for (int i = 0; i < count; ++i) {
            WholeFile file;
            QVERIFY(stageWholeFile(files, file, path(QStringLiteral("T_%1.csv").arg(i)), QByteArray::number(i)).ok);
            files.placeLater(std::move(file), {}, [&] {
                ++waits;
                most = qMax(most, descriptors() - before);
                open = true; // the disk catches up
            });
            most = qMax(most, descriptors() - before);
        }
        files.settle({});
        // The queue ran dry: the next file goes to the same thread.
        WholeFile last;
        QVERIFY(stageWholeFile(files, last, path(QStringLiteral("T_last.csv")), "last").ok);
        files.placeLater(std::move(last), {}, {});
        files.settle({});
        SyncWatch::current = nullptr;
        QVERIFY(waits > 0);
        // The files waiting, the one being synced and the one being handed over.
        QVERIFY2(most <= qsizetype(SystemFileOps::Waiting) + 2, qPrintable(QString::number(most)));
        for (int i = 0; i < count; ++i)
            QCOMPARE(readBytes(path(QStringLiteral("T_%1.csv").arg(i))), QByteArray::number(i));
        QCOMPARE(readBytes(path(QStringLiteral("T_last.csv"))), QByteArray("last"));
        QCOMPARE(entries().size(), count + 1); // nothing hidden left
        QCOMPARE(syncThreads.size(), 1);
    }

    // File operations that end with files still waiting drop them (their earlier files stay,
    // nothing hidden is left) and wait only for the one being put in place; no placed runs.
    void endingDropsTheWaitingFiles() {
        QStringList targets;
        for (int i = 1; i <= 4; ++i) {
            targets << path(QStringLiteral("T_%1.csv").arg(i));
            QVERIFY(writeBytes(targets.last(), "earlier"));
        }
        const auto waitingGone = [&] {
            const QStringList hidden =
                QDir(m_dir.path()).entryList({QStringLiteral(".T_*.tarvelo-*")}, QDir::Files | QDir::Hidden);
            return hidden.size() == 1 && hidden.at(0).startsWith(QLatin1String(".T_1.csv."));
        };
        std::atomic<bool> syncing{false}, ending{false};
        SyncWatch watch{QByteArray(), {}};
        // The first file's sync lasts until the files behind it are dropped.
        watch.before = [&] {
            if (syncing.exchange(true))
                return;
            for (int ms = 0; !(ending.load() && waitingGone()) && ms < 3000; ++ms)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        SyncWatch::current = &watch;
        int placed = 0;
        auto files = std::make_unique<SystemFileOps>();
        for (int i = 0; i < 4; ++i) {
            WholeFile file;
            QVERIFY(stageWholeFile(*files, file, targets.at(i), QByteArray::number(i + 1)).ok);
            files->placeLater(std::move(file), [&](const WriteResult&) { ++placed; }, {});
        }
        for (int ms = 0; !syncing.load() && ms < 3000; ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ending = true;
        files.reset();
        SyncWatch::current = nullptr;
        QCOMPARE(placed, 0);
        QCOMPARE(readBytes(targets.at(0)), QByteArray("1")); // under way
        for (int i = 1; i < 4; ++i)
            QCOMPARE(readBytes(targets.at(i)), QByteArray("earlier"));
        QCOMPARE(entries().size(), 4);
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
