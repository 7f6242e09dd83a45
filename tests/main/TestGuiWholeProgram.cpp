#include "../ebay/EbayFixture.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "catalogue/CatalogueDataSet.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayCommonOptionsPanel.h"
#include "ebay/ui/EbayInfoPage.h"
#include "ebay/ui/EbayPage.h"
#include "ebay/ui/EbaySelectionPanel.h"
#include "ebay/ui/EbayTableBrandsPage.h"
#include "ebay/ui/EbayTableCarsPage.h"
#include "ebay/ui/EbayUsedPartsController.h"
#include "ebay/ui/EbayUsedPartsPage.h"
#include "ebay/ui/TForm5.h"
#include "ebay/ui/TForm8.h"
#include "export/ui/TForm4.h"
#include "main/ui/Application.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RunGuard.h"
#include "platform/Tag.h"
#include "site/ui/TForm3.h"
#include "sqltools/ui/TForm2.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace gui_whole_program {

namespace {

// Answers the boxes of the real prompter as an operator would: presses No where the box has it,
// its first button otherwise, and notes each box's text and owner.
class BoxAnswerer : public QObject {
public:
    struct Box {
        QString text;
        QPointer<QWidget> owner;
    };
    QList<Box> boxes;

    BoxAnswerer() {
        connect(&m_poll, &QTimer::timeout, this, [this] { answer(); });
        m_poll.start(5);
    }

    QStringList ownerless() const {
        QStringList out;
        for (const Box& b : boxes)
            if (!b.owner)
                out << b.text;
        return out;
    }

private:
    void answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A box closes as its button is pressed, so a shown one is always a new one.
            if (!box || !box->isVisible())
                continue;
            boxes.append({box->text(), box->parentWidget()});
            QAbstractButton* button = box->button(QMessageBox::No);
            if (!button)
                button = box->buttons().value(0);
            if (button)
                button->click();
        }
    }

    QTimer m_poll;
};

// Notes whether anything asked the application to quit.
class QuitWatch : public QObject {
public:
    bool asked = false;
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit)
            asked = true;
        return false;
    }
};

// What the event loop does between two steps of an operator: a quit that Qt posted is delivered.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs the script inside the application's own event loop, as the program runs, and tells whether
// the program was still running when the script ended: Qt quits only from a running loop.
bool stillRunningAfter(const std::function<void()>& script) {
    constexpr int ScriptEnded = 77;
    QuitWatch watch;
    QTimer::singleShot(0, qApp, [&] {
        script();
        QCoreApplication::exit(ScriptEnded);
    });
    const int code = QApplication::exec();
    return code == ScriptEnded && !watch.asked;
}

// The whole program on a temporary program folder, with the real prompter: a settings file is
// there already (no first-start welcome), the catalogue is the small eBay one.
struct Program {
    TempProgramFolder folder;
    EbayFixture catalogue;
    QtPrompter prompter;
    RecordingOpener opener;
    FakeFileChooser chooser;
    BoxAnswerer answerer;
    std::unique_ptr<Application> app;

    Program() {
        IniFile settings(folder.file(QStringLiteral("SetAdminDorventa.ini")));
        settings.writeString(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableBrands_Edit1"),
                             QStringLiteral("1000000"));
        settings.save();
        IniFile ebay(folder.file(QString::fromLatin1(EbaySettingsKeys::FileName)));
        ebay.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("LangID"), EbayFixture::English);
        ebay.writeInteger(QStringLiteral("SetLocalization"), QStringLiteral("RegionID"), EbayFixture::Russia);
        ebay.save();
        QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/ebay/categories7.xls"),
                    folder.file(QStringLiteral("CategoriesEbay.xls")));
        app = std::make_unique<Application>(Services{prompter, opener, chooser});
        CatalogueSession& session = app->Form7().catalogue();
        session.setConnected(true);
        session.setExportLanguageId(EbayFixture::English);
        session.setExportCountryId(EbayFixture::Russia);
        session.dataSet().setConnectionString(catalogue.connectionString());
    }

    // The eBay window, opened as the operator opens it.
    TForm5& openEbay() {
        app->Form7().ebayPage().SpeedButton346->click();
        return app->Form5();
    }

    QList<QWidget*> windows() const {
        return {&app->Form7(), &app->Form1(), &app->Form6(), &app->Form2(),
                &app->Form3(), &app->Form4(), &app->Form5(), &app->Form8()};
    }
};

// Every page of a window, tab by tab, nested tabs included.
void showEveryPage(QWidget* window) {
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
}

// A click as the operator gives it; a disabled button gets the same change of state.
void clickOrToggle(QAbstractButton* b) {
    if (b->isEnabled())
        b->click();
    else
        b->setChecked(!b->isChecked());
}

} // namespace

// The program as a whole: the joints between its windows.
class TestGuiWholeProgram : public QObject {
    Q_OBJECT

private slots:
    void secondaryWindowsAndBoxesNeverEndTheProgram();
    void closingTheMainWindowEndsTheProgram();
    void everyWindowAndPageOpensAndEveryBoxHasAnOwner();
    void boxOfAWindowOutOfSightGoesToTheWindowInFront_data();
    void boxOfAWindowOutOfSightGoesToTheWindowInFront();
    void everyRadioSetIsExclusive();
    void radioOptionsFollowTheClick_data();
    void radioOptionsFollowTheClick();
    void formForServiceIsRefusedWhileARunGoes();
};

void TestGuiWholeProgram::secondaryWindowsAndBoxesNeverEndTheProgram() {
    Program p;
    TForm7& main = p.app->Form7();
    QTemporaryDir out;
    bool ebayOpened = false;
    bool mainBack = false;
    QPointer<QWidget> ebayWindow;
    QVERIFY(stillRunningAfter([&] {
        main.show();
        TForm5& ebay = p.openEbay();
        ebayWindow = &ebay;
        ebayOpened = ebay.isVisible() && !main.isVisible();
        ebay.common->Edit4->setText(out.path());
        // Two summaries in a row, then a question while no window of the program is active.
        ebay.brands->SpeedButton17->click();
        settle();
        ebay.brands->SpeedButton17->click();
        settle();
        QApplication::setActiveWindow(nullptr);
        ebay.Label139Click();
        settle();
        // The wait window and the eBay window close; neither ends the program.
        ebay.showPriceListWait(true);
        settle();
        ebay.showPriceListWait(false);
        settle();
        ebay.close();
        settle();
        mainBack = main.isVisible() && main.isEnabled();
    }));
    QVERIFY(ebayOpened);
    QVERIFY(mainBack);
    QStringList summaries;
    for (const BoxAnswerer::Box& b : p.answerer.boxes) {
        if (b.text.endsWith(QLatin1String("successfully exported !"))) {
            summaries << b.text;
            QVERIFY(b.owner == ebayWindow);
        }
    }
    QCOMPARE(summaries.size(), 2);
    QCOMPARE(p.answerer.boxes.last().text, QStringLiteral("Clear the error log and log processes ?"));
    QVERIFY(p.answerer.boxes.last().owner == ebayWindow);
    QVERIFY2(p.answerer.ownerless().isEmpty(), qPrintable(p.answerer.ownerless().join(u'\n')));
}

void TestGuiWholeProgram::closingTheMainWindowEndsTheProgram() {
    Program p;
    TForm7& main = p.app->Form7();
    main.show();
    bool closed = false;
    QTimer::singleShot(0, qApp, [&] { closed = main.close(); });
    // Should the close not end the program, the test ends it. The guard dies with the test: left
    // pending, it would fire in a later test and end whatever loop runs there, a box's one too.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(closed);
    QVERIFY(QFile::exists(p.folder.file(QStringLiteral("SetAdminDorventa.ini"))));
}

void TestGuiWholeProgram::everyWindowAndPageOpensAndEveryBoxHasAnOwner() {
    Program p;
    TForm7& main = p.app->Form7();
    QStringList notShown;
    QVERIFY(stillRunningAfter([&] {
        main.show();
        showEveryPage(&main);
        TForm5& ebay = p.openEbay();
        if (!ebay.isVisible())
            notShown << ebay.objectName();
        showEveryPage(&ebay);
        ebay.close();
        settle();
        for (QWidget* w : p.windows()) {
            if (w == &main || w == &ebay)
                continue;
            w->show();
            if (!w->isVisible())
                notShown << w->objectName();
            showEveryPage(w);
            settle();
            w->close();
            settle();
        }
    }));
    QVERIFY2(notShown.isEmpty(), qPrintable(notShown.join(u' ')));
    QVERIFY(main.isVisible() && main.isEnabled());
    QVERIFY2(p.answerer.ownerless().isEmpty(), qPrintable(p.answerer.ownerless().join(u'\n')));
}

void TestGuiWholeProgram::boxOfAWindowOutOfSightGoesToTheWindowInFront_data() {
    QTest::addColumn<QString>("front");
    QTest::addRow("eBay window, main window hidden") << "TForm5";
    QTest::addRow("SQL editor, main window disabled") << "TForm2";
}

// The main window asks while another window of the program stands in front of it.
void TestGuiWholeProgram::boxOfAWindowOutOfSightGoesToTheWindowInFront() {
    QFETCH(QString, front);
    Program p;
    TForm7& main = p.app->Form7();
    QWidget* inFront = front == QLatin1String("TForm5") ? static_cast<QWidget*>(&p.app->Form5()) : &p.app->Form2();
    QVERIFY(stillRunningAfter([&] {
        main.show();
        if (inFront == &p.app->Form5())
            p.openEbay();
        else
            inFront->show();
        settle();
        QApplication::setActiveWindow(nullptr);
        main.services().prompter.message(QStringLiteral("asked by the main window"));
        settle();
        inFront->close();
        settle();
    }));
    QVERIFY(!p.answerer.boxes.isEmpty());
    QCOMPARE(p.answerer.boxes.last().text, QStringLiteral("asked by the main window"));
    QVERIFY(p.answerer.boxes.last().owner == inFront);
    QVERIFY(main.isVisible() && main.isEnabled());
}

void TestGuiWholeProgram::everyRadioSetIsExclusive() {
    Program p;
    p.app->Form7().show();
    TForm5& ebay = p.openEbay();
    QVERIFY(ebay.isVisible());
    int sets = 0;
    for (QWidget* window : p.windows()) {
        QSet<QButtonGroup*> groups;
        for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
            const QString name = window->objectName() + u'/' + b->objectName();
            QVERIFY2(b->group() && b->group()->exclusive(), qPrintable(name + QStringLiteral(" is in no set")));
            groups.insert(b->group());
        }
        for (QButtonGroup* g : groups) {
            ++sets;
            for (QAbstractButton* b : g->buttons()) {
                const QString name = window->objectName() + u'/' + b->objectName();
                QVERIFY2(b->window() == window, qPrintable(name));
                for (int click = 1; click <= 2; ++click) {
                    clickOrToggle(b);
                    QVERIFY2(b->isChecked(), qPrintable(name + QStringLiteral(" lost its choice")));
                    int checked = 0;
                    for (QAbstractButton* other : g->buttons())
                        checked += other->isChecked() ? 1 : 0;
                    QVERIFY2(checked == 1, qPrintable(name));
                }
            }
        }
    }
    QVERIFY(sets > 30);
    QVERIFY2(p.answerer.ownerless().isEmpty(), qPrintable(p.answerer.ownerless().join(u'\n')));
    ebay.close();
}

namespace {

struct RadioOption {
    std::function<QAbstractButton*(Application&)> button;
    std::function<bool(Application&)> option; // the option the page gives its run
    bool chosen = true;                       // its value once the button is chosen
};

} // namespace

void TestGuiWholeProgram::radioOptionsFollowTheClick_data() {
    QTest::addColumn<RadioOption>("c");
    auto cars = [](Application& a) { return readCarsOptions(*a.Form5().cars, *a.Form5().selection, 4, 2); };
    QTest::addRow("eBay cars: columns, chosen again")
        << RadioOption{[](Application& a) -> QAbstractButton* { return a.Form5().cars->RadioButton7; },
                       [cars](Application& a) { return cars(a).inColumns; }};
    QTest::addRow("eBay cars: one cell") << RadioOption{
        [](Application& a) -> QAbstractButton* { return a.Form5().cars->RadioButton8; },
        [cars](Application& a) { return cars(a).inColumns; }, false};
    QTest::addRow("eBay cars: separator symbol")
        << RadioOption{[](Application& a) -> QAbstractButton* { return a.Form5().cars->RadioButton11; },
                       [cars](Application& a) { return cars(a).lineSeparatorText; }};
    QTest::addRow("eBay used parts: k-types, chosen again")
        << RadioOption{[](Application& a) -> QAbstractButton* { return a.Form5().usedParts->RadioButton34; },
                       [](Application& a) { return readUsedPartsOptions(a.Form5()).vehicles; }, false};
    QTest::addRow("eBay used parts: vehicles")
        << RadioOption{[](Application& a) -> QAbstractButton* { return a.Form5().usedParts->RadioButton35; },
                       [](Application& a) { return readUsedPartsOptions(a.Form5()).vehicles; }};
}

// A button clicked twice, chosen already the second time: the option the run reads is the one the
// window shows.
void TestGuiWholeProgram::radioOptionsFollowTheClick() {
    QFETCH(RadioOption, c);
    Program p;
    p.app->Form7().show();
    QVERIFY(p.openEbay().isVisible());
    QAbstractButton* b = c.button(*p.app);
    QVERIFY(b);
    for (int click = 1; click <= 2; ++click) {
        b->click();
        QVERIFY(b->isChecked());
        QCOMPARE(c.option(*p.app), c.chosen);
    }
    p.app->Form5().close();
}

void TestGuiWholeProgram::formForServiceIsRefusedWhileARunGoes() {
    MainWindowFixture f;
    EbayFixture catalogue;
    f.prompter.expect(QStringLiteral("With \"TARVELO\" you can :"));
    Application app(f.services());
    TForm7& main = app.Form7();
    main.show();
    main.catalogue().setConnected(true);
    main.catalogue().dataSet().setConnectionString(catalogue.connectionString());
    {
        ScopedRun running(QStringLiteral("export"));
        f.prompter.expect(QStringLiteral("Another process is under way (export): wait for it to end !"));
        main.ebayPage().SpeedButton346->click();
        QVERIFY(!app.Form5().isVisible());
        QVERIFY(main.isVisible() && main.isEnabled());
    }
    // A run of the main window's buttons shows in their flag.
    setTag(main.findChild<QWidget*>(QStringLiteral("SpeedButton3")), -1);
    f.prompter.expect(QStringLiteral("Another process is under way: wait for it to end !"));
    main.ebayPage().SpeedButton346->click();
    QVERIFY(!app.Form5().isVisible());
    setTag(main.findChild<QWidget*>(QStringLiteral("SpeedButton3")), 0);
    QVERIFY(f.prompter.verify());
}

TARVELO_TEST_MAIN(TestGuiWholeProgram)
} // namespace gui_whole_program
#include "TestGuiWholeProgram.moc"
