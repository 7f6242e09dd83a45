#pragma once

#include <QDateTime>
#include <QString>

// Where the log lines take the current date and time from; tests pass a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The system's short date and long time, as the log lines show them ("14.12.2026 15:03:02" in a
// Russian locale). Qt's long time format carries a time zone the logs never had; it is left out.
QString logDateTimeText(const QDateTime& when);
