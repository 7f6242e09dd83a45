#include "platform/HttpFetch.h"

#include "platform/HeadGuard.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>

namespace HttpFetch {

namespace {
constexpr int PollMs = 100;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QByteArray randomToken() {
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}
} // namespace

SystemProxyFactory::SystemProxyFactory() : m_guardUser(randomToken()), m_guardPassword(randomToken()) {}

QList<QNetworkProxy> SystemProxyFactory::queryProxy(const QNetworkProxyQuery& query) {
    const QString host = query.peerHostName();
    QHostAddress address;
    const QList<QNetworkProxy> proxies =
        host == QLatin1String("localhost") || (address.setAddress(host) && address.isLoopback())
            ? QList<QNetworkProxy>{QNetworkProxy(QNetworkProxy::NoProxy)}
            : systemProxyForQuery(query);
    const quint16 guard = m_guardPort;
    if (guard != 0 && (proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy))
        return {QNetworkProxy(QNetworkProxy::Socks5Proxy, QStringLiteral("127.0.0.1"), guard,
                              QString::fromLatin1(m_guardUser), QString::fromLatin1(m_guardPassword))};
    return proxies;
}

void useSystemProxy(QNetworkAccessManager& manager) {
    manager.setProxyFactory(new SystemProxyFactory);
}

Result fetch(QNetworkAccessManager& manager, const QNetworkRequest& request, const QDeadlineTimer& deadline,
             qint64 sizeLimit, const Hooks& hooks) {
    const bool follows =
        request.attribute(QNetworkRequest::RedirectPolicyAttribute, int(manager.redirectPolicy())).toInt() !=
        int(QNetworkRequest::ManualRedirectPolicy);
    Result f;
    QEventLoop loop;
    // The reply is aborted once the loop has returned: aborting it inside one of its own signals
    // makes Qt report its error twice.
    auto end = [&](bool& why) {
        why = true;
        loop.quit();
    };
    // Qt tells nothing of a head before it has all of it: the guard counts its bytes as they come.
    auto* proxies = dynamic_cast<SystemProxyFactory*>(manager.proxyFactory());
    HeadGuard guard(
        HeadLimit, HeadGrace, [&] { end(f.badHead); }, proxies ? proxies->guardUser() : QByteArray(),
        proxies ? proxies->guardPassword() : QByteArray());
    if (proxies && guard.listen())
        proxies->setGuardPort(guard.port());
    QNetworkRequest unpacked = request;
    // The size limit counts the unpacked bytes, so a packed bomb ends there. Qt's own check of the
    // packing ratio would refuse a well-packed file within the limit, and ends the reply with an
    // error that never comes to its finish.
    unpacked.setDecompressedSafetyCheckThreshold(-1);
    QNetworkReply* reply = manager.get(unpacked);
    // Qt would otherwise hold all a fast server sends until it is read.
    reply->setReadBufferSize(ReadBuffer);
    bool headSeen = false;
    bool wanted = true;
    auto onHead = [&] {
        if (headSeen || !wanted)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Qt drops every header line when one of them is past its limits (about 100 KB, 100
        // lines) or malformed, and says nothing of it: the answer then has no length and, on a
        // connection kept alive, no end. An answer without a single header line is no server's.
        if (status != 0 && reply->rawHeaderPairs().isEmpty()) {
            wanted = false;
            return end(f.badHead);
        }
        // A redirect that Qt follows says nothing yet; the answer it leads to decides.
        if (status == 0 || (follows && isRedirect(status) && !reply->isFinished()))
            return;
        headSeen = true;
        guard.headSeen();
        if (hooks.head && !hooks.head(*reply)) {
            wanted = false;
            end(f.refused);
        }
    };
    bool draining = false;
    auto drain = [&] {
        if (draining || f.timedOut || f.stopped || f.sinkFailed || f.tooLarge || f.badHead || f.refused)
            return;
        onHead();
        if (!headSeen || !wanted)
            return;
        draining = true;
        const qint64 before = f.received;
        while (reply->bytesAvailable() > 0) {
            // A server that never pauses still meets the deadline.
            if (deadline.hasExpired()) {
                draining = false;
                return end(f.timedOut);
            }
            const QByteArray block = reply->read(Block);
            if (block.isEmpty())
                break;
            if (f.received + block.size() > sizeLimit) {
                draining = false;
                return end(f.tooLarge);
            }
            f.received += block.size();
            if (hooks.sink && !hooks.sink(block)) {
                draining = false;
                return end(f.sinkFailed);
            }
        }
        if (hooks.progress && f.received != before)
            hooks.progress(f.received);
        draining = false;
        if (hooks.stop && hooks.stop())
            end(f.stopped);
        else if (deadline.hasExpired())
            end(f.timedOut);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, onHead);
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&] { guard.headExpected(); });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Some errors (a packed body that does not unpack) never bring the reply to its finish.
    QObject::connect(reply, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { end(f.timedOut); });
    timer.start(std::max<qint64>(0, deadline.remainingTime()));
    // The stop is seen even while the server says nothing.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!draining && hooks.stop && hooks.stop())
            end(f.stopped);
    });
    poll.start(PollMs);
    if (!reply->isFinished())
        loop.exec();
    drain(); // what came with the end of the reply
    timer.stop();
    poll.stop();
    if (!reply->isFinished())
        reply->abort();

    f.error = reply->error();
    f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    f.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    f.contentType = reply->rawHeader("Content-Type");
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        f.announced = length.toLongLong();
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    f.encoded = !encoding.isEmpty() && encoding != "identity";
    f.finalUrl = reply->url();
    if (isRedirect(f.status)) {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isValid())
            f.location = reply->url().resolved(target);
    }
    reply->disconnect(&loop);
    delete reply;
    if (proxies)
        proxies->setGuardPort(0);
    return f;
}

} // namespace HttpFetch
