/*
 * Drives the eBay window's group data tab and template panel against a small test catalogue, then
 * compares the files, fields, log lines and questions that result. Each test builds its own
 * Opened, which writes the settings, opens the window and ticks BOSCH, so tests share no window or
 * output folder. A test queues the expected question and its answer before triggering the action,
 * because the box comes up while the handler runs. The prompter is verified afterwards, and its
 * reason text becomes the failure message.
 */
#include "EbayFixture.h"
#include "EbayFrameFixture.h"
#include "EbayRunFixture.h"
#include "LocalHttpServer.h"
#include "TestMain.h"

#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayGroupDataController.h"
#include "ebay/ui/EbayGroupDataPage.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTablePartsPage.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"
#include "platform/IniFile.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace gui_ebay_group_data {

namespace {

// The eBay window open on the small catalogue, on the group data tab, BOSCH ticked.
struct Opened {
    EbayFrameFixture frame;
    EbayFixture catalogue;
    FixedClock clock;
    QTemporaryDir out;
    // Declared after the frame, catalogue, clock and folder because members are destroyed in
    // reverse order: the window goes first, while the clock it points to still exists.
    std::unique_ptr<TForm5> w;
    // Found among the window's children, so it is not owned here and is valid only as long as the
    // window.
    EbayGroupDataController* c = nullptr;
    EbayGroupDataPage* g = nullptr;

    Opened() {
        frame.session.use(catalogue.connectionString());
        IniFile ini(frame.programFolder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), EbayFixture::English);
        ini.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        // The language and region have to be in the file before TForm5 is constructed below.
        ini.save();
        if (qEnvironmentVariable("TARVELO_EBAY_LANGUAGE") == QStringLiteral("ru"))
            frame.language = WindowLanguage::Russian;
        frame.window.show();
        w = std::make_unique<TForm5>(frame);
        // Gives the window the fixture's fixed clock in place of the running time, before a test
        // starts any run.
        w->setClock(&clock);
        w->show();
        // What the opening says of the reference workbooks is not this tab's business.
        frame.prompter.clear();
        c = w->findChild<EbayGroupDataController*>();
        g = w->groupData;
        w->PageControl1->setCurrentWidget(g);
        w->common->Edit4->setText(out.path());
        QListWidget* brands = w->selection->TntCheckListBox2;
        for (int i = 0; i < brands->count(); ++i)
            if (brands->item(i)->text() == QStringLiteral("BOSCH"))
                brands->item(i)->setCheckState(Qt::Checked);
    }
    QString outFile(const QString& name) const { return QDir(out.path()).filePath(name); }

    // Saves a picture only when TARVELO_EBAY_SCREENSHOTS names a folder, which must exist because
    // saving a pixmap creates none. QTabWidget keeps its pages inside an inner QStackedWidget, so
    // an ancestor is a tab page when its parent is such a stack and its grandparent is the tab
    // widget. Climbing from the control to the window thus handles nested tabs too.
    void shot(QWidget* page, const QString& name) {
        const QString dir = qEnvironmentVariable("TARVELO_EBAY_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        w->resize(1340, 820);
        // Every tab on the way to the control is brought forward.
        for (QWidget* a = page; a && a != w.get(); a = a->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(a->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(a);
        // Lets the event loop carry out the resize and the tab changes before the window is
        // grabbed.
        QTest::qWait(50);
        w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
};

} // namespace

// The group data tab and the template panel driven as the operator does.
class TestGuiEbayGroupData : public QObject {
    Q_OBJECT

private slots:
    // A run from the window: its file, the parts page's description box ticked, the vehicle
    // brands all ticked (none was), the use-for-cars page switched to XML output.
    void runsFromTheWindow() {
        Opened o;
        QVERIFY(o.c);
        o.g->CheckBox47->setChecked(true);
        o.g->CheckBox143->setChecked(true);
        // Starts cleared, and the two radio buttons below start on the other choice, so the checks
        // after the run prove that the run itself changed them.
        o.w->parts->CheckBox66->setChecked(false);
        o.w->usedParts->RadioButton30->setChecked(true);
        o.w->usedParts->RadioButton36->setChecked(true);
        o.frame.prompter.expect(QStringLiteral("Files ["));
        QTest::mouseClick(o.g->SpeedButton43, Qt::LeftButton);
        {
            QString why;
            QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));
        }
        const QByteArray bytes = readBytes(o.outFile(QStringLiteral("TableDataGroupForEBAY[TurboLister]_BOSCH_1.csv")));
        // The first row reads against the header as SKU 100, Title "Oil filter" and a Description
        // that opens with an iframe.
        QVERIFY(bytes.startsWith("SKU;Title;Description;Fitments\r\n100;\"Oil filter\";\"<iframe"));
        QVERIFY(bytes.contains("<![CDATA[1003]]>"));
        QVERIFY(o.w->parts->CheckBox66->isChecked());
        QVERIFY(o.w->usedParts->RadioButton31->isChecked());
        QVERIFY(o.w->usedParts->RadioButton37->isChecked());
        QListWidget* cars = o.w->selection->TntCheckListBox1;
        // Without this an empty list would pass the loop below without checking anything.
        QVERIFY(cars->count() > 0);
        for (int i = 0; i < cars->count(); ++i)
            QCOMPARE(cars->item(i)->checkState(), Qt::Checked);
        // Joined into one string because QStringList::contains matches whole entries, while only
        // part of a log line is given here. The double space belongs to the message.
        QVERIFY(o.w->ebayLog().lines().join(u'\n').contains(
            QStringLiteral("No selected brands  in the list of vehicles, by default take all brands !")));
        o.shot(o.g, QStringLiteral("group-data"));
    }

    // The other listing tool is refused before anything else; nothing is ticked or written.
    void adListerRefused() {
        Opened o;
        o.g->ComboBox19->setCurrentIndex(1);
        o.g->CheckBox143->setChecked(true);
        // A normal run ticks this box, as runsFromTheWindow shows, so finding it still cleared
        // means the refusal came before that step.
        o.w->parts->CheckBox66->setChecked(false);
        o.frame.prompter.expect(QStringLiteral("In development !!!"));
        QTest::mouseClick(o.g->SpeedButton43, Qt::LeftButton);
        {
            QString why;
            QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));
        }
        QVERIFY(!o.w->parts->CheckBox66->isChecked());
        // QDir::isEmpty counts subfolders as well as files, so a refused run may not leave even an
        // empty folder.
        QVERIFY(QDir(o.out.path()).isEmpty());
    }

    // Both column presets ask first: No leaves the fields alone, Yes rewrites the names. They are
    // applied one after the other, so the second must replace what the first left.
    void columnPresets() {
        Opened o;
        EbayTablePartsPage& p = *o.w->parts;
        // Neither preset writes EAN here, so its survival after No proves nothing was applied. The
        // field then goes from "EAN" to "Ref Id" and on to "UPC".
        p.Edit36->setText(QStringLiteral("EAN"));
        o.w->common->Edit89->setText(QStringLiteral("<br>"));
        o.frame.prompter.expect(QStringLiteral("Set main column names by default for Ad-Lister ?"),
                                Prompter::Answer::No);
        o.c->Label168Click();
        QCOMPARE(p.Edit36->text(), QStringLiteral("EAN"));
        o.frame.prompter.expect(QStringLiteral("Set main column names by default for Ad-Lister ?"),
                                Prompter::Answer::Yes);
        o.c->Label168Click();
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{p.Edit30->text(), p.Edit36->text(), p.Edit39->text(), p.Edit51->text(), p.Edit79->text(),
                              p.Edit80->text(), p.Edit81->text(), p.Edit82->text(), o.w->common->Edit89->text()}),
                 (QStringList{"SKU", "Ref Id", "eBay Category Id", "Title", "Starting price", "Reserve price",
                              "BIN price", "QTY", "<br>"}));
        o.frame.prompter.expect(QStringLiteral("Set main column names by default for TurboLister ?"),
                                Prompter::Answer::Yes);
        o.c->Label146Click();
        // "SKU" and "Title" are the same in both presets; the other six names change, and Edit89
        // goes from "<br>" to "%0d%0a".
        QCOMPARE((QStringList{p.Edit30->text(), p.Edit36->text(), p.Edit39->text(), p.Edit51->text(), p.Edit79->text(),
                              p.Edit80->text(), p.Edit81->text(), p.Edit82->text(), o.w->common->Edit89->text()}),
                 (QStringList{"SKU", "UPC", "Category 1", "Title", "Starting Price", "Reserve Price",
                              "Buy It Now Price", "Quantity", "%0d%0a"}));
        {
            QString why;
            QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));
        }
    }

    // The template panel: the picker, the help text, and a sample that never replaces the
    // operator's file without a question.
    void templatePanel() {
        Opened o;
        EbayTablePartsPage& p = *o.w->parts;
        o.frame.chooser.file = QStringLiteral("/somewhere/my template.html");
        o.c->SpeedButton4Click();
        QCOMPARE(p.Edit102->text(), QStringLiteral("/somewhere/my template.html"));
        QCOMPARE(o.frame.chooser.asked, QStringList{"|html or txt file (*.*)|*.*"});

        // Has to follow the picker, since the help text is expected to quote the template path now
        // in Edit102.
        o.c->SpeedButton11Click();
        const QString help = o.frame.programFolder.file(QStringLiteral("ExampleCreationDescriptionForTemplate.txt"));
        QVERIFY(readBytes(help).startsWith("Description of how to properly configure your template"));
        QVERIFY(readBytes(help).contains("Path to your template : /somewhere/my template.html\r\n"));
        QCOMPARE(o.frame.opener.opened.last(), QStringLiteral("file:") + help);

        LocalHttpServer server;
        QVERIFY(server.start());
        server.route(QStringLiteral("/download/example/template/index.html"), {200, "<html>{Title}</html>"});
        o.w->setSiteAddress(server.url(QString()));
        const QString sample = o.frame.programFolder.file(QStringLiteral("SampleTemplate.txt"));
        // An existing file with known content makes the question come up and shows whether it was
        // overwritten.
        QVERIFY(writeBytes(sample, "mine"));
        // Drops the help file opened above, because the whole list is compared at the end.
        o.frame.opener.opened.clear();
        o.frame.prompter.expect(QStringLiteral("The file [") + sample, Prompter::Answer::No);
        o.c->SpeedButton5Click();
        QCOMPARE(readBytes(sample), QByteArray("mine"));
        // No request after No means the question is asked before the server is contacted.
        QVERIFY(server.requests().isEmpty());
        o.frame.prompter.expect(QStringLiteral("The file [") + sample, Prompter::Answer::Yes);
        o.c->SpeedButton5Click();
        QCOMPARE(readBytes(sample), QByteArray("<html>{Title}</html>"));
        // Covers both clicks: the declined one opened nothing, and the accepted one opened the
        // page's address first and the saved copy second.
        QCOMPARE(o.frame.opener.opened,
                 (QStringList{"url:" + server.url(QStringLiteral("download/example/template/index.html")),
                              "file:" + sample}));
        {
            QString why;
            QVERIFY2(o.frame.prompter.verify(&why), qPrintable(why));
        }
        // Passing the edit field rather than a page lets shot bring forward the tabs that contain
        // it.
        o.shot(p.Edit102, QStringLiteral("template-panel"));
    }
};

TARVELO_TEST_MAIN(TestGuiEbayGroupData)
} // namespace gui_ebay_group_data
#include "TestGuiEbayGroupData.moc"
