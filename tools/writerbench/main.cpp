// writerbench [rows] [rows per part] [export folder] [--unbuffered]
// Streams generated rows through the table driver and its writer and prints the elapsed time and
// the process's peak resident memory, before and after, so growth with the row count shows.
// --unbuffered writes every row with its own system call, as the writer did before its buffer.
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/Prompter.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportLog.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
// The kernel's high-water mark only rises, so two readings show how far the peak grew; memory
// freed in between does not lower it.
long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Prints the question and answers No at once, so the run never waits for a person and an
// unexpected question can still be seen.
class NoPrompts : public Prompter {
public:
    Answer ask(const QString& text, Buttons, Kind, const QString&) override {
        std::fprintf(stderr, "prompt: %s\n", qPrintable(text));
        return Answer::No;
    }
};
class CountingLog : public ExportLog {
public:
    void append(const QString&) override { ++lines; }
    void clear() override {}
    int lines = 0;
};
// Only the output file differs; the other file operations are inherited, so runs with and without
// the flag compare just the buffer.
class UnbufferedFiles : public SystemFileOps {
public:
    std::unique_ptr<OutputFile> newOutputFile() override { return std::make_unique<SystemOutputFile>(0); }
};
class PlainProgress : public Progress {
public:
    void setText(Item, const QString&) override {}
    QString text(Item) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int p) override { m_pos = p; }
    int gaugePosition() const override { return m_pos; }

private:
    int m_pos = 0;
};

// A result the bench makes up: rows 1..count, the number in the one field.
class NumberRow : public CatalogueRow {
public:
    int fieldCount() const override { return 1; }
    QByteArray fieldName(int) const override { return "ID"; }
    bool isNull(int) const override { return false; }
    // The view points into text, which the cursor overwrites on its next move; a caller that needs
    // the cell for longer must copy it.
    QByteArrayView utf8(int) const override { return text; }
    QByteArray text;
};
// With a count of 3 the cursor stands on 1, 2 and 3 and is at its end on 4; with 0, open already
// leaves it at the end. open has to come first, since m_at starts at 0, which does not count as
// the end. The query text is ignored.
class NumberCursor : public CatalogueCursor {
public:
    explicit NumberCursor(int count) : m_count(count) {}
    void open(const QString&) override { moveTo(1); }
    bool atEnd() const override { return m_at > m_count; }
    void next() override { moveTo(m_at + 1); }
    const CatalogueRow& row() const override { return m_row; }
    void close() override { m_at = m_count + 1; }
    int count() const override { return m_count; }

private:
    void moveTo(int at) {
        m_at = at;
        m_row.text = QByteArray::number(at);
    }
    int m_count;
    int m_at = 0;
    NumberRow m_row;
};
// Each cursor starts afresh with the full row count, whatever the route. Rows are made one at a
// time in a single row object, so the source's memory does not grow with the count.
class NumberCatalogue : public CatalogueSession {
public:
    NumberCatalogue(CatalogueDataSet& none, int rows) : CatalogueSession(none), m_rows(rows) {}
    std::unique_ptr<CatalogueCursor> cursor(CatalogueRoute) override { return std::make_unique<NumberCursor>(m_rows); }

private:
    int m_rows;
};

struct BenchOptions {
    QString rowsPerPart;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // Taken out before the positions are read, so the flag may stand anywhere on the command line.
    const bool unbuffered = args.removeAll(QStringLiteral("--unbuffered")) > 0;
    const int rows = args.size() > 1 ? args[1].toInt() : 1000000;
    const QString rowsPerPart = args.size() > 2 ? args[2] : QStringLiteral("1000000");
    QTemporaryDir work;
    const QString folder = args.size() > 3 ? args[3] : work.path() + QStringLiteral("/out");
    QDir().mkpath(folder);

    NoPrompts prompter;
    CountingLog log;
    PlainProgress progress;
    // Declared before run, which is given their addresses, so that they are destroyed after it.
    QObject startButton, stopButton;
    TagRunControl run(&startButton, &stopButton);
    SystemClock clock;
    SystemFileOps buffered;
    UnbufferedFiles unbufferedFiles;
    FileOps& files = unbuffered ? static_cast<FileOps&>(unbufferedFiles) : buffered;
    IdFilters ids;
    CatalogueDataSet noCatalogue; // the bench makes up its rows
    NumberCatalogue session(noCatalogue, rows);
    const CellLook look;
    ExportContext ctx{prompter, log, progress, run, clock, files, ids, look, session, work.path(), folder};

    TableExport<BenchOptions> d;
    d.table.stem = QStringLiteral("BenchTable");
    d.table.header = "QVR_ART_ID;BRAND;CODE_PART;NAME_PARTS";
    d.table.tag = QStringLiteral("WriterBench");
    d.table.name = QStringLiteral("BENCH");
    d.table.startText = QStringLiteral(" START ...");
    d.table.endText = QStringLiteral(" END ...");
    d.rowsPerPart = &BenchOptions::rowsPerPart;
    // The text is only a placeholder, as NumberCursor::open does not look at it.
    d.source = oneQuery<BenchOptions>([](const BenchOptions&) { return QStringLiteral("rows"); });
    // The cells must follow the four columns of the header. Row 1000 gives 1000;"BRAND
    // 23";"7919000";"Generated part name number 1000", since 1000 % 977 is 23. No line ending is
    // added here.
    d.row = [](const BenchOptions&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
        const qint64 i = r.integer(0);
        return QByteArray::number(i) + ";\"BRAND " + QByteArray::number(i % 977) + "\";\"" +
               QByteArray::number(i * 7919LL) + "\";\"Generated part name number " + QByteArray::number(i) + '"';
    };

    // Read once everything is set up, so that the start of the program is not taken for growth
    // caused by the rows.
    const long rssBefore = peakRssKiB();
    QElapsedTimer timer;
    timer.start();
    if (!runTable(d, BenchOptions{rowsPerPart}, ctx))
        return 1;
    const qint64 ms = timer.elapsed();
    // Counts every matching file in the folder, so a folder given on the command line should hold
    // none from an earlier run.
    const int parts = int(QDir(folder).entryList({QStringLiteral("BenchTable_*.csv")}, QDir::Files).size());
    std::printf("%s writer: rows %d, rows per part %s, parts %d\n", unbuffered ? "unbuffered" : "buffered", rows,
                qPrintable(rowsPerPart), parts);
    std::printf("elapsed %.2f s (%.0f rows/s)\n", ms / 1000.0, ms > 0 ? rows * 1000.0 / ms : 0.0);
    std::printf("peak RSS before %ld KiB, after %ld KiB\n", rssBefore, peakRssKiB());
    return 0;
}
