/*
 * Builds the later pages one at a time, without a main window, and checks the widgets that other
 * code reaches by name. The page tests take a short key from their data rows, let makePage() build
 * the page and search its children by object name; classOf() derives the expected Qt class from
 * that name. The last test builds its pages directly, applies SettingsBinder::showFirstStart() and
 * compares checked buttons, list sizes and texts with the designed ones. A renamed, doubled or
 * wrongly typed control therefore fails here under its own name.
 */
#include "additional/ui/ExportAdditionalPage.h"
#include "TestMain.h"
#include "applicability/ui/TableUsedPartsForCarsPage.h"
#include "ebay/ui/EbayPage.h"
#include "export/ui/AdditionalFilterPage.h"
#include "main/ui/SettingsBinder.h"
#include "site/ui/SiteCreatorPage.h"
#include "sqltools/ui/CsvImportPage.h"

#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace gui_later_pages {

namespace {

// The keys are the ones used in the data rows. Anything not matched falls through to the eBay
// page, so a mistyped key does not fail here but tests that page against the wrong names.
std::unique_ptr<QWidget> makePage(const QString& which) {
    if (which == QLatin1String("app"))
        return std::make_unique<TableUsedPartsForCarsPage>();
    if (which == QLatin1String("add"))
        return std::make_unique<ExportAdditionalPage>();
    if (which == QLatin1String("flt"))
        return std::make_unique<AdditionalFilterPage>();
    if (which == QLatin1String("csv"))
        return std::make_unique<CsvImportPage>();
    if (which == QLatin1String("site"))
        return std::make_unique<SiteCreatorPage>();
    return std::make_unique<EbayPage>();
}

// The Qt class a component stands for, from the kind in its name.
const char* classOf(const QString& name) {
    // The prefixes are compared whole, so their order does not matter: CheckListBox is not
    // mistaken for ListBox, nor TntEdit for Edit. A new kind of control needs an entry here, or
    // its class is not really checked.
    static const std::pair<const char*, const char*> kinds[] = {
        {"CheckListBox", "QListWidget"}, {"TntCheckListBox", "QListWidget"},
        {"ListBox", "QListWidget"},      {"CheckBox", "QCheckBox"},
        {"RadioButton", "QRadioButton"}, {"TntEdit", "QLineEdit"},
        {"Edit", "QLineEdit"},           {"ComboBox", "QComboBox"},
        {"SpeedButton", "QToolButton"},  {"Label", "QLabel"},
        {"StaticText", "QLabel"},        {"GroupBox", "QGroupBox"},
        {"PageControl", "QTabWidget"},   {"TabSheet", "QWidget"}};
    // Everything before the first digit is the kind: TntCheckListBox19 gives TntCheckListBox,
    // which stands for QListWidget. A name without a digit is kept whole, since left() returns the
    // full string for the index -1.
    const QString kind = name.left(name.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    for (auto [prefix, cls] : kinds)
        if (kind == QLatin1String(prefix))
            return cls;
    // Each widget inherits QWidget, so for a kind that is not in the table only the presence of
    // the control is checked.
    return "QWidget";
}

} // namespace

// Each row builds a fresh page and destroys it at the end, so no state passes from one row to the
// next.
class TestGuiLaterPages : public QObject {
    Q_OBJECT
private slots:
    // Every control that a settings key, a selection list or a window text names on the page.
    void namedControls_data() {
        // The names of a page are one string separated by blanks. Its lines are adjacent literals
        // that the compiler joins without adding anything, so each has to end with a blank;
        // otherwise the last name of one line and the first of the next would become a single
        // unknown name.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("names");
        // clang-format off
        QTest::addRow("TableUsedPartsForCars") << QStringLiteral("app")
                              << QStringLiteral(
                 "Edit11 CheckBox7 CheckBox19 CheckBox12 CheckBox13 CheckBox14 CheckBox15 CheckBox16 CheckBox17 "
                 "CheckBox46 CheckBox50 CheckBox49 CheckBox62 CheckBox175 CheckBox126 CheckBox105 CheckBox166 Edit70 "
                 "CheckBox127 CheckBox128 CheckBox130 Edit71 Edit75 Edit81 Edit82 Edit83 CheckBox141 CheckBox139 "
                 "Edit84 CheckBox144 CheckBox145 CheckBox146 Edit85 CheckBox150 Edit86 CheckBox152 Edit88 ListBox16 "
                 "Edit89 Edit90 Edit91 Edit94 Edit93 Edit95 Edit103 CheckBox168 CheckBox70 CheckBox79 CheckListBox2 "
                 "SpeedButton1 SpeedButton6 SpeedButton8 SpeedButton233 SpeedButton234 CheckListBox6 SpeedButton21 "
                 "SpeedButton22 SpeedButton23 SpeedButton235 SpeedButton236 CheckListBox3 SpeedButton5 SpeedButton7 "
                 "SpeedButton9 SpeedButton237 SpeedButton238 TntCheckListBox19 SpeedButton119 SpeedButton120 "
                 "SpeedButton121 SpeedButton239 SpeedButton240 Label27 TabSheet3 TabSheet4 TabSheet20 TabSheet57 "
                 "TabSheet19 RadioButton7 RadioButton8 Label70 Label80 Label81 RadioButton17 RadioButton18 "
                 "RadioButton19 Label33 GroupBox13 Label148 Label150 CheckBox129 RadioButton39 RadioButton40 "
                 "RadioButton44 Label149 Label160 Label165 Label167 Label172 Label168 Label173 Label174 Label175 "
                 "Label177 Label178 Label179 Label187 SpeedButton340 SpeedButton341 Label170 Label169 Label194 "
                 "Label193 GroupBox14 ");
        // Each TntCheckListBox is followed by the five buttons listed with it, for example
        // TntCheckListBox13 by SpeedButton99, 100, 101, 256 and 257. Keep such a group together
        // when a list is added or taken out.
        QTest::addRow("ExportAdditional") << QStringLiteral("add")
                              << QStringLiteral(
                 "Edit38 CheckBox38 CheckBox37 CheckBox89 CheckBox88 CheckBox90 CheckBox91 Edit39 CheckBox39 "
                 "CheckBox40 CheckBox93 CheckBox92 Edit35 CheckBox45 CheckBox41 CheckBox44 Edit36 CheckBox48 "
                 "CheckBox47 CheckBox51 CheckBox124 CheckBox174 Edit40 Edit41 CheckBox61 CheckBox59 CheckBox66 "
                 "RadioButton12 CheckBox65 CheckBox64 CheckBox95 CheckBox73 CheckBox74 CheckBox75 CheckBox76 "
                 "CheckBox82 CheckBox83 CheckBox84 CheckBox85 Edit42 CheckBox98 CheckBox97 CheckBox99 CheckBox100 "
                 "Edit43 CheckBox102 CheckBox101 CheckBox103 CheckBox104 Edit74 RadioButton13 TntCheckListBox13 "
                 "SpeedButton99 SpeedButton100 SpeedButton101 SpeedButton256 SpeedButton257 TntCheckListBox14 "
                 "SpeedButton102 SpeedButton103 SpeedButton104 SpeedButton258 SpeedButton259 TntCheckListBox22 "
                 "SpeedButton128 SpeedButton129 SpeedButton130 SpeedButton260 SpeedButton261 TntCheckListBox15 "
                 "SpeedButton105 SpeedButton106 SpeedButton107 SpeedButton262 SpeedButton263 TntCheckListBox16 "
                 "SpeedButton108 SpeedButton109 SpeedButton110 SpeedButton264 SpeedButton265 TntCheckListBox23 "
                 "SpeedButton131 SpeedButton132 SpeedButton133 SpeedButton266 SpeedButton267 TntCheckListBox11 "
                 "SpeedButton92 SpeedButton93 SpeedButton94 SpeedButton268 SpeedButton269 TntCheckListBox3 "
                 "SpeedButton67 SpeedButton68 SpeedButton69 SpeedButton270 SpeedButton271 TntCheckListBox26 "
                 "SpeedButton141 SpeedButton142 SpeedButton143 SpeedButton272 SpeedButton273 TntCheckListBox27 "
                 "SpeedButton144 SpeedButton145 SpeedButton146 SpeedButton274 SpeedButton275 TntCheckListBox4 "
                 "SpeedButton70 SpeedButton71 SpeedButton72 SpeedButton276 SpeedButton277 TntCheckListBox28 "
                 "SpeedButton147 SpeedButton148 SpeedButton149 SpeedButton278 SpeedButton279 TntCheckListBox5 "
                 "SpeedButton73 SpeedButton74 SpeedButton75 SpeedButton280 SpeedButton281 TntCheckListBox7 "
                 "SpeedButton79 SpeedButton80 SpeedButton81 SpeedButton282 SpeedButton283 TntCheckListBox6 "
                 "SpeedButton76 SpeedButton77 SpeedButton78 SpeedButton284 SpeedButton285 TntCheckListBox24 "
                 "SpeedButton134 SpeedButton135 SpeedButton136 SpeedButton286 SpeedButton287 TntCheckListBox10 "
                 "SpeedButton88 SpeedButton89 SpeedButton90 SpeedButton288 SpeedButton289 TntCheckListBox9 "
                 "SpeedButton85 SpeedButton86 SpeedButton87 SpeedButton290 SpeedButton291 TntCheckListBox25 "
                 "SpeedButton137 SpeedButton139 SpeedButton140 SpeedButton292 SpeedButton293 TntCheckListBox8 "
                 "SpeedButton82 SpeedButton83 SpeedButton84 SpeedButton294 SpeedButton295 TntCheckListBox29 "
                 "SpeedButton150 SpeedButton151 SpeedButton152 SpeedButton296 SpeedButton297 TntCheckListBox30 "
                 "SpeedButton153 SpeedButton154 SpeedButton155 SpeedButton298 SpeedButton299 TntCheckListBox31 "
                 "SpeedButton158 SpeedButton159 SpeedButton160 SpeedButton300 SpeedButton301 TntCheckListBox32 "
                 "SpeedButton163 SpeedButton164 SpeedButton165 SpeedButton302 SpeedButton303 TntCheckListBox33 "
                 "SpeedButton166 SpeedButton167 SpeedButton168 SpeedButton304 SpeedButton305 TntCheckListBox34 "
                 "SpeedButton169 SpeedButton170 SpeedButton171 SpeedButton306 SpeedButton307 TabSheet35 TabSheet36 "
                 "TabSheet37 TabSheet38 CheckBox33 CheckBox34 Label65 Label72 CheckBox35 Label73 CheckBox36 Label64 "
                 "CheckBox42 TabSheet43 TabSheet45 TabSheet44 TabSheet62 Label74 CheckBox52 TabSheet49 TabSheet48 "
                 "TabSheet63 TabSheet47 Label77 CheckBox53 CheckBox54 CheckBox55 RadioButton10 RadioButton11 "
                 "CheckBox58 TabSheet51 TabSheet52 TabSheet60 Label79 CheckBox63 TabSheet53 TabSheet54 TabSheet61 "
                 "TabSheet64 TabSheet65 TabSheet66 TabSheet67 TabSheet68 CheckBox94 Label68 TabSheet70 TabSheet71 "
                 "TabSheet72 Label83 Label84 Label85 Label86 Label87 Label88 Label94 RadioButton20 RadioButton21 "
                 "RadioButton22 RadioButton23 RadioButton24 RadioButton25 RadioButton26 RadioButton27 RadioButton28 "
                 "RadioButton29 RadioButton30 RadioButton31 CheckBox96 Label93 TabSheet75 TabSheet76 TabSheet77 "
                 "Label133 CheckBox151 TabSheet108 ");
        // The order of the names has no meaning for the check, as each is looked up by itself;
        // Edit100 may stand before Edit99.
        QTest::addRow("AdditionalFilter") << QStringLiteral("flt")
                              << QStringLiteral(
                 "CheckBox135 CheckBox138 Edit79 Edit80 ListBox15 Edit97 Edit98 Edit100 Edit99 Edit102 Edit101 "
                 "Edit104 Label156 Label157 Label158 Label159 TabSheet101 TabSheet102 Label180 TabSheet105 "
                 "TabSheet106 TabSheet110 Label181 Label164 Label182 Label183 Label185 Label186 TabSheet107 "
                 "TabSheet109 Label188 SpeedButton336 ");
        // The only row that names a PageControl, so the QTabWidget entry of classOf() is used here
        // alone.
        QTest::addRow("CsvImport") << QStringLiteral("csv")
                              << QStringLiteral(
                 "CheckBox20 CheckBox67 CheckBox123 Edit27 Edit28 Edit30 Edit10 Edit68 CheckBox28 CheckBox86 "
                 "CheckBox87 ComboBox2 Edit29 Edit33 Edit31 Edit32 Edit37 SpeedButton29 SpeedButton162 SpeedButton56 "
                 "SpeedButton27 PageControl5 Label45 Label48 TabSheet22 TabSheet23 TabSheet24 Label49 Label50 Label51 "
                 "Label54 Label56 Label59 StaticText1 StaticText2 StaticText3 SpeedButton53 TabSheet29 TabSheet30 "
                 "TabSheet31 SpeedButton52 StaticText4 Label55 SpeedButton111 SpeedButton112 ");
        // The number alone does not identify a control: CheckBox132 and Label132 are both on this
        // page. The check lists here come with four buttons each, not five.
        QTest::addRow("SiteCreator") << QStringLiteral("site")
                              << QStringLiteral(
                 "TntEdit2 RadioButton35 Edit44 CheckBox108 Edit45 Edit48 ListBox4 ListBox2 TntEdit1 ListBox3 "
                 "ListBox5 TntEdit5 TntEdit6 TntEdit7 TntEdit3 CheckBox111 CheckBox112 CheckBox113 CheckBox114 "
                 "CheckBox115 ListBox6 ListBox7 TntEdit11 TntEdit9 TntEdit8 TntEdit12 TntEdit17 TntEdit4 ListBox8 "
                 "ListBox9 CheckBox107 CheckBox121 CheckBox122 CheckBox137 RadioButton41 CheckBox120 CheckBox125 "
                 "ListBox12 Edit62 Edit61 Edit60 Edit66 Edit64 Edit63 Edit73 Edit57 ComboBox7 TntEdit10 CheckBox140 "
                 "CheckBox143 CheckBox147 Edit72 Edit69 Edit65 CheckBox142 Edit92 Edit51 Edit56 Edit58 Edit67 "
                 "ComboBox12 ComboBox11 Edit59 CheckBox134 RadioButton37 TntEdit13 CheckBox136 RadioButton53 "
                 "TntEdit14 CheckBox148 RadioButton55 TntEdit15 CheckBox149 RadioButton57 TntEdit16 Edit76 "
                 "CheckBox131 CheckBox132 Edit77 Edit78 RadioButton36 RadioButton38 RadioButton54 RadioButton56 "
                 "RadioButton58 RadioButton42 RadioButton43 TntCheckListBox35 SpeedButton172 SpeedButton174 "
                 "SpeedButton308 SpeedButton309 TntCheckListBox37 SpeedButton178 SpeedButton180 SpeedButton310 "
                 "SpeedButton311 TntCheckListBox36 SpeedButton175 SpeedButton177 SpeedButton312 SpeedButton313 "
                 "TabSheet83 TabSheet84 TabSheet85 TabSheet100 TabSheet86 Label95 RadioButton32 RadioButton33 "
                 "RadioButton34 TabSheet79 TabSheet80 TabSheet81 Label99 TabSheet88 Label100 Label101 Label102 "
                 "Label98 TabSheet97 Label107 Label112 Label113 Label114 Label103 TabSheet82 Label104 CheckBox109 "
                 "CheckBox110 Label121 Label125 Label126 Label127 Label138 Label139 Label97 Label105 Label96 "
                 "TabSheet96 TabSheet98 TabSheet103 Label106 CheckBox116 CheckBox117 CheckBox118 Label140 Label141 "
                 "Label142 Label143 Label144 Label145 Label108 GroupBox7 Label130 Label131 Label110 Label116 Label115 "
                 "Label117 Label176 Label120 Label122 Label109 Label111 Label123 Label128 Label129 Label134 Label137 "
                 "Label118 Label124 GroupBox6 GroupBox8 GroupBox9 GroupBox10 Label132 Label135 SpeedButton243 "
                 "Label151 Label152 Label153 Label154 Label155 ");
        // This row names no TabSheet, and the page is also left out of the tab test below, which
        // demands at least one.
        QTest::addRow("Ebay") << QStringLiteral("ebay")
                              << QStringLiteral(
                 "SpeedButton346 StaticText7 Label217 Label218 Label222 ");
        // clang-format on
    }
    void namedControls() {
        QFETCH(QString, page);
        QFETCH(QString, names);
        auto w = makePage(page);
        // Skipping empty parts lets the string end with a blank, as all the rows do.
        for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The search goes through all levels below the page and returns every match. A plain
            // findChild() would stop at the first one and hide a name given twice, which would
            // leave it open which control a settings key reaches.
            const auto found = w->findChildren<QWidget*>(name);
            QVERIFY2(found.size() == 1, qPrintable(name + QStringLiteral(" found %1 times").arg(found.size())));
            // first() is valid here because the check above returns when the count is not one.
            // inherits() also accepts subclasses, so a control may be of a class derived from the
            // expected one.
            QVERIFY2(
                found.first()->inherits(classOf(name)),
                qPrintable(name + QStringLiteral(" is a ") + QLatin1String(found.first()->metaObject()->className())));
        }
    }

    void tabSheetsArePagesOfTheirTabs_data() {
        QTest::addColumn<QString>("page");
        // addRow() takes a printf format, hence the "%s". The keys are those of makePage(),
        // without the eBay page.
        for (const char* p : {"app", "add", "flt", "csv", "site"})
            QTest::addRow("%s", p) << QString::fromLatin1(p);
    }
    void tabSheetsArePagesOfTheirTabs() {
        QFETCH(QString, page);
        auto w = makePage(page);
        // The sheets are found by pattern and not from the name lists, so a sheet added to a page
        // is checked without a change here. The anchors keep out names that merely contain such a
        // part.
        const auto sheets = w->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^TabSheet\\d+$")));
        // Without this the loop would have nothing to do on a page with no sheets, and the test
        // would pass without checking anything.
        QVERIFY(!sheets.isEmpty());
        for (QWidget* sheet : sheets) {
            // QTabWidget keeps its pages in a QStackedWidget of its own, so the tab widget is the
            // grandparent of a sheet. A sheet placed directly on the page, or in a stack that
            // belongs to no tab widget, leaves tabs null.
            auto* stack = qobject_cast<QStackedWidget*>(sheet->parentWidget());
            auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            // The null test comes first, so indexOf() is called only on a real tab widget; it
            // gives -1 for a widget that is not one of its pages.
            QVERIFY2(tabs && tabs->indexOf(sheet) >= 0, qPrintable(sheet->objectName()));
        }
    }

    // Each radio group needs a parent of its own, or checking one button unchecks another group's.
    void designedStates() {
        TableUsedPartsForCarsPage app;
        // The states below are those after this call, not those left by the constructor alone.
        SettingsBinder::showFirstStart(app);
        // Qt keeps only one checked radio button among those with the same parent. If two of these
        // shared a parent, checking the second would clear the first, so finding all three checked
        // proves the groups apart.
        for (QRadioButton* r : {app.RadioButton7, app.RadioButton17, app.RadioButton44})
            QVERIFY2(r->isChecked(), qPrintable(r->objectName()));
        ExportAdditionalPage add;
        SettingsBinder::showFirstStart(add);
        // One button from each of six groups, all of which must be checked at the same time.
        for (QRadioButton* r : {add.RadioButton10, add.RadioButton13, add.RadioButton20, add.RadioButton23,
                                add.RadioButton26, add.RadioButton29})
            QVERIFY2(r->isChecked(), qPrintable(r->objectName()));
        SiteCreatorPage site;
        SettingsBinder::showFirstStart(site);
        // Seven groups on this page, tested in the same way.
        for (QRadioButton* r : {site.RadioButton32, site.RadioButton35, site.RadioButton41, site.RadioButton37,
                                site.RadioButton53, site.RadioButton55, site.RadioButton57})
            QVERIFY2(r->isChecked(), qPrintable(r->objectName()));
        // The counts pin the full length of the lists, so an entry lost or doubled shows up even
        // when the preselected text is still right.
        QCOMPARE(site.ComboBox12->count(), 55);
        QCOMPARE(site.ComboBox12->currentText(), QStringLiteral("utf-8"));
        QCOMPARE(site.ComboBox11->count(), 99);
        QCOMPARE(site.ComboBox11->currentText(), QStringLiteral("en"));
        QCOMPARE(site.ComboBox7->currentText(), QStringLiteral("_blank"));
        CsvImportPage csv;
        SettingsBinder::showFirstStart(csv);
        QCOMPARE(csv.PageControl5->count(), 4);
        // Index 3 is the last of the four tabs. The sheets are not in the order of their numbers:
        // TabSheet29 comes last although TabSheet30 and TabSheet31 are also on this page.
        QCOMPARE(csv.PageControl5->widget(3)->objectName(), QStringLiteral("TabSheet29"));
        QCOMPARE(csv.Edit27->text(), QStringLiteral("`"));
        // The field holds the four characters backslash, r, backslash, n, and not a line break;
        // the doubled backslashes are only C++ spelling.
        QCOMPARE(csv.Edit68->text(), QStringLiteral("\\r\\n"));
        // The field must be disabled first, or the check after the switch would pass without any
        // link between the two controls.
        QVERIFY(!csv.Edit30->isEnabled());
        // setChecked() emits toggled() but not clicked(), so the field has to follow the state of
        // the box. That way it is also right when the box is set from code and not by the mouse.
        csv.CheckBox20->setChecked(true);
        QVERIFY(csv.Edit30->isEnabled());
    }
};

// The class is defined in this source and has Q_OBJECT, so its moc output is included at the end.
// That include stands outside the namespace because moc writes the qualified names itself.
TARVELO_TEST_MAIN(TestGuiLaterPages)
} // namespace gui_later_pages
#include "TestGuiLaterPages.moc"
