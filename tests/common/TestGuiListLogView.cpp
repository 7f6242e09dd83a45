#include "common/ui/ListLogView.h"

#include "TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace gui_list_log_view {

class TestGuiListLogView : public QObject {
    Q_OBJECT

private slots:
    // Reads see each change at once, wherever the line is; the list gets them at the window's next
    // events, also those of a loop such as a message box's.
    void changesReachTheList() {
        QListWidget list;
        list.addItem(QStringLiteral("a line of an earlier run"));
        list.show();
        ListLogView log(&list);
        log.clear();
        QCOMPARE(list.count(), 0);
        log.append(QStringLiteral("one"));
        log.append(QStringLiteral("two"));
        log.setLine(1, QStringLiteral("TWO"));
        log.setCurrentRow(1);
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.lines(), QStringList({QStringLiteral("one"), QStringLiteral("TWO")}));
        QCOMPARE(log.currentRow(), 1);
        QEventLoop box;
        QTimer::singleShot(ListLogView::FlushInterval * 3, &box, &QEventLoop::quit);
        box.exec();
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(1)->text(), QStringLiteral("TWO"));
        QCOMPARE(list.currentRow(), 1);
        // A line the list holds, rewritten, and a line inserted at the top.
        log.setLine(0, QStringLiteral("ONE"));
        QCOMPARE(log.line(0), QStringLiteral("ONE"));
        QCOMPARE(list.item(0)->text(), QStringLiteral("one"));
        log.insert(0, QStringLiteral("head"));
        QCOMPARE(log.lines(), QStringList({QStringLiteral("head"), QStringLiteral("ONE"), QStringLiteral("TWO")}));
        log.append(QStringLiteral("last"));
        log.flush();
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.item(1)->text(), QStringLiteral("ONE"));
        QCOMPARE(list.item(3)->text(), QStringLiteral("last"));
    }

    // The article-id list builder's way: each line added and selected, the window's events
    // processed after each. A list that lays itself out at each line takes minutes for this.
    void lineCostDoesNotGrow() {
        QListWidget list;
        list.resize(800, 400);
        list.show();
        ListLogView log(&list);
        QElapsedTimer clock;
        clock.start();
        const int lines = 30000;
        for (int i = 1; i <= lines; ++i) {
            log.append(QStringLiteral("   [%1] 0 986 494 054 ; BOSCH ; 4 ; 12.50").arg(i));
            log.setCurrentRow(log.count() - 1);
            QCoreApplication::processEvents();
            if (i % 1000 == 0 && clock.elapsed() > 30000)
                QFAIL(qPrintable(QStringLiteral("%1 lines took %2 ms").arg(i).arg(clock.elapsed())));
        }
        QTRY_COMPARE(list.count(), lines);
        QCOMPARE(list.currentRow(), lines - 1);
        qInfo("%d lines in %lld ms", lines, clock.elapsed());
    }
};

TARVELO_TEST_MAIN(TestGuiListLogView)
} // namespace gui_list_log_view
#include "TestGuiListLogView.moc"
