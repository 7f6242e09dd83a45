/*
 * Builds a semicolon-separated table with one row per article, whose own cells come first and are
 * followed by the ids of its vehicle types. The exporter hands runArticleTable() a table
 * description and a callback; the callback gathers the optional texts and the type ids, drops the
 * refused ids and passes the rest to the row builder. Header and row test the same option flags in
 * the same order, so a column added to one must be added to the other at the same place.
 */
#include "applicability/TableUsedCarsForPartsCrm2.h"

#include "applicability/CarsForPartsLookups.h"
#include "applicability/TableUsedCarsForParts.h"
#include "common/TextHelpers.h"
#include "export/ArticleTexts.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "run/CellLook.h"
#include "run/ExportText.h"

namespace {

// Positions passed to ArticleLine::field(). By the header's order N1 fills QVR_ART_ID, N5
// ART_CODE_1, N2 ART_CODE_2, N3 ART_NAME and N4 ART_EAN.
enum Article { N1, N2, N3, N4, N5, Brand, UserNumber };

// Bounds the header alone: a row with fewer types is not padded to this width.
constexpr int TypeColumns = 5000;

ExportTableFile::Table kTypeColumnsTable(const CarsForPartsOptions& o) {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableUsedCarsForPartsCRM2");
    t.header = kTypeColumnsHeader(o);
    t.tag = QStringLiteral("ExportTableUsePartsForCars_ART_ID_CRM-2");
    t.name = QStringLiteral("parts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS CRM-2 (ON ART_ID) ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS CRM-2 ...");
    t.cut = ExportTableFile::Cut::AfterRow;
    t.unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)");
    t.datedFailures = true;
    return t;
}

} // namespace

QByteArray kTypeColumnsHeader(const CarsForPartsOptions& o) {
    QByteArray h = "QVR_ART_ID;ART_BRAND;ART_CODE_1;ART_CODE_2;CODE_PARTS_USERNUMBER;";
    if (o.prices)
        h += "PRICE;";
    h += "ART_NAME;ART_EAN;";
    if (o.imageName)
        h += "ART_NAME_IMAGE;";
    if (o.criteria)
        h += "PARTS_INFO;";
    if (o.crossWanted())
        h += "ART_CROSS;";
    // The header closes each name with ';', while a row opens its cells with it, so the header
    // ends in a separator and a row does not.
    for (int n = 1; n <= TypeColumns; ++n)
        h += "QVR_TYP_ID_" + QByteArray::number(n) + ';';
    return h;
}

QByteArray kTypeColumnsRow(const CarsForPartsOptions& o, const ArticleLine& a, const KTypeColumnsTexts& t,
                           const QList<QByteArray>& typeIds, const QByteArray& opener, const CellLook& look) {
    QByteArray row;
    // A size hint of eight bytes per id, the separator and up to seven digits; longer ids still
    // fit, at the cost of a reallocation.
    row.reserve(256 + t.criteria.size() + t.cross.size() + typeIds.size() * 8);
    row += a.field(N1);
    row += ';' + CleanCellText(a.field(Brand));
    row += OpenerCell(opener, a.field(N5));
    row += OpenerCell(opener, a.field(N2));
    // The opener brings the separator and the opening quote, so just the closing quote is added.
    row += opener + CleanCellText(a.field(UserNumber)) + '"';
    if (o.prices)
        row += quotedCell(t.price);
    row += quotedCell(CleanCellText(a.field(N3)));
    row += OpenerCell(opener, a.field(N4));
    if (o.imageName)
        row += opener + TextToHex(QuoteCleanText(a.field(Brand)) + ' ' + QuoteCleanText(a.field(N2))) + '"';
    if (o.criteria)
        row += quotedCell(look.FormatCriteriaCell(CleanLinesText(t.criteria)));
    // The cut counts bytes of the cleaned text and comes before the formatting, so the finished
    // cell can have another length.
    if (o.crossWanted())
        row += quotedCell(look.FormatCrossCodeCell(QuoteCleanText(t.cross).left(30000)));
    for (const QByteArray& id : typeIds)
        row += ';' + id;
    return row;
}

namespace {

void kTypeColumnsArticle(const ArticleLine& a, ArticleRows& rows) {
    const CarsForPartsOptions& o = rows.o;
    const qint64 artId = a.id();
    KTypeColumnsTexts t;
    if (o.criteria)
        t.criteria = labelledLines(rows.quietRows(CarsForPartsSql::criteriaQuery(artId, rows.language, rows.country)));
    if (o.crossWanted())
        t.cross = labelledLines(rows.quietRows(CarsForPartsSql::crossQuery(artId, o.crossKinds(), rows.country)));
    if (o.prices)
        t.price = rows.lookups.priceText(artId);

    QList<QByteArray> types;
    for (const QList<QByteArray>& r : rows.quietRows(CarsForPartsSql::typesQuery(artId, o, rows.filters, rows.country)))
        if (!trimmedAnsi(r.value(0)).isEmpty())
            types << trimmedAnsi(r.value(0));
    // This tests the types before the filter. An article without types needs withoutVehicles to
    // get a row, but one with types 10 and 20, both refused below, is still written, without type
    // cells.
    if (types.isEmpty() && !o.withoutVehicles)
        return;
    QList<QByteArray> kept;
    for (const QByteArray& id : types)
        if (!rows.typeRefused(id))
            kept << id;
    // A row with type cells names its first type in a failure line.
    QString key = QString::fromLatin1(a.field(N1));
    // The text closes one bracket and opens the next, leaving the outer pair to the failure line:
    // article 12 with first type 34 gives "12], QVR_TYP_ID:[34".
    if (!kept.isEmpty())
        key += QStringLiteral("], QVR_TYP_ID:[") + QString::fromLatin1(kept.first());
    const ExportContext& ctx = rows.t.ctx;
    rows.write(kTypeColumnsRow(o, a, t, kept, TextCellOpener(ctx), ctx.look), {QStringLiteral("QVR_ART_ID"), key});
}

} // namespace

void ExportTableUsePartsForCars_ART_ID_CRM2(const CarsForPartsOptions& o, ExportContext& ctx,
                                            CarsForPartsLookups& lookups, int language, int country) {
    // Its prices load before its start lines.
    runArticleTable({kTypeColumnsTable(o), CarsForPartsSql::PartsShape::KTypeColumns, true, kTypeColumnsArticle}, o,
                    ctx, lookups, language, country);
}
