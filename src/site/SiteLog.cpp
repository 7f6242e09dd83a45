/*
 * Copies a log's lines out, keeps one line rewritable in place even after the log was cleared
 * under it, and names, heads and writes the files of saved log parts.
 */
#include "site/SiteLog.h"

#include "platform/AnsiCodec.h"
#include "platform/SaveFile.h"


QStringList SiteLog::lines() const {
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out << line(i);
    return out;
}

SiteLogLine::SiteLogLine(SiteLog& log, const QString& text) : m_log(log), m_text(text) {
    m_log.append(text);
    m_row = m_log.count() - 1;
}

void SiteLogLine::set(const QString& text) {
    // The row counts as this line's only while it still holds the last text set. After a clear,
    // row 12 may be gone or hold another line; the text is then appended and that new row
    // followed.
    if (m_row < 0 || m_row >= m_log.count() || m_log.line(m_row) != m_text) {
        m_log.append(text);
        m_row = m_log.count() - 1;
    } else {
        m_log.setLine(m_row, text);
    }
    m_text = text;
}

namespace SiteLogFile {

QString name(int part) {
    if (part <= 0)
        return QStringLiteral("LogCreatorSite.txt");
    return QStringLiteral("LogCreatorSite_%1.txt").arg(part);
}

QStringList partHeader(int part) {
    return {QStringLiteral("previous part of the log file has been saved to a file [") + name(part - 1) +
                QLatin1Char(']'),
            QString(25, QLatin1Char('=')) + QLatin1Char('\r')};
}

bool save(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toAnsi(line) + "\r\n";
    SaveFile file(path);
    // With no fallback, open() fails rather than write over the target directly.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SiteLogFile
