// Item 11 end to end: the main window reads the additional-data page when the run starts and the
// dispatcher writes the ticked tables from the small demo catalogue through ODBC.
#include "DemoCatalogue.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "additional/AdditionalExports.h"
#include "additional/ui/ExportAdditionalPage.h"
#include "catalogue/CatalogueSession.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportRunController.h"
#include "export/ui/ExportRunPage.h"
#include "main/ExportTables.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"
#include "run/RunState.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace gui_additional_run {

namespace {
// Answers both requests at once with an empty string, so no modal file dialog can hold up the
// test.
class NoChooser : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};
} // namespace

class TestGuiAdditionalRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_catalogueDir;
    QString m_cs;
    // As members, the prompter, the opener and the chooser outlive the window that receives them
    // in the test.
    ScriptedPrompter m_prompter;
    RecordingOpener m_opener;
    NoChooser m_chooser;

private slots:
    // An empty data source name means the catalogue could not be written. Failing here makes Qt
    // Test skip the test functions, which need m_cs.
    void initTestCase() {
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_catalogueDir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        m_cs = DemoCatalogue::connectionString(dsn);
    }

    void tickedTablesRunFromTheWindow() {
        RunState state;
        TempProgramFolder folder;
        QTemporaryDir out;
        // The expectation is set before the window is built and shown, so that a prompt raised
        // during start-up already finds it.
        m_prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        TestCatalogue catalogue(m_cs);
        TForm7 w(Services{m_prompter, m_opener, m_chooser}, state, catalogue);
        w.show();
        m_prompter.clear();
        catalogue.setConnected(true);
        catalogue.setExportCountryId(DemoCatalogue::Ids::Russia);
        catalogue.setExportLanguageId(DemoCatalogue::Ids::English);
        auto* ctl = w.findChild<ExportRunController*>();
        QVERIFY(ctl);
        std::vector<ExportRunEntry> additional;
        // Keeps just the entries whose item list is exactly item 11; an entry that also served
        // another item would fail this comparison and stay out of the run.
        for (const ExportRunEntry& e : exportTables())
            if (e.items == std::vector<int>{ItemExportAdditional})
                additional.push_back(e);
        ctl->setEntries(additional);
        w.exportPage().Edit1->setText(out.path());
        // The item is ticked on the data page in addition to the two table boxes on its own page.
        // ItemExportAdditional serves as the row index of the list here.
        w.dataPage().CheckListBox1->item(ItemExportAdditional)->setCheckState(Qt::Checked);
        ExportAdditionalPage& page = w.additionalPage();
        page.CheckBox151->setChecked(true);
        page.CheckBox35->setChecked(true);
        // Text that is no number is read as 0, which shows up in the log as maxRowCountFileCsv=0
        // and makes that table refuse to run.
        page.Edit38->setText(QStringLiteral("not a number"));

        // Log and files are read straight after this line without waiting, so the test relies on
        // the whole run finishing inside click().
        w.exportPage().SpeedButton3->click();

        QStringList log;
        for (int i = 0; i < w.exportPage().ListBox1->count(); ++i)
            log << w.exportPage().ListBox1->item(i)->text();
        QVERIFY2(log.contains(QStringLiteral("   [error:ExportAddition_ARTID_SRTID] maxRowCountFileCsv=0, The maximum "
                                             "number of lines in the file is zero or is not correct type of value to "
                                             "be able to export the data, change the value")),
                 qPrintable(log.join('\n')));
        // One file exactly: the refused table leaves nothing behind, and it does not keep the
        // other ticked table from being written.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"ExportAddition_GAINFO_1.csv"});
        const QByteArray table = readBytes(out.filePath(QStringLiteral("ExportAddition_GAINFO_1.csv")));
        QVERIFY(table.startsWith("QVR_GA_ID;GA_NAME;GA_STANDARD;GA_ASSEMBLY;GA_INTENDED\r\n"));
        // More than two line ends means the header and at least two data rows.
        QVERIFY(table.count("\r\n") > 2);
        QVERIFY(m_prompter.verify());
    }
};

TARVELO_TEST_MAIN(TestGuiAdditionalRun)
} // namespace gui_additional_run
#include "TestGuiAdditionalRun.moc"
