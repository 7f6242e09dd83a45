#include "platform/PartFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace PartFiles {

namespace {

// "part" in place of the six letters is the fixed name earlier versions wrote unheld: never held
// now, so always a leftover.
const QRegularExpression& markedName() {
    static const QRegularExpression re(QStringLiteral("^\\.(.+)\\.tarvelo-(part|[A-Za-z0-9]{6})$"));
    return re;
}

// The target of a run's lock in its folder: ".lock.tarvelo-" and the run's letters and digits.
const QString LockName = QStringLiteral("lock");

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a run holds its lock. A lock that cannot be opened but is there counts as held.
bool lockHeld(const QByteArray& lock) {
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Takes the file only while nobody holds it, neither its writer nor the run's lock (when it has
// one), and only the file its name still gives: a writer that took the name meanwhile keeps it.
// A lock the file system cannot give counts as held.
bool removeUnheld(const QByteArray& path, const QByteArray& runLock) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat opened {}, named {};
    const bool gone = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && (runLock.isEmpty() || !lockHeld(runLock)) &&
                      ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::lstat(path.constData(), &named) == 0 &&
                      sameFile(opened, named) && ::unlink(path.constData()) == 0;
    ::close(fd);
    return gone;
}

// The name of a marked file beside the target, up to its six letters and digits.
QByteArray markedStem(const QString& target) {
    const QFileInfo info(target);
    return QFile::encodeName(info.path()) + "/." + QFile::encodeName(info.fileName()) + ".tarvelo-";
}

// A writer holds each of its files up to its rename, and some hold many at once (a conversion's
// script parts): the soft limit of open descriptors (often 1024) is lifted to the hard one the
// first time it is met. False when it cannot rise.
bool liftDescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return false;
    limit.rlim_cur = limit.rlim_max;
    const bool lifted = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    errno = EMFILE;
    return lifted;
}

} // namespace

QStringList removeLeftovers(const QString& folder, bool subFolders, const QRegularExpression& targets) {
    if (folder.trimmed().isEmpty())
        return {};
    const QRegularExpression whole =
        targets.pattern().isEmpty()
            ? QRegularExpression()
            : QRegularExpression(QRegularExpression::anchoredPattern(targets.pattern()), targets.patternOptions());
    QStringList removed, locks;
    QDirIterator it(folder, {QStringLiteral(".*.tarvelo-*")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::CaseSensitive,
                    subFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        const QRegularExpressionMatch m = markedName().match(it.fileName());
        if (!m.hasMatch())
            continue;
        if (!whole.pattern().isEmpty() && !whole.match(m.capturedView(1)).hasMatch())
            continue;
        // A lock goes after the files it may hold, so that no file outlives its run's lock.
        if (m.capturedView(1) == LockName) {
            locks << path;
            continue;
        }
        const QString mark = m.captured(2);
        const QByteArray runLock = mark == QLatin1String("part")
                                       ? QByteArray()
                                       : markedStem(it.fileInfo().path() + u'/' + LockName) + mark.toLatin1();
        if (removeUnheld(QFile::encodeName(path), runLock))
            removed << path;
    }
    for (const QString& lock : std::as_const(locks))
        removeUnheld(QFile::encodeName(lock), {});
    removed.sort();
    return removed;
}

QStringList removeLeftoversOf(const QString& target) {
    const QFileInfo info(target);
    return removeLeftovers(info.absolutePath(), false, QRegularExpression(QRegularExpression::escape(info.fileName())));
}

bool syncFile(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

int createHidden(const QString& target, QByteArray* name, bool ownerOnly) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray base = markedStem(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = base;
        for (int i = 0; i < 6; ++i)
            *name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
        if (fd < 0) {
            if (errno != EEXIST && errno != EINTR && !(errno == EMFILE && liftDescriptorLimit()))
                return -1;
            continue;
        }
        // A sweep may have taken the new file between its creation and the lock: then it is
        // given up for a name of its own. A file system without locks writes unlocked.
        struct stat opened {}, named {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        if (locked &&
            (::fstat(fd, &opened) != 0 || ::lstat(name->constData(), &named) != 0 || !sameFile(opened, named))) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_name(std::move(other.m_name)), m_target(std::move(other.m_target)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_fd = std::exchange(other.m_fd, -1);
        m_name = std::move(other.m_name);
        m_target = std::move(other.m_target);
    }
    return *this;
}

bool HeldFile::create(const QString& target, bool ownerOnly) {
    discard();
    m_fd = createHidden(target, &m_name, ownerOnly);
    if (m_fd < 0) {
        m_name.clear();
        return false;
    }
    m_target = QFile::encodeName(target);
    return true;
}

bool HeldFile::create(const QString& target, const RunLock& lock) {
    discard();
    const QByteArray& lockName = lock.m_file.m_name;
    if (lockName.isEmpty() || QDir::cleanPath(QFileInfo(QFile::decodeName(lockName)).absolutePath()) !=
                                  QDir::cleanPath(QFileInfo(target).absolutePath())) {
        errno = EINVAL;
        return false;
    }
    // The run's letters and digits: a name no other writer holds while its lock stands.
    const QByteArray name = markedStem(target) + lockName.right(6);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    m_name = name;
    m_target = QFile::encodeName(target);
    return true;
}

void HeldFile::adopt(int fd, const QByteArray& name, const QString& target) {
    discard();
    m_fd = fd;
    m_name = name;
    m_target = QFile::encodeName(target);
}

int HeldFile::openWriter() const {
    if (m_name.isEmpty()) {
        errno = EBADF;
        return -1;
    }
    return m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0)
                     : ::open(m_name.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
}

QString HeldFile::path() const {
    return QFile::decodeName(m_name);
}

QString HeldFile::target() const {
    return QFile::decodeName(m_target);
}

bool HeldFile::sync() {
    if (m_fd >= 0)
        return syncFile(m_fd);
    const int fd = openWriter();
    if (fd < 0)
        return false;
    const bool synced = syncFile(fd);
    const int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

bool HeldFile::place(bool durable) {
    if (m_name.isEmpty()) {
        errno = EBADF;
        return false;
    }
    if ((durable && !sync()) || ::rename(m_name.constData(), m_target.constData()) != 0) {
        const int err = errno;
        discard();
        errno = err;
        return false;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_name.clear();
    return true;
}

void HeldFile::discard() {
    if (m_name.isEmpty())
        return;
    // Removed before the lock goes: no one else may take the name for a leftover meanwhile.
    ::unlink(m_name.constData());
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_name.clear();
}

bool RunLock::create(const QString& folder) {
    return m_file.create(QDir(folder).filePath(LockName));
}

QString removedText(const QString& path, WindowLanguage lang) {
    return pickText(lang, QStringLiteral("Удалён недописанный файл прерванной записи [%1]"),
                    QStringLiteral("Removed the unfinished file of an interrupted write [%1]"))
        .arg(QDir::toNativeSeparators(path));
}

QString removedCountText(int count, const QString& folder, WindowLanguage lang) {
    return pickText(lang, QStringLiteral("Удалены недописанные файлы прерванной записи: %1 [%2]"),
                    QStringLiteral("Removed the unfinished files of interrupted writes: %1 [%2]"))
        .arg(QString::number(count), QDir::toNativeSeparators(folder));
}

} // namespace PartFiles
