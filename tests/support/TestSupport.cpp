#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <functional>

TempProgramFolder::TempProgramFolder() { ProgramFolder::setOverride(m_dir.path()); }
TempProgramFolder::~TempProgramFolder() { ProgramFolder::setOverride(QString()); }
QString TempProgramFolder::path() const { return m_dir.path() + QLatin1Char('/'); }

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QStringList filesUnder(const QString& folder) {
    QStringList out;
    const QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(root.filePath(rel));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            out << (rel.isEmpty() ? f : rel + QLatin1Char('/') + f);
        for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            walk(rel.isEmpty() ? s : rel + QLatin1Char('/') + s);
    };
    walk(QString());
    return out;
}
