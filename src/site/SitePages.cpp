/*
 * Turns the staged records of models, types and parts into the HTML text of their pages, and works
 * out the addresses those pages link to. The page functions build the body as one string, gather
 * keywords from the rows on the way, and put the head in front last. Catalogue texts in the
 * records arrive escaped and go in unchanged, whereas ComposeBuyUrl takes the raw brand and code
 * and encodes them itself. FindPartPicture and ComposeBuyUrl have to run before partsPage, which
 * only reads the stored imageUrl and buyUrl. Nothing here writes a file or keeps state between
 * calls.
 */
#include "site/SitePages.h"

#include "common/TextHelpers.h"

#include <QFileInfo>
#include <QUrl>

namespace SitePages {

namespace {
using TextChars::CR;

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The home page name is the operator's raw text, so it is escaped for the attribute. The brand
// comes from a record and is escaped already; a second pass would make "&amp;" visible on the
// page.
QString brandBackLink(const SiteOptions& o, const QString& homePage, const QString& brand) {
    return QStringLiteral("<div class=\"parentpagebrandcar\">") + o.backToBrand + QStringLiteral("<a href=\"") +
           attrText(homePage) + QStringLiteral(".html\">") + brand + QStringLiteral("</a></div>") + CR;
}

// The models page is a generated stem such as "model_" and an id, so unlike the home page name it
// needs no escaping.
QString modelBackLink(const SiteOptions& o, const QString& modelsPage, const QString& model) {
    return QStringLiteral("<div class=\"parentpagemodelcar\">") + o.backToModel + QStringLiteral("<a href=\"") +
           modelsPage + QStringLiteral(".html\">") + model + QStringLiteral("</a></div>") + CR;
}

} // namespace

QString dateText(const QString& value) {
    if (value.trimmed().isEmpty())
        return QStringLiteral("&nbsp;");
    // Only the length is tested, not that the characters are digits: "200503" gives "03" from
    // position 4 and "2005" from the left, so "03/2005".
    if (value.size() == 6)
        return value.mid(4, 2) + QLatin1Char('/') + value.left(4);
    return value;
}

QString pictureFileName(const SiteOptions& o, qint64 artId) {
    const QString& ext = o.pictureExtension;
    // The dot is added only when the extension has none, so "jpg" and ".jpg" both give "1234.jpg"
    // for article 1234.
    return QString::number(artId) + (ext.contains(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext);
}

QString urlValue(const QString& value) {
    // Percent encoding leaves plain ASCII, so the Latin-1 conversion loses nothing: "A&B" becomes
    // "A%26B".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Appends each ticked value behind its own separator, in a fixed order: article id, brand, code,
// hex. The address "buy" with separators "?id=" and "/b=" gives "buy?id=55/b=A%26B" for article 55
// of brand "A&B". Pass the raw brand and code, not the record's escaped texts, or "&amp;" itself
// would be encoded into the address.
QString ComposeBuyUrl(const SiteOptions& o, qint64 artId, const QString& brand, const QString& code) {
    if (!o.buyLink)
        return {};
    // The catalogue's values are data inside the operator's address: "&", "#" or "=" in a brand or
    // a code must not start a parameter or a fragment. They are escaped for HTML as well, which
    // changes nothing once they are encoded; the address and separators go in as typed.
    QString url = attrText(o.buyAddress);
    if (o.buyArtId)
        url += attrText(o.buyArtIdSeparator) + QString::number(artId);
    if (o.buyBrand)
        url += attrText(o.buyBrandSeparator) + htmlText(urlValue(brand));
    if (o.buyCode)
        url += attrText(o.buyCodeSeparator) + htmlText(urlValue(code));
    // Brand and code are joined before the conversion, so the link carries them as a single value
    // with nothing between them.
    if (o.buyHex)
        url += attrText(o.buyHexSeparator) + TextToHex(brand + code);
    return url;
}

void FindPartPicture(const SiteOptions& o, SitePart& part) {
    // Cleared first, so that a record used twice cannot keep an earlier picture; with pictures
    // switched off the three fields stay empty.
    part.imageFile.clear();
    part.imageSubFolder.clear();
    part.imageUrl.clear();
    if (!o.pictures)
        return;
    const QString name = pictureFileName(o, part.artId);
    const QString stem = QString::number(part.artId);
    // Cut from the finished name rather than read from the option, so that the dot is included.
    // With the option "Jpg" the tries are "1234.Jpg", "1234.jpg" and "1234.JPG"; other mixtures of
    // case are not tried.
    const QString ext = name.mid(stem.size());
    // The catalogue's folders came from a system that ignores letter case in names.
    const QString tries[] = {name, stem + ext.toLower(), stem + ext.toUpper()};
    for (const QString& folder : o.pictureFolders) {
        const QString dir = siteFolderOf(folder);
        // An empty folder would leave a bare file name, which would be looked up in the working
        // directory.
        if (dir.isEmpty())
            continue;
        // Folders are the outer loop, so an earlier folder wins with any of the three spellings
        // before a later one is looked at.
        for (const QString& candidate : tries) {
            if (isFile(dir + candidate)) {
                part.imageFile = dir + candidate;
                // Integer division groups the pictures by thousands of the id: article 1234567
                // goes to "1234/" and article 999 to "0/".
                part.imageSubFolder = QString::number(part.artId / 1000) + QLatin1Char('/');
                // The address uses the configured spelling, not the one found on disk. A copy of
                // imageFile therefore needs this name for the link to work on a server that minds
                // letter case.
                part.imageUrl = QStringLiteral("info/img/") + part.imageSubFolder + attrText(name);
                return;
            }
        }
    }
    // The default picture is shared by many parts, so it has no thousands folder: imageSubFolder
    // stays empty and the address points straight into "info/img/".
    const QString fallback = o.defaultPicture.trimmed();
    if (!fallback.isEmpty() && isFile(fallback)) {
        part.imageFile = fallback;
        part.imageUrl = QStringLiteral("info/img/") + attrText(QFileInfo(fallback).fileName());
        return;
    }
    // partsPage compares imageUrl with exactly this text to choose the empty cell, so the two must
    // change together.
    part.imageUrl = QStringLiteral("&nbsp;");
}

// Needs at least one model, since the back link takes its brand from the first. That also means
// the models passed in should all be of one brand.
QString modelPage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage,
                  const QList<SiteModel>& models) {
    const SitePageKindOptions& kind = o.kind(SitePageKind::Models);
    QString keywords;
    QString body = brandBackLink(o, homePage, models.first().brand) + QStringLiteral("<hr>") + CR +
                   QStringLiteral("<div class=\"dataintablemodelcars\"><table class=\"tablemodelcars\">") + CR +
                   QStringLiteral("<tr><th class=\"thmodelcar\">") + o.modelHeader +
                   QStringLiteral("</th><th class=\"thmodelfromyear\">") + o.modelFromHeader +
                   QStringLiteral("</th><th class=\"thmodeltoyear\">") + o.modelToHeader + QStringLiteral("</th></tr>") + CR;
    for (const SiteModel& m : models) {
        addKeyword(keywords, m.brand + QLatin1Char(' ') + m.model);
        body += CR + QStringLiteral("<tr><td class=\"tdmodelcar\"><a href=\"type_") + QString::number(m.modId) +
                QStringLiteral(".html\">") + m.model + QStringLiteral("</a></td><td class=\"tdmodelfromyear\">") +
                m.dateFrom + QStringLiteral("</td><td class=\"tdmodeltoyear\">") + m.dateTo + QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("\r\r</table></div></body></html>");
    // The head is made after the loop because its keywords line needs the words gathered from the
    // rows.
    return sitePageHead(head, SitePageKind::Models, kind.namePage, keywordsLine(kind, keywords)) + body;
}

// Needs at least one type: both back links, to the home page and to the models page, are taken
// from the first one, so the list should hold the types of a single model.
QString typePage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage,
                 const QList<SiteType>& types) {
    const SitePageKindOptions& kind = o.kind(SitePageKind::Types);
    const SiteType& first = types.first();
    QString keywords;
    QString body = brandBackLink(o, homePage, first.brand) + modelBackLink(o, first.modelsPage, first.model) +
                   QStringLiteral("<hr>") + CR +
                   QStringLiteral("<div class=\"dataintabletypecars\"><table class=\"tabletypecars\">") + CR +
                   QStringLiteral("<tr><th class=\"thtypecar\">") + o.typeHeader + QStringLiteral("</th>");
    // Each optional column is tested twice, here for its heading and in the loop for its cell.
    // Both places must keep the same tests in the same order, or values end up under the wrong
    // heading.
    if (o.typeCc)
        body += QStringLiteral("<th class=\"thtypecc\">CC</th>");
    if (o.typeHp)
        body += QStringLiteral("<th class=\"thtypehp\">HP</th>");
    if (o.typeKw)
        body += QStringLiteral("<th class=\"thtypekw\">KW</th>");
    if (o.typeBody)
        body += QStringLiteral("<th class=\"thtypebody\">") + o.bodyHeader + QStringLiteral("</th>");
    if (o.typeTechInfo)
        body += QStringLiteral("<th class=\"thtypeinfo\">") + o.techInfoHeader + QStringLiteral("</th>");
    body += QStringLiteral("<th class=\"thtypefromyear\">") + o.typeFromHeader +
            QStringLiteral("</th><th class=\"thtypetoyear\">") + o.typeToHeader + QStringLiteral("</th></tr>") + CR;
    for (const SiteType& t : types) {
        addKeyword(keywords, t.brand + QLatin1Char(' ') + t.model + QLatin1Char(' ') + t.typeName);
        body += CR + QStringLiteral("<tr>");
        // A type without parts keeps its row but gets plain text, so that the page holds no link
        // to a parts page that has nothing to show.
        if (t.hasParts)
            body += QStringLiteral("<td class=\"tdtypecar\"><a href=\"parts_") + QString::number(t.typId) +
                    QStringLiteral(".html\">") + t.typeName + QStringLiteral("</a></td>");
        else
            body += QStringLiteral("<td class=\"tdtypecar\">") + t.typeName + QStringLiteral("</td>");
        if (o.typeCc)
            body += QStringLiteral("<td class=\"tdtypecc\">") + t.ccm + QStringLiteral("</td>");
        if (o.typeHp)
            body += QStringLiteral("<td class=\"tdtypehp\">") + t.hp + QStringLiteral("</td>");
        if (o.typeKw)
            body += QStringLiteral("<td class=\"tdtypekw\">") + t.kw + QStringLiteral("</td>");
        if (o.typeBody)
            body += QStringLiteral("<td class=\"tdtypebody\">") + t.body + QStringLiteral("</td>");
        if (o.typeTechInfo)
            body += QStringLiteral("<td class=\"tdtypeinfo\">") + t.techInfo + QStringLiteral("</td>");
        body += QStringLiteral("<td class=\"tdtypefromyear\">") + t.dateFrom +
                QStringLiteral("</td><td class=\"tdtypetoyear\">") + t.dateTo + QStringLiteral("</td></tr>");
    }
    body += QStringLiteral("\r\r</table></div></body></html>");
    return sitePageHead(head, SitePageKind::Types, kind.namePage, keywordsLine(kind, keywords)) + body;
}

// Builds two texts in one pass over the rows: the tree of assemblies and groups at the top, and
// one table for each group below it. At least one row is needed, because the tags closed after the
// loop are opened inside it.
QString partsPage(const SiteOptions& o, const SiteHeadBase& head, const QString& homePage, const SitePartsPage& page) {
    const SitePageKindOptions& kind = o.kind(SitePageKind::Parts);
    const SiteType& t = page.type;
    QString keywords;
    QString tree = QStringLiteral("<a name=\"topmain\"></a>") + CR +
                   QStringLiteral("<div class=\"multiderevo\"><ul class=\"derevo\">") + CR;
    QString tables;
    const QString system = QStringLiteral("<li class=\"linamesystem\">");
    const QString box = QStringLiteral("</li><ul class=\"boxfornamegroupsparts\">");
    int group = 0;
    for (int i = 0; i < page.rows.size(); ++i) {
        const SitePart& r = page.rows[i];
        addKeyword(keywords, r.artBrand + QLatin1Char(' ') + r.artCode + QLatin1Char(' ') + r.artName);
        // A group starts where gaName differs from the row before, so the rows must come sorted:
        // names A, A, B give two tables, but A, B, A would give three. Testing i == 0 first keeps
        // the first row from reading index -1.
        const bool newGroup = i == 0 || r.gaName != page.rows[i - 1].gaName;
        if (newGroup) {
            ++group;
            const QString n = QString::number(group);
            // The first assembly has no list before it to close; a later one first ends the list
            // of the assembly before it.
            if (i == 0)
                tree += system + r.gaAssembly + box + CR;
            else if (r.gaAssembly != page.rows[i - 1].gaAssembly)
                tree += QStringLiteral("</ul>") + CR + system + r.gaAssembly + box + CR;
            tree += QStringLiteral("<li class=\"linamegroup\"><a href=\"#top(") + n + QStringLiteral(")\">") + r.gaName +
                    QStringLiteral("</a></li>") + CR;
            // A table is closed only when the next group begins; the last one is closed after the
            // loop.
            if (i > 0)
                tables += QStringLiteral("</table></div>") + CR;
            // The anchor carries the number used in the tree, so the entry "#top(2)" leads to the
            // second table. The number keeps anchors unique even if two groups share a name.
            tables += QStringLiteral("<hr>") + CR + QStringLiteral("<a class=\"linktopmain\" href=\"#topmain\">") +
                      o.upToTree + QStringLiteral("</a>") + CR + QStringLiteral("<a name=\"top(") + n +
                      QStringLiteral(")\"></a>") + CR + QStringLiteral("<h2 class=\"nameparts\">") + r.gaName +
                      QStringLiteral("</h2>") + CR +
                      QStringLiteral("<div class=\"listparts\"><table class=\"tablelistparts\">") + CR;
            tables += QStringLiteral("<tr>") + CR;
            if (o.pictures)
                tables += QStringLiteral("<th class=\"thimage\">Images</th>") + CR;
            // Code, brand and name have no switch and always stand between the picture and the
            // optional columns. The buy link adds no column, as it only wraps the code in its
            // cell.
            tables += QStringLiteral("<th class=\"thcodeparts\">") + o.codeHeader + QStringLiteral("</th>") + CR +
                      QStringLiteral("<th class=\"thbrandparts\">") + o.brandHeader + QStringLiteral("</th>") + CR +
                      QStringLiteral("<th class=\"thnameparts\">") + o.nameHeader + QStringLiteral("</th>") + CR;
            if (o.partEan)
                tables += QStringLiteral("<th class=\"thean\">") + o.eanHeader + QStringLiteral("</th>") + CR;
            if (o.partTerms)
                tables += QStringLiteral("<th class=\"thtermsofuse\">") + o.termsHeader + QStringLiteral("</th>") + CR;
            if (o.partCriteria)
                tables += QStringLiteral("<th class=\"thinfo\">") + o.infoHeader + QStringLiteral("</th>") + CR;
            tables += QStringLiteral("</tr>") + CR;
        }
        tables += QStringLiteral("<tr>") + CR;
        if (o.pictures) {
            // A part with no picture at all shows an empty cell rather than a broken image.
            if (r.imageUrl == QLatin1String("&nbsp;"))
                tables += QStringLiteral("<td class=\"tdimage\">&nbsp;</td>") + CR;
            else
                tables += QStringLiteral("<td class=\"tdimage\"><a href=\"") + r.imageUrl +
                          QStringLiteral("\" target=\"_blank\"><img src=\"") + r.imageUrl + QStringLiteral("\"></a></td>") +
                          CR;
        }
        // buyUrl was escaped when it was composed and goes in as it is; the target is the
        // operator's raw text and is escaped here.
        if (o.buyLink)
            tables += QStringLiteral("<td class=\"tdcodeparts\"><a class=\"linktocart\" href=\"") + r.buyUrl +
                      QStringLiteral("\" target=\"") + attrText(o.buyTarget) + QStringLiteral("\">") + r.artCode +
                      QStringLiteral("</a></td>") + CR;
        else
            tables += QStringLiteral("<td class=\"tdcodeparts\">") + r.artCode + QStringLiteral("</td>") + CR;
        tables += QStringLiteral("<td class=\"tdbrandparts\">") + r.artBrand + QStringLiteral("</td>") + CR +
                  QStringLiteral("<td class=\"tdnameparts\">") + r.artName + QStringLiteral("</td>") + CR;
        if (o.partEan)
            tables += QStringLiteral("<td class=\"tdean\">") + r.artEan + QStringLiteral("</td>") + CR;
        if (o.partTerms)
            tables += QStringLiteral("<td class=\"tdtermsofuse\">") + r.terms + QStringLiteral("</td>") + CR;
        if (o.partCriteria)
            tables += QStringLiteral("<td class=\"tdinfo\">") + r.criteria + QStringLiteral("</td>") + CR;
        tables += QStringLiteral("</tr>") + CR;
    }
    // Two lists are still open here: the groups of the last assembly and the tree around it.
    tree += QStringLiteral("</ul></ul></div>") + CR;
    tables += QStringLiteral("</table></div>") + CR;
    // The back links run from the brand down to the type, each one level deeper, and stand above
    // the tree and the tables.
    const QString body = brandBackLink(o, homePage, t.brand) + modelBackLink(o, t.modelsPage, t.model) +
                         QStringLiteral("<div class=\"parentpagetypecar\">") + o.backToType + QStringLiteral("<a href=\"") +
                         t.typesPage + QStringLiteral(".html\">") + t.typeName + QStringLiteral("</a></div>") + CR +
                         QStringLiteral("<hr>") + CR + tree + CR + tables + CR;
    return sitePageHead(head, SitePageKind::Parts, kind.namePage, keywordsLine(kind, keywords)) + body + CR +
           QStringLiteral("</body></html>");
}

} // namespace SitePages
