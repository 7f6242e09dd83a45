/*
 * Exports the terms of use for each pairing of an article with a vehicle type, walking from brands
 * to articles to linkages. An article row leaves its finished cells in the lookups; termsRows then
 * puts them before the type and the terms of each linkage row. The terms come through a
 * LinkageTerms function, so the walk does not depend on where they are read. A small cache spares
 * repeated reads and relies on the linkage query being ordered by linkage.
 */
#include "additional/TermsOfUse.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalSteps.h"
#include "applicability/LinkageTerms.h"
#include "applicability/NormaliseCode.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QRegularExpression>

namespace {
// The tag is the same for both forms of the table; only the stem changes, in termsOfUseTable.
const QString Tag = QStringLiteral("ExportAddition_ARTIDTYPID_TERMSOFUSE");
const QString Stem = QStringLiteral("ExportAddition_TERMSOFUSE");

QByteArray ansi(const QString& text) {
    return AnsiCodec::instance().encode(text);
}

// Apostrophes and double quotes to backquotes; a semicolon stays inside the quotes.
QByteArray halfCleaned(const QString& text) {
    // For example a'b"c;d becomes a`b`c;d.
    QByteArray b = ansi(text);
    b.replace('\'', '`').replace('"', '`');
    return b;
}

// Line breaks inside a catalogue text would split the row.
QString oneLine(QString text) {
    return OneLineText(std::move(text));
}
} // namespace

LinkageTerms catalogueLinkageTerms(CatalogueCursor& cursor, int language, int country) {
    // The function holds the cursor by reference, so the cursor must outlive it and all its
    // copies. Language and country are copied in.
    return [&cursor, language, country](qint64 laId, bool raw) -> QString {
        if (!raw)
            return LinkageTermsText(cursor, laId, language, country);
        // Every row as read, untrimmed, each ended by CR LF; a line break inside a text would
        // make a row of its own.
        QString text;
        try {
            // The cursor is opened inside the try block, so a query that fails to open is handled
            // like one that fails midway. A name "Year" with the value "1998" adds the line
            // "Year[=>]1998"; a missing field counts as empty text.
            for (cursor.open(linkageTermsQuery(laId, language, country)); !cursor.atEnd(); cursor.next()) {
                const CatalogueRow& r = cursor.row();
                const QString name = r.fieldCount() > 0 ? r.text(0) : QString();
                const QString value = r.fieldCount() > 1 ? r.text(1) : QString();
                text += oneLine(name) + QStringLiteral("[=>]") + oneLine(value) + QStringLiteral("\r\n");
            }
        } catch (...) {
            // Closed before the exception goes on, so the cursor is not left open on a half-read
            // result.
            cursor.close();
            throw;
        }
        cursor.close();
        return text;
    };
}

// The columns must match the cells in number and order: termsArticleCells fills everything before
// QVR_TYP_ID, the row builders the rest. The plain form has 3 columns, the one with both options
// 7.
QByteArray termsOfUseHeader(const TermsOfUseOptions& o) {
    QByteArray h = "QVR_ART_ID;";
    if (o.withBrandAndCode)
        h += "BRAND;CODE_PART;CODE_PARTS_ADVANCED;";
    h += o.separateColumns ? "QVR_TYP_ID;NAME_TERMS_OF_USE;VALUE_TERMS_OF_USE" : "QVR_TYP_ID;TERMS_OF_USE";
    return h;
}

ExportTableFile::Table termsOfUseTable(const TermsOfUseOptions& o) {
    // The two forms differ in their columns, so each gets a stem of its own.
    return {.stem = o.separateColumns ? Stem + QStringLiteral("CRI") : Stem,
            .header = termsOfUseHeader(o),
            .tag = Tag,
            .name = QStringLiteral("LinkedParts"),
            .startText = QStringLiteral(" START EXPORT TABLE LINKED [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE LINKED [QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE] ..."),
            .cut = ExportTableFile::Cut::BeforeRow, // before a linkage, never between its lines
            .unknownName = QStringLiteral("LINKED PARTS")};
}

QString termsArticlesQuery(const TermsOfUseOptions& o, qint64 supId) {
    using namespace CatalogueSql;
    // The applies flag governs both the join and the condition of a selection. They must stay
    // paired, as a condition on STR_ID or LAG_GA_ID cannot work without its join.
    const InList nodes = SelectedIds(o.nodes, o.onlySelectedNodes);
    const InList generics = SelectedIds(o.generics, o.onlySelectedGenerics);
    // DISTINCT is needed because the optional joins can return an article several times. The
    // columns are read by position later: 0 the id, 1 the brand, 2 the number. The brand is a
    // subquery, so an article without a supplier still comes back, with an empty brand.
    QStringList q{QStringLiteral("SELECT DISTINCT  "), QStringLiteral("  TOF_ARTICLES.ART_ID AS ARTID, "),
                  QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                                 "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND, "),
                  QStringLiteral("  TOF_ARTICLES.ART_ARTICLE_NR AS CODEPART "), QStringLiteral("FROM TOF_ARTICLES")};
    if (nodes.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)")
          << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID"));
    if (generics.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    q << QStringLiteral("WHERE (TOF_ARTICLES.ART_SUP_ID = %1) AND ").arg(supId) +
             CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), o.country);
    if (nodes.applies)
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), o.country)
          << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + nodes.ids + QStringLiteral("))");
    if (generics.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + generics.ids + QStringLiteral("))");
    return q.join(QLatin1Char('\r'));
}

QString termsLinkagesQuery(const TermsOfUseOptions& o, qint64 artId) {
    using namespace CatalogueSql;
    const InList makers = SelectedIds(o.makers, o.onlySelectedMakers);
    QStringList q{
        QStringLiteral("SELECT  DISTINCT "), QStringLiteral(" TOF_LINK_LA_TYP.LAT_TYP_ID, "),
        QStringLiteral(" TOF_LINK_LA_TYP.LAT_LA_ID "),
        QStringLiteral("FROM  TOF_LINK_ART join TOF_LINK_LA_TYP ON (TOF_LINK_ART.LA_ID = TOF_LINK_LA_TYP.LAT_LA_ID)")};
    if (makers.applies)
        q << QStringLiteral("      JOIN TOF_TYPES ON (TOF_TYPES.TYP_ID=TOF_LINK_LA_TYP.LAT_TYP_ID)")
          << QStringLiteral("      JOIN TOF_MODELS ON (TOF_MODELS.MOD_ID=TOF_TYPES.TYP_MOD_ID)")
          << QStringLiteral("      JOIN TOF_MANUFACTURERS ON (TOF_MODELS.MOD_MFA_ID=TOF_MANUFACTURERS.MFA_ID)");
    q << QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), o.country)
      << QStringLiteral(" AND  ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), o.country)
      << QStringLiteral(" AND  (TOF_LINK_ART.LA_ART_ID = %1)").arg(artId);
    // The passenger or commercial choice takes effect only together with a maker selection,
    // because the vehicle type table is joined only then.
    if (makers.applies) {
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_TYPES.TYP_CTM"), o.country);
        q << vehicleKindConditions(vehicleKindOf(o.passenger, o.commercial), o.country);
        q << QStringLiteral(" AND (TOF_MANUFACTURERS.MFA_ID IN (") + makers.ids + QStringLiteral("))");
    }
    // The order by linkage first is what lets TermsCache hold a single entry.
    q << QStringLiteral("ORDER BY TOF_LINK_LA_TYP.LAT_LA_ID, TOF_LINK_LA_TYP.LAT_TYP_ID ");
    return q.join(QLatin1Char('\r'));
}

QByteArray termsArticleCells(const TermsOfUseOptions& o, const QString& artId, const QString& brand,
                             const QString& number, const QByteArray& opener) {
    // The id opens the row and has no separator before it. The semicolon after these cells is
    // added by the row builders.
    QByteArray cells = ansi(artId);
    if (!o.withBrandAndCode)
        return cells;
    // Both number cells start from this trimmed, one-line text. The normalised form goes first and
    // the stored one second, in the order of CODE_PART and CODE_PARTS_ADVANCED in the header.
    const QString nr = oneLine(trimmedField(number));
    cells += TextCell(QByteArrayLiteral(";\""), oneLine(brand));
    cells += OpenerCell(opener, halfCleaned(NormaliseCode(nr)));
    cells += OpenerCell(opener, halfCleaned(nr));
    return cells;
}

QByteArray termsOneCellRow(const QByteArray& articleCells, const QString& typId, const QString& terms,
                           const CellLook& look) {
    // The terms are encoded, then cleaned, then laid out by the look; the enclosing quotes are
    // added here around the result.
    return articleCells + ';' + ansi(typId) + QByteArrayLiteral(";\"") +
           look.FormatCriteriaCell(CleanLinesText(ansi(terms))) + '"';
}

QList<QByteArray> termsColumnRows(const QByteArray& articleCells, const QString& typId, const QString& rawTerms) {
    // CR LF stands first among the alternatives so that it counts as one line end, not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<QByteArray> rows;
    for (const QString& line : rawTerms.split(lineEnd)) {
        // Raw terms finish with CR LF, so the split leaves an empty last piece that must not
        // become a row.
        if (line.isEmpty())
            continue;
        // Cleaned first, so the separator put in for the marker survives.
        QByteArray cells = CleanCellText(ansi(line));
        // The marker turns into closing quote, semicolon and opening quote. With the article cells
        // 15 and the type 900, the line "Year[=>]1998" becomes 15;900;"Year";"1998".
        cells.replace("[=>]", "\";\"");
        rows << articleCells + ';' + ansi(typId) + QByteArrayLiteral(";\"") + cells + '"';
    }
    return rows;
}

namespace {

// The vehicle types of one linkage come one after another: the terms are fetched once for them.
struct TermsCache {
    // Starting at 0 with empty text means that linkage 0 matches the cache at once, is never asked
    // for and gives no row.
    qint64 la = 0; // linkage 0 has no terms
    QString text;
};

QString textOf(const CatalogueRow& r, int k) {
    // A row with too few fields reads as empty text, so callers need no check of their own.
    return k < r.fieldCount() ? r.text(k) : QString();
}

// The rows of one linkage's vehicle type: its terms in one cell, or a row per term. The linkage
// counts once, when all its rows were written.
void termsRows(const TermsOfUseOptions& o, const CatalogueRow& r, TableRow& t, const LinkageTerms& terms,
               TermsCache& cache) {
    const QString artId = trimmedField(textOf(t.levelRow(0), 0));
    const QString typ = trimmedField(textOf(r, 0));
    // The key names the type before the article, the reverse of the order in the written row.
    const ExportTableFile::Key key{QStringLiteral("(QVR_TYP_ID:QVR_ART_ID)"), typ + QLatin1Char(':') + artId};
    const std::optional<int> la = parseInteger(trimmedField(textOf(r, 1)));
    if (!la)
        return; // no linkage to ask about
    if (*la != cache.la) {
        // The text is stored before the id. If reading throws, the cache still holds the former
        // linkage with its own text. Linkages 7, 7, 7 and 9 in a row cause two reads.
        cache.text = terms(*la, o.separateColumns);
        cache.la = *la;
    }
    // A linkage without terms gives no row and is not counted.
    if (isBlankText(cache.text))
        return;
    // Set by the article level as a QByteArray and read here as the same type.
    const QByteArray& cells = t.lookup<QByteArray>();
    const QList<QByteArray> rows = o.separateColumns ? termsColumnRows(cells, typ, cache.text)
                                                     : QList<QByteArray>{termsOneCellRow(cells, typ, cache.text, t.ctx.look)};
    for (const QByteArray& row : rows) {
        // Each row counts towards the part but not towards the amount. A linkage written as three
        // term rows adds three to the part and, through the count after the loop, one to the
        // amount. Leaving the loop early skips that count.
        const TableRow::Line line = t.write(row, key, 0, {.part = true, .amount = false});
        if (line == TableRow::Line::Leave)
            return;
        if (line == TableRow::Line::Failed)
            return; // the rest of the linkage's lines are not written
    }
    t.count({.part = false, .amount = true});
}

} // namespace

TableExport<TermsOfUseOptions> linkageTermsExport(LinkageTerms terms) {
    using O = TermsOfUseOptions;
    // Shared, so that copies of the row function use one cache and can change it although the
    // function itself is constant. The export is built anew on each call, so the cache is not
    // carried over to another one.
    auto cache = std::make_shared<TermsCache>();
    Level<O> articles{
        .query = [](const O& o, const TableRow& t) { return termsArticlesQuery(o, t.window.id); },
        // An article without brand text was always passed over.
        .keeps = [](const CatalogueRow& r) { return !textOf(r, 1).isEmpty(); },
        .filter = IdKind::Art,
        .onRow =
            [](const O& o, TableRow& t) {
                const CatalogueRow& a = t.levelRow(0);
                // Stored when the article row is reached, because the linkage rows below it all
                // begin with these cells.
                t.lookups = termsArticleCells(o, trimmedField(textOf(a, 0)), textOf(a, 1), textOf(a, 2),
                                              TextCellOpener(t.ctx));
            },
    };
    Level<O> linkages{
        .query =
            [](const O& o, const TableRow& t) {
                const std::optional<int> artId = parseInteger(trimmedField(textOf(t.levelRow(0), 0)));
                // An article id that is no integer gives an empty query text.
                return artId ? termsLinkagesQuery(o, *artId) : QString();
            },
        .keeps = [](const CatalogueRow& r) {
            // One filled field is enough to keep the row here. A type without a linkage number
            // passes this test and is dropped later in termsRows.
            return !trimmedField(textOf(r, 0)).isEmpty() || !trimmedField(textOf(r, 1)).isEmpty();
        },
        .filter = IdKind::Typ,
        // A failed linkage query costs its article only.
        .onFailure = QueryFailure::NextStep,
        .logFailure =
            [](const std::exception& e, const QString&, TableRow& t) {
                // No vehicle type is known when the query itself fails, so 0 takes its place:
                // article 15 is logged as [0:15].
                t.logFailure(e, QStringLiteral("(QVR_TYP_ID:QVR_ART_ID):[") + QStringLiteral("0:") +
                                    trimmedField(textOf(t.levelRow(0), 0)) +
                                    QStringLiteral("] Error in the assignment of variable data for writing in a "
                                                   "file ."));
            },
    };
    // The table given first is built from default options, the plain form with 3 columns. The stem
    // and header for the options of a run come from tableOf.
    return {
        .table = termsOfUseTable(O{}),
        .rowsPerPart = &O::rowsPerPart,
        .key = {QStringLiteral("(QVR_TYP_ID:QVR_ART_ID)"), {}},
        .source = nested<O>([](const O& o) { return o.brands; }, {articles, linkages}),
        .lines = [terms = std::move(terms), cache](const O& o, const CatalogueRow& r,
                                                   TableRow& t) { termsRows(o, r, t, terms, *cache); },
        .tableOf = termsOfUseTable,
        // The terms that cannot be read end the table.
        .failedBuildEndsTable = true,
    };
}

void ExportAddition_ARTIDTYPID_TERMSOFUSE(const TermsOfUseOptions& o, ExportContext& ctx, const LinkageTerms& terms) {
    // The export takes a copy of the terms function, but whatever that function refers to must
    // last until runTable returns.
    runTable(linkageTermsExport(terms), o, ctx);
}

ExportRunEntry termsOfUseExport() {
    return additionalExporter(TermsOfUseKey, Tag, [](const TermsOfUseOptions& o, ExportContext& ctx) {
        // A cursor of its own: the terms are read while the linkages of an article are walked.
        const std::unique_ptr<CatalogueCursor> terms = additionalCursor(ctx);
        // The cursor is owned by this function and the terms function only refers to it, so the
        // run has to finish before the cursor goes out of scope.
        ExportAddition_ARTIDTYPID_TERMSOFUSE(o, ctx, catalogueLinkageTerms(*terms, o.language, o.country));
    });
}
