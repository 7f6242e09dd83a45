#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "ebay/EbayLog.h"

#include <QTemporaryDir>
#include <QTest>

namespace ebay_log {

class TestEbayLog : public QObject {
    Q_OBJECT

private slots:
    void savesEveryEntry() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(EbayLog::FileName));
        EbayLog log;
        log.append(QStringLiteral("first"));
        log.append(QStringLiteral("Марка\rsecond"));
        QVERIFY(log.save(path));
        QCOMPARE(readBytes(path), QByteArray("first\r\n\xCC\xE0\xF0\xEA\xE0\rsecond\r\n"));
    }

    // A log smaller than a file buffer meets the full disk only when it is closed: the save
    // fails with the system's reason and the earlier log stays.
    void fullDiskKeepsTheEarlierLog() {
        SmallDisk disk;
        SMALL_DISK_OR_SKIP(disk);
        const QString path = disk.path() + QString::fromLatin1(EbayLog::FileName);
        writeBytes(path, "earlier\r\n");
        disk.fill();
        EbayLog log;
        log.append(QStringLiteral("line"));
        QString why;
        QVERIFY(!log.save(path, &why));
        QCOMPARE(why, qt_error_string(ENOSPC));
        QCOMPARE(readBytes(path), QByteArray("earlier\r\n"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestEbayLog)
} // namespace ebay_log
#include "TestEbayLog.moc"
