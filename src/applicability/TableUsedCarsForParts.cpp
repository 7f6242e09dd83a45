/*
 * Writes a table that starts from the article and lists the vehicle types it is linked to.
 * carsForPartsMode starts ExportTableUsePartsForCars_ART_ID, which either passes the job to a CRM
 * table or gives runArticleTable a callback for the articles. That callback, carsForPartsArticle,
 * gathers the article's texts, reads its vehicles and sends one finished row per accepted vehicle
 * to rows.write. Header and rows are built separately from the same options, so a column added,
 * moved or made conditional in one needs the same change in the other. A cache of the last terms
 * text is shared by all articles of a run.
 */
#include "applicability/TableUsedCarsForParts.h"

#include "applicability/ArticleColumns.h"
#include "applicability/CarsForPartsLookups.h"
#include "applicability/TableUsedCarsForPartsCrm.h"
#include "applicability/TableUsedCarsForPartsCrm2.h"
#include "common/TextHelpers.h"
#include "export/ArticleTexts.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportRun.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/ExportError.h"
#include "run/ExportText.h"

namespace {

using TextChars::CR;

// Positions for ArticleLine::field in this table's article line. The K-type list has a shorter
// line with its own enum, so the two sets of positions can't be exchanged.
enum Article { N1, N2, N3, N4, N5, Brand, UserNumber };
// Positions in a line of the vehicles query; they must follow the SELECT list of
// carsForPartsVehiclesQuery item by item. TypId to Ccm become cells of the row, Cylinders to
// Weight only feed the CAR_INFO text, and LaId only finds the terms of use.
enum Vehicle {
    TypId,
    CarBrand,
    Model,
    Type,
    Body,
    From,
    To,
    Kw,
    Hp,
    Ccm,
    Cylinders,
    Valves,
    Doors,
    Tank,
    Weight,
    LaId
};

ExportTableFile::Table carsForPartsTable(const CarsForPartsOptions& o) {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableUsedCarsForParts");
    t.header = carsForPartsHeader(o);
    t.tag = CarsForPartsTag;
    t.name = QStringLiteral("parts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON ART_ID) ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS ...");
    t.cut = ExportTableFile::Cut::AfterRow;
    t.unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)");
    t.datedFailures = true;
    return t;
}

} // namespace

// Column order here is the contract for carsForPartsRow. ART_CROSS appears at most once: before
// QVR_TYP_ID when all numbers share a cell, otherwise last, because there one heading stands over
// as many cells as the article has numbers, and any column after it would shift.
QByteArray carsForPartsHeader(const CarsForPartsOptions& o) {
    QByteArray h = articleHeaderColumns(o.prices ? PriceColumn::AfterEan : PriceColumn::None, o.imageName, o.criteria);
    if (o.terms)
        h += "TERMS_OF_USE;";
    if (o.crossWanted() && o.crossInOneCell)
        h += "ART_CROSS;";
    h += "QVR_TYP_ID;CAR_BRAND;CAR_MODEL;CAR_TYP;CAR_BODY;CAR_OF_YEAR;CAR_TO_YEAR;CAR_KW;CAR_PM;CAR_CC;";
    if (o.vehicleInfo)
        h += "CAR_INFO;";
    if (o.crossWanted() && !o.crossInOneCell)
        h += "ART_CROSS;";
    return h;
}

// LAT_LA_ID is part of the DISTINCT list, so a vehicle type reached through two linkages comes
// back as two lines, each able to carry its own terms. The body text falls back to the
// TYP_KV_MODEL_DES_ID designation when the TYP_KV_BODY_DES_ID one is NULL. The country test is
// applied to the type, to its linkage and to the article's link alike.
QString carsForPartsVehiclesQuery(qint64 artId, const CarsForPartsOptions& o, const CarsForPartsFilters& f,
                                  int language, int c) {
    using CarsForPartsSql::country;
    using CatalogueSql::CountryDesignationText;
    using CatalogueSql::DesignationText;
    QStringList lines{
        QStringLiteral("SELECT  DISTINCT "),
        QStringLiteral("  TOF_LINK_LA_TYP.LAT_TYP_ID AS QVR_TYP_ID, "),
        QStringLiteral("  TOF_MANUFACTURERS.MFA_BRAND AS CAR_BRAND, "),
        QStringLiteral("  ") + CountryDesignationText(QStringLiteral("TOF_MODELS.MOD_CDS_ID"), language, c, 1) +
            QStringLiteral(" AS CAR_MODEL, "),
        QStringLiteral("  ") + CountryDesignationText(QStringLiteral("TOF_TYPES.TYP_CDS_ID"), language, c, 2) +
            QStringLiteral(" AS CAR_TYP, "),
        QStringLiteral("  CASE WHEN ") + DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_BODY_DES_ID"), language, 3) +
            QStringLiteral(" IS NULL THEN ") +
            DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_MODEL_DES_ID"), language, 4) + QStringLiteral(" ELSE ") +
            DesignationText(QStringLiteral("TOF_TYPES.TYP_KV_BODY_DES_ID"), language, 5) +
            QStringLiteral(" END AS CAR_BODY, "),
        QStringLiteral("  TOF_TYPES.TYP_PCON_START AS CAR_OF_YEAR, "),
        QStringLiteral("  TOF_TYPES.TYP_PCON_END AS CAR_TO_YEAR, "),
        QStringLiteral("  TOF_TYPES.TYP_KW_FROM AS CAR_KW, "),
        QStringLiteral("  TOF_TYPES.TYP_HP_FROM AS CAR_PM, "),
        QStringLiteral("  TOF_TYPES.TYP_CCM AS CAR_CC, "),
        QStringLiteral("  TOF_TYPES.TYP_CYLINDERS, "),
        QStringLiteral("  TOF_TYPES.TYP_VALVES, "),
        QStringLiteral("  TOF_TYPES.TYP_DOORS, "),
        QStringLiteral("  TOF_TYPES.TYP_TANK, "),
        QStringLiteral("  TOF_TYPES.TYP_MAX_WEIGHT, "),
        QStringLiteral("  TOF_LINK_LA_TYP.LAT_LA_ID "),
        QStringLiteral("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)"),
        QStringLiteral("JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)"),
        QStringLiteral("JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)"),
        QStringLiteral("JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)"),
        QStringLiteral("WHERE ") + country(QStringLiteral("TOF_TYPES.TYP_CTM"), c) + QStringLiteral(" AND ") +
            country(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), c) + QStringLiteral(" AND ") +
            country(QStringLiteral("TOF_LINK_ART.LA_CTM"), c),
        QStringLiteral(" AND (TOF_LINK_ART.LA_ART_ID = ") + QString::number(artId) + QStringLiteral(")")};
    if (f.makers.applies)
        lines << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID IN (") + f.makers.ids + QStringLiteral("))");
    // Sorting by linkage inside a model puts vehicles of the same linkage next to each other,
    // which lets the one-entry terms cache save lookups.
    lines << CarsForPartsSql::vehicleKind(o.kind, c)
          << QStringLiteral("ORDER BY CAR_BRAND, CAR_MODEL, TOF_LINK_LA_TYP.LAT_LA_ID");
    return lines.join(CR);
}

// Trimming acts on the joined line, so only its outer ends lose blanks: "Width " and "10 " give
// "Width [=>]10". A result row with fewer than two fields reads the absent one as empty.
QByteArray labelledLines(const QList<QList<QByteArray>>& rows) {
    QList<QByteArray> lines;
    for (const QList<QByteArray>& r : rows) {
        const QByteArray line = trimmedAnsi(r.value(0) + "[=>]" + r.value(1));
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join('\n');
}

// Turns "A[=>]1\nA[=>]2" into "A[=>]1;A[=>]2", two unquoted cells. Carriage returns go as well,
// since without quotes they would stand bare in the table line.
QByteArray endOfRowCross(const QByteArray& crossText) {
    QByteArray t = crossText;
    t.replace('\n', ';');
    t.replace("\r", "");
    return t;
}

// Cells are appended strictly in header order. The opener has to bring the separator and the
// opening quote itself, as the code adds only the text and the closing quote after it. Texts in t
// are used only where their option is on, so the caller may leave the others empty.
QByteArray carsForPartsRow(const CarsForPartsOptions& o, const ArticleLine& a, const VehicleFields* v,
                           const CarsForPartsTexts& t, const QByteArray& opener, const CellLook& look) {
    QByteArray row;
    row.reserve(512 + t.criteria.size() + t.cross.size() + t.terms.size() + t.tech.size());
    row += a.field(N1);
    row += ';' + CleanCellText(a.field(Brand));
    row += OpenerCell(opener, a.field(N5));
    row += OpenerCell(opener, a.field(N2));
    row += opener + CleanCellText(a.field(UserNumber)) + '"';
    row += quotedCell(CleanCellText(a.field(N3)));
    row += OpenerCell(opener, a.field(N4));
    if (o.prices)
        row += quotedCell(t.price);
    // Brand and number are cleaned one by one, joined with a single space and converted as one
    // text.
    if (o.imageName)
        row += opener + TextToHex(QuoteCleanText(a.field(Brand)) + ' ' + QuoteCleanText(a.field(N2))) + '"';
    if (o.criteria)
        row += quotedCell(look.FormatCriteriaCell(CleanLinesText(t.criteria)));
    // Terms belong to a linkage, so an article-only row has none; the empty quoted cell holds the
    // column in place.
    if (o.terms)
        row += v ? quotedCell(look.FormatCriteriaCell(CleanLinesText(t.terms))) : QByteArray(";\"\"");
    // The limit counts bytes of the cleaned text before the look is applied, so the finished cell
    // can be longer than 30000.
    if (o.crossWanted() && o.crossInOneCell)
        row += quotedCell(look.FormatCrossCodeCell(QuoteCleanText(t.cross).left(30000)));
    if (v) {
        const VehicleFields& f = *v;
        row += ';' + f.value(TypId);
        row += quotedCell(CleanCellText(f.value(CarBrand)));
        row += opener + CleanCellText(f.value(Model)) + '"';
        row += opener + CleanCellText(f.value(Type)) + '"';
        row += quotedCell(CleanCellText(f.value(Body)));
        for (int k : {From, To, Kw, Hp, Ccm})
            row += ';' + f.value(k);
        if (o.vehicleInfo)
            row += quotedCell(look.FormatCriteriaCell(CleanLinesText(t.tech)));
    } else {
        // Ten separators for the ten columns QVR_TYP_ID to CAR_CC, matching the ten cells the
        // vehicle branch writes.
        row += ";;;;;;;;;;";
        // The empty CAR_INFO cell only where the header has one, so the cross cells keep their column.
        if (o.vehicleInfo)
            row += ';';
    }
    // An article without numbers still gets the separator, which leaves one empty cell under
    // ART_CROSS.
    if (o.crossWanted() && !o.crossInOneCell)
        row += ';' + endOfRowCross(t.cross);
    return row;
}

namespace {

// The last linkage whose terms were read, across articles and brands.
struct TermsCache {
    // Starts empty together with the terms, so a first vehicle with no linkage id counts as a
    // match and takes the empty text without a lookup.
    QByteArray laId;
    QByteArray terms;
};

// The queries an article sends through quietRows, in order: criteria, cross numbers, vehicles.
QStringList carsForPartsArticleQueries(const CarsForPartsOptions& o, const CarsForPartsFilters& f, qint64 artId,
                                       int language, int country) {
    // Conditions, order and arguments mirror the quietRows calls in carsForPartsArticle; change
    // both together. Price, terms and vehicle info are missing here because they come from the
    // lookups object.
    QStringList l;
    if (o.criteria)
        l << CarsForPartsSql::criteriaQuery(artId, language, country);
    if (o.crossWanted())
        l << CarsForPartsSql::crossQuery(artId, o.crossKinds(), country);
    l << carsForPartsVehiclesQuery(artId, o, f, language, country);
    return l;
}

// Article-wide texts are read once and reused for all its vehicles; only terms and tech in t are
// replaced from one vehicle to the next.
void carsForPartsArticle(const ArticleLine& a, ArticleRows& rows, TermsCache& cache) {
    const CarsForPartsOptions& o = rows.o;
    const qint64 artId = a.id();
    CarsForPartsTexts t;
    if (o.criteria)
        t.criteria = labelledLines(rows.quietRows(CarsForPartsSql::criteriaQuery(artId, rows.language, rows.country)));
    if (o.crossWanted())
        t.cross = labelledLines(rows.quietRows(CarsForPartsSql::crossQuery(artId, o.crossKinds(), rows.country)));
    if (o.prices)
        t.price = rows.lookups.priceText(artId);

    QList<VehicleFields> vehicles;
    for (QList<QByteArray>& r :
         rows.quietRows(carsForPartsVehiclesQuery(artId, o, rows.filters, rows.language, rows.country))) {
        bool blank = true;
        for (QByteArray& f : r) {
            f = trimmedAnsi(f);
            blank = blank && f.isEmpty();
        }
        // Lines with nothing but blank fields are dropped here, so an article that got only such
        // lines is treated below as having no vehicles.
        if (!blank)
            vehicles << r;
    }
    ExportContext& ctx = rows.t.ctx;
    // Decided before the type filter runs: an article whose vehicles are all refused below gets no
    // row at all, even with withoutVehicles on. The K-type list differs and writes "0" in that
    // case.
    if (vehicles.isEmpty()) {
        if (o.withoutVehicles)
            rows.write(carsForPartsRow(o, a, nullptr, t, TextCellOpener(ctx), ctx.look),
                       {QStringLiteral("QVR_ART_ID"), QString::fromLatin1(a.field(N1))});
        return;
    }
    for (const VehicleFields& v : vehicles) {
        // Refused types leave before the terms and vehicle info are looked up, which spares those
        // lookups.
        if (rows.typeRefused(v.value(TypId)))
            continue;
        if (o.terms) {
            const QByteArray laId = v.value(LaId);
            // Linkages 70, 70, 71 cost two lookups. The id is stored after the text has been read,
            // so if the lookup throws, the cache still holds a matching pair.
            if (laId != cache.laId) {
                cache.terms = rows.lookups.termsText(laId.toLongLong());
                cache.laId = laId;
            }
            t.terms = cache.terms;
        }
        if (o.vehicleInfo)
            t.tech = rows.lookups.vehicleInfoText(
                v.value(TypId).toLongLong(),
                VehicleTechValues{fromAnsi(v.value(Cylinders)), fromAnsi(v.value(Valves)), fromAnsi(v.value(Doors)),
                                  fromAnsi(v.value(Tank)), fromAnsi(v.value(Weight))});
        // The line names both ids: "QVR_ART_ID:[a], QVR_TYP_ID:[t]".
        const ExportTableFile::Key key{QStringLiteral("QVR_ART_ID"), QString::fromLatin1(a.field(N1)) +
                                                                         QStringLiteral("], QVR_TYP_ID:[") +
                                                                         QString::fromLatin1(v.value(TypId))};
        // A false result ends this article at once and its remaining vehicles are not written.
        if (!rows.write(carsForPartsRow(o, a, &v, t, TextCellOpener(ctx), ctx.look), key))
            return;
    }
}

} // namespace

void ExportTableUsePartsForCars_ART_ID(const CarsForPartsOptions& o, ExportContext& ctx, CarsForPartsLookups& lookups,
                                       int language, int country) {
    // With both CRM options on, this first one wins and the second table is not written.
    if (o.crm) {
        ExportTableUsePartsForCars_ARTID_CRM(o, ctx, lookups, language, country);
        return;
    }
    if (o.crm2) {
        ExportTableUsePartsForCars_ART_ID_CRM2(o, ctx, lookups, language, country);
        return;
    }
    // Held by shared_ptr so that copies of the callback below keep working on one cache, which
    // lasts from article to article and is new for each run.
    auto cache = std::make_shared<TermsCache>();
    // Used only for the query list below, while carsForPartsArticle takes rows.filters. Both must
    // describe the same selection, or the vehicles query listed differs from the one sent.
    const CarsForPartsFilters filters = carsForPartsFilters(o);
    runArticleTable({carsForPartsTable(o), CarsForPartsSql::PartsShape::CarsForParts, false,
                     [cache](const ArticleLine& a, ArticleRows& rows) { carsForPartsArticle(a, rows, *cache); },
                     [filters, language, country](const CarsForPartsOptions& o, qint64 artId) {
                         return carsForPartsArticleQueries(o, filters, artId, language, country);
                     }},
                    o, ctx, lookups, language, country);
}

// The first function decides from perPart whether this mode applies, the second runs it. The
// lookups object is passed on by reference and owned here, so it lives until the export has
// returned.
ExportMode carsForPartsMode() {
    return {CarsForPartsTag,
            [](const ExportRunOptions& options) {
                return options.tableOptions(TableUsedCarsForPartsKey).perPart; // RadioButton8
            },
            [](const ExportRunOptions& options, ExportContext& ctx) {
                const CarsForPartsOptions& o = options.tableOptions(TableUsedCarsForPartsKey);
                const std::unique_ptr<CarsForPartsLookups> lookups =
                    catalogueCarsForPartsLookups(ctx, options.exportLanguageId, options.exportCountryId);
                ExportTableUsePartsForCars_ART_ID(o, ctx, *lookups, options.exportLanguageId, options.exportCountryId);
            }};
}
