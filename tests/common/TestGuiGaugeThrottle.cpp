#include "common/ui/GaugeThrottle.h"

#include "PaintCounter.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QTest>

#include <memory>

namespace gui_gauge_throttle {

class TestGuiGaugeThrottle : public QObject {
    Q_OBJECT

private slots:
    // A run that steps the bar per row of short queries (156 rows a step here) repainted it per
    // row, in setValue itself; it is painted a few times per interval, and ends showing where the
    // run is.
    void stepsPerRowPaintAtAPace() {
        QProgressBar bar;
        bar.resize(800, 20);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        PaintCounter counter(&bar);
        QElapsedTimer took;
        took.start();
        {
            GaugeThrottle gauge(&bar);
            for (int step = 0; step < 40; ++step) {
                gauge.setMaximum(156 + step % 2);
                gauge.setValue(0);
                for (int row = 1; row <= 156; ++row)
                    gauge.setValue(row);
            }
            const qint64 ms = took.elapsed();
            QVERIFY2(counter.paints <= 2 + 2 * (ms / GaugeThrottle::IntervalMs),
                     qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(ms)));
            QTRY_COMPARE(bar.value(), 156);
            QCOMPARE(bar.maximum(), 157);
            QCOMPARE(gauge.value(), 156);
        }
        QCOMPARE(bar.value(), 156);
    }

    // What was held back reaches the bar when the throttle goes or is flushed, also a range that
    // shrinks below the value shown.
    void heldBackValuesReachTheBar_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("shownMaximum");
        QTest::addColumn<int>("shownValue");
        QTest::newRow("value, at the end") << 100 << 70 << false << 100 << 70;
        QTest::newRow("value, flushed") << 100 << 70 << true << 100 << 70;
        QTest::newRow("back to zero") << 100 << 0 << false << 100 << 0;
        QTest::newRow("range shrinks below the value") << 10 << 10 << true << 10 << 10;
        QTest::newRow("value past the range") << 10 << 50 << false << 10 << 10;
    }
    void heldBackValuesReachTheBar() {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, flush);
        QProgressBar bar;
        bar.setRange(0, 100);
        auto gauge = std::make_unique<GaugeThrottle>(&bar);
        gauge->setValue(50); // shown at once: the first change
        QCOMPARE(bar.value(), 50);
        gauge->setMaximum(maximum);
        gauge->setValue(value);
        if (value != 50)
            QCOMPARE(bar.value(), 50); // held back
        if (flush)
            gauge->flush();
        else
            gauge.reset();
        QTEST(bar.maximum(), "shownMaximum");
        QTEST(bar.value(), "shownValue");
    }

    // The bar may go before its throttle (a window closed during a run).
    void barGoneFirst() {
        auto bar = std::make_unique<QProgressBar>();
        GaugeThrottle gauge(bar.get());
        gauge.setValue(1);
        gauge.setValue(2);
        bar.reset();
        gauge.setValue(3);
        gauge.flush();
        QCOMPARE(gauge.value(), 3);
    }
};

TARVELO_TEST_MAIN(TestGuiGaugeThrottle)
} // namespace gui_gauge_throttle
#include "TestGuiGaugeThrottle.moc"
