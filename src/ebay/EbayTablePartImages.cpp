/*
 * Finds the pictures of a part, in local brand folders or at remote addresses, and writes them as
 * an image table with one row per part. Both searches build the same numbered candidate names and
 * may fall back to a default picture; localPictures compares them with a cached folder listing,
 * remotePictures asks for each address. row turns the result into cells and fills the article
 * record only once it knows that a row will be written. table ties these steps together for the
 * shared brand run, and the group data table uses the same picture functions for its own cells.
 */
#include "ebay/EbayTablePartImages.h"

#include "catalogue/CatalogueRow.h"
#include "ebay/EbayHttp.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayTableFile.h"
#include "platform/ProgramFolder.h"
#include "run/ExportText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using EbayTableFile::textCell;

namespace {

// Counts the plain name too: k runs from 0 to 11, so a part has its unnumbered picture and those
// numbered 1 to 11.
constexpr int Candidates = 12;

// The table may have no current brand, in which case the log text gets an empty caption.
QString brandCaption(const EbayTableLines& lines) {
    const EbayBrand* b = lines.currentBrand();
    return b ? b->caption : QString();
}

QString brandFolder(const EbayImagesOptions& o, qint64 supId) {
    return EbayTablePartImages::localRoot(o) + QString::number(supId) + u'/';
}

// Applies to local pictures only. An empty result lets the run go on, a text refuses it; a blank
// root is tested first, before localRoot completes it to a path.
std::optional<QString> rootFolderCheck(const EbayImagesOptions& o) {
    if (!o.local)
        return std::nullopt;
    const QString text = QStringLiteral("Not found root folder with the location of the folders with images [");
    if (o.localRoot.trimmed().isEmpty())
        return text + o.localRoot + u']';
    const QString root = EbayTablePartImages::localRoot(o);
    if (!QFileInfo(root).isDir())
        return text + root + u']';
    return std::nullopt;
}

void prepareImages(const EbayImagesOptions& o, EbayRunServices& s) {
    EbayPartTables::logSelections(o.selection, s);
}

// Takes the run's own copy of the options: the trading groups' subtree goes into it.
void onImagesStart(EbayImagesOptions& o, EbayRunServices& s) {
    EbayPartTables::startSelection(o.selection, s);
    // The record options are changed in a copy, so the run kind set for this table does not reach
    // o.article, which header and row read.
    EbayArticleOptions a = o.article;
    a.run = EbayRunKind::Images;
    s.records.start(a);
}

void beforeImagesBrand(const EbayImagesOptions&, const EbayBrand& brand, EbayRunServices& s) {
    s.log.append(EbayLog::stamped(s.clock, QStringLiteral("BRAND [") + brand.caption + u']'));
}

// A brand without its picture folder is left, unless articles without pictures get rows too.
bool gate(const EbayImagesOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    // Remote pictures have no folder to test, and with rows for parts without pictures a missing
    // folder is no reason to leave the brand. row relies on this: when it finds no folder,
    // withoutPictures is set.
    if (!o.local || o.withoutPictures)
        return true;
    if (QFileInfo(brandFolder(o, r.integer(r.column("SUPID")))).isDir())
        return true;
    EbayRunServices& s = lines.services();
    s.log.append(EbayLog::stamped(s.clock, QStringLiteral("Go to the next brand, as for the brand [") +
                                               brandCaption(lines) +
                                               QStringLiteral("] not found a folder with images !")));
    return false;
}

void prefetchImages(const EbayImagesOptions&, const QList<qint64>& ids, std::any&, EbayRunServices& s) {
    s.records.prefetch(ids, 2);
}

// The file names of a brand folder, read once while the folder stays as it was: adding, removing
// or renaming a file changes the folder's time. A table asks for up to twelve names per article,
// so listing the folder for each would cost a pass over every picture of the brand.
class FolderNames {
public:
    // The name of the file as it exists: the exact one first, else one differing only in case.
    std::optional<QString> find(const QString& folder, const QString& name) {
        const QFileInfo info(folder);
        const QDateTime modified = info.lastModified();
        // Only one folder is held at a time, which suits a table that goes through its parts brand
        // by brand; another folder replaces the listing. m_read forces the first listing, when the
        // stored folder and time are still defaults.
        if (folder != m_folder || modified != m_modified || !m_read) {
            m_folder = folder;
            m_modified = modified;
            m_read = true;
            m_exact.clear();
            m_folded.clear();
            const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            for (const QString& n : names) {
                m_exact.insert(n);
                // Several files may differ only in case, and then the last one listed is kept for
                // that folded name. The others can still be found by their exact names in m_exact.
                m_folded.insert(n.toCaseFolded(), n);
            }
        }
        if (m_exact.contains(name))
            return name;
        const auto it = m_folded.constFind(name.toCaseFolded());
        if (it == m_folded.constEnd())
            return std::nullopt;
        // Returns the name as it is spelled in the folder, not as it was asked for, so the
        // exported path also fits a file system that tells upper and lower case apart.
        return *it;
    }

private:
    QString m_folder;
    QDateTime m_modified;
    bool m_read = false;
    QSet<QString> m_exact;
    QHash<QString, QString> m_folded;
};

} // namespace

namespace EbayTablePartImages {

// The dot is part of the comparison: with extension jpg, a.JPG matches, while a file called xjpg
// does not.
bool hasPictureExtension(const QString& fileName, const QString& extension) {
    return fileName.endsWith(u'.' + extension, Qt::CaseInsensitive);
}

QString localRoot(const EbayImagesOptions& o) {
    return withTrailingSeparator(o.localRoot);
}

QString remoteRoot(const EbayImagesOptions& o) {
    return o.remoteRoot.endsWith(u'/') ? o.remoteRoot : o.remoteRoot + u'/';
}

// With root p/, separator /, brand 12, article 345 and extension jpg, k = 0 gives p/12/345.jpg and
// k = 2 gives p/12/345.2.jpg. The root has to end with its separator, as none is added after it.
QString candidate(const QString& root, const QString& separator, qint64 supId, qint64 artId, const QString& extension,
                  int k) {
    return root + QString::number(supId) + separator + QString::number(artId) +
           (k > 0 ? u'.' + QString::number(k) : QString()) + u'.' + extension;
}

QString exportedImages(const QString& root, const QStringList& entries, const QString& extension,
                       const QString& newLine) {
    // The root folder's own name, its last path part.
    QString folder = root;
    // Trailing separators have to go first, or the last path part would be empty. D:/pics/ becomes
    // D:/pics and then pics; a root without any separator is kept whole, because lastIndexOf gives
    // -1 and the cut starts at 0.
    while (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    folder = folder.mid(qMax(folder.lastIndexOf(u'/'), folder.lastIndexOf(u'\\')) + 1);
    const qsizetype length = root.size();
    QString paths, images;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        // Cuts the root off by its length, so root has to be the same text the entries were built
        // with. With root D:/pics/, the entry D:/pics/12/345.jpg leaves 12/345.jpg, and PST_Url
        // becomes pics/12/345.jpg.
        const QString rest = entry.mid(length);
        // Each path and each image element ends with a star, the last one too, and a bar parts the
        // two lists: two pictures give path*path*|image*image*. The in-cell newline stands before
        // the star of each image element.
        paths += entry + u'*';
        images += QStringLiteral("<Image Extension=\"") + extension + QStringLiteral("\" Url=\"\" Position=\"") +
                  QString::number(i + 1) + QStringLiteral("\" PST_Url=\"") + folder + u'/' + rest +
                  QStringLiteral("\" PictureStorageType=\"1\"/>") + newLine + u'*';
    }
    // No entries give an empty text instead of a lone bar; row takes that as a part without
    // pictures.
    if (paths.trimmed().isEmpty() && images.trimmed().isEmpty())
        return {};
    return paths + u'|' + images;
}

QStringList localPictures(const EbayImagesOptions& o, qint64 supId, qint64 artId) {
    // Each thread keeps its own listing between calls, so the cache needs no lock, and consecutive
    // parts of a brand share one reading of the folder.
    static thread_local FolderNames names;
    QStringList list;
    const QString root = localRoot(o);
    const QString folder = root + QString::number(supId) + u'/';
    for (int k = 0; k < Candidates; ++k) {
        const QString c = candidate(root, QStringLiteral("/"), supId, artId, o.extension, k);
        // Without the check, names are listed whether or not the files exist: all twelve, or just
        // the first with onlyOne.
        if (!o.checkExists) {
            list << c;
        } else if (const std::optional<QString> name = names.find(folder, c.mid(folder.size()))) {
            const QString path = folder + *name;
            // A folder of that name is no picture.
            if (QFileInfo(path).isFile())
                list << path;
        }
        if (o.onlyOne && list.size() == 1)
            break;
    }
    // The default picture is added as typed, without the root in front, and only when the search
    // has found nothing.
    if (list.isEmpty() && o.useDefault && !o.defaultPicture.trimmed().isEmpty())
        list << o.defaultPicture;
    return list;
}

QStringList remotePictures(const EbayImagesOptions& o, qint64 supId, qint64 artId,
                           const std::function<bool(const QString&)>& urlExists) {
    QStringList list;
    const QString root = remoteRoot(o);
    for (int k = 0; k < Candidates; ++k) {
        // Spaces are replaced in the whole address, root included, so the address that is asked
        // for is the same one that goes into the table.
        const QString c =
            candidate(root, QStringLiteral("/"), supId, artId, o.extension, k).replace(u' ', QStringLiteral("%20"));
        if (!o.checkExists) {
            list << c;
        } else {
            // No first picture, or more than three missing: the rest are not asked for.
            if (k == 1 && list.isEmpty())
                break;
            // Here every earlier candidate has been asked for, so k minus the list size is the
            // number missing. If only the first picture exists, k = 4 has three missing and is
            // still asked for, and k = 5 has four and ends the search after five requests.
            if (k >= 4 && k - list.size() > 3)
                break;
            if (urlExists(c))
                list << c;
        }
        if (o.onlyOne && list.size() == 1)
            break;
    }
    if (list.isEmpty() && o.useDefault && !o.defaultPicture.trimmed().isEmpty())
        list << o.defaultPicture;
    return list;
}

// The captions follow the order in which row adds its cells, with the picture columns last. The
// brand, number and EAN columns go by the record options, the two id columns by the table's own.
QString header(const EbayImagesOptions& o, const QString& sep) {
    const EbayArticleOptions& a = o.article;
    QString h = o.skuHeader;
    auto add = [&](bool on, const QString& name) {
        if (on)
            h += sep + name;
    };
    add(o.itemId, o.itemIdHeader);
    add(o.brandId, o.brandIdHeader);
    add(a.imagesBrand, o.brandHeader);
    add(a.imagesTradeNumber, o.tradeNumberHeader);
    add(a.imagesEan, o.eanHeader);
    return h + EbayPartTables::pictureHeaders(o.local, sep);
}

QString query(const EbayImagesOptions& o, const EbayBrand& brand) {
    return EbayPartTables::brandQuery({QStringLiteral("SELECT DISTINCT "),
                                       QStringLiteral("  TOF_ARTICLES.ART_SUP_ID AS SUPID, "),
                                       QStringLiteral("  TOF_ARTICLES.ART_ID AS ARTID ")},
                                      o.selection, brand, QStringLiteral("ORDER BY ARTID"));
}

EbayAfterRow row(const EbayImagesOptions& o, const CatalogueRow& r, EbayTableLines& lines) {
    EbayRunServices& s = lines.services();
    const QString& sep = lines.separator();
    const qint64 supId = r.integer(r.column("SUPID"));
    const qint64 artId = r.integer(r.column("ARTID"));

    QString pictures;
    if (o.local) {
        // The folder is tested again here, because gate lets a brand without one through when
        // parts without pictures get rows.
        if (QFileInfo(brandFolder(o, supId)).isDir()) {
            const QString cell =
                exportedImages(localRoot(o), localPictures(o, supId, artId), o.extension, o.article.inCellNewLine);
            // The part is left out before its record is filled, so it costs no more than the
            // picture search.
            if (cell.isEmpty() && !o.withoutPictures)
                return EbayAfterRow::AskStop; // no row, the stop question all the same
            pictures = textCell(cell);
        } else {
            // Only with rows for articles without pictures: the default picture as typed.
            pictures = o.useDefault && !o.defaultPicture.trimmed().isEmpty() ? u'"' + o.defaultPicture + u'"'
                                                                             : QStringLiteral("\"\"");
        }
    } else {
        const std::function<bool(const QString&)> exists =
            s.urlExists ? s.urlExists : [](const QString& url) { return EbayHttp::UrlExists(url); };
        const QStringList list = remotePictures(o, supId, artId, exists);
        // An empty list gives an empty first address, so the test below covers parts for which
        // nothing was found and no default applies.
        const QString first = list.value(0);
        if (first.trimmed().isEmpty() && !o.withoutPictures)
            return EbayAfterRow::AskStop;
        // Remote pictures fill two columns, all addresses in one quoted cell and the first one
        // alone in the next. The separators inside the first cell do not split it, because
        // textCell quotes the joined text as a whole.
        pictures = textCell(list.join(sep)) + sep + textCell(first);
    }

    // d refers to the shared record, so its values have to be used before another article is
    // filled in.
    s.records.FillDataArticle(artId, 2);
    const DataArticle& d = s.records.dataArticle();
    const EbayArticleOptions& a = o.article;
    QString line = QString::number(artId);
    if (o.itemId)
        line += sep + QString::number(s.prices.EbayItemIdOf(artId));
    if (o.brandId)
        line += sep + QString::number(d.SupId);
    if (a.imagesBrand)
        line += sep + textCell(d.BrandName);
    if (a.imagesTradeNumber)
        line += sep + textCell(d.TradeNumber);
    if (a.imagesEan)
        line += sep + textCell(d.Ean);
    lines.write(line + sep + pictures);
    return EbayAfterRow::AskStop;
}

const EbayBrandTable<EbayImagesOptions>& table() {
    // Built once, at the first call, and shared from then on. It holds functions and names but no
    // options; these are passed to the steps as arguments, so one table serves every run.
    static const EbayBrandTable<EbayImagesOptions> t{
        .stem = QStringLiteral("TableDataImagesForParts"),
        .summaryStem = QStringLiteral("TableDataImagesForParts_BRAND"),
        .checkAfterFolder = rootFolderCheck,
        .header = header,
        .lineLimit = [](const EbayImagesOptions& o) { return o.lineLimit; },
        .prepare = prepareImages,
        .brands = [](const EbayImagesOptions& o) { return o.selection.brands; },
        .onStart = onImagesStart,
        .beforeBrand = beforeImagesBrand,
        .query = query,
        .gate = gate,
        .filter = {&EbayFilters::artId, QByteArrayLiteral("ARTID")},
        .prefetch = {QByteArrayLiteral("ARTID"), 500, prefetchImages},
        .row = row};
    return t;
}

} // namespace EbayTablePartImages
