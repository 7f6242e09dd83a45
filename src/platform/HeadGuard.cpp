#include "platform/HeadGuard.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <utility>

namespace {
constexpr qint64 Chunk = 64 * 1024;
// What waits for Qt at most, each way: the relay reads a fast server no faster than Qt takes it.
constexpr qint64 Pending = 256 * 1024;

// SOCKS5 (RFC 1928): the version, the method of a name and password (RFC 1929, whose own version
// is 1), a CONNECT, address types.
constexpr char Version = 5;
constexpr char UserPassword = 2;
constexpr char UserPasswordVersion = 1;
constexpr char NoAcceptableMethod = char(0xFF);
constexpr char Connect = 1;
constexpr char IPv4 = 1;
constexpr char DomainName = 3;
constexpr char IPv6 = 4;
constexpr char Succeeded = 0;
constexpr char GeneralFailure = 1;
constexpr char HostUnreachable = 4;
constexpr char ConnectionRefused = 5;
constexpr char CommandNotSupported = 7;

// The answer to a request: the code, then a bound address of 0.0.0.0 port 0, which Qt does not use.
QByteArray reply(char code) {
    QByteArray r(10, '\0');
    r[0] = Version;
    r[1] = code;
    r[3] = IPv4;
    return r;
}
} // namespace

struct HeadGuard::Session {
    enum class State { Greeting, Login, Request, Connecting, Relaying, Refused, Closed };
    State state = State::Greeting;
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> upstream;
    QByteArray pending; // the client's bytes not yet taken by the handshake
    qint64 left = 0;    // the bytes that may still reach Qt before the head
    bool upstreamEnded = false;
};

HeadGuard::HeadGuard(qint64 headLimit, std::chrono::milliseconds grace, std::function<void()> overrun, QByteArray user,
                     QByteArray password)
    : m_limit(headLimit), m_grace(grace), m_user(std::move(user)), m_password(std::move(password)),
      m_overrun(std::move(overrun)), m_server(std::make_unique<QTcpServer>()) {}

HeadGuard::~HeadGuard() {
    // The sockets die with the server; none may call back into a half-gone relay as they close.
    for (const auto& s : m_sessions) {
        if (s->client)
            QObject::disconnect(s->client, nullptr, nullptr, nullptr);
        if (s->upstream)
            QObject::disconnect(s->upstream, nullptr, nullptr, nullptr);
    }
    m_server.reset();
}

bool HeadGuard::listen() {
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { onConnection(); });
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 HeadGuard::port() const {
    return m_server->serverPort();
}

void HeadGuard::headSeen() {
    m_counting = false;
    for (const auto& s : m_sessions)
        pumpDown(*s);
}

void HeadGuard::headExpected() {
    m_counting = true;
    for (const auto& s : m_sessions)
        s->left = m_limit;
}

void HeadGuard::onConnection() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        auto s = std::make_shared<Session>();
        s->client = client;
        s->left = m_limit;
        m_sessions.push_back(s);
        Session* raw = s.get();
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, raw] { onClientBytes(*raw); });
        QObject::connect(client, &QTcpSocket::bytesWritten, client, [this, raw] { pumpDown(*raw); });
        QObject::connect(client, &QTcpSocket::disconnected, client, [this, raw] { endSession(*raw); });
    }
}

void HeadGuard::onClientBytes(Session& s) {
    if (s.state == Session::State::Relaying) {
        if (s.upstream)
            s.upstream->write(s.client->readAll());
        return;
    }
    s.pending += s.client->readAll();
    if (s.state == Session::State::Greeting) {
        if (s.pending.size() < 2 || s.pending.size() < 2 + quint8(s.pending[1]))
            return;
        const QByteArray methods = s.pending.mid(2, quint8(s.pending[1]));
        const bool ok = s.pending[0] == Version && methods.contains(UserPassword) && !m_user.isEmpty();
        s.pending.remove(0, 2 + methods.size());
        const char choice[] = {Version, ok ? UserPassword : NoAcceptableMethod};
        s.client->write(choice, sizeof choice);
        if (!ok)
            return endSession(s);
        s.state = Session::State::Login;
    }
    if (s.state == Session::State::Login) {
        if (s.pending.size() < 2)
            return;
        const qsizetype userLength = quint8(s.pending[1]);
        if (s.pending.size() < 2 + userLength + 1)
            return;
        const qsizetype passwordLength = quint8(s.pending[2 + userLength]);
        if (s.pending.size() < 3 + userLength + passwordLength)
            return;
        const bool ok = s.pending[0] == UserPasswordVersion && s.pending.mid(2, userLength) == m_user &&
                        s.pending.mid(3 + userLength, passwordLength) == m_password;
        s.pending.remove(0, 3 + userLength + passwordLength);
        const char status[] = {UserPasswordVersion, ok ? char(0) : char(1)};
        s.client->write(status, sizeof status);
        if (!ok)
            return endSession(s);
        s.state = Session::State::Request;
    }
    if (s.state != Session::State::Request || s.pending.size() < 5)
        return;
    qsizetype addressLength = 0;
    switch (s.pending[3]) {
    case IPv4:
        addressLength = 4;
        break;
    case IPv6:
        addressLength = 16;
        break;
    case DomainName:
        addressLength = 1 + quint8(s.pending[4]);
        break;
    default:
        s.client->write(reply(GeneralFailure));
        return endSession(s);
    }
    if (s.pending.size() < 4 + addressLength + 2)
        return;
    if (s.pending[0] != Version || s.pending[1] != Connect) {
        s.client->write(reply(CommandNotSupported));
        return endSession(s);
    }
    const QByteArray address = s.pending.mid(4, addressLength);
    const quint16 port = quint16(quint8(s.pending[4 + addressLength]) << 8 | quint8(s.pending[5 + addressLength]));
    QString host;
    if (s.pending[3] == DomainName)
        host = QString::fromLatin1(address.mid(1));
    else if (s.pending[3] == IPv4)
        host = QHostAddress(qFromBigEndian<quint32>(address.constData())).toString();
    else
        host = QHostAddress(reinterpret_cast<const quint8*>(address.constData())).toString();
    s.pending.remove(0, 4 + addressLength + 2);
    openUpstream(s, host, port);
}

void HeadGuard::openUpstream(Session& s, const QString& host, quint16 port) {
    s.state = Session::State::Connecting;
    auto* up = new QTcpSocket(m_server.get());
    s.upstream = up;
    // The relay is the last hop before the server: the connection it stands for was a direct one.
    up->setProxy(QNetworkProxy::NoProxy);
    // A fast server waits in its own socket, not here.
    up->setReadBufferSize(Pending);
    Session* raw = &s;
    QObject::connect(up, &QTcpSocket::connected, up, [this, raw] {
        raw->state = Session::State::Relaying;
        raw->client->write(reply(Succeeded));
        if (!raw->pending.isEmpty())
            raw->upstream->write(std::exchange(raw->pending, {}));
        pumpDown(*raw);
    });
    QObject::connect(up, &QTcpSocket::readyRead, up, [this, raw] { pumpDown(*raw); });
    QObject::connect(up, &QTcpSocket::disconnected, up, [this, raw] {
        raw->upstreamEnded = true;
        pumpDown(*raw);
    });
    QObject::connect(up, &QTcpSocket::errorOccurred, up, [this, raw](QAbstractSocket::SocketError e) {
        if (raw->state == Session::State::Connecting) {
            raw->client->write(reply(e == QAbstractSocket::ConnectionRefusedError ? ConnectionRefused
                                     : e == QAbstractSocket::HostNotFoundError    ? HostUnreachable
                                                                                  : GeneralFailure));
            // Qt closes the connection once it has read why; closed first, it would try again at once.
            raw->state = Session::State::Refused;
            return;
        }
        raw->upstreamEnded = true;
        pumpDown(*raw);
    });
    up->connectToHost(host, port);
}

void HeadGuard::pumpDown(Session& s) {
    if (s.state != Session::State::Relaying || !s.upstream || !s.client)
        return;
    while (s.upstream->bytesAvailable() > 0 && s.client->bytesToWrite() < Pending) {
        qint64 n = std::min(s.upstream->bytesAvailable(), Chunk);
        if (m_counting) {
            n = std::min(n, s.left);
            if (n <= 0)
                return startGrace();
        }
        const QByteArray block = s.upstream->read(n);
        if (block.isEmpty())
            break;
        s.client->write(block);
        if (m_counting)
            s.left -= block.size();
    }
    if (s.upstreamEnded && s.upstream->bytesAvailable() == 0)
        s.client->disconnectFromHost();
}

void HeadGuard::endSession(Session& s) {
    if (s.state == Session::State::Closed)
        return;
    s.state = Session::State::Closed;
    if (s.upstream) {
        QObject::disconnect(s.upstream, nullptr, nullptr, nullptr);
        s.upstream->abort();
        s.upstream->deleteLater();
    }
    if (s.client) {
        QObject::disconnect(s.client, nullptr, nullptr, nullptr);
        s.client->flush(); // a refusal's answer goes out before the socket is deleted
        s.client->disconnectFromHost();
        s.client->deleteLater();
    }
    // The session itself stays listed (its socket's signal may be running) until the relay ends.
}

void HeadGuard::startGrace() {
    if (m_graceRunning || m_overran)
        return;
    m_graceRunning = true;
    // Qt has the bytes; a head among them it reads within the grace.
    QTimer::singleShot(m_grace, m_server.get(), [this] {
        m_graceRunning = false;
        if (!m_counting || m_overran)
            return;
        for (const auto& s : m_sessions) {
            if (s->state == Session::State::Relaying && s->left <= 0) {
                m_overran = true;
                if (m_overrun)
                    m_overrun();
                return;
            }
        }
    });
}
