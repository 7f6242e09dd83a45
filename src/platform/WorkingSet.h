#pragma once

#include <QByteArray>

#include <optional>

// The working set of this process in KB (VmRSS of /proc/self/status); nothing when it cannot be
// read.
std::optional<qint64> workingSetKb();
// The VmRSS line of a status text in KB; nothing without the line, or in a unit other than kB.
std::optional<qint64> workingSetKbOf(const QByteArray& status);
