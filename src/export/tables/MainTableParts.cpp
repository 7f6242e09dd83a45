/*
 * Builds the main parts table and, beside it, an optional file with one line per criterion of an
 * article. The driver reads articles in id windows; for each window the criteria, cross numbers
 * and prices are looked up together into a PartsWindow, on a reader where possible and otherwise
 * on the thread that writes. Each row then becomes a PartsArticle that is joined with its window's
 * data into one line, in the main or the shop form. Look-up failures are kept in the window and
 * take effect only when its rows are written. The PartsRun is shared by reference between all
 * callbacks and must outlive them.
 */
#include "export/tables/MainTableParts.h"

#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/ReaderStep.h"
#include "catalogue/WindowRows.h"
#include "common/TextHelpers.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "export/tables/MainTablePartsShop.h"
#include "platform/AnsiCodec.h"
#include "run/CellLook.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"

#include <any>
#include <optional>

// The optional columns must appear in the order in which mainPartsRow writes their cells, under
// the same conditions. The test for prices is repeated in partsRow; if the two differed, titles
// and cells would no longer line up.
QByteArray partsHeader(const PartsOptions& o, const CurrencyColumns& currencies) {
    if (o.shop)
        return shopPartsHeader(o.shopOptions);
    QByteArray h = MainPartsHeaderStart;
    if (o.withImageName)
        h += ";NAME_IMAGE";
    h += ";QVR_ART_ID";
    if (o.criteriaColumn())
        h += ";ADDITIONAL_DATA";
    if (o.withCross)
        h += ";ART_CROSS";
    if (o.withPrices && currencies.count() > 0)
        h += ';' + currencies.headerCells();
    return h;
}

QString partsStem(const PartsOptions& o) {
    return o.shop ? QStringLiteral("MainTableParts_CRM") : QStringLiteral("MainTableParts");
}

ExportTableFile::Table partsTable(const PartsRun& run) {
    ExportTableFile::Table t;
    t.stem = partsStem(run.options);
    t.header = partsHeader(run.options, run.currencies);
    t.tag = PartsTag;
    t.name = QStringLiteral("parts");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA MAIN TABLE PARTS ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA MAIN TABLE PARTS ...");
    // A part may end after any row here, unlike tables that are cut only between windows.
    t.cut = ExportTableFile::Cut::AfterRow;
    t.unknownName = QStringLiteral("parts");
    return t;
}

// Starts from the main table, so the tag, the texts and the cut stay the same; the stem becomes
// "MainTablePartsCRI", or "MainTableParts_CRMCRI" in the shop form. It has a temporary file name
// of its own because both files are being written during the same run.
ExportTableFile::Table partsCriteriaTable(const PartsRun& run) {
    ExportTableFile::Table t = partsTable(run);
    t.stem += QStringLiteral("CRI");
    t.header = CriteriaPartsHeader;
    t.tempFileName = QStringLiteral("TempFile1.txt");
    t.showsStem = false;
    return t;
}

// Gives the text of the criteria column, or nothing when the column is off. The failure belongs to
// the whole window, so it is logged again for each of the window's articles.
QByteArray partsCriteriaText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx) {
    if (!run.options.criteriaColumn())
        return {};
    if (w.criteriaFailure) {
        // The article goes out without criteria, as when its criteria could not be read.
        ctx.log.append(failureLine(*w.criteriaFailure));
        ctx.log.append(QStringLiteral("   [error:") + PartsTag + QStringLiteral("] QVR_ART_ID:[") +
                       QString::fromLatin1(a.n1) + QStringLiteral("] Incorrect data technical information."));
        return {};
    }
    return ArticleCriteriaText(w.criteria.entries(a.id));
}

// The result may point straight into the window's memory, so it must not be kept longer than w.
QByteArray partsCrossText(const PartsRun& run, const PartsWindow& w, const PartsArticle& a) {
    if (!run.options.withCross)
        return {};
    // A failed cross look-up is thrown, unlike a criteria failure: an empty cell would read as an
    // article without cross numbers.
    if (w.crossFailure)
        throw *w.crossFailure;
    // Not copied: the row is built while the window is held.
    const QByteArrayView text = w.cross.view(a.id);
    return text.isEmpty() ? QByteArray() : QByteArray::fromRawData(text.data(), text.size());
}

QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row, ExportContext& ctx) {
    return partsRow(run, w, partsArticle(row), ctx);
}

// Gathers the window's data for one article and passes it to the row builder of the chosen form.
// The shop form returns before the prices are looked at, so a failed price look-up does not
// disturb it.
QByteArray partsRow(const PartsRun& run, const PartsWindow& w, const PartsArticle& a, ExportContext& ctx) {
    const QByteArray criteria = partsCriteriaText(run, w, a, ctx);
    const QByteArray cross = partsCrossText(run, w, a);
    const QByteArray opener = TextCellOpener(ctx);
    if (run.options.shop)
        return shopPartsRow(run.options, a, criteria, cross, ctx.clock.now().date(), opener);
    QByteArray prices;
    if (run.options.withPrices && run.currencies.count() > 0) {
        // Tested only when price columns are in the header; without them a failure here has no
        // effect on the row.
        if (w.pricesFailure)
            throw *w.pricesFailure;
        prices = w.prices.cells(run.currencies, a.id);
    }
    return mainPartsRow(run.options, a, criteria, cross, prices, opener, ctx.look);
}

namespace {

bool lineBreakOrTab(char c) {
    return c == '\r' || c == '\n' || c == '\t';
}

// CleanCellText(text) appended.
void appendClean(QByteArray& out, const QByteArray& text) {
    for (const char c : text)
        out += c == '\'' || c == '"' ? '`' : c == ';' ? '|' : lineBreakOrTab(c) ? ' ' : c;
}

// OpenerCell(opener, QuoteCleanText(text)) appended.
void appendOpenerCell(QByteArray& out, const QByteArray& opener, bool equals, const QByteArray& text) {
    out += opener;
    for (const char c : text) {
        if (c == '\'' || c == '"')
            out += '`';
        else if (lineBreakOrTab(c))
            out += ' ';
        else if (c == ';' && equals)
            out += ", ";
        else
            out += c;
    }
    out += '"';
}

// opener + CleanCellText(text) + '"' appended.
void appendCleanCell(QByteArray& out, const QByteArray& opener, const QByteArray& text) {
    out += opener;
    appendClean(out, text);
    out += '"';
}

} // namespace

// Appends cell after cell to one buffer instead of joining temporary strings. The order of the
// statements is the column order of partsHeader. brandId and n1 go out without quotes, the other
// cells built here are quoted.
QByteArray mainPartsRow(const PartsOptions& o, const PartsArticle& a, const QByteArray& criteriaText,
                        const QByteArray& crossText, const QByteArray& priceCells, const QByteArray& opener,
                        const CellLook& look) {
    const bool equals = opener.contains('=');
    QByteArray row;
    row.reserve(256 + criteriaText.size() + crossText.size());
    row += '"';
    if (o.withAdditionalName) {
        // Trimming the joined text removes the space left over when either part is empty. Without
        // the additional name, n3 is written untrimmed.
        QByteArray name = CleanCellText(a.n3);
        name += ' ';
        appendClean(name, a.additionalName);
        row += trimmedAnsi(name);
    } else {
        appendClean(row, a.n3);
    }
    row += "\";";
    appendClean(row, a.brandId);
    // BRAND never takes the "=" opener: the brand is a name, not a code a spreadsheet could mangle.
    appendCleanCell(row, ";\"", a.brand);
    appendOpenerCell(row, opener, equals, a.n5);
    appendOpenerCell(row, opener, equals, a.n2);
    appendCleanCell(row, opener, a.userNumber);
    appendOpenerCell(row, opener, equals, a.n4);
    appendOpenerCell(row, opener, equals, a.status);
    // The hex text is made from the brand and n2 with one space between them, both cleaned first,
    // so any code that has to find the same image name must clean them the same way.
    if (o.withImageName)
        row += opener + TextToHex(QuoteCleanText(a.brand) + ' ' + QuoteCleanText(a.n2)) + '"';
    row += ';';
    row += a.n1;
    if (o.criteriaColumn())
        row += ";\"" + look.FormatCriteriaCell(CleanLinesText(criteriaText)) + '"';
    if (o.withCross) {
        // Text of nothing but blanks gives an empty quoted cell, so the column stays in place and
        // FormatCrossCodeCell is not called for it.
        if (trimmedAnsi(crossText).isEmpty())
            row += ";\"\"";
        else
            row += ";\"" + look.FormatCrossCodeCell(QuoteCleanText(crossText).left(30000)) + '"';
    }
    // Added as it comes: the cells must bring their own leading ";", and an empty text adds no
    // column.
    row += priceCells;
    return row;
}

// Tests the option before partsArticle is built, so a run without criteria lines does not pay for
// it on each row.
QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const CatalogueRow& row,
                                     ExportContext& ctx) {
    if (!run.options.criteriaLines())
        return {};
    return partsCriteriaLines(run, w, partsArticle(row), ctx);
}

// Takes entries from two stores of the window: w.criteria, whose names and values are still to be
// cleaned, and w.criteriaCells, where that is already done. Both ways must produce the same
// columns in the same order, so a change here belongs in criteriaPartsLine too.
QList<QByteArray> partsCriteriaLines(const PartsRun& run, const PartsWindow& w, const PartsArticle& a,
                                     ExportContext& ctx) {
    if (!run.options.criteriaLines())
        return {};
    if (w.criteriaFailure) {
        ctx.log.append(failureLine(*w.criteriaFailure));
        ctx.log.append(QStringLiteral("   [error:") + PartsTag + QStringLiteral("] QVR_ART_ID:[") +
                       QString::fromLatin1(a.n1) + QStringLiteral("] Incorrect data technical information."));
        return {};
    }
    QList<QByteArray> lines;
    for (const CriteriaEntry& e : w.criteria.entries(a.id))
        lines << criteriaPartsLine(a, e, TextCellOpener(ctx));
    // first and count are a range in the window's common cell list: first 4 and count 3 stand for
    // the entries 4, 5 and 6.
    const auto [first, count] = w.criteriaCells.entries(a.id);
    if (count == 0)
        return lines;
    // The article's cells once, then per entry its name and value, cleaned where they were read.
    const QByteArray opener = TextCellOpener(ctx);
    const bool equals = opener.contains('=');
    QByteArray article;
    article.reserve(128);
    article += a.n1;
    appendCleanCell(article, ";\"", a.brand);
    appendOpenerCell(article, opener, equals, a.n5);
    appendOpenerCell(article, opener, equals, a.n2);
    appendCleanCell(article, opener, a.userNumber);
    lines.reserve(count);
    for (int k = first; k < first + count; ++k) {
        const QByteArrayView name = w.criteriaCells.name(k), value = w.criteriaCells.value(k);
        QByteArray line;
        // The exact length of the line: the article's cells, two openers, name, value and the two
        // closing quotes, so the buffer does not grow while it is filled.
        line.reserve(article.size() + 2 * opener.size() + name.size() + value.size() + 2);
        line += article;
        line += opener;
        line += name;
        line += '"';
        line += opener;
        line += value;
        line += '"';
        lines << line;
    }
    return lines;
}

// The one-step form of a criteria line, for entries not cleaned yet; name and value are trimmed
// before cleaning.
QByteArray criteriaPartsLine(const PartsArticle& a, const CriteriaEntry& e, const QByteArray& opener) {
    return a.n1 + ";\"" + CleanCellText(a.brand) + '"' + OpenerCell(opener, QuoteCleanText(a.n5)) +
           OpenerCell(opener, QuoteCleanText(a.n2)) + opener + CleanCellText(a.userNumber) + '"' + opener +
           CleanCellText(trimmedAnsi(e.name)) + '"' + opener + CleanCellText(trimmedAnsi(e.value)) + '"';
}

// Without a loaded id list no article is filtered.
bool partsArticleFiltered(const ExportContext& ctx, qint64 articleId) {
    return ctx.ids.art.loaded() && ctx.ids.art.refuses(articleId);
}

// The callbacks keep a reference to run, so the caller has to hold it until the table is finished.
// They read it at the time of the call, which lets ExportMainTableParts fill in the currencies
// after this description is made.
TableExport<PartsOptions> mainTablePartsExport(const PartsRun& run) {
    TableExport<PartsOptions> d;
    d.table = partsTable(run);
    d.rowsPerPart = &PartsOptions::rowsPerPart;
    d.key = {QStringLiteral("QVR_ART_ID"), QByteArrayLiteral("N1")};
    // With idsWindows the query takes no language: the texts are then added per row by
    // partsArticle, which gets the language and the run's texts.
    d.source = idWindows<PartsOptions>(
        IdKind::Art, [&run](const PartsOptions&) { return partsWindowWidth(run.filters); },
        [&run](const PartsOptions&, const IdWindow& w) {
            return run.idsWindows ? partsIdsWindowQuery(run.filters, run.country, w.lower, w.upper)
                                  : partsWindowQuery(run.filters, run.language, run.country, w.lower, w.upper);
        });
    // Copied into both callbacks below, since this local is gone when they run; the copies still
    // refer to the same run.
    const auto lookUp = [&run](const IdWindow& window, CatalogueCursor& q) {
        PartsWindow w;
        w.lo = window.lower;
        w.hi = window.upper;
        loadPartsWindow(run, q, w);
        return w;
    };
    // Runs with the reader's own cursor, so a window's look-ups can be done before the writing
    // thread reaches it. A window without rows gives an empty any, which onWindow would see as not
    // looked up.
    d.stepWork = [lookUp](const PartsOptions&, const IdWindow& window, ReaderStep& step) -> std::any {
        if (step.rows().size() == 0)
            return {};
        return lookUp(window, step.cursor());
    };
    // The article look-ups failed as their window's query would have: the table ends.
    d.onWindow = [lookUp](const PartsOptions&, TableRow& t) {
        // A window no reader looked up (one reader, or one this thread already waited for).
        if (!t.lookups.has_value())
            t.lookups = lookUp(t.window, t.lookupCursor());
        if (const auto& failure = t.lookup<PartsWindow>().numbersFailure) {
            t.logQueryFailure(*failure);
            t.end();
        }
    };
    d.row = [&run](const PartsOptions&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
        const PartsWindow& w = t.lookup<PartsWindow>();
        PartsArticle a;
        // partsArticle may query through the look-up cursor, so a failure here is treated like a
        // failed window query and ends the table. Failures thrown later by partsRow, for cross
        // numbers or prices, are not caught here and go on to the driver.
        try {
            a = partsArticle(r, w, *run.texts, run.language, t.lookupCursor());
        } catch (const std::exception& e) {
            t.logQueryFailure(e);
            t.end();
            return std::nullopt;
        }
        // Criteria lines go out before their article's row.
        if (run.options.criteriaLines()) {
            const ExportTableFile::Key key{QStringLiteral("QVR_ART_ID"), r.text(0)};
            // When the companion file refuses a line, the article's main row is dropped as well
            // and no further criteria lines are offered.
            for (const QByteArray& line : partsCriteriaLines(run, w, a, t.ctx))
                if (!t.companion(line, key))
                    return std::nullopt;
        }
        return partsRow(run, w, a, t.ctx);
    };
    d.filter = IdKind::Art;
    d.filterField = QByteArrayLiteral("N1");
    d.companion = partsCriteriaTable(run);
    return d;
}

// run is declared before d, so it outlives the callbacks that refer to it.
void ExportMainTableParts(const PartsOptions& o, int language, int country, ExportContext& ctx) {
    PartsRun run = partsRun(o, language, country);
    TableExport<PartsOptions> d = mainTablePartsExport(run);
    // The price columns belong to the header, so the currencies are read before the temporary file;
    // a table that will not start (bad rows per part, no folder) asks nothing.
    d.prepare = [&run](const PartsOptions& o, TableRow& t) {
        if (!o.withPrices)
            return;
        // Filling the shared run is enough for the rows to see the currencies, but the header was
        // already built without them and has to be set again.
        run.currencies = CurrencyColumns::load(t.lookupCursor(), run.country);
        t.setHeader(partsHeader(run.options, run.currencies));
    };
    runTable(d, o, ctx);
}

ExportRunEntry mainTablePartsEntry() {
    ExportRunEntry e;
    e.items = {ItemMainTableParts};
    // This is the text of the options key, so it does not follow the shop form as partsStem does.
    e.stem = MainTablePartsKey.text();
    e.tag = PartsTag;
    e.exporter = [](const ExportRunOptions& options, ExportContext& ctx) {
        ExportMainTableParts(options.tableOptions(MainTablePartsKey), options.exportLanguageId, options.exportCountryId,
                             ctx);
    };
    return e;
}
