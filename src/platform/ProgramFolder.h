#pragma once

#include <QString>

// The program folder: the executable's folder when it is writable, else the per-user data
// folder (created on first use). The settings file, TempFile.txt and LogVelkoran.txt live here.
namespace ProgramFolder {
// The settings file of the program, in this folder.
inline constexpr char SettingsFileName[] = "SetAdminDorventa.ini";
// With a trailing '/'.
QString path();
// Full path of a file in the program folder.
QString file(const QString& name);
// Tests point the program folder at a temporary one; an empty text restores the real rule.
void setOverride(const QString& folder);
} // namespace ProgramFolder

// Appends the platform separator to a folder when it is missing; an empty (after trimming)
// folder stays empty, so callers can treat it as "no folder".
QString withTrailingSeparator(const QString& folder);
