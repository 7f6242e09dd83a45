// The ";" table reader on any bytes: no crash, no endless loop, and every record it gives back is
// found again when the same bytes come in small reads.
#include "FuzzSupport.h"

#include "platform/CsvTableReader.h"

#include <QBuffer>

namespace {
// A device that hands out at most a few bytes per read, as a slow pipe would.
class TrickleBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;

protected:
    qint64 readData(char* data, qint64 max) override { return QBuffer::readData(data, qMin<qint64>(max, 3)); }
};

QList<CsvRecord> readAll(QIODevice& device, bool* failed) {
    CsvTableReader reader(device);
    QList<CsvRecord> records;
    CsvRecord r;
    while (reader.next(r))
        records << r;
    *failed = reader.failed();
    return records;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = fuzz::bytes(data, size);
    QBuffer whole(&bytes);
    whole.open(QIODevice::ReadOnly);
    bool failedWhole = false;
    const QList<CsvRecord> a = readAll(whole, &failedWhole);

    QByteArray copy = bytes;
    TrickleBuffer trickle(&copy);
    trickle.open(QIODevice::ReadOnly);
    bool failedTrickle = false;
    const QList<CsvRecord> b = readAll(trickle, &failedTrickle);
    if (failedWhole != failedTrickle || a.size() != b.size())
        fuzz::finding("records differ with the size of the reads");
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            fuzz::finding("cells differ with the size of the reads");
        for (qsizetype c = 0; c < a[i].size(); ++c)
            if (a[i][c].text != b[i][c].text || a[i][c].quoted != b[i][c].quoted)
                fuzz::finding("a cell differs with the size of the reads");
    }
    return 0;
}
