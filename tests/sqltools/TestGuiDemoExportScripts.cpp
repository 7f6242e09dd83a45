// The tables a real export of the demo catalogue writes, turned into scripts with the options
// docs/csv-to-sql.md gives for each database and run there: every statement must pass and every
// row arrive.
#include "DemoCatalogue.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "SqlScriptTargets.h"
#include "TestCatalogue.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "catalogue/CatalogueDataSet.h"
#include "catalogue/CatalogueSession.h"
#include "export/engine/ExportRun.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportRunPage.h"
#include "main/ui/TForm7.h"
#include "platform/AnsiCodec.h"
#include "platform/CsvTableReader.h"
#include "platform/FileChooser.h"
#include "platform/Services.h"
#include "run/RunState.h"
#include "selection/SelectionServices.h"
#include "selection/ui/SelectionLoaders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace gui_demo_export_scripts {

namespace {

// Answers each dialog with an empty path, as a cancelled one would. The window's services need a
// chooser, and this test types its folder in directly.
class NoChooser : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};

} // namespace

// The export runs once in initTestCase(), and its tables serve each data row of scriptsRun(),
// which loads them into one target in one of two statement forms.
class TestGuiDemoExportScripts : public QObject {
    Q_OBJECT

    QTemporaryDir m_catalogueDir;
    // A member rather than a local, because the tables must outlive the export; the SQLite targets
    // are created here as well.
    QTemporaryDir m_out;
    QStringList m_tables; // the written table files

private slots:
    void initTestCase() {
        AnsiCodec::instance().setCodePage(AnsiCodec::DefaultCodePage);
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_catalogueDir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));

        // The window is given references to these locals, so they are declared before it and it is
        // reset while they still exist.
        TempProgramFolder folder;
        ScriptedPrompter prompter;
        RecordingOpener opener;
        NoChooser chooser;
        RunState state;
        prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        TestCatalogue catalogue(DemoCatalogue::connectionString(dsn));
        auto w = std::make_unique<TForm7>(Services{prompter, opener, chooser}, state, catalogue);
        w->show();
        catalogue.setConnected(true);
        catalogue.setExportCountryId(DemoCatalogue::Ids::Russia);
        // Every table of the list; the pictures are files, not tables. The parts-for-cars table
        // wants its car brands, product groups and part brands loaded and ticked, as the operator
        // does it.
        TableUsedPartsForCarsPage& used = w->usedPartsPage();
        // The lists are loaded through a data set of their own on the same demo catalogue, with
        // fixed answers in place of the window's state.
        CatalogueDataSet dataSet;
        dataSet.setConnectionString(DemoCatalogue::connectionString(dsn));
        SelectionServices lists;
        lists.prompter = &prompter;
        lists.dataSet = &dataSet;
        lists.connected = [] { return true; };
        lists.exportLanguageId = [] { return DemoCatalogue::Ids::Russian; };
        lists.exportCountryId = [] { return DemoCatalogue::Ids::Russia; };
        lists.windowLanguage = [] { return WindowLanguage::English; };
        SelectionLoaders::loadVehicleBrands(*used.CheckListBox2, SelectionQueries::VehicleKind::All, lists);
        SelectionLoaders::loadProductGroups(*used.CheckListBox3, used.CheckBox19->isChecked(), lists);
        SelectionLoaders::loadPartBrands(*used.CheckListBox6, lists);
        for (QListWidget* l : {used.CheckListBox2, used.CheckListBox3, used.CheckListBox6}) {
            // An empty list would leave nothing to tick and the export would come out smaller, so
            // this fails early and names the list.
            QVERIFY2(l->count() > 0, qPrintable(l->objectName()));
            for (int i = 0; i < l->count(); ++i)
                l->item(i)->setCheckState(Qt::Checked);
        }
        QListWidget* list = w->dataPage().CheckListBox1;
        // ItemOnlySpecified serves as the upper bound: entries before it are ticked, and it and
        // what follows keep their state.
        for (int item = 0; item < ItemOnlySpecified; ++item)
            if (item != ItemExportImages)
                list->item(item)->setCheckState(Qt::Checked);
        w->exportPage().Edit1->setText(m_out.path());
        // The click returns when the export is over, so the messages and the files can be checked
        // right after it.
        w->exportPage().SpeedButton3->click();
        QString why;
        QVERIFY2(prompter.verify(&why), qPrintable(why));
        w.reset();

        for (const QFileInfo& f : QDir(m_out.path()).entryInfoList({QStringLiteral("*.csv")}, QDir::Files))
            m_tables << f.absoluteFilePath();
        // The brands, vehicles, parts, cross references, tree, links, kits and parts per car at least.
        QVERIFY2(m_tables.size() >= 10, qPrintable(m_tables.join(QLatin1Char('\n'))));
        QVERIFY2(!m_tables.filter(QStringLiteral("/TableUsedPartsForCars_")).isEmpty(),
                 qPrintable(m_tables.join(QLatin1Char('\n'))));
    }

    void scriptsRun_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("multiRow");
        // Each target gives two data rows, one per statement form, so a failure names both the
        // database and the form.
        for (const Target& t : scriptTargets()) {
            QTest::addRow("%s, single-row", qPrintable(t.driver)) << t << false;
            QTest::addRow("%s, multi-row and split", qPrintable(t.driver)) << t << true;
        }
    }

    void scriptsRun() {
        QFETCH(Target, target);
        QFETCH(bool, multiRow);
        CsvToSqlOptions o = target.options;
        o.multiRow = multiRow;
        // Both numbers are set for either form, but the switches multiRow and split are on
        // together or off together. With both on, 50 rows a statement and 7 statements a part make
        // at most 350 rows a part.
        o.rowsPerStatement = QStringLiteral("50");
        o.split = multiRow;
        o.statementsPerPart = QStringLiteral("7");
        // The data tag is part of the name, so no two data rows share a connection.
        const QString connection = QStringLiteral("demo-") + QString::fromLatin1(QTest::currentDataTag());
        {
            // The handle lives in an inner block because Qt wants no QSqlDatabase object left on a
            // connection when removeDatabase() is called for it.
            QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, connection);
            // multiRow formats as 0 or 1, so the two forms use target-0.sqlite and target-1.sqlite
            // and do not meet each other's tables.
            OPEN_TARGET_OR_SKIP(db, target, m_out.filePath(QStringLiteral("target-%1.sqlite").arg(multiRow)));
            for (const QString& csv : m_tables) {
                QFile file(csv);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray header = file.readLine().trimmed();
                // Back to the start, so that the reader sees the header too and the count below
                // includes it.
                file.seek(0);
                CsvTableReader reader(file);
                CsvRecord record;
                int lines = 0;
                // Counts records rather than text lines, so a quoted cell with a line feed adds
                // one. A header and three records give 4, and 3 rows must arrive.
                while (reader.next(record))
                    ++lines;
                // Starts at -1 so that a load which reports nothing is not taken for a table with
                // 0 rows.
                int rows = -1;
                loadThroughScripts(db, target, o, csv, header, &rows);
                // A failed check inside the helper leaves just the helper, so the failure has to
                // be asked for here to end this test.
                if (QTest::currentTestFailed())
                    return;
                QVERIFY2(rows == lines - 1,
                         qPrintable(QStringLiteral("%1: %2 rows of %3").arg(csv).arg(rows).arg(lines - 1)));
            }
        }
        QSqlDatabase::removeDatabase(connection);
    }
};

TARVELO_TEST_MAIN(TestGuiDemoExportScripts)
} // namespace gui_demo_export_scripts
#include "TestGuiDemoExportScripts.moc"
