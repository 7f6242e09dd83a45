/*
 * Tests the life of the eBay window TForm5: opening over a main window, loading settings and
 * lists, reacting to choices, running a table, and closing back. The first test uses the real main
 * window through Application; the others use the reduced one in EbayFrameFixture, mostly by way of
 * Opened. Showing the window starts the connection, the settings and the lists, and closing it
 * writes the settings and releases the connection, so tests that need a special starting state
 * prepare it before show(). Messages, file choices and opened files go through fixture objects
 * that record them, and an expected message is registered before the action that raises it.
 */
#include "../main/MainWindowFixture.h"
#include "EbayFixture.h"
#include "EbayFrameFixture.h"
#include "TestMain.h"

#include "catalogue/CatalogueDataSet.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbayInfoPage.h"
#include "ebay/ui/EbayListsController.h"
#include "ebay/ui/EbayPage.h"
#include "ebay/ui/EbayPageWiring.h"
#include "ebay/ui/EbayReferencePages.h"
#include "ebay/ui/EbayPartImagesPage.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTableBrandsPage.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayTablesController.h"
#include "ebay/ui/TForm5.h"
#include "ebay/ui/TForm8.h"
#include "main/ui/Application.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace gui_ebay_window {

namespace {

// The Cyrillic literals are UTF-8, which a Latin-1 conversion would garble.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Keeps the row order, so comparing the result checks the order and number of rows as well as
// their texts.
QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Passing the list as parent appends the item and hands its ownership to the list.
void appendCheck(QListWidget* l, const QString& text, bool ticked) {
    auto* item = new QListWidgetItem(text, l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// A QLabel has no click(), so a real mouse event is sent to a point near its top left corner.
void clickLabel(QLabel* l) {
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, 2));
}

// The eBay window on a small catalogue, its settings giving English and Russia, behind a reduced
// main window.
struct Opened {
    // The window is declared last and so destroyed first, while the frame and the catalogue it
    // uses still exist.
    EbayFrameFixture frame;
    EbayFixture catalogue;
    std::unique_ptr<TForm5> w;

    // With open false the window is built but not shown, so nothing has been connected or loaded
    // yet and a test can still change the files the opening will read.
    explicit Opened(bool open = true, int language = EbayFixture::English) {
        frame.session.use(catalogue.connectionString());
        IniFile ini(frame.programFolder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), language);
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        ini.save();
        frame.window.show();
        w = std::make_unique<TForm5>(frame);
        if (open)
            w->show();
    }
};

} // namespace

// The eBay window: its opening from the main window and its closing back to it, the show and
// close sequences, the language, region and lists, the log tools and a table run from its page.
class TestGuiEbayWindow : public QObject {
    Q_OBJECT

private slots:

    void opensFromTheMainWindowAndClosesBackToIt() {
        MainWindowFixture m;
        EbayFixture catalogue;
        // With the category workbook in place its loader has no error to log, so the opening
        // raises no question about start-up errors.
        QVERIFY(QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories7.xls"),
                            m.folder.file(QStringLiteral("CategoriesEbay.xls"))));
        m.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        Application app(m.services());
        TForm7& main = app.Form7();
        main.show();
        TForm5& ebay = app.Form5();
        // By default Qt quits when the last window closes. The count must stay 0 over the switch
        // between the two windows, or closing the eBay window could end the whole program.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

        // Without a connection: the message in the main window's language and its settings page.
        main.SpeedButton156->click();
        m.prompter.expect(u("Нет подключения к базе запчастей !"));
        main.ebayPage().SpeedButton346->click();
        QVERIFY(!ebay.isVisible());
        QCOMPARE(main.PageControl1->currentIndex(), 2);
        main.SpeedButton157->click();
        m.prompter.expect(QStringLiteral("No connection to the database of spare parts !"));
        // The first attempt left the tabs on page 2, so they are moved to the eBay page again.
        // Otherwise the check for page 2 would pass without any switch.
        main.PageControl1->setCurrentIndex(6);
        main.ebayPage().SpeedButton346->click();
        QCOMPARE(main.PageControl1->currentIndex(), 2);
        QVERIFY(m.prompter.verify());

        // Language, country and connection string all come from the main window's catalogue here;
        // the same button that was refused twice above now opens the window.
        main.catalogue().setConnected(true);
        main.catalogue().setExportLanguageId(EbayFixture::English);
        main.catalogue().setExportCountryId(EbayFixture::Russia);
        main.catalogue().dataSet().setConnectionString(catalogue.connectionString());
        main.ebayPage().SpeedButton346->click();
        QVERIFY(ebay.isVisible());
        QVERIFY(!main.isVisible());
        QVERIFY(!main.isEnabled());
        QCOMPARE(main.ebayPage().StaticText7->text(), QStringLiteral("Opening a form for service"));
        // The brands follow the region: Russia gives AUDI and ЗИЛ, whereas Germany would give AUDI
        // and VW.
        QCOMPARE(texts(ebay.selection->TntCheckListBox1), (QStringList{u("AUDI"), u("ЗИЛ")}));

        // Closing has to bring back both visibility and the enabled state, since the opening took
        // both away.
        ebay.close();
        QVERIFY(!ebay.isVisible());
        QVERIFY(main.isVisible() && main.isEnabled());
        QCOMPARE(lastClosed.count(), 0);
        QVERIFY(!ebay.catalogue().isOpen());
        QVERIFY(QFileInfo::exists(TForm5::settingsFilePath()));
        QVERIFY(m.prompter.verify());

        // The bottom strip's picture shows the eBay page and its help.
        main.PageControl1->setCurrentIndex(0);
        clickLabel(main.findChild<QLabel*>(QStringLiteral("Image6")));
        QCOMPARE(main.PageControl1->currentIndex(), 6);
        QVERIFY(m.opener.opened.last().endsWith(QLatin1String("ebay.html")));
        clickLabel(main.ebayPage().Label218);
        QVERIFY(m.opener.opened.last().endsWith(QLatin1String("/download/example/tables_in_excel_for_ebay.rar")));
    }

    // A connection that fails: the message, the main window enabled and visible, the window not
    // shown and no settings written.
    void failedConnectionKeepsTheWindowHidden() {
        EbayFrameFixture frame;
        // The driver name is valid in form but the data source does not exist, so the failure
        // comes from connecting and not from an empty setting.
        frame.session.use(QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"DSN=no-such-catalogue\""));
        frame.window.show();
        TForm5 w(frame);
        frame.prompter.expect(QStringLiteral("No connection to the database of spare parts !"));
        w.show();
        QVERIFY(!w.isVisible());
        QVERIFY(frame.window.isVisible() && frame.window.isEnabled());
        // The settings were never read, so a file written now would hold nothing but the controls'
        // initial values.
        QVERIFY(!QFileInfo::exists(TForm5::settingsFilePath()));
        QVERIFY(!w.catalogue().isOpen());
        QVERIFY(frame.prompter.verify());
    }

    // An opening that fails after the connection leaves the window open with what it loaded and
    // the main window disabled; its closing does not store values it never read.
    void openingEndedEarlyStoresNothing() {
        // The database can be opened but holds a single empty table, so the connection succeeds
        // and the loading that follows fails.
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("empty.sqlite"));
        {
            // The inner block ends the life of the database handle and the query before
            // removeDatabase(), which would otherwise warn that the connection is still in use.
            QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("empty"));
            sql.setDatabaseName(db);
            QVERIFY(sql.open());
            QSqlQuery(sql).exec(QStringLiteral("CREATE TABLE TOF_PARAMETERS (PAR_NAME VARCHAR(255))"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("empty"));
        QVERIFY(DemoCatalogue::writeDsn(dir.path(), db));
        EbayFrameFixture frame;
        frame.session.use(DemoCatalogue::connectionString(dir.filePath(QStringLiteral("tof.dsn"))));
        frame.window.show();
        TForm5 w(frame);
        frame.prompter.expect(QString()); // the catalogue's own message
        w.show();
        QVERIFY(w.isVisible());
        // This differs from a failed connection, where the window stays hidden and the main window
        // stays enabled. Here the main window stays disabled until the close below enables it.
        QVERIFY(frame.window.isVisible() && !frame.window.isEnabled());
        QVERIFY(!w.settingsLoaded());
        w.close();
        QVERIFY(frame.window.isVisible() && frame.window.isEnabled());
        QVERIFY(!QFileInfo::exists(TForm5::settingsFilePath()));
        QVERIFY(frame.prompter.verify());
    }

    // Loader errors at an opening are offered once the window is on screen, in a box it owns, and
    // only then does the main window go; once per opening, and not at all for an opening closed
    // before it was on screen.
    void bootErrorsAskedOverTheShownWindow() {
        // Left unshown so that the workbook can be removed before the loaders run.
        Opened o(false);
        TForm5& w = *o.w;
        // Without the category workbook its loader logs an error.
        QVERIFY(QFile::remove(o.frame.programFolder.file(QStringLiteral("CategoriesEbay.xls"))));
        const QString question =
            QStringLiteral("At boot time, the initial settings were error, do you want to view them ?");
        // The state at the moment of the question. It has to be recorded then, because by the time
        // the test can look, the main window is already hidden.
        struct Seen {
            QObject* owner = nullptr;
            bool shown = false;
            bool onScreen = false;
            bool mainShown = false;
        };
        QList<Seen> seen;
        o.frame.prompter.onAsk = [&](const QString&, QObject* owner) {
            // isVisible() turns true as soon as show() has run, while isExposed() waits for the
            // window system to put the window on screen. The two are recorded apart to tell these
            // moments from each other.
            seen.append(
                {owner, w.isVisible(), w.windowHandle() && w.windowHandle()->isExposed(), o.frame.window.isVisible()});
        };
        const QString log = o.frame.programFolder.file(QStringLiteral("LogPageEbay.txt"));

        o.frame.prompter.expect(question, Prompter::Answer::No);
        w.show();
        QVERIFY(w.isVisible());
        // show() returns before anything is asked. The question comes later from the event loop,
        // which is why the next line waits for it.
        QVERIFY(seen.isEmpty());
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen[0].owner, &w);
        QVERIFY(seen[0].shown && seen[0].onScreen && seen[0].mainShown);
        QVERIFY(!o.frame.window.isVisible());
        // Answering No leaves the log unwritten; the Yes further down writes the file and opens
        // it.
        QVERIFY(!QFileInfo::exists(log));
        // Gives a second question time to appear, so that an unchanged count means something.
        QTest::qWait(50);
        QCOMPARE(seen.size(), 1);

        w.close();
        // The close follows without a return to the event loop, so the window never gets exposed
        // and the pending question must be dropped.
        w.show();
        w.close(); // before the window was on screen: nothing is asked
        QTest::qWait(50);
        QCOMPARE(seen.size(), 1);
        QVERIFY(o.frame.window.isVisible() && o.frame.window.isEnabled());

        o.frame.prompter.expect(question, Prompter::Answer::Yes);
        w.show();
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen[1].owner, &w);
        QVERIFY(seen[1].shown && seen[1].onScreen);
        QVERIFY(readBytes(log).contains("[LoadListCategoriesEbay]"));
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + log);
        // The callback refers to locals that are destroyed before the fixture, so it must not stay
        // installed while the fixture takes the window down.
        o.frame.prompter.onAsk = nullptr;
        QVERIFY(o.frame.prompter.verify());
    }

    void openingReadsTheSettingsAndLoadsTheLists() {
        Opened o;
        TForm5& w = *o.w;
        QVERIFY2(o.frame.prompter.verify(), qPrintable(o.frame.prompter.asked().join(u'|')));
        QVERIFY(w.isVisible());
        QVERIFY(!o.frame.window.isVisible());
        QVERIFY(w.settingsLoaded());
        EbaySelectionPanel& s = *w.selection;
        // Just the chosen language is listed at first; the other one appears when the box is
        // dropped down.
        QCOMPARE(s.ComboBox1->count(), 1);
        QCOMPARE(s.ComboBox1->currentText(), QStringLiteral("English"));
        QCOMPARE(s.ComboBox2->currentText(), QStringLiteral("Russia"));
        QCOMPARE(tagOf(s.ComboBox2), EbayFixture::Russia);
        QCOMPARE(texts(s.TntCheckListBox2), (QStringList{u("BOSCH"), u("MANN"), u("Say \"Hi\"; Ltd"), u("ЛАДА")}));
        // With CheckBox1 ticked the groups are shown to two levels. Unticking it further down
        // gives the full paths, so Discs splits into Front and Rear and Engine appears.
        QCOMPARE(texts(s.TntCheckListBox3), (QStringList{u("[Brakes] Discs"), u("[Brakes] Pads")}));
        QCOMPARE(texts(s.TntCheckListBox4), (QStringList{u("Brake Hose [GA_ID: 1]"), u("Pump \"X\" [GA_ID: 2]")}));
        QCOMPARE(w.common->Edit4->property("FontCharset").toInt(), 0);
        QCOMPARE(w.PageControl1->tabText(1), QStringLiteral("  Separate tables  "));

        // Every list reloads with its switch.
        s.RadioButton19->setChecked(true);
        // The same list held AUDI and ЗИЛ after the opening; the switch reloads it at once,
        // without any other call.
        QCOMPARE(texts(s.TntCheckListBox1), QStringList{u("ЗИЛ")});
        s.CheckBox1->setChecked(false);
        QCOMPARE(texts(s.TntCheckListBox3),
                 (QStringList{u("[Brakes][Discs][Front]"), u("[Brakes][Discs][Rear]"), u("[Brakes][Pads]"),
                              u("[Engine]")}));
        QVERIFY(o.frame.prompter.verify());
    }

    // A language choice names everything in that language, sets its character set, reloads the
    // lists and empties the criteria names; a region choice shows its name alone.
    void languageAndRegionChoice() {
        Opened o;
        TForm5& w = *o.w;
        EbaySelectionPanel& s = *w.selection;
        // Gives the criteria box something to lose, so that the count of 0 after the language
        // change proves it was emptied.
        w.parts->ComboBox20->addItem(QStringLiteral("Bore"));
        // The drop-down handler fills the box with every language. Without this call findData()
        // would not find Russian and would return -1.
        w.lists().ComboBox1DropDown();
        QCOMPARE(s.ComboBox1->count(), 2);
        // Qt sends activated() for a user's choice and not for setCurrentIndex(), so the test
        // emits it itself.
        emit s.ComboBox1->activated(s.ComboBox1->findData(EbayFixture::Russian));
        QCOMPARE(tagOf(s.ComboBox1), EbayFixture::Russian);
        QCOMPARE(s.ComboBox1->count(), 1);
        QCOMPARE(s.ComboBox1->currentText(), u("Русский"));
        QCOMPARE(s.ComboBox2->currentText(), u("Россия"));
        QCOMPARE(w.common->Edit4->property("FontCharset").toInt(), 204);
        QCOMPARE(w.parts->ComboBox20->count(), 0);
        QVERIFY(texts(s.TntCheckListBox4).contains(u("Тормозной шланг [GA_ID: 1]")));

        w.lists().ComboBox2DropDown();
        // The opened region list starts with a group of countries, not with a single country.
        QCOMPARE(s.ComboBox2->itemText(0), u("[GroupCounties] : СНГ"));
        emit s.ComboBox2->activated(s.ComboBox2->findData(EbayFixture::Germany));
        QCOMPARE(s.ComboBox2->count(), 1);
        QCOMPARE(s.ComboBox2->currentText(), u("Германия"));
        QCOMPARE(tagOf(s.ComboBox2), EbayFixture::Germany);
        // ЗИЛ has given way to VW, which shows that the region choice reloaded the brands.
        QCOMPARE(texts(s.TntCheckListBox1), (QStringList{u("AUDI"), u("VW")}));
        // The character set follows the language and not the region: it stays at 204 for Russian
        // although the region is now Germany.
        QCOMPARE(w.common->Edit4->property("FontCharset").toInt(), 204);
        QVERIFY(o.frame.prompter.verify());
    }

    // Closing writes the settings and lets the connection go; the next opening starts afresh.
    void closingWritesAndReleases() {
        Opened o;
        TForm5& w = *o.w;
        // The value begins and ends with a space, so the test also shows that the settings file
        // keeps outer spaces.
        w.brands->Edit9->setText(QStringLiteral(" || "));
        w.ebayLog().append(QStringLiteral("a line"));
        w.close();
        QVERIFY(o.frame.window.isVisible() && o.frame.window.isEnabled());
        QVERIFY(!w.catalogue().isOpen());
        QVERIFY(w.ebayLog().isEmpty());
        IniFile ini(TForm5::settingsFilePath());
        QVERIFY(ini.load());
        // The key number does not follow the control's name: Edit9 is stored as Edit_5. Renaming
        // either one has to keep this pairing, or saved settings are lost.
        QCOMPARE(ini.readString(QStringLiteral("SetPageSeparatTable_Brands"), QStringLiteral("Edit_5")), QStringLiteral(" || "));
        // An edit made while the window is closed is overwritten by the next show(), because the
        // file is read again at each opening.
        w.brands->Edit9->setText(QStringLiteral("changed while closed"));
        w.show();
        QVERIFY(w.catalogue().isOpen());
        QCOMPARE(w.brands->Edit9->text(), QStringLiteral(" || "));
        QVERIFY(o.frame.prompter.verify());
    }

    // The settings file that cannot be written is reported, the window closes all the same and
    // what stands in its place stays.
    void unwritableSettingsFile() {
        Opened o;
        QVERIFY(QFile::remove(TForm5::settingsFilePath()));
        // A folder with the file's own name makes writing fail on any system, without changing
        // access rights.
        QVERIFY(QDir().mkpath(TForm5::settingsFilePath()));
        // The expected text stops before the path is named again and the system's reason follows.
        // That remainder is checked by length below: the message must be longer than its fixed
        // words with the path counted twice.
        o.frame.prompter.expect(QStringLiteral("Unable to write to ") + TForm5::settingsFilePath() +
                                QStringLiteral(" : Cannot write the file "));
        o.w->close();
        // The message names the system's reason.
        QVERIFY2(o.frame.prompter.asked().value(0).size() >
                     (QStringLiteral("Unable to write to  : Cannot write the file : ") +
                      TForm5::settingsFilePath() + TForm5::settingsFilePath()).size(),
                 qPrintable(o.frame.prompter.asked().value(0)));
        QVERIFY(!o.w->isVisible());
        QVERIFY(o.frame.window.isVisible());
        QVERIFY(QFileInfo(TForm5::settingsFilePath()).isDir());
        QVERIFY(o.frame.prompter.verify());
    }

    // While a table runs, the window refuses to close and the controls that reload what the run
    // reads are disabled; a table run from its page writes its file.
    void tableFromItsPage() {
        Opened o;
        TForm5& w = *o.w;
        QTemporaryDir out;
        w.common->Edit4->setText(out.path());
        bool lockedDuringRun = false;
        // The click further down returns when the run is over, so this timer is the one way to
        // look inside it. It fires from the event processing during the run, notes the locked
        // controls and tries to close the window.
        QTimer::singleShot(0, &w, [&] {
            lockedDuringRun = !w.selection->isEnabled() && !w.images->SpeedButton41->isEnabled();
            w.close();
        });
        // The two messages come in this order: the refused close during the run, then the success
        // at its end.
        o.frame.prompter.expect(QStringLiteral("You cannot close the window"));
        o.frame.prompter.expect(QStringLiteral("File [") + out.path() + QStringLiteral("/TableBrands.csv] successfully exported !"));
        w.brands->SpeedButton17->click();
        QVERIFY(lockedDuringRun);
        QVERIFY(w.isVisible());
        QVERIFY(w.selection->isEnabled());
        QVERIFY(!w.brands->Label136->isVisible());
        QCOMPARE(tagOf(w.brands->SpeedButton17), 0);
        // The file starts directly with the heading, with no byte order mark. Ids are written bare
        // and names in quotes.
        QVERIFY(readBytes(out.path() + QStringLiteral("/TableBrands.csv")).startsWith("BrandID;NameBrand\r\n10;\"BOSCH\""));
        // The start line is still the last one in the log, so a successful run of this table adds
        // nothing after it.
        QVERIFY(w.ebayLog().lines().last().contains(QLatin1String(">>>>> START EXPORT TABLE [TableBrands.csv]")));
        QVERIFY(o.frame.prompter.verify());
    }

    void logTools() {
        Opened o;
        TForm5& w = *o.w;
        const QString path = o.frame.programFolder.file(QStringLiteral("LogPageEbay.txt"));
        w.ebayLog().append(QStringLiteral("first"));
        w.ebayLog().append(u("вторая"));
        w.info->SpeedButton138->click();
        // The log is saved in Windows-1251, not UTF-8: the six Cyrillic letters take six bytes.
        // Each line, the last included, ends in CR LF.
        QCOMPARE(readBytes(path), QByteArray("first\r\n\xe2\xf2\xee\xf0\xe0\xff\r\n"));
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + path);
        o.frame.prompter.expect(QStringLiteral("Clear the error log and log processes ?"), Prompter::Answer::No);
        clickLabel(w.info->Label139);
        // Answering No must leave both lines in place.
        QCOMPARE(w.ebayLog().lines().size(), 2);
        o.frame.prompter.expect(QStringLiteral("Clear the error log and log processes ?"), Prompter::Answer::Yes);
        clickLabel(w.info->Label139);
        // Saving an empty log replaces the old file with an empty one, so the earlier lines do not
        // survive on disk.
        w.info->SpeedButton138->click();
        QCOMPARE(readBytes(path), QByteArray());
        QVERIFY(o.frame.prompter.verify());
    }

    // Saved default selections: by position for the brands, by id for the groups; a restore
    // only ticks.
    void defaultSelections() {
        Opened o;
        TForm5& w = *o.w;
        EbaySelectionPanel& s = *w.selection;
        const QString save = QStringLiteral("Save the selected positions in the list as an example of the default ?");
        const QString restore = QStringLiteral("Specify selected positions according to an example of default ?\r");
        // The second brand is at position 1, and that position becomes the key. The second trade
        // group is also at position 1, but it is stored under its id, 4.
        s.TntCheckListBox1->item(1)->setCheckState(Qt::Checked);
        o.frame.prompter.expect(save, Prompter::Answer::Yes);
        s.carBrands.save->click();
        s.TntCheckListBox3->item(1)->setCheckState(Qt::Checked); // "[Brakes] Pads", STR_ID 4
        o.frame.prompter.expect(save, Prompter::Answer::Yes);
        s.tradeGroups.save->click();
        // Read while the window is still open: the save buttons write to the file at once and do
        // not wait for the close.
        IniFile ini(TForm5::settingsFilePath());
        QVERIFY(ini.load());
        QCOMPARE(ini.keys(QStringLiteral("CheckOfList_TableBrandOfCars")), QStringList{QStringLiteral("1")});
        QCOMPARE(ini.keys(QStringLiteral("CheckOfList_TableTradeGroup")), QStringList{QStringLiteral("4")});

        // Turns the saved state round: item 1 is cleared and item 0 ticked. If the restore cleared
        // what was not saved, item 0 would lose its tick; both must be ticked afterwards.
        s.TntCheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        s.TntCheckListBox1->item(0)->setCheckState(Qt::Checked);
        o.frame.prompter.expect(restore, Prompter::Answer::Yes);
        s.carBrands.restore->click();
        QVERIFY(EbayControls::isTicked(s.TntCheckListBox1->item(0)) && EbayControls::isTicked(s.TntCheckListBox1->item(1)));

        // Tick all follows the first item: all ticked, then all unticked.
        s.TntCheckListBox3->item(0)->setCheckState(Qt::Unchecked);
        // Item 0 is unticked and item 1 still ticked, so the first click ticks both. Item 0 is
        // then ticked and the second click clears both.
        s.tradeGroups.toggle->click();
        QVERIFY(EbayControls::isTicked(s.TntCheckListBox3->item(0)) && EbayControls::isTicked(s.TntCheckListBox3->item(1)));
        s.tradeGroups.toggle->click();
        QVERIFY(!EbayControls::isTicked(s.TntCheckListBox3->item(1)));

        s.TntCheckListBox4->clear();
        // For an empty list this message takes the place of the question whether to save.
        o.frame.prompter.expect(QStringLiteral("The list is empty !"));
        s.partsGroups.save->click();
        QVERIFY(o.frame.prompter.verify());
    }

    void pickersAndYearOptions() {
        Opened o(false);
        TForm5& w = *o.w;
        o.frame.chooser.folder = QStringLiteral("/chosen/folder");
        w.common->SpeedButton22->click();
        QCOMPARE(w.common->Edit4->text(), QStringLiteral("/chosen/folder"));
        // An empty answer stands for a cancelled choice and must not wipe the folder already
        // entered.
        o.frame.chooser.folder.clear();
        w.common->SpeedButton22->click();
        QCOMPARE(w.common->Edit4->text(), QStringLiteral("/chosen/folder"));
        // The chooser starts in the program folder even though Edit4 already names another one.
        QCOMPARE(o.frame.chooser.asked.last(), o.frame.programFolder.path());
        o.frame.chooser.file = QStringLiteral("/lists/types.txt");
        w.selection->SpeedButton1->click();
        QCOMPARE(w.selection->Edit1->text(), QStringLiteral("/lists/types.txt"));
        // For a file the chooser records the start folder and the filter, joined by a bar.
        QCOMPARE(o.frame.chooser.asked.last(), o.frame.programFolder.path() + QStringLiteral("|All files (*.*)|*.*"));

        EbayTableCarsPage& c = *w.cars;
        // CheckBox17 excludes the three boxes 20, 21 and 22, and each side clears the other.
        // Within the three there is no such rule, so CheckBox20 stays ticked when CheckBox21 joins
        // it.
        c.CheckBox20->setChecked(true);
        c.CheckBox22->setChecked(true);
        c.CheckBox17->setChecked(true);
        QVERIFY(!c.CheckBox20->isChecked() && !c.CheckBox21->isChecked() && !c.CheckBox22->isChecked());
        c.CheckBox20->setChecked(true);
        c.CheckBox21->setChecked(true);
        QVERIFY(!c.CheckBox17->isChecked() && c.CheckBox20->isChecked());
    }

    void waitWindowDisablesTheEbayWindow() {
        Opened o(false);
        // Declared after the eBay window, so it is destroyed before the window it is attached to.
        TForm8 wait;
        o.w->attachWaitWindow(wait);
        // The qualified call runs QWidget's own version and passes by anything TForm5 adds to
        // showing. The window becomes visible without connecting or loading; the last line hides
        // it the same way, without the closing steps.
        o.w->QWidget::setVisible(true);
        wait.show();
        QVERIFY(!o.w->isEnabled());
        QCOMPARE(wait.size(), QSize(555, 38));
        wait.close();
        QVERIFY(o.w->isEnabled());
        o.w->QWidget::setVisible(false);
    }

    // Pictures of every page for a look, after the reference data are loaded and the spare parts
    // and part images tables have run, with the catalogue texts in English ("en") and in Russian
    // ("ru"); only when a folder is given.
    void screenshots_data() {
        QTest::addColumn<int>("language");
        // The row names also serve as the names of the picture folders.
        QTest::addRow("en") << int(EbayFixture::English);
        QTest::addRow("ru") << int(EbayFixture::Russian);
    }
    void screenshots() {
        QFETCH(int, language);
        const QString root = qEnvironmentVariable("TARVELO_EBAY_SCREENSHOTS");
        // Unlike an early return, the skip is reported as such in the test results.
        if (root.isEmpty())
            QSKIP("TARVELO_EBAY_SCREENSHOTS names no folder");
        const QString dir = root + u'/' + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(dir));
        Opened o(true, language);
        TForm5& w = *o.w;
        w.resize(1340, 820);

        QTemporaryDir out;
        w.common->Edit4->setText(out.path());
        w.additionalColumns->Edit3->setText(QStringLiteral(TARVELO_TEST_DATA "/ebay/columns.xlsx"));
        w.additionalColumns->SpeedButton7->click();
        // One price list ticked and one not, so the pictures show both states.
        appendCheck(w.priceLists->TntCheckListBox5, QStringLiteral(TARVELO_TEST_DATA "/ebay/prices.xlsx"), true);
        appendCheck(w.priceLists->TntCheckListBox5, QStringLiteral(TARVELO_TEST_DATA "/ebay/prices-ean.xlsx"), false);
        w.priceLists->ComboBox4->setEditText(QStringLiteral("ArtID"));
        w.priceLists->ComboBox13->setEditText(QStringLiteral("ItemID"));
        w.priceLists->ComboBox9->setEditText(QStringLiteral("Start"));
        w.priceLists->ComboBox15->setEditText(QStringLiteral("Qty"));
        // click() also sends clicked(), which setChecked() on the boxes below does not.
        w.parts->CheckBox51->click();
        w.parts->CheckBox30->setChecked(true);
        w.parts->CheckBox31->setChecked(true);
        w.parts->CheckBox33->setChecked(true);
        w.parts->CheckBox84->setChecked(true);
        w.parts->CheckBox83->setChecked(true);
        // The row has to exist before setItem() can fill it. The table then owns both items.
        w.parts->ValueListEditor4->insertRow(0);
        w.parts->ValueListEditor4->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Condition")));
        w.parts->ValueListEditor4->setItem(0, 1, new QTableWidgetItem(QStringLiteral("New")));
        // The start of the message is enough here, as the number of files is of no interest to the
        // pictures.
        o.frame.prompter.expect(QStringLiteral("Files ["));
        w.parts->SpeedButton37->click();
        w.images->Edit104->setText(out.path());
        o.frame.prompter.expect(QStringLiteral("Files ["));
        w.images->SpeedButton26->click();
        QVERIFY2(o.frame.prompter.verify(), qPrintable(o.frame.prompter.asked().join(u'|')));
        // Makes sure that the parts run really wrote files, so the pictures are not taken after an
        // empty run.
        QVERIFY(!QDir(out.path()).entryList({QStringLiteral("TableDataParts_*.csv")}).isEmpty());

        int n = 0;
        // The counter is shared by all calls and padded to two digits, so the files sort in the
        // order they were taken: 01-page0-tab0.png comes first. The short wait lets the page paint
        // before it is grabbed.
        auto shot = [&](const QString& name) {
            QTest::qWait(50);
            w.grab().save(QStringLiteral("%1/%2-%3.png").arg(dir).arg(++n, 2, 10, QLatin1Char('0')).arg(name));
        };
        // One entry for each page of the main tabs, null where a page has no inner tabs. value()
        // also gives null past the end, so a page added later would be taken as a plain one.
        const QList<QTabWidget*> inner = {w.ReferenceTabs, w.SeparateTables, nullptr, nullptr};
        for (int page = 0; page < w.PageControl1->count(); ++page) {
            w.PageControl1->setCurrentIndex(page);
            QTabWidget* tabs = inner.value(page);
            if (!tabs) {
                shot(QStringLiteral("page%1").arg(page));
                continue;
            }
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                shot(QStringLiteral("page%1-tab%2").arg(page).arg(t));
                // The parts page has sections of its own. The tab picture above shows it as it
                // stands, so the loop begins at section 1.
                if (tabs->widget(t) == w.parts)
                    for (int s = 1; s < w.parts->Sections->count(); ++s) {
                        w.parts->Sections->setCurrentIndex(s);
                        shot(QStringLiteral("parts-section%1").arg(s));
                    }
            }
        }
        TForm8 wait;
        wait.show();
        QTest::qWait(50);
        wait.grab().save(dir + QStringLiteral("/wait-window.png"));
        wait.close();
        // The opening hid the main window, so it has to be shown again before it can be grabbed.
        o.frame.window.show();
        o.frame.window.resize(900, 300);
        QTest::qWait(50);
        o.frame.window.grab().save(dir + QStringLiteral("/main-ebay-page.png"));
        // The selection lists come last, from the second one on, and carry on the numbering of the
        // page pictures.
        for (int t = 1; t < w.selection->Lists->count(); ++t) {
            w.selection->Lists->setCurrentIndex(t);
            shot(QStringLiteral("list%1").arg(t));
        }
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included here, after
// the class is complete.
TARVELO_TEST_MAIN(TestGuiEbayWindow)
} // namespace gui_ebay_window
#include "TestGuiEbayWindow.moc"
