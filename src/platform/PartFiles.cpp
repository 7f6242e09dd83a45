#include "platform/PartFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

int createHidden(const QString& target, QByteArray* name, bool ownerOnly) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo info(target);
    const QByteArray base = QFile::encodeName(info.path()) + "/." + QFile::encodeName(info.fileName()) + ".tarvelo-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = base;
        for (int i = 0; i < 6; ++i)
            *name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

int removeHiddenOf(const QString& target) {
    const QFileInfo info(target);
    const QString stem = QLatin1Char('.') + info.fileName() + QStringLiteral(".tarvelo-");
    int removed = 0;
    const QDir dir = info.absoluteDir();
    for (const QString& name : dir.entryList({stem + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System))
        if (name.size() == stem.size() + 6 && QFile::remove(dir.filePath(name)))
            ++removed;
    return removed;
}

} // namespace PartFiles
