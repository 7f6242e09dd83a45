#pragma once

#include "platform/RunGuard.h"
#include "platform/WindowLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

// An exclusive lock on "TempFile.lock" in a program folder. Runs that write the program folder's
// temporary files ("TempFile.txt" and its siblings) hold it, so a second copy of the program on
// the same folder cannot write over them. The kernel releases it when the process ends, however
// it ends; a lock file left behind by a killed process locks nothing.
class ProgramFolderLock {
public:
    static constexpr const char* FileName = "TempFile.lock";

    // Tries once, without waiting; the program folder when folder is empty.
    explicit ProgramFolderLock(const QString& folder = {});
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The one sweep of the program folder (the start's, a self-update's): the marked files that
// killed writes left there (the settings, TempFile.txt's siblings, logs, downloads) and that
// nobody holds, whichever copy of the program runs meanwhile; their paths.
QStringList removeProgramFolderLeftovers(const QString& folder = {});

// One long run: refused while another run of this program is under way (RunGuard) or while
// another copy of the program holds the program folder's lock.
class ExclusiveRun {
public:
    // Marks nothing and holds nothing when it is refused.
    ExclusiveRun(const QString& name, const QString& programFolder = {});
    bool active() const { return m_lock.has_value(); }

    // What a refused start tells the operator.
    static QString refusedText(WindowLanguage lang);

private:
    std::optional<ScopedRun> m_run;
    std::optional<ProgramFolderLock> m_lock; // taken only when the run is let in
};
