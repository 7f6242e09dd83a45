#pragma once

// The query pieces and the options' combinations the files of the article records share.

#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "ebay/EbayArticleRecords.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace EbayRecordParts {

using CatalogueSql::CountryDesignationText;
using CatalogueSql::CountryTest;
using CatalogueSql::DesignationText;

inline const QChar Cr = u'\r';

inline QString n(qint64 v) {
    return QString::number(v);
}

inline QString s(const char* text) {
    return QString::fromLatin1(text);
}

inline QString country(const char* column, int c) {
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
inline ShortBoxes shortBoxes(const EbayArticleOptions& o, int mode) {
    if (mode == 2)
        return {o.imagesBrand, o.imagesTradeNumber, o.imagesEan};
    return {o.usedPartsBrand, o.usedPartsTradeNumber, o.usedPartsEan};
}

inline bool fullMode(int mode) {
    return mode == 1 || mode == 4;
}
inline bool shortMode(int mode) {
    return mode == 2 || mode == 3;
}
// Modes that read the same.
inline int modeClass(int mode) {
    return fullMode(mode) ? 1 : mode;
}

QString idList(const QList<qint64>& ids);

// The vehicle query's models, makers and model names of the types; for an article's vehicles the
// walk starts at its links, so the engine never scans every type.
QStringList vehicleJoins(bool fromLinks);
QStringList vehicleConditions(const EbayArticleOptions& o);

// The criteria joins of an article or a linkage: the value's key text, else the value itself;
// both designations without a language or in the window's.
QStringList criteriaQuery(const char* table, const char* prefix, const QString& head, const QString& where,
                          const QString& order, int language);

// Field indexes of a result, found once.
struct Fields {
    const CatalogueRow& row;
    int operator()(const char* name) const { return row.indexOf(QByteArrayView(name)); }
};

inline QString text(const CatalogueRow& r, int index) {
    return index < 0 ? QString() : r.text(index);
}

inline std::optional<qint64> idOf(const CatalogueRow& r, int index) {
    if (index < 0 || r.isNull(index))
        return std::nullopt;
    return r.integer(index);
}

QString idText(const QSet<qint64>& ids);

// The article's own query as the records run it: the ids of its designations, generic article and
// brand rather than their texts, which come from the run's text cache.
QString articleQuery(const EbayArticleOptions& o, int mode, const QString& ids, bool wantsGeneric);

} // namespace EbayRecordParts
