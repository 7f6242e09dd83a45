#include "applicability/TableUsedPartsForCars.h"

#include "applicability/ArticleInfoList.h"
#include "applicability/CataloguePrices.h"
#include "applicability/FieldText.h"
#include "applicability/LinkageTerms.h"
#include "applicability/NormaliseCode.h"
#include "applicability/VehicleInfo.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueError.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CursorJobs.h"
#include "catalogue/WindowRows.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "platform/Prompter.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/RunControl.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {
const QString Stem = QStringLiteral("TableUsedPartsForCars");
const QString Tag = QStringLiteral("ExportTableUsePartsForCars_TYP_ID");
const QString CR = QStringLiteral("\r");
} // namespace

UsedPartsFilters usedPartsFilters(const UsedPartsForCarsOptions& o) {
    const auto ids = [](const QList<CatalogueSql::SelectionItem>& items, bool wanted) {
        const CatalogueSql::InList l = CatalogueSql::SelectedIds(items, wanted);
        return l.applies ? l.ids : QString();
    };
    return {ids(o.groups, true), ids(o.partBrands, true), ids(o.genericArticles, o.onlyGenericArticles)};
}

QByteArray usedPartsForCarsHeader(const UsedPartsForCarsOptions& o) {
    QByteArray h = "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;";
    if (o.carInfo)
        h += "CAR_INFO;";
    h += "QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;";
    if (o.prices)
        h += "PRICE;";
    h += "ART_NAME;ART_EAN;";
    if (o.imageName)
        h += "ART_NAME_IMAGE;";
    if (o.criteria)
        h += "PARTS_INFO;";
    if (o.termsOfUse)
        h += "TERMS_OF_USE;";
    if (o.crossCell())
        h += "ART_CROSS;";
    h += "QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED;";
    if (o.crossAtEnd())
        h += "ART_CROSS;";
    return h;
}

namespace {

// The FROM and WHERE lines of the brand's vehicle types.
QStringList vehicleSource(const UsedPartsForCarsOptions& o, qint64 mfaId, int country) {
    using namespace CatalogueSql;
    const auto test = [country](const char* column) {
        return QStringLiteral(" AND ") + CountryTest(QString::fromLatin1(column), country);
    };
    QStringList l{QStringLiteral("FROM  TOF_TYPES join (TOF_MODELS join TOF_MANUFACTURERS on "
                                 "(TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)) on "
                                 "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)"),
                  QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), country) +
                      QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID= ") + QString::number(mfaId) + QLatin1Char(')')};
    if (o.passengerOnly) {
        l << test("TOF_MANUFACTURERS.MFA_PC_CTM") + test("TOF_MODELS.MOD_PC_CTM") +
                 QStringLiteral(" AND (TOF_MODELS.MOD_PC =1)");
    } else if (o.commercialOnly) {
        l << test("TOF_MANUFACTURERS.MFA_CV_CTM") + test("TOF_MODELS.MOD_CV_CTM") +
                 QStringLiteral(" AND (TOF_MODELS.MOD_CV =1)");
    } else {
        l << QStringLiteral(" AND (") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_CV_CTM"), country) +
                 QStringLiteral(" OR ") + CountryTest(QStringLiteral("TOF_MANUFACTURERS.MFA_PC_CTM"), country) +
                 QStringLiteral(")") + QStringLiteral(" AND (") +
                 CountryTest(QStringLiteral("TOF_MODELS.MOD_CV_CTM"), country) + QStringLiteral(" OR ") +
                 CountryTest(QStringLiteral("TOF_MODELS.MOD_PC_CTM"), country) + QStringLiteral(")") +
                 QStringLiteral(" AND ((TOF_MODELS.MOD_PC =1) OR (TOF_MODELS.MOD_CV =1))");
    }
    return l;
}

} // namespace

QString usedPartsVehicleQuery(const UsedPartsForCarsOptions& o, qint64 mfaId, int language, int country) {
    using namespace CatalogueSql;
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
    l << QStringLiteral("ORDER BY QVR_TYP_ID, CAR_MODEL");
    return l.join(CR);
}

namespace {

QStringList partsSource(const UsedPartsFilters& f, const QString& vehicles, const QString& typeCondition, int country);

// The least value of a column of the article's look-up rows of a kind.
QString articleLookup(const char* column, const char* alias, const char* idColumn, const QString& more, int country) {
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
    const bool perBrand = !vehicles.isEmpty();
    const auto lookup = [&](const char* column, const char* alias, const char* idColumn, const QString& more) {
        return articleLookup(column, alias, idColumn, more, country);
    };
    QStringList l{QStringLiteral("SELECT DISTINCT ")};
    if (perBrand)
        l << QStringLiteral("QVR_TYPES.QVR_TYP_ID, QVR_TYPES.CAR_BRAND, QVR_TYPES.CAR_MODEL, QVR_TYPES.CAR_TYP, "
                            "QVR_TYPES.CAR_BODY, QVR_TYPES.CAR_OF_YEAR, QVR_TYPES.CAR_TO_YEAR, QVR_TYPES.CAR_KW, "
                            "QVR_TYPES.CAR_PM, QVR_TYPES.CAR_CC, QVR_TYPES.TYP_CYLINDERS, QVR_TYPES.TYP_VALVES, "
                            "QVR_TYPES.TYP_DOORS, QVR_TYPES.TYP_TANK, QVR_TYPES.TYP_MAX_WEIGHT,");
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
    l << QStringLiteral("ORDER BY ") + (perBrand ? QStringLiteral("QVR_TYPES.QVR_TYP_ID, ") : QString()) +
             QStringLiteral("QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID, ART_NAME, ART_BRAND, ART_CODE_1");
    return l.join(CR);
}

// The FROM and WHERE lines of the parts query; vehicles: the derived table of the brand's types
// (empty: the types are in typeCondition).
QStringList partsSource(const UsedPartsFilters& f, const QString& vehicles, const QString& typeCondition, int country) {
    using namespace CatalogueSql;
    QStringList l;
    if (!vehicles.isEmpty())
        l << QStringLiteral("FROM (") + vehicles + QStringLiteral(") QVR_TYPES")
          << QStringLiteral("JOIN  TOF_LINK_LA_TYP ON (TOF_LINK_LA_TYP.LAT_TYP_ID=QVR_TYPES.QVR_TYP_ID)")
          << QStringLiteral("JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID)");
    else
        l << QStringLiteral(
            "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID)");
    l << QStringLiteral("JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
      << QStringLiteral("JOIN TOF_GENERIC_ARTICLES ON (TOF_GENERIC_ARTICLES.GA_ID=TOF_LINK_LA_TYP.LAT_GA_ID)");
    if (!f.groups.isEmpty())
        l << QStringLiteral("JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_LA_TYP.LAT_GA_ID)")
          << QStringLiteral("JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
    if (!f.genericArticles.isEmpty())
        l << QStringLiteral("JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    l << QStringLiteral("WHERE ") + typeCondition;
    if (!f.groups.isEmpty())
        l << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + f.groups + QStringLiteral("))");
    if (!f.partBrands.isEmpty())
        l << QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID  IN (") + f.partBrands + QStringLiteral("))");
    if (!f.genericArticles.isEmpty())
        l << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + f.genericArticles + QStringLiteral("))");
    for (const char* column : {"TOF_LINK_LA_TYP.LAT_CTM", "TOF_LINK_ART.LA_CTM", "TOF_ARTICLES.ART_CTM"})
        l << QStringLiteral(" AND ") + CountryTest(QString::fromLatin1(column), country);
    return l;
}

} // namespace

QString usedPartsTypeQuery(const UsedPartsFilters& f, qint64 typId, int language, int country) {
    return partsQuery(f, QString(),
                      QStringLiteral("(TOF_LINK_LA_TYP.LAT_TYP_ID=") + QString::number(typId) + QLatin1Char(')'),
                      language, country);
}

QString usedPartsBrandQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int language,
                            int country) {
    QString vehicles = usedPartsVehicleQuery(o, mfaId, language, country);
    vehicles.truncate(vehicles.lastIndexOf(CR)); // its order does not matter inside
    return partsQuery(f, vehicles, QStringLiteral("(1=1)"), language, country);
}

QString usedPartsBrandIdsQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int country) {
    QStringList types{QStringLiteral("SELECT TOF_TYPES.TYP_ID AS QVR_TYP_ID")};
    types << vehicleSource(o, mfaId, country);
    QStringList l{QStringLiteral("SELECT DISTINCT "),
                  QStringLiteral("QVR_TYPES.QVR_TYP_ID, TOF_LINK_LA_TYP.LAT_GA_ID AS QVR_GA_ID, "
                                 "TOF_LINK_ART.LA_ART_ID AS QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID")};
    l << partsSource(f, types.join(CR), QStringLiteral("(1=1)"), country);
    l << QStringLiteral("ORDER BY QVR_TYPES.QVR_TYP_ID, QVR_GA_ID, QVR_ART_ID, TOF_LINK_LA_TYP.LAT_LA_ID");
    return l.join(CR);
}

QString usedPartsBrandIdsScanQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId,
                                   int country) {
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

namespace {

// A row of four ids, as the ids query gives it.
class IdsRow final : public CatalogueRow {
public:
    static constexpr int Fields = 4;
    IdsRow(const QByteArrayList& names, const std::array<qint64, Fields>& ids) : m_names(names), m_ids(ids) {}
    int fieldCount() const override { return Fields; }
    QByteArray fieldName(int index) const override { return m_names.value(index); }
    bool isNull(int) const override { return false; }
    QByteArrayView utf8(int index) const override {
        QByteArray& text = m_texts.at(size_t(index));
        text = QByteArray::number(m_ids.at(size_t(index)));
        return text;
    }
    qint64 integer(int index, bool* ok) const override {
        if (ok)
            *ok = true;
        return m_ids.at(size_t(index));
    }
    bool heldInteger(int index, qint64& value) const override {
        value = m_ids.at(size_t(index));
        return true;
    }

private:
    const QByteArrayList& m_names;
    std::array<qint64, Fields> m_ids;
    mutable std::array<QByteArray, Fields> m_texts;
};

// After a failure: a cursor that cannot close either has nothing more to tell.
void closeQuietly(CatalogueCursor& q) {
    try {
        q.close();
    } catch (...) {
    }
}

// The field as an integer whose text is the integer's own, as the row would write it.
bool plainInteger(const CatalogueRow& r, int index, qint64& value) {
    if (r.heldInteger(index, value))
        return true;
    if (r.isNull(index))
        return false;
    const QByteArrayView text = r.utf8(index);
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return false;
    // No leading zero, no "-0": the text QByteArray::number gives.
    const qsizetype digit = text.startsWith('-') ? 1 : 0;
    return text.at(digit) != '0' || (text.size() == 1);
}

} // namespace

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
        closeQuietly(q);
        return false;
    }
    return brand > 0 && brand * LinkageScanShare >= all;
}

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
    const qint64 width = (high - low) / parts + 1;
    for (qint64 from = low; from <= high; from += width)
        ranges << QStringLiteral(" AND (TOF_LINK_LA_TYP.rowid BETWEEN %1 AND %2)").arg(from).arg(from + width - 1);
    return ranges;
}

bool readUsedPartsBrandIds(CatalogueCursor& q, const QString& scanSql, WindowRows& rows,
                           std::vector<UsedPartsIds>* kept) {
    using Ids = UsedPartsIds;
    static_assert(std::tuple_size_v<Ids> == IdsRow::Fields);
    std::vector<Ids> ids;
    QByteArrayList names;
    for (q.open(scanSql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        if (names.isEmpty()) {
            if (r.fieldCount() != IdsRow::Fields) {
                q.close();
                return false;
            }
            for (int i = 0; i < IdsRow::Fields; ++i)
                names << r.fieldName(i);
        }
        Ids row;
        for (int i = 0; i < IdsRow::Fields; ++i) {
            if (!plainInteger(r, i, row[size_t(i)])) {
                q.close();
                return false;
            }
        }
        ids.push_back(row);
    }
    q.close();
    // Integers order alike in every catalogue: this is the ids query's DISTINCT and ORDER BY.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    rows.reserve(int(ids.size()), IdsRow::Fields);
    for (const Ids& row : ids)
        rows.append(IdsRow(names, row));
    if (kept)
        *kept = std::move(ids);
    return true;
}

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

namespace {

std::unique_ptr<CatalogueCursor> lookupCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

// The seven lines of a failed catalogue query.
void logSqlFailure(ExportContext& ctx, const std::exception& e, const QString& sql) {
    ctx.log.append(failureLine(e));
    ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral("   [error:") + Tag +
                   QStringLiteral("] Tables  not found or internal error driver . Skipping process of exporting "
                                  "tables TableUsedPartsForCars."));
    ctx.log.append(QStringLiteral("  "));
    ctx.log.append(QStringLiteral("START SQL-ERROR ========================="));
    ctx.log.append(sql);
    ctx.log.append(QStringLiteral("END SQL-ERROR ==========================="));
    ctx.log.append(QStringLiteral("  "));
}

// A vehicle row of the brand: the fifteen fields, trimmed.
constexpr int VehicleFieldCount = 15;
using VehicleFields = std::array<QString, VehicleFieldCount>;

QString priceText(qint64 hundredths) {
    return hundredths < 0 ? QString() : PriceText(hundredths);
}
QByteArray ansi(const QString& s) {
    return toAnsi(s);
}
QByteArray quoteCleaned(const QString& s) {
    QByteArray b = toAnsi(s);
    b.replace('\'', '`').replace('"', '`');
    return b;
}
QByteArray bare(const QString& s) {
    return ';' + ansi(s);
}
QByteArray quoted(const QString& s) {
    return TextCell(QByteArrayLiteral(";\""), s);
}
// A code written as it stands, in the opener's quotes.
QByteArray rawOpened(const QByteArray& opener, const QString& s) {
    return OpenerCell(opener, ansi(s));
}
QByteArray criteriaCell(const CellLook& look, const QString& text) {
    return QByteArrayLiteral(";\"") + look.FormatCriteriaCell(CleanLinesText(ansi(text))) + '"';
}

// The cells of an article, built where its texts are read: from the brand to the user number,
// and from the name to the picture name (the price goes between).
struct ArticleCells {
    QByteArray codes, names;
};
ArticleCells articleCells(const QByteArray& opener, bool imageName, const QString& brand, const QString& code1,
                          const QString& code2, const QString& name, const QString& ean, const QString& userNumber) {
    ArticleCells c;
    c.codes = ';' + CleanCellText(ansi(brand));
    c.codes += rawOpened(opener, code1);
    c.codes += rawOpened(opener, code2);
    c.codes += TextCell(opener, userNumber);
    c.names = quoted(name);
    c.names += rawOpened(opener, ean);
    if (imageName)
        c.names += opener + TextToHex(quoteCleaned(brand) + ' ' + quoteCleaned(code2)) + '"';
    return c;
}

// The cross numbers of an article as the row carries them: in one cell or at the row's end.
QByteArray crossCells(const UsedPartsForCarsOptions& o, const CellLook& look, const QString& cross) {
    if (o.crossCell())
        return QByteArrayLiteral(";\"") + look.FormatCrossCodeCell(quoteCleaned(cross).left(30000)) + '"';
    if (o.crossAtEnd()) {
        QByteArray end = ansi(cross);
        end.replace('\n', ';').replace("\r", "");
        return ';' + end;
    }
    return {};
}

// Multi-line texts by id turned into their cells.
QHash<qint64, QByteArray> linesCells(QHash<qint64, QString>&& texts, const CellLook& look) {
    QHash<qint64, QByteArray> cells;
    cells.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        cells.insert(it.key(), criteriaCell(look, it.value()));
    texts.clear();
    return cells;
}

// What a row takes of its article, gathered in one place so that a row looks its article up once.
// Its cells are kept one after the other in one block: a brand holds many articles.
struct ArticleEntry {
    QByteArray cells;                           // codes, names, criteria, cross
    quint32 names = 0, criteria = 0, cross = 0; // where each starts
    qint64 price = -1;                          // hundredths, of the brand's own prices
    bool texts = false, hasCriteria = false, hasCross = false;

    QByteArrayView codesCell() const { return QByteArrayView(cells).first(names); }
    QByteArrayView namesCell() const { return QByteArrayView(cells).sliced(names, criteria - names); }
    QByteArrayView criteriaCell() const { return QByteArrayView(cells).sliced(criteria, cross - criteria); }
    QByteArrayView crossCell() const { return QByteArrayView(cells).sliced(cross); }
    void set(QByteArrayView codes, QByteArrayView names, QByteArrayView criteria, QByteArrayView cross) {
        QByteArray c;
        c.reserve(codes.size() + names.size() + criteria.size() + cross.size());
        c += codes;
        this->names = quint32(c.size());
        c += names;
        this->criteria = quint32(c.size());
        c += criteria;
        this->cross = quint32(c.size());
        c += cross;
        cells = std::move(c);
    }
};

// The entries of a brand's articles in parts by id: part i holds ids from first[i] on.
struct ArticleEntries {
    std::vector<qint64> first;
    std::vector<QHash<qint64, ArticleEntry>> parts;

    // One part for every id.
    QHash<qint64, ArticleEntry>& whole() {
        if (parts.empty()) {
            first = {std::numeric_limits<qint64>::min()};
            parts.resize(1);
        }
        return parts.front();
    }
    const ArticleEntry* find(qint64 art) const {
        const auto after = std::upper_bound(first.begin(), first.end(), art);
        if (after == first.begin())
            return nullptr;
        const QHash<qint64, ArticleEntry>& part = parts[size_t(after - first.begin() - 1)];
        const auto it = part.constFind(art);
        return it == part.constEnd() ? nullptr : &*it;
    }
};

// The look-ups of one vehicle brand.
struct BrandLookups {
    qint64 mfaId = 0;
    bool noTypes = false; // none of the vehicle types the rows can have
    QHash<qint64, VehicleFields> vehicles;
    QHash<qint64, ArticleCells> articles;
    // A failed vehicle or article query: the brand's rows are dropped.
    std::exception_ptr textsError;
    QString textsSql;
    QHash<qint64, QByteArray> cross, criteria;
    QHash<qint64, QByteArray> terms; // by LA_ID
    std::exception_ptr termsError;
    QString linkages;
    VehicleInfoSet vehicleInfo;
    // When the run reads the prices of each brand's articles.
    CataloguePrices prices;
    std::exception_ptr pricesError;
    // The articles' texts, criteria, cross numbers and prices by ART_ID (see joinArticles()).
    ArticleEntries entries;
    // The suppliers' brands, for the article texts read on lists of ids.
    std::shared_ptr<const QHash<qint64, QString>> suppliers;
    // The cross numbers' brands, when the article texts of a list read its cross numbers too.
    std::shared_ptr<const QHash<qint64, QByteArray>> crossBrands;
};

// The texts of the articles of an id list without a sub-select per article: the article's own
// columns, then its look-up numbers and the designations of its names, grouped by the catalogue,
// so that the least of several texts is the catalogue's own choice, as in the sub-selects.
QString articleColumnsQuery(const QString& ids) {
    return QStringLiteral("SELECT TOF_ARTICLES.ART_ID, TOF_ARTICLES.ART_SUP_ID, TOF_ARTICLES.ART_ARTICLE_NR, "
                          "TOF_ARTICLES.ART_COMPLETE_DES_ID FROM TOF_ARTICLES WHERE (TOF_ARTICLES.ART_ID IN (") +
           ids + QStringLiteral("))");
}
QString articleNumbersQuery(const QString& ids, int country) {
    return QStringLiteral("SELECT TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, "
                          "MIN(TOF_ART_LOOKUP.ARL_SEARCH_NUMBER), "
                          "MIN(CASE WHEN TOF_ART_LOOKUP.ARL_SORT = 1 THEN TOF_ART_LOOKUP.ARL_DISPLAY_NR END) "
                          "FROM TOF_ART_LOOKUP WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") +
           ids + QStringLiteral(")) AND (TOF_ART_LOOKUP.ARL_KIND IN ('1','2','5')) AND ") +
           CatalogueSql::CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country) +
           QStringLiteral(" GROUP BY TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND");
}
QString designationTextsQuery(const QString& ids, int language) {
    return QStringLiteral("SELECT TOF_DESIGNATIONS.DES_ID, MIN(TOF_DES_TEXTS.TEX_TEXT) FROM TOF_DES_TEXTS JOIN "
                          "TOF_DESIGNATIONS ON ((TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) AND "
                          "((TOF_DESIGNATIONS.DES_LNG_ID=") +
           QString::number(language) + QStringLiteral("))) WHERE (TOF_DESIGNATIONS.DES_ID IN (") + ids +
           QStringLiteral(")) GROUP BY TOF_DESIGNATIONS.DES_ID");
}
const QString SuppliersQuery =
    QStringLiteral("SELECT TOF_SUPPLIERS.SUP_ID, TOF_SUPPLIERS.SUP_BRAND FROM TOF_SUPPLIERS");

// The text of each id of the rows (id, text), the first row of an id as a scalar sub-select takes it.
void readFirstTexts(CatalogueCursor& q, const QString& sql, QHash<qint64, QString>& out) {
    for (q.open(sql); !q.atEnd(); q.next()) {
        bool ok = false;
        const qint64 id = q.row().integer(0, &ok);
        if (ok && !out.contains(id))
            out.insert(id, q.row().text(1));
    }
    q.close();
}

// What read() fills in, the cursor closed should it throw.
template <class Texts> Texts textsRead(CatalogueCursor& q, const std::function<void(Texts&)>& read) {
    Texts texts;
    try {
        read(texts);
    } catch (...) {
        closeQuietly(q);
        throw;
    }
    return texts;
}

// Every supplier's brand by SUP_ID.
QHash<qint64, QString> suppliersOf(CatalogueCursor& q) {
    return textsRead<QHash<qint64, QString>>(q, [&](auto& brands) { readFirstTexts(q, SuppliersQuery, brands); });
}

// The look-up rows of an id list of the kinds the article texts take ('1', '2', '5') and of
// `crossKinds`, unsorted: SQLite gives them in the order of its walk over IX_ARL_ART_ID.
QString articleLookupRowsQuery(const QString& ids, int country, const QString& crossKinds) {
    return QStringLiteral(
               "SELECT TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_SEARCH_NUMBER, "
               "TOF_ART_LOOKUP.ARL_DISPLAY_NR, TOF_ART_LOOKUP.ARL_SORT, TOF_ART_LOOKUP.ARL_BRA_ID "
               "FROM TOF_ART_LOOKUP WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") +
           ids + QStringLiteral(")) AND (TOF_ART_LOOKUP.ARL_KIND IN ('1', '2', '5', ") + crossKinds +
           QStringLiteral(")) AND ") + CatalogueSql::CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country);
}
const QString CrossBrandsQuery = QStringLiteral("SELECT TOF_BRANDS.BRA_ID, TOF_BRANDS.BRA_BRAND FROM TOF_BRANDS");

// The texts of the ids of rows (id, text) as UTF-8, NULL left out: a missing id reads as NULL, as
// a scalar sub-select without a row does. The ids are keys where this reads.
void readTextBytes(CatalogueCursor& q, const QString& sql, QHash<qint64, QByteArray>& out) {
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 id = r.integer(0, &ok);
        if (ok && !r.isNull(1) && !out.contains(id))
            out.insert(id, r.utf8(1).toByteArray());
    }
    q.close();
}

// The designation texts of ids (sorted, unique) in lists the catalogue takes.
void readDesignationBytes(CatalogueCursor& q, const std::vector<qint64>& ids, int language,
                          QHash<qint64, QByteArray>& out, QString& sql) {
    for (const QString& list : idLists(ids, 8192)) {
        sql = designationTextsQuery(list, language);
        readTextBytes(q, sql, out);
    }
}

// A text of a look-up, nullptr for NULL: DISTINCT tells NULL from "".
using TextRef = const QByteArray*;
TextRef textOf(const QHash<qint64, QByteArray>& texts, bool known, qint64 id) {
    if (!known)
        return nullptr;
    const auto it = texts.constFind(id);
    return it == texts.constEnd() ? nullptr : &*it;
}
bool sameText(TextRef a, TextRef b) {
    return a == b || (a && b && *a == *b);
}
// A field as the line builders see it: trimmed to one line, "" for NULL.
QString lineText(TextRef t) {
    return t ? lineField(QString::fromUtf8(*t)) : QString();
}
// The field's bytes, nullopt for NULL.
std::optional<QByteArray> fieldBytes(const CatalogueRow& r, int index) {
    return r.isNull(index) ? std::nullopt : std::optional<QByteArray>(r.utf8(index).toByteArray());
}

// The text fields of many rows kept in one block, not one allocation each: a list's rows are
// held until their texts are known.
class FieldPool {
public:
    struct Field {
        qint32 at = 0, size = -1; // -1: NULL
    };
    Field add(const CatalogueRow& r, int index) {
        if (r.isNull(index))
            return {};
        const QByteArrayView v = r.utf8(index);
        const Field f{qint32(m_bytes.size()), qint32(v.size())};
        m_bytes.append(v.data(), v.size());
        return f;
    }
    bool same(Field a, Field b) const { return a.size == b.size && (a.size < 0 || bytes(a) == bytes(b)); }
    QByteArrayView bytes(Field f) const { return QByteArrayView(m_bytes).sliced(f.at, std::max(0, f.size)); }
    // As the line builders see it: trimmed to one line, "" for NULL.
    QString lineText(Field f) const { return f.size < 0 ? QString() : lineField(QString::fromUtf8(bytes(f))); }

private:
    QByteArray m_bytes;
};

// The lines of an article, handed on as soon as they are whole so that a list's texts are never
// held all at once.
using ArticleLines = std::function<void(qint64 art, const QString& lines)>;

// What one read of the look-up rows gives beside the article numbers: the cross numbers' lines
// of some kinds by article.
struct CrossRead {
    QList<QByteArray> kinds; // as the rows hold them, unquoted
    QString kindsList;       // "'2', '3'" ...
    const QHash<qint64, QByteArray>* brands = nullptr;
    ArticleLines store;
};
CrossRead crossRead(const QString& kindsList, const QHash<qint64, QByteArray>* brands, ArticleLines store) {
    CrossRead c;
    c.store = std::move(store);
    c.kindsList = kindsList;
    for (const QString& kind : kindsList.split(QStringLiteral(", ")))
        c.kinds << kind.mid(1, kind.size() - 2).toUtf8();
    c.brands = brands;
    return c;
}

// The cross lines of an article from its look-up rows of the cross kinds in scan order, as the
// cross query gives them: the first row of each (number, brand text), then ordered by kind (as
// text) and brand id, NULL first, keeping the scan order of ties as SQLite's sorter does.
struct CrossRow {
    qint64 art = 0;
    FieldPool::Field kind, number;
    qint64 bra = 0;
    bool hasBra = false;
    TextRef brand = nullptr;
};
QString crossLinesOf(const CrossRow* begin, const CrossRow* end, const FieldPool& pool,
                     QHash<qint64, QString>& brandFields) {
    std::vector<const CrossRow*> kept;
    kept.reserve(size_t(end - begin));
    for (const CrossRow* r = begin; r != end; ++r) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const CrossRow* k) {
            return pool.same(k->number, r->number) && sameText(k->brand, r->brand);
        });
        if (!seen)
            kept.push_back(r);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const CrossRow* a, const CrossRow* b) {
        const QByteArrayView ka = pool.bytes(a->kind), kb = pool.bytes(b->kind);
        if (ka != kb)
            return std::string_view(ka.data(), size_t(ka.size())) < std::string_view(kb.data(), size_t(kb.size()));
        if (a->hasBra != b->hasBra)
            return !a->hasBra;
        return a->hasBra && a->bra < b->bra;
    });
    QString lines;
    for (const CrossRow* r : kept) {
        QString brand;
        if (r->brand) {
            auto it = brandFields.find(r->bra);
            if (it == brandFields.end())
                it = brandFields.insert(r->bra, lineText(r->brand));
            brand = *it;
        }
        lines += crossLine(brand, pool.lineText(r->number));
    }
    return lines;
}

// The numbers of the article texts (the least code and EAN, the least user number in first
// place) and the cross lines of `cross`, from one read of the look-up rows. The least is taken
// over UTF-8 bytes, which order as SQLite's BINARY compares texts.
struct ArticleNumbers {
    std::array<std::optional<QByteArray>, 3> least; // code, EAN, user number
};
void readLookupRows(CatalogueCursor& q, const QString& ids, int country, CrossRead& cross,
                    QHash<qint64, ArticleNumbers>& numbers, QString& sql) {
    const auto keepLeast = [](std::optional<QByteArray>& least, const CatalogueRow& r, int index) {
        if (r.isNull(index))
            return;
        const QByteArrayView v = r.utf8(index);
        if (!least ||
            std::string_view(v.data(), size_t(v.size())) < std::string_view(least->constData(), size_t(least->size())))
            least = v.toByteArray();
    };
    std::vector<CrossRow> crossRows;
    FieldPool pool;
    sql = articleLookupRowsQuery(ids, country, cross.kindsList);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 art = r.integer(0, &ok);
        if (!ok)
            continue;
        const QByteArrayView kind = r.utf8(1);
        if (kind == "1" || kind == "5") {
            keepLeast(numbers[art].least[kind == "1" ? 0 : 1], r, 2);
        } else if (kind == "2") {
            bool sortOk = false;
            if (r.integer(4, &sortOk) == 1 && sortOk)
                keepLeast(numbers[art].least[2], r, 3);
        }
        if (!cross.kinds.contains(kind))
            continue;
        CrossRow c;
        c.art = art;
        c.kind = pool.add(r, 1);
        c.number = pool.add(r, 2);
        c.bra = r.integer(5, &c.hasBra);
        c.brand = textOf(*cross.brands, c.hasBra, c.bra);
        crossRows.push_back(c);
    }
    q.close();
    // Walked by article, in scan order within each.
    std::stable_sort(crossRows.begin(), crossRows.end(),
                     [](const CrossRow& a, const CrossRow& b) { return a.art < b.art; });
    QHash<qint64, QString> brandFields;
    for (size_t i = 0, first = 0; i < crossRows.size(); ++i) {
        if (i + 1 == crossRows.size() || crossRows[i + 1].art != crossRows[i].art) {
            cross.store(crossRows[i].art, crossLinesOf(&crossRows[first], &crossRows[i] + 1, pool, brandFields));
            first = i + 1;
        }
    }
}

// The texts of the articles of an id list; `sql` is the query under way, for a failure. With
// `cross`, the numbers come from one read of the look-up rows that gives the cross lines too.
QHash<qint64, UsedPartsArticleTexts> articleTexts(CatalogueCursor& q, const QString& ids,
                                                  const QHash<qint64, QString>& suppliers, int language, int country,
                                                  QString& sql, CrossRead* cross = nullptr) {
    struct Texts {
        qint64 supplier = -1, designation = -1;
        QString number;
    };
    QHash<qint64, Texts> texts;
    std::vector<qint64> designations;
    sql = articleColumnsQuery(ids);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        bool ok = false;
        const qint64 art = r.integer(0, &ok);
        if (!ok || texts.contains(art))
            continue;
        Texts& t = texts[art];
        bool supplier = false, designation = false;
        const qint64 sup = r.integer(1, &supplier);
        const qint64 des = r.integer(3, &designation);
        t.supplier = supplier ? sup : -1;
        t.designation = designation ? des : -1;
        t.number = r.text(2);
        if (designation)
            designations.push_back(des);
    }
    q.close();
    QHash<qint64, ArticleNumbers> numbers;
    if (cross) {
        readLookupRows(q, ids, country, *cross, numbers, sql);
    } else {
        sql = articleNumbersQuery(ids, country);
        for (q.open(sql); !q.atEnd(); q.next()) {
            const CatalogueRow& r = q.row();
            bool ok = false;
            const qint64 art = r.integer(0, &ok);
            if (!ok || !texts.contains(art))
                continue;
            const QString kind = trimmedField(r.text(1));
            if (kind == QLatin1String("1"))
                numbers[art].least[0] = fieldBytes(r, 2);
            else if (kind == QLatin1String("5"))
                numbers[art].least[1] = fieldBytes(r, 2);
            else if (kind == QLatin1String("2"))
                numbers[art].least[2] = fieldBytes(r, 3);
        }
        q.close();
    }
    std::sort(designations.begin(), designations.end());
    designations.erase(std::unique(designations.begin(), designations.end()), designations.end());
    QHash<qint64, QByteArray> names;
    readDesignationBytes(q, designations, language, names, sql);
    QHash<qint64, UsedPartsArticleTexts> out;
    out.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const Texts& t = it.value();
        const ArticleNumbers n = numbers.value(it.key());
        const auto text = [](const std::optional<QByteArray>& b) { return b ? QString::fromUtf8(*b) : QString(); };
        out.insert(it.key(), {suppliers.value(t.supplier), text(n.least[0]), t.number,
                              QString::fromUtf8(names.value(t.designation)), text(n.least[1]), text(n.least[2])});
    }
    return out;
}

// The criteria lines of the articles of an id list by article, as articleCriteriaQuery() read
// line by line gives them: its rows with ids in place of the designation texts, the texts read
// once for the list. Its DISTINCT is over ids, finer than the query's over texts: a row whose
// texts equal an earlier row's of its article is dropped. Equal texts hold an equal ACR_SORT and
// SQLite's sorter keeps the scan order of equal keys, so that earlier row is the one the query
// keeps and stands in the same run of equal sorts.
void criteriaTexts(CatalogueCursor& q, const QString& ids, int language, int country, QString& sql,
                   const ArticleLines& store) {
    struct Row {
        qint64 art = 0;
        FieldPool::Field value, kv, sort;
        qint64 des[3] = {0, 0, 0}; // name, unit, key value text
        bool hasDes[3] = {false, false, false};
    };
    std::vector<Row> rows;
    FieldPool pool;
    std::vector<qint64> designations;
    sql = articleCriteriaIdsQuery(ids, country);
    for (q.open(sql); !q.atEnd(); q.next()) {
        const CatalogueRow& r = q.row();
        Row row;
        bool ok = false;
        row.art = r.integer(0, &ok);
        if (!ok)
            continue;
        row.value = pool.add(r, 1);
        row.kv = pool.add(r, 2);
        row.des[0] = r.integer(3, &row.hasDes[0]);
        row.des[1] = r.integer(4, &row.hasDes[1]);
        if (!r.isNull(5) && r.utf8(5) == "K")
            row.des[2] = r.integer(2, &row.hasDes[2]);
        row.sort = pool.add(r, 6);
        for (int i = 0; i < 3; ++i)
            if (row.hasDes[i])
                designations.push_back(row.des[i]);
        rows.push_back(row);
    }
    q.close();
    std::sort(designations.begin(), designations.end());
    designations.erase(std::unique(designations.begin(), designations.end()), designations.end());
    QHash<qint64, QByteArray> texts;
    readDesignationBytes(q, designations, language, texts, sql);
    QHash<qint64, QString> fields; // lineText() of each designation
    const auto field = [&](const Row& row, int i) {
        if (!row.hasDes[i])
            return QString();
        auto it = fields.find(row.des[i]);
        if (it == fields.end())
            it = fields.insert(row.des[i], lineText(textOf(texts, true, row.des[i])));
        return *it;
    };
    const auto sameTexts = [&](const Row& a, const Row& b) {
        if (!pool.same(a.value, b.value) || !pool.same(a.kv, b.kv))
            return false;
        for (int i = 0; i < 3; ++i)
            if (!sameText(textOf(texts, a.hasDes[i], a.des[i]), textOf(texts, b.hasDes[i], b.des[i])))
                return false;
        return true;
    };
    QString lines;
    std::vector<const Row*> run; // the rows kept of the article's current sort
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (i > 0 && (row.art != rows[i - 1].art || !pool.same(row.sort, rows[i - 1].sort)))
            run.clear();
        if (std::none_of(run.begin(), run.end(), [&](const Row* k) { return sameTexts(*k, row); })) {
            run.push_back(&row);
            lines += criteriaLine(field(row, 0), field(row, 1), pool.lineText(row.value), pool.lineText(row.kv),
                                  field(row, 2));
        }
        // The query's ORDER BY keeps an article's rows together.
        if (i + 1 == rows.size() || rows[i + 1].art != row.art) {
            store(row.art, lines);
            lines.clear();
        }
    }
}

// The cells of the articles of an id list into b.articles; with `cross`, its lines from the same
// read.
void readArticleTexts(BrandLookups& b, CatalogueCursor& q, const QString& ids, int language, int country,
                      const QByteArray& opener, bool imageName, QString& sql, CrossRead* cross = nullptr) {
    const QHash<qint64, UsedPartsArticleTexts> texts =
        articleTexts(q, ids, *b.suppliers, language, country, sql, cross);
    b.articles.reserve(texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const UsedPartsArticleTexts& t = it.value();
        b.articles.insert(it.key(),
                          articleCells(opener, imageName, trimmedField(t[0]), trimmedField(t[1]), trimmedField(t[2]),
                                       trimmedField(t[3]), trimmedField(t[4]), trimmedField(t[5])));
    }
}

// Moves the article texts, criteria and cross numbers of b into one entry per article, each with
// its price in b; done where the look-ups were read, off the thread that builds the rows.
void joinArticles(BrandLookups& b, QHash<qint64, ArticleEntry>& entries) {
    entries.reserve(entries.size() + std::max({b.articles.size(), b.criteria.size(), b.cross.size()}));
    const auto join = [&](qint64 art, const ArticleCells* texts, const QByteArray* criteria, const QByteArray* cross) {
        const auto it = entries.find(art);
        ArticleEntry& e = it != entries.end() ? *it : entries[art];
        if (it == entries.end())
            e.price = b.prices.price(art);
        // An article met again keeps what it had of the kinds it is not given now.
        const ArticleEntry old = e;
        e.set(texts ? QByteArrayView(texts->codes) : old.codesCell(),
              texts ? QByteArrayView(texts->names) : old.namesCell(),
              criteria ? QByteArrayView(*criteria) : old.criteriaCell(),
              cross ? QByteArrayView(*cross) : old.crossCell());
        e.texts = e.texts || texts;
        e.hasCriteria = e.hasCriteria || criteria;
        e.hasCross = e.hasCross || cross;
    };
    const auto find = [](const QHash<qint64, QByteArray>& h, qint64 art) -> const QByteArray* {
        const auto it = h.constFind(art);
        return it == h.constEnd() ? nullptr : &*it;
    };
    for (auto it = b.articles.cbegin(); it != b.articles.cend(); ++it)
        join(it.key(), &it.value(), find(b.criteria, it.key()), find(b.cross, it.key()));
    for (auto it = b.criteria.cbegin(); it != b.criteria.cend(); ++it)
        if (!b.articles.contains(it.key()))
            join(it.key(), nullptr, &it.value(), find(b.cross, it.key()));
    for (auto it = b.cross.cbegin(); it != b.cross.cend(); ++it)
        if (!b.articles.contains(it.key()) && !b.criteria.contains(it.key()))
            join(it.key(), nullptr, nullptr, &it.value());
    b.articles.clear();
    b.criteria.clear();
    b.cross.clear();
}

using LookupStep = std::function<void(CatalogueCursor&)>;

// The lines of a brand's rows, all but their vehicle's cells, built ahead on threads of their own
// in chunks of rows; only a few chunks run ahead of the rows written, so that a brand's lines are
// never held whole.
class AheadLines {
public:
    static constexpr size_t ChunkRows = 64;
    struct Chunk {
        QByteArray bytes;
        std::vector<quint32> ends; // of each row's bytes
        std::vector<bool> lines;   // whether the row writes a line
        bool ready = false, failed = false;
        QByteArrayView line(size_t row) const {
            const quint32 from = row == 0 ? 0 : ends[row - 1];
            return QByteArrayView(bytes).sliced(from, ends[row] - from);
        }
    };
    // Builds the rows [first, last) of ids into a chunk; may throw (those rows are then built as they come).
    using Build = std::function<void(const std::vector<UsedPartsIds>& ids, size_t first, size_t last, Chunk&)>;

    AheadLines(std::vector<UsedPartsIds>&& ids, int threads, Build build)
        : m_ids(std::move(ids)), m_chunks((m_ids.size() + ChunkRows - 1) / ChunkRows), m_build(std::move(build)),
          m_ahead(size_t(threads) * 4) {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ~AheadLines() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    const std::vector<UsedPartsIds>& ids() const { return m_ids; }

    // The chunk of row i, built; the chunks before it are let go.
    const Chunk& chunkOf(size_t i) {
        const size_t k = i / ChunkRows;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_next = std::max(m_next, k);
        if (k > m_consumed) {
            for (size_t j = m_consumed; j < k; ++j)
                m_chunks[j] = Chunk();
            m_consumed = k;
            m_changed.notify_all();
        }
        // Not yet taken by a thread: built here rather than waited for.
        if (!m_chunks[k].ready && m_next == k) {
            ++m_next;
            lock.unlock();
            Chunk c = buildChunk(k);
            lock.lock();
            m_chunks[k] = std::move(c);
            m_changed.notify_all();
        }
        m_changed.wait(lock, [&] { return m_chunks[k].ready; });
        return m_chunks[k];
    }

private:
    Chunk buildChunk(size_t k) const {
        Chunk c;
        try {
            m_build(m_ids, k * ChunkRows, std::min(m_ids.size(), (k + 1) * ChunkRows), c);
        } catch (...) {
            c = Chunk();
            c.failed = true;
        }
        c.ready = true;
        return c;
    }
    void work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock,
                           [&] { return m_cancelled || m_next >= m_chunks.size() || m_next < m_consumed + m_ahead; });
            if (m_cancelled || m_next >= m_chunks.size())
                return;
            const size_t k = m_next++;
            lock.unlock();
            Chunk c = buildChunk(k);
            lock.lock();
            if (k >= m_consumed)
                m_chunks[k] = std::move(c);
            m_changed.notify_all();
        }
    }

    const std::vector<UsedPartsIds> m_ids;
    std::vector<Chunk> m_chunks;
    const Build m_build;
    const size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0, m_consumed = 0;
    bool m_cancelled = false;
    std::vector<std::thread> m_threads;
};

// What the rows of one run share.
struct UsedPartsState {
    UsedPartsForCarsOptions o;
    UsedPartsFilters filters;
    int language = 0, country = 0;
    std::shared_ptr<UsedPartsCounters> counters;
    std::shared_ptr<const CataloguePrices> prices;
    std::unique_ptr<CatalogueCursor> lookups;
    // Cursors of their own for the look-ups, one per step, and the brand read ahead on them.
    std::vector<std::unique_ptr<CatalogueCursor>> sideCursors;
    bool noSideCursors = false;
    // The side cursors read SQLite, whose scan and sort orders the look-ups on lists can rely on.
    bool sqliteOrders = false;
    // The cross numbers' brands, read once per run when the article texts take the cross numbers.
    mutable std::shared_ptr<const QHash<qint64, QByteArray>> crossBrands;
    std::unique_ptr<BrandLookups> ahead;
    std::thread aheadThread;
    qint64 typId = -1;
    bool typeSkipped = false;
    // Of the brand under way.
    ArticleEntries articles;
    QHash<qint64, QByteArray> terms; // by LA_ID
    QHash<qint64, VehicleFields> vehicles;
    // The cells of an id without a text.
    ArticleCells noArticle;
    QByteArray noCross, noLines, noGenericArticle;
    QByteArray vehicleCells; // of the type under way
    // Of the run.
    QHash<qint64, QByteArray> genericArticles;
    bool genericArticlesRead = false;
    bool brandFailed = false;
    // With side cursors the prices of each brand's articles are read with its look-ups; the run
    // loads only their maximum.
    bool pricesPerBrand = false;
    bool pricesFailureTold = false;
    CataloguePrices brandPrices;
    VehicleInfoSet vehicleInfo;
    QString lastKey;
    // The ids of the brands read in one pass, as their rows come (kept by the reader that read them),
    // and the lines of the brand under way built from them.
    std::mutex keptMutex;
    QHash<qint64, std::vector<UsedPartsIds>> keptIds;
    std::unique_ptr<AheadLines> aheadLines;
    size_t aheadRow = 0, aheadChunkIndex = 0;
    const AheadLines::Chunk* aheadChunk = nullptr;
    std::optional<size_t> lastAheadLine; // the row that wrote the last line

    ~UsedPartsState() {
        aheadLines.reset();
        waitForAhead();
    }

    CatalogueCursor& cursor(ExportContext& ctx) {
        if (!lookups)
            lookups = lookupCursor(ctx);
        return *lookups;
    }

    // The look-ups of a whole brand, one query each for all its types: per-type queries cost more
    // in latency than the rows they serve. Texts of an article or a linkage do not hang on the
    // type, so each row gets what the per-type queries would give it. Each step fills only its
    // own part of `into`, so the steps may run side by side.
    // `articles` is what the article queries take in their IN list: by default the brand's articles
    // as a sub-select, or some of them as a list of ids.
    enum Step : unsigned { Texts = 1, Cross = 2, Criteria = 4, Terms = 8, Vehicles = 16, Prices = 32, AllSteps = 63 };
    QString brandTypes(qint64 mfaId) const {
        return QStringLiteral("SELECT TOF_TYPES.TYP_ID FROM TOF_TYPES JOIN TOF_MODELS ON "
                              "(TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID) WHERE (TOF_MODELS.MOD_MFA_ID=") +
               QString::number(mfaId) + QLatin1Char(')');
    }
    // The brand's types the rows can have (those of the vehicle query), for the look-ups on lists
    // of ids: a brand without such types reads nothing.
    QString brandRowTypes(qint64 mfaId) const {
        QStringList l{QStringLiteral("SELECT TOF_TYPES.TYP_ID")};
        l << vehicleSource(o, mfaId, country);
        return l.join(CR);
    }
    QString brandArticles(qint64 mfaId) const {
        return QStringLiteral("SELECT TOF_LINK_ART.LA_ART_ID FROM TOF_LINK_LA_TYP JOIN TOF_LINK_ART ON "
                              "(TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID IN (") +
               brandTypes(mfaId) + QStringLiteral(")) AND ") +
               CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country) + QStringLiteral(" AND ") +
               CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country);
    }
    QString articleTextsSql(qint64 mfaId) const {
        return usedPartsArticleTextsQuery(brandArticles(mfaId), language, country);
    }
    std::vector<LookupStep> lookupSteps(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                                        unsigned kinds = AllSteps, const QString& articleList = {}) const {
        const QString types = brandTypes(into.mfaId);
        // The lines of each article joined into its cell. The queries give an article's lines one
        // after the other, so its cell is built when the next article starts and the texts of a
        // whole brand are never held; should an article come back, the texts are gathered whole.
        // A failing step is passed over silently; what it gathered stays.
        const auto gather = [](CatalogueCursor& q, const QString& sql, auto line, auto cell,
                               QHash<qint64, QByteArray>& cells) {
            const auto adjacent = [&] {
                qint64 current = 0;
                bool have = false;
                QString text;
                const auto flush = [&] {
                    if (have)
                        cells.insert(current, cell(text));
                };
                try {
                    for (q.open(sql); !q.atEnd(); q.next()) {
                        bool ok = false;
                        const qint64 art = q.row().integer(0, &ok);
                        if (!ok)
                            continue;
                        if (!have || art != current) {
                            flush();
                            if (cells.contains(art)) {
                                q.close();
                                return false;
                            }
                            current = art;
                            have = true;
                            text.clear();
                        }
                        text += line(q.row());
                    }
                    q.close();
                } catch (const std::exception&) {
                    q.close();
                }
                flush();
                return true;
            };
            if (adjacent())
                return;
            cells.clear();
            QHash<qint64, QString> texts;
            try {
                for (q.open(sql); !q.atEnd(); q.next()) {
                    bool ok = false;
                    const qint64 art = q.row().integer(0, &ok);
                    if (ok)
                        texts[art] += line(q.row());
                }
                q.close();
            } catch (const std::exception&) {
                q.close();
            }
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                cells.insert(it.key(), cell(it.value()));
        };
        const QString articles = articleList.isEmpty() ? brandArticles(into.mfaId) : articleList;
        std::vector<LookupStep> steps;
        BrandLookups* b = &into;
        // Several steps may fail; the first failure is the one told.
        auto textsMutex = std::make_shared<std::mutex>();
        const auto failed = [b, textsMutex](const QString& sql) {
            const std::lock_guard<std::mutex> lock(*textsMutex);
            if (!b->textsError) {
                b->textsError = std::current_exception();
                b->textsSql = sql;
            }
        };
        const bool crossKinds = o.cross && o.anyCrossKind();
        ArticleInfoRequest crossRequest;
        crossRequest.userNumbers = o.userNumbers;
        crossRequest.originalNumbers = o.originalNumbers;
        crossRequest.nonOriginalNumbers = o.nonOriginalNumbers;
        // On a list the article texts read the look-up rows once for their numbers and the cross
        // numbers both, in place of a query each (readBrand() asks both kinds of every list).
        const bool crossWithTexts = crossKinds && !articleList.isEmpty() && into.suppliers && into.crossBrands;
        if ((kinds & Texts) && !articleList.isEmpty() && into.suppliers) {
            const bool image = o.imageName;
            const int lang = language, ctm = country;
            std::shared_ptr<CrossRead> cross;
            if (crossWithTexts) {
                cross = std::make_shared<CrossRead>(crossRead(crossKindsList(crossRequest), into.crossBrands.get(),
                                                              [b, look, o = o](qint64 art, const QString& lines) {
                                                                  b->cross.insert(art, crossCells(o, look, lines));
                                                              }));
            }
            steps.push_back([b, articleList, failed, opener, image, lang, ctm, cross](CatalogueCursor& q) {
                QString sql;
                try {
                    readArticleTexts(*b, q, articleList, lang, ctm, opener, image, sql, cross.get());
                } catch (...) {
                    closeQuietly(q);
                    failed(sql);
                }
            });
        } else if (kinds & Texts) {
            const QString sql = usedPartsArticleTextsQuery(articles, language, country);
            const bool image = o.imageName;
            steps.push_back([b, sql, failed, opener, image](CatalogueCursor& q) {
                try {
                    for (q.open(sql); !q.atEnd(); q.next()) {
                        const CatalogueRow& r = q.row();
                        bool ok = false;
                        const qint64 art = r.integer(0, &ok);
                        if (ok && !b->articles.contains(art))
                            b->articles.insert(art, articleCells(opener, image, trimmedField(r.text(1)),
                                                                 trimmedField(r.text(2)), trimmedField(r.text(3)),
                                                                 trimmedField(r.text(4)), trimmedField(r.text(5)),
                                                                 trimmedField(r.text(6))));
                    }
                    q.close();
                } catch (...) {
                    q.close();
                    failed(sql);
                }
            });
        }
        if ((kinds & Cross) && crossKinds && !crossWithTexts) {
            const QString sql = articleCrossQuery(articles, country, crossKindsList(crossRequest));
            steps.push_back([b, gather, sql, look, o = o](CatalogueCursor& q) {
                gather(
                    q, sql, [](const CatalogueRow& r) { return crossLine(lineField(r, 2), lineField(r, 1)); },
                    [&](const QString& text) { return crossCells(o, look, text); }, b->cross);
            });
        }
        if ((kinds & Criteria) && o.criteria && !articleList.isEmpty() && sqliteOrders) {
            const int lang = language, ctm = country;
            steps.push_back([b, articleList, look, lang, ctm](CatalogueCursor& q) {
                QString sql;
                try {
                    criteriaTexts(q, articleList, lang, ctm, sql, [&](qint64 art, const QString& lines) {
                        b->criteria.insert(art, criteriaCell(look, lines));
                    });
                } catch (const std::exception&) {
                    closeQuietly(q);
                }
            });
        } else if ((kinds & Criteria) && o.criteria) {
            const QString sql = articleCriteriaQuery(articles, language, country);
            steps.push_back([b, gather, sql, look](CatalogueCursor& q) {
                gather(
                    q, sql,
                    [](const CatalogueRow& r) {
                        return criteriaLine(lineField(r, 3), lineField(r, 4), lineField(r, 1), lineField(r, 2),
                                            lineField(r, 5));
                    },
                    [&](const QString& text) { return criteriaCell(look, text); }, b->criteria);
            });
        }
        // Unless the caller gave a list of them, the type's linkages.
        if (into.linkages.isEmpty())
            into.linkages = QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_LA_ID FROM TOF_LINK_LA_TYP WHERE "
                                           "(TOF_LINK_LA_TYP.LAT_TYP_ID IN (") +
                            types + QStringLiteral("))");
        if ((kinds & Prices) && o.prices && pricesPerBrand) {
            const int ctm = country;
            steps.push_back([b, articles, ctm](CatalogueCursor& q) {
                try {
                    AddArticlePrices(b->prices, q, articles, ctm);
                } catch (...) {
                    b->pricesError = std::current_exception();
                }
            });
        }
        if ((kinds & Terms) && o.termsOfUse) {
            const int lang = language, ctm = country;
            steps.push_back([b, lang, ctm, look](CatalogueCursor& q) {
                try {
                    b->terms = linesCells(LinkageTermsOf(q, b->linkages, lang, ctm), look);
                } catch (...) {
                    b->termsError = std::current_exception();
                }
            });
        }
        if (kinds & Vehicles) {
            const QString sql = usedPartsVehicleQuery(o, into.mfaId, language, country);
            const bool info = o.carInfo;
            const int lang = language, ctm = country;
            steps.push_back([b, sql, failed, info, types, lang, ctm](CatalogueCursor& q) {
                try {
                    for (q.open(sql); !q.atEnd(); q.next()) {
                        const CatalogueRow& r = q.row();
                        const std::optional<int> typ = parseInteger(trimmedField(r.text(0)));
                        if (!typ || b->vehicles.contains(*typ))
                            continue;
                        VehicleFields& v = b->vehicles[*typ];
                        for (int i = 0; i < VehicleFieldCount; ++i)
                            v[size_t(i)] = trimmedField(r.text(i));
                    }
                    q.close();
                } catch (...) {
                    q.close();
                    failed(sql);
                }
                if (info)
                    b->vehicleInfo.load(q, types, lang, ctm);
            });
        }
        return steps;
    }

    // Cursors of their own for n steps, made on this thread; false when the catalogue has none
    // or the run reads with one reader.
    bool haveSideCursors(size_t n, ExportContext& ctx) {
        if (ctx.catalogueReaders <= 1)
            return false;
        while (!noSideCursors && sideCursors.size() < n) {
            std::unique_ptr<CatalogueCursor> c = ctx.catalogue.readerCursor();
            if (!c)
                noSideCursors = true;
            else
                sideCursors.push_back(std::move(c));
        }
        if (!noSideCursors)
            sqliteOrders = ctx.catalogue.connection().isSqlite();
        return !noSideCursors;
    }

    void waitForAhead() {
        if (aheadThread.joinable())
            aheadThread.join();
    }

    // Ids an article query takes in one list.
    static constexpr int IdsPerList = 8192;

    // The linkages and articles of some of the brand's types (an SQL list), for the look-ups on
    // lists of ids: every row of the brand query is one of them.
    // Scanned: the types in a sub-select, the linkages read in one pass (see
    // usedPartsBrandIdsScanQuery()).
    QString brandLinks(const QString& types, bool scanned) const {
        return QStringLiteral("SELECT TOF_LINK_LA_TYP.LAT_LA_ID, TOF_LINK_ART.LA_ART_ID FROM TOF_LINK_LA_TYP JOIN "
                              "TOF_LINK_ART ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) WHERE (") +
               (scanned ? QStringLiteral("+") : QString()) + QStringLiteral("TOF_LINK_LA_TYP.LAT_TYP_ID IN (") + types +
               QStringLiteral(")) AND ") +
               CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), country) + QStringLiteral(" AND ") +
               CatalogueSql::CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country);
    }

    // Side cursors a brand read ahead takes: the vehicles on one, the rest spread over the others.
    static size_t aheadCursors(const ExportContext& ctx) { return 1 + size_t(std::max(2, ctx.catalogueReaders)); }

    // A failure of a query on a list of ids (sent as `listSql`), told as the brand's own query
    // would have been: in the dialect the cursor sent it in.
    static std::exception_ptr toldAs(std::exception_ptr e, const QString& listSql, const QString& sql) {
        try {
            std::rethrow_exception(e);
        } catch (const CatalogueError& ce) {
            const bool sqlite = ce.sql() != listSql && ce.sql() == CatalogueDialect::toSqliteDialect(listSql);
            return std::make_exception_ptr(
                CatalogueError(ce.message(), sqlite ? CatalogueDialect::toSqliteDialect(sql) : sql));
        } catch (...) {
            return std::current_exception();
        }
    }

    // The brand's look-ups on the side cursors: the vehicles on cursors[1], beside them the ids of
    // the brand's linkages and articles on cursors[0]; then the article and linkage queries on
    // lists of those ids, spread over all of them.
    void readBrand(BrandLookups& into, const CellLook& look, const QByteArray& opener,
                   const std::vector<CatalogueCursor*>& cursors) const {
        std::vector<std::thread> side;
        {
            std::vector<LookupStep> steps = lookupSteps(into, look, opener, Vehicles);
            for (LookupStep& step : steps)
                side.emplace_back([step = std::move(step), c = cursors[1]] { step(*c); });
        }
        std::vector<CatalogueCursor*> pool{cursors[0]};
        pool.insert(pool.end(), cursors.begin() + 2, cursors.end());
        // The brand's types, then their linkages in groups of types side by side.
        std::vector<qint64> types, las, arts;
        std::exception_ptr idsError;
        QString idsSql;
        {
            CatalogueCursor& q = *cursors[0];
            try {
                for (q.open(brandRowTypes(into.mfaId)); !q.atEnd(); q.next()) {
                    bool ok = false;
                    const qint64 typ = q.row().integer(0, &ok);
                    if (ok)
                        types.push_back(typ);
                }
                q.close();
            } catch (...) {
                idsError = std::current_exception();
                idsSql = brandRowTypes(into.mfaId);
                closeQuietly(q);
            }
        }
        std::sort(types.begin(), types.end());
        types.erase(std::unique(types.begin(), types.end()), types.end());
        into.noTypes = !idsError && types.empty();
        // A big brand's linkages in one pass over the table; a small one's in groups of types side
        // by side.
        const bool scanned = !idsError && !types.empty() && scansLinkages(*cursors[0], into.mfaId, country);
        if (!idsError && !types.empty()) {
            const int groups = int(pool.size()) * 4;
            QStringList sqls;
            if (scanned) {
                // On SQLite the pass is parted by the table's rows, read side by side.
                const QString whole = brandLinks(brandRowTypes(into.mfaId), true);
                if (sqliteOrders)
                    for (const QString& range : linkageRowRanges(*cursors[0], int(pool.size()) * 2))
                        sqls << whole + range;
                if (sqls.isEmpty())
                    sqls << whole;
            } else {
                for (const QString& list : idLists(types, int((types.size() + size_t(groups) - 1) / size_t(groups))))
                    sqls << brandLinks(list, false);
            }
            std::vector<std::vector<qint64>> groupLas(size_t(sqls.size())), groupArts(size_t(sqls.size()));
            std::vector<CursorJob> jobs;
            for (qsizetype i = 0; i < sqls.size(); ++i) {
                jobs.push_back(
                    [sql = sqls[i], l = &groupLas[size_t(i)], a = &groupArts[size_t(i)]](CatalogueCursor& q) {
                        try {
                            for (q.open(sql); !q.atEnd(); q.next()) {
                                bool laOk = false, artOk = false;
                                const qint64 la = q.row().integer(0, &laOk);
                                const qint64 art = q.row().integer(1, &artOk);
                                if (laOk)
                                    l->push_back(la);
                                if (artOk)
                                    a->push_back(art);
                            }
                            q.close();
                        } catch (...) {
                            closeQuietly(q);
                            throw;
                        }
                    });
            }
            const std::vector<std::exception_ptr> failures = runCursorJobs(jobs, pool);
            for (size_t i = 0; i < failures.size() && !idsError; ++i) {
                idsError = failures[i];
                idsSql = sqls[qsizetype(i)];
            }
            for (size_t i = 0; i < groupLas.size(); ++i) {
                las.insert(las.end(), groupLas[i].begin(), groupLas[i].end());
                arts.insert(arts.end(), groupArts[i].begin(), groupArts[i].end());
            }
        }
        for (std::vector<qint64>* ids : {&las, &arts}) {
            std::sort(ids->begin(), ids->end());
            ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
        }
        std::shared_ptr<const QHash<qint64, QString>> suppliers;
        if (!idsError) {
            try {
                suppliers = std::make_shared<const QHash<qint64, QString>>(suppliersOf(*cursors[0]));
            } catch (...) {
                idsError = std::current_exception();
                idsSql = SuppliersQuery;
            }
        }
        if (!idsError && !crossBrands && sqliteOrders && o.cross && o.anyCrossKind()) {
            try {
                crossBrands = std::make_shared<const QHash<qint64, QByteArray>>(usedPartsCrossBrands(*cursors[0]));
            } catch (...) {
                // The cross numbers are read by their own query.
            }
        }
        const QStringList artLists = idsError ? QStringList() : idLists(arts, IdsPerList);
        const QStringList laLists = idsError ? QStringList() : idLists(las, IdsPerList);
        std::vector<BrandLookups> parts(size_t(std::max(artLists.size(), laLists.size())));
        for (qsizetype i = 0; i < laLists.size(); ++i)
            parts[size_t(i)].linkages = laLists[i];
        // The articles' entries in parts as the lists part them; each part's entries are joined
        // as soon as its last look-up is read, so that its raw cells go early.
        into.entries.parts.resize(size_t(artLists.size()));
        for (size_t i = 0, at = 0; i < size_t(artLists.size()); ++i, at += IdsPerList)
            into.entries.first.push_back(arts[at]);
        std::vector<std::vector<LookupStep>> partSteps(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            BrandLookups& part = parts[i];
            part.mfaId = into.mfaId;
            part.suppliers = suppliers;
            part.crossBrands = crossBrands;
            for (const unsigned kind : {Texts, Criteria, Cross, Terms, Prices}) {
                const QStringList& lists = kind == Terms ? laLists : artLists;
                if (qsizetype(i) < lists.size())
                    for (LookupStep& step : lookupSteps(part, look, opener, kind, lists[qsizetype(i)]))
                        partSteps[i].push_back(std::move(step));
            }
        }
        auto left = std::make_unique<std::atomic<int>[]>(parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            left[i] = int(partSteps[i].size());
        std::vector<CursorJob> jobs;
        for (size_t i = 0; i < parts.size(); ++i) {
            for (LookupStep& step : partSteps[i]) {
                jobs.push_back([&, i, step = std::move(step)](CatalogueCursor& c) {
                    struct LastJoins {
                        BrandLookups& part;
                        std::atomic<int>& left;
                        QHash<qint64, ArticleEntry>* entries;
                        ~LastJoins() {
                            if (left.fetch_sub(1, std::memory_order_acq_rel) == 1 && entries)
                                joinArticles(part, *entries);
                        }
                    } after{parts[i], left[i], i < into.entries.parts.size() ? &into.entries.parts[i] : nullptr};
                    step(c);
                });
            }
        }
        // The vehicles are read by then: their cursor takes look-ups too.
        for (std::thread& t : side)
            t.join();
        pool.push_back(cursors[1]);
        runCursorJobs(jobs, pool);
        // The first failure of a kind is the one told, with the query it failed in.
        std::exception_ptr textsError = idsError, termsError, pricesError;
        QString textsListSql = idsError ? idsSql : QString(), termsListSql;
        qsizetype terms = 0;
        for (const BrandLookups& p : parts) {
            terms += p.terms.size();
            if (!textsError && p.textsError) {
                textsError = p.textsError;
                textsListSql = p.textsSql;
            }
            if (!termsError && p.termsError) {
                termsError = p.termsError;
                termsListSql = linkagesTermsQuery(p.linkages, language, country);
            }
            pricesError = pricesError ? pricesError : p.pricesError;
        }
        into.terms.reserve(terms);
        const auto take = [](auto& to, const auto& from) {
            for (auto it = from.cbegin(); it != from.cend(); ++it)
                to.insert(it.key(), it.value());
        };
        for (BrandLookups& p : parts) {
            take(into.terms, p.terms);
            into.prices.merge(p.prices);
            p = BrandLookups();
        }
        if (textsError && !into.textsError) {
            into.textsSql = articleTextsSql(into.mfaId);
            into.textsError = toldAs(textsError, textsListSql, into.textsSql);
        }
        if (termsError)
            into.termsError = toldAs(termsError, termsListSql, linkagesTermsQuery(into.linkages, language, country));
        into.pricesError = pricesError;
    }

    // The look-ups of a brand start on the side cursors while this thread goes on (loading the
    // prices, reading the brand's rows); the brand before must have taken its own.
    void readAhead(qint64 mfaId, ExportContext& ctx) {
        waitForAhead();
        ahead.reset();
        if (!haveSideCursors(aheadCursors(ctx), ctx))
            return;
        std::vector<CatalogueCursor*> cursors;
        for (size_t i = 0; i < aheadCursors(ctx); ++i)
            cursors.push_back(sideCursors[i].get());
        ahead = std::make_unique<BrandLookups>();
        ahead->mfaId = mfaId;
        aheadThread = std::thread([this, into = ahead.get(), look = ctx.look, opener = TextCellOpener(ctx), cursors] {
            readBrand(*into, look, opener, cursors);
            // A brand without vehicle types has no rows: the next one is read in its place.
            for (qint64 next = 0; into->noTypes && (next = brandAfter(into->mfaId)) != 0;) {
                *into = BrandLookups();
                into->mfaId = next;
                readBrand(*into, look, opener, cursors);
            }
        });
    }

    // The next ticked brand after mfaId, 0 when none.
    qint64 brandAfter(qint64 mfaId) const {
        bool found = false;
        for (const BrandItem& b : o.brands) {
            if (found && b.ticked)
                return b.id;
            found = found || b.id == mfaId;
        }
        return 0;
    }
    qint64 firstBrand() const {
        for (const BrandItem& b : o.brands)
            if (b.ticked)
                return b.id;
        return 0;
    }

    void dropBrand() {
        // Its threads read what is dropped below.
        dropAheadLines();
        const bool held = !articles.parts.empty();
        articles = {};
        terms = {};
        vehicles = {};
        vehicleInfo = {};
        brandPrices = {};
        vehicleCells = {};
        lastKey = {};
        // Its cells were made on the look-up threads: their memory goes back now, not only when
        // the same threads allocate again.
        if (held)
            trimWorkingSet();
    }

    void startBrand(qint64 mfaId, TableRow& t) {
        typId = -1;
        // The brand before is done: its look-ups go before the next brand's are waited for, so
        // that two brands are never held whole at once.
        dropBrand();
        BrandLookups b;
        waitForAhead();
        // The brand read ahead was one without rows (its step never started): this one is read
        // on the side cursors all the same, not one query after the other here.
        if (ahead && ahead->mfaId != mfaId) {
            readAhead(mfaId, t.ctx);
            waitForAhead();
        }
        if (ahead && ahead->mfaId == mfaId) {
            b = std::move(*ahead);
        } else {
            b.mfaId = mfaId;
            std::vector<LookupStep> steps = lookupSteps(b, t.ctx.look, TextCellOpener(t.ctx));
            for (const LookupStep& step : steps)
                step(cursor(t.ctx));
            joinArticles(b, b.entries.whole());
        }
        ahead.reset();
        if (o.cross && o.anyCrossKind())
            ++counters->lookupQueries;
        if (o.criteria)
            ++counters->lookupQueries;
        t.ctx.run.processEvents();
        if (o.termsOfUse)
            ++counters->lookupQueries;
        if (o.carInfo)
            counters->lookupQueries += 2;
        counters->lookupQueries += 2;
        vehicles = std::move(b.vehicles);
        articles = std::move(b.entries);
        terms = std::move(b.terms);
        vehicleInfo = std::move(b.vehicleInfo);
        brandPrices = std::move(b.prices);
        if (b.pricesError && !pricesFailureTold) {
            // Told once, as the load of all prices tells its failure.
            pricesFailureTold = true;
            try {
                std::rethrow_exception(b.pricesError);
            } catch (const std::exception& e) {
                t.ctx.log.append(failureLine(e));
            } catch (...) {
            }
        }
        brandFailed = false;
        const QByteArray opener = TextCellOpener(t.ctx);
        noArticle = articleCells(opener, o.imageName, {}, {}, {}, {}, {}, {});
        noCross = crossCells(o, t.ctx.look, QString());
        noLines = criteriaCell(t.ctx.look, QString());
        noGenericArticle = quoted({}) + quoted({}) + quoted({}) + quoted({});
        if (!genericArticlesRead) {
            const QString sql = usedPartsGenericArticleTextsQuery(language);
            CatalogueCursor& q = cursor(t.ctx);
            try {
                for (q.open(sql); !q.atEnd(); q.next()) {
                    const CatalogueRow& r = q.row();
                    bool ok = false;
                    const qint64 ga = r.integer(0, &ok);
                    if (ok && !genericArticles.contains(ga))
                        genericArticles.insert(ga, quoted(trimmedField(r.text(1))) + quoted(trimmedField(r.text(2))) +
                                                       quoted(trimmedField(r.text(3))) +
                                                       quoted(trimmedField(r.text(4))));
                }
                q.close();
                genericArticlesRead = true;
            } catch (...) {
                q.close();
                genericArticles.clear();
                if (!b.textsError) {
                    b.textsError = std::current_exception();
                    b.textsSql = sql;
                }
            }
            ++counters->lookupQueries;
        }
        if (b.textsError) {
            try {
                std::rethrow_exception(b.textsError);
            } catch (const std::exception& e) {
                const auto* ce = dynamic_cast<const CatalogueError*>(&e);
                logSqlFailure(t.ctx, e, ce ? ce->sql() : b.textsSql);
            } catch (...) {
            }
            brandFailed = true;
        } else if (b.termsError) {
            // The brand's lines are dropped, as a type's are when its query fails.
            try {
                std::rethrow_exception(b.termsError);
            } catch (const std::exception& e) {
                const auto* ce = dynamic_cast<const CatalogueError*>(&e);
                logSqlFailure(t.ctx, e, ce ? ce->sql() : b.linkages);
            } catch (...) {
            }
            brandFailed = true;
        }
        const qint64 next = brandAfter(mfaId);
        buildAhead(mfaId, next, t.ctx);
        if (next)
            readAhead(next, t.ctx);
    }

    void dropAheadLines() {
        aheadLines.reset();
        aheadRow = 0;
        aheadChunk = nullptr;
        lastAheadLine.reset();
    }

    void keepIds(qint64 mfaId, std::vector<UsedPartsIds>&& ids) {
        const std::lock_guard<std::mutex> lock(keptMutex);
        keptIds.insert(mfaId, std::move(ids));
    }

    // The brand's lines built ahead from its ids read in one pass, where several readers read.
    void buildAhead(qint64 mfaId, qint64 next, const ExportContext& ctx) {
        std::vector<UsedPartsIds> ids;
        {
            const std::lock_guard<std::mutex> lock(keptMutex);
            ids = keptIds.take(mfaId);
            // A brand whose rows were all passed over never started: its ids go too.
            for (auto it = keptIds.begin(); it != keptIds.end();)
                it = it.key() == next ? std::next(it) : keptIds.erase(it);
        }
        if (brandFailed || ids.empty() || ctx.catalogueReaders <= 1)
            return;
        aheadLines = std::make_unique<AheadLines>(
            std::move(ids), std::max(2, ctx.catalogueReaders),
            [this](const std::vector<UsedPartsIds>& all, size_t first, size_t last, AheadLines::Chunk& c) {
                c.ends.reserve(last - first);
                c.lines.reserve(last - first);
                for (size_t i = first; i < last; ++i) {
                    const UsedPartsIds& r = all[i];
                    // Further linkages of the article to the type under one generic article: the first
                    // one only (rows of one type, generic article and article come together).
                    const bool line = i == 0 || !std::equal(r.begin(), r.begin() + 3, all[i - 1].begin());
                    if (line) {
                        const QString ga = QString::number(r[1]), art = QString::number(r[2]);
                        appendArticleCells(c.bytes, art, ga, parseInteger(art), parseInteger(ga),
                                           parseInteger(QString::number(r[3])));
                    }
                    c.ends.push_back(quint32(c.bytes.size()));
                    c.lines.push_back(line);
                }
            });
    }

    // A new vehicle type: its row and technical text.
    void startType(qint64 typ, TableRow& t) {
        typId = typ;
        vehicleCells.clear();
        const auto found = vehicles.constFind(typ);
        const IdFilter& listed = t.ctx.ids.typ;
        typeSkipped = brandFailed || found == vehicles.constEnd() || (listed.loaded() && listed.refuses(typ));
        if (typeSkipped)
            return;
        ++counters->types;
        const VehicleFields& v = *found;
        const QByteArray opener = TextCellOpener(t.ctx);
        vehicleCells = ansi(v[0]);
        vehicleCells += quoted(v[1]);
        vehicleCells += TextCell(opener, v[2]);
        vehicleCells += TextCell(opener, v[3]);
        vehicleCells += quoted(v[4]);
        for (int i = 5; i <= 9; ++i)
            vehicleCells += bare(v[size_t(i)]);
        if (o.carInfo)
            vehicleCells += criteriaCell(t.ctx.look, vehicleInfo.text(typ, {v[10], v[11], v[12], v[13], v[14]},
                                                                      t.ctx.windowLanguage(), t.ctx.log, Tag));
    }

    // What tells a row's linkages under one generic article apart from the next ones'.
    static QString rowKey(qint64 typ, const QString& ga, const QString& art) {
        return QString::number(typ) + QLatin1Char('-') + ga + QLatin1Char('-') + art;
    }

    // The row's line from the lines built ahead; nothing when it has none there.
    std::optional<std::optional<QByteArray>> aheadRowLine(const CatalogueRow& r, TableRow& t) {
        UsedPartsIds held;
        for (int i = 0; i < int(held.size()); ++i)
            if (!plainInteger(r, i, held[size_t(i)]))
                return std::nullopt;
        // Rows the id list refuses never come here.
        const std::vector<UsedPartsIds>& ids = aheadLines->ids();
        while (aheadRow < ids.size() && ids[aheadRow] != held)
            ++aheadRow;
        if (aheadRow == ids.size())
            return std::nullopt;
        const size_t i = aheadRow++;
        if (!aheadChunk || i / AheadLines::ChunkRows != aheadChunkIndex) {
            aheadChunkIndex = i / AheadLines::ChunkRows;
            aheadChunk = &aheadLines->chunkOf(i);
        }
        const AheadLines::Chunk& c = *aheadChunk;
        if (c.failed)
            return std::nullopt;
        ++counters->rowsBuiltAhead;
        const std::optional<int> typ = parseInteger(QString::number(held[0]));
        if (!typ)
            return std::optional<QByteArray>();
        if (*typ != typId)
            startType(*typ, t);
        const size_t j = i % AheadLines::ChunkRows;
        if (typeSkipped || !c.lines[j])
            return std::optional<QByteArray>();
        lastAheadLine = i;
        const QByteArrayView cells = c.line(j);
        QByteArray line;
        line.reserve(vehicleCells.size() + cells.size());
        line += vehicleCells;
        line += cells;
        // The brand's last row: its look-ups go now, not only when the next brand's rows are read.
        if (aheadRow == ids.size())
            dropBrand();
        return std::optional<QByteArray>(std::move(line));
    }

    std::optional<QByteArray> row(const CatalogueRow& r, TableRow& t) {
        if (aheadLines) {
            if (std::optional<std::optional<QByteArray>> line = aheadRowLine(r, t))
                return std::move(*line);
            // A row the lines built ahead do not know: this brand's rows are built here from now on.
            if (lastAheadLine) {
                const UsedPartsIds& last = aheadLines->ids()[*lastAheadLine];
                lastKey = rowKey(last[0], QString::number(last[1]), QString::number(last[2]));
            }
            dropAheadLines();
        }
        const std::optional<int> typ = parseInteger(trimmedField(r.text(0)));
        if (!typ)
            return std::nullopt;
        if (*typ != typId)
            startType(*typ, t);
        if (typeSkipped)
            return std::nullopt;
        const QString ga = trimmedField(r.text(1));
        const QString art = trimmedField(r.text(2));
        const QString key = rowKey(*typ, ga, art);
        // Further linkages of the article to the type under one generic article: the first one only.
        if (key == lastKey)
            return std::nullopt;
        QByteArray line;
        line.reserve(1024);
        line += vehicleCells;
        appendArticleCells(line, art, ga, parseInteger(art), parseInteger(ga),
                           o.termsOfUse ? parseInteger(trimmedField(r.text(3))) : std::nullopt);
        lastKey = key;
        return line;
    }

    // The cells of a row after its vehicle's: its article's, its linkage's and its generic article's.
    // Reads only what the brand's start set, so that lines are built on several threads.
    void appendArticleCells(QByteArray& line, const QString& art, const QString& ga, std::optional<int> artId,
                            std::optional<int> gaId, std::optional<int> la) const {
        const ArticleEntry* e = artId ? articles.find(*artId) : nullptr;
        const bool texts = e && e->texts;
        line += bare(art);
        line += texts ? e->codesCell() : QByteArrayView(noArticle.codes);
        if (o.prices)
            line += quoted(!artId                           ? QString()
                           : !pricesPerBrand                ? PriceText(*prices, *artId)
                           : *artId > prices->MaxPRI_ART_ID ? QString()
                           : e                              ? priceText(e->price)
                                                            : priceText(brandPrices.price(*artId)));
        line += texts ? e->namesCell() : QByteArrayView(noArticle.names);
        if (o.criteria)
            line += e && e->hasCriteria ? e->criteriaCell() : QByteArrayView(noLines);
        if (o.termsOfUse) {
            const auto it = la ? terms.constFind(*la) : terms.constEnd();
            line += it == terms.constEnd() ? noLines : *it;
        }
        const QByteArrayView cross = o.cross && e && e->hasCross ? e->crossCell() : QByteArrayView(noCross);
        if (o.crossCell())
            line += cross;
        line += bare(ga);
        const auto foundGa = gaId ? genericArticles.constFind(*gaId) : genericArticles.constEnd();
        line += foundGa == genericArticles.constEnd() ? noGenericArticle : *foundGa;
        if (o.crossAtEnd())
            line += cross;
    }
};

} // namespace

namespace {

std::shared_ptr<UsedPartsState> usedPartsState(const UsedPartsForCarsOptions& o, int language, int country,
                                               std::shared_ptr<UsedPartsCounters> counters,
                                               std::shared_ptr<const CataloguePrices> prices) {
    auto state = std::make_shared<UsedPartsState>();
    state->o = o;
    state->filters = usedPartsFilters(o);
    state->language = language;
    state->country = country;
    state->counters = counters ? counters : std::make_shared<UsedPartsCounters>();
    state->prices = prices ? prices : std::make_shared<const CataloguePrices>();
    return state;
}

TableExport<UsedPartsForCarsOptions> usedPartsTableOf(const UsedPartsForCarsOptions& o,
                                                      const std::shared_ptr<UsedPartsState>& state) {
    TableExport<UsedPartsForCarsOptions> d;
    d.table = {.stem = Stem,
               .header = usedPartsForCarsHeader(o),
               .tag = Tag,
               .name = Stem,
               .startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON TYP_ID) ..."),
               .endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS ..."),
               .unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)")};
    d.rowsPerPart = &UsedPartsForCarsOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), QByteArrayLiteral("QVR_ART_ID")};
    d.keyText = [](const CatalogueRow& r, const TableRow&) {
        return trimmedField(r.text(2)) + QStringLiteral("] QVR_TYP_ID:[") + trimmedField(r.text(0));
    };
    d.source = series<UsedPartsForCarsOptions>(
        [](const UsedPartsForCarsOptions& o) {
            QList<SeriesItem> items;
            for (const BrandItem& b : o.brands)
                items.append({b.id, b.text, b.ticked});
            return items;
        },
        [state](const UsedPartsForCarsOptions&, const IdWindow& w) {
            return usedPartsBrandIdsQuery(state->o, state->filters, w.id, state->country);
        });
    // The next brand's ids are read while the rows of the brand under way are built.
    d.source.readAhead = true;
    d.source.readStep = [state](const UsedPartsForCarsOptions&, const IdWindow& w, CatalogueCursor& q,
                                WindowRows& rows) {
        if (!scansLinkages(q, w.id, state->country))
            return false;
        std::vector<UsedPartsIds> ids;
        if (!readUsedPartsBrandIds(q, usedPartsBrandIdsScanQuery(state->o, state->filters, w.id, state->country), rows,
                                   &ids))
            return false;
        state->keepIds(w.id, std::move(ids));
        return true;
    };
    if (o.perBrand)
        d.itemPartCode = [](const QString& text) { return NormaliseCode(text); };
    d.filter = IdKind::Art;
    d.filterField = QByteArrayLiteral("QVR_ART_ID");
    d.onQueryFailure = logSqlFailure;
    d.trimAfter = true;
    d.onWindow = [state](const UsedPartsForCarsOptions&, TableRow& t) { state->startBrand(t.window.id, t); };
    d.row = [state](const UsedPartsForCarsOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        return state->row(r, t);
    };
    return d;
}

} // namespace

TableExport<UsedPartsForCarsOptions> usedPartsForCarsTable(const UsedPartsForCarsOptions& o, int language, int country,
                                                           std::shared_ptr<UsedPartsCounters> counters,
                                                           std::shared_ptr<const CataloguePrices> prices) {
    return usedPartsTableOf(o, usedPartsState(o, language, country, std::move(counters), std::move(prices)));
}

void ExportTableUsePartsForCars_TYP_ID(const UsedPartsForCarsOptions& o, ExportContext& ctx, int language, int country,
                                       std::shared_ptr<UsedPartsCounters> counters) {
    const WindowLanguage lang = ctx.windowLanguage();
    const auto refuse = [&](const char* russian, const char* english) {
        ctx.prompter.message(pickText(lang, QString::fromUtf8(russian), QString::fromUtf8(english)));
    };
    if (o.brands.isEmpty())
        return refuse("Список брендов автомобилей пустой", "Empty list of brands cars.");
    if (o.groups.isEmpty())
        return refuse("Список товарных групп пустой.", "List of commodity groups is empty.");
    if (o.partBrands.isEmpty())
        return refuse("Список брендов запчастей пустой", "Empty list of brands parts.");
    if (CatalogueSql::SelectedIds(o.groups, true).count == 0)
        return refuse("Нет выбранных товарных групп.", "No selected product groups.");

    // Loaded afresh for this table and dropped with it.
    auto prices = std::make_shared<CataloguePrices>();
    const std::shared_ptr<UsedPartsState> state = usedPartsState(o, language, country, counters, prices);
    // The first brand's look-ups run while the prices load and its rows are read.
    const qint64 first = state->firstBrand();
    state->pricesPerBrand = o.prices && first != 0 && state->haveSideCursors(UsedPartsState::aheadCursors(ctx), ctx);
    if (first != 0)
        state->readAhead(first, ctx);
    if (o.prices) {
        ctx.log.append(QStringLiteral("   "));
        ctx.log.append(QStringLiteral("--------------------------------------"));
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAIT, LOAD TABLE PRICES FROM TECDOC ..."));
        ctx.run.processEvents();
        if (state->pricesPerBrand)
            LoadCataloguePriceMaximum(*prices, *lookupCursor(ctx), country, ctx.log);
        else
            LoadCataloguePrices(*prices, *lookupCursor(ctx), country, ctx.log);
        ctx.log.append(logDateTimeText(ctx.clock.now()) + QStringLiteral(" WAS LOADED PRICES ..."));
    }
    runTable(usedPartsTableOf(o, state), o, ctx);
}

ExportMode usedPartsForCarsMode() {
    return {Tag,
            [](const ExportRunOptions& options) {
                const auto& o = options.tableOptions(TableUsedPartsForCarsKey);
                return o.byCar && !o.shop;
            },
            [](const ExportRunOptions& options, ExportContext& ctx) {
                ExportTableUsePartsForCars_TYP_ID(options.tableOptions(TableUsedPartsForCarsKey), ctx,
                                                  options.exportLanguageId, options.exportCountryId);
            }};
}

QHash<qint64, QString> usedPartsSuppliers(CatalogueCursor& q) {
    return suppliersOf(q);
}

QHash<qint64, QByteArray> usedPartsCrossBrands(CatalogueCursor& q) {
    return textsRead<QHash<qint64, QByteArray>>(q, [&](auto& brands) { readTextBytes(q, CrossBrandsQuery, brands); });
}

UsedPartsArticleLookups readUsedPartsArticleLookups(CatalogueCursor& q, const QString& ids,
                                                    const QHash<qint64, QString>& suppliers,
                                                    const QHash<qint64, QByteArray>& brands, int language, int country,
                                                    const QString& crossKinds) {
    UsedPartsArticleLookups l;
    CrossRead cross = crossRead(crossKinds, &brands, [&](qint64 art, const QString& lines) { l.cross[art] += lines; });
    QString sql;
    l.texts = articleTexts(q, ids, suppliers, language, country, sql, &cross);
    return l;
}

QHash<qint64, QString> readUsedPartsCriteria(CatalogueCursor& q, const QString& ids, int language, int country) {
    QHash<qint64, QString> lines;
    QString sql;
    criteriaTexts(q, ids, language, country, sql, [&](qint64 art, const QString& l) { lines[art] += l; });
    return lines;
}

QHash<qint64, UsedPartsArticleTexts> readUsedPartsArticleTexts(CatalogueCursor& q, const QString& ids,
                                                               const QHash<qint64, QString>& suppliers, int language,
                                                               int country) {
    QString sql;
    return articleTexts(q, ids, suppliers, language, country, sql);
}
