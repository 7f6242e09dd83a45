#pragma once

#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QMap>
#include <QStringList>

#include <functional>

// A clock that stays where the test put it.
class FakeClock : public Clock {
public:
    QDateTime when = QDateTime(QDate(2026, 12, 14), QTime(15, 3, 2));
    QDateTime now() const override { return when; }
};

// The export log as a list of lines.
class RecordingLog : public ExportLog {
public:
    QStringList lines;
    int clears = 0;
    void append(const QString& line) override { lines << line; }
    void clear() override {
        lines.clear();
        ++clears;
    }
};

class FakeProgress : public Progress {
public:
    QMap<Item, QString> texts;
    int gaugeMaximum = 0;
    int gauge = 0;
    void setText(Item which, const QString& text) override { texts[which] = text; }
    QString text(Item which) const override { return texts.value(which); }
    void setGaugeMaximum(int maximum) override { gaugeMaximum = maximum; }
    void setGaugePosition(int position) override { gauge = position; }
    int gaugePosition() const override { return gauge; }
};

// Flags in plain members. onEvents runs at every processEvents, where the window would see a
// press of the stop button.
class FakeRunControl : public RunControl {
public:
    bool stop = false;
    bool isRunning = false;
    bool locked = false;
    int events = 0;
    std::function<void(FakeRunControl&)> onEvents;

    bool stopRequested() const override { return stop; }
    void setStopRequested(bool s) override { stop = s; }
    bool running() const override { return isRunning; }
    void setRunning(bool r) override { isRunning = r; }
    void lockChoices(bool l) override { locked = l; }
    void processEvents() override {
        ++events;
        if (onEvents)
            onEvents(*this);
    }
};
