/*
 * Runs HTTP and HTTPS requests with libcurl's multi interface inside a nested Qt event loop, and
 * follows redirects itself. fetch() makes one Transfer per hop and shares the Session's multi
 * handle among them. During Transfer::run, libcurl names the sockets and the timeout it waits for,
 * Qt's notifiers and timer report back through act(), and headers and body arrive in headerLine()
 * and body(). Those two end a transfer by returning 0 after setting a flag in the Result, and
 * run() reads the flags before libcurl's own code. A Session therefore serves one fetch at a time.
 */
#include "platform/HttpFetch.h"

#include <QEventLoop>
#include <QMutex>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <arpa/inet.h>

#include <map>

namespace HttpFetch {

namespace {
constexpr int PollMs = 100;
// The trailers a chunked body may end with: a few at most in any real answer.
constexpr int TrailerLines = 100;

// Other 3xx statuses, such as 300 and 304, are final answers: headerLine() clears their location.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl& url) {
    return url.port(isHttps(url) ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// Under SameOrigin even a step from http to https on the same host is refused, as the scheme
// differs. Otherwise only the step down from https to http is.
bool follows(const Request& request, const QUrl& from, const QUrl& to) {
    const QString scheme = to.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    if (request.redirects == Redirects::SameOrigin)
        return sameOrigin(from, to);
    return !(isHttps(from) && !isHttps(to));
}

QMutex trustedLock;
QByteArray trustedPem; // under trustedLock

// Must come before any other libcurl call. The function-local static makes threads that open their
// first Session together wait for a single initialisation.
void initOnce() {
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

// A lower-case variable that is set but empty counts as unset, and the upper-case one is read.
QByteArray environment(const char* lower, const char* upper) {
    const QByteArray value = qgetenv(lower);
    return value.isEmpty() ? qgetenv(upper) : value;
}

// One request and its answer: what libcurl's callbacks report, and the event loop that runs it.
class Transfer {
public:
    // The request and the hooks are kept by reference and must outlive the Transfer; the address
    // is copied.
    Transfer(CURLM* multi, const Request& request, const Hooks& hooks, const QUrl& url, bool mayFollow)
        : m_multi(multi), m_request(request), m_hooks(hooks), m_url(url), m_mayFollow(mayFollow) {}

    // The answer, and the address a redirect that is followed leads to (empty otherwise).
    QUrl run(Result& r);

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*);
    static int onTimer(CURLM*, long ms, void* self);

    size_t headerLine(QByteArrayView line);
    size_t body(const char* data, size_t size);
    void watch(curl_socket_t socket, int what);
    void act(curl_socket_t socket, int events);
    void afterBlocks();
    void tellProgress();
    // The argument is one of the Result's flags, which run() reads once the loop has returned.
    void end(bool& why) {
        why = true;
        m_loop.quit();
    }

    CURLM* m_multi;
    CURL* m_easy = nullptr;
    const Request& m_request;
    const Hooks& m_hooks;
    QUrl m_url;
    bool m_mayFollow;
    Result* m_r = nullptr;
    QEventLoop m_loop;
    QTimer m_curlTimer;
    std::map<curl_socket_t, Watch> m_watches;
    std::vector<Watch> m_dropped; // a notifier may be the one whose signal runs
    Head m_head;                  // the head as it comes
    qint64 m_headBytes = 0;
    bool m_headDone = false;
    int m_trailerLines = 0;
    QUrl m_follow;
    bool m_done = false;
    CURLcode m_code = CURLE_OK;
    char m_error[CURL_ERROR_SIZE] = {};
    qint64 m_told = 0; // the bytes progress last heard of
};

size_t Transfer::onHeader(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->headerLine(QByteArrayView(data, qsizetype(size * count)));
}

size_t Transfer::onBody(char* data, size_t size, size_t count, void* self) {
    return static_cast<Transfer*>(self)->body(data, size * count);
}

int Transfer::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    if (self)
        static_cast<Transfer*>(self)->watch(socket, what);
    return 0;
}

int Transfer::onTimer(CURLM*, long ms, void* self) {
    auto* t = static_cast<Transfer*>(self);
    if (!t)
        return 0;
    // Negative means no timeout is wanted. Zero still goes through the timer, because libcurl must
    // not be called again from inside its own callback. The cap of a day, 86,400,000 ms, keeps the
    // value within an int.
    if (ms < 0)
        t->m_curlTimer.stop();
    else
        t->m_curlTimer.start(int(std::min<long>(ms, 24 * 3600 * 1000)));
    return 0;
}

// Gets one line at a time: the status line, the fields and the empty line that closes a head.
// Returning anything but the line's size makes libcurl abort the transfer.
size_t Transfer::headerLine(QByteArrayView line) {
    // A chunked body's trailers count within the head's cap, as libcurl keeps every one of them.
    m_headBytes += line.size();
    // The byte count is not reset by a new status line, so interim answers share the cap with the
    // final one. The 101st trailer line is refused.
    if (m_headBytes > HeadLimit || (m_headDone && ++m_trailerLines > TrailerLines)) {
        m_r->badHead = true;
        return 0;
    }
    if (m_headDone)
        return line.size();
    const QByteArray text = line.trimmed().toByteArray();
    if (text.startsWith("HTTP/")) {
        // A new answer (after an interim 1xx one): its head alone counts.
        m_head = Head{};
        m_head.url = m_url;
        m_r->location.clear();
        // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the reason starts at 13.
        // "HTTP/2 200" has no second space and leaves the reason empty.
        const qsizetype reason = text.indexOf(' ', text.indexOf(' ') + 1);
        if (reason > 0)
            m_head.reason = text.mid(reason + 1).trimmed();
        return line.size();
    }
    if (!text.isEmpty()) {
        const qsizetype colon = text.indexOf(':');
        if (colon <= 0)
            return line.size();
        const QByteArray name = text.left(colon).trimmed().toLower();
        const QByteArray value = text.mid(colon + 1).trimmed();
        if (name == "content-type") {
            m_head.contentType = value;
        } else if (name == "content-length") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // A length that is negative or no number becomes -1, the same as unknown.
            m_head.announced = ok && n >= 0 ? n : -1;
        } else if (name == "location") {
            m_r->location = m_url.resolved(QUrl::fromEncoded(value));
        }
        return line.size();
    }
    // The status as libcurl read it, which decides how it reads the rest.
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    m_head.status = int(status);
    // The empty line closed an interim head only, and another status line will follow.
    if (m_head.status < 200)
        return line.size();
    m_headDone = true;
    static_cast<Head&>(*m_r) = m_head;
    // A redirect that is not followed, by policy or because the hops are used up, falls through:
    // it is the final answer, keeps its location, and its body goes to the sink.
    if (isRedirect(m_head.status) && m_r->location.isValid() && !m_r->location.isEmpty() && m_mayFollow &&
        follows(m_request, m_url, m_r->location)) {
        // Its body is not wanted; the answer it leads to decides.
        m_follow = m_r->location;
        return 0;
    }
    if (!isRedirect(m_head.status))
        m_r->location.clear();
    if (m_hooks.head && !m_hooks.head(m_head)) {
        m_r->refused = true;
        return 0;
    }
    return line.size();
}

size_t Transfer::body(const char* data, size_t size) {
    if (!m_headDone) {
        m_r->badHead = true;
        return 0;
    }
    // A server that never pauses still meets the deadline.
    if (m_request.deadline.hasExpired()) {
        m_r->timedOut = true;
        return 0;
    }
    // With a limit of 100 and 90 received, a block of 10 passes and one of 11 is refused before
    // the sink sees any of it. When unpack is set, these are the unpacked bytes.
    if (m_r->received + qint64(size) > m_request.sizeLimit) {
        m_r->tooLarge = true;
        return 0;
    }
    m_r->received += qint64(size);
    if (m_hooks.sink && !m_hooks.sink(QByteArray(data, qsizetype(size)))) {
        m_r->sinkFailed = true;
        return 0;
    }
    return size;
}

void Transfer::watch(curl_socket_t socket, int what) {
    // The notifiers are parked in m_dropped until the Transfer ends, since this call can come from
    // within the signal of one of them.
    if (what == CURL_POLL_REMOVE) {
        const auto it = m_watches.find(socket);
        if (it != m_watches.end()) {
            it->second.read->setEnabled(false);
            it->second.write->setEnabled(false);
            m_dropped.push_back(std::move(it->second));
            m_watches.erase(it);
        }
        return;
    }
    Watch& w = m_watches[socket];
    // Both notifiers are made together, so testing one is enough. They start enabled, and the
    // lines below set what libcurl really waits for.
    if (!w.read) {
        w.read = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        w.write = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        QObject::connect(w.read.get(), &QSocketNotifier::activated, &m_loop,
                         [this, socket] { act(socket, CURL_CSELECT_IN); });
        QObject::connect(w.write.get(), &QSocketNotifier::activated, &m_loop,
                         [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    w.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    w.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void Transfer::act(curl_socket_t socket, int events) {
    if (m_done)
        return;
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    // Only one easy handle is in the multi handle at a time, so a finished message is about this
    // transfer. The count is reused here for the messages left.
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &running)) {
        if (msg->msg == CURLMSG_DONE) {
            m_done = true;
            m_code = msg->data.result;
            m_loop.quit();
        }
    }
    // After a timeout the check is left to the poll timer in run(), at most about PollMs later.
    if (socket != CURL_SOCKET_TIMEOUT)
        afterBlocks();
}

void Transfer::afterBlocks() {
    tellProgress();
    // Once quit() was called the loop no longer counts as running, so a second reason is never
    // added to the first.
    if (!m_done && m_loop.isRunning()) {
        if (m_hooks.stop && m_hooks.stop())
            end(m_r->stopped);
        else if (m_request.deadline.hasExpired())
            end(m_r->timedOut);
    }
}

void Transfer::tellProgress() {
    if (m_hooks.progress && m_r->received != m_told) {
        m_told = m_r->received;
        m_hooks.progress(m_told);
    }
}

QUrl Transfer::run(Result& r) {
    m_r = &r;
    static_cast<Head&>(r) = Head{};
    r.url = m_url;
    r.location.clear();
    // Counted anew for each hop, so the size limit applies to each answer by itself, while the
    // deadline spans all hops.
    r.received = 0;

    CURL* easy = curl_easy_init();
    if (!easy) {
        r.failed = true;
        return {};
    }
    m_easy = easy;
    const QByteArray url = m_url.toEncoded();
    const QByteArray proxy = proxyFor(m_url);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The stop must not wait for a name lookup to end.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // An empty string, unlike a null pointer, tells libcurl to use no proxy and not to look for
    // one in the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
    // The proxy's answer to CONNECT is not the server's head.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!m_request.userAgent.isEmpty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, m_request.userAgent.constData());
    // The announced length then is that of the packed body, while received counts unpacked bytes,
    // so the two may differ.
    if (m_request.unpack)
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_slist* headers = nullptr;
    for (const QByteArray& h : m_request.headers)
        headers = curl_slist_append(headers, h.constData());
    // libcurl keeps the pointer to this list without copying it, so it is freed only after the
    // easy handle is gone.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    QByteArray trusted;
    {
        const QMutexLocker lock(&trustedLock);
        trusted = trustedPem;
    }
    if (!trusted.isEmpty()) {
        // The system's store stays, from its folder.
        curl_blob blob{trusted.data(), size_t(trusted.size()), CURL_BLOB_NOCOPY};
        // NOCOPY leaves libcurl pointing into the local copy, which therefore has to live until
        // curl_easy_cleanup. Copying it also spares holding the lock during the transfer.
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error);

    m_curlTimer.setSingleShot(true);
    QObject::connect(&m_curlTimer, &QTimer::timeout, &m_loop, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &m_loop, [this] { end(m_r->timedOut); });
    // A deadline that never ends reports -1 as its remaining time, which the clamp would turn into
    // an immediate timeout.
    if (!m_request.deadline.isForever())
        deadline.start(int(std::clamp<qint64>(m_request.deadline.remainingTime(), 0, INT_MAX)));
    // The stop is seen even while the server says nothing.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &m_loop, [this] { afterBlocks(); });
    poll.start(PollMs);

    // Set before the handle is added, because adding it asks for the timeout that starts the whole
    // transfer.
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_add_handle(m_multi, easy);
    if (!m_request.deadline.hasExpired())
        m_loop.exec();
    else
        r.timedOut = true;
    poll.stop();
    deadline.stop();
    // Removal may still report sockets through onSocket, so the callback data is cleared after it.
    // The multi handle outlives this object and may close kept connections later, when the
    // callbacks must find null.
    curl_multi_remove_handle(m_multi, easy);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, nullptr);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, nullptr);
    m_curlTimer.stop();
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    tellProgress(); // what came with the end

    // Looked at first: headerLine() aborted the transfer to follow the redirect, so libcurl's
    // error code means no failure here.
    if (!m_follow.isEmpty())
        return m_follow;
    if (!m_headDone) {
        static_cast<Head&>(r) = Head{};
        r.url = m_url;
    }
    // When one of these is set, libcurl's code only reflects the abort and is not reported as a
    // failure.
    const bool ours = r.timedOut || r.stopped || r.sinkFailed || r.tooLarge || r.badHead || r.refused;
    // Whole only when libcurl saw its end: a loop ended from outside (the program quitting) left
    // it under way.
    r.done = m_done && m_code == CURLE_OK && !ours;
    if (ours)
        return {};
    if (!m_done)
        r.stopped = true;
    else if (m_code == CURLE_OUT_OF_MEMORY && !m_headDone)
        r.badHead = true; // libcurl's own limit of a header line
    else if (QByteArrayView(m_error).startsWith("Out of memory in chunked-encoding"))
        r.badHead = true; // and of a trailer line (4 KB), whatever code it gives with it
    else if (m_code != CURLE_OK)
        r.failed = true;
    return {};
}

} // namespace

// The multi handle keeps connections open, so later hops and fetches in the same Session can reuse
// them.
struct Session::Handles {
    CURLM* multi = nullptr;
};

Session::Session() : m_handles(std::make_unique<Handles>()) {
    initOnce();
    m_handles->multi = curl_multi_init();
}

Session::~Session() {
    curl_multi_cleanup(m_handles->multi);
}

Result fetch(Session& session, const Request& request, const Hooks& hooks) {
    Result r;
    if (!session.m_handles->multi) {
        r.failed = true;
        return r;
    }
    QUrl url = request.url;
    // With maxRedirects at 2, hops 0 and 1 may follow and hop 2 may not, so at most three requests
    // are made.
    for (int hop = 0;; ++hop) {
        Transfer transfer(session.m_handles->multi, request, hooks, url, hop < request.maxRedirects);
        const QUrl next = transfer.run(r);
        if (next.isEmpty())
            return r;
        url = next;
    }
}

namespace {
// 127.0.0.0/8, ::1 and 127.0.0.0/8 mapped into IPv6.
bool isLoopback(const QString& host) {
    const QByteArray text = host.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}
} // namespace

QByteArray proxyFor(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || isLoopback(host))
        return {};
    // An https address falls back to the http proxy when it has none of its own; an http address
    // does not consult the https variables.
    const QByteArray secure = isHttps(url) ? environment("https_proxy", "HTTPS_PROXY") : QByteArray();
    return secure.isEmpty() ? environment("http_proxy", "HTTP_PROXY") : secure;
}

// Replaces the earlier certificates. A transfer under way keeps its copy, and the next hop or
// fetch takes the new ones.
void setTrustedAlso(const QByteArray& pem) {
    const QMutexLocker lock(&trustedLock);
    trustedPem = pem;
}

} // namespace HttpFetch
