#include "../main/MainWindowFixture.h"
#include "BuilderCatalogue.h"
#include "TestMain.h"

#include "applicability/ui/ArticleIdListController.h"
#include "catalogue/CatalogueDataSet.h"
#include "export/ui/ExportRunPage.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QtTest>

namespace gui_article_id_list {

// The builder page through its buttons: the path list, the brand map, the checks before a run,
// a whole create run and a scan with their logs saved and opened.
class TestGuiArticleIdList : public QObject {
    Q_OBJECT

private:
    BuilderCatalogue m_catalogue;
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<TForm7> m_w;

    AdditionalFilterPage& page() { return m_w->additionalFilterPage(); }
    ArticleIdListController& controller() { return *m_w->findChild<ArticleIdListController*>(); }
    // QVERIFY matters here because Qt ignores click() on a disabled button, so without it a test
    // would go on as if the action had run. On failure it leaves only this helper, not the calling
    // test.
    static void click(QToolButton* b) {
        QVERIFY(b->isEnabled());
        b->click();
    }
    static QStringList texts(const QListWidget* list) {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    // The match is on the whole text, so "Lada" does not pick "Lada = ЛАДА". The empty check
    // guards first().
    static void select(QListWidget* list, const QString& text) {
        const auto items = list->findItems(text, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        list->setCurrentItem(items.first());
    }
    // Hides QObject::connect inside this class, so a signal connection made here would need the
    // qualified name.
    void connect() {
        m_fx->catalogue.setConnected(true);
        m_fx->catalogue.use(m_catalogue.connectionString());
        m_fx->catalogue.setExportCountryId(Country);
    }

private slots:
    // controller() dereferences what findChild returns, so its presence is checked once here.
    void init() {
        m_fx = std::make_unique<MainWindowFixture>();
        m_w = m_fx->firstStart();
        QVERIFY(m_w->findChild<ArticleIdListController*>());
    }
    // The prompter belongs to the fixture, so it is verified before anything is torn down. The
    // window goes before the fixture that started it.
    void cleanup() {
        QString why;
        QVERIFY2(m_fx->prompter.verify(&why), qPrintable(why));
        m_w.reset();
        m_fx.reset();
    }

    void pathList() {
        m_fx->chooser.answer = QStringLiteral("/data/Stock.xls");
        click(page().SpeedButton327);
        QCOMPARE(page().Edit96->text(), QStringLiteral("/data/Stock.xls"));
        QCOMPARE(m_fx->chooser.asked, QStringList({QStringLiteral("|Price-list file (*.*)|*.*")}));
        // The blanks around the path must be gone once it is listed, as the comparison after the
        // three clicks shows.
        page().Edit96->setText(QStringLiteral("  /data/Stock.xls "));
        click(page().SpeedButton328);
        page().Edit96->setText(QStringLiteral("/DATA/stock.XLS")); // already listed, letter case aside
        click(page().SpeedButton328);
        page().Edit96->setText(QStringLiteral("   "));
        click(page().SpeedButton328);
        // Three clicks leave one row: the first path trimmed, the second refused as a duplicate,
        // the third blank and ignored.
        QCOMPARE(texts(page().ListBox15), QStringList({QStringLiteral("/data/Stock.xls")}));

        select(page().ListBox15, QStringLiteral("/data/Stock.xls"));
        m_fx->prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::No);
        click(page().SpeedButton329);
        QCOMPARE(page().ListBox15->count(), 1);
        // The row is still selected after the answer No, so the second click needs no new
        // selection.
        m_fx->prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        click(page().SpeedButton329);
        QCOMPARE(page().ListBox15->count(), 0);
    }

    void brandMapEditing() {
        page().ListBox11->addItems({QStringLiteral("Lada"), QStringLiteral("Bosch AG")});
        // The map is kept as text in this field, one <brand>replacement</brand> pair after
        // another. Typing it directly leaves ListBox13 unfilled.
        page().Edit101->setText(QStringLiteral("<Bosch AG>BOSCH</Bosch AG>"));
        page().ComboBox3->setEditText(QStringLiteral("MANN"));
        select(page().ListBox11, QStringLiteral("Bosch AG")); // already mapped: nothing happens
        click(page().SpeedButton330);
        QCOMPARE(page().ListBox11->count(), 2);
        page().ComboBox3->setEditText(QString::fromUtf8("ЛАДА"));
        select(page().ListBox11, QStringLiteral("Lada"));
        click(page().SpeedButton330);
        // The new pair goes behind the existing one, and the brand leaves the list of those still
        // to be mapped. ListBox13 gains just the pair added, not the one typed into the field.
        QCOMPARE(page().Edit101->text(), QString::fromUtf8("<Bosch AG>BOSCH</Bosch AG><Lada>ЛАДА</Lada>"));
        QCOMPARE(texts(page().ListBox11), QStringList({QStringLiteral("Bosch AG")}));
        QCOMPARE(texts(page().ListBox13), QStringList({QString::fromUtf8("Lada = ЛАДА")}));

        // Rebuilds ListBox13 from the text of Edit101, so the typed Bosch pair appears too, in the
        // order of the text.
        click(page().SpeedButton332);
        QCOMPARE(texts(page().ListBox13),
                 QStringList({QStringLiteral("Bosch AG = BOSCH"), QString::fromUtf8("Lada = ЛАДА")}));
        select(page().ListBox13, QStringLiteral("Bosch AG = BOSCH"));
        m_fx->prompter.expect(QStringLiteral("Deleting the selected position ?"), Prompter::Answer::Yes);
        click(page().SpeedButton337);
        // Deleting a row also cuts its pair out of the text, and the other pair stays as it was.
        QCOMPARE(page().Edit101->text(), QString::fromUtf8("<Lada>ЛАДА</Lada>"));
        QCOMPARE(texts(page().ListBox13), QStringList({QString::fromUtf8("Lada = ЛАДА")}));
    }

    void createRefusals() {
        m_fx->prompter.expect(QStringLiteral("No connection to the database of spare parts !"));
        click(page().SpeedButton336);
        QCOMPARE(m_w->PageControl1->currentIndex(), 2);

        connect();
        // A blank folder and one that does not exist are refused with the same message.
        for (const QString& folder : {QStringLiteral("  "), m_dir.filePath(QStringLiteral("missing"))}) {
            page().Edit104->setText(folder);
            m_fx->prompter.expect(QStringLiteral("Invalid path to the folder to export !"));
            click(page().SpeedButton336);
        }
        // None of the three refusals gets as far as opening a log.
        QVERIFY(m_fx->opener.opened.isEmpty());
    }

    void createRun() {
        connect();
        const QString list = m_dir.filePath(QStringLiteral("stock.csv"));
        // One number the catalogue knows and one it does not: the first gives the row compared
        // below, and the log closes with the name of a NotFoundData file.
        writeBytes(list, "BRAND;NUMBER_PART;PRICE\r\nBOSCH;0 986 452 041;1.25\r\nBOSCH;NOPE;2\r\n");
        page().ListBox15->addItem(list);
        page().Edit104->setText(QStringLiteral(" ") + m_dir.path() + QStringLiteral(" "));
        page().ListBox14->addItem(QStringLiteral("from an earlier run"));
        m_w->exportPage().CheckBox106->setChecked(true); // the Export tab's choice of text cells
        click(page().SpeedButton336);

        // The folder is written back trimmed and with a closing slash.
        QCOMPARE(page().Edit104->text(), m_dir.path() + QLatin1Char('/'));
        // The output takes the list's full name plus ".csv". Splitting at "\n" puts the header at
        // 0 and the first part at 1, with the "\r" of the line end still attached. The price 1.25
        // comes out as 1,25, and text cells have the form ="...".
        QCOMPARE(readBytes(m_dir.filePath(QStringLiteral("stock.csv.csv"))).split('\n').value(1),
                 QByteArray("101;0;10;=\"BOSCH\";=\"0 986 452 041\";=\"BOSCH\";=\"0 986 452 041\";0;1,25;=\"\"\r"));
        // The new run's heading stands at row 0, so the line left from an earlier run was cleared.
        QCOMPARE(page().ListBox14->item(0)->text(),
                 QStringLiteral("FILE : [") + list + QStringLiteral("] ======================"));
        const QString log = ProgramFolder::file(QString::fromLatin1(ArticleIdListController::CreateLogName));
        QCOMPARE(m_fx->opener.opened, QStringList({QStringLiteral("file:") + log}));
        const QByteArray saved = readBytes(log);
        QVERIFY(saved.startsWith("FILE : ["));
        QVERIFY(saved.endsWith("NotFoundData_stock.csv.csv]\r\n"));
        // One line end per row of the list: the saved log holds the same lines as the page, the
        // last one terminated too.
        QCOMPARE(saved.count("\r\n"), page().ListBox14->count());
        // After the run the progress bar, the counter and the buttons' Tag values are back at
        // zero.
        QCOMPARE(page().ProgressBar4->value(), 0);
        QCOMPARE(page().Label189->text(), QStringLiteral("0"));
        QCOMPARE(page().SpeedButton336->property("Tag").toInt(), 0);
        QCOMPARE(page().SpeedButton338->property("Tag").toInt(), 0);
    }

    void createRunFailureIsShown() {
        connect();
        // This file is never created, so opening it fails; the message gives its name without the
        // folder.
        page().ListBox15->addItem(m_dir.filePath(QStringLiteral("gone.xls")));
        page().Edit104->setText(m_dir.path());
        m_fx->prompter.expect(QStringLiteral("Cannot open the price list [gone.xls]"));
        click(page().SpeedButton336);
        QCOMPARE(m_fx->opener.opened.size(), 1); // the log is saved and opened all the same
        QCOMPARE(page().SpeedButton336->property("Tag").toInt(), 0);
    }

    void scan() {
        // The catalogue is not connected yet, and still the message expected is the one about the
        // blank column name.
        m_fx->prompter.expect(QStringLiteral("Name column of brand is empty"));
        page().Edit97->setText(QStringLiteral(" "));
        click(page().SpeedButton331);
        QCOMPARE(page().PageControl27->currentIndex(), 0);
        QVERIFY(m_fx->opener.opened.isEmpty());

        connect();
        page().Edit97->setText(QStringLiteral("BRAND"));
        const QString list = m_dir.filePath(QStringLiteral("scan.csv"));
        // "bosch" is recognised despite its lower case, so NEWCO alone remains as an unknown
        // brand.
        writeBytes(list, "BRAND\r\nbosch\r\nNEWCO\r\n");
        page().ListBox15->addItem(list);
        page().ListBox11->addItem(QStringLiteral("from before"));
        click(page().SpeedButton331);
        QCOMPARE(page().ComboBox3->count(), 4);
        // The entry "from before" is gone: a scan replaces the list and does not add to it.
        QCOMPARE(texts(page().ListBox11), QStringList({QStringLiteral("NEWCO")}));
        // The window must accept input again once the scan is over.
        QVERIFY(m_w->isEnabled());
        QCOMPARE(page().Label184->text(), QStringLiteral("0"));
        const QString log = ProgramFolder::file(QString::fromLatin1(ArticleIdListController::ScanLogName));
        QCOMPARE(m_fx->opener.opened, QStringList({QStringLiteral("file:") + log}));
        QVERIFY(readBytes(log).endsWith("\t[Not found brand];\"NEWCO\"\r\n"));
    }

    void helpTexts() {
        m_fx->prompter.expect(
            QStringLiteral("This filter affects on tables :\r-------------------------------------\r- "
                           "ExportAddition_ARTIDTYPID_TERMSOFUSE\r"));
        click(page().SpeedButton320);
        m_fx->prompter.expect(QStringLiteral("List of brands that are not able to identify"));
        click(page().SpeedButton334);
        // Neither queued text ends this way, so expect() does not need the whole message, and the
        // ending is checked separately on the first one recorded. With nothing recorded, value(0)
        // is an empty string and the check fails.
        QVERIFY(m_fx->prompter.asked().value(0).endsWith(
            QStringLiteral("- TableUsedPartsForCarsOPENCART\r-------------------------------------")));
    }
};

TARVELO_TEST_MAIN(TestGuiArticleIdList)
} // namespace gui_article_id_list
#include "TestGuiArticleIdList.moc"
