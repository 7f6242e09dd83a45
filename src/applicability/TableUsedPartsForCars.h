#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class CatalogueCursor;
class CataloguePrices;
class WindowRows;
struct ExportContext;
struct ExportRunEntry;

// The parts-for-cars table "TableUsedPartsForCars": for every ticked vehicle brand, every type of
// that brand in the export country and every article linked to it, one row.

// A vehicle brand of CheckListBox2.
struct BrandItem {
    qint64 id = 0; // MFA_ID
    QString text;
    bool ticked = false;
};

// Options of the "TableUsedPartsForCars" page, raw control values, read once when the run starts.
struct UsedPartsForCarsOptions {
    QString rowsPerPart = QStringLiteral("1000000");    // Edit11
    bool byCar = true;                                  // RadioButton7
    bool shop = false;                                  // CheckBox126
    bool perBrand = true;                               // CheckBox7
    bool prices = false;                                // CheckBox175
    bool carInfo = false;                               // CheckBox12
    bool criteria = false;                              // CheckBox13
    bool cross = false;                                 // CheckBox14
    bool userNumbers = false;                           // CheckBox15
    bool originalNumbers = false;                       // CheckBox16
    bool nonOriginalNumbers = false;                    // CheckBox17
    bool crossInOneCell = true;                         // CheckBox46
    bool termsOfUse = false;                            // CheckBox50
    bool imageName = false;                             // CheckBox62
    bool passengerOnly = false;                         // RadioButton18
    bool commercialOnly = false;                        // RadioButton19
    QList<BrandItem> brands;                            // CheckListBox2 (MFA_ID)
    QList<CatalogueSql::SelectionItem> groups;          // CheckListBox3 (STR_ID)
    QList<CatalogueSql::SelectionItem> partBrands;      // CheckListBox6 (SUP_ID)
    bool onlyGenericArticles = false;                   // CheckBox70
    QList<CatalogueSql::SelectionItem> genericArticles; // TntCheckListBox19 (GA_ID)

    bool anyCrossKind() const { return userNumbers || originalNumbers || nonOriginalNumbers; }
    bool crossCell() const { return cross && anyCrossKind() && crossInOneCell; }
    bool crossAtEnd() const { return cross && anyCrossKind() && !crossInOneCell; }
};

// The id lists of the three filters, built once: empty when the filter does not apply.
struct UsedPartsFilters {
    QString groups, partBrands, genericArticles;
};
UsedPartsFilters usedPartsFilters(const UsedPartsForCarsOptions& o);

QByteArray usedPartsForCarsHeader(const UsedPartsForCarsOptions& o);

// The vehicle types of one brand, one row each: TYP_ID, brand, model, type, body, years, kW, hp,
// cm³, cylinders, valves, doors, tank, maximum weight.
QString usedPartsVehicleQuery(const UsedPartsForCarsOptions& o, qint64 mfaId, int language, int country);
// The parts of one vehicle type, as the table is defined per type (the benchmark's reference).
QString usedPartsTypeQuery(const UsedPartsFilters& f, qint64 typId, int language, int country);
// The same for every type of a brand in one result: the vehicle query's fifteen columns, then the
// parts columns, in the order the vehicle query and the per-type queries give them one after the
// other.
QString usedPartsBrandQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int language,
                            int country);

// The table's brand query: the four ids of each row only, in the order of the query above; the
// texts come from the three queries below, read once per brand or run.
QString usedPartsBrandIdsQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId, int country);
// The same rows unsorted and perhaps repeated: the linkages read in their stored order, tested
// against the brand's types, in place of one index search per type.
QString usedPartsBrandIdsScanQuery(const UsedPartsForCarsOptions& o, const UsedPartsFilters& f, qint64 mfaId,
                                   int country);
// Whether a brand's linkages are read in one pass over the table: when it has at least one in
// LinkageScanShare of the export country's vehicle types (below that a search per type reads
// less). False when the counts cannot be read.
constexpr int LinkageScanShare = 50;
bool scansLinkages(CatalogueCursor& q, qint64 mfaId, int country);
// Conditions parting that pass into about `parts` ranges of the linkage table's rows (SQLite's
// rowid), to be read side by side: " AND (...)" each. None when the range cannot be read.
QStringList linkageRowRanges(CatalogueCursor& q, int parts);
// The rows of the scan query, sorted and each once, as the ids query gives them; false (the rows
// left empty) when a field is not an integer in its plain text, so that the ids query is read
// instead. Throws what the cursor throws. `kept`, when given, gets the same rows as integers.
using UsedPartsIds = std::array<qint64, 4>; // TYP_ID, GA_ID, ART_ID, LA_ID
bool readUsedPartsBrandIds(CatalogueCursor& q, const QString& scanSql, WindowRows& rows,
                           std::vector<UsedPartsIds>* kept = nullptr);
// The same rows as integers only, with the names of their fields.
bool readUsedPartsBrandIds(CatalogueCursor& q, const QString& scanSql, std::vector<UsedPartsIds>& ids,
                           QByteArrayList& names);
// ART_ID, brand, first search code, article number, name, EAN, user number of the articles of an
// SQL list or sub-select.
QString usedPartsArticleTextsQuery(const QString& articles, int language, int country);
// The six texts that query gives for an article (brand to user number), untrimmed.
using UsedPartsArticleTexts = std::array<QString, 6>;
// The same texts of the articles of an id list without a sub-select per article: the articles'
// columns, their look-up numbers and the designations of their names, each grouped by the
// catalogue, so that the least of several texts is the catalogue's own choice. Throws what the
// cursor throws.
QHash<qint64, UsedPartsArticleTexts> readUsedPartsArticleTexts(CatalogueCursor& q, const QString& ids,
                                                               const QHash<qint64, QString>& suppliers, int language,
                                                               int country);
// Every supplier's brand by SUP_ID, for the texts above.
QHash<qint64, QString> usedPartsSuppliers(CatalogueCursor& q);
// Every brand of the look-up rows by BRA_ID, as UTF-8; a NULL brand is left out.
QHash<qint64, QByteArray> usedPartsCrossBrands(CatalogueCursor& q);
// The same article texts, with the cross numbers of `crossKinds` ("'2', '3'" ...) as one text of
// lines per article, as articleCrossQuery() gives them, from one read of the articles' look-up
// rows: numbers and cross numbers are worked out here from the rows in the catalogue's scan
// order, which only SQLite's is known. Throws what the cursor throws.
struct UsedPartsArticleLookups {
    QHash<qint64, UsedPartsArticleTexts> texts;
    QHash<qint64, QString> cross;
};
UsedPartsArticleLookups readUsedPartsArticleLookups(CatalogueCursor& q, const QString& ids,
                                                    const QHash<qint64, QString>& suppliers,
                                                    const QHash<qint64, QByteArray>& brands, int language, int country,
                                                    const QString& crossKinds);
// The criteria lines of each article of an id list, as articleCriteriaQuery() gives them, from
// its rows without their designation sub-selects (SQLite's order of equal sorts). Throws what the
// cursor throws.
QHash<qint64, QString> readUsedPartsCriteria(CatalogueCursor& q, const QString& ids, int language, int country);
// GA_ID and the four texts of every generic article.
QString usedPartsGenericArticleTextsQuery(int language);

// Queries sent beside the main ones (for the benchmark).
struct UsedPartsCounters {
    int types = 0;
    int lookupQueries = 0;
    int rowsBuiltOnReaders = 0; // rows whose lines the reader of their brand built
};

// The table's declaration with its run state (look-ups, caches); language and country as the run
// has them.
TableExport<UsedPartsForCarsOptions> usedPartsForCarsTable(const UsedPartsForCarsOptions& o, int language, int country,
                                                           std::shared_ptr<UsedPartsCounters> counters = {},
                                                           std::shared_ptr<const CataloguePrices> prices = {});

// The exporter: list checks, the price cache, then the table. Failures end up in the export log;
// the stop flag is set only when the operator says so.
void ExportTableUsePartsForCars_TYP_ID(const UsedPartsForCarsOptions& o, ExportContext& ctx, int language, int country,
                                       std::shared_ptr<UsedPartsCounters> counters = {});

// Item 8 in the vehicle mode without the shop table.
ExportMode usedPartsForCarsMode();
inline constexpr TableKey<UsedPartsForCarsOptions> TableUsedPartsForCarsKey{"TableUsedPartsForCars"};
