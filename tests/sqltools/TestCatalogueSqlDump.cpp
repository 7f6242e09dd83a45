#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "DemoCatalogue.h"
#include "catalogue/CatalogueQuery.h"
#include "sqltools/CatalogueSqlDump.h"
#include "sqltools/SqlScriptRestore.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace catalogue_sql_dump {

using namespace CatalogueSqlDump;

class TestCatalogueSqlDump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void valueForms();
    void dumpImportsBackWithTheSameRows();
    void linkRowsGoInStatementsOfTheGivenSize();
    void failingBlockIsLoggedAndTheNextRuns();
    void fullDiskIsAnError();
    void diskFullMidWriteNamesTheReason();

private:
    CatalogueSqlDump::Sink sink() {
        Sink s;
        s.log = [this](const QString& l) { m_log << l; };
        s.setFirstLine = [this](const QString& l) { m_log[0] = l; };
        s.progress = [](const QString&) {};
        s.processEvents = [] {};
        return s;
    }
    QString out() const { return m_dir.path() + QStringLiteral("/out/"); }
    QTemporaryDir m_dir;
    QString m_connection;
    QStringList m_log;
};

void TestCatalogueSqlDump::initTestCase() {
    QString error;
    const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
    QVERIFY2(!dsn.isEmpty(), qPrintable(error));
    m_connection = DemoCatalogue::connectionString(dsn);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
}

void TestCatalogueSqlDump::valueForms() {
    QCOMPARE(StripQuotes(QStringLiteral("O'Ne\"il`s")), QStringLiteral("ONeils"));
    QCOMPARE(EmptyToNull(QStringLiteral("  ")), QStringLiteral("null"));
    QCOMPARE(EmptyToNull(QString()), QStringLiteral("null"));
    QCOMPARE(EmptyToNull(QStringLiteral("199001")), QStringLiteral("199001"));
}

void TestCatalogueSqlDump::dumpImportsBackWithTheSameRows() {
    const int country = DemoCatalogue::Ids::Germany;
    const int language = DemoCatalogue::Ids::English;
    m_log.clear();
    {
        CatalogueQuery query(m_connection);
        DumpCatalogueTables(QStringLiteral("ALL"), query, out(), country, language, sink());
    }
    QVERIFY2(m_log.filter(QStringLiteral("ПОМИЛКА")).isEmpty(), qPrintable(m_log.join(u'\n')));
    QCOMPARE(m_log.size(), 6);

    QTemporaryDir target;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("target"));
        db.setDatabaseName(target.filePath(QStringLiteral("t.db")));
        QVERIFY(db.open());
        for (const char* ddl :
             {"CREATE TABLE CARS_MANUFACTURER (MFA_ID, MFA_BRAND)",
              "CREATE TABLE CARS_MODELS (MOD_ID, MOD_MFA_ID, MOD_MODEL, MOD_START, MOD_END, MOD_TYPEBODY)",
              "CREATE TABLE CARS_TYPES (TYP_ID, TYP_MOD_ID, TYP_TYPE, TYP_START, TYP_END, TYP_TYPENGINE, "
              "TYP_KW, TYP_CCM, TYP_PM, TYP_BODY)",
              "CREATE TABLE SUPPLIERS (SUP_ID, SUP_BRAND)",
              "CREATE TABLE GAINFO (GA_ID, GA_NAME, GA_STANDARD, GA_ASSEMBLY)",
              "CREATE TABLE LINKTYPIDTOGAID (LTG_TYP_ID, LTG_GA_ID, LTG_SUP_ID)"})
            QVERIFY(QSqlQuery(db).exec(QString::fromLatin1(ddl)));

        CatalogueQuery catalogue(m_connection);
        for (int block = 1; block <= 6; ++block) {
            const QString table = blockTable(block);
            int failures = 0;
            SqlRestoreCallbacks callbacks;
            callbacks.error = [&](const SqlStatementFailure& f) {
                qWarning() << f.message << f.statement.left(200);
                ++failures;
                return SqlErrorAction::Continue;
            };
            const SqlRestoreResult r =
                restoreSqlScript(db, out() + table + QStringLiteral(".SQL"), SqlDialect::Standard, callbacks);
            QCOMPARE(r.outcome, SqlRestoreResult::Outcome::Restored);
            QCOMPARE(failures, 0);

            // The same rows as the catalogue's query gives.
            QList<QStringList> expected;
            catalogue.open(blockQuery(block, country, language));
            if (!catalogue.isEmpty())
                expected = catalogue.readAll();
            QSqlQuery got(db);
            QVERIFY(got.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid")));
            int n = 0;
            while (got.next()) {
                QVERIFY2(n < expected.size(), qPrintable(table));
                QCOMPARE(got.value(0).toString(), expected[n][0]);
                ++n;
            }
            QVERIFY2(n > 0, qPrintable(table));
            QCOMPARE(n, expected.size());
        }
        QSqlQuery nullStart(db);
        QVERIFY(nullStart.exec(
            QStringLiteral("SELECT COUNT(*) FROM CARS_MODELS WHERE MOD_START IS NULL OR MOD_END IS NULL")));
        QVERIFY(nullStart.next());
        QVERIFY(nullStart.value(0).toInt() > 0);
        QSqlQuery quoted(db);
        QVERIFY(quoted.exec(QStringLiteral("SELECT COUNT(*) FROM SUPPLIERS WHERE SUP_BRAND LIKE '%''%'")));
        QVERIFY(quoted.next());
        QCOMPARE(quoted.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("target"));
    // The brand holding quotes and a semicolon is written without its quotes.
    QVERIFY(readBytes(out() + QStringLiteral("SUPPLIERS.SQL")).contains("VALUES(9, '"));
}

void TestCatalogueSqlDump::linkRowsGoInStatementsOfTheGivenSize() {
    const int country = DemoCatalogue::Ids::Germany;
    CatalogueQuery query(m_connection);
    query.open(blockQuery(6, country, DemoCatalogue::Ids::English));
    const int rows = query.readAll().size();
    QVERIFY(rows > 7);
    DumpCatalogueTables(QStringLiteral("6"), query, out(), country, DemoCatalogue::Ids::English, sink(), 7);
    const QList<QByteArray> lines = readBytes(out() + QStringLiteral("LINKTYPIDTOGAID.SQL")).split('\n');
    QCOMPARE(lines.size() - 1, (rows + 6) / 7); // one line per statement, each ending CR LF
    QVERIFY(lines[0].startsWith("INSERT INTO `LINKTYPIDTOGAID` (`LTG_TYP_ID`, `LTG_GA_ID`, `LTG_SUP_ID`) VALUES ("));
    QVERIFY(lines[0].endsWith(");\r"));
    QCOMPARE(lines[0].count(",("), 6);
}

void TestCatalogueSqlDump::failingBlockIsLoggedAndTheNextRuns() {
    m_log.clear();
    // A failing query: the selector names block 2 on a catalogue without its table.
    QTemporaryDir empty;
    QString error;
    const QString dsn = DemoCatalogue::writeSmall(empty.path(), &error);
    {
        CatalogueQuery drop(DemoCatalogue::connectionString(dsn));
        drop.open(QStringLiteral("DROP TABLE TOF_MODELS"));
    }
    CatalogueQuery query(DemoCatalogue::connectionString(dsn));
    writeBytes(out() + QStringLiteral("CARS_MODELS.SQL"), "old");
    DumpCatalogueTables(QStringLiteral("ALL"), query, out(), 1, 4, sink());
    // The script of an earlier dump stays whole: the new one is put in place only when written.
    QCOMPARE(readBytes(out() + QStringLiteral("CARS_MODELS.SQL")), QByteArray("old"));
    int at = -1;
    for (int i = 0; i < m_log.size() && at < 0; ++i)
        if (m_log[i].endsWith(QStringLiteral("] ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [CARS_MODELS]")))
            at = i;
    QVERIFY2(at > 0, qPrintable(m_log.join(u'|')));
    QCOMPARE(m_log[at - 1], QString(42, u'-'));
    QVERIFY(m_log[at + 1].startsWith(QStringLiteral("CatalogueError : ")));
    QCOMPARE(m_log[at + 2], QString(42, u'-'));
    QVERIFY(m_log.last().endsWith(QStringLiteral("СТАРТ ЕКСПОРТ ТАБЛИЦІ [LINKTYPIDTOGAID]")));
    QVERIFY(!readBytes(out() + QStringLiteral("GAINFO.SQL")).isEmpty());
}

// A table whose script is smaller than a file buffer meets the full disk only when the file is
// closed: the block fails with the system's text, and no script is left that would pass as whole.
void TestCatalogueSqlDump::fullDiskIsAnError() {
    SmallDisk disk;
    SMALL_DISK_OR_SKIP(disk);
    disk.fill();
    m_log.clear();
    CatalogueQuery query(m_connection);
    DumpCatalogueTables(QStringLiteral("4"), query, disk.path(), DemoCatalogue::Ids::Germany,
                        DemoCatalogue::Ids::English, sink());
    const QString text = m_log.join(u'|');
    QVERIFY2(text.contains(QStringLiteral("ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [SUPPLIERS]")), qPrintable(text));
    QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
    QVERIFY(!QFile::exists(disk.path() + QStringLiteral("SUPPLIERS.SQL")));
}

// A disk that takes part of a buffered write and then is full: the write returns short without a
// text of its own, and the block still names the system's reason.
void TestCatalogueSqlDump::diskFullMidWriteNamesTheReason() {
    SmallDisk disk(256);
    SMALL_DISK_OR_SKIP(disk);
    QVERIFY(writeBytes(disk.path() + QStringLiteral("room"), QByteArray(6 * 1024, 'r')));
    disk.fill();
    QVERIFY(QFile::remove(disk.path() + QStringLiteral("room")));
    m_log.clear();
    CatalogueQuery query(m_connection);
    DumpCatalogueTables(QStringLiteral("6"), query, disk.path(), DemoCatalogue::Ids::Germany,
                        DemoCatalogue::Ids::English, sink());
    const QString text = m_log.join(u'|');
    QVERIFY2(text.contains(QStringLiteral("ПОМИЛКА ПІД ЕКСПОРТА ТАБЛИЦІ [LINKTYPIDTOGAID]")), qPrintable(text));
    QVERIFY2(text.contains(qt_error_string(ENOSPC)), qPrintable(text));
    QVERIFY(!QFile::exists(disk.path() + QStringLiteral("LINKTYPIDTOGAID.SQL")));
}

TARVELO_TEST_GUILESS_MAIN(TestCatalogueSqlDump)
} // namespace catalogue_sql_dump
#include "TestCatalogueSqlDump.moc"
