#pragma once

#include "platform/WindowLanguage.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Files written beside their final name and renamed into place when whole. Their names carry the
// program's mark (hidden, ".tarvelo-" and six letters and digits at the end), so that what a
// killed writer left behind can be told from the operator's own files and removed.
//
// One rule for every marked file: its writer holds it (flock, HeldFile) from its creation up to
// its rename or removal, and the kernel drops the lock of a killed process; so a marked file that
// nobody holds is a leftover, whichever copy of the program made it, and a sweep takes only
// those. A writer that keeps files by the thousand holds them all with one lock of its run
// (RunLock), whose letters and digits their names carry. A new write of a target first removes
// that target's leftovers, a run its folders', the program's start the program folder's.
namespace PartFiles {

// Removes the marked files in the folder (and its sub-folders when asked) that stand for a final
// name `targets` matches whole (any name when it has no pattern) and that nobody holds, neither
// their writer nor the run lock their name gives; returns their paths, sorted (a run's lock it
// takes, the last of its folder, is no unfinished file and goes unsaid). Symbolic links are not
// followed; other files are never touched.
QStringList removeLeftovers(const QString& folder, bool subFolders, const QRegularExpression& targets = {});
// The leftovers of one target: what a new write of it removes first.
QStringList removeLeftoversOf(const QString& target);

// Creates a new file beside the target under a fresh hidden name with the program's mark,
// ".<name>.tarvelo-XXXXXX" (six random letters and digits), locked, and gives its descriptor,
// opened for writing, and its name. The lock lasts while a descriptor of that opening stays open.
// Its mode is the one a new file gets under the process's umask, or owner-only read and write
// when asked (the kernel applies the umask: it is never changed, as other threads may be creating
// files meanwhile). The soft limit of open descriptors is lifted to the hard one when it is met,
// as writers hold many files at once. -1 with errno set when no file could be made.
int createHidden(const QString& target, QByteArray* name, bool ownerOnly = false);

// The bytes written to the file so far reach the disk (fsync); false with errno set.
bool syncFile(int fd);

class RunLock;

// A marked file and the descriptor that holds its lock, from create() up to place() or discard()
// (the end of the object discards): the one way a writer keeps a file beside its target. The
// writer writes through openWriter() or a descriptor of its own on path(); closing its own keeps
// the lock. Moves hand the hold over.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile() { discard(); }
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // A new file beside target (createHidden), dropping one held before; false with errno set.
    // Leftovers are the caller's to sweep, once per target or once per folder.
    bool create(const QString& target, bool ownerOnly = false);
    // As create(), held by the run's lock in place of a descriptor of its own: the target lies in
    // the lock's folder (EINVAL otherwise), and the lock outlasts the file's place() or discard().
    bool create(const QString& target, const RunLock& lock);
    // A marked name made beside target by other means (a second name of a file), held by fd, a
    // locked descriptor of that file, which it takes over: placed and discarded as one created.
    void adopt(int fd, const QByteArray& name, const QString& target);
    bool exists() const { return !m_name.isEmpty(); }
    // -1 for a file the run's lock holds.
    int descriptor() const { return m_fd; }
    // A second descriptor of the file for its writer, whose close (checked) leaves the hold;
    // -1 with errno set.
    int openWriter() const;
    const QByteArray& name() const { return m_name; }
    QString path() const;
    // The name it is to take; empty before create().
    QString target() const;
    // The bytes written so far reach the disk (fsync); false with errno set.
    bool sync();
    // Renames the file over its target, its bytes first on the disk when durable, so that a power
    // cut cannot leave an empty file in place of the earlier one. False with errno set: the file
    // is then gone and the target as it was.
    bool place(bool durable = false);
    // Removes the file; the target stays as it was.
    void discard();

private:
    int m_fd = -1;
    QByteArray m_name;
    QByteArray m_target;
};

// One lock that holds every file a run makes under it in one folder, so that the run keeps one
// descriptor however many files wait for their turn (a site build stages a page per vehicle type,
// more than a limit of open descriptors allows). It is a marked file of the folder itself,
// ".lock.tarvelo-XXXXXX", held from create() to the end of the object, which removes it; the
// files made under it end in the same six letters and digits, and no sweep takes them while it
// is held. A killed run leaves it unheld, and the next sweep of the folder takes it with them.
class RunLock {
public:
    // A new lock in the folder; false with errno set.
    bool create(const QString& folder);
    bool exists() const { return m_file.exists(); }

private:
    friend class HeldFile;
    HeldFile m_file;
};

// The log line's text for a removed leftover, and for many removed from a folder.
QString removedText(const QString& path, WindowLanguage lang);
QString removedCountText(int count, const QString& folder, WindowLanguage lang);

} // namespace PartFiles
