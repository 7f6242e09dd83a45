/*
 * Hands files, folders and web addresses to the desktop's default handlers; paths are made
 * absolute first, as a file URL carries no working directory.
 */
#include "platform/Opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopOpener::openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool DesktopOpener::openFolder(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool DesktopOpener::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
