/*
 * Turns the site settings page into runs of the site build and looks after the page's pickers and
 * lists. The build button passes the connection and folder checks, takes the run guard, copies the
 * page's choices into a SiteOptions and gives the run window a callback that sets up a
 * WindowSiteContext and a SiteRun on it. The home page button takes the same guard but writes
 * directly, with no run window. WindowSiteHost carries progress, the stop flag and event polling
 * between the build and the windows. The remaining handlers edit the path fields and lists that
 * readSiteOptions later copies.
 */
#include "site/ui/SiteController.h"

#include "catalogue/CatalogueSession.h"
#include "common/ui/GaugeThrottle.h"
#include "common/ui/MainWindowFrame.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/ListBoxLog.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "platform/WorkingSet.h"
#include "run/Clock.h"
#include "run/FileOps.h"
#include "run/RunState.h"
#include "selection/ui/SelectionList.h"
#include "site/SiteContext.h"
#include "site/SiteHomePage.h"
#include "site/SiteRun.h"
#include "site/ui/SiteCreatorPage.h"
#include "site/ui/TForm3.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>

#include <optional>

namespace {

// Rows come out in list order, unticked ones included, so whoever uses the result has to test the
// tick itself.
QList<SiteListItem> itemsOf(const QListWidget* list) {
    QList<SiteListItem> items;
    const int n = SelectionList::count(list);
    for (int i = 0; i < n; ++i)
        items.append({SelectionList::text(list, i), SelectionList::id(list, i), SelectionList::isTicked(list, i)});
    return items;
}

QStringList linesOf(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The two radio buttons are copied separately and the own text is copied whichever is checked;
// choosing between them is left to the reader of the options.
SitePageKindOptions kindOf(const QLineEdit* name, const QListWidget* css, const QListWidget* js, const QCheckBox* create,
                           const QRadioButton* fromList, const QRadioButton* own, const QLineEdit* text) {
    SitePageKindOptions k;
    k.namePage = name->text();
    k.css = linesOf(css);
    k.js = linesOf(js);
    k.keywords = create->isChecked();
    k.keywordsFromList = fromList->isChecked();
    k.keywordsOwnText = own->isChecked();
    k.keywordsText = text->text();
    return k;
}

// The run window and the main window as the build sees them.
class WindowSiteHost : public SiteRunHost {
public:
    // The page is needed for untickIdList alone; the stop flag, step text, memory label and gauge
    // all belong to the run window.
    WindowSiteHost(SiteCreatorPage& page, TForm3& form3) : m_page(page), m_form3(form3), m_gauge(form3.ProgressBar1) {}

    void processEvents() override {
        // A poll per row would cost more than the row; the window gets its messages every few ms.
        if (m_events.isValid() && m_events.elapsed() < 5)
            return;
        // Click handlers run inside this call, so window state such as the stop flag can change
        // between two steps of the build. The timer starts only after the call returns, so time
        // spent in handlers does not count towards the 5 ms: calls 2 and 4 ms after the last poll
        // return at once, one at 6 ms polls again.
        QCoreApplication::processEvents();
        m_events.start();
    }
    // The flag is kept as the tag of the run window's SpeedButton243, a different widget from the
    // page's button of the same name that starts the build.
    int stopFlag() const override { return tagOf(m_form3.SpeedButton243); }
    void setStopFlag(int flag) override { setTag(m_form3.SpeedButton243, flag); }
    void showWorkingSet() override {
        // The label is read by eye: a few refreshes a second show the same as one per step.
        if (m_memory.isValid() && m_memory.elapsed() < 200)
            return;
        // Restarted before the query, so a query that yields no value also waits 200 ms for its
        // next try; the label then keeps its last text.
        m_memory.start();
        if (const std::optional<qint64> kb = workingSetKb())
            m_form3.Label4->setText(QString::number(*kb) + QLatin1Char('K'));
    }
    void showStep(const QString& text) override { m_form3.Label2->setText(text); }
    // The maximum never drops below 1: a step with 0 rows sets 1, one with 250 rows sets 250.
    void setProgressMaximum(int maximum) override { m_gauge.setMaximum(qMax(1, maximum)); }
    void setProgress(int position) override { m_gauge.setValue(position); }
    // Changes the check box only. Options already read for a running build keep their value; the
    // next readSiteOptions sees the change.
    void untickIdList(bool cars) override { (cars ? m_page.CheckBox131 : m_page.CheckBox132)->setChecked(false); }

private:
    SiteCreatorPage& m_page;
    TForm3& m_form3;
    GaugeThrottle m_gauge;
    // Both timers begin unstarted, and isValid() is false until the first start, which lets the
    // first call of each method through without a wait.
    QElapsedTimer m_events;
    QElapsedTimer m_memory;
};

// A build's context as the windows give it: the run window's log and host, the main window's
// catalogue and ids, one clock, and the export tab's log for the range loaders, as in an export run.
class WindowSiteContext {
public:
    // The braces fill SiteContext by position, so this list must follow the order it expects. The
    // host, file operations, clock and export log are this object's own members; the rest comes
    // from the frame and the run window.
    WindowSiteContext(MainWindowFrame& frame, SiteCreatorPage& page, TForm3& form3)
        : m_host(page, form3), m_exportLog(frame.page<ExportRunPage>().ListBox1),
          m_ctx{frame.services().prompter,
                form3.log(),
                m_host,
                frame.catalogue(),
                frame.services().opener,
                m_files,
                m_clock,
                frame.runState().ids,
                {m_exportLog, frame.catalogue().exportCountryId(), firstFieldQuery(frame.catalogue())},
                frame.windowLanguage(),
                QString()} {}

    // Both operators give out the inner context itself, not a copy, so nothing may go on using it
    // after this object is gone.
    SiteContext& operator*() { return m_ctx; }
    SiteContext* operator->() { return &m_ctx; }

private:
    // The order of these members matters: they are constructed from top to bottom, and m_ctx is
    // built from the four above it, so it has to stay last. It is also destroyed first, before the
    // objects it was given.
    WindowSiteHost m_host;
    SystemFileOps m_files;
    SystemClock m_clock;
    ListBoxLog m_exportLog;
    SiteContext m_ctx;
};

// The folder a chooser should start in: the path itself if it is an existing folder, otherwise its
// parent if that exists, otherwise an empty string. With /srv/site present and /srv/site/new
// absent, "/srv/site/new" gives "/srv/site"; with /srv/site absent too, the result is empty.
QString startFolderOf(const QString& path) {
    const QFileInfo info(path.trimmed());
    if (!path.trimmed().isEmpty() && info.absoluteDir().exists())
        return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QString();
}

} // namespace

// A copy by value of the page at the moment of the call. Nothing is checked or converted to a
// number here: texts stay texts, and fields are copied even when the choice they belong to is off.
SiteOptions readSiteOptions(const SiteCreatorPage& p) {
    SiteOptions o;
    o.siteFolder = p.TntEdit20->text();
    o.homePageName = p.Edit76->text();
    o.language = p.ComboBox11->currentText();
    o.charset = p.ComboBox12->currentText();
    o.iconPath = p.Edit59->text();
    o.backToBrand = p.Edit51->text();
    o.backToModel = p.Edit56->text();
    o.backToType = p.Edit58->text();
    o.upToTree = p.Edit67->text();
    // In each of the four calls the style-sheet list comes before the script list, whatever their
    // numbers: the home page has ListBox4 for styles and ListBox2 for scripts. The constructor's
    // wireAssetList calls use the same pairing through their last argument, and both places must
    // agree.
    o.kind(SitePageKind::Home) =
        kindOf(p.TntEdit2, p.ListBox4, p.ListBox2, p.CheckBox134, p.RadioButton37, p.RadioButton38, p.TntEdit13);
    o.kind(SitePageKind::Models) =
        kindOf(p.TntEdit1, p.ListBox3, p.ListBox5, p.CheckBox136, p.RadioButton53, p.RadioButton54, p.TntEdit14);
    o.kind(SitePageKind::Types) =
        kindOf(p.TntEdit3, p.ListBox6, p.ListBox7, p.CheckBox148, p.RadioButton55, p.RadioButton56, p.TntEdit15);
    o.kind(SitePageKind::Parts) =
        kindOf(p.TntEdit4, p.ListBox8, p.ListBox9, p.CheckBox149, p.RadioButton57, p.RadioButton58, p.TntEdit16);
    o.carBrands = itemsOf(p.TntCheckListBox35);
    o.partBrands = itemsOf(p.TntCheckListBox36);
    o.groups = itemsOf(p.TntCheckListBox37);
    // The first checked button wins, and All is the fallback, so it also results when neither of
    // the two is checked.
    o.carKind = p.RadioButton33->isChecked()   ? SiteCarKind::Passenger
                : p.RadioButton34->isChecked() ? SiteCarKind::Commercial
                                               : SiteCarKind::All;
    o.onlyListedCars = p.CheckBox131->isChecked();
    o.carListPath = p.Edit77->text();
    o.onlyListedParts = p.CheckBox132->isChecked();
    o.partListPath = p.Edit78->text();
    o.oneColumn = p.RadioButton35->isChecked();
    o.columns = p.Edit44->text();
    o.logos = p.CheckBox108->isChecked();
    o.logoFolder = p.Edit45->text();
    o.logoExtension = p.Edit48->text();
    o.modelHeader = p.TntEdit5->text();
    o.modelFromHeader = p.TntEdit6->text();
    o.modelToHeader = p.TntEdit7->text();
    o.typeCc = p.CheckBox111->isChecked();
    o.typeHp = p.CheckBox112->isChecked();
    o.typeKw = p.CheckBox113->isChecked();
    o.typeBody = p.CheckBox114->isChecked();
    o.typeTechInfo = p.CheckBox115->isChecked();
    o.typeHeader = p.TntEdit11->text();
    o.typeFromHeader = p.TntEdit9->text();
    o.typeToHeader = p.TntEdit8->text();
    o.bodyHeader = p.TntEdit12->text();
    o.techInfoHeader = p.TntEdit17->text();
    o.partEan = p.CheckBox120->isChecked();
    o.partTerms = p.CheckBox121->isChecked();
    o.partCriteria = p.CheckBox122->isChecked();
    o.buyLink = p.CheckBox137->isChecked();
    o.pictures = p.CheckBox125->isChecked();
    // RadioButton41, 42 and 43 give 1, 2 and 3 in that order; 0 stands for none of them being
    // checked.
    o.partOrder = p.RadioButton41->isChecked()   ? 1
                  : p.RadioButton42->isChecked() ? 2
                  : p.RadioButton43->isChecked() ? 3
                                                 : 0;
    o.codeHeader = p.Edit60->text();
    o.brandHeader = p.Edit61->text();
    o.nameHeader = p.Edit62->text();
    o.eanHeader = p.Edit66->text();
    o.termsHeader = p.Edit64->text();
    o.infoHeader = p.Edit63->text();
    o.buyTarget = p.ComboBox7->currentText();
    o.buyAddress = p.TntEdit10->text();
    // Four parts of the buy link follow, each a flag with its own separator; a separator is copied
    // even when its part is not ticked.
    o.buyArtId = p.CheckBox140->isChecked();
    o.buyArtIdSeparator = p.Edit72->text();
    o.buyBrand = p.CheckBox142->isChecked();
    o.buyBrandSeparator = p.Edit92->text();
    o.buyCode = p.CheckBox143->isChecked();
    o.buyCodeSeparator = p.Edit69->text();
    o.buyHex = p.CheckBox147->isChecked();
    o.buyHexSeparator = p.Edit65->text();
    o.defaultPicture = p.Edit57->text();
    o.pictureExtension = p.Edit73->text();
    o.pictureFolders = linesOf(p.ListBox12);
    return o;
}

// Being a child of the frame widget, the controller is deleted with it. The frame and run window
// are held by reference, so both must outlive the controller.
SiteController::SiteController(MainWindowFrame& frame, TForm3& form3, const QString& helpUrl)
    : QObject(&frame.frameWidget()), m_frame(frame), m_page(frame.page<SiteCreatorPage>()), m_form3(form3),
      m_helpUrl(helpUrl) {
    setObjectName(QStringLiteral("SiteController"));
    m_form3.attachTo(frame);
    SiteCreatorPage& p = m_page;
    // The inner lambda takes no argument, which drops the bool that clicked sends and lets
    // handlers without parameters be used. The method pointer is captured by copy because it is
    // called long after this helper has returned.
    auto on = [this](QToolButton* b, void (SiteController::*f)()) {
        connect(b, &QToolButton::clicked, this, [this, f] { (this->*f)(); });
    };
    on(p.SpeedButton243, &SiteController::SpeedButton243Click);
    on(p.SpeedButton176, &SiteController::SpeedButton176Click);
    on(p.SpeedButton181, &SiteController::SpeedButton181Click);
    on(p.SpeedButton244, &SiteController::SpeedButton244Click);
    on(p.SpeedButton242, &SiteController::SpeedButton242Click);
    on(p.SpeedButton179, &SiteController::SpeedButton179Click);
    on(p.SpeedButton317, &SiteController::SpeedButton317Click);
    on(p.SpeedButton318, &SiteController::SpeedButton318Click);
    on(p.SpeedButton224, &SiteController::SpeedButton224Click);
    on(p.SpeedButton315, &SiteController::SpeedButton315Click);
    on(p.SpeedButton222, &SiteController::SpeedButton222Click);
    on(p.SpeedButton314, &SiteController::SpeedButton314Click);
    // The buttons are passed as pick, add, remove, open. All four have the same type and their
    // numbers follow no order, so a swapped pair would still compile.
    wireAssetList(p.ListBox4, p.Edit46, p.SpeedButton194, p.SpeedButton195, p.SpeedButton192, p.SpeedButton182, true);
    wireAssetList(p.ListBox2, p.Edit47, p.SpeedButton184, p.SpeedButton185, p.SpeedButton183, p.SpeedButton186, false);
    wireAssetList(p.ListBox3, p.Edit52, p.SpeedButton189, p.SpeedButton190, p.SpeedButton188, p.SpeedButton191, true);
    wireAssetList(p.ListBox5, p.Edit53, p.SpeedButton196, p.SpeedButton197, p.SpeedButton193, p.SpeedButton198, false);
    wireAssetList(p.ListBox6, p.Edit54, p.SpeedButton200, p.SpeedButton201, p.SpeedButton199, p.SpeedButton202, true);
    wireAssetList(p.ListBox7, p.Edit55, p.SpeedButton204, p.SpeedButton205, p.SpeedButton203, p.SpeedButton206, false);
    wireAssetList(p.ListBox8, p.Edit49, p.SpeedButton207, p.SpeedButton208, p.SpeedButton187, p.SpeedButton209, true);
    wireAssetList(p.ListBox9, p.Edit50, p.SpeedButton211, p.SpeedButton212, p.SpeedButton210, p.SpeedButton213, false);
    // QLabel has no clicked signal, so these four are served by eventFilter. A label added here
    // also needs its own branch there.
    for (QLabel* link : {p.Label152, p.Label154, p.Label155, p.Image5}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
    p.DirectoryListBox1->installEventFilter(this);

    // The drives are the mounted file systems; the folder list starts at the working folder.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && p.DriveComboBox1->findText(volume.rootPath()) < 0)
            p.DriveComboBox1->addItem(volume.rootPath());
    // textActivated is sent only when the user picks an entry, so the setCurrentIndex call in
    // showDirectory does not come back here and start a loop.
    connect(p.DriveComboBox1, &QComboBox::textActivated, this, [this](const QString& root) { showDirectory(root); });
    // toString() yields a string of its own, so the path stays valid when showDirectory clears the
    // list and deletes the clicked item.
    connect(p.DirectoryListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showDirectory(item->data(Qt::UserRole).toString()); });
    // Has to come after the drives are filled in, since showDirectory looks up the folder's root
    // among them.
    showDirectory(QDir::currentPath());
}

// Mouse releases are acted on and then still passed to the base class; only the plus key in the
// folder list is consumed.
bool SiteController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_page.Label152)
            Label152Click();
        else if (watched == m_page.Label154)
            Label154Click();
        else if (watched == m_page.Label155)
            Label155Click();
        else if (watched == m_page.Image5)
            Image5Click();
    }
    // Comparing the typed text instead of a key code accepts the plus of the main keyboard and of
    // the number pad alike. Returning true keeps the list from using the character for its own
    // search by typing.
    if (event->type() == QEvent::KeyPress && watched == m_page.DirectoryListBox1 &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        SpeedButton224Click();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// On false the user has already been told and moved to page 2, so callers simply return.
bool SiteController::connectedOrSettings() {
    if (m_frame.catalogue().connected())
        return true;
    m_frame.services().prompter.message(pickText(m_frame.windowLanguage(),
                                                 QStringLiteral("Нет подключения к базе запчастей !"),
                                                 QStringLiteral("No connection to the database of spare parts !")));
    m_frame.showPage(2);
    return false;
}

// Meant for the moment after a ScopedRun has failed to become active, when RunGuard::current() can
// name the run in the way. Both language texts need their %1 for that name.
void SiteController::refuseStart() {
    m_frame.services().prompter.message(
        pickText(m_frame.windowLanguage(), QStringLiteral("Сейчас идёт другой процесс (%1): дождитесь его окончания !"),
                 QStringLiteral("Another process is under way (%1): wait for it to end !"))
            .arg(RunGuard::current()),
        Prompter::Kind::Warning);
}

// The checks come before the guard, so a refused click never holds it, and each failure shows its
// own message and leaves the page as it was.
void SiteController::SpeedButton243Click() {
    if (!connectedOrSettings())
        return;
    const WindowLanguage lang = m_frame.windowLanguage();
    Prompter& prompter = m_frame.services().prompter;
    const QString folder = m_page.TntEdit20->text().trimmed();
    if (folder.isEmpty()) {
        prompter.message(pickText(lang, QStringLiteral("Не указан путь к папке создания сайта !"),
                                  QStringLiteral("Unknown path to create of site !")));
        return;
    }
    // isDir() is false for a missing path and for a plain file alike, so the site folder must
    // exist before the build starts.
    if (!QFileInfo(folder).isDir()) {
        prompter.message(pickText(lang, QStringLiteral("Не найдена указанная папка !"),
                                  QStringLiteral("Unable to find the specified folder !")));
        return;
    }
    // Lives until the function returns, and so covers the whole of showAndRun; the early return
    // below applies when another run already holds the guard.
    ScopedRun guard(QStringLiteral("site"));
    if (!guard.active()) {
        refuseStart();
        return;
    }
    // Read once, before the run window opens. The build handles window events while it works, so
    // the page could change meanwhile; the build keeps this copy.
    const SiteOptions options = readSiteOptions(m_page);
    // The context is created inside the callback, so each run gets fresh poll timers and its own
    // clock. It is declared before the SiteRun that refers to it and therefore outlives it.
    m_form3.run = [&] {
        WindowSiteContext ctx(m_frame, m_page, m_form3);
        SiteRun run(*ctx, options);
        // The returned End is not used: completed or ended early, the callback just returns to the
        // run window.
        run.GenerateSite();
    };
    m_form3.showAndRun();
    // The callback refers to this function's local options, so it must not remain in the run
    // window once the function has returned.
    m_form3.run = nullptr;
}

// Takes the same guard as the site build under another name, so the two cannot run at once. The
// run window is not shown, though the context still uses its log and labels.
void SiteController::SpeedButton176Click() {
    if (!connectedOrSettings())
        return;
    ScopedRun guard(QStringLiteral("site home page"));
    if (!guard.active()) {
        refuseStart();
        return;
    }
    WindowSiteContext ctx(m_frame, m_page, m_form3);
    // Only SiteError becomes a message box. Any other exception passes through, and the guard and
    // context are released as the stack unwinds.
    try {
        SiteHomePage::write(*ctx, readSiteOptions(m_page));
    } catch (const SiteError& e) {
        ctx->prompter.message(e.message(), Prompter::Kind::Error);
    }
}

void SiteController::chooseFolder(QLineEdit* edit) {
    const QString title = pickText(m_frame.windowLanguage(), QStringLiteral("Выберите каталог"),
                                   QStringLiteral("Choose a directory"));
    const QString folder =
        m_frame.services().fileChooser.chooseFolder(&m_frame.frameWidget(), title, startFolderOf(edit->text()));
    // An empty result leaves the field untouched.
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
}

// clearFolder decides only where the chooser starts: with an empty folder or with the last one
// used. The picked file's folder is remembered either way, so after a style sheet chosen from
// /srv/css the next id list chooser starts in /srv/css.
void SiteController::chooseFile(QLineEdit* edit, const QString& filter, bool clearFolder) {
    const QString start = clearFolder ? QString() : m_lastFolder;
    const QString file = m_frame.services().fileChooser.openFile(&m_frame.frameWidget(), start, filter);
    if (file.isEmpty())
        return;
    m_lastFolder = QFileInfo(file).absolutePath();
    edit->setText(QDir::toNativeSeparators(file));
}

namespace {
// Labels and patterns alternate between the bars, so a further picture type needs both parts in
// both languages.
QString pictureFilter(WindowLanguage lang) {
    return pickText(lang, QStringLiteral("Рисунки (JPEG)|*.jpg|Рисунки (PNG)|*.png|Рисунки (GIF)|*.gif"),
                    QStringLiteral("Images (JPEG)|*.jpg|Images (PNG)|*.png|Images (GIF)|*.gif"));
}
QString allFilesFilter(WindowLanguage lang) {
    return pickText(lang, QStringLiteral("Все файлы (*.*)|*.*"), QStringLiteral("All files (*.*)|*.*"));
}
} // namespace

void SiteController::SpeedButton181Click() {
    chooseFolder(m_page.Edit45);
}

void SiteController::SpeedButton244Click() {
    chooseFolder(m_page.TntEdit20);
}

void SiteController::SpeedButton242Click() {
    chooseFile(m_page.Edit59, pictureFilter(m_frame.windowLanguage()), true);
}

void SiteController::SpeedButton179Click() {
    chooseFile(m_page.Edit57, pictureFilter(m_frame.windowLanguage()), true);
}

// The two id list pickers pass false and so start in the folder of the last picked file, unlike
// the picture and asset pickers.
void SiteController::SpeedButton317Click() {
    chooseFile(m_page.Edit77, allFilesFilter(m_frame.windowLanguage()), false);
}

void SiteController::SpeedButton318Click() {
    chooseFile(m_page.Edit78, allFilesFilter(m_frame.windowLanguage()), false);
}

// Ties four buttons to one list and its path field. The lambdas outlive this call, so they capture
// the widget pointers by value; capturing the parameters by reference would leave them dangling.
void SiteController::wireAssetList(QListWidget* list, QLineEdit* edit, QToolButton* pick, QToolButton* add,
                                   QToolButton* remove, QToolButton* open, bool css) {
    connect(pick, &QToolButton::clicked, this, [this, edit, css] {
        const QString filter = css ? pickText(m_frame.windowLanguage(), QStringLiteral("Файл каскадных стилей (*.css)|*.css"),
                                              QStringLiteral("Cascading style sheet file (*.css)|*.css"))
                                   : QStringLiteral("Java script file (*.js)|*.js");
        chooseFile(edit, filter, true);
    });
    // Takes whatever the field holds, picked or typed, and skips a blank one. Repeated paths are
    // accepted, and linesOf later returns the rows in the order they were added.
    connect(add, &QToolButton::clicked, this, [list, edit] {
        const QString path = edit->text().trimmed();
        if (!path.isEmpty())
            list->addItem(path);
    });
    connect(remove, &QToolButton::clicked, this, [this, list] {
        QListWidgetItem* item = list->currentItem();
        // A list can have a current item that is not selected, so both are tested; otherwise the
        // question could concern a row the user does not see highlighted.
        if (!item || !item->isSelected())
            return;
        // takeItem only detaches the row and passes its ownership to the caller, hence the delete.
        if (m_frame.services().prompter.askYesNo(pickText(m_frame.windowLanguage(),
                                                          QStringLiteral("Удалить выбранную позицию ?"),
                                                          QStringLiteral("Deleting the selected position ?"))))
            delete list->takeItem(list->row(item));
    });
    connect(open, &QToolButton::clicked, this, [this, list] {
        QListWidgetItem* item = list->currentItem();
        if (!item || !item->isSelected())
            return;
        if (m_frame.services().prompter.askYesNo(pickText(m_frame.windowLanguage(),
                                                          QStringLiteral("Открыть для редактирования указанный файл ?"),
                                                          QStringLiteral("Opening for editing the selected file ?"))))
            m_frame.services().opener.openFile(item->text());
    });
}

// A folder that does not exist returns before the list is cleared, so the previous listing stays
// in place.
void SiteController::showDirectory(const QString& folder) {
    QListWidget* list = m_page.DirectoryListBox1;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    list->clear();
    QStringList chain;
    // Climbs from the folder to the root, where cdUp() fails and ends the loop. Prepending puts
    // the root first: /srv/www gives "/", "/srv", "/srv/www".
    for (QDir up(dir.absolutePath());; ) {
        chain.prepend(up.absolutePath());
        if (!up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // The root has no file name of its own, so it is shown by its full path.
        const QString name = depth == 0 ? path : QFileInfo(path).fileName();
        // Giving the list as parent appends the item to it. The text is only for display, indented
        // by two spaces a level, so the real path goes into UserRole, where the handlers read it.
        // For /srv/www the row "www" has depth 2 and 4 spaces, and its sub-folders get 6.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, list);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    // Selects the opened folder itself. This has to happen before the sub-folders are added, while
    // that folder is still the last row.
    list->setCurrentRow(list->count() - 1);
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), list);
        item->setData(Qt::UserRole, sub.absoluteFilePath());
    }
    const QString root = chain.value(0);
    const int drive = m_page.DriveComboBox1->findText(root);
    if (drive >= 0)
        m_page.DriveComboBox1->setCurrentIndex(drive);
}

// Ignores case, so "Pics" and "pics" count as one folder. Separators are compared literally, so
// callers convert the path with toNativeSeparators first, as the stored rows were.
bool SiteController::listHolds(const QString& path) const {
    const QListWidget* list = m_page.ListBox12;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void SiteController::SpeedButton224Click() {
    QListWidget* dirs = m_page.DirectoryListBox1;
    QListWidget* list = m_page.ListBox12;
    QListWidgetItem* selected = dirs->currentItem();
    if (dirs->count() == 0 || !selected)
        return;
    const QString path = QDir::toNativeSeparators(selected->data(Qt::UserRole).toString());
    // Its own loop instead of listHolds, because the row number is needed: a folder already in the
    // list is selected there, not added again.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(path, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(i);
            return;
        }
    list->addItem(path);
}

// Adds every row after the current one, leaving out the current one itself. With the opened folder
// current, these are its direct sub-folders. With rows "/", "/srv", "/srv/www", "/srv/www/a" and
// "/srv" current, both /srv/www and /srv/www/a are added. On the last row there is nothing to add.
void SiteController::SpeedButton315Click() {
    QListWidget* dirs = m_page.DirectoryListBox1;
    const int row = dirs->currentRow();
    if (dirs->count() == 0 || row < 0 || row == dirs->count() - 1)
        return;
    for (int i = row + 1; i < dirs->count(); ++i) {
        const QString path = QDir::toNativeSeparators(dirs->item(i)->data(Qt::UserRole).toString());
        if (!listHolds(path))
            m_page.ListBox12->addItem(path);
    }
}

void SiteController::SpeedButton222Click() {
    QListWidget* list = m_page.ListBox12;
    const int row = list->currentRow();
    if (row < 0 || list->count() == 0)
        return;
    delete list->takeItem(row);
    // Keeps a row current so that repeated clicks remove one folder after another. Removing row 0
    // of 3 leaves row 0 current, now the next folder; removing row 2 of 3 gives qMin(2, 1), the
    // new last row.
    if (list->count() > 0)
        list->setCurrentRow(qMin(row, list->count() - 1));
    else
        list->setCurrentRow(-1);
}

void SiteController::SpeedButton314Click() {
    if (m_page.ListBox12->count() == 0)
        return;
    if (m_frame.services().prompter.askYesNo(
            pickText(m_frame.windowLanguage(), QStringLiteral("Очистить список ?"), QStringLiteral("Clear list ?"))))
        m_page.ListBox12->clear();
}

// The export list belongs to another page, so it is looked up by object name across the whole
// frame. If it is not found, page 0 has still been shown.
void SiteController::showExportItem(int item) {
    m_frame.showPage(0);
    const QList<QListWidget*> lists =
        m_frame.frameWidget().findChildren<QListWidget*>(QStringLiteral("CheckListBox1"));
    if (lists.isEmpty())
        return;
    QListWidget* list = lists.first();
    // The option page follows the current row; setting the same row again would not show it.
    if (list->currentRow() == item)
        list->setCurrentRow(-1);
    list->setCurrentRow(item);
}

void SiteController::Label152Click() {
    showExportItem(1);
}

void SiteController::Label154Click() {
    showExportItem(2);
}

// Goes one level deeper than the other two links: after the export item is shown, the second tab
// of PageControl26 is opened, if such a widget exists.
void SiteController::Label155Click() {
    showExportItem(12);
    const QList<QTabWidget*> tabs = m_frame.frameWidget().findChildren<QTabWidget*>(QStringLiteral("PageControl26"));
    if (!tabs.isEmpty())
        tabs.first()->setCurrentIndex(1);
}

// With no help address set, the click does nothing.
void SiteController::Image5Click() {
    if (!m_helpUrl.isEmpty())
        m_frame.services().opener.openUrl(m_helpUrl);
}
