// The parts table's queries on the small demo catalogue with a few articles of the test's own,
// read the way the program reads every catalogue: through ODBC.
#include "DemoCatalogue.h"
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "StopSweep.h"
#include "TableContract.h"
#include "TestMain.h"
#include "main/ExportTables.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportRun.h"
#include "export/tables/MainTableParts.h"

#include <QtTest>

#include <algorithm>
#include <set>

namespace main_table_parts_catalogue {

using namespace DemoCatalogue::Ids;

namespace {

// Ten one-character flags, stored in the last column of articles, look-up numbers, criteria,
// prices and statuses to say where the row holds. A row counts for a country by the flag at that
// country's position: GermanyOnly has ones in the first and sixth places, RussiaOnly in the
// second, so the two share none and a RussiaOnly row stays out of a run for Germany.
const QString All = QStringLiteral("1111111111");
const QString RussiaOnly = QStringLiteral("0100000000");
const QString GermanyOnly = QStringLiteral("1000010000");

// Articles from 1001 on, far above the demo's 300; their own brands, texts and criteria.
class PartsFixture {
public:
    // The constructor does all the work: it writes the rows and keeps nothing that later tests
    // need, so the object may be dropped at once while the rows stay in the catalogue. Expected
    // bytes throughout the tests are built from these values, so a changed number, text or flag
    // here has to be followed there.
    explicit PartsFixture(DemoCatalogueFixture& catalogue) : m_catalogue(catalogue) {
        // One transaction spans all the inserts up to the COMMIT at the end, so the rows of the
        // fixture become visible to other connections together.
        exec("BEGIN");
        // Brand and supplier share id and name. The apostrophes in the first name are deliberate:
        // finished cells must show them as backticks, while queries such as the one in filters or
        // the cross codes still return them as stored.
        for (auto [id, brand] : {std::pair{901, "FIX 'B'"}, {902, "VAG"}, {903, "BMW"}}) {
            exec("INSERT INTO TOF_BRANDS VALUES (?, ?)", {id, brand});
            exec("INSERT INTO TOF_SUPPLIERS VALUES (?, ?)", {id, brand});
        }
        // Has English and Russian texts but no German one. The ids come from m_next: this
        // designation is 990001 with texts 990002 and 990003, and the next call starts at 990004.
        // Inserting another call in between shifts the later ids.
        const int padName = designation({{English, "Brake pad"}, {Russian, "Колодка"}});
        const int setOf4 = designation({{English, "set of 4"}});
        // Both designations are set, so the product name joins them, the complete one first:
        // "Brake pad" and "set of 4" give "Brake pad set of 4". Article 1002 passes 0 for the
        // first one, stored as NULL, and is plain "Brake pad".
        article(1001, "AB-1", 901, setOf4, padName, All);
        article(1002, "AB-2", 901, 0, padName, All);
        // Takes brand 1, which this fixture does not add, and has no look-up numbers, criteria or
        // prices. It is the article that shows what empty cells look like and that a GermanyOnly
        // row is found for Germany.
        article(1003, "C'3", 1, 0, padName, GermanyOnly);
        article(1004, "RU-4", 901, 0, padName, RussiaOnly);

        // Numbers of 1001: own, two trade numbers (only sort 1 is USERNUMBER), originals of two
        // makers and one without a brand, a non-original, an EAN, and one not for Germany.
        lookup(1001, "AB1", "1", 901, "AB-1");
        // Sort 2 keeps this number out of the user number cell, which holds T-1001, yet it still
        // appears among the cross codes as VAG[=>]U2.
        lookup(1001, "U2", "2", 902, "U 2", 2);
        lookup(1001, "T1001", "2", 901, "T-1001");
        // Inserted before the number of brand 902 on purpose: the cross codes must list 902 ahead
        // of 903, so a result in insertion order would be noticed.
        lookup(1001, "34116761244", "3", 903, "34 11 6 761 244");
        lookup(1001, "1J0698151A", "3", 902, "1J0 698 151 A");
        // Brand 998 is not inserted above, so the number has no brand name to print and comes out
        // as [=>]NOBRAND1, after the two originals whose brands are known.
        lookup(1001, "NOBRAND1", "3", 998, "NOBRAND1");
        lookup(1001, "X1001", "4", 901, "X-1001");
        // Kind 5 fills the EAN cell and must not turn up among the cross codes.
        lookup(1001, "4006633123456", "5", 901, "4006633123456");
        // An original number like the ones above except for its flags; its absence from the
        // expected cross codes shows that the country is checked per number and not just per
        // article.
        lookup(1001, "RU1", "3", 902, "RU1", 1, RussiaOnly);
        lookup(1002, "AB2", "1", 901, "AB-2");

        const int normal = designation({{English, "Normal"}});
        exec("INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (1001, ?, ?)", {normal, All});

        // Criteria of 1001: a value, and a key value; of 1002 the awkward ones.
        const int width = criterion(9001, designation({{English, "Width"}, {German, "Breite"}}));
        // Named in English but not in German, although its key value below has a German text. In a
        // German run the whole line is left out, so 1001 keeps just Breite[=>]120.
        const int side = criterion(9002, designation({{English, "Side"}}));
        const int front = designation({{English, "front"}, {German, "vorn"}});
        // The value comes either as raw text in the third column or as a designation id in the
        // fourth. Here the raw '120' is used; the next insert leaves it NULL and points at the
        // designation of "front". The 1 and 2 that follow give the order of the lines.
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1001, ?, '120', NULL, 1, ?)", {width, All});
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1001, ?, NULL, ?, 2, ?)", {side, front, All});
        // Two different ways of lacking a name. Criterion 9003 has a designation without an
        // English text, and its line is dropped in English; criterion 9004 has no designation at
        // all, and its line stays with an empty name, as [=>]raw.
        const int germanOnly = criterion(9003, designation({{German, "Nur deutsch"}}));
        const int nameless = criterion(9004, 0);
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1002, ?, 'x', NULL, 1, ?)", {germanOnly, All});
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1002, ?, 'raw', NULL, 2, ?)", {nameless, All});
        exec("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (1002, ?, '7', NULL, 3, ?)", {width, RussiaOnly});

        // Prices: 1001 in two currencies for Germany, 1002 in one.
        exec("INSERT INTO TOF_PRICES VALUES (1001, 1250, 'EUR', NULL, NULL, ?)", {All});
        // The second currency makes a second price column for the whole table. Article 1002 has no
        // USD price, so its row ends in 990; with the last cell empty.
        exec("INSERT INTO TOF_PRICES VALUES (1001, 1400, 'USD', NULL, NULL, ?)", {All});
        exec("INSERT INTO TOF_PRICES VALUES (1002, 990, 'EUR', NULL, NULL, ?)", {All});

        // Group and generic-article links: 1001 in group 9101 (through GA 9201); 1003 has GA 9202.
        exec("INSERT INTO TOF_SEARCH_TREE VALUES (9101, NULL, 1, 1, NULL, 1)");
        // The group filter has to walk from group 9101 to generic article 9201 and from there to
        // the article. The link of 1003 below sits in another table, TOF_LINK_ART_GA, which is the
        // one behind the generic-article filter's expected result.
        exec("INSERT INTO TOF_LINK_GA_STR VALUES (9101, 9201)");
        exec("INSERT INTO TOF_LINK_ART VALUES (990001, 1001, 9201, ?)", {All});
        exec("INSERT INTO TOF_LINK_ART_GA VALUES (1003, 9202)");
        exec("COMMIT");
    }

private:
    void exec(const QString& sql, const QVariantList& values = {}) { m_catalogue.exec(sql, values); }
    // Writes one designation with a text row per language and returns the designation's id.
    // Designation and text ids are drawn from the same counter, so they cannot collide with each
    // other; the caller keeps the returned id for the rows that refer to it.
    int designation(const QList<std::pair<int, const char*>>& texts) {
        const int des = m_next++;
        for (const auto& [language, text] : texts) {
            const int tex = m_next++;
            exec("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)", {tex, QString::fromUtf8(text)});
            exec("INSERT INTO TOF_DESIGNATIONS VALUES (?, ?, ?)", {des, language, tex});
        }
        return des;
    }
    // A des of 0 means no name and is stored as NULL, not as an id that leads nowhere. The id is
    // handed back so that the call can be used inline when the article's criteria are inserted.
    int criterion(int id, int des) {
        exec("INSERT INTO TOF_CRITERIA VALUES (?, ?, NULL, NULL, 'A')", {id, des ? QVariant(des) : QVariant()});
        return id;
    }
    void article(int id, const char* number, int sup, int des, int completeDes, const QString& ctm) {
        exec("INSERT INTO TOF_ARTICLES VALUES (?, ?, ?, ?, ?, ?)",
             {id, number, sup, des ? QVariant(des) : QVariant(), completeDes, ctm});
    }
    // The search form and the display form of a number are stored side by side, such as T1001 and
    // T-1001. The cross codes print the first, the user number cell the second. The defaults, sort
    // 1 and flags for every country, describe an ordinary number; calls that differ say so.
    void lookup(int art, const char* search, const char* kind, int brand, const char* display, int sort = 1,
                const QString& ctm = All) {
        exec("INSERT INTO TOF_ART_LOOKUP VALUES (?, ?, ?, ?, ?, ?, ?)", {art, search, kind, brand, display, sort, ctm});
    }

    DemoCatalogueFixture& m_catalogue;
    int m_next = 990001;
};

} // namespace

// Tests share one catalogue, and Qt Test runs the slots in the order they are declared. Two of the
// later ones add rows of their own (articles from 6001, criteria of 7001 to 7003) that remain for
// the tests after them. Ids from 5001 to 5201 must stay unused, since several tests take that
// range as the empty one.
class TestMainTablePartsCatalogue : public QObject {
    Q_OBJECT
private:
    // Must be declared before m_cs: members are initialised in declaration order, and the
    // connection string is asked of the finished fixture.
    DemoCatalogueFixture m_catalogue;
    const QString m_cs = m_catalogue.connectionString();

    // Builds a run by hand, without a cursor, so no currency columns are read for it. Tests that
    // need price cells call preparePartsRun instead. Language and country are fixed to English and
    // Germany; a test in another language changes the field afterwards.
    PartsRun run(const PartsOptions& o = {}) const {
        PartsRun r;
        r.options = o;
        r.filters = partsFilters(o);
        r.language = English;
        r.country = Germany;
        return r;
    }
    // Article id -> row bytes of one window.
    QMap<qint64, QByteArray> rows(const PartsRun& r, ExportTestContext& t, qint64 lo = 1001, qint64 hi = 1201) {
        // The default window of 1001 to 1201 spans 201 ids, as the other windows here do. The
        // look-ups are loaded into w before the articles are read, because partsRow takes the
        // numbers, criteria and prices of an article from there. The map sorts by id and a
        // repeated id would overwrite the earlier row, so neither row order nor duplicates are
        // visible in the result.
        CatalogueConnection c(m_cs);
        CatalogueQuery articles(c);
        PartsWindow w;
        w.lo = lo;
        w.hi = hi;
        loadPartsWindow(r, *queryCursor(c), w);
        articles.open(partsWindowQuery(r.filters, r.language, r.country, lo, hi));
        QMap<qint64, QByteArray> out;
        for (; !articles.eof(); articles.next())
            out.insert(articles.row().integer(0), partsRow(r, w, articles.row(), t.ctx));
        return out;
    }

private slots:
    // Qt Test calls this once, ahead of the other slots. The fixture object ends with the
    // function; its committed rows remain in m_catalogue.
    void initTestCase() {
        PartsFixture fixture(m_catalogue);
    }

    // The article with numbers of every kind, a status and two criteria, through every look-up.
    void fullArticle() {
        ExportTestContext t;
        PartsOptions o;
        o.withImageName = false;
        o.crossKinds = {true, true, true};
        o.withPrices = true;
        // Prepared with a cursor because the price columns depend on data: the currencies found
        // for Germany, EUR and USD, become the last two header cells and fix the order of the
        // price cells in the rows.
        const PartsRun r = preparePartsRun(o, English, Germany, *queryCursor(m_cs));
        QCOMPARE(partsHeader(r.options, r.currencies),
                 MainPartsHeaderStart + ";QVR_ART_ID;ADDITIONAL_DATA;ART_CROSS;\"EUR\";\"USD\"");
        const QMap<qint64, QByteArray> got = rows(r, t);
        // 1004 is not sold in Germany.
        QCOMPARE(got.keys(), (QList<qint64>{1001, 1002, 1003}));
        // Follows one article through the look-ups: AB1 is its own number in search form and AB-1
        // the article number as stored, then come user number, EAN and status. Criteria and cross
        // codes are multi-line cells, joined by a line feed with none after the last line. U 2 and
        // RU1 appear nowhere in display form or for Germany respectively.
        QCOMPARE(got.value(1001),
                 QByteArray("\"Brake pad set of 4\";901;\"FIX `B`\";\"AB1\";\"AB-1\";\"T-1001\";\"4006633123456\";"
                            "\"Normal\";1001;\"Width[=>]120\nSide[=>]front\";"
                            "\"FIX `B`[=>]T1001\nVAG[=>]U2\nVAG[=>]1J0698151A\nBMW[=>]34116761244\n[=>]NOBRAND1\n"
                            "FIX `B`[=>]X1001\";1250;1400"));
        // Trade numbers come first, originals by brand id; a brand-less number starts with the marker.
        // 1002: a nameless criterion keeps its value; one named only in German is left out.
        QCOMPARE(got.value(1002), QByteArray("\"Brake pad\";901;\"FIX `B`\";\"AB2\";\"AB-2\";\"\";\"\";\"\";1002;"
                                             "\"[=>]raw\";\"\";990;"));
        QVERIFY(t.log.lines.isEmpty());
    }

    // The whole table through the driver: main and criteria series, prices, the log's amount.
    void runThroughTheDriver() {
        ExportTestContext t;
        // Hands out a new cursor on the demo catalogue whatever route is asked for, so the table
        // under test reads the same rows as the direct queries in the other tests.
        t.catalogue.cursors = [this](CatalogueRoute) { return queryCursor(m_cs); };
        t.ids.art.min = 1001;
        t.ids.art.max = 1004;
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("10");
        // Moves the criteria out of the main table into a series of their own. The main header
        // expected below therefore has no ADDITIONAL_DATA column, and with withCross off it has no
        // ART_CROSS either.
        o.criteriaAsFile = true;
        o.withCross = false;
        o.withPrices = true;
        ExportMainTableParts(o, English, Germany, t.ctx);
        QCOMPARE(t.outputFiles(),
                 (QStringList{QStringLiteral("MainTablePartsCRI_1.csv"), QStringLiteral("MainTableParts_1.csv")}));
        const QByteArray header = MainPartsHeaderStart + ";QVR_ART_ID;\"EUR\";\"USD\"\r\n";
        QByteArray main = readBytes(t.out(QStringLiteral("MainTableParts_1.csv")));
        QVERIFY2(main.startsWith(header), main.constData());
        main = main.mid(header.size());
        // Rows end in CR LF while line breaks inside cells are bare line feeds, so counting CR LF
        // counts rows: 1001, 1002 and 1003, without 1004, which is in the range but not sold in
        // Germany.
        QCOMPARE(main.count("\r\n"), 3);
        QVERIFY(main.contains(";1001;1250;1400\r\n"));
        QVERIFY(main.contains(";1002;990;\r\n"));
        // One line per criterion, with the article's brand and numbers repeated on it. Article
        // 1003 has no criteria and so no line, and the criteria without an English name or for
        // Russia alone are missing here too.
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTablePartsCRI_1.csv"))),
                 CriteriaPartsHeader + "\r\n" +
                     "1001;\"FIX `B`\";\"AB1\";\"AB-1\";\"T-1001\";\"Width\";\"120\"\r\n"
                     "1001;\"FIX `B`\";\"AB1\";\"AB-1\";\"T-1001\";\"Side\";\"front\"\r\n"
                     "1002;\"FIX `B`\";\"AB2\";\"AB-2\";\"\";\"\";\"raw\"\r\n");
        QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
        QCOMPARE(t.log.lines.filter(QStringLiteral("[error:")), QStringList());
    }

    // The id list: articles not on it give no row and no criteria line; a range without articles
    // leaves no file of either series.
    void idListAndEmptyTable() {
        ExportTestContext t;
        t.catalogue.cursors = [this](CatalogueRoute) { return queryCursor(m_cs); };
        t.ids.art.min = 1001;
        t.ids.art.max = 1004;
        // The range still spans 1001 to 1004; the mark on 1002 is what narrows the output.
        // Articles 1001 and 1003 would otherwise give rows, as the previous test shows.
        t.ids.art.prepare(1004);
        t.ids.art.mark(1002);
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("10");
        o.criteriaAsFile = true;
        ExportMainTableParts(o, English, Germany, t.ctx);
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTablePartsCRI_1.csv"))),
                 CriteriaPartsHeader + "\r\n1002;\"FIX `B`\";\"AB2\";\"AB-2\";\"\";\"\";\"raw\"\r\n");
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTableParts_1.csv"))).count("\r\n"), 2);
        QVERIFY(t.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));

        // A second context, so that leftover files and log lines of the first run cannot blur the
        // result. The options are reused with prices on: price columns exist for Germany, yet a
        // header alone must not create a file, and the amount is still logged as 0.
        ExportTestContext empty;
        empty.catalogue.cursors = [this](CatalogueRoute) { return queryCursor(m_cs); };
        empty.ids.art.min = 5001;
        empty.ids.art.max = 5100;
        o.withPrices = true;
        ExportMainTableParts(o, English, Germany, empty.ctx);
        QCOMPARE(empty.outputFiles(), QStringList());
        QVERIFY(empty.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
    }

    // The shop variant goes out under its own stem with the run's date.
    void shopRun() {
        ExportTestContext t;
        t.catalogue.cursors = [this](CatalogueRoute) { return queryCursor(m_cs); };
        t.ids.art.min = 1001;
        t.ids.art.max = 1001;
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("10");
        o.shop = true;
        o.withCross = false;
        // Without the UPC option the expected header has no such column, and with the HTML form
        // off the description is plain text: the heading, a line break, then name and value pairs
        // each followed by a comma, as in "Width 120, Side front,".
        o.shopOptions.withUpc = false;
        o.shopOptions.htmlDescription = false;
        o.shopOptions.criteriaHeading = QStringLiteral("Criteria");
        ExportMainTableParts(o, English, Germany, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("MainTableParts_CRM_1.csv")});
        // The window reaches 1002 and 1003 too; the first row is 1001's.
        QVERIFY(readBytes(t.out(QStringLiteral("MainTableParts_CRM_1.csv")))
                    .startsWith(
                        "SKU;MANUFACTURER;MODEL;NAME;DESCRIPTION;STATUS;META_KEYWORD;PRODUCT_TAGS;DATA_AVAILABLE\r\n"
                        "\"1001\";\"FIX `B`\";\"FIX `B` AB-1\";\"FIX `B` AB-1 - Brake pad\";"
                        "\"Criteria\r\nWidth 120, Side front,\";1;\"FIX `B`,AB-1\";\"ID1001,FIX `B`,AB-1,AB1\";"
                        "\"2026-12-14\"\r\n"));
    }

    // A main part and a criteria part each close right after their N-th line, inside a window.
    void partsCutAfterTheirNthLine() {
        ExportTestContext t;
        FakeCatalogue c;
        // The fake recognises a query by a piece of its text: CRITERIA_DES_TEXT for the criteria,
        // AS N1 for the articles of a window. Any other query gets an empty result. If the wording
        // of those columns changes in the real queries, this test loses its rows.
        c.answer = [](const QString& sql) {
            FakeCatalogue::Rows rows;
            const bool criteria = sql.contains(QLatin1String("CRITERIA_DES_TEXT"));
            if (!criteria && !sql.contains(QLatin1String(" AS N1")))
                return rows;
            // One more than the 300 rows per part, with one criterion per article, so that both
            // series have to open a second part for article 301 alone.
            for (int id = 1; id <= 301; ++id) {
                const QByteArray n = QByteArray::number(id);
                if (criteria)
                    rows.push_back(ValuesRow{{"ARTID", n}, {"CRITERIA_DES_TEXT", "W"}, {"CRITERIA_VALUE_TEXT", n}});
                else
                    rows.push_back(ValuesRow{{"N1", n},
                                             {"N2", "A"},
                                             {"N3", "P"},
                                             {"N4", ""},
                                             {"N5", "A"},
                                             {"BRAND", "B"},
                                             {"STATUSPRODUCT", ""},
                                             {"BRANDID", "1"},
                                             {"ADDITIONALNAME", ""},
                                             {"USERNUMBER", ""}});
            }
            return rows;
        };
        c.install(t.ctx);
        t.ids.art.min = 1;
        t.ids.art.max = 1; // one window, which the fake fills with 301 articles
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("300");
        o.criteriaAsFile = true;
        o.withCross = false;
        ExportMainTableParts(o, English, Germany, t.ctx);
        // Line counts include the header: 300 rows plus 1 make 301 here, and the second part has
        // its own header and the one remaining row, which makes 2. A cut one row early or late
        // would change both numbers.
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTableParts_1.csv"))).count("\r\n"), 301);
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTableParts_2.csv"))).count("\r\n"), 2);
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTablePartsCRI_1.csv"))).count("\r\n"), 301);
        QCOMPARE(readBytes(t.out(QStringLiteral("MainTablePartsCRI_2.csv"))),
                 CriteriaPartsHeader + "\r\n301;\"B\";\"A\";\"A\";\"\";\"W\";\"301\"\r\n");
        // The fake counts results that are still open; cutting parts in the middle of a window
        // must not leave one behind.
        QCOMPARE(c.openResults, 0);
    }

    // A failing currency query ends the table before any file, with the unknown-error line.
    void currencyQueryFails() {
        ExportTestContext t;
        FakeCatalogue c;
        // Every query throws here, and with prices on the currencies are wanted before anything is
        // written. The return type is spelled out because a lambda that just throws would
        // otherwise be deduced as returning void.
        c.answer = [](const QString&) -> FakeCatalogue::Rows { throw CatalogueError(QStringLiteral("no prices")); };
        c.install(t.ctx);
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("300");
        o.withPrices = true;
        ExportMainTableParts(o, English, Germany, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList());
        // The first three log lines are skipped and the rest compared as a whole, so nothing may
        // follow the error line. The exception must not leave ExportMainTableParts: it ends as its
        // message and the line that names the table.
        QCOMPARE(t.log.lines.mid(3), (QStringList{QStringLiteral("CatalogueError : no prices"),
                                                  QStringLiteral("   [error:ExportMainTableParts] Unknown error. "
                                                                 "Skipping process of exporting tables parts.")}));
    }

    // Runs the shared table check on a single hand-made article. Criteria and cross codes are
    // switched off, so the row needs just the columns of the article itself, under the names the
    // table reads them by.
    void contract() {
        PartsRun r = run();
        r.options.withCriteria = false;
        r.options.withCross = false;
        checkTableContract(mainTablePartsExport(r), r.options,
                           ValuesRow{{"N1", "1"},
                                     {"N2", "A"},
                                     {"N3", "P"},
                                     {"N4", ""},
                                     {"N5", "A"},
                                     {"BRAND", "B"},
                                     {"STATUSPRODUCT", ""},
                                     {"BRANDID", "1"},
                                     {"ADDITIONALNAME", ""},
                                     {"USERNUMBER", ""}});
    }

    // The run calls the table for item 2 with the options its registry row read.
    void registryRow() {
        // Looks the table up by its stem and not by position, so the order of the registry is
        // free. The check against end() has to come before it is used; QVERIFY leaves the function
        // when it fails.
        const std::vector<ExportRunEntry> entries = exportTables();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [](const ExportRunEntry& e) { return e.stem == QLatin1String("MainTableParts"); });
        QVERIFY(it != entries.end());
        QCOMPARE(it->items, std::vector<int>{ItemMainTableParts});
        QCOMPARE(it->tag, QStringLiteral("ExportMainTableParts"));

        // The run loads the article range, then the table writes it.
        ExportTestContext t;
        t.catalogue.cursors = [this](CatalogueRoute) { return queryCursor(m_cs); };
        // Stands in for the queries that ask for a single value: one containing MIN( gets 1001 and
        // any other 1004. That gives the run the same article range the driver tests set by hand,
        // and hence the same three articles.
        ExportRun run(
            t.ctx, [](const QString& sql) { return QVariant(sql.contains(QLatin1String("MIN(")) ? 1001 : 1004); },
            exportTables());
        ExportRunOptions o;
        o.connected = true;
        o.exportCountryId = Germany;
        o.exportLanguageId = English;
        o.ticked[ItemMainTableParts] = true;
        PartsOptions parts;
        parts.rowsPerPart = QStringLiteral("10");
        // With criteria off the amount is still 3, which shows that it counts articles and not
        // criteria lines. The options reach the table through the key given to setTable, the way a
        // run passes them on.
        parts.withCriteria = false;
        o.setTable(MainTablePartsKey, parts);
        QCOMPARE(run.run(o), ExportRun::Result::Done);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("MainTableParts_1.csv")});
        QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
    }

    // The window form of the cross codes gives each article what its own query gives.
    void crossCodesPerArticleAndPerWindow_data() {
        QTest::addColumn<CrossKinds>("kinds");
        QTest::addColumn<QByteArray>("text");
        // The three flags stand for trade numbers, originals and non-originals, in that order, as
        // the expected texts of the rows below show. With none of them set the text is empty, but
        // the window must still report itself as loaded.
        QTest::addRow("none ticked") << CrossKinds{false, false, false} << QByteArray();
        QTest::addRow("originals") << CrossKinds{false, true, false}
                                   << QByteArray("VAG[=>]1J0698151A\nBMW[=>]34116761244\n[=>]NOBRAND1");
        QTest::addRow("trade and non-original")
            << CrossKinds{true, false, true} << QByteArray("FIX `B`[=>]T1001\nVAG[=>]U2\nFIX `B`[=>]X1001");
    }
    void crossCodesPerArticleAndPerWindow() {
        QFETCH(CrossKinds, kinds);
        QFETCH(QByteArray, text);
        const auto q = queryCursor(m_cs);
        // Reads the numbers of one article with a query of its own; the window below reads 1001 to
        // 1201 in one go and is then asked for the same article. Both must agree on order and on
        // the missing brand as well.
        QByteArray one = GetArticleCrossCodes(*q, 1001, Germany, kinds);
        WindowCrossCodes window;
        window.load(*q, Germany, crossKindsText(kinds), 1001, 1201);
        QVERIFY(window.isLoaded());
        // This comparison has to stay ahead of the next one: replace changes the byte array in
        // place, and afterwards it would hold backticks where the window's text has apostrophes.
        QCOMPARE(window.text(1001), one);
        // The brand as the catalogue has it: cleaning is the cell's business.
        QCOMPARE(one.replace('\'', '`'), text);
    }

    // Criteria read by ids with cached texts give what the joining query gives, in every language:
    // a criterion without a row or without a name, names and key values missing in the language,
    // a key value missing from the catalogue, a pair given twice, NULL beside an empty value.
    void criteriaByIdsAsTheJoiningQuery_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("named"); // criteria of 7002 named in the language
        // Article 7002 has criteria 9101 and 9102. The first is named in English and German (left,
        // links), the second in German alone (rechts), and neither in Russian, which gives the
        // counts 1, 2 and 0.
        QTest::addRow("English") << int(English) << 1;
        QTest::addRow("German") << int(German) << 2;
        QTest::addRow("Russian") << int(Russian) << 0;
    }
    void criteriaByIdsAsTheJoiningQuery() {
        QFETCH(int, language);
        QFETCH(int, named);
        // Qt Test calls the function once per data row, and the three languages share one
        // catalogue. The flag lets the first call insert the rows; without it the second would
        // insert them all again.
        static bool added = false;
        if (!added) {
            added = true;
            // Article 7001 collects the awkward cases in order of their sort numbers: a plain
            // value, an unknown criterion 9999, a key value with a raw value beside it, a key
            // value named in German alone, the first pair repeated, a key value 995777 that does
            // not exist, NULL and then an empty value under an unnamed criterion, and no criterion
            // at all. 7003 has flags for no country. The criteria need no article rows, as the
            // lists are loaded by id range.
            const QStringList statements = {
                "INSERT INTO TOF_DES_TEXTS VALUES (995101, 'left')",
                "INSERT INTO TOF_DES_TEXTS VALUES (995102, 'links')",
                "INSERT INTO TOF_DES_TEXTS VALUES (995103, 'rechts')",
                "INSERT INTO TOF_DESIGNATIONS VALUES (995001, 4, 995101)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (995001, 1, 995102)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (995002, 1, 995103)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (995003, 4, 995999)", // its text is missing
                "INSERT INTO TOF_CRITERIA VALUES (9101, 995001, NULL, NULL, 'K')",
                "INSERT INTO TOF_CRITERIA VALUES (9102, 995002, NULL, NULL, 'K')",
                "INSERT INTO TOF_CRITERIA VALUES (9103, 995888, NULL, NULL, 'K')", // no such designation
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9101, '5', NULL, 1, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9999, 'orphan', NULL, 2, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9101, 'raw', 995001, 3, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9101, 'kept', 995002, 4, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9101, '5', NULL, 5, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9102, 'r', 995777, 6, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9103, NULL, NULL, 7, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, 9103, '', NULL, 8, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7001, NULL, 'x', 995003, 9, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7002, 9101, '1', NULL, 2, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7002, 9102, '2', NULL, 1, '1111111111')",
                "INSERT INTO TOF_ARTICLE_CRITERIA VALUES (7003, 9101, '3', NULL, 1, '0000000000')",
            };
            for (const QString& sql : statements)
                m_catalogue.exec(sql);
        }
        const auto cursor = queryCursor(m_cs);
        // Lives across the three windows of one language, so texts remembered from an earlier
        // window are used by the later ones. It is made anew for each data row, hence nothing
        // carries over between languages.
        CriteriaTexts texts;
        // The first window holds the fixture's criteria, the second the cases added above, the
        // third none.
        for (auto [lo, hi] : {std::pair{1001, 1201}, std::pair{7001, 7010}, std::pair{5001, 5201}}) {
            WindowCriteriaList joined, byIds;
            joined.load(*cursor, language, Germany, lo, hi);
            texts.loadWindow(*cursor, language, Germany, lo, hi, byIds);
            QVERIFY(byIds.isLoaded());
            // Goes through every id of the window, including those without criteria, so a line
            // filed under the wrong article would show as well as a missing one.
            for (qint64 id = lo; id <= hi; ++id)
                QVERIFY2(ArticleCriteriaText(byIds.entries(id)) == ArticleCriteriaText(joined.entries(id)),
                         qPrintable(QStringLiteral("%1: %2 instead of %3")
                                        .arg(id)
                                        .arg(QString::fromLatin1(ArticleCriteriaText(byIds.entries(id))),
                                             QString::fromLatin1(ArticleCriteriaText(joined.entries(id))))));
        }
        WindowCriteriaList cases;
        texts.loadWindow(*cursor, language, Germany, 7001, 7010, cases);
        // Guards the comparison above: two empty texts are equal too, so the article with the
        // special cases must give something in each of the languages.
        QVERIFY(!ArticleCriteriaText(cases.entries(7001)).isEmpty());
        // Each criterion ends in a line feed here, so counting them counts the lines that
        // survived.
        QCOMPARE(ArticleCriteriaText(cases.entries(7002)).count('\n'), named);
    }

    void criteriaWindow() {
        const auto cursor = queryCursor(m_cs);
        CatalogueCursor& q = *cursor;
        WindowCriteriaList list;
        list.load(q, English, Germany, 1001, 1201);
        // The text ends in a line feed, unlike the finished cell in fullArticle, where the last
        // one is gone.
        QCOMPARE(ArticleCriteriaText(list.entries(1001)), QByteArray("Width[=>]120\nSide[=>]front\n"));
        QCOMPARE(ArticleCriteriaText(list.entries(1003)), QByteArray());
        // German names where they exist; the Russian-only criterion of 1002 stays out.
        list.load(q, German, Germany, 1001, 1201);
        QCOMPARE(ArticleCriteriaText(list.entries(1001)), QByteArray("Breite[=>]120\n"));
        QCOMPARE(ArticleCriteriaText(list.entries(1002)), QByteArray("Nur deutsch[=>]x\n[=>]raw\n"));
        // A window without criteria is loaded, and empty.
        list.load(q, English, Germany, 5001, 5201);
        QVERIFY(list.isLoaded());
        QVERIFY(list.entries(5001).empty());
    }

    void prices() {
        const auto cursor = queryCursor(m_cs);
        CatalogueCursor& q = *cursor;
        // The loaded columns decide both the header and the order of the price cells, so the same
        // object has to be passed when prices are loaded and when cells are made.
        const CurrencyColumns germany = CurrencyColumns::load(q, Germany);
        QCOMPARE(germany.headerCells(), QByteArray("\"EUR\";\"USD\""));
        const CurrencyColumns greece = CurrencyColumns::load(q, Greece);
        WindowPrices p;
        p.load(q, germany, Germany, 1001, 1201);
        QCOMPARE(p.cells(germany, 1001), QByteArray(";1250;1400"));
        // Every column brings its own leading semicolon, priced or not: 990 in EUR and nothing in
        // USD give ;990; and an article without prices gives ;; so that rows stay aligned with the
        // header.
        QCOMPARE(p.cells(germany, 1002), QByteArray(";990;"));
        QCOMPARE(p.cells(germany, 1003), QByteArray(";;"));
        QVERIFY(greece.count() >= 1); // the demo's EUR prices hold for Europe
    }

    // Filters: only the ticked brands, groups or generic articles, and no filter when every or no
    // item is ticked.
    void filters_data() {
        // Selects what is filtered: 0 for brands, 1 for groups, 2 for generic articles.
        QTest::addColumn<int>("which");
        QTest::addColumn<QList<CatalogueSql::SelectionItem>>("items");
        QTest::addColumn<QList<qint64>>("ids");
        const QList<qint64> every{1001, 1002, 1003};
        // The unticked second item matters. It makes the selection partial, and a list with every
        // item ticked is treated as no filter, as the row for all brands shows.
        QTest::addRow("brand 901") << 0 << QList<CatalogueSql::SelectionItem>{{901, true}, {1, false}}
                                   << QList<qint64>{1001, 1002};
        QTest::addRow("brand 1") << 0 << QList<CatalogueSql::SelectionItem>{{901, false}, {1, true}}
                                 << QList<qint64>{1003};
        QTest::addRow("all brands ticked") << 0 << QList<CatalogueSql::SelectionItem>{{901, true}, {1, true}} << every;
        QTest::addRow("group 9101") << 1 << QList<CatalogueSql::SelectionItem>{{9101, true}, {1, false}}
                                    << QList<qint64>{1001};
        QTest::addRow("generic article 9202")
            << 2 << QList<CatalogueSql::SelectionItem>{{9202, true}, {9201, false}} << QList<qint64>{1003};
        QTest::addRow("no generic article ticked")
            << 2 << QList<CatalogueSql::SelectionItem>{{9202, false}, {9201, false}} << every;
    }
    void filters() {
        QFETCH(int, which);
        QFETCH(QList<CatalogueSql::SelectionItem>, items);
        QFETCH(QList<qint64>, ids);
        // The two statements after this one assign through a conditional expression: it yields the
        // chosen member itself, so the flag and the list of the same kind are set and the other
        // two kinds stay untouched.
        PartsOptions o;
        (which == 0 ? o.onlyBrands : which == 1 ? o.onlyGroups : o.onlyGenericArticles) = true;
        (which == 0 ? o.brands : which == 1 ? o.groups : o.genericArticles) = items;
        const PartsRun r = run(o);
        CatalogueQuery q(m_cs);
        q.open(partsWindowQuery(r.filters, English, Germany, 1001, 1501));
        QList<qint64> got;
        for (; !q.eof(); q.next())
            got << q.row().integer(0);
        // Compares the lists as they are, so the query must return ids in ascending order and no
        // article twice, even when a filter joins link tables.
        QCOMPARE(got, ids);
    }

    // Windows read by ids with the texts beside them give every article field the texts query
    // gives: in every language, through a filter's joins, with a supplier missing, designations
    // missing in the language or without their text, several numbers or statuses to pick from,
    // numbers of another sort or country, padded texts.
    void idsWindowsAsTheTextsQuery_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("groupFilter");
        QTest::addRow("English") << int(English) << false;
        QTest::addRow("German") << int(German) << false;
        QTest::addRow("Russian") << int(Russian) << false;
        // The filter for group 9101 adds joins to both queries. Article 6003 is linked twice to
        // generic article 9201, so a join that multiplies rows in one of them would break the
        // comparison.
        QTest::addRow("English, group filter") << int(English) << true;
    }
    void idsWindowsAsTheTextsQuery() {
        QFETCH(int, language);
        QFETCH(bool, groupFilter);
        // As with the criteria above, four data rows share the catalogue and the inserts must
        // happen once.
        static bool added = false;
        if (!added) {
            added = true;
            // Padding decides the picks. For 6001 the status is chosen between '  Normal  ' and
            // 'Filter', and the user number between ' U-2 ' and 'U-1'; leading spaces sort first,
            // so Normal and U-2 win and are trimmed afterwards. Its EAN is E1, since E0 is for
            // Russia alone. A-0 has sort 2 and is no candidate, which leaves 6002 without a user
            // number. 6004 is not sold in Germany and must not appear.
            const QStringList statements = {
                "INSERT INTO TOF_DES_TEXTS VALUES (996101, '  Normal  ')",
                "INSERT INTO TOF_DES_TEXTS VALUES (996102, 'Auslauf')",
                "INSERT INTO TOF_DES_TEXTS VALUES (996103, 'Filter')",
                "INSERT INTO TOF_DESIGNATIONS VALUES (996001, 4, 996101)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (996002, 1, 996102)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (996002, 4, 996103)",
                "INSERT INTO TOF_DESIGNATIONS VALUES (996003, 4, 996999)", // its text is missing
                // No supplier 999; no name; a name known in German only.
                "INSERT INTO TOF_ARTICLES VALUES (6001, ' N-1 ', 999, 996002, NULL, '1111111111')",
                "INSERT INTO TOF_ARTICLES VALUES (6002, 'N-2', 901, NULL, 996003, '1111111111')",
                "INSERT INTO TOF_ARTICLES VALUES (6003, 'N-3', 902, 996001, 996002, '1111111111')",
                "INSERT INTO TOF_ARTICLES VALUES (6004, 'N-4', 902, 996001, 996002, '0100000000')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'E2', '5', 901, 'E2', 1, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'E1', '5', 901, 'E1', 1, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'E0', '5', 901, 'E0', 1, '0100000000')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, NULL, '1', 901, 'own', 1, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'U', '2', 901, ' U-2 ', 1, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'U', '2', 901, 'U-1', 1, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6001, 'U', '2', 901, 'A-0', 2, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6002, 'U', '2', 901, 'A-0', 2, '1111111111')",
                "INSERT INTO TOF_ART_LOOKUP VALUES (6002, ' O2 ', '1', 901, 'O2', 1, '1111111111')",
                "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (6001, 996002, '1111111111')",
                "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (6001, 996001, '1111111111')",
                "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (6002, 996002, '1111111111')",
                "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (6002, 996001, '0100000000')",
                "INSERT INTO TOF_ART_COUNTRY_SPECIFICS VALUES (6003, 996003, '1111111111')",
                "INSERT INTO TOF_LINK_ART VALUES (990002, 6001, 9201, '1111111111')",
                "INSERT INTO TOF_LINK_ART VALUES (990003, 6003, 9201, '1111111111')",
                "INSERT INTO TOF_LINK_ART VALUES (990004, 6003, 9201, '1111111111')",
            };
            for (const QString& sql : statements)
                m_catalogue.exec(sql);
        }
        PartsOptions o;
        o.withCriteria = o.withCross = false;
        if (groupFilter) {
            o.onlyGroups = true;
            o.groups = {{9101, true}, {1, false}};
        }
        PartsRun r = run(o);
        // run() sets English; the language has to be changed before the windows are loaded,
        // because their texts are read for the run's language.
        r.language = language;
        CatalogueConnection c(m_cs);
        const auto lookups = queryCursor(c);
        // Both queries stay open side by side on one connection and are read in step, while the
        // lookups cursor serves texts for the second one.
        CatalogueQuery full(c), ids(c);
        int compared = 0;
        for (auto [lo, hi] : {std::pair{1, 201}, std::pair{202, 402}, std::pair{1001, 1201}, std::pair{6001, 6201}}) {
            PartsWindow w;
            w.lo = lo;
            w.hi = hi;
            loadPartsWindow(r, *lookups, w);
            // A failed number look-up is kept in the window instead of being thrown, so it has to
            // be asked for; otherwise it would show up below as puzzling empty fields.
            QVERIFY(!w.numbersFailure);
            full.open(partsWindowQuery(r.filters, language, Germany, lo, hi));
            ids.open(partsIdsWindowQuery(r.filters, Germany, lo, hi));
            // Both queries must deliver the same articles in the same order. The check inside the
            // loop catches ids ending early, the one after it catches rows left over.
            for (; !full.eof(); full.next(), ids.next(), ++compared) {
                QVERIFY(!ids.eof());
                const PartsArticle a = partsArticle(full.row());
                // The ids row carries designation ids in place of texts, so this form also needs
                // the loaded window, the run's text store and a cursor, where the form above finds
                // everything in the row.
                const PartsArticle b = partsArticle(ids.row(), w, *r.texts, language, *lookups);
                QCOMPARE(b.id, a.id);
                const QList<QByteArray> want{a.n1,     a.n2,      a.n3,      a.n4,           a.n5,
                                             a.brand,  a.status,  a.brandId, a.additionalName, a.userNumber};
                const QList<QByteArray> got{b.n1,     b.n2,      b.n3,      b.n4,           b.n5,
                                            b.brand,  b.status,  b.brandId, b.additionalName, b.userNumber};
                QCOMPARE(got, want);
            }
            QVERIFY(ids.eof());
        }
        // Keeps the test from passing on empty windows. Under the group filter 1001, 6001 and 6003
        // are expected; without it the demo's own articles bring the number to 300 or more.
        QVERIFY(compared >= (groupFilter ? 3 : 300));
        if (groupFilter || language != English)
            return;
        // The cases as the texts query gives them.
        full.open(partsWindowQuery(r.filters, language, Germany, 6001, 6201));
        QList<QByteArray> cases;
        for (; !full.eof(); full.next()) {
            const PartsArticle a = partsArticle(full.row());
            cases << a.n3 + '|' + a.n4 + '|' + a.n5 + '|' + a.brand + '|' + a.status + '|' + a.additionalName + '|' +
                         a.userNumber;
        }
        // The smallest status and user number before trimming; a missing text or supplier is empty.
        QCOMPARE(cases, (QList<QByteArray>{"|E1|||Normal|Filter|U-2", "||O2|FIX 'B'|Filter||",
                                           "Filter|||VAG||Normal|"}));
    }

    // The whole table with criteria lines, cross codes and prices: windows by ids give the files
    // and the log of the texts query, read in turn and by 2 and 4 readers.
    void idsWindowsThroughTheDriver() {
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("40");
        o.criteriaAsFile = true;
        o.crossKinds = {true, true, true};
        o.withPrices = true;
        // Runs the whole table once in a context of its own and returns file names with their
        // bytes; the log goes out through the last parameter. The way windows are read is set
        // after the run is prepared, so both variants start from the same currencies and filters.
        const auto files = [&](bool idsWindows, int readers, QStringList& log) {
            ExportTestContext t;
            t.catalogue.use(m_cs);
            t.ctx.catalogueReaders = readers;
            t.ids.art.min = 1;
            // Wide enough to take in the demo's articles, the fixture's and those added from 6001
            // on, with long empty stretches between them.
            t.ids.art.max = 7010;
            PartsRun r = preparePartsRun(o, English, Germany, *queryCursor(m_cs));
            r.idsWindows = idsWindows;
            runTable(mainTablePartsExport(r), o, t.ctx);
            log = t.log.lines;
            QMap<QString, QByteArray> out;
            for (const QString& name : t.outputFiles())
                out[name] = readBytes(t.out(name));
            return out;
        };
        QStringList textsLog;
        const QMap<QString, QByteArray> texts = files(false, 1, textsLog);
        // With 40 rows per part there must be several parts in both series, or the cuts between
        // parts would not be compared at all. The log is shown on failure, as it tells why files
        // are missing.
        QVERIFY2(texts.size() >= 4, qPrintable(textsLog.join('\n')));
        for (int readers : {1, 2, 4}) {
            QStringList log;
            const QMap<QString, QByteArray> ids = files(true, readers, log);
            QCOMPARE(ids.keys(), texts.keys());
            for (const QString& name : texts.keys())
                QVERIFY2(ids[name] == texts[name], qPrintable(QStringLiteral("%1, %2 readers").arg(name).arg(readers)));
            // The log must match line by line, so several readers may not change the order of its
            // messages either.
            QCOMPARE(log, textsLog);
        }
    }

    // The whole table, a stop answered Yes wherever it is asked, in the windows' reads and waits
    // included: whole rows, the table ended in order, no failure logged.
    void stopInReadsLeavesWholeRows_data() {
        QTest::addColumn<int>("readers");
        QTest::addRow("one reader") << 1;
        QTest::addRow("two readers") << 2;
    }
    void stopInReadsLeavesWholeRows() {
        QFETCH(int, readers);
        PartsOptions o;
        o.rowsPerPart = QStringLiteral("40");
        o.criteriaAsFile = true;
        o.crossKinds = {true, true, true};
        o.withPrices = true;
        // The sweep calls this with a context for a run and returns a description of what went
        // wrong, empty if nothing did. The run is prepared inside, so a stopped run leaves no
        // state for the next one.
        const QString failed = stopSweep([&](ExportTestContext& t) {
            t.catalogue.use(m_cs);
            t.ctx.catalogueReaders = readers;
            t.ids.art.min = 1;
            t.ids.art.max = 7010;
            PartsRun r = preparePartsRun(o, English, Germany, *queryCursor(m_cs));
            // Chosen explicitly, so that the stops also fall into the look-ups that accompany
            // windows read by ids.
            r.idsWindows = true;
            runTable(mainTablePartsExport(r), o, t.ctx);
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // Look-ups of a window's articles that fail end the table as a failing window query does.
    void articleLookUpsFail() {
        // Runs the table with one of two failures: true makes the query for the window's articles
        // throw, false lets it succeed and makes the look-up of numbers throw. Message and options
        // are the same, so any difference in the result comes from the place of the failure.
        const auto runWith = [](bool windowFails) {
            ExportTestContext t;
            FakeCatalogue c;
            c.answer = [windowFails](const QString& sql) {
                const bool window = sql.contains(QLatin1String(" AS N1"));
                // With windowFails false the window query passes and a query on TOF_ART_LOOKUP
                // throws; with true it is the other way round. The window test comes first in the
                // inner condition, so a window query is judged as such even if its text names that
                // table.
                if (window == windowFails && (window || sql.contains(QLatin1String("TOF_ART_LOOKUP"))))
                    throw CatalogueError(QStringLiteral("no numbers"));
                FakeCatalogue::Rows rows;
                // One article is needed, as the window must have something to look numbers up for.
                // Its designation columns hold ids, not texts.
                if (window)
                    rows.push_back(ValuesRow{
                        {"N1", "1"}, {"N2", "A"}, {"COMPLETE_DES_ID", "5"}, {"BRANDID", "1"}, {"DES_ID", "6"}});
                return rows;
            };
            c.install(t.ctx);
            t.ids.art.min = 1;
            t.ids.art.max = 1;
            PartsOptions o;
            o.rowsPerPart = QStringLiteral("300");
            o.withCriteria = o.withCross = false;
            ExportMainTableParts(o, English, Germany, t.ctx);
            return std::pair{t.log.lines.mid(3), t.outputFiles()};
        };
        const auto [lines, files] = runWith(false);
        QCOMPARE(files, QStringList());
        QVERIFY2(lines.contains(QStringLiteral("CatalogueError : no numbers")), qPrintable(lines.join('\n')));
        // Apart from the three lines cut off at the start, the two logs must be identical: a
        // reader of the log sees the same ending whichever query failed.
        QCOMPARE(lines, runWith(true).first);
    }
};

// Supplies the main function for a test without a GUI. The moc file is included at the end because
// the Q_OBJECT class is defined in this source file and not in a header.
TARVELO_TEST_GUILESS_MAIN(TestMainTablePartsCatalogue)
} // namespace main_table_parts_catalogue
#include "TestMainTablePartsCatalogue.moc"
