// The buffered table file: rows reach the disk whole and in order, and a disk that fills up in the
// middle of a buffered part reports the row that met it and leaves no half row.
#include "ExportTestContext.h"
#include "LineTable.h"
#include "TestMain.h"

#include "export/engine/ExportTableFile.h"
#include "run/OutputFile.h"

#include <QRegularExpression>
#include <QtTest>

#include <cerrno>

namespace output_file {

namespace {

// A real file on a disk with room for a given number of bytes: a write that does not fit takes
// what fits and the next call fails with ENOSPC. After one failure the room is either gone for
// good or freed (an operator who deleted something before answering Yes).
class RoomFile : public SystemOutputFile {
public:
    RoomFile(qsizetype capacity, qint64 room, bool freedAfterFailure)
        : SystemOutputFile(capacity), m_room(room), m_frees(freedAfterFailure) {}
    int failures = 0;
    int calls = 0;
    int* alsoCounted = nullptr; // outlives the file, which the table's run destroys

protected:
    long systemWrite(int fd, const char* data, size_t size) override {
        ++calls;
        if (m_room <= 0) {
            ++failures;
            if (alsoCounted)
                ++*alsoCounted;
            if (m_frees)
                m_room = std::numeric_limits<qint64>::max();
            errno = ENOSPC;
            return -1;
        }
        const size_t n = size_t(qMin<qint64>(m_room, qint64(size)));
        m_room -= qint64(n);
        return SystemOutputFile::systemWrite(fd, data, n);
    }

private:
    qint64 m_room;
    bool m_frees;
};

class RoomFileOps : public SystemFileOps {
public:
    qsizetype capacity = 256;
    qint64 room = 0;
    bool frees = false;
    int failures = 0; // of every file made, counted here as the files go with their run
    std::unique_ptr<OutputFile> newOutputFile() override {
        auto f = std::make_unique<RoomFile>(capacity, room, frees);
        f->alsoCounted = &failures;
        return f;
    }
};

QByteArray rowText(int n) {
    return QByteArray::number(n) + ";\"row " + QByteArray::number(n) + '"';
}

} // namespace

class TestOutputFile : public QObject {
    Q_OBJECT
private slots:
    void rowsReachTheDiskWholeAndInOrder_data() {
        QTest::addColumn<int>("capacity");
        QTest::addRow("unbuffered") << 0;
        QTest::addRow("smaller than some rows") << 40;
        QTest::addRow("default") << int(SystemOutputFile::DefaultCapacity);
    }
    void rowsReachTheDiskWholeAndInOrder() {
        QFETCH(int, capacity);
        TempProgramFolder dir;
        SystemOutputFile f(capacity);
        QVERIFY(f.open(dir.file(QStringLiteral("t.txt"))).ok);
        QByteArray expected;
        for (int i = 0; i < 500; ++i) {
            const QByteArray row = QByteArray(i % 7 * 11, char('a' + i % 26)) + QByteArray::number(i) + "\r\n";
            // Rows given whole and in pieces go out alike, in order.
            const QByteArrayView v(row);
            QVERIFY(i % 3 == 0 ? f.write(row).ok : f.writeRow(v.first(1), v.sliced(1, v.size() - 3), v.last(2)).ok);
            expected += row;
        }
        QVERIFY(f.close().ok);
        QCOMPARE(readBytes(dir.file(QStringLiteral("t.txt"))), expected);
        QVERIFY(!f.write("x").ok);
    }

    // The first row of a file goes at once: a full disk is met by it, not at the end of the part.
    void firstRowMeetsAFullDiskAtOnce() {
        TempProgramFolder dir;
        RoomFile f(SystemOutputFile::DefaultCapacity, 0, false);
        QVERIFY(f.open(dir.file(QStringLiteral("t.txt"))).ok);
        const WriteResult r = f.write("HEADER\r\n1;\"a\"\r\n");
        QVERIFY(!r.ok);
        QVERIFY(r.diskFull());
        QCOMPARE(readBytes(dir.file(QStringLiteral("t.txt"))), QByteArray());
    }

    void diskFillsInTheMiddleOfABufferedPart_data() {
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addColumn<bool>("frees");
        QTest::addRow("No: the table ends, the disk stays full") << Prompter::Answer::No << false;
        QTest::addRow("Yes after freeing space") << Prompter::Answer::Yes << true;
    }
    void diskFillsInTheMiddleOfABufferedPart() {
        QFETCH(Prompter::Answer, answer);
        QFETCH(bool, frees);
        ExportTestContext t;
        RoomFileOps files;
        files.room = 1000; // the header, row 1 and some buffers full
        files.frees = frees;
        ExportContext ctx{t.prompter, t.log,  t.progress,  t.run,           t.clock,           files,
                          t.ids,      t.look, t.catalogue, t.folder.path(), t.ctx.exportFolder};
        ExportTableFile::Table table;
        table.stem = QStringLiteral("TableTest");
        table.header = "ID;TEXT";
        table.tag = QStringLiteral("ExportTableTest");
        table.name = QStringLiteral("Test");
        const QString text = qt_error_string(ENOSPC);
        t.prompter.expect(
            QStringLiteral("Error while exporting data [") + text + QStringLiteral("]. Continue to export ?"), answer);

        const int rows = 200;
        int last = 0;
        const bool ran = runLines(
            ctx, table, rows,
            [&last](int n) {
                last = n;
                return rowText(n);
            },
            QStringLiteral("100000"));
        QVERIFY2(t.prompter.verify(), qPrintable(t.prompter.asked().join('\n')));
        // After No the temporary file is closed as the table ends: the held rows meet the full
        // disk once more, unasked.
        QCOMPARE(files.failures, answer == Prompter::Answer::No ? 2 : 1);

        if (answer == Prompter::Answer::No) {
            QVERIFY(!ran);
            QVERIFY(t.run.stop);
            // The row that met the full disk is the last one handed over; the temporary file
            // holds whole rows only, and fewer than came before it (some were still held).
            const QByteArray temp = readBytes(t.program(QStringLiteral("TempFile.txt")));
            QVERIFY(temp.endsWith("\r\n"));
            QByteArray whole = "ID;TEXT\r\n";
            int written = 0;
            while (whole.size() + rowText(written + 1).size() + 2 <= temp.size())
                whole += rowText(++written) + "\r\n";
            QCOMPARE(temp, whole);
            QVERIFY(written > 1); // rows went through the buffer before the failure
            QVERIFY(written < last - 1);
            QVERIFY(t.outputFiles().isEmpty());
            return;
        }
        // Yes: the failing row is logged and left out; the rows the buffer held when the disk
        // refused them reach the part once there is room again.
        QVERIFY(ran);
        int failed = 0;
        const QRegularExpression line(QStringLiteral("^   \\[error:ExportTableTest\\] ID:\\[(\\d+)\\] Error in the "
                                                     "assignment of variable data for writing in a file \\.$"));
        for (const QString& l : t.log.lines) {
            const auto m = line.match(l);
            if (m.hasMatch())
                failed = m.captured(1).toInt();
        }
        QVERIFY(failed > 2); // met by a full buffer, not by the first row
        QByteArray expected = "ID;TEXT\r\n";
        for (int i = 1; i <= rows; ++i)
            if (i != failed)
                expected += rowText(i) + "\r\n";
        QCOMPARE(readBytes(t.out(QStringLiteral("TableTest_1.csv"))), expected);
    }
};

TARVELO_TEST_GUILESS_MAIN(TestOutputFile)
} // namespace output_file
#include "TestOutputFile.moc"
