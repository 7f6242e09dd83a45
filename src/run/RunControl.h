#pragma once

#include "run/RunStop.h"

#include <QElapsedTimer>
#include <QList>

#include <memory>

class QObject;
class TagWatch;

// The flags of the export run and the window's message loop. The stop flag is the Tag of the
// stop button SpeedButton2, the running flag the Tag of the start button SpeedButton3 (-1 set).
class RunControl : public RunStop {
public:
    virtual bool running() const = 0;
    virtual void setRunning(bool running) = 0;
    // Disables (true) or enables again the controls that hold the run's choices: the folder
    // button, Edit1, Notebook1 and CheckListBox1.
    virtual void lockChoices(bool locked) = 0;
};

// The flags kept in the Tags of the two buttons, where other windows test them. The window gets
// its messages at most every few milliseconds: a poll per row would cost more than the row.
class TagRunControl : public RunControl {
public:
    TagRunControl(QObject* startButton, QObject* stopButton, QList<QObject*> lockedControls = {});
    bool stopRequested() const override;
    void setStopRequested(bool stop) override;
    bool running() const override;
    void setRunning(bool running) override;
    void lockChoices(bool locked) override;
    void processEvents() override;

    ~TagRunControl() override;

private:
    QObject* m_start;
    QObject* m_stop;
    QList<QObject*> m_locked;
    QElapsedTimer m_sinceEvents;
    std::unique_ptr<TagWatch> m_stopWatch; // the stop flag, asked after every row
};
