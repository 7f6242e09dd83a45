// Memory given back after a brand or a table: the window goes on handling its events meanwhile,
// as the trim took it 50 to 80 ms on a big catalogue; once the reads are stopped it is given back
// all the same, and nothing is thrown.
#include "TestMain.h"

#include "catalogue/ReadStop.h"
#include "catalogue/ReadTick.h"
#include "export/engine/TableExport.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace trim_working_set {

std::atomic<int> trims{0};
std::atomic<const QThread*> trimmedOn{nullptr};
std::atomic<int> ticks{0};              // the calling thread's callback
std::atomic<bool> lasting{false};       // the trim lasts until the window handled its events
std::atomic<bool> trimsStopping{false}; // stops the calling thread's reads from within the trim, once

} // namespace trim_working_set

// A big heap's trim: where it is to last, until the window has handled its events three times (at
// most 2 s, which a trim on the window's own thread waits out in vain).
extern "C" int malloc_trim(size_t) {
    using namespace trim_working_set;
    ++trims;
    trimmedOn = QThread::currentThread();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (lasting && ticks < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (trimsStopping.exchange(false))
        ReadStop::current()->stop();
    return 1;
}

namespace trim_working_set {

class TestTrimWorkingSet : public QObject {
    Q_OBJECT

private slots:
    void init() {
        trims = 0;
        trimmedOn = nullptr;
        ticks = 0;
        lasting = false;
    }

    // With a callback, the trim goes aside and the callback keeps its pace meanwhile.
    void windowKeepsItsEventsMeanwhile() {
        lasting = true;
        const ReadTick::Scope tick([] { ++ticks; }, std::chrono::milliseconds(5));
        ReadStop reads;
        const ReadStop::Scope scope(&reads, false);
        trimWorkingSet();
        QCOMPARE(trims.load(), 1);
        QVERIFY(trimmedOn.load() != QThread::currentThread());
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    }

    // Stopped before, it is made here; stopped meanwhile, it ends all the same: no failure escapes.
    void stoppedReadsStillGiveMemoryBack_data() {
        QTest::addColumn<bool>("before");
        QTest::addRow("stopped before") << true;
        QTest::addRow("stopped meanwhile") << false;
    }
    void stoppedReadsStillGiveMemoryBack() {
        QFETCH(bool, before);
        const ReadTick::Scope tick([] { ++ticks; }, std::chrono::milliseconds(5));
        ReadStop reads;
        const ReadStop::Scope scope(&reads, false);
        if (before)
            reads.stop();
        else
            lasting = trimsStopping = true;
        trimWorkingSet();
        QCOMPARE(trims.load(), 1);
        QVERIFY(reads.stopped());
        QCOMPARE(trimmedOn.load() == QThread::currentThread(), before);
    }

    // Without a callback (no window), it is made here.
    void withoutCallbackMadeHere() {
        trimWorkingSet();
        QCOMPARE(trims.load(), 1);
        QCOMPARE(trimmedOn.load(), QThread::currentThread());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTrimWorkingSet)
} // namespace trim_working_set
#include "TestTrimWorkingSet.moc"
