/*
 * Fills a demo database with two makers, three models and three types, sets the controls of a real
 * additional-data page and runs the registry's exporters on what the page yields. The database is
 * built once in initTestCase and dropped in cleanupTestCase; the test reaches it through its
 * connection string. Values go from the widgets through readOptions into ExportRunOptions, and
 * from there into each entry that serves them. The widgets therefore have to be set before
 * readOptions is called.
 */
#include "DemoCatalogueFixture.h"
#include "ExportTestContext.h"
#include "TestMain.h"

#include "additional/AdditionalExports.h"
#include "additional/ui/ExportAdditionalPage.h"
#include "main/ExportTables.h"
#include "main/ui/SettingsBinder.h"
#include "selection/ui/SelectionList.h"

#include <QtTest>

namespace gui_additional_vehicle_tables {

using namespace DemoCatalogue::Ids;

// The vehicle tables as the run reaches them: options read from the page's own controls, run by
// the dispatcher in its order.
class TestGuiAdditionalVehicleTables : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that the database lives from initTestCase to cleanupTestCase and not as
    // long as the test object.
    std::unique_ptr<DemoCatalogueFixture> m_db;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DemoCatalogueFixture>();
        DemoCatalogueFixture& db = *m_db;
        const char* const E = DemoCatalogueFixture::Everywhere;
        const char* const N = DemoCatalogueFixture::Nowhere;
        // Empties the vehicle tables first, so the exact file comparison sees just the rows
        // inserted below.
        for (const char* t : {"TOF_MANUFACTURERS", "TOF_MODELS", "TOF_TYPES", "TOF_TYPE_NUMBERS"})
            db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.exec(
            QStringLiteral("INSERT INTO TOF_MANUFACTURERS VALUES (1, 'ALPHA', 1, 1, ?, ?), (2, 'BETA', 1, 1, ?, ?)"),
            {E, E, E, E});
        const QString model = QStringLiteral("INSERT INTO TOF_MODELS (MOD_ID, MOD_MFA_ID, MOD_PC, MOD_CV, MOD_PC_CTM, "
                                             "MOD_CV_CTM) VALUES (?, ?, ?, ?, ?, ?)");
        // Model 10 is a car and model 11 a commercial vehicle of the same maker, while model 20 is
        // a car of the other maker. Each filter thus has one type to remove.
        db.exec(model, {10, 1, 1, 0, E, N});
        db.exec(model, {11, 1, 0, 1, N, E});
        db.exec(model, {20, 2, 1, 0, E, N});
        const QString type = QStringLiteral("INSERT INTO TOF_TYPES (TYP_ID, TYP_MOD_ID, TYP_CTM) VALUES (?, ?, ?)");
        db.exec(type, {101, 10, E});
        db.exec(type, {102, 11, E});
        db.exec(type, {201, 20, E});
        db.exec(
            QStringLiteral("INSERT INTO TOF_TYPE_NUMBERS VALUES (101, 1, '0600'), (102, 1, '0603'), (201, 1, '0588')"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // The maker list, its kind buttons and the shared rows-per-file edit reach the key table; a
    // bad rows-per-file value of the next table skips only that table.
    void pageToFiles() {
        QWidget window;
        auto* page = new ExportAdditionalPage(&window);
        SettingsBinder::showFirstStart(*page);
        // Both lists get the same makers, and only index 0, ALPHA with id 1, is ticked.
        for (QListWidget* list : {page->TntCheckListBox11, page->TntCheckListBox5}) {
            SelectionList::addItem(list, QStringLiteral("ALPHA"), 1);
            SelectionList::addItem(list, QStringLiteral("BETA"), 2);
            SelectionList::setTicked(list, 0, true);
        }
        page->RadioButton21->setChecked(true); // passenger cars
        page->CheckBox53->setChecked(true);
        page->CheckBox36->setChecked(true);
        // "abc" is read as 0 rows per file, so the table of CheckBox36 is refused. CheckBox42 is
        // ticked as well to show that the run carries on past it.
        page->Edit39->setText(QStringLiteral("abc"));
        page->CheckBox42->setChecked(true);

        ExportRunOptions o;
        // No other page is there to supply these, so they are set by hand, and before readOptions,
        // which passes the language on into the tables' options.
        o.ticked[ItemExportAdditional] = true;
        o.exportCountryId = Germany;
        o.exportLanguageId = English;
        page->readOptions(o);
        ExportTestContext t;
        t.catalogue.use(m_db->connectionString());
        // The tables of item 11 in the run's order, as the run calls them.
        for (const ExportRunEntry& e : exportTables())
            if (e.serves(o) && !t.ctx.run.stopRequested())
                e.exporter(o, t.ctx);

        // Of the three key numbers one survives: 102 falls out by vehicle kind and 201 by maker,
        // which leaves 101 with 0600.
        QCOMPARE(readBytes(t.out(QStringLiteral("ExportAddition_KBA_1.csv"))),
                 QByteArray("QVR_TYP_ID;KEYNUMBER\r\n101;0600\r\n"));
        const QStringList log = t.log.lines;
        const qsizetype bad = log.indexOf(QStringLiteral(
            "   [error:ExportAddition_TYPID_SRTID] maxRowCountFileCsv=0, The maximum number of lines in the file is "
            "zero or is not correct type of value to be able to export the data, change the value"));
        // indexOf gives -1 when the line is missing; asking for more than 0 also demands that
        // something was logged before it.
        QVERIFY2(bad > 0, qPrintable(log.join('\n')));
        // Searching from the error line onwards proves the order: the next table started after the
        // refusal, and just once.
        QVERIFY(
            log.mid(bad).filter(QStringLiteral(" START EXPORT TABLE LINKED [QVR_TYP_ID]=>[QVR_ART_ID] ...")).size() ==
            1);
        QVERIFY(!t.run.stop);
    }
};

TARVELO_TEST_MAIN(TestGuiAdditionalVehicleTables)
} // namespace gui_additional_vehicle_tables
#include "TestGuiAdditionalVehicleTables.moc"
