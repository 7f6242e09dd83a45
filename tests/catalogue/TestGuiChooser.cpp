// The export-country and export-language choosers on the demo catalogue: their lists, the
// choice, the dumps, and what a new language empties.
#include "CatalogueUiFixture.h"
#include "TestMain.h"
#include "catalogue/ui/LocalisationChoosers.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "catalogue/ui/TTECDOC.h"
#include "export/ui/ExportRunPage.h"
#include "platform/Tag.h"

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace gui_chooser {

using namespace DemoCatalogue::Ids;

namespace {

// Copies the item texts in row order, so comparing the result checks the sorting as well as the
// content. An item with empty text still adds an entry, which namesMissingInTheExportLanguage()
// relies on; an empty list gives an empty QStringList.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Runs parallel to texts(): entry n of both results comes from row n, so the two comparisons
// together show that a name still carries its own id after sorting. An item without data under
// IdRole would read as 0.
QList<int> ids(const QListWidget* list) {
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->data(LocalisationChoosers::IdRole).toInt();
    return out;
}

// Clicks an item the way the operator does: the list takes the focus, the item the selection.
void pick(QListWidget* list, int id) {
    // The focus is part of the choice: with a selection in both country lists, the one focused
    // last decides. A later click() on the confirm button comes from code and does not move the
    // focus, so what is set here still holds then.
    list->setFocus();
    // An id that is not listed leaves the current row as it was, and with duplicate ids the last
    // match would win.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(LocalisationChoosers::IdRole).toInt() == id)
            list->setCurrentRow(i);
}

// Builds 46 object names: nine CheckListBox numbers, with 1 and 7 left out, and TntCheckListBox1
// to 37. CheckListBox1 has another role: TestGuiConnection ticks an item in it to pick a table for
// export.
QStringList selectionListNames() {
    QStringList names;
    for (int i : {2, 3, 4, 5, 6, 8, 9, 10, 11})
        names << QStringLiteral("CheckListBox%1").arg(i);
    for (int i = 1; i <= 37; ++i)
        names << QStringLiteral("TntCheckListBox%1").arg(i);
    return names;
}

// Puts one item into every selection list the window has; returns how many lists it filled.
int fillSelectionLists(TForm7& w) {
    // Counts widgets found, not names tried, so a name without a widget adds nothing. The result
    // doubles as the expected number of items, one per list, as long as the lists were empty
    // beforehand.
    int filled = 0;
    for (const QString& name : selectionListNames())
        for (QListWidget* l : w.findChildren<QListWidget*>(name)) {
            l->addItem(QStringLiteral("item"));
            ++filled;
        }
    return filled;
}

// Sums over the same names as fillSelectionLists(). It equals that function's result while the
// lists are untouched and is 0 once they have been emptied.
int itemsInSelectionLists(TForm7& w) {
    int items = 0;
    for (const QString& name : selectionListNames())
        for (QListWidget* l : w.findChildren<QListWidget*>(name))
            items += l->count();
    return items;
}

} // namespace

// A test builds its own UiFixture, so windows, settings and recorded prompts do not carry over
// between tests. What they share is the current directory, because the dumps are written under
// relative names. startConnected() and exportPage() stand outside the private slots, since Qt Test
// would otherwise run them as tests.
class TestGuiChooser : public QObject {
    Q_OBJECT
    QTemporaryDir m_cwd;
    // The current directory belongs to the whole process. It is put back in cleanupTestCase(),
    // before the destructor of m_cwd removes the temporary folder.
    QString m_oldCwd;

    // The settings file has to exist before start(), which connects from it. No prompt is expected
    // here, so verifyPrompts() also shows that a connected start asks nothing.
    void startConnected(UiFixture& f) {
        writeSettingsFile(f.settingsPath(), demoBuiltString());
        f.start();
        QVERIFY(f.w().catalogue().connected());
        QVERIFY(f.verifyPrompts());
    }
    ExportRunPage& exportPage(UiFixture& f) { return f.w().exportPage(); }

private slots:
    void initTestCase() {
        // When initTestCase() fails, Qt Test skips the test functions, so a missing demo catalogue
        // is reported once and not by each test.
        QVERIFY(!demoDsn().isEmpty());
        m_oldCwd = QDir::currentPath();
        // The dumps go into the current directory.
        QVERIFY(QDir::setCurrent(m_cwd.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    // Dumps the chooser twice, before it was ever opened and after it was filled, and then reopens
    // it to show that filling starts from empty lists.
    void countryChooserListsAndDump() {
        UiFixture f;
        startConnected(f);
        TForm1& form1 = f.app->Form1();
        // Empty lists dump to an empty file.
        form1.SpeedButton11->click();
        QCOMPARE(readBytes(QStringLiteral("ListCountry.csv")), QByteArray());
        // Existence is checked apart from the content, because an empty byte array does not tell
        // whether a file was there. The absolute path also proves that the dump landed in the
        // temporary folder.
        QVERIFY(QFile::exists(m_cwd.filePath(QStringLiteral("ListCountry.csv"))));

        exportPage(f).SpeedButton17->click();
        QVERIFY(form1.isVisible());
        // The main window is disabled while the chooser is open, which keeps the operator in the
        // chooser. The click still returns at once, so the test can go on working with the open
        // form.
        QVERIFY(!f.w().isEnabled());
        // Sorted by name, names in the export language (Russian).
        QCOMPARE(texts(form1.TntListBox1),
                 (QStringList{QStringLiteral("Германия"), QStringLiteral("Греция"), QStringLiteral("Польша"),
                              QStringLiteral("Россия"), QStringLiteral("Украина")}));
        // The ids run 1, 5, 4, 2, 3 here, so the order can come from the names alone and not from
        // the ids.
        QCOMPARE(ids(form1.TntListBox1), (QList<int>{Germany, Greece, Poland, Russia, Ukraine}));
        QCOMPARE(texts(form1.TntListBox2), (QStringList{QStringLiteral("Европа"), QStringLiteral("СНГ")}));
        QCOMPARE(ids(form1.TntListBox2), (QList<int>{GroupEurope, GroupCis}));

        form1.SpeedButton11->click();
        // Rows follow the list order, and names are 8-bit text with one byte per letter: id 1
        // takes eight bytes for its eight letters. Lines end in CR LF, both sections repeat the
        // column header, and the row of asterisks comes before the group section.
        const QByteArray expected = "Common list of countries ...\r\n\r\nCOU_ID;CHECK;NAME\r\n"
                                    "1;\"[-]\";\"\xC3\xE5\xF0\xEC\xE0\xED\xE8\xFF\"\r\n"
                                    "5;\"[-]\";\"\xC3\xF0\xE5\xF6\xE8\xFF\"\r\n"
                                    "4;\"[-]\";\"\xCF\xEE\xEB\xFC\xF8\xE0\"\r\n"
                                    "2;\"[-]\";\"\xD0\xEE\xF1\xF1\xE8\xFF\"\r\n"
                                    "3;\"[-]\";\"\xD3\xEA\xF0\xE0\xE8\xED\xE0\"\r\n"
                                    "***********************************************\r\n"
                                    "Group of countries ...\r\n\r\nCOU_ID;CHECK;NAME\r\n"
                                    "6;\"[-]\";\"\xC5\xE2\xF0\xEE\xEF\xE0\"\r\n"
                                    "7;\"[-]\";\"\xD1\xCD\xC3\"\r\n";
        QCOMPARE(readBytes(QStringLiteral("ListCountry.csv")), expected);
        QCOMPARE(f.opener.opened.last(), QStringLiteral("file:ListCountry.csv"));

        // Opening again rebuilds: nothing is listed twice.
        form1.close();
        // Qt ignores click() on a disabled button, and children take the disabled state from their
        // window, so the main window must be enabled again before the chooser can be reopened.
        QVERIFY(f.w().isEnabled());
        exportPage(f).SpeedButton17->click();
        QCOMPARE(form1.TntListBox1->count(), 5);
        QCOMPARE(form1.TntListBox2->count(), 2);
        form1.close();
        QVERIFY(f.verifyPrompts());
    }

    // Goes through three confirmations: group list focused last, country list focused last, and
    // neither list focused. The lists are filled first so that a country change which emptied them
    // would show.
    void countryChoice() {
        UiFixture f;
        startConnected(f);
        TForm1& form1 = f.app->Form1();
        const int filled = fillSelectionLists(f.w());
        QVERIFY(filled > 0);

        // Both lists show a selection: the one clicked last decides, a group like a country.
        exportPage(f).SpeedButton17->click();
        pick(form1.TntListBox1, Poland);
        pick(form1.TntListBox2, GroupEurope);
        form1.SpeedButton1->click();
        // Groups and countries share one id range, 1 to 5 for the countries and 6 and 7 for the
        // groups, so a group id is stored as the export country without any marker.
        QCOMPARE(f.w().catalogue().exportCountryId(), GroupEurope);
        QCOMPARE(f.page().Edit21->text(), QStringLiteral("Европа"));
        QCOMPARE(exportPage(f).Label5->text(), QStringLiteral("Европа"));
        QVERIFY(!form1.isVisible());
        QVERIFY(f.w().isEnabled());

        exportPage(f).SpeedButton17->click();
        // The same two lists in reverse order: the result now follows the country list, so neither
        // list has a fixed precedence.
        pick(form1.TntListBox2, GroupCis);
        pick(form1.TntListBox1, Poland);
        form1.SpeedButton1->click();
        QCOMPARE(f.w().catalogue().exportCountryId(), Poland);
        QCOMPARE(exportPage(f).Label5->text(), QStringLiteral("Польша"));
        // A new country keeps the selection lists and the language.
        QCOMPARE(itemsInSelectionLists(f.w()), filled);
        QCOMPARE(f.w().catalogue().exportLanguageId(), Russian);

        // Nothing focused: the chooser closes and nothing changes.
        exportPage(f).SpeedButton17->click();
        // Row 0 is Germany while Poland is the stored country. A chooser that went by the
        // selection and ignored the focus would store 1 instead of 4 and fail the comparison
        // below.
        form1.TntListBox1->setCurrentRow(0);
        form1.SpeedButton1->setFocus();
        form1.TntListBox1->clearFocus();
        form1.SpeedButton1->click();
        QVERIFY(!form1.isVisible());
        QCOMPARE(f.w().catalogue().exportCountryId(), Poland);
        QVERIFY(f.verifyPrompts());
    }

    // Follows one chooser through its states: dumped while empty, opened, dumped when filled,
    // confirmed without a selection, confirmed with English, and reopened. The steps build on each
    // other, so their order matters.
    void languageChooserListsChoiceAndDump() {
        UiFixture f;
        startConnected(f);
        TForm6& form6 = f.app->Form6();
        form6.SpeedButton11->click();
        QCOMPARE(readBytes(QStringLiteral("ListLanguage.csv")), QByteArray());

        exportPage(f).SpeedButton347->click();
        QVERIFY(form6.isVisible());
        QVERIFY(!f.w().isEnabled());
        // Query order: by name in the export language.
        QCOMPARE(texts(form6.TntListBox1),
                 (QStringList{QStringLiteral("Английский"), QStringLiteral("Греческий"), QStringLiteral("Немецкий"),
                              QStringLiteral("Русский"), QStringLiteral("Украинский")}));
        QCOMPARE(ids(form6.TntListBox1), (QList<int>{English, Greek, German, Russian, Ukrainian}));

        form6.SpeedButton11->click();
        // Unlike the country dump, this one has no CHECK column and starts with the row of
        // asterisks.
        const QByteArray expected = "***********************************************\r\n"
                                    "Language ...\r\n\r\nLNG_ID;NAME\r\n"
                                    "4;\"\xC0\xED\xE3\xEB\xE8\xE9\xF1\xEA\xE8\xE9\"\r\n"
                                    "6;\"\xC3\xF0\xE5\xF7\xE5\xF1\xEA\xE8\xE9\"\r\n"
                                    "1;\"\xCD\xE5\xEC\xE5\xF6\xEA\xE8\xE9\"\r\n"
                                    "16;\"\xD0\xF3\xF1\xF1\xEA\xE8\xE9\"\r\n"
                                    "19;\"\xD3\xEA\xF0\xE0\xE8\xED\xF1\xEA\xE8\xE9\"\r\n";
        QCOMPARE(readBytes(QStringLiteral("ListLanguage.csv")), expected);
        QCOMPARE(f.opener.opened.last(), QStringLiteral("file:ListLanguage.csv"));

        // Nothing selected with the focus: the chooser stays open, nothing changes.
        form6.TntListBox1->clearSelection();
        // This differs from the country chooser, which closes when neither of its lists has the
        // focus. Here the form stays open, and the next steps go on using it.
        form6.SpeedButton1->click();
        QVERIFY(form6.isVisible());
        QCOMPARE(f.w().catalogue().exportLanguageId(), Russian);

        // A new language: names in it, and every selection list emptied.
        QVERIFY(fillSelectionLists(f.w()) > 0);
        pick(form6.TntListBox1, English);
        form6.SpeedButton1->click();
        QVERIFY(!form6.isVisible());
        QVERIFY(f.w().isEnabled());
        QCOMPARE(f.w().catalogue().exportLanguageId(), English);
        QCOMPARE(f.w().catalogue().exportCountryId(), Russia);
        QCOMPARE(f.page().Edit20->text(), QStringLiteral("English"));
        QCOMPARE(exportPage(f).Label4->text(), QStringLiteral("English"));
        // The country id is unchanged, but its name is looked up again in the new language, so
        // both places that show it turn from Russian to English.
        QCOMPARE(f.page().Edit21->text(), QStringLiteral("Russia"));
        QCOMPARE(exportPage(f).Label5->text(), QStringLiteral("Russia"));
        // The opposite of a country change, which leaves these items in place.
        QCOMPARE(itemsInSelectionLists(f.w()), 0);

        // Reopened, the list speaks the new language.
        exportPage(f).SpeedButton347->click();
        QCOMPARE(form6.TntListBox1->item(0)->text(), QStringLiteral("English"));
        QCOMPARE(form6.TntListBox1->count(), 5);
        form6.close();
        QVERIFY(f.verifyPrompts());
    }

    void clearsEveryListOfTheWindow() {
        UiFixture f;
        startConnected(f);
        const int filled = fillSelectionLists(f.w());
        // The returned number must match what the helper filled, so the lists cleared by the
        // program and the names in selectionListNames() have to be kept in step.
        QCOMPARE(ClearSelectionLists(f.w()), filled);
        QCOMPARE(itemsInSelectionLists(f.w()), 0);
    }

    // A language chosen while the country id is 0 looks up no name here.
    void languageWithoutCountry() {
        UiFixture f;
        startConnected(f);
        // A marker text: if the language change looked up a name, this field would be overwritten.
        f.page().Edit20->setText(QStringLiteral("before"));
        exportPage(f).SpeedButton347->click();
        // Set after the chooser has opened and before the confirmation, so the zero is met by the
        // confirming step. The language id is still stored and the chooser still closes.
        f.w().catalogue().setExportCountryId(0);
        pick(f.app->Form6().TntListBox1, Greek);
        f.app->Form6().SpeedButton1->click();
        QCOMPARE(f.w().catalogue().exportLanguageId(), Greek);
        QCOMPARE(f.page().Edit20->text(), QStringLiteral("before"));
        QVERIFY(!f.app->Form6().isVisible());
    }

    // In Greek: names the catalogue lacks are empty items; the language list reads its names as
    // 8-bit text, so Greek letters the code page lacks come out as '?'.
    void namesMissingInTheExportLanguage() {
        UiFixture f;
        // Greek and Greece come from the settings file, so the program starts in that language
        // without going through the chooser.
        writeSettingsFile(f.settingsPath(), demoBuiltString(), 1, Greek, Greece);
        f.start();
        QVERIFY(f.w().catalogue().connected());
        exportPage(f).SpeedButton17->click();
        // The group without a Greek name sorts first as an empty text, yet it keeps its id. Greek
        // letters survive in the country and group lists, unlike in the language list below.
        QCOMPARE(texts(f.app->Form1().TntListBox2), (QStringList{QString(), QStringLiteral("Ευρώπη")}));
        QCOMPARE(ids(f.app->Form1().TntListBox2), (QList<int>{GroupCis, GroupEurope}));
        QVERIFY(texts(f.app->Form1().TntListBox1).contains(QStringLiteral("Ελλάδα")));
        f.app->Form1().close();
        exportPage(f).SpeedButton347->click();
        const QStringList names = texts(f.app->Form6().TntListBox1);
        QCOMPARE(names.size(), 5);
        QCOMPARE(names.first(), QString()); // Ukrainian has no Greek name; NULL sorts first
        QCOMPARE(ids(f.app->Form6().TntListBox1).first(), Ukrainian);
        // One question mark stands for one letter: seven for the seven letters of the name. The id
        // in the same row is still right, and choosing goes by the id.
        QCOMPARE(names.at(1), QStringLiteral("???????")); // "Αγγλικά"
        QCOMPARE(ids(f.app->Form6().TntListBox1).at(1), English);
        f.app->Form6().close();
        QVERIFY(f.verifyPrompts());
    }

    // The dump writes names as they are: a double quote or a semicolon is not escaped.
    void dumpWritesNamesUnescaped() {
        // The dump functions take the lists as parameters, so bare widgets are enough and neither
        // a window nor a catalogue is needed.
        QListWidget countries, groups, languages;
        auto add = [](QListWidget& l, const QString& text, int id) {
            // Passing the list to the constructor appends the item and gives the list ownership,
            // so nothing is deleted here.
            auto* i = new QListWidgetItem(text, &l);
            i->setData(LocalisationChoosers::IdRole, id);
        };
        add(groups, QStringLiteral("A \"B\"; C"), 9);
        // The countries list is left empty and its whole section drops out, header included: the
        // output starts with the asterisks of the group section.
        QCOMPARE(LocalisationChoosers::countryDumpBytes(countries, groups),
                 QByteArray("***********************************************\r\nGroup of countries ...\r\n\r\n"
                            "COU_ID;CHECK;NAME\r\n9;\"[-]\";\"A \"B\"; C\"\r\n"));
        add(languages, QStringLiteral("x;\"y"), -3);
        QCOMPARE(LocalisationChoosers::languageDumpBytes(languages),
                 QByteArray("***********************************************\r\nLanguage ...\r\n\r\nLNG_ID;NAME\r\n"
                            "-3;\"x;\"y\"\r\n"));
    }

    // The lists load through the module's data set in the export language; a new language
    // empties them again.
    void selectionListsLoadThroughTheModule() {
        UiFixture f;
        startConnected(f);
        // Both widgets are found by object name. findChild() gives null for an unknown name, hence
        // the check before either is used.
        auto* loader = f.w().findChild<QToolButton*>(QStringLiteral("SpeedButton40"));
        auto* list = f.w().findChild<QListWidget*>(QStringLiteral("CheckListBox8"));
        QVERIFY(loader && list);
        loader->click();
        QVERIFY(list->count() > 0);
        exportPage(f).SpeedButton347->click();
        pick(f.app->Form6().TntListBox1, English);
        f.app->Form6().SpeedButton1->click();
        QCOMPARE(list->count(), 0);
        QVERIFY(f.verifyPrompts());
    }

    // Both choosers are tried in both interface languages during a run. Offline, one row per
    // chooser is enough, as the two share the message.
    void refusals_data() {
        QTest::addColumn<bool>("language");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("country running en") << false << true << false << "You can not change the country of export, because the now running export process.";
        QTest::newRow("country running ru") << false << true << true << "Нет возможности изменить страну экспорта, так как сейчас активный процесс экспорта.";
        QTest::newRow("language running en") << true << true << false << "You can not change the language of export, because the now running export process.";
        QTest::newRow("language running ru") << true << true << true << "Нет возможности изменить язык экспорта, так как сейчас активный процесс экспорта.";
        QTest::newRow("country offline en") << false << false << false << "No connection to the database of spare parts !";
        QTest::newRow("language offline ru") << true << false << true << "Нет подключения к базе запчастей !";
        // clang-format on
    }
    void refusals() {
        QFETCH(bool, language);
        QFETCH(bool, running);
        QFETCH(bool, russian);
        QFETCH(QString, message);
        UiFixture f;
        if (running) {
            startConnected(f);
            // A tag of -1 on this button marks an export as running, so the refusal can be tested
            // without starting one.
            setTag(exportPage(f).SpeedButton3, -1);
        } else {
            // A start without a connection string shows the welcome message, which has to be taken
            // off before the refusal is checked. The opening words are enough for a match.
            f.prompter.expect(QStringLiteral("With \"TARVELO\""));
            f.start();
            QVERIFY(f.verifyPrompts());
        }
        if (russian)
            f.w().SpeedButton156->click();
        (language ? exportPage(f).SpeedButton347 : exportPage(f).SpeedButton17)->click();
        // Comparing the whole list shows that the refusal is the one prompt raised, with no second
        // question after it.
        QCOMPARE(f.prompter.asked(), QStringList{message});
        f.prompter.clear();
        QVERIFY(!f.app->Form1().isVisible());
        QVERIFY(!f.app->Form6().isVisible());
        QVERIFY(f.w().isEnabled());
        // Offline, the settings tab with index 2 is the current one, where a connection can be set
        // up. During a run the window stays on tab 0.
        QCOMPARE(f.w().PageControl1->currentIndex(), running ? 0 : 2);
        // The mark is taken back before the fixture goes away, because the main window refuses to
        // close while an export counts as running.
        setTag(exportPage(f).SpeedButton3, 0);
    }

    void languageCaptionHelp() {
        UiFixture f;
        startConnected(f);
        // The handler is called directly, once before and once after the interface language is
        // switched. The prompter collects both messages, so one comparison checks the texts and
        // their order.
        f.app->TECDOC().choosers().Label2Click();
        f.w().SpeedButton156->click();
        f.app->TECDOC().choosers().Label2Click();
        QCOMPARE(f.prompter.asked(),
                 (QStringList{QStringLiteral("To change the language, you need to specify the language you want in the "
                                             "user profile of the program spare parts and restart program \"TARVELO\""),
                              QStringLiteral("Для изменения языка нужно указать нужный вам язык в настройках "
                                             "пользователя программы запчастей и перезапустить программу "
                                             "\"TARVELO\"")}));
        f.prompter.clear();
    }
};

TARVELO_TEST_MAIN(TestGuiChooser)
} // namespace gui_chooser
#include "TestGuiChooser.moc"
