/*
 * Checks the table of window texts and the functions that carry it onto widgets. One group of
 * tests reads the rows directly: no control and property twice, both languages filled in, and
 * chosen texts exact to the last blank. The other group builds small windows, calls
 * applyWindowTexts() and reads the captions, titles, tabs and hints back.
 * missingWindowTextControls() then gets the same map of window names to widgets and must name the
 * rows that found no control. Some tests hold fixed row counts, so adding or removing rows in the
 * table means changing them too.
 */
#include "main/ui/WindowTexts.h"

#include "TestMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace gui_window_texts {

namespace {

// An empty control name stands for the window itself, whose caption is the title. The result
// points into the table, so windowTextRows() must hand out a lasting table and not a temporary
// copy. The first match is returned; oneRowPerControlAndProperty() makes sure there is no second
// one.
const WindowTextRow* findRow(const QString& window, const QString& control, WindowTextProperty property) {
    for (const WindowTextRow& row : windowTextRows())
        if (row.window == window && row.control == control && row.property == property)
            return &row;
    return nullptr;
}

// Travels whole through a single test column, so it has to stay default-constructible and copyable
// for Qt's metatype system.
struct TextCase {
    QString window;
    QString control;
    WindowTextProperty property = WindowTextProperty::Caption;
    QString russian;
    QString english;
};

// A small main window and country chooser holding one control of each kind that the table addresses.
struct Windows {
    // The two windows own the controls below through Qt's parent links and delete them at the end,
    // so the raw pointers must not be deleted by hand.
    QWidget main;
    QWidget chooser;
    QLabel* label78 = nullptr;
    QLabel* label91InPage = nullptr;
    QCheckBox* checkBox106 = nullptr;
    QRadioButton* radioButton14 = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QTabWidget* pageControl1 = nullptr;
    QToolButton* speedButton3 = nullptr;
    QToolButton* speedButton343 = nullptr;
    QLabel* staticText2 = nullptr;
    QToolButton* speedButton1 = nullptr;

    Windows() {
        main.setObjectName("TForm7");
        label78 = named(new QLabel("designed", &main), "Label78");
        checkBox106 = named(new QCheckBox("designed", &main), "CheckBox106");
        radioButton14 = named(new QRadioButton("designed", &main), "RadioButton14");
        groupBox2 = named(new QGroupBox("designed", &main), "GroupBox2");
        speedButton3 = named(new QToolButton(&main), "SpeedButton3");
        speedButton343 = named(new QToolButton(&main), "SpeedButton343");
        pageControl1 = named(new QTabWidget(&main), "PageControl1");
        // Made without a parent because addTab() takes the page over. The label put on it lies
        // several levels below the main window, so it is only found by a search that goes deeper
        // than direct children.
        auto* page1 = named(new QWidget, "TabSheet1");
        pageControl1->addTab(page1, "designed");
        label91InPage = named(new QLabel("designed", page1), "Label91");
        // a long page sits in a scroll area; the tab still belongs to the named sheet
        auto* area = new QScrollArea;
        // The tab widget's page at index 1 is the nameless scroll area, not the sheet. A lookup
        // that compared only the names of the pages would miss this tab.
        area->setWidget(named(new QWidget, "TabSheet2"));
        pageControl1->addTab(area, "designed");

        chooser.setObjectName("TForm1");
        staticText2 = named(new QLabel("designed", &chooser), "StaticText2");
        speedButton1 = named(new QToolButton(&chooser), "SpeedButton1");
    }
    // The keys are the window names used in the table rows. The values point at members of this
    // object, so the map must not outlive it.
    QHash<QString, QWidget*> hash() { return {{"TForm7", &main}, {"TForm1", &chooser}}; }

    // Gives back the same pointer with its own type, so a control can be made, named and stored in
    // one statement. The object name is what ties it to the control column of a row.
    template <class W> static W* named(W* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
};

} // namespace

class TestGuiWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void oneRowPerControlAndProperty() {
        // A second row would set the same text twice, the later one winning unseen.
        QSet<QString> seen;
        for (const WindowTextRow& row : windowTextRows()) {
            const QString key =
                row.window + QLatin1Char('.') + row.control + QLatin1Char('.') + QString::number(int(row.property));
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
        // The row for a window's own title has no control name, so its key has nothing between the
        // two dots. This makes sure that such a row exists.
        QVERIFY(findRow("TForm1", QString(), WindowTextProperty::Caption));
    }

    void eachRowOnceWithBothTexts() {
        QSet<QString> seen;
        for (const WindowTextRow& row : windowTextRows()) {
            const QString key = row.window + '/' + row.control + '/' + QString::number(int(row.property));
            QVERIFY2(!seen.contains(key), qPrintable("twice: " + key));
            seen.insert(key);
            // Many texts carry blanks at their ends on purpose, so a plain isEmpty() would let a
            // text of nothing but blanks pass.
            QVERIFY2(!row.russian.trimmed().isEmpty(), qPrintable("no Russian text: " + key));
            QVERIFY2(!row.english.trimmed().isEmpty(), qPrintable("no English text: " + key));
            for (const QString& text : {row.russian, row.english})
                QVERIFY2(!text.contains('\n') && !text.contains('\r'), qPrintable("line break: " + key));
        }
    }

    void cellLookPagesShareEightTexts() {
        QSet<QPair<QString, QString>> distinct;
        for (const WindowTextRow& row : windowTextRows())
            if (row.window == "TForm4")
                distinct.insert({row.russian, row.english});
        // Expects 16 different pairs, written as 24 less 8 repeats. A pair counts as a repeat only
        // when both languages match, so changing one copy of a shared text in one language raises
        // the number and fails the test.
        QCOMPARE(distinct.size(), 24 - 8);
    }

    void exactTexts_data() {
        using P = WindowTextProperty;
        // The comparison is character by character, so blanks at either end, quotes and bars are
        // part of the expected text. Trimming or tidying a table text breaks its row here.
        QTest::addColumn<TextCase>("c");
        QTest::addRow("shared text, first control")
            << TextCase{"TForm7", "CheckBox57", P::Caption, "Экспортировать только запчасти пренадлежащие группам",
                        "Export only the parts belonging to the group"};
        QTest::addRow("shared text, last control")
            << TextCase{"TForm7", "CheckBox103", P::Caption, "Экспортировать только запчасти пренадлежащие группам",
                        "Export only the parts belonging to the group"};
        QTest::addRow("same Russian, English with 'the'")
            << TextCase{"TForm7", "Label63", P::Caption, "Максимальное количество строк в [.csv] файле",
                        "The maximum number of rows in the [.csv] file"};
        // Together with the row before it this shows that one Russian text can have two English
        // ones, differing here by "the". The English text therefore has to be looked up by control
        // and not by the Russian wording.
        QTest::addRow("same Russian, English without 'the'")
            << TextCase{"TForm7", "Label133", P::Caption, "Максимальное количество строк в [.csv] файле",
                        "The maximum number of rows in [.csv] file"};
        QTest::addRow("main page tab keeps its blanks")
            << TextCase{"TForm7", "TabSheet78", P::Caption, "  Создатель HTML сайта подбора запчастей  ",
                        "  Creator of HTML site for selection of spare parts  "};
        QTest::addRow("trailing blank in English only")
            << TextCase{"TForm7", "CheckBox94", P::Caption,
                        "Экспорт таблицы замены старого номера артикула на новый [NEW_ARTID]=[OLD_ARTID]",
                        "Export table replacing the old part numbers on the new [NEW_ARTID]=[OLD_ARTID] "};
        QTest::addRow("trailing blank in Russian only")
            << TextCase{"TForm7", "TabSheet100", P::Caption,
                        "ПОДКЛЮЧЕНИЕ СПИСКА НУЖНЫХ АВТОМОБИЛЕЙ И ЗАПЧАСТЕЙ (дополнительный фильтр) ",
                        "CONNECTING THE NEEDED LIST OF CARS AND PARTS (additional filter)"};
        QTest::addRow("double quotes") << TextCase{"TForm7", "CheckBox176", P::Caption,
                                                   "добавить значение \"CODE_PARTS_USERNUMBER\"",
                                                   "add value \"CODE_PARTS_USERNUMBER\""};
        QTest::addRow("vertical bars") << TextCase{
            "TForm7", "CheckBox178", P::Caption,
            "[да] - Значения в одну ячейку | [нет] - каждый код в отдельную ячейку",
            "[True] - All values in a single cell | [False] - each code in a single cell"};
        QTest::addRow("shared hint") << TextCase{"TForm7", "SpeedButton112", P::Hint,
                                                 "АРХИВИРОВАТЬ ПО ОТДЕЛЬНОСТИ УКАЗАННЫЕ ФАЙЛЫ (*.ZIP)",
                                                 "ARCHIVED INDIVIDUALLY SPECIFIED FILES (*.ZIP)"};
        QTest::addRow("hint that is never shown")
            << TextCase{"TForm7", "SpeedButton17", P::Hint, "Ручной выбор страны загрузки",
                        "Manual selection of the country exporting"};
        // The empty string matches the row that oneRowPerControlAndProperty() finds with a null
        // QString, since Qt compares the two as equal.
        QTest::addRow("country chooser caption") << TextCase{
            "TForm1", "", P::Caption, "Изменение страны экспорта данных", "Change the country to export data"};
        QTest::addRow("cell-look tab") << TextCase{"TForm4", "TabSheet1", P::Caption, "  Настройка для критериев ...  ",
                                                   "  Criteria setting  ...  "};
        QTest::addRow("cell-look label of the second page")
            << TextCase{"TForm4", "Label13", P::Caption,
                        "разделитель между названием бренда и торговым номером будет набор символов [=>]",
                        "divider between the brand name and trade code is the character set [=>]"};
        QTest::addRow("SQL editor hint") << TextCase{"TForm2", "SpeedButton4", P::Hint, "Запуск sql-запроса",
                                                     "Run sql-query"};
        QTest::addRow("site creator keyword group")
            << TextCase{"TForm7", "GroupBox6", P::Caption, "  страница выбора бренда автомобиля  ",
                        "  page select the brand of car  "};
        QTest::addRow("price-list column label")
            << TextCase{"TForm7", "Label173", P::Caption, "Название колонки ART_ID *", "Column name ART_ID *"};
    }
    void exactTexts() {
        QFETCH(TextCase, c);
        const WindowTextRow* row = findRow(c.window, c.control, c.property);
        // findRow() gives null for an unknown control. QVERIFY leaves the function on failure, so
        // the lines after it can use the pointer.
        QVERIFY(row);
        QCOMPARE(row->russian, c.russian);
        QCOMPARE(row->english, c.english);
    }

    void russianIsUnicodeNotBytes() {
        const WindowTextRow* row = findRow("TForm7", "GroupBox2", WindowTextProperty::Caption);
        QVERIFY(row);
        // Two blanks, four letters, a blank, three dots and two blanks make 12 characters. In
        // UTF-8 each of the four Cyrillic letters takes two bytes, 16 in all, so a text stored
        // byte by byte would have size 16 and fail here.
        QCOMPARE(row->russian.size(), 12);
        QCOMPARE(row->russian.toUtf8(), QByteArray::fromHex("2020d0afd0b7d18bd0ba202e2e2e2020")); // "  Язык ...  "
        QCOMPARE(row->english, QStringLiteral("  Language ...  "));
    }

    void applySetsEachKindOfText() {
        Windows w;
        // The expected texts are plain UTF-8 literals, decoded with fromUtf8() at each comparison,
        // so this source must stay in UTF-8.
        struct Expect {
            WindowLanguage lang;
            const char* label78;
            const char* label91;
            const char* check106;
            const char* radio14;
            const char* group2;
            const char* tab1;
            const char* tab2;
            const char* hint3;
            const char* button343;
            const char* chooserTitle;
            const char* static2;
            const char* button1;
        };
        const Expect english{WindowLanguage::English,
                             "Check for new version of program",
                             "Installing and configuring the program",
                             "Add an equal sign '=' in front of text data",
                             "All types of cars",
                             "  Language ...  ",
                             "  Export data  ",
                             "  Export ...  ",
                             "Start the export process",
                             "Edit the look of data for the criteria and cross-reference codes",
                             "Change the country to export data",
                             "Common list of countries ...",
                             "Select country"};
        const Expect russian{WindowLanguage::Russian,
                             "Проверить наличие новой версии программы",
                             "Установка и настройка программы",
                             "Добавлять знак равно '=' перед текстовыми данными",
                             "Все типы авто",
                             "  Язык ...  ",
                             "  Данные для экспорта  ",
                             "  Экспорт ...  ",
                             "Запуск процесса экспорта",
                             "Общие настройки вида данных описания критериев и кросс кодов",
                             "Изменение страны экспорта данных",
                             "Общий список стран ...",
                             "Выбрать страну"};
        // English at start, then Russian, then back: every switch rewrites every text
        for (const Expect& e : {english, russian, english, english}) {
            // The captions start as "designed" or empty, so a control the call misses already
            // fails in the first round. The later rounds cover the switch in both directions, and
            // English twice at the end shows that setting the same language again keeps the texts.
            applyWindowTexts(e.lang, w.hash());
            QCOMPARE(w.label78->text(), QString::fromUtf8(e.label78));
            QCOMPARE(w.label91InPage->text(), QString::fromUtf8(e.label91));
            QCOMPARE(w.checkBox106->text(), QString::fromUtf8(e.check106));
            QCOMPARE(w.radioButton14->text(), QString::fromUtf8(e.radio14));
            QCOMPARE(w.groupBox2->title(), QString::fromUtf8(e.group2));
            // A sheet's caption lives in the tab widget and not on the page, so it is read by
            // index: 0 is the sheet added directly, 1 the one inside the scroll area.
            QCOMPARE(w.pageControl1->tabText(0), QString::fromUtf8(e.tab1));
            QCOMPARE(w.pageControl1->tabText(1), QString::fromUtf8(e.tab2));
            QCOMPARE(w.speedButton3->toolTip(), QString::fromUtf8(e.hint3));
            QCOMPARE(w.speedButton3->text(), QString()); // a hint row leaves the caption alone
            QCOMPARE(w.speedButton343->text(), QString::fromUtf8(e.button343));
            // This title comes from the row without a control name.
            QCOMPARE(w.chooser.windowTitle(), QString::fromUtf8(e.chooserTitle));
            QCOMPARE(w.staticText2->text(), QString::fromUtf8(e.static2));
            QCOMPARE(w.speedButton1->text(), QString::fromUtf8(e.button1));
        }
        // the main window's own caption is not in the table
        QCOMPARE(w.main.windowTitle(), QString());
    }

    void missingControlsAreSkippedAndReported() {
        Windows w;
        // a caption row whose control has no caption of its own, and a sheet that is no tab page
        Windows::named(new QLineEdit(&w.main), "Label1");
        // Named like a sheet but a direct child of the main window, so there is no tab to carry
        // its caption and the row must count as missing.
        Windows::named(new QWidget(&w.main), "TabSheet7");
        QHash<QString, QWidget*> windows = w.hash();
        // A window that is known by name but not built. Its rows must be neither applied nor
        // reported; the loop below, which accepts only names of the two built windows, proves the
        // second part.
        windows.insert("TForm4", nullptr);

        applyWindowTexts(WindowLanguage::Russian, windows);
        QCOMPARE(w.label78->text(), QStringLiteral("Проверить наличие новой версии программы"));

        const QStringList missing = missingWindowTextControls(windows);
        QVERIFY(missing.contains("TForm7.Label33.Caption"));
        QVERIFY(missing.contains("TForm7.SpeedButton2.Hint"));
        QVERIFY(missing.contains("TForm7.Label1.Caption"));
        QVERIFY(missing.contains("TForm7.TabSheet7.Caption"));
        QVERIFY(missing.contains("TForm1.StaticText1.Caption"));
        QVERIFY(!missing.contains("TForm7.Label78.Caption"));
        QVERIFY(!missing.contains("TForm7.TabSheet2.Caption"));
        QVERIFY(!missing.contains("TForm1.Caption"));
        for (const QString& name : missing)
            QVERIFY2(name.startsWith("TForm7.") || name.startsWith("TForm1."), qPrintable(name));
        // set on the test windows: 9 rows of the main window, 3 of the chooser
        QCOMPARE(missing.size(), (494 - 9) + (4 - 3));
        // With no windows given there is nothing to search, so the whole table goes unreported.
        QCOMPARE(missingWindowTextControls({}), QStringList());
    }

    void ownedWindowKeepsItsOwnNames() {
        // the SQL editor may be owned by the main window; its Label1 is not the main window's Label1
        QWidget main;
        main.setObjectName("TForm7");
        // Qt::Window makes the editor a window of its own while it remains a child object of the
        // main window. A plain search through the main window's children would reach the editor's
        // Label1 and overwrite it with the main window's text.
        auto* editor = Windows::named(new QWidget(&main, Qt::Window), "TForm2");
        auto* editorLabel1 = Windows::named(new QLabel(editor), "Label1");
        applyWindowTexts(WindowLanguage::English, {{"TForm2", editor}, {"TForm7", &main}});
        QCOMPARE(editorLabel1->text(), QStringLiteral("Path to folder saving sql-query"));
        applyWindowTexts(WindowLanguage::English, {{"TForm7", &main}, {"TForm2", editor}});
        QCOMPARE(editorLabel1->text(), QStringLiteral("Path to folder saving sql-query"));
        // The main window has no Label1 of its own here. The editor's label must not stand in for
        // it, so the row is still reported.
        QVERIFY(missingWindowTextControls({{"TForm7", &main}}).contains("TForm7.Label1.Caption"));
    }
};

TARVELO_TEST_MAIN(TestGuiWindowTexts)
} // namespace gui_window_texts
#include "TestGuiWindowTexts.moc"
