/*
 * Checks that IniFile reads a settings file in the Windows INI format and changes it with as
 * little effect on its other bytes as possible. The reading tests load the shared fixture in
 * place, while the tests that edit it work on a fresh copy and compare the saved bytes with the
 * fixture's own bytes after the same edit. Smaller files written by the tests themselves cover
 * number forms, counts, line ends, long values and text outside windows-1251. The usual order is
 * load, then read or write in memory, then save, since edits reach the disk only with the save.
 * The last test makes saving fail in several ways and expects an error with the old file still
 * whole.
 */
#include "platform/IniFile.h"

#include "SmallDisk.h"
#include "TestMain.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <unistd.h>

namespace ini_file {

namespace {

// The macro must expand to a string literal, because it is joined with the file name at compile
// time. Tests that save work on a copy, as this file is also the reference for the expected bytes.
const QString kFixture = QStringLiteral(TARVELO_TEST_DATA "/windows-settings.ini");

// Reads the disk on each call, so a caller may edit the returned bytes to build its expected
// result.
QByteArray fixtureBytes() { return readBytes(kFixture); }

// The fixture with one whole line (without its CRLF) swapped for another.
QByteArray withLine(const QByteArray& oldLine, const QByteArray& newLine) {
    // The search takes in the CRLF on both sides, so a line that merely begins or ends with the
    // same text does not match. The first line of the file has no CRLF before it and cannot be
    // swapped this way.
    QByteArray bytes = fixtureBytes();
    const qsizetype at = bytes.indexOf("\r\n" + oldLine + "\r\n");
    Q_ASSERT(at >= 0);
    // Skips the two bytes of the leading CRLF, so both line ends stay and only the text between
    // them is replaced.
    bytes.replace(at + 2, oldLine.size(), newLine);
    return bytes;
}

} // namespace

// Qt Test runs each test slot once per row of the slot named the same with _data. The temporary
// folder lives as long as the test object, so files in it outlast a single row; tests therefore
// overwrite or remove their file before they use it.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A copy in a folder of its own, so a leftover temporary file would show.
    QString copyOfFixture() {
        const QString folder = m_dir.filePath(QStringLiteral("edit"));
        // The folder has a fixed name and is used again by each caller. Without emptying it, a
        // file left by an earlier test would be blamed on the current one.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/SetAdminDorventa.ini");
        writeBytes(path, fixtureBytes());
        return path;
    }

private slots:
    // Rows that expect "(default)" claim that the key does not exist, as the test passes that text
    // as the default.
    void readsWindowsFile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString P = QStringLiteral("PREVIOUS_SETTINGS");
        // The value ends with a double quote but does not start with one, so there is no enclosing
        // pair to remove.
        QTest::addRow("connection string, quote inside kept")
            << "SET_QVR" << "CONNECTIONSTRING"
            << "Provider=MSDASQL.1;Persist Security Info=False;Extended "
               "Properties=\"Driver={SQLite3};Database=D:\\CATALOGUE\\2013\\tof.db;UID=tecdoc\"";
        QTest::addRow("windows path") << "SET_QVR" << "PATH_TOF_DSN" << "C:\\Program Files\\Catalogue\\tof.dsn";
        QTest::addRow("section asked in another case") << "setconvert" << "path_irfanview"
                                                       << "C:\\Program Files\\IrfanView\\i_view32.exe";
        // The file spells this key tablecars_check2, so the lookup has to ignore case for keys as
        // it does for sections.
        QTest::addRow("key written in another case") << P << "TableCars_Check2" << "0";
        QTest::addRow("lone backslash") << P << "MainTableParts_Edit2" << "\\";
        QTest::addRow("backquote") << P << "PageSQLscript_Edit1" << "`";
        QTest::addRow("one apostrophe stays") << P << "PageSQLscript_Edit2" << "'";
        // The C++ literal stands for backslash, r, backslash, n. Reading must not turn them into a
        // line break.
        QTest::addRow("four characters \\r\\n") << P << "PageSQLscript_Edit5" << "\\r\\n";
        QTest::addRow("cyrillic") << P << "CreatorPage_P1P1_NamePage" << QString::fromUtf8("Каталог запчастей");
        QTest::addRow("double quotes removed") << P << "CreatorPage_P1P2_NameLabelOfModelCar"
                                               << QString::fromUtf8("Модель автомобиля");
        // Blanks around the value are trimmed before the quotes come off, otherwise the blank
        // after the semicolon would be lost. The semicolon does not start a comment here either.
        QTest::addRow("single quotes removed, blank inside kept") << P << "CreatorPage_P3P4_Separator4" << "; ";
        // Quotes are removed only as a matching pair; a double quote at the start and an
        // apostrophe at the end are both part of the text.
        QTest::addRow("unlike quotes stay") << P << "CreatorPage_P3P1_NameLabelOfEan" << "\"EAN'";
        QTest::addRow("padded key and value") << P << "CreatorPage_P4_ChangeBrandOfCar"
                                              << QString::fromUtf8("Сменить марку");
        QTest::addRow("cyrillic path") << P << "TableUsedPartsForCars_PathPricelist1"
                                       << QString::fromUtf8("D:\\Прайсы\\price 1.csv");
        QTest::addRow("network path") << P << "TableUsedPartsForCars_PathPricelist2" << "\\\\server\\share\\price.csv";
        QTest::addRow("unknown section") << "WindowPlacement" << "Option" << "on";
        QTest::addRow("missing key gives default") << P << "NoSuchKey" << "(default)";
        QTest::addRow("missing section gives default") << "NO_SECTION" << "Option" << "(default)";
        // Asks for the text of a whole comment line as if it were a key, which would succeed if
        // such lines were stored as keys.
        QTest::addRow("comment line is no key") << "WindowPlacement" << "; written by a later version" << "(default)";
        QTest::addRow("line without '=' is no key") << "WindowPlacement" << "Option without value" << "(default)";
    }
    void readsWindowsFile() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        IniFile ini(kFixture);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(section, key, QStringLiteral("(default)")), expected);
    }

    void readsNumbers_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // The default is 5 in all rows, a value no row has in the file, so a result of 5 means
        // that the text was refused or the key is missing.
        QTest::addColumn<int>("def");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("expectedBool"); // readBool with def != 0
        QTest::addRow("one") << "PREVIOUS_SETTINGS" << "TableCars_Check1" << 5 << 1 << true;
        QTest::addRow("zero, key in another case") << "PREVIOUS_SETTINGS" << "TableCars_Check2" << 5 << 0 << false;
        // Any number other than zero counts as true, not just 1.
        QTest::addRow("minus one ticks") << "PREVIOUS_SETTINGS" << "TableCars_Check3" << 5 << -1 << true;
        QTest::addRow("decimal") << "PREVIOUS_SETTINGS" << "TableCars_Edit1" << 5 << 1000000 << true;
        QTest::addRow("0x hex") << "SETLOCALIZATION" << "USSLNGID" << 5 << 16 << true;
        // The file holds $F4, which is 15 * 16 + 4 = 244.
        QTest::addRow("$ hex") << "SETLOCALIZATION" << "USSCOUID" << 5 << 244 << true;
        QTest::addRow("text gives default") << "PREVIOUS_SETTINGS" << "CreatorPage_P3P1_Sort" << 5 << 5 << true;
        QTest::addRow("path gives default") << "SET_QVR" << "PATH_TOF_DSN" << 5 << 5 << true;
        QTest::addRow("missing gives default") << "PREVIOUS_SETTINGS" << "NoSuchKey" << 5 << 5 << true;
    }
    void readsNumbers() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, def);
        QFETCH(int, expected);
        QFETCH(bool, expectedBool);
        IniFile ini(kFixture);
        QVERIFY(ini.load());
        QCOMPARE(ini.readInteger(section, key, def), expected);
        QCOMPARE(ini.readBool(section, key, true), expectedBool);
    }

    // Covers what counts as an integer: an optional sign with decimal digits, or hex digits after
    // 0x or $. The whole text must fit the form; a valid beginning is not enough.
    void integerForms_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected"); // -7 stands for the default
        QTest::addRow("plus sign") << QByteArray("+12") << 12;
        QTest::addRow("negative") << QByteArray("-12") << -12;
        // Written as a subtraction because 2147483648 does not fit an int, so the plain literal
        // would have a wider type than the int column takes.
        QTest::addRow("smallest int") << QByteArray("-2147483648") << int(-2147483647 - 1);
        // One above the largest int. A decimal number out of range gives the default and does not
        // wrap, unlike the hex form below.
        QTest::addRow("too large") << QByteArray("2147483648") << -7;
        QTest::addRow("upper-case 0X") << QByteArray("0XfF") << 255;
        // Eight hex digits fill the 32 bits of an int, and with all bits set they read as -1. A
        // ninth digit, as in the next row, no longer fits and gives the default.
        QTest::addRow("eight hex digits wrap") << QByteArray("$FFFFFFFF") << -1;
        QTest::addRow("nine hex digits") << QByteArray("$100000000") << -7;
        QTest::addRow("prefix only") << QByteArray("0x") << -7;
        QTest::addRow("dollar only") << QByteArray("$") << -7;
        QTest::addRow("hex digits without prefix") << QByteArray("1F") << -7;
        QTest::addRow("trailing text") << QByteArray("12abc") << -7;
        QTest::addRow("blank inside") << QByteArray("1 2") << -7;
        QTest::addRow("padded") << QByteArray("  42  ") << 42;
        // Enclosing quotes are removed before the number is parsed, as they are for text.
        QTest::addRow("quoted") << QByteArray("'42'") << 42;
        QTest::addRow("empty") << QByteArray("") << -7;
    }
    void integerForms() {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        const QString path = m_dir.filePath(QStringLiteral("numbers.ini"));
        QVERIFY(writeBytes(path, "[S]\r\nK=" + text + "\r\n"));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), -7), expected);
    }

    // A list's count reads no further than the keys of its section: a count of two billion in a
    // file of a few keys must not make its reader look up two billion items.
    void countIsBoundByTheSection_data() {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("expected");
        QTest::addRow("within the keys") << QByteArray("2") << 2;
        QTest::addRow("more than the items, within the keys") << QByteArray("4") << 4;
        // Section L has five keys: CountList itself, two Item# and two CheckItem#. The note, the
        // blank line and the key of section M do not count, so the bound is 5.
        QTest::addRow("largest int") << QByteArray("2147483647") << 5;
        QTest::addRow("negative") << QByteArray("-3") << 0;
        QTest::addRow("not a number gives the default") << QByteArray("x") << 1;
    }
    void countIsBoundByTheSection() {
        QFETCH(QByteArray, count);
        QFETCH(int, expected);
        const QString path = m_dir.filePath(QStringLiteral("count.ini"));
        QVERIFY(writeBytes(path, "[L]\r\nCountList=" + count + "\r\nItem#0=a\r\nItem#1=b\r\n; note\r\n\r\n"
                                 "CheckItem#0=1\r\nCheckItem#1=0\r\n[M]\r\nX=1\r\n"));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readCount(QStringLiteral("L"), QStringLiteral("CountList"), 1), expected);
        // A section that does not exist has no keys, so even the default of 3 is brought down to
        // 0.
        QCOMPARE(ini.readCount(QStringLiteral("none"), QStringLiteral("CountList"), 3), 0);
    }

    void longValueIsCut() {
        const QString path = m_dir.filePath(QStringLiteral("long.ini"));
        // K is 3002 characters with its quotes. The cut to 2047 comes after they are removed, or
        // the result would start with a quote. L has exactly 2047 characters and must stay whole,
        // which fixes the limit from below.
        QVERIFY(writeBytes(path, "[S]\r\nK=\"" + QByteArray(3000, 'x') + "\"\r\nL=" + QByteArray(2047, 'y') + "\r\n"));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QString(2047, QLatin1Char('x')));
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("L")), QString(2047, QLatin1Char('y')));
    }

    void listsSectionsAndKeys() {
        IniFile ini(kFixture);
        QVERIFY(ini.load());
        // Sections come in file order and in the spelling of the file, not in that of the caller.
        QCOMPARE(ini.sections(), QStringList({"SET_QVR", "SETCONVERT", "SetLocalization", "PREVIOUS_SETTINGS",
                                              "WindowPlacement"}));
        // The section is found in any case, yet the keys are returned as the file spells them,
        // mixed case included.
        QCOMPARE(ini.keys(QStringLiteral("setlocalization")), QStringList({"SAVESETTING", "usslngid", "USSCOUID"}));
        // This section also holds a comment and a line without '=', and neither may be listed as a
        // key.
        QCOMPARE(ini.keys(QStringLiteral("WindowPlacement")), QStringList({"Option"}));
        QVERIFY(ini.hasSection(QStringLiteral("windowplacement")));
        QVERIFY(ini.hasKey(QStringLiteral("previous_settings"), QStringLiteral("CREATORPAGE_P4_CHANGEBRANDOFCAR")));
        // The key exists, but in PREVIOUS_SETTINGS; a lookup must not reach into another section.
        QVERIFY(!ini.hasKey(QStringLiteral("SET_QVR"), QStringLiteral("TableCars_Check1")));
    }

    // Changing one key rewrites that line only; every other byte of the file stays.
    void changesOneLineOnly_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("oldLine");
        QTest::addColumn<QByteArray>("newLine");
        QTest::addRow("number") << "PREVIOUS_SETTINGS" << "TableCars_Edit1" << "500"
                                << QByteArray("TableCars_Edit1=1000000") << QByteArray("TableCars_Edit1=500");
        // The value is replaced as text: 0x10 becomes 16 though both mean the same number. The key
        // keeps the lower case of the file, whatever the caller wrote.
        QTest::addRow("key keeps its case in the file")
            << "SETLOCALIZATION" << "USSLNGID" << "16" << QByteArray("usslngid=0x10") << QByteArray("usslngid=16");
        // A changed line is built anew as key=value, so the blanks and the tab around the old key
        // and value go.
        QTest::addRow("padded line written plainly")
            << "PREVIOUS_SETTINGS" << "CreatorPage_P4_ChangeBrandOfCar" << "X"
            << QByteArray("  CreatorPage_P4_ChangeBrandOfCar =   \xd1\xec\xe5\xed\xe8\xf2\xfc \xec\xe0\xf0\xea\xf3 \t ")
            << QByteArray("CreatorPage_P4_ChangeBrandOfCar=X");
        QTest::addRow("cyrillic in windows-1251")
            << "PREVIOUS_SETTINGS" << "CreatorPage_P1P1_NamePage" << QString::fromUtf8("Шины")
            << QByteArray("CreatorPage_P1P1_NamePage=\xca\xe0\xf2\xe0\xeb\xee\xe3 \xe7\xe0\xef\xf7\xe0\xf1\xf2\xe5\xe9")
            << QByteArray("CreatorPage_P1P1_NamePage=\xd8\xe8\xed\xfb");
        // The blanks at both ends are written as given, although a later read trims them.
        QTest::addRow("path written as it stands, never quoted")
            << "SETCONVERT" << "PATH_IRFANVIEW" << " C:\\Tools\\view.exe "
            << QByteArray("PATH_IRFANVIEW=C:\\Program Files\\IrfanView\\i_view32.exe")
            << QByteArray("PATH_IRFANVIEW= C:\\Tools\\view.exe ");
        // CR and LF each become one blank, so "\r\n" gives two and "\n" gives one. Written raw,
        // the breaks would end the value and open a section in the middle of it.
        QTest::addRow("line break written as a blank")
            << "PREVIOUS_SETTINGS" << "MainTableParts_Edit3" << "a\r\n[SET_QVR]\nb"
            << QByteArray("MainTableParts_Edit3=http://") << QByteArray("MainTableParts_Edit3=a  [SET_QVR] b");
        // The u with umlaut is missing from windows-1251, so the whole value is written as UTF-8''
        // followed by percent-encoded UTF-8. That takes in the blank (%20) and the Cyrillic letter
        // (%D0%96), though both exist in the code page; slashes and the dot stay readable.
        QTest::addRow("path outside the code page in plain ASCII")
            << "SETCONVERT" << "PATH_IRFANVIEW" << QString::fromUtf8("/opt/J\xc3\xbcrgen \xd0\x96/view.exe")
            << QByteArray("PATH_IRFANVIEW=C:\\Program Files\\IrfanView\\i_view32.exe")
            << QByteArray("PATH_IRFANVIEW=UTF-8''/opt/J%C3%BCrgen%20%D0%96/view.exe");
    }
    void changesOneLineOnly() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, oldLine);
        QFETCH(QByteArray, newLine);
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.writeString(section, key, value);
        QString error;
        QVERIFY2(ini.save(&error), qPrintable(error));
        QCOMPARE(readBytes(path), withLine(oldLine, newLine));
        // Hidden files are listed too, so a temporary file with a leading dot left beside the
        // settings would fail the test.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"SetAdminDorventa.ini"});
    }

    // Lines that reading passes over, such as comments, blank lines and lines without '=', must
    // come back as well.
    void unchangedFileIsWrittenBackAsItWas() {
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), fixtureBytes());
    }

    void writesBooleansAndIntegers() {
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.writeBool(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableCars_Check1"), false);
        ini.writeBool(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("TableCars_Check2"), true);
        ini.writeInteger(QStringLiteral("PREVIOUS_SETTINGS"), QStringLiteral("CreatorPage_P4_Charset"), -3);
        QVERIFY(ini.save());
        QByteArray expected = fixtureBytes();
        expected.replace("TableCars_Check1=1\r\n", "TableCars_Check1=0\r\n");
        // The caller asks for TableCars_Check2, but the line keeps the spelling it has in the
        // file.
        expected.replace("tablecars_check2=0\r\n", "tablecars_check2=1\r\n");
        expected.replace("CreatorPage_P4_Charset=32\r\n", "CreatorPage_P4_Charset=-3\r\n");
        QCOMPARE(readBytes(path), expected);
    }

    void appendsKeyToItsSection() {
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.writeString(QStringLiteral("setconvert"), QStringLiteral("NEW_KEY"), QStringLiteral("v"));
        ini.writeString(QStringLiteral("WindowPlacement"), QStringLiteral("Last"), QStringLiteral("w"));
        QVERIFY(ini.save());
        QByteArray expected = fixtureBytes();
        // The new key goes after the last key of the section, ahead of the blank line that parts
        // it from the next one.
        expected.replace("i_view32.exe\r\n\r\n", "i_view32.exe\r\nNEW_KEY=v\r\n\r\n");
        expected.append("Last=w\r\n");
        QCOMPARE(readBytes(path), expected);
        // The object still answers from memory after the save, without a new load, and finds the
        // added key in any case.
        QCOMPARE(ini.readString(QStringLiteral("SETCONVERT"), QStringLiteral("new_key")), QStringLiteral("v"));
    }

    void appendsMissingSectionAtEnd() {
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.writeString(QStringLiteral("CheckOfList_TntCheckListBox1"), QStringLiteral("Count"), QStringLiteral("2"));
        ini.writeString(QStringLiteral("CheckOfList_TntCheckListBox1"), QStringLiteral("Item1"), QStringLiteral("16"));
        QVERIFY(ini.save());
        // A blank line is put before the new section. The second write finds the section made by
        // the first, so there is one header with both keys below it.
        QCOMPARE(readBytes(path), fixtureBytes() + "\r\n[CheckOfList_TntCheckListBox1]\r\nCount=2\r\nItem1=16\r\n");
    }

    void erasesSectionAndKey() {
        const QString path = copyOfFixture();
        IniFile ini(path);
        QVERIFY(ini.load());
        ini.eraseSection(QStringLiteral("setlocalization"));
        ini.eraseKey(QStringLiteral("SET_QVR"), QStringLiteral("driver"));
        QVERIFY(!ini.hasSection(QStringLiteral("SETLOCALIZATION")));
        QVERIFY(ini.save());
        QByteArray expected = fixtureBytes();
        // The blank line after the section goes with it; otherwise two blank lines would be left
        // between its neighbours.
        expected.replace("[SetLocalization]\r\nSAVESETTING=1\r\nusslngid=0x10\r\nUSSCOUID=$F4\r\n\r\n", "");
        expected.replace("DRIVER=SQLite3\r\n", "");
        QCOMPARE(readBytes(path), expected);
    }

    void erasesEverySectionOfTheName() {
        const QString path = m_dir.filePath(QStringLiteral("twice.ini"));
        // [A] and [a] are one name to the reader. If only the first were erased, the last would
        // take its place and K would read 3 where it should be gone.
        QVERIFY(writeBytes(path, "[A]\r\nK=1\r\n[B]\r\nK=2\r\n[a]\r\nK=3\r\n"));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("1")); // first one counts
        ini.eraseSection(QStringLiteral("A"));
        QVERIFY(!ini.hasSection(QStringLiteral("A")));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), QByteArray("[B]\r\nK=2\r\n"));
    }

    void readsLfAndWritesCrLf() {
        const QString path = m_dir.filePath(QStringLiteral("unix.ini"));
        // Mixes LF and CRLF and leaves the last line open. Saving turns the line ends into CRLF.
        QVERIFY(writeBytes(path, "[S]\nA=1\nB=2\r\n[T]\nC=x"));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("B")), QStringLiteral("2"));
        QCOMPARE(ini.readString(QStringLiteral("T"), QStringLiteral("C")), QStringLiteral("x"));
        QVERIFY(ini.save());
        // The last line had no line end and keeps having none while it stays last.
        QCOMPARE(readBytes(path), QByteArray("[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=x"));
        // Now C=x is no longer the last line, so it gets the CRLF it lacked, and the added line
        // ends with one too.
        ini.writeString(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("y"));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), QByteArray("[S]\r\nA=1\r\nB=2\r\n[T]\r\nC=x\r\nD=y\r\n"));
    }

    void lastLineEndedByCrStays_data() {
        // Each row ends in a CR without its LF, once for each kind of line: key, blank and section
        // header. The CR has to be kept as the line end and must not become part of the text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("key line") << QByteArray("[S]\r\nA=1\r\nB=2\r");
        QTest::addRow("blank line") << QByteArray("[S]\r\nA=1\r\n\r");
        QTest::addRow("section line") << QByteArray("[S]\r\nA=1\r\n[T]\r");
    }

    void lastLineEndedByCrStays() {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("cr.ini"));
        QVERIFY(writeBytes(path, bytes));
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("A")), QStringLiteral("1"));
        QVERIFY(ini.save());
        QCOMPARE(readBytes(path), bytes);
        // Once the line is no longer last it gets a whole line end, not a CR twice.
        ini.writeString(QStringLiteral("Z"), QStringLiteral("K"), QStringLiteral("v"));
        QVERIFY(ini.save());
        QVERIFY(!readBytes(path).contains("\r\r"));
        QVERIFY(readBytes(path).endsWith("[Z]\r\nK=v\r\n"));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addRow("apostrophe survives") << "'" << "'";
        QTest::addRow("\\r\\n survives") << "\\r\\n" << "\\r\\n";
        QTest::addRow("trailing backslash survives") << "D:\\Export\\" << "D:\\Export\\";
        QTest::addRow("cyrillic survives") << QString::fromUtf8("Ёлка ёж") << QString::fromUtf8("Ёлка ёж");
        // The single blank is written, but trimming on the next read leaves nothing of it.
        QTest::addRow("blank separator is lost") << " " << "";
        QTest::addRow("padding is lost") << "  x y  " << "x y";
        QTest::addRow("enclosing quotes are lost") << "\"q\"" << "q";
        // The Chinese character is not in windows-1251, so the value takes the encoded form, which
        // reading turns back into the same text.
        QTest::addRow("outside the code page") << QString::fromUtf8("a\xe4\xb8\xad") << QString::fromUtf8("a\xe4\xb8\xad");
        // Padding, quotes and the percent sign all survive here: trimming and quote removal do not
        // touch the text of an encoded value, unlike in the two plain rows above.
        QTest::addRow("path outside the code page, padded, quoted")
            << QString::fromUtf8(" '/home/J\xc3\xbcrgen_ebay/ 100%' ") << QString::fromUtf8(" '/home/J\xc3\xbcrgen_ebay/ 100%' ");
        QTest::addRow("line break outside the code page") << QString::fromUtf8("\xc3\xbc\r\nx") << QString::fromUtf8("\xc3\xbc\r\nx");
        // This text fits the code page, but written plainly it would be taken for the encoded form
        // and read back as "aA", since %41 is A.
        QTest::addRow("plain text starting like the encoded form") << "UTF-8''a%41" << "UTF-8''a%41";
        // Encoded or plain, a value reads back cut at 2047 characters of its text.
        const QChar ue(0xfc);
        QTest::addRow("long plain value is cut") << QString(3000, u'x') << QString(2047, u'x');
        // Each character takes six bytes in the file (%C3%BC), so 2047 of them need 12282. The
        // limit counts decoded characters, not the length of the line.
        QTest::addRow("long value outside the code page is cut") << QString(3000, ue) << QString(2047, ue);
        // The prefix has 7 characters and counts as text here, which leaves 2040 of the 3000
        // letters: 7 + 2040 = 2047.
        QTest::addRow("long plain text starting like the encoded form is cut")
            << "UTF-8''" + QString(3000, u'a') << "UTF-8''" + QString(2040, u'a');
        // The last character but one takes two UTF-16 units, numbers 2047 and 2048. A cut at 2047
        // would keep half of it, so it is dropped whole and 2046 characters remain.
        QTest::addRow("character outside the BMP at the cut goes whole")
            << QString(2046, ue) + QString::fromUtf8("\xf0\x9f\x98\x80") + ue << QString(2046, ue);
    }
    void roundTrip() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        const QString path = m_dir.filePath(QStringLiteral("round.ini"));
        // The file of the previous row must go first, so that each row starts with no file and
        // writeValue has to create it.
        QFile::remove(path);
        QString error;
        QVERIFY2(IniFile::writeValue(path, QStringLiteral("S"), QStringLiteral("K"), written, &error),
                 qPrintable(error));
        // A second object loads the file, so the value compared comes from the disk and not from
        // the memory of the writer.
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), read);
    }

    void missingFileReadsDefaultsAndIsCreated() {
        const QString path = m_dir.filePath(QStringLiteral("new.ini"));
        QFile::remove(path);
        IniFile ini(path);
        QVERIFY(!ini.exists());
        // A failed load leaves the object usable: reads give their defaults, and writes followed
        // by a save create the file.
        QVERIFY(!ini.load());
        QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), true), true);
        ini.writeBool(QStringLiteral("S"), QStringLiteral("K"), true);
        QVERIFY(ini.save());
        QVERIFY(ini.exists());
        // The first section of a new file gets no blank line before it, unlike one appended to
        // existing text.
        QCOMPARE(readBytes(path), QByteArray("[S]\r\nK=1\r\n"));
    }

    void writeFailureIsReported_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("path is a folder") << "folder";
        QTest::addRow("folder missing") << "missing";
        QTest::addRow("folder is a file") << "file";
        QTest::addRow("folder not writable") << "readonly";
        // The settings are smaller than a file buffer: the disk refuses them only at the close.
        QTest::addRow("full disk") << "full";
    }
    void writeFailureIsReported() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // Filled only for the "full" row, so the other rows do not need a small disk.
        std::optional<SmallDisk> disk;
        QString path;
        if (kind == QLatin1String("full")) {
            disk.emplace();
            SMALL_DISK_OR_SKIP(*disk);
            path = disk->path() + QStringLiteral("SetAdminDorventa.ini");
            // The old settings must be written before the disk is filled, as there would be no
            // room for them afterwards.
            QVERIFY(writeBytes(path, "[S]\r\nK=old\r\n"));
            disk->fill();
        } else if (kind == QLatin1String("folder")) {
            path = dir.filePath(QStringLiteral("SetAdminDorventa.ini"));
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain")), "x"));
            path = dir.filePath(QStringLiteral("plain/SetAdminDorventa.ini"));
        } else if (kind == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("no/such/folder/SetAdminDorventa.ini"));
        } else {
            // Permission bits do not stop root, so the save would succeed and the row would fail
            // for no fault of IniFile.
            if (geteuid() == 0)
                QSKIP("root writes into read-only folders");
            path = dir.filePath(QStringLiteral("SetAdminDorventa.ini"));
            QVERIFY(writeBytes(path, "[S]\r\nK=old\r\n"));
            // Takes the write right from the folder, not from the file, so no new file can be made
            // beside the settings. The save must report that and not write over the old file in
            // place.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        IniFile ini(path);
        // The result is ignored on purpose: some rows have no readable file at the path, and the
        // save must fail whether or not the load worked.
        ini.load();
        ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
        QString error;
        QVERIFY(!ini.save(&error));
        QVERIFY(error.contains(path));
        QString error2;
        // The one-call form must report the failure as well, not just the object's own save.
        QVERIFY(!IniFile::writeValue(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), &error2));
        QVERIFY(!error2.isEmpty());
        // Gives the write right back, without which the temporary folder could not delete its
        // contents at the end.
        if (kind == QLatin1String("readonly"))
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Only these two rows had settings before. A failed save must leave them byte for byte,
        // neither emptied nor half written.
        if (kind == QLatin1String("readonly") || kind == QLatin1String("full"))
            QCOMPARE(readBytes(path), QByteArray("[S]\r\nK=old\r\n"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it, or its meta-object would not link.
TARVELO_TEST_GUILESS_MAIN(TestIniFile)
} // namespace ini_file
#include "TestIniFile.moc"
