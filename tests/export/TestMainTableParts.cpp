// Rows, headers and look-ups of the parts table, byte for byte, on rows built in the test.
#include "ExportTestContext.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "catalogue/IdWindowWalk.h"
#include "export/tables/MainTableParts.h"
#include "run/CellLook.h"

#include <QtTest>

namespace main_table_parts {

namespace {

// An article with every field set, and the characters that cleaning must handle.
ValuesRow article17() {
    return ValuesRow{{"N1", "17"},
                     {"N2", "AB'1;\"2\""},
                     {"N3", "  Brake pad "},
                     {"N4", "4006633123456"},
                     {"N5", "AB12"},
                     {"BRAND", "O'Neil; \"Best\""},
                     {"STATUSPRODUCT", "Normal; \"new\""},
                     {"BRANDID", "9"},
                     {"ADDITIONALNAME", "set of 4"},
                     {"USERNUMBER", "T-1;\"u\""}};
}

PartsRun fullRun() {
    PartsRun run;
    run.options.withImageName = true;
    run.options.withAdditionalName = true;
    run.options.withCriteria = true;
    run.options.criteriaAsFile = false;
    run.options.withCross = true;
    run.options.withPrices = true;
    run.currencies = CurrencyColumns({QStringLiteral("EUR"), QStringLiteral("USD")});
    return run;
}

void fillWindow(const PartsRun& run, PartsWindow& w) {
    w.criteria.add(17, "Width", "120");
    w.criteria.add(17, " Side ", "front; \"left\"");
    w.criteria.markLoaded();
    w.cross.add(17, "VAG", "1J0698151A");
    w.cross.add(17, "", "NOBRAND1");
    w.cross.markLoaded();
    w.prices.add(run.currencies, 17, QStringLiteral("EUR"), "1250");
}

// TextToHex of "O`Neil; `Best` AB`1;`2`": the quote-cleaned brand, a blank and the number.
const QByteArray ImageHex = "4F604E65696C3B2060426573746020414260313B603260";

const QByteArray FullHeader = "NAME_PARTS;QVR_SUP_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;CODE_PARTS_USERNUMBER;EAN;"
                              "STATUSPRODUCT;NAME_IMAGE;QVR_ART_ID;ADDITIONAL_DATA;ART_CROSS;\"EUR\";\"USD\"";

} // namespace

class TestMainTableParts : public QObject {
    Q_OBJECT
private slots:
    void fullRow_data() {
        QTest::addColumn<bool>("equals");
        QTest::addColumn<QByteArray>("expected");
        // Name and additional name cleaned; numbers keep their semicolons inside the quotes.
        QTest::addRow("plain openers") << false
                                       << QByteArray(
                                              "\"Brake pad set of 4\";9;\"O`Neil| `Best`\";\"AB12\";\"AB`1;`2`\";"
                                              "\"T-1|`u`\";\"4006633123456\";\"Normal; `new`\";\"" +
                                              ImageHex +
                                              "\";17;\"Width[=>]120\nSide[=>]front| `left`\";"
                                              "\"VAG[=>]1J0698151A\n[=>]NOBRAND1\";1250;");
        // BRAND, ADDITIONAL_DATA and ART_CROSS never take the "="; behind it a ";" would split the
        // cell in a spreadsheet, so it becomes ", ".
        QTest::addRow("equals opener")
            << true
            << QByteArray("\"Brake pad set of 4\";9;\"O`Neil| `Best`\";=\"AB12\";=\"AB`1, `2`\";=\"T-1|`u`\";"
                          "=\"4006633123456\";=\"Normal,  `new`\";=\"" +
                          ImageHex +
                          "\";17;\"Width[=>]120\nSide[=>]front| `left`\";\"VAG[=>]1J0698151A\n[=>]NOBRAND1\";1250;");
    }
    void fullRow() {
        QFETCH(bool, equals);
        QFETCH(QByteArray, expected);
        ExportTestContext t;
        t.equalsOpener = equals;
        const PartsRun run = fullRun();
        PartsWindow w;
        fillWindow(run, w);
        QCOMPARE(partsHeader(run.options, run.currencies), FullHeader);
        QCOMPARE(partsRow(run, w, article17(), t.ctx), expected);
        QVERIFY(t.log.lines.isEmpty());
    }

    void header_data() {
        QTest::addColumn<PartsOptions>("o");
        QTest::addColumn<int>("currencies");
        QTest::addColumn<QByteArray>("tail");
        PartsOptions plain;
        plain.withCriteria = false;
        plain.withCross = false;
        QTest::addRow("bare") << plain << 0 << QByteArray(";QVR_ART_ID");
        PartsOptions file = plain;
        file.withCriteria = true;
        file.criteriaAsFile = true;
        QTest::addRow("criteria as their own file: no column") << file << 0 << QByteArray(";QVR_ART_ID");
        PartsOptions column = file;
        column.criteriaAsFile = false;
        QTest::addRow("criteria column") << column << 0 << QByteArray(";QVR_ART_ID;ADDITIONAL_DATA");
        PartsOptions prices = plain;
        prices.withPrices = true;
        QTest::addRow("prices, no currency: nothing after the last column") << prices << 0 << QByteArray(";QVR_ART_ID");
        QTest::addRow("prices, one currency") << prices << 1 << QByteArray(";QVR_ART_ID;\"EUR\"");
        QTest::addRow("prices, two currencies") << prices << 2 << QByteArray(";QVR_ART_ID;\"EUR\";\"USD\"");
        PartsOptions noPrices = plain;
        QTest::addRow("currencies but no prices asked") << noPrices << 2 << QByteArray(";QVR_ART_ID");
    }
    void header() {
        QFETCH(PartsOptions, o);
        QFETCH(int, currencies);
        QFETCH(QByteArray, tail);
        const CurrencyColumns c(QStringList{QStringLiteral("EUR"), QStringLiteral("USD")}.mid(0, currencies));
        QCOMPARE(partsHeader(o, c), MainPartsHeaderStart + tail);
    }

    // Prices with none, one and two currencies: one cell each, empty where the article has none.
    void priceCells_data() {
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<QByteArray>("cells");
        QTest::addRow("none") << QStringList() << QByteArray();
        QTest::addRow("one") << QStringList{"EUR"} << QByteArray(";1250");
        QTest::addRow("two, no price in the second") << QStringList{"EUR", "USD"} << QByteArray(";1250;");
        QTest::addRow("two, none in the first") << QStringList{"CHF", "EUR"} << QByteArray(";;1250");
    }
    void priceCells() {
        QFETCH(QStringList, currencies);
        QFETCH(QByteArray, cells);
        const CurrencyColumns c(currencies);
        WindowPrices p;
        p.add(c, 17, QStringLiteral("EUR"), "999");
        p.add(c, 17, QStringLiteral("EUR"), "1250"); // the one read last
        p.add(c, 17, QStringLiteral("GBP"), "7");    // no column: dropped, not written out of place
        p.add(c, 18, QStringLiteral("EUR"), "5");
        QCOMPARE(p.cells(c, 17), cells);
        QCOMPARE(p.cells(c, 99), QByteArray(";").repeated(c.count()));
    }

    void crossCell() {
        ExportTestContext t;
        PartsRun run;
        run.options.withCriteria = false;
        PartsWindow w;
        // No cross code: a semicolon and two double quotes.
        QVERIFY(partsRow(run, w, article17(), t.ctx).endsWith(";17;\"\""));
        // Over 30000 characters: cut after quote cleaning, before the look is applied.
        const QByteArray number = "\"" + QByteArray(40000, 'x');
        w.cross.add(17, "B", number);
        const QByteArray row = partsRow(run, w, article17(), t.ctx);
        QCOMPARE(row.mid(row.indexOf(";17;") + 4), "\"B[=>]`" + QByteArray(30000 - 6, 'x') + "\"");
        // The own look formats the cut text.
        t.look.cross.ownLook = true;
        QVERIFY(partsRow(run, w, article17(), t.ctx)
                    .endsWith(";\"<table><tr><td>B</td><td>`" + QByteArray(30000 - 6, 'x') + "</td></tr></table>\""));
    }

    // An article's codes keep their order and stay apart from another's added in between.
    void crossCodesOfArticlesInBetween() {
        WindowCrossCodes codes;
        codes.add(1, "A", "1");
        codes.add(2, "B", "2");
        codes.add(1, " C", "3 ");
        codes.add(2, "", "4");
        QCOMPARE(codes.text(1), QByteArray("A[=>]1\nC[=>]3"));
        QCOMPARE(codes.text(2), QByteArray("B[=>]2\n[=>]4"));
        QCOMPARE(codes.text(3), QByteArray());
    }

    // The criteria of an article without any: the formatter still gets its (empty) text.
    void criteriaColumnWithoutCriteria() {
        ExportTestContext t;
        PartsRun run;
        run.options.withCross = false;
        PartsWindow w;
        w.criteria.markLoaded();
        QVERIFY(partsRow(run, w, article17(), t.ctx).endsWith(";17;\"\""));
        t.look.criteria.ownLook = true;
        QVERIFY(partsRow(run, w, article17(), t.ctx).endsWith(";17;\"<table><tr><td></td></tr></table>\""));
    }

    void criteriaLines() {
        ExportTestContext t;
        PartsRun run;
        run.options.criteriaAsFile = true;
        PartsWindow w;
        fillWindow(run, w);
        t.equalsOpener = true;
        const QList<QByteArray> lines = partsCriteriaLines(run, w, article17(), t.ctx);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0),
                 QByteArray("17;\"O`Neil| `Best`\";=\"AB12\";=\"AB`1, `2`\";=\"T-1|`u`\";=\"Width\";=\"120\""));
        QCOMPARE(lines.at(1), QByteArray("17;\"O`Neil| `Best`\";=\"AB12\";=\"AB`1, `2`\";=\"T-1|`u`\";=\"Side\";"
                                         "=\"front| `left`\""));
        // The main row then has no criteria column; without CheckBox119 there are no lines.
        QVERIFY(!partsHeader(run.options, {}).contains("ADDITIONAL_DATA"));
        run.options.criteriaAsFile = false;
        QVERIFY(partsCriteriaLines(run, w, article17(), t.ctx).isEmpty());
        QCOMPARE(
            CriteriaPartsHeader,
            QByteArray(
                "QVR_ART_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;CODE_PARTS_USERNUMBER;NAMECRITERIA;VALUECRITERIA"));
    }

    // A window whose criteria could not be read: each article says so and goes out without them.
    // A window whose cross codes could not be read: each row fails.
    void failedLookups() {
        ExportTestContext t;
        const PartsRun run = fullRun();
        PartsWindow w;
        fillWindow(run, w);
        w.criteriaFailure = ExportError(QStringLiteral("CatalogueError"), QStringLiteral("no such table"));
        const QByteArray row = partsRow(run, w, article17(), t.ctx);
        QVERIFY(row.contains(";17;\"\";\"VAG"));
        QCOMPARE(t.log.lines,
                 (QStringList{QStringLiteral("CatalogueError : no such table"),
                              QStringLiteral("   [error:ExportMainTableParts] QVR_ART_ID:[17] Incorrect data "
                                             "technical information.")}));
        w.crossFailure = ExportError(QStringLiteral("CatalogueError"), QStringLiteral("cross"));
        QVERIFY_THROWS_EXCEPTION(ExportError, partsRow(run, w, article17(), t.ctx));
    }

    // Catalogue texts holding CR LF or TAB: every cell stays on one line, and only the line feeds
    // that join the entries of the criteria and cross-code cells are left (one per entry).
    void lineBreaksInsideTexts() {
        ExportTestContext t;
        const PartsRun run = fullRun();
        ValuesRow r = article17();
        r.set("N3", "Brake\r\npad");
        r.set("N2", "AB\t1");
        r.set("BRAND", "ATE\nX");
        r.set("USERNUMBER", "T\r1");
        PartsWindow w;
        w.criteria.add(17, "Side\r\nof car", "front\r\nleft");
        w.criteria.markLoaded();
        w.cross.add(17, "V\nAG", "1J0\r\n698");
        w.cross.markLoaded();
        QCOMPARE(partsRow(run, w, r, t.ctx), QByteArray("\"Brake  pad set of 4\";9;\"ATE X\";\"AB12\";\"AB 1\";\"T 1\";"
                                                        "\"4006633123456\";\"Normal; `new`\";"
                                                        // the picture's name is the hex of the texts as they are
                                                        "\"4154450A582041420931\";17;"
                                                        "\"Side  of car[=>]front  left\";\"V AG[=>]1J0  698\";;"));
        // The criteria lines of the companion file as well.
        PartsRun lines = run;
        lines.options.criteriaAsFile = true;
        QCOMPARE(partsCriteriaLines(lines, w, r, t.ctx),
                 QList<QByteArray>{"17;\"ATE X\";\"AB12\";\"AB 1\";\"T 1\";\"Side  of car\";\"front  left\""});
    }

    // A NULL field is an empty text; fields are trimmed of blanks and control characters.
    void articleFields() {
        ValuesRow r = article17();
        r.set("N4", std::nullopt);
        r.set("USERNUMBER", "\t x \r\n");
        const PartsArticle a = partsArticle(r);
        QCOMPARE(a.id, qint64(17));
        QCOMPARE(a.n3, QByteArray("Brake pad"));
        QCOMPARE(a.n4, QByteArray());
        QCOMPARE(a.userNumber, QByteArray("x"));
    }

    void additionalName() {
        PartsOptions o;
        PartsArticle a = partsArticle(article17());
        o.withAdditionalName = false;
        QVERIFY(mainPartsRow(o, a, {}, {}, {}, ";\"", CellLook()).startsWith("\"Brake pad\";9;"));
        o.withAdditionalName = true;
        a.additionalName.clear();
        QVERIFY(mainPartsRow(o, a, {}, {}, {}, ";\"", CellLook()).startsWith("\"Brake pad\";9;")); // trimmed
        a.n3 = "Pad 'x'";
        a.additionalName = "a;b";
        QVERIFY(mainPartsRow(o, a, {}, {}, {}, ";\"", CellLook()).startsWith("\"Pad `x` a|b\";9;"));
    }

    void crossKinds_data() {
        QTest::addColumn<CrossKinds>("kinds");
        QTest::addColumn<QString>("text");
        QTest::addRow("none asks for kind 0") << CrossKinds{false, false, false} << "'0'";
        QTest::addRow("user") << CrossKinds{true, false, false} << "'2'";
        QTest::addRow("original") << CrossKinds{false, true, false} << "'3'";
        QTest::addRow("original and not") << CrossKinds{false, true, true} << "'3', '4'";
        QTest::addRow("all") << CrossKinds{true, true, true} << "'2', '3', '4'";
    }
    void crossKinds() {
        QFETCH(CrossKinds, kinds);
        QFETCH(QString, text);
        QCOMPARE(crossKindsText(kinds), text);
    }

    // Windows of 200, or 500 when the brand filter is active; a list with all or none ticked is
    // no filter.
    void windows_data() {
        QTest::addColumn<QList<CatalogueSql::SelectionItem>>("brands");
        QTest::addColumn<bool>("only");
        QTest::addColumn<QList<qint64>>("bounds");
        const QList<qint64> of200{100, 300, 301, 501, 502, 702, 703, 903, 904, 1104};
        QTest::addRow("no filter") << QList<CatalogueSql::SelectionItem>{{1, true}, {2, false}} << false << of200;
        QTest::addRow("brand filter") << QList<CatalogueSql::SelectionItem>{{1, true}, {2, false}} << true
                                      << QList<qint64>{100, 600, 601, 1101};
        QTest::addRow("every brand ticked")
            << QList<CatalogueSql::SelectionItem>{{1, true}, {2, true}} << true << of200;
        QTest::addRow("none ticked") << QList<CatalogueSql::SelectionItem>{{1, false}, {2, false}} << true << of200;
    }
    void windows() {
        QFETCH(QList<CatalogueSql::SelectionItem>, brands);
        QFETCH(bool, only);
        QFETCH(QList<qint64>, bounds);
        PartsOptions o;
        o.onlyBrands = only;
        o.brands = brands;
        const PartsFilters f = partsFilters(o);
        QCOMPARE(partsWindowQuery(f, 4, 1, 1, 2).contains(QLatin1String("ART_SUP_ID  IN  (1)")), f.brands.applies);
        IdWindowWalk walk(100, 1000, partsWindowWidth(f));
        QList<qint64> got;
        while (walk.hasNext()) {
            const IdWindowWalk::Window win = walk.next();
            got << win.lower << win.upper;
        }
        QCOMPARE(got, bounds);
    }

    void idListFilter() {
        ExportTestContext t;
        QVERIFY(!partsArticleFiltered(t.ctx, 17)); // no list loaded
        t.ids.art.prepare(20);
        t.ids.art.mark(18);
        QVERIFY(partsArticleFiltered(t.ctx, 17));
        QVERIFY(!partsArticleFiltered(t.ctx, 18));
        QVERIFY(!partsArticleFiltered(t.ctx, 21)); // above the list's highest id
    }
};

TARVELO_TEST_GUILESS_MAIN(TestMainTableParts)
} // namespace main_table_parts
#include "TestMainTableParts.moc"
