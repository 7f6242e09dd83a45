#include "main/SelfUpdate.h"

#include "common/ProgramVersion.h"
#include "platform/HttpFetch.h"
#include "platform/ProgramFolder.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"

#include "LocalHttpServer.h"
#include "LockHolder.h"
#include "ScriptedPrompter.h"
#include "TestCertificate.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace self_update {

using namespace TestCertificate;

namespace {
const QString kNotReplaced = QStringLiteral("\rThe program was not replaced.");
const QString kDownloadError = QStringLiteral("Error downloading the file. If necessary, try again !");
const QString kRefusal = QStringLiteral(
    "You can not to update the program, because the now running export/import process or converting data.");

// A program to the platform's loader by its first bytes.
QByteArray programBytes(int size) {
#ifdef Q_OS_WIN
    QByteArray b = "MZ";
#else
    QByteArray b = "\177ELF";
#endif
    while (b.size() < size)
        b += char('A' + b.size() % 26);
    return b;
}

QByteArray sha256Hex(const QByteArray& b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

// What the main window would do, recorded.
struct Window {
    bool runFlag = false;
    WindowLanguage language = WindowLanguage::English;
    QStringList counter;
    QList<bool> enabled;
    int hidden = 0;
    int closed = 0;
    QList<bool> runningAtClose; // the program's run guard as the window is asked to close
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDir;
    };
    QList<Start> starts;
    QStringList removedLogged; // leftovers of killed writes, as the window's log gets them

    SelfUpdate::Hooks hooks() {
        SelfUpdate::Hooks h;
        h.language = [this] { return language; };
        h.runFlagSet = [this] { return runFlag; };
        h.showCounter = [this](const QString& t) { counter << t; };
        h.setWindowEnabled = [this](bool on) { enabled << on; };
        h.hideDownloadControls = [this] { ++hidden; };
        h.closeWindow = [this] {
            ++closed;
            runningAtClose << RunGuard::anyRunning();
        };
        h.logRemovedFiles = [this](const QStringList& paths) { removedLogged << paths; };
        h.start = [this](const QString& p, const QStringList& a, const QString& d) {
            starts.append({p, a, d});
            return true;
        };
        return h;
    }
};

struct FailureCase {
    LocalHttpServer::Route program;
    bool withChecksum = false;
    QByteArray checksumOf;   // what the published checksum is of; the program body when empty
    bool closedPort = false; // nothing listens at the address
    QString message;         // %1: the address of the checksum file
    int deadlineMs = 0;      // 0: the normal deadline
    qint64 sizeLimit = 0;    // 0: the normal limit
    int withinMs = 20000;    // how long the failure may take
    LocalHttpServer::Mode checksumMode = LocalHttpServer::Mode::Whole;
};
} // namespace

class TestSelfUpdate : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void downloadsChecksSavesAndStartsTheSwap();
    void failuresReplaceNothing_data();
    void failuresReplaceNothing();
    void httpsNeedsNoChecksum_data();
    void httpsNeedsNoChecksum();
    void plainChecksumIsNotTrusted_data();
    void plainChecksumIsNotTrusted();
    void defaultChecksumAddressIsHttps_data();
    void defaultChecksumAddressIsHttps();
    void refusedWhileARunIsUnderWay_data();
    void refusedWhileARunIsUnderWay();
    void declinedQuestionDownloadsNothing();
    void stopEndsTheDownload_data();
    void stopEndsTheDownload();

    void questionText_data();
    void questionText();
    void counterText_data();
    void counterText();
    void runFlagsOfTheWindow_data();
    void runFlagsOfTheWindow();
    void windowsBatchBytes();
    void swapScriptSwapsAndStartsWithOddPaths();

private:
    QString folderEntries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // program folder, with a quote, a blank and shell syntax in its name
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<LocalHttpServer> m_tls; // the checksums, over HTTPS with a trusted certificate
    ScriptedPrompter m_prompter;
    Window m_window;
    const QByteArray m_oldProgram = "old program";
};

void TestSelfUpdate::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path() + QStringLiteral("/it's a $(touch pwned) dir/");
    QVERIFY(QDir().mkpath(m_folder));
    ProgramFolder::setOverride(m_folder);
    QVERIFY(writeBytes(m_folder + QStringLiteral("tarvelo"), m_oldProgram));
    m_server = std::make_unique<LocalHttpServer>();
    QVERIFY(m_server->start());
    m_prompter.clear();
    m_window = Window{};
    if (QSslSocket::supportsSsl()) {
        m_tls = std::make_unique<LocalHttpServer>();
        QVERIFY(m_tls->startTls(kCertificate, kKey));
        HttpFetch::setTrustedAlso(kCertificate);
    }
}

void TestSelfUpdate::cleanup() {
    QString why;
    QVERIFY2(m_prompter.verify(&why), qPrintable(why));
    ProgramFolder::setOverride(QString());
    HttpFetch::setTrustedAlso({});
    m_tls.reset();
    m_server.reset();
    m_dir.reset();
}

QString TestSelfUpdate::folderEntries() const {
    return QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(','));
}

void TestSelfUpdate::downloadsChecksSavesAndStartsTheSwap() {
    if (!m_tls)
        QSKIP("no TLS backend");
    // The program over plain HTTP, its checksum over HTTPS.
    const QByteArray body = programBytes(3000);
    m_server->route(QStringLiteral("/download/dorventa"), {200, body});
    m_tls->route(QStringLiteral("/download/dorventa.sha256"), {200, sha256Hex(body).toUpper() + "  dorventa\n"});

    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(m_server->url(QStringLiteral("download/dorventa")));
    update.setChecksumUrl(m_tls->url(QStringLiteral("download/dorventa.sha256")));
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    m_prompter.expect(QStringLiteral("If you have installed an old version program [your version ") +
                          ProgramVersionText() + QLatin1Char(']'),
                      Prompter::Answer::Yes);
    QCOMPARE(update.run(), SelfUpdate::Outcome::Swapping);

    const QString newFile = m_folder + QStringLiteral("new_tarvelo");
    const QString script = m_folder + QStringLiteral("UpdProgrPirundel.sh");
    QCOMPARE(folderEntries(), QStringLiteral("UpdProgrPirundel.sh,new_tarvelo,tarvelo"));
    QCOMPARE(readBytes(newFile), body);
    QVERIFY(QFileInfo(newFile).isExecutable());
    QCOMPARE(readBytes(m_folder + QStringLiteral("tarvelo")), m_oldProgram);
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("pwned")));

    const QByteArray q = QFile::encodeName(m_dir->path()) + "/it'\\''s a $(touch pwned) dir/";
    // clang-format off
    const QByteArray expected = "#!/bin/sh\n"
                                "# Swaps in the downloaded program once the running one has ended.\n"
                                "while kill -0 " + QByteArray::number(QCoreApplication::applicationPid()) +
                                " 2>/dev/null; do sleep 1; done\n"
                                "if [ ! -f '" + q + "new_tarvelo' ]; then\n"
                                "    echo FILE_NOT_FOUND '" + q + "new_tarvelo'\n"
                                "    exit 1\n"
                                "fi\n"
                                "if [ -e '" + q + "tarvelo' ]; then\n"
                                "    rm -f '" + q + "old_tarvelo'\n"
                                "    mv -f '" + q + "tarvelo' '" + q + "old_tarvelo' || exec '" + q + "tarvelo'\n"
                                "fi\n"
                                "mv -f '" + q + "new_tarvelo' '" + q + "tarvelo' || { mv -f '" + q +
                                "old_tarvelo' '" + q + "tarvelo'; exec '" + q + "tarvelo'; }\n"
                                "chmod +x '" + q + "tarvelo'\n"
                                "exec '" + q + "tarvelo'\n";
    // clang-format on
    QCOMPARE(readBytes(script), expected);

    QCOMPARE(m_window.starts.size(), 1);
    QCOMPARE(m_window.starts[0].program, QStringLiteral("/bin/sh"));
    QCOMPARE(m_window.starts[0].arguments, QStringList{script});
    QCOMPARE(m_window.starts[0].workingDir, QDir::currentPath());
    QCOMPARE(m_window.closed, 1);
    // The download is over when the window is asked to close: its close guard lets it go.
    QCOMPARE(m_window.runningAtClose, QList<bool>{false});
    QCOMPARE(m_window.enabled, (QList<bool>{false, true}));
    QCOMPARE(m_window.hidden, 1);
    QVERIFY(!m_window.counter.isEmpty());
    QCOMPARE(m_window.counter.last(), QStringLiteral(" 2.9296875 KB "));

    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_tls->requests().size(), 1);
    for (const auto& r : m_server->requests() + m_tls->requests())
        QCOMPARE(r.headers.value("user-agent"), QByteArray("QuenmarUpload"));
    QVERIFY(!RunGuard::anyRunning());
}

// clang-format off
void TestSelfUpdate::failuresReplaceNothing_data() {
    using Mode = LocalHttpServer::Mode;
    QTest::addColumn<FailureCase>("c");
    const QByteArray body = programBytes(4000);
    QTest::addRow("404") << FailureCase{{404, "gone"}, true, {}, false,
                                        kDownloadError + "\rThe server answered: 404 Error" + kNotReplaced};
    QTest::addRow("server error with checksum") << FailureCase{
        {500, body}, true, {}, false, kDownloadError + "\rThe server answered: 500 Error" + kNotReplaced};
    QTest::addRow("body cut short") << FailureCase{
        {200, body, Mode::CutShort}, true, {}, false, kDownloadError + "\rReceived 2000 of 4000 bytes." + kNotReplaced};
    QTest::addRow("empty body") << FailureCase{
        {200, {}}, true, "x", false, kDownloadError + "\rThe server sent an empty file." + kNotReplaced};
    QTest::addRow("stalls past the deadline") << FailureCase{
        {200, body, Mode::Stall}, true, {}, false,
        "Large time interval download file, perhaps :\r- no internet\r- incorrect internet connection settings",
        300};
    QTest::addRow("plain http without checksum") << FailureCase{
        {200, body}, false, {}, false,
        "The file did not come over HTTPS and its checksum could not be fetched over HTTPS (%1)." + kNotReplaced};
    QTest::addRow("checksum of another file") << FailureCase{
        {200, body}, true, "another", false,
        "The downloaded file does not match its published checksum (%1)." + kNotReplaced};
    // The program came, so it is not the internet that failed.
    QTest::addRow("checksum address silent") << FailureCase{
        {200, body}, true, {}, false,
        "The file did not come over HTTPS, and the address of its checksum (%1) did not answer in time." +
            kNotReplaced,
        1000, 0, 20000, Mode::Silent};
    QTest::addRow("nobody listening") << FailureCase{{200, body}, true, {}, true, kDownloadError};
    QTest::addRow("web page with status 200") << FailureCase{
        {200, "<html>Session expired</html>", Mode::Whole, true, {}, {}, "text/html; charset=utf-8"}, true, {}, false,
        kDownloadError + "\rThe server sent no program but text/html; charset=utf-8." + kNotReplaced};
    QTest::addRow("a package with status 200") << FailureCase{
        {200, "PK\x03\x04" + body}, true, {}, false,
        kDownloadError + "\rThe server sent a file that is no program." + kNotReplaced};
    QTest::addRow("plain text with status 200") << FailureCase{
        {200, "Not found", Mode::Whole, true, {}, {}, "text/plain"}, true, {}, false,
        kDownloadError + "\rThe server sent no program but text/plain." + kNotReplaced};
    QTest::addRow("endless body past the size limit") << FailureCase{
        {200, body, Mode::Endless, false}, true, {}, false,
        kDownloadError + "\rThe file is larger than 4 MB." + kNotReplaced, 10000, 4 << 20};
    QTest::addRow("a header line past Qt's limit, the connection kept") << FailureCase{
        {200, body, Mode::KeepOpen, true, {}, {"X-Filler: " + QByteArray(160 << 10, 'a')}}, true, {}, false,
        kDownloadError + "\rThe head of the server's answer cannot be read (too long or malformed)." + kNotReplaced,
        5000, 0, 4000};
    QTest::addRow("endless body past the deadline") << FailureCase{
        {200, body, Mode::Endless, false}, true, {}, false,
        "Large time interval download file, perhaps :\r- no internet\r- incorrect internet connection settings",
        300, qint64(1) << 40, 1500};
}
// clang-format on

void TestSelfUpdate::failuresReplaceNothing() {
    QFETCH(FailureCase, c);
    if (!m_tls)
        QSKIP("no TLS backend");
    m_server->route(QStringLiteral("/download/dorventa"), c.program);
    if (c.withChecksum)
        m_tls->route(QStringLiteral("/download/dorventa.sha256"),
                     {200, sha256Hex(c.checksumOf.isEmpty() ? c.program.body : c.checksumOf), c.checksumMode});
    QString url = m_server->url(QStringLiteral("download/dorventa"));
    if (c.closedPort) {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1/download/dorventa").arg(probe.serverPort());
    }

    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(url);
    const QString sumUrl = m_tls->url(QStringLiteral("download/dorventa.sha256"));
    update.setChecksumUrl(sumUrl);
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    if (c.deadlineMs > 0)
        update.setDeadline(std::chrono::milliseconds(c.deadlineMs));
    if (c.sizeLimit > 0)
        update.setSizeLimit(c.sizeLimit);
    // What a download killed half-way left behind goes at the next one, and the log says so; what
    // another copy of the program is writing meanwhile stays.
    const QString killed = m_folder + QStringLiteral(".new_tarvelo.AbC123.tarvelo-part");
    QVERIFY(writeBytes(killed, "half"));
    const QString held = m_folder + QStringLiteral(".SetAdminDorventa.ini.tarvelo-Zz9Zz9");
    LockHolder otherCopy;
    QVERIFY(otherCopy.start(held));
    m_prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::Yes);
    const QString message = c.message.contains(QLatin1String("%1")) ? c.message.arg(sumUrl) : c.message;
    m_prompter.expect(message);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(update.run(), SelfUpdate::Outcome::Failed);
    QVERIFY2(clock.elapsed() < c.withinMs, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(m_prompter.asked().value(1), message);
    QCOMPARE(m_window.removedLogged, QStringList{killed});
    QVERIFY(QFile::remove(held));
    QCOMPARE(folderEntries(), QStringLiteral("tarvelo")); // no partial file, no script
    QCOMPARE(readBytes(m_folder + QStringLiteral("tarvelo")), m_oldProgram);
    QVERIFY(m_window.starts.isEmpty());
    QCOMPARE(m_window.closed, 0);
    QCOMPARE(m_window.enabled, (QList<bool>{false, true}));
    QCOMPARE(m_window.hidden, 1);
    QVERIFY(!RunGuard::anyRunning());
}

// The main window's close while the program or its checksum downloads ends the download within
// a few tenths of a second, long before its deadline; nothing is replaced and the update says so.
void TestSelfUpdate::stopEndsTheDownload_data() {
    QTest::addColumn<bool>("program");
    QTest::addRow("the program") << true;
    QTest::addRow("its checksum") << false;
}

void TestSelfUpdate::stopEndsTheDownload() {
    QFETCH(bool, program);
    if (!m_tls)
        QSKIP("no TLS backend");
    const QByteArray body = programBytes(4000);
    using Mode = LocalHttpServer::Mode;
    m_server->route(QStringLiteral("/download/dorventa"), {200, body, program ? Mode::Stall : Mode::Whole});
    m_tls->route(QStringLiteral("/download/dorventa.sha256"), {200, sha256Hex(body), Mode::Silent});
    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(m_server->url(QStringLiteral("download/dorventa")));
    update.setChecksumUrl(m_tls->url(QStringLiteral("download/dorventa.sha256")));
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    update.setDeadline(std::chrono::seconds(20)); // long past the stop
    QVERIFY(!update.stopDownload()); // nothing downloads yet
    m_prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::Yes);
    m_prompter.expect(QStringLiteral("The download was stopped.\rThe program was not replaced."));
    QElapsedTimer sinceStop;
    bool stopped = false;
    QTimer::singleShot(500, [&] {
        stopped = update.stopDownload();
        sinceStop.start();
    });
    QCOMPARE(update.run(), SelfUpdate::Outcome::Stopped);
    QVERIFY(stopped);
    QVERIFY2(sinceStop.elapsed() < 350, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(m_prompter.asked().value(1), QStringLiteral("The download was stopped.\rThe program was not replaced."));
    QCOMPARE(folderEntries(), QStringLiteral("tarvelo"));
    QCOMPARE(readBytes(m_folder + QStringLiteral("tarvelo")), m_oldProgram);
    QVERIFY(m_window.starts.isEmpty());
    QCOMPARE(m_window.enabled, (QList<bool>{false, true}));
    QVERIFY(!update.stopDownload());
    QVERIFY(!RunGuard::anyRunning());
}

void TestSelfUpdate::httpsNeedsNoChecksum_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("viaPlainRedirect");
    QTest::addRow("trusted certificate") << true << false;
    QTest::addRow("untrusted certificate") << false << false;
    QTest::addRow("plain address redirected to https") << true << true;
}

void TestSelfUpdate::httpsNeedsNoChecksum() {
    QFETCH(bool, trusted);
    QFETCH(bool, viaPlainRedirect);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const QByteArray body = programBytes(5000);
    LocalHttpServer tls;
    QVERIFY(tls.startTls(kCertificate, kKey));
    tls.route(QStringLiteral("/download/dorventa"), {200, body});
    HttpFetch::setTrustedAlso(trusted ? kCertificate : QByteArray());
    QString url = tls.url(QStringLiteral("download/dorventa"));
    QVERIFY(url.startsWith(QStringLiteral("https://127.0.0.1:")));
    if (viaPlainRedirect) {
        LocalHttpServer::Route redirect{302};
        redirect.location = url.toLatin1();
        m_server->route(QStringLiteral("/download/dorventa"), redirect);
        url = m_server->url(QStringLiteral("download/dorventa"));
    }

    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(url);
    const QString sumUrl = tls.url(QStringLiteral("download/dorventa.sha256")); // none published
    update.setChecksumUrl(sumUrl);
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    m_prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::Yes);
    if (trusted && !viaPlainRedirect) {
        QCOMPARE(update.run(), SelfUpdate::Outcome::Swapping);
        QCOMPARE(readBytes(m_folder + QStringLiteral("new_tarvelo")), body);
        QCOMPARE(tls.requests().size(), 1); // no checksum asked for
        QCOMPARE(m_window.starts.size(), 1);
        return;
    }
    const QString message = viaPlainRedirect
                                ? QStringLiteral("The file did not come over HTTPS and its checksum could not be "
                                                 "fetched over HTTPS (") +
                                      sumUrl + QStringLiteral(").") + kNotReplaced
                                : kDownloadError;
    m_prompter.expect(message);
    QCOMPARE(update.run(), SelfUpdate::Outcome::Failed);
    QCOMPARE(m_prompter.asked().value(1), message);
    QCOMPARE(tls.requests().size(), viaPlainRedirect ? 2 : 0);
    QCOMPARE(folderEntries(), QStringLiteral("tarvelo"));
    QVERIFY(m_window.starts.isEmpty());
}

// Whoever serves another program over plain HTTP can serve its matching checksum too: a checksum
// that does not come over HTTPS is never asked for, and the program is not taken.
void TestSelfUpdate::plainChecksumIsNotTrusted_data() {
    QTest::addColumn<QString>("sumPath");
    QTest::addColumn<bool>("redirectedToPlain");
    QTest::addRow("checksum address over http") << "download/dorventa.sha256" << false;
    QTest::addRow("https checksum redirected to http") << "moved.sha256" << true;
}

void TestSelfUpdate::plainChecksumIsNotTrusted() {
    QFETCH(QString, sumPath);
    QFETCH(bool, redirectedToPlain);
    const QByteArray evil = programBytes(2000);
    m_server->route(QStringLiteral("/download/dorventa"), {200, evil});
    m_server->route(QStringLiteral("/download/dorventa.sha256"), {200, sha256Hex(evil)});
    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(m_server->url(QStringLiteral("download/dorventa")));
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    QString message;
    if (redirectedToPlain) {
        if (!m_tls)
            QSKIP("no TLS backend");
        LocalHttpServer::Route redirect{302};
        redirect.location = m_server->url(QStringLiteral("download/dorventa.sha256")).toLatin1();
        m_tls->route(QLatin1Char('/') + sumPath, redirect);
        update.setChecksumUrl(m_tls->url(sumPath));
        message =
            QStringLiteral("The file did not come over HTTPS and its checksum could not be fetched over HTTPS (") +
            m_tls->url(sumPath) + QStringLiteral(").") + kNotReplaced;
    } else {
        update.setChecksumUrl(m_server->url(sumPath));
        message = QStringLiteral("The file did not come over HTTPS, and neither would its checksum (") +
                  m_server->url(sumPath) + QStringLiteral("): such a file cannot be trusted.") + kNotReplaced;
    }
    m_prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::Yes);
    m_prompter.expect(message);
    QCOMPARE(update.run(), SelfUpdate::Outcome::Failed);
    QCOMPARE(m_prompter.asked().value(1), message);
    QCOMPARE(folderEntries(), QStringLiteral("tarvelo"));
    QVERIFY(m_window.starts.isEmpty());
    QCOMPARE(m_window.closed, 0);
    if (!redirectedToPlain)
        QCOMPARE(m_server->requests().size(), 1); // the plain checksum is not even asked for
}

void TestSelfUpdate::defaultChecksumAddressIsHttps_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("checksum");
    QTest::addRow("http") << "http://tarvelo.example/download/dorventa"
                          << "https://tarvelo.example/download/dorventa.sha256";
    QTest::addRow("http port 80") << "http://tarvelo.example:80/download/dorventa"
                                  << "https://tarvelo.example/download/dorventa.sha256";
    QTest::addRow("other port") << "http://127.0.0.1:8080/d"
                                << "https://127.0.0.1:8080/d.sha256";
}

void TestSelfUpdate::defaultChecksumAddressIsHttps() {
    QFETCH(QString, program);
    QFETCH(QString, checksum);
    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(program);
    QCOMPARE(update.checksumUrl(), checksum);
}

void TestSelfUpdate::refusedWhileARunIsUnderWay_data() {
    QTest::addColumn<bool>("flagInWindow");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    const QString ru = QStringLiteral("Нет возможности обновления программы, так как сейчас активный процесс "
                                      "экспорта/импорта или конвертирования данных.");
    QTest::addRow("run flag, english") << true << int(WindowLanguage::English) << kRefusal;
    QTest::addRow("run flag, russian") << true << int(WindowLanguage::Russian) << ru;
    QTest::addRow("another guarded run") << false << int(WindowLanguage::English) << kRefusal;
}

void TestSelfUpdate::refusedWhileARunIsUnderWay() {
    QFETCH(bool, flagInWindow);
    QFETCH(int, language);
    QFETCH(QString, message);
    m_server->route(QStringLiteral("/download/dorventa"), {200, programBytes(100)});
    m_window.runFlag = flagInWindow;
    m_window.language = WindowLanguage(language);
    if (!flagInWindow)
        QVERIFY(RunGuard::tryBegin(QStringLiteral("site")));
    const auto endRun = qScopeGuard([] { RunGuard::end(QStringLiteral("site")); });

    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(m_server->url(QStringLiteral("download/dorventa")));
    update.setProgramPath(m_folder + QStringLiteral("tarvelo"));
    m_prompter.expect(message);
    QCOMPARE(update.run(), SelfUpdate::Outcome::Refused);
    QCOMPARE(m_prompter.asked(), QStringList{message});
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(m_window.hidden, 1);
    QVERIFY(m_window.enabled.isEmpty());
    QCOMPARE(folderEntries(), QStringLiteral("tarvelo"));
}

void TestSelfUpdate::declinedQuestionDownloadsNothing() {
    SelfUpdate update(m_prompter, m_window.hooks());
    update.setDownloadUrl(m_server->url(QStringLiteral("download/dorventa")));
    m_prompter.expect(QStringLiteral("If you have installed"), Prompter::Answer::No);
    QCOMPARE(update.run(), SelfUpdate::Outcome::Declined);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(m_window.hidden, 1);
    QVERIFY(m_window.enabled.isEmpty());
    QVERIFY(!RunGuard::anyRunning());
}

// clang-format off
void TestSelfUpdate::questionText_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("text");
    const QString middle = QStringLiteral("\r--------------------------------\r   \r");
    QTest::addRow("english") << int(WindowLanguage::English) << "1.0.0.1"
                             << "If you have installed an old version program [your version 1.0.0.1], you must be "
                                "upgrading to the new version with more features." + middle +
                                    "Download the new version program (this version of the file is renamed in file "
                                    "[old_dorventa.exe]) ?";
    QTest::addRow("russian") << int(WindowLanguage::Russian) << "2.3.4.5"
                             << "Если у вас установлена старая версия программы [ваша версия 2.3.4.5], ее нужно "
                                "обновить до новой версии с больше возможностями." + middle +
                                    "Скачать новую версию программы (эта версия программы переименуется в файл "
                                    "[old_dorventa.exe]) ?";
    QTest::addRow("no version") << int(WindowLanguage::English) << ""
                                << "If you have installed an old version program [your version ], you must be "
                                   "upgrading to the new version with more features." + middle +
                                       "Download the new version program (this version of the file is renamed in "
                                       "file [old_dorventa.exe]) ?";
}
// clang-format on

void TestSelfUpdate::questionText() {
    QFETCH(int, language);
    QFETCH(QString, version);
    QFETCH(QString, text);
    QCOMPARE(SelfUpdate::question(WindowLanguage(language), version), text);
}

void TestSelfUpdate::counterText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("nothing yet") << "en_US" << qint64(0) << " 0 KB ";
    QTest::addRow("one block") << "en_US" << qint64(1024) << " 1 KB ";
    QTest::addRow("a block and a half") << "en_US" << qint64(1536) << " 1.5 KB ";
    QTest::addRow("russian separator") << "ru_RU" << qint64(1536) << " 1,5 KB ";
    QTest::addRow("one byte") << "en_US" << qint64(1) << " 0.0009765625 KB ";
    QTest::addRow("no thousands separator") << "ru_RU" << qint64(1536000) << " 1500 KB ";
}

void TestSelfUpdate::counterText() {
    QFETCH(QString, locale);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QCOMPARE(SelfUpdate::counterText(bytes), text);
}

void TestSelfUpdate::runFlagsOfTheWindow_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("refuses");
    QTest::addRow("export run") << "SpeedButton3" << true;
    QTest::addRow("csv correction") << "SpeedButton29" << true;
    QTest::addRow("csv to sql") << "SpeedButton27" << true;
    QTest::addRow("sql import") << "SpeedButton56" << true;
    QTest::addRow("csv to workbook does not block") << "SpeedButton162" << false;
}

void TestSelfUpdate::runFlagsOfTheWindow() {
    QFETCH(QString, control);
    QFETCH(bool, refuses);
    QObject window;
    QObject page(&window);
    for (const char* name : {"SpeedButton3", "SpeedButton29", "SpeedButton27", "SpeedButton56", "SpeedButton162"}) {
        auto* button = new QObject(&page);
        button->setObjectName(QLatin1String(name));
        setTag(button, 0);
    }
    QVERIFY(!SelfUpdate::runFlagSetUnder(&window));
    setTag(window.findChild<QObject*>(control), -1);
    QCOMPARE(SelfUpdate::runFlagSetUnder(&window), refuses);
}

// clang-format off
void TestSelfUpdate::windowsBatchBytes() {
    const QByteArray expected =
        "@ECHO OFF\r\n"
        "CLS\r\n"
        "REM =============================================\r\n"
        "ECHO PAUSE 5 sec.\r\n"
        "ping -n 5 127.0.0.1 > NUL\r\n"
        "REM =============================================\r\n"
        "ECHO ....................................\r\n"
        "IF NOT EXIST new_dorventa.exe GOTO FINDFILENEWNO\r\n"
        "REM =============================================\r\n"
        "IF NOT EXIST dorventa.exe GOTO NEXT_1\r\n"
        "ECHO RENAME_OLD_FILE dorventa.exe TO old_dorventa.exe\r\n"
        "IF EXIST old_dorventa.exe DEL old_dorventa.exe\r\n"
        "RENAME dorventa.exe old_dorventa.exe\r\n"
        "ECHO ....................................\r\n"
        ":NEXT_1\r\n"
        "ECHO RENAME_NEW_FILE new_dorventa.exe TO dorventa.exe\r\n"
        "RENAME new_dorventa.exe dorventa.exe\r\n"
        "ECHO ....................................\r\n"
        "ECHO RUN_PROGRAM dorventa.exe\r\n"
        "START dorventa.exe\r\n"
        "EXIT\r\n"
        "REM =============================================\r\n"
        ":FINDFILENEWNO\r\n"
        "ECHO FILE_NOT_FOUND new_dorventa.exe\r\n"
        "GOTO EXITT\r\n"
        "REM =============================================\r\n"
        ":EXITT\r\n"
        "PAUSE\r\n";
    QCOMPARE(SelfUpdate::windowsSwapBatch(), expected);
    QCOMPARE(expected.count("\r\n"), 28);
}
// clang-format on

void TestSelfUpdate::swapScriptSwapsAndStartsWithOddPaths() {
    // The script itself, run for real on stand-in programs: the "new program" only leaves a mark.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());

    const QString program = m_folder + QStringLiteral("tarvelo");
    const QString newFile = m_folder + QStringLiteral("new_tarvelo");
    const QString oldFile = m_folder + QStringLiteral("old_tarvelo");
    const QByteArray newProgram = "#!/bin/sh\necho started > \"$(dirname \"$0\")/mark\"\n";
    QVERIFY(writeBytes(newFile, newProgram));
    QVERIFY(writeBytes(oldFile, "older still"));
    const QString script = m_folder + QStringLiteral("swap.sh");
    QVERIFY(writeBytes(script, SelfUpdate::unixSwapScript(pid, newFile, program, oldFile)));

    QProcess sh;
    sh.setWorkingDirectory(m_dir->path());
    sh.start(QStringLiteral("/bin/sh"), {script});
    QVERIFY(sh.waitForFinished(20000));
    QCOMPARE(sh.exitCode(), 0);
    QCOMPARE(readBytes(program), newProgram);
    QCOMPARE(readBytes(oldFile), m_oldProgram);
    QVERIFY(!QFile::exists(newFile));
    QCOMPARE(readBytes(m_folder + QStringLiteral("mark")), QByteArray("started\n"));
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/pwned")));
    QVERIFY(!QFile::exists(m_folder + QStringLiteral("pwned")));
}

TARVELO_TEST_GUILESS_MAIN(TestSelfUpdate)
} // namespace self_update
#include "TestSelfUpdate.moc"
