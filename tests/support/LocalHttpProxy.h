#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <optional>

class QTcpSocket;

// A small HTTP proxy on this machine for tests, running on the test's thread as LocalHttpServer
// does: a GET of an absolute address is passed on to the server its host and port stand for, and
// a CONNECT opens a tunnel to it. A host it does not know, or a server that refuses, gets
// "502 Bad Gateway". It holds at most a few hundred kilobytes of a connection at a time.
class LocalHttpProxy : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpProxy(QObject* parent = nullptr);
    ~LocalHttpProxy() override;

    bool start();           // listens on 127.0.0.1, a free port
    QByteArray url() const; // "http://127.0.0.1:<port>"
    // host as an address names it ("files.example", "[2001:db8::10]"), with its port.
    void route(const QString& host, quint16 port, const QHostAddress& to, quint16 toPort);
    // The first line of each request, as it came ("CONNECT files.example:443 HTTP/1.1").
    const QList<QByteArray>& requests() const { return m_requests; }

private:
    struct Link;
    void onConnection();
    void onHead(const std::shared_ptr<Link>& link);
    void pump(Link& link); // the server's bytes to the client
    void refuse(Link& link);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, QPair<QHostAddress, quint16>> m_routes; // "host:port", lower case
    QList<QByteArray> m_requests;
    QList<std::shared_ptr<Link>> m_links;
};

// The proxy of the environment, for the lifetime of the object: http_proxy as given, no other
// proxy variable; the earlier values come back after.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const QByteArray& httpProxy);
    ~ProxyEnvironment();
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_before;
};
