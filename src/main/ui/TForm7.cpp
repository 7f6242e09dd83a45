/*
 * Assembles the main window from its option pages, a bottom strip and the controllers that work on
 * them, then fills the controls from the settings file and writes them back when the window
 * closes. The constructor builds in a fixed order: pages, strip, controllers, designed defaults
 * and last FormCreate, which reads the settings over those defaults. A show asked for by the
 * program runs a list of separately guarded reset steps. A close passes a download check, then a
 * check for runs under way, and only then saves. The two language buttons hold the window
 * language, which the messages here ask for through windowLanguage().
 */
#include "main/ui/TForm7.h"

#include "selection/SelectionListTable.h"

#include "additional/ui/ExportAdditionalPage.h"
#include "applicability/ui/ArticleIdListController.h"
#include "applicability/ui/ShopFilesController.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/ui/SettingsPage.h"
#include "common/ProgramVersion.h"
#include "common/SettingsKeys.h"
#include "common/ui/PageLayout.h"
#include "ebay/ui/EbayPage.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunController.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/LinkedTableCarsPage.h"
#include "export/ui/LinkedTablePartsPage.h"
#include "export/ui/ListBoxLog.h"
#include "export/ui/ListImagesController.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TableBrandsPage.h"
#include "export/ui/TableCarsPage.h"
#include "export/ui/TableLinkGroupsCarsAndPartsPage.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "export/ui/TableSpecificationsPartsPage.h"
#include "export/ui/TableTreeProductGroupPage.h"
#include "main/CodePageSetting.h"
#include "main/ExportTables.h"
#include "main/SelfUpdate.h"
#include "main/ui/HelpLinksWiring.h"
#include "main/ui/SettingsBinder.h"
#include "main/ui/WindowLanguageSwitch.h"
#include "platform/FileChooser.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"
#include "run/FileOps.h"
#include "site/ui/SiteCreatorPage.h"
#include "sqltools/ui/CatalogueSqlDumpAction.h"
#include "sqltools/ui/CsvImportPage.h"
#include "sqltools/ui/CsvToolsController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>

#include <exception>

using namespace PageLayout;

namespace {

const QChar CR(13);

// The literals are decoded as UTF-8 because the Russian greeting comes in the same way as the
// English one. A CR follows the last line too, and an empty string in the list gives an empty
// line.
QString joinLines(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + CR;
    return text;
}

// First-start greeting: two groups of lines, two empty lines between them, CR after each line.
QString welcomeText(WindowLanguage lang) {
    if (lang == WindowLanguage::English)
        return joinLines({
            "With \"TARVELO\" you can :",
            "   + Create data spare parts and cars, in order to use them in the price lists, to create a directory "
            "selection of spare parts, import into a database online store.",
            "   + Export images spare parts, and on the converted to in any graphics format.",
            "   + Export installation instructions parts.",
            "   + Convert csv-files to sql-scripts.",
            "   + MOST IMPORTANT - CREATE GROUPS TABLES FOR IMPORT IN ANY CRM-SYSTEM (ONLINE STORES. Tested for "
            "OpenCar, Magento)",
            "",
            "",
            "For the full running program, you need :",
            "   - have installed on your computer selection program parts (if have connection errors, you can ask of "
            "the connection information in CONTACTS on the site).",
            "   - to be able to convert the images you need to install the free program IrfanView (on the "
            "\"ExportImages\" will link to the site).",
            "   - on the tab \"Export data\" specify the correct data to export.",
            "   - on the tab \"Export\" specify a folder to export data.",
            "   - Click button export, and enjoy the process.",
            "   ----------------------------- ",
            "   - if necessary, assistance in setting up the program is a video-FAQ (below button is the panel) or "
            "visit our website at CONTACTS.",
            "   - on the tab \"Export data\" there are links to the documentation for the tables.",
        });
    return joinLines({
        "с \"TARVELO\" вы сможете",
        "   + Создавать данные запчастей и автомобилей, для возможности использования их в прайс-листах, создания "
        "каталогов подбора запчастей, импорт в базу данных интернет-магазина.",
        "   + Экспортировать рисунки запчастей, с возможностю конвертации в любой графический формат.",
        "   + Экспортировать инструкции установки запчастей.",
        "   + Конвертировать csv-файлы в sql-скрипты.",
        "   + САМОЕ ГЛАВНОЕ - СОЗДАНИЕ ГРУППОВОЙ ТАБЛИЦЫ С ВОЗМОЖНОСТЬ ИМПОРТА В ЛЮБУЮ CRM-СИСТЕМУ (ИНТЕРНЕТ "
        "МАГАЗИНЫ. Протестировано для OpenCart, Magento)",
        "",
        "",
        "Для полноценной работы программы, нужно :",
        "   - наличие установленной на компьютере программы подбора запчастей (при ошибке подключения, данные для "
        "подключения спрашивайте в CONTACTS на сайте).",
        "   - для возможности конвертировать рисунки вам нужно установить бесплатную программу IrfanView (на "
        "закладке \"ExportImages\" будет ссылка на сайт).",
        "   - на закладке \"Данные для экспорта\" указать нужные для экспорта данные.",
        "   - на закладке \"Экспорт\" указать папку для экспорта данных.",
        "   - Нажать кнопку экспорта и наслаждаться процессом.",
        "   ----------------------------- ",
        "   - при необходимости помощи при настройке программы есть видео-FAQ (снизу есть на панели кнопка) или "
        "обращайтесь в CONTACTS на сайте.",
        "   - на закладке \"Данные для экспорта\" есть ссылки на документацию по таблицам.",
    });
}

QString closeRefusedText(WindowLanguage lang) {
    return pickText(lang,
                    QStringLiteral("Нет возможности закрыть окно программы, так как идет процесс "
                                   "экспорта/импорта/редактирования данных. Нужно остановить процесс экспорта/импорта "
                                   "или дождаться его окончания !"),
                    QStringLiteral("You cannot close the window, because go the process of exporting/import/editing "
                                   "data. You must stop the export/import process or wait for it to end !"));
}

QString saveFailedText(WindowLanguage lang, const QString& path, const QString& why) {
    // Both values go in through one arg() call, which fills the two places in a single pass. With
    // two chained calls a "%2" inside the path would be taken for the place of the reason.
    return pickText(lang, QStringLiteral("Не удалось сохранить настройки в файл \"%1\": %2"),
                    QStringLiteral("The settings could not be saved to the file \"%1\": %2"))
        .arg(QDir::toNativeSeparators(path), why);
}

// One step of the show handler; a failure is logged and the handler goes on with the next.
template <class F> void guarded(const char* step, F&& f) {
    // Catches everything, so that a broken step neither stops the later ones nor lets an exception
    // escape into Qt's event handling. The step name is used for the warning alone.
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("FormShow: %s failed: %s", step, e.what());
    } catch (...) {
        qWarning("FormShow: %s failed", step);
    }
}

} // namespace

TForm7::TForm7(Services services, RunState& state, CatalogueSession& catalogue, QWidget* parent)
    : QWidget(parent),
      m_prompter(services.prompter, this), m_services{m_prompter, services.opener, services.fileChooser},
      m_state(state), m_catalogue(catalogue) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("TARVELO"));
    resize(1300, 800);

    PageControl1 = make<QTabWidget>(this, "PageControl1");
    // These two pages come before DataForExportPage because its constructor takes them. The window
    // keeps its own pointers, through which usedPartsPage() and additionalPage() answer.
    m_usedParts = new TableUsedPartsForCarsPage;
    m_additional = new ExportAdditionalPage;
    m_data = new DataForExportPage(m_usedParts, m_additional);
    m_export = new ExportRunPage;
    m_settings = new SettingsPage;
    m_unusedPage = new QWidget;
    m_csv = new CsvImportPage;
    m_site = new SiteCreatorPage;
    m_ebay = new EbayPage;
    // The order of these calls fixes the page numbers: 0 export data, 1 export run, 2 settings, 3
    // the hidden page, 4 CSV, 5 site, 6 eBay. showPage() and setPageVisible() take these numbers,
    // so a tab inserted in the middle shifts the ones after it.
    PageControl1->addTab(m_data, QStringLiteral("  Export data  "));
    PageControl1->addTab(m_export, QStringLiteral("  Export ...  "));
    PageControl1->addTab(m_settings, QStringLiteral("  Settings  "));
    PageControl1->addTab(m_unusedPage, QString());
    PageControl1->addTab(m_csv, QStringLiteral("  Preparation and/or convert a CSV file ...  "));
    PageControl1->addTab(m_site, QStringLiteral("  Creator of HTML site for selection of spare parts  "));
    PageControl1->addTab(m_ebay, QStringLiteral("  eBay  "));
    // The empty page is hidden, not left out, so it keeps number 3 and the CSV page stays at 4.
    PageControl1->setTabVisible(3, false);

    buildBottomStrip();
    // The controllers are handed the whole window, whose page accessors dereference plain
    // pointers. The pages and the strip therefore have to exist before the first of them is
    // created.
    new ExportRunController(*this, m_state, exportTables());
    new ShopFilesController(*this, m_state);
    new ListImagesController(*this, m_state);
    new CatalogueSqlDumpAction(*this);
    new CsvToolsController(*this);
    new ArticleIdListController(*this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 0);
    box->addWidget(PageControl1, 1);
    box->addWidget(Panel14);
    helpLinks = new HelpLinksWiring(*this);
    // Has to run before FormCreate, so that the settings have the last word. The other way round,
    // a switch saved as off would come back ticked.
    tickGroupingSwitches();

    FormCreate();
}

void TForm7::tickGroupingSwitches() {
    // Every product-group list is designed with its grouping switch ticked; the settings file
    // changes that only when it has the key.
    for (const SelectionListInfo& info : SelectionListTable::all()) {
        if (info.kind != ListKind::ProductGroups || !info.loaderSwitch)
            continue;
        // The search covers all descendants, so a switch on any page is found once the pages sit
        // in the tab widget. A name without a control is passed over.
        if (auto* box = findChild<QAbstractButton*>(QString::fromLatin1(info.loaderSwitch)))
            box->setChecked(true);
    }
}

// Child widgets are deleted by the QWidget base destructor, which runs after the members of this
// class are gone. Code in a child's destructor must not reach back into this window.
TForm7::~TForm7() = default;

void TForm7::buildBottomStrip() {
    Panel14 = make<QWidget>(this, "Panel14");
    // Without this flag a child widget does not paint its own background, and the black set in the
    // palette below would not show.
    Panel14->setAutoFillBackground(true);
    QPalette p = Panel14->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    Panel14->setPalette(p);

    // The labels become named children of the strip. The hand cursor only makes them look
    // clickable: no click is connected in this method.
    auto picture = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* l = make<QLabel>(Panel14, name);
        l->setPixmap(style()->standardIcon(icon).pixmap(24, 24));
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(hint);
        return l;
    };
    Image1 = picture("Image1", QStyle::SP_DriveNetIcon, QStringLiteral("Go to the website of the program"));
    Image3 =
        picture("Image3", QStyle::SP_MessageBoxInformation, QStringLiteral("Installation and features of the program"));
    Image2 = picture("Image2", QStyle::SP_ComputerIcon, QString());
    QLabel* image6 = picture("Image6", QStyle::SP_DesktopIcon, QStringLiteral("Tables for eBay")); // the eBay side wires it
    Label78 = make<QLabel>(Panel14, "Label78", QStringLiteral("Check for new version of program"));
    Label78->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold; text-decoration: underline;"));
    Label78->setCursor(Qt::PointingHandCursor);
    SpeedButton98 = make<QToolButton>(Panel14, "SpeedButton98");
    SpeedButton98->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    SpeedButton98->setToolTip(QStringLiteral("DOWNLOAD NEW VERSION OF PROGRAM"));
    SpeedButton98->setVisible(false);
    Label71 = make<QLabel>(Panel14, "Label71", QStringLiteral(" 0 KB "));
    Label71->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold;"));
    Label71->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // a counter box, not a red bar
    Label71->setVisible(false);

    GroupBox2 = make<QGroupBox>(Panel14, "GroupBox2", QStringLiteral("  Language ...  "));
    GroupBox2->setStyleSheet(
        QStringLiteral("QGroupBox { color: white; } QToolButton { color: white; padding: 2px 8px; }"
                       " QToolButton:checked { color: black; background: #d8d8d8; }"));
    SpeedButton156 = make<QToolButton>(GroupBox2, "SpeedButton156", QStringLiteral("Russian"));
    SpeedButton157 = make<QToolButton>(GroupBox2, "SpeedButton157", QStringLiteral("English"));
    auto* group = new QButtonGroup(this);
    // Exclusive means that pressing one button releases the other, and that a click on the button
    // already down leaves it down. One language is therefore in force at any time.
    group->setExclusive(true);
    for (QToolButton* b : {SpeedButton156, SpeedButton157}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setMinimumWidth(70);
        group->addButton(b);
    }
    // setChecked() does not emit clicked, so this marks English without switching any texts. It
    // also gives windowLanguage() a defined answer while FormCreate runs.
    SpeedButton157->setChecked(true);
    GroupBox2->setLayout(row({SpeedButton156, SpeedButton157}));
    connect(SpeedButton156, &QToolButton::clicked, this, [this] { SpeedButton156Click(); });
    connect(SpeedButton157, &QToolButton::clicked, this, [this] { SpeedButton157Click(); });

    Panel14->setLayout(row({Image1, Image3, Image2, image6, Label78, SpeedButton98, Label71, Item::stretch(), GroupBox2}));
    // The button lies on the images page, but its handler needs the window's file chooser, so it
    // is connected here. This needs m_data to be built already.
    connect(m_data->images->SpeedButton13, &QToolButton::clicked, this, [this] { SpeedButton13Click(); });
}

// This accessor and those after it are defined here, not in the header, because the header only
// forward-declares the page classes and reaching into m_data needs the full type.
TableBrandsPage& TForm7::brandsPage() const {
    return *m_data->brands;
}
TableCarsPage& TForm7::carsPage() const {
    return *m_data->cars;
}
MainTablePartsPage& TForm7::mainPartsPage() const {
    return *m_data->mainParts;
}
TablePartsCrossReferencePage& TForm7::crossReferencePage() const {
    return *m_data->crossReference;
}
TableTreeProductGroupPage& TForm7::treePage() const {
    return *m_data->tree;
}
TableLinkGroupsCarsAndPartsPage& TForm7::groupLinksPage() const {
    return *m_data->groupLinks;
}
LinkedTablePartsPage& TForm7::linkedPartsPage() const {
    return *m_data->linkedParts;
}
LinkedTableCarsPage& TForm7::linkedCarsPage() const {
    return *m_data->linkedCars;
}
TableUsedPartsForCarsPage& TForm7::usedPartsPage() const {
    return *m_usedParts;
}
ExportImagesPage& TForm7::imagesPage() const {
    return *m_data->images;
}
TableSpecificationsPartsPage& TForm7::specificationsPage() const {
    return *m_data->specifications;
}
ExportAdditionalPage& TForm7::additionalPage() const {
    return *m_additional;
}
AdditionalFilterPage& TForm7::additionalFilterPage() const {
    return *m_data->additionalFilter;
}

WindowLanguage TForm7::windowLanguage() const {
    // The button state is the one place where the language is kept. Whatever is not Russian counts
    // as English.
    return SpeedButton156->isChecked() ? WindowLanguage::Russian : WindowLanguage::English;
}

QString TForm7::settingsFilePath() const {
    return ProgramFolder::file(QString::fromLatin1(SettingsKeys::FileName));
}

void TForm7::setTextWindows(TForm1* form1, TForm2* form2, TForm4* form4) {
    // The pointers are only stored, and null is accepted because the text switch skips null
    // windows. Nothing is retitled here: the windows get their texts at the next language switch.
    m_form1 = form1;
    m_form2 = form2;
    m_form4 = form4;
}

void TForm7::logRemovedFiles(const QStringList& paths) {
    ListBoxLog log(m_export->ListBox1);
    logRemovedLeftovers(log, QDateTime::currentDateTime(), windowLanguage(), paths);
}

void TForm7::FormCreate() {
    // Every 8-bit file, the settings file first, is decoded in the code page the file names.
    CodePageSetting::apply(settingsFilePath());

    // The swap batch of a self-update is stale once the program runs again.
    const QString updateBatch = QDir::current().filePath(QStringLiteral("UpdProgrPirundel.bat"));
    if (QFile::exists(updateBatch))
        QFile::remove(updateBatch);
    // The swap script of this platform is written into the program folder, not the current one.
    const QString updateScript = ProgramFolder::file(QString::fromLatin1(SelfUpdate::ScriptName));
    if (QFile::exists(updateScript))
        QFile::remove(updateScript);
    // What killed writes left in the program folder (a settings file lost with its close, a
    // download cut short), in the log the operator finds on the export tab.
    logRemovedFiles(removeProgramFolderLeftovers());

    // Appends to the current title, so FormCreate must run once per window. A second run would
    // show the version twice.
    setWindowTitle(windowTitle() + QStringLiteral("   ver. ") + ProgramVersionText());

    // The database-connection tab of the CSV page appears only when that page asks for it.
    const QList<QTabWidget*> inner = findChildren<QTabWidget*>(QStringLiteral("PageControl5"));
    // The tab is hidden only when exactly one widget carries the name and it has a fourth tab,
    // since index 3 exists only from four tabs on.
    if (inner.size() == 1 && inner.first()->count() > 3)
        inner.first()->setTabVisible(3, false);

    // The session is reset before the settings are loaded, because the load sets the connection
    // string. Clearing it afterwards would lose the stored one.
    m_catalogue.setConnected(false);
    m_settings->showConnectionState(false);
    m_catalogue.setSettingsConnectionString({});

    IniFile ini(settingsFilePath());
    // A file that exists but cannot be loaded is treated like a missing one: the first-start
    // values are shown along with the greeting.
    if (ini.exists() && ini.load()) {
        SettingsBinder(*this, &m_catalogue).load(ini);
        // Cleared after the load, so these two fields start empty whatever the load has put into
        // them.
        m_settings->Edit20->clear();
        m_settings->Edit21->clear();
    } else {
        // The first start: every kept option shows its first-start value from the key table.
        SettingsBinder(*this, &m_catalogue).load(SettingsKeys::firstStartSettings());
        m_services.prompter.message(welcomeText(windowLanguage()), Prompter::Kind::Information);
        PageControl1->setCurrentIndex(2);
    }
}

void TForm7::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program runs the reset steps, so restoring the window does
    // not throw the user back to the first page.
    if (!event->spontaneous())
        FormShow();
}

void TForm7::FormShow() {
    guarded("progress", [this] {
        m_export->resetProgress();
        m_export->Edit1->clear();
    });
    guarded("export localisation", [this] {
        // An empty std::function throws when called, so the hook is tested first. It runs before
        // the window texts are set below.
        if (m_showHook)
            m_showHook();
    });
    guarded("first page", [this] { PageControl1->setCurrentIndex(0); });
    guarded("run flags", [this] {
        // A run under way keeps its flags: the window is only shown again, the run goes on.
        if (tagOf(m_export->SpeedButton3) != -1) {
            setTag(m_export->SpeedButton3, 0);
            setTag(m_export->SpeedButton2, 0);
        }
    });
    guarded("window texts", [this] {
        // Calls the handler directly because setChecked() alone switches no texts. The button is
        // set afterwards, so texts and windowLanguage() agree on English whichever button was down
        // before the show.
        SpeedButton157Click();
        SpeedButton157->setChecked(true);
    });
    guarded("connection state", [this] { m_settings->showConnectionState(m_catalogue.connected()); });
}

bool TForm7::runUnderWay() const {
    // Every long run of the program (the SQL dump, the site, the eBay tables, the shop files and
    // the self-update as much as the runs of this window's buttons) is marked in the one guard.
    if (RunGuard::anyRunning())
        return true;
    // SpeedButton27 (CSV to SQL) is guarded too: closing under it loses the script being written.
    for (const char* name :
         {"SpeedButton3", "SpeedButton215", "SpeedButton29", "SpeedButton162", "SpeedButton56", "SpeedButton27"}) {
        const QList<QWidget*> found = findChildren<QWidget*>(QString::fromLatin1(name));
        // Only the first widget of each name is looked at, and a name without a widget is passed
        // over. One tag of -1 is enough to refuse the close.
        if (!found.isEmpty() && tagOf(found.first()) == -1)
            return true;
    }
    return false;
}

bool TForm7::FormCloseQuery() {
    if (runUnderWay()) {
        m_services.prompter.message(closeRefusedText(windowLanguage()), Prompter::Kind::Warning);
        return false;
    }
    // Saving comes after the check for runs, so a refused close writes nothing. A failed save is
    // reported by saveSettings() but does not hold the window open.
    saveSettings();
    return true;
}

void TForm7::saveSettings() {
    IniFile ini(settingsFilePath());
    // The result is not tested: with no file to read, the save still goes ahead and writes one.
    // The two calls below put their values into ini, and only ini.save() writes the file.
    ini.load();
    SettingsBinder(*this, &m_catalogue).save(ini);
    CodePageSetting::save(ini);
    QString why;
    if (!ini.save(&why))
        m_services.prompter.message(saveFailedText(windowLanguage(), ini.path(), why), Prompter::Kind::Error);
}

void TForm7::closeEvent(QCloseEvent* event) {
    // A new version downloading holds the window for up to its deadline: closing ends the
    // download, and the window stays for the next close.
    if (helpLinks && helpLinks->stopUpdateDownload()) {
        event->ignore();
        return;
    }
    // The signal is sent only after the close has been accepted, so a refused close never
    // announces the end of the program.
    if (FormCloseQuery()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

void TForm7::SpeedButton156Click() {
    // Changes the texts only. On a real click the button is already down, but code that calls this
    // directly must also set the button, as FormShow does for English, or windowLanguage() answers
    // with the old language.
    applyWindowLanguage(WindowLanguage::Russian);
}
void TForm7::SpeedButton157Click() {
    applyWindowLanguage(WindowLanguage::English);
}

void TForm7::applyWindowLanguage(WindowLanguage lang) {
    switchWindowTexts(*this, m_form1, m_form2, m_form4, lang);
}

void TForm7::SpeedButton13Click() {
    // No registry to ask for the program folder of the converter: the dialog starts at home.
    const QString file =
        m_services.fileChooser.openFile(this, QDir::homePath(), QStringLiteral("IrFanView|*view*.exe"));
    // An empty result means that no file was chosen, and the path already in the field stays.
    if (!file.isEmpty())
        m_data->images->Edit12->setText(QDir::toNativeSeparators(file));
}
