#pragma once

#include "applicability/PriceListColumns.h"
#include "applicability/ShopCells.h"
#include "run/IdRangeLoader.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CatalogueCursor;
class ReadWorkbookRange;
class ShopOutput;
struct ExportContext;

// The shop files written beside each listed price list: the product import file
// ("updateproduct_" + name) and the price and quantity update file ("updatepriceandquantyti_" +
// name). Plain ";" text in the ANSI code page, CR LF, whatever the price list's extension.

struct ShopFilesOptions {
    QStringList priceLists;            // ListBox16
    PriceListColumnNames columns;      // Edit89 to Edit103
    bool sku = true;                   // CheckBox128
    bool image = false;                // CheckBox130
    ShopCells::PictureOptions picture; // Edit71, CheckBox129, RadioButton39/40/44, Edit75
    bool ean = true;                   // CheckBox145
    bool status = true;                // CheckBox139
    QString statusValue;               // Edit84
    bool nameWithCode = true;          // CheckBox144
    bool html = true;                  // CheckBox141
    QString criteriaHeading;           // Edit81
    QString crossHeading;              // Edit83
    bool criteria = false;             // CheckBox13
    bool cross = false;                // CheckBox14
    bool tradeNumbers = false;         // CheckBox15
    bool originalNumbers = false;      // CheckBox16
    bool otherNumbers = false;         // CheckBox17
    bool stockStatus = true;           // CheckBox146
    QString stockStatusValue;          // Edit85
    bool subtract = true;              // CheckBox150
    QString subtractValue;             // Edit86
    bool taxClass = true;              // CheckBox152
    QString taxClassValue;             // Edit88
};

enum class ShopFile { Import, Update };
enum class ShopRowKind { Skipped, Catalogue, Related };

// Which line a price-list row gives; maxArtId bounds the catalogue ids.
ShopRowKind shopRowKind(ShopFile file, const PriceListRow& row, int maxArtId);

// brand + " " + number + "[location]" (catalogue row) or "(location)" (related row).
QString shopModelText(const QString& brand, const QString& number, const QString& location, bool related);

QByteArray shopFileHeader(ShopFile file, const ShopFilesOptions& o);
QString shopFileName(ShopFile file, const QString& priceListPath);

// What the catalogue gives for the article of a line.
struct ShopArticle {
    bool found = false;
    QString brand;
    QString number;
    QString name;
    QString ean;
};

// Result rows of the criteria and cross-number queries; a null QString is a NULL field.
using ShopResultRows = QList<QStringList>;

struct ShopDescription {
    QString text;      // before the cell's own cleaning and cut
    QString crossList; // the numbers, joined by ","
};
ShopDescription shopDescription(const ShopFilesOptions& o, const ShopResultRows& criteria, const ShopResultRows& cross);

// Everything a product line is made of besides the options.
struct ShopLineInput {
    ShopRowKind kind = ShopRowKind::Catalogue;
    PriceListRow row;
    ShopArticle article;
    ShopDescription description;
    QDate today;
    QString opener; // TextCellOpener
};
// The line without its line end, as 8-bit text.
QByteArray shopImportLine(const ShopFilesOptions& o, const ShopLineInput& in);
// Nothing for a catalogue row whose article did not come back.
std::optional<QByteArray> shopUpdateLine(const ShopLineInput& in);

// A cursor on the run's catalogue: the context's own, its connection, or the program's catalogue.
std::unique_ptr<CatalogueCursor> shopCursor(ExportContext& ctx);

// The catalogue's queries, pieces joined by CR.
QString shopArticleQuery(int artId, int country, int language, bool withEan);
QString shopUpdateArticleQuery(int artId, int country);
QString shopCriteriaQuery(int artId, int country, int language);
QString shopCrossQuery(int artId, int country, const ShopFilesOptions& o);

// One run of either button over every listed price list. The stop request of the page
// (SpeedButton342) comes through the two functions; the export run's stop flag through ctx.run.
class ShopFilesRun {
public:
    struct Services {
        std::function<bool()> stopRequested;
        std::function<void()> clearStop;
        FirstFieldQuery rangeQuery; // the id range of the export country
        int exportCountryId = 0;
        int exportLanguageId = 0;
    };
    ShopFilesRun(ExportContext& ctx, Services services);
    ~ShopFilesRun();

    // Writes the files; a price list that cannot be read, or any failure outside a line, ends the
    // run (the file under way keeps its lines) and is thrown on to the caller.
    void run(ShopFile file, const ShopFilesOptions& o);

private:
    enum class Walk { Next, StopAfterList, End };
    Walk priceList(ShopFile file, const ShopFilesOptions& o, const QString& path);
    Walk rows(ShopFile file, const ShopFilesOptions& o, const QString& path, ReadWorkbookRange& book, ShopOutput& out);
    std::optional<QByteArray> line(ShopFile file, const ShopFilesOptions& o, const PriceListRow& row, int r);
    ShopArticle article(int artId, bool withEan, bool update);
    ShopResultRows results(const QString& sql, int fields);

    ExportContext& m_ctx;
    Services m_s;
    std::unique_ptr<CatalogueCursor> m_cursor;
};
