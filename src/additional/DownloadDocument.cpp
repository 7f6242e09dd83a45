#include "additional/DownloadDocument.h"

#include "export/engine/Clock.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportLog.h"
#include "export/engine/FileOps.h"
#include "export/engine/RunControl.h"
#include "platform/PartFiles.h"
#include "platform/Prompter.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr qint64 kBlock = 1024;
constexpr int kMaxRedirects = 5;
constexpr int kStopPollMs = 100;
constexpr qint64 kReadBuffer = 256 * 1024;

// The system's proxy settings, but never a proxy for this machine itself.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const QString host = query.peerHostName();
        QHostAddress address;
        if (host == QLatin1String("localhost") || (address.setAddress(host) && address.isLoopback()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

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
    m_network.setProxyFactory(new SystemProxyFactory);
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
    const QString part = PartFiles::pathFor(target);
    const QDeadlineTimer deadline(m_deadline);
    std::unique_ptr<OutputFile> file;
    auto discard = [&] {
        if (file && file->isOpen())
            file->close();
        file.reset();
        QFile::remove(part);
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
        QNetworkReply* reply = m_network.get(request);
        // Qt would otherwise hold all a fast server sends until it is read.
        reply->setReadBufferSize(kReadBuffer);
        QEventLoop loop;
        auto stop = [&](bool& why) {
            why = true;
            if (!reply->isFinished())
                reply->abort();
            loop.quit();
        };
        auto onHead = [&] {
            if (t.status != 0)
                return;
            t.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (!acceptedStatus(t.status))
                return; // its body is not wanted; the status decides after the reply ends
            t.contentType = reply->rawHeader("Content-Type");
            if (!acceptsContentType(t.contentType))
                return stop(t.wrongType);
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_sizeLimit)
                return stop(t.tooLarge);
            file = m_ctx.files.newOutputFile();
            t.write = file->open(part);
            if (!t.write.ok)
                return stop(t.writeFailed);
            showSize(sizeText(0));
        };
        bool draining = false;
        auto drain = [&] {
            if (draining || t.timedOut || t.stopped || t.writeFailed || t.wrongType || t.tooLarge)
                return;
            if (t.status == 0)
                onHead();
            if (!file || !file->isOpen()) {
                reply->readAll();
                return;
            }
            draining = true;
            const qint64 before = t.received;
            while (reply->bytesAvailable() > 0) {
                // A server that never pauses still meets the deadline.
                if (deadline.hasExpired()) {
                    draining = false;
                    return stop(t.timedOut);
                }
                const QByteArray block = reply->read(kBlock);
                if (block.isEmpty())
                    break;
                if (t.received + block.size() > m_sizeLimit) {
                    draining = false;
                    return stop(t.tooLarge);
                }
                t.write = file->write(block);
                if (!t.write.ok) {
                    draining = false;
                    return stop(t.writeFailed);
                }
                t.received += block.size();
            }
            if (t.received != before)
                showSize(sizeText(t.received));
            m_ctx.run.processEvents();
            draining = false;
            if (m_ctx.run.stopRequested())
                stop(t.stopped);
            else if (deadline.hasExpired())
                stop(t.timedOut);
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, onHead);
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(t.timedOut); });
        timer.start(std::max<qint64>(0, deadline.remainingTime()));
        // The stop button is seen even while the server says nothing.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            m_ctx.run.processEvents();
            if (m_ctx.run.stopRequested())
                stop(t.stopped);
        });
        poll.start(kStopPollMs);
        if (!reply->isFinished())
            loop.exec();
        drain(); // what came with the end of the reply
        timer.stop();
        poll.stop();

        if (t.status == 0 && !t.timedOut && !t.stopped && !t.writeFailed)
            t.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        t.error = reply->error();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            t.announced = length.toLongLong();
        const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        t.encoded = !encoding.isEmpty() && encoding != "identity";
        if (redirectStatus(t.status))
            t.location = current.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        reply->disconnect(&loop);
        delete reply;

        if (t.timedOut || t.stopped || t.writeFailed || t.wrongType || t.tooLarge || !redirectStatus(t.status) ||
            t.location.isEmpty())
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
        w = m_ctx.files.renameFile(part, target);
    if (!w.ok) {
        QFile::remove(part);
        return {Outcome::WriteFailed, w};
    }
    return {Outcome::Saved, {}};
}
