/*
 * Connects the controls of the eBay page to what they open. The links join a fixed page name to
 * the site address, which the constructor normalises once. The main button first checks for a run
 * under way and then for a catalogue connection, and shows the eBay window only when both checks
 * pass.
 */
#include "ebay/ui/EbayPageWiring.h"

#include "catalogue/CatalogueSession.h"
#include "common/ui/MainWindowFrame.h"
#include "ebay/ui/EbayPage.h"
#include "ebay/ui/LabelClicks.h"
#include "ebay/ui/TForm5.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"

#include <QLabel>

namespace {
// The main window's settings page.
constexpr int SettingsPage = 2;
constexpr int EbayPageIndex = 6;
} // namespace

EbayPageWiring::EbayPageWiring(MainWindowFrame& frame, TForm5& window, const QString& siteAddress)
    : QObject(&window), m_frame(frame), m_window(window), m_site(siteAddress.trimmed()),
      m_clicks(new LabelClicks(this)) {
    // The URL builders below append their page name directly, so the address must end in exactly
    // the slash they rely on; it is added only if absent.
    if (!m_site.endsWith(u'/'))
        m_site += u'/';
    EbayPage& page = frame.page<EbayPage>();
    connect(page.SpeedButton346, &QToolButton::clicked, this, [this] { SpeedButton346Click(); });
    m_clicks->on(page.Label218, [this] { Label218Click(); });
    m_clicks->on(page.Label217, [this] { Label217Click(); });
    m_clicks->on(page.Label222, [this] { Label222Click(); });
    // The picture is looked up by name in the frame and is optional: if it is not found, the page
    // works without that shortcut.
    if (auto* image = frame.frameWidget().findChild<QLabel*>(QStringLiteral("Image6")))
        m_clicks->on(image, [this] { Image6Click(); });
}

QString EbayPageWiring::exampleTablesUrl() const {
    return m_site + QStringLiteral("download/example/tables_in_excel_for_ebay.rar");
}
QString EbayPageWiring::catalogueHelpUrl() const {
    return m_site + QStringLiteral("install_catalogue.html");
}
QString EbayPageWiring::settingsHelpUrl() const {
    return m_site + QStringLiteral("ebay.html#settings");
}
QString EbayPageWiring::tablesHelpUrl() const {
    return m_site + QStringLiteral("ebay.html");
}

void EbayPageWiring::SpeedButton346Click() {
    // The window hides the main window, and with it the progress and Stop button of a run.
    if (m_frame.runUnderWay()) {
        // The name of the run may be empty, so the message has two forms. A run called "Copy"
        // gives "under way (Copy): wait"; without a name the pattern is removed together with its
        // leading space, giving "under way: wait".
        const QString run = RunGuard::current();
        QString text = pickText(m_frame.windowLanguage(),
                                QString::fromUtf8("Сейчас идёт другой процесс (%1): дождитесь его окончания !"),
                                QStringLiteral("Another process is under way (%1): wait for it to end !"));
        text = run.isEmpty() ? text.remove(QStringLiteral(" (%1)")) : text.arg(run);
        m_frame.services().prompter.message(text, Prompter::Kind::Warning);
        return;
    }
    // Without a connection the user is told why and then taken to the settings page; the eBay
    // window stays closed.
    if (!m_frame.catalogue().connected()) {
        m_frame.services().prompter.message(pickText(m_frame.windowLanguage(),
                                                     QString::fromUtf8("Нет подключения к базе запчастей !"),
                                                     QStringLiteral("No connection to the database of spare parts !")),
                                            Prompter::Kind::Warning);
        m_frame.showPage(SettingsPage);
        return;
    }
    m_window.show();
}

void EbayPageWiring::Label218Click() {
    m_frame.services().opener.openUrl(exampleTablesUrl());
}

void EbayPageWiring::Label217Click() {
    m_frame.services().opener.openUrl(catalogueHelpUrl());
}

void EbayPageWiring::Label222Click() {
    m_frame.services().opener.openUrl(settingsHelpUrl());
}

// Does two things in turn: brings the eBay page to the front, then opens its help in the browser.
void EbayPageWiring::Image6Click() {
    m_frame.showPage(EbayPageIndex);
    m_frame.services().opener.openUrl(tablesHelpUrl());
}
