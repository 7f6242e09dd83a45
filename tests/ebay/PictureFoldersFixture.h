#pragma once

#include "EbayFixture.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

// Brands and articles of the picture-folder tools, added to the eBay fixture's catalogue before it
// is opened: brands whose names hold "&" and an apostrophe; articles 1001 and 1002 of BOSCH (10),
// 1003 of ЛАДА (11), 1005 of brand 12, 1006 of MANN (13), and 1004 without a brand.
inline void addPictureArticles(const EbayFixture& f) {
    const QString name = QStringLiteral("picture-articles");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(f.databasePath());
        if (!db.open())
            qFatal("fixture: cannot open the catalogue");
        for (const char* sql :
             {"INSERT INTO TOF_SUPPLIERS VALUES (20, 'MANN & HUMMEL'), (21, 'A&B'), (22, 'O''Neil')",
              "INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID) VALUES (1001, 'A1', 10), "
              "(1002, 'A2', 10), (1003, 'A3', 11), (1004, 'A4', NULL), (1005, 'A5', 12), (1006, 'A6', 13)"})
            if (!QSqlQuery(db).exec(QString::fromLatin1(sql)))
                qFatal("fixture: %s", sql);
    }
    QSqlDatabase::removeDatabase(name);
}

// Folders of pictures as the operator brings them.
struct PictureTree {
    QTemporaryDir dir;

    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    void file(const QString& relative, const QByteArray& bytes = "picture") const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        writeBytes(path(relative), bytes);
    }
    void folder(const QString& relative) const { QDir().mkpath(path(relative)); }

    // A shared folder "source" of pictures named by article ids, among them names of no article,
    // mixed-case extensions, other files, a folder and a pipe named like pictures; a main folder
    // "target" where brand 12's folder is taken by a file and a folder stands in the place of
    // the copy of 1006.jpg, and an earlier copy of 1001.jpg waits to be replaced.
    void pictures() const {
        file(QStringLiteral("source/1001.jpg"), "a1001");
        file(QStringLiteral("source/1001.1.JPG"), "b1001");
        file(QStringLiteral("source/1001.a.jpg"));
        file(QStringLiteral("source/0.jpg"));
        file(QStringLiteral("source/abc.jpg"));
        file(QStringLiteral("source/1003.Jpg"), "c1003");
        file(QStringLiteral("source/1004.jpg"));
        file(QStringLiteral("source/9999.jpg"));
        file(QStringLiteral("source/1005.jpg"));
        file(QStringLiteral("source/1006.jpg"));
        file(QStringLiteral("source/1002.png"));
        file(QStringLiteral("source/notes.txt"));
        folder(QStringLiteral("source/1002.jpg"));
        ::mkfifo(QFile::encodeName(path(QStringLiteral("source/1002.1.jpg"))).constData(), 0600);
        file(QStringLiteral("target/10/1001.jpg"), "old");
        file(QStringLiteral("target/12"), "a file");
        folder(QStringLiteral("target/13/1006.jpg"));
    }

    // Every entry under a folder with what a change would show: kind, bytes, time, inode.
    QMap<QString, QString> snapshot(const QString& relative) const {
        QMap<QString, QString> out;
        const QString root = path(relative);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(it.filePath()).constData(), &st);
            QString& e = out[QDir(root).relativeFilePath(it.filePath())];
            e = QString::number(st.st_mode) + u'|' + QString::number(st.st_ino) + u'|' +
                QString::number(st.st_mtim.tv_sec) + u'.' + QString::number(st.st_mtim.tv_nsec);
            if (S_ISREG(st.st_mode))
                e += u'|' + QString::fromLatin1(readBytes(it.filePath()).toHex());
        }
        return out;
    }
};
