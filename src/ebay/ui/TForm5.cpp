/*
 * Runs the window that builds ebay tables: it lays out the pages, creates the controllers that
 * work on them, and owns the catalogue connection, log, reference data and prices they share.
 * Showing the window goes through setVisible(), which runs FormShow() to connect and load the
 * settings before anything appears, then finishOpening() to report loading errors and hide the
 * main window. Closing runs the other way: closeEvent() may refuse, otherwise FormCloseQuery()
 * stores the settings and FormClose() releases the connection and brings the main window back.
 * Loading happens on the GUI thread, so the status and wait texts call processEvents() to get
 * painted.
 */
#include "ebay/ui/TForm5.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "common/HelpLinks.h"
#include "common/ui/MainWindowFrame.h"
#include "common/ui/PageLayoutExtras.h"
#include "ebay/EbayCatalogueLists.h"
#include "ebay/EbayReferenceWorkbooks.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayGroupDataController.h"
#include "ebay/ui/EbayGroupDataPage.h"
#include "ebay/ui/EbayImageFoldersController.h"
#include "ebay/ui/EbayInfoPage.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPage.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbayPriceListController.h"
#include "ebay/ui/EbayReferenceController.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbaySettingsBinder.h"
#include "ebay/ui/EbayShopCategoryPage.h"
#include "ebay/ui/EbayTableBrandsPage.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayTablesController.h"
#include "ebay/ui/EbayTitleController.h"
#include "ebay/ui/EbayUsedPartsController.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/LabelClicks.h"
#include "ebay/ui/TForm8.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "run/ExportError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QSplitter>
#include <QWindow>

using namespace PageLayout;

namespace {
const char* const NoConnection = "No connection to the database of spare parts !";
} // namespace

// The members are initialised in the order the class declares them, which m_services relies on: it
// is built from m_prompter. In the body, buildPages() has to come before the controllers and the
// connections, because the page pointers are null until then.
TForm5::TForm5(MainWindowFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window), m_frame(frame),
      m_prompter(frame.services().prompter, this), m_services{m_prompter, frame.services().opener,
                                                              frame.services().fileChooser} {
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Creating tables for ebay"));
    // It hides the main window while it is open: closing it must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(1340, 820);
    buildPages();
    setSiteAddress(HelpLinks::configuredSiteAddress());
    m_lists = new EbayListsController(*this);
    m_tables = new EbayTablesController(*this);
    new EbayUsedPartsController(*this);
    new EbayImageFoldersController(*this);
    new EbayGroupDataController(*this);
    m_referenceFiles = new EbayReferenceController(*this);
    m_priceListPage = new EbayPriceListController(*this);
    m_titleEditors = new EbayTitleController(*this);

    m_labelClicks = new LabelClicks(this);
    m_labelClicks->on(info->Label139, [this] { Label139Click(); });
    connect(common->SpeedButton22, &QToolButton::clicked, this, [this] { SpeedButton22Click(); });
    connect(info->SpeedButton138, &QToolButton::clicked, this, [this] { SpeedButton138Click(); });
    connect(additionalColumns->SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(categories->SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });
    // Index 1 is the "Separate tables" tab, as added in buildPages(); reordering the tabs there
    // means changing this number too.
    m_labelClicks->on(groupData->Label73, [this] { PageControl1->setCurrentIndex(1); });
}

TForm5::~TForm5() = default;

// The pages are created without a parent and get one when they are added to a tab widget or a
// layout, so a page left out of both would not be deleted with the window.
void TForm5::buildPages() {
    selection = new EbaySelectionPanel;
    common = new EbayCommonOptionsPanel;
    priceLists = new EbayPriceListPage;
    categories = new EbayCategoriesPage;
    additionalColumns = new EbayAdditionalColumnsPage;
    brands = new EbayTableBrandsPage;
    shopCategory = new EbayShopCategoryPage;
    cars = new EbayTableCarsPage;
    parts = new EbayTablePartsPage;
    images = new EbayPartImagesPage;
    usedParts = new EbayUsedPartsPage;
    groupData = new EbayGroupDataPage;
    info = new EbayInfoPage;

    ReferenceTabs = compactTabs(new QTabWidget);
    ReferenceTabs->setObjectName(QStringLiteral("PageControlReference"));
    ReferenceTabs->addTab(priceLists, QStringLiteral("File with the prices (price-list)"));
    ReferenceTabs->addTab(categories, QStringLiteral("Categories of products "));
    ReferenceTabs->addTab(additionalColumns, QStringLiteral("Additional columns"));

    SeparateTables = compactTabs(new QTabWidget);
    SeparateTables->setObjectName(QStringLiteral("PageControlSeparateTables"));
    SeparateTables->addTab(brands, QStringLiteral("Table brands (manufacturers)"));
    SeparateTables->addTab(shopCategory, QStringLiteral("Shop category *  "));
    SeparateTables->addTab(cars, QStringLiteral("Table cars (k-type) * "));
    SeparateTables->addTab(parts, QStringLiteral("Table spare parts *  "));
    SeparateTables->addTab(images, QStringLiteral("Images of parts  *  "));
    SeparateTables->addTab(usedParts, QStringLiteral("Table use of spare parts for cars (group data of own structure)  *  "));

    PageControl1 = make<QTabWidget>(this, "PageControl1");
    PageControl1->addTab(ReferenceTabs, QStringLiteral("  Reference data  "));
    PageControl1->addTab(SeparateTables, QStringLiteral("  Separate tables  "));
    PageControl1->addTab(groupData, QStringLiteral("  Group data  "));
    PageControl1->addTab(info, QStringLiteral("  Info  "));
    PageControl1->setCurrentIndex(1);

    auto* right = new QWidget;
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    rightBox->addWidget(common);
    // The stretch of 1 gives the tabs all the spare height, while the common options above keep
    // their own.
    rightBox->addWidget(PageControl1, 1);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(selection);
    split->addWidget(right);
    // Only the right side grows when the window is widened. The starting sizes 440 and 900 add up
    // to the 1340 pixels of width set in the constructor.
    split->setStretchFactor(1, 1);
    split->setSizes({440, 900});
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->addWidget(split);
}

// The wait window is optional: without this call m_wait stays null and showPriceListWait() changes
// only the caption.
void TForm5::attachWaitWindow(TForm8& wait) {
    m_wait = &wait;
    wait.setDisabledWhileShown(this);
}

void TForm5::setSessionFactory(EbayCatalogue::SessionFactory factory) {
    m_catalogue.setSessionFactory(std::move(factory));
}

QString TForm5::settingsFilePath() {
    return ProgramFolder::file(QString::fromLatin1(EbaySettingsKeys::FileName));
}

void TForm5::setSiteAddress(const QString& address) {
    // The address is passed through HelpLinks and read back, so m_siteAddress holds the form
    // HelpLinks returns, not necessarily the text given.
    m_siteAddress = HelpLinks(address).siteAddress();
}

EbayRunServices TForm5::runServices(EbayRunDisplay& display) {
    // The values are matched to the fields by position, so their order has to follow the
    // declaration of EbayRunServices. The clock is the one set at the time of this call.
    EbayRunServices s{m_catalogue, m_log,       m_running, m_filters, m_services.prompter, *m_clock, display,
                      m_files,     m_reference, m_prices,  m_records};
    // The callback captures this window, so the returned services must not be used after the
    // window is destroyed.
    s.waiting = [this](bool on) { showPriceListWait(on); };
    return s;
}

// Calls come in pairs, on and then off. A second "on" before the "off" would save the loading text
// as the caption to restore.
void TForm5::showPriceListWait(bool on) {
    if (on) {
        m_captionBeforeWait = windowTitle();
        if (m_wait)
            m_wait->show();
        setWindowTitle(QStringLiteral("Load table of price-list in memory .... "));
        // Lets the wait window and the new caption be painted before the caller goes on with the
        // load, which would otherwise hold up the event loop.
        QCoreApplication::processEvents();
        return;
    }
    setWindowTitle(m_captionBeforeWait);
    if (m_wait)
        m_wait->close();
}

QList<QWidget*> TForm5::runLockedControls() const {
    return {selection, parts->ComboBox20, images->SpeedButton41, images->SpeedButton44};
}

void TForm5::status(const QString& text) {
    m_frame.page<EbayPage>().StaticText7->setText(text);
    // The show sequence does not return to the event loop between its steps, so the text would not
    // be painted without this. Other pending events are handled here as well, which is one reason
    // setVisible() guards against being entered again.
    QCoreApplication::processEvents();
}

// The window appears only once the show sequence has connected it; a failed connection keeps it
// hidden.
void TForm5::setVisible(bool visible) {
    // Hiding, showing a window already visible, and a call made while FormShow() is still running
    // go straight to QWidget; only a real opening runs the show sequence.
    if (!visible || isVisible() || m_opening) {
        QWidget::setVisible(visible);
        return;
    }
    m_opening = true;
    const Opening opening = FormShow();
    m_opening = false;
    // FormShow() has already called FormClose() in this case, so the main window is usable again
    // and nothing is left to undo.
    if (opening == Opening::NoConnection)
        return;
    QWidget::setVisible(true);
    // After a partial opening the window is shown but this step is skipped: the main window stays
    // on screen, disabled, until FormClose() enables it.
    if (opening == Opening::Complete)
        finishOpening();
}

// The question about the loaders' errors is owned by this window, so it waits until the window is
// on screen: asked before, its box would belong to a window not mapped yet and come up in a corner
// of the screen. The main window goes after the question, as the opening always had it.
void TForm5::finishOpening() {
    if (m_log.isEmpty()) {
        m_frame.frameWidget().hide();
        return;
    }
    m_askOnExpose = true;
    QWindow* window = windowHandle();
    window->installEventFilter(this); // once, however often the window opens
    // The window may already be exposed at this point, and then no further expose event is certain
    // to come, so the question is queued directly.
    if (window->isExposed())
        askAboutBootErrorsLater();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // askAboutBootErrorsLater() clears m_askOnExpose, so later expose events, such as the window
    // being uncovered, do not ask again.
    if (event->type() == QEvent::Expose && watched == windowHandle() && m_askOnExpose && windowHandle()->isExposed())
        askAboutBootErrorsLater();
    return QWidget::eventFilter(watched, event);
}

// Asked from the event loop, not from inside the expose event, and only in the opening that
// wanted it.
void TForm5::askAboutBootErrorsLater() {
    m_askOnExpose = false;
    // The queued call carries the number of the opening that asked for it. If opening 3 queues the
    // question and the window is closed and opened again first, m_openings is 4 and the call for 3
    // does nothing.
    QMetaObject::invokeMethod(
        this, [this, opening = m_openings] { askAboutBootErrors(opening); }, Qt::QueuedConnection);
}

void TForm5::askAboutBootErrors(int opening) {
    if (opening != m_openings || !isVisible())
        return;
    // Yes writes the log to its file and opens it; the main window is hidden after either answer.
    if (m_services.prompter.askYesNo(
            QStringLiteral("At boot time, the initial settings were error, do you want to view them ?")))
        SpeedButton138Click();
    m_frame.frameWidget().hide();
}

// Connects and loads everything the window shows, in fixed steps, and returns how far it got.
// NoConnection means the opening has been undone; Partial means the connection is open but loading
// stopped with an error; Complete means all the steps ran, though the log may still hold errors
// from the workbook loaders.
TForm5::Opening TForm5::FormShow() {
    Prompter& prompter = m_services.prompter;
    QWidget& main = m_frame.frameWidget();
    // A new number makes any question still queued from an earlier opening void.
    ++m_openings;
    m_askOnExpose = false;
    m_running.clear();
    // Stays false until the last settings step is through, so that closing after an early failure
    // does not overwrite the file.
    m_settingsLoaded = false;
    main.setEnabled(false);
    m_log.clear();

    try {
        // Uses the connection string of the main window's catalogue, but opens a connection that
        // belongs to this window and is closed in FormClose().
        m_catalogue.open(m_frame.catalogue().dataSet().connectionString());
    } catch (const std::exception&) {
        prompter.message(QString::fromLatin1(NoConnection), Prompter::Kind::Warning);
        main.setEnabled(true);
        // FormClose() is called without FormCloseQuery(), as no settings have been read that could
        // be written back.
        FormClose();
        return Opening::NoConnection;
    }

    try {
        IniFile ini(settingsFilePath());
        ini.load();
        EbaySettingsBinder binder(*this, m_reference);
        const EbaySettingsBinder::Defaults defaults{m_frame.catalogue().exportLanguageId(),
                                                    m_frame.catalogue().exportCountryId()};
        // Marks the lists as loading while the binder fills the controls. Both ways out of this
        // block have to reset it, which is why the catch branch does so too.
        m_lists->setLoading(true);
        status(QStringLiteral("Loading data localization"));
        binder.load(ini, EbaySettingsKeys::Step::Localisation, defaults);
        status(QStringLiteral("Loading data code page"));
        m_lists->loadCodePage();
        status(QStringLiteral("Loading initial settings"));
        binder.load(ini, EbaySettingsKeys::Step::ListOptions, defaults);
        status(QStringLiteral("Loading the list of additional columns"));
        // This handler and SpeedButton13Click() swallow the exceptions of their loaders, so a bad
        // workbook leaves its page short or empty but does not stop the opening.
        SpeedButton7Click();
        status(QStringLiteral("Loading the list of categories"));
        SpeedButton13Click();
        status(QStringLiteral("Loading the list of price-lists"));
        binder.load(ini, EbaySettingsKeys::Step::Remaining, defaults);
        // Set before the lists are reloaded: if reloadAll() throws, the opening is only partial,
        // but the settings were read in full and are written back on closing.
        m_settingsLoaded = true;
        m_lists->setLoading(false);
        status(QStringLiteral("Opening a form for service"));
        m_lists->ShowLanguageAndRegionNames();
        m_lists->reloadAll();
    } catch (const std::exception& e) {
        m_lists->setLoading(false);
        prompter.message(failureMessage(e), Prompter::Kind::Error);
        return Opening::Partial;
    }
    return Opening::Complete;
}

void TForm5::closeEvent(QCloseEvent* event) {
    // A sample download holds the window for up to its deadline: closing ends the download, and
    // the window stays for the next close.
    if (m_referenceFiles && m_referenceFiles->downloading()) {
        m_referenceFiles->stopDownload();
        event->ignore();
        return;
    }
    // A table under way reads the window's connection and log: the window stays until it ends.
    if (m_running.isSet()) {
        m_services.prompter.message(
            QStringLiteral("You cannot close the window, because go the process of exporting/import/editing data. "
                           "You must stop the export/import process or wait for it to end !"),
            Prompter::Kind::Warning);
        event->ignore();
        return;
    }
    // The order matters: FormClose() resets m_settingsLoaded, and after that FormCloseQuery()
    // would save nothing.
    FormCloseQuery();
    FormClose();
    event->accept();
    QWidget::closeEvent(event);
}

// Writes the settings back, only when this opening read them: an opening that ended early would
// otherwise store values it never loaded. A failed write is reported; the window closes anyway
// and the earlier file stays whole.
void TForm5::FormCloseQuery() {
    if (!m_settingsLoaded)
        return;
    IniFile ini(settingsFilePath());
    // The existing file is read first and the binder then writes the current values into it.
    ini.load();
    EbaySettingsBinder(*this, m_reference).save(ini);
    QString error;
    if (!ini.save(&error))
        m_services.prompter.message(QStringLiteral("Unable to write to ") + ini.path() + QStringLiteral(" : ") + error,
                                    Prompter::Kind::Error);
}

// Undoes an opening, both for a normal close and for a failed connection, so it must work whether
// or not the settings or the lists were loaded.
void TForm5::FormClose() {
    QWidget& main = m_frame.frameWidget();
    m_askOnExpose = false;
    main.show();
    main.setEnabled(true);
    // The log lives only as long as the opening; its entries are lost here unless
    // SpeedButton138Click() has written them to the file.
    m_log.clear();
    m_catalogue.close();
    m_settingsLoaded = false;
}

void TForm5::SpeedButton22Click() {
    const QString folder =
        m_services.fileChooser.chooseFolder(this, QStringLiteral("The path to export :"), ProgramFolder::path());
    // An empty result means no folder was chosen, and the path already in Edit4 is kept.
    if (!folder.isEmpty())
        common->Edit4->setText(folder);
}

void TForm5::SpeedButton138Click() {
    const QString path = ProgramFolder::file(QString::fromLatin1(EbayLog::FileName));
    QString error;
    // The viewer opens the file, not the log in memory, so the log is saved first; if that fails,
    // nothing is opened and an outdated file is not shown as current.
    if (!m_log.save(path, &error)) {
        m_services.prompter.message(QStringLiteral("Unable to write to ") + path + QStringLiteral(" : ") + error,
                                    Prompter::Kind::Error);
        return;
    }
    m_services.opener.openFile(path);
}

void TForm5::Label139Click() {
    // Clears only the log in memory; a file saved earlier stays as it is.
    if (m_services.prompter.askYesNo(QStringLiteral("Clear the error log and log processes ?")))
        m_log.clear();
}

// The workbook loaders fill the reference data; the pages show what they hold, also after a
// failed load.
void TForm5::SpeedButton7Click() {
    try {
        EbayReferenceWorkbooks::LoadListAdditionalColumns(m_reference, additionalColumns->Edit3->text(), m_log,
                                                          *m_clock);
    } catch (const std::exception&) {
    }
    QTableWidget* t = additionalColumns->ValueListEditor1;
    // Emptying the table first keeps a repeated click from listing the same columns twice.
    t->setRowCount(0);
    for (const EbayAdditionalColumn& c : m_reference.EbayAdditionalColumns)
        EbayControls::appendValueRow(t, c.ColumnName, c.Value);
}

void TForm5::SpeedButton13Click() {
    try {
        EbayReferenceWorkbooks::LoadListCategoriesEbay(m_reference, ProgramFolder::path(), m_log, *m_clock);
    } catch (const std::exception&) {
    }
    QTableWidget* t = categories->ValueListEditor2;
    t->setRowCount(0);
    // Each row shows a number and its text on both sides. A category with id 100, Text5 "Brakes",
    // GroupKey 7 and GroupText2 "Parts" becomes "100 : Brakes" and "7 : Parts".
    for (const EbayCategory& c : m_reference.EbayCategories)
        EbayControls::appendValueRow(t, QString::number(c.EbayCategoryId) + QStringLiteral(" : ") + c.Text5,
                                     QString::number(c.GroupKey) + QStringLiteral(" : ") + c.GroupText2);
}
