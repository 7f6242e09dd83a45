#pragma once

#include <QString>

#include <sys/types.h>

// Another program process, as far as a lock file can tell: a child process that takes an
// exclusive flock on a file and holds it until it is killed.
class LockHolder {
public:
    // Returns once the child holds the lock (false when it could not take it).
    bool start(const QString& lockFile);
    // SIGKILL, as when the program is killed; the kernel drops its lock.
    void kill();
    ~LockHolder() { kill(); }

private:
    pid_t m_pid = -1;
};
