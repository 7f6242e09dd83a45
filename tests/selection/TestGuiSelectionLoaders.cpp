/*
 * Runs the four list loaders against small SQLite catalogues and compares the resulting rows as
 * text and id. catalogue() writes a new database file and points the shared data set at it. The
 * loaders reach that data set, the prompter and the language and country settings through
 * m_services, which initTestCase() fills once. Tests then steer a load by changing m_connected and
 * m_lang, which the callbacks read when called. The failure tests check the message shown and that
 * the list ends up empty.
 */
#include "ScriptedPrompter.h"
#include "SelectionFixture.h"
#include "TestMain.h"
#include "catalogue/CatalogueDataSet.h"
#include "selection/ui/SelectionList.h"
#include "selection/ui/SelectionLoaders.h"

#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_selection_loaders {

using SelectionQueries::VehicleKind;

namespace {

// Joins text and id, as in "Skoda#9", so that one comparison covers the text, the id and the order
// of the rows.
QStringList texts(const QListWidget& list) {
    QStringList t;
    for (const SelectionList::Item& i : SelectionList::items(&list))
        t << i.text + '#' + QString::number(i.id);
    return t;
}

// Lets a data row name the loader to run; load() turns the value into the call, so the failure
// tests need no copy for each loader.
enum class Kind { Vehicle, Part, Tree, Generic };

} // namespace

class TestGuiSelectionLoaders : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Numbers the database files c1.sqlite, c2.sqlite and so on. A test may call catalogue() twice
    // with the same CREATE TABLE statements, which would fail in a file that already has those
    // tables.
    int m_fixtures = 0;
    ScriptedPrompter m_prompter;
    CatalogueDataSet m_dataSet;
    bool m_connected = true;
    WindowLanguage m_lang = WindowLanguage::English;
    // Holds pointers to the members above and callbacks that capture this, so it is valid only as
    // long as this object lives.
    SelectionServices m_services;

    // A fresh catalogue file with the given rows; the data set points at it.
    void catalogue(const QStringList& statements) {
        SelectionFixture::MiniCatalogue c(m_dir.filePath(QString("c%1.sqlite").arg(++m_fixtures)));
        QVERIFY(c.run(statements));
        m_dataSet.setConnectionString(c.connectionString());
    }
    // The option means the grouped form for product groups and order by GA_ID for generic
    // articles; the other two loaders ignore it.
    void load(QListWidget& list, Kind kind, bool option = false) {
        switch (kind) {
        case Kind::Vehicle:
            SelectionLoaders::loadVehicleBrands(list, VehicleKind::All, m_services);
            break;
        case Kind::Part:
            SelectionLoaders::loadPartBrands(list, m_services);
            break;
        case Kind::Tree:
            SelectionLoaders::loadProductGroups(list, option, m_services);
            break;
        case Kind::Generic:
            SelectionLoaders::loadGenericArticles(list, option, m_services);
            break;
        }
    }

private slots:
    void initTestCase() {
        m_services.prompter = &m_prompter;
        m_services.dataSet = &m_dataSet;
        // Read at call time: a test can set m_connected after the wiring and the next load sees
        // it. m_lang works the same way.
        m_services.connected = [this] { return m_connected; };
        // The expected lists hold for this language and this country, so changing either number
        // means changing the fixture rows too.
        m_services.exportLanguageId = [] { return 4; };
        m_services.exportCountryId = [] { return 2; };
        m_services.windowLanguage = [this] { return m_lang; };
    }
    // Resets what tests change, except the data set, which keeps the connection string of the last
    // catalogue() call.
    void init() {
        m_prompter.clear();
        m_connected = true;
        m_lang = WindowLanguage::English;
    }
    void cleanup() {
        QString why;
        QVERIFY2(m_prompter.verify(&why), qPrintable(why));
    }

    // "Mixed" belongs to both kinds and shows up in all three lists. "CrossBits" comes with
    // VehicleKind::All but with neither of the single kinds, so the full list is more than the
    // other two put together.
    void vehicleBrandsByKindAndCountryBit_data() {
        QTest::addColumn<VehicleKind>("kind");
        QTest::addColumn<QStringList>("expected");
        // Sorted by text; Š is not in windows-1251 and shows as its best fit, S.
        QTest::addRow("all") << VehicleKind::All
                             << QStringList{"Alpha#2", "CrossBits#7", "Mixed#3", "Skoda#9", "Zeta#1", "Лада#8"};
        QTest::addRow("passenger") << VehicleKind::Passenger << QStringList{"Mixed#3", "Skoda#9", "Zeta#1", "Лада#8"};
        QTest::addRow("commercial") << VehicleKind::Commercial << QStringList{"Alpha#2", "Mixed#3"};
    }
    void vehicleBrandsByKindAndCountryBit() {
        QFETCH(VehicleKind, kind);
        QFETCH(QStringList, expected);
        // Country 2 is the second character of a bit string.
        catalogue(SelectionFixture::vehicleBrands());
        QListWidget list;
        SelectionList::prepare(&list);
        // A ticked leftover shows that the loader empties the list first and that the old tick
        // does not pass to the new row 0.
        SelectionList::addItem(&list, "stale", 99);
        SelectionList::setTicked(&list, 0, true);
        SelectionLoaders::loadVehicleBrands(list, kind, m_services);
        QCOMPARE(texts(list), expected);
        QVERIFY(SelectionList::tickedIds(&list).isEmpty());
    }

    void partBrandsOnlyWithArticles() {
        catalogue(SelectionFixture::partBrands());
        QListWidget list;
        SelectionList::prepare(&list);
        SelectionLoaders::loadPartBrands(list, m_services);
        QStringList got = texts(list);
        // The two "Bosch" rows have equal text, so their order is not fixed by it; sorting this
        // pair puts #1 ahead of #2. The rest of the order is still compared as loaded.
        std::sort(got.begin(), got.begin() + 2); // two suppliers of one brand text: both, by id
        QCOMPARE(got, (QStringList{"Bosch#1", "Bosch#2", "Febi#4", "H&R#5"}));
    }

    // The supplier exists but the article table is empty. Finding no brand counts as an error
    // here, whereas an empty generic article table simply gives an empty list.
    void partBrandsWithoutAnyArticleFail() {
        catalogue({
            "CREATE TABLE TOF_SUPPLIERS (SUP_ID INTEGER PRIMARY KEY, SUP_BRAND TEXT)",
            "CREATE TABLE TOF_ARTICLES (ART_ID INTEGER PRIMARY KEY, ART_SUP_ID INTEGER)",
            "INSERT INTO TOF_SUPPLIERS VALUES (1, 'Bosch')",
        });
        QListWidget list;
        m_prompter.expect("CatalogueError : ");
        SelectionLoaders::loadPartBrands(list, m_services);
        // The expectation above covers just the fixed part of the message; its last line is
        // checked here. value(0) gives an empty string if nothing was asked, so the check then
        // fails without reading past the end.
        QVERIFY(m_prompter.asked().value(0).endsWith("\rError generate a list of brands parts."));
        QCOMPARE(list.count(), 0);
    }

    void productGroups_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("expected");
        // Node 4 has no text in the export language; nodes 21 and 22 share their path; node 3 is a
        // level-1 leaf. Expected texts in load order of equal texts, sorted below.
        QTest::addRow("path form") << false << QStringList{"[][Orphan]#40",     "[A][B1][C]#111",    "[A][B2]#12",
                                                           "[Brakes][Pads]#21", "[Brakes][Pads]#22", "[Lonely]#3"};
        QTest::addRow("grouped form") << true
                                      << QStringList{"[A] B1#11", "[A] B2#12", "[Brakes] Pads#21", "[Brakes] Pads#22",
                                                     "[] Orphan#40"};
    }
    void productGroups() {
        QFETCH(bool, grouped);
        QFETCH(QStringList, expected);
        catalogue(SelectionFixture::Designations + SelectionFixture::productGroups());
        QListWidget list;
        SelectionList::prepare(&list);
        SelectionLoaders::loadProductGroups(list, grouped, m_services);
        // Sorts the expected rows with the comparison the list itself uses, on the part before
        // '#', so the id has no influence. The sort must be stable: nodes 21 and 22 have the same
        // text and have to stay in load order.
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return SelectionList::textLess(a.section('#', 0, 0), b.section('#', 0, 0));
        });
        QCOMPARE(texts(list), expected);
        QVERIFY(SelectionList::isSorted(&list));
    }

    void productGroupsOfOneLevelAndOfNone() {
        QStringList rows = SelectionFixture::Designations;
        rows << "CREATE TABLE TOF_SEARCH_TREE (STR_ID INTEGER PRIMARY KEY, STR_ID_PARENT INTEGER, STR_TYPE INTEGER, "
                "STR_LEVEL INTEGER, STR_DES_ID INTEGER, STR_SORT INTEGER)";
        catalogue(rows);
        QListWidget list;
        SelectionList::prepare(&list);
        SelectionLoaders::loadProductGroups(list, false, m_services);
        QCOMPARE(list.count(), 0);

        // The statements pile up in rows and are replayed into a new file. Node 7, "Y", has the
        // lower STR_SORT, yet "X" is expected first, because the list orders by text.
        rows << "INSERT INTO TOF_SEARCH_TREE VALUES (7, NULL, 1, 1, 507, 1), (6, NULL, 1, 1, 506, 2)"
             << SelectionFixture::designation(507, "Y") << SelectionFixture::designation(506, "X");
        catalogue(rows);
        SelectionLoaders::loadProductGroups(list, false, m_services);
        QCOMPARE(texts(list), (QStringList{"[X]#6", "[Y]#7"}));
        // Both nodes are on level 1, so the grouped form has nothing to show. The count of 0 also
        // proves that the two rows of the previous load were removed.
        SelectionLoaders::loadProductGroups(list, true, m_services);
        QCOMPARE(list.count(), 0);
    }

    void genericArticles_data() {
        QTest::addColumn<bool>("sortById");
        QTest::addColumn<QStringList>("expected");
        // Article 12 has an empty name, so its text begins with a space and sorts first. The two
        // "Air filter" rows follow in id order.
        QTest::addRow("name order") << false << QStringList{" [GA_ID: 12]#12",         "Air filter [GA_ID: 3]#3",
                                                            "Air filter [GA_ID: 5]#5", "Brake pad [GA_ID: 7]#7",
                                                            "Oil [GA_ID: 9]#9",        "Щётка [GA_ID: 20]#20"};
        // The order is numeric: 9 comes before 12, and 3 before both. Sorted as text, "[GA_ID:
        // 12]" would come before "[GA_ID: 3]", which is why the list must end up with sorting off
        // in this mode.
        QTest::addRow("GA_ID order") << true << QStringList{"[GA_ID: 3] Air filter#3", "[GA_ID: 5] Air filter#5",
                                                            "[GA_ID: 7] Brake pad#7",  "[GA_ID: 9] Oil#9",
                                                            "[GA_ID: 12] #12",         "[GA_ID: 20] Щётка#20"};
    }
    void genericArticles() {
        QFETCH(bool, sortById);
        QFETCH(QStringList, expected);
        catalogue(SelectionFixture::Designations + SelectionFixture::genericArticles());
        QListWidget list;
        SelectionList::prepare(&list);
        SelectionLoaders::loadGenericArticles(list, sortById, m_services);
        QCOMPARE(texts(list), expected);
        QCOMPARE(SelectionList::isSorted(&list), !sortById);
    }

    // Loading 250 rows catches a loader that stops after a first block. All of them lack a
    // designation and must still be listed, with nothing after the space that follows the bracket,
    // so the last row shows the id 250 and an empty name.
    void genericArticlesAreReadWhole() {
        QStringList rows = SelectionFixture::Designations;
        rows << "CREATE TABLE TOF_GENERIC_ARTICLES (GA_ID INTEGER PRIMARY KEY, GA_DES_ID INTEGER)";
        catalogue(rows);
        QListWidget list;
        SelectionLoaders::loadGenericArticles(list, true, m_services);
        QCOMPARE(list.count(), 0); // an empty table: no items, no message
        QStringList values;
        for (int i = 1; i <= 250; ++i)
            values << QString("(%1, NULL)").arg(i);
        rows << "INSERT INTO TOF_GENERIC_ARTICLES VALUES " + values.join(", ");
        catalogue(rows);
        SelectionLoaders::loadGenericArticles(list, true, m_services);
        QCOMPARE(list.count(), 250);
        QCOMPARE(SelectionList::text(&list, 249), QString("[GA_ID: 250] "));
    }

    void notConnected_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<WindowLanguage>("lang");
        QTest::addColumn<QString>("text");
        const QString en = "No connection to the database of spare parts !";
        const QString ru = QString::fromUtf8("Нет подключения к базе запчастей !");
        QTest::addRow("vehicle brands, english") << Kind::Vehicle << WindowLanguage::English << en;
        QTest::addRow("part brands, russian") << Kind::Part << WindowLanguage::Russian << ru;
        QTest::addRow("product groups, english") << Kind::Tree << WindowLanguage::English << en;
        QTest::addRow("generic articles, russian") << Kind::Generic << WindowLanguage::Russian << ru;
    }
    // The first press meets an old row, the second a list that is already empty; both must show
    // the message and leave no rows. The data set is not touched here, so the refusal comes from
    // the connected() callback.
    void notConnected() {
        QFETCH(Kind, kind);
        QFETCH(WindowLanguage, lang);
        QFETCH(QString, text);
        m_connected = false;
        m_lang = lang;
        QListWidget list;
        SelectionList::addItem(&list, "old", 1);
        for (int press = 0; press < 2; ++press) {
            m_prompter.expect(text);
            load(list, kind);
            QCOMPARE(list.count(), 0);
        }
        QCOMPARE(m_prompter.asked(), (QStringList{text, text}));
    }

    void queryFailure_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("what");
        QTest::addRow("vehicle brands") << Kind::Vehicle << "Error generate a list of brands cars.";
        QTest::addRow("part brands") << Kind::Part << "Error generate a list of brands parts.";
        QTest::addRow("product groups") << Kind::Tree << "Error generate a list of commodity groups.";
        QTest::addRow("generic articles") << Kind::Generic << "Error generate a list of groups parts.";
    }
    // The message has three parts: the fixed start, the driver's own text, and after a carriage
    // return the sentence that belongs to the loader. The old row must be gone although the query
    // never delivered anything.
    void queryFailure() {
        QFETCH(Kind, kind);
        QFETCH(QString, what);
        catalogue({"CREATE TABLE UNRELATED (X INTEGER)"}); // none of the tables the loaders read
        QListWidget list;
        SelectionList::addItem(&list, "old", 1);
        m_prompter.expect("CatalogueError : ");
        load(list, kind);
        const QString text = m_prompter.asked().value(0);
        QVERIFY2(text.endsWith('\r' + what), qPrintable(text));
        QVERIFY2(text.contains("no such table", Qt::CaseInsensitive), qPrintable(text)); // the driver's own text
        QCOMPARE(list.count(), 0);
        // The data set is shared by all the tests, so a failed query must not leave it open for
        // the next load.
        QVERIFY(!m_dataSet.active());
    }

    void genericArticlesWithoutAConnectionShowTheConnectionError() {
        // SQLite can create a missing database file but not a missing folder, so opening fails.
        // m_connected is still true, which takes the loader past its first check and on to the
        // connection itself.
        m_dataSet.setConnectionString("DRIVER=SQLite3;Database=" + m_dir.filePath("missing/none.sqlite"));
        QListWidget list;
        m_prompter.expect("");
        SelectionLoaders::loadGenericArticles(list, false, m_services);
        // The failure comes before any query, so the sentence that queryFailure() expects from
        // this loader must not appear.
        QVERIFY(!m_prompter.asked().value(0).contains("Error generate"));
        QCOMPARE(list.count(), 0);
    }
};

TARVELO_TEST_MAIN(TestGuiSelectionLoaders)
} // namespace gui_selection_loaders
#include "TestGuiSelectionLoaders.moc"
