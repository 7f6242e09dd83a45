/*
 * Drives the used-parts page through a real TForm5 opened on a fixture catalogue, and checks what
 * reaches the cars page, the exported CSV file and the log. Opened builds the whole scene, so both
 * tests start from a window that has already read its settings and filled its lists. One test
 * ticks boxes by object name and watches the cars page. The other sets up a run by hand, calls the
 * controller directly and interferes with the run from a zero-delay timer. Prompts have to be
 * registered with the prompter before the step that raises them.
 */
#include "EbayFixture.h"
#include "EbayFrameFixture.h"
#include "TestMain.h"

#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsController.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace gui_ebay_used_parts {

namespace {

// The eBay window on a small catalogue, English and Russia, behind a reduced main window.
struct Opened {
    // Declaration order matters: members are destroyed in reverse, so the window goes before the
    // catalogue and the frame it was built on.
    EbayFrameFixture frame;
    EbayFixture catalogue;
    std::unique_ptr<TForm5> w;

    Opened() {
        frame.session.use(catalogue.connectionString());
        // The language and region have to be on disk before show(), because the window reads its
        // settings while it opens.
        IniFile ini(frame.programFolder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), EbayFixture::English);
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        ini.save();
        frame.window.show();
        w = std::make_unique<TForm5>(frame);
        w->show();
        // What the opening asked (the reference workbooks are missing here) is not this page's.
        frame.prompter.clear();
    }
};

// Gives null when the page has no check box of that name, hence the QVERIFY on the source box
// before it is used.
QCheckBox* box(QWidget* page, const char* name) {
    return page->findChild<QCheckBox*>(QString::fromLatin1(name));
}

} // namespace

// The use-of-parts-for-cars page: its vehicle fields switch on the cars table's, and its table
// runs from its button.
class TestGuiEbayUsedParts : public QObject {
    Q_OBJECT

private slots:
    // templatePanel chooses where the source box is looked up: false for the used-parts page, true
    // for the parts page. The year rows list two boxes, since one source tick has to set both
    // CheckBox20 and CheckBox21.
    void vehicleFieldsTickTheCarsTable_data() {
        QTest::addColumn<bool>("templatePanel");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("ticked");
        QTest::addRow("Model") << false << "CheckBox95" << QStringList{"CheckBox13"};
        QTest::addRow("template Model") << true << "CheckBox131" << QStringList{"CheckBox13"};
        QTest::addRow("Variant") << false << "CheckBox96" << QStringList{"CheckBox14"};
        QTest::addRow("template BodyStyle") << true << "CheckBox133" << QStringList{"CheckBox15"};
        QTest::addRow("Type") << false << "CheckBox98" << QStringList{"CheckBox16"};
        QTest::addRow("Engine") << false << "CheckBox100" << QStringList{"CheckBox18"};
        QTest::addRow("Year") << false << "CheckBox113" << QStringList{"CheckBox20", "CheckBox21"};
        QTest::addRow("template Year") << true << "CheckBox135" << QStringList{"CheckBox20", "CheckBox21"};
    }
    void vehicleFieldsTickTheCarsTable() {
        QFETCH(bool, templatePanel);
        QFETCH(QString, from);
        QFETCH(QStringList, ticked);
        Opened o;
        TForm5& w = *o.w;
        // Ticked beforehand so that a change can be seen. In the Year rows CheckBox20 is among the
        // expected boxes, so CheckBox17 must end up unticked; in the Model row it must stay
        // ticked.
        w.cars->CheckBox17->setChecked(true);
        QCheckBox* source = box(templatePanel ? static_cast<QWidget*>(w.parts) : w.usedParts, qPrintable(from));
        QVERIFY(source);
        source->setChecked(true);
        for (const QString& name : ticked)
            QVERIFY2(box(w.cars, qPrintable(name))->isChecked(), qPrintable(name));
        // The year fields of the cars table take the place of its year list.
        QCOMPARE(w.cars->CheckBox17->isChecked(), !ticked.contains(QStringLiteral("CheckBox20")));
        // The link works one way: unticking the source leaves the cars page as it was.
        source->setChecked(false);
        for (const QString& name : ticked)
            QVERIFY2(box(w.cars, qPrintable(name))->isChecked(), qPrintable(name));
    }

    // The table from its page: the brand and the shape as ticked, the vehicle brands all ticked
    // after a run that found none ticked, the stop button idle outside a run.
    void runFromThePage() {
        Opened o;
        TForm5& w = *o.w;
        QTemporaryDir out;
        w.common->Edit4->setText(out.path());
        QListWidget* partBrands = w.selection->TntCheckListBox2;
        for (int i = 0; i < partBrands->count(); ++i)
            partBrands->item(i)->setCheckState(partBrands->item(i)->text() == QLatin1String("BOSCH") ? Qt::Checked
                                                                                                     : Qt::Unchecked);
        EbayUsedPartsPage& u = *w.usedParts;
        u.RadioButton9->setChecked(true);
        u.CheckBox6->setChecked(false);
        // This text becomes the second column heading of the exported file.
        w.cars->Edit25->setText(QStringLiteral("KType"));
        u.SpeedButton25->click();
        QCOMPARE(tagOf(u.SpeedButton25), 0);
        bool stopWhileRunning = false;
        // The run blocks inside SpeedButton24Click, so the timer fires from the event processing
        // done during the run. The click there must set the tag to -1, whereas the same click
        // before the run left it at 0. Putting 0 back lets the run reach its end as Finished.
        QTimer::singleShot(0, &w, [&] {
            u.SpeedButton25->click();
            stopWhileRunning = tagOf(u.SpeedButton25) == -1;
            setTag(u.SpeedButton25, 0);
        });
        // The message keeps the word BRAND and gives the file numbers as a range, here 1 to 1,
        // while the file on disk carries the brand's own name:
        // TableDataUsedCarsForParts_BOSCH_1.csv.
        o.frame.prompter.expect(
            QStringLiteral("Files [") + out.path() +
            QStringLiteral("/TableDataUsedCarsForParts_BRAND[1]..[1].csv] successfully exported !"));
        const EbayRunOutcome outcome = w.findChild<EbayUsedPartsController*>()->SpeedButton24Click();
        QCOMPARE(outcome.end, EbayRunOutcome::End::Finished);
        QVERIFY(stopWhileRunning);
        QCOMPARE(tagOf(u.SpeedButton24), 0);
        QVERIFY(!u.Label142->isVisible());
        // One line for each pair of part and vehicle: part 100 repeats for vehicles 1001 to 1003.
        // The SKU is quoted, the vehicle number is not, and lines end in CR LF.
        QCOMPARE(readBytes(out.path() + QStringLiteral("/TableDataUsedCarsForParts_BOSCH_1.csv")),
                 QByteArray("SKU;KType\r\n\"100\";1001\r\n\"100\";1002\r\n\"100\";1003\r\n\"101\";1004\r\n"));
        QListWidget* carBrands = w.selection->TntCheckListBox1;
        for (int i = 0; i < carBrands->count(); ++i)
            QCOMPARE(carBrands->item(i)->checkState(), Qt::Checked);
        const QStringList log = w.ebayLog().lines();
        QVERIFY(log.join(u'\n').contains(QLatin1String("No selected brands  in the list of vehicles")));
        QVERIFY(log.join(u'\n').contains(QLatin1String("[TableDataUsedCarsForParts.csv]")));
        QVERIFY(log.last().endsWith(QLatin1String(" : BRAND [BOSCH]")));
        QString why;
        QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));

        // The page after the run, in each language of the main window, for a look.
        const QString dir = qEnvironmentVariable("TARVELO_EBAY_SCREENSHOTS");
        // All checks are done by now, so without a folder the test simply passes.
        if (dir.isEmpty())
            return;
        w.resize(1340, 820);
        w.PageControl1->setCurrentIndex(1);
        w.SeparateTables->setCurrentWidget(w.usedParts);
        for (const auto& [language, name] :
             {std::pair{WindowLanguage::Russian, "ru"}, {WindowLanguage::English, "en"}}) {
            o.frame.language = language;
            QTest::qWait(50);
            w.grab().save(QStringLiteral("%1/used-parts-after-run-%2.png").arg(dir, QString::fromLatin1(name)));
        }
        // The language loop ended on English, so this lower picture is in English too.
        if (auto* scroll = w.usedParts->findChild<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTest::qWait(50);
        w.grab().save(dir + QStringLiteral("/used-parts-after-run-lower.png"));
    }
};

TARVELO_TEST_MAIN(TestGuiEbayUsedParts)
} // namespace gui_ebay_used_parts
#include "TestGuiEbayUsedParts.moc"
