#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The eBay window's two uses of HTTP: fetching a sample file from the maker's site
// (DownloadSampleFile) and asking whether a picture address answers (UrlExists). Both name
// themselves "QuenmarUpload", use the environment's proxy (HttpFetch), follow redirects as a
// browser would (never from https down to http) and give up at a deadline.
namespace EbayHttp {

inline constexpr const char* AgentName = "QuenmarUpload";

// UrlExists: true only when the address answers with status 200 before the deadline; any other
// status, a failure or the deadline gives false. The body is not read.
bool UrlExists(const QString& address, std::chrono::milliseconds deadline = std::chrono::seconds(30));

// What a downloaded file must be: an Excel workbook (a compound file or an .xlsx package, told by
// its first bytes, whose first worksheet the program's workbook reader reads) or a text (no NUL
// byte in it).
enum class FileKind { Workbook, Text };

// The largest sample file taken: a reference workbook of a few megabytes is a large one.
inline constexpr qint64 SizeLimit = qint64(32) << 20;

struct DownloadResult {
    enum class End {
        Saved,
        Failed,       // no answer, a status other than 200, a body cut short, a file not written
        TooLong,      // the deadline passed
        Stopped,      // the caller's stop
        WrongContent, // a whole answer, but not a file of the kind asked for (an error page)
        TooLarge,     // a body past the size limit (unpacked, when the server packed it)
        BadHead,      // a head whose header lines could not be read (too long, too many, malformed)
        Unreadable,   // a workbook by its first bytes that the reader cannot read or lacks columns of (why)
        NotWritten,   // the downloaded copy could not be written beside the target (why)
    };
    End end = End::Failed;
    int status = 0; // the HTTP status of the last answer, 0 without one
    QString why;    // the reader's or the system's reason of Unreadable and NotWritten
    // What killed downloads of the target left, removed before this one wrote.
    QStringList removedLeftovers;
    bool saved() const { return end == End::Saved; }
};

// DownloadSampleFile's transfer: the body goes to a hidden file beside target and replaces target
// only when the server answered 200, the whole body arrived within the size limit and the file is
// one of the kind asked for (a workbook is read as the window reads it, its first sheet holding
// at least columnsNeeded columns); otherwise target is left as it was. stop runs after every block
// and while the server is silent (the window processes its messages there); true ends the transfer.
DownloadResult download(const QString& url, const QString& target, FileKind kind,
                        std::chrono::milliseconds deadline = std::chrono::seconds(300),
                        const std::function<bool()>& stop = {}, qint64 sizeLimit = SizeLimit, int columnsNeeded = 0);

// Whether the bytes begin as a file of the kind does (a text: the bytes so far hold no NUL).
bool looksLike(FileKind kind, const QByteArray& firstBytes);

// The messages of DownloadSampleFile's failures; fileName is the file that was not replaced.
QString downloadFailedText();
QString downloadTooLongText();
QString wrongContentText(FileKind kind, const QString& fileName);
QString tooLargeText(const QString& fileName, qint64 sizeLimit = SizeLimit);
QString badHeadText(const QString& fileName);
QString unreadableText(const QString& fileName, const QString& why);
QString notWrittenText(const QString& fileName, const QString& why);
QString stoppedText(const QString& fileName);
// The window's caption while a sample file downloads: how to end it.
QString downloadingCaption(const QString& fileName);

} // namespace EbayHttp
