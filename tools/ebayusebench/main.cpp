// ebayusebench <tof.dsn> [shape: xml (default), list, rows, vlist, vxml, vrows] [country, default 1] [--keep DIR]
//              [--brand SUP_ID] [--readers N] [--cache KiB]
// Writes the eBay window's use-of-parts-for-cars table for the part brand with the most articles
// in the country, the page's other options at their defaults, through the real table and driver;
// then has the sqlite3 shell write to CSV the brand's article query as the table sends it, and the
// table's data in one query (the brand's articles with their k-types and linkage criteria). Prints
// times, lines, rows per second and the peak resident memory of this process and of the shell.
#include "../support/DsnValue.h"
#include "catalogue/CatalogueConnectionString.h"
#include "catalogue/CatalogueDialect.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableUsedParts.h"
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

// User and system time of this process or of its ended children, in seconds: a steadier figure
// than the wall clock on a loaded machine.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakMiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024;
}

class QuietPrompter : public Prompter {
public:
    Answer ask(const QString& text, Buttons, Kind kind, const QString&) override {
        if (kind == Kind::Error || kind == Kind::Warning)
            std::fprintf(stderr, "ebayusebench: %s\n", qPrintable(text));
        return Answer::No;
    }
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

qint64 lineCount(const QString& path) {
    QFile f(path);
    qint64 lines = 0;
    if (f.open(QIODevice::ReadOnly))
        while (!f.atEnd()) {
            f.readLine();
            ++lines;
        }
    return lines;
}

// The shell running one query to CSV: its time, lines and peak memory.
bool shell(const char* what, const QString& database, const QString& sql, const QString& dir) {
    const QString in = dir + QStringLiteral("/shell.sql");
    const QString out = dir + QStringLiteral("/shell.csv");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(
        (CatalogueDialect::toSqliteDialect(sql).replace(QLatin1Char('\r'), QLatin1Char('\n')) + u';' + u'\n').toUtf8());
    f.close();
    QProcess p;
    p.setStandardInputFile(in);
    p.setStandardOutputFile(out);
    QElapsedTimer t;
    t.start();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), database});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "ebayusebench: the sqlite3 shell failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    const qint64 ms = t.elapsed();
    const qint64 lines = lineCount(out);
    std::printf("sqlite3 shell, %-28s %9lld lines %8.2f s (cpu %.2f s) %9.0f lines/s  peak %ld MiB (largest "
                "shell so far)\n",
                what, static_cast<long long>(lines), ms / 1000.0, cpuSeconds(RUSAGE_CHILDREN) - cpu,
                ms > 0 ? lines * 1000.0 / ms : 0.0, peakMiB(RUSAGE_CHILDREN));
    std::fflush(stdout);
    return true;
}

QString country(const char* column, int c) {
    return CatalogueSql::CountryTest(QString::fromLatin1(column), c);
}

// The table's data in one query: the brand's articles, their k-types and the criteria of the
// linkages.
QString dataQuery(qint64 supId, int c, int language) {
    const QString lang = QString::number(language);
    return QStringList{
        QStringLiteral("SELECT DISTINCT TOF_ARTICLES.ART_ID AS ARTID, TOF_LINK_LA_TYP.LAT_TYP_ID AS TYPID, "
                       "TOF_DES_TEXTS.TEX_TEXT AS CRITERIANAME, "
                       "CASE WHEN TOF_DES_TEXTS2.TEX_TEXT IS NOT NULL THEN TOF_DES_TEXTS2.TEX_TEXT ELSE "
                       "TOF_LA_CRITERIA.LAC_VALUE END AS CRITERIAVALUE"),
        QStringLiteral("FROM TOF_ARTICLES"),
        QStringLiteral("  JOIN TOF_LINK_ART ON (TOF_LINK_ART.LA_ART_ID=TOF_ARTICLES.ART_ID) AND ") +
            country("TOF_LINK_ART.LA_CTM", c),
        QStringLiteral("  JOIN TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID) AND ") +
            country("TOF_LINK_LA_TYP.LAT_CTM", c),
        QStringLiteral("  LEFT JOIN TOF_LA_CRITERIA ON (TOF_LA_CRITERIA.LAC_LA_ID=TOF_LINK_LA_TYP.LAT_LA_ID) AND ") +
            country("TOF_LA_CRITERIA.LAC_CTM", c),
        QStringLiteral("  LEFT JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS2 ON (TOF_DESIGNATIONS2.DES_ID=TOF_LA_CRITERIA."
                       "LAC_KV_DES_ID) AND (TOF_DESIGNATIONS2.DES_LNG_ID = ") +
            lang + u')',
        QStringLiteral(
            "  LEFT JOIN TOF_DES_TEXTS TOF_DES_TEXTS2 ON (TOF_DES_TEXTS2.TEX_ID=TOF_DESIGNATIONS2.DES_TEX_ID)"),
        QStringLiteral("  LEFT JOIN TOF_CRITERIA ON (TOF_CRITERIA.CRI_ID=TOF_LA_CRITERIA.LAC_CRI_ID)"),
        QStringLiteral("  LEFT JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID=TOF_CRITERIA.CRI_DES_ID) AND "
                       "(TOF_DESIGNATIONS.DES_LNG_ID = ") +
            lang + u')',
        QStringLiteral("  LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID=TOF_DESIGNATIONS.DES_TEX_ID)"),
        QStringLiteral("WHERE ") + country("TOF_ARTICLES.ART_CTM", c) +
            QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID = ") + QString::number(supId) + u')',
        QStringLiteral("ORDER BY ARTID, TYPID")}
        .join(u'\r');
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString keep = takeOption(args, QStringLiteral("--keep"));
    const int cacheKiB = takeOption(args, QStringLiteral("--cache")).toInt();
    const int readers = takeOption(args, QStringLiteral("--readers")).toInt();
    // A part brand given spares the count over every article (for a profile of the table alone).
    const QString brandOption = takeOption(args, QStringLiteral("--brand"));
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ebayusebench <tof.dsn> [xml|list|rows|vlist|vxml|vrows] [country] [--keep DIR] "
                             "[--brand SUP_ID] [--readers N] [--cache KiB]\n");
        return 2;
    }
    const QString database = dsnValue(args[1], QStringLiteral("Database"));
    const QString cs = dsnConnectionString(args[1]);
    const QString shape = args.size() > 2 ? args[2] : QStringLiteral("xml");
    const int c = args.size() > 3 ? args[3].toInt() : 1;
    const int language = 4;

    EbayUsedPartsOptions o;
    o.selection.country = c;
    o.lineLimit = QStringLiteral("10000");
    o.article.language = language;
    o.article.country = c;
    o.article.noteNameValue = QStringLiteral(" | ");
    o.article.templateCarRows = QStringLiteral("100");
    o.title.order = {QStringLiteral("NAMEOFPARTS")};
    o.carCap = QStringLiteral("100");
    o.kTypeSeparator = o.vehicleSeparator = QStringLiteral(",");
    o.kTypeBlock = o.vehicleBlock = QStringLiteral("ItemCompatibilityList");
    o.kTypeBeforeNote = o.vehicleBeforeNote = QStringLiteral("::");
    o.fieldSeparator = QStringLiteral(" | ");
    o.skuHeader = QStringLiteral("SKU");
    o.kTypeHeader = QStringLiteral("KType");
    o.makeHeader = QStringLiteral("Make");
    o.modelHeader = QStringLiteral("Model");
    o.yearFromHeader = QStringLiteral("Year From");
    o.yearToHeader = QStringLiteral("Year To");
    o.fitmentsHeader = QStringLiteral("Fitments");
    using Form = EbayUsedPartsOptions::Form;
    o.vehicles = shape.startsWith(u'v');
    const QString form = o.vehicles ? shape.mid(1) : shape;
    const Form f = form == QLatin1String("list")   ? Form::List
                   : form == QLatin1String("rows") ? Form::Columns
                                                   : Form::Xml;
    (o.vehicles ? o.vehicleForm : o.kTypeForm) = f;
    if (o.vehicles)
        o.model = o.year = o.noteField = true;

    qint64 articles = 0;
    try {
        CatalogueQuery q(cs);
        q.open(QStringLiteral("SELECT ART_SUP_ID, COUNT(*) AS N FROM TOF_ARTICLES WHERE ") + country("ART_CTM", c) +
               (brandOption.isEmpty()
                    ? QString()
                    : QStringLiteral(" AND ART_SUP_ID = ") + QString::number(brandOption.toLongLong())) +
               QStringLiteral(" GROUP BY ART_SUP_ID ORDER BY N DESC"));
        if (q.eof()) {
            std::fprintf(stderr, "ebayusebench: no article in country %d\n", c);
            return 1;
        }
        const qint64 supId = q.row().integer(0);
        articles = q.row().integer(1);
        q.close();
        q.open(QStringLiteral("SELECT SUP_BRAND FROM TOF_SUPPLIERS WHERE SUP_ID = ") + QString::number(supId));
        o.selection.brands = {{supId, q.eof() ? QString::number(supId) : q.text(0)}};
        q.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ebayusebench: %s\n", e.what());
        return 1;
    }
    const EbayBrand brand = o.selection.brands.first();
    std::printf("part brand %lld (%s), %lld articles, country %d, language %d, shape %s\n",
                static_cast<long long>(brand.id), qPrintable(brand.caption), static_cast<long long>(articles), c,
                language, qPrintable(shape));
    std::fflush(stdout);

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    EbayCatalogue catalogue(EbayCatalogue::ownSession([readers, cacheKiB] {
        return EbayCatalogue::ReaderSettings{readers, cacheKiB};
    }));
    EbayLog log;
    EbayExportRunning running;
    EbayFilters filters;
    QuietPrompter prompter;
    SystemClock clock;
    NoDisplay display;
    EbayReferenceData reference;
    EbayPrices prices;
    EbayArticleRecords records(catalogue, reference, prices);
    QElapsedTimer t;
    t.start();
    const double cpu = cpuSeconds(RUSAGE_SELF);
    EbayRunOutcome out;
    try {
        catalogue.open(cs);
        EbayRunServices s{catalogue, log, running, filters, prompter, clock, display, {}, reference, prices, records};
        out = EbayTableUsedParts::run(o, EbayCommonOptions{dir.path() + QStringLiteral("/out"), 0}, s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ebayusebench: %s\n", e.what());
        return 1;
    }
    const qint64 ms = t.elapsed();
    if (out.end != EbayRunOutcome::End::Finished) {
        std::fprintf(stderr, "ebayusebench: %s\n", qPrintable(out.message));
        return 1;
    }
    qint64 bytes = 0;
    for (const QFileInfo& fi : QDir(dir.path() + QStringLiteral("/out")).entryInfoList(QDir::Files)) {
        bytes += fi.size();
        // The files kept for a byte comparison with another build.
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(keep + u'/' + fi.fileName());
            QFile::copy(fi.filePath(), keep + u'/' + fi.fileName());
        }
    }
    std::printf("table, %-36s %9lld lines %8.2f s (cpu %.2f s) %9.0f lines/s  %lld bytes in %d files  peak %ld MiB\n",
                "TableDataUsedCarsForParts", static_cast<long long>(out.lines), ms / 1000.0,
                cpuSeconds(RUSAGE_SELF) - cpu, ms > 0 ? out.lines * 1000.0 / ms : 0.0, static_cast<long long>(bytes),
                out.files, peakMiB(RUSAGE_SELF));
    std::printf("catalogue queries of the records: %lld\n", static_cast<long long>(records.queries()));
    std::fflush(stdout);

    if (!shell("the brand's article query", database, EbayTableUsedParts::query(o, brand), dir.path()) ||
        !shell("the table's data in one query", database, dataQuery(brand.id, c, language), dir.path()))
        return 1;
    return 0;
}
