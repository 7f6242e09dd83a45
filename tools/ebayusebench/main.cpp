// ebayusebench <tof.dsn> [shape: xml (default), list, rows, vlist, vxml, vrows] [country, default 1] [--keep DIR]
//              [--brand SUP_ID] [--readers N] [--cache KiB] [--all]
// Writes the eBay window's use-of-parts-for-cars table for the part brand with the most articles
// in the country, the page's other options at their defaults, through the real table and driver;
// then has the sqlite3 shell write to CSV the brand's article query as the table sends it, and the
// table's data in one query (the brand's articles with their k-types and linkage criteria). Prints
// times, lines, rows per second and the peak resident memory of this process and of the shell.
// --all writes the table for every part brand of the country; the shell still takes the biggest.
#include "../support/EbayBench.h"
#include "catalogue/CatalogueSql.h"
#include "ebay/EbayTableUsedParts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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
    const char* tool = "ebayusebench";
    const std::optional<EbayBench::Args> args = EbayBench::parseArgs(
        app.arguments(), "ebayusebench <tof.dsn> [xml|list|rows|vlist|vxml|vrows] [country] [--keep DIR] "
                         "[--brand SUP_ID] [--readers N] [--cache KiB] [--all]");
    if (!args)
        return 2;
    const QString shape = args->at(0, QStringLiteral("xml"));
    const int c = args->at(1, QStringLiteral("1")).toInt();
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
        o.selection.brands = EbayBench::partBrands(*args, c, &articles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    const EbayBrand brand = o.selection.brands.first();
    std::printf("%lld part brand(s) from %lld (%s), %lld articles, country %d, language %d, shape %s\n",
                static_cast<long long>(o.selection.brands.size()), static_cast<long long>(brand.id),
                qPrintable(brand.caption), static_cast<long long>(articles), c, language, qPrintable(shape));
    std::fflush(stdout);

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    EbayBench::Run run(tool, *args);
    QElapsedTimer t;
    t.start();
    const double cpu = EbayBench::cpuSeconds();
    EbayRunOutcome out;
    try {
        run.catalogue.open(args->connectionString);
        EbayRunServices s = run.services();
        out = EbayTableUsedParts::run(o, EbayCommonOptions{folder, 0}, s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
    const qint64 ms = t.elapsed();
    if (out.end != EbayRunOutcome::End::Finished) {
        std::fprintf(stderr, "%s: %s\n", tool, qPrintable(out.message));
        return 1;
    }
    const qint64 bytes = EbayBench::folderBytes(folder, args->keep);
    std::printf("table, %-36s %9lld lines %8.2f s (cpu %.2f s) %9.0f lines/s  %lld bytes in %d files  peak %.0f MiB\n",
                "TableDataUsedCarsForParts", static_cast<long long>(out.lines), ms / 1000.0,
                EbayBench::cpuSeconds() - cpu, ms > 0 ? out.lines * 1000.0 / ms : 0.0, static_cast<long long>(bytes),
                out.files, EbayBench::peakMiB());
    std::printf("catalogue queries of the records: %lld\n", static_cast<long long>(run.records.queries()));
    std::fflush(stdout);

    if (!EbayBench::shell(tool, "the brand's article query", args->database, EbayTableUsedParts::query(o, brand),
                          dir.path()) ||
        !EbayBench::shell(tool, "the table's data in one query", args->database, dataQuery(brand.id, c, language),
                          dir.path()))
        return 1;
    return 0;
}
