#pragma once

#include "run/ExportLog.h"

#include <QString>

#include <functional>

class IdFilter;

// A list of ids, one decimal id per line (vehicle types or articles), as the operator makes it from
// an exported table: 8-bit text in the ANSI code page, lines ended by CR LF or LF. The export run,
// the site build and the eBay tables read their lists here.
namespace IdListFile {

// A list is there to read: the path names a file, not a folder.
bool exists(const QString& path);

struct Counts {
    int lines = 0; // every line of the file
    int taken = 0; // lines whose id the caller took
};
// Reads the file line by line; a line that reads as an integer (leading blanks, a sign, digits)
// goes to take, which says whether its id counts. Throws ExportError when the file cannot be
// opened or read.
Counts read(const QString& path, const std::function<bool(qint64 id)>& take);

// Where a load writes its lines: the export log indents them by three blanks, the site's run log
// not at all. The site build reports a list it cannot read as not found; the export run ends.
struct LoadLog {
    std::function<void(const QString&)> append;
    QString indent;
    bool unreadableIsMissing = false;
};

// Loads a list into the filter of its kind: ids outside [min, max] of the filter's range are
// skipped, duplicates count each time. True when the filter is on. A missing file, or one without
// a valid id, logs its line and leaves the filter with no list (the caller unticks the list's
// box). A file that exists but cannot be read throws ExportError (the filter then has no list),
// unless the log takes it as missing.
bool load(const QString& path, IdFilter& filter, const LoadLog& log);
// The export run's load, into its log.
bool load(const QString& path, IdFilter& filter, ExportLog& log);

} // namespace IdListFile
