/*
 * Drives the main window TForm7 through start, show, settings load, language change and close,
 * with a fixture supplying its services, state, catalogue, folder and dialogs. A test registers
 * the dialog text it expects with the prompter before the action that raises it, acts on the
 * window, then checks widgets, files and what the prompter recorded. That order matters because
 * the greeting and the clean-up already run in the constructor, so planted files and expectations
 * have to be in place before the window is built. The settings file is read at construction and
 * written at close, which is why several tests check that it is absent until a close succeeds. Two
 * tests go through Application instead, to reach the other windows it creates beside TForm7.
 */
#include "MainWindowFixture.h"

#include "LockHolder.h"
#include "TestMain.h"

#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/TForm1.h"
#include "common/SettingsKeys.h"
#include "ebay/ui/TForm5.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TForm4.h"
#include "export/ui/TableBrandsPage.h"
#include "main/ui/Application.h"
#include "main/ui/WindowTexts.h"
#include "platform/IniFile.h"
#include "platform/RunGuard.h"
#include "platform/SaveFile.h"
#include "platform/Tag.h"
#include "selection/SelectionListTable.h"
#include "sqltools/ui/TForm2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace gui_main_window {

// Each slot builds its own fixture, so no window or settings file carries over from one test to
// the next. A slot ending in _data fills the rows for the slot of the same name without that
// ending.
class TestGuiMainWindow : public QObject {
    Q_OBJECT

private slots:
    void firstStartGreetsShowsSettingsAndWritesEveryKey();
    void startDeletesStaleUpdateBatchFromCurrentFolderOnly();
    void startRemovesWhatKilledWritesLeft();
    void settingsFileInCurrentFolderIsIgnored();
    void closeIsRefusedWhileARunGoes_data();
    void closeIsRefusedWhileARunGoes();
    void closeIsRefusedWhileAnyLongRunGoes_data();
    void closeIsRefusedWhileAnyLongRunGoes();
    void unwritableSettingsFileIsReportedAndCloseGoesOn();
    void everyShowResetsTheWindow();
    void showKeepsTheFlagsOfARunUnderWay();
    void failingShowStepDoesNotSkipTheRest();
    void tableListShowsThePageNamedLikeItsItem();
    void converterPickerFillsThePath();
    void entryCreatesTheWindowsInOrder();
    void languageButtonsSwitchTheTexts();
    void groupingSwitchesAreTickedAsDesigned();
    void firstStartAndEmptyFileShowTheKeyTable();
};

namespace {

// A kept option as the settings file stores it.
QString storedValue(const QWidget* c, SettingsKeys::Kind kind) {
    // Covers check boxes, radio buttons and tool buttons alike, since all of them derive from
    // QAbstractButton.
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        return e->text();
    // The kind matters only here: with the third item chosen, an Index key gives "2", while
    // another kind gives the text of that item.
    if (auto* box = qobject_cast<const QComboBox*>(c))
        return kind == SettingsKeys::Kind::Index ? QString::number(box->currentIndex()) : box->currentText();
    // A list is compared by its number of items, so an empty one gives "0".
    if (auto* l = qobject_cast<const QListWidget*>(c))
        return QString::number(l->count());
    // A null pointer also ends here, because qobject_cast of null gives null. A control name that
    // finds no widget therefore shows up as a failed comparison with "?" and not as a crash.
    return QStringLiteral("?");
}

} // namespace

// Follows one window from the greeting to the saved file: the constructor greets and writes
// nothing, and close() then has to write each key of the table.
void TestGuiMainWindow::firstStartGreetsShowsSettingsAndWritesEveryKey() {
    MainWindowFixture f;
    // Registered before the window exists, because the constructor itself shows the greeting. Only
    // the beginning of the text is given here; the checks below look at the rest.
    f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :\r   + Create data spare parts and cars"));
    TForm7 w(f.services(), f.state, f.catalogue);
    QVERIFY(f.prompter.verify());
    // value(0) gives an empty string when nothing was asked, so the checks below fail instead of
    // reading past the end.
    const QString welcome = f.prompter.asked().value(0);
    QVERIFY(welcome.contains(
        QStringLiteral("Tested for OpenCar, Magento)\r\r\rFor the full running program, you need :\r")));
    QVERIFY(welcome.contains(QStringLiteral("\r   ----------------------------- \r")));
    QVERIFY(welcome.endsWith(QStringLiteral("there are links to the documentation for the tables.\r")));
    // The checks above look at pieces of the text. Counting the carriage returns also catches a
    // line lost or added between those pieces.
    QCOMPARE(welcome.count(QLatin1Char('\r')), 17);

    // Construction leaves the page control on index 2; the first show moves it to 0, as
    // everyShowResetsTheWindow() checks.
    QCOMPARE(w.PageControl1->currentIndex(), 2);
    QVERIFY(!f.catalogue.connected());
    QCOMPARE(w.settingsPage().StaticText10->text(), QStringLiteral("not connected"));
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("TARVELO   ver. ")));
    // Building the window must not create the file, otherwise the next start would no longer count
    // as a first one.
    QVERIFY(!QFile::exists(f.settingsPath()));

    QVERIFY(w.close());
    QVERIFY(f.prompter.verify());
    // Read afresh from disk, so the checks see what was written and not what the window holds in
    // memory.
    IniFile ini(f.settingsPath());
    QVERIFY(ini.load());
    // Each key needs both ends: a control with the object name the table gives, and an entry in
    // the file. The name goes along as the message, so a failure inside the loop tells which key
    // broke.
    for (const SettingsKeys::Key& k : SettingsKeys::previousSettings()) {
        QVERIFY2(!w.findChildren<QWidget*>(QString::fromLatin1(k.control)).isEmpty(), k.control);
        QVERIFY2(ini.hasKey(QStringLiteral("PREVIOUS_SETTINGS"), QString::fromLatin1(k.key)), k.key);
    }
    QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableBrands_Edit1")),
             QStringLiteral("1000000"));
    QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableCars_Check7")),
             QStringLiteral("0"));
    // The C++ literal is a single backslash, so the round trip through the file must neither
    // double nor drop it.
    QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("MainTableParts_Edit2")),
             QStringLiteral("\\"));
    QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("PageExport")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("ExportImages_Val1")),
             QStringLiteral("0"));
    QVERIFY(ini.hasKey(QStringLiteral("SETCONVERT"), QStringLiteral("PATH_IRFANVIEW")));
    QCOMPARE(ini.readString(QStringLiteral("SETLOCALIZATION"), QStringLiteral("SAVESETTING")), QStringLiteral("1"));
    // Ids of 0 are not kept; the connection section and its password are never written at close.
    QVERIFY(!ini.hasKey(QStringLiteral("SETLOCALIZATION"), QStringLiteral("USSLNGID")));
    QVERIFY(!ini.hasSection(QStringLiteral("SET_QVR")));
    // Searches the raw bytes, so the text would be found under whatever section or key it had been
    // written.
    QVERIFY(!readBytes(f.settingsPath()).contains("pwk_fault_5"));
}

// Puts a file of the same name in the current folder and in the program folder; the start may
// delete just the first.
void TestGuiMainWindow::startDeletesStaleUpdateBatchFromCurrentFolderOnly() {
    MainWindowFixture f;
    QTemporaryDir current;
    // The current folder belongs to the whole process, so the old one is kept to be put back.
    const QString old = QDir::currentPath();
    QDir::setCurrent(current.path());
    QVERIFY(writeBytes(current.filePath(QStringLiteral("UpdProgrPirundel.bat")), "@echo off\r\n"));
    QVERIFY(writeBytes(f.folder.file(QStringLiteral("UpdProgrPirundel.bat")), "@echo off\r\n"));
    auto w = f.firstStart();
    // Put back before the checks, since a failing QVERIFY returns at once and would leave later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(old);
    QVERIFY(!QFile::exists(current.filePath(QStringLiteral("UpdProgrPirundel.bat"))));
    QVERIFY(QFile::exists(f.folder.file(QStringLiteral("UpdProgrPirundel.bat"))));
}

// Settings lost with a killed close and a download cut short leave hidden files in the program
// folder: the next start removes them, before it reads the settings, and logs each on the export
// tab; a file another copy of the program is writing stays.
void TestGuiMainWindow::startRemovesWhatKilledWritesLeft() {
    // Plants two leftovers by hand, gets a third from a process that really is killed, and adds a
    // fourth file that is locked. The start must remove the first three and leave the last.
    MainWindowFixture f;
    // The real settings file says 5000 and the leftovers say 7, so the value shown at the end
    // tells which file was read.
    QVERIFY(writeBytes(f.settingsPath(), "[PREVIOUS_SETTINGS]\r\nTableBrands_Edit1=5000\r\n"));
    QStringList left = {f.folder.file(QStringLiteral(".CategoriesEbay.xls.tarvelo-000000")),
                        f.folder.file(QStringLiteral(".SetAdminDorventa.ini.tarvelo-Ab12Cd"))};
    // The text stops without a line end, like a write that was cut off.
    for (const QString& path : left)
        QVERIFY(writeBytes(path, "[PREVIOUS_SETTINGS]\r\nTableBrands_Edit1=7"));
    // A writer killed half-way, as the kernel leaves its file.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child kills itself with SIGKILL after four flushed bytes, so no destructor gets to
    // finish or remove the file. If opening or writing fails it leaves through _exit(1), which
    // runs no exit handlers and keeps the child from going on with the parent's test.
    if (child == 0) {
        SaveFile log(f.folder.file(QStringLiteral("LogVelkoran.txt")));
        if (log.open(QIODevice::WriteOnly) && log.write("half") == 4 && log.flush())
            ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Waits until the child is gone, so that its file is in its final state and no longer held
    // when the folder is listed.
    QCOMPARE(::waitpid(child, &status, 0), child);
    // True only for a death by signal; the _exit(1) path of a failed write stops the test here.
    QVERIFY(WIFSIGNALED(status));
    // The ending after the dash is not known beforehand, hence the wildcard. The name begins with
    // a dot, so without QDir::Hidden the list would be empty.
    const QStringList killed =
        QDir(f.folder.path()).entryList({QStringLiteral(".LogVelkoran.txt.tarvelo-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(killed.size(), 1);
    left << f.folder.file(killed.first());
    // The log lines are compared by position below, so the expected paths are sorted too:
    // .CategoriesEbay, then .LogVelkoran, then .SetAdminDorventa.
    left.sort();
    // The name has the same form as the leftover of the settings file above, so what sets this one
    // apart is that another process holds it.
    const QString writing = f.folder.file(QStringLiteral(".SetAdminDorventa.ini.tarvelo-Zz9Zz9"));
    LockHolder otherCopy;
    QVERIFY(otherCopy.start(writing));

    // Built only now, because the constructor does the removing and everything has to be planted
    // by then.
    TForm7 w(f.services(), f.state, f.catalogue);
    QStringList lines;
    for (int i = 0; i < w.exportPage().ListBox1->count(); ++i)
        lines << w.exportPage().ListBox1->item(i)->text();
    // Three lines for four files: the one still being written is neither removed nor logged.
    QCOMPARE(lines.size(), 3);
    // Compares the end of each line only, which leaves open what stands before the message.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(lines.at(i).endsWith(QStringLiteral("   Removed the unfinished file of an interrupted write [") +
                                      QDir::toNativeSeparators(left.at(i)) + u']'),
                 qPrintable(lines.at(i)));
    for (const QString& path : std::as_const(left))
        QVERIFY2(!QFile::exists(path), qPrintable(path));
    QVERIFY(QFile::exists(writing));
    QCOMPARE(w.brandsPage().Edit2->text(), QStringLiteral("5000"));
}

// Puts a settings file with 5000 into the current folder while the program folder has none. The
// window must still show the first-start value 1000000 and open on index 2.
void TestGuiMainWindow::settingsFileInCurrentFolderIsIgnored() {
    MainWindowFixture f;
    QTemporaryDir current;
    const QString old = QDir::currentPath();
    QDir::setCurrent(current.path());
    QVERIFY(writeBytes(current.filePath(QStringLiteral("SetAdminDorventa.ini")),
                       "[PREVIOUS_SETTINGS]\r\nTableBrands_Edit1=5000\r\n"));
    auto w = f.firstStart();
    QDir::setCurrent(old);
    QCOMPARE(w->brandsPage().Edit2->text(), QStringLiteral("1000000"));
    QCOMPARE(w->PageControl1->currentIndex(), 2);
}

// Each row names a start button whose tag marks a run. The last row repeats the first one in
// Russian, to check the translated refusal.
void TestGuiMainWindow::closeIsRefusedWhileARunGoes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("russian");
    QTest::addRow("export run") << "SpeedButton3" << false;
    QTest::addRow("CSV correction") << "SpeedButton29" << false;
    QTest::addRow("CSV to workbook") << "SpeedButton162" << false;
    QTest::addRow("SQL import") << "SpeedButton56" << false;
    QTest::addRow("CSV to SQL script") << "SpeedButton27" << false;
    QTest::addRow("export run, Russian") << "SpeedButton3" << true;
}

// No run is really started: the tag of the button is enough to make the window refuse. The same
// window is then closed with the tag cleared, so the tag alone makes the difference.
void TestGuiMainWindow::closeIsRefusedWhileARunGoes() {
    QFETCH(QString, button);
    QFETCH(bool, russian);
    MainWindowFixture f;
    auto w = f.firstStart();
    w->show();
    QToolButton* b = w->control<QToolButton>(button);
    QVERIFY(b);
    // A tag of -1 means that the run of this button is under way, and 0 that it is idle.
    setTag(b, -1);
    if (russian)
        w->SpeedButton156->click();
    f.prompter.expect(russian ? QStringLiteral("Нет возможности закрыть окно программы")
                              : QStringLiteral("You cannot close the window, because go the process"));
    // close() returns false when the window rejects the close event. A refused close must not save
    // the settings either, which the missing file shows.
    QVERIFY(!w->close());
    QVERIFY(f.prompter.verify());
    QVERIFY(!QFile::exists(f.settingsPath()));

    setTag(b, 0);
    QVERIFY(w->close());
    QVERIFY(QFile::exists(f.settingsPath()));
}

// Runs without a start button of this window (the SQL dump of the settings page, the site and
// eBay windows, the shop files) mark themselves in the program's one guard, as every run does.
void TestGuiMainWindow::closeIsRefusedWhileAnyLongRunGoes_data() {
    QTest::addColumn<QString>("run");
    QTest::addRow("SQL dump") << "sql dump";
    QTest::addRow("site") << "site";
    QTest::addRow("shop files") << "shop files";
}

void TestGuiMainWindow::closeIsRefusedWhileAnyLongRunGoes() {
    QFETCH(QString, run);
    MainWindowFixture f;
    auto w = f.firstStart();
    w->show();
    {
        // The guard is held for the life of this object, so the block ends it before the second
        // close. active() confirms that the run did get the guard; without that the refusal would
        // prove nothing.
        ScopedRun running(run);
        QVERIFY(running.active());
        f.prompter.expect(QStringLiteral("You cannot close the window, because go the process"));
        QVERIFY(!w->close());
        QVERIFY(f.prompter.verify());
        QVERIFY(!QFile::exists(f.settingsPath()));
    }
    // The guard is free again here, so the same window closes and saves.
    QVERIFY(w->close());
    QVERIFY(QFile::exists(f.settingsPath()));
}

void TestGuiMainWindow::unwritableSettingsFileIsReportedAndCloseGoesOn() {
    MainWindowFixture f;
    // A folder where the file belongs: nothing can be renamed over it.
    QVERIFY(QDir().mkpath(f.settingsPath()));
    auto w = f.firstStart();
    // The expected text stops after the colon, because the reason that follows comes from the
    // failed write.
    f.prompter.expect(QStringLiteral("The settings could not be saved to the file \"") +
                      QDir::toNativeSeparators(f.settingsPath()) + QStringLiteral("\": "));
    // A failed save is reported but does not hold the window open, so close() still returns true.
    QVERIFY(w->close());
    QVERIFY(f.prompter.verify());
    // The fixed words take 45 characters before the path and 3 after it, 48 in all. A text more
    // than 50 longer than the path therefore holds at least three characters of reason.
    QVERIFY(f.prompter.asked().value(0).size() > f.settingsPath().size() + 50);
}

// Changes what a user or another window could have left behind, then hides and shows the window
// again; the second show must bring back the same state as the first.
void TestGuiMainWindow::everyShowResetsTheWindow() {
    MainWindowFixture f;
    auto w = f.firstStart();
    w->show();
    ExportRunPage& e = w->exportPage();
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QVERIFY(w->SpeedButton157->isChecked());

    // As the eBay window leaves it: another page, Russian, a folder, progress shown.
    w->PageControl1->setCurrentIndex(2);
    w->SpeedButton156->click();
    QVERIFY(!w->SpeedButton157->isChecked());
    e.Edit1->setText(QStringLiteral("/tmp/out"));
    e.Label7->setText(QStringLiteral("TableBrands"));
    e.Label13->setText(QStringLiteral("12"));
    e.Gauge1->setValue(40);
    // Only this tag is set, while the one of SpeedButton3 stays 0. With no export run marked, the
    // show is free to clear it; showKeepsTheFlagsOfARunUnderWay() covers the other case.
    setTag(e.SpeedButton2, -1);
    // Showing a window that is already visible does nothing, so it has to be hidden first.
    w->hide();
    w->show();

    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QVERIFY(w->SpeedButton157->isChecked());
    QVERIFY(!w->SpeedButton156->isChecked());
    QVERIFY(e.Edit1->text().isEmpty());
    // Labels 9, 11 and 16 were not touched above, but they have to show the same dashes.
    for (QLabel* l : {e.Label7, e.Label9, e.Label11, e.Label13, e.Label16})
        QCOMPARE(l->text(), QStringLiteral("-----"));
    QCOMPARE(e.Gauge1->value(), 0);
    QCOMPARE(tagOf(e.SpeedButton2), 0);
    QCOMPARE(tagOf(e.SpeedButton3), 0);
}

void TestGuiMainWindow::showKeepsTheFlagsOfARunUnderWay() {
    MainWindowFixture f;
    auto w = f.firstStart();
    w->show();
    // With SpeedButton3 at -1 an export run is under way, so the show must leave both tags alone.
    // Clearing them would let the window close in the middle of the run.
    setTag(w->exportPage().SpeedButton3, -1);
    setTag(w->exportPage().SpeedButton2, -1);
    w->hide();
    w->show();
    QCOMPARE(tagOf(w->exportPage().SpeedButton3), -1);
    QCOMPARE(tagOf(w->exportPage().SpeedButton2), -1);
    // Set back to idle, because a close is refused for as long as this tag is -1.
    setTag(w->exportPage().SpeedButton3, 0);
}

void TestGuiMainWindow::failingShowStepDoesNotSkipTheRest() {
    MainWindowFixture f;
    auto w = f.firstStart();
    int calls = 0;
    // The hook always throws, and the counter proves that the show really reached it. The checks
    // after the show then prove that the exception neither escaped nor stopped the other steps.
    w->setShowHook([&calls] {
        ++calls;
        throw std::runtime_error("catalogue query failed");
    });
    // Moved off page 0, so that finding page 0 afterwards can only be the work of the show.
    w->PageControl1->setCurrentIndex(2);
    // Changed behind the window's back: the label can read "connected" only if the show refreshes
    // it.
    f.catalogue.setConnected(true);
    // Has to be registered before the message comes. QtTest also fails the test if the message
    // never comes, so this checks that the error is logged as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("catalogue query failed")));
    w->show();
    QCOMPARE(calls, 1);
    QCOMPARE(w->PageControl1->currentIndex(), 0);
    QVERIFY(w->SpeedButton157->isChecked());
    QCOMPARE(w->settingsPage().StaticText10->text(), QStringLiteral("connected"));
}

// The list and the notebook are tied by position and by name: choosing row i must bring up the
// page whose object name is the text of item i. A page added, renamed or moved on one side only
// fails here.
void TestGuiMainWindow::tableListShowsThePageNamedLikeItsItem() {
    MainWindowFixture f;
    auto w = f.firstStart();
    DataForExportPage& d = w->dataPage();
    QCOMPARE(d.CheckListBox1->count(), 13);
    QCOMPARE(d.Notebook1->count(), 13);
    for (int i = 0; i < d.CheckListBox1->count(); ++i) {
        QListWidgetItem* item = d.CheckListBox1->item(i);
        QCOMPARE(item->text(), DataForExportPage::tableItems().at(i));
        QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(item->checkState(), Qt::Unchecked);
        // Selecting the row is the only action; the notebook has to follow by itself.
        d.CheckListBox1->setCurrentRow(i);
        QCOMPARE(d.Notebook1->currentWidget()->objectName(), item->text());
    }
    QCOMPARE(d.CheckListBox1->item(12)->text(),
             QStringLiteral("EXPORT ONLY SPECIFIED CARS AND PARTS [additional filter]"));
    // Each page of the main page control is what the named tab sheet is.
    QCOMPARE(w->PageControl1->count(), 7);
    // The null entry skips index 3, whose tab is checked below to be hidden. Index 6 is not in the
    // array and is compared with the eBay page itself.
    const char* sheets[] = {"TabSheet1", "TabSheet2", "TabSheet7", nullptr, "TabSheet21", "TabSheet78"};
    for (int i = 0; i < 6; ++i)
        if (sheets[i])
            QCOMPARE(w->PageControl1->widget(i)->objectName(), QString::fromLatin1(sheets[i]));
    QVERIFY(!w->PageControl1->isTabVisible(3));
    QCOMPARE(w->PageControl1->widget(6), static_cast<QWidget*>(&w->ebayPage()));
}

void TestGuiMainWindow::converterPickerFillsThePath() {
    MainWindowFixture f;
    auto w = f.firstStart();
    ExportImagesPage& p = w->imagesPage();
    p.Edit12->setText(QStringLiteral("/old/i_view32.exe"));
    // An empty answer stands for a dialog that was cancelled, and the old path must survive it.
    f.chooser.answer.clear();
    p.SpeedButton13->click();
    QCOMPARE(p.Edit12->text(), QStringLiteral("/old/i_view32.exe"));
    // The record joins start folder, filter label and pattern with bars. The dialog starts in the
    // home folder even though the field already holds a path.
    QCOMPARE(f.chooser.asked.value(0), QDir::homePath() + QStringLiteral("|IrFanView|*view*.exe"));
    f.chooser.answer = QStringLiteral("/opt/irfan/i_view64.exe");
    p.SpeedButton13->click();
    QCOMPARE(p.Edit12->text(), QStringLiteral("/opt/irfan/i_view64.exe"));
}

// At a first start every product-group list groups on the main level; a settings file with the key
// off still unticks it.
void TestGuiMainWindow::groupingSwitchesAreTickedAsDesigned() {
    // The names come from the table of selection lists, and a list without a loader switch is
    // passed over. The count of 14 keeps the loop below from passing on an empty or shortened
    // list.
    QStringList switches;
    for (const SelectionListInfo& info : SelectionListTable::all())
        if (info.kind == ListKind::ProductGroups && info.loaderSwitch)
            switches << QString::fromLatin1(info.loaderSwitch);
    QCOMPARE(switches.size(), 14);
    {
        // The block destroys the first window and its fixture before the second pair is made.
        MainWindowFixture f;
        f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        TForm7 w(f.services(), f.state, f.catalogue);
        for (const QString& name : switches)
            QVERIFY2(w.findChild<QAbstractButton*>(name)->isChecked(), qPrintable(name));
    }
    MainWindowFixture f;
    // Present before the window is built, so this is no first start and no greeting is expected.
    // The value 0 has to win over the designed tick of CheckBox22.
    QVERIFY(writeBytes(f.folder.file(QStringLiteral("SetAdminDorventa.ini")),
                       "[PREVIOUS_SETTINGS]\r\nMainTableParts_Check5=0\r\n"));
    TForm7 w(f.services(), f.state, f.catalogue);
    QVERIFY(!w.findChild<QAbstractButton*>(QStringLiteral("CheckBox22"))->isChecked());
}

void TestGuiMainWindow::entryCreatesTheWindowsInOrder() {
    MainWindowFixture f;
    // Registered before Application is built, because its constructor creates the main window and
    // with it the greeting.
    f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
    Application app(f.services());
    QVERIFY(f.prompter.verify());
    QCOMPARE(app.Form7().objectName(), QStringLiteral("TForm7"));
    QVERIFY(!app.Form1().isVisible());
    QVERIFY(!app.Form5().isVisible());
    QCOMPARE(app.Form5().windowTitle(), QStringLiteral("Creating tables for ebay"));
    // Qt quits once the last visible window with this attribute has closed, so the main window has
    // to carry it and this dialog must not keep the program running.
    QVERIFY(!app.Form4().testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(app.Form7().testAttribute(Qt::WA_QuitOnClose));
    // The look dialog edits the look that the main window's runs read, not the fixture's own.
    app.Form4().RadioButton2->setChecked(true);
    QVERIFY(app.Form7().runState().look.criteria.ownLook);
    QVERIFY(!f.state.look.criteria.ownLook);
}

void TestGuiMainWindow::languageButtonsSwitchTheTexts() {
    MainWindowFixture f;
    f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
    Application app(f.services());
    TForm7& w = app.Form7();
    w.show();
    // Looked up by page and not by number, so the test does not depend on the order of the tabs.
    const int data = w.PageControl1->indexOf(&w.dataPage());
    QCOMPARE(w.PageControl1->tabText(data), QStringLiteral("  Export data  "));

    // One click has to reach the tabs, labels and tool tips of this window and also the texts of
    // the other windows, though the test never shows those.
    w.SpeedButton156->click();
    QVERIFY(!w.SpeedButton157->isChecked());
    QCOMPARE(w.windowLanguage(), WindowLanguage::Russian);
    QCOMPARE(w.PageControl1->tabText(data), QString::fromUtf8("  Данные для экспорта  "));
    QCOMPARE(w.Label78->text(), QString::fromUtf8("Проверить наличие новой версии программы"));
    QCOMPARE(w.exportPage().SpeedButton3->toolTip(), QString::fromUtf8("Запуск процесса экспорта"));
    QCOMPARE(app.Form1().windowTitle(), QString::fromUtf8("Изменение страны экспорта данных"));
    QCOMPARE(app.Form4().Label5->text(), QString::fromUtf8("разделитель строк"));
    QCOMPARE(app.Form2().Label3->text(), QString::fromUtf8("Возвращаемое значение :"));

    // Switching back proves that the English texts are set again and not merely present from the
    // start.
    w.SpeedButton157->click();
    QCOMPARE(w.PageControl1->tabText(data), QStringLiteral("  Export data  "));
    QCOMPARE(app.Form1().windowTitle(), QStringLiteral("Change the country to export data"));
    QCOMPARE(w.mainPartsPage().CheckBox119->text(),
             QStringLiteral("Additional data (criteria) save as a separate file"));

    // Every text row of the windows built here finds its control.
    QHash<QString, QWidget*> windows{{QStringLiteral("TForm7"), &w},
                                     {QStringLiteral("TForm1"), &app.Form1()},
                                     {QStringLiteral("TForm2"), &app.Form2()},
                                     {QStringLiteral("TForm4"), &app.Form4()}};
    // The map ties each window name used by the text rows to the live window in which the controls
    // are looked up.
    const QStringList missing = missingWindowTextControls(windows);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// A first start shows each key's first-start value; a file without the keys shows the values read
// for a missing key, which differ for some options (grouping switches, the catalogue fields).
void TestGuiMainWindow::firstStartAndEmptyFileShowTheKeyTable() {
    // The first round has no file and expects firstStart() of each key; the second has a file
    // without keys and expects defaultValue.
    for (const bool withFile : {false, true}) {
        MainWindowFixture f;
        // The bare section header is enough: the file exists, so there is no greeting, but each
        // key read from it is missing.
        if (withFile)
            QVERIFY(writeBytes(f.folder.file(QStringLiteral("SetAdminDorventa.ini")), "[PREVIOUS_SETTINGS]\r\n"));
        else
            f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        TForm7 w(f.services(), f.state, f.catalogue);
        int differ = 0;
        for (const SettingsKeys::Key& k : SettingsKeys::previousSettings()) {
            // storedValue() has no case for this kind, so these keys are left out.
            if (k.kind == SettingsKeys::Kind::SortRadio)
                continue;
            const QString expected = withFile ? QString::fromUtf8(k.defaultValue) : k.firstStart();
            QCOMPARE(storedValue(w.findChild<QWidget*>(QString::fromLatin1(k.control)), k.kind), expected);
            // Counts the keys that carry a designed value of their own. If there were none, both
            // rounds would be testing the same thing, which the check after the loops rules out.
            differ += k.designed != nullptr;
        }
        for (const SettingsKeys::SectionKey& k : SettingsKeys::catalogueKeys()) {
            const QString expected = withFile ? QString::fromUtf8(k.defaultValue) : k.firstStart();
            QCOMPARE(storedValue(w.findChild<QWidget*>(QString::fromLatin1(k.control)), SettingsKeys::Kind::Text),
                     expected);
        }
        QVERIFY(differ > 0);
        // Ticked at a first start and unticked when the file lacks its entry. It is checked by
        // name, apart from the loops over the key tables.
        QCOMPARE(w.findChild<QAbstractButton*>(QStringLiteral("CheckBox170"))->isChecked(), !withFile);
    }
}

TARVELO_TEST_MAIN(TestGuiMainWindow)
} // namespace gui_main_window
#include "TestGuiMainWindow.moc"
