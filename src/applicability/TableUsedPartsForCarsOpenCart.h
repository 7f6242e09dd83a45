#pragma once

#include "applicability/PriceListTable.h"
#include "applicability/ShopCells.h"
#include "catalogue/CatalogueSql.h"
#include "export/engine/ExportRun.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogueCursor;
struct ExportContext;
struct ExportRunEntry;

// The shop product table "TableUsedPartsForCarsOPENCART": per ticked vehicle brand, type and
// linked article one product row (or one row per stock location and own article of the price
// lists), with its category path, picture, description, keywords and tags.

struct OpenCartBrand {
    qint64 id = 0; // MFA_ID
    QString text;
    bool ticked = false;
};

struct OpenCartOptions {
    bool byCar = true;                                  // RadioButton7
    bool shop = false;                                  // CheckBox126
    QString rowsPerPart = QStringLiteral("1000000");    // Edit11
    bool perBrand = true;                               // CheckBox7
    bool passengerOnly = false;                         // RadioButton18
    bool commercialOnly = false;                        // RadioButton19
    QList<OpenCartBrand> brands;                        // CheckListBox2
    QList<CatalogueSql::SelectionItem> groups;          // CheckListBox3
    QList<CatalogueSql::SelectionItem> partBrands;      // CheckListBox6
    QList<CatalogueSql::SelectionItem> genericArticles; // TntCheckListBox19
    bool onlyGenericArticles = false;                   // CheckBox70
    bool carInfo = false;                               // CheckBox12
    bool criteria = false;                              // CheckBox13
    bool terms = false;                                 // CheckBox50
    bool cross = false;                                 // CheckBox14
    bool tradeNumbers = false;                          // CheckBox15
    bool originalNumbers = false;                       // CheckBox16
    bool otherNumbers = false;                          // CheckBox17
    bool cataloguePrice = false;                        // CheckBox175
    bool sku = true;                                    // CheckBox128
    QString separator = QStringLiteral("\\");           // Edit70
    bool assemblyGroup = true;                          // CheckBox168
    bool nameWithCode = true;                           // CheckBox144
    bool image = false;                                 // CheckBox130
    ShopCells::PictureOptions picture;                  // Edit71, CheckBox129, RadioButton39/40/44, Edit75
    bool html = true;                                   // CheckBox141
    QString criteriaHeading;                            // Edit81
    QString termsHeading;                               // Edit82
    QString crossHeading;                               // Edit83
    bool ean = true;                                    // CheckBox145
    bool status = true;                                 // CheckBox139
    QString statusValue;                                // Edit84
    bool priceLists = false;                            // CheckBox127
    bool stockStatus = true;                            // CheckBox146
    QString stockStatusValue;                           // Edit85
    bool subtract = true;                               // CheckBox150
    QString subtractValue;                              // Edit86
    bool taxClass = true;                               // CheckBox152
    QString taxClassValue;                              // Edit88
    QStringList priceListPaths;                         // ListBox16
    PriceListColumnNames columns;                       // Edit89 to Edit103
};

QByteArray openCartHeader(const OpenCartOptions& o);

// Fields of a vehicle-type line, trimmed.
struct OpenCartType {
    QString id, brand, model, type, body, fromYear, toYear, kw, hp, ccm, modelFrom, modelTo;
};
// Fields of a parts line, trimmed.
struct OpenCartPart {
    QString artId, brand, code1, code2, name, ean, gaId, gaName, gaStandard, gaAssembly, gaIntended, laId;
};

// Brand, model with its years, type with its figures and years (engine codes and body with
// CheckBox12), product group, part name; levels joined by Edit70.
QString openCartCategory(const OpenCartOptions& o, const OpenCartType& t, const QString& engineCodes,
                         const OpenCartPart& p);
// The three texts ("<label>[=>]<value>" lines) as HTML tables or plain text under their headings.
QString openCartDescription(const OpenCartOptions& o, const QString& criteria, const QString& terms,
                            const QString& cross);
QString openCartTags(const OpenCartOptions& o, const OpenCartPart& p, const QString& cross);

// What the rows of one article are made of besides the options.
struct OpenCartArticle {
    OpenCartType type;
    OpenCartPart part;
    QString engineCodes;
    QString criteria, terms, cross;
    QString cataloguePrice;            // PriceText of the article (CheckBox175)
    const _PriceList* stock = nullptr; // the article's element of the merged price lists
    QDate today;
    QString opener; // TextCellOpener
};
// The main row, or with price lists one row per location and per own article; lines without
// their line ends, 8-bit text.
QList<QByteArray> openCartRows(const OpenCartOptions& o, const OpenCartArticle& a);

// The catalogue's queries.
QString openCartTypeQuery(const OpenCartOptions& o, qint64 mfaId, int language, int country);
QString openCartPartsQuery(const OpenCartOptions& o, qint64 typId, int language, int country);

// The article's criteria as "<name>[=>]<value>" lines joined by line feeds, each line trimmed as a
// whole; empty when they cannot be read.
QString openCartCriteria(CatalogueCursor& q, qint64 artId, int language, int country);

// The exporter; failures end up in the export log, the stop flag is set only when the operator
// says so.
void ExportTableUsePartsForCars_TYP_ID_OPENCART(const OpenCartOptions& o, ExportContext& ctx, int language,
                                                int country);

// Item 8 in the vehicle mode with CheckBox126.
ExportMode openCartMode();
inline constexpr TableKey<OpenCartOptions> TableUsedPartsForCarsOpenCartKey{"TableUsedPartsForCarsOPENCART"};
