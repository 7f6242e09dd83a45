/*
 * Builds the SQL texts that the parts table reads its data with; nothing here runs a query. The
 * option lists are first turned into filters, which set the window width and then narrow the two
 * article queries, both ending in the same FROM, WHERE and ORDER BY. The queries for articles,
 * numbers, prices and criteria take a range of article ids, lo to hi, and a country number that
 * must be marked 1 in the row's CTM column. The currency list and the prices of a single article
 * are asked for without a range.
 */
#include "export/tables/MainTableParts.h"

#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"

// The query texts of the parts table: its windows, their article numbers, prices and criteria.

PartsFilters partsFilters(const PartsOptions& o) {
    // Each id list goes in with its own flag; the queries below look only at the resulting applies
    // and ids, never at the options again.
    PartsFilters f;
    f.brands = CatalogueSql::SelectedIds(o.brands, o.onlyBrands);
    f.groups = CatalogueSql::SelectedIds(o.groups, o.onlyGroups);
    f.genericArticles = CatalogueSql::SelectedIds(o.genericArticles, o.onlyGenericArticles);
    return f;
}

// Only the brand filter changes the width: 500 with it, 200 without, whatever the group and
// generic article filters say.
int partsWindowWidth(const PartsFilters& f) {
    return f.brands.applies ? 500 : 200;
}

namespace {

using TextChars::CR;

QString num(qint64 v) {
    return QString::number(v);
}

// Finishes a condition the caller has begun: the text before it must end in an open bracket and
// the CTM column name, and the last bracket here closes that one. With c = 5, "(PRI_CTM" becomes
// "(PRI_CTM SUBRANGE(5 CAST INTEGER) =1)".
QString country(int c) {
    return QStringLiteral(" SUBRANGE(") + num(c) + QStringLiteral(" CAST INTEGER) =1)");
}

// A sub-select for one number of the outer article. MIN keeps it to a single value when several
// numbers fit and gives NULL when none does, so the article's row stays either way. The alias must
// differ for each use within a query. The text in as also carries what follows the name: "N4, "
// brings the comma to the next column, "USERNUMBER " ends the list.
QString lookupNumber(const char* alias, const char* kind, int c, const char* as, bool display = false,
                     bool sortOne = false) {
    const QString a = QString::fromLatin1(alias);
    return QStringLiteral("  (SELECT MIN(") + a +
           (display ? QStringLiteral(".ARL_DISPLAY_NR") : QStringLiteral(".ARL_SEARCH_NUMBER")) +
           QStringLiteral(") FROM TOF_ART_LOOKUP ") + a + QStringLiteral(" WHERE ((") + a +
           QStringLiteral(".ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (") + a + QStringLiteral(".ARL_KIND='") +
           QString::fromLatin1(kind) + QStringLiteral("')") +
           (sortOne ? QStringLiteral(" AND (") + a + QStringLiteral(".ARL_SORT = 1)") : QString()) +
           QStringLiteral(" AND (") + a + QStringLiteral(".ARL_CTM") + country(c) + QStringLiteral("))  AS ") +
           QString::fromLatin1(as);
}

} // namespace

namespace {
// FROM, the filters and ORDER BY of the window queries.
QString partsWindowTail(const PartsFilters& f, int c, qint64 lo, qint64 hi);
} // namespace

// Texts are fetched by sub-selects and not by joins, so an article without a designation, status
// or look-up number keeps its row with NULL there. The status goes through two steps: the smallest
// status designation id of the article in this country, then that id's text in the given language.
QString partsWindowQuery(const PartsFilters& f, int language, int c, qint64 lo, qint64 hi) {
    const QString l = num(language);
    QString sql =
        QStringLiteral("SELECT DISTINCT  ") + CR + QStringLiteral("  TOF_ARTICLES.ART_ID AS N1, ") + CR +
        QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS N2, ") + CR + QStringLiteral("  ") +
        CatalogueSql::DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 1) +
        QStringLiteral(" AS N3, ") + CR + lookupNumber("TOF_ART_LOOKUP2", "5", c, "N4, ") + CR +
        lookupNumber("TOF_ART_LOOKUP3", "1", c, "N5, ") + CR +
        QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                       "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND, ") +
        CR +
        QStringLiteral("  (SELECT MIN(TOF_DES_TEXTS5.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS5 JOIN "
                       "TOF_DESIGNATIONS TOF_DESIGNATIONS5 ON ((TOF_DES_TEXTS5.TEX_ID=TOF_DESIGNATIONS5.DES_"
                       "TEX_ID) AND ((TOF_DESIGNATIONS5.DES_LNG_ID=") +
        l +
        QStringLiteral(")) AND (TOF_DESIGNATIONS5.DES_ID = (SELECT "
                       "MIN(TOF_ART_COUNTRY_SPECIFICS.ACS_KV_STATUS_DES_ID) FROM TOF_ART_COUNTRY_SPECIFICS "
                       "WHERE (TOF_ART_COUNTRY_SPECIFICS.ACS_CTM") +
        country(c) +
        QStringLiteral(" AND (TOF_ART_COUNTRY_SPECIFICS.ACS_ART_ID=TOF_ARTICLES.ART_ID))))) AS "
                       "STATUSPRODUCT, ") +
        CR + QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS BRANDID, ") + CR +
        QStringLiteral("  (SELECT MAX(TOF_DES_TEXTS7.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS7 JOIN "
                       "TOF_DESIGNATIONS TOF_DESIGNATIONS7 ON ((TOF_DES_TEXTS7.TEX_ID=TOF_DESIGNATIONS7.DES_"
                       "TEX_ID) AND ((TOF_DESIGNATIONS7.DES_LNG_ID=") +
        l + QStringLiteral(")) AND (TOF_DESIGNATIONS7.DES_ID = TOF_ARTICLES.ART_DES_ID))) AS ADDITIONALNAME, ") + CR +
        lookupNumber("TOF_ART_LOOKUP22", "2", c, "USERNUMBER ", true, true) + CR;
    return sql + partsWindowTail(f, c, lo, hi);
}

// The lighter form of the window: it returns designation ids where the query above returns texts,
// so it needs no language. Sharing the tail means both select the same articles for the same
// filters and range.
QString partsIdsWindowQuery(const PartsFilters& f, int c, qint64 lo, qint64 hi) {
    return QStringLiteral("SELECT DISTINCT  ") + CR + QStringLiteral("  TOF_ARTICLES.ART_ID AS N1, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS N2, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_COMPLETE_DES_ID AS COMPLETE_DES_ID, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS BRANDID, ") + CR +
           QStringLiteral("  TOF_ARTICLES.ART_DES_ID AS DES_ID ") + CR + partsWindowTail(f, c, lo, hi);
}

namespace {

QString partsWindowTail(const PartsFilters& f, int c, qint64 lo, qint64 hi) {
    QString sql = QStringLiteral("FROM TOF_ARTICLES");
    // The link tables are joined only when their filter applies, and the conditions further down
    // name these tables, so each join and its condition must stay under the same test. An article
    // linked several times comes out of the join several times; the DISTINCT of the calling query
    // folds those rows.
    if (f.groups.applies)
        sql += CR + QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)") + CR +
               CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID")).join(CR);
    if (f.genericArticles.applies)
        sql += CR + QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    // Both ends belong to the window, so after 1 to 200 the next one has to start at 201; starting
    // at 200 would read that article twice.
    sql += CR + QStringLiteral("WHERE (TOF_ARTICLES.ART_ID>=") + num(lo) +
           QStringLiteral(") and (TOF_ARTICLES.ART_ID<=") + num(hi) + QStringLiteral(") AND (TOF_ARTICLES.ART_CTM") +
           country(c);
    // The ids text is put between the brackets as it is, so a filter that applies must bring a
    // comma-separated list with at least one id.
    if (f.brands.applies)
        sql += CR + QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (") + f.brands.ids + QStringLiteral("))");
    // The country is checked on the link as well as on the article: an article sold in the country
    // still drops out if its link to the group is not marked for it.
    if (f.groups.applies)
        sql += CR + QStringLiteral(" AND (TOF_LINK_ART.LA_CTM") + country(c) + CR +
               QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + f.groups.ids + QStringLiteral("))");
    if (f.genericArticles.applies)
        sql +=
            CR + QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + f.genericArticles.ids + QStringLiteral("))");
    sql += CR + QStringLiteral("ORDER BY TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                               "TOF_ARTICLES.ART_COMPLETE_DES_ID, TOF_ARTICLES.ART_SUP_ID");
    return sql;
}

} // namespace

QString articleNumbersWindowQuery(int c, qint64 lo, qint64 hi) {
    // One result, one row per article for the three numbers: each look-up in a query of its own,
    // or a row per number, cost more than the rows' own reading here. MIN skips the NULLs of the
    // other kinds, and takes each number over its own column as the texts query does.
    const auto range = [&](const char* column) {
        const QString col = QString::fromLatin1(column);
        return QStringLiteral("(") + col + QStringLiteral(" >= ") + num(lo) + QStringLiteral(") AND (") + col +
               QStringLiteral(" <= ") + num(hi) + QStringLiteral(")");
    };
    // An article can give an 'N' row, an 'S' row, both or neither, and no order is set, so a
    // reader has to match rows by ARTID and KIND. Column names come from the first SELECT, which
    // means that in an 'S' row the status id stands under N4, with NULL filling the other two
    // places to keep five columns on both sides of the UNION.
    return QStringLiteral("SELECT ARL_ART_ID AS ARTID, 'N' AS KIND, "
                          "MIN(CASE WHEN ARL_KIND='5' THEN ARL_SEARCH_NUMBER END) AS N4, "
                          "MIN(CASE WHEN ARL_KIND='1' THEN ARL_SEARCH_NUMBER END) AS N5, "
                          "MIN(CASE WHEN (ARL_KIND='2') AND (ARL_SORT = 1) THEN ARL_DISPLAY_NR END) AS USERNUMBER "
                          "FROM TOF_ART_LOOKUP WHERE ") +
           range("ARL_ART_ID") + QStringLiteral(" AND (ARL_KIND IN ('5', '1', '2')) AND (ARL_CTM") + country(c) +
           QStringLiteral(" GROUP BY ARL_ART_ID") + CR +
           // The status id as text, as the column holds texts.
           QStringLiteral("UNION ALL SELECT ACS_ART_ID, 'S', CAST(MIN(ACS_KV_STATUS_DES_ID) AS VARCHAR(*)), NULL, NULL "
                          "FROM TOF_ART_COUNTRY_SPECIFICS WHERE (ACS_CTM") +
           country(c) + QStringLiteral(" AND ") + range("ACS_ART_ID") + QStringLiteral(" GROUP BY ACS_ART_ID");
}

QString currencyQuery(int c) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE ") + CR +
           QStringLiteral("FROM ") + CR + QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") +
           country(c) + CR + QStringLiteral("ORDER BY CURCODE ");
}

// DISTINCT drops only rows equal in both currency and price, so two different prices in one
// currency remain two rows.
QString pricesQuery(qint64 articleId, int c) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE, ") + CR +
           QStringLiteral("  PRI_PRICE AS PRICE ") + CR + QStringLiteral("FROM ") + CR +
           QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") + country(c) + CR +
           QStringLiteral("  AND (PRI_ART_ID = ") + num(articleId) + QStringLiteral(") ") + CR +
           QStringLiteral("ORDER BY CURCODE ");
}

// The same prices for a whole window, with the article id added and sorted first, so all rows of
// an article come together.
QString pricesWindowQuery(int c, qint64 lo, qint64 hi) {
    return CR + QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral("  PRI_ART_ID AS ARTID, ") + CR +
           QStringLiteral("  PRI_CURRENCY_CODE AS CURCODE, ") + CR + QStringLiteral("  PRI_PRICE AS PRICE ") + CR +
           QStringLiteral("FROM ") + CR + QStringLiteral("      TOF_PRICES ") + CR + QStringLiteral("WHERE (PRI_CTM") +
           country(c) + CR + QStringLiteral("  AND (PRI_ART_ID >= ") + num(lo) +
           QStringLiteral(") AND (PRI_ART_ID <= ") + num(hi) + QStringLiteral(") ") + CR +
           QStringLiteral("ORDER BY ARTID, CURCODE ");
}

// There is no DISTINCT, so repeated criteria stay. ACR_SORT sets their order within an article but
// is not returned, so a reader that needs it must keep the rows as they arrive.
QString criteriaIdsWindowQuery(int c, qint64 lo, qint64 hi) {
    return QStringLiteral("SELECT ") + CR + QStringLiteral("    ACR_ART_ID AS ARTID, ") + CR +
           QStringLiteral("    ACR_CRI_ID AS CRITERIA_DES_TEXT_ID, ") + CR +
           QStringLiteral("    ACR_VALUE AS CRITERIA_VALUE_TEXT, ") + CR +
           QStringLiteral("    ACR_KV_DES_ID AS CRITERIA_VALUE_DES_ID ") + CR +
           QStringLiteral("FROM TOF_ARTICLE_CRITERIA ") + CR + QStringLiteral("WHERE (ACR_CTM") + country(c) + CR +
           QStringLiteral("  AND (ACR_ART_ID >= ") + num(lo) + QStringLiteral(") AND (ACR_ART_ID <= ") + num(hi) +
           QStringLiteral(") ") + CR + QStringLiteral("ORDER BY ACR_ART_ID, ACR_SORT");
}
