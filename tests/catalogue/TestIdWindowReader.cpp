// The one ordered step reader: id windows, lists of texts, series items and windows cut from one
// result handed over in their order with their work, whatever the number of readers; a failure at
// its own step; stop; the backlog bounded in steps and in bytes.
#include "DemoCatalogueFixture.h"

#include "TestMain.h"
#include "ValuesRow.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CursorJobs.h"
#include "catalogue/IdWindowReader.h"
#include "catalogue/OdbcConnection.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"

#include <QTest>
#include <QThread>

#include <any>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

namespace id_window_reader {

namespace {

// Step k: the articles 10k..10k+29 tagged with k (the steps overlap; those past the catalogue's
// articles have no rows), or a text the catalogue refuses.
QString itemText(int k, bool fails = false, const char* order = "ART_ID") {
    return QStringLiteral("SELECT %1 AS K, ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE ART_ID BETWEEN %2 AND %3%4 "
                          "ORDER BY %5")
        .arg(k)
        .arg(10 * k)
        .arg(10 * k + 29)
        .arg(fails ? QStringLiteral(" AND NO_SUCH_COLUMN = 1") : QString())
        .arg(QLatin1String(order));
}

// Windows cut from one streaming result: the articles in id order (or none of them) on a
// connection of its own, which fails on its row failAt when given, and a cursor per reader.
class CutSource {
public:
    static QString text(bool empty = false) {
        return QStringLiteral("SELECT ART_ID / 10 AS K, ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES%1 ORDER BY ART_ID")
            .arg(empty ? QStringLiteral(" WHERE ART_ID < 0") : QString());
    }
    CutSource(CatalogueConnection& connection, int readers, bool empty = false, int failAt = 0) {
        auto cursor = [&connection] {
            return readerCursor(connection.openReaderConnection(),
                                [&connection](const QString& sql) { return connection.sqlFor(sql); });
        };
        m_rows = std::make_unique<FailingRows>(cursor(), failAt);
        m_rows->open(text(empty));
        for (int i = 0; i < readers; ++i) {
            m_own.push_back(cursor());
            cursors.push_back(m_own.back().get());
        }
    }
    IdWindowReader::Cut cut(int rowsPerStep) { return {*m_rows, rowsPerStep, cursors}; }
    std::vector<CatalogueCursor*> cursors;

private:
    class FailingRows : public WrappedCursor {
    public:
        FailingRows(std::unique_ptr<CatalogueCursor> inner, int failAt)
            : WrappedCursor(std::move(inner)), m_failAt(failAt) {}
        void next() override {
            if (++m_row == m_failAt)
                throw CatalogueError(QStringLiteral("disk I/O error"));
            WrappedCursor::next();
        }

    private:
        int m_failAt = 0;
        int m_row = 0;
    };
    std::unique_ptr<CatalogueCursor> m_rows;
    std::vector<std::unique_ptr<CatalogueCursor>> m_own;
};

// The rows of a query on the connection.
int rowCount(CatalogueConnection& connection, const QString& sql) {
    CatalogueQuery q(connection);
    int n = 0;
    for (q.open(sql); !q.eof(); q.next())
        ++n;
    return n;
}

// What a walk over the steps handed over: per step its rows, and whose work came with them.
struct Walked {
    QStringList lines;
    std::set<int> stepsWorked; // the steps whose work came with them
    int workedOffThread = 0;   // work run on a reader's thread
    std::set<const QThread*> readers;
};

} // namespace

// A list of query texts read ahead by several readers comes out in the list's order, whatever
// the number of readers and however long each text takes.
class TestIdWindowReader : public QObject {
    Q_OBJECT

private slots:
    void listInOrder_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<int>("failing"); // index of a text the catalogue refuses, -1 for none
        QTest::addRow("one reader") << 1 << -1;
        QTest::addRow("three readers") << 3 << -1;
        QTest::addRow("three readers, text 7 fails") << 3 << 7;
        QTest::addRow("one reader, text 0 fails") << 1 << 0;
    }
    void listInOrder() {
        QFETCH(int, readers);
        QFETCH(int, failing);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 40; ++k)
            // Long and short results by turns.
            texts.push_back(k == failing ? QStringLiteral("SELECT NO_SUCH_COLUMN FROM TOF_ARTICLES")
                                         : QStringLiteral("SELECT %1 AS K, ART_ID FROM TOF_ARTICLES WHERE ART_ID <= %2 "
                                                          "ORDER BY ART_ID")
                                               .arg(k)
                                               .arg(k % 2 ? 200 : k));
        const std::vector<QString> sent = texts;
        std::unique_ptr<CatalogueCursor> q = queryListCursor(connection, std::move(texts), readers);
        for (int k = 0; k < 40; ++k) {
            if (k == failing) {
                QVERIFY_THROWS_EXCEPTION(CatalogueError, q->open(sent[size_t(k)]));
                return;
            }
            int rows = 0;
            for (q->open(sent[size_t(k)]); !q->atEnd(); q->next()) {
                QCOMPARE(q->row().integer(0), qint64(k));
                QCOMPARE(q->row().integer(1), qint64(++rows));
            }
            QCOMPARE(rows, k % 2 ? 200 : k);
        }
        // A text asked out of the list's order is refused.
        std::unique_ptr<CatalogueCursor> other = queryListCursor(connection, {sent[0], sent[1]}, readers);
        QVERIFY_THROWS_EXCEPTION(CatalogueError, other->open(sent[1]));
    }

    // Several readers run a window query as one statement with the bounds bound where its texts
    // allow it; every window must still give exactly the rows of its own text, read by one reader.
    void windowsAsTheirTexts_data() {
        QTest::addColumn<QString>("query"); // %1 lower, %2 upper, %3 window index
        QTest::addRow("bounds once") << "SELECT ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES "
                                        "WHERE ART_ID >= %1 AND ART_ID <= %2 ORDER BY ART_ID";
        QTest::addRow("upper first, bounds twice")
            << "SELECT ART_ID, ART_ID - %1 AS FROM_LOWER FROM TOF_ARTICLES WHERE ART_ID <= %2 "
               "AND (ART_ID + 0) BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("a bound in a literal") << "SELECT ART_ID, '<%1>' AS LOWER_TEXT FROM TOF_ARTICLES "
                                                 "WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("a text that follows the index")
            << "SELECT ART_ID, %3 AS K FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        // A number in the first windows, a text after: the columns are typed per window.
        QTest::addRow("a column typed by its values")
            << "SELECT ART_ID, CASE WHEN %1 > 4 THEN 'n' || ART_ARTICLE_NR ELSE ART_ID * 2 END AS V "
               "FROM TOF_ARTICLES WHERE ART_ID >= %1 AND ART_ID <= %2 ORDER BY ART_ID";
        QTest::addRow("the country test rewritten")
            << "SELECT ART_ID FROM TOF_ARTICLES WHERE (ART_ID >= %1) AND (ART_ID <= %2) "
               "AND (ART_CTM SUBRANGE(1 CAST INTEGER) =1) ORDER BY ART_ID";
    }
    void windowsAsTheirTexts() {
        QFETCH(QString, query);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        const IdWindowReader::QueryText text = [&query](const IdWindowWalk::Window& w) {
            return QString(query).replace(QStringLiteral("%1"), QString::number(w.lower))
                .replace(QStringLiteral("%2"), QString::number(w.upper))
                .replace(QStringLiteral("%3"), QString::number(w.index));
        };
        // More windows than the readers take ahead (16 a reader): their texts are made on the way.
        const IdWindowWalk walk(1, 120, 1);
        // Readers that run look-ups beside the windows keep the windows' statement prepared.
        auto rowsOf = [&](int readers) {
            std::unique_ptr<CatalogueCursor> q = idWindowCursor(connection, walk, text, readers);
            q->readWindowLookups([](const IdWindowWalk::Window& w, CatalogueCursor&) { return std::any(w.index); });
            QStringList lines;
            IdWindowWalk w = walk;
            while (w.hasNext()) {
                const IdWindowWalk::Window window = w.next();
                lines << QStringLiteral("window %1").arg(window.index);
                q->open(text(window));
                if (readers > 1 && !q->atEnd() && std::any_cast<int>(q->windowLookups()) != window.index)
                    lines << QStringLiteral("wrong look-ups");
                for (; !q->atEnd(); q->next()) {
                    QStringList fields;
                    for (int i = 0; i < q->row().fieldCount(); ++i)
                        fields << (q->row().isNull(i) ? QStringLiteral("NULL") : q->row().text(i));
                    lines << fields.join(QLatin1Char(';'));
                }
            }
            return lines;
        };
        const QStringList one = rowsOf(1);
        QVERIFY(one.size() > 30);
        QCOMPARE(rowsOf(3), one);
    }

    // A window's text is made on the calling thread as the window comes within the readers' reach,
    // not every text of the walk at its start (a big catalogue's thousands of windows held the
    // window for a tenth of a second and more); a text that cannot be made fails its own window,
    // the windows before it whole.
    void windowTextsMadeAsTheyComeNear_data() {
        listInOrder_data(); // "failing": the window whose text throws
        QTest::addRow("three readers, text 70 fails, made past the first windows read ahead") << 3 << 70;
    }
    void windowTextsMadeAsTheyComeNear() {
        QFETCH(int, readers);
        QFETCH(int, failing);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        const auto windowText = [](const IdWindowWalk::Window& w) {
            return QStringLiteral("SELECT %1 AS K, ART_ID FROM TOF_ARTICLES WHERE ART_ID BETWEEN %2 AND %3 ORDER BY ART_ID")
                .arg(w.index)
                .arg(w.lower)
                .arg(w.upper);
        };
        int made = 0;
        bool offThread = false;
        const QThread* const caller = QThread::currentThread();
        // Given as a temporary: the reader keeps its own copy.
        IdWindowReader reader(
            connection, IdWindowWalk(1, 400'000, 1), // 200,000 windows, most past the catalogue's articles
            [&](const IdWindowWalk::Window& w) {
                offThread = offThread || QThread::currentThread() != caller;
                if (w.index == failing)
                    throw std::runtime_error("no text");
                ++made;
                return windowText(w);
            },
            readers);
        // Several readers take 16 windows each ahead; one more text tells whether they may bind the bounds.
        const int ahead = readers > 1 ? 16 * readers + 1 : 1;
        QVERIFY2(made <= ahead, qPrintable(QString::number(made)));
        for (int k = 0; k < 100; ++k) {
            if (k == failing) {
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, reader.nextWindow());
                QVERIFY(!reader.nextWindow());
                break;
            }
            QVERIFY(reader.nextWindow());
            QCOMPARE(reader.window().index, k);
            QCOMPARE(reader.queryText(), windowText(reader.window()));
            int rows = 0;
            for (; reader.nextRow(); ++rows)
                QCOMPARE(reader.row().integer(0), qint64(k));
            QCOMPARE(rows, 2);
            QVERIFY2(made <= k + 1 + ahead, qPrintable(QString::number(made)));
        }
        QVERIFY(!offThread);
    }

    // The same windows given as a list of texts (the walk worked out by the exporter): where the
    // texts are one text with other numbers, the readers bind them; the rows are each text's own.
    void listsAsTheirTexts_data() {
        windowsAsTheirTexts_data();
        QTest::addRow("a number in a name") << "SELECT ART_ID AS A%3, ART_ID FROM TOF_ARTICLES "
                                               "WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
        QTest::addRow("texts of two shapes") << "SELECT ART_ID FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 "
                                                "AND (%3 % 3 = 0 OR ART_ID > 0) ORDER BY ART_ID";
        QTest::addRow("negative and decimal numbers")
            << "SELECT ART_ID, -%1 AS M, %2.5 AS D FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2 ORDER BY ART_ID";
    }
    void listsAsTheirTexts() {
        QFETCH(QString, query);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        IdWindowWalk walk(1, 40, 2);
        while (walk.hasNext()) {
            const IdWindowWalk::Window w = walk.next();
            QString text = QString(query)
                               .replace(QStringLiteral("%1"), QString::number(w.lower))
                               .replace(QStringLiteral("%2"), QString::number(w.upper))
                               .replace(QStringLiteral("%3"), QString::number(w.index));
            if (QTest::currentDataTag() == QLatin1String("texts of two shapes") && w.index % 2)
                text.replace(QStringLiteral(" OR "), QStringLiteral("  OR "));
            texts.push_back(text);
        }
        auto rowsOf = [&](int readers) {
            std::unique_ptr<CatalogueCursor> q = queryListCursor(connection, texts, readers);
            q->readWindowLookups([](const IdWindowWalk::Window& w, CatalogueCursor&) { return std::any(w.index); });
            QStringList lines;
            for (size_t k = 0; k < texts.size(); ++k) {
                lines << QStringLiteral("text %1").arg(k);
                q->open(texts[k]);
                if (readers > 1 && !q->atEnd() && std::any_cast<int>(q->windowLookups()) != int(k))
                    lines << QStringLiteral("wrong look-ups");
                for (; !q->atEnd(); q->next()) {
                    QStringList fields;
                    for (int i = 0; i < q->row().fieldCount(); ++i)
                        fields << q->row().fieldName(i) + '=' +
                                      (q->row().isNull(i) ? QStringLiteral("NULL") : q->row().text(i));
                    lines << fields.join(QLatin1Char(';'));
                }
            }
            return lines;
        };
        const QStringList one = rowsOf(1);
        QVERIFY(one.size() > 30);
        QCOMPARE(rowsOf(3), one);
    }

    // Steps of every kind come out in their order with their own rows and their own work's
    // result, whatever the number of readers; the work runs on the readers, and may read a
    // step's rows another way.
    void stepsInOrderWithTheirWork_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("readOwnWay"); // every third step read in the opposite order, turned back
        QTest::addColumn<int>("steps");
        // Else the steps are the items of a series: windows of that many rows cut from one result
        // (-1: from an empty one), their work a look-up of the ids between the window's first and
        // last on the reader's cursor.
        QTest::addColumn<int>("cut");
        for (int readers = 1; readers <= 4; ++readers) {
            QTest::addRow("%d readers", readers) << readers << false << 40 << 0;
            QTest::addRow("%d readers, some steps read their own way", readers) << readers << true << 40 << 0;
            QTest::addRow("%d readers, windows of 7 rows cut from one result", readers) << readers << false << 0 << 7;
        }
        // A series of one item still has its work done (a brand read its own way).
        QTest::addRow("2 readers, a single step") << 2 << true << 1 << 0;
        QTest::addRow("4 readers, a single step") << 4 << false << 1 << 0;
        QTest::addRow("3 readers, one window cut from the whole result") << 3 << false << 0 << 100000;
        QTest::addRow("2 readers, windows of one row") << 2 << false << 0 << 1;
        QTest::addRow("3 readers, nothing to cut") << 3 << false << 0 << -1;
    }
    void stepsInOrderWithTheirWork() {
        QFETCH(int, readers);
        QFETCH(bool, readOwnWay);
        QFETCH(int, steps);
        QFETCH(int, cut);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < steps; ++k)
            texts.push_back(itemText(k));
        if (cut != 0) {
            const int rows = rowCount(connection, CutSource::text(cut < 0));
            steps = cut < 0 ? 0 : (rows + cut - 1) / cut;
            QCOMPARE(rows, cut < 0 ? 0 : 300);
        }
        const auto walk = [&](int n, bool work) {
            std::optional<CutSource> source;
            if (cut != 0)
                source.emplace(connection, n, cut < 0);
            std::unique_ptr<IdWindowReader> made =
                source ? std::make_unique<IdWindowReader>(source->cut(qMax(1, cut)), 2)
                       : std::make_unique<IdWindowReader>(connection, IdWindowReader::Series{texts}, n, 2);
            IdWindowReader& reader = *made;
            std::mutex mutex;
            Walked out;
            const QThread* caller = QThread::currentThread();
            std::map<const QThread*, int> readerOf;
            const bool worked = work && reader.setStepWork([&](ReaderStep& step) -> std::any {
                const int k = step.window().index;
                if (cut != 0) {
                    // A look-up on the reader's own cursor: the ids between the window's first and last.
                    const WindowRows& rows = step.rows();
                    WindowRows::Row r(rows);
                    const qint64 first = r.integer(1);
                    r.moveTo(rows.size() - 1);
                    CatalogueCursor& q = step.cursor();
                    q.open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES WHERE ART_ID BETWEEN %1 AND %2")
                               .arg(first)
                               .arg(r.integer(1)));
                    const int between = int(q.row().integer(0));
                    const std::lock_guard<std::mutex> lock(mutex);
                    // Each reader keeps to its own number and cursor.
                    const auto [it, isNew] = readerOf.emplace(QThread::currentThread(), step.reader());
                    if (it->second != step.reader() || &q != source->cursors.at(size_t(step.reader())))
                        out.lines << QStringLiteral("step %1 on another reader's cursor").arg(k);
                    for (const auto& [thread, number] : readerOf)
                        if (thread != QThread::currentThread() && number == step.reader())
                            out.lines << QStringLiteral("two readers numbered %1").arg(number);
                    out.workedOffThread += QThread::currentThread() != caller;
                    out.readers.insert(QThread::currentThread());
                    return std::make_pair(k, between);
                }
                if (readOwnWay && k % 3 == 0) {
                    CatalogueCursor& q = step.cursor();
                    WindowRows read;
                    for (q.open(itemText(k, false, "ART_ID DESC")); !q.atEnd(); q.next())
                        read.append(q.row());
                    q.close();
                    WindowRows rows;
                    WindowRows::Row r(read);
                    for (int i = read.size() - 1; i >= 0; --i) {
                        r.moveTo(i);
                        rows.append(r);
                    }
                    step.setRows(std::move(rows));
                }
                const std::lock_guard<std::mutex> lock(mutex);
                out.workedOffThread += QThread::currentThread() != caller;
                out.readers.insert(QThread::currentThread());
                return std::make_pair(k, step.rows().size());
            });
            if (work && n > 1 && !worked)
                out.lines << QStringLiteral("work refused");
            while (reader.nextWindow()) {
                const int k = reader.window().index;
                out.lines << QStringLiteral("step %1: %2")
                                 .arg(k)
                                 .arg(reader.queryText() == (cut != 0 ? QString() : texts[size_t(k)]));
                const std::any result = reader.takeLookups();
                if (const auto* r = std::any_cast<std::pair<int, int>>(&result)) {
                    if (r->first != k || r->second != reader.rowsInWindow())
                        out.lines << QStringLiteral("work of another step");
                    out.stepsWorked.insert(k);
                }
                if (reader.windowRows().size() != reader.rowsInWindow())
                    out.lines << QStringLiteral("window rows of another step");
                while (reader.nextRow())
                    out.lines << reader.row().text(0) + ';' + reader.row().text(1) + ';' + reader.row().text(2);
            }
            // The walk stays over.
            if (reader.nextWindow())
                out.lines << QStringLiteral("a step after the last");
            return out;
        };
        const Walked plain = walk(1, false);
        if (steps > 0) {
            QVERIFY(plain.lines.size() > (steps > 1 ? 100 : 2));
            QVERIFY(plain.lines.contains(QStringLiteral("step %1: 1").arg(steps - 1)));
            QVERIFY(!plain.lines.contains(QStringLiteral("step %1: 1").arg(steps)));
        } else {
            QCOMPARE(plain.lines, QStringList());
        }
        const Walked worked = walk(readers, true);
        QCOMPARE(worked.lines, plain.lines);
        if (readers == 1) {
            // One reader is the calling thread: the caller does the work itself.
            QVERIFY(worked.stepsWorked.empty());
        } else {
            QCOMPARE(int(worked.stepsWorked.size()), steps);
            QCOMPARE(worked.workedOffThread, steps);
            // Two steps ahead at most: no third reader holds a connection of its own.
            QVERIFY(int(worked.readers.size()) <= qMin(readers, 2));
        }
    }

    // A failure surfaces at its own step: a text the catalogue refuses when that step is asked
    // for (the steps before it whole), a failing work when that step's result is taken (its rows
    // still there, the steps after it unharmed).
    void failureAtItsOwnStep_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("workFails"); // else the text fails (a cut: its rows, in window 7)
        QTest::addColumn<bool>("cut");       // windows of 10 rows cut from one result, else a series
        for (int readers : {1, 2, 4}) {
            QTest::addRow("%d readers, a failing text", readers) << readers << false << false;
            QTest::addRow("%d readers, the rows of a cut failing", readers) << readers << false << true;
            if (readers > 1) {
                QTest::addRow("%d readers, a failing work", readers) << readers << true << false;
                QTest::addRow("%d readers, a failing work on a cut", readers) << readers << true << true;
            }
        }
    }
    void failureAtItsOwnStep() {
        QFETCH(int, readers);
        QFETCH(bool, workFails);
        QFETCH(bool, cut);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 20; ++k)
            texts.push_back(itemText(k, !workFails && k == 7));
        // The rows of a cut fail moving on from row 75, in window 7.
        std::optional<CutSource> source;
        if (cut)
            source.emplace(connection, readers, false, workFails ? 0 : 75);
        std::unique_ptr<IdWindowReader> made =
            source ? std::make_unique<IdWindowReader>(source->cut(10))
                   : std::make_unique<IdWindowReader>(connection, IdWindowReader::Series{texts}, readers);
        IdWindowReader& reader = *made;
        const int steps = cut ? 30 : 20;
        reader.setStepWork([](ReaderStep& step) -> std::any {
            if (step.window().index == 7)
                throw std::runtime_error("work of step 7");
            return step.rows().size();
        });
        for (int k = 0; k < steps; ++k) {
            if (k == 7 && !workFails) {
                QVERIFY_THROWS_EXCEPTION(CatalogueError, reader.nextWindow());
                // No window is cut after rows that failed.
                if (cut)
                    QVERIFY(!reader.nextWindow());
                return;
            }
            QVERIFY(reader.nextWindow());
            QCOMPARE(reader.window().index, k);
            QVERIFY(reader.rowsInWindow() > 0);
            if (k == 7)
                QVERIFY_THROWS_EXCEPTION(std::runtime_error, reader.takeLookups());
            else if (readers > 1)
                QCOMPARE(std::any_cast<int>(reader.takeLookups()), reader.rowsInWindow());
            if (cut) {
                QCOMPARE(reader.rowsInWindow(), 10);
                QVERIFY(reader.nextRow());
                QCOMPARE(reader.row().integer(1), qint64(10 * k + 1));
            }
        }
        QVERIFY(!reader.nextWindow());
        QVERIFY(workFails);
    }

    // Stopped while the readers are busy ahead: no step is handed over after it, and the readers
    // end without reading the rest.
    void stopWhileReadingAhead_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("cut"); // windows of one row cut from one result, else a series
        for (int readers = 1; readers <= 4; ++readers) {
            QTest::addRow("%d readers", readers) << readers << false;
            QTest::addRow("%d readers, windows cut from one result", readers) << readers << true;
        }
    }
    void stopWhileReadingAhead() {
        QFETCH(int, readers);
        QFETCH(bool, cut);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 200; ++k)
            texts.push_back(itemText(k % 30));
        std::optional<CutSource> source;
        if (cut)
            source.emplace(connection, readers);
        std::atomic<int> worked = 0;
        {
            std::unique_ptr<IdWindowReader> made =
                source ? std::make_unique<IdWindowReader>(source->cut(1), 4)
                       : std::make_unique<IdWindowReader>(connection, IdWindowReader::Series{texts}, readers, 4);
            IdWindowReader& reader = *made;
            reader.setStepWork([&worked](ReaderStep& step) -> std::any {
                QThread::msleep(2);
                ++worked;
                return step.rows().size();
            });
            for (int k = 0; k < 5; ++k)
                QVERIFY(reader.nextWindow());
            reader.stop();
            QVERIFY(!reader.nextWindow());
            QVERIFY(!reader.nextRow());
        }
        // Five handed over, at most the backlog and a step per reader beyond them.
        QVERIFY2(worked <= 5 + 4 + readers, qPrintable(QString::number(worked)));
    }

    // Stopped while a step's work reads, the work's reads end where they stand and the reader is
    // gone before the work could finish: rows streaming on the reader's cursor end at the next
    // fetch, a query still computing its first row is interrupted, and the same holds for the
    // threads the work spreads its queries to.
    void stopEndsWorkInFlight_data() {
        QTest::addColumn<QString>("work"); // rows, a long query, or rows on two cursors of the work's own
        QTest::addColumn<int>("readers");
        QTest::addColumn<bool>("cut"); // windows cut from one result, else a series
        for (const char* work : {"rows", "query", "jobs"})
            for (int readers : {2, 4})
                QTest::addRow("%s, %d readers", work, readers) << QString::fromLatin1(work) << readers << false;
        QTest::addRow("rows, 2 readers, windows cut from one result") << QStringLiteral("rows") << 2 << true;
        QTest::addRow("query, 3 readers, windows cut from one result") << QStringLiteral("query") << 3 << true;
    }
    void stopEndsWorkInFlight() {
        QFETCH(QString, work);
        QFETCH(int, readers);
        QFETCH(bool, cut);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 20; ++k)
            texts.push_back(itemText(k));
        std::optional<CutSource> source;
        if (cut)
            source.emplace(connection, readers);
        std::vector<std::unique_ptr<CatalogueCursor>> own;
        for (int i = 0; i < 2; ++i)
            own.push_back(readerCursor(connection.openReaderConnection(), {}));
        std::atomic<bool> stopped = false;
        std::atomic<int> begun = 0, outlived = 0, cutShort = 0;
        // A read that gives up by itself only once it has outlived the stop by far.
        const auto read = [&](CatalogueCursor& q) {
            ++begun;
            try {
                int afterStop = 0;
                for (q.open(DemoCatalogueFixture::longQuery(work != QLatin1String("query"))); !q.atEnd(); q.next())
                    if (stopped && ++afterStop == 100000)
                        break;
                ++outlived;
            } catch (const CatalogueError&) {
                ++cutShort;
                throw;
            }
        };
        const int reads = work == QLatin1String("jobs") ? 2 : 1;
        {
            std::unique_ptr<IdWindowReader> made =
                source ? std::make_unique<IdWindowReader>(source->cut(10), 4)
                       : std::make_unique<IdWindowReader>(connection, IdWindowReader::Series{texts}, readers, 4);
            IdWindowReader& reader = *made;
            reader.setStepWork([&](ReaderStep& step) -> std::any {
                if (step.window().index != 1)
                    return {};
                if (work != QLatin1String("jobs")) {
                    read(step.cursor());
                    return {};
                }
                const std::vector<CursorJob> jobs(2, [&](CatalogueCursor& q) { read(q); });
                for (const std::exception_ptr& e : runCursorJobs(jobs, {own[0].get(), own[1].get()}))
                    if (e)
                        std::rethrow_exception(e);
                return {};
            });
            QVERIFY(reader.nextWindow());
            QTRY_COMPARE_WITH_TIMEOUT(int(begun), reads, 60000);
            // Every read is under way; the stop comes before the test lets the reads see it.
            reader.stop();
            stopped = true;
        }
        QCOMPARE(int(outlived), 0);
        QCOMPARE(int(cutShort), reads);
    }

    // The rows read ahead are bounded in bytes as well as in steps: with room for no row held, a
    // reader takes a step only while nothing read waits to be handed over, however many steps
    // the backlog allows; with room enough they run far ahead of a slow caller.
    void backlogBoundedInBytes_data() {
        QTest::addColumn<int>("readers");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("farAhead");
        for (int readers : {2, 4}) {
            QTest::addRow("%d readers, no room", readers) << readers << qint64(1) << false;
            QTest::addRow("%d readers, room enough", readers) << readers << qint64(64) * 1024 * 1024 << true;
        }
    }
    void backlogBoundedInBytes() {
        QFETCH(int, readers);
        QFETCH(qint64, bytes);
        QFETCH(bool, farAhead);
        DemoCatalogueFixture f;
        CatalogueConnection connection(f.connectionString());
        std::vector<QString> texts;
        for (int k = 0; k < 60; ++k)
            texts.push_back(itemText(k % 20));
        IdWindowReader reader(connection, IdWindowReader::Series{texts}, readers, 100);
        reader.setBacklogBytes(bytes);
        QCOMPARE(reader.backlogBytes(), bytes);
        std::atomic<int> handed = 0, mostAhead = 0;
        reader.setStepWork([&](ReaderStep& step) -> std::any {
            const int ahead = step.window().index - handed;
            for (int seen = mostAhead; ahead > seen && !mostAhead.compare_exchange_weak(seen, ahead);)
                ;
            return {};
        });
        int steps = 0;
        while (reader.nextWindow()) {
            QCOMPARE(reader.window().index, steps++);
            QVERIFY(reader.rowsInWindow() > 0);
            QThread::msleep(3);
            ++handed;
        }
        QCOMPARE(steps, 60);
        if (farAhead)
            QVERIFY2(mostAhead > readers + 1, qPrintable(QString::number(mostAhead)));
        else
            QVERIFY2(mostAhead <= readers, qPrintable(QString::number(mostAhead)));
    }

    // A step's rows come back as they were appended however their buffers came about: fresh, after
    // a bigger step let go of (none of its bytes may show), or moved to another holder (the one
    // moved from is empty and takes rows anew).
    void stepRowsAsAppended_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("fresh") << QStringLiteral("fresh");
        QTest::addRow("after a bigger step let go of") << QStringLiteral("after");
        QTest::addRow("moved") << QStringLiteral("moved");
        QTest::addRow("move-assigned over rows") << QStringLiteral("assigned");
    }
    void stepRowsAsAppended() {
        QFETCH(QString, how);
        const auto row = [](int i) {
            return ValuesRow{{"ID", QByteArray::number(i)},
                             {"NR", i % 3 == 0 ? std::nullopt : std::optional<QByteArray>("N" + QByteArray::number(i))},
                             {"TEXT", QByteArray(i % 5, 'x')}};
        };
        const auto lines = [](const WindowRows& rows) {
            QStringList out;
            WindowRows::Row r(rows);
            for (int i = 0; i < rows.size(); ++i) {
                r.moveTo(i);
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(r.text(0), r.isNull(1) ? "NULL" : r.text(1), r.text(2),
                                QString::fromLatin1(r.fieldName(2)));
            }
            return out;
        };
        const QStringList expected{"0|NULL||TEXT",   "1|N1|x|TEXT", "2|N2|xx|TEXT", "3|NULL|xxx|TEXT",
                                   "4|N4|xxxx|TEXT", "5|N5||TEXT",  "6|NULL|x|TEXT"};
        if (how == QLatin1String("after")) {
            auto big = std::make_unique<WindowRows>();
            for (int i = 0; i < 500; ++i)
                big->append(ValuesRow{{"OTHER", QByteArray(40, 'y')}, {"B", "b"}, {"C", std::nullopt}, {"D", "d"}});
            big.reset();
        }
        auto built = std::make_unique<WindowRows>();
        for (int i = 0; i < 7; ++i)
            built->append(row(i));
        if (how == QLatin1String("fresh") || how == QLatin1String("after")) {
            QCOMPARE(lines(*built), expected);
            return;
        }
        std::unique_ptr<WindowRows> holder;
        if (how == QLatin1String("moved")) {
            holder = std::make_unique<WindowRows>(std::move(*built));
        } else {
            holder = std::make_unique<WindowRows>();
            for (int i = 0; i < 3; ++i)
                holder->append(ValuesRow{{"OLD", "old"}});
            *holder = std::move(*built);
        }
        QCOMPARE(lines(*holder), expected);
        QCOMPARE(built->size(), 0);
        built->append(row(1));
        QCOMPARE(lines(*built), expected.mid(1, 1));
        built.reset(); // the holder's rows stay as they were
        QCOMPARE(lines(*holder), expected);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestIdWindowReader)
} // namespace id_window_reader
#include "TestIdWindowReader.moc"
