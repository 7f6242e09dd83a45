// The line-by-line readers of the operator's text files on any bytes: an id list (TYP_ID or
// ART_ID, one a line) marks exactly the ids of the range that its lines name and counts them, and
// the table correction changes nothing but the "=" of ;=" in a line.
#include "FuzzSupport.h"
#include "IdListOracle.h"

#include "run/ExportLog.h"
#include "run/IdFilter.h"
#include "run/IdListFile.h"
#include "sqltools/CsvCorrection.h"

#include <QFile>
#include <QSet>

namespace {
class LastLine : public ExportLog {
public:
    void append(const QString& line) override { last = line; }
    void clear() override {}
    QString last;
};

void idList(fuzz::Input& in) {
    IdFilter filter;
    filter.min = in.byte() % 8;
    filter.max = filter.min + 1 + in.byte() % 200;
    const QByteArray bytes = in.rest();
    LastLine log;
    const bool loaded = IdListFile::load(fuzz::file(QStringLiteral("ids.txt"), bytes), filter, log);

    // Each line that names an id of the range counts, duplicates each time; the filter marks
    // exactly those ids.
    const QList<QByteArray> lines = fuzz::idListLines(bytes);
    QSet<int> want;
    int taken = 0;
    for (const QByteArray& line : lines)
        if (const std::optional<qint64> id = fuzz::lineId(line); id && *id >= filter.min && *id <= filter.max) {
            want.insert(int(*id));
            ++taken;
        }
    if (loaded != (filter.high() > 0) || loaded != !want.isEmpty())
        fuzz::finding("the list is on without ids, or off with them");
    if (!loaded)
        return;
    if (!log.last.endsWith(QStringLiteral("[%1 out of %2]").arg(taken).arg(lines.size())))
        fuzz::finding("the log counts other lines");
    for (int id = 0; id <= filter.max + 1; ++id)
        if (want.contains(id) != filter.entry(id))
            fuzz::finding(want.contains(id) ? "an id of the list is not marked" : "an id not listed is marked");
}

void correction(fuzz::Input& in) {
    const QByteArray bytes = in.rest();
    const QString input = fuzz::file(QStringLiteral("table.csv"), bytes);
    const QString output = fuzz::scratch().filePath(QStringLiteral("corrected.csv"));
    if (!correctCsvFile(input, output, {}))
        fuzz::finding("a correction without a stop reports one");
    QFile f(output);
    if (!f.open(QIODevice::ReadOnly))
        fuzz::finding("no corrected file");
    // Every line keeps its end; a last line without one gets CR LF, as each line is written whole.
    QByteArray want;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray fixed = lines[i];
        fixed.replace(";=\"", ";\"");
        if (i + 1 < lines.size())
            want += fixed + '\n';
        else if (!fixed.isEmpty())
            want += fixed + "\r\n";
    }
    const QByteArray got = f.readAll();
    if (got != want) {
        fprintf(stderr, "got  %s\nwant %s\n", got.toHex(' ').constData(), want.toHex(' ').constData());
        fuzz::finding("the correction changed more than the form");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    if (in.flag())
        idList(in);
    else
        correction(in);
    return 0;
}
