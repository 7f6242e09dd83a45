/*
 * Turns clicks on the main window into actions around the export run. A start reads the ticks and
 * options out of the pages, builds an ExportContext from local log, progress and control objects,
 * and runs ExportRun to its end inside the click handler. A stop goes through a second control
 * object on the same two buttons. Other handlers choose the folder and the id lists, save and open
 * the diagnostics log, show the list-separator help and keep two table items ticked alike. Chosen
 * paths are kept in the edit fields alone, where the next start reads them.
 */
#include "export/ExportRunController.h"

#include "export/ExportPageViews.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "catalogue/IdWindowReader.h"
#include "common/ProcessState.h"
#include "common/ProgramVersion.h"
#include "export/Clock.h"
#include "export/ExportContext.h"
#include "export/ExportLog.h"
#include "export/ExportRunPage.h"
#include "export/FileOps.h"
#include "export/ListBoxLog.h"
#include "export/Progress.h"
#include "export/RunControl.h"
#include "export/RunState.h"
#include "export/pages/AdditionalFilterPage.h"
#include "export/pages/DataForExportPage.h"
#include "platform/FileChooser.h"
#include "main/HelpLinks.h"
#include "main/TForm7.h"
#include "platform/AnsiCodec.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSaveFile>

#include <optional>

namespace {

// The data-access layer's version as the diagnostics log names it; none without a connection.
QString dataAccessVersion(CatalogueSession& catalogue) {
    if (catalogue.dataSet().connectionString().trimmed().isEmpty())
        return QString::fromLatin1(ProcessState::UndefinedVersion);
    try {
        // Called only to see whether it throws; the result is dropped. The version given is that
        // of the running Qt library, not of the ODBC driver.
        catalogue.connection();
        return QStringLiteral("QODBC ") + QString::fromLatin1(qVersion());
    } catch (...) {
        return QString::fromLatin1(ProcessState::UndefinedVersion);
    }
}

// The working set of this process in KB (VmRSS), nothing when the counters cannot be read.
std::optional<qint64> workingSetKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // readLine() gives an empty array only at the end or on an error, since a blank line still
    // carries its newline.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (!line.startsWith("VmRSS:"))
            continue;
        // "VmRSS:   51200 kB" loses its first 6 characters and is reduced to "51200 kB", which
        // splits into the number and the unit. Another unit or a malformed number gives nothing
        // rather than a wrong figure.
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        if (ok && parts.value(1) == "kB")
            return kb;
        return std::nullopt;
    }
    return std::nullopt;
}

// Where a chooser opens for the text now in a field. An existing folder opens itself; for a file,
// or a name that does not exist yet, its parent opens: "/data/ids.txt" gives "/data". Blank text
// or a missing parent falls back to the home folder.
QString startFolderOf(const QString& path) {
    const QFileInfo info(path.trimmed());
    if (!path.trimmed().isEmpty() && info.absoluteDir().exists())
        return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QDir::homePath();
}

} // namespace

// Leaves options.tables empty; ExportRun::readTableOptions() has to fill it afterwards. The
// connection flag and the country come from ProcessState, not from a control.
ExportRunOptions readExportRunOptions(const TForm7& w) {
    ExportRunOptions o;
    const QListWidget* list = w.dataPage().CheckListBox1;
    // The enum value doubles as the row number, so the list must keep the enum's order. A row the
    // list does not have counts as unticked.
    for (int i = 0; i < ExportItemCount; ++i)
        o.ticked[size_t(i)] = list->item(i) && list->item(i)->checkState() == Qt::Checked;
    o.connected = ProcessState::TecDocConnected;
    o.exportCountryId = ProcessState::ExportCountryId;
    const AdditionalFilterPage& filter = w.additionalFilterPage();
    o.onlyListedCars = filter.CheckBox135->isChecked();
    o.carListPath = filter.Edit79->text();
    o.onlyListedParts = filter.CheckBox138->isChecked();
    o.partListPath = filter.Edit80->text();
    return o;
}

ExportRunController::ExportRunController(TForm7& window, RunState& state)
    : QObject(&window), m_w(window), m_state(state) {
    setObjectName(QStringLiteral("ExportRunController"));
    ExportRunPage& page = m_w.exportPage();
    DataForExportPage& data = m_w.dataPage();
    AdditionalFilterPage& filter = m_w.additionalFilterPage();
    connect(page.SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(page.SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(page.SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(page.SpeedButton138, &QToolButton::clicked, this, [this] { SpeedButton138Click(); });
    connect(page.SpeedButton34, &QToolButton::clicked, this, [this] { SpeedButton34Click(); });
    connect(filter.SpeedButton319, &QToolButton::clicked, this, [this] { SpeedButton319Click(); });
    connect(filter.SpeedButton322, &QToolButton::clicked, this, [this] { SpeedButton322Click(); });
    // itemChanged also fires when code sets a check state, so the coupling of items 4 and 5 holds
    // for those changes too.
    connect(data.CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox1ClickCheck(item); });
    // A QLabel has no clicked signal, so the two links are served through eventFilter().
    for (QLabel* link : {filter.Label157, filter.Label159}) {
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

bool ExportRunController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const AdditionalFilterPage& filter = m_w.additionalFilterPage();
        if (watched == filter.Label157)
            Label157Click();
        else if (watched == filter.Label159)
            Label159Click();
    }
    // The base class returns false, so the label still receives the event after its link was
    // followed.
    return QObject::eventFilter(watched, event);
}

void ExportRunController::SpeedButton3Click() {
    ExportRunPage& page = m_w.exportPage();
    DataForExportPage& data = m_w.dataPage();
    ExportRunOptions options = readExportRunOptions(m_w);
    // The same entries serve the option reader and the run. With two different lists, an exporter
    // could find no options under its stem and would silently work with defaults.
    const std::vector<ExportRunEntry> entries = m_entries ? *m_entries : ExportRun::defaultEntries();
    ExportRun::readTableOptions(entries, m_w, options);

    // These locals must live as long as the run uses them. That holds because run.run() is called
    // before this handler returns.
    ListBoxLog log(page.ListBox1);
    ExportPageProgress progress(page);
    TagRunControl control(page.SpeedButton3, page.SpeedButton2,
                          {page.SpeedButton4, page.Edit1, data.Notebook1, data.CheckListBox1});
    SystemClock clock;
    SystemFileOps files;
    // The folder is fixed here as text, while the language and CheckBox106 are passed as
    // functions, so each call sees the state at that moment.
    ExportContext ctx{m_w.services().prompter,
                      log,
                      progress,
                      control,
                      clock,
                      files,
                      m_state.ids,
                      m_state.look,
                      m_w.catalogue(),
                      ProgramFolder::path(),
                      page.Edit1->text(),
                      [this] { return m_w.windowLanguage(); },
                      [&page] { return page.CheckBox106->isChecked(); }};
    const FirstFieldQuery rangeQuery = m_rangeQuery ? m_rangeQuery : firstFieldQuery(m_w.catalogue());
    // A positive setting is capped at 8, so 12 becomes 8 and 3 stays 3; zero or less takes the
    // reader's own default.
    ctx.catalogueReaders =
        ProcessState::CatalogueReaders > 0 ? qMin(ProcessState::CatalogueReaders, 8) : IdWindowReader::defaultReaders();

    ExportRun run(ctx, rangeQuery, entries);
    // Lists that did not load untick their boxes, and item 12 when neither stays.
    run.selectionChanged = [this, &data](const ExportRunOptions& o) {
        // Changing item 12 fires itemChanged, but CheckListBox1ClickCheck() knows no partner for
        // row 12 and returns.
        AdditionalFilterPage& filter = m_w.additionalFilterPage();
        filter.CheckBox135->setChecked(o.onlyListedCars);
        filter.CheckBox138->setChecked(o.onlyListedParts);
        if (QListWidgetItem* item = data.CheckListBox1->item(ItemOnlySpecified))
            item->setCheckState(o.isTicked(ItemOnlySpecified) ? Qt::Checked : Qt::Unchecked);
    };
    if (run.run(options) == ExportRun::Result::NotConnected)
        m_w.PageControl1->setCurrentIndex(2);
}

void ExportRunController::SpeedButton2Click() {
    ExportRunPage& page = m_w.exportPage();
    // This object shares nothing but the two buttons with the control made in SpeedButton3Click(),
    // so the running state and the stop request have to pass through them. The check keeps a click
    // without a run from leaving a stop request behind.
    TagRunControl control(page.SpeedButton3, page.SpeedButton2);
    if (control.running())
        control.setStopRequested(true);
}

void ExportRunController::SpeedButton4Click() {
    ExportRunPage& page = m_w.exportPage();
    const QString title =
        m_w.SpeedButton156->isChecked() ? QStringLiteral("Выберите каталог") : QStringLiteral("Choose a directory");
    const QString folder = m_w.services().fileChooser.chooseFolder(&m_w, title, startFolderOf(page.Edit1->text()));
    // An empty result leaves the present folder in place.
    if (!folder.isEmpty())
        page.Edit1->setText(QDir::toNativeSeparators(folder));
}

void ExportRunController::SpeedButton138Click() {
    QListWidget* list = m_w.exportPage().ListBox1;
    try {
        ProcessState::AdoVersionText = dataAccessVersion(m_w.catalogue());
        // With 51200 KB in use the lines end with "Memory: Working Set 51200K"; that line is left
        // out when the figure cannot be read.
        QStringList lines{QStringLiteral("Version program : ") + ProgramVersionText(),
                          QStringLiteral("MDAC version : ") + ProcessState::AdoVersionText};
        if (const std::optional<qint64> kb = workingSetKb())
            lines << QStringLiteral("Memory: Working Set ") + QString::number(*kb) + QLatin1Char('K');
        // On a filled list each line goes in at row 0, so the one added last ends up on top.
        if (list->count() == 0)
            list->addItems(lines);
        else
            for (const QString& line : lines)
                list->insertItem(0, line);
    } catch (...) {
        // The log is saved and opened in any case.
    }

    // The file repeats the list from top to bottom, in ANSI bytes with Windows line ends.
    QByteArray text;
    for (int i = 0; i < list->count(); ++i)
        text += toAnsi(list->item(i)->text()) + "\r\n";
    const QString path = ProgramFolder::file(QStringLiteral("LogVelkoran.txt"));
    QSaveFile file(path);
    // QSaveFile normally writes a temporary file and renames it on commit. The fallback lets it
    // write the log in place when the folder does not allow a new file.
    file.setDirectWriteFallback(true);
    // The order matters: the commit is reached only after the file opened and every byte was
    // accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !commitSaveFile(file)) {
        m_w.services().prompter.message(pickText(m_w.windowLanguage(),
                                                 QStringLiteral("Не удалось сохранить файл \"%1\": %2"),
                                                 QStringLiteral("The file \"%1\" could not be saved: %2"))
                                            .arg(QDir::toNativeSeparators(path), file.errorString()),
                                        Prompter::Kind::Error);
        // Without this return an older log could be opened as if it were the new one.
        return;
    }
    m_w.services().opener.openFile(path);
}

QString ExportRunController::listSeparatorPictureUrl() {
    // No slash is added between the parts, so siteAddress() has to end with one.
    return HelpLinks().siteAddress() + QStringLiteral("images/list-separator.png");
}

void ExportRunController::SpeedButton34Click() {
    const QChar quote(u'"');
    const QChar cr(13);
    const QString text =
        m_w.SpeedButton156->isChecked()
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

// Shared by both id-list buttons. Only the path is stored here; the ids are loaded when a run
// starts.
void ExportRunController::chooseIdList(QLineEdit* edit) {
    const QString filter =
        m_w.SpeedButton157->isChecked() ? QStringLiteral("All files (*.*)|*.*") : QStringLiteral("Все файлы (*.*)|*.*");
    const QString file = m_w.services().fileChooser.openFile(&m_w, startFolderOf(edit->text()), filter);
    if (!file.isEmpty())
        edit->setText(QDir::toNativeSeparators(file));
}

void ExportRunController::SpeedButton319Click() {
    chooseIdList(m_w.additionalFilterPage().Edit79);
}

void ExportRunController::SpeedButton322Click() {
    chooseIdList(m_w.additionalFilterPage().Edit80);
}

void ExportRunController::showTableItem(int item) {
    DataForExportPage& data = m_w.dataPage();
    data.CheckListBox1->setCurrentRow(item);
    // setCurrentRow() emits no click signal, so the click handler is called directly. The tick of
    // the row is not touched.
    data.CheckListBox1Click();
}

void ExportRunController::Label157Click() {
    showTableItem(ItemTableCars);
}

void ExportRunController::Label159Click() {
    showTableItem(ItemMainTableParts);
}

// Keeps items 4 and 5 ticked alike, since one exporter call serves both. Ticking row 4 gives other
// = 5 and ticks it; row 1 gives -1, hence no partner, and nothing happens.
void ExportRunController::CheckListBox1ClickCheck(QListWidgetItem* item) {
    if (m_coupling || !item || !item->listWidget())
        return;
    QListWidget* list = item->listWidget();
    const int row = list->row(item);
    const int other = row == ItemTableTreeProductGroup         ? ItemTableLinkGroupsCarsAndParts
                      : row == ItemTableLinkGroupsCarsAndParts ? ItemTableTreeProductGroup
                                                               : -1;
    QListWidgetItem* partner = other < 0 ? nullptr : list->item(other);
    if (!partner || partner->checkState() == item->checkState())
        return;
    // setCheckState() fires itemChanged for the partner and re-enters this method; the flag makes
    // that inner call return at once.
    m_coupling = true;
    partner->setCheckState(item->checkState());
    m_coupling = false;
}
