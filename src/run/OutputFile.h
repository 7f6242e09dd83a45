#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cerrno>

// The outcome of a write: the system's error number and text, taken at once.
struct WriteResult {
    bool ok = true;
    int sysErrno = 0;
    QString text;

    static WriteResult success() { return {}; }
    static WriteResult failure(int err);
    // The errors the program treats as a full disk (the prompt on a failed row).
    bool diskFull() const { return !ok && (sysErrno == ENOSPC || sysErrno == EDQUOT); }
};

// A file written by a run, one call per whole row (or header). A failure is reported by a write
// call, and the file then ends after a whole row: no call leaves part of its bytes in it.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Creates the file or empties an existing one.
    virtual WriteResult open(const QString& path) = 0;
    // All of the bytes or a failure; a failed write leaves no part of its bytes in the file.
    virtual WriteResult write(const QByteArray& bytes) = 0;
    // One row given in pieces (the part's header before its first row, the line, its end), as
    // one write of them joined.
    virtual WriteResult writeRow(QByteArrayView head, QByteArrayView line, QByteArrayView end);
    virtual WriteResult close() = 0;
    virtual bool isOpen() const = 0;
};

// A file on a POSIX descriptor whose rows are gathered in a buffer and go to the system when it
// is full (one system call per row cost more than the rows themselves). The first row of a file
// goes at once. When the system refuses the buffer (a full disk), the file is cut back to the end
// of the last whole row that reached it, the write that wanted room reports the failure and its
// row is not taken, and the rows held in the buffer stay for the next attempt; until a write
// succeeds again, every write goes to the system at once (held rows first), so each row that
// meets the full disk reports it. close() reports a failure of its own when held rows still
// cannot be written. A capacity of 0 writes every row at once.
class SystemOutputFile : public OutputFile {
public:
    static constexpr qsizetype DefaultCapacity = 1 << 20;

    explicit SystemOutputFile(qsizetype capacity = DefaultCapacity);
    ~SystemOutputFile() override;
    WriteResult open(const QString& path) override;
    WriteResult write(const QByteArray& bytes) override;
    // Into the buffer without joining the pieces first, where they fit.
    WriteResult writeRow(QByteArrayView head, QByteArrayView line, QByteArrayView end) override;
    WriteResult close() override;
    bool isOpen() const override { return m_fd >= 0; }

protected:
    // The system's write: tests fill the disk at a chosen byte through it.
    virtual long systemWrite(int fd, const char* data, size_t size);

private:
    WriteResult writeThrough(const char* data, qsizetype size);
    WriteResult flush();

    int m_fd = -1;
    qint64 m_size = 0; // bytes in the file, all of them whole rows
    qsizetype m_capacity;
    QByteArray m_buffer;
    bool m_direct = false; // the last write failed
};
