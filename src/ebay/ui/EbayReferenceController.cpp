/*
 * Handles the reference workbooks of the additional columns and categories pages: choosing,
 * opening and downloading them, and opening the help pages behind the labels. Downloads take one
 * path: mayReplace asks about an existing file, DownloadSampleFile fetches it into the program
 * folder, and a follow-up function loads and opens the result. Loading itself is left to the
 * window's own button handlers, which this code calls after the file is in place. While a download
 * runs, the window is disabled and m_downloading is set.
 */
#include "ebay/ui/EbayReferenceController.h"

#include "common/ui/MainWindowFrame.h"
#include "ebay/EbayHttp.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayReferenceWorkbooks.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/LabelClicks.h"
#include "ebay/ui/TForm5.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Services.h"

#include <QFileInfo>

using namespace EbayReferenceWorkbooks;

// The window is the parent and the pages must already be built. LabelClicks gets this object as
// its parent, so it lives as long as the handlers it calls.
EbayReferenceController::EbayReferenceController(TForm5& window) : QObject(&window), m_w(window) {
    EbayAdditionalColumnsPage& a = *m_w.additionalColumns;
    EbayCategoriesPage& c = *m_w.categories;
    connect(a.SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(a.SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(a.SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(c.SpeedButton14, &QToolButton::clicked, this, [this] { SpeedButton14Click(); });
    connect(c.SpeedButton15, &QToolButton::clicked, this, [this] { SpeedButton15Click(); });
    auto* clicks = new LabelClicks(this);
    clicks->on(a.Label147, [this] { Label147Click(); });
    clicks->on(c.Label148, [this] { Label148Click(); });
}

QString EbayReferenceController::turboListerColumnsHelp() {
    return QStringLiteral("https://pages.ebay.com/help/sell/fx-csv-columns.html");
}
QString EbayReferenceController::csvFileHelp() {
    return QStringLiteral("https://pages.ebay.com/help/sell/fx-csv-specifications.html");
}
QString EbayReferenceController::categoryTreePage() {
    return QStringLiteral("https://pages.ebay.com/sellerinformation/news/categorychanges.html");
}

void EbayReferenceController::SpeedButton10Click() {
    const QString path =
        m_w.services().fileChooser.openFile(&m_w, ProgramFolder::path(), QStringLiteral("All files (*.*)|*.*"));
    if (path.isEmpty())
        return;
    // The path goes into Edit3 before the load handler is called, the same order as after a
    // download.
    m_w.additionalColumns->Edit3->setText(path);
    m_w.SpeedButton7Click();
}

void EbayReferenceController::SpeedButton8Click() {
    const QString path = m_w.additionalColumns->Edit3->text();
    if (QFileInfo(path).isFile())
        m_w.services().opener.openFile(path);
}

void EbayReferenceController::SpeedButton14Click() {
    const QString path = ProgramFolder::file(QString::fromLatin1(CategoriesFileName));
    if (QFileInfo(path).isFile())
        m_w.services().opener.openFile(path);
}

// Returns true at once when nothing is in the way, so the question appears only for an existing
// name. A no makes the callers return before any download starts.
bool EbayReferenceController::mayReplace(const QString& fileName) {
    if (!QFileInfo::exists(ProgramFolder::file(fileName)))
        return true;
    return m_w.services().prompter.askYesNo(QStringLiteral("In the folder [") + ProgramFolder::path() +
                                            QStringLiteral("] found file [") + fileName +
                                            QStringLiteral("]. Rewrite old file by new file ?"));
}

void EbayReferenceController::SpeedButton9Click() {
    const QString name = QString::fromLatin1(AdditionalColumnsSample);
    if (!mayReplace(name))
        return;
    // The number of needed columns goes along so that the download can be checked as a workbook of
    // the expected width.
    DownloadSampleFile(QStringLiteral("/download/") + name, name, EbayHttp::FileKind::Workbook, AdditionalColumnsNeeded,
                       [this, name] {
                           // Runs only after a successful save, before DownloadSampleFile returns.
                           // The name is captured by value; the path is set, the table loaded, and
                           // the workbook opened for the user last.
                           const QString path = ProgramFolder::file(name);
                           m_w.additionalColumns->Edit3->setText(path);
                           m_w.SpeedButton7Click();
                           m_w.services().opener.openFile(path);
                       });
}

// Works like SpeedButton9Click, but the categories file has a fixed name in the program folder, so
// no path field has to be set before loading.
void EbayReferenceController::SpeedButton15Click() {
    const QString name = QString::fromLatin1(CategoriesFileName);
    if (!mayReplace(name))
        return;
    DownloadSampleFile(QStringLiteral("/download/") + name, name, EbayHttp::FileKind::Workbook, CategoriesColumnsNeeded,
                       [this, name] {
                           m_w.SpeedButton13Click();
                           m_w.services().opener.openFile(ProgramFolder::file(name));
                       });
}

// One label opens two pages: the column list and the file format.
void EbayReferenceController::Label147Click() {
    Opener& opener = m_w.services().opener;
    opener.openUrl(turboListerColumnsHelp());
    opener.openUrl(csvFileHelp());
}

void EbayReferenceController::Label148Click() {
    m_w.services().opener.openUrl(categoryTreePage());
}

// Waits for the download and returns true only if the file was saved. On success the optional
// follow-up runs first; on failure the reason is logged and shown, and the follow-up is skipped.
// For a site address ending in a slash, the path /download/x loses its first character, which
// avoids a double slash in the result.
bool EbayReferenceController::DownloadSampleFile(const QString& sitePath, const QString& fileName,
                                                 EbayHttp::FileKind kind, int columnsNeeded,
                                                 const std::function<void()>& then) {
    // The site address ends in '/', the path starts with one.
    const QString url = m_w.siteAddress() + sitePath.mid(sitePath.startsWith(u'/') ? 1 : 0);
    // The window is disabled while the file comes; its caption says how to end the wait.
    const QString caption = m_w.windowTitle();
    m_w.setWindowTitle(EbayHttp::downloadingCaption(fileName));
    m_w.setEnabled(false);
    m_downloading = true;
    // Cleared before each download; a stop request left from an earlier one would otherwise end
    // the new one. The function passed below reads this flag whenever it is called, so setting it
    // during the wait takes effect.
    m_stopDownload = false;
    const EbayHttp::DownloadResult r = EbayHttp::download(
        url, ProgramFolder::file(fileName), kind, m_deadline, [this] { return m_stopDownload; }, EbayHttp::SizeLimit,
        columnsNeeded);
    // The flag, the window and its caption are restored before any result is handled, so the
    // follow-up or the message box meets a usable window.
    m_downloading = false;
    m_w.setEnabled(true);
    m_w.setWindowTitle(caption);
    // Logged before the result is looked at, so removed leftovers are recorded for failed
    // downloads too.
    EbayLog::logRemoved(m_w.ebayLog(), m_w.clock(), r.removedLeftovers);
    if (r.saved()) {
        // An empty function is allowed and means that nothing more is done after saving.
        if (then)
            then();
        return true;
    }
    const QString message = EbayHttp::downloadMessage(r, kind, fileName);
    // The close that stopped it leaves the window open: say why nothing changed.
    const Prompter::Kind box =
        r.end == HttpDownload::End::Stopped ? Prompter::Kind::Information : Prompter::Kind::Warning;
    // Written before the message box, so the entry does not wait for the user to close it.
    m_w.ebayLog().append(EbayLog::stamped(m_w.clock(), QStringLiteral("[DownloadSampleFile] ") + message));
    m_w.services().prompter.message(message, box);
    return false;
}
