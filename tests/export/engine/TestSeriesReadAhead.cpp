// A series that reads its next step's query ahead on a connection of its own writes the same
// files and log as one that reads each step when it comes: parts cut per item, unticked items,
// a failing step query (the walk going on or ending), and a stop in the middle.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/WindowRows.h"
#include "export/CellBytes.h"
#include "export/engine/TableExport.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>

namespace series_read_ahead {

namespace {

// How the steps are read their own way (RowSource::readStep), besides the step query.
enum class OwnRead { None, Reversed, RefusedAtFailing, ThrowsAtFailing };

struct Options {
    QString rowsPerPart = QStringLiteral("40");
    qint64 failingItem = -1;      // its step query fails
    QStringList* texts = nullptr; // the items whose step query was asked for, in order
    OwnRead ownRead = OwnRead::None;
    std::atomic<int>* ownReads = nullptr; // steps read their own way
};

// Item k: the linkages of the articles 10k..10k+29, so the steps overlap and some are empty.
QString stepText(const Options& o, const IdWindow& w, const char* order = "1, 2") {
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID, TOF_LINK_ART.LA_GA_ID, TOF_ARTICLES.ART_ARTICLE_NR\r"
                          "FROM TOF_LINK_ART JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)\r"
                          "WHERE (TOF_LINK_ART.LA_ART_ID BETWEEN %1 AND %2)%3\rORDER BY %4")
        .arg(w.id * 10)
        .arg(w.id * 10 + 29)
        .arg(w.id == o.failingItem ? QStringLiteral(" AND (NO_SUCH_COLUMN = 1)") : QString())
        .arg(QLatin1String(order));
}

QString stepQuery(const Options& o, const IdWindow& w) {
    if (o.texts)
        *o.texts << QString::number(w.id);
    return stepText(o, w);
}

// The step's rows read in the opposite order and handed on turned back: the step query's rows.
bool readReversed(const Options& o, const IdWindow& w, CatalogueCursor& q, WindowRows& rows) {
    if (w.id == o.failingItem && o.ownRead == OwnRead::RefusedAtFailing)
        return false;
    if (w.id == o.failingItem && o.ownRead == OwnRead::ThrowsAtFailing)
        throw std::runtime_error("cannot read");
    WindowRows read;
    for (q.open(stepText(Options{}, w, "1 DESC, 2 DESC")); !q.atEnd(); q.next())
        read.append(q.row());
    q.close();
    WindowRows::Row r(read);
    for (int k = read.size() - 1; k >= 0; --k) {
        r.moveTo(k);
        rows.append(r);
    }
    ++*o.ownReads;
    return true;
}

std::optional<QByteArray> row(const Options&, const CatalogueRow& r, TableRow& t) {
    QByteArray line = t.window.text.toLatin1() + ';';
    appendNumber(line, r.integer(0));
    line += ';';
    appendNumber(line, r.integer(1));
    appendTextCell(line, ";\"", r.utf8(2));
    return line;
}

TableExport<Options> table(bool readAhead, QueryFailure afterFailure) {
    TableExport<Options> d;
    d.table.stem = QStringLiteral("SeriesTest");
    d.table.header = "ITEM;QVR_ART_ID;QVR_GA_ID;CODE";
    d.table.tag = QStringLiteral("ExportSeriesTest");
    d.table.name = QStringLiteral("SeriesTest");
    d.rowsPerPart = &Options::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), "LA_ART_ID"};
    d.source = series<Options>(
        [](const Options&) {
            QList<SeriesItem> items;
            for (int k = 1; k <= 20; ++k)
                items.append({k, QStringLiteral("I%1").arg(k), k % 7 != 3}); // 3, 10 and 17 unticked
            items.append({40, QStringLiteral("NONE"), true});                // no rows
            items.append({5, QStringLiteral("AGAIN"), true});
            return items;
        },
        stepQuery);
    d.source.readAhead = readAhead;
    d.source.readStep = [](const Options& o, const IdWindow& w, CatalogueCursor& q, WindowRows& rows) {
        return o.ownRead != OwnRead::None && readReversed(o, w, q, rows);
    };
    d.itemPartCode = [](const QString& text) { return text; };
    d.afterFailedQuery = afterFailure;
    d.row = row;
    return d;
}

struct Outcome {
    QMap<QString, QByteArray> files;
    QStringList log;
    QStringList texts;
    QString step, row, stepRows;
};

} // namespace

class TestSeriesReadAhead : public QObject {
    Q_OBJECT
private:
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    Outcome run(int readers, bool readAhead, Options o, QueryFailure after = QueryFailure::NextStep,
                int stopAtEvent = 0) {
        ExportTestContext t;
        t.catalogue.use(m_cs);
        t.ctx.catalogueReaders = readers;
        if (stopAtEvent > 0) {
            t.run.onEvents = [stopAtEvent](FakeRunControl& r) {
                if (r.events == stopAtEvent)
                    r.stop = true;
            };
            t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        }
        Outcome out;
        o.texts = &out.texts;
        runTable(table(readAhead, after), o, t.ctx);
        if (stopAtEvent > 0 && !t.prompter.verify())
            qWarning("the stop question did not come");
        out.files = t.outputBytes();
        out.log = t.log.lines;
        out.step = t.progress.text(Progress::Step);
        out.row = t.progress.text(Progress::Row);
        out.stepRows = t.progress.text(Progress::StepRows);
        return out;
    }

private slots:
    void sameAsStepByStep_data() {
        QTest::addColumn<qint64>("failingItem");
        QTest::addColumn<QueryFailure>("after");
        QTest::addRow("every query answers") << qint64(-1) << QueryFailure::NextStep;
        QTest::addRow("a failing step, the walk goes on") << qint64(6) << QueryFailure::NextStep;
        QTest::addRow("a failing step ends the table") << qint64(6) << QueryFailure::EndTable;
        QTest::addRow("the step after an unticked one fails") << qint64(11) << QueryFailure::NextStep;
    }

    void sameAsStepByStep() {
        QFETCH(qint64, failingItem);
        QFETCH(QueryFailure, after);
        Options o;
        o.failingItem = failingItem;
        const Outcome plain = run(2, false, o, after);
        // A table ended by a failed query copies no part.
        QVERIFY2(plain.files.size() >= (after == QueryFailure::EndTable ? 0 : 10), qPrintable(plain.log.join('\n')));
        QVERIFY(!plain.files.contains(QStringLiteral("SeriesTest_NONE_1.csv")));
        QCOMPARE(plain.log.join('\n').contains(QLatin1String("no such column")), failingItem > 0);
        const Outcome ahead = run(2, true, o, after);
        QCOMPARE(ahead.files.keys(), plain.files.keys());
        QCOMPARE(ahead.files, plain.files);
        QCOMPARE(ahead.log, plain.log);
        QCOMPARE(ahead.step, plain.step);
        QCOMPARE(ahead.row, plain.row);
        QCOMPARE(ahead.stepRows, plain.stepRows);
        // Each later ticked item's query was asked for once ahead, then for its own step.
        QVERIFY2(ahead.texts.size() > plain.texts.size(), qPrintable(ahead.texts.join(',')));
        QCOMPARE(ahead.texts.mid(0, 3), (QStringList{"1", "2", "2"}));
        QVERIFY(!ahead.texts.contains(QStringLiteral("3")));
        // With one reader there is no connection to spare: every step reads when it comes.
        const Outcome one = run(1, true, o, after);
        QCOMPARE(one.texts, plain.texts);
        QCOMPARE(one.files, plain.files);
        QCOMPARE(one.log, plain.log);
    }

    void stepsReadTheirOwnWay_data() {
        QTest::addColumn<OwnRead>("own");
        QTest::addColumn<qint64>("failingItem");
        QTest::addRow("every step read its own way") << OwnRead::Reversed << qint64(-1);
        QTest::addRow("a failing step the reader gives up: its query fails as before")
            << OwnRead::RefusedAtFailing << qint64(6);
        QTest::addRow("a reader that throws, then the failing query") << OwnRead::ThrowsAtFailing << qint64(6);
        QTest::addRow("the first step refused") << OwnRead::RefusedAtFailing << qint64(1);
    }

    // Steps read whole their own way, the first one too, give the files, log and labels of the
    // step queries read step by step.
    void stepsReadTheirOwnWay() {
        QFETCH(OwnRead, own);
        QFETCH(qint64, failingItem);
        Options o;
        o.failingItem = failingItem;
        const Outcome plain = run(2, false, o);
        std::atomic<int> reads = 0;
        o.ownRead = own;
        o.ownReads = &reads;
        const Outcome ahead = run(2, true, o);
        QCOMPARE(ahead.files, plain.files);
        QCOMPARE(ahead.log, plain.log);
        QCOMPARE(ahead.step, plain.step);
        QCOMPARE(ahead.row, plain.row);
        QCOMPARE(ahead.stepRows, plain.stepRows);
        // Every ticked step but the failing one: 22 items, 3 unticked.
        QCOMPARE(reads.load(), failingItem > 0 ? 18 : 19);
        // Without a connection to spare the reader is not asked.
        reads = 0;
        QCOMPARE(run(1, true, o).files, plain.files);
        QCOMPARE(reads.load(), 0);
    }

    // Stopped while the next step is being read ahead: the rows so far, as step by step.
    void stopMidWalk() {
        const Outcome plain = run(2, false, Options{}, QueryFailure::NextStep, 40);
        QVERIFY2(plain.log.join('\n').contains(QLatin1String("amount of data to exported")),
                 qPrintable(plain.log.join('\n')));
        const Outcome ahead = run(2, true, Options{}, QueryFailure::NextStep, 40);
        QCOMPARE(ahead.log, plain.log);
        QCOMPARE(ahead.files, plain.files);
        QVERIFY(ahead.files != run(2, true, Options{}).files);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSeriesReadAhead)
} // namespace series_read_ahead
#include "TestSeriesReadAhead.moc"
