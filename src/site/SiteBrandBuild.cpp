/*
 * Builds the site pages of one car brand from the catalogue. build() runs fixed steps: reset()
 * counts what to expect, the next steps read brand, models, types and parts into member lists, and
 * the page steps write those lists out and copy the pictures. The counts in m_capacity cap what
 * the later steps store, so count queries and reading queries share their filter texts. Catalogue
 * access goes through read(), which closes the cursor and turns driver errors into SiteError. A
 * step uses what the earlier ones left in the members, so the order matters.
 */
#include "site/SiteBrandBuild.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSession.h"
#include "common/TextHelpers.h"
#include "export/VehicleTypeTechInfo.h"
#include "run/ExportError.h"
#include "run/IdFilter.h"
#include "run/OutputFile.h"
#include "site/SiteContext.h"
#include "site/SiteFragments.h"
#include "site/SiteLog.h"
#include "site/SiteRun.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
using TextChars::CR;

// A NULL column reads as an empty string, so callers can't tell NULL from blank text.
QString field(const CatalogueRow& r, int i) {
    return r.isNull(i) ? QString() : trimmedField(r.text(i));
}

// Tries the cursor's own integer conversion first and parses the trimmed text only when that
// fails. A value that is NULL or no number in both ways comes back as 0, not as an error; code
// that has to notice such a value parses field() itself, as count() and reset() do.
qint64 integerField(const CatalogueRow& r, int i) {
    bool ok = false;
    const qint64 v = r.integer(i, &ok);
    if (ok)
        return v;
    return field(r, i).toLongLong();
}

// Only the test trims: text that isn't blank is returned with its outer spaces intact.
QString nbspIfBlank(const QString& s) {
    return s.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : s;
}

// Joins the ids of the ticked items for use inside an SQL IN list and reports through all whether
// nothing was left out. Of the items 5, 7 and 9 with 7 unticked the result is "5, 9" and all is
// false. An empty list gives all = true (0 == 0), which makes the filters built on it vanish.
QString ids(const QList<SiteListItem>& items, bool* all) {
    QStringList out;
    for (const SiteListItem& i : items)
        if (i.ticked)
            out << QString::number(i.id);
    *all = out.size() == items.size();
    return out.join(QStringLiteral(", "));
}

} // namespace

// One row of partQuery() held in memory between reading and page building. The texts stay
// unconverted because the buy URL is composed from them; the htmlText() forms are made only when
// the SitePart is filled. artId stands last, and the aggregate initialisation in partsOfType()
// relies on that order.
struct SiteBrandBuild::Row {
    QString gaAssembly, gaName, artName, artBrand, artCode, artEan; // raw
    qint64 artId = 0;
};

SiteBrandBuild::SiteBrandBuild(SiteRun& run, SiteContext& ctx)
    : m_run(run), m_ctx(ctx), m_o(run.options()), m_q(ctx.catalogue.cursor(CatalogueRoute::Query)) {
    // Language, country and the two id lists are taken once here and go into the query texts of
    // each brand built later; a change of the ticks after construction is not seen by those
    // filters.
    m_language = ctx.catalogue.exportLanguageId();
    m_country = ctx.catalogue.exportCountryId();
    m_partBrandIds = ids(m_o.partBrands, &m_allPartBrands);
    m_groupIds = ids(m_o.groups, &m_allGroups);
    m_homePage = m_o.homePageName.trimmed();
}

SiteBrandBuild::~SiteBrandBuild() = default;

// ---- query texts

QString SiteBrandBuild::brandKindLine() const {
    // The country number picks one position of the MFA_..._CTM column, and the condition holds
    // when the entry there is 1. For country 5 the text becomes "SUBRANGE(5 CAST INTEGER) =1". The
    // other _CTM conditions in these queries work the same way.
    const QString c = QString::number(m_country);
    const QString pc = QStringLiteral("(TOF_MANUFACTURERS.MFA_PC_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    const QString cv = QStringLiteral("(TOF_MANUFACTURERS.MFA_CV_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    switch (m_o.carKind) {
    case SiteCarKind::Passenger:
        return QStringLiteral(" AND ") + pc;
    case SiteCarKind::Commercial:
        return QStringLiteral(" AND ") + cv;
    default:
        // The OR pair needs its own parentheses: the text is appended to a WHERE clause, and
        // without them the OR would let brands past the id condition before it.
        return QStringLiteral(" AND (") + cv + QStringLiteral(" OR ") + pc + QLatin1Char(')');
    }
}

// Counterpart of brandKindLine() for models, with a second line that also asks for the model's own
// kind flag. It is shared by the model and type counts of countQuery() and by modelQuery() and
// typeQuery(); a condition changed for only one of them would make the capacities disagree with
// the rows read later.
QString SiteBrandBuild::modelKindLines() const {
    const QString c = QString::number(m_country);
    const QString pc = QStringLiteral("(TOF_MODELS.MOD_PC_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    const QString cv = QStringLiteral("(TOF_MODELS.MOD_CV_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    switch (m_o.carKind) {
    case SiteCarKind::Passenger:
        return QStringLiteral(" AND ") + pc + CR + QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)");
    case SiteCarKind::Commercial:
        return QStringLiteral(" AND ") + cv + CR + QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)");
    default:
        return QStringLiteral(" AND (") + cv + QStringLiteral(" OR ") + pc + QLatin1Char(')') + CR +
               QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))");
    }
}

// Appended to the line before it.
QString SiteBrandBuild::groupFilter(bool resetForm) const {
    // With all groups ticked no condition is written at all, which also spares the subquery.
    // Otherwise the chosen search tree nodes are resolved to generic article ids. resetForm
    // decides which link table's group column is compared: the one of TOF_LINK_ART for the link
    // count, the one of TOF_LINK_LA_TYP for the part query.
    if (m_allGroups)
        return {};
    return (resetForm ? QStringLiteral(" AND TOF_LINK_ART.LA_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID ")
                      : QStringLiteral(" AND TOF_LINK_LA_TYP.LAT_GA_ID IN (SELECT TOF_LINK_GA_STR.LGS_GA_ID ")) +
           CR +
           QStringLiteral("FROM TOF_LINK_GA_STR JOIN TOF_SEARCH_TREE ON (TOF_LINK_GA_STR.LGS_STR_ID=TOF_SEARCH_TREE.STR_ID) ") +
           CR + QStringLiteral("WHERE (TOF_SEARCH_TREE.STR_ID  IN (") + m_groupIds + QStringLiteral("))") + CR +
           QStringLiteral("GROUP BY TOF_LINK_GA_STR.LGS_GA_ID) ");
}

// Starts with its own line break, unlike groupFilter(), which continues the current line. The
// condition names TOF_ARTICLES, so a query that uses it must join that table; linkCountQuery()
// adds the join under the same m_allPartBrands test.
QString SiteBrandBuild::partBrandFilter() const {
    if (m_allPartBrands)
        return {};
    return CR + QStringLiteral("  AND (TOF_ARTICLES.ART_SUP_ID IN (") + m_partBrandIds + QStringLiteral("))");
}

// The values 0, 1 and 2 give the counts of brands, models and types, matching the indexes of
// m_capacity. The value 3 has the conditions of 2 but lists the distinct type ids, which reset()
// needs to count part links type by type.
QString SiteBrandBuild::countQuery(int which, qint64 mfaId) const {
    const QString id = QString::number(mfaId);
    switch (which) {
    case 0:
        return QStringLiteral("SELECT  count(MFA_ID) ") + CR + QStringLiteral("FROM  TOF_MANUFACTURERS") + CR +
               QStringLiteral("WHERE (MFA_ID IN (") + id + QStringLiteral("))") + CR + brandKindLine();
    case 1:
        return QStringLiteral("SELECT count(TOF_MODELS.MOD_ID) ") + CR + QStringLiteral("FROM TOF_MODELS") + CR +
               QStringLiteral("WHERE (TOF_MODELS.MOD_MFA_ID in (") + id + QStringLiteral("))") + CR + modelKindLines();
    default:
        return (which == 2 ? QStringLiteral("SELECT count(TOF_TYPES.TYP_ID) ")
                           : QStringLiteral("SELECT DISTINCT TOF_TYPES.TYP_ID ")) +
               CR + QStringLiteral("FROM TOF_MODELS JOIN TOF_TYPES ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) ") + CR +
               QStringLiteral("WHERE (TOF_TYPES.TYP_CTM SUBRANGE(") + QString::number(m_country) +
               QStringLiteral(" CAST INTEGER) =1)") + CR + QStringLiteral("  and (TOF_MODELS.MOD_MFA_ID in (") + id +
               QStringLiteral("))") + CR + modelKindLines();
    }
}

// Returns one row per link instead of a count; reset() counts the rows as they arrive. There is no
// DISTINCT, so an article linked twice to the type gives two rows. TOF_ARTICLES is joined only
// when a part brand filter is in force, because nothing else here needs it.
QString SiteBrandBuild::linkCountQuery(qint64 typId) const {
    const QString c = QString::number(m_country);
    QString sql = QStringLiteral("SELECT   ") + CR + QStringLiteral("  TOF_LINK_ART.LA_ART_ID ") + CR +
                  QStringLiteral("FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) ");
    if (!m_allPartBrands)
        sql += CR + QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)");
    sql += CR + QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + QString::number(typId) + QLatin1Char(')') + CR +
           QStringLiteral(" AND (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)") + CR +
           QStringLiteral(" AND (TOF_LINK_ART.LA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    if (!m_allPartBrands)
        sql += CR + QStringLiteral(" AND (TOF_ARTICLES.ART_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    return sql + groupFilter(true) + partBrandFilter();
}

// Applies the kind and country condition to the brand as well, so a brand not marked for the
// country gives no row. m_brands then stays empty and the model step has nothing to loop over.
QString SiteBrandBuild::brandQuery(qint64 mfaId) const {
    return QStringLiteral("SELECT  DISTINCT ") + CR + QStringLiteral("    MFA_ID, ") + CR + QStringLiteral("    MFA_BRAND ") +
           CR + QStringLiteral("FROM  TOF_MANUFACTURERS") + CR + QStringLiteral("WHERE (MFA_ID IN (") +
           QString::number(mfaId) + QStringLiteral("))") + CR + brandKindLine() + CR + QStringLiteral("ORDER  BY  MFA_BRAND");
}

// The columns are read by position in modelsStep(): id, name, start, end. The name comes from a
// scalar subquery that may return only one value, so min() settles on one text when several
// designations of the model fit the language and country.
QString SiteBrandBuild::modelQuery(qint64 mfaId) const {
    const QString l = QString::number(m_language), c = QString::number(m_country);
    return QStringLiteral("SELECT DISTINCT ") + CR + QStringLiteral(" TOF_MODELS.MOD_ID, ") + CR +
           QStringLiteral(" (SELECT min(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN "
                          "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS1 ON "
                          "((TOF_DES_TEXTS1.TEX_ID=TOF_COUNTRY_DESIGNATIONS1.CDS_TEX_ID) AND "
                          "(TOF_COUNTRY_DESIGNATIONS1.CDS_LNG_ID = ") +
           l +
           QStringLiteral(") AND (TOF_COUNTRY_DESIGNATIONS1.CDS_ID=TOF_MODELS.MOD_CDS_ID) AND "
                          "(TOF_COUNTRY_DESIGNATIONS1.CDS_CTM SUBRANGE(") +
           c + QStringLiteral(" CAST INTEGER) =1))) as MODEL, ") + CR + QStringLiteral(" TOF_MODELS.MOD_PCON_START, ") + CR +
           QStringLiteral(" TOF_MODELS.MOD_PCON_END ") + CR + QStringLiteral("FROM TOF_MODELS") + CR +
           QStringLiteral("WHERE (TOF_MODELS.MOD_MFA_ID = ") + QString::number(mfaId) + QLatin1Char(')') + CR +
           modelKindLines() + CR + QStringLiteral("ORDER BY MODEL");
}

// Reads the types of one model in the catalogue's own TYP_SORT order. The body text falls back to
// a second designation: the CASE yields the TYP_KV_MODEL_DES_ID text where the TYP_KV_BODY_DES_ID
// text is NULL.
QString SiteBrandBuild::typeQuery(qint64 modId) const {
    const QString l = QString::number(m_language), c = QString::number(m_country);
    // A template whose %1 takes the designation column. It is filled twice, and the body version
    // then appears twice in the CASE, once for the NULL test and once as the result.
    const QString designation = QStringLiteral("(SELECT (TOF_DES_TEXTS3.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS3 JOIN "
                                               "TOF_DESIGNATIONS TOF_DESIGNATIONS3 ON "
                                               "((TOF_DES_TEXTS3.TEX_ID=TOF_DESIGNATIONS3.DES_TEX_ID) AND "
                                               "(TOF_DESIGNATIONS3.DES_LNG_ID = ") +
                                l + QStringLiteral(") AND (TOF_DESIGNATIONS3.DES_ID=TOF_TYPES.%1)))");
    const QString body = designation.arg(QStringLiteral("TYP_KV_BODY_DES_ID"));
    const QString model = designation.arg(QStringLiteral("TYP_KV_MODEL_DES_ID"));
    // typesStep() reads column 0 as the id and columns 1 to 7 by position, from OBEMAUTO to KUBSM.
    // A column inserted among these would shift the values into the wrong fields without any
    // error; PC and CV come after them and aren't read there.
    return QStringList{QStringLiteral("SELECT  DISTINCT  "),
                       QStringLiteral(" TOF_TYPES.TYP_ID AS QVR_TYP_ID, "),
                       QStringLiteral(" (SELECT min(TOF_DES_TEXTS2.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS2 JOIN "
                                      "TOF_COUNTRY_DESIGNATIONS TOF_COUNTRY_DESIGNATIONS2 ON "
                                      "((TOF_DES_TEXTS2.TEX_ID=TOF_COUNTRY_DESIGNATIONS2.CDS_TEX_ID) AND "
                                      "(TOF_COUNTRY_DESIGNATIONS2.CDS_LNG_ID = ") +
                           l +
                           QStringLiteral(") AND (TOF_COUNTRY_DESIGNATIONS2.CDS_ID=TOF_TYPES.TYP_CDS_ID) AND "
                                          "(TOF_COUNTRY_DESIGNATIONS2.CDS_CTM SUBRANGE(") +
                           c + QStringLiteral(" CAST INTEGER) =1))) AS OBEMAUTO, "),
                       QStringLiteral(" CASE"),
                       QStringLiteral("   WHEN ") + body + QStringLiteral(" IS NULL "),
                       QStringLiteral("   THEN  ") + model,
                       QStringLiteral("   ELSE  ") + body,
                       QStringLiteral(" END AS CAR_BODY,"),
                       QStringLiteral(" TOF_TYPES.TYP_PCON_START AS VIDROKU, "),
                       QStringLiteral(" TOF_TYPES.TYP_PCON_END AS DOROKU, "),
                       QStringLiteral(" TOF_TYPES.TYP_KW_FROM AS KW, "),
                       QStringLiteral(" TOF_TYPES.TYP_HP_FROM AS LS, "),
                       QStringLiteral(" TOF_TYPES.TYP_CCM AS KUBSM, "),
                       QStringLiteral(" TOF_MODELS.MOD_PC AS PC, "),
                       QStringLiteral(" TOF_MODELS.MOD_CV AS CV "),
                       QStringLiteral("FROM TOF_MODELS JOIN TOF_TYPES ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) "),
                       QStringLiteral("WHERE (TOF_TYPES.TYP_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral(" AND  (TOF_MODELS.MOD_ID = ") + QString::number(modId) + QLatin1Char(')'),
                       modelKindLines(),
                       QStringLiteral("ORDER BY TOF_TYPES.TYP_SORT")}
        .join(CR);
}

// Works from the inside out: the links of the type, those of them that have criteria valid for the
// country, and finally the distinct articles behind these links. partsOfType() uses the result
// only as a set that says whether an article gets its terms of use shown.
QString SiteBrandBuild::termsListQuery(qint64 typId) const {
    const QString c = QString::number(m_country);
    return QStringList{QStringLiteral("SELECT  DISTINCT "), QStringLiteral(" TOF_LINK_ART.LA_ART_ID "),
                       QStringLiteral("FROM  TOF_LINK_ART"),
                       QStringLiteral(" WHERE   (TOF_LINK_ART.LA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
                       QStringLiteral("   AND   (TOF_LINK_ART.LA_ID in (SELECT TOF_LA_CRITERIA.LAC_LA_ID FROM TOF_LA_CRITERIA "
                                      "WHERE (TOF_LA_CRITERIA.LAC_CTM SUBRANGE(") +
                           c +
                           QStringLiteral(" CAST INTEGER) =1) AND (TOF_LA_CRITERIA.LAC_LA_ID in  (SELECT  "
                                          "TOF_LINK_LA_TYP.LAT_LA_ID  FROM  TOF_LINK_LA_TYP  WHERE "
                                          "(TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(") +
                           c + QStringLiteral(" CAST INTEGER) =1)  AND (TOF_LINK_LA_TYP.LAT_TYP_ID = ") +
                           QString::number(typId) + QStringLiteral(") GROUP BY TOF_LINK_LA_TYP.LAT_LA_ID))))"),
                       QStringLiteral("GROUP BY TOF_LINK_ART.LA_ART_ID ")}
        .join(CR);
}

// The select order is a contract with partsOfType(), which reads by position: 1 assembly, 2 group
// name, 3 article id, 4 article name, 5 brand, 6 code, 7 EAN. The line structure matters too,
// because typeArticlesQuery() splits this text at CR and cuts it at the FROM line.
QString SiteBrandBuild::partQuery(qint64 typId) const {
    const QString l = QString::number(m_language), c = QString::number(m_country);
    // Builds one scalar subquery that fetches a designation in the export language. The number k
    // goes into the table aliases, so each subquery has names of its own: k = 9 gives
    // TOF_DES_TEXTS9 and TOF_DESIGNATIONS9. The paren flag only switches between two spellings of
    // the same condition.
    auto des = [&l](int k, const char* column, const char* name, bool paren) {
        const QString n = QString::number(k);
        return QStringLiteral("  (SELECT ") + (paren ? QStringLiteral("(TOF_DES_TEXTS") + n + QStringLiteral(".TEX_TEXT)")
                                                     : QStringLiteral("TOF_DES_TEXTS") + n + QStringLiteral(".TEX_TEXT")) +
               QStringLiteral(" FROM TOF_DES_TEXTS TOF_DES_TEXTS") + n + QStringLiteral(" JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS") +
               n + QStringLiteral(" ON ((TOF_DES_TEXTS") + n + QStringLiteral(".TEX_ID=TOF_DESIGNATIONS") + n +
               QStringLiteral(".DES_TEX_ID) AND ") +
               (paren ? QStringLiteral("(TOF_DESIGNATIONS") + n + QStringLiteral(".DES_LNG_ID = ") + l + QStringLiteral(") AND (TOF_DESIGNATIONS") +
                            n + QStringLiteral(".DES_ID=") + QLatin1String(column) + QStringLiteral("))) AS ")
                      : QStringLiteral("((TOF_DESIGNATIONS") + n + QStringLiteral(".DES_LNG_ID=") + l +
                            QStringLiteral(")) AND (TOF_DESIGNATIONS") + n + QStringLiteral(".DES_ID = ") +
                            QLatin1String(column) + QStringLiteral("))) AS ")) +
               QLatin1String(name) + QStringLiteral(", ");
    };
    // MIN in the EAN subquery reduces several lookup numbers of an article to one. Without it the
    // scalar subquery could return more than one row for a single part.
    QStringList lines{
        QStringLiteral("SELECT  DISTINCT "),
        QStringLiteral("  TOF_LINK_ART.LA_GA_ID AS QVR_GA_ID, "),
        des(9, "TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY", "GA_ASSEMBLY", true),
        des(7, "TOF_GENERIC_ARTICLES.GA_DES_ID", "GA_NAME", true),
        QStringLiteral("  TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, "),
        des(6, "TOF_ARTICLES.ART_COMPLETE_DES_ID", "ART_NAME", false),
        QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE (TOF_SUPPLIERS4.SUP_ID = "
                       "TOF_ARTICLES.ART_SUP_ID)) AS ART_BRAND,"),
        QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS ART_CODE_2, "),
        QStringLiteral("  (SELECT MIN(TOF_ART_LOOKUP11.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP11 WHERE "
                       "((TOF_ART_LOOKUP11.ARL_ART_ID=TOF_LINK_ART.LA_ART_ID) AND (TOF_ART_LOOKUP11.ARL_KIND='5') AND "
                       "(TOF_ART_LOOKUP11.ARL_CTM SUBRANGE(") +
            c + QStringLiteral(" CAST INTEGER) =1)))  AS ART_EAN "),
        QStringLiteral("FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) "),
        QStringLiteral("      JOIN  TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)"),
        QStringLiteral("      JOIN  TOF_GENERIC_ARTICLES ON (TOF_GENERIC_ARTICLES.GA_ID=TOF_LINK_ART.LA_GA_ID)"),
        QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + QString::number(typId) + QLatin1Char(')'),
        QStringLiteral(" AND (TOF_LINK_LA_TYP.LAT_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
        QStringLiteral(" AND (TOF_LINK_ART.LA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)"),
        QStringLiteral(" AND (TOF_ARTICLES.ART_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)") +
            partBrandFilter() + groupFilter(false)};
    // The three orders differ only after assembly and group name, so parts of one group stay
    // together in each of them.
    static const char* const orders[] = {"ORDER BY GA_ASSEMBLY, GA_NAME, ART_NAME, ART_BRAND, ART_CODE_2",
                                         "ORDER BY GA_ASSEMBLY, GA_NAME, ART_BRAND, ART_NAME, ART_CODE_2",
                                         "ORDER BY GA_ASSEMBLY, GA_NAME, ART_CODE_2, ART_BRAND, ART_NAME"};
    // Any other value leaves the query without ORDER BY. typeArticlesQuery() repeats this range
    // test to know whether the last line is an order, so both tests must change together.
    if (m_o.partOrder >= 1 && m_o.partOrder <= 3)
        lines << QLatin1String(orders[m_o.partOrder - 1]);
    return lines.join(CR);
}

// ---- reading

template <class F> void SiteBrandBuild::read(const QString& sql, const char* table, F&& each) {
    // Shorthand for queries run one at a time on the shared cursor m_q. Since there is just one
    // such cursor, a row callback must not start another read of this form.
    read(*m_q, sql, table, std::forward<F>(each));
}

// Opens the query, hands each row to the callback and closes the cursor on success as well as in
// the handlers, so the same cursor can serve the next query. The callback may throw to stop
// reading. The table argument is only a label for the log and the error text.
template <class F> void SiteBrandBuild::read(CatalogueCursor& q, const QString& sql, const char* table, F&& each) {
    ++m_queries;
    try {
        for (q.open(sql); !q.atEnd(); q.next())
            each(q.row());
        q.close();
    } catch (const SiteRun::Ended&) {
        // A stop of the run, or a SiteError already worded, may come out of the callback. Both are
        // passed on unchanged, so that neither is logged or reworded as a failure to read the
        // catalogue.
        q.close();
        throw;
    } catch (const SiteError&) {
        q.close();
        throw;
    } catch (const std::exception& e) {
        q.close();
        m_ctx.log.append(QStringLiteral("     [error:CreatorSite(") + QLatin1String(table) +
                         QStringLiteral(")] Table  not found or internal error driver . Skipping process."));
        m_ctx.log.append(QStringLiteral("     ") + failureLine(e));
        // The build cannot go on without the catalogue: it fails as a build fails, saying why.
        throw SiteError(pickText(m_ctx.language, QStringLiteral("Не удалось прочитать каталог (%1) : %2"),
                                 QStringLiteral("The catalogue could not be read (%1) : %2"))
                            .arg(QLatin1String(table), failureMessage(e)));
    }
}

// Takes the first column of the first row and ignores later rows. The result is empty when there
// is no row or the text isn't a number, which lets reset() tell "no usable count" from a count of
// 0.
std::optional<qint64> SiteBrandBuild::count(const QString& sql, const char* table) {
    std::optional<qint64> n;
    bool first = true;
    read(sql, table, [&](const CatalogueRow& r) {
        if (!first)
            return;
        first = false;
        bool ok = false;
        const qint64 v = field(r, 0).toLongLong(&ok);
        if (ok)
            n = v;
    });
    return n;
}

// ---- the steps

void SiteBrandBuild::build(const SiteListItem& brand) {
    // Runs the steps for one brand; reset() must come first because it drops the lists of the
    // previous brand and sets the capacities. Any step can leave by exception, and the steps after
    // it then don't run.
    m_brandText = brand.text;
    m_run.openStep(m_brandText, QStringLiteral("RESET THE STAGING TABLES (Attention ! This process is lengthy)"), false);
    reset(brand.id);
    m_run.openStep(m_brandText, QStringLiteral("CREATING A TABLE OF CHOICE BRAND OF CARS"));
    brandStep(brand);
    m_run.openStep(m_brandText, QStringLiteral("CREATING A TABLE OF CHOICE MODEL OF CARS"));
    modelsStep();
    m_run.openStep(m_brandText, QStringLiteral("CREATING A TABLE OF CHOICE TYPE OF CARS"));
    typesStep();
    m_run.openStep(m_brandText,
                   QStringLiteral("CREATING A TABLE OF SELECTION SPARE PARTS ACCORDING THE LIST PRODUCT GROUPS"));
    partsStep();
    m_run.openStep(m_brandText, QStringLiteral("PROCESS CREATION OF PAGES FOR SITE"));
    // The pages come after the parts step because that step settles hasParts of each type, and the
    // type pages are made from the same m_types entries. Model pages go first, then type pages,
    // then the parts pages.
    pageStep("   PROCESS OF CREATING PAGES OF MODEL CARS CHOICE", &SiteBrandBuild::writeModelPages);
    pageStep("   PROCESS OF CREATING PAGES OF TYPE CARS CHOICE", &SiteBrandBuild::writeTypePages);
    // The parts pages were built and staged type by type in the parts step.
    pageStep("   PROCESS OF CREATING PAGES OF SPARE PARTS CHOICE", &SiteBrandBuild::writePartsPages);
    // The pictures to copy were gathered while the parts pages were staged, so this step reads no
    // catalogue data.
    if (m_o.pictures)
        pageStep("   PROCESS OF MOVING THE IMAGES OF SPARE PARTS IN DIRECTORY FOR SITE", &SiteBrandBuild::copyPictures);
}

// Runs one page step under a log line that ends in " ..." and changes to ". OK" only after the
// step has returned. If the step throws, the ". OK" is never set. The check before the call lets a
// stop take effect between two steps.
void SiteBrandBuild::pageStep(const char* title, void (SiteBrandBuild::*step)()) {
    const QString text = QLatin1String(title);
    SiteLogLine line(m_ctx.siteLog, text + QStringLiteral(" ..."));
    m_ctx.siteLog.selectLast();
    m_ctx.host.processEvents();
    m_run.check();
    if (step)
        (this->*step)();
    line.set(text + QStringLiteral(". OK"));
}

// Returns the members to the state the steps expect and then counts what the brand will bring.
// m_pages and m_queries are not touched here, so they keep adding up if several brands are built
// with the same object.
void SiteBrandBuild::reset(qint64 mfaId) {
    m_brands.clear();
    m_models.clear();
    m_modelRaw.clear();
    m_types.clear();
    m_typeRaw.clear();
    m_techInfo.clear();
    m_stagedParts.clear();
    m_pictures = {};
    m_storedParts = 0;
    // 1 is the capacity that remains when a count gives no number. A count of 0 does replace it,
    // and then the step concerned stores nothing.
    for (qint64& c : m_capacity)
        c = 1;
    SiteLog& log = m_ctx.siteLog;
    static const char* const tables[] = {"Table brand of cars", "Table model of cars", "Table type of cars"};
    static const char* const lines[] = {"         the number of selected brands : ",
                                        "         the number of selected models : ",
                                        "         the number of selected types : "};
    // The index i serves three purposes at once: the query kind of countQuery(), the slot of
    // m_capacity and the label texts. Their orders must stay the same.
    for (int i = 0; i < 3; ++i) {
        if (const std::optional<qint64> n = count(countQuery(i, mfaId), tables[i])) {
            m_capacity[i] = *n;
            log.append(QLatin1String(lines[i]) + QString::number(*n));
            m_ctx.host.processEvents();
            m_run.check();
        }
    }
    SiteLogLine total(log, QStringLiteral("         the number of selected spare parts for car : 0"));
    QList<qint64> typeIds;
    // Parses the id strictly instead of using integerField(), which would turn unreadable text
    // into type 0 and count links for it.
    read(countQuery(3, mfaId), "Table list of spare parts for car", [&](const CatalogueRow& r) {
        bool ok = false;
        const qint64 id = field(r, 0).toLongLong(&ok);
        if (ok)
            typeIds << id;
        else
            log.append(QStringLiteral("     [error:CreatorSite(Table list of spare parts for car)] TYP_ID [") +
                       field(r, 0) + QStringLiteral("] is not a number. Skipping it."));
    });
    const IdFilter& typ = m_ctx.ids.typ;
    // The id list takes effect only if the option is on and the list's high() is above 0;
    // otherwise no type is refused, even with the option on.
    const bool listed = m_o.onlyListedCars && typ.high() > 0;
    // The list cursor receives its query texts in advance, so this loop and the reading loop below
    // must choose the same types in the same order. A condition added to one of them belongs in
    // the other as well.
    std::vector<QString> texts;
    for (qint64 id : typeIds)
        if (!listed || !typ.refuses(id))
            texts.push_back(linkCountQuery(id));
    // Read ahead on readers of their own; the counts are taken in the order of the types.
    std::unique_ptr<CatalogueCursor> q = m_ctx.catalogue.listCursor(texts, m_ctx.catalogue.readers());
    qint64 links = 0;
    for (qint64 id : typeIds) {
        if (listed) {
            // Events are handled for refused types too, so a long run of skipped ids doesn't leave
            // the window without response.
            m_ctx.host.processEvents();
            if (typ.refuses(id))
                continue;
        }
        // Only the number of rows matters; their content is not looked at. Types with 40, 0 and 25
        // links bring the total to 65, which becomes the part capacity of the whole brand.
        qint64 rows = 0;
        read(*q, linkCountQuery(id), "Table list of spare parts for car", [&rows](const CatalogueRow&) { ++rows; });
        links += rows;
        total.set(QStringLiteral("         the number of selected spare parts for car : ") + QString::number(links));
        m_ctx.host.processEvents();
        m_run.check();
    }
    // Without any link the part capacity keeps its initial 1 instead of becoming 0.
    if (links > 0) {
        m_capacity[3] = links;
        total.set(QStringLiteral("         the number of selected spare parts for car : ") + QString::number(links));
    }
    log.append(QStringLiteral("     reset the staging tables for create a website. Ok"));
}

// Stores the brand row, normally one since the query asks for a single id. Rows beyond the counted
// number are passed over without a log entry, unlike in the model and type steps.
void SiteBrandBuild::brandStep(const SiteListItem& item) {
    SiteLogLine line(m_ctx.siteLog, QStringLiteral("     start the process of creating a table of choice brand of cars : [0]"));
    int k = 0;
    read(brandQuery(item.id), "Table brand of cars", [&](const CatalogueRow& r) {
        if (m_brands.size() >= m_capacity[0])
            return;
        m_brands.append({integerField(r, 0), field(r, 1)});
        line.set(QStringLiteral("     process of creating a table of choice brand of cars : [") + QString::number(++k) +
                 QLatin1Char(']'));
        m_ctx.host.processEvents();
        m_run.check();
    });
    m_ctx.log.append(QStringLiteral("     process of creating a table of choice brand of cars. Ok"));
    m_run.check();
}

// Reads the models of each stored brand completely before storing them, because the log states
// their number first. m_models and m_modelRaw grow together: the same index gives the page form
// and the raw name of one model, and typesStep() depends on that.
void SiteBrandBuild::modelsStep() {
    for (const Brand& b : m_brands) {
        struct M {
            qint64 id;
            QString model, from, to;
        };
        QList<M> rows;
        read(modelQuery(b.mfaId), "Table model of cars", [&rows](const CatalogueRow& r) {
            rows.append({integerField(r, 0), field(r, 1), field(r, 2), field(r, 3)});
        });
        m_ctx.log.append(QStringLiteral("     the number of selected models for brand ") + b.brand + QStringLiteral(" : ") +
                         QString::number(rows.size()));
        SiteLogLine line(m_ctx.siteLog, QStringLiteral("     start the process of creating a table of choice models of cars for brand ") +
                                        b.brand + QStringLiteral(" : [0]"));
        int k = 0;
        for (const M& m : rows) {
            // The limit covers the models of the brand loop as a whole, not each brand separately.
            // Reaching it is logged and ends this brand's rows, but not the build.
            if (m_models.size() >= m_capacity[1]) {
                m_ctx.log.append(QStringLiteral("     [error:CreatorSite(Table model of cars)] More models than counted. Skipping the rest."));
                break;
            }
            // The page name comes from the brand id, so all models of a brand share one page:
            // brand 36 gives "model_36". Texts are converted for HTML here, while the raw model
            // name is kept beside them for log lines.
            m_models.append({m.id, htmlText(b.brand), htmlText(m.model), SitePages::dateText(htmlText(m.from)),
                             SitePages::dateText(htmlText(m.to)), QStringLiteral("model_") + QString::number(b.mfaId)});
            m_modelRaw.append(m.model);
            line.set(QStringLiteral("     process of creating a table of choice model of cars : [") + QString::number(++k) +
                     QLatin1Char(']'));
            m_ctx.host.processEvents();
            m_run.check();
        }
        m_ctx.log.append(QStringLiteral("     process of creating a table of choice model of cars for brand ") + b.brand +
                         QStringLiteral(". Ok"));
        m_run.check();
    }
}

// Prepares the technical info of all types of a brand with two queries instead of two per type.
// The engine codes must be collected first, because the fragment of a type is built from its
// values and its codes together.
void SiteBrandBuild::loadTechInfo(qint64 mfaId) {
    QHash<qint64, QStringList> codes;
    read(brandEngineCodesQuery(mfaId, m_country), "Table type of cars", [&codes](const CatalogueRow& r) {
        addEngineCodes(codes[integerField(r, 0)], r.isNull(1) ? QString() : r.text(1));
    });
    QSet<qint64> seen;
    read(brandTechQuery(mfaId, m_language, m_country), "Table type of cars", [&](const CatalogueRow& r) {
        const qint64 typ = integerField(r, 0);
        // The second query can bring several rows for a type; the first one wins and the rest are
        // skipped.
        if (seen.contains(typ))
            return;
        seen.insert(typ);
        m_techInfo.insert(typ, techInfoFragment(techValuesOf(r, 1), codes.value(typ)));
    });
}

// Fills m_types model by model, so the types of one model lie next to each other. writeTypePages()
// needs this, as it makes one page from each run of equal page names.
void SiteBrandBuild::typesStep() {
    if (m_o.typeTechInfo)
        for (const Brand& b : m_brands)
            loadTechInfo(b.mfaId);
    for (int mi = 0; mi < m_models.size(); ++mi) {
        const SiteModel& model = m_models[mi];
        // The log name uses the first brand for all models, which fits because build() is given
        // one brand at a time. With no brand stored the name part stays empty.
        const QString brandRaw = m_brands.isEmpty() ? QString() : m_brands.first().brand;
        const QString modelRaw = m_modelRaw.value(mi);
        QList<QStringList> rows;
        QList<qint64> ids;
        // Ids and texts go into two lists with the same index. Columns 1 to 7 land in v[0] to
        // v[6]: name, body, start, end, kW, HP, ccm.
        read(typeQuery(model.modId), "Table type of cars", [&](const CatalogueRow& r) {
            ids << integerField(r, 0);
            QStringList v;
            for (int i = 1; i <= 7; ++i)
                v << field(r, i);
            rows << v;
        });
        const QString name = brandRaw + QLatin1Char(' ') + modelRaw;
        m_ctx.log.append(QStringLiteral("     the number of selected types for model ") + name + QStringLiteral(" : ") +
                         QString::number(rows.size()));
        SiteLogLine line(m_ctx.siteLog, QStringLiteral("     start the process of creating a table of choice types of cars for model ") +
                                        name + QStringLiteral(" : [0]"));
        for (int k = 0; k < rows.size(); ++k) {
            // The limit counts the types of all models so far. The break leaves only this model;
            // the next one is still read and meets the same test again.
            if (m_types.size() >= m_capacity[2]) {
                m_ctx.log.append(QStringLiteral("     [error:CreatorSite(Table type of cars)] More types than counted. Skipping the rest."));
                break;
            }
            const QStringList& v = rows[k];
            SiteType t;
            t.typId = ids[k];
            t.modId = model.modId;
            t.brand = model.brand;
            t.model = model.model;
            t.typeName = htmlText(v[0]);
            // A column that is switched off in the options is stored as an empty string, so the
            // types list keeps the same fields whatever is chosen.
            t.body = m_o.typeBody ? htmlText(v[1]) : QString();
            t.dateFrom = SitePages::dateText(htmlText(v[2]));
            t.dateTo = SitePages::dateText(htmlText(v[3]));
            t.kw = m_o.typeKw ? htmlText(v[4]) : QString();
            t.hp = m_o.typeHp ? htmlText(v[5]) : QString();
            t.ccm = m_o.typeCc ? htmlText(v[6]) : QString();
            // A type for which no technical row was read gets "&nbsp;" here, because value()
            // returns an empty string for an unknown id.
            if (m_o.typeTechInfo)
                t.techInfo = nbspIfBlank(m_techInfo.value(t.typId));
            t.typesPage = QStringLiteral("type_") + QString::number(model.modId);
            t.modelsPage = model.modelsPage;
            // Assumed true until partsOfType() finds that nothing can be shown for the type and
            // clears it.
            t.hasParts = true;
            m_types.append(t);
            // Raw model and type names under the same index as m_types. partsOfType() looks them
            // up by that index for its log lines.
            m_typeRaw.append({modelRaw, v[0]});
            line.set(QStringLiteral("     process of creating a table of choice types of model cars : [") +
                     QString::number(k + 1) + QLatin1Char(']'));
            m_ctx.host.processEvents();
            m_run.check();
        }
        m_ctx.log.append(QStringLiteral("     process of creating a table of choice types of cars for model ") + name +
                         QStringLiteral(". Ok"));
        m_run.check();
    }
    // The fragments have been copied into the types by now, so the map for the whole brand can be
    // released before the parts are read.
    m_techInfo.clear();
}

QString SiteBrandBuild::typeArticlesQuery(qint64 typId) const {
    // The articles of the type's part query: its joins and conditions, without the order.
    QStringList lines = partQuery(typId).split(CR);
    // indexOf() compares whole lines, so this text must equal the FROM line of partQuery() to the
    // last space. Whoever edits that line there has to edit it here too.
    const int from = int(lines.indexOf(QStringLiteral(
        "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) ")));
    // The order line exists only for the values 1 to 3. Without this test the last line of the
    // conditions would be removed in the unordered case.
    if (m_o.partOrder >= 1 && m_o.partOrder <= 3)
        lines.removeLast();
    // Keeps the joins and filters and swaps the long select list for the article id alone, so the
    // criteria query covers the same articles as the part query.
    return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID ") + CR + lines.mid(from).join(CR);
}

// The queries of every type's parts, in the order partsOfType reads them.
std::vector<QString> SiteBrandBuild::partsQueries() const {
    // The sequence must mirror the reads of partsOfType() exactly, option by option. With terms
    // and criteria both on, three types of which the second is refused by the id list give 4 + 1 +
    // 4 = 9 texts.
    std::vector<QString> texts;
    const IdFilter& typ = m_ctx.ids.typ;
    for (const SiteType& type : m_types) {
        const bool excluded = m_o.onlyListedCars && typ.high() > 0 && typ.refuses(type.typId);
        // Added before the exclusion test because partsOfType() reads the terms list of a refused
        // type as well.
        if (m_o.partTerms)
            texts.push_back(termsListQuery(type.typId));
        if (excluded)
            continue;
        texts.push_back(partQuery(type.typId));
        if (m_o.partTerms)
            texts.push_back(typeTermsQuery(type.typId, m_language, m_country));
        if (m_o.partCriteria)
            texts.push_back(articleCriteriaBatchQuery(typeArticlesQuery(type.typId), m_language, m_country));
    }
    return texts;
}

void SiteBrandBuild::partsStep() {
    // Read ahead on readers of their own, in the order the types are written.
    std::unique_ptr<CatalogueCursor> q = m_ctx.catalogue.listCursor(partsQueries(), m_ctx.catalogue.readers());
    // Passes the element of m_types itself, not a copy: the callee works out the index from its
    // address and clears hasParts in place.
    for (int i = 0; i < m_types.size(); ++i)
        partsOfType(m_types[i], *q);
}

// Reads the parts of one type, filters and converts them, and stages the finished page. The reads
// on q must follow the sequence laid down in partsQueries(). Only the staged page and the pictures
// to copy are kept, so the rows of one type are gone before the next type starts.
void SiteBrandBuild::partsOfType(SiteType& type, CatalogueCursor& q) {
    SiteLog& log = m_ctx.siteLog;
    // The index is the distance from the start of m_types, so the argument has to be an element of
    // that list. It leads to the raw names in m_typeRaw.
    const int index = int(&type - m_types.data());
    const QString name = (m_brands.isEmpty() ? QString() : m_brands.first().brand) + QLatin1Char(' ') +
                         m_typeRaw.value(index).first + QLatin1Char(' ') + m_typeRaw.value(index).second;
    const char* const termsTable = "Load list of terms of use for spare parts";
    const char* const partsTable = "Table list of selection spare parts according the list product group";
    QSet<qint64> termsIds;
    if (m_o.partTerms) {
        log.append(QStringLiteral("        ---> loading list of terms of use for spare parts for type ") + name);
        read(q, termsListQuery(type.typId), termsTable,
             [&termsIds](const CatalogueRow& r) { termsIds.insert(integerField(r, 0)); });
    }
    // A type the id list leaves out stores no row, so its rows need not be read.
    const IdFilter& typ = m_ctx.ids.typ;
    const bool excluded = m_o.onlyListedCars && typ.high() > 0 && typ.refuses(type.typId);
    QList<Row> rows;
    // Terms and criteria are fetched for the whole type at once and grouped by article id, so the
    // row loop below needs no query of its own.
    QHash<qint64, QList<SiteCriterion>> terms, criteria; // by article
    if (!excluded) {
        // Column 3, the article id, is read last to match the member order of Row. Column 0, the
        // group id, isn't used.
        read(q, partQuery(type.typId), partsTable, [&rows](const CatalogueRow& r) {
            rows.append({field(r, 1), field(r, 2), field(r, 4), field(r, 5), field(r, 6), field(r, 7),
                         integerField(r, 3)});
        });
        if (m_o.partTerms)
            read(q, typeTermsQuery(type.typId, m_language, m_country), termsTable,
                 [&terms](const CatalogueRow& r) { terms[integerField(r, 0)] << criterionOf(r, 1); });
        if (m_o.partCriteria)
            read(q, articleCriteriaBatchQuery(typeArticlesQuery(type.typId), m_language, m_country), partsTable,
                 [&criteria](const CatalogueRow& r) { criteria[integerField(r, 0)] << criterionOf(r, 1); });
    }
    // A type without rows and a refused type are treated alike: hasParts is cleared, the loop
    // below has nothing to do and no page is staged, while the log lines still appear.
    if (rows.isEmpty() || excluded) {
        if (excluded) {
            m_ctx.host.processEvents();
            m_run.check();
        }
        type.hasParts = false;
        rows.clear();
    }
    log.append(QStringLiteral("     the number of selected spare parts for type ") + name);
    SiteLogLine line(log, QStringLiteral("     start the process of creating a table of choice spare parts for type ") +
                              name + QStringLiteral(" : [0]"));

    const IdFilter& art = m_ctx.ids.art;
    SitePartsPage page;
    // This is a copy. A later change to type.hasParts doesn't reach it, but that happens only when
    // the page has no rows and so isn't staged.
    page.type = type;
    bool capacityLogged = false;
    for (int k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        // Refused articles are skipped before the capacity test and don't count as stored parts.
        if (m_o.onlyListedParts && art.high() > 0) {
            m_ctx.host.processEvents();
            m_run.check();
            if (art.refuses(r.artId))
                continue;
        }
        // m_storedParts runs across all types of the brand. With a capacity of 500 and 300 parts
        // stored for the first type, the second type can take 200 more; its next part meets the
        // limit and the rest of its rows are dropped.
        if (m_storedParts >= m_capacity[3]) {
            if (!capacityLogged)
                log.append(QStringLiteral("     [error:CreatorSite(Table list of selection spare parts according the list "
                                          "product group)] More spare parts than counted for type ") +
                           name + QStringLiteral(". Skipping the rest of the type."));
            capacityLogged = true;
            break;
        }
        SitePart p;
        p.artId = r.artId;
        p.gaAssembly = htmlText(r.gaAssembly);
        p.gaName = htmlText(r.gaName);
        p.artName = htmlText(r.artName);
        p.artBrand = htmlText(r.artBrand);
        p.artCode = htmlText(r.artCode);
        p.artEan = nbspIfBlank(htmlText(r.artEan));
        // A part without terms of use shows "&nbsp;" like every other missing value of its column.
        if (m_o.partTerms)
            p.terms = nbspIfBlank(termsIds.contains(r.artId)
                                      ? criteriaFragment(terms.value(r.artId), false, QLatin1String(TermsOfUseClass))
                                      : QString());
        // value() gives an empty list for an article without criteria, and a blank fragment then
        // becomes "&nbsp;" so the table cell isn't empty.
        if (m_o.partCriteria)
            p.criteria = nbspIfBlank(criteriaFragment(criteria.value(r.artId), true, QLatin1String(ArticleCriteriaClass)));
        // Takes brand and code from the raw row, not the converted p.artBrand and p.artCode, so
        // that HTML conversion doesn't get into the URL.
        p.buyUrl = SitePages::ComposeBuyUrl(m_o, r.artId, r.artBrand, r.artCode);
        // Has to run before the append, because the list stores a copy of p and the picture fields
        // are read from that copy further down.
        SitePages::FindPartPicture(m_o, p);
        page.rows.append(p);
        ++m_storedParts;
        // Shows the position in the rows read, not the number stored. If 2 of 5 rows were refused
        // and the fifth was kept, the line ends at [5] while the page has 3 rows.
        line.set(QStringLiteral("     process of creating a table of choice spare parts for car : [") +
                 QString::number(k + 1) + QLatin1Char(']'));
        m_ctx.host.processEvents();
        m_run.check();
    }
    // With the part filter on, rows may have been read and still none kept, so hasParts is
    // corrected once more.
    if (m_o.onlyListedParts) {
        if (page.rows.isEmpty())
            type.hasParts = false;
        log.append(QStringLiteral("     the actual number of parts that have been exported with the filter for parts : [") +
                   QString::number(page.rows.size()) + QLatin1Char(']'));
    }
    log.append(QStringLiteral("     process of creating a table of choice spare parts for type ") + name +
               QStringLiteral(". Ok"));
    m_run.check();
    if (!page.rows.isEmpty()) {
        // Staged under its hidden name: the page appears in the page step, after the model and
        // type pages that lead to it, so a stopped build leaves no page that nothing links to.
        m_stagedParts.push_back(
            {type.typId, StageSitePage(m_ctx, m_run.tree(), QStringLiteral("parts_") + QString::number(type.typId),
                                       m_run.head().codec, SitePages::partsPage(m_o, m_run.head(), m_homePage, page),
                                       m_stagingLock)});
        // Only remembers the files; copying waits for the last page step. Parts with a blank image
        // file are left out.
        if (m_o.pictures)
            for (const SitePart& p : page.rows)
                if (!p.imageFile.trimmed().isEmpty())
                    m_pictures.add(p);
    }
}

// The set seen and the list work as a pair: the set decides whether a target is new, the list
// keeps the order for copying. Article 4711 appearing under three types is queued once, and a
// default picture shared by 200 articles is queued once as well, by its file path.
void SiteBrandBuild::Pictures::add(const SitePart& p) {
    // One copy per target: the default picture once, an article's own once.
    const QString key = p.imageSubFolder.isEmpty() ? p.imageFile : QString::number(p.artId);
    if (seen.contains(key))
        return;
    seen.insert(key);
    list.append({p.artId, p.imageFile, p.imageSubFolder});
}

// Gives the staged pages their final place. The name must be composed exactly as it was in
// partsOfType(), from "parts_" and the type id. A page counts in m_pages only now, not when it is
// staged.
void SiteBrandBuild::writePartsPages() {
    for (StagedPage& staged : m_stagedParts) {
        PlaceSitePage(m_ctx, m_run.tree(), QStringLiteral("parts_") + QString::number(staged.typId), staged.file);
        ++m_pages;
    }
    m_stagedParts.clear();
}

void SiteBrandBuild::copyPictures() {
    // Takes the list out of the member first, so m_pictures is already empty even if the loop is
    // left by exception.
    const QList<Picture> pictures = std::exchange(m_pictures.list, {});
    m_pictures.seen.clear();
    for (const Picture& p : pictures) {
        m_ctx.host.processEvents();
        m_run.check();
        // The parts are joined without a separator, so img() and a sub folder that isn't empty
        // must each end with their own.
        const QString folder = m_run.tree().img() + p.imageSubFolder;
        // The default picture keeps its own file name; an article's picture is named by
        // pictureFileName() from the article id.
        const QString name = p.imageSubFolder.isEmpty() ? QFileInfo(p.imageFile).fileName()
                                                        : SitePages::pictureFileName(m_o, p.artId);
        const QString target = folder + name;
        // mkdir() creates one level only, and if it fails the picture is skipped. In a folder just
        // created the target can't exist yet, so that test is needed only for an existing folder.
        // A picture already present is kept and not copied again.
        if (!QFileInfo(folder).isDir()) {
            if (!QDir().mkdir(folder))
                continue;
        } else if (QFileInfo::exists(target)) {
            continue;
        }
        // A source that has disappeared since the parts were read, or isn't a regular file, is
        // passed over without a log line.
        if (!QFileInfo(p.imageFile).isFile())
            continue;
        WriteResult failure;
        if (copySiteFile(m_ctx, p.imageFile, target, &failure))
            continue;
        m_ctx.log.append(QStringLiteral("   [error:CopyPartPictures] File [") + p.imageFile +
                         QStringLiteral("] not copied to [") + target + QStringLiteral("] : ") + failure.text);
        // A failed copy costs only this picture as long as the answer is to go on; otherwise the
        // run ends here through the same exception type that read() lets pass.
        if (!AskContinueSiteOnDiskFull(m_ctx, failure))
            throw SiteRun::Ended{};
    }
}

// Writes the single page with all models, named after the first one's modelsPage. This holds as
// long as m_models contains one brand, since the other entries then carry the same name. Without
// models no page is written.
void SiteBrandBuild::writeModelPages() {
    if (m_models.isEmpty())
        return;
    WriteSitePage(m_ctx, m_run.tree(), m_models.first().modelsPage, m_run.head().codec,
                  SitePages::modelPage(m_o, m_run.head(), m_homePage, m_models));
    ++m_pages;
}

// Cuts m_types into runs with the same typesPage and writes one page for each. For the names
// type_10, type_10, type_12 the first pass takes the entries 0 and 1, the second takes entry 2,
// and m_pages grows by 2. A model without types has no entry and therefore gets no page.
void SiteBrandBuild::writeTypePages() {
    for (int from = 0; from < m_types.size();) {
        int to = from + 1;
        while (to < m_types.size() && m_types[to].typesPage == m_types[from].typesPage)
            ++to;
        WriteSitePage(m_ctx, m_run.tree(), m_types[from].typesPage, m_run.head().codec,
                      SitePages::typePage(m_o, m_run.head(), m_homePage, m_types.mid(from, to - from)));
        ++m_pages;
        from = to;
    }
}
