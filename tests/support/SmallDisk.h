#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

// A folder on a file system of its own, a small tmpfs, filled up to the last byte on request:
// the full disk of a test on the real file system. Mounting needs the right to do so (root in a
// system that allows it); available() is false without it, and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 64) {
        const QByteArray path = QFile::encodeName(m_dir.path());
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = m_dir.isValid() && ::mount("tmpfs", path.constData(), "tmpfs", 0, size.constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return m_mounted; }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

    // Writes a filler file until the disk refuses a byte more.
    void fill() {
        QFile filler(path() + QStringLiteral(".filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

#define SMALL_DISK_OR_SKIP(disk)                                                                                       \
    do {                                                                                                               \
        if (!(disk).available())                                                                                       \
            QSKIP("no small file system can be mounted here (needs the right to mount a tmpfs)");                      \
    } while (false)
