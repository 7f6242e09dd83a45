/*
 * Checks the parsing of the VmRSS line of a Linux process status text on fixed samples, then that
 * a figure can be had for the running process.
 */
#include "platform/WorkingSet.h"

#include "TestMain.h"

#include <QTest>

namespace working_set {

class TestWorkingSet : public QObject {
    Q_OBJECT

private slots:
    // The export log's "Memory: Working Set ...K" and the site run's label take this figure.
    void statusLine_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<qint64>("kb"); // -1: nothing
        // VmPeak stands first with 90000, so taking the first kB figure would fail.
        QTest::addRow("kB") << QByteArray("Name:\ttarvelo\nVmPeak:\t  90000 kB\nVmRSS:\t   51234 kB\n")
                            << qint64(51234);
        QTest::addRow("last line without its end") << QByteArray("VmRSS: 7 kB") << qint64(7);
        QTest::addRow("another unit") << QByteArray("VmRSS:\t 12 MB\n") << qint64(-1);
        QTest::addRow("no unit") << QByteArray("VmRSS:\t 12\n") << qint64(-1);
        QTest::addRow("not a number") << QByteArray("VmRSS:\t many kB\n") << qint64(-1);
        QTest::addRow("no such line") << QByteArray("Name:\ttarvelo\nVmHWM:\t 5 kB\n") << qint64(-1);
    }
    void statusLine() {
        QFETCH(QByteArray, status);
        QFETCH(qint64, kb);
        // No figure becomes -1, which no row uses as a size.
        QCOMPARE(workingSetKbOf(status).value_or(-1), kb);
    }

    void thisProcess() {
        const std::optional<qint64> kb = workingSetKb();
        QVERIFY(kb);
        // The real size changes from run to run, so only its sign is checked.
        QVERIFY(*kb > 0);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestWorkingSet)
} // namespace working_set
#include "TestWorkingSet.moc"
