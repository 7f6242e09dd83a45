/*
 * Runs the import and update shop files and keeps the list of price-list files they read. Both
 * buttons lead to runFiles, which checks the connection, takes the process-wide guard, switches to
 * the export page for log and progress, and hands the work to ShopFilesRun. State is passed
 * through button tags: -1 on SpeedButton340 or SpeedButton341 marks a run, and -1 on
 * SpeedButton342 asks it to stop. The tags go back to 0 before a failure is shown.
 */
#include "applicability/ui/ShopFilesController.h"

#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "applicability/ui/TableUsedPartsForCarsPageOptions.h"
#include "catalogue/CatalogueSession.h"
#include "common/ui/MainWindowFrame.h"
#include "common/ui/WidgetEvents.h"
#include "export/engine/ExportRun.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportPageViews.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/ListBoxLog.h"
#include "export/ui/WindowExportContext.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "run/ExportError.h"
#include "run/RunControl.h"
#include "run/RunState.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

// The run state is kept by reference and must outlive the controller, whose parent is the main
// window's widget.
ShopFilesController::ShopFilesController(MainWindowFrame& window, RunState& state)
    : QObject(&window.frameWidget()), m_w(window), m_state(state) {
    setObjectName(QStringLiteral("ShopFilesController"));
    TableUsedPartsForCarsPage& p = m_w.page<TableUsedPartsForCarsPage>();
    connect(p.SpeedButton323, &QToolButton::clicked, this, [this] { SpeedButton323Click(); });
    connect(p.SpeedButton324, &QToolButton::clicked, this, [this] { SpeedButton324Click(); });
    connect(p.SpeedButton325, &QToolButton::clicked, this, [this] { SpeedButton325Click(); });
    connect(p.SpeedButton326, &QToolButton::clicked, this, [this] { SpeedButton326Click(); });
    connect(p.SpeedButton340, &QToolButton::clicked, this, [this] { SpeedButton340Click(); });
    connect(p.SpeedButton341, &QToolButton::clicked, this, [this] { SpeedButton341Click(); });
    connect(p.SpeedButton342, &QToolButton::clicked, this, [this] { SpeedButton342Click(); });
    // A label has no clicked signal of its own, so it goes through the event helper instead of a
    // connect.
    onClick(p.Label169, this, [this] { Label169Click(); });
}

QString ShopFilesController::text(const char* russian, const char* english) const {
    return pickText(m_w.windowLanguage(), QString::fromUtf8(russian), QString::fromUtf8(english));
}

void ShopFilesController::SpeedButton323Click() {
    const QString filter = (m_w.windowLanguage() == WindowLanguage::English)
                               ? QStringLiteral("Price-list file (*.*)|*.*")
                               : QStringLiteral("Файл прайс-листов (*.*)|*.*");
    const QString file = m_w.services().fileChooser.openFile(&m_w.frameWidget(), QString(), filter);
    // Cancelling gives an empty name and keeps the earlier path. The file joins the list only
    // through SpeedButton324Click.
    if (!file.isEmpty())
        m_w.page<TableUsedPartsForCarsPage>().Edit87->setText(QDir::toNativeSeparators(file));
}

void ShopFilesController::SpeedButton324Click() {
    TableUsedPartsForCarsPage& p = m_w.page<TableUsedPartsForCarsPage>();
    const QString path = p.Edit87->text().trimmed();
    if (path.isEmpty())
        return;
    // The same path in other letter case counts as present and is dropped without a message.
    for (int i = 0; i < p.ListBox16->count(); ++i)
        if (p.ListBox16->item(i)->text().compare(path, Qt::CaseInsensitive) == 0)
            return;
    p.ListBox16->addItem(path);
}

void ShopFilesController::SpeedButton325Click() {
    QListWidget* list = m_w.page<TableUsedPartsForCarsPage>().ListBox16;
    const int row = list->currentRow();
    // The row is -1 when there is no current item, and testing it first keeps currentItem from
    // being used as null. A current but unselected row is not deleted.
    if (row < 0 || !list->currentItem()->isSelected())
        return;
    if (m_w.services().prompter.askYesNo(text("Удалить выбранную позицию ?", "Deleting the selected position ?")))
        delete list->takeItem(row);
}

void ShopFilesController::SpeedButton326Click() {
    const QString cr(QChar(13));
    const QString dashes(37, u'-');
    const QString help =
        (m_w.windowLanguage() == WindowLanguage::English)
            ? QStringLiteral("Connecting the files of price lists allows :") + cr + dashes + cr +
                  QStringLiteral("- import prices and the amount of your store(s)") + cr +
                  QStringLiteral("- opportunity to work with a price list of multiple warehouses (the name warehouse "
                                 "- column LOCATION)") +
                  cr + cr +
                  QStringLiteral("P.S. LOCATION - use subject to availability of spare parts for multiple warehouses "
                                 "(use short names, for example: w1, w2, ...)")
            : QStringLiteral("Подключение файлов прайс-листов дает возможность :") + cr + dashes + cr +
                  QStringLiteral("- импорта цен и количества вашего склада(ов)") + cr +
                  QStringLiteral("- возможность работы с многоскладским прайс-листом (название склада - колонка "
                                 "LOCATION/МЕСТОНАХОЖДЕНИЕ)") +
                  cr + cr +
                  QStringLiteral("P.S. LOCATION/МЕСТОНАХОЖДЕНИЕ - используйте при условии многоскладского "
                                 "прайс-листа (используйте краткие назвы, например : скл1, скл2, ...)");
    m_w.services().prompter.message(help);
}

void ShopFilesController::SpeedButton340Click() {
    runFiles(ShopFile::Import);
}

void ShopFilesController::SpeedButton341Click() {
    runFiles(ShopFile::Update);
}

// The request is set only while one of the two runs is marked. Otherwise the -1 would stay behind
// with no run to clear it.
void ShopFilesController::SpeedButton342Click() {
    TableUsedPartsForCarsPage& p = m_w.page<TableUsedPartsForCarsPage>();
    if (tagOf(p.SpeedButton340) == -1 || tagOf(p.SpeedButton341) == -1)
        setTag(p.SpeedButton342, -1);
}

// Leads the user to the filter that limits the export to specified items. Selecting the row in
// code is not a click, so the click handler is called by hand before the second tab is brought up.
void ShopFilesController::Label169Click() {
    DataForExportPage& data = m_w.page<DataForExportPage>();
    m_w.showPage(0);
    data.CheckListBox1->setCurrentRow(ItemOnlySpecified);
    data.CheckListBox1Click();
    m_w.page<AdditionalFilterPage>().PageControl26->setCurrentIndex(1);
}

// Shared by both files; the button decides which tag marks the run. Each early return comes before
// the tags change, so a refused start leaves nothing to undo.
void ShopFilesController::runFiles(ShopFile file) {
    TableUsedPartsForCarsPage& p = m_w.page<TableUsedPartsForCarsPage>();
    QToolButton* button = file == ShopFile::Import ? p.SpeedButton340 : p.SpeedButton341;
    if (tagOf(button) != 0)
        return;
    Prompter& prompter = m_w.services().prompter;
    if (!m_w.catalogue().connected()) {
        prompter.message(text("Нет подключения к базе запчастей !", "No connection to the database of spare parts !"));
        m_w.showPage(2);
        return;
    }
    // Both runs write to the Export tab and read the spreadsheets: one long run at a time.
    ScopedRun guard(QStringLiteral("shop files"));
    // The guard lasts until the method returns. It is held before messages are pumped below, so a
    // click on the other button meets it and is refused.
    if (!guard.active()) {
        prompter.message(text("Сейчас идёт другой процесс (%1): дождитесь его окончания !",
                              "Another process is under way (%1): wait for it to end !")
                             .arg(RunGuard::current()),
                         Prompter::Kind::Warning);
        return;
    }
    ExportRunPage& page = m_w.page<ExportRunPage>();
    // Log and progress are drawn on this page, and pumping messages once lets it appear before the
    // work begins.
    m_w.showPage(1);
    QApplication::processEvents();
    setTag(button, -1);
    // Clears a stop request left from before, which would otherwise end the new run at once.
    setTag(p.SpeedButton342, 0);

    // Read once, so changes to the page during the run do not affect it.
    const ShopFilesOptions options = readShopFilesOptions(p);
    ListBoxLog log(page.ListBox1);
    ExportPageProgress progress(page);
    TagRunControl control(page.SpeedButton3, page.SpeedButton2);
    // The context refers to the log, progress and control declared above it. Locals are destroyed
    // in reverse order, so they outlive it; keep that order.
    WindowExportContext ctx(m_w, m_state,
                            {log, progress, control, QString(), QString(),
                             [&page] { return page.CheckBox106->isChecked(); }});
    ShopFilesRun::Services s;
    // Polls the tag that SpeedButton342Click sets, so a click takes effect when the run next asks.
    s.stopRequested = [&p] { return tagOf(p.SpeedButton342) == -1; };
    s.clearStop = [&p] { setTag(p.SpeedButton342, 0); };
    // A query set in m_rangeQuery takes precedence; without one the range is read through the
    // catalogue session.
    s.rangeQuery = m_rangeQuery ? m_rangeQuery : firstFieldQuery(m_w.catalogue());
    s.exportCountryId = m_w.catalogue().exportCountryId();
    s.exportLanguageId = m_w.catalogue().exportLanguageId();
    QString failure;
    try {
        ShopFilesRun(*ctx, s).run(file, options);
    } catch (const std::exception& e) {
        // Only the text is kept, so that the page and tags are restored before the message. An
        // empty text stands for success.
        failure = failureMessage(e);
    }
    m_w.showPage(0);
    QApplication::processEvents();
    setTag(button, 0);
    setTag(p.SpeedButton342, 0);
    if (!failure.isEmpty())
        prompter.message(failure, Prompter::Kind::Error);
}
