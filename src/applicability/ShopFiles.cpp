/*
 * Writes one semicolon-separated shop file for each price list workbook, either a full product
 * import or a short update of model, quantity and price. ShopFilesRun::run opens a catalogue
 * cursor and walks the workbooks, priceList creates the output, rows goes through the sheet, and
 * line classifies a row, queries the catalogue and hands the gathered values to the free functions
 * that build the text. Those functions and the query builders work on their arguments alone. The
 * one cursor serves all queries of a run, so a result is read whole and closed before the next
 * query opens.
 */
#include "applicability/ShopFiles.h"

#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueCursor.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/ShopColumns.h"
#include "export/TextCell.h"
#include "export/engine/ExportContext.h"
#include "platform/AnsiCodec.h"
#include "platform/PartFiles.h"
#include "platform/PriceListWorkbook.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QFileInfo>

using ShopCells::clean;

namespace {
using TextChars::CR;

// An empty field that is not NULL stays told apart from NULL.
QString nonNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The separator is also the white space between the clauses, so a piece needs no blank at its end.
// Commas are not added and must stand in the pieces.
QString joinSql(const QStringList& pieces) {
    return pieces.join(CR);
}

// Column X and country 5 give "(X SUBRANGE(5 CAST INTEGER) =1)". The outer brackets let the test
// be joined with AND wherever it is placed.
QString countryTest(const QString& column, int country) {
    return QStringLiteral("(") + column + QStringLiteral(" SUBRANGE(") + QString::number(country) +
           QStringLiteral(" CAST INTEGER) =1)");
}

// Both article queries select these two columns first, so ShopFilesRun::article finds the brand in
// field 0 and the number in field 1 whichever query ran. There is no comma at the end; the longer
// query adds its own.
QString brandAndNumberColumns() {
    return QStringLiteral("(SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                          "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND,") +
           CR + QStringLiteral("TOF_ARTICLES.ART_ARTICLE_NR AS NUMBERPARTS");
}

// The brackets show where the row came from: location A1 gives "[A1]" for a catalogue row and
// "(A1)" for a related one. A blank location gives nothing, so no empty brackets appear.
QString locationText(const QString& location, bool related) {
    if (isBlankText(location))
        return {};
    return related ? u'(' + location + u')' : u'[' + location + u']';
}

// Result rows as lines: cells joined as HTML table cells or by "[=>]"; blank lines dropped.
QStringList resultLines(const ShopResultRows& rows, bool html) {
    QStringList lines;
    for (const QStringList& cells : rows) {
        QStringList shown;
        for (const QString& cell : cells)
            shown << (cell.isNull() && html ? QStringLiteral("&nbsp;") : cell);
        // Cells "Width" and "20" give "Width</td><td>20" or "Width[=>]20". The outer row tags are
        // left to htmlPart, so the first "<td>" in a line is the one before its second cell, which
        // crossNumbers relies on.
        const QString line = shown.join(html ? QStringLiteral("</td><td>") : QStringLiteral("[=>]")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Without lines the whole part is empty, heading included, which is how shopDescription knows to
// leave it out. Each line already holds its inner cell border, so only the outer tags are added
// here.
QString htmlPart(const QString& heading, const QStringList& lines, bool lastBreak) {
    if (lines.isEmpty())
        return {};
    QString rows;
    for (const QString& line : lines)
        rows += QStringLiteral("<tr><td>") + line + QStringLiteral("</td></tr>") + CR;
    return QStringLiteral("<p></p><p><strong>") + heading + QStringLiteral("</strong></p>") + CR +
           QStringLiteral("<table border=1 cellpadding=5 cellspacing=0 style=width: 600px;><tbody>") + CR + rows +
           QStringLiteral("</tbody></table>") + (lastBreak ? CR : QString());
}

// "Width[=>]20" and "Height[=>]5" become "Width 20, Height 5". The line feed can serve as a
// temporary joint because ShopFilesRun::results has already made each cell one line.
QString plainPart(const QStringList& lines) {
    return lines.join(u'\n').replace(QStringLiteral("[=>]"), QStringLiteral(" ")).replace(u'\n', QStringLiteral(", "));
}

// The numbers of the cross lines: what follows the first marker of each line.
QString crossNumbers(const QStringList& lines, const QString& marker) {
    QStringList numbers;
    for (const QString& line : lines) {
        // With the marker "<td>", "ABC</td><td>123" gives "123". A line without the marker is
        // taken whole.
        const qsizetype at = line.indexOf(marker);
        numbers << (at < 0 ? line : line.mid(at + marker.size())).trimmed();
    }
    return numbers.join(u',');
}

// This pair is asked when the stop request of the services is set, the ImportStop pair when that
// of m_ctx.run is set; ShopFilesRun::rows handles the two apart.
const QString CreateStopRussian =
    QStringLiteral("Остановить процесс создания файлов (все преждеимпортированные данные будут сохранены) ?");
const QString CreateStopEnglish = QStringLiteral("Stop the create files (all first exported data will be saved) ?");
const QString ImportStopRussian =
    QStringLiteral("Остановить процесс импорта данных (все прежде импортированные данные будут сохранены)  ?");
const QString ImportStopEnglish = QStringLiteral("Stop the import of data (all first imported data will be saved) ?");

} // namespace

// The output file, written beside its target and renamed over it when closed.
class ShopOutput {
public:
    // Written under the program's hidden name beside the file (a leftover of a killed run goes
    // first) and put in place when whole.
    ShopOutput(FileOps& files, const QString& path) : m_file(files.newOutputFile()) {
        // The hidden file has to be created first, as its path is the one opened next. A failure
        // in either step throws, so a ShopOutput that exists is open for writing.
        check(m_whole.create(path), QStringLiteral("EFCreateError"));
        check(m_file->open(m_whole.path()), QStringLiteral("EFCreateError"));
    }
    // Reached with an open file only when finish did not get through. The file is closed but not
    // placed, and the result is not checked, because a destructor must not throw.
    ~ShopOutput() {
        if (m_file->isOpen())
            m_file->close();
    }
    // Takes a line already encoded to the ANSI code page and adds the line end itself.
    void write(const QByteArray& line) { check(m_file->write(line + "\r\n"), QStringLiteral("EInOutError")); }
    // Closing comes before placing, so the content is complete when the file takes its final name,
    // and a failed close throws before anything is placed. When the file is no longer open the
    // call does nothing, which lets priceList call it again after an error.
    void finish() {
        if (!m_file->isOpen())
            return;
        check(m_file->close(), QStringLiteral("EInOutError"));
        check(m_whole.place(), QStringLiteral("EInOutError"));
    }

private:
    // Turns a failed result into an ExportError, so callers need not test each write.
    void check(const WriteResult& r, const QString& className) {
        if (!r.ok)
            throw ExportError(className, r.text);
    }
    WholeFile m_whole; // goes unplaced with the output
    // Declared after m_whole and therefore destroyed before it, so the handle is gone by the time
    // m_whole cleans up.
    std::unique_ptr<OutputFile> m_file;
};

// Decides which id a row is written under. With maxArtId 100, ArtId 50 is Catalogue, ArtId 101 is
// Skipped, and ArtId 0 with RelatedArtId 7 is Related if brand and number are filled. When both
// ids are set, the catalogue id wins.
ShopRowKind shopRowKind(ShopFile file, const PriceListRow& row, int maxArtId) {
    const int a = row.ArtId, r = row.RelatedArtId;
    if (a == 0 && r == 0)
        return ShopRowKind::Skipped;
    // A related row takes its brand and number from the workbook, so it is useless without them.
    // For an import, a row that also has an ArtId can still go on as a catalogue row; for an
    // update it is dropped. ArtId 50 with RelatedArtId 7 and no brand is thus Catalogue in one
    // file and Skipped in the other.
    if (r > 0 && (row.Brand.isEmpty() || row.NumberPart.isEmpty()) && (file == ShopFile::Update || a == 0))
        return ShopRowKind::Skipped;
    if (a == 0 && r > 0 && r <= maxArtId)
        return ShopRowKind::Related;
    if (a <= 0 || a > maxArtId)
        return ShopRowKind::Skipped;
    return ShopRowKind::Catalogue;
}

// Brand ABC, number 123 and location A1 give "ABC 123[A1]", or "ABC 123(A1)" for a related row.
QString shopModelText(const QString& brand, const QString& number, const QString& location, bool related) {
    return clean(brand) + u' ' + number + locationText(location, related);
}

// The flags used here also steer shopImportLine. An optional column must be added in both, at the
// same position, or the cells slide under the wrong headings.
QByteArray shopFileHeader(ShopFile file, const ShopFilesOptions& o) {
    if (file == ShopFile::Update)
        return "MODEL;QUANTITY;PRICE";
    return shopProductColumns(o.sku, o.image, o.ean, o.status) +
           shopStockColumns(o.stockStatus, o.subtract, o.taxClass);
}

// The shop file lands in the workbook's folder and keeps its full name, extension included:
// /lists/a.xls gives /lists/updateproduct_a.xls for an import.
QString shopFileName(ShopFile file, const QString& priceListPath) {
    const QFileInfo info(priceListPath);
    const QString prefix =
        file == ShopFile::Import ? QStringLiteral("updateproduct_") : QStringLiteral("updatepriceandquantyti_");
    return info.path() + u'/' + prefix + info.fileName();
}

// The criteria and cross flags decide only what enters the text. The cross list is filled either
// way, because shopImportLine puts it into the "ID" cell whether or not the description shows it.
ShopDescription shopDescription(const ShopFilesOptions& o, const ShopResultRows& criteria,
                                const ShopResultRows& cross) {
    const QStringList criteriaLines = resultLines(criteria, o.html);
    const QStringList crossLines = resultLines(cross, o.html);
    ShopDescription d;
    if (o.html) {
        const QString criteriaPart = htmlPart(o.criteriaHeading, criteriaLines, true);
        const QString crossPart = htmlPart(o.crossHeading, crossLines, false);
        if (o.criteria && !isBlankText(criteriaPart))
            d.text += criteriaPart.trimmed();
        if (o.cross && !isBlankText(crossPart))
            d.text += crossPart.trimmed();
        d.crossList = crossNumbers(crossLines, QStringLiteral("<td>"));
        // A NULL number arrives as "&nbsp;". This pass removes it together with the comma before
        // it, so "12,&nbsp;,34" becomes "12,34"; the next pass catches one that stands first and
        // has no comma before it. In the other order a double comma would stay.
        d.crossList = ReplaceAllText(d.crossList, QStringLiteral(",&nbsp;"), QString());
        d.crossList = ReplaceAllText(d.crossList, QStringLiteral("&nbsp;"), QString());
        return d;
    }
    const QString criteriaPart = plainPart(criteriaLines);
    const QString crossPart = plainPart(crossLines);
    const QString crlf = QStringLiteral("\r\n");
    if (o.criteria && !isBlankText(criteriaPart))
        d.text = o.criteriaHeading + crlf + criteriaPart.trimmed();
    // A blank line parts the two sections, but only when the criteria section was written, so the
    // text does not start with empty lines.
    if (o.cross && !isBlankText(crossPart))
        d.text += (d.text.isEmpty() ? QString() : crlf + crlf) + o.crossHeading + crlf + crossPart.trimmed();
    d.crossList = crossNumbers(crossLines, QStringLiteral("[=>]"));
    return d;
}

// Builds the cells in the order of the header from shopFileHeader. A related row takes brand and
// number from the workbook, a catalogue row from the article that was found.
QByteArray shopImportLine(const ShopFilesOptions& o, const ShopLineInput& in) {
    const bool related = in.kind == ShopRowKind::Related;
    const PriceListRow& r = in.row;
    const ShopArticle& a = in.article;
    const QString id = QString::number(related ? r.RelatedArtId : r.ArtId);
    // Values from a workbook cell may hold line breaks; a cell is one line.
    const QString place = OneLineText(locationText(r.Location, related));
    const QString brand = related ? r.Brand : a.brand;
    const QString number = OneLineText(related ? r.NumberPart : a.number);
    const QString cleanBrand = clean(brand);
    const QChar q(u'"');

    QString s;
    // This cell carries its separator behind it, while the later optional cells carry theirs in
    // front. The brand cell can therefore open the line when the sku is off.
    if (o.sku)
        s += q + id + place + QStringLiteral("\";");
    // A catalogue article that was not found still gets a line. The three empty cells stand for
    // brand, model and name and keep the later cells in their columns.
    if (!related && !a.found) {
        s += QStringLiteral("\"\";\"\";\"\"");
    } else {
        s += q + cleanBrand + q;
        s += OpenerCell(in.opener, cleanBrand + u' ' + number + place);
        // A related row gets here even if its id is not in the catalogue; it then keeps the brand
        // and number from the workbook and has an empty name.
        if (a.found)
            s += QStringLiteral(";\"") +
                 (o.nameWithCode ? cleanBrand + u' ' + number + QStringLiteral(" - ") : QString()) + clean(a.name) + q;
        else
            s += QStringLiteral(";\"\"");
    }
    // A related row gets an empty address, but the cell itself stays so that the column count
    // matches the header.
    if (o.image) {
        const QString address =
            related ? QString()
                    : ShopCells::pictureAddress(o.picture, a.brand, a.number, NormalizePartNumber(a.number), id);
        s += QStringLiteral(";\"") + address + q;
    }
    s += QStringLiteral(";\"") + ShopCells::descriptionCellText(in.description.text) + q;
    if (o.ean)
        s += related ? QStringLiteral(";\"\"") : OpenerCell(in.opener, a.ean);
    if (o.status)
        s += u';' + o.statusValue;
    s += QStringLiteral(";\"") + cleanBrand + u',' + number + q;
    // Id 42, brand ABC, number 123 and cross list "7,8" give "ID42,ABC,123,7,8". A blank cross
    // list is left out together with its comma.
    s += QStringLiteral(";\"ID") + id + u',' + cleanBrand + u',' + number +
         (isBlankText(in.description.crossList) ? QString() : u',' + in.description.crossList) + q;
    s += QStringLiteral(";\"") + ShopCells::dateText(in.today) + q;
    s += u';' + QString::number(r.Quantity) + u';' + ShopCells::priceText(r.Price);
    if (o.stockStatus)
        s += QStringLiteral(";\"") + o.stockStatusValue + q;
    if (o.subtract)
        s += u';' + o.subtractValue;
    if (o.taxClass)
        s += QStringLiteral(";\"") + o.taxClassValue + q;
    // The location comes once more as a cell of its own, here without the brackets that mark the
    // kind of row.
    s += QStringLiteral(";\"") + OneLineText(r.Location) + q;
    return toAnsi(s);
}

// A catalogue row whose article was not found has no brand or number to form the model from, so it
// gives no line. A related row needs no catalogue data, and shopRowKind has already made sure that
// its brand and number are filled. A result looks like "ABC 123[A1]";5;10,5.
std::optional<QByteArray> shopUpdateLine(const ShopLineInput& in) {
    const bool related = in.kind == ShopRowKind::Related;
    if (!related && !in.article.found)
        return std::nullopt;
    const PriceListRow& r = in.row;
    const QString model = related ? shopModelText(r.Brand, r.NumberPart, r.Location, true)
                                  : shopModelText(in.article.brand, in.article.number, r.Location, false);
    return toAnsi(u'"' + OneLineText(model) + QStringLiteral("\";") + QString::number(r.Quantity) + u';' +
                  ShopCells::priceText(r.Price));
}

// The column order is brand, number, name and, if wanted, EAN; ShopFilesRun::article reads the
// fields by these positions. The comma after ARTNAME depends on withEan, as a comma right before
// FROM would break the statement.
QString shopArticleQuery(int artId, int country, int language, bool withEan) {
    QStringList q{QStringLiteral("SELECT DISTINCT"), brandAndNumberColumns() + u','};
    q << QStringLiteral("(SELECT TOF_DES_TEXTS6.TEX_TEXT FROM TOF_DES_TEXTS TOF_DES_TEXTS6 JOIN TOF_DESIGNATIONS "
                        "TOF_DESIGNATIONS6 ON ((TOF_DES_TEXTS6.TEX_ID=TOF_DESIGNATIONS6.DES_TEX_ID) AND "
                        "((TOF_DESIGNATIONS6.DES_LNG_ID=") +
             QString::number(language) +
             QStringLiteral(")) AND (TOF_DESIGNATIONS6.DES_ID = TOF_ARTICLES.ART_COMPLETE_DES_ID))) AS ARTNAME") +
             (withEan ? QStringLiteral(",") : QString());
    // An article can have several numbers of this kind, while a subquery used as a column may
    // return just one row; MIN picks one of them.
    if (withEan)
        q << QStringLiteral(
                 "(SELECT MIN(TOF_ART_LOOKUP11.ARL_SEARCH_NUMBER) FROM TOF_ART_LOOKUP TOF_ART_LOOKUP11 WHERE "
                 "((TOF_ART_LOOKUP11.ARL_ART_ID=TOF_ARTICLES.ART_ID) AND (TOF_ART_LOOKUP11.ARL_KIND='5') "
                 "AND ") +
                 countryTest(QStringLiteral("TOF_ART_LOOKUP11.ARL_CTM"), country) + QStringLiteral("))  AS ARTEAN");
    q << QStringLiteral("FROM TOF_ARTICLES") << QStringLiteral("where  TOF_ARTICLES.ART_ID = ") + QString::number(artId)
      << QStringLiteral(" AND ") + countryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country);
    return joinSql(q);
}

// Leaves out the name and therefore needs no language. Its two columns are the ones shopUpdateLine
// uses.
QString shopUpdateArticleQuery(int artId, int country) {
    return joinSql({QStringLiteral("SELECT DISTINCT"), brandAndNumberColumns(), QStringLiteral("FROM TOF_ARTICLES"),
                    QStringLiteral("where  TOF_ARTICLES.ART_ID = ") + QString::number(artId),
                    QStringLiteral(" AND ") + countryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country)});
}

// Yields pairs of criterion name and value in the catalogue's sort order. The value is the
// translated text where there is one, otherwise the raw ACR_VALUE. The left joins keep criteria
// that have no such text, and the IS NULL tests are needed with them: a plain language comparison
// would drop those rows again.
QString shopCriteriaQuery(int artId, int country, int language) {
    const QString lng = QString::number(language);
    return joinSql({
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("TOF_DES_TEXTS.TEX_TEXT AS CRITERIA_DES_TEXT,"),
        QStringLiteral("CASE"),
        QStringLiteral("WHEN TOF_DES_TEXTS2.TEX_TEXT IS NULL"),
        QStringLiteral("THEN ACR_VALUE"),
        QStringLiteral("ELSE TOF_DES_TEXTS2.TEX_TEXT"),
        QStringLiteral("END AS CRITERIA_VALUE_TEXT"),
        QStringLiteral("FROM TOF_ARTICLE_CRITERIA"),
        QStringLiteral("LEFT JOIN TOF_DESIGNATIONS  TOF_DESIGNATIONS2 ON TOF_DESIGNATIONS2.DES_ID = ACR_KV_DES_ID"),
        QStringLiteral(
            "LEFT JOIN TOF_DES_TEXTS  TOF_DES_TEXTS2 ON TOF_DES_TEXTS2.TEX_ID = TOF_DESIGNATIONS2.DES_TEX_ID"),
        QStringLiteral("LEFT JOIN TOF_CRITERIA ON CRI_ID = ACR_CRI_ID"),
        QStringLiteral("LEFT JOIN TOF_DESIGNATIONS ON TOF_DESIGNATIONS.DES_ID = CRI_DES_ID"),
        QStringLiteral("LEFT JOIN TOF_DES_TEXTS ON TOF_DES_TEXTS.TEX_ID = TOF_DESIGNATIONS.DES_TEX_ID"),
        QStringLiteral("WHERE ") + countryTest(QStringLiteral("TOF_ARTICLE_CRITERIA.ACR_CTM"), country),
        QStringLiteral("AND (TOF_ARTICLE_CRITERIA.ACR_ART_ID = ") + QString::number(artId) + u')',
        QStringLiteral("AND (TOF_DESIGNATIONS.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS.DES_LNG_ID = ") + lng + u')',
        QStringLiteral("AND (TOF_DESIGNATIONS2.DES_LNG_ID IS NULL OR TOF_DESIGNATIONS2.DES_LNG_ID = ") + lng + u')',
        QStringLiteral("ORDER BY TOF_ARTICLE_CRITERIA.ACR_SORT"),
    });
}

// Selects brand and number of the chosen kinds; trade and other numbers together give IN ('2',
// '4').
QString shopCrossQuery(int artId, int country, const ShopFilesOptions& o) {
    QStringList kinds;
    if (o.tradeNumbers)
        kinds << QStringLiteral("'2'");
    if (o.originalNumbers)
        kinds << QStringLiteral("'3'");
    if (o.otherNumbers)
        kinds << QStringLiteral("'4'");
    // An empty IN list is not valid SQL, so with no kind chosen the list gets a value that none of
    // the options uses.
    if (kinds.isEmpty())
        kinds << QStringLiteral("'0'");
    return joinSql({
        QStringLiteral("SELECT DISTINCT"),
        QStringLiteral("(SELECT TOF_BRANDS1.BRA_BRAND FROM  TOF_BRANDS TOF_BRANDS1 WHERE "
                       "(TOF_BRANDS1.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID)) as BRAND,"),
        QStringLiteral("TOF_ART_LOOKUP.ARL_SEARCH_NUMBER AS NUMBERPARTS"),
        QStringLiteral("FROM TOF_ART_LOOKUP"),
        QStringLiteral("WHERE (TOF_ART_LOOKUP.ARL_ART_ID = ") + QString::number(artId) + u')',
        QStringLiteral("AND ") + countryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country) +
            QStringLiteral(" AND (TOF_ART_LOOKUP.ARL_KIND IN (") + kinds.join(QStringLiteral(", ")) +
            QStringLiteral("))"),
        QStringLiteral("ORDER BY  TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_BRA_ID"),
    });
}

std::unique_ptr<CatalogueCursor> shopCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

ShopFilesRun::ShopFilesRun(ExportContext& ctx, Services services) : m_ctx(ctx), m_s(std::move(services)) {}
ShopFilesRun::~ShopFilesRun() = default;

// Lists that are not existing files are passed over silently. An exception from a list ends the
// whole run, and the lists after it are not tried.
void ShopFilesRun::run(ShopFile file, const ShopFilesOptions& o) {
    // The progress goes back to its idle look however the run ends.
    struct Idle {
        Progress& p;
        ~Idle() { p.reset(); }
    } idle{m_ctx.progress};
    m_cursor = shopCursor(m_ctx);
    m_ctx.progress.setText(Progress::StepRows, QStringLiteral("-"));
    m_ctx.progress.setText(Progress::Row, QStringLiteral("-"));
    // Called before the first list, as it is handed the ids object whose art.max is the upper
    // bound for article ids in shopRowKind.
    GetLengthTable_ART_ID({m_ctx.log, m_ctx.clock, m_ctx.run, m_ctx.ids}, m_s.exportCountryId, m_s.rangeQuery);
    for (const QString& path : o.priceListPaths) {
        if (!QFileInfo(path).isFile())
            continue;
        // StopAfterList and End both end the loop; in either case the current shop file has
        // already been finished.
        if (priceList(file, o, path) != Walk::Next)
            break;
    }
    m_cursor.reset();
}

ShopFilesRun::Walk ShopFilesRun::priceList(ShopFile file, const ShopFilesOptions& o, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    m_ctx.progress.setText(Progress::Table, name);
    // The output and its header come before the workbook is opened, so a workbook without an id
    // column still leaves a shop file that holds the header alone.
    ShopOutput out(m_ctx.files, shopFileName(file, path));
    out.write(shopFileHeader(file, o));
    // Declared outside the try block so that the handler can still close it.
    ReadWorkbookRange book;
    try {
        return rows(file, o, path, book, out);
    } catch (...) {
        // The file keeps the lines written so far; the failure goes on to the caller.
        book.close();
        // A second failure while finishing is swallowed, so that the rethrow below passes on the
        // first one, which is the real cause.
        try {
            out.finish();
        } catch (...) {
        }
        throw;
    }
}

// Each normal way out closes the workbook and finishes the output itself; exceptions leave both to
// priceList.
ShopFilesRun::Walk ShopFilesRun::rows(ShopFile file, const ShopFilesOptions& o, const QString& path,
                                      ReadWorkbookRange& book, ShopOutput& out) {
    const QString name = QFileInfo(path).fileName();
    book.open(path);
    const int lastRow = book.rowCount();
    // Row 1 holds the headings, so a sheet of 10 rows counts as 9.
    m_ctx.progress.setText(Progress::Total, QString::number(lastRow - 1));
    // The headings are looked up before the full sheet is read, so an unsuitable workbook is
    // turned away early.
    const PriceListColumns columns = FindPriceListColumns(book.read(1), o.columns);
    if (!columns.hasIdColumn()) {
        book.close();
        out.finish();
        m_ctx.log.append(priceListNotFoundLine(name));
        return m_s.stopRequested() ? Walk::StopAfterList : Walk::Next;
    }
    m_ctx.log.append(priceListLoadLine(name));
    m_ctx.run.processEvents();
    const WorkbookRange values = book.read(lastRow);
    const WindowLanguage language = m_ctx.windowLanguage();
    // Rows count from 1 as in the workbook, so the number shown as progress and in the error log
    // is the one the user sees there.
    for (int r = 2; r <= lastRow; ++r) {
        m_ctx.progress.setText(Progress::Step, QString::number(r));
        m_ctx.run.processEvents();
        // Yes leaves the request set, so the return after the loop gives StopAfterList and the
        // remaining lists are not started. No clears it; otherwise the question would come back at
        // the next row.
        if (m_s.stopRequested()) {
            if (m_ctx.prompter.askYesNo(pickText(language, CreateStopRussian, CreateStopEnglish)))
                break;
            m_s.clearStop();
        }
        // A separate request with its own question. Yes returns End directly from here, and the
        // lines written so far are kept.
        if (m_ctx.run.stopRequested()) {
            if (m_ctx.prompter.askYesNo(pickText(m_ctx.windowLanguage(), ImportStopRussian, ImportStopEnglish))) {
                book.close();
                out.finish();
                return Walk::End;
            }
            m_ctx.run.setStopRequested(false);
        }
        const PriceListRow row = ReadPriceListRow(values, r, columns);
        // A std::exception costs only its own row: it is logged with the row number and the loop
        // goes on. Other exception types pass through to priceList.
        try {
            if (const std::optional<QByteArray> text = line(file, o, row, r))
                out.write(*text);
        } catch (const std::exception& e) {
            m_ctx.log.append(QStringLiteral("   [error]Row:") + QString::number(r) + QStringLiteral("   ") +
                             failureLine(e));
        }
    }
    book.close();
    out.finish();
    // The request can still be set here, after a Yes above or because it came in too late for
    // another turn of the loop.
    return m_s.stopRequested() ? Walk::StopAfterList : Walk::Next;
}

std::optional<QByteArray> ShopFilesRun::line(ShopFile file, const ShopFilesOptions& o, const PriceListRow& row, int) {
    ShopLineInput in;
    in.kind = shopRowKind(file, row, m_ctx.ids.art.max);
    // Tested before any query, so skipped rows cost no catalogue access.
    if (in.kind == ShopRowKind::Skipped)
        return std::nullopt;
    in.row = row;
    const bool related = in.kind == ShopRowKind::Related;
    const int id = related ? row.RelatedArtId : row.ArtId;
    if (file == ShopFile::Update) {
        // A related row already has all that an update line needs, so no query is run for it.
        if (!related) {
            try {
                in.article = article(id, false, true);
            } catch (const std::exception&) {
                return std::nullopt; // an update line is left out without a trace
            }
        }
        return shopUpdateLine(in);
    }
    // For a related row only the article name is taken from this lookup, hence no EAN is asked
    // for.
    in.article = article(id, !related, false);
    const ShopResultRows criteria =
        o.criteria ? results(shopCriteriaQuery(id, m_s.exportCountryId, m_s.exportLanguageId), 2) : ShopResultRows();
    // Runs even when the description shows no cross numbers, since the "ID" cell needs the list.
    const ShopResultRows cross = results(shopCrossQuery(id, m_s.exportCountryId, o), 2);
    in.description = shopDescription(o, criteria, cross);
    in.today = m_ctx.clock.now().date();
    in.opener = QString::fromLatin1(TextCellOpener(m_ctx));
    return shopImportLine(o, in);
}

// No result row means that the article does not exist or is not valid for the export country;
// found then stays false and the texts stay empty. If there are several rows, the first one
// counts.
ShopArticle ShopFilesRun::article(int artId, bool withEan, bool update) {
    const QString sql = update ? shopUpdateArticleQuery(artId, m_s.exportCountryId)
                               : shopArticleQuery(artId, m_s.exportCountryId, m_s.exportLanguageId, withEan);
    // The field counts must match the columns of the query: 2 for an update, 3 for an import
    // without EAN, 4 with it.
    const ShopResultRows rows = results(sql, update ? 2 : (withEan ? 4 : 3));
    ShopArticle a;
    if (rows.isEmpty())
        return a;
    const QStringList& f = rows.first();
    a.found = true;
    a.brand = f.value(0).trimmed();
    a.number = f.value(1).trimmed();
    if (!update) {
        a.name = f.value(2).trimmed();
        a.ean = withEan ? f.value(3).trimmed() : QString();
    }
    return a;
}

// Reads the whole result into memory and closes the cursor on success and on failure alike,
// because the next query of the run uses the same cursor.
ShopResultRows ShopFilesRun::results(const QString& sql, int fields) {
    ShopResultRows rows;
    try {
        m_cursor->open(sql);
        for (; !m_cursor->atEnd(); m_cursor->next()) {
            const CatalogueRow& row = m_cursor->row();
            QStringList cells;
            // NULL becomes a null string and an empty value an empty one that is not null;
            // resultLines shows "&nbsp;" for the first only. At most the given number of fields is
            // read, fewer if the row has fewer.
            for (int i = 0; i < fields && i < row.fieldCount(); ++i)
                cells << (row.isNull(i) ? QString() : nonNull(OneLineText(row.text(i))));
            rows << cells;
        }
    } catch (...) {
        m_cursor->close();
        throw;
    }
    m_cursor->close();
    return rows;
}
