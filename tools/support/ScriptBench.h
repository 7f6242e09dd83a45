#pragma once

// Shared by the benchmarks of the SQL import beside a target's own client: the import of one
// script in a process of its own, as the import page runs it, and the figures of alternated runs.

#include "PartsScripts.h"
#include "SqliteShell.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace script_bench {

// What a bench's command line ([rows] [runs] [folder]) asks, and the converter's options for the
// scripts of the generated parts table it wrote there ("MSSQL", UTF8, names bare).
struct Bench {
    qint64 rows = 0;
    int runs = 5;
    QString folder;
    QString csvPath;
    CsvToSqlOptions options;
};

// Nothing where the table could not be written. The folder is temp's unless given.
inline std::optional<Bench> benchOf(int argc, char** argv, qint64 defaultRows, const QTemporaryDir& temp) {
    Bench b;
    b.rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : defaultRows;
    b.runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    b.folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temp.path();
    AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
    b.csvPath = b.folder + QStringLiteral("/MainTableParts_1.csv");
    if (!parts_scripts::writeCsv(b.csvPath, b.rows))
        return std::nullopt;
    b.options.escaping = CsvToSqlOptions::Escaping::MsSql;
    b.options.utf8 = true;
    b.options.nameQuote.clear();
    return b;
}

// The child: the import of one script, connected and restored as the page does; prints the
// milliseconds of its first pass (the file split whole before anything runs) and of the whole
// restore.
inline int importChild(const TIMPORT_DATA_TO_DATABASE::ConnectParams& params, const QString& script) {
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    if (!module.connectTo(params, &why)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(why));
        return 1;
    }
    QElapsedTimer t;
    qint64 split = 0;
    int failures = 0;
    SqlRestoreCallbacks callbacks = parts_scripts::pageCallbacks(&failures);
    callbacks.splitting = [&] { split = t.elapsed(); };
    t.start();
    const SqlRestoreResult r = module.restore(script, callbacks);
    const qint64 all = t.elapsed();
    if (r.outcome != SqlRestoreResult::Outcome::Restored || failures > 0) {
        std::fprintf(stderr, "not restored: %s\n", qPrintable(r.message));
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(split), static_cast<long long>(all));
    return 0;
}

// The folder's filesystem written back, so that what one run left dirty (its database, the one
// removed before it) is not written while the next is timed.
inline bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The runs of one side.
struct Runs {
    std::vector<double> seconds;
    std::vector<double> firstPass; // the import's
    long peakKiB = 0;
    QString sums;
    bool failed = false;

    // A run measured; for the import, output is the file its child printed to.
    void add(const ShellFigures& f, const QString& output = {}) {
        seconds.push_back(f.seconds);
        peakKiB = std::max(peakKiB, f.peakKiB);
        if (output.isEmpty())
            return;
        QFile out(output);
        const QList<QByteArray> ms =
            out.open(QIODevice::ReadOnly) ? out.readAll().trimmed().split(' ') : QList<QByteArray>();
        firstPass.push_back(ms.value(0).toDouble() / 1000);
    }
};

inline void print(const char* who, const Runs& r) {
    if (r.failed) {
        std::printf("  %-8s FAILED\n", who);
        return;
    }
    std::printf("  %-8s median %6.2f s (runs:", who, median(r.seconds));
    for (const double s : r.seconds)
        std::printf(" %.2f", s);
    std::printf("), peak %ld MB", r.peakKiB / 1024);
    if (!r.firstPass.empty())
        std::printf(", first pass median %.2f s", median(r.firstPass));
    std::printf("\n");
}

// The two sides' medians side by side, and whether both databases ended with the same rows.
inline void compare(const char* client, const Runs& import, const Runs& other) {
    print("import", import);
    print(client, other);
    if (!import.failed && !other.failed && !import.seconds.empty() && !other.seconds.empty())
        std::printf("  import / %s: %.2f; same rows: %s\n", client, median(import.seconds) / median(other.seconds),
                    import.sums == other.sums ? "yes" : "NO");
    std::fflush(stdout);
}

} // namespace script_bench
