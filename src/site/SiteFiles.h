#pragma once

#include "run/FileOps.h"
#include "site/SiteOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

struct SiteContext;
struct WriteResult;

// Catalogue text as page content or attribute value: &, <, > and " escaped.
QString htmlText(const QString& text);
// Operator text inside an attribute value: kept as typed (markup and entities on purpose), only
// a double quote would end the value, so it becomes &quot;.
QString attrText(const QString& text);

// The site folder as the run keeps it: trimmed, with a separator at its end; empty when blank.
QString siteFolderOf(const QString& text);

// The folders of the site under {site}: build/ and below it css/, js/, info/, info/logo/, info/img/.
struct SiteTree {
    QString site; // with its separator
    QString build() const { return site + QStringLiteral("build/"); }
    QString css() const { return build() + QStringLiteral("css/"); }
    QString js() const { return build() + QStringLiteral("js/"); }
    QString info() const { return build() + QStringLiteral("info/"); }
    QString logo() const { return info() + QStringLiteral("logo/"); }
    QString img() const { return info() + QStringLiteral("img/"); }
    QString page(const QString& name) const { return build() + name + QStringLiteral(".html"); }
};

// Makes the missing folders of the tree, in order, logging the "Ok" lines (the home page writer
// leaves the images line out). On the first folder it cannot make it shows that folder's message
// and returns false.
bool MakeSiteFolders(SiteContext& ctx, const SiteTree& tree, bool logImages = true);

// Writes pages in the charset their head declares, given as typed (trimmed, any case). A label the
// browsers know and the converter can write gives that charset; characters it lacks become
// numeric character references. Any other label (a typo, "utf-7", a name with a comment such as
// "iso-8859-1 / latin1") leaves the browser to guess: such pages are plain ASCII with references,
// which read the same in every charset it may pick. Labels of UTF-16 give UTF-8, as browsers
// read a page that declares UTF-16 in its head as UTF-8.
class SitePageCodec {
public:
    explicit SitePageCodec(const QString& charset = QStringLiteral("utf-8"));
    QByteArray encode(const QString& text) const;
    // "UTF-8", the converter's name, or empty for ASCII with references.
    QByteArray encoding() const { return m_name; }

private:
    QByteArray encodeChar(char32_t c) const;

    QByteArray m_name;
    bool m_utf8 = true;
    mutable QHash<char32_t, QByteArray> m_chars; // what each character outside ASCII became
};

// The head lines every page of the run shares: 1, 2, 4 and 8 from the options, 9 to 11 from the
// copies of the assets.
struct SiteHeadBase {
    QString docType;     // line 1
    QString html;        // line 2
    QString contentType; // line 4
    QString generator;   // line 8
    QString icon;        // line 9, empty without an icon
    QString scripts[SitePageKindCount]; // line 10 per kind: CR and a script line per script
    QString styles[SitePageKindCount];  // line 11 per kind: CR and a style-sheet line per sheet
    SitePageCodec codec;                // the charset of line 4
};
SiteHeadBase siteHeadBase(const QString& language, const QString& charset);
// The run's log lines of the head: the date and time with 49 "=", the four lines, " ", again.
void logSiteHead(SiteContext& ctx, const SiteHeadBase& head, const QDateTime& when);

// Line 7: "<meta name="keywords" content="...">" or empty. `list` is the list built from the
// page's rows (catalogue texts, escaped by the caller).
QString keywordsLine(const SitePageKindOptions& kind, const QString& list);
// Adds one row's item to a keywords list.
void addKeyword(QString& list, const QString& item);

// The thirteen head lines of a page of that kind, each followed by CR.
QString sitePageHead(const SiteHeadBase& base, SitePageKind kind, const QString& namePage,
                     const QString& keywords);

// Copies the icon and the style sheets and scripts of the given kinds into the tree and fills
// lines 9 to 11. A file already at its target is not copied onto itself. A copy that fails on a
// full disk asks whether to go on (false: the caller ends); any other failure logs an error line
// and leaves that file out.
bool CopySiteAssets(SiteContext& ctx, const SiteTree& tree, const SiteOptions& o,
                    std::initializer_list<SitePageKind> kinds, SiteHeadBase& head);

// Copies a file unless it already is the target; false with the result of the failed copy.
bool copySiteFile(SiteContext& ctx, const QString& from, const QString& to, WriteResult* failure);

// The page in the charset of its head with CR LF at its end, written whole under the hidden name
// with the program's mark beside build/{name}.html (WholeFile) and renamed over it. Throws
// SiteError with the file system's reason when it cannot be written.
void WriteSitePage(SiteContext& ctx, const SiteTree& tree, const QString& name, const SitePageCodec& codec,
                   const QString& text);
// The two halves of WriteSitePage, for pages written ahead of their turn: the staged page stays
// under its hidden name, held by the build's lock (taken in build/ at its first page), until the
// WholeFile given back places it; dropped unplaced, it goes. A killed build leaves it unheld, for
// the next build's start to remove.
WholeFile StageSitePage(SiteContext& ctx, const SiteTree& tree, const QString& name, const SitePageCodec& codec,
                        const QString& text, PartFiles::RunLock& lock);
void PlaceSitePage(SiteContext& ctx, const SiteTree& tree, const QString& name, WholeFile& staged);
// Removes the hidden files that nobody holds in build/: pages and copies of a stopped, failed or
// killed build (of this copy of the program or another); returns their paths.
QStringList RemoveStagedSitePages(const SiteTree& tree);

// After a failed copy: true (go on) unless the disk is full and the operator answers No. Asked once
// per build: after Yes every later failure gives true without a question (the callers log each
// failed copy); after No the log says why the build ends.
bool AskContinueSiteOnDiskFull(SiteContext& ctx, const WriteResult& failure);

// The page address and the tag of the generator line.
inline constexpr const char* SiteGeneratorAddress = "https://tarvelo.example/site-generator.html";
