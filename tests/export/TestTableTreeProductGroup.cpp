/*
 * Checks the export of the search tree and of the links between its nodes and the part groups,
 * from SQL text and row cells up to the call that writes both files. initTestCase empties both
 * tables and puts in three nodes and three links, so the expected rows are the whole output.
 * Neither query has an order, so the row tests sort before comparing. The last two tests run both
 * halves in one call, each with a context of its own, and depend on the tree being written before
 * the links.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"
#include "ValuesRow.h"

#include "export/tables/TableTreeProductGroup.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace table_tree_product_group {

using namespace DemoCatalogue::Ids;

class TestTableTreeProductGroup : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DemoCatalogueFixture> m_db;

    // The tables have no fixed row order.
    static QList<QByteArray> sorted(QList<QByteArray> rows) {
        // The list is a copy, so the caller's rows keep their order. Ids of equal length make byte
        // order the same as number order here.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        // These exports read whole tables without an id window, so leftover demo rows would turn
        // up among the compared ones.
        db.exec(QStringLiteral("DELETE FROM TOF_SEARCH_TREE"));
        db.exec(QStringLiteral("DELETE FROM TOF_LINK_GA_STR"));
        db.designation(990010, English, QStringLiteral("Brakes; 'discs' \"front\""));
        db.designation(990011, Russian, QStringLiteral("Only Russian"));
        const QString node = QStringLiteral("INSERT INTO TOF_SEARCH_TREE VALUES (?, ?, ?, ?, ?, 1)");
        // QVariant() binds NULL, which the row writes as an empty parent cell: 10;;1;1.
        db.exec(node, {10, QVariant(), 1, 1, 990010}); // a root
        db.exec(node, {11, 10, 1, 2, 990011});         // no text in English
        db.exec(node, {12, 10, 2, 2, QVariant()});     // no designation at all
        // Node 11 has two groups and group 500 has two nodes, so neither id alone identifies a
        // link.
        db.exec(QStringLiteral("INSERT INTO TOF_LINK_GA_STR VALUES (10, 500), (11, 500), (11, 501)"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void tables() {
        QCOMPARE(treeProductGroupTable().header, QByteArray("STR_ID;STR_ID_PARENT;STR_TYPE;STR_LEVEL;STR_TEXT"));
        QCOMPARE(treeProductGroupTable().stem, QStringLiteral("TableTreeProductGroup"));
        QCOMPARE(linkGroupsTable().header, QByteArray("LGS_STR_ID;LGS_GA_ID"));
        QCOMPARE(linkGroupsTable().stem, QStringLiteral("TableLinkGroupsCarsAndParts"));
        // The text comes from a subselect, not from a join in the outer query, so nodes without a
        // text in the language stay in the result; MIN keeps it to one value per node.
        QCOMPARE(treeProductGroupQuery(4),
                 QStringLiteral(
                     "SELECT DISTINCT  \r    STR_ID, \r    STR_ID_PARENT, \r    STR_TYPE, \r    STR_LEVEL, \r"
                     "  (SELECT MIN(TOF_DES_TEXTS1.TEX_TEXT) FROM TOF_DES_TEXTS TOF_DES_TEXTS1 JOIN "
                     "TOF_DESIGNATIONS TOF_DESIGNATIONS1 ON ((TOF_DES_TEXTS1.TEX_ID=TOF_DESIGNATIONS1.DES_TEX_ID) "
                     "AND ((TOF_DESIGNATIONS1.DES_LNG_ID=4)) AND (TOF_DESIGNATIONS1.DES_ID = "
                     "TOF_SEARCH_TREE.STR_DES_ID))) AS TEXT \rFROM  TOF_SEARCH_TREE"));
        QCOMPARE(linkGroupsQuery(),
                 QStringLiteral("SELECT  DISTINCT \r    LGS_STR_ID, \r    LGS_GA_ID \rFROM  TOF_LINK_GA_STR"));
    }

    void treeRows_data() {
        QTest::addColumn<bool>("equals");
        QTest::addColumn<QList<QByteArray>>("expected");
        // Node 11 has a text in another language only and node 12 has no designation; both give an
        // empty quoted cell, not a missing one.
        QTest::addRow("plain opener") << false
                                      << QList<QByteArray>{"10;;1;1;\"Brakes| `discs` `front`\"", "11;10;1;2;\"\"",
                                                           "12;10;2;2;\"\""};
        QTest::addRow("equals opener") << true
                                       << QList<QByteArray>{"10;;1;1;=\"Brakes| `discs` `front`\"", "11;10;1;2;=\"\"",
                                                            "12;10;2;2;=\"\""};
    }
    void treeRows() {
        QFETCH(bool, equals);
        QFETCH(QList<QByteArray>, expected);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        t.equalsOpener = equals;
        const auto rows = m_db->rows(treeProductGroupQuery(English),
                                     [&](const CatalogueRow& r) { return treeProductGroupRow(r, t.ctx); });
        QCOMPARE(sorted(rows), expected);
    }

    void linkRows() {
        const auto rows = m_db->rows(linkGroupsQuery(), [](const CatalogueRow& r) { return linkGroupsRow(r); });
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        QCOMPARE(sorted(rows), (QList<QByteArray>{"10;500", "11;500", "11;501"}));
    }

    // Both halves in one call, tree first; a bad rows-per-part edit of the tree skips both, one of
    // the links only the links.
    void bothHalves_data() {
        QTest::addColumn<QString>("edit5");
        QTest::addColumn<QString>("edit6");
        QTest::addColumn<QStringList>("files");
        // Expected in name order, although the tree is written first.
        QTest::addRow("both") << "1000000"
                              << "300"
                              << QStringList{"TableLinkGroupsCarsAndParts_1.csv", "TableTreeProductGroup_1.csv"};
        QTest::addRow("bad tree edit") << "abc"
                                       << "300" << QStringList{};
        QTest::addRow("bad link edit") << "300"
                                       << "" << QStringList{"TableTreeProductGroup_1.csv"};
    }
    void bothHalves() {
        QFETCH(QString, edit5);
        QFETCH(QString, edit6);
        QFETCH(QStringList, files);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        ExportTableTreeProductGroup({edit5, edit6, English}, t.ctx);
        QCOMPARE(t.outputFiles(), files);
        // The first file is the one of the links: header, three rows and the empty piece after the
        // last line feed make 5. Another data row expects no file at all, so first() needs the
        // size check.
        if (files.size() == 2)
            QCOMPARE(readBytes(t.out(files.first())).split('\n').size(), 1 + 3 + 1);
        QCOMPARE(t.log.lines.filter(QStringLiteral("START EXPORT TABLE GROUP OF THE CARS")).size(),
                 edit5 == QStringLiteral("abc") ? 0 : 1);
    }

    // A link row that cannot be written names both of its ids.
    void failedLinkRowNamesBothIds() {
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        // Tied to the number of nodes in initTestCase: a fourth node would move the failure from
        // the links into the tree.
        t.files.failWriteAt = 4; // the tree's three rows go first
        ExportTableTreeProductGroup({QStringLiteral("300"), QStringLiteral("300"), English}, t.ctx);
        const QStringList failed = t.log.lines.filter(QStringLiteral("Error in the assignment"));
        QCOMPARE(failed.size(), 1);
        // Which link comes first is open, so the pattern takes 10 or 11 and 500 or 501.
        static const QRegularExpression line(
            QStringLiteral("^   \\[error:ExportTableLinkGroupsCarsAndParts\\] LGS_STR_ID/LGS_GA_ID:\\[1[01]\\]/"
                           "\\[50[01]\\] Error in the assignment of variable data for writing in a file \\.$"));
        QVERIFY2(line.match(failed.first()).hasMatch(), qPrintable(failed.first()));
    }
};

TARVELO_TEST_GUILESS_MAIN(TestTableTreeProductGroup)
} // namespace table_tree_product_group
#include "TestTableTreeProductGroup.moc"
