#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;

// Qt gathers an answer's head whole before it tells anything of it, without a limit on its size:
// a server that sends one header line without end fills memory until the deadline. HeadGuard is a
// SOCKS5 relay on 127.0.0.1, for the time of one transfer, that a direct connection goes through
// (SystemProxyFactory sends it there): until the head has come, at most headLimit bytes of each
// connection reach Qt. When that many have gone without a head and Qt has had the grace to read
// them, overrun is called once. After the head the bytes flow on, no faster than Qt takes them.
class HeadGuard {
public:
    // A connection is relayed only once it gave this name and password (RFC 1929): the relay
    // listens on the machine's loopback, where any program could reach it.
    HeadGuard(qint64 headLimit, std::chrono::milliseconds grace, std::function<void()> overrun, QByteArray user,
              QByteArray password);
    ~HeadGuard();
    HeadGuard(const HeadGuard&) = delete;
    HeadGuard& operator=(const HeadGuard&) = delete;

    bool listen(); // false: no relay, connections go directly
    quint16 port() const;

    // The head of the answer came: the rest of it flows freely.
    void headSeen();
    // Another answer is awaited (a redirect is followed): its head is counted again.
    void headExpected();

private:
    struct Session;
    void onConnection();
    void onClientBytes(Session& s);
    void openUpstream(Session& s, const QString& host, quint16 port);
    void pumpDown(Session& s);
    void endSession(Session& s);
    void startGrace();

    qint64 m_limit;
    std::chrono::milliseconds m_grace;
    QByteArray m_user;
    QByteArray m_password;
    std::function<void()> m_overrun;
    bool m_counting = true;
    bool m_overran = false;
    bool m_graceRunning = false;
    std::unique_ptr<QTcpServer> m_server;
    std::vector<std::shared_ptr<Session>> m_sessions;
};
