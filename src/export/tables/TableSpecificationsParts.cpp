/*
 * Exports kits together with the components they consist of, each line pairing one kit with one
 * component. The table description at the end ties the pieces together: for a window of article
 * ids it supplies the query text, the filter test for a fetched line and the builder of the
 * written row. Query, field positions, row builder and header share one column order, so a change
 * to one has to be carried through the others. The user number option changes header and row
 * together, while the query fetches those two numbers either way. No state is kept from row to
 * row.
 */
#include "export/tables/TableSpecificationsParts.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/ExportError.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

using CatalogueSql::CountryTest;

// The header has seven columns, or nine with user numbers, where one extra column follows each
// article number. specificationsRow tests the same option and must write its cells in this order.
ExportTableFile::Table specificationsTable(const SpecificationsOptions& o) {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableSpecificationsParts");
    t.header = o.userNumbers ? QByteArrayLiteral("mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;"
                                                 "mainCODE_PARTS_USERNUMBER;QVR_ART_ID;BRANDS;CODE_PARTS;"
                                                 "CODE_PARTS_USERNUMBER;QUANTITY")
                             : QByteArrayLiteral("mainQVR_ART_ID;mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;"
                                                 "BRANDS;CODE_PARTS;QUANTITY");
    t.tag = QStringLiteral("ExportTableSpecificationsParts");
    t.name = QStringLiteral("TableSpecificationsParts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA SPECIFICATIONS PARTS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA SPECIFICATIONS PARTS ...");
    t.unknownName = QStringLiteral("DATA SPECIFICATIONS PARTS");
    t.cut = ExportTableFile::Cut::AfterRow;
    return t;
}

namespace {

// Builds one select column with its trailing comma. MAX reduces the article's supplier ids to a
// single value, so the subquery compares with one id even if several article rows match. The alias
// number keeps the kit's and the component's subqueries apart from each other and from the
// TOF_ARTICLES that the filters join outside.
QString brandOf(int alias, const QString& idColumn, int country) {
    const QString s = QStringLiteral("TOF_SUPPLIERS%1").arg(alias);
    const QString a = QStringLiteral("TOF_ARTICLES%1").arg(alias);
    return QStringLiteral("  (SELECT %1.SUP_BRAND FROM TOF_SUPPLIERS %1 WHERE (%1.SUP_ID = (SELECT MAX(%2.ART_SUP_ID) "
                          "FROM TOF_ARTICLES %2 WHERE (%2.ART_ID=%3) AND  ")
               .arg(s, a, idColumn) +
           CountryTest(a + QStringLiteral(".ART_CTM"), country) + QStringLiteral("))), ");
}

// MIN leaves one number where an article has several, so the column adds no lines to the result.
// The tail carries the column name and, for every column but the last, the comma that must follow
// it.
QString tradeNumberOf(int alias, const QString& idColumn, int country, const QString& tail) {
    const QString l = QStringLiteral("TOF_ART_LOOKUP%1").arg(alias);
    return QStringLiteral("  (SELECT MIN(%1.ARL_DISPLAY_NR) FROM TOF_ART_LOOKUP %1 WHERE ((%1.ARL_ART_ID=%2) AND "
                          "(%1.ARL_KIND='2') AND (%1.ARL_SORT = 1) AND ")
               .arg(l, idColumn) +
           CountryTest(l + QStringLiteral(".ARL_CTM"), country) + QStringLiteral("))  AS ") + tail;
}

} // namespace

QString specificationsQuery(const SpecificationsOptions& o, int country, qint64 lower, qint64 upper) {
    const CatalogueSql::InList brands = CatalogueSql::SelectedIds(o.brands, o.onlyBrands);
    const CatalogueSql::InList groups = CatalogueSql::SelectedIds(o.groups, o.onlyGroups);
    const CatalogueSql::InList partsGroups = CatalogueSql::SelectedIds(o.partsGroups, o.onlyPartsGroups);
    const QString kit = QStringLiteral("TOF_ARTICLE_LISTS.ALI_ART_ID");
    const QString component = QStringLiteral("TOF_ARTICLE_LISTS.ALI_ART_ID_COMPONENT");
    auto test = [country](const QString& column) { return CountryTest(column, country, false); };

    QStringList q;
    // DISTINCT is needed because the filter joins can repeat a line: a kit linked to two of the
    // chosen groups would otherwise come out twice.
    q << QStringLiteral("SELECT  DISTINCT ") << QStringLiteral("  TOF_ARTICLE_LISTS.ALI_ART_ID, ")
      << brandOf(1, kit, country) << QStringLiteral("  TOF_ART_LOOKUP1.ARL_SEARCH_NUMBER, ")
      << QStringLiteral("  TOF_ARTICLE_LISTS.ALI_ART_ID_COMPONENT, ") << brandOf(2, component, country)
      << QStringLiteral("  TOF_ART_LOOKUP2.ARL_SEARCH_NUMBER, ") << QStringLiteral("  TOF_ARTICLE_LISTS.ALI_QUANTITY, ")
      << tradeNumberOf(22, kit, country, QStringLiteral("mainUSERNUMBER, "))
      << tradeNumberOf(23, component, country, QStringLiteral("USERNUMBER "))
      << QStringLiteral("FROM  TOF_ARTICLE_LISTS");

    const QString linkArtGa =
        QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    const QString leftJoin =
        QStringLiteral("   LEFT   JOIN TOF_ARTICLES ON (TOF_ARTICLE_LISTS.ALI_ART_ID=TOF_ARTICLES.ART_ID)");
    // Each branch joins TOF_ARTICLES exactly once, whichever filters apply, since a second join
    // under the same name would make the query invalid. The join to TOF_LINK_ART_GA refers to
    // TOF_ARTICLES and so has to come after it.
    if (groups.applies) {
        q << QStringLiteral("    LEFT  JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID)")
          << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_LINK_ART.LA_ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID)")
          << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID"));
        if (partsGroups.applies)
            q << linkArtGa;
    } else if (brands.applies) {
        q << leftJoin;
        if (partsGroups.applies)
            q << linkArtGa;
    } else if (partsGroups.applies) {
        q << leftJoin << linkArtGa;
    }
    // These are inner joins, so a pair is dropped when either side has no number of kind '1' that
    // passes the country test. The window bounds are inclusive and apply to the kit alone: with a
    // window of 1 to 200, kit 150 is found even if its component is 9000.
    q << QStringLiteral(
             "    JOIN TOF_ART_LOOKUP TOF_ART_LOOKUP1 ON (TOF_ART_LOOKUP1.ARL_ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID)")
      << QStringLiteral("    JOIN TOF_ART_LOOKUP TOF_ART_LOOKUP2 ON "
                        "(TOF_ART_LOOKUP2.ARL_ART_ID=TOF_ARTICLE_LISTS.ALI_ART_ID_COMPONENT)")
      << QStringLiteral("WHERE ") + test(QStringLiteral("TOF_ARTICLE_LISTS.ALI_CTM")) + QStringLiteral(" ")
      << QStringLiteral("  AND (TOF_ARTICLE_LISTS.ALI_ART_ID >= %1) AND (TOF_ARTICLE_LISTS.ALI_ART_ID <= %2)")
             .arg(lower)
             .arg(upper)
      << QStringLiteral("  AND ") + test(QStringLiteral("TOF_ART_LOOKUP1.ARL_CTM")) + QStringLiteral(" AND ") +
             test(QStringLiteral("TOF_ART_LOOKUP2.ARL_CTM"))
      << QStringLiteral("  AND (TOF_ART_LOOKUP1.ARL_KIND='1') AND (TOF_ART_LOOKUP2.ARL_KIND='1')");
    // A kit without an article row has a null supplier here and fails the test, so the LEFT JOIN
    // lets no such kit through.
    if (brands.applies)
        q << QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (") + brands.ids + QStringLiteral("))");
    // The branches must mirror those of the joins above, because a condition may name a table only
    // if its join was added.
    if (groups.applies) {
        q << QStringLiteral(" AND ") + test(QStringLiteral("TOF_ARTICLES.ART_CTM"))
          << QStringLiteral(" AND ") + test(QStringLiteral("TOF_LINK_ART.LA_CTM"))
          << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + groups.ids + QStringLiteral("))");
        if (partsGroups.applies)
            q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + partsGroups.ids + QStringLiteral("))");
    } else if (partsGroups.applies) {
        q << QStringLiteral(" AND ") + test(QStringLiteral("TOF_ARTICLES.ART_CTM"))
          << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + partsGroups.ids + QStringLiteral("))");
    }
    // Both sort columns are also in the select list, which DISTINCT requires in many databases.
    // The order keeps the components of a kit together.
    q << QStringLiteral("ORDER BY  TOF_ARTICLE_LISTS.ALI_ART_ID, TOF_ARTICLE_LISTS.ALI_ART_ID_COMPONENT ");
    return q.join(QStringLiteral("\r"));
}

namespace {

// Positions in the select list of specificationsQuery, counted from 0. The two user numbers come
// last there, at 7 and 8, although the row writes them right after their article numbers.
enum KitField {
    Kit,
    KitBrand,
    KitNumber,
    Component,
    ComponentBrand,
    ComponentNumber,
    Quantity,
    KitUser,
    ComponentUser
};

// A field the line doesn't have gives empty text, so the row keeps its number of cells.
QByteArray trimmedField(const CatalogueRow& r, int i) {
    return i < r.fieldCount() ? toAnsi(r.text(i).trimmed()) : QByteArray();
}

// A search number goes out as fetched, but a double quote in it would end the cell early.
QByteArray searchNumber(const CatalogueRow& r, int i) {
    return trimmedField(r, i).replace('"', '`');
}

} // namespace

// The opener has to bring the separator and the opening quote, since only the text and the closing
// quote are added after it. Ids and quantity go out unquoted, and no line end is appended.
QByteArray specificationsRow(const SpecificationsOptions& o, const CatalogueRow& r, const ExportContext& ctx) {
    QByteArray out = trimmedField(r, Kit);
    out += ";\"" + CleanCellText(trimmedField(r, KitBrand)) + '"';
    out += OpenerCell(TextCellOpener(ctx), searchNumber(r, KitNumber));
    if (o.userNumbers)
        out += TextCellOpener(ctx) + CleanCellText(trimmedField(r, KitUser)) + '"';
    out += ';' + trimmedField(r, Component);
    out += ";\"" + CleanCellText(trimmedField(r, ComponentBrand)) + '"';
    out += OpenerCell(TextCellOpener(ctx), searchNumber(r, ComponentNumber));
    if (o.userNumbers)
        out += TextCellOpener(ctx) + CleanCellText(trimmedField(r, ComponentUser)) + '"';
    out += ';' + trimmedField(r, Quantity);
    return out;
}

bool specificationsRowPasses(const CatalogueRow& r, const IdFilter& filter) {
    // Component is the highest position read below, so a shorter line passes untested.
    if (r.fieldCount() <= Component)
        return true;
    bool kitOk = false, componentOk = false;
    const qint64 kit = r.utf8(Kit).trimmed().toLongLong(&kitOk);
    const qint64 component = r.utf8(Component).trimmed().toLongLong(&componentOk);
    // A failed conversion yields 0, which must not be looked up as if it were an id.
    if (!kitOk || !componentOk)
        return true;
    // One listed side is enough: with kit 10 refused and component 20 listed the line is written,
    // and it is dropped only when both are refused.
    return !filter.refuses(kit) || !filter.refuses(component);
}

const TableExport<SpecificationsOptions>& specificationsExport() {
    // Built on the first call and shared by later ones. The table entry is made from default
    // options and so has the seven-column header; tableOf builds the table from the options it is
    // given.
    static const TableExport<SpecificationsOptions> d{
        .table = specificationsTable(SpecificationsOptions{}),
        .rowsPerPart = &SpecificationsOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = artWindows<SpecificationsOptions>(SpecificationsWindowWidth,
                                                    [](const SpecificationsOptions& o, const IdWindow& w) {
                                                        return specificationsQuery(o, o.country, w.lower, w.upper);
                                                    }),
        .row = [](const SpecificationsOptions& o, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
            // Returns a row for every line it is given, so leaving lines out is up to the filter.
            return specificationsRow(o, r, t.ctx);
        },
        // A refused line is passed over: no count, no progress, no stop question.
        .filter = IdKind::Art,
        .filterPasses = specificationsRowPasses,
        .failedRows = FailedRows::NotCounted,
        .tableOf = specificationsTable, // the header follows CheckBox176
    };
    return d;
}
