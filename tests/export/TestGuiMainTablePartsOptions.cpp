// The parts page's options as the run reads them: each control lands in its own field.
#include "export/tables/MainTableParts.h"
#include "TestMain.h"
#include "export/ui/MainTablePartsPage.h"
#include "selection/ui/SelectionList.h"

#include <QtTest>

#include <functional>

namespace gui_main_table_parts_options {

// Works on a bare MainTablePartsPage without a main window: the tests set controls, call
// readPartsOptions() and compare the fields of the result, so no export runs here.
class TestGuiMainTablePartsOptions : public QObject {
    Q_OBJECT
private slots:
    // Table-driven: each entry pairs the object name of a check box with a getter for the one
    // field it has to set. A new check box on the page needs one more entry.
    void eachCheckBoxHasItsField() {
        using Get = std::function<bool(const PartsOptions&)>;
        // std::function gives the lambdas, each of its own type, one common type the vector can
        // hold. The getters also reach into the nested crossKinds and shopOptions, so a box that
        // lands in the wrong struct shows up too.
        const std::vector<std::pair<const char*, Get>> boxes = {
            {"CheckBox27", [](const PartsOptions& o) { return o.withCriteria; }},
            {"CheckBox119", [](const PartsOptions& o) { return o.criteriaAsFile; }},
            {"CheckBox153", [](const PartsOptions& o) { return o.shop; }},
            {"CheckBox5", [](const PartsOptions& o) { return o.withImageName; }},
            {"CheckBox172", [](const PartsOptions& o) { return o.withAdditionalName; }},
            {"CheckBox154", [](const PartsOptions& o) { return o.withCross; }},
            {"CheckBox155", [](const PartsOptions& o) { return o.crossKinds.user; }},
            {"CheckBox156", [](const PartsOptions& o) { return o.crossKinds.original; }},
            {"CheckBox157", [](const PartsOptions& o) { return o.crossKinds.nonOriginal; }},
            {"CheckBox171", [](const PartsOptions& o) { return o.withPrices; }},
            {"CheckBox18", [](const PartsOptions& o) { return o.onlyBrands; }},
            {"CheckBox23", [](const PartsOptions& o) { return o.onlyGroups; }},
            {"CheckBox69", [](const PartsOptions& o) { return o.onlyGenericArticles; }},
            {"CheckBox158", [](const PartsOptions& o) { return o.shopOptions.withSku; }},
            {"CheckBox163", [](const PartsOptions& o) { return o.shopOptions.nameWithNumber; }},
            {"CheckBox159", [](const PartsOptions& o) { return o.shopOptions.withImage; }},
            {"CheckBox160", [](const PartsOptions& o) { return o.shopOptions.imageInBrandFolder; }},
            {"CheckBox161", [](const PartsOptions& o) { return o.shopOptions.htmlDescription; }},
            {"CheckBox164", [](const PartsOptions& o) { return o.shopOptions.withUpc; }},
            {"CheckBox162", [](const PartsOptions& o) { return o.shopOptions.withStatus; }},
        };
        for (const auto& [name, get] : boxes) {
            // A new page for each box keeps the ticks of earlier entries from reaching later ones.
            MainTablePartsPage page;
            // findChild() gives null when no check box has that name. The name is the failure
            // message here and below, since the loop line alone wouldn't tell which box failed.
            auto* box = page.findChild<QCheckBox*>(QLatin1String(name));
            QVERIFY2(box, name);
            // CheckBox119 and CheckBox153 untick each other: test each from a state where both are off.
            page.CheckBox119->setChecked(false);
            page.CheckBox153->setChecked(false);
            // Both values are needed: a field stuck at true fails the second pass and one stuck at
            // false fails the first. The options are read again after each change because
            // readPartsOptions() returns a snapshot.
            for (bool on : {true, false}) {
                box->setChecked(on);
                QVERIFY2(get(readPartsOptions(page)) == on, name);
            }
        }
    }

    void textsListsAndPictureName() {
        MainTablePartsPage page;
        // Text that is no number must come through as typed. Reading the options doesn't parse the
        // field, so whoever uses rowsPerPart has to cope with such input.
        page.Edit9->setText(QStringLiteral("abc"));
        page.Edit106->setText(QStringLiteral("http://x"));
        page.Edit107->setText(QStringLiteral("png"));
        page.Edit109->setText(QStringLiteral("crit"));
        page.Edit108->setText(QStringLiteral("cross"));
        page.Edit110->setText(QStringLiteral("5"));
        SelectionList::prepare(page.CheckListBox5);
        SelectionList::addItem(page.CheckListBox5, QStringLiteral("B"), 7);
        // Row 0 is the brand just added, with id 7, so the ticked flag and the id must arrive
        // together in one entry.
        SelectionList::setTicked(page.CheckListBox5, 0, true);
        SelectionList::prepare(page.TntCheckListBox17);
        // Left unticked on purpose: the entry must still appear in genericArticles with ticked
        // false. The lists are passed on whole, and the reader of the options has to look at the
        // flag.
        SelectionList::addItem(page.TntCheckListBox17, QStringLiteral("G"), 9);
        PartsOptions o = readPartsOptions(page);
        QCOMPARE(o.rowsPerPart, QStringLiteral("abc"));
        QCOMPARE(o.shopOptions.imageUrl, QStringLiteral("http://x"));
        QCOMPARE(o.shopOptions.imageFormat, QStringLiteral("png"));
        QCOMPARE(o.shopOptions.criteriaHeading, QStringLiteral("crit"));
        QCOMPARE(o.shopOptions.crossHeading, QStringLiteral("cross"));
        QCOMPARE(o.shopOptions.status, QStringLiteral("5"));
        QCOMPARE(o.brands.size(), 1);
        QCOMPARE(o.brands.at(0).id, 7);
        QVERIFY(o.brands.at(0).ticked);
        QCOMPARE(o.genericArticles.size(), 1);
        QVERIFY(!o.genericArticles.at(0).ticked);
        // Nothing was put into the group list, and it must come out empty rather than pick up
        // entries of the two filled lists.
        QVERIFY(o.groups.isEmpty());
        // No radio button has been touched yet, so this pins ArticleId as the choice of a new
        // page.
        QVERIFY(o.shopOptions.imageName == ShopPartsOptions::ImageName::ArticleId);
        page.RadioButton45->setChecked(true);
        QVERIFY(readPartsOptions(page).shopOptions.imageName == ShopPartsOptions::ImageName::Hex);
        // Button 45 is still checked from the step before, so this also shows that the later
        // choice replaces it.
        page.RadioButton46->setChecked(true);
        QVERIFY(readPartsOptions(page).shopOptions.imageName == ShopPartsOptions::ImageName::Number);
    }
};

TARVELO_TEST_MAIN(TestGuiMainTablePartsOptions)
} // namespace gui_main_table_parts_options
#include "TestGuiMainTablePartsOptions.moc"
