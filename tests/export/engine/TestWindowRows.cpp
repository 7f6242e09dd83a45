// A window's lines built ahead on the reader that read its rows are written as if the window
// thread had built them row by row with the same readers: the same files (the companion's parts
// cut after their N-th line included), log, failures, labels at every event and stop; with one
// reader the rows are built on the window thread as they come.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/WindowRows.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <exception>

namespace window_rows {

namespace {

struct Options {
    QString rowsPerPart = QStringLiteral("300");
    std::atomic<int>* onReaders = nullptr; // windows built ahead
    bool slowStart = false;                // the window thread dawdles at its first row
};

// What a row gives: companion lines, a failure, then its main line or none.
struct Built {
    QByteArrayList companion;
    std::exception_ptr failure;
    QString failureText;
    std::optional<QByteArray> line;
};

// Article k has k % 4 companion lines, fails its extra value when k % 9 == 0 and writes no main
// line when k % 11 == 0.
Built build(const CatalogueRow& r, const IdWindow& w) {
    Built b;
    const qint64 id = r.integer(0);
    for (int k = 0; k < id % 4; ++k) {
        QByteArray l;
        appendNumber(l, id);
        l += ';';
        appendNumber(l, k);
        appendTextCell(l, ";\"", r.utf8(1));
        b.companion << l;
    }
    try {
        if (id % 9 == 0)
            throw std::runtime_error("no extra value of " + std::to_string(id));
    } catch (const std::exception&) {
        b.failure = std::current_exception();
        b.failureText = QStringLiteral("QVR_ART_ID:[%1] Incorrect extra value.").arg(id);
    }
    if (id % 11 == 0)
        return b;
    QByteArray line;
    appendNumber(line, id);
    appendTextCell(line, ";\"", r.utf8(1));
    line += ';';
    appendNumber(line, w.lower);
    b.line = line;
    return b;
}

std::optional<QByteArray> write(const Built& b, const CatalogueRow& r, TableRow& t) {
    const ExportTableFile::Key key{QStringLiteral("QVR_ART_ID"), r.text(0)};
    for (const QByteArray& l : b.companion)
        if (!t.companion(l, key))
            return std::nullopt;
    if (b.failure) {
        try {
            std::rethrow_exception(b.failure);
        } catch (const std::exception& e) {
            t.logFailure(e, b.failureText);
        }
    }
    return b.line;
}

// The rows of a window built ahead, taken in order.
struct BuiltWindow {
    std::vector<Built> rows;
    size_t next = 0;
};

// Without the hook every row is built on the window thread.
TableExport<Options> builtTable(bool ahead) {
    TableExport<Options> d;
    d.table.stem = QStringLiteral("BuiltTest");
    d.table.header = "QVR_ART_ID;CODE;WINDOW";
    d.table.tag = QStringLiteral("ExportBuiltTest");
    d.table.name = QStringLiteral("BuiltTest");
    d.table.cut = ExportTableFile::Cut::BetweenWindows;
    d.rowsPerPart = &Options::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "ART_ID"};
    // Articles of the window, without 100..140: windows inside that gap have no rows.
    d.source = artWindows<Options>(7, [](const Options&, const IdWindow& w) {
        return QStringLiteral("SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE (ART_ID>=%1) AND (ART_ID<=%2) "
                              "AND NOT (ART_ID BETWEEN 100 AND 140) ORDER BY ART_ID")
            .arg(w.lower)
            .arg(w.upper);
    });
    ExportTableFile::Table companion;
    companion.stem = QStringLiteral("BuiltTestCRI");
    companion.header = "QVR_ART_ID;K;CODE";
    companion.tag = d.table.tag;
    companion.name = d.table.name;
    companion.tempFileName = QStringLiteral("TempFile1.txt");
    companion.cut = ExportTableFile::Cut::AfterRow;
    companion.showsStem = false;
    d.companion = companion;
    if (ahead)
        d.windowRows = [](const Options& o, const IdWindow& w, const WindowRows& rows, CatalogueCursor&) -> std::any {
            BuiltWindow b;
            WindowRows::Row r(rows);
            for (int i = 0; i < rows.size(); ++i) {
                r.moveTo(i);
                b.rows.push_back(build(r, w));
            }
            if (o.onReaders)
                ++*o.onReaders;
            return b;
        };
    d.row = [](const Options& o, const CatalogueRow& r, TableRow& t) {
        if (o.slowStart && t.window.index == 0 && r.integer(0) == t.window.lower)
            QThread::msleep(30); // the readers get ahead
        if (auto* b = std::any_cast<BuiltWindow>(&t.lookups))
            return write(b->rows.at(b->next++), r, t);
        return write(build(r, t.window), r, t);
    };
    return d;
}

struct Outcome {
    QMap<QString, QByteArray> files;
    QStringList log;
    QStringList labels; // the step, row and query-rows texts and the gauge at every event
    int onReaders = 0;
};

} // namespace

class TestWindowRows : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    Outcome run(int readers, bool ahead, const QString& rowsPerPart, int stopAtEvent = 0) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = 1;
        t.ids.art.max = DemoCatalogue::SmallArticles;
        Outcome out;
        t.run.onEvents = [&](FakeRunControl& r) {
            out.labels << QStringLiteral("%1|%2|%3|%4")
                              .arg(t.progress.text(Progress::Step), t.progress.text(Progress::Row),
                                   t.progress.text(Progress::StepRows))
                              .arg(t.progress.gauge);
            if (stopAtEvent > 0 && r.events == stopAtEvent)
                r.stop = true;
        };
        if (stopAtEvent > 0)
            t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        std::atomic<int> onReaders{0};
        Options o;
        o.rowsPerPart = rowsPerPart;
        o.onReaders = &onReaders;
        o.slowStart = true;
        runTable(builtTable(ahead), o, t.ctx);
        if (stopAtEvent > 0 && !t.prompter.verify())
            qWarning("the stop question did not come");
        out.files = t.outputBytes();
        out.log = t.log.lines;
        out.onReaders = onReaders;
        return out;
    }

private slots:
    void builtAheadAsOnTheWindowThread_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<QString>("rowsPerPart");
        QTest::addColumn<int>("stopAtEvent");
        QTest::addRow("two readers, one part") << 2 << QStringLiteral("100000") << 0;
        QTest::addRow("four readers, parts of 300 lines") << 4 << QStringLiteral("300") << 0;
        QTest::addRow("two readers, stopped in the walk") << 2 << QStringLiteral("300") << 20;
        QTest::addRow("four readers, stopped in the walk") << 4 << QStringLiteral("300") << 20;
    }
    void builtAheadAsOnTheWindowThread() {
        QFETCH(int, readers);
        QFETCH(QString, rowsPerPart);
        QFETCH(int, stopAtEvent);
        const Outcome here = run(readers, false, rowsPerPart, stopAtEvent);
        QCOMPARE(here.onReaders, 0);
        const QString log = here.log.join('\n');
        QVERIFY2(log.contains(QLatin1String("std::runtime_error : no extra value of 9")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("QVR_ART_ID:[9] Incorrect extra value.")), qPrintable(log));
        // The articles but 100..140 and those without a main line; the companion's lines run over
        // a part.
        if (stopAtEvent == 0)
            QVERIFY2(log.contains(QLatin1String("[235]= amount of data to exported")), qPrintable(log));
        if (stopAtEvent == 0 && rowsPerPart == QLatin1String("300"))
            QVERIFY(here.files.contains(QStringLiteral("BuiltTestCRI_2.csv")));

        const Outcome ahead = run(readers, true, rowsPerPart, stopAtEvent);
        QVERIFY(ahead.onReaders > 0);
        QCOMPARE(ahead.files.keys(), here.files.keys());
        for (const QString& name : here.files.keys())
            QVERIFY2(ahead.files[name] == here.files[name], qPrintable(name));
        QCOMPARE(ahead.log, here.log);
        QCOMPARE(ahead.labels, here.labels);
        if (stopAtEvent > 0)
            QVERIFY(ahead.files != run(readers, true, rowsPerPart).files);

        // One reader reads the windows in turn: the hook never runs, the rows come out the same.
        const Outcome one = run(1, true, rowsPerPart, stopAtEvent);
        QCOMPARE(one.onReaders, 0);
        QCOMPARE(one.files, here.files);
        QCOMPARE(one.log, here.log);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWindowRows)
} // namespace window_rows
#include "TestWindowRows.moc"
