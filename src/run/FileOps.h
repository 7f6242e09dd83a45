#pragma once

#include "platform/PartFiles.h"
#include "platform/WindowLanguage.h"
#include "run/OutputFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QDateTime;
class RunLog;

// File work of a run that tests may make fail: new output files, copies and renames.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual std::unique_ptr<OutputFile> newOutputFile() = 0;
    // Copies a regular file over the target (overwriting). The target is written beside itself and
    // renamed into place, so a failure leaves an earlier target whole. Copies come by the thousand
    // into one folder: the run that makes them removes the leftovers of killed copies from its
    // folders once (PartFiles::removeLeftovers), not each copy.
    virtual WriteResult copyFile(const QString& from, const QString& to) = 0;
    // As copyFile, for a file the caller replaces rather than rewrites before it writes it again
    // (a table's part in its temporary file): the target may become a second name of `from`, put
    // in place by the same rename, so nothing is copied. The bytes reach the disk before the
    // rename, as a power cut must not leave an empty table where a whole one stood; copies by the
    // thousand (pictures) go through copyFile, which does not wait for the disk.
    virtual WriteResult placeCopy(const QString& from, const QString& to) { return copyFile(from, to); }
};

// One line per leftover of a killed write that a clean-up removed, as the log's dated lines
// read: the date and time, three blanks, the text. Given the folder the clean-up swept, more
// than one make a single line of their number and the folder (a killed site build leaves a page
// per vehicle type).
void logRemovedLeftovers(RunLog& log, const QDateTime& when, WindowLanguage lang, const QStringList& paths,
                         const QString& folder = {});

// A file written whole beside its target, as the part copies are: a PartFiles::HeldFile, held
// while it exists here so that the clean-up of leftovers leaves it alone, and renamed over the
// target by place() alone. Dropped or discarded unplaced, it goes, and an earlier target stays as
// it was; a killed writer leaves only the hidden name, which the next write of the target (or its
// run's clean-up) removes. It may be kept (moved) past its writing, up to its turn to be placed.
class WholeFile {
public:
    // Who removes the leftovers of killed writes of the target: this file, before it is made, or
    // the run, once for its folders (files by the thousand in one folder).
    enum class Leftovers { RemoveFirst, RemovedByRun };

    // Makes the hidden file (empty, the mode a new file gets) beside target, once the target's
    // leftovers are gone when asked (removedLeftovers(), for the writer's log).
    WriteResult create(const QString& target, Leftovers leftovers = Leftovers::RemoveFirst);
    // Made held by the run's lock, for files kept by the thousand up to their turn; the run
    // removes the leftovers.
    WriteResult create(const QString& target, const PartFiles::RunLock& lock);
    const QStringList& removedLeftovers() const { return m_removed; }
    // The hidden name, for a writer that opens the file itself; empty when none was made.
    QString path() const { return m_file.path(); }
    bool exists() const { return m_file.exists(); }
    // Renames the file over the target, its bytes first on the disk when durable (a table, not a
    // page or a picture); after a failure the file is gone and the target as it was.
    WriteResult place(bool durable = false);
    void discard() { m_file.discard(); }

private:
    PartFiles::HeldFile m_file;
    QStringList m_removed;
};

// The bytes as a new file beside target through an output file of the run's (its faults), left
// held in `staged` for place(), by the run's lock when given; a failure leaves nothing. The run
// removes the leftovers.
WriteResult stageWholeFile(FileOps& files, WholeFile& staged, const QString& target, const QByteArray& bytes,
                           const PartFiles::RunLock* lock = nullptr);

class SystemFileOps : public FileOps {
public:
    // Bytes each new output file gathers before it hands them to the system; 0 hands every write
    // over at once, for a writer that gathers its lines itself.
    explicit SystemFileOps(qsizetype fileBuffer = SystemOutputFile::DefaultCapacity) : m_fileBuffer(fileBuffer) {}
    std::unique_ptr<OutputFile> newOutputFile() override;
    WriteResult copyFile(const QString& from, const QString& to) override;
    // A second name where the source is a regular file of this process's own with no other name,
    // on the target's file system, with the mode a new file gets: the target then ends as a copy
    // would. Otherwise a copy.
    WriteResult placeCopy(const QString& from, const QString& to) override;

private:
    qsizetype m_fileBuffer;
};
