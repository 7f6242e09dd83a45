#pragma once

#include "ebay/EbayArticleRecords.h"
#include "ebay/EbayCatalogue.h"
#include "ebay/EbayIdFilter.h"
#include "ebay/EbayLog.h"
#include "ebay/EbayPrices.h"
#include "ebay/EbayReferenceData.h"
#include "ebay/EbayTableRun.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "run/Clock.h"
#include "run/FileOps.h"

#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>

class MainWindowFrame;
class TForm8;
class EbayCommonOptionsPanel;
class EbaySelectionPanel;
class EbayPriceListPage;
class EbayCategoriesPage;
class EbayAdditionalColumnsPage;
class EbayTableBrandsPage;
class EbayShopCategoryPage;
class EbayTableCarsPage;
class EbayTablePartsPage;
class EbayPartImagesPage;
class EbayUsedPartsPage;
class EbayGroupDataPage;
class EbayInfoPage;
class EbayListsController;
class EbayPriceListController;
class EbayReferenceController;
class EbayTablesController;
class EbayTitleController;
class LabelClicks;

// The eBay window ("Creating tables for ebay"), created once at program start and hidden when
// closed. Every opening connects it to the catalogue on a connection of its own, reads its
// settings file and reloads its lists; every closing writes the settings back and lets the
// connection go. The main window is disabled and hidden while it is open.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(MainWindowFrame& frame, QWidget* parent = nullptr);
    ~TForm5() override;

    // The wait window shown while a price list loads.
    void attachWaitWindow(TForm8& wait);
    // Tests hand in the session the window connects through.
    void setSessionFactory(EbayCatalogue::SessionFactory factory);
    // Tests hand in a fixed clock for the log lines.
    void setClock(const Clock* clock) { m_clock = clock ? clock : &m_systemClock; }

    // Pages.
    EbaySelectionPanel* selection = nullptr;
    EbayCommonOptionsPanel* common = nullptr;
    QTabWidget* PageControl1 = nullptr;  // 0 reference data, 1 separate tables, 2 group data, 3 info
    QTabWidget* SeparateTables = nullptr; // the tabs of "  Separate tables  "
    QTabWidget* ReferenceTabs = nullptr;  // price lists, categories, additional columns
    EbayPriceListPage* priceLists = nullptr;
    EbayCategoriesPage* categories = nullptr;
    EbayAdditionalColumnsPage* additionalColumns = nullptr;
    EbayTableBrandsPage* brands = nullptr;
    EbayShopCategoryPage* shopCategory = nullptr;
    EbayTableCarsPage* cars = nullptr;
    EbayTablePartsPage* parts = nullptr;
    EbayPartImagesPage* images = nullptr;
    EbayUsedPartsPage* usedParts = nullptr;
    EbayGroupDataPage* groupData = nullptr;
    EbayInfoPage* info = nullptr;

    // The window's shared objects.
    EbayCatalogue& catalogue() { return m_catalogue; }
    EbayLog& ebayLog() { return m_log; }
    EbayExportRunning& exportRunning() { return m_running; }
    EbayFilters& filters() { return m_filters; }
    EbayReferenceData& reference() { return m_reference; }
    EbayPrices& prices() { return m_prices; }
    EbayArticleRecords& records() { return m_records; }
    const Clock& clock() const { return *m_clock; }
    MainWindowFrame& frame() { return m_frame; }
    // The main window's services, with a prompter whose boxes this window owns.
    Services& services() { return m_services; }
    EbayListsController& lists() { return *m_lists; }
    EbayTablesController& tables() { return *m_tables; }
    EbayReferenceController& referenceFiles() { return *m_referenceFiles; }
    EbayPriceListController& priceListPage() { return *m_priceListPage; }
    EbayTitleController& titleEditors() { return *m_titleEditors; }
    // The maker's site (downloads, the banner of descriptions); tests point it elsewhere.
    QString siteAddress() const { return m_siteAddress; }
    void setSiteAddress(const QString& address);
    // What a table run works with, its display given.
    EbayRunServices runServices(EbayRunDisplay& display);
    // The controls a table run disables: those that reload what a run walks.
    QList<QWidget*> runLockedControls() const;
    // The settings file of the window, in the program folder.
    static QString settingsFilePath();
    // The window read its settings file through to its end at this opening.
    bool settingsLoaded() const { return m_settingsLoaded; }

    // Handlers.
    void SpeedButton22Click();
    void SpeedButton138Click();
    void Label139Click();
    // Reference data: reloads the additional columns and the categories into their pages.
    void SpeedButton7Click();
    void SpeedButton13Click();
    // The wait window and caption while a price list loads.
    void showPriceListWait(bool on);

    // The show sequence's status text on the main window's eBay page.
    void status(const QString& text);

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Opening { Complete, Partial, NoConnection };
    Opening FormShow();
    // The end of a complete opening, the window shown: the question about the loaders' errors once
    // the window is on screen, then the main window hidden.
    void finishOpening();
    void askAboutBootErrorsLater();
    void askAboutBootErrors(int opening);
    void FormCloseQuery();
    void FormClose();
    void buildPages();

    MainWindowFrame& m_frame;
    WindowPrompter m_prompter;
    Services m_services;
    TForm8* m_wait = nullptr;
    QString m_captionBeforeWait;
    EbayCatalogue m_catalogue;
    EbayLog m_log;
    EbayExportRunning m_running;
    EbayFilters m_filters;
    EbayReferenceData m_reference;
    EbayPrices m_prices;
    EbayArticleRecords m_records{m_catalogue, m_reference, m_prices};
    SystemClock m_systemClock;
    const Clock* m_clock = &m_systemClock;
    SystemFileOps m_files{0}; // the table run gathers its lines itself
    EbayListsController* m_lists = nullptr;
    EbayTablesController* m_tables = nullptr;
    EbayReferenceController* m_referenceFiles = nullptr;
    EbayPriceListController* m_priceListPage = nullptr;
    EbayTitleController* m_titleEditors = nullptr;
    QString m_siteAddress;
    LabelClicks* m_labelClicks = nullptr;
    bool m_opening = false;
    bool m_settingsLoaded = false;
    int m_openings = 0;         // openings so far: a question waits for its own
    bool m_askOnExpose = false; // the question waits for the window to be on screen
};
