/*
 * Tests saving the ticked rows of a check list to the settings file and ticking them again from
 * it. A saved tick is a key holding the row index, such as "3=1", in the list's own section, so a
 * restore goes by position and not by item id or text. init() gives each test a fresh program
 * folder and an empty prompter script, and cleanup() checks the script before the folder goes. The
 * helpers save() and restore() announce the expected question first and then run the code under
 * test.
 */
#include "ScriptedPrompter.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "selection/ui/DefaultSelection.h"
#include "selection/ui/SelectionList.h"

#include <QDir>
#include <QListWidget>
#include <QtTest>

namespace gui_default_selection {

namespace {
// The raw file contents in the tests spell this section name out again, so the two must be changed
// together.
const QString Section = QStringLiteral("CheckOfList_MainTableParts1");
const QString SaveQuestion = QStringLiteral("Save the selected positions in the list as an example of the default ?");
const QString RestoreQuestion =
    QStringLiteral("Specify selected positions according to an example of default ?\rNote, if "
                   "you have changed the language of exports or region exports, selected "
                   "items may differ from the original !");

// Clears first, so a test can load the same widget again and lose the old ticks. Row i gets the id
// 100 + i, which keeps ids and indices apart: a save that wrote ids would produce 103 where the
// tests expect 3.
void fill(QListWidget& list, int n, const QList<int>& ticked = {}) {
    SelectionList::clear(&list);
    SelectionList::setSorted(&list, false);
    for (int i = 0; i < n; ++i)
        SelectionList::addItem(&list, QStringLiteral("item %1").arg(i), 100 + i);
    for (int i : ticked)
        SelectionList::setTicked(&list, i, true);
}
// Rows are scanned from the top, so the result is ascending and the expected lists must be too.
QList<int> tickedIndices(const QListWidget& list) {
    QList<int> t;
    for (int i = 0; i < list.count(); ++i)
        if (SelectionList::isTicked(&list, i))
            t << i;
    return t;
}
} // namespace

class TestGuiDefaultSelection : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> m_folder;
    ScriptedPrompter m_prompter;

    // Asked anew on each call, because init() replaces the program folder before each test.
    QString settings() const { return DefaultSelection::settingsFilePath(); }
    // The expectation has to be in place before the call, since the question is asked and answered
    // inside it.
    void save(QListWidget& list, Prompter::Answer answer = Prompter::Answer::Yes) {
        m_prompter.expect(SaveQuestion, answer);
        SaveDefaultSelection(list, Section, m_prompter, WindowLanguage::English);
    }
    // Shares its name with the slot restore() further down. Qt Test runs that one as a test; this
    // overload is no slot and is called by the tests.
    void restore(QListWidget& list) {
        m_prompter.expect(RestoreQuestion, Prompter::Answer::Yes);
        RestoreDefaultSelection(list, Section, m_prompter, WindowLanguage::English);
    }

private slots:
    void init() {
        m_folder = std::make_unique<TempProgramFolder>();
        m_prompter.clear();
    }
    void cleanup() {
        QString why;
        QVERIFY2(m_prompter.verify(&why), qPrintable(why));
        m_folder.reset();
    }

    // The old section holds keys 1 and 99, neither of them ticked now, and lies between two
    // others. The save must drop both keys and leave the neighbours byte for byte. The new keys
    // come in row order, 0, 3, 10; sorted as text, 10 would come before 3.
    void saveWritesTickedIndicesOnlyAndKeepsOtherSections() {
        QVERIFY(writeBytes(settings(), "[SETCONVERT]\r\nPATH=C:\\x\r\n[CheckOfList_MainTableParts1]\r\n1=1\r\n99=1\r\n"
                                       "[Other]\r\nA=1\r\n"));
        QListWidget list;
        fill(list, 12, {0, 3, 10});
        save(list);
        const QByteArray bytes = readBytes(settings());
        QVERIFY(bytes.startsWith("[SETCONVERT]\r\nPATH=C:\\x\r\n"));
        QVERIFY(bytes.contains("[Other]\r\nA=1\r\n"));
        QVERIFY2(bytes.contains("[CheckOfList_MainTableParts1]\r\n0=1\r\n3=1\r\n10=1\r\n"), bytes.constData());
        QVERIFY(!bytes.contains("99=1"));
        IniFile ini(settings());
        QVERIFY(ini.load());
        QCOMPARE(ini.keys(Section), (QStringList{"0", "3", "10"}));

        // Saving again replaces the section: only the second save's keys stay.
        fill(list, 12, {5});
        save(list);
        // Loaded again because save() changes the file, not this object.
        QVERIFY(ini.load());
        QCOMPARE(ini.keys(Section), QStringList{"5"});

        // No tick: no section at all.
        fill(list, 12);
        save(list);
        QVERIFY(ini.load());
        QVERIFY(!ini.hasSection(Section));
        QVERIFY(ini.hasSection("Other"));
    }

    // The list has row 0 ticked and the file names row 1, so a mistaken save would alter the bytes
    // and a mistaken restore would add a tick to row 1.
    void answeringNoChangesNothing() {
        QVERIFY(writeBytes(settings(), "[CheckOfList_MainTableParts1]\r\n1=1\r\n"));
        QListWidget list;
        fill(list, 3, {0});
        save(list, Prompter::Answer::No);
        QCOMPARE(readBytes(settings()), QByteArray("[CheckOfList_MainTableParts1]\r\n1=1\r\n"));
        m_prompter.expect(RestoreQuestion, Prompter::Answer::No);
        RestoreDefaultSelection(list, Section, m_prompter, WindowLanguage::English);
        QCOMPARE(tickedIndices(list), QList<int>{0});
    }

    void restore_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QList<int>>("tickedBefore");
        QTest::addColumn<QList<int>>("tickedAfter");
        // restore() builds a list of five rows, so 7 and 12 have no row to tick.
        QTest::addRow("indices beyond the list are never read")
            << QByteArray("2=1\r\n7=1\r\n12=1\r\n") << QList<int>{} << QList<int>{2};
        QTest::addRow("union with what was ticked") << QByteArray("1=1\r\n") << QList<int>{0, 4} << QList<int>{0, 1, 4};
        // A value ticks its row when it reads as a number other than 0: 2 does, while 0, an empty
        // value and "abc" do not. The key x has the value 1 but is no row index.
        QTest::addRow("0, empty, text and non-numeric keys tick nothing; 2 ticks")
            << QByteArray("0=0\r\n1=\r\n2=abc\r\n3=2\r\nx=1\r\n") << QList<int>{} << QList<int>{3};
    }
    void restore() {
        QFETCH(QByteArray, section);
        QFETCH(QList<int>, tickedBefore);
        QFETCH(QList<int>, tickedAfter);
        QVERIFY(writeBytes(settings(), "[CheckOfList_MainTableParts1]\r\n" + section));
        QListWidget list;
        fill(list, 5, tickedBefore);
        restore(list);
        QCOMPARE(tickedIndices(list), tickedAfter);
        QCOMPARE(readBytes(settings()), "[CheckOfList_MainTableParts1]\r\n" + section); // restore writes nothing
    }

    void roundTripThroughTheSettingsFile() {
        QListWidget list;
        fill(list, 6, {1, 4, 5});
        save(list);
        // fill() replaces the items, so the ticks found afterwards can only come from the file.
        fill(list, 6); // reloaded: ticks gone
        restore(list);
        QCOMPARE(tickedIndices(list), (QList<int>{1, 4, 5}));
    }

    // The first restore finds no file, the second a file without the section. The question is
    // expected both times, so it is asked before it is known whether anything is stored. The 0=1
    // under [Other] would tick row 0 if sections were mixed up.
    void restoreWithoutFileOrSectionTicksNothing() {
        QListWidget list;
        fill(list, 3);
        restore(list);
        QVERIFY(tickedIndices(list).isEmpty());
        QVERIFY(writeBytes(settings(), "[Other]\r\n0=1\r\n"));
        restore(list);
        QVERIFY(tickedIndices(list).isEmpty());
    }

    void emptyListOnlyShowsTheMessage_data() {
        QTest::addColumn<WindowLanguage>("lang");
        QTest::addColumn<QString>("text");
        QTest::addRow("english") << WindowLanguage::English << "The list is empty !";
        QTest::addRow("russian") << WindowLanguage::Russian << QString::fromUtf8("Список пустой !");
    }
    // Neither the save nor the restore question is expected: the check for an empty list comes
    // first, and both calls show the same text. No settings file may appear either.
    void emptyListOnlyShowsTheMessage() {
        QFETCH(WindowLanguage, lang);
        QFETCH(QString, text);
        QListWidget list;
        m_prompter.expect(text);
        SaveDefaultSelection(list, Section, m_prompter, lang);
        m_prompter.expect(text);
        RestoreDefaultSelection(list, Section, m_prompter, lang);
        QCOMPARE(m_prompter.asked(), (QStringList{text, text}));
        QVERIFY(!QFileInfo::exists(settings()));
    }

    // The list needs at least one item, or the empty-list message would come instead of the
    // question. Answering No limits the test to the wording.
    void russianQuestions() {
        QListWidget list;
        fill(list, 1, {0});
        m_prompter.expect(QString::fromUtf8("Записать выбранные позиции списка как пример по умолчанию ?"),
                          Prompter::Answer::No);
        SaveDefaultSelection(list, Section, m_prompter, WindowLanguage::Russian);
        m_prompter.expect(
            QString::fromUtf8("Открыть пример по умолчанию указаний выбранных позиций ?\rУчтите, если был "
                              "изменен язык экспорта или регион экспорта, выбранные позиции могут "
                              "отличатся от оригинала !"),
            Prompter::Answer::No);
        RestoreDefaultSelection(list, Section, m_prompter, WindowLanguage::Russian);
    }

    void settingsFileThatCannotBeWrittenIsReportedAndKept() {
        // A folder in place of the settings file cannot be replaced.
        QVERIFY(QDir().mkpath(settings()));
        QListWidget list;
        fill(list, 2, {1});
        // Two prompts in this order: the question, then the message naming the full path. The
        // failed write must leave both the folder and the ticks as they were.
        m_prompter.expect(SaveQuestion, Prompter::Answer::Yes);
        m_prompter.expect(QStringLiteral("Unable to write to ") + settings());
        SaveDefaultSelection(list, Section, m_prompter, WindowLanguage::English);
        QVERIFY(QFileInfo(settings()).isDir());
        QCOMPARE(tickedIndices(list), QList<int>{1});
    }
};

TARVELO_TEST_MAIN(TestGuiDefaultSelection)
} // namespace gui_default_selection
#include "TestGuiDefaultSelection.moc"
