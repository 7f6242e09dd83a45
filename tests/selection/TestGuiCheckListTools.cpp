/*
 * Tests the check-list helpers on real QListWidget objects: the item order that SelectionList
 * keeps, the bytes and file of a dump, the toggling of ticks, and the table that describes the
 * lists. Most cases load a widget through fill(), which switches sorting off so that rows stay in
 * the given order, and then compare ticks, ids or bytes. The dump tests write to the process's
 * current directory, so initTestCase() first moves it to a temporary folder, which those tests
 * share. A recording opener and a scripted prompter take the place of the desktop and the user, so
 * what was opened or asked can be compared.
 */
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "selection/SelectionListTable.h"
#include "selection/ui/CheckListTools.h"
#include "selection/ui/SelectionList.h"

#include <QDir>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_check_list_tools {

namespace {
struct ItemCase {
    QString text;
    int id = 0;
    bool ticked = false;
};
// Sorting goes off before the first item, because the tick is set on row count - 1. That row is
// the new item only while items are appended; in a sorted list the item could land higher up and
// another row would get its tick. Nothing is cleared here, so pass an empty list.
void fill(QListWidget& list, const QList<ItemCase>& items) {
    SelectionList::setSorted(&list, false);
    for (const ItemCase& i : items) {
        SelectionList::addItem(&list, i.text, i.id);
        SelectionList::setTicked(&list, list.count() - 1, i.ticked);
    }
}
// Gives one value per row in row order; an empty list gives an empty result, which the "empty
// list" row of toggle_data() relies on.
QList<bool> ticks(const QListWidget& list) {
    QList<bool> t;
    for (int i = 0; i < list.count(); ++i)
        t << SelectionList::isTicked(&list, i);
    return t;
}
} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot ending in _data to supply
// rows for the slot of the same name. The tests share the temporary folder, so a file left by one
// is visible to the next.
class TestGuiCheckListTools : public QObject {
    Q_OBJECT
    QTemporaryDir m_cwd;
    // Restored in cleanupTestCase(), before the destructor of m_cwd removes the folder; some
    // platforms refuse to delete a directory that is a process's current one.
    QString m_oldCwd;

private slots:
    void initTestCase() {
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_cwd.path())); // dumps go to the current directory
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    // Equality ignores case, so "Alpha" 2, "alpha" 3 and "ALPHA" 5 keep their load order. The
    // "Alpha" 6 added later goes behind these equals and not to the end of the list, before "beta"
    // 1 and the Cyrillic text 4.
    void sortedModeOrdersByTextKeepingLoadOrderOfEquals() {
        QListWidget list;
        SelectionList::prepare(&list);
        SelectionList::addItems(&list, {{"beta", 1}, {"Alpha", 2}, {"alpha", 3}, {"Гамма", 4}, {"ALPHA", 5}});
        SelectionList::addItem(&list, "Alpha", 6);
        QList<int> ids;
        for (int i = 0; i < list.count(); ++i)
            ids << SelectionList::id(&list, i);
        QCOMPARE(ids, (QList<int>{2, 3, 5, 6, 1, 4}));
        QVERIFY(!list.isSortingEnabled()); // the order is ours, not the widget's

        // With sorting off the rows stay as loaded, 1, 2, 3. Turning it on must reorder the items
        // already present: "a" 2 and "A" 3 are equal and keep their order, then comes "b" 1.
        QListWidget loadOrder;
        SelectionList::setSorted(&loadOrder, false);
        SelectionList::addItems(&loadOrder, {{"b", 1}, {"a", 2}});
        SelectionList::addItem(&loadOrder, "A", 3);
        QCOMPARE(SelectionList::items(&loadOrder).size(), 3);
        QCOMPARE(SelectionList::id(&loadOrder, 0), 1);
        SelectionList::setSorted(&loadOrder, true);
        QCOMPARE(SelectionList::id(&loadOrder, 0), 2);
        QCOMPARE(SelectionList::id(&loadOrder, 1), 3);
        QCOMPARE(SelectionList::id(&loadOrder, 2), 1);
        QVERIFY(!SelectionList::isTicked(&loadOrder, 0));
    }

    // The ids follow list order, not numeric order, hence "5, 2". The total counts the unticked
    // "b" as well, which is why it is 3 with two ids.
    void selectionItemsFeedTheInFilter() {
        QListWidget list;
        fill(list, {{"a", 5, true}, {"b", 9, false}, {"c", 2, true}});
        const CatalogueSql::InList in = CatalogueSql::SelectedIds(SelectionList::selectionItems(&list), true);
        QCOMPARE(in.ids, QString("5, 2"));
        QCOMPARE(in.total, 3);
        QVERIFY(in.applies);
        QCOMPARE(SelectionList::tickedIds(&list), (QList<int>{5, 2}));
    }

    void dumpBytes_data() {
        QTest::addColumn<QList<ItemCase>>("items");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("empty list gives no header") << QList<ItemCase>{} << "BRA_ID;CHECK;BRAND" << QByteArray();
        QTest::addRow("one unticked item") << QList<ItemCase>{{"ABC", 7, false}} << "BRA_ID;CHECK;BRAND"
                                           << QByteArray("BRA_ID;CHECK;BRAND\r\n7;\"[-]\";\"ABC\"\r\n");
        // List order is kept, so "Zeta" stays ahead of "Alpha". The ids cover a negative number
        // and the largest 32-bit int, both written without quotes, while the tick mark and the
        // text are quoted.
        QTest::addRow("ticked, negative id, list order")
            << QList<ItemCase>{{"Zeta", -3, true}, {"Alpha", 2147483647, false}} << "GA_ID;CHECK;NAME"
            << QByteArray("GA_ID;CHECK;NAME\r\n-3;\"[+]\";\"Zeta\"\r\n2147483647;\"[-]\";\"Alpha\"\r\n");
        QTest::addRow("quote and semicolon unescaped") << QList<ItemCase>{{"A\"B;C", 1, true}} << "STR_ID;CHECK;NAME"
                                                       << QByteArray("STR_ID;CHECK;NAME\r\n1;\"[+]\";\"A\"B;C\"\r\n");
        // The three escaped UTF-8 bytes form one character that windows-1251 lacks, so a single ?
        // is expected, not three. The three Cyrillic letters become the bytes C2 E0 E7.
        QTest::addRow("cyrillic in windows-1251, others become ?")
            << QList<ItemCase>{{QString::fromUtf8("Ваз \xe4\xb8\xad"), 5, false}} << "MFA_ID;CHECK;BRAND"
            << QByteArray("MFA_ID;CHECK;BRAND\r\n5;\"[-]\";\"\xc2\xe0\xe7 ?\"\r\n");
    }
    void dumpBytes() {
        QFETCH(QList<ItemCase>, items);
        QFETCH(QString, header);
        QFETCH(QByteArray, bytes);
        QListWidget list;
        fill(list, items);
        QCOMPARE(CheckListTools::dumpBytes(list, header), bytes);
    }

    void dumpWritesBareNameInCurrentDirectoryAndOpensIt() {
        QListWidget first, second, empty;
        fill(first, {{"ABC", 7, false}});
        fill(second, {{"DEF", 8, true}});
        RecordingOpener opener;
        ScriptedPrompter prompter;
        QVERIFY(DumpCheckList(first, "BRA_ID;CHECK;BRAND", "ListBrandParts.csv", opener, prompter));
        // Reading through the full path shows that the bare name was resolved against the current
        // directory.
        QCOMPARE(readBytes(QDir::current().filePath("ListBrandParts.csv")),
                 QByteArray("BRA_ID;CHECK;BRAND\r\n7;\"[-]\";\"ABC\"\r\n"));
        // A second list of the same kind overwrites the first one's dump.
        QVERIFY(DumpCheckList(second, "BRA_ID;CHECK;BRAND", "ListBrandParts.csv", opener, prompter));
        QCOMPARE(readBytes("ListBrandParts.csv"), QByteArray("BRA_ID;CHECK;BRAND\r\n8;\"[+]\";\"DEF\"\r\n"));
        // An empty list truncates the file to nothing and still opens it.
        QVERIFY(DumpCheckList(empty, "BRA_ID;CHECK;BRAND", "ListBrandParts.csv", opener, prompter));
        QVERIFY(QFileInfo::exists("ListBrandParts.csv"));
        QCOMPARE(QFileInfo("ListBrandParts.csv").size(), 0);
        // The opener gets the bare name as it was passed in, once for each of the three dumps, the
        // empty one included.
        QCOMPARE(opener.opened, QStringList(3, "file:ListBrandParts.csv"));
        QVERIFY(prompter.asked().isEmpty());
    }

    void dumpThatCannotBeWrittenShowsTheFileErrorAndOpensNothing() {
        // The name differs from the one in the previous test because the temporary folder is
        // shared: this folder stays there, and a later dump to the same name would fail too.
        QVERIFY(QDir::current().mkpath("ListGroupParts.csv")); // a folder in the way
        QListWidget list;
        fill(list, {{"X", 1, false}});
        RecordingOpener opener;
        ScriptedPrompter prompter;
        prompter.expect("Cannot create file \"ListGroupParts.csv\". ");
        QVERIFY(!DumpCheckList(list, "GA_ID;CHECK;NAME", "ListGroupParts.csv", opener, prompter));
        QVERIFY2(prompter.verify(), qPrintable(prompter.asked().join('|')));
        QVERIFY(opener.opened.isEmpty());
        QVERIFY(QFileInfo("ListGroupParts.csv").isDir());
    }

    // One reference row decides for the whole list: the selected row if there is one, otherwise
    // row 0. All rows then get the opposite of its state. With ticks on, on, off, on and row 2
    // selected, row 2 is off, so everything goes on, although row 0 alone would have turned
    // everything off.
    void toggle_data() {
        QTest::addColumn<QList<bool>>("before");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<bool>>("after");
        QTest::addRow("no selection, item 0 ticked: all off")
            << QList<bool>{true, false, true} << -1 << QList<bool>{false, false, false};
        QTest::addRow("no selection, item 0 unticked: all on")
            << QList<bool>{false, true, false} << -1 << QList<bool>{true, true, true};
        QTest::addRow("selected unticked item wins over item 0")
            << QList<bool>{true, true, false, true} << 2 << QList<bool>{true, true, true, true};
        QTest::addRow("selected ticked item: all off") << QList<bool>{false, true} << 1 << QList<bool>{false, false};
        QTest::addRow("empty list") << QList<bool>{} << -1 << QList<bool>{};
    }
    void toggle() {
        QFETCH(QList<bool>, before);
        QFETCH(int, selected);
        QFETCH(QList<bool>, after);
        QListWidget list;
        // prepare() comes before fill(), which turns sorting off again, so row i keeps the state
        // before[i].
        SelectionList::prepare(&list);
        QList<ItemCase> items;
        for (int i = 0; i < before.size(); ++i)
            items.append({QString::number(i), i, before[i]});
        fill(list, items);
        // A value of -1 stands for no selection; item(-1) would return null.
        if (selected >= 0)
            list.item(selected)->setSelected(true);
        ToggleAllChecks(list);
        QCOMPARE(ticks(list), after);
    }

    // A mixed start is not brought back: on, off becomes off, off and then on, on, so the second
    // item ends up ticked.
    void toggleTwiceRestoresAllTicked() {
        QListWidget list;
        fill(list, {{"a", 1, true}, {"b", 2, false}});
        ToggleAllChecks(list);
        QCOMPARE(ticks(list), (QList<bool>{false, false}));
        ToggleAllChecks(list);
        QCOMPARE(ticks(list), (QList<bool>{true, true}));
    }

    // The table drives every handler: a name typed twice would wire one button to two lists.
    void tableOfListsIsConsistent() {
        const auto& rows = SelectionListTable::all();
        QCOMPARE(rows.size(), 46);
        QMap<ListKind, int> kinds;
        QSet<QString> names, sections;
        int dumps = 0, radios = 0;
        // One set serves all the name columns and all the rows, so a name used as a toggle in one
        // row and as a save button in another is caught as well. Null means that the list has no
        // such control and passes without being recorded.
        auto unique = [&](const char* n) {
            if (!n)
                return true;
            const bool fresh = !names.contains(n);
            names.insert(n);
            return fresh;
        };
        for (const SelectionListInfo& r : rows) {
            ++kinds[r.kind];
            for (const char* n : {r.list, r.loader, r.dump, r.toggle, r.save, r.restore, r.exportSwitch, r.loaderSwitch,
                                  r.radioAll, r.radioPassenger, r.radioCommercial})
                QVERIFY2(unique(n), n);
            QVERIFY(!sections.contains(r.section));
            sections.insert(r.section);
            QVERIFY(QByteArray(r.section).startsWith("CheckOfList_"));
            QCOMPARE(r.dump == nullptr, r.dumpFile == nullptr);
            // A list lacks a dump button exactly when its page name starts with "CreatorSite".
            // With 46 rows and 43 dumps that leaves three such lists.
            QCOMPARE(r.dump == nullptr, QByteArray(r.page).startsWith("CreatorSite"));
            dumps += r.dump != nullptr;
            // The radio buttons belong to the vehicle brand lists alone, three per list: 7 lists
            // give the 21 counted below.
            QCOMPARE(r.radioAll != nullptr, r.kind == ListKind::VehicleBrands);
            radios += r.radioAll ? 3 : 0;
            QCOMPARE(r.loaderSwitch != nullptr,
                     r.kind == ListKind::ProductGroups || r.kind == ListKind::GenericArticles);
            // Compares addresses, so find() must return the table's own row. For the same reason
            // rows and r are references; a copied row would never match.
            QCOMPARE(SelectionListTable::find(r.list), &r);
        }
        // The four counts add up to the 46 rows checked above, so a new list changes its kind's
        // count and the total together.
        QCOMPARE(kinds.value(ListKind::VehicleBrands), 7);
        QCOMPARE(kinds.value(ListKind::PartBrands), 13);
        QCOMPARE(kinds.value(ListKind::ProductGroups), 14);
        QCOMPARE(kinds.value(ListKind::GenericArticles), 12);
        QCOMPARE(dumps, 43);
        QCOMPARE(radios, 21);
        QCOMPARE(SelectionListTable::find("CheckListBox1"), nullptr);
    }

    // The header text comes from each list's own row: the first three lists start with BRA_ID and
    // the next three with MFA_ID. find() returns null for an unknown name, so the names used here
    // must exist in the table.
    void dumpHeadersOfTheVehicleBrandLists() {
        for (const char* l : {"CheckListBox8", "TntCheckListBox4", "TntCheckListBox11"})
            QCOMPARE(SelectionListTable::find(l)->dumpHeader, "BRA_ID;CHECK;BRAND");
        for (const char* l : {"CheckListBox2", "TntCheckListBox5", "TntCheckListBox8"})
            QCOMPARE(SelectionListTable::find(l)->dumpHeader, "MFA_ID;CHECK;BRAND");
        QCOMPARE(SelectionListTable::find("TntCheckListBox1")->dumpFile, "ListBrandSpecificationsParts.csv");
        QCOMPARE(SelectionListTable::find("TntCheckListBox2")->dumpFile, "ListCommodityGroupsSpecificationsParts.csv");
    }
};

TARVELO_TEST_MAIN(TestGuiCheckListTools)
} // namespace gui_check_list_tools
#include "TestGuiCheckListTools.moc"
