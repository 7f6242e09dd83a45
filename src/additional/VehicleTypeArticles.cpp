#include "additional/VehicleTypeArticles.h"

#include "additional/AdditionalExports.h"
#include "additional/AdditionalSteps.h"
#include "catalogue/CatalogueRow.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportError.h"
#include "export/engine/ExportText.h"
#include "export/engine/FileOps.h"
#include "export/engine/IdFilter.h"
#include "export/engine/Progress.h"
#include "export/engine/RunControl.h"
#include "platform/ProgramFolder.h"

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
    QStringList q;
    q << QStringLiteral("SELECT  ") << QStringLiteral("  TOF_LINK_ART.LA_ART_ID ")
      << QStringLiteral(
             "FROM  TOF_LINK_LA_TYP  JOIN  TOF_LINK_ART   ON (TOF_LINK_LA_TYP.LAT_LA_ID=TOF_LINK_ART.LA_ID) ")
      << QStringLiteral("      JOIN TOF_ARTICLES ON (TOF_ARTICLES.ART_ID=TOF_LINK_ART.LA_ART_ID)");
    if (nodes.applies)
        q << QStringLiteral("      JOIN TOF_LINK_GA_STR ON (TOF_LINK_GA_STR.LGS_GA_ID=TOF_LINK_LA_TYP.LAT_GA_ID)")
          << QStringLiteral("      JOIN TOF_SEARCH_TREE ON (TOF_SEARCH_TREE.STR_ID=TOF_LINK_GA_STR.LGS_STR_ID)");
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
    if (id && *id >= 0 && std::size_t(*id) < m_used.size())
        m_used[std::size_t(*id)] = true;
}

bool UsedArticles::any() const {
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
    if (!used.any())
        return;
    const QString target = folder + QLatin1String(UsedArticlesFileName);
    const QString programFolder = tempFolder.isEmpty() ? ProgramFolder::path() : withTrailingSeparator(tempFolder);
    const QString temp = programFolder + QLatin1String(UsedArticlesFileName) + QStringLiteral(".new");
    const std::unique_ptr<OutputFile> file = files.newOutputFile();
    WriteResult r = file->open(temp);
    if (r.ok)
        r = file->write(used.listText());
    const WriteResult closed = file->close();
    if (r.ok)
        r = closed;
    if (r.ok)
        r = files.copyFile(temp, target);
    QFile::remove(temp);
    if (!r.ok)
        throw ExportError(QStringLiteral("EInOutError"),
                          QStringLiteral("Cannot write file \"") + target + QStringLiteral("\". ") + r.text);
}

namespace {

class TypArtRun {
public:
    TypArtRun(const TypArtOptions& o, ExportContext& ctx)
        : m_o(o), m_ctx(ctx), m_file(ctx, typArtTable()), m_used(ctx.ids.art.max) {}

    void run() {
        try {
            m_file.logStart();
            if (!m_file.takeRowsPerPart(m_o.rowsPerPart) || !m_file.takeExportFolder())
                return;
            m_cursor = additionalCursor(m_ctx);
            if (!m_file.open())
                return;
            m_ctx.progress.setLabel(Progress::Label9, QString::number(m_o.makers.size()));
            if (!makers() || !m_file.finishParts())
                return;
            m_cursor->close();
            writeUsedArticles(m_used, m_file.folder(), m_ctx.files, m_ctx.programFolder);
            m_file.logEnd();
        } catch (const std::exception& e) {
            m_file.logUnknownError(e);
        }
    }

private:
    using Step = ExportTableFile::Step;

    // False when the table ends at once.
    bool makers() {
        const VehicleKind kind = vehicleKindOf(m_o.passenger, m_o.commercial);
        for (int i = 0; i < m_o.makers.size(); ++i) {
            const SeriesItem& maker = m_o.makers.at(i);
            if (!maker.ticked)
                continue;
            if (m_file.partTest() == Step::End)
                return false;
            const std::optional<QStringList> found = makerTypes(*m_cursor, m_file, maker.id, kind, m_o.country);
            if (!found)
                return false;
            const QStringList& types = *found;
            m_ctx.progress.setGaugeMaximum(int(types.size()));
            m_ctx.progress.setGaugePosition(0);
            m_ctx.progress.setLabel(Progress::Label11, QString::number(i));
            m_ctx.run.processEvents();
            for (int j = 0; j < types.size() && !m_stopped; ++j) {
                const QString& typ = types.at(j);
                if (refusedByList(m_ctx, m_ctx.ids.typ, typ))
                    continue;
                if (!articles(typ))
                    return false;
                m_ctx.progress.stepGauge();
                m_ctx.progress.setLabel(Progress::Label16, QString::number(types.size()));
                m_ctx.progress.setLabel(Progress::Label13, QString::number(j));
                m_ctx.run.processEvents();
                if (m_ctx.run.stopRequested())
                    break;
            }
            if (m_stopped || m_ctx.run.stopRequested())
                break;
        }
        return true;
    }

    bool articles(const QString& typ) {
        const std::optional<int> typId = parseInteger(typ);
        if (!typId)
            return true; // no vehicle type to ask for
        // A failure here is no missing table: it ends the table as an unknown error.
        const QStringList arts = firstFields(*m_cursor, typArtArticlesQuery(m_o, *typId));
        for (const QString& art : arts) {
            if (m_file.partTest() == Step::End)
                return false;
            if (refusedByList(m_ctx, m_ctx.ids.art, art))
                continue;
            const QString row = typ + QLatin1Char(';') + art;
            m_used.mark(art); // before the write: a row that fails still counts as used
            const ExportTableFile::Written w =
                m_file.write(row.toLatin1(), {QStringLiteral("(QVR_TYP_ID;QVR_ART_ID)"), row});
            if (w == ExportTableFile::Written::End)
                return false;
            if (w == ExportTableFile::Written::Yes)
                m_file.countHandled();
            if (m_file.stopTest() == Step::Stop) {
                m_stopped = true;
                break;
            }
        }
        return true;
    }

    const TypArtOptions& m_o;
    ExportContext& m_ctx;
    ExportTableFile m_file;
    UsedArticles m_used;
    std::unique_ptr<CatalogueCursor> m_cursor;
    bool m_stopped = false;
};

} // namespace

void ExportAddition_TYPID_ARTID(const TypArtOptions& o, ExportContext& ctx) {
    TypArtRun(o, ctx).run();
}

ExportRunEntry typeArticlesExport() {
    const QString stem = typArtTable().stem;
    return additionalExporter<TypArtOptions>(stem, stem, ExportAddition_TYPID_ARTID);
}
