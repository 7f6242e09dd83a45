// sqlitescriptbench [rows] [runs] [folder]: rows default 1000000, runs 5. The converter's scripts
// of a generated parts table, one row per INSERT and 1000 rows per INSERT ("MSSQL", UTF8), go
// into a fresh SQLite database through the program's import (connected and restored as the
// import page does, in a process of its own: `sqlitescriptbench --import <script> <database>`)
// and through the sqlite3 shell reading the same file inside one transaction, the two in turn.
// Prints for each form and each the median time of the whole process (its start, and the
// import's first pass over the file, included), its peak memory, the median of the import's
// first pass alone, and whether both databases hold the same rows. The folder's filesystem is
// synced before each run. Pin it, and its children, for steady figures: taskset -c 0,1
// sqlitescriptbench.
#include "../support/ScriptBench.h"

#include "sqltools/CsvToSqlConverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace script_bench;

namespace {

// A fresh database holding the empty table; false when it cannot be made.
bool freshDatabase(const QString& path) {
    QFile::remove(path);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fresh"));
        db.setDatabaseName(path);
        ok = db.open() &&
             QSqlQuery(db).exec(
                 QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1)").arg(QLatin1String(parts_scripts::Columns)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
    return ok;
}

QString sumsOf(const QString& path) {
    QString sums;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sums"));
        db.setDatabaseName(path);
        sums = db.open() ? parts_scripts::checksum(db) : QStringLiteral("<does not open>");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sums"));
    return sums;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--import") == 0)
        return script_bench::importChild({QStringLiteral("SQLite"), {}, {}, QString::fromLocal8Bit(argv[3]), {}, {}},
                                         QString::fromLocal8Bit(argv[2]));
    QTemporaryDir temp;
    std::optional<Bench> bench = benchOf(argc, argv, 1000000, temp);
    if (!bench)
        return 1;
    const qint64 rows = bench->rows;
    const int runs = bench->runs;
    const QString& folder = bench->folder;
    const QString& csvPath = bench->csvPath;
    CsvToSqlOptions& o = bench->options;
    const QString database = folder + QStringLiteral("/bench.sqlite");
    const QString output = folder + QStringLiteral("/out.txt");
    for (const bool multi : {false, true}) {
        const QString script = folder + (multi ? QStringLiteral("/multi-row.sql") : QStringLiteral("/one-row.sql"));
        o.multiRow = multi;
        ConvertCsvFileToSql(o, csvPath, script, QStringLiteral("MainTableParts_1.csv"));
        // The shell reads the same file inside one transaction.
        const QString shellInput = folder + QStringLiteral("/shell-input.sql");
        {
            QFile f(shellInput);
            if (!f.open(QIODevice::WriteOnly) || f.write("BEGIN;\n.read '" + script.toUtf8() + "'\nCOMMIT;\n") < 0)
                return 1;
        }
        std::printf("%lld rows, %s, %.0f MB\n", static_cast<long long>(rows),
                    multi ? "1000 rows per INSERT" : "one row per INSERT", QFileInfo(script).size() / 1e6);
        std::fflush(stdout);
        Runs import;
        Runs shell;
        for (int i = 0; i < runs * 2; ++i) {
            // In turn, each going first in every other round.
            const bool ours = (i % 2 == 0) != ((i / 2) % 2 == 1);
            Runs& r = ours ? import : shell;
            if (!freshDatabase(database) || !syncFolder(folder)) {
                std::fprintf(stderr, "no database at %s\n", qPrintable(database));
                return 1;
            }
            const ShellFigures f =
                ours ? runMeasured(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--import"), script, database}, QStringLiteral("/dev/null"), output)
                     : runSqliteShell(database, shellInput, output);
            if (!f.ok) {
                std::fprintf(stderr, "%s: %s\n", ours ? "import" : "sqlite3", qPrintable(f.error));
                r.failed = true;
                continue;
            }
            r.add(f, ours ? output : QString());
            r.sums = sumsOf(database);
        }
        compare("sqlite3", import, shell);
    }
    return 0;
}
