#include "ebay/EbayHttp.h"

#include "platform/SaveFile.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

constexpr int MaxRedirects = 5;
constexpr int PollMs = 100;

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

std::unique_ptr<QNetworkAccessManager> newManager() {
    auto m = std::make_unique<QNetworkAccessManager>();
    m->setProxyFactory(new SystemProxyFactory);
    m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return m;
}

QNetworkRequest request(const QUrl& url) {
    QNetworkRequest r(url);
    r.setRawHeader("User-Agent", EbayHttp::AgentName);
    r.setMaximumRedirectsAllowed(MaxRedirects);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return r;
}

bool isRedirect(int status) {
    return status >= 300 && status < 400;
}

int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

namespace EbayHttp {

bool UrlExists(const QString& address, std::chrono::milliseconds deadline) {
    const QUrl url(address);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const std::unique_ptr<QNetworkAccessManager> manager = newManager();
    std::unique_ptr<QNetworkReply> reply(manager->get(request(url)));
    QEventLoop loop;
    bool answered = false;
    bool exists = false;
    auto decide = [&] {
        if (answered)
            return;
        const int status = statusOf(reply.get());
        // A redirect's own answer says nothing yet; the one it leads to decides.
        if (status == 0 || (isRedirect(status) && !reply->isFinished()))
            return;
        answered = true;
        exists = status == 200 && reply->error() == QNetworkReply::NoError;
        loop.quit();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, decide);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, decide);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, [&] {
        decide();
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(deadline);
    if (!reply->isFinished())
        loop.exec();
    decide();
    timer.stop();
    reply->disconnect(&loop);
    if (!reply->isFinished())
        reply->abort();
    return answered && exists;
}

DownloadResult download(const QString& url, const QString& target, std::chrono::milliseconds deadline,
                        const std::function<void()>& processEvents) {
    DownloadResult result;
    const QUrl address(url);
    if (!address.isValid() || address.isRelative())
        return result;
    const std::unique_ptr<QNetworkAccessManager> manager = newManager();
    std::unique_ptr<QNetworkReply> reply(manager->get(request(address)));
    // The earlier file stays until the whole body is in.
    SaveFile file(target);
    bool opened = false;
    qint64 received = 0;
    bool failed = false;
    bool late = false;
    const QDeadlineTimer until(deadline);
    QEventLoop loop;
    auto stop = [&](bool& why) {
        why = true;
        if (!reply->isFinished())
            reply->abort();
        loop.quit();
    };
    auto drain = [&] {
        if (failed || late)
            return;
        const int status = statusOf(reply.get());
        if (status == 0 || isRedirect(status))
            return;
        if (status != 200) {
            reply->readAll();
            return;
        }
        if (!opened) {
            if (!file.open(QIODevice::WriteOnly))
                return stop(failed);
            opened = true;
        }
        while (reply->bytesAvailable() > 0) {
            const QByteArray block = reply->read(1024);
            if (block.isEmpty())
                break;
            if (file.write(block) != block.size())
                return stop(failed);
            received += block.size();
        }
        if (processEvents)
            processEvents();
        if (until.hasExpired())
            stop(late);
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { stop(late); });
    timer.start(std::max<qint64>(0, until.remainingTime()));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (processEvents)
            processEvents();
    });
    poll.start(PollMs);
    if (!reply->isFinished())
        loop.exec();
    drain();
    timer.stop();
    poll.stop();
    reply->disconnect(&loop);

    result.status = statusOf(reply.get());
    if (late) {
        result.end = DownloadResult::End::TooLong;
        return result;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool whole =
        reply->error() == QNetworkReply::NoError && (!length.isValid() || received == length.toLongLong() ||
                                                     !reply->rawHeader("Content-Encoding").trimmed().isEmpty());
    if (failed || result.status != 200 || !whole)
        return result;
    if (!opened && !file.open(QIODevice::WriteOnly)) // an empty body is a file too
        return result;
    if (!file.commit())
        return result;
    result.end = DownloadResult::End::Saved;
    return result;
}

QString downloadFailedText() {
    return QStringLiteral("Error downloading the file. If necessary, try again !");
}

QString downloadTooLongText() {
    return QStringLiteral(
        "Large time interval download file, perhaps :\r- no internet\r- incorrect internet connection "
        "settings");
}

} // namespace EbayHttp
