#include "platform/SaveFile.h"

#include "platform/PartFiles.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

SaveFile::SaveFile(const QString& target, Access access) : QFile(target), m_target(target), m_access(access) {}

SaveFile::~SaveFile() {
    cancelWriting();
}

bool SaveFile::open(OpenMode mode) {
    if (isOpen() || (mode & ReadOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("A file written whole is opened for writing only"));
        return false;
    }
    m_final = m_target;
    if (const QFileInfo info(m_target); info.isSymLink())
        m_final = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    if (QFileInfo(m_final).isDir()) {
        setErrorString(qt_error_string(EISDIR));
        return false;
    }
    m_direct = false;
    m_removed = PartFiles::removeLeftoversOf(m_final);
    int fd = -1;
    if (m_hidden.create(m_final, m_access == Access::OwnerOnly))
        fd = m_hidden.openWriter();
    else if (m_directFallback && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int err = errno;
        fd = ::open(QFile::encodeName(m_final).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    m_access == Access::OwnerOnly ? 0600 : 0666);
        if (fd < 0)
            errno = err;
        m_direct = fd >= 0;
    }
    if (fd < 0) {
        setErrorString(qt_error_string(errno));
        m_hidden.discard();
        return false;
    }
    if (!QFile::open(fd, mode | WriteOnly | Truncate, AutoCloseHandle)) {
        ::close(fd);
        cancelWriting();
        return false;
    }
    return true;
}

bool SaveFile::commit() {
    if (!isOpen()) {
        setErrorString(QStringLiteral("The file is not open"));
        return false;
    }
    // A buffered last write fails only at the flush or the close: both are checked, so a full
    // disk never puts a cut file in place.
    errno = 0;
    const bool flushed = flush();
    if (!flushed)
        nameSystemReason(errno);
    QString why = errorString();
    close();
    bool ok = flushed && error() == NoError;
    if (flushed && !ok)
        why = errorString();
    // Its bytes reach the disk before the name does: a power cut leaves the earlier file.
    if (ok && !m_direct && !m_hidden.place(true)) {
        why = qt_error_string(errno);
        ok = false;
    }
    m_hidden.discard();
    setFileName(m_target); // a file opened on its descriptor has no name
    if (!ok)
        setErrorString(why);
    return ok;
}

qint64 SaveFile::writeData(const char* data, qint64 len) {
    errno = 0;
    const qint64 written = QFile::writeData(data, len);
    if (written != len)
        nameSystemReason(errno);
    return written;
}

// A write the disk takes only in part comes back short without a text of its own ("Unknown
// error"): the system's reason is then the errno of the write that found the disk full.
void SaveFile::nameSystemReason(int sysErrno) {
    if (sysErrno != 0 && (error() == NoError || errorString() == QFile().errorString()))
        setErrorString(qt_error_string(sysErrno));
}

void SaveFile::cancelWriting() {
    if (isOpen())
        close();
    m_hidden.discard();
    setFileName(m_target);
}
