#pragma once

#include "site/SiteFiles.h"
#include "site/SiteOptions.h"

#include <QList>
#include <QString>

// The records the staging of a brand fills and the pages are written from. Texts that come from
// the catalogue are kept as they go into a page (escaped for HTML, "&nbsp;" where a value is
// missing); the operator's texts come from the options when the page is built.
struct SiteModel {
    qint64 modId = 0;
    QString brand, model, dateFrom, dateTo;
    QString modelsPage; // "model_<MFA_ID>"
};

struct SiteType {
    qint64 typId = 0;
    qint64 modId = 0;
    QString brand, model, typeName, body, dateFrom, dateTo, ccm, hp, kw, techInfo;
    QString typesPage, modelsPage;
    bool hasParts = false;
};

struct SitePart {
    qint64 artId = 0;
    QString gaAssembly, gaName, artName, artBrand, artCode, artEan, terms, criteria;
    QString buyUrl;
    QString imageUrl, imageFile, imageSubFolder;
};

// One vehicle type's parts page: the type's back links and its stored rows, in order.
struct SitePartsPage {
    SiteType type;
    QList<SitePart> rows;
};

namespace SitePages {

// The date rule: blank gives "&nbsp;", six characters YYYYMM give MM/YYYY, others stay.
QString dateText(const QString& value);

// The picture file name of an article: its id and the extension of Edit73.
QString pictureFileName(const SiteOptions& o, qint64 artId);
// A catalogue value put into an address: UTF-8, every byte but letters, digits and "-._~" as %XX.
QString urlValue(const QString& value);
// The buy address of a part from its raw brand and code, the values encoded for the address and
// the whole escaped for an attribute.
QString ComposeBuyUrl(const SiteOptions& o, qint64 artId, const QString& brand, const QString& code);
// The picture of a part: its own from the picture folders (extension case ignored), else the
// default picture, else none ("&nbsp;").
void FindPartPicture(const SiteOptions& o, SitePart& part);

// The page texts, head and body (without the final CR LF that WriteSitePage adds).
QString modelPage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage,
                  const QList<SiteModel>& models);
QString typePage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage,
                 const QList<SiteType>& types);
QString partsPage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage, const SitePartsPage& page);

} // namespace SitePages
