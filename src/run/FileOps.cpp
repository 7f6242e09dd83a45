#include "run/FileOps.h"

#include "platform/PartFiles.h"
#include "run/Clock.h"
#include "run/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<OutputFile> SystemFileOps::newOutputFile() {
    return std::make_unique<SystemOutputFile>(m_fileBuffer);
}

namespace {
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeAll(int fd, const char* p, ssize_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Whether a second name of the source ends as the copy would: a regular file of one name (not a
// symbolic link to one), on the target's file system, with the owner, group and mode the copy's
// new file got.
bool linkEndsAsCopy(const QByteArray& from, const struct stat& source, int target) {
    struct stat named {}, fresh {};
    if (!S_ISREG(source.st_mode) || source.st_nlink != 1 || ::lstat(from.constData(), &named) != 0 ||
        named.st_ino != source.st_ino || named.st_dev != source.st_dev || ::fstat(target, &fresh) != 0)
        return false;
    return source.st_dev == fresh.st_dev && source.st_uid == fresh.st_uid && source.st_gid == fresh.st_gid &&
           (source.st_mode & 07777) == (fresh.st_mode & 07777);
}

// Puts `from` in place under the hidden name, then the target's, in place of the copy's new file
// (removed here), its bytes on the disk first. The source's lock keeps the clean-up of leftovers
// off the hidden name up to the rename. False: nothing changed but the hidden file gone; the copy
// goes on.
bool linkInPlace(Fd& in, const struct stat& source, const QByteArray& from, PartFiles::HeldFile& out,
                 const QByteArray& to) {
    const QByteArray tmpName = out.name();
    out.discard();
    if (::flock(in.fd, LOCK_EX | LOCK_NB) != 0 || !PartFiles::syncFile(in.fd))
        return false;
    if (::link(from.constData(), tmpName.constData()) != 0)
        return false;
    struct stat linked {};
    // The name may have come to another file since it was opened.
    if (::lstat(tmpName.constData(), &linked) == 0 && linked.st_dev == source.st_dev &&
        linked.st_ino == source.st_ino && ::rename(tmpName.constData(), to.constData()) == 0)
        return true;
    ::unlink(tmpName.constData());
    return false;
}

// A table's part (placeCopy) may be linked in place and reaches the disk before its rename.
WriteResult copyOrLink(const QString& fromPath, const QString& toPath, bool tablePart) {
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    Fd in;
    in.fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return WriteResult::failure(errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        return WriteResult::failure(errno);
    // Only the size the file had when the copy began: a device or a growing file cannot make the
    // copy endless.
    qint64 left = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;

    PartFiles::HeldFile out;
    if (!out.create(toPath))
        return WriteResult::failure(errno);
    if (tablePart && linkEndsAsCopy(from, st, out.descriptor())) {
        if (linkInPlace(in, st, from, out, to))
            return WriteResult::success();
        if (!out.create(toPath))
            return WriteResult::failure(errno);
    }
    Fd writer;
    writer.fd = out.openWriter();
    if (writer.fd < 0)
        return WriteResult::failure(errno);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (left > 0) {
        const ssize_t n = ::read(in.fd, buffer.data(), size_t(qMin<qint64>(left, buffer.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return WriteResult::failure(errno);
        if (n == 0)
            break;
        if (!writeAll(writer.fd, buffer.constData(), n))
            return WriteResult::failure(errno);
        left -= n;
    }
    const int rc = ::close(writer.fd);
    writer.fd = -1;
    if (rc != 0 && errno != EINTR)
        return WriteResult::failure(errno);
    if (!out.place(tablePart))
        return WriteResult::failure(errno);
    return WriteResult::success();
}

} // namespace

void logRemovedLeftovers(RunLog& log, const QDateTime& when, WindowLanguage lang, const QStringList& paths,
                         const QString& folder) {
    if (!folder.isEmpty() && paths.size() > 1) {
        log.append(logDateTimeText(when) + QStringLiteral("   ") +
                   PartFiles::removedCountText(int(paths.size()), folder, lang));
        return;
    }
    for (const QString& path : paths)
        log.append(logDateTimeText(when) + QStringLiteral("   ") + PartFiles::removedText(path, lang));
}

WriteResult SystemFileOps::copyFile(const QString& from, const QString& to) {
    return copyOrLink(from, to, false);
}

WriteResult SystemFileOps::placeCopy(const QString& from, const QString& to) {
    return copyOrLink(from, to, true);
}

WriteResult WholeFile::create(const QString& target, Leftovers leftovers) {
    m_file.discard();
    m_removed = leftovers == Leftovers::RemoveFirst ? PartFiles::removeLeftoversOf(target) : QStringList();
    if (!m_file.create(target))
        return WriteResult::failure(errno);
    return WriteResult::success();
}

WriteResult WholeFile::create(const QString& target, const PartFiles::RunLock& lock) {
    m_removed.clear();
    if (!m_file.create(target, lock))
        return WriteResult::failure(errno);
    return WriteResult::success();
}

WriteResult WholeFile::place(bool durable) {
    if (!m_file.place(durable))
        return WriteResult::failure(errno);
    return WriteResult::success();
}

WriteResult stageWholeFile(FileOps& files, WholeFile& staged, const QString& target, const QByteArray& bytes,
                           const PartFiles::RunLock* lock) {
    WriteResult r = lock ? staged.create(target, *lock) : staged.create(target, WholeFile::Leftovers::RemovedByRun);
    if (!r.ok)
        return r;
    std::unique_ptr<OutputFile> file = files.newOutputFile();
    r = file->open(staged.path());
    if (r.ok)
        r = file->write(bytes);
    const WriteResult closed = file->close();
    if (r.ok)
        r = closed;
    if (!r.ok)
        staged.discard();
    return r;
}
