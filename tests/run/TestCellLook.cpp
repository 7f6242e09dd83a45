/*
 * Checks how the text of a cell is turned into its displayed form, and how the settings for that
 * are kept in an ini file. The format rows run one settings set over raw bytes and compare the
 * exact result; later cases check that criteria and cross-code cells each use their own set. The
 * settings cases point the program folder at a temporary one, then load or save there and compare
 * whole objects or the file's bytes.
 */
#include "export/LabelledValueText.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "run/CellLook.h"

#include "TestMain.h"
#include "TestSupport.h"

#include <QtTest>

namespace cell_look {

namespace {
// Only the switch is changed, so the start, end, name-value and line-feed texts remain the HTML
// table defaults.
CellLookSettings ownLook() {
    CellLookSettings s;
    s.ownLook = true;
    return s;
}
CellLookSettings withCode(const QString& lineFeedText, const QString& code) {
    CellLookSettings s = ownLook();
    s.lineFeedText = lineFeedText;
    s.lineFeedCode = code;
    return s;
}
} // namespace

// The case travels as a single test column; empty braces for the look mean default settings, with
// the own look off.
struct FormatCase {
    CellLookSettings look;
    QByteArray in;
    QByteArray out;
};

class TestCellLook : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void formattersUseTheirOwnSet();
    void labelledValueText();
    void settingsDefaultsWhenMissing();
    void settingsSurviveARestart();
    void settingsFileForm();
};

// Rows go from the default look through the own look to the choice of line-feed replacement, where
// a text that is not blank wins, then a code from 1 to 255, and otherwise the line feed stays.
void TestCellLook::format_data() {
    QTest::addColumn<FormatCase>("c");
    const QByteArray two = "A[=>]1\nB[=>]2\n";
    // clang-format off
    QTest::addRow("default look drops only the last line feed") << FormatCase{{}, two, "A[=>]1\nB[=>]2"};
    QTest::addRow("default look trims blanks and controls") << FormatCase{{}, " \t\r\nA[=>]1\n \r\n", "A[=>]1"};
    QTest::addRow("default look, empty cell") << FormatCase{{}, "", ""};
    // The last line feed is trimmed before replacing, or the table would end in an extra empty
    // row. The inner one becomes the row break and each [=>] the cell break.
    QTest::addRow("own look, design defaults: HTML table")
        << FormatCase{ownLook(), two, "<table><tr><td>A</td><td>1</td></tr><tr><td>B</td><td>2</td></tr></table>"};
    QTest::addRow("own look, empty cell: start and end only")
        << FormatCase{ownLook(), "", "<table><tr><td></td></tr></table>"};
    QTest::addRow("own look, blank cell: start and end only")
        << FormatCase{ownLook(), " \n ", "<table><tr><td></td></tr></table>"};
    // Code 60 is the character "<", so the line feed between 1 and B turns into "1<B".
    QTest::addRow("line-feed text blank, code 60") << FormatCase{withCode("", "60"), two,
        "<table><tr><td>A</td><td>1<B</td><td>2</td></tr></table>"};
    QTest::addRow("line-feed text of blanks counts as blank") << FormatCase{withCode("   ", "60"), "a\nb", "<table><tr><td>a<b</td></tr></table>"};
    // Blanks matter only in deciding whether the text is blank; a text that is used keeps its
    // outer blanks.
    QTest::addRow("line-feed text used untrimmed") << FormatCase{withCode(" <br> ", "60"), "a\nb", "<table><tr><td>a <br> b</td></tr></table>"};
    QTest::addRow("code with leading blanks") << FormatCase{withCode("", " 59"), "a\nb", "<table><tr><td>a;b</td></tr></table>"};
    // The literal is split after the escape because "b" is also a hex digit and would be read as
    // part of it.
    QTest::addRow("code 255 is a byte of the code page") << FormatCase{withCode("", "255"), "a\nb", "<table><tr><td>a\xFF" "b</td></tr></table>"};
    QTest::addRow("code 1 is the lowest") << FormatCase{withCode("", "1"), "a\nb", "<table><tr><td>a\x01" "b</td></tr></table>"};
    // From here to the row with eleven digits, a code that is not a whole number from 1 to 255 is
    // ignored as a whole: 60x is not read as 60.
    QTest::addRow("code not a number: line feeds stay") << FormatCase{withCode("", "abc"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("code empty: line feeds stay") << FormatCase{withCode("", ""), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("code 0: line feeds stay") << FormatCase{withCode("", "0"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("code 256: line feeds stay") << FormatCase{withCode("", "256"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("code -10: line feeds stay") << FormatCase{withCode("", "-10"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("code 60 with trailing text: line feeds stay") << FormatCase{withCode("", "60x"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    // The number does not fit in 32 bits, so it must be refused rather than wrapped into some
    // smaller code.
    QTest::addRow("code 99999999999: line feeds stay") << FormatCase{withCode("", "99999999999"), "a\nb", "<table><tr><td>a\nb</td></tr></table>"};
    QTest::addRow("text wins over the code") << FormatCase{withCode("|", "60"), "a\nb", "<table><tr><td>a|b</td></tr></table>"};
    // clang-format on
    CellLookSettings marker = ownLook();
    // Each marker in the cell is replaced, not just the first: x[=>]y[=>]z gives x: y: z. The
    // cleared end text adds nothing.
    marker.nameValueText = QStringLiteral(": ");
    marker.startText = QStringLiteral("  <ul>");
    marker.endText.clear();
    QTest::addRow("own marker text, start text keeps its blanks") << FormatCase{marker, "x[=>]y[=>]z", "  <ul>x: y: z"};
    // The cell bytes are already in the Cyrillic code page and pass through as they are, while the
    // Unicode start text is converted to it: its first letter becomes the byte C0.
    CellLookSettings cyr = ownLook();
    cyr.startText = QString::fromUtf8("Адрес:");
    cyr.endText = QStringLiteral(".");
    QTest::addRow("own texts go into the code page")
        << FormatCase{cyr, "\xC3\xEE\xF0\xEE\xE4", "\xC0\xE4\xF0\xE5\xF1:\xC3\xEE\xF0\xEE\xE4."};
    CellLookSettings plain; // the default look ignores every own text
    plain.nameValueText = QStringLiteral("X");
    plain.startText = QStringLiteral("S");
    QTest::addRow("default look ignores own texts") << FormatCase{plain, "a[=>]b\n", "a[=>]b"};
}

void TestCellLook::format() {
    QFETCH(FormatCase, c);
    QCOMPARE(c.look.format(c.in), c.out);
}

// The two start texts differ, so a formatter that took the other set would show the wrong prefix.
// Both the byte and the QString forms are called.
void TestCellLook::formattersUseTheirOwnSet() {
    CellLook look;
    look.criteria = ownLook();
    look.criteria.startText = QStringLiteral("[C]");
    look.cross = ownLook();
    look.cross.startText = QStringLiteral("[X]");
    look.cross.nameValueText = QStringLiteral(" ");
    QCOMPARE(look.FormatCriteriaCell(QByteArray("a[=>]1\n")), QByteArray("[C]a</td><td>1</td></tr></table>"));
    QCOMPARE(look.FormatCrossCodeCell(QByteArray("BOSCH[=>]0 986")), QByteArray("[X]BOSCH 0 986</td></tr></table>"));
    QCOMPARE(look.FormatCrossCodeCell(QStringLiteral("A[=>]1")), QStringLiteral("[X]A 1</td></tr></table>"));
    // Switching the cross set back to the default look must leave the criteria set as it was,
    // which the last comparison checks.
    look.cross.ownLook = false;
    QCOMPARE(look.FormatCrossCodeCell(QByteArray("BOSCH[=>]0 986\n")), QByteArray("BOSCH[=>]0 986"));
    QCOMPARE(look.FormatCriteriaCell(QStringLiteral("a[=>]1")), QStringLiteral("[C]a</td><td>1</td></tr></table>"));
}

// A label and its value are joined as given and closed with a line feed. The blank test drops the
// Street2 and City1 lines whole but does not trim the value it keeps; plain add writes the Fax
// line even with no value.
void TestCellLook::labelledValueText() {
    LabelledValueText t;
    QVERIFY(t.isEmpty());
    t.addUnlessBlank(QStringLiteral("Street1[=>]"), QStringLiteral(" Main st. 1 "));
    t.addUnlessBlank(QStringLiteral("Street2[=>]"), QStringLiteral(" \t "));
    t.addUnlessBlank(QStringLiteral("City1[=>]"), QString());
    t.add(QStringLiteral("Fax[=>]"), QString());
    QCOMPARE(t.text(), QStringLiteral("Street1[=>] Main st. 1 \nFax[=>]\n"));
}

void TestCellLook::settingsDefaultsWhenMissing() {
    TempProgramFolder folder;
    ProgramFolder::setOverride(folder.path());
    // A file with the sections only partly there: what is missing takes the design defaults.
    QVERIFY(writeBytes(folder.file("SetAdminDorventa.ini"),
                       "[DISPLAYTEXTDATA_CRITERIA]\r\nCheck1=0\r\nEdit3=60\r\n[DISPLAYTEXTDATA_CROSS]\r\n"
                       "Edit4=\"<p>\"\r\n"));
    // Check1 is the reverse of ownLook: 0 turns the own look on. Edit3 is the line-feed code and
    // Edit4 the start text, whose quotes are not part of the value.
    const CellLook look = CellLook::load();
    CellLook expected;
    expected.criteria.ownLook = true;
    expected.criteria.lineFeedCode = QStringLiteral("60");
    expected.cross.startText = QStringLiteral("<p>");
    QCOMPARE(look, expected);
    // With no file at all, loading gives the same object as a default-constructed one.
    QVERIFY(QFile::remove(folder.file("SetAdminDorventa.ini")));
    QCOMPARE(CellLook::load(), CellLook());
    ProgramFolder::setOverride(QString());
}

void TestCellLook::settingsSurviveARestart() {
    TempProgramFolder folder;
    ProgramFolder::setOverride(folder.path());
    CellLook look;
    look.criteria.ownLook = true;
    // Outer blanks and inner quotes are the parts of a value that an ini file loses most easily.
    look.criteria.startText = QStringLiteral("   <table class=\"c\">");
    look.criteria.endText = QStringLiteral("</table>  ");
    // An emptied text has to come back empty; taking it for a missing key would bring back the
    // default row break.
    look.criteria.lineFeedText = QString();
    look.criteria.lineFeedCode = QStringLiteral("60");
    look.cross.nameValueText = QStringLiteral(" ");
    look.cross.lineFeedText = QString::fromUtf8(" ; ");
    QVERIFY(look.save());
    QCOMPARE(CellLook::load(), look);
    ProgramFolder::setOverride(QString());
}

void TestCellLook::settingsFileForm() {
    TempProgramFolder folder;
    ProgramFolder::setOverride(folder.path());
    // A section that belongs to something else is there first and must still be there, unchanged,
    // after the save.
    QVERIFY(writeBytes(folder.file("SetAdminDorventa.ini"), "[OTHER]\r\nKey=1\r\n"));
    CellLook look;
    look.cross.ownLook = true;
    look.cross.lineFeedCode = QStringLiteral("60");
    QVERIFY(look.save());
    // Compared byte for byte: both sections are written in full, defaults included, with a blank
    // line before each. Texts are quoted to keep their blanks and codes are not. Edit1 to Edit5
    // are the name-value text, line-feed text, line-feed code, start text and end text.
    QCOMPARE(
        readBytes(folder.file("SetAdminDorventa.ini")),
        QByteArray("[OTHER]\r\nKey=1\r\n\r\n"
                   "[DISPLAYTEXTDATA_CRITERIA]\r\nCheck1=1\r\nEdit1=\"</td><td>\"\r\nEdit2=\"</td></tr><tr><td>\"\r\n"
                   "Edit3=\r\nEdit4=\"<table><tr><td>\"\r\nEdit5=\"</td></tr></table>\"\r\n\r\n"
                   "[DISPLAYTEXTDATA_CROSS]\r\nCheck1=0\r\nEdit1=\"</td><td>\"\r\nEdit2=\"</td></tr><tr><td>\"\r\n"
                   "Edit3=60\r\nEdit4=\"<table><tr><td>\"\r\nEdit5=\"</td></tr></table>\"\r\n"));
    // The override outlasts this function, so it is cleared for whatever looks up the program
    // folder next.
    ProgramFolder::setOverride(QString());
}

TARVELO_TEST_GUILESS_MAIN(TestCellLook)
} // namespace cell_look
#include "TestCellLook.moc"
