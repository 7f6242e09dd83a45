#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayPartTables.h"
#include "ebay/EbayTableRun.h"

#include <QString>
#include <QStringList>

class CatalogueRow;

// The part images table "TableDataImagesForParts_<BRAND>_<n>.csv": one row per article of the
// ticked part brands with its pictures, as local files in the form eBay's listing tool imports,
// or as web addresses. Pictures lie in one folder per brand named by its SUP_ID, each named by the
// article's ART_ID, numbered ones ("12345.3.jpg") after the first.
struct EbayImagesOptions {
    EbayPartSelection selection;
    QString lineLimit;          // Edit48
    EbayArticleOptions article; // the brand name, trade number and EAN boxes of the page

    bool itemId = false;         // CheckBox103
    bool brandId = false;        // CheckBox105
    bool local = true;           // RadioButton28; RadioButton29: the pictures are on the web
    QString localRoot;           // Edit104
    QString remoteRoot;          // Edit87
    QString extension;           // Edit11
    bool withoutPictures = true; // CheckBox3: articles without pictures get a row too
    bool checkExists = false;    // CheckBox54
    bool onlyOne = false;        // CheckBox85
    bool useDefault = false;     // CheckBox139
    QString defaultPicture;      // Edit105

    QString skuHeader;         // Edit30
    QString itemIdHeader;      // Edit38
    QString brandIdHeader;     // Edit31
    QString brandHeader;       // Edit32
    QString tradeNumberHeader; // Edit33
    QString eanHeader;         // Edit36
};

namespace EbayTablePartImages {
QString header(const EbayImagesOptions& o, const QString& separator);
QString query(const EbayImagesOptions& o, const EbayBrand& brand);
// The picture root with its final separator ("\" stands for the platform's own locally).
QString localRoot(const EbayImagesOptions& o);
QString remoteRoot(const EbayImagesOptions& o);
// Candidate k (0 to 11) of an article.
QString candidate(const QString& root, const QString& separator, qint64 supId, qint64 artId, const QString& extension,
                  int k);
// The exported-images cell text (before its quoting) of a local picture list; the paths keep the
// platform's separator throughout.
QString exportedImages(const QString& root, const QStringList& entries, const QString& extension,
                       const QString& newLine);
// The remote picture list, probing with urlExists when the check is on.
QStringList remotePictures(const EbayImagesOptions& o, qint64 supId, qint64 artId,
                           const std::function<bool(const QString&)>& urlExists);
// The local picture list: with the existence check, each candidate found in the brand folder with
// its extension in any letter case, named as the file is.
QStringList localPictures(const EbayImagesOptions& o, qint64 supId, qint64 artId);
// The one rule for a picture's name in the tables and the folder tools: the extension after a
// point, matched ignoring case.
bool hasPictureExtension(const QString& fileName, const QString& extension);
EbayAfterRow row(const EbayImagesOptions& o, const CatalogueRow& r, EbayTableLines& lines);
const EbayBrandTable<EbayImagesOptions>& table();
} // namespace EbayTablePartImages
