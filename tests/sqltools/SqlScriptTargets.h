#pragma once

// The target databases the CSV-to-SQL scripts are run on in tests: SQLite always, PostgreSQL and
// MariaDB when scripts/test-servers.sh has started them (TARVELO_TEST_PSQL, TARVELO_TEST_MYSQL).
#include "TestSupport.h"

#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/SqlTableTemplates.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Statements of a script: comments and the count line left out, ";" inside quotes kept.
QStringList splitScript(const QString& text, bool backslashEscapes) {
    QStringList out;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            const qsizetype end = text.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            current += c;
            for (++i; i < n; ++i) {
                current += text[i];
                if (backslashEscapes && text[i] == u'\\' && i + 1 < n) {
                    current += text[++i];
                } else if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c)
                        current += text[++i];
                    else
                        break;
                }
            }
            continue;
        }
        if (c == u';') {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

struct Target {
    QString driver;
    QString env; // empty: SQLite in a file
    CsvToSqlOptions options;
    QString numberType;
};

// The options docs/csv-to-sql.md gives for each database.
inline QList<Target> scriptTargets() {
    CsvToSqlOptions sqlite;
    sqlite.escaping = CsvToSqlOptions::Escaping::MsSql;
    sqlite.utf8 = true;
    CsvToSqlOptions psql = sqlite;
    psql.nameQuote = QStringLiteral("\"");
    CsvToSqlOptions mysql;
    mysql.utf8 = true;
    return {{QStringLiteral("QSQLITE"), QString(), sqlite, QStringLiteral("NUMERIC")},
            {QStringLiteral("QPSQL"), QStringLiteral("TARVELO_TEST_PSQL"), psql, QStringLiteral("NUMERIC")},
            {QStringLiteral("QMYSQL"), QStringLiteral("TARVELO_TEST_MYSQL"), mysql, QStringLiteral("DECIMAL(20,4)")}};
}

// Empty when open; otherwise why not. A server that was not started gives "noserver:" and its
// variable.
inline QString openTarget(QSqlDatabase& db, const Target& target, const QString& sqliteFile) {
    if (target.env.isEmpty()) {
        db.setDatabaseName(sqliteFile);
    } else {
        const QStringList parts = testServerConfig(target.env);
        if (parts.isEmpty())
            return QStringLiteral("noserver:") + target.env;
        db.setHostName(parts[0]);
        db.setPort(parts[1].toInt());
        db.setDatabaseName(parts[2]);
        db.setUserName(parts[3]);
        db.setPassword(parts[4]);
    }
    if (!db.open())
        return db.lastError().text();
    if (target.driver == QLatin1String("QPSQL"))
        QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    if (target.driver == QLatin1String("QSQLITE")) // a sync per statement would take most of the run
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    return {};
}

#define OPEN_TARGET_OR_SKIP(db, target, sqliteFile)                                                                    \
    do {                                                                                                               \
        const QString why_ = openTarget(db, target, sqliteFile);                                                       \
        if (why_.startsWith(QLatin1String("noserver:")))                                                               \
            NO_TEST_SERVER(why_.mid(9));                                                                               \
        QVERIFY2(why_.isEmpty(), qPrintable(why_));                                                                    \
    } while (false)

// Creates the table of a table file (number columns as the target's number type, the rest as
// text), converts the file with the options and runs every statement of its scripts. The rows
// the table then holds go to rows; a failure is reported through QTest (check
// QTest::currentTestFailed()).
inline void loadThroughScripts(QSqlDatabase& db, const Target& target, const CsvToSqlOptions& o, const QString& csvPath,
                               const QByteArray& header, int* rows) {
    using namespace SqlTableTemplates;
    const QString file = QFileInfo(csvPath).fileName();
    const QString q = o.nameQuote;
    const QString table = tableNameForFile(file);
    QSqlQuery query(db);
    query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + q + table + q);
    QStringList columns;
    for (const QByteArray& name : header.split(';')) {
        if (name.isEmpty())
            continue;
        const ValueClass c = valueClass(name);
        const bool number = c == ValueClass::NumberZero || c == ValueClass::NumberNull;
        columns << q + QString::fromLatin1(name) + q + QLatin1Char(' ') +
                       (number ? target.numberType : QStringLiteral("TEXT"));
    }
    QVERIFY2(query.exec(QStringLiteral("CREATE TABLE ") + q + table + q + QStringLiteral(" (") +
                        columns.join(QStringLiteral(", ")) + QLatin1Char(')')),
             qPrintable(file + QStringLiteral(": ") + query.lastError().text()));

    const QString script = csvPath + QStringLiteral(".SQL");
    const CsvToSqlResult r = ConvertCsvFileToSql(o, csvPath, script, file);
    QStringList scripts;
    if (o.statementsPerScript() == 0)
        scripts << script;
    else
        for (int k = 1; k <= r.parts; ++k)
            scripts << scriptPartPath(script, k);
    int statements = 0;
    const bool backslashes = o.escaping == CsvToSqlOptions::Escaping::MySql;
    for (const QString& s : scripts) {
        const QString text = QString::fromUtf8(readBytes(s));
        for (const QString& statement : splitScript(text, backslashes)) {
            QVERIFY2(query.exec(statement), qPrintable(file + QStringLiteral(": ") + query.lastError().text() +
                                                       QStringLiteral("\n") + statement.left(400)));
            ++statements;
        }
    }
    QCOMPARE(statements, r.statements);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + q + table + q));
    QVERIFY(query.next());
    *rows = query.value(0).toInt();
}

} // namespace

Q_DECLARE_METATYPE(Target)
