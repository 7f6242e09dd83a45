// The pure parts of the catalogue layer: connection strings, the dialect rewrite, the SQL idioms,
// id windows and the IN filter.
#include "catalogue/CatalogueConnectionString.h"
#include "TestMain.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueSql.h"
#include "catalogue/CountryBits.h"
#include "catalogue/IdWindowWalk.h"

#include <QtTest>

namespace catalogue_sql {

using namespace CatalogueConnectionString;

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data fills a
// table for the slot named without that ending, which then runs once per row. Nothing here opens a
// database: each test passes literal text or numbers in and compares the exact result, so a
// changed blank or bracket in the output fails a row.
class TestCatalogueSql : public QObject {
    Q_OBJECT
private slots:
    // The settings form has two levels: outer attributes, and a whole ODBC string held in quotes
    // as the value of Extended Properties. Login and password are written on both levels, so code
    // that changes one of them must change both. toOdbc takes the inner string out again, and
    // driverName reads the driver from inside it.
    void buildsTheSettingsForm() {
        // The blanks at the ends of driver, login and password are deliberate: build has to trim
        // them, as the expected text below shows.
        const QString s = build(QStringLiteral(" Transbase ODBC TECDOC CD 3_2013 "), QStringLiteral("TECDOC_CD_3_2013"),
                                QStringLiteral(" tecdoc"), QStringLiteral("secret "), QStringLiteral("MSDASQL.1"));
        QCOMPARE(s, QStringLiteral(
                        "Provider=MSDASQL.1;Password=secret;User ID=tecdoc;Extended Properties=\"Driver={Transbase "
                        "ODBC TECDOC CD 3_2013};Database=TECDOC_CD_3_2013;UID=tecdoc;PWD=secret\""));
        QCOMPARE(
            CatalogueConnectionString::toOdbc(s),
            QStringLiteral("Driver={Transbase ODBC TECDOC CD 3_2013};Database=TECDOC_CD_3_2013;UID=tecdoc;PWD=secret"));
        QCOMPARE(driverName(s), QStringLiteral("Transbase ODBC TECDOC CD 3_2013"));
        QVERIFY(!isSqliteDriver(s));
    }

    // Each row gives a string as it might be typed and the ODBC string expected from it. The rows
    // cover both plain ODBC input and the two-level form.
    void toOdbc_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("odbc");
        // The driver name gets braces even when it was typed without them, while the key keeps its
        // spelling, here DRIVER in capitals.
        QTest::addRow("plain odbc") << "DRIVER=SQLite3;Database=/data/demo.sqlite"
                                    << "DRIVER={SQLite3};Database=/data/demo.sqlite";
        // Blanks around keys and values go, and the empty pieces from ";;" and the last ";" leave
        // nothing behind. The blank inside "/a b/c.db" is part of the path and has to stay.
        QTest::addRow("blanks and empty pieces") << " Driver = {SQLite3} ;; Database= /a b/c.db ;"
                                                 << "Driver={SQLite3};Database=/a b/c.db";
        // The inner string has no login, so the outer User ID and Password are carried in as UID
        // and PWD, after the attributes already there. Provider belongs to the outer level and is
        // dropped.
        QTest::addRow("login only outside")
            << "Provider=MSDASQL.1;Password=pw;User ID=me;Extended Properties=\"Driver={X};Database=D\""
            << "Driver={X};Database=D;UID=me;PWD=pw";
        // With no inner string to take out, the outer keys themselves are translated: Data Source
        // becomes DSN, User ID becomes UID and Password becomes PWD.
        QTest::addRow("oledb keys without extended properties")
            << "Provider=MSDASQL.1;Data Source=Catalogue;User ID=u;Password=p"
            << "DSN=Catalogue;UID=u;PWD=p";
        // Inside braces a closing brace is written twice and a semicolon does not end the value.
        // "{/a}}b;c.db}" therefore stands for /a}b;c.db, and writing it again must give the same
        // braced text.
        QTest::addRow("braced value with closing brace") << "Driver={SQLite3};Database={/a}}b;c.db}"
                                                         << "Driver={SQLite3};Database={/a}}b;c.db}";
        QTest::addRow("empty") << ""
                               << "";
    }
    void toOdbc() {
        QFETCH(QString, input);
        QFETCH(QString, odbc);
        QCOMPARE(CatalogueConnectionString::toOdbc(input), odbc);
    }

    // A value from tof.dsn or the settings page must stay one value, whatever it holds.
    void hostileValuesStayOneAttribute_data() {
        // The four columns are the values handed to build. None has blanks at its ends, because
        // build trims those and the values read back would then differ from the row.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        // Written bare, the semicolon would end Database and start a new attribute named LoadExt.
        QTest::addRow("semicolon in database") << "SQLite3"
                                               << "/x.db;LoadExt=/tmp/evil.so"
                                               << "u"
                                               << "p";
        // The brace here would close the driver's own braces early unless it is doubled, and the
        // rest would then be read as a second Database.
        QTest::addRow("closing brace in driver") << "SQLite3};Database=/evil.db;X={"
                                                 << "/x.db"
                                                 << "u"
                                                 << "p";
        // This value tests the outer level: an unescaped double quote would end Extended
        // Properties and let a second Provider follow.
        QTest::addRow("double quote ends extended properties") << "SQLite3"
                                                               << "/x.db\";Provider=Evil;A=\""
                                                               << "u"
                                                               << "p";
        // The password goes through both levels, so its double quote, braces, semicolon and
        // apostrophe must survive being quoted twice and unquoted twice.
        QTest::addRow("password of every sign") << "SQLite3"
                                                << "/x.db"
                                                << "u;UID=root"
                                                << "p\"}{;PWD=x'";
        // A value that begins with a brace looks like one that is already quoted. It has to come
        // back with its own braces, not stripped of them.
        QTest::addRow("brace at start") << "SQLite3"
                                        << "{/x.db}"
                                        << "{u"
                                        << "}p";
        // clang-format off
        QTest::addRow("apostrophe opens login")   << "SQLite3" << "/x.db"   << "'tecdoc"   << "S3cr3t-Pw";
        // Apostrophes and double quotes at the start or end of a value are plain characters of
        // that value. Were one taken as an opening quote, the attributes after it would be
        // swallowed.
        QTest::addRow("apostrophe opens database") << "SQLite3" << "'/x.db"  << "tecdoc"    << "S3cr3t-Pw";
        QTest::addRow("apostrophe closes login")  << "SQLite3" << "/x.db"   << "tecdoc'"   << "S3cr3t-Pw";
        QTest::addRow("double quote opens login") << "SQLite3" << "/x.db"   << "\"tecdoc"  << "S3cr3t-Pw";
        // A matching pair of quotes is the hardest case, since it looks exactly like quoting. Both
        // signs must still be there after reading.
        QTest::addRow("quotes at both ends")      << "SQLite3" << "'/x.db'" << "\"tecdoc\"" << "'S3cr3t-Pw'";
        // The first equals sign after the key separates it from the value, and later ones belong
        // to the value: "UID=u=v" gives the login u=v.
        QTest::addRow("equals signs")             << "SQLite3" << "/x=1.db" << "u=v"       << "=p=";
        QTest::addRow("blanks inside")            << "SQLite3" << "/a b/c d.db" << "te cdoc" << "S3 cr3t";
        QTest::addRow("cyrillic")                 << "SQLite3" << QString::fromUtf8("/каталог/база.db")
                                                  << QString::fromUtf8("пользователь") << QString::fromUtf8("пароль;{}");
        // clang-format on
    }
    // Writes the four values with build, reads them back on both levels, then takes the password
    // out and puts it in again. A value that breaks out of its place shows up as a wrong count or
    // a wrong value.
    void hostileValuesStayOneAttribute() {
        QFETCH(QString, driver);
        QFETCH(QString, database);
        QFETCH(QString, login);
        QFETCH(QString, password);
        const QString s = build(driver, database, login, password, QStringLiteral("MSDASQL.1"));
        const QList<Attribute> outer = parse(s);
        // The four are Provider, Password, User ID and Extended Properties. Comparing the count
        // catches an extra attribute even when the values looked up below are right.
        QCOMPARE(outer.size(), 4);
        QCOMPARE(value(outer, QStringLiteral("Password")), password);
        QCOMPARE(value(outer, QStringLiteral("User ID")), login);
        const QList<Attribute> attrs = parse(CatalogueConnectionString::toOdbc(s));
        // Inside, the four are Driver, Database, UID and PWD. toOdbc must not add the outer login
        // a second time when the inner string already has one.
        QCOMPARE(attrs.size(), 4);
        QCOMPARE(value(attrs, QStringLiteral("Driver")), driver);
        QCOMPARE(value(attrs, QStringLiteral("Database")), database);
        QCOMPARE(value(attrs, QStringLiteral("UID")), login);
        QCOMPARE(value(attrs, QStringLiteral("PWD")), password);
        // Without and with the password again gives the same string.
        QCOMPARE(withPassword(withoutPassword(s), password), s);
        // Emptied, the password is nowhere in the string, and no value swallowed it.
        const QString bare = withoutPassword(s);
        // QCOMPARE treats a null and an empty QString as equal, so this holds for an emptied
        // attribute as well as for a missing one.
        QCOMPARE(value(parse(bare), QStringLiteral("Password")), QString());
        const QList<Attribute> bareAttrs = parse(CatalogueConnectionString::toOdbc(bare));
        // The login is compared again because removing the password rewrites the string, and a
        // value next to it could be cut or grow in the process.
        QCOMPARE(value(bareAttrs, QStringLiteral("UID")), login);
        QCOMPARE(value(bareAttrs, QStringLiteral("PWD")), QString());
        // Read and written again, the ODBC part stays as it is.
        QCOMPARE(CatalogueConnectionString::toOdbc(CatalogueConnectionString::toOdbc(s)),
                 CatalogueConnectionString::toOdbc(s));
    }

    // Every password attribute goes, wherever it stands, also in strings typed by hand.
    void everyPasswordIsEmptied_data() {
        // The expected strings keep each password key, in its own spelling and place, with nothing
        // after the equals sign. The remaining attributes keep their order.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::addRow("PWD outside extended properties")
            << "Provider=MSDASQL.1;PWD=S3cr3t-Pw;Extended Properties=\"Driver={X};UID=u\""
            << "Provider=MSDASQL.1;PWD=;Extended Properties=\"Driver={X};UID=u\"";
        QTest::addRow("Password inside extended properties")
            << "Provider=MSDASQL.1;Extended Properties=\"Driver={X};UID=u;Password=S3cr3t-Pw\""
            << "Provider=MSDASQL.1;Extended Properties=\"Driver={X};UID=u;Password=\"";
        // Both spellings, PWD and Password, count on both levels and in either case. Stopping at
        // the first match would leave three of the four passwords in this string.
        QTest::addRow("every place at once")
            << "Provider=P;Password=S3cr3t-Pw;pwd=S3cr3t-Pw;Extended Properties=\"Driver={X};PWD=S3cr3t-Pw;password=S3cr3t-Pw\""
            << "Provider=P;Password=;pwd=;Extended Properties=\"Driver={X};PWD=;password=\"";
        // The apostrophe does not open a quoted value, so UID ends at the semicolon and PWD is
        // found. If it did, the password would be read as part of the login and stay. On writing,
        // the odd login gets braces: {'tecdoc}.
        QTest::addRow("apostrophe in a typed ODBC part")
            << "Provider=P;Extended Properties=\"Driver={X};UID='tecdoc;PWD=S3cr3t-Pw\""
            << "Provider=P;Extended Properties=\"Driver={X};UID={'tecdoc};PWD=\"";
        QTest::addRow("apostrophe in a plain ODBC string")
            << "Driver={X};UID='tecdoc;PWD=S3cr3t-Pw"
            << "Driver={X};UID={'tecdoc};PWD=";
        // clang-format on
    }
    void everyPasswordIsEmptied() {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(withoutPassword(input), expected);
        // toOdbc carries an outer password inwards, so the converted string is searched too. That
        // would show a password left on either level.
        QVERIFY(!CatalogueConnectionString::toOdbc(withoutPassword(input)).contains(QLatin1String("S3cr3t-Pw")));
    }

    void passwordLeavesAndComesBack() {
        const QString s = build(QStringLiteral("SQLite3"), QStringLiteral("/d.db"), QStringLiteral("u"),
                                QStringLiteral("pw"), QStringLiteral("MSDASQL.1"));
        const QString bare = withoutPassword(s);
        // The search is case-sensitive, so the key PWD that stays in the string does not count as
        // a find.
        QVERIFY(!bare.contains(QLatin1String("pw")));
        // A string with its password taken out equals one built with an empty password, character
        // for character, so the two can be compared as plain text.
        QCOMPARE(bare, build(QStringLiteral("SQLite3"), QStringLiteral("/d.db"), QStringLiteral("u"), QString(),
                             QStringLiteral("MSDASQL.1")));
        QCOMPARE(withPassword(bare, QStringLiteral("pw")), s);
        // A plain ODBC string is written anew when its password is emptied, which is why the
        // driver gains braces here.
        QCOMPARE(withoutPassword(QStringLiteral("DRIVER=SQLite3;Database=/d.db;PWD=pw")),
                 QStringLiteral("DRIVER={SQLite3};Database=/d.db;PWD="));
    }

    // Each row holds catalogue SQL and the SQLite text it must become. "X SUBRANGE(n CAST
    // INTEGER)" reads one character at position n, which SQLite writes as CAST(substr(X,n,1) AS
    // INTEGER).
    void dialect_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        QTest::addRow("usual form") << "WHERE (LAT_CTM SUBRANGE(2 CAST INTEGER) =1)"
                                    << "WHERE (CAST(substr(LAT_CTM,2,1) AS INTEGER) =1)";
        // The operand is the whole qualified name, table and column. What follows the closing
        // bracket is left alone, so "=1" with and without a blank before it both keep their form.
        QTest::addRow("no blank, qualified") << "AND (TOF_LINK_ART.LA_CTM SUBRANGE(17 CAST INTEGER)=1)"
                                             << "AND (CAST(substr(TOF_LINK_ART.LA_CTM,17,1) AS INTEGER)=1)";
        // A carriage return, tabs and repeated blanks may stand between the words. They vanish
        // with the rewritten piece, while the blank before "=1" lies outside it and stays.
        QTest::addRow("spread over CR and tab") << "(X\rSUBRANGE (\t3  CAST\tINTEGER ) =1)"
                                                << "(CAST(substr(X,3,1) AS INTEGER) =1)";
        QTest::addRow("two in one text")
            << "(A.B SUBRANGE(1 CAST INTEGER) =1) OR (C SUBRANGE(1 CAST INTEGER) =1)"
            << "(CAST(substr(A.B,1,1) AS INTEGER) =1) OR (CAST(substr(C,1,1) AS INTEGER) =1)";
        QTest::addRow("varchar star") << "CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS VARCHAR(*)) AS TYPID"
                                      << "CAST(TOF_LINK_TYP_ENG.LTE_TYP_ID AS TEXT) AS TYPID";
        // Text inside apostrophes is data and must reach the database unchanged, even when it
        // looks like the two forms that are rewritten. The real test after the literal is still
        // converted.
        QTest::addRow("literal kept")
            << "WHERE ART_ARTICLE_NR = 'X SUBRANGE(1 CAST INTEGER) AS VARCHAR(*)' AND (A SUBRANGE(1 CAST INTEGER) =1)"
            << "WHERE ART_ARTICLE_NR = 'X SUBRANGE(1 CAST INTEGER) AS VARCHAR(*)' AND (CAST(substr(A,1,1) AS INTEGER) "
               "=1)";
        // Two apostrophes in a row stand for one inside a literal and do not end it. The Y part is
        // thus still data, and the rewrite starts again for Z after the closing apostrophe.
        QTest::addRow("doubled quote inside literal")
            << "WHERE N = 'it''s Y SUBRANGE(1 CAST INTEGER)' AND (Z SUBRANGE(4 CAST INTEGER) =1)"
            << "WHERE N = 'it''s Y SUBRANGE(1 CAST INTEGER)' AND (CAST(substr(Z,4,1) AS INTEGER) =1)";
        QTest::addRow("nothing to do") << "SELECT 1"
                                       << "SELECT 1";
    }
    void dialect() {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        QCOMPARE(CatalogueDialect::toSqliteDialect(sql), sqlite);
    }

    // These helpers return SQL in the catalogue's own dialect, SUBRANGE included, so their text
    // has to pass through toSqliteDialect before SQLite can run it. The callers' blanks and AS
    // names are added outside the helpers.
    void idioms() {
        using namespace CatalogueSql;
        QCOMPARE(CountryTest(QStringLiteral("LAT_CTM"), 2), QStringLiteral("(LAT_CTM SUBRANGE(2 CAST INTEGER) =1)"));
        // The last argument drops the blank before "=1". The meaning is the same, and the dialect
        // rewrite accepts both forms.
        QCOMPARE(CountryTest(QStringLiteral("LAT_CTM"), 2, false),
                 QStringLiteral("(LAT_CTM SUBRANGE(2 CAST INTEGER)=1)"));
        // MIN reduces the subquery to one value when several texts match. The alias number is 1
        // unless the caller passes another.
        QCOMPARE(QStringLiteral("  ") + DesignationText(QStringLiteral("TOF_SEARCH_TREE.STR_DES_ID"), 16) +
                     QStringLiteral(" AS TEXT "),
                 QStringLiteral(
                     "  (SELECT MIN(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS "
                     "TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND "
                     "((TOF_DESIGNATIONS1.DES_LNG_ID=16)) AND (TOF_DESIGNATIONS1.DES_ID = "
                     "TOF_SEARCH_TREE.STR_DES_ID))) AS TEXT "));
        // The third argument numbers the aliases, so that several such subqueries in one statement
        // can be told apart. The fourth, false, leaves out MIN.
        QVERIFY(DesignationText(QStringLiteral("X"), 4, 3, false)
                    .startsWith(QStringLiteral("(SELECT TOF_DES_TEXTS3.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS3 ")));
        // This form filters by language 16 and also by position 2 of the designation's own bit
        // string, using the same SUBRANGE test as CountryTest.
        QCOMPARE(
            QStringLiteral(" ") + CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), 16, 2) +
                QStringLiteral(" AS MODELAUTO, "),
            QStringLiteral(
                " (SELECT min(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_COUNTRY_DESIGNATIONS "
                "TOF_COUNTRY_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_COUNTRY_DESIGNATIONS1.CDS_TEX_ID) AND "
                "(TOF_COUNTRY_DESIGNATIONS1.CDS_LNG_ID = 16) AND "
                "(TOF_COUNTRY_DESIGNATIONS1.CDS_ID=TOF_MODELS.MOD_CDS_ID) "
                "AND (TOF_COUNTRY_DESIGNATIONS1.CDS_CTM SUBRANGE(2 CAST INTEGER) =1))) AS MODELAUTO, "));
    }

    void countryBits() {
        // Positions count from 1 at the left. Of the ids given, 1, 3 and 10 fit into ten places
        // and become "1", while 11, 0 and -1 lie outside and are ignored without an error.
        const QString bits = CountryBits::make({1, 3, 10, 11, 0, -1}, 10);
        QCOMPARE(bits, QStringLiteral("1010000001"));
        QVERIFY(CountryBits::isSet(bits, 1));
        QVERIFY(!CountryBits::isSet(bits, 2));
        QVERIFY(CountryBits::isSet(bits, 10));
        // A position outside the string, above its length or below 1, reads as not set. An empty
        // string therefore has no country set at all.
        QVERIFY(!CountryBits::isSet(bits, 11));
        QVERIFY(!CountryBits::isSet(bits, 0));
        QVERIFY(!CountryBits::isSet(QString(), 1));
    }

    // Both ends of a window are inclusive, so a width of 3 covers four ids, as in 0-3, and the
    // next window starts at 4. The expected text lists them as index:lower-upper.
    void windows_data() {
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<QString>("windows");
        // One id still needs one window: (5 - 5) / 3 + 1 = 1. Its upper end is lower plus width
        // and is not cut back to max.
        QTest::addRow("min = max") << qint64(5) << qint64(5) << qint64(3) << "0:5-8";
        QTest::addRow("empty range 0 to 0") << qint64(0) << qint64(0) << qint64(200) << "0:0-200";
        // The count is 9 / 3 + 1 = 4, though the third window, 8-11, already reaches 9. The last
        // one, 12-15, lies wholly beyond max and is still handed out.
        QTest::addRow("exact multiple") << qint64(0) << qint64(9) << qint64(3) << "0:0-3 1:4-7 2:8-11 3:12-15";
        // Here 999 / 200 gives 4, plus 1 makes five windows. The fifth, 805-1005, is needed to
        // reach 1000.
        QTest::addRow("ends by the max test")
            << qint64(1) << qint64(1000) << qint64(200) << "0:1-201 1:202-402 2:403-603 3:604-804 4:805-1005";
        QTest::addRow("one window beyond max") << qint64(0) << qint64(10) << qint64(3) << "0:0-3 1:4-7 2:8-11 3:12-15";
        QTest::addRow("width 5000") << qint64(100) << qint64(12000) << qint64(5000)
                                    << "0:100-5100 1:5101-10101 2:10102-15102";
    }
    void windows() {
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(qint64, width);
        QFETCH(QString, windows);
        IdWindowWalk walk(min, max, width);
        // The division drops the remainder, and the added 1 covers what is left over.
        QCOMPARE(walk.count(), int((max - min) / width + 1));
        QStringList got;
        // Holds the first id not yet covered. Each window must begin exactly there, and after the
        // loop it has to be past max, or ids at the end would be missed.
        qint64 covered = min;
        while (walk.hasNext()) {
            const auto w = walk.next();
            QCOMPARE(w.lower, covered); // no gap, no overlap
            covered = w.upper + 1;
            got << QStringLiteral("%1:%2-%3").arg(w.index).arg(w.lower).arg(w.upper);
        }
        QCOMPARE(got.join(QLatin1Char(' ')), windows);
        QVERIFY(covered > max);
    }

    // Each item is an id and whether it is ticked; onlySelected is the separate switch for the
    // whole filter. An empty clause means that the query is not narrowed.
    void inList_data() {
        QTest::addColumn<QList<CatalogueSql::SelectionItem>>("items");
        QTest::addColumn<bool>("onlySelected");
        QTest::addColumn<QString>("clause");
        using I = CatalogueSql::SelectionItem;
        const QList<I> some = {{3, true}, {4, false}, {11, true}};
        // The clause starts with " AND (" so it can be added straight to an existing condition.
        // The ids keep the order of the list.
        QTest::addRow("some ticked") << some << true << " AND (ART_SUP_ID IN (3, 11))";
        QTest::addRow("box not ticked") << some << false << "";
        // With nothing ticked the filter is left out, so all rows come through and no empty IN
        // list is written.
        QTest::addRow("none ticked") << QList<I>{{3, false}, {4, false}} << true << "";
        // Ticking everything also leaves the filter out, which keeps the query short.
        QTest::addRow("all ticked") << QList<I>{{3, true}, {4, true}} << true << "";
        QTest::addRow("one of two") << QList<I>{{3, false}, {4, true}} << true << " AND (ART_SUP_ID IN (4))";
        QTest::addRow("empty list") << QList<I>{} << true << "";
    }
    void inList() {
        QFETCH(QList<CatalogueSql::SelectionItem>, items);
        QFETCH(bool, onlySelected);
        QFETCH(QString, clause);
        // InClause gets the column and what SelectedIds returns, but not the items. The cases of
        // all ticked and of the switch being off must therefore be settled in SelectedIds.
        QCOMPARE(CatalogueSql::InClause(QStringLiteral("ART_SUP_ID"), CatalogueSql::SelectedIds(items, onlySelected)),
                 clause);
    }

    void integerText() {
        bool ok = false;
        QCOMPARE(CatalogueSql::IntegerText(QStringLiteral(" 42 "), &ok), QStringLiteral("42"));
        QVERIFY(ok);
        // The leading 1 is not accepted on its own: text that is not a whole number gives an empty
        // result and sets ok to false. Callers have to look at ok before they put the result into
        // SQL.
        QCOMPARE(CatalogueSql::IntegerText(QStringLiteral("1) OR (1=1"), &ok), QString());
        QVERIFY(!ok);
        QCOMPARE(CatalogueSql::IntegerText(QStringLiteral("-7"), &ok), QStringLiteral("-7"));
        QVERIFY(ok);
    }
};

// The class has Q_OBJECT and lives in a .cpp, so the .moc include below must follow it; without
// that include its meta-object code would be missing at link time.
TARVELO_TEST_GUILESS_MAIN(TestCatalogueSql)
} // namespace catalogue_sql
#include "TestCatalogueSql.moc"
