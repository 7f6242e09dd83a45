#pragma once

#include <QSaveFile>

// Puts a QSaveFile in place only when every byte reached the disk. QSaveFile::commit() does not
// notice a failure of the last buffered write, made when it closes the file (a small file on a
// full disk): it reports success and puts an empty or cut file in place of the earlier one.
// Flushing first makes that failure the flush's: errorString() tells why, and the earlier file
// stays (the temporary file goes when the QSaveFile does).
inline bool commitSaveFile(QSaveFile& file) {
    return file.flush() && file.commit();
}
