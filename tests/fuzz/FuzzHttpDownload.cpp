// A download of the eBay window's sample files from a server on this machine that answers with
// any status, body, length, chunks and size limit, or with any bytes at all: the file is
// replaced exactly when the server answered 200 with the whole body, within the limit and of the
// kind asked for (a workbook the workbook reader reads), and then holds that body; otherwise it
// stays as it was, and no hidden file is left beside it. Bodies are random bytes behind a
// workbook's signature or a real .xlsx package with random bytes written over a part of it.
#include "FuzzSupport.h"
#include "ZipBuilder.h"

#include "ebay/EbayHttp.h"
#include "platform/PriceListWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

QByteArray answer; // what the server sends to the next request

QTcpServer* server = nullptr;

void serve() {
    while (QTcpSocket* s = server->nextPendingConnection()) {
        auto* request = new QByteArray;
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, request] {
            *request += s->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            s->write(answer);
            s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, [s, request] {
            delete request;
            s->deleteLater();
        });
    }
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

const QByteArray Old = "the earlier file";

QByteArray package; // a workbook the reader reads

// Whether the workbook reader reads the bytes; judged outside the download's folder.
bool readable(const QByteArray& bytes) {
    static QTemporaryDir judge;
    const QString path = judge.filePath(QStringLiteral("judged.xls"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fuzz::finding("no file to judge");
    f.close();
    try {
        ReadWorkbookRange book;
        book.open(path);
        return true;
    } catch (const WorkbookError&) {
        return false;
    }
}

bool ofKind(EbayHttp::FileKind kind, const QByteArray& bytes) {
    return !bytes.isEmpty() && EbayHttp::looksLike(kind, bytes) &&
           (kind == EbayHttp::FileKind::Text || readable(bytes));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    server = new QTcpServer;
    if (!server->listen(QHostAddress::LocalHost))
        fuzz::finding("no server on this machine");
    QObject::connect(server, &QTcpServer::newConnection, server, serve);
    package = xlsxPackage("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                          "<row r=\"2\"><c r=\"A1\"><v>7</v></c></row>");
    if (!readable(package))
        fuzz::finding("the workbook of the seeds is not read");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const EbayHttp::FileKind kind = in.flag() ? EbayHttp::FileKind::Workbook : EbayHttp::FileKind::Text;
    const int mode = in.byte() % 5;
    static const int Statuses[] = {200, 200, 200, 404, 500, 204};
    const int status = Statuses[in.byte() % std::size(Statuses)];
    const int chunk = 1 + in.byte() % 16;
    const int lengthOff = in.byte() % 7 - 3;
    const int limitChoice = in.byte() % 4;
    static const QByteArray Magic[] = {{}, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "PK\x03\x04"};
    const int start = in.byte() % 4;
    QByteArray body;
    if (start < 3) {
        body = Magic[start] + in.slice(8192);
    } else {
        // The package with random bytes over a part of it; none leave it whole.
        body = package;
        const qsizetype at = qMin<qsizetype>(in.byte() * 16, body.size());
        const QByteArray patch = in.slice(64);
        body.replace(at, qMin(patch.size(), body.size() - at), patch);
    }
    const qint64 limit = limitChoice == 0   ? qint64(1) << 20
                         : limitChoice == 1 ? body.size()
                         : limitChoice == 2 ? qMax<qint64>(0, body.size() - 1)
                                            : 8;

    // What the server sends and the body a client that follows HTTP takes from it.
    QByteArray delivered = body;
    bool complete = true;
    answer = "HTTP/1.1 " + QByteArray::number(status) + " Fuzz\r\nContent-Type: application/octet-stream\r\n";
    switch (mode) {
    case 0:
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        break;
    case 1: // the body ends where the connection does
        answer += "Connection: close\r\n\r\n" + body;
        break;
    case 2:
        answer += "Transfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0; at < body.size(); at += chunk)
            answer += QByteArray::number(qMin<qsizetype>(chunk, body.size() - at), 16) + "\r\n" + body.mid(at, chunk) +
                      "\r\n";
        answer += "0\r\n\r\n";
        break;
    case 3: {
        const qsizetype length = qMax<qsizetype>(0, body.size() + lengthOff);
        answer += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + body;
        delivered = body.left(length);
        complete = length <= body.size();
        break;
    }
    default:
        answer = in.rest();
    }
    if (status == 204)
        delivered.clear();

    const QString target = fuzz::scratch().filePath(QStringLiteral("sample.xls"));
    if (!QFile::exists(target) || readFile(target) != Old)
        fuzz::file(QStringLiteral("sample.xls"), Old);
    const QString url = QStringLiteral("http://127.0.0.1:%1/sample.xls").arg(server->serverPort());
    const EbayHttp::DownloadResult r = EbayHttp::download(url, target, kind, std::chrono::seconds(10), {}, limit);

    const QByteArray now = readFile(target);
    if (QDir(fuzz::scratch().path()).entryList(QDir::Files | QDir::Hidden).size() != 1)
        fuzz::finding("a hidden file is left beside the target");
    if (!r.saved() && now != Old)
        fuzz::finding("a download that failed changed the file");
    if (r.saved() && !ofKind(kind, now))
        fuzz::finding("a file not of its kind replaced the earlier one");
    if (mode == 4)
        return 0;
    const bool wanted = status == 200 && complete && delivered.size() <= limit && ofKind(kind, delivered);
    if (r.saved() != wanted) {
        fprintf(stderr, "status %d mode %d limit %lld body %lld: %s\n", status, mode, limit, qint64(body.size()),
                r.saved() ? "saved" : "not saved");
        fuzz::finding(wanted ? "a whole file of its kind was not saved" : "a file that was not wanted was saved");
    }
    if (r.saved() && now != delivered)
        fuzz::finding("the file saved is not the body sent");
    return 0;
}
