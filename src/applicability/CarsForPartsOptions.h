#pragma once

#include "catalogue/CatalogueSql.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogueRow;
struct ExportContext;

// One item of the part-brand list: the tables walk them in list order.
struct PartBrandItem {
    qint64 id = 0; // SUP_ID
    QString text;
    bool ticked = false;
};

// The "TableUsedPartsForCars" page as the cars-for-parts tables and their CRM variants read it,
// raw control values, read once when the run starts (the page is locked meanwhile).
struct CarsForPartsOptions {
    enum class VehicleKind { All, Passenger, Commercial };

    bool perPart = false;                               // RadioButton8
    bool crm = false;                                   // CheckBox105
    bool crm2 = false;                                  // CheckBox166
    QString rowsPerPart = "1000000";                    // Edit11, raw
    bool filePerBrand = true;                           // CheckBox7
    bool withoutVehicles = true;                        // CheckBox49
    bool prices = false;                                // CheckBox175
    bool imageName = true;                              // CheckBox62
    bool criteria = false;                              // CheckBox13
    bool terms = false;                                 // CheckBox50
    bool cross = false;                                 // CheckBox14
    bool crossUser = false;                             // CheckBox15, kind '2'
    bool crossOriginal = false;                         // CheckBox16, kind '3'
    bool crossNonOriginal = false;                      // CheckBox17, kind '4'
    bool crossInOneCell = true;                         // CheckBox46
    bool vehicleInfo = false;                           // CheckBox12
    VehicleKind kind = VehicleKind::All;                // RadioButton17 / 18 / 19
    QList<CatalogueSql::SelectionItem> makers;          // CheckListBox2 (MFA_ID)
    QList<CatalogueSql::SelectionItem> groups;          // CheckListBox3 (STR_ID)
    QList<PartBrandItem> brands;                        // CheckListBox6 (SUP_ID)
    bool onlyGenericArticles = false;                   // CheckBox70
    QList<CatalogueSql::SelectionItem> genericArticles; // TntCheckListBox19 (GA_ID)

    // "'2', '3'" in that order; empty when no kind is ticked.
    QString crossKinds() const;
    // Cross numbers are written at all: the box and at least one kind.
    bool crossWanted() const { return cross && !crossKinds().isEmpty(); }
};

// The IN lists of the three selection lists; an all-ticked list filters nothing.
struct CarsForPartsFilters {
    CatalogueSql::InList groups, makers, genericArticles;
};
CarsForPartsFilters carsForPartsFilters(const CarsForPartsOptions& o);

// The list checks every cars-for-parts table makes before it logs anything; false after the
// message box.
bool checkCarsForPartsLists(const CarsForPartsOptions& o, ExportContext& ctx);

// Catalogue texts as the tables write them: 8-bit, CR, LF, TAB and NUL turned into blanks (the
// tables join fields into lines), trimmed.
QByteArray flatField(const CatalogueRow& row, int index);
// The same untrimmed, for fields joined into a line that is trimmed as a whole.
QByteArray flatRawField(const CatalogueRow& row, int index);
// Upper case in the ANSI code page, byte by byte; a byte without an upper form stays.
QByteArray ansiUpper(const QByteArray& ansiText);

// The SQL texts of the tables, lines joined by carriage returns.
namespace CarsForPartsSql {
// "(<column> SUBRANGE(<country> CAST INTEGER) =1)".
QString country(const QString& column, int country);
// The vehicle-kind conditions, each " AND (...)" on a line of its own.
QStringList vehicleKind(CarsForPartsOptions::VehicleKind kind, int country);

// The articles of one part brand: N1 (ART_ID), N2, N3, N4 (EAN), N5 (search number), BRAND,
// USERNUMBER; the k-type list table leaves out N4 and N5.
enum class PartsShape { CarsForParts, KTypeList, KTypeColumns };
QString partsQuery(PartsShape shape, const CarsForPartsFilters& f, qint64 supId, int language, int country);
// The criteria of one article: name and value.
QString criteriaQuery(qint64 artId, int language, int country);
// The cross numbers of one article: brand and number.
QString crossQuery(qint64 artId, const QString& kinds, int country);
// The vehicle types of one article, one id a row, in the order the catalogue groups them.
QString typesQuery(qint64 artId, const CarsForPartsOptions& o, const CarsForPartsFilters& f, int country);
} // namespace CarsForPartsSql
