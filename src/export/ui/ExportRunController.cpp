/*
 * Turns clicks on the Export tab and the filter page into export runs, folder and file choices and
 * a diagnostics log. A start copies the window's settings into one options object, wraps the tab's
 * widgets as log, progress and run control, and gives them to an ExportRun that lives for that
 * click. Start and stop share no member for the run state: each builds a control over the same two
 * buttons, and the state travels through those. The remaining handlers write paths into edit
 * fields for a later start to read, or keep two rows of the table list ticked alike.
 */
#include "export/ui/ExportRunController.h"

#include "common/ui/WidgetEvents.h"
#include "export/ui/ExportOptionsPage.h"
#include "export/ui/ExportPageViews.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/IdWindowReader.h"
#include "common/HelpLinks.h"
#include "common/ProgramVersion.h"
#include "common/ui/MainWindowFrame.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/ListBoxLog.h"
#include "export/ui/WindowExportContext.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"
#include "run/ExportLog.h"
#include "run/Progress.h"
#include "run/RunControl.h"
#include "run/RunState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

#include <optional>

namespace {

// The data-access layer's version as the diagnostics log names it; none without a connection.
QString dataAccessVersion(CatalogueSession& catalogue) {
    // A blank connection string is answered here, before connection() is called at all.
    if (catalogue.dataSet().connectionString().trimmed().isEmpty())
        return QStringLiteral("undefined version");
    // connection() is called only to see whether it throws; its result is dropped. The version in
    // the text is that of the Qt library loaded at run time, not one asked from the driver or the
    // server.
    try {
        catalogue.connection();
        return QStringLiteral("QODBC ") + QString::fromLatin1(qVersion());
    } catch (...) {
        return QStringLiteral("undefined version");
    }
}

// The working set of this process in KB (VmRSS), nothing when the counters cannot be read.
std::optional<qint64> workingSetKb() {
    // Where there is no /proc file system the open fails and the caller leaves the memory line
    // out.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Files under /proc report a size of 0, so the loop ends on an empty read instead of trusting
    // the size. A blank line would still hold its newline and not end it.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("VmRSS:"))
            continue;
        // "VmRSS:   51200 kB" loses its first 6 characters, simplifies to "51200 kB" and splits
        // into "51200" and "kB", giving 51200. value() yields an empty array for a missing part,
        // so a cut-off line fails the checks below instead of reading past the list.
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (ok && parts.value(1) == "kB")
            return kb;
        return std::nullopt;
    }
    return std::nullopt;
}

// The folder a chooser opens in. With /data present, "/data" gives /data itself, while
// "/data/list.txt" gives /data whether or not the file exists. Blank text, or a path whose parent
// folder is missing, gives the home folder.
QString startFolderOf(const QString& path) {
    const QFileInfo info(path.trimmed());
    if (!path.trimmed().isEmpty() && info.absoluteDir().exists())
        return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDir::homePath();
}

} // namespace

ExportRunOptions readExportRunOptions(const MainWindowFrame& w) {
    ExportRunOptions o;
    const QListWidget* list = w.page<DataForExportPage>().CheckListBox1;
    // The row number is the item number, so the list must hold its rows in the order of the item
    // constants. A row that does not exist counts as not ticked.
    for (int i = 0; i < ExportItemCount; ++i)
        o.ticked[size_t(i)] = list->item(i) && list->item(i)->checkState() == Qt::Checked;
    // The country has to be stored before the option pages are asked below: the linked-table pages
    // copy it from this same object into their own options.
    o.connected = w.catalogue().connected();
    o.exportCountryId = w.catalogue().exportCountryId();
    o.exportLanguageId = w.catalogue().exportLanguageId();
    const AdditionalFilterPage& filter = w.page<AdditionalFilterPage>();
    o.onlyListedCars = filter.CheckBox135->isChecked();
    o.carListPath = filter.Edit79->text();
    o.onlyListedParts = filter.CheckBox138->isChecked();
    o.partListPath = filter.Edit80->text();
    // ExportOptionsPage is no QObject, so findChildren() cannot search for it directly; all
    // widgets are walked and each is tested by a cast. A new option page is picked up by deriving
    // from the interface and sitting inside the window.
    for (const QWidget* child : w.frameWidget().findChildren<QWidget*>())
        if (const auto* page = dynamic_cast<const ExportOptionsPage*>(child))
            page->readOptions(o);
    return o;
}

// The frame widget owns the controller, and the pages must already exist because their buttons are
// connected here. With this as the context object, the connections end when the controller is
// destroyed.
ExportRunController::ExportRunController(MainWindowFrame& window, RunState& state, std::vector<ExportRunEntry> entries)
    : QObject(&window.frameWidget()), m_w(window), m_state(state), m_entries(std::move(entries)) {
    setObjectName(QStringLiteral("ExportRunController"));
    ExportRunPage& page = m_w.page<ExportRunPage>();
    DataForExportPage& data = m_w.page<DataForExportPage>();
    AdditionalFilterPage& filter = m_w.page<AdditionalFilterPage>();
    connect(page.SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(page.SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(page.SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(page.SpeedButton138, &QToolButton::clicked, this, [this] { SpeedButton138Click(); });
    connect(page.SpeedButton34, &QToolButton::clicked, this, [this] { SpeedButton34Click(); });
    connect(filter.SpeedButton319, &QToolButton::clicked, this, [this] { SpeedButton319Click(); });
    connect(filter.SpeedButton322, &QToolButton::clicked, this, [this] { SpeedButton322Click(); });
    // itemChanged also fires for ticks set by code and for changes other than the tick, so the
    // handler compares the states itself.
    connect(data.CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(item); });
    filter.Label157->setCursor(Qt::PointingHandCursor);
    filter.Label159->setCursor(Qt::PointingHandCursor);
    onClick(filter.Label157, this, [this] { Label157Click(); });
    onClick(filter.Label159, this, [this] { Label159Click(); });
}

void ExportRunController::SpeedButton3Click() {
    ExportRunPage& page = m_w.page<ExportRunPage>();
    DataForExportPage& data = m_w.page<DataForExportPage>();
    // The settings are taken before anything of the run is built, so what follows works on this
    // copy.
    ExportRunOptions options = readExportRunOptions(m_w);

    ListBoxLog log(page.ListBox1);
    ExportPageProgress progress(page);
    // The start and stop buttons carry the run state; the widgets in braces are the further ones
    // handed over for the time of the run.
    TagRunControl control(page.SpeedButton3, page.SpeedButton2,
                          {page.SpeedButton4, page.Edit1, data.Notebook1, data.CheckListBox1});
    // Unlike the options, the equal-sign box is passed as a function, so its state is read at each
    // call and not fixed at the start. The context refers to log, progress and control, which is
    // why they are declared before it and destroyed after it.
    WindowExportContext ctx(m_w, m_state,
                            {log, progress, control, ProgramFolder::path(), page.Edit1->text(),
                             [&page] { return page.CheckBox106->isChecked(); }});
    // A query set through setRangeQuery() wins; otherwise one is made for the session as it is at
    // this start.
    const FirstFieldQuery rangeQuery = m_rangeQuery ? m_rangeQuery : firstFieldQuery(m_w.catalogue());
    ctx->catalogueReaders = m_w.catalogue().readers();

    ExportRun run(*ctx, rangeQuery, m_entries);
    // Lists that did not load untick their boxes, and item 12 when neither stays.
    run.selectionChanged = [this, &data](const ExportRunOptions& o) {
        AdditionalFilterPage& filter = m_w.page<AdditionalFilterPage>();
        filter.CheckBox135->setChecked(o.onlyListedCars);
        filter.CheckBox138->setChecked(o.onlyListedParts);
        // A change of this tick also reaches CheckListBox1ClickCheck(), which finds no partner for
        // the row and leaves the others alone.
        if (QListWidgetItem* item = data.CheckListBox1->item(ItemOnlySpecified))
            item->setCheckState(o.isTicked(ItemOnlySpecified) ? Qt::Checked : Qt::Unchecked);
    };
    // Only a missing connection changes the page; after any other result the user stays where they
    // are.
    if (run.run(options) == ExportRun::Result::NotConnected)
        m_w.showPage(2);
}

void ExportRunController::SpeedButton2Click() {
    ExportRunPage& page = m_w.page<ExportRunPage>();
    // A second control over the same two buttons sees the state of the run that
    // SpeedButton3Click() started, though that one's control is a local there.
    TagRunControl control(page.SpeedButton3, page.SpeedButton2);
    // Stopping is a request that the run has to notice, not an abort. A click while nothing runs
    // leaves no request behind.
    if (control.running())
        control.setStopRequested(true);
}

void ExportRunController::SpeedButton4Click() {
    ExportRunPage& page = m_w.page<ExportRunPage>();
    const QString title = (m_w.windowLanguage() == WindowLanguage::Russian) ? QStringLiteral("Выберите каталог")
                                                                            : QStringLiteral("Choose a directory");
    const QString folder =
        m_w.services().fileChooser.chooseFolder(&m_w.frameWidget(), title, startFolderOf(page.Edit1->text()));
    // An empty result means that no folder was chosen, and the old path stays.
    if (!folder.isEmpty())
        page.Edit1->setText(QDir::toNativeSeparators(folder));
}

void ExportRunController::SpeedButton138Click() {
    QListWidget* list = m_w.page<ExportRunPage>().ListBox1;
    try {
        const QString adoVersion = dataAccessVersion(m_w.catalogue());
        QStringList lines{QStringLiteral("Version program : ") + ProgramVersionText(),
                          QStringLiteral("MDAC version : ") + adoVersion};
        // Without a readable working set the log simply has one line less.
        if (const std::optional<qint64> kb = workingSetKb())
            lines << QStringLiteral("Memory: Working Set ") + QString::number(*kb) + QLatin1Char('K');
        // An empty list takes the lines in their order. In a filled one each line goes to the top,
        // so they end up reversed: above an existing line A stand the memory line, the MDAC line,
        // the program version and then A.
        if (list->count() == 0)
            list->addItems(lines);
        else
            for (const QString& line : lines)
                list->insertItem(0, line);
    } catch (...) {
        // The log is saved and opened in any case.
    }

    QByteArray text;
    // Each entry, the last included, ends with a carriage return and line feed. The text is
    // converted to the 8-bit code page first, so the size compared below is in bytes.
    for (int i = 0; i < list->count(); ++i)
        text += toAnsi(list->item(i)->text()) + "\r\n";
    const QString path = ProgramFolder::file(QStringLiteral("LogVelkoran.txt"));
    SaveFile file(path);
    file.setDirectWriteFallback(true);
    // Opening, a full write and the commit must succeed in that order, and the first failure ends
    // the chain. A short write counts as a failure too, and the file is opened for viewing only
    // after the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        m_w.services().prompter.message(pickText(m_w.windowLanguage(),
                                                 QStringLiteral("Не удалось сохранить файл \"%1\": %2"),
                                                 QStringLiteral("The file \"%1\" could not be saved: %2"))
                                            .arg(QDir::toNativeSeparators(path), file.errorString()),
                                        Prompter::Kind::Error);
        return;
    }
    m_w.services().opener.openFile(path);
}

QString ExportRunController::listSeparatorPictureUrl() {
    // The two parts are joined as they are, so siteAddress() has to end with a slash.
    return HelpLinks().siteAddress() + QStringLiteral("images/list-separator.png");
}

void ExportRunController::SpeedButton34Click() {
    const QChar quote(u'"');
    const QChar cr(13);
    const QString text =
        (m_w.windowLanguage() == WindowLanguage::Russian)
            ? QStringLiteral("Если у вас неверно отображается таблица (значения таблицы не помещены в ячейки),") + cr +
                  QStringLiteral("тогда вам нужно изменить значение ") + quote +
                  QStringLiteral("разделитель элементов списка") + quote + QStringLiteral(" на знак [;] !")
            : QStringLiteral("If for you incorrectly displays a table (values of table are not placed in a cell of "
                             "row),") +
                  cr + QStringLiteral("then you need to change the value ") + quote + QStringLiteral("list separator") +
                  quote + QStringLiteral(" on the symbol [;] !");
    m_w.services().prompter.message(text);
    m_w.services().opener.openUrl(listSeparatorPictureUrl());
}

// Shared by both id-list buttons. Only the path goes into the field; the list itself is not opened
// here, and a cancelled choice keeps the former path.
void ExportRunController::chooseIdList(QLineEdit* edit) {
    const QString filter = (m_w.windowLanguage() == WindowLanguage::English) ? QStringLiteral("All files (*.*)|*.*")
                                                                             : QStringLiteral("Все файлы (*.*)|*.*");
    const QString file = m_w.services().fileChooser.openFile(&m_w.frameWidget(), startFolderOf(edit->text()), filter);
    if (!file.isEmpty())
        edit->setText(QDir::toNativeSeparators(file));
}

void ExportRunController::SpeedButton319Click() {
    chooseIdList(m_w.page<AdditionalFilterPage>().Edit79);
}

void ExportRunController::SpeedButton322Click() {
    chooseIdList(m_w.page<AdditionalFilterPage>().Edit80);
}

void ExportRunController::showTableItem(int item) {
    DataForExportPage& data = m_w.page<DataForExportPage>();
    data.CheckListBox1->setCurrentRow(item);
    // Selecting a row by code is no click for Qt, so the page's click handler is called by hand
    // after the row is current.
    data.CheckListBox1Click();
}

void ExportRunController::Label157Click() {
    showTableItem(ItemTableCars);
}

void ExportRunController::Label159Click() {
    showTableItem(ItemMainTableParts);
}

void ExportRunController::CheckListBox1ClickCheck(QListWidgetItem* item) {
    // Setting the partner's tick below sends itemChanged again, which enters this method a second
    // time before the first call has ended; the flag ends that inner call at once.
    if (m_coupling || !item || !item->listWidget())
        return;
    QListWidget* list = item->listWidget();
    const int row = list->row(item);
    // The two rows point at each other and every other row gives -1, thus no partner. Ticking the
    // product group tree also ticks the links between groups and parts, and unticking either one
    // unticks both.
    const int other = row == ItemTableTreeProductGroup         ? ItemTableLinkGroupsCarsAndParts
                      : row == ItemTableLinkGroupsCarsAndParts ? ItemTableTreeProductGroup
                                                               : -1;
    QListWidgetItem* partner = other < 0 ? nullptr : list->item(other);
    // Equal states need no work, which also ends calls caused by something other than the tick.
    if (!partner || partner->checkState() == item->checkState())
        return;
    m_coupling = true;
    partner->setCheckState(item->checkState());
    m_coupling = false;
}
