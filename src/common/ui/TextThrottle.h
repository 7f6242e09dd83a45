#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vector>

class QLabel;

// A label lays its text out again and asks for a repaint on every change, so a run that moves its
// row labels every few rows spends its time on labels no eye can read at that pace. This hands the
// labels their texts at most every 50 ms, together; what is held back reaches them by a timer, on
// the run's next event processing, or at the latest when this goes. text() is the latest text.
class TextThrottle {
public:
    TextThrottle();
    ~TextThrottle();
    TextThrottle(const TextThrottle&) = delete;
    TextThrottle& operator=(const TextThrottle&) = delete;

    void setText(QLabel* label, const QString& text);
    QString text(const QLabel* label) const;
    // Shows what is held back now.
    void flush();

    static constexpr int IntervalMs = 50;

private:
    struct Held {
        QPointer<QLabel> label;
        QString text;
    };
    std::vector<Held> m_held;
    QElapsedTimer m_shown;
    QTimer m_later;
};
