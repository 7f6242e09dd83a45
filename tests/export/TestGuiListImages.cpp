// The separate-pictures tab in the main window: the list loader, clearing, the export with its
// flags, the stop button and the other runs, on the small demo catalogue.
#include "DemoCatalogue.h"
#include "RecordingOpener.h"
#include "ScriptedPrompter.h"
#include "TestCatalogue.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "catalogue/CatalogueSession.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "main/ui/TForm7.h"
#include "platform/FileChooser.h"
#include "platform/ProgramFolderLock.h"
#include "platform/RunGuard.h"
#include "platform/Services.h"
#include "platform/Tag.h"
#include "run/RunState.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace gui_list_images {

namespace {

// Stands in for the file dialog: a test puts the name to hand back in file, and the default empty
// string acts as a cancelled dialog. Calls add up in asked as start folder, a bar and the filter,
// so a test can check how often and with what the dialog was opened.
class Chooser : public FileChooser {
public:
    QString file;
    QStringList asked;
    QString openFile(QWidget*, const QString& startFolder, const QString& filter) override {
        asked << startFolder + QLatin1Char('|') + filter;
        return file;
    }
};

// Copies the row texts in display order, so comparing the result with a literal list checks the
// sorting as well as the content.
QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class TestGuiListImages : public QObject {
    Q_OBJECT

    QTemporaryDir m_catalogueDir;
    QString m_cs;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_out;
    ScriptedPrompter m_prompter;
    RecordingOpener m_opener;
    Chooser m_chooser;
    RunState m_state; // outlives the window, which holds it
    TestCatalogue m_catalogue;
    // Declared last, so it is destroyed first, while the prompter, opener, chooser, state and
    // catalogue it was built with still exist.
    std::unique_ptr<TForm7> m_w;

    ExportImagesPage& page() { return m_w->imagesPage(); }
    QString out(const QString& name) const { return m_out->path() + QLatin1Char('/') + name; }

    // QAbstractButton::click() does nothing on a disabled button, so the enabled check turns a
    // silent no-op into a failure that names the button. A failing QVERIFY returns from this
    // helper and not from its caller, which goes on with the failure recorded.
    static void click(QAbstractButton* b) {
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        b->click();
    }

    // Returns a value, so it can't use QVERIFY, which expands to a plain return; a failed write
    // ends the program through qFatal instead. The name is the same on each call, so a test has
    // one list file at a time.
    QString listFile(const QByteArray& bytes) {
        const QString path = out(QStringLiteral("ids.txt"));
        if (!writeBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() {
        QString error;
        // An empty DSN is the failure signal, with the reason in error. The catalogue is written
        // once, and init() points each test at it through m_cs.
        const QString dsn = DemoCatalogue::writeSmall(m_catalogueDir.path(), &error);
        QVERIFY2(!dsn.isEmpty(), qPrintable(error));
        m_cs = DemoCatalogue::connectionString(dsn);
    }

    // Builds a new window for each test over a reset state and an empty output folder. The program
    // folder is made before the window and cleanup() drops it after the window, so the window
    // lives wholly within the folder's lifetime.
    void init() {
        m_state = RunState();
        m_folder = std::make_unique<TempProgramFolder>();
        m_out = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_chooser = Chooser();
        // The window asks this while it starts. The expectation has to be in place before the
        // constructor runs, and the clear() after show() keeps it out of what the test itself
        // expects.
        m_prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
        m_w = std::make_unique<TForm7>(Services{m_prompter, m_opener, m_chooser}, m_state, m_catalogue);
        m_w->show();
        m_prompter.clear();
        m_catalogue.setConnected(true);
        m_catalogue.use(m_cs);
        m_catalogue.setExportCountryId(DemoCatalogue::Ids::Russia);
        // The export takes its target folder from this field, which is why the tests look for the
        // pictures with out("img").
        m_w->exportPage().Edit1->setText(m_out->path());
    }

    // Questions are verified first, so a prompt that was expected but not asked fails the test.
    // The run guard is checked after the window is gone: a guard still held here would carry over
    // into the next test.
    void cleanup() {
        QString why;
        QVERIFY2(m_prompter.verify(&why), qPrintable(why));
        m_w.reset();
        m_folder.reset();
        QVERIFY(!RunGuard::anyRunning());
    }

    // Lines that are no integer and repeats go; the list stays sorted as text; a second load of
    // the same file changes nothing; a cancelled dialog leaves the list alone.
    void loaderCleansTheList() {
        // The list starts with 7, so the 7 in the file tests a repeat against an existing row,
        // while the two 12s test a repeat inside the file. "12" comes before "7" because the sort
        // compares text and '1' is less than '7'.
        page().ListBox10->addItem(QStringLiteral("7"));
        m_chooser.file = listFile("12\r\n7\r\nabc\r\n12\r\n\r\n");
        click(page().SpeedButton173);
        QCOMPARE(items(page().ListBox10), (QStringList{"12", "7"}));
        // The start folder is empty, so the entry begins with the bar. This comparison has to come
        // before the second click, which adds another entry to asked.
        QCOMPARE(m_chooser.asked, QStringList{QStringLiteral("|The data file of ARTID (*.*)|*.*")});
        click(page().SpeedButton173);
        QCOMPARE(items(page().ListBox10), (QStringList{"12", "7"}));
        QVERIFY(m_w->isEnabled());
        QCOMPARE(page().ProgressBar3->value(), 0);

        m_chooser.file.clear();
        click(page().SpeedButton173);
        // A name that was chosen but doesn't exist must act like the cancelled dialog before it:
        // the two rows stay and the window is enabled again.
        m_chooser.file = out(QStringLiteral("missing.txt"));
        click(page().SpeedButton173);
        QCOMPARE(items(page().ListBox10), (QStringList{"12", "7"}));
        QVERIFY(m_w->isEnabled());
    }

    void clearingAsks_data() {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<Prompter::Answer>("answer");
        QTest::addRow("Yes empties the list") << false << Prompter::Answer::Yes;
        QTest::addRow("No keeps it, Russian question") << true << Prompter::Answer::No;
    }
    void clearingAsks() {
        QFETCH(bool, russian);
        QFETCH(Prompter::Answer, answer);
        click(page().SpeedButton214); // an empty list asks nothing
        // The language is switched before the question is expected, because the prompt text is
        // checked in the language in use when the clear button is clicked.
        click(russian ? m_w->SpeedButton156 : m_w->SpeedButton157);
        page().ListBox10->addItems({QStringLiteral("1"), QStringLiteral("2")});
        m_prompter.expect(russian ? QStringLiteral("Очистить список ?") : QStringLiteral("Clear the list ?"), answer);
        click(page().SpeedButton214);
        QCOMPARE(page().ListBox10->count(), answer == Prompter::Answer::Yes ? 0 : 2);
    }

    // The pictures of article 15 (JPG, png, .BMP) under its brand; the log on the Export tab,
    // which is shown at the end; the flags back to 0.
    void exportShowsTheLogPage() {
        // 999999 gives no picture, since the stems below all belong to 15. It is still walked: the
        // current row ends at 1, the second of the two rows.
        page().ListBox10->addItems({QStringLiteral("15"), QStringLiteral("999999")});
        page().CheckBox29->setChecked(true);
        click(page().SpeedButton216); // no run: the stop does nothing
        QCOMPARE(tagOf(page().SpeedButton216), 0);

        click(page().SpeedButton215);

        // One brand folder; which picture comes first is the query's business.
        const QStringList files = filesUnder(out(QStringLiteral("img")));
        QCOMPARE(files.size(), 3);
        QStringList stems, extensions;
        for (const QString& f : files) {
            QCOMPARE(f.section(u'/', 0, 0), files.first().section(u'/', 0, 0));
            const QString name = f.section(u'/', 1);
            // Cuts at the last dot, since the stem may hold one itself: "15.1.png" gives "15.1"
            // and "png".
            stems << name.section(u'.', 0, -2);
            extensions << name.section(u'.', -1);
        }
        // Stems and extensions are sorted apart, because the test doesn't fix which picture gets
        // which number. Upper case sorts before lower case, hence BMP, JPG, png.
        stems.sort();
        extensions.sort();
        QCOMPARE(stems, (QStringList{"15", "15.1", "15.2"}));
        QCOMPARE(extensions, (QStringList{"BMP", "JPG", "png"}));
        QCOMPARE(m_w->PageControl1->currentIndex(), 1);
        const QListWidget* log = m_w->exportPage().ListBox1;
        QVERIFY(!log->findItems(QStringLiteral("[3]= amount of data to exported"), Qt::MatchExactly).isEmpty());
        QCOMPARE(page().ListBox10->currentRow(), 1);
        QCOMPARE(tagOf(page().SpeedButton215), 0);
        QCOMPARE(tagOf(page().SpeedButton216), 0);
    }

    void notConnectedShowsTheSettings() {
        // init() has already set the connection, so it is taken away here. The run must then stop
        // before it creates the img folder, and tab 2 comes to the front.
        m_catalogue.setConnected(false);
        page().ListBox10->addItem(QStringLiteral("15"));
        m_prompter.expect(QStringLiteral("No connection to the database of spare parts !"));
        click(page().SpeedButton215);
        QCOMPARE(m_w->PageControl1->currentIndex(), 2);
        QVERIFY(!QFile::exists(out(QStringLiteral("img"))));
    }

    // While the export runs: a second click does nothing, the export run and closing the window
    // are refused, and the stop button asks the stop question.
    void whileItRuns() {
        page().ListBox10->addItem(QStringLiteral("15"));
        page().CheckBox29->setChecked(true);
        m_prompter.expect(QStringLiteral("Cannot start: another copy of the program"));
        m_prompter.expect(QStringLiteral("You cannot close the window"));
        m_prompter.expect(QStringLiteral("Stop the import of data"), Prompter::Answer::Yes);
        bool ran = false;
        // The click on the export button returns when the run is over, so the checks during the
        // run have to come from inside it. The zero timer fires once the export lets events
        // through, and the lambda then runs nested in that click.
        QTimer::singleShot(0, this, [&] {
            ran = true;
            QCOMPARE(tagOf(page().SpeedButton215), -1);
            page().SpeedButton215->click();
            m_w->exportPage().SpeedButton3->click();
            // close() returns false when the window refuses the close event. The refusal must also
            // leave the window showing, which is checked after the run.
            QVERIFY(!m_w->close());
            page().SpeedButton216->click();
            QCOMPARE(tagOf(page().SpeedButton216), -1);
        });
        click(page().SpeedButton215);
        // Without this check an export that never let events through would skip the whole lambda,
        // and the checks in it would not count.
        QVERIFY(ran);
        const QStringList files = filesUnder(out(QStringLiteral("img")));
        QCOMPARE(files.size(), 1); // stopped after the first picture
        QCOMPARE(tagOf(page().SpeedButton215), 0);
        QCOMPARE(tagOf(page().SpeedButton216), 0);
        QVERIFY(m_w->isVisible());
    }
};

TARVELO_TEST_MAIN(TestGuiListImages)
} // namespace gui_list_images
#include "TestGuiListImages.moc"
