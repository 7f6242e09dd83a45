#include "DemoCatalogueFixture.h"
#include "EbayRunFixture.h"
#include "FailingFile.h"
#include "SmallDisk.h"
#include "SyncWatch.h"
#include "TestCatalogue.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "ebay/EbayTableRun.h"
#include "platform/RunGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cerrno>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

extern "C" int fsync(int fd) {
    return SyncWatch::fsync(fd);
}

namespace ebay_table_run {

namespace {

// A catalogue in a function: each query text gives its rows, or throws.
struct ScriptedCatalogue {
    std::function<std::vector<ValuesRow>(const QString&)> answer = [](const QString&) {
        return std::vector<ValuesRow>{};
    };
    QStringList queries;

    class Cursor : public CatalogueCursor {
    public:
        explicit Cursor(ScriptedCatalogue& c) : m_c(c) {}
        void open(const QString& sql) override {
            m_c.queries << sql;
            m_rows = m_c.answer(sql);
            m_at = 0;
        }
        bool atEnd() const override { return m_at >= m_rows.size(); }
        void next() override { ++m_at; }
        const CatalogueRow& row() const override { return m_rows.at(m_at); }
        void close() override { m_rows.clear(); }

    private:
        ScriptedCatalogue& m_c;
        std::vector<ValuesRow> m_rows;
        size_t m_at = 0;
    };

    EbayCatalogue::SessionFactory factory() {
        return [this](const QString&) {
            auto session = std::make_unique<TestCatalogue>();
            session->cursors = [this](CatalogueRoute) { return std::make_unique<Cursor>(*this); };
            return session;
        };
    }
};

// A file whose close fails (a write the system could not complete after all).
class CloseFails : public OutputFile {
public:
    explicit CloseFails(std::unique_ptr<OutputFile> inner) : m_inner(std::move(inner)) {}
    WriteResult open(const QString& path) override { return m_inner->open(path); }
    WriteResult write(const QByteArray& bytes) override { return m_inner->write(bytes); }
    WriteResult close() override {
        m_inner->close();
        return WriteResult::failure(EIO);
    }
    bool isOpen() const override { return m_inner->isOpen(); }

private:
    std::unique_ptr<OutputFile> m_inner;
};

std::vector<ValuesRow> ids(int from, int count) {
    std::vector<ValuesRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(ValuesRow{{"ARTID", QByteArray::number(from + i)}});
    return rows;
}

// One line per row: its id.
EbaySingleTable<int> oneFile() {
    return {.fileName = QStringLiteral("T.csv"),
            .header = [](const int&, const QString& sep) { return QStringLiteral("A") + sep + QStringLiteral("B"); },
            .query = [](const int&) { return QStringLiteral("Q"); },
            .row = [](const int&, const CatalogueRow& r, EbayTableLines& l) {
                l.write(r.text(0) + l.separator() + QStringLiteral("\"x\""));
            }};
}

struct BrandOptions {
    QString limit = QStringLiteral("300");
    QList<EbayBrand> brands;
    bool perBrand = true;
};

EbayBrandTable<BrandOptions> brandTable() {
    EbayBrandTable<BrandOptions> t;
    t.stem = QStringLiteral("TableDataParts");
    t.summaryStem = QStringLiteral("TableDataParts_BRAND");
    t.filePerBrand = [](const BrandOptions& o) { return o.perBrand; };
    t.header = [](const BrandOptions&, const QString&) { return QStringLiteral("SKU"); };
    t.lineLimit = [](const BrandOptions& o) { return o.limit; };
    t.brands = [](const BrandOptions& o) { return o.brands; };
    t.query = [](const BrandOptions&, const EbayBrand& b) { return QStringLiteral("brand ") + QString::number(b.id); };
    t.filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")};
    t.row = [](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
        l.write(r.text(0));
        return EbayAfterRow::AskStop;
    };
    return t;
}

int lineCount(const QByteArray& bytes) {
    return int(bytes.count("\r\n"));
}

// Every entry of a folder, hidden ones too, with the bytes of each file ("<folder>" for a folder).
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        entries.insert(e.fileName(), e.isDir() ? QByteArray("<folder>") : readBytes(e.filePath()));
    return entries;
}

} // namespace

// The eBay table driver's own steps, on a scripted catalogue: the start checks, the one-file run
// with its failures, and the per-brand run with its file cutting, stop question and filter.
class TestEbayTableRun : public QObject {
    Q_OBJECT

private slots:
    void startChecks_data() {
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::addRow("another table runs") << 0 << "Now there is an active process of export, need wait for it to end or stop";
        QTest::addRow("another run of the program") << 1 << "Now there is an active process of export, need wait for it to end or stop";
        QTest::addRow("blank folder") << 2 << "Not found folder for export [  ]";
        QTest::addRow("missing folder") << 3 << "Not found folder for export [%1/missing/]";
        QTest::addRow("no separator chosen") << 4 << "Unknown list separator !";
    }
    void startChecks() {
        QFETCH(int, situation);
        QFETCH(QString, message);
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 2); };
        for (int shape = 0; shape < 2; ++shape) {
            EbayRunFixture f(cat.factory());
            EbayCommonOptions common = f.common();
            if (situation == 0)
                f.running.set();
            if (situation == 1)
                RunGuard::tryBegin(QStringLiteral("export"));
            if (situation == 2)
                common.exportFolder = QStringLiteral("  ");
            if (situation == 3)
                common.exportFolder = f.out.path() + QStringLiteral("/missing");
            if (situation == 4)
                common.separatorIndex = -1;
            f.prompter.expect(message.contains(QLatin1String("%1")) ? message.arg(f.out.path()) : message);
            EbayRunServices s = f.services();
            const EbayRunOutcome out = shape == 0 ? runSingleTable(oneFile(), 0, common, s)
                                                  : runBrandTable(brandTable(), BrandOptions{.brands = {{1, "A"}}}, common, s);
            RunGuard::end(QStringLiteral("export"));
            QCOMPARE(out.end, EbayRunOutcome::End::Refused);
            QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
            QVERIFY(f.files().isEmpty());
            QCOMPARE(f.display.runningMarks, 0);
            QVERIFY(cat.queries.isEmpty());
        }
    }

    void oneFileRun() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(7, 3); };
        EbayRunFixture f(cat.factory());
        QList<bool> markedDuringRows;
        f.display.onEvents = [&] { markedDuringRows << (f.running.isSet() && f.display.running); };
        f.prompter.expect(QStringLiteral("File [") + f.folder() + QStringLiteral("T.csv] successfully exported !"));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runSingleTable(oneFile(), 0, f.common(1), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        QCOMPARE(out.lines, 3);
        QCOMPARE(f.file(QStringLiteral("T.csv")), QByteArray("A,B\r\n7,\"x\"\r\n8,\"x\"\r\n9,\"x\"\r\n"));
        QCOMPARE(markedDuringRows, (QList<bool>{true, true, true}));
        QCOMPARE(f.display.progress, 3);
        QVERIFY(!f.display.progressVisible && !f.display.running && !f.running.isSet());
        QVERIFY(f.prompter.verify());
        QVERIFY(!RunGuard::anyRunning());
    }

    // A query that fails writes nothing; the run never starts.
    void failingQueryWritesNothing() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) -> std::vector<ValuesRow> { throw CatalogueError(QStringLiteral("no table T")); };
        EbayRunFixture f(cat.factory());
        f.prompter.expect(QStringLiteral("no table T"));
        EbayRunServices s = f.services();
        QCOMPARE(runSingleTable(oneFile(), 0, f.common(), s).end, EbayRunOutcome::End::Failed);
        QVERIFY(f.files().isEmpty());
        QCOMPARE(f.display.runningMarks, 0);
        QVERIFY(f.prompter.verify());
    }

    // Whatever fails a run (a full disk, a row, the close, the rename into place) ends it: the
    // closing steps run, the summary says it failed and that no line was written, the error
    // follows, and the folder holds the same files with the same bytes as before the run (an
    // earlier table, or a folder in the way of the new one), nothing hidden left beside them.
    void failureEndsTheRun_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("error");
        QTest::addRow("full disk on the third line") << 4 << "The disk is full. Cannot write file \"%1T.csv\". ";
        QTest::addRow("a row that throws") << 0 << "the row failed";
        QTest::addRow("the close fails") << -1 << "Cannot write file \"%1T.csv\". " + qt_error_string(EIO);
        QTest::addRow("a folder in the way of the table")
            << -2 << "Cannot write file \"%1T.csv\". " + qt_error_string(EISDIR);
    }
    void failureEndsTheRun() {
        QFETCH(int, failAt);
        QFETCH(QString, error);
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 5); };
        EbayRunFixture f(cat.factory());
        if (failAt == -2)
            QVERIFY(QDir(f.folder()).mkpath(QStringLiteral("T.csv/inside")));
        else
            QVERIFY(writeBytes(f.folder() + QStringLiteral("T.csv"), "A;B\r\n0;\"earlier\"\r\n"));
        QVERIFY(writeBytes(f.folder() + QStringLiteral("notes.txt"), "the operator's"));
        const QMap<QString, QByteArray> before = snapshot(f.folder());
        FaultyFileOps files;
        files.failWriteAt = failAt;
        files.sysErrno = ENOSPC;
        f.newFile = [&]() -> std::unique_ptr<OutputFile> {
            if (failAt == -1)
                return std::make_unique<CloseFails>(files.newOutputFile());
            return files.newOutputFile();
        };
        EbaySingleTable<int> t = oneFile();
        if (failAt == 0)
            t.row = [](const int&, const CatalogueRow& r, EbayTableLines& l) {
                if (r.text(0) == QLatin1String("3"))
                    throw CatalogueError(QStringLiteral("the row failed"));
                l.write(r.text(0));
            };
        f.prompter.expect(QStringLiteral("File [") + f.folder() +
                          QStringLiteral("T.csv] : the export failed, 0 lines written !"));
        f.prompter.expect(error.contains(QLatin1String("%1")) ? error.arg(f.folder()) : error);
        EbayRunServices s = f.services();
        s.lineBuffer = 0; // each line its own write
        const EbayRunOutcome out = runSingleTable(t, 0, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Failed);
        QCOMPARE(out.files, 0);
        QCOMPARE(out.lines, qint64(0));
        QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
        QCOMPARE(snapshot(f.folder()), before);
        QVERIFY(!f.running.isSet() && !f.display.running && !f.display.progressVisible);
        QVERIFY(!RunGuard::anyRunning());
    }

    // A run that succeeds puts its table in place of the earlier one and leaves nothing beside it;
    // the table's bytes reach the disk before its name does, so that a power cut after the run
    // cannot leave an empty table in place of the earlier one.
    void finishedTableReplacesTheEarlierOne() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 2); };
        EbayRunFixture f(cat.factory());
        const QString table = f.folder() + QStringLiteral("T.csv");
        QVERIFY(writeBytes(table, QByteArray(500, 'o')));
        f.prompter.expect(QStringLiteral("File [") + table + QStringLiteral("] successfully exported !"));
        EbayRunServices s = f.services();
        SyncWatch watch{QFile::encodeName(table), {}};
        SyncWatch::current = &watch;
        const EbayRunOutcome::End end = runSingleTable(oneFile(), 0, f.common(), s).end;
        SyncWatch::current = nullptr;
        QCOMPARE(end, EbayRunOutcome::End::Finished);
        QCOMPARE(snapshot(f.folder()), (QMap<QString, QByteArray>{{"T.csv", "A;B\r\n1;\"x\"\r\n2;\"x\"\r\n"}}));
        struct stat placed {};
        QCOMPARE(::stat(QFile::encodeName(table).constData(), &placed), 0);
        QCOMPARE(watch.synced, (QList<std::pair<ino_t, bool>>{{placed.st_ino, false}}));
        QVERIFY(f.prompter.verify());
    }

    // Lines go to the file in pieces: a piece the file refuses, or a close that fails, fails the
    // run; none of the file's lines count as written and the earlier table stays. Lines are 7
    // bytes, the header 5.
    void bufferedLinesCountWhenWritten_data() {
        QTest::addColumn<int>("buffer");
        QTest::addColumn<int>("failWriteAt");
        QTest::addColumn<bool>("closeFails");
        QTest::addColumn<QString>("error");
        const QString full =
            QStringLiteral("The disk is full. Cannot write file \"%1T.csv\". ") + qt_error_string(ENOSPC);
        QTest::addRow("the one piece refused at the close") << 1024 << 1 << false << full;
        QTest::addRow("the second piece refused") << 12 << 2 << false << full;
        QTest::addRow("the close fails") << 1024 << 0 << true
                                         << QStringLiteral("Cannot write file \"%1T.csv\". ") + qt_error_string(EIO);
    }
    void bufferedLinesCountWhenWritten() {
        QFETCH(int, buffer);
        QFETCH(int, failWriteAt);
        QFETCH(bool, closeFails);
        QFETCH(QString, error);
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 5); };
        EbayRunFixture f(cat.factory());
        const QByteArray earlier = "A;B\r\n0;\"earlier\"\r\n";
        QVERIFY(writeBytes(f.folder() + QStringLiteral("T.csv"), earlier));
        f.newFile = [&]() -> std::unique_ptr<OutputFile> {
            auto file = std::make_unique<FailingFile>(std::make_unique<SystemOutputFile>(0), failWriteAt, ENOSPC);
            if (!closeFails)
                return file;
            return std::make_unique<CloseFails>(std::move(file));
        };
        f.prompter.expect(QStringLiteral("File [") + f.folder() +
                          QStringLiteral("T.csv] : the export failed, 0 lines written !"));
        f.prompter.expect(error.arg(f.folder()));
        EbayRunServices s = f.services();
        s.lineBuffer = buffer;
        const EbayRunOutcome out = runSingleTable(oneFile(), 0, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Failed);
        QCOMPARE(out.lines, qint64(0));
        QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
        QCOMPARE(snapshot(f.folder()), (QMap<QString, QByteArray>{{"T.csv", earlier}}));
    }

    // The real file on a full disk: the lines held until the close find no room; the run fails
    // and says no line was written, and the earlier table is still there whole.
    void fullDiskAtTheClose() {
        SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QByteArray earlier = "A;B\r\n1;\"earlier\"\r\n2;\"earlier\"\r\n3;\"earlier\"\r\n";
        QVERIFY(writeBytes(disk.path() + QStringLiteral("T.csv"), earlier));
        disk.fill();
        const QMap<QString, QByteArray> before = snapshot(disk.path());
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 5); };
        EbayRunFixture f(cat.factory());
        f.prompter.expect(QStringLiteral("File [") + disk.path() +
                          QStringLiteral("T.csv] : the export failed, 0 lines written !"));
        f.prompter.expect(QStringLiteral("The disk is full. Cannot write file \"") + disk.path() +
                          QStringLiteral("T.csv\". ") + qt_error_string(ENOSPC));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runSingleTable(oneFile(), 0, EbayCommonOptions{disk.path(), 0}, s);
        QCOMPARE(out.end, EbayRunOutcome::End::Failed);
        QCOMPARE(out.lines, qint64(0));
        QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
        QVERIFY(snapshot(disk.path()) == before);
        QCOMPARE(readBytes(disk.path() + QStringLiteral("T.csv")), earlier);
    }

    // Another table pressed while one runs is turned away; the running one goes on.
    void secondTableWhileOneRuns() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 3); };
        EbayRunFixture f(cat.factory());
        EbayRunOutcome second;
        f.display.onEvents = [&] {
            if (second.message.isEmpty()) {
                EbayRunServices s = f.services();
                second = runSingleTable(oneFile(), 0, f.common(), s);
            }
        };
        f.prompter.expect(QStringLiteral("Now there is an active process of export, need wait for it to end or stop"));
        f.prompter.expect(QStringLiteral("File ["));
        EbayRunServices s = f.services();
        QCOMPARE(runSingleTable(oneFile(), 0, f.common(), s).end, EbayRunOutcome::End::Finished);
        QCOMPARE(second.end, EbayRunOutcome::End::Refused);
        QCOMPARE(lineCount(f.file(QStringLiteral("T.csv"))), 4);
        QVERIFY(f.prompter.verify());
    }

    // The header counts toward the limit; the file number runs on across brands; a brand without
    // rows gets no file; a caption of symbols alone gives an empty word.
    void brandFilesAndCutting() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString& sql) {
            if (sql == QLatin1String("brand 1"))
                return ids(1, 600);
            if (sql == QLatin1String("brand 2"))
                return std::vector<ValuesRow>{};
            return ids(1000, 2);
        };
        EbayRunFixture f(cat.factory());
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataParts_BRAND[1]..[5].csv] successfully exported !"));
        EbayRunServices s = f.services();
        BrandOptions o;
        o.brands = {{1, QStringLiteral(" Bosch ")}, {2, QStringLiteral("Empty")}, {3, QStringLiteral("BOSCH")},
                    {4, QStringLiteral("**")}};
        const EbayRunOutcome out = runBrandTable(brandTable(), o, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Finished);
        QCOMPARE(f.files(), (QStringList{"TableDataParts_BOSCH_1.csv", "TableDataParts_BOSCH_2.csv",
                                         "TableDataParts_BOSCH_3.csv", "TableDataParts_BOSCH_4.csv",
                                         "TableDataParts__5.csv"}));
        QCOMPARE(lineCount(f.file("TableDataParts_BOSCH_1.csv")), 300);
        QCOMPARE(lineCount(f.file("TableDataParts_BOSCH_2.csv")), 300);
        QCOMPARE(f.file("TableDataParts_BOSCH_3.csv"), QByteArray("SKU\r\n599\r\n600\r\n"));
        QCOMPARE(f.file("TableDataParts_BOSCH_4.csv"), QByteArray("SKU\r\n1000\r\n1001\r\n"));
        QVERIFY(f.file("TableDataParts_BOSCH_1.csv").startsWith("SKU\r\n1\r\n"));
        QCOMPARE(out.lines, 604);
        QCOMPARE(f.log.lines(), QStringList{EbayLog::startLine(f.clock, QStringLiteral("TableDataParts.csv"))});
        QVERIFY(f.prompter.verify());
    }

    // Earlier tables of four files and a run that ends in the third: a failure puts in place the
    // two files written whole and counts only them; a kill leaves the same, with the third file's
    // hidden half, which the next start of the table removes (and nothing else of the folder).
    void brandRunEndingInItsThirdFile_data() {
        QTest::addColumn<bool>("killed");
        QTest::addRow("a full disk") << false;
        QTest::addRow("killed") << true;
    }
    void brandRunEndingInItsThirdFile() {
        QFETCH(bool, killed);
        // The forked run starts the file operations' thread; the thread sanitizer cannot follow a
        // thread started in a child forked from a process that has threads.
        if (killed && RunsUnderThreadSanitizer)
            QSKIP("a thread started in a forked child is beyond the thread sanitizer");
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 1000); };
        EbayRunFixture f(cat.factory());
        QMap<QString, QByteArray> earlier;
        for (int n = 1; n <= 4; ++n)
            earlier.insert(QStringLiteral("TableDataParts_A_%1.csv").arg(n),
                           "SKU\r\nearlier " + QByteArray::number(n) + "\r\n");
        earlier.insert(QStringLiteral(".TableBrands.csv.tarvelo-Ab12Cd"), "another table's");
        earlier.insert(QStringLiteral(".TableDataParts_A_3.csv.bak"), "the operator's");
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
            QVERIFY(writeBytes(f.folder() + it.key(), it.value()));
        EbayBrandTable<BrandOptions> t = brandTable();
        // 299 rows a file: the third file begins with row 599.
        const QString second = f.folder() + QStringLiteral("TableDataParts_A_2.csv");
        t.row = [killed, second](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
            if (killed && r.text(0) == QLatin1String("650")) {
                // The files closed before reach their names beside the run: the kill comes once
                // the second is there.
                QElapsedTimer waited;
                waited.start();
                while (!readBytes(second).endsWith("\r\n598\r\n") && waited.elapsed() < 10000)
                    QThread::msleep(5);
                ::raise(SIGKILL);
            }
            l.write(r.text(0));
            return EbayAfterRow::GoOn;
        };
        FaultyFileOps files;
        files.failWriteAt = killed ? 0 : 2 * 300 + 1 + 52; // the 52nd data line of the third file
        files.sysErrno = ENOSPC;
        f.newFile = [&] { return files.newOutputFile(); };
        const BrandOptions o{.brands = {{1, "A"}}};
        if (killed) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                EbayRunServices s = f.services();
                s.lineBuffer = 0;
                runBrandTable(t, o, f.common(), s);
                ::_exit(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            f.prompter.expect(
                QStringLiteral("Files [") + f.folder() +
                QStringLiteral("TableDataParts_BRAND[1]..[2].csv] : the export failed, 598 lines written !"));
            f.prompter.expect(QStringLiteral("The disk is full. Cannot write file \"") + f.folder() +
                              QStringLiteral("TableDataParts_A_3.csv\". ") + qt_error_string(ENOSPC));
            EbayRunServices s = f.services();
            s.lineBuffer = 0;
            const EbayRunOutcome out = runBrandTable(t, o, f.common(), s);
            QCOMPARE(out.end, EbayRunOutcome::End::Failed);
            QCOMPARE(out.files, 2);
            QCOMPARE(out.lines, qint64(598));
            QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
        }
        QMap<QString, QByteArray> after = snapshot(f.folder());
        QVERIFY(after.value(QStringLiteral("TableDataParts_A_1.csv")).startsWith("SKU\r\n1\r\n2\r\n"));
        QVERIFY(after.value(QStringLiteral("TableDataParts_A_2.csv")).endsWith("\r\n598\r\n"));
        QCOMPARE(lineCount(after.value(QStringLiteral("TableDataParts_A_2.csv"))), 300);
        QMap<QString, QByteArray> expected = earlier;
        expected[QStringLiteral("TableDataParts_A_1.csv")] = after.value(QStringLiteral("TableDataParts_A_1.csv"));
        expected[QStringLiteral("TableDataParts_A_2.csv")] = after.value(QStringLiteral("TableDataParts_A_2.csv"));
        QStringList hidden;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (it.key().startsWith(QLatin1String(".TableDataParts_A_3.csv.tarvelo-")))
                hidden << it.key();
        QCOMPARE(hidden.size(), killed ? 1 : 0);
        for (const QString& h : hidden)
            after.remove(h);
        QCOMPARE(after, expected);
        if (!killed)
            return;

        // The next start: a run that refuses nothing and finds no rows removes the kill's leftover,
        // and the window's log says so.
        cat.answer = [](const QString&) { return std::vector<ValuesRow>{}; };
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        f.log.clear();
        runBrandTable(brandTable(), o, f.common(), s);
        QCOMPARE(snapshot(f.folder()), expected);
        QCOMPARE(f.log.lines().value(0), EbayLog::stamped(f.clock, QStringLiteral("Removed the unfinished file of an "
                                                                                  "interrupted write [") +
                                                                       f.folder() + hidden.value(0) + u']'));
        QCOMPARE(f.log.lines().value(1), EbayLog::startLine(f.clock, QStringLiteral("TableDataParts.csv")));
    }

    // A file that fails to reach its name fails the run, and the files after it never reach theirs,
    // even those handed over before the failure was found: their earlier files stay. A folder stands
    // in the way of the second file, whose rename comes once the fourth is being written.
    void failedFileHoldsBackTheLaterOnes() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 1000); }; // four files of 299, 299, 299 and 103
        EbayRunFixture f(cat.factory());
        const auto name = [](int n) { return QStringLiteral("TableDataParts_A_%1.csv").arg(n); };
        QMap<QString, QByteArray> earlier;
        for (int n : {1, 3, 4})
            earlier.insert(name(n), "SKU\r\nearlier " + QByteArray::number(n) + "\r\n");
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it)
            QVERIFY(writeBytes(f.folder() + it.key(), it.value()));
        QVERIFY(QDir(f.folder()).mkdir(name(2)));
        int syncs = 0; // on the syncing thread
        SyncWatch watch{QByteArray(), {}};
        watch.before = [&] {
            if (++syncs != 2)
                return;
            const QStringList fourth{QLatin1Char('.') + name(4) + QStringLiteral(".tarvelo-*")};
            for (int ms = 0; QDir(f.folder()).entryList(fourth, QDir::Files | QDir::Hidden).isEmpty() && ms < 10000;
                 ++ms)
                QThread::msleep(1);
        };
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataParts_BRAND[1]..[1].csv] : the export failed, 299 lines written !"));
        f.prompter.expect(QStringLiteral("Cannot write file \"") + f.folder() + name(2) + QStringLiteral("\". ") +
                          qt_error_string(EISDIR));
        EbayRunServices s = f.services();
        SyncWatch::current = &watch;
        const EbayRunOutcome out = runBrandTable(brandTable(), BrandOptions{.brands = {{1, "A"}}}, f.common(), s);
        SyncWatch::current = nullptr;
        QCOMPARE(out.end, EbayRunOutcome::End::Failed);
        QCOMPARE(out.files, 1);
        QCOMPARE(out.lines, qint64(299));
        QVERIFY2(f.prompter.verify(), qPrintable(f.prompter.asked().join(u'|')));
        QMap<QString, QByteArray> after = snapshot(f.folder());
        QVERIFY(after.value(name(1)).endsWith("\r\n299\r\n"));
        QCOMPARE(after.value(name(2)), QByteArray("<folder>"));
        after.remove(name(1));
        after.remove(name(2));
        earlier.remove(name(1));
        QCOMPARE(after, earlier); // nothing hidden left
    }

    // One sequence over all brands: a new file only at the limit; rows that must stay with the
    // row before them are cut off only where the builder allows it.
    void oneSequenceAndGroupedLines() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 10); };
        EbayRunFixture f(cat.factory());
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        BrandOptions o{.brands = {{1, "A"}, {2, "B"}, {3, "C"}}, .perBrand = false};
        EbayBrandTable<BrandOptions> t = brandTable();
        // Thirty lines a row: a row never splits, and the limit is checked before each row.
        t.row = [](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
            for (int i = 0; i < 30; ++i)
                l.write(r.text(0));
            return EbayAfterRow::AskStop;
        };
        runBrandTable(t, o, f.common(), s);
        // 1 + 10 rows of 30 = 301 lines: the eleventh row opens file 2.
        QCOMPARE(f.files(), (QStringList{"TableDataParts_1.csv", "TableDataParts_2.csv", "TableDataParts_3.csv"}));
        QCOMPARE(lineCount(f.file("TableDataParts_1.csv")), 301);
        QCOMPARE(lineCount(f.file("TableDataParts_2.csv")), 301);
        QCOMPARE(lineCount(f.file("TableDataParts_3.csv")), 301);

        // The builder may ask for the next file at once, between its own lines.
        EbayRunFixture g(cat.factory());
        g.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices gs = g.services();
        t.row = [](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
            for (int i = 0; i < 30; ++i) {
                l.write(r.text(0));
                l.startNextFileIfFull();
            }
            return EbayAfterRow::GoOn;
        };
        runBrandTable(t, BrandOptions{.brands = {{1, "A"}}, .perBrand = false}, g.common(), gs);
        QCOMPARE(lineCount(g.file("TableDataParts_1.csv")), 300);
        QCOMPARE(lineCount(g.file("TableDataParts_2.csv")), 2);
    }

    // Filtered rows are counted but not written and ask nothing; the stop question comes after a
    // written row: No goes on, Yes ends the run after that row.
    void filterAndStop() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString& sql) { return sql == QLatin1String("brand 1") ? ids(1, 6) : ids(100, 3); };
        EbayRunFixture f(cat.factory());
        const QString list = f.folder() + QStringLiteral("arts.txt");
        QVERIFY(writeBytes(list, "2\r\n3\r\n4\r\n5\r\n6\r\n100\r\n101\r\n102\r\n"));
        EbayBrandTable<BrandOptions> t = brandTable();
        t.onStart = [list](const BrandOptions&, EbayRunServices& s) {
            struct MaxRow : CatalogueCursor {
                ValuesRow r{{"MaxAtrID", "200"}};
                bool done = false;
                void open(const QString&) override { done = false; }
                bool atEnd() const override { return done; }
                void next() override { done = true; }
                const CatalogueRow& row() const override { return r; }
                void close() override {}
            } max;
            s.filters.artId.load(EbayIdFilter::ArtId, true, list, max, s.log, s.clock);
        };
        int events = 0;
        f.display.onEvents = [&] {
            if (++events == 2 || events == 4)
                f.display.setStopRequested(true);
        };
        f.prompter.expect(QStringLiteral("Stop the create files (all first imported data will be saved) ?"),
                          Prompter::Answer::No);
        f.prompter.expect(QStringLiteral("Stop the create files (all first imported data will be saved) ?"),
                          Prompter::Answer::Yes);
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataParts_BRAND[1]..[1].csv] : the export was stopped, 4 lines written !"));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runBrandTable(t, BrandOptions{.brands = {{1, "A"}, {2, "B"}}}, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Stopped);
        // Row 1 is filtered (event 1); 2 written (event 2 asks to stop); 3 written: No; 4 written
        // (event 4 asks again); 5 written: Yes, the run ends.
        QCOMPARE(f.file("TableDataParts_A_1.csv"), QByteArray("SKU\r\n2\r\n3\r\n4\r\n5\r\n"));
        QVERIFY(f.prompter.verify());
        QCOMPARE(f.display.stopTag, 0);
        QVERIFY(!f.running.isSet());
    }

    // With a read-ahead the rows come out as without one; each window hands over the ids of its rows
    // that pass the filter before the first of them is written. A gate that says no leaves the
    // brand; its file stays.
    void prefetchAndGate() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString& sql) { return sql == QLatin1String("brand 1") ? ids(1, 6) : ids(100, 3); };
        QByteArray withoutReadAhead;
        for (int window : {0, 4}) {
            EbayRunFixture f(cat.factory());
            const QString list = f.folder() + QStringLiteral("arts.txt");
            QVERIFY(writeBytes(list, "2\r\n3\r\n5\r\n6\r\n100\r\n101\r\n102\r\n"));
            EbayBrandTable<BrandOptions> t = brandTable();
            t.onStart = [list](const BrandOptions&, EbayRunServices& s) {
                struct MaxRow : CatalogueCursor {
                    ValuesRow r{{"MaxAtrID", "200"}};
                    bool done = false;
                    void open(const QString&) override { done = false; }
                    bool atEnd() const override { return done; }
                    void next() override { done = true; }
                    const CatalogueRow& row() const override { return r; }
                    void close() override {}
                } max;
                s.filters.artId.load(EbayIdFilter::ArtId, true, list, max, s.log, s.clock);
            };
            QList<QList<qint64>> windows;
            QStringList written;
            if (window > 0)
                t.prefetch = {QByteArrayLiteral("ARTID"), window,
                              [&](const BrandOptions&, const QList<qint64>& ids, std::any&, EbayRunServices&) {
                                  windows << ids;
                                  written << QStringLiteral("window");
                              }};
            t.row = [&](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
                l.write(r.text(0));
                written << r.text(0);
                return EbayAfterRow::AskStop;
            };
            t.gate = [](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
                return !(r.text(0) == QLatin1String("101") && l.currentBrand()->caption == QLatin1String("B"));
            };
            f.prompter.expect(QStringLiteral("Files ["));
            EbayRunServices s = f.services();
            runBrandTable(t, BrandOptions{.brands = {{1, "A"}, {2, "B"}}}, f.common(), s);
            QCOMPARE(f.file("TableDataParts_B_2.csv"), QByteArray("SKU\r\n100\r\n"));
            if (window == 0) {
                withoutReadAhead = f.file("TableDataParts_A_1.csv");
                QCOMPARE(withoutReadAhead, QByteArray("SKU\r\n2\r\n3\r\n5\r\n6\r\n"));
                continue;
            }
            QCOMPARE(f.file("TableDataParts_A_1.csv"), withoutReadAhead);
            QCOMPARE(windows, (QList<QList<qint64>>{{2, 3}, {5, 6}, {100, 101, 102}}));
            QCOMPARE(written.join(u' '), QStringLiteral("window 2 3 window 5 6 window 100"));
            // Rows 1 to 6 counted, and 100 before the gate left brand B.
            QCOMPARE(f.display.progress, 7);
        }
    }

    // A stop asked for while the last rows of a brand are filtered out ends the run after that
    // brand, without a question.
    void stopWhileRowsAreFiltered() {
        ScriptedCatalogue cat;
        cat.answer = [](const QString&) { return ids(1, 3); };
        EbayRunFixture f(cat.factory());
        EbayBrandTable<BrandOptions> t = brandTable();
        t.row = [](const BrandOptions&, const CatalogueRow& r, EbayTableLines& l) {
            if (r.text(0) != QLatin1String("1"))
                return EbayAfterRow::GoOn; // passed over without a line and without the question
            l.write(r.text(0));
            return EbayAfterRow::AskStop;
        };
        f.display.onEvents = [&] { f.display.setStopRequested(true); };
        f.prompter.expect(QStringLiteral("Files ["));
        EbayRunServices s = f.services();
        const EbayRunOutcome out = runBrandTable(t, BrandOptions{.brands = {{1, "A"}, {2, "B"}}}, f.common(), s);
        QCOMPARE(out.end, EbayRunOutcome::End::Stopped);
        QCOMPARE(f.files(), QStringList{"TableDataParts_A_1.csv"});
        QVERIFY(f.prompter.verify());
    }

    // No brand with articles: no file, and the summary says so rather than claiming an export.
    void noBrandWithArticles() {
        ScriptedCatalogue cat;
        EbayRunFixture f(cat.factory());
        f.prompter.expect(QStringLiteral("Files [") + f.folder() +
                          QStringLiteral("TableDataParts_BRAND[1]..[0].csv] : no file was written, no article "
                                         "matched the selection !"));
        EbayRunServices s = f.services();
        runBrandTable(brandTable(), BrandOptions{.brands = {{1, "A"}}}, f.common(), s);
        QVERIFY(f.files().isEmpty());
        QVERIFY(f.prompter.verify());
    }

    // With readers cutting a brand's rows into windows, a press while the window thread waits for
    // a window whose work is under way is asked there, before that work is over; Yes ends the run
    // without waiting for it (its reads end by the stop) and the run is told as stopped, the brand's
    // file put in place with the rows written before the window (none). No goes on.
    void stopAskedWhileWaitingForAWindow_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("yes");
        QTest::addRow("2 readers, Yes") << 2 << true;
        QTest::addRow("4 readers, Yes") << 4 << true;
        QTest::addRow("2 readers, No") << 2 << false;
    }
    void stopAskedWhileWaitingForAWindow() {
        QFETCH(int, readers);
        QFETCH(bool, yes);
        DemoCatalogueFixture catalogue;
        EbayRunFixture f(EbayCatalogue::ownSession([readers] {
                             return EbayCatalogue::ReaderSettings{readers, 0};
                         }),
                         catalogue.connectionString());
        f.readPaceMs = 0;
        std::atomic<bool> underWay = false, released = false;
        std::atomic<int> endedByStop = 0;
        EbayBrandTable<BrandOptions> t = brandTable();
        t.query = [](const BrandOptions&, const EbayBrand&) {
            return QStringLiteral("SELECT ART_ID AS ARTID FROM TOF_ARTICLES WHERE ART_ID <= 40 ORDER BY ART_ID");
        };
        // The first window's work reads until released, or until its reads are stopped.
        t.prefetch = {QByteArrayLiteral("ARTID"), 10,
                      [](const BrandOptions&, const QList<qint64>&, std::any&, EbayRunServices&) {},
                      [&](const BrandOptions&, const QList<qint64>&, ReaderStep& step) -> std::any {
                          if (step.window().index != 0)
                              return {};
                          underWay = true;
                          QElapsedTimer waited;
                          waited.start();
                          try {
                              while (!released && waited.elapsed() < 10000) {
                                  step.cursor().open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES"));
                                  step.cursor().close();
                              }
                          } catch (const CatalogueError&) {
                              ++endedByStop;
                          }
                          underWay = false;
                          return {};
                      }};
        bool pressed = false, askedUnderWay = false;
        f.display.onEvents = [&] {
            if (underWay && !pressed) {
                pressed = true;
                f.display.setStopRequested(true);
            }
        };
        f.prompter.onAsk = [&](const QString& text, QObject*) {
            if (!text.startsWith(QLatin1String("Stop the create files")))
                return;
            askedUnderWay = underWay;
            if (!yes)
                released = true;
        };
        f.prompter.expect(QStringLiteral("Stop the create files (all first imported data will be saved) ?"),
                          yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        f.prompter.expect(QStringLiteral("Files [") + f.folder() + QStringLiteral("TableDataParts_BRAND[1]..[1].csv]") +
                          (yes ? QStringLiteral(" : the export was stopped, 0 lines written !")
                               : QStringLiteral(" successfully exported !")));
        EbayRunServices s = f.services();
        const EbayRunOutcome out =
            runBrandTable(t, BrandOptions{.limit = QStringLiteral("1000"), .brands = {{1, "A"}}}, f.common(), s);
        QString why;
        QVERIFY2(f.prompter.verify(&why), qPrintable(why));
        QVERIFY(askedUnderWay);
        QCOMPARE(out.end, yes ? EbayRunOutcome::End::Stopped : EbayRunOutcome::End::Finished);
        QCOMPARE(endedByStop.load(), yes ? 1 : 0);
        QCOMPARE(lineCount(f.file(QStringLiteral("TableDataParts_A_1.csv"))), yes ? 1 : 41);
        QVERIFY(!f.running.isSet());
        QCOMPARE(f.display.stopTag, 0);
    }

    // A table's own checks come before and after the folder check.
    void tableChecksInOrder() {
        ScriptedCatalogue cat;
        EbayRunFixture f(cat.factory());
        EbayBrandTable<BrandOptions> t = brandTable();
        t.checkBeforeFolder = [](const BrandOptions&) { return std::optional<QString>(QStringLiteral("before")); };
        t.checkAfterFolder = [](const BrandOptions&) { return std::optional<QString>(QStringLiteral("after")); };
        EbayCommonOptions common = f.common();
        common.exportFolder.clear();
        EbayRunServices s = f.services();
        f.prompter.expect(QStringLiteral("before"));
        runBrandTable(t, BrandOptions{}, common, s);
        t.checkBeforeFolder = {};
        f.prompter.expect(QStringLiteral("Not found folder for export []"));
        runBrandTable(t, BrandOptions{}, common, s);
        f.prompter.expect(QStringLiteral("after"));
        runBrandTable(t, BrandOptions{}, f.common(), s);
        QVERIFY(f.prompter.verify());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayTableRun)
} // namespace ebay_table_run
#include "TestEbayTableRun.moc"
