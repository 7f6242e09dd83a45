// ebaypartsbench <tof.dsn> [country] [language] [main|every] [--keep DIR]
// Times the eBay window's spare parts table for the part brand with the most articles in the
// country, through the table driver as the window runs it: once with the columns the article's
// own query gives (brand, trade number, EAN, status, categories, title), once with every column
// that reads further (replacement and cross numbers, criteria, vehicles in the title, item
// specifics). Before and after them the sqlite3 shell writes the table's main query for that brand
// as CSV.
// Time, rows per second and peak memory of each.
#include "../support/DsnValue.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueRow.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableParts.h"
#include "export/engine/Clock.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// User and system time of this process or of its ended children: steadier than the wall clock
// on a loaded machine.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

class QuietPrompter : public Prompter {
public:
    Answer ask(const QString&, Buttons, Kind, const QString&) override { return Answer::Ok; }
};

class NoDisplay : public EbayRunDisplay {
public:
    void showProgress(int) override {}
    void hideProgress() override {}
    void processEvents() override {}
    bool stopRequested() const override { return false; }
    void setStopRequested(bool) override {}
    void setRunning(bool) override {}
};

// The page's defaults as the window sets them at design time.
EbayPartsOptions defaults(int country, int language, const EbayBrand& brand) {
    EbayPartsOptions o;
    o.selection.country = country;
    o.selection.brands = {brand};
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

Figures runTable(const QString& cs, const EbayPartsOptions& o, const QString& folder, const QString& keep) {
    EbayCatalogue catalogue;
    catalogue.open(cs);
    EbayLog log;
    EbayExportRunning running;
    EbayFilters filters;
    QuietPrompter prompter;
    SystemClock clock;
    NoDisplay display;
    EbayReferenceData reference;
    EbayPrices prices;
    EbayArticleRecords records(catalogue, reference, prices);
    EbayRunServices s{catalogue, log, running, filters, prompter, clock, display, {}, reference, prices, records};
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QElapsedTimer t;
    t.start();
    const double cpu = cpuSeconds(RUSAGE_SELF);
    const EbayRunOutcome out = runBrandTable(EbayTableParts::table(), o, EbayCommonOptions{folder, 0}, s);
    Figures f;
    f.seconds = t.nsecsElapsed() / 1e9;
    f.cpu = cpuSeconds(RUSAGE_SELF) - cpu;
    if (out.end != EbayRunOutcome::End::Finished)
        throw std::runtime_error(qPrintable(QStringLiteral("the run did not finish: ") + out.message));
    f.rows = out.lines;
    f.queries = records.queries();
    for (const QFileInfo& i : QDir(folder).entryInfoList(QDir::Files)) {
        f.bytes += i.size();
        // The files kept for a byte comparison with another build.
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + u'/' + i.fileName());
            QFile::copy(i.filePath(), keep + u'/' + i.fileName());
        }
    }
    return f;
}

// The sqlite3 shell writing the table's main query (the article's own query over the brand's
// article list) as CSV; false when it failed.
bool runShell(const QString& database, const QString& sql, const QString& csv, const char* when) {
    QProcess shell;
    shell.setStandardOutputFile(csv);
    QElapsedTimer t;
    t.start();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    // The shell's own peak through time(1): a forked child's figure would count the parent's pages.
    const QStringList shellArgs{QStringLiteral("-csv"), database, CatalogueDialect::toSqliteDialect(sql)};
    const bool timed = QFile::exists(QStringLiteral("/usr/bin/time"));
    if (timed)
        shell.start(QStringLiteral("/usr/bin/time"),
                    QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("sqlite3")} + shellArgs);
    else
        shell.start(QStringLiteral("sqlite3"), shellArgs);
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "ebaypartsbench: the sqlite3 shell failed: %s\n",
                     shell.readAllStandardError().constData());
        return false;
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    const double shellCpu = cpuSeconds(RUSAGE_CHILDREN) - cpu;
    const QList<QByteArray> err = shell.readAllStandardError().trimmed().split('\n');
    QFile out(csv);
    qint64 rows = 0;
    if (out.open(QIODevice::ReadOnly))
        while (!out.atEnd())
            rows += out.readLine().isEmpty() ? 0 : 1;
    std::printf("sqlite3 shell %s, the table's main query to CSV: %.2f s (cpu %.2f s), %lld rows, %.0f rows/s, peak "
                "memory %s MiB\n",
                when, seconds, shellCpu, static_cast<long long>(rows), rows / seconds,
                timed ? qPrintable(QString::number(err.last().trimmed().toDouble() / 1024.0, 'f', 1))
                      : "(no /usr/bin/time)");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString keep = takeOption(args, QStringLiteral("--keep"));
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ebaypartsbench <tof.dsn> [country] [language] [main|every] [--keep DIR]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = dsnConnectionString(args[1]);
    const int country = args.size() > 2 ? args[2].toInt() : 1;
    const int language = args.size() > 3 ? args[3].toInt() : 4;

    QTemporaryDir dir;
    EbayBrand brand;
    qint64 articles = 0;
    try {
        EbayCatalogue catalogue;
        catalogue.open(cs);
        CatalogueCursor& rs = catalogue.recordset(1);
        rs.open(QStringLiteral("SELECT TOF_ARTICLES.ART_SUP_ID AS SUPID, COUNT(*) AS ARTICLES FROM TOF_ARTICLES "
                               "WHERE (TOF_ARTICLES.ART_CTM SUBRANGE(%1 CAST INTEGER) =1) "
                               "GROUP BY TOF_ARTICLES.ART_SUP_ID ORDER BY ARTICLES DESC, SUPID")
                    .arg(country));
        if (rs.atEnd()) {
            std::fprintf(stderr, "ebaypartsbench: no article in country %d\n", country);
            return 1;
        }
        brand.id = rs.row().integer(0);
        articles = rs.row().integer(1);
        rs.open(QStringLiteral("SELECT SUP_BRAND FROM TOF_SUPPLIERS WHERE SUP_ID = %1").arg(brand.id));
        brand.caption = rs.atEnd() ? QString() : rs.row().text(0);
        std::printf("part brand %lld \"%s\", %lld articles in country %d, language %d\n",
                    static_cast<long long>(brand.id), qPrintable(brand.caption), static_cast<long long>(articles),
                    country, language);

        EbayPartsOptions first = defaults(country, language, brand);
        mainColumns(first);
        if (!runShell(database, EbayArticleQueries::mainQuery(first.article, 1, EbayTableParts::query(first, brand)),
                      dir.filePath(QStringLiteral("shell.csv")), "before"))
            return 1;
        const QString only = args.value(4);
        for (const bool every : {false, true}) {
            if (only == QLatin1String(every ? "main" : "every"))
                continue;
            EbayPartsOptions o = defaults(country, language, brand);
            every ? everyColumn(o) : mainColumns(o);
            const Figures f = runTable(cs, o, dir.filePath(QStringLiteral("out")),
                                       keep.isEmpty() ? keep : keep + (every ? "/every" : "/main"));
            std::printf(
                "table, %s: %.2f s (cpu %.2f s), %lld rows, %.0f rows/s, %.1f MiB written, %lld record queries, peak "
                "memory %.1f MiB\n",
                every ? "every column" : "columns of the article's own query", f.seconds, f.cpu,
                static_cast<long long>(f.rows), f.rows / f.seconds, f.bytes / 1048576.0,
                static_cast<long long>(f.queries), peakMiB());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ebaypartsbench: %s\n", e.what());
        return 1;
    }

    // The shell once more, after the table runs: the figures of both sides on the same warm files.
    EbayPartsOptions o = defaults(country, language, brand);
    mainColumns(o);
    const QString sql = EbayArticleQueries::mainQuery(o.article, 1, EbayTableParts::query(o, brand));
    if (!runShell(database, sql, dir.filePath(QStringLiteral("shell.csv")), "after"))
        return 1;
    return 0;
}
