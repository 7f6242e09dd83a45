/*
 * Exports the cross-references of articles: for each article's own number, the other numbers it is
 * known under. crossReferenceQuery reads a window of article ids sorted by article and kind, and
 * CrossReferenceLines::take remembers the number from the kind 1 line and repeats it in the rows
 * built from the article's later lines. That order is essential, as a line met before its main
 * number gives no row. CrossReferenceRun keeps this state and the look-up query for a whole run,
 * and crossReferenceExport ties the parts together for runTable. In the split form the rows go to
 * three tables by kind.
 */
#include "export/tables/TablePartsCrossReference.h"

#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"
#include "export/CellBytes.h"
#include "export/engine/ExportContext.h"
#include "export/engine/TableExport.h"
#include "platform/AnsiCodec.h"
#include "run/IdFilter.h"

using CatalogueSql::CountryTest;

namespace {

const QString Stem = QStringLiteral("TablePartsCrossReference");
using TextChars::CR;

// Trimmed as the program always trimmed: blanks and control characters at both ends.
QString trimmed(QString s) {
    qsizetype b = 0, e = s.size();
    // Compared as UTF-16 units, so everything up to U+0020 is cut, while a no-break space (U+00A0)
    // stays.
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// Positions of the columns selected by crossReferenceQuery. PartName is last because that column
// is there only when the name is asked for; otherwise its field stays empty.
enum CrossField {
    ArticleId,
    SearchNumber,
    NumberBrand,
    Kind,
    ArticleBrand,
    BrandId,
    DisplayNumber,
    PartName,
    FieldCount
};

} // namespace

// The three ticks count only in the split form; the single table is exported whatever they say.
bool crossReferenceSkipped(const CrossReferenceOptions& o) {
    return o.split && !o.userNumbers && !o.originalNumbers && !o.nonOriginalNumbers;
}

QList<CrossSeries> crossReferenceSeries(const CrossReferenceOptions& o) {
    // The split form keeps all three series, ticked or not: an unticked one simply gets no row.
    if (o.split)
        return {CrossSeries::User, CrossSeries::Original, CrossSeries::NonOriginal};
    return {CrossSeries::All};
}

// The heading must follow the cells that build() writes for the same series. The single table adds
// KIND, and the looked-up article id appears only in the single table and the non-original one,
// since only lines of kind 4 are looked up.
ExportTableFile::Table crossReferenceTable(const CrossReferenceOptions& o, CrossSeries series) {
    ExportTableFile::Table t;
    t.tag = QStringLiteral("ExportTablePartsCrossReference");
    t.name = QStringLiteral("PartsCrossReference");
    t.startText = QStringLiteral(" START EXPORT TABLE DATA PARTS CROSS-REFERENCE ...");
    t.endText = QStringLiteral(" END EXPORT TABLE DATA PARTS CROSS-REFERENCE ...");
    t.unknownName = QStringLiteral("PARTS CROSS-REFERENCE");
    t.cut = ExportTableFile::Cut::BetweenWindows;
    QByteArray header = o.partName ? QByteArrayLiteral("NAME_PARTS;") : QByteArray();
    header += "mainART_BRANDS;mainART_CODE_PARTS;QVR_ART_ID;BRANDS;CODE_PARTS;CODE_PARTS_ADVANCED";
    switch (series) {
    case CrossSeries::All:
    case CrossSeries::None:
        t.stem = Stem;
        header += ";KIND";
        if (o.lookUpArticle)
            header += ";crossQVR_ART_ID";
        break;
    case CrossSeries::User:
        t.stem = Stem;
        t.tempFileName = QStringLiteral("TempFile1.txt");
        break;
    case CrossSeries::Original:
        t.stem = Stem + QStringLiteral("_OE");
        t.tempFileName = QStringLiteral("TempFile2.txt");
        t.showsStem = false;
        break;
    case CrossSeries::NonOriginal:
        t.stem = Stem + QStringLiteral("_NOT_OE");
        t.tempFileName = QStringLiteral("TempFile3.txt");
        t.showsStem = false;
        if (o.lookUpArticle)
            header += ";crossQVR_ART_ID";
        break;
    }
    t.header = header;
    return t;
}

QString crossReferenceQuery(const CrossReferenceOptions& o, int country, int language, qint64 lower, qint64 upper) {
    const CatalogueSql::InList brands = CatalogueSql::SelectedIds(o.brands, o.onlyBrands);
    const CatalogueSql::InList groups = CatalogueSql::SelectedIds(o.groups, o.onlyGroups);
    const CatalogueSql::InList partsGroups = CatalogueSql::SelectedIds(o.partsGroups, o.onlyPartsGroups);

    QStringList q;
    // The joins below can repeat a line, for instance when an article belongs to several chosen
    // groups. No group column is selected, so DISTINCT folds the copies into one.
    q << QStringLiteral("SELECT DISTINCT  ") << QStringLiteral("  TOF_ART_LOOKUP.ARL_ART_ID, ")
      << QStringLiteral("  (TOF_ART_LOOKUP.ARL_SEARCH_NUMBER), ")
      << QStringLiteral("  (SELECT TOF_BRANDS1.BRA_BRAND FROM  TOF_BRANDS TOF_BRANDS1 WHERE "
                        "(TOF_BRANDS1.BRA_ID=TOF_ART_LOOKUP.ARL_BRA_ID)), ")
      << QStringLiteral("  TOF_ART_LOOKUP.ARL_KIND, ")
      << QStringLiteral("  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
                        "(TOF_SUPPLIERS4.SUP_ID = (SELECT MAX(TOF_ARTICLES4.ART_SUP_ID) FROM TOF_ARTICLES "
                        "TOF_ARTICLES4 WHERE (TOF_ARTICLES4.ART_ID=TOF_ART_LOOKUP.ARL_ART_ID) AND  ") +
             CountryTest(QStringLiteral("TOF_ARTICLES4.ART_CTM"), country) + QStringLiteral("))), ")
      << QStringLiteral("   TOF_ART_LOOKUP.ARL_BRA_ID, ") << QStringLiteral("   (TOF_ART_LOOKUP.ARL_DISPLAY_NR) ");
    if (o.partName)
        q << QStringLiteral("   ,") +
                 CatalogueSql::DesignationText(QStringLiteral("TOF_ARTICLES.ART_COMPLETE_DES_ID"), language) +
                 QStringLiteral(" ");
    q << QStringLiteral("FROM  TOF_ART_LOOKUP");
    if (o.partName)
        q << QStringLiteral("    LEFT  JOIN TOF_ARTICLES ON (TOF_ART_LOOKUP.ARL_ART_ID=TOF_ARTICLES.ART_ID)");

    const QString linkArtGa =
        QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    const QString leftJoin =
        QStringLiteral("   LEFT   JOIN TOF_ARTICLES ON (TOF_ART_LOOKUP.ARL_ART_ID=TOF_ARTICLES.ART_ID)");
    // The branches only settle which joins are needed; the filters themselves are added after
    // WHERE and all hold together. TOF_ARTICLES is joined here only if the part name has not
    // already brought it in, because the same table cannot be joined twice under one name.
    if (groups.applies) {
        if (!o.partName)
            q << QStringLiteral("    LEFT  JOIN TOF_ARTICLES ON (TOF_ART_LOOKUP.ARL_ART_ID=TOF_ARTICLES.ART_ID)");
        q << QStringLiteral("      JOIN TOF_LINK_ART ON (TOF_LINK_ART.LA_ART_ID=TOF_ART_LOOKUP.ARL_ART_ID)")
          << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_ART.LA_GA_ID"));
        // This join refers to TOF_ARTICLES, so it must come after the join of that table.
        if (partsGroups.applies)
            q << linkArtGa;
    } else if (brands.applies) {
        if (!o.partName)
            q << leftJoin;
        if (partsGroups.applies)
            q << linkArtGa;
    } else if (partsGroups.applies) {
        if (!o.partName)
            q << leftJoin;
        q << linkArtGa;
    }

    // Both ends of the id range are included. The calls to arg fill only the range text, as they
    // bind tighter than the stream operator.
    q << QStringLiteral("WHERE ") + CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country) +
             QStringLiteral(" AND (TOF_ART_LOOKUP.ARL_KIND NOT IN ('5')) ")
      << QStringLiteral("    AND (TOF_ART_LOOKUP.ARL_ART_ID >= %1) AND (TOF_ART_LOOKUP.ARL_ART_ID <= %2)")
             .arg(lower)
             .arg(upper);
    const QString articleCountry = CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country);
    if (o.partName) {
        q << QStringLiteral("  AND ") + articleCountry;
        // A missing article leaves ART_SUP_ID null, which no IN list matches, so with this
        // condition the LEFT JOIN above works like an inner one.
        if (brands.applies)
            q << QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (") + brands.ids + QStringLiteral(")) ");
    } else if (brands.applies) {
        q << QStringLiteral("  AND  (TOF_ARTICLES.ART_SUP_ID  IN  (") + brands.ids + QStringLiteral(")) AND ") +
                 articleCountry;
    }
    if (groups.applies)
        q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), country)
          << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + groups.ids + QStringLiteral("))");
    if (partsGroups.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + partsGroups.ids + QStringLiteral("))");
    // CrossReferenceLines::take relies on this order: the lines of an article must stand together,
    // and its kind 1 line must come before kinds 2, 3 and 4.
    q << QStringLiteral("ORDER BY  TOF_ART_LOOKUP.ARL_ART_ID, TOF_ART_LOOKUP.ARL_KIND, TOF_ART_LOOKUP.ARL_BRA_ID ");
    return q.join(CR);
}

// Finds the article whose own number, kind 1, is the given one at the given supplier. The first
// placeholder takes the search number and the second the brand id, as CrossReferenceLookUp::find
// binds them.
QString crossReferenceLookUpQuery(int country) {
    // The number and the brand id go in as parameters: a number may hold an apostrophe.
    return CR +
           QStringList{QStringLiteral("SELECT "),
                       QStringLiteral("    TOF_ART_LOOKUP.ARL_ART_ID"),
                       QStringLiteral("FROM TOF_ART_LOOKUP  "),
                       QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ART_LOOKUP.ARL_ART_ID=TOF_ARTICLES.ART_ID)"),
                       QStringLiteral("WHERE (TOF_ART_LOOKUP.ARL_KIND='1')"),
                       QStringLiteral("      AND (TOF_ART_LOOKUP.ARL_SEARCH_NUMBER=?)"),
                       QStringLiteral("      AND (TOF_ARTICLES.ART_SUP_ID=?)"),
                       QStringLiteral("      AND ") + CountryTest(QStringLiteral("TOF_ART_LOOKUP.ARL_CTM"), country),
                       QStringLiteral("      AND ") + CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), country),
                       QStringLiteral("GROUP BY TOF_ART_LOOKUP.ARL_ART_ID")}
               .join(CR);
}

CrossReferenceLookUp::CrossReferenceLookUp(CatalogueQuery& query, int country)
    : m_query(query), m_sql(crossReferenceLookUpQuery(country)) {}

// Returns the id of the first article found, or an empty array when there is none. The statement
// is prepared at the first call and reused; if preparing throws, m_prepared stays false and the
// next call tries again.
QByteArray CrossReferenceLookUp::find(const QString& searchNumber, const QString& brandId) {
    if (!m_prepared) {
        m_query.prepare(m_sql);
        m_prepared = true;
    }
    m_query.bind(0, searchNumber);
    bool ok = false;
    const qint64 id = trimmed(brandId).toLongLong(&ok);
    // A brand id that is no number matches no supplier.
    m_query.bind(1, ok ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong)));
    m_query.execute();
    // The text is taken before the query is closed, while the result row is still there.
    const QByteArray found = m_query.eof() ? QByteArray() : toAnsi(m_query.text(0));
    m_query.close();
    return found;
}

// Both functions may be empty: without equalsOpener the cells get the plain opener, and without
// lookUp the cell for the looked-up id stays empty.
CrossReferenceLines::CrossReferenceLines(const CrossReferenceOptions& o, std::function<bool()> equalsOpener,
                                         LookUp lookUp)
    : m_o(o), m_equalsOpener(std::move(equalsOpener)), m_lookUp(std::move(lookUp)) {}

// Windows are ranges of article ids, so no article continues from one into the next and the main
// number can be dropped. Setting the size to zero keeps the buffers for reuse.
void CrossReferenceLines::startWindow() {
    m_mainArticle.resize(0);
    m_mainNumber.resize(0);
}

namespace {

// Copies the bytes into a buffer that keeps its capacity.
void assign(QByteArray& to, QByteArrayView from) {
    to.resize(0);
    to.append(from);
}

} // namespace

// Names the line last given to take(), even if that line was filtered out or gave no row.
const QString& CrossReferenceLines::articleId() const {
    return m_key.of(m_lineArticle);
}

// Takes one line and fills row only if the line yields one. Say article 7 comes with number A1 as
// kind 1 and then B2 as kind 3: the first line only stores A1, the second gives a row with A1 as
// main number and B2 beside it. If article 8 follows without a kind 1 line, A1 is forgotten and
// article 8 gives nothing.
CrossReferenceLines::Line CrossReferenceLines::take(const CatalogueRow& r, std::optional<Row>& row,
                                                    const IdFilter* articleFilter) {
    row.reset();
    QByteArrayView f[FieldCount];
    // Each field has its own buffer for trimmedField, and all of them must last as long as the
    // views in f, which is until the end of this call.
    QByteArray scratch[FieldCount];
    const int count = qMin(int(FieldCount), r.fieldCount());
    for (int i = 0; i < count; ++i)
        f[i] = trimmedField(r.utf8(i), scratch[i]);
    assign(m_lineArticle, f[ArticleId]);

    if (articleFilter) {
        bool ok = false;
        // An id that is no number is not filtered and goes on like any other line.
        const qint64 id = f[ArticleId].toLongLong(&ok);
        if (ok && articleFilter->refuses(id))
            return Line::Filtered;
    }
    if (!m_mainArticle.isEmpty() && QByteArrayView(m_mainArticle) != f[ArticleId]) {
        m_mainArticle.resize(0);
        m_mainNumber.resize(0);
    }
    const QByteArrayView kind = f[Kind];
    // A kind 1 line never becomes a row itself. If an article has several, the last one read
    // supplies the main number, and an empty number there suppresses the article's rows.
    if (kind == QByteArrayView("1")) {
        assign(m_mainNumber, f[SearchNumber]);
        assign(m_mainArticle, f[ArticleId]);
        return Line::Read;
    }
    // An article without its own number in the export country gives no rows.
    if (m_mainNumber.isEmpty())
        return Line::Read;

    CrossSeries series = CrossSeries::All;
    // In the single table a line of any other kind gives a row. In the split form kinds 2, 3 and 4
    // go to user, original and non-original numbers, and a kind that is unticked or unknown is
    // dropped.
    if (m_o.split) {
        series = CrossSeries::None;
        if (kind == QByteArrayView("2") && m_o.userNumbers)
            series = CrossSeries::User;
        else if (kind == QByteArrayView("3") && m_o.originalNumbers)
            series = CrossSeries::Original;
        else if (kind == QByteArrayView("4") && m_o.nonOriginalNumbers)
            series = CrossSeries::NonOriginal;
        if (series == CrossSeries::None)
            return Line::Read;
    }
    build(series, f);
    row = Row{series, m_row};
    return Line::Read;
}

void CrossReferenceLines::build(CrossSeries series, const QByteArrayView* f) {
    // Asked anew for each row, so a changed answer takes effect from the next row on.
    const bool equals = m_equalsOpener && m_equalsOpener();
    const QByteArrayView opener = equals ? QByteArrayView(";=\"") : QByteArrayView(";\"");
    m_row.resize(0); // keeps its capacity unless a row of a line before is still held

    if (m_o.partName) {
        appendTextCell(m_row, "\"", f[PartName]);
        // The brand cell below opens with a bare quote because it is normally the first cell, so
        // the separator after the part name is written here.
        m_row += ';';
    }
    appendTextCell(m_row, "\"", f[ArticleBrand]);
    appendOpenerCell(m_row, opener, m_mainNumber);
    m_row += ';';
    appendAnsi(m_row, f[ArticleId]);
    // The number's brand never takes the equals sign.
    appendTextCell(m_row, ";\"", f[NumberBrand]);
    appendOpenerCell(m_row, opener, f[SearchNumber]);
    appendOpenerCell(m_row, opener, f[DisplayNumber]);
    if (series == CrossSeries::All) {
        m_row += ';';
        appendAnsi(m_row, f[Kind]);
    }
    // The separator is written even when nothing is looked up, to match the header: in the single
    // table a kind 3 row ends in ;3; with an empty last cell.
    if (m_o.lookUpArticle && (series == CrossSeries::All || series == CrossSeries::NonOriginal)) {
        m_row += ';';
        if (f[Kind] == QByteArrayView("4") && m_lookUp)
            m_row += m_lookUp(QString::fromUtf8(f[SearchNumber]), QString::fromUtf8(f[BrandId]));
    }
}

namespace {

// What the windows of a run share: the main number and the look-up query.
class CrossReferenceRun {
public:
    // The function given to m_lines holds a pointer to this object, so a run must stay where it
    // was made; crossReferenceExport creates it in place with make_shared. The context is held by
    // reference and must outlive the run.
    CrossReferenceRun(const CrossReferenceOptions& o, ExportContext& ctx)
        : m_ctx(ctx), m_country(o.country),
          m_lines(o, ctx.equalsOpener, [this](const QString& n, const QString& b) { return find(n, b); }) {}
    CrossReferenceLines& lines() { return m_lines; }
    // A failed row's key: the text of its first field.
    QString rowKey(const CatalogueRow& r) const { return r.fieldCount() > 0 ? m_rowKey.of(r.utf8(0)) : QString(); }

private:
    QByteArray find(const QString& number, const QString& brandId) {
        // The query is opened at the first look-up, so a run that needs none does not open it.
        if (!m_lookUp) {
            m_query = std::make_unique<CatalogueQuery>(m_ctx.catalogue.connection());
            m_lookUp = std::make_unique<CrossReferenceLookUp>(*m_query, m_country);
        }
        return m_lookUp->find(number, brandId);
    }

    ExportContext& m_ctx;
    int m_country;
    std::unique_ptr<CatalogueQuery> m_query;
    // Built on *m_query, and declared after it so that it is destroyed first.
    std::unique_ptr<CrossReferenceLookUp> m_lookUp;
    CrossReferenceLines m_lines;
    mutable FieldText m_rowKey;
};

// The series a row goes to: the table's own (the one table, or the user numbers of the split
// form), or the original and non-original numbers routed beside it.
int seriesIndex(CrossSeries series) {
    switch (series) {
    case CrossSeries::Original:
        return 1;
    case CrossSeries::NonOriginal:
        return 2;
    case CrossSeries::All:
    case CrossSeries::User:
    case CrossSeries::None:
        break;
    }
    return 0;
}

} // namespace

const TableExport<CrossReferenceOptions>& crossReferenceExport() {
    using O = CrossReferenceOptions;
    // Built once and shared by all runs, so it holds no run's state. That lives in the
    // CrossReferenceRun which prepare puts into t.state, and onWindow, keyText and lines fetch it
    // back under the same type; prepare must therefore come before them.
    static const TableExport<O> d{
        .table = crossReferenceTable(O{}, CrossSeries::All),
        .rowsPerPart = &O::rowsPerPart,
        .key = {QStringLiteral("QVR_ART_ID"), {}},
        .source = artWindows<O>(CrossReferenceWindowWidth,
                                [](const O& o, const IdWindow& w) {
                                    return crossReferenceQuery(o, o.country, o.language, w.lower, w.upper);
                                }),
        .onWindow = [](const O&, TableRow& t) { t.kept<CrossReferenceRun>().lines().startWindow(); },
        .filter = IdKind::Art,
        // Only rows written count, in the part as in the amount.
        .failedRows = FailedRows::NotCounted,
        .keyText = [](const CatalogueRow& r, const TableRow& t) { return t.kept<CrossReferenceRun>().rowKey(r); },
        .lines =
            [](const O&, const CatalogueRow& r, TableRow& t) {
                CrossReferenceLines& lines = t.kept<CrossReferenceRun>().lines();
                std::optional<CrossReferenceLines::Row> row;
                // No filter is passed because the definition already names article ids as its
                // filter, so the lines need no second test here.
                lines.take(r, row, nullptr);
                if (row)
                    t.write(row->bytes, {QStringLiteral("QVR_ART_ID"), lines.articleId()}, seriesIndex(row->series));
            },
        .tableOf = [](const O& o) { return crossReferenceTable(o, o.split ? CrossSeries::User : CrossSeries::All); },
        // The split form's three series are walked together and cut together between windows.
        .routes =
            [](const O& o) {
                // The single form has no side tables; its rows are all of the series All, which
                // seriesIndex sends to 0.
                if (!o.split)
                    return QList<ExportTableFile::Table>();
                return QList<ExportTableFile::Table>{crossReferenceTable(o, CrossSeries::Original),
                                                     crossReferenceTable(o, CrossSeries::NonOriginal)};
            },
        .starts = [](const O& o, ExportContext&) { return !crossReferenceSkipped(o); },
        .prepare = [](const O& o, TableRow& t) { t.state = std::make_shared<CrossReferenceRun>(o, t.ctx); },
    };
    return d;
}

void ExportTablePartsCrossReference(const CrossReferenceOptions& o, ExportContext& ctx) {
    runTable(crossReferenceExport(), o, ctx);
}
