/*
 * Relays HTTP requests to test servers, driven by socket signals on the event loop. Each accepted
 * connection gets a Link, which gathers bytes until the request head is whole; the host and port
 * named there are looked up in the route table and a second socket is opened to the address found.
 * Once that connects, bytes pass both ways until one side ends. start() has to come before url(),
 * and a route before the request that needs it.
 */
#include "LocalHttpProxy.h"

#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

namespace {
// What waits here at most, each way: a fast server is read no faster than the client takes it.
constexpr qint64 Pending = 256 * 1024;

// The leading "//" makes QUrl read the text as an authority, so "Files.Example" with default 443
// gives "files.example:443", and an IPv6 host loses its brackets.
QString keyOf(const QByteArray& authority, quint16 defaultPort) {
    const QUrl url = QUrl::fromEncoded("//" + authority);
    return url.host().toLower() + u':' + QString::number(url.port(defaultPort));
}
} // namespace

// The proxy's list keeps each link for the proxy's whole life, so the signal handlers can hold it
// by raw pointer. The sockets may go earlier, which their QPointers show as null.
struct LocalHttpProxy::Link {
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> upstream;
    QByteArray head;  // the client's bytes until its request's head is whole
    QByteArray first; // what goes to the server once connected
    bool tunnel = false;
    bool relaying = false;
    bool upstreamEnded = false;
};

LocalHttpProxy::LocalHttpProxy(QObject* parent) : QObject(parent) {}

// Handlers are cut off first: the links go as members, before the sockets go as children.
LocalHttpProxy::~LocalHttpProxy() {
    for (const auto& link : m_links) {
        for (QTcpSocket* s : {link->client.data(), link->upstream.data()})
            if (s)
                s->disconnect(this);
    }
}

bool LocalHttpProxy::start() {
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &LocalHttpProxy::onConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QByteArray LocalHttpProxy::url() const {
    return "http://127.0.0.1:" + QByteArray::number(m_server->serverPort());
}

void LocalHttpProxy::route(const QString& host, quint16 port, const QHostAddress& to, quint16 toPort) {
    m_routes.insert(keyOf(host.toUtf8() + ':' + QByteArray::number(port), port), {to, toPort});
}

void LocalHttpProxy::onConnection() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        client->setParent(this);
        auto link = std::make_shared<Link>();
        link->client = client;
        m_links.append(link);
        Link* raw = link.get();
        // While the upstream socket is still connecting, neither branch runs: the bytes stay in
        // the client socket until the connected handler reads them.
        connect(client, &QTcpSocket::readyRead, this, [this, link] {
            if (link->relaying && link->upstream) {
                link->upstream->write(link->client->readAll());
            } else if (!link->upstream) {
                link->head += link->client->readAll();
                if (link->head.contains("\r\n\r\n"))
                    onHead(link);
            }
        });
        // pump() stops when too much waits for the client; this starts it again as the client
        // takes bytes.
        connect(client, &QTcpSocket::bytesWritten, this, [this, raw] { pump(*raw); });
        connect(client, &QTcpSocket::disconnected, this, [raw] {
            if (raw->upstream)
                raw->upstream->abort();
            raw->client->deleteLater();
        });
    }
}

void LocalHttpProxy::onHead(const std::shared_ptr<Link>& link) {
    const qsizetype end = link->head.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = link->head.left(end).split('\n');
    const QByteArray rest = link->head.mid(end + 4);
    const QByteArray requestLine = lines.value(0).trimmed();
    m_requests.append(requestLine);
    const QList<QByteArray> words = requestLine.split(' ');
    link->tunnel = words.value(0) == "CONNECT";
    QString key;
    if (link->tunnel) {
        key = keyOf(words.value(1), 443);
        link->first = rest;
    } else {
        const QUrl target = QUrl::fromEncoded(words.value(1));
        key = target.host().toLower() + u':' + QString::number(target.port(80));
        link->first = words.value(0) + ' ' + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + ' ' +
                      words.value(2) + "\r\n";
        // Proxy headers are meant for this hop, so the server does not get them.
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].toLower().startsWith("proxy-"))
                link->first += lines[i].trimmed() + "\r\n";
        link->first += "\r\n" + rest;
    }
    const auto route = m_routes.constFind(key);
    if (route == m_routes.constEnd())
        return refuse(*link);
    auto* up = new QTcpSocket(this);
    link->upstream = up;
    // With a bounded read buffer, a paused pump() also holds the server back through TCP.
    up->setReadBufferSize(Pending);
    Link* raw = link.get();
    connect(up, &QTcpSocket::connected, this, [this, raw] {
        if (!raw->client)
            return;
        raw->relaying = true;
        if (raw->tunnel)
            raw->client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // The order matters: first the request or early tunnel bytes, then what the client sent
        // during the connect.
        raw->upstream->write(std::exchange(raw->first, {}));
        raw->upstream->write(raw->client->readAll());
        pump(*raw);
    });
    connect(up, &QTcpSocket::readyRead, this, [this, raw] { pump(*raw); });
    connect(up, &QTcpSocket::disconnected, this, [this, raw] {
        raw->upstreamEnded = true;
        pump(*raw);
    });
    connect(up, &QTcpSocket::errorOccurred, this, [this, raw] {
        // Before relaying, an error means the connect failed. Later it counts as the server's end,
        // and what was already read still goes out.
        if (!raw->relaying)
            return refuse(*raw);
        raw->upstreamEnded = true;
        pump(*raw);
    });
    up->connectToHost(route->first, route->second);
}

void LocalHttpProxy::pump(Link& link) {
    if (!link.relaying || !link.client || !link.upstream)
        return;
    // A read may start just under the limit, so up to 320 KiB can wait for the client.
    while (link.upstream->bytesAvailable() > 0 && link.client->bytesToWrite() < Pending)
        link.client->write(link.upstream->read(64 * 1024));
    if (link.upstreamEnded && link.upstream->bytesAvailable() == 0)
        link.client->disconnectFromHost();
}

void LocalHttpProxy::refuse(Link& link) {
    link.relaying = false;
    if (!link.client)
        return;
    link.client->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    link.client->disconnectFromHost();
}

ProxyEnvironment::ProxyEnvironment(const QByteArray& httpProxy) {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        // An unset variable is kept apart from an empty one, so that each comes back as it was.
        m_before.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qunsetenv(name);
    }
    qputenv("http_proxy", httpProxy);
}

ProxyEnvironment::~ProxyEnvironment() {
    for (const auto& [name, value] : m_before) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}
