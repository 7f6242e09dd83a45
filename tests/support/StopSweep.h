#pragma once

#include "ExportTestContext.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>

// A table's run stopped at points spread over it, its reads letting the window see the stop
// button at every chance, the question answered Yes wherever it comes: at a row, or in a read or
// a wait between rows. Each stopped run must ask once at most (a press after a step's last row
// ends the walk there unasked) and end in order (the table's closing lines), its files a
// beginning of what the unstopped run writes in whole lines, its log without a failure the
// unstopped run does not log. `run` runs the table on the context it is given.
// Empty when every point holds, else what did not.
inline QString stopSweep(const std::function<void(ExportTestContext&)>& run, int points = 12) {
    ExportTestContext whole;
    whole.ctx.readPaceMs = 0;
    run(whole);
    const int events = whole.run.events;
    const QMap<QString, QByteArray> files = whole.outputBytes();
    const QStringList log = whole.log.lines;
    if (files.isEmpty())
        return QStringLiteral("the unstopped run wrote no file");
    // A run whose window thread waits little sees its window seldom: every event then.
    points = std::min(points, events);
    for (int i = 1; i <= points; ++i) {
        const int at = std::max(1, events * i / (points + 1));
        ExportTestContext t;
        t.ctx.readPaceMs = 0;
        t.run.onEvents = [at](FakeRunControl& r) {
            if (r.events == at)
                r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        run(t);
        const QString where = QStringLiteral("stopped at event %1 of %2: ").arg(at).arg(events);
        if (!t.prompter.surprises().isEmpty() || t.prompter.asked().size() > 1)
            return where + QStringLiteral("asked ") + t.prompter.asked().join(QStringLiteral(" | "));
        if (!t.log.lines.join(QLatin1Char('\n')).contains(QLatin1String("]= amount of data to exported")))
            return where + QStringLiteral("no closing lines:\n") + t.log.lines.join(QLatin1Char('\n'));
        for (const QString& line : t.log.lines)
            if ((line.contains(QLatin1String("rror")) || line.contains(QLatin1String("stopped"))) &&
                !log.contains(line))
                return where + QStringLiteral("logged: ") + line;
        const QMap<QString, QByteArray> stopped = t.outputBytes();
        for (auto it = stopped.cbegin(); it != stopped.cend(); ++it) {
            const QByteArray full = files.value(it.key());
            if (!full.startsWith(it.value()) || !it.value().endsWith('\n'))
                return where + it.key() + QStringLiteral(" is no beginning of the unstopped run's");
        }
    }
    return {};
}
