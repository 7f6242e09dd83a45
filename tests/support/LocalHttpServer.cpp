/*
 * Answers HTTP or HTTPS requests from a table of prepared routes, driven by socket signals on the
 * event loop. Bytes are gathered per socket until the blank line that ends a request head; the
 * request is then recorded and its path picks the route. The route's mode decides how the answer
 * goes out: complete, broken off, stalled, or running on with filler that is topped up as the
 * client reads. One of the two start methods has to run before url() is asked.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>

#include <memory>

// unpacked counts the whole body, start included: 1000 with a start of 4 bytes gives 996 zeros. A
// Content-Length sent with it is the packed size, since answer() measures the stored body.
LocalHttpServer::Route LocalHttpServer::packedZeros(qint64 unpacked, const QByteArray& start) {
    // qCompress gives a zlib stream behind four length bytes: the "deflate" coding of HTTP.
    const QByteArray body = start + QByteArray(unpacked - start.size(), '\0');
    return Route{200, qCompress(body, 9).mid(4), Mode::Whole, true, {}, {"Content-Encoding: deflate"}};
}

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {}

LocalHttpServer::~LocalHttpServer() {
    if (m_server)
        m_server->close();
}

bool LocalHttpServer::start(const QHostAddress& address) {
    m_server = std::make_unique<QTcpServer>();
    // A TLS connection is pending only after its handshake, so both wait for this signal.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::onConnection);
    return m_server->listen(address, 0);
}

bool LocalHttpServer::startTls(const QByteArray& certificatePem, const QByteArray& keyPem,
                               const QHostAddress& address) {
    // Kept under its own type until configured, as QTcpServer has no setSslConfiguration.
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(certificatePem, QSsl::Pem));
    // The key has to be an elliptic curve key in PEM form; another kind gives a null key here.
    conf.setPrivateKey(QSslKey(keyPem, QSsl::Ec, QSsl::Pem));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(conf);
    m_server = std::move(server);
    m_tls = true;
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::onConnection);
    return m_server->listen(address, 0);
}

// "a" and "/a" give the same address. The path is added after the arg() calls, so a percent
// sequence in it is not taken for a placeholder.
QString LocalHttpServer::url(const QString& path) const {
    QString p = path;
    if (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    const QHostAddress address = m_server->serverAddress();
    // An IPv6 address needs brackets, or its colons would run into the port's: "[::1]:8080".
    const QString host =
        address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
    return QStringLiteral("%1://%2:%3/")
               .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), host)
               .arg(m_server->serverPort()) +
           p;
}

void LocalHttpServer::onConnection() {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // The entry goes with its socket, so a later socket at the same memory address does
            // not inherit old bytes.
            m_pending.remove(s);
            s->deleteLater();
        });
    }
}

void LocalHttpServer::onReadable(QTcpSocket* s) {
    QByteArray& buf = m_pending[s];
    buf += s->readAll();
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    // Emptied for the next request on a connection kept open; bytes behind the blank line go too.
    // This is the last use of buf, which refers into m_pending, before answer() may close the
    // socket.
    buf.clear();
    Request req;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        // Only the first colon divides: "Host: a:80" is stored as "host" with "a:80". Lines
        // without a name before a colon are skipped.
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    m_requests.append(req);
    answer(s, req);
}

void LocalHttpServer::answer(QTcpSocket* s, const Request& req) {
    // The path has to match exactly, query included; without a match the answer is a 404.
    const auto it = m_routes.constFind(req.path);
    const Route r = it != m_routes.constEnd() ? *it : Route{404, "not found"};
    if (r.mode == Mode::Silent)
        return;
    // One header line that goes on growing, so the client never sees the head end.
    if (r.mode == Mode::LongHead) {
        s->write("HTTP/1.1 200 OK\r\nX-Filler: ");
        sendFiller(s, QByteArray(64 * 1024, 'x'));
        return;
    }
    if (r.mode == Mode::ManyHeaders) {
        s->write("HTTP/1.1 200 OK\r\n");
        // The block holds whole lines only, 5957 of 11 bytes, so every repeat starts a new header.
        sendFiller(s, QByteArray("X-Line: 1\r\n").repeated(64 * 1024 / 11));
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) +
                      (r.status == 200   ? " OK"
                       : r.status == 302 ? " Found"
                                         : " Error") +
                      "\r\n";
    if (!r.contentType.isEmpty())
        head += "Content-Type: " + r.contentType + "\r\n";
    if (r.mode != Mode::KeepOpen)
        head += "Connection: close\r\n";
    if (!r.location.isEmpty())
        head += "Location: " + r.location + "\r\n";
    for (const QByteArray& h : r.headers)
        head += h + "\r\n";
    // A chunked body carries its own sizes, and trailers can follow its last chunk, so no
    // Content-Length goes with it.
    if (r.mode == Mode::Trailers)
        head += "Transfer-Encoding: chunked\r\n";
    else if (r.sendLength)
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    head += "\r\n";
    s->write(head);
    switch (r.mode) {
    case Mode::Whole:
        s->write(r.body);
        s->disconnectFromHost();
        break;
    case Mode::CutShort:
        s->write(r.body.left(r.body.size() / 2));
        s->disconnectFromHost();
        break;
    // The connection stays open after at most 16 bytes, leaving the client to wait for the rest.
    case Mode::Stall:
        s->write(r.body.left(16));
        s->flush();
        break;
    case Mode::KeepOpen:
        s->write(r.body);
        break;
    case Mode::Silent:
        break;
    case Mode::Endless:
        s->write(r.body);
        sendFiller(s, QByteArray(64 * 1024, 'x'));
        break;
    case Mode::Trailers:
        // An empty body writes no chunk, because a chunk of size 0 would already end the body.
        // Sizes are hexadecimal: 26 bytes are announced as "1a".
        if (!r.body.isEmpty())
            s->write(QByteArray::number(r.body.size(), 16) + "\r\n" + r.body + "\r\n");
        s->write("0\r\n");
        if (!r.trailers.isEmpty()) {
            for (const QByteArray& t : r.trailers)
                s->write(t + "\r\n");
            s->write("\r\n");
            s->disconnectFromHost();
            break;
        }
        // Without trailers of its own the route sends trailer lines on and on, and the closing
        // blank line does not come.
        sendFiller(s, QByteArray("X-Trailer: 1\r\n").repeated(64 * 1024 / 14));
        break;
    case Mode::LongHead:
    case Mode::ManyHeaders:
        break;
    }
}

void LocalHttpServer::sendFiller(QTcpSocket* s, const QByteArray& filler) {
    // Shared because each connect() copies the lambda; a plain number would be counted separately
    // in every copy.
    auto sent = std::make_shared<qint64>(0);
    // Over TLS the bytes wait encrypted, past what bytesToWrite() counts.
    auto* tls = qobject_cast<QSslSocket*>(s);
    auto more = [s, tls, sent, filler] {
        constexpr qint64 Cap = qint64(2) << 30;
        // Tops up while less than four blocks wait, 256 KiB for a 64 KiB block, so memory stays
        // bounded however slowly the client reads. It ends at 2 GiB or when the client leaves.
        while (s->state() == QAbstractSocket::ConnectedState &&
               s->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < 4 * filler.size() && *sent < Cap) {
            s->write(filler);
            *sent += filler.size();
        }
    };
    connect(s, &QTcpSocket::bytesWritten, s, more);
    if (tls)
        connect(tls, &QSslSocket::encryptedBytesWritten, s, more);
    more();
}
