#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTimer>

class QListWidget;

// A run log shown in a list widget. Every change of a list lays out all the lines it holds, so the
// changes are kept here and put into the list together, at most every FlushInterval ms and only
// when the window processes events (a run's own calls or a message box's loop): a line then costs
// the same at line 30,000 as at line 1. The newest line stays in view. Reads see every change at
// once. The list must stay with this log while the log lives (another writer would be overtaken).
class ListLogView {
public:
    static constexpr int FlushInterval = 100;

    explicit ListLogView(QListWidget* list);
    ~ListLogView();
    ListLogView(const ListLogView&) = delete;
    ListLogView& operator=(const ListLogView&) = delete;

    int count() const;
    QString line(int row) const;
    QStringList lines() const;
    void append(const QString& line);
    void insert(int row, const QString& line);
    void setLine(int row, const QString& line);
    void clear();
    int currentRow() const;
    void setCurrentRow(int row);

    // Puts every pending change into the list now.
    void flush();

private:
    void schedule();

    QListWidget* m_list;
    QStringList m_pending;        // lines after the list's last
    QHash<int, QString> m_texts;  // new texts of rows the list holds
    int m_current = -2;           // the row to select at the next flush; -2 none asked
    QTimer m_timer;
    QElapsedTimer m_sinceFlush;
};
