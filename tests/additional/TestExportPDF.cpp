// Article documents: one transfer against a loopback HTTP server (headers, saved bytes, failures
// that keep an earlier document), and whole runs on a small catalogue read through the ODBC driver.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "LocalHttpServer.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "additional/DownloadDocument.h"
#include "additional/ExportPDF.h"
#include "catalogue/CatalogueQuery.h"
#include "common/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include <chrono>

namespace export_pdf {

using namespace std::chrono_literals;
using Route = LocalHttpServer::Route;
using Mode = LocalHttpServer::Mode;

namespace {

// Every country flag is set, so articles and links count for country 1 of brandOptions, and only
// type and language decide what is fetched.
const QString All = QStringLiteral("1111111111111111111111111111111111111111");
const QString When = logDateTimeText(FakeClock().when);

// The body begins with the %PDF- header by which the fetcher recognises a document, and the tag
// tells one document from another after saving. The tag is read as a C string and ends at its
// first zero byte.
QByteArray pdf(const char* tag) {
    return QByteArray("%PDF-1.4\n") + tag + "\n%%EOF\n";
}

// A port on which nothing listens.
quint16 closedPort() {
    // Port 0 lets the system choose a free port. Once the socket is closed again, a connection to
    // that port is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

// The small demo catalogue with brand 900: article 9001 "AB-1" with three PDF documents (two in
// language 4, one for all languages), a picture and a document in language 16 that are not
// fetched; article 9002 "X" with one document. The document server is the test's own.
class DocumentsCatalogue : public DemoCatalogueFixture {
public:
    // A null url leaves the DOCUMENT_URL row out altogether, which is how refusedStarts gets a
    // catalogue without an address. The server has to be started first, since its address contains
    // the port it was given.
    explicit DocumentsCatalogue(const QString& url, const QString& user = QStringLiteral("demo"),
                                const QString& password = QStringLiteral("demo-docs")) {
        exec("BEGIN");
        // The pattern removes the demo catalogue's own document settings, so the export can only
        // turn to the test's server.
        exec("DELETE FROM TOF_PARAMETERS WHERE PAR_NAME LIKE 'DOCUMENT%'");
        if (!url.isNull())
            exec("INSERT INTO TOF_PARAMETERS VALUES ('DOCUMENT_URL', ?)", {url});
        exec("INSERT INTO TOF_PARAMETERS VALUES ('DOCUMENT_USER', ?)", {user});
        exec("INSERT INTO TOF_PARAMETERS VALUES ('DOCUMENT_PASSWORD', ?)", {password});
        article(9001, "AB-1");
        article(9002, "X");
        // The address is made of the supplier number, the graphic's id and the language in three
        // digits: 90001 in language 4 becomes 77/90001004.PDF, and 90002 in language 255 becomes
        // 77/90002255.PDF.
        graphic(90001, 9001, 5, 4);
        graphic(90002, 9001, 5, 255);
        graphic(90003, 9001, 5, 4);
        graphic(90004, 9001, 2, 4);  // a picture
        graphic(90005, 9001, 5, 16); // another language
        graphic(90006, 9002, 5, 4);
        exec("COMMIT");
    }

private:
    void article(int id, const char* number) {
        exec("INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, 900, ?)",
             {id, QString::fromLatin1(number), All});
    }
    // A document needs two rows, the graphic itself and its link to the article. The 77 is the
    // folder in the document's address, not the brand, which is 900.
    void graphic(int gra, int art, int type, int language) {
        exec("INSERT INTO TOF_GRAPHICS (GRA_ID, GRA_SUP_ID, GRA_SUPPLIER_NR, GRA_DOC_TYPE, GRA_LNG_ID) VALUES (?, "
             "900, 77, ?, ?)",
             {gra, type, language});
        exec("INSERT INTO TOF_LINK_GRA_ART VALUES (?, ?, ?)", {gra, art, All});
    }
};

// Brand 901 is listed but not ticked and must add nothing. The & in the first name shows how names
// are turned into folders, "A and B", and into hexadecimal, where it stays as 26.
DocumentsOptions brandOptions() {
    DocumentsOptions o;
    o.brands = {SeriesItem{900, QStringLiteral("A&B"), true}, SeriesItem{901, QStringLiteral("EMPTY"), false}};
    o.country = 1;
    o.language = 4;
    return o;
}

// Only the four documents that should be fetched have a route; the picture 90004 and the document
// 90005 in another language have none. The bodies differ, so a document saved under the wrong name
// is noticed.
void serveDocuments(LocalHttpServer& server) {
    server.route(QStringLiteral("/docs/77/90001004.PDF"), Route{200, pdf("one")});
    server.route(QStringLiteral("/docs/77/90002255.PDF"), Route{200, pdf("two")});
    server.route(QStringLiteral("/docs/77/90003004.PDF"), Route{200, pdf("three")});
    server.route(QStringLiteral("/docs/77/90006004.PDF"), Route{200, pdf("x")});
}

// One server answer that must not be saved, with the log line it causes. The rows fill the members
// by position, so their order here is part of the test data.
struct FailureCase {
    Route route;
    QString line; // the log line after the date and time; %1 the address
    // 0 leaves the fetcher's own deadline in place.
    int deadlineMs = 0;
    qint64 sizeLimit = 0; // 0: the default
    int withinMs = 10000; // how long the failure may take
};

} // namespace

class TestExportPDF : public QObject {
    Q_OBJECT
private slots:
    void languageParts();
    void savesDocumentWithItsHeaders();
    void decodesCompressedBody();
    void failureKeepsEarlierDocument_data();
    void failureKeepsEarlierDocument();
    void redirects();
    void stopButtonEndsStalledTransfer();
    void noAnswer_data();
    void noAnswer();
    void runOnCatalogue_data();
    void runOnCatalogue();
    void emptyAccount();
    void refusedStarts_data();
    void refusedStarts();
    void diskFullAnsweredNo();
};

// Brand folders are named by the picture export's rule (TestExportImages::brandFolders).
void TestExportPDF::languageParts() {
    // The number is padded with zeros to three digits, and a longer one is kept whole rather than
    // cut.
    QCOMPARE(languagePart(4), QStringLiteral("004"));
    QCOMPARE(languagePart(16), QStringLiteral("016"));
    QCOMPARE(languagePart(1234), QStringLiteral("1234"));
}

void TestExportPDF::savesDocumentWithItsHeaders() {
    LocalHttpServer server;
    QVERIFY(server.start());
    const QByteArray body = pdf(QByteArray(3000, 'p').constData()); // several blocks
    server.route(QStringLiteral("/docs/77/1004.PDF"), Route{200, body});
    ExportTestContext t;
    QStringList sizes;
    DocumentFetcher fetcher(t.ctx);
    fetcher.setSizeDisplay([&](const QString& s) { sizes << s; });
    const QString target = t.out(QStringLiteral("1.PDF"));
    // The account is handed over already encoded; the fetcher only puts "Basic " in front of it,
    // as the authorization header below shows.
    const auto got = fetcher.DownloadDocument(server.url(QStringLiteral("docs/77/1004.PDF")), target,
                                              EncodeBase64(QByteArray("demo:demo-docs")));
    QVERIFY(got.saved());
    QCOMPARE(readBytes(target), body);
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("1.PDF")}); // no partial file left
    QVERIFY2(t.log.lines.isEmpty(), qPrintable(t.log.lines.join('\n')));

    QCOMPARE(server.requests().size(), 1);
    const auto& req = server.requests().first();
    QCOMPARE(req.method, QByteArray("GET"));
    QCOMPARE(req.path, QByteArray("/docs/77/1004.PDF"));
    QCOMPARE(req.headers.value("authorization"), QByteArray("Basic ZGVtbzpkZW1vLWRvY3M="));
    QCOMPARE(req.headers.value("accept"), QByteArray("*/*"));
    QCOMPARE(req.headers.value("user-agent"), QByteArray(DocumentFetcher::UserAgent));
    // Qt offers gzip by itself and unpacks the body, but only while the code sets no
    // Accept-Encoding header of its own. Setting one would leave packed bytes in the saved file.
    QVERIFY(req.headers.value("accept-encoding").contains("gzip"));
    // The size label starts at 0 KB, grows, and is hidden at the end.
    QVERIFY(sizes.size() >= 3);
    QCOMPARE(sizes.first(), QStringLiteral(" 0 KB"));
    // The last value is the empty text that hides the label, so the one before it has to show the
    // full size of the body.
    QCOMPARE(sizes.at(sizes.size() - 2), DocumentFetcher::sizeText(body.size()));
    QCOMPARE(sizes.last(), QString());
}

void TestExportPDF::decodesCompressedBody() {
    LocalHttpServer server;
    QVERIFY(server.start());
    const QByteArray body = pdf(QByteArray(5000, 'z').constData());
    // qCompress gives a zlib stream behind four length bytes: the "deflate" coding of HTTP.
    server.route(QStringLiteral("/d.PDF"),
                 Route{200, qCompress(body).mid(4), Mode::Whole, true, {}, {"Content-Encoding: deflate"}});
    ExportTestContext t;
    DocumentFetcher fetcher(t.ctx);
    const QString target = t.out(QStringLiteral("d.PDF"));
    // The last argument is what emptyAccount expects for an account without name and password. The
    // tests that are not about credentials use it as well.
    QVERIFY(fetcher.DownloadDocument(server.url(QStringLiteral("d.PDF")), target, "Og==").saved());
    // The size and content on disk are those of the unpacked document, not of the bytes that were
    // transferred.
    QCOMPARE(readBytes(target), body);
}

void TestExportPDF::failureKeepsEarlierDocument_data() {
    QTest::addColumn<FailureCase>("c");
    // An error status decides before the body does: neither the text sent with it nor its type
    // appears in the log line.
    QTest::addRow("404") << FailureCase{Route{404, "gone"},
                                        QStringLiteral("File not found [%1]. Code status HTTP (404)")};
    QTest::addRow("500") << FailureCase{Route{500, "oops"},
                                        QStringLiteral("File not found [%1]. Code status HTTP (500)")};
    // The status is 200 and the body begins properly, so only the early end of the connection
    // shows the failure. Saving what had arrived would leave a damaged document.
    QTest::addRow("cut short") << FailureCase{Route{200, pdf("cut short, half of it"), Mode::CutShort},
                                              QStringLiteral("Error downloading the file : [%1].")};
    // The body begins and then nothing more comes. Without the deadline of 400 ms the transfer
    // would wait on a connection that stays open.
    QTest::addRow("stall past the deadline")
        << FailureCase{Route{200, pdf("stalls after sixteen bytes"), Mode::Stall},
                       QStringLiteral("Large time interval download file, perhaps : no internet / incorrect internet "
                                      "connection settings. File : [%1]."),
                       400};
    // A server that never pauses meets the deadline all the same.
    QTest::addRow("endless body past the deadline")
        << FailureCase{Route{200, pdf("endless"), Mode::Endless, false},
                       QStringLiteral("Large time interval download file, perhaps : no internet / incorrect internet "
                                      "connection settings. File : [%1]."),
                       300, qint64(1) << 40, 1500};
    // The row before lifts the size limit to 1 << 40 bytes, so that only its deadline of 300 ms
    // can end the transfer. Here the deadline is the default and the limit 4 << 20 bytes, which
    // the message gives as 4096 KB.
    QTest::addRow("endless body past the size limit")
        << FailureCase{Route{200, pdf("endless"), Mode::Endless, false},
                       QStringLiteral("The file is larger than 4096 KB, not saved : [%1]."), 0, 4 << 20};
    // A packed bomb unpacks as far as the size limit, not to the deadline.
    QTest::addRow("packed bomb past the size limit")
        << FailureCase{LocalHttpServer::packedZeros(qint64(32) << 20, pdf("bomb")),
                       QStringLiteral("The file is larger than 4096 KB, not saved : [%1]."), 5000, 4 << 20, 4000};
    // Qt drops a head with an overlong line; the answer has no length then, nor an end on a
    // connection kept alive.
    QTest::addRow("a header line past Qt's limit")
        << FailureCase{Route{200, pdf("head"), Mode::KeepOpen, true, {}, {"X-Filler: " + QByteArray(160 << 10, 'a')}},
                       QStringLiteral("The head of the server's answer cannot be read (too long or malformed), not "
                                      "saved : [%1]."),
                       5000, 0, 4000};
    // A body of a little over 5000 bytes meets a limit of 4096, shown as 4 KB. The document is
    // complete and valid, so its size is the only reason to refuse it.
    QTest::addRow("announced length past the size limit")
        << FailureCase{Route{200, pdf(QByteArray(5000, 'x').constData())},
                       QStringLiteral("The file is larger than 4 KB, not saved : [%1]."), 0, 4096};
    // A portal's error page sent with status 200 is no document.
    QTest::addRow("html page with status 200")
        << FailureCase{Route{200, "<html><body>Session expired</body></html>", Mode::Whole, true, {}, {},
                             "text/html; charset=utf-8"},
                       QStringLiteral("The server sent no PDF-file but [text/html; charset=utf-8], not saved : [%1].")};
    // Without a type, or with a generic one, the bytes tell: no PDF header in the first kilobyte.
    QTest::addRow("html page with status 200 and no type")
        << FailureCase{Route{200, "<html><body>Service unavailable</body></html>", Mode::Whole, true, {}, {}, {}},
                       QStringLiteral("The server sent no PDF-file but [], not saved : [%1].")};
    // The %PDF- mark stands at byte 3006, behind the six characters of the html tag and 3000
    // blanks. That is past the first kilobyte, so it does not make the page a document.
    QTest::addRow("a long page sent as a download")
        << FailureCase{Route{200, "<html>" + QByteArray(3000, ' ') + "%PDF-</html>"},
                       QStringLiteral("The server sent no PDF-file but [application/octet-stream], not saved : [%1].")};
    // With no bytes there is no header to find. Saving the answer would replace the earlier
    // document with an empty file.
    QTest::addRow("an empty answer") << FailureCase{
        Route{200, {}},
        QStringLiteral("The server sent no PDF-file but [application/octet-stream], not saved : [%1].")};
    QTest::addRow("json with status 200")
        << FailureCase{Route{200, "{}", Mode::Whole, true, {}, {}, "application/json"},
                       QStringLiteral("The server sent no PDF-file but [application/json], not saved : [%1].")};
}

// Each answer has to fail without touching the document saved earlier, which is why the new bytes
// may reach the target only after they are complete and checked.
void TestExportPDF::failureKeepsEarlierDocument() {
    QFETCH(FailureCase, c);
    LocalHttpServer server;
    QVERIFY(server.start());
    server.route(QStringLiteral("/d.PDF"), c.route);
    ExportTestContext t;
    DocumentFetcher fetcher(t.ctx);
    // Zero means that the row does not care, and the fetcher keeps its own value. The same holds
    // for the size limit below.
    if (c.deadlineMs)
        fetcher.setDeadline(std::chrono::milliseconds(c.deadlineMs));
    if (c.sizeLimit)
        fetcher.setSizeLimit(c.sizeLimit);
    const QString target = t.out(QStringLiteral("d.PDF"));
    // The target exists before the transfer, with content that none of the answers contains, so
    // any write to it shows.
    QVERIFY(writeBytes(target, "earlier"));
    const QString url = server.url(QStringLiteral("d.PDF"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!fetcher.DownloadDocument(url, target, "Og==").saved());
    // A limit that works but acts late fails here: the endless body with a deadline of 300 ms has
    // to be given up within 1500 ms.
    QVERIFY2(clock.elapsed() < c.withinMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(readBytes(target), QByteArray("earlier"));
    // The earlier document is the only file left, so the unfinished one is removed on each kind of
    // failure too.
    QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("d.PDF")});
    // One failure gives exactly one log line, with the full address of the document in it.
    QCOMPARE(t.log.lines, QStringList{When + QStringLiteral("   [error:ExportPDF] ") + c.line.arg(url)});
    QVERIFY(t.prompter.asked().isEmpty()); // no pause without CheckBox95
}

void TestExportPDF::redirects() {
    // Both servers run on the same machine and differ in the port alone, which is enough for the
    // second to count as a foreign one.
    LocalHttpServer server, other;
    QVERIFY(server.start());
    QVERIFY(other.start());
    other.route(QStringLiteral("/elsewhere.PDF"), Route{200, pdf("elsewhere")});
    server.route(QStringLiteral("/moved.PDF"), Route{302, {}, Mode::Whole, true, "/here.PDF"});
    server.route(QStringLiteral("/here.PDF"), Route{200, pdf("here")});
    server.route(QStringLiteral("/away.PDF"),
                 Route{302, {}, Mode::Whole, true, other.url(QStringLiteral("elsewhere.PDF")).toUtf8()});
    ExportTestContext t;
    DocumentFetcher fetcher(t.ctx);

    // Within the same server: followed, with the credentials.
    const QString here = t.out(QStringLiteral("here.PDF"));
    QVERIFY(fetcher.DownloadDocument(server.url(QStringLiteral("moved.PDF")), here, "Og==").saved());
    QCOMPARE(readBytes(here), pdf("here"));
    // The first request got the redirect, the second the document; the caller sees a single
    // successful download.
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(1).path, QByteArray("/here.PDF"));
    QCOMPARE(server.requests().at(1).headers.value("authorization"), QByteArray("Basic Og=="));

    // To another host and port: not followed, so the credentials never go there.
    const QString away = t.out(QStringLiteral("away.PDF"));
    const QString url = server.url(QStringLiteral("away.PDF"));
    // A redirect that is not followed ends as a failure with its own status 302, as the log line
    // below shows, and nothing is saved.
    QVERIFY(!fetcher.DownloadDocument(url, away, "Og==").saved());
    QVERIFY(other.requests().isEmpty());
    QVERIFY(!QFile::exists(away));
    QCOMPARE(t.log.lines, QStringList{When + QStringLiteral("   [error:ExportPDF] File not found [") + url +
                                      QStringLiteral("]. Code status HTTP (302)")});
}

void TestExportPDF::stopButtonEndsStalledTransfer() {
    LocalHttpServer server;
    QVERIFY(server.start());
    server.route(QStringLiteral("/d.PDF"), Route{200, pdf("never all of it"), Mode::Stall});
    ExportTestContext t;
    // The stop button, pressed while the server says nothing: the transfer's own loop takes the
    // press, the fetcher only reads the flag.
    QElapsedTimer sincePress;
    // A single-shot timer fires only while an event loop runs. The test runs none itself, so this
    // works only if the transfer runs one while it waits. The time is taken from the press, not
    // from the start of the download.
    QTimer::singleShot(300, [&] {
        t.run.stop = true;
        sincePress.start();
    });
    DocumentFetcher fetcher(t.ctx);
    const QString target = t.out(QStringLiteral("d.PDF"));
    QVERIFY(!fetcher.DownloadDocument(server.url(QStringLiteral("d.PDF")), target, "Og==").saved());
    // The first half makes sure that the press was delivered during the transfer. The second
    // demands that the fetcher notices the flag within 350 ms, although no data arrives to wake
    // it.
    QVERIFY2(sincePress.isValid() && sincePress.elapsed() < 350, qPrintable(QString::number(sincePress.elapsed())));
    QCOMPARE(t.run.events, 0);
    // The stalled transfer had already begun, so its unfinished file has to be cleaned up after a
    // stop as well.
    QVERIFY(t.outputFiles().isEmpty());
    QVERIFY(t.log.lines.isEmpty()); // the exporter's stop question follows, not an error
}

// The pause option chooses between two reactions to a server that cannot be reached: a log line,
// or a message that also stops the export if one is running.
void TestExportPDF::noAnswer_data() {
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("running");
    QTest::addRow("logged as not found") << false << true;
    QTest::addRow("pause stops a running export") << true << true;
    QTest::addRow("pause outside a run") << true << false;
}

void TestExportPDF::noAnswer() {
    QFETCH(bool, pause);
    QFETCH(bool, running);
    ExportTestContext t;
    t.run.isRunning = running;
    DocumentFetcher fetcher(t.ctx);
    fetcher.setPauseOnProblems(pause);
    // Nothing listens on this port, so the connection is refused and no HTTP status ever arrives.
    // The log line therefore ends with empty brackets after HTTP.
    const QString url = QStringLiteral("http://127.0.0.1:%1/d.PDF").arg(closedPort());
    // The message has to be announced before the download, because it appears while
    // DownloadDocument is still running.
    if (pause)
        t.prompter.expect(QStringLiteral("Pause the export pdf-files, as there was a problem with the Internet"));
    QVERIFY(!fetcher.DownloadDocument(url, t.out(QStringLiteral("d.PDF")), "Og==").saved());
    QVERIFY(t.outputFiles().isEmpty());
    QVERIFY(t.prompter.verify());
    // The stop flag is set only when both hold. Outside a run there is nothing to stop, and the
    // flag must stay clear.
    QCOMPARE(t.run.stop, pause && running);
    // The message takes the place of the log line; the same failure is not reported twice.
    if (pause)
        QVERIFY(t.log.lines.isEmpty());
    else
        QCOMPARE(t.log.lines, QStringList{When + QStringLiteral("   [error:ExportPDF] File not found [") + url +
                                          QStringLiteral("]. Code status HTTP ()")});
}

void TestExportPDF::runOnCatalogue_data() {
    QTest::addColumn<bool>("hexNames");
    QTest::addColumn<bool>("brandFolders");
    // The names are listed in the order in which filesUnder gives them. Digits sort before
    // letters, so ".1" and ".2" come before ".PDF", and the first document of the article is at
    // index 2, not 0.
    QTest::addColumn<QStringList>("files");
    // Three documents of one article: the name, then ".1" and ".2" before ".PDF".
    QTest::addRow("ART_ID in the brand's folder")
        << false << true
        << QStringList{"A and B/9001.1.PDF", "A and B/9001.2.PDF", "A and B/9001.PDF", "A and B/9002.PDF"};
    // hex of "A&B AB-1" and of "A&B X"
    QTest::addRow("hexadecimal names") << true << false
                                       << QStringList{"4126422041422D31.1.PDF", "4126422041422D31.2.PDF",
                                                      "4126422041422D31.PDF", "4126422058.PDF"};
}

void TestExportPDF::runOnCatalogue() {
    QFETCH(bool, hexNames);
    QFETCH(bool, brandFolders);
    QFETCH(QStringList, files);
    LocalHttpServer server;
    QVERIFY(server.start());
    serveDocuments(server);
    // The address has no closing slash here but has one in emptyAccount; both have to give the
    // same document addresses.
    DocumentsCatalogue catalogue(server.url(QStringLiteral("docs")));
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    // A folder whose name starts with a point is a folder like any other.
    const QString exportFolder = t.out(QStringLiteral(".export"));
    QVERIFY(QDir().mkpath(exportFolder));
    t.ctx.exportFolder = exportFolder;
    DocumentsOptions o = brandOptions();
    // A hexadecimal name is made of the brand, a blank and the article number, two digits to a
    // byte: A&B is 412642, the blank 20 and X 58, together 4126422058.
    o.hexNames = hexNames;
    o.brandFolders = brandFolders;
    // What a killed run left goes, each one logged; the operator's own files stay, whatever their
    // names.
    const QString folder = exportFolder + QStringLiteral("/pdf/");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("A and B")));
    // An unfinished file has a leading point, the document's name and the ending .tarvelo-part.
    // One lies in the pdf folder and one in a brand folder, and both have to go even in the run
    // that uses no brand folders.
    const QStringList leftovers = {QStringLiteral(".9001.PDF.tarvelo-part"),
                                   QStringLiteral("A and B/.9002.PDF.tarvelo-part")};
    // Each of these misses one part of that pattern: the first has another ending, the second has
    // no name between point and ending, and the third has no leading point. A looser pattern would
    // delete files that belong to the operator.
    const QStringList kept = {QStringLiteral("A and B/9002.PDF.part"), QStringLiteral(".tarvelo-part"),
                              QStringLiteral("notes.tarvelo-part")};
    for (const QString& f : leftovers + kept)
        QVERIFY(writeBytes(folder + f, "x"));
    // Another copy's start while each document is written takes none of them.
    t.files.sweepAtClose = true;
    ExportPDF(o, t.ctx);
    // Unless the sweeps really took place, the zero in the next line would prove nothing.
    QVERIFY(t.files.sweeps >= 3);
    QCOMPARE(t.files.sweptElsewhere, 0);

    for (const QString& f : leftovers)
        QVERIFY2(!QFile::exists(folder + f), qPrintable(f));
    // The files are removed after the check, so that the comparison of the folder below sees
    // documents only.
    for (const QString& f : kept) {
        QVERIFY2(QFile::exists(folder + f), qPrintable(f));
        QFile::remove(folder + f);
    }
    QCOMPARE(filesUnder(folder), files);
    // The suffix follows the order of the documents: the first keeps the plain name, the second
    // gets ".1" and the third ".2". The contents show that none overwrote another.
    QCOMPARE(readBytes(folder + files.at(2)), pdf("one"));
    QCOMPARE(readBytes(folder + files.at(0)), pdf("two"));
    QCOMPARE(readBytes(folder + files.at(1)), pdf("three"));
    QStringList paths;
    for (const auto& r : server.requests()) {
        paths << QString::fromUtf8(r.path);
        QCOMPARE(r.headers.value("authorization"), QByteArray("Basic ZGVtbzpkZW1vLWRvY3M="));
    }
    // The list is complete, so it also shows that the picture 90004 and the document 90005 in
    // another language were never asked for.
    QCOMPARE(paths, (QStringList{"/docs/77/90001004.PDF", "/docs/77/90002255.PDF", "/docs/77/90003004.PDF",
                                 "/docs/77/90006004.PDF"}));
    const QString removed = When + QStringLiteral("   Removed the unfinished file of an interrupted write [") + folder;
    // The leftovers are cleared after the start line and before any document is counted. They do
    // not enter the count of 4, which is that of the documents saved.
    QCOMPARE(t.log.lines,
             (QStringList{"   ", "--------------------------------------", When + " START EXPORT PDF FILES ...",
                          removed + leftovers.at(0) + u']', removed + leftovers.at(1) + u']', "   ",
                          "[4]= amount of data to exported", "   ", When + " END EXPORT PDF FILES ...",
                          "--------------------------------------"}));
    QVERIFY(!t.log.lines.join('\n').contains(QStringLiteral("demo-docs")));
    QVERIFY(t.prompter.verify());
}

void TestExportPDF::emptyAccount() {
    LocalHttpServer server;
    QVERIFY(server.start());
    serveDocuments(server);
    // This takes the place of the route set by serveDocuments for the same address, so just the
    // fourth document is missing.
    server.route(QStringLiteral("/docs/77/90006004.PDF"), Route{404});
    // QString("") is empty but not null, unlike the QString() in refusedStarts: the account's rows
    // exist and hold empty texts. The header is still sent then, with the encoding of an empty
    // account.
    DocumentsCatalogue catalogue(server.url(QStringLiteral("docs/")), QString(""), QString(""));
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    ExportPDF(brandOptions(), t.ctx);
    // A missing document does not end the run: all four are asked for, and the count below comes
    // to 3.
    QCOMPARE(server.requests().size(), 4);
    QCOMPARE(server.requests().first().headers.value("authorization"), QByteArray("Basic Og=="));
    // The missing document is logged with its address and counts for nothing.
    QVERIFY(t.log.lines.contains(When + QStringLiteral("   [error:ExportPDF] File not found [") +
                                 server.url(QStringLiteral("docs/77/90006004.PDF")) +
                                 QStringLiteral("]. Code status HTTP (404)")));
    QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
    QVERIFY(!QFile::exists(t.out(QStringLiteral("pdf/9002.PDF"))));
}

void TestExportPDF::refusedStarts_data() {
    QTest::addColumn<QList<SeriesItem>>("brands");
    QTest::addColumn<bool>("withUrl");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("logLines");
    const QList<SeriesItem> one{SeriesItem{900, QStringLiteral("A"), true}};
    // The number of log lines shows how far the start got. The brands are checked before anything
    // is logged, so 0; the address and the folder are checked after the three start lines, so 3.
    QTest::addRow("no brands") << QList<SeriesItem>{} << true << "out"
                               << "Empty list of brands." << 0;
    QTest::addRow("none ticked") << QList<SeriesItem>{SeriesItem{900, QStringLiteral("A"), false}} << true << "out"
                                 << "No selected brands." << 0;
    QTest::addRow("no document address") << one << false << "out"
                                         << "Unknown the path to PDF-files in the settings database  !" << 3;
    // A file stands where the export folder should be, so the pdf folder below it cannot be made.
    QTest::addRow("export folder is a file") << one << true << "file"
                                             << "Cannot create folder for pdf-files [%1/pdf]." << 3;
    // No folder: nothing is written anywhere, in particular not at the file-system root.
    QTest::addRow("no export folder") << one << true << "  "
                                      << "" << 4;
}

void TestExportPDF::refusedStarts() {
    QFETCH(QList<SeriesItem>, brands);
    QFETCH(bool, withUrl);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QFETCH(int, logLines);
    LocalHttpServer server;
    QVERIFY(server.start());
    serveDocuments(server);
    // The null string keeps the address out of the catalogue, while the server runs and has its
    // routes all the same. A request sent in spite of the refusal would therefore be seen.
    DocumentsCatalogue catalogue(withUrl ? server.url(QStringLiteral("docs")) : QString());
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    const QString file = t.out(QStringLiteral("file"));
    QVERIFY(writeBytes(file, "x"));
    // Any other value is passed on unchanged, which is how the text of two blanks reaches the
    // export.
    t.ctx.exportFolder = folder == QLatin1String("out")    ? t.outputDir()
                         : folder == QLatin1String("file") ? file
                                                           : folder;
    DocumentsOptions o = brandOptions();
    o.brands = brands;
    // The row without a message expects no prompt at all; its error goes to the log only, as the
    // fourth line.
    if (!message.isEmpty())
        t.prompter.expect(message.contains(QLatin1String("%1")) ? message.arg(file) : message);
    ExportPDF(o, t.ctx);
    QVERIFY(t.prompter.verify());
    QCOMPARE(t.log.lines.size(), logLines); // no end lines
    // Each refusal comes before the first transfer, so the server must not have heard from the
    // export.
    QVERIFY(server.requests().isEmpty());
    if (logLines == 4)
        QCOMPARE(t.log.lines.last(), When + QStringLiteral("   [error:ExportPDF] Unknown path to export data !"));
}

void TestExportPDF::diskFullAnsweredNo() {
    LocalHttpServer server;
    QVERIFY(server.start());
    serveDocuments(server);
    DocumentsCatalogue catalogue(server.url(QStringLiteral("docs")));
    ExportTestContext t;
    t.catalogue.use(catalogue.connectionString());
    t.ctx.exportFolder = t.outputDir();
    // The first document is written normally and the second fails as if the disk were full, so the
    // test sees both what is kept and what is dropped.
    t.files.failWriteAt = 2; // the second document
    t.files.sysErrno = ENOSPC;
    // Only the fixed beginning of the question is given here. The answer No has to stop the run,
    // while the failure by itself leaves the decision to the user.
    t.prompter.expect(QStringLiteral("Error while exporting data ["), Prompter::Answer::No);
    ExportPDF(brandOptions(), t.ctx);
    QVERIFY(t.prompter.verify());
    QVERIFY(t.run.stop);
    // The document saved before the failure stays, and the second leaves neither a file of its own
    // nor an unfinished one.
    QCOMPARE(filesUnder(t.out(QStringLiteral("pdf"))), QStringList{QStringLiteral("9001.PDF")});
    // The second document had already been requested when its write failed; the third and fourth
    // are not asked for after the stop.
    QCOMPARE(server.requests().size(), 2);
    // A stopped run writes no end line, so the log does not present it as finished.
    QVERIFY(!t.log.lines.join('\n').contains(QStringLiteral("END EXPORT PDF FILES")));
}

TARVELO_TEST_GUILESS_MAIN(TestExportPDF)
} // namespace export_pdf
#include "TestExportPDF.moc"
