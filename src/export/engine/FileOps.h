#pragma once

#include "export/engine/OutputFile.h"

#include <QString>

#include <memory>

// File work of a run that tests may make fail: new output files, copies and renames.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual std::unique_ptr<OutputFile> newOutputFile() = 0;
    // Copies a regular file over the target (overwriting). The target is written beside itself and
    // renamed into place, so a failure leaves an earlier target whole.
    virtual WriteResult copyFile(const QString& from, const QString& to) = 0;
    // As copyFile, for a file the caller replaces rather than rewrites before it writes it again
    // (a part's temporary file): the target may become a second name of `from`, put in place by
    // the same rename, so nothing is copied.
    virtual WriteResult placeCopy(const QString& from, const QString& to) { return copyFile(from, to); }
    // Renames over an existing target.
    virtual WriteResult renameFile(const QString& from, const QString& to) = 0;
};

// Removes the ".<stem>_<n>.csv.tarvelo-XXXXXX" files that part copies killed half-way left in an
// export folder; copies under way and every name an operator may have given a file stay. Returns
// how many went.
int removeCopyLeftovers(const QString& folder);

class SystemFileOps : public FileOps {
public:
    std::unique_ptr<OutputFile> newOutputFile() override;
    WriteResult copyFile(const QString& from, const QString& to) override;
    // A second name where the source is a regular file of this process's own with no other name,
    // on the target's file system, with the mode a new file gets: the target then ends as a copy
    // would. Otherwise a copy.
    WriteResult placeCopy(const QString& from, const QString& to) override;
    WriteResult renameFile(const QString& from, const QString& to) override;
};
