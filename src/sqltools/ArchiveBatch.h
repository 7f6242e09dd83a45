#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "ArchivedSelectFiles.bat": one line per file, 'winrar a "<folder><name>.ZIP" "<folder><name>"',
// CR LF, 8-bit. Percent signs are doubled so that cmd takes the names literally; a name that cmd
// cannot take inside double quotes (a quote or a line break in it) gets no line.
QByteArray archiveBatchText(const QString& folder, const QStringList& names);

constexpr const char* ArchiveBatchName = "ArchivedSelectFiles.bat";
