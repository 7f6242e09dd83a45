// ebaypartsbench <tof.dsn> [country] [language] [main|every] [--keep DIR] [--brand SUP_ID] [--all]
// Times the eBay window's spare parts table for the part brand with the most articles in the
// country, through the table driver as the window runs it: once with the columns the article's
// own query gives (brand, trade number, EAN, status, categories, title), once with every column
// that reads further (replacement and cross numbers, criteria, vehicles in the title, item
// specifics). Before and after them the sqlite3 shell writes the table's main query for that brand
// as CSV.
// Time, rows per second and peak memory of each. --all takes every part brand of the country
// into the table runs; the shell still writes the biggest brand's query.
#include "../support/EbayBench.h"
#include "ebay/EbayTableParts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const char* const Tool = "ebaypartsbench";

// The page's defaults as the window sets them at design time.
EbayPartsOptions defaults(int country, int language, const QList<EbayBrand>& brands) {
    EbayPartsOptions o;
    o.selection.country = country;
    o.selection.brands = brands;
    o.lineLimit = QStringLiteral("10000");
    o.criteriaPairs = QStringLiteral("10");
    EbayArticleOptions& a = o.article;
    a.language = language;
    a.country = country;
    a.defaultCategory = QStringLiteral("6755");
    a.replacementSeparator = a.crossSeparator = a.criteriaSeparator = QStringLiteral(", ");
    a.crossDividerText = QStringLiteral("-");
    a.criteriaDividerText = QStringLiteral(" : ");
    a.nameArtId = o.skuHeader = QStringLiteral("SKU");
    a.nameBrand = o.brandHeader = QStringLiteral("Part Manufacturer");
    a.nameTradeNumber = o.tradeNumberHeader = QStringLiteral("Part Manufacturer Number");
    a.nameReplacement = o.replacementHeader = QStringLiteral("Replacement numbers");
    a.nameEan = o.eanHeader = QStringLiteral("UPC");
    a.nameStatus = o.statusHeader = QStringLiteral("StatusProduct");
    a.nameCross = o.crossHeader = QStringLiteral("Reference OE/OEM Number");
    a.nameCriteria = o.criteriaHeader = QStringLiteral("CriteriaPart");
    o.itemIdHeader = QStringLiteral("ItemID");
    o.brandIdHeader = QStringLiteral("BrandID");
    o.categoryHeader = QStringLiteral("Category 1");
    o.systemCategoryHeader = QStringLiteral("StoreSytemCategory");
    o.nameCategoryHeader = QStringLiteral("StoreNameCategory");
    o.standardCategoryHeader = QStringLiteral("StoreStandardCategory");
    o.titleHeader = QStringLiteral("Title");
    o.specificsHeader = QStringLiteral("SellerTags");
    o.title.order = {QStringLiteral("NAMEOFPARTS")};
    return o;
}

// The columns of the article's own query.
void mainColumns(EbayPartsOptions& o) {
    EbayArticleOptions& a = o.article;
    o.itemId = o.brandId = true;
    a.brandName = a.tradeNumber = a.ean = a.status = a.ebayCategory = true;
    a.shopCategories = a.shopNameCategory = a.shopStandardCategory = true;
    a.titleBrand = a.titleTradeNumber = true;
    o.title.order = {QStringLiteral("BRANDNAME"), QStringLiteral("NAMEOFPARTS"), QStringLiteral("TRADENUMBER")};
    o.title.brandName.on = o.title.tradeNumber.on = true;
}

// Every column that reads further.
void everyColumn(EbayPartsOptions& o) {
    mainColumns(o);
    EbayArticleOptions& a = o.article;
    a.replacementNumbers = a.crossNumbers = a.crossBrand = a.crossDivider = true;
    a.criteria = a.criteriaName = a.criteriaDivider = true;
    a.titleCriteria = a.titleCarUse = a.modelCar = true;
    o.title.order << QStringLiteral("LISTCRITERIA") << QStringLiteral("USEINVEHICLES");
    o.title.criteria.on = o.title.carUse.on = true;
    a.itemSpecifics = a.specArtId = a.specBrand = a.specTradeNumber = a.specEan = a.specCriteria = true;
}

struct Figures {
    double seconds = 0;
    double cpu = 0;
    qint64 rows = 0;
    qint64 bytes = 0;
    qint64 queries = 0;
};

Figures runTable(const EbayBench::Args& args, const EbayPartsOptions& o, const QString& folder, const QString& keep) {
    EbayBench::Run run(Tool, args);
    run.catalogue.open(args.connectionString);
    EbayRunServices s = run.services();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer t;
    t.start();
    const double cpu = EbayBench::cpuSeconds();
    const EbayRunOutcome out = runBrandTable(EbayTableParts::table(), o, EbayCommonOptions{folder, 0}, s);
    Figures f;
    f.seconds = t.nsecsElapsed() / 1e9;
    f.cpu = EbayBench::cpuSeconds() - cpu;
    if (out.end != EbayRunOutcome::End::Finished)
        throw std::runtime_error(qPrintable(QStringLiteral("the run did not finish: ") + out.message));
    f.rows = out.lines;
    f.queries = run.records.queries();
    f.bytes = EbayBench::folderBytes(folder, keep);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<EbayBench::Args> args = EbayBench::parseArgs(
        app.arguments(),
        "ebaypartsbench <tof.dsn> [country] [language] [main|every] [--keep DIR] [--brand SUP_ID] [--all]");
    if (!args)
        return 2;
    const int country = args->at(0, QStringLiteral("1")).toInt();
    const int language = args->at(1, QStringLiteral("4")).toInt();

    QTemporaryDir dir;
    QList<EbayBrand> brands;
    EbayBrand brand; // the biggest, whose main query the shell writes
    try {
        qint64 articles = 0;
        brands = EbayBench::partBrands(*args, country, &articles);
        brand = brands.first();
        std::printf("%lld part brand(s) from %lld \"%s\", %lld articles in country %d, language %d\n",
                    static_cast<long long>(brands.size()), static_cast<long long>(brand.id), qPrintable(brand.caption),
                    static_cast<long long>(articles), country, language);

        EbayPartsOptions first = defaults(country, language, {brand});
        mainColumns(first);
        if (!EbayBench::shell(Tool, "the table's main query (before)", args->database,
                              EbayArticleQueries::mainQuery(first.article, 1, EbayTableParts::query(first, brand)),
                              dir.path()))
            return 1;
        const QString only = args->at(2, QString());
        for (const bool every : {false, true}) {
            if (only == QLatin1String(every ? "main" : "every"))
                continue;
            EbayPartsOptions o = defaults(country, language, brands);
            every ? everyColumn(o) : mainColumns(o);
            const Figures f = runTable(*args, o, dir.filePath(QStringLiteral("out")),
                                       args->keep.isEmpty() ? args->keep : args->keep + (every ? "/every" : "/main"));
            std::printf(
                "table, %s: %.2f s (cpu %.2f s), %lld rows, %.0f rows/s, %.1f MiB written, %lld record queries, peak "
                "memory %.1f MiB\n",
                every ? "every column" : "columns of the article's own query", f.seconds, f.cpu,
                static_cast<long long>(f.rows), f.rows / f.seconds, f.bytes / 1048576.0,
                static_cast<long long>(f.queries), EbayBench::peakMiB());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Tool, e.what());
        return 1;
    }

    // The shell once more, after the table runs: the figures of both sides on the same warm files.
    EbayPartsOptions o = defaults(country, language, {brand});
    mainColumns(o);
    const QString sql = EbayArticleQueries::mainQuery(o.article, 1, EbayTableParts::query(o, brand));
    return EbayBench::shell(Tool, "the table's main query (after)", args->database, sql, dir.path()) ? 0 : 1;
}
