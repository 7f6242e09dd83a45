#pragma once

#include "platform/PartFiles.h"
#include "platform/WindowLanguage.h"
#include "run/OutputFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QDateTime;
class RunLog;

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

    WholeFile() = default;
    // A file made beside its target by other means (a table part's second name).
    explicit WholeFile(PartFiles::HeldFile file) : m_file(std::move(file)) {}

    // Makes the hidden file (empty, the mode a new file gets) beside target, once the target's
    // leftovers are gone when asked (removedLeftovers(), for the writer's log).
    WriteResult create(const QString& target, Leftovers leftovers = Leftovers::RemoveFirst);
    // Made held by the run's lock, for files kept by the thousand up to their turn; the run
    // removes the leftovers.
    WriteResult create(const QString& target, const PartFiles::RunLock& lock);
    const QStringList& removedLeftovers() const { return m_removed; }
    // The hidden name, for a writer that opens the file itself; empty when none was made.
    QString path() const { return m_file.path(); }
    QString target() const { return m_file.target(); }
    bool exists() const { return m_file.exists(); }
    // Renames the file over the target, its bytes first on the disk when durable (a table, not a
    // page or a picture); after a failure the file is gone and the target as it was.
    WriteResult place(bool durable = false);
    void discard() { m_file.discard(); }

private:
    PartFiles::HeldFile m_file;
    QStringList m_removed;
};

// File work of a run that tests may make fail: new output files, copies and renames. The run's
// thread alone calls it.
class FileOps {
public:
    // What came of a file put in place on the disk's time; run on the caller's thread.
    using Placed = std::function<void(const WriteResult&)>;
    // Runs while the caller waits for the disk (the window's events), at least every 20 ms.
    using Meanwhile = std::function<void()>;
    // A file that did not reach its name.
    struct Failure {
        QString target;
        WriteResult result;
    };

    virtual ~FileOps() = default;
    virtual std::unique_ptr<OutputFile> newOutputFile() = 0;
    // Copies a regular file over the target (overwriting). The target is written beside itself and
    // renamed into place, so a failure leaves an earlier target whole. Copies come by the thousand
    // into one folder: the run that makes them removes the leftovers of killed copies from its
    // folders once (PartFiles::removeLeftovers), not each copy. It does not wait for the disk.
    virtual WriteResult copyFile(const QString& from, const QString& to) = 0;
    // A table's part, from a file the caller replaces rather than rewrites before it writes it
    // again (its temporary file): made beside its target at once, as a second name of `from`
    // where that ends as a copy would (nothing copied), and then put in place as placeLater()
    // puts a file; a part that cannot be made fails in its turn.
    virtual void placeCopy(const QString& from, const QString& to, Placed placed, const Meanwhile& meanwhile) = 0;
    // A whole file of a table: its bytes reach the disk before it is renamed over its target, as
    // a power cut must not leave an empty table where a whole one stood. The disk's time is not
    // the run's: the syncs and renames go one after another, in the order given, beside the run,
    // and placed runs at a later collect() or settle(). A few files wait at most; the caller
    // waits for room meanwhile.
    //
    // A file that fails holds back every file given after it, until the run answers (answer()):
    // no later file reaches its name before the run had its say, and the caller no longer waits
    // for room meanwhile.
    virtual void placeLater(WholeFile file, Placed placed, const Meanwhile& meanwhile) = 0;
    // Runs placed of the files put in place (or failed) so far, in their order; waits for none.
    virtual void collect() = 0;
    // Waits until every file given is in place, or held back by a failure, running meanwhile, then
    // collect().
    virtual void settle(const Meanwhile& meanwhile) = 0;
    // The file that failed and holds back those after it, once it failed; none otherwise.
    virtual std::optional<Failure> failure() const = 0;
    // The run's answer to failure(): the held files go on to their names in order (true), or are
    // dropped and their earlier files stay (false). Their placed runs only when they went on.
    virtual void answer(bool goOn) = 0;
};

// The bytes as a new file beside target through an output file of the run's (its faults), left
// held in `staged` for place(), by the run's lock when given; a failure leaves nothing. The run
// removes the leftovers.
WriteResult stageWholeFile(FileOps& files, WholeFile& staged, const QString& target, const QByteArray& bytes,
                           const PartFiles::RunLock* lock = nullptr);

class SystemFileOps : public FileOps {
public:
    // How a file is put in place on the file operations' thread; tests make it fail or wait there.
    using Place = std::function<WriteResult(WholeFile& file)>;
    // Files waiting for their turn at most, each holding a descriptor.
    static constexpr std::size_t Waiting = 8;

    // fileBuffer: bytes each new output file gathers before it hands them to the system; 0 hands
    // every write over at once, for a writer that gathers its lines itself.
    explicit SystemFileOps(qsizetype fileBuffer = SystemOutputFile::DefaultCapacity, Place place = {});
    // Drops the files still waiting (their earlier files stay), held back or not, and waits for
    // the one being put in place; no placed runs any more.
    ~SystemFileOps() override;
    std::unique_ptr<OutputFile> newOutputFile() override;
    WriteResult copyFile(const QString& from, const QString& to) override;
    // A second name where the source is a regular file of this process's own with no other name,
    // on the target's file system, with the mode a new file gets: the target then ends as a copy
    // would. Otherwise a copy.
    void placeCopy(const QString& from, const QString& to, Placed placed, const Meanwhile& meanwhile) override;
    // On the one thread of these file operations.
    void placeLater(WholeFile file, Placed placed, const Meanwhile& meanwhile) override;
    void collect() override;
    void settle(const Meanwhile& meanwhile) override;
    std::optional<Failure> failure() const override;
    void answer(bool goOn) override;

private:
    class Places;
    qsizetype m_fileBuffer;
    std::unique_ptr<Places> m_places;
};
