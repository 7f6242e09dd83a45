/*
 * Builds the table that ties vehicle types to their places in the search tree, one row per
 * distinct path ending at a linked node. typSrtExport describes the run to the table engine: a
 * series item for each type id, typSrtQuery for the SQL of that id, typSrtRow for the output line
 * and typSrtTable for the names and header. The withTexts option changes header, select list and
 * row together, so those three must keep the same column order, each node id followed by its name.
 * The options travel as an argument, so the shared static description holds nothing of a single
 * run.
 */
#include "additional/VehicleTypeSearchTree.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalRows.h"
#include "catalogue/CatalogueRow.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"
#include "run/IdFilter.h"

// Six columns without names, eleven with them. typSrtQuery selects in this order and typSrtRow
// reads by position, so a column added here has to be added there too.
QByteArray typSrtHeader(bool withTexts) {
    return withTexts
               ? QByteArrayLiteral("QVR_TYP_ID;STR_ID1;TEXT1;STR_ID2;TEXT2;STR_ID3;TEXT3;STR_ID4;TEXT4;STR_ID5;TEXT5")
               : QByteArrayLiteral("QVR_TYP_ID;STR_ID1;STR_ID2;STR_ID3;STR_ID4;STR_ID5");
}

namespace {

// Alias n stands n - 1 steps above the linked node: 1 is the node itself under the bare table
// name, 2 its parent, 5 its fourth ancestor.
QString treeAlias(int n) {
    return n == 1 ? QStringLiteral("TOF_SEARCH_TREE") : QStringLiteral("TOF_SEARCH_TREE%1").arg(n);
}
// Same numbering as treeAlias, so alias n here holds the name of alias n there.
QString textAlias(int n) {
    return n == 1 ? QStringLiteral("TOF_DES_TEXTS") : QStringLiteral("TOF_DES_TEXTS%1").arg(n);
}

// Column k of the path: for a node of level L the node L - k steps up, so alias L - k + 1.
void pathColumn(QStringList& q, int k, bool text, bool lastColumn) {
    q << QStringLiteral("    CASE ");
    // Starts at k because a node above that level has nothing on level k. For k = 2, level 2 reads
    // alias 1, level 3 alias 2, level 4 alias 3 and level 5 alias 4.
    for (int level = k; level <= 5; ++level) {
        const int alias = level - k + 1;
        QString branch =
            QStringLiteral("    WHEN TOF_SEARCH_TREE.STR_LEVEL=%1 THEN ").arg(level) +
            (text ? textAlias(alias) + QStringLiteral(".TEX_TEXT ") : treeAlias(alias) + QStringLiteral(".STR_ID "));
        // A level without a branch gives NULL, so a level 2 node leaves columns 3 to 5 empty.
        if (level == 5)
            branch += QStringLiteral("ELSE NULL ");
        q << branch;
    }
    // The ORDER BY of typSrtQuery refers to these column names. The last column gets no comma, as
    // FROM follows it.
    q << QStringLiteral("    END AS %1%2%3")
             .arg(text ? QStringLiteral("TEXT") : QStringLiteral("STR"))
             .arg(k)
             .arg(lastColumn ? QStringLiteral(" ") : QStringLiteral(", "));
}

} // namespace

QString typSrtQuery(const TypSrtOptions& o, qint64 typId) {
    const CatalogueSql::InList makers = CatalogueSql::SelectedIds(o.makers, o.onlySelectedMakers);
    const CatalogueSql::InList nodes = CatalogueSql::SelectedIds(o.nodes, o.onlySelectedNodes);
    const QString lang = QString::number(o.language);
    QStringList q;
    // One vehicle type can reach the same node through several generic articles; DISTINCT folds
    // the equal paths into one row.
    q << QStringLiteral("SELECT DISTINCT  ") << QStringLiteral("    TOF_LINK_LA_TYP.LAT_TYP_ID, ");
    for (int k = 1; k <= 5; ++k) {
        // STR5 ends the select list only without names; with them TEXT5 comes after it.
        pathColumn(q, k, false, k == 5 && !o.withTexts);
        if (o.withTexts)
            pathColumn(q, k, true, k == 5);
    }
    q << QStringLiteral("FROM  TOF_SEARCH_TREE")
      << QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)")
      << QStringLiteral("      JOIN TOF_LINK_LA_TYP ON (TOF_LINK_LA_TYP.LAT_GA_ID=TOF_LINK_GA_STR.LGS_GA_ID)");
    // These joins serve the maker and kind conditions added further down under the same flag, so
    // both places must stay guarded alike.
    if (makers.applies)
        q << QStringLiteral("      JOIN TOF_TYPES ON (TOF_LINK_LA_TYP.LAT_TYP_ID=TOF_TYPES.TYP_ID)")
          << QStringLiteral("      JOIN TOF_MODELS ON (TOF_TYPES.TYP_MOD_ID=TOF_MODELS.MOD_ID)")
          << QStringLiteral("      JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)");
    // The language test sits in the join, not in WHERE: a node with no name in that language keeps
    // its row and gets a NULL name.
    if (o.withTexts)
        q << QStringLiteral(
                 "      LEFT JOIN TOF_DESIGNATIONS ON (TOF_DESIGNATIONS.DES_ID = TOF_SEARCH_TREE.STR_DES_ID) "
                 "AND (TOF_DESIGNATIONS.DES_LNG_ID = ") +
                 lang + QStringLiteral(")")
          << QStringLiteral("      LEFT JOIN TOF_DES_TEXTS ON (TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID)");
    // Climbs one parent per round, four steps in all, which leads from level 5 to level 1. LEFT
    // JOIN keeps nodes near the top, whose missing ancestors come out as NULL.
    for (int j = 2; j <= 5; ++j) {
        q << QStringLiteral(
                 "      LEFT JOIN TOF_SEARCH_TREE TOF_SEARCH_TREE%1 ON (TOF_SEARCH_TREE%1.STR_ID=%2.STR_ID_PARENT)")
                 .arg(j)
                 .arg(treeAlias(j - 1));
        if (o.withTexts)
            q << QStringLiteral("      LEFT JOIN TOF_DESIGNATIONS TOF_DESIGNATIONS%1 ON (TOF_DESIGNATIONS%1.DES_ID = "
                                "TOF_SEARCH_TREE%1.STR_DES_ID) AND (TOF_DESIGNATIONS%1.DES_LNG_ID = %2)")
                     .arg(j)
                     .arg(lang)
              << QStringLiteral("      LEFT JOIN TOF_DES_TEXTS TOF_DES_TEXTS%1 ON (TOF_DES_TEXTS%1.TEX_ID = "
                                "TOF_DESIGNATIONS%1.DES_TEX_ID)")
                     .arg(j);
    }
    q << QStringLiteral("WHERE (LAT_TYP_ID=%1) AND ").arg(typId) +
             CatalogueSql::CountryTest(QStringLiteral("LAT_CTM"), o.country);
    // The vehicle kind is tested only when the maker list applies, because TOF_TYPES is not joined
    // otherwise.
    if (makers.applies) {
        q << vehicleKindConditions(vehicleKindOf(o.passenger, o.commercial), o.country);
        q << QStringLiteral("  AND ") + CatalogueSql::CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), o.country) +
                 QStringLiteral(" ")
          << QStringLiteral("  AND (TOF_MANUFACTURERS.MFA_ID  IN  (") + makers.ids + QStringLiteral("))");
    }
    // Tests the linked node itself, not its ancestors: a parent in the list does not bring in the
    // nodes below it.
    if (nodes.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + nodes.ids + QStringLiteral("))");
    q << (o.withTexts ? QStringLiteral("ORDER BY TOF_LINK_LA_TYP.LAT_TYP_ID, TEXT1, TEXT2, TEXT3, TEXT4, TEXT5")
                      : QStringLiteral("ORDER BY TOF_LINK_LA_TYP.LAT_TYP_ID, STR1, STR2, STR3, STR4, STR5"));
    return q.join(QLatin1Char('\r'));
}

ExportTableFile::Table typSrtTable(const TypSrtOptions& o) {
    return {.stem = QStringLiteral("ExportAddition_TYPID_SRTID"),
            .header = typSrtHeader(o.withTexts),
            .tag = QStringLiteral("ExportAddition_TYPID_SRTID"),
            .name = QStringLiteral("LinkedCars"),
            .startText = QStringLiteral(" START EXPORT TABLE LINKED [QVR_TYP_ID]=>[STR_ID] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE LINKED [QVR_TYP_ID]=>[STR_ID] ..."),
            .cut = ExportTableFile::Cut::AfterRow,
            .unknownName = QStringLiteral("LINKED CARS")};
}

// Without names, a row that trims to nothing is dropped by returning nullopt. With names a line is
// returned in every case.
std::optional<QByteArray> typSrtRow(const TypSrtOptions& o, const CatalogueRow& r, TableRow&) {
    if (!o.withTexts) {
        const QByteArray line = trimmedRow(rawFieldsRow(r));
        if (line.isEmpty())
            return std::nullopt;
        return line;
    }
    const auto field = [&](int i) { return i < r.fieldCount() ? trimmedField(r.text(i)) : QString(); };
    QByteArray line = AnsiCodec::instance().encode(field(0));
    // Round k reads the id from field 1 + 2k and the name from field 2 + 2k: fields 1 and 2 for k
    // = 0, fields 9 and 10 for k = 4.
    for (int k = 0; k < 5; ++k) {
        line += ';';
        line += AnsiCodec::instance().encode(field(1 + 2 * k));
        // A line break in a name would split the row for every reader of the table.
        appendOneLineCell(line, 2 + 2 * k < r.fieldCount() ? r.utf8(2 + 2 * k) : QByteArrayView());
    }
    return line;
}

// Built once, on the first call. Its table comes from default options and so has the six-column
// header; tableOf builds the one that fits the options in use.
const TableExport<TypSrtOptions>& typSrtExport() {
    static const TableExport<TypSrtOptions> d{
        .table = typSrtTable(TypSrtOptions{}),
        .rowsPerPart = &TypSrtOptions::rowsPerPart,
        .key = {QStringLiteral("QVR_TYP_ID"), {}},
        // Every TYP_ID of the range is asked for, whether such a type exists or not.
        .source = series<TypSrtOptions>(
            [](const TypSrtOptions&, const ExportContext& ctx) {
                QList<SeriesItem> items;
                // Both ends are included; a minimum above the maximum gives an empty list.
                for (qint64 id = ctx.ids.typ.min; id <= ctx.ids.typ.max; ++id)
                    items.append({id, QString(), true});
                return items;
            },
            [](const TypSrtOptions& o, const IdWindow& w) { return typSrtQuery(o, w.id); }),
        .row = typSrtRow,
        .filter = IdKind::Typ,
        .tableOf = typSrtTable,
    };
    return d;
}

void ExportAddition_TYPID_SRTID(const TypSrtOptions& o, ExportContext& ctx) {
    runTable(typSrtExport(), o, ctx);
}

// Key and table stem carry the same name but are typed out separately, so renaming one does not
// rename the other.
ExportRunEntry typeSearchTreeExport() {
    return additionalTable(TypeSearchTreeKey, typSrtExport());
}
