#include "platform/WorkQueue.h"

#include "TestMain.h"

#include <QtTest>

#include <algorithm>
#include <atomic>

namespace work_queue {

class TestWorkQueue : public QObject {
    Q_OBJECT

private slots:
    // A giver on the queue's thread stays within the capacity ahead of its taker and gives its
    // items in order; a taker that wants no more (the end of the queue) ends a giver that waits for
    // room, rather than waiting for it for ever.
    void giverStaysWithinTheCapacity_data() {
        QTest::addColumn<int>("takes"); // -1: all
        QTest::addRow("taken to the end") << -1;
        QTest::addRow("left after five") << 5;
    }
    void giverStaysWithinTheCapacity() {
        QFETCH(int, takes);
        const int count = 100;
        std::atomic<int> given{0};
        int taken = 0, mostAhead = 0;
        {
            WorkQueue<int> queue(4);
            queue.start([&] {
                for (int i = 0; i < count && queue.put(i); ++i)
                    ++given;
                queue.end();
            });
            while (taken != takes) {
                const std::optional<int> item = queue.take();
                if (!item)
                    break;
                QCOMPARE(*item, taken);
                ++taken;
                mostAhead = std::max(mostAhead, given.load() - taken);
            }
        }
        QCOMPARE(taken, takes < 0 ? count : takes);
        QVERIFY2(mostAhead <= 4, qPrintable(QString::number(mostAhead)));
        if (takes >= 0)
            QVERIFY(given.load() < count);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWorkQueue)
} // namespace work_queue
#include "TestWorkQueue.moc"
