#include "TestMain.h"
#include "platform/Tag.h"
#include "run/RunControl.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

namespace tag_run_control {

class TestTagRunControl : public QObject {
    Q_OBJECT
private slots:
    // Other windows read the flags from the buttons' Tags: -1 set, 0 clear.
    void flagsLiveInTheTags() {
        QObject start, stop, list, folder;
        TagRunControl run(&start, &stop, {&list, &folder});
        run.setRunning(true);
        run.setStopRequested(true);
        QCOMPARE(tagOf(&start), -1);
        QCOMPARE(tagOf(&stop), -1);
        setTag(&stop, 0); // the exporter's No to the stop question
        QVERIFY(!run.stopRequested());
        QVERIFY(run.running());
        run.lockChoices(true);
        QCOMPARE(list.property("enabled").toBool(), false);
        QCOMPARE(folder.property("enabled").toBool(), false);
        run.lockChoices(false);
        QCOMPARE(list.property("enabled").toBool(), true);
    }

    // A press of the stop button waiting in the queue is seen at the first call.
    void pendingEventsAreDelivered() {
        QObject start, stop;
        TagRunControl run(&start, &stop);
        QTimer::singleShot(0, &stop, [&] { setTag(&stop, -1); });
        run.processEvents();
        QVERIFY(run.stopRequested());
    }

    // The stop flag is followed as the Tag changes: one set before the control was made counts,
    // and a button gone reads as no stop.
    void stopTagFollowedFromTheStart() {
        QObject start;
        auto* stop = new QObject;
        setTag(stop, -1);
        TagRunControl run(&start, stop);
        QVERIFY(run.stopRequested());
        stop->setProperty("Other", 5);
        QVERIFY(run.stopRequested());
        setTag(stop, 0);
        QVERIFY(!run.stopRequested());
        setTag(stop, -1);
        QVERIFY(run.stopRequested());
        delete stop;
        QVERIFY(!run.stopRequested());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTagRunControl)
} // namespace tag_run_control
#include "TestTagRunControl.moc"
