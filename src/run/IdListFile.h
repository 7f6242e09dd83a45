#pragma once

#include <QString>

class ExportLog;
class IdFilter;

// A list of ids, one decimal id per line (vehicle types or articles), loaded into the filter of
// its kind. Lines that are no integer and ids outside [min, max] of the filter's range are
// skipped; duplicates count each time.
namespace IdListFile {
// True when the filter is on. A missing file, or one without a valid id, logs its line and
// leaves the filter with no list (the caller unticks the list's box). A file that exists but
// cannot be read throws ExportError.
bool load(const QString& path, IdFilter& filter, ExportLog& log);
} // namespace IdListFile
