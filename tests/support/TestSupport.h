#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary program folder for the lifetime of the object.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const; // with trailing '/'
    QString file(const QString& name) const { return path() + name; }

private:
    QTemporaryDir m_dir;
};

QByteArray readBytes(const QString& path);
// Every file under the folder, relative with '/', sorted by folder then name.
QStringList filesUnder(const QString& folder);
bool writeBytes(const QString& path, const QByteArray& bytes);
