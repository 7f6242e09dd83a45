#include "additional/DownloadDocument.h"

#include "export/engine/ExportContext.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/HttpDownload.h"
#include "run/RunControl.h"

#include <QDeadlineTimer>
#include <QLocale>
#include <QScopeGuard>
#include <QUrl>

namespace {

// A PDF file's header may come after a little of something else, but within its first kilobyte.
constexpr qsizetype kHeaderWithin = 1024;

bool acceptedStatus(int status) {
    return status == 200 || status == 202;
}

} // namespace

bool DocumentFetcher::acceptsContentType(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray type = (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
    static const QByteArray Accepted[] = {"application/pdf",          "application/x-pdf",
                                          "application/acrobat",      "application/octet-stream",
                                          "binary/octet-stream",      "application/download",
                                          "application/x-download",   "application/force-download"};
    if (type.isEmpty())
        return true;
    for (const QByteArray& a : Accepted)
        if (type == a)
            return true;
    return false;
}

DocumentFetcher::DocumentFetcher(ExportContext& ctx) : m_ctx(ctx) {}

QString DocumentFetcher::sizeText(qint64 bytes) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return QLatin1Char(' ') + locale.toString(double(bytes) / 1024.0, 'g', 15) + QStringLiteral(" KB");
}

void DocumentFetcher::logError(const QString& text) {
    m_ctx.log.append(logDateTimeText(m_ctx.clock.now()) + QStringLiteral("   [error:ExportPDF] ") + text);
}

void DocumentFetcher::pause() {
    if (!m_pause)
        return;
    m_ctx.prompter.message(pickText(m_ctx.windowLanguage(),
                                    QStringLiteral("Пауза во время экспорта pdf-файлов, так как возникла проблема с "
                                                   "интернетом"),
                                    QStringLiteral("Pause the export pdf-files, as there was a problem with the "
                                                   "Internet")));
    if (m_ctx.run.running())
        m_ctx.run.setStopRequested(true);
}

DocumentFetcher::Result DocumentFetcher::DownloadDocument(const QString& url, const QString& target,
                                                          const QByteArray& credentials) {
    const auto hide = qScopeGuard([this] { showSize(QString()); });
    // An address with an account in it keeps that account out of the log.
    const QString shown = QUrl(url).password().isEmpty() ? url : QUrl(url).toString(QUrl::RemovePassword);
    HttpFetch::Request request;
    request.url = QUrl(url);
    request.userAgent = UserAgent;
    request.headers = {"Accept: */*", "Connection: Keep-Alive", "Authorization: Basic " + credentials};
    // gzip and deflate are offered and unpacked, so the file holds the document and not its packed form.
    request.unpack = true;
    // The credentials go only where they belong: another origin is not followed.
    request.redirects = HttpFetch::Redirects::SameOrigin;
    request.deadline = QDeadlineTimer(m_deadline);
    request.sizeLimit = m_sizeLimit;

    QByteArray first; // the bytes the PDF header is looked for in
    HttpDownload::Checks checks;
    // Its body is not wanted otherwise; the status decides.
    checks.status = acceptedStatus;
    checks.accept = [&](const HttpFetch::Head& head) {
        if (!acceptsContentType(head.contentType))
            return false;
        showSize(sizeText(0));
        return true;
    };
    checks.take = [&](const QByteArray& block) {
        // An error page sent without a type is told by its first kilobyte.
        if (first.size() < kHeaderWithin) {
            first += block.left(kHeaderWithin - first.size());
            if (first.size() >= kHeaderWithin && !first.contains("%PDF-"))
                return false;
        }
        return true;
    };
    // A whole answer with no PDF header in it, however short.
    checks.complete = [&] { return first.contains("%PDF-"); };
    checks.progress = [&](qint64 received) { showSize(sizeText(received)); };
    checks.stop = [this] { return m_ctx.run.stopRequested(); };
    // Held beside the target up to its rename; the run removed the leftovers of its folders.
    WholeFile part;
    HttpDownload::Outcome o =
        HttpDownload::toFile(m_session, request, target, part, m_ctx.files, WholeFile::Leftovers::RemovedByRun, checks);
    if (o.end == HttpDownload::End::NotWritten)
        return {Outcome::WriteFailed, o.write};
    const QString notFound = QStringLiteral("File not found [") + shown + QStringLiteral("]. Code status HTTP (") +
                             (o.got.status ? QString::number(o.got.status) : QString()) + QLatin1Char(')');
    HttpDownload::Words words;
    // No answer from the server at all: a pause says so, where the operator asked for one.
    words.failed = m_pause ? QString() : notFound;
    words.status = notFound;
    words.cutShort = QStringLiteral("Error downloading the file : [") + shown + QStringLiteral("].");
    words.timedOut = QStringLiteral("Large time interval download file, perhaps : no internet / incorrect internet "
                                    "connection settings. File : [") +
                     shown + QStringLiteral("].");
    words.wrongContent = QStringLiteral("The server sent no PDF-file but [") + QString::fromLatin1(o.got.contentType) +
                         QStringLiteral("], not saved : [") + shown + QStringLiteral("].");
    words.tooLarge = QStringLiteral("The file is larger than %1 KB, not saved : [").arg(m_sizeLimit / 1024) + shown +
                     QStringLiteral("].");
    words.badHead =
        QStringLiteral("The head of the server's answer cannot be read (too long or malformed), not saved : [") +
        shown + QStringLiteral("].");
    const QString text = o.message(words);
    if (!text.isEmpty())
        logError(text);
    switch (o.end) {
    case HttpDownload::End::TimedOut:
    case HttpDownload::End::Failed:
    case HttpDownload::End::CutShort:
        pause();
        break;
    default:
        break;
    }
    if (!o.whole())
        return {};
    if (!o.place(part))
        return {Outcome::WriteFailed, o.write};
    return {Outcome::Saved, {}};
}
