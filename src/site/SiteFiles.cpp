#include "site/SiteFiles.h"

#include "export/engine/Clock.h"
#include "export/engine/FileOps.h"
#include "export/engine/OutputFile.h"
#include "platform/Prompter.h"
#include "site/SiteContext.h"
#include "site/SiteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QChar CR(13);

QString text(const SiteContext& ctx, const char* russian, const char* english) {
    return pickText(ctx.language, QString::fromUtf8(russian), QString::fromUtf8(english));
}
} // namespace

QString htmlText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString attrText(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString siteFolderOf(const QString& text) {
    QString folder = text.trimmed();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder;
}

bool MakeSiteFolders(SiteContext& ctx, const SiteTree& tree, bool logImages) {
    struct Folder {
        QString path;
        const char* russian;
        const char* english;
        const char* ok;
    };
    const Folder folders[] = {
        {tree.build(), "Не удаеться создать папку для страниц сайта [%1].", "Cannot create folder for pages of site [%1].",
         nullptr},
        {tree.css(), "Не удаеться создать папку для css-файлов [%1].", "Cannot create folder for css-files [%1].",
         "     create folder for css-files. Ok"},
        {tree.js(), "Не удаеться создать папку для js-файлов [%1].", "Cannot create folder for js-files [%1].",
         "     create folder for js-files. Ok"},
        {tree.info(), "Не удается создать папку для информационных файлов [%1].",
         "Cannot create folder for info-files [%1].", "     create folder for info-files. Ok"},
        {tree.logo(), "Не удаеться создать папку для файлов-логотипов [%1].", "Cannot create folder for logos-files [%1].",
         "     create folder for logos-files. Ok"},
        {tree.img(), "Не удаеться создать папку для рисунков [%1].", "Cannot create folder for images [%1].",
         logImages ? "     create folder for images. Ok" : nullptr},
    };
    for (const Folder& f : folders) {
        const QFileInfo info(f.path);
        if (!info.isDir() && !QDir().mkdir(f.path)) {
            ctx.prompter.message(text(ctx, f.russian, f.english).arg(QDir::toNativeSeparators(f.path)),
                                 Prompter::Kind::Error);
            return false;
        }
        if (f.ok)
            ctx.log.append(QString::fromLatin1(f.ok));
    }
    return true;
}

SiteHeadBase siteHeadBase(const QString& language, const QString& charset) {
    SiteHeadBase h;
    h.docType = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    h.html = QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"") + attrText(language) +
             QStringLiteral("\" lang=\"") + attrText(language) + QStringLiteral("\">");
    h.contentType = QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html; charset=") +
                    attrText(charset) + QStringLiteral("\" />");
    h.generator = QStringLiteral("<meta name=\"generator\" content=\"TARVELO ") +
                  QLatin1String(SiteGeneratorAddress) + QStringLiteral("\">");
    return h;
}

void logSiteHead(SiteContext& ctx, const SiteHeadBase& head, const QDateTime& when) {
    const QString rule = logDateTimeText(when) + QString(49, QLatin1Char('='));
    ctx.log.append(rule);
    ctx.log.append(QStringLiteral("DOCTYPE=") + head.docType);
    ctx.log.append(QStringLiteral("xmlns=") + head.html);
    ctx.log.append(QStringLiteral("content=") + head.contentType);
    ctx.log.append(QStringLiteral("generator=") + head.generator);
    ctx.log.append(QStringLiteral(" "));
    ctx.log.append(rule);
}

QString keywordsLine(const SitePageKindOptions& kind, const QString& list) {
    if (!kind.keywords)
        return {};
    if (kind.keywordsOwnText)
        return QStringLiteral("<meta name=\"keywords\" content=\"") + attrText(kind.keywordsText) +
               QStringLiteral("\">");
    if (kind.keywordsFromList)
        return QStringLiteral("<meta name=\"keywords\" content=\"") + list + QStringLiteral("\">");
    return {};
}

void addKeyword(QString& list, const QString& item) {
    if (list.trimmed().isEmpty())
        list = item;
    else
        list += QStringLiteral(", ") + item;
}

QString sitePageHead(const SiteHeadBase& base, SitePageKind kind, const QString& namePage, const QString& keywords) {
    const QString name = namePage.trimmed();
    const QString title = name.isEmpty() ? QString() : QStringLiteral("<title>") + name + QStringLiteral("</title>");
    const QString description = name.isEmpty() ? QString()
                                               : QStringLiteral("<meta name=\"description\" content=\"") +
                                                     attrText(name) + QStringLiteral("\">");
    const QString lines[] = {base.docType,
                             base.html,
                             QStringLiteral("<head>"),
                             base.contentType,
                             title,
                             description,
                             keywords,
                             base.generator,
                             base.icon,
                             base.scripts[int(kind)],
                             base.styles[int(kind)],
                             QStringLiteral("</head>"),
                             QStringLiteral("<body>")};
    QString out;
    for (const QString& line : lines)
        out += line + CR;
    return out;
}

bool copySiteFile(SiteContext& ctx, const QString& from, const QString& to, WriteResult* failure) {
    const QFileInfo source(from), target(to);
    // A file that already lies at its target: copying it onto itself would empty it.
    if (target.exists() && source.canonicalFilePath() == target.canonicalFilePath())
        return true;
    const WriteResult r = ctx.files.copyFile(from, to);
    if (!r.ok && failure)
        *failure = r;
    return r.ok;
}

namespace {

QString copyErrorLine(const QString& from, const QString& to, const WriteResult& r) {
    return QStringLiteral("   [error:CopySiteAssets] File [") + from + QStringLiteral("] not copied to [") + to +
           QStringLiteral("] : ") + r.text;
}

// One copy: true when done; a failure asks on a full disk (stop set on No) or logs its line.
bool copyAsset(SiteContext& ctx, const QString& from, const QString& to, bool& stop) {
    WriteResult failure;
    if (copySiteFile(ctx, from, to, &failure))
        return true;
    if (failure.diskFull()) {
        if (!AskContinueSiteOnDiskFull(ctx, failure))
            stop = true;
    } else {
        ctx.log.append(copyErrorLine(from, to, failure));
    }
    return false;
}

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

} // namespace

bool CopySiteAssets(SiteContext& ctx, const SiteTree& tree, const SiteOptions& o,
                    std::initializer_list<SitePageKind> kinds, SiteHeadBase& head) {
    bool stop = false;
    head.icon.clear();
    const QString icon = o.iconPath.trimmed();
    if (isFile(icon)) {
        const QString name = QFileInfo(icon).fileName();
        if (copyAsset(ctx, icon, tree.logo() + name, stop)) {
            head.icon = QStringLiteral("<link rel=\"shortcut icon\" href=\"info/logo/") + attrText(name) +
                        QStringLiteral("\">");
            ctx.log.append(QStringLiteral("Main icon of site moved. Ok"));
        }
        if (stop)
            return false;
    }
    static const char* const logTexts[SitePageKindCount] = {
        "] for page brands of cars moved. Ok", "] for page models of cars moved. Ok",
        "] for page types of cars moved. Ok", "] for page product categories of spare parts moved. Ok"};
    for (SitePageKind kind : kinds) {
        const int k = int(kind);
        head.styles[k].clear();
        head.scripts[k].clear();
        for (const QString& entry : o.kind(kind).css) {
            if (!isFile(entry))
                continue;
            const QString name = QFileInfo(entry).fileName();
            if (copyAsset(ctx, entry, tree.css() + name, stop)) {
                head.styles[k] += CR + QStringLiteral("<link rel=\"stylesheet\" href=\"css/") + attrText(name) +
                                  QStringLiteral("\" type=\"text/css\" />");
                ctx.log.append(QStringLiteral("CSS-file [") + entry + QLatin1String(logTexts[k]));
            }
            if (stop)
                return false;
        }
        for (const QString& entry : o.kind(kind).js) {
            if (!isFile(entry))
                continue;
            const QString name = QFileInfo(entry).fileName();
            if (copyAsset(ctx, entry, tree.js() + name, stop)) {
                head.scripts[k] += CR + QStringLiteral("<script type=\"text/javascript\" src=js/") + attrText(name) +
                                   QStringLiteral("></script>");
                ctx.log.append(QStringLiteral("JS-file [") + entry + QLatin1String(logTexts[k]));
            }
            if (stop)
                return false;
        }
    }
    return true;
}

void WriteSitePage(SiteContext& ctx, const SiteTree& tree, const QString& name, const QString& text) {
    const QString target = tree.page(name);
    const QString temporary = target + QStringLiteral(".part");
    QByteArray bytes = text.toUtf8();
    bytes += "\r\n";
    std::unique_ptr<OutputFile> file = ctx.files.newOutputFile();
    WriteResult r = file->open(temporary);
    if (r.ok)
        r = file->write(bytes);
    const WriteResult closed = file->close();
    if (r.ok)
        r = closed;
    if (r.ok)
        r = ctx.files.renameFile(temporary, target);
    if (!r.ok) {
        QFile::remove(temporary);
        throw SiteError(pickText(ctx.language, QStringLiteral("Не удалось записать страницу сайта [%1] : %2"),
                                 QStringLiteral("Cannot write the page of the site [%1] : %2"))
                            .arg(QDir::toNativeSeparators(target), r.text));
    }
}

bool AskContinueSiteOnDiskFull(SiteContext& ctx, const WriteResult& failure) {
    if (!failure.diskFull())
        return true;
    return ctx.prompter.askYesNo(
        text(ctx, "Ошибка во время экспорта данных [%1]. Продолжить экспорт ?",
             "Error while exporting data [%1]. Continue to export ?")
            .arg(failure.text));
}
