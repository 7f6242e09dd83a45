/*
 * The texts of the staging queries are built here and compared character by character with
 * expected texts; no query is run. An expected text is kept as a list of lines with placeholders,
 * which lines() joins with CR and filled() completes with fixed ids. Both tests give the catalogue
 * the same country and language ids that filled() puts in, then ask a SiteBrandBuild made from a
 * SiteRun for its queries. One test varies the car kind, the other the two filters and the sort
 * order.
 */
#include "SiteTestContext.h"

#include "TestMain.h"

#include "site/SiteBrandBuild.h"
#include "site/SiteRun.h"

#include <QTest>

namespace site_staging {

// The staging queries as the catalogue gets them, for each car kind and with and without the
// part-brand and product-group filters.
namespace {

// The texts as written for the catalogue, placeholders in angle brackets.
const QStringList PartQueryHead = {
    "SELECT  DISTINCT ",
    "  TOF_LINK_ART.LA_GA_ID AS QVR_GA_ID, ",
    "  (SELECT (TOF_DES_TEXTS9.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS9 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS9 ON ((TOF_DES_TEXTS9.TEX_ID=TOF_DESIGNATIONS9.DES_TEX_ID) AND (TOF_DESIGNATIONS9.DES_LNG_ID = <language>) AND (TOF_DESIGNATIONS9.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY))) AS GA_ASSEMBLY, ",
    "  (SELECT (TOF_DES_TEXTS7.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_TEX_ID) AND (TOF_DESIGNATIONS7.DES_LNG_ID = <language>) AND (TOF_DESIGNATIONS7.DES_ID=TOF_GENERIC_ARTICLES.GA_DES_ID))) AS GA_NAME, ",
    "  TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, ",
    "  (SELECT TOF_DES_TEXTS6.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS6 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS6 ON ((TOF_DES_TEXTS6.TEX_ID=TOF_DESIGNATIONS6.DES_TEX_ID) AND ((TOF_DESIGNATIONS6.DES_LNG_ID=<language>)) AND (TOF_DESIGNATIONS6.DES_ID = TOF_ARTICLES.ART_COMPLETE_DES_ID))) AS ART_NAME, ",
    "  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE (TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS ART_BRAND,",
    "  TOF_ARTICLES.ART_ARTICLE_NR AS ART_CODE_2, ",
    "  (SELECT MIN(TOF_ART_LOOKUP11.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP11 WHERE ((TOF_ART_LOOKUP11.ARL_ART_ID=TOF_LINK_ART.LA_ART_ID) AND (TOF_ART_LOOKUP11.ARL_KIND='5') AND (TOF_ART_LOOKUP11.ARL_CTM SUBRANGE(<country> CAST INTEGER) =1)))  AS ART_EAN ",
    "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) ",
    "      JOIN  TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)",
    "      JOIN  TOF_GENERIC_ARTICLES ON (TOF_GENERIC_ARTICLES.GA_ID=TOF_LINK_ART.LA_GA_ID)",
    "WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID = <TYP_ID>)",
    " AND (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(<country> CAST INTEGER) =1)",
    " AND (TOF_LINK_ART.LA_CTM SUBRANGE(<country> CAST INTEGER) =1)",
    " AND (TOF_ARTICLES.ART_CTM SUBRANGE(<country> CAST INTEGER) =1)"};
// Ends at the condition on the brand. The lines for the car kind and the ORDER BY are added by the
// test, since the former change with the kind.
const QStringList ModelQueryHead = {
    "SELECT DISTINCT ",
    " TOF_MODELS.MOD_ID, ",
    " (SELECT min(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_COUNTRY_DESIGNATIONS1.CDS_TEX_ID) AND (TOF_COUNTRY_DESIGNATIONS1.CDS_LNG_ID = <language>) AND (TOF_COUNTRY_DESIGNATIONS1.CDS_ID=TOF_MODELS.MOD_CDS_ID) AND (TOF_COUNTRY_DESIGNATIONS1.CDS_CTM SUBRANGE(<country> CAST INTEGER) =1))) as MODEL, ",
    " TOF_MODELS.MOD_PCON_START, ",
    " TOF_MODELS.MOD_PCON_END ",
    "FROM TOF_MODELS",
    "WHERE (TOF_MODELS.MOD_MFA_ID = <MFA_ID>)"};
// Also lacks the car kind lines and the ORDER BY. The CASE takes the body text of the type and
// falls back to its model text where the body has none. The last condition is on one model, so
// this query takes a model id where the counts take a brand id.
const QStringList TypeQueryHead = {
    "SELECT  DISTINCT  ",
    " TOF_TYPES.TYP_ID AS QVR_TYP_ID, ",
    " (SELECT min(TOF_DES_TEXTS2.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS2 JOIN TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS2 ON ((TOF_DES_TEXTS2.TEX_ID=TOF_COUNTRY_DESIGNATIONS2.CDS_TEX_ID) AND (TOF_COUNTRY_DESIGNATIONS2.CDS_LNG_ID = <language>) AND (TOF_COUNTRY_DESIGNATIONS2.CDS_ID=TOF_TYPES.TYP_CDS_ID) AND (TOF_COUNTRY_DESIGNATIONS2.CDS_CTM SUBRANGE(<country> CAST INTEGER) =1))) AS OBEMAUTO, ",
    " CASE",
    "   WHEN (SELECT (TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND (TOF_DESIGNATIONS3.DES_LNG_ID = <language>) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_BODY_DES_ID))) IS NULL ",
    "   THEN  (SELECT (TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND (TOF_DESIGNATIONS3.DES_LNG_ID = <language>) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_MODEL_DES_ID)))",
    "   ELSE  (SELECT (TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS3 ON ((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND (TOF_DESIGNATIONS3.DES_LNG_ID = <language>) AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.TYP_KV_BODY_DES_ID)))",
    " END AS CAR_BODY,",
    " TOF_TYPES.TYP_PCON_START AS VIDROKU, ",
    " TOF_TYPES.TYP_PCON_END AS DOROKU, ",
    " TOF_TYPES.TYP_KW_FROM AS KW, ",
    " TOF_TYPES.TYP_HP_FROM AS LS, ",
    " TOF_TYPES.TYP_CCM AS KUBSM, ",
    " TOF_MODELS.MOD_PC AS PC, ",
    " TOF_MODELS.MOD_CV AS CV ",
    "FROM TOF_MODELS JOIN TOF_TYPES ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) ",
    "WHERE (TOF_TYPES.TYP_CTM SUBRANGE(<country> CAST INTEGER) =1)",
    " AND  (TOF_MODELS.MOD_ID = <MOD_ID>)"};
// A complete text: it takes a type id and is compared without any added lines.
const QStringList TermsListQuery = {
    "SELECT  DISTINCT ",
    " TOF_LINK_ART.LA_ART_ID ",
    "FROM  TOF_LINK_ART",
    " WHERE   (TOF_LINK_ART.LA_CTM SUBRANGE(<country> CAST INTEGER) =1)",
    "   AND   (TOF_LINK_ART.LA_ID in (SELECT TOF_LA_CRITERIA.LAC_LA_ID FROM TOF_LA_CRITERIA WHERE (TOF_LA_CRITERIA.LAC_CTM SUBRANGE(<country> CAST INTEGER) =1) AND (TOF_LA_CRITERIA.LAC_LA_ID in  (SELECT  TOF_LINK_LA_TYP.LAT_LA_ID  FROM  TOF_LINK_LA_TYP  WHERE (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(<country> CAST INTEGER) =1)  AND (TOF_LINK_LA_TYP.LAT_TYP_ID = <TYP_ID>) GROUP BY TOF_LINK_LA_TYP.LAT_LA_ID))))",
    "GROUP BY TOF_LINK_ART.LA_ART_ID "};

// The first index is the numeric value of SiteCarKind, so the rows must keep the order All,
// Passenger, Commercial. The second is 0 for the condition on manufacturers and 1 and 2 for those
// on models. All joins the two kinds with OR, in its own outer brackets so that the AND before
// them covers both.
const QString Kinds[3][3] = {
    // brand line, model lines (two, CR between)
    {QStringLiteral(" AND ((TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(<country> CAST INTEGER) =1) OR "
                    "(TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(<country> CAST INTEGER) =1))"),
     QStringLiteral(" AND ((TOF_MODELS.MOD_CV_CTM SUBRANGE(<country> CAST INTEGER) =1) OR "
                    "(TOF_MODELS.MOD_PC_CTM SUBRANGE(<country> CAST INTEGER) =1))"),
     QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))")},
    {QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(<country> CAST INTEGER) =1)"),
     QStringLiteral(" AND (TOF_MODELS.MOD_PC_CTM SUBRANGE(<country> CAST INTEGER) =1)"),
     QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)")},
    {QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(<country> CAST INTEGER) =1)"),
     QStringLiteral(" AND (TOF_MODELS.MOD_CV_CTM SUBRANGE(<country> CAST INTEGER) =1)"),
     QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)")},
};

// The lines of a query are separated by a bare carriage return with no line feed; an expected text
// with \n would not match.
const QString CR = QStringLiteral("\r");

// Takes its own copy, since replace changes the string in place. The ids 7, 70 and 700 differ so
// that a query given the id of the wrong level shows up. The two id lists are what options()
// leaves ticked when its filters are on, and each has a comma and a blank between the ids.
QString filled(QString text) {
    return text.replace(QStringLiteral("<country>"), QStringLiteral("3"))
        .replace(QStringLiteral("<language>"), QStringLiteral("16"))
        .replace(QStringLiteral("<MFA_ID>"), QStringLiteral("7"))
        .replace(QStringLiteral("<MOD_ID>"), QStringLiteral("70"))
        .replace(QStringLiteral("<TYP_ID>"), QStringLiteral("700"))
        .replace(QStringLiteral("<SUP ids>"), QStringLiteral("1, 3"))
        .replace(QStringLiteral("<STR ids>"), QStringLiteral("10, 12"));
}

// CR goes between the lines and neither before the first nor after the last. A piece that follows
// must bring its own: either a leading \r in the text or an empty first element, as lines({"",
// "WHERE"}) gives "\rWHERE". Placeholders are filled after joining, so lines put in from Kinds are
// completed too.
QString lines(const QStringList& l) {
    return filled(l.join(CR));
}

// Both false means that everything is ticked, and then the queries must carry no filter at all.
struct Filters {
    bool someBrands = false;
    bool someGroups = false;
};

SiteOptions options(SiteCarKind kind, Filters f, int order) {
    SiteOptions o;
    o.carKind = kind;
    o.partOrder = order;
    // With someBrands, B is unticked and the ids 1 and 3 remain. The gap in the middle shows that
    // the filter lists the ticked ids and not a range.
    o.partBrands = {{QStringLiteral("A"), 1, true}, {QStringLiteral("B"), 2, !f.someBrands}, {QStringLiteral("C"), 3, true}};
    o.groups = {{QStringLiteral("G"), 10, true}, {QStringLiteral("H"), 12, true}, {QStringLiteral("I"), 14, !f.someGroups}};
    return o;
}

// The part that both group filters share. The line before it differs, as the link count tests
// LA_GA_ID of TOF_LINK_ART and the part query LAT_GA_ID of TOF_LINK_LA_TYP, so this text begins
// with the CR that ends that line.
const QString GroupFilterLines = QStringLiteral(
    "\rFROM TOF_LINK_GA_STR JOIN TOF_SEARCH_TREE ON (TOF_LINK_GA_STR.LGS_STR_ID=TOF_SEARCH_TREE.STR_ID) "
    "\rWHERE (TOF_SEARCH_TREE.STR_ID  IN (<STR ids>))"
    "\rGROUP BY TOF_LINK_GA_STR.LGS_GA_ID) ");

} // namespace

// Comparison is exact, so double blanks and blanks at the end of a line in the expected texts
// count and must not be tidied.
class TestSiteStaging : public QObject {
    Q_OBJECT

private slots:
    void carKinds_data() {
        QTest::addColumn<int>("kind");
        // The column holds an int because the value also serves as the index into Kinds; it is
        // turned back into a SiteCarKind for the options.
        QTest::addRow("all types") << int(SiteCarKind::All);
        QTest::addRow("passenger") << int(SiteCarKind::Passenger);
        QTest::addRow("commercial") << int(SiteCarKind::Commercial);
    }
    void carKinds() {
        QFETCH(int, kind);
        SiteTestContext t;
        // 3 and 16 must match the values in filled(), and they are set before the build object is
        // made.
        t.catalogue.setExportCountryId(3);
        t.catalogue.setExportLanguageId(16);
        SiteRun run(t.ctx, options(SiteCarKind(kind), {}, 1));
        SiteBrandBuild b(run, t.ctx);
        const QString brandLine = Kinds[kind][0];
        // Two lines in one string, with the CR already between them, so that they can stand as a
        // single element in the lists below.
        const QString modelLines = Kinds[kind][1] + CR + Kinds[kind][2];
        // The first argument picks the query: 0 counts the brand, 1 its models, 2 its types, and 3
        // lists the ids of those types. The second is the brand id, 7.
        QCOMPARE(b.countQuery(0, 7), lines({"SELECT  count(MFA_ID) ", "FROM  TOF_MANUFACTURERS", "WHERE (MFA_ID IN (<MFA_ID>))",
                                            brandLine}));
        QCOMPARE(b.countQuery(1, 7),
                 lines({"SELECT count(TOF_MODELS.MOD_ID) ", "FROM TOF_MODELS", "WHERE (TOF_MODELS.MOD_MFA_ID in (<MFA_ID>))",
                        modelLines}));
        const QStringList typeCount{"SELECT count(TOF_TYPES.TYP_ID) ",
                                    "FROM TOF_MODELS JOIN TOF_TYPES ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) ",
                                    "WHERE (TOF_TYPES.TYP_CTM SUBRANGE(<country> CAST INTEGER) =1)",
                                    "  and (TOF_MODELS.MOD_MFA_ID in (<MFA_ID>))", modelLines};
        QCOMPARE(b.countQuery(2, 7), lines(typeCount));
        // The id list must select exactly the types that were counted, so its expected text is the
        // count query with a new first line.
        QStringList typeIds = typeCount;
        typeIds[0] = QStringLiteral("SELECT DISTINCT TOF_TYPES.TYP_ID ");
        QCOMPARE(b.countQuery(3, 7), lines(typeIds));
        QCOMPARE(b.brandQuery(7), lines({"SELECT  DISTINCT ", "    MFA_ID, ", "    MFA_BRAND ", "FROM  TOF_MANUFACTURERS",
                                         "WHERE (MFA_ID IN (<MFA_ID>))", brandLine, "ORDER  BY  MFA_BRAND"}));
        // Takes the brand id, while the type query below takes a model id, 70, and the terms list
        // a type id, 700.
        QCOMPARE(b.modelQuery(7), lines(ModelQueryHead + QStringList{modelLines, "ORDER BY MODEL"}));
        QCOMPARE(b.typeQuery(70), lines(TypeQueryHead + QStringList{modelLines, "ORDER BY TOF_TYPES.TYP_SORT"}));
        QCOMPARE(b.termsListQuery(700), lines(TermsListQuery));
    }

    // Every part brand (product group) ticked: no filter, and the link count neither joins the
    // articles nor tests their country; the part query always does.
    void filters_data() {
        QTest::addColumn<Filters>("f");
        QTest::addColumn<int>("order");
        // Each tail is the text after the fixed body of its query, with the CRs it needs already
        // inside.
        QTest::addColumn<QString>("linkTail");
        QTest::addColumn<QString>("partTail");
        // An empty link tail adds nothing, so the query must end with the country test on
        // TOF_LINK_ART.
        QTest::addRow("everything ticked, first order")
            << Filters{} << 1 << QString() << "\rORDER BY GA_ASSEMBLY, GA_NAME, ART_NAME, ART_BRAND, ART_CODE_2";
        // The link count gains the country test on the articles along with the brand filter,
        // because it joins that table only then. The part query has this test in its head already,
        // so its tail holds just the brand filter. The second order puts ART_BRAND before
        // ART_NAME.
        QTest::addRow("some part brands, second order")
            << Filters{true, false} << 2
            << "\r AND (TOF_ARTICLES.ART_CTM SUBRANGE(<country> CAST INTEGER) =1)"
               "\r  AND (TOF_ARTICLES.ART_SUP_ID IN (<SUP ids>))"
            << "\r  AND (TOF_ARTICLES.ART_SUP_ID IN (<SUP ids>))"
               "\rORDER BY GA_ASSEMBLY, GA_NAME, ART_BRAND, ART_NAME, ART_CODE_2";
        // The group condition starts without a CR and so continues the line before it. The
        // articles are not joined in the link count here, as the group filter needs only
        // TOF_LINK_ART.
        QTest::addRow("some groups, third order")
            << Filters{false, true} << 3
            << " AND TOF_LINK_ART.LA_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID " + GroupFilterLines
            << " AND TOF_LINK_LA_TYP.LAT_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID " + GroupFilterLines +
                   "\rORDER BY GA_ASSEMBLY, GA_NAME, ART_CODE_2, ART_BRAND, ART_NAME";
        // The two queries place the filters in opposite order: the link count has groups and then
        // part brands, the part query part brands and then groups. Order 0 adds no ORDER BY.
        QTest::addRow("both filters, no order")
            << Filters{true, true} << 0
            << "\r AND (TOF_ARTICLES.ART_CTM SUBRANGE(<country> CAST INTEGER) =1)"
               " AND TOF_LINK_ART.LA_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID " + GroupFilterLines +
                   "\r  AND (TOF_ARTICLES.ART_SUP_ID IN (<SUP ids>))"
            << "\r  AND (TOF_ARTICLES.ART_SUP_ID IN (<SUP ids>))"
               " AND TOF_LINK_LA_TYP.LAT_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID " + GroupFilterLines;
    }
    void filters() {
        QFETCH(Filters, f);
        QFETCH(int, order);
        QFETCH(QString, linkTail);
        QFETCH(QString, partTail);
        SiteTestContext t;
        t.catalogue.setExportCountryId(3);
        t.catalogue.setExportLanguageId(16);
        SiteRun run(t.ctx, options(SiteCarKind::All, f, order));
        SiteBrandBuild b(run, t.ctx);
        // The expected text is put together from pieces because the join with the articles appears
        // only with the part-brand filter. It brings its own leading CR, and the empty element at
        // the start of the next list supplies the one before WHERE, so the text is right with or
        // without the join.
        QCOMPARE(b.linkCountQuery(700),
                 lines({"SELECT   ", "  TOF_LINK_ART.LA_ART_ID ",
                        "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) "}) +
                     (f.someBrands ? QStringLiteral("\r      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
                                   : QString()) +
                     lines({"", "WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID = <TYP_ID>)",
                            " AND (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(<country> CAST INTEGER) =1)",
                            " AND (TOF_LINK_ART.LA_CTM SUBRANGE(<country> CAST INTEGER) =1)"}) +
                     filled(linkTail));
        // The head is the same for all rows; filters and sort order can change only what follows
        // it.
        QCOMPARE(b.partQuery(700), lines(PartQueryHead) + filled(partTail));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSiteStaging)
} // namespace site_staging
#include "TestSiteStaging.moc"
