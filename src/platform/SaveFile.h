#pragma once

#include "platform/PartFiles.h"

#include <QFile>
#include <QString>
#include <QStringList>

// A file written whole, the one way the program puts a file in place: the bytes go to a new file
// beside the target under a hidden name with the program's mark (PartFiles::HeldFile), which
// commit() renames over the target once every byte reached the disk (synced first); anything else
// (a failed write, a file never committed) removes it and leaves the earlier target whole. Opening
// first removes what killed writes of the target left (removedLeftovers()); the hidden file stays
// held up to its rename, so that no clean-up takes it meanwhile. The file put in
// place has the mode a new file gets under the umask, whatever the mode of the file it replaces
// and never a temporary file's private one; a file holding secrets asks for owner-only.
// A symbolic link as the target has the file it names replaced, and stays a link. While open,
// fileName() is empty (the file is open on its descriptor): name the file by targetName().
class SaveFile : public QFile {
public:
    enum class Access { Shared, OwnerOnly };

    explicit SaveFile(const QString& target, Access access = Access::Shared);
    ~SaveFile() override;

    // Write-only; opening creates the hidden file.
    bool open(OpenMode mode) override;
    // Puts the file in place; false with errorString() saying why, the hidden file then gone.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancelWriting();
    // Where the hidden file cannot be made (a folder the operator may write files in but not
    // create them), writes the target itself: a failure may then leave it cut.
    void setDirectWriteFallback(bool on) { m_directFallback = on; }

    const QString& targetName() const { return m_target; }
    // The leftovers of the target that the last open() removed, for the writer's log.
    const QStringList& removedLeftovers() const { return m_removed; }

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    void nameSystemReason(int sysErrno);

    QString m_target;
    QString m_final; // the target, past a symbolic link
    PartFiles::HeldFile m_hidden; // its lock outlives the close, up to the rename
    QStringList m_removed;
    Access m_access;
    bool m_directFallback = false;
    bool m_direct = false;
};
