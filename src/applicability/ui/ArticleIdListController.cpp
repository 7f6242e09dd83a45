/*
 * Lets the user prepare price lists and build article-id files from them, and shows help texts
 * about the filters. Paths gathered in ListBox15 feed two long runs: a scan that puts brands the
 * catalogue does not know into ListBox11, and the build that writes to the folder in Edit104.
 * Between them the user pairs unknown brands with catalogue brands; the pairs live as text in
 * Edit101, and ListBox13 only displays them. The page's widgets are the shared state, so handlers
 * read their input from there at each click. Both runs take an ExclusiveRun guard first, hold back
 * an exception until the window is restored, and save their log before the error is shown.
 */
#include "applicability/ui/ArticleIdListController.h"

#include "applicability/ArticleIdListBuilder.h"
#include "applicability/BrandMap.h"
#include "catalogue/CatalogueConnection.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "common/ui/GaugeThrottle.h"
#include "common/ui/ListLogView.h"
#include "common/ui/MainWindowFrame.h"
#include "common/ui/WidgetEvents.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/ExportRunPage.h"
#include "platform/AnsiCodec.h"
#include "platform/FileChooser.h"
#include "platform/Opener.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/Prompter.h"
#include "platform/SaveFile.h"
#include "run/ExportError.h"
#include "run/RunControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>

namespace {

const QString Frame = QString(37, QLatin1Char('-'));

// Lines are parted by a bare carriage return, the form the prompter messages here use. A title
// with two tables gives five lines: title, dashes, "- " and the first name, "- " and the second,
// dashes.
QString helpText(const QString& title, const QStringList& tables) {
    QStringList lines{title, Frame};
    for (const QString& t : tables)
        lines << QStringLiteral("- ") + t;
    lines << Frame;
    return lines.join(QLatin1Char('\r'));
}

// Copies the texts in row order, so a run that got the result is not affected when the list
// changes later.
QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// The main window's widget is the QObject parent and deletes the controller with itself. The page
// is looked up once and kept as a reference, so it has to live as long as the controller.
ArticleIdListController::ArticleIdListController(MainWindowFrame& window)
    : QObject(&window.frameWidget()), m_w(window), m_page(window.page<AdditionalFilterPage>()) {
    setObjectName(QStringLiteral("ArticleIdListController"));
    const std::pair<QToolButton*, void (ArticleIdListController::*)()> buttons[] = {
        {m_page.SpeedButton327, &ArticleIdListController::SpeedButton327Click},
        {m_page.SpeedButton328, &ArticleIdListController::SpeedButton328Click},
        {m_page.SpeedButton329, &ArticleIdListController::SpeedButton329Click},
        {m_page.SpeedButton331, &ArticleIdListController::SpeedButton331Click},
        {m_page.SpeedButton330, &ArticleIdListController::SpeedButton330Click},
        {m_page.SpeedButton332, &ArticleIdListController::SpeedButton332Click},
        {m_page.SpeedButton337, &ArticleIdListController::SpeedButton337Click},
        {m_page.SpeedButton339, &ArticleIdListController::SpeedButton339Click},
        {m_page.SpeedButton336, &ArticleIdListController::SpeedButton336Click},
        {m_page.SpeedButton338, &ArticleIdListController::SpeedButton338Click},
        {m_page.SpeedButton335, &ArticleIdListController::SpeedButton335Click},
        {m_page.SpeedButton320, &ArticleIdListController::SpeedButton320Click},
        {m_page.SpeedButton321, &ArticleIdListController::SpeedButton321Click},
        {m_page.SpeedButton333, &ArticleIdListController::SpeedButton333Click},
        {m_page.SpeedButton334, &ArticleIdListController::SpeedButton334Click}};
    // The handlers are member pointers, so a new button needs just a row in the table above.
    // Passing `this` as context makes Qt drop the connections when the controller is destroyed.
    for (const auto& b : buttons) {
        const auto handler = b.second; // a structured binding cannot be captured by every compiler
        connect(b.first, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    // The brand list fills when it is about to drop down (mouse on the arrow, or the keys that open it).
    onEvent(m_page.ComboBox3, this, [this](QEvent* event) {
        bool opens = event->type() == QEvent::MouseButtonPress;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Without Alt, Up and Down only step through the entries of a closed combo box, so
            // they must not start a database query. F4 and Alt with an arrow open the list.
            opens = key->key() == Qt::Key_F4 ||
                    ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier));
        }
        if (opens)
            ComboBox3DropDown();
        return false;
    });
}

// Both texts are UTF-8 literals. The language is asked for at each call, so a change of window
// language shows in the next message without any refresh here.
QString ArticleIdListController::text(const char* russian, const char* english) const {
    return pickText(m_w.windowLanguage(), QString::fromUtf8(russian), QString::fromUtf8(english));
}

void ArticleIdListController::showFailure(const std::exception& e) {
    m_w.services().prompter.message(failureMessage(e), Prompter::Kind::Error);
}

// The chosen path only lands in Edit96; SpeedButton328Click moves it to the list. An empty path
// means nothing was chosen and leaves the field as it was.
void ArticleIdListController::SpeedButton327Click() {
    const QString filter = text("Файл прайс-листов (*.*)|*.*", "Price-list file (*.*)|*.*");
    const QString path = m_w.services().fileChooser.openFile(&m_w.frameWidget(), QString(), filter);
    if (!path.isEmpty())
        m_page.Edit96->setText(path);
}

void ArticleIdListController::SpeedButton328Click() {
    const QString path = m_page.Edit96->text().trimmed();
    // Paths are compared whole and without regard to case, so "C:\A.csv" is not added again beside
    // "c:\a.csv".
    if (path.isEmpty() || itemTexts(m_page.ListBox15).contains(path, Qt::CaseInsensitive))
        return;
    m_page.ListBox15->addItem(path);
}

void ArticleIdListController::SpeedButton329Click() {
    QListWidgetItem* item = m_page.ListBox15->currentItem();
    // A list widget can have a current item that is not selected, so both are checked; otherwise a
    // row the user does not see marked could be deleted.
    if (!item || !item->isSelected())
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no takeItem is needed.
    if (m_w.services().prompter.askYesNo(text("Удалить выбранную позицию ?", "Deleting the selected position ?")))
        delete item;
}

// True when the list holds brands afterwards; a failure is shown unless quiet.
bool ArticleIdListController::fillBrandList(bool quiet) {
    QComboBox* combo = m_page.ComboBox3;
    if (!m_w.catalogue().connected()) {
        if (!quiet) {
            m_w.services().prompter.message(
                text("Нет подключения к базе запчастей !", "No connection to the database of spare parts !"));
            m_w.showPage(2);
        }
        return false;
    }
    // The catalogue is read only while the combo box is empty. Later calls return here and cost no
    // query, but they still need a connection because that check comes first.
    if (combo->count() > 0)
        return true;
    // Adding items to an empty combo box makes the first one current and overwrites the edit text,
    // so what the user typed is kept here and put back after the items are in.
    const QString typed = combo->currentText();
    QStringList brands;
    // The catalogue's shared data set, as the other look-ups of the window use it.
    CatalogueDataSet& dataSet = m_w.catalogue().dataSet();
    try {
        // The data set is shared, so another look-up may have left it open; it is closed before
        // the command text changes and again after reading, also on failure, to leave it closed
        // for the next user.
        dataSet.close();
        // Grouping by the name gives one row per brand text, even where several brand records
        // carry the same one.
        dataSet.setCommandText(QStringList{QStringLiteral("SELECT  "), QStringLiteral("  BRA_BRAND"),
                                           QStringLiteral("FROM TOF_BRANDS"), QStringLiteral("GROUP BY BRA_BRAND")}
                                   .join(QLatin1Char('\r')));
        dataSet.open();
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            brands << dataSet.field(0).asString();
        dataSet.close();
    } catch (const std::exception& e) {
        dataSet.close();
        if (!quiet)
            m_w.services().prompter.message(failureLine(e) + QStringLiteral("\rError generate a list of brands parts."),
                                            Prompter::Kind::Error);
    }
    brands.sort(Qt::CaseInsensitive);
    combo->addItems(brands);
    combo->setEditText(typed);
    return combo->count() > 0;
}

// Not quiet, since the user asked for the list and should learn why it stays empty. The scan calls
// the same fill quietly.
void ArticleIdListController::ComboBox3DropDown() {
    fillBrandList(false);
}

void ArticleIdListController::SpeedButton331Click() {
    // The result is not checked: without a connection the scan goes on with the brands the combo
    // box already holds.
    fillBrandList(true);
    if (m_page.Edit97->text().trimmed().isEmpty()) {
        m_w.services().prompter.message(text("Название колонки бренда пустое", "Name column of brand is empty"));
        m_page.PageControl27->setCurrentIndex(0);
        return;
    }
    // Taken before ListBox11 is cleared, so a refused scan leaves the earlier result in place. The
    // guard lasts until the method returns, which covers saving the log too.
    ExclusiveRun guard(QStringLiteral("unknown brands"), ProgramFolder::path());
    if (!guard.active()) {
        m_w.services().prompter.message(ExclusiveRun::refusedText(m_w.windowLanguage()), Prompter::Kind::Warning);
        return;
    }
    m_page.ListBox11->clear();
    // The scan pumps messages through its last callback, so the window is disabled to stop clicks
    // from starting other handlers or changing the lists midway. It is enabled again below on
    // success and failure alike.
    m_w.frameWidget().setEnabled(false);
    QStringList log;
    QStringList unknown;
    // The values go by position and must follow the field order of the struct. The callbacks refer
    // to the local log and to this controller, so the scan object must not outlive the method. The
    // empty braces leave the catalogue brands to the loop below.
    UnknownBrandScan scan{itemTexts(m_page.ListBox15),
                          m_page.Edit97->text(),
                          m_page.Edit101->text(),
                          {},
                          [&log](const QString& line) { log << line; },
                          [this](const QString& t) { m_page.Label184->setText(t); },
                          [] { QCoreApplication::processEvents(); }};
    for (int i = 0; i < m_page.ComboBox3->count(); ++i)
        scan.catalogueBrands << m_page.ComboBox3->itemText(i);
    std::exception_ptr failure;
    try {
        ScanUnknownBrands(scan, unknown);
    } catch (...) {
        // Held rather than shown at once: the unknown brands gathered so far are listed, the
        // window is enabled and the log is saved first, and only then is the message raised.
        failure = std::current_exception();
    }
    m_page.ListBox11->addItems(unknown);
    m_w.frameWidget().setEnabled(true);
    m_page.Label184->setText(QStringLiteral("0"));
    saveAndOpenLog(log, QString::fromLatin1(ScanLogName));
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            showFailure(e);
        }
    }
}

// Pairs the selected unknown brand with the brand in the combo box. The handler does nothing
// unless an item is selected and a brand is given.
void ArticleIdListController::SpeedButton330Click() {
    QListWidgetItem* item = m_page.ListBox11->currentItem();
    const QString brand = m_page.ComboBox3->currentText();
    if (!item || !item->isSelected() || brand.isEmpty())
        return;
    const QString key = item->text();
    // A brand gets one pair at most. To pair it with another catalogue brand, the user deletes the
    // old pair first.
    if (BrandMap::hasEntry(m_page.Edit101->text(), key))
        return;
    // Edit101 holds the map that the scan and the build read; the ListBox13 line is for display.
    // Both must change together. The key was copied out above, so the item can be deleted
    // afterwards.
    m_page.Edit101->setText(m_page.Edit101->text() + BrandMap::pair(key, brand));
    m_page.ListBox13->addItem(key + QStringLiteral(" = ") + brand);
    delete item;
}

// Needed when Edit101 was changed other than through the pair buttons, since nothing here updates
// the view by itself. Clearing first keeps lines from doubling.
void ArticleIdListController::SpeedButton332Click() {
    m_page.ListBox13->clear();
    m_page.ListBox13->addItems(BrandMap::viewLines(m_page.Edit101->text()));
}

void ArticleIdListController::SpeedButton337Click() {
    QListWidgetItem* item = m_page.ListBox13->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!m_w.services().prompter.askYesNo(text("Удалить выбранную позицию ?", "Deleting the selected position ?")))
        return;
    // The pair is found by its displayed line, so the "key = brand" form written by
    // SpeedButton330Click has to stay the one BrandMap understands. The map is changed before the
    // item goes, because its text is the search key.
    m_page.Edit101->setText(BrandMap::withoutLine(m_page.Edit101->text(), item->text()));
    delete item;
}

void ArticleIdListController::SpeedButton339Click() {
    const QString folder = m_w.services().fileChooser.chooseFolder(
        &m_w.frameWidget(), text("Выберите каталог", "Choose a directory"), QString());
    if (!folder.isEmpty())
        m_page.Edit104->setText(QDir::toNativeSeparators(folder));
}

// Checks run from cheap to binding: not already running, connected, folder exists, guard free.
// Nothing on the page changes until all have passed.
void ArticleIdListController::SpeedButton336Click() {
    // The run state sits on the two buttons, not in this object. SpeedButton338Click builds its
    // own control over the same pair and so reaches a run started here.
    TagRunControl control(m_page.SpeedButton336, m_page.SpeedButton338);
    if (control.running())
        return;
    Prompter& prompter = m_w.services().prompter;
    if (!m_w.catalogue().connected()) {
        prompter.message(text("Нет подключения к базе запчастей !", "No connection to the database of spare parts !"));
        m_w.showPage(2);
        return;
    }
    const QString folder = m_page.Edit104->text().trimmed();
    // The folder must exist already; it is not created here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompter.message(text("Неверный путь к папке для экспорта !", "Invalid path to the folder to export !"));
        return;
    }
    ExclusiveRun guard(QStringLiteral("article-id list"), ProgramFolder::path());
    if (!guard.active()) {
        prompter.message(ExclusiveRun::refusedText(m_w.windowLanguage()), Prompter::Kind::Warning);
        return;
    }
    // The path is written back with its closing separator, and the output folder option below is
    // read from the field, so this has to come first.
    m_page.Edit104->setText(withTrailingSeparator(folder));

    // The options are copied from the widgets once. Edits made while the build pumps messages do
    // not reach the running build.
    ArticleIdListOptions o;
    o.priceLists = itemTexts(m_page.ListBox15);
    o.brandColumn = m_page.Edit97->text();
    o.numberColumn = m_page.Edit98->text();
    o.quantityColumn = m_page.Edit100->text();
    o.priceColumn = m_page.Edit99->text();
    o.locationColumn = m_page.Edit102->text();
    o.brandMap = m_page.Edit101->text();
    o.outputFolder = m_page.Edit104->text();
    o.equalsOpener = m_w.page<ExportRunPage>().CheckBox106->isChecked();
    o.countryId = m_w.catalogue().exportCountryId();

    ListLogView logList(m_page.ListBox14);
    logList.clear();
    GaugeThrottle gauge(m_page.ProgressBar4);
    ArticleIdListServices services{prompter, control,
                                   [&logList](const QString& line) {
                                       logList.append(line);
                                       // Moves to the newest line so that the list scrolls along:
                                       // after the third line the current row is 2.
                                       logList.setCurrentRow(logList.count() - 1);
                                   },
                                   [this, &gauge](int maximum, int value, const QString& t) {
                                       // A Qt progress bar with a range of 0 to 0 shows a busy
                                       // animation, so a maximum of 0 is raised to 1.
                                       gauge.setMaximum(std::max(maximum, 1));
                                       gauge.setValue(value);
                                       // A null text means "leave the label alone", while an empty
                                       // but non-null text clears it.
                                       if (!t.isNull())
                                           m_page.Label189->setText(t);
                                   },
                                   m_w.windowLanguage()};
    std::exception_ptr failure;
    try {
        ArticleIdListBuilder builder(o, services);
        builder.create(m_w.catalogue().connection());
    } catch (...) {
        failure = std::current_exception();
    }
    logList.flush(); // the log is saved from the list below
    // Both flags are lowered on every outcome caught above. A running flag left up would block the
    // next click, and an old stop request could end the next build early.
    control.setRunning(false);
    control.setStopRequested(false);
    gauge.setValue(0);
    gauge.flush();
    m_page.Label189->setText(QStringLiteral("0"));
    // The log is saved and opened after a failed build too, before its error message, so the lines
    // leading up to the failure are kept.
    SpeedButton335Click();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            showFailure(e);
        }
    }
}

// Only leaves a request for the build to notice; it does not wait. With no build running the click
// is ignored, so no request lies in wait for the next one.
void ArticleIdListController::SpeedButton338Click() {
    TagRunControl control(m_page.SpeedButton336, m_page.SpeedButton338);
    if (control.running())
        control.setStopRequested(true);
}

// Saves what ListBox14 shows at the moment, so the button also works long after the build has
// ended.
void ArticleIdListController::SpeedButton335Click() {
    saveAndOpenLog(itemTexts(m_page.ListBox14), QString::fromLatin1(CreateLogName));
}

// Writes the lines in the ANSI code page, each ended by CR LF including the last: "a" and "b"
// become six bytes. An existing log is replaced, as the name is fixed.
void ArticleIdListController::saveAndOpenLog(const QStringList& lines, const QString& name) {
    const QString path = ProgramFolder::file(name);
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toAnsi(line) + "\r\n";
    SaveFile file(path);
    // Evaluation stops at the first failing step, so a short write is not committed. The file is
    // opened for the user only after a successful commit.
    if (!(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())) {
        m_w.services().prompter.message(file.errorString() + QStringLiteral(" : ") + QDir::toNativeSeparators(path),
                                        Prompter::Kind::Error);
        return;
    }
    m_w.services().opener.openFile(path);
}

// The names are plain text with no link to the filter code, so a table that starts or stops
// obeying this filter has to be changed here by hand.
void ArticleIdListController::SpeedButton320Click() {
    const QStringList tables{"ExportAddition_ARTIDTYPID_TERMSOFUSE",
                             "ExportAddition_KBA",
                             "ExportAddition_MIME",
                             "ExportAddition_NPLATE",
                             "ExportAddition_TYPID_ARTID",
                             "ExportAddition_TYPID_SRTID",
                             "LinkedTableCars",
                             "TableUsedCarsForParts",
                             "TableUsedCarsForParts_CRM",
                             "TableUsedPartsForCars",
                             "TableUsedPartsForCarsOPENCART"};
    m_w.services().prompter.message(
        helpText(text("Этот фильтр влияет на таблицы :", "This filter affects on tables :"), tables));
}

// Belongs to the other filter of the sub-tab. The two lists overlap, for example in
// TableUsedPartsForCars, so such a table is subject to both filters.
void ArticleIdListController::SpeedButton321Click() {
    const QStringList tables{"ExportAddition_ARTIDTYPID_TERMSOFUSE",
                             "ExportAddition_ARTID_SRTID",
                             "ExportAddition_NEWOLDART",
                             "ExportAddition_pdf",
                             "ExportAddition_PRICELIST",
                             "ExportAddition_ARTINFO",
                             "ExportAddition_TYPID_ARTID",
                             "ExportImages",
                             "TableSpecificationsParts",
                             "LinkedTableParts",
                             "TablePartsCrossReference",
                             "TableUsedCarsForParts",
                             "TableUsedCarsForParts_CRM",
                             "TableUsedPartsForCars",
                             "TableUsedPartsForCarsOPENCART",
                             "MainTableParts",
                             "MainTableParts_CRM"};
    m_w.services().prompter.message(
        helpText(text("Этот фильтр влияет на таблицы :", "This filter affects on tables :"), tables));
}

void ArticleIdListController::SpeedButton333Click() {
    m_w.services().prompter.message(
        QStringList{text("Названия колонок, которые нужно использовать в вашем прайс-листе :",
                         "The names of the columns that you need to use in your price list :"),
                    Frame,
                    text("P.S. LOCATION/МЕСТОНАХОЖДЕНИЕ - используйте при условии многоскладского прайс-листа "
                         "(используйте краткие назвы, например : скл1, скл2, ...)",
                         "P.S. LOCATION - use subject to availability of spare parts for multiple warehouses (use "
                         "short names, for example: w1, w2, ...)")}
            .join(QLatin1Char('\r')));
}

// Explains ListBox11 and what to do with it: pair the brands with those of the catalogue.
void ArticleIdListController::SpeedButton334Click() {
    m_w.services().prompter.message(
        QStringList{text("Список брендов которые нет возможности идентифицировать согласно списку брендов базы данных "
                         "запчастей",
                         "List of brands that are not able to identify according to the list of brands database "
                         "spare parts"),
                    Frame,
                    text("нужно создать список идентификации ваших брендов согласно брендам базы данных запчастей",
                         "need to create a list identity of your brands according of list of brands database spare "
                         "parts")}
            .join(QLatin1Char('\r')));
}
