#pragma once

#include <QByteArray>
#include <QList>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <utility>

// The files synced while a test watches, for a test that takes the process's fsync (and so gets
// an executable of its own): each file, and whether the watched name already gave it then.
struct SyncWatch {
    QByteArray target;
    QList<std::pair<ino_t, bool>> synced; // inode, and whether the target named it then
    std::function<void()> before = {};    // runs first, on the syncing thread (a slow disk)

    static inline SyncWatch* current = nullptr;

    // The test's fsync: what the watch records, then the system's.
    static int fsync(int fd) {
        struct stat opened {}, named {};
        if (current && current->before)
            current->before();
        if (current && ::fstat(fd, &opened) == 0)
            current->synced.append({opened.st_ino, ::stat(current->target.constData(), &named) == 0 &&
                                                       named.st_ino == opened.st_ino && named.st_dev == opened.st_dev});
        return int(::syscall(SYS_fsync, fd));
    }
};
