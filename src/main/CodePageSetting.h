#pragma once

#include <QString>

class IniFile;

// The 8-bit code page of every ANSI file (CSV tables, lists, logs, the settings file itself),
// kept in a section of its own of the settings file so that a file of the Windows program, which
// has no such section, reads as windows-1251.
namespace CodePageSetting {
inline const char* const Section = "SETANSI";
inline const char* const Key = "CODEPAGE";

// Reads the key and makes it the program's code page before anything else of the file is
// decoded. Missing, empty or unknown: windows-1251 (an unknown name is reported once as a warning).
void apply(const QString& settingsPath);
// Writes the code page in force, so the operator finds the key to change.
void save(IniFile& ini);
} // namespace CodePageSetting
