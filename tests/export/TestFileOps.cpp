/*
 * Copies export parts and clears the leftovers of broken-off copies, using real files in a
 * temporary folder. The umask defined here takes the place of the C library's for the whole
 * executable and counts calls while still passing them to the kernel. The tests change the mask by
 * a direct system call instead, so their own changes are not counted. The folder's plain files are
 * removed before each test, which lets a test compare the complete list of files at its end.
 */
#include "export/engine/FileOps.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every umask() of this process (the library is linked in statically) comes through here, so
// the test sees whether a copy touches the process-wide mask.
namespace {
int g_umaskCalls = 0;
}
extern "C" mode_t umask(mode_t mask) {
    ++g_umaskCalls;
    // The system call goes straight to the kernel; calling umask by name here would recurse into
    // this definition.
    return mode_t(::syscall(SYS_umask, mask));
}

namespace {
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // 07777 cuts off the file type bits. If stat fails, st is still zeroed, so a missing file
    // gives mode 0.
    return st.st_mode & 07777;
}
} // namespace

class TestFileOps : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const {
        QStringList list = QDir(m_dir.path()).entryList(QDir::Files);
        list.sort();
        return list;
    }

private slots:
    // entries() lists plain files, not folders, so a test that makes a folder has to remove it
    // itself.
    void init() {
        for (const QString& e : entries())
            QFile::remove(path(e));
    }

    void copyTakesTheModeFromTheUmaskWithoutChangingIt_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        // The expected mode is 0666 with the bits of the mask cleared, for example 0666 & ~027 =
        // 0640.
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
        // The count is saved and the mask restored ahead of the checks below, because a failing
        // check returns at once and would carry this mask into the next row.
        const int calls = g_umaskCalls;
        ::syscall(SYS_umask, before);
        QVERIFY2(r.ok, qPrintable(r.text));
        QCOMPARE(calls, 0); // another thread creating a file meanwhile gets the mask it expects
        QCOMPARE(int(modeOf(path(QStringLiteral("TableBrands_1.csv")))), mode);
        QCOMPARE(readBytes(path(QStringLiteral("TableBrands_1.csv"))), QByteArray("a;b\r\n1;2\r\n"));
        QCOMPARE(entries(), (QStringList{"TableBrands_1.csv", "TempFile.txt"}));
    }

    void failedCopyLeavesNoTemporaryFile() {
        QVERIFY(writeBytes(path(QStringLiteral("TempFile.txt")), "a\r\n"));
        // A folder in the way of the part: the rename fails after the bytes were written.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("TableBrands_1.csv")));
        SystemFileOps files;
        const WriteResult r =
            files.copyFile(path(QStringLiteral("TempFile.txt")), path(QStringLiteral("TableBrands_1.csv")));
        QVERIFY(!r.ok);
        // The folder in the way is not listed by entries(), so one name remains; a temporary file
        // left by the copy would show up as a second.
        QCOMPARE(entries(), QStringList{"TempFile.txt"});
        QDir(path(QStringLiteral("TableBrands_1.csv"))).removeRecursively();
    }

    void leftoversOfKilledCopiesGo() {
        // clang-format off
        const QStringList leftovers = {"TableBrands_1.csv.aB3xY9", "MainTableParts_CRM_12.csv.000000"};
        // Near misses that must stay: no suffix, a suffix of three or five characters, another
        // name and extension, no part number, a letter in place of the number, a hyphen in the
        // suffix.
        const QStringList kept = {"TableBrands_1.csv", "TableBrands_1.csv.bak", "TableBrands_1.csv.aB3xY", "notes_1.txt.aB3xY9",
                                  "TableBrands.csv.aB3xY9", "TableBrands_x.csv.aB3xY9", "TableBrands_2.csv.ab-xy9"};
        // clang-format on
        for (const QString& name : leftovers + kept)
            QVERIFY(writeBytes(path(name), "x"));
        // A copy under way holds a lock on its file: it stays.
        const QString busy = path(QStringLiteral("TableCars_3.csv.Zz0Zz0"));
        QVERIFY(writeBytes(busy, "x"));
        const int fd = ::open(QFile::encodeName(busy).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        // flock belongs to the open file description, so another open of the same file conflicts
        // with this lock even inside one process. The descriptor has to stay open until the
        // removal below has run.
        QCOMPARE(::flock(fd, LOCK_EX), 0);

        QCOMPARE(removeCopyLeftovers(m_dir.path()), int(leftovers.size()));
        ::close(fd);
        QStringList expected = kept;
        expected << QStringLiteral("TableCars_3.csv.Zz0Zz0");
        expected.sort();
        QCOMPARE(entries(), expected);
        QCOMPARE(removeCopyLeftovers(QString()), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileOps)
#include "TestFileOps.moc"
