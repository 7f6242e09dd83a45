/*
 * Saves one logo image per brand from the catalogue into a folder and, when conversion is on,
 * collects a batch script for turning those images into another format. Control passes from the
 * entry point through a guard into a single-use run object, which checks the converter, prepares
 * the folder, reads the whole brand list and then handles the brands one by one. The target
 * folder, the batch lines, the last name used and the saved count are shared between these steps,
 * so the folder and the batch header must be ready before the first brand.
 */
#include "additional/ExportBrandLogos.h"

#include "additional/AdditionalExports.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/ImageFiles.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFileRun.h"
#include "export/engine/ExportPrompts.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <optional>

ExportRunEntry brandLogosExport() {
    return additionalExporter(BrandLogosKey, QStringLiteral("ExportImages"), ExportBrandLogos);
}

// The sort by BRA_ID puts rows with the same id next to each other, which the comparison with the
// previous name in brand() relies on.
QString brandsLogoQuery() {
    return QStringLiteral("SELECT DISTINCT  BRA_ID, BRA_BRAND FROM TOF_BRANDS\rORDER by BRA_ID, BRA_BRAND  ");
}

// Rows for the asked language and rows with language 255 both qualify, and the country must match
// as well. The result has no order of its own, and brand() takes just the first row.
QString logoQuery(qint64 brandId, int language, int country) {
    return QStringList{
        QStringLiteral("SELECT  "), QStringLiteral("    SLO_LOGO  "), QStringLiteral("FROM TOF_SUPPLIER_LOGOS"),
        QStringLiteral("WHERE (SLO_SUP_ID = ") + QString::number(brandId) + QStringLiteral(") AND ((SLO_LNG_ID = ") +
            QString::number(language) + QStringLiteral(") OR (SLO_LNG_ID = 255))"),
        QStringLiteral(" AND (SLO_CTM SUBRANGE(") + QString::number(country) + QStringLiteral(" CAST INTEGER) =1)")}
        .join(QLatin1Char('\r'));
}

namespace {

std::unique_ptr<CatalogueCursor> openCursor(ExportContext& ctx) {
    return ctx.catalogue.cursor(CatalogueRoute::Query);
}

struct Brand {
    QString id, name;
};

// Serves one run only: the batch, the previous name and the count are never reset. It keeps
// references to the options and the file run, so both must outlive it.
class LogosRun {
public:
    LogosRun(const LogosOptions& o, ExportFileRun& file) : o(o), file(file), ctx(file.context()) {}

    void run() {
        if (!checks())
            return;
        file.logStart();
        const QString base = file.exportFolder();
        if (base.isEmpty())
            return;
        // One level only: the export folder itself has to be there.
        m_folder = base + QStringLiteral("logos");
        // A plain file called "logos" is not a directory, so mkdir is tried, fails, and the run
        // ends with the message.
        if (!QFileInfo(m_folder).isDir() && !QDir().mkdir(m_folder)) {
            ctx.prompter.message(ImageFiles::folderRefusal(m_folder, ctx.windowLanguage()));
            return;
        }
        // The separator is added only after the folder itself has been checked; from here on file
        // names are appended directly to m_folder.
        m_folder += QDir::separator();
        // What killed writes left: the logos are written whole beside their names.
        ctx.removeCopyLeftovers(m_folder);
        if (o.convert)
            m_batch = ImageFiles::batchHeader(o.converterPath, nullptr);

        // The list is read to its end and its cursor closed before any logo is fetched, so the
        // total is known for the progress display. An error here ends the run, as there is nothing
        // to go through.
        QList<Brand> brands;
        try {
            auto list = openCursor(ctx);
            for (list->open(brandsLogoQuery()); !list->atEnd(); list->next())
                brands << Brand{list->row().text(0).trimmed(), list->row().text(1).trimmed()};
            list->close();
        } catch (const std::exception& e) {
            file.logUnknownError(e);
            return;
        }
        ctx.progress.setText(Progress::Total, QString::number(brands.size()));
        // One cursor serves the logo queries of all brands; brand() opens and closes it for each
        // of them.
        m_data = openCursor(ctx);
        for (int i = 0; i < brands.size(); ++i) {
            // The two exits differ: a false from brand() leaves without batch file or end entry,
            // while a true from itemDone() only leaves the loop, so the logos saved so far still
            // get both.
            if (!brand(i, brands[i]))
                return;
            if (file.itemDone(i))
                break;
        }
        m_data.reset();

        if (o.convert && m_batch.size() > 5) {
            const QString path = m_folder + QStringLiteral("ConvertImages_ImLogos.bat");
            const WriteResult w = ImageFiles::writeBatch(ctx.files, path, m_batch);
            if (!w.ok) {
                file.logUnknownError(ExportError(QStringLiteral("EInOutError"), w.text));
                return;
            }
            file.logNotStarted(path);
        }
        file.logEnd(m_saved);
    }

private:
    // Runs before logStart(), so a refused converter leaves no start entry. Without conversion
    // nothing is checked and m_format stays empty, which is harmless because only the conversion
    // branch reads it.
    bool checks() {
        if (!o.convert)
            return true;
        const QString refusal = ImageFiles::converterRefusal(o.converterPath, o.targetFormat, ctx.windowLanguage());
        if (!refusal.isEmpty()) {
            ctx.prompter.message(refusal);
            return false;
        }
        // The normalised text becomes the extension of the converted files in brand(), so the same
        // form is handed back for display.
        m_format = NormalizePartNumber(o.targetFormat);
        if (o.showTargetFormat)
            o.showTargetFormat(m_format);
        return true;
    }

    // False when the whole export ends at once (a full disk answered No).
    bool brand(int i, const Brand& b) {
        file.brandStarts(i, b.name);
        std::optional<QByteArray> logo;
        QString name;
        try {
            // The id goes into SQL and perhaps a file name: an integer only.
            bool ok = false;
            // Writing the parsed number back also evens out its spelling: "0012" becomes 12 in
            // both the query and the name.
            const qint64 id = b.id.toLongLong(&ok);
            if (!ok)
                throw ExportError(QStringLiteral("EConvertError"),
                                  QLatin1Char('\'') + b.id + QStringLiteral("' is not a valid integer value"));
            m_data->open(logoQuery(id, o.language, o.country));
            if (!m_data->atEnd()) {
                // The view does not own its bytes, so they are copied before the cursor is closed.
                // The optional keeps "no row" apart from a logo that is present but empty.
                const QByteArrayView v = m_data->row().utf8(0);
                logo = QByteArray(v.data(), v.size());
            }
            m_data->close();
            name = o.namedByBrand ? NormalizePartNumber(b.name) : QString::number(id);
        } catch (const std::exception& e) {
            // A failure with one brand is logged and costs only that brand; true lets the loop go
            // on.
            file.logItemFailure(e, QStringLiteral("QVR_SUP_ID"), b.id, QStringLiteral("a image"));
            return true;
        }
        // A brand whose name gives the previous brand's file again keeps that file.
        if (name.isEmpty() || name == m_previous)
            return true;
        // Only direct neighbours are compared. With naming by id, the rows (7, "A") and (7, "B")
        // both give "7", so the second is passed over.
        m_previous = name;
        if (!logo)
            return true;
        const QString target = m_folder + name + QStringLiteral(".BMP");
        const WriteResult w = ImageFiles::SaveBlobToFile(ctx.files, target, *logo);
        if (!w.ok) {
            if (!file.goOnAfterSaveFailure(w))
                return false;
            file.logFailure(ExportError(QStringLiteral("EInOutError"), w.text),
                            QStringLiteral("QVR_SUP_ID:[") + b.id + QStringLiteral("] Error saving image [") + target +
                                QStringLiteral("]."));
            return true;
        }
        // Counted before the batch entry is built, so the entries are numbered from 1 and a failed
        // save uses up no number.
        ++m_saved;
        if (o.convert)
            m_batch << ImageFiles::batchEntry(m_saved, {target, m_folder + name + QLatin1Char('.') + m_format});
        return true;
    }

    const LogosOptions& o;
    ExportFileRun& file;
    ExportContext& ctx;
    QString m_folder;
    QString m_format;
    QStringList m_batch;
    // File name, without extension, of the last brand that had one.
    QString m_previous;
    std::unique_ptr<CatalogueCursor> m_data;
    int m_saved = 0;
};

} // namespace

void ExportBrandLogos(const LogosOptions& o, ExportContext& ctx) {
    ExportFileRun file(ctx, {QStringLiteral("ExportImages"), QStringLiteral(" START EXPORT IMAGES LOGOS BRAND ..."),
                             QStringLiteral(" END EXPORT IMAGES LOGOS BRAND ...")});
    file.guarded([&] { LogosRun(o, file).run(); });
}
