// The naming choices of the image page and what the export reads from it.
#include "export/tables/ExportImages.h"
#include "TestMain.h"
#include "export/ui/ExportImagesPage.h"
#include "main/ui/SettingsBinder.h"
#include "selection/ui/SelectionList.h"

#include <QtTest>

namespace gui_export_images_page {

class TestGuiExportImagesPage : public QObject {
    Q_OBJECT
private slots:
    void namingNeedsBrandFolders();
    void optionsRead();
};

void TestGuiExportImagesPage::namingNeedsBrandFolders() {
    ExportImagesPage page;
    SettingsBinder::showFirstStart(page);
    page.RadioButton2->setChecked(true);
    // The caption of the chosen naming is blue (0, 0, FF); one that is not chosen is dark red (80,
    // 0, 0).
    QCOMPARE(page.RadioButton2->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    QCOMPARE(page.RadioButton9->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    // Unticking CheckBox6 while RadioButton2 is chosen moves the choice to RadioButton1. Choosing
    // RadioButton2 again then bounces back to RadioButton1 until the box is ticked.
    page.CheckBox6->setChecked(false);
    QVERIFY(page.RadioButton1->isChecked());
    QCOMPARE(page.RadioButton1->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    page.RadioButton2->setChecked(true);
    QVERIFY(page.RadioButton1->isChecked());
    page.CheckBox6->setChecked(true);
    page.RadioButton2->setChecked(true);
    QVERIFY(page.RadioButton2->isChecked());
}

void TestGuiExportImagesPage::optionsRead() {
    ExportImagesPage page;
    SettingsBinder::showFirstStart(page);
    // The items go in out of order and the list holds them sorted by text: A (11) at index 0, B &
    // C (12) at index 1. Ticking index 1 therefore marks B & C, not the item added second.
    SelectionList::addItem(page.CheckListBox4, QStringLiteral("B & C"), 12);
    SelectionList::addItem(page.CheckListBox4, QStringLiteral("A"), 11);
    SelectionList::setTicked(page.CheckListBox4, 1, true);
    page.RadioButton1->setChecked(true);
    page.ComboBox5->setCurrentIndex(1);
    const ImagesOptions o = readImagesOptions(page);
    QCOMPARE(o.brands.size(), 2);
    QCOMPARE(o.brands[1].id, 12);
    // The ampersand must come back unchanged and single.
    QCOMPARE(o.brands[1].text, QStringLiteral("B & C"));
    QVERIFY(o.brands[1].ticked && !o.brands[0].ticked);
    QCOMPARE(o.naming, ImageFiles::Naming::Hex);
    QCOMPARE(o.brandLabel, 1);
    // Nothing in this test sets the format, so jpg is what the page holds after its first start.
    QCOMPARE(o.targetFormat, QStringLiteral("jpg"));
}

TARVELO_TEST_MAIN(TestGuiExportImagesPage)
} // namespace gui_export_images_page
#include "TestGuiExportImagesPage.moc"
