/*
 * Pins the generic-article export at three levels: the exact SQL text, the CSV line made from one
 * row, and whole table runs against scripted rows and against a demo database. The run tests
 * follow one sequence: build an ExportTestContext, attach a catalogue to it, call runTable, then
 * inspect output files, log lines and the stop flag. The catalogue has to be attached before
 * runTable, because the run takes its rows from it. Each run test builds its own context, so files
 * and log lines don't carry over from one to the next.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TableContract.h"
#include "TestMain.h"

#include "additional/GenericArticleInfo.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"

#include <QtTest>

namespace generic_article_info {

using namespace DemoCatalogue::Ids;

class TestGenericArticleInfo : public QObject {
    Q_OBJECT
private slots:
    // The argument 16 must reach all four sub-selects as DES_LNG_ID = 16. They are scalar
    // sub-selects and not joins, so an article lacking one of its texts in that language still
    // yields a row, with NULL in that column. The comparison is exact: the bare \r separators and
    // the trailing space count too.
    void query() {
        QCOMPARE(genericArticlesQuery(16),
                 QStringLiteral(
                     "SELECT DISTINCT \r  TOF_GENERIC_ARTICLES.GA_ID, \r"
                     "  (SELECT (TOF_DES_TEXTS7.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN TOF_DESIGNATIONS "
                     "TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_TEX_ID) AND "
                     "(TOF_DESIGNATIONS7.DES_LNG_ID = 16) AND "
                     "(TOF_DESIGNATIONS7.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID))), \r"
                     "  (SELECT (TOF_DES_TEXTS8.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS8 JOIN TOF_DESIGNATIONS "
                     "TOF_DESIGNATIONS8 ON ((TOF_DES_TEXTS8.TEX_ID=TOF_DESIGNATIONS8.DES_TEX_ID) AND "
                     "(TOF_DESIGNATIONS8.DES_LNG_ID = 16) AND "
                     "(TOF_DESIGNATIONS8.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID_STANDARD))), \r"
                     "  (SELECT (TOF_DES_TEXTS9.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS9 JOIN TOF_DESIGNATIONS "
                     "TOF_DESIGNATIONS9 ON ((TOF_DES_TEXTS9.TEX_ID=TOF_DESIGNATIONS9.DES_TEX_ID) AND "
                     "(TOF_DESIGNATIONS9.DES_LNG_ID = 16) AND "
                     "(TOF_DESIGNATIONS9.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY))), \r"
                     "  (SELECT (TOF_DES_TEXTS10.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS10 JOIN TOF_DESIGNATIONS "
                     "TOF_DESIGNATIONS10 ON ((TOF_DES_TEXTS10.TEX_ID=TOF_DESIGNATIONS10.DES_TEX_ID) AND "
                     "(TOF_DESIGNATIONS10.DES_LNG_ID = 16) AND "
                     "(TOF_DESIGNATIONS10.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID_INTENDED))) \r"
                     "FROM TOF_GENERIC_ARTICLES \rORDER BY TOF_GENERIC_ARTICLES.GA_ID "));
    }

    void rows_data() {
        // Optional, because a catalogue NULL arrives as nullopt.
        QTest::addColumn<std::optional<QByteArray>>("standard");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("plain") << std::optional<QByteArray>("Std") << QByteArray("42;\"Name\";\"Std\";\"A\";\"I\"");
        QTest::addRow("no standard text: empty quoted cell")
            << std::optional<QByteArray>() << QByteArray("42;\"Name\";\"\";\"A\";\"I\"");
        // Apostrophe and double quote both turn into a backquote and the semicolon into a bar, so
        // the text can neither close its quoted cell early nor add a column.
        QTest::addRow("quotes and semicolon cleaned")
            << std::optional<QByteArray>("it's \"x\";y") << QByteArray("42;\"Name\";\"it`s `x`|y\";\"A\";\"I\"");
        // \r and \n each become one space, so \r\n leaves two between a and b; the outer blanks
        // and the final line feed are trimmed away.
        QTest::addRow("line breaks stay on the row, trimmed")
            << std::optional<QByteArray>("  a\r\nb\nc \n") << QByteArray("42;\"Name\";\"a  b c\";\"A\";\"I\"");
        // Six Cyrillic letters must leave as six single bytes, one per letter, and not as the two
        // bytes each takes in UTF-8.
        QTest::addRow("Cyrillic in windows-1251") << std::optional<QByteArray>("Тормоз")
                                                  << QByteArray("42;\"Name\";\"\xD2\xEE\xF0\xEC\xEE\xE7\";\"A\";\"I\"");
    }
    void rows() {
        QFETCH(std::optional<QByteArray>, standard);
        QFETCH(QByteArray, expected);
        // The padded id comes out as a bare 42, while the four texts are quoted. The text columns
        // are called T7 to T10 here and A to D in the run tests, with the same layout as result,
        // so their order counts and not their names.
        const ValuesRow r{{"GA_ID", " 42 "}, {"T7", "Name"}, {"T8", standard}, {"T9", "A"}, {"T10", "I"}};
        QCOMPARE(genericArticleRow(r), expected);
    }

    void contract() {
        checkTableContract(genericArticlesTable(), GenericArticleOptions{},
                           ValuesRow{{"GA_ID", "1"}, {"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
    }

    // A part is copied right after its N-th row: exactly N rows give one file, N + 1 two.
    void partsCutAfterTheRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("files");
        QTest::addRow("300") << 300 << QStringList{"ExportAddition_GAINFO_1.csv"};
        QTest::addRow("301") << 301 << QStringList{"ExportAddition_GAINFO_1.csv", "ExportAddition_GAINFO_2.csv"};
    }
    void partsCutAfterTheRow() {
        QFETCH(int, rows);
        QFETCH(QStringList, files);
        ExportTestContext t;
        FakeCatalogue c;
        // The rows are identical copies, so the boundary also shows that parts are cut by row
        // count and that duplicates are not merged.
        c.serve(FakeCatalogue::Rows(size_t(rows),
                                    ValuesRow{{"GA_ID", "1"}, {"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}}));
        c.install(t.ctx);
        // With "-5" as the limit the cut falls at 300 rows, which is why the cases are 300 and
        // 301.
        runTable(genericArticlesTable(), GenericArticleOptions{QStringLiteral("-5"), 4}, t.ctx);
        QCOMPARE(t.outputFiles(), files);
        // Only 301 rows give a second file. It repeats the header and holds the single row left
        // over, 301 - 300 = 1.
        if (rows == 301)
            QCOMPARE(
                readBytes(t.out(files.last())),
                QByteArray("QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED\r\n1;\"a\";\"b\";\"c\";\"d\"\r\n"));
    }

    void failedQuery() {
        ExportTestContext t;
        FakeCatalogue c;
        // The return type is spelled out because a lambda that only throws would otherwise be
        // deduced to return void.
        c.answer = [](const QString& sql) -> FakeCatalogue::Rows { throw CatalogueError("no such table", sql); };
        c.install(t.ctx);
        runTable(genericArticlesTable(), GenericArticleOptions{QStringLiteral("1000"), 4}, t.ctx);
        // Skips the first three lines of the run's log; what follows must be exactly the error
        // text and the table's own line, with nothing after them.
        QCOMPARE(t.log.lines.mid(3),
                 QStringList({"CatalogueError : no such table",
                              "   [error:ExportTableGAINFO] Table GROUPS OF SPARE PARTS  not found or internal error "
                              "driver . Skipping process of exporting tables GROUPS OF SPARE PARTS."}));
        QVERIFY(t.outputFiles().isEmpty());
        // A failed query ends this table only: the stop flag stays down, so a run could go on to
        // its next table.
        QVERIFY(!t.run.stop);
    }

    // The demo catalogue through ODBC: texts in the export language only, a missing designation
    // as an empty cell.
    void demoCatalogue() {
        DemoCatalogueFixture db;
        db.designation(990001, English, QStringLiteral("Disc \"vented\""));
        db.designation(990002, English, QStringLiteral("Standard;1"));
        // The assembly text exists in Russian only, so the English export must leave that cell
        // empty and not fall back to the other language.
        db.designation(990003, Russian, QStringLiteral("Сборка"));
        db.designation(990004, English, QStringLiteral("Front\naxle"));
        db.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (?, ?, ?, ?, ?)"),
                {990101, 990001, 990002, 990003, 990004});
        // Shares its name designation with the first article and has NULL for the other three,
        // which must give three empty quoted cells and not a lost row.
        db.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (?, ?, NULL, NULL, NULL)"), {990102, 990001});
        ExportTestContext t;
        t.catalogue.use(db.connectionString());
        runTable(genericArticlesTable(), GenericArticleOptions{QStringLiteral("1000000"), English}, t.ctx);
        const QList<QByteArray> lines = readBytes(t.out(QStringLiteral("ExportAddition_GAINFO_1.csv"))).split('\n');
        QCOMPARE(lines.first(), QByteArray("QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED\r"));
        // The query orders by GA_ID and the inserted ids come last, so the tail of the file is
        // enough to check. The third, empty element is what split leaves after the final line
        // feed.
        QCOMPARE(lines.mid(lines.size() - 3),
                 (QList<QByteArray>{"990101;\"Disc `vented`\";\"Standard|1\";\"\";\"Front axle\"\r",
                                    "990102;\"Disc `vented`\";\"\";\"\";\"\"\r", ""}));
        // Header and empty tail are not data, hence the minus 2: a file with 2 data rows splits
        // into 4 pieces.
        QVERIFY(t.log.lines.contains(QStringLiteral("[%1]= amount of data to exported").arg(lines.size() - 2)));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestGenericArticleInfo)
} // namespace generic_article_info
#include "TestGenericArticleInfo.moc"
