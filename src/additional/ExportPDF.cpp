/*
 * Downloads the PDF documents linked to the articles of the ticked brands and stores them under a
 * local folder. The run first prepares the folder and reads the server's address and account from
 * the catalogue; both are needed before any brand can start. For each brand it then lists the
 * matching documents, builds a remote address and a local name for each, and passes them to one
 * shared fetcher. The key of the last document and a counter live in the run object, so that
 * several documents with the same name get numbered suffixes.
 */
#include "additional/ExportPDF.h"

#include "additional/AdditionalExports.h"
#include "additional/DownloadDocument.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueRow.h"
#include "catalogue/SearchGroupJoins.h"
#include "common/TextHelpers.h"
#include "export/ImageFiles.h"
#include "export/PictureQuery.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFileRun.h"
#include "export/engine/ExportPrompts.h"
#include "platform/AnsiCodec.h"
#include "platform/Prompter.h"
#include "run/Clock.h"
#include "run/ExportError.h"
#include "run/ExportLog.h"
#include "run/ExportText.h"
#include "run/IdFilter.h"
#include "run/Progress.h"
#include "run/RunControl.h"

#include <QDir>
#include <QPointer>

ExportRunEntry articleDocumentsExport() {
    return additionalExporter(ArticleDocumentsKey, QStringLiteral("ExportPDF"), ExportPDF);
}

QString documentsQuery(const DocumentsOptions& o, qint64 supId) {
    using namespace CatalogueSql;
    // The same two selections feed both the joins and the conditions below, so the two calls must
    // always get identical lists: a condition may refer to a table that only its join brings in.
    const InList str = SelectedIds(o.groups, o.onlyGroups);
    const InList ga = SelectedIds(o.partsGroups, o.onlyPartsGroups);
    const QString c = QString::number(o.country);
    const QString l = QString::number(o.language);
    // brand() reads these columns by position, 0 for the language up to 5 for the supplier number,
    // so a change of order here has to be made there too.
    QStringList q{QStringLiteral("SELECT  DISTINCT "),
                  QStringLiteral("    TOF_GRAPHICS.GRA_LNG_ID  AS  LNG_ID, "),
                  QStringLiteral("    TOF_GRAPHICS.GRA_ID  AS  GRAID, "),
                  QStringLiteral("    TOF_DOC_TYPES.DOC_EXTENSION  AS  EXT, "),
                  QStringLiteral("    TOF_ARTICLES.ART_ARTICLE_NR  AS  KODZAP, "),
                  QStringLiteral("    TOF_ARTICLES.ART_ID  AS  ART_ID,  "),
                  QStringLiteral("    TOF_GRAPHICS.GRA_SUPPLIER_NR  AS  SUP_ID ")};
    q << PictureQuery::sources() << PictureQuery::groupJoins(str, ga);
    // The country is tested twice, on the link between document and article and on the article
    // itself; a row must pass both.
    q << QStringLiteral("WHERE (TOF_LINK_GRA_ART.LGA_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)")
      << QStringLiteral("      AND (UPPER(TOF_DOC_TYPES.DOC_EXTENSION)='PDF')")
      << QStringLiteral("      AND ((TOF_GRAPHICS.GRA_LNG_ID=") + l +
             QStringLiteral(") OR (TOF_GRAPHICS.GRA_LNG_ID=255))")
      << QStringLiteral("      AND (TOF_ARTICLES.ART_SUP_ID=") + QString::number(supId) + QLatin1Char(')')
      << QStringLiteral("      AND (TOF_ARTICLES.ART_CTM SUBRANGE(") + c + QStringLiteral(" CAST INTEGER) =1)")
      << PictureQuery::groupConditions(str, ga, c);
    // Suffix numbering compares each document only with the one before, so documents sharing an
    // article number or ART_ID have to arrive side by side.
    q << QStringLiteral("ORDER BY TOF_ARTICLES.ART_ARTICLE_NR, TOF_ARTICLES.ART_ID, TOF_GRAPHICS.GRA_ID");
    return q.join(QLatin1Char('\r'));
}

// Three is a minimum width, not a limit: 4 gives "004", while 1031 stays "1031".
QString languagePart(qint64 language) {
    return QStringLiteral("%1").arg(language, 3, 10, QLatin1Char('0'));
}

namespace {

// Holds the fields as trimmed text. They are turned into numbers only in document(), so one bad
// value costs that document and not the brand's whole list.
struct Document {
    QString language, graId, ext, number, artId, supplierNr;
};

// A number from the catalogue that goes into an address or a file name: digits only, so that no
// catalogue text can add a path of its own.
qint64 number(const QString& text) {
    // Empty text fails the conversion and "-5" fails the range test, while zero passes. Callers
    // print the returned number instead of the text, so "007" goes out as "7".
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0)
        throw ExportError(QStringLiteral("EConvertError"),
                          QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value"));
    return n;
}

// Made for a single run, since the counters and the last key are never reset. The options and the
// file run are held by reference and must outlive it.
class DocumentsRun {
public:
    DocumentsRun(const DocumentsOptions& o, ExportFileRun& file)
        : o(o), file(file), ctx(file.context()), m_fetcher(ctx) {
        m_fetcher.setDeadline(o.deadline);
        m_fetcher.setPauseOnProblems(o.pauseOnProblems);
        m_fetcher.setSizeDisplay(o.showSize);
    }

    void run() {
        // Asked before logStart(), so a run without a usable choice of brands leaves no start
        // entry.
        if (!file.brandsChosen(o.brands))
            return;
        file.logStart();
        const QString base = file.exportFolder();
        if (base.isEmpty())
            return;
        m_folder = base + QStringLiteral("pdf");
        // Missing parent folders are created too, and a folder that already exists counts as
        // success.
        if (!QDir().mkpath(m_folder)) {
            file.message(QStringLiteral("Не удаеться создать папку для pdf-файлов [") + m_folder + QStringLiteral("]."),
                         QStringLiteral("Cannot create folder for pdf-files [") + m_folder + QStringLiteral("]."));
            return;
        }
        // What a killed run left half-written.
        ctx.removeCopyLeftovers(m_folder);
        m_folder += QDir::separator();
        // The total counts the whole list, unticked brands included, because the index given to
        // brandStarts() is the position in that same list.
        ctx.progress.setText(Progress::Total, QString::number(o.brands.size()));
        if (!serverSettings())
            return;
        for (int i = 0; i < o.brands.size(); ++i) {
            if (!o.brands[i].ticked)
                continue;
            // A false from brand() ends the run without an end entry. A requested stop merely
            // leaves the loop, so logEnd() still reports what was saved.
            if (!brand(i))
                return;
            if (ctx.run.stopRequested())
                break;
        }
        file.logEnd(m_saved);
    }

private:
    // The address and account of the document server, from the catalogue at every start.
    bool serverSettings() {
        // The rows come in no fixed order and are matched by name. A parameter without a row
        // leaves its string empty; of the three, only an empty address ends the run.
        QString url, user, password;
        try {
            auto cursor = ctx.catalogue.cursor(CatalogueRoute::Query);
            for (cursor->open(QStringLiteral("SELECT  PAR_NAME,\tPAR_VALUE  FROM  TOF_PARAMETERS\rWHERE "
                                             "((PAR_NAME='DOCUMENT_PASSWORD') OR (PAR_NAME='DOCUMENT_URL') or "
                                             "(PAR_NAME='DOCUMENT_USER'))"));
                 !cursor->atEnd(); cursor->next()) {
                const QString name = cursor->row().text(0).trimmed();
                const QString value = cursor->row().text(1).trimmed();
                if (name == QLatin1String("DOCUMENT_URL"))
                    url = value;
                else if (name == QLatin1String("DOCUMENT_USER"))
                    user = value;
                else if (name == QLatin1String("DOCUMENT_PASSWORD"))
                    password = value;
            }
            cursor->close();
        } catch (const std::exception& e) {
            file.logParametersFailure(e);
            return false;
        }
        // User and password joined by a colon and encoded in Base64 is the form HTTP Basic
        // authentication uses. The text is turned into ANSI bytes first, so the encoding works on
        // those and not on UTF-16.
        m_credentials = EncodeBase64(toAnsi(user + QLatin1Char(':') + password));
        if (url.isEmpty()) {
            file.message(QStringLiteral("Не указан путь к PDF-файлам в настройках базы  !"),
                         QStringLiteral("Unknown the path to PDF-files in the settings database  !"));
            return false;
        }
        // Exactly one slash is ensured at the end when the setting lacks it, because document()
        // appends the supplier number directly.
        m_url = url.endsWith(u'/') ? url : url + QLatin1Char('/');
        return true;
    }

    // False when the whole export ends at once.
    bool brand(int i) {
        const SeriesItem& item = o.brands[i];
        file.brandStarts(i, item.text);
        ctx.run.processEvents();
        // document() puts the file name straight after this value, so it has to end with a
        // separator, as m_folder does by now.
        const QString folder = o.brandFolders ? file.brandFolder(m_folder, ImageFiles::brandFolderName(item.text),
                                                                 QStringLiteral("brend"), item.text)
                                              : m_folder;
        // The rows are copied and the cursor closed before the first download, so no query stays
        // open during slow transfers, and the row count is known for the progress display.
        QList<Document> documents;
        try {
            auto list = ctx.catalogue.cursor(CatalogueRoute::Query);
            for (list->open(documentsQuery(o, item.id)); !list->atEnd(); list->next()) {
                const CatalogueRow& r = list->row();
                Document d;
                d.language = r.text(0).trimmed();
                d.graId = r.text(1).trimmed();
                d.ext = r.text(2).trimmed();
                d.number = r.text(3).trimmed();
                d.artId = r.text(4).trimmed();
                d.supplierNr = r.text(5).trimmed();
                documents << d;
            }
            list->close();
        } catch (const std::exception& e) {
            // Unlike a failure with a single document, a failed list query ends the whole export.
            file.logListFailure(e);
            return false;
        }
        ctx.progress.setText(Progress::StepRows, QString::number(documents.size()));
        for (int r = 0; r < documents.size(); ++r) {
            const Document& d = documents[r];
            if (file.artRefused(d.artId))
                continue;
            if (!document(d, item.text, folder))
                return false;
            // Leaves only this brand's loop and still returns true; run() then decides by
            // stopRequested() whether another brand follows.
            if (file.itemDone(r))
                break;
        }
        return true;
    }

    // False when the whole export ends at once (a full disk answered No).
    bool document(const Document& d, const QString& brandText, const QString& folder) {
        QString key, name, url;
        try {
            // The key is what is compared with the previous document, the name is what goes on
            // disk. With hex names the key is the plain article number, so articles of different
            // ids but equal numbers share one numbering.
            if (o.hexNames) {
                key = d.number;
                name = ImageFiles::fileName(ImageFiles::Naming::Hex, brandText, d.number);
            } else {
                key = d.artId;
                // An empty ART_ID gives no name and is passed over below; any other must be a number.
                name = d.artId.isEmpty() ? QString() : QString::number(number(d.artId));
            }
            // Supplier 30, graphic 1234 and language 4 give "30/1234004.PDF" after the base
            // address. A bad number in any part throws, and the document is logged and passed
            // over.
            url = m_url + QString::number(number(d.supplierNr)) + QLatin1Char('/') + QString::number(number(d.graId)) +
                  languagePart(number(d.language)) + QStringLiteral(".PDF");
        } catch (const std::exception& e) {
            file.logItemFailure(e, QStringLiteral("QVR_ART_ID"), d.artId, QStringLiteral("a pdf-file"));
            return true;
        }
        if (name.isEmpty())
            return true;
        // The name is built before the counter moves, hence the + 1. Three documents in a row for
        // article 55 become "55.PDF", "55.1.PDF" and "55.2.PDF".
        const bool further = m_hasKey && key == m_key;
        const QString target = folder + name + (further ? QLatin1Char('.') + QString::number(m_k + 1) : QString()) +
                               QStringLiteral(".PDF");
        // Key and counter advance before the download, so a document that fails still uses up its
        // suffix and the later ones keep their names.
        if (further) {
            ++m_k;
        } else {
            m_key = key;
            m_hasKey = true;
            m_k = 0;
        }
        const DocumentFetcher::Result got = m_fetcher.DownloadDocument(url, target, m_credentials);
        if (got.saved()) {
            // Only saved files are counted. Of the other outcomes, just a failed write is handled
            // here; the rest let the loop go on to the next document.
            ++m_saved;
        } else if (got.outcome == DocumentFetcher::Outcome::WriteFailed) {
            if (!file.goOnAfterSaveFailure(got.write))
                return false;
            file.logFailure(ExportError(QStringLiteral("EInOutError"), got.write.text),
                            QStringLiteral("QVR_ART_ID:[") + d.artId + QStringLiteral("] Error saving PDF-files [") +
                                target + QStringLiteral("]."));
        }
        return true;
    }

    const DocumentsOptions& o;
    ExportFileRun& file;
    // Members are initialised in the order of declaration, and m_fetcher is built from ctx, so ctx
    // must stay above it.
    ExportContext& ctx;
    DocumentFetcher m_fetcher;
    QString m_folder;
    QString m_url;
    QByteArray m_credentials;
    // The previous document's key carries over from brand to brand.
    QString m_key;
    // Keeps "no document yet" apart from a key that is itself empty.
    bool m_hasKey = false;
    // Suffix number last given under m_key; 0 stands for the first document, which has no suffix.
    int m_k = 0;
    int m_saved = 0;
};

} // namespace

void ExportPDF(const DocumentsOptions& o, ExportContext& ctx) {
    ExportFileRun file(ctx, {QStringLiteral("ExportPDF"), QStringLiteral(" START EXPORT PDF FILES ..."),
                             QStringLiteral(" END EXPORT PDF FILES ...")});
    file.guarded([&] { DocumentsRun(o, file).run(); });
}
