#pragma once

#include "platform/WindowLanguage.h"
#include "run/OutputFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class FileOps;

// Names, batch files and picture bytes shared by the image export and the pictures of a list of
// articles.
namespace ImageFiles {

enum class Naming { Hex, PartNumber, ArtId }; // RadioButton1, RadioButton2, RadioButton9

// "img" under the export folder, with a trailing separator; empty when there is no export folder.
QString pictureFolder(const QString& exportFolder);

// The brand text as a folder name: "&" spelled "and", and nothing that could leave the picture
// folder (separators and control characters become "_", a name of dots only is "_"). The one
// rule for every folder named after a brand (pictures, pictures of a list, documents) and for
// every address that points into one (the shop tables and files).
QString brandFolderName(const QString& brand);

// The name part P of a picture by the naming rule.
QString namePart(Naming naming, const QString& partNumber, const QString& artId);

// The file name without extension; empty when nothing may be written for the picture.
QString fileName(Naming naming, const QString& brand, const QString& namePart);

// "." + ext, or ext alone when it already begins with a point.
QString extension(const QString& ext);

struct PicturePath {
    QString path;      // folder + name (+ ".k") + extension
    QString converted; // folder + name (+ ".k") + "." + target format
    bool writable() const { return !path.isEmpty(); }
};
// k > 0 for a further picture of the same article.
PicturePath picturePath(const QString& folder, const QString& fileName, const QString& ext, int k,
                        const QString& targetFormat);

// Batch lines; texts are escaped for cmd where they would be read as its syntax.
QString escapeEcho(const QString& text);
QString escapeQuoted(const QString& text);
QStringList batchHeader(const QString& converterPath, const QString* brand);
// Empty when the target format is the picture's own format: the delete line would remove the
// converted picture.
QStringList batchEntry(int number, const PicturePath& picture);

// Why conversion cannot start (no converter path, no target format, no converter file), in the
// window language; empty when it can.
QString converterRefusal(const QString& converterPath, const QString& targetFormat, WindowLanguage lang);
// The message when the picture folder cannot be created.
QString folderRefusal(const QString& folder, WindowLanguage lang);

// The log text, after the date and time, of a batch file that would be started: no shell runs
// batch files here.
QString notStartedText(const QString& batchPath);

// Writes lines ended by CR LF in the ANSI code page, through a temporary file renamed into place.
WriteResult writeBatch(FileOps& files, const QString& path, const QStringList& lines);
// Raw bytes of a binary field, through a temporary file renamed into place.
WriteResult SaveBlobToFile(FileOps& files, const QString& path, const QByteArray& bytes);

} // namespace ImageFiles
