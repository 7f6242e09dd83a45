// firebirdscriptbench [rows] [runs] [folder]: rows default 50000, runs 5. The converter's scripts
// of a generated parts table, one row per INSERT and 1000 rows per INSERT ("MSSQL", UTF8), go
// into a fresh Firebird database on the server TARVELO_TEST_IBASE names ("host;port;database;
// user;password", as the tests take it; the fresh database is made beside that one) through the
// program's import (connected and restored as the import page does, in a process of its own:
// `firebirdscriptbench --import <script> <database>`) and through `isql-fb -i` on the same file,
// the two in turn. isql reads one row per INSERT: beside the multi-row script it runs the one-row
// script of the same rows. Prints for each form and each side the median time of the whole
// process (its start, and the import's first pass over the file, included), its peak memory, the
// median of the import's first pass alone, and whether both databases hold the same rows. Pin it,
// and its children, for steady figures: taskset -c 0,1 firebirdscriptbench (the server stays where
// it runs).
#include "../support/ScriptBench.h"

#include "sqltools/CsvToSqlConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

struct Server {
    QString host, port, database, user, password;
    QString folder() const { return QFileInfo(database).absolutePath(); }
    // How isql names a database on it.
    QString at(const QString& path) const { return host + QLatin1Char('/') + port + QLatin1Char(':') + path; }
};

std::optional<Server> serverOfEnvironment() {
    const QStringList c = qEnvironmentVariable("TARVELO_TEST_IBASE").split(QLatin1Char(';'));
    if (c.size() != 5)
        return std::nullopt;
    return Server{c[0], c[1], c[2], c[3], c[4]};
}

// isql on a script given on its input; false when it failed or said so.
bool isql(const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1))
        return false;
    const QByteArray out = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || out.contains("rror")) {
        std::fprintf(stderr, "isql-fb: %s\n", out.constData());
        return false;
    }
    return true;
}

bool dropDatabase(const Server& s, const QString& path) {
    return !QFile::exists(path) || isql({QStringLiteral("-q"), QStringLiteral("-user"), s.user,
                                         QStringLiteral("-password"), s.password, s.at(path)},
                                        "DROP DATABASE;\n");
}

// A fresh database holding the empty table; false when it cannot be made.
bool freshDatabase(const Server& s, const QString& path) {
    return dropDatabase(s, path) &&
           isql({QStringLiteral("-q")},
                QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3' DEFAULT CHARACTER SET UTF8;\n"
                               "CREATE TABLE MAINTABLEPARTS (%4);\nCOMMIT;\n")
                    .arg(s.at(path), s.user, s.password, QLatin1String(parts_scripts::FirebirdColumns))
                    .toUtf8());
}

QString sumsOf(const Server& s, const QString& path) {
    QString sums;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("sums"));
        db.setHostName(s.host);
        db.setPort(s.port.toInt());
        db.setDatabaseName(path);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        sums = db.open() ? parts_scripts::checksum(db, parts_scripts::FirebirdChecksum)
                         : QStringLiteral("<does not open>");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sums"));
    return sums;
}

void printLoad(const char* when) {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (f.open(QIODevice::ReadOnly))
        std::printf("  load average %s: %s\n", when, f.readAll().split(' ').mid(0, 3).join(' ').constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Server> server = serverOfEnvironment();
    if (!server) {
        std::fprintf(stderr, "TARVELO_TEST_IBASE is not set (host;port;database;user;password)\n");
        return 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--import") == 0)
        return script_bench::importChild({QStringLiteral("InterBase"), server->host, server->port,
                                          QString::fromLocal8Bit(argv[3]), server->user, server->password},
                                         QString::fromLocal8Bit(argv[2]));
    QTemporaryDir temp;
    std::optional<script_bench::Bench> bench = script_bench::benchOf(argc, argv, 50000, temp);
    if (!bench)
        return 1;
    const qint64 rows = bench->rows;
    const int runs = bench->runs;
    const QString& folder = bench->folder;
    const QString& csvPath = bench->csvPath;
    CsvToSqlOptions& o = bench->options;
    // The server writes the database: it lives in the server's folder, one for each bench running.
    const QString database =
        server->folder() + QStringLiteral("/firebirdscriptbench-%1.fdb").arg(QCoreApplication::applicationPid());
    const QString output = folder + QStringLiteral("/out.txt");
    const QString oneRow = folder + QStringLiteral("/one-row.sql");
    for (const bool multi : {false, true}) {
        const QString script = multi ? folder + QStringLiteral("/multi-row.sql") : oneRow;
        o.multiRow = multi;
        ConvertCsvFileToSql(o, csvPath, script, QStringLiteral("MainTableParts_1.csv"));
        std::printf("%lld rows, %s, %.0f MB%s\n", static_cast<long long>(rows),
                    multi ? "1000 rows per INSERT" : "one row per INSERT", QFileInfo(script).size() / 1e6,
                    multi ? " (isql runs the one-row script: it reads one row per INSERT)" : "");
        printLoad("before");
        std::fflush(stdout);
        script_bench::Runs import;
        script_bench::Runs client;
        for (int i = 0; i < runs * 2; ++i) {
            // In turn, each going first in every other round.
            const bool ours = (i % 2 == 0) != ((i / 2) % 2 == 1);
            script_bench::Runs& r = ours ? import : client;
            if (!freshDatabase(*server, database)) {
                std::fprintf(stderr, "no database at %s\n", qPrintable(database));
                return 1;
            }
            // What the run before left to write back does not land on this one.
            ::sync();
            const ShellFigures f =
                ours ? runMeasured(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--import"), script, database}, QStringLiteral("/dev/null"), output)
                     : runMeasured(QStringLiteral("isql-fb"),
                                   {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                    QStringLiteral("-user"), server->user, QStringLiteral("-password"),
                                    server->password, QStringLiteral("-i"), oneRow, server->at(database)},
                                   QStringLiteral("/dev/null"), output);
            if (!f.ok) {
                std::fprintf(stderr, "%s: %s\n", ours ? "import" : "isql-fb", qPrintable(f.error));
                r.failed = true;
                continue;
            }
            r.add(f, ours ? output : QString());
            r.sums = sumsOf(*server, database);
        }
        script_bench::compare("isql", import, client);
        printLoad("after");
        std::fflush(stdout);
    }
    dropDatabase(*server, database);
    return 0;
}
