#pragma once

#include "platform/PartFiles.h"
#include "run/FileOps.h"
#include "run/OutputFile.h"

#include <QFileInfo>

#include <functional>
#include <memory>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

// The clean-up another copy of the program makes at its start, run in a process of its own over
// one folder: the number of files it removed, -1 when it could not run.
inline int sweepFromAnotherProcess(const QString& folder) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(qMin(int(PartFiles::removeLeftovers(folder, false).size()), 100));
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Passes writes to a real file but fails the k-th write (from 1, counted over the file's life)
// with the chosen errno, writing nothing of it.
class FailingFile : public OutputFile {
public:
    FailingFile(std::unique_ptr<OutputFile> inner, int failAt, int sysErrno, int* counter = nullptr)
        : m_inner(std::move(inner)), m_failAt(failAt), m_errno(sysErrno), m_counter(counter ? counter : &m_own) {}
    WriteResult open(const QString& path) override {
        m_path = path;
        return m_inner->open(path);
    }
    WriteResult write(const QByteArray& bytes) override {
        if (++*m_counter == m_failAt)
            return WriteResult::failure(m_errno);
        return m_inner->write(bytes);
    }
    WriteResult close() override {
        const WriteResult r = m_inner->close();
        if (afterClose)
            afterClose(m_path);
        return r;
    }
    // Runs once the file is closed, before its writer puts it in place.
    std::function<void(const QString& path)> afterClose;
    bool isOpen() const override { return m_inner->isOpen(); }

private:
    std::unique_ptr<OutputFile> m_inner;
    int m_failAt;
    int m_errno;
    int m_own = 0;
    int* m_counter;
    QString m_path;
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
    // Another copy's start sweeps the folder of each file closed, before the file is put in place:
    // sweeps counts them, sweptElsewhere what they removed.
    bool sweepAtClose = false;
    int sweeps = 0;
    int sweptElsewhere = 0;
    // Each file in place before the call that hands it over returns, so that the window's events
    // come as often however long the disk takes (a test that compares them between runs).
    bool placeAtOnce = false;
    // Runs on the file operations' thread as each file is about to be synced and renamed over
    // its target (a slow disk waits here): an errno fails it there, as a failed sync would, 0
    // puts it in place.
    std::function<int(const QString& target)> onPlace;

    std::unique_ptr<OutputFile> newOutputFile() override {
        auto file = std::make_unique<FailingFile>(m_real.newOutputFile(), failWriteAt, sysErrno, &writes);
        if (sweepAtClose)
            file->afterClose = [this](const QString& path) {
                ++sweeps;
                sweptElsewhere += sweepFromAnotherProcess(QFileInfo(path).absolutePath());
            };
        return file;
    }
    WriteResult copyFile(const QString& from, const QString& to) override {
        if (++copies == failCopyAt)
            return WriteResult::failure(sysErrno);
        return m_real.copyFile(from, to);
    }
    // Counted with the copies; the part files are placed as the program places them, a failed
    // copy failing in its turn.
    void placeCopy(const QString& from, const QString& to, Placed placed, const Meanwhile& meanwhile) override {
        if (++copies == failCopyAt) {
            const std::lock_guard lock(m_mutex);
            m_failing = to;
        }
        m_real.placeCopy(from, to, std::move(placed), meanwhile);
        if (placeAtOnce)
            m_real.settle({});
    }
    void placeLater(WholeFile file, Placed placed, const Meanwhile& meanwhile) override {
        m_real.placeLater(std::move(file), std::move(placed), meanwhile);
        if (placeAtOnce)
            m_real.settle({});
    }
    void collect() override { m_real.collect(); }
    void settle(const Meanwhile& meanwhile) override { m_real.settle(meanwhile); }
    std::optional<Failure> failure() const override { return m_real.failure(); }
    void answer(bool goOn) override { m_real.answer(goOn); }

private:
    WriteResult place(WholeFile& file) {
        const QString target = file.target();
        int err = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_failing.isEmpty() && m_failing == target) {
                err = sysErrno;
                m_failing.clear();
            }
        }
        if (!err && onPlace)
            err = onPlace(target);
        if (!err)
            return file.place(true);
        file.discard();
        return WriteResult::failure(err);
    }

    std::mutex m_mutex;
    QString m_failing; // under m_mutex: the target of the copy that fails
    // Last: its thread ends before the rest of these goes.
    SystemFileOps m_real{SystemOutputFile::DefaultCapacity, [this](WholeFile& file) { return place(file); }};
};
