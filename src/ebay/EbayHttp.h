#pragma once

#include "run/HttpDownload.h"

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

// How a sample download ended (HttpDownload's one reading): Whole when the file replaced the
// earlier one; Unusable a workbook by its first bytes that the reader cannot read or lacks columns
// of, NotWritten a copy not written or put in place (why says why for both).
struct DownloadResult : HttpDownload::Outcome {
    // What killed downloads of the target left, removed before this one wrote.
    QStringList removedLeftovers;
    bool saved() const { return whole(); }
};

// DownloadSampleFile's transfer: the body goes to a hidden file beside target and replaces target
// only when the server answered 200, the whole body arrived within the size limit and the file is
// one of the kind asked for (a workbook is read as the window reads it, its first sheet holding
// at least columnsNeeded columns); otherwise target is left as it was. stop is read after every
// block and while the server is silent (the transfer's loop runs the window's events); true ends
// the transfer.
DownloadResult download(const QString& url, const QString& target, FileKind kind,
                        std::chrono::milliseconds deadline = std::chrono::seconds(300),
                        const std::function<bool()>& stop = {}, qint64 sizeLimit = SizeLimit, int columnsNeeded = 0);

// Whether the bytes begin as a file of the kind does (a text: the bytes so far hold no NUL).
bool looksLike(FileKind kind, const QByteArray& firstBytes);

// What the window says of a download that did not save its file (empty for one that did).
QString downloadMessage(const DownloadResult& result, FileKind kind, const QString& fileName);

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
