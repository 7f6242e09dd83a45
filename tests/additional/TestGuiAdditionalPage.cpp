#include "additional/AdditionalExports.h"
#include "TestMain.h"
#include "additional/ExportBrandLogos.h"
#include "additional/GenericArticleInfo.h"
#include "additional/ui/ExportAdditionalPage.h"
#include "additional/ui/ExportAdditionalPageOptions.h"
#include "export/ui/ExportImagesPage.h"
#include "main/ExportTables.h"
#include "main/ui/SettingsBinder.h"

#include <QtTest>

namespace gui_additional_page {

class TestGuiAdditionalPage : public QObject {
    Q_OBJECT
private slots:
    // The run's order is its own, not the order of the tabs; the page's rows are the registry's
    // item-11 rows, in that order.
    void boxesInRunOrder() {
        ExportAdditionalPage page;
        QStringList boxes;
        QStringList stems;
        for (const AdditionalPageRow& row : additionalPageRows()) {
            boxes << (page.*(row.box))->objectName();
            stems << row.entry().stem;
        }
        QStringList registry;
        for (const ExportRunEntry& e : exportTables())
            if (e.items == std::vector<int>{ItemExportAdditional})
                registry << e.stem;
        QCOMPARE(stems, registry);
        QCOMPARE(boxes, QStringList({"CheckBox33", "CheckBox58", "CheckBox63", "CheckBox53", "CheckBox54", "CheckBox55",
                                     "CheckBox35", "CheckBox36", "CheckBox42", "CheckBox52", "CheckBox94", "CheckBox96",
                                     "CheckBox151"}));
    }

    // Every box on: each row fills the options its registry row reads, under that row's stem (a
    // row filling another table's key would leave its own table without options).
    void everyRowFillsWhatItsTableReads() {
        QWidget window;
        auto* page = new ExportAdditionalPage(&window);
        new ExportImagesPage(&window);
        for (const AdditionalPageRow& row : additionalPageRows())
            (page->*(row.box))->setChecked(true);
        ExportRunOptions o;
        page->readOptions(o);
        for (const AdditionalPageRow& row : additionalPageRows())
            QVERIFY2(o.hasTable(row.entry().stem), qPrintable(row.entry().stem));
        QCOMPARE(o.tableCount(), additionalPageRows().size());
    }

    void tabsInPageOrder() {
        ExportAdditionalPage page;
        QStringList captions;
        for (int i = 0; i < page.PageControl10->count(); ++i)
            captions << page.PageControl10->tabText(i);
        SettingsBinder::showFirstStart(page);
        QCOMPARE(
            captions,
            QStringList({"Images logos", "Additional Information article", "PDF file",
                         "KBA / Mime / NUMBERPLATE module", "  [QVR_ART_ID]=>[STR_ID]  ", "  [QVR_TYP_ID]=>[STR_ID]  ",
                         "[QVR_TYP_ID]=>[QVR_ART_ID]", "[QVR_ART_ID]=>[QVR_TYP_ID]=>[TERMS OF USE]",
                         "[NEW_QVR_ART_ID]=>[OLD_QVR_ART_ID]", "Export PRICE LIST", "Table groups of spare parts"}));
        for (QLineEdit* e : {page.Edit41, page.Edit40, page.Edit38, page.Edit39, page.Edit35, page.Edit36, page.Edit42,
                             page.Edit43, page.Edit74})
            QCOMPARE(e->text(), QStringLiteral("1000000"));
    }

    // Read once when the run starts, from the window that holds the page: the boxes, and the
    // options of the ticked exporters only.
    void readFromTheWindow() {
        QWidget window;
        auto* page = new ExportAdditionalPage(&window);
        auto* images = new ExportImagesPage(&window);
        images->Edit12->setText(QStringLiteral("/opt/i_view.exe"));
        page->CheckBox151->setChecked(true);
        page->CheckBox33->setChecked(true);
        page->Edit74->setText(QStringLiteral("500"));
        ExportRunOptions o;
        o.exportLanguageId = 16;
        page->readOptions(o);
        QStringList on;
        for (const AdditionalPageRow& row : additionalPageRows())
            if (o.isSwitchedOn(row.entry().stem))
                on << row.entry().stem;
        QCOMPARE(on, QStringList({BrandLogosKey.text(), QStringLiteral("ExportAddition_GAINFO")}));
        QCOMPARE(o.tableCount(), size_t(2)); // the options of the ticked tables only
        const GenericArticleOptions& ga = o.tableOptions(GenericArticlesKey);
        QCOMPARE(ga.rowsPerPart, QStringLiteral("500"));
        QCOMPARE(ga.language, 16);
        // The logos take the converter from the images page of the same window.
        const LogosOptions& logos = o.tableOptions(BrandLogosKey);
        QCOMPARE(logos.converterPath, QStringLiteral("/opt/i_view.exe"));
        QCOMPARE(logos.language, 16);
    }
};

TARVELO_TEST_MAIN(TestGuiAdditionalPage)
} // namespace gui_additional_page
#include "TestGuiAdditionalPage.moc"
