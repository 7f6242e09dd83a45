#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class EbayCatalogue;
class EbayLog;
class FileOps;

// The tools that bring picture folders into the shape the part images table reads: under a main
// folder one folder per part brand named by the brand's id, each picture named by its article id
// ("<ART_ID>.<ext>" or "<ART_ID>.<n>.<ext>"). Nothing here deletes a file or changes a source
// picture; a failure is logged and the tool goes on with the next item.
namespace EbayImageFolders {

inline constexpr char RenameLogName[] = "LogRenameFolder.txt";
inline constexpr char CopyLogName[] = "LogCopyImagesToFolder.txt";

// The sub-folders of a folder (the program folder when the text is blank) as the folder text, a
// separator and the name, in the order the file system lists them.
QStringList ListImageSubfolders(const QString& folder);

// An item of the folder list.
struct FolderItem {
    QString path;
    bool ticked = false;
};

// The id of the part brand a folder is named by, 0 when the catalogue holds none. A backquote in
// the name stands for an apostrophe; a name holding " and " is also looked up with " & " and "&"
// in its place.
qint64 brandIdOfFolderName(EbayCatalogue& catalogue, const QString& name);

// Renames each ticked folder whose name is a brand into the brand's id in the same parent; the
// item then holds the new path, unticked. A folder or file already under the new name is never
// replaced: that item stays and is logged, as is any other failure. Names of no brand stay
// silently. Returns the number renamed; catalogue errors throw (what was renamed stays).
int renameFoldersToBrandIds(QList<FolderItem>& items, EbayCatalogue& catalogue, const Clock& clock, EbayLog& log);

// What the count and the copy show while they run, and the stop request of the copy.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void show(int count) = 0;
    virtual void processEvents() = 0;
    virtual bool stopRequested() const { return false; }
};

// The folder texts as typed; the extension of the pictures handled, matched ignoring case.
struct CopyOptions {
    QString sourceFolder; // Edit77
    QString targetFolder; // Edit78
    QString extension;    // Edit16
};

// "Not found folder of source data [...]" when the source folder does not exist, else nothing.
QString missingSourceText(const QString& sourceFolder);
// The same for the target main folder.
QString missingTargetText(const QString& targetFolder);

// Counts the regular files of the source folder with the extension, showing the running number.
// The folder must exist (missingSourceText).
int countPictures(const QString& sourceFolder, const QString& extension, Progress& progress);

struct CopyOutcome {
    enum class End { Refused, Finished, Stopped };
    End end = End::Refused;
    int copied = 0;
    QString refusal; // the missing folder's text
};

// Copies each picture of the source named by an article id into the folder of the article's brand
// under the target, made when missing; a copy of that name there is replaced. Failures go to the
// log. The stop request is tested before each picture. Catalogue errors throw (what was copied
// stays, the log keeps what failed so far).
CopyOutcome copyPicturesToBrandFolders(const CopyOptions& o, EbayCatalogue& catalogue, FileOps& files,
                                       const Clock& clock, Progress& progress, EbayLog& log);

// Writes a tool's log into the program folder; false with the reason when it cannot.
bool saveLog(const EbayLog& log, const QString& fileName, QString* path, QString* error);

} // namespace EbayImageFolders
