#include "run/IdListFile.h"

#include "platform/AnsiCodec.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

#include <QFile>
#include <QFileInfo>

namespace IdListFile {

bool load(const QString& path, IdFilter& filter, ExportLog& log) {
    const QString tag = QStringLiteral("   [error:Error initializing the initial data] File [") + path;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        log.append(tag + QStringLiteral("] not found"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") + file.errorString());

    filter.prepare(filter.max);
    int lines = 0;
    int valid = 0;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        ++lines;
        const std::optional<int> id = parseInteger(fromAnsi(line));
        if (!id || *id < filter.min || *id > filter.max)
            continue;
        filter.mark(*id);
        ++valid;
    }
    if (file.error() != QFileDevice::NoError)
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot read file \"") + path + QStringLiteral("\". ") + file.errorString());

    if (valid > 0) {
        log.append(QStringLiteral("   [Initializing the initial data] File [") + path +
                   QStringLiteral("] is successfully connected. The number of correct values [") +
                   QString::number(valid) + QStringLiteral(" out of ") + QString::number(lines) + QLatin1Char(']'));
        return true;
    }
    log.append(tag + QStringLiteral("] is malformed data"));
    filter.reset();
    return false;
}

} // namespace IdListFile
