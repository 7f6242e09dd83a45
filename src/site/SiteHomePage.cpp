/*
 * Writes the home page of the site: a table of the ticked makes, each cell a link to that make's
 * model page, with a logo when one can be copied. The options are checked before anything is
 * created, so a refused run leaves the folder untouched. After that the folders come first, then
 * the shared assets that complete the head, then the table, which also collects the keywords. The
 * page is written in one go and opened at the end.
 */
#include "site/SiteHomePage.h"

#include "common/TextHelpers.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "run/ExportText.h"
#include "run/OutputFile.h"
#include "site/SiteContext.h"
#include "site/SiteFiles.h"
#include "site/SiteLog.h"
#include "site/SiteOptions.h"
#include "site/SiteRun.h"

#include <QFileInfo>

namespace SiteHomePage {

namespace {
using TextChars::CR;

QString say(const SiteContext& ctx, const char* russian, const char* english) {
    return pickText(ctx.language, QString::fromUtf8(russian), QString::fromUtf8(english));
}

int columnCount(const SiteOptions& o) {
    if (o.oneColumn)
        return 1;
    // Text that is not a number falls back to one column.
    return parseInteger(o.columns).value_or(1);
}

QString logoFile(const SiteOptions& o, const QString& brand) {
    // The extension may be typed with or without its dot: for the make "Brand-X 2", both "png" and
    // ".png" lead to BRANDX.png in the logo folder.
    const QString ext = o.logoExtension.contains(QLatin1Char('.')) ? o.logoExtension : QLatin1Char('.') + o.logoExtension;
    return siteFolderOf(o.logoFolder) + LogoFileStem(brand) + ext;
}

// A make without a name would give a link without text, and its pages no way in: it shows its id.
QString shownBrand(const SiteListItem& item) {
    return item.text.trimmed().isEmpty() ? QString::number(item.id) : htmlText(item.text);
}

QString brandCell(SiteContext& ctx, const SiteOptions& o, const SiteTree& tree, const SiteListItem& item) {
    const QString link = QStringLiteral("model_") + QString::number(item.id) + QStringLiteral(".html");
    const QString brand = shownBrand(item);
    // A logo is an extra: if it is switched off, not found or not copied, control falls through to
    // the plain text link below, so the make never loses its cell.
    if (o.logos && !o.logoFolder.trimmed().isEmpty() && !o.logoExtension.trimmed().isEmpty()) {
        const QString logo = logoFile(o, item.text);
        const QFileInfo info(logo);
        if (info.exists() && info.isFile()) {
            const QString target = tree.logo() + info.fileName();
            WriteResult failure;
            // The image cell is returned only after the copy succeeded, so the page does not point
            // to a logo that failed to arrive. The src is relative to build/, where the page lies.
            if (copySiteFile(ctx, logo, target, &failure))
                return QStringLiteral("<td><a class=\"yesimage\" href=\"") + link +
                       QStringLiteral("\"><img class=\"imgbrancar\" src=\"info/logo/") + attrText(info.fileName()) +
                       QStringLiteral("\"><br>") + brand + QStringLiteral("</a></td>") + CR;
            ctx.log.append(QStringLiteral("   [error:SiteHomePage] File [") + logo + QStringLiteral("] not copied to [") +
                           target + QStringLiteral("] : ") + failure.text);
        }
    }
    return QStringLiteral("<td><a class=\"noimage\"  href=\"") + link + QStringLiteral("\">") + brand +
           QStringLiteral("</a></td>") + CR;
}

} // namespace

QString LogoFileStem(const QString& brand) {
    QString stem;
    // Digits, spaces, signs and letters outside A to Z are dropped, so logo files must be named by
    // the remaining letters in upper case. A brand with none of these letters gives an empty stem.
    for (const QChar c : brand.trimmed())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            stem += c.toUpper();
    return stem;
}

bool write(SiteContext& ctx, const SiteOptions& o) {
    const SiteTree tree{siteFolderOf(o.siteFolder)};
    if (tree.site.isEmpty()) {
        ctx.prompter.message(say(ctx, "Не указан путь к папке создания сайта !", "Unknown path to create of site !"));
        return false;
    }
    if (!QFileInfo(tree.site).isDir()) {
        ctx.prompter.message(say(ctx, "Не найдена указанная папка !", "Unable to find the specified folder !"));
        return false;
    }
    bool anyBrand = false;
    for (const SiteListItem& i : o.carBrands)
        anyBrand = anyBrand || i.ticked;
    if (!anyBrand) {
        ctx.prompter.message(say(ctx, "Нет выбранных брендов автомобилей !", "Not selected brands car !"));
        return false;
    }
    const QString name = o.homePageName.trimmed();
    if (name.isEmpty()) {
        ctx.prompter.message(say(ctx, "Не указано название начальной страницы !",
                                 "The name of the home page is not specified !"));
        return false;
    }
    if (!MakeSiteFolders(ctx, tree, false))
        return false;
    ctx.host.processEvents();
    // The charset option decides both the declared content type and the codec that writes the
    // page, so the two cannot drift apart.
    SiteHeadBase head = siteHeadBase(o.language, o.charset);
    if (!CopySiteAssets(ctx, tree, o, {SitePageKind::Home}, head))
        return false;

    const int columns = columnCount(o);
    const SitePageKindOptions& kind = o.kind(SitePageKind::Home);
    QString keywords;
    QString body = QStringLiteral("<div class=\"databrandcars\"><table class=\"tablebrandcars\">") + CR;
    int p = 0;
    for (const SiteListItem& item : o.carBrands) {
        if (!item.ticked)
            continue;
        // keywordsLine expects escaped text, which shownBrand already gives.
        addKeyword(keywords, shownBrand(item));
        ++p;
        if (p == 1)
            body += QStringLiteral("<tr>") + CR;
        body += brandCell(ctx, o, tree, item);
        // Both halves together mean that p has reached columns. With 3 columns the row opens at p
        // = 1, closes at p = 3, and p returns to 0 for the next make; with 1 column each make
        // opens and closes its own row.
        if ((p == 1 && columns == 1) || (p != 1 && p == columns))
            body += QStringLiteral("</tr>") + CR;
        if (p == columns)
            p = 0;
    }
    body += QStringLiteral("</table></div></body></html>");
    // The head is built after the loop because its keywords are complete only then.
    const QString page = sitePageHead(head, SitePageKind::Home, kind.namePage, keywordsLine(kind, keywords)) + body;
    // A failed write throws, so the page is opened only when it was written.
    WriteSitePage(ctx, tree, name, head.codec, page);
    ctx.opener.openFile(tree.page(name));
    return true;
}

} // namespace SiteHomePage
