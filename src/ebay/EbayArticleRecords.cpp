#include "ebay/EbayArticleRecords.h"

#include "catalogue/CatalogueCursor.h"
#include "common/TextHelpers.h"
#include "ebay/EbayArticleRecordParts.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceWorkbooks.h"
#include "run/ExportText.h"
#include "site/SiteFiles.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

using namespace EbayRecordParts;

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
