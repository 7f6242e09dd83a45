#pragma once

#include "run/FileOps.h"
#include "run/OutputFile.h"

#include <memory>

// Passes writes to a real file but fails the k-th write (from 1, counted over the file's life)
// with the chosen errno, writing nothing of it.
class FailingFile : public OutputFile {
public:
    FailingFile(std::unique_ptr<OutputFile> inner, int failAt, int sysErrno, int* counter = nullptr)
        : m_inner(std::move(inner)), m_failAt(failAt), m_errno(sysErrno), m_counter(counter ? counter : &m_own) {}
    WriteResult open(const QString& path) override { return m_inner->open(path); }
    WriteResult write(const QByteArray& bytes) override {
        if (++*m_counter == m_failAt)
            return WriteResult::failure(m_errno);
        return m_inner->write(bytes);
    }
    WriteResult close() override { return m_inner->close(); }
    bool isOpen() const override { return m_inner->isOpen(); }

private:
    std::unique_ptr<OutputFile> m_inner;
    int m_failAt;
    int m_errno;
    int m_own = 0;
    int* m_counter;
};

// The real file operations, with the k-th copy or the k-th write (over all
// files it made) failing with a chosen errno. 0 fails nothing.
class FaultyFileOps : public FileOps {
public:
    int failCopyAt = 0;
    int failWriteAt = 0;
    int sysErrno = EIO;
    int copies = 0;
    int writes = 0;

    std::unique_ptr<OutputFile> newOutputFile() override {
        return std::make_unique<FailingFile>(m_real.newOutputFile(), failWriteAt, sysErrno, &writes);
    }
    WriteResult copyFile(const QString& from, const QString& to) override {
        if (++copies == failCopyAt)
            return WriteResult::failure(sysErrno);
        return m_real.copyFile(from, to);
    }
    // Counted with the copies; the part files are placed as the program places them.
    WriteResult placeCopy(const QString& from, const QString& to) override {
        if (++copies == failCopyAt)
            return WriteResult::failure(sysErrno);
        return m_real.placeCopy(from, to);
    }

private:
    SystemFileOps m_real;
};
