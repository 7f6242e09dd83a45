/*
 * Reads an id list line by line and marks the ids within the filter's range in its table. The
 * reader knows nothing of filters: it parses, counts and asks a callback about each id, and the
 * loader supplies the callback that checks the range and marks. The filter's min and max must be
 * set before a load, since they size the table and decide which ids count.
 */
#include "run/IdListFile.h"

#include "platform/AnsiCodec.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

#include <QFile>
#include <QFileInfo>

namespace IdListFile {

bool exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

Counts read(const QString& path, const std::function<bool(qint64 id)>& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") + file.errorString());
    Counts counts;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // LF goes first, as the CR of a CR LF pair is last only once the LF is off.
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        ++counts.lines;
        const std::optional<qint64> id = parseInteger64(fromAnsi(line));
        // A blank or unreadable line has no id; it counts in lines but not in taken.
        if (id && take(*id))
            ++counts.taken;
    }
    // Asked after the loop, so that a read that failed part way does not pass for a shorter list.
    if (file.error() != QFileDevice::NoError)
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot read file \"") + path + QStringLiteral("\". ") + file.errorString());
    return counts;
}

bool load(const QString& path, IdFilter& filter, const LoadLog& log) {
    const QString tag = log.indent + QStringLiteral("[error:Error initializing the initial data] File [") + path;
    const auto missing = [&] {
        log.append(tag + QStringLiteral("] not found"));
        filter.reset();
        return false;
    };
    if (!exists(path))
        return missing();

    // Before the reading, because mark() ignores ids beyond the table: a max of 500 gives 501
    // entries, so id 500 has its place.
    filter.prepare(filter.max);
    Counts counts;
    try {
        counts = read(path, [&filter](qint64 id) {
            // Compared in 64 bits before the cast to int, so a huge id is skipped instead of
            // wrapping into the range.
            if (id < filter.min || id > filter.max)
                return false;
            filter.mark(int(id));
            return true;
        });
    } catch (const ExportError&) {
        // No half-read list stays behind for the jobs that run after.
        filter.reset();
        if (!log.unreadableIsMissing)
            throw;
        return missing();
    }

    // For a range of 100 to 500, a file with 120, 120 and 900 logs 2 correct values out of 3: the
    // repeat counts, though it marks the same entry.
    if (counts.taken > 0) {
        log.append(log.indent + QStringLiteral("[Initializing the initial data] File [") + path +
                   QStringLiteral("] is successfully connected. The number of correct values [") +
                   QString::number(counts.taken) + QStringLiteral(" out of ") + QString::number(counts.lines) +
                   QLatin1Char(']'));
        return true;
    }
    log.append(tag + QStringLiteral("] is malformed data"));
    filter.reset();
    return false;
}

bool load(const QString& path, IdFilter& filter, ExportLog& log) {
    return load(path, filter, {[&log](const QString& line) { log.append(line); }, QStringLiteral("   ")});
}

} // namespace IdListFile
