#pragma once

#include <QDateTime>
#include <QString>

// "ImportSqlInDatabase.log" in the current directory: one log per import run, the previous
// run's kept as "old_ImportSqlInDatabase.log". Writing never fails a run.
namespace ImportLog {

inline const char* const FileName = "ImportSqlInDatabase.log";
inline const char* const OldFileName = "old_ImportSqlInDatabase.log";

// Moves the log to the old name, replacing the one before; best effort. True when there was a log.
bool rotate();
// Appends the text and CR LF in the ANSI code page; any failure is swallowed.
void WriteImportLog(const QString& text);

// The entries; sqlForm is "Include in the log of text false SQL-query". The log then reads as
// a script of comments and the failing statements.
QString fileStartRule(bool sqlForm);
QString fileStartEntry(bool sqlForm, const QDateTime& when, const QString& path);
QString failureEntry(bool sqlForm, const QDateTime& when, const QString& message, const QString& statement);
// A text of the script the import did not run (where: "[file, line n]"): a comment in both forms.
QString passedOverEntry(bool sqlForm, const QDateTime& when, const QString& where, const QString& text);
// What the import did of its own about a file: a comment in both forms.
QString noteEntry(bool sqlForm, const QDateTime& when, const QString& text);

} // namespace ImportLog
