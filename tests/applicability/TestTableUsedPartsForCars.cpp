// The parts-for-cars table: header and query pieces by option, the list checks, the entry's modes,
// the driver's contract, and whole part files on a small catalogue read through ODBC.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "StopSweep.h"
#include "TableContract.h"
#include "TestMain.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/FieldText.h"
#include "applicability/TableUsedPartsForCars.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CursorJobs.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "export/engine/ExportRun.h"

#include <QtTest>

#include <atomic>

namespace table_used_parts_for_cars {

namespace {

constexpr int English = DemoCatalogue::Ids::English;
constexpr int Germany = DemoCatalogue::Ids::Germany;
const char* const Everywhere = DemoCatalogueFixture::Everywhere;

const QByteArray PlainHeader = "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;"
                               "CAR_CC;QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;ART_NAME;"
                               "ART_EAN;QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;";

UsedPartsForCarsOptions baseOptions() {
    UsedPartsForCarsOptions o;
    o.rowsPerPart = QStringLiteral("300");
    o.brands = {{9001, QStringLiteral("Mer-cedes"), true},
                {9002, QStringLiteral("Empty Brand"), true},
                {9003, QStringLiteral("B.M.W"), true}};
    o.groups = {{1, true}, {2, true}};
    o.partBrands = {{9301, true}};
    return o;
}

// A row of the brand query: the four ids.
ValuesRow idsRow() {
    return ValuesRow{{"QVR_TYP_ID", "7"}, {"QVR_GA_ID", "7"}, {"QVR_ART_ID", "7"}, {"LAT_LA_ID", "7"}};
}

// A row of the brand query as the table is defined: the vehicle's fifteen fields and the thirteen
// of the part; the vehicle query gives the first fifteen.
ValuesRow fullRow() {
    ValuesRow r;
    const QList<QByteArray> names = {
        "QVR_TYP_ID",     "CAR_BRAND",  "CAR_MODEL",   "CAR_TYP",       "CAR_BODY",    "CAR_OF_YEAR", "CAR_TO_YEAR",
        "CAR_KW",         "CAR_PM",     "CAR_CC",      "TYP_CYLINDERS", "TYP_VALVES",  "TYP_DOORS",   "TYP_TANK",
        "TYP_MAX_WEIGHT", "QVR_ART_ID", "ART_BRAND",   "ART_CODE_1",    "ART_CODE_2",  "ART_NAME",    "ART_EAN",
        "QVR_GA_ID",      "GA_NAME",    "GA_STANDARD", "GA_ASSEMBLY",   "GA_INTENDED", "LAT_LA_ID",   "USERNUMBER"};
    for (const QByteArray& n : names)
        r.set(n, n.endsWith("_ID") ? QByteArray("7") : n.toLower());
    return r;
}

struct HeaderCase {
    UsedPartsForCarsOptions o;
    QByteArray header;
};

UsedPartsForCarsOptions with(std::function<void(UsedPartsForCarsOptions&)> f) {
    UsedPartsForCarsOptions o = baseOptions();
    f(o);
    return o;
}

} // namespace

class TestTableUsedPartsForCars : public QObject {
    Q_OBJECT

private slots:
    void header_data() {
        QTest::addColumn<HeaderCase>("c");
        QTest::addRow("plain") << HeaderCase{baseOptions(), PlainHeader};
        QTest::addRow("cross numbers without a kind: no column")
            << HeaderCase{with([](auto& o) { o.cross = true; }), PlainHeader};
        QTest::addRow("everything, cross numbers in one cell")
            << HeaderCase{with([](auto& o) {
                              o.carInfo = o.prices = o.imageName = o.criteria = o.termsOfUse = o.cross = true;
                              o.userNumbers = true;
                          }),
                          "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;"
                          "CAR_CC;CAR_INFO;QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;PRICE;"
                          "ART_NAME;ART_EAN;ART_NAME_IMAGE;PARTS_INFO;TERMS_OF_USE;ART_CROSS;QVR_GA_ID;GA_NAME;"
                          "GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;"};
        QTest::addRow("cross numbers at the end of the row") << HeaderCase{with([](auto& o) {
                                                                               o.cross = o.nonOriginalNumbers = true;
                                                                               o.crossInOneCell = false;
                                                                           }),
                                                                           PlainHeader + "ART_CROSS;"};
    }
    void header() {
        QFETCH(HeaderCase, c);
        QCOMPARE(usedPartsForCarsHeader(c.o), c.header);
    }

    // The filters: every or no item ticked sends no condition; the generic articles only with CheckBox70.
    // Both brand forms (with the texts and with the ids only) filter alike.
    void queryFilters() {
        const auto brandForms = [](const UsedPartsForCarsOptions& o) {
            const UsedPartsFilters f = usedPartsFilters(o);
            return QStringList{usedPartsBrandQuery(o, f, 9001, English, Germany),
                               usedPartsBrandIdsQuery(o, f, 9001, Germany)};
        };
        UsedPartsForCarsOptions o = baseOptions();
        for (const QString& sql : brandForms(o)) {
            QVERIFY(!sql.contains(QStringLiteral("TOF_LINK_GA_STR")));
            QVERIFY(!sql.contains(QStringLiteral("ART_SUP_ID  IN")));
            QVERIFY(!sql.contains(QStringLiteral("TOF_LINK_ART_GA")));
            QVERIFY(sql.contains(QStringLiteral("(TOF_MANUFACTURERS.MFA_ID= 9001)")));
        }

        o.groups = {{1, true}, {2, false}};
        o.partBrands = {{9301, true}, {9302, false}, {9303, true}};
        o.genericArticles = {{5, true}, {6, false}};
        o.commercialOnly = true;
        for (const QString& sql : brandForms(o)) {
            QVERIFY(sql.contains(
                QStringLiteral("JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)")));
            QVERIFY(sql.contains(QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (1))")));
            QVERIFY(sql.contains(QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID  IN (9301, 9303))")));
            QVERIFY(sql.contains(QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)")));
            QVERIFY(!sql.contains(QStringLiteral("TOF_LINK_ART_GA"))); // CheckBox70 not ticked
        }
        o.commercialOnly = false;

        o.onlyGenericArticles = true;
        QString sql = usedPartsTypeQuery(usedPartsFilters(o), 900101, English, Germany);
        QVERIFY(
            sql.contains(QStringLiteral("JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)")));
        QVERIFY(sql.contains(QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (5))")));
        QVERIFY(sql.contains(QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID=900101)")));
        QVERIFY(sql.endsWith(QStringLiteral(
            "ORDER BY QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID, ART_NAME, ART_BRAND, ART_CODE_1")));

        o.partBrands = {{9301, false}, {9302, false}};
        QVERIFY(!usedPartsBrandQuery(o, usedPartsFilters(o), 1, English, Germany).contains("ART_SUP_ID  IN"));
    }

    void listChecks_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("message");
        QTest::addRow("no vehicle brands") << 0 << false << "Empty list of brands cars.";
        QTest::addRow("no groups") << 1 << false << "List of commodity groups is empty.";
        QTest::addRow("no part brands") << 2 << false << "Empty list of brands parts.";
        QTest::addRow("no group ticked") << 3 << false << "No selected product groups.";
        QTest::addRow("no group ticked, Russian") << 3 << true << QString::fromUtf8("Нет выбранных товарных групп.");
    }
    // A failed check shows its message and ends without a log line or a query.
    void listChecks() {
        QFETCH(int, which);
        QFETCH(bool, russian);
        QFETCH(QString, message);
        UsedPartsForCarsOptions o = baseOptions();
        if (which == 0)
            o.brands.clear();
        if (which == 1)
            o.groups.clear();
        if (which == 2)
            o.partBrands.clear();
        if (which == 3)
            o.groups = {{1, false}};
        ExportTestContext t;
        t.language = russian ? WindowLanguage::Russian : WindowLanguage::English;
        FakeCatalogue c;
        c.install(t.ctx);
        t.prompter.expect(message);
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany);
        QVERIFY(t.prompter.verify());
        QVERIFY(t.log.lines.isEmpty());
        QVERIFY(c.queries.isEmpty());
    }

    // Item 8 runs this table only in the vehicle mode without the shop table.
    void entryModes() {
        const ExportMode m = usedPartsForCarsMode();
        QCOMPARE(m.tag, QStringLiteral("ExportTableUsePartsForCars_TYP_ID"));
        for (int mode = 0; mode < 3; ++mode) {
            UsedPartsForCarsOptions o = baseOptions();
            o.byCar = mode != 1;
            o.shop = mode == 2;
            ExportRunOptions options;
            options.setTable(TableUsedPartsForCarsKey, o);
            QCOMPARE(m.chosen(options), mode == 0);
            ExportTestContext t;
            FakeCatalogue c;
            c.install(t.ctx);
            m.run(options, t.ctx);
            QVERIFY(!t.log.lines.isEmpty());
        }
    }

    void contract() {
        UsedPartsForCarsOptions o = baseOptions();
        o.perBrand = false;
        o.brands = {{9001, QStringLiteral("A"), true}};
        // The contract serves one row again and again; a further linkage of the same article is not
        // written, so each row gets an article of its own.
        TableExport<UsedPartsForCarsOptions> d = usedPartsForCarsTable(o, English, Germany);
        auto n = std::make_shared<int>(0);
        d.row = [inner = d.row, n](const UsedPartsForCarsOptions& o, const CatalogueRow&, TableRow& t) {
            ValuesRow r = idsRow();
            r.set("QVR_ART_ID", QByteArray::number(++*n));
            return inner(o, r, t);
        };
        // The brand's texts come from a catalogue of their own, so the contract's rows go to the
        // brand query alone.
        auto texts = std::make_shared<FakeCatalogue>();
        texts->answer = [](const QString& sql) {
            return sql.contains(QStringLiteral(" AS CAR_MODEL,")) ? FakeCatalogue::Rows{fullRow()}
                                                                  : FakeCatalogue::Rows{};
        };
        d.onWindow = [inner = d.onWindow, texts](const UsedPartsForCarsOptions& o, TableRow& t) {
            auto& cursors = TestCatalogue::in(t.ctx).cursors;
            const auto rows = cursors;
            texts->install(t.ctx);
            inner(o, t);
            cursors = rows;
        };
        checkTableContract(d, o, idsRow());
    }

    // An article's criteria lines that come back after another article's still make one cell, as
    // when they come one after the other.
    void criteriaOfAnArticleApart() {
        UsedPartsForCarsOptions o = baseOptions();
        o.brands = {{9001, QStringLiteral("A"), true}};
        o.criteria = true;
        const auto criteria = [](const char* art, const char* name) {
            return ValuesRow{{"ART_ID", art}, {"VALUE", "1"},    {"KV", ""},
                             {"NAME", name},  {"ODVIMIR", "mm"}, {"KV_TEXT", ""}};
        };
        const auto run = [&](FakeCatalogue::Rows criteriaRows) {
            ExportTestContext t;
            FakeCatalogue c;
            c.answer = [&](const QString& sql) {
                if (sql.contains(QStringLiteral(" AS CAR_MODEL,")))
                    return FakeCatalogue::Rows{fullRow()};
                if (sql.contains(QStringLiteral("TOF_ARTICLE_CRITERIA")))
                    return criteriaRows;
                if (sql.contains(QStringLiteral("LA_ART_ID AS QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID"))) {
                    ValuesRow second = idsRow();
                    second.set("QVR_ART_ID", "8");
                    return FakeCatalogue::Rows{idsRow(), second};
                }
                return FakeCatalogue::Rows{};
            };
            c.install(t.ctx);
            runTable(usedPartsForCarsTable(o, English, Germany), o, t.ctx);
            return readBytes(t.out("TableUsedPartsForCars_A_1.csv"));
        };
        const QByteArray together = run({criteria("7", "Width"), criteria("7", "Height"), criteria("8", "Depth")});
        QVERIFY(together.contains("Width") && together.contains("Height") && together.contains("Depth"));
        QCOMPARE(run({criteria("7", "Width"), criteria("8", "Depth"), criteria("7", "Height")}), together);
    }

    void onCatalogue();
    void sideConnections_data();
    void sideConnections();
    void readFormsAgree_data();
    void readFormsAgree();
    void linesBuiltOnReaders_data();
    void linesBuiltOnReaders();
    void stopEndsBrandUnderWay_data();
    void stopEndsBrandUnderWay();
    void stopInReadsLeavesWholeRows_data();
    void stopInReadsLeavesWholeRows();

private:
    void fill(DemoCatalogueFixture& f);
};

void TestTableUsedPartsForCars::fill(DemoCatalogueFixture& f) {
    const auto cds = [&](int id, int tex, const QString& text) {
        f.exec(QStringLiteral("INSERT INTO TOF_DES_TEXTS VALUES (?, ?)"), {tex, text});
        f.exec(QStringLiteral("INSERT INTO TOF_COUNTRY_DESIGNATIONS VALUES (?, ?, ?, ?)"),
               {id, English, tex, Everywhere});
    };
    cds(990501, 990601, QStringLiteral("Model's;1"));
    cds(990502, 990602, QStringLiteral("2.0 \"TDI\""));
    cds(990504, 990604, QStringLiteral("Three"));
    f.designation(990503, English, QStringLiteral("Saloon"));
    f.designation(990511, English, QStringLiteral("Brake pad"));
    f.designation(990512, English, QStringLiteral("Filter"));
    f.designation(990521, English, QStringLiteral("Pad; set"));
    f.designation(990001, English, QStringLiteral("Width"));
    f.designation(990002, English, QStringLiteral("mm"));
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (990001, 990001, 990001, 990002, 'A')"));

    for (int mfa : {9001, 9002, 9003}) {
        const QString brand = mfa == 9001 ? "Mer-cedes" : mfa == 9002 ? "Empty Brand" : "B.M.W";
        f.exec(QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (?, ?, 1, 0, ?, ?)"),
               {mfa, brand, Everywhere, Everywhere});
    }
    f.exec(QStringLiteral("INSERT INTO TOF_MODELS VALUES (9101, 9001, 990501, 2000, 2005, 1, 0, ?, ?)"),
           {Everywhere, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_MODELS VALUES (9103, 9003, 990504, 2000, 2005, 1, 0, ?, ?)"),
           {Everywhere, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CDS_ID, TYP_PCON_START, TYP_PCON_END, "
                          "TYP_KW_FROM, TYP_HP_FROM, TYP_CCM, TYP_CYLINDERS, TYP_KV_BODY_DES_ID, TYP_CTM, TYP_LA_CTM) "
                          "VALUES (900101, 9101, 990502, 200001, 200512, 100, 136, 1968, 4, 990503, ?, ?)"),
           {Everywhere, Everywhere});
    f.exec(
        QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CTM, TYP_LA_CTM) VALUES (900103, 9103, ?, ?)"),
        {Everywhere, Everywhere});

    f.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (9201, 990511, NULL, NULL, NULL)"));
    f.exec(QStringLiteral("INSERT INTO TOF_GENERIC_ARTICLES VALUES (9202, 990512, NULL, NULL, NULL)"));
    f.partBrand(9301, QStringLiteral("Br'and;X"));
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (900201, 'A\"1', 9301, NULL, 990521, ?)"), {Everywhere});
    const auto lookup = [&](const char* number, const char* kind) {
        f.exec(QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (900201, ?, ?, 9301, ?, 1, ?)"),
               {QString::fromLatin1(number), QString::fromLatin1(kind), QString::fromLatin1(number), Everywhere});
    };
    lookup("A1", "1");
    lookup("4000", "5");
    lookup("U'1", "2");
    lookup("OE1", "3");
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (900201, 990001, '12', NULL, 1, ?)"), {Everywhere});
    // Three linkages to the Mer-cedes type, two under one generic article; one to the B.M.W type.
    const auto link = [&](int la, int typ, int ga) {
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, 900201, ?, ?)"), {la, ga, Everywhere});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, ?, 9301, ?)"), {typ, la, ga, Everywhere});
    };
    link(900301, 900101, 9201);
    link(900302, 900101, 9201);
    link(900303, 900101, 9202);
    link(900304, 900103, 9201);
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (900301, 990001, '15', NULL, 1, ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (900302, 990001, '99', NULL, 1, ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_PRICES VALUES (900201, 1250, 'EUR', NULL, NULL, ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_PRICES VALUES (900201, 1200, 'EUR', NULL, NULL, ?)"), {Everywhere});
}

void TestTableUsedPartsForCars::onCatalogue() {
    DemoCatalogueFixture f;
    fill(f);
    UsedPartsForCarsOptions o = baseOptions();
    o.prices = o.imageName = o.criteria = o.termsOfUse = o.cross = o.originalNumbers = o.carInfo = true;

    const QByteArray header =
        "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;CAR_INFO;QVR_ART_"
        "ID;"
        "ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;PRICE;ART_NAME;ART_EAN;ART_NAME_IMAGE;PARTS_INFO;"
        "TERMS_OF_USE;ART_CROSS;QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;\r\n";
    // The part cells of the one article: brand and name cleaned, codes as they stand, the picture
    // name as the hex of "Br`and;X A`1".
    const QByteArray part = "900201;Br`and|X;\"A1\";\"A\"1\";\"U`1\";\"12,5\";\"Pad| set\";\"4000\";"
                            "\"427260616E643B5820416031\";\"Width, mm[=>]12\";";
    const QByteArray mercedes =
        "900101;\"Mer-cedes\";\"Model`s|1\";\"2.0 `TDI`\";\"Saloon\";200001;200512;100;136;1968;"
        "\"Number of cylinders[=>]4\";";
    {
        ExportTestContext t;
        t.catalogue.cursors = [&](CatalogueRoute) { return queryCursor(f.connectionString()); };
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany);
        QVERIFY2(!t.log.lines.join('\n').contains(QStringLiteral("error")), qPrintable(t.log.lines.join('\n')));
        // A file series per brand; the brand without types takes no number.
        QCOMPARE(t.outputFiles(),
                 (QStringList{"TableUsedPartsForCars_BMW_2.csv", "TableUsedPartsForCars_MERCEDES_1.csv"}));
        // The second linkage under the same generic article is not written; the first one's terms are.
        QCOMPARE(readBytes(t.out("TableUsedPartsForCars_MERCEDES_1.csv")),
                 header + mercedes + part +
                     "\"Width[=>]15\";\"Br`and;X[=>]OE1\";9201;\"Brake pad\";\"\";\"\";\"\"\r\n" + mercedes + part +
                     "\"\";\"Br`and;X[=>]OE1\";9202;\"Filter\";\"\";\"\";\"\"\r\n");
        QCOMPARE(readBytes(t.out("TableUsedPartsForCars_BMW_2.csv")),
                 header + "900103;\"B.M.W\";\"Three\";\"\";\"\";;;;;;\"\";" + part +
                     "\"\";\"Br`and;X[=>]OE1\";9201;\"Brake pad\";\"\";\"\";\"\"\r\n");
        QVERIFY(t.log.lines.contains(QStringLiteral("[3]= amount of data to exported")));
        // The prices are loaded before the table's start lines.
        const QString log = t.log.lines.join('\n');
        QVERIFY(log.indexOf(QStringLiteral(" WAS LOADED PRICES ...")) < log.indexOf(QStringLiteral(" START EXPORT")));
    }
    {
        // One series; "=" openers; the vehicle list lets only the B.M.W type through; cross numbers
        // at the end of the row.
        ExportTestContext t;
        t.catalogue.cursors = [&](CatalogueRoute) { return queryCursor(f.connectionString()); };
        t.equalsOpener = true;
        t.ids.typ.prepare(900200);
        t.ids.typ.mark(900103);
        o.perBrand = false;
        o.prices = o.imageName = o.criteria = o.termsOfUse = o.carInfo = false;
        o.crossInOneCell = false;
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany);
        QCOMPARE(t.outputFiles(), QStringList{"TableUsedPartsForCars_1.csv"});
        QCOMPARE(readBytes(t.out("TableUsedPartsForCars_1.csv")),
                 PlainHeader + "ART_CROSS;\r\n" +
                     "900103;\"B.M.W\";=\"Three\";=\"\";\"\";;;;;;900201;Br`and|X;=\"A1\";=\"A\"1\";=\"U`1\";"
                     "\"Pad| set\";=\"4000\";9201;\"Brake pad\";\"\";\"\";\"\";Br'and;X[=>]OE1;\r\n");
    }
}

void TestTableUsedPartsForCars::sideConnections_data() {
    QTest::addColumn<bool>("failing");
    QTest::addColumn<int>("readers");
    QTest::addRow("every query answers") << false << 2;
    QTest::addRow("the article texts fail") << true << 2;
    QTest::addRow("every query answers, 4 readers") << false << 4;
    QTest::addRow("the article texts fail, 4 readers") << true << 4;
}

// With several readers a brand's look-ups run on lists of the ids of its rows, on the reader that
// read them: the same files, and the same log when a look-up fails, as one query after the other.
void TestTableUsedPartsForCars::sideConnections() {
    QFETCH(bool, failing);
    QFETCH(int, readers);
    DemoCatalogueFixture f;
    fill(f);
    if (failing)
        f.exec(QStringLiteral("DROP TABLE TOF_ART_LOOKUP"));
    UsedPartsForCarsOptions o = baseOptions();
    o.prices = o.imageName = o.criteria = o.termsOfUse = o.cross = o.originalNumbers = o.carInfo = true;
    const auto run = [&](int readers, QStringList& log) {
        ExportTestContext t;
        t.catalogue.use(f.connectionString());
        t.ctx.catalogueReaders = readers;
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany);
        QMap<QString, QByteArray> files;
        for (const QString& name : t.outputFiles())
            files[name] = readBytes(t.out(name));
        log = t.log.lines;
        return files;
    };
    QStringList sequential, side;
    const QMap<QString, QByteArray> one = run(1, sequential);
    const QMap<QString, QByteArray> two = run(readers, side);
    QCOMPARE(two.keys(), one.keys());
    QCOMPARE(two, one);
    QCOMPARE(side, sequential);
    QCOMPARE(sequential.join('\n').contains(QStringLiteral("no such table: TOF_ART_LOOKUP")), failing);
    // Without its article texts the brand writes nothing.
    QCOMPARE(one.value(QStringLiteral("TableUsedPartsForCars_MERCEDES_1.csv")).count('\n'), failing ? 0 : 3);
}

void TestTableUsedPartsForCars::readFormsAgree_data() {
    QTest::addColumn<UsedPartsForCarsOptions>("o");
    UsedPartsForCarsOptions all = baseOptions();
    all.partBrands.clear();
    QTest::addRow("every part") << all;
    QTest::addRow("some part brands, passenger cars") << with([](auto& o) {
        o.partBrands = {{9301, true}, {1, true}, {2, true}, {3, false}};
        o.passengerOnly = true;
    });
    QTest::addRow("some groups, some generic articles") << with([](auto& o) {
        o.groups = {{10003, true}, {10004, true}, {10005, true}, {10007, true}, {10008, true}, {1, false}};
        o.onlyGenericArticles = true;
        o.genericArticles = {{9201, true}, {1, true}, {2, true}, {3, true}, {4, true}, {9202, false}};
    });
}

namespace {
// The lines of each article of a query as its rows give them one after the other.
QHash<qint64, QString> linesOf(CatalogueCursor& q, const QString& sql,
                               const std::function<QString(const CatalogueRow&)>& line) {
    QHash<qint64, QString> lines;
    for (q.open(sql); !q.atEnd(); q.next())
        lines[q.row().integer(0)] += line(q.row());
    q.close();
    return lines;
}
} // namespace

// The ids read in one pass and sorted here, and the article texts, cross numbers and criteria read
// without their sub-selects, give what the queries of the table's definition give, brand by brand
// of the small catalogue (its own brands and those of the fixture).
void TestTableUsedPartsForCars::readFormsAgree() {
    QFETCH(UsedPartsForCarsOptions, o);
    DemoCatalogueFixture f;
    fill(f);
    // The least of several numbers of a kind (a NULL one among them), a user number off its first
    // place, an article of an unknown supplier without a name.
    const auto lookup = [&](int art, const char* number, const char* kind, const char* bra, int sort = 1) {
        f.exec(QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (%1, %2, '%3', %4, %2, %5, ?)")
                   .arg(art)
                   .arg(number ? QStringLiteral("'%1'").arg(QLatin1String(number)) : QStringLiteral("NULL"))
                   .arg(QLatin1String(kind), QLatin1String(bra))
                   .arg(sort),
               {Everywhere});
    };
    lookup(900201, "A0", "1", "9301");
    lookup(900201, nullptr, "1", "9301");
    lookup(900201, "U0", "2", "9301", 2);
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLES VALUES (900202, ' B2 ', 9399, NULL, NULL, ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (900305, 900202, 9201, ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (900101, 900305, 9201, 9399, ?)"), {Everywhere});
    // Cross numbers: ties of article, kind and brand in both orders of their rows; a NULL brand
    // and one missing from TOF_BRANDS (the same NULL text); one number and brand under two kinds;
    // a NULL number; a brand of an empty text.
    lookup(900201, "X2", "3", "9301");
    lookup(900201, "X1", "3", "9301");
    lookup(900202, "Y1", "3", "9301");
    lookup(900202, "Y2", "3", "9301");
    lookup(900201, "N1", "3", "NULL");
    lookup(900201, "N1", "4", "9398");
    lookup(900201, "D1", "4", "9301");
    lookup(900201, "D1", "3", "9301");
    lookup(900202, nullptr, "4", "9301");
    f.exec(QStringLiteral("INSERT INTO TOF_BRANDS VALUES (9397, '')"));
    lookup(900202, "E1", "2", "9397");
    lookup(900202, "E1", "2", "9398");
    // Criteria: two of equal name, unit and value under other ids, with a tie of another value
    // between them; a key value without its designation, one with it, and a key value id of a
    // criterion not of that type; NULL values; ties in both orders; an empty unit beside a
    // missing one (NULL and "" stay apart).
    f.designation(990003, English, QStringLiteral("Width"));
    f.designation(990004, English, QStringLiteral("mm"));
    f.designation(990006, English, QStringLiteral("Red"));
    f.designation(990008, English, QString(""));
    for (const char* c : {"990003, 990003, 990003, 990004, 'A'", "990005, 990001, 990001, NULL, 'K'",
                          "990007, 990001, 990001, 990008, 'A'", "990009, 990001, 990001, 990097, 'A'"})
        f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (%1)").arg(QLatin1String(c)));
    for (const char* c :
         {"900201, 990001, '7', NULL, 1", "900201, 990003, '12', NULL, 1", "900201, 990005, NULL, 990099, 2",
          "900201, 990005, 'v', 990006, 2", "900202, 990001, NULL, NULL, 3", "900202, 990001, '3', 990006, 4",
          "900202, 990001, 'b', NULL, 5", "900202, 990001, 'a', NULL, 5", "900202, 990007, '1', NULL, 6",
          "900202, 990009, '1', NULL, 6", "900202, 990003, '1', NULL, 6"})
        f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (%1, ?)").arg(QLatin1String(c)), {Everywhere});
    ExportTestContext t;
    t.catalogue.use(f.connectionString());
    std::unique_ptr<CatalogueCursor> q = t.catalogue.cursor(CatalogueRoute::Query);
    const UsedPartsFilters filters = usedPartsFilters(o);
    const QHash<qint64, QString> suppliers = usedPartsSuppliers(*q);
    const QHash<qint64, QByteArray> crossBrands = usedPartsCrossBrands(*q);
    std::vector<qint64> brands;
    for (q->open(QStringLiteral("SELECT MFA_ID FROM TOF_MANUFACTURERS")); !q->atEnd(); q->next())
        brands.push_back(q->row().integer(0));
    q->close();
    QVERIFY(brands.size() >= 9);
    int rows = 0, texts = 0, crossLines = 0, criteriaLines = 0;
    for (const qint64 mfa : brands) {
        QStringList expected;
        std::vector<qint64> articles;
        for (q->open(usedPartsBrandIdsQuery(o, filters, mfa, Germany)); !q->atEnd(); q->next()) {
            QStringList fields;
            for (int i = 0; i < q->row().fieldCount(); ++i)
                fields << QString::fromUtf8(q->row().fieldName(i)) + QLatin1Char('=') + q->row().text(i);
            expected << fields.join(QLatin1Char(','));
            articles.push_back(q->row().integer(2));
        }
        q->close();
        WindowRows scanned;
        QVERIFY(readUsedPartsBrandIds(*q, usedPartsBrandIdsScanQuery(o, filters, mfa, Germany), scanned));
        QStringList actual;
        WindowRows::Row r(scanned);
        for (int k = 0; k < scanned.size(); ++k) {
            r.moveTo(k);
            QStringList fields;
            for (int i = 0; i < r.fieldCount(); ++i)
                fields << QString::fromUtf8(r.fieldName(i)) + QLatin1Char('=') + r.text(i);
            actual << fields.join(QLatin1Char(','));
        }
        QCOMPARE(actual, expected);
        rows += int(expected.size());

        std::sort(articles.begin(), articles.end());
        articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
        if (articles.empty())
            continue;
        const QString list = idLists(articles, int(articles.size())).constFirst();
        QHash<qint64, UsedPartsArticleTexts> byQuery;
        for (q->open(usedPartsArticleTextsQuery(list, English, Germany)); !q->atEnd(); q->next()) {
            UsedPartsArticleTexts& a = byQuery[q->row().integer(0)];
            for (int i = 0; i < 6; ++i)
                a[size_t(i)] = q->row().text(i + 1);
        }
        q->close();
        QCOMPARE(readUsedPartsArticleTexts(*q, list, suppliers, English, Germany), byQuery);
        texts += int(byQuery.size());
        for (const QString& kinds : {QStringLiteral("'2', '3', '4'"), QStringLiteral("'3'"), QStringLiteral("'2'")}) {
            const UsedPartsArticleLookups l =
                readUsedPartsArticleLookups(*q, list, suppliers, crossBrands, English, Germany, kinds);
            QCOMPARE(l.texts, byQuery);
            const QHash<qint64, QString> cross =
                linesOf(*q, articleCrossQuery(list, Germany, kinds),
                        [](const CatalogueRow& r) { return crossLine(lineField(r, 2), lineField(r, 1)); });
            QCOMPARE(l.cross, cross);
            crossLines += int(cross.size());
        }
        const QHash<qint64, QString> criteria =
            linesOf(*q, articleCriteriaQuery(list, English, Germany), [](const CatalogueRow& r) {
                return criteriaLine(lineField(r, 3), lineField(r, 4), lineField(r, 1), lineField(r, 2),
                                    lineField(r, 5));
            });
        QCOMPARE(readUsedPartsCriteria(*q, list, English, Germany), criteria);
        criteriaLines += int(criteria.size());
    }
    // Enough rows and articles that the forms are really compared.
    QVERIFY2(rows >= 20 && texts >= 10 && crossLines >= 10 && criteriaLines >= 5,
             qPrintable(QStringLiteral("%1 rows, %2 articles, %3 with cross numbers, %4 with criteria")
                            .arg(rows)
                            .arg(texts)
                            .arg(crossLines)
                            .arg(criteriaLines)));
}

void TestTableUsedPartsForCars::linesBuiltOnReaders_data() {
    QTest::addColumn<int>("readers");
    QTest::addColumn<QString>("rowsPerPart");
    QTest::addColumn<bool>("perBrand");
    QTest::addColumn<bool>("lists");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("linkages"); // further linkages of one article to one type under one generic article
    QTest::addRow("2 readers, a file per brand") << 2 << QStringLiteral("1000000") << true << false << 0 << 0;
    QTest::addRow("4 readers, parts cut in a brand") << 4 << QStringLiteral("97") << false << false << 100 << 0;
    QTest::addRow("2 readers, article and vehicle lists") << 2 << QStringLiteral("500") << true << true << 0 << 0;
    QTest::addRow("4 readers, stopped in a brand") << 4 << QStringLiteral("1000000") << false << false << 100 << 0;
    // A brand's lines are built in ranges of its rows side by side: the linkages after the first
    // write nothing, wherever a range begins among them.
    QTest::addRow("2 readers, one article's linkages across ranges")
        << 2 << QStringLiteral("1000000") << true << false << 0 << 60;
    QTest::addRow("4 readers, one article's linkages across ranges")
        << 4 << QStringLiteral("1000000") << false << false << 0 << 60;
}

// With several readers each brand's lines are built on the reader that read its rows: the same
// files and log as the rows built one after the other with one reader.
void TestTableUsedPartsForCars::linesBuiltOnReaders() {
    QFETCH(int, readers);
    QFETCH(QString, rowsPerPart);
    QFETCH(bool, perBrand);
    QFETCH(bool, lists);
    QFETCH(int, stopAt);
    QFETCH(int, linkages);
    DemoCatalogueFixture f;
    fill(f);
    for (int la = 901000; la < 901000 + linkages; ++la) {
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, 900201, 9201, ?)"), {la, Everywhere});
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (900101, ?, 9201, 9301, ?)"), {la, Everywhere});
    }
    UsedPartsForCarsOptions o = baseOptions();
    o.partBrands.clear();
    o.rowsPerPart = rowsPerPart;
    o.perBrand = perBrand;
    o.prices = o.imageName = o.criteria = o.termsOfUse = o.cross = o.originalNumbers = o.carInfo = true;
    {
        ExportTestContext t;
        t.catalogue.use(f.connectionString());
        std::unique_ptr<CatalogueCursor> q = t.catalogue.cursor(CatalogueRoute::Query);
        o.brands.clear();
        for (q->open(QStringLiteral("SELECT MFA_ID, MFA_BRAND FROM TOF_MANUFACTURERS ORDER BY MFA_ID")); !q->atEnd();
             q->next())
            o.brands.append({q->row().integer(0), q->row().text(1), true});
        q->close();
        for (q->open(QStringLiteral("SELECT SUP_ID FROM TOF_SUPPLIERS")); !q->atEnd(); q->next())
            o.partBrands.append({q->row().integer(0), true});
        q->close();
    }
    const auto run = [&](int n, QStringList& log, int& onReaders) {
        ExportTestContext t;
        t.catalogue.use(f.connectionString());
        t.ctx.catalogueReaders = n;
        if (lists) {
            // Every third article and every second vehicle type refused.
            t.ids.art.prepare(1000000);
            t.ids.typ.prepare(1000000);
            for (int id = 0; id < 1000000; ++id) {
                if (id % 3)
                    t.ids.art.mark(id);
                if (id % 2)
                    t.ids.typ.mark(id);
            }
        }
        if (stopAt) {
            t.run.onEvents = [&](FakeRunControl& r) { r.stop = r.stop || r.events == stopAt; };
            t.prompter.expect(QStringLiteral("Stop the import"), Prompter::Answer::Yes);
        }
        auto counters = std::make_shared<UsedPartsCounters>();
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany, counters);
        log = t.log.lines;
        onReaders = counters->rowsBuiltOnReaders;
        if (!t.prompter.verify())
            log << QStringLiteral("the stop question was not asked");
        return t.outputBytes();
    };
    QStringList oneLog, severalLog;
    int none = 0, onReaders = 0;
    const QMap<QString, QByteArray> one = run(1, oneLog, none);
    const QMap<QString, QByteArray> several = run(readers, severalLog, onReaders);
    QCOMPARE(several.keys(), one.keys());
    QCOMPARE(several, one);
    QCOMPARE(severalLog, oneLog);
    QCOMPARE(none, 0);
    QVERIFY(onReaders > 0);
}

void TestTableUsedPartsForCars::stopEndsBrandUnderWay_data() {
    QTest::addColumn<int>("readers");
    QTest::addRow("2 readers") << 2;
    QTest::addRow("4 readers") << 4;
}

// A stop answered Yes in a brand's rows while the next brand's step is under way on the reader
// ends the run before that step's work is done: its query is interrupted, not waited for. The
// files and the log are those of the same stop with one reader, whose window thread does the work.
void TestTableUsedPartsForCars::stopEndsBrandUnderWay() {
    QFETCH(int, readers);
    DemoCatalogueFixture f;
    fill(f);
    UsedPartsForCarsOptions o = baseOptions();
    o.brands = {{9001, QStringLiteral("Mer-cedes"), true}, {9003, QStringLiteral("B.M.W"), true}};
    o.imageName = o.criteria = o.termsOfUse = o.cross = o.originalNumbers = o.carInfo = true;
    std::atomic<bool> begun = false, done = false;
    const auto run = [&](int n, QStringList& log) {
        ExportTestContext t;
        t.catalogue.use(f.connectionString());
        t.ctx.catalogueReaders = n;
        // The second brand's step starts with a long query, which its reader keeps running.
        TableExport<UsedPartsForCarsOptions> d = usedPartsForCarsTable(o, English, Germany);
        d.stepWork = [&, work = d.stepWork](const UsedPartsForCarsOptions& o, const IdWindow& w,
                                            ReaderStep& step) -> std::any {
            if (w.id == 9003) {
                begun = true;
                step.cursor().open(DemoCatalogueFixture::longQuery());
                done = true;
                step.cursor().close();
            }
            return work(o, w, step);
        };
        // The stop is pressed at the first brand's first row, once the second brand's query runs.
        t.run.onEvents = [&](FakeRunControl& r) {
            if (r.events != 2)
                return;
            for (int waited = 0; n > 1 && !begun && waited < 60000; waited += 10)
                QThread::msleep(10);
            r.stop = true;
        };
        t.prompter.expect(QStringLiteral("Stop the import"), Prompter::Answer::Yes);
        runTable(d, o, t.ctx);
        log = t.log.lines;
        if (!t.prompter.verify())
            log << QStringLiteral("the stop question was not asked");
        return t.outputBytes();
    };
    QStringList oneLog, severalLog;
    const QMap<QString, QByteArray> one = run(1, oneLog);
    QVERIFY(!begun);
    const QMap<QString, QByteArray> several = run(readers, severalLog);
    QVERIFY(begun);
    QVERIFY(!done);
    QCOMPARE(several.keys(), one.keys());
    QCOMPARE(several, one);
    QCOMPARE(severalLog, oneLog);
    // The first brand's first line, whole.
    QCOMPARE(one.value(QStringLiteral("TableUsedPartsForCars_MERCEDES_1.csv")).count('\n'), 2);
}

void TestTableUsedPartsForCars::stopInReadsLeavesWholeRows_data() {
    QTest::addColumn<int>("readers");
    for (int readers : {1, 2, 4})
        QTest::addRow("%d readers", readers) << readers;
}

// Every option, every brand: a stop answered Yes wherever it is asked, in the brands' reads and
// waits included, leaves whole rows, the table ended in order and no failure logged.
void TestTableUsedPartsForCars::stopInReadsLeavesWholeRows() {
    QFETCH(int, readers);
    DemoCatalogueFixture f;
    fill(f);
    UsedPartsForCarsOptions o = baseOptions();
    o.rowsPerPart = QStringLiteral("7");
    o.prices = o.imageName = o.criteria = o.termsOfUse = o.cross = o.userNumbers = o.originalNumbers =
        o.nonOriginalNumbers = o.carInfo = true;
    o.brands = {{9001, QStringLiteral("Mer-cedes"), true}, {9003, QStringLiteral("B.M.W"), true}};
    const QString failed = stopSweep([&](ExportTestContext& t) {
        t.catalogue.use(f.connectionString());
        t.ctx.catalogueReaders = readers;
        ExportTableUsePartsForCars_TYP_ID(o, t.ctx, English, Germany);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

TARVELO_TEST_GUILESS_MAIN(TestTableUsedPartsForCars)
} // namespace table_used_parts_for_cars
#include "TestTableUsedPartsForCars.moc"
