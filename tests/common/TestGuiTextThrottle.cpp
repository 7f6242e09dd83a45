#include "common/ui/TextThrottle.h"

#include "PaintCounter.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace gui_text_throttle {

class TestGuiTextThrottle : public QObject {
    Q_OBJECT

private slots:
    // A run moving three row labels every few rows: they are painted a few times per interval, each
    // reads back its latest text at once, and they end showing where the run is.
    void labelsPaintAtAPace() {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        QLabel* step = new QLabel(QStringLiteral("-----"));
        QLabel* row = new QLabel(QStringLiteral("-----"));
        QLabel* rows = new QLabel(QStringLiteral("-----"));
        for (QLabel* l : {step, row, rows})
            layout->addWidget(l);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        PaintCounter counter(row);
        QElapsedTimer took;
        took.start();
        {
            TextThrottle texts;
            for (int window = 0; window < 300; ++window) {
                texts.setText(step, QString::number(window + 1));
                texts.setText(rows, QString::number(150 + window % 2));
                for (int r = 0; r < 150; r += 16) {
                    texts.setText(row, QString::number(r));
                    QCOMPARE(texts.text(row), QString::number(r));
                    if (r % 64 == 0)
                        QCoreApplication::processEvents(); // as the run does every few milliseconds
                }
            }
            const qint64 ms = took.elapsed();
            QVERIFY2(counter.paints <= 2 + 2 * (ms / TextThrottle::IntervalMs),
                     qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(ms)));
            QCOMPARE(texts.text(step), QStringLiteral("300"));
            QTRY_COMPARE(step->text(), QStringLiteral("300"));
            QCOMPARE(row->text(), QStringLiteral("144"));
        }
        QCOMPARE(rows->text(), QStringLiteral("151"));
    }

    // What is held back reaches the labels when flushed or when the throttle goes; a label gone
    // meanwhile is left alone.
    void heldBackTextsReachTheLabels_data() {
        QTest::addColumn<bool>("flush");
        QTest::addColumn<bool>("deleteOne");
        QTest::newRow("at the end") << false << false;
        QTest::newRow("flushed") << true << false;
        QTest::newRow("a label gone") << false << true;
    }
    void heldBackTextsReachTheLabels() {
        QFETCH(bool, flush);
        QFETCH(bool, deleteOne);
        QLabel kept(QStringLiteral("a"));
        auto gone = std::make_unique<QLabel>(QStringLiteral("b"));
        {
            TextThrottle texts;
            texts.setText(&kept, QStringLiteral("first")); // the first change is shown at once
            QCOMPARE(kept.text(), QStringLiteral("first"));
            texts.setText(&kept, QStringLiteral("second"));
            texts.setText(gone.get(), QStringLiteral("c"));
            QCOMPARE(kept.text(), QStringLiteral("first"));
            QCOMPARE(texts.text(&kept), QStringLiteral("second"));
            if (deleteOne)
                gone.reset();
            if (flush) {
                texts.flush();
                QCOMPARE(kept.text(), QStringLiteral("second"));
            }
        }
        QCOMPARE(kept.text(), QStringLiteral("second"));
        if (gone)
            QCOMPARE(gone->text(), QStringLiteral("c"));
    }
};

TARVELO_TEST_MAIN(TestGuiTextThrottle)
} // namespace gui_text_throttle
#include "TestGuiTextThrottle.moc"
