/*
 * Puts together the SQL texts for articles, vehicles and criteria; nothing here runs them. The
 * options and the mode decide which columns go in, and each whole query is a list of pieces joined
 * at the end. mainQuery() reads the designations as texts inside the statement, while
 * articleQuery() selects their ids. vehicleJoins(), vehicleConditions() and criteriaQuery() return
 * lists of lines for a caller to complete. Ids and conditions are pasted in as they come, so they
 * have to be finished SQL.
 */
#include "ebay/EbayArticleRecordParts.h"

#include <algorithm>

// The query texts of the article records: the article's own, its vehicles' and its criteria.

namespace EbayRecordParts {

namespace {

// As a subselect with MIN this gives one value or NULL, so an article without a matching supplier
// keeps its row.
QString brandColumn() {
    return s(" , (SELECT MIN(TOF_SUPPLIERS.SUP_BRAND) FROM TOF_SUPPLIERS WHERE "
             "(TOF_SUPPLIERS.SUP_ID=TOF_ARTICLES.ART_SUP_ID)) AS BRANDNAME");
}
// Several numbers of an article can match; MIN takes one of them, where a join would repeat the
// article's row for each.
QString eanColumn(int c) {
    return s(" , (SELECT MIN(TOF_ART_LOOKUP2.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP2 WHERE "
             "(TOF_ART_LOOKUP2.ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (TOF_ART_LOOKUP2.ARL_KIND='5') AND ") +
           country("TOF_ART_LOOKUP2.ARL_CTM", c) + s(") AS EAN");
}
// The designation of a generic-article column of the article's smallest generic article.
QString genericText(const char* column, int alias, int language) {
    // The alias number goes into both table names, so 3 gives TOF_LINK_ART_GA3 and
    // TOF_GENERIC_ARTICLES3, and it is handed to DesignationText as well. mainQuery() uses a
    // different number, 1 to 5, for each of its designations; a new one needs a number of its own.
    // The inner MIN picks the same generic article as the IDCATEGORY column, so id and texts
    // belong together.
    const QString link = QStringLiteral("TOF_LINK_ART_GA%1").arg(alias);
    const QString ga = QStringLiteral("TOF_GENERIC_ARTICLES%1").arg(alias);
    return DesignationText(QStringLiteral("(SELECT MIN(%1.%2) FROM TOF_GENERIC_ARTICLES %1 WHERE (%1.GA_ID=(SELECT "
                                          "MIN(%3.LAG_GA_ID) FROM TOF_LINK_ART_GA %3 WHERE "
                                          "(%3.LAG_ART_ID=TOF_ARTICLES.ART_ID))))")
                               .arg(ga, s(column), link),
                           language, alias);
}

} // namespace

// The ids 5 and 12 give "5, 12", in the order of the list and with duplicates kept. An empty list
// gives an empty text, which standard SQL does not allow between the parentheses of IN.
QString idList(const QList<qint64>& ids) {
    QString out;
    out.reserve(ids.size() * 8);
    for (qint64 id : ids) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += n(id);
    }
    return out;
}

// The vehicle query's models, makers and model names of the types; for an article's vehicles the
// walk starts at its links, so the engine never scans every type.
QStringList vehicleJoins(bool fromLinks) {
    QStringList q;
    // Starting at the links, a type is found once for each link that leads to it, so rows can
    // repeat. No article is chosen here: the caller's condition on TOF_LINK_ART has to do that.
    if (fromLinks)
        q << s("FROM TOF_LINK_ART") << s("  JOIN TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)")
          << s("  JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)");
    else
        q << s("FROM TOF_TYPES");
    // The two plain joins at the end need a model with a designation, so a type without a model
    // drops out in spite of the LEFT JOIN.
    q << s("  LEFT JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)")
      << s("  LEFT JOIN TOF_MANUFACTURERS ON (TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)")
      << s("  JOIN TOF_COUNTRY_DESIGNATIONS ON (TOF_COUNTRY_DESIGNATIONS.CDS_ID=TOF_MODELS.MOD_CDS_ID)")
      << s("  JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_COUNTRY_DESIGNATIONS.CDS_TEX_ID)");
    return q;
}
// Each line starts with AND, so a WHERE with a first condition has to stand before them, and the
// tables of vehicleJoins() have to be in the query. For models and makers it is enough that one of
// the two country columns fits.
QStringList vehicleConditions(const EbayArticleOptions& o) {
    return {s(" AND (TOF_COUNTRY_DESIGNATIONS.CDS_LNG_ID = ") + n(o.language) + u')',
            s(" AND ") + country("TOF_TYPES.TYP_CTM", o.country),
            s(" AND (") + country("TOF_MODELS.MOD_PC_CTM", o.country) + s(" OR ") +
                country("TOF_MODELS.MOD_CV_CTM", o.country) + u')',
            s(" AND (") + country("TOF_MANUFACTURERS.MFA_PC_CTM", o.country) + s(" OR ") +
                country("TOF_MANUFACTURERS.MFA_CV_CTM", o.country) + u')'};
}

// The criteria joins of an article or a linkage: the value's key text, else the value itself;
// both designations without a language or in the window's.
QStringList criteriaQuery(const char* table, const char* prefix, const QString& head, const QString& where,
                          const QString& order, int language) {
    // The table's columns are named by prefix: table T with prefix P reads T.P_VALUE,
    // T.P_KV_DES_ID and T.P_CRI_ID. The caller's head has to end so that another column can follow
    // it, with a comma after its own columns, and where has to open the WHERE clause, since the
    // language lines go on with AND. The tables numbered 2 hold the value's key text, those
    // without a number the criterion's own designation. The IS NULL branches keep rows for which
    // the LEFT JOINs found no designation.
    const QString t = s(table);
    const QString p = s(prefix);
    return {head,
            s("    CASE WHEN TOF_DES_TEXTS2.TEX_TEXT IS NOT NULL THEN TOF_DES_TEXTS2.TEX_TEXT ELSE ") + t + u'.' + p +
                s("_VALUE END AS CRITERIAVALUE"),
            s("FROM ") + t,
            s("  LEFT JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS2 ON (TOF_DESIGNATIONS2.DES_ID=") + t + u'.' + p +
                s("_KV_DES_ID)"),
            s("  LEFT JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON (TOF_DES_TEXTS2.TEX_ID=TOF_DESIGNATIONS2.DES_TEX_ID)"),
            s("  LEFT JOIN TOF_CRITERIA ON (TOF_CRITERIA.CRI_ID=") + t + u'.' + p + s("_CRI_ID)"),
            s("  LEFT JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID=TOF_CRITERIA.CRI_DES_ID)"),
            s("  LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID)"),
            where,
            s(" AND ((TOF_DESIGNATIONS.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS.DES_LNG_ID = ") + n(language) + s("))"),
            s(" AND ((TOF_DESIGNATIONS2.DES_LNG_ID IS NULL) OR (TOF_DESIGNATIONS2.DES_LNG_ID = ") + n(language) +
                s("))"),
            order};
}

QString idText(const QSet<qint64>& ids) {
    // The iteration order of a QSet is not defined, so the ids are sorted to give equal sets the
    // same text.
    QList<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return idList(list);
}

// The article's own query as the records run it: the ids of its designations, generic article and
// brand rather than their texts, which come from the run's text cache.
QString articleQuery(const EbayArticleOptions& o, int mode, const QString& ids, bool wantsGeneric) {
    const Wants w(o);
    // The two id columns are there in every mode, so each further column brings its own leading
    // comma and can be left out freely. The brand box needs no column here, because SUPID already
    // identifies the supplier.
    QStringList q{s("SELECT "), s(" TOF_ARTICLES.ART_ID AS ARTID "), s(" , TOF_ARTICLES.ART_SUP_ID AS SUPID ")};
    if (shortMode(mode)) {
        const ShortBoxes b = shortBoxes(o, mode);
        if (b.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (b.ean)
            q << eanColumn(o.country);
    } else {
        // The id is also selected when only the caller's wantsGeneric asks for it, whatever the
        // category option says.
        if (w.category || wantsGeneric)
            q << s(" , (SELECT MIN(TOF_LINK_ART_GA.LAG_GA_ID) FROM TOF_LINK_ART_GA WHERE "
                   "TOF_LINK_ART_GA.LAG_ART_ID=TOF_ARTICLES.ART_ID) AS IDCATEGORY");
        q << s(" , TOF_ARTICLES.ART_COMPLETE_DES_ID AS PARTDES");
        if (w.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (w.ean)
            q << eanColumn(o.country);
        // Only the id of the status designation is read; mainQuery() wraps the same subselect in
        // DesignationText to get its text.
        if (w.status)
            q << s(" , (SELECT MIN(TOF_ART_COUNTRY_SPECIFICS.ACS_KV_STATUS_DES_ID) FROM TOF_ART_COUNTRY_SPECIFICS "
                   "WHERE (TOF_ART_COUNTRY_SPECIFICS.ACS_ART_ID=TOF_ARTICLES.ART_ID) AND ") +
                     country("TOF_ART_COUNTRY_SPECIFICS.ACS_CTM", o.country) + s(") AS STATUSDES");
    }
    // The ids go straight into IN, so there has to be at least one. An article that fails the
    // country condition gives no row, so fewer rows than ids can come back.
    q << s("FROM  TOF_ARTICLES ")
      << s("WHERE (TOF_ARTICLES.ART_ID IN (") + ids + s(")) AND ") + country("TOF_ARTICLES.ART_CTM", o.country);
    return q.join(Cr);
}

} // namespace EbayRecordParts

using namespace EbayRecordParts;

namespace EbayArticleQueries {

// Shares its conditions and id columns with articleQuery(), so a change to the choice of articles
// belongs in both. Short modes leave out the part name, status and category columns altogether.
QString mainQuery(const EbayArticleOptions& o, int mode, const QString& ids) {
    const Wants w(o);
    QStringList q{s("SELECT DISTINCT "), s(" TOF_ARTICLES.ART_ID AS ARTID "),
                  s(" , TOF_ARTICLES.ART_SUP_ID AS SUPID ")};
    if (shortMode(mode)) {
        const ShortBoxes b = shortBoxes(o, mode);
        if (b.brand)
            q << brandColumn();
        if (b.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (b.ean)
            q << eanColumn(o.country);
    } else {
        if (w.category)
            q << s(" , (SELECT MIN(TOF_LINK_ART_GA.LAG_GA_ID) FROM TOF_LINK_ART_GA WHERE "
                   "TOF_LINK_ART_GA.LAG_ART_ID=TOF_ARTICLES.ART_ID) AS IDCATEGORY");
        // Unlike the columns around it, the part name depends on no option outside the short
        // modes.
        q << s(" , ") + DesignationText(s("TOF_ARTICLES.ART_COMPLETE_DES_ID"), o.language, 1) + s(" AS PARTNAME");
        if (w.brand)
            q << brandColumn();
        if (w.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (w.ean)
            q << eanColumn(o.country);
        if (w.status)
            q << s(" , ") +
                     DesignationText(s("(SELECT MIN(TOF_ART_COUNTRY_SPECIFICS.ACS_KV_STATUS_DES_ID) FROM "
                                       "TOF_ART_COUNTRY_SPECIFICS WHERE "
                                       "(TOF_ART_COUNTRY_SPECIFICS.ACS_ART_ID=TOF_ARTICLES.ART_ID) AND ") +
                                         country("TOF_ART_COUNTRY_SPECIFICS.ACS_CTM", o.country) + u')',
                                     o.language, 2) +
                     s(" AS STATUSPRODUCT");
        if (w.systemCategory)
            q << s(" , ") + genericText("GA_DES_ID_ASSEMBLY", 3, o.language) + s(" AS NAMESYSTEMCATEGORY");
        if (w.nameCategory)
            q << s(" , ") + genericText("GA_DES_ID", 4, o.language) + s(" AS NAMECATEGORY");
        if (w.standardCategory)
            q << s(" , ") + genericText("GA_DES_ID_STANDARD", 5, o.language) + s(" AS NAMESTANDARDCATEGORY");
    }
    q << s("FROM  TOF_ARTICLES ")
      << s("WHERE (TOF_ARTICLES.ART_ID IN (") + ids + s(")) AND ") + country("TOF_ARTICLES.ART_CTM", o.country);
    return q.join(Cr);
}

} // namespace EbayArticleQueries

// The designation subselects are numbered 1 to 6, and number 3 serves twice, in the test and in
// the result of one CASE. The model years and the fuel are the only columns that depend on an
// option, so code reading the rows has to expect them missing.
QString EbayVehicleRows::query(const EbayArticleOptions& o, const QString& typeCondition) {
    QStringList q{s("SELECT DISTINCT "), s("  TOF_TYPES.TYP_ID AS TYPID, "), s("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR "),
                  s(" , ") + CountryDesignationText(s("TOF_MODELS.MOD_CDS_ID"), o.language, o.country, 1) +
                      s(" AS MODELAUTO"),
                  s(" , ") + CountryDesignationText(s("TOF_TYPES.TYP_MMT_CDS_ID"), o.language, o.country, 2) +
                      s(" AS VARIANTCAR")};
    if (o.modelYears)
        q << s(" , TOF_MODELS.MOD_PCON_START AS MODELSTART, TOF_MODELS.MOD_PCON_END AS MODELEND ");
    // The body designation comes first and the model designation stands in when it is NULL; a type
    // with neither gets NULL.
    q << s(" , CASE WHEN ") + DesignationText(s("TOF_TYPES.TYP_KV_BODY_DES_ID"), o.language, 3) + s(" IS NULL THEN ") +
             DesignationText(s("TOF_TYPES.TYP_KV_MODEL_DES_ID"), o.language, 4) + s(" ELSE ") +
             DesignationText(s("TOF_TYPES.TYP_KV_BODY_DES_ID"), o.language, 3) + s(" END AS BODYTYPE")
      << s(" , ") + CountryDesignationText(s("TOF_TYPES.TYP_CDS_ID"), o.language, o.country, 5) + s(" AS CARTYPE")
      << s(" ,  TOF_TYPES.TYP_CCM AS KUBSM, TOF_TYPES.TYP_HP_FROM AS LS, TOF_TYPES.TYP_KW_FROM AS KW ")
      << s(" ,  TOF_TYPES.TYP_PCON_START AS TYPESTART, TOF_TYPES.TYP_PCON_END AS TYPESTOP ");
    if (o.fuel)
        q << s(" , ") + DesignationText(s("TOF_TYPES.TYP_KV_FUEL_DES_ID"), o.language, 6) + s(" AS FUEL");
    // Plain joins drop types without a model or maker. Makers and models each need a fitting
    // country in one of two columns and a flag of 1 in one of two others. typeCondition is
    // appended as the last piece after these conditions, so it has to start with its own AND.
    q << s("FROM TOF_TYPES") << s("  JOIN TOF_MODELS ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)")
      << s("  JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)")
      << s("WHERE (") + country("TOF_MANUFACTURERS.MFA_CV_CTM", o.country) + s(" OR ") +
             country("TOF_MANUFACTURERS.MFA_PC_CTM", o.country) + u')'
      << s(" AND ((TOF_MANUFACTURERS.MFA_PC_MFC=1) OR (TOF_MANUFACTURERS.MFA_CV_MFC=1))")
      << s(" AND (") + country("TOF_MODELS.MOD_CV_CTM", o.country) + s(" OR ") +
             country("TOF_MODELS.MOD_PC_CTM", o.country) + u')'
      << s(" AND ((TOF_MODELS.MOD_PC=1) OR (TOF_MODELS.MOD_CV=1))") << s(" AND ") + country("TOF_TYPES.TYP_CTM", o.country)
      << typeCondition;
    return q.join(Cr);
}
