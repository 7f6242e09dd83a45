/*
 * Saves the pictures of a list of articles into the picture folder and, if asked, writes a batch
 * file for an external converter. ExportListImages guards against a second run, sets the run flags
 * and starts a ListImagesRun, which checks the options, then takes the articles one by one: brand
 * first, then the picture rows, then the files. A single cursor serves both queries, so each
 * result is read completely and closed before the next is opened. Events are processed between the
 * steps, which is how a stop request can arrive while the loop runs.
 */
#include "export/tables/ListImagesExport.h"

#include "catalogue/CatalogueRow.h"
#include "common/TextHelpers.h"
#include "export/PictureQuery.h"
#include "export/PictureSaver.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFileRun.h"
#include "export/engine/ExportPrompts.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/RunControl.h"

#include <QDir>

#include <algorithm>
#include <optional>

using ImageFiles::Naming;

// Gives one row with the brand, or none if the article is unknown or its ART_CTM flag for the
// country is not set; articleBrand turns the missing row into an empty text.
QString listImagesBrandQuery(int country, qint64 artId) {
    return QStringLiteral(
               "SELECT DISTINCT \r  (SELECT TOF_SUPPLIERS4.SUP_BRAND FROM TOF_SUPPLIERS TOF_SUPPLIERS4 WHERE "
               "(TOF_SUPPLIERS4.SUP_ID = TOF_ARTICLES.ART_SUP_ID)) AS BRAND\rFROM TOF_ARTICLES\rWHERE "
               "(TOF_ARTICLES.ART_ID=") +
           QString::number(artId) + QStringLiteral(") AND (TOF_ARTICLES.ART_CTM SUBRANGE(") + QString::number(country) +
           QStringLiteral(" CAST INTEGER) =1)");
}

// The pieces become the lines of the query, joined by "\r". The column order comes from
// PictureQuery::pictureColumns and must stay in step with articlePictures, which reads the first
// five fields by index. PDF documents are left out whatever the case of their extension, and rows
// without a picture number, table number or extension are left out too.
QString listImagesQuery(const ListImagesOptions& o, int country, qint64 artId) {
    const QString c = QString::number(country);
    QStringList q{QStringLiteral("SELECT  DISTINCT ")};
    q << PictureQuery::pictureColumns() << PictureQuery::sources()
      << QStringLiteral("WHERE (TOF_LINK_GRA_ART.LGA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)")
      << QStringLiteral("   AND (UPPER(TOF_DOC_TYPES.DOC_EXTENSION)<>'PDF')");
    if (o.countryOnly)
        q << QStringLiteral("      AND (TOF_ARTICLES.ART_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)");
    q << QStringLiteral("      AND (TOF_LINK_GRA_ART.LGA_ART_ID=") + QString::number(artId) + QLatin1Char(')')
      << QStringLiteral("      AND (TOF_GRAPHICS.GRA_GRD_ID IS NOT NULL) AND (TOF_GRAPHICS.GRA_TAB_NR IS NOT NULL) and "
                        "(TOF_DOC_TYPES.DOC_EXTENSION IS NOT NULL)")
      // The article's pictures in the order of their data rows: the first picture is the same in every run.
      << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ARTICLE_NR, TOF_GRAPHICS.GRA_TAB_NR, TOF_GRAPHICS.GRA_GRD_ID");
    return q.join(QLatin1Char('\r'));
}

// Sorting brings equal texts together, so comparing with the item before is enough to find
// repeats. The order is that of text: "7", "12", "x", "7" sort to "12", "7", "7", "x" and end as
// "12", "7". Repeats are compared as text as well, not as numbers.
QStringList cleanedArticleList(QStringList items, const std::function<void(int)>& step) {
    std::sort(items.begin(), items.end());
    // Walking backwards keeps the indexes still to be visited valid after removeAt. Of a group of
    // equal items the first one stays.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (step)
            step(int(i));
        if (!parseInteger(items.at(i)))
            items.removeAt(i);
        else if (i > 0 && items.at(i) == items.at(i - 1))
            items.removeAt(i);
    }
    return items;
}

namespace {

// Refused and NotConnected come from the checks before the start lines, Ended from a failure after
// them. A run the user stopped still counts as Finished.
enum class Outcome { Finished, Ended, Refused, NotConnected };

// Holds references to the options, the file run and the callback, so it must not outlive the call
// of ExportListImages that creates it.
class ListImagesRun {
public:
    ListImagesRun(const ListImagesOptions& o, ExportFileRun& file, int country,
                  const std::function<void(int)>& showItem)
        : o(o), file(file), ctx(file.context()), country(country), showItem(showItem) {}

    // The checks that only show a message come before logStart, so a refused run leaves no start
    // lines in the log. After logStart a failure returns Ended without the closing lines, while a
    // normal end or a stop goes on to the batch file and logEnd.
    Outcome run(bool connected) {
        const WindowLanguage lang = ctx.windowLanguage();
        if (!connected) {
            ctx.prompter.message(pickText(lang, QStringLiteral("Нет подключения к базе запчастей !"),
                                          QStringLiteral("No connection to the database of spare parts !")));
            return Outcome::NotConnected;
        }
        if (exportFolderFrom(ctx.exportFolder).isEmpty()) {
            ctx.prompter.message(pickText(lang, QStringLiteral("Не указана папка назначения !"),
                                          QStringLiteral("Not specified destination folder !")));
            return Outcome::Refused;
        }
        if (o.articles.isEmpty()) {
            ctx.prompter.message(pickText(lang, QStringLiteral("Список пустой !"), QStringLiteral("List is empty !")));
            return Outcome::Refused;
        }
        QString format;
        if (o.convert) {
            const QString refusal = ImageFiles::converterRefusal(o.converterPath, o.targetFormat, lang);
            if (!refusal.isEmpty()) {
                ctx.prompter.message(refusal);
                return Outcome::Refused;
            }
            // Set only when converting; otherwise the saver gets an empty format.
            format = NormalizePartNumber(o.targetFormat);
        }

        file.logStart();
        m_folder = ImageFiles::pictureFolder(ctx.exportFolder);
        if (!QDir().mkpath(m_folder)) {
            ctx.prompter.message(ImageFiles::folderRefusal(m_folder, ctx.windowLanguage()));
            return Outcome::Ended;
        }
        // What a killed run left half-written.
        ctx.removeCopyLeftovers(m_folder);
        // Collects the converter entries of all articles; it is written once, after the loop.
        QStringList batch;
        if (o.convert)
            batch = ImageFiles::batchHeader(o.converterPath, nullptr);
        // A new article's picture without data gets no converter entry: there is nothing to convert.
        PictureSaver saver(file, {o.naming, o.furtherPictures, o.convert, format, false});

        for (int i = 0; i < o.articles.size(); ++i) {
            if (showItem)
                showItem(i);
            ctx.run.processEvents();
            // The loader keeps integers only; an id goes into SQL as a number in any case.
            const std::optional<int> art = parseInteger(o.articles.at(i));
            if (!art)
                continue;
            QString brand;
            QList<PictureRow> pictures;
            // Only the two queries are covered here. One that fails ends the whole run, since the
            // next article would need the same cursor.
            try {
                brand = articleBrand(*art);
                if (brand.trimmed().isEmpty())
                    continue; // not in the catalogue, or not valid in the export country
                pictures = articlePictures(*art);
            } catch (const std::exception& e) {
                file.logListFailure(e);
                return Outcome::Ended;
            }
            // A brand folder is asked for only when there is something to put in it; without
            // pictures the common folder stands in and is not used.
            const QString folder =
                !pictures.isEmpty() && o.brandFolders
                    ? file.brandFolder(m_folder, ImageFiles::brandFolderName(brand), QStringLiteral("images"), brand)
                    : m_folder;
            // Articles of another brand may share a name part: each article starts its own pictures.
            saver.newArticle();
            bool stopped = false;
            // save returning false ends the run at once, and the batch file is not written then.
            for (const PictureRow& p : std::as_const(pictures)) {
                if (!saver.save(p, brand, folder, batch))
                    return Outcome::Ended;
                if (file.stopConfirmed()) {
                    stopped = true;
                    break;
                }
                ctx.run.processEvents();
            }
            // The second test catches a stop for an article without pictures, where the inner loop
            // did not run. Both ways out still write the batch and the closing lines, so the
            // pictures already saved can be converted.
            if (stopped || ctx.run.stopRequested())
                break;
        }

        if (o.convert && batch.size() > 5) {
            // The name is appended directly, so m_folder has to end with a separator.
            const QString path = m_folder + QStringLiteral("ConvertImages_ALL.bat");
            if (file.saveBatch(path, batch))
                file.logNotStarted(path);
        }
        file.logEnd(saver.saved());
        return Outcome::Finished;
    }

private:
    // Opens the cursor at the first article, so a run refused earlier does not touch the
    // catalogue. articlePictures relies on this having been called before it.
    QString articleBrand(int art) {
        if (!m_list)
            m_list = openImageCursor(ctx);
        m_list->open(listImagesBrandQuery(country, art));
        const QString brand = m_list->atEnd() ? QString() : m_list->row().text(0);
        m_list->close();
        return brand;
    }

    // Reads all rows into a list before the first picture is saved, so m_list is closed by the
    // time the saver works.
    QList<PictureRow> articlePictures(int art) {
        QList<PictureRow> out;
        for (m_list->open(listImagesQuery(o, country, art)); !m_list->atEnd(); m_list->next()) {
            const CatalogueRow& r = m_list->row();
            auto f = [&r](int i) { return r.text(i).trimmed(); };
            out << PictureRow{f(0), f(1), f(2), f(3), f(4)};
        }
        m_list->close();
        return out;
    }

    const ListImagesOptions& o;
    ExportFileRun& file;
    ExportContext& ctx;
    int country;
    const std::function<void(int)>& showItem;
    QString m_folder;
    std::unique_ptr<CatalogueCursor> m_list;
};

} // namespace

// The tests go from quiet to loud: a second call while this export runs, possible because it
// processes events, is ignored without a message, while another long run is named in a warning.
// The guard is held until the function returns.
ListImagesResult ExportListImages(const ListImagesOptions& o, ExportContext& ctx, bool connected, int country,
                                  const std::function<void(int)>& showItem) {
    if (ctx.run.running())
        return ListImagesResult::Ignored;
    // The export run and the other long runs must not write beside this one.
    ScopedRun guard(QStringLiteral("separate pictures"));
    if (!guard.active()) {
        ctx.prompter.message(pickText(ctx.windowLanguage(),
                                      QStringLiteral("Сейчас идёт другой процесс (%1): дождитесь его окончания !"),
                                      QStringLiteral("Another process is under way (%1): wait for it to end !"))
                                 .arg(RunGuard::current()),
                             Prompter::Kind::Warning);
        return ListImagesResult::Refused;
    }
    // A stop request left from an earlier run would otherwise end this one after its first
    // article.
    ctx.run.setStopRequested(false);
    ctx.run.setRunning(true);
    // Ended is the value that remains if the run is broken off before it returns an outcome.
    Outcome outcome = Outcome::Ended;
    ExportFileRun file(ctx, picturesRunTexts());
    file.guarded([&] { outcome = ListImagesRun(o, file, country, showItem).run(connected); });
    // The flags have to be reset after every run: as long as running stays true, each later call
    // returns Ignored.
    ctx.run.setStopRequested(false);
    ctx.run.setRunning(false);
    switch (outcome) {
    case Outcome::Finished:
        return ListImagesResult::Finished;
    case Outcome::Refused:
        return ListImagesResult::Refused;
    case Outcome::NotConnected:
        return ListImagesResult::NotConnected;
    case Outcome::Ended:
        break;
    }
    return ListImagesResult::Ended;
}
