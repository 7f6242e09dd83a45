/*
 * Runs the selection lists inside the real main window, from a button click to the ticks, the dump
 * file and the messages that follow. initTestCase moves into a temporary folder, writes the demo
 * catalogue there and points the one shared data set at it. After that each test opens its own
 * window through MainWindowFixture and joins it to the data set with connectSelectionLists. The
 * controls are looked up by the names that SelectionListTable gives.
 */
#include "../main/MainWindowFixture.h"
#include "DemoCatalogue.h"
#include "TestMain.h"
#include "catalogue/CatalogueDataSet.h"
#include "main/ui/MainWindowSelectionWiring.h"
#include "selection/SelectionListTable.h"
#include "selection/ui/SelectionList.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_selection_main_window {

// The selection lists of the real main window on the demo catalogue: what an operator does with
// a list on each kind of page.
class TestGuiSelectionMainWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Restored in cleanupTestCase, so that the process has left m_dir before QTemporaryDir removes
    // it; some platforms refuse to delete the current folder.
    QString m_oldCwd;
    CatalogueDataSet m_dataSet;

    // Sets only the catalogue's side of the services. Prompter, opener and window language stay
    // unset here, yet the tests find the questions in f.prompter and the opened files in f.opener,
    // so those have to come from the window.
    SelectionServices catalogueSide() {
        SelectionServices s;
        s.dataSet = &m_dataSet;
        s.connected = [] { return true; };
        s.exportLanguageId = [] { return DemoCatalogue::Ids::English; };
        s.exportCountryId = [] { return DemoCatalogue::Ids::Germany; };
        return s;
    }

private slots:
    void initTestCase() {
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_dir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        m_dataSet.setConnectionString(DemoCatalogue::connectionString(dsn));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void everyControlOfTheTableIsInTheWindowOnce() {
        MainWindowFixture f;
        auto w = f.firstStart();
        QCOMPARE(connectSelectionLists(*w, catalogueSide()), QStringList());
        for (const SelectionListInfo& r : SelectionListTable::all()) {
            QVERIFY2(w->control<QListWidget>(r.list), r.list);
            // A null name means that the list has no such control.
            for (const char* b : {r.loader, r.dump, r.toggle, r.save, r.restore})
                if (b)
                    QVERIFY2(w->control<QAbstractButton>(b), b);
            for (const char* c : {r.exportSwitch, r.loaderSwitch})
                if (c)
                    QVERIFY2(w->control<QCheckBox>(c), c);
            for (const char* rb : {r.radioAll, r.radioPassenger, r.radioCommercial})
                if (rb)
                    QVERIFY2(w->control<QRadioButton>(rb), rb);
        }
    }

    void loadTickDumpSaveRestore_data() {
        QTest::addColumn<QString>("list");
        QTest::addRow("vehicle brands, TableCars") << "CheckListBox8";
        QTest::addRow("part brands, MainTableParts") << "CheckListBox5";
        QTest::addRow("product groups, additional sub-page") << "TntCheckListBox26";
        QTest::addRow("generic articles, price list sub-page") << "TntCheckListBox34";
        QTest::addRow("vehicle brands, site tab") << "TntCheckListBox35";
        QTest::addRow("product groups, PDF file sub-page") << "TntCheckListBox16";
    }
    void loadTickDumpSaveRestore() {
        QFETCH(QString, list);
        // A name added to the data rows must be in the table, since the result is dereferenced at
        // once.
        const SelectionListInfo& r = *SelectionListTable::find(qPrintable(list));
        MainWindowFixture f;
        auto w = f.firstStart();
        QCOMPARE(connectSelectionLists(*w, catalogueSide()), QStringList());
        QListWidget* l = w->control<QListWidget>(list);
        // A click on a disabled button does nothing, so the state is checked first.
        auto click = [&](const char* name) {
            QAbstractButton* b = w->control<QAbstractButton>(name);
            QVERIFY(b && b->isEnabled());
            b->click();
        };

        click(r.loader);
        const int n = l->count();
        // At least two items, so that the first and the last are different rows.
        QVERIFY2(n > 1, qPrintable(f.prompter.asked().join('|')));
        SelectionList::setTicked(l, 0, true);
        SelectionList::setTicked(l, n - 1, true);

        if (r.dump) {
            click(r.dump);
            const QList<QByteArray> lines = readBytes(r.dumpFile).split('\n');
            // Splitting on LF leaves an empty piece at the end: 3 items give 1 + 3 + 1 = 5 pieces.
            // Each line keeps its CR, hence the '\r' in the next check.
            QCOMPARE(lines.size(), n + 2); // header, n items, nothing after the last CR LF
            QCOMPARE(lines.first(), QByteArray(r.dumpHeader) + '\r');
            QVERIFY(lines.at(1).startsWith(QByteArray::number(SelectionList::id(l, 0)) + ";\"[+]\";\""));
            QCOMPARE(f.opener.opened.last(), QString("file:") + r.dumpFile);
        }

        // Scripted before the click, because the question is asked and answered inside it.
        f.prompter.expect("Save the selected positions", Prompter::Answer::Yes);
        click(r.save);
        click(r.loader); // reloaded: ticks gone
        QVERIFY(SelectionList::tickedIds(l).isEmpty());
        f.prompter.expect("Specify selected positions", Prompter::Answer::Yes);
        click(r.restore);
        QCOMPARE(SelectionList::tickedIds(l), (QList<int>{SelectionList::id(l, 0), SelectionList::id(l, n - 1)}));

        click(r.toggle); // item 0 ticked: all off
        QVERIFY(SelectionList::tickedIds(l).isEmpty());
        QString why;
        QVERIFY2(f.prompter.verify(&why), qPrintable(why));
    }

    // The lists are wired once and the language is switched afterwards, so the text must be chosen
    // when a message is shown. No list is loaded here, so the last two buttons find theirs empty.
    void messagesFollowTheWindowLanguage() {
        MainWindowFixture f;
        auto w = f.firstStart();
        SelectionServices s = catalogueSide();
        s.connected = [] { return false; };
        connectSelectionLists(*w, s);
        w->SpeedButton156->click(); // Russian
        f.prompter.expect(QString::fromUtf8("Нет подключения к базе запчастей !"));
        w->control<QAbstractButton>("SpeedButton18")->click();
        f.prompter.expect(QString::fromUtf8("Список пустой !"));
        w->control<QAbstractButton>("SpeedButton219")->click();
        w->SpeedButton157->click();
        f.prompter.expect("The list is empty !");
        w->control<QAbstractButton>("SpeedButton220")->click();
        QString why;
        QVERIFY2(f.prompter.verify(&why), qPrintable(why));
    }
};

TARVELO_TEST_MAIN(TestGuiSelectionMainWindow)
} // namespace gui_selection_main_window
#include "TestGuiSelectionMainWindow.moc"
