#include "platform/ProgramFolderLock.h"

#include "platform/ProgramFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProgramFolderLock::ProgramFolderLock(const QString& folder) {
    const QString dir = folder.trimmed().isEmpty() ? ProgramFolder::path() : withTrailingSeparator(folder);
    const QByteArray path = QFile::encodeName(dir + QString::fromLatin1(FileName));
    int fd;
    do {
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ProgramFolderLock::~ProgramFolderLock() {
    // Closing the descriptor releases the lock; the file stays for the next run.
    if (m_fd >= 0)
        ::close(m_fd);
}

ExclusiveRun::ExclusiveRun(const QString& name, const QString& programFolder) {
    m_run.emplace(name);
    if (!m_run->active()) {
        m_run.reset();
        return;
    }
    m_lock.emplace(programFolder);
    if (!m_lock->held()) {
        m_lock.reset();
        m_run.reset();
    }
}

QString ExclusiveRun::refusedText(WindowLanguage lang) {
    return pickText(lang,
                    QStringLiteral("Нельзя начать: другая копия программы с той же папкой программы (или этот же "
                                   "экземпляр) сейчас выполняет экспорт. Дождитесь его окончания или остановите его !"),
                    QStringLiteral("Cannot start: another copy of the program on the same program folder (or this "
                                   "one) is exporting now. Wait for it to end or stop it !"));
}
