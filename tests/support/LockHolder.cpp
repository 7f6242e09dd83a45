#include "LockHolder.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

bool LockHolder::start(const QString& lockFile) {
    const QByteArray path = QFile::encodeName(lockFile);
    int ready[2];
    if (::pipe(ready) != 0)
        return false;
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only async-signal-safe calls here.
        ::close(ready[0]);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0666);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char ok = '0';
    const bool got = m_pid > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
    ::close(ready[0]);
    return got;
}

void LockHolder::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
