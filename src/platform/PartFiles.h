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

} // namespace PartFiles
