#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CatalogueCursor;
class CatalogueRow;
class EbayCatalogue;
class EbayPrices;
struct EbayReferenceData;

// DataArticle: the article a per-part table writes, as cell-ready texts (numbers in decimal,
// lists joined with the operator's separators, HTML and XML already built).
struct DataArticle {
    qint64 ArtId = 0;
    qint64 SupId = 0;
    int EbayCategoryId = 0;
    QString PartName;
    QString BrandName;
    QString TradeNumber;
    QString ReplacementNumbers;
    QString Ean;
    QString StatusProduct;
    QString NameSystemCategory;
    QString NameCategory;
    QString NameStandardCategory;
    QString CrossNumbers;
    QString Criteria; // tagged: see EbayCriteriaText
    QString CarUse;
    QString Description;
    QString ItemSpecifics;
    // Only CopyEbayPriceRow writes these; clearing the record leaves them.
    double StartPrice = 0;
    double ReservePrice = 0;
    double BuyItNowPrice = 0;
    int Quantity = 0;
};

// DataCars: one vehicle type (eBay's k-type).
struct DataCars {
    qint64 TypId = 0;
    qint64 ArtId = 0; // the article whose linkage note is wanted, 0 for none
    QString BrandCar;
    QString ModelAuto;
    QString VariantCar;
    QString BodyType;
    QString CarType;
    QString Engine;
    QString TypeStart;
    QString TypeStop;
    QString Note;
};

// The per-part values of the description template (YourTemplate) that the article record fills;
// the criteria, cross numbers and vehicle rows are appended to, so a caller clears them before
// each article.
struct EbayTemplateValues {
    QString BrandName;
    QString TradeNumber;
    QString Ean;
    QString ReplacementNumbers;
    QString Criteria;
    QString CrossNumbers;
    QString CarUse;
    void clear() { *this = EbayTemplateValues(); }
};

// Which table run is under way: the record fills part of itself by it.
enum class EbayRunKind { None, Parts, Images, UsedParts, GroupData };

// What the article and vehicle records read of the window (raw control values).
struct EbayArticleOptions {
    EbayRunKind run = EbayRunKind::None;
    int language = 0;                                 // Tag of ComboBox1
    int country = 0;                                  // Tag of ComboBox2
    QString inCellNewLine = QStringLiteral("%0d%0a"); // Edit89 with RadioButton3, else a line feed
    QString defaultCategory;                          // Edit88

    // Spare parts page.
    bool brandName = false;            // CheckBox30
    bool tradeNumber = false;          // CheckBox31
    bool replacementNumbers = false;   // CheckBox32
    QString replacementSeparator;      // Edit35
    bool ean = false;                  // CheckBox33
    bool status = false;               // CheckBox34
    bool ebayCategory = false;         // CheckBox36
    bool crossNumbers = false;         // CheckBox38
    bool crossBrand = false;           // CheckBox39
    bool crossDivider = false;         // CheckBox41
    QString crossDividerText;          // Edit43
    QString crossSeparator;            // Edit42
    bool criteria = false;             // CheckBox42
    bool criteriaName = false;         // CheckBox43
    bool criteriaDivider = false;      // CheckBox45
    QString criteriaDividerText;       // Edit46
    QString criteriaSeparator;         // Edit45
    bool titleCriteriaOnly = false;    // CheckBox149
    QStringList titleCriteriaNames;    // ListBox2
    bool shopCategories = false;       // CheckBox114
    bool shopNameCategory = false;     // CheckBox116
    bool shopStandardCategory = false; // CheckBox117
    bool title = true;                 // CheckBox50, on and disabled
    bool titleBrand = false;           // CheckBox51
    bool titleTradeNumber = false;     // CheckBox52
    bool titleReplacement = false;     // CheckBox57
    bool titleCarUse = false;          // CheckBox58
    bool titleCross = false;           // CheckBox59
    bool titleCriteria = false;        // CheckBox61
    bool titleEan = false;             // CheckBox63
    bool modelCar = false;             // CheckBox65
    bool description = false;          // CheckBox66
    bool descriptionService = true;    // RadioButton13; RadioButton14: the operator's template
    QString serviceUrl;                // Edit60
    bool urlItemId = false;            // CheckBox67 with Edit61
    QString urlItemIdText;
    bool urlCategory = false; // CheckBox68 with Edit62
    QString urlCategoryText;
    bool urlArtId = false; // CheckBox69 with Edit63
    QString urlArtIdText;
    bool urlBrandId = false; // CheckBox70 with Edit64
    QString urlBrandIdText;
    bool urlBrandName = false; // CheckBox71 with Edit65
    QString urlBrandNameText;
    bool urlMore = false; // CheckBox72 with Edit66
    QString urlMoreText;
    QString frameId, frameHeight, frameWidth, frameMarginHeight, frameMarginWidth, frameBorder, frameTitle; // Edit67-73
    QString bannerLink;    // the maker's home page
    QString bannerPicture; // the maker's banner picture
    // Template boxes.
    bool templateBrand = false;         // CheckBox121
    bool templateTradeNumber = false;   // CheckBox122
    bool templateEan = false;           // CheckBox123
    bool templateReplacement = false;   // CheckBox125
    bool templateCriteria = false;      // CheckBox126
    bool templateCriteriaAsText = true; // RadioButton15; RadioButton16: as table
    bool templateCross = false;         // CheckBox127
    bool templateCrossAsText = true;    // RadioButton20; RadioButton21: as table
    bool templateCars = false;          // CheckBox128
    bool carKType = false, carMake = true, carModel = false, carVariant = false, carBody = false, carType = false,
         carYear = false, carEngine = false; // CheckBox129 to CheckBox136
    // Item specifics.
    bool itemSpecifics = false;          // CheckBox73
    bool specArtId = false;              // CheckBox75 named by Edit30
    bool specBrand = false;              // CheckBox76, Edit32
    bool specTradeNumber = false;        // CheckBox77, Edit33
    bool specReplacement = false;        // CheckBox78, Edit34
    bool specCriteria = false;           // CheckBox79, Edit44
    bool specCross = false;              // CheckBox80, Edit41
    bool specStatus = false;             // CheckBox81, Edit37
    bool specEan = false;                // CheckBox82, Edit36
    bool specSystemCategory = false;     // CheckBox48
    bool specCriteriaInOneEntry = false; // RadioButton26; RadioButton27: one entry per criterion
    QString nameArtId, nameBrand, nameTradeNumber, nameReplacement, nameEan, nameStatus, nameCross,
        nameCriteria;                              // Edit30, Edit32, Edit33, Edit34, Edit36, Edit37, Edit41, Edit44
    QList<QPair<QString, QString>> extraSpecifics; // ValueListEditor3 rows

    // Group data page.
    bool groupCategory = false;      // CheckBox110
    bool groupBrand = false;         // CheckBox147
    bool groupTradeNumber = false;   // CheckBox148
    bool groupDescription = false;   // CheckBox143
    bool groupTitle = true;          // CheckBox124, on and disabled
    bool groupItemSpecifics = false; // CheckBox150

    // Use of parts for cars page.
    bool usedPartsTitle = false;       // CheckBox118
    bool usedPartsBrand = false;       // CheckBox88
    bool usedPartsTradeNumber = false; // CheckBox89
    bool usedPartsEan = false;         // CheckBox91
    QString templateCarRows;           // Edit90

    // Images page.
    bool imagesBrand = false;       // CheckBox106
    bool imagesTradeNumber = false; // CheckBox108
    bool imagesEan = false;         // CheckBox112

    // Cars page: the vehicle text and the linkage note.
    bool modelYears = false;        // CheckBox23
    bool bodyAfterVariant = false;  // CheckBox24
    bool fuel = false;              // CheckBox25
    QString noteNameValue;          // Edit14
    bool noteSeparatorText = false; // RadioButton11 with Edit15; RadioButton12: a line feed
    QString noteSeparator;          // Edit15

    // "template": a group run describing parts on the operator's template.
    bool templateRun() const { return run == EbayRunKind::GroupData && groupDescription && !descriptionService; }
};

// The tagged criteria text of an article: the one-cell text, each name and value, their count
// and the text for the title.
namespace EbayCriteriaText {
QString oneCell(const QString& criteria);
QString name(const QString& criteria, int n);
QString value(const QString& criteria, int n);
QString forTitle(const QString& criteria);
} // namespace EbayCriteriaText

// "&nbsp;" for an empty or blank value, else the value unchanged.
QString HtmlCellText(const QString& value);
// A catalogue or operator text inside a CDATA section: the characters XML 1.0 forbids dropped,
// every "]]>" split across two sections. One rule for every XML cell of the window.
QString cdataText(const QString& value);
// The same text as element content: forbidden characters dropped, "&", "<" and ">" escaped.
QString xmlText(const QString& value);

// The article and vehicle records of the eBay window and the two routines that fill them.
// FillDataArticle asks the catalogue only for what the options need. A table that walks many
// articles hands their ids to prefetch() first: the record then reads them with a few queries for
// the whole window (the article's own query, replacement and cross numbers, criteria and vehicles)
// instead of several per article, with the same result. An article not prefetched is read alone.
// Queries run on EbayRecordset3 (articles) and EbayRecordset4 (vehicles); failures throw
// CatalogueError to the run.
class EbayArticleRecords {
public:
    EbayArticleRecords(EbayCatalogue& catalogue, const EbayReferenceData& reference, const EbayPrices& prices);
    ~EbayArticleRecords();

    // The options of the run under way; the records keep a copy until the next start.
    void start(const EbayArticleOptions& options);
    const EbayArticleOptions& options() const { return m_options; }

    // The records (unit-global in spirit: they hold the last article and vehicle filled).
    DataArticle& dataArticle() { return m_article; }
    DataCars& dataCars() { return m_cars; }
    EbayTemplateValues& templateValues() { return m_template; }

    // Reads what FillDataArticle in this mode will need for these articles.
    void prefetch(const QList<qint64>& ids, int mode);

    // Modes 1 and 4 the full record, 2 the images table's short form, 3 the use-for-cars table's;
    // any other mode only clears the record.
    void FillDataArticle(qint64 artId, int mode);
    // Mode 0 the vehicle text, 2 the linkage note of artId on the type, 1 both.
    void FillDataCars(qint64 typId, qint64 artId, int mode);
    void ClearDataArticle();
    void ClearDataCars();
    // The price data of the article into the record; zeros when no price list is loaded.
    void CopyEbayPriceRow(qint64 artId);

    // Catalogue queries issued so far (the benchmark reports them).
    qint64 queries() const { return m_queries; }

    struct Batch; // what one prefetch read
    struct Texts; // the texts read so far in the run

private:
    void loadBatch(const QList<qint64>& ids, int mode);
    void templateCarRows(qint64 artId);
    CatalogueCursor& open(int recordset, const QString& sql);

    EbayCatalogue& m_catalogue;
    const EbayReferenceData& m_reference;
    const EbayPrices& m_prices;
    EbayArticleOptions m_options;
    DataArticle m_article;
    DataCars m_cars;
    EbayTemplateValues m_template;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<Texts> m_texts;
    qint64 m_queries = 0;
};

// The benchmark's yardstick: the article's own query with every text it gives, over the ids the
// inner select gives, in the full mode. The records read the same values with the texts cached.
namespace EbayArticleQueries {
QString mainQuery(const EbayArticleOptions& o, int mode, const QString& idsSelect);
} // namespace EbayArticleQueries

// The vehicle record's query (FillDataCars, mode 0) for the types a condition picks
// (" AND (TOF_TYPES.TYP_ID = 5)", or IN for a window of types), and the record of a type from the
// query's rows: one type's text is the same whether read alone or with others.
class EbayVehicleRows {
public:
    static QString query(const EbayArticleOptions& o, const QString& typeCondition);
    // The columns of the query's result, found by name once.
    explicit EbayVehicleRows(const CatalogueRow& first);
    qint64 typId(const CatalogueRow& r) const;
    // The texts of the row into c (its ids stay as they are).
    void fill(const EbayArticleOptions& o, const CatalogueRow& r, DataCars& c) const;

private:
    int m_typId, m_brand, m_model, m_variant, m_modelStart, m_modelEnd, m_body, m_type, m_ccm, m_hp, m_kw, m_start,
        m_stop, m_fuel;
};
