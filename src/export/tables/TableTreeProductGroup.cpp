/*
 * Describes two exports, the product-group tree and its links to generic articles, as data for the
 * shared table engine, and runs them one after the other. Each description joins a header, a query
 * and a row formatter, and these three have to agree on the order of the columns. The descriptions
 * are built once and reused, so whatever differs between runs reaches them through the options or
 * the context. The registry entry ties both tables to one exporter callback, which fetches the
 * options by key and starts the tree first.
 */
#include "export/tables/TableTreeProductGroup.h"

#include "catalogue/CatalogueRow.h"
#include "catalogue/CatalogueSql.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/ExportError.h"
#include "run/ExportText.h"
#include "run/RunControl.h"

ExportTableFile::Table treeProductGroupTable() {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableTreeProductGroup");
    // Five names for five cells: four copied values and the text. A new column has to be added
    // here, in treeProductGroupQuery and in treeProductGroupRow at the same position.
    t.header = QByteArrayLiteral("STR_ID;STR_ID_PARENT;STR_TYPE;STR_LEVEL;STR_TEXT");
    t.tag = QStringLiteral("ExportTableTreeProductGroup");
    t.name = QStringLiteral("TreeProductGroup");
    t.startText = QStringLiteral(" START EXPORT TABLE TREE PRODUCT GROUP ...");
    t.endText = QStringLiteral(" END EXPORT TABLE TREE PRODUCT GROUP ...");
    t.unknownName = QStringLiteral("TREE PRODUCT GROUP");
    return t;
}

ExportTableFile::Table linkGroupsTable() {
    ExportTableFile::Table t;
    t.stem = QStringLiteral("TableLinkGroupsCarsAndParts");
    t.header = QByteArrayLiteral("LGS_STR_ID;LGS_GA_ID");
    t.tag = QStringLiteral("ExportTableLinkGroupsCarsAndParts");
    t.name = QStringLiteral("LinkGroupsCarsAndParts");
    t.startText = QStringLiteral(" START EXPORT TABLE GROUP OF THE CARS AND PARTS TO TABLE TREE PRODUCT GROUPS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE GROUP OF THE CARS AND PARTS TO TABLE TREE PRODUCT GROUPS ...");
    t.unknownName = QStringLiteral("GROUP OF THE CARS AND PARTS TO TABLE TREE PRODUCT GROUPS");
    return t;
}

// Only the text column depends on the language. The selected columns are read back by index, 0 to
// 3 for the plain values and 4 for the text, so their order is fixed.
QString treeProductGroupQuery(int language) {
    const QString CR = QStringLiteral("\r");
    return QStringLiteral("SELECT DISTINCT  ") + CR + QStringLiteral("    STR_ID, ") + CR +
           QStringLiteral("    STR_ID_PARENT, ") + CR + QStringLiteral("    STR_TYPE, ") + CR +
           QStringLiteral("    STR_LEVEL, ") + CR + QStringLiteral("  ") +
           CatalogueSql::DesignationText(QStringLiteral("TOF_SEARCH_TREE.STR_DES_ID"), language) +
           QStringLiteral(" AS TEXT ") + CR + QStringLiteral("FROM  TOF_SEARCH_TREE");
}

QByteArray treeProductGroupRow(const CatalogueRow& r, const ExportContext& ctx) {
    QByteArray out;
    // A starting capacity, not a limit: a longer row makes the array grow.
    out.reserve(64);
    // The separator goes before each cell except the first, so values 10, 5, 2 and 3 give
    // "10;5;2;3" with no semicolon at the end.
    for (int i = 0; i < 4; ++i) {
        if (i)
            out += ';';
        out += r.utf8(i).toByteArray();
    }
    // No semicolon is added here before the text: what TextCell returns for this context's opener
    // directly follows the fourth cell.
    return out + TextCell(TextCellOpener(ctx), r.text(4));
}

// DISTINCT leaves one row for each pair of node and article, however often the link table repeats
// it.
QString linkGroupsQuery() {
    const QString CR = QStringLiteral("\r");
    return QStringLiteral("SELECT  DISTINCT ") + CR + QStringLiteral("    LGS_STR_ID, ") + CR +
           QStringLiteral("    LGS_GA_ID ") + CR + QStringLiteral("FROM  TOF_LINK_GA_STR");
}

QByteArray linkGroupsRow(const CatalogueRow& r) {
    return r.utf8(0).toByteArray() + ';' + r.utf8(1).toByteArray();
}

const TableExport<TreeProductGroupOptions>& treeProductGroupExport() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The lambdas capture nothing, and no options of one run can stay behind for the next.
    static const TableExport<TreeProductGroupOptions> d{
        .table = treeProductGroupTable(),
        .rowsPerPart = &TreeProductGroupOptions::treeRowsPerPart,
        .key = {QStringLiteral("STR_ID"), {}},
        .source = oneQuery<TreeProductGroupOptions>(
            [](const TreeProductGroupOptions& o) { return treeProductGroupQuery(o.language); },
            CatalogueRoute::DataSet),
        .row = [](const TreeProductGroupOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
            // A value comes back for each row given, so this formatter drops none.
            return treeProductGroupRow(r, t.ctx);
        },
        .trimAfter = true,
    };
    return d;
}

const TableExport<TreeProductGroupOptions>& linkGroupsExport() {
    static const TableExport<TreeProductGroupOptions> d{
        .table = linkGroupsTable(),
        .rowsPerPart = &TreeProductGroupOptions::linkRowsPerPart,
        .key = {QStringLiteral("LGS_STR_ID/LGS_GA_ID"), {}, QByteArrayLiteral("LGS_GA_ID")},
        .source = oneQuery<TreeProductGroupOptions>([](const TreeProductGroupOptions&) { return linkGroupsQuery(); },
                                                    CatalogueRoute::DataSet),
        .row = [](const TreeProductGroupOptions&, const CatalogueRow& r, TableRow&) -> std::optional<QByteArray> {
            return linkGroupsRow(r);
        },
        .trimAfter = true,
    };
    return d;
}

void ExportTableTreeProductGroup(const TreeProductGroupOptions& o, ExportContext& ctx) {
    // The tree runs before the stop test because || evaluates from left to right; a stop requested
    // while the tree is written is therefore seen before the links start.
    if (!runTable(treeProductGroupExport(), o, ctx) || ctx.run.stopRequested())
        return;
    runTable(linkGroupsExport(), o, ctx);
}

ExportRunEntry treeProductGroupEntry() {
    ExportRunEntry e;
    // One exporter call serves both items, which is why they share this entry.
    e.items = {ItemTableTreeProductGroup, ItemTableLinkGroupsCarsAndParts};
    e.stem = TableTreeProductGroupKey.text();
    e.tag = QStringLiteral("ExportTableTreeProductGroup");
    e.exporter = [](const ExportRunOptions& options, ExportContext& ctx) {
        // The options are found under the key that also supplies the stem, so they have to be
        // stored under that same key.
        ExportTableTreeProductGroup(options.tableOptions(TableTreeProductGroupKey), ctx);
    };
    return e;
}
