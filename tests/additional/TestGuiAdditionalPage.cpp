#include "additional/AdditionalExports.h"
#include "additional/ExportAdditionalPage.h"
#include "additional/ExportBrandLogos.h"
#include "additional/GenericArticleInfo.h"
#include "common/ProcessState.h"
#include "export/pages/ExportImagesPage.h"
#include "main/SettingsBinder.h"

#include <QtTest>

class TestGuiAdditionalPage : public QObject {
    Q_OBJECT
private slots:
    // The dispatcher's order is its own, not the order of the tabs.
    void boxesInRunOrder() {
        ExportAdditionalPage page;
        QStringList boxes;
        for (const AdditionalStep& s : additionalSteps())
            boxes << (page.*(s.box))->objectName();
        QCOMPARE(boxes, QStringList({"CheckBox33", "CheckBox58", "CheckBox63", "CheckBox53", "CheckBox54", "CheckBox55",
                                     "CheckBox35", "CheckBox36", "CheckBox42", "CheckBox52", "CheckBox94", "CheckBox96",
                                     "CheckBox151"}));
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
        ProcessState::ExportLanguageId = 16;
        const std::any read = exportAdditionalEntry().read(window);
        ProcessState::ExportLanguageId = 0;
        const auto* o = std::any_cast<AdditionalOptions>(&read);
        QVERIFY(o);
        QCOMPARE(o->ticked, (std::vector<bool>{true, false, false, false, false, false, false, false, false, false,
                                               false, false, true}));
        const auto* ga = std::any_cast<GenericArticleOptions>(&o->options[12]);
        QVERIFY(ga);
        QCOMPARE(ga->rowsPerPart, QStringLiteral("500"));
        QCOMPARE(ga->language, 16);
        // The logos take the converter from the images page of the same window.
        const auto* logos = std::any_cast<LogosOptions>(&o->options[0]);
        QVERIFY(logos);
        QCOMPARE(logos->converterPath, QStringLiteral("/opt/i_view.exe"));
        QCOMPARE(logos->language, 16);
    }
};

QTEST_MAIN(TestGuiAdditionalPage)
#include "TestGuiAdditionalPage.moc"
