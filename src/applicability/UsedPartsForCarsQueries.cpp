/*
 * Builds the SQL texts of the parts-for-cars table and reads a brand's ids into sorted rows. One
 * set of FROM and WHERE lines picks the vehicle types of a brand, another joins types to linkages,
 * articles and generic articles, and the public queries put their own SELECT lists in front of
 * these. A brand's ids can be asked for in two ways that must give the same set: one query sorts
 * and removes duplicates itself, the other scans the linkages and leaves both to
 * readUsedPartsBrandIds. Filters travel as text for IN lists, and an empty one adds neither join
 * nor condition.
 */
#include "applicability/TableUsedPartsForCars.h"

#include "applicability/UsedPartsForCarsCells.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "catalogue/WindowRows.h"

#include <algorithm>
#include <array>
#include <vector>

// The query texts of the parts-for-cars table and the read of a brand's ids.

using namespace UsedPartsDetail;

// A selection that does not apply becomes an empty text, which partsSource reads as no filter. The
// generic articles count only when the option onlyGenericArticles is set; the other two selections
// are always asked for.
UsedPartsFilters usedPartsFilters(const UsedPartsForCarsOptions& o) {
    const auto ids = [](const QList<CatalogueSql::SelectionItem>& items, bool wanted) {
        const CatalogueSql::InList l = CatalogueSql::SelectedIds(items, wanted);
        return l.applies ? l.ids : QString();
    };
    return {ids(o.groups, true), ids(o.partBrands, true), ids(o.genericArticles, o.onlyGenericArticles)};
}

// The FROM and WHERE lines of the brand's vehicle types.
QStringList UsedPartsDetail::vehicleSource(const UsedPartsForCarsOptions& o, qint64 mfaId, int country) {
    using namespace CatalogueSql;
    // Carries its own AND, so its results can be strung together behind the WHERE line, which
    // already holds two conditions.
    const auto test = [country](const char* column) {
        return QStringLiteral(" AND ") + CountryTest(QString::fromLatin1(column), country);
    };
    QStringList l{QStringLiteral("FROM  TOF_TYPES join (TOF_MODELS join TOF_MANUFACTURERS on "
                                 "(TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)) on "
                                 "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)"),
                  QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country) +
                      QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID= ") + QString::number(mfaId) + QLatin1Char(')')};
    // The passenger flag is tested first, so it wins if both flags are set.
    if (o.passengerOnly) {
        l << test("TOF_MANUFACTURERS.MFA_PC_CTM") + test("TOF_MODELS.MOD_PC_CTM") +
                 QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)");
    } else if (o.commercialOnly) {
        l << test("TOF_MANUFACTURERS.MFA_CV_CTM") + test("TOF_MODELS.MOD_CV_CTM") +
                 QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)");
    } else {
        // With neither flag, brand and model each need just one of their two country tests to
        // hold, and the three conditions are independent of each other. The brackets around each
        // OR are needed, since AND binds tighter and a bare OR would let types of other brands
        // through.
        l << QStringLiteral(" AND (") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), country) +
                 QStringLiteral(" OR ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), country) +
                 QStringLiteral(")") + QStringLiteral(" AND (") +
                 CountryTest(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), country) + QStringLiteral(" OR ") +
                 CountryTest(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), country) + QStringLiteral(")") +
                 QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))");
    }
    return l;
}

// One row per vehicle type of the brand. partsQuery picks these columns by name when the query
// serves as its derived table, so a renamed or dropped column here has to change there too.
QString usedPartsVehicleQuery(const UsedPartsForCarsOptions& o, qint64 mfaId, int language, int country) {
    using namespace CatalogueSql;
    // Used twice below: as the NULL test and as the value of the CASE. A type without a body text
    // gets its model designation (TYP_KV_MODEL_DES_ID) instead.
    const QString body = DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_BODY_DES_ID"), language, 3);
    QStringList l{QStringLiteral("SELECT  DISTINCT "),
                  QStringLiteral("TOF_TYPES.TYP_ID AS QVR_TYP_ID,"),
                  QStringLiteral("TOF_MANUFACTURERS.MFA_BRAND AS CAR_BRAND,"),
                  CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), language, country, 1) +
                      QStringLiteral(" AS CAR_MODEL,"),
                  CountryDesignationText(QStringLiteral("TOF_TYPES.TYP_CDS_ID"), language, country, 2) +
                      QStringLiteral(" AS CAR_TYP,"),
                  QStringLiteral("CASE"),
                  QStringLiteral("WHEN ") + body + QStringLiteral(" IS NULL"),
                  QStringLiteral("THEN ") +
                      DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_MODEL_DES_ID"), language, 4),
                  QStringLiteral("ELSE ") + body,
                  QStringLiteral("END AS CAR_BODY,"),
                  QStringLiteral("TOF_TYPES.TYP_PCON_START AS CAR_OF_YEAR,"),
                  QStringLiteral("TOF_TYPES.TYP_PCON_END AS CAR_TO_YEAR,"),
                  QStringLiteral("TOF_TYPES.TYP_KW_FROM AS CAR_KW,"),
                  QStringLiteral("TOF_TYPES.TYP_HP_FROM AS CAR_PM,"),
                  QStringLiteral("TOF_TYPES.TYP_CCM AS CAR_CC,"),
                  QStringLiteral("TOF_TYPES.TYP_CYLINDERS,"),
                  QStringLiteral("TOF_TYPES.TYP_VALVES,"),
                  QStringLiteral("TOF_TYPES.TYP_DOORS,"),
                  QStringLiteral("TOF_TYPES.TYP_TANK,"),
                  QStringLiteral("TOF_TYPES.TYP_MAX_WEIGHT")};
    l << vehicleSource(o, mfaId, country);
    // This must stay the last line and a single one: usedPartsBrandQuery cuts the text at its last
    // CR to be rid of the ordering.
    l << QStringLiteral("ORDER BY QVR_TYP_ID, CAR_MODEL");
    return l.join(CR);
}

namespace {

QStringList partsSource(const UsedPartsFilters& f, const QString& vehicles, const QString& typeCondition, int country);

// The least value of a column of the article's look-up rows of a kind.
QString articleLookup(const char* column, const char* alias, const char* idColumn, const QString& more, int country) {
    // MIN makes the sub-select yield one value however many rows match, and NULL when none does,
    // so the article's row is neither multiplied nor lost. The alias must be the one that the
    // caller's extra condition names. All five texts go into one arg call, so a percent sign
    // inside one of them is not taken for a place marker.
    const QString a = QString::fromLatin1(alias);
    return QStringLiteral("(SELECT MIN(%1.%2) FROM TOF_ART_LOOKUP %1 WHERE (%1.ARL_ART_ID = %3) AND %4 AND %5)")
        .arg(a, QString::fromLatin1(column), QString::fromLatin1(idColumn), more,
             CatalogueSql::CountryTest(a + QStringLiteral(".ARL_CTM"), country));
}

// The parts query. Per type: the type's parts. Per brand: the brand's vehicle rows as a derived
// table joined to their parts, so every row carries its vehicle's columns in front; the vehicle
// texts are worked out once per type, not per row.
QString partsQuery(const UsedPartsFilters& f, const QString& vehicles, const QString& typeCondition, int language,
                   int country) {
    using namespace CatalogueSql;
    // An empty vehicle text is the switch between the two forms; usedPartsTypeQuery passes one,
    // usedPartsBrandQuery never does.
    const bool perBrand = !vehicles.isEmpty();
    const auto lookup = [&](const char* column, const char* alias, const char* idColumn, const QString& more) {
        return articleLookup(column, alias, idColumn, more, country);
    };
    // DISTINCT is needed because the filter joins can repeat a linkage: an article that has two of
    // the chosen generic articles comes out of the TOF_LINK_ART_GA join twice.
    QStringList l{QStringLiteral("SELECT DISTINCT ")};
    if (perBrand)
        l << QStringLiteral("QVR_TYPES.QVR_TYP_ID, QVR_TYPES.CAR_BRAND, QVR_TYPES.CAR_MODEL, QVR_TYPES.CAR_TYP, "
                            "QVR_TYPES.CAR_BODY, QVR_TYPES.CAR_OF_YEAR, QVR_TYPES.CAR_TO_YEAR, QVR_TYPES.CAR_KW, "
                            "QVR_TYPES.CAR_PM, QVR_TYPES.CAR_CC, QVR_TYPES.TYP_CYLINDERS, QVR_TYPES.TYP_VALVES, "
                            "QVR_TYPES.TYP_DOORS, QVR_TYPES.TYP_TANK, QVR_TYPES.TYP_MAX_WEIGHT,");
    // From here on both forms have the same fields in the same order. The brand form only shifts
    // them by the 15 vehicle columns: QVR_ART_ID is field 0 per type and field 15 per brand.
    // Supplier and look-up numbers are sub-selects, so an article that lacks one keeps its row
    // with a NULL.
    l << QStringLiteral("TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID,")
      << QStringLiteral("(SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                        "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS ART_BRAND,")
      << lookup("ARL_SEARCH_NUMBER", "TOF_ART_LOOKUP5", "TOF_LINK_ART.LA_ART_ID",
                QStringLiteral("(TOF_ART_LOOKUP5.ARL_KIND='1')")) +
             QStringLiteral(" AS ART_CODE_1,")
      << QStringLiteral("TOF_ARTICLES.ART_ARTICLE_NR AS ART_CODE_2,")
      << DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 6) +
             QStringLiteral(" AS ART_NAME,")
      << lookup("ARL_SEARCH_NUMBER", "TOF_ART_LOOKUP11", "TOF_LINK_ART.LA_ART_ID",
                QStringLiteral("(TOF_ART_LOOKUP11.ARL_KIND='5')")) +
             QStringLiteral(" AS ART_EAN,")
      << QStringLiteral("TOF_LINK_LA_TYP.LAT_GA_ID AS QVR_GA_ID,")
      << DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID"), language, 7) + QStringLiteral(" AS GA_NAME,")
      << DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_STANDARD"), language, 8) +
             QStringLiteral(" AS GA_STANDARD,")
      << DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY"), language, 9) +
             QStringLiteral(" AS GA_ASSEMBLY,")
      << DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_INTENDED"), language, 10) +
             QStringLiteral(" AS GA_INTENDED,")
      << QStringLiteral("TOF_LINK_LA_TYP.LAT_LA_ID,")
      << lookup("ARL_DISPLAY_NR", "TOF_ART_LOOKUP22", "TOF_ARTICLES.ART_ID",
                QStringLiteral("(TOF_ART_LOOKUP22.ARL_KIND='2') AND (TOF_ART_LOOKUP22.ARL_SORT = 1)")) +
             QStringLiteral(" AS USERNUMBER");
    l << partsSource(f, vehicles, typeCondition, country);
    // Linkages of one article to one type under one generic article must come out next to each
    // other, because the line builder compares a row only with the one before it to skip further
    // linkages. The type leads the order only in the brand form; the other has a single type.
    l << QStringLiteral("ORDER BY ") + (perBrand ? QStringLiteral("QVR_TYPES.QVR_TYP_ID, ") : QString()) +
             QStringLiteral("QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID, ART_NAME, ART_BRAND, ART_CODE_1");
    return l.join(CR);
}

// The FROM and WHERE lines of the parts query; vehicles: the derived table of the brand's types
// (empty: the types are in typeCondition).
QStringList partsSource(const UsedPartsFilters& f, const QString& vehicles, const QString& typeCondition, int country) {
    using namespace CatalogueSql;
    QStringList l;
    // In the brand form the derived table must offer a column QVR_TYP_ID, on which the linkages
    // are joined. In the other form the linkages come first and typeCondition alone limits the
    // types.
    if (!vehicles.isEmpty())
        l << QStringLiteral("FROM (") + vehicles + QStringLiteral(") QVR_TYPES")
          << QStringLiteral("JOIN  TOF_LINK_LA_TYP ON (TOF_LINK_LA_TYP.LAT_TYP_ID=QVR_TYPES.QVR_TYP_ID)")
          << QStringLiteral("JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID)");
    else
        l << QStringLiteral(
            "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID)");
    // Inner joins: a linkage whose article or generic article has no row of its own drops out.
    l << QStringLiteral("JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
      << QStringLiteral("JOIN TOF_GENERIC_ARTICLES ON (TOF_GENERIC_ARTICLES.GA_ID=TOF_LINK_LA_TYP.LAT_GA_ID)");
    // No other join here brings in TOF_SEARCH_TREE, which the condition on the groups below names,
    // so the two tests of f.groups must stay alike.
    if (!f.groups.isEmpty())
        l << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_LA_TYP.LAT_GA_ID"), QString());
    // Joined by article and not by linkage: a row passes when its article has one of the chosen
    // generic articles, even if the linkage itself stands under a different LAT_GA_ID.
    if (!f.genericArticles.isEmpty())
        l << QStringLiteral("JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    // The condition must not be empty, as every line after it begins with AND. Callers whose types
    // are already limited by the derived table pass (1=1).
    l << QStringLiteral("WHERE ") + typeCondition;
    if (!f.groups.isEmpty())
        l << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + f.groups + QStringLiteral("))");
    if (!f.partBrands.isEmpty())
        l << QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID  IN (") + f.partBrands + QStringLiteral("))");
    if (!f.genericArticles.isEmpty())
        l << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + f.genericArticles + QStringLiteral("))");
    // Linkage, article link and article each carry a country mark of their own, and a row needs
    // all three to pass.
    for (const char* column : {"TOF_LINK_LA_TYP.LAT_CTM", "TOF_LINK_ART.LA_CTM", "TOF_ARTICLES.ART_CTM"})
        l << QStringLiteral(" AND ") + CountryTest(QString::fromLatin1(column), country);
    return l;
}

} // namespace

// The parts of a single type, without vehicle columns; the caller has to know the vehicle already.
QString usedPartsTypeQuery(const UsedPartsFilters& f, qint64 typId, int language, int country) {
    return partsQuery(f, QString(),
                      QStringLiteral("(TOF_LINK_LA_TYP.LAT_TYP_ID=") + QString::number(typId) + QLatin1Char(')'),
                      language, country);
}

QString usedPartsBrandQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int language,
                            int country) {
    // The lines were joined by CR with the ORDER BY at the end, so cutting at the last CR takes
    // off exactly that clause. The outer query brings its own order.
    QString vehicles = usedPartsVehicleQuery(o, mfaId, language, country);
    vehicles.truncate(vehicles.lastIndexOf(CR)); // its order does not matter inside
    return partsQuery(f, vehicles, QStringLiteral("(1=1)"), language, country);
}

// Same types, joins and filters as the brand query, but only the four ids of a row: type, generic
// article, article and linkage. It sorts by these four in that order, which matches the leading
// keys of the brand query.
QString usedPartsBrandIdsQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int country) {
    // The alias is required: partsSource joins on QVR_TYPES.QVR_TYP_ID.
    QStringList types{QStringLiteral("SELECT TOF_TYPES.TYP_ID AS QVR_TYP_ID")};
    types << vehicleSource(o, mfaId, country);
    QStringList l{QStringLiteral("SELECT DISTINCT "),
                  QStringLiteral("QVR_TYPES.QVR_TYP_ID, TOF_LINK_LA_TYP.LAT_GA_ID AS QVR_GA_ID, "
                                 "TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID")};
    l << partsSource(f, types.join(CR), QStringLiteral("(1=1)"), country);
    l << QStringLiteral("ORDER BY QVR_TYPES.QVR_TYP_ID, QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID");
    return l.join(CR);
}

// Gives the ids of usedPartsBrandIdsQuery under the same names and in the same field order, but
// unsorted and with repeats, so its rows must go through readUsedPartsBrandIds. As the text ends
// within its WHERE conditions, a further one such as those of linkageRowRanges can be put at its
// end.
QString usedPartsBrandIdsScanQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId,
                                   int country) {
    // Here the types feed an IN list, so the column needs no alias, and a type listed twice would
    // not double a row.
    QStringList types{QStringLiteral("SELECT TOF_TYPES.TYP_ID")};
    types << vehicleSource(o, mfaId, country);
    QStringList l{QStringLiteral("SELECT "),
                  QStringLiteral("TOF_LINK_LA_TYP.LAT_TYP_ID AS QVR_TYP_ID, TOF_LINK_LA_TYP.LAT_GA_ID AS QVR_GA_ID, "
                                 "TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID")};
    // The unary plus keeps the type index out of the plan: a brand's linkages lie all over the
    // table, so one pass over it costs less than a search per type.
    l << partsSource(f, QString(),
                     QStringLiteral("(+TOF_LINK_LA_TYP.LAT_TYP_ID IN (") + types.join(CR) + QStringLiteral("))"),
                     country);
    return l.join(CR);
}

// Tells whether a brand holds a large enough share of the country's vehicle types for one pass
// over all linkages. The passenger and commercial options play no part in the count.
bool scansLinkages(CatalogueCursor& q, qint64 mfaId, int country) {
    qint64 all = 0, brand = 0;
    try {
        q.open(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN TOF_MODELS.MOD_MFA_ID=") + QString::number(mfaId) +
               QStringLiteral(" THEN 1 ELSE 0 END) FROM TOF_TYPES JOIN TOF_MODELS ON "
                              "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) WHERE ") +
               CatalogueSql::CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country));
        if (!q.atEnd()) {
            all = q.row().integer(0);
            brand = q.row().integer(1);
        }
        q.close();
    } catch (...) {
        // A failed count is not passed on: the answer is false, and the cursor is closed for its
        // next query.
        closeQuietly(q);
        return false;
    }
    // Multiplying avoids a division that would round. Were the share 20, a brand with 50 of 1000
    // types would just qualify (50 * 20 = 1000) and one with 49 would not. The first test turns
    // down a brand without types, which would otherwise pass when the country has none at all (0
    // >= 0).
    return brand > 0 && brand * LinkageScanShare >= all;
}

// Cuts the linkage table into stretches of rowid, as conditions to add to a query. An empty list
// means the table is not to be split: fewer than two parts asked for, no usable bounds, or a
// failed read.
QStringList linkageRowRanges(CatalogueCursor& q, int parts) {
    qint64 low = 0, high = 0;
    bool read = false;
    try {
        // Two selects: each is then read off the table's key alone.
        q.open(QStringLiteral(
            "SELECT (SELECT MIN(rowid) FROM TOF_LINK_LA_TYP), (SELECT MAX(rowid) FROM TOF_LINK_LA_TYP)"));
        read = !q.atEnd() && plainInteger(q.row(), 0, low) && plainInteger(q.row(), 1, high);
        q.close();
    } catch (...) {
        closeQuietly(q);
        return {};
    }
    if (!read || parts < 2 || high < low)
        return {};
    QStringList ranges;
    // The added 1 keeps the width above zero and the number of ranges at or below parts. Rowids 1
    // to 10 in 3 parts give a width of 9 / 3 + 1 = 4 and the ranges 1-4, 5-8 and 9-12; the last
    // may reach past the highest rowid. The ranges do not overlap, so each row falls into exactly
    // one, but gaps in the rowids can make them uneven in rows.
    const qint64 width = (high - low) / parts + 1;
    for (qint64 from = low; from <= high; from += width)
        ranges << QStringLiteral(" AND (TOF_LINK_LA_TYP.rowid BETWEEN %1 AND %2)").arg(from).arg(from + width - 1);
    return ranges;
}

// Returns false, with ids empty, when the rows do not have the expected number of fields or a
// value is no plain integer; the caller then has to get the rows another way. No rows at all is a
// success that leaves names as it was. A failure of the cursor is thrown on, and ids may then hold
// part of the rows.
bool readUsedPartsBrandIds(CatalogueCursor& q, const QString& scanSql, std::vector<UsedPartsIds>& ids,
                           QByteArrayList& names) {
    using Ids = UsedPartsIds;
    constexpr int Fields = int(std::tuple_size_v<Ids>);
    ids.clear();
    for (q.open(scanSql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        // Done on the first row only, since names is filled afterwards. A caller that passes names
        // already filled skips the check of the field count too.
        if (names.isEmpty()) {
            if (r.fieldCount() != Fields) {
                q.close();
                return false;
            }
            for (int i = 0; i < Fields; ++i)
                names << r.fieldName(i);
        }
        Ids row;
        for (int i = 0; i < Fields; ++i) {
            // A single odd value gives up the whole read, because the sort below can stand in for
            // the catalogue's own order only among integers.
            if (!plainInteger(r, i, row[size_t(i)])) {
                q.close();
                ids.clear();
                return false;
            }
        }
        ids.push_back(row);
    }
    q.close();
    // Integers order alike in every catalogue: this is the ids query's DISTINCT and ORDER BY.
    std::sort(ids.begin(), ids.end());
    // unique drops only neighbours that are equal, so it relies on the sort before it. Rows
    // (7,3,9,1), (7,3,5,2), (7,3,9,1) end as (7,3,5,2), (7,3,9,1).
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return true;
}

// The same read, turned into rows for the table. On false neither rows nor kept has been touched;
// on success the rows are added to what is there.
bool readUsedPartsBrandIds(CatalogueCursor& q, const QString& scanSql, WindowRows& rows,
                           std::vector<UsedPartsIds>* kept) {
    std::vector<UsedPartsIds> ids;
    QByteArrayList names;
    if (!readUsedPartsBrandIds(q, scanSql, ids, names))
        return false;
    rows.reserve(int(ids.size()), int(std::tuple_size_v<UsedPartsIds>));
    for (const UsedPartsIds& row : ids)
        rows.append(IdsRow(names, row));
    // Moved only now, after the loop above has gone through the ids.
    if (kept)
        *kept = std::move(ids);
    return true;
}

// The article's fields are read by position, as most have no alias: id, brand, search number,
// article number, name, EAN and user number. The expressions repeat those of partsQuery and must
// change together with them, or a cell would depend on which query filled it. The country limits
// only the look-up numbers here, not the articles, so the ids passed in must already be the wanted
// ones.
QString usedPartsArticleTextsQuery(const QString& articles, int language, int country) {
    using namespace CatalogueSql;
    return QStringList{
        QStringLiteral("SELECT TOF_ARTICLES.ART_ID,"),
        QStringLiteral("(SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                       "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)),"),
        articleLookup("ARL_SEARCH_NUMBER", "TOF_ART_LOOKUP5", "TOF_ARTICLES.ART_ID",
                      QStringLiteral("(TOF_ART_LOOKUP5.ARL_KIND='1')"), country) +
            QLatin1Char(','),
        QStringLiteral("TOF_ARTICLES.ART_ARTICLE_NR,"),
        DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language, 6) + QLatin1Char(','),
        articleLookup("ARL_SEARCH_NUMBER", "TOF_ART_LOOKUP11", "TOF_ARTICLES.ART_ID",
                      QStringLiteral("(TOF_ART_LOOKUP11.ARL_KIND='5')"), country) +
            QLatin1Char(','),
        articleLookup("ARL_DISPLAY_NR", "TOF_ART_LOOKUP22", "TOF_ARTICLES.ART_ID",
                      QStringLiteral("(TOF_ART_LOOKUP22.ARL_KIND='2') AND (TOF_ART_LOOKUP22.ARL_SORT = 1)"), country),
        QStringLiteral("FROM TOF_ARTICLES WHERE (TOF_ARTICLES.ART_ID IN (") + articles + QStringLiteral("))")}
        .join(CR);
}

// Has no WHERE: it reads the texts of the whole generic article table, which depend on the
// language alone and so can serve every brand of a run. The four texts match those of partsQuery.
QString usedPartsGenericArticleTextsQuery(int language) {
    using namespace CatalogueSql;
    return QStringList{
        QStringLiteral("SELECT TOF_GENERIC_ARTICLES.GA_ID,"),
        DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID"), language, 7) + QLatin1Char(','),
        DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_STANDARD"), language, 8) + QLatin1Char(','),
        DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY"), language, 9) + QLatin1Char(','),
        DesignationText(QStringLiteral("TOF_GENERIC_ARTICLES.GA_DES_ID_INTENDED"), language, 10),
        QStringLiteral("FROM TOF_GENERIC_ARTICLES")}
        .join(CR);
}
