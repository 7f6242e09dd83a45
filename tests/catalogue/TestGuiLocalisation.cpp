// Where the export language and country come from at start and on show, their names, and the
// font character set of the language's code page, on the demo catalogue.
#include "CatalogueUiFixture.h"
#include "TestMain.h"
#include "catalogue/ui/ExportLocalisation.h"
#include "catalogue/ui/LocalisationChoosers.h"
#include "catalogue/ui/TForm1.h"
#include "catalogue/ui/TForm6.h"
#include "catalogue/ui/TTECDOC.h"
#include "export/ui/ExportRunPage.h"
#include "sqltools/ui/TForm2.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace gui_localisation {

using namespace DemoCatalogue::Ids;

namespace {

// A control without the property gives an invalid QVariant, which converts to 0. The callers
// expect only nonzero character sets, so a control that was passed over fails their comparison.
int charsetOf(QWidget* w) {
    return w->property(ExportLocalisation::CharsetProperty).toInt();
}

// Goes the way a user does: the export page's button brings up Form6, the row is found by the id
// stored under IdRole, and the form's own button confirms it. The closing QCOMPARE leaves only
// this helper, so after a failure the calling test is marked failed but runs on.
void chooseLanguage(UiFixture& f, int id) {
    f.w().exportPage().SpeedButton347->click();
    QListWidget* list = f.app->Form6().TntListBox1;
    list->setFocus();
    // The ids are matched, not the captions, so the list's order and wording do not matter. An id
    // the list lacks leaves the current row as it was, and the comparison at the end then shows
    // it.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(LocalisationChoosers::IdRole).toInt() == id)
            list->setCurrentRow(i);
    f.app->Form6().SpeedButton1->click();
    QCOMPARE(f.w().catalogue().exportLanguageId(), id);
}

} // namespace

// Each test builds its own UiFixture, writes the settings file and only then calls start(),
// because the connection and the first ids come out of that start. No state passes from one test
// to the next.
class TestGuiLocalisation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs none of the test functions when this one fails, so a missing demo catalogue
    // gives one failure instead of one per test.
    void initTestCase() { QVERIFY(!demoDsn().isEmpty()); }

    // The first three columns go into the settings file, the others are what the windows must show
    // after the start.
    void idsAtStart_data() {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("lng");
        QTest::addColumn<int>("cou");
        QTest::addColumn<int>("wantLng");
        QTest::addColumn<int>("wantCou");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("charset");
        // clang-format off
        QTest::newRow("kept ids, no user settings") << 1 << Greek << Greece << Greek << Greece << "Ελληνικά" << "Ελλάδα" << 161;
        // A kept language counts only together with a country: with country 0 the Greek id is
        // dropped too, so the character set is 204 and not 161.
        QTest::newRow("kept language only: both replaced") << 1 << Greek << 0 << Russian << Russia << "Русский" << "Россия" << 204;
        // Both ids are valid here, so only the keep flag of 0 can be what makes the start pass
        // them over.
        QTest::newRow("not kept: catalogue's own") << 0 << Greek << Greece << Russian << Russia << "Русский" << "Россия" << 204;
        // The country has no name in this language, yet its id must survive. An empty name is no
        // reason to fall back to the catalogue's ids.
        QTest::newRow("kept Ukrainian, code page with blanks") << 1 << Ukrainian << Ukraine << Ukrainian << Ukraine << "Українська" << "" << 204;
        // clang-format on
    }
    void idsAtStart() {
        QFETCH(int, keep);
        QFETCH(int, lng);
        QFETCH(int, cou);
        QFETCH(int, wantLng);
        QFETCH(int, wantCou);
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(int, charset);
        UiFixture f;
        writeSettingsFile(f.settingsPath(), demoBuiltString(), keep, lng, cou);
        f.start();
        QVERIFY(f.w().catalogue().connected());
        QCOMPARE(f.w().catalogue().exportLanguageId(), wantLng);
        QCOMPARE(f.w().catalogue().exportCountryId(), wantCou);
        QCOMPARE(f.page().Edit20->text(), language);
        QCOMPARE(f.page().Edit21->text(), country);
        QCOMPARE(f.w().exportPage().Label4->text(), language);
        // A country without a name in the language leaves its label unknown.
        QCOMPARE(f.w().exportPage().Label5->text(), country.isEmpty() ? QStringLiteral("-----") : country);
        QCOMPARE(f.w().catalogue().exportFontCharset(), charset);
        // Every window's catalogue-text controls take it.
        QCOMPARE(charsetOf(f.page().Edit20), charset);
        // One control from each window is sampled. The main window's page, the export page and the
        // three secondary forms must all have been reached by the same start.
        QCOMPARE(charsetOf(f.w().exportPage().Label4), charset);
        QCOMPARE(charsetOf(f.app->Form2().TntEdit1), charset);
        QCOMPARE(charsetOf(f.app->Form1().TntListBox2), charset);
        QCOMPARE(charsetOf(f.app->Form6().TntListBox1), charset);
        // ...and nothing else.
        QVERIFY(!f.page().Edit19->property(ExportLocalisation::CharsetProperty).isValid());
    }

    // The code page decides the character set; one the table lacks keeps the last one, an empty
    // one gives 255.
    void codePageThroughTheLanguageChooser() {
        UiFixture f;
        // The statements change LNG_ID 1, chosen below as German, and LNG_ID 4, chosen as English.
        // The result belongs to the fixture's folder, so the fixture has to exist first.
        const QString cs = changedDemoCatalogue(
            f.folder.path(), {QStringLiteral("UPDATE TOF_LANGUAGES SET LNG_CODEPAGE = '65001' WHERE LNG_ID = 1"),
                              QStringLiteral("UPDATE TOF_LANGUAGES SET LNG_CODEPAGE = '' WHERE LNG_ID = 4")});
        writeSettingsFile(f.settingsPath(), cs);
        f.start();
        QVERIFY(f.w().catalogue().connected());
        // The Russian start value matters for the next step: it is the previous value that an
        // unlisted code page has to leave standing.
        QCOMPARE(f.w().catalogue().exportFontCharset(), 204);
        chooseLanguage(f, German);
        QCOMPARE(f.w().catalogue().exportCodePage(), QByteArray("65001"));
        // The code page did change to 65001, but it maps to nothing, so 204 stays from Russian.
        // Choosing Greek before German would leave 161 here.
        QCOMPARE(f.w().catalogue().exportFontCharset(), 204);
        chooseLanguage(f, English);
        // An empty code page is a case of its own: it gives 255 instead of keeping the 204 before
        // it.
        QCOMPARE(f.w().catalogue().exportFontCharset(), 255);
        QCOMPARE(charsetOf(f.app->Form6().TntListBox1), 255);
        // Going on to a listed code page shows that 255 does not stick.
        chooseLanguage(f, Greek);
        QCOMPARE(f.w().catalogue().exportFontCharset(), 161);
        QCOMPARE(charsetOf(f.app->Form1().TntListBox1), 161);
        QVERIFY(f.verifyPrompts());
    }

    // Not kept: a chosen language lasts until the main window is shown again; the character set
    // keeps the chosen language's value.
    void showAgainTakesTheCatalogueIds() {
        UiFixture f;
        writeSettingsFile(f.settingsPath(), demoBuiltString(), 0);
        f.start();
        chooseLanguage(f, Greek);
        QCOMPARE(f.w().catalogue().exportFontCharset(), 161);
        // Hiding first is needed, since show() on a window already visible would bring no new show
        // event.
        f.w().hide();
        f.w().show();
        QCOMPARE(f.w().catalogue().exportLanguageId(), Russian);
        QCOMPARE(f.w().catalogue().exportCountryId(), Russia);
        QCOMPARE(f.w().exportPage().Label4->text(), QStringLiteral("Русский"));
        QCOMPARE(f.w().catalogue().exportFontCharset(), 161);
    }

    // Kept: the show handler keeps the chosen ids.
    void showAgainKeepsKeptIds() {
        UiFixture f;
        // Both ids are given because a kept language without a country would be replaced at the
        // start.
        writeSettingsFile(f.settingsPath(), demoBuiltString(), 1, Russian, Russia);
        f.start();
        chooseLanguage(f, English);
        f.w().hide();
        f.w().show();
        QCOMPARE(f.w().catalogue().exportLanguageId(), English);
        QCOMPARE(f.w().exportPage().Label4->text(), QStringLiteral("English"));
        // Only the language was chosen, so the country id is still the one from the settings. Its
        // label reads in English because the name is looked up again in the new language.
        QCOMPARE(f.w().exportPage().Label5->text(), QStringLiteral("Russia"));
    }

    // An empty user-settings table still connects; no names, the ids stay 0.
    void emptyUserSettingsStillConnects() {
        UiFixture f;
        // The rows go but the table stays, so its query succeeds with no result.
        const QString cs = changedDemoCatalogue(f.folder.path(), {QStringLiteral("DELETE FROM TOF_USER_SETTINGS")});
        writeSettingsFile(f.settingsPath(), cs);
        f.start();
        QVERIFY(f.w().catalogue().connected());
        QCOMPARE(f.w().catalogue().exportLanguageId(), 0);
        QCOMPARE(f.w().catalogue().exportCountryId(), 0);
        QCOMPARE(f.page().Edit20->text(), QString());
        QCOMPARE(f.w().exportPage().Label4->text(), QStringLiteral("-----"));
        // This is 0 and not 255, so having no language is not treated like a language whose code
        // page is empty.
        QCOMPARE(f.w().catalogue().exportFontCharset(), 0);
        QVERIFY(f.verifyPrompts());
    }

    // A catalogue without the localisation tables is no catalogue: the start stays not connected.
    void missingTablesFailTheStart() {
        UiFixture f;
        // Unlike the emptied table above, a dropped one makes its query fail, and that must end
        // the connection.
        const QString cs = changedDemoCatalogue(f.folder.path(), {QStringLiteral("DROP TABLE TOF_USER_SETTINGS")});
        writeSettingsFile(f.settingsPath(), cs);
        f.start();
        QVERIFY(!f.w().catalogue().connected());
        QVERIFY(f.verifyPrompts());
    }
};

TARVELO_TEST_MAIN(TestGuiLocalisation)
} // namespace gui_localisation
#include "TestGuiLocalisation.moc"
