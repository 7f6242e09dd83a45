#include "additional/DownloadDocument.h"

#include "export/engine/ExportContext.h"
#include "platform/HttpFetch.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/FileOps.h"
#include "run/RunControl.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QUrl>

#include <memory>

namespace {

constexpr int kMaxRedirects = 5;
// A PDF file's header may come after a little of something else, but within its first kilobyte.
constexpr qsizetype kHeaderWithin = 1024;

int defaultPort(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// What one request brought.
struct Transfer {
    int status = 0; // 0: no HTTP answer at all
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QUrl location;
    qint64 received = 0;
    qint64 announced = -1;
    bool encoded = false;
    bool timedOut = false;
    bool stopped = false;
    bool writeFailed = false;
    bool wrongType = false;
    bool tooLarge = false;
    bool badHead = false;
    QByteArray contentType;
    WriteResult write;
};

bool acceptedStatus(int status) {
    return status == 200 || status == 202;
}

bool redirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

DocumentFetcher::DocumentFetcher(ExportContext& ctx) : m_ctx(ctx) {
    HttpFetch::useSystemProxy(m_network);
}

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
    // Held beside the target up to its rename; the run removed the leftovers of its folders.
    WholeFile part;
    const QDeadlineTimer deadline(m_deadline);
    std::unique_ptr<OutputFile> file;
    auto discard = [&] {
        if (file && file->isOpen())
            file->close();
        file.reset();
        part.discard();
    };

    QUrl current(url);
    Transfer t;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(current);
        request.setRawHeader("Accept", "*/*");
        // Accept-Encoding is left to Qt: it offers gzip and deflate and decodes what comes, so the
        // file holds the document and not its compressed form.
        request.setRawHeader("User-Agent", UserAgent);
        request.setRawHeader("Connection", "Keep-Alive");
        request.setRawHeader("Authorization", "Basic " + credentials);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

        t = Transfer{};
        QByteArray first; // the bytes the PDF header is looked for in
        HttpFetch::Hooks hooks;
        hooks.head = [&](QNetworkReply& reply) {
            t.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (!acceptedStatus(t.status))
                return false; // its body is not wanted; the status decides
            t.contentType = reply.rawHeader("Content-Type");
            if (!acceptsContentType(t.contentType)) {
                t.wrongType = true;
                return false;
            }
            const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_sizeLimit) {
                t.tooLarge = true;
                return false;
            }
            t.write = part.create(target, WholeFile::Leftovers::RemovedByRun);
            if (t.write.ok) {
                file = m_ctx.files.newOutputFile();
                t.write = file->open(part.path());
            }
            if (!t.write.ok) {
                t.writeFailed = true;
                return false;
            }
            showSize(sizeText(0));
            return true;
        };
        hooks.sink = [&](const QByteArray& block) {
            // An error page sent without a type is told by its first kilobyte.
            if (first.size() < kHeaderWithin) {
                first += block.left(kHeaderWithin - first.size());
                if (first.size() >= kHeaderWithin && !first.contains("%PDF-")) {
                    t.wrongType = true;
                    return false;
                }
            }
            t.write = file->write(block);
            if (!t.write.ok) {
                t.writeFailed = true;
                return false;
            }
            return true;
        };
        hooks.progress = [&](qint64 received) { showSize(sizeText(received)); };
        hooks.stop = [this] {
            m_ctx.run.processEvents();
            return m_ctx.run.stopRequested();
        };
        const HttpFetch::Result got = HttpFetch::fetch(m_network, request, deadline, m_sizeLimit, hooks);
        t.status = got.status;
        t.error = got.error;
        t.received = got.received;
        t.announced = got.announced;
        t.encoded = got.encoded;
        t.timedOut = got.timedOut;
        t.stopped = got.stopped;
        t.tooLarge = t.tooLarge || got.tooLarge;
        t.badHead = got.badHead;
        if (redirectStatus(t.status))
            t.location = got.location;
        // A whole answer with no PDF header in it, however short.
        if (!t.wrongType && acceptedStatus(t.status) && !got.sinkFailed && !got.refused && !got.timedOut &&
            !got.stopped && !got.tooLarge && !got.badHead && !first.contains("%PDF-"))
            t.wrongType = true;

        if (t.timedOut || t.stopped || t.writeFailed || t.wrongType || t.tooLarge || t.badHead ||
            !redirectStatus(t.status) || t.location.isEmpty())
            break;
        // The credentials go only where they belong: another origin is not followed.
        if (!sameOrigin(current, t.location) || hop + 1 > kMaxRedirects)
            break;
        current = t.location;
    }

    if (t.writeFailed) {
        discard();
        return {Outcome::WriteFailed, t.write};
    }
    if (t.timedOut) {
        discard();
        logError(QStringLiteral("Large time interval download file, perhaps : no internet / incorrect internet "
                                "connection settings. File : [") +
                 shown + QStringLiteral("]."));
        pause();
        return {};
    }
    if (t.stopped) {
        discard();
        return {};
    }
    if (t.wrongType) {
        discard();
        logError(QStringLiteral("The server sent no PDF-file but [") + QString::fromLatin1(t.contentType) +
                 QStringLiteral("], not saved : [") + shown + QStringLiteral("]."));
        return {};
    }
    if (t.tooLarge) {
        discard();
        logError(QStringLiteral("The file is larger than %1 KB, not saved : [").arg(m_sizeLimit / 1024) + shown +
                 QStringLiteral("]."));
        return {};
    }
    if (t.badHead) {
        discard();
        logError(
            QStringLiteral("The head of the server's answer cannot be read (too long or malformed), not saved : [") +
            shown + QStringLiteral("]."));
        return {};
    }
    if (t.status == 0 && m_pause) {
        // No answer from the server at all.
        discard();
        pause();
        return {};
    }
    if (!acceptedStatus(t.status)) {
        discard();
        logError(QStringLiteral("File not found [") + shown + QStringLiteral("]. Code status HTTP (") +
                 (t.status ? QString::number(t.status) : QString()) + QLatin1Char(')'));
        return {};
    }
    // Cut short: the connection broke, or fewer bytes came than announced.
    const bool whole = t.error == QNetworkReply::NoError && (t.encoded || t.announced < 0 || t.received == t.announced);
    if (!whole || !file) {
        discard();
        logError(QStringLiteral("Error downloading the file : [") + shown + QStringLiteral("]."));
        pause();
        return {};
    }
    WriteResult w = file->close();
    file.reset();
    if (w.ok)
        w = part.place();
    if (!w.ok) {
        part.discard();
        return {Outcome::WriteFailed, w};
    }
    return {Outcome::Saved, {}};
}
