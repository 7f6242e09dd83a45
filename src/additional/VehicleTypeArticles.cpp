/*
 * Exports which articles fit which vehicle types, walking from makers to types to articles, and
 * adds a text file listing the articles that occurred. While rows are built, their article ids are
 * marked in a UsedArticles object held in the table's state. That object has to be created before
 * the first row, and its marks are written out once the table is finished. The list goes to a
 * temporary file first and is then copied to its place.
 */
#include "additional/VehicleTypeArticles.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalSteps.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "export/VehicleTypeTechInfo.h"
#include "export/engine/ExportContext.h"
#include "platform/PartFiles.h"
#include "platform/ProgramFolder.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportText.h"
#include "run/FileOps.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QFile>

const char* const UsedArticlesFileName = "ListArtIdWhichUse_for_TYPID_ARTID.txt";

ExportTableFile::Table typArtTable() {
    return {.stem = QStringLiteral("ExportAddition_TYPID_ARTID"),
            .header = QByteArrayLiteral("QVR_TYP_ID;QVR_ART_ID"),
            .tag = QStringLiteral("ExportAddition_TYPID_ARTID"),
            .name = QStringLiteral("LinkedParts"),
            .startText = QStringLiteral(" START EXPORT TABLE LINKED [QVR_TYP_ID]=>[QVR_ART_ID] ..."),
            .endText = QStringLiteral(" END EXPORT TABLE LINKED [QVR_TYP_ID]=>[QVR_ART_ID] ..."),
            .cut = ExportTableFile::Cut::BeforeRow,
            .unknownName = QStringLiteral("LINKED PARTS")};
}

QString typArtArticlesQuery(const TypArtOptions& o, qint64 typId) {
    using namespace CatalogueSql;
    const InList nodes = SelectedIds(o.nodes, o.onlySelectedNodes);
    const InList brands = SelectedIds(o.brands, o.onlySelectedBrands);
    const InList generics = SelectedIds(o.generics, o.onlySelectedGenerics);
    // Grouping by article at the end returns an article once per vehicle type, even if several
    // linkages or joined rows lead to it. TOF_ARTICLES is joined in every case, so the brand
    // condition needs no join of its own, unlike the search groups and generics.
    QStringList q;
    q << QStringLiteral("SELECT  ") << QStringLiteral("  TOF_LINK_ART.LA_ART_ID ")
      << QStringLiteral(
             "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) ")
      << QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)");
    if (nodes.applies)
        q << CatalogueSql::SearchGroupJoins(QStringLiteral("TOF_LINK_LA_TYP.LAT_GA_ID"));
    if (generics.applies)
        q << QStringLiteral("      JOIN TOF_LINK_ART_GA ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART_GA.LAG_ART_ID)");
    q << QStringLiteral("WHERE (TOF_LINK_LA_TYP.LAT_TYP_ID=%1)").arg(typId);
    if (nodes.applies)
        q << QStringLiteral(" AND (TOF_SEARCH_TREE.STR_ID  IN (") + nodes.ids + QStringLiteral("))");
    if (brands.applies)
        q << QStringLiteral(" AND (TOF_ARTICLES.ART_SUP_ID  IN (") + brands.ids + QStringLiteral("))");
    if (generics.applies)
        q << QStringLiteral(" AND (TOF_LINK_ART_GA.LAG_GA_ID IN (") + generics.ids + QStringLiteral("))");
    q << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_LA_TYP.LAT_CTM"), o.country)
      << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_LINK_ART.LA_CTM"), o.country)
      << QStringLiteral(" AND ") + CountryTest(QStringLiteral("TOF_ARTICLES.ART_CTM"), o.country)
      << QStringLiteral("group BY TOF_LINK_ART.LA_ART_ID");
    return q.join(QLatin1Char('\r'));
}

void UsedArticles::mark(const QString& artId) {
    const std::optional<int> id = parseInteger(artId);
    // The id is the index into the marks. Text that is no integer, a negative id or one beyond the
    // end is passed over without an error; the sign is tested before the cast to an unsigned type.
    if (id && *id >= 0 && std::size_t(*id) < m_used.size())
        m_used[std::size_t(*id)] = true;
}

bool UsedArticles::any() const {
    // Starts at 1, as listText does. A mark on id 0 counts in neither, so any() is false exactly
    // when the list would be empty.
    for (std::size_t i = 1; i < m_used.size(); ++i)
        if (m_used[i])
            return true;
    return false;
}

QByteArray UsedArticles::listText() const {
    QByteArray out;
    for (std::size_t i = 1; i < m_used.size(); ++i)
        if (m_used[i])
            out += QByteArray::number(qulonglong(i)) + "\r\n";
    return out;
}

void writeUsedArticles(const UsedArticles& used, const QString& folder, FileOps& files, const QString& tempFolder) {
    // With nothing used no file is written, and a list already in the folder stays as it is.
    if (!used.any())
        return;
    // The name is appended directly, so the folder must end with a separator. The temporary folder
    // gets one added if needed.
    const QString target = folder + QLatin1String(UsedArticlesFileName);
    const QString programFolder = tempFolder.isEmpty() ? ProgramFolder::path() : withTrailingSeparator(tempFolder);
    const QString temp = programFolder + QLatin1String(UsedArticlesFileName) + QStringLiteral(".new");
    const std::unique_ptr<OutputFile> file = files.newOutputFile();
    WriteResult r = file->open(temp);
    if (r.ok)
        r = file->write(used.listText());
    // The file is closed even after a failed open or write. The result of closing counts only if
    // all went well until then, so the first error is the one reported.
    const WriteResult closed = file->close();
    if (r.ok)
        r = closed;
    // The target is touched only after the temporary file was completely written and closed, so a
    // failed write leaves an earlier list unchanged.
    if (r.ok)
        r = files.copyFile(temp, target);
    // Removed after success and failure alike, and before the throw, which would skip it.
    QFile::remove(temp);
    if (!r.ok)
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot write file \"") + target + QStringLiteral("\". ") + r.text);
}

namespace {
QString firstField(const CatalogueRow& r) {
    // A row without fields reads as empty text, which hasFirstField turns into a row that is not
    // kept.
    return r.fieldCount() > 0 ? trimmedField(r.text(0)) : QString();
}
bool hasFirstField(const CatalogueRow& r) {
    return !firstField(r).isEmpty();
}
} // namespace

const TableExport<TypArtOptions>& typArtExport() {
    using O = TypArtOptions;
    // Shared by all runs and constant, so the marks of a run live in the table's state. They are
    // made anew by prepare, from the highest article id of the parts list.
    static const TableExport<O> d{
        .table = typArtTable(),
        .rowsPerPart = &O::rowsPerPart,
        .key = {QStringLiteral("(QVR_TYP_ID;QVR_ART_ID)"), {}},
        .source = nested<O>(
            [](const O& o) { return o.makers; },
            {
                Level<O>{
                    .query = [](const O& o, const TableRow& t) {
                        return makerTypesQuery(t.window.id, vehicleKindOf(o.passenger, o.commercial), o.country);
                    },
                    .keeps = hasFirstField,
                    .filter = IdKind::Typ,
                },
                Level<O>{
                    .query = [](const O& o, const TableRow& t) {
                        // Level 0 holds the vehicle type whose articles are being asked for.
                        const std::optional<int> typId = parseInteger(firstField(t.levelRow(0)));
                        return typId ? typArtArticlesQuery(o, *typId) : QString(); // no vehicle type to ask for
                    },
                    .keeps = hasFirstField,
                    .filter = IdKind::Art,
                    // A failure here is no missing table: it ends the table as an unknown error.
                    .onFailure = QueryFailure::UnknownError,
                },
            }),
        .row = [](const O&, const CatalogueRow& r, TableRow& t) -> std::optional<QByteArray> {
            const QString art = firstField(r);
            t.kept<UsedArticles>().mark(art); // before the write: a row that fails still counts as used
            // The type comes from the outer level and the article from the current row, for
            // example 312;4711. The key text for messages is put together in the same way.
            return (firstField(t.levelRow(0)) + QLatin1Char(';') + art).toLatin1();
        },
        // A row that cannot be written fills its part but is no exported row.
        .failedRows = FailedRows::FillPartOnly,
        .keyText = [](const CatalogueRow& r,
                      const TableRow& t) { return firstField(t.levelRow(0)) + QLatin1Char(';') + firstField(r); },
        .prepare = [](const O&, TableRow& t) { t.state = std::make_shared<UsedArticles>(t.ctx.ids.art.max); },
        .finished =
            [](const O&, TableRow& t) {
                // What a killed copy of the list left.
                logRemovedLeftovers(t.ctx.log, t.ctx.clock.now(), t.ctx.windowLanguage(),
                                    PartFiles::removeLeftoversOf(t.folder() + QLatin1String(UsedArticlesFileName)));
                // Comes after the leftovers of the list have been removed. A failure here throws
                // an ExportError, although the rows of the table have been processed by then.
                writeUsedArticles(t.kept<UsedArticles>(), t.folder(), t.ctx.files, t.ctx.programFolder);
            },
    };
    return d;
}

void ExportAddition_TYPID_ARTID(const TypArtOptions& o, ExportContext& ctx) {
    runTable(typArtExport(), o, ctx);
}

// Offers the same declaration as ExportAddition_TYPID_ARTID, but as an entry under its table key.
ExportRunEntry typeArticlesExport() {
    return additionalTable(TypeArticlesKey, typArtExport());
}
