/*
 * Connects the file side of the CSV page and describes its three conversions as TickedRunMember
 * values, which TickedFileRun then carries out. Each description names the start and stop buttons,
 * the texts and a work callback that handles one file. The work runs on the window thread, so it
 * processes events itself; that is how a stop click gets through during a run. The click only sets
 * a Tag to -1, and the run asks about it at its next check. The archive batch stands apart: it
 * writes one text file from the ticked names without using a run.
 */
#include "sqltools/ui/CsvToolsController.h"

#include "common/ui/GaugeThrottle.h"
#include "common/ui/MainWindowFrame.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/PartFiles.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "sqltools/ArchiveBatch.h"
#include "sqltools/CsvCorrection.h"
#include "sqltools/CsvToSqlConverter.h"
#include "sqltools/CsvToolError.h"
#include "sqltools/CsvWorkbook.h"
#include "sqltools/ui/CsvImportPage.h"
#include "sqltools/ui/TickedFileRun.h"

#include <QDir>
#include <QFileInfo>
#include <QToolTip>

#include <algorithm>

// The frame widget is the QObject parent, so the controller is destroyed with it. m_page is
// declared before m_run and therefore already bound when m_run takes it. The language is passed as
// a function, which lets the run ask for the current one each time instead of keeping the one from
// start-up.
CsvToolsController::CsvToolsController(MainWindowFrame& window)
    : QObject(&window.frameWidget()), m_w(window), m_page(window.page<CsvImportPage>()),
      m_run(new TickedFileRun(m_page, window.services().prompter, [&window] { return window.windowLanguage(); })) {
    setObjectName(QStringLiteral("CsvToolsController"));
    CsvImportPage& p = m_page;
    connect(p.SpeedButton24, &QToolButton::clicked, this, [this] { SpeedButton24Click(); });
    connect(p.SpeedButton28, &QToolButton::clicked, this, [this] { SpeedButton28Click(); });
    connect(p.SpeedButton25, &QToolButton::clicked, this, [this] { SpeedButton25Click(); });
    connect(p.SpeedButton26, &QToolButton::clicked, this, [this] { SpeedButton26Click(); });
    connect(p.SpeedButton29, &QToolButton::clicked, this, [this] { SpeedButton29Click(); });
    connect(p.SpeedButton30, &QToolButton::clicked, this, [this] { SpeedButton30Click(); });
    connect(p.SpeedButton162, &QToolButton::clicked, this, [this] { SpeedButton162Click(); });
    connect(p.SpeedButton161, &QToolButton::clicked, this, [this] { SpeedButton161Click(); });
    connect(p.SpeedButton27, &QToolButton::clicked, this, [this] { SpeedButton27Click(); });
    connect(p.SpeedButton31, &QToolButton::clicked, this, [this] { SpeedButton31Click(); });
    connect(p.SpeedButton111, &QToolButton::clicked, this, [this] { SpeedButton111Click(); });
    // Long names can be read in the hint of the clicked item.
    connect(p.CheckListBox7, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_page.CheckListBox7->setToolTip(item->text());
        // Shows the text at once at the cursor; the tool tip set above would wait for the mouse to
        // rest on the list.
        QToolTip::showText(QCursor::pos(), item->text(), m_page.CheckListBox7);
    });
}

// m_run is a plain pointer owned by this object. It is deleted here because the header only
// declares TickedFileRun, and deleting needs the full type.
CsvToolsController::~CsvToolsController() {
    delete m_run;
}

// Opens the chooser at the folder already typed, without its outer blanks. An empty result leaves
// the edit as it was, so a cancelled choice does not wipe the path.
void CsvToolsController::chooseFolder(QLineEdit* edit) {
    const QString title = m_run->text("Выберите каталог", "Choose a directory");
    const QString folder = m_w.services().fileChooser.chooseFolder(&m_w.frameWidget(), title, edit->text().trimmed());
    if (!folder.isEmpty())
        edit->setText(QDir::toNativeSeparators(folder));
}

void CsvToolsController::SpeedButton24Click() {
    chooseFolder(m_page.Edit25);
}
void CsvToolsController::SpeedButton28Click() {
    chooseFolder(m_page.Edit26);
}

// The list is emptied before the path is checked, so names from an earlier folder do not stay
// behind when the path is blank.
void CsvToolsController::SpeedButton25Click() {
    m_page.CheckListBox7->clear();
    if (m_page.Edit25->text().trimmed().isEmpty()) {
        m_w.services().prompter.message(
            m_run->text("Путь к папке входных данных пустой !", "The path to the input folder is empty !"));
        return;
    }
    fillFileList(m_page.CheckListBox7, m_page.Edit25->text());
}

void CsvToolsController::SpeedButton26Click() {
    toggleFileList(m_page.CheckListBox7);
}

namespace {
// A stop click counts only while its run is under way.
void requestStop(QToolButton* start, QToolButton* stop) {
    // The start button's Tag is -1 during its run. Without this test a click in idle time would
    // leave a mark behind. Nothing is interrupted here; the mark waits until the run looks at it.
    if (tagOf(start) == -1)
        setTag(stop, -1);
}
} // namespace

// Describes the correction for TickedFileRun. The work callback keeps a copy of m made when the
// lambda is created, so fields that stopConfirmed needs, such as the buttons, must be set above
// it; a field set later would be missing from the copy.
TickedRunMember CsvToolsController::correctionMember() {
    TickedRunMember m;
    m.start = m_page.SpeedButton29;
    m.stop = m_page.SpeedButton30;
    m.runName = QStringLiteral("CSV correction");
    // The corrected file keeps the name of its input, so with equal folders the output path would
    // be the input file itself.
    m.refuseSameFolders = true;
    m.untickDone = false;
    m.countFailures = false;
    m.resetGauge = false;
    m.gauge = TickedRunMember::Gauge::Own;
    m.summary = m_run->text("Процесс редактирования файлов окончен !", "The process of editing is finished !");
    const QString question =
        m_run->text("Остановить процесс редактирования данных (все прежде импортированные данные будут сохранены)  ?",
                    "Stop the editing of data (all first imported data will be saved) ?");
    m.work = [this, m, question](const QString& input, const QString& outputFolder, const QString& name) {
        m_page.Gauge2->setValue(0);
        GaugeThrottle gauge(m_page.Gauge2);
        m_page.Label52->setText(name);
        m_page.Label53->setText(QStringLiteral("0"));
        // The gauge counts lines, but their number is unknown beforehand, so it is estimated at
        // 128 bytes a line. A file of 12800 bytes gives a maximum of 100. The lower bound keeps an
        // empty file from giving 0, which Qt shows as a busy bar, and the upper bound keeps the
        // cast within int.
        gauge.setMaximum(static_cast<int>(std::clamp<qint64>(QFileInfo(input).size() / 128, 1, INT_MAX)));
        const bool complete = correctCsvFile(input, outputFolder + name, [&](qint64 lines) {
            gauge.setValue(static_cast<int>(std::min<qint64>(lines, gauge.maximum())));
            m_page.Label53->setText(QString::number(lines));
            // Events come before the stop check, so a click waiting in the queue has set its Tag
            // by the time stopConfirmed looks at it.
            TickedFileRun::processEvents();
            return m_run->stopConfirmed(m, question);
        });
        // An incomplete correction is reported as stopped, not as an error; errors would have to
        // leave the callback as exceptions.
        return complete ? TickedRunMember::Outcome::Done : TickedRunMember::Outcome::Stopped;
    };
    return m;
}

void CsvToolsController::SpeedButton29Click() {
    m_run->run(correctionMember());
}
void CsvToolsController::SpeedButton30Click() {
    requestStop(m_page.SpeedButton29, m_page.SpeedButton30);
}

// Describes the conversion to workbooks. SaveCsvAsWorkbook takes no progress callback, so there is
// no point inside a file at which this work could ask about stopping; the question is handed over
// as stopQuestionAfterFile instead.
TickedRunMember CsvToolsController::workbookMember() {
    TickedRunMember m;
    m.start = m_page.SpeedButton162;
    m.stop = m_page.SpeedButton161;
    m.runName = QStringLiteral("CSV to workbook");
    m.refuseSameFolders = true;
    m.gauge = TickedRunMember::Gauge::Index;
    m.notice =
        m_run->text("Во избежания ошибок создания sql-скрипта не открывайте никаких документов MS OFFICE EXCEL !",
                    "To avoid errors create sql-script, do not open any documents MS OFFICE EXCEL !");
    m.stopQuestionAfterFile =
        m_run->text("Остановить процесс конвертирования данных (все прежде конвертированные данные будут сохранены)  ?",
                    "Stop the converted of data (all first converted data will be saved) ?");
    m.summary = m_run->text("Процесс конвертирования файлов окончен !", "The process of converted files is finished !");
    m.errorText = m_run->text("Количество ошибок создания файла xls =", "The number of errors file creation xls =");
    m.closingText = m_run->text(". Запустите повторно создание xls-файлов для выделенных файлов !",
                                ". Start rebuilding xls-files for the selected file !");
    m.work = [](const QString& input, const QString& outputFolder, const QString& name) {
        // Events are processed right before and right after the save, because this callback cannot
        // do it in between.
        TickedFileRun::processEvents(true);
        QString why;
        // The extension is added to the name, not exchanged: a name of data.csv becomes
        // data.csv.XLS. Two inputs that differ only in their extension thus keep separate outputs.
        const bool saved = SaveCsvAsWorkbook(input, outputFolder + name + QStringLiteral(".XLS"), &why);
        TickedFileRun::processEvents(true);
        // The reason for a failure travels in the exception, since the outcomes returned here tell
        // only that a file was done.
        if (!saved)
            throw CsvToolError(why);
        return TickedRunMember::Outcome::Done;
    };
    return m;
}

void CsvToolsController::SpeedButton162Click() {
    m_run->run(workbookMember());
}
void CsvToolsController::SpeedButton161Click() {
    requestStop(m_page.SpeedButton162, m_page.SpeedButton161);
}

// Describes the conversion to SQL scripts. Unlike the workbook conversion it can be stopped inside
// a file, through the hooks, and it collects notes about a file that was converted but needs a
// word to the user.
TickedRunMember CsvToolsController::sqlMember() {
    TickedRunMember m;
    m.start = m_page.SpeedButton27;
    m.stop = m_page.SpeedButton31;
    m.runName = QStringLiteral("CSV to SQL");
    m.gauge = TickedRunMember::Gauge::IndexPlusOne;
    m.notice =
        m_run->text("Во избежания ошибок создания sql-скрипта не открывайте никаких документов MS OFFICE EXCEL !",
                    "To avoid errors create sql-script, do not open any documents MS OFFICE EXCEL !");
    m.summary =
        m_run->text("Процесс создания sql скриптов окончен !", "The process of creating sql-scripts is finished !");
    m.errorText = m_run->text("Количество ошибок создания файла sql-скрипта =",
                              "The number of errors file creation sql-script =");
    m.closingText = m_run->text(
        ". Запустите повторно создание sql-скрипта для выделенных файлов ! Если процесс сразу начинается с ошибкой, "
        "выгрузите в диспетчере задач все программы с названием EXСEL.EXE",
        ". Start rebuilding sql-scripts for the selected file ! If the process starts right away with the error, "
        "unload in the task manager program all programs as have name EXCEL.EXE");
    const QString question =
        m_run->text("Остановить процесс импорта данных (все прежде импортированные данные будут сохранены)  ?",
                    "Stop the import of data (all first imported data will be saved) ?");
    m.work = [this, m, question](const QString& input, const QString& outputFolder, const QString& name) {
        m_page.ProgressBar1->setValue(0);
        GaugeThrottle bar(m_page.ProgressBar1);
        // Puts the bar back to zero however the callback ends, be it done, stopped or left by an
        // exception. It is declared after bar and so destroyed before it, while the reference is
        // still valid.
        struct ResetBar {
            GaugeThrottle& bar;
            ~ResetBar() {
                bar.setValue(0);
                bar.flush();
            }
        } reset{bar};
        CsvToSqlHooks hooks;
        hooks.progress = [&bar](qint64 done, qint64 total) {
            // Rows are not known before the end of a streamed file: the bar follows the bytes read.
            bar.setMaximum(static_cast<int>(std::clamp<qint64>(total / 1024, 1, INT_MAX)));
            // Both figures are in units of 1024 bytes. With 5242880 bytes in total the maximum is
            // 5120, and after 1048576 bytes the bar stands at 1024. A file under 1024 bytes gets a
            // maximum of 1, and the min keeps the value inside the range.
            bar.setValue(static_cast<int>(std::min<qint64>(done / 1024, bar.maximum())));
            TickedFileRun::processEvents();
        };
        // The progress hook holds bar by reference, which is sound because hooks is a local of the
        // same call. This one holds copies of m and of the question.
        hooks.stopConfirmed = [this, m, question] { return m_run->stopConfirmed(m, question); };
        TickedFileRun::processEvents(true);
        // The options are read from the page for each file, not once for the run. The script is
        // named like the workbook, with .SQL added after the full name.
        const CsvToSqlResult r = ConvertCsvFileToSql(readCsvToSqlOptions(m_page), input,
                                                     outputFolder + name + QStringLiteral(".SQL"), name, hooks);
        for (const QString& path : r.removedLeftovers)
            m_run->addNote(PartFiles::removedText(path, m_w.windowLanguage()));
        if (r.rowsWithExtraCells > 0)
            m_run->addNote(m_run
                               ->text("%1 : строк с ячейками за пределами %3 столбцов заголовка : %2 (первая в "
                                      "строке %4); эти ячейки пропущены",
                                      "%1 : rows holding cells beyond the %3 columns of the header : %2 (the first "
                                      "on line %4); those cells were left out")
                               .arg(name)
                               .arg(r.rowsWithExtraCells)
                               .arg(r.columns)
                               .arg(r.firstExtraCellsLine));
        // The notes above are added before this, so a stopped file reports its leftovers and extra
        // cells too.
        return r.stopped ? TickedRunMember::Outcome::Stopped : TickedRunMember::Outcome::Done;
    };
    return m;
}

void CsvToolsController::SpeedButton27Click() {
    m_run->run(sqlMember());
}
void CsvToolsController::SpeedButton31Click() {
    requestStop(m_page.SpeedButton27, m_page.SpeedButton31);
}

// Writes a batch file for the ticked input files. Neither the list nor its tick marks are changed,
// and nothing is archived by this method itself.
void CsvToolsController::SpeedButton111Click() {
    Prompter& prompter = m_w.services().prompter;
    QListWidget* list = m_page.CheckListBox7;
    if (list->count() == 0) {
        prompter.message(m_run->text("Список файлов для архивирования пустой !", "List of files empty !"));
        return;
    }
    const QString folder = runFolder(m_page.Edit25->text());
    if (!prompter.askYesNo(m_run->text("Запустить процесс архивирования выбранных файлов  ?",
                                       "Run the process of archiving the selected file ?")))
        return;
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // Names are checked again because the folder may have changed since it was listed. The
        // test for an empty folder matters: without it the bare name would be looked up in the
        // current directory.
        if (item->checkState() == Qt::Checked && !folder.isEmpty() && QFileInfo(folder + item->text()).isFile())
            names << item->text();
    }
    // Without any text there is nothing to write, and the method ends without a message and
    // without touching an existing file.
    const QByteArray text = archiveBatchText(folder, names);
    if (text.isEmpty())
        return;
    SaveFile file(QString::fromLatin1(ArchiveBatchName));
    file.setDirectWriteFallback(true);
    // The three steps stop at the first failure, and a write shorter than the text counts as one.
    // The new content is complete only after commit, so its result is part of the test. The
    // message then shows the absolute path, since the name alone would not tell where the write
    // was tried.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        prompter.message(QDir::toNativeSeparators(QFileInfo(file.targetName()).absoluteFilePath()) +
                             QStringLiteral(": ") + file.errorString(),
                         Prompter::Kind::Error);
        return;
    }
    qInfo("%s written; batch files are not started on this platform", ArchiveBatchName);
}
