#include "ebay/EbayArticleRecords.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "common/TextHelpers.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceWorkbooks.h"
#include "run/ExportText.h"
#include "site/SiteFiles.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

using CatalogueSql::CountryDesignationText;
using CatalogueSql::CountryTest;
using CatalogueSql::DesignationText;

namespace {

const QChar Cr = u'\r';

QString n(qint64 v) {
    return QString::number(v);
}

QString s(const char* text) {
    return QString::fromLatin1(text);
}

QString country(const char* column, int c) {
    return CountryTest(s(column), c);
}

// The conditions of the record, named as the options combine them.
struct Wants {
    bool category = false, brand = false, brandStored = false, brandTemplate = false;
    bool trade = false, tradeStored = false, tradeTemplate = false;
    bool ean = false, eanStored = false, eanTemplate = false;
    bool status = false, systemCategory = false, nameCategory = false, standardCategory = false;
    bool replacement = false, cross = false, criteria = false;
    bool templateCars = false, carList = false;
    bool description = false, itemSpecifics = false;

    explicit Wants(const EbayArticleOptions& o) {
        const bool group = o.run == EbayRunKind::GroupData;
        const bool parts = o.run == EbayRunKind::Parts;
        const bool usedParts = o.run == EbayRunKind::UsedParts;
        const bool tmpl = o.templateRun();
        category = (group && o.groupCategory) || o.ebayCategory || (o.description && o.urlCategory);
        brandTemplate = tmpl && o.templateBrand;
        brandStored = (group && o.groupBrand) || o.brandName || (o.title && o.titleBrand) ||
                      (o.description && o.urlBrandName) || (o.itemSpecifics && o.specBrand);
        brand = brandTemplate || brandStored;
        tradeTemplate = tmpl && o.templateTradeNumber;
        tradeStored = (group && o.groupTradeNumber) || o.tradeNumber || (o.title && o.titleTradeNumber) ||
                      (o.itemSpecifics && o.specTradeNumber);
        trade = tradeTemplate || tradeStored;
        eanTemplate = tmpl && o.templateEan;
        eanStored = o.ean || (o.title && o.titleEan) || (o.itemSpecifics && o.specEan);
        ean = eanTemplate || eanStored;
        status = o.status || (o.itemSpecifics && o.specStatus);
        systemCategory = o.shopCategories || (o.itemSpecifics && o.specSystemCategory);
        nameCategory = o.shopCategories && o.shopNameCategory;
        standardCategory = o.shopCategories && o.shopStandardCategory;
        replacement = (tmpl && o.templateReplacement) || o.replacementNumbers || (o.title && o.titleReplacement) ||
                      (o.itemSpecifics && o.specReplacement);
        cross = (tmpl && o.templateCross) || o.crossNumbers || (o.title && o.titleCross) ||
                (o.itemSpecifics && o.specCross);
        criteria = (tmpl && o.templateCriteria) || o.criteria || (o.title && o.titleCriteria) ||
                   (o.itemSpecifics && o.specCriteria);
        templateCars = tmpl && o.templateCars;
        carList = (group && o.groupTitle && o.titleCarUse) || (usedParts && o.usedPartsTitle && o.titleCarUse) ||
                  (parts && o.title && o.titleCarUse);
        // The use-for-cars table's block of spare-parts columns writes the spare-parts cells.
        const bool partsCells = parts || usedParts;
        description = (o.groupDescription && group && o.descriptionService) ||
                      (o.description && partsCells && o.descriptionService);
        itemSpecifics = (group && o.groupItemSpecifics) || (partsCells && o.itemSpecifics);
    }
};

// The boxes of a short mode: brand, trade number, EAN.
struct ShortBoxes {
    bool brand = false, trade = false, ean = false;
};
ShortBoxes shortBoxes(const EbayArticleOptions& o, int mode) {
    if (mode == 2)
        return {o.imagesBrand, o.imagesTradeNumber, o.imagesEan};
    return {o.usedPartsBrand, o.usedPartsTradeNumber, o.usedPartsEan};
}

bool fullMode(int mode) {
    return mode == 1 || mode == 4;
}
bool shortMode(int mode) {
    return mode == 2 || mode == 3;
}
// Modes that read the same.
int modeClass(int mode) {
    return fullMode(mode) ? 1 : mode;
}

QString brandColumn() {
    return s(" , (SELECT MIN(TOF_SUPPLIERS.SUP_BRAND) FROM TOF_SUPPLIERS WHERE "
             "(TOF_SUPPLIERS.SUP_ID=TOF_ARTICLES.ART_SUP_ID)) AS BRANDNAME");
}
QString eanColumn(int c) {
    return s(" , (SELECT MIN(TOF_ART_LOOKUP2.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP2 WHERE "
             "(TOF_ART_LOOKUP2.ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (TOF_ART_LOOKUP2.ARL_KIND='5') AND ") +
           country("TOF_ART_LOOKUP2.ARL_CTM", c) + s(") AS EAN");
}
// The designation of a generic-article column of the article's smallest generic article.
QString genericText(const char* column, int alias, int language) {
    const QString link = QStringLiteral("TOF_LINK_ART_GA%1").arg(alias);
    const QString ga = QStringLiteral("TOF_GENERIC_ARTICLES%1").arg(alias);
    return DesignationText(QStringLiteral("(SELECT MIN(%1.%2) FROM TOF_GENERIC_ARTICLES %1 WHERE (%1.GA_ID=(SELECT "
                                          "MIN(%3.LAG_GA_ID) FROM TOF_LINK_ART_GA %3 WHERE "
                                          "(%3.LAG_ART_ID=TOF_ARTICLES.ART_ID))))")
                               .arg(ga, s(column), link),
                           language, alias);
}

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
    if (fromLinks)
        q << s("FROM TOF_LINK_ART") << s("  JOIN TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)")
          << s("  JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)");
    else
        q << s("FROM TOF_TYPES");
    q << s("  LEFT JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)")
      << s("  LEFT JOIN TOF_MANUFACTURERS ON (TOF_MANUFACTURERS.MFA_ID=TOF_MODELS.MOD_MFA_ID)")
      << s("  JOIN TOF_COUNTRY_DESIGNATIONS ON (TOF_COUNTRY_DESIGNATIONS.CDS_ID=TOF_MODELS.MOD_CDS_ID)")
      << s("  JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_COUNTRY_DESIGNATIONS.CDS_TEX_ID)");
    return q;
}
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

// Field indexes of a result, found once.
struct Fields {
    const CatalogueRow& row;
    int operator()(const char* name) const { return row.indexOf(QByteArrayView(name)); }
};

QString text(const CatalogueRow& r, int index) {
    return index < 0 ? QString() : r.text(index);
}

} // namespace

namespace EbayCriteriaText {
QString oneCell(const QString& c) {
    return ExtractBetween(c, s("<TexTCriInOneCell>"), s("</TexTCriInOneCell>"));
}
QString name(const QString& c, int i) {
    return ExtractBetween(c, s("<NameCri#") + n(i) + u'>', s("</NameCri#") + n(i) + u'>');
}
QString value(const QString& c, int i) {
    return ExtractBetween(c, s("<ValCri#") + n(i) + u'>', s("</ValCri#") + n(i) + u'>');
}
QString forTitle(const QString& c) {
    return ExtractBetween(c, s("<TextCriForTitle>"), s("</TextCriForTitle>"));
}
} // namespace EbayCriteriaText

QString HtmlCellText(const QString& value) {
    return value.trimmed().isEmpty() ? s("&nbsp;") : value;
}

namespace {

// XML 1.0 allows tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and the
// planes above (as surrogate pairs); anything else makes the document unreadable.
bool xmlAllowed(char16_t c) {
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == 0x09 || c == 0x0A || c == 0x0D;
}

QString withoutForbidden(const QString& value) {
    const qsizetype n = value.size();
    auto bad = [&](qsizetype i) {
        const char16_t c = value.at(i).unicode();
        if (QChar::isHighSurrogate(c))
            return i + 1 >= n || !QChar::isLowSurrogate(value.at(i + 1).unicode());
        if (QChar::isLowSurrogate(c))
            return i == 0 || !QChar::isHighSurrogate(value.at(i - 1).unicode());
        return !xmlAllowed(c);
    };
    qsizetype i = 0;
    while (i < n && !bad(i))
        ++i;
    if (i == n)
        return value; // the common case: no copy
    QString out = value.left(i);
    for (; i < n; ++i)
        if (!bad(i))
            out += value.at(i);
    return out;
}

} // namespace

QString cdataText(const QString& value) {
    QString out = withoutForbidden(value);
    if (out.contains(s("]]>")))
        out.replace(s("]]>"), s("]]]]><![CDATA[>"));
    return out;
}

QString xmlText(const QString& value) {
    QString out = withoutForbidden(value);
    if (out.contains(u'&') || out.contains(u'<') || out.contains(u'>')) {
        out.replace(u'&', s("&amp;"));
        out.replace(u'<', s("&lt;"));
        out.replace(u'>', s("&gt;"));
    }
    return out;
}

// What one prefetch read, by article.
struct EbayArticleRecords::Batch {
    struct Article {
        qint64 supId = 0;
        std::optional<int> gaId;
        QString partName, brandName, tradeNumber, ean, status, systemCategory, nameCategory, standardCategory;
    };
    struct Pair {
        QString first, second;
    };
    int mode = 0;
    QSet<qint64> ids;
    QHash<qint64, Article> articles;        // sold in the country
    QHash<qint64, QStringList> replacement; // trade numbers, then superseded numbers
    QHash<qint64, QList<Pair>> cross;       // brand, number
    QHash<qint64, QList<Pair>> criteria;    // name, value
    QHash<qint64, QList<Pair>> cars;        // make, model
};

// The texts the article query leaves as ids, read once per run: designations in the run's
// language, generic articles' designation ids and brand names. An id the catalogue lacks is kept
// with an empty text, as the one-query form gives it.
struct EbayArticleRecords::Texts {
    struct Generic {
        std::optional<qint64> assembly, des, standard;
    };
    QHash<qint64, QString> designations;
    QHash<qint64, Generic> generics;
    QHash<qint64, QString> brands;
};

namespace {

std::optional<qint64> idOf(const CatalogueRow& r, int index) {
    if (index < 0 || r.isNull(index))
        return std::nullopt;
    return r.integer(index);
}

QString idText(const QSet<qint64>& ids) {
    QList<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return idList(list);
}

// The article's own query as the records run it: the ids of its designations, generic article and
// brand rather than their texts, which come from the run's text cache.
QString articleQuery(const EbayArticleOptions& o, int mode, const QString& ids, bool wantsGeneric) {
    const Wants w(o);
    QStringList q{s("SELECT "), s(" TOF_ARTICLES.ART_ID AS ARTID "), s(" , TOF_ARTICLES.ART_SUP_ID AS SUPID ")};
    if (shortMode(mode)) {
        const ShortBoxes b = shortBoxes(o, mode);
        if (b.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (b.ean)
            q << eanColumn(o.country);
    } else {
        if (w.category || wantsGeneric)
            q << s(" , (SELECT MIN(TOF_LINK_ART_GA.LAG_GA_ID) FROM TOF_LINK_ART_GA WHERE "
                   "TOF_LINK_ART_GA.LAG_ART_ID=TOF_ARTICLES.ART_ID) AS IDCATEGORY");
        q << s(" , TOF_ARTICLES.ART_COMPLETE_DES_ID AS PARTDES");
        if (w.trade)
            q << s(" , TOF_ARTICLES.ART_ARTICLE_NR AS TRADENUMBER");
        if (w.ean)
            q << eanColumn(o.country);
        if (w.status)
            q << s(" , (SELECT MIN(TOF_ART_COUNTRY_SPECIFICS.ACS_KV_STATUS_DES_ID) FROM TOF_ART_COUNTRY_SPECIFICS "
                   "WHERE (TOF_ART_COUNTRY_SPECIFICS.ACS_ART_ID=TOF_ARTICLES.ART_ID) AND ") +
                     country("TOF_ART_COUNTRY_SPECIFICS.ACS_CTM", o.country) + s(") AS STATUSDES");
    }
    q << s("FROM  TOF_ARTICLES ")
      << s("WHERE (TOF_ARTICLES.ART_ID IN (") + ids + s(")) AND ") + country("TOF_ARTICLES.ART_CTM", o.country);
    return q.join(Cr);
}

} // namespace

namespace EbayArticleQueries {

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

EbayArticleRecords::EbayArticleRecords(EbayCatalogue& catalogue, const EbayReferenceData& reference,
                                       const EbayPrices& prices)
    : m_catalogue(catalogue), m_reference(reference), m_prices(prices), m_texts(std::make_unique<Texts>()) {}

EbayArticleRecords::~EbayArticleRecords() = default;

void EbayArticleRecords::start(const EbayArticleOptions& options) {
    m_options = options;
    m_batch.reset();
    m_texts = std::make_unique<Texts>();
}

CatalogueCursor& EbayArticleRecords::open(int recordset, const QString& sql) {
    CatalogueCursor& rs = m_catalogue.recordset(recordset);
    ++m_queries;
    rs.open(sql);
    return rs;
}

void EbayArticleRecords::prefetch(const QList<qint64>& ids, int mode) {
    if (ids.isEmpty() || !(fullMode(mode) || shortMode(mode)))
        return;
    loadBatch(ids, mode);
}

void EbayArticleRecords::loadBatch(const QList<qint64>& ids, int mode) {
    const EbayArticleOptions& o = m_options;
    const Wants w(o);
    auto b = std::make_unique<Batch>();
    b->mode = modeClass(mode);
    for (qint64 id : ids)
        b->ids.insert(id);
    const QString list = idList(ids);

    {
        const bool full = fullMode(mode);
        const ShortBoxes boxes = shortBoxes(o, mode);
        const bool brands = full ? w.brand : boxes.brand;
        const bool generic = full && (w.systemCategory || w.nameCategory || w.standardCategory);
        Texts& t = *m_texts;
        struct Row {
            qint64 artId;
            Batch::Article a;
            std::optional<qint64> ga, part, status;
        };
        QList<Row> rows;
        QSet<qint64> newDes, newGenerics, newBrands;
        {
            CatalogueCursor& rs = open(3, articleQuery(o, mode, list, generic));
            if (!rs.atEnd()) {
                const Fields f{rs.row()};
                const int artId = f("ARTID"), supId = f("SUPID"), category = f("IDCATEGORY"), part = f("PARTDES"),
                          trade = f("TRADENUMBER"), ean = f("EAN"), status = f("STATUSDES");
                for (; !rs.atEnd(); rs.next()) {
                    const CatalogueRow& r = rs.row();
                    Row row{r.integer(artId), {}, idOf(r, category), idOf(r, part), idOf(r, status)};
                    row.a.supId = r.integer(supId);
                    if (w.category && category >= 0)
                        row.a.gaId = parseInteger(r.text(category));
                    row.a.tradeNumber = text(r, trade);
                    row.a.ean = text(r, ean);
                    for (const std::optional<qint64>& des : {row.part, row.status})
                        if (des && !t.designations.contains(*des))
                            newDes.insert(*des);
                    if (generic && row.ga && !t.generics.contains(*row.ga))
                        newGenerics.insert(*row.ga);
                    if (brands && !t.brands.contains(row.a.supId))
                        newBrands.insert(row.a.supId);
                    rows.append(std::move(row));
                }
            }
        }
        if (!newBrands.isEmpty()) {
            CatalogueCursor& rs = open(3, s("SELECT TOF_SUPPLIERS.SUP_ID, MIN(TOF_SUPPLIERS.SUP_BRAND) FROM "
                                            "TOF_SUPPLIERS WHERE (TOF_SUPPLIERS.SUP_ID IN (") +
                                              idText(newBrands) + s(")) GROUP BY TOF_SUPPLIERS.SUP_ID"));
            for (qint64 id : std::as_const(newBrands))
                t.brands.insert(id, QString());
            for (; !rs.atEnd(); rs.next())
                t.brands[rs.row().integer(0)] = rs.row().text(1);
        }
        if (!newGenerics.isEmpty()) {
            CatalogueCursor& rs = open(3, s("SELECT TOF_GENERIC_ARTICLES.GA_ID, TOF_GENERIC_ARTICLES.GA_DES_ID_ASSEMBLY, "
                                            "TOF_GENERIC_ARTICLES.GA_DES_ID, TOF_GENERIC_ARTICLES.GA_DES_ID_STANDARD "
                                            "FROM TOF_GENERIC_ARTICLES WHERE (TOF_GENERIC_ARTICLES.GA_ID IN (") +
                                              idText(newGenerics) + s("))"));
            for (qint64 id : std::as_const(newGenerics))
                t.generics.insert(id, {});
            for (; !rs.atEnd(); rs.next()) {
                const CatalogueRow& r = rs.row();
                const Texts::Generic g{idOf(r, 1), idOf(r, 2), idOf(r, 3)};
                t.generics[r.integer(0)] = g;
                for (const std::optional<qint64>& des : {g.assembly, g.des, g.standard})
                    if (des && !t.designations.contains(*des))
                        newDes.insert(*des);
            }
        }
        if (!newDes.isEmpty()) {
            CatalogueCursor& rs =
                open(3, s("SELECT TOF_DESIGNATIONS.DES_ID, MIN(TOF_DES_TEXTS.TEX_TEXT) FROM TOF_DES_TEXTS JOIN "
                          "TOF_DESIGNATIONS ON ((TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID) AND "
                          "((TOF_DESIGNATIONS.DES_LNG_ID=") +
                            n(o.language) + s(")) AND (TOF_DESIGNATIONS.DES_ID IN (") + idText(newDes) +
                            s("))) GROUP BY TOF_DESIGNATIONS.DES_ID"));
            for (qint64 id : std::as_const(newDes))
                t.designations.insert(id, QString());
            for (; !rs.atEnd(); rs.next())
                t.designations[rs.row().integer(0)] = rs.row().text(1);
        }
        auto designation = [&](const std::optional<qint64>& id) {
            return id ? t.designations.value(*id) : QString();
        };
        for (Row& row : rows) {
            Batch::Article& a = row.a;
            if (brands)
                a.brandName = t.brands.value(a.supId);
            if (full) {
                a.partName = designation(row.part);
                a.status = designation(row.status);
                if (generic && row.ga) {
                    const Texts::Generic g = t.generics.value(*row.ga);
                    a.systemCategory = designation(g.assembly);
                    a.nameCategory = designation(g.des);
                    a.standardCategory = designation(g.standard);
                }
            }
            b->articles.insert(row.artId, std::move(a));
        }
    }

    if (fullMode(mode)) {
        if (w.replacement) {
            const QString queries[] = {
                QStringList{s("SELECT DISTINCT "), s(" TOF_ART_LOOKUP.ARL_ART_ID AS ARTID, "),
                            s(" TOF_ART_LOOKUP.ARL_DISPLAY_NR AS USERNUMBER"), s("FROM  TOF_ART_LOOKUP "),
                            s("WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") + list +
                                s(")) AND (TOF_ART_LOOKUP.ARL_KIND='2') AND ") +
                                country("TOF_ART_LOOKUP.ARL_CTM", o.country),
                            s("ORDER BY ARTID, USERNUMBER ")}
                    .join(Cr),
                QStringList{s("SELECT DISTINCT "), s("  TOF_SUPERSEDED_ARTICLES.SUA_ART_ID AS ARTID, "),
                            s("  TOF_SUPERSEDED_ARTICLES.SUA_NUMBER AS USERNUMBER "),
                            s("FROM  TOF_SUPERSEDED_ARTICLES"),
                            s("WHERE (TOF_SUPERSEDED_ARTICLES.SUA_ART_ID IN (") + list + s(")) AND ") +
                                country("TOF_SUPERSEDED_ARTICLES.SUA_CTM", o.country),
                            s("ORDER BY ARTID, USERNUMBER ")}
                    .join(Cr)};
            for (const QString& sql : queries) {
                CatalogueCursor& rs = open(3, sql);
                for (; !rs.atEnd(); rs.next())
                    b->replacement[rs.row().integer(0)].append(rs.row().text(1));
            }
        }
        if (w.cross) {
            CatalogueCursor& rs =
                open(3, QStringList{s("SELECT DISTINCT "), s(" TOF_ART_LOOKUP.ARL_ART_ID AS ARTID, "),
                                    s(" (SELECT MIN(TOF_BRANDS.BRA_BRAND) FROM TOF_BRANDS WHERE (TOF_BRANDS.BRA_ID = "
                                      "TOF_ART_LOOKUP.ARL_BRA_ID)) AS BRANDNAME, "),
                                    s(" TOF_ART_LOOKUP.ARL_DISPLAY_NR AS USERNUMBER"), s("FROM  TOF_ART_LOOKUP "),
                                    s("WHERE (TOF_ART_LOOKUP.ARL_ART_ID IN (") + list +
                                        s(")) AND (TOF_ART_LOOKUP.ARL_KIND IN ('3', '4')) AND ") +
                                        country("TOF_ART_LOOKUP.ARL_CTM", o.country),
                                    s("ORDER BY ARTID, USERNUMBER, BRANDNAME ")}
                            .join(Cr));
            for (; !rs.atEnd(); rs.next())
                b->cross[rs.row().integer(0)].append({rs.row().text(1), rs.row().text(2)});
        }
        if (w.criteria) {
            const QStringList q = criteriaQuery(
                "TOF_ARTICLE_CRITERIA", "ACR",
                s("SELECT TOF_ARTICLE_CRITERIA.ACR_ART_ID AS ARTID, TOF_ARTICLE_CRITERIA.ACR_SORT AS CRISORT, "
                  "TOF_DES_TEXTS.TEX_TEXT AS CRITERIATEXT, "),
                s("WHERE ") + country("TOF_ARTICLE_CRITERIA.ACR_CTM", o.country) +
                    s(" AND (TOF_ARTICLE_CRITERIA.ACR_ART_ID IN (") + list + s("))"),
                s("ORDER BY ARTID, CRISORT, CRITERIATEXT, CRITERIAVALUE"), o.language);
            CatalogueCursor& rs = open(3, q.join(Cr));
            // Each name and value once per article, where it first comes in the sort order.
            QSet<QPair<QString, QString>> seen;
            qint64 last = -1;
            for (; !rs.atEnd(); rs.next()) {
                const CatalogueRow& r = rs.row();
                const qint64 id = r.integer(0);
                if (id != last) {
                    seen.clear();
                    last = id;
                }
                const QPair<QString, QString> entry{r.text(2), r.text(3)};
                if (seen.contains(entry))
                    continue;
                seen.insert(entry);
                b->criteria[id].append({entry.first, entry.second});
            }
        }
        if (w.carList) {
            QStringList q{s("SELECT DISTINCT "), s("  TOF_LINK_ART.LA_ART_ID AS ARTID, "),
                          s("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR, "), s("  TOF_DES_TEXTS.TEX_TEXT AS MODELCAR ")};
            q << vehicleJoins(true);
            q << s("WHERE (TOF_LINK_ART.LA_ART_ID IN (") + list + s(")) AND ") +
                     country("TOF_LINK_LA_TYP.LAT_CTM", o.country) + s(" AND ") +
                     country("TOF_LINK_ART.LA_CTM", o.country);
            q << vehicleConditions(o);
            q << s("ORDER BY ARTID, BRANDCAR, MODELCAR");
            CatalogueCursor& rs = open(3, q.join(Cr));
            for (; !rs.atEnd(); rs.next())
                b->cars[rs.row().integer(0)].append({rs.row().text(1), rs.row().text(2)});
        }
    }
    m_batch = std::move(b);
}

void EbayArticleRecords::ClearDataArticle() {
    DataArticle& a = m_article;
    const double start = a.StartPrice, reserve = a.ReservePrice, buyNow = a.BuyItNowPrice;
    const int quantity = a.Quantity;
    a = DataArticle();
    a.StartPrice = start;
    a.ReservePrice = reserve;
    a.BuyItNowPrice = buyNow;
    a.Quantity = quantity;
}

void EbayArticleRecords::ClearDataCars() {
    m_cars = DataCars();
}

void EbayArticleRecords::CopyEbayPriceRow(qint64 artId) {
    const EbayPriceRow r = m_prices.isEmpty() ? EbayPriceRow() : m_prices.row(artId);
    m_article.StartPrice = r.StartPrice;
    m_article.ReservePrice = r.ReservePrice;
    m_article.BuyItNowPrice = r.BuyItNowPrice;
    m_article.Quantity = r.Quantity;
}

void EbayArticleRecords::FillDataArticle(qint64 artId, int mode) {
    ClearDataArticle();
    DataArticle& a = m_article;
    a.ArtId = artId;
    if (!fullMode(mode) && !shortMode(mode))
        return;
    if (!m_batch || m_batch->mode != modeClass(mode) || !m_batch->ids.contains(artId))
        loadBatch({artId}, mode);
    const Batch& b = *m_batch;
    const EbayArticleOptions& o = m_options;
    const auto found = b.articles.constFind(artId);

    if (shortMode(mode)) {
        if (found == b.articles.constEnd())
            return;
        const ShortBoxes boxes = shortBoxes(o, mode);
        a.SupId = found->supId;
        if (boxes.brand)
            a.BrandName = found->brandName;
        if (boxes.trade)
            a.TradeNumber = found->tradeNumber;
        if (boxes.ean)
            a.Ean = found->ean;
        return;
    }

    const Wants w(o);
    EbayTemplateValues& t = m_template;
    const bool tmpl = o.templateRun();
    const QString& newLine = o.inCellNewLine;

    // 2. The article's own values, when it is sold in the country.
    if (found != b.articles.constEnd()) {
        const Batch::Article& r = *found;
        a.SupId = r.supId;
        if (w.category)
            a.EbayCategoryId = EbayReferenceWorkbooks::FindEbayCategoryId(m_reference, r.gaId, o.defaultCategory);
        a.PartName = r.partName;
        if (w.brandStored)
            a.BrandName = r.brandName;
        // Catalogue texts go into the operator's HTML as text, never as markup.
        if (w.brandTemplate)
            t.BrandName = htmlText(r.brandName);
        if (w.tradeStored)
            a.TradeNumber = r.tradeNumber;
        if (w.tradeTemplate)
            t.TradeNumber = htmlText(r.tradeNumber);
        if (w.eanStored)
            a.Ean = r.ean;
        if (w.eanTemplate)
            t.Ean = htmlText(r.ean);
        if (w.status)
            a.StatusProduct = r.status;
        if (w.systemCategory)
            a.NameSystemCategory = r.systemCategory;
        if (w.nameCategory)
            a.NameCategory = r.nameCategory;
        if (w.standardCategory)
            a.NameStandardCategory = r.standardCategory;
    }

    // 3. Replacement numbers: trade numbers, then superseded numbers, not merged.
    if (w.replacement) {
        const bool forTemplate = tmpl && o.templateReplacement;
        for (const QString& number : b.replacement.value(artId)) {
            if (!a.ReplacementNumbers.isEmpty()) {
                a.ReplacementNumbers += o.replacementSeparator;
                if (forTemplate)
                    t.ReplacementNumbers += o.replacementSeparator;
            }
            a.ReplacementNumbers += number;
            if (forTemplate)
                t.ReplacementNumbers += htmlText(number);
        }
    }

    // 4. Cross numbers with their brands.
    if (w.cross) {
        const bool table = tmpl && o.templateCross && !o.templateCrossAsText;
        const bool asText = tmpl && o.templateCross && o.templateCrossAsText;
        for (const Batch::Pair& p : b.cross.value(artId)) {
            QString prefix = o.crossBrand ? p.first : QString();
            if (o.crossDivider)
                prefix += o.crossDividerText;
            if (asText) {
                QString piece = o.crossBrand ? htmlText(p.first) : QString();
                if (o.crossDivider)
                    piece += o.crossDividerText;
                piece += htmlText(p.second);
                t.CrossNumbers = a.CrossNumbers.isEmpty() ? piece : t.CrossNumbers + o.crossSeparator + piece;
            }
            a.CrossNumbers =
                a.CrossNumbers.isEmpty() ? prefix + p.second : a.CrossNumbers + o.crossSeparator + prefix + p.second;
            if (table)
                t.CrossNumbers += s("<tr><td>") + HtmlCellText(htmlText(p.first)) + s("</td><td>") +
                                  HtmlCellText(htmlText(p.second)) + s("</td></tr>") + newLine;
        }
    }

    // 5. Criteria as tagged text.
    if (w.criteria) {
        const QList<Batch::Pair> rows = b.criteria.value(artId);
        const bool table = tmpl && o.templateCriteria && !o.templateCriteriaAsText;
        QString text, titleText, pairs, templateText;
        int count = 0;
        for (const Batch::Pair& p : rows) {
            QString piece;
            if (o.criteriaName)
                piece += p.first;
            if (o.criteriaDivider)
                piece += o.criteriaDividerText;
            piece += p.second;
            if (!isBlankText(text)) {
                text += o.criteriaSeparator;
                templateText += o.criteriaSeparator;
            }
            text += piece;
            if (o.criteriaName)
                templateText += htmlText(p.first);
            if (o.criteriaDivider)
                templateText += o.criteriaDividerText;
            templateText += htmlText(p.second);
            if (o.titleCriteriaOnly) {
                bool listed = false;
                for (const QString& name : o.titleCriteriaNames)
                    if (name.compare(p.first, Qt::CaseInsensitive) == 0) {
                        listed = true;
                        break;
                    }
                if (listed) {
                    if (!isBlankText(titleText))
                        titleText += o.criteriaSeparator;
                    titleText += piece;
                }
            }
            ++count;
            pairs += s("<NameCri#") + n(count) + u'>' + p.first + s("</NameCri#") + n(count) + u'>' + s("<ValCri#") +
                     n(count) + u'>' + p.second + s("</ValCri#") + n(count) + u'>';
            if (table)
                t.Criteria += s("<tr><td>") + HtmlCellText(htmlText(p.first)) + s("</td><td>") +
                              HtmlCellText(htmlText(p.second)) + s("</td></tr>") + newLine;
        }
        if (count > 0)
            a.Criteria = s("<TexTCriInOneCell>") + text + s("</TexTCriInOneCell>") + pairs + s("<CountRowCri>") +
                         n(count) + s("</CountRowCri>") + s("<TextCriForTitle>") +
                         (o.titleCriteriaOnly ? titleText : text) + s("</TextCriForTitle>");
        if (tmpl && o.templateCriteria && o.templateCriteriaAsText)
            t.Criteria = count > 0 ? s("<TexTCriInOneCell>") + templateText + s("</TexTCriInOneCell>") : QString();
    }

    // 6. Vehicles: the template's rows and the list of makes (and models).
    if (w.templateCars)
        templateCarRows(artId);
    if (w.carList) {
        QString list, last;
        bool first = true;
        for (const Batch::Pair& p : b.cars.value(artId)) {
            if (o.modelCar) {
                if (first || p.first != last) {
                    if (!list.isEmpty())
                        list += s(", ");
                    list += p.first + u' ' + p.second;
                    last = p.first;
                } else {
                    list += u' ' + p.second;
                }
            } else if (first || p.first != last) {
                if (!list.isEmpty())
                    list += s(", ");
                list += p.first;
                last = p.first;
            }
            first = false;
        }
        a.CarUse = list;
    }

    // 7. Description: eBay's description frame and the banner.
    if (w.description) {
        QString url = o.serviceUrl;
        if (o.urlItemId)
            url += o.urlItemIdText + n(m_prices.EbayItemIdOf(artId));
        if (o.urlCategory)
            url += o.urlCategoryText + n(a.EbayCategoryId);
        if (o.urlArtId)
            url += o.urlArtIdText + n(a.ArtId);
        if (o.urlBrandId)
            url += o.urlBrandIdText + n(a.SupId);
        if (o.urlBrandName)
            url += o.urlBrandNameText + QString::fromLatin1(QUrl::toPercentEncoding(a.BrandName));
        if (o.urlMore)
            url += o.urlMoreText;
        QString desc = url;
        if (!isBlankText(url)) {
            auto attr = [](const char* name, const QString& value) { return u' ' + s(name) + s("=\"") + value + u'"'; };
            desc = s("<iframe") + attr("id", o.frameId) + attr("height", o.frameHeight) + attr("width", o.frameWidth) +
                   attr("marginheight", o.frameMarginHeight) + attr("marginwidth", o.frameMarginWidth) +
                   attr("frameborder", o.frameBorder) + attr("src", url) + attr("title", o.frameTitle) +
                   s("></iframe>");
        }
        const QString banner = s("<P align=\"center\"><a href=\"") + o.bannerLink + s("\"><IMG border=0 src=\"") +
                               o.bannerPicture + s("\"></a></P>");
        a.Description = isBlankText(desc) ? banner : desc + banner;
    }

    // 8. Item specifics.
    if (w.itemSpecifics) {
        QString entries;
        auto entry = [&](const QString& name, const QString& value) {
            entries += s("<NameValueList><Name><![CDATA[") + cdataText(name) + s("]]></Name><Value><![CDATA[") +
                       cdataText(value) + s("]]></Value><Source>ItemSpecific</Source></NameValueList>");
        };
        if (o.specArtId)
            entry(o.nameArtId, n(a.ArtId));
        if (o.specBrand)
            entry(o.nameBrand, a.BrandName);
        if (o.specTradeNumber)
            entry(o.nameTradeNumber, a.TradeNumber);
        if (o.specReplacement)
            entry(o.nameReplacement, a.ReplacementNumbers);
        if (o.specEan)
            entry(o.nameEan, a.Ean);
        if (o.specStatus)
            entry(o.nameStatus, a.StatusProduct);
        if (o.specSystemCategory)
            entry(s("Shop System category"), a.NameSystemCategory);
        if (o.specCross)
            entry(o.nameCross, a.CrossNumbers);
        if (o.specCriteria && !a.Criteria.isEmpty()) {
            if (o.specCriteriaInOneEntry) {
                entry(o.nameCriteria, EbayCriteriaText::oneCell(a.Criteria));
            } else {
                const int count =
                    parseInteger(ExtractBetween(a.Criteria, s("<CountRowCri>"), s("</CountRowCri>"))).value_or(0);
                for (int i = 1; i <= count; ++i)
                    entry(EbayCriteriaText::name(a.Criteria, i), EbayCriteriaText::value(a.Criteria, i));
            }
        }
        for (const auto& [key, value] : o.extraSpecifics) {
            if (isBlankText(key))
                continue;
            QString first = value;
            for (const auto& [k, v] : o.extraSpecifics)
                if (k == key) {
                    first = v;
                    break;
                }
            entry(key, first);
        }
        a.ItemSpecifics = isBlankText(entries) ? QString() : s("<ItemSpecifics>") + entries + s("</ItemSpecifics>");
    }
}

void EbayArticleRecords::templateCarRows(qint64 artId) {
    const EbayArticleOptions& o = m_options;
    QStringList types;
    {
        CatalogueCursor& rs = open(3, QStringList{s("SELECT  "), s(" TOF_LINK_LA_TYP.LAT_TYP_ID "),
                                                  s("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = "
                                                    "TOF_LINK_LA_TYP.LAT_LA_ID)"),
                                                  s("WHERE ") + country("TOF_LINK_LA_TYP.LAT_CTM", o.country) +
                                                      s(" AND ") + country("TOF_LINK_ART.LA_CTM", o.country) +
                                                      s(" AND (TOF_LINK_ART.LA_ART_ID = ") + n(artId) + u')',
                                                  s("GROUP BY TOF_LINK_LA_TYP.LAT_TYP_ID")}
                                          .join(Cr));
        for (; !rs.atEnd(); rs.next())
            types << n(rs.row().integer(0));
    }
    const QString list = types.isEmpty() ? s("0") : types.join(s(", "));
    QStringList q{s("SELECT DISTINCT "), s("  TOF_TYPES.TYP_ID AS TYPID, "), s("  TOF_TYPES.TYP_SORT AS TYPSORT, "),
                  s("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR, "), s("  TOF_DES_TEXTS.TEX_TEXT AS MODELCAR ")};
    q << vehicleJoins(false) << s("WHERE (TOF_TYPES.TYP_ID IN (") + list + s("))") << vehicleConditions(o)
      << s("ORDER BY BRANDCAR, MODELCAR, TYPSORT");
    QList<qint64> rows;
    {
        CatalogueCursor& rs = open(3, q.join(Cr));
        for (; !rs.atEnd(); rs.next())
            rows << rs.row().integer(0);
    }
    const int cap = parseInteger(o.templateCarRows).value_or(100);
    const QString& nl = o.inCellNewLine;
    int count = 0;
    for (qint64 typ : rows) {
        FillDataCars(typ, 0, 0);
        const DataCars& c = m_cars;
        if (isBlankText(c.ModelAuto))
            continue;
        ++count;
        QString& out = m_template.CarUse;
        out += s("<tr>") + nl;
        auto cell = [&](const QString& v) { out += s("<td>") + HtmlCellText(htmlText(v)) + s("</td>") + nl; };
        if (o.carKType)
            cell(n(c.TypId));
        if (o.carMake)
            cell(c.BrandCar);
        if (o.carModel)
            cell(c.ModelAuto);
        if (o.carVariant)
            cell(c.VariantCar);
        if (o.carBody)
            cell(c.BodyType);
        if (o.carType)
            cell(c.CarType);
        if (o.carYear) {
            cell(c.TypeStart);
            cell(c.TypeStop);
        }
        if (o.carEngine)
            cell(c.Engine);
        out += s("</tr>") + nl;
        if (count > cap)
            break;
    }
}

void EbayArticleRecords::FillDataCars(qint64 typId, qint64 artId, int mode) {
    ClearDataCars();
    DataCars& c = m_cars;
    c.TypId = typId;
    c.ArtId = artId;
    const EbayArticleOptions& o = m_options;
    if (mode == 0 || mode == 1) {
        CatalogueCursor& rs =
            open(4, EbayVehicleRows::query(o, s(" AND (TOF_TYPES.TYP_ID = ") + n(typId) + u')'));
        if (!rs.atEnd())
            EbayVehicleRows(rs.row()).fill(o, rs.row(), c);
    }
    if (mode == 2 || mode == 1) {
        const QStringList q = criteriaQuery(
            "TOF_LA_CRITERIA", "LAC", s("SELECT  DISTINCT \r    TOF_DES_TEXTS.TEX_TEXT AS CRITERIANAME, "),
            s("WHERE ") + country("TOF_LA_CRITERIA.LAC_CTM", o.country) +
                s(" AND (TOF_LA_CRITERIA.LAC_LA_ID = (SELECT MIN(TOF_LINK_LA_TYP.LAT_LA_ID) FROM TOF_LINK_LA_TYP "
                  "WHERE ") +
                country("TOF_LINK_LA_TYP.LAT_CTM", o.country) + s(" AND (TOF_LINK_LA_TYP.LAT_TYP_ID = ") + n(typId) +
                s(") AND (TOF_LINK_LA_TYP.LAT_LA_ID IN (SELECT TOF_LINK_ART.LA_ID FROM TOF_LINK_ART WHERE "
                  "(TOF_LINK_ART.LA_ART_ID = ") +
                n(artId) + s(") AND ") + country("TOF_LINK_ART.LA_CTM", o.country) + s("))))"),
            s("ORDER BY TOF_LA_CRITERIA.LAC_SORT"), o.language);
        CatalogueCursor& rs = open(4, q.join(Cr));
        const QString separator = o.noteSeparatorText ? o.noteSeparator : s("\n");
        QString note;
        bool first = true;
        for (; !rs.atEnd(); rs.next()) {
            const QString piece = rs.row().text(0) + o.noteNameValue + u' ' + rs.row().text(1);
            note += first ? piece : separator + u' ' + piece;
            first = false;
        }
        c.Note = note;
    }
}

QString EbayVehicleRows::query(const EbayArticleOptions& o, const QString& typeCondition) {
    QStringList q{s("SELECT DISTINCT "), s("  TOF_TYPES.TYP_ID AS TYPID, "), s("  TOF_MANUFACTURERS.MFA_BRAND AS BRANDCAR "),
                  s(" , ") + CountryDesignationText(s("TOF_MODELS.MOD_CDS_ID"), o.language, o.country, 1) +
                      s(" AS MODELAUTO"),
                  s(" , ") + CountryDesignationText(s("TOF_TYPES.TYP_MMT_CDS_ID"), o.language, o.country, 2) +
                      s(" AS VARIANTCAR")};
    if (o.modelYears)
        q << s(" , TOF_MODELS.MOD_PCON_START AS MODELSTART, TOF_MODELS.MOD_PCON_END AS MODELEND ");
    q << s(" , CASE WHEN ") + DesignationText(s("TOF_TYPES.TYP_KV_BODY_DES_ID"), o.language, 3) + s(" IS NULL THEN ") +
             DesignationText(s("TOF_TYPES.TYP_KV_MODEL_DES_ID"), o.language, 4) + s(" ELSE ") +
             DesignationText(s("TOF_TYPES.TYP_KV_BODY_DES_ID"), o.language, 3) + s(" END AS BODYTYPE")
      << s(" , ") + CountryDesignationText(s("TOF_TYPES.TYP_CDS_ID"), o.language, o.country, 5) + s(" AS CARTYPE")
      << s(" ,  TOF_TYPES.TYP_CCM AS KUBSM, TOF_TYPES.TYP_HP_FROM AS LS, TOF_TYPES.TYP_KW_FROM AS KW ")
      << s(" ,  TOF_TYPES.TYP_PCON_START AS TYPESTART, TOF_TYPES.TYP_PCON_END AS TYPESTOP ");
    if (o.fuel)
        q << s(" , ") + DesignationText(s("TOF_TYPES.TYP_KV_FUEL_DES_ID"), o.language, 6) + s(" AS FUEL");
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

EbayVehicleRows::EbayVehicleRows(const CatalogueRow& first) {
    auto index = [&](const char* name) { return first.indexOf(QByteArrayView(name)); };
    m_typId = index("TYPID");
    m_brand = index("BRANDCAR");
    m_model = index("MODELAUTO");
    m_variant = index("VARIANTCAR");
    m_modelStart = index("MODELSTART");
    m_modelEnd = index("MODELEND");
    m_body = index("BODYTYPE");
    m_type = index("CARTYPE");
    m_ccm = index("KUBSM");
    m_hp = index("LS");
    m_kw = index("KW");
    m_start = index("TYPESTART");
    m_stop = index("TYPESTOP");
    m_fuel = index("FUEL");
}

qint64 EbayVehicleRows::typId(const CatalogueRow& r) const {
    return r.integer(m_typId);
}

void EbayVehicleRows::fill(const EbayArticleOptions& o, const CatalogueRow& r, DataCars& c) const {
    c.BrandCar = text(r, m_brand);
    c.ModelAuto = text(r, m_model);
    c.VariantCar = text(r, m_variant);
    c.TypeStart = text(r, m_start);
    c.TypeStop = text(r, m_stop);
    const QString body = text(r, m_body);
    if (o.modelYears && !isBlankText(c.VariantCar))
        c.VariantCar += s(" [") + text(r, m_modelStart).left(4) + s(" - ") + text(r, m_modelEnd).left(4) + u']';
    if (o.bodyAfterVariant && !isBlankText(c.VariantCar))
        c.VariantCar += u' ' + body;
    c.BodyType = body;
    c.CarType = text(r, m_type);
    c.Engine = text(r, m_ccm) + s("ccm ") + text(r, m_hp) + s("HP ") + text(r, m_kw) + s("KW");
    if (o.fuel && !isBlankText(c.Engine))
        c.Engine += s(" (") + text(r, m_fuel) + u')';
}
