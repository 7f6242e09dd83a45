// csv2sqlbench [rows] [folder]: rows default 1000000. A generated parts table goes through the
// program's own path, the CSV-to-SQL conversion and the import of its scripts (the restore the
// import page runs, connected as the page connects), into SQLite and, when TARVELO_TEST_PSQL is
// set (scripts/test-servers.sh start), PostgreSQL; beside each the engine's own bulk load of the
// same CSV (the sqlite3 shell's .import, psql's \copy). Prints rows per second and the ratio,
// and checks that both loads hold the same rows.
#include "../support/PartsScripts.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/TIMPORT_DATA_TO_DATABASE.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

using parts_scripts::checksum;
using parts_scripts::Columns;

double rate(qint64 rows, qint64 ms) {
    return ms > 0 ? rows * 1000.0 / ms : 0.0;
}

void report(const char* step, qint64 rows, qint64 ms) {
    std::printf("%-52s %8lld ms %12.0f rows/s\n", step, static_cast<long long>(ms), rate(rows, ms));
    std::fflush(stdout);
}

// The program's own processor time so far (user and system), in milliseconds.
qint64 cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// The program's import of one script into a fresh table: the page's connection, the page's
// restore with a progress that lets events through as the page does. Returns the time, -1 on
// a failure.
qint64 importScript(const TIMPORT_DATA_TO_DATABASE::ConnectParams& params, const QString& script, QString* sums,
                    qint64* processorMs) {
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    if (!module.connectTo(params, &why)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(why));
        return -1;
    }
    QSqlQuery q(module.connection());
    q.exec(QStringLiteral("DROP TABLE IF EXISTS MAINTABLEPARTS"));
    if (!q.exec(QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1)").arg(QLatin1String(Columns)))) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return -1;
    }
    q.finish();
    int failures = 0;
    const SqlRestoreCallbacks callbacks = parts_scripts::pageCallbacks(&failures);
    QElapsedTimer t;
    t.start();
    const qint64 cpu = cpuMs();
    const SqlRestoreResult r = module.restore(script, callbacks);
    const qint64 ms = t.elapsed();
    *processorMs = cpuMs() - cpu;
    if (r.outcome != SqlRestoreResult::Outcome::Restored || failures > 0)
        return -1;
    *sums = checksum(module.connection());
    return ms;
}

void compare(const char* what, const QString& ours, const QString& theirs) {
    std::printf("  same rows as the bulk load (%s): %s\n", what, ours == theirs ? "yes" : "NO");
    if (ours != theirs)
        std::printf("    import: %s\n    bulk:   %s\n", qPrintable(ours), qPrintable(theirs));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);

    const QString csvPath = folder + QStringLiteral("/MainTableParts_1.csv");
    if (!parts_scripts::writeCsv(csvPath, rows))
        return 1;
    std::printf("%lld rows, %s\n", static_cast<long long>(rows), qPrintable(csvPath));

    // The scripts as the rows of docs/csv-to-sql.md give them: MSSQL escaping, UTF8; plain names
    // fold the same way in both engines.
    CsvToSqlOptions o;
    o.escaping = CsvToSqlOptions::Escaping::MsSql;
    o.utf8 = true;
    o.nameQuote.clear();
    QElapsedTimer t;
    const QString oneRow = folder + QStringLiteral("/one-row/MainTableParts_1.csv.SQL");
    const QString multiRow = folder + QStringLiteral("/multi-row/MainTableParts_1.csv.SQL");
    for (const QString& sub : {QStringLiteral("/one-row"), QStringLiteral("/multi-row")})
        QDir().mkpath(folder + sub);
    t.start();
    ConvertCsvFileToSql(o, csvPath, oneRow, QStringLiteral("MainTableParts_1.csv"));
    report("CSV to script, one row per INSERT", rows, t.elapsed());
    o.multiRow = true;
    t.restart();
    ConvertCsvFileToSql(o, csvPath, multiRow, QStringLiteral("MainTableParts_1.csv"));
    report("CSV to script, 1000 rows per INSERT", rows, t.elapsed());

    // SQLite: the bulk load first, then the program's import of both scripts.
    QString bulkSums;
    qint64 bulkMs = -1;
    {
        const QString db = folder + QStringLiteral("/bulk.sqlite");
        QFile::remove(db);
        QProcess p;
        p.setProgram(QStringLiteral("sqlite3"));
        p.setArguments({db});
        t.restart();
        p.start();
        p.write(QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1);\n.mode csv\n.separator \";\"\n"
                               ".import --skip 1 '%2' MAINTABLEPARTS\n")
                    .arg(QLatin1String(Columns), csvPath)
                    .toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        bulkMs = t.elapsed();
        report(p.exitCode() == 0 ? "SQLite: sqlite3 .import of the CSV" : "sqlite3 .import FAILED", rows, bulkMs);
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bulk"));
        check.setDatabaseName(db);
        check.open();
        bulkSums = checksum(check);
        check.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bulk"));
    for (const QString& script : {multiRow, oneRow}) {
        const bool multi = script == multiRow;
        const QString db = folder + (multi ? QStringLiteral("/multi.sqlite") : QStringLiteral("/one.sqlite"));
        QFile::remove(db);
        // The import opens an existing database only: an empty file is an empty one.
        QFile(db).open(QIODevice::WriteOnly);
        QString sums;
        qint64 cpu = 0;
        const qint64 ms = importScript({QStringLiteral("SQLite"), {}, {}, db, {}, {}}, script, &sums, &cpu);
        report(ms < 0 ? "SQLite: import FAILED"
                      : (multi ? "SQLite: import, 1000 rows per INSERT" : "SQLite: import, one row per INSERT"),
               rows, ms);
        std::printf("  the import's own processor time: %lld ms\n", static_cast<long long>(cpu));
        if (multi && ms > 0)
            std::printf("  %.2f of .import (target 0.6)\n", double(bulkMs) / ms);
        if (!multi && ms > 0)
            std::printf("  target 50000 rows/s\n");
        compare(".import", sums, bulkSums);
    }

    const QStringList pg = qEnvironmentVariable("TARVELO_TEST_PSQL").split(QLatin1Char(';'));
    if (pg.size() < 5) {
        std::printf("PostgreSQL: TARVELO_TEST_PSQL is not set, skipped\n");
        return 0;
    }
    const TIMPORT_DATA_TO_DATABASE::ConnectParams server{
        QStringLiteral("PostgreSQL"), pg[0], pg[1], pg[2], pg[3], pg[4]};
    {
        TIMPORT_DATA_TO_DATABASE module;
        QString why;
        if (!module.connectTo(server, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        QSqlQuery q(module.connection());
        q.exec(QStringLiteral("DROP TABLE IF EXISTS MAINTABLEPARTS"));
        q.exec(QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1)").arg(QLatin1String(Columns)));
        q.finish();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), pg[4]);
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral("psql"));
        p.setArguments({QStringLiteral("-h"), pg[0], QStringLiteral("-p"), pg[1], QStringLiteral("-U"), pg[3],
                        QStringLiteral("-d"), pg[2], QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-c"),
                        QStringLiteral("\\copy maintableparts FROM '%1' WITH (FORMAT csv, DELIMITER ';', HEADER "
                                       "true, ENCODING 'WIN1251')")
                            .arg(csvPath)});
        t.restart();
        p.start();
        p.waitForFinished(-1);
        bulkMs = t.elapsed();
        report(p.exitCode() == 0 ? "PostgreSQL: COPY of the CSV (psql \\copy)" : "PostgreSQL COPY FAILED", rows,
               bulkMs);
        bulkSums = checksum(module.connection());
    }
    for (const QString& script : {multiRow, oneRow}) {
        const bool multi = script == multiRow;
        QString sums;
        qint64 cpu = 0;
        const qint64 ms = importScript(server, script, &sums, &cpu);
        report(ms < 0 ? "PostgreSQL: import FAILED"
                      : (multi ? "PostgreSQL: import, 1000 rows per INSERT" : "PostgreSQL: import, one row per INSERT"),
               rows, ms);
        std::printf("  the import's own processor time: %lld ms\n", static_cast<long long>(cpu));
        if (multi && ms > 0)
            std::printf("  %.2f of COPY (target 0.3)\n", double(bulkMs) / ms);
        if (!multi && ms > 0)
            std::printf("  target 50000 rows/s\n");
        compare("COPY", sums, bulkSums);
    }
    TIMPORT_DATA_TO_DATABASE module;
    QString why;
    if (module.connectTo(server, &why))
        QSqlQuery(module.connection()).exec(QStringLiteral("DROP TABLE MAINTABLEPARTS"));
    return 0;
}
