#pragma once

// A run's stop button and the message loop through which a press is seen. Each window keeps the
// request in its own control; the run only asks and takes it back.
class RunStop {
public:
    virtual ~RunStop() = default;
    virtual bool stopRequested() const = 0;
    virtual void setStopRequested(bool stop) = 0;
    // Lets the window process pending messages; the only way the stop button is seen.
    virtual void processEvents() = 0;
};
