#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class QProgressBar;

// A progress bar repaints itself at once, inside setValue, whenever its value moves by a percent
// or a pixel, so a run that steps it for each row of a short query spends most of its time
// painting. This hands the bar its range and value at most every 50 ms; what is held back reaches
// it by a timer, on the run's next event processing, or at the latest when this goes.
class GaugeThrottle {
public:
    explicit GaugeThrottle(QProgressBar* bar);
    ~GaugeThrottle();
    GaugeThrottle(const GaugeThrottle&) = delete;
    GaugeThrottle& operator=(const GaugeThrottle&) = delete;

    void setMaximum(int maximum);
    void setValue(int value);
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    // Shows what is held back now.
    void flush();

    static constexpr int IntervalMs = 50;

private:
    void changed();

    QPointer<QProgressBar> m_bar;
    int m_maximum;
    int m_value;
    QElapsedTimer m_shown;
    QTimer m_later;
};
