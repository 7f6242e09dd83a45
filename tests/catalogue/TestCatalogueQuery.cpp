// Both routes of the catalogue layer through the real ODBC driver on the small demo catalogue.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "TestMain.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/CountryBits.h"
#include "catalogue/IdWindowWalk.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace catalogue_query {

using namespace DemoCatalogue::Ids;
using CatalogueSql::CountryTest;

// Runs the catalogue layer against a small SQLite catalogue through ODBC and checks rows, errors
// and connection lifetimes. Most slots send SQL with CatalogueQuery and compare the result with
// known ids from DemoCatalogue::Ids or with a second query; the last two go through
// CatalogueDataSet and CatalogueSession, the other way to the same data. All slots share one
// fixture and its connection string and only read from that catalogue, so they don't depend on
// each other's order. Slots with a _data partner run once for each row that the partner adds.
class TestCatalogueQuery : public QObject {
    Q_OBJECT
private:
    // Must stay declared before m_cs and m_dir. Members are initialised in the order of
    // declaration, and both read from this fixture in their initialisers.
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();
    const QDir m_dir{m_catalogue.folder()};

    // Runs the statement on a connection of its own and collects the first column. The set drops
    // order and duplicates, so callers compare which ids came back, not how many rows or in what
    // sequence.
    std::set<qint64> ids(const QString& sql) {
        CatalogueQuery q(m_cs);
        q.open(sql);
        std::set<qint64> out;
        for (const QStringList& row : q.readAll())
            out.insert(row.at(0).toLongLong());
        return out;
    }

private slots:
    void initTestCase() {
        // The tests start from the provider form of the string, so connecting with it also covers
        // its translation for ODBC.
        QVERIFY(m_cs.startsWith(QLatin1String("Provider=MSDASQL.1;")));
    }

    void connectsThroughSqliteDriver() {
        CatalogueConnection c(m_cs);
        QVERIFY(c.isSqlite());
        // isSqlite() tells which database sits behind the connection, while this tells which Qt
        // driver carries it. Without the check, Qt's own SQLite driver could answer and the ODBC
        // path would go untested.
        QCOMPARE(c.database().driverName(), QStringLiteral("QODBC"));
        // A plain ODBC string reaches the same catalogue.
        CatalogueQuery q(CatalogueConnectionString::toOdbc(m_cs));
        q.open(QStringLiteral("SELECT COUNT(*) FROM TOF_ARTICLES"));
        QCOMPARE(q.text(0), QString::number(DemoCatalogue::SmallArticles));
    }

    void connectionsAreOwnAndRemoved() {
        // The later counts are compared with this starting value rather than with fixed numbers,
        // so connections that are already open don't disturb the test.
        const int before = int(QSqlDatabase::connectionNames().size());
        {
            CatalogueQuery a(m_cs), b(m_cs);
            QVERIFY(a.connection().connectionName() != b.connection().connectionName());
            QCOMPARE(int(QSqlDatabase::connectionNames().size()), before + 2);
            // Built on the connection of a instead of a string, so two results are open on one
            // connection at the same time. Opening the second must not disturb the row that the
            // first one stands on.
            CatalogueQuery shared(a.connection());
            shared.open(QStringLiteral("SELECT 1"));
            a.open(QStringLiteral("SELECT 2"));
            QCOMPARE(shared.text(0), QStringLiteral("1"));
            QCOMPARE(a.text(0), QStringLiteral("2"));
        }
        // Leaving the block destroys the queries, and the names they registered with Qt must go
        // with them. A name left behind would show up here as a higher count.
        QCOMPARE(int(QSqlDatabase::connectionNames().size()), before);
    }

    void badConnectionsThrow() {
        const QString missing = m_dir.filePath(QStringLiteral("missing.sqlite"));
        const QString cs = CatalogueConnectionString::build(QStringLiteral("SQLite3"), missing, QStringLiteral("demo"),
                                                            QString(), QStringLiteral("MSDASQL.1"));
        // The braces matter: with round brackets the statement would declare a variable called cs
        // instead of connecting with the string.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, CatalogueConnection{cs});
        // SQLite normally creates a database file when asked to open one that isn't there, so the
        // exception alone doesn't prove that the disk was left untouched.
        QVERIFY2(!QFile::exists(missing), "a wrong path must not create an empty catalogue");
        QVERIFY_THROWS_EXCEPTION(CatalogueError, CatalogueConnection{QString()});
        QVERIFY_THROWS_EXCEPTION(CatalogueError,
                                 CatalogueConnection{QStringLiteral("Driver={No such driver};Database=x")});
    }

    // The SQLite driver splits at ';' and knows no braces: a value holding ';' never reaches it.
    void semicolonInValueRefusedForSqlite() {
        // Split at the semicolon, this value would become Database=x.db plus a separate setting
        // NoCreat=0. The string is built outside the try block, so the refusal has to come from
        // the connection and not from build().
        const QString cs = CatalogueConnectionString::build(
            QStringLiteral("SQLite3"), m_dir.filePath(QStringLiteral("x.db;NoCreat=0")), QStringLiteral("demo"),
            QString(), QStringLiteral("MSDASQL.1"));
        try {
            CatalogueConnection c(cs);
            QFAIL("connected with a value holding ';'");
        } catch (const CatalogueError& e) {
            // The message has to name the key whose value was refused, so that the user can tell
            // which setting to correct.
            QVERIFY(e.message().contains(QLatin1String("Database")));
        }
        // x.db is the name that would be left after a split, so its absence shows that the
        // shortened path never reached the driver.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.db"))));
    }

    void failingQueryCarriesDriverMessage() {
        CatalogueQuery q(m_cs);
        try {
            q.open(QStringLiteral("SELECT X FROM TOF_NO_SUCH_TABLE"));
            QFAIL("no error");
        } catch (const CatalogueError& e) {
            // The text is SQLite's own, so finding it shows that the driver's message is passed on
            // and not replaced by a general one.
            QVERIFY2(e.message().contains(QLatin1String("no such table")), qPrintable(e.message()));
            QCOMPARE(e.sql(), QStringLiteral("SELECT X FROM TOF_NO_SUCH_TABLE"));
            QCOMPARE(CatalogueError::className(), QStringLiteral("CatalogueError"));
        }
        // The query object stays usable.
        q.open(QStringLiteral("SELECT 5"));
        QCOMPARE(q.text(0), QStringLiteral("5"));
        // Text that looks like placeholders is sent as it stands.
        q.open(QStringLiteral("SELECT 'a :name ? b' AS T"));
        QCOMPARE(q.text(QStringLiteral("T")), QStringLiteral("a :name ? b"));
        // The row is valid here and only the field name is unknown, which must throw instead of
        // reading as empty text.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, q.text(QStringLiteral("NO_FIELD")));
    }

    void countryTest_data() {
        QTest::addColumn<int>("country");
        QTest::addRow("Germany") << int(Germany);
        QTest::addRow("Russia") << int(Russia);
        QTest::addRow("group CIS") << int(GroupCis);
        QTest::addRow("0: nothing") << 0;
        QTest::addRow("beyond the bit string") << 99;
    }
    // Finds the matching articles twice, once by testing the bit strings in C++ and once by the
    // SQL condition, and requires the same set. A change to how bits are counted must therefore be
    // made in both CountryBits and CountryTest.
    void countryTest() {
        QFETCH(int, country);
        // Expected rows from the bit strings themselves.
        std::set<qint64> expected;
        CatalogueQuery all(m_cs);
        all.open(QStringLiteral("SELECT ART_ID, ART_CTM FROM TOF_ARTICLES"));
        for (const QStringList& row : all.readAll()) {
            if (CountryBits::isSet(row.at(1), country))
                expected.insert(row.at(0).toLongLong());
        }
        const std::set<qint64> got = ids(QStringLiteral("SELECT ART_ID FROM TOF_ARTICLES\rWHERE ") +
                                         CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country));
        // Comparing the sizes first puts both numbers into the failure message, which the plain
        // set comparison below can't do.
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
        // An article whose bit string is null belongs to no country, so it must be missing for
        // every country tested.
        QVERIFY(!got.count(ArticleNullBits));
        if (country == Russia) {
            QVERIFY(!got.count(ArticleNotInRussia));
            QVERIFY(!got.count(ArticleOnlyGermany));
            // The two checks above would also pass on an empty result; article 1 proves that the
            // filter lets something through.
            QVERIFY(got.count(1));
        }
        if (country == Germany)
            QVERIFY(got.count(ArticleOnlyGermany) && got.count(ArticleNotInRussia));
        // Comparing with the expected set isn't enough here, since both sides could be wrong in
        // the same way. Outside the bit string the condition must select nothing, and must not
        // fail either.
        if (country == 0 || country == 99)
            QVERIFY(got.empty());
    }

    void designationsInExportLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addRow("English") << int(English) << "Brake Pad Set, disc brake";
        QTest::addRow("Russian") << int(Russian) << QString::fromUtf8("Комплект тормозных колодок, дисковый тормоз");
        QTest::addRow("German") << int(German) << "Bremsbelagsatz, Scheibenbremse";
        QTest::addRow("Greek, outside windows-1251") << int(Greek) << QString::fromUtf8("Σετ τακάκια");
        QTest::addRow("no text in that language") << int(Ukrainian) << QString();
    }
    void designationsInExportLanguage() {
        QFETCH(int, language);
        QFETCH(QString, name);
        CatalogueQuery q(m_cs);
        // Asks for the same designation twice in one statement, the second time with the optional
        // arguments given. Both expressions must work side by side and yield the same text.
        q.open(QStringLiteral("SELECT GA_ID,\r") +
               CatalogueSql::DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID"), language) +
               QStringLiteral(" AS NAME,\r") +
               CatalogueSql::DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID"), language, 2, false) +
               QStringLiteral(" AS NAME2\rFROM TOF_GENERIC_ARTICLES\rWHERE GA_ID = 1"));
        // A missing translation must leave the name null and still keep the row. If it removed the
        // row, articles without a text in the chosen language would vanish from a listing.
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.text(QStringLiteral("NAME")), name);
        // The alias is NAME2 but is looked up in small letters, so field names must be matched
        // without regard to case.
        QCOMPARE(q.text(QStringLiteral("name2")), name);
        // text() gives an empty string for null, so only isNull() can tell a missing text from an
        // empty one.
        QCOMPARE(q.isNull(1), name.isEmpty());
    }

    void countryDesignationFollowsCountry_data() {
        QTest::addColumn<int>("country");
        QTest::addColumn<QString>("model");
        QTest::addRow("Germany") << int(Germany) << "GOLF IV (1J1)";
        QTest::addRow("Russia") << int(Russia) << QString::fromUtf8("ГОЛЬФ IV (1J1)");
        QTest::addRow("no country") << 0 << QString();
    }
    void countryDesignationFollowsCountry() {
        QFETCH(int, country);
        QFETCH(QString, model);
        CatalogueQuery q(m_cs);
        // The language stays Russian in all three cases and only the country changes, so any
        // difference in the name comes from the country. The arg() call binds to the last literal
        // alone, so the generated expression isn't searched for markers.
        q.open(QStringLiteral("SELECT") + QStringLiteral(" ") +
               CatalogueSql::CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), Russian, country) +
               QStringLiteral(" AS MODELAUTO FROM TOF_MODELS WHERE MOD_ID = %1").arg(ModelCountryName));
        QCOMPARE(q.text(QStringLiteral("MODELAUTO")), model);
    }

    // The window walk reads every linkage of the range exactly once.
    void windowsCoverTheRange_data() {
        QTest::addColumn<int>("width");
        QTest::addRow("200") << 200;
        QTest::addRow("7") << 7;
        QTest::addRow("5000") << 5000;
    }
    void windowsCoverTheRange() {
        QFETCH(int, width);
        CatalogueQuery range(m_cs);
        // The count comes from the table without any window, which makes it an independent total
        // for the rows gathered below.
        range.open(QStringLiteral("SELECT MIN(LA_ART_ID), MAX(LA_ART_ID), COUNT(*) FROM TOF_LINK_ART"));
        const qint64 min = range.text(0).toLongLong(), max = range.text(1).toLongLong();
        const int total = range.text(2).toInt();
        CatalogueQuery q(range.connection());
        int rows = 0;
        std::set<qint64> seen;
        IdWindowWalk walk(min, max, width);
        while (walk.hasNext()) {
            const auto w = walk.next();
            // Both bounds are inclusive, so each window has to start one above the end of the
            // last. If one ended at 7 and the next began at 7, linkages of article 7 would be read
            // twice.
            q.open(
                QStringLiteral("SELECT LA_ID, LA_ART_ID FROM TOF_LINK_ART\rWHERE ((LA_ART_ID>=%1) AND (LA_ART_ID<=%2))")
                    .arg(w.lower)
                    .arg(w.upper));
            for (const QStringList& row : q.readAll()) {
                ++rows;
                // insert() reports false for an id seen before, so overlapping windows fail here.
                // A gap between windows shows up instead as a total that is too low after the
                // loop.
                QVERIFY(seen.insert(row.at(0).toLongLong()).second);
            }
        }
        QCOMPARE(rows, total);
    }

    void emptyRangeSendsOneWindowWithoutRows() {
        CatalogueQuery q(m_cs);
        // An empty table has null as its minimum and maximum, and null text converts to 0, so 0 to
        // 0 is the range a caller gets from it. The walk still yields one window, so one statement
        // is sent.
        IdWindowWalk walk(0, 0, 3);
        int windows = 0;
        while (walk.hasNext()) {
            const auto w = walk.next();
            ++windows;
            q.open(QStringLiteral(
                       "SELECT LAT_TYP_ID FROM TOF_LINK_LA_TYP WHERE ((LAT_TYP_ID>=%1) AND (LAT_TYP_ID<=%2)) AND ")
                       .arg(w.lower)
                       .arg(w.upper) +
                   CountryTest(QStringLiteral("LAT_CTM"), Russia));
            // isEmpty(), eof() and readAll() must agree on a result without rows, because callers
            // may rely on any one of them.
            QVERIFY(q.isEmpty());
            QVERIFY(q.eof());
            QVERIFY(q.readAll().isEmpty());
        }
        QCOMPARE(windows, 1);
    }

    void inListFiltersRows() {
        using I = CatalogueSql::SelectionItem;
        const QList<I> brands = {{1, true}, {2, false}, {SupplierAmpersand, true}, {SupplierQuotes, false}};
        const auto list = CatalogueSql::SelectedIds(brands, true);
        // The clause is appended directly after the condition, so InClause() has to bring its own
        // leading AND. The (1=1) gives that AND something to follow and keeps the statement valid
        // when the clause is empty.
        const std::set<qint64> sups = ids(QStringLiteral("SELECT DISTINCT ART_SUP_ID FROM TOF_ARTICLES WHERE (1=1)") +
                                          CatalogueSql::InClause(QStringLiteral("TOF_ARTICLES.ART_SUP_ID"), list));
        QVERIFY(sups == (std::set<qint64>{1, SupplierAmpersand}));
        // All ticked: no clause, every brand.
        const auto all = CatalogueSql::SelectedIds({{1, true}, {2, true}}, true);
        // Had the clause been written as a list of 1 and 2, at most two brands could come back.
        // More than two shows that the filter was left out.
        QVERIFY(ids(QStringLiteral("SELECT DISTINCT ART_SUP_ID FROM TOF_ARTICLES WHERE (1=1)") +
                    CatalogueSql::InClause(QStringLiteral("ART_SUP_ID"), all))
                    .size() > 2);
    }

    // Texts come back whole: no delimiter or line break in a catalogue text can shift a row.
    void rowsAsFieldsKeepAwkwardTexts() {
        CatalogueQuery q(m_cs);
        q.open(QStringLiteral("SELECT TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, TOF_SUPPLIERS.SUP_BRAND,\r") +
               CatalogueSql::DesignationText(QStringLiteral("TOF_ARTICLES.ART_DES_ID"), English) +
               QStringLiteral(
                   " AS ADDNAME\rFROM TOF_ARTICLES JOIN TOF_SUPPLIERS ON (TOF_SUPPLIERS.SUP_ID=TOF_ARTICLES.ART_SUP_ID)"
                   "\rWHERE TOF_ARTICLES.ART_ID IN (3, 4, 6, 7, 8)\rORDER BY 1"));
        // Articles 1 to 9 belong to the part brand of the same id.
        QCOMPARE(q.fieldCount(), 4);
        const QList<QStringList> rows = q.readAll();
        // This stops the test when rows are missing, before the fixed indexes below are used.
        // Through ORDER BY 1, rows 0 to 4 are articles 3, 4, 6, 7 and 8.
        QCOMPARE(rows.size(), 5);
        for (const QStringList& r : rows)
            QCOMPARE(r.size(), 4);
        QCOMPARE(rows[0].at(1), QStringLiteral("AB'12;\"X\" 7"));                  // ArticleOddNumber
        QCOMPARE(rows[1].at(1), QString());                                        // ArticleNullNumber
        QCOMPARE(rows[1].at(2), QStringLiteral("H&R"));                            // SupplierAmpersand
        QCOMPARE(rows[2].at(2), QString::fromUtf8("АвтоДеталь"));                  // SupplierCyrillic
        QCOMPARE(rows[3].at(2), QString::fromUtf8("LEMFÖRDER"));                   // SupplierNot1251
        QCOMPARE(rows[3].at(3), QStringLiteral("Set\r\nwith bolts; 'kit' \"A\"")); // ArticleLineBreakName
        QCOMPARE(rows[4].at(2), QString());                                        // SupplierNullBrand
        // readAll() uses up the result and leaves the query behind the last row.
        QVERIFY(q.eof());
    }

    void readsFieldByField() {
        CatalogueQuery q(m_cs);
        q.open(QStringLiteral(
            "SELECT ART_ID AS QVR_ART_ID, ART_ARTICLE_NR FROM TOF_ARTICLES WHERE ART_ID <= 3 ORDER BY ART_ID"));
        QVERIFY(!q.isEmpty());
        QStringList seen;
        // After open() the query already stands on the first row, so the loop reads before it
        // calls next(). Calling next() first would skip a row.
        while (!q.eof()) {
            seen << q.text(QStringLiteral("QVR_ART_ID")) + QLatin1Char('|') + q.text(1);
            q.next();
        }
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        QVERIFY(!q.isEmpty()); // it had rows
        // Behind the last row there is nothing to read, and text() throws instead of repeating the
        // last value.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, q.text(0));
        // Reopening on the same object replaces the result.
        q.open(QStringLiteral("SELECT ART_ID FROM TOF_ARTICLES WHERE ART_ID < 0"));
        QVERIFY(q.isEmpty());
    }

    void rowViewGivesFieldsAsBuildersReadThem() {
        CatalogueQuery q(m_cs);
        q.open(QStringLiteral("SELECT TOF_ARTICLES.ART_ID AS QVR_ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                              "TOF_SUPPLIERS.SUP_BRAND FROM TOF_ARTICLES JOIN TOF_SUPPLIERS ON "
                              "(TOF_SUPPLIERS.SUP_ID=TOF_ARTICLES.ART_SUP_ID) WHERE TOF_ARTICLES.ART_ID IN (4, 6) "
                              "ORDER BY 1"));
        // Taken once and used again after next(): the reference follows the query's current row,
        // so it shows article 4 first and article 6 later. Whoever needs a value beyond next()
        // must copy it.
        const CatalogueRow& row = q.row();
        QCOMPARE(row.fieldCount(), 3);
        QCOMPARE(row.column("qvr_art_id"), 0);
        QVERIFY_THROWS_EXCEPTION(CatalogueError, row.column("NO_SUCH_FIELD"));
        bool ok = false;
        QCOMPARE(row.integer(0, &ok), 4);
        QVERIFY(ok);
        QVERIFY(row.isNull(1)); // ArticleNullNumber
        // A null field reads as empty bytes and, as a number, as 0 with ok set to false. Only ok
        // or isNull() separates it from a real 0.
        QCOMPARE(row.utf8(1), QByteArrayView(""));
        QCOMPARE(row.integer(1, &ok), 0);
        QVERIFY(!ok);
        q.next();
        QCOMPARE(row.utf8(2), QByteArrayView("\xd0\x90\xd0\xb2\xd1\x82\xd0\xbe\xd0\x94\xd0\xb5\xd1\x82\xd0\xb0"
                                             "\xd0\xbb\xd1\x8c")); // SupplierCyrillic, UTF-8
        QCOMPARE(row.text(2), QString::fromUtf8("АвтоДеталь"));
    }

    void preparedWithBoundInteger() {
        CatalogueQuery q(m_cs);
        // Here the question mark is a real parameter, whereas open() sends it as plain text. The
        // statement is prepared once and run for three ids, with the parameter position counted
        // from 0.
        q.prepare(QStringLiteral("SELECT ART_ID FROM TOF_ARTICLES WHERE ART_ID = ? AND ") +
                  CountryTest(QStringLiteral("ART_CTM"), Russia));
        for (qint64 id : {qint64(1), qint64(ArticleNotInRussia), qint64(3)}) {
            q.bind(0, id);
            q.execute();
            // The excluded article comes between two that match, so an empty result must not carry
            // over into the next execute().
            QCOMPARE(q.isEmpty(), id == ArticleNotInRussia);
        }
    }

    void readsPictureBytes() {
        CatalogueQuery q(m_cs);
        q.open(QStringLiteral("SELECT GRD_GRAPHIC FROM TOF_GRA_DATA_1 WHERE (GRD_ID = 1)"));
        // These are the bytes a JPEG file starts with. FF can't occur in valid UTF-8, so a detour
        // through text would damage them.
        QVERIFY(q.bytes(0).startsWith(QByteArray::fromHex("ffd8ff")));
    }

    void rewriteForms() {
        CatalogueQuery q(m_cs);
        // The engine list's cast, with the order it asks for.
        q.open(QStringLiteral(
            "SELECT\r     CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS VARCHAR(*)) AS TYPID,  \r TOF_ENGINES.ENG_CODE AS CODE\r"
            "FROM TOF_LINK_TYP_ENG JOIN TOF_ENGINES ON (TOF_ENGINES.ENG_ID=TOF_LINK_TYP_ENG.LTE_ENG_ID)\r"
            "WHERE (TOF_LINK_TYP_ENG.LTE_CTM SUBRANGE(2 CAST INTEGER)=1)\tORDER BY TYPID, CODE"));
        QVERIFY(!q.isEmpty());
        QCOMPARE(q.text(QStringLiteral("TYPID")), QString::number(FirstTypeId));
        // LIKE is case-sensitive on the catalogue.
        q.open(QStringLiteral("SELECT COUNT(*) FROM TOF_NUMBERPLATES_NL WHERE (NNL_NUMBERPLATE LIKE 'X' || '%')"));
        QVERIFY(q.text(0).toInt() > 0);
        q.open(QStringLiteral("SELECT COUNT(*) FROM TOF_NUMBERPLATES_NL WHERE (NNL_NUMBERPLATE LIKE 'x' || '%')"));
        QCOMPARE(q.text(0), QStringLiteral("0"));
    }

    // Both routes of the one session give the same rows; the connection is kept until the data
    // set's connection string changes.
    void sessionRoutes() {
        CatalogueDataSet RIZNE;
        RIZNE.setConnectionString(m_cs);
        CatalogueSession session(RIZNE);
        const QString sql = QStringLiteral("SELECT SUP_ID, SUP_BRAND FROM TOF_SUPPLIERS ORDER BY SUP_ID");
        // Indexed by the numeric value of the route, so the two enumerators must be 0 and 1. A
        // further route needs a larger array.
        QList<QByteArray> byRoute[2];
        for (CatalogueRoute route : {CatalogueRoute::DataSet, CatalogueRoute::Query}) {
            // The cursor lives for one pass of the loop, so the data set's cursor is gone before
            // the query route starts.
            std::unique_ptr<CatalogueCursor> c = session.cursor(route);
            c->open(sql);
            for (; !c->atEnd(); c->next())
                byRoute[int(route)] << c->row().utf8(0).toByteArray() + ';' + c->row().utf8(1).toByteArray();
        }
        // Two empty lists would also be equal, so a minimum number of rows is required before they
        // are compared.
        QVERIFY(byRoute[0].size() >= 9);
        QCOMPARE(byRoute[0], byRoute[1]);
        QVERIFY(!RIZNE.active()); // the data set's cursor closes it after use

        CatalogueConnection* first = &session.connection();
        QCOMPARE(&session.connection(), first);
        // The folder in this path doesn't exist, so a new connection must fail. If the session
        // went on using the old one, the query would succeed and the change of string would have
        // been missed.
        RIZNE.setConnectionString(QStringLiteral("Driver={SQLite3};Database=") +
                                  m_dir.filePath(QStringLiteral("missing/none.sqlite")) + ';');
        QVERIFY_THROWS_EXCEPTION(CatalogueError, session.cursor(CatalogueRoute::Query)->open(sql));
    }

    void dataSetRoute() {
        CatalogueDataSet RIZNE;
        RIZNE.setConnectionString(m_cs);
        RIZNE.setCommandText(QStringLiteral("SELECT USS_LNG_ID, USS_COU_ID FROM TOF_USER_SETTINGS"));
        RIZNE.open();
        QCOMPARE(RIZNE.recordCount(), 1);
        QCOMPARE(RIZNE.field(0).asInteger(), qint64(Russian));
        QCOMPARE(RIZNE.field(1).asInteger(), qint64(Russia));
        RIZNE.close();
        // Closing drops the row, and reading a field afterwards throws instead of returning the
        // last value.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, RIZNE.field(0));

        // A single arg() fills both %1 markers. From the inside out, the statement finds the
        // language's designation id, then its text id in that same language, then the text, which
        // gives the language's name for itself.
        RIZNE.setCommandText(
            QStringLiteral("SELECT TEX_TEXT FROM TOF_DES_TEXTS\r\rWHERE TEX_ID IN (SELECT DES_TEX_ID FROM "
                           "TOF_DESIGNATIONS WHERE (DES_LNG_ID = %1) AND (DES_ID IN (SELECT LNG_DES_ID FROM "
                           "TOF_LANGUAGES WHERE LNG_ID = %1)))")
                .arg(Russian));
        RIZNE.open();
        QCOMPARE(RIZNE.field(0).asString(), QString::fromUtf8("Русский"));
        RIZNE.close();

        RIZNE.setCommandText(QStringLiteral("SELECT SUP_ID, SUP_BRAND FROM TOF_SUPPLIERS ORDER BY SUP_ID"));
        RIZNE.open();
        QVERIFY(RIZNE.recordCount() >= 9);
        RIZNE.first();
        int n = 0;
        while (!RIZNE.eof()) {
            ++n;
            // recNo() counts from 1, so it equals n while n is the row just reached. The check
            // below also relies on supplier ids running from 1 without gaps.
            QCOMPARE(RIZNE.recNo(), n);
            QCOMPARE(RIZNE.fieldByName(QStringLiteral("SUP_ID")).asInteger(), qint64(n));
            if (n == SupplierNullBrand) {
                QVERIFY(RIZNE.fieldByName(QStringLiteral("SUP_BRAND")).isNull());
                // Starts as true so that the false checked below can only come from asInteger().
                bool ok = true;
                QCOMPARE(RIZNE.fieldByName(QStringLiteral("SUP_BRAND")).asInteger(&ok), qint64(0));
                QVERIFY(!ok);
            }
            RIZNE.next();
        }
        QCOMPARE(n, RIZNE.recordCount());
        // Stepping past the end leaves recNo() on the last row's number and doesn't move it to n +
        // 1.
        QCOMPARE(RIZNE.recNo(), n);
        // The statement can't be changed while the data set is open, so code that reuses it has to
        // call close() first.
        QVERIFY_THROWS_EXCEPTION(CatalogueError, RIZNE.setCommandText(QStringLiteral("SELECT 1")));
        RIZNE.close();

        RIZNE.setCommandText(QStringLiteral("SELECT * FROM TOF_NO_SUCH_TABLE"));
        QVERIFY_THROWS_EXCEPTION(CatalogueError, RIZNE.open());
        // A failed open() leaves the data set inactive, which is why the next statement can be set
        // without a close().
        QVERIFY(!RIZNE.active());
        RIZNE.setCommandText(QStringLiteral("SELECT 1 WHERE 0"));
        RIZNE.open();
        QVERIFY(RIZNE.eof());
        QCOMPARE(RIZNE.recordCount(), 0);
        // With no rows there is no current record, and recNo() gives 0 instead of 1.
        QCOMPARE(RIZNE.recNo(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc file has to be included
// after it. Without that the program wouldn't link.
TARVELO_TEST_GUILESS_MAIN(TestCatalogueQuery)
} // namespace catalogue_query
#include "TestCatalogueQuery.moc"
