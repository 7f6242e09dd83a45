#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class EbayCatalogue;
class RunLog;

// The eBay data of one article from the operator's price lists. A zero field stands for no value.
struct EbayPriceRow {
    qint64 ItemId = 0; // eBay item ids run past 32 bits
    int Quantity = 0;
    double StartPrice = 0;
    double ReservePrice = 0;
    double BuyItNowPrice = 0;
};

// The workbook column titles the ten drop-downs of the price-list page name.
struct EbayPriceColumns {
    QString artId = {};         // ComboBox4
    QString brandId = {};       // ComboBox5
    QString brandName = {};     // ComboBox6
    QString tradeNumber = {};   // ComboBox7
    QString ean = {};           // ComboBox8
    QString itemId = {};        // ComboBox13
    QString startPrice = {};    // ComboBox9
    QString reservePrice = {};  // ComboBox10
    QString buyItNowPrice = {}; // ComboBox11
    QString quantity = {};      // ComboBox15
};

// A line of the price-list list TntCheckListBox5.
struct EbayPriceListFile {
    QString path;
    bool ticked = false;
};

// The workbook's finding of an article: by EAN, by number and brand id, by number and brand name.
// Each answers the smallest matching ART_ID, 0 when there is none; the workbook's texts reach the
// catalogue only as bound parameters.
class EbayArticleFinder {
public:
    virtual ~EbayArticleFinder() = default;
    virtual qint64 FindArtIdByEan(const QString& ean) = 0;
    virtual qint64 FindArtIdByNumberAndBrandId(const QString& number, qint64 brandId) = 0;
    virtual qint64 FindArtIdByNumberAndBrandName(const QString& number, const QString& brand) = 0;
};

// EbayPrices: the price-list data by ART_ID, rebuilt by LoadPriceList at the start of a table run
// that substitutes prices, and kept until the next load. Only articles that a workbook names are
// held, so memory follows the price lists and not the catalogue's id range.
class EbayPrices {
public:
    // EbayPricesHigh: the highest ART_ID of the catalogue once a load has started, else 0.
    qint64 high() const { return m_high; }
    bool isEmpty() const { return m_high == 0; }
    // The row of an article; all zeros when none was loaded.
    EbayPriceRow row(qint64 artId) const { return m_rows.value(artId); }
    // EbayItemIdOf: 0 when nothing is loaded.
    qint64 EbayItemIdOf(qint64 artId) const { return m_rows.value(artId).ItemId; }
    void clear() {
        m_high = 0;
        m_rows.clear();
    }

    // LoadPriceList: reads every ticked workbook in list order; later rows and later workbooks
    // overwrite earlier values of an article, each overwrite of a value logged. The highest ART_ID
    // comes from EbayRecordset1 of the catalogue; articles found by EAN or number through finder.
    // waiting(true) before a workbook is read, waiting(false) after it, whatever happened.
    // Catalogue failures throw CatalogueError.
    void LoadPriceList(const QList<EbayPriceListFile>& files, const EbayPriceColumns& columns, EbayCatalogue& catalogue,
                       EbayArticleFinder& finder, RunLog& log, const Clock& clock,
                       const std::function<void(bool)>& waiting = {});

    // Tests and the benchmark set rows directly.
    void setHigh(qint64 high) { m_high = high; }
    void setRow(qint64 artId, const EbayPriceRow& r) { m_rows.insert(artId, r); }

private:
    qint64 m_high = 0;
    QHash<qint64, EbayPriceRow> m_rows;
};

namespace EbayPriceLists {

// The finder on the window's catalogue connection (prepared statements).
std::unique_ptr<EbayArticleFinder> catalogueFinder(EbayCatalogue& catalogue);

// ReadPriceListHeader: "<CountColumns>n</CountColumns>" and "<c>title</c>" for each titled column
// of the first ticked workbook (the first one when none is ticked); empty for an empty list.
// Throws WorkbookError when the workbook cannot be read.
QString ReadPriceListHeader(const QList<EbayPriceListFile>& files);
// The titles a drop-down offers from that text, in column order.
QStringList headerTitles(const QString& headerText);

// A price cell's text as a number, "." or "," before the decimals; nothing when it is neither.
std::optional<double> priceValue(const QString& text);

} // namespace EbayPriceLists
