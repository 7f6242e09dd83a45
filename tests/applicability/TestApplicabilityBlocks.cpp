// The shared pieces of the applicability tables: the price cache and its cell text, the code
// normaliser, the per-type cross numbers and criteria, the terms of use of a linkage and the
// technical text of a vehicle type, on hand-made results and on the small catalogue through ODBC.
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "FakeCatalogue.h"
#include "TestMain.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/CataloguePrices.h"
#include "applicability/LinkageTerms.h"
#include "applicability/NormaliseCode.h"
#include "applicability/TableUsedPartsForCarsOpenCart.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueError.h"
#include "run/IdFilter.h"

#include <QtTest>

#include <clocale>

namespace applicability_blocks {

namespace {

using Rows = FakeCatalogue::Rows;

constexpr int English = DemoCatalogue::Ids::English;
constexpr int Germany = DemoCatalogue::Ids::Germany;
const char* const Everywhere = DemoCatalogueFixture::Everywhere;
const char* const Nowhere = DemoCatalogueFixture::Nowhere;

// Both values are raw text as a driver would deliver it, so a case can hold malformed numbers;
// nullopt stands for a database null.
struct PriceRow {
    std::optional<QByteArray> id, price;
};
// One scenario for LoadCataloguePrices: what the fake catalogue answers, and what the loaded
// prices must then show.
struct PricesCase {
    std::optional<QByteArray> max;
    QList<PriceRow> prices;
    QList<QPair<qint64, QString>> expected; // ART_ID and its cell
    // The value MaxPRI_ART_ID must have after the load; 0 when the catalogue reports no maximum.
    int maxId = 0;
    // Two by default, the query for the maximum and the one for the prices; a null maximum makes
    // the second needless.
    int queries = 2;
};

// A fake catalogue with a cursor on it.
struct Fake {
    // Members are destroyed in reverse order, so the cursor goes before the fake catalogue and the
    // context it was taken from; keep this order.
    ExportTestContext t;
    FakeCatalogue c;
    std::unique_ptr<CatalogueCursor> q;
    Fake() {
        // The fake has to be in the context before the cursor is taken, so that the cursor's
        // queries reach its answer function.
        c.install(t.ctx);
        q = t.catalogue.cursor(CatalogueRoute::Query);
    }
};

// Rows of the fixture with ids far above the generated ones.
constexpr int Typ = 900001, TypBare = 900002;
// The ids lie ten apart because fillFixture() uses article id + 1 as the linkage id: article
// 900010 has linkage 900011, which must not meet another article.
constexpr int ArtCriteria = 900010, ArtCross = 900020, ArtRefused = 900030, ArtOther = 900040;

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending.
class TestApplicabilityBlocks : public QObject {
    Q_OBJECT

private slots:
    void priceText_data();
    void priceText();
    void loadPrices_data();
    void loadPrices();
    void loadPricesFailureIsLoggedOnly();
    void normaliseCode_data();
    void normaliseCode();
    void findArticleInfo();
    void criteriaLine_data();
    void criteriaLine();
    void articleInfoOnCatalogue();
    void articleInfoCrossFailureKeepsCriteria();
    void linkageTermsOnCatalogue();
    void labelledLinesTrimTheWholeLine();
    void vehicleInfoOnCatalogue();
    void vehicleInfoFailureLogsAndCachesNothing();

private:
    // Declared outside the slots so that Qt Test does not run it as a test; the tests on the real
    // catalogue call it on a fixture of their own.
    void fillFixture(DemoCatalogueFixture& f);
};

// Amounts are whole hundredths and the text drops trailing zeros: 1250 gives 12,5 and 1200 gives
// 12, while 5 needs a padded zero to become 0,05.
void TestApplicabilityBlocks::priceText_data() {
    QTest::addColumn<qint64>("hundredths");
    QTest::addColumn<QString>("text");
    QTest::addRow("tenths") << qint64(1250) << "12,5";
    QTest::addRow("whole") << qint64(1200) << "12";
    QTest::addRow("hundredths") << qint64(1234) << "12,34";
    QTest::addRow("below one") << qint64(5) << "0,05";
    QTest::addRow("zero") << qint64(0) << "0";
    QTest::addRow("no thousands separator") << qint64(123456789) << "1234567,89";
    // Quotient and remainder of a negative number are both negative in C++ (-1205 % 100 is -5),
    // yet the text may carry one sign only, in front.
    QTest::addRow("negative") << qint64(-1205) << "-12,05";
}

void TestApplicabilityBlocks::priceText() {
    QFETCH(qint64, hundredths);
    QFETCH(QString, text);
    // The same under a point and under a comma as the decimal separator.
    const QLocale before;
    for (const char* name : {"C", "de_DE.UTF-8"}) {
        std::setlocale(LC_NUMERIC, name);
        // QLocale gets the name without its code set: the part before the first dot turns
        // de_DE.UTF-8 into de_DE, and C has no dot and stays whole.
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
        QCOMPARE(PriceText(hundredths), text);
    }
    // Both settings hold for the whole process, so they are put back before another test formats a
    // number.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

void TestApplicabilityBlocks::loadPrices_data() {
    QTest::addColumn<PricesCase>("c");
    // A null maximum means there is nothing to read: the maximum stays 0 and looking up id 6 must
    // still give an empty text rather than fail.
    QTest::addRow("no euro price: empty maximum, no second query")
        << PricesCase{std::nullopt, {}, {{0, ""}, {6, ""}}, 0, 1};
    // With the next case this shows that the order of the rows does not matter: 1500 and 1250 for
    // article 6 give 15 either way.
    QTest::addRow("the larger price wins, first larger")
        << PricesCase{"7", {{"6", "1500"}, {"6", "1250"}}, {{6, "15"}, {7, ""}}, 7};
    QTest::addRow("the larger price wins, first smaller")
        << PricesCase{"7", {{"6", "1250"}, {"6", "1500"}}, {{6, "15"}}, 7};
    // The price "12.5" is dropped whole, not cut to 12, and does not block the later 1250, which
    // shows as 12,5. Article 7 has only a bad price and stays empty.
    QTest::addRow("a price that is no integer is skipped, also as the first")
        << PricesCase{"7", {{"6", "12.5"}, {"6", "1250"}, {"7", "9.99"}}, {{6, "12,5"}, {7, ""}}, 7};
    QTest::addRow("a row without an id is skipped")
        << PricesCase{"7", {{std::nullopt, "100"}, {"3", "100"}}, {{3, "1"}}, 7};
    // Ids and prices follow the same reading rule: " 6 " with "+1250" is article 6 at 12,5, the
    // price "-" leaves article 8 empty, and the id "-" drops its row.
    QTest::addRow("blanks around a number and a sign are read; a lone sign is not")
        << PricesCase{"9", {{" 6 ", "+1250"}, {"7", " 300"}, {"+8", "-"}, {"-", "100"}}, {{6, "12,5"}, {7, "3"}, {8, ""}},
                      9};
    // The limit is a 32-bit int: 2147483647 is still read and shows as 21474836,47, while
    // 99999999999 is skipped and not wrapped. This lookup hides a negative price, unlike the plain
    // amount text tested above.
    QTest::addRow("a negative price shows as none; a price beyond a whole int is skipped")
        << PricesCase{"9", {{"6", "-1250"}, {"7", "99999999999"}, {"8", "2147483647"}},
                      {{6, ""}, {7, ""}, {8, "21474836,47"}}, 9};
    // Article 8 has a price row but lies above the maximum of 7, so it is ignored; 1000 checks a
    // lookup far beyond the loaded range.
    QTest::addRow("above the maximum: empty")
        << PricesCase{"7", {{"7", "100"}, {"8", "100"}}, {{7, "1"}, {8, ""}, {1000, ""}}, 7};
}

void TestApplicabilityBlocks::loadPrices() {
    QFETCH(PricesCase, c);
    Fake f;
    // The answer is picked by the query text: the query for the maximum gets one row, and whatever
    // else is asked gets the price rows of the case.
    f.c.answer = [&](const QString& sql) {
        if (sql.contains(QStringLiteral("MAX(PRI_ART_ID)")))
            return Rows{ValuesRow{{"MAXID", c.max}}};
        Rows rows;
        for (const PriceRow& p : c.prices)
            rows.push_back(ValuesRow{{"artid", p.id}, {"price", p.price}});
        return rows;
    };
    CataloguePrices prices;
    prices.add(1, 999); // a price of an earlier table does not survive the load
    // The loader receives a function that hands out a reference to the cursor, so the cursor stays
    // owned by the fake.
    LoadCataloguePrices(prices, [&]() -> CatalogueCursor& { return *f.q; }, Germany, f.t.log);
    QCOMPARE(prices.MaxPRI_ART_ID, c.maxId);
    QCOMPARE(f.c.queries.size(), c.queries);
    // Currency and country are filtered in the query itself; the country is one position in the
    // PRI_CTM mask, which must be set.
    QVERIFY(f.c.queries.first().contains(QStringLiteral("(PRI_CURRENCY_CODE = 'EUR')")));
    QVERIFY(f.c.queries.first().contains(QStringLiteral("(PRI_CTM SUBRANGE(1 CAST INTEGER) =1)")));
    for (const auto& e : c.expected)
        QCOMPARE(PriceText(prices, e.first), e.second);
    // Article 1 held 999 before the load and no case has a row for it, so a text here would be the
    // old price.
    QCOMPARE(PriceText(prices, 1), QString());
    QVERIFY2(f.t.log.lines.isEmpty(), qPrintable(f.t.log.lines.join('\n')));
    // The loader must have closed the results it opened, also when it skipped rows.
    QCOMPARE(f.c.openResults, 0);
}

// The first query succeeds and the second throws. The loader catches the error and writes one log
// line, so the caller goes on with an empty price list.
void TestApplicabilityBlocks::loadPricesFailureIsLoggedOnly() {
    Fake f;
    f.c.answer = [](const QString& sql) -> Rows {
        if (sql.contains(QStringLiteral("MAX(PRI_ART_ID)")))
            return Rows{ValuesRow{{"MAXID", "9"}}};
        throw CatalogueError(QStringLiteral("no such table: TOF_PRICES"), sql);
    };
    CataloguePrices prices;
    LoadCataloguePrices(prices, [&]() -> CatalogueCursor& { return *f.q; }, Germany, f.t.log);
    QCOMPARE(f.t.log.lines, QStringList{QStringLiteral("CatalogueError : no such table: TOF_PRICES")});
    QCOMPARE(prices.MaxPRI_ART_ID, 9); // kept, as loaded
    QVERIFY(prices.isEmpty());
}

// The rows fix the rule: Latin letters and digits stay, letters become upper case, the rest is
// dropped. A name in Cyrillic only therefore ends as an empty code, which callers must expect.
void TestApplicabilityBlocks::normaliseCode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addRow("brand with hyphen") << "Mercedes-Benz"
                                       << "MERCEDESBENZ";
    QTest::addRow("blanks, dots, slashes") << " 0 986/494.05-4 "
                                           << "0986494054";
    QTest::addRow("Cyrillic only") << QString::fromUtf8("Жигули") << "";
    QTest::addRow("mixed scripts") << QString::fromUtf8("ВАЗ 2101 lada") << "2101LADA";
    QTest::addRow("empty") << ""
                           << "";
}

void TestApplicabilityBlocks::normaliseCode() {
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(NormaliseCode(text), code);
    QCOMPARE(NormaliseCode(text), NormalizePartNumber(text)); // one implementation
}

void TestApplicabilityBlocks::findArticleInfo() {
    ArticleInfoList list;
    QCOMPARE(FindArticleInfo(5, list), -1);
    // The ids ascend, as in a loaded list. The calls below try an id before the first, the first,
    // one in a gap, the last, and one past the end; an id not in the list gives -1, otherwise the
    // index.
    list = {{10, "a", ""}, {20, "", "b"}, {30, "c", "d"}};
    QCOMPARE(FindArticleInfo(5, list), -1);
    QCOMPARE(FindArticleInfo(10, list), 0);
    QCOMPARE(FindArticleInfo(25, list), -1);
    QCOMPARE(FindArticleInfo(30, list), 2);
    QCOMPARE(FindArticleInfo(31, list), -1);
}

// The comma after the name depends on name or unit being there, so it appears even when one of
// them is empty and goes only when both are.
void TestApplicabilityBlocks::criteriaLine_data() {
    QTest::addColumn<QStringList>("fields"); // name, unit, value, kv, key text
    QTest::addColumn<QString>("line");
    QTest::addRow("name and unit") << QStringList{"Width", "mm", "12", "", ""} << "Width, mm[=>]12\n";
    QTest::addRow("name without unit keeps the comma") << QStringList{"Width", "", "12", "", ""} << "Width, [=>]12\n";
    QTest::addRow("unit without name") << QStringList{"", "mm", "12", "", ""} << ", mm[=>]12\n";
    QTest::addRow("neither") << QStringList{"", "", "12", "", ""} << "[=>]12\n";
    QTest::addRow("key text wins") << QStringList{"Side", "", "L", "77", "left"} << "Side, [=>]left\n";
    // Without a key text the key id is appended to the value, so L and 77 become L77.
    QTest::addRow("key without text: value and key id") << QStringList{"Side", "", "L", "77", ""} << "Side, [=>]L77\n";
}

void TestApplicabilityBlocks::criteriaLine() {
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments.
    QCOMPARE(::criteriaLine(fields[0], fields[1], fields[2], fields[3], fields[4]), line);
}

// Writes the rows shared by the catalogue tests. The literal ids of one insert are used again by
// later ones and by the expected texts, so change them together.
void TestApplicabilityBlocks::fillFixture(DemoCatalogueFixture& f) {
    // Criteria: 990001 "Width" in mm, 990003 a key criterion whose key 990005 has a text.
    f.designation(990001, English, QStringLiteral("Width"));
    f.designation(990002, English, QStringLiteral("mm"));
    f.designation(990003, English, QStringLiteral("Side"));
    f.designation(990005, English, QStringLiteral("left"));
    f.designation(990006, English, QStringLiteral("Fitting position"));
    f.designation(990007, English, QStringLiteral("Petrol"));
    f.designation(990008, English, QStringLiteral("12 V"));
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (990001, 990001, 990001, 990002, 'A')"));
    // The criterion has two names, "Fitting position" in the second column and "Side" in the
    // third. The article criteria print the third and the terms of use the second, so a swapped
    // column shows at once.
    f.exec(QStringLiteral("INSERT INTO TOF_CRITERIA VALUES (990003, 990006, 990003, NULL, 'K')"));
    f.partBrand(990100, QStringLiteral("CROSSBRAND"));

    f.exec(QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_CTM, TYP_LA_CTM, TYP_KV_FUEL_DES_ID, "
                          "TYP_KV_VOLTAGE_DES_ID) VALUES (?, ?, ?, 990007, 990008)"),
           {Typ, Everywhere, Everywhere});
    // This type has no fuel, voltage or engine, so its technical text can come from the caller's
    // values alone.
    f.exec(QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_CTM, TYP_LA_CTM) VALUES (?, ?, ?)"),
           {TypBare, Everywhere, Everywhere});
    // Inserted before AAB although it sorts after it; the expected text "AAB, M 111.920" therefore
    // proves the sorting.
    f.exec(QStringLiteral("INSERT INTO TOF_ENGINES VALUES (990001, 'M 111.920', ?)"), {Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_ENGINES VALUES (990002, 'AAB', ?)"), {Everywhere});
    // The link to this engine is valid everywhere and only the engine's own mask excludes it, so
    // both masks must be tested.
    f.exec(QStringLiteral("INSERT INTO TOF_ENGINES VALUES (990003, 'HIDDEN', ?)"), {Nowhere});
    for (int eng : {990001, 990002, 990003})
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_TYP_ENG VALUES (?, ?, ?)"), {Typ, eng, Everywhere});

    // Linkages of the type: three articles, LA_ID = article id + 1, terms on the criteria one.
    for (int art : {ArtCriteria, ArtCross, ArtRefused}) {
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, 1, ?)"), {art + 1, art, Everywhere});
        // The refused article is linked just like the other two; only the article filter of a
        // request keeps it out.
        f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, 1, 1, ?)"), {Typ, art + 1, Everywhere});
    }
    // An article of another type only: its numbers must not come.
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_ART VALUES (?, ?, 1, ?)"), {ArtOther + 1, ArtOther, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_LINK_LA_TYP VALUES (?, ?, 1, 1, ?)"), {TypBare, ArtOther + 1, Everywhere});

    // Width has sort 2 and is written first, Side has sort 1 and is written second; the expected
    // text begins with Side.
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (?, 990001, '12', NULL, 2, ?)"),
           {ArtCriteria, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (?, 990003, 'L', 990005, 1, ?)"),
           {ArtCriteria, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_ARTICLE_CRITERIA VALUES (?, 990001, '99', NULL, 1, ?)"),
           {ArtOther, Everywhere});
    // Cross numbers of kinds 3 and 4; one holds a line break.
    const auto lookup = [&](int art, const char* number, const char* kind) {
        f.exec(QStringLiteral("INSERT INTO TOF_ART_LOOKUP VALUES (?, ?, ?, 990100, ?, 1, ?)"),
               {art, QString::fromLatin1(number), QString::fromLatin1(kind), QString::fromLatin1(number), Everywhere});
    };
    lookup(ArtCross, "OE 1", "3");
    // Carriage return and line feed are replaced one by one, so the expected number is AFTER, two
    // blanks, then 2.
    lookup(ArtCross, "AFTER\r\n2", "4");
    lookup(ArtRefused, "OE 9", "3");
    lookup(ArtOther, "OE 7", "3");

    // Terms of use: linkage of the criteria article, two criteria in LAC_SORT order.
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (?, 990001, '15', NULL, 2, ?)"),
           {ArtCriteria + 1, Everywhere});
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (?, 990003, 'L', 990005, 1, ?)"),
           {ArtCriteria + 1, Everywhere});
    // The cross article's linkage gets one term and the refused article's gets none, which covers
    // the empty result.
    f.exec(QStringLiteral("INSERT INTO TOF_LA_CRITERIA VALUES (?, 990001, '7', NULL, 1, ?)"),
           {ArtCross + 1, Everywhere});
}

void TestApplicabilityBlocks::articleInfoOnCatalogue() {
    DemoCatalogueFixture f;
    fillFixture(f);
    const auto q = queryCursor(f.connectionString());
    IdFilter filter; // the run's article list: every article but the refused one
    // prepare() receives an upper bound, 900130, which lies above the ids marked below, the
    // highest being 900040.
    filter.prepare(ArtRefused + 100);
    for (int art : {ArtCriteria, ArtCross, ArtOther})
        filter.mark(art);

    ArticleInfoRequest r;
    r.cross = r.criteria = true;
    r.originalNumbers = r.nonOriginalNumbers = true;
    r.language = English;
    r.country = Germany;
    r.articleFilter = &filter;
    // The old entry must be gone after the load, because the loader replaces the list and does not
    // append to it.
    ArticleInfoList list{{1, "stale", "stale"}};
    // The return value counts the queries sent: one for the linked articles, one for the cross
    // numbers and one for the criteria.
    QCOMPARE(LoadArticleInfoList(*q, Typ, r, list), 3);
    // The criteria-only article sits before the cross one, in ArtId order; the refused one has none.
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(list[0].ArtId, qint64(ArtCriteria));
    QCOMPARE(list[0].CrossText, QString());
    QCOMPARE(list[0].CriteriaText, QStringLiteral("Side, [=>]left\nWidth, mm[=>]12\n"));
    QCOMPARE(list[1].ArtId, qint64(ArtCross));
    QCOMPARE(list[1].CrossText, QStringLiteral("CROSSBRAND[=>]OE 1\nCROSSBRAND[=>]AFTER  2\n"));
    QCOMPARE(list[1].CriteriaText, QString());
    QCOMPARE(FindArticleInfo(ArtCross, list), 1);

    // The cache gives the same lists; an article met before is not read again.
    ArticleInfoCache cache;
    ArticleInfoList cached;
    QCOMPARE(cache.load(*q, Typ, r, cached), 3);
    QCOMPARE(cached.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        QCOMPARE(cached[i].ArtId, list[i].ArtId);
        QCOMPARE(cached[i].CrossText, list[i].CrossText);
        QCOMPARE(cached[i].CriteriaText, list[i].CriteriaText);
    }
    // Only the query for the type's linked articles is sent again; the texts of both articles come
    // from the cache.
    QCOMPARE(cache.load(*q, Typ, r, cached), 1);
    QCOMPARE(cached.size(), size_t(2));
    QCOMPARE(cache.load(*q, TypBare, r, cached), 3); // its article is new
    // The cache now knows three articles, but the list holds only the one linked to this type.
    QCOMPARE(cached.size(), size_t(1));
    QCOMPARE(cached[0].CriteriaText, QStringLiteral("Width, mm[=>]99\n"));

    // No kind ticked: no cross query, criteria entries only.
    r.originalNumbers = r.nonOriginalNumbers = false;
    QCOMPARE(LoadArticleInfoList(*q, Typ, r, list), 2);
    // The cross article has no criteria, so without cross numbers it has no text left and gets no
    // entry.
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].ArtId, qint64(ArtCriteria));

    // A type without linked articles: both bulk queries run on "0" and give nothing.
    r.originalNumbers = true;
    QCOMPARE(LoadArticleInfoList(*q, 999999, r, list), 3);
    QVERIFY(list.empty());

    // Neither wanted: nothing is sent.
    r.cross = r.criteria = false;
    QCOMPARE(LoadArticleInfoList(*q, Typ, r, list), 0);
}

// A CatalogueError from the cross numbers query is swallowed: the loader goes on to the criteria
// and returns what it could read.
void TestApplicabilityBlocks::articleInfoCrossFailureKeepsCriteria() {
    Fake f;
    f.c.answer = [](const QString& sql) -> Rows {
        // The middle id is not a number. It has to be dropped before the ids are joined into the
        // next query, and the others keep their order, 7 before 5.
        if (sql.contains(QStringLiteral("GROUP BY TOF_LINK_ART.LA_ART_ID")))
            return {ValuesRow{{"LA_ART_ID", "7"}}, ValuesRow{{"LA_ART_ID", "x; DROP"}}, ValuesRow{{"LA_ART_ID", "5"}}};
        if (sql.contains(QStringLiteral("TOF_ART_LOOKUP")))
            throw CatalogueError(QStringLiteral("lost"), sql);
        return {ValuesRow{{"ART_ID", "5"}, {"VALUE", "1"}, {"KV", {}}, {"NAME", "N"}, {"ODVIMIR", {}}, {"K", {}}}};
    };
    ArticleInfoRequest r;
    r.cross = r.criteria = true;
    r.userNumbers = true;
    ArticleInfoList list;
    LoadArticleInfoList(*f.q, 1, r, list);
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].CriteriaText, QStringLiteral("N, [=>]1\n"));
    // Only integers reach the id lists.
    QVERIFY(f.c.queries[1].contains(QStringLiteral("(TOF_ART_LOOKUP.ARL_ART_ID IN (7, 5))")));
    // Of the number kinds only userNumbers is set, so the list of kinds holds the single value 2.
    QVERIFY(f.c.queries[1].contains(QStringLiteral("(TOF_ART_LOOKUP.ARL_KIND IN ('2'))")));
    QVERIFY(f.t.log.lines.isEmpty());
    QCOMPARE(f.c.openResults, 0);
}

void TestApplicabilityBlocks::linkageTermsOnCatalogue() {
    DemoCatalogueFixture f;
    fillFixture(f);
    const auto q = queryCursor(f.connectionString());
    // Unlike the article criteria, a terms line carries no comma or unit, and the line break
    // stands between lines, not after the last.
    QCOMPARE(LinkageTermsText(*q, ArtCriteria + 1, English, Germany),
             QStringLiteral("Fitting position[=>]left\nWidth[=>]15"));
    QCOMPARE(LinkageTermsText(*q, ArtCross + 1, English, Germany), QStringLiteral("Width[=>]7"));
    QCOMPARE(LinkageTermsText(*q, ArtRefused + 1, English, Germany), QString());

    // Every linkage of the type at once gives each linkage's own text; one without terms is absent.
    const QHash<qint64, QString> perType = TypeLinkageTerms(*q, Typ, English, Germany);
    // value() on an absent key would also give an empty text, so the size is what proves that the
    // linkage without terms has no entry.
    QCOMPARE(perType.size(), 2);
    QCOMPARE(perType.value(ArtCriteria + 1), LinkageTermsText(*q, ArtCriteria + 1, English, Germany));
    QCOMPARE(perType.value(ArtCross + 1), QStringLiteral("Width[=>]7"));

    LinkageTermsCache cache(English, Germany);
    QCOMPARE(cache.text(*q, ArtCross + 1), QStringLiteral("Width[=>]7"));
    QCOMPARE(cache.text(*q, ArtCross + 1), QStringLiteral("Width[=>]7"));
    // The counter stays at 1 after two equal calls, so the second was answered from memory.
    QCOMPARE(cache.queries(), 1);
}

// A terms-of-use line and a shop criteria line are trimmed as a whole, so the blanks inside stay;
// a line break or tab inside a text is a blank, so an entry stays one line.
void TestApplicabilityBlocks::labelledLinesTrimTheWholeLine() {
    // Blanks next to the separator lie inside the line and stay. The blank before Side stands at
    // the start and goes, while its carriage return and line feed become two blanks. Two nulls
    // leave the bare separator.
    const Rows rows{ValuesRow{{"CRITERIA_DES_TEXT", "Width  "}, {"CRITERIA_VALUE_TEXT", "  12 mm"}},
                    ValuesRow{{"CRITERIA_DES_TEXT", " Side\r\n"}, {"CRITERIA_VALUE_TEXT", "front\tleft "}},
                    ValuesRow{{"CRITERIA_DES_TEXT", std::nullopt}, {"CRITERIA_VALUE_TEXT", std::nullopt}}};
    const QString expected = QStringLiteral("Width  [=>]  12 mm\nSide  [=>]front left\n[=>]");
    Fake terms;
    terms.c.serve(rows);
    QCOMPARE(LinkageTermsText(*terms.q, 77, English, Germany), expected);
    Fake criteria;
    // The shop criteria get the same rows as the terms, so both functions are held to one expected
    // text.
    criteria.c.serve(rows);
    QCOMPARE(openCartCriteria(*criteria.q, 17, English, Germany), expected);
    // The fake serves its rows whatever is asked, so the article id is checked in the query text.
    QVERIFY(criteria.c.queries.value(0).contains(QLatin1String("17")));
}

void TestApplicabilityBlocks::vehicleInfoOnCatalogue() {
    DemoCatalogueFixture f;
    fillFixture(f);
    const auto q = queryCursor(f.connectionString());
    RecordingLog log;
    const QString tag = QStringLiteral("ExportTableUsePartsForCars_TYP_ID");
    // An empty value gives no line, but "0" is a value and is printed, as the number of doors
    // shows.
    const VehicleTechValues values{"4", "2", "0", "", "1500"};
    QCOMPARE(VehicleInfoText(*q, Typ, values, English, Germany, WindowLanguage::English, log, tag),
             QStringLiteral("Engine code[=>]AAB, M 111.920\nNumber of cylinders[=>]4\nValves per cylinder[=>]2\n"
                            "Number of doors[=>]0\nVoltage[=>]12 V\nFuel[=>]Petrol\nCapacity[=>]1500\n"));
    // The window language changes the labels only; the fuel and voltage texts come from the
    // catalogue in the language id passed and stay English.
    QCOMPARE(VehicleInfoText(*q, Typ, values, English, Germany, WindowLanguage::Russian, log, tag),
             QString::fromUtf8("Код двигателя[=>]AAB, M 111.920\nКоличество цилиндров[=>]4\n"
                               "Количество клапанов на камеру[=>]2\nКоличество дверей[=>]0\nНапряжение[=>]12 V\n"
                               "Вид горючег[=>]Petrol\nГрузоподйомность[=>]1500\n"));
    // Without engines and texts: the caller's values only; a type outside the country: nothing.
    QCOMPARE(VehicleInfoText(*q, TypBare, {"", "", "0", "", ""}, English, Germany, WindowLanguage::English, log, tag),
             QStringLiteral("Number of doors[=>]0\n"));
    QCOMPARE(VehicleInfoText(*q, 999999, values, English, Germany, WindowLanguage::English, log, tag), QString());
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));

    // The same texts for a set of types read at once.
    VehicleInfoSet set;
    // The ids arrive as one comma-separated text; the last belongs to no type and must give an
    // empty text without a log line.
    set.load(*q, QStringLiteral("%1, %2, 999999").arg(Typ).arg(TypBare), English, Germany);
    // The labels are chosen when the text is built, so one load serves both window languages and
    // must match the single reading.
    for (const WindowLanguage labels : {WindowLanguage::English, WindowLanguage::Russian})
        QCOMPARE(set.text(Typ, values, labels, log, tag),
                 VehicleInfoText(*q, Typ, values, English, Germany, labels, log, tag));
    QCOMPARE(set.text(TypBare, {"", "", "0", "", ""}, WindowLanguage::English, log, tag),
             QStringLiteral("Number of doors[=>]0\n"));
    QCOMPARE(set.text(999999, values, WindowLanguage::English, log, tag), QString());
    QVERIFY(log.lines.isEmpty());
}

void TestApplicabilityBlocks::vehicleInfoFailureLogsAndCachesNothing() {
    Fake f;
    bool fail = true;
    f.c.answer = [&](const QString& sql) -> Rows {
        // The flag lets the same cache meet a failing catalogue first and a working one
        // afterwards.
        if (fail && sql.contains(QStringLiteral("TOF_ENGINES")))
            throw CatalogueError(QStringLiteral("gone"), sql);
        if (sql.contains(QStringLiteral("TOF_ENGINES")))
            return {};
        ValuesRow r;
        // The column names F0 to F13 are made up, so the reader has to go by position; only
        // position 4 is filled and comes out under "Engine type".
        for (int i = 0; i < 14; ++i)
            r.set("F" + QByteArray::number(i), i == 4 ? std::optional<QByteArray>("Diesel") : std::nullopt);
        return {r};
    };
    VehicleInfoCache cache(English, Germany, QStringLiteral("TAG"));
    // The error does not reach the caller: the text is empty, even without the cylinders passed
    // in, and the log names the error and then the type.
    QCOMPARE(cache.text(*f.q, 42, {"4", "", "", "", ""}, WindowLanguage::English, f.t.log), QString());
    QCOMPARE(f.t.log.lines, (QStringList{QStringLiteral("CatalogueError : gone"),
                                         QStringLiteral("   [error:TAG] QVR_TYP_ID:[42] Incorrect data technical "
                                                        "information.")}));
    fail = false;
    // The same key is asked again after the failure; a remembered empty text would show here.
    QCOMPARE(cache.text(*f.q, 42, {"4", "", "", "", ""}, WindowLanguage::English, f.t.log),
             QStringLiteral("Engine type[=>]Diesel\nNumber of cylinders[=>]4\n"));
    cache.text(*f.q, 42, {"4", "", "", "", ""}, WindowLanguage::English, f.t.log);
    // Each of the two readings counts two queries, 2 + 2 = 4, and the third call adds none.
    QCOMPARE(cache.queries(), 4); // the failed call and the first good one
    QCOMPARE(f.c.openResults, 0);
}

TARVELO_TEST_GUILESS_MAIN(TestApplicabilityBlocks)
} // namespace applicability_blocks
#include "TestApplicabilityBlocks.moc"
