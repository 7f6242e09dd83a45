/*
 * Checks that CSV bytes come out as the right records, quote marks, encoding flag and error text.
 * Each input goes into a device, the reader is drained with next() until it returns false, and the
 * cells are flattened into one string per record for comparison. The table of small cases runs
 * twice, over a buffer and over a device that gives only a few bytes a read. Separate cases cover
 * a quote left open and an input of several chunks.
 */
#include "platform/CsvTableReader.h"

#include "TestMain.h"

#include <QBuffer>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace csv_table_reader {

namespace {
// A pipe: it does not say how much it holds and gives a few bytes a read.
class Stream : public QIODevice {
public:
    // Unbuffered, so that the device does not read ahead and the short reads reach the reader.
    explicit Stream(const QByteArray& bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        // Sixteen bytes asked for in one large read come as 7, 7 and 2; after that the result is
        // 0, which stands for the end.
        const qint64 n = std::min<qint64>({max, 7, m_bytes.size() - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// Cells of each record joined by "|", quoted cells marked with a leading "^".
QByteArrayList readAll(QIODevice& device) {
    CsvTableReader reader(device);
    QByteArrayList out;
    CsvRecord record;
    // next() returns false at the end and on a failure alike, so a failure shows here only as
    // missing records. The same record is passed each time, and its old cells must not remain.
    while (reader.next(record)) {
        QByteArrayList cells;
        for (const CsvCell& c : record)
            cells << (c.quoted ? "^" + c.text : c.text);
        out << cells.join('|');
    }
    return out;
}

QByteArrayList readAll(const QByteArray& bytes) {
    QBuffer buffer;
    // QBuffer takes new data only while closed, so this comes before open().
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAll(buffer);
}
} // namespace

class TestCsvTableReader : public QObject {
    Q_OBJECT
private slots:
    void records_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArrayList>("records");
        QTest::addRow("bare and quoted") << QByteArray("A;B;C\r\n1;\"x\";\r\n") << QByteArrayList{"A|B|C", "1|^x|"};
        // Of the three quotes that end the second cell, the first two give one quote character and
        // the last closes the cell.
        QTest::addRow("separator and quotes inside text")
            << QByteArray("\"a;b\";\"say \"\"hi\"\"\"\r\n") << QByteArrayList{"^a;b|^say \"hi\""};
        // An equals sign is dropped only directly before an opening quote; in x=1 and =y it is
        // plain text.
        QTest::addRow("spreadsheet-safe text") << QByteArray("=\"007\";x=1;=y\r\n") << QByteArrayList{"^007|x=1|=y"};
        QTest::addRow("line feed and CR LF inside text")
            << QByteArray("\"l1\nl2\r\nl3\";2\r\nnext\r\n") << QByteArrayList{"^l1\nl2\r\nl3|2", "next"};
        QTest::addRow("LF line ends, no end at the last line")
            << QByteArray("a;b\nc;d") << QByteArrayList{"a|b", "c|d"};
        QTest::addRow("empty lines skipped") << QByteArray("\r\na\r\n\r\n\r\nb\r\n\r\n") << QByteArrayList{"a", "b"};
        QTest::addRow("trailing separator gives an empty cell") << QByteArray("a;\r\n") << QByteArrayList{"a|"};
        QTest::addRow("UTF-8 byte-order mark skipped")
            << QByteArray("\xEF\xBB\xBFNAME;B\r\n1;2\r\n") << QByteArrayList{"NAME|B", "1|2"};
        QTest::addRow("8-bit bytes kept")
            << QByteArray("\"\xD4\xE0\xF0\xE0\"\r\n") << QByteArrayList{"^\xD4\xE0\xF0\xE0"};
        QTest::addRow("empty input") << QByteArray() << QByteArrayList{};
    }
    void records() {
        QFETCH(QByteArray, csv);
        QFETCH(QByteArrayList, records);
        QCOMPARE(readAll(csv), records);
        // Seven bytes a read split the row with line ends inside text between CR and LF, so the
        // reader must carry its state over reads.
        Stream stream(csv);
        QCOMPARE(readAll(stream), records);
    }

    void byteOrderMarkTellsUtf8() {
        for (const QByteArray& csv : {QByteArray("\xEF\xBB\xBF\"\xD0\x96\"\r\n"), QByteArray("\"\xC6\"\r\n")}) {
            QBuffer buffer;
            buffer.setData(csv);
            buffer.open(QIODevice::ReadOnly);
            CsvTableReader reader(buffer);
            CsvRecord record;
            QVERIFY(reader.next(record));
            // Asked after the first record, when the start of the input has been read. Both inputs
            // hold the same letter, in UTF-8 and in windows-1251; only the mark differs in kind.
            QCOMPARE(reader.utf8(), csv.startsWith("\xEF"));
        }
    }

    // A quote that is never closed fails the file at the line where it was opened, however much
    // of the file it would swallow; the records before it were read.
    void unclosedQuoteFails_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("error");
        QByteArray table = "A;B\r\n1;\"x\"\r\n2;\"stray\r\n";
        // These rows hold no quote, so nothing closes the stray one; only the header and row 1
        // count as read.
        for (int i = 3; i <= 1000; ++i)
            table += QByteArray::number(i) + ";y\r\n";
        QTest::addRow("stray quote in row 2 of 1000") << table << 2 << "The file ends inside quotes opened on line 3";
        QTest::addRow("after a text cell over three lines")
            << QByteArray("\"a\nb\r\nc\";1\n\"open;x") << 1 << "The file ends inside quotes opened on line 4";
        QTest::addRow("lone CR counts as a line")
            << QByteArray("a\rb\r=\"x") << 2 << "The file ends inside quotes opened on line 3";
    }
    void unclosedQuoteFails() {
        QFETCH(QByteArray, csv);
        QFETCH(int, records);
        QFETCH(QString, error);
        QBuffer buffer;
        buffer.setData(csv);
        buffer.open(QIODevice::ReadOnly);
        CsvTableReader reader(buffer);
        CsvRecord record;
        int read = 0;
        while (reader.next(record))
            ++read;
        QVERIFY(reader.failed());
        QCOMPARE(reader.error(), error);
        QCOMPARE(read, records);
    }

    void recordsAcrossBufferChunks() {
        // Records and quoted cells that straddle the reader's 1 MiB chunks.
        QByteArray csv;
        const QByteArray row = "12345;\"quoted;\"\"text\"\"\nsecond line\";=\"x\"\r\n";
        // A row is 42 bytes, giving 74898 rows just under 3 MiB. The first 1 MiB boundary falls
        // after "1234", the second just inside the quoted cell.
        const int rows = (3 << 20) / row.size();
        for (int i = 0; i < rows; ++i)
            csv += row;
        const QByteArrayList all = readAll(csv);
        QCOMPARE(all.size(), rows);
        QCOMPARE(all.last(), QByteArray("12345|^quoted;\"text\"\nsecond line|^x"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestCsvTableReader)
} // namespace csv_table_reader
#include "TestCsvTableReader.moc"
