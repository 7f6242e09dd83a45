#pragma once

#include "platform/WindowLanguage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CatalogueQuery;
class CatalogueConnection;
class OutputFile;
class Prompter;
class RunControl;
class WorkbookRange;

// The page's choices, read once when a run starts.
struct ArticleIdListOptions {
    QStringList priceLists;    // ListBox15
    QString brandColumn;       // Edit97
    QString numberColumn;      // Edit98
    QString quantityColumn;    // Edit100
    QString priceColumn;       // Edit99
    QString locationColumn;    // Edit102
    QString brandMap;          // Edit101
    QString outputFolder;      // Edit104, with its trailing separator
    bool equalsOpener = false; // CheckBox106
    int countryId = 0;         // ExportCountryId
};

// What a run of the page reports to: its log list, its progress and the stop question. The run
// flags are the Tags of SpeedButton336 (running) and SpeedButton338 (stop request).
struct ArticleIdListServices {
    Prompter& prompter;
    RunControl& run;
    std::function<void(const QString&)> log;
    // ProgressBar4 and Label189; a null text leaves the label as it is.
    std::function<void(int maximum, int value, const QString& text)> progress = [](int, int, const QString&) {};
    WindowLanguage language = WindowLanguage::English;
};

// Catalogue identity of the articles of the export country, by ART_ID, loaded once per run.
class ArtIdBrandCodes {
public:
    struct Record {
        qint32 SupId = 0;
        QString Brand;
        QString Code;
    };
    // Ids that are no article of the country give 0 and two empty texts.
    Record find(qint64 artId) const;
    void clear();
    // Largest id, then all articles of the country; a failure ends the loading where it is.
    void load(CatalogueConnection& connection, int countryId);
    qint64 maxId() const { return m_maxId; }
    size_t size() const { return m_ids.size(); }

private:
    struct Entry {
        qint32 id;
        qint32 supId;
        quint32 codeOffset;
        quint32 codeSize;
    };
    std::vector<Entry> m_ids; // sorted by id
    QByteArray m_codes;       // UTF-8, one after the other
    QHash<qint32, QString> m_brands;
    qint64 m_maxId = 0;
};

// Matches the rows of price lists to catalogue articles and writes, per price list, the matched
// list "<name>.csv" and "NotFoundData_<name>.csv" in the output folder. Brand and number from a
// price list reach the catalogue only as bound values.
class ArticleIdListBuilder {
public:
    ArticleIdListBuilder(const ArticleIdListOptions& options, ArticleIdListServices& services);
    ~ArticleIdListBuilder();

    // The whole create run, from the identity table to the last price list. A price list that
    // cannot be read or written ends the run after its files are finished; the failure is then
    // thrown to the caller. The stop request is cleared at the end either way.
    void create(CatalogueConnection& connection);

    // The result of searching one brand and number (step results and log lines included).
    struct Match {
        qint64 found = 0;
        qint64 related = 0;
    };
    Match search(int row, const QString& brand, const QString& number);

    static QByteArray matchedHeader();
    static QByteArray notFoundHeader();
    static QString matchedFileName(const QString& priceListPath);
    static QString notFoundFileName(const QString& priceListPath);

private:
    void prepareQueries(CatalogueConnection& connection);
    void processRows(const WorkbookRange& values, int rows, int brand, int number, int quantity, int price,
                     int location, OutputFile& matched, QByteArray& notFound);
    bool askStop();
    QByteArray textCell(const QString& text) const;
    QString stepIds(CatalogueQuery& query, const QString& brand, const QString& number);

    const ArticleIdListOptions& m_o;
    ArticleIdListServices& m_s;
    ArtIdBrandCodes m_codes;
    std::unique_ptr<CatalogueQuery> m_byNumber;
    std::unique_ptr<CatalogueQuery> m_bySearchNumber;
    std::unique_ptr<CatalogueQuery> m_byTradeNumber;
    std::unique_ptr<CatalogueQuery> m_byCrossNumber;
};

// The unknown-brand scan: the brands of the price lists that neither the catalogue's brand list
// nor the brand map knows, gathered into `unknown` (ListBox11, compared without regard to case).
// Every line goes to log; progress shows its texts in Label184. A price list that cannot be read
// throws after the lines so far were logged.
struct UnknownBrandScan {
    QStringList priceLists;      // ListBox15
    QString brandColumn;         // Edit97 as typed
    QString brandMap;            // Edit101
    QStringList catalogueBrands; // ComboBox3
    std::function<void(const QString&)> log;
    std::function<void(const QString&)> progress = [](const QString&) {};
    std::function<void()> pump = [] {};
};
void ScanUnknownBrands(const UnknownBrandScan& scan, QStringList& unknown);
