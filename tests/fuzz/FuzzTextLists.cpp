// The line-by-line readers of the operator's text files on any bytes: an id list (TYP_ID or
// ART_ID, one a line) marks exactly the ids of the range that its lines hold, and the table
// correction changes nothing but the "=" of ;=" in a line.
#include "FuzzSupport.h"

#include "run/ExportLog.h"
#include "run/IdFilter.h"
#include "run/IdListFile.h"
#include "sqltools/CsvCorrection.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {
class NoLog : public ExportLog {
public:
    void append(const QString&) override {}
    void clear() override {}
};

void idList(fuzz::Input& in) {
    IdFilter filter;
    filter.min = in.byte() % 8;
    filter.max = filter.min + 1 + in.byte() % 200;
    const QByteArray bytes = in.rest();
    NoLog log;
    const bool loaded = IdListFile::load(fuzz::file(QStringLiteral("ids.txt"), bytes), filter, log);

    // The oracle: a line of decimal digits, blanks before them allowed, names an id.
    QSet<int> want;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        while (line.startsWith(' '))
            line.remove(0, 1);
        const bool digits =
            !line.isEmpty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
        bool ok = false;
        const qlonglong id = line.toLongLong(&ok);
        if (digits && ok && id >= filter.min && id <= filter.max)
            want.insert(int(id));
    }
    if (loaded != (filter.high() > 0))
        fuzz::finding("the answer and the filter disagree");
    if (!loaded)
        return;
    for (int id = 0; id <= filter.max; ++id)
        if (want.contains(id) && !filter.entry(id))
            fuzz::finding("an id of the list is not marked");
        else if (filter.entry(id) && (id < filter.min || id > filter.max))
            fuzz::finding("an id outside the range is marked");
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
