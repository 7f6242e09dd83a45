#pragma once

#include "platform/WindowLanguage.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Files written beside their final name and renamed into place when whole. Their names carry the
// program's mark (hidden, ".tarvelo-" and six letters and digits or "part" at the end), so that
// what a killed writer left behind can be told from the operator's own files and removed.
//
// One rule for every writer: a hidden file of createHidden is locked (flock) from its creation
// for as long as its writer lives, up to its rename, and the kernel drops the lock of a killed
// process; so a marked file that nobody holds is a leftover, whichever copy of the program made
// it. A new write of a target first removes that target's leftovers, a run its folders', the
// program's start the program folder's. The fixed names of pathFor carry no lock: only the run
// that writes them, or a sweep that knows no other run may, takes them.
namespace PartFiles {

inline constexpr const char* Suffix = ".tarvelo-part";

// "<folder>/.<name>.tarvelo-part" for "<folder>/<name>".
QString pathFor(const QString& target);
// True for a name that pathFor gives (a bare file name).
bool isPartName(const QString& fileName);

// Which marked names a sweep may take: all of them, or only those whose writers lock them (when
// a writer of the fixed names may be at work elsewhere).
enum class Marks { All, Locked };

// Removes the marked files in the folder (and its sub-folders when asked) that stand for a final
// name `targets` matches whole (any name when it has no pattern) and that nobody holds; returns
// their paths, sorted. Symbolic links are not followed; other files are never touched.
QStringList removeLeftovers(const QString& folder, bool subFolders, const QRegularExpression& targets = {},
                            Marks marks = Marks::All);
// The leftovers of one target: what a new write of it removes first.
QStringList removeLeftoversOf(const QString& target);

// Creates a new file beside the target under a fresh hidden name with the program's mark,
// ".<name>.tarvelo-XXXXXX" (six random letters and digits), locked, and gives its descriptor,
// opened for writing, and its name. The lock lasts while a descriptor of that opening stays open:
// a writer that closes the file before its rename keeps a duplicate up to the rename. Its mode is
// the one a new file gets under the process's umask, or owner-only read and write when asked (the
// kernel applies the umask: it is never changed, as other threads may be creating files
// meanwhile). -1 with errno set when no file could be made.
int createHidden(const QString& target, QByteArray* name, bool ownerOnly = false);

// The log line's text for a removed leftover.
QString removedText(const QString& path, WindowLanguage lang);

} // namespace PartFiles
