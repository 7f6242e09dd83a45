#include "ebay/EbayHttp.h"

#include "platform/HttpFetch.h"
#include "platform/PriceListWorkbook.h"
#include "run/FileOps.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QUrl>

namespace {

HttpFetch::Request request(const QUrl& url, std::chrono::milliseconds deadline, qint64 sizeLimit) {
    HttpFetch::Request r;
    r.url = url;
    r.userAgent = EbayHttp::AgentName;
    r.unpack = true;
    r.deadline = QDeadlineTimer(deadline);
    r.sizeLimit = sizeLimit;
    return r;
}

// The used range of a sheet without a value is A1 alone, which is no column.
int columnsOf(const ReadWorkbookRange& book) {
    if (book.rowCount() == 1 && book.columnCount() == 1 &&
        book.read(1).value(1, 1).kind == WorkbookValue::Kind::Empty)
        return 0;
    return book.columnCount();
}

// Why a workbook by its first bytes is none the window can use: the window's own reader decides,
// and a first sheet without the columns read would leave the window's lists empty. Empty: usable.
QString workbookFault(const QString& path, const QString& name, int columnsNeeded) {
    try {
        ReadWorkbookRange book;
        book.open(path, QStringLiteral("downloaded workbook"));
        const int columns = columnsOf(book);
        if (columns >= columnsNeeded)
            return {};
        return QStringLiteral("The first sheet of the downloaded workbook [%1] has %2 of the %3 columns that are read")
            .arg(name, QString::number(columns), QString::number(columnsNeeded));
    } catch (const WorkbookError& e) {
        return e.message().replace(QFileInfo(path).fileName(), name);
    }
}

} // namespace

namespace EbayHttp {

bool UrlExists(const QString& address, std::chrono::milliseconds deadline) {
    const QUrl url(address);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    bool exists = false;
    HttpFetch::Hooks hooks;
    // The status of the answer a redirect leads to decides; its body is not read.
    hooks.head = [&](const HttpFetch::Head& head) {
        exists = head.status == 200;
        return false;
    };
    HttpFetch::Session session;
    HttpFetch::fetch(session, request(url, deadline, 0), hooks);
    return exists;
}

bool looksLike(FileKind kind, const QByteArray& firstBytes) {
    switch (kind) {
    case FileKind::Workbook:
        // An .xls is a compound file; an .xlsx a zip package.
        return firstBytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) ||
               firstBytes.startsWith(QByteArrayLiteral("PK\x03\x04"));
    case FileKind::Text:
        return !firstBytes.contains('\0');
    }
    return false;
}

DownloadResult download(const QString& url, const QString& target, FileKind kind, std::chrono::milliseconds deadline,
                        const std::function<bool()>& stop, qint64 sizeLimit, int columnsNeeded) {
    DownloadResult result;
    const QUrl address(url);
    if (!address.isValid() || address.isRelative())
        return result;
    // The earlier file stays until the whole body is in and has been seen to be what it must be.
    WholeFile file;
    SystemFileOps files;
    QByteArray first; // the bytes the kind is told by
    HttpDownload::Checks checks;
    checks.take = [&](const QByteArray& block) {
        if (first.size() < 8)
            first += block.left(8 - first.size());
        // Told as soon as the first bytes are in: an error page is not read to its end.
        return (kind != FileKind::Text && first.size() < 8) || looksLike(kind, kind == FileKind::Text ? block : first);
    };
    // An empty answer or a few bytes are no file either.
    checks.complete = [&] { return !first.isEmpty() && looksLike(kind, first); };
    if (kind == FileKind::Workbook)
        checks.usable = [&](const QString& path) {
            return workbookFault(path, QFileInfo(target).fileName(), columnsNeeded);
        };
    checks.stop = stop;
    HttpFetch::Session session;
    static_cast<HttpDownload::Outcome&>(result) = HttpDownload::toFile(
        session, request(address, deadline, sizeLimit), target, file, files, WholeFile::Leftovers::RemoveFirst, checks);
    result.removedLeftovers = file.removedLeftovers();
    result.place(file);
    return result;
}

QString downloadMessage(const DownloadResult& result, FileKind kind, const QString& fileName) {
    HttpDownload::Words words;
    words.failed = downloadFailedText();
    words.timedOut = downloadTooLongText();
    words.stopped = stoppedText(fileName);
    words.tooLarge = tooLargeText(fileName);
    words.badHead = badHeadText(fileName);
    words.wrongContent = wrongContentText(kind, fileName);
    words.unusable = unreadableText(fileName, result.why);
    words.notWritten = notWrittenText(fileName, result.why);
    return result.message(words);
}

QString downloadFailedText() {
    return QStringLiteral("Error downloading the file. If necessary, try again !");
}

QString downloadTooLongText() {
    return QStringLiteral(
        "Large time interval download file, perhaps :\r- no internet\r- incorrect internet connection "
        "settings");
}

QString wrongContentText(FileKind kind, const QString& fileName) {
    return (kind == FileKind::Workbook ? QStringLiteral("The server sent no Excel workbook")
                                       : QStringLiteral("The server sent no text file")) +
           QStringLiteral(" (perhaps a page of an error), the file [") + fileName +
           QStringLiteral("] is not replaced !");
}

QString tooLargeText(const QString& fileName, qint64 sizeLimit) {
    return QStringLiteral("The file is larger than %1 MB, the file [").arg(sizeLimit >> 20) + fileName +
           QStringLiteral("] is not replaced !");
}

QString badHeadText(const QString& fileName) {
    return QStringLiteral("The head of the server's answer cannot be read (too long or malformed), the file [") +
           fileName + QStringLiteral("] is not replaced !");
}

QString unreadableText(const QString& fileName, const QString& why) {
    return QStringLiteral("The server sent an Excel workbook that cannot be read, the file [") + fileName +
           QStringLiteral("] is not replaced !\r") + why;
}

QString notWrittenText(const QString& fileName, const QString& why) {
    return QStringLiteral("The downloaded file could not be written (") + why + QStringLiteral("), the file [") +
           fileName + QStringLiteral("] is not replaced !");
}

QString stoppedText(const QString& fileName) {
    return QStringLiteral("The download was stopped, the file [") + fileName + QStringLiteral("] is not replaced !");
}

QString downloadingCaption(const QString& fileName) {
    return QStringLiteral("Downloading [") + fileName + QStringLiteral("] .... (closing the window stops it)");
}

} // namespace EbayHttp
