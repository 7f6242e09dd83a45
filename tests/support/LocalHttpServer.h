#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 for tests, running on the test's own thread (it answers
// while the code under test spins an event loop). One request per connection.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Whole,       // status line, headers, whole body, close
        CutShort,    // announces the whole length, sends half the body, closes
        Stall,       // announces the whole length, sends a little, then says nothing more
        Silent,      // reads the request and never answers
        Endless,     // the body, then filler as fast as the client takes it (at most 2 GB), never ending
        KeepOpen,    // status line, headers, whole body, and the connection kept alive
        LongHead,    // status line, then one header line as fast as the client takes it (at most 2 GB)
        ManyHeaders, // status line, then short header lines as fast as the client takes them (at most 2 GB)
        Trailers,    // the body chunked, its last chunk, then short trailer lines as fast as the client takes them
                     // (at most 2 GB), or the route's trailers and the end
    };
    struct Route {
        int status = 200;
        QByteArray body = {};
        Mode mode = Mode::Whole;
        bool sendLength = true;         // Content-Length header
        QByteArray location = {};       // Location header, for a redirect
        QList<QByteArray> headers = {}; // further header lines, e.g. "Content-Encoding: deflate"
        QByteArray contentType = "application/octet-stream";
        QList<QByteArray> trailers = {}; // Trailers: these lines end the body (none: lines without end)
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower case
    };

    // An answer 200 sent packed ("deflate") that unpacks to start and then zeros up to unpacked
    // bytes: a packed bomb, a few kilobytes on the wire.
    static Route packedZeros(qint64 unpacked, const QByteArray& start = {});

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    bool start(const QHostAddress& address = QHostAddress::LocalHost); // a free port
    // The same over TLS with this certificate and key (PEM); url() then gives "https://".
    bool startTls(const QByteArray& certificatePem, const QByteArray& keyPem,
                  const QHostAddress& address = QHostAddress::LocalHost);
    // "http://127.0.0.1:<port>/" + path without its leading '/' (the address it listens on).
    QString url(const QString& path) const;
    quint16 port() const { return m_server->serverPort(); }
    void route(const QString& path, const Route& r) { m_routes.insert(path.toUtf8(), r); }
    Route routeOf(const QString& path) const { return m_routes.value(path.toUtf8()); }
    const QList<Request>& requests() const { return m_requests; }

private:
    void onConnection();
    void onReadable(QTcpSocket* s);
    void answer(QTcpSocket* s, const Request& req);
    // filler (64 KB) again and again, as fast as the client takes it, up to 2 GB.
    void sendFiller(QTcpSocket* s, const QByteArray& filler);

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<Request> m_requests;
};
