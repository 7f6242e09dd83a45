#include "EbayFrameFixture.h"

#include "ebay/EbaySettingsKeys.h"
#include "ebay/ui/EbayControls.h"
#include "ebay/ui/EbaySettingsBinder.h"
#include "ebay/ui/TForm5.h"
#include "platform/IniFile.h"
#include "platform/Tag.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

using namespace EbaySettingsKeys;

namespace {

const EbaySettingsBinder::Defaults Ids{4, 2};

void loadAll(TForm5& w, const IniFile& ini) {
    EbaySettingsBinder b(w, w.reference());
    for (Step s : {Step::Localisation, Step::ListOptions, Step::Remaining})
        b.load(ini, s, Ids);
}

template <class T> T* find(TForm5& w, const char* name) {
    const QList<T*> found = w.findChildren<T*>(QString::fromLatin1(name));
    return found.size() == 1 ? found.first() : nullptr;
}

QStringList itemsOf(const QListWidget* l) {
    QStringList items;
    for (int i = 0; i < l->count(); ++i)
        items << l->item(i)->text() + (l->item(i)->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString());
    return items;
}

// The state of every control the settings keep, as text.
QStringList snapshot(TForm5& w) {
    QStringList out;
    for (const Key& k : all()) {
        QString v = QString::fromLatin1(k.control) + u'=';
        QWidget* c = find<QWidget>(w, k.control);
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            v += b->isChecked() ? u'1' : u'0';
        if (k.partner && (k.kind == Kind::RadioPair || k.kind == Kind::RadioIndex))
            v += find<QAbstractButton>(w, k.partner)->isChecked() ? u'1' : u'0';
        if (k.third)
            v += find<QAbstractButton>(w, k.third)->isChecked() ? u'1' : u'0';
        if (auto* e = qobject_cast<QLineEdit*>(c))
            v += e->text();
        if (auto* cb = qobject_cast<QComboBox*>(c))
            v += QString::number(cb->currentIndex()) + u':' + cb->currentText() + u':' + QString::number(tagOf(cb));
        if (auto* l = qobject_cast<QListWidget*>(c))
            v += itemsOf(l).join(u'|');
        if (auto* t = qobject_cast<QTableWidget*>(c))
            for (int r = 0; r < t->rowCount(); ++r)
                v += t->item(r, 0)->text() + u'=' + t->item(r, 1)->text() + u';';
        out << v;
    }
    return out;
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
                QCOMPARE(tagOf(c), qstrcmp(k.key, "LangID") == 0 ? 4 : 2);
                break;
            case Kind::TitleTokens:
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
        w.reference().EbayAdditionalColumns = {{"Color", "red", "paint"}, {"Size", "L", ""}, {"Weight", "1 kg", ""}};
        int n = 0;
        for (const Key& k : all()) {
            QWidget* c = find<QWidget>(w, k.control);
            ++n;
            switch (k.kind) {
            case Kind::Checked:
            case Kind::RadioPair: {
                auto* b = qobject_cast<QAbstractButton*>(c);
                if (b->isChecked() && k.partner)
                    find<QAbstractButton>(w, k.partner)->setChecked(true);
                else
                    b->setChecked(!b->isChecked());
                break;
            }
            case Kind::RadioIndex:
                find<QAbstractButton>(w, k.third)->setChecked(true);
                break;
            case Kind::Text:
                if (auto* e = qobject_cast<QLineEdit*>(c))
                    e->setText(QStringLiteral("text %1").arg(n));
                else
                    qobject_cast<QComboBox*>(c)->setEditText(QStringLiteral("column %1").arg(n));
                break;
            case Kind::QuotedText:
                qobject_cast<QLineEdit*>(c)->setText(QStringLiteral("  | %1 ").arg(n));
                break;
            case Kind::Index: {
                auto* cb = qobject_cast<QComboBox*>(c);
                cb->setCurrentIndex(cb->count() - 1);
                break;
            }
            case Kind::Tag:
                setTag(c, 1000 + n);
                break;
            case Kind::PriceLists: {
                auto* l = qobject_cast<QListWidget*>(c);
                EbayControls::appendCheckItem(l, QStringLiteral("/prices/a.xls"), 0, false);
                EbayControls::appendCheckItem(l, QStringLiteral("/prices/b c.xlsx"), 0, true);
                break;
            }
            case Kind::TitleTokens: {
                // Every token box ends up ticked (they were all off): the list holds them all.
                auto* l = qobject_cast<QListWidget*>(c);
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
                EbayControls::appendValueRow(t, QStringLiteral("Size"), QStringLiteral("L"));
                EbayControls::appendValueRow(t, QStringLiteral("Color"), QStringLiteral("red"));
                break;
            }
            }
        }
        const QStringList before = snapshot(w);
        const QString path = TForm5::settingsFilePath();
        IniFile ini(path);
        ini.load();
        EbaySettingsBinder(w, w.reference()).save(ini);
        QVERIFY(ini.save());

        // Separators keep their blanks inside quotes.
        const QByteArray text = readBytes(path);
        QVERIFY(text.contains("\r\nEdit_5=\"  | "));
        QVERIFY(text.startsWith("[SetLocalization]\r\nLangID=1001\r\nRegionID=1002\r\n"));
        IniFile back(path);
        QVERIFY(back.load());
        for (const Key& k : all())
            QVERIFY2(back.hasKey(k.sectionName(), k.keyName()), k.key);

        EbayFrameFixture frame2;
        TForm5 w2(frame2);
        w2.reference() = w.reference();
        IniFile saved(path);
        QVERIFY(saved.load());
        loadAll(w2, saved);
        QCOMPARE(snapshot(w2), before);
    }

    // The lists keep only names (the values come from the workbook), an empty editor still writes
    // its one empty row, a stored name the workbook lacks is dropped, and nothing is restored
    // while no workbook is loaded.
    void additionalRows() {
        EbayFrameFixture frame;
        TForm5 w(frame);
        IniFile ini(TForm5::settingsFilePath());
        EbaySettingsBinder(w, w.reference()).save(ini);
        QCOMPARE(ini.readString(QStringLiteral("SetPageSeparatTable_Parts"), QStringLiteral("CountList_2")), QStringLiteral("2"));
        QVERIFY(ini.hasKey(QStringLiteral("SetPageSeparatTable_Parts"), QStringLiteral("ItemList2#1")));

        ini.writeInteger(QStringLiteral("SetPageGroupData"), QStringLiteral("CountList_1"), 4);
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#1"), QStringLiteral("Size"));
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#2"), QStringLiteral("Gone"));
        ini.writeString(QStringLiteral("SetPageGroupData"), QStringLiteral("ItemList1#3"), QStringLiteral("size"));
        auto* grid = find<QTableWidget>(w, "ValueListEditor5");
        loadAll(w, ini);
        QCOMPARE(grid->rowCount(), 0);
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
        ini.writeString(prices, QStringLiteral("Item#1"), QStringLiteral("   "));
        ini.writeString(prices, QStringLiteral("CheckItem#1"), QStringLiteral("1"));
        ini.writeString(prices, QStringLiteral("Item#2"), QStringLiteral("/c.xls"));
        ini.writeString(prices, QStringLiteral("CheckItem#2"), QStringLiteral("0"));
        const QString parts = QStringLiteral("SetPageSeparatTable_Parts");
        ini.writeString(parts, QStringLiteral("Check_26"), QStringLiteral("1")); // EAN
        ini.writeString(parts, QStringLiteral("Check_20"), QStringLiteral("0")); // BRANDNAME
        ini.writeString(parts, QStringLiteral("Check_27"), QStringLiteral("1")); // USEINVEHICLES, not stored
        ini.writeInteger(parts, QStringLiteral("CountList_1"), 3);
        ini.writeString(parts, QStringLiteral("ItemList1#0"), QStringLiteral("ean"));
        ini.writeString(parts, QStringLiteral("ItemList1#1"), QStringLiteral("BRANDNAME"));
        ini.writeString(parts, QStringLiteral("ItemList1#2"), QStringLiteral("SOMETHING"));
        ini.writeString(QStringLiteral("SetLocalization"), QStringLiteral("Separator"), QStringLiteral("7"));
        ini.writeString(QStringLiteral("SetPageBrandOfCars"), QStringLiteral("Check_2"), QStringLiteral("5"));
        ini.writeString(QStringLiteral("SetPageBrandOfCars"), QStringLiteral("Check_3"), QStringLiteral("yes"));
        find<QAbstractButton>(w, "RadioButton18")->setChecked(true);
        find<QAbstractButton>(w, "CheckBox2")->setChecked(true);
        loadAll(w, ini);
        QCOMPARE(itemsOf(find<QListWidget>(w, "TntCheckListBox5")), (QStringList{"/a.xls [x]", "/c.xls"}));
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

QTEST_MAIN(TestGuiEbaySettings)
#include "TestGuiEbaySettings.moc"
