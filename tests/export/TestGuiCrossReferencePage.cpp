/*
 * Checks that two radio buttons of the cross-reference page lock and open its three kind boxes,
 * and what readCrossReferenceOptions makes of the page. The single test walks one page through
 * both forms, so each step builds on the state the step before it left. The tick of CheckBox10 is
 * set in the split form and has to outlast the switch to the other form.
 */
#include "export/tables/TablePartsCrossReference.h"
#include "TestMain.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "main/ui/SettingsBinder.h"

#include <QtTest>

namespace gui_cross_reference_page {

class TestGuiCrossReferencePage : public QObject {
    Q_OBJECT
private slots:
    // The kinds are open only in the split form; switching back keeps their ticks.
    void kindsFollowTheForm() {
        TablePartsCrossReferencePage page;
        SettingsBinder::showFirstStart(page);
        QVERIFY(page.RadioButton3->isChecked());
        for (QCheckBox* kind : {page.CheckBox9, page.CheckBox10, page.CheckBox11})
            QVERIFY(!kind->isEnabled());
        page.RadioButton4->setChecked(true);
        for (QCheckBox* kind : {page.CheckBox9, page.CheckBox10, page.CheckBox11})
            QVERIFY(kind->isEnabled());
        page.CheckBox10->setChecked(true);
        page.RadioButton3->setChecked(true);
        QVERIFY(!page.CheckBox10->isEnabled());
        QVERIFY(page.CheckBox10->isChecked());

        const CrossReferenceOptions one = readCrossReferenceOptions(page, ExportRunOptions());
        QVERIFY(!one.split);
        QVERIFY(one.originalNumbers);
        page.RadioButton4->setChecked(true);
        // The text comes back exactly as typed: reading the options does not require it to be a
        // number.
        page.Edit4->setText(QStringLiteral("abc"));
        page.CheckBox43->setChecked(true);
        const CrossReferenceOptions o = readCrossReferenceOptions(page, ExportRunOptions());
        QVERIFY(o.split);
        QVERIFY(!o.userNumbers);
        QVERIFY(!o.nonOriginalNumbers);
        QVERIFY(o.lookUpArticle);
        QVERIFY(!o.partName);
        QCOMPARE(o.rowsPerPart, QStringLiteral("abc"));
    }
};

TARVELO_TEST_MAIN(TestGuiCrossReferencePage)
} // namespace gui_cross_reference_page
#include "TestGuiCrossReferencePage.moc"
