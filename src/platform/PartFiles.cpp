#include "platform/PartFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace PartFiles {

QString pathFor(const QString& target) {
    const QFileInfo info(target);
    const QString name = QLatin1Char('.') + info.fileName() + QLatin1String(Suffix);
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? name : target.left(slash + 1) + name;
}

bool isPartName(const QString& fileName) {
    return fileName.size() > qsizetype(1 + std::char_traits<char>::length(Suffix)) &&
           fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(QLatin1String(Suffix));
}

int removeLeftovers(const QString& folder, bool subFolders) {
    if (folder.trimmed().isEmpty())
        return 0;
    int removed = 0;
    QDirIterator it(folder, {QLatin1Char('.') + QStringLiteral("*") + QLatin1String(Suffix)},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    subFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isPartName(it.fileName()) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

} // namespace PartFiles
