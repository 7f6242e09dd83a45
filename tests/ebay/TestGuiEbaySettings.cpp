/*
 * Checks that the eBay window's settings survive being written to an ini file and read back, and
 * that missing or odd entries are read by fixed rules. The table returned by all() drives most of
 * it: each Key ties a section and key to a control, and its kind decides how that control is
 * changed, printed and checked. The round trips move every control off its default, take a
 * snapshot, save, load into a second window and compare snapshots. Lists of additional columns
 * also need the reference data set before the load, since the file keeps only their names.
 */
#include "EbayFrameFixture.h"

#include "TestMain.h"

#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbaySettingsBinder.h"
#include "ebay/ui/TForm5.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

namespace gui_ebay_settings {

using namespace EbaySettingsKeys;

namespace {

// The ids taken when the file has none: 4 for LangID and 2 for RegionID, as defaultsFromNoFile
// checks.
const EbaySettingsBinder::Defaults Ids{4, 2};

// Runs the three loading steps in order over one file. A test that stopped after the first or
// second step would leave the keys of the later ones unread.
void loadAll(TForm5& w, const IniFile& ini) {
    EbaySettingsBinder b(w, w.reference());
    for (Step s : {Step::Localisation, Step::ListOptions, Step::Remaining})
        b.load(ini, s, Ids);
}

// Gives null both when no control has the name and when several do, so an ambiguous name is never
// settled by picking the first. Most callers use the result unchecked and rely on
// everyControlExistsOnce for the names in the key table.
template <class T> T* find(TForm5& w, const char* name) {
    const QList<T*> found = w.findChildren<T*>(QString::fromLatin1(name));
    return found.size() == 1 ? found.first() : nullptr;
}

// The tick is made part of the text, as in "/a.xls [x]", so one comparison covers order, names and
// ticks. An item that has no check box counts as unticked.
QStringList itemsOf(const QListWidget* l) {
    QStringList items;
    for (int i = 0; i < l->count(); ++i)
        items << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString());
    return items;
}

// The state of every control the settings keep, as text.
QStringList snapshot(TForm5& w) {
    // One line for each key, in the order of the table, so the snapshots of two windows can be
    // compared line by line. A radio pair with its partner on gives "name=01"; a combo box gives
    // its index, text and tag, parted by colons.
    QStringList out;
    for (const Key& k : all()) {
        QString v = QString::fromLatin1(k.control) + u'=';
        QWidget* c = find<QWidget>(w, k.control);
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            v += b->isChecked() ? u'1' : u'0';
        // The partner is read as a button for these two kinds only. The third button, where a key
        // has one, adds one more digit.
        if (k.partner && (k.kind == Kind::RadioPair || k.kind == Kind::RadioIndex))
            v += find<QAbstractButton>(w, k.partner)->isChecked() ? u'1' : u'0';
        if (k.third)
            v += find<QAbstractButton>(w, k.third)->isChecked() ? u'1' : u'0';
        if (auto* e = qobject_cast<QLineEdit*>(c))
            v += e->text();
        // Language and region are kept in the tag and not in the index, so a snapshot without the
        // tag would miss a lost id.
        if (auto* cb = qobject_cast<QComboBox*>(c))
            v += QString::number(cb->currentIndex()) + u':' + cb->currentText() + u':' + QString::number(tagOf(cb));
        if (auto* l = qobject_cast<QListWidget*>(c))
            v += itemsOf(l).join(u'|');
        // Both cells of a row are read without a null check, so each row must have its two items.
        if (auto* t = qobject_cast<QTableWidget*>(c))
            for (int r = 0; r < t->rowCount(); ++r)
                v += t->item(r, 0)->text() + u'=' + t->item(r, 1)->text() + u';';
        out << v;
    }
    return out;
}

// The keys a close leaves in the file, by section, as the Windows program writes them (every
// list holding two entries): each one must be read at the next opening.
// clang-format off
const char* const WrittenKeys[][2] = {
    {"SetLocalization",
     "LangID RegionID Separator PathToExport SeparatorNewLine ItemNewLineSeparator"},
    {"SetPageBrandOfCars",
     "Check_2 Check_3 Edit_1"},
    {"SetPageTradeGroup",
     "Check_1"},
    {"SetPageBrandOfParts",
     "Check_2 Edit_1"},
    {"SetPageAdditionalColumns",
     "Edit_1"},
    {"SetPagePriceList",
     "CountList Item#0 CheckItem#0 Item#1 CheckItem#1 Edit_1 Edit_2 Edit_3 Edit_4 Edit_5 Edit_6 Edit_7 "
     "Edit_8 Edit_9 Edit_10"},
    {"SetPageCategoriesProduct",
     "Edit_1"},
    {"SetPageSeparatTable_Brands",
     "Check_3 Check_4 Check_5 Edit_1 Edit_2 Edit_3 Edit_4 Edit_5 Edit_6"},
    {"SetPageSeparatTable_Category",
     "Check_3 Check_4 Edit_1 Edit_2 Edit_3 Edit_4"},
    {"SetPageSeparatTable_ktype",
     "Check_2 Check_3 Check_4 Check_5 Check_6 Check_7 Check_8 Check_9 Check_10 Check_12 Check_13 Check_14 "
     "Check_15 Check_16 Edit_1 Edit_2 Edit_3 Edit_4 Edit_5 Edit_6 Edit_7 Edit_8 Edit_9 Edit_10 Edit_11 "
     "Edit_12 Edit_13 Edit_14"},
    {"SetPageSeparatTable_Parts",
     "Check_1 Check_3 Check_4 Check_5 Check_6 Check_7 Check_8 Check_9 Check_13 Check_14 Check_15 Check_16 "
     "Check_17 Check_18 Check_20 Check_21 Check_23 Check_24 Check_25 Check_26 Check_27 Check_28 Check_33 "
     "Check_34 Check_35 Check_36 Check_37 Check_38 Check_39 Check_40 Check_41 Check_42 Check_43 Check_44 "
     "Check_45 Check_46 Check_47 Check_48 Check_49 Check_50 Check_52 Check_53 Check_54 Check_55 Check_56 "
     "Check_57 Check_59 Check_60 Check_61 Check_62 Check_63 Check_64 Check_66 Check_68 Check_69 Check_70 "
     "Check_71 Check_72 Check_73 Check_74 Check_75 Check_76 Check_51 Check_58 Check_65 Check_67 Separator "
     "Edit_1 Edit_2 Edit_3 Edit_4 Edit_5 Edit_6 Edit_7 Edit_8 Edit_9 Edit_10 Edit_12 Edit_13 Edit_14 "
     "Edit_15 Edit_16 Edit_17 Edit_18 Edit_19 Edit_20 Edit_21 Edit_22 Edit_23 Edit_24 Edit_25 Edit_26 "
     "Edit_27 Edit_28 Edit_29 Edit_30 Edit_31 Edit_32 Edit_33 Edit_34 Edit_35 Edit_36 Edit_37 Edit_38 "
     "Edit_39 Edit_40 Edit_41 Edit_42 Edit_43 Edit_44 Edit_45 Edit_46 Edit_47 Edit_48 Edit_49 Edit_50 "
     "Edit_51 Edit_52 Edit_53 Edit_54 Edit_55 Edit_56 Edit_57 CountList_1 ItemList1#0 ItemList1#1 "
     "CountList_4 ItemList4#0 ItemList4#1 CountList_2 ItemList2#1 ItemList2#2 CountList_3 ItemList3#1 "
     "ItemList3#2"},
    {"SetPageSeparatTable_Images",
     "Check_1 Check_3 Check_4 Check_5 Check_6 Check_7 Check_11 Check_12 Check_10 Check_8 Edit_1 Edit_2 "
     "Edit_3 Edit_4 Edit_8 Edit_5 Edit_6 Edit_7"},
    {"SetPageSeparatTable_UsedParts",
     "Check_1 Check_3 Check_4 Check_5 Check_6 Check_11 Check_13 Check_14 Check_15 Check_16 Check_18 "
     "Check_19 Check_22 Check_23 Check_25 Check_26 Check_27 Check_31 Check_32 Check_33 Check_34 Check_35 "
     "Check_36 Check_37 Check_8 Check_10 Check_21 Check_29 Check_9 Check_30 Check_20 Edit_1 Edit_2 Edit_3 "
     "Edit_4 Edit_5 Edit_6 Edit_7 Edit_8 Edit_9 CountList_1 ItemList1#1 ItemList1#2"},
    {"SetPageGroupData",
     "Check_1 Check_3 Check_4 Check_7 Check_8 Check_9 Check_10 Check_11 Check_12 Check_14 Check_15 "
     "Check_16 Check_17 Check_18 Check_13 Edit_1 SaveFormat CountList_1 ItemList1#1 ItemList1#2"},
};
// clang-format on

const Key* keyOf(const QString& section, const QString& key) {
    // Section and key are compared without regard to case. Null means that the table has no such
    // key, which the caller reports as written but not read.
    for (const Key& k : all())
        if (section.compare(k.sectionName(), Qt::CaseInsensitive) == 0 && key.compare(k.keyName(), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Every control the settings keep, away from its default.
void awayFromDefaults(TForm5& w) {
    // Counts the keys, whatever their kind, to give each text and tag a value of its own; two keys
    // mixed up while saving or loading then show up in the snapshot. The first key gets 1, the
    // second 2.
    int n = 0;
    for (const Key& k : all()) {
        QWidget* c = find<QWidget>(w, k.control);
        ++n;
        switch (k.kind) {
        case Kind::Checked:
            // The opposite of the default: ticked unless the default is "1".
            qobject_cast<QAbstractButton*>(c)->setChecked(k.defaultText() != QLatin1String("1"));
            break;
        case Kind::RadioPair:
            // Turning the partner on turns the main button off, since only one button of a group
            // can be on. The main button is the default one, so this leaves the default.
            find<QAbstractButton>(w, k.partner)->setChecked(true);
            break;
        case Kind::RadioIndex:
            find<QAbstractButton>(w, k.third)->setChecked(true);
            break;
        case Kind::Text:
            // The same kind serves line edits and editable combo boxes, and the control's class
            // decides which setter is used.
            if (auto* e = qobject_cast<QLineEdit*>(c))
                e->setText(QStringLiteral("text %1").arg(n));
            else
                qobject_cast<QComboBox*>(c)->setEditText(QStringLiteral("column %1").arg(n));
            break;
        case Kind::QuotedText:
            // Blanks at both ends on purpose: they would be lost if the value were stored without
            // quotes and trimmed on reading.
            qobject_cast<QLineEdit*>(c)->setText(QStringLiteral("  | %1 ").arg(n));
            break;
        case Kind::Index: {
            auto* cb = qobject_cast<QComboBox*>(c);
            cb->setCurrentIndex(cb->count() - 1);
            break;
        }
        case Kind::Tag:
            // Gives 1001 for LangID and 1002 for RegionID, the first two keys, far from the
            // defaults 4 and 2. The round trip looks for exactly these numbers in the file.
            setTag(c, 1000 + n);
            break;
        case Kind::PriceLists: {
            auto* l = qobject_cast<QListWidget*>(c);
            // One list unticked and one ticked, so both states are stored; the second has a blank
            // in its path.
            EbayControls::appendCheckItem(l, QStringLiteral("/prices/a.xls"), 0, false);
            EbayControls::appendCheckItem(l, QStringLiteral("/prices/b c.xlsx"), 0, true);
            break;
        }
        case Kind::TitleTokens: {
            // Every token box ends up ticked (they were all off): the list holds them all.
            auto* l = qobject_cast<QListWidget*>(c);
            // Ticking the boxes may already have put tokens in the list; clearing it first leaves
            // each token there once and in a known order.
            l->clear();
            l->addItems({"EAN", "NAMEOFPARTS", "BRANDNAME", "TRADENUMBER", "LISTOFREPLACEMENTNUMBERS",
                         "LISTCROSSREFERENCENUMBERS", "LISTCRITERIA", "USEINVEHICLES", "YOURTEXT"});
            break;
        }
        case Kind::Names:
            qobject_cast<QListWidget*>(c)->addItems({"Bore", "Length"});
            break;
        case Kind::ValueRows: {
            auto* t = qobject_cast<QTableWidget*>(c);
            // These values must match the ones the tests put in EbayAdditionalColumns. Only "Size"
            // and "Color" go into the file, and "L" and "red" are fetched from the reference data
            // when it is loaded.
            EbayControls::appendValueRow(t, QStringLiteral("Size"), QStringLiteral("L"));
            EbayControls::appendValueRow(t, QStringLiteral("Color"), QStringLiteral("red"));
            break;
        }
        }
    }
}

} // namespace

// "SetForEbay.ini": every key read with its default from no file, a whole round trip, the
// stored forms, and the reading rules of the lists.
class TestGuiEbaySettings : public QObject {
    Q_OBJECT

private slots:
    void everyControlExistsOnce() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        QStringList names;
        // The partner counts as a control name for the two radio kinds only; the third button
        // counts wherever it is set. A null name is skipped.
        for (const Key& k : all())
            for (const char* n : {k.control, k.kind == Kind::RadioPair || k.kind == Kind::RadioIndex ? k.partner : nullptr,
                                  k.third})
                if (n)
                    names << QString::fromLatin1(n);
        for (const SelectionSection& s : selectionSections())
            names << QString::fromLatin1(s.list);
        for (const QString& n : names)
            QVERIFY2(w.findChildren<QWidget*>(n).size() == 1, qPrintable(n));
        // No two controls of the window share a name.
        QHash<QString, int> seen;
        // Letters followed by digits, such as "Edit88". Widgets with an empty name or another
        // pattern, among them those Qt creates inside its own controls, are left out, as their
        // names may repeat.
        static const QRegularExpression componentName(QStringLiteral("^[A-Za-z]+[0-9]+$"));
        for (QWidget* c : w.findChildren<QWidget*>())
            if (componentName.match(c->objectName()).hasMatch())
                QVERIFY2(++seen[c->objectName()] == 1, qPrintable(c->objectName()));
    }

    void defaultsFromNoFile() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        // Controls away from their defaults first, so the reading has to set each.
        for (QLineEdit* e : w.findChildren<QLineEdit*>())
            e->setText(QStringLiteral("x"));
        for (const Key& k : all())
            if (k.kind == Kind::Checked)
                find<QAbstractButton>(w, k.control)->setChecked(k.defaultText() != QLatin1String("1"));
        // No file of this name has been written, so load() finds nothing and its result is
        // ignored; every key must then fall back to its default.
        IniFile none(frame.programFolder.file(QStringLiteral("missing.ini")));
        none.load();
        loadAll(w, none);

        for (const Key& k : all()) {
            const QString def = k.defaultText();
            QWidget* c = find<QWidget>(w, k.control);
            QVERIFY2(c, k.control);
            switch (k.kind) {
            case Kind::Checked:
                QVERIFY2(qobject_cast<QAbstractButton*>(c)->isChecked() == (def == QLatin1String("1")), k.control);
                break;
            case Kind::RadioPair:
                // Both sides are checked, as a pair with neither button on would pass a test of
                // the partner alone.
                QVERIFY2(qobject_cast<QAbstractButton*>(c)->isChecked(), k.control);
                QVERIFY2(!find<QAbstractButton>(w, k.partner)->isChecked(), k.partner);
                break;
            case Kind::RadioIndex:
                QVERIFY(qobject_cast<QAbstractButton*>(c)->isChecked());
                break;
            case Kind::Text:
            case Kind::QuotedText:
                if (auto* e = qobject_cast<QLineEdit*>(c))
                    QVERIFY2(e->text() == def, k.control);
                else
                    QVERIFY2(qobject_cast<QComboBox*>(c)->currentText() == def, k.control);
                break;
            case Kind::Index:
                QVERIFY2(qobject_cast<QComboBox*>(c)->currentIndex() == def.toInt(), k.control);
                break;
            case Kind::Tag:
                // The two tag keys take their defaults from Ids and not from the table, hence the
                // separate numbers here.
                QCOMPARE(tagOf(c), qstrcmp(k.key, "LangID") == 0 ? 4 : 2);
                break;
            case Kind::TitleTokens:
                // With no stored list the tokens follow the ticked boxes, and by default that is
                // the one for NAMEOFPARTS.
                QCOMPARE(itemsOf(qobject_cast<QListWidget*>(c)), QStringList{QStringLiteral("NAMEOFPARTS")});
                break;
            case Kind::PriceLists:
            case Kind::Names:
                QCOMPARE(qobject_cast<QListWidget*>(c)->count(), 0);
                break;
            case Kind::ValueRows:
                QCOMPARE(qobject_cast<QTableWidget*>(c)->rowCount(), 0);
                break;
            }
        }
        // A few the Parts name as what a first opening shows.
        QCOMPARE(find<QLineEdit>(w, "Edit88")->text(), QStringLiteral("6755"));
        QCOMPARE(find<QLineEdit>(w, "Edit5")->text(), QStringLiteral("BrandID"));
        QCOMPARE(find<QLineEdit>(w, "Edit18")->text(), QStringLiteral("Car Make"));
        QCOMPARE(find<QLineEdit>(w, "Edit38")->text(), QStringLiteral("ItemID"));
        QVERIFY(find<QAbstractButton>(w, "RadioButton17")->isChecked());
        QVERIFY(find<QAbstractButton>(w, "CheckBox1")->isChecked());
    }

    void roundTrip() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        // "Weight" is in the reference data but in none of the lists. If loading filled the lists
        // from the reference instead of from the stored names, it would turn up in the second
        // snapshot.
        w.reference().EbayAdditionalColumns = {{"Color", "red", "paint"}, {"Size", "L", ""}, {"Weight", "1 kg", ""}};
        awayFromDefaults(w);
        const QStringList before = snapshot(w);
        const QString path = TForm5::settingsFilePath();
        IniFile ini(path);
        ini.load();
        EbaySettingsBinder(w, w.reference()).save(ini);
        QVERIFY(ini.save());

        // Separators keep their blanks inside quotes.
        const QByteArray text = readBytes(path);
        // Looks at the raw bytes: the opening quote must be there, with both leading blanks behind
        // it.
        QVERIFY(text.contains("\r\nEdit_5=\"  | "));
        QVERIFY(text.startsWith("[SetLocalization]\r\nLangID=1001\r\nRegionID=1002\r\n"));
        IniFile back(path);
        QVERIFY(back.load());
        // Read from disk by a fresh object, so a key that was set in memory but never reached the
        // file is caught.
        for (const Key& k : all())
            QVERIFY2(back.hasKey(k.sectionName(), k.keyName()), k.key);

        EbayFrameFixture frame2;
        TForm5 w2(frame2);
        // The second window needs the same reference data before the load, or the stored names
        // would find no values and their rows would stay out.
        w2.reference() = w.reference();
        IniFile saved(path);
        QVERIFY(saved.load());
        // The second window is still at its own starting values, so equality with the first one
        // can come only from the file.
        loadAll(w2, saved);
        QCOMPARE(snapshot(w2), before);
    }

    // Every key the file holds after a close comes back at the next opening away from its
    // default, a folder and a price list outside the code page among them. The year list of the
    // cars page excludes its single years, which two boxes of the parts pages tick: each row
    // keeps one side at its default.
    void everyWrittenKeyIsReadBack_data() {
        QTest::addColumn<QStringList>("then");      // boxes set after, in order ("CheckBox17=1")
        QTest::addColumn<QStringList>("atDefault"); // "section/key"
        const QString cars = QStringLiteral("SetPageSeparatTable_ktype/");
        // Nothing is changed afterwards here: the single years stay on, so the year list, Check_8,
        // may remain at its default.
        QTest::addRow("single years") << QStringList{} << QStringList{cars + QStringLiteral("Check_8")};
        // The order matters: the two boxes that tick the single years are cleared first, and only
        // then is the year list ticked. The keys listed are the ones this leaves at their
        // defaults.
        QTest::addRow("year list") << QStringList{"CheckBox135=0", "CheckBox113=0", "CheckBox17=1"}
                                   << QStringList{cars + QStringLiteral("Check_12"), cars + QStringLiteral("Check_13"),
                                                  cars + QStringLiteral("Check_14"),
                                                  QStringLiteral("SetPageSeparatTable_Parts/Check_74"),
                                                  QStringLiteral("SetPageSeparatTable_UsedParts/Check_31")};
    }
    void everyWrittenKeyIsReadBack() {
        QFETCH(QStringList, then);
        QFETCH(QStringList, atDefault);
        EbayFrameFixture frame;
        TForm5 w(frame);
        w.reference().EbayAdditionalColumns = {{"Color", "red", "paint"}, {"Size", "L", ""}};
        awayFromDefaults(w);
        // "CheckBox17=1" splits into the name before the equals sign and the state, which is the
        // last character: 1 ticks the box and anything else clears it.
        for (const QString& box : then)
            find<QAbstractButton>(w, qPrintable(box.section(u'=', 0, 0)))->setChecked(box.endsWith(u'1'));
        const QString folder = QString::fromUtf8("/srv/J\xc3\xbcrgen_ebay/");
        const QString prices = QString::fromUtf8("/srv/Preisliste \xc3\xa4 \xe4\xb8\xad.xls");
        find<QLineEdit>(w, "Edit4")->setText(folder);
        // awayFromDefaults has just added two price lists, so item 1 exists. Both texts are set
        // before the snapshot, which therefore holds them.
        find<QListWidget>(w, "TntCheckListBox5")->item(1)->setText(prices);
        const QStringList before = snapshot(w);
        const QString path = TForm5::settingsFilePath();
        // Starts without a file, so that each key found below was written by this very save.
        QFile::remove(path);
        IniFile ini(path);
        EbaySettingsBinder(w, w.reference()).save(ini);
        QVERIFY(ini.save());

        IniFile back(path);
        QVERIFY(back.load());
        // Faults are gathered and reported together, so one run names every key that is wrong and
        // not just the first.
        QStringList faults;
        for (const auto& [sectionName, keyNames] : WrittenKeys) {
            const QString section = QString::fromLatin1(sectionName);
            for (const QString& key : QString::fromLatin1(keyNames).split(u' ', Qt::SkipEmptyParts)) {
                const QString where = section + u'/' + key;
                const Key* k = keyOf(section, key);
                // The tests run from the coarsest to the finest: missing from the file, a list
                // entry, unknown to the table, and last a value equal to the default. That last
                // one is a fault because a key that is never read would look the same after
                // loading. atDefault only permits a default, it does not demand one, and its names
                // must match WrittenKeys letter for letter.
                if (!back.hasKey(section, key))
                    faults << where + QStringLiteral(" is not written");
                else if (key.contains(u'#'))
                    continue; // a list entry: the list's snapshot holds it
                else if (!k)
                    faults << where + QStringLiteral(" is not read");
                else if (back.readString(section, key) == k->defaultText() && !atDefault.contains(where))
                    faults << where + QStringLiteral(" keeps its default");
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // Read from the file itself, so a letter replaced while saving is seen here and not only
        // through the controls.
        QCOMPARE(back.readString(QStringLiteral("SetLocalization"), QStringLiteral("PathToExport")), folder);
        QCOMPARE(back.readString(QStringLiteral("SetPagePriceList"), QStringLiteral("Item#1")), prices);

        EbayFrameFixture frame2;
        TForm5 w2(frame2);
        w2.reference() = w.reference();
        loadAll(w2, back);
        QCOMPARE(snapshot(w2), before);
    }

    // A count no list of the file can reach reads the entries present, and the window opens.
    void countBeyondTheFile_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("list");
        // Lists of plain entries number them from 0, while the two-column rows start at 1; each
        // row of data names the first entry of its list.
        QTest::addRow("price lists") << "SetPagePriceList" << "CountList" << "Item#0" << "TntCheckListBox5";
        QTest::addRow("title tokens") << "SetPageSeparatTable_Parts" << "CountList_1" << "ItemList1#0" << "ListBox1";
        QTest::addRow("criteria names") << "SetPageSeparatTable_Parts" << "CountList_4" << "ItemList4#0" << "ListBox2";
        QTest::addRow("parts rows") << "SetPageSeparatTable_Parts" << "CountList_2" << "ItemList2#1" << "ValueListEditor3";
        QTest::addRow("parts rows 2") << "SetPageSeparatTable_Parts" << "CountList_3" << "ItemList3#1" << "ValueListEditor4";
        QTest::addRow("used parts rows") << "SetPageSeparatTable_UsedParts" << "CountList_1" << "ItemList1#1"
                                         << "ValueListEditor6";
        QTest::addRow("group data rows") << "SetPageGroupData" << "CountList_1" << "ItemList1#1" << "ValueListEditor5";
    }
    void countBeyondTheFile() {
        QFETCH(QString, section);
        QFETCH(QString, count);
        QFETCH(QString, entry);
        QFETCH(QString, list);
        EbayFrameFixture frame;
        TForm5 w(frame);
        // The row editors drop names missing from the reference data, so without "Size" here they
        // would show no rows at all.
        w.reference().EbayAdditionalColumns = {{"Size", "L", ""}};
        IniFile ini(TForm5::settingsFilePath());
        // The largest 32-bit signed number. Reading has to end with the entries present; a loop
        // that went through the whole count would run some two thousand million times.
        ini.writeString(section, count, QStringLiteral("2147483647"));
        // ListBox1 takes known tokens only. NAMEOFPARTS is the one whose box is ticked by default,
        // so no second token is added and the expected count of 1 holds for it as well.
        ini.writeString(section, entry, list == QLatin1String("ListBox1") ? QStringLiteral("NAMEOFPARTS") : QStringLiteral("Size"));
        loadAll(w, ini);
        QWidget* c = find<QWidget>(w, qPrintable(list));
        if (auto* l = qobject_cast<QListWidget*>(c))
            QCOMPARE(l->count(), 1);
        else
            QCOMPARE(qobject_cast<QTableWidget*>(c)->rowCount(), 1);
    }

    // The lists keep only names (the values come from the workbook), an empty editor still writes
    // its one empty row, a stored name the workbook lacks is dropped, and nothing is restored
    // while no workbook is loaded.
    void additionalRows() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        IniFile ini(TForm5::settingsFilePath());
        EbaySettingsBinder(w, w.reference()).save(ini);
        // For the row editors the count is one more than the last index: one empty row gives a
        // count of 2 and the single entry ItemList2#1.
        QCOMPARE(ini.readString(QStringLiteral("SetPageSeparatTable_Parts"), QStringLiteral("CountList_2")), QStringLiteral("2"));
        QVERIFY(ini.hasKey(QStringLiteral("SetPageSeparatTable_Parts"), QStringLiteral("ItemList2#1")));

        // Four stands for the entries 1 to 3: a known name, one the reference data lacks, and the
        // first again in small letters.
        ini.writeInteger(QStringLiteral("SetPageGroupData"), QStringLiteral("CountList_1"), 4);
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#1"), QStringLiteral("Size"));
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#2"), QStringLiteral("Gone"));
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#3"), QStringLiteral("size"));
        auto* grid = find<QTableWidget>(w, "ValueListEditor5");
        loadAll(w, ini);
        // The reference data is still empty at this point, so even "Size" finds no value and gives
        // no row.
        QCOMPARE(grid->rowCount(), 0);
        // The name appears twice with different values, and the row takes the first, "XL". "Gone"
        // is dropped and "size" makes no second row, so the three stored names end as one.
        w.reference().EbayAdditionalColumns = {{"Size", "XL", ""}, {"Size", "S", ""}};
        loadAll(w, ini);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text() + u'=' + grid->item(0, 1)->text(), QStringLiteral("Size=XL"));
    }

    void listReadingRules() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        IniFile ini(TForm5::settingsFilePath());
        const QString prices = QStringLiteral("SetPagePriceList");
        ini.writeInteger(prices, QStringLiteral("CountList"), 3);
        ini.writeString(prices, QStringLiteral("Item#0"), QStringLiteral("/a.xls"));
        ini.writeString(prices, QStringLiteral("CheckItem#0"), QStringLiteral("1"));
        // An entry of blanks only is skipped together with its tick, and reading goes on to the
        // next index: of the three entries, "/a.xls" and "/c.xls" are left.
        ini.writeString(prices, QStringLiteral("Item#1"), QStringLiteral("   "));
        ini.writeString(prices, QStringLiteral("CheckItem#1"), QStringLiteral("1"));
        ini.writeString(prices, QStringLiteral("Item#2"), QStringLiteral("/c.xls"));
        ini.writeString(prices, QStringLiteral("CheckItem#2"), QStringLiteral("0"));
        const QString parts = QStringLiteral("SetPageSeparatTable_Parts");
        ini.writeString(parts, QStringLiteral("Check_26"), QStringLiteral("1")); // EAN
        ini.writeString(parts, QStringLiteral("Check_20"), QStringLiteral("0")); // BRANDNAME
        ini.writeString(parts, QStringLiteral("Check_27"), QStringLiteral("1")); // USEINVEHICLES, not stored
        ini.writeInteger(parts, QStringLiteral("CountList_1"), 3);
        // In small letters on purpose: it counts as the ticked EAN token, keeps its stored
        // spelling and is not added a second time.
        ini.writeString(parts, QStringLiteral("ItemList1#0"), QStringLiteral("ean"));
        ini.writeString(parts, QStringLiteral("ItemList1#1"), QStringLiteral("BRANDNAME"));
        ini.writeString(parts, QStringLiteral("ItemList1#2"), QStringLiteral("SOMETHING"));
        // Beyond the entries of the combo box, which is left with nothing selected, index -1, and
        // not at its default.
        ini.writeString(QStringLiteral("SetLocalization"), QStringLiteral("Separator"), QStringLiteral("7"));
        ini.writeString(QStringLiteral("SetPageBrandOfCars"), QStringLiteral("Check_2"), QStringLiteral("5"));
        ini.writeString(QStringLiteral("SetPageBrandOfCars"), QStringLiteral("Check_3"), QStringLiteral("yes"));
        // Both controls are switched on before the load. RadioButton18 must still be on after it,
        // while CheckBox2 must be cleared, which shows that an unreadable value sets the default
        // and does not just leave the box alone.
        find<QAbstractButton>(w, "RadioButton18")->setChecked(true);
        find<QAbstractButton>(w, "CheckBox2")->setChecked(true);
        loadAll(w, ini);
        QCOMPARE(itemsOf(find<QListWidget>(w, "TntCheckListBox5")), (QStringList{"/a.xls [x]", "/c.xls"}));
        // Stored tokens come first, if their boxes are ticked, followed by ticked ones that were
        // not stored. BRANDNAME goes because its box is off and SOMETHING because it is no token;
        // NAMEOFPARTS is ticked by default and USEINVEHICLES by its key, so both are added.
        QCOMPARE(itemsOf(find<QListWidget>(w, "ListBox1")), (QStringList{"ean", "NAMEOFPARTS", "USEINVEHICLES"}));
        QCOMPARE(find<QComboBox>(w, "ComboBox3")->currentIndex(), -1);
        QVERIFY(find<QAbstractButton>(w, "RadioButton18")->isChecked());
        QVERIFY(!find<QAbstractButton>(w, "CheckBox2")->isChecked()); // not a number: the default
    }

    // A group of three radio buttons kept in two Booleans: the third switches the pair off.
    void threeRadioButtonsInTwoKeys() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        IniFile ini(TForm5::settingsFilePath());
        const QString s = QStringLiteral("SetPageSeparatTable_UsedParts");
        // Four Booleans settle six buttons. Two are stored as 1 and two as 0, and exactly two
        // buttons, RadioButton9 and RadioButton37, may be on afterwards.
        ini.writeString(s, QStringLiteral("Check_9"), QStringLiteral("1"));
        ini.writeString(s, QStringLiteral("Check_29"), QStringLiteral("1"));
        ini.writeString(s, QStringLiteral("Check_20"), QStringLiteral("0"));
        ini.writeString(s, QStringLiteral("Check_30"), QStringLiteral("0"));
        loadAll(w, ini);
        QVERIFY(find<QAbstractButton>(w, "RadioButton9")->isChecked());
        QVERIFY(!find<QAbstractButton>(w, "RadioButton30")->isChecked());
        QVERIFY(!find<QAbstractButton>(w, "RadioButton31")->isChecked());
        QVERIFY(!find<QAbstractButton>(w, "RadioButton10")->isChecked());
        QVERIFY(!find<QAbstractButton>(w, "RadioButton36")->isChecked());
        QVERIFY(find<QAbstractButton>(w, "RadioButton37")->isChecked());
    }
};

// The test class sits in this namespace, so the macro is used inside it, and the generated moc
// code follows once the namespace is closed.
TARVELO_TEST_MAIN(TestGuiEbaySettings)
} // namespace gui_ebay_settings
#include "TestGuiEbaySettings.moc"
