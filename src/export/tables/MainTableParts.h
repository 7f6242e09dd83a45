#pragma once

#include "catalogue/CatalogueSql.h"
#include "export/ArticleTexts.h"
#include "export/engine/ExportTableFile.h"
#include "export/engine/TableExport.h"
#include "run/ExportError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <vector>

class CatalogueCursor;
class CatalogueRow;
class CellLook;
struct ExportContext;
struct ExportRunEntry;

// Shop (OpenCart) options of the "MainTableParts" page, raw control values.
struct ShopPartsOptions {
    bool withSku = true;            // CheckBox158
    bool nameWithNumber = true;     // CheckBox163
    bool withImage = false;         // CheckBox159
    QString imageUrl = "http://";   // Edit106
    bool imageInBrandFolder = true; // CheckBox160
    enum class ImageName { Hex, Number, ArticleId };
    ImageName imageName = ImageName::ArticleId; // RadioButton45 / 46 / 47
    QString imageFormat = "jpg";                // Edit107
    bool htmlDescription = true;                // CheckBox161
    QString criteriaHeading;                    // Edit109
    QString crossHeading;                       // Edit108
    bool withUpc = true;                        // CheckBox164
    bool withStatus = true;                     // CheckBox162
    QString status = "1";                       // Edit110
};

// Options of the "MainTableParts" page, read once when the run starts (the page is locked).
struct PartsOptions {
    QString rowsPerPart;                                // Edit9, raw
    bool withCriteria = true;                           // CheckBox27
    bool criteriaAsFile = false;                        // CheckBox119 (looked at only with CheckBox27)
    bool shop = false;                                  // CheckBox153
    bool withImageName = false;                         // CheckBox5
    bool withAdditionalName = true;                     // CheckBox172
    bool withCross = true;                              // CheckBox154
    CrossKinds crossKinds;                              // CheckBox155, CheckBox156, CheckBox157
    bool withPrices = false;                            // CheckBox171
    bool onlyBrands = false;                            // CheckBox18
    QList<CatalogueSql::SelectionItem> brands;          // CheckListBox5 (SUP_ID)
    bool onlyGroups = false;                            // CheckBox23
    QList<CatalogueSql::SelectionItem> groups;          // CheckListBox9 (STR_ID)
    bool onlyGenericArticles = false;                   // CheckBox69
    QList<CatalogueSql::SelectionItem> genericArticles; // TntCheckListBox17 (GA_ID)
    ShopPartsOptions shopOptions;

    bool criteriaLines() const { return withCriteria && criteriaAsFile; }
    bool criteriaColumn() const { return withCriteria && !criteriaAsFile; }
};

// The IN filters of the three lists, built once per run.
struct PartsFilters {
    CatalogueSql::InList brands, groups, genericArticles;
};
PartsFilters partsFilters(const PartsOptions& o);

// 500 with the brand filter (it leaves fewer rows per window), else 200; a window spans width + 1 ids.
int partsWindowWidth(const PartsFilters& f);

// The articles of lo..hi (inclusive), fields N1 (ART_ID), N2, N3, N4, N5, BRAND, STATUSPRODUCT,
// BRANDID, ADDITIONALNAME, USERNUMBER in that order.
QString partsWindowQuery(const PartsFilters& f, int language, int country, qint64 lo, qint64 hi);
// The same rows of lo..hi in the same order, with the article's own columns only: N1 (ART_ID), N2,
// COMPLETE_DES_ID, BRANDID, DES_ID. The fields the texts query reads in sub-selects are functions of
// the article, so DISTINCT and the order are the same; they come from look-ups instead
// (ArticleNumbers per window, PartsTextCache per run).
QString partsIdsWindowQuery(const PartsFilters& f, int country, qint64 lo, qint64 hi);
// The look-ups beside it in one result: per article of lo..hi (ARTID, 'N', N4, N5, USERNUMBER) the
// smallest number of kind 5 and of kind 1, and the smallest display number of sort 1 of kind 2;
// and (ARTID, 'S', status) the smallest status designation of the country.
QString articleNumbersWindowQuery(int country, qint64 lo, qint64 hi);

// The currency codes of the export country's prices, ascending.
QString currencyQuery(int country);
// Prices of one article, and of every article of lo..hi in one result (ARTID in front).
QString pricesQuery(qint64 articleId, int country);
QString pricesWindowQuery(int country, qint64 lo, qint64 hi);

// The price columns: currency codes in query order, each column numbered from 0.
class CurrencyColumns {
public:
    CurrencyColumns() = default;
    explicit CurrencyColumns(const QStringList& codes);
    // Runs the currency query. Throws CatalogueError.
    static CurrencyColumns load(CatalogueCursor& q, int country);

    int count() const { return int(m_codes.size()); }
    // -1 for a currency that is not a column.
    int column(const QString& code) const { return m_index.value(code, -1); }
    // "\"EUR\";\"RUB\"": the header cells, without a leading separator.
    QByteArray headerCells() const;

private:
    QStringList m_codes;
    QHash<QString, int> m_index;
};

// The prices of one window: per article one text per currency column.
class WindowPrices {
public:
    void clear() { m_byArticle.clear(); }
    // Throws CatalogueError.
    void load(CatalogueCursor& q, const CurrencyColumns& columns, int country, qint64 lo, qint64 hi);
    // A price in a currency that is no column is dropped; a later one in the same currency wins.
    void add(const CurrencyColumns& columns, qint64 articleId, const QString& currency, const QByteArray& price);
    // ";<price>" per column, empty after the semicolon where the article has no price.
    QByteArray cells(const CurrencyColumns& columns, qint64 articleId) const;

private:
    QHash<qint64, QList<QByteArray>> m_byArticle;
};

// One article line of the window query as 8-bit text, each field trimmed, NULL as "".
struct PartsArticle {
    qint64 id = 0;
    QByteArray n1, n2, n3, n4, n5, brand, status, brandId, additionalName, userNumber;
};
PartsArticle partsArticle(const CatalogueRow& row);

// The name and value cells of a window's criteria lines, cleaned as the lines want them, in one
// buffer (a window holds hundreds of entries: one allocation each would be freed on the window
// thread).
class CriteriaCells {
public:
    void clear();
    bool isEmpty() const { return m_byArticle.isEmpty(); }
    // Entries of one article come together.
    void add(qint64 articleId, const QByteArray& name, const QByteArray& value);
    struct Entry {
        qsizetype offset = 0;
        qsizetype nameSize = 0;
        qsizetype valueSize = 0;
    };
    // The article's entries: [first, first + count).
    std::pair<int, int> entries(qint64 articleId) const { return m_byArticle.value(articleId, {0, 0}); }
    QByteArrayView name(int entry) const;
    QByteArrayView value(int entry) const;

private:
    QByteArray m_bytes;
    std::vector<Entry> m_entries;
    QHash<qint64, std::pair<int, int>> m_byArticle;
};

// The numbers and status designation of each article of a window, as the texts query's sub-selects
// give them (8-bit, trimmed, NULL as ""), in one buffer.
class ArticleNumbers {
public:
    void clear();
    // Throws CatalogueError.
    void load(CatalogueCursor& q, int country, qint64 lo, qint64 hi);
    enum Field { Ean, Own, User };
    QByteArray text(qint64 articleId, Field f) const;
    std::optional<qint64> status(qint64 articleId) const;

private:
    struct Entry {
        qsizetype offset[3] = {0, 0, 0};
        qsizetype size[3] = {0, 0, 0};
        std::optional<qint64> status;
    };
    const Entry* entry(qint64 articleId) const;
    qint64 m_lo = 0;
    std::vector<Entry> m_entries; // by ART_ID - lo
    QByteArray m_bytes;
};

// The brands of the suppliers and the texts of the designations in the run's language, read as
// the rows first need them and kept for the run, each as the texts query's own sub-select gives it
// (the catalogue picks the smallest and the largest text). Used on the window thread only.
class PartsTextCache {
public:
    // Throw CatalogueError.
    QByteArray brand(CatalogueCursor& q, qint64 supplier);
    // The smallest text of the designation in the language (names, status) and the largest
    // (additional name).
    const std::pair<QByteArray, QByteArray>& designation(CatalogueCursor& q, int language, qint64 id);

private:
    int m_language = -1;
    QHash<qint64, QByteArray> m_brands;
    QHash<qint64, std::pair<QByteArray, QByteArray>> m_designations;
};

// What a row needs beyond its article line, loaded once per window.
struct PartsWindow {
    qint64 lo = 0, hi = 0;
    WindowCriteriaList criteria;
    WindowCrossCodes cross;
    WindowPrices prices;
    // With criteria lines: their cells, made where the window is read (criteria then stays empty).
    CriteriaCells criteriaCells;
    std::optional<ExportError> criteriaFailure; // the criteria query failed: every article says so
    std::optional<ExportError> crossFailure;    // the cross-code query failed: every row fails
    std::optional<ExportError> pricesFailure;
    // The numbers and status of the articles, for rows of partsIdsWindowQuery.
    ArticleNumbers numbers;
    std::optional<ExportError> numbersFailure; // as a failed window query: the table ends
};

// The same from a row of partsIdsWindowQuery, with the window's numbers and the run's texts (q
// reads the texts not yet kept; throws CatalogueError). A row of partsWindowQuery is taken as is.
PartsArticle partsArticle(const CatalogueRow& row, const PartsWindow& w, PartsTextCache& texts, int language,
                          CatalogueCursor& q);

// The criteria of the articles lo..hi by ids (ARTID, CRITERIA_DES_TEXT_ID, CRITERIA_VALUE_TEXT,
// CRITERIA_VALUE_DES_ID), in criteria order.
QString criteriaIdsWindowQuery(int country, qint64 lo, qint64 hi);

// The criteria of a window read by ids, with the names and key-value texts in the export language
// read once per run as the windows first need them: the rows of the criteria query of
// criteriaWindowQuery, without joining four tables per row. Several readers share one.
class CriteriaTexts {
public:
    // Loads the criteria of lo..hi into list, or with cells their cleaned cells into cells (list
    // then stays empty, marked loaded). Throws CatalogueError.
    void loadWindow(CatalogueCursor& q, int language, int country, qint64 lo, qint64 hi, WindowCriteriaList& list,
                    CriteriaCells* cells = nullptr);

private:
    // A designation's texts in the language (none: it exists in other languages only); one
    // missing from the catalogue joins as NULL.
    struct Designation {
        bool exists = true;
        std::vector<std::optional<QByteArray>> texts;
        std::vector<QByteArray> cells; // each text as a cell of the criteria lines
    };
    void readMissing(CatalogueCursor& q, const std::vector<qint64>& criteria, std::vector<qint64> designations);

    std::shared_mutex m_mutex;
    int m_language = -1;
    QHash<qint64, std::vector<std::optional<qint64>>> m_criteria; // CRI_ID: its name designations
    QHash<qint64, Designation> m_designations;
};

// The run-wide inputs of the parts rows.
struct PartsRun {
    PartsOptions options;
    PartsFilters filters;
    int language = 0;
    int country = 0;
    CurrencyColumns currencies; // empty without CheckBox171
    std::shared_ptr<CriteriaTexts> criteriaTexts = std::make_shared<CriteriaTexts>();
    // The windows read ids (partsIdsWindowQuery) and the look-ups the texts; else partsWindowQuery.
    bool idsWindows = true;
    std::shared_ptr<PartsTextCache> texts = std::make_shared<PartsTextCache>();
};

// The run's inputs from the options alone: filters, language and country.
PartsRun partsRun(const PartsOptions& o, int language, int country);
// The same with the currency columns when prices are asked for (the currency query throws
// CatalogueError).
PartsRun preparePartsRun(const PartsOptions& o, int language, int country, CatalogueCursor& q);

// Loads what the window's rows need with q; a failure of one look-up is kept in the window.
void loadPartsWindow(const PartsRun& run, CatalogueCursor& q, PartsWindow& w);

const QByteArray MainPartsHeaderStart = "NAME_PARTS;QVR_SUP_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;"
                                        "CODE_PARTS_USERNUMBER;EAN;STATUSPRODUCT";
const QByteArray CriteriaPartsHeader =
    "QVR_ART_ID;BRAND;CODE_PART;CODE_PARTS_ADVANCED;CODE_PARTS_USERNUMBER;NAMECRITERIA;VALUECRITERIA";
QByteArray partsHeader(const PartsOptions& o, const CurrencyColumns& currencies);
QString partsStem(const PartsOptions& o); // "MainTableParts" or "MainTableParts_CRM"
// The main series, and its criteria companion (<stem>CRI_<n>.csv in "TempFile1.txt"); both are
// cut right after the N-th row of a part, each on its own count.
ExportTableFile::Table partsTable(const PartsRun& run);
ExportTableFile::Table partsCriteriaTable(const PartsRun& run);

// The criteria text of the article, or empty; a failed criteria look-up is logged for the
// article here and leaves the text empty, as the article still goes out.
QByteArray partsCriteriaText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx);
// The cross-code text of the article; throws when the window's cross codes could not be read.
QByteArray partsCrossText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a);

// One main row (or shop row with CheckBox153). Throws when a look-up it needs failed.
QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row, ExportContext& ctx);
QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx);
QByteArray mainPartsRow(const PartsOptions& o, const PartsArticle& a, const QByteArray& criteriaText,
                        const QByteArray& crossText, const QByteArray& priceCells, const QByteArray& opener,
                        const CellLook& look);
// The criteria table's lines of the article (with CheckBox27 and CheckBox119), one per entry.
QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row,
                                     ExportContext& ctx);
QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const PartsArticle& a,
                                     ExportContext& ctx);
QByteArray criteriaPartsLine(const PartsArticle& a, const CriteriaEntry& e, const QByteArray& opener);

// The article filter of a loaded id list: true when the article produces nothing.
bool partsArticleFiltered(const ExportContext& ctx, qint64 articleId);

const QString PartsTag = QStringLiteral("ExportMainTableParts");

// The table as the driver runs it; its functions refer to run, which must outlive the declaration.
TableExport<PartsOptions> mainTablePartsExport(const PartsRun& run);

// Writes the articles of the export country as "MainTableParts" (or the shop's
// "MainTableParts_CRM") with the criteria companion, in windows of ART_IDs over the run's range.
// Failures end up in the export log; the stop flag is set only when the operator says so.
void ExportMainTableParts(const PartsOptions& o, int language, int country, ExportContext& ctx);
// The run's entry for item 2.
ExportRunEntry mainTablePartsEntry();
// Its options' key, whichever stem the shop form gives the files.
inline constexpr TableKey<PartsOptions> MainTablePartsKey{"MainTableParts"};
