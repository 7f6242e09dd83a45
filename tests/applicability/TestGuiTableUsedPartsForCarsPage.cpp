// The applicability page switches with its mode: the options of the other mode are hidden, and
// the kinds of cross numbers can be chosen only while cross numbers are asked for.
#include "applicability/ui/TableUsedPartsForCarsPage.h"

#include "TestMain.h"

#include <QtTest>

namespace gui_table_used_parts_for_cars_page {

namespace {

struct Shown {
    bool shopTable, unusedArticles, crmList, crmColumns;
};

Shown shown(const TableUsedPartsForCarsPage& page) {
    return {page.CheckBox126->isVisible(), page.CheckBox49->isVisible(), page.CheckBox105->isVisible(),
            page.CheckBox166->isVisible()};
}

// CheckBox15, CheckBox16, CheckBox17.
QList<bool> kindsEnabled(const TableUsedPartsForCarsPage& page) {
    return {page.CheckBox15->isEnabled(), page.CheckBox16->isEnabled(), page.CheckBox17->isEnabled()};
}
const QList<bool> AllOn{true, true, true};
const QList<bool> AllOff{false, false, false};

} // namespace

class TestGuiTableUsedPartsForCarsPage : public QObject {
    Q_OBJECT
private slots:
    void modesShowTheirOwnOptions() {
        TableUsedPartsForCarsPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        // As designed: parts per vehicle, with the shop table box only.
        QVERIFY(page.RadioButton7->isChecked());
        Shown s = shown(page);
        QVERIFY(s.shopTable && !s.unusedArticles && !s.crmList && !s.crmColumns);

        QTest::mouseClick(page.RadioButton8, Qt::LeftButton);
        QVERIFY(page.RadioButton8->isChecked());
        s = shown(page);
        QVERIFY(!s.shopTable && s.unusedArticles && s.crmList && s.crmColumns);

        QTest::mouseClick(page.RadioButton7, Qt::LeftButton);
        s = shown(page);
        QVERIFY(s.shopTable && !s.unusedArticles && !s.crmList && !s.crmColumns);

        // A mode set from outside (the settings, a test) switches the page as a click does.
        page.RadioButton8->setChecked(true);
        QVERIFY(shown(page).crmList && !shown(page).shopTable);
    }

    void crossKindsFollowTheCrossBox() {
        TableUsedPartsForCarsPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!page.CheckBox14->isChecked());
        QCOMPARE(kindsEnabled(page), AllOff);

        QTest::mouseClick(page.CheckBox14, Qt::LeftButton);
        QVERIFY(page.CheckBox14->isChecked());
        QCOMPARE(kindsEnabled(page), AllOn);
        QTest::mouseClick(page.CheckBox16, Qt::LeftButton);
        QVERIFY(page.CheckBox16->isChecked());

        // Off again: disabled, and the tick stays; a mode change leaves them as they are.
        QTest::mouseClick(page.CheckBox14, Qt::LeftButton);
        QCOMPARE(kindsEnabled(page), AllOff);
        QVERIFY(page.CheckBox16->isChecked());
        QTest::mouseClick(page.RadioButton8, Qt::LeftButton);
        QCOMPARE(kindsEnabled(page), AllOff);
        page.CheckBox14->setChecked(true); // as the settings file sets it
        QCOMPARE(kindsEnabled(page), AllOn);
    }
};

TARVELO_TEST_MAIN(TestGuiTableUsedPartsForCarsPage)
} // namespace gui_table_used_parts_for_cars_page
#include "TestGuiTableUsedPartsForCarsPage.moc"
