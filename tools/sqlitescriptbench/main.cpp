// sqlitescriptbench [rows] [runs] [folder] [forms]: rows default 1000000, runs 5. Scripts of a
// generated parts table, one row per INSERT and 1000 rows per INSERT, go into a fresh SQLite
// database through the program's import (connected and restored as the import page does, in a
// process of its own: `sqlitescriptbench --import <script> <database>`) and through the sqlite3
// shell reading the same file inside one transaction, the two in turn. Two forms of each: the
// converter's ("MSSQL", UTF8: its header line, a column list in every INSERT) and one written
// by hand (no header, no column list, numbers bare, a few NULLs, a row a line in the multi-row
// form); forms "converter" or "hand" runs one of them. Prints for each script and each side the
// median time of the whole process (its start, and the import's first pass over the file,
// included), its peak memory, the median of the import's first pass alone, and whether both
// databases hold the same rows. The folder's filesystem is synced before each run. Pin it, and
// its children, for steady figures: taskset -c 0,1 sqlitescriptbench.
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

// The script through the import and the shell, in turn; false when it cannot be run.
bool benchScript(const QString& folder, const QString& script, const char* form, qint64 rows, int runs) {
    const QString database = folder + QStringLiteral("/bench.sqlite");
    const QString output = folder + QStringLiteral("/out.txt");
    // The shell reads the same file inside one transaction.
    const QString shellInput = folder + QStringLiteral("/shell-input.sql");
    {
        QFile f(shellInput);
        if (!f.open(QIODevice::WriteOnly) || f.write("BEGIN;\n.read '" + script.toUtf8() + "'\nCOMMIT;\n") < 0)
            return false;
    }
    std::printf("%lld rows, %s, %.0f MB\n", static_cast<long long>(rows), form, QFileInfo(script).size() / 1e6);
    std::fflush(stdout);
    Runs import;
    Runs shell;
    for (int i = 0; i < runs * 2; ++i) {
        // In turn, each going first in every other round.
        const bool ours = (i % 2 == 0) != ((i / 2) % 2 == 1);
        Runs& r = ours ? import : shell;
        if (!freshDatabase(database) || !syncFolder(folder)) {
            std::fprintf(stderr, "no database at %s\n", qPrintable(database));
            return false;
        }
        const ShellFigures f =
            ours ? runMeasured(QCoreApplication::applicationFilePath(), {QStringLiteral("--import"), script, database},
                               QStringLiteral("/dev/null"), output)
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
    return true;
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
    const QByteArray forms = argc > 4 ? QByteArray(argv[4]) : QByteArray();
    const bool converter = forms.isEmpty() || forms == "converter";
    const bool hand = forms.isEmpty() || forms == "hand";
    if (!converter && !hand) {
        std::fprintf(stderr, "forms: converter or hand, not %s\n", forms.constData());
        return 1;
    }
    const QString& folder = bench->folder;
    CsvToSqlOptions& o = bench->options;
    for (const bool multi : {false, true}) {
        if (converter) {
            const QString script = folder + (multi ? QStringLiteral("/multi-row.sql") : QStringLiteral("/one-row.sql"));
            o.multiRow = multi;
            ConvertCsvFileToSql(o, bench->csvPath, script, QStringLiteral("MainTableParts_1.csv"));
            if (!benchScript(folder, script, multi ? "the converter's, 1000 rows per INSERT"
                                                   : "the converter's, one row per INSERT",
                             bench->rows, bench->runs))
                return 1;
        }
        if (hand) {
            const QString script =
                folder + (multi ? QStringLiteral("/hand-multi-row.sql") : QStringLiteral("/hand-one-row.sql"));
            if (!parts_scripts::writeHandWrittenScript(script, bench->rows, multi ? 1000 : 1) ||
                !benchScript(folder, script, multi ? "written by hand, 1000 rows per INSERT"
                                                   : "written by hand, one row per INSERT",
                             bench->rows, bench->runs))
                return 1;
        }
    }
    return 0;
}
