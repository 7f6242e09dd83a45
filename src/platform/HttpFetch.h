#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

// The one HTTP transfer of the program's downloads (the eBay window's sample files, article
// documents, the self-update), on libcurl, driven by the calling thread's event loop: the body is
// handed on in blocks as it comes, never held whole; the deadline holds while the body streams,
// not only while the server is silent; a body past the size limit is cut off, counted as it is
// unpacked when the server packed it; a head (or a chunked body's trailers) past HeadLimit is cut
// off as it comes, through a proxy too; the caller may stop it at any moment (polled while the
// server says nothing too); and it is whole only when libcurl saw the answer to its end.
namespace HttpFetch {

enum class Redirects {
    NoLessSafe, // followed anywhere but from https down to http
    SameOrigin, // followed only to the same scheme, host and port (the request's headers go along)
};

struct Request {
    QUrl url;
    QByteArray userAgent = {};
    QList<QByteArray> headers = {}; // further lines, "Name: value"
    // Offers gzip and deflate and hands on the unpacked body.
    bool unpack = false;
    Redirects redirects = Redirects::NoLessSafe;
    int maxRedirects = 5;
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    qint64 sizeLimit = qint64(1) << 62;
};

// What the head of the answer said (the last one, after any redirect that was followed).
struct Head {
    int status = 0; // 0 without an answer
    QByteArray reason;
    QByteArray contentType;
    qint64 announced = -1; // Content-Length (of the packed body, when packed), -1 when not given
    QUrl url;              // the address that gave it
};

struct Hooks {
    // Once the answer's head is in: false ends the transfer without its body (refused).
    std::function<bool(const Head&)> head = {};
    // Each block of the body; false ends the transfer (sinkFailed).
    std::function<bool(const QByteArray&)> sink = {};
    // The bytes received so far, after the blocks that came together.
    std::function<void(qint64)> progress = {};
    // Between blocks and every tenth of a second while the server is silent: true stops (stopped).
    // The transfer's own loop runs the thread's events meanwhile, so a hook only reads (no hook
    // may run them itself: the transfer is inside libcurl when it calls one).
    std::function<bool()> stop = {};
};

struct Result : Head {
    QUrl location;       // a redirect's target, resolved, when the redirect was not followed
    bool failed = false; // no connection, a broken one, a failed TLS handshake, a body cut short
    qint64 received = 0;
    bool timedOut = false;
    bool stopped = false; // the caller's stop, or the thread's loop ended from outside (the program quits)
    bool sinkFailed = false;
    bool tooLarge = false;
    // A head (or a chunked body's trailers) past HeadLimit, a header or trailer line past libcurl's limit.
    bool badHead = false;
    bool refused = false;
    bool done = false; // libcurl saw the answer to its end without a fault and nothing here cut it short
    // The answer came to its end as announced: only libcurl's own word counts, never the loop's end.
    bool whole() const { return done && status != 0; }
};

// The most an answer's head takes, together with the trailers of a chunked body (at most 100
// lines of them): below libcurl's own limit of a whole head (300 KB), which it does not tell apart
// from a broken connection; a single header line is cut off at libcurl's 100 KB.
inline constexpr qint64 HeadLimit = 256 * 1024;

class Session;

// Sends the request and takes the answer up to its end, the deadline, the size limit or a hook's
// no. Proxies come from the environment (http_proxy for http and, without https_proxy, for https
// too; no_proxy), never one for this machine itself.
Result fetch(Session& session, const Request& request, const Hooks& hooks);

// The connections one caller keeps between its transfers (a server's documents one after
// another); each transfer may take a session of its own.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    friend Result fetch(Session&, const Request&, const Hooks&);
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

// The proxy an address goes through, as libcurl takes it; empty: directly.
QByteArray proxyFor(const QUrl& url);

// Certificates (PEM) trusted besides the system's from now on, in place of those given before: a
// server of this machine's own (tests).
void setTrustedAlso(const QByteArray& pem);

} // namespace HttpFetch
