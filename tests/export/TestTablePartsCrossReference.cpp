/*
 * Checks the parts cross-reference export at three levels. Table descriptions and SQL are compared
 * with fixed text, the row builder is fed lines from a demo catalogue or made by hand, and the
 * complete exporter is run so that its files, log and counts can be read back. The row builder
 * keeps state between lines: a line of kind 1 sets the article's main number, and later lines of
 * kind 2, 3 or 4 become rows that carry it. startWindow() clears that number, so it goes before
 * the first take(), and an article's kind 1 line must come before its others.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "StopSweep.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "catalogue/CatalogueConnection.h"
#include "export/tables/TablePartsCrossReference.h"
#include "run/ExportLog.h"
#include "run/IdFilter.h"
#include "run/Progress.h"

#include <QtTest>

#include <map>

namespace table_parts_cross_reference {

using namespace DemoCatalogue::Ids;

namespace {

// Brand ids, used for the article's supplier as well as for the brand of a number.
constexpr int Acme = 9001, Quoted = 9002, Other = 9003;
// The ids are consecutive so that one window holds all three articles. Main gives the rows,
// NoOwnNumber has a cross number but no readable main number, and Target is what the look-up
// finds.
constexpr int Main = 900001, NoOwnNumber = 900002, Target = 900003;
constexpr int PartNameDes = 990001;
// Group leads to Ga, and Ga to Main, through the link rows in initTestCase. OtherGroup gets no
// link row.
constexpr int Group = 99101, OtherGroup = 99102, Ga = 99001;

// Written per series, in the order the lines came.
using Output = std::map<CrossSeries, QList<QByteArray>>;

struct Case {
    CrossReferenceOptions o;
    bool equals = false; // CheckBox106
    // Holds just the series that must receive rows. A series left out must not appear at all,
    // which rows() checks by comparing the sizes.
    Output expected;
};

// Sets the split form and its three kinds; the other options keep their defaults, so a case that
// wants the look-up or the part name adds it afterwards.
CrossReferenceOptions split(bool user, bool original, bool nonOriginal) {
    CrossReferenceOptions o;
    o.split = true;
    o.userNumbers = user;
    o.originalNumbers = original;
    o.nonOriginalNumbers = nonOriginal;
    return o;
}

} // namespace

class TestTablePartsCrossReference : public QObject {
    Q_OBJECT
private:
    // Filled once before the first test and then shared, so a test that changed the catalogue
    // would alter what later tests read.
    std::unique_ptr<DemoCatalogueFixture> m_db;

    // Plays the driver's part for a single window: opens the query, hands each line to the row
    // builder and collects the rows by series. With lines given, it also records what take()
    // reported for each line, including those that gave no row.
    Output run(const CrossReferenceOptions& o, bool equals, const IdFilter* filter = nullptr,
               QList<CrossReferenceLines::Line>* lines = nullptr) {
        ExportTestContext t;
        // Has to be set before numbers is built, because the row builder is given the opener from
        // the context there.
        t.equalsOpener = equals;
        CatalogueConnection connection(m_db->connectionString());
        CatalogueQuery windows(connection);
        // The look-up has its own query because it runs inside take(), while windows is still
        // standing on the current line.
        CatalogueQuery lookUps(connection);
        CrossReferenceLookUp lookUp(lookUps, Germany);
        CrossReferenceLines numbers(o, t.ctx.equalsOpener,
                                    [&](const QString& n, const QString& b) { return lookUp.find(n, b); });
        Output out;
        // Both bounds are inclusive. The window starts one id below Main, at 900000, so Main is
        // not the first id in it.
        windows.open(crossReferenceQuery(o, Germany, English, Main - 1, Main - 1 + CrossReferenceWindowWidth));
        numbers.startWindow();
        for (; !windows.eof(); windows.next()) {
            // Declared inside the loop, so each line starts with an empty row.
            std::optional<CrossReferenceLines::Row> row;
            const auto line = numbers.take(windows.row(), row, filter);
            if (lines)
                *lines << line;
            // The map entry is made by the first row of a series; a series without rows therefore
            // stays out of the result.
            if (row)
                out[row->series] << row->bytes;
        }
        return out;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        db.partBrand(Acme, QStringLiteral("ACME"));
        db.partBrand(Quoted, QStringLiteral("O'Ne;il"));
        db.partBrand(Other, QStringLiteral("BOSCH-X"));
        // The double quotes and the semicolon are there to be replaced: the name is expected as
        // "Brake `pad`| front".
        db.designation(PartNameDes, English, QStringLiteral("Brake \"pad\"; front"));
        const QString article = QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (?, ?, ?, NULL, ?, ?)");
        db.exec(article, {Main, "AB 1", Acme, PartNameDes, DemoCatalogueFixture::Everywhere});
        db.exec(article, {NoOwnNumber, "NO 2", Acme, QVariant(), DemoCatalogueFixture::Everywhere});
        db.exec(article, {Target, "X'9", Other, QVariant(), DemoCatalogueFixture::Everywhere});
        // The values are article, search number, kind, brand, display number and countries, with a
        // constant 1 before the countries. Search and display number differ in some rows so that a
        // mix-up of the two output columns would show.
        const QString number = QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (?, ?, ?, ?, ?, 1, ?)");
        const QString all = QString::fromLatin1(DemoCatalogueFixture::Everywhere);
        // Kind 1 is the article's own number. It gives no row itself but fills mainART_CODE_PARTS,
        // as AB1, in Main's other rows.
        db.exec(number, {Main, "AB1", "1", Acme, "AB 1", all});
        db.exec(number, {Main, "U1", "2", Acme, "U-1", all});
        // Brand and display number both contain a semicolon, and they are treated differently: the
        // brand comes out as O`Ne|il, while the quoted number keeps A;B.
        db.exec(number, {Main, "OE1", "3", Quoted, "A;B", all});
        db.exec(number, {Main, "NF1", "4", Quoted, "NF1", all}); // no article carries it
        db.exec(number, {Main, "X'9", "4", Other, "X'9", all});  // the own number of Target
        db.exec(number, {Main, "4000", "5", Acme, "4000", all}); // EAN: never read
        // Valid in no country, so the query does not return it. That leaves OE2 below without a
        // main number, and it must not be written.
        db.exec(number, {NoOwnNumber, "NO2", "1", Acme, "NO 2", DemoCatalogueFixture::Nowhere});
        db.exec(number, {NoOwnNumber, "OE2", "3", Quoted, "OE2", all});
        // Target's only line is its own number, so Target gives no row and is seen only as the
        // look-up's result for Main.
        db.exec(number, {Target, "X'9", "1", Other, "X'9", all});
        // Main belongs to a product group and a parts group.
        db.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, NULL, 1, 1, NULL, 1)"), {Group});
        db.exec(QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, NULL, 1, 1, NULL, 2)"), {OtherGroup});
        // Product group to Ga, then Ga to article in the two rows below: the group filters need
        // this chain to reach Main.
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (?, ?)"), {Group, Ga});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (9990001, ?, ?, ?)"), {Main, Ga, all});
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART_GA VALUES (?, ?)"), {Main, Ga});
    }
    void cleanupTestCase() { m_db.reset(); }

    void tables_data() {
        QTest::addColumn<CrossReferenceOptions>("o");
        QTest::addColumn<CrossSeries>("series");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QByteArray>("header");
        const QByteArray base = "mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED";
        CrossReferenceOptions plain;
        CrossReferenceOptions lookUp;
        lookUp.lookUpArticle = true;
        CrossReferenceOptions named;
        named.partName = true;
        // One set of options serves three rows below, to show that the look-up column appears in
        // the non-original table and not in the other two.
        CrossReferenceOptions splitLookUp = split(true, true, true);
        splitLookUp.lookUpArticle = true;
        // KIND is a column of the single table, where the kinds are mixed. In the split form the
        // series already tells the kind, so those headers lack it.
        QTest::addRow("one table") << plain << CrossSeries::All << "TablePartsCrossReference"
                                   << "TempFile.txt" << base + ";KIND";
        QTest::addRow("one table, look-up") << lookUp << CrossSeries::All << "TablePartsCrossReference"
                                            << "TempFile.txt" << base + ";KIND;crossQVR_ART_ID";
        QTest::addRow("part name") << named << CrossSeries::All << "TablePartsCrossReference"
                                   << "TempFile.txt"
                                   << "NAME_PARTS;" + base + ";KIND";
        // User numbers use the same stem as the single table, but the temporary file has its own
        // name, as it does for each split series.
        QTest::addRow("user numbers") << splitLookUp << CrossSeries::User << "TablePartsCrossReference"
                                      << "TempFile1.txt" << base;
        QTest::addRow("original") << splitLookUp << CrossSeries::Original << "TablePartsCrossReference_OE"
                                  << "TempFile2.txt" << base;
        QTest::addRow("non-original, look-up")
            << splitLookUp << CrossSeries::NonOriginal << "TablePartsCrossReference_NOT_OE"
            << "TempFile3.txt" << base + ";crossQVR_ART_ID";
    }
    void tables() {
        QFETCH(CrossReferenceOptions, o);
        QFETCH(CrossSeries, series);
        QFETCH(QString, stem);
        QFETCH(QString, temp);
        QFETCH(QByteArray, header);
        const ExportTableFile::Table t = crossReferenceTable(o, series);
        QCOMPARE(t.stem, stem);
        QCOMPARE(t.tempFileName, temp);
        QCOMPARE(t.header, header);
        // A part may end only where a window ends, so it can hold more rows than the limit asked
        // for.
        QCOMPARE(t.cut, ExportTableFile::Cut::BetweenWindows);
    }

    void splitWithoutKindIsSkipped() {
        // The split form with no kind chosen has nothing to write. The default options, without
        // the split, are not skipped.
        QVERIFY(crossReferenceSkipped(split(false, false, false)));
        QVERIFY(!crossReferenceSkipped(split(false, true, false)));
        QVERIFY(!crossReferenceSkipped(CrossReferenceOptions{}));
        // The series list has three entries even when one kind is chosen; the choice takes effect
        // on the rows, and a series without rows makes no file.
        QCOMPARE(crossReferenceSeries(split(false, true, false)).size(), 3);
    }

    void queryText() {
        CrossReferenceOptions o;
        o.partName = true;
        o.onlyBrands = true;
        // Only ticked entries reach the SQL: 4 and 9 go into the IN list, 7 does not. The parts
        // groups below work alike and leave just 55.
        o.brands = {{4, true}, {7, false}, {9, true}};
        o.onlyPartsGroups = true;
        o.partsGroups = {{55, true}, {56, false}};
        // The lines of the statement are joined by a bare carriage return, and the comparison is
        // exact, so blanks at line ends count too.
        const QString CR = QStringLiteral("\r");
        const QString expected =
            QStringList{
                "SELECT DISTINCT  ",
                "  TOF_ART_LOOKUP.ARL_ART_ID, ",
                "  (TOF_ART_LOOKUP.ARL_SEARCH_NUMBER), ",
                "  (SELECT TOF_BRANDS1.BRA_BRAND FROM  TOF_BRANDS TOF_BRANDS1 WHERE "
                "(TOF_BRANDS1.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID)), ",
                "  TOF_ART_LOOKUP.ARL_KIND, ",
                "  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE (TOF_SUPPLIERS4.SUP_ID = "
                "(SELECT MAX(TOF_ARTICLES4.ART_SUP_ID) FROM TOF_ARTICLES TOF_ARTICLES4 WHERE "
                "(TOF_ARTICLES4.ART_ID=TOF_ART_LOOKUP.ARL_ART_ID) AND  (TOF_ARTICLES4.ART_CTM SUBRANGE(3 CAST INTEGER) "
                "=1)))), ",
                "   TOF_ART_LOOKUP.ARL_BRA_ID, ",
                "   (TOF_ART_LOOKUP.ARL_DISPLAY_NR) ",
                "   ,(SELECT MIN(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_DESIGNATIONS "
                "TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) AND "
                "((TOF_DESIGNATIONS1.DES_LNG_ID=16)) AND (TOF_DESIGNATIONS1.DES_ID = "
                "TOF_ARTICLES.ART_COMPLETE_DES_ID))) ",
                "FROM  TOF_ART_LOOKUP",
                "    LEFT  JOIN TOF_ARTICLES ON (TOF_ART_LOOKUP.ARL_ART_ID=TOF_ARTICLES.ART_ID)",
                "      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)",
                "WHERE (TOF_ART_LOOKUP.ARL_CTM SUBRANGE(3 CAST INTEGER) =1) AND (TOF_ART_LOOKUP.ARL_KIND NOT IN "
                "('5')) ",
                "    AND (TOF_ART_LOOKUP.ARL_ART_ID >= 1) AND (TOF_ART_LOOKUP.ARL_ART_ID <= 201)",
                "  AND (TOF_ARTICLES.ART_CTM SUBRANGE(3 CAST INTEGER) =1)",
                "  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (4, 9)) ",
                " AND (TOF_LINK_ART_GA.LAG_GA_ID IN (55))",
                "ORDER BY  TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_BRA_ID ",
            }
                .join(CR);
        // Country 3 becomes the SUBRANGE position, language 16 the designation's language, and 1
        // and 201 the inclusive article bounds.
        QCOMPARE(crossReferenceQuery(o, 3, 16, 1, 201), expected);
        QVERIFY(crossReferenceLookUpQuery(3).startsWith(CR + QStringLiteral("SELECT ") + CR));
    }

    // Rows of the fixture's window in every form; the look-up runs on the real catalogue.
    void rows_data() {
        QTest::addColumn<Case>("c");
        // The part of each row that the forms have in common. The cases below add the kind, the
        // looked-up id or the part name around it.
        const QByteArray u = "\"ACME\";\"AB1\";900001;\"ACME\";\"U1\";\"U-1\"";
        const QByteArray oe = "\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"OE1\";\"A;B\"";
        const QByteArray nf = "\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"NF1\";\"NF1\"";
        const QByteArray x9 = "\"ACME\";\"AB1\";900001;\"BOSCH-X\";\"X`9\";\"X`9\"";

        Case one;
        // The order follows the query's sort by article, kind and brand id: both kind 4 lines come
        // last, NF1 with brand 9002 before X'9 with brand 9003.
        one.expected[CrossSeries::All] = {u + ";2", oe + ";3", nf + ";4", x9 + ";4"};
        QTest::addRow("one table") << one;

        Case lookUp;
        lookUp.o.lookUpArticle = true;
        // The look-up field is written even when it is empty, so the number of columns stays the
        // same. Only X'9 finds an article, 900003.
        lookUp.expected[CrossSeries::All] = {u + ";2;", oe + ";3;", nf + ";4;", x9 + ";4;900003"};
        QTest::addRow("one table, look-up") << lookUp;

        Case onlyOe;
        onlyOe.o = split(false, true, false);
        // Main's lines of kind 2 and 4 are read too but belong to series that were not chosen.
        onlyOe.expected[CrossSeries::Original] = {oe};
        QTest::addRow("split, only original") << onlyOe;

        Case splitLookUp;
        splitLookUp.o = split(true, true, true);
        splitLookUp.o.lookUpArticle = true;
        splitLookUp.expected[CrossSeries::User] = {u};
        splitLookUp.expected[CrossSeries::Original] = {oe};
        splitLookUp.expected[CrossSeries::NonOriginal] = {nf + ";", x9 + ";900003"};
        QTest::addRow("split, look-up only in the non-original series") << splitLookUp;

        Case equals;
        equals.equals = true;
        equals.o = split(false, true, false);
        // The equals sign goes before the three number fields; the brand names and the bare
        // article id stay as they are.
        equals.expected[CrossSeries::Original] = {"\"ACME\";=\"AB1\";900001;\"O`Ne|il\";=\"OE1\";=\"A, B\""};
        QTest::addRow("equals sign: A;B becomes A, B") << equals;

        Case named;
        named.o = split(true, false, false);
        named.o.partName = true;
        named.expected[CrossSeries::User] = {"\"Brake `pad`| front\";" + u};
        QTest::addRow("part name first") << named;

        Case brands;
        brands.o.onlyBrands = true;
        // The filter goes by the article's supplier, not by the brand of the number. It leaves
        // Target alone, whose single line of kind 1 gives no row, so expected stays empty.
        brands.o.brands = {{Acme, false}, {Other, true}};
        QTest::addRow("brand filter: only an article with no other numbers") << brands;

        Case groups;
        // Both filters apply at once. Main passes them through its link rows, and its four rows
        // must each come back once despite the extra joins.
        groups.o.onlyGroups = true;
        groups.o.groups = {{Group, true}, {OtherGroup, false}};
        groups.o.onlyPartsGroups = true;
        groups.o.partsGroups = {{Ga, true}, {Ga + 1, false}};
        groups.o.partName = true;
        groups.expected[CrossSeries::All] = {
            "\"Brake `pad`| front\";" + u + ";2", "\"Brake `pad`| front\";" + oe + ";3",
            "\"Brake `pad`| front\";" + nf + ";4", "\"Brake `pad`| front\";" + x9 + ";4"};
        QTest::addRow("group filters with the part name") << groups;
    }
    void rows() {
        QFETCH(Case, c);
        const Output out = run(c.o, c.equals);
        for (const auto& [series, lines] : c.expected)
            QCOMPARE(out.count(series) ? out.at(series) : QList<QByteArray>(), lines);
        // The loop looks only at the expected series; this catches rows that landed in another
        // one.
        QCOMPARE(out.size(), c.expected.size());
    }

    // The article list: an unlisted article's lines are passed over before they can set the main
    // number; an article above the list's highest id is not filtered.
    void articleFilter() {
        IdFilter filter;
        // Sets the list's highest id to 900002, which leaves Target, 900003, above it.
        filter.prepare(NoOwnNumber);
        filter.mark(NoOwnNumber);
        QList<CrossReferenceLines::Line> lines;
        // No rows at all: Main is filtered out, OE2 has no main number and Target has only its own
        // number.
        QCOMPARE(run(CrossReferenceOptions{}, false, &filter, &lines).size(), size_t(0));
        // Main's four cross numbers and its own number. The EAN is not among them because the
        // query already leaves out kind 5.
        QCOMPARE(lines.count(CrossReferenceLines::Line::Filtered), 4 + 1);
        QCOMPARE(lines.count(CrossReferenceLines::Line::Read), 1 + 1); // NoOwnNumber's OE2, Target's own number

        // Main's id is below the prepared maximum, so the same filter can take it. Its four rows
        // now come back.
        filter.mark(Main);
        QCOMPARE(run(CrossReferenceOptions{}, false, &filter)[CrossSeries::All].size(), 4);
    }

    // One run through the driver: windows over the article range, the look-up on its own query,
    // parts cut between windows, only written rows counted, in one table or in the split series;
    // the same bytes whether one reader reads the windows in turn or four read them ahead.
    // A stop answered Yes wherever it is asked, in the windows' reads and waits included: whole
    // rows, the table ended in order, no failure logged.
    void stopInReadsLeavesWholeRows_data() {
        QTest::addColumn<int>("readers");
        QTest::addRow("one reader") << 1;
        QTest::addRow("four readers") << 4;
    }
    void stopInReadsLeavesWholeRows() {
        QFETCH(int, readers);
        const QString failed = stopSweep([&](ExportTestContext& t) {
            t.catalogue.use(m_db->connectionString());
            t.ctx.catalogueReaders = readers;
            // With inclusive bounds a window covers CrossReferenceWindowWidth + 1 ids, so this
            // start lies five window lengths before Main.
            t.ids.art.min = Main - 5 * (CrossReferenceWindowWidth + 1);
            t.ids.art.max = Target;
            CrossReferenceOptions o;
            // Main alone gives four rows, so the part limit is passed within its window.
            o.rowsPerPart = QStringLiteral("2");
            o.lookUpArticle = true;
            o.country = Germany;
            o.language = English;
            ExportTablePartsCrossReference(o, t.ctx);
        });
        // The sweep returns a description of what failed, and an empty text means success.
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void runThroughTheDriver_data() {
        QTest::addColumn<int>("readers");
        QTest::addRow("one reader") << 1;
        QTest::addRow("same bytes with 4 readers") << 4;
    }
    void runThroughTheDriver() {
        QFETCH(int, readers);
        // Windows without rows before the one that holds the articles, for the readers to share.
        const int first = Main - 5 * (CrossReferenceWindowWidth + 1);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        t.ctx.catalogueReaders = readers;
        t.ids.art.min = first;
        t.ids.art.max = Target;
        CrossReferenceOptions o;
        // Far above the number of rows, so the run makes a single part and its bytes can be
        // compared as a whole.
        o.rowsPerPart = QStringLiteral("1000000");
        o.lookUpArticle = true;
        o.country = Germany;
        o.language = English;
        ExportTablePartsCrossReference(o, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TablePartsCrossReference_1.csv")});
        QCOMPARE(readBytes(t.out(QStringLiteral("TablePartsCrossReference_1.csv"))),
                 QByteArray("mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED;KIND;"
                            "crossQVR_ART_ID\r\n"
                            "\"ACME\";\"AB1\";900001;\"ACME\";\"U1\";\"U-1\";2;\r\n"
                            "\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"OE1\";\"A;B\";3;\r\n"
                            "\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"NF1\";\"NF1\";4;\r\n"
                            "\"ACME\";\"AB1\";900001;\"BOSCH-X\";\"X`9\";\"X`9\";4;900003\r\n"));
        // Counts rows, not lines: the query returns seven lines, five of Main and one each of the
        // other two articles, and four of them become rows.
        QVERIFY(t.log.lines.contains(QStringLiteral("[4]= amount of data to exported")));
        QVERIFY(t.prompter.verify());

        // No catalogue is set up here. The exporter must return before it needs one and before it
        // logs its first line.
        ExportTestContext none;
        ExportTablePartsCrossReference(split(false, false, false), none.ctx);
        QVERIFY(none.log.lines.isEmpty());

        ExportTestContext onlyOe;
        onlyOe.catalogue.use(m_db->connectionString());
        onlyOe.ctx.catalogueReaders = readers;
        onlyOe.ids.art.min = first;
        onlyOe.ids.art.max = Target;
        CrossReferenceOptions oe = split(false, true, false);
        oe.rowsPerPart = QStringLiteral("1000000");
        // No language is set; in the query it appears only in the sub-select for the part name,
        // which is not asked for here.
        oe.country = Germany;
        ExportTablePartsCrossReference(oe, onlyOe.ctx);
        // The user and non-original series stay empty and leave no file behind.
        QCOMPARE(onlyOe.outputFiles(), QStringList{QStringLiteral("TablePartsCrossReference_OE_1.csv")});
        QCOMPARE(readBytes(onlyOe.out(QStringLiteral("TablePartsCrossReference_OE_1.csv"))),
                 QByteArray("mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED\r\n"
                            "\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"OE1\";\"A;B\"\r\n"));
        QVERIFY(onlyOe.log.lines.contains(QStringLiteral("[1]= amount of data to exported")));

        ExportTestContext all;
        all.catalogue.use(m_db->connectionString());
        all.ctx.catalogueReaders = readers;
        all.ids.art.min = first;
        all.ids.art.max = Target;
        CrossReferenceOptions three = split(true, true, true);
        three.rowsPerPart = QStringLiteral("1000000");
        three.country = Germany;
        three.lookUpArticle = true;
        ExportTablePartsCrossReference(three, all.ctx);
        // The files are listed by name, not in the order of the series.
        QCOMPARE(all.outputFiles(), (QStringList{QStringLiteral("TablePartsCrossReference_1.csv"),
                                                 QStringLiteral("TablePartsCrossReference_NOT_OE_1.csv"),
                                                 QStringLiteral("TablePartsCrossReference_OE_1.csv")}));
        // The end of the file covers the last header column and both rows: NF1 with an empty
        // look-up field, X'9 with 900003.
        QVERIFY(readBytes(all.out(QStringLiteral("TablePartsCrossReference_NOT_OE_1.csv")))
                    .endsWith(";crossQVR_ART_ID\r\n\"ACME\";\"AB1\";900001;\"O`Ne|il\";\"NF1\";\"NF1\";\r\n"
                              "\"ACME\";\"AB1\";900001;\"BOSCH-X\";\"X`9\";\"X`9\";900003\r\n"));
        // The amount is the sum over the three files: 1 user, 1 original and 2 non-original rows.
        QVERIFY(all.log.lines.contains(QStringLiteral("[4]= amount of data to exported")));
        QVERIFY(all.prompter.verify());
    }

    // The split form counts only rows written, in the part as in the amount: 300 lines of which one
    // cannot be written leave the part open for the next window. Each window sets the gauge and
    // each line the row labels.
    void splitCountsWrittenRowsOnly() {
        ExportTestContext t;
        FakeCatalogue c;
        // The fields stand in the order of the query's columns. Other tests here use different
        // names at the same positions, so the order is what counts.
        auto line = [](int art, const char* kind, const QByteArray& number) {
            return ValuesRow{{"ARL_ART_ID", QByteArray::number(art)},
                             {"ARL_SEARCH_NUMBER", number},
                             {"BRA_BRAND", "B"},
                             {"ARL_KIND", QByteArray(kind)},
                             {"SUP_BRAND", "S"},
                             {"ARL_BRA_ID", "7"},
                             {"ARL_DISPLAY_NR", number}};
        };
        c.answer = [&](const QString& sql) {
            FakeCatalogue::Rows rows;
            // The closing bracket matters: without it, a lower bound such as 100 would match as
            // well.
            const int art = sql.contains(QStringLiteral(">= 1)")) ? 1 : 300;
            // Each window needs its own kind 1 line first, since the main number does not carry
            // over from the window before.
            rows.push_back(line(art, "1", "M"));
            // Article 1 gets OE0 to OE299, article 300 a single OE0.
            for (int i = 0; i < (art == 1 ? 300 : 1); ++i)
                rows.push_back(line(art, "3", "OE" + QByteArray::number(i)));
            return rows;
        };
        c.install(t.ctx);
        t.ids.art.min = 1;
        t.ids.art.max = 300;
        // OE0 is the first write counted and OE1 the second, so the header line does not count.
        t.files.failWriteAt = 2; // the second original number
        CrossReferenceOptions o = split(false, true, false);
        // The first window writes 299 of its 300 original numbers, one short of the limit, and the
        // second window adds the 300th. If the failed row were counted, the part would be cut
        // after the first window and a second file would appear.
        o.rowsPerPart = QStringLiteral("300");
        ExportTablePartsCrossReference(o, t.ctx);
        QCOMPARE(t.outputFiles(), QStringList{QStringLiteral("TablePartsCrossReference_OE_1.csv")});
        const QByteArray part = readBytes(t.out(QStringLiteral("TablePartsCrossReference_OE_1.csv")));
        // The header, 299 rows of article 1 and one row of article 300.
        QCOMPARE(part.count("\r\n"), 1 + 300);
        QVERIFY(!part.contains("\"OE1\""));
        QVERIFY(t.log.lines.contains(QStringLiteral("[300]= amount of data to exported")));
        // The failed row is logged once, under its article id, and the export goes on with the
        // next line.
        QCOMPARE(t.log.lines.filter(QStringLiteral("QVR_ART_ID:[1] Error in the assignment")).size(), 1);
        QCOMPARE(t.progress.gaugeMaximum, 2);
        QCOMPARE(t.progress.text(Progress::StepRows), QStringLiteral("2"));
        QCOMPARE(t.progress.text(Progress::Row), QStringLiteral("1"));
        // The range makes two windows, so the gauge ends at its maximum.
        QCOMPARE(t.progress.gauge, 2);
    }

    // Fields as the reader may give them: blanks and control characters at the ends, line breaks
    // and tabs inside, characters the code page lacks, a byte-order mark after a blank.
    void awkwardBytes_data() {
        QTest::addColumn<bool>("equals");
        QTest::addColumn<QByteArray>("expected");
        // Cyrillic in windows-1251; the euro sign has a byte there, the rest becomes "?".
        QTest::addRow("plain") << false
                               << QByteArray("\"\xcf\xe0 x\";\"S`1`|\";\"M\xc6;1\";7;\"\x88?\";\"A B  C`\";\"?D;?\";3");
        QTest::addRow("equals sign")
            << true << QByteArray("\"\xcf\xe0 x\";\"S`1`|\";=\"M\xc6, 1\";7;\"\x88?\";=\"A B  C`\";=\"?D, ?\";3");
    }
    void awkwardBytes() {
        QFETCH(bool, equals);
        QFETCH(QByteArray, expected);
        ExportTestContext t;
        t.equalsOpener = equals;
        CrossReferenceOptions o;
        o.partName = true;
        // An empty look-up is enough here because the options do not ask for the looked-up
        // article.
        CrossReferenceLines numbers(o, t.ctx.equalsOpener, {});
        std::optional<CrossReferenceLines::Row> row;
        // The parameters put kind before brand, while the row has brand before kind, as in the
        // query. Keep this in mind when adding a call.
        auto line = [](const QByteArray& art, const QByteArray& number, const QByteArray& kind, const QByteArray& brand,
                       const QByteArray& supplier, const QByteArray& display, const QByteArray& name) {
            return ValuesRow{{"A", art},      {"N", number}, {"B", brand},   {"K", kind},
                             {"S", supplier}, {"I", " 1 "},  {"D", display}, {"P", name}};
        };
        numbers.startWindow();
        // The blanks around the id must be trimmed, or this main number would not belong to the
        // article "7" of the next line. In the number itself the inner semicolon stays.
        numbers.take(line(" 7\t", "\tM\xd0\x96;1 \r\n", "1", "", "", "", ""), row, nullptr);
        QVERIFY(!row);
        // Tab, CR and LF each become one blank, so the number turns into "A B  C`" with two blanks
        // before C. A byte-order mark at the very start of the name is dropped, but after a blank
        // in the display number it becomes "?", as does the cut-off last byte. The display literal
        // is in two pieces because a D directly after \xbf would be read as part of the hex
        // escape.
        numbers.take(line("7", "A\tB\r\nC'", " 3\n", " \xe2\x82\xac\xe4\xb8\xad\x01", "S\"1';\n",
                          " \xef\xbb\xbf"
                          "D;\xd0",
                          "\xef\xbb\xbf \xd0\x9f\xd0\xb0\tx"),
                     row, nullptr);
        QVERIFY(row);
        QCOMPARE(row->bytes, expected);
    }

    // A new article without a number of kind 1 must not inherit the previous article's number.
    void mainNumberBelongsToItsArticle() {
        ExportTestContext t;
        CrossReferenceOptions o;
        CrossReferenceLines numbers(o, t.ctx.equalsOpener, {});
        std::optional<CrossReferenceLines::Row> row;
        auto line = [](const char* art, const char* number, const char* kind) {
            return ValuesRow{{"A", art},   {"N", number}, {"B", "BR"},  {"K", kind},
                             {"S", "SUP"}, {"I", "1"},    {"D", number}};
        };
        numbers.startWindow();
        numbers.take(line("1", "M1", "1"), row, nullptr);
        QVERIFY(!row);
        numbers.take(line("1", "C1", "3"), row, nullptr);
        QCOMPARE(row->bytes, QByteArray("\"SUP\";\"M1\";1;\"BR\";\"C1\";\"C1\";3"));
        // row still holds article 1's bytes before this call, so the check below also shows that
        // take() empties it when a line gives no row.
        numbers.take(line("2", "C2", "3"), row, nullptr);
        QVERIFY(!row);
        numbers.take(line("3", "M3", "1"), row, nullptr);
        // Drops M3 between the two lines of article 3. In a real run this does not split an
        // article, because windows are bounded by article id.
        numbers.startWindow();
        numbers.take(line("3", "C3", "3"), row, nullptr);
        QVERIFY(!row); // a window starts without a main number
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTablePartsCrossReference)
} // namespace table_parts_cross_reference
#include "TestTablePartsCrossReference.moc"
