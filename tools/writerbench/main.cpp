// writerbench [rows] [rows per part] [export folder] [--unbuffered]
// Streams generated rows through the table-file writer and prints the elapsed time and the
// process's peak resident memory, before and after, so growth with the row count shows.
// --unbuffered writes every row with its own system call, as the writer did before its buffer.
#include "catalogue/CatalogueDataSet.h"
#include "export/CellLook.h"
#include "export/engine/Clock.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportLog.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/FileOps.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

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
class UnbufferedFiles : public SystemFileOps {
public:
    std::unique_ptr<OutputFile> newOutputFile() override { return std::make_unique<SystemOutputFile>(0); }
};
class PlainProgress : public Progress {
public:
    void setLabel(Label, const QString&) override {}
    QString label(Label) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int p) override { m_pos = p; }
    int gaugePosition() const override { return m_pos; }

private:
    int m_pos = 0;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool unbuffered = args.removeAll(QStringLiteral("--unbuffered")) > 0;
    const int rows = args.size() > 1 ? args[1].toInt() : 1000000;
    const QString rowsPerPart = args.size() > 2 ? args[2] : QStringLiteral("1000000");
    QTemporaryDir work;
    const QString folder = args.size() > 3 ? args[3] : work.path() + QStringLiteral("/out");
    QDir().mkpath(folder);

    NoPrompts prompter;
    CountingLog log;
    PlainProgress progress;
    QObject startButton, stopButton;
    TagRunControl run(&startButton, &stopButton);
    SystemClock clock;
    SystemFileOps buffered;
    UnbufferedFiles unbufferedFiles;
    FileOps& files = unbuffered ? static_cast<FileOps&>(unbufferedFiles) : buffered;
    IdFilters ids;
    CatalogueDataSet noCatalogue; // the bench writes rows of its own
    CatalogueSession session(noCatalogue);
    const CellLook look;
    ExportContext ctx{prompter, log, progress, run, clock, files, ids, look, session, work.path(), folder};

    ExportTableFile::Table table;
    table.stem = QStringLiteral("BenchTable");
    table.header = "QVR_ART_ID;BRAND;CODE_PART;NAME_PARTS";
    table.tag = QStringLiteral("WriterBench");
    table.name = QStringLiteral("BENCH");
    table.startText = QStringLiteral(" START ...");
    table.endText = QStringLiteral(" END ...");

    const long rssBefore = peakRssKiB();
    QElapsedTimer timer;
    timer.start();
    ExportTableFile file(ctx, table);
    if (!file.begin(rowsPerPart))
        return 1;
    QByteArray row;
    for (int i = 1; i <= rows; ++i) {
        row = QByteArray::number(i) + ";\"BRAND " + QByteArray::number(i % 977) + "\";\"" +
              QByteArray::number(i * 7919LL) + "\";\"Generated part name number " + QByteArray::number(i) + '"';
        if (file.row(row, {QStringLiteral("QVR_ART_ID"), QString::number(i)}) != ExportTableFile::Step::Go)
            break;
    }
    file.finish();
    const qint64 ms = timer.elapsed();
    std::printf("%s writer: rows %d, rows per part %s, parts %d\n", unbuffered ? "unbuffered" : "buffered",
                file.handled(), qPrintable(rowsPerPart), file.partNumber());
    std::printf("elapsed %.2f s (%.0f rows/s)\n", ms / 1000.0, ms > 0 ? file.handled() * 1000.0 / ms : 0.0);
    std::printf("peak RSS before %ld KiB, after %ld KiB\n", rssBefore, peakRssKiB());
    return 0;
}
