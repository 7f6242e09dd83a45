/*
 * Checks the export that joins articles, vehicle types and the terms under which a part fits, from
 * single cells up to whole CSV files. The export receives the terms through a function argument,
 * so most tests pass a canned one and one test passes the function that reads the catalogue.
 * Output has two forms, all terms in one cell or a row per term, and the form also decides the
 * file name and the line ends of the terms text. The database is filled once, while failures and
 * part limits are forced with a fake catalogue that recognises queries by their text.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TestMain.h"

#include "additional/AdditionalSteps.h"
#include "additional/TermsOfUse.h"
#include "catalogue/CatalogueError.h"
#include "run/CellLook.h"

#include <QtTest>

namespace terms_of_use {

using namespace DemoCatalogue::Ids;

namespace {
const char* const E = DemoCatalogueFixture::Everywhere;

// Both brands are ticked. The name Bo'sch; carries a quote and a column separator, so each file
// with brand cells also tests the cleaning. The language is left at its default and is set only
// where the terms come from the catalogue.
TermsOfUseOptions options(bool separate = false, bool brandAndCode = false) {
    TermsOfUseOptions o;
    o.rowsPerPart = QStringLiteral("1000000");
    o.country = Germany;
    o.separateColumns = separate;
    o.withBrandAndCode = brandAndCode;
    o.brands = {{100, QStringLiteral("Bo'sch;"), true}, {101, QStringLiteral("NONAME"), true}};
    return o;
}

// Terms of the fixture's linkages, in both forms, counting the calls.
struct FakeTerms {
    int calls = 0;
    LinkageTerms fn() {
        return [this](qint64 la, bool raw) -> QString {
            ++calls;
            if (la != 71)
                return QString();
            // The raw form ends every line with CR LF, including the last; the other puts a bare
            // LF between lines and nothing at the end. The export asks for raw when a row per term
            // is wanted.
            return raw ? QStringLiteral("Side[=>]front\r\nFrom year[=>]2001\r\n")
                       : QStringLiteral("Side[=>]front\nFrom year[=>]2001");
        };
    }
};
} // namespace

// The two cell tests call the row builders directly and need no database. The others run the whole
// export.
class TestTermsOfUse : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DemoCatalogueFixture> m_db;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        // Cleared so that articles and linkages come from the rows below alone. The article,
        // linkage and type ids are hard-coded in the expected bytes.
        for (const char* t : {"TOF_SUPPLIERS", "TOF_BRANDS", "TOF_ARTICLES", "TOF_LINK_ART", "TOF_LINK_LA_TYP"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.partBrand(100, QStringLiteral("Bo'sch;"));
        // A NULL brand text must keep article 13 out of the file even though its brand is ticked
        // and it has a linkage.
        db.exec(QStringLiteral("INSERT INTO TOF_SUPPLIERS VALUES (101, NULL)"));
        const QString article = QStringLiteral(
            "INSERT INTO TOF_ARTICLES (ART_ID, ART_ARTICLE_NR, ART_SUP_ID, ART_CTM) VALUES (?, ?, ?, ?)");
        // Blanks at both ends, lower case and a hyphen make the two number cells differ: AB12C
        // when reduced, ab 12-c when only trimmed.
        db.exec(article, {11, QStringLiteral(" ab 12-c "), 100, E});
        db.exec(article, {12, QStringLiteral("X2"), 100, E});
        db.exec(article, {13, QStringLiteral("N1"), 101, E}); // its brand has no text
        for (const auto& [la, art] : {std::pair{71, 11}, {72, 12}, {73, 13}})
            db.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, 500, ?)"), {la, art, E});
        const QString link = QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, 500, 100, ?)");
        // Type 102 goes in before 101, while the files list 101 first, so the order has to come
        // from the export.
        db.exec(link, {102, 71, E});
        db.exec(link, {101, 71, E});
        db.exec(link, {101, 72, E}); // a linkage without terms
        db.exec(link, {101, 73, E});
        db.exec(QStringLiteral("DELETE FROM TOF_LA_CRITERIA"));
        db.designation(990101, English, QStringLiteral("Side"));
        // The name holds a semicolon and quotes, and must come out as Fitting| `pos`.
        db.designation(990102, English, QStringLiteral("Fitting; 'pos'"));
        db.designation(990103, English, QStringLiteral("front"));
        db.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (9001, 990101, NULL, NULL, 'K'), "
                               "(9002, 990102, NULL, NULL, 'A')"));
        // All three terms belong to linkage 71, and their order follows the fifth column. The
        // first takes its value from designation 990103, the other two from the text column.
        const QString term = QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (71, ?, ?, ?, ?, ?)");
        db.exec(term, {9001, QVariant(), 990103, 1, E});
        db.exec(term, {9002, QStringLiteral("2001"), QVariant(), 2, E});
        // Same criterion as the row before, so a repeated name must give a second term and not
        // replace the first. The blank and the tab show where trimming happens.
        db.exec(term, {9002, QStringLiteral(" x\t"), QVariant(), 3, E});
    }
    void cleanupTestCase() { m_db.reset(); }

    void cells_data() {
        QTest::addColumn<QString>("terms");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QList<QByteArray>>("rows");
        // Quotes become backquotes and the semicolon a bar, while the line break stays inside the
        // quoted cell.
        QTest::addRow("one cell, cleaned") << QStringLiteral("A'b[=>]c;d\nE[=>]\"f\"") << false
                                           << QList<QByteArray>{"11;101;\"A`b[=>]c|d\nE[=>]`f`\""};
        // Each line is split at [=>] into a name and a value cell. The line end after the last
        // term must not produce an empty third row.
        QTest::addRow("a row per term") << QStringLiteral("A'b[=>]c;d\r\nE[=>]\"f\"\r\n") << true
                                        << QList<QByteArray>{"11;101;\"A`b\";\"c|d\"", "11;101;\"E\";\"`f`\""};
        // The value cell is still written, as an empty pair of quotes, so the column count stays
        // the same.
        QTest::addRow("a term without value")
            << QStringLiteral("Only[=>]\r\n") << true << QList<QByteArray>{"11;101;\"Only\";\"\""};
    }
    void cells() {
        QFETCH(QString, terms);
        QFETCH(bool, separate);
        QFETCH(QList<QByteArray>, rows);
        const QString typ = QStringLiteral("101");
        // The one-cell builder returns a single row, which is wrapped in a list so that both forms
        // compare with the same column.
        QCOMPARE(separate ? termsColumnRows("11", typ, terms)
                          : QList<QByteArray>{termsOneCellRow("11", typ, terms, CellLook())},
                 rows);
    }

    // The brand keeps its plain opener; the two number cells take the row's opener, the first
    // reduced to letters and digits, the second as stored; quotes become backquotes.
    void articleCells() {
        const TermsOfUseOptions o = options(false, true);
        // The opener ;=" makes a spreadsheet read the cell as text and not as a number. Both
        // number cells start with it, but the brand cell still starts with ;" alone.
        QCOMPARE(termsArticleCells(o, QStringLiteral("11"), QStringLiteral("Bo'sch;"), QStringLiteral(" ab 1\"2-c "),
                                   QByteArrayLiteral(";=\"")),
                 QByteArray("11;\"Bo`sch|\";=\"AB12C\";=\"ab 1`2-c\""));
        // Without the brand option the brand and number arguments are ignored and only the id is
        // left.
        QCOMPARE(termsArticleCells(options(), QStringLiteral("11"), QStringLiteral("B"), QStringLiteral("N"), ";\""),
                 QByteArray("11"));
    }

    // Article by article of the ticked brands, the vehicle types of each linkage with its terms;
    // an article whose brand has no text and a linkage without terms give nothing.
    void table_data() {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("brandAndCode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // A QByteArray and not a plain literal, because two literals cannot be joined with +. In
        // the rows below + binds tighter than <<, so each sum arrives as one value.
        const QByteArray terms = "\"Side[=>]front\nFrom year[=>]2001\"";
        QTest::addRow("one cell") << false << false << "ExportAddition_TERMSOFUSE_1.csv"
                                  << "QVR_ART_ID;QVR_TYP_ID;TERMS_OF_USE\r\n11;101;" + terms + "\r\n11;102;" + terms +
                                         "\r\n";
        QTest::addRow("separate columns")
            << true << false << "ExportAddition_TERMSOFUSECRI_1.csv"
            << QByteArray("QVR_ART_ID;QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE\r\n"
                          "11;101;\"Side\";\"front\"\r\n11;101;\"From year\";\"2001\"\r\n"
                          "11;102;\"Side\";\"front\"\r\n11;102;\"From year\";\"2001\"\r\n");
        // The article cells stand between the article id and the type id, in both the header and
        // the rows.
        QTest::addRow("brand and code") << false << true << "ExportAddition_TERMSOFUSE_1.csv"
                                        << "QVR_ART_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;QVR_TYP_ID;TERMS_OF_USE\r\n"
                                           "11;\"Bo`sch|\";\"AB12C\";\"ab 12-c\";101;" +
                                               terms + "\r\n11;\"Bo`sch|\";\"AB12C\";\"ab 12-c\";102;" + terms + "\r\n";
    }
    void table() {
        QFETCH(bool, separate);
        QFETCH(bool, brandAndCode);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        FakeTerms terms;
        ExportAddition_ARTIDTYPID_TERMSOFUSE(options(separate, brandAndCode), t.ctx, terms.fn());
        QCOMPARE(t.outputFiles(), QStringList{file});
        QCOMPARE(readBytes(t.out(file)), bytes);
        // Three vehicle links are read, 71 with two types and 72 with one, so asking per row would
        // give 3. Linkage 73 is never asked for, because its article has been dropped by then.
        QCOMPARE(terms.calls, 2); // linkage 71 once for both types, 72 once
        // The count is 2 with separate columns too, where four lines are written: it counts
        // linkage and type pairs, not lines. The pair of linkage 72 has no terms and is left out.
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
    }

    // The terms as the catalogue gives them: lines trimmed as a whole in one cell (the blank
    // before " x" stays), or every row as read, a row per term and vehicle type; a tab is a blank.
    void catalogueTerms_data() {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QByteArray>("bytes");
        // The tab after x became a blank and was then trimmed as the end of the whole text. The
        // blank before x is inside the text and stays.
        const QByteArray one = "\"Side[=>]front\nFitting| `pos`[=>]2001\nFitting| `pos`[=>] x\"";
        QTest::addRow("one cell") << false
                                  << "QVR_ART_ID;QVR_TYP_ID;TERMS_OF_USE\r\n11;101;" + one + "\r\n11;102;" + one +
                                         "\r\n";
        // Begins in the middle of a row, since the caller puts 11;101 or 11;102 in front, and %1
        // stands for the type id in the later rows. Here " x " keeps both blanks.
        const QByteArray rows =
            ";\"Side\";\"front\"\r\n11;%1;\"Fitting| `pos`\";\"2001\"\r\n11;%1;\"Fitting| `pos`\";\" x \"\r\n";
        // replace() changes the array it is called on, so each use works on a copy of the
        // constant.
        QTest::addRow("separate columns")
            << true
            << "QVR_ART_ID;QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE\r\n11;101" +
                   QByteArray(rows).replace("%1", "101") + "11;102" + QByteArray(rows).replace("%1", "102");
    }
    void catalogueTerms() {
        QFETCH(bool, separate);
        QFETCH(QByteArray, bytes);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        TermsOfUseOptions o = options(separate);
        // The designations were stored in English only, so the options and the terms function must
        // both use that language.
        o.language = English;
        // Owned here so that it stays alive while the export calls the terms function built on it.
        const std::unique_ptr<CatalogueCursor> cursor = additionalCursor(t.ctx);
        ExportAddition_ARTIDTYPID_TERMSOFUSE(o, t.ctx, catalogueLinkageTerms(*cursor, English, Germany));
        QCOMPARE(readBytes(t.out(termsOfUseTable(o).stem + QStringLiteral("_1.csv"))), bytes);
        QVERIFY(t.log.lines.contains(QStringLiteral("[2]= amount of data to exported")));
    }

    // Listed vehicles and parts: refused rows are passed over without a question.
    void listedVehiclesAndParts() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        t.ids.typ.prepare(150);
        // Of the two types of linkage 71 only 102 is marked. Linkage 72 hangs on 101 alone and is
        // refused as well.
        t.ids.typ.mark(102);
        FakeTerms terms;
        ExportAddition_ARTIDTYPID_TERMSOFUSE(options(), t.ctx, terms.fn());
        // Header and one row. The break between the terms inside the cell is a bare LF and is not
        // counted.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TERMSOFUSE_1.csv"))).count("\r\n"), 2);
        ExportTestContext u;
        u.catalogue.use(m_db->connectionString());
        u.ids.art.prepare(50);
        // Article 12 passes the list, but its linkage has no terms. Nothing is written, and the
        // result is no file at all instead of one with only a header.
        u.ids.art.mark(12);
        ExportAddition_ARTIDTYPID_TERMSOFUSE(options(), u.ctx, terms.fn());
        QVERIFY(u.outputFiles().isEmpty());
        QVERIFY(u.log.lines.contains(QStringLiteral("[0]= amount of data to exported")));
    }

    // The size test runs before each linkage, never between its lines: linkages of seven terms
    // fill parts of 301 rows at 300 per part.
    void partsHoldWholeLinkages() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        FakeCatalogue c;
        c.answer = [](const QString& sql) {
            FakeCatalogue::Rows rows;
            // The article query is known by its alias ARTID, and any other query is taken for the
            // linkage query.
            if (sql.contains(QLatin1String("AS ARTID")))
                rows.push_back(ValuesRow{{"ARTID", "11"}, {"BRAND", "B"}, {"CODEPART", "N"}});
            else
                for (int la = 1; la <= 44; ++la)
                    rows.push_back(ValuesRow{{"LAT_TYP_ID", "101"}, {"LAT_LA_ID", QByteArray::number(la)}});
            return rows;
        };
        c.install(t.ctx);
        TermsOfUseOptions o = options(true);
        o.brands.removeLast(); // the fake gives every brand the same article
        o.rowsPerPart = QStringLiteral("300");
        ExportAddition_ARTIDTYPID_TERMSOFUSE(o, t.ctx, [](qint64, bool) {
            return QStringLiteral("a[=>]1\r\nb[=>]2\r\nc[=>]3\r\nd[=>]4\r\ne[=>]5\r\nf[=>]6\r\ng[=>]7\r\n");
        });
        // After 42 linkages the part holds 294 rows, below 300, so the 43rd is written whole and
        // makes 301. The 44th finds the limit passed and opens the second part with its 7 rows.
        // The extra 1 is the header.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TERMSOFUSECRI_1.csv"))).count('\n'), 1 + 301);
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TERMSOFUSECRI_2.csv"))).count('\n'), 1 + 7);
        QVERIFY(t.log.lines.contains(QStringLiteral("[44]= amount of data to exported")));
    }

    // A failed linkage query costs its article only; a failed article query ends the table
    // without its end lines.
    void failures() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        FakeCatalogue c;
        c.answer = [](const QString& sql) -> FakeCatalogue::Rows {
            if (sql.contains(QLatin1String("AS ARTID")))
                return {ValuesRow{{"ARTID", "11"}, {"BRAND", "B"}, {"CODEPART", "N"}},
                        ValuesRow{{"ARTID", "12"}, {"BRAND", "B"}, {"CODEPART", "M"}}};
            // Only article 11 fails here; the linkage query of article 12 falls through to the
            // normal answer.
            if (sql.contains(QLatin1String("LA_ART_ID = 11")))
                throw CatalogueError(QStringLiteral("lost"));
            return {ValuesRow{{"LAT_TYP_ID", "101"}, {"LAT_LA_ID", "71"}}};
        };
        c.install(t.ctx);
        FakeTerms terms;
        TermsOfUseOptions o = options();
        // The fake ignores the brand, so a second one would repeat both articles and double the
        // expected lines.
        o.brands.removeLast();
        ExportAddition_ARTIDTYPID_TERMSOFUSE(o, t.ctx, terms.fn());
        QCOMPARE(t.log.lines.at(3), QStringLiteral("CatalogueError : lost"));
        // The type is 0 in the message because the query failed before a vehicle row was read.
        QCOMPARE(t.log.lines.at(4), QStringLiteral("   [error:ExportAddition_ARTIDTYPID_TERMSOFUSE] "
                                                   "(QVR_TYP_ID:QVR_ART_ID):[0:11] Error in the assignment of variable "
                                                   "data for writing in a file ."));
        // Header and the row of article 12, which shows that the loop went on after the failure.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_TERMSOFUSE_1.csv"))).count("\r\n"), 2);

        ExportTestContext u;
        u.catalogue.use(m_db->connectionString());
        // The same fake is used again with a new answer that makes every query throw, beginning
        // with the article query.
        c.answer = [](const QString&) -> FakeCatalogue::Rows { throw CatalogueError(QStringLiteral("gone")); };
        c.install(u.ctx);
        ExportAddition_ARTIDTYPID_TERMSOFUSE(options(), u.ctx, terms.fn());
        // Two brands are ticked, yet there is only one pair of messages: the first failed article
        // query ends the table before the next brand is tried.
        QCOMPARE(u.log.lines.mid(3),
                 (QStringList{QStringLiteral("CatalogueError : gone"),
                              QStringLiteral("   [error:ExportAddition_ARTIDTYPID_TERMSOFUSE] Table "
                                             "LinkedParts  not found or internal error driver . "
                                             "Skipping process of exporting tables LinkedParts.")}));
        QVERIFY(u.outputFiles().isEmpty());
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTermsOfUse)
} // namespace terms_of_use
#include "TestTermsOfUse.moc"
