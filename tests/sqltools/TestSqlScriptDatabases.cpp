// Scripts of the converter run on real databases: SQLite always, PostgreSQL and MariaDB when
// scripts/test-servers.sh has started them (TARVELO_TEST_PSQL, TARVELO_TEST_MYSQL).
#include "SqlScriptTargets.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "platform/AnsiCodec.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/SqlScriptRestore.h"
#include "sqltools/SqlScriptRunner.h"
#include "sqltools/SqlTableTemplates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

namespace sql_script_databases {

using namespace SqlTableTemplates;
using Escaping = CsvToSqlOptions::Escaping;

namespace {

// The file name also decides the target table: TableBrands_1.csv is later queried as TABLEBRANDS,
// in upper case and without the number. Both members point at string literals, so a Table owns
// nothing and can be copied freely.
struct Table {
    const char* file;
    const char* header;
};

// One file of every table the exports write (their header rows), as the converter reads them.
// clang-format off
const Table Tables[] = {
    {"TableBrands_1.csv", "BRAND;ADDITIONAL_DATA;QVR_SUP_ID;QVR_BRA_ID"},
    {"TableCarsPassenger_1.csv", "CAR_BRANDS;MODEL_CAR;TYP_CAR;BODY_TYPE;OF_THE_YEAR;UP_TO_A_YEAR;KV;PM;CC;QVR_TYP_ID;QVR_MOD_ID;QVR_MFA_ID;TECHNICAL_INFORMATION;ENGINES"},
    {"TableCarsTruckCRI_1.csv", "QVR_TYP_ID;CAR_BRANDS;MODEL_CAR;TYP_CAR;NAMECRITERIA;VALUECRITERIA"},
    {"MainTableParts_1.csv", "NAME_PARTS;QVR_SUP_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;CODE_PARTS_USERNUMBER;EAN;STATUSPRODUCT;NAME_IMAGE;QVR_ART_ID;ADDITIONAL_DATA;ART_CROSS;EUR"},
    {"MainTablePartsCRI_1.csv", "QVR_ART_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;CODE_PARTS_USERNUMBER;NAMECRITERIA;VALUECRITERIA"},
    {"MainTableParts_CRM_1.csv", "SKU;MANUFACTURER;MODEL;NAME;IMAGE;DESCRIPTION;UPC;STATUS;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE"},
    {"TablePartsCrossReference_1.csv", "NAME_PARTS;mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED;KIND;crossQVR_ART_ID"},
    {"TablePartsCrossReference_NOT_OE_1.csv", "mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED;crossQVR_ART_ID"},
    {"TableTreeProductGroup_1.csv", "STR_ID;STR_ID_PARENT;STR_TYPE;STR_LEVEL;STR_TEXT"},
    {"TableLinkGroupsCarsAndParts_1.csv", "LGS_STR_ID;LGS_GA_ID"},
    {"LinkedTableCars_1.csv", "LAT_TYP_ID;LAT_LA_ID;LAT_GA_ID"},
    {"LinkedTableParts_1.csv", "LA_ART_ID;LA_ID;LA_GA_ID"},
    {"LinkedTablePartToGA_1.csv", "LA_ART_ID;LA_GA_ID"},
    {"TableSpecificationsParts_1.csv", "mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;mainCODE_PARTS_USERNUMBER;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_USERNUMBER;QUANTITY"},
    {"TableUsedPartsForCars_1.csv", "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;CAR_INFO;QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;PRICE;ART_NAME;ART_EAN;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;ART_CROSS;QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;"},
    {"TableUsedCarsForParts_1.csv", "QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;ART_NAME;ART_EAN;PRICE;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;ART_CROSS;QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;CAR_INFO;"},
    {"ExportAddition_ARTINFO_1.csv", "QVR_ART_ID;ARTINFO"},
    {"ExportAddition_TYPID_SRTID_1.csv", "QVR_TYP_ID;STR_ID1;TEXT1;STR_ID2;TEXT2;STR_ID3;TEXT3;STR_ID4;TEXT4;STR_ID5;TEXT5"},
    {"ExportAddition_TERMSOFUSE_1.csv", "QVR_ART_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;QVR_TYP_ID;TERMS_OF_USE"},
    {"ExportAddition_TERMSOFUSECRI_1.csv", "QVR_ART_ID;QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE"},
    {"ExportAddition_TYPID_ARTID_1.csv", "QVR_TYP_ID;QVR_ART_ID"},
    {"ExportAddition_PRICELIST_1.csv", "QVR_ART_ID;BRAND;CODE_PARTS_ADVANCED;PRICE_UNIT;QUANTITY_UNIT;PRICE;CURRENCY_CODE"},
    {"ExportAddition_NEWOLDART_1.csv", "NEW_ART_ID;OLD_ART_ID"},
    {"ExportAddition_ARTID_SRTID_1.csv", "QVR_ART_ID;STR_ID"},
    {"ExportAddition_KBA_1.csv", "QVR_TYP_ID;KEYNUMBER"},
    {"ExportAddition_GAINFO_1.csv", "QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED"},
};
// clang-format on

const int Rows = 5;

// A text that breaks a statement unless it is escaped right: quotes of every kind, a backslash
// (also at the end), the separator, a line feed and Cyrillic ("Фара" in windows-1251).
const QByteArray Tricky = "O'Neil \"q\" `b` ; \\n\n\xD4\xE0\xF0\xE0 \\";

// Wraps the text in quotes and doubles the quotes inside, so a"b becomes "a""b". Separators and
// line breaks can then stay in the cell unescaped. Backslashes are left as they are, because they
// mean nothing to CSV.
QByteArray csvCell(const QByteArray& text) {
    QByteArray t = text;
    t.replace("\"", "\"\"");
    return "\"" + t + "\"";
}

// Builds the header line and five rows whose cells depend on each column's value class. Row 1
// carries the tricky text, row 2 leaves the number columns blank, and the rest hold plain values.
// runAll looks up rows 1 and 2 by these exact values, so a change to the pattern here must be
// followed by its queries.
QByteArray fixtureCsv(const QByteArray& header) {
    QByteArray csv = header + "\r\n";
    const QList<QByteArray> names = header.split(';');
    for (int r = 1; r <= Rows; ++r) {
        QByteArrayList cells;
        for (const QByteArray& name : names) {
            // A header ending in a semicolon, as in the two TableUsed... files, splits into an
            // empty last name. The empty cell gives each row the same trailing semicolon, so rows
            // and header keep the same number of columns.
            if (name.isEmpty()) {
                cells << QByteArray();
                continue;
            }
            switch (valueClass(name)) {
            case ValueClass::NumberZero:
                // Gives 11, blank, 31, 41 and 51 for rows 1 to 5. The blank in row 2 has to arrive
                // in the database as 0.
                cells << (r == 2 ? QByteArray() : QByteArray::number(r * 10 + 1));
                break;
            case ValueClass::NumberNull:
                // Gives 1, blank, 3, 4 and 5. Here the blank has to arrive as null, not as 0.
                cells << (r == 2 ? QByteArray() : QByteArray::number(r));
                break;
            default:
                // Row 1 uses the ="..." form of a cell, and the equals sign and outer quotes must
                // be gone from the stored value, since runAll compares it with the bare text.
                // Later rows hold v2 to v5, which serve as keys for finding a row.
                cells << (r == 1 ? "=" + csvCell(Tricky) : csvCell("v" + QByteArray::number(r)));
            }
        }
        csv += cells.join(';') + "\r\n";
    }
    return csv;
}

} // namespace

// Qt Test runs initTestCase once and then each test slot once per row of its _data function. The
// rows share the temporary directory, and on a server they share the tables too, which is why the
// tests drop leftovers before they create their own.
class TestSqlScriptDatabases : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The expected texts go through fromAnsi, so the code page is set explicitly before any
        // script is written or compared.
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
        // The fixtures are written once and reused by every row of scriptsRun, which finds them
        // again through the same file names.
        for (const Table& t : Tables)
            QVERIFY(writeBytes(path(QString::fromLatin1(t.file)), fixtureCsv(t.header)));
    }

    void scriptsRun_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("multiRow");
        for (const Target& t : scriptTargets()) {
            // The tag becomes part of the connection name in scriptsRun, so it has to differ
            // between rows.
            QTest::addRow("%s, single-row", qPrintable(t.driver)) << t << false;
            QTest::addRow("%s, multi-row and split", qPrintable(t.driver)) << t << true;
        }
    }

    void scriptsRun() {
        QFETCH(Target, target);
        QFETCH(bool, multiRow);
        const QString connection = QStringLiteral("scripts-") + QString::fromLatin1(QTest::currentDataTag());
        {
            // The inner block makes the QSqlDatabase handle, and with it the queries made in
            // runAll, go away before removeDatabase. Qt warns that a connection is still in use if
            // a handle outlives that call.
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, connection);
            // The flag becomes 0 or 1 in the file name, so the single-row and the multi-row run
            // each get an SQLite database of their own, target-0.sqlite and target-1.sqlite.
            OPEN_TARGET_OR_SKIP(db, target, path(QStringLiteral("target-%1.sqlite").arg(multiRow)));
            runAll(db, target, multiRow);
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // A line break inside a value reaches the table whole through the database's own client: in
    // the "MySql" style it goes as \r and \n escapes (the mariadb client reads a raw CR LF as LF);
    // psql keeps a raw CR in the "MSSQL" style.
    void lineBreaksThroughTheClient_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("client");
        const QList<Target> targets = scriptTargets();
        // The indexes rely on the order of scriptTargets(): SQLite first, then PostgreSQL, then
        // MySQL or MariaDB. Reordering that list would pair a client with the wrong server here
        // and mislabel rows in hostileCellsThroughTheImport_data.
        QTest::addRow("mariadb, MySql") << targets[2] << "mariadb";
        QTest::addRow("psql, MSSQL") << targets[1] << "psql";
    }
    // Two routes meet in one table: the Qt connection creates it and reads the result, while the
    // script itself is run by the command line client in a separate process. The comparison at the
    // end therefore covers what the client does to line breaks on the way.
    void lineBreaksThroughTheClient() {
        QFETCH(Target, target);
        QFETCH(QString, client);
        const QString program = QStandardPaths::findExecutable(client);
        if (program.isEmpty())
            QSKIP("the database's client is not installed");
        const QString connection = QStringLiteral("client-") + client;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, connection);
            OPEN_TARGET_OR_SKIP(db, target, QString());
            const QString q = target.options.nameQuote;
            QSqlQuery query(db);
            // The result is ignored on purpose, since the table exists only if an earlier run
            // stopped before its own cleanup.
            query.exec(QStringLiteral("DROP TABLE %1Breaks.csv%1").arg(q));
            // The dot belongs to the table name. The converter is given Breaks.csv as the source
            // name and the script fills a table of that name, so the name must be quoted as a
            // whole wherever it is used.
            QVERIFY2(query.exec(QStringLiteral("CREATE TABLE %1Breaks.csv%1 (%1ARTINFO%1 TEXT)").arg(q)),
                     qPrintable(query.lastError().text()));
            // Holds all three kinds of line break: CR LF, a lone CR and a lone LF. A client that
            // normalises any of them changes the bytes and fails the comparison.
            const QByteArray value = "a\r\nb\rc\nd";
            QVERIFY(writeBytes(path(QStringLiteral("Breaks.csv")), "ARTINFO\r\n" + csvCell(value) + "\r\n"));
            ConvertCsvFileToSql(target.options, path(QStringLiteral("Breaks.csv")),
                                path(QStringLiteral("Breaks.csv.SQL")), QStringLiteral("Breaks.csv"));

            // The variable holds five fields separated by semicolons, in the order host, port,
            // database, user, password. The argument lists below pick them by index, and a
            // password containing a semicolon would be cut short.
            const QStringList c = qEnvironmentVariable(qPrintable(target.env)).split(QLatin1Char(';'));
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            QStringList args;
            if (client == QLatin1String("mariadb")) {
                // The client accepts --no-defaults only as its first argument; it keeps option
                // files on the machine from changing the run. The password is joined to -p because
                // a separate argument would be taken as the database name and the client would
                // prompt for a password.
                args = {QStringLiteral("--no-defaults"),
                        QStringLiteral("-h"),
                        c[0],
                        QStringLiteral("-P"),
                        c[1],
                        QStringLiteral("-u"),
                        c[3],
                        QStringLiteral("-p") + c[4],
                        c[2]};
            } else {
                // psql has no option for a password on its command line, so it goes through the
                // environment of the child process alone.
                env.insert(QStringLiteral("PGPASSWORD"), c[4]);
                // Without ON_ERROR_STOP psql carries on after a failed statement and still exits
                // with 0, which would leave the exit code check below with nothing to detect.
                args = {QStringLiteral("-h"), c[0],
                        QStringLiteral("-p"), c[1],
                        QStringLiteral("-U"), c[3],
                        QStringLiteral("-d"), c[2],
                        QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-q")};
            }
            p.setProcessEnvironment(env);
            // The redirection must be set before start(), as it has no effect on a process already
            // running. QProcess feeds the file to the client unchanged, with no shell in between.
            p.setStandardInputFile(path(QStringLiteral("Breaks.csv.SQL")));
            p.start(program, args);
            // Also returns false when the client could not be started, so a failed launch ends
            // here and not at the exit code.
            QVERIFY(p.waitForFinished(60000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
            QVERIFY(query.exec(QStringLiteral("SELECT %1ARTINFO%1 FROM %1Breaks.csv%1").arg(q)));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString().toLatin1(), value);
            query.finish();
            query.exec(QStringLiteral("DROP TABLE %1Breaks.csv%1").arg(q));
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // Cells that end a literal unless the escaping is right and the server reads the script as
    // it was written (a cell ending in a backslash before a cell that holds SQL, escaped quotes,
    // line breaks), and a NUL, which the servers' interfaces take as the end of the statement:
    // through the program's own import each value arrives whole (the NUL left out) and nothing
    // else runs, in either escaping style and whatever the session's reading of strings (SQLite
    // and Firebird read no backslash escapes: the import reads them). The session's reading is
    // set on the test's own connection, as a server's default would give it: the servers are
    // shared by tests running side by side.
    void hostileCellsThroughTheImport_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<Escaping>("escaping");
        QTest::addColumn<QString>("session"); // run on the connection before the import
        const QList<Target> targets = scriptTargets();
        // CONCAT adds to the modes the server already has instead of replacing them. With this
        // mode a backslash inside a literal is an ordinary character, so '\\' means two
        // backslashes and not one.
        const QString noEscapes =
            QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_BACKSLASH_ESCAPES')");
        // Under this mode double quotes enclose a name and no longer a string. The statement reads
        // the current session value, so when it runs after the one above both modes are in force.
        const QString ansiQuotes = QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',ANSI_QUOTES')");
        Target firebird{QStringLiteral("QIBASE"), QStringLiteral("TARVELO_TEST_IBASE"), targets[1].options,
                        QStringLiteral("NUMERIC(18,4)")};
        // The converter's own defaults (backquoted names, MySQL's escapes) into the targets that
        // take neither.
        QTest::addRow("QIBASE, the converter's defaults")
            << Target{firebird.driver, firebird.env, targets[2].options, firebird.numberType} << Escaping::MySql
            << QString();
        QTest::addRow("QSQLITE, the converter's defaults")
            << Target{targets[0].driver, targets[0].env, targets[2].options, targets[0].numberType} << Escaping::MySql
            << QString();
        // Seven rows for each of the two styles, plus the two rows above, make sixteen. The style
        // is passed separately and replaces the one in the target's options, so each server also
        // meets the style that is not its own.
        for (const Escaping e : {Escaping::MsSql, Escaping::MySql}) {
            const char* style = e == Escaping::MySql ? "MySql" : "MSSQL";
            QTest::addRow("QSQLITE, %s", style) << targets[0] << e << QString();
            QTest::addRow("QIBASE, %s", style) << firebird << e << QString();
            QTest::addRow("QPSQL, %s", style) << targets[1] << e << QString();
            // With this setting off PostgreSQL reads backslash escapes in plain '...' literals
            // too, the reverse of its usual behaviour.
            QTest::addRow("QPSQL, %s, standard_conforming_strings off", style)
                << targets[1] << e << QStringLiteral("SET standard_conforming_strings = off");
            QTest::addRow("QMYSQL, %s", style) << targets[2] << e << QString();
            QTest::addRow("QMYSQL, %s, NO_BACKSLASH_ESCAPES", style) << targets[2] << e << noEscapes;
            // The two statements are joined by a semicolon because the test splits the session
            // text there and runs each part by itself.
            QTest::addRow("QMYSQL, %s, NO_BACKSLASH_ESCAPES and ANSI_QUOTES", style)
                << targets[2] << e << noEscapes + QStringLiteral(";") + ansiQuotes;
        }
    }
    void hostileCellsThroughTheImport() {
        QFETCH(Target, target);
        QFETCH(Escaping, escaping);
        QFETCH(QString, session);
        // Pairs of text cells of one row.
        const QList<QPair<QByteArray, QByteArray>> cells = {
            {"y\\", ", 1, 2); DROP TABLE KEEPME; -- "},
            {"AUDI\\", "); DROP TABLE KEEPME; -- "},
            {"it\\'s", "\\'); DROP TABLE KEEPME; -- "},
            {QByteArray("a\0b\\", 4), "\\\\\\"},
            {"x'", "'); DROP TABLE KEEPME; -- "},
            {"O'Neil \"q\" `b`", "a\r\nb\rc\nd"},
            {"\\\"", "\\`"},
        };
        QByteArray csv = "QVR_ART_ID;QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE\r\n";
        // The ids run from 1 to 7 and the second column from 10 to 70, so a row read back can be
        // matched to its pair by position alone.
        for (qsizetype i = 0; i < cells.size(); ++i)
            csv += QByteArray::number(i + 1) + ";" + QByteArray::number((i + 1) * 10) + ";" +
                   csvCell(cells[i].first) + ";" + csvCell(cells[i].second) + "\r\n";
        // The number 9 keeps this file apart from the fixture ending in _1 that scriptsRun uses.
        // It does not reach the table name, which is the same for both.
        const QString csvPath = path(QStringLiteral("ExportAddition_TERMSOFUSECRI_9.csv"));
        QVERIFY(writeBytes(csvPath, csv));
        const QString connection = QStringLiteral("hostile-") + QString::fromLatin1(QTest::currentDataTag());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, connection);
            OPEN_TARGET_OR_SKIP(db, target, path(QStringLiteral("hostile.sqlite")));
            // Backquotes where the server takes them; the script's backquoted names reach the
            // others in double quotes.
            const QString q = target.options.nameQuote == u"`" && target.driver != QLatin1String("QMYSQL")
                                  ? QStringLiteral("\"")
                                  : target.options.nameQuote;
            const QString table = q + QStringLiteral("EXPORTADDITION_TERMSOFUSECRI") + q;
            QSqlQuery query(db);
            // Both drops may fail when there is nothing to drop, so their results are ignored.
            // They are needed because the SQLite rows share one file and the servers keep tables
            // between runs.
            query.exec(QStringLiteral("DROP TABLE KEEPME"));
            query.exec(QStringLiteral("DROP TABLE ") + table);
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE KEEPME (K INTEGER)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO KEEPME (K) VALUES (7)")));
            // Firebird has no TEXT type. All the cells are far shorter than 100 characters, so the
            // limit cannot cut a value.
            const QString text =
                target.driver == QLatin1String("QIBASE") ? QStringLiteral("VARCHAR(100)") : QStringLiteral("TEXT");
            QVERIFY2(query.exec(QStringLiteral("CREATE TABLE %1 (%2QVR_ART_ID%2 INTEGER, %2QVR_TYP_ID%2 INTEGER, "
                                               "%2NAME_TERMS_OF_USE%2 %3, %2VALUE_TERMS_OF_USE%2 %3)")
                                    .arg(table, q, text)),
                     qPrintable(query.lastError().text()));
            // Taken before the session statements below, so it records how the connection reads
            // strings when freshly opened. The check after the import compares with this state,
            // not with the one the test sets up next.
            const std::optional<SqlReading> made = SqlScriptRunner::forConnection(db)->reading();
            // An empty session text yields no parts and runs nothing. A part that fails stops the
            // test, since the import would otherwise run under a different reading than the row's
            // name says.
            for (const QString& sql : session.split(u';', Qt::SkipEmptyParts))
                QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
            CsvToSqlOptions options = target.options;
            options.escaping = escaping;
            const QString script = csvPath + QStringLiteral(".SQL");
            ConvertCsvFileToSql(options, csvPath, script, QFileInfo(csvPath).fileName());
            // Checked on the script file before the import, so that a NUL left in by the converter
            // is not mistaken for a fault of the import.
            QVERIFY2(!readBytes(script).contains('\0'), "a NUL reached the script");
            QStringList failures;
            SqlRestoreCallbacks callbacks;
            // Continuing after an error gathers every failed statement of the script into one
            // message instead of stopping at the first.
            callbacks.error = [&](const SqlStatementFailure& f) {
                failures << f.message;
                return SqlErrorAction::Continue;
            };
            const SqlRestoreResult r = restoreSqlScript(db, script, callbacks);
            // Comes before the outcome check so that a failure shows the server's own messages and
            // not just an unexpected enum value.
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
            // The reading set for the script does not outlive it: the next script starts in the
            // session the connection had when it was made.
            const std::optional<SqlReading> after = SqlScriptRunner::forConnection(db)->reading();
            QCOMPARE(after.has_value(), made.has_value());
            // Without a reading there are no fields to compare, and reading through an empty
            // optional would be undefined. The has_value check above already makes sure both are
            // empty or both are filled.
            if (made) {
                QCOMPARE(after->backslashEscapes, made->backslashEscapes);
                QCOMPARE(after->ansiQuotes, made->ansiQuotes);
            }
            QCOMPARE(r.done, int(cells.size()));
            // The import ended the session the query was made in.
            query = QSqlQuery(db);
            // Sorting by the id puts the rows back in the order of the cell list, which SQL does
            // not promise without ORDER BY.
            QVERIFY(query.exec(QStringLiteral("SELECT %1QVR_TYP_ID%1, %1NAME_TERMS_OF_USE%1, %1VALUE_TERMS_OF_USE%1 "
                                              "FROM %2 ORDER BY %1QVR_ART_ID%1")
                                   .arg(q, table)));
            for (qsizetype i = 0; i < cells.size(); ++i) {
                QVERIFY(query.next());
                QCOMPARE(query.value(0).toInt(), (i + 1) * 10);
                // The expected value drops the NUL: the four bytes a, NUL, b and backslash must
                // come back as the three characters ab\. The replacement works on a copy because
                // the list is const.
                QCOMPARE(query.value(1).toString(), fromAnsi(QByteArray(cells[i].first).replace('\0', QByteArray())));
                QCOMPARE(query.value(2).toString(), fromAnsi(cells[i].second));
            }
            // A further row would mean that a cell had been read as additional values or as
            // another statement.
            QVERIFY(!query.next());
            QVERIFY(query.exec(QStringLiteral("SELECT K FROM KEEPME")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 7);
            // Releases the open result first, because a SELECT still active can block the DROP
            // statements that follow, as it does in SQLite.
            query.finish();
            query.exec(QStringLiteral("DROP TABLE KEEPME"));
            query.exec(QStringLiteral("DROP TABLE ") + table);
        }
        QSqlDatabase::removeDatabase(connection);
    }

private:
    // The QtTest macros only return from the function they stand in, so a failure here ends this
    // helper and control goes back to scriptsRun, which then removes the connection.
    void runAll(QSqlDatabase& db, const Target& target, bool multiRow) {
        CsvToSqlOptions o = target.options;
        // Five rows at two per statement give statements of 2, 2 and 1 rows, and two statements
        // per part then give two parts. Both the last statement and the last part are short, so
        // the uneven ends are covered as well.
        o.multiRow = multiRow;
        o.rowsPerStatement = QStringLiteral("2");
        o.split = multiRow;
        o.statementsPerPart = QStringLiteral("2");
        const QString q = o.nameQuote;
        for (const Table& t : Tables) {
            // Starts at a value no load can produce, so a load that never reports its count cannot
            // pass for a successful one.
            int rows = -1;
            loadThroughScripts(db, target, o, path(QString::fromLatin1(t.file)), t.header, &rows);
            // A failed check inside the helper returns only from the helper, so the failure has to
            // be asked for here. Going on would bury the first cause under errors from the later
            // tables.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(rows, Rows);
        }

        // The tricky text arrives whole, and blank numbers as 0 and null.
        QSqlQuery query(db);
        // The key 11 comes from fixtureCsv: a number column of the zero class holds 1 * 10 + 1 in
        // row 1, the row whose text columns carry the tricky text.
        QVERIFY(query.exec(QStringLiteral("SELECT %1BRAND%1 FROM %1TABLEBRANDS%1 WHERE %1QVR_BRA_ID%1 = 11").arg(q)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), fromAnsi(Tricky));
        // The text v2 selects row 2, where the number cells are blank. QVR_TYP_ID must then be 0
        // and CAR_KW null, so one row checks both classes of number.
        QVERIFY(query.exec(QStringLiteral("SELECT %1QVR_TYP_ID%1, %1CAR_KW%1 FROM %1TABLEUSEDPARTSFORCARS%1 "
                                          "WHERE %1CAR_BRAND%1 = 'v2'")
                               .arg(q)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        QVERIFY(query.value(1).isNull());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSqlScriptDatabases)
} // namespace sql_script_databases
#include "TestSqlScriptDatabases.moc"
