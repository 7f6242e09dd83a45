#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

// The one HTTP transfer of the program's downloads (the eBay window's sample files, article
// documents, the self-update): the body is handed on in blocks as it comes, never held whole; Qt's
// own read buffer is bounded, so a fast server is read no faster than the blocks are taken; the
// deadline holds while the body streams, not only while the server is silent; a body past the
// size limit is cut off, counted as it is unpacked when the server packed it; a head past
// HeadLimit is cut off as it comes (through the manager's SystemProxyFactory), and an answer whose
// header lines Qt could not read is refused as soon as its status comes; and the caller may stop
// it at any moment (polled while the server says nothing too).
namespace HttpFetch {

// The system's proxy settings, but never a proxy for this machine itself. While a transfer runs,
// a connection that goes directly goes through its HeadGuard instead (a proxy bounds the heads it
// passes on itself).
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    SystemProxyFactory();
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;
    void setGuardPort(quint16 port) { m_guardPort = port; }
    // What the relay asks of a connection, so that no other program on the machine can use it
    // while a transfer runs: a name and a password of this factory's own, made once.
    const QByteArray& guardUser() const { return m_guardUser; }
    const QByteArray& guardPassword() const { return m_guardPassword; }

private:
    std::atomic<quint16> m_guardPort{0};
    const QByteArray m_guardUser;
    const QByteArray m_guardPassword;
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
    // A head past HeadLimit, or a status line without the header lines (too long, too many or malformed).
    bool badHead = false;
    bool refused = false;
    // The answer came to its end as announced, nothing cut it short.
    bool whole() const {
        return !timedOut && !stopped && !sinkFailed && !tooLarge && !badHead && !refused &&
               error == QNetworkReply::NoError && (announced < 0 || encoded || received == announced);
    }
};

inline constexpr qint64 Block = 1024;
inline constexpr qint64 ReadBuffer = 256 * 1024;
// The most an answer's head takes on a connection: above Qt's own limit of its header lines
// (256 KiB), with room for a TLS handshake. Qt reads what came within the grace.
inline constexpr qint64 HeadLimit = 512 * 1024;
inline constexpr std::chrono::milliseconds HeadGrace{500};

// Sends the request on the manager and takes the answer up to its end, the deadline, the size
// limit or a hook's no.
Result fetch(QNetworkAccessManager& manager, const QNetworkRequest& request, const QDeadlineTimer& deadline,
             qint64 sizeLimit, const Hooks& hooks);

} // namespace HttpFetch
