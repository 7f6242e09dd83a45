// csv2sqlbench [rows] [folder]: rows default 1000000. PostgreSQL is measured when
// TARVELO_TEST_PSQL is set (scripts/test-servers.sh start); the bulk loads use the sqlite3 and
// psql programs.
#include "platform/AnsiCodec.h"
#include "sqltools/CsvToSqlConverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* Header = "NAME_PARTS;QVR_SUP_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;EAN;QVR_ART_ID;PRICE";
const char* Columns = "NAME_PARTS TEXT, QVR_SUP_ID INTEGER, BRAND TEXT, CODE_PART TEXT, CODE_PARTS_ADVANCED TEXT, "
                      "EAN TEXT, QVR_ART_ID INTEGER, PRICE NUMERIC";

void report(const char* step, qint64 rows, qint64 ms) {
    std::printf("%-42s %8lld ms %12.0f rows/s\n", step, static_cast<long long>(ms), ms > 0 ? rows * 1000.0 / ms : 0.0);
    std::fflush(stdout);
}

// Statements of a script in MSSQL style: ";" outside quotes ends one, comments are skipped.
template <class F> void forEachStatement(const QString& text, F&& f) {
    QString current;
    const qsizetype n = text.size();
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            current += c;
            if (c == u'\'')
                quoted = false;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\'')
            quoted = true;
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                f(current);
            current.clear();
            continue;
        }
        current += c;
    }
}

bool runScript(QSqlDatabase& db, const QString& script, qint64* statements) {
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    QSqlQuery q(db);
    bool ok = db.transaction();
    forEachStatement(text, [&](const QString& s) {
        if (ok && !q.exec(s)) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            ok = false;
        }
        ++*statements;
    });
    return ok && db.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);

    const QString csvPath = folder + QStringLiteral("/MainTableParts_1.csv");
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        QByteArray chunk = QByteArray(Header) + "\r\n";
        for (qint64 i = 1; i <= rows; ++i) {
            const QByteArray n = QByteArray::number(i);
            chunk += "\"Brake pad O'Neil " + n + "\";" + QByteArray::number(i % 500) + ";\"ACME\";\"BP-" + n +
                     "\";\"BP" + n + "\";\"4006633" + n.rightJustified(6, '0') + "\";" + n + ";" +
                     QByteArray::number(i % 1000) + ".5\r\n";
            if (chunk.size() > (1 << 20)) {
                csv.write(chunk);
                chunk.clear();
            }
        }
        csv.write(chunk);
    }
    std::printf("%lld rows, %s\n", static_cast<long long>(rows), qPrintable(csvPath));

    CsvToSqlOptions o;
    o.escaping = CsvToSqlOptions::Escaping::MsSql;
    o.utf8 = true;
    o.multiRow = true;
    o.nameQuote.clear(); // plain names fold the same way in both engines
    QElapsedTimer t;
    t.start();
    const QString script = csvPath + QStringLiteral(".SQL");
    ConvertCsvFileToSql(o, csvPath, script, QStringLiteral("MainTableParts_1.csv"));
    report("CSV to script (1000 rows per INSERT)", rows, t.elapsed());

    // SQLite: the script through Qt's driver in one transaction, then sqlite3's .import.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sqlite"));
        db.setDatabaseName(folder + QStringLiteral("/bench.sqlite"));
        db.open();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1)").arg(QLatin1String(Columns)));
        t.restart();
        qint64 statements = 0;
        const bool ok = runScript(db, script, &statements);
        report(ok ? "script into SQLite" : "script into SQLite FAILED", rows, t.elapsed());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sqlite"));
    {
        const QString db = folder + QStringLiteral("/bulk.sqlite");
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
        report(p.exitCode() == 0 ? "sqlite3 .import of the CSV" : "sqlite3 .import FAILED", rows, t.elapsed());
    }

    const QStringList pg = qEnvironmentVariable("TARVELO_TEST_PSQL").split(QLatin1Char(';'));
    if (pg.size() < 5) {
        std::printf("PostgreSQL: TARVELO_TEST_PSQL is not set, skipped\n");
        return 0;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg"));
        db.setHostName(pg[0]);
        db.setPort(pg[1].toInt());
        db.setDatabaseName(pg[2]);
        db.setUserName(pg[3]);
        db.setPassword(pg[4]);
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("DROP TABLE IF EXISTS MAINTABLEPARTS"));
        q.exec(QStringLiteral("CREATE TABLE MAINTABLEPARTS (%1)").arg(QLatin1String(Columns)));
        t.restart();
        qint64 statements = 0;
        const bool ok = runScript(db, script, &statements);
        report(ok ? "script into PostgreSQL" : "script into PostgreSQL FAILED", rows, t.elapsed());
        q.exec(QStringLiteral("TRUNCATE MAINTABLEPARTS"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pg"));
    {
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
        report(p.exitCode() == 0 ? "PostgreSQL COPY of the CSV" : "PostgreSQL COPY FAILED", rows, t.elapsed());
    }
    return 0;
}
