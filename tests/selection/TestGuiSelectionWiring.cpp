/*
 * Checks the wiring of the selection lists without the main window: buildWindow makes a plain
 * widget with a panel for each row of the list table, and SelectionWiring::connectAll joins it to
 * a small catalogue, a scripted prompter and a recording opener. This happens once in
 * initTestCase, and the tests then click buttons by name and look at the lists. Window, data set
 * and prompter are shared, so loaded rows and switch positions carry over from one test to the
 * next. Qt Test runs the slots in the order of their declaration, and the check for empty lists
 * has to stay ahead of those that load.
 */
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "SelectionFixture.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "catalogue/CatalogueDataSet.h"
#include "platform/IniFile.h"
#include "selection/SelectionListTable.h"
#include "selection/ui/DefaultSelection.h"
#include "selection/ui/SelectionList.h"
#include "selection/ui/SelectionListPanel.h"
#include "selection/ui/SelectionWiring.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace gui_selection_wiring {

namespace {

// Every control of the table under its name; each list with its controls in a box of its own, so
// the radio buttons of one list exclude only each other, as on the pages.
// Every list's panel as the pages build it from the list table (both forms), its switches beside.
void buildWindow(QWidget& window, const QString& leaveOut = {}) {
    int n = 0;
    for (const SelectionListInfo& r : SelectionListTable::all()) {
        auto* box = new QWidget(&window);
        // A null name becomes an empty object name, which marks the widget for removal once the
        // panel is built.
        auto add = [&](auto* w, const char* name) {
            w->setParent(box);
            w->setObjectName(QString::fromLatin1(name ? name : ""));
            return w;
        };
        QWidget* exportSwitch = add(new QCheckBox, r.exportSwitch);
        QWidget* loaderSwitch = add(new QCheckBox, r.loaderSwitch);
        QWidget* radios[3];
        int k = 0;
        for (const char* b : {r.radioAll, r.radioPassenger, r.radioCommercial})
            radios[k++] = add(new QRadioButton, b);
        // Alternates by table row: the first list gets Full, the second Compact, the third Full
        // again.
        const auto form = n++ % 2 ? SelectionListPanel::Form::Compact : SelectionListPanel::Form::Full;
        // The switches go in a fixed order: export, loader, then the all, passenger and commercial
        // radio buttons.
        SelectionListPanel::forList(box, r.list, {exportSwitch, loaderSwitch, radios[0], radios[1], radios[2]}, form);
        // Removes the switches that the table does not name for this list. Only check boxes and
        // radio buttons are taken; other unnamed widgets of the panel stay.
        for (QWidget* w : box->findChildren<QWidget*>())
            if (w->objectName().isEmpty() && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)))
                delete w;
        // With a null name findChild would match any child, hence the test for empty. In the boxes
        // without the named control it returns null, and deleting null does nothing.
        if (!leaveOut.isEmpty())
            delete box->findChild<QWidget*>(leaveOut);
    }
}

QStringList texts(const QListWidget* list) {
    QStringList t;
    for (const SelectionList::Item& i : SelectionList::items(list))
        t << i.text;
    return t;
}

} // namespace

class TestGuiSelectionWiring : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_oldCwd;
    ScriptedPrompter m_prompter;
    RecordingOpener m_opener;
    CatalogueDataSet m_dataSet;
    SelectionServices m_services;
    // Declared last and so destroyed first, while the prompter, opener and data set that its wired
    // controls use still exist.
    QWidget m_window;

    // Ends the whole run when the control is missing, so callers can use the result without a null
    // check. T may be a base class: QAbstractButton finds tool buttons and radio buttons alike.
    template <class T> T* get(const char* name) {
        T* w = m_window.findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QListWidget* list(const char* name) { return get<QListWidget>(name); }
    void click(const char* name) { get<QAbstractButton>(name)->click(); }

private slots:
    void initTestCase() {
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // c is gone when this function returns; the later loads reach the catalogue file through
        // the connection string kept in m_dataSet.
        SelectionFixture::MiniCatalogue c(m_dir.filePath("catalogue.sqlite"));
        QVERIFY(c.run(SelectionFixture::Designations + SelectionFixture::vehicleBrands() +
                      SelectionFixture::partBrands() + SelectionFixture::productGroups() +
                      SelectionFixture::genericArticles()));
        m_dataSet.setConnectionString(c.connectionString());
        m_services.prompter = &m_prompter;
        m_services.opener = &m_opener;
        m_services.dataSet = &m_dataSet;
        m_services.connected = [] { return true; };
        m_services.exportLanguageId = [] { return 4; };
        m_services.exportCountryId = [] { return 2; };
        m_services.windowLanguage = [] { return WindowLanguage::English; };
        buildWindow(m_window);
        // connectAll returns the names of the controls it did not find, so an empty list means
        // that the window is complete.
        QCOMPARE(SelectionWiring::connectAll(m_window, m_services), QStringList());
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }
    // Drops what an earlier test left in the shared prompter, so that one failure does not spread
    // to the next test.
    void init() { m_prompter.clear(); }
    // Runs after each test, which is why the tests state their expected questions but do not
    // verify them.
    void cleanup() {
        QString why;
        QVERIFY2(m_prompter.verify(&why), qPrintable(why));
    }

    void everyListIsPreparedAndStartsEmpty() {
        for (const SelectionListInfo& r : SelectionListTable::all()) {
            QVERIFY(SelectionList::isSorted(list(r.list)));
            QCOMPARE(list(r.list)->count(), 0);
            // Lists without a kind filter have no radio buttons and a null name here.
            if (r.radioAll)
                QVERIFY(get<QRadioButton>(r.radioAll)->isChecked());
            QCOMPARE(get<QAbstractButton>(r.save)->toolTip(),
                     QString("Save the selected positions in the list as an example of the default"));
            QCOMPARE(get<QAbstractButton>(r.restore)->toolTip(),
                     QString("open the default sample for a selected list"));
        }
    }

    void missingControlsAreReported() {
        // A window of its own, because m_window must keep all its controls for the other tests.
        QWidget window;
        buildWindow(window, "SpeedButton41");
        QCOMPARE(SelectionWiring::connectAll(window, m_services), QStringList{"SpeedButton41"});
    }

    // The radio buttons reload by themselves, with no click on the loader: 6 rows under all, 4
    // under passenger, 2 under commercial, with "Mixed" in both of the narrower lists.
    void vehicleBrandsReloadOnTheirRadioButtons() {
        click("SpeedButton40");
        QCOMPARE(list("CheckListBox8")->count(), 6);
        SelectionList::setTicked(list("CheckListBox8"), 0, true);
        click("RadioButton15"); // passenger cars: reloaded at once, ticks gone
        QCOMPARE(texts(list("CheckListBox8")), (QStringList{"Mixed", "Skoda", "Zeta", "Лада"}));
        QVERIFY(SelectionList::tickedIds(list("CheckListBox8")).isEmpty());
        click("RadioButton16");
        QCOMPARE(texts(list("CheckListBox8")), (QStringList{"Alpha", "Mixed"}));
        // Also puts the shared window back to all brands for the tests that follow.
        click("RadioButton14");
        QCOMPARE(list("CheckListBox8")->count(), 6);
        QCOMPARE(list("CheckListBox2")->count(), 0); // other lists untouched

        click("SpeedButton1");
        click("SpeedButton6"); // dump of an MFA_ID list
        QVERIFY(readBytes("ListBrandCars.csv").startsWith("MFA_ID;CHECK;BRAND\r\n"));
        QCOMPARE(m_opener.opened.last(), QString("file:ListBrandCars.csv"));
    }

    void partBrandsDumpAndToggle() {
        click("SpeedButton18");
        QListWidget* l = list("CheckListBox5");
        QCOMPARE(l->count(), 4);
        SelectionList::setTicked(l, 3, true);
        click("SpeedButton19");
        // Piece 0 is the header, so the item at index 3 is piece 4.
        QCOMPARE(readBytes("ListBrandParts.csv").split('\n').value(4), QByteArray("5;\"[+]\";\"H&R\"\r"));
        click("SpeedButton20"); // item 0 unticked: all ticked
        // Only item 0 decides the direction: item 3 was already ticked, but the click ticks the
        // rest instead of clearing it, so 1 ticked becomes 4, and the next click makes it 0.
        QCOMPARE(SelectionList::tickedIds(l).size(), 4);
        click("SpeedButton20");
        QCOMPARE(SelectionList::tickedIds(l).size(), 0);
    }

    void productGroupsFollowTheirGroupingSwitch() {
        get<QCheckBox>("CheckBox22")->setChecked(true);
        click("SpeedButton43");
        QCOMPARE(texts(list("CheckListBox9")).value(1), QString("[A] B1"));
        // The form is looked at only after another load: switched on, a row reads "[A] B1",
        // switched off it is the full path, "[A][B1][C]".
        get<QCheckBox>("CheckBox22")->setChecked(false);
        click("SpeedButton43");
        QVERIFY(texts(list("CheckListBox9")).contains("[A][B1][C]"));
        QCOMPARE(list("CheckListBox9")->count(), 6);
    }

    void genericArticlesSaveAndRestore() {
        TempProgramFolder folder;
        get<QCheckBox>("CheckBox77")->setChecked(true);
        click("SpeedButton113");
        QListWidget* l = list("TntCheckListBox17");
        QCOMPARE(SelectionList::text(l, 0), QString("[GA_ID: 3] Air filter"));
        SelectionList::setTicked(l, 2, true);
        m_prompter.expect("Save the selected positions", Prompter::Answer::Yes);
        click("SpeedButton225");
        IniFile ini(DefaultSelection::settingsFilePath());
        QVERIFY(ini.load());
        // The key is the position in the list, counted from 0, not the article id: item 2 is saved
        // as "2" and its id is 7. A restore therefore hits the same article only if the reloaded
        // list has the same order.
        QCOMPARE(ini.keys("CheckOfList_MainTableParts3"), QStringList{"2"});
        click("SpeedButton113"); // reload: ticks gone
        QVERIFY(SelectionList::tickedIds(l).isEmpty());
        m_prompter.expect("Specify selected positions", Prompter::Answer::Yes);
        click("SpeedButton226");
        QCOMPARE(SelectionList::tickedIds(l), QList<int>{7});
    }

    void clearAllEmptiesEveryList() {
        click("SpeedButton175");
        click("SpeedButton178");
        // Shows that there is something to clear; on lists that were empty anyway the loop below
        // would prove nothing.
        QVERIFY(list("TntCheckListBox36")->count() > 0);
        SelectionWiring::clearAll(m_window);
        for (const SelectionListInfo& r : SelectionListTable::all())
            QCOMPARE(list(r.list)->count(), 0);
    }
};

TARVELO_TEST_MAIN(TestGuiSelectionWiring)
} // namespace gui_selection_wiring
#include "TestGuiSelectionWiring.moc"
