/*
 * Checks that the settings file and the main window's controls agree in both directions. A test
 * either loads bytes into an open window through SettingsBinder, or writes the file first, builds
 * a TForm7 that reads it, and closes that window so that it writes the file again. The table from
 * SettingsKeys::previousSettings() links a key to its control, kind and default, and the tests
 * take their names and expected values from it. Order matters: the file must be on disk before the
 * window is built, and IniFile must load again after a close before its values mean anything.
 */
#include "MainWindowFixture.h"

#include "TestMain.h"

#include "catalogue/ui/SettingsPage.h"
#include "common/SettingsKeys.h"
#include "export/ui/ExportImagesPage.h"
#include "export/ui/ExportRunPage.h"
#include "export/ui/MainTablePartsPage.h"
#include "export/ui/TableBrandsPage.h"
#include "export/ui/TableCarsPage.h"
#include "export/ui/TablePartsCrossReferencePage.h"
#include "main/ui/SettingsBinder.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace gui_settings {

using SettingsKeys::Kind;

namespace {

const QString Previous = QStringLiteral("PREVIOUS_SETTINGS");

// The value a test file gives a key: never the default, so a key that is not read shows.
QByteArray otherValue(const SettingsKeys::Key& k) {
    // Ticked, CheckBox105 (read just before) would untick it again.
    if (qstrcmp(k.key, "TableUsedPartsForCars_Check25") == 0)
        return "0";
    // Text values carry their own key, so two controls swapped by mistake would show:
    // TableCars_Edit1 gets "v-TableCars_Edit1".
    switch (k.kind) {
    case Kind::Checked:
        return qstrcmp(k.defaultValue, "1") == 0 ? "0" : "1";
    case Kind::Text:
        return QByteArray("v-") + k.key;
    case Kind::Index:
        return "1";
    // ListItems and SortRadio end here with an empty value. Callers must leave these kinds out or
    // choose a value themselves, as the first round trip and the last test do.
    default:
        return {};
    }
}

// Returns null both when the name is absent and when several widgets share it, so a non-null
// result means exactly one match.
QWidget* only(TForm7& w, const char* name) {
    const QList<QWidget*> found = w.findChildren<QWidget*>(QString::fromLatin1(name));
    return found.size() == 1 ? found.first() : nullptr;
}

// Loads the bytes as a settings file into the window's controls.
void loadInto(TForm7& w, const QString& path, const QByteArray& bytes) {
    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test carries on with the controls as they were.
    QVERIFY(writeBytes(path, bytes));
    IniFile ini(path);
    QVERIFY(ini.load());
    SettingsBinder(w).load(ini);
}

// The keys a close leaves in the file, by section ("[SECTION]" lines, then one key a line).
QList<std::pair<QString, QString>> writtenKeys() {
    QList<std::pair<QString, QString>> keys;
    QString section;
    const QList<QByteArray> lines = readBytes(QStringLiteral(TARVELO_TEST_DATA "/written-settings-keys.txt")).split('\n');
    for (QByteArray line : lines) {
        // Trimming also drops the carriage return that splitting at '\n' leaves on files with CRLF
        // line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        // Length minus two drops both brackets: "[SETCONVERT]" has 12 characters, so mid(1, 10)
        // gives "SETCONVERT".
        if (line.startsWith('['))
            section = QString::fromLatin1(line.mid(1, line.size() - 2));
        else
            keys.append({section, QString::fromLatin1(line)});
    }
    return keys;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name. Each test builds its own MainWindowFixture, so no window or settings file
// carries over.
class TestGuiSettings : public QObject {
    Q_OBJECT

private slots:
    void everyKeyNamesOneControl();
    void fileWithEveryKindLoadsAndIsWrittenBack();
    void couplingsWhileLoading_data();
    void couplingsWhileLoading();
    void keptLanguageAndCountryOnlyWhenSaved();
    void listFamilies();
    void missingControlIsSkipped();
    void everyWrittenKeyIsReadBack_data();
    void everyWrittenKeyIsReadBack();
};

void TestGuiSettings::everyKeyNamesOneControl() {
    MainWindowFixture f;
    auto w = f.firstStart();
    QStringList names;
    for (const auto& k : SettingsKeys::previousSettings())
        names << QString::fromLatin1(k.control);
    for (const auto& k : SettingsKeys::catalogueKeys())
        names << QString::fromLatin1(k.control);
    for (const auto& k : SettingsKeys::targetDatabaseKeys())
        names << QString::fromLatin1(k.control);
    // Controls that other tests here also tie to settings: Edit17 shows the connection string,
    // Edit12 the PATH_IRFANVIEW path, CheckBox170 goes with SAVESETTING, and the two radio buttons
    // belong to CreatorPage_P3P1_Sort.
    names << QStringLiteral("Edit17") << QStringLiteral("Edit12") << QStringLiteral("CheckBox170")
          << QStringLiteral("RadioButton42") << QStringLiteral("RadioButton43");
    // Missing names are gathered so that one run reports them together, while a duplicate name
    // stops the test at once.
    QStringList missing;
    for (const QString& name : names) {
        const qsizetype n = w->findChildren<QWidget*>(name).size();
        QVERIFY2(n <= 1, qPrintable(name + QStringLiteral(" exists more than once")));
        if (n == 0)
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    // Every key once in the table.
    QSet<QString> keys;
    for (const auto& k : SettingsKeys::previousSettings()) {
        QVERIFY2(!keys.contains(QString::fromLatin1(k.key)), k.key);
        keys.insert(QString::fromLatin1(k.key));
    }
}

void TestGuiSettings::fileWithEveryKindLoadsAndIsWrittenBack() {
    MainWindowFixture f;
    // Holds pointers into the table, so previousSettings() has to hand out one lasting table; a
    // temporary copy would leave them dangling.
    QList<const SettingsKeys::Key*> bound;
    {
        // This window only tells which keys have exactly one control. It is destroyed at the end
        // of the block, before the real window is built on the same state and catalogue.
        auto probe = f.firstStart();
        for (const auto& k : SettingsKeys::previousSettings())
            if (k.kind != Kind::ListItems && k.kind != Kind::SortRadio && only(*probe, k.control))
                bound << &k;
    }
    // The file mixes in a section and a key the program does not know, to see them survive a save.
    // The connection string contains '=' and ';' itself, so only the first '=' may separate key
    // from value.
    QByteArray file = "; written by hand\r\n[MY_OWN]\r\nKeep=this line\r\n"
                      "[SET_QVR]\r\nCONNECTIONSTRING=Provider=MSDASQL.1;Extended Properties=\"Driver={X};\"\r\n"
                      "DRIVER=Driver 7\r\nPASS=secret\r\n"
                      "[SETCONVERT]\r\nPATH_IRFANVIEW=/opt/iv/i_view.exe\r\n"
                      "[SETLOCALIZATION]\r\nSAVESETTING=1\r\nUSSLNGID=16\r\nUSSCOUID=61\r\n"
                      "[PREVIOUS_SETTINGS]\r\nUnknownKey=stays as it was\r\n";
    for (const auto* k : bound) {
        // Raw code-page bytes test both conversions: loading must give "Привет 1" and saving must
        // give the same bytes back. The Latin-1 comparison near the end cannot judge this key, so
        // it is skipped there and checked as bytes.
        if (qstrcmp(k->key, "TableBrands_Edit1") == 0)
            file += QByteArray(k->key) + "=\xcf\xf0\xe8\xe2\xe5\xf2 1\r\n"; // Cyrillic in windows-1251
        else
            file += QByteArray(k->key) + '=' + otherValue(*k) + "\r\n";
    }
    QVERIFY(writeBytes(f.settingsPath(), file));

    TForm7 w(f.services(), f.state, f.catalogue);
    QVERIFY(f.prompter.verify()); // no welcome
    QCOMPARE(w.brandsPage().Edit2->text(), QString::fromUtf8("Привет 1"));
    QCOMPARE(w.carsPage().Edit3->text(), QStringLiteral("v-TableCars_Edit1"));
    QVERIFY(!w.carsPage().CheckBox3->isChecked());
    // Follows from the line above: with CheckBox3 unticked, the option that depends on it is
    // hidden.
    QVERIFY(w.carsPage().CheckBox133->isHidden());
    QCOMPARE(w.imagesPage().ComboBox5->currentIndex(), 1);
    QVERIFY(w.crossReferencePage().RadioButton4->isChecked());
    QVERIFY(!w.exportPage().CheckBox106->isChecked());
    QCOMPARE(w.imagesPage().Edit12->text(), QStringLiteral("/opt/iv/i_view.exe"));
    QCOMPARE(f.catalogue.settingsConnectionString(),
             QStringLiteral("Provider=MSDASQL.1;Extended Properties=\"Driver={X};\""));
    QCOMPARE(w.settingsPage().Edit17->text(), f.catalogue.settingsConnectionString());
    QCOMPARE(w.settingsPage().Edit19->text(), QStringLiteral("Driver 7"));
    QCOMPARE(w.settingsPage().Edit16->text(), QStringLiteral("secret"));
    QCOMPARE(w.settingsPage().Edit14->text(), QString()); // missing key: its default, not the design text
    QCOMPARE(w.settingsPage().Edit15->text(), QStringLiteral("tecdoc"));
    // The file has MSDASQL.1 only as the Provider part of CONNECTIONSTRING, so the box must be
    // filled from inside that string.
    QCOMPARE(w.settingsPage().ComboBox4->currentText(), QStringLiteral("MSDASQL.1"));
    QCOMPARE(f.catalogue.exportLanguageId(), 16);
    QCOMPARE(f.catalogue.exportCountryId(), 61);
    QVERIFY(w.settingsPage().Edit20->text().isEmpty());
    // Loading a connection string must not open a connection.
    QVERIFY(!f.catalogue.connected());

    QVERIFY(w.close());
    QVERIFY(f.prompter.verify());
    // Raw bytes are compared first, because reading through IniFile would not show whether
    // comments, line ends and the leading section kept their form.
    const QByteArray written = readBytes(f.settingsPath());
    QVERIFY(written.startsWith("; written by hand\r\n[MY_OWN]\r\nKeep=this line\r\n"));
    QVERIFY(written.contains("\r\nUnknownKey=stays as it was\r\n"));
    QVERIFY(written.contains("\r\nPASS=secret\r\n"));
    QVERIFY(written.contains("\r\nTableBrands_Edit1=\xcf\xf0\xe8\xe2\xe5\xf2 1\r\n"));
    IniFile ini(f.settingsPath());
    QVERIFY(ini.load());
    // The values must equal what was put in, which works only if no coupling between controls
    // changes one during loading. That is why otherValue() treats TableUsedPartsForCars_Check25
    // apart.
    for (const auto* k : bound)
        if (qstrcmp(k->key, "TableBrands_Edit1") != 0)
            QVERIFY2(ini.readString(Previous, QString::fromLatin1(k->key)) == QString::fromLatin1(otherValue(*k)),
                     k->key);
    QCOMPARE(ini.readInteger(QStringLiteral("SETLOCALIZATION"), QStringLiteral("USSLNGID")), 16);
    QCOMPARE(ini.readString(QStringLiteral("SETCONVERT"), QStringLiteral("PATH_IRFANVIEW")),
             QStringLiteral("/opt/iv/i_view.exe"));
}

// Rows fill the members by position, so their order matters. Trailing lists may be left out; an
// empty list checks nothing.
struct CouplingCase {
    QByteArray lines = {};            // PREVIOUS_SETTINGS lines
    QList<QByteArray> checked = {};   // controls that must end checked
    QList<QByteArray> unchecked = {}; // ... unchecked
    QList<QByteArray> hidden = {};    // ... hidden
    QList<QByteArray> shown = {};     // ... not hidden
};

void TestGuiSettings::couplingsWhileLoading_data() {
    QTest::addColumn<CouplingCase>("c");
    QTest::addRow("shop variant wins over separate criteria")
        << CouplingCase{"MainTableParts_Check2=1\r\nMainTableParts_Check_6=1\r\n", {"CheckBox153"}, {"CheckBox119"}};
    QTest::addRow("separate criteria alone stays")
        << CouplingCase{"MainTableParts_Check2=1\r\nMainTableParts_Check_6=0\r\n", {"CheckBox119"}, {"CheckBox153"}};
    QTest::addRow("no additional data hides the criteria file option")
        << CouplingCase{"TableCars_Check1=0\r\nMainTableParts_Check1=0\r\n",
                        {},
                        {"CheckBox3", "CheckBox27"},
                        {"CheckBox133", "CheckBox119"}};
    // Hiding must not clear the tick, or the next save would lose the stored choice.
    QTest::addRow("hidden option keeps its tick")
        << CouplingCase{"TableCars_Check1=0\r\nTableCars_Check5=1\r\n", {"CheckBox133"}, {}, {"CheckBox133"}};
    QTest::addRow("additional data shows it")
        << CouplingCase{"TableCars_Check1=1\r\n", {"CheckBox3"}, {}, {}, {"CheckBox133"}};
    // Two zeros leave both buttons off, unlike the radio pairs below, where a zero checks the
    // partner.
    QTest::addRow("cross-reference radios are set directly, both off")
        << CouplingCase{"TablePartsCrossReference_Check1=0\r\nTablePartsCrossReference_Check2=0\r\n",
                        {},
                        {"RadioButton3", "RadioButton4"}};
    QTest::addRow("cross-reference split")
        << CouplingCase{"TablePartsCrossReference_Check1=0\r\nTablePartsCrossReference_Check2=1\r\n",
                        {"RadioButton4"},
                        {"RadioButton3"}};
    QTest::addRow("radio pair: unchecked button checks its partner")
        << CouplingCase{"TableAddition_Page3_Check2=0\r\nCreatorPage_P4_KEY3_OpenAs=0\r\n",
                        {"RadioButton13", "RadioButton56"},
                        {"RadioButton12", "RadioButton55"}};
    QTest::addRow("radio pair: checked button keeps its partner")
        << CouplingCase{"CreatorPage_P1P1_OneCol=1\r\n", {"RadioButton35"}, {"RadioButton36"}};
    QTest::addRow("CRM Magento table wins over one-row table") << CouplingCase{
        "TableUsedPartsForCars_Check14=1\r\nTableUsedPartsForCars_Check25=1\r\n", {"CheckBox105"}, {"CheckBox166"}};
    QTest::addRow("sort 2") << CouplingCase{
        "CreatorPage_P3P1_Sort=2\r\n", {"RadioButton42"}, {"RadioButton41", "RadioButton43"}};
    // The buttons stand for 1 to 3, so 7 matches none and RadioButton43, checked by the test
    // beforehand, must stay checked.
    QTest::addRow("sort 7 changes nothing")
        << CouplingCase{"CreatorPage_P3P1_Sort=7\r\n", {"RadioButton43"}, {"RadioButton41", "RadioButton42"}};
}

void TestGuiSettings::couplingsWhileLoading() {
    QFETCH(CouplingCase, c);
    MainWindowFixture f;
    auto w = f.firstStart();
    // Sets a start state the rows can be told apart from: RadioButton12 and RadioButton55 must
    // give way to their partners on a 0, CheckBox166 must be unticked, and RadioButton43 must
    // yield to sort 2 but survive sort 7.
    for (const char* name : {"RadioButton12", "RadioButton35", "RadioButton55", "RadioButton43", "CheckBox166"})
        w->control<QAbstractButton>(QString::fromLatin1(name))->setChecked(true);
    // Starts unticked so that a 1 from the file is a real change; Qt emits toggled only when the
    // state changes.
    w->control<QCheckBox>(QStringLiteral("CheckBox105"))->setChecked(false);

    // Set before the load, so a lookup during loading that meets a duplicate name or a wrong type
    // fails the row. The "0 controls named" warning does not match this pattern.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("more than once|not of the expected kind")));
    loadInto(*w, f.settingsPath(), "[PREVIOUS_SETTINGS]\r\n" + c.lines);
    for (const QByteArray& name : c.checked)
        QVERIFY2(w->control<QAbstractButton>(QString::fromLatin1(name))->isChecked(), name);
    for (const QByteArray& name : c.unchecked)
        QVERIFY2(!w->control<QAbstractButton>(QString::fromLatin1(name))->isChecked(), name);
    // isHidden() reports a control hidden by itself, while isVisible() would also be false for a
    // child of a window that is not shown.
    for (const QByteArray& name : c.hidden)
        QVERIFY2(w->control<QWidget>(QString::fromLatin1(name))->isHidden(), name);
    for (const QByteArray& name : c.shown)
        QVERIFY2(!w->control<QWidget>(QString::fromLatin1(name))->isHidden(), name);
}

// Takes one file through two windows: SAVESETTING=0 keeps the stored ids out of the catalogue,
// ticking CheckBox170 turns it to 1, and the second window then picks up 16 and 61.
void TestGuiSettings::keptLanguageAndCountryOnlyWhenSaved() {
    MainWindowFixture f;
    QVERIFY(writeBytes(f.settingsPath(), "[SETLOCALIZATION]\r\nSAVESETTING=0\r\nUSSLNGID=16\r\nUSSCOUID=61\r\n"));
    {
        TForm7 w(f.services(), f.state, f.catalogue);
        QVERIFY(!w.exportPage().CheckBox170->isChecked());
        QCOMPARE(f.catalogue.exportLanguageId(), 0);
        QCOMPARE(f.catalogue.exportCountryId(), 0);
        // Ticked at close but no ids known: the old ones stay in the file.
        w.exportPage().CheckBox170->setChecked(true);
        QVERIFY(w.close());
    }
    IniFile ini(f.settingsPath());
    QVERIFY(ini.load());
    QCOMPARE(ini.readInteger(QStringLiteral("SETLOCALIZATION"), QStringLiteral("USSLNGID")), 16);
    QVERIFY(ini.readBool(QStringLiteral("SETLOCALIZATION"), QStringLiteral("SAVESETTING")));

    TForm7 again(f.services(), f.state, f.catalogue);
    QCOMPARE(f.catalogue.exportLanguageId(), 16);
    QCOMPARE(f.catalogue.exportCountryId(), 61);
    // Each id is judged alone on saving: 4 replaces the stored language 16, while country 0 means
    // none chosen and leaves 61 in the file.
    f.catalogue.setExportCountryId(0); // a country not chosen keeps the kept one
    f.catalogue.setExportLanguageId(4);
    QVERIFY(again.close());
    // The object still holds the contents from before this close, so it must read the file again.
    QVERIFY(ini.load());
    QCOMPARE(ini.readInteger(QStringLiteral("SETLOCALIZATION"), QStringLiteral("USSLNGID")), 4);
    QCOMPARE(ini.readInteger(QStringLiteral("SETLOCALIZATION"), QStringLiteral("USSCOUID")), 61);
}

void TestGuiSettings::listFamilies() {
    MainWindowFixture f;
    auto w = f.firstStart();
    QListWidget* prices = w->control<QListWidget>(QStringLiteral("ListBox16"));
    QListWidget* css = w->control<QListWidget>(QStringLiteral("ListBox4"));
    QVERIFY(prices && css);
    // Loading has to replace what the list holds: this item must be gone afterwards, with CSS1 at
    // index 0 and the absent CSS2 as an empty line at index 1.
    css->addItem(QStringLiteral("left over"));
    // A count above the items present adds empty lines.
    loadInto(*w, f.settingsPath(),
             "[PREVIOUS_SETTINGS]\r\nTableUsedPartsForCars_CountList1=5\r\n"
             "TableUsedPartsForCars_PathPricelist1=/p/one.xls\r\nTableUsedPartsForCars_PathPricelist2= /p/two.xls \r\n"
             "TableUsedPartsForCars_PathPricelist3=/p/three.xls\r\nTableUsedPartsForCars_PathPricelist4=/p/four.xls\r\n"
             "TableUsedPartsForCars_PathPricelist5=/p/five.xls\r\nCreatorPage_P1P1_CountCSS=2\r\n"
             "CreatorPage_P1P1_CSS1=a.css\r\n");
    QCOMPARE(prices->count(), 5);
    // Key numbers start at 1 and rows at 0, so PathPricelist2 is item 1; the blanks around its
    // value in the file are dropped.
    QCOMPARE(prices->item(1)->text(), QStringLiteral("/p/two.xls"));
    QCOMPARE(css->count(), 2);
    QCOMPARE(css->item(0)->text(), QStringLiteral("a.css"));
    QCOMPARE(css->item(1)->text(), QString());

    // Shortened to two: count 2, the keys 3 to 5 stay unread in the file.
    delete prices->takeItem(4);
    // takeItem() hands the item over to the caller, hence the delete. Going from the highest row
    // down keeps the remaining indexes valid.
    delete prices->takeItem(3);
    delete prices->takeItem(2);
    IniFile ini(f.settingsPath());
    // The existing file is loaded before saving into it, so keys the binder does not write stay in
    // place.
    QVERIFY(ini.load());
    SettingsBinder(*w).save(ini);
    QVERIFY(ini.save());
    // Reads back from disk, so the checks below see what was stored and not what was in memory.
    QVERIFY(ini.load());
    QCOMPARE(ini.readInteger(Previous, QStringLiteral("TableUsedPartsForCars_CountList1")), 2);
    QCOMPARE(ini.readString(Previous, QStringLiteral("TableUsedPartsForCars_PathPricelist5")),
             QStringLiteral("/p/five.xls"));
    QCOMPARE(ini.readString(Previous, QStringLiteral("CreatorPage_P1P1_CSS2")), QString());
    // readString() gives an empty text for this key either way; hasKey() proves that the empty
    // line was really written.
    QVERIFY(ini.hasKey(Previous, QStringLiteral("CreatorPage_P1P1_CSS2")));
}

void TestGuiSettings::missingControlIsSkipped() {
    MainWindowFixture f;
    auto w = f.firstStart();
    // The expected warning must be announced before the call that causes it, and the test fails if
    // it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TForm7: 0 controls named NoSuchControl")));
    QCOMPARE(w->control<QLineEdit>(QStringLiteral("NoSuchControl")), nullptr);
    QTest::ignoreMessage(QtWarningMsg, "TForm7: 0 controls named Edit2");
    QCOMPARE(w->control<QCheckBox>(QStringLiteral("Edit2")), nullptr); // wrong class counts as missing
    // After the failed lookups a normal load must still reach its control.
    loadInto(*w, f.settingsPath(), "[PREVIOUS_SETTINGS]\r\nTableBrands_Edit1=42\r\n");
    QCOMPARE(w->brandsPage().Edit2->text(), QStringLiteral("42"));
}

// Every key a close writes comes back at the next start away from its default, paths outside the
// code page among them. Two coupled boxes cannot both leave their defaults at once: each row
// names the one it keeps at its default.
void TestGuiSettings::everyWrittenKeyIsReadBack_data() {
    // The column holds the key, not the control's name: the first row lets Check14 leave its
    // default, the second lets Check25 do so.
    QTest::addColumn<QByteArray>("atDefault");
    QTest::addRow("CheckBox166 at its default") << QByteArray("TableUsedPartsForCars_Check25");
    QTest::addRow("CheckBox105 at its default") << QByteArray("TableUsedPartsForCars_Check14");
}

void TestGuiSettings::everyWrittenKeyIsReadBack() {
    QFETCH(QByteArray, atDefault);
    // Neither the ü nor the Chinese character exists in windows-1251, so these paths come back
    // whole only if the settings layer stores them in another way.
    const QString foreign = QString::fromUtf8("/srv/J\xc3\xbcrgen \xe4\xb8\xad/");
    QHash<QString, QString> given; // section/key -> value
    QHash<QString, QString> defaults;
    const QList<std::pair<QString, QString>> keys = writtenKeys();
    // Guards against an empty or cut-off key list, with which the loops below would pass without
    // checking much.
    QVERIFY(keys.size() > 300);
    for (const auto& [section, key] : keys) {
        const QString where = section + u'/' + key;
        // Stays null for keys outside the table, such as list items, PATH_IRFANVIEW and the
        // SETLOCALIZATION keys; the name then decides the value.
        const SettingsKeys::Key* k = nullptr;
        for (const auto& candidate : SettingsKeys::previousSettings())
            if (section == Previous && key == QLatin1String(candidate.key))
                k = &candidate;
        // The order of the branches counts: the key kept at its default comes first, and Check25
        // gets its "1" before otherValue() could give it "0". SAVESETTING is 1 so that the ids are
        // taken over.
        QString value;
        if (k && qstrcmp(k->key, atDefault.constData()) == 0)
            value = QString::fromLatin1(k->defaultValue);
        else if (k && k->kind == Kind::ListItems)
            value = QStringLiteral("2");
        else if (k && k->kind == Kind::SortRadio)
            value = QStringLiteral("2");
        else if (k && qstrcmp(k->key, "TableUsedPartsForCars_Check25") == 0)
            value = QStringLiteral("1");
        else if (k)
            value = QString::fromLatin1(otherValue(*k));
        else if (key == QLatin1String("PATH_IRFANVIEW"))
            value = foreign + QStringLiteral("i_view.exe");
        else if (key == QLatin1String("SAVESETTING"))
            value = QStringLiteral("1");
        else if (key.startsWith(QLatin1String("USS")))
            value = QStringLiteral("16");
        else
            value = foreign + key; // a list item
        given.insert(where, value);
        if (k)
            defaults.insert(where, QString::fromLatin1(k->defaultValue));
    }
    // Through the settings layer, so the paths outside the code page are stored as it stores them.
    MainWindowFixture f;
    IniFile file(f.settingsPath());
    for (const auto& [section, key] : keys)
        file.writeString(section, key, given.value(section + u'/' + key));
    QVERIFY(file.save());
    {
        // Opened and closed untouched: a key that is written but never read would go back to the
        // file with the control's own value instead of the given one.
        TForm7 w(f.services(), f.state, f.catalogue);
        QVERIFY(w.close());
    }
    IniFile back(f.settingsPath());
    QVERIFY(back.load());
    for (const auto& [section, key] : keys) {
        const QString where = section + u'/' + key;
        const QString value = back.readString(section, key);
        QVERIFY2(value == given.value(where),
                 qPrintable(where + QStringLiteral(" came back as \"") + value + QStringLiteral("\"")));
        // Checks the test data too: a value equal to its default would come back even if the key
        // were never read. Only the key this row holds at its default is exempt.
        if (defaults.contains(where) && key.toLatin1() != atDefault)
            QVERIFY2(value != defaults.value(where), qPrintable(where + QStringLiteral(" keeps its default")));
    }
}

TARVELO_TEST_MAIN(TestGuiSettings)
} // namespace gui_settings
#include "TestGuiSettings.moc"
