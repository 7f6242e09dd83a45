#include "run/FileOps.h"

#include "platform/PartFiles.h"
#include "platform/WorkQueue.h"
#include "run/Clock.h"
#include "run/RunLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Gives `out` the part as a second name of `from` under its hidden name, in place of the copy's
// new file (removed here); the source's descriptor, locked, goes with it, so that the clean-up of
// leftovers leaves the name alone up to its rename. False: nothing changed but the hidden file
// gone; the copy goes on.
bool linkBeside(Fd& in, const struct stat& source, const QByteArray& from, PartFiles::HeldFile& out,
                const QString& to) {
    const QByteArray tmpName = out.name();
    out.discard();
    if (::flock(in.fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (::link(from.constData(), tmpName.constData()) != 0)
        return false;
    struct stat linked {};
    // The name may have come to another file since it was opened.
    if (::lstat(tmpName.constData(), &linked) == 0 && linked.st_dev == source.st_dev &&
        linked.st_ino == source.st_ino) {
        out.adopt(std::exchange(in.fd, -1), tmpName, to);
        return true;
    }
    ::unlink(tmpName.constData());
    return false;
}

// The copy of `from` whole beside `to`, held in `out` for its rename; a table's part (mayLink) may
// be a second name of it instead.
WriteResult copyBeside(const QString& fromPath, const QString& toPath, bool mayLink, PartFiles::HeldFile& out) {
    const QByteArray from = QFile::encodeName(fromPath);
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

    if (!out.create(toPath))
        return WriteResult::failure(errno);
    if (mayLink && linkEndsAsCopy(from, st, out.descriptor())) {
        if (linkBeside(in, st, from, out, toPath))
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

// The files put in place on the disk's time: the queue's one thread takes them in turn (sync, then
// rename) and keeps what came of each for the caller's thread. A failure holds the queue: what
// waits behind it waits for the run's answer.
class SystemFileOps::Places {
public:
    struct Item {
        WholeFile file;
        Placed placed;
        QString target;
        WriteResult made; // a part that could not be made fails in its turn
    };

    explicit Places(Place place) : m_place(std::move(place)) {}

    // The thread starts with the first file and stays for the rest.
    void add(Item item, const Meanwhile& meanwhile) {
        if (!m_started) {
            m_queue.start([this] { work(); });
            m_started = true;
        }
        m_queue.put(std::move(item), meanwhile);
    }

    void collect() {
        std::deque<Done> done;
        {
            const std::lock_guard lock(m_mutex);
            done.swap(m_done);
        }
        for (Done& d : done)
            if (d.placed)
                d.placed(d.result);
    }

    void settle(const Meanwhile& meanwhile) {
        if (m_started)
            m_queue.settle(meanwhile);
        collect();
    }

    std::optional<Failure> failure() const {
        const std::lock_guard lock(m_mutex);
        return m_failure;
    }

    void answer(bool goOn) {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_failure)
                return;
            m_failure.reset();
        }
        if (!goOn)
            m_queue.clear();
        m_queue.release();
    }

private:
    struct Done {
        Placed placed;
        WriteResult result;
    };

    void work() {
        while (std::optional<Item> item = m_queue.take()) {
            WriteResult result = item->made;
            if (result.ok)
                result = m_place ? m_place(item->file) : item->file.place(true);
            // Held before the failure shows: an answer never comes before its hold.
            if (!result.ok)
                m_queue.hold();
            const std::lock_guard lock(m_mutex);
            if (!result.ok)
                m_failure = Failure{item->target, result};
            m_done.push_back({std::move(item->placed), std::move(result)});
        }
    }

    Place m_place;
    bool m_started = false; // the caller's
    mutable std::mutex m_mutex;
    std::deque<Done> m_done;          // under m_mutex
    std::optional<Failure> m_failure; // under m_mutex
    WorkQueue<Item> m_queue{Waiting}; // last: its thread ends before the rest goes
};

SystemFileOps::SystemFileOps(qsizetype fileBuffer, Place place)
    : m_fileBuffer(fileBuffer), m_places(std::make_unique<Places>(std::move(place))) {}

SystemFileOps::~SystemFileOps() = default;

std::unique_ptr<OutputFile> SystemFileOps::newOutputFile() {
    return std::make_unique<SystemOutputFile>(m_fileBuffer);
}

WriteResult SystemFileOps::copyFile(const QString& from, const QString& to) {
    PartFiles::HeldFile out;
    const WriteResult r = copyBeside(from, to, false, out);
    if (!r.ok)
        return r;
    return out.place() ? WriteResult::success() : WriteResult::failure(errno);
}

void SystemFileOps::placeCopy(const QString& from, const QString& to, Placed placed, const Meanwhile& meanwhile) {
    PartFiles::HeldFile out;
    const WriteResult r = copyBeside(from, to, true, out);
    m_places->add({WholeFile(std::move(out)), std::move(placed), to, r}, meanwhile);
}

void SystemFileOps::placeLater(WholeFile file, Placed placed, const Meanwhile& meanwhile) {
    QString target = file.target();
    m_places->add({std::move(file), std::move(placed), std::move(target), WriteResult::success()}, meanwhile);
}

void SystemFileOps::collect() {
    m_places->collect();
}

void SystemFileOps::settle(const Meanwhile& meanwhile) {
    m_places->settle(meanwhile);
}

std::optional<FileOps::Failure> SystemFileOps::failure() const {
    return m_places->failure();
}

void SystemFileOps::answer(bool goOn) {
    m_places->answer(goOn);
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
