/*
 * Fills a list of article ids from text files and exports the images for that list. Loading merges
 * the file's lines with the entries already listed, cleans the whole and puts the result in place
 * of the old list. The export borrows the log and the folder of the Export tab but keeps its run
 * state in this page's own start and stop buttons, through which the stop handler reaches a
 * running export.
 */
#include "export/ui/ListImagesController.h"

#include "catalogue/CatalogueSession.h"
#include "common/ui/GaugeThrottle.h"
#include "common/ui/MainWindowFrame.h"
#include "export/tables/ListImagesExport.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/ListBoxLog.h"
#include "export/ui/WindowExportContext.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Tag.h"
#include "run/Progress.h"
#include "run/RunControl.h"
#include "run/RunState.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The list export shows no progress on the Export tab.
class NoProgress : public Progress {
public:
    void setText(Item, const QString&) override {}
    QString text(Item) const override { return {}; }
    void setGaugeMaximum(int) override {}
    void setGaugePosition(int) override {}
    int gaugePosition() const override { return 0; }
};

// The lines of an 8-bit text file; nothing when it cannot be read.
std::optional<QStringList> readLines(const QString& path) {
    // Opened without text mode, because the line ends are taken off by hand below.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading fails, so only the error state tells a
    // partial file from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines << fromAnsi(line);
    }
    // The part after a final line feed is no line: "12\r\n34\r\n" splits into three pieces and
    // gives 12 and 34. An empty file does not end with a line feed and gives one empty line.
    if (bytes.endsWith('\n'))
        lines.removeLast();
    return lines;
}

} // namespace

ListImagesController::ListImagesController(MainWindowFrame& window, RunState& state)
    : QObject(&window.frameWidget()), m_w(window), m_state(state) {
    setObjectName(QStringLiteral("ListImagesController"));
    ExportImagesPage& page = m_w.page<ExportImagesPage>();
    connect(page.SpeedButton173, &QToolButton::clicked, this, [this] { SpeedButton173Click(); });
    connect(page.SpeedButton214, &QToolButton::clicked, this, [this] { SpeedButton214Click(); });
    connect(page.SpeedButton215, &QToolButton::clicked, this, [this] { SpeedButton215Click(); });
    connect(page.SpeedButton216, &QToolButton::clicked, this, [this] { SpeedButton216Click(); });
}

void ListImagesController::SpeedButton173Click() {
    ExportImagesPage& page = m_w.page<ExportImagesPage>();
    const QString filter = (m_w.windowLanguage() == WindowLanguage::English)
                               ? QStringLiteral("The data file of ARTID (*.*)|*.*")
                               : QStringLiteral("Файл с данными ART_ID (*.*)|*.*");
    const QString path = m_w.services().fileChooser.openFile(&m_w.frameWidget(), QString(), filter);
    if (path.isEmpty())
        return;
    // Cleaning lets waiting events through, so the window is locked first; otherwise a click could
    // change the list or start a second load in the middle of this one.
    m_w.frameWidget().setEnabled(false);
    page.ProgressBar3->setValue(0);
    GaugeThrottle gauge(page.ProgressBar3);
    // A file that cannot be read skips the whole block and leaves the list as it was.
    if (const std::optional<QStringList> lines = readLines(path)) {
        QStringList items;
        for (int i = 0; i < page.ListBox10->count(); ++i)
            items << page.ListBox10->item(i)->text();
        // The listed entries come first and the new lines after them, so the cleaning sees both
        // together.
        items << *lines;
        gauge.setMaximum(qMax(1, int(items.size())));
        int walked = 0;
        // The callback's argument is ignored; the gauge counts the calls instead. Handling events
        // here keeps the gauge moving during a long list.
        const QStringList cleaned = cleanedArticleList(items, [&](int) {
            gauge.setValue(++walked);
            QCoreApplication::processEvents();
        });
        // The old entries are dropped only once the cleaned list is complete.
        page.ListBox10->clear();
        page.ListBox10->addItems(cleaned);
    }
    m_w.frameWidget().setEnabled(true);
    gauge.setValue(0);
    // The throttle may hold a value back, so the 0 is forced out before the gauge object goes
    // away.
    gauge.flush();
}

void ListImagesController::SpeedButton214Click() {
    QListWidget* list = m_w.page<ExportImagesPage>().ListBox10;
    if (list->count() == 0)
        return;
    if (m_w.services().prompter.askYesNo((m_w.windowLanguage() == WindowLanguage::English)
                                             ? QStringLiteral("Clear the list ?")
                                             : QStringLiteral("Очистить список ?")))
        list->clear();
}

void ListImagesController::SpeedButton215Click() {
    ExportImagesPage& page = m_w.page<ExportImagesPage>();
    TagRunControl control(page.SpeedButton215, page.SpeedButton216);
    // A control over the same buttons already shows a running export, so a second start ends here.
    if (control.running())
        return;
    const ListImagesOptions options = readListImagesOptions(page);
    ListBoxLog log(m_w.page<ExportRunPage>().ListBox1);
    NoProgress progress;
    // Messages go to the Export tab's log and the files to its folder, while progress is swallowed
    // by NoProgress.
    WindowExportContext ctx(m_w, m_state,
                            {log, progress, control, ProgramFolder::path(), m_w.page<ExportRunPage>().Edit1->text()});
    const ListImagesResult result =
        ExportListImages(options, *ctx, m_w.catalogue().connected(), m_w.catalogue().exportCountryId(),
                         [&page](int i) { page.ListBox10->setCurrentRow(i); });
    // Any result other than these two leaves the present page open.
    if (result == ListImagesResult::NotConnected)
        m_w.showPage(2);
    else if (result == ListImagesResult::Finished)
        m_w.showPage(1);
}

void ListImagesController::SpeedButton216Click() {
    ExportImagesPage& page = m_w.page<ExportImagesPage>();
    TagRunControl control(page.SpeedButton215, page.SpeedButton216);
    // Sets a request for the running export to notice; while idle nothing is set.
    if (control.running())
        control.setStopRequested(true);
}
