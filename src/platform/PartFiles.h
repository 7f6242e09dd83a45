#pragma once

#include <QString>

// Files written beside their final name and renamed into place when whole. Their names carry the
// program's mark (hidden, ".tarvelo-part" at the end), so that what a killed run left behind can be
// told from the operator's own files and removed at the next run.
namespace PartFiles {

inline constexpr const char* Suffix = ".tarvelo-part";

// "<folder>/.<name>.tarvelo-part" for "<folder>/<name>".
QString pathFor(const QString& target);
// True for a name that pathFor gives (a bare file name).
bool isPartName(const QString& fileName);
// Removes the marked files in the folder, and in its sub-folders when asked; returns how many.
// Symbolic links are not followed; other files are never touched.
int removeLeftovers(const QString& folder, bool subFolders);

// Creates a new file beside the target under a fresh hidden name with the program's mark,
// ".<name>.tarvelo-XXXXXX" (six random letters and digits), and gives its descriptor, opened for
// writing, and its name. Its mode is the one a new file gets under the process's umask, or
// owner-only read and write when asked (the kernel applies the umask: it is never changed, as
// other threads may be creating files meanwhile). -1 with errno set when no file could be made.
int createHidden(const QString& target, QByteArray* name, bool ownerOnly = false);
// Removes the files createHidden made for the target and a kill left behind; only for a target
// that nothing else writes meanwhile. Returns how many went.
int removeHiddenOf(const QString& target);

} // namespace PartFiles
