/*
 * Checks the form that edits how criteria and cross-code cells look, from its controls through a
 * shared CellLook to the formatted bytes, and through the settings file to the next start. A form
 * writes its edits into the CellLook it was given, and the tests format a cell with that same
 * object, so there is no apply step in between. Closing the form saves the settings and building a
 * new one reads them. The temporary program folder or the main window fixture therefore has to
 * exist before the form does.
 */
#include "../main/MainWindowFixture.h"

#include "TestMain.h"

#include "export/ui/DataForExportPage.h"
#include "export/ui/TForm4.h"
#include "run/CellLook.h"

#include <QtTest>

namespace gui_t_form4 {

namespace {
// The raw form of a cell: name, the [=>] mark and value, each entry closed by a line feed, the
// last one too.
const QByteArray TwoEntries = "A[=>]1\nB[=>]2\n";
}

class TestGuiTForm4 : public QObject {
    Q_OBJECT
private slots:
    void designDefaultsWithoutSettingsFile();
    void editsCountForTheNextCell();
    void leadingBlanksSurviveARestart();
    void readsTheWindowsSettingsFile();
    void openedByTheMainWindowWhichItDisables();
};

void TestGuiTForm4::designDefaultsWithoutSettingsFile() {
    TempProgramFolder folder;
    CellLook look;
    TForm4 f(look);
    QVERIFY(f.RadioButton1->isChecked());
    QVERIFY(f.RadioButton4->isChecked());
    QCOMPARE(f.look(), CellLook());
    QCOMPARE(f.Edit9->text(), QString());
    // The table texts are filled in even while the plain look is chosen, so switching to
    // RadioButton2 gives a usable table at once.
    QCOMPARE(f.Edit3->text(), QStringLiteral("<table><tr><td>"));
    // Default look: entries come out as they are, without the last line feed.
    QCOMPARE(look.FormatCriteriaCell(TwoEntries), QByteArray("A[=>]1\nB[=>]2"));
    QCOMPARE(look.FormatCrossCodeCell(QByteArray("X[=>]1\n")), QByteArray("X[=>]1"));
    QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.windowTitle(), QStringLiteral("Edit the look of data for the criteria and cross-reference codes"));
}

void TestGuiTForm4::editsCountForTheNextCell() {
    TempProgramFolder folder;
    CellLook look;
    TForm4 f(look);
    f.RadioButton2->setChecked(true);
    // The opening text, then A, the name-value text, 1, the text between entries, B and 2, then
    // the closing text. The final line feed of the input adds no empty third row.
    QCOMPARE(look.FormatCriteriaCell(TwoEntries),
             QByteArray("<table><tr><td>A</td><td>1</td></tr><tr><td>B</td><td>2</td></tr></table>"));
    // Edit2 holds the text between entries. With it empty, the line feed between them is replaced
    // by the byte whose number is in Edit9, here 60, which is '<', giving "1<B".
    f.Edit2->clear();
    f.Edit9->setText(QStringLiteral("60"));
    QCOMPARE(look.FormatCriteriaCell(TwoEntries),
             QByteArray("<table><tr><td>A</td><td>1<B</td><td>2</td></tr></table>"));
    f.Edit9->setText(QStringLiteral("256")); // outside a byte: the line feeds stay
    QCOMPARE(look.FormatCriteriaCell(TwoEntries),
             QByteArray("<table><tr><td>A</td><td>1\nB</td><td>2</td></tr></table>"));
    // The cross-code tab is a set of its own.
    QCOMPARE(look.FormatCrossCodeCell(QByteArray()), QByteArray());
    f.RadioButton3->setChecked(true);
    QVERIFY(!f.RadioButton4->isChecked());
    // An empty cell stays empty in the plain look, but the table look still puts the opening and
    // closing texts around nothing.
    QCOMPARE(look.FormatCrossCodeCell(QByteArray()), QByteArray("<table><tr><td></td></tr></table>"));
    f.Edit7->setText(QStringLiteral("<ul><li>"));
    f.Edit5->setText(QStringLiteral("</li><li>"));
    f.Edit8->setText(QStringLiteral(" "));
    f.Edit10->setText(QStringLiteral("</li></ul>"));
    // The input has no final line feed this time, and the last entry must still be closed
    // properly. The blank inside "0 986" belongs to the value and stays.
    QCOMPARE(look.FormatCrossCodeCell(QByteArray("BOSCH[=>]0 986\nFEBI[=>]123")),
             QByteArray("<ul><li>BOSCH 0 986</li><li>FEBI 123</li></ul>"));

    // A second window edits the look it was given, not this one.
    CellLook other;
    TForm4 second(other);
    second.Edit8->setText(QStringLiteral("|"));
    QCOMPARE(other.cross.nameValueText, QStringLiteral("|"));
    // The form's own view and the caller's object must agree after all these edits, and the second
    // form must not have changed either.
    QCOMPARE(look, f.look());
    QCOMPARE(look.cross.nameValueText, QStringLiteral(" "));
}

void TestGuiTForm4::leadingBlanksSurviveARestart() {
    TempProgramFolder folder;
    {
        CellLook look;
        TForm4 f(look);
        f.show();
        f.RadioButton2->setChecked(true);
        f.Edit3->setText(QStringLiteral("   <table border=1><tr><td>"));
        f.Edit4->setText(QStringLiteral("</td></tr></table>  "));
        f.Edit2->setText(QStringLiteral(" "));
        f.Edit9->setText(QStringLiteral("60"));
        f.RadioButton3->setChecked(true);
        f.Edit8->setText(QStringLiteral(" = "));
        // Closing writes the settings file. The block then ends the form and its look, so the
        // second half can get its values from nowhere but the file.
        QVERIFY(f.close());
    }
    const QByteArray file = readBytes(folder.file(QStringLiteral("SetAdminDorventa.ini")));
    QVERIFY2(file.contains("[DISPLAYTEXTDATA_CRITERIA]\r\nCheck1=0\r\n"), file.constData());
    // Texts are written in quotes, which is what keeps their outer blanks through a restart; the
    // byte number stands without them. The key numbers are the file's own: Edit3 here is the
    // form's Edit9, and Edit4 is its Edit3.
    QVERIFY(file.contains("Edit2=\" \"\r\nEdit3=60\r\nEdit4=\"   <table border=1><tr><td>\"\r\n"));
    QVERIFY(file.contains("[DISPLAYTEXTDATA_CROSS]\r\nCheck1=0\r\nEdit1=\" = \"\r\n"));

    CellLook look; // the next start
    TForm4 again(look);
    QVERIFY(again.RadioButton2->isChecked());
    QVERIFY(!again.RadioButton1->isChecked());
    QCOMPARE(again.Edit3->text(), QStringLiteral("   <table border=1><tr><td>"));
    QCOMPARE(again.Edit4->text(), QStringLiteral("</td></tr></table>  "));
    QCOMPARE(again.Edit2->text(), QStringLiteral(" "));
    QCOMPARE(again.Edit8->text(), QStringLiteral(" = "));
    QVERIFY(again.RadioButton3->isChecked());
    // A single blank between entries counts as empty, so byte 60 is used here as well and gives
    // "1<B".
    QCOMPARE(look.FormatCriteriaCell(TwoEntries),
             QByteArray("   <table border=1><tr><td>A</td><td>1<B</td><td>2</td></tr></table>  "));
}

void TestGuiTForm4::readsTheWindowsSettingsFile() {
    TempProgramFolder folder;
    // The criteria section is left out on purpose: that half must fall back to its design default,
    // RadioButton1, while the cross half follows the file.
    QVERIFY(writeBytes(folder.file(QStringLiteral("SetAdminDorventa.ini")),
                       "[DISPLAYTEXTDATA_CROSS]\r\nCheck1=0\r\nEdit1=\" \"\r\nEdit2=\"\"\r\nEdit3=44\r\n"
                       "Edit4=\"\"\r\nEdit5=\"\"\r\n"));
    CellLook look;
    TForm4 f(look);
    QVERIFY(f.RadioButton1->isChecked());
    QVERIFY(f.RadioButton3->isChecked());
    QCOMPARE(f.Edit6->text(), QStringLiteral("44"));
    // The blank from Edit1 joins name and value, and byte 44, a comma, replaces the line feed
    // between the entries. The last line feed is dropped, so no comma follows "B 2".
    QCOMPARE(look.FormatCrossCodeCell(QByteArray("A[=>]1\nB[=>]2\n")), QByteArray("A 1,B 2"));
}

void TestGuiTForm4::openedByTheMainWindowWhichItDisables() {
    MainWindowFixture fx;
    auto w = fx.firstStart();
    w->show();
    // Declared after the fixture and the main window, so the form is destroyed before both and
    // before the look it edits.
    TForm4 f(fx.state.look);
    f.attachTo(*w);
    QVERIFY(!f.isVisible());
    QToolButton* button = w->control<QToolButton>(QStringLiteral("SpeedButton343"));
    QVERIFY(button);
    button->click();
    QVERIFY(f.isVisible());
    QVERIFY(!w->isEnabled());
    // The form must not be disabled along with the main window, or the user could work in neither
    // and couldn't close the form to get back.
    QVERIFY(f.isEnabled());
    QVERIFY(f.close());
    QVERIFY(w->isEnabled());
    QVERIFY(QFile::exists(fx.settingsPath()));
    QVERIFY(fx.prompter.verify());
}

TARVELO_TEST_MAIN(TestGuiTForm4)
} // namespace gui_t_form4
#include "TestGuiTForm4.moc"
