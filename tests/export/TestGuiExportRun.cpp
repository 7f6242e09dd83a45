// The Export tab end to end: the main window, the run on the window thread, the small demo
// catalogue through ODBC, scripted prompts.
#include "DemoCatalogue.h"
#include "LateFirstStep.h"
#include "LineTable.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "applicability/TableUsedPartsItem.h"
#include "catalogue/CatalogueQuery.h"
#include "catalogue/CatalogueSession.h"
#include "common/ProgramVersion.h"
#include "common/ui/TextThrottle.h"
#include "export/engine/ExportContext.h"
#include "export/ui/AdditionalFilterPage.h"
#include "export/ui/DataForExportPage.h"
#include "export/ui/ExportPageViews.h"
#include "export/ui/ExportRunController.h"
#include "export/ui/ExportRunPage.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/ProgramFolderLock.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "run/Progress.h"
#include "run/RunState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace gui_export_run {

namespace {

const QString Dashes = QStringLiteral("--------------------------------------");

// Answers the file and folder dialogs with prepared paths and records how they were asked.
class Chooser : public FileChooser {
public:
    // An empty path plays the cancelled dialog: the caller must then keep what its edit held.
    QString file;
    QString folder;
    QStringList asked;
    QString openFile(QWidget*, const QString&, const QString& filter) override {
        // The prefix keeps both kinds of dialog apart in one ordered list, for example
        // "folder|Choose a directory".
        asked << QStringLiteral("file|") + filter;
        return file;
    }
    QString chooseFolder(QWidget*, const QString& title, const QString&) override {
        asked << QStringLiteral("folder|") + title;
        return folder;
    }
};

QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Drives the real main window with exporters supplied by the test. The demo catalogue is written
// once for the class, while init() makes a new window, program folder and output folder for each
// test. A test hands its entries to the controller, ticks their items and presses SpeedButton3.
// The run goes on the window thread, so the press returns when the run is over and the checks can
// follow directly. Anything that must happen during a run therefore sits in an entry, a timer or
// the prompter's onAsk.
class TestGuiExportRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_catalogueDir;
    QString m_cs;
    // The TYP_ID range of the demo catalogue for the export country, read once and later compared
    // with what the range loader finds.
    int m_minTyp = 0;
    int m_maxTyp = 0;

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_out;
    ScriptedPrompter m_prompter;
    RecordingOpener m_opener;
    Chooser m_chooser;
    RunState m_state; // outlives the window, which holds it
    TestCatalogue m_catalogue;
    // Declared after the services, state and catalogue handed to it. Members are destroyed in
    // reverse order, so the window goes while those still exist.
    std::unique_ptr<TForm7> m_w;
    // A child of the window, looked up again in init(); the pointer is stale once cleanup() has
    // reset m_w.
    ExportRunController* m_ctl = nullptr;
    QStringList m_calls; // exporters called, in order

    ExportRunPage& page() { return m_w->exportPage(); }
    QListWidget* tableList() { return m_w->dataPage().CheckListBox1; }
    AdditionalFilterPage& filterPage() { return m_w->additionalFilterPage(); }
    QString out(const QString& name) const { return m_out->path() + QLatin1Char('/') + name; }

    void tick(int item, bool on = true) { tableList()->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    bool ticked(int item) { return tableList()->item(item)->checkState() == Qt::Checked; }

    // A click as the operator makes it: the button must be there and enabled.
    static void click(QAbstractButton* b) {
        // A failing check returns from click() alone. The test is marked as failed, but its
        // function carries on after the call.
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        b->click();
    }

    // An exporter writing `rows` rows through the table driver; row 0 of its table list items.
    ExportRunEntry writerEntry(int item, const QString& stem, int rows) {
        const QString tag = QStringLiteral("Export") + stem;
        // The controller calls this later, long after writerEntry() has returned, so stem, tag and
        // rows are captured by value.
        return {{item}, stem, tag, [this, stem, tag, rows](const ExportRunOptions&, ExportContext& ctx) {
                    // Noted before runLines, so a table that is skipped for want of a folder still
                    // counts as called.
                    m_calls << tag;
                    // With the stem TableBrands and 3 rows this writes TableBrands_1.csv: the
                    // header ID;NAME, then 1;"n1" to 3;"n3". The row function is thus numbered
                    // from 1, not 0.
                    runLines(ctx,
                             {stem, "ID;NAME", tag, stem.toUpper(),
                              QStringLiteral(" START EXPORT TABLE DATA ") + stem.toUpper() + " ...",
                              QStringLiteral(" END EXPORT TABLE DATA ") + stem.toUpper() + " ..."},
                             rows, [](int i) { return QByteArray::number(i) + ";\"n" + QByteArray::number(i) + '"'; });
                }};
    }

    // An entry that writes no table itself: it records its call and runs f in the middle of the
    // run, where the window, the options and the context can be inspected. With an empty f it just
    // marks that the run got this far. The tag is built from the item's text, as in
    // ProbeTableCars.
    ExportRunEntry probeEntry(int item, std::function<void(const ExportRunOptions&, ExportContext&)> f) {
        const QString tag = QStringLiteral("Probe") + exportItemText(item);
        return {{item}, tag, tag, [this, tag, f](const ExportRunOptions& o, ExportContext& ctx) {
                    m_calls << tag;
                    if (f)
                        f(o, ctx);
                }};
    }

    // Flags 0, the locked controls enabled again, the progress display idle, no run marked.
    void verifyIdle() {
        // SpeedButton3 carries -1 while a run goes, as runWritesLogAndEndsIdle reads from inside
        // one. Zero in both tags means that neither a run nor a request to stop is left over.
        QCOMPARE(tagOf(page().SpeedButton3), 0);
        QCOMPARE(tagOf(page().SpeedButton2), 0);
        for (QWidget* c :
             std::initializer_list<QWidget*>{page().SpeedButton4, page().Edit1, m_w->dataPage().Notebook1, tableList()})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        for (QLabel* l : {page().Label7, page().Label9, page().Label11, page().Label13, page().Label16})
            QCOMPARE(l->text(), QStringLiteral("-----"));
        QCOMPARE(page().Gauge1->value(), 0);
        QVERIFY(!RunGuard::anyRunning());
    }

private slots:
    void initTestCase() {
        QString error;
        const QString dsn = DemoCatalogue::writeSmall(m_catalogueDir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        m_cs = DemoCatalogue::connectionString(dsn);
        CatalogueQuery q(m_cs);
        q.open(rangeQueryTYP_ID(QStringLiteral("MIN"), DemoCatalogue::Ids::Russia));
        // Read before the second open(), which replaces the result of the first.
        m_minTyp = q.value(0).toInt();
        q.open(rangeQueryTYP_ID(QStringLiteral("MAX"), DemoCatalogue::Ids::Russia));
        m_maxTyp = q.value(0).toInt();
        // idListFiles depends on both conditions: min - 1 has to be a positive number that lies
        // below the range, and min + 1 has to lie within it.
        QVERIFY(m_minTyp > 1 && m_maxTyp > m_minTyp);
    }

    void init() {
        // cleanup() has already destroyed the previous window, so nothing holds the state while it
        // is replaced.
        m_state = RunState();
        m_folder = std::make_unique<TempProgramFolder>();
        m_out = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_opener.opened.clear();
        m_chooser = Chooser();
        m_calls.clear();

        // Opening the window brings up a greeting, which has to be scripted before the window is
        // made and shown.
        m_prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        m_w = std::make_unique<TForm7>(Services{m_prompter, m_opener, m_chooser}, m_state, m_catalogue);
        m_w->show();
        // Drops the greeting from the record; tests that compare asked() with a complete list
        // count on starting from an empty one.
        m_prompter.clear();
        // Connected as the settings page leaves it (the window starts unconnected).
        m_catalogue.setConnected(true);
        m_catalogue.use(m_cs);
        m_catalogue.setExportCountryId(DemoCatalogue::Ids::Russia);
        m_ctl = m_w->findChild<ExportRunController*>();
        QVERIFY(m_ctl);
        // Takes out the real exporters, so a ticked item runs nothing but the entries a test
        // installs.
        m_ctl->setEntries({});
        page().Edit1->setText(m_out->path());
    }

    void cleanup() {
        QString why;
        QVERIFY2(m_prompter.verify(&why), qPrintable(why));
        m_w.reset();
        m_folder.reset();
        // A run mark left behind would make later tests fail far from the cause, since another run
        // under way refuses the export.
        QVERIFY(!RunGuard::anyRunning());
    }

    void notConnectedShowsMessageAndSettingsPage_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("message");
        QTest::addRow("russian") << true << QStringLiteral("Нет подключения к базе запчастей !");
        QTest::addRow("english") << false << QStringLiteral("No connection to the database of spare parts !");
    }
    void notConnectedShowsMessageAndSettingsPage() {
        QFETCH(bool, russian);
        QFETCH(QString, message);
        m_catalogue.setConnected(false);
        m_ctl->setEntries({writerEntry(ItemTableBrands, QStringLiteral("TableBrands"), 3)});
        tick(ItemTableBrands);
        // SpeedButton156 turns the window Russian and SpeedButton157 turns it English; the message
        // follows the language in force when the start button is pressed.
        click(russian ? m_w->SpeedButton156 : m_w->SpeedButton157);
        // This line shows whether the start was refused in time: a run that starts clears the log,
        // a refused one must leave it alone.
        page().ListBox1->addItem(QStringLiteral("from before"));
        m_prompter.expect(message);

        click(page().SpeedButton3);

        QCOMPARE(m_prompter.asked(), QStringList{message});
        // Besides giving the message, the refusal brings the settings page, index 2, to the front.
        QCOMPARE(m_w->PageControl1->currentIndex(), 2);
        QCOMPARE(lines(page().ListBox1), QStringList{QStringLiteral("from before")});
        QVERIFY(m_calls.isEmpty());
        verifyIdle();
    }

    // No folder is the exporters' business: each logs it and skips its table; nothing is written.
    void noFolderIsLoggedByEachTable_data() {
        QTest::addColumn<QString>("edit1");
        QTest::addRow("empty") << QString();
        QTest::addRow("blanks") << QStringLiteral("   \t");
    }
    void noFolderIsLoggedByEachTable() {
        QFETCH(QString, edit1);
        // Overrides the folder set in init(). Blanks and a tab have to count as no folder, just
        // like an empty text.
        page().Edit1->setText(edit1);
        m_ctl->setEntries({writerEntry(ItemTableBrands, QStringLiteral("TableBrands"), 3),
                           writerEntry(ItemExportImages, QStringLiteral("ExportImages"), 3)});
        tick(ItemTableBrands);
        tick(ItemExportImages);

        click(page().SpeedButton3);

        const QStringList log = lines(page().ListBox1);
        QVERIFY(log.contains(QStringLiteral("   [error:ExportTableBrands] Unknown path to export data !")));
        QVERIFY(log.contains(QStringLiteral("   [error:ExportExportImages] Unknown path to export data !")));
        // Both exporters are called: a table skipped for its missing folder does not end the run,
        // whereas an exception does (see throwingExporterEndsTheRunCleanly).
        QCOMPARE(m_calls, (QStringList{"ExportTableBrands", "ExportExportImages"}));
        QVERIFY(QDir(m_out->path()).entryList(QDir::Files).isEmpty());
        verifyIdle();
    }

    void runWritesLogAndEndsIdle() {
        QStringList seen; // state of the window while the run goes
        // The probe is the second entry, so it sees the window after the writer's table has ended
        // but while the run is still on.
        m_ctl->setEntries({writerEntry(ItemTableBrands, QStringLiteral("TableBrands"), 3),
                           probeEntry(ItemExportImages, [&](const ExportRunOptions&, ExportContext&) {
                               seen << QString::number(tagOf(page().SpeedButton3))
                                    << QString::number(tagOf(page().SpeedButton2));
                               // A plus or minus records enabled or locked. What the run depends
                               // on must be locked: the folder with its button, the option pages
                               // and the table list. The start and stop buttons and the tabs stay
                               // enabled.
                               for (QWidget* c : std::initializer_list<QWidget*>{
                                        page().SpeedButton4, page().Edit1, m_w->dataPage().Notebook1, tableList(),
                                        page().SpeedButton2, page().SpeedButton3, m_w->PageControl1})
                                   seen << c->objectName() + (c->isEnabled() ? "+" : "-");
                               // The next table starts from the idle look, and nothing the
                               // throttles held back of the table before comes after it.
                               QTest::qWait(GaugeThrottle::IntervalMs * 2);
                               seen << page().Label7->text() << QString::number(page().Gauge1->value());
                               // A second press during the run does nothing.
                               page().SpeedButton3->click();
                               // Two calls so far, the writer and this probe. A run nested inside
                               // this one would have raised the number.
                               seen << QString::number(m_calls.size());
                           })});
        tick(ItemTableBrands);
        tick(ItemExportImages);
        page().ListBox1->addItem(QStringLiteral("from before"));

        click(page().SpeedButton3);

        QCOMPARE(m_calls, (QStringList{"ExportTableBrands", "ProbeExportImages"}));
        QCOMPARE(seen, (QStringList{"-1", "0", "SpeedButton4-", "Edit1-", "Notebook1-", "CheckListBox1-",
                                    "SpeedButton2+", "SpeedButton3+", "PageControl1+", "-----", "0", "2"}));
        // The log was cleared at the start; the writer's lines, neither range loader (item 0 and
        // item 9 need none).
        const QStringList log = lines(page().ListBox1);
        // The eight lines are a blank, dashes, the start line, a blank, the amount, a blank, the
        // end line and dashes. The probe adds none.
        QCOMPARE(log.size(), 8);
        QCOMPARE(log.mid(0, 2), (QStringList{"   ", Dashes}));
        QVERIFY(log.at(2).endsWith(QStringLiteral(" START EXPORT TABLE DATA TABLEBRANDS ...")));
        QCOMPARE(log.mid(3, 3),
                 (QStringList{"   ", QStringLiteral("[3]= amount of data to exported"), QStringLiteral("   ")}));
        QVERIFY(log.at(6).endsWith(QStringLiteral(" END EXPORT TABLE DATA TABLEBRANDS ...")));
        QCOMPARE(log.at(7), Dashes);
        QCOMPARE(readBytes(out(QStringLiteral("TableBrands_1.csv"))),
                 QByteArray("ID;NAME\r\n1;\"n1\"\r\n2;\"n2\"\r\n3;\"n3\"\r\n"));
        verifyIdle();

        // A second press after the end runs again.
        m_calls.clear();
        click(page().SpeedButton3);
        QCOMPARE(m_calls, (QStringList{"ExportTableBrands", "ProbeExportImages"}));
        verifyIdle();
    }

    // A table that refuses its start (parts-for-cars without a brand list) asks over the tab's idle
    // look, not over the last rows of the table before it; the run goes on to its end.
    void refusedTableShowsTheIdleLook() {
        m_ctl->setEntries({writerEntry(ItemTableBrands, QStringLiteral("TableBrands"), 3), usedPartsItemEntry()});
        tick(ItemTableBrands);
        tick(ItemTableUsedPartsForCars);
        QStringList shown;
        // Called while the question is being asked, the one moment at which the look of the tab
        // behind the prompt can be sampled.
        m_prompter.onAsk = [&](const QString&, QObject*) {
            QTest::qWait(TextThrottle::IntervalMs * 2); // what the labels and gauge hold back is shown
            for (QLabel* l : {page().Label7, page().Label9, page().Label11, page().Label13, page().Label16})
                shown << l->text();
            shown << QString::number(page().Gauge1->value());
        };
        m_prompter.expect(QStringLiteral("Empty list of brands cars."));
        click(page().SpeedButton3);
        // The prompter is a member and outlives this function, while the handler refers to the
        // local list; it is unhooked before that list goes.
        m_prompter.onAsk = nullptr;
        QCOMPARE(shown, QStringList(5, QStringLiteral("-----")) << QStringLiteral("0"));
        // The program's own entry does not write to m_calls, so the writer's tag stands alone even
        // though both tables had their turn.
        QCOMPARE(m_calls, QStringList{QStringLiteral("ExportTableBrands")});
        // Four line ends: the header and three rows. The refusal of the second table leaves the
        // first table's file whole.
        QCOMPARE(readBytes(out(QStringLiteral("TableBrands_1.csv"))).count('\n'), 4);
        verifyIdle();
    }

    // Another long run of the program (the site generator, say) keeps the export from starting.
    void refusedWhileAnotherRunGoes() {
        m_ctl->setEntries({probeEntry(ItemTableBrands, {})});
        tick(ItemTableBrands);
        page().ListBox1->addItem(QStringLiteral("from before"));
        {
            // Holds the mark of the other run until the closing brace. It has to be released
            // there, or verifyIdle() below would still find a run.
            ScopedRun other(QStringLiteral("site"));
            QVERIFY(other.active());
            m_prompter.expect(ExclusiveRun::refusedText(WindowLanguage::English));
            click(page().SpeedButton3);
        }
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(lines(page().ListBox1), QStringList{QStringLiteral("from before")});
        verifyIdle();
    }

    void rangeLoadersReadTheCatalogue() {
        // The probe reads nothing itself: ticking TableCars is enough to make the run load the
        // TYP_ID range before it calls the entry.
        m_ctl->setEntries({probeEntry(ItemTableCars, {})});
        tick(ItemTableCars);

        click(page().SpeedButton3);

        const QStringList log = lines(page().ListBox1);
        QCOMPARE(log.size(), 4);
        QVERIFY(log.at(2).endsWith(QStringLiteral(" LOAD VALUES TYP_ID ...")));
        QCOMPARE(log.at(3),
                 QStringLiteral("Set Table_TYP_ID : MaxTYP_ID=%1, MinTYP_ID=%2").arg(m_maxTyp).arg(m_minTyp));
        // The range ends up in the run state given to the window, so it can still be read after
        // the run and its context are gone.
        QCOMPARE(m_state.ids.typ.min, m_minTyp);
        QCOMPARE(m_state.ids.typ.max, m_maxTyp);
        QCOMPARE(m_calls, QStringList{"ProbeTableCars"});
        verifyIdle();
    }

    // A catalogue that cannot be reached: the loader's two lines, no exporter, the run ends.
    void unreachableCatalogueStopsTheRun() {
        // The folder "missing" does not exist in the new program folder, so the connection fails
        // on opening rather than on a query.
        m_catalogue.use(DemoCatalogue::connectionString(m_folder->file(QStringLiteral("missing/tof.dsn"))));
        m_ctl->setEntries({probeEntry(ItemTableCars, {})});
        tick(ItemTableCars);

        click(page().SpeedButton3);

        const QStringList log = lines(page().ListBox1);
        QCOMPARE(log.size(), 5);
        QVERIFY2(log.at(3).startsWith(QStringLiteral("CatalogueError : ")), qPrintable(log.at(3)));
        QCOMPARE(log.at(4), QStringLiteral("   [error:GetLengthTable_TYP_ID] Table TOF_TYPES  not found or internal "
                                           "error driver . The exit of the export process."));
        // The range is loaded ahead of the entry, so a failed load keeps the probe from being
        // called at all.
        QVERIFY(m_calls.isEmpty());
        verifyIdle();
    }

    void stopButtonDuringRunSkipsLaterTables() {
        // Idle, the stop button does nothing.
        click(page().SpeedButton2);
        QCOMPARE(tagOf(page().SpeedButton2), 0);

        // Enough rows for the stop to arrive while the table is still being written; the upper
        // bound on the written lines below relies on this.
        m_ctl->setEntries({writerEntry(ItemTableBrands, QStringLiteral("TableBrands"), 5000),
                           writerEntry(ItemExportImages, QStringLiteral("ExportImages"), 3)});
        tick(ItemTableBrands);
        tick(ItemExportImages);
        m_prompter.expect(QStringLiteral("Stop the import of data (all first imported data will be saved) ?"),
                          Prompter::Answer::Yes);
        // The press of the start button blocks until the run ends, so the stop has to be queued
        // beforehand. A timer of 0 ms fires when the run first handles events.
        QTimer::singleShot(0, this, [this] { click(page().SpeedButton2); });

        click(page().SpeedButton3);

        QCOMPARE(m_calls, QStringList{"ExportTableBrands"});
        // The rows written before the stop are kept as the last part, with the closing lines.
        const QList<QByteArray> written = readBytes(out(QStringLiteral("TableBrands_1.csv"))).split('\n');
        // Splitting at the line ends gives the header, the rows and an empty last piece, that is,
        // rows + 2. More than 2 means at least one row was kept, and fewer than 5000 means the
        // table was cut short, since a full one gives 5002.
        QVERIFY(written.size() > 2 && written.size() < 5000);
        const QStringList log = lines(page().ListBox1);
        QVERIFY(log.last() == Dashes && log.at(log.size() - 2).endsWith(" END EXPORT TABLE DATA TABLEBRANDS ..."));
        QVERIFY(!QFile::exists(out(QStringLiteral("ExportImages_1.csv"))));
        verifyIdle();

        // The next run starts with the stop flag clear.
        m_prompter.clear();
        m_calls.clear();
        // Leaves just ExportImages ticked, the table the stop had skipped; if the flag were still
        // set, it would be skipped again.
        tick(ItemTableBrands, false);
        click(page().SpeedButton3);
        QCOMPARE(m_calls, QStringList{"ExportExportImages"});
        verifyIdle();
    }

    // While a run waits for a step its readers have not handed over, the window handles its
    // events: its timer's are delivered before the step comes, closing the
    // window is refused and a second start does nothing, as anywhere in a run, and a press of the
    // stop button is asked at once; Yes ends the run without waiting for the step.
    void windowLiveWhileWaitingForAStep() {
        LateFirstStep late;
        bool deliveredUnderWay = false, askedUnderWay = false, closed = true;
        // The operator's events, as the window's timer delivers them once the step's work is
        // under way: a close, a second start, the stop button.
        QTimer operatorAt;
        operatorAt.setInterval(1);
        connect(&operatorAt, &QTimer::timeout, this, [&] {
            // Too early: the timer keeps running and looks again a millisecond later.
            if (!late.underWay)
                return;
            // Stopped before acting, because the calls below may handle events themselves and the
            // timer could then fire again in the middle of them.
            operatorAt.stop();
            deliveredUnderWay = true;
            closed = m_w->close();
            page().SpeedButton3->click();
            click(page().SpeedButton2);
        });
        operatorAt.start();
        m_ctl->setEntries({probeEntry(ItemTableCars, [&](const ExportRunOptions&, ExportContext& ctx) {
            // With readers set, the window thread waits for a step to be handed over, and that
            // wait is what this test looks into.
            ctx.catalogueReaders = 2;
            runTable(LateFirstStep::table(), LateFirstStep::Options{QStringLiteral("1000"), &late}, ctx);
        })});
        tick(ItemTableCars);
        // The prompts are scripted in the order the timer acts: first the refused close, then the
        // stop. The second start between them must ask nothing.
        m_prompter.expect(QStringLiteral("You cannot close the window, because go the process"));
        m_prompter.expect(QStringLiteral("Stop the import of data (all first imported data will be saved) ?"),
                          Prompter::Answer::Yes);
        m_prompter.onAsk = [&](const QString& text, QObject*) {
            // Sampled at the moment of the question, because the flag may have changed by the time
            // the run returns. The refused close also passes through here and is left out.
            if (text.startsWith(QLatin1String("Stop the import")))
                askedUnderWay = late.underWay;
        };

        click(page().SpeedButton3);

        m_prompter.onAsk = {};
        QVERIFY(deliveredUnderWay);
        QVERIFY(!closed);
        QVERIFY(m_w->isVisible());
        QCOMPARE(m_calls, QStringList{QStringLiteral("ProbeTableCars")});
        QVERIFY(askedUnderWay);
        // One step ended by the stop and no first rows handed over: Yes cut the step off instead
        // of waiting for its result.
        QCOMPARE(late.endedByStop.load(), 1);
        QCOMPARE(late.firstRows.load(), 0);
        const QStringList log = lines(page().ListBox1);
        QVERIFY2(log.last() == Dashes && log.at(log.size() - 2).endsWith(" END EXPORT TABLE DATA LATETEST ..."),
                 qPrintable(log.join('\n')));
        verifyIdle();
    }

    void idListFiles_data() {
        QTest::addColumn<QString>("content"); // %min, %min-1, %max+1 from the catalogue's TYP_ID range
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("logTail");
        QTest::addColumn<bool>("stays");
        // Of the four lines min counts twice, since a duplicate is still a correct value, while
        // abc and max + 1 do not count: 2 out of 4.
        QTest::addRow("good, with a bad line, a duplicate and one above the range")
            << "%min\r\nabc\r\n%min\r\n%max+1\r\n"
            << true << "] is successfully connected. The number of correct values [2 out of 4]" << true;
        // A list with no usable value at all is refused as malformed, whether its lines are not
        // numbers or, as in the next row, lie outside the range.
        QTest::addRow("malformed") << "abc\r\n\r\nx12\r\n" << true << "] is malformed data" << false;
        QTest::addRow("out of range") << "%min-1\r\n%max+1\r\n" << true << "] is malformed data" << false;
        QTest::addRow("missing") << "" << false << "] not found" << false;
    }
    void idListFiles() {
        QFETCH(QString, content);
        QFETCH(bool, exists);
        QFETCH(QString, logTail);
        QFETCH(bool, stays);
        const QString path = m_folder->file(QStringLiteral("types.txt"));
        // The order of the replacements matters because %min is the beginning of %min-1. With a
        // minimum of 100, replacing %min first would turn %min-1 into the text 100-1 instead of
        // 99.
        if (exists)
            QVERIFY(writeBytes(path, content.replace(QStringLiteral("%min-1"), QString::number(m_minTyp - 1))
                                         .replace(QStringLiteral("%min"), QString::number(m_minTyp))
                                         .replace(QStringLiteral("%max+1"), QString::number(m_maxTyp + 1))
                                         .toLatin1()));
        filterPage().CheckBox135->setChecked(true);
        filterPage().Edit79->setText(path);
        bool filterOn = false;
        bool minListed = false;
        bool optionTicked = false;
        m_ctl->setEntries({probeEntry(ItemTableCars, [&](const ExportRunOptions& o, ExportContext& ctx) {
            filterOn = ctx.ids.typ.loaded();
            // min + 1 lies within the catalogue's range but is not in the file, so its refusal
            // proves that the list does the filtering and not the range.
            minListed = !ctx.ids.typ.refuses(m_minTyp) && ctx.ids.typ.refuses(m_minTyp + 1);
            optionTicked = o.isTicked(ItemOnlySpecified) && o.onlyListedCars;
        })});
        tick(ItemTableCars);
        tick(ItemOnlySpecified);

        click(page().SpeedButton3);

        const QStringList log = lines(page().ListBox1);
        // The tail supplied by each row starts with the closing bracket, so the parts join to a
        // complete line such as "File [path] not found" behind the heading.
        const QString head = stays ? QStringLiteral("   [Initializing the initial data] File [")
                                   : QStringLiteral("   [error:Error initializing the initial data] File [");
        QVERIFY2(log.contains(head + path + logTail), qPrintable(log.join('\n')));
        QCOMPARE(filterOn, stays);
        QCOMPARE(minListed, stays);
        QCOMPARE(optionTicked, stays);
        // A list that did not load unticks its box, and item 12 with it when no list stays.
        QCOMPARE(filterPage().CheckBox135->isChecked(), stays);
        QCOMPARE(ticked(ItemOnlySpecified), stays);
        // A list that fails to load does not end the run: the probe is called in every row, then
        // simply without the filter.
        QCOMPARE(m_calls, QStringList{"ProbeTableCars"});
        verifyIdle();
    }

    // Each text a run reports lands in its own label of the tab and nowhere else; the wait shows
    // only while it holds a text, and the idle look leaves it alone.
    void progressTextsGoToTheirLabels_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("label");
        QTest::addRow("table") << int(Progress::Table) << "Label7";
        QTest::addRow("total") << int(Progress::Total) << "Label9";
        QTest::addRow("step") << int(Progress::Step) << "Label11";
        QTest::addRow("row") << int(Progress::Row) << "Label13";
        QTest::addRow("step rows") << int(Progress::StepRows) << "Label16";
        QTest::addRow("waiting") << int(Progress::Waiting) << "Label28";
    }
    void progressTextsGoToTheirLabels() {
        QFETCH(int, item);
        QFETCH(QString, label);
        const auto which = Progress::Item(item);
        const QList<QLabel*> all{page().Label7,  page().Label9,  page().Label11,
                                 page().Label13, page().Label16, page().Label28};
        // The other labels are compared with what they held before, not with a fixed text, because
        // Label28 need not show the dashes.
        QMap<QString, QString> before;
        for (QLabel* l : all)
            before[l->objectName()] = l->text();

        ExportPageProgress progress(page());
        progress.setText(which, QStringLiteral("Wait, 12"));
        for (QLabel* l : all)
            QCOMPARE(l->text(), l->objectName() == label ? QStringLiteral("Wait, 12") : before[l->objectName()]);
        QCOMPARE(progress.text(which), QStringLiteral("Wait, 12"));
        // isVisibleTo tells whether the label would show if the page did. isVisible would be false
        // whenever another tab is in front, whatever the label's own state.
        QCOMPARE(page().Label28->isVisibleTo(&page()), which == Progress::Waiting);

        progress.reset();
        // The first five labels go back to dashes; Label28 is the sixth and is checked separately
        // below.
        for (QLabel* l : all.first(5))
            QCOMPARE(l->text(), QStringLiteral("-----"));
        QCOMPARE(page().Label28->text(), which == Progress::Waiting ? QStringLiteral("Wait, 12") : before["Label28"]);
        progress.setText(Progress::Waiting, QString());
        QVERIFY(!page().Label28->isVisibleTo(&page()));
    }

    // A table of short queries steps the gauge per row; the tab repainted it per row, in the
    // bar's setValue, and a run of a million rows spent most of its time painting.
    void gaugeRepaintsAtAPaceNotPerRow() {
        // The page has to be in front and on screen. A hidden gauge gets no paint events, and the
        // count would stay low however often it was updated.
        m_w->PageControl1->setCurrentWidget(&page());
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        int paints = 0;
        struct Counter : QObject {
            int& n;
            explicit Counter(int& c) : n(c) {}
            bool eventFilter(QObject*, QEvent* e) override {
                n += e->type() == QEvent::Paint;
                // False passes the event on, so the gauge still paints; the filter does no more
                // than count.
                return false;
            }
        } counter(paints);
        page().Gauge1->installEventFilter(&counter);
        QElapsedTimer took;
        took.start();
        {
            ExportPageProgress progress(page());
            for (int step = 0; step < 40; ++step) {
                progress.setGaugeMaximum(156);
                progress.setGaugePosition(0);
                for (int row = 0; row < 156; ++row)
                    progress.stepGauge();
            }
            const qint64 ms = took.elapsed();
            // Allows two paints for every full 50 ms and two more for the start. The loop makes 40
            // * 156 = 6240 steps; if they take 200 ms, at most 2 + 2 * 4 = 10 paints may occur.
            QVERIFY2(paints <= 2 + 2 * (ms / 50), qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(ms)));
            // The last position may still be held back when the loop ends, so it is waited for
            // with events being handled.
            QTRY_COMPARE(page().Gauge1->value(), 156);
            // The check after the closing brace does not wait, so this position has to reach the
            // gauge by the time progress is destroyed.
            progress.setGaugePosition(0);
        }
        QCOMPARE(page().Gauge1->value(), 0);
        page().Gauge1->removeEventFilter(&counter);
    }

    void throwingExporterEndsTheRunCleanly() {
        m_ctl->setEntries({probeEntry(ItemTableBrands,
                                      [](const ExportRunOptions&, ExportContext& ctx) {
                                          // Label, maximum and position are left as in the middle
                                          // of a table, so verifyIdle() can show that the reset
                                          // happens after an exception too.
                                          ctx.progress.setText(Progress::Table, QStringLiteral("TableBrands"));
                                          ctx.progress.setGaugeMaximum(10);
                                          ctx.progress.setGaugePosition(4);
                                          throw std::runtime_error("connection refused");
                                      }),
                           probeEntry(ItemExportImages, {})});
        tick(ItemTableBrands);
        tick(ItemExportImages);

        click(page().SpeedButton3);

        // Two lines in all: the type and text of the exception, then the tag of the entry that
        // threw it.
        QCOMPARE(lines(page().ListBox1),
                 (QStringList{"std::runtime_error : connection refused",
                              "   [error:ProbeTableBrands] Unknown error. The exit of the export process."}));
        QCOMPARE(m_calls, QStringList{"ProbeTableBrands"});
        verifyIdle();
    }

    void itemsFourAndFiveTickTogether_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<int>>("tickedAfter");
        QTest::addRow("ticking 4 ticks 5") << 4 << true << QList<int>{4, 5};
        QTest::addRow("ticking 5 ticks 4") << 5 << true << QList<int>{4, 5};
        QTest::addRow("unticking 5 unticks 4") << 5 << false << QList<int>{};
        QTest::addRow("unticking 4 unticks 5") << 4 << false << QList<int>{};
        QTest::addRow("other items alone") << 6 << true << QList<int>{6};
    }
    void itemsFourAndFiveTickTogether() {
        QFETCH(int, item);
        QFETCH(bool, on);
        QFETCH(QList<int>, tickedAfter);
        // Unticking needs a tick to start from. Ticking 4 alone must bring 5 along, which also
        // prepares the rows that untick 5.
        if (!on) {
            tick(4);
            QVERIFY(ticked(5));
        }
        tick(item, on);
        // The whole list is collected, so a tick that spread to an unrelated item would be noticed
        // as well.
        QList<int> now;
        for (int i = 0; i < ExportItemCount; ++i)
            if (ticked(i))
                now << i;
        QCOMPARE(now, tickedAfter);
    }

    void exportFolderChooser_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("title");
        QTest::addRow("russian") << true << "/srv/export"
                                 << "Выберите каталог";
        QTest::addRow("english") << false << "/srv/export"
                                 << "Choose a directory";
        // The empty answer is a cancelled dialog: the title is still asked for, but Edit1 keeps
        // /before.
        QTest::addRow("cancelled") << false << ""
                                   << "Choose a directory";
    }
    void exportFolderChooser() {
        QFETCH(bool, russian);
        QFETCH(QString, answer);
        QFETCH(QString, title);
        click(russian ? m_w->SpeedButton156 : m_w->SpeedButton157);
        page().Edit1->setText(QStringLiteral("/before"));
        m_chooser.folder = answer;
        click(page().SpeedButton4);
        QCOMPARE(m_chooser.asked, QStringList{QStringLiteral("folder|") + title});
        QCOMPARE(page().Edit1->text(), answer.isEmpty() ? QStringLiteral("/before") : answer);
    }

    void diagnosticsLog_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("reachable");
        QTest::addRow("empty log") << QStringList{} << true;
        QTest::addRow("log with lines, no catalogue") << QStringList{"a", "b"} << false;
    }
    void diagnosticsLog() {
        QFETCH(QStringList, before);
        QFETCH(bool, reachable);
        if (!reachable)
            m_catalogue.use(DemoCatalogue::connectionString(m_folder->file(QStringLiteral("missing/tof.dsn"))));
        page().ListBox1->addItems(before);
        const QString path = m_folder->file(QStringLiteral("LogVelkoran.txt"));
        // The file already exists, and the comparison of its whole content below demands that the
        // new log replaces it rather than being added to it.
        QVERIFY(writeBytes(path, "old content that is longer than the new log ..........................."));

        click(page().SpeedButton138);

        const QStringList log = lines(page().ListBox1);
        QCOMPARE(log.size(), before.size() + 3);
        const QString version = QStringLiteral("Version program : ") + ProgramVersionText();
        // An unreachable catalogue is no failure here: its line reads "undefined version" and the
        // log is written and opened all the same.
        const QString ado = QStringLiteral("MDAC version : ") +
                            (reachable ? QStringLiteral("QODBC ") + qVersion() : QStringLiteral("undefined version"));
        // In an empty log the order is version, MDAC, memory. In a log that has lines, the three
        // stand above them in reverse, with memory first and the old lines kept below.
        QString memory = before.isEmpty() ? log.at(2) : log.at(0);
        // The amount differs from run to run, so it is matched by its form, a number without a
        // leading zero followed by K. The line found is then reused in the full comparison.
        QVERIFY2(QRegularExpression(QStringLiteral("^Memory: Working Set [1-9][0-9]*K$")).match(memory).hasMatch(),
                 qPrintable(memory));
        if (before.isEmpty())
            QCOMPARE(log, (QStringList{version, ado, memory}));
        else
            QCOMPARE(log, (QStringList{memory, ado, version} + before));
        // The file repeats the list line by line in Latin-1, with CR LF after the last line too.
        QCOMPARE(readBytes(path), (log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        QCOMPARE(m_opener.opened, QStringList{QStringLiteral("file:") + path});
    }

    void listSeparatorHelp_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("text");
        QTest::addRow("russian") << true
                                 << QStringLiteral("Если у вас неверно отображается таблица (значения таблицы не "
                                                   "помещены в ячейки),\rтогда вам нужно изменить значение "
                                                   "\"разделитель элементов списка\" на знак [;] !");
        QTest::addRow("english") << false
                                 << QStringLiteral("If for you incorrectly displays a table (values of table are not "
                                                   "placed in a cell of row),\rthen you need to change the value "
                                                   "\"list separator\" on the symbol [;] !");
    }
    void listSeparatorHelp() {
        QFETCH(bool, russian);
        QFETCH(QString, text);
        click(russian ? m_w->SpeedButton156 : m_w->SpeedButton157);
        m_prompter.expect(text);
        click(page().SpeedButton34);
        QCOMPARE(m_prompter.asked(), QStringList{text});
        // The button does two things: it shows the text and opens the picture, which the opener
        // records with "url:" in front, as it records files with "file:".
        QCOMPARE(m_opener.opened, QStringList{QStringLiteral("url:") + ExportRunController::listSeparatorPictureUrl()});
    }

    void idListButtonsAndPageJumps() {
        // The filter page with the two file buttons and the link labels is the one shown for this
        // row of the table list.
        tableList()->setCurrentRow(ItemOnlySpecified);
        QCOMPARE(m_w->dataPage().Notebook1->currentWidget(), &filterPage());

        // The filter text follows the language at each click: one English question, then two
        // Russian ones after the switch below.
        click(m_w->SpeedButton157);
        m_chooser.file = QStringLiteral("/lists/types.txt");
        click(filterPage().SpeedButton319);
        click(m_w->SpeedButton156);
        m_chooser.file = QStringLiteral("/lists/articles.txt");
        click(filterPage().SpeedButton322);
        m_chooser.file.clear();
        click(filterPage().SpeedButton322); // cancelled: the edit keeps its path
        QCOMPARE(m_chooser.asked,
                 (QStringList{"file|All files (*.*)|*.*", "file|Все файлы (*.*)|*.*", "file|Все файлы (*.*)|*.*"}));
        QCOMPARE(filterPage().Edit79->text(), QStringLiteral("/lists/types.txt"));
        QCOMPARE(filterPage().Edit80->text(), QStringLiteral("/lists/articles.txt"));

        // The label works as a link: it moves the current row of the table list, and the option
        // page shown follows that row.
        QTest::mouseClick(filterPage().Label157, Qt::LeftButton);
        QCOMPARE(tableList()->currentRow(), int(ItemTableCars));
        QCOMPARE(m_w->dataPage().Notebook1->currentWidget()->objectName(), QStringLiteral("TableCars"));
        // The jump has turned away from the filter page, so it is brought back before its second
        // link can be clicked.
        tableList()->setCurrentRow(ItemOnlySpecified);
        QTest::mouseClick(filterPage().Label159, Qt::LeftButton);
        QCOMPARE(tableList()->currentRow(), int(ItemMainTableParts));
        QCOMPARE(m_w->dataPage().Notebook1->currentWidget()->objectName(), QStringLiteral("MainTableParts"));
    }
};

TARVELO_TEST_MAIN(TestGuiExportRun)
} // namespace gui_export_run
#include "TestGuiExportRun.moc"
