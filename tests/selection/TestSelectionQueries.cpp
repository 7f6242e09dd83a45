/*
 * Checks the functions behind the selection lists as plain input and output, with no window and no
 * database. replaceByChildren turns a list of tree items into full paths, one tree level per call,
 * and its tests compare text, id and order together. The other tests pin down the item texts and
 * the SQL that is sent, down to its line breaks.
 */
#include "selection/SelectionQueries.h"

#include "TestMain.h"

#include <QtTest>

namespace selection_queries {

using SelectionList::Item;
using SelectionQueries::TreeNode;

namespace {
// Sets the third field to true; the orphan case writes its second node out in full to have it
// false.
TreeNode node(qint64 id, qint64 parent, const QString& name) {
    return {id, parent, true, name};
}
// Joins text and id, as in "[A][B1]#11", so that one comparison covers both as well as the order.
QStringList texts(const QList<Item>& items) {
    QStringList t;
    for (const Item& i : items)
        t << i.text + QLatin1Char('#') + QString::number(i.id);
    return t;
}
} // namespace

class TestSelectionQueries : public QObject {
    Q_OBJECT
private slots:
    // A child's text is its parent's text plus its own name in brackets, and it takes the parent's
    // place. An item without children stays as it is: [A] with B2 and B1 below it becomes two
    // rows, while [Z] is kept.
    void pathFormReplacesParentsByChildren_data() {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<QList<TreeNode>>("level");
        QTest::addColumn<QStringList>("expected");
        // Level rows come in descending STR_SORT: children end up in ascending order.
        QTest::addRow("children in reverse query order, leaf stays")
            << QList<Item>{{"[A]", 1}, {"[Z]", 9}} << QList<TreeNode>{node(12, 1, "B2"), node(11, 1, "B1")}
            << QStringList{"[A][B1]#11", "[A][B2]#12", "[Z]#9"};
        // Parent 77 matches no item and the other node has no parent, so neither adds a row and
        // [A] stays a leaf.
        QTest::addRow("orphans are dropped")
            << QList<Item>{{"[A]", 1}} << QList<TreeNode>{node(5, 77, "X"), {6, 0, false, "root?"}}
            << QStringList{"[A]#1"};
        QTest::addRow("duplicate parent id: the last item takes the children")
            << QList<Item>{{"[A]", 1}, {"[A']", 1}} << QList<TreeNode>{node(2, 1, "B")}
            << QStringList{"[A]#1", "[A'][B]#2"};
        QTest::addRow("names holding tag text are just text")
            << QList<Item>{{"[A]", 1}, {"[C]", 3}}
            << QList<TreeNode>{node(2, 1, "</STR_ID_PARENT#3><TEXT>x</TEXT>"), node(4, 3, "[]")}
            << QStringList{"[A][</STR_ID_PARENT#3><TEXT>x</TEXT>]#2", "[C][[]]#4"};
        QTest::addRow("empty name gives empty brackets")
            << QList<Item>{{"[A]", 1}} << QList<TreeNode>{node(2, 1, "")} << QStringList{"[A][]#2"};
    }
    void pathFormReplacesParentsByChildren() {
        QFETCH(QList<Item>, items);
        QFETCH(QList<TreeNode>, level);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(SelectionQueries::replaceByChildren(items, level)), expected);
    }

    void threeLevelTree() {
        // A with B1 (child C) and B2: leaves only, no [A] and no [A][B1].
        QList<Item> items{{"[A]", 1}};
        // Levels must go in from the top down, because a child is matched by the id of an item
        // already in the list. Id 2 exists only after this call; with the two calls swapped, C
        // would be dropped as an orphan.
        items = SelectionQueries::replaceByChildren(items, {node(3, 1, "B2"), node(2, 1, "B1")});
        items = SelectionQueries::replaceByChildren(items, {node(4, 2, "C")});
        QCOMPARE(texts(items), (QStringList{"[A][B1][C]#4", "[A][B2]#3"}));
    }

    void itemTexts() {
        QCOMPARE(SelectionQueries::groupedText("Brakes", "Pads"), QString("[Brakes] Pads"));
        // The brackets and the space after them stay even when both names are empty.
        QCOMPARE(SelectionQueries::groupedText("", ""), QString("[] "));
        // The flag puts the id in front when true and behind the name when false.
        QCOMPARE(SelectionQueries::genericArticleText("7", "Brake pad", false), QString("Brake pad [GA_ID: 7]"));
        QCOMPARE(SelectionQueries::genericArticleText("7", "Brake pad", true), QString("[GA_ID: 7] Brake pad"));
        QCOMPARE(SelectionQueries::genericArticleText("7", "", false), QString(" [GA_ID: 7]"));
        QCOMPARE(SelectionQueries::genericArticleText("7", "", true), QString("[GA_ID: 7] "));
        // The name ends at the line break and is then trimmed.
        QCOMPARE(SelectionQueries::genericArticleName(" Pad\r\nrest"), QString("Pad"));
        // Tabs and control characters go from both ends only; the tab between A and B stays.
        QCOMPARE(SelectionQueries::genericArticleName("\tA\tB \x01"), QString("A\tB"));
    }

    void queryTexts() {
        using SelectionQueries::VehicleKind;
        const QString all = SelectionQueries::vehicleBrands(12, VehicleKind::All);
        QVERIFY(!all.contains('\n'));
        // Lines are separated by CR alone, so 7 of them make 8 lines; the other two kinds add an
        // AND line with the country number in SUBRANGE.
        QCOMPARE(all.count('\r'), 7);
        QVERIFY(all.endsWith("\rorder BY MFA_ID, MFA_BRAND"));
        QVERIFY(
            SelectionQueries::vehicleBrands(12, VehicleKind::Passenger)
                .contains("\r AND (TOF_MODELS.MOD_PC =1) AND (TOF_MODELS.MOD_PC_CTM SUBRANGE(12 CAST INTEGER) =1)\r"));
        QVERIFY(
            SelectionQueries::vehicleBrands(3, VehicleKind::Commercial)
                .contains("\r AND (TOF_MODELS.MOD_CV =1) AND (TOF_MODELS.MOD_CV_CTM SUBRANGE(3 CAST INTEGER) =1)\r"));
        QCOMPARE(SelectionQueries::partBrands({4, 10}),
                 QString("SELECT  DISTINCT \r  TOF_SUPPLIERS.SUP_BRAND, TOF_SUPPLIERS.SUP_ID\rFROM TOF_SUPPLIERS\r"
                         "WHERE (TOF_SUPPLIERS.SUP_ID in (4, 10))\rorder BY TOF_SUPPLIERS.SUP_BRAND"));
        // The second argument is the tree level. replaceByChildren relies on the descending order,
        // since it reverses the children of a parent.
        QVERIFY(SelectionQueries::treeLevel(4, 3).contains(
            "\rwhere (TOF_SEARCH_TREE.STR_LEVEL = 3)\rORDER BY STR_SORT DESC"));
        QVERIFY(SelectionQueries::genericArticles(16).contains("(TOF_DESIGNATIONS7.DES_LNG_ID = 16) AND"));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestSelectionQueries)
} // namespace selection_queries
#include "TestSelectionQueries.moc"
