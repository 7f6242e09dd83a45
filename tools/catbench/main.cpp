// catbench <tof.dsn | connection string> [readers...]
// On a big catalogue, for the big scan and the parts and cross-reference queries: rows, seconds,
// rows per second and peak memory of the sqlite3 shell writing CSV, and of the catalogue reader
// writing the same rows as table-file rows (numbers, text cells in the ANSI code page) through
// the buffered table file; the windowed queries also with several readers. Every measurement runs
// in a child process of its own, so its peak memory is its own.
#include "../support/DsnValue.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/IdWindowReader.h"
#include "export/CellBytes.h"
#include "platform/AnsiCodec.h"
#include "run/OutputFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Figures {
    qint64 rows = 0;
    double seconds = 0;
    double cpu = 0;
    long peakKiB = 0;
};

// Runs work in a child process; its rows come back through a pipe, time and memory from wait4.
Figures measure(const std::function<qint64()>& work) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        qint64 rows = -1;
        try {
            rows = work();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "catbench: %s\n", e.what());
        }
        if (write(fds[1], &rows, sizeof rows) != sizeof rows)
            _exit(2);
        _exit(0);
    }
    close(fds[1]);
    Figures f;
    if (read(fds[0], &f.rows, sizeof f.rows) != sizeof f.rows)
        f.rows = -1;
    close(fds[0]);
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    f.seconds = t.elapsed() / 1000.0;
    f.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    f.peakKiB = u.ru_maxrss;
    return f;
}

// The sqlite3 shell writing the query's result as CSV to a file.
qint64 shellToCsv(const QString& database, const QString& sql, const QString& out) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        const QByteArray db = QFile::encodeName(database), q = sql.toUtf8();
        execlp("sqlite3", "sqlite3", "-csv", db.constData(), q.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    QFile f(out);
    qint64 lines = 0;
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            f.readLine();
            ++lines;
        }
    }
    return lines;
}

// One table-file row from any row: integers as numbers, the rest as text cells.
void appendRow(QByteArray& line, const CatalogueRow& r, const CatalogueReader* kinds) {
    line.resize(0);
    for (int i = 0; i < r.fieldCount(); ++i) {
        if (i > 0)
            line += ';';
        if (kinds && kinds->kind(i) == CatalogueReader::Kind::Integer) {
            if (!r.isNull(i))
                appendNumber(line, r.integer(i));
        } else {
            appendTextCell(line, i == 0 ? QByteArrayView("\"") : QByteArrayView(";\"").sliced(1), r.utf8(i));
        }
    }
    line += "\r\n";
}

qint64 readerToFile(const QString& cs, const QString& sql, const QString& out) {
    CatalogueQuery q(cs);
    SystemOutputFile file;
    if (!file.open(out).ok)
        return -1;
    q.open(sql);
    QByteArray line;
    qint64 rows = 0;
    while (!q.eof()) {
        appendRow(line, q.row(), q.reader());
        if (!file.write(line).ok)
            return -1;
        ++rows;
        q.next();
    }
    return file.close().ok ? rows : -1;
}

qint64 windowsToFile(const QString& cs, const std::function<QString(const IdWindowWalk::Window&)>& query,
                     const QString& rangeSql, qint64 width, int readers, const QString& out) {
    CatalogueConnection c(cs);
    CatalogueQuery range(c);
    range.open(rangeSql);
    const IdWindowWalk walk(range.row().integer(0), range.row().integer(1), width);
    range.close();
    IdWindowReader windows(c, walk, query, readers);
    SystemOutputFile file;
    if (!file.open(out).ok)
        return -1;
    QByteArray line;
    qint64 rows = 0;
    while (windows.nextWindow()) {
        while (windows.nextRow()) {
            appendRow(line, windows.row(), nullptr);
            if (!file.write(line).ok)
                return -1;
            ++rows;
        }
    }
    return file.close().ok ? rows : -1;
}

void report(const char* what, const Figures& f, const Figures& base) {
    std::printf("  %-40s %10lld rows %8.2f s (cpu %6.2f s) %11.0f rows/s %8ld KiB peak  %5.2fx (cpu %5.2fx)\n", what,
                static_cast<long long>(f.rows), f.seconds, f.cpu, f.seconds > 0 ? f.rows / f.seconds : 0.0, f.peakKiB,
                base.seconds > 0 ? f.seconds / base.seconds : 0.0, base.cpu > 0 ? f.cpu / base.cpu : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: catbench <tof.dsn | connection string> [readers ...]\n");
        return 2;
    }
    QString cs = args[1], database;
    if (cs.contains(QLatin1Char('='))) {
        database = CatalogueConnectionString::value(
            CatalogueConnectionString::parse(CatalogueConnectionString::toOdbc(cs)), QStringLiteral("Database"));
    } else {
        database = dsnValue(cs, QStringLiteral("Database"));
        cs = dsnConnectionString(args[1]);
    }
    QList<int> readers;
    for (int i = 2; i < args.size(); ++i)
        readers << args[i].toInt();
    if (readers.isEmpty())
        readers = {2, 4};
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.csv"));

    const QString scan = QStringLiteral("SELECT LAT_TYP_ID, LAT_LA_ID, LAT_GA_ID, LAT_SUP_ID, LAT_CTM\r"
                                        "FROM TOF_LINK_LA_TYP\rWHERE (LAT_CTM SUBRANGE(2 CAST INTEGER) =1)");
    const auto parts = [](const QString& where) {
        return QStringLiteral(
                   "SELECT TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, TOF_SUPPLIERS.SUP_BRAND,\r"
                   "(SELECT MIN(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN "
                   "TOF_DESIGNATIONS TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID)"
                   " AND (TOF_DESIGNATIONS1.DES_LNG_ID=16) AND (TOF_DESIGNATIONS1.DES_ID = "
                   "TOF_ARTICLES.ART_COMPLETE_DES_ID))) AS NAME\r"
                   "FROM TOF_ARTICLES JOIN TOF_SUPPLIERS ON (TOF_SUPPLIERS.SUP_ID=TOF_ARTICLES.ART_SUP_ID)\r"
                   "WHERE (TOF_ARTICLES.ART_CTM SUBRANGE(2 CAST INTEGER) =1)") +
               where;
    };
    const auto cross = [](const QString& where) {
        return QStringLiteral(
                   "SELECT TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_DISPLAY_NR, "
                   "TOF_BRANDS.BRA_BRAND\rFROM TOF_ART_LOOKUP LEFT JOIN TOF_BRANDS ON "
                   "(TOF_BRANDS.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID)\r"
                   "WHERE (TOF_ART_LOOKUP.ARL_CTM SUBRANGE(2 CAST INTEGER) =1)") +
               where;
    };
    const auto window = [](const char* column) {
        return [column](const IdWindowWalk::Window& w) {
            return QStringLiteral(" AND ((%1>=%2) AND (%1<=%3))").arg(QLatin1String(column)).arg(w.lower).arg(w.upper);
        };
    };
    const QString artRange = QStringLiteral("SELECT MIN(ART_ID), MAX(ART_ID) FROM TOF_ARTICLES");

    struct Case {
        const char* name;
        QString whole;
        std::function<QString(const IdWindowWalk::Window&)> windowed;
    };
    const auto partsWindow = window("TOF_ARTICLES.ART_ID");
    const auto crossWindow = window("TOF_ART_LOOKUP.ARL_ART_ID");
    const QList<Case> cases = {
        {"big scan (linked vehicles)", scan, {}},
        {"parts query", parts({}), [&](const IdWindowWalk::Window& w) { return parts(partsWindow(w)); }},
        {"cross references", cross({}), [&](const IdWindowWalk::Window& w) { return cross(crossWindow(w)); }},
    };
    for (const Case& c : cases) {
        std::printf("%s\n", c.name);
        const Figures shell =
            measure([&] { return shellToCsv(database, CatalogueDialect::toSqliteDialect(c.whole), out); });
        report("sqlite3 shell to a CSV file", shell, shell);
        report("reader, one query, table file", measure([&] { return readerToFile(cs, c.whole, out); }), shell);
        if (!c.windowed)
            continue;
        for (int n : QList<int>{1} + readers) {
            const QByteArray label = QByteArray("reader, windows of 200 ids, ") + QByteArray::number(n) + " reader(s)";
            report(label.constData(), measure([&] { return windowsToFile(cs, c.windowed, artRange, 200, n, out); }),
                   shell);
        }
    }
    return 0;
}
