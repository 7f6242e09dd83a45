#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

// The one HTTP transfer of the program's downloads (the eBay window's sample files, article
// documents, the self-update): the body is handed on in blocks as it comes, never held whole; Qt's
// own read buffer is bounded, so a fast server is read no faster than the blocks are taken; the
// deadline holds while the body streams, not only while the server is silent; a body past the
// size limit is cut off, counted as it is unpacked when the server packed it; an answer whose
// header lines Qt could not read is refused as soon as its status comes; and the caller may stop
// it at any moment (polled while the server says nothing too).
namespace HttpFetch {

// The system's proxy settings, but never a proxy for this machine itself.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
};
// The manager's proxy factory set to SystemProxyFactory.
void useSystemProxy(QNetworkAccessManager& manager);

struct Hooks {
    // Once the answer's head is in (after any redirect that is followed): false ends the transfer
    // without its body (refused), the status and headers still told.
    std::function<bool(QNetworkReply&)> head = {};
    // Each block of the body; false ends the transfer (sinkFailed).
    std::function<bool(const QByteArray&)> sink = {};
    // The bytes received so far, after the blocks that came together.
    std::function<void(qint64)> progress = {};
    // Between blocks and every tenth of a second while the server is silent: true stops (stopped).
    std::function<bool()> stop = {};
};

struct Result {
    int status = 0; // the HTTP status of the last answer, 0 without one
    QString reason;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    qint64 received = 0;
    qint64 announced = -1; // Content-Length, -1 when not given
    bool encoded = false;  // a Content-Encoding other than identity (Qt decodes it; the length is not the body's)
    QUrl finalUrl;
    QUrl location; // a redirect's target, resolved, when the redirect was not followed
    bool timedOut = false;
    bool stopped = false;
    bool sinkFailed = false;
    bool tooLarge = false;
    bool badHead = false; // a status line without the header lines (too long, too many or malformed)
    bool refused = false;
    // The answer came to its end as announced, nothing cut it short.
    bool whole() const {
        return !timedOut && !stopped && !sinkFailed && !tooLarge && !badHead && !refused &&
               error == QNetworkReply::NoError && (announced < 0 || encoded || received == announced);
    }
};

inline constexpr qint64 Block = 1024;
inline constexpr qint64 ReadBuffer = 256 * 1024;

// Sends the request on the manager and takes the answer up to its end, the deadline, the size
// limit or a hook's no.
Result fetch(QNetworkAccessManager& manager, const QNetworkRequest& request, const QDeadlineTimer& deadline,
             qint64 sizeLimit, const Hooks& hooks);

} // namespace HttpFetch
