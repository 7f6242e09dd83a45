#include "run/OutputFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

WriteResult WriteResult::failure(int err) {
    return {false, err, qt_error_string(err)};
}

WriteResult OutputFile::writeRow(QByteArrayView head, QByteArrayView line, QByteArrayView end) {
    QByteArray row;
    row.reserve(head.size() + line.size() + end.size());
    row.append(head).append(line).append(end);
    return write(row);
}

SystemOutputFile::SystemOutputFile(qsizetype capacity) : m_capacity(qMax<qsizetype>(0, capacity)) {}

SystemOutputFile::~SystemOutputFile() {
    close();
}

WriteResult SystemOutputFile::open(const QString& path) {
    close();
    const QByteArray name = QFile::encodeName(path);
    do {
        m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        return WriteResult::failure(errno);
    m_size = 0;
    m_direct = false;
    m_buffer.clear();
    if (m_capacity > 0)
        m_buffer.reserve(m_capacity);
    return WriteResult::success();
}

long SystemOutputFile::systemWrite(int fd, const char* data, size_t size) {
    return long(::write(fd, data, size));
}

WriteResult SystemOutputFile::writeThrough(const char* p, qsizetype left) {
    const qsizetype total = left;
    while (left > 0) {
        const long n = systemWrite(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            // A row cut in half would reach the part file; take the file back to its last whole row.
            if (::ftruncate(m_fd, m_size) == 0)
                ::lseek(m_fd, m_size, SEEK_SET);
            return WriteResult::failure(err);
        }
        p += n;
        left -= n;
    }
    m_size += total;
    return WriteResult::success();
}

WriteResult SystemOutputFile::flush() {
    if (m_buffer.isEmpty())
        return WriteResult::success();
    const WriteResult r = writeThrough(m_buffer.constData(), m_buffer.size());
    if (r.ok)
        m_buffer.resize(0); // keeps its capacity
    return r;
}

WriteResult SystemOutputFile::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return WriteResult::failure(EBADF);
    // The first row of a file, and every row while the disk refuses them, goes to the system at
    // once, so a full disk is met by the row that meets it, as without a buffer.
    const bool direct = m_direct || (m_size == 0 && m_buffer.isEmpty());
    if (direct || m_buffer.size() + bytes.size() > m_capacity) {
        WriteResult r = flush();
        if (r.ok && (direct || bytes.size() >= m_capacity))
            r = writeThrough(bytes.constData(), bytes.size());
        else if (r.ok)
            m_buffer.append(bytes);
        m_direct = !r.ok;
        return r;
    }
    m_buffer.append(bytes);
    return WriteResult::success();
}

WriteResult SystemOutputFile::writeRow(QByteArrayView head, QByteArrayView line, QByteArrayView end) {
    const qsizetype size = head.size() + line.size() + end.size();
    // The rows write() would only add to the buffer; the others take its path.
    if (m_fd < 0 || m_direct || (m_size == 0 && m_buffer.isEmpty()) || m_buffer.size() + size > m_capacity)
        return OutputFile::writeRow(head, line, end);
    m_buffer.append(head).append(line).append(end);
    return WriteResult::success();
}

WriteResult SystemOutputFile::close() {
    if (m_fd < 0)
        return WriteResult::success();
    const WriteResult flushed = flush();
    m_buffer.clear();
    const int rc = ::close(m_fd);
    const int err = errno;
    m_fd = -1;
    if (!flushed.ok)
        return flushed;
    // Linux releases the descriptor even when close reports an error; EINTR is not a failure.
    if (rc != 0 && err != EINTR)
        return WriteResult::failure(err);
    return WriteResult::success();
}
