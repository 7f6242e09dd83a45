#pragma once

#include "run/RunLog.h"

#include <QString>
#include <QStringList>

class Clock;

// The eBay window's own log (EbayLog): loader errors and the start lines of table runs, one
// entry per event. It lives from the window's opening to its closing and starts empty.
class EbayLog : public RunLog {
public:
    static constexpr const char* FileName = "LogPageEbay.txt";

    void append(const QString& line) final { m_lines.append(line); }
    void clear() final { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QStringList& lines() const { return m_lines; }

    // "<date and time> : <message>", the form of every loader line.
    static QString stamped(const Clock& clock, const QString& message);
    // The entry a table run starts with: the date and time, two CRs, thirteen blanks,
    // ">>>>> START EXPORT TABLE [<file>]" and a CR.
    static QString startLine(const Clock& clock, const QString& fileName);
    // A stamped line for each leftover of a killed write that a clean-up removed.
    static void logRemoved(RunLog& log, const Clock& clock, const QStringList& paths);

    // Writes every entry followed by CR LF, in the ANSI code page, replacing the file through a
    // temporary one. False with the reason when it cannot (an earlier file then stays whole).
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QStringList m_lines;
};
