#pragma once

#include <QString>

// The log a run writes: one text line per event, in order. The export tab's log is no more than
// this; the site build's and the eBay window's add what only they do (lines rewritten in place,
// parts saved away, a file of their own).
class RunLog {
public:
    virtual ~RunLog() = default;
    virtual void append(const QString& line) = 0;
    virtual void clear() = 0;
};
