/*
 * Writes one row per article, with the ids of all the vehicle types it fits gathered in the last
 * cell. runArticleTable calls kTypeListArticle for the articles; it fills a KTypeListTexts from
 * several queries, turns it into a line with kTypeListRow and writes it. Nothing is carried over
 * from one article to the next. Header and row follow the same options and must be changed
 * together, as must the column order of each query and the code that reads its fields by position.
 */
#include "applicability/TableUsedCarsForPartsCrm.h"

#include "applicability/CarsForPartsLookups.h"
#include "applicability/TableUsedCarsForParts.h"
#include "common/TextHelpers.h"
#include "export/ArticleTexts.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "run/ExportText.h"

namespace {

using TextChars::CR;

// This article line has five fields, so Brand is at 3 here and not at 5 as in the table with one
// row per vehicle.
enum Article { N1, N2, N3, Brand, UserNumber };

ExportTableFile::Table kTypeListTable(const CarsForPartsOptions& o) {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableUsedCarsForParts_CRM");
    t.header = kTypeListHeader(o);
    t.tag = QStringLiteral("ExportTableUsePartsForCars_ARTID_CRM");
    t.name = QStringLiteral("parts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA USE PARTS FOR CARS (ON ART_ID) FOR CRM ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA USE PARTS FOR CARS FOR CRM ...");
    t.cut = ExportTableFile::Cut::AfterRow;
    t.unknownName = QStringLiteral("TABLE DATA USE PARTS FOR CARS (ON TYP_ID)");
    t.datedFailures = true;
    return t;
}

// Trimmed, non-blank values joined with ", ".
QByteArray commaList(const QList<QByteArray>& values) {
    // Order and duplicates are kept: " 12", "", "A 5 ", "12" give "12, A 5, 12".
    QList<QByteArray> kept;
    for (const QByteArray& v : values) {
        const QByteArray t = trimmedAnsi(v);
        if (!t.isEmpty())
            kept << t;
    }
    return kept.join(", ");
}

} // namespace

// The assembly name comes first here, although the groups query returns the standard name first;
// the swap happens in kTypeListRow. PRICE is the only optional column.
QByteArray kTypeListHeader(const CarsForPartsOptions& o) {
    return QByteArray("GA_ASSEMBLY;GA_STANDARD;ART_ID;MANUFACTURER;PART_NUMBER;CODE_PARTS_USERNUMBER;") +
           (o.prices ? "PRICE;" : "") + "DESCRIPTION;OEM_REFERENCE;ADDITIONAL_INFORMATION;FITS_K-TYPE";
}

// The kinds go into the IN list as they are, so an empty string would leave "IN ()".
// kTypeListArticle therefore calls this only when crossKinds() has something.
QString kTypeListCrossQuery(qint64 artId, const QString& kinds, int c) {
    return QStringList{
        QStringLiteral("SELECT DISTINCT  "),
        QStringLiteral("  TOF_ART_LOOKUP.ARL_SEARCH_NUMBER "),
        QStringLiteral("FROM  TOF_ART_LOOKUP"),
        QStringLiteral("WHERE (TOF_ART_LOOKUP.ARL_ART_ID = ") + QString::number(artId) + QStringLiteral(")"),
        QStringLiteral("   AND ") + CarsForPartsSql::country(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), c) +
            QStringLiteral(" AND (TOF_ART_LOOKUP.ARL_KIND IN (") + kinds + QStringLiteral(")) "),
        QStringLiteral("ORDER BY  TOF_ART_LOOKUP.ARL_KIND ")}
        .join(CR);
}

QString kTypeListGroupsQuery(qint64 artId, int language) {
    // Builds one subselect per name; the alias number keeps the two apart, 8 giving TOF_DES_TEXTS8
    // and TOF_DESIGNATIONS8. Being a subselect and not a join, it returns NULL where the language
    // has no text, and the group still comes back with its other name.
    auto name = [language](int alias, const char* column, const char* as) {
        const QString t = QStringLiteral("TOF_DES_TEXTS%1").arg(alias);
        const QString d = QStringLiteral("TOF_DESIGNATIONS%1").arg(alias);
        return QStringLiteral("  (SELECT (%1.TEX_TEXT) FROM TOF_DES_TEXTS %1 JOIN TOF_DESIGNATIONS %2 ON "
                              "((%1.TEX_ID=%2.DES_TEX_ID) AND (%2.DES_LNG_ID = %3) AND "
                              "(%2.DES_ID=TOF_GENERIC_ARTICLES.%4))) %5")
            .arg(t, d)
            .arg(language)
            .arg(QString::fromLatin1(column), QString::fromLatin1(as));
    };
    // Standard name, then assembly name: kTypeListGroups reads them as fields 0 and 1.
    return QStringList{QStringLiteral("SELECT DISTINCT  "),
                       name(8, "GA_DES_ID_STANDARD", "AS N1, "),
                       name(9, "GA_DES_ID_ASSEMBLY", "as N2"),
                       QStringLiteral("FROM  TOF_GENERIC_ARTICLES "),
                       QStringLiteral("WHERE (TOF_GENERIC_ARTICLES.GA_ID in (select TOF_LINK_ART_GA.LAG_GA_ID from "
                                      "TOF_LINK_ART_GA where ((TOF_LINK_ART_GA.LAG_ART_ID=") +
                           QString::number(artId) + QStringLiteral("))))"),
                       QStringLiteral("ORDER BY N1, N2")}
        .join(CR);
}

// Rows ("Filter", "Engine") and ("", "Brake") give standard "Filter, " and assembly "Engine,
// Brake". A missing name at the start leaves no entry, since the next one replaces the blank list,
// so the entries of the two lists can't be paired by position.
void kTypeListGroups(const QList<QList<QByteArray>>& rows, QByteArray& standard, QByteArray& assembly) {
    // A name starts the list while the list is still blank, else it follows ", " (so a missing
    // name after the first leaves an empty entry).
    auto append = [](QByteArray& list, const QByteArray& part) {
        if (trimmedAnsi(list).isEmpty())
            list = part;
        else
            list += ", " + part;
    };
    // Both outputs are emptied first, so earlier contents don't run into the new lists.
    standard.clear();
    assembly.clear();
    for (const QList<QByteArray>& r : rows) {
        if (trimmedAnsi(r.value(0) + '\t' + r.value(1)).isEmpty())
            continue;
        append(standard, trimmedAnsi(r.value(0)));
        append(assembly, trimmedAnsi(r.value(1)));
    }
}

// The first cell has no separator before it, so it is quoted by hand where the others use
// quotedCell or the opener. Group names and the N3 text are put in upper case; brand and numbers
// keep theirs.
QByteArray kTypeListRow(const CarsForPartsOptions& o, const ArticleLine& a, const KTypeListTexts& t,
                        const QByteArray& opener) {
    QByteArray row;
    row.reserve(256 + t.cross.size() + t.criteria.size() + t.kTypes.size());
    row += '"' + CleanCellText(ansiUpper(t.assembly)) + '"';
    row += quotedCell(CleanCellText(ansiUpper(t.standard)));
    row += ';' + a.field(N1);
    row += ';' + CleanCellText(a.field(Brand));
    row += OpenerCell(opener, a.field(N2));
    row += opener + CleanCellText(a.field(UserNumber)) + '"';
    if (o.prices)
        row += quotedCell(t.price);
    row += quotedCell(CleanCellText(ansiUpper(a.field(N3))));
    // The kinds count here even without CheckBox14.
    row += o.crossKinds().isEmpty() ? QByteArray(";\"\"") : quotedCell(QuoteCleanText(t.cross).left(30000));
    // Criteria are not cut, unlike the cross numbers, which stop at 30000 bytes.
    row += quotedCell(CleanLinesText(t.criteria));
    row += ';' + t.kTypes;
    return row;
}

namespace {

// Criteria are read without asking o.criteria, because this table's header has their column in any
// case.
void kTypeListArticle(const ArticleLine& a, ArticleRows& rows) {
    const CarsForPartsOptions& o = rows.o;
    const qint64 artId = a.id();
    KTypeListTexts t;
    QList<QByteArray> values;
    for (const QList<QByteArray>& r :
         rows.quietRows(CarsForPartsSql::criteriaQuery(artId, rows.language, rows.country)))
        values << r.value(0) + ' ' + r.value(1);
    t.criteria = commaList(values);
    // The same test as in kTypeListRow, so the numbers are read exactly when the row will show
    // them.
    if (!o.crossKinds().isEmpty()) {
        values.clear();
        for (const QList<QByteArray>& r : rows.quietRows(kTypeListCrossQuery(artId, o.crossKinds(), rows.country)))
            values << r.value(0);
        t.cross = commaList(values);
    }
    kTypeListGroups(rows.quietRows(kTypeListGroupsQuery(artId, rows.language)), t.standard, t.assembly);
    if (o.prices)
        t.price = rows.lookups.priceText(artId);

    values.clear();
    for (const QList<QByteArray>& r : rows.quietRows(CarsForPartsSql::typesQuery(artId, o, rows.filters, rows.country)))
        if (!trimmedAnsi(r.value(0)).isEmpty())
            values << trimmedAnsi(r.value(0));
    // Looks at the types before the id list is applied: an article with no types at all is left
    // out unless withoutVehicles is on.
    if (values.isEmpty() && !o.withoutVehicles)
        return;
    // Types 10 and 20 with 20 refused give "10"; with both refused the cell is "0". An article
    // without types, let through by withoutVehicles, gets "0" too.
    QList<QByteArray> kept;
    for (const QByteArray& id : values)
        if (!rows.typeRefused(id))
            kept << id;
    // Also an article whose types the id list all left out: it still fits something.
    t.kTypes = kept.isEmpty() ? QByteArray("0") : kept.join(", ");
    rows.write(kTypeListRow(o, a, t, TextCellOpener(rows.t.ctx)),
               {QStringLiteral("QVR_ART_ID"), QString::fromLatin1(a.field(N1))});
}

} // namespace

void ExportTableUsePartsForCars_ARTID_CRM(const CarsForPartsOptions& o, ExportContext& ctx,
                                          CarsForPartsLookups& lookups, int language, int country) {
    // The KTypeList shape has to deliver the fields in the order of the Article enum above. The
    // callback is a plain function, as it needs no state between articles.
    runArticleTable({kTypeListTable(o), CarsForPartsSql::PartsShape::KTypeList, false, kTypeListArticle}, o, ctx,
                    lookups, language, country);
}
